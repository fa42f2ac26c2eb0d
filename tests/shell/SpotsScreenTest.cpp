// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotPageFixtures.h"

#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/colFilters.h"
#include "core/BandPreferences.h"
#include "core/BookTables.h"
#include "core/InstallationBuilder.h"
#include "core/clsSettings.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "spots/SpotSound.h"
#include <QDir>
#include <QFile>
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "shell/screens/frmMain.h"
#include "spots/SpotPages.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"
#include "spots/screens/ViewEditSpotsOpener.h"
#include "spots/screens/frmViewEditSpots.h"
#include "spots/screens/EditSpotPanel.h"
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include "support/LocalHttpServer.h"
#include "support/RecordingSoundPlayer.h"
#include "support/RecordingUrlOpener.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QApplication>
#include <QAction>
#include <QColor>
#include <QLabel>
#include <QNetworkProxy>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace spots_screen_test {

namespace {

using namespace SpotPageFixtures;
using Response = LocalHttpServer::Response;

// Runs the spots screen in a real main window against a local web server and checks the grid, the
// countdown, the buttons, the highlighting and the panel for one spot. SetUp loads the lists,
// points the site addresses at harmless targets and opens the screen; a test then sets the
// server's page and presses buttons by number. Those used most are 10 and 11 for the two sites, 12
// to refresh, 17 to cancel and 0 to leave. A click on 10 or 12 returns only when the read is over,
// so tests that act during a read do so from a timer.
const QString TallowinPath = QStringLiteral("/tallowin/showspots-main.php");

class SpotsScreenTest : public SmallLogTest
{
protected:
    // Declared before the window and so destroyed after it: the server outlives the screen that
    // reads from it.
    LocalHttpServer server;
    std::unique_ptr<frmMain> main;
    std::shared_ptr<RecordingUrlOpener> browser = std::make_shared<RecordingUrlOpener>();
    std::shared_ptr<RecordingSoundPlayer> sounds = std::make_shared<RecordingSoundPlayer>();
    // Not owned here. The screen belongs to the main window and is gone once that is destroyed.
    frmViewEditSpots* screen = nullptr;
    // The lengths in milliseconds of the pauses between retries, noted by the hook that SetUp
    // installs.
    QList<int> pauses;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Requests go straight to the local server, whatever proxy the machine is set to use.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
        clsSettings& settings = session().userSettings();
        settings.setLastUser(QStringLiteral("K1ABC"));
        // With "None" as the folder, the sign-in screen has no log to offer, so the session is
        // signed in by hand further down.
        settings.setLastUserFolder(QStringLiteral("None"));
        settings.SaveLastUser();
        // The countdown tests count on these 60 seconds.
        settings.setSpotRefreshTime(60);
        // Loaded before any page is read, because a mode text such as FT8 is recognised from this
        // list.
        ModeLists::of(session()).modes.LoadModes(session());
        // TALLOWIN is answered by the local server and the cluster address goes only to the
        // recording browser. ORSEMAY is left without an address on purpose, and one test depends
        // on that.
        SpotSites::setAddress(t.settings(), SpotSites::TallowinKey, server.url(QStringLiteral("/tallowin")));
        SpotSites::setAddress(t.settings(), SpotSites::DxClusterKey, QStringLiteral("cluster.example.org/dx/"));
        server.setResponse(TallowinPath, Response::page(tallowinPage(threeSpots())));

        main = std::make_unique<frmMain>(session());
        main->setSoundPlayer(sounds);
        session().setCurrentCall(QStringLiteral("K1ABC"));
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        // The opener has to be registered before openScreen is called, or the window would not
        // know how to make this screen. The menus are asked for through a function, so the screen
        // gets them when it needs them.
        RegisterViewEditSpotsOpener(*main, [this] { return &main->spotOptionMenus(); }, browser);
        main->resize(frmMain::DefaultSize);
        main->show();
        ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
        screen = LoadedSpotsScreen(*main);
        ASSERT_NE(screen, nullptr);
        // Retries are noted and not waited for, so a read that fails through all its attempts
        // costs the test no time.
        screen->pages().setPause([this](int ms) { pauses << ms; });
    }

    // Counts the requests that reached the local server, failed reads and retries included.
    int pageReads() const { return server.requests().size(); }
    // Asks for the button's own hidden flag and not for isVisible, which would also be false
    // whenever the screen around the button is hidden.
    bool shown(int button) const { return !screen->cmdButtons(button)->isHidden(); }
    QString countdownText() const { return screen->lblTimeToNextSpotRefresh()->text(); }
};

TEST_F(SpotsScreenTest, FirstSiteFillsTheGridAndPutsTheNewestSpotOnTheStatusBar)
{
    // Before a run the two site buttons are offered and refresh is not. Choosing a site turns that
    // round, as the checks further down show.
    EXPECT_TRUE(shown(10));
    EXPECT_TRUE(shown(11));
    EXPECT_FALSE(shown(12));
    screen->cmdButtons_Click(10);

    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_FALSE(grid->isHidden());
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("12/13/26"));
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("K1ABC"));
    // "(FT8)" at 14.074: FT8 is a shipped mode, so the spot is FT8, not CW by the band plan.
    EXPECT_EQ(grid->item(1, 8)->text(), QStringLiteral("FT8"));
    // The page gives the frequency in another form than the grid, which shows whole kilohertz.
    EXPECT_EQ(grid->item(0, 7)->text(), QStringLiteral("7188")) << "no trailing dot";
    EXPECT_EQ(grid->item(2, 11)->text(), QStringLiteral("3"));
    EXPECT_EQ(main->statusMessage(),
              QStringLiteral("12/13/26     09:05     K1ABC     Fairfax, VA,     7188     SSB     W2DEF"));
    EXPECT_EQ(screen->newestSpotTime(), QDateTime(QDate(2026, 12, 13), QTime(9, 5), Qt::UTC));

    // Without a team mate the two need columns are not shown.
    EXPECT_TRUE(grid->isColumnHidden(4));
    EXPECT_TRUE(grid->isColumnHidden(5));
    EXPECT_FALSE(shown(10));
    EXPECT_TRUE(shown(12));
    EXPECT_TRUE(shown(17));
    EXPECT_TRUE(screen->tmrRefresh()->isActive());
    EXPECT_EQ(screen->countdown(), 60);
    // One tick puts text into the countdown label, so the picture below shows it filled in.
    screen->tmrRefresh_Timer();
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots"))));
}

TEST_F(SpotsScreenTest, CountdownRunsFromTheRefreshTimeToZeroAndReadsAgainAtZero)
{
    screen->cmdButtons_Click(10);
    ASSERT_EQ(pageReads(), 1);
    // A tick shows the current number and then takes one off, so the first shows 60 and the
    // sixtieth shows 1. No page is read during these sixty ticks; the next tick is the one that
    // shows 0.
    for (int shownSeconds = 60; shownSeconds >= 1; --shownSeconds) {
        screen->tmrRefresh_Timer();
        ASSERT_TRUE(countdownText().startsWith(QStringLiteral("Time to next Refresh %1 Seconds").arg(shownSeconds)))
            << countdownText().toStdString();
        ASSERT_EQ(pageReads(), 1);
    }
    // The tick that shows 0 reads the page again and starts the next countdown.
    screen->tmrRefresh_Timer();
    EXPECT_EQ(pageReads(), 2);
    EXPECT_EQ(screen->countdown(), 60);
    screen->tmrRefresh_Timer();
    EXPECT_EQ(countdownText(), QStringLiteral("Time to next Refresh 60 Seconds\n(Web Page: TALLOWIN)"));
    EXPECT_TRUE(screen->tmrRefresh()->isActive());
}

TEST_F(SpotsScreenTest, FailedRefreshEndsTheRun)
{
    screen->cmdButtons_Click(10);
    // An empty page counts as a failed read and sets off the retries.
    server.setResponse(TallowinPath, Response::page(QByteArray()));
    t.prompt().expectTell(QStringLiteral("Error Number 1002"));
    screen->cmdButtons_Click(12);

    // Five entries of 3000, not the two values 5 and 3000: with round brackets the first number is
    // the count.
    EXPECT_EQ(pauses, QList<int>(5, 3000));
    EXPECT_TRUE(screen->msgSpotGrid()->isHidden());
    EXPECT_TRUE(screen->lblTimeToNextSpotRefresh()->isHidden());
    EXPECT_TRUE(shown(10));
    EXPECT_TRUE(shown(11));
    EXPECT_FALSE(shown(12));
    EXPECT_FALSE(shown(17));
    EXPECT_FALSE(screen->tmrRefresh()->isActive());
    EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
    // An empty site name is how the state says that no run is under way.
    EXPECT_TRUE(SpotsState::of(session()).strSpotSiteName().isEmpty());
}

TEST_F(SpotsScreenTest, MainMenuKeepsTheRunCountingDownAndComingBackReadsAtOnce)
{
    screen->cmdButtons_Click(10);
    // Leaving hides the screen but stops nothing: the timer goes on, and the two ticks below bring
    // 60 down to 58 without a read.
    screen->cmdButtons_Click(0);
    EXPECT_TRUE(screen->isHidden());
    EXPECT_TRUE(screen->tmrRefresh()->isActive());
    screen->tmrRefresh_Timer();
    screen->tmrRefresh_Timer();
    EXPECT_EQ(screen->countdown(), 58);
    EXPECT_EQ(pageReads(), 1);

    ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
    // Opening again brings back the same screen object with its run, not a new one.
    EXPECT_EQ(LoadedSpotsScreen(*main), screen);
    // Coming back reads at once and restarts the countdown, without waiting for the 58 seconds
    // still left.
    EXPECT_EQ(pageReads(), 2);
    EXPECT_EQ(screen->countdown(), 60);
    EXPECT_FALSE(screen->msgSpotGrid()->isHidden());
}

TEST_F(SpotsScreenTest, SiteWithoutAddressSaysSoAndStaysIdle)
{
    t.prompt().expectTell(QStringLiteral("No address is set for the ORSEMAY spotting site"));
    screen->cmdButtons_Click(11);
    // The missing address is noticed before any request goes out.
    EXPECT_EQ(pageReads(), 0);
    EXPECT_TRUE(shown(10));
    EXPECT_TRUE(screen->msgSpotGrid()->isHidden());
    EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
}

TEST_F(SpotsScreenTest, TestModeButtons)
{
    session().setTestMode(true);
    screen->cmdButtons_Click(17); // back to the idle buttons, as Test Mode shows them
    EXPECT_TRUE(shown(15));
    EXPECT_TRUE(shown(18));
    // Without the remote spot database's settings the message line says what is missing.
    screen->cmdButtons_Click(15);
    EXPECT_TRUE(screen->lblMessage()->text().contains(QLatin1String("Reader Password")));
    screen->cmdButtons_Click(16);
    EXPECT_FALSE(screen->fraPostASpot()->isHidden());

    screen->cmdButtons_Click(18);
    EXPECT_EQ(browser->opened, QStringList{QStringLiteral("http://cluster.example.org/dx/dxcluster.php")});
    EXPECT_FALSE(shown(18));
    EXPECT_EQ(pageReads(), 0);
}

// What the main window's quit routine asks of the screen (the routine itself ends the process's
// event loops, so it is not run here).
TEST_F(SpotsScreenTest, StoppingForTheProgramEndStopsTheCountdownAndAWaitingRetry)
{
    screen->cmdButtons_Click(10);
    ASSERT_TRUE(screen->tmrRefresh()->isActive());
    screen->StopRun();
    EXPECT_FALSE(screen->tmrRefresh()->isActive());

    // A stop during a retry pause ends the read at once, without a message.
    server.setResponse(TallowinPath, Response::page(QByteArray()));
    // Replaces the recorder from SetUp with one that also stops the run, so the stop arrives while
    // the read is between two attempts.
    screen->pages().setPause([this](int ms) {
        pauses << ms;
        screen->StopRun();
    });
    screen->cmdButtons_Click(12);
    // One pause where a read that is left alone makes five: the stop ends the retries after the
    // first.
    EXPECT_EQ(pauses, QList<int>{3000});
    // The first good read and the single failed one. After the stop there is no further attempt.
    EXPECT_EQ(pageReads(), 2);
    EXPECT_TRUE(t.prompt().shown().isEmpty());
    EXPECT_FALSE(screen->tmrRefresh()->isActive());
}

} // namespace

namespace {

class RecordingSpotAlert : public SpotRowParser::SpotAlert
{
public:
    // Counts the alerts, which is enough to tell a sound that is repeated from one that is held
    // back.
    int heard = 0;
    void cannotParse() override { ++heard; }
};

TEST_F(SpotsScreenTest, HighlightParseMarksCellsAndSoundsTheNewestFailureOnce)
{
    // The test keeps its own share of the alert so that it can read the count after handing it
    // over.
    auto alert = std::make_shared<RecordingSpotAlert>();
    screen->setSpotAlert(alert);
    screen->cmdButtons_Click(10);
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 3);

    // The parse methods count rows from 1 while the grid's item counts from 0, so row 2 here is
    // grid row 1, the O'Brien spot on 14.074.
    const SpotRowParser::RowResult good = screen->ParseSpotRowForHighlight(2);
    EXPECT_EQ(good.county.countyId(), FixtureBuilder::Ids::IaOBrien);
    EXPECT_EQ(screen->strSpotBandName(), QStringLiteral("20 Meters"));

    // Both the place and the frequency of the newest row are spoiled, so both cells must turn red
    // while the label names the frequency.
    grid->item(0, 3)->setText(QStringLiteral("Story, Iowa"));
    grid->item(0, 7)->setText(QStringLiteral("abc"));
    const SpotRowParser::RowResult bad = screen->ParseSpotRowForHighlight(1);
    EXPECT_FALSE(bad.county.parsed);
    EXPECT_EQ(grid->item(0, 3)->background().color(), QColor(Qt::red));
    EXPECT_EQ(grid->item(0, 7)->background().color(), QColor(Qt::red));
    EXPECT_EQ(screen->lbxCannotParseCounty()->text(), QStringLiteral("Invalid Frequency"));
    EXPECT_FALSE(screen->lbxCannotParseCounty()->isHidden());
    // A frequency that cannot be read is stored in this fixed form and not as the text from the
    // cell.
    EXPECT_EQ(SpotsState::of(session()).objWebSpot().Frequency(), QStringLiteral("0000."));
    EXPECT_TRUE(screen->strSpotBandName().isEmpty()); // nothing inherited from the row before
    EXPECT_EQ(alert->heard, 1);

    screen->ParseSpotRowForHighlight(1);
    // The same failure of the same newest spot is remembered, so a second pass over the row makes
    // no second sound.
    EXPECT_EQ(alert->heard, 1);
    // A failure further down the list stays silent, because only the newest row sounds.
    grid->item(2, 3)->setText(QStringLiteral("Nowhere, CO"));
    screen->ParseSpotRowForHighlight(3);
    EXPECT_EQ(alert->heard, 1);
}

// A page of 14 spots (a site's usual page is 30) shows as many rows as the window has room for:
// all of them at the opening size and maximised, not a few above an empty screen.
TEST_F(SpotsScreenTest, GridShowsItsRowsAtTheOpeningSizeAndMaximised)
{
    QList<Row> rows;
    // The three sample spots are repeated in turn: rows 0, 3, 6 and so on are the same spot.
    for (int i = 0; i < 14; ++i)
        rows << threeSpots().at(i % 3);
    server.setResponse(TallowinPath, Response::page(tallowinPage(rows)));
    for (const QSize size : {frmMain::DefaultSize, QSize(1400, 900)}) {
        SCOPED_TRACE(size.width());
        screen->window()->resize(size);
        // Ends the run of the pass before, so that choosing the site again is a fresh start at the
        // new size.
        screen->cmdButtons_Click(17);
        screen->cmdButtons_Click(10);
        // Lets the pending layout work happen first, as the cell positions measured below depend
        // on it.
        QApplication::processEvents();
        QTableWidget* grid = screen->msgSpotGrid();
        ASSERT_EQ(grid->rowCount(), 14);
        int whole = 0;
        for (int row = 0; row < grid->rowCount(); ++row) {
            // A row counts only if its call cell lies wholly inside the visible part, so a row cut
            // off at the edge is not counted.
            const QRect cell = grid->visualRect(grid->model()->index(row, 2));
            whole += grid->viewport()->rect().contains(cell) ? 1 : 0;
        }
        EXPECT_EQ(whole, 14);
        // The frames below stay in the window.
        ExpectLaidOutWhole(screen->window());
    }
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-14-rows"))));
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditSpots"));
}

// A page with more spots than the grid has room for opens at its top, where the newest spots
// are, though the highlight pass leaves the last row current; a refresh keeps the place the user
// scrolled to.
TEST_F(SpotsScreenTest, ALongPageShowsItsNewestSpotsAndARefreshKeepsThePlaceScrolledTo)
{
    QList<Row> rows;
    for (int i = 0; i < 60; ++i)
        rows << threeSpots().at(i % 3);
    server.setResponse(TallowinPath, Response::page(tallowinPage(rows)));
    screen->cmdButtons_Click(10);
    QApplication::processEvents();
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 60);
    // True only when the row's call cell is completely in sight, not merely touched by the edge.
    const auto rowInView = [grid](int row) {
        return grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, 2)));
    };
    ASSERT_FALSE(rowInView(59)) << "the page is longer than the grid's room";
    EXPECT_TRUE(rowInView(0)) << "the newest spot is in sight";
    EXPECT_EQ(grid->currentRow(), 59) << "the last row is current";

    screen->cmdButtons_Click(12);
    QApplication::processEvents();
    EXPECT_TRUE(rowInView(0)) << "a refresh does not scroll away from the top";

    // Half-way down is neither end, so a refresh that jumped to the top or to the last row would
    // show.
    grid->verticalScrollBar()->setValue(grid->verticalScrollBar()->maximum() / 2);
    const int scrolledTo = grid->verticalScrollBar()->value();
    // If the grid could not scroll, the position would be 0 before and after, and the comparison
    // below would prove nothing.
    ASSERT_GT(scrolledTo, 0);
    const int topRow = grid->rowAt(0);
    screen->cmdButtons_Click(12);
    QApplication::processEvents();
    // The bar position and the row at the top edge are both compared, since the same bar value
    // could show another row if row heights changed.
    EXPECT_EQ(grid->verticalScrollBar()->value(), scrolledTo);
    EXPECT_EQ(grid->rowAt(0), topRow);
    EXPECT_EQ(grid->currentRow(), 59);
}

// A site that never finishes its page: while the refresh waits for it, "Cancel Logon" and the
// Go To buttons are there, and either one stops the read without a message.
TEST_F(SpotsScreenTest, ARefreshWaitingForAPageThatNeverEndsCanBeStoppedOrLeft)
{
    for (const int button : {17, 0}) {
        SCOPED_TRACE(button);
        if (screen->isHidden())
            ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
        // A good page comes first, because refresh belongs to a run in progress. Only then does
        // the server switch to the page that never ends.
        server.setResponse(TallowinPath, Response::page(tallowinPage(threeSpots())));
        screen->cmdButtons_Click(10);
        ASSERT_EQ(screen->msgSpotGrid()->rowCount(), 3);
        server.setResponse(TallowinPath, Response::endlessBody(16, 200));
        // Lets the timer tell the new request from those made earlier in this pass and in the pass
        // before.
        const int readsBefore = pageReads();
        bool offered = false;
        QTimer watch;
        watch.setInterval(10);
        // The click on refresh below does not return until the read ends, so the test acts from
        // this timer, which fires while the read waits. It holds back until the request has
        // reached the server and the refresh is marked as running.
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (pageReads() == readsBefore || !screen->refreshInProgress())
                return;
            // Stopped before the click, so that the button is pressed once and not again on the
            // next tick.
            watch.stop();
            offered = screen->cmdButtons(17)->isVisible() && screen->cmdButtons(0)->isVisible();
            screen->cmdButtons(button)->click();
        });
        watch.start();
        screen->cmdButtons_Click(12);
        watch.stop();
        // Also false if the timer never found the read waiting, so a read that ended by itself
        // does not pass.
        EXPECT_TRUE(offered);
        EXPECT_TRUE(t.prompt().shown().isEmpty());
        EXPECT_FALSE(screen->refreshInProgress());
        EXPECT_FALSE(screen->tmrRefresh()->isActive());
        EXPECT_TRUE(SpotsState::of(session()).strSpotSiteName().isEmpty()) << "the run is over";
        EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
        // Both buttons end the run, but only button 0 leaves the screen as well.
        EXPECT_EQ(screen->isHidden(), button == 0);
    }
}

// "Cancel Logon" shows where the site's button was while its first page is awaited: a click
// there, the pointer not moved since the site's click, stops the wait at once.
TEST_F(SpotsScreenTest, CancelLogonTakesTheFirstClickWhereTheSiteButtonWas)
{
    server.setResponse(TallowinPath, Response::endlessBody(16, 200));
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    // The mouse events go to the native window at a position and not to a chosen button, so the
    // toolkit itself has to find what lies under the pointer.
    QWindow* window = screen->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    QPushButton* site = screen->cmdButtons(10);
    // The middle of the TALLOWIN button in window coordinates. Both clicks use this one point, and
    // nothing moves the pointer between them.
    const QPoint place = site->mapTo(screen->window(), site->rect().center());
    QTest::mouseMove(window, place);
    QTest::qWait(50);

    bool underThePointer = false;
    bool clicked = false;
    QTimer watch;
    watch.setInterval(20);
    // The first click returns only when the wait is over, so the second has to be sent from this
    // timer, as soon as the read is seen to be running.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!screen->refreshInProgress())
            return;
        watch.stop();
        QPushButton* cancel = screen->cmdButtons(17);
        // The place is tested before the second click, because Cancel Logon may have moved or gone
        // by the time the wait is over.
        underThePointer = cancel->isVisible() && QRect(cancel->mapTo(screen->window(), QPoint(0, 0)), cancel->size()).contains(place);
        QTest::mouseClick(window, Qt::LeftButton, {}, place);
        clicked = true;
    });
    watch.start();
    // Returns once the wait is over: stopped by the click, or else by the site's time-out, which
    // tells of it (a box the test does not expect).
    QTest::mouseClick(window, Qt::LeftButton, {}, place);
    watch.stop();
    // If the second click was never sent, the checks after this would judge a wait that ended in
    // some other way.
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(underThePointer) << "Cancel Logon shows where TALLOWIN was";
    EXPECT_TRUE(t.prompt().shown().isEmpty()) << "the wait ran to its time-out";
    EXPECT_TRUE(SpotsState::of(session()).strSpotSiteName().isEmpty()) << "the run is over";
    EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
}

// The desktop's own pointer, moved and clicked through the X server as the user's mouse is (not
// through the toolkit's event queue, which knows where the pointer is without being told).
bool realPointer(const QStringList& arguments)
{
    // execute waits for the tool and gives its exit code, or a negative number if it could not
    // start or crashed, so only 0 counts as success.
    return QProcess::execute(QStringLiteral("xdotool"), arguments) == 0;
}

// As the user does it: the pointer rests on TALLOWIN, a click there starts the wait, and a
// second click without a move lands on Cancel Logon, which came up under the still pointer.
TEST_F(SpotsScreenTest, CancelLogonTakesARealFirstClickUnderAStillPointer)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "needs a desktop display and xdotool";
    constexpr int Patience = 60000; // only an upper bound for a machine under load
    server.setResponse(TallowinPath, Response::endlessBody(16, 200));
    screen->window()->raise();
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    QPushButton* site = screen->cmdButtons(10);
    // Screen coordinates this time, because the tool moves the pointer on the desktop and knows
    // nothing of the window.
    const QPoint place = site->mapToGlobal(site->rect().center());
    // From a corner of the desktop onto the button, so the move is one the program sees.
    ASSERT_TRUE(realPointer({QStringLiteral("mousemove"), QStringLiteral("0"), QStringLiteral("0")}));
    ASSERT_TRUE(realPointer({QStringLiteral("mousemove"), QString::number(place.x()), QString::number(place.y())}));
    // The move comes through the X server and takes its time, so the test waits until the button
    // itself reports the pointer.
    ASSERT_TRUE(QTest::qWaitFor([site] { return site->underMouse(); }, Patience)) << "the pointer never reached TALLOWIN";

    bool underThePointer = false;
    bool clicked = false;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!screen->refreshInProgress())
            return;
        watch.stop();
        QPushButton* cancel = screen->cmdButtons(17);
        underThePointer = cancel->isVisible() && QRect(cancel->mapToGlobal(QPoint(0, 0)), cancel->size()).contains(place);
        // A true result means only that the click was sent. The program handles it after this
        // function has returned to the event loop.
        clicked = realPointer({QStringLiteral("click"), QStringLiteral("1")});
    });
    watch.start();
    // Unlike a click made by the test library, this one returns before the program has seen it, so
    // the read has not necessarily begun yet.
    ASSERT_TRUE(realPointer({QStringLiteral("click"), QStringLiteral("1")}));
    // The wait ends by the second click, or else by the site's time-out, which tells of it (a box
    // the test does not expect).
    (void)QTest::qWaitFor([&] { return clicked && !screen->refreshInProgress(); }, Patience);
    watch.stop();
    ASSERT_TRUE(clicked);
    EXPECT_TRUE(underThePointer) << "Cancel Logon shows where TALLOWIN was";
    EXPECT_TRUE(t.prompt().shown().isEmpty()) << "the wait ran to its time-out";
    EXPECT_TRUE(SpotsState::of(session()).strSpotSiteName().isEmpty()) << "the run is over";
    EXPECT_EQ(main->statusMessage(), QStringLiteral("ZELOR Spot - Canceled"));
}

// The remembered failure belongs to a run of one site: choosing a site again sounds the same
// newest spot's failure anew.
TEST_F(SpotsScreenTest, ChoosingASiteForgetsTheSoundedFailure)
{
    auto alert = std::make_shared<RecordingSpotAlert>();
    screen->setSpotAlert(alert);
    // Each read fills the grid anew and so removes the spoiled text, which is why the place is
    // broken again before each parse.
    const auto failFirstRow = [this] {
        QTableWidget* grid = screen->msgSpotGrid();
        ASSERT_EQ(grid->rowCount(), 3);
        grid->item(0, 3)->setText(QStringLiteral("Story, Iowa"));
        screen->ParseSpotRowForHighlight(1);
    };
    screen->cmdButtons_Click(10);
    failFirstRow();
    ASSERT_EQ(alert->heard, 1);
    // Cancelling ends the first run, and the click after it begins a new one with the same page
    // and the same newest spot.
    screen->cmdButtons_Click(17);
    screen->cmdButtons_Click(10);
    failFirstRow();
    EXPECT_EQ(alert->heard, 2);
}

} // namespace

namespace {

TEST_F(SpotsScreenTest, ClickParseFillsTheEditSpotPanel)
{
    screen->cmdButtons_Click(10);
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    // Two calls with blanks around the slash. The panel has to show them without blanks and look
    // up a name for each, in the same order: Carol for N3GHI, then Bob for W2DEF.
    grid->item(0, 2)->setText(QStringLiteral("N3GHI / W2DEF"));
    // A mode that is in no list, so the sub mode box must stay hidden.
    grid->item(0, 8)->setText(QStringLiteral("Foo Bar"));
    screen->ParseSpotRow(1);
    // The test calls the parser directly, so it switches from grid to panel itself for the picture
    // saved below.
    screen->fraQSO()->show();
    grid->hide();

    const EditSpotPanel& p = screen->editSpotPanel();
    EXPECT_EQ(p.txtSpotDate->text(), QStringLiteral("12/13/26"));
    EXPECT_EQ(p.txtTime->text(), QStringLiteral("09:05"));
    EXPECT_EQ(p.txtSpotCalls->text(), QStringLiteral("N3GHI/W2DEF"));
    EXPECT_EQ(p.txtCalls->text(), QStringLiteral("N3GHI/W2DEF"));
    EXPECT_EQ(p.lblSpotNames->text(), QStringLiteral("Carol/Bob"));
    EXPECT_EQ(p.lblSpotInfo->text(), QStringLiteral("2/0 Stars"));
    EXPECT_EQ(p.cmbOperationHis->currentText(), QStringLiteral("M"));
    EXPECT_EQ(p.cmbHisState->currentText(), QStringLiteral("VA"));
    EXPECT_EQ(p.cmbHisCounty->currentText(), QStringLiteral("Fairfax"));
    EXPECT_FALSE(p.cmbHisCountyLine->isHidden());
    // The box for a county line is offered but has nothing chosen, since the spot names a single
    // county.
    EXPECT_EQ(p.cmbHisCountyLine->currentIndex(), -1);
    // The grid's 7188 kHz becomes 7.188 MHz in the panel, and the band follows from it: 40.
    EXPECT_EQ(p.txtFrequency->text(), QStringLiteral("7.188"));
    EXPECT_EQ(p.cmbBand->currentText(), QStringLiteral("40"));
    EXPECT_TRUE(p.cmbSubMode->isHidden());
    EXPECT_FALSE(p.fraNeedsAtAGlanceCounty->isHidden());
    EXPECT_EQ(p.fraNeedsAtAGlanceCounty->title(), QStringLiteral("Fairfax, VA"));
    EXPECT_EQ(SpotsState::of(session()).objWebSpot().Calls(), QStringLiteral("N3GHI/W2DEF"));
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-EditSpot"))));

    // A place that cannot be parsed: the hidden column holds "X" and Needs at a Glance goes.
    grid->item(1, 3)->setText(QStringLiteral("Story, Iowa"));
    screen->ParseSpotRow(2);
    EXPECT_EQ(grid->item(1, 6)->text(), QStringLiteral("X"));
    EXPECT_EQ(grid->item(1, 3)->background().color(), QColor(Qt::red));
    EXPECT_TRUE(p.fraNeedsAtAGlanceCounty->isHidden());
    // The failed place also clears the county left by the spot parsed before, so Fairfax does not
    // stay selected for the wrong spot.
    EXPECT_EQ(p.cmbHisCounty->currentIndex(), -1);
}

} // namespace

namespace {

TEST_F(SpotsScreenTest, ClickParseOfAModeCellChoosesModeAndSubMode)
{
    session().commonDb().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (40, 'Digital', 'Data')"));
    session().commonDb().exec(QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (40, 'FT4', 1), (40, 'FT8', 2)"));
    // SetUp loaded the modes before these rows existed, so both lists are read again.
    ModeLists::of(session()).modes.LoadModes(session());
    ModeLists::of(session()).subModes.LoadSubModes(session());
    screen->cmdButtons_Click(10);
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    const EditSpotPanel& p = screen->editSpotPanel();
    struct Case
    {
        const char* cell;
        const char* mode;
        const char* subMode; // "" hidden
    };
    // The order matters: FT8 shows the sub mode box, the next two must hide it again, and FT4 must
    // bring it back with another choice.
    const Case cases[] = {{"Digital FT8", "Digital", "FT8"}, {"SSB", "SSB", ""}, {"Foo Bar", "", ""}, {"Digital FT4", "Digital", "FT4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        grid->item(0, 8)->setText(QString::fromLatin1(c.cell));
        screen->ParseSpotRow(1);
        EXPECT_EQ(p.txtSpotMode->text(), QString::fromLatin1(c.cell));
        // For a text that matches no mode, the case makes no claim about the mode box and checks
        // only that the sub mode is hidden.
        if (*c.mode)
            EXPECT_EQ(p.cmbMode->currentText(), QString::fromLatin1(c.mode));
        EXPECT_EQ(p.cmbSubMode->isHidden(), !*c.subMode);
        EXPECT_EQ(p.lblSubMode->isHidden(), !*c.subMode);
        if (*c.subMode)
            EXPECT_EQ(p.cmbSubMode->currentText(), QString::fromLatin1(c.subMode));
        // After the parse the grid must be usable again and the wait cursor gone. overrideCursor
        // is null only when every cursor that was set has been restored.
        EXPECT_TRUE(grid->isEnabled());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST_F(SpotsScreenTest, HighlightParseLeavesTheLastRowsCountyInNeedsAtAGlance)
{
    screen->cmdButtons_Click(10);
    QTableWidget* grid = screen->msgSpotGrid();
    ASSERT_EQ(grid->rowCount(), 3);
    // Given another text beforehand, so the check below shows that the parse itself sets the
    // caption.
    screen->cmdButtons(31)->setText(QStringLiteral("Hide"));
    const EditSpotPanel& p = screen->editSpotPanel();

    screen->ParseSpotRowForHighlight(2);
    EXPECT_FALSE(p.fraNeedsAtAGlanceCounty->isHidden());
    EXPECT_EQ(p.fraNeedsAtAGlanceCounty->title(), QStringLiteral("O'Brien, IA"));
    EXPECT_EQ(screen->cmdButtons(31)->text(), QStringLiteral("Show\n'Needs At A Glance'"));
    EXPECT_TRUE(grid->isEnabled());
    // Row 2 counted from 1 is grid row 1, and column 3 is the place. The pass leaves its last cell
    // current, which a long list has to allow for.
    EXPECT_EQ(grid->currentRow(), 1);
    EXPECT_EQ(grid->currentColumn(), 3);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // After a row whose place cannot be read the frame goes, so the county of an earlier row is
    // not taken for this one.
    grid->item(2, 3)->setText(QStringLiteral("Story, Iowa"));
    screen->ParseSpotRowForHighlight(3);
    EXPECT_TRUE(p.fraNeedsAtAGlanceCounty->isHidden());
}

} // namespace

namespace {

TEST_F(SpotsScreenTest, ANeededNewSpotIsHighlightedAndSoundedOnce)
{
    // K1ABC needs every county in "YL", which a spot of N3GHI (a YL) credits.
    const QString yl = BookCatalogue::TableOf(QStringLiteral("YL"));
    // The table is made with the shape the catalogue gives for the book and stays empty, which is
    // why every county is still needed.
    CreateBookTableOfShape(db(), yl, BookCatalogue::find(QStringLiteral("YL"))->shape);
    // With all other books switched off, a highlighted cell can only come from "YL".
    db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
    // The log may or may not list the book already, so the row is either added or switched on;
    // both ways leave it tracked.
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = 'YL'")).toInt() == 0)
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('YL', 1, 1)"));
    else
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = 'YL'"));
    AwardBookState::of(session()).filters().Add(QStringLiteral("All"), QStringLiteral("All"), QStringLiteral("YL"));
    NeedsEngine& engine = NeedsState::of(session()).engine();
    // The engine has to know whose needs it holds before it loads them.
    engine.setMyCall(QStringLiteral("K1ABC"));
    engine.LoadAllBooksNeeds(QStringLiteral("K1ABC"));
    for (const QString& name : {SpotSound::NewFileName, SpotSound::CannotParseFileName})
        ASSERT_TRUE(QFile::copy(QDir(InstallationBuilder::defaultReferenceDataFolder()).filePath(name), QDir(t.folder()).filePath(name)));
    // Sounds on, every band and mode counts.
    clsSettings& prefs = session().userSettings();
    prefs.setSoundsOnOff0(false);
    prefs.setSoundsOnOff1(true);
    prefs.setModeSSB(true);
    prefs.setModeCW(true);
    prefs.setModeDigital(true);
    for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
        prefs.setSpotBandFlag(BandPreferences::SpotBand(i), true);
    // Called after the preferences are set, so that the menus take these values over.
    main->SetSpotOptionMenus(TeamMate{});
    // The clock makes the three spots 5, 9 and 30 minutes old, so the last is too old to mark
    // although N3GHI counts for "YL".
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(9, 10), Qt::UTC));
    server.setResponse(TallowinPath, Response::page(tallowinPage({
                                         {"2026-12-13 09:05 GMT", "0905", "N3GHI", "Fairfax, VA", "7.188", "W2DEF"},
                                         {"2026-12-13 09:01 GMT", "0901", "K1ABC", "O'Brien, IA", "14.074", "KD4XYZ"},
                                         {"2026-12-13 08:40 GMT", "0840", "N3GHI", "Montgomery, MD", "28400", "K1ABC"},
                                     })));

    screen->cmdButtons_Click(10);
    ASSERT_EQ(screen->msgSpotGrid()->rowCount(), 3);
    // Writes the marks of columns 3, 4 and 5 as a short text, with rows counted from 1. "HH-"
    // means that the place and the first need column are marked and the second need column, the
    // team mate's, is not.
    const auto highlighted = [&](int row) {
        QString marks;
        for (int col : {3, 4, 5})
            marks += screen->isCellHighlighted(row, col) ? QLatin1Char('H') : QLatin1Char('-');
        return marks;
    };
    EXPECT_EQ(highlighted(1), QStringLiteral("HH-"));
    EXPECT_EQ(highlighted(2), QStringLiteral("---")); // K1ABC is no YL
    EXPECT_EQ(highlighted(3), QStringLiteral("---")); // 30 minutes old
    // The text colour has to change together with the background, or the marked cell could be hard
    // to read. Grid row 0 is the row called 1 above.
    EXPECT_EQ(screen->msgSpotGrid()->item(0, 3)->foreground().color(), screen->palette().color(QPalette::HighlightedText));
    // The "Indicates Need" legend shows the colours of a needed cell.
    QLabel* legend = screen->findChild<QLabel*>(QStringLiteral("lbxIndicatesNeed"));
    ASSERT_NE(legend, nullptr);
    EXPECT_TRUE(legend->isVisible());
    EXPECT_TRUE(legend->autoFillBackground());
    EXPECT_EQ(legend->palette().color(legend->backgroundRole()), screen->msgSpotGrid()->item(0, 3)->background().color());
    EXPECT_EQ(legend->palette().color(legend->foregroundRole()), screen->msgSpotGrid()->item(0, 3)->foreground().color());
    // The legend must differ from the window behind it, or it would not stand out as a sample of
    // the colour.
    EXPECT_NE(legend->palette().color(legend->backgroundRole()), screen->palette().color(QPalette::Window));
    EXPECT_EQ(sounds->played, QStringList{QStringLiteral("Vurida - Spots.wav")});
    EXPECT_TRUE(screen->msgSpotGrid()->isEnabled());
    EXPECT_FALSE(screen->cmdButtons(17)->isHidden());
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-Highlight"))));

    // The same newest spot again: highlighted anew, not sounded again.
    screen->cmdButtons_Click(12);
    EXPECT_EQ(highlighted(1), QStringLiteral("HH-"));
    EXPECT_EQ(sounds->played.size(), 1);
}

} // namespace

namespace {

// Makes spots that differ in their call and in the last number, which counts down: a list of 3
// with prefix N holds N0, N1 and N2 with 3, 2 and 1. The call therefore shows which list a grid
// row came from.
std::shared_ptr<colSpots> spotList(int count, const QString& prefix)
{
    auto list = std::make_shared<colSpots>();
    for (int i = 0; i < count; ++i)
        list->Add(QStringLiteral("%1%2").arg(prefix).arg(i), QStringLiteral("2026-12-13"), QStringLiteral("09:05"),
                  QStringLiteral("Fairfax, VA"), QStringLiteral("7.188"), QStringLiteral("SSB"), {}, QStringLiteral("SSB"),
                  QStringLiteral("W2DEF"), count - i);
    return list;
}

} // namespace

// A long page goes into the grid in slices with the screen answering between them, and a list
// that comes meanwhile (a cluster line) is what the grid shows once the fill is over.
TEST_F(SpotsScreenTest, ALongPageFillsInSlicesAndTheNewestListWins)
{
    constexpr int Long = 3000;
    const std::shared_ptr<colSpots> longList = spotList(Long, QStringLiteral("K"));
    // The grid is filled from the list in the shared state and not from an argument, so replacing
    // it there is how a new list arrives.
    SpotsState::of(session()).setColWebSpots(longList);
    QTableWidget* grid = screen->msgSpotGrid();
    int answeredMidway = 0;
    bool replaced = false;
    QTimer answering;
    // An interval of 0 fires whenever the event loop gets a turn, so it runs in the gaps between
    // two slices.
    answering.setInterval(0);
    QObject::connect(&answering, &QTimer::timeout, [&] {
        // Midway means that the grid already has all 3000 rows, the first is filled and the last
        // is still empty. At other moments the timer does nothing.
        if (grid->rowCount() != Long || !grid->item(0, 2) || grid->item(Long - 1, 2))
            return;
        ++answeredMidway;
        // The list is replaced at the third gap and only once, so at least three gaps are seen
        // before the long fill is given up.
        if (answeredMidway == 3 && !replaced) {
            replaced = true;
            SpotsState::of(session()).setColWebSpots(spotList(3, QStringLiteral("N")));
            EXPECT_FALSE(screen->FillWebSpotGrid()) << "the fill under way takes the new list";
        }
    });
    answering.start();
    // This outer call finishes the job for both lists and returns true, while the call made from
    // the timer returned false without filling anything.
    EXPECT_TRUE(screen->FillWebSpotGrid());
    answering.stop();
    EXPECT_GE(answeredMidway, 3) << "the screen answers while a long page goes in";
    // The row count must shrink from 3000 to 3, with no rows of the long list left below the new
    // ones.
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(grid->item(0, 2)->text(), QStringLiteral("N0"));
    EXPECT_EQ(grid->item(2, 2)->text(), QStringLiteral("N2"));

    // Without a list coming meanwhile the whole long page is shown.
    SpotsState::of(session()).setColWebSpots(longList);
    EXPECT_TRUE(screen->FillWebSpotGrid());
    ASSERT_EQ(grid->rowCount(), Long);
    // The last row is K2999, so the final slice was filled as well.
    EXPECT_EQ(grid->item(Long - 1, 2)->text(), QStringLiteral("K%1").arg(Long - 1));
    EXPECT_EQ(grid->item(Long - 1, 2)->textAlignment(), int(Qt::AlignCenter));
}

} // namespace spots_screen_test
