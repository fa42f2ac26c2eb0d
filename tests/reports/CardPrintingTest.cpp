// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "reports/cards/CardReports.h"
#include "reports/cards/CardsState.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/ReportPdfWriter.h"
#include "reports/screens/ReportPreview.h"
#include "support/FixtureBuilder.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"
#include "PdfText.h"

#include <QAction>
#include <QApplication>
#include <QWidget>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace card_printing_test {

namespace {

const QString UsaCa = QStringLiteral("USA - CA");
// The call that qso() logs unless a test names another, and the one the cards are printed for.
const QString Him = QStringLiteral("W2DEF");
const QString MrcQuestion = QStringLiteral("Press 'OK' to create a ZELOR Vurida MRC record");
const QString QslQuestion = QStringLiteral("Press 'OK' to create a ZELOR Vurida QSL record");

// A presenter that keeps the design and rows it was given and plans their pages.
class PlanningPresenter : public ReportPresenter
{
public:
    // Keeps a copy of the design but just the row count of the data. It returns at once, so for
    // the caller the preview is closed as soon as it was shown.
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override
    {
        shown = design;
        rows = data.rowCount();
        static const Report::AverageTextMeasurer measurer;
        pages = Report::Layout(design, data, measurer, context).pageCount();
    }
    // Empty until something is presented. Tests read the design's name through it, so they depend
    // on the preview having come up.
    std::optional<Report::Design> shown;
    int rows = 0;
    int pages = 0;
};

// Signed in as K1ABC on the full county list with the USA - CA books; QSOs and cards by hand.
class CardPrintingTest : public ::testing::Test
{
public:
    // The Call ID of K1ABC, set below in both the session and the directory's own entry.
    static constexpr qint64 Me = 2100;
    static constexpr qint64 FlAlachua = 294;
    static constexpr qint64 ArHempstead = 100; // the first of 23 Arkansas counties in a row

    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Me);
        CountyHunterDirectory::of(session()).own().setCurrentCall(QStringLiteral("K1ABC"));
        CountyHunterDirectory::of(session()).own().setCallID(Me);
        // Tests read and fill the USA - CA table directly, and posting a card writes to it, so the
        // book tables have to exist before the first print.
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(db(), book.table, book.shape);
        card().setBook(UsaCa);
        clsSettings& prefs = session().userSettings();
        // Previews therefore use the 4x6 designs unless a test changes the size.
        prefs.setPreferenceMRCSize(QStringLiteral("MRC4x6"));
        prefs.setPreferenceMRCTopMargin3x5(clsSettings::DefaultMRCTopMargin3x5);
        prefs.setPreferenceMRCLeftMargin3x5(clsSettings::DefaultMRCLeftMargin3x5);
        prefs.setPreferenceMRCBottomMargin3x5(clsSettings::DefaultMRCBottomMargin3x5);
        prefs.setPreferenceMRCTopMargin4x6(clsSettings::DefaultMRCTopMargin4x6);
        prefs.setPreferenceMRCLeftMargin4x6(clsSettings::DefaultMRCLeftMargin4x6);
        prefs.setPreferenceMRCBottomMargin4x6(clsSettings::DefaultMRCBottomMargin4x6);
        // With 15 lines to a card, 23 QSOs make one full card and one of 8.
        state().setCardLinesPerCard(15);
    }

    Session& session() { return t.session(); }
    SqliteDatabase& db() { return session().logDb(); }
    CardsState& state() { return CardsState::of(session()); }
    // The one current card held by the session's state, so the book chosen in SetUp still applies
    // when a test calls card() again to print.
    clsMRC& card() { return state().currentCard(); }
    ScriptedPrompt& prompt() { return t.prompt(); }

    // The Call ID is 1500 whatever call is passed, so QSOs of different calls differ by the call's
    // text alone. The two RST values differ on purpose: a printed line shows 579, my own, and not
    // 599.
    void qso(qint64 id, qint64 county, const QString& date, const QString& time = QStringLiteral("12:34:56"), const QString& call = Him,
             const QString& mode = QStringLiteral("CW"))
    {
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                 "[Frequency], [Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                 "VALUES (?, ?, 1500, ?, 595, ?, ?, 7.0315, ?, '40', 599, 579, 'M', 'F')"),
                  {id, call, county, date, time, mode});
    }
    // The call's QSOs 1..n, one a day in the n Arkansas counties from Hempstead on.
    void qsosInCounties(int n)
    {
        // Dates, IDs and counties rise together, so a card's order is easy to predict: for n = 23
        // the last QSO is ID 23 in county 122 on 2021-01-23.
        for (int i = 0; i < n; ++i)
            qso(i + 1, ArHempstead + i, QDate(2021, 1, 1).addDays(i).toString(Qt::ISODate));
    }
    // The card counts as sent on 2021-02-01 and stays open unless a returned date is given. The
    // QSO IDs are not checked against the log, which lets a test put a missing QSO on a card.
    void makeCard(qint64 number, const QList<qint64>& qsos, const QVariant& returned = {})
    {
        db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, 'MRC')"),
                  {number, QStringLiteral("2021-02-01"), returned});
        for (qint64 id : qsos)
            db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, id});
    }
    // Runs a query and gives each row as its cells joined by "|". Without an ORDER BY in the query
    // the order of the rows is up to SQLite.
    QStringList rows(const QString& sql)
    {
        QStringList out;
        SqliteStatement st = db().prepare(sql);
        while (st.step()) {
            QStringList cells;
            // A null prints as "-" and an empty text as nothing, so a comparison can tell the two
            // apart.
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.value(i).isNull() ? QStringLiteral("-") : st.value(i).toString());
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // "card:line:QSO" of each written card line.
    QStringList cardLines() { return rows(QStringLiteral("SELECT [MRC ID], [Contact Count], [QSO ID] FROM [Temp - MRC] ORDER BY rowid")).replaceInStrings(QStringLiteral("|"), QStringLiteral(":")); }
    QString caption(const QString& design, const QString& section, const QString& control)
    {
        // Reads the design kept in the session's state. The print calls set its captions, so they
        // can be checked without opening a preview.
        return state().reports().design(design).require(section, control).caption;
    }
    // Presents the MRC preview to a planner and closes it.
    PlanningPresenter showMrc()
    {
        PlanningPresenter planner;
        // The questions about creating the cards come during this call, once the planner has
        // returned, so a test must script its answers beforehand. EXPECT is used because ASSERT
        // cannot leave a function that returns a value.
        EXPECT_TRUE(ShowMRCReport(session(), planner));
        return planner;
    }

    // Holds the session, the scripted prompt and the files. googletest builds a new fixture for
    // each test, so no log or setting carries over between tests.
    TestSession t;
};

// ---------------------------------------------------------------------------------------------
// Which QSOs new cards carry

TEST_F(CardPrintingTest, TwentyThreeCountiesFillACardOfFifteenAndTheNextOfEightAndEachIsOffered)
{
    qsosInCounties(23);
    qint64 number = 7;
    // The number goes in by reference as the first card's and moves on with each further card. The
    // call is passed in lower case while the log holds W2DEF.
    EXPECT_EQ(card().PrintMRC(number, QStringLiteral("w2def")), 23);
    EXPECT_EQ(number, 8) << "the number ends as the last card's";
    const QStringList lines = cardLines();
    ASSERT_EQ(lines.size(), 23);
    EXPECT_EQ(lines.first(), QStringLiteral("7:1:1"));
    EXPECT_EQ(lines.at(14), QStringLiteral("7:15:15"));
    // The sixteenth QSO opens card 8, and its line count starts again at 1.
    EXPECT_EQ(lines.at(15), QStringLiteral("8:1:16"));
    EXPECT_EQ(lines.last(), QStringLiteral("8:8:23"));

    // One question per card, in card order.
    prompt().expectAsk(MrcQuestion, Prompt::Ok).expectAsk(MrcQuestion, Prompt::Ok);
    const PlanningPresenter shown = showMrc();
    EXPECT_EQ(shown.shown->name, QStringLiteral("DRMrc4x6"));
    EXPECT_EQ(shown.pages, 2) << "a page per card";
    EXPECT_TRUE(state().CardPreviewClosed());
    // Both cards were accepted, so each has its QSOs stored under its own number, 15 and 8.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], count(*) FROM [MRC - Data] GROUP BY [MRC ID]")), (QStringList{"7|15", "8|8"}));
    // Closing again offers nothing: the print's cards were offered once.
    showMrc();
}

TEST_F(CardPrintingTest, EachCountyGetsItsEarliestQsoThatIsOnNoCard)
{
    const qint64 a = ArHempstead, b = ArHempstead + 1, c = ArHempstead + 2;
    // Each case fills an empty log and names the QSOs that a print for W2DEF must pick from it.
    const struct
    {
        const char* name;
        std::function<void(CardPrintingTest&)> log;
        QStringList printed; // QSO IDs in card order
    } cases[] = {
        {"two QSOs in one county: the earlier by date and time, whatever its ID",
         [=](CardPrintingTest& f) {
             // QSO 2 is an hour earlier on the same day and wins over QSO 1. QSO 3 comes first on
             // the card although its county ID is higher, because the lines follow the date of the
             // chosen QSOs.
             f.qso(1, a, QStringLiteral("2021-03-01"), QStringLiteral("10:00:00"));
             f.qso(2, a, QStringLiteral("2021-03-01"), QStringLiteral("09:00:00"));
             f.qso(3, b, QStringLiteral("2021-01-01"));
         },
         {"3", "2"}},
        {"a QSO on an open card is not printed again; the county's next uncarded QSO is",
         [=](CardPrintingTest& f) {
             f.qso(1, a, QStringLiteral("2021-01-01"));
             f.qso(2, a, QStringLiteral("2021-02-01"));
             f.qso(3, b, QStringLiteral("2021-03-01"));
             // Card 4 holds QSOs 1 and 3 and has not come back. The first county still has QSO 2
             // to offer, the second has nothing left.
             f.makeCard(4, {1, 3});
         },
         {"2"}},
        {"a county whose book entry came back on a card is left out",
         [=](CardPrintingTest& f) {
             f.qso(1, a, QStringLiteral("2021-01-01"));
             f.qso(2, a, QStringLiteral("2021-02-01"));
             f.qso(3, b, QStringLiteral("2021-03-01"));
             // Unlike the case above, the card came back and the book holds QSO 1 for the county.
             // The county needs no further card, so QSO 2 is left out although it is on none.
             f.makeCard(4, {1}, QStringLiteral("2021-04-01"));
             f.db().exec(QStringLiteral("INSERT INTO [Book - USA - CA] ([County ID], [QSO ID]) VALUES (?, 1)"), {a});
         },
         {"3"}},
        {"other calls, DX and independent cities are left out; the call matches in any case",
         [=](CardPrintingTest& f) {
             f.qso(1, a, QStringLiteral("2021-01-01"), QStringLiteral("12:00:00"), QStringLiteral("N3GHI"));
             // QSOs 2 and 3 belong to the right call and are dropped for their county IDs, 0 and
             // 5001. QSO 4 is stored as "w2Def" and still found.
             f.qso(2, 0, QStringLiteral("2021-01-02"));
             f.qso(3, 5001, QStringLiteral("2021-01-03"));
             f.qso(4, c, QStringLiteral("2021-01-04"), QStringLiteral("12:00:00"), QStringLiteral("w2Def"));
         },
         {"4"}},
    };
    for (const auto& c : cases) {
        // The cases reuse the same QSO IDs, so the log, cards and book are emptied first. Temp -
        // MRC is left out on purpose of the comparison below: each print has to replace the lines
        // of the one before, or they would show up in the result.
        for (const char* table : {"QSO - Master", "MRC - Data", "MRC - Status", "Book - USA - CA"})
            db().exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));
        c.log(*this);
        qint64 number = 1;
        card().PrintMRC(number, Him);
        EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID] FROM [Temp - MRC] ORDER BY rowid")), c.printed) << c.name;
    }
}

TEST_F(CardPrintingTest, ALineCarriesItsQsoAndTheCardTheCallsMembershipNumber)
{
    // The time has seconds and the mode is not the default, so the line checked below proves that
    // the time is cut to 07:05 and the mode comes from the QSO.
    qso(1, ArHempstead, QStringLiteral("2021-03-01"), QStringLiteral("07:05:09"), Him, QStringLiteral("FT8"));
    const struct
    {
        const char* name;
        // An empty prefix is not null, so the second case does get a directory row, one without
        // membership data.
        QVariant prefix; // no row at all when both are null
        QVariant number;
        QString expected;
    } cases[] = {
        // A call that holds no membership number prints no number line, never a made-up one.
        {"no directory row", {}, {}, QString()},
        {"a station that is not a member", QStringLiteral(""), {}, QString()},
        {"a prefix without a number", QStringLiteral("K"), 0, QString()},
        {"prefix and number", QStringLiteral("K"), 123, QStringLiteral("K-00123")},
    };
    for (const auto& c : cases) {
        // Takes away the row of the case before, whose membership number would otherwise still be
        // found.
        db().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Current Call] = ?"), {Him});
        if (!c.prefix.isNull() || !c.number.isNull())
            db().exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [ZELOR Prefix], [ZELOR Number]) VALUES (1500, ?, ?, ?)"),
                      {Him, c.prefix, c.number});
        // Printing may change the number, so each case starts again from 3.
        qint64 number = 3;
        card().PrintMRC(number, Him);
        // One print fills the captions of both card sizes, whichever size is set in the
        // preferences.
        for (const char* design : {"DRMrc3x5", "DRMrc4x6"}) {
            EXPECT_EQ(caption(QLatin1String(design), QStringLiteral("GroupZelorNumber"), QStringLiteral("lblZELORNumber")),
                      c.expected.isEmpty() ? QString() : QStringLiteral("ZELOR Number: ") + c.expected)
                << c.name;
            // The second number's caption must be blank in each case, even when the first one is
            // printed.
            EXPECT_EQ(caption(QLatin1String(design), QStringLiteral("GroupZelorNumber"), QStringLiteral("lblUSACANumber")), QString());
        }
        // The membership number is written on the line as well as in the caption; for prefix K and
        // number 123 it is K-00123, padded to five digits.
        EXPECT_EQ(rows(QStringLiteral("SELECT [Contact Count], [MRC ID], [State ID], [County], [From Call], [My Call], [ZELOR Number], [Mode], "
                                      "[Date], [Time], [RST], [Frequency], [QSO ID] FROM [Temp - MRC]")),
                  QStringList{QStringLiteral("1|3|AR|Hempstead|W2DEF|K1ABC|%1|FT8|2021-03-01|07:05|579|7.0315|1").arg(c.expected)})
            << c.name;
    }
}

// ---------------------------------------------------------------------------------------------
// Reprints, the test card and QSL cards

TEST_F(CardPrintingTest, AReprintKeepsEveryLineUnderItsNumberAndOffersNothing)
{
    qsosInCounties(15);
    makeCard(5, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 99}); // QSO 99 is not in the log
    session().userSettings().setPreferenceMRCSize(QStringLiteral("MRC3x5"));
    // Sixteen lines are more than ten, yet a reprint must not start a new card number, since the
    // card already exists under number 5.
    state().setCardLinesPerCard(10);
    // The count includes the line for QSO 99, which the log does not hold.
    EXPECT_EQ(card().PrintMRCReprint(5, Him), 16);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [MRC ID] FROM [Temp - MRC]")), QStringList{"5"});
    EXPECT_EQ(state().CardLinesPerCard(), 10);
    // The missing QSO's line prints its number and nothing else of a QSO.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Contact Count], [From Call], [State ID], [County], [Mode], [Time], [RST], [Frequency] "
                                  "FROM [Temp - MRC] WHERE [QSO ID] = 99")),
              QStringList{"1|W2DEF|||-|-|-|-"});
    const PlanningPresenter shown = showMrc(); // the scripted prompt fails on any question
    EXPECT_EQ(shown.shown->name, QStringLiteral("DRMrc3x5"));
    EXPECT_EQ(shown.pages, 2) << "sixteen lines run onto a second page of the card";
    // The reprint leaves the stored card as it was, with its first sent date.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date] FROM [MRC - Status]")), QStringList{"5|2021-02-01"});
}

TEST_F(CardPrintingTest, TheTestCardFillsOneCardOfFloridaCountiesThatPrintsMadeUpValuesAndIsNeverOffered)
{
    // A QSO whose ID a made-up line might take for its own.
    qso(FlAlachua + 12300, FlAlachua, QStringLiteral("2021-01-01"), QStringLiteral("23:45:00"), Him, QStringLiteral("RTTY"));
    // The expected line count and last county for each card size: the list starts at Alachua, and
    // its tenth county is Clay, its fifteenth Dixie.
    const struct
    {
        const char* size;
        int lines;
        const char* last;
    } cases[] = {{"MRC3x5", 10, "Clay"}, {"MRC4x6", 15, "Dixie"}};
    for (const auto& c : cases) {
        session().userSettings().setPreferenceMRCSize(QLatin1String(c.size));
        // A value that neither size uses, so the check after the print shows that the test card
        // sets the lines per card itself.
        state().setCardLinesPerCard(1);
        EXPECT_EQ(card().PrintMRCTest(), c.lines) << c.size;
        EXPECT_EQ(state().CardLinesPerCard(), c.lines) << c.size;
        const QStringList lines =
            rows(QStringLiteral("SELECT [MRC ID], [From Call], [County], [Mode], [Time], [RST], [Frequency] FROM [Temp - MRC] ORDER BY rowid"));
        ASSERT_EQ(lines.size(), c.lines) << c.size;
        // The first line is for Alachua, the county of the logged RTTY QSO at 23:45. SSB at 01:00
        // shows that nothing was looked up in the log.
        EXPECT_EQ(lines.first(), QStringLiteral("9999|CORVATH|Alachua|SSB|01:00|59|14.336")) << c.size;
        EXPECT_EQ(lines.last(), QStringLiteral("9999|CORVATH|%1|SSB|01:00|59|14.336").arg(QLatin1String(c.last))) << c.size;
        // No answer is scripted, so a question about creating card 9999 would fail the test.
        const PlanningPresenter shown = showMrc(); // asks nothing
        EXPECT_EQ(shown.pages, 1) << c.size;
    }
    // Checked after both previews were closed: neither size left a card record.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [MRC - Status]")), QStringList{"0"});
}

TEST_F(CardPrintingTest, AQslCardIsHeadedWithTheSenderAndItsDatesAndOfferedAsAQslRecord)
{
    qso(1, ArHempstead, QStringLiteral("2021-03-01"));
    // The name heading the card is put together from the first and last name of the directory's
    // own entry.
    CountyHunterDirectory::of(session()).own().setFirstName(QStringLiteral("Alice"));
    CountyHunterDirectory::of(session()).own().setLastName(QStringLiteral("Smith"));
    const struct
    {
        const char* name;
        // The dates as typed for the card, then the captions they lead to. Without a date the
        // caption says so instead of staying blank.
        QString sent;
        QString returned;
        QString sentCaption;
        QString returnedCaption;
    } cases[] = {
        {"no dates", {}, {}, QStringLiteral("No QSL Sent Date: "), QStringLiteral("No QSL Returned Date")},
        {"both dates", QStringLiteral("2021-04-02"), QStringLiteral("2021-05-03"), QStringLiteral("QSL Sent on: 04/02/21"),
         QStringLiteral("QSL Returned on: 05/03/21")},
    };
    for (const auto& c : cases) {
        // The dates have to be set before the print, which turns them into captions: 2021-04-02
        // becomes 04/02/21, month first.
        state().setCardSentDateText(c.sent);
        state().setCardReturnedDateText(c.returned);
        // Takes the card number and the ID of the single QSO the card is for, and returns the one
        // line written.
        EXPECT_EQ(card().PrintQSL(100001, 1), 1) << c.name;
        // SetUp left this at 15; a QSL card carries one QSO.
        EXPECT_EQ(state().CardLinesPerCard(), 1);
        const QString header = QStringLiteral("Header");
        // The two sizes word this caption differently, so they are checked apart from the captions
        // they share.
        EXPECT_EQ(caption(QStringLiteral("DRQsl3x5"), header, QStringLiteral("lblMRCNumber")), QStringLiteral("QSL # 100001"));
        EXPECT_EQ(caption(QStringLiteral("DRQsl4x6"), header, QStringLiteral("lblMRCNumber")), QStringLiteral("QSL #: 100001"));
        for (const char* design : {"DRQsl3x5", "DRQsl4x6"}) {
            const QString d = QLatin1String(design);
            EXPECT_EQ(caption(d, header, QStringLiteral("lblFromARS")), QStringLiteral("K1ABC"));
            EXPECT_EQ(caption(d, header, QStringLiteral("lblName")), QStringLiteral("Alice Smith"));
            EXPECT_EQ(caption(d, header, QStringLiteral("lblMisc")), QStringLiteral("Print a copy for your paper records"));
            EXPECT_EQ(caption(d, header, QStringLiteral("lblDateSent")), c.sentCaption) << c.name;
            EXPECT_EQ(caption(d, header, QStringLiteral("lblDateReturned")), c.returnedCaption) << c.name;
        }
    }
    // The loop's last pass left card 100001 printed with both dates, and that is the card offered
    // here. The first pass was replaced, so there is one question and one row.
    prompt().expectAsk(QslQuestion, Prompt::Ok);
    PlanningPresenter planner;
    EXPECT_TRUE(ShowQSLReport(session(), planner));
    EXPECT_EQ(planner.shown->name, QStringLiteral("DRQsl4x6"));
    EXPECT_EQ(planner.rows, 1);
    // The typed dates go into the record, and it is marked as sent by QSL, where the other cards
    // say MRC.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via] FROM [MRC - Status]")),
              QStringList{"100001|2021-04-02|2021-05-03|QSL"});
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [QSO ID] FROM [MRC - Data]")), QStringList{"100001|1"});
}

// ---------------------------------------------------------------------------------------------
// Creation after the preview

TEST_F(CardPrintingTest, CancelAtTheSecondCardKeepsTheFirstPostedAsSentWithoutASentDate)
{
    qsosInCounties(23);
    // Without typed dates the record gets nulls, not today's date.
    state().setCardSentDateText({});
    state().setCardReturnedDateText({});
    qint64 number = 1;
    card().PrintMRC(number, Him);
    prompt().expectAsk(MrcQuestion, Prompt::Ok).expectAsk(MrcQuestion, Prompt::Cancel);
    showMrc();
    // The second card was cancelled and leaves no record, but the first, already stored by then,
    // stays.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via] FROM [MRC - Status]")),
              QStringList{"1|-|-|MRC"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), min([QSO ID]), max([QSO ID]) FROM [MRC - Data] WHERE [MRC ID] = 1")), QStringList{"15|1|15"});
    // The book takes the 15 QSOs although the card has no sent date: creating the card is enough
    // to post them.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), min([QSO ID]), max([QSO ID]) FROM [Book - USA - CA]")), QStringList{"15|1|15"})
        << "the first card's QSOs are posted as sent";
    // One created card is enough for this to be true, even though the last answer was Cancel.
    EXPECT_TRUE(state().CardCreated());
}

TEST_F(CardPrintingTest, AReturnedDateThatIsNoDateCreatesNothingOfTheCardAndSaysWhy)
{
    qsosInCounties(2);
    // The sent date is valid, so the returned date alone is what stops the card.
    state().setCardSentDateText(QStringLiteral("2021-04-02"));
    state().setCardReturnedDateText(QStringLiteral("2021-13-40"));
    qint64 number = 1;
    card().PrintMRC(number, Him);
    // The date is checked after the user has agreed to create the card, so the question comes
    // first and the message, which quotes the text as typed, second.
    prompt().expectAsk(MrcQuestion, Prompt::Ok).expectTell(QStringLiteral("2021-13-40"));
    showMrc();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [MRC - Status]")), QStringList{"0"});
    // The book is checked as well as the card, because a refusal halfway could leave QSOs posted
    // for a card that does not exist.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [Book - USA - CA]")), QStringList{"0"});
    EXPECT_TRUE(state().CardPreviewClosed());
}

// ---------------------------------------------------------------------------------------------
// The printed cards

TEST_F(CardPrintingTest, ThePdfHasAPagePerCardWithItsCaptionsAndTheFirstTextAtTheTopMargin)
{
    session().userSettings().setPreferenceMRCSize(QStringLiteral("MRC3x5"));
    qsosInCounties(3);
    // A card to a QSO: three small cards, each on its own page.
    state().setCardLinesPerCard(1);
    // The three cards get the numbers 41, 42 and 43, which the loop below looks for page by page.
    qint64 number = 41;
    card().PrintMRC(number, Him);
    const QString pdf = t.filePath(QStringLiteral("cards.pdf"));
    ReportPdfWriter writer(pdf);
    // One answer for three cards: Cancel at the first ends the offers, so cards 42 and 43 are not
    // asked about.
    prompt().expectAsk(MrcQuestion, Prompt::Cancel);
    ASSERT_TRUE(ShowMRCReport(session(), writer));
    ASSERT_TRUE(writer.written());
    EXPECT_TRUE(RunTool(QStringLiteral("pdfinfo"), {pdf}).contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))));
    // Pages are separated by form feeds. The one after the last page would add an empty entry,
    // which is skipped.
    const QStringList pages = PdfText(pdf).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    // Stops the test here if there are fewer pages, since the loop indexes the first three. The
    // exact count was already checked through pdfinfo.
    ASSERT_GE(pages.size(), 3);
    for (int p = 0; p < 3; ++p) {
        for (const char* text : {"To Call:", "From Call:", "MRC #:", "No", "State", "County", "Date", "Time", "RST", "MHZ", "Mode",
                                 "Printed By Vurida:", "Signature:", "W2DEF", "K1ABC"})
            EXPECT_TRUE(pages[p].contains(QLatin1String(text))) << "page " << p + 1 << " lacks " << text;
        EXPECT_TRUE(pages[p].contains(QString::number(41 + p))) << "page " << p + 1;
    }
    // The first word's top, in points from the top of the page.
    const QString bbox = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                                               QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    // Larger than any position on a page. If no word is found it keeps this value and the upper
    // limit below fails.
    double top = 1e9;
    // Takes the smallest yMin of all words, as the first one listed need not be the highest on the
    // page.
    for (const QRegularExpressionMatch& m : QRegularExpression(QStringLiteral("yMin=\"([0-9.]+)\"")).globalMatch(bbox))
        top = qMin(top, m.captured(1).toDouble());
    // In points the limits are 21.6 and 7.2, on either side of the margin's 14.4, which leaves
    // room for the gap between the edge of a text box and its word.
    EXPECT_LT(top, 0.3 * 72) << "the card starts at the 0.2 inch top margin";
    EXPECT_GT(top, 0.1 * 72);
    // The first card as a picture, for a person to look at.
    QString picture = ScreenshotPath(QStringLiteral("CardPdf3x5"));
    // Drops the four characters of the file extension, because pdftoppm adds ".png" to the name it
    // is given.
    picture.chop(4);
    RunTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("120"), QStringLiteral("-f"), QStringLiteral("1"),
                                         QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-singlefile"), QStringLiteral("-png"), pdf,
                                         picture});
}

TEST_F(CardPrintingTest, ThePreviewOfACardFitsAtBothSizes)
{
    // Twelve lines fit on one card of 15, so there is a single question to answer.
    qsosInCounties(12);
    qint64 number = 1;
    card().PrintMRC(number, Him);
    ReportPreview preview(prompt());
    // The checks sit in a callback. Without this flag the test would pass unnoticed if the
    // callback were never run.
    bool inspected = false;
    // Runs while ShowMRCReport has the dialog open, so the locals it captures by reference are
    // still alive.
    preview.setInspector([&](QWidget& dialog) {
        inspected = true;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("4x6 MRC"));
        EXPECT_EQ(dialog.findChild<QAction*>(QStringLiteral("actSaveText")), nullptr) << "cards have no text export";
        EXPECT_NE(dialog.findChild<QAction*>(QStringLiteral("actSavePdf")), nullptr);
        dialog.show();
        ExpectFitsAtBothSizes(&dialog, QStringLiteral("CardPreview"));
    });
    // Has to be scripted before the report is shown, as the question follows within that call when
    // the preview closes.
    prompt().expectAsk(MrcQuestion, Prompt::Cancel);
    ShowMRCReport(session(), preview);
    EXPECT_TRUE(inspected);
}

} // namespace

} // namespace card_printing_test
