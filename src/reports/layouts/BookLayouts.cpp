// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/DataEnvironment.h"
#include "reports/layouts/LayoutBuilders.h"

#include <stdexcept>

namespace BookLayouts {

using namespace Report;

using namespace LayoutBuilders;

// Builds the page designs of the book reports: a design is an ordered list of sections, and a
// section holds controls placed by left, top and width. The report functions share no state; each
// starts from designOf, appends its sections from page header to report footer and returns the
// result. Bands common to several reports come from the LayoutBuilders helpers, and the rest is
// spelled out here. Boxes and totals name the data fields they show, so those strings must match
// the record source. design() picks a function by report name, and designNames() lists the names
// it accepts.
Design DRLog()
{
    // The one width goes to designOf and to the helpers that take a width, so that the rules and
    // footers agree with the design. Change it here rather than in a single band, and check that
    // the rightmost columns still fit.
    const int width = 10365;
    Design d = designOf(QStringLiteral("DRLog"), QStringLiteral("Book"), QStringLiteral("Log_Grouping"), width, 360, 360);
    d.sections << reportHeader(945, 576, 8928, 1728);

    const Font bold = arialBold();
    // The headings stand at 288 and the rule at 720, inside the section's height of 750. The rule
    // starts at 144 and its length is cut by the same 144, so it still ends at the design's width.
    // lblNote has an empty caption here, so the design itself prints no note.
    d.sections << Section{QStringLiteral("PageHeader"),
                          SectionKind::PageHeader,
                          750,
                          true,
                          {label(QStringLiteral("lblHisOperation"), QStringLiteral("Operation His  Mine"), 4464, 0, 1005, bold, Align::Center, 420),
                           label(QStringLiteral("Label6"), QStringLiteral("County"), 144, 288, 1155, bold),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call(s)"), 1728, 288, 1005, tnrBold()),
                           label(QStringLiteral("lblCity"), QStringLiteral("City"), 2880, 288, 1020, bold),
                           label(QStringLiteral("Label1"), QStringLiteral("Date"), 6192, 288, 720, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Band"), 7056, 288, 720, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Mode"), 7632, 288, 585, bold),
                           label(QStringLiteral("lblMRCStatus"), QStringLiteral("MRC and Status"), 8208, 288, 1725, bold, Align::Center),
                           label(QStringLiteral("lblNote"), {}, 576, 480, 8070, bold, Align::Center),
                           rule(QStringLiteral("Line4"), 144, 720, width - 144)}};
    d.sections << stateGroupHeader(390, width, 144);

    const Font text = tnr();
    // The box is built apart from the others because canGrow has to be set on it before it goes
    // into the section. The section's control list takes a copy, so a change to this variable
    // after that point would not reach the design.
    Control etymology = box(QStringLiteral("txtEtymology"), QStringLiteral("Etymology"), 1872, 0, 8490, tnr(8.25, true, true));
    etymology.canGrow = true;
    // The detail columns use their own positions, which only roughly follow the headings: Call
    // starts at 1296 under a heading at 1728, while City starts at 2880 in both. When a column
    // moves, move its heading in the page header as well.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          210,
                          true,
                          {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1440, tnrBold()),
                           box(QStringLiteral("Text1"), QStringLiteral("Call"), 1296, 0, 1575, text, Align::Center),
                           box(QStringLiteral("txtCity"), QStringLiteral("City"), 2880, 0, 1590, text),
                           box(QStringLiteral("txtHisOperation"), QStringLiteral("Operation - His"), 4752, 0, 285, text),
                           box(QStringLiteral("txtMyOperation"), QStringLiteral("Operation - Mine"), 5184, 0, 435, text),
                           dateBox(QStringLiteral("Text2"), QStringLiteral("Date"), 6048, 0, 864, text, Align::Center),
                           box(QStringLiteral("Text3"), QStringLiteral("Band"), 6912, 0, 585, text, Align::Center),
                           box(QStringLiteral("Text4"), QStringLiteral("Mode"), 7488, 0, 600, text, Align::Center),
                           box(QStringLiteral("txtMRCInfo"), QStringLiteral("Confirmed"), 8208, 0, 1725, text),
                           etymology}};
    // The total adds up the field County Count X instead of counting rows, so a row counts for as
    // much as its value. Rows holding 1, 0 and 1 would give 2, where a row count would give 3. The
    // report footer sums the same field, which keeps the state totals and the grand total in
    // agreement.
    d.sections << groupFooter(330, width, label(QStringLiteral("Label17"), QStringLiteral("Number Worked:"), 3600, 0, 1440, tnrBold(), Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("County Count X"), 5472, 0, 1155, bold), 144);
    // Section7 is not spelled out in this function, so one of the helpers must already have added
    // it; this step has to come after them. The second total joins the first on the same line of
    // the group footer. The section is changed in place within one statement, before the next
    // append to the list can move it.
    d.requireSection(QStringLiteral("Section7")).controls
        << label(QStringLiteral("Label4"), QStringLiteral("Complete:"), 7488, 0, 1152, bold, Align::Right)
        << function(QStringLiteral("Function3"), Aggregate::Sum, QStringLiteral("MRC Returned"), 8784, 0, 1305, bold);
    d.sections << pageFooter(150);
    // The list in braces puts a completed count beside the total worked, summing the same MRC
    // Returned field as the group footer. The last argument gives the applicant block a pair of
    // widths of its own; most of the other designs leave it out.
    d.sections << reportFooter(width, QStringLiteral("Total Worked:"), 1290,
                               function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("County Count X"), 1440, 0, 2160, arialBold(9)),
                               {label(QStringLiteral("Label5"), QStringLiteral("Completed:"), 5040, 0, 1152, bold, Align::Right),
                                function(QStringLiteral("Function4"), Aggregate::Sum, QStringLiteral("MRC Returned"), 6336, 0, 1440, bold)},
                               ApplicantWidths{4176, 4400});
    return d;
}

Design DRLog5Star()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRLog5Star"), QStringLiteral("Book - 5 Star"), QStringLiteral("Log5Star_Grouping"), width, 1000, 800);
    d.sections << reportHeader(930, 2880, 4320);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The header has two rows: the star numbers at 0 and the call and date headings at 288. Each
    // star heading stands roughly over its pair of columns, as Star 3 at 5040 does over Call 3 at
    // 4608 and Date 3 at 5616.
    d.sections << Section{QStringLiteral("PageHeader"),
                          SectionKind::PageHeader,
                          585,
                          true,
                          {label(QStringLiteral("lblStar1"), QStringLiteral("Star 1"), 1584, 0, 1005, bold, Align::Center),
                           label(QStringLiteral("lblStar2"), QStringLiteral("Star 2"), 3024, 0, 1152, bold, Align::Center),
                           label(QStringLiteral("lblStar3"), QStringLiteral("Star 3"), 5040, 0, 864, bold, Align::Center),
                           label(QStringLiteral("lblStar4"), QStringLiteral("Star 4"), 6768, 0, 864, bold, Align::Center),
                           label(QStringLiteral("lblStar5"), QStringLiteral("Star 5"), 8496, 0, 864, bold, Align::Center),
                           label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 288, 1155, bold),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call 1"), 1296, 288, 720, tb),
                           label(QStringLiteral("lblPageHdrCall"), QStringLiteral("Date 1"), 2160, 288, 570, tb),
                           label(QStringLiteral("lblPageHdrDate"), QStringLiteral("Call 2"), 2736, 288, 870, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrBand"), QStringLiteral("Date 2"), 3744, 288, 720, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrMode"), QStringLiteral("Call 3"), 4608, 288, 720, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date 3"), 5616, 288, 855, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Call 4"), 6480, 288, 720, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Date 4"), 7344, 288, 720, bold),
                           label(QStringLiteral("Label4"), QStringLiteral("Call 5"), 8208, 288, 585, bold),
                           label(QStringLiteral("Label5"), QStringLiteral("Date 5"), 9072, 288, 570, bold),
                           rule(QStringLiteral("Line4"), 0, 0, width),
                           // Low enough to keep clear of the headings' descenders.
                           rule(QStringLiteral("Line5"), 0, 495, width)}};
    d.sections << stateGroupHeader(357, width);
    const Font text = arial();
    // The two arrays run in parallel, one entry for each of the ten boxes, alternating call and
    // date. A column's left and width roughly meet the next column's left: 1296 + 864 = 2160, and
    // 3888 + 855 = 4743, just short of 4752. Keep both arrays at ten entries, since the loop below
    // reads them by index up to 9.
    const int lefts[] = {1296, 2160, 3024, 3888, 4752, 5616, 6480, 7344, 8208, 9072};
    const int widths[] = {864, 864, 864, 855, 855, 855, 870, 870, 864, 720};
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 210, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tnrBold())}};
    // Even indexes make call boxes and odd ones date boxes, and integer division gives both of a
    // pair the same star. For i = 4 the star is 4 / 2 + 1 = 3, so Text5 shows Call Star 3 at 4752;
    // for i = 5 it is 3 again, and Text6 shows Date Star 3 at 5616.
    for (int i = 0; i < 10; ++i) {
        const int star = i / 2 + 1;
        const QString name = QStringLiteral("Text%1").arg(i + 1);
        detail.controls << (i % 2 == 0 ? box(name, QStringLiteral("Call Star %1").arg(star), lefts[i], 0, widths[i], text)
                                       : dateBox(name, QStringLiteral("Date Star %1").arg(star), lefts[i], 0, widths[i], text));
    }
    d.sections << detail;
    // Number Worked counts the rows of the group here, unlike DRLog, which sums a count field.
    // That makes every detail row weigh one, so the record source decides by its rows what counts
    // as worked. The report footer uses the same aggregate for the grand total.
    d.sections << groupFooter(330, width, label(QStringLiteral("Label17"), QStringLiteral("Number Worked:"), 3600, 0, 1440, tb, Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::RowCount, QStringLiteral("County"), 5472, 0, 1155, bold));
    d.sections << pageFooter(180);
    d.sections << reportFooter(width, QStringLiteral("Total Worked:"), 1290,
                               function(QStringLiteral("Function2"), Aggregate::RowCount, QStringLiteral("County"), 1440, 0, 1440, arialBold(9)));
    return d;
}

Design DRLog5Mode()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRLog5Mode"), QStringLiteral("Book - 5 Mode"), QStringLiteral("Log5Mode_Grouping"), width, 1000, 800);
    d.sections << reportHeader(930, 3168, 3030);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The section is kept in a variable because the column headings are added by the loop below.
    // It goes into the design only once its last control is in place, since the design keeps its
    // own copy. The captions pair modes 1 and 4 and modes 2 and 5 because the detail stacks those
    // modes in the same columns.
    Section header{QStringLiteral("PageHeader"),
                   SectionKind::PageHeader,
                   576,
                   true,
                   {label(QStringLiteral("lblStar1"), QStringLiteral("Mode 1 and 4"), 2448, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar2"), QStringLiteral("Mode 2 and 5"), 5040, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar3"), QStringLiteral("Mode 3"), 7632, 0, 1875, bold, Align::Center),
                    label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 288, 1155, bold)}};
    // The control names do not tell what a heading says: lblPageHdrDate, for one, carries the
    // caption Call. Position in the array decides that, so a name must keep its index, and names
    // and lefts must stay nine entries long.
    const char* names[] = {"Label2", "lblPageHdrCounty", "lblPageHdrCall", "Label3", "lblPageHdrDate", "lblPageHdrBand",
                           "Label4", "lblPageHdrMode", "Label1"};
    const int lefts[] = {1728, 2592, 3456, 4608, 5328, 6192, 7344, 8064, 9072};
    const char* captions[] = {"Mode", "Call", "Date"};
    // The three captions repeat for each group of columns through i % 3. For i = 5 the remainder
    // is 2, so lblPageHdrBand gets the caption Date at 6192. Label1 alone takes the bold Arial
    // font; the other eight use the bold Times one.
    for (int i = 0; i < 9; ++i) {
        const QString name = QString::fromLatin1(names[i]);
        header.controls << label(name, QString::fromLatin1(captions[i % 3]), lefts[i], 288, 720, name == QLatin1String("Label1") ? bold : tb,
                                 Align::Center);
    }
    header.controls << rule(QStringLiteral("Line4"), 0, 0, width);
    d.sections << header;
    d.sections << stateGroupHeader(327, width);

    const Font text = tnr();
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 432, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tnrBold())}};
    // One row of this table places the three boxes of one mode. The member dateBox holds a control
    // name and has the same name as the helper function; inside the loop below, s.dateBox reads
    // the member while a plain dateBox( calls the helper.
    struct Slot
    {
        int mode;
        const char* modeBox;
        const char* callBox;
        const char* dateBox;
        int modeLeft;
        int callLeft;
        int dateLeft;
        int top;
        int callWidth;
    };
    // Modes 1 to 3 stand on the first line at 0, and modes 4 and 5 on a second line at 200. Mode 4
    // repeats the lefts of mode 1 and mode 5 those of mode 2, which is what the paired headings
    // promise. A move of one of these columns therefore needs both rows changed, and the heading
    // too.
    const Slot modeSlots[] = {
        {1, "Text13", "Text1", "Text2", 1728, 2736, 3600, 0, 870},    {2, "Text15", "Text3", "Text4", 4608, 5472, 6336, 0, 855},
        {3, "Text17", "Text5", "Text6", 7344, 8064, 8928, 0, 855},    {4, "Text14", "Text7", "Text8", 1728, 2736, 3600, 200, 870},
        {5, "Text16", "Text9", "Text10", 4608, 5472, 6336, 200, 855},
    };
    // The mode number completes the field names, while the control names come from the table as
    // they stand. Mode 4 gives Text14 with field Mode 4, Text7 with Call Mode 4 and Text8 with
    // Date Mode 4, all at top 200.
    for (const Slot& s : modeSlots) {
        detail.controls << box(QString::fromLatin1(s.modeBox), QStringLiteral("Mode %1").arg(s.mode), s.modeLeft, s.top, 1200, arial())
                        << box(QString::fromLatin1(s.callBox), QStringLiteral("Call Mode %1").arg(s.mode), s.callLeft, s.top, s.callWidth, text,
                               Align::Center)
                        << dateBox(QString::fromLatin1(s.dateBox), QStringLiteral("Date Mode %1").arg(s.mode), s.dateLeft, s.top, 870, text,
                                   Align::Center);
    }
    // The short rule closes each county's two-line entry: it lies at 400, below the second line's
    // top of 200 and inside the section's height of 432.
    detail.controls << rule(QStringLiteral("Line6"), 0, 400, 1440);
    d.sections << detail;
    // The complete count is a sum of the field 5 Mode Count, not a count of rows, so a county
    // listed with only some of its modes adds just what that field holds. The report footer sums
    // the same field over the whole report.
    d.sections << groupFooter(330, width, label(QStringLiteral("Label17"), QStringLiteral("Number Complete:"), 3456, 0, 1584, tb, Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("5 Mode Count"), 5472, 0, 1155, bold));
    d.sections << pageFooter(180, 5184);
    d.sections << reportFooter(width, QStringLiteral("Total Complete:"), 1728,
                               function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("5 Mode Count"), 1872, 0, 1440, arialBold(9)));
    return d;
}

Design DRLogStarXX()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRLogStarXX"), QStringLiteral("Book - Star XX"), QStringLiteral("LogStarXX_Grouping"), width, 1000, 800);
    d.sections << reportHeader(930, 2304, 4896);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // Deep enough for the descenders of its lower headings above the state's rule.
    Section header{QStringLiteral("PageHeader"),
                   SectionKind::PageHeader,
                   500,
                   true,
                   {label(QStringLiteral("lblStar1"), QStringLiteral("Star 1,6,11,16"), 1440, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar2"), QStringLiteral("Star 2,7,12,17"), 3168, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar3"), QStringLiteral("Star 3,8,13,18"), 4752, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar4"), QStringLiteral("Star 4,9,14,19"), 6768, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("lblStar5"), QStringLiteral("Star 5,10,15,20"), 8496, 0, 1290, bold, Align::Center),
                    label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 288, 1155, bold)}};
    // As in DRLog5Mode, the names say little about the captions, and the index decides. Names and
    // lefts are matched entry for entry and must both hold ten, the bound of the loop that reads
    // them.
    const char* names[] = {"lblPageHdrCounty", "lblPageHdrCall", "lblPageHdrDate", "lblPageHdrBand", "lblPageHdrMode",
                           "Label1", "Label2", "Label3", "Label4", "Label5"};
    const int lefts[] = {1296, 2160, 3024, 3888, 4572, 5616, 6480, 7344, 8208, 9072};
    // Even columns are headed Call and odd ones Date. The first five headings use the bold Times
    // font and the last five the bold Arial one, so i = 4 gives lblPageHdrMode the caption Call in
    // Times, and i = 5 gives Label1 the caption Date in Arial.
    for (int i = 0; i < 10; ++i)
        header.controls << label(QString::fromLatin1(names[i]), i % 2 == 0 ? QStringLiteral("Call") : QStringLiteral("Date"), lefts[i], 288, 720,
                                 i < 5 ? tb : bold, Align::Center);
    header.controls << rule(QStringLiteral("Line4"), 0, 0, width);
    d.sections << header;
    d.sections << stateGroupHeader(357, width);

    const Font text = tnr();
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 720, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tnrBold())}};
    // The first five stars use the names Text1 to Text10, and the numbering for the rest goes on
    // from 13, so Text11 and Text12 do not occur. Star 6 gets Text13 and Text14, and star 20 ends
    // with Text41 and Text42.
    int nextName = 13;
    for (int n = 1; n <= 20; ++n) {
        // Twenty stars are laid out in four lines of five. Star 12 falls on line (12 - 1) / 5 = 2,
        // so its top is 2 * 150 = 300, and in column 11 % 5 = 1, so its left is 1296 + 1728 =
        // 3024. That puts it under the heading Star 2,7,12,17.
        const int line = (n - 1) / 5;
        const int left = 1296 + 1728 * ((n - 1) % 5);
        QString callName;
        QString dateName;
        // Here the names follow from the star number: star 3 gets Text5 and Text6. From star 6 on
        // they come from the running counter, and the call must draw its number before the date
        // does, or the two names would change places.
        if (n <= 5) {
            callName = QStringLiteral("Text%1").arg(2 * n - 1);
            dateName = QStringLiteral("Text%1").arg(2 * n);
        } else {
            callName = QStringLiteral("Text%1").arg(nextName++);
            dateName = QStringLiteral("Text%1").arg(nextName++);
        }
        // The date box starts where the call box ends, 864 further on, and two widths of 864 make
        // up the column step of 1728. In the last column the date runs from 9072 to 9936, still
        // inside the width of 10083.
        detail.controls << box(callName, QStringLiteral("Call Star %1").arg(n), left, line * 150, 864, text, Align::Center)
                        << dateBox(dateName, QStringLiteral("Date Star %1").arg(n), left + 864, line * 150, 864, text, Align::Center);
    }
    // The last line of stars starts at 3 * 150 = 450, so the rule at 700 clears it and stays
    // within the section's height of 720. A fifth line of stars would start at 600 and call for a
    // taller section and a lower rule.
    detail.controls << rule(QStringLiteral("Line6"), 0, 700, 1440);
    d.sections << detail;
    d.sections << groupFooter(330, width, label(QStringLiteral("Label17"), QStringLiteral("Number Complete:"), 3456, 0, 1584, tb, Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("20 Star Count"), 5472, 0, 1155, bold));
    d.sections << pageFooter(180, 5184);
    d.sections << reportFooter(width, QStringLiteral("Total Complete:"), 1728,
                               function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("20 Star Count"), 1872, 0, 1440, arialBold(9)));
    return d;
}

Design DRCountyChallenge()
{
    const int width = 10995;
    Design d = designOf(QStringLiteral("DRCountyChallenge"), QStringLiteral("Book - County Challenge"), QStringLiteral("CountyChallenge_Grouping"), width,
                        360, 360);
    d.sections << reportHeader(945, 1440, 7200, 1728);
    const Font bold = arialBold();
    // Describes one band's column through four sections: its heading, its detail box, its group
    // total and its report total. The group total has no left of its own, as it shares boxLeft;
    // the report total is wider and so has a separate one.
    struct Band
    {
        const char* band;
        const char* heading;
        int headingLeft;
        const char* box;
        int boxLeft;
        const char* groupFunction;
        const char* reportFunction;
        int footerLeft;
    };
    // The control names follow no pattern, so they are listed rather than derived: the 15 meter
    // heading is lblMRCStatus, and the 20 meter group total is Function3. The band text serves
    // twice, as the printed heading and as the start of the field name. Function1 and Function2 do
    // not appear here because the challenge counts below take them, so a new band needs names that
    // are still free.
    const Band bands[] = {
        {"160", "lblPageHdrCounty", 2000, "Text1", 2000, "Function160Meters", "Function4", 1900},
        {"80", "lblCity", 2700, "txt80Meters", 2700, "Function80Meters", "Function5", 2600},
        {"40", "lbl40Meters", 3400, "txt40Meters", 3400, "Function40Meters", "Function6", 3300},
        {"30", "Label1", 4100, "Text2", 4100, "Function30Meters", "Function7", 4000},
        {"20", "Label2", 4800, "Text3", 4800, "Function3", "Function8", 4700},
        {"17", "Label3", 5500, "Text4", 5500, "Function17Meters", "Function9", 5400},
        {"15", "lblMRCStatus", 6200, "Text5", 6200, "Function15Meters", "Function10", 6100},
        {"12", "Label4", 6900, "Text9", 6900, "Function12Meters", "Function11", 6900},
        {"10", "Label5", 7632, "Text8", 7500, "Function10Meters", "Function12", 7500},
        {"6", "Label16", 8300, "Text7", 8300, "Function6Meters", "Function13", 8200},
    };
    Section header{QStringLiteral("PageHeader"), SectionKind::PageHeader, 288, true, {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 0, 1155, bold)}};
    // The row rule sits low enough that the county names' descenders keep clear of it.
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 220, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1155, tnrBold())}};
    Section groupFooterSection{QStringLiteral("Section7"), SectionKind::GroupFooter, 495, true,
                               {label(QStringLiteral("Label23"), QStringLiteral("Band Totals:"), 432, 0, 1140, bold, Align::Right)}};
    // The height has 288 more than the 5775 that DRNetControlTime uses, and the applicant block
    // below is shifted by that same 288. The extra room makes way for the band totals above it, so
    // the two figures must change together.
    Section footer{QStringLiteral("Footer"), SectionKind::ReportFooter, 5775 + 288, true,
                   {rule(QStringLiteral("Line8"), 0, 0, width),
                    label(QStringLiteral("Label21"), QStringLiteral("Band Totals:"), 288, 70, 1290, bold, Align::Center)}};
    // One pass adds a band to all four sections, which keeps its column in line from top to
    // bottom. Band 40 gives the field 40 Meters, with a heading, a detail box and a group total at
    // 3400, each 500 wide. Its report total is 700 wide and starts at 3300, so both are centred on
    // 3650.
    for (const Band& b : bands) {
        const QString field = QStringLiteral("%1 Meters").arg(QLatin1String(b.band));
        header.controls << label(QString::fromLatin1(b.heading), QString::fromLatin1(b.band), b.headingLeft, 0, 500,
                                 QLatin1String(b.heading) == QLatin1String("lblPageHdrCounty") ? tnrBold() : bold, Align::Center);
        detail.controls << box(QString::fromLatin1(b.box), field, b.boxLeft, 0, 500, arial(), Align::Center);
        groupFooterSection.controls << function(QString::fromLatin1(b.groupFunction), Aggregate::ValueCount, field, b.boxLeft, 0, 500, bold,
                                                Align::Center);
        footer.controls << function(QString::fromLatin1(b.reportFunction), Aggregate::ValueCount, field, b.footerLeft, 70, 700, bold, Align::Center);
    }
    // The rules follow the loop because they need no band data. They lie inside their sections:
    // 220 of 288 in the page header, and 212 of 220 in the detail.
    header.controls << rule(QStringLiteral("Line4"), 0, 220, width);
    detail.controls << rule(QStringLiteral("Line6"), 0, 212, width);
    // The group footer has two rows parted by this rule. The band totals stand at 0 and count
    // values band by band; the state count stands at 288 and sums the field County Challenge Count
    // instead.
    groupFooterSection.controls << rule(QStringLiteral("Line3"), 0, 288, width)
                                << label(QStringLiteral("Label17"), QStringLiteral("State Challenge Count:"), 2736, 288, 2460, tnrBold(), Align::Right)
                                << function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("County Challenge Count"), 5328, 288, 1155, bold);
    footer.controls << label(QStringLiteral("Label7"), QStringLiteral("Total Challange Count:"), 0, 288, 2016, arialBold(9), Align::Right)
                    << function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("County Challenge Count"), 2448, 288, 1875, arialBold(9))
                    << rule(QStringLiteral("Line9"), 0, 576, width) << applicantBlock(288);
    // The sections are appended only now, when the loop and the lines after it have filled them,
    // as the design takes them as they are at this moment. The order is the same as in the
    // state-grouped designs that append step by step: page header, group header, detail, group
    // footer, page footer, report footer.
    d.sections << header << stateGroupHeader(360, width) << detail << groupFooterSection << pageFooter(180) << footer;
    return d;
}

Design DRLogUSAPA()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRLogUSAPA"), QStringLiteral("Book - USA-PA"), QStringLiteral("LogUSAPA_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 3168, 3030);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // This page header is named Section2, while the other designs here call theirs PageHeader.
    // Code that has to find the page header in any of them should go by the section kind rather
    // than by the name.
    d.sections << Section{QStringLiteral("Section2"),
                          SectionKind::PageHeader,
                          270,
                          true,
                          {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 0, 1152, bold),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Prefix 'A'"), 1296, 0, 720, tb),
                           label(QStringLiteral("lblPageHdrCall"), QStringLiteral("Date 'A'"), 2160, 0, 576, tb),
                           label(QStringLiteral("lblPageHdrDate"), QStringLiteral("Prefix 'K'"), 3024, 0, 870, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrBand"), QStringLiteral("Date 'K'"), 4032, 0, 720, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrMode"), QStringLiteral("Prefix 'N'"), 5184, 0, 720, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date 'N'"), 6192, 0, 855, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Prefix 'W'"), 7632, 0, 864, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Date 'W'"), 8496, 0, 720, bold),
                           // Under the headings rather than through their foot.
                           rule(QStringLiteral("Line4"), 0, 216, width)}};
    d.sections << stateGroupHeader(360, width);
    const Font text = arial();
    // The arrays hold eight entries, a call and a date for each of four prefixes. The lefts are
    // not evenly spaced, since the headings above are not either: the third pair starts at 5328
    // and the fourth at 7632.
    const int lefts[] = {1296, 2160, 3168, 4176, 5328, 6192, 7632, 8496};
    const int widths[] = {864, 864, 855, 855, 855, 855, 870, 870};
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 210, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tnrBold())}};
    // The fields are the star fields, although the headings speak of prefixes, so the slot number
    // stands for a letter: 1 for A, 2 for K, 3 for N and 4 for W. For i = 4 the slot is 3, and
    // Text5 shows Call Star 3 at 5328 under Prefix 'N'. The record source must fill the slots in
    // that order.
    for (int i = 0; i < 8; ++i) {
        const int slot = i / 2 + 1;
        const QString name = QStringLiteral("Text%1").arg(i + 1);
        detail.controls << (i % 2 == 0 ? box(name, QStringLiteral("Call Star %1").arg(slot), lefts[i], 0, widths[i], text)
                                       : dateBox(name, QStringLiteral("Date Star %1").arg(slot), lefts[i], 0, widths[i], text));
    }
    d.sections << detail;
    d.sections << groupFooter(330, width, label(QStringLiteral("Label17"), QStringLiteral("Number Worked:"), 3600, 0, 1440, tb, Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::RowCount, QStringLiteral("County"), 5472, 0, 1155, bold));
    d.sections << pageFooter(180);
    // The empty braces stand for the list of extra controls, of which this report has none. They
    // are needed because the applicant widths come after that list in the argument order.
    d.sections << reportFooter(width, QStringLiteral("Total Worked:"), 1290,
                               function(QStringLiteral("Function2"), Aggregate::RowCount, QStringLiteral("County"), 1440, 0, 1440, arialBold(9)), {},
                               ApplicantWidths{2595, 4755});
    return d;
}

Design DRLogPolarisOrGemini()
{
    const int width = 9801;
    // This design adds no group header or group footer, so the rows run on without a break by
    // state, and the only total is the one in the report footer.
    Design d = designOf(QStringLiteral("DRLogPolarisOrGemini"), QStringLiteral("Book - Polaris Or Gemini"), QStringLiteral("LogPolarisOrGemini"),
                        width, 360, 360);
    d.sections << reportHeader(945, 1440, 7200, 1728);
    const Font bold = arialBold();
    // Headings with captions for two lines start at 0 and pass 420 as a last argument, while those
    // of one line start at 200. Both kinds thus end close above the rule at 432.
    d.sections << Section{QStringLiteral("PageHeader"),
                          SectionKind::PageHeader,
                          450,
                          true,
                          {label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call"), 0, 200, 1008, tnrBold()),
                           label(QStringLiteral("Label6"), QStringLiteral("County"), 1296, 200, 1155, bold),
                           label(QStringLiteral("lblNthTime"), QStringLiteral("2nd Time  Number"), 2550, 0, 864, bold, Align::Center, 420),
                           label(QStringLiteral("Label1"), QStringLiteral("Date"), 4032, 200, 720, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Band"), 4752, 200, 720, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Mode"), 5616, 200, 585, bold),
                           label(QStringLiteral("Frequency"), QStringLiteral("Frequency"), 6336, 200, 1005, bold, Align::Center),
                           label(QStringLiteral("Label4"), QStringLiteral("RST His"), 7488, 0, 585, bold, Align::Center, 420),
                           label(QStringLiteral("Label5"), QStringLiteral("RST Mine"), 8064, 0, 720, bold, Align::Center, 420),
                           label(QStringLiteral("lblHisOperation"), QStringLiteral("His Operation"), 8784, 0, 1017, bold, Align::Center, 420),
                           rule(QStringLiteral("Line4"), 0, 432, width)}};
    const Font text = arial();
    const Font small = tnr(7.5);
    // The call comes first here and the county second, the reverse of the county books. The column
    // headed 2nd Time Number shows the field Certificate Number, so a change of that caption does
    // not touch the data behind it.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          210,
                          true,
                          {box(QStringLiteral("Text1"), QStringLiteral("Call"), 0, 0, 1008, tnrBold()),
                           box(QStringLiteral("txtCounty"), QStringLiteral("County"), 1152, 0, 1155, tnr()),
                           box(QStringLiteral("Text8"), QStringLiteral("Certificate Number"), 2592, 0, 576, text, Align::Right),
                           dateBox(QStringLiteral("Text2"), QStringLiteral("Date"), 3744, 0, 720, small, Align::Center),
                           box(QStringLiteral("Text3"), QStringLiteral("Band"), 4608, 0, 585, small, Align::Center),
                           box(QStringLiteral("Text4"), QStringLiteral("Mode"), 5616, 0, 570, small, Align::Center),
                           box(QStringLiteral("Text5"), QStringLiteral("Frequency"), 6336, 0, 870, text, Align::Right),
                           box(QStringLiteral("Text6"), QStringLiteral("His RST"), 7488, 0, 570, text, Align::Center),
                           box(QStringLiteral("Text7"), QStringLiteral("My RST"), 8208, 0, 435, text, Align::Center),
                           box(QStringLiteral("txtHisOperation"), QStringLiteral("Operation - His"), 8928, 0, 720, text, Align::Center)}};
    d.sections << pageFooter(180);
    // The total counts rows by the field Call, as the report lists calls rather than counties. A
    // call that fills two rows is therefore counted twice.
    d.sections << reportFooter(width, QStringLiteral("Total Worked:"), 1290,
                               function(QStringLiteral("Function2"), Aggregate::RowCount, QStringLiteral("Call"), 1440, 0, 1440, arialBold(9)));
    return d;
}

Design DRLogXmittedCountiesMD()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRLogXmittedCountiesMD"), QStringLiteral("Book - Xmitted Counties"),
                        QStringLiteral("LogXmittedCountiesMD_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 864, 8496);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The headings of the three call columns have a second line at 200 that explains the asterisk;
    // each note repeats the left and width of its call heading, so move them in pairs. The rules
    // at 0 and 432 frame both lines inside the height of 465.
    d.sections << Section{QStringLiteral("PageHeader"),
                          SectionKind::PageHeader,
                          465,
                          true,
                          {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 0, 1155, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Band"), 2592, 0, 570, tb),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call 1"), 3312, 0, 870, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrCall"), QStringLiteral("Date 1"), 4176, 0, 570, tb),
                           label(QStringLiteral("lblPageHdrDate"), QStringLiteral("Call 2"), 4752, 0, 870, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrBand"), QStringLiteral("Date 2"), 5760, 0, 720, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrMode"), QStringLiteral("Call 3"), 6624, 0, 870, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date 3"), 7632, 0, 855, tb),
                           label(QStringLiteral("Label3"), QStringLiteral("'*' = MP"), 3312, 200, 870, tb, Align::Center),
                           label(QStringLiteral("Label4"), QStringLiteral("'*' = MP"), 4752, 200, 870, tb, Align::Center),
                           label(QStringLiteral("Label5"), QStringLiteral("'*' = MP"), 6624, 200, 870, tb, Align::Center),
                           rule(QStringLiteral("Line4"), 0, 0, width),
                           rule(QStringLiteral("Line5"), 0, 432, width)}};
    // The third argument is spelled out as 0 only because the fourth, 5904, can be given in no
    // other way.
    d.sections << stateGroupHeader(357, width, 0, 5904);
    const Font text = arial();
    // The call and date fields are named Call 1 to Call 3 and Date 1 to Date 3, without the word
    // Star that the star books use. The status printed beside the county is State County XC
    // Status, whereas the totals below sum State County Status; they are two fields, and a change
    // to one does not carry over to the other.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          288,
                          true,
                          {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tnrBold()),
                           box(QStringLiteral("Text8"), QStringLiteral("State County XC Status"), 1296, 0, 870, arial(8.25, true, true)),
                           box(QStringLiteral("Text7"), QStringLiteral("Band"), 2736, 0, 720, text),
                           box(QStringLiteral("Text1"), QStringLiteral("Call 1"), 3456, 0, 870, text),
                           dateBox(QStringLiteral("Text2"), QStringLiteral("Date 1"), 4320, 0, 870, text),
                           box(QStringLiteral("Text3"), QStringLiteral("Call 2"), 5184, 0, 855, text),
                           dateBox(QStringLiteral("Text4"), QStringLiteral("Date 2"), 6048, 0, 855, text),
                           box(QStringLiteral("Text5"), QStringLiteral("Call 3"), 6912, 0, 855, text),
                           dateBox(QStringLiteral("Text6"), QStringLiteral("Date 3"), 7776, 0, 855, text)}};
    // The count is the sum of State County Status over the state's rows, so that field has to hold
    // a number. The report footer adds up the same field for the whole report.
    d.sections << groupFooter(330, width,
                              label(QStringLiteral("Label17"), QStringLiteral("State County Xmitted Count:"), 2592, 0, 2448, tnrBold(), Align::Right),
                              function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("State County Status"), 5472, 0, 1155, bold));
    d.sections << pageFooter(165);
    d.sections << reportFooter(width, QStringLiteral("Total County Xmitted Count:"), 2592,
                               function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("State County Status"), 3024, 0, 1440, arialBold(9)));
    return d;
}

Design DRNetControlTime()
{
    const int width = 10155;
    Design d = designOf(QStringLiteral("DRNetControlTime"), QStringLiteral("Book - Net Control Time"), QStringLiteral("NetControlTime_Grouping"),
                        width, 360, 360);
    d.sections << reportHeader(945, 1440, 7200, 1728);
    const Font bold = arialBold();
    d.sections << Section{QStringLiteral("PageHeader"),
                          SectionKind::PageHeader,
                          450,
                          true,
                          {label(QStringLiteral("Label1"), QStringLiteral("Mobile Start Time"), 0, 0, 1005, bold, Align::Center, 420),
                           label(QStringLiteral("Label16"), QStringLiteral("Mobile Stop Time"), 1008, 0, 1152, bold, Align::Center, 420),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call(s)"), 3024, 144, 1005, tnrBold()),
                           label(QStringLiteral("lblCity"), QStringLiteral("Counties"), 4176, 144, 1020, bold),
                           rule(QStringLiteral("Line4"), 0, 432, width)}};
    // The groups here are net sessions by date and time rather than states, so the header is
    // written out instead of coming from stateGroupHeader. It prints the date and time once above
    // the runs that belong to them.
    d.sections << Section{QStringLiteral("Section6"),
                          SectionKind::GroupHeader,
                          288,
                          true,
                          {label(QStringLiteral("Label2"), QStringLiteral("Date:"), 2880, 0, 855, bold, Align::Right),
                           dateBox(QStringLiteral("Text3"), QStringLiteral("Net Control - Date"), 3888, 0, 1590, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Time:"), 5472, 0, 861, bold, Align::Right),
                           box(QStringLiteral("Text5"), QStringLiteral("Net Control - Time"), 6480, 0, 855, bold),
                           rule(QStringLiteral("Line1"), 0, 288, width)}};
    const Font text = arial();
    // One row is one mobile run. Log Calls and Net Control - Hours feed the totals further down,
    // so a renamed field must be changed in the footers as well as here.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          207,
                          true,
                          {box(QStringLiteral("Text4"), QStringLiteral("Mobile Start Time"), 0, 0, 1005, text, Align::Center),
                           box(QStringLiteral("Text7"), QStringLiteral("Mobile Stop Time"), 1152, 0, 870, text, Align::Center),
                           box(QStringLiteral("Text1"), QStringLiteral("Log Calls"), 2448, 0, 1575, tnr(), Align::Center),
                           box(QStringLiteral("Text2"), QStringLiteral("Counties"), 4176, 0, 2445, text),
                           box(QStringLiteral("Text6"), QStringLiteral("Net Control - Hours"), 6624, 0, 1440, text)}};
    // Runs are counted by the values of Log Calls, and the report footer counts them the same way,
    // so the group counts add up to its total. The footer is written out by hand because it has a
    // rule above the count as well as one below.
    d.sections << Section{QStringLiteral("Section7"),
                          SectionKind::GroupFooter,
                          330,
                          true,
                          {label(QStringLiteral("Label5"), QStringLiteral("Mobile Run Count:"), 1008, 0, 1728, bold, Align::Right),
                           function(QStringLiteral("Function2"), Aggregate::ValueCount, QStringLiteral("Log Calls"), 3024, 0, 870, bold),
                           rule(QStringLiteral("Line2"), 0, 0, width), rule(QStringLiteral("Line3"), 0, 288, width)}};
    d.sections << pageFooter(207);
    // The control is made ahead of the footer so that its format can be set before the footer
    // copies it. With 0.00 a sum of 2.5 hours prints as 2.50.
    Control hours = function(QStringLiteral("Function1"), Aggregate::Sum, QStringLiteral("Net Control - Hours"), 1440, 0, 1008, bold, Align::Right);
    hours.format = QStringLiteral("0.00");
    Section footer{QStringLiteral("Footer"),
                   SectionKind::ReportFooter,
                   5775,
                   true,
                   {label(QStringLiteral("Label7"), QStringLiteral("Total Time:"), 0, 0, 1290, arialBold(9), Align::Right), hours,
                    label(QStringLiteral("Label4"), QStringLiteral("Hours"), 2736, 0, 864, bold),
                    label(QStringLiteral("Label6"), QStringLiteral("Total Net Control Runs:"), 3888, 0, 2880, bold, Align::Right),
                    function(QStringLiteral("Function3"), Aggregate::ValueCount, QStringLiteral("Log Calls"), 6912, 0, 1152, bold),
                    rule(QStringLiteral("Line9"), 0, 0, width)}};
    // The applicant block ends with the first and last net days instead of the QSO dates.
    const Font blockFont = arialBold(12);
    // The four controls to leave out are recognised by their exact names in the applicant block.
    // If a name changes in applicantBlock, its control passes this test and appears along with the
    // net date lines added below. The shift of 0 goes with the plain height of 5775 above.
    for (const Control& c : applicantBlock(0)) {
        if (c.name == QLatin1String("Label26") || c.name == QLatin1String("Label28") || c.name == QLatin1String("rptFooterStartDate") ||
            c.name == QLatin1String("rptFooterDateOfLastQSO"))
            continue;
        footer.controls << c;
    }
    // The two lines are 288 apart, and a label ends at 1872 + 3303 = 5175, short of its value at
    // 5328. The value labels have empty captions, so the dates have to be filled in by name once
    // they are known.
    footer.controls << label(QStringLiteral("lblFirstNetTime"), QStringLiteral("Date of First Net Time:"), 1872, 4608, 3303, blockFont, Align::Right)
                    << label(QStringLiteral("rptFooterDateOfFirstNetTime"), {}, 5328, 4608, 2595, blockFont)
                    << label(QStringLiteral("lblLastNetTime"), QStringLiteral("Date of Last Net Time:"), 1872, 4896, 3303, blockFont, Align::Right)
                    << label(QStringLiteral("rptFooterDateOfLastNetTime"), {}, 5328, 4896, 2595, blockFont);
    d.sections << footer;
    return d;
}

// Returns a newly built design on each call, so a caller may alter its copy without affecting
// later ones. An unknown or empty name throws std::out_of_range instead of giving an empty design.
Design design(const QString& name)
{
    using Maker = Design (*)();
    // Pairs each name with the function itself, not with a finished design, so only the design
    // asked for is built.
    const QList<QPair<QString, Maker>> makers = {
        {QStringLiteral("DRLog"), &DRLog},
        {QStringLiteral("DRLog5Star"), &DRLog5Star},
        {QStringLiteral("DRLog5Mode"), &DRLog5Mode},
        {QStringLiteral("DRLogStarXX"), &DRLogStarXX},
        {QStringLiteral("DRCountyChallenge"), &DRCountyChallenge},
        {QStringLiteral("DRLogUSAPA"), &DRLogUSAPA},
        {QStringLiteral("DRLogPolarisOrGemini"), &DRLogPolarisOrGemini},
        {QStringLiteral("DRLogXmittedCountiesMD"), &DRLogXmittedCountiesMD},
        {QStringLiteral("DRNetControlTime"), &DRNetControlTime},
    };
    // The whole name must match, apart from case: drlog finds DRLog, while DRLog5 finds nothing
    // even though two names begin with it.
    for (const auto& m : makers) {
        if (m.first.compare(name, Qt::CaseInsensitive) == 0)
            return m.second();
    }
    throw std::out_of_range("no book report design " + name.toStdString());
}

// The names are a separate list, in the same order as the table in design(). A new report has to
// be entered in both: a name only in the table could be built but would not be listed, and a name
// only here would make design() throw.
QStringList designNames()
{
    return {QStringLiteral("DRLog"),        QStringLiteral("DRLog5Star"),        QStringLiteral("DRLog5Mode"),
            QStringLiteral("DRLogStarXX"),  QStringLiteral("DRCountyChallenge"), QStringLiteral("DRLogUSAPA"),
            QStringLiteral("DRLogPolarisOrGemini"), QStringLiteral("DRLogXmittedCountiesMD"), QStringLiteral("DRNetControlTime")};
}

} // namespace BookLayouts
