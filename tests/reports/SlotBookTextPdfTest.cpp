// SPDX-License-Identifier: GPL-3.0-or-later
#include "ApplicantFixture.h"
#include "PdfText.h"
#include "SlotBookFixture.h"
#include "core/clsSettings.h"
#include "reports/screens/ReportPdfWriter.h"
#include "reports/screens/ReportPreview.h"
#include "support/Screenshots.h"
#include "support/TestParamName.h"

#include <QApplication>
#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>

namespace slot_book_text_pdf_test {

namespace {

// The words exported() expects the user to be told once a file is written.
const QString Closing = QStringLiteral("has been created in your data folder");

class SlotBookFiles : public SlotBookTest
{
protected:
    // The base SetUp comes first, because it prepares the session that the applicant is written
    // to. The context texts are fixed so that the files can be compared with the golden ones word
    // for word.
    void SetUp() override
    {
        SlotBookTest::SetUp();
        SetApplicant(session());
        context.plaque = QStringLiteral("No");
        context.bandText = QStringLiteral("Mixed");
        context.modeText = QStringLiteral("Mixed");
    }

    // Counties are listed in the common database, not in the log. The id must not be taken by a
    // county already there.
    void addCounty(int id, const QString& state, const QString& name)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    // Writes the book's file; its lines (each must end in CR LF).
    QStringList exported(const QString& book)
    {
        // Set before the run, since the message comes while the export is still going on.
        t.prompt().expectTell(Closing);
        run(book, QStringLiteral("Export"));
        QFile file(t.filePath(clsReport::BookTextFileName(QStringLiteral("K1ABC"), book)));
        // A function that returns a value can't use ASSERT, so a failed open is only recorded
        // here. The text is then empty, the next check fails as well, and the caller gets an empty
        // list.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
        const QString text = QString::fromUtf8(file.readAll());
        EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
        QStringList lines = text.split(QStringLiteral("\r\n"));
        // Splitting leaves an empty piece after the last CR LF: "a\r\nb\r\n" gives a, b and an
        // empty string. Dropping it makes the list match the lines of the file.
        lines.removeLast();
        return lines;
    }

    static QString golden(const QString& name)
    {
        // From the checkout, wherever the test runs.
        QFile file(QStringLiteral(VURIDA_SOURCE_DIR "/tests/reports/golden/") + name);
        // A missing file yields a text with its path, so the comparison fails and names the file
        // instead of showing an empty expectation.
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("<missing golden file ") + file.fileName() + QLatin1Char('>');
    }

    // Columns count from 1, and a text that isn't in the line gives 0, because indexOf returns -1.
    // The first occurrence counts.
    static int columnOf(const QString& line, const QString& text) { return int(line.indexOf(text)) + 1; }

    // Returns the index of the first match at or after from, or -1 when there is none. Callers
    // check it before they use it with at().
    static qsizetype lineStarting(const QStringList& lines, const QString& start, qsizetype from = 0)
    {
        for (qsizetype i = from; i < lines.size(); ++i) {
            if (lines.at(i).startsWith(start))
                return i;
        }
        return -1;
    }

    // The lines of the file from the county's first line to the line before the next that starts with next.
    static QStringList countyBlock(const QStringList& lines, const QString& county, const QString& next)
    {
        const qsizetype from = lineStarting(lines, county);
        // The search starts one line further on, so the county's own line can't end its block.
        const qsizetype to = lineStarting(lines, next, from + 1);
        // An absent county gives from = -1, and an absent end gives to = -1, which is less than
        // from. Both return an empty list, which then fails the caller's size check.
        if (from < 0 || to < from)
            return {};
        return lines.mid(from, to - from);
    }

    // The last state's count, centred, stands between two underlines before the total's.
    static void expectEnding(const QStringList& lines, const QString& state, int worked, const QString& total)
    {
        const QString underline(79, QLatin1Char('_'));
        const QString count = state + QStringLiteral(" Worked Count = ") + QString::number(worked);
        // CentredColumn counts from 1, so one blank fewer than the column stands before the text.
        // indexOf on the list compares whole lines, so the indent has to match exactly.
        const qsizetype at = lines.indexOf(QString(BookTextFile::CentredColumn(int(count.size())) - 1, QLatin1Char(' ')) + count);
        // Index 0 is refused too, because the line before this one is read next.
        ASSERT_GT(at, 0) << count.toStdString();
        EXPECT_EQ(lines.at(at - 1), underline);
        // mid() returns fewer lines when the file ends too soon, so a cut-off ending fails the
        // comparison and reads nothing past the end.
        EXPECT_EQ(lines.mid(at + 1, 4), (QStringList{underline, underline, total, underline}));
    }
};

} // namespace

TEST_F(SlotBookFiles, FiveStarMatchesItsGoldenFile)
{
    // Fifteen QSOs in all: 1 to 5 for O'Brien, 6 to 10 for Osceola and 11 to 15 for Fairfax.
    twoStateBook(QStringLiteral("5 Star"));
    const QStringList lines = exported(QStringLiteral("5 Star"));
    // The golden files are compared with LF line ends. exported() has split the text at CR LF, so
    // the lines are joined again with LF and one is added at the end.
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(QStringLiteral("K1ABC - 5 Star.txt")));

    const qsizetype heading = lineStarting(lines, QStringLiteral("County"));
    ASSERT_GT(heading, 0);
    for (int n = 1; n <= 5; ++n) {
        // Each slot is ten columns wide and the first starts at column 20, so slots 1 to 5 start
        // at 20, 30, 40, 50 and 60. The date headings stand right under the calls.
        EXPECT_EQ(columnOf(lines.at(heading), QStringLiteral("Call %1").arg(n)), 10 + 10 * n) << n;
        EXPECT_EQ(columnOf(lines.at(heading + 1), QStringLiteral("Date %1").arg(n)), 10 + 10 * n) << n;
    }
    // Calls, dates and an empty line per county.
    const QStringList obrien = countyBlock(lines, QStringLiteral("O'Brien"), QStringLiteral("Osceola"));
    ASSERT_EQ(obrien.size(), 3);
    // N3GHI is QSO 2, so slot 2 at column 30. The next line has QSO 5's date in slot 5, at column
    // 60.
    EXPECT_EQ(columnOf(obrien.at(0), QStringLiteral("N3GHI")), 30);
    EXPECT_EQ(columnOf(obrien.at(1), QStringLiteral("01/05/21")), 60);
    EXPECT_TRUE(obrien.at(2).isEmpty());
    EXPECT_EQ(lines.at(0).trimmed(), QStringLiteral("Book: 5 Star"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 5 Star Count = 3")));
    // Virginia is the last state and has one county, Fairfax, while the total counts the three of
    // both states.
    expectEnding(lines, QStringLiteral("Virginia"), 1, QStringLiteral("Total 5 Star Count = 3"));
}

TEST_F(SlotBookFiles, FiveStarLeavesAnEmptySlotBlankInTheFile)
{
    addQsos(5);
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, QVariantList{1, 2, QVariant(), 4, 5});
    const QStringList lines = exported(QStringLiteral("5 Star"));
    const qsizetype row = lineStarting(lines, QStringLiteral("O'Brien"));
    ASSERT_GE(row, 0);
    // The name takes 7 columns and 12 blanks follow, so W2DEF starts at 20 and N3GHI at 30. The
    // empty third slot leaves 15 blanks where 5 would stand, which keeps slot 4 at column 50 and
    // slot 5 at 60.
    EXPECT_EQ(lines.at(row), QStringLiteral("O'Brien") + QString(12, QLatin1Char(' ')) + QStringLiteral("W2DEF") + QString(5, QLatin1Char(' ')) +
                                 QStringLiteral("N3GHI") + QString(15, QLatin1Char(' ')) + QStringLiteral("W2DEF") + QString(5, QLatin1Char(' ')) +
                                 QStringLiteral("N3GHI"));
    EXPECT_EQ(columnOf(lines.at(row + 1), QStringLiteral("01/04/21")), 50);
    // Four dates with two slashes each. The empty slot must not print slashes of its own.
    EXPECT_EQ(lines.at(row + 1).count(QLatin1Char('/')), 8);
}

// The headings are read from the preferences at export time and aren't stored with the credits, so
// a later change of bands gives new headings over the same rows.
TEST_F(SlotBookFiles, FiveBandHeadsItsColumnsWithThePreferenceBandsOfTheMoment)
{
    twoStateBook(QStringLiteral("5 Band"));
    const QStringList lines = exported(QStringLiteral("5 Band"));
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(QStringLiteral("K1ABC - 5 Band.txt")));
    const qsizetype heading = lineStarting(lines, QStringLiteral("County"));
    ASSERT_GT(heading, 0);
    // The 6 letters of "County" and 13 blanks put the first band at column 20, where the calls
    // start. Each band is padded to ten columns.
    EXPECT_EQ(lines.at(heading), QStringLiteral("County") + QString(13, QLatin1Char(' ')) + QStringLiteral("10 M      15 M      20 M      40 M      80 M"));

    // Other bands chosen later head the same slots.
    clsSettings& settings = session().userSettings();
    const char* bands[] = {"160", "80", "40", "20", "15"};
    for (int n = 1; n <= 5; ++n)
        settings.setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    const QStringList again = exported(QStringLiteral("5 Band"));
    const qsizetype changed = lineStarting(again, QStringLiteral("County"));
    ASSERT_GT(changed, 0);
    EXPECT_EQ(again.at(changed), QStringLiteral("County") + QString(13, QLatin1Char(' ')) + QStringLiteral("160 M     80 M      40 M      20 M      15 M"));
    // Everything below the heading must be the same as in the first file, since changing the bands
    // doesn't move a credit to another slot.
    EXPECT_EQ(again.mid(changed + 1), lines.mid(heading + 1));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total 5 Band Count = 3")));
}

// The six modes repeat over the fifteen QSOs, one more than a row has slots, so each county starts
// at another mode. O'Brien gets the first five, and AM goes to QSO 6, Osceola's first.
TEST_F(SlotBookFiles, FiveModeWritesFourLinesPerCounty)
{
    twoStateBook(QStringLiteral("5 Mode"), {QStringLiteral("SSB"), QStringLiteral("CW"), QStringLiteral("PSK31"), QStringLiteral("RTTY"),
                                            QStringLiteral("FM"), QStringLiteral("AM")});
    const QStringList lines = exported(QStringLiteral("5 Mode"));
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(QStringLiteral("K1ABC - 5 Mode.txt")));
    const QStringList obrien = countyBlock(lines, QStringLiteral("O'Brien"), QStringLiteral("Osceola"));
    // Calls, dates, modes and an empty line.
    ASSERT_EQ(obrien.size(), 4);
    // PSK31 is written as PSK, the same family name that the report table gets.
    EXPECT_EQ(obrien.at(2), QString(19, QLatin1Char(' ')) + QStringLiteral("SSB       CW        PSK       RTTY      FM"));
    EXPECT_TRUE(obrien.at(3).isEmpty());
    const qsizetype heading = lineStarting(lines, QStringLiteral("County"));
    EXPECT_EQ(columnOf(lines.at(heading + 2), QStringLiteral("Mode 5")), 60);
    expectEnding(lines, QStringLiteral("Virginia"), 1, QStringLiteral("Total 5 Mode Count = 3"));
}

TEST_F(SlotBookFiles, StarXXWritesFourGroupsOfFiveStarsPerCounty)
{
    twoStateBook(QStringLiteral("Star XX"));
    const QStringList lines = exported(QStringLiteral("Star XX"));
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(QStringLiteral("K1ABC - Star XX.txt")));
    // The file's title is the book's alone.
    EXPECT_EQ(lines.at(0).trimmed(), QStringLiteral("Book: Star XX"));
    // Osceola is the last county of Iowa, so its block ends at the underline before the state's
    // count and not at another county.
    const QStringList osceola = countyBlock(lines, QStringLiteral("Osceola"), QString(79, QLatin1Char('_')));
    ASSERT_EQ(osceola.size(), 12);
    const char* labels[] = {"Stars 1 - 5", "Stars 6 - 10", "Stars 11 - 15", "Stars 16 - 20"};
    for (int group = 0; group < 4; ++group) {
        EXPECT_EQ(columnOf(osceola.at(3 * group), QLatin1String(labels[group])), 69) << group;
        // The first date starts at column 20, and its two month digits put the slash at 22.
        EXPECT_EQ(columnOf(osceola.at(3 * group + 1), QStringLiteral("/")), 22) << group;
        EXPECT_TRUE(osceola.at(3 * group + 2).isEmpty()) << group;
    }
    // The second group has no county name, so the line starts with 19 blanks. Osceola holds QSOs
    // 21 to 40, so star 6 is QSO 26, and (26 - 1) % 3 = 1 gives N3GHI.
    EXPECT_TRUE(osceola.at(3).startsWith(QString(19, QLatin1Char(' ')) + QStringLiteral("N3GHI")));
    expectEnding(lines, QStringLiteral("Virginia"), 1, QStringLiteral("Total Star XX Count = 3"));
}

TEST_F(SlotBookFiles, UsaPaWritesTwoLinesPerCountyAndALongNamePushesTheCallsDown)
{
    twoStateBook(QStringLiteral("USA-PA"));
    // The calls start at column 18. A name of 18 characters would run into them and gets a line to
    // itself, while one of 16 still leaves a blank before the first call.
    addCounty(2990, QStringLiteral("VA"), QStringLiteral("Northampton Island")); // 18 characters
    addCounty(2991, QStringLiteral("VA"), QStringLiteral("Northampton Isle"));   // 16
    // The two added counties reuse QSOs 1 to 8, which O'Brien and Osceola already hold.
    fillSlots(QStringLiteral("USA-PA"), 2990, slotsFrom(1, 4));
    fillSlots(QStringLiteral("USA-PA"), 2991, slotsFrom(5, 4));
    const QStringList lines = exported(QStringLiteral("USA-PA"));
    EXPECT_EQ(lines.join(QLatin1Char('\n')) + QLatin1Char('\n'), golden(QStringLiteral("K1ABC - USA-PA.txt")));

    const qsizetype heading = lineStarting(lines, QString(17, QLatin1Char(' ')) + QStringLiteral("Prefix A"));
    ASSERT_GT(heading, 0);
    // The four columns aren't evenly spaced: the first is 12 wide and the next two are 16.
    for (const auto& [text, column] : {std::pair{"Prefix A", 18}, {"Prefix K", 30}, {"Prefix N", 46}, {"Prefix W", 62}})
        EXPECT_EQ(columnOf(lines.at(heading), QLatin1String(text)), column) << text;
    EXPECT_TRUE(lines.at(heading + 2).startsWith(QStringLiteral("County")));
    // No empty line between counties.
    const QStringList obrien = countyBlock(lines, QStringLiteral("O'Brien"), QStringLiteral("Osceola"));
    ASSERT_EQ(obrien.size(), 2);
    EXPECT_EQ(columnOf(obrien.at(0), QStringLiteral("W2DEF")), 18);
    EXPECT_EQ(columnOf(obrien.at(1), QStringLiteral("01/04/21")), 62);
    // Matches a whole line, so it is found only if the long name stands alone. Its calls and dates
    // follow below.
    const qsizetype island = lines.indexOf(QStringLiteral("Northampton Island"));
    ASSERT_GT(island, 0);
    EXPECT_EQ(columnOf(lines.at(island + 1), QStringLiteral("W2DEF")), 18);
    // The blank at the end of the search text shows that the calls follow on the name's own line.
    // This county's first credit is QSO 5, so N3GHI.
    const qsizetype isle = lineStarting(lines, QStringLiteral("Northampton Isle "));
    ASSERT_GT(isle, 0);
    EXPECT_EQ(columnOf(lines.at(isle), QStringLiteral("N3GHI")), 18);
    // Fairfax and the two added counties make 3 for Virginia, and Iowa's 2 bring the total to 5.
    expectEnding(lines, QStringLiteral("Virginia"), 3, QStringLiteral("Total USA-PA Count = 5"));
}

TEST_F(SlotBookFiles, StartAndLastDateOfTheFileSpanEveryListedQso)
{
    twoStateBook(QStringLiteral("BINGO - Cinco"));
    // O'Brien's third credit is the earliest QSO of all.
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = '2020-12-25' WHERE [QSO ID] = 3"));
    const QStringList lines = exported(QStringLiteral("BINGO - Cinco"));
    const auto valueOf = [&lines](const QString& label) {
        // The labels are right-aligned to end at column 34, so "Start Date: " with its 12
        // characters has 22 blanks before it. The value starts at column 35, which is index 34.
        const qsizetype at = lineStarting(lines, QString(35 - 1 - label.size(), QLatin1Char(' ')) + label);
        return at < 0 ? QString() : lines.at(at).mid(34);
    };
    EXPECT_EQ(valueOf(QStringLiteral("Start Date: ")), QStringLiteral("12/25/20"));
    // QSO 15, the last of Fairfax's row, is 14 days after 2021-01-01.
    EXPECT_EQ(valueOf(QStringLiteral("Date of Last QSO: ")), QStringLiteral("01/15/21"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Total BINGO - Cinco Count = 3")));
}

namespace {

struct PdfCase
{
    const char* book;
    QStringList present;
    // Texts that would show the wrong headings: 5 Band and 5 Star print with the same design, so
    // neither may carry the other's column labels.
    QStringList absent;
};

// Built on SlotBookFiles for its applicant, whose name the 5 Band case looks for in the printed
// text.
class SlotBookPdf : public SlotBookFiles, public ::testing::WithParamInterface<PdfCase>
{
};

} // namespace

TEST_P(SlotBookPdf, PrintsTheBooksHeadingsAndCounts)
{
    const PdfCase c = GetParam();
    // One QSO per slot and day fixes the dates a case can expect: Star XX uses 60 QSOs, and the
    // last falls 59 days after 2021-01-01, on 03/01/21.
    twoStateBook(QLatin1String(c.book));
    ReportPdfWriter pdf(t.filePath(QStringLiteral("slots.pdf")));
    // The PDF writer takes the place of the test presenter, so the report runs as for printing and
    // its pages go to the file.
    clsReport report(session(), pdf);
    report.PrintBook(context, QLatin1String(c.book), QStringLiteral("Print"));
    // Stops here if no file was written, before the text is read from it.
    ASSERT_TRUE(pdf.written());
    const QString text = PdfText(pdf.path());
    ASSERT_FALSE(text.isEmpty());
    for (const QString& expected : c.present)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    for (const QString& unexpected : c.absent)
        EXPECT_FALSE(text.contains(unexpected)) << unexpected.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    SlotBook, SlotBookPdf,
    ::testing::Values(PdfCase{"5 Band",
                              {"Book: 5 Band", "Band 10 M", "Band 80 M", "O'Brien", "Iowa", "Virginia", "Number Worked:", "Total Worked:", "Alice Adams",
                               "01/01/21", "01/15/21"},
                              {"Star 1"}},
                      PdfCase{"5 Star", {"Book: 5 Star", "Star 1", "Star 5", "KD4XYZ", "Information For The Awards Manager"}, {"Band 10 M"}},
                      PdfCase{"Star XX", {"Book: Star XX - Completed", "Star 5,10,15,20", "Total Complete:", "03/01/21"}, {}},
                      PdfCase{"5 Mode", {"Book: 5 Mode", "Mode 1 and 4", "Number Complete:"}, {}},
                      PdfCase{"USA-PA", {"Book: USA-PA", "Prefix 'A'", "Date 'W'", "Number Worked:", "Total Worked:", "Osceola"}, {}}),
    [](const ::testing::TestParamInfo<PdfCase>& info) { return TestParamName(QLatin1String(info.param.book)); });

TEST_F(SlotBookFiles, StarXXPreviewShowsItsFirstPage)
{
    twoStateBook(QStringLiteral("Star XX"));
    ReportPreview preview(t.prompt());
    // Set by the inspector and checked at the end. Without it the test would pass if the preview
    // never opened, as the checks inside would simply not run.
    bool inspected = false;
    // Has to be in place before PrintBook, which opens the preview. The lambda refers to a local
    // variable, which is still alive then.
    preview.setInspector([&](QWidget& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Book: Star XX - Completed"));
        dialog.resize(1024, 768);
        dialog.show();
        // Several rounds, because handling one event can queue others, such as a layout followed
        // by a repaint. The picture is taken after them.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        EXPECT_TRUE(dialog.grab().save(ScreenshotPath(QStringLiteral("ReportPreviewStarXX"))));
    });
    clsReport report(session(), preview);
    report.PrintBook(context, QStringLiteral("Star XX"), QStringLiteral("Print"));
    EXPECT_TRUE(inspected);
}

} // namespace slot_book_text_pdf_test
