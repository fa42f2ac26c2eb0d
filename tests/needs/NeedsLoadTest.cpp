// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsFixture.h"
#include "core/clsSettings.h"
#include "needs/NeedQueries.h"
#include "needs/NeedsLoadStatus.h"
#include "support/TestParamName.h"

namespace needs_load_test {

namespace {

// Exercises how the needs engine turns the book tables of a log into collections of counties still
// to be worked. A case credits counties or fills slots, loads one book or a tracked list, and then
// reads the collection kept for the user or his team mate. The setup has to come before the load,
// since a collection shows the tables as the load found them. A lookup without a match answers
// with a placeholder of County ID 0, so the returned ID tells a need from a worked county. The
// needed books, the program flags and the current call are checked as well.
const QString Twenty = QStringLiteral(" 20 Meters");

// Records what a load reports, so that a case can compare the lines and their order. clear()
// empties the record, so lines sent before it do not reach the comparison.
class StatusLines : public NeedsLoadStatus
{
public:
    void clear() override { lines.clear(); }
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

using NeedsLoadTest = NeedsTest;

// Leaves two of the nine counties without a row. The load returns the number of needs, 2, while
// Count() includes the placeholder and gives 3.
TEST_F(NeedsLoadTest, ABandBookNeedsExactlyTheCountiesItHasNoRowFor)
{
    QList<qint64> worked = allCounties();
    worked.removeAll(Ids::IaOBrien);
    worked.removeAll(Ids::VaFairfax);
    credit(Twenty, worked);

    EXPECT_EQ(engine().LoadBookNeeds(Twenty, QLatin1String(Me), true), 2);
    const colBookNeeds& needs = mine(Twenty);
    EXPECT_EQ(needed(needs), (QList<qint64>{Ids::IaOBrien, Ids::VaFairfax}));
    EXPECT_EQ(needs.Count(), 3) << "the two needs and the placeholder";

    // The key is the County ID written as text; the loop further down passes the number itself and
    // expects the same kind of answer.
    const clsBookNeed obrien = needs.Item(QString::number(Ids::IaOBrien));
    EXPECT_EQ(obrien.CountyID, Ids::IaOBrien);
    EXPECT_EQ(obrien.County, QStringLiteral("O'Brien"));
    EXPECT_EQ(obrien.State, QStringLiteral("IA"));
    // This is the state's own total, kept as text: 99 for Iowa, not the number of counties the
    // test data holds.
    EXPECT_EQ(obrien.CountyCount, QStringLiteral("99"));
    EXPECT_EQ(obrien.BookName, Twenty);
    EXPECT_EQ(obrien.NeedType, QStringLiteral("Band"));
    EXPECT_TRUE(obrien.MiscText.isEmpty());

    // A worked county, County ID 0 and a county outside the list all answer with the placeholder.
    for (qint64 asked : {qint64(Ids::AkFirst), qint64(0), qint64(Ids::NoCounty), qint64(Ids::CityFairfax)})
        EXPECT_EQ(needs.Item(asked).CountyID, 0) << asked;
    EXPECT_EQ(myNeededBooks(), QStringList{Twenty});
}

TEST_F(NeedsLoadTest, AFullBookKeepsOnlyItsPlaceholderAndIsNotListed)
{
    // The second case holds County ID 0 too, which leaves the statement without a placeholder row.
    for (bool withDx : {false, true}) {
        SCOPED_TRACE(withDx);
        // Both passes use the same table, so the rows of the first must go before the second
        // credits the counties again.
        log().exec(QStringLiteral("DELETE FROM [Book - Big Rig]"));
        credit(QStringLiteral("Big Rig"), allCounties());
        if (withDx)
            credit(QStringLiteral("Big Rig"), {0});
        // Zero needs is the same answer with and without the extra County ID 0 row, and in both
        // passes one entry, the placeholder, has to remain.
        EXPECT_EQ(engine().LoadBookNeeds(QStringLiteral("Big Rig"), QLatin1String(Me), true), 0);
        const colBookNeeds& needs = mine(QStringLiteral("Big Rig"));
        EXPECT_EQ(needs.Count(), 1);
        EXPECT_EQ(needs.Item(QString::number(Ids::VaArlington)).CountyID, 0);
        EXPECT_TRUE(myNeededBooks().isEmpty());
    }
}

// The numbers passed to trackOnly set the order: Big Rig has 10 and comes last although it is
// given first. 20 Meters and YL share the number 1, and 20 Meters comes out first although YL is
// given before it.
TEST_F(NeedsLoadTest, OnlyTrackedBooksLoadInListOrderAndNamesWithDxSpecialOrNetControlTimeNever)
{
    // Tables of the same shape under the three refused names: loaded, they would show in the status.
    for (const char* name : {"DX Mobile", "Special", "Net Control Time", "20 Meters DX"})
        log().exec(QStringLiteral("CREATE TABLE [Book - %1] ([County ID] INTEGER, [QSO ID] INTEGER)").arg(QLatin1String(name)));
    trackOnly({{QStringLiteral("Big Rig"), 10},
               {QStringLiteral("DX Mobile"), 1},
               {QStringLiteral("Special"), 1},
               {QStringLiteral("Net Control Time"), 1},
               {QStringLiteral("20 Meters DX"), 1},
               {QStringLiteral("YL"), 1},
               {Twenty, 1}});
    credit(QStringLiteral("YL"), allCounties()); // complete: loaded but not listed
    StatusLines status;
    engine().LoadAllBooksNeeds(QLatin1String(Me), &status);

    // Comparing the whole list also proves that none of the four refused names was announced, not
    // just that the wanted books were.
    EXPECT_EQ(status.lines, (QStringList{QStringLiteral("Reloading Needs for Book:"), Twenty, QStringLiteral("YL"), QStringLiteral("Big Rig")}));
    EXPECT_EQ(myNeededBooks(), (QStringList{Twenty, QStringLiteral("Big Rig")}));
    EXPECT_TRUE(engine().failedBooks().isEmpty());
    // An untracked book keeps whatever it held: nothing.
    EXPECT_EQ(mine(QStringLiteral(" 40 Meters")).Count(), 0);
    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
}

// Loads the same book twice and credits the whole county list in between. The second load must
// drop the nine needs and the book's entry in the needed list, not add to what the first one left.
TEST_F(NeedsLoadTest, AReloadReplacesTheNeededBooksAndTheCollections)
{
    trackOnly({{Twenty, 1}});
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    // Stops here if the first load found no needs, because the later checks would then pass
    // without anything having been replaced.
    ASSERT_EQ(needed(mine(Twenty)).size(), 9);
    credit(Twenty, allCounties());
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(mine(Twenty).Count(), 1);
    EXPECT_TRUE(myNeededBooks().isEmpty());
}

// --- What a county still lacks ---

struct TextCase
{
    const char* name;
    const char* book;
    QList<qint64> slotIds; // QSO IDs by slot, 0 for an empty slot; none: the book has no row
    // Expected MiscText, compared as a whole, including the blank in front of the bracket.
    const char* misc;
    const char* extra; // 5 Mode: the modes; Star XX: the calls

    // GoogleTest finds this friend by argument-dependent lookup and prints the name of the case in
    // place of the bytes of the struct.
    friend void PrintTo(const TextCase& c, std::ostream* os) { *os << c.name; }
};

class NeedTextTest : public NeedsTest, public ::testing::WithParamInterface<TextCase>
{
};

// Gives consecutive QSO IDs for the first slots: filled(3) is 101, 102, 103. With the default
// start they match the QSOs 101 to 120 that ReadsWhatIsMissing adds, so up to 20 slots point at a
// stored QSO.
QList<qint64> filled(int count, int from = 101)
{
    QList<qint64> ids;
    for (int n = 0; n < count; ++n)
        ids << from + n;
    return ids;
}

// Writes the slots of one county, loads the book and compares the texts of the need. The QSOs and
// the band preferences are in place before the load, since the expected texts name their calls,
// modes and bands.
TEST_P(NeedTextTest, ReadsWhatIsMissing)
{
    const TextCase& c = GetParam();
    const QString book = QLatin1String(c.book);
    const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
    const char* modes[] = {"CW", "SSB", "RTTY"};
    // Calls and modes repeat after three QSOs: 101 is W2DEF in CW, 103 is KD4XYZ in RTTY, and 104
    // starts again with W2DEF in CW.
    for (int n = 0; n < 20; ++n)
        addQso(101 + n, QLatin1String(calls[n % 3]), QLatin1String(modes[n % 3]));
    // 5 Band in the order 20, 40, 80, 15, 10 meters.
    const QStringList bands{QStringLiteral("20 Meters"), QStringLiteral("40"), QStringLiteral("80 Meters"), QStringLiteral("15"), QStringLiteral("10")};
    // Preferences are numbered from 1, the list from 0. Some values carry the word Meters and some
    // do not, yet the expected texts show the bare number for both.
    for (int n = 1; n <= 5; ++n)
        session().userSettings().setPreferenceBandN(n, bands[n - 1]);
    // Without slot IDs no row is written, which tests a county missing from the book and not one
    // with empty slots.
    if (!c.slotIds.isEmpty())
        fillSlots(book, Ids::IaOBrien, c.slotIds);

    engine().LoadBookNeeds(book, QLatin1String(Me), true);
    const clsBookNeed need = mine(book).Item(QString::number(Ids::IaOBrien));
    // A county that is not needed would answer with the placeholder, and comparing the texts of
    // that entry would say nothing about O'Brien.
    ASSERT_EQ(need.CountyID, Ids::IaOBrien);
    EXPECT_EQ(need.MiscText, QLatin1String(c.misc));
    // The extra text stands for the modes in a 5 Mode book and for the calls otherwise, where it
    // is empty except for Star XX. The book of a case must be in the catalogue, since the result
    // of find() is dereferenced.
    const bool modeBook = BookCatalogue::find(book)->rule == BookCatalogue::Rule::FiveMode;
    EXPECT_EQ(modeBook ? need.Modes5Mode : need.CallsStarXX, QLatin1String(c.extra));
}

// In 5 Band the empty slots pick the bands: slots 2 and 4 give 40 and 15. The counting books show
// what is left: three filled Star XX slots give 20 - 3 = 17, and a single one left drops the
// plural. BINGO - Cinco with slot 1 empty still lacks 5 credits although slot 2 is filled. The
// slot value -102 yields the call of QSO 102. The names become test name suffixes, which
// GoogleTest limits to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Books, NeedTextTest,
    ::testing::Values(TextCase{"FiveBandSlots2And4Empty", "5 Band", {101, 0, 103, 0, 105}, " (40 15)", ""},
                      TextCase{"FiveBandFirstEmpty", "5 Band", {0, 102, 103, 104, 105}, " (20)", ""},
                      TextCase{"FiveBandThirdEmpty", "5 Band", {101, 102, 0, 104, 105}, " (80)", ""},
                      TextCase{"FiveBandNoRow", "5 Band", {}, " (20 40 80 15 10)", ""},
                      TextCase{"FiveStarSlots1To4", "5 Star", {101, 102, 103, 104}, " (1 Star)", ""},
                      TextCase{"FiveStarSlot1", "5 Star", {101}, " (4 Stars)", ""},
                      TextCase{"FiveStarNoRow", "5 Star", {}, " (5 Stars)", ""},
                      TextCase{"CincoSlots1And2", "BINGO - Cinco", {101, 102}, " (3 Credits)", ""},
                      TextCase{"CincoFirstEmpty", "BINGO - Cinco", {0, 102}, " (5 Credits)", ""},
                      TextCase{"StarXXThreeFilled", "Star XX", filled(3), " (17 Stars)", "W2DEF, N3GHI, KD4XYZ"},
                      TextCase{"StarXXNineteenFilled", "Star XX", filled(19), " (1 Star)",
                               "W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, "
                               "W2DEF, N3GHI, KD4XYZ, W2DEF"},
                      TextCase{"StarXXSelfCreditNamesItsQso", "Star XX", {101, -102}, " (18 Stars)", "W2DEF, N3GHI"},
                      TextCase{"FiveModeCwAndSsb", "5 Mode", {101, 102}, " (3 Modes)", "CW, SSB"},
                      TextCase{"FiveModeFourFilled", "5 Mode", {101, 102, 103, 104}, " (1 Mode)", "CW, SSB, RTTY, CW"},
                      TextCase{"YLOMFirstEmpty", "YL/OM", {0, 102}, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeedsLoadTest, SlotBooksNeedACountyUntilTheirDecidingSlotIsFilled)
{
    // 5 Star, 5 Band and BINGO - Cinco: any empty slot; 5 Mode: the fifth; Star XX: the
    // twentieth; YL/OM: the first.
    struct Case
    {
        const char* book;
        // Slots that leave the deciding one empty; O'Brien gets them.
        QList<qint64> stillNeeded;
        // Slots with the deciding one filled; Osceola gets them.
        QList<qint64> complete;
    };
    // The number of filled slots is not enough to decide. YL/OM is complete with slot 1 alone but
    // still needed with slot 2 alone, and BINGO - Cinco is needed while slot 4 is empty though
    // slot 5 is filled. For 5 Mode the step from 4 to 5 slots decides, for Star XX the step from
    // 19 to 20.
    const Case cases[] = {{"5 Star", {101, 102, 103, 104, 0}, filled(5)},
                          {"5 Band", {0, 102, 103, 104, 105}, filled(5)},
                          {"BINGO - Cinco", {101, 102, 103, 0, 105}, filled(5)},
                          {"5 Mode", filled(4), filled(5)},
                          {"Star XX", filled(19), filled(20)},
                          {"YL/OM", {0, 102}, {101}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        const QString book = QLatin1String(c.book);
        fillSlots(book, Ids::IaOBrien, c.stillNeeded);
        fillSlots(book, Ids::IaOsceola, c.complete);
        // One load covers both counties, so a complete row and an incomplete one have to be told
        // apart within the same table.
        engine().LoadBookNeeds(book, QLatin1String(Me), true);
        EXPECT_EQ(mine(book).Item(QString::number(Ids::IaOBrien)).CountyID, Ids::IaOBrien);
        EXPECT_EQ(mine(book).Item(QString::number(Ids::IaOsceola)).CountyID, 0);
        EXPECT_EQ(mine(book).Count(), 9) << "eight needs and the placeholder";
    }
}

// Reads the type from a county that was not credited, so each book has a need to look at.
// Different books can share a type: 5 Mode and USA - Digital both give Mode, YL/OM and Call Combo
// - 2x2 both give Call.
TEST_F(NeedsLoadTest, NeedTypesFollowTheBookKind)
{
    const QList<QPair<QString, QString>> cases{{Twenty, QStringLiteral("Band")},
                                               {QStringLiteral("5 Mode"), QStringLiteral("Mode")},
                                               {QStringLiteral("USA - Digital"), QStringLiteral("Mode")},
                                               {QStringLiteral("Mobile To Mobile"), QStringLiteral("Operation")},
                                               {QStringLiteral("USA - QRP"), QStringLiteral("QRP")},
                                               {QStringLiteral("USA - CA"), QStringLiteral("Date")},
                                               {QStringLiteral("Ran All USA I"), QStringLiteral("Date")},
                                               {QStringLiteral("YL/OM"), QStringLiteral("Call")},
                                               {QStringLiteral("Call Combo - 2x2"), QStringLiteral("Call")}};
    for (const auto& [book, type] : cases) {
        engine().LoadBookNeeds(book, QLatin1String(Me), true);
        EXPECT_EQ(mine(book).Item(QString::number(Ids::AkFirst)).NeedType, type) << book.toStdString();
    }
}

// --- Series books, flags and locks ---

TEST_F(NeedsLoadTest, OnlyTheCurrentBookOfASeriesLoadsAndMasterGoldWaitsForTheSecondBingo)
{
    // Credited before the first load so that the two books differ: BINGO lacks nine counties,
    // BINGO II eight. The sizes checked below therefore tell which table was read.
    credit(QStringLiteral("BINGO II"), {Ids::AkFirst});
    trackOnly({{QStringLiteral("BINGO"), 1}, {QStringLiteral("BINGO II"), 1}, {QStringLiteral("Master Gold"), 10}});

    // Still on the first BINGO book: BINGO loads, BINGO II and Master Gold do not.
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(myNeededBooks(), QStringList{QStringLiteral("BINGO")});
    EXPECT_EQ(needed(mine(QStringLiteral("BINGO II"))).size(), 9) << "the series shares the first book's needs";

    // Moves the series on to BINGO II by giving its table, its name and an empty date. The next
    // load then fills the shared slot from that book and also lets Master Gold in.
    books().currentSeriesBooks().bingo = {QStringLiteral("Book - BINGO II"), QStringLiteral("BINGO II"), {}};
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(myNeededBooks(), (QStringList{QStringLiteral("BINGO II"), QStringLiteral("Master Gold")}));
    EXPECT_EQ(needed(mine(QStringLiteral("BINGO"))).size(), 8);
    EXPECT_EQ(mine(QStringLiteral("BINGO")).Item(QString::number(Ids::AkFirst + 0)).CountyID, 0);
    // The slot can be asked for under the first book's name, yet its needs carry the name of the
    // book they were loaded from.
    EXPECT_EQ(mine(QStringLiteral("BINGO")).Item(QString::number(Ids::VaFairfax)).BookName, QStringLiteral("BINGO II"));
}

// The tracked list holds the name with a leading blank, the series holds it without, and the load
// has to match the two. USA - CA is tracked too but is not the current book of its series, so a
// single book is listed.
TEST_F(NeedsLoadTest, TheNthTimeBookLoadsUnderTheNameItsSeriesKeeps)
{
    trackOnly({{QStringLiteral(" 2nd Time"), 2}, {QStringLiteral("USA - CA"), 1}});
    books().currentSeriesBooks().usaCa = {QStringLiteral("Book - 2nd Time"), QStringLiteral("2nd Time"), QDate(2010, 6, 1)};
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    EXPECT_EQ(myNeededBooks(), QStringList{QStringLiteral("2nd Time")});
    EXPECT_EQ(mine(QStringLiteral("USA - CA")).Item(QString::number(Ids::AkFirst)).BookName, QStringLiteral("2nd Time"));
}

// These two books produce no county needs: the load returns 0 and sets a flag by the number of
// rows. Polaris is open with 999 rows and closed with 1000; Gemini is open with 149 and closed
// with 150.
TEST_F(NeedsLoadTest, PolarisAndGeminiSetTheirOpenFlagsByTheirRowCounts)
{
    struct Case
    {
        const char* book;
        int rows;
        bool open;
    };
    const Case cases[] = {{"(Wkd 1 Star) - Polaris", 0, true},
                          {"(Wkd 1 Star) - Polaris", 999, true},
                          {"(Wkd 1 Star) - Polaris", 1000, false},
                          {"(Wkd 2 Stars) - Gemini", 149, true},
                          {"(Wkd 2 Stars) - Gemini", 150, false}};
    ProgramFlags& flags = CountyHunterDirectory::of(session()).flags();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + std::to_string(c.rows));
        const QString table = SchemaNames::QuoteTableName(BookCatalogue::TableOf(QLatin1String(c.book)));
        // Cases for the same book share one table, so the rows of the case before must not be
        // counted again.
        log().exec(QStringLiteral("DELETE FROM %1").arg(table));
        // The recursion yields the numbers 1 to c.rows, but its first row exists whatever the
        // limit. For zero rows the outer condition drops that row and the table stays empty, which
        // is why the count is bound twice.
        log().exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                                  "INSERT INTO %1 ([Call ID], [QSO ID]) SELECT i, i FROM n WHERE ? > 0").arg(table),
                   {c.rows, c.rows});
        // Starts both flags on the wrong value, so the check can pass only if the load sets the
        // one that belongs to the book.
        flags.PolarisOpen = flags.GeminiOpen = !c.open;
        EXPECT_EQ(engine().LoadBookNeeds(QLatin1String(c.book), QLatin1String(Me), true), 0);
        EXPECT_EQ(QString(c.book).contains(QLatin1String("Polaris")) ? flags.PolarisOpen : flags.GeminiOpen, c.open);
    }
    EXPECT_TRUE(myNeededBooks().isEmpty());
}

// A locked book does not even get a placeholder, so its Count() is 0 where a complete book has 1.
// The lock matters at load time: once it is cleared, the same call finds nine needs. The K book,
// loaded while the lock is on, shows that it is not held back.
TEST_F(NeedsLoadTest, TheAPrefixLockLeavesThatBookEmpty)
{
    const QString bookA = QStringLiteral("USA-PA - A");
    CountyHunterDirectory::of(session()).flags().APrefixLocked = true;
    EXPECT_EQ(engine().LoadBookNeeds(bookA, QLatin1String(Me), true), 0);
    EXPECT_EQ(mine(bookA).Count(), 0);
    EXPECT_TRUE(myNeededBooks().isEmpty());
    EXPECT_EQ(engine().LoadBookNeeds(QStringLiteral("USA-PA - K"), QLatin1String(Me), true), 9);

    CountyHunterDirectory::of(session()).flags().APrefixLocked = false;
    EXPECT_EQ(engine().LoadBookNeeds(bookA, QLatin1String(Me), true), 9);
}

TEST_F(NeedsLoadTest, NativeAmericanCountsMissingWarnOnceAndLoadNothing)
{
    common().exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID]) VALUES (?), (?)"),
                  {Ids::SdOglalaLakota, Ids::IaOBrien});
    common().exec(QStringLiteral("INSERT INTO [List of Counties - US Presidents] ([County ID]) VALUES (?)"), {Ids::VaFairfax});
    trackOnly({{QStringLiteral("Native American Counties"), 10}, {QStringLiteral("US Presidents Counties"), 10}});
    // Two books lack their counts but one message is expected. It has to be registered before the
    // load that shows it.
    t.prompt().expectTell(QStringLiteral("Step 3 - Update From Master"));
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    // Verified before the counts are filled in, which ties the warning to the first load.
    t.prompt().verify();
    EXPECT_TRUE(myNeededBooks().isEmpty());

    // With the counts the list's counties are the needs, counted by the list's own state counts.
    common().exec(QStringLiteral("UPDATE [States] SET [County Count - Native American] = 9, [County Count - US Presidents] = 4"));
    // One of the two listed counties is now worked, which leaves Oglala Lakota. Counties outside
    // the list are no needs of this book, although they have no row either.
    credit(QStringLiteral("Native American Counties"), {Ids::IaOBrien});
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    const colBookNeeds& native = mine(QStringLiteral("Native American Counties"));
    EXPECT_EQ(needed(native), QList<qint64>{Ids::SdOglalaLakota});
    // The 9 comes from the column of this list; reading the US Presidents column would give 4.
    EXPECT_EQ(native.Item(QString::number(Ids::SdOglalaLakota)).CountyCount, QStringLiteral("9"));
    EXPECT_EQ(native.Item(QString::number(Ids::SdOglalaLakota)).NeedType, QStringLiteral("Date"));
    EXPECT_EQ(native.Item(QStringLiteral("0")).County, QStringLiteral("None"));
    EXPECT_EQ(needed(mine(QStringLiteral("US Presidents Counties"))), QList<qint64>{Ids::VaFairfax});
    EXPECT_EQ(myNeededBooks(), (QStringList{QStringLiteral("Native American Counties"), QStringLiteral("US Presidents Counties")}));
}

// --- The team mate ---

TEST_F(NeedsLoadTest, TheTeamMatesNeedsComeFromHisLogIntoHisBank)
{
    // The two logs get different credits and different tracked books, so reading the wrong one
    // shows in the numbers: 9 - 1 = 8 needs for the user and 9 - 3 = 6 for the team mate.
    giveTeamMate();
    trackOnly({{Twenty, 1}, {QStringLiteral("Ran All USA I"), 1}});
    trackOnly({{Twenty, 1}, {QStringLiteral("Ran All USA I"), 1}, {QStringLiteral("5 Band"), 1}}, &mateLog());
    credit(Twenty, {Ids::AkFirst});
    credit(Twenty, {Ids::AkFirst, Ids::IaOBrien, Ids::IaOsceola}, &mateLog());
    // The team mate's own 5 Band preferences name his missing bands.
    t.settings().setValue(QLatin1String(Session::AppName), QStringLiteral("Preferences - W2DEF"), QStringLiteral("Preference - Band 1"),
                          QStringLiteral("160"));
    // The band was written straight to the settings, so the preferences are read again before the
    // load that uses them.
    session().userSettings().GetPreferences();

    engine().LoadAllBooksNeeds(QLatin1String(Mate));
    {
        // The user's needs come from his own log even while the team mate's call is current.
        ScopedCallSwitch postingForMate(session(), QLatin1String(Mate), Ids::BobCallId);
        engine().LoadAllBooksNeeds(QLatin1String(Me));
        // A load puts back the call it found, which here is the team mate's and not the user's.
        // The user's call returns when the switch leaves its block.
        EXPECT_EQ(session().currentCall(), QLatin1String(Mate));
    }

    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
    EXPECT_EQ(needed(mine(Twenty)).size(), 8);
    EXPECT_EQ(needed(mates(Twenty)).size(), 6);
    EXPECT_EQ(myNeededBooks(), (QStringList{Twenty, QStringLiteral("Ran All USA I")}));
    // He has no current Ran All USA book.
    EXPECT_EQ(matesNeededBooks(), (QStringList{Twenty, QStringLiteral("5 Band")}));
    EXPECT_EQ(mates(QStringLiteral("Ran All USA I")).Count(), 0);
    // His first band is 160, and the blank after it shows that more bands follow, as the county
    // was not credited in his 5 Band book.
    EXPECT_TRUE(mates(QStringLiteral("5 Band")).Item(QString::number(Ids::AkFirst)).MiscText.startsWith(QStringLiteral(" (160 ")));
}

// The book without a table stands second of three, so YL after it shows that the load goes on past
// the failure.
TEST_F(NeedsLoadTest, AMissingBookTableIsReportedTheOtherBooksLoadAndTheCallComesBack)
{
    giveTeamMate();
    trackOnly({{QStringLiteral("Big Rig"), 1}, {Twenty, 2}, {QStringLiteral("YL"), 3}}, &mateLog());
    // The name of the book starts with a blank, which puts two blanks after the dash in the table
    // name. The message expected below has one.
    mateLog().exec(QStringLiteral("DROP TABLE [Book -  20 Meters]"));
    t.prompt().expectTell(QStringLiteral("Book - 20 Meters"));
    engine().LoadAllBooksNeeds(QLatin1String(Mate));
    t.prompt().verify();

    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
    // The call and its ID belong together, so both must be restored after a load that failed in
    // part.
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);
    EXPECT_EQ(matesNeededBooks(), (QStringList{QStringLiteral("Big Rig"), QStringLiteral("YL")}));
    EXPECT_EQ(mates(Twenty).Count(), 0);
    // The failure is recorded for one book, and that book's collection stays at 0 entries, without
    // a placeholder.
    EXPECT_EQ(engine().failedBooks().size(), 1);
    EXPECT_TRUE(myNeededBooks().isEmpty());
}

TEST_F(NeedsLoadTest, ATeamMateWithoutALogGetsNoNeedsAndNoEmptyLog)
{
    own().setTeamMateCall(QStringLiteral("N3GHI"));
    // The call is set in two places, own() and the engine, before the load asks for the team
    // mate's needs.
    engine().setCallTM(QStringLiteral("N3GHI"));
    t.prompt().expectTell(QStringLiteral("there is no log of N3GHI"));
    engine().LoadAllBooksNeeds(QStringLiteral("N3GHI"));
    // Looking for the log must not create it, or an empty file would pass for his log the next
    // time.
    EXPECT_FALSE(QFileInfo::exists(session().logPath(QStringLiteral("N3GHI"))));
    EXPECT_EQ(session().currentCall(), QLatin1String(Me));
}

} // namespace

} // namespace needs_load_test
