// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsFixture.h"
#include "core/clsSettings.h"
#include "needs/NeedsLoadStatus.h"

namespace needs_follow_test {

namespace {

// The leading space belongs to the book's name; without it the catalogue lookups would ask for
// another name.
const QString Twenty = QStringLiteral(" 20 Meters");

// Collects the lines the engine reports while it follows changes, so the test can tell which books
// were made again and in which order.
class StatusLines : public NeedsLoadStatus
{
public:
    void clear() override { lines.clear(); }
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

using Ids = FixtureBuilder::Ids;
const char* const Gemini = "(Wkd 2 Stars) - Gemini";
// Marks a written book that has no County ID to report. The book still gets an entry in the
// changed counties, with an empty set.
constexpr qint64 NoCounty = -1;

QString table(const char* book)
{
    return SchemaNames::QuoteTableName(BookCatalogue::TableOf(QLatin1String(book)));
}
// The quoted column of slot n, counted from 1. The book must be in the catalogue, as the result of
// find is used unchecked.
QString slot(const char* book, int n)
{
    return SchemaNames::QuoteColumnName(BookCatalogue::find(QLatin1String(book))->slotColumn(n));
}

// Book rows written as a repost writes them, and the counties (with their books) written.
struct FollowCase
{
    const char* name;
    // A plain function pointer, so the lambdas in followCases cannot capture; they reach the
    // tables through table() and slot().
    void (*write)(SqliteDatabase& log);
    // Must name each county that write touches, because the engine is told of nothing else. Books
    // stand in load order, since the expected status lines are built in the order given here.
    QList<QPair<const char*, qint64>> written; // book, County ID (NoCounty: a book keyed by station)
    // Whether the bank must differ after the follow. False guards the case where a row is
    // rewritten with the same values.
    bool changesNeeds;

    // Lets GoogleTest print the case by its name instead of dumping the bytes of the struct.
    friend void PrintTo(const FollowCase& c, std::ostream* os) { *os << c.name; }
};

// The needs of a county list as a load of its books gives them: every tracked book below with
// some counties credited, 20 m lacking only Fairfax, Big Rig complete.
class NeedsFollowTest : public NeedsTest, public ::testing::WithParamInterface<FollowCase>
{
protected:
    // Builds a log with complete, partly filled and empty books, then loads all needs once. That
    // load is the state from which each case's follow starts.
    void SetUp() override
    {
        NeedsTest::SetUp();
        trackOnly({{Twenty, 1},
                   {QStringLiteral("5 Band"), 2},
                   {QStringLiteral("Big Rig"), 3},
                   {QStringLiteral("5 Mode"), 4},
                   {QStringLiteral("Star XX"), 5},
                   {QStringLiteral("YL/OM"), 6},
                   {QStringLiteral("(Wkd 2 Stars) - Gemini"), 7}});
        const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
        const char* modes[] = {"CW", "SSB", "RTTY"};
        // QSOs 101 to 120 cycle through three calls and three modes together: 101 is W2DEF on CW,
        // 102 is N3GHI on SSB, 103 is KD4XYZ on RTTY and 104 is W2DEF on CW again. The slots
        // filled below refer to these IDs.
        for (int n = 0; n < 20; ++n)
            addQso(101 + n, QLatin1String(calls[n % 3]), QLatin1String(modes[n % 3]));
        const QStringList bands{QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("80"), QStringLiteral("15"), QStringLiteral("10")};
        // Preferences count from 1 and the list from 0, so preference 4 is the 15 m band.
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, bands[n - 1]);
        QList<qint64> worked = allCounties();
        worked.removeAll(Ids::VaFairfax);
        credit(Twenty, worked);
        credit(QStringLiteral("Big Rig"), allCounties());
        // Zeros leave slots 2 and 4 empty, so O'Brien is still needed, while Osceola in the next
        // line has all five slots filled.
        fillSlots(QStringLiteral("5 Band"), Ids::IaOBrien, {101, 0, 103, 0, 105});
        fillSlots(QStringLiteral("5 Band"), Ids::IaOsceola, {101, 102, 103, 104, 105});
        fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, {101, 102});
        fillSlots(QStringLiteral("5 Mode"), Ids::MdMontgomery, {101, 102, 103, 104, 105});
        fillSlots(QStringLiteral("Star XX"), Ids::IaOBrien, {101, 102, 103});
        fillSlots(QStringLiteral("YL/OM"), Ids::IaOsceola, {101});
        // Gemini is closed at 150 stations.
        log().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150) "
                                  "INSERT INTO %1 ([Call ID], [QSO ID]) SELECT i, i FROM n").arg(table(Gemini)));
        // Loaded after the rows are written, so none of them counts as a change. A book that
        // failed to load would make the later comparisons meaningless, hence the fatal check.
        engine().LoadAllBooksNeeds(QLatin1String(Me));
        ASSERT_TRUE(engine().failedBooks().isEmpty()) << engine().failedBooks().join(QLatin1Char('\n')).toStdString();
    }

    // Every need of the user's bank, book by book in load order, and the needed books.
    QStringList bank()
    {
        // Flattens the bank into text, so that two states can be compared with one equality and a
        // difference shows up as a readable line.
        NeedBank& needs = NeedsState::of(session()).userBank();
        QStringList lines{QStringLiteral("listed: ") + needs.neededBooks().names().join(QLatin1Char('|'))};
        // Books of a series can share one collection. Remembering its address lists the collection
        // once, at the first of its books.
        QSet<const colBookNeeds*> seen;
        for (const BookCatalogue::Book& book : BookCatalogue::all()) {
            const colBookNeeds* slot = needs.needsOf(book.name);
            if (!slot || seen.contains(slot))
                continue;
            seen.insert(slot);
            for (const clsBookNeed& n : *slot)
                lines << QStringList{QString::number(n.CountyID), n.County, n.State, n.CountyCount, n.BookName, n.NeedType, n.MiscText, n.Modes5Mode,
                                     n.CallsStarXX}
                             .join(QLatin1Char('|'));
        }
        // Open-flag books keep no needs in the bank, so without this line a change in Gemini would
        // go unseen.
        const ProgramFlags& flags = CountyHunterDirectory::of(session()).flags();
        lines << QStringLiteral("Gemini open: %1").arg(flags.GeminiOpen);
        return lines;
    }
};

// Applies one case's write, follows it, and compares the bank with the one a whole load makes from
// the same log. The follow must come first, because the whole load replaces the state under test.
TEST_P(NeedsFollowTest, TheNeedsOfTheWrittenCountiesAreWhatAWholeLoadMakes)
{
    const FollowCase& c = GetParam();
    const QStringList before = bank();
    c.write(log());
    BookNeeds::ChangedCounties changed;
    for (const auto& [book, county] : c.written) {
        // Changes are keyed by the table name in lower-case UTF-8, not by the book's name. The
        // subscript creates the entry even for NoCounty, so Gemini is reported as changed with no
        // counties.
        QSet<qint64>& counties = changed[BookCatalogue::TableOf(QLatin1String(book)).toUtf8().toLower()];
        if (county != NoCounty)
            counties.insert(county);
    }
    NeedsState::of(session()).noteChangedCounties(changed);

    StatusLines status;
    ASSERT_TRUE(engine().FollowChangedCounties(QLatin1String(Me), &status));
    const QStringList followed = bank();
    // Proves that the write had the effect the case claims; otherwise a follow that did nothing
    // could pass the final comparison.
    EXPECT_EQ(followed != before, c.changesNeeds);
    // Only the books written are made again, in load order (an open flag is set again, and not
    // listed).
    QStringList books{QStringLiteral("Reloading Needs for Book:")};
    for (const auto& [book, county] : c.written) {
        // A book written in several counties is reported once. For the Gemini case the list stays
        // at its heading line.
        if (county != NoCounty && !books.contains(QLatin1String(book)))
            books << QLatin1String(book);
    }
    EXPECT_EQ(status.lines, books);

    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(followed, bank());
}

// Each write starts from the log that SetUp builds, and its second part repeats the counties it
// touched. Together the cases make books gain, lose and keep needs.
const FollowCase followCases[] = {
    {"TwentyGivesBackACountyBeforeTheOneItNeeds",
     [](SqliteDatabase& log) { log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table(" 20 Meters")), {Ids::AkFirst}); },
     {{" 20 Meters", Ids::AkFirst}},
     true},
    {"TwentyGetsItsLastCountyAndIsNoLongerListed",
     [](SqliteDatabase& log) { log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, 109)").arg(table(" 20 Meters")), {Ids::VaFairfax}); },
     {{" 20 Meters", Ids::VaFairfax}},
     true},
    {"ACompleteBookGivesOneBackAndIsListedInItsPlace",
     [](SqliteDatabase& log) { log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table("Big Rig")), {Ids::VaArlington}); },
     {{"Big Rig", Ids::VaArlington}},
     true},
    {"AFiveBandSlotEmptied",
     [](SqliteDatabase& log) {
         // Osceola had all five slots, so emptying slot 2 makes it needed.
         log.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE [County ID] = ?").arg(table("5 Band"), slot("5 Band", 2)), {Ids::IaOsceola});
     },
     {{"5 Band", Ids::IaOsceola}},
     true},
    {"AFiveBandSlotFilledChangesTheText",
     [](SqliteDatabase& log) {
         // O'Brien lacked slots 2 and 4. Filling slot 2 leaves it needed for slot 4, so the entry
         // stays and its text changes.
         log.exec(QStringLiteral("UPDATE %1 SET %2 = 106 WHERE [County ID] = ?").arg(table("5 Band"), slot("5 Band", 2)), {Ids::IaOBrien});
     },
     {{"5 Band", Ids::IaOBrien}},
     true},
    {"AFiveModeRowGoneFallsInByStateAndName",
     [](SqliteDatabase& log) { log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table("5 Mode")), {Ids::MdMontgomery}); },
     {{"5 Mode", Ids::MdMontgomery}},
     true},
    {"AStarXXSlotHoldsAnotherQso",
     [](SqliteDatabase& log) {
         // Slot 1 held QSO 101 with W2DEF; QSO 111 is with N3GHI. The number of filled slots stays
         // the same, so the difference lies in the calls.
         log.exec(QStringLiteral("UPDATE %1 SET %2 = 111 WHERE [County ID] = ?").arg(table("Star XX"), slot("Star XX", 1)), {Ids::IaOBrien});
     },
     {{"Star XX", Ids::IaOBrien}},
     true},
    {"AYlomCountyFilled",
     [](SqliteDatabase& log) {
         // Fairfax had no row in this book, so the row is inserted and not updated. One filled
         // slot is enough here, as with Osceola in SetUp.
         log.exec(QStringLiteral("INSERT INTO %1 ([County ID], %2) VALUES (?, 104)").arg(table("YL/OM"), slot("YL/OM", 1)), {Ids::VaFairfax});
     },
     {{"YL/OM", Ids::VaFairfax}},
     true},
    {"ARowWrittenAgainAsItWas",
     [](SqliteDatabase& log) {
         log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table(" 20 Meters")), {Ids::AkFirst});
         // 1000 plus the county is the QSO ID that credit() wrote, so the row ends up exactly as
         // it was. The book is still reported as made again, but the bank must not change.
         log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(table(" 20 Meters")), {Ids::AkFirst, 1000 + Ids::AkFirst});
     },
     {{" 20 Meters", Ids::AkFirst}},
     false},
    {"TheRowOfCountyZeroWritten",
     [](SqliteDatabase& log) { log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (0, 100)").arg(table(" 20 Meters"))); },
     {{" 20 Meters", 0}},
     true},
    {"AnOpenFlagBookOpensAgain", [](SqliteDatabase& log) { log.exec(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = 7").arg(table(Gemini))); }, {{Gemini, NoCounty}}, true},
    {"SeveralBooksAndCounties",
     [](SqliteDatabase& log) {
         // Afterwards 20 m lacks three counties, the two given back here and Fairfax.
         log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] IN (?, ?)").arg(table(" 20 Meters")), {Ids::AkFirst, Ids::VaArlington});
         log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table("Big Rig")), {Ids::FlMiamiDade});
         log.exec(QStringLiteral("UPDATE %1 SET %2 = NULL WHERE [County ID] = ?").arg(table("5 Band"), slot("5 Band", 1)), {Ids::IaOBrien});
     },
     {{" 20 Meters", Ids::AkFirst}, {" 20 Meters", Ids::VaArlington}, {"5 Band", Ids::IaOBrien}, {"Big Rig", Ids::FlMiamiDade}},
     true},
};

// Uses the case's name as the test's name, so names in followCases must be unique and hold
// letters, digits or underscores alone.
INSTANTIATE_TEST_SUITE_P(Writes, NeedsFollowTest, ::testing::ValuesIn(followCases),
                         [](const ::testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

// Without every change since the load known, there is nothing to follow: the needs are loaded whole.
TEST_F(NeedsTest, NothingIsFollowedWithoutALoadOrAfterAMarkForAWholeLoad)
{
    trackOnly({{Twenty, 1}});
    EXPECT_FALSE(engine().FollowChangedCounties(QLatin1String(Me))) << "never loaded";
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    // A follow with no noted changes succeeds once a load has been made.
    EXPECT_TRUE(engine().FollowChangedCounties(QLatin1String(Me)));
    // The mark is set before the change is noted, to show that a later note does not lift it.
    NeedsState::of(session()).setReloadNeeds(true);
    // The key has two spaces because the book's own name begins with one.
    NeedsState::of(session()).noteChangedCounties({{"book -  20 meters", {Ids::AkFirst}}});
    EXPECT_FALSE(engine().FollowChangedCounties(QLatin1String(Me))) << "marked for a whole load";
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    // The whole load just before has cleared the way for the user, so the refusal here comes from
    // the call alone.
    EXPECT_FALSE(engine().FollowChangedCounties(QLatin1String(Mate))) << "only the user's bank follows";
}

// The county list a load read is kept for the next load: a follow after the list changed names
// and counts the counties it makes again as the list now does, whatever the change (a name or a
// count of the same length, the county moved to another state).
TEST_F(NeedsTest, AFollowNamesAndCountsTheCountiesAsTheListNowDoes)
{
    trackOnly({{Twenty, 1}});
    // With every county credited, the one row deleted in each round below leaves Arlington as the
    // book's single need.
    credit(Twenty, allCounties());
    // Holds one placeholder for the County ID, which the statements built from it have to bind as
    // well.
    const QString state = QStringLiteral("(SELECT [State ID] FROM [List of Counties] WHERE [County ID] = ?)");
    const struct
    {
        const char* change;
        QString sql;
    } changes[] = {
        {"renamed", QStringLiteral("UPDATE [List of Counties] SET [County] = 'Arlington Renamed' WHERE [County ID] = ?")},
        {"renamed, same length", QStringLiteral("UPDATE [List of Counties] SET [County] = 'Arlington Renamex' WHERE [County ID] = ?")},
        {"counted", QStringLiteral("UPDATE [States] SET [County Count] = 99 WHERE [State ID] = ") + state},
        {"counted, same length", QStringLiteral("UPDATE [States] SET [County Count] = 98 WHERE [State ID] = ") + state},
        {"moved to another state", QStringLiteral("UPDATE [List of Counties] SET [State ID] = (SELECT MIN([State ID]) FROM [States] WHERE [State ID] <> ")
                                       + state + QStringLiteral(") WHERE [County ID] = ?")},
    };
    // The changes pile up: each round loads the list as the previous round left it, then alters it
    // once more. That is why "Renamex" and 98 follow "Renamed" and 99, values of equal length that
    // a check of sizes alone would miss.
    for (const auto& c : changes) {
        SCOPED_TRACE(c.change);
        engine().LoadAllBooksNeeds(QLatin1String(Me));
        // Binds Arlington once for each placeholder: one in the first four statements, two in the
        // move to another state.
        log().exec(c.sql, QVariantList(c.sql.count(QLatin1Char('?')), Ids::VaArlington));
        // Makes Arlington needed, so that the follow has to write its entry anew after the list
        // has changed.
        log().exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table(" 20 Meters")), {Ids::VaArlington});
        NeedsState::of(session()).noteChangedCounties({{BookCatalogue::TableOf(Twenty).toUtf8().toLower(), {Ids::VaArlington}}});

        ASSERT_TRUE(engine().FollowChangedCounties(QLatin1String(Me)));

        const colBookNeeds* needs = NeedsState::of(session()).userBank().needsOf(Twenty);
        ASSERT_NE(needs, nullptr);
        QStringList shown;
        for (const clsBookNeed& n : *needs) {
            if (n.CountyID != 0) // the placeholder
                shown << QStringLiteral("%1|%2|%3").arg(n.CountyID).arg(n.County, n.CountyCount);
        }
        // Expected values are read from the log and not written out, so they also hold after the
        // move, when the count is that of the new state.
        RecordSet now = log().query(QStringLiteral("SELECT c.[County], s.[County Count] FROM [List of Counties] AS c JOIN [States] AS s "
                                                   "ON s.[State ID] = c.[State ID] WHERE c.[County ID] = ?"),
                                    {Ids::VaArlington});
        ASSERT_FALSE(now.eof());
        // Equality with a one-line list also shows that no other county became needed.
        EXPECT_EQ(shown, QStringList{QStringLiteral("%1|%2|%3").arg(Ids::VaArlington).arg(now.value(0).toString(), now.value(1).toString())});
        // Completes the book again, so the next round's load starts without needs.
        credit(Twenty, {Ids::VaArlington});
    }
}

} // namespace

} // namespace needs_follow_test
