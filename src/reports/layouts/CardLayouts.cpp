// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/CardLayouts.h"
#include "reports/layouts/LayoutBuilders.h"

#include <stdexcept>

namespace CardLayouts {

using namespace Report;
using namespace LayoutBuilders;

namespace {

// Builds four card designs from literal tables of positions, fonts and column names, all reading
// the one command named here. The two MRC sizes go through a single builder, mrc, so they differ
// only in the numbers, fonts and strings of their MrcSize tables. The two QSL sizes share just the
// section skeleton made by qsl, and each then fills its sections by name with its own control
// list. Controls come from text, field, dateField and line, which place them from a four-number
// Place. A lookup by name runs the makers in turn until one matches, and nothing but constant
// tables is kept between calls.
const QString Command = QStringLiteral("MRCPrint_Grouping");

// A control's place: left, top, width, height.
struct Place
{
    // The order of these four members is part of the contract: every position below is a bare
    // braced list such as {384, 480, 720, 195}, read as left 384, top 480, width 720, height 195.
    int left;
    int top;
    int width;
    int height;
};

// Takes the control by value and returns the changed copy, so it can wrap a builder call directly.
// All four numbers are overwritten, whatever the builder had put there.
Control sized(Control c, const Place& p)
{
    c.left = p.left;
    c.top = p.top;
    c.width = p.width;
    c.height = p.height;
    return c;
}

// The three zeros only satisfy the parameters of label; sized replaces the position straight
// afterwards. An empty caption is a valid argument and is used for labels whose text is supplied
// at run time.
Control text(const QString& name, const QString& caption, const Place& p, const Font& font, Align align = Align::Left)
{
    return sized(label(name, caption, 0, 0, 0, font, align), p);
}

// The first string names the control and the second names the data column it shows. The two often
// differ, as with Text3, which shows Frequency.
Control field(const QString& name, const QString& column, const Place& p, const Font& font, Align align = Align::Left)
{
    return sized(box(name, column, 0, 0, 0, font, align), p);
}

// Goes through dateBox where field uses box. There is no default alignment, so each caller has to
// state one.
Control dateField(const QString& name, const QString& column, const Place& p, const Font& font, Align align)
{
    return sized(dateBox(name, column, 0, 0, 0, font, align), p);
}

// A line from (left, top) running width across or height down.
Control line(const QString& name, const Place& p)
{
    // The height alone picks the direction, so a line's Place must leave one of its two sizes at
    // zero. {0, 0, 0, 768} gives a vertical rule 768 long, and {0, 480, 7590, 0} a horizontal one
    // 7590 long. If both were set, the width would be ignored.
    return p.height > 0 ? verticalRule(name, p.left, p.top, p.height) : rule(name, p.left, p.top, p.width);
}

// The places of an MRC card's controls in one size.
struct MrcSize
{
    // Both tables fill this struct by position, so the member order and the order of the
    // initializers must change together. The places all have one type, so two swapped entries
    // would still compile and only show up as misplaced controls on the card.
    const char* name;
    const char* title;
    int width;
    int groupFooterHeight;
    int pageFooterHeight;
    Font headings;
    Font signature;
    const char* printedBy;
    const char* signatureLine;
    // The order is not left to right on the card: mode comes before time here, yet in the 4x6
    // table it sits at 6720 and time at 3840. Insert a new place at the same position in both
    // tables.
    Place line1, usaCa, zelor, state, county, date, mode, time, rst, mhz, no, line6, line5, line4, line8, number, numberLabel, toCall,
        toCallLabel, fromCallLabel, fromCall;
    Place stateId, countyName, qsoDate, qsoMode, qsoTime, qsoRst, qsoMhz, lineNo;
    Place line2;
    Place printed, signatureLabel, line7;
};

// Assembles one MRC card from top to bottom: two empty headers, the group header with the card's
// own data and the column headings, one detail line per QSO, a closing rule, and the page footer
// with the signature. The sections are appended in that order, and the places in s count from the
// section's own corner, not the card's.
Design mrc(const MrcSize& s)
{
    Design d = designOf(QString::fromLatin1(s.name), QString::fromLatin1(s.title), Command, s.width, 1440, 1440);
    // These two fonts are the same for both sizes: small for the card data in the group header,
    // lines for the QSO rows. The heading and signature fonts vary, so they come from s.
    const Font small = arialBold(9);
    const Font lines = tnrBold(9);
    d.sections << Section{QStringLiteral("Header"), SectionKind::ReportHeader, 0, true, {}};
    d.sections << Section{QStringLiteral("Section2"), SectionKind::PageHeader, 0, true, {}};
    // Line4 at 480 divides this header in two. Calls, card number and the two run-time labels
    // stand above it; the column headings start at 480 and end at 675, inside the height of 768.
    // The side rules Line5 and Line6 run the full 768 and Line8 closes the box at the bottom, so a
    // change of this height means changing those places in both tables too.
    Section group{QStringLiteral("GroupZelorNumber"),
                  SectionKind::GroupHeader,
                  768,
                  true,
                  {line(QStringLiteral("Line1"), s.line1),
                   text(QStringLiteral("lblUSACANumber"), {}, s.usaCa, small),
                   text(QStringLiteral("lblZELORNumber"), {}, s.zelor, small),
                   text(QStringLiteral("lblPageHdrState"), QStringLiteral("State"), s.state, s.headings, Align::Center),
                   text(QStringLiteral("lblPageHdrCounty"), QStringLiteral("County"), s.county, s.headings),
                   text(QStringLiteral("lblPageHdrDate"), QStringLiteral("Date"), s.date, s.headings, Align::Center),
                   text(QStringLiteral("lblPageHdrMode"), QStringLiteral("Mode"), s.mode, s.headings, Align::Center),
                   text(QStringLiteral("Label1"), QStringLiteral("Time"), s.time, s.headings, Align::Center),
                   text(QStringLiteral("Label2"), QStringLiteral("RST"), s.rst, s.headings, Align::Center),
                   text(QStringLiteral("Label3"), QStringLiteral("MHZ"), s.mhz, s.headings, Align::Center),
                   text(QStringLiteral("Label4"), QStringLiteral("No"), s.no, s.headings),
                   line(QStringLiteral("Line6"), s.line6),
                   line(QStringLiteral("Line5"), s.line5),
                   line(QStringLiteral("Line4"), s.line4),
                   line(QStringLiteral("Line8"), s.line8),
                   field(QStringLiteral("Text5"), QStringLiteral("MRC ID"), s.number, small),
                   text(QStringLiteral("Label6"), QStringLiteral("MRC #:"), s.numberLabel, small, Align::Center),
                   field(QStringLiteral("txtToCall"), QStringLiteral("My Call"), s.toCall, small),
                   text(QStringLiteral("Label7"), QStringLiteral("To Call:"), s.toCallLabel, small, Align::Right),
                   text(QStringLiteral("Label8"), QStringLiteral("From Call:"), s.fromCallLabel, small, Align::Right),
                   field(QStringLiteral("txtFromCall"), QStringLiteral("From Call"), s.fromCall, small)}};
    // Set before the append, because the list stores a copy of group; changing the local
    // afterwards would not reach the design.
    group.newPage = true;
    d.sections << group;
    // Each field repeats under its heading of the group header, so moving a column means changing
    // two places, for example mhz and qsoMhz. The fields are 144 or 150 high in a row of 210,
    // which leaves at least 60 between successive QSO lines.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          210,
                          true,
                          {field(QStringLiteral("txtStateID"), QStringLiteral("State ID"), s.stateId, lines, Align::Center),
                           field(QStringLiteral("txtCounty"), QStringLiteral("County"), s.countyName, lines),
                           dateField(QStringLiteral("txtDate"), QStringLiteral("Date"), s.qsoDate, lines, Align::Center),
                           field(QStringLiteral("txtMode"), QStringLiteral("Mode"), s.qsoMode, lines, Align::Center),
                           field(QStringLiteral("Text1"), QStringLiteral("Time"), s.qsoTime, lines, Align::Center),
                           field(QStringLiteral("Text2"), QStringLiteral("RST"), s.qsoRst, lines, Align::Center),
                           field(QStringLiteral("Text3"), QStringLiteral("Frequency"), s.qsoMhz, lines, Align::Center),
                           field(QStringLiteral("Text4"), QStringLiteral("Contact Count"), s.lineNo, lines)}};
    // Line2 sits at 96 in both sizes, and each footer height, 147 or 102, leaves room for it. It
    // rules off the last QSO line of the card.
    d.sections << Section{QStringLiteral("Section7"), SectionKind::GroupFooter, s.groupFooterHeight, true, {line(QStringLiteral("Line2"), s.line2)}};
    // The %d in the printed-by caption is copied through as plain text; no date is put in while
    // the design is built.
    d.sections << Section{QStringLiteral("PageFooter"),
                          SectionKind::PageFooter,
                          s.pageFooterHeight,
                          true,
                          {text(QStringLiteral("rptPageFooterCall"), QString::fromLatin1(s.printedBy), s.printed, arialBold(8.25)),
                           text(QStringLiteral("Label5"), QString::fromLatin1(s.signatureLine), s.signatureLabel, s.signature),
                           line(QStringLiteral("Line7"), s.line7)}};
    d.sections << Section{QStringLiteral("Section5"), SectionKind::ReportFooter, 6, true, {}};
    return d;
}

} // namespace

Design DRMrc4x6()
{
    // The table is built once, on the first call, and only read after that. Each call still
    // returns a new Design made by mrc, so a caller may change captions or margins without
    // affecting the next run. The four leading numbers and fonts are followed by the places,
    // grouped by section as marked.
    static const MrcSize size{
        "DRMrc4x6", "4x6 MRC", 7590, 147, 315, tnrBold(10.5), arialBold(8.25), "Printed By Vurida: %d",
        "Signature:______________________________",
        // group header
        {0, 0, 7590, 0}, {0, 192, 2025, 195}, {2304, 288, 2685, 195}, {384, 480, 720, 195}, {1104, 480, 1875, 195}, {2976, 480, 870, 195},
        {6720, 480, 720, 195}, {3840, 480, 1005, 195}, {4896, 480, 870, 195}, {5760, 480, 720, 195}, {96, 480, 285, 195}, {0, 0, 0, 768},
        {7584, 0, 0, 768}, {0, 480, 7590, 0}, {0, 768, 7584, 0}, {6432, 0, 1152, 285}, {5568, 0, 765, 285}, {1056, 0, 1155, 195},
        {0, 0, 864, 192}, {2016, 0, 1440, 195}, {3744, 0, 1152, 195},
        // detail
        {432, 0, 576, 144}, {1008, 0, 1872, 144}, {2976, 0, 870, 150}, {6720, 0, 720, 144}, {3840, 0, 900, 150}, {4896, 0, 720, 150},
        {5760, 0, 864, 144}, {0, 0, 432, 144},
        // group footer
        {0, 96, 7590, 0},
        // page footer
        {96, 0, 2880, 288}, {3168, 0, 4320, 285}, {0, 288, 7584, 0}};
    return mrc(size);
}

Design DRMrc3x5()
{
    // The frame lines end at 6325 while the design is 6660 wide. The wider figure matters: the
    // card number field ends at 5472 + 1155 = 6627 and the signature label at 2688 + 3945 = 6633,
    // both beyond the frame.
    static const MrcSize size{
        "DRMrc3x5", "3x5 MRC", 6660, 102, 312, arialBold(9), arialBold(9), "Printed By Vurida:  %d", "Signature:__________________________",
        // group header
        {0, 0, 6325, 0}, {0, 192, 2025, 195}, {2304, 288, 2685, 195}, {384, 480, 720, 195}, {1104, 480, 1008, 195}, {2208, 480, 870, 195},
        {5376, 480, 720, 195}, {3072, 480, 1005, 195}, {4128, 480, 585, 195}, {4704, 480, 720, 195}, {96, 480, 285, 195}, {0, 0, 0, 768},
        {6320, 0, 0, 768}, {0, 480, 6325, 0}, {0, 768, 6325, 0}, {5472, 0, 1155, 285}, {4704, 0, 765, 285}, {1056, 0, 1000, 195},
        {0, 0, 864, 192}, {2112, 0, 1050, 195}, {3264, 0, 1140, 195},
        // detail
        {432, 0, 576, 144}, {960, 0, 1248, 150}, {2304, 0, 870, 150}, {5376, 0, 864, 150}, {3168, 0, 900, 150}, {4128, 0, 720, 150},
        {4800, 0, 672, 150}, {0, 0, 432, 144},
        // group footer
        {0, 96, 6325, 0},
        // page footer
        {0, 0, 2490, 285}, {2688, 0, 3945, 285}, {0, 288, 6325, 0}};
    return mrc(size);
}

namespace {

// A QSL card: a report header with the sender's box, one detail per QSO, a report footer.
Design qsl(const QString& name, const QString& title, int width, int headerHeight, int detailHeight, int footerHeight)
{
    // The design starts from the same command as the MRC cards, whose grouping has no section to
    // print in here: this skeleton has no group header or footer.
    Design d = designOf(name, title, Command, width, 1440, 1440);
    // The QSL designs read the command's rows as they stand, without its card groups.
    d.command.groupBy.clear();
    // The three sections start without controls. The callers find them again by the names Header,
    // Section1 and Section5, so renaming one here means renaming it in both QSL designs.
    d.sections << Section{QStringLiteral("Header"), SectionKind::ReportHeader, headerHeight, true, {}};
    d.sections << Section{QStringLiteral("Section1"), SectionKind::Detail, detailHeight, true, {}};
    d.sections << Section{QStringLiteral("Section5"), SectionKind::ReportFooter, footerHeight, true, {}};
    return d;
}

} // namespace

Design DRQsl4x6()
{
    // The last three numbers are the section heights, and the frame lines below depend on them:
    // the header's side rules run its full 1450 and Line4 lies on its bottom edge.
    Design d = qsl(QStringLiteral("DRQsl4x6"), QStringLiteral("4x6 QSL"), 7488, 1450, 1539, 416);
    const Font a = arialBold(8.25);
    const Font t = tnrBold(9);
    // Assigning controls replaces the whole list of the section. The labels with an empty caption,
    // and the one that reads only QSL:, are addressed by name at run time, so their names have to
    // stay the same in both QSL sizes.
    d.requireSection(QStringLiteral("Header")).controls = {
        text(QStringLiteral("lblFromARS"), {}, {96, 0, 2016, 192}, a),
        text(QStringLiteral("lblMRCNumber"), QStringLiteral("QSL:"), {4800, 0, 2304, 192}, a, Align::Right),
        line(QStringLiteral("Line3"), {0, 0, 7488, 0}),
        line(QStringLiteral("Line4"), {0, 1450, 7488, 0}),
        line(QStringLiteral("Line5"), {7488, 0, 0, 1450}),
        line(QStringLiteral("Line6"), {0, 0, 0, 1450}),
        text(QStringLiteral("lblName"), {}, {2304, 0, 2490, 180}, a, Align::Center),
        text(QStringLiteral("lblDateSent"), {}, {1440, 288, 4800, 195}, a, Align::Center),
        text(QStringLiteral("lblDateReturned"), {}, {1440, 576, 4800, 195}, a, Align::Center),
        text(QStringLiteral("lblMisc"), {}, {1440, 864, 4800, 195}, a, Align::Center)};
    // The upper part pairs labels with values: the labels are right-aligned and end at 1728 + 1905
    // = 3633, and the values start at 3732. Below it is a small table, with headings at 864 that
    // end at 1044 and values at 1056. The list order does not follow the printed order, so go by
    // the places.
    d.requireSection(QStringLiteral("Section1")).controls = {
        field(QStringLiteral("txtStateID"), QStringLiteral("State ID"), {3732, 576, 570, 195}, a),
        field(QStringLiteral("txtCounty"), QStringLiteral("County"), {3732, 288, 1725, 195}, a),
        dateField(QStringLiteral("txtDate"), QStringLiteral("Date"), {1440, 1056, 870, 195}, t, Align::Center),
        field(QStringLiteral("txtMode"), QStringLiteral("Mode"), {5184, 1056, 720, 180}, t, Align::Center),
        field(QStringLiteral("Text1"), QStringLiteral("Time"), {2400, 1056, 900, 195}, t, Align::Center),
        field(QStringLiteral("Text2"), QStringLiteral("RST"), {3360, 1056, 720, 180}, t, Align::Center),
        field(QStringLiteral("Text3"), QStringLiteral("Frequency"), {4224, 1056, 870, 180}, t, Align::Center),
        text(QStringLiteral("Label6"), QStringLiteral("State:"), {1728, 576, 1905, 195}, a, Align::Right),
        text(QStringLiteral("Label7"), QStringLiteral("County:"), {1728, 288, 1905, 195}, a, Align::Right),
        line(QStringLiteral("Line8"), {0, 0, 0, 1539}),
        line(QStringLiteral("Line9"), {7488, 0, 0, 1530}),
        field(QStringLiteral("Text5"), QStringLiteral("From Call"), {3732, 0, 1005, 180}, a),
        text(QStringLiteral("Label2"), QStringLiteral("Date"), {1440, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label3"), QStringLiteral("Time"), {2496, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label4"), QStringLiteral("RST"), {3360, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label5"), QStringLiteral("MHZ"), {4320, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label8"), QStringLiteral("Mode"), {5184, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label9"), QStringLiteral("Confirming QSO With:"), {1728, 0, 1905, 180}, a, Align::Right)};
    // A copy is underlined so that a itself keeps its plain style.
    Font underlined = a;
    underlined.underline = true;
    // Line1 at the top of this section closes the frame: the detail section of this size has side
    // rules but no bottom rule of its own.
    d.requireSection(QStringLiteral("Section5")).controls = {
        text(QStringLiteral("Label1"), QStringLiteral("Card Print Date: %d"), {1632, 96, 3648, 288}, underlined, Align::Center),
        line(QStringLiteral("Line1"), {0, 0, 7488, 0})};
    return d;
}

// Not a scaled 4x6 card. The frame is 6325 wide inside a design of 6480, and one font serves all
// the controls.
Design DRQsl3x5()
{
    Design d = qsl(QStringLiteral("DRQsl3x5"), QStringLiteral("3x5 QSL"), 6480, 1215, 1500, 225);
    const Font a = arialBold(8.25);
    d.requireSection(QStringLiteral("Header")).controls = {
        text(QStringLiteral("lblFromARS"), {}, {96, 0, 2016, 192}, a),
        text(QStringLiteral("lblMRCNumber"), QStringLiteral("QSL: "), {4416, 0, 1740, 195}, a, Align::Right),
        line(QStringLiteral("Line3"), {0, 0, 6325, 0}),
        line(QStringLiteral("Line4"), {0, 1200, 6325, 0}),
        line(QStringLiteral("Line5"), {6325, 0, 0, 1200}),
        line(QStringLiteral("Line6"), {0, 0, 0, 1200}),
        text(QStringLiteral("lblName"), {}, {1824, 0, 2490, 180}, a, Align::Center),
        text(QStringLiteral("lblDateSent"), {}, {480, 288, 5565, 195}, a, Align::Center),
        text(QStringLiteral("lblDateReturned"), {}, {480, 576, 5565, 195}, a, Align::Center),
        text(QStringLiteral("lblMisc"), {}, {480, 864, 5565, 180}, a, Align::Center)};
    // Control names are not interchangeable between the designs: From Call is Text4 here but Text5
    // on the 4x6 QSL card, and on the MRC cards Text4 shows Contact Count. Here the frame is
    // closed inside the detail section, by Line1 at 1440 where both side rules end, leaving 60 of
    // the section's 1500 below it.
    d.requireSection(QStringLiteral("Section1")).controls = {
        field(QStringLiteral("txtStateID"), QStringLiteral("State ID"), {3252, 576, 570, 195}, a),
        field(QStringLiteral("txtCounty"), QStringLiteral("County"), {3252, 288, 1725, 195}, a),
        dateField(QStringLiteral("txtDate"), QStringLiteral("Date"), {1056, 1056, 870, 195}, a, Align::Center),
        field(QStringLiteral("txtMode"), QStringLiteral("Mode"), {4800, 1056, 870, 195}, a, Align::Center),
        field(QStringLiteral("Text1"), QStringLiteral("Time"), {2112, 1056, 870, 195}, a, Align::Center),
        field(QStringLiteral("Text2"), QStringLiteral("RST"), {3072, 1056, 870, 195}, a, Align::Center),
        field(QStringLiteral("Text3"), QStringLiteral("Frequency"), {3840, 1056, 870, 195}, a, Align::Center),
        field(QStringLiteral("Text4"), QStringLiteral("From Call"), {3252, 0, 1005, 195}, a),
        line(QStringLiteral("Line8"), {0, 0, 0, 1440}),
        line(QStringLiteral("Line9"), {6325, 0, 0, 1440}),
        text(QStringLiteral("lblPageHdrDate"), QStringLiteral("Date"), {1056, 864, 870, 180}, a, Align::Center),
        text(QStringLiteral("lblPageHdrMode"), QStringLiteral("Mode"), {4800, 864, 720, 180}, a, Align::Center),
        text(QStringLiteral("Label1"), QStringLiteral("Time"), {2016, 864, 1005, 180}, a, Align::Center),
        text(QStringLiteral("Label2"), QStringLiteral("RST"), {3072, 864, 870, 180}, a, Align::Center),
        text(QStringLiteral("Label3"), QStringLiteral("MHZ"), {4032, 864, 675, 180}, a, Align::Center),
        text(QStringLiteral("Label4"), QStringLiteral("Confirming QSO With:"), {1248, 0, 1905, 195}, a, Align::Center),
        line(QStringLiteral("Line1"), {0, 1440, 6330, 0}),
        text(QStringLiteral("Label6"), QStringLiteral("County:"), {1248, 288, 1905, 195}, a, Align::Right),
        text(QStringLiteral("lblState"), QStringLiteral("State:"), {1248, 576, 1905, 195}, a, Align::Right)};
    // The print date is underlined by a separate rule, Line2 at 192, instead of by an underlined
    // font as on the 4x6 card.
    d.requireSection(QStringLiteral("Section5")).controls = {
        text(QStringLiteral("rptPageFooterCall"), QStringLiteral("Card Print Date: %d"), {1824, 0, 2775, 195}, a, Align::Center),
        line(QStringLiteral("Line2"), {2112, 192, 2112, 0})};
    return d;
}

Design design(const QString& name)
{
    // Each maker is run in full before its name is compared, so a match on the last entry builds
    // all four designs. Case is ignored: drqsl3x5 finds DRQsl3x5, and the returned design carries
    // its own spelling. An empty name matches none and ends in the exception, whose text includes
    // the name asked for.
    for (auto make : {DRMrc4x6, DRMrc3x5, DRQsl4x6, DRQsl3x5}) {
        Design d = make();
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    throw std::out_of_range("no card report " + name.toStdString());
}

QStringList designNames()
{
    // Keep this list in step with the makers tried in design; a name listed only here would make
    // design throw.
    return {QStringLiteral("DRMrc4x6"), QStringLiteral("DRMrc3x5"), QStringLiteral("DRQsl4x6"), QStringLiteral("DRQsl3x5")};
}

} // namespace CardLayouts
