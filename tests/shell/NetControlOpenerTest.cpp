// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SchemaUpgrade.h"
#include "runs/screens/frmLogEntryNetControl.h"
#include "shell/ShellTestSupport.h"
#include "shell/screens/frmMain.h"
#include "support/EntryScreenDriver.h"
#include "support/SmallLogTest.h"

namespace net_control_opener_test {

// The net-control screen opens from the main window only on a log that holds net control.
class NetControlOpenerTest : public SmallLogTest, protected EntryScreenDriver<frmLogEntryNetControl>
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        LoadForScreen(session());
        setLastUserFolder(t, QStringLiteral("None"));
        session().setTestMode(true);
    }
};

// The log here is the plain fixture log, to which no net-control tables are added. The request
// must end in one message and leave no screen loaded.
TEST_F(NetControlOpenerTest, AnotherLogIsToldWhereNetControlIsKept)
{
    frmMain main(session());
    // The call is set after the window is built, because a new main window starts in the state
    // before sign-in.
    session().setCurrentCall(QStringLiteral("K1ABC"));
    main.resize(frmMain::DefaultSize);
    main.show();
    // The prompt is scripted: the expected message is queued before openScreen raises it, and
    // verify then checks that it was shown.
    t.prompt().expectTell(frmLogEntryNetControl::NotANetControlLogText());
    main.openScreen(QLatin1String(frmLogEntryNetControl::FormName));
    settle();
    t.prompt().verify();
    EXPECT_TRUE(loadedScreensOf<frmLogEntryNetControl>(main).isEmpty());
}

TEST_F(NetControlOpenerTest, ALogWithTheNetControlTablesOpensTheScreen)
{
    // This is the one difference in set-up from the refusal test. The tables must exist before
    // openScreen is asked for the screen.
    CreateNetControlTables(session());
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    main.resize(frmMain::DefaultSize);
    main.show();
    ASSERT_TRUE(main.openScreen(QLatin1String(frmLogEntryNetControl::FormName)));
    settle();
    ASSERT_EQ(loadedScreensOf<frmLogEntryNetControl>(main).size(), 1);
}

} // namespace net_control_opener_test
