// SPDX-License-Identifier: GPL-3.0-or-later
#include "MasterUpdateFixture.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"

#include "support/TestParamName.h"

#include <QFile>

namespace update_from_master_test {

namespace {

// Runs the master update on small databases and checks what it leaves in the shared tables, in the
// user's and the mate's logs, and in the result it returns. Tests seed the master, the shared
// tables and the logs through the fixture, call update() with the tables to take, then read the
// rows back with SQL. Seeding has to come before update(), and completion is asserted first,
// because the rows mean little after a run that stopped. One rule runs through many tests:
// stations from Call ID 100000 up belong to the user, and QSOs point at their station by Call ID,
// so moving a station means moving its QSOs too.
const QString kCountyHunters = QStringLiteral("County Hunters");

// Takes the database as an argument, so that one query serves for the shared version before a run,
// for the one after it and for any other file with this table.
QString versionOf(SqliteDatabase& db)
{
    return db.scalar(QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master'")).toString();
}

} // namespace

TEST_F(MasterUpdateTest, AddedStationFoundInTheMasterIsAbsorbedWithEverythingThatPointsAtIt)
{
    // 100005 lies in the range of stations the user added, 2500 in the master's own. W9LAST at
    // 5000 puts a master station behind 2500, so the new station is not the last one of the
    // master.
    const qint64 added = 100005;
    const qint64 m = 2500;
    station(common(), added, QStringLiteral("KA9NEW"));
    station(master(), m, QStringLiteral("KA9NEW"), QStringLiteral("2020-02-02"));
    station(master(), 5000, QStringLiteral("W9LAST"));
    // The two logs get different numbers of QSOs, 12 and 3, so that a log left out or mixed up
    // with the other shows in the sums below.
    qsos(userLog(), QStringLiteral("KA9NEW"), added, 12);
    qsos(mateLog(), QStringLiteral("KA9NEW"), added, 3);
    // From here on the added station is named in four shared tables besides the logs. Each row
    // holds 100005 and would point at nothing if only the station's own row were replaced.
    common().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, 'KA9OLD')"), {added});
    common().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('KA9NEW', 'N3GHI', ?, 3000)"),
                  {added});
    // Inactive is set to 1 because this mark is the user's own; it has to travel with the row to
    // the new Call ID.
    common().exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 1)"), {added});
    common().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {added});

    // Only the stations are selected. The rows in [Calls - Previous], [Teams], [Big Rigs] and
    // [YLs] must follow the station all the same, although none of those tables is part of this
    // run.
    ASSERT_TRUE(update({kCountyHunters}).completed());

    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'KA9NEW'")), 1);
    // count() serves here to read one number, the Call ID itself and not a number of rows.
    // Together with the line before, it proves that one station holds the call and that it is the
    // master's.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'KA9NEW'")), m);
    EXPECT_EQ(qsosOf(userLog(), m), 12);
    EXPECT_EQ(qsosOf(mateLog(), m), 3);
    // Both logs are added up, so a single QSO left under 100005 in either of them fails the check.
    EXPECT_EQ(qsosOf(userLog(), added) + qsosOf(mateLog(), added), 0);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT [Call ID] FROM [Calls - Previous] WHERE [Old Call] = 'KA9OLD'")), m);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT [Team Member 1 ID] FROM [Teams] WHERE [Call 1] = 'KA9NEW'")), m);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT [Inactive] FROM [Big Rigs] WHERE [Call ID] = ?"), {m}), 1);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = ?"), {m}), 1);
    // The directory in memory shows the station under its master Call ID without a restart.
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KA9NEW"))->CallID(), m);
}

// One form of a call as stored by the user against the form the master lists, with the expected
// decision.
struct StoredCallCase
{
    // Becomes the last part of the test's name, so it has to be unique within the suite and hold
    // only letters, digits or underscores, as GoogleTest demands.
    const char* name;
    const char* stored; // the added station's [Current Call] as the shared table holds it
    const char* master; // the call the master lists
    // True when the station 100005 has to disappear into 2500, false when both have to exist side
    // by side afterwards.
    bool absorbed;
};

// WithParamInterface is used instead of TestWithParam because the fixture is already a GoogleTest
// test class; TestWithParam would bring in a second Test base. The other parameterised suites are
// built the same way.
class StoredCallForm : public MasterUpdateTest, public ::testing::WithParamInterface<StoredCallCase>
{
};

// The master's new station takes the added station over whatever case and blanks around the
// call it was stored with; a stored call that only begins like the master's, or carries a suffix
// of its own, is another station.
TEST_P(StoredCallForm, DecidesWhetherTheAddedStationIsTheMastersNewOne)
{
    const qint64 added = 100005;
    const qint64 m = 2500;
    station(common(), added, QLatin1String(GetParam().stored));
    station(master(), m, QLatin1String(GetParam().master), QStringLiteral("2020-02-02"));
    station(master(), 5000, QStringLiteral("W9LAST"));
    // Other stations whose calls sort around the call, so the look-up has rows to pass over.
    qint64 other = added;
    // The six calls get the Call IDs 100006 to 100011. The one with a leading blank sorts ahead of
    // the rest, so a search that stops too early, or matches by the beginning of the call, would
    // go wrong here.
    for (const char* call : {"KA9NE", "KA9NEV", "KA9NEWS", "KA9NEX", " KA9NEWT", "KA9NEW0"})
        station(common(), ++other, QLatin1String(call));
    // The QSOs carry the call in other forms than the station does, KA9NEW/M and ka9new. They must
    // move by their Call ID alone, whatever their own text says.
    qsos(userLog(), QStringLiteral("KA9NEW/M"), added, 4);
    qsos(mateLog(), QStringLiteral("ka9new"), added, 2);

    ASSERT_TRUE(update({kCountyHunters}).completed());

    // For "  Ka9New " the owner is 2500 and the row 100005 is gone. For KA9NEW/M the owner stays
    // 100005, its row remains, and 2500 arrives as a station of its own.
    const qint64 owner = GetParam().absorbed ? m : added;
    EXPECT_EQ(qsosOf(userLog(), owner), 4);
    EXPECT_EQ(qsosOf(mateLog(), owner), 2);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {added}), GetParam().absorbed ? 0 : 1);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {m}), 1);
    // The open range from 100005 to 101005 leaves out the station under test and holds just the
    // six neighbours, in absorbed and in separate cases alike.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] > ? AND [Call ID] < ?"), {added, added + 1000}), 6)
        << "the stations of other calls stay";
}

// Blanks and case are ignored on both sides, as MasterCallWithBlanks shows for the master's. A tab
// is not a blank here: "KA9NEW\t" counts as another call, so its station stays.
INSTANTIATE_TEST_SUITE_P(Cases, StoredCallForm,
                         ::testing::Values(StoredCallCase{"AsTheMasterListsIt", "KA9NEW", "KA9NEW", true},
                                           StoredCallCase{"LowerCase", "ka9new", "KA9NEW", true},
                                           StoredCallCase{"BlanksAround", "  Ka9New ", "KA9NEW", true},
                                           StoredCallCase{"BlanksAfter", "KA9NEW   ", "KA9NEW", true},
                                           StoredCallCase{"BlankBefore", " KA9NEW", "KA9NEW", true},
                                           StoredCallCase{"MasterCallWithBlanks", "KA9NEW", " ka9new  ", true},
                                           StoredCallCase{"MobileSuffix", "KA9NEW/M", "KA9NEW", false},
                                           StoredCallCase{"LongerCall", "KA9NEWX", "KA9NEW", false},
                                           StoredCallCase{"ShorterCall", "KA9NE", "KA9NEW", false},
                                           StoredCallCase{"TabAfter", "KA9NEW\t", "KA9NEW", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, StationsSharedRowIsUpdatedOnlyWhenTheMasterIsNewer)
{
    // K6SAME stands in both databases with the same date of last update, so the master's row is
    // not newer and its changed name must not come over.
    both(2600, QStringLiteral("K6SAME"));
    station(master(), 2700, QStringLiteral("K7NEWER"), QStringLiteral("2021-01-01"));
    station(common(), 2700, QStringLiteral("K7NEWER"), QStringLiteral("2019-01-01"));
    // The names change without touching the dates. K6SAME therefore differs in content only, while
    // K7NEWER also has the later date, 2021 against 2019.
    master().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Changed', [Pathlark] = 'Y' WHERE [Call ID] IN (2600, 2700)"));
    // The shared answer Q differs from the master's Y. Since the row 2700 is taken over for its
    // date, this one field shows whether the update spares the user's answer while it replaces the
    // others.
    common().exec(QStringLiteral("UPDATE [County Hunters] SET [Pathlark] = 'Q' WHERE [Call ID] = 2700"));

    ASSERT_TRUE(update({kCountyHunters}).completed());

    // The fixture gives a station its call in small letters as first name, so k6same means that
    // the shared row was left alone.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [First Name] FROM [County Hunters] WHERE [Call ID] = 2600")).toString(), QStringLiteral("k6same"));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [First Name] FROM [County Hunters] WHERE [Call ID] = 2700")).toString(), QStringLiteral("Changed"));
    // The user's own Pathlark answer stands.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Pathlark] FROM [County Hunters] WHERE [Call ID] = 2700")).toString(), QStringLiteral("Q"));
}

// How the master's [County Hunters] keeps its rows: the merge reads a station's whole row only
// when it writes it, which must find that station's row however the table is stored.
struct MasterStorageCase
{
    const char* name;
    // They run in order and must leave a table called [County Hunters] behind. The case without
    // rowids keeps just four fields, so the merge also has to manage with a master that lacks the
    // others.
    QStringList remake; // statements run on the master before the update
};

class MasterStationStorage : public MasterUpdateTest, public ::testing::WithParamInterface<MasterStorageCase>
{
};

// Covers the three ways a master station can go: equal date and left alone (2600), newer and
// written over the shared row (2650, 2700), missing in the shared table and added (2750).
TEST_P(MasterStationStorage, StationsWrittenTakeTheirOwnMasterRow)
{
    both(2600, QStringLiteral("K6SAME"));
    station(master(), 2700, QStringLiteral("K7NEWER"), QStringLiteral("2021-01-01"));
    station(common(), 2700, QStringLiteral("K7NEWER"), QStringLiteral("2019-01-01"));
    station(master(), 2750, QStringLiteral("K7ADDED"), QStringLiteral("2021-01-01"));
    // 2650 is written after 2700 and 2750, so even in the plain case the rows do not go in by
    // rising Call ID, and a reader that relies on that order would pair the wrong rows.
    station(master(), 2650, QStringLiteral("K6NEWER"), QStringLiteral("2021-01-01"));
    station(common(), 2650, QStringLiteral("K6NEWER"), QStringLiteral("2019-01-01"));
    // Each changed name carries its own Call ID. If the merge fetched the row of a neighbour,
    // station 2650 would show "Changed 2700" instead of a name that looks right by chance.
    master().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Changed ' || [Call ID] WHERE [Call ID] IN (2600, 2650, 2700)"));
    // The rebuilding comes after the seeding, because these statements copy or mark the rows that
    // are already in the table.
    for (const QString& sql : GetParam().remake)
        master().exec(sql);

    ASSERT_TRUE(update({kCountyHunters}).completed());

    const auto firstName = [this](int callId) {
        return common().scalar(QStringLiteral("SELECT [First Name] FROM [County Hunters] WHERE [Call ID] = ?"), {callId}).toString();
    };
    // The master holds "Changed 2600" here, but the dates are equal, so the shared name has to
    // stand.
    EXPECT_EQ(firstName(2600), QStringLiteral("k6same"));
    EXPECT_EQ(firstName(2650), QStringLiteral("Changed 2650"));
    EXPECT_EQ(firstName(2700), QStringLiteral("Changed 2700"));
    // 2750 was left out of the renaming, so its first name is the one it was seeded with; it
    // proves that an added station also got its own row.
    EXPECT_EQ(firstName(2750), QStringLiteral("k7added"));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = 2750")).toString(), QStringLiteral("K7ADDED"));
    // Every master station once.
    const RecordSet ids = master().query(QStringLiteral("SELECT [Call ID] FROM [County Hunters]"));
    // A count of 0 means a station was lost on the way, a count of 2 that it was inserted although
    // the shared table already had it.
    for (int i = 0; i < ids.recordCount(); ++i)
        EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {ids.row(i).at(0)}), 1) << ids.row(i).at(0).toString().toStdString();
}

// In SQLite a declared column called RowID hides the built-in rowid of that name, so asking for
// rowid 1 would match every station. A WITHOUT ROWID table has none at all, and naming it in a
// query is an error. The reversed copy breaks any link between the order of rows and the order of
// Call IDs. Reading a station's row has to work in all of these.
INSTANTIATE_TEST_SUITE_P(
    Master, MasterStationStorage,
    ::testing::Values(MasterStorageCase{"AsWritten", {}},
                      // Stored against the order of their Call IDs.
                      MasterStorageCase{"Reversed",
                                        {QStringLiteral("CREATE TABLE [Reversed] AS SELECT * FROM [County Hunters] ORDER BY CAST([Call ID] AS INTEGER) DESC"),
                                         QStringLiteral("DROP TABLE [County Hunters]"),
                                         QStringLiteral("ALTER TABLE [Reversed] RENAME TO [County Hunters]")}},
                      // A field of its own under the rowid's name, the same in every row.
                      MasterStorageCase{"FieldNamedRowid",
                                        {QStringLiteral("ALTER TABLE [County Hunters] ADD COLUMN [RowID] INTEGER"),
                                         QStringLiteral("UPDATE [County Hunters] SET [RowID] = 1")}},
                      // A table without rowids, kept in the order of its key.
                      MasterStorageCase{"WithoutRowid",
                                        {QStringLiteral("CREATE TABLE [Keyed] ([Current Call] TEXT PRIMARY KEY, [Call ID] INTEGER, [First Name] TEXT, "
                                                        "[Date of Last Update] TEXT) WITHOUT ROWID"),
                                         QStringLiteral("INSERT INTO [Keyed] SELECT [Current Call], [Call ID], [First Name], [Date of Last Update] FROM [County Hunters]"),
                                         QStringLiteral("DROP TABLE [County Hunters]"),
                                         QStringLiteral("ALTER TABLE [Keyed] RENAME TO [County Hunters]")}}),
    [](const auto& info) { return std::string(info.param.name); });

// A pair of dates for the same station and whether the master's row has to win.
struct LastUpdateCase
{
    const char* name;
    // QVariant rather than text, so that a case can pass a null and store a station without any
    // date.
    QVariant master;
    QVariant shared;
    bool updated;
};

class LastUpdateDates : public MasterUpdateTest, public ::testing::WithParamInterface<LastUpdateCase>
{
};

// The dates of last update are compared to the second: a day, a month or a time of day later in
// the master takes its row, the same moment or an earlier one keeps the shared row.
TEST_P(LastUpdateDates, DecideWhetherTheMastersRowIsTaken)
{
    // Call and Call ID are the same on both sides, which leaves the date as the only ground for
    // the decision.
    station(master(), 2800, QStringLiteral("K8DATE"), GetParam().master);
    station(common(), 2800, QStringLiteral("K8DATE"), GetParam().shared);
    // Marks the master's row. Afterwards "Changed" means it was taken and "k8date" that the shared
    // one was kept.
    master().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Changed' WHERE [Call ID] = 2800"));

    ASSERT_TRUE(update({kCountyHunters}).completed());

    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [First Name] FROM [County Hunters] WHERE [Call ID] = 2800")).toString(),
              GetParam().updated ? QStringLiteral("Changed") : QStringLiteral("k8date"));
}

// A date without a time counts as the start of its day: 2021-03-15 10:00:00 beats 2021-03-15,
// while 2021-03-15 loses to 2021-03-15T08:00:00. NextMonth guards against comparing days alone,
// since 1 is less than 31. A day that does not exist, such as 2021-02-30, counts like a missing
// date, and the side without a date loses to the side that has one.
INSTANTIATE_TEST_SUITE_P(Master, LastUpdateDates,
                         ::testing::Values(LastUpdateCase{"DayLater", QStringLiteral("2021-03-16"), QStringLiteral("2021-03-15"), true},
                                           LastUpdateCase{"DayEarlier", QStringLiteral("2021-03-14"), QStringLiteral("2021-03-15"), false},
                                           LastUpdateCase{"SameDay", QStringLiteral("2021-03-15"), QStringLiteral("2021-03-15"), false},
                                           LastUpdateCase{"NextMonth", QStringLiteral("2021-04-01"), QStringLiteral("2021-03-31"), true},
                                           LastUpdateCase{"NextYear", QStringLiteral("2022-01-01"), QStringLiteral("2021-12-31"), true},
                                           LastUpdateCase{"LaterThatDay", QStringLiteral("2021-03-15 10:00:00"), QStringLiteral("2021-03-15"), true},
                                           LastUpdateCase{"DayAgainstATimeThatDay", QStringLiteral("2021-03-15"), QStringLiteral("2021-03-15T08:00:00"), false},
                                           LastUpdateCase{"DayAgainstTheDayBefore", QStringLiteral("2021-03-15"), QStringLiteral("2021-03-14 23:59:59"), true},
                                           LastUpdateCase{"BlanksAround", QStringLiteral(" 2021-03-16 "), QStringLiteral("2021-03-15"), true},
                                           LastUpdateCase{"SharedHasNone", QStringLiteral("2021-03-15"), QVariant(), true},
                                           LastUpdateCase{"MasterHasNone", QVariant(), QStringLiteral("2021-03-15"), false},
                                           LastUpdateCase{"NoSuchDayInTheMaster", QStringLiteral("2021-02-30"), QStringLiteral("2021-01-15"), false},
                                           LastUpdateCase{"NoSuchDayShared", QStringLiteral("2021-01-15"), QStringLiteral("2021-02-30"), true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A station on the master's list of withdrawn Call IDs, with or without a successor.
struct WithdrawnCase
{
    const char* name;
    // 0 stands for a list entry that names no successor.
    qint64 newCallId;
    // The Call ID the QSOs have to carry afterwards: the successor, or the withdrawn number itself
    // when none is named.
    qint64 qsosEndUnder;
};

class WithdrawnStation : public MasterUpdateTest, public ::testing::WithParamInterface<WithdrawnCase>
{
};

TEST_P(WithdrawnStation, QsosMoveOnlyToANamedNewCallId)
{
    both(2800, QStringLiteral("K8GONE"));
    both(2900, QStringLiteral("K8HERE"));
    // both() also wrote 2800 to the master. It has to go there, so that the station is left in the
    // shared table alone and is known to the master only through the list of withdrawn Call IDs.
    master().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = 2800"));
    master().exec(QStringLiteral("INSERT INTO [Call IDs - To Be Deleted] ([Call ID], [Call], [New Call ID]) VALUES (2800, 'K8GONE', ?)"),
                  {GetParam().newCallId});
    qsos(userLog(), QStringLiteral("K8GONE"), 2800, 4);
    qsos(mateLog(), QStringLiteral("K8GONE"), 2800, 2);

    // Only [States] is selected, so the list of withdrawn stations must be worked through even in
    // a run that does not touch [County Hunters].
    ASSERT_TRUE(update({QStringLiteral("States")}).completed());

    // The station's row goes in both cases. Without a successor the 4 and 2 QSOs still keep 2800,
    // so the log does not lose the number they were made under.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 2800")), 0);
    EXPECT_EQ(qsosOf(userLog(), GetParam().qsosEndUnder), 4);
    EXPECT_EQ(qsosOf(mateLog(), GetParam().qsosEndUnder), 2);
}

INSTANTIATE_TEST_SUITE_P(Cases, WithdrawnStation,
                         ::testing::Values(WithdrawnCase{"WithNewCallId", 2900, 2900}, WithdrawnCase{"WithoutNewCallId", 0, 2800}),
                         [](const auto& info) { return std::string(info.param.name); });

// A QSO left without its station, told apart by the call it carries.
struct OrphanCase
{
    const char* name;
    const char* qsoCall;
    // 99999 is the number a QSO keeps when no station holds its call.
    qint64 relinkedTo;
};

class DroppedMasterStation : public MasterUpdateTest, public ::testing::WithParamInterface<OrphanCase>
{
};

TEST_P(DroppedMasterStation, QsosGet99999ThenAStationByPreviousOrCurrentCall)
{
    both(1200, QStringLiteral("K2PREV"));
    both(1300, QStringLiteral("K3CURR"));
    // 1250 is written to the shared table only and lies below the master's 5000. It is therefore
    // taken as a station the master has dropped, not as one the user added.
    station(common(), 1250, QStringLiteral("K2LEFT"));
    both(5000, QStringLiteral("W9LAST"));
    // Both stations hold K3CURR in some way: the previous call goes first.
    common().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (1200, 'K2OLD'), (1200, 'K3BOTH')"));
    // K3BOTH is now a previous call of 1200 and the current call of 1400. The case that uses it
    // expects 1200, which fixes the order of the two look-ups.
    both(1400, QStringLiteral("K3BOTH"));
    // The QSOs carry the call of the case and not K2LEFT, since the new station is looked up by
    // the QSO's own call.
    qsos(userLog(), QLatin1String(GetParam().qsoCall), 1250, 5);
    qsos(mateLog(), QLatin1String(GetParam().qsoCall), 1250, 1);

    ASSERT_TRUE(update({kCountyHunters}).completed());

    // The dropped station goes in every case, also when no other station takes its QSOs.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 1250")), 0);
    EXPECT_EQ(qsosOf(userLog(), GetParam().relinkedTo), 5);
    EXPECT_EQ(qsosOf(mateLog(), GetParam().relinkedTo), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DroppedMasterStation,
                         ::testing::Values(OrphanCase{"ByPreviousCall", "K2OLD", 1200}, OrphanCase{"ByCurrentCall", "K3CURR", 1300},
                                           OrphanCase{"PreviousCallBeforeCurrentCall", "K3BOTH", 1200}, OrphanCase{"NoStation", "K0NONE", 99999}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, AddedStationsStayBeyondTheMastersLastCallIdAndThePlaceholderStays)
{
    both(1200, QStringLiteral("K2ONE"));
    // The counterpart to a dropped station: 100007 is missing in the master as well, but it lies
    // beyond the master's Call IDs, so the update must not take it for one the master gave up.
    station(common(), 100007, QStringLiteral("KB1ADD"));
    qsos(userLog(), QStringLiteral("KB1ADD"), 100007, 2);
    qsos(userLog(), QStringLiteral("NEWCALL"), -1, 1);

    ASSERT_TRUE(update({kCountyHunters}).completed());

    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100007")), 1);
    EXPECT_EQ(qsosOf(userLog(), 100007), 2);
    // This test does not write the row -1; it belongs to the small set the fixture starts with.
    // QSOs with a call that has no station yet hang on it, so deleting it as unknown to the master
    // would orphan them.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = -1")), 1);
    EXPECT_EQ(qsosOf(userLog(), -1), 1);
}

TEST_F(MasterUpdateTest, ChangedCallHeldByAnotherMasterStationIsListedNotMoved)
{
    both(1200, QStringLiteral("K2OLD"));
    both(1300, QStringLiteral("K2NEW"));
    // The later date makes the master's row for 1200 count as newer, so its new call K2NEW is
    // really tried. The master still lists the same call under 1300, and that makes the change a
    // conflict.
    master().exec(QStringLiteral("UPDATE [County Hunters] SET [Current Call] = 'K2NEW', [Date of Last Update] = '2022-01-01' WHERE [Call ID] = 1200"));
    qsos(userLog(), QStringLiteral("K2NEW"), 1300, 2);

    const UpdateFromMaster::Result result = update({kCountyHunters});

    // A conflict over a single station does not fail the run; it is reported in the result and the
    // update goes on to its end.
    ASSERT_TRUE(result.completed());
    // Were K2NEW taken as a plain change of call, the 2 QSOs would be moved from 1300 to 1200.
    // They have to stay where they are.
    EXPECT_EQ(qsosOf(userLog(), 1300), 2);
    ASSERT_EQ(result.refusedRows.size(), 1);
    EXPECT_TRUE(result.refusedRows.first().contains(QStringLiteral("Notify BRENVIK of invalid User Call ID: 1300")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("1 rows were refused")));
}

// A station holding the former call of another one, on either side of the limit of 100000.
struct FinalStepCase
{
    const char* name;
    qint64 stationId;
    bool absorbed;
};

class PreviousCallHolder : public MasterUpdateTest, public ::testing::WithParamInterface<FinalStepCase>
{
};

// A station whose call is now a previous call of a master station is absorbed into it only when
// the user added it (100000 up); master stations keep their QSOs.
TEST_P(PreviousCallHolder, MovesIntoTheMasterStationOnlyWhenAddedByTheUser)
{
    const qint64 id = GetParam().stationId;
    // The small set's own added station holds 100000.
    common().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = ?"), {id});
    // With these rows gone from the master, a Call ID from 100000 up can only be a station of the
    // user's.
    master().exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= 100000"));
    both(1200, QStringLiteral("K2NOW"));
    station(common(), id, QStringLiteral("K2WAS"));
    // Below 100000 the station must be listed by the master too. Otherwise it would count as
    // dropped, and the test would check another rule.
    if (id < 100000)
        station(master(), id, QStringLiteral("K2WAS"));
    master().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (1200, 'K2WAS')"));
    qsos(userLog(), QStringLiteral("K2WAS"), id, 3);
    qsos(mateLog(), QStringLiteral("K2WAS"), id, 2);

    // [Calls - Previous] has to be in the run, because K2WAS was entered as a previous call in the
    // master only and reaches the shared table through this copy.
    ASSERT_TRUE(update({QStringLiteral("Calls - Previous"), kCountyHunters}).completed());

    const qint64 owner = GetParam().absorbed ? 1200 : id;
    EXPECT_EQ(qsosOf(userLog(), owner), 3);
    EXPECT_EQ(qsosOf(mateLog(), owner), 2);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {id}), GetParam().absorbed ? 0 : 1);
}

// 99998 and 100000 mark the limit from both sides. 99999 between them is not tried, as QSOs
// without a station carry that number.
INSTANTIATE_TEST_SUITE_P(Cases, PreviousCallHolder,
                         ::testing::Values(FinalStepCase{"MasterId10000", 10000, false}, FinalStepCase{"MasterId99998", 99998, false},
                                           FinalStepCase{"AddedId100000", 100000, true}, FinalStepCase{"AddedId100001", 100001, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, BigRigAndYlMergesKeepWhatTheUserMarked)
{
    // Both tables are emptied first, so that the strings compared below hold just the rows written
    // here.
    common().exec(QStringLiteral("DELETE FROM [Big Rigs]"));
    master().exec(QStringLiteral("DELETE FROM [Big Rigs]"));
    common().exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (1500, 1), (1700, 0)"));
    master().exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (1500, 0), (1600, 1), (1800, 1)"));
    common().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (100000)"));
    master().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (2100)"));

    ASSERT_TRUE(update({QStringLiteral("Big Rigs"), QStringLiteral("YLs")}).completed());

    // 1500 keeps the user's 1 against the master's 0, and 1700 stays although the master does not
    // list it. The sorted subquery feeds GROUP_CONCAT, so one string shows the whole table in a
    // known order.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Call ID] || ':' || [Inactive], ' ') FROM (SELECT * FROM [Big Rigs] ORDER BY [Call ID])"))
                  .toString(),
              // 1600 comes before the walk's end and arrives active; 1800 lies beyond it and is copied whole.
              QStringLiteral("1500:1 1600:0 1700:0 1800:1"));
    // 2100 comes from the master and 100000 is the user's own mark; 3000 is not written here but
    // belongs to the small set.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Call ID], ' ') FROM (SELECT * FROM [YLs] ORDER BY [Call ID])")).toString(),
              QStringLiteral("2100 3000 100000"));
}

TEST_F(MasterUpdateTest, CountyLineDeletionRemovesBothDirectionsAndUserLinesSurvive)
{
    common().exec(QStringLiteral("DELETE FROM [County Lines]"));
    master().exec(QStringLiteral("DELETE FROM [County Lines]"));
    // 595 and 596 are entered in both directions. The lines from 1180 to 2785 and to 9000 stand in
    // the shared table only, one between the master's lines and one behind them.
    common().exec(QStringLiteral("INSERT INTO [County Lines] VALUES (595, 596), (596, 595), (1180, 2785), (1180, 9000)"));
    master().exec(QStringLiteral("INSERT INTO [County Lines] VALUES (1180, 1181), (1180, 2807), (1181, 1180)"));
    // The list names one direction, 596 to 595, yet both rows have to go.
    master().exec(QStringLiteral("INSERT INTO [County Lines - To Be Deleted] VALUES (596, 595)"));

    ASSERT_TRUE(update({QStringLiteral("County Lines")}).completed());

    // Of the shared rows, the pair 595 and 596 is gone and the two lines of the user remain; the
    // master's three are added, which makes five.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([County ID] || '-' || [County Line ID], ' ') FROM "
                                             "(SELECT * FROM [County Lines] ORDER BY [County ID], [County Line ID])"))
                  .toString(),
              QStringLiteral("1180-1181 1180-2785 1180-2807 1180-9000 1181-1180"));
}

// A version of the master and whether its list of silent keys to be deleted counts.
struct SilentKeyCase
{
    const char* name;
    const char* masterVersion;
    bool deleted;
};

class SilentKeyDeletions : public MasterUpdateTest, public ::testing::WithParamInterface<SilentKeyCase>
{
};

TEST_P(SilentKeyDeletions, ApplyOnlyForMastersFrom12May2008)
{
    // The version row decides whether the deletion list is applied, so it is set before the run.
    master().exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = ? WHERE [Item] = 'ZELOR Vurida - Master'"),
                  {QLatin1String(GetParam().masterVersion)});
    // 2100 is the entry to be deleted. 3000 has an older date than in the master, so the same run
    // also shows that a correction arrives whatever the version is.
    common().exec(QStringLiteral("INSERT INTO [Silent Keys] VALUES (2100, '2015-01-01'), (3000, '2016-01-01')"));
    master().exec(QStringLiteral("INSERT INTO [Silent Keys] VALUES (3000, '2016-02-02'), (4000, '2017-01-01')"));
    master().exec(QStringLiteral("INSERT INTO [Call IDs - To Be Deleted - SK] VALUES (2100)"));

    ASSERT_TRUE(update({QStringLiteral("Silent Keys")}).completed());

    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Silent Keys] WHERE [Call ID] = 2100")), GetParam().deleted ? 0 : 1);
    // A corrected date is taken over; a new silent key is added.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Silent Key Date] FROM [Silent Keys] WHERE [Call ID] = 3000")).toString(), QStringLiteral("2016-02-02"));
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Silent Keys] WHERE [Call ID] = 4000")), 1);
}

// 2008-05-11 and 2008-05-12 pin the limit to the day, with the day itself included. The form with
// slashes has to be understood as a date just like the other one.
INSTANTIATE_TEST_SUITE_P(Cases, SilentKeyDeletions,
                         ::testing::Values(SilentKeyCase{"DayBefore", "2008-05-11", false}, SilentKeyCase{"TheDay", "2008-05-12", true},
                                           SilentKeyCase{"OldDateForm", "5/12/2008", true}, SilentKeyCase{"Later", "2019-03-01", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, ReassignedCallsMarkTheEarlierHolderOnceAndNeverFor7182)
{
    both(1200, QStringLiteral("K2REUSE"));
    both(1300, QStringLiteral("K3SKIP"));
    // The first number is the new holder of a call and the second the earlier one, so 1200 and
    // 1300 are the stations that could be marked.
    master().exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID]) VALUES (2100, 1200), (7182, 1300)"));

    // Two runs follow each other over the same list. A mark added without looking would leave
    // K2REUSE** after the second.
    ASSERT_TRUE(update({QStringLiteral("States")}).completed());
    ASSERT_TRUE(update({QStringLiteral("Calls - Reassigned")}).completed());

    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = 1200")).toString(), QStringLiteral("K2REUSE*"));
    // The entry under 7182 is an exception: its earlier holder keeps its call without the
    // asterisk.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = 1300")).toString(), QStringLiteral("K3SKIP"));
}

TEST_F(MasterUpdateTest, AdditionalPhonesTakeOnlyCellAndWorkPhones)
{
    // The type of the third phone is in small letters on purpose; it has to count as a work phone.
    master().exec(QStringLiteral("INSERT INTO [Additional Phones] VALUES (2100, 5551, 'Cell'), (2100, 5552, 'Home'), (3000, 5553, 'work')"));
    common().exec(QStringLiteral("INSERT INTO [Additional Phones] VALUES (1500, 5550, 'Cell')"));

    ASSERT_TRUE(update({QStringLiteral("Additional Phones")}).completed());

    // 5552 is a home phone and is left out. 5550 belonged to station 1500, which is not one the
    // user added, so refilling the table removes it.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Phone Number], ' ') FROM (SELECT * FROM [Additional Phones] ORDER BY [Phone Number])"))
                  .toString(),
              QStringLiteral("5551 5553"));
}

// The master knows nothing of the stations the user added: refilling a table from it keeps the
// rows the user wrote about them (a phone, a team, a previous call) and replaces the rest.
TEST_F(MasterUpdateTest, RefilledTablesKeepTheRowsOfAddedStations)
{
    const qint64 added = 100005;
    station(common(), added, QStringLiteral("KA9NEW"));
    master().exec(QStringLiteral("INSERT INTO [Additional Phones] VALUES (2100, 5551, 'Cell')"));
    master().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'N3GHI', 2100, 3000)"));
    master().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2100, 'WA1OLD')"));
    common().exec(QStringLiteral("INSERT INTO [Additional Phones] VALUES (?, 5559, 'Cell'), (1500, 5550, 'Cell')"), {added});
    // The added station is the second member of its team, while the absorbing test has it as the
    // first; either place has to be enough to keep the row. The team W2DEF and N3GHI has no added
    // station and goes.
    common().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) "
                                 "VALUES ('N3GHI', 'KA9NEW', 3000, ?), ('W2DEF', 'N3GHI', 1500, 3000)"),
                  {added});
    // Each of the three shared tables gets one row of the added station and one of 1500, so
    // keeping and replacing are checked side by side.
    common().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, 'KA9OLD'), (1500, 'WB2OLD')"), {added});

    ASSERT_TRUE(update({QStringLiteral("Additional Phones"), QStringLiteral("Teams"), QStringLiteral("Calls - Previous")}).completed());

    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Phone Number], ' ') FROM (SELECT * FROM [Additional Phones] ORDER BY [Phone Number])"))
                  .toString(),
              QStringLiteral("5551 5559"));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Call 1] || '+' || [Call 2], ' ') FROM (SELECT * FROM [Teams] ORDER BY [Call 1])"))
                  .toString(),
              QStringLiteral("K1ABC+N3GHI N3GHI+KA9NEW"));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Old Call], ' ') FROM (SELECT * FROM [Calls - Previous] ORDER BY [Old Call])"))
                  .toString(),
              QStringLiteral("KA9OLD WA1OLD"));
}

TEST_F(MasterUpdateTest, CancelDuringStatesKeepsStatesAndTheVersionAndLeavesTheRestSelected)
{
    const qint64 states = count(common(), QStringLiteral("SELECT COUNT(*) FROM [States]"));
    // The new names in [States] and the 99 in [Bands] mark the master's rows, so it can be seen
    // afterwards how far each table got.
    master().exec(QStringLiteral("UPDATE [States] SET [State] = 'Renamed'"));
    master().exec(QStringLiteral("UPDATE [Bands] SET [Sort Code] = 99"));
    const QString versionBefore = versionOf(common());
    // Cancels when the update reaches [States], the second of the three tables, so there is one
    // table done, one interrupted and one not begun.
    CancelAtTable cancel(QStringLiteral("States"));

    const UpdateFromMaster::Result result = update({QStringLiteral("Bands"), QStringLiteral("States"), QStringLiteral("YLs")}, &cancel);

    EXPECT_EQ(result.outcome, UpdateFromMaster::Outcome::Canceled);
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Update Canceled!")));
    EXPECT_EQ(result.stoppedAt, QStringLiteral("States"));
    // The same number of rows and none with the new name: only together do they show that the
    // interrupted table was put back, not left empty or half filled.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [States]")), states);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [States] WHERE [State] = 'Renamed'")), 0);
    // The table done before the cancel stays done.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Bands] WHERE [Sort Code] <> 99")), 0);
    // A run that was cut short must not pass for a whole one, so the shared version stays as it
    // was.
    EXPECT_EQ(versionOf(common()), versionBefore);
    // A finished table loses its tick; the interrupted one and those after it keep theirs, so
    // running the same list again takes up just what is left.
    EXPECT_FALSE(m_entries.at(0).selected);
    EXPECT_TRUE(m_entries.at(1).selected);
    EXPECT_TRUE(m_entries.at(2).selected);
    EXPECT_FALSE(cancel.running());
    const auto& shown = t.prompt().shown();
    // Has to be an assertion that ends the test, since last() on an empty list is not allowed.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown.last().icon, Prompt::Icon::Exclamation);
}

TEST_F(MasterUpdateTest, CompletedRunCopiesTheVersionAndSaysSo)
{
    // If the shared version were already the master's, the check after the run would pass without
    // anything having been copied.
    ASSERT_NE(versionOf(common()), QStringLiteral("2010-01-01"));

    const UpdateFromMaster::Result result = update({QStringLiteral("States"), QStringLiteral("Versions - ZELOR Vurida")});

    ASSERT_TRUE(result.completed());
    EXPECT_EQ(versionOf(common()), QStringLiteral("2010-01-01"));
    // The session has to report the new date as well, not only the table.
    EXPECT_EQ(session().lastMasterUpdate(), QDate(2010, 1, 1));
    EXPECT_TRUE(t.prompt().shown().last().text.startsWith(QStringLiteral("Update Complete!")));
}

TEST_F(MasterUpdateTest, EmptyMasterTableNeverEmptiesTheSharedTable)
{
    const qint64 states = count(common(), QStringLiteral("SELECT COUNT(*) FROM [States]"));
    master().exec(QStringLiteral("DELETE FROM [States]"));

    const UpdateFromMaster::Result result = update({QStringLiteral("States")});

    ASSERT_TRUE(result.completed());
    // Taking an empty table as it is would wipe out the shared rows; they are kept, and the run
    // still counts as completed.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [States]")), states);
    EXPECT_TRUE(result.keptTables.contains(QStringLiteral("States")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("their rows were kept:")));
    // Each table that was kept stands on a line of its own in the message.
    EXPECT_TRUE(result.message.contains(QStringLiteral("\r\nStates")));
}

TEST_F(MasterUpdateTest, TheMastersModeListKeepsFt8AndFt4)
{
    // The master's list now ends at 40 and knows neither FT8 nor FT4. Copying it alone would take
    // both modes away from the user.
    master().exec(QStringLiteral("DELETE FROM [Modes]"));
    master().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (3, 'CW', 'CW'), (40, 'SSB', 'Phone')"));

    ASSERT_TRUE(update({QStringLiteral("Modes")}).completed());
    QStringList modes;
    RecordSet rs = common().query(QStringLiteral("SELECT [Mode ID], [Mode], [Type] FROM [Modes] ORDER BY [Mode ID]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        modes << rs.value(0).toString() + QLatin1Char('|') + rs.value(1).toString() + QLatin1Char('|') + rs.value(2).toString();
    // The extra brackets around the list keep the macro from splitting it at its commas.
    EXPECT_EQ(modes, (QStringList{"3|CW|CW", "40|SSB|Phone", "41|FT8|Data", "42|FT4|Data"}));
}

TEST_F(MasterUpdateTest, EntriesWithoutARuleCopyNothingOrAreNamedNotImplemented)
{
    // Gives the master a row that could be copied, so that an empty shared table afterwards means
    // something.
    master().exec(QStringLiteral("INSERT INTO [Boroughs] VALUES (1, 'Anchorage', 'AK')"));
    // The expected message has to be registered before the run that shows it. [Boroughs] gets
    // none, as the update knows that table and passes over it silently.
    t.prompt().expectTell(QStringLiteral("Odd Table Not Implemented"));

    const UpdateFromMaster::Result result = update({QStringLiteral("Boroughs"), QStringLiteral("Odd Table")});

    ASSERT_TRUE(result.completed());
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Boroughs]")), 0);
    // Both entries lose their tick although nothing was copied; otherwise they would come up as
    // unfinished in the next run.
    EXPECT_FALSE(m_entries.at(0).selected);
    EXPECT_FALSE(m_entries.at(1).selected);
}

// The master shipped with the program lists only tables the update knows what to do with, so a
// new user's first update shows nothing but its end message.
TEST_F(MasterUpdateTest, EveryTableOfTheShippedMasterHasARule)
{
    // The list is taken from the master itself and not written out here, so a table added to the
    // shipped master without a rule makes this test fail.
    QList<MasterTableEntry> entries = UpdateFromMaster::TablesToOffer(session());
    ASSERT_FALSE(entries.isEmpty());
    t.prompt().expectTell(QStringLiteral("Update Complete!"));
    UpdateFromMaster run(session(), m_progress);
    const UpdateFromMaster::Result result = run.run(entries);
    EXPECT_TRUE(result.completed()) << result.message.toStdString();
    t.prompt().verify();
    // Looks through all messages shown, so one about a missing rule is found even if the end
    // message follows it.
    for (const auto& shown : t.prompt().shown())
        EXPECT_FALSE(shown.text.contains(QLatin1String("Not Implemented"))) << shown.text.toStdString();
}

// A way to damage the master and the reason the refusal has to give.
struct BadMasterCase
{
    const char* name;
    // Gets the open database for changes by SQL and the path for changes to the raw file.
    std::function<void(SqliteDatabase&, const QString&)> spoil;
    const char* why;
};

class UnusableMaster : public MasterUpdateTest, public ::testing::WithParamInterface<BadMasterCase>
{
};

// The master must be examined before anything is written. The proof is that the shared file stays
// the same byte for byte.
TEST_P(UnusableMaster, ChangesNothing)
{
    both(1200, QStringLiteral("K2KEEP"));
    master().exec(QStringLiteral("DELETE FROM [County Hunters]"));
    // A run that went ahead would bring the new names into [States], so there is something to
    // notice if the refusal comes too late.
    master().exec(QStringLiteral("UPDATE [States] SET [State] = 'Renamed'"));
    // The session lets go of its databases, so the master can be spoilt from outside and the
    // shared file read as it lies on disk.
    session().closeAll();
    {
        // Lives only within this block, so the connection is gone before the update opens the same
        // file.
        SqliteDatabase db(session().masterPath());
        GetParam().spoil(db, session().masterPath());
    }
    QFile commonFile(session().commonPath());
    ASSERT_TRUE(commonFile.open(QIODevice::ReadOnly));
    // The raw bytes are compared rather than rows, which also catches a write that was undone or
    // that left the same rows behind.
    const QByteArray before = commonFile.readAll();
    commonFile.close();

    const UpdateFromMaster::Result result = update({kCountyHunters, QStringLiteral("States")});

    EXPECT_EQ(result.outcome, UpdateFromMaster::Outcome::MasterRefused);
    EXPECT_TRUE(result.message.contains(QLatin1String(GetParam().why))) << qPrintable(result.message);
    EXPECT_TRUE(result.message.contains(QStringLiteral("Nothing was changed")));
    // Closed once more, so that whatever the update may have written is in the file before it is
    // read again.
    session().closeAll();
    ASSERT_TRUE(commonFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(commonFile.readAll(), before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnusableMaster,
    ::testing::Values(BadMasterCase{"NoVersionRow",
                                    [](SqliteDatabase& db, const QString&) { db.exec(QStringLiteral("DELETE FROM [Versions - ZELOR Vurida]")); },
                                    "no version row"},
                      BadMasterCase{"NoWithdrawnList",
                                    [](SqliteDatabase& db, const QString&) { db.exec(QStringLiteral("DROP TABLE [Call IDs - To Be Deleted]")); },
                                    "Call IDs - To Be Deleted"},
                      // A table far beyond what it can rightly hold is not taken at all.
                      BadMasterCase{"StatesOverTheirLimit",
                                    [](SqliteDatabase& db, const QString&) {
                                        // Adds 521 rows, Z0 to Z520, which is over the limit of
                                        // 520 whatever number of states was there before.
                                        for (int i = 0; i <= 520; ++i)
                                            db.exec(QStringLiteral("INSERT INTO [States] ([State ID], [State]) VALUES (?, ?)"),
                                                    {QStringLiteral("Z%1").arg(i), QStringLiteral("State %1").arg(i)});
                                    },
                                    "'States' holds more than 520 rows"},
                      BadMasterCase{"DamagedPages",
                                    [](SqliteDatabase& db, const QString& path) {
                                        // Both numbers are asked for before the file is scribbled
                                        // over, while the database can still be read.
                                        const int pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).toInt();
                                        const int pages = db.scalar(QStringLiteral("PRAGMA page_count")).toInt();
                                        QFile file(path);
                                        // Leaves only this lambda when it fails; the test body
                                        // goes on with the failure recorded.
                                        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
                                        // Scribble over the second half of the file, past the schema page.
                                        for (int page = pages / 2; page < pages; ++page) {
                                            // With 40 pages this would hit the pages at index 20
                                            // to 39. Skipping 8 bytes leaves the header of a leaf
                                            // page whole and strikes the cell pointers behind it,
                                            // so the damage shows when the page's contents are
                                            // examined. The cast keeps the offset from overflowing
                                            // in a large file.
                                            file.seek(qint64(page) * pageSize + 8);
                                            file.write(QByteArray(64, '\x5a'));
                                        }
                                    },
                                    "cannot be used"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, TablesOfferedAreTheMastersSortedWithoutItsOwnLists)
{
    const QList<MasterTableEntry> offered = UpdateFromMaster::TablesToOffer(session());
    QStringList names;
    for (const MasterTableEntry& entry : offered) {
        names << entry.name;
        // Every table is offered ticked, so a user who changes nothing gets the whole update.
        EXPECT_TRUE(entry.selected);
    }
    EXPECT_TRUE(names.contains(kCountyHunters));
    EXPECT_TRUE(names.contains(QStringLiteral("Calls - Previous")));
    // These are the master's working lists for the update and tables not meant for the user; none
    // of them may be offered.
    for (const char* left : {"Call IDs - To Be Deleted", "Tables - New", "Tables - Fields", "Family", "County Lines - To Be Deleted"})
        EXPECT_FALSE(names.contains(QLatin1String(left))) << left;
    QStringList sorted = names;
    // Compares without regard to case, as a plain comparison would put all names in small letters
    // behind those in capitals.
    std::sort(sorted.begin(), sorted.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    EXPECT_EQ(names, sorted);
}

TEST_F(MasterUpdateTest, WholeShippedListRunsToTheEnd)
{
    QList<MasterTableEntry> entries = UpdateFromMaster::TablesToOffer(session());
    // Which messages appear does not matter here; the test asks only whether the whole list gets
    // through.
    t.prompt().allowAnyTell();
    const UpdateFromMaster::Result result = UpdateFromMaster(session(), m_progress).run(entries);
    EXPECT_TRUE(result.completed()) << qPrintable(result.message);
    // run() clears the tick in the very list it was given, so one left over names a table that was
    // not finished.
    for (const MasterTableEntry& entry : entries)
        EXPECT_FALSE(entry.selected) << qPrintable(entry.name);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Award Names]")), count(master(), QStringLiteral("SELECT COUNT(*) FROM [Award Names]")));
}

TEST_F(MasterUpdateTest, FailingTableKeepsItsRowsAndNoLaterTableStarts)
{
    // [Bands] comes before the failing table and [YLs] after it; their marks show what was
    // finished and what was not begun.
    master().exec(QStringLiteral("UPDATE [Bands] SET [Sort Code] = 99"));
    master().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'N3GHI', 2100, 3000)"));
    master().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (2100)"));
    // A shared table that takes the emptying but fails the copy: its rows must survive.
    common().execScript(QStringLiteral("DROP TABLE [Teams]; CREATE TABLE [Teams Kept] ([Call 1] TEXT, [Team Member 1 ID] INTEGER);"
                                       "INSERT INTO [Teams Kept] VALUES ('W2DEF', 1500);"
                                       "CREATE VIEW [Teams] AS SELECT * FROM [Teams Kept];"
                                       "CREATE TRIGGER [Teams Emptied] INSTEAD OF DELETE ON [Teams] BEGIN DELETE FROM [Teams Kept]; END;"));
    const QString versionBefore = versionOf(common());

    // [Teams] is a view by now. Its trigger lets the DELETE through to [Teams Kept], but there is
    // none for INSERT, and SQLite refuses to insert into a view. The copy therefore fails after
    // the rows are already gone.
    const UpdateFromMaster::Result result = update({QStringLiteral("Bands"), QStringLiteral("Teams"), QStringLiteral("YLs")});

    EXPECT_EQ(result.outcome, UpdateFromMaster::Outcome::Failed);
    EXPECT_EQ(result.stoppedAt, QStringLiteral("Teams"));
    EXPECT_TRUE(result.message.contains(QStringLiteral("stopped at the table 'Teams'"))) << qPrintable(result.message);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Bands] WHERE [Sort Code] <> 99")), 0);
    // W2DEF can only be found if the emptying was undone together with the failed copy.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Teams] WHERE [Call 1] = 'W2DEF'")), 1);
    // The row 2100 is in the master and must not arrive, since the run ends at the failing table.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 2100")), 0);
    EXPECT_EQ(versionOf(common()), versionBefore);
    EXPECT_FALSE(m_entries.at(0).selected);
    EXPECT_TRUE(m_entries.at(1).selected);
    EXPECT_TRUE(m_entries.at(2).selected);
    const auto& shown = t.prompt().shown();
    // Searches all messages and does not rely on this one being the last.
    const auto told = std::find_if(shown.begin(), shown.end(), [](const auto& s) { return s.text.contains(QStringLiteral("stopped at")); });
    // Ends the test if nothing was found, because the next line reads through the iterator.
    ASSERT_NE(told, shown.end());
    EXPECT_EQ(told->icon, Prompt::Icon::Critical);
}

TEST_F(MasterUpdateTest, RowsTheSharedTableRefusesAreCountedAndListed)
{
    // A master written by another program may hold rows the shared table's rules refuse.
    master().execScript(QStringLiteral("DROP TABLE [States]; CREATE TABLE [States] ([State ID] TEXT, [State] TEXT, [County Count] INTEGER);"
                                       "INSERT INTO [States] VALUES ('IA', 'Iowa', 99), ('IA', 'Iowa again', 98), ('VA', 'Virginia', 95);"));

    // The master's [States] has no key any more and lists IA twice; the shared table takes the
    // first of the two rows and refuses the second.
    const UpdateFromMaster::Result result = update({QStringLiteral("States")});

    ASSERT_TRUE(result.completed());
    // Virginia follows the refused row in the master, so its presence shows that the copying went
    // on after the refusal.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([State], ' ') FROM (SELECT [State] FROM [States] ORDER BY [State ID])")).toString(),
              QStringLiteral("Iowa Virginia"));
    ASSERT_EQ(result.refusedRows.size(), 1);
    // The entry names the table and the values of the row, so the user can tell which of the two
    // IA rows was left out.
    EXPECT_TRUE(result.refusedRows.first().startsWith(QStringLiteral("States: row (IA, Iowa again, 98)"))) << qPrintable(result.refusedRows.first());
    EXPECT_TRUE(result.message.startsWith(QStringLiteral("Update Complete!")));
    EXPECT_TRUE(result.message.contains(QStringLiteral("1 rows were refused:\r\nStates:")));
}

} // namespace update_from_master_test
