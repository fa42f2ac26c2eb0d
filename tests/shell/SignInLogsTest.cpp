// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "support/Screenshots.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "shell/SignInLogic.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmSplash.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace sign_in_logs_test {

namespace {

// Checks how the sign-in screen and its locate dialog find, refuse and open the log files of a
// folder. Each test puts files in the temporary session's folder, then open() saves that folder as
// the last one used and builds a new main window, whose sign-in screen offers one button for each
// log. The tests read the captions of those buttons and click one by its place in that list. The
// calls here are in alphabetical order, the order in which the buttons are expected.
const QStringList FiveCalls{QStringLiteral("K1ABC"), QStringLiteral("KD9XYZ"), QStringLiteral("N3GHI"), QStringLiteral("W1A"),
                            QStringLiteral("W2DEF")};

// Collects the captions of the call buttons not hidden, in the order findChildren returns them. It
// tests isHidden(), not isVisible(), so it also works while the main window has not been shown.
// Callers use a caption's position as the number in the button's object name, which holds as long
// as the shown buttons are numbered from 0 without gaps.
QStringList shownCalls(frmSplash* splash)
{
    QStringList calls;
    for (QPushButton* b : splash->findChildren<QPushButton*>()) {
        if (b->objectName().startsWith(QLatin1String("optCall_")) && !b->isHidden()) {
            EXPECT_FALSE(b->text().isEmpty()) << "a call button without a caption";
            calls << b->text();
        }
    }
    return calls;
}

// The names the locate dialog lists in a folder, as Qt's own file dialog filters them.
QStringList namesListedByTheLocateDialog(const QString& folder)
{
    QFileDialog dialog(nullptr, QStringLiteral("Open"), folder, SignInLogic::LocateFilter);
    // The file system model searched for below belongs to Qt's own dialog; a native dialog would
    // not provide it.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    auto* model = dialog.findChild<QFileSystemModel*>();
    if (!model)
        return {QStringLiteral("no file system model")};
    // The model reads the folder on a thread of its own; wait until it has read this folder (it
    // may report the folders above it first).
    bool loaded = false;
    // Both paths are made absolute and cleaned before comparing, so a trailing slash or a relative
    // form does not hide a match.
    const QString wanted = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QObject::connect(model, &QFileSystemModel::directoryLoaded, &dialog, [&loaded, &wanted](const QString& path) {
        if (QDir::cleanPath(QFileInfo(path).absoluteFilePath()) == wanted)
            loaded = true;
    });
    const QModelIndex root = model->index(folder);
    // Runs the event loop while waiting, for at most 30 seconds. A timeout is not reported here:
    // the list simply holds what was read by then, and the caller's checks show it.
    QTest::qWaitFor([&loaded] { return loaded; }, 30000);
    QCoreApplication::processEvents();
    QStringList names;
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        // Folders stay in the model whatever the name filter says, so they are left out here;
        // files that do not match the filter have no row at all.
        if (!model->isDir(index))
            names << model->fileName(index);
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

class SignInLogs : public ::testing::Test
{
protected:
    // Declared before the window, so it is destroyed after it: members go in reverse order, and
    // the window uses the session held here.
    TestSession ts;
    std::unique_ptr<frmMain> main;

    // Builds an installation with the shared database and a log for each of the five calls. The
    // sign-in list will show six entries, since the installation brings a template log of its own.
    void installFiveLogs()
    {
        FixtureBuilder fixtures(ts);
        fixtures.installSmall();
        for (const QString& call : FiveCalls)
            fixtures.createLog(call);
        // K1ABC and N3GHI log as a team, so K1ABC's sign-in also stamps N3GHI's row.
        SqliteDatabase common(ts.filePath(QLatin1String(Session::CommonFileName)));
        common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) "
                                   "VALUES ('K1ABC', 'N3GHI', ?, ?)"),
                    {FixtureBuilder::Ids::AliceCallId, FixtureBuilder::Ids::CarolCallId});
    }
    // Starts the program afresh on a folder. The old window and its queued deletions go first, so
    // two windows never share the session, and the folder is saved before the new window is built
    // because its sign-in screen is filled from it.
    void open(const QString& folder)
    {
        main.reset();
        flushDeferredDeletes();
        setLastUserFolder(ts, folder);
        main = std::make_unique<frmMain>(ts.session());
    }
};

TEST_F(SignInLogs, TheLocateDialogListsTheLogsOfTheFolder)
{
    // The second name is all in capitals, to show that the dialog's filter takes a log whatever
    // the case of its name.
    createLogs(ts, {QStringLiteral("County Hunter - W1A.mdb"), QStringLiteral("COUNTY HUNTER - KD9XYZ.MDB"),
                    QStringLiteral("County Hunters - Common.mdb"), QStringLiteral("notes.txt")});
    const QStringList listed = namesListedByTheLocateDialog(ts.folder());
    EXPECT_TRUE(listed.contains(QStringLiteral("County Hunter - W1A.mdb"))) << listed.join(QLatin1Char(',')).toStdString();
    EXPECT_TRUE(listed.contains(QStringLiteral("COUNTY HUNTER - KD9XYZ.MDB"))) << listed.join(QLatin1Char(',')).toStdString();
    EXPECT_FALSE(listed.contains(QStringLiteral("notes.txt")));
}

TEST_F(SignInLogs, ALocatedFileThatIsNoLogIsRefused)
{
    createLogs(ts, {QStringLiteral("County Hunters - Common.mdb"), QStringLiteral("County Hunter - K1ABCDEFGHJ.mdb")});
    // With no usable folder there are no call buttons, and the locate button is the one on offer.
    open(QStringLiteral("None"));
    QPushButton* locate = main->signInScreen()->findChild<QPushButton*>(QStringLiteral("cmdLocateDatabase"));
    const QString folderBefore = ts.session().dataFolder();
    // Three different reasons to refuse: the shared database is not a log, the second name carries
    // a call of eleven characters, and the third file was never created. After each one the locate
    // button must still be there and the data folder unchanged, so the user can try again.
    for (const char* name : {"County Hunters - Common.mdb", "County Hunter - K1ABCDEFGHJ.mdb", "County Hunter - K9GONE.mdb"}) {
        ts.prompt().expectFile(QStringLiteral("Open"), ts.filePath(QLatin1String(name))).expectTell(QStringLiteral("Invalid File Name - Try Again"));
        QTest::mouseClick(locate, Qt::LeftButton);
        ts.prompt().verify();
        EXPECT_FALSE(locate->isHidden()) << name;
        EXPECT_TRUE(shownCalls(main->signInScreen()).isEmpty()) << name;
        EXPECT_EQ(ts.session().dataFolder(), folderBefore) << name;
    }
}

// A folder bearing a log's name gets no button, but a word that says why.
TEST_F(SignInLogs, AFolderWhereALogShouldBeIsNamedAtSignIn)
{
    createLogs(ts, {QStringLiteral("County Hunters - Common.mdb"), QStringLiteral("County Hunter - W1A.mdb")});
    QDir().mkpath(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb")));
    // Queued before open(), because the message appears while the window is being built.
    ts.prompt().expectTell(QStringLiteral("County Hunter - K1ABC.mdb"));
    open(ts.folder());
    ts.prompt().verify();
    EXPECT_EQ(ts.prompt().shown().last().icon, Prompt::Icon::Exclamation);
    EXPECT_TRUE(ts.prompt().shown().last().text.contains(QStringLiteral("folders, not logs"))) << ts.prompt().shown().last().text.toStdString();
    EXPECT_EQ(shownCalls(main->signInScreen()), QStringList{QStringLiteral("W1A")});
    EXPECT_TRUE(QFileInfo(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb"))).isDir());
}

TEST_F(SignInLogs, FiveLogsCanEachBeOpened)
{
    installFiveLogs();
    for (int i = 0; i < FiveCalls.size(); ++i) {
        SCOPED_TRACE(FiveCalls[i].toStdString());
        open(ts.folder());
        frmSplash* splash = main->signInScreen();
        // The five logs and the installation's template, in alphabetical order.
        const QStringList calls = shownCalls(splash);
        // ASSERT, since the click below takes its button number from this list. The template's
        // name sorts before W1A and so comes fourth.
        ASSERT_EQ(calls, (QStringList{FiveCalls[0], FiveCalls[1], FiveCalls[2], QStringLiteral("Vurida"), FiveCalls[3], FiveCalls[4]}));
        // The pictures and the size check are needed once only; later rounds would show the same
        // list.
        if (i == 0) {
            main->resize(1024, 700);
            main->show();
            QCoreApplication::processEvents();
            EXPECT_TRUE(main->grab().save(ScreenshotPath(QStringLiteral("frmSplash-five-logs"))));
            ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmSplash"));
        }
        // Replaces the sign-in screen's pause with one that does nothing, so the test does not sit
        // through it.
        splash->setPause([](int) {});
        // The number comes from the shown list, not from i: W1A is entry 3 of the five calls, but
        // the template stands before it, so its button is optCall_4.
        QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("optCall_%1").arg(calls.indexOf(FiveCalls[i]))), Qt::LeftButton);
        EXPECT_EQ(main->windowTitle(), QStringLiteral("Vurida - ") + FiveCalls[i]);
        EXPECT_FALSE(main->isQuitting());
        // Closes the databases of this log before the next round builds a new window on the same
        // session.
        ts.session().closeAll();
        ts.clock().advance(3600); // each log is first opened an hour after the one before
    }
}

// The maintainer's screen is the DXCC entry screen: signing in opens it, a log like any other
// does not.
TEST_F(SignInLogs, SigningInAsTheMaintainerOpensTheDxccEntryScreen)
{
    FixtureBuilder fixtures(ts);
    fixtures.installSmall();
    fixtures.createLog(QStringLiteral("BRENVIK"));
    fixtures.createLog(QStringLiteral("K1ABC"));
    // The ordinary call goes first, so its check that no entry screen appears cannot be upset by
    // one left from the other sign-in.
    for (const char* call : {"K1ABC", "BRENVIK"}) {
        SCOPED_TRACE(call);
        open(ts.folder());
        main->resize(1024, 720);
        // The window has to be shown here, as the check below uses isVisible(), which is false for
        // a widget inside a window that is not shown.
        main->show();
        frmSplash* splash = main->signInScreen();
        const QStringList calls = shownCalls(splash);
        ASSERT_TRUE(calls.contains(QLatin1String(call)));
        splash->setPause([](int) {});
        ts.prompt().allowAnyTell();
        QTest::mouseClick(splash->findChild<QPushButton*>(QStringLiteral("optCall_%1").arg(calls.indexOf(QLatin1String(call)))),
                          Qt::LeftButton);
        QCoreApplication::processEvents();
        QWidget* dxcc = nullptr;
        // Looks through all widgets of the application, so the screen is found whether it sits in
        // the main window or is a window of its own.
        for (QWidget* w : QApplication::allWidgets())
            if (w->objectName() == QLatin1String("frmLogEntryDXCC") && w->isVisible())
                dxcc = w;
        // One comparison covers both rounds: the screen must be there for the maintainer's call
        // and must be absent for the other.
        EXPECT_EQ(dxcc != nullptr, QLatin1String(call) == QLatin1String("BRENVIK"));
        ts.session().closeAll();
        ts.clock().advance(3600);
    }
}

} // namespace

} // namespace sign_in_logs_test
