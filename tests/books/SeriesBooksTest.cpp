// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"
#include "books/NthTimeWindows.h"
#include "core/clsSettings.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"

namespace series_books_test {

namespace {

const QString UsaCa = QStringLiteral("USA - CA");
const QString Second = QStringLiteral(" 2nd Time");
const QString Third = QStringLiteral(" 3rd Time");

// Signed in with N3GHI's awards: USA - CA on D1 = 2008-01-10, 2nd Time on D2 = 2011-07-04, so
// " 3rd Time" is open.
class SeriesBooksTest : public RebuildTest
{
protected:
    const QDate D1 = QDate(2008, 1, 10);
    const QDate D2 = QDate(2011, 7, 4);

    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks({UsaCa, Second, Third});
        signInAs(Ids::CarolCallId);
        LoadNthTimeWindows(session());
    }

    QList<qint64> idsIn(const QString& book)
    {
        QList<qint64> ids;
        for (const auto& e : entries(book))
            ids << e.second;
        return ids;
    }
};

TEST_F(SeriesBooksTest, AQsoCountsForTheBookOfTheAwardBeingWorkedTowardsOnItsDay)
{
    enum class Answer { None, Yes, No };
    struct Case
    {
        const char* what;
        QDate date;
        Answer answer; // the end-day question of the book whose award day it is
        const QString* credited;
    } cases[] = {
        {"inside the 2nd Time window", QDate(2009, 5, 1), Answer::None, &Second},
        {"after the 2nd Time award", QDate(2012, 1, 1), Answer::None, &Third},
        // The list posts " 2nd Time" first: its start day takes the QSO, so USA - CA asks nothing.
        {"USA - CA's award day", D1, Answer::None, &Second},
        {"2nd Time's award day, answered Yes", D2, Answer::Yes, &Second},
        {"2nd Time's award day, answered No", D2, Answer::No, &Third},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from an empty log: a QSO of an earlier case left in it would be a
        // later QSO of the county, posted again after this one.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        for (const QString& b : {UsaCa, Second, Third})
            fill(b, {});
        NthTime::State::of(session()).setEndDayCutOff(QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
        if (c.answer != Answer::None)
            t.prompt().expectAsk(QStringLiteral("Was the contact on: "), c.answer == Answer::Yes ? Prompt::Yes : Prompt::No);
        const qint64 id = post({.his = Ids::VaFairfax, .date = c.date});
        t.prompt().verify();
        for (const QString& b : {UsaCa, Second, Third})
            EXPECT_EQ(idsIn(b), (b == *c.credited ? QList<qint64>{id} : QList<qint64>{})) << b.toStdString();
    }
}

TEST_F(SeriesBooksTest, TheStartDayPassesOverAQsoAlreadyInThePreviousBook)
{
    const qint64 id = store({.his = Ids::VaFairfax, .date = D1});
    fill(UsaCa, {{Ids::VaFairfax, id}});
    engine().PostAll(current(), false); // USA - CA holds the county: no question
    EXPECT_TRUE(idsIn(Second).isEmpty());
}

TEST_F(SeriesBooksTest, AnEndDayNoIsRememberedSoARepostAsksNothing)
{
    t.prompt().expectAsk(QStringLiteral("For your:  2nd Time"), Prompt::No);
    const qint64 id = post({.his = Ids::VaFairfax, .date = D2, .time = "15:00"});
    t.prompt().verify();
    EXPECT_TRUE(idsIn(Second).isEmpty());

    engine().Repost(current(), nullptr, Ids::VaFairfax);
    EXPECT_TRUE(t.prompt().shown().size() == 1);
    EXPECT_TRUE(idsIn(Second).isEmpty());
    EXPECT_EQ(idsIn(Third), QList<qint64>{id});

    // A later QSO of that day is asked about again.
    t.prompt().expectAsk(QStringLiteral("Was the contact on: "), Prompt::Yes);
    const qint64 later = post({.his = Ids::VaArlington, .date = D2, .time = "16:00"});
    t.prompt().verify();
    EXPECT_EQ(entries(Second), (Entries{{Ids::VaArlington, later}}));
}

// A time as other loggers write it ("0905") is hours and minutes on the award's own day too: the
// user is asked about the day's QSOs in the order they were made, and Recalculate ends the book
// at the QSO chosen as its last, 09:05, not at noon.
TEST_F(SeriesBooksTest, AnAwardDaysFourDigitTimeIsHoursAndMinutes)
{
    const qint64 before = store({.call = "KA1AA", .callId = 0, .his = Ids::VaFairfax, .date = D2});
    const qint64 after = store({.call = "KB1BB", .callId = 0, .his = Ids::VaArlington, .date = D2});
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '0905' WHERE [QSO ID] = ?"), {before});
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '10:00:00' WHERE [QSO ID] = ?"), {after});
    // The award came between the two.
    session().userSettings().SaveBookWindowQSO(Second, clsSettings::WindowEnd::Last, before);
    session().userSettings().SaveBookWindowQSO(Third, clsSettings::WindowEnd::First, after);
    const Entries second{{Ids::VaFairfax, before}};
    const Entries third{{Ids::VaArlington, after}};

    // Posted as the entry screens post stored QSOs, in the order they were made.
    t.prompt().expectAsk(QStringLiteral("\nWith: KA1AA\nAt: 09:05\n"), Prompt::Yes);
    t.prompt().expectAsk(QStringLiteral("\nWith: KB1BB\nAt: 10:00\n"), Prompt::No);
    SqliteStatement order = log().prepare(QStringLiteral("SELECT q.[QSO ID] FROM [QSO - Master] AS q ORDER BY ") + clsQSO::PostingOrderSql());
    while (order.step()) {
        clsQSO q;
        q.ReadStored(session(), order.value(0).toLongLong());
        engine().PostAll(q, false);
    }
    t.prompt().verify();
    EXPECT_EQ(entries(Second), second);
    EXPECT_EQ(entries(Third), third);

    ASSERT_TRUE(rebuild.RecreateBook(Second));
    ASSERT_TRUE(rebuild.RecreateBook(Third));
    EXPECT_EQ(entries(Second), second);
    EXPECT_EQ(entries(Third), third);

    fill(Second, {});
    fill(Third, {});
    BookRebuild run(session());
    ASSERT_EQ(run.RecreateBookAll({BookRebuild::RecalculationRow::of(Second, QStringLiteral("All"), QStringLiteral("All")),
                                   BookRebuild::RecalculationRow::of(Third, QStringLiteral("All"), QStringLiteral("All"))}),
              BookRebuild::Outcome::Rebuilt);
    EXPECT_EQ(entries(Second), second);
    EXPECT_EQ(entries(Third), third);
}

TEST_F(SeriesBooksTest, WhileKwikLogRebuildsNoQuestionIsAskedAndTheEndDayCreditsNothing)
{
    NthTime::State::of(session()).setKwikLogRebuilding(true);
    post({.his = Ids::VaFairfax, .date = D2});
    NthTime::State::of(session()).setKwikLogRebuilding(false);
    EXPECT_TRUE(t.prompt().shown().isEmpty());
    EXPECT_TRUE(idsIn(Second).isEmpty());
}

TEST_F(SeriesBooksTest, SelfCreditGoesToTheNthTimeBooksNeverToUsaCa)
{
    // KD4XYZ holds nothing: USA - CA is his open book.
    signInAs(Ids::DaveCallId);
    LoadNthTimeWindows(session());
    const qint64 id = post({.his = Ids::VaFairfax, .mine = Ids::IaOBrien, .date = QDate(2020, 5, 1), .operationMine = "M"});
    EXPECT_EQ(entries(UsaCa), (Entries{{Ids::VaFairfax, id}}));

    signInAs(Ids::CarolCallId);
    LoadNthTimeWindows(session());
    const qint64 third = post({.his = Ids::VaArlington, .mine = Ids::IaOsceola, .date = QDate(2020, 5, 2), .operationMine = "M"});
    EXPECT_EQ(entries(Third), (Entries{{Ids::IaOsceola, -third}, {Ids::VaArlington, third}}));

    // The rebuild keeps to the same rule.
    ASSERT_TRUE(rebuild.RecreateBook(UsaCa));
    EXPECT_EQ(entries(UsaCa), (Entries{}));
    ASSERT_TRUE(rebuild.RecreateBook(Third));
    EXPECT_EQ(entries(Third), (Entries{{Ids::IaOBrien, -id}, {Ids::IaOsceola, -third}, {Ids::VaArlington, third}, {Ids::VaFairfax, id}}));
}

TEST_F(SeriesBooksTest, TheRebuildOfUsaCaPrefersAReturnedCardToAnEarlierQso)
{
    signInAs(Ids::DaveCallId);
    LoadNthTimeWindows(session());
    const qint64 early = store({.his = Ids::VaFairfax, .date = QDate(2020, 1, 1)});
    const qint64 carded = store({.his = Ids::VaFairfax, .date = QDate(2020, 2, 1)});
    const qint64 other = store({.his = Ids::VaArlington, .date = QDate(2020, 3, 1)});
    log().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Returned Date]) VALUES (7, '2020-04-01')"));
    log().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (7, ?)"), {carded});
    ASSERT_TRUE(rebuild.RecreateBook(UsaCa));
    EXPECT_EQ(entries(UsaCa), (Entries{{Ids::VaArlington, other}, {Ids::VaFairfax, carded}}));
    (void)early;
}

TEST_F(SeriesBooksTest, AClosedBookIsRebuiltFromTheDayAfterThePreviousAwardToItsOwn)
{
    // 2nd Time: previous award D1, its own D2; the end day counts in a rebuild.
    struct Row
    {
        QDate date;
        qint64 county;
        bool kept;
    } rows[] = {
        {D1, Ids::AkFirst, false},
        {D1.addDays(1), Ids::VaFairfax, true},
        {D2, Ids::VaArlington, true},
        {D2.addDays(1), Ids::MdMontgomery, false},
    };
    Entries expected;
    for (const Row& r : rows) {
        const qint64 id = store({.his = r.county, .date = r.date});
        if (r.kept)
            expected << qMakePair(r.county, id);
    }
    std::sort(expected.begin(), expected.end());
    ASSERT_TRUE(rebuild.RecreateBook(Second));
    EXPECT_EQ(entries(Second), expected);
}

// The series starts on 5 February 2015 and posting takes SSB QSOs dated after it: the rebuild
// keeps the same gate, so a QSO of that day counts in neither.
TEST_F(SeriesBooksTest, TheFirstSsbBookCountsFromTheDayAfterItsSeriesStart)
{
    useBooks({QStringLiteral("USA - SSB")});
    common().exec(QStringLiteral("INSERT OR IGNORE INTO [Award Names] ([Award ID], [Award Name]) VALUES (401, 'USA - SSB')"));
    signInAs(Ids::DaveCallId);
    LoadNthTimeWindows(session());
    store({.his = Ids::AkFirst, .date = QDate(2015, 2, 4), .mode = "SSB"});
    store({.his = Ids::VaFairfax, .date = QDate(2015, 2, 5), .mode = "SSB"});
    const qint64 first = store({.his = Ids::VaFairfax, .date = QDate(2015, 2, 6), .mode = "SSB"});
    store({.his = Ids::VaArlington, .date = QDate(2015, 2, 6), .mode = "CW"});
    // A QSO logged after the clock's now (2024-06-15 14:30 UTC) counts, as posting counts it, with
    // self credit for my county as a QSO after 15 February 2017.
    const qint64 ahead = store({.his = Ids::MdMontgomery, .date = QDate(2024, 6, 15), .time = "15:00", .mode = "SSB"});
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA - SSB")));
    EXPECT_EQ(entries(QStringLiteral("USA - SSB")), (Entries{{Ids::IaOBrien, -ahead}, {Ids::MdMontgomery, ahead}, {Ids::VaFairfax, first}}));
}

TEST_F(SeriesBooksTest, ABingoBookGivesSelfCreditInItsOwnWindowWhenTheCallFailsTheLetterTest)
{
    useBooks({QStringLiteral("BINGO"), QStringLiteral("BINGO II")});
    signInAs(Ids::AliceCallId);
    award(Ids::AliceCallId, 71, QDate(2015, 1, 1));
    LoadNthTimeWindows(session());
    // No letter of W2ABC is an initial of Fairfax, and W2DEF's station holds no star.
    const qint64 id = post({.call = "W2ABC", .his = Ids::VaFairfax, .mine = Ids::IaOsceola, .date = QDate(2020, 5, 1), .operationMine = "M"});
    EXPECT_EQ(entries(QStringLiteral("BINGO")), (Entries{}));
    EXPECT_EQ(entries(QStringLiteral("BINGO II")), (Entries{{Ids::IaOsceola, -id}}));
    EXPECT_TRUE(t.prompt().shown().isEmpty());
}

} // namespace

// A QSO changed (as an import problem's fix changes it) is posted again with the QSOs of its
// county after it: the end-day question is asked about that QSO only, naming its own county and
// state, and the others of its county count as Recalculate counts them.
TEST_F(SeriesBooksTest, AfterAChangeTheEndDayQuestionNamesTheChangedQsoOnly)
{
    const qint64 first = store({.call = "KA1AA", .callId = 0, .his = Ids::VaFairfax, .date = D2, .time = "15:00"});
    store({.call = "KB1BB", .callId = 0, .his = Ids::VaFairfax, .date = D2, .time = "16:00"});
    const qint64 alone = store({.call = "KC1CC", .callId = 0, .his = Ids::VaArlington, .date = D2, .time = "17:00"});
    engine(); // the book engine takes the reposts
    const auto repost = [&](qint64 id) {
        // The QSO last logged elsewhere leaves its own state behind in the session's QSO.
        current().setState(QStringLiteral("ZZ"));
        QsoBookPosting::ChangedQso change;
        change.qsoId = id;
        change.before = clsQSO::PostingStateOf(session().logDb(), id);
        change.after = change.before;
        bool station = false;
        LoggingState::of(session()).books().EntriesOf(id, change.entryCounties, station);
        LoggingState::of(session()).books().RepostChanged({change}, QsoBookPosting::AnyField, nullptr);
    };

    // The books as an import leaves them, made by Recalculate without a question.
    ASSERT_TRUE(rebuild.RecreateBook(Second));
    ASSERT_TRUE(t.prompt().shown().isEmpty());

    t.prompt().expectAsk(QStringLiteral("\nWith: KC1CC\nAt: 17:00\nCounty: Arlington, VA\n"), Prompt::Yes);
    repost(alone);
    t.prompt().verify();

    // KB1BB, posted again after the changed QSO in its county, is never asked about.
    t.prompt().expectAsk(QStringLiteral("\nWith: KA1AA\nAt: 15:00\nCounty: Fairfax, VA\n"), Prompt::Yes);
    repost(first);
    t.prompt().verify();
    EXPECT_EQ(t.prompt().shown().size(), 2);
    const Entries posted = entries(Second);
    EXPECT_EQ(posted, (Entries{{Ids::VaArlington, alone}, {Ids::VaFairfax, first}}));
    EXPECT_TRUE(rebuild.RecreateBook(Second));
    EXPECT_EQ(entries(Second), posted);
}

namespace {

// Ran All USA counts the counties I ran mobile, whatever county the station worked was in: a
// station of no known county (9999) or DX (0) credits my county when posted, and Recalculate of
// the book alone or of every book keeps that credit.
class RanAllUsaTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        awardName(2001, QStringLiteral("Ran All USA I"));
        awardName(2002, QStringLiteral("Ran All USA II"));
        QStringList every;
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            every << b.name;
        useBooks(every);
        LoadNthTimeWindows(session());
    }
};

TEST_F(RanAllUsaTest, MyCountyIsCreditedWhateverHisCountyIs)
{
    const QString book = QStringLiteral("Ran All USA I");
    // A Mobile Run stores a station of no known county with his operation "U".
    const qint64 unknown = post({.his = Ids::NoCounty, .mine = Ids::VaArlington, .date = QDate(2020, 5, 1), .operationHis = "U", .operationMine = "M"});
    const qint64 dx = post({.call = "G4ABC", .callId = 0, .his = Ids::DxCounty, .mine = Ids::MdMontgomery, .date = QDate(2020, 5, 2), .operationMine = "M"});
    // Fixed stations of mine earn nothing.
    post({.his = Ids::NoCounty, .mine = Ids::VaFairfax, .date = QDate(2020, 5, 3)});
    const Entries posted{{Ids::MdMontgomery, dx}, {Ids::VaArlington, unknown}};
    EXPECT_EQ(entries(book), posted);

    ASSERT_TRUE(rebuild.RecreateBook(book));
    EXPECT_EQ(entries(book), posted) << "Recalculate of the book";
    ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    EXPECT_EQ(entries(book), posted) << "Recalculate of every book";
}

} // namespace

} // namespace series_books_test
