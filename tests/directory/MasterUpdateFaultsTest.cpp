// SPDX-License-Identifier: GPL-3.0-or-later
#include "MasterUpdateFixture.h"
#include "platform/RecordSet.h"

#include "support/TestParamName.h"

namespace master_update_faults_test {

// Puts the update from the master through awkward data: a call that passed to another station, a
// station the master dropped, an early table layout, a master without a key column and a mode
// listed twice. Each test prepares rows in the master, the shared database and, where QSOs matter,
// the logs, then calls update() with the tables to run. It checks the outcome and also what the
// databases hold afterwards. Where the master is refused, a change to States listed ahead of the
// faulty table shows whether anything was copied.
struct ReassignedCase
{
    const char* name;
    qint64 presentHolder; // the station the shared database files the call under now
    bool inMaster;
};

class ReassignedHolder : public MasterUpdateTest, public ::testing::WithParamInterface<ReassignedCase>
{
};

// 1200 once held K2REUSE; the call now belongs to another station. A newer master row for 1200
// must not take that station's QSOs and rows over, nor complain about it.
TEST_P(ReassignedHolder, KeepsItsStarAndLeavesThePresentHolderAlone)
{
    const ReassignedCase& c = GetParam();
    const QString call = QStringLiteral("K2REUSE");
    // The master's date for 1200 is later than the 2009 date in the shared database, which makes
    // this the newer row that the update takes over.
    station(master(), 1200, call, QStringLiteral("2020-01-01"));
    station(common(), 1200, call, QStringLiteral("2009-01-01"));
    // Now two stations in the shared database have the same call, 1200 and the present holder.
    // Anything that looked a station up by call alone could pick the wrong one.
    station(common(), c.presentHolder, call);
    if (c.inMaster)
        station(master(), c.presentHolder, call);
    master().exec(QStringLiteral("INSERT INTO [Calls - Reassigned] ([Call ID], [Reassigned Call ID]) VALUES (2100, 1200)"));
    // The logs get different numbers of QSOs, 5 and 2, so the checks below can tell them apart.
    qsos(userLog(), call, c.presentHolder, 5);
    qsos(mateLog(), call, c.presentHolder, 2);
    common().exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 0)"), {c.presentHolder});

    const UpdateFromMaster::Result result = update({QStringLiteral("County Hunters")});

    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    // The clash over the call must be settled without reporting the row as refused.
    EXPECT_TRUE(result.refusedRows.isEmpty()) << result.refusedRows.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(qsosOf(userLog(), c.presentHolder), 5);
    EXPECT_EQ(qsosOf(mateLog(), c.presentHolder), 2);
    EXPECT_EQ(qsosOf(userLog(), 1200), 0);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Big Rigs] WHERE [Call ID] = ?"), {c.presentHolder}), 1);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = ?"), {c.presentHolder}).toString(), call);
    // Station 1200 is kept but its call is marked, K2REUSE*, which leaves the plain call to the
    // present holder alone.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = 1200")).toString(), call + QLatin1Char('*'));
    // The rest of the newer master row is still taken over.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Date of Last Update] FROM [County Hunters] WHERE [Call ID] = 1200")).toString().left(10),
              QStringLiteral("2020-01-01"));
}

// 100007 is known only to the shared database, 2300 to the master as well. The present holder must
// be left alone in both cases.
INSTANTIATE_TEST_SUITE_P(Cases, ReassignedHolder,
                         ::testing::Values(ReassignedCase{"AddedStation", 100007, false}, ReassignedCase{"MasterStation", 2300, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MasterUpdateTest, QsosOfADroppedStationAreRelinkedEvenWhenALaterTableIsCancelled)
{
    // Station 1600 is put only into the shared database, so the update of County Hunters drops it
    // and its four QSOs need a new owner.
    station(common(), 1600, QStringLiteral("K5GONE"));
    both(2200, QStringLiteral("K5NEW"));
    // This row is the link from the old call to its successor: K5GONE leads to 2200, where the
    // QSOs have to go.
    master().exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (2200, 'K5GONE')"));
    qsos(userLog(), QStringLiteral("K5GONE"), 1600, 4);
    // States comes after County Hunters in the list below, so the cancel falls after the station
    // has been dropped. Relinking left to the end of a complete run would not happen here.
    CancelAtTable cancel(QStringLiteral("States"));

    const UpdateFromMaster::Result result =
        update({QStringLiteral("Calls - Previous"), QStringLiteral("County Hunters"), QStringLiteral("States")}, &cancel);

    ASSERT_EQ(result.outcome, UpdateFromMaster::Outcome::Canceled);
    EXPECT_EQ(result.stoppedAt, QStringLiteral("States"));
    // All four QSOs are under the new station and, as the next line checks, none under 99999.
    EXPECT_EQ(qsosOf(userLog(), 2200), 4);
    EXPECT_EQ(qsosOf(userLog(), 99999), 0);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 1600")), 0);
}

// One early layout of the phone table; numberColumn is placed as the first column definition when
// the test makes the table.
struct NumberedPhonesCase
{
    const char* name;
    const char* numberColumn; // how the early file declared its row number
};

class NumberedPhones : public MasterUpdateTest, public ::testing::WithParamInterface<NumberedPhonesCase>
{
};

// Early files numbered the phone rows with a keyed or indexed column, which SQLite will not
// simply drop; the refill goes on without it.
TEST_P(NumberedPhones, RefillDropsTheNumberAndTakesTheMastersPhones)
{
    // The whole table is replaced, so its indexes have to be made again as well. The unique index
    // covers the number column in both cases, the second index only the Call ID, and the one row
    // is for a station the master gives no phone.
    common().execScript(QStringLiteral("DROP TABLE [Additional Phones];"
                                       "CREATE TABLE [Additional Phones] (%1, [Call ID] INTEGER, [Phone Number] BIGINT, "
                                       "[Phone Type] TEXT(10) COLLATE NOCASE);"
                                       "CREATE UNIQUE INDEX [Additional Phones.PrimaryKey] ON [Additional Phones] ([Record Number]);"
                                       "CREATE INDEX [Additional Phones.Call ID] ON [Additional Phones] ([Call ID]);"
                                       "INSERT INTO [Additional Phones] VALUES (1, 1500, 5550, 'Cell');")
                            .arg(QLatin1String(GetParam().numberColumn)));
    master().exec(QStringLiteral("INSERT INTO [Additional Phones] VALUES (2100, 5551, 'Cell'), (2100, 5552, 'Home')"));

    const UpdateFromMaster::Result result = update({QStringLiteral("Additional Phones")});

    ASSERT_TRUE(result.completed()) << result.message.toStdString();
    // Of the three numbers only 5551 is left: the old 5550 is gone, and of the master's two rows
    // for 2100 the Home number is not taken.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT([Phone Number], ' ') FROM [Additional Phones]")).toString(), QStringLiteral("5551"));
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('Additional Phones') WHERE name = 'Record Number'")), 0);
    // The other index is kept.
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM pragma_index_list('Additional Phones') WHERE name = 'Additional Phones.Call ID'")), 1);
}

// In the first case the number is the table's own rowid key, in the second an ordinary column held
// only by the unique index.
INSTANTIATE_TEST_SUITE_P(Cases, NumberedPhones,
                         ::testing::Values(NumberedPhonesCase{"PrimaryKey", "[Record Number] INTEGER PRIMARY KEY"},
                                           NumberedPhonesCase{"IndexedOnly", "[Record Number] INTEGER"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A master table that lacks a column the update needs. `lacking` is the text the refusal must
// contain, naming both the column and the table.
struct MissingKeyCase
{
    const char* name;
    const char* table;
    const char* definition; // the master table made anew without its key column
    const char* lacking;
};

class MasterWithoutKeyColumn : public MasterUpdateTest, public ::testing::WithParamInterface<MissingKeyCase>
{
};

TEST_P(MasterWithoutKeyColumn, IsRefusedAndNothingChanges)
{
    const MissingKeyCase& c = GetParam();
    const QString table = QLatin1String(c.table);
    master().execScript(QStringLiteral("DROP TABLE [%1]; CREATE TABLE [%1] (%2);").arg(table, QLatin1String(c.definition)));
    // Gives two values without naming columns, so each definition must have exactly two.
    master().exec(QStringLiteral("INSERT INTO [%1] VALUES (2100, 0)").arg(table));
    // States is listed first in the run and would be copied before the faulty table is reached, so
    // finding no 'Renamed' afterwards shows that the check comes before all copying.
    master().exec(QStringLiteral("UPDATE [States] SET [State] = 'Renamed'"));
    const qint64 before = count(common(), QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table));

    const UpdateFromMaster::Result result = update({QStringLiteral("States"), table});

    EXPECT_EQ(result.outcome, UpdateFromMaster::Outcome::MasterRefused);
    EXPECT_TRUE(result.message.contains(QLatin1String(c.lacking))) << result.message.toStdString();
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)), before);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [States] WHERE [State] = 'Renamed'")), 0);
}

// The first table has [CallID] without the blank, which does not count as [Call ID]. The second
// still has its County ID and lacks only the other column, so finding one key column is not
// enough.
INSTANTIATE_TEST_SUITE_P(Cases, MasterWithoutKeyColumn,
                         ::testing::Values(MissingKeyCase{"BigRigs", "Big Rigs", "[CallID] INTEGER, [Inactive] BIT", "[Call ID] of 'Big Rigs'"},
                                           MissingKeyCase{"CountyLines", "County Lines", "[County ID] INTEGER, [Line] INTEGER",
                                                          "[County Line ID] of 'County Lines'"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A mode name the master holds twice (in whatever case, with blanks or without) would be copied
// in and then refused by the mode list at every sign-in: the master is refused before anything
// is copied, and the message names the table and the value.
TEST_F(MasterUpdateTest, AModeTheMasterHoldsTwiceIsRefusedBeforeAnythingIsCopied)
{
    // The same name in lower case, with a blank behind and with a blank in front; each must count
    // as a repeat of FT8.
    for (const char* second : {"ft8", "FT8 ", " ft8"}) {
        SCOPED_TRACE(second);
        // Clears what the pass before left in the master. The shared database needs no reset,
        // since a refused run leaves it unchanged.
        master().exec(QStringLiteral("DELETE FROM [Modes]"));
        // The Mode IDs 9 and 940 differ, so the name is the only thing the two rows share.
        master().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (1, 'SSB', 'Phone'), (9, 'FT8', 'Data'), (940, ?, 'Data')"),
                      {QString::fromLatin1(second)});
        master().exec(QStringLiteral("UPDATE [States] SET [State] = 'Renamed'"));
        const qint64 modesBefore = count(common(), QStringLiteral("SELECT COUNT(*) FROM [Modes]"));

        const UpdateFromMaster::Result result = update({QStringLiteral("States"), QStringLiteral("Modes")});

        EXPECT_EQ(result.outcome, UpdateFromMaster::Outcome::MasterRefused);
        EXPECT_TRUE(result.message.contains(QStringLiteral("'Modes'"))) << result.message.toStdString();
        // Ignores case, because the message may quote either of the two spellings.
        EXPECT_TRUE(result.message.contains(QStringLiteral("FT8"), Qt::CaseInsensitive)) << result.message.toStdString();
        EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Modes]")), modesBefore);
        // The binary comparison matches the exact spelling only. Without it a column that ignores
        // case could match an FT8 already in the shared list when the test looks for ft8.
        EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [Modes] WHERE [Mode] = ? COLLATE BINARY"), {QString::fromLatin1(second)}), 0);
        EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [States] WHERE [State] = 'Renamed'")), 0);
    }
}

} // namespace master_update_faults_test
