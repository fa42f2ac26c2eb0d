// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/DataEnvironment.h"
#include "reports/layouts/ReportDesign.h"

// The pieces the report designs are built from: fonts, labels, bound boxes, functions, rules,
// and the blocks several designs share (report header, state group header, page footer, the
// applicant block, report and group footers).
namespace LayoutBuilders {

using namespace Report;


// Every font made here takes its family from one of these two constants. Being inline, each is a
// single object shared by all the files that include this header.
inline const QString Arial = QStringLiteral("Arial");
inline const QString Tnr = QStringLiteral("Times New Roman");

// Font is filled by position, so the arguments must follow the order of its members; the fifth is
// false in both helpers and cannot be set through them.
inline Font arial(double size = 8.25, bool bold = false, bool italic = false) { return Font{Arial, size, bold, italic, false}; }
inline Font tnr(double size = 8.25, bool bold = false, bool italic = false) { return Font{Tnr, size, bold, italic, false}; }
inline Font arialBold(double size = 8.25) { return arial(size, true); }
inline Font tnrBold(double size = 8.25) { return tnr(size, true); }

// The base of the other text controls: box and function call it and then change the kind. An empty
// caption is allowed, and such a label is found by its name later and given its text, as
// rptHeaderCall is for the logged data.
inline Control label(const QString& name, const QString& caption, int left, int top, int width, const Font& font, Align align = Align::Left,
              int height = 0)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Label;
    c.caption = caption;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.font = font;
    c.align = align;
    return c;
}

// Starts as a label with an empty caption, so place, font and alignment are set in one spot, then
// becomes a text box bound to a column. The field has to be spelt as the column in the table the
// design's command reads. The height stays 0.
inline Control box(const QString& name, const QString& field, int left, int top, int width, const Font& font, Align align = Align::Left,
            const QString& format = {})
{
    Control c = label(name, {}, left, top, width, font, align);
    c.kind = ControlKind::TextBox;
    c.field = field;
    c.format = format;
    return c;
}

// In Qt's date notation, 7 March 2009 comes out as 03/07/09.
inline const QString DateFormat = QStringLiteral("MM/dd/yy");

inline Control dateBox(const QString& name, const QString& field, int left, int top, int width, const Font& font, Align align = Align::Left)
{
    return box(name, field, left, top, width, font, align, DateFormat);
}

// The control holds no scope of its own: the same call serves a group footer and a report footer,
// and the section it is added to tells them apart.
inline Control function(const QString& name, Aggregate aggregate, const QString& field, int left, int top, int width, const Font& font,
                 Align align = Align::Left)
{
    Control c = label(name, {}, left, top, width, font, align);
    c.kind = ControlKind::Function;
    c.aggregate = aggregate;
    c.field = field;
    return c;
}

// Sets no height, font or alignment, which keep the defaults of Control; verticalRule relies on
// this and adds only the height.
inline Control rule(const QString& name, int left, int top, int width)
{
    Control c;
    c.name = name;
    c.kind = ControlKind::Line;
    c.left = left;
    c.top = top;
    c.width = width;
    return c;
}

// A rule of width 0 that runs down from top for the given height.
inline Control verticalRule(const QString& name, int left, int top, int height)
{
    Control c = rule(name, left, top, 0);
    c.height = height;
    return c;
}

// Starts a design without sections; the caller appends them. The command is looked up here, so a
// misspelt command name throws std::out_of_range while the design is being built, before any data
// is read.
inline Design designOf(const QString& name, const QString& title, const QString& command, int width, int leftMargin, int rightMargin)
{
    Design d;
    d.name = name;
    d.title = title;
    d.command = DataEnvironment::command(command);
    d.width = width;
    d.leftMargin = leftMargin;
    d.rightMargin = rightMargin;
    return d;
}

// Report header: the title, the call and the date of printing.
inline Section reportHeader(int height, int bookLeft, int bookWidth, int dateWidth = 1440)
{
    // The title is set in 18 and the line under it in 14.25. The call is right-aligned and ends at
    // 3168 + 1446 = 4614, the date starts at 4752, so the two read as one line around a fixed gap.
    // Title and call are left empty, to be filled by name.
    const Font font = tnrBold(14.25);
    return Section{QStringLiteral("Header"),
                   SectionKind::ReportHeader,
                   height,
                   true,
                   {label(QStringLiteral("rptHeaderBook"), {}, bookLeft, 0, bookWidth, tnrBold(18), Align::Center, 435),
                    label(QStringLiteral("rptHeaderCall"), {}, 3168, 576, 1446, font, Align::Right),
                    label(QStringLiteral("rptHdrDate"), QStringLiteral("%d"), 4752, 576, dateWidth, font)}};
}

// State group header: the state's name and its number of counties between two rules.
inline Section stateGroupHeader(int height, int reportWidth, int ruleLeft = 0, int countLeft = 5472)
{
    // The rules take reportWidth - ruleLeft as their width, so they end at the report's right edge
    // wherever they start: with a width of 9936 and a ruleLeft of 144 they are 9792 long. The name
    // ends at 5322, just before the count at its default 5472.
    const Font font = arialBold();
    return Section{QStringLiteral("Section6"),
                   SectionKind::GroupHeader,
                   height,
                   true,
                   {box(QStringLiteral("Text11"), QStringLiteral("State"), 4032, 0, 1290, font, Align::Right),
                    box(QStringLiteral("Text12"), QStringLiteral("County Count"), countLeft, 0, 1305, font),
                    rule(QStringLiteral("Line1"), ruleLeft, 0, reportWidth - ruleLeft),
                    rule(QStringLiteral("Line2"), ruleLeft, 288, reportWidth - ruleLeft)}};
}

// The date stays at 3888 in each design; only the page number can be moved, and must start right
// of 4752, where the date ends.
inline Section pageFooter(int height, int pageNumberLeft = 5328)
{
    const Font font = tnr();
    return Section{QStringLiteral("Section3"),
                   SectionKind::PageFooter,
                   height,
                   true,
                   {label(QStringLiteral("lblPageFtrDate"), QStringLiteral("%d"), 3888, 0, 864, font, Align::Center),
                    label(QStringLiteral("lblPageFtrPgNo"), QStringLiteral("Page %p Of %P"), pageNumberLeft, 0, 1440, font,
                          Align::Center)}};
}

// The two value widths a design may change; the other values of the applicant block are fixed at
// 2595. Values start at 5328, so the default endorsement reaches 9728.
struct ApplicantWidths
{
    int address = 2595;
    int endorsement = 4400;
};

// The block of applicant information in the report footer, every top moved down by offset.
inline QList<Control> applicantBlock(int offset, ApplicantWidths widths = {})
{
    const Font font = arialBold(12);
    // The frame around the heading: the upright rules run from 432 to 1017, a little past the
    // lower rule at 1008, so the corners close.
    QList<Control> list = {
        rule(QStringLiteral("Line10"), 2016, 432 + offset, 8640 - 2016),
        rule(QStringLiteral("Line11"), 2016, 1008 + offset, 8640 - 2016),
        verticalRule(QStringLiteral("Line12"), 2016, 432 + offset, 585),
        verticalRule(QStringLiteral("Line13"), 8640, 432 + offset, 585),
        label(QStringLiteral("Label8"), QStringLiteral("Information For The Awards Manager"), 2016, 494 + offset, 6630, arialBold(14.25),
              Align::Center),
    };
    struct Line
    {
        int top;
        const char* label;
        const char* caption;
        const char* value;
        int valueWidth;
    };
    // One row per line of the block, 288 apart. The value names are the handles by which the empty
    // labels can be filled, so they must stay unique within the footer.
    const Line lines[] = {
        {1152, "Label9", "Name:", "rptFooterName", 2595},
        {1440, "Label10", "Address:", "rptFooterAddress", widths.address},
        {1728, "Label11", "City:", "rptFooterCity", 2595},
        {2016, "Label12", "State:", "rptFooterState", 2595},
        {2304, "Label13", "Zip Code:", "rptFooterZipCode", 2595},
        {2592, "Label14", "Telephone Number:", "rptFooterPhoneNumber", 2595},
        {2880, "Label15", "Email Address:", "rptFooterEmailAddress", 2595},
        {3168, "Label18", "Plaque:", "rptFooterPlaque", 2595},
        {3456, "Label19", "1st Endorsement:", "rptFooterEndorsement1", widths.endorsement},
        {3744, "Label20", "2nd Endorsement:", "rptFooterEndorsement2", widths.endorsement},
        {4032, "Label22", "Band:", "rptFooterBand", 2595},
        {4320, "Label24", "Mode:", "rptFooterMode", 2595},
        {4608, "Label26", "Start Date:", "rptFooterStartDate", 2595},
        {4896, "Label28", "Date of Last QSO:", "rptFooterDateOfLastQSO", 2595},
    };
    for (const Line& l : lines) {
        // The telephone caption is the longest, so it starts further left and is wider. It ends at
        // 2016 + 3165 = 5181, the others at 2880 + 2310 = 5190, all short of the values at 5328.
        const bool phone = QLatin1String(l.label) == QLatin1String("Label14");
        list << label(QString::fromLatin1(l.label), QString::fromLatin1(l.caption), phone ? 2016 : 2880, l.top + offset, phone ? 3165 : 2310, font,
                      Align::Right)
             << label(QString::fromLatin1(l.value), {}, 5328, l.top + offset, l.valueWidth, font);
    }
    return list;
}

// Report footer: the total line (label, its function, a rule at 288) and the applicant block.
inline Section reportFooter(int reportWidth, const QString& totalCaption, int totalWidth, Control total, QList<Control> more = {},
                     ApplicantWidths widths = {})
{
    // The height of 5775 has to hold the applicant block, whose last line starts at 4896. The
    // controls in more are added between the total and the rule and keep the places the caller
    // gave them.
    Section s{QStringLiteral("Footer"), SectionKind::ReportFooter, 5775, true, {}};
    s.controls << label(QStringLiteral("Label7"), totalCaption, 0, 0, totalWidth, arialBold(9), Align::Right) << total;
    s.controls << more;
    s.controls << rule(QStringLiteral("Line9"), 0, 288, reportWidth);
    s.controls << applicantBlock(0, widths);
    return s;
}

// Group footer with one caption and its function over the group, and a rule at 288.
inline Section groupFooter(int height, int reportWidth, Control caption, Control total, int ruleLeft = 0)
{
    // Caption and total come ready placed from the caller; only the rule is worked out here, again
    // ending at reportWidth.
    return Section{QStringLiteral("Section7"),
                   SectionKind::GroupFooter,
                   height,
                   true,
                   {caption, total, rule(QStringLiteral("Line3"), ruleLeft, 288, reportWidth - ruleLeft)}};
}


} // namespace LayoutBuilders
