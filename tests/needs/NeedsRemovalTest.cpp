// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsFixture.h"
#include "books/clsBook.h"
#include "core/clsSettings.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"

namespace needs_removal_test {

namespace {

// Checks how loaded needs shrink when a QSO is credited. A case loads a book, removes a county
// through the engine and looks at what the collection still holds. Single-entry books lose the
// county at once, and 5 Band loses the band passed in. For the other slot books tested here the
// county's row is read again, so it must be written before the removal. User and team mate have
// separate collections, chosen by the call. The last part stores QSOs and lets the book engine do
// the posting.
const QString Twenty = QStringLiteral(" 20 Meters");

// Puts short helpers for loading, removing and looking up on top of the needs fixture, and sets
// the five bands that the 5 Band texts name.
class NeedsRemovalTest : public NeedsTest
{
protected:
    void SetUp() override
    {
        // The base has to be set up first, because session() is used right after it.
        NeedsTest::SetUp();
        const char* bands[] = {"20", "40", "80", "15", "10"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    }

    void load(const QString& book, const QString& call = QLatin1String(Me)) { engine().LoadBookNeeds(book, call, true); }
    // The credit of a QSO on the band (the 5 Band book reads it).
    void remove(const QString& book, qint64 county, const QString& call = QLatin1String(Me), const QString& band = {})
    {
        // The engine takes the call before the county. The helper puts the county first, so that
        // call and band can be left out.
        engine().RemoveBookNeed(book, call, county, band);
    }
    // Returns a reference to the session's current QSO, so what store() sets is what the posting
    // later receives.
    clsQSO& current() { return LoggingState::of(session()).currentQSO(); }
    // For a county that is no longer needed this gives the placeholder's text, so use isNeeded()
    // to find out whether the county is gone.
    QString textOf(const QString& book, qint64 county) { return mine(book).Item(QString::number(county)).MiscText; }
    // A lookup without a match returns the placeholder with County ID 0, so an ID above 0 means
    // that the county itself was found.
    bool isNeeded(colBookNeeds& needs, qint64 county) { return needs.Item(QString::number(county)).CountyID > 0; }
};

TEST_F(NeedsRemovalTest, ACreditTakesTheCountyOutOfASingleEntryBookUnderAnyFormOfItsName)
{
    // The first name is the one loaded, the second the one posted. The pairs cover a missing
    // leading blank, the table prefix, a missing decimal point and lower case.
    const QList<QPair<QString, QString>> cases{{Twenty, Twenty},
                                               {Twenty, QStringLiteral("20 Meters")},
                                               {Twenty, QStringLiteral("Book -  20 Meters")},
                                               {QStringLiteral("1.25 Meters"), QStringLiteral("125 Meters")},
                                               {QStringLiteral("Ran All USA I"), QStringLiteral("Ran All USA I")},
                                               {QStringLiteral("USA-PA - W"), QStringLiteral("usa-pa - w")}};
    for (const auto& [listed, posted] : cases) {
        SCOPED_TRACE(posted.toStdString());
        // The removals write no credit to the book's table, so each pass starts again from nine
        // needs, even where the same book comes up more than once.
        load(listed);
        remove(posted, Ids::IaOBrien);
        EXPECT_FALSE(isNeeded(mine(listed), Ids::IaOBrien));
        EXPECT_EQ(mine(listed).Count(), 9) << "the other eight and the placeholder";
        // A second QSO in the county changes nothing.
        remove(posted, Ids::IaOBrien);
        EXPECT_EQ(mine(listed).Count(), 9);
    }
}

TEST_F(NeedsRemovalTest, FiveBandLosesEachCreditedBandUntilNoneIsLeft)
{
    // Slots 4 and 5 hold QSOs, so the bands in places 1 to 3 are missing: 20, 40 and 80.
    fillSlots(QStringLiteral("5 Band"), Ids::IaOBrien, {0, 0, 0, 104, 105});
    load(QStringLiteral("5 Band"));
    ASSERT_EQ(textOf(QStringLiteral("5 Band"), Ids::IaOBrien), QStringLiteral(" (20 40 80)"));

    // The steps build on each other: 40 leaves 20 and 80, 17 is not among the missing bands and
    // changes nothing, and 20 leaves 80. The slots are not rewritten in between, so the text
    // shrinks by the band passed in.
    const QList<QPair<QString, QString>> steps{{QStringLiteral("40"), QStringLiteral(" (20 80)")},
                                               {QStringLiteral("17"), QStringLiteral(" (20 80)")},
                                               {QStringLiteral("20"), QStringLiteral(" (80)")}};
    for (const auto& [band, text] : steps) {
        remove(QStringLiteral("5 Band"), Ids::IaOBrien, QLatin1String(Me), band);
        EXPECT_EQ(textOf(QStringLiteral("5 Band"), Ids::IaOBrien), text) << band.toStdString();
    }
    // Taking the last missing band removes the county itself and leaves eight needs and the
    // placeholder.
    remove(QStringLiteral("5 Band"), Ids::IaOBrien, QLatin1String(Me), QStringLiteral("80"));
    EXPECT_FALSE(isNeeded(mine(QStringLiteral("5 Band")), Ids::IaOBrien));
    EXPECT_EQ(mine(QStringLiteral("5 Band")).Count(), 9);
}

// The slots of one county before and after a credit, with the texts expected afterwards. The slots
// before must leave the county needed, or the test stops at its first check.
struct RecheckCase
{
    const char* name;
    const char* book;
    QList<qint64> before; // QSO IDs by slot at load (0: empty)
    QList<qint64> after;  // the slots once the credit is written
    const char* misc;     // empty: the county is no longer needed
    const char* extra;    // 5 Mode: modes; Star XX: calls

    friend void PrintTo(const RecheckCase& c, std::ostream* os) { *os << c.name; }
};

class RecheckTest : public NeedsRemovalTest, public ::testing::WithParamInterface<RecheckCase>
{
};

// Gives the QSO IDs for the first slots: ids(3) is 101, 102, 103. The test adds 101 to 120, which
// is enough for the 20 slots of Star XX.
QList<qint64> ids(int count)
{
    QList<qint64> list;
    for (int n = 0; n < count; ++n)
        list << 101 + n;
    return list;
}

// Changes the row after the load and removes without naming a band, so the expected text can only
// come from reading the row a second time.
TEST_P(RecheckTest, TheCountysRowIsReadAgain)
{
    const RecheckCase& c = GetParam();
    const QString book = QLatin1String(c.book);
    const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
    const char* modes[] = {"CW", "SSB", "RTTY", "FT8", "PSK"};
    // Calls repeat after three QSOs and modes after five, so 101 to 105 have five different modes.
    // QSO 104, for example, is W2DEF in FT8.
    for (int n = 0; n < 20; ++n)
        addQso(101 + n, QLatin1String(calls[n % 3]), QLatin1String(modes[n % 5]));
    fillSlots(book, Ids::IaOBrien, c.before);
    load(book);
    // If the load had already left the county out, the removal would have nothing to act on and a
    // case expecting completion would pass for the wrong reason.
    ASSERT_TRUE(isNeeded(mine(book), Ids::IaOBrien));
    const QString placeholderText = mine(book).Item(QStringLiteral("0")).MiscText;

    // Plays the part of the posting: the credit must be in the table before remove() reads it.
    fillSlots(book, Ids::IaOBrien, c.after);
    remove(book, Ids::IaOBrien);
    const clsBookNeed need = mine(book).Item(QString::number(Ids::IaOBrien));
    // No expected text means that the credit completed the county, so the need itself must be gone
    // and nine of the ten entries remain.
    if (QLatin1String(c.misc).isEmpty()) {
        EXPECT_EQ(need.CountyID, 0);
        EXPECT_EQ(mine(book).Count(), 9);
    } else {
        EXPECT_EQ(need.CountyID, Ids::IaOBrien);
        EXPECT_EQ(need.MiscText, QLatin1String(c.misc));
        const bool modeBook = BookCatalogue::find(book)->rule == BookCatalogue::Rule::FiveMode;
        EXPECT_EQ(modeBook ? need.Modes5Mode : need.CallsStarXX, QLatin1String(c.extra));
    }
    // The placeholder keeps its texts.
    EXPECT_EQ(mine(book).Item(QStringLiteral("0")).MiscText, placeholderText);
}

// The texts after a removal can differ from those of a load. Star XX with four filled slots reads
// 16 Star(s), from 20 - 4, and 5 Mode with three reads 2 Mode(s), while 5 Star keeps the plain 1
// Star. BINGO - Cinco with slot 1 empty shows the book name in brackets, although slot 2 is
// filled, where a load gives 5 Credits.
INSTANTIATE_TEST_SUITE_P(
    Books, RecheckTest,
    ::testing::Values(RecheckCase{"FiveStarFourthFilled", "5 Star", {101, 102, 103}, {101, 102, 103, 104}, " (1 Star)", ""},
                      RecheckCase{"FiveStarComplete", "5 Star", {101, 102, 103, 104}, ids(5), "", ""},
                      RecheckCase{"CincoSecondFilled", "BINGO - Cinco", {101}, {101, 102}, " (3 Credits)", ""},
                      RecheckCase{"CincoFirstStillEmpty", "BINGO - Cinco", {}, {0, 102}, " (BINGO - Cinco)", ""},
                      RecheckCase{"CincoComplete", "BINGO - Cinco", ids(4), ids(5), "", ""},
                      RecheckCase{"StarXXFourthFilled", "Star XX", ids(3), ids(4), " (16 Star(s))", "W2DEF, N3GHI, KD4XYZ, W2DEF"},
                      RecheckCase{"StarXXLastButOne", "Star XX", ids(18), ids(19), " (1 Star(s))",
                                  "W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF, N3GHI, "
                                  "KD4XYZ, W2DEF, N3GHI, KD4XYZ, W2DEF"},
                      RecheckCase{"StarXXComplete", "Star XX", ids(19), ids(20), "", ""},
                      RecheckCase{"FiveModeThirdFilled", "5 Mode", {101, 102}, ids(3), " (2 Mode(s))", "CW, SSB, RTTY"},
                      RecheckCase{"FiveModeComplete", "5 Mode", ids(4), ids(5), "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NeedsRemovalTest, BooksWithoutNeedsAndCountiesNotNeededAreLeftAlone)
{
    // Big Rig is complete, so it is not among the needed books; 5 Star needs O'Brien only.
    credit(QStringLiteral("Big Rig"), allCounties());
    QList<qint64> others = allCounties();
    others.removeAll(Ids::IaOBrien);
    // Completing the other eight counties leaves O'Brien as the single need of 5 Star, so its
    // collection holds two entries with the placeholder.
    for (qint64 county : others)
        fillSlots(QStringLiteral("5 Star"), county, ids(5));
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {101});
    load(QStringLiteral("Big Rig"));
    load(QStringLiteral("5 Star"));
    load(Twenty);
    // Confirms the starting point: Big Rig was loaded too, but being complete it is not listed.
    ASSERT_EQ(myNeededBooks(), (QStringList{QStringLiteral("5 Star"), Twenty}));
    const QString placeholderText = mine(QStringLiteral("5 Star")).Item(QStringLiteral("0")).MiscText;

    // A county the 5 Star book does not need, whose row a later edit left with empty slots.
    fillSlots(QStringLiteral("5 Star"), Ids::VaFairfax, {101});
    // Each pair should find nothing to remove: a complete book, books without county needs, an
    // unknown name, or a county not needed. County ID 0 is the placeholder's own ID, so the
    // unchanged 10 entries of 20 Meters also show that the placeholder was not taken out.
    const QList<QPair<QString, qint64>> untouched{{QStringLiteral("Big Rig"), Ids::VaFairfax},
                                                  {QStringLiteral("(Wkd 1 Star) - Polaris"), Ids::VaFairfax},
                                                  {QStringLiteral("Xmitted Counties"), Ids::VaFairfax},
                                                  {QStringLiteral("No Such Book"), Ids::VaFairfax},
                                                  {QStringLiteral("5 Star"), Ids::VaFairfax},
                                                  {Twenty, 0},
                                                  {Twenty, Ids::NoCounty}};
    for (const auto& [book, county] : untouched) {
        remove(book, county);
        // No team mate is set up in this case, so removals under his call must leave the user's
        // collections as they are.
        remove(book, county, QLatin1String(Mate));
    }
    EXPECT_EQ(mine(QStringLiteral("Big Rig")).Count(), 1);
    EXPECT_EQ(mine(QStringLiteral("5 Star")).Count(), 2);
    // Fairfax is not needed, so the lookup hands out the placeholder. A removal that took this
    // entry for Fairfax's need could write a new text into it from the edited row; the text saved
    // earlier would then no longer match.
    const clsBookNeed placeholder = mine(QStringLiteral("5 Star")).Item(QString::number(Ids::VaFairfax));
    EXPECT_EQ(placeholder.CountyID, 0);
    EXPECT_EQ(placeholder.MiscText, placeholderText);
    EXPECT_EQ(mine(Twenty).Count(), 10);
}

TEST_F(NeedsRemovalTest, ASeriesSlotAnswersOnlyToTheCurrentBookOfItsSeries)
{
    // Both series are moved on before the loads, because the slot of a series is filled from its
    // current book.
    books().currentSeriesBooks().bingo = {QStringLiteral("Book - BINGO II"), QStringLiteral("BINGO II"), {}};
    books().currentSeriesBooks().usaCa = {QStringLiteral("Book - 2nd Time"), QStringLiteral("2nd Time"), QDate(2010, 6, 1)};
    load(QStringLiteral("BINGO II"));
    load(QStringLiteral(" 2nd Time"));

    // A QSO still credited to the earlier BINGO book leaves the current book's needs alone.
    remove(QStringLiteral("BINGO"), Ids::IaOBrien);
    EXPECT_TRUE(isNeeded(mine(QStringLiteral("BINGO II")), Ids::IaOBrien));
    remove(QStringLiteral("BINGO II"), Ids::IaOBrien);
    EXPECT_FALSE(isNeeded(mine(QStringLiteral("BINGO II")), Ids::IaOBrien));

    // The list's name of an Nth-time book is aligned with blanks; the series keeps it without.
    remove(QStringLiteral("USA - CA"), Ids::IaOsceola);
    // USA - CA still finds the slot in a lookup, but a credit posted under that name belongs to a
    // book that is no longer current, so the need stays.
    EXPECT_TRUE(isNeeded(mine(QStringLiteral("USA - CA")), Ids::IaOsceola));
    remove(QStringLiteral(" 2nd Time"), Ids::IaOsceola);
    EXPECT_FALSE(isNeeded(mine(QStringLiteral("USA - CA")), Ids::IaOsceola));
}

// Loads the same book for both calls, so a removal from the wrong collection would show.
TEST_F(NeedsRemovalTest, ACreditForTheTeamMateChangesOnlyHisBank)
{
    giveTeamMate();
    load(Twenty);
    {
        // The team mate's needs are loaded while his call is current. The switch ends with the
        // block, so the removals below run under the user's call.
        ScopedCallSwitch toMate(session(), QLatin1String(Mate), Ids::BobCallId);
        load(Twenty, QLatin1String(Mate));
    }
    // The call passed in picks the collection here, not the session's current call.
    remove(Twenty, Ids::IaOBrien, QLatin1String(Mate));
    EXPECT_FALSE(isNeeded(mates(Twenty), Ids::IaOBrien));
    EXPECT_TRUE(isNeeded(mine(Twenty), Ids::IaOBrien));
    // The same check the other way round, with a second county so that the first removal cannot
    // affect the result.
    remove(Twenty, Ids::VaFairfax);
    EXPECT_TRUE(isNeeded(mates(Twenty), Ids::VaFairfax));
    EXPECT_FALSE(isNeeded(mine(Twenty), Ids::VaFairfax));
}

// --- Through the book engine ---

class PostingRemovesNeedsTest : public NeedsRemovalTest
{
protected:
    // A 40 m CW QSO with W2DEF in the county, stored in the user's log as the current QSO.
    qint64 store(qint64 county)
    {
        // Fills the current QSO in place, so a second call overwrites the fields of the first and
        // then stores another QSO.
        clsQSO& q = current();
        q.setLogCall(QStringLiteral("W2DEF"));
        q.setCallID(Ids::BobCallId);
        q.setCountyIDHis(county);
        q.setCountyIDMine(Ids::IaOBrien);
        q.setLogDate(QDate(2024, 3, 1));
        q.setLogTime(QStringLiteral("1200"));
        q.setFrequency(QStringLiteral("7.040"));
        q.setMode(QStringLiteral("CW"));
        q.setSubMode(QString());
        q.setBand(QStringLiteral("40"));
        q.setRSTHis(QStringLiteral("599"));
        q.setRSTMine(QStringLiteral("599"));
        q.setOperationHis(QStringLiteral("F"));
        q.setOperationMine(QStringLiteral("F"));
        q.setQRP(QStringLiteral("No"));
        q.setBigRig(QStringLiteral("No"));
        // The fields must be complete by now, as this stores the QSO. The ID is read afterwards,
        // so that it belongs to the stored entry.
        q.AddNew(session());
        return q.QSOID();
    }
};

// Tracks the same two books in both logs. A QSO on 40 meters is credited to one of them, so 20
// Meters shows that the other book keeps its need.
TEST_F(PostingRemovesNeedsTest, PostingAQsoTakesItsCountyOutOfTheCreditedBooksOnly)
{
    giveTeamMate();
    const QList<QPair<QString, int>> tracked{{QStringLiteral(" 40 Meters"), 1}, {Twenty, 1}};
    trackOnly(tracked);
    trackOnly(tracked, &mateLog());
    // Both collections are loaded before the first posting, since the checks are about counties
    // being taken out of them.
    engine().LoadAllBooksNeeds(QLatin1String(Me));
    engine().LoadAllBooksNeeds(QLatin1String(Mate));

    clsBook& books = clsBook::of(session());
    store(Ids::VaFairfax);
    books.PostAll(current(), false);
    EXPECT_FALSE(isNeeded(mine(QStringLiteral(" 40 Meters")), Ids::VaFairfax));
    EXPECT_TRUE(isNeeded(mine(Twenty), Ids::VaFairfax));
    // The user's posting must not reach into the team mate's needs, although he tracks the same
    // book.
    EXPECT_TRUE(isNeeded(mates(QStringLiteral(" 40 Meters")), Ids::VaFairfax));

    // Uses another county for the second posting, so its effect cannot be confused with what the
    // first one removed.
    store(Ids::IaOsceola);
    books.PostAllForTeamMate(current(), false);
    EXPECT_FALSE(isNeeded(mates(QStringLiteral(" 40 Meters")), Ids::IaOsceola));
    EXPECT_TRUE(isNeeded(mine(QStringLiteral(" 40 Meters")), Ids::IaOsceola));
    // Posting for the team mate must end with the user's call current again.
    EXPECT_EQ(session().currentCall(), QLatin1String(Me));

    // Taking a QSO out of the books marks the needs for loading again.
    EXPECT_FALSE(NeedsState::of(session()).reloadNeeds());
    // The two postings took needs out without setting the reload mark, as the check before this
    // line shows. Deleting the entry is what sets it.
    books.DeleteEntry(current().QSOID(), Ids::IaOsceola, nullptr);
    EXPECT_TRUE(NeedsState::of(session()).reloadNeeds());
}

} // namespace

} // namespace needs_removal_test
