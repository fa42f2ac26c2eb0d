// SPDX-License-Identifier: GPL-3.0-or-later
// The page engine and the books drawn straight on the printer, on a printer that records.
#include "PdfText.h"
#include "RecordingPrinter.h"
#include "SlotBookFixture.h"
#include "reports/printer/clsPrintBook.h"
#include "reports/screens/PaperPrinter.h"
#include "support/TestParamName.h"

#include <QTemporaryDir>

namespace printer_book_test {

namespace {

class PrinterBookTest : public SlotBookTest
{
protected:
    RecordingPrinter printer;

    void SetUp() override
    {
        SlotBookTest::SetUp();
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    }

    // Counties of the small set's state, added with names "C01", "C02", … from the first ID.
    void addCounties(const QString& state, int firstId, int count)
    {
        for (int i = 0; i < count; ++i)
            session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                      {firstId + i, state, QStringLiteral("C%1").arg(i + 1, 2, 10, QLatin1Char('0'))});
    }

    void print(const QString& book, const PrintApplicant& applicant = {})
    {
        clsPrintBook p(session(), printer);
        p.setApplicant(applicant);
        p.Book(book);
    }

    // The texts of one page.
    QStringList pageTexts(int page) const
    {
        QStringList out;
        for (const RecordingPrinter::Item& i : printer.items) {
            if (!i.rule && i.page == page)
                out << i.text;
        }
        return out;
    }
};

TEST_F(PrinterBookTest, PageFootersNumberThePagesCentredAt14000)
{
    clsPrintBook p(session(), printer);
    p.canvas().setCurrentY(3000);
    p.PrintPageFooter();
    p.PrintPageFooter();
    ASSERT_EQ(printer.texts(), (QStringList{QStringLiteral("Page: 1"), QStringLiteral("Page: 2")}));
    for (int n = 0; n < 2; ++n) {
        const RecordingPrinter::Item& footer = printer.items.at(n);
        EXPECT_EQ(footer.page, n + 1);
        EXPECT_EQ(footer.y, 14000);
        EXPECT_EQ(footer.fontSize, 14);
        EXPECT_DOUBLE_EQ(footer.x + printer.metrics.textWidth({QStringLiteral("Arial"), 14}, footer.text) / 2, 12240 / 2);
    }
}

TEST_F(PrinterBookTest, ARuleLeavesThePrintPositionWhereItWas)
{
    clsPrintBook p(session(), printer);
    p.canvas().setCurrentY(2345);
    p.PrintRule(5);
    EXPECT_EQ(p.canvas().currentY(), 2345);
    p.canvas().print(QStringLiteral("under the rule"), true);
    ASSERT_EQ(printer.items.size(), 2);
    EXPECT_TRUE(printer.items[0].rule);
    EXPECT_EQ(printer.items[0].penWidth, 5);
    EXPECT_EQ(printer.items[0].y, 2345);
    EXPECT_EQ(printer.items[1].y, 2345);
}

TEST_F(PrinterBookTest, PhoneNumbersOfTenDigitsPrintWithHyphens)
{
    const std::pair<const char*, const char*> cases[] = {
        {"5551234567", "555-123-4567"}, {"555-123-4567", "555-123-4567"}, {"555123456", "555123456"}, {"", ""}, {"55512345678", "55512345678"}};
    for (const auto& [typed, printed] : cases)
        EXPECT_EQ(clsPrintBook::PhoneText(QLatin1String(typed)), QLatin1String(printed)) << typed;
}

// y where the block starts: with less than 5000 twips left it goes to a new page, which its own
// footer numbers; an empty field prints its label alone.
TEST_F(PrinterBookTest, TheApplicantBlockTakesANewPageWhenLessThan5000TwipsAreLeft)
{
    for (const double left : {5000.0, 4999.0}) {
        printer.items.clear();
        clsPrintBook p(session(), printer);
        PrintApplicant a;
        a.phoneNumber = QStringLiteral("5551234567");
        p.setApplicant(a);
        p.canvas().print(QStringLiteral("last row"), false);
        p.canvas().setCurrentY(15840 - left);
        p.PrintReportFooter();
        const RecordingPrinter::Item* title = printer.find(QStringLiteral("Information for Awards Manager"));
        ASSERT_NE(title, nullptr);
        const bool newPage = left < 5000;
        EXPECT_EQ(title->page, newPage ? 2 : 1) << left;
        EXPECT_EQ(title->y, newPage ? 0 : 15840 - left) << left;
        EXPECT_EQ(pageTexts(1).last(), QStringLiteral("Page: 1"));
        if (newPage)
            EXPECT_EQ(pageTexts(2).last(), QStringLiteral("Page: 2"));
        EXPECT_NE(printer.find(QStringLiteral("Call: ")), nullptr);
        EXPECT_NE(printer.find(QStringLiteral("Phone: 555-123-4567")), nullptr);
    }
}

// A book of 3 counties in its first state and 40 in its second prints 40 rows: the second state
// closes with the 37 that fit in the print, the total counts all 40; the applicant block follows
// on page 2.
TEST_F(PrinterBookTest, APlainBookPrintsStateByStateThenTheTotalAndTheApplicantOnTheNextPage)
{
    addCounties(QStringLiteral("AK"), 2, 2);
    addCounties(QStringLiteral("FL"), 307, 39);
    QList<int> counties = {Ids::AkFirst, 2, 3, Ids::FlMiamiDade};
    for (int id = 307; id < 307 + 39; ++id)
        counties << id;
    for (int n = 1; n <= counties.size(); ++n) {
        Qso q{n};
        q.county = counties[n - 1];
        addQso(q);
        credit(QStringLiteral("Book - YL"), counties[n - 1], n);
    }
    PrintApplicant a;
    a.call = QStringLiteral("K1ABC");
    print(QStringLiteral("YL"), a);

    const QStringList page1 = pageTexts(1);
    ASSERT_GE(page1.size(), 10);
    EXPECT_EQ(page1[0], QStringLiteral("Book: YL for K1ABC"));
    EXPECT_EQ(page1[1], QStringLiteral("Date: 06/15/24"));
    EXPECT_EQ(page1[2], QStringLiteral("State: Alaska"));
    EXPECT_EQ(page1[3], QStringLiteral("County Count: 4"));
    // Headings, then the rows: one line of eight columns each.
    const auto indexOf = [&page1](const char* text, int from = 0) { return page1.indexOf(QLatin1String(text), from); };
    const int completed1 = indexOf("Completed: 3");
    const int state2 = indexOf("State: Florida");
    const int completed2 = indexOf("Completed: 37");
    ASSERT_GT(completed1, 0);
    ASSERT_GT(state2, completed1);
    ASSERT_GT(completed2, state2);
    EXPECT_EQ(page1.mid(completed2 + 1), (QStringList{QStringLiteral("Total Completed: 40"), QStringLiteral("Page: 1")}));
    int rows = 0;
    for (const RecordingPrinter::Item& i : printer.items)
        rows += !i.rule && i.page == 1 && i.x == 3000 && i.text == QLatin1String("W2DEF");
    EXPECT_EQ(rows, 40);
    const QStringList page2 = pageTexts(2);
    ASSERT_FALSE(page2.isEmpty());
    EXPECT_EQ(page2.first(), QStringLiteral("Information for Awards Manager"));
    EXPECT_EQ(page2[1], QStringLiteral("Call: K1ABC"));
    EXPECT_EQ(page2.last(), QStringLiteral("Page: 2"));
    EXPECT_EQ(printer.pages(), 2);
    EXPECT_EQ(printer.documents, 1);
}

// The rows counted per state: the first state's three rows sit between its headings and its
// summary.
TEST_F(PrinterBookTest, EachStateSummaryCountsItsOwnRows)
{
    addCounties(QStringLiteral("AK"), 2, 2);
    const QList<int> counties = {Ids::AkFirst, 2, 3, Ids::IaOBrien};
    for (int n = 1; n <= counties.size(); ++n) {
        Qso q{n};
        q.county = counties[n - 1];
        addQso(q);
        credit(QStringLiteral("Book - YL"), counties[n - 1], n);
    }
    print(QStringLiteral("YL"));
    const QStringList texts = printer.texts();
    const qsizetype alaska = texts.indexOf(QStringLiteral("State: Alaska"));
    const qsizetype iowa = texts.indexOf(QStringLiteral("State: Iowa"));
    EXPECT_EQ(texts.mid(alaska, iowa - alaska).count(QStringLiteral("W2DEF")), 3);
    EXPECT_EQ(texts[iowa - 1], QStringLiteral("Completed: 3"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Completed: 1")));
    EXPECT_TRUE(texts.contains(QStringLiteral("Total Completed: 4")));
}

// The row's page check: at y 13700 the row stays; at 13701 the page closes with its footer and
// the row follows fresh column headings (no state heading) on the next page. The header and the
// state heading are four 14 point lines, so a 14 point line of a quarter of y puts the first row there.
TEST_F(PrinterBookTest, ARowPastTheThresholdGoesUnderFreshHeadingsOnTheNextPage)
{
    addQso(Qso{1});
    credit(QStringLiteral("Book - YL"), Ids::SdOglalaLakota, 1);
    for (const double y : {13700.0, 13701.0}) {
        printer.items.clear();
        printer.metrics.heights = {{14, y / 4}, {10, 0}};
        print(QStringLiteral("YL"));
        const RecordingPrinter::Item* row = printer.find(QStringLiteral("Oglala Lakota"));
        ASSERT_NE(row, nullptr);
        const bool breaks = y > 13700;
        EXPECT_EQ(row->page, breaks ? 2 : 1) << y;
        if (!breaks) {
            EXPECT_EQ(row->y, 13700);
            continue;
        }
        EXPECT_EQ(pageTexts(1).last(), QStringLiteral("Page: 1"));
        const QStringList page2 = pageTexts(2);
        EXPECT_EQ(page2.first(), QStringLiteral("Operation"));
        EXPECT_EQ(page2.mid(0, page2.indexOf(QStringLiteral("Oglala Lakota"))).filter(QStringLiteral("State:")), QStringList());
        EXPECT_EQ(row->y, 0); // the headings' lines have no height here
    }
}

// A new state whose heading would reach the page footer starts the next page: nothing on a page
// prints over its footer.
TEST_F(PrinterBookTest, AStateHeadingThatWouldReachTheFooterStartsTheNextPage)
{
    const QList<int> counties = {Ids::AkFirst, Ids::IaOBrien};
    for (int n = 1; n <= 2; ++n) {
        Qso q{n};
        q.county = counties[n - 1];
        addQso(q);
        credit(QStringLiteral("Book - YL"), counties[n - 1], n);
    }
    printer.metrics.heights = {{14, 3000}, {10, 0}};
    print(QStringLiteral("YL"));
    const RecordingPrinter::Item* iowa = printer.find(QStringLiteral("State: Iowa"));
    ASSERT_NE(iowa, nullptr);
    EXPECT_EQ(iowa->page, 2);
    EXPECT_EQ(iowa->y, 0);
    for (const RecordingPrinter::Item& i : printer.items) {
        if (i.page == 1 && i.text != QLatin1String("Page: 1"))
            EXPECT_LT(i.y, 14000) << i.text.toStdString();
    }
}

// A county with four of its five star dates: its slots add to the state's counts, not to the
// total; the full county does both.
TEST_F(PrinterBookTest, AFiveStarCountyCompletesOnlyWithAllFiveDates)
{
    addQsos(9);
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {1, 2, 3, 4});
    fillSlots(QStringLiteral("5 Star"), Ids::IaOsceola, slotsFrom(5, 5));
    print(QStringLiteral("5 Star"));
    const QStringList texts = printer.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral("Total Completed: 1")));
    // Iowa's summary: "Completed: " then the five slot counts as numbers.
    const qsizetype iowa = texts.indexOf(QStringLiteral("State: Iowa"));
    const qsizetype summary = texts.indexOf(QStringLiteral("Completed: "), iowa);
    ASSERT_GT(summary, iowa);
    EXPECT_EQ(texts.mid(summary + 1, 5), (QStringList{QStringLiteral(" 2 "), QStringLiteral(" 2 "), QStringLiteral(" 2 "),
                                                      QStringLiteral(" 2 "), QStringLiteral(" 1 ")}));
    // O'Brien prints its four dates; its fifth slot is blank.
    const RecordingPrinter::Item* obrien = printer.find(QStringLiteral("O'Brien"));
    ASSERT_NE(obrien, nullptr);
    QStringList obrienRow;
    for (const RecordingPrinter::Item& i : printer.items) {
        if (!i.rule && i.page == obrien->page && i.y == obrien->y)
            obrienRow << i.text;
    }
    EXPECT_EQ(obrienRow, (QStringList{QStringLiteral("O'Brien"), QStringLiteral("W2DEF"), QStringLiteral("01/01/21"), QStringLiteral("N3GHI"),
                                      QStringLiteral("01/02/21"), QStringLiteral("KD4XYZ"), QStringLiteral("01/03/21"),
                                      QStringLiteral("W2DEF"), QStringLiteral("01/04/21")}));
}

// Every slot layout printed to PDF, with the widest calls, and read back word by word: nothing
// lies within a quarter inch of the paper's edge, the rows print in a readable size and their
// dates in the form the screens show.
TEST_F(PrinterBookTest, EverySlotLayoutPrintedToPdfKeepsOffThePapersEdge)
{
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    addQsos(20, QDate(2026, 12, 16));
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Call] = 'KW0WWW/M'"));
    for (const char* book : {"5 Star", "5 Band", "5 Mode", "USA-PA", "Star XX"}) {
        SCOPED_TRACE(book);
        const QString name = QLatin1String(book);
        const int slotCount = name == QLatin1String("Star XX") ? 20 : name == QLatin1String("USA-PA") ? 4 : 5;
        fillSlots(name, Ids::IaOBrien, slotsFrom(1, slotCount));
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("book.pdf"));
        {
            std::unique_ptr<PaperPrinter> paper = PaperPrinter::toPdf(pdf);
            clsPrintBook p(session(), *paper);
            p.Book(name);
            ASSERT_TRUE(paper->printed());
        }
        const QList<PdfWord> words = PdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        const QStringList within = WordsWithinMargin(words, 18);
        EXPECT_TRUE(within.isEmpty()) << within.join(QLatin1Char('\n')).toStdString();
        int dates = 0;
        for (const PdfWord& w : words) {
            EXPECT_FALSE(w.text == QLatin1String("12/16/26")) << "a date in another form than the screen's";
            if (w.text == QLatin1String("16/12/26")) {
                ++dates;
                EXPECT_GE(w.yMax - w.yMin, 8.5) << "a date printed smaller than 8 points";
            }
        }
        EXPECT_GT(dates, 0);
    }
}

// Star XX: 20 rows at most, and the state's summary counts the counties holding each star.
TEST_F(PrinterBookTest, StarXXCountsFirstStarsPerStateAndPrintsTwentyCounties)
{
    addCounties(QStringLiteral("AK"), 2, 15);
    addQsos(12);
    for (int n = 0; n < 12; ++n)
        fillSlots(QStringLiteral("Star XX"), 2 + n, {n + 1});
    print(QStringLiteral("star xx"));
    const QStringList texts = printer.texts();
    EXPECT_TRUE(texts.contains(QStringLiteral(" 1 Star : 12")));
    EXPECT_TRUE(texts.contains(QStringLiteral(" 2 Stars: 0")));
    EXPECT_TRUE(texts.contains(QStringLiteral("20 Stars: 0")));
    int counties = 0;
    for (const RecordingPrinter::Item& i : printer.items)
        counties += !i.rule && i.x == 0 && i.fontSize == clsPrintBook::RowFontSize && i.text != QLatin1String("Completed: ");
    EXPECT_EQ(counties, 20);
    EXPECT_TRUE(texts.contains(QStringLiteral("Total Completed: 0")));
}

// Rows of several lines (Star XX's four, 5 Mode's two) and the state summaries go to the next
// page when they would reach the page footer: nothing on a page prints over its footer.
TEST_F(PrinterBookTest, NoRowOrSummaryPrintsOverThePageFooter)
{
    const struct
    {
        const char* book;
        int counties;
    } cases[] = {{"Star XX", 20}, {"5 Mode", 40}};
    addCounties(QStringLiteral("AK"), 2, 40);
    addQsos(20);
    for (const auto& c : cases) {
        const QString book = QLatin1String(c.book);
        const int slotCount = book == QLatin1String("Star XX") ? 20 : 5;
        for (int n = 0; n < c.counties; ++n)
            fillSlots(book, 2 + n, slotsFrom(1, slotCount));
    }
    // Row lines of several heights, so rows end at many places near the foot of a page.
    for (const auto& c : cases)
    for (const double rowLine : {150.0, 161.0, 170.0, 185.0}) {
        SCOPED_TRACE(std::string(c.book) + " with lines of " + std::to_string(rowLine));
        const QString book = QLatin1String(c.book);
        printer.metrics.heights = {{clsPrintBook::RowFontSize, rowLine}};
        printer.items.clear();
        print(book);
        int pages = 0;
        for (const RecordingPrinter::Item& i : printer.items) {
            if (i.rule || i.text.startsWith(QLatin1String("Page: ")))
                continue;
            pages = qMax(pages, i.page);
            EXPECT_LE(i.y + printer.metrics.lineHeight({QStringLiteral("Arial"), i.fontSize}), clsPrintBook::FooterY)
                << i.text.toStdString() << " on page " << i.page;
        }
        EXPECT_GE(pages, 2);
    }
}

struct KindCase
{
    const char* name;
    const char* book;
    clsPrintBook::BookKind kind;
};

class PrintedBookKindTest : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(PrintedBookKindTest, TheLayoutFollowsTheBookNameWithoutRegardToCase)
{
    EXPECT_EQ(clsPrintBook::BookKindOf(QLatin1String(GetParam().book)), GetParam().kind);
}

using K = clsPrintBook::BookKind;
INSTANTIATE_TEST_SUITE_P(Books, PrintedBookKindTest,
                         ::testing::Values(KindCase{"YlOm", "yl/om", K::YLOM}, KindCase{"FiveStar", "5 STAR", K::FiveStar},
                                           KindCase{"FiveBand", "5 Band", K::FiveBand}, KindCase{"FiveMode", "5 Mode", K::FiveMode},
                                           KindCase{"StarXX", "Star XX", K::StarXX}, KindCase{"UsaPa", "USA-PA", K::UsaPa},
                                           KindCase{"UsaPaPrefix", "USA-PA - K", K::Plain}, KindCase{"TwoMeters", " 2 Meters", K::Plain},
                                           KindCase{"OnePointTwoFive", "125 Meters", K::Plain}, KindCase{"Twentieth", "20th Time", K::Plain},
                                           KindCase{"Polaris", "(Wkd 1 Star) - Polaris", K::Plain},
                                           KindCase{"NativeAmerican", "Native American Counties", K::Plain},
                                           KindCase{"Cinco", "BINGO - Cinco", K::NotAvailable},
                                           KindCase{"MobileToMobile", "Mobile To Mobile", K::NotAvailable},
                                           KindCase{"Xmitted", "Xmitted Counties", K::NotAvailable},
                                           KindCase{"XmittedRas", "Xmitted Counties - RAS", K::NotAvailable},
                                           KindCase{"CountyChallenge", "County Challenge", K::None},
                                           KindCase{"NetControl", "Net Control Time", K::None},
                                           KindCase{"XmittedMd", "Xmitted Counties - MD", K::None}),
                         [](const auto& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(PrinterBookTest, BooksWithoutALayoutPrintNothingAndTheUnfinishedOnesSaySo)
{
    print(QStringLiteral("County Challenge"));
    print(QStringLiteral("Xmitted Counties - MD"));
    t.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    print(QStringLiteral("BINGO - Cinco"));
    EXPECT_TRUE(printer.items.isEmpty());
    EXPECT_EQ(printer.documents, 0);
}

// The View/Edit Book screen's view: the slot books print, the others only query.
TEST_F(PrinterBookTest, ViewPrintsTheSlotBooksOnly)
{
    addQsos(1);
    credit(QStringLiteral("Book - YL"), Ids::SdOglalaLakota, 1);
    clsPrintBook(session(), printer).View(QStringLiteral("YL"));
    EXPECT_EQ(printer.documents, 0);
    clsPrintBook(session(), printer).View(QStringLiteral("5 Star"));
    EXPECT_EQ(printer.documents, 1);
}

// Test Mode's book report: whether viewed or written to a file, the book goes to the printer
// with the screen's applicant fields, and no report table is filled.
TEST_F(PrinterBookTest, TestModeBookReportsGoToThePrinter)
{
    session().setTestMode(true);
    addQso(Qso{1});
    credit(QStringLiteral("Book - YL"), Ids::SdOglalaLakota, 1);
    context.printerDevice = &printer;
    context.applicant.insert(QStringLiteral("txtCall"), QStringLiteral("K1ABC"));
    context.plaque = QStringLiteral("Yes");
    for (const char* mode : {"Print", "Export"})
        run(QStringLiteral("YL"), QLatin1String(mode));
    EXPECT_EQ(printer.documents, 2);
    EXPECT_EQ(printer.texts().count(QStringLiteral("Call: K1ABC")), 2);
    EXPECT_EQ(printer.texts().count(QStringLiteral("Plaque: Yes")), 2);
    EXPECT_EQ(presenter.count, 0);
    EXPECT_TRUE(tempLog().isEmpty());
}

} // namespace

} // namespace printer_book_test
