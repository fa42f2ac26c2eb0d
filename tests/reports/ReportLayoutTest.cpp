// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/layouts/ReportTextWriter.h"
#include "support/QtPrinters.h"

#include <QMap>
#include <gtest/gtest.h>

namespace report_layout_test {

using namespace Report;

namespace {

// Every character 100 twips wide, every line 200 tall: easy to reason about.
class FixedMeasurer : public TextMeasurer
{
public:
    // The font is ignored and the length counts UTF-16 units, so a box 1000 wide holds ten
    // characters.
    double textWidth(const Font&, const QString& text) const override { return text.size() * 100.0; }
    double lineHeight(const Font&) const override { return 200.0; }
};

// Kind and height keep the defaults of Control; callers that need others set them on the result.
Control label(const QString& name, const QString& caption, int left, int top = 0, int width = 2000)
{
    Control c;
    c.name = name;
    c.caption = caption;
    c.left = left;
    c.top = top;
    c.width = width;
    return c;
}

// A label with an empty caption, turned into a text box that prints the named field of the current
// row.
Control box(const QString& name, const QString& field, int left, int top = 0, int width = 2000)
{
    Control c = label(name, {}, left, top, width);
    c.kind = ControlKind::TextBox;
    c.field = field;
    return c;
}

// Every function control stands at left 3000 and top 0, so several in one section share a place.
// The text export test relies on this when it expects the three group results side by side from
// one column.
Control function(const QString& name, Aggregate aggregate, const QString& field)
{
    Control c = label(name, {}, 3000);
    c.kind = ControlKind::Function;
    c.aggregate = aggregate;
    c.field = field;
    return c;
}

// A small grouped design: header, page header, state header, detail, state footer with a sum
// and both counts, page footer with the page caption, report footer with the same totals.
Design smallDesign(int detailHeight = 200)
{
    Design d;
    d.name = QStringLiteral("Small");
    d.width = 9000;
    // Without margins the whole paper height goes to the bands. With the default detail height all
    // bands are 200 high except the report header at 400, which lets the page break tests count
    // bands.
    d.topMargin = 0;
    d.bottomMargin = 0;
    d.sections = {
        Section{QStringLiteral("Header"), SectionKind::ReportHeader, 400, true, {label(QStringLiteral("Title"), QStringLiteral("Title"), 0)}},
        Section{QStringLiteral("PageHeader"), SectionKind::PageHeader, 200, true, {label(QStringLiteral("Heading"), QStringLiteral("County"), 0)}},
        Section{QStringLiteral("Section6"), SectionKind::GroupHeader, 200, true, {box(QStringLiteral("Text11"), QStringLiteral("State"), 0)}},
        Section{QStringLiteral("Section1"), SectionKind::Detail, detailHeight, true, {box(QStringLiteral("txtCounty"), QStringLiteral("County"), 0)}},
        Section{QStringLiteral("Section7"),
                SectionKind::GroupFooter,
                200,
                true,
                {function(QStringLiteral("Sum"), Aggregate::Sum, QStringLiteral("Returned")),
                 function(QStringLiteral("Rows"), Aggregate::RowCount, QStringLiteral("Returned")),
                 function(QStringLiteral("Values"), Aggregate::ValueCount, QStringLiteral("Returned"))}},
        Section{QStringLiteral("Section3"),
                SectionKind::PageFooter,
                200,
                true,
                {label(QStringLiteral("lblPageFtrDate"), QStringLiteral("%d"), 0), label(QStringLiteral("lblPageFtrPgNo"), QStringLiteral("Page %p Of %P"), 3000)}},
        Section{QStringLiteral("Footer"), SectionKind::ReportFooter, 200, true, {function(QStringLiteral("Total"), Aggregate::Sum, QStringLiteral("Returned"))}},
    };
    return d;
}

// Each row must give State, County and Returned in this order. Rows are grouped by State; tests
// that need a fourth column build their Data themselves.
Data rowsOf(const QList<QVariantList>& rows)
{
    QVector<QVector<QVariant>> data;
    for (const QVariantList& r : rows)
        data << QVector<QVariant>(r.begin(), r.end());
    return Data({QStringLiteral("State"), QStringLiteral("County"), QStringLiteral("Returned")}, data, {QStringLiteral("State")});
}

// The texts a page prints for a control, in order.
QStringList textsOf(const Layout& layout, int page, const QString& control)
{
    // Names are compared exactly, and a control that printed nothing on the page gives an empty
    // list, which is how the tests recognise a hidden one.
    QStringList texts;
    for (const Item& item : layout.pageItems(page)) {
        if (item.name == control)
            texts << item.text;
    }
    return texts;
}

// A fixed date and format keep the expected footer text, 03/07/26, independent of the day the
// tests run.
Layout::Context context() { return Layout::Context{QDate(2026, 3, 7), QStringLiteral("MM/DD/YY")}; }

} // namespace

// Groups are collected over all rows, not only neighbouring ones: Iowa gets rows 0 and 2 although
// Alaska stands between them. State names match without regard to case.
TEST(ReportData, GroupsFollowTheFirstAppearanceOfTheirValuesAndKeepTheRowOrder)
{
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1},
                              {QStringLiteral("Alaska"), QStringLiteral("First"), 0},
                              {QStringLiteral("IOWA"), QStringLiteral("Osceola"), 1},
                              {QVariant(), QStringLiteral("Nowhere"), 0},
                              {QStringLiteral("Alaska"), QStringLiteral("Second"), 1}});
    // Fatal, because the at() calls below need three groups.
    ASSERT_EQ(data.groups().size(), 3);
    EXPECT_EQ(data.groups().at(0).rows, (QVector<int>{0, 2})); // "Iowa" and "IOWA" are one state
    EXPECT_EQ(data.groups().at(1).rows, (QVector<int>{1, 4}));
    // A null state is not dropped; it forms a group of its own.
    EXPECT_EQ(data.groups().at(2).rows, (QVector<int>{3}));
    // The parent row is the group's first row, here row 1 for Alaska.
    EXPECT_EQ(data.groups().at(1).parentRow, 1);
}

TEST(ReportData, AFieldIsFoundByItsNameInAnySpelling)
{
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1}});
    for (const char* name : {"County", "county", "COUNTY"}) {
        EXPECT_EQ(data.fieldIndex(QLatin1String(name)), 1) << name;
        EXPECT_EQ(data.value(0, QLatin1String(name)).toString(), QStringLiteral("Adair")) << name;
    }
    // An unknown field is no error: the index is -1 and the value is null.
    EXPECT_EQ(data.fieldIndex(QStringLiteral("Counties")), -1);
    EXPECT_TRUE(data.value(0, QStringLiteral("Counties")).isNull());
}

// Iowa has the values 1 and 1, so its sum, row count and value count are all 2. Alaska has one row
// with a null: its sum is 0, the row still counts as 1, and the value count is 0. The report total
// adds up all rows and gives 2.
TEST(ReportLayout, GroupHeadersFootersAndSumsPrintPerGroupInFirstAppearanceOrder)
{
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1},
                              {QStringLiteral("Alaska"), QStringLiteral("First"), QVariant()},
                              {QStringLiteral("Iowa"), QStringLiteral("Osceola"), 1}});
    FixedMeasurer measurer;
    // The bands need 2400 twips in all, so 20000 of paper keeps everything on one page.
    const Layout layout(smallDesign(), data, measurer, context(), 20000);
    ASSERT_EQ(layout.pageCount(), 1);
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Text11")), (QStringList{QStringLiteral("Iowa"), QStringLiteral("Alaska")}));
    // Osceola is the last row of the data but prints second, with the rest of its group.
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("txtCounty")),
              (QStringList{QStringLiteral("Adair"), QStringLiteral("Osceola"), QStringLiteral("First")}));
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Sum")), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Rows")), (QStringList{QStringLiteral("2"), QStringLiteral("1")}));
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Values")), (QStringList{QStringLiteral("2"), QStringLiteral("0")}));
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Total")), QStringList{QStringLiteral("2")});
}

// A sum without any value prints as 0 and not as a blank, for the group as well as for the report.
// The row count ignores the nulls and stays at 2.
TEST(ReportLayout, AggregatesOfOnlyNullsPrintZero)
{
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), QVariant()}, {QStringLiteral("Iowa"), QStringLiteral("Osceola"), QVariant()}});
    FixedMeasurer measurer;
    const Layout layout(smallDesign(), data, measurer, context(), 20000);
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Sum")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Values")), QStringList{QStringLiteral("0")});
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Rows")), QStringList{QStringLiteral("2")});
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Total")), QStringList{QStringLiteral("0")});
}

// In the detail band the county stands at 0, the growing box at 200 and another box at 400, in a
// band 600 high. The first row needs two lines and the second one, so the same design shows both
// the moved and the unmoved position.
TEST(ReportLayout, AGrowingBoxPushesDownWhatFollowsWithinItsBandAndAfterIt)
{
    Design design = smallDesign(400);
    // A reference into the design, so the changes below take effect on the design itself. They
    // must be complete before the layout is built from it.
    Section& detail = design.requireSection(QStringLiteral("Section1"));
    Control origin = box(QStringLiteral("txtEtymology"), QStringLiteral("Origin"), 0, 200, 1000);
    origin.canGrow = true;
    detail.controls << origin << box(QStringLiteral("Below"), QStringLiteral("County"), 0, 400, 1000);
    detail.height = 600;

    QVector<QVector<QVariant>> rows = {{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1, QStringLiteral("aaaa bbbb cccc dddd")},
                                       {QStringLiteral("Iowa"), QStringLiteral("Osceola"), 1, QStringLiteral("short")}};
    const Data data({QStringLiteral("State"), QStringLiteral("County"), QStringLiteral("Returned"), QStringLiteral("Origin")}, rows,
                    {QStringLiteral("State")});
    FixedMeasurer measurer;
    const Layout layout(design, data, measurer, context(), 20000);

    // "aaaa bbbb cccc dddd" in a box ten characters wide: two words a line, two lines, 400 high.
    QList<Item> origins;
    QList<Item> belows;
    QList<Item> counties;
    // Items come in print order, so index 0 in each list belongs to the first row and index 1 to
    // the second.
    for (const Item& item : layout.pageItems(0)) {
        if (item.name == QLatin1String("txtEtymology"))
            origins << item;
        if (item.name == QLatin1String("Below"))
            belows << item;
        if (item.name == QLatin1String("txtCounty"))
            counties << item;
    }
    // Guards the at() calls on the origins below.
    ASSERT_EQ(origins.size(), 2);
    EXPECT_DOUBLE_EQ(origins.at(0).rect.height(), 400);
    EXPECT_DOUBLE_EQ(origins.at(1).rect.height(), 200);
    // Within the band: the box below the growing one moves down by the growth (200).
    EXPECT_DOUBLE_EQ(belows.at(0).rect.top() - counties.at(0).rect.top(), 600);
    // The short text fits its single line, so nothing moves and the box stays at its designed 400.
    EXPECT_DOUBLE_EQ(belows.at(1).rect.top() - counties.at(1).rect.top(), 400);
    // After it: the next row starts 800 lower, not 600.
    EXPECT_DOUBLE_EQ(counties.at(1).rect.top() - counties.at(0).rect.top(), 800);
}

// Checks the position of three neighbours: the growing box itself, one beside it at the same top,
// and one under it. Only the last may move, and only as far as the text needs.
TEST(ReportLayout, AGrowingBoxKeepsItsOwnPlaceAndOverlapsNothingBelowIt)
{
    // An origin box of no height of its own, under its county, with a note beside it and a
    // line under it: the box starts where it was put, and only what lies below it moves.
    Design design = smallDesign(200);
    Section& detail = design.requireSection(QStringLiteral("Section1"));
    Control origin = box(QStringLiteral("txtEtymology"), QStringLiteral("Origin"), 0, 200, 1000);
    // With no height of its own, the box takes its printed height entirely from its text.
    origin.height = 0;
    origin.canGrow = true;
    detail.controls << origin << box(QStringLiteral("Beside"), QStringLiteral("County"), 2000, 200, 1000)
                    << box(QStringLiteral("Under"), QStringLiteral("County"), 0, 400, 1000);
    detail.height = 600;
    // At ten characters a line the first text breaks into "aaaa bbbb", "cccc dddd" and "eeee",
    // three lines or 600 twips. The second needs one line.
    const QVector<QVector<QVariant>> rows = {{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1, QStringLiteral("aaaa bbbb cccc dddd eeee")},
                                             {QStringLiteral("Iowa"), QStringLiteral("Osceola"), 1, QStringLiteral("short")}};
    const Data data({QStringLiteral("State"), QStringLiteral("County"), QStringLiteral("Returned"), QStringLiteral("Origin")}, rows,
                    {QStringLiteral("State")});
    FixedMeasurer measurer;
    const Layout layout(design, data, measurer, context(), 20000);

    // Rectangles by control name, in print order, so the position in each list is the row number.
    QMap<QString, QList<QRectF>> at;
    for (const Item& item : layout.pageItems(0))
        at[item.name] << item.rect;
    ASSERT_EQ(at.value(QStringLiteral("txtEtymology")).size(), 2);
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        const QRectF county = at.value(QStringLiteral("txtCounty")).at(row);
        const QRectF text = at.value(QStringLiteral("txtEtymology")).at(row);
        EXPECT_DOUBLE_EQ(text.top() - county.top(), 200);
        // Beside shares the growing box's top and must keep it, however many lines the text takes.
        EXPECT_DOUBLE_EQ(at.value(QStringLiteral("Beside")).at(row).top(), text.top());
        EXPECT_GE(at.value(QStringLiteral("Under")).at(row).top(), text.bottom());
    }
    // Three lines of origin: the line under it moves down by the two extra lines.
    EXPECT_DOUBLE_EQ(at.value(QStringLiteral("txtEtymology")).at(0).height(), 600);
    // The text runs from 200 to 800, so the box designed at 400 moves to 800. Adding the full text
    // height of 600 to its place would give 1000 and leave a gap, because the space between 200
    // and 400 was already free.
    EXPECT_DOUBLE_EQ(at.value(QStringLiteral("Under")).at(0).top() - at.value(QStringLiteral("txtCounty")).at(0).top(), 800);
    // One line ends at 400, exactly where the lower box begins, so it stays.
    EXPECT_DOUBLE_EQ(at.value(QStringLiteral("Under")).at(1).top() - at.value(QStringLiteral("txtCounty")).at(1).top(), 400);
    // The next row starts below the grown one, not on it.
    EXPECT_GE(at.value(QStringLiteral("txtCounty")).at(1).top(), at.value(QStringLiteral("Under")).at(0).bottom());
}

// The marks %d, %p and %P are filled in only for captions that belong to the design. A caption set
// later is the user's text and prints unchanged, even when it holds the same marks.
TEST(ReportLayout, OnlyTheDesignsOwnCaptionsFillInDateAndPageMarks)
{
    Design design = smallDesign();
    Section& footer = design.requireSection(QStringLiteral("Section3"));
    // The label has to exist before setCaption is called, which throws for a control it cannot
    // find.
    footer.controls << label(QStringLiteral("rptFooterEmailAddress"), {}, 5000);
    design.setCaption(QStringLiteral("Section3"), QStringLiteral("rptFooterEmailAddress"), QStringLiteral("k1%dx@example.net %p%P"));
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1}});
    FixedMeasurer measurer;
    const Layout layout(design, data, measurer, context(), 20000);
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("rptFooterEmailAddress")), QStringList{QStringLiteral("k1%dx@example.net %p%P")});
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("lblPageFtrPgNo")), QStringList{QStringLiteral("Page 1 Of 1")});
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("lblPageFtrDate")), QStringList{QStringLiteral("03/07/26")});
}

// The 33 rows are chosen to fill five pages exactly, 5 + 4 * 7, so the group and report footers
// are forced onto a sixth page that has no rows. That page must still be counted and numbered.
TEST(ReportLayout, PageFootersNumberEveryPageOfTheCountAndPrintTheDate)
{
    QList<QVariantList> rows;
    for (int i = 0; i < 33; ++i)
        rows << QVariantList{QStringLiteral("Iowa"), QStringLiteral("County %1").arg(i), 1};
    const Data data = rowsOf(rows);
    FixedMeasurer measurer;
    // 2000 twips of paper: five rows on the first page (under the report header), seven on the
    // next four (under the state's header again), the group and report footers on the sixth.
    const Layout layout(smallDesign(), data, measurer, context(), 2000);
    // The first page has 2000 - 200 for its footer - 800 for the three headers = 1000 twips, or
    // five rows. A later page spends 400 on its headers and keeps 1400, or seven rows. Fatal,
    // because page index 5 is read below.
    ASSERT_EQ(layout.pageCount(), 6);
    EXPECT_EQ(textsOf(layout, 1, QStringLiteral("lblPageFtrPgNo")), QStringList{QStringLiteral("Page 2 Of 6")});
    EXPECT_EQ(textsOf(layout, 1, QStringLiteral("lblPageFtrDate")), QStringList{QStringLiteral("03/07/26")});
    EXPECT_EQ(textsOf(layout, 5, QStringLiteral("lblPageFtrPgNo")), QStringList{QStringLiteral("Page 6 Of 6")});
    // The page header repeats; the report header prints once; every row prints once.
    int counties = 0;
    for (int p = 0; p < layout.pageCount(); ++p) {
        EXPECT_EQ(textsOf(layout, p, QStringLiteral("Heading")).size(), 1) << p;
        EXPECT_EQ(textsOf(layout, p, QStringLiteral("Title")).size(), p == 0 ? 1 : 0) << p;
        counties += int(textsOf(layout, p, QStringLiteral("txtCounty")).size());
        // No band may reach past the printable height, the page footer included.
        for (const Band& band : layout.bands(p))
            EXPECT_LE(band.top + band.height, layout.printableHeight()) << p;
    }
    // A row lost or printed twice at a page break would change this count.
    EXPECT_EQ(counties, 33);
}

// Where a page ends inside a state: the state's header never stands alone at the foot of a page,
// and the page that carries on with its counties opens with it again, marked "(continued)".
TEST(ReportLayout, AGroupHeaderKeepsItsFirstRowAndRepeatsOnTheNextPage)
{
    // 2000 twips of paper, 200 of footer: the first page's body holds the report header (400),
    // the page header (200) and then six bands of 200.
    struct Case
    {
        const char* what;
        // Bands of the first page after its headers, out of six: 3 rows use five with header and
        // footer, leaving one for the next header alone; 2 rows use four, leaving room for a
        // header and one row; 5 rows use all six before the footer; 4 rows use exactly six.
        int firstStateRows;
    } cases[] = {
        {"the second state's header would be the last band of page 1", 3},
        {"the second state's rows run over the page end", 2},
        {"the first state's footer runs over the page end", 5},
        {"the first state fills the page exactly", 4},
    };
    for (const Case& c : cases) {
        QList<QVariantList> rows;
        // The county name carries the state and its index, as in "Iowa 0". The checks below read
        // from it which state a row belongs to and whether it is that state's first.
        for (int i = 0; i < c.firstStateRows; ++i)
            rows << QVariantList{QStringLiteral("Iowa"), QStringLiteral("Iowa %1").arg(i), 1};
        for (int i = 0; i < 6; ++i)
            rows << QVariantList{QStringLiteral("Michigan"), QStringLiteral("Michigan %1").arg(i), 1};
        FixedMeasurer measurer;
        const Data data = rowsOf(rows);
        const Layout layout(smallDesign(), data, measurer, context(), 2000);
        int counties = 0;
        for (int p = 0; p < layout.pageCount(); ++p) {
            const QList<Band>& bands = layout.bands(p);
            const QStringList countiesHere = textsOf(layout, p, QStringLiteral("txtCounty"));
            counties += int(countiesHere.size());
            // No group header is followed by the page footer.
            for (int b = 0; b + 1 < bands.size(); ++b) {
                // A band holds the index of its section in the design, which leads to the
                // section's kind.
                if (layout.design().sections.at(bands.at(b).section).kind == SectionKind::GroupHeader)
                    EXPECT_NE(layout.design().sections.at(bands.at(b + 1).section).kind, SectionKind::PageFooter) << c.what << ", page " << p + 1;
            }
            // A page whose first county is not its state's first opens with the state's name.
            if (p > 0 && !countiesHere.isEmpty() && !countiesHere.first().endsWith(QLatin1String(" 0"))) {
                const QString state = countiesHere.first().section(QLatin1Char(' '), 0, 0);
                // value(0) gives an empty text when the page has no group header, so that case
                // fails the comparison instead of reading past the end.
                EXPECT_EQ(textsOf(layout, p, QStringLiteral("Text11")).value(0), state + QStringLiteral(" (continued)")) << c.what << ", page " << p + 1;
            }
        }
        // Each row prints once wherever the page breaks fall.
        EXPECT_EQ(counties, c.firstStateRows + 6) << c.what;
        // Each state's own header prints once unmarked.
        int plainHeaders = 0;
        for (int p = 0; p < layout.pageCount(); ++p) {
            // Repeated headers are marked and count as 0, which leaves one for each of the two
            // states.
            for (const QString& t : textsOf(layout, p, QStringLiteral("Text11")))
                plainHeaders += t.contains(QLatin1String("continued")) ? 0 : 1;
        }
        EXPECT_EQ(plainHeaders, 2) << c.what;
    }
}

// A box with a date format prints in the short date format of the context, not in its own. Here
// the box asks for month first, the context is day first, and 30/11/21 comes out.
TEST(ReportLayout, HiddenControlsDoNotPrintAndDateBoxesShowTheShortDate)
{
    Design design = smallDesign();
    Control date = box(QStringLiteral("Text2"), QStringLiteral("County"), 5000);
    // Having a format is what makes the box treat its text as a date.
    date.format = QStringLiteral("MM/dd/yy");
    design.requireSection(QStringLiteral("Section1")).controls << date;
    // Only the sum is hidden, and this is done before the layout is built.
    design.setVisible(QStringLiteral("Section7"), QStringLiteral("Sum"), false);
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("2021-11-30"), 1}});
    FixedMeasurer measurer;
    Layout::Context dayFirst{QDate(2026, 3, 7), QStringLiteral("DD/MM/YY")};
    const Layout layout(design, data, measurer, dayFirst, 20000);
    EXPECT_TRUE(textsOf(layout, 0, QStringLiteral("Sum")).isEmpty());
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("Text2")), QStringList{QStringLiteral("30/11/21")});
    // The same field through a box without a format prints as it is stored.
    EXPECT_EQ(textsOf(layout, 0, QStringLiteral("txtCounty")), QStringList{QStringLiteral("2021-11-30")});
    // Naming a control that the section does not have throws instead of being ignored.
    EXPECT_THROW(design.setCaption(QStringLiteral("Section7"), QStringLiteral("NoSuchLabel"), {}), std::out_of_range);
}

// A text's column is its left position divided by 120. Counties stand at left 0 and so begin their
// lines, with no blanks after them.
TEST(ReportText, TextExportPlacesTextsAtTheirColumnsAndKeepsEveryRow)
{
    // The second row returns 0 and not null: it adds nothing to the sum but counts as a value, so
    // the group footer reads sum 1, rows 2, values 2.
    const Data data = rowsOf({{QStringLiteral("Iowa"), QStringLiteral("Adair"), 1}, {QStringLiteral("Iowa"), QStringLiteral("O'Brien"), 0}});
    FixedMeasurer measurer;
    const Layout layout(smallDesign(), data, measurer, context(), 20000);
    const QString text = ReportText(layout);
    EXPECT_TRUE(text.contains(QStringLiteral("\nAdair\n")));
    // The apostrophe goes out as it is, without quoting or escaping.
    EXPECT_TRUE(text.contains(QStringLiteral("\nO'Brien\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Page 1 Of 1")));
    // The sums of the group footer start at column 3000 / 120 = 25.
    EXPECT_TRUE(text.contains(QStringLiteral("\n") + QString(25, QLatin1Char(' ')) + QStringLiteral("1 2 2\n"))) << text.toStdString();
}

} // namespace report_layout_test
