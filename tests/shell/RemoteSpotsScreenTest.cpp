// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "shell/screens/frmMain.h"
#include "spots/RemoteSpotLink.h"
#include "spots/RemoteSpotSettings.h"
#include "spots/SpotLineSender.h"
#include "spots/SpotsState.h"
#include "spots/screens/ViewEditSpotsOpener.h"
#include "spots/screens/frmViewEditSpots.h"
#include "spots/screens/PostSpotPanel.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include "support/LocalClusterServer.h"
#include "support/LocalMariaDb.h"
#include "qso/LoggingState.h"
#include "spots/ClusterClient.h"
#include <QTest>
#include "support/RecordingSoundPlayer.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTimer>
#include <gtest/gtest.h>

namespace remote_spots_screen_test {

namespace {

// Runs the spots screen inside a real main window, against a local MariaDB server, a local cluster
// server, or neither. Button 15 starts the session in each test; which sources it uses depends on
// the settings stored before that click. Reads and posts end later, so a test must wait on the
// link before it looks at the grid.
class RemoteSpotsScreenTest : public SmallLogTest
{
protected:
    std::unique_ptr<frmMain> main;
    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
    // Not owned: found through the main window, so it must not be used after that window is gone.
    frmViewEditSpots* screen = nullptr;
    // Stays null until useServer() succeeds. The instance is not owned by the fixture, so its rows
    // can outlast a test and are cleared before use.
    LocalMariaDb* server = nullptr;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
        ModeLists::of(session()).modes.LoadModes(session());
        // Test Mode is what makes the IP address column visible in the grid.
        session().setTestMode(true);
        main = std::make_unique<frmMain>(session());
        main->setSoundPlayer(sounds);
        // Set before the screen opens; the call appears in the need column's heading, in the
        // cluster logon and as the spotter of a posted row.
        session().setCurrentCall(QStringLiteral("K1ABC"));
        // The opener is registered before openScreen asks for the form by name.
        RegisterViewEditSpotsOpener(*main, [this] { return &main->spotOptionMenus(); });
        main->resize(frmMain::DefaultSize);
        main->show();
        ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
        screen = LoadedSpotsScreen(*main);
        ASSERT_NE(screen, nullptr);
    }

    // The private server's reading account in the settings; false (and the test skipped by the
    // caller) when the server is not installed.
    bool useServer()
    {
        QString whyNot;
        server = LocalMariaDb::instance(&whyNot);
        if (!server) {
            // Only a server that is not installed is a reason to skip. Any other cause is recorded
            // as a failure, so a broken server does not pass as a skipped test.
            if (!whyNot.contains(QLatin1String("not installed")))
                ADD_FAILURE() << whyNot.toStdString();
            return false;
        }
        // Reading and posting use separate accounts, so both pairs are stored; the server, port
        // and database come from the reader's.
        const RemoteSpotSettings::ServerAccount a = server->reader();
        using namespace RemoteSpotSettings;
        setValue(t.settings(), ServerKey, a.server);
        setValue(t.settings(), PortKey, QString::number(a.port));
        setValue(t.settings(), DatabaseKey, a.database);
        setValue(t.settings(), ReaderAccountKey, a.account);
        setValue(t.settings(), ReaderPasswordKey, a.password);
        setValue(t.settings(), PosterAccountKey, server->poster().account);
        setValue(t.settings(), PosterPasswordKey, server->poster().password);
        server->clear();
        // Thirty rows, five more than the grid shows: KD4X1 at 09:01:00 up to KD4X30 at 09:30:00.
        // The tests rely on the IDs running from 1 to 30 after the clear. Only the minute is put
        // into the text; the call is bound to the question mark.
        for (int i = 1; i <= 30; ++i)
            server->exec(QStringLiteral("INSERT INTO countyspots.LogData (Date, Time, MobilesCS1, MobilesCS2, County1, State1, County2, "
                                        "State2, Frequency, Mode, SubMode, SpottersCS, UsersIP) VALUES ('12/13/2026', '09:%1:00', ?, '', "
                                        "'O''Brien', 'IA', '', '', '7.188', 'SSB', '', 'W9ZZZ', '10.0.0.9 ')")
                             .arg(i, 2, 10, QLatin1Char('0')),
                         {QStringLiteral("KD4X%1").arg(i)});
        return true;
    }

    void waitForPost()
    {
        // The spy exists before the busy check, so a signal sent after that check is not lost.
        // Without the check, a post already finished would mean waiting out the full 60 s for a
        // signal that has gone.
        QSignalSpy done(&screen->remoteLink(), &RemoteSpotLink::postFinished);
        if (screen->remoteLink().busy())
            ASSERT_TRUE(done.wait(60000));
    }

    void waitForRead()
    {
        // Waiting runs the event loop, which lets the worker's result reach the screen. A timeout
        // in the ASSERT leaves only this helper; the test itself goes on.
        QSignalSpy done(&screen->remoteLink(), &RemoteSpotLink::readFinished);
        if (screen->remoteLink().busy())
            ASSERT_TRUE(done.wait(60000));
    }
};

TEST_F(RemoteSpotsScreenTest, WithoutSettingsTheScreenSaysWhatIsMissingAndReadsNothing)
{
    screen->cmdButtons_Click(15);
    EXPECT_FALSE(screen->remoteLink().busy());
    EXPECT_FALSE(screen->lblMessage()->isHidden());
    // The five missing settings are named in one message, in this order.
    EXPECT_TRUE(screen->lblMessage()->text().contains(QLatin1String("Server, Port, Database, Reader Account, Reader Password")))
        << screen->lblMessage()->text().toStdString();
    // Polling must not start, or the same message would return with each tick.
    EXPECT_FALSE(screen->tmrZELOR()->isActive());
}

TEST_F(RemoteSpotsScreenTest, ZelorFillsTheGridPollsAndSaysWhenNothingIsNew)
{
    if (!useServer())
        GTEST_SKIP() << "the MariaDB server is not installed";
    screen->cmdButtons_Click(15);
    EXPECT_TRUE(screen->remoteLink().busy()) << "the read runs on the worker thread";
    waitForRead();

    QTableWidget* grid = screen->msgSpotGrid();
    // Thirty rows are stored but 25 are shown, newest first: ID 30 in row 0 down to 30 - 24 = 6 in
    // row 24.
    ASSERT_EQ(grid->rowCount(), 25);
    EXPECT_EQ(grid->item(0, 10)->text(), QStringLiteral("30"));
    EXPECT_EQ(grid->item(24, 10)->text(), QStringLiteral("6"));
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("O'Brien IA"));
    EXPECT_EQ(grid->horizontalHeaderItem(4)->text(), QStringLiteral("K1ABC Need"));
    EXPECT_TRUE(grid->isColumnHidden(5)) << "no team mate";
    EXPECT_FALSE(grid->isColumnHidden(11)) << "the IP address shows in Test Mode";
    EXPECT_TRUE(SpotsState::of(session()).blnRemoteSpotSession());
    EXPECT_TRUE(screen->tmrZELOR()->isActive());
    EXPECT_EQ(screen->tmrZELOR()->interval(), 15000);
    EXPECT_FALSE(screen->cmdButtons(16)->isHidden());
    EXPECT_FALSE(screen->cmdButtons(17)->isHidden());
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditSpots-remote"));

    // The next tick finds nothing new: the grid stays, the message shows for 2 s.
    screen->tmrZELOR_Timer();
    waitForRead();
    // An empty answer must not clear the grid; the 25 rows from the first read remain.
    EXPECT_EQ(grid->rowCount(), 25);
    EXPECT_FALSE(screen->lblMessage()->isHidden());
    EXPECT_EQ(screen->lblMessage()->text(), QStringLiteral("No new spot !"));
    ASSERT_TRUE(screen->tmrMessage()->isActive());
    EXPECT_EQ(screen->tmrMessage()->interval(), 2000);
    screen->tmrMessage_Timer();
    EXPECT_TRUE(screen->lblMessage()->isHidden());

    // A tick during a read does nothing.
    screen->tmrZELOR_Timer();
    ASSERT_TRUE(screen->remoteLink().busy());
    // This second tick comes while the first one's read is still running. If it were queued, the
    // link would be busy again after the one wait below.
    screen->tmrZELOR_Timer();
    waitForRead();
    EXPECT_FALSE(screen->remoteLink().busy());

    // "Cancel Logon" ends the polling.
    screen->cmdButtons_Click(17);
    EXPECT_FALSE(screen->tmrZELOR()->isActive());
    EXPECT_FALSE(SpotsState::of(session()).blnRemoteSpotSession());
}

TEST_F(RemoteSpotsScreenTest, AFailedReadNamesTheServerAndPollingGoesOn)
{
    if (!useServer())
        GTEST_SKIP() << "the MariaDB server is not installed";
    // Overwrites the password useServer() has just stored; server, port and account stay right, so
    // the read fails at the logon.
    RemoteSpotSettings::setValue(t.settings(), RemoteSpotSettings::ReaderPasswordKey, QStringLiteral("wrong"));
    screen->cmdButtons_Click(15);
    waitForRead();
    EXPECT_FALSE(screen->lblMessage()->isHidden());
    // The message gives host and port, so the user can tell which server refused, but must not
    // show the password.
    EXPECT_TRUE(screen->lblMessage()->text().contains(QStringLiteral("127.0.0.1:%1").arg(server->port())))
        << screen->lblMessage()->text().toStdString();
    EXPECT_FALSE(screen->lblMessage()->text().contains(QLatin1String("wrong")));
    // A failed read does not end the session: the timer goes on and the next tick tries again.
    EXPECT_TRUE(screen->tmrZELOR()->isActive());
}

TEST_F(RemoteSpotsScreenTest, PostASpotWritesTheRowClosesThePanelAndShowsItOnTop)
{
    if (!useServer())
        GTEST_SKIP() << "the MariaDB server is not installed";
    // The clock is fixed because the posted row takes its date and time from it: 12/13/2026 and
    // 21:07:09 are checked below.
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(21, 7, 9), Qt::UTC));
    screen->cmdButtons_Click(15);
    waitForRead();
    ASSERT_TRUE(screen->tmrCheckPostData()->isActive());
    screen->cmdButtons_Click(16);
    const PostSpotPanel& p = screen->postPanel();
    ASSERT_FALSE(screen->fraPostASpot()->isHidden());
    // The grid is locked while the panel is open and has to be free again after the post.
    EXPECT_FALSE(screen->msgSpotGrid()->isEnabled());

    // Typed calls: capitals, "," as "/", a refused character told.
    t.prompt().expectTell(QStringLiteral("Invalid character '-'"));
    // One edit covers three rules: small letters become capitals, the comma becomes a slash, and
    // the hyphen is told and dropped.
    screen->txtPostCalls_Edited(QStringLiteral("k4xyz,w2def-"));
    EXPECT_EQ(p.txtPostCalls->text(), QStringLiteral("K4XYZ/W2DEF"));
    screen->txtPostCalls_Edited(QStringLiteral("K4XYZ/W2DEFGHIJ"));
    // Expected only now, because editing accepts the 15 characters without a word; the length is
    // checked when the field is validated.
    t.prompt().expectTell(QStringLiteral("Call entry too long"));
    EXPECT_FALSE(screen->txtPostCalls_Validate());
    screen->txtPostCalls_Edited(QStringLiteral("k4xyz"));

    p.cmbPostState->setCurrentText(QStringLiteral("IA"));
    // The state is chosen first, then the county is looked up by its text. findText gives -1 when
    // it is not there, and the next line stops the test in that case.
    p.cmbPostCounty->setCurrentIndex(p.cmbPostCounty->findText(QStringLiteral("O'Brien")));
    ASSERT_GE(p.cmbPostCounty->currentIndex(), 0);
    p.txtPostFrequency->setText(QStringLiteral("14"));
    // The timer's check is what shows or hides the post button, so it is run by hand after the
    // fields change. With the mode still empty the button must stay hidden.
    screen->tmrCheckPostData_Timer();
    EXPECT_TRUE(p.cmdPoatSpot->isHidden()) << "no mode yet";
    p.cmbPostModes->setCurrentText(QStringLiteral("SSB"));
    screen->tmrCheckPostData_Timer();
    EXPECT_FALSE(p.cmdPoatSpot->isHidden());
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditSpots-post"));

    screen->PostSpotZELOR();
    waitForPost();
    // A post is followed by a new read, so both waits are needed, in this order, before the grid
    // can show the new row.
    waitForRead();
    EXPECT_TRUE(screen->fraPostASpot()->isHidden());
    EXPECT_TRUE(screen->msgSpotGrid()->isEnabled()) << "a post enables the grid again";
    const QList<QVariantMap> rows = server->rows();
    // The thirty prepared rows and the posted one, which gets the next ID, 31.
    ASSERT_EQ(rows.size(), 31);
    const QVariantMap& posted = rows.last();
    EXPECT_EQ(posted.value(QStringLiteral("ID")).toInt(), 31);
    EXPECT_EQ(posted.value(QStringLiteral("MobilesCS1")).toString(), QStringLiteral("K4XYZ"));
    EXPECT_EQ(posted.value(QStringLiteral("County1")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(posted.value(QStringLiteral("State1")).toString(), QStringLiteral("IA"));
    // The "14" typed in the panel is stored, and later shown, with a decimal point after it.
    EXPECT_EQ(posted.value(QStringLiteral("Frequency")).toString(), QStringLiteral("14."));
    EXPECT_EQ(posted.value(QStringLiteral("SpottersCS")).toString(), QStringLiteral("K1ABC"));
    EXPECT_EQ(posted.value(QStringLiteral("Date")).toString(), QStringLiteral("12/13/2026"));
    EXPECT_EQ(posted.value(QStringLiteral("Time")).toString(), QStringLiteral("21:07:09"));
    // The address is stored with exactly one blank after it, as in the prepared rows: one is
    // required and two are refused.
    EXPECT_TRUE(posted.value(QStringLiteral("UsersIP")).toString().endsWith(QLatin1Char(' ')));
    EXPECT_FALSE(posted.value(QStringLiteral("UsersIP")).toString().endsWith(QLatin1String("  ")));
    EXPECT_EQ(screen->msgSpotGrid()->item(0, 10)->text(), QStringLiteral("31"));
    EXPECT_EQ(screen->msgSpotGrid()->item(0, 6)->text(), QStringLiteral("14."));
}

TEST_F(RemoteSpotsScreenTest, TheClusterAloneFillsTheGridAndTheEntryScreensMaySpotWhileLoggedOn)
{
    LocalClusterServer cluster;
    // Only the cluster's host and port are set. useServer() is not called, so the database
    // settings stay empty and the link must remain idle.
    RemoteSpotSettings::setValue(t.settings(), RemoteSpotSettings::ClusterHostKey, QStringLiteral("127.0.0.1"));
    RemoteSpotSettings::setValue(t.settings(), RemoteSpotSettings::ClusterPortKey, QString::number(cluster.port()));
    screen->cmdButtons_Click(15);
    // The logon sends four lines, the first being the call with "-50" added. The later waits count
    // from here: five lines after one spot, six after the next.
    ASSERT_TRUE(cluster.waitForLines(4));
    EXPECT_EQ(cluster.received().first(), QStringLiteral("K1ABC-50"));
    EXPECT_TRUE(LoggingState::of(session()).spotHandOver().loggedOn) << "the entry screens may send spots";
    EXPECT_FALSE(screen->remoteLink().busy()) << "no remote spot database set: nothing read";

    QByteArray block;
    // Counts down, so the latest spot comes first, as in a cluster's listing: K4XT on 7207.0 at
    // 1419Z, down to K4XA on 7188.0 at 1400Z.
    for (int i = 19; i >= 0; --i)
        block += QStringLiteral("%1  K4X%2        15-Jun-2024 14%3Z O'Brien IA [SSB]                  <W1AW>\r\n")
                     .arg(7188.0 + i, 0, 'f', 1)
                     .arg(QChar(QLatin1Char('A' + i)))
                     .arg(i, 2, 10, QLatin1Char('0'))
                     .toLatin1();
    // The alert sounds' files are not in the test's data folder: that notice may come.
    t.prompt().allowAnyTell();
    // The block and the prompt after it go out in one send, and the prompt has no line end.
    cluster.send(block + "K1ABC de CCC 15-Jun-2024 1430Z >");
    // The lines arrive through the event loop, so the test waits for the screen's count before it
    // reads the grid.
    ASSERT_TRUE(QTest::qWaitFor([&] { return screen->clusterSpotCount() == 20; }, 30000));
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 20);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("K4XT"));
    // The first line of the block, K4XT, gets the highest number, 20, and the last one gets 1. The
    // number is in column 11 here; the database test finds its ID in column 10.
    EXPECT_EQ(grid->item(0, 11)->text(), QStringLiteral("20")) << "numbered as they came, newest on top";
    EXPECT_EQ(grid->item(19, 11)->text(), QStringLiteral("1"));
    // The comma is added in parsing: the cluster sent "O'Brien IA". Spots read from the database
    // show the place without one.
    EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("O'Brien, IA")) << "read as the spot parser reads a place";
    EXPECT_FALSE(screen->lbxCannotParseCounty()->isVisible()) << "every place parsed";
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditSpots-cluster"));

    ClusterSpotPost post;
    post.calls = QStringLiteral("K4XYZ");
    post.state = QStringLiteral("IA");
    post.county = QStringLiteral("O'Brien");
    post.frequency = QStringLiteral("7.188");
    post.mode = QStringLiteral("SSB");
    t.prompt().expectTell(QStringLiteral("Posting K4XYZ"));
    ASSERT_TRUE(screen->SendClusterSpot(post));
    ASSERT_TRUE(cluster.waitForLines(5));
    // The panel's 7.188 MHz goes out as 7188.0 kHz, and the mode follows the place in square
    // brackets.
    EXPECT_EQ(cluster.received().last(), QStringLiteral("DX 7188.0 K4XYZ O'Brien, IA [SSB]"));
    // The net-control screen's spot line goes the same way.
    ASSERT_NE(SpotsState::of(session()).spotLineSender(), nullptr);
    // A finished line is passed on as it stands; nothing is reformatted, so the round brackets and
    // the plain 7188 arrive unchanged.
    ASSERT_TRUE(SpotsState::of(session()).spotLineSender()->SendSpotLine("DX 7188 K4XYZ O'Brien, IA (SSB)\r\n"));
    ASSERT_TRUE(cluster.waitForLines(6));
    EXPECT_EQ(cluster.received().last(), QStringLiteral("DX 7188 K4XYZ O'Brien, IA (SSB)"));

    cluster.closeClient();
    // The server ends the session here, not the user. The screen learns of it only through the
    // event loop, hence the wait.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !LoggingState::of(session()).spotHandOver().loggedOn; }, 30000));
    EXPECT_FALSE(screen->lblMessage()->isHidden());
    EXPECT_TRUE(screen->lblMessage()->text().contains(QLatin1String("closed the session")));
    // The sender is withdrawn when the session ends, so other screens must fetch it again and test
    // for null before each use.
    EXPECT_EQ(SpotsState::of(session()).spotLineSender(), nullptr);
}

} // namespace

} // namespace remote_spots_screen_test
