// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoFixture.h"
#include "support/Screenshots.h"
#include "logging/LoggedDataReport.h"
#include "logging/screens/LoggedDataReportPainter.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>

namespace logged_data_report_test {

namespace {

// The report reads its rows from [Temp - Log], so each test fills that table first and sets the
// switch, title and date form it needs before calling load().
class LoggedDataReportTest : public QsoFixture
{
protected:
    // Rows as the log screen copies them from its grid: ISO dates, newest last.
    void fillTempLog(int perDay, const QList<QDate>& days)
    {
        Transaction tx(db());
        SqliteStatement insert = db().prepare(QStringLiteral(
            "INSERT INTO [Temp - Log] ([Call], [County], [Date], [Band], [Mode], [Frequency], [Time], [My RST], [His RST], "
            "[My County], [Big Rig], [Operation - His], [Operation - Mine]) VALUES (?, ?, ?, '20', 'SSB', '14.336', ?, '59', '59', "
            "'IA O''Brien', 'No', 'M', 'F')"));
        for (const QDate& day : days) {
            for (int i = 0; i < perDay; ++i) {
                // Row i of a day gets call W0ABC to W9ABC, repeating after ten, and the time 10:00
                // plus i minutes. The first row of each day has a null county, so a day of three
                // rows runs from 10:00 to 10:02 and counts two worked.
                insert.execute({QStringLiteral("W%1ABC").arg(i % 10), i == 0 ? QVariant() : QVariant(QStringLiteral("VA Fairfax")),
                                day.toString(Qt::ISODate), QTime(10, 0).addSecs(60 * i).toString(QStringLiteral("HH:mm"))});
            }
        }
        tx.commit();
    }
};

TEST_F(LoggedDataReportTest, DateRangeViewsGroupByDateNewestFirstWithTotals)
{
    fillTempLog(3, {QDate(2024, 3, 1), QDate(2024, 3, 2)});
    session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    // With the switch on, rows are grouped by date; with it off, they form one plain list.
    state().reportSwitch = true;
    state().logTypeText = QStringLiteral("Log from 03/01/2024 to 03/02/2024");
    const LoggedDataReport report = LoggedDataReport::load(session());

    EXPECT_EQ(report.callCaption(), QStringLiteral("K1ABC's Log"));
    EXPECT_EQ(report.columns().size(), 11);
    ASSERT_EQ(report.groups().size(), 2);
    // Dates stored as ISO text are shown in the short date form.
    EXPECT_EQ(report.groups().at(0).date, QStringLiteral("03/02/24"));
    // Rows within a day are newest first as well, so the last one inserted, 10:02, leads the
    // group.
    EXPECT_EQ(report.groups().at(0).rows.first().cells.at(6), QStringLiteral("10:02"));
    EXPECT_EQ(report.groups().at(0).worked(), 2); // one row names no county
    // Six rows less the one without a county on each of the two days gives 4.
    EXPECT_EQ(report.totalWorked(), 4);

    // The plain list keeps the stored order, oldest first, and holds all six rows in one group,
    // including the two without a county.
    state().reportSwitch = false;
    const LoggedDataReport listed = LoggedDataReport::load(session());
    ASSERT_EQ(listed.groups().size(), 1);
    EXPECT_EQ(listed.rowCount(), 6);
    EXPECT_EQ(listed.columns().last(), QStringLiteral("Operation Mine"));
    EXPECT_EQ(listed.groups().first().rows.first().cells.at(2), QStringLiteral("03/01/24"));
    // A fresh load picks up the changed date form, so the same 1 March now reads 01/03/24.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    EXPECT_EQ(LoggedDataReport::load(session()).groups().first().rows.first().cells.at(2), QStringLiteral("01/03/24"));
}

// A stored date is shown in the short form only when it stands for a day as every other reader
// takes it (StoredDayText); any other text is shown as it is stored, not as a day it is not.
TEST_F(LoggedDataReportTest, AStoredDateIsShownAsADayOnlyWhenItIsOne)
{
    // Only the first two texts are taken as a day: the dashed form alone, or followed by a time.
    // 30 February has the right shape but does not exist, and a leading space or other separators
    // are enough to have the text shown as stored.
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"2010-01-02", "01/02/10"},
        {"2010-01-02 12:00:00", "01/02/10"},
        {"2010/01/02", "2010/01/02"},
        {"2010.01.02", "2010.01.02"},
        {"2010-02-30", "2010-02-30"},
        {" 2010-01-02", " 2010-01-02"},
    };
    session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    // The plain list puts the date in cell 2 of each row, where the check below reads it.
    state().reportSwitch = false;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Empties the table in every round, so that the only row in the report is the one for this
        // case.
        db().exec(QStringLiteral("DELETE FROM [Temp - Log]"));
        db().exec(QStringLiteral("INSERT INTO [Temp - Log] ([Call], [County], [Date], [Band], [Mode], [Frequency], [Time]) "
                                 "VALUES ('W1ABC', 'VA Fairfax', ?, '20', 'SSB', '14.336', '10:00')"),
                  {QString::fromLatin1(c.stored)});
        const LoggedDataReport report = LoggedDataReport::load(session());
        ASSERT_EQ(report.rowCount(), 1);
        EXPECT_EQ(report.groups().first().rows.first().cells.at(2), QString::fromLatin1(c.shown));
    }
}

TEST_F(LoggedDataReportTest, PrintsEveryPageToPdfAndDrawsTheFirstPage)
{
    // Three days of 40 rows make 120, too many for one page of the size used below.
    fillTempLog(40, {QDate(2024, 3, 1), QDate(2024, 3, 2), QDate(2024, 3, 3)});
    state().reportSwitch = true;
    state().logTypeText = QStringLiteral("Log from 03/01/2024 to 03/03/2024");
    const LoggedDataReport report = LoggedDataReport::load(session());

    QImage image(1100, 850, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The area is the 1100 by 850 image less a margin of 40 on each side, and the last argument is
    // the resolution to lay out for.
    LoggedDataReportPainter onScreen(report, QRectF(40, 40, 1020, 770), 96);
    EXPECT_GT(onScreen.pageCount(), 1);
    {
        // The inner block ends the painter before the image is saved, so that all drawing is
        // finished by then.
        QPainter painter(&image);
        onScreen.paintPage(painter, 0);
    }
    const QString shot = ScreenshotPath(QStringLiteral("LoggedDataReport"));
    EXPECT_TRUE(image.save(shot));

    const QString pdf = t.filePath(QStringLiteral("report.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    // The orientation is set before the page area is read, because it decides which side is the
    // width.
    printer.setPageOrientation(QPageLayout::Landscape);
    const QRectF page = printer.pageLayout().paintRectPixels(printer.resolution());
    // The area starts at 0, 0 because a painter on a printer already has its origin at the corner
    // of the printable area. The same report is laid out again, now in printer pixels.
    LoggedDataReportPainter onPaper(report, QRectF(0, 0, page.width(), page.height()), printer.resolution());
    onPaper.print(printer);
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(4) == "%PDF");
}

} // namespace

} // namespace logged_data_report_test
