// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterUpdateFixture.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "qso/colSubModes.h"
#include "shell/MasterUpdateReload.h"

namespace master_update_reload_test {

// After an update the program shows the master's rows without a restart: the directory, the
// mode and sub-mode lists and the award books are loaded again, once.
TEST_F(MasterUpdateTest, ReloadShowsTheNewRowsWithoutARestart)
{
    ModeLists& lists = ModeLists::of(session());
    lists.modes.LoadModes(session());
    lists.subModes.LoadSubModes(session());
    const int modesBefore = lists.modes.colModes().Count();
    master().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (40, 'JS8', 'Data')"));
    master().exec(QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (11, 'PSK31', 1), (11, 'PSK63', 2)"));
    station(master(), 2400, QStringLiteral("K4FRESH"));
    int reloads = 0;
    ASSERT_FALSE(userLog().tableExists(QStringLiteral("Book -  2nd Time")));

    m_entries = {{QStringLiteral("County Hunters"), true}, {QStringLiteral("Modes"), true}, {QStringLiteral("Modes - Sub"), true}};
    t.prompt().allowAnyTell();
    UpdateFromMaster run(session(), m_progress);
    run.setReloadHook([&reloads](Session& s) {
        ++reloads;
        ReloadAfterMasterUpdate(s);
    });
    ASSERT_TRUE(run.run(m_entries).completed());

    EXPECT_EQ(reloads, 1);
    EXPECT_EQ(lists.modes.colModes().Count(), modesBefore + 1);
    EXPECT_EQ(lists.modes.colModes().Item(QStringLiteral("JS8")).ModeID(), 40);
    EXPECT_EQ(lists.subModes.colSubModes().Count(), 2);
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("K4FRESH"))->CallID(), 2400);
    // The user's award (USA - CA) calls for the book of the next one.
    EXPECT_TRUE(userLog().tableExists(QStringLiteral("Book -  2nd Time")));
}

// The repair of the known added station the reload makes takes it out of the directory in
// memory too: its QSOs belong to the master's station, which the directory then lists alone.
TEST_F(MasterUpdateTest, ReloadLeavesNoEntryOfTheRepairedAddedStation)
{
    station(common(), 100500, QStringLiteral("PELLORIN"));
    qsos(userLog(), QStringLiteral("PELLORIN"), 100500, 2);
    m_entries = {{QStringLiteral("Modes"), true}};
    t.prompt().allowAnyTell();
    UpdateFromMaster run(session(), m_progress);
    run.setReloadHook(ReloadAfterMasterUpdate);
    ASSERT_TRUE(run.run(m_entries).completed());

    EXPECT_EQ(count(userLog(), QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = 2013")), 2);
    EXPECT_EQ(count(common(), QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100500")), 0);
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("PELLORIN")), nullptr);
}

} // namespace master_update_reload_test
