// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/NeedsLayouts.h"
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/LayoutBuilders.h"

#include <stdexcept>

namespace NeedsLayouts {

using namespace LayoutBuilders;

namespace {

// The state group header of the needs designs: the state's name further left than the books'.
Section needsStateHeader(int reportWidth)
{
    // Text11 is looked up by name and used without a check, so stateGroupHeader must keep a
    // control of that name. At 3600 with a width of 1728 the name ends at 5328, still clear of the
    // count at 5472.
    Section s = stateGroupHeader(360, reportWidth);
    Control* state = s.control(QStringLiteral("Text11"));
    state->left = 3600;
    state->width = 1728;
    return s;
}

// A needs report footer: the total and its rule, no applicant block.
Section needsFooter(int height, int reportWidth, const QString& caption, int captionLeft, int captionWidth, Control total, bool withRule = true)
{
    // The caption's place is given by the caller, while the total arrives as a finished control.
    // The names Label7 and Line9 are those of the books' report footer.
    Section s{QStringLiteral("Footer"), SectionKind::ReportFooter, height, true,
              {label(QStringLiteral("Label7"), caption, captionLeft, 0, captionWidth, arialBold(9), Align::Right), total}};
    // DRNeeds5Star passes false and so ends with the bare total.
    if (withRule)
        s.controls << rule(QStringLiteral("Line9"), 0, 288, reportWidth);
    return s;
}

// The page header of a needs design: one caption above each column, rules at 0 and 288. The
// columns print in one face, their captions as their entries.
Section columnHeader(const QString& caption, const QList<std::pair<const char*, std::pair<int, int>>>& columns, int reportWidth)
{
    // Each column is a control name with its left and width. The names differ from design to
    // design and follow no pattern, so they are listed by the caller and not counted up here.
    Section s{QStringLiteral("PageHeader"), SectionKind::PageHeader, 315, true, {}};
    for (const auto& [name, place] : columns) {
        const QString n = QLatin1String(name);
        s.controls << label(n, caption, place.first, 0, place.second, arialBold());
    }
    // The upper rule lies on the section's top edge, the lower one at 288 within its height of
    // 315.
    s.controls << rule(QStringLiteral("Line4"), 0, 0, reportWidth) << rule(QStringLiteral("Line5"), 0, 288, reportWidth);
    return s;
}

// A detail line of needed entries, [County 1] onwards at the lefts, all in one face.
Section entryLine(int height, const QList<int>& lefts, int width)
{
    // The number of lefts sets the number of columns. One row of the table fills the whole line,
    // so a county is one box here and not one row.
    Section s{QStringLiteral("Section1"), SectionKind::Detail, height, true, {}};
    for (int i = 0; i < lefts.size(); ++i) {
        // The control names run one behind the fields: the first box is txtCounty on [County 1],
        // the second txtCounty1 on [County 2], and with seven lefts the last is txtCounty6 on
        // [County 7].
        const QString name = i == 0 ? QStringLiteral("txtCounty") : QStringLiteral("txtCounty%1").arg(i);
        s.controls << box(name, QStringLiteral("County %1").arg(i + 1), lefts.at(i), 0, width, arial());
    }
    return s;
}

// The caller chooses the aggregate to suit its table: a sum over a count column where a row holds
// several entries, a row count where each row is one county. The result is placed at 5472, under
// the county count of the group header.
Section needsGroupFooter(int reportWidth, const QString& caption, int captionLeft, int captionWidth, Aggregate aggregate, const QString& field)
{
    return groupFooter(330, reportWidth, label(QStringLiteral("Label17"), caption, captionLeft, 0, captionWidth, tnrBold(), Align::Right),
                       function(QStringLiteral("Function1"), aggregate, field, 5472, 0, 1155, arialBold()));
}

} // namespace

// Seven entries to a line, printed in the order in which the rows were written, since
// Needs_Grouping sorts by rowid alone.
Design DRNeeds()
{
    const int width = 10084;
    Design d = designOf(QStringLiteral("DRNeeds"), QStringLiteral("Book - 5 Star"), QStringLiteral("Needs_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 720, 8640);
    d.sections << columnHeader(QStringLiteral("County"),
                               {{"Label6", {0, 1296}},
                                {"Label5", {1440, 1305}},
                                {"lblPageHdrCounty", {2880, 1305}},
                                {"Label1", {4320, 1290}},
                                {"Label2", {5616, 1290}},
                                {"Label3", {7200, 1152}},
                                {"Label8", {8640, 870}}},
                               width);
    d.sections << needsStateHeader(width);
    // Entries are 1400 wide on a step of 1440, which leaves 40 between columns; the last ends at
    // 10040, inside the width of 10084. A change to the number of lefts must agree with how many
    // [County n] columns the table's rows fill.
    d.sections << entryLine(180, {0, 1440, 2880, 4320, 5760, 7200, 8640}, 1400);
    // A row carries up to seven entries, so the Count column is summed. Two rows with counts of 7
    // and 3 give 10, where counting rows would give 2.
    d.sections << needsGroupFooter(width, QStringLiteral("Number Needed:"), 3600, 1440, Aggregate::Sum, QStringLiteral("Count"));
    d.sections << pageFooter(180);
    // The same sum as in the group footer, taken in the report footer for the total of all states.
    d.sections << needsFooter(975, width, QStringLiteral("Total Needed:"), 0, 1290,
                              function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("Count"), 1440, 0, 1440, arialBold(9)));
    return d;
}

// Reads the same table through the same command as DRNeeds, but prints four wide entries to a
// line. There is no box for [County 5] onwards, so the rows have to be written four to a row for
// this design.
Design DRNeeds5Band()
{
    const int width = 9936;
    Design d = designOf(QStringLiteral("DRNeeds5Band"), QStringLiteral("Needs - 5 Star"), QStringLiteral("Needs_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 2448, 4608);
    d.sections << columnHeader(QStringLiteral("County"),
                               {{"Label6", {0, 1500}}, {"Label5", {2592, 1500}}, {"lblPageHdrCounty", {5184, 1500}}, {"Label1", {7632, 1500}}},
                               width);
    d.sections << needsStateHeader(width);
    // The steps are uneven, 2592 twice and then 2448, but each is more than the entry width of
    // 2300. The last entry ends at 9932, just inside the report's 9936.
    d.sections << entryLine(165, {0, 2592, 5184, 7632}, 2300);
    d.sections << needsGroupFooter(width, QStringLiteral("Counties Needed:"), 3600, 1440, Aggregate::Sum, QStringLiteral("Count"));
    d.sections << pageFooter(180);
    d.sections << needsFooter(975, width, QStringLiteral("Total Needed:"), 0, 1290,
                              function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("Count"), 1440, 0, 1440, arialBold(9)));
    return d;
}

// One row per county, with a call and a date for each of four stars. The page header is built by
// hand, as its captions differ from column to column, which columnHeader cannot do.
Design DRNeeds5Star()
{
    const int width = 10083;
    Design d = designOf(QStringLiteral("DRNeeds5Star"), QStringLiteral("Needs - 5 Star"), QStringLiteral("Needs5Star_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 1440, 7200);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The control names do not tell what stands in a column: lblPageHdrCounty is the heading of
    // the first call. Go by the caption and the left when moving one.
    d.sections << Section{QStringLiteral("Section2"),
                          SectionKind::PageHeader,
                          300,
                          true,
                          {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 0, 1152, bold),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call 1"), 1296, 0, 720, tb),
                           label(QStringLiteral("lblPageHdrCall"), QStringLiteral("Date 1"), 2160, 0, 576, tb),
                           label(QStringLiteral("lblPageHdrDate"), QStringLiteral("Call 2"), 2736, 0, 870, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrBand"), QStringLiteral("Date 2"), 3744, 0, 720, tb, Align::Center),
                           label(QStringLiteral("lblPageHdrMode"), QStringLiteral("Call 3"), 4608, 0, 720, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date 3"), 5616, 0, 855, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Call 4"), 6480, 0, 720, bold),
                           label(QStringLiteral("Label3"), QStringLiteral("Date 4"), 7344, 0, 720, bold),
                           rule(QStringLiteral("Line4"), 0, 0, width),
                           // Clear of the headings' descenders.
                           rule(QStringLiteral("Line5"), 0, 210, width)}};
    d.sections << stateGroupHeader(360, width);
    // Places of the eight boxes in pairs of call and date: even indexes are calls, odd ones dates.
    // Both arrays must keep eight entries, the bound of the loop below.
    const int lefts[] = {1296, 2160, 3024, 3888, 4752, 5616, 6480, 7344};
    const int widths[] = {864, 864, 864, 855, 855, 855, 870, 870};
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 210, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tb)}};
    for (int i = 0; i < 8; ++i) {
        // Integer division gives both boxes of a pair the same star: i = 0 and 1 give star 1, i =
        // 6 and 7 give star 4. The boxes are named Text1 to Text8 in the same run, so Text7 is
        // [Call Star 4] and Text8 is [Date Star 4].
        const int star = i / 2 + 1;
        const QString name = QStringLiteral("Text%1").arg(i + 1);
        detail.controls << (i % 2 == 0 ? box(name, QStringLiteral("Call Star %1").arg(star), lefts[i], 0, widths[i], arial())
                                       : dateBox(name, QStringLiteral("Date Star %1").arg(star), lefts[i], 0, widths[i], arial()));
    }
    d.sections << detail;
    // Each row is one county here, so rows are counted and no count column is needed.
    d.sections << needsGroupFooter(width, QStringLiteral("Number Needed:"), 3600, 1440, Aggregate::RowCount, QStringLiteral("County"));
    d.sections << pageFooter(180);
    d.sections << needsFooter(600, width, QStringLiteral("Total Needed:"), 0, 1290,
                              function(QStringLiteral("Function2"), Aggregate::RowCount, QStringLiteral("County"), 1440, 0, 1440, arialBold(9)),
                              false);
    return d;
}

// One tall block per county: for each of four modes, the mode, the call and the date stand one
// below the other. Header and detail are both built in loops over the four columns.
Design DRNeeds5Mode()
{
    const int width = 9795;
    Design d = designOf(QStringLiteral("DRNeeds5Mode"), QStringLiteral("Book - Star XX"), QStringLiteral("Needs5Mode_Grouping"), width, 1000, 800);
    d.sections << reportHeader(930, 3168, 3030);
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The lefts of the headings; the detail has its own lefts further down. The three name arrays
    // run in step with this one, and all need an entry for each of the four columns.
    const int columns[] = {2016, 4464, 6480, 8352};
    const char* modeNames[] = {"lblStar1", "lblStar2", "lblStar3", "Label2"};
    const char* callNames[] = {"lblPageHdrCounty", "lblPageHdrDate", "lblPageHdrMode", "Label3"};
    const char* dateNames[] = {"lblPageHdrCall", "lblPageHdrBand", "Label1", "Label4"};
    Section header{QStringLiteral("PageHeader"), SectionKind::PageHeader, 483, true,
                   {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 144, 1155, bold)}};
    for (int i = 0; i < 4; ++i) {
        const QString callName = QLatin1String(callNames[i]);
        const QString dateName = QLatin1String(dateNames[i]);
        // Three headings stacked at 0, 144 and 288. The font hangs on the control's name: those
        // that begin with lblPage are set in Times New Roman, the others in Arial, so the calls of
        // columns 1 to 3 differ from that of column 4. Renaming a heading can therefore change its
        // face.
        header.controls << label(QLatin1String(modeNames[i]), QStringLiteral("Mode %1").arg(i + 1), columns[i], 0, 720, bold, Align::Center)
                        << label(callName, QStringLiteral("Call %1").arg(i + 1), columns[i], 144, 720,
                                 callName.startsWith(QStringLiteral("lblPage")) ? tb : bold, Align::Center)
                        << label(dateName, QStringLiteral("Date %1").arg(i + 1), columns[i], 288, 720,
                                 dateName.startsWith(QStringLiteral("lblPage")) ? tb : bold, Align::Center);
    }
    // Added once, after the loop, as it spans all the columns.
    header.controls << rule(QStringLiteral("Line4"), 0, 0, width);
    d.sections << header;
    d.sections << stateGroupHeader(294, width);
    Section detail{QStringLiteral("Section1"), SectionKind::Detail, 650, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, tb)}};
    // The detail's lefts lie 288 left of the headings', because the mode box is wider, 1100
    // against 720. To move a column, change both arrays.
    const int lefts[] = {1728, 4176, 6192, 8064};
    // Names outside Text1 to Text8, which the calls and dates of the loop take up, so that each
    // box can still be found by its name.
    const char* modeBoxes[] = {"Text13", "Text15", "Text17", "Text14"};
    for (int n = 1; n <= 4; ++n) {
        const int left = lefts[n - 1];
        // For n = 3 the mode goes to Text17 at 6192, the call to Text5 and the date to Text6, both
        // at 6336. Calls get the odd number 2n - 1 and dates the even number 2n.
        detail.controls << box(QLatin1String(modeBoxes[n - 1]), QStringLiteral("Mode %1").arg(n), left, 0, 1100, arial(), Align::Center)
                        << box(QStringLiteral("Text%1").arg(2 * n - 1), QStringLiteral("Call Mode %1").arg(n), left + 144, 220, 855, tnr(),
                               Align::Center)
                        << dateBox(QStringLiteral("Text%1").arg(2 * n), QStringLiteral("Date Mode %1").arg(n), left + 144, 432, 855, tnr(),
                                   Align::Center);
    }
    // Drawn at the section's full height of 650, so that it parts each county from the next. It
    // has to move with the height.
    detail.controls << rule(QStringLiteral("Line6"), 0, 650, width);
    d.sections << detail;
    // Adds up the table's [5 Mode Count] column; the report footer sums the same column over all
    // states, so the two agree.
    d.sections << needsGroupFooter(width, QStringLiteral("Number Needed:"), 3456, 1584, Aggregate::Sum, QStringLiteral("5 Mode Count"));
    d.sections << pageFooter(180, 5184);
    d.sections << needsFooter(5775, width, QStringLiteral("Total Needed:"), 0, 1728,
                              function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("5 Mode Count"), 1872, 0, 1440, arialBold(9)));
    return d;
}

// Takes the book design for Star XX and changes it in place of building a new one, so a change to
// BookLayouts::DRLogStarXX shows here too. It depends on that design's section and control names,
// and what is not set below, such as title, width and margins, stays as in the book.
Design DRNeedsStarXX()
{
    Design d = BookLayouts::DRLogStarXX();
    d.name = QStringLiteral("DRNeedsStarXX");
    // Only the command is exchanged: the rows come from the same table, [Temp - Star XX], but in
    // the order written and not sorted by state and county.
    d.command = DataEnvironment::command(QStringLiteral("NeedsStarXX_Grouping"));
    // The title is widened for the needs report; it runs from 1440 to 8640, as in DRNeeds5Star.
    Control& book = d.require(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"));
    book.left = 1440;
    book.width = 7200;
    // Belongs with the removal below: once the boxes for star 20 are gone, the heading must list
    // only 5, 10 and 15.
    d.setCaption(QStringLiteral("PageHeader"), QStringLiteral("lblStar5"), QStringLiteral("Star 5,10,15"));
    Section& detail = d.requireSection(QStringLiteral("Section1"));
    // Matches the bound field and not the control's name, so it takes whatever is bound to star
    // 20. A field such as [Call Star 20] goes, one ending in Star 15 stays, and labels and rules,
    // having no field, are not touched.
    detail.controls.removeIf([](const Control& c) { return c.field.endsWith(QStringLiteral("Star 20")); });
    d.setCaption(QStringLiteral("Section7"), QStringLiteral("Label17"), QStringLiteral("Number Needed:"));
    d.require(QStringLiteral("Section3"), QStringLiteral("lblPageFtrPgNo")).left = 5184;
    Section& footer = d.requireSection(QStringLiteral("Footer"));
    // Assigning through the reference replaces the whole section where it stands, so its place
    // among the sections is kept. Everything the book's footer held is dropped, which leaves the
    // total and its rule.
    footer = needsFooter(5775, d.width, QStringLiteral("Total Needed:"), 0, 1725,
                         function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("20 Star Count"), 1872, 0, 1440, arialBold(9)));
    return d;
}

// Prints calls in place of counties and groups them by prefix. Otherwise it is laid out as DRNeeds
// is, with seven entries to a line.
Design DRNeedsPolarisOrGemini()
{
    const int width = 10084;
    Design d = designOf(QStringLiteral("DRNeedsPolarisOrGemini"), QStringLiteral("Needs - Polaris Or Gemini"),
                        QStringLiteral("NeedsPolarisOrGemini_Grouping"), width, 1000, 800);
    d.sections << reportHeader(945, 1440, 7200);
    d.sections << columnHeader(QStringLiteral("Call"),
                               {{"Label6", {0, 1296}},
                                {"Label5", {1440, 576}},
                                {"lblPageHdrCounty", {2880, 1305}},
                                {"Label1", {4320, 1290}},
                                {"Label2", {5616, 1290}},
                                {"Label3", {7200, 1152}},
                                {"Label8", {8640, 870}}},
                               width);
    // Built by hand because stateGroupHeader prints the state's name and county count, while this
    // group shows its [State ID] behind a fixed caption. The rules stand at 0 and 288, as there.
    d.sections << Section{QStringLiteral("Section6"),
                          SectionKind::GroupHeader,
                          315,
                          true,
                          {label(QStringLiteral("Label4"), QStringLiteral("Prefix:"), 4464, 0, 870, arialBold(), Align::Right),
                           box(QStringLiteral("Text12"), QStringLiteral("State ID"), 5472, 0, 1305, arialBold()),
                           rule(QStringLiteral("Line1"), 0, 0, width), rule(QStringLiteral("Line2"), 0, 288, width)}};
    // entryLine binds to [County 1] to [County 7] here as well, so the calls have to be stored in
    // those columns, whatever the headings say.
    d.sections << entryLine(240, {0, 1440, 2880, 4320, 5760, 7200, 8640}, 1400);
    d.sections << needsGroupFooter(width, QStringLiteral("Number Needed:"), 3600, 1440, Aggregate::Sum, QStringLiteral("Count"));
    d.sections << pageFooter(180);
    // Sums Count over the whole report, since one row holds several calls.
    d.sections << needsFooter(975, width, QStringLiteral("Not Worked:"), 0, 1290,
                              function(QStringLiteral("Function2"), Aggregate::Sum, QStringLiteral("Count"), 1440, 0, 1440, arialBold(9)));
    return d;
}

// A cross reference with one row per county and a column for each of ten books. Page header,
// detail, group footer and report footer all need the same ten columns, so they are prepared as
// separate sections and filled together in one loop.
Design DRNeedsMulti()
{
    const int width = 10710;
    Design d = designOf(QStringLiteral("DRNeedsMulti"), QStringLiteral("Needs - Multi Book"), QStringLiteral("NeedsMulti_Grouping"), width, 1000, 800);
    // The shared lefts keep headings, entries and totals in line. Steps vary between 874 and 974,
    // but each is more than the column width of 800, so neighbours do not touch; the last column
    // ends at 10392 of 10710.
    const int columns[] = {1276, 2200, 3124, 4048, 4922, 5896, 6820, 7744, 8668, 9592};
    // Set in Arial, where the shared reportHeader uses Times New Roman. The control names are the
    // same as there, so title and call can be filled in the same way.
    d.sections << Section{QStringLiteral("Header"),
                          SectionKind::ReportHeader,
                          945,
                          true,
                          {label(QStringLiteral("rptHeaderBook"), {}, 2592, 0, 4176, arialBold(18), Align::Center, 435),
                           label(QStringLiteral("rptHeaderCall"), {}, 3168, 576, 1446, arialBold(14.25), Align::Right),
                           label(QStringLiteral("rptHdrDate"), QStringLiteral("%d"), 4752, 576, 1440, arialBold(14.25))}};
    const Font small = arialBold(7.5);
    Section header{QStringLiteral("PageHeader"), SectionKind::PageHeader, 418, true,
                   {label(QStringLiteral("Label6"), QStringLiteral("County"), 0, 200, 1152, arialBold())}};
    Section detail{QStringLiteral("Detail"), SectionKind::Detail, 170, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1152, small)}};
    // The group footer shows [State ID] beside the word Needs, followed by the ten totals on the
    // same line at 100. The row of totals is closed by a rule at 288, which is added after the
    // loop.
    Section groupFoot{QStringLiteral("Section7"), SectionKind::GroupFooter, 294, true,
                      {rule(QStringLiteral("Line3"), 0, 0, width),
                       box(QStringLiteral("Text13"), QStringLiteral("State ID"), 50, 100, 432, small, Align::Right),
                       label(QStringLiteral("Label1"), QStringLiteral("Needs:"), 576, 100, 576, small)}};
    Section footer{QStringLiteral("rptFooter"), SectionKind::ReportFooter, 720, true,
                   {label(QStringLiteral("Label7"), QStringLiteral("Total Needed:"), 0, 380, 1296, tnrBold(9))}};
    for (int i = 0; i < 10; ++i) {
        // Columns are counted from 0, but books, fields and control names from 1: i = 0 is [Book
        // 1] in Text1, i = 9 is [Book 10] in Text10. Text11 to Text13 are used by the group header
        // and footer, so an eleventh column would clash with them.
        const int n = i + 1;
        const QString field = QStringLiteral("Book %1").arg(n);
        // Starts at 70 and is 340 high, so it ends at 410, inside the section's 418.
        header.controls << label(QStringLiteral("lblPageHdrBook%1").arg(n), QStringLiteral("Book %1").arg(n), columns[i], 70, 800, small, Align::Center,
                                 340);
        detail.controls << box(QStringLiteral("Text%1").arg(n), field, columns[i], 0, 800, small, Align::Center);
        // Counts values in the book's own column. A row count would give the same figure for all
        // ten books, as each county row is shared by them.
        groupFoot.controls << function(QStringLiteral("Function%1").arg(n), Aggregate::ValueCount, field, columns[i], 100, 800, small, Align::Center);
        // The report footer repeats the book's name above its total. The label is left empty, to
        // be filled by name. The functions go on from the group footer's numbers: book 3 is
        // Function3 there and Function13 here.
        footer.controls << label(QStringLiteral("lblRptFooterBook%1").arg(n), {}, columns[i], 0, 800, small, Align::Center)
                        << function(QStringLiteral("Function%1").arg(n + 10), Aggregate::ValueCount, field, columns[i], 380, 800, tnrBold(9),
                                    Align::Center);
    }
    header.controls << rule(QStringLiteral("Line4"), 0, 0, width);
    // At 170, the full height of the detail, so each county line is closed by a rule.
    detail.controls << rule(QStringLiteral("Line6"), 0, 170, width);
    groupFoot.controls << rule(QStringLiteral("Line5"), 0, 288, width);
    footer.controls << rule(QStringLiteral("Line9"), 0, 720, width);
    // The sections are copied into the design, so this must come after the loop and the rules; a
    // control added to one of the local sections later would not be printed.
    d.sections << header
               << Section{QStringLiteral("Section6"),
                          SectionKind::GroupHeader,
                          287,
                          true,
                          {box(QStringLiteral("Text11"), QStringLiteral("State"), 4032, 0, 1290, arialBold(9.75), Align::Right),
                           box(QStringLiteral("Text12"), QStringLiteral("County Count"), 5472, 0, 1305, arialBold(9.75)),
                           rule(QStringLiteral("Line1"), 0, 0, width), rule(QStringLiteral("Line2"), 0, 20, width)}}
               << detail << groupFoot << pageFooter(180) << footer;
    return d;
}

namespace {

// The report header both logged-data designs share: the call's log and the selection.
Section loggedDataHeader()
{
    // LoggedDataView::prepare fills rptHeaderCall and rptHeaderLogType by these names and the
    // section's name, which differs from the Header of the other designs. The fixed text ends at
    // 4614 and the selection begins at 4752, with room up to 9936.
    const Font font = tnrBold(14.25);
    return Section{QStringLiteral("rptReportHeader"),
                   SectionKind::ReportHeader,
                   1035,
                   true,
                   {label(QStringLiteral("rptHeaderCall"), {}, 3312, 0, 4605, tnrBold(18), Align::Center, 435),
                    label(QStringLiteral("rptHeaderLogInfo"), QStringLiteral("Log For: "), 3168, 576, 1446, font, Align::Right),
                    label(QStringLiteral("rptHeaderLogType"), {}, 4752, 576, 5184, font)}};
}

// Each row is one logged contact, so the total is a row count over the whole report. It has no
// rule and no applicant block.
Section loggedDataFooter()
{
    return Section{QStringLiteral("Footer"),
                   SectionKind::ReportFooter,
                   480,
                   true,
                   {label(QStringLiteral("Label7"), QStringLiteral("Total Worked:"), 0, 0, 1290, arialBold(9), Align::Right),
                    function(QStringLiteral("Function2"), Aggregate::RowCount, QStringLiteral("County"), 1440, 0, 1440, arialBold(9))}};
}

} // namespace

// The log by date, with a total under each date. LoggedData_Grouping sorts by [Date] first, newest
// on top, so the rows of one date stand together and can form one group.
Design DRLoggedData()
{
    const int width = 10935;
    Design d = designOf(QStringLiteral("DRLoggedData"), QStringLiteral("Logged Data"), QStringLiteral("LoggedData_Grouping"), width, 720, 360);
    d.sections << loggedDataHeader();
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // Headings of two words start at 0 and are 420 high, while those of one word start at 200, so
    // all of them sit on the rule at 432.
    d.sections << Section{QStringLiteral("Section2"),
                          SectionKind::PageHeader,
                          450,
                          true,
                          {label(QStringLiteral("Label6"), QStringLiteral("His County"), 0, 200, 1152, bold),
                           label(QStringLiteral("Label12"), QStringLiteral("My County"), 1872, 200, 1305, tnr()),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call"), 3888, 200, 1005, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date"), 5040, 200, 570, bold),
                           label(QStringLiteral("Label5"), QStringLiteral("Time"), 5904, 200, 720, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Band"), 6624, 200, 576, bold),
                           label(QStringLiteral("Label4"), QStringLiteral("Frequency"), 7200, 200, 1005, bold, Align::Center),
                           label(QStringLiteral("Label3"), QStringLiteral("Mode"), 8208, 200, 864, tnr()),
                           label(QStringLiteral("Label8"), QStringLiteral("My RST"), 9072, 0, 435, tnr(), Align::Center, 420),
                           label(QStringLiteral("Label9"), QStringLiteral("His RST"), 9648, 0, 420, tnr(), Align::Center, 420),
                           label(QStringLiteral("Label13"), QStringLiteral("Big Rig"), 10224, 0, 432, tnr(), Align::Center, 420),
                           rule(QStringLiteral("Line4"), 0, 0, width),
                           rule(QStringLiteral("Line5"), 0, 432, width)}};
    // Nothing is printed at the head of a date: the section has no controls and passes false where
    // the other sections pass true. The date is shown in the group's footer instead.
    Section dateHeader{QStringLiteral("Section6"), SectionKind::GroupHeader, 300, false, {}};
    d.sections << dateHeader;
    const Font text = tnr();
    // The boxes must stay under the headings of Section2, which are placed separately. Names do
    // not follow the columns from left to right, so a box is best found by its field: Text11 is
    // the second column and Text5 the frequency.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          195,
                          true,
                          {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1728, tnrBold(7.5)),
                           box(QStringLiteral("Text11"), QStringLiteral("My County"), 1728, 0, 1740, text),
                           box(QStringLiteral("Text1"), QStringLiteral("Call"), 3888, 0, 864, text, Align::Center),
                           dateBox(QStringLiteral("Text2"), QStringLiteral("Date"), 4752, 0, 1008, text, Align::Center),
                           box(QStringLiteral("Text6"), QStringLiteral("Time"), 5904, 0, 720, text),
                           box(QStringLiteral("Text3"), QStringLiteral("Band"), 6624, 0, 585, text, Align::Center),
                           box(QStringLiteral("Text5"), QStringLiteral("Frequency"), 7344, 0, 720, text, Align::Center),
                           box(QStringLiteral("Text4"), QStringLiteral("Mode"), 8064, 0, 1008, text, Align::Center),
                           box(QStringLiteral("Text7"), QStringLiteral("My RST"), 9072, 0, 435, text, Align::Center),
                           box(QStringLiteral("Text8"), QStringLiteral("His RST"), 9600, 0, 585, text, Align::Center),
                           box(QStringLiteral("Text12"), QStringLiteral("Big Rig"), 10224, 0, 435, text, Align::Center)}};
    const Font big = arialBold(9.75);
    // [Date] is the group's own column, so it has one value for the whole group and can be printed
    // in its footer. Three contacts on 7 March 2009 print as the caption, 03/07/09 and 3.
    d.sections << Section{QStringLiteral("Section7"),
                          SectionKind::GroupFooter,
                          330,
                          true,
                          {label(QStringLiteral("Label11"), QStringLiteral("Total For:"), 2304, 0, 1155, big, Align::Right),
                           dateBox(QStringLiteral("Text10"), QStringLiteral("Date"), 3402, 0, 1290, big, Align::Center),
                           function(QStringLiteral("Function1"), Aggregate::RowCount, QStringLiteral("Date"), 5328, 0, 1020, big),
                           // A little below the footer's top, clear of the descenders of the day's last row.
                           rule(QStringLiteral("Line1"), 0, 15, width), rule(QStringLiteral("Line2"), 0, 288, width)}};
    d.sections << pageFooter(270);
    d.sections << loggedDataFooter();
    return d;
}

// The log as it is listed on the screen: the command sorts by rowid and names no groups, so there
// is neither a group header nor a group footer, and the only total is that of the report. It also
// shows the two operation columns, which DRLoggedData leaves out.
Design DRLoggedDataSelect()
{
    const int width = 10935;
    Design d = designOf(QStringLiteral("DRLoggedDataSelect"), QStringLiteral("Logged Data"), QStringLiteral("LoggedDataSelect"), width, 720, 360);
    d.sections << loggedDataHeader();
    const Font bold = arialBold();
    const Font tb = tnrBold();
    // The operation heading stands at 0 above its two parts, His and Mine, at 200. The rule at 432
    // lies just inside the height of 435.
    d.sections << Section{QStringLiteral("Section2"),
                          SectionKind::PageHeader,
                          435,
                          true,
                          {label(QStringLiteral("Label10"), QStringLiteral("Operation"), 3024, 0, 1008, bold, Align::Center),
                           label(QStringLiteral("Label8"), QStringLiteral("My RST"), 9072, 0, 435, tb, Align::Center, 420),
                           label(QStringLiteral("Label9"), QStringLiteral("His RST"), 9648, 0, 420, tb, Align::Center, 420),
                           label(QStringLiteral("Label13"), QStringLiteral("Big Rig"), 10224, 0, 432, tb, Align::Center, 420),
                           label(QStringLiteral("Label6"), QStringLiteral("His County"), 0, 200, 1152, bold),
                           label(QStringLiteral("Label12"), QStringLiteral("My County"), 1584, 200, 1305, tb),
                           label(QStringLiteral("Label11"), QStringLiteral("His"), 2880, 200, 720, bold, Align::Center),
                           label(QStringLiteral("Label14"), QStringLiteral("Mine"), 3600, 200, 435, bold, Align::Center),
                           label(QStringLiteral("lblPageHdrCounty"), QStringLiteral("Call"), 3888, 200, 1005, tb, Align::Center),
                           label(QStringLiteral("Label1"), QStringLiteral("Date"), 5184, 200, 570, bold),
                           label(QStringLiteral("Label5"), QStringLiteral("Time"), 6048, 200, 720, bold),
                           label(QStringLiteral("Label2"), QStringLiteral("Band"), 6768, 200, 570, bold),
                           label(QStringLiteral("Label4"), QStringLiteral("Frequency"), 7200, 200, 1005, bold, Align::Center),
                           label(QStringLiteral("Label3"), QStringLiteral("Mode"), 8352, 200, 720, tb),
                           rule(QStringLiteral("Line4"), 0, 0, width),
                           rule(QStringLiteral("Line5"), 0, 432, width)}};
    const Font text = tnr();
    // The operation boxes take up the space from 3024 to 4035. To make room, [My County] is 1440
    // wide and not 1740, and call, date, time and band start 144 further right than in
    // DRLoggedData; from the frequency on, the boxes of both designs stand at the same lefts.
    d.sections << Section{QStringLiteral("Section1"),
                          SectionKind::Detail,
                          195,
                          true,
                          {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0, 0, 1728, text),
                           box(QStringLiteral("Text11"), QStringLiteral("My County"), 1728, 0, 1440, text),
                           box(QStringLiteral("Text10"), QStringLiteral("Operation - His"), 3024, 0, 435, text, Align::Center),
                           box(QStringLiteral("Text9"), QStringLiteral("Operation - Mine"), 3600, 0, 435, text, Align::Center),
                           box(QStringLiteral("Text1"), QStringLiteral("Call"), 4032, 0, 870, text, Align::Center),
                           dateBox(QStringLiteral("Text2"), QStringLiteral("Date"), 4896, 0, 1005, text, Align::Center),
                           box(QStringLiteral("Text6"), QStringLiteral("Time"), 6048, 0, 720, text),
                           box(QStringLiteral("Text3"), QStringLiteral("Band"), 6768, 0, 585, text, Align::Center),
                           box(QStringLiteral("Text5"), QStringLiteral("Frequency"), 7344, 0, 720, text, Align::Center),
                           box(QStringLiteral("Text4"), QStringLiteral("Mode"), 8064, 0, 1008, text, Align::Center),
                           box(QStringLiteral("Text7"), QStringLiteral("My RST"), 9072, 0, 435, text, Align::Center),
                           box(QStringLiteral("Text8"), QStringLiteral("His RST"), 9600, 0, 585, text, Align::Center),
                           box(QStringLiteral("Text12"), QStringLiteral("Big Rig"), 10224, 0, 435, text, Align::Center)}};
    d.sections << pageFooter(270);
    d.sections << loggedDataFooter();
    return d;
}

namespace {

using Maker = Design (*)();
// Pairs each design name with the function that builds it, for design and designNames. The list is
// made on the first call and kept; it holds only function pointers, so no design is built until it
// is asked for.
const QList<QPair<QString, Maker>>& makers()
{
    // A new design needs an entry here to be found by name. The name should equal the one the
    // maker puts in Design::name, as it does for all the entries now.
    static const QList<QPair<QString, Maker>> list = {
        {QStringLiteral("DRNeeds"), &DRNeeds},
        {QStringLiteral("DRNeeds5Band"), &DRNeeds5Band},
        {QStringLiteral("DRNeeds5Star"), &DRNeeds5Star},
        {QStringLiteral("DRNeeds5Mode"), &DRNeeds5Mode},
        {QStringLiteral("DRNeedsStarXX"), &DRNeedsStarXX},
        {QStringLiteral("DRNeedsPolarisOrGemini"), &DRNeedsPolarisOrGemini},
        {QStringLiteral("DRNeedsMulti"), &DRNeedsMulti},
        {QStringLiteral("DRLoggedData"), &DRLoggedData},
        {QStringLiteral("DRLoggedDataSelect"), &DRLoggedDataSelect},
    };
    return list;
}

} // namespace

// Builds the design of the given name anew for each call, so the caller may set captions or remove
// controls without touching later prints. An unknown or empty name throws std::out_of_range, and a
// misspelt command name within a maker does the same.
Design design(const QString& name)
{
    for (const auto& m : makers()) {
        // Compares the whole name without regard to case: drneeds finds DRNeeds and not
        // DRNeeds5Band.
        if (m.first.compare(name, Qt::CaseInsensitive) == 0)
            return m.second();
    }
    throw std::out_of_range("no needs report design " + name.toStdString());
}

// Names in the order of the table, spelt as design expects them. No maker is run, so listing them
// is cheap and does not look up any command.
QStringList designNames()
{
    QStringList names;
    for (const auto& m : makers())
        names << m.first;
    return names;
}

} // namespace NeedsLayouts
