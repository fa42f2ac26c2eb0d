// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "logging/MobileRunGrid.h"
#include "logging/MobileRunRules.h"
#include "logging/MobileRunTimes.h"
#include "support/SmallLogTest.h"
#include "support/TestParamName.h"

#include <QStringList>

namespace mobile_run_test {

namespace {

// Qt::UTC keeps the expected times free of the test machine's time zone and of daylight-saving
// jumps.
QDateTime utc(int y, int mo, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, mo, d), QTime(h, mi, s), Qt::UTC);
}

// Sets the calls only, so any date or time a test later sees on such a row was put there by the
// grid.
MobileRunRow rowFor(const QString& calls)
{
    MobileRunRow row;
    row.calls = calls;
    return row;
}

// Reads the rows through cellText, so the tests compare what the grid displays, not the stored
// seconds. Each entry joins the two cells, as in "12/12/26 10:15". The date format is fixed here
// and doesn't depend on the session's preference.
QStringList shown(const MobileRunGrid& grid)
{
    QStringList texts;
    for (int i = 0; i < grid.rowCount(); ++i)
        texts << grid.cellText(i, MobileRunGrid::ColDate, QStringLiteral("MM/DD/YY")) + QLatin1Char(' ')
                     + grid.cellText(i, MobileRunGrid::ColTime, QStringLiteral("MM/DD/YY"));
    return texts;
}

} // namespace

// Post-run logging spreads the rows evenly from the run's start to its stop: first row the
// start, last the stop, the rows between a running sum of steps, rounded to the second and shown
// to the minute with the seconds dropped.
struct SpreadCase
{
    // Also becomes the test's name through TestParamName. GoogleTest needs those names to be
    // unique within the suite, so a new case needs its own wording.
    const char* name;
    int rows;
    QDateTime start;
    QDateTime stop;
    // One text for each row, in grid order and in the form shown() gives, so its length must match
    // rows.
    QStringList expected;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SpreadCase. Failure output then names the case instead of dumping its bytes.
inline void PrintTo(const SpreadCase& c, std::ostream* os) { *os << c.name; }

class SpreadRunTimesTest : public ::testing::TestWithParam<SpreadCase>
{
};

TEST_P(SpreadRunTimesTest, GivesEachRowItsShareOfTheRun)
{
    const SpreadCase& c = GetParam();
    MobileRunGrid grid;
    for (int i = 0; i < c.rows; ++i)
        grid.AddRow(rowFor(QStringLiteral("W2DEF")));
    // The rows were added without times, so every time compared below comes from this call.
    grid.SpreadRunTimes(c.start, c.stop);
    EXPECT_EQ(shown(grid), c.expected);
}

// N rows leave N - 1 gaps: three rows in 30 minutes give steps of 30 / 2 = 15 minutes, and five
// rows over the 40 minutes around midnight give 40 / 4 = 10. A single row has no gap and takes the
// start. In the one-minute run the step is 30 s, so the middle row is at 10:00:30 and still shows
// 10:00.
INSTANTIATE_TEST_SUITE_P(
    Table, SpreadRunTimesTest,
    ::testing::Values(
        SpreadCase{"three rows in half an hour", 3, utc(2026, 12, 12, 10, 0), utc(2026, 12, 12, 10, 30),
                   {"12/12/26 10:00", "12/12/26 10:15", "12/12/26 10:30"}},
        SpreadCase{"one row takes the start", 1, utc(2026, 12, 12, 10, 0), utc(2026, 12, 12, 10, 30), {"12/12/26 10:00"}},
        SpreadCase{"five rows every quarter hour", 5, utc(2026, 12, 12, 10, 0), utc(2026, 12, 12, 11, 0),
                   {"12/12/26 10:00", "12/12/26 10:15", "12/12/26 10:30", "12/12/26 10:45", "12/12/26 11:00"}},
        SpreadCase{"seconds are dropped not rounded", 3, utc(2026, 12, 12, 10, 0), utc(2026, 12, 12, 10, 1),
                   {"12/12/26 10:00", "12/12/26 10:00", "12/12/26 10:01"}},
        SpreadCase{"past midnight", 5, utc(2026, 12, 11, 23, 40), utc(2026, 12, 12, 0, 20),
                   {"12/11/26 23:40", "12/11/26 23:50", "12/12/26 00:00", "12/12/26 00:10", "12/12/26 00:20"}},
        SpreadCase{"a fraction of a second rounds to the next second", 4, utc(2026, 12, 12, 10, 0), utc(2026, 12, 12, 10, 2, 59),
                   // steps of 59.67 s: 10:00:59.67 rounds up into 10:01, 10:01:59.33 stays at 10:01
                   {"12/12/26 10:00", "12/12/26 10:01", "12/12/26 10:01", "12/12/26 10:02"}}),
    [](const ::testing::TestParamInfo<SpreadCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST(MobileRunGridTest, RowOperationsKeepDatesAsDataAndChangeKeepsTheTime)
{
    MobileRunGrid grid;
    grid.AddRow(rowFor(QStringLiteral("W2DEF")));
    grid.AddRow(rowFor(QStringLiteral("N3GHI")));
    // The odd seconds, 42 and 3, let the check further down tell a time cut to the minute from one
    // kept whole.
    grid.StampRow(0, utc(2026, 12, 12, 10, 5, 42));
    grid.StampRow(1, utc(2026, 12, 12, 10, 7, 3));

    MobileRunRow changed = rowFor(QStringLiteral("W2DEF/N3GHI"));
    // A date and time unlike the stamp: if ChangeRow copied the whole row, the two checks below
    // would find 2020 and 01:01. Only the calls may come across.
    changed.date = QDate(2020, 1, 1);
    changed.time = QTime(1, 1);
    grid.ChangeRow(1, changed);
    EXPECT_EQ(grid.row(1).calls, QStringLiteral("W2DEF/N3GHI"));
    EXPECT_EQ(grid.row(1).date, QDate(2026, 12, 12));
    EXPECT_EQ(grid.row(1).time, QTime(10, 7)) << "stamped to the minute, kept by a change";

    // The new row goes in front of the one at index 1, which moves to 2 with its stamp. The order
    // is now W2DEF, KD4XYZ, W2DEF/N3GHI.
    grid.InsertRow(1, rowFor(QStringLiteral("KD4XYZ")));
    EXPECT_EQ(grid.row(1).calls, QStringLiteral("KD4XYZ"));
    EXPECT_EQ(grid.row(2).calls, QStringLiteral("W2DEF/N3GHI"));
    // Rows close up after a delete, so KD4XYZ becomes row 0 and the stamped W2DEF/N3GHI becomes
    // row 1, the one read next.
    grid.DeleteRow(0);
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.row(0).calls, QStringLiteral("KD4XYZ"));
    // Day-first short dates show the same stored date.
    EXPECT_EQ(grid.cellText(1, MobileRunGrid::ColDate, QStringLiteral("DD/MM/YY")), QStringLiteral("12/12/26"));
    // 12/12/26 reads the same in either order and can't show a swap. With 4 March the day-first
    // and month-first texts differ, though the stored date is one and the same.
    grid.StampRow(1, utc(2026, 3, 4, 0, 0));
    EXPECT_EQ(grid.cellText(1, MobileRunGrid::ColDate, QStringLiteral("DD/MM/YY")), QStringLiteral("04/03/26"));
    EXPECT_EQ(grid.cellText(1, MobileRunGrid::ColDate, QStringLiteral("MM/DD/YY")), QStringLiteral("03/04/26"));
    grid.Clear();
    EXPECT_TRUE(grid.isEmpty());
}

TEST(MobileRunGridTest, ColumnTableHidesTheTeamMateColumnWithoutOne)
{
    const QList<MobileRunGrid::ColumnSpec> none = MobileRunGrid::ColumnTable(QString());
    // The list is indexed by the column constants, so it needs one entry for each column, in their
    // order. A wrong size stops the test here, before the lookups below could run past the end.
    ASSERT_EQ(none.size(), MobileRunGrid::ColumnCount);
    EXPECT_EQ(none[MobileRunGrid::ColTeamMate].width, 0);
    // Width 0 hides a column without removing it: the call ids remain readable through cellText,
    // as the directory tests below do.
    EXPECT_EQ(none[MobileRunGrid::ColCallIds].width, 0);
    EXPECT_EQ(none[MobileRunGrid::ColCounty].caption, QStringLiteral("County"));
    const QList<MobileRunGrid::ColumnSpec> mate = MobileRunGrid::ColumnTable(QStringLiteral("KD4XYZ"));
    // The team mate's call is itself the caption, and passing one is what gives the column a
    // width.
    EXPECT_EQ(mate[MobileRunGrid::ColTeamMate].caption, QStringLiteral("KD4XYZ"));
    EXPECT_EQ(mate[MobileRunGrid::ColTeamMate].width, 1000);
}

class MobileRunDirectoryTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // GetAll works on the base fixture's session, so the base SetUp has to run first.
        CountyHunters::GetAll(session());
    }
    // A complete one-call contact in Arlington, VA, from which each case changes just the fields
    // it is about. The two reports differ, 59 and 57, so that swapped columns would show. keyCall2
    // stays empty unless the entry has a second known call.
    MobileRunRules::EntryFields entry(const QString& calls, const QString& key1, const QString& key2 = {})
    {
        MobileRunRules::EntryFields e;
        e.calls = calls;
        e.keyCall1 = key1;
        e.keyCall2 = key2;
        e.rstHis = QStringLiteral("59");
        e.rstMine = QStringLiteral("57");
        e.operationHis = QStringLiteral("M");
        e.hisState = QStringLiteral("VA");
        e.hisCounty = QStringLiteral("Arlington");
        e.hisCountyId = Ids::VaArlington;
        return e;
    }
};

// A row written from the entry: what each column holds.
TEST_F(MobileRunDirectoryTest, RowFromEntryFillsEveryColumnAsTheEntryLeftIt)
{
    struct Case
    {
        const char* name;
        MobileRunRules::EntryFields fields;
        QStringList cells; // columns 2 to 11
    };
    MobileRunRules::EntryFields bigRig = entry(QStringLiteral("W2DEF"), QStringLiteral("W2DEF"));
    // The tick outranks the operation typed: "P" is set on the next line, yet the row is expected
    // to hold "M", with "Yes" in the big rig column.
    bigRig.bigRigChecked = true;
    bigRig.operationHis = QStringLiteral("P");
    bigRig.teamMateLogShown = true;
    bigRig.teamMateLogChecked = true;
    MobileRunRules::EntryFields notFlagged = entry(QStringLiteral("W2DEF/N3GHI"), QStringLiteral("W2DEF"), QStringLiteral("N3GHI"));
    // A station known as a big rig but left unticked gives "No", whereas the last case, with
    // neither flag set, gives "N/A". The team mate column works alike: shown but unticked is "No",
    // not shown is blank.
    notFlagged.stationIsBigRig = true;
    notFlagged.teamMateLogShown = true;
    // A county line adds a second part to both the text and the ids: "Arlington VA / Fairfax" and
    // "2785/2807". The two calls are paired in the same way as "1500/3000".
    notFlagged.hisCountyLine = QStringLiteral("Fairfax");
    notFlagged.hisCountyLineId = Ids::VaFairfax;
    MobileRunRules::EntryFields unspecified = entry(QStringLiteral("W9NEW"), QString());
    // With no key call the call id is written as -1. The cleared county and state leave just the
    // space that joins them, and the reset county id gives an empty cell, not a -1.
    unspecified.operationHis = QStringLiteral("U");
    unspecified.hisState.clear();
    unspecified.hisCounty.clear();
    unspecified.hisCountyId.reset();
    const Case cases[] = {
        {"big rig checked", bigRig, {"W2DEF", "59", "57", "", "Yes", "M", "Yes", "Arlington VA", "1500", "2785"}},
        {"two calls his line", notFlagged,
         {"W2DEF/N3GHI", "59", "57", "", "No", "M", "No", "Arlington VA / Fairfax", "1500/3000", "2785/2807"}},
        {"unknown call operation U", unspecified, {"W9NEW", "59", "57", "", "", "U", "N/A", " ", "-1", ""}},
    };
    for (const Case& c : cases) {
        MobileRunGrid grid;
        grid.AddRow(MobileRunRules::RowFromEntry(session(), c.fields));
        QStringList cells;
        // Walks the column constants as consecutive numbers, so a column added between these two
        // also needs a text in every case above.
        for (int column = MobileRunGrid::ColCalls; column <= MobileRunGrid::ColCountyIds; ++column)
            cells << grid.cellText(0, column, QStringLiteral("MM/DD/YY"));
        EXPECT_EQ(cells, c.cells) << c.name;
    }
}

TEST_F(MobileRunDirectoryTest, RecheckNewCallsPicksUpCallsAddedMeanwhile)
{
    MobileRunGrid grid;
    // Only the first call has a key, so the second is stored as unknown and the id cell reads
    // "1500/-1": one known call doesn't make the row known.
    grid.AddRow(MobileRunRules::RowFromEntry(session(), entry(QStringLiteral("W2DEF/W9NEW"), QStringLiteral("W2DEF"))));
    grid.AddRow(MobileRunRules::RowFromEntry(session(), entry(QStringLiteral("N3GHI"), QStringLiteral("N3GHI"))));
    ASSERT_TRUE(grid.row(0).hasUnknownCall());
    EXPECT_EQ(grid.cellText(0, MobileRunGrid::ColCallIds, {}), QStringLiteral("1500/-1"));

    EXPECT_TRUE(grid.RecheckNewCalls(session()).isEmpty()) << "still unknown";
    EXPECT_TRUE(grid.row(0).hasUnknownCall());

    clsCountyHunter added;
    added.setCurrentCall(QStringLiteral("W9NEW"));
    qint64 callId = 0;
    // Added after the first recheck, so the same grid is seen before and after. The test doesn't
    // reload the directory, so the recheck has to find the new call by itself.
    CountyHunters::AddNew(session(), added, callId, false, false);
    // callId starts at 0 and is filled by AddNew, so a failed add stops here instead of confusing
    // the checks that follow.
    ASSERT_GE(callId, 100000);

    // The result lists the indexes of the rows that changed. Row 0 gets its second id while its
    // first, 1500, stays; row 1 had nothing unknown and isn't listed.
    EXPECT_EQ(grid.RecheckNewCalls(session()), QList<int>{0});
    EXPECT_FALSE(grid.row(0).hasUnknownCall());
    EXPECT_EQ(grid.cellText(0, MobileRunGrid::ColCallIds, {}), QStringLiteral("1500/") + QString::number(callId));
    EXPECT_EQ(grid.row(1).callId1, Ids::CarolCallId) << "known rows are left alone";
}

// To Grid: calls and both reports, his state and county unless his operation is "U"; and no
// county field holding text without its list entry chosen.
TEST(MobileRunRulesTest, ToGridIsOfferedOnlyForACompleteEntry)
{
    using Check = MobileRunRules::ToGridCheck;
    // The values are positional: calls, the two reports, operation, state, county, whether the
    // county was chosen, then the county line's text and whether that was chosen. Reordering the
    // struct would shift them, in some places without a compile error.
    const Check full{"W2DEF", "59", "59", "M", "VA", "Arlington", true, "", false};
    struct Case
    {
        const char* name;
        Check check;
        bool allowed;
    };
    // Each refused variant spoils one field of a complete entry, so a wrong answer points at a
    // single rule.
    Check noRst = full;
    noRst.rstMine.clear();
    Check typedCounty = full;
    typedCounty.hisCountyChosen = false;
    Check typedLine = full;
    typedLine.hisCountyLineText = QStringLiteral("Fairf");
    // Keeps the partial text "Fairf" and sets only the flag, which shows that the choice from the
    // list decides and not the spelling.
    Check chosenLine = typedLine;
    chosenLine.hisCountyLineChosen = true;
    Check noState = full;
    noState.hisState.clear();
    // Operation "U" waives state and county, even though hisCountyChosen is false; the calls and
    // reports are still required.
    Check unspecified{"W2DEF", "59", "59", "U", "", "", false, "", false};
    Check unspecifiedNoCalls = unspecified;
    // A lone space counts as no calls, so a plain test for an empty string would not be enough.
    unspecifiedNoCalls.calls = QStringLiteral(" ");
    const Case cases[] = {{"complete", full, true},           {"my report missing", noRst, false},
                          {"county typed not chosen", typedCounty, false}, {"line typed not chosen", typedLine, false},
                          {"line chosen", chosenLine, true},  {"no state", noState, false},
                          {"operation U", unspecified, true}, {"operation U without calls", unspecifiedNoCalls, false}};
    for (const Case& c : cases)
        EXPECT_EQ(MobileRunRules::ToGridAllowed(c.check), c.allowed) << c.name;
}

TEST(MobileRunRulesTest, StationFieldsAndSpotRefusals)
{
    // The first value is Real Time Mode and the one after the frequency is runFieldsComplete; the
    // closing list names the run fields still missing.
    MobileRunRules::StationCheck station{false, "IA", "O'Brien", "20", "SSB", "14.336", false, {}};
    EXPECT_FALSE(MobileRunRules::StationFieldsComplete(station)) << "post-run logging needs its run fields";
    station.runFieldsComplete = true;
    EXPECT_TRUE(MobileRunRules::StationFieldsComplete(station));
    // Being filled in isn't enough for the frequency: it must read as a number, and "14.3x" alone
    // turns a complete station incomplete.
    station.frequency = QStringLiteral("14.3x");
    EXPECT_FALSE(MobileRunRules::StationFieldsComplete(station));
    station = {true, "IA", "O'Brien", "20", "SSB", "14.336", false, {}};
    EXPECT_TRUE(MobileRunRules::StationFieldsComplete(station)) << "Real Time Mode has no run fields to fill";

    // The empty county and the unreadable frequency are reported first, and the run field names
    // passed in the list follow them.
    station = {false, "IA", "", "20", "SSB", "x", false, {QStringLiteral("Start Time")}};
    EXPECT_EQ(MobileRunRules::MissingStationFields(station),
              (QStringList{QStringLiteral("My County"), QStringLiteral("Frequency"), QStringLiteral("Start Time")}));
    EXPECT_EQ(MobileRunRules::MissingStationFieldsText({QStringLiteral("Start Time"), QStringLiteral("Stop Time")}),
              QStringLiteral("To enter contacts, fill in: Start Time, Stop Time"));

    // The arguments are Real Time Mode, logged on to a cluster, and a contact already in the grid.
    // Each refusal here has just one of them wrong, and an empty text means the spot may be
    // posted.
    EXPECT_EQ(MobileRunRules::SpotRefusal(false, true, false), QStringLiteral("You must have 'Real Time Mode' checked"));
    EXPECT_EQ(MobileRunRules::SpotRefusal(true, false, false),
              QStringLiteral("You must be logged on to either the QUILLON or FARROWEL cluster"));
    EXPECT_EQ(MobileRunRules::SpotRefusal(true, true, true),
              QStringLiteral("You cannot post a spot once you have logged contact to the grid"));
    EXPECT_TRUE(MobileRunRules::SpotRefusal(true, true, false).isEmpty());
}

// The run fields: the stop date follows the start and stop times, a stop before the start goes
// to the next day, and only a complete "HH:MM" re-times the grid as it is typed.
class MobileRunTimesTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // This makes 12/12/26 today, so 12/11/26 is an acceptable start date and 12/13/26 lies in
        // the future.
        t.clock().set(utc(2026, 12, 12, 15, 0));
        // Set before a test builds its MobileRunTimes, because the start date is already filled in
        // as text when the object is created.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    }
    // Types and leaves the three fields as the user would.
    void fill(MobileRunTimes& times, const QString& date, const QString& start, const QString& stop)
    {
        // A modifiable copy is needed because the validators take the text by reference and may
        // tidy it, as "2340" to "23:40".
        QString text = date;
        times.StartDateChanged(text);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // half-filled fields.
        ASSERT_TRUE(times.ValidateStartDate(text).isEmpty());
        times.StartDateLeft();
        text = start;
        times.StartTimeChanged(text);
        ASSERT_TRUE(times.ValidateStartTime(text).isEmpty());
        text = stop;
        times.StopTimeChanged(text);
        ASSERT_TRUE(times.ValidateStopTime(text).isEmpty());
    }
};

TEST_F(MobileRunTimesTest, StopDateFollowsTheTimes)
{
    struct Case
    {
        const char* start;
        const char* stop;
        const char* stopDate;
        QDateTime runStop;
    };
    // Only a stop earlier than the start moves to the next day, so equal times stay on 12/11/26 as
    // a run of no length. The last case repeats the second without colons: those texts don't count
    // while typed and take effect when the field is validated.
    const Case cases[] = {{"10:00", "10:30", "12/11/26", utc(2026, 12, 11, 10, 30)},
                          {"23:40", "00:20", "12/12/26", utc(2026, 12, 12, 0, 20)},
                          {"10:00", "10:00", "12/11/26", utc(2026, 12, 11, 10, 0)},
                          {"2340", "0020", "12/12/26", utc(2026, 12, 12, 0, 20)}};
    for (const Case& c : cases) {
        // A new object for each case, so that no stop date carries over from the one before.
        MobileRunTimes times(session());
        fill(times, QStringLiteral("12/11/26"), QLatin1String(c.start), QLatin1String(c.stop));
        EXPECT_EQ(times.stopDate(), QLatin1String(c.stopDate)) << c.start << "-" << c.stop;
        EXPECT_EQ(times.runStop(), c.runStop) << c.start << "-" << c.stop;
        EXPECT_EQ(times.runStart().date(), QDate(2026, 12, 11));
        EXPECT_TRUE(times.RunFieldsComplete());
    }
}

TEST_F(MobileRunTimesTest, OnlyACompleteStopTimeRetimesWhileTyped)
{
    MobileRunTimes times(session());
    fill(times, QStringLiteral("12/11/26"), QStringLiteral("23:40"), QStringLiteral("23:50"));
    MobileRunGrid grid;
    for (int i = 0; i < 3; ++i)
        grid.AddRow(rowFor(QStringLiteral("W2DEF")));
    // Ten minutes over two gaps puts the rows at 23:40, 23:45 and 23:50, the state the partial
    // texts must leave alone.
    grid.SpreadRunTimes(times.runStart(), times.runStop());
    const QStringList before = shown(grid);

    // StopTimeChanged returns true only when the text has become a complete time, and the caller
    // must then spread the rows again itself.
    const auto type = [&](const QString& text) {
        if (times.StopTimeChanged(text))
            grid.SpreadRunTimes(times);
    };
    for (const char* partial : {"0", "00", "003", "0035"})
        type(QLatin1String(partial));
    EXPECT_EQ(shown(grid), before) << "\"0035\" is no complete time yet";
    // 23:40 to 00:35 is 55 minutes, so the step is 27.5 minutes and the middle row falls at
    // 00:07:30, shown as 00:07.
    type(QStringLiteral("00:35"));
    EXPECT_EQ(shown(grid), (QStringList{"12/11/26 23:40", "12/12/26 00:07", "12/12/26 00:35"}))
        << "a stop past midnight re-times onto the next day at once";
    EXPECT_EQ(times.stopDate(), QStringLiteral("12/12/26"));

    // Left as typed, the field is tidied to the same time.
    QString typed = QStringLiteral("0035");
    EXPECT_TRUE(times.ValidateStopTime(typed).isEmpty());
    EXPECT_EQ(typed, QStringLiteral("00:35"));
}

TEST_F(MobileRunTimesTest, RefusalsKeepTheirTextAndChangeNothing)
{
    MobileRunTimes times(session());
    fill(times, QStringLiteral("12/11/26"), QStringLiteral("10:00"), QStringLiteral("10:30"));
    const QDateTime stop = times.runStop();
    struct Case
    {
        const char* field;
        const char* text;
        const char* message;
    };
    // The second date exists but is refused as later than the clock's today. The refusals quote
    // the text as typed, and those for dates add the user's format in lower case.
    const Case cases[] = {{"date", "13/45/26", "Invalid Start Date: '13/45/26'\nDate Format: mm/dd/yy"},
                          {"date", "12/13/26", "Invalid Start Date: '12/13/26'\nDate Format: mm/dd/yy"}, // after today
                          {"start", "25:00", "Invalid Start Time: '25:00'"},
                          {"stop", "10:61", "Invalid Stop Time: '10:61'"}};
    for (const Case& c : cases) {
        QString text = QLatin1String(c.text);
        const QString field = QLatin1String(c.field);
        const QString refusal = field == QLatin1String("date")    ? times.ValidateStartDate(text)
                                : field == QLatin1String("start") ? times.ValidateStartTime(text)
                                                                  : times.ValidateStopTime(text);
        EXPECT_EQ(refusal, QLatin1String(c.message));
        // A refused text is handed back untouched, so the user can correct what was typed.
        EXPECT_EQ(text, QLatin1String(c.text));
    }
    EXPECT_EQ(times.runStop(), stop);
    // A day-first user is told the day-first format.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    // The times object was built under the month-first format, so this also shows that the format
    // is read at each validation, not once at creation.
    QString dayFirst = QStringLiteral("45/13/26");
    EXPECT_EQ(times.ValidateStartDate(dayFirst), QStringLiteral("Invalid Start Date: '45/13/26'\nDate Format: dd/mm/yy"));
}

TEST_F(MobileRunTimesTest, RealTimeModeFollowsTheClock)
{
    MobileRunTimes times(session());
    EXPECT_EQ(times.startDate(), QStringLiteral("12/12/26")) << "today's date at opening";
    EXPECT_FALSE(times.RunFieldsComplete());
    times.SetRealTimeMode(true);
    EXPECT_EQ(times.startTime(), QStringLiteral("15:00:00"));
    EXPECT_TRUE(times.RunFieldsComplete());
    // Moves past midnight, so the later Tick has to renew the date as well as the time.
    t.clock().set(utc(2026, 12, 13, 0, 0, 7));
    times.Tick(true);
    EXPECT_EQ(times.startTime(), QStringLiteral("15:00:00")) << "not while posting";
    times.Tick();
    EXPECT_EQ(times.startDate(), QStringLiteral("12/13/26"));
    EXPECT_EQ(times.startTime(), QStringLiteral("00:00:07"));

    MobileRunGrid grid;
    // AddRow returns the new row's index, which StampRow needs; the seconds, 00:00:07, are dropped
    // from the row.
    grid.StampRow(grid.AddRow(rowFor(QStringLiteral("W2DEF"))), times.StampNow());
    EXPECT_EQ(shown(grid), QStringList{"12/13/26 00:00"});
    // Real Time Mode is still on, and this overload receives the whole MobileRunTimes instead of a
    // start and stop.
    grid.SpreadRunTimes(times);
    EXPECT_EQ(shown(grid), QStringList{"12/13/26 00:00"}) << "stamped rows are not spread";

    // Leaving the mode empties the date too, so the clock's last values can't pass for run fields
    // the user entered.
    times.SetRealTimeMode(false);
    EXPECT_TRUE(times.startDate().isEmpty());
    EXPECT_TRUE(times.startTime().isEmpty());
    EXPECT_TRUE(times.stopTime().isEmpty());
}

TEST_F(MobileRunTimesTest, CalendarSetsTheStartDateAndRefusesTheFuture)
{
    MobileRunTimes times(session());
    fill(times, QStringLiteral("12/11/26"), QStringLiteral("23:40"), QStringLiteral("00:20"));
    // Picking a date moves only the day. The times stay 23:40 and 00:20, so the stop date is
    // worked out afresh as the day after the new start.
    times.CalendarPicked(QDate(2026, 12, 1));
    EXPECT_EQ(times.startDate(), QStringLiteral("12/01/26"));
    EXPECT_EQ(times.stopDate(), QStringLiteral("12/02/26")) << "the run still ends after midnight";
    EXPECT_EQ(times.runStart(), utc(2026, 12, 1, 23, 40));
    EXPECT_EQ(times.runStop(), utc(2026, 12, 2, 0, 20));

    // Today is the last day allowed. The refusal writes the year with four digits, unlike the
    // short format used in the fields.
    EXPECT_TRUE(times.CalendarRefusal(QDate(2026, 12, 12)).isEmpty());
    EXPECT_EQ(times.CalendarRefusal(QDate(2026, 12, 13)), QStringLiteral("Invalid Date: '12/13/2026'"));
}

} // namespace mobile_run_test
