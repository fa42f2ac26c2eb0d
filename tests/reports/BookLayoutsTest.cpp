// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "support/QtPrinters.h"
#include "support/SmallLogTest.h"
#include "support/TestParamName.h"
#include "core/Schema.h"

#include <QRegularExpression>

#include <QImage>
#include <QPainter>
#include <QSet>
#include <gtest/gtest.h>

namespace book_layouts_test {

using namespace Report;

namespace {

// Two rows for a design: every column its boxes and functions read, filled by hand. Dates are
// ISO, as the report tables keep them; counts are numbers.
Data twoRowsFor(const Design& design)
{
    // Column names are gathered in the order the boxes first use them, and a field bound by
    // several boxes goes in once, so the cells pushed below line up with one name each.
    QStringList fields;
    for (const Section& s : design.sections) {
        for (const Control& c : s.controls) {
            if (!c.field.isEmpty() && !fields.contains(c.field))
                fields << c.field;
        }
    }
    // A grouping column need not be shown by a box. It is added here because the Data below is
    // told to group by it and must have the column.
    for (const QString& g : design.command.groupBy) {
        if (!fields.contains(g))
            fields << g;
    }
    QVector<QVector<QVariant>> rows;
    for (int r = 0; r < 2; ++r) {
        QVector<QVariant> row;
        for (const QString& f : fields) {
            // Both rows share the state, so grouping by State keeps them together. The Count test
            // also catches "County", which contains "Count", so that column holds 1 as well. The
            // expected values in the rendering test follow the same matching: a change to one
            // chain needs the same change in the other.
            if (f == QLatin1String("State"))
                row << QStringLiteral("Iowa");
            else if (f.startsWith(QLatin1String("Date")) || f == QLatin1String("Date"))
                row << QStringLiteral("2021-0%1-15").arg(r + 1);
            else if (f.contains(QLatin1String("Count")) || f == QLatin1String("MRC Returned") || f.contains(QLatin1String("Status")))
                row << 1;
            else
                row << QStringLiteral("%1 %2").arg(f).arg(r + 1);
        }
        rows << row;
    }
    return Data(fields, rows, design.command.groupBy);
}

// The parameter is a design name. The names come from BookLayouts::designNames(), so a design
// added to that list is tested with no change here.
class EveryBookDesign : public ::testing::TestWithParam<QString>
{
};

} // namespace

TEST_P(EveryBookDesign, RendersTwoHandFilledRowsWithItsSectionsInOrder)
{
    const Design design = BookLayouts::design(GetParam());
    const Data data = twoRowsFor(design);
    QtTextMeasurer measurer;
    // The date and date format are fixed, so the output does not depend on the day of the run.
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7), QStringLiteral("MM/DD/YY")});
    ASSERT_GE(layout.pageCount(), 1);

    // Every visible bound box of the detail prints each row's value; dates in the short form.
    QStringList printed;
    // Texts are gathered from all pages, since a row may fall on a later one. The contains checks
    // on this list compare whole item texts, not parts of them.
    for (int p = 0; p < layout.pageCount(); ++p) {
        for (const Item& item : layout.pageItems(p))
            printed << item.text;
    }
    const Section* detail = design.sectionOfKind(SectionKind::Detail);
    ASSERT_NE(detail, nullptr);
    int boxes = 0;
    // State and MRC Returned have no branch of their own below, though twoRowsFor fills them
    // specially. A visible detail box bound to either would be looked for as "State 1" or "MRC
    // Returned 1".
    for (const Control& c : detail->controls) {
        if (c.kind != ControlKind::TextBox || !c.visible)
            continue;
        ++boxes;
        for (int r = 1; r <= 2; ++r) {
            QString expected = QStringLiteral("%1 %2").arg(c.field).arg(r);
            // A date box with a format prints the short form, one without prints the stored text:
            // for row 2 that is "02/15/21" or "2021-02-15".
            if (c.field.startsWith(QLatin1String("Date")))
                expected = c.format.isEmpty() ? QStringLiteral("2021-0%1-15").arg(r) : QStringLiteral("0%1/15/21").arg(r);
            else if (c.field.contains(QLatin1String("Count")) || c.field.contains(QLatin1String("Status")))
                expected = QStringLiteral("1");
            EXPECT_TRUE(printed.contains(expected)) << c.name.toStdString() << " " << expected.toStdString();
        }
    }
    // Guards the loop above, which would pass without checking anything if the detail had no
    // visible bound boxes.
    EXPECT_GT(boxes, 3);
    EXPECT_TRUE(printed.contains(QStringLiteral("Page 1 Of %1").arg(layout.pageCount())));
    EXPECT_TRUE(printed.contains(QStringLiteral("Information For The Awards Manager")));

    // Sections come in their printing order on the first page.
    QList<SectionKind> kinds;
    // A band refers to its section by index into the design's list, so the kind is looked up
    // there.
    for (const Band& band : layout.bands(0))
        kinds << design.sections.at(band.section).kind;
    EXPECT_EQ(kinds.first(), SectionKind::ReportHeader);
    EXPECT_EQ(kinds.at(1), SectionKind::PageHeader);

    // It paints: a letter page at 1/10 scale gets ink.
    QImage image(Report::LetterWidth / 10, Report::LetterHeight / 10, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the white fill, leftover memory could count as
    // ink.
    image.fill(Qt::white);
    {
        // The painter lives in its own block so that painting has ended before the pixels are
        // read.
        QPainter painter(&image);
        painter.scale(0.1, 0.1);
        ReportPainter(layout).paintPage(painter, 0);
    }
    int dark = 0;
    // Samples every second pixel both ways, about a quarter of the page, so the limit of 200
    // counts samples, not all dark pixels.
    for (int y = 0; y < image.height(); y += 2) {
        for (int x = 0; x < image.width(); x += 2)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    }
    EXPECT_GT(dark, 200);
}

// The design name becomes part of the test name, and GoogleTest accepts just letters, digits and
// underscores there, without duplicates.
INSTANTIATE_TEST_SUITE_P(BookLayouts, EveryBookDesign, ::testing::ValuesIn(BookLayouts::designNames()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

TEST(BookLayouts, DesignsKeepTheirOwnCaptionsSpellingIncluded)
{
    struct Case
    {
        const char* design;
        const char* section;
        const char* control;
        const char* caption;
    };
    // The misspelling and the double blanks are expected as they stand. %p and %P are placeholders
    // for the page number and the page count; in the rendered report they read like "Page 1 Of 1".
    const Case cases[] = {
        {"DRCountyChallenge", "Footer", "Label7", "Total Challange Count:"},
        {"DRLog", "PageHeader", "lblHisOperation", "Operation His  Mine"},
        {"DRLog", "Section3", "lblPageFtrPgNo", "Page %p Of %P"},
        {"DRLogPolarisOrGemini", "PageHeader", "lblNthTime", "2nd Time  Number"},
        {"DRLogXmittedCountiesMD", "PageHeader", "Label4", "'*' = MP"},
        {"DRLogUSAPA", "Section2", "Label2", "Prefix 'W'"},
        {"DRLog5Mode", "Section7", "Label17", "Number Complete:"},
        {"DRLogStarXX", "PageHeader", "lblStar5", "Star 5,10,15,20"},
        {"DRLog5Star", "Footer", "Label28", "Date of Last QSO:"},
    };
    for (const Case& c : cases) {
        const Design d = BookLayouts::design(QLatin1String(c.design));
        const Control* control = d.control(QLatin1String(c.section), QLatin1String(c.control));
        ASSERT_NE(control, nullptr) << c.design << " " << c.control;
        EXPECT_EQ(control->caption, QLatin1String(c.caption)) << c.design;
    }
    // Star XX's twenty slots: slot 7 is on the second line, second column.
    const Design starXX = BookLayouts::DRLogStarXX();
    // With slot 7 second on the second line, a line holds five slots (7 = 5 + 2). Its left edge is
    // 1296 plus 1728, which is 3024.
    const Section* detail = starXX.section(QStringLiteral("Section1"));
    const Control* slot7 = nullptr;
    for (const Control& c : detail->controls) {
        if (c.field == QLatin1String("Call Star 7"))
            slot7 = &c;
    }
    ASSERT_NE(slot7, nullptr);
    EXPECT_EQ(slot7->left, 1296 + 1728);
    EXPECT_EQ(slot7->top, 150);
    // An unknown name throws instead of giving an empty design, so a mistyped name cannot pass for
    // a blank report.
    EXPECT_THROW(BookLayouts::design(QStringLiteral("DRNothing")), std::out_of_range);
}

namespace {

class BookDesignOnItsTable : public SmallLogTest, public ::testing::WithParamInterface<QString>
{
};

} // namespace

TEST_P(BookDesignOnItsTable, ReadsItsReportTableAndBindsOnlyItsColumns)
{
    const Design design = BookLayouts::design(GetParam());
    // The report tables of some awards are made only for their holders.
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("FROM \\[([^\\]]+)\\]")).match(design.command.select);
    ASSERT_TRUE(m.hasMatch());
    const Schema::Table* table = Schema::findLogTable(m.captured(1));
    ASSERT_NE(table, nullptr) << m.captured(1).toStdString();
    Schema::createTable(db(), *table);

    // The new table is empty, which is enough: the query still gives its column names, and those
    // are what the bindings are checked against.
    const Data data = Data::load(db(), design.command);
    EXPECT_EQ(data.rowCount(), 0);
    QSet<QString> columns;
    // SQLite ignores case in column names, so both sides are compared in lower case.
    for (const QString& f : data.fields())
        columns.insert(f.toLower());
    for (const QString& g : design.command.groupBy)
        EXPECT_TRUE(columns.contains(g.toLower())) << g.toStdString();
    for (const Section& s : design.sections) {
        for (const Control& c : s.controls) {
            // Controls with no field, such as plain captions, bind nothing and are passed over.
            if (!c.field.isEmpty())
                EXPECT_TRUE(columns.contains(c.field.toLower())) << c.name.toStdString() << " [" << c.field.toStdString() << "]";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BookLayouts, BookDesignOnItsTable, ::testing::ValuesIn(BookLayouts::designNames()),
                         [](const ::testing::TestParamInfo<QString>& info) { return info.param.toStdString(); });

} // namespace book_layouts_test
