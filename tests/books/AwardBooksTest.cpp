// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/AwardBooks.h"
#include "core/BookTables.h"

namespace award_books_test {

namespace {

// Runs CreateAwardBooks and SetTeamMateAwardNames against the fixture's log and common database
// and checks what they leave behind. Tests seed award rows and award names first, then sign a
// station in or name a team mate, and make the call last, since the results reflect the awards
// stored at that moment. CreateAwardBooks has two effects: it sets the current series books held
// by books(), where a series points at the award after the last one held, and it makes missing
// book tables in the log. SetTeamMateAwardNames works out the same kind of record for the team
// mate but makes no tables.
TEST_F(AwardBooksTest, AStationWithoutSeriesAwardsKeepsTheDefaultsAndGetsNoBook)
{
    signInAs(Ids::DaveCallId);
    // Comparing the whole list afterwards catches a dropped table as well as an added one.
    const QStringList before = log().tableNames();
    // The stale name makes the "USA - CA" check below fail if the call merely leaves the record
    // alone for a station without awards.
    books().currentSeriesBooks().usaCa.awardName = QStringLiteral("left over");

    CreateAwardBooks(session());

    EXPECT_EQ(log().tableNames(), before);
    const CurrentSeriesBooks& current = books().currentSeriesBooks();
    const CurrentSeriesBooks defaults = CurrentSeriesBooks::defaults();
    EXPECT_EQ(current.usaCa.tableName, QStringLiteral("Book - USA - CA"));
    EXPECT_EQ(current.usaCa.awardName, QStringLiteral("USA - CA"));
    // 1900-01-01 stands for "no award of this series yet".
    EXPECT_EQ(current.usaCa.lastAwardDate, QDate(1900, 1, 1));
    // The first pair spells out its type and the braced pairs after it take theirs from it. usaCa
    // is absent because it is checked against literals above.
    for (const auto& [got, want] : {std::pair{&current.bingo, &defaults.bingo}, {&current.usaCw, &defaults.usaCw},
                                    {&current.usaSsb, &defaults.usaSsb}, {&current.ranAllUsa, &defaults.ranAllUsa},
                                    {&current.usaNoStar, &defaults.usaNoStar}}) {
        EXPECT_EQ(got->tableName, want->tableName);
        EXPECT_EQ(got->awardName, want->awardName);
    }
    // Every default book is one the log already has.
    for (const SeriesBook* b : {&current.usaCa, &current.bingo, &current.usaCw, &current.usaSsb, &current.ranAllUsa, &current.usaNoStar})
        EXPECT_TRUE(hasTable(b->tableName)) << b->tableName.toStdString();
}

// Two held stars call for three tables: one for each held star and one for 1003, the book now
// being worked on.
TEST_F(AwardBooksTest, HeldStarsGetTheirBooksAndTheNextStarIsTheCurrentBook)
{
    // Carol holds 1001 and 1002.
    signInAs(Ids::CarolCallId);
    CreateAwardBooks(session());

    EXPECT_TRUE(hasTable(QStringLiteral("Book - USA - CA")));
    // The award name itself begins with a space, which gives " 2nd Time" the same nine characters
    // as "10th Time". The table name therefore has two spaces after the dash, and a lookup with
    // one space would miss it.
    EXPECT_TRUE(hasTable(QStringLiteral("Book -  2nd Time")));
    EXPECT_TRUE(hasTable(QStringLiteral("Book -  3rd Time")));
    EXPECT_TRUE(listed(QStringLiteral(" 3rd Time")));
    const SeriesBook& ca = books().currentSeriesBooks().usaCa;
    EXPECT_EQ(ca.tableName, QStringLiteral("Book -  3rd Time"));
    EXPECT_EQ(ca.awardName, QStringLiteral(" 3rd Time"));
    // The date is that of 1002, the last star held. The current book named above has no award date
    // of its own yet.
    EXPECT_EQ(ca.lastAwardDate, QDate(2011, 7, 4));
}

TEST_F(AwardBooksTest, TheLastAwardDateIsTheLatestWhateverOrderTheRowsComeIn)
{
    const int station = 4000;
    addStation(station, QStringLiteral("K5ORD"));
    // The newer award is inserted first, so code that kept the date of the last row read would end
    // up with 2014-02-02.
    award(station, 1002, QDate(2016, 3, 3));
    award(station, 1001, QDate(2014, 2, 2));
    signInAs(station);

    CreateAwardBooks(session());

    EXPECT_EQ(books().currentSeriesBooks().usaCa.lastAwardDate, QDate(2016, 3, 3));
}

// Bob already holds BINGO from the fixture, so adding 72 makes BINGO II his last award and 73 the
// current one. Both get a table, the held one included.
TEST_F(AwardBooksTest, BingoAwardsGetTheirBooksAndTheFollowingAwardIsCurrent)
{
    award(Ids::BobCallId, 72, QDate(2013, 5, 1));
    // A book takes its name from the award name, so the award after 72 needs one before the call.
    awardName(73, QStringLiteral("BINGO III"));
    signInAs(Ids::BobCallId);

    CreateAwardBooks(session());

    EXPECT_TRUE(hasTable(QStringLiteral("Book - BINGO II")));
    EXPECT_TRUE(hasTable(QStringLiteral("Book - BINGO III")));
    EXPECT_EQ(books().currentSeriesBooks().bingo.tableName, QStringLiteral("Book - BINGO III"));
    EXPECT_EQ(books().currentSeriesBooks().bingo.awardName, QStringLiteral("BINGO III"));
}

TEST_F(AwardBooksTest, ACwAwardBelowTheFullCountyCountIsNotPartOfTheSeries)
{
    awardName(61, QStringLiteral("USA - CW"));
    awardName(62, QStringLiteral("USA - CW II"));
    awardName(63, QStringLiteral("USA - CW III"));
    const int partial = 4000, full = 4001;
    addStation(partial, QStringLiteral("K5CWA"));
    addStation(full, QStringLiteral("K5CWB"));
    // One county short of 3076: the row exists but must be treated as if the award were not held.
    award(partial, 61, QDate(2012, 1, 1), 3075);
    award(full, 61, QDate(2012, 1, 1), 3076);

    // The partial station has to go first. Tables stay in the log, so once the full station has
    // caused "Book - USA - CW II" to be made, the check that it is absent could no longer pass.
    signInAs(partial);
    CreateAwardBooks(session());
    EXPECT_EQ(books().currentSeriesBooks().usaCw.awardName, QStringLiteral("USA - CW"));
    EXPECT_EQ(books().currentSeriesBooks().usaCw.lastAwardDate, QDate(1900, 1, 1));
    EXPECT_FALSE(hasTable(QStringLiteral("Book - USA - CW II")));

    // The same session now serves another station, so the call must work the current books out
    // again and not keep those of the previous user.
    signInAs(full);
    CreateAwardBooks(session());
    EXPECT_EQ(books().currentSeriesBooks().usaCw.awardName, QStringLiteral("USA - CW II"));
    EXPECT_EQ(books().currentSeriesBooks().usaCw.lastAwardDate, QDate(2012, 1, 1));
    EXPECT_TRUE(hasTable(QStringLiteral("Book - USA - CW II")));
}

// BINGO - Cinco (69) follows the last CW award (68) by number only: it is never the current CW
// book of the user or the team mate, and holding it does not move the team mate's CW award.
TEST_F(AwardBooksTest, BingoCincoIsNeverACwAward)
{
    // The cases prove nothing unless 69 really is the seeded BINGO award, so the test stops here
    // if it is not.
    ASSERT_EQ(common().scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 69")).toString(),
              QStringLiteral("BINGO - Cinco"));
    static const char* numerals[] = {"", " II", " III", " IV", " V", " VI", " VII", " VIII"};
    // The index is the ID less 61: 61 gives "USA - CW" without a numeral and 68 gives "USA - CW
    // VIII", the end of the series.
    for (int id = 61; id <= 68; ++id)
        awardName(id, QStringLiteral("USA - CW") + QLatin1String(numerals[id - 61]));
    struct Case
    {
        const char* what;
        QList<int> held;
        const char* userCw;     // the user's current CW book ("" when the series is complete)
        const char* teamMateCw; // the team mate's current CW award
    } cases[] = {
        {"first CW award and BINGO - Cinco", {61, 69}, "USA - CW II", "USA - CW II"},
        {"BINGO - Cinco alone", {69}, "USA - CW", "USA - CW"},
        {"the last CW award", {61, 62, 63, 64, 65, 66, 67, 68}, "", ""},
    };
    int station = 4000;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Counting up before use makes the stations 4001, 4002 and 4003. Subtracting 4001 then
        // gives the letters A, B and C, so the first case uses K5CWA.
        ++station;
        addStation(station, QStringLiteral("K5CW%1").arg(QChar(u'A' + station - 4001)));
        // Dates grow with the ID: 61 falls on 2015-02-01 and 69 on 2015-10-01. BINGO - Cinco is
        // thus the latest award as well as the highest number, which would expose code that goes
        // by either.
        for (int id : c.held)
            award(station, id, QDate(2010, 1, 1).addMonths(id));

        signInAs(station);
        CreateAwardBooks(session());
        EXPECT_EQ(books().currentSeriesBooks().usaCw.awardName, QLatin1String(c.userCw));
        EXPECT_FALSE(books().currentSeriesBooks().usaCw.tableName.contains(QLatin1String("Cinco")));

        // Alice becomes the user so that the station can be her team mate. The expected name must
        // then come from the team mate's awards and not from those of the signed-in user.
        signInAs(Ids::AliceCallId);
        giveTeamMate(QStringLiteral("K5CW%1").arg(QChar(u'A' + station - 4001)), station);
        SetTeamMateAwardNames(session());
        EXPECT_EQ(books().teamMateSeriesBooks().usaCw.awardName, QLatin1String(c.teamMateCw));
    }
}

TEST_F(AwardBooksTest, HoldingTheLastAwardOfASeriesLeavesItWithoutACurrentBookAndTheOtherSeriesGoOn)
{
    // 1004 has no name: 1003 is the last star. The station also holds BINGO.
    const int station = 4000;
    addStation(station, QStringLiteral("K5TOP"));
    award(station, 1001, QDate(2010, 1, 1));
    award(station, 1002, QDate(2011, 1, 1));
    award(station, 1003, QDate(2012, 1, 1));
    award(station, 71, QDate(2013, 1, 1));
    signInAs(station);

    CreateAwardBooks(session());

    const CurrentSeriesBooks& current = books().currentSeriesBooks();
    // A finished series has empty names, unlike a series not yet begun, which has the name of its
    // first award. The last award date is still kept.
    EXPECT_TRUE(current.usaCa.tableName.isEmpty());
    EXPECT_TRUE(current.usaCa.awardName.isEmpty());
    EXPECT_EQ(current.usaCa.lastAwardDate, QDate(2012, 1, 1));
    EXPECT_TRUE(hasTable(QStringLiteral("Book -  3rd Time")));
    EXPECT_EQ(current.bingo.awardName, QStringLiteral("BINGO II"));
    EXPECT_TRUE(hasTable(QStringLiteral("Book - BINGO II")));
}

TEST_F(AwardBooksTest, AnAwardWithoutANameOrWithAnUnusableNameMakesNoBook)
{
    const int station = 4000;
    addStation(station, QStringLiteral("K5BAD"));
    // Holding 1001 makes 1002 the current award, so the name set on the next line is the one a
    // table would be made from.
    award(station, 1001, QDate(2010, 1, 1));
    // Identifiers are quoted in square brackets, and a "]" inside the name would end the quoting
    // early.
    common().exec(QStringLiteral("UPDATE [Award Names] SET [Award Name] = 'Bad ] Name' WHERE [Award ID] = 1002"));
    signInAs(station);
    const int tables = int(log().tableNames().size());

    CreateAwardBooks(session());

    EXPECT_EQ(int(log().tableNames().size()), tables);
    // The current award is still recorded under its name although no table stands behind it.
    EXPECT_EQ(books().currentSeriesBooks().usaCa.awardName, QStringLiteral("Bad ] Name"));
}

// "Book - BINGO.County ID" is the name of an index of the log: a book of that name cannot be
// made, and the series after it still get their books.
TEST_F(AwardBooksTest, AnAwardNamedLikeAnIndexOfTheLogMakesNoBookAndTheOtherSeriesGoOn)
{
    const int station = 4000;
    addStation(station, QStringLiteral("K5IDX"));
    award(station, 1001, QDate(2010, 1, 1));
    award(station, 71, QDate(2011, 1, 1));
    common().exec(QStringLiteral("UPDATE [Award Names] SET [Award Name] = 'BINGO.County ID' WHERE [Award ID] = 1002"));
    signInAs(station);

    // The failed table must not escape as an exception, because the BINGO series checked below
    // would then never be reached.
    ASSERT_NO_THROW(CreateAwardBooks(session()));

    EXPECT_EQ(books().currentSeriesBooks().usaCa.awardName, QStringLiteral("BINGO.County ID"));
    EXPECT_FALSE(hasTable(QStringLiteral("Book - BINGO.County ID")));
    EXPECT_EQ(books().currentSeriesBooks().bingo.awardName, QStringLiteral("BINGO II"));
    EXPECT_TRUE(hasTable(QStringLiteral("Book - BINGO II")));
}

TEST_F(AwardBooksTest, ABookThatExistsKeepsItsRowsAndItsListRow)
{
    CreateBookTable(log(), QStringLiteral("Book -  2nd Time"));
    // This row marks the table: dropping and making it again would bring the count below to 0.
    log().exec(QStringLiteral("INSERT INTO [Book -  2nd Time] ([County ID], [QSO ID]) VALUES (595, 7)"));
    signInAs(Ids::CarolCallId);

    CreateAwardBooks(session());

    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book -  2nd Time]")).toInt(), 1);
    // Exactly one list row must remain, stored under the name with its leading space.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ' 2nd Time'")).toInt(), 1);
}

TEST_F(AwardBooksTest, TeamMateSeriesNamesComeFromHisAwardsOrTheFirstAward)
{
    // A series in which the team mate holds nothing shows the name of its first award, so 61 and
    // 401 need names here.
    awardName(61, QStringLiteral("USA - CW"));
    awardName(401, QStringLiteral("USA - SSB"));
    giveTeamMate(QStringLiteral("N3GHI"), Ids::CarolCallId);

    SetTeamMateAwardNames(session());

    const CurrentSeriesBooks& mate = books().teamMateSeriesBooks();
    EXPECT_EQ(mate.usaCa.awardName, QStringLiteral(" 3rd Time"));
    EXPECT_EQ(mate.usaCa.tableName, QStringLiteral("Book -  3rd Time"));
    EXPECT_EQ(mate.usaCa.lastAwardDate, QDate(2011, 7, 4));
    EXPECT_EQ(mate.bingo.awardName, QStringLiteral("BINGO"));
    EXPECT_EQ(mate.usaNoStar.awardName, QStringLiteral("USA - No Star"));
    EXPECT_EQ(mate.usaCw.awardName, QStringLiteral("USA - CW"));
    EXPECT_EQ(mate.usaSsb.awardName, QStringLiteral("USA - SSB"));
    EXPECT_TRUE(mate.ranAllUsa.awardName.isEmpty());
    // Nothing is created for the team mate, and the user's books are untouched.
    EXPECT_FALSE(hasTable(QStringLiteral("Book -  3rd Time")));
    EXPECT_EQ(books().currentSeriesBooks().usaCa.awardName, QStringLiteral("USA - CA"));
}

// The team mate's record gets the same starting point as a user without stars: the first star's
// name and the date 1900-01-01.
TEST_F(AwardBooksTest, TeamMateWithoutStarsStartsAtTheFirstStarOf1900)
{
    giveTeamMate(QStringLiteral("KD4XYZ"), Ids::DaveCallId);
    SetTeamMateAwardNames(session());
    EXPECT_EQ(books().teamMateSeriesBooks().usaCa.awardName, QStringLiteral("USA - CA"));
    EXPECT_EQ(books().teamMateSeriesBooks().usaCa.lastAwardDate, QDate(1900, 1, 1));
}

TEST_F(AwardBooksTest, WithoutATeamMateNoNamesAreSet)
{
    SetTeamMateAwardNames(session());
    // Empty, and not "USA - CA": the team mate's record does not start from the defaults that the
    // user's record has.
    EXPECT_TRUE(books().teamMateSeriesBooks().usaCa.awardName.isEmpty());
}

} // namespace

} // namespace award_books_test
