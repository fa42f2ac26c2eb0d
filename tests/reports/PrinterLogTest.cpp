// SPDX-License-Identifier: GPL-3.0-or-later
// The log views drawn straight on the printer: on a recording printer, and once as a PDF.
#include "BookReportFixture.h"
#include "PdfText.h"
#include "RecordingPrinter.h"
#include "reports/printer/clsPrintBook.h"
#include "reports/screens/PaperPrinter.h"

#include <QRegularExpression>
#include <QTemporaryDir>

namespace printer_log_test {

namespace {

// Runs log views through clsPrintBook::Log and checks what reaches the paper, either from the
// items a recording printer keeps or from the words of a real PDF. A test first adds its QSOs,
// then calls log(), which makes a new clsPrintBook on the shared printer, lets the test set what
// to select, and prints. rows() and cell() then rebuild the QSO lines from the recorded items by
// font size and y, so they depend on the items being recorded line by line. The PDF tests bypass
// log() and draw on a PaperPrinter instead.
class PrinterLogTest : public BookReportTest
{
protected:
    // Items add up over calls of log(), as nothing here clears them; a second print in one test
    // would mix its lines into rows() and cell(). Declared before m_print, so it outlives the
    // clsPrintBook that draws on it.
    RecordingPrinter printer;

    void SetUp() override
    {
        BookReportTest::SetUp();
        // The kind test compares each row's first cell with dates in this form, two-digit year
        // included; a test that wants another form sets it again before printing.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    }

    // n QSOs with W2DEF, one a day back from the newest.
    void addDays(int n, const QDate& newest, int firstId = 1)
    {
        // IDs rise as dates go back: firstId gets the newest day and firstId + n - 1 the oldest.
        for (int i = 0; i < n; ++i) {
            Qso q{firstId + i};
            q.date = newest.addDays(-i).toString(Qt::ISODate);
            addQso(q);
        }
    }

    // The reference returned stays good until the next call, which replaces the clsPrintBook
    // behind it.
    clsPrintBook& log(const QString& kind, const std::function<void(clsPrintBook&)>& set = {})
    {
        m_print = std::make_unique<clsPrintBook>(session(), printer);
        // Selections have to be in place before Log reads them. An empty function tests false and
        // is skipped, since calling it would throw.
        if (set)
            set(*m_print);
        m_print->Log(kind);
        return *m_print;
    }

    // The texts of the QSO lines (in the rows' size), one list per line.
    QList<QStringList> rows() const
    {
        // A new list starts whenever y differs from the item before, so items at y 900, 900, 1100
        // give one list of two texts and one of a single text. Pages are not compared, which suits
        // a view of one page. A text set smaller to fit its column has another font size and is
        // left out.
        QList<QStringList> out;
        // No line is at -1, so the first item opens a list and out.last() has something to refer
        // to.
        double y = -1;
        for (const RecordingPrinter::Item& i : printer.items) {
            if (i.rule || i.fontSize != clsPrintBook::RowFontSize)
                continue;
            if (i.y != y)
                out.append(QStringList());
            y = i.y;
            out.last() << i.text;
        }
        return out;
    }
    // The text of a QSO line at a column.
    QString cell(int row, double x) const
    {
        // Counts lines the same way as rows(): the first change of y makes r 0.
        int r = -1;
        double y = -1;
        for (const RecordingPrinter::Item& i : printer.items) {
            if (i.rule || i.fontSize != clsPrintBook::RowFontSize)
                continue;
            if (i.y != y)
                ++r;
            y = i.y;
            // x must equal the column's position exactly. A column without a text falls through to
            // the null string below, which compares equal to an empty one.
            if (r == row && i.x == x)
                return i.text;
        }
        return {};
    }

private:
    // Kept after log() returns so that a test can still ask for logReportTitle().
    std::unique_ptr<clsPrintBook> m_print;
};

// 55 QSOs: the 40 newest print, newest first, with the count of all 55, on one landscape page.
TEST_F(PrinterLogTest, AViewOf55QsosPrintsThe40NewestAndCountsAllOnOneLandscapePage)
{
    // The dates run from 06/01/24 back to 04/08/24; the 40th is 39 days before the newest,
    // 04/23/24.
    addDays(55, QDate(2024, 6, 1));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
    std::unique_ptr<PaperPrinter> paper = PaperPrinter::toPdf(pdf);
    clsPrintBook print(session(), *paper);
    // Lower case on purpose: the title repeats it as typed while the rows show the stored W2DEF,
    // so the case-sensitive count of 40 below takes in rows only.
    print.setLogByCall(QStringLiteral("w2def"));
    print.Log(QStringLiteral("Call"));
    ASSERT_TRUE(paper->printed());

    const QString info = RunTool(QStringLiteral("pdfinfo"), {pdf});
    // The line break after the 1 keeps a count such as 10 or 12 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n")))) << info.toStdString();
    // At 72 points to the inch this is 11 by 8.5 inches, wider than high.
    EXPECT_TRUE(info.contains(QStringLiteral("792 x 612 pts"))) << info.toStdString();
    const QString text = PdfText(pdf);
    EXPECT_TRUE(text.contains(QStringLiteral("K1ABC Log for w2def"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total Records: 55")));
    EXPECT_EQ(text.count(QStringLiteral("W2DEF")), 40);
    EXPECT_TRUE(text.contains(QStringLiteral("06/01/24")));           // the newest
    EXPECT_TRUE(text.contains(QStringLiteral("04/23/24")));           // the 40th
    EXPECT_FALSE(text.contains(QStringLiteral("04/22/24")));          // the 41st
    EXPECT_LT(text.indexOf(QStringLiteral("06/01/24")), text.indexOf(QStringLiteral("05/31/24")));
    EXPECT_EQ(print.logReportTitle(), QStringLiteral("K1ABC Log for w2def"));
}

// The log printed to PDF, read back word by word: nothing within a quarter inch of the paper's
// edge, the rows in a readable size, the dates in the form the screen shows (day first here).
TEST_F(PrinterLogTest, APrintedLogKeepsOffThePapersEdgeInTheScreensDateForm)
{
    // With day 16 the two orders cannot be confused: 16/12/26 is day first, 12/16/26 month first.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    session().commonDb().exec(QStringLiteral("UPDATE [List of Counties] SET [County] = 'St. John the Baptist' WHERE [County ID] IN (?, ?)"),
                              {Ids::SdOglalaLakota, Ids::IaOBrien});
    addDays(45, QDate(2026, 12, 16));
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = 'KW0WWW/M'"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("log.pdf"));
    {
        // The block ends the clsPrintBook before the printer it draws on, and both before the PDF
        // is read.
        std::unique_ptr<PaperPrinter> paper = PaperPrinter::toPdf(pdf);
        clsPrintBook print(session(), *paper);
        print.setLogByCall(QStringLiteral("KW0WWW/M"));
        print.Log(QStringLiteral("Call"));
        ASSERT_TRUE(paper->printed());
    }
    const QList<PdfWord> words = PdfWords(pdf);
    ASSERT_FALSE(words.isEmpty());
    // 18 points are a quarter of an inch.
    const QStringList within = WordsWithinMargin(words, 18);
    EXPECT_TRUE(within.isEmpty()) << within.join(QLatin1Char('\n')).toStdString();
    // Matches whole words exactly and gives cend() when there is none, which the checks below use
    // for both presence and absence.
    const auto find = [&words](const QString& text) {
        return std::find_if(words.cbegin(), words.cend(), [&text](const PdfWord& w) { return w.text == text; });
    };
    const auto newest = find(QStringLiteral("16/12/26"));
    ASSERT_NE(newest, words.cend());
    EXPECT_GE(newest->yMax - newest->yMin, 8.5) << "the rows print smaller than 8 points";
    EXPECT_EQ(find(QStringLiteral("12/16/2026")), words.cend());
    EXPECT_EQ(find(QStringLiteral("12/16/26")), words.cend());
    EXPECT_NE(find(QStringLiteral("Rig")), words.cend());
}

// The widest county names and eight-character calls end before the next column: a text wider
// than its column's room is set smaller rather than run into its neighbour.
TEST_F(PrinterLogTest, WideCountiesAndCallsEndBeforeTheNextColumn)
{
    session().commonDb().exec(QStringLiteral("UPDATE [List of Counties] SET [County] = 'St. John the Baptist' WHERE [County ID] IN (?, ?)"),
                              {Ids::SdOglalaLakota, Ids::IaOBrien});
    Qso q{1};
    q.call = QStringLiteral("KW0WWW/M");
    q.date = QStringLiteral("2024-06-01");
    addQso(q);
    log(QStringLiteral("Call"), [](clsPrintBook& p) { p.setLogByCall(QStringLiteral("KW0WWW/M")); });
    QList<const RecordingPrinter::Item*> line;
    for (const RecordingPrinter::Item& i : printer.items) {
        // "At most" the row size, unlike rows(), so that texts set smaller are measured too. One
        // QSO makes one line, so neighbours in this list are neighbours on the paper.
        if (!i.rule && i.fontSize <= clsPrintBook::RowFontSize && !i.text.isEmpty())
            line << &i;
    }
    ASSERT_GT(line.size(), 5);
    bool wideSeen = false;
    for (qsizetype n = 0; n + 1 < line.size(); ++n) {
        const RecordingPrinter::Item& item = *line.at(n);
        const double right = item.x + printer.metrics.textWidth({QStringLiteral("Arial"), item.fontSize}, item.text);
        EXPECT_LE(right, line.at(n + 1)->x) << item.text.toStdString() << " runs into " << line.at(n + 1)->text.toStdString();
        // Without this the test could pass with the wide name missing or cut short.
        wideSeen = wideSeen || item.text == QLatin1String("St. John the Baptist");
    }
    EXPECT_TRUE(wideSeen);
}

// The three QSOs are in South Dakota, so AK selects none of them. That rows() is empty also shows
// that the headings and the total are not in the row size.
TEST_F(PrinterLogTest, AnEmptyViewPrintsItsHeadingsAndNoRecords)
{
    addDays(3, QDate(2024, 6, 1));
    log(QStringLiteral("State"), [](clsPrintBook& p) { p.setLogByState(QStringLiteral("AK")); });
    const QStringList texts = printer.texts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.first(), QStringLiteral("K1ABC Log for AK"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Log Call")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Big")));
    EXPECT_EQ(texts.last(), QStringLiteral("Total Records: 0"));
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_EQ(printer.orientation(), PrinterDevice::Orientation::Landscape);
    EXPECT_EQ(printer.documents, 1);
}

// Kinds are compared without regard to case; each selects its QSOs and titles the page.
struct LogKindCase
{
    const char* name;
    const char* kind;
    // Empty for a kind that Log does not know, which must then print nothing.
    const char* title;
    QList<int> qsos; // by QSO ID, newest first
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class PrinterLogKindTest : public PrinterLogTest, public ::testing::WithParamInterface<LogKindCase>
{
};

// QSOs 1 to 4: today (06/15/24), 06/01/2024, 03/17/2024 (the first of the last 90 days) and 12/31/2023; QSO 4
// is in Iowa, the others in South Dakota.
TEST_P(PrinterLogKindTest, EachKindSelectsItsQsosUnderItsTitle)
{
    // From 03/17 to 06/15 are 14 + 30 + 31 + 15 = 90 days, so QSO 3 sits right on the limit. QSO 4
    // falls outside both the 90 days and the year.
    const QStringList dates = {QStringLiteral("2024-06-15"), QStringLiteral("2024-06-01"), QStringLiteral("2024-03-17"),
                               QStringLiteral("2023-12-31")};
    for (int n = 1; n <= 4; ++n) {
        Qso q{n};
        q.date = dates[n - 1];
        if (n == 4) {
            q.county = Ids::IaOBrien;
            q.call = QStringLiteral("N3GHI");
            q.callId = Ids::CarolCallId;
        }
        addQso(q);
    }
    // Every selection is set for every kind, so a case also fails if Log applies a setting that
    // belongs to another kind: "Date" must give QSO 2 although the call is N3GHI.
    const clsPrintBook& p = log(QLatin1String(GetParam().kind), [](clsPrintBook& p) {
        p.setLogByDate(QStringLiteral("06/01/2024"));
        p.setLogByCall(QStringLiteral("N3GHI"));
        p.setLogByState(QStringLiteral("sd"));
        p.setLogByCountyID(QString::number(FixtureBuilder::Ids::IaOBrien));
        p.setLogFromDate(QStringLiteral("03/17/24"));
        p.setLogToDate(QStringLiteral("06/01/24"));
    });
    EXPECT_EQ(p.logReportTitle(), QLatin1String(GetParam().title));
    if (!*GetParam().title) {
        EXPECT_TRUE(printer.items.isEmpty());
        return;
    }
    QStringList expected;
    // The IDs index dates from 1. Comparing whole lists checks the order as well as the choice of
    // QSOs.
    for (int id : GetParam().qsos)
        expected << QDate::fromString(dates[id - 1], Qt::ISODate).toString(QStringLiteral("MM/dd/yy"));
    QStringList printed;
    for (const QStringList& row : rows())
        printed << row.first();
    EXPECT_EQ(printed, expected);
    EXPECT_EQ(printer.texts().last(), QStringLiteral("Total Records: %1").arg(expected.size()));
}

// "From To Date" includes both end days, 03/17 and 06/01. Titles repeat a selection as typed,
// hence "sd" and the four-digit year, and the year to date title ends in a space.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PrinterLogKindTest,
    ::testing::Values(LogKindCase{"Today", "today qsos", "K1ABC Log for 06/15/24", {1}},
                      LogKindCase{"Date", "Date", "K1ABC Log for 06/01/2024", {2}},
                      LogKindCase{"State", "STATE", "K1ABC Log for sd", {1, 2, 3}},
                      LogKindCase{"Call", "Call", "K1ABC Log for N3GHI", {4}},
                      LogKindCase{"County", "County", "K1ABC Log for O'Brien, IA", {4}},
                      LogKindCase{"Last90Days", "Last 90 Days", "K1ABC Log for Last 90 Days", {1, 2, 3}},
                      LogKindCase{"FromTo", "From To Date", "K1ABC Log from 03/17/24 to 06/01/24", {2, 3}},
                      LogKindCase{"YearToDate", "year to date", "K1ABC Log Year to Date ", {1, 2, 3}},
                      LogKindCase{"Unknown", "Week", "", {}}),
    [](const auto& info) { return std::string(info.param.name); });

// No QSO is added, so the county's name and state cannot come from a log row.
TEST_F(PrinterLogTest, ACountyWithoutQsosIsTitledFromTheListOfCounties)
{
    const clsPrintBook& p = log(QStringLiteral("County"), [](clsPrintBook& p) { p.setLogByCountyID(QStringLiteral("2390")); });
    EXPECT_EQ(p.logReportTitle(), QStringLiteral("K1ABC Log for Oglala Lakota, SD"));
    EXPECT_EQ(printer.texts().last(), QStringLiteral("Total Records: 0"));
}

// Big Rig: the QSO's flag, else "No" for a station listed as a big rig, else "N/A"; a missing
// sub mode prints nothing; QRP and YL from their tables.
TEST_F(PrinterLogTest, FlagsAndSubModePrintAsTheLogKeepsThem)
{
    // QSOs 1 and 2 are with the same station, so only the flag row added below can turn "No" into
    // "Yes". The falling dates put QSOs 1, 2 and 3 in rows 0, 1 and 2.
    Qso flagged{1};
    flagged.date = QStringLiteral("2024-06-03");
    addQso(flagged);
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (1)"));
    db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (1)"));
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Sub Mode] = 'USB' WHERE [QSO ID] = 1"));
    Qso listed{2};
    listed.date = QStringLiteral("2024-06-02");
    addQso(listed);
    Qso other{3, Ids::CarolCallId, QStringLiteral("N3GHI")};
    other.date = QStringLiteral("2024-06-01");
    addQso(other);
    log(QStringLiteral("Last 90 Days"));
    ASSERT_EQ(rows().size(), 3);
    // Each entry is a column's x and its texts from the top row down. The two QString() entries
    // stand for the missing sub modes.
    const struct
    {
        double x;
        QStringList values;
    } columns[] = {{15000, {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("N/A")}},
                   {13000, {QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("No")}},
                   {14000, {QStringLiteral("No"), QStringLiteral("No"), QStringLiteral("Yes")}},
                   {10500, {QStringLiteral("USB"), QString(), QString()}},
                   {1000, {QStringLiteral("13:45"), QStringLiteral("13:45"), QStringLiteral("13:45")}},
                   {2500, {QStringLiteral("SD"), QStringLiteral("SD"), QStringLiteral("SD")}},
                   {5100, {QStringLiteral("O'Brien"), QStringLiteral("O'Brien"), QStringLiteral("O'Brien")}}};
    for (const auto& column : columns) {
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(cell(r, column.x), column.values[r]) << "x " << column.x << " row " << r;
    }
}

} // namespace

} // namespace printer_log_test
