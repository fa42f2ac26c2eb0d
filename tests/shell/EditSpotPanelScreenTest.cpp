// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotPageFixtures.h"
#include "needs/NeedsGridFixture.h"

#include "books/clsBook.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "needs/clsNeedsAtAGlance.h"
#include "needs/screens/NeedsAtAGlanceTable.h"
#include "needs/screens/frmStateBookNeededCounties.h"
#include "spots/SpotMenuSettings.h"
#include "shell/screens/frmMain.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/screens/ViewEditSpotsOpener.h"
#include "spots/screens/frmViewEditSpots.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingSoundPlayer.h"
#include "support/RecordingUrlOpener.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QNetworkProxy>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace edit_spot_panel_screen_test {

namespace {

using namespace SpotPageFixtures;
using Response = LocalHttpServer::Response;

// The address stored in SetUp ends in "/tallowin" and the screen asks for this page below it, so
// the folder here and the one given to setAddress must stay the same, or the local server has no
// answer to give.
const QString TallowinPath = QStringLiteral("/tallowin/showspots-main.php");

// The spots screen inside the main window, signed in as K1ABC with needs loaded, reading a
// served page of three spots (Fairfax VA on 40 m first); the fixed-station screen opens from it.
class EditSpotPanelScreenTest : public NeedsGridTest
{
protected:
    // Declared before main, so it would also be destroyed after it: the windows never outlive the
    // server they read from.
    LocalHttpServer server;
    std::unique_ptr<frmMain> main;
    // Borrowed, not owned: startRun sets it from the screens loaded in main, and nothing may use
    // it after main has been reset.
    frmViewEditSpots* screen = nullptr;

    // The order matters. The base fixture comes first, then the clock, settings and database rows,
    // then the lists read from those rows, and the main window last, so that it starts on finished
    // data. A test that needs other data or another page has to set it before startRun.
    void SetUp() override
    {
        NeedsGridTest::SetUp();
        // Requests go to a server on this machine, and a proxy configured for the system must not
        // catch them.
        QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
        // A fixed moment, so that nothing worked out from the current time changes with the day
        // the test runs.
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(9, 10), Qt::UTC));
        clsSettings& settings = session().userSettings();
        settings.GetPreferences();
        settings.setSpotRefreshTime(60);
        CountyHunters::GetAll(session());
        CountyHunters::GetCallInfo(session(), own(), QLatin1String(Me));
        // PSK (Mode ID 11) with two sub-modes.
        for (const auto& [subMode, sort] : {std::pair{"PSK31", 1}, std::pair{"PSK63", 2}})
            common().exec(QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (11, ?, ?)"),
                          {QLatin1String(subMode), sort});
        // Loaded only after the insert above, so that PSK31 and PSK63 are in the sub-mode list.
        // Rows added later would need another load.
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
        clsBook::Open(session());
        SpotSites::setAddress(t.settings(), SpotSites::TallowinKey, server.url(QStringLiteral("/tallowin")));
        server.setResponse(TallowinPath, Response::page(tallowinPage(threeSpots())));

        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QLatin1String(Me));
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        // The menus are looked up through main when the opener calls the lambda, not at
        // registration. The opener has to be registered before startRun asks for the screen by its
        // form name. The recorder takes the place of the real link opener.
        RegisterViewEditSpotsOpener(*main, [this] { return &main->spotOptionMenus(); }, std::make_shared<RecordingUrlOpener>());
        main->resize(frmMain::DefaultSize);
        main->show();
    }
    void TearDown() override
    {
        // The windows go first, while the session and databases of the base fixture still exist. A
        // test may already have reset main itself; a second reset of an empty pointer does
        // nothing.
        main.reset();
        NeedsGridTest::TearDown();
    }

    // Opens the spots screen and reads the page.
    void startRun()
    {
        // The ASSERT macros return from the function they stand in and so need one that returns
        // void. That is why the screen is handed on through the member and not as a result.
        ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
        screen = LoadedSpotsScreen(*main);
        ASSERT_NE(screen, nullptr);
        // Button 10 starts the run. The three rows checked next are the three spots of the served
        // page, so a test that serves another page must keep that count.
        screen->cmdButtons_Click(10);
        ASSERT_EQ(screen->msgSpotGrid()->rowCount(), 3);
    }
    // Rows count from 1 here, as in msgSpotGrid_Click, where 0 is the header, while columns count
    // from 0: setCell(2, 8, ...) writes item(1, 8). Only the grid's text changes, so call it after
    // startRun and before the click that reads the row; reading the page again loses the edit.
    void setCell(int row, int column, const QString& text) { screen->msgSpotGrid()->item(row - 1, column)->setText(text); }
    // A row click, then one tick of the watch timer.
    void clickRow(int row)
    {
        // The two timer handlers are called directly so that no test waits for a real tick. Events
        // are settled first, because the click moves the focus, and the data check runs before the
        // needs check.
        screen->msgSpotGrid_Click(row);
        settle();
        screen->tmrCheckDataCountyHunter_Timer();
        screen->tmrGetCallInfoAndCheckNeeds_Timer();
        settle();
    }
    // Handling one event can post another, such as a focus change that starts a zero timer, so a
    // single round may not be enough.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    const EditSpotPanel& panel() const { return screen->editSpotPanel(); }
    // This asks for the widget's own hidden flag, not isVisible(), so a widget counts as shown
    // even when a parent is hidden or the window is covered by another screen. Where it must
    // really be on screen, isVisible() is the test to use.
    bool shown(QWidget* w) const { return !w->isHidden(); }
    // Gives null until a copied spot has opened the entry screen, so tests assert on it before
    // they look inside.
    frmLogEntryFixed* fixedScreen() const
    {
        for (QWidget* loaded : main->loadedScreens())
            if (auto* fixed = qobject_cast<frmLogEntryFixed*>(loaded))
                return fixed;
        return nullptr;
    }
    template <typename T>
    T* onFixed(const char* name) const
    {
        // The entry screen must be open already, as its pointer is used unchecked. A wrong name or
        // type fails the test with the name in the message and still returns null.
        T* w = fixedScreen()->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // The working spot of the spots screen. It is a different record from handOver().spot, which
    // the entry screen reads, and the marks of the two can differ.
    clsSpot& copySpot() { return SpotsState::of(session()).objCopySpot(); }
    // Both alert files in the data folder, played by a recorder.
    std::shared_ptr<RecordingSoundPlayer> recordSounds()
    {
        // Shared with the main window, so the test can read the list of played files while the
        // window goes on adding to it.
        auto player = std::make_shared<RecordingSoundPlayer>();
        main->setSoundPlayer(player);
        for (const char* name : {"Vurida - Spots.wav", "Cannot Parse.wav"}) {
            // The files stay empty: they only have to exist, since the recorder plays nothing.
            // Each is closed when its QFile leaves the loop body.
            QFile wav(QDir(session().dataFolder()).filePath(QLatin1String(name)));
            EXPECT_TRUE(wav.open(QIODevice::WriteOnly));
        }
        return player;
    }
    SpotHandOver& handOver() { return LoggingState::of(session()).spotHandOver(); }
    // Back to the spots screen, as its "View/Edit - Spots" button does.
    void backToSpots()
    {
        // The screen is still loaded behind the entry screen, so this brings it forward again.
        // That activation ends the hand-over and reads the page anew, which drops any text put in
        // with setCell.
        ASSERT_TRUE(main->openScreen(QLatin1String(frmViewEditSpots::FormName)));
        settle();
    }
};

TEST_F(EditSpotPanelScreenTest, QuittingWithTheFocusInTheCallsBoxLeavesTheClosedScreenAlone)
{
    // Under the sanitizer build a focus handler that outlives the screen shows as a read of
    // freed memory here.
    needOnly(Forty, {Ids::VaFairfax});
    track({Forty});
    startRun();
    clickRow(1);
    ASSERT_TRUE(shown(panel().msgMyNeedsGrid));
    // Qt reports a focus widget only for the active window, so without this the check below would
    // find none and the box would not really hold the focus.
    screen->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    panel().txtCalls->setFocus();
    settle();
    ASSERT_EQ(QApplication::focusWidget(), panel().txtCalls);
    // The box is destroyed while it has the focus. The settle after it runs whatever the closing
    // left in the event queue; the test passes by getting through both.
    main.reset();
    settle();
}

TEST_F(EditSpotPanelScreenTest, TypedCallsBecomeCapitalsWithSlashes)
{
    startRun();
    clickRow(1);
    QLineEdit* calls = panel().txtCalls;
    // The row click has filled the box with the spot's calls, so it is emptied to leave only the
    // typed keys. Letters turn into capitals and both comma and blank into a slash: "k1,ab" gives
    // "K1/AB", and " m" then makes it "K1/AB/M".
    calls->clear();
    calls->setFocus();
    QTest::keyClicks(calls, QStringLiteral("k1,ab"));
    EXPECT_EQ(calls->text(), QStringLiteral("K1/AB"));
    QTest::keyClicks(calls, QStringLiteral(" m"));
    EXPECT_EQ(calls->text(), QStringLiteral("K1/AB/M"));
}

TEST_F(EditSpotPanelScreenTest, CopyingAMobileSpotFillsTheEntryScreen)
{
    startRun();
    setCell(1, 2, QStringLiteral("W2DEF/M"));
    clickRow(1);
    ASSERT_TRUE(shown(screen->cmdButtons(32)));
    EXPECT_TRUE(shown(screen->fraQSO()));
    EXPECT_TRUE(screen->msgSpotGrid()->isHidden());
    // Button 32 hands the spot to the entry screen. It is shown only while the required fields are
    // filled, hence the check before the click.
    screen->cmdButtons_Click(32);
    settle();

    EXPECT_EQ(copySpot().Calls(), QStringLiteral("W2DEF/M"));
    EXPECT_EQ(copySpot().OperationHis(), QStringLiteral("M"));
    EXPECT_EQ(copySpot().CountyID(), Ids::VaFairfax);
    EXPECT_EQ(copySpot().SpotNumber(), 1);
    EXPECT_TRUE(copySpot().CopySpots());
    EXPECT_TRUE(SpotsState::of(session()).copyingToLog());
    EXPECT_TRUE(screen->tmrRefresh()->isActive()) << "the run goes on behind the entry screen";

    ASSERT_NE(fixedScreen(), nullptr);
    EXPECT_EQ(onFixed<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF/M"));
    EXPECT_EQ(onFixed<QComboBox>("cmbHisState")->currentText(), QStringLiteral("VA"));
    EXPECT_EQ(onFixed<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("Fairfax"));
    EXPECT_EQ(onFixed<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("M"));
    EXPECT_EQ(onFixed<QComboBox>("cmbMode")->currentText(), QStringLiteral("SSB"));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtMyRST"));
    // The entry screen clears the mark on the handed record once it has taken the values, so
    // activating it again does not fill it a second time. The working spot keeps its own mark, as
    // the assertion below requires.
    EXPECT_FALSE(handOver().spot.CopySpots) << "copied once";

    // Coming back to the spots screen ends the hand-over, though the handed record keeps its
    // mark: activation must go by the working spot's mark, not by this one's.
    ASSERT_TRUE(copySpot().CopySpots());
    backToSpots();
    EXPECT_FALSE(SpotsState::of(session()).copyingToLog());
    EXPECT_FALSE(handOver().spotCopy);
    EXPECT_TRUE(screen->fraQSO()->isHidden());
    EXPECT_TRUE(shown(screen->msgSpotGrid())) << "the page is read again";
}

TEST_F(EditSpotPanelScreenTest, AnSsbCopyAfterADataModeOneHasNoSubMode)
{
    startRun();
    // The cell holds the mode and the sub-mode with a blank between them. PSK63 is one of the two
    // sub-modes added in SetUp, so the panel has a list to show for it.
    setCell(2, 8, QStringLiteral("PSK PSK63"));
    clickRow(2);
    ASSERT_TRUE(shown(panel().cmbSubMode)) << panel().cmbMode->currentText().toStdString() << "/" << panel().cmbSubMode->count();
    screen->cmdButtons_Click(32);
    settle();
    EXPECT_EQ(copySpot().Mode(), QStringLiteral("PSK"));
    EXPECT_EQ(copySpot().SubMode(), QStringLiteral("PSK63"));
    EXPECT_EQ(handOver().spot.SubMode, QStringLiteral("PSK63"));

    // The second copy uses the same working spot and the same hand-over record, so a PSK63 left in
    // either would go into the log with an SSB contact. Both are checked below.
    backToSpots();
    clickRow(1);
    ASSERT_TRUE(panel().cmbSubMode->isHidden());
    screen->cmdButtons_Click(32);
    settle();
    EXPECT_EQ(copySpot().Mode(), QStringLiteral("SSB"));
    EXPECT_TRUE(copySpot().SubMode().isEmpty());
    EXPECT_TRUE(handOver().spot.SubMode.isEmpty());
    EXPECT_EQ(onFixed<QComboBox>("cmbMode")->currentText(), QStringLiteral("SSB"));
}

TEST_F(EditSpotPanelScreenTest, ACountyWithoutNeedsShowsTheNote)
{
    // The only county the book needs lies in Iowa, so the Fairfax spot yields no row. The grid
    // itself stays on show, empty, with the note beside it.
    needOnly(Forty, {Ids::IaOBrien});
    track({Forty});
    startRun();
    clickRow(1);
    ASSERT_TRUE(shown(panel().msgMyNeedsGrid));
    EXPECT_EQ(panel().msgMyNeedsGrid->rowCount(), 0);
    ASSERT_TRUE(shown(panel().txtNoNeedsNote));
    EXPECT_EQ(panel().txtNoNeedsNote->text(), QStringLiteral("No Tracked Needs for: \nFairfax VA"));
    EXPECT_TRUE(panel().msgTeamMateNeedsGrid->isHidden());
}

TEST_F(EditSpotPanelScreenTest, EmptyingARequiredFieldHidesGridsAndCopyAtTheNextTick)
{
    // Both books need Fairfax, which gives the grid its two rows. Arlington is not the spotted
    // county and adds none.
    needOnly(Forty, {Ids::VaFairfax, Ids::VaArlington});
    needOnly(Twenty, {Ids::VaFairfax});
    track({Forty, Twenty});
    startRun();
    clickRow(1);
    ASSERT_TRUE(shown(panel().msgMyNeedsGrid));
    ASSERT_EQ(panel().msgMyNeedsGrid->rowCount(), 2);
    EXPECT_TRUE(panel().txtNoNeedsNote->isHidden());
    EXPECT_TRUE(shown(panel().lblGridNote));
    EXPECT_TRUE(panel().lblNeedsInfo->isHidden());
    EXPECT_TRUE(shown(screen->cmdButtons(32)));
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-NeedsGrids"))));

    // Editing a field starts no check of its own. The panel follows its fields by polling, so grid
    // and copy button stay until the handler runs.
    panel().txtFrequency->clear();
    // Nothing changes until the watch timer looks.
    EXPECT_TRUE(shown(panel().msgMyNeedsGrid));
    screen->tmrCheckDataCountyHunter_Timer();
    EXPECT_TRUE(panel().msgMyNeedsGrid->isHidden());
    EXPECT_TRUE(screen->cmdButtons(32)->isHidden());
    EXPECT_TRUE(panel().lblGridNote->isHidden());
    ASSERT_TRUE(shown(panel().lblNeedsInfo));
    EXPECT_EQ(panel().lblNeedsInfo->text(), QStringLiteral("Required Fields (*)  must filled in before your Needs will show"));

    // Filled again, the grids come back at the next tick.
    panel().txtFrequency->setText(QStringLiteral("7.188"));
    screen->tmrCheckDataCountyHunter_Timer();
    EXPECT_TRUE(shown(panel().msgMyNeedsGrid));
    EXPECT_TRUE(shown(screen->cmdButtons(32)));
}

TEST_F(EditSpotPanelScreenTest, StateNeedsClickListsTheBooksNeededCountiesOfTheState)
{
    // O'Brien is in the book's needs to show that the list keeps to the clicked row's state: three
    // counties are needed, and two are listed, in order of name.
    needOnly(Forty, {Ids::VaFairfax, Ids::VaArlington, Ids::IaOBrien});
    track({Forty});
    startRun();
    clickRow(1);
    ASSERT_EQ(panel().msgMyNeedsGrid->rowCount(), 1);

    const auto click = [this](int column) {
        QPair<QString, QStringList> seen;
        // The county window is modal, so the emit below does not return until it closes. The timer
        // therefore has to be queued first; it fires inside the window's own event loop, notes
        // title and rows, and closes it. If no window opens, it fires in settle(), finds nothing,
        // and the result stays empty. Either way it has run before seen goes out of scope.
        QTimer::singleShot(0, [&seen] {
            if (auto* window = qobject_cast<frmStateBookNeededCounties*>(QApplication::activeModalWidget())) {
                seen = {window->windowTitle(), window->rows()};
                window->findChild<QPushButton*>(QStringLiteral("cmdHide"))->click();
            }
        });
        emit panel().msgMyNeedsGrid->cellClicked(0, column);
        settle();
        return seen;
    };
    const auto [caption, rows] = click(NeedsGrid::ColStateNeeds);
    EXPECT_TRUE(caption.startsWith(QStringLiteral("State: VA Needed Counties - Book:  40 Meters"))) << caption.toStdString();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("Arlington")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("Fairfax")));
    // The USA column opens nothing.
    EXPECT_TRUE(click(NeedsGrid::ColUsaNeeds).first.isEmpty());
}

TEST_F(EditSpotPanelScreenTest, PrintClassTracesTheRowRecordsOnlyInTestMode)
{
    needOnly(Forty, {Ids::VaFairfax});
    track({Forty});
    startRun();
    clickRow(1);
    const QString path = QDir(session().dataFolder()).filePath(QStringLiteral("Test File - K1ABC.txt"));
    screen->PrintClass(true, QStringLiteral("PopulateGrid"));
    EXPECT_FALSE(QFile::exists(path));

    session().setTestMode(true);
    screen->PrintClass(true, QStringLiteral("PopulateGrid"));
    QFile trace(path);
    ASSERT_TRUE(trace.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(trace.readAll()).split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines.mid(2, 4), (QStringList{QStringLiteral("In: PopulateGrid"), QString(), QStringLiteral("Needs Grid"),
                                            QStringLiteral("Class Rows: 2")}));
}

// A served page, a needed spot, the copy and Post To Log: the QSO is stored, its book credited
// and the handed spot marked as logged.
TEST_F(EditSpotPanelScreenTest, ANeededSpotGoesFromThePageIntoTheLogAndItsBook)
{
    needOnly(Forty, {Ids::VaFairfax});
    track({Forty});
    const auto player = recordSounds();
    // Sounds on, every band and mode counts.
    clsSettings& prefs = session().userSettings();
    prefs.setSoundsOnOff0(false);
    prefs.setSoundsOnOff1(true);
    prefs.setModeSSB(true);
    prefs.setModeCW(true);
    prefs.setModeDigital(true);
    for (int i = 0; i < SpotMenuSettings::BandCount; ++i)
        prefs.setSpotBandFlag(BandPreferences::SpotBand(i), true);
    // Called once the preferences above are set, and before the page is read, so that the run
    // works with them.
    main->SetSpotOptionMenus(TeamMate{});
    QList<Row> spots = threeSpots();
    spots[0].calls = QStringLiteral("W2DEF");
    server.setResponse(TallowinPath, Response::page(tallowinPage(spots)));
    startRun();
    // These rows count from 0, unlike setCell: item 0 is the Fairfax spot the book needs, and item
    // 2 is the third spot, which it does not.
    EXPECT_TRUE(screen->msgSpotGrid()->item(0, 3)->data(frmViewEditSpots::HighlightedRole).toBool());
    EXPECT_FALSE(screen->msgSpotGrid()->item(2, 3)->data(frmViewEditSpots::HighlightedRole).toBool());
    EXPECT_EQ(player->played, QStringList{QStringLiteral("Vurida - Spots.wav")});
    screen->cmdButtons_Click(12);
    EXPECT_EQ(player->played.size(), 1) << "sounded once for its newest spot";
    clickRow(1);
    ASSERT_EQ(panel().msgMyNeedsGrid->rowCount(), 1);
    screen->cmdButtons_Click(32);
    settle();
    ASSERT_NE(fixedScreen(), nullptr);
    ASSERT_EQ(handOver().spot.SpotID, 1);
    ASSERT_EQ(handOver().spot.CountyID, Ids::VaFairfax);

    // Compared as a difference, so contacts the fixture may already have stored do not matter.
    const int before = log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt();
    auto* post = onFixed<QPushButton>("cmdButtons_10");
    // click() also works on a hidden button as long as it is enabled, so the test first makes sure
    // the user could see it.
    ASSERT_TRUE(post->isVisible());
    // The saved-contact window is closed as soon as it shows.
    QTimer::singleShot(0, [] {
        if (auto* saved = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            saved->accept();
    });
    // Does not return until the saved-contact window is closed, so the timer that accepts it must
    // be queued before this line.
    post->click();
    settle();

    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), before + 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Call] FROM [QSO - Master] WHERE [County ID] = ? ORDER BY [QSO ID] DESC"), {Ids::VaFairfax}).toString(),
              QStringLiteral("W2DEF"));
    // A table name cannot be bound as a parameter, so it is quoted and put into the text; only the
    // county goes in as a value.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?")
                               .arg(SchemaNames::QuoteTableName(BookCatalogue::TableOf(Forty))),
                           {Ids::VaFairfax}).toInt(), 1);
    EXPECT_TRUE(handOver().spot.SpotPosted);
    // The entry screen sets the posted mark on the handed record. The working spot is checked
    // after the return to the spots screen.
    backToSpots();
    EXPECT_TRUE(copySpot().SpotPosted());
}

} // namespace

namespace {

TEST_F(EditSpotPanelScreenTest, ARowClickFocusesTheFirstEmptyFieldAndTheHeaderChangesNothing)
{
    startRun();
    // Row 0 is the header: no panel opens and the watch timer does not start.
    screen->msgSpotGrid_Click(0);
    EXPECT_TRUE(screen->fraQSO()->isHidden());
    EXPECT_FALSE(screen->tmrCheckDataCountyHunter()->isActive());

    // Fairfax parses, with calls and without a county line: the empty county-line list waits.
    screen->msgSpotGrid_Click(1);
    settle();
    EXPECT_TRUE(shown(screen->fraQSO()));
    EXPECT_TRUE(shown(screen->fraMiddle()));
    EXPECT_TRUE(shown(panel().cmbHisCountyLine));
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("cmbHisCountyLine"));
    EXPECT_TRUE(screen->tmrCheckDataCountyHunter()->isActive());

    // Calls missing: the calls box comes first.
    setCell(2, 2, QString());
    // The county-line list is not the first to get the focus here: an empty calls box comes before
    // it.
    screen->msgSpotGrid_Click(2);
    settle();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtCalls"));

    // Cancel goes back to the grid without any needs grid.
    screen->cmdButtons_Click(30);
    EXPECT_TRUE(screen->fraQSO()->isHidden());
    EXPECT_TRUE(shown(screen->msgSpotGrid()));
    EXPECT_TRUE(panel().msgMyNeedsGrid->isHidden());
}

TEST_F(EditSpotPanelScreenTest, UnderTeamLoggingTheTeamMatesGridStandsBesideTheUsers)
{
    giveTeamMate();
    needOnly(Forty, {Ids::VaFairfax});
    track({Forty});
    // The team mate has worked every county on 20 m but Fairfax.
    trackOnly({{Twenty, 1}}, &mateLog());
    QList<qint64> worked = allCounties();
    worked.removeAll(Ids::VaFairfax);
    credit(Twenty, worked, &mateLog());
    // Loaded only after the credits are written, otherwise the mate's needs would not reflect
    // them. Fairfax is the one county left, so the mate's grid gets one row for 20 m while the
    // user's shows 40 m.
    engine().LoadAllBooksNeeds(QLatin1String(Mate));
    session().userSettings().setOptionsTeamLogging(QStringLiteral("Yes"));
    main->SetSpotOptionMenus(TeamMate{Ids::BobCallId, QLatin1String(Mate)});
    ASSERT_TRUE(main->teamLoggingOn());
    recordSounds();

    startRun();
    clickRow(1);
    ASSERT_TRUE(shown(panel().msgMyNeedsGrid));
    ASSERT_TRUE(shown(panel().msgTeamMateNeedsGrid));
    EXPECT_EQ(panel().msgMyNeedsGrid->item(0, NeedsGrid::ColBook)->text().trimmed(), QStringLiteral("40 Meters"));
    ASSERT_EQ(panel().msgTeamMateNeedsGrid->rowCount(), 1);
    EXPECT_EQ(panel().msgTeamMateNeedsGrid->item(0, NeedsGrid::ColBook)->text().trimmed(), QStringLiteral("20 Meters"));
    EXPECT_LT(panel().msgMyNeedsGrid->geometry().right(), panel().msgTeamMateNeedsGrid->geometry().left());
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-TeamNeedsGrids"))));
}

// Ten band books that all need the spotted county: the user's needs grid grows into the room the
// panel has for it (here, all but one of its rows), not a few rows behind a scroll bar above an
// empty area.
TEST_F(EditSpotPanelScreenTest, TheNeedsGridShowsItsRowsInTheRoomThePanelHas)
{
    // Book names are keys and must match exactly: the number is padded on the left to three
    // places, as in "  6 Meters", " 10 Meters" and "160 Meters".
    const QStringList bands{QStringLiteral("  6 Meters"), QStringLiteral(" 10 Meters"), QStringLiteral(" 12 Meters"),
                            QStringLiteral(" 15 Meters"), QStringLiteral(" 17 Meters"), Twenty,
                            QStringLiteral(" 30 Meters"), Forty, QStringLiteral(" 80 Meters"), QStringLiteral("160 Meters")};
    for (const QString& band : bands)
        needOnly(band, {Ids::VaFairfax});
    track(bands);
    startRun();
    clickRow(1);
    QTableWidget* grid = panel().msgMyNeedsGrid;
    ASSERT_TRUE(shown(grid));
    ASSERT_EQ(grid->rowCount(), 10);
    settle();
    // A row counts only if its book cell lies wholly inside the viewport; one cut off at the edge
    // does not. With ten rows, nine in view are enough.
    int inView = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        inView += grid->viewport()->rect().contains(grid->visualRect(grid->model()->index(row, NeedsGrid::ColBook))) ? 1 : 0;
    EXPECT_GE(inView, 9) << "the grid is " << grid->height() << " pixels tall";
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-NeedsGrid-10-rows"))));
    ExpectLaidOutWhole(screen->window());
}

TEST_F(EditSpotPanelScreenTest, ARemoteRowGoesStraightToTheEntryScreen)
{
    startRun();
    SpotsState::of(session()).setRemoteSpotSession(true);
    // The slash parts the county from the county line: Fairfax and VA go into the spot, and
    // "Arlington VA" stays whole as its line. The number 41 comes from column 10 and not from the
    // row, which would give 1.
    setCell(1, 3, QStringLiteral("Fairfax VA/Arlington VA"));
    setCell(1, 6, QStringLiteral("7.188"));
    setCell(1, 7, QStringLiteral("SSB"));
    setCell(1, 10, QStringLiteral("41"));
    // No timer tick follows, unlike clickRow, because the click alone must open the entry screen
    // without showing the panel.
    screen->msgSpotGrid_Click(1);
    settle();

    EXPECT_TRUE(screen->fraQSO()->isHidden());
    EXPECT_TRUE(screen->isHidden());
    EXPECT_EQ(copySpot().County(), QStringLiteral("Fairfax"));
    EXPECT_EQ(copySpot().State(), QStringLiteral("VA"));
    EXPECT_EQ(copySpot().CountyLine(), QStringLiteral("Arlington VA"));
    EXPECT_EQ(copySpot().OperationHis(), QStringLiteral("M"));
    EXPECT_EQ(copySpot().SpotNumber(), 41);
    EXPECT_TRUE(SpotsState::of(session()).copyingToLog());
    ASSERT_NE(fixedScreen(), nullptr);
    EXPECT_EQ(onFixed<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("Fairfax"));
    EXPECT_EQ(onFixed<QComboBox>("cmbHisCountyLine")->currentText(), QStringLiteral("Arlington VA"));
}

} // namespace

TEST_F(EditSpotPanelScreenTest, AChosenCountyLineShowsItsOwnNeedsAtAGlance)
{
    // Arlington has 20 m CW worked, Fairfax has not: the two tables must differ in that cell.
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Mode], [Band], [County ID]) VALUES (?, ?, 'CW', '20', ?)"),
               {900001, QStringLiteral("W9XYZ"), Ids::VaArlington});
    const int twenty = int(clsNeedsAtAGlance::Bands().indexOf(QStringLiteral("20")));
    // Makes sure the fixture still needs this cell for Fairfax; otherwise the two tables could
    // agree and the comparison below would prove nothing.
    ASSERT_TRUE(clsNeedsAtAGlance(session()).GetBandVSMode(Ids::VaFairfax).needed[clsNeedsAtAGlance::CW][twenty]);
    startRun();
    clickRow(1);
    QComboBox* line = panel().cmbHisCountyLine;
    ASSERT_TRUE(shown(line));
    ASSERT_TRUE(shown(panel().fraNeedsAtAGlanceCounty));
    EXPECT_TRUE(panel().fraNeedsAtAGlanceCountyLine->isHidden()) << "no line county chosen yet";

    const int arlington = line->findText(QStringLiteral("Arlington VA"));
    ASSERT_GE(arlington, 0);
    line->setFocus();
    line->setCurrentIndex(arlington);
    // Setting the index from code does not emit activated(), which Qt keeps for a choice made by
    // the user, so the test emits it itself.
    emit line->activated(arlington);
    ASSERT_TRUE(shown(panel().fraNeedsAtAGlanceCountyLine));
    EXPECT_EQ(panel().fraNeedsAtAGlanceCountyLine->title(), QStringLiteral("Arlington VA"));
    // A worked cell is empty and a needed one reads "Y", so the tables show that each frame has
    // its own county's needs.
    EXPECT_EQ(panel().tblNeedsAtAGlanceCountyLine->cellText(clsNeedsAtAGlance::CW, twenty), QString());
    EXPECT_EQ(panel().tblNeedsAtAGlanceCounty->cellText(clsNeedsAtAGlance::CW, twenty), QStringLiteral("Y"));
    EXPECT_TRUE(screen->window()->grab().save(ScreenshotPath(QStringLiteral("frmViewEditSpots-CountyLineGlance"))));

    // Leaving the list keeps only the line county's table on show.
    panel().cmbBand->setFocus();
    settle();
    EXPECT_TRUE(panel().fraNeedsAtAGlanceCounty->isHidden());
    EXPECT_TRUE(shown(panel().fraNeedsAtAGlanceCountyLine));

    // The next spot's parse starts without the line county of this one.
    screen->cmdButtons_Click(30);
    clickRow(2);
    EXPECT_TRUE(panel().fraNeedsAtAGlanceCountyLine->isHidden());
}

TEST_F(EditSpotPanelScreenTest, ARefreshStopsThePendingNeedsGridHighlights)
{
    startRun();
    screen->tmrGetCallInfoAndCheckNeeds()->start(500);
    screen->RefreshWebSpots();
    EXPECT_FALSE(screen->tmrGetCallInfoAndCheckNeeds()->isActive());
}

TEST_F(EditSpotPanelScreenTest, ACountyChosenAfterAnIndependentCityIsHandedOverWhole)
{
    // Emporia, VA lies in Fairfax and Arlington; the panel then lists them as "Fairfax VA".
    constexpr int CityEmporia = 6001;
    // County ID 0 names no county here. The two inserts that follow tie the city to its counties,
    // and all three must be in place before the page is read.
    common().exec(QStringLiteral("INSERT INTO [County Misspellings] ([County ID], [State], [County Name], [Possible Misspelling]) "
                                 "VALUES (0, 'VA', 'Emporia', 'Emporia')"));
    common().exec(QStringLiteral("INSERT INTO [Independent Cities] ([City ID], [City], [State ID]) VALUES (?, 'Emporia', 'VA')"),
                  {CityEmporia});
    common().exec(QStringLiteral("INSERT INTO [Independent Cities - Counties] ([City ID], [County ID]) VALUES (?, ?), (?, ?)"),
                  {CityEmporia, Ids::VaFairfax, CityEmporia, Ids::VaArlington});
    startRun();
    const auto clickCity = [&] {
        setCell(1, 3, QStringLiteral("Emporia, VA"));
        // The message comes up during the click, so it has to be expected beforehand, once for
        // each click on the city.
        t.prompt().expectTell(QStringLiteral("Independet City"));
        clickRow(1);
    };
    // A county of the city's list goes over without its state.
    clickCity();
    ASSERT_EQ(panel().cmbHisCounty->currentText(), QStringLiteral("Arlington VA"));
    screen->cmdButtons_Click(32);
    settle();
    EXPECT_EQ(copySpot().State(), QStringLiteral("VA"));
    EXPECT_EQ(copySpot().County(), QStringLiteral("Arlington"));
    backToSpots();

    clickCity();
    ASSERT_GE(panel().cmbHisCounty->findText(QStringLiteral("Fairfax VA")), 0);

    // The spot was wrong: the station is in O'Brien, IA.
    QComboBox* state = panel().cmbHisState;
    // The county list is filled again when the focus leaves the state list, so the test moves the
    // focus like a user would. The new entries are plain names, "O'Brien" and not "O'Brien IA".
    state->setFocus();
    state->setCurrentIndex(state->findText(QStringLiteral("IA")));
    panel().cmbHisCounty->setFocus();
    settle();
    QComboBox* county = panel().cmbHisCounty;
    ASSERT_GE(county->findText(QStringLiteral("O'Brien")), 0);
    county->setCurrentIndex(county->findText(QStringLiteral("O'Brien")));
    panel().cmbBand->setFocus();
    settle();
    // The copy button depends on the watch timer's check of the fields, so one tick is needed
    // after the change.
    screen->tmrCheckDataCountyHunter_Timer();
    ASSERT_TRUE(shown(screen->cmdButtons(32)));
    screen->cmdButtons_Click(32);
    settle();
    // State, name and ID must all belong to the new choice, with nothing left from the city's two
    // Virginia counties.
    EXPECT_EQ(copySpot().State(), QStringLiteral("IA"));
    EXPECT_EQ(copySpot().County(), QStringLiteral("O'Brien"));
    EXPECT_EQ(copySpot().CountyID(), Ids::IaOBrien);
}

} // namespace edit_spot_panel_screen_test
