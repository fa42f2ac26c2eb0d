// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadTestSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/RebuildFixture.h"
#include "books/clsFilter.h"
#include "books/screens/frmRecalculatedBooks.h"
#include "core/BookTables.h"
#include "core/clsSettings.h"
#include "needs/NeedsState.h"
#include "ShellTestSupport.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "platform/HttpClient.h"
#include "platform/SqliteDatabase.h"
#include "shell/ClubServer.h"
#include "shell/LogFolder.h"
#include "widgets/ScreenSwitching.h"
#include "widgets/UCThinking.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmSplash.h"
#include "shell/screens/frmTools.h"
#include "support/FixtureBuilder.h"
#include "support/LocalHttpServer.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace tools_screen_test {

using namespace download_test_support;

namespace {

using Response = LocalHttpServer::Response;
const QString BackupFirst = QStringLiteral("You Must Backup and Compact the Databases first");

// Gives the captions of the call buttons that are not hidden, in the order findChildren returns
// them. signIn uses a caption's place in this list as the number in the button's object name, so
// the shown buttons must run from optCall_0 without a gap.
QStringList shownCalls(frmSplash* splash)
{
    QStringList calls;
    for (QPushButton* b : splash->findChildren<QPushButton*>())
        if (b->objectName().startsWith(QLatin1String("optCall_")) && !b->isHidden())
            calls << b->text();
    return calls;
}

// Signs in with a call through the sign-in screen's button, as the user does.
void signIn(frmMain& main, const QString& call)
{
    frmSplash* splash = main.signInScreen();
    ASSERT_NE(splash, nullptr);
    // The screen's pause is replaced by one that returns at once, so a sign-in in a test does not
    // wait through it.
    splash->setPause([](int) {});
    const QStringList calls = shownCalls(splash);
    ASSERT_TRUE(calls.contains(call)) << calls.join(QLatin1Char(',')).toStdString();
    // The place in the list is the button number: with K1ABC and N3GHI shown, N3GHI has index 1
    // and optCall_1 is pressed. The click is handled before mouseClick returns, so callers can
    // look for the next screen right after.
    QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("optCall_%1").arg(calls.indexOf(call))), Qt::LeftButton);
}

// Finds an open screen by its form name and gives null when there is none, which some tests rely
// on. A screen already marked Unloaded is passed over even if its window is still in the list.
QWidget* loadedScreen(frmMain& main, const QString& formName)
{
    // Windows closed with deleteLater stay in the list until their deletion is handled; flushing
    // first keeps a closed screen from being found in place of its successor.
    flushDeferredDeletes();
    for (QMdiSubWindow* sub : main.mdiArea()->subWindowList())
        if (sub->widget() && sub->widget()->objectName() == formName && !sub->widget()->property("Unloaded").toBool())
            return sub->widget();
    return nullptr;
}

// Gives each test a signed-in main window with the Tools screen open. The work is in start() and
// not in SetUp(), so that a test can set up a server or change the databases before sign-in.
class ToolsScreen : public ::testing::Test
{
protected:
    TestSession ts;
    // Declared after ts, so it is destroyed first: the window holds a reference to the session
    // that ts owns.
    std::unique_ptr<frmMain> main;
    // Points into the main window, which owns the screen. Once the screen is closed and opened
    // again the pointer must be fetched anew with loadedScreen.
    frmTools* tools = nullptr;

    // How the program ended is kept outside the fixture, so it is cleared here lest a quit in an
    // earlier test reach this one.
    ToolsScreen() { clearProgramEnd(); }

    // Installs the small fixture, makes the call's log, runs prepare, then signs in and opens
    // Tools. Call it inside ASSERT_NO_FATAL_FAILURE: a failed ASSERT in here ends this function
    // alone, and the test would go on with tools still null.
    void start(const QString& call = QStringLiteral("K1ABC"), const std::function<void(TestSession&)>& prepare = {})
    {
        FixtureBuilder fixtures(ts);
        fixtures.installSmall();
        fixtures.createLog(call);
        if (prepare)
            prepare(ts);
        // Set before the window is built, so that the sign-in screen has the folder with the new
        // log when signIn looks for the call.
        setLastUserFolder(ts, ts.folder());
        main = std::make_unique<frmMain>(ts.session());
        main->show();
        signIn(*main, call);
        ASSERT_TRUE(main->openScreen(QStringLiteral("frmTools")));
        tools = qobject_cast<frmTools*>(loadedScreen(*main, QStringLiteral("frmTools")));
        ASSERT_NE(tools, nullptr);
    }

    QPushButton* button(const QString& name) const { return tools->findChild<QPushButton*>(name); }
    // Looks up any widget by object name, so tests use it for combo boxes as well as frames. A
    // wrong name gives null, which the callers do not check.
    QWidget* frame(const QString& name) const { return tools->findChild<QWidget*>(name); }
};

TEST_F(ToolsScreen, ShowsItsButtonsWholeAtTheMainWindowsSize)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // The state before any backup. Recalculate Book can be pressed, as the press itself asks for
    // the backup, while the download and update buttons are disabled. The doubled ampersand is
    // Qt's escape for a single one on the button, and text() returns both.
    const struct { const char* name; const char* caption; bool enabled; } expected[] = {
        {"cmdButtons_0", "Main Menu", true},           {"cmdButtons_10", "Recalculate Book", true},
        {"cmdButtons_12", "Backup && Compact Database", true}, {"cmdButtons_13", "Download Updates", false},
        {"cmdButtons_14", "   Update From Master", false}};
    for (const auto& e : expected) {
        QPushButton* b = button(QString::fromLatin1(e.name));
        ASSERT_NE(b, nullptr) << e.name;
        EXPECT_EQ(b->text(), QString::fromLatin1(e.caption));
        EXPECT_EQ(b->isEnabled(), e.enabled) << e.name;
        EXPECT_TRUE(b->isVisible()) << e.name;
        // Whole inside the screen.
        const QRect inScreen(b->mapTo(tools, QPoint(0, 0)), b->size());
        // The button's corner is mapped to the screen's coordinates, because its own position is
        // relative to the frame that holds it. The width check that follows catches a button that
        // lies inside the screen but is too narrow for its caption.
        EXPECT_TRUE(tools->rect().contains(inScreen)) << e.name;
        EXPECT_GE(b->width(), b->sizeHint().width()) << e.name;
    }
    EXPECT_EQ(qobject_cast<QGroupBox*>(frame(QStringLiteral("fraReturn")))->title(), QStringLiteral("Go To"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(frame(QStringLiteral("fraFunction")))->title(), QStringLiteral("Recalculate"));
    EXPECT_EQ(qobject_cast<QGroupBox*>(frame(QStringLiteral("fraOtherFunction")))->title(), QStringLiteral("Update"));
    for (const char* hidden : {"fraUpdateFromMaster", "fraRecalculateBook", "fraCompactDatabase", "fraDownLoad", "ucRecalculateBooks"})
        EXPECT_FALSE(frame(QString::fromLatin1(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools"))));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools"));

    // The backup frame, opened by its button.
    button(QStringLiteral("cmdButtons_12"))->click();
    EXPECT_TRUE(frame(QStringLiteral("fraCompactDatabase"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("fraFunction"))->isVisible());
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools-backup"))));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools-backup"));
}

TEST_F(ToolsScreen, TheDownloadFrameShowsTheVersionGrid)
{
    ASSERT_NO_FATAL_FAILURE(start());
    {
        // The connection lives in this block alone, so the change is written and the file released
        // before the frame reads the versions.
        SqliteDatabase common(ts.session().commonPath());
        common.exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = '2026-11-01' WHERE [Item] = 'ZELOR Vurida - Master'"));
    }
    tools->ShowDownloadFrame();
    auto* grid = tools->findChild<QTableWidget*>(QStringLiteral("msgVersionNumbers"));
    ASSERT_NE(grid, nullptr);
    // The headings are ordinary items in row 0, so the versions start at row 1.
    const QStringList headings{grid->item(0, 0)->text(), grid->item(0, 1)->text(), grid->item(0, 2)->text()};
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Item"), QStringLiteral("Your Version"), QStringLiteral("Latest Version")}));
    EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("Vurida Exe"));
    EXPECT_EQ(grid->item(2, 0)->text(), QStringLiteral("Master"));
    EXPECT_EQ(grid->item(3, 0)->text(), QStringLiteral("Map Exe"));
    // Stored as 2026-11-01 but shown in the user's short date format, so the expected text is
    // built with the same format and not written out.
    EXPECT_EQ(grid->item(2, 1)->text(), ShortDateText(QDate(2026, 11, 1), ts.session().commonValues().shortDateFormat));
    EXPECT_EQ(grid->item(3, 1)->text(), QStringLiteral("Unknown"));
    // It is enough that the timer runs; the flashes below are made by calling its handler, so the
    // test does not depend on real time.
    EXPECT_TRUE(tools->flashTimer()->isActive());
    auto* mapOption = tools->findChild<QRadioButton*>(QStringLiteral("optDownload_2"));
    // The options are numbered one below the grid rows: map is row 3 and optDownload_2. Nothing
    // follows the colon because no latest map version is known here.
    EXPECT_EQ(mapOption->text(), QStringLiteral("Download ZELOR Vurida Map Version: "));
    // The unknown map version flashes: its first flash chooses the map download; the program
    // row, with no latest version, does not.
    tools->tmrFlashUpdateDownload_Timer();
    tools->tmrFlashUpdateDownload_Timer();
    EXPECT_TRUE(mapOption->isChecked());
    EXPECT_EQ(tools->fileToBeDownloaded(), QStringLiteral("Map"));
    EXPECT_FALSE(tools->findChild<QRadioButton*>(QStringLiteral("optDownload_0"))->isChecked());
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools-download"))));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools-download"));
}

// Rebuild, update and a master download from the frame wait for a backup.
TEST_F(ToolsScreen, RefusesRebuildUpdateAndMasterDownloadWithoutABackup)
{
    ASSERT_NO_FATAL_FAILURE(start());
    // An expected box has to be announced before the call that shows it, since the box is answered
    // inside that call. verify() at the end then fails if one of the three refusals never came.
    ts.prompt().expectTell(BackupFirst);
    tools->cmdButtons_Click(10);
    ts.prompt().expectTell(BackupFirst);
    // This button is disabled until the backup frame is opened, and click() on a disabled button
    // does nothing, so the handler is called directly to reach its own check.
    tools->cmdButtons_Click(14);
    tools->ShowDownloadFrame();
    // Option 1 is the master. Button 50 below acts on the option chosen here, and after the
    // refusal the download frame is gone and the ordinary buttons are back.
    tools->optDownload_Click(1);
    ts.prompt().expectTell(BackupFirst);
    tools->cmdButtons_Click(50);
    ts.prompt().verify();
    EXPECT_FALSE(frame(QStringLiteral("fraDownLoad"))->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());

    // Leaving the backup frame with Hide counts as a backup.
    button(QStringLiteral("cmdButtons_12"))->click();
    // Index 2 is Hide; index 0 runs the backup itself.
    tools->cmdButtonsCompactDatabase_Click(2);
    EXPECT_TRUE(tools->backupFlag());
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_10"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_13"))->isEnabled());
}

TEST_F(ToolsScreen, ABackupListsItsFilesAndOpensTheOtherTools)
{
    ASSERT_NO_FATAL_FAILURE(start());
    button(QStringLiteral("cmdButtons_12"))->click();
    // Opening the backup frame is already enough to enable Update From Master, which was disabled
    // when the screen opened. Recalculate and Download Updates are checked after the backup has
    // run.
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_14"))->isEnabled());
    // The user is told the backup is done and where each backup went.
    ts.prompt().expectTell(QStringLiteral("The databases were backed up and compacted.\r\n\r\nBackups:\r\n")
                           + QDir::toNativeSeparators(ts.filePath(QStringLiteral("County Hunters - Common - Backup - 0001.mdb")))
                           + QStringLiteral("\r\n")
                           + QDir::toNativeSeparators(ts.filePath(QStringLiteral("County Hunter - K1ABC - Backup - 0001.mdb"))));
    // Runs the backup to its end before returning. The folder holds no earlier backup, so both
    // files get number 0001, the common database named before the log.
    tools->cmdButtonsCompactDatabase_Click(0);
    ts.prompt().verify();
    EXPECT_EQ(ts.prompt().shown().last().icon, Prompt::Icon::Information);
    EXPECT_TRUE(tools->backupFlag());
    // Reads the file names out of one of the two backup lists: list 0 holds those of the common
    // database, list 1 those of the signed-in call's log.
    const auto names = [this](int list) {
        QStringList shown;
        auto* box = tools->findChild<QListWidget*>(QStringLiteral("lstBoxes_%1").arg(list));
        for (int i = 0; i < box->count(); ++i)
            shown << box->item(i)->text();
        return shown;
    };
    EXPECT_EQ(names(0), QStringList{QStringLiteral("County Hunters - Common - Backup - 0001.mdb")});
    EXPECT_EQ(names(1), QStringList{QStringLiteral("County Hunter - K1ABC - Backup - 0001.mdb")});
    EXPECT_EQ(tools->findChild<QLabel*>(QStringLiteral("lblUserNote"))->text(), QStringLiteral("Number Of K1ABC Backups: 1"));
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_10"))->isEnabled());
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_13"))->isEnabled());
    // Once the backup is made its start button gives way to Hide, so it cannot be run twice by
    // pressing on.
    EXPECT_FALSE(button(QStringLiteral("cmdButtonsCompactDatabase_0"))->isVisible());
    EXPECT_TRUE(button(QStringLiteral("cmdButtonsCompactDatabase_2"))->isVisible());
    // With the backup made, the books to rebuild are chosen.
    tools->cmdButtons_Click(10);
    EXPECT_TRUE(frame(QStringLiteral("fraSelectBook"))->isVisible());
}

TEST_F(ToolsScreen, AMasterDownloadOpensTheUpdateFrameWithTheNameFilteredTables)
{
    ASSERT_NO_FATAL_FAILURE(start());
    QByteArray master;
    {
        // Declared before the database, so the connection closes first and the folder can then be
        // removed with the file in it.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("m.mdb"));
        writeFile(path, masterFileBytes());
        SqliteDatabase db(path);
        // Only the names matter, so one column will do. Of these nine, County Hunters and List of
        // Counties must reach the list and the other seven must be left out by name; Teams and
        // Versions - ZELOR Vurida come with the master file itself, which makes the four expected
        // below.
        for (const char* table : {"County Hunters", "List of Counties", "Family Members", "Elections 2020", "Tables - New",
                                  "Call IDs - To Be Deleted", "Bug Reports", "CALDROS List", "msysobjects"})
            db.exec(QStringLiteral("CREATE TABLE [%1] (x)").arg(QString::fromLatin1(table)));
        // Writes the database file anew in full before its bytes are read, as the connection is
        // still open at that point.
        db.execScript(QStringLiteral("VACUUM"));
        master = readFile(path);
    }
    LocalHttpServer server;
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), Response::page(master));

    // Called directly because the button is disabled without a backup; the handler does not ask
    // for one. It returns when the download has ended, so the file can be compared at once.
    tools->cmdButtons_Click(13);
    EXPECT_EQ(readFile(ts.session().masterPath()), master);
    auto* update = qobject_cast<QGroupBox*>(frame(QStringLiteral("fraUpdateFromMaster")));
    EXPECT_TRUE(update->isVisible());
    EXPECT_EQ(update->title(), QStringLiteral("Update 'County Hunters - Common' From CountyHuntersMaster"));
    auto* list = tools->findChild<QListWidget*>(QStringLiteral("lstTables"));
    QStringList listed;
    for (int i = 0; i < list->count(); ++i) {
        listed << list->item(i)->text();
        EXPECT_EQ(list->item(i)->checkState(), Qt::Checked);
    }
    EXPECT_EQ(listed, (QStringList{QStringLiteral("County Hunters"), QStringLiteral("List of Counties"), QStringLiteral("Teams"),
                                   QStringLiteral("Versions - ZELOR Vurida")}));
    // Every table is ticked and the list is disabled: the user sees what will be updated but
    // cannot leave a table out.
    EXPECT_FALSE(list->isEnabled());
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools-update"))));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools-update"));
    EXPECT_FALSE(frame(QStringLiteral("fraDownLoad"))->isVisible());
    EXPECT_FALSE(tools->progress()->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
}

TEST_F(ToolsScreen, CancelOfADownloadSaysSoAndKeepsTheMaster)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const QByteArray old = readFile(ts.session().masterPath());
    LocalHttpServer server;
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    QByteArray big = masterFileBytes();
    // Padding makes the download long enough to be cancelled halfway. At 4 * 1024 bytes a part,
    // the 400 KiB alone make 100 parts, besides those of the master itself.
    big.append(QByteArray(400 * 1024, '\0'));
    server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), Response::page(big).inParts(4 * 1024, 20));
    ts.prompt().expectTell(QStringLiteral("Download  - Canceled"));
    // Cancel is pressed once the bar moves.
    QTimer press;
    // Runs from the events handled while the download is under way, because the click that starts
    // the download does not return until it is over.
    QObject::connect(&press, &QTimer::timeout, [&] {
        // Waiting for a value above 10 makes sure that part of the file has arrived, so the old
        // master is at risk when Cancel comes.
        if (tools->progress()->isVisible() && tools->progress()->ProgressValue() > 10) {
            // Stopped before the click, as events handled during the click could otherwise fire
            // the timer again and press Cancel twice.
            press.stop();
            tools->findChild<QPushButton*>(QStringLiteral("cmdCancel"), Qt::FindChildrenRecursively)->click();
        }
    });
    press.start(5);
    tools->cmdButtons_Click(13);
    ts.prompt().verify();
    // Byte for byte the same: the part that had arrived must not have replaced or shortened the
    // master in use.
    EXPECT_EQ(readFile(ts.session().masterPath()), old);
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
    EXPECT_FALSE(tools->progress()->isVisible());
}

// Download Master from the menu, after whatever ran before on the screen, ends with the update
// frame alone: no progress panel or frame of the earlier run is left on the screen.
TEST_F(ToolsScreen, DownloadMasterFromTheMenuLeavesNoEarlierPanelOnTheScreen)
{
    ASSERT_NO_FATAL_FAILURE(start());
    LocalHttpServer server;
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), Response::page(masterFileBytes()));
    main->resize(frmMain::DefaultSize);
    main->show();
    QAction* downloadMaster = main->findChild<QAction*>(QStringLiteral("mnuToolsDownloadMaster"));
    // Takes the name of the step just done, so that a failure tells which of the three runs left a
    // panel behind.
    const auto check = [&](const char* after) {
        QCoreApplication::processEvents();
        EXPECT_FALSE(tools->progress()->isVisible()) << after;
        // Without this check a screen that had hidden everything would pass all the others.
        EXPECT_TRUE(frame(QStringLiteral("fraUpdateFromMaster"))->isVisible()) << after;
        for (const char* other : {"fraDownLoad", "fraCompactDatabase", "fraRecalculateBook"})
            EXPECT_FALSE(frame(QLatin1String(other))->isVisible()) << after << ": " << other;
    };
    tools->cmdButtons_Click(13);
    // The checks go on using the same tools pointer, so the menu item has to work on the open
    // screen and not replace it with a new one.
    downloadMaster->trigger();
    check("after Download Updates");
    downloadMaster->trigger();
    check("after a second Download Master");
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools-download-master"))));
    button(QStringLiteral("cmdButtons_12"))->click();
    downloadMaster->trigger();
    check("after opening the backup frame");
}

// A QSO in the log of the signed-in call, stored as the entry screens store it.
qint64 storeQso(Session& session, const QDate& date, const char* time, const char* band, bool qrp = false)
{
    // Returns the QSO ID, which the grid test compares with the grid and with the stored window.
    // Fields not named here keep the defaults of the entry type.
    return RebuildTest::storeQso(session, {.date = date, .time = time, .band = band, .qrp = qrp});
}

// Adds three books that behave differently on the selection list: a band book, a book with band
// and mode filters, and USA - CA, whose award the fixture's user already holds. The backup is
// counted as made, so button 10 opens the selection without a refusal.
class ToolsRecalculation : public ToolsScreen
{
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(start());
        Session& session = ts.session();
        // The band book's name starts with a space, which gives the two spaces in the table name
        // [Book -  20 Meters]. row() trims what it reads, so tests ask for \"20 Meters\".
        for (const char* name : {" 20 Meters", "USA - QRP", "USA - CA"}) {
            const BookCatalogue::Book* book = BookCatalogue::find(QLatin1String(name));
            CreateBookTableOfShape(session.logDb(), book->table, book->shape);
            AddBookListRow(session, book->name, 1);
        }
        // Sign-in took place in start(), before these books were added. The user's book list is
        // dropped and the filters are loaded again so that the new rows count.
        AwardBookState::of(session).setUserBooks(nullptr);
        AwardBookState::of(session).filter().LoadFilters(session);
        // A backup counts once its frame is left with Hide.
        button(QStringLiteral("cmdButtons_12"))->click();
        tools->cmdButtonsCompactDatabase_Click(2);
        list = tools->findChild<QListWidget*>(QStringLiteral("lstAward"));
        ASSERT_NE(list, nullptr);
    }
    // A row is text in fixed columns: the name fills the first 25 characters and the filters
    // follow, the band in the 10 from position 25. An unknown name is recorded as a failure and
    // gives null.
    QListWidgetItem* row(const QString& name) const
    {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().left(25).trimmed() == name)
                return list->item(i);
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }
    // A click on the row's text, not on its box.
    void clickText(QListWidgetItem* item)
    {
        // The row has to be scrolled into view first, or its rectangle lies outside the viewport
        // and the click misses it.
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        // Mouse events of an item view belong to its viewport, not to the list itself. Twenty
        // pixels in from the right edge is well away from the check box on the left.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.right() - 20, rect.center().y()));
    }
    // A click on the row's check box.
    void clickBox(QListWidgetItem* item)
    {
        list->scrollToItem(item);
        const QRect rect = list->visualItemRect(item);
        // Takes the box to be about square at the left edge, so half the row height reaches its
        // middle: in a row 20 pixels high the click lands 10 pixels in.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(rect.left() + rect.height() / 2, rect.center().y()));
    }
    QTableWidget* grid(const char* name) const { return tools->findChild<QTableWidget*>(QLatin1String(name)); }
    // Reads the mark from the first cell of the row alone.
    bool red(QTableWidget* g, int r) const { return g->item(r, 0)->background().color() == QColor(255, 0, 0); }

    // Belongs to the Tools screen, so it must be fetched again whenever that screen has been
    // reopened.
    QListWidget* list = nullptr;
};

TEST_F(ToolsRecalculation, TheTickedBooksAreRebuiltWithTheirFiltersAndListed)
{
    Session& session = ts.session();
    // One QSO on 20 m with QRP counts for both books ticked below, hence one row expected in each
    // table.
    storeQso(session, QDate(2024, 3, 1), "12:00", "20", true);
    main->resize(frmMain::DefaultSize);
    button(QStringLiteral("cmdButtons_10"))->click();
    EXPECT_TRUE(frame(QStringLiteral("fraRecalculateBook"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("fraFunction"))->isVisible());
    ASSERT_GE(list->count(), 3);
    for (int i = 0; i < list->count(); ++i) {
        // The fixed width of 50 is what lets the name and the filters be cut out by position.
        EXPECT_EQ(list->item(i)->text().size(), 50) << list->item(i)->text().toStdString();
        EXPECT_EQ(list->item(i)->checkState(), Qt::Unchecked);
    }
    QPushButton* ok = button(QStringLiteral("cmdButtons_30"));
    EXPECT_FALSE(ok->isVisible()) << "OK waits for a ticked book";

    // A band book offers its mode alone; USA - QRP its band and mode.
    clickText(row(QStringLiteral("20 Meters")));
    EXPECT_EQ(row(QStringLiteral("20 Meters"))->checkState(), Qt::Checked);
    EXPECT_TRUE(ok->isVisible());
    auto* filter = qobject_cast<QGroupBox*>(frame(QStringLiteral("fraFilter")));
    EXPECT_TRUE(filter->isVisible());
    EXPECT_EQ(filter->title(), QStringLiteral("Filter 20 Meters By"));
    EXPECT_FALSE(frame(QStringLiteral("cmbFilterBand"))->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("cmbFilterMode"))->isVisible());
    // Ticked by its box this time, by its text above. Both ways must toggle a row once: a box
    // click handled by the list and again by the screen would leave it unticked. The filter frame
    // follows the row clicked last.
    clickBox(row(QStringLiteral("USA - QRP")));
    EXPECT_EQ(row(QStringLiteral("USA - QRP"))->checkState(), Qt::Checked);
    EXPECT_TRUE(frame(QStringLiteral("cmbFilterBand"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("fraQSOs"))->isVisible());
    // Choosing the band rewrites the row and stores the filter.
    auto* band = tools->findChild<QComboBox*>(QStringLiteral("cmbFilterBand"));
    band->setCurrentText(QStringLiteral("20"));
    EXPECT_EQ(row(QStringLiteral("USA - QRP"))->text().mid(25, 10).trimmed(), QStringLiteral("20"));
    button(QStringLiteral("cmdButtonsAll_0"))->click();
    EXPECT_EQ(row(QStringLiteral("USA - QRP"))->text().mid(25, 10).trimmed(), QStringLiteral("All"));
    EXPECT_EQ(session.userSettings().BookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - QRP"), clsSettings::FilterKind::Band, {}),
              QStringLiteral("All"));

    ts.prompt().expectTell(QStringLiteral("Recalculated the following Books:\n20 Meters\nUSA - QRP\n"));
    ok->click();
    ts.prompt().verify();
    EXPECT_EQ(session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book -  20 Meters]")).toInt(), 1);
    EXPECT_EQ(session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - USA - QRP]")).toInt(), 1);
    const QStringList listed = tools->recalculatedBooks()->lines();
    EXPECT_TRUE(listed.contains(QStringLiteral("20 Meters")));
    EXPECT_TRUE(listed.contains(QStringLiteral("USA - QRP")));
    // USA - CA has a table and a book list row like the others but was not ticked, so it must not
    // be rebuilt.
    EXPECT_FALSE(listed.contains(QStringLiteral("USA - CA")));
    // Back to the Tools buttons, the needs to be loaded again.
    EXPECT_FALSE(frame(QStringLiteral("fraRecalculateBook"))->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
    EXPECT_FALSE(tools->progress()->isVisible());
    EXPECT_EQ(tools->process(), frmTools::ProcessRebuild);
    EXPECT_TRUE(NeedsState::of(session).reloadNeeds());
}

TEST_F(ToolsRecalculation, AnEmptyLogIsToldAndTheScreenGoesBackToItsButtons)
{
    // The fixture stores no QSO in the log and neither does this test, so the rebuild has nothing
    // to read.
    button(QStringLiteral("cmdButtons_10"))->click();
    clickText(row(QStringLiteral("USA - QRP")));
    ts.prompt().expectTell(QStringLiteral("There are no contacts in QSO - Master"));
    button(QStringLiteral("cmdButtons_30"))->click();
    ts.prompt().verify();
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
}

TEST_F(ToolsRecalculation, TheSelectionButtonsTickByAwardTrackingOrAll)
{
    Session& session = ts.session();
    // Makes the two books opposites: USA - CA is tracked and its award held, USA - QRP is neither.
    // The award button and the tracking button must then give different selections.
    session.logDb().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0 WHERE [Book Name] = 'USA - QRP'"));
    button(QStringLiteral("cmdButtons_10"))->click();
    const auto ticked = [this] {
        QStringList names;
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->checkState() == Qt::Checked)
                names << list->item(i)->text().left(25).trimmed();
        return names;
    };
    // Starting with all rows ticked shows that the next buttons replace the selection and do not
    // add to it: 33 has to untick USA - CA, then 34 has to tick it again and untick USA - QRP.
    button(QStringLiteral("cmdButtons_35"))->click();
    EXPECT_EQ(ticked().size(), list->count());
    // Alice holds USA - CA: not current.
    button(QStringLiteral("cmdButtons_33"))->click();
    EXPECT_FALSE(ticked().contains(QStringLiteral("USA - CA")));
    EXPECT_TRUE(ticked().contains(QStringLiteral("USA - QRP")));
    button(QStringLiteral("cmdButtons_34"))->click();
    EXPECT_TRUE(ticked().contains(QStringLiteral("USA - CA")));
    EXPECT_FALSE(ticked().contains(QStringLiteral("USA - QRP")));
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_30"))->isVisible());
    button(QStringLiteral("cmdButtons_36"))->click();
    EXPECT_TRUE(ticked().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("cmdButtons_30"))->isVisible());
    // Cancel goes back to the buttons.
    button(QStringLiteral("cmdButtons_32"))->click();
    EXPECT_FALSE(frame(QStringLiteral("fraRecalculateBook"))->isVisible());
    EXPECT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
}

TEST_F(ToolsRecalculation, TheLastQsoGridMarksItsBottomRowAndKeepsTheChosenOne)
{
    Session& session = ts.session();
    // Alice's USA - CA award is dated 2010-06-01.
    storeQso(session, QDate(2010, 5, 31), "09:00", "20");
    // Two QSOs on the day of the award and one the day before, so the two grids have to differ in
    // length.
    const qint64 morning = storeQso(session, QDate(2010, 6, 1), "08:00", "20");
    const qint64 evening = storeQso(session, QDate(2010, 6, 1), "20:00", "40");
    button(QStringLiteral("cmdButtons_10"))->click();
    clickText(row(QStringLiteral("USA - CA")));
    QTableWidget* first = grid("MSHFlexGridFirstQSO");
    QTableWidget* last = grid("MSHFlexGridEndQSO");
    EXPECT_TRUE(frame(QStringLiteral("fraQSOs"))->isVisible());
    EXPECT_TRUE(first->isVisible());
    ASSERT_TRUE(last->isVisible());
    EXPECT_EQ(first->rowCount(), 3);
    // The first grid offers all three QSOs, this one the two from the award's date on; the one of
    // 2010-05-31 is left out. There is no heading row: row 0 is the morning QSO and row 1 the
    // evening one.
    ASSERT_EQ(last->rowCount(), 2);
    EXPECT_EQ(last->item(1, 0)->text().toLongLong(), evening);
    EXPECT_EQ(last->item(1, 2)->text(), ShortDateText(QDate(2010, 6, 1), session.commonValues().shortDateFormat));
    EXPECT_TRUE(red(last, 1));
    // Reads the setting anew at each call, so every click below is checked against what was really
    // stored and not only against the colour.
    const auto stored = [&session] { return session.userSettings().BookWindowQSO(QStringLiteral("USA - CA"), clsSettings::WindowEnd::Last); };
    EXPECT_EQ(stored(), evening);
    EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmTools-recalculate"))));
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools-recalculate"));

    // A second click on the marked row keeps it.
    tools->MSHFlexGridEndQSO_Click(1);
    EXPECT_TRUE(red(last, 1));
    EXPECT_EQ(stored(), evening);
    // Another row takes the mark over.
    tools->MSHFlexGridEndQSO_Click(0);
    EXPECT_TRUE(red(last, 0));
    // One row at most carries the mark, so the old one must lose it when another is chosen.
    EXPECT_FALSE(red(last, 1));
    EXPECT_EQ(stored(), morning);
    // In the first grid row 1 is the morning QSO, as row 0 is the one of the day before. The two
    // ends of the window are stored separately.
    tools->MSHFlexGridFirstQSO_Click(1);
    EXPECT_TRUE(red(first, 1));
    EXPECT_EQ(session.userSettings().BookWindowQSO(QStringLiteral("USA - CA"), clsSettings::WindowEnd::First), morning);

    // Unticked, the row shows its stored filter and the grids go.
    clickText(row(QStringLiteral("USA - CA")));
    EXPECT_FALSE(frame(QStringLiteral("fraQSOs"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("fraFilter"))->isVisible());
}

TEST_F(ToolsRecalculation, TheMenuItemOpensTheSelectionAtOnce)
{
    // Goes back to the main menu, so the menu item has to open the Tools screen itself. The old
    // tools pointer may not be used after this, which is why it is looked up again.
    button(QStringLiteral("cmdButtons_0"))->click();
    main->findChild<QAction*>(QStringLiteral("mnuToolsRecalculateBook"))->trigger();
    flushDeferredDeletes();
    tools = qobject_cast<frmTools*>(loadedScreen(*main, QStringLiteral("frmTools")));
    ASSERT_NE(tools, nullptr);
    EXPECT_TRUE(frame(QStringLiteral("fraSelectBook"))->isVisible());
    EXPECT_FALSE(frame(QStringLiteral("fraFunction"))->isVisible());
}

// After a recalculation reached from the menu, on a Tools screen opened afresh (no backup made
// on it), the screen's buttons come back whole at both sizes and "Recalculate Book" can be
// pressed again rather than staying greyed.
TEST_F(ToolsRecalculation, AfterARecalculationTheButtonsComeBackWholeAndRecalculateBookStaysAvailable)
{
    // Without a QSO the run would end with the message about an empty log and not reach the state
    // tested here.
    storeQso(ts.session(), QDate(2024, 3, 1), "12:00", "20");
    main->resize(frmMain::DefaultSize);
    // The screen with the fixture's backup closes; the menu opens a fresh one.
    UnloadScreen(tools);
    flushDeferredDeletes();
    // Makes sure the old screen is gone; if it were found again below, its backup would already
    // count and the test would prove nothing.
    ASSERT_EQ(loadedScreen(*main, QStringLiteral("frmTools")), nullptr);
    main->findChild<QAction*>(QStringLiteral("mnuToolsRecalculateBook"))->trigger();
    flushDeferredDeletes();
    tools = qobject_cast<frmTools*>(loadedScreen(*main, QStringLiteral("frmTools")));
    ASSERT_NE(tools, nullptr);
    // The backup flag belongs to the screen, not to the session, so a fresh screen starts without
    // it. The menu opens the selection all the same.
    ASSERT_FALSE(tools->backupFlag());
    // The fixture's pointer led into the closed screen; row() and clickText() work on this one.
    list = tools->findChild<QListWidget*>(QStringLiteral("lstAward"));
    clickText(row(QStringLiteral("20 Meters")));
    ts.prompt().expectTell(QStringLiteral("Recalculated the following Books:\n20 Meters\n"));
    button(QStringLiteral("cmdButtons_30"))->click();
    ts.prompt().verify();
    // Lets pending layout work finish, since the buttons are measured next.
    QCoreApplication::processEvents();
    ASSERT_TRUE(frame(QStringLiteral("fraFunction"))->isVisible());
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_10"))->isEnabled());
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmTools-after-recalculation"));
    // Pressed without a backup made on this screen, it asks for one as before.
    ts.prompt().expectTell(BackupFirst);
    button(QStringLiteral("cmdButtons_10"))->click();
    ts.prompt().verify();
}

} // namespace

namespace {

// The front door: a fresh installation, sign-in as "Vurida", OK to every step, the user's call,
// then a second start that signs in with that call to the main menu.
struct WalkCase
{
    // Becomes part of the test's name, where GoogleTest accepts letters, digits and underscores.
    const char* name;
    // Puts the user's call in the Teams table beside N3GHI, so a log for the team mate must be
    // made as well and offered at the second start.
    bool team;
    bool server; // a club server that hands out the master
};

class NewUserWalk : public ::testing::TestWithParam<WalkCase>
{
protected:
    TestSession ts;

    NewUserWalk() { clearProgramEnd(); }

    // Every box the walk showed that reports a fault.
    QStringList errorBoxes()
    {
        QStringList errors;
        for (const auto& shown : ts.prompt().shown()) {
            // The walk lets messages pass without listing them, so a fault would go unseen; it is
            // picked out here by the title or by a word in the text.
            const bool fault = shown.title == QLatin1String("Vurida Standard Error Message")
                               || shown.text.contains(QLatin1String("Error"), Qt::CaseSensitive)
                               || shown.text.contains(QLatin1String("cannot"), Qt::CaseInsensitive);
            if (fault)
                errors << shown.title + QStringLiteral(": ") + shown.text;
        }
        return errors;
    }
};

TEST_P(NewUserWalk, EndsInTheMainMenuOfTheUsersOwnLog)
{
    const bool team = GetParam().team;
    FixtureBuilder(ts).installFull();
    LocalHttpServer server;
    if (GetParam().server) {
        ClubServer::setAddress(ts.settings(), server.url(QString()));
        // The server hands out a copy of the installed master, so the later steps must end the
        // same whether it was downloaded or not.
        server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), Response::page(readFile(ts.session().masterPath())));
        server.setResponse(QStringLiteral("/mdb/versions.html"), Response::page("<table><tr><td>Master</td><td>01/01/00</td></tr></table>"));
    }
    setLastUserFolder(ts, ts.folder(), QStringLiteral("Vurida"));
    {
        SqliteDatabase common(ts.session().commonPath());
        // The refill from the master must bring the counties back.
        common.exec(QStringLiteral("DELETE FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999"));
        if (team)
            common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2]) VALUES ('N3GHI', 'K1ABC')"));
    }
    ScriptedPrompt& p = ts.prompt();
    // Messages that need no answer may come freely; the questions and inputs below are still
    // scripted one by one.
    p.allowAnyTell();
    p.expectAsk(QStringLiteral("Welcome to:"), Prompt::Ok);
    p.expectAsk(QStringLiteral("Step 1 -Download"), Prompt::Ok);
    p.expectAsk(QStringLiteral("Step - 2 -"), Prompt::Ok);
    // The downloaded master lies beside the one it replaced; the check says which it keeps.
    if (GetParam().server)
        p.expectAsk(QStringLiteral("BOTH 'CountyHuntersMaster.x' And 'CountyHuntersMaster.mdb"), Prompt::Ok);
    p.expectAsk(QStringLiteral("Step - 3 -"), Prompt::Ok);
    // Typed in small letters, while the log expected at the end is named K1ABC: the call has to be
    // put in capitals on the way.
    p.expectInput(QStringLiteral("Enter your call"), QStringLiteral("k1abc"));
    // The shipped master lists no stations: the user's own is asked for.
    p.expectInput(QStringLiteral("Enter your first name"), QStringLiteral("Alice"));
    p.expectInput(QStringLiteral("Enter your last name"), QStringLiteral("Abbott"));
    p.expectInput(QStringLiteral("Enter your state"), QStringLiteral("IA"));
    // The apostrophe has to get through the statements that look the county up and store it.
    p.expectInput(QStringLiteral("Enter your home county"), QStringLiteral("O'Brien"));
    p.expectAsk(QStringLiteral("Are you a YL?"), Prompt::No);
    p.expectAsk(QStringLiteral("Step - 4 -"), Prompt::Ok);

    auto main = std::make_unique<frmMain>(ts.session());
    main->show();
    // No log exists yet, so the installation name is the one entry to sign in with.
    ASSERT_EQ(shownCalls(main->signInScreen()), QStringList{QStringLiteral("Vurida")});
    signIn(*main, QStringLiteral("Vurida"));
    auto* tools = loadedScreen(*main, QStringLiteral("frmTools"));
    ASSERT_NE(tools, nullptr);
    EXPECT_EQ(tools->findChild<QLabel*>(QStringLiteral("lblScreenName"))->text(), QStringLiteral("New User Installation"));
    EXPECT_FALSE(tools->findChild<QWidget*>(QStringLiteral("fraReturn"))->isVisible());
    // The walk goes on from the event loop and ends by closing the program. The wait returns as
    // soon as that happens; 60 seconds is the limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return main->isQuitting(); }, 60000));
    p.verify();
    EXPECT_EQ(errorBoxes(), QStringList());
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb"))));
    // The installation name must not leave a log of its own. The team mate's log is there exactly
    // when the Teams table named one.
    EXPECT_FALSE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - Vurida.mdb"))));
    EXPECT_EQ(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - N3GHI.mdb"))), team);

    // The second start.
    main.reset();
    flushDeferredDeletes();
    ts.session().closeAll();
    // The first start still holds the lock of a running program; unless it is released the second
    // would meet it in the same folder.
    ts.session().instanceLockSlot().reset();
    // The first start ended by quitting, and the second must not begin with that still set.
    clearProgramEnd();
    // A new session with the same settings and folder: what it knows of the user is what the walk
    // stored there.
    Session again(ts.settings(), ts.prompt(), ts.clock());
    // The walk's boxes stay in the list, so their number is kept; an unchanged number later means
    // the second start showed none.
    const std::size_t boxesBefore = std::size_t(ts.prompt().shown().size());
    auto second = std::make_unique<frmMain>(again);
    second->show();
    const QStringList expectedCalls = team ? QStringList{QStringLiteral("K1ABC"), QStringLiteral("N3GHI")} : QStringList{QStringLiteral("K1ABC")};
    ASSERT_EQ(shownCalls(second->signInScreen()), expectedCalls);
    signIn(*second, QStringLiteral("K1ABC"));
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Vurida - K1ABC"));
    EXPECT_NE(loadedScreen(*second, QStringLiteral("frmMainMenu")), nullptr);
    EXPECT_EQ(std::size_t(ts.prompt().shown().size()), boxesBefore) << "a box on the way to the main menu";
    // The counties 1 to 3999 were deleted before the walk, so this count shows that the update
    // from the master put them back.
    EXPECT_EQ(again.commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999")).toInt(),
              3077);
    // The window goes before its session is closed, and the lock is released last.
    second.reset();
    flushDeferredDeletes();
    again.closeAll();
    again.instanceLockSlot().reset();
}

INSTANTIATE_TEST_SUITE_P(Installations, NewUserWalk,
                         ::testing::Values(WalkCase{"Alone", false, false}, WalkCase{"WithTeamMate", true, false},
                                           WalkCase{"FromTheClubServer", false, true}),
                         [](const ::testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

TEST_F(ToolsScreen, SignInPutsTheLatestMasterOnTheDownloadMenu)
{
    // The club writes the date as the user reads dates.
    SetDateFormats(ts.session().commonValues());
    // One text serves for the server's page and for every place that shows it, so the date is read
    // and written in the same format.
    const QString latest = ShortDateText(QDate(2026, 11, 28), ts.session().commonValues().shortDateFormat);
    LocalHttpServer server;
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    server.setResponse(QStringLiteral("/mdb/versions.html"),
                       Response::page("<html><table><tr><td>Program</td><td>1.0.0</td></tr>"
                                      "<tr><td>Master</td><td>" + latest.toLatin1() + "</td></tr></table></html>"));
    // The server is ready before start() because sign-in itself reads the versions page. The
    // installed master is dated 2026-01-01 after the fixture is in place and before the window
    // opens; against 2026-11-28 on the page it is the older one.
    ASSERT_NO_FATAL_FAILURE(start(QStringLiteral("K1ABC"), [](TestSession& t) {
        SqliteDatabase common(t.session().commonPath());
        common.exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = '2026-01-01' WHERE [Item] = 'ZELOR Vurida - Master'"));
    }));
    // The main menu says that a newer master is on the web.
    auto* message = main->findChild<QLabel*>(QStringLiteral("lblMasterMessage"));
    ASSERT_NE(message, nullptr);
    // isHidden() looks at the label's own state, so it does not matter that the Tools screen has
    // been opened in front of the main menu.
    EXPECT_FALSE(message->isHidden());
    auto* item = main->findChild<QAction*>(QStringLiteral("mnuToolsDownloadMaster"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), QStringLiteral("Master - ") + latest);
    EXPECT_EQ(main->latestMasterVersion(), latest);
    // The version grid's master row and option show it as the latest.
    tools->ShowDownloadFrame();
    EXPECT_EQ(tools->findChild<QTableWidget*>(QStringLiteral("msgVersionNumbers"))->item(2, 2)->text(), latest);
    EXPECT_EQ(tools->findChild<QRadioButton*>(QStringLiteral("optDownload_1"))->text(),
              QStringLiteral("Download CountyHuntersMaster Version: ") + latest);
}

TEST_F(ToolsScreen, TheDownloadMasterMenuItemFetchesTheMasterAndEnablesUpdateFromMaster)
{
    ASSERT_NO_FATAL_FAILURE(start());
    LocalHttpServer server;
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    const QByteArray master = masterFileBytes();
    server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), Response::page(master));
    auto* update = main->findChild<QAction*>(QStringLiteral("mnuToolsUpdateFromMaster"));
    // Disabled until a master has been fetched; the check here shows that the download below is
    // what enables it.
    EXPECT_FALSE(update->isEnabled());

    main->findChild<QAction*>(QStringLiteral("mnuToolsDownloadMaster"))->trigger();
    EXPECT_EQ(readFile(ts.session().masterPath()), master);
    EXPECT_TRUE(update->isEnabled());
    EXPECT_TRUE(frame(QStringLiteral("fraUpdateFromMaster"))->isVisible());
    // The download opens both ways to the update, the menu item and the button, though no backup
    // was made in this test.
    EXPECT_TRUE(button(QStringLiteral("cmdButtons_14"))->isEnabled());
}

} // namespace

namespace {

// Closing the program while the versions page is still on its way ends the read; the
// program is not kept busy by it.
TEST(VersionCheckAtQuit, EndsThePageReadStillUnderWay)
{
    TestSession ts;
    clearProgramEnd();
    LocalHttpServer server;
    // The server accepts the request but never answers, so the read can end only by being stopped.
    server.setResponse(QStringLiteral("/mdb/versions.html"), Response::silent());
    ClubServer::setAddress(ts.settings(), server.url(QString()));
    setLastUserFolder(ts, QStringLiteral("None"));
    frmMain main(ts.session());
    // Fires from the events handled inside GetVersionNumbers, which has not returned by then. With
    // the window as context the call is dropped should the window be gone first.
    QTimer::singleShot(100, &main, [&main] { main.QuitLogger(); });
    // That this returns at all is part of the test: it waits for a page that never comes until the
    // quit ends the read.
    main.GetVersionNumbers(VersionCheck::Caller::MainWindow);
    EXPECT_TRUE(main.isQuitting());
    EXPECT_FALSE(main.InetFiles().StillExecuting());
    // A read ended by quitting is no fault to report, so no box may hold up the closing program.
    EXPECT_TRUE(ts.prompt().shown().isEmpty());
    // Clears the quit made here, so that tests run later in the same process do not start as
    // already ended.
    clearProgramEnd();
}

} // namespace

} // namespace tools_screen_test
