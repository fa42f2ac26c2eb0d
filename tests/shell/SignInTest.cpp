// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/AppVersion.h"
#include "core/Session.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmSplash.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QAccessible>
#include <gtest/gtest.h>
#include <memory>

namespace sign_in_test {

namespace {

// Drives the sign-in screen inside a real main window through mouse clicks and function keys, and
// checks which call buttons show, what the captions say and whether the program goes on or quits.
// A test puts log files into a folder, calls open to store that folder and build the window, and
// then works on the buttons found by name. Answers to message boxes and file dialogs are queued on
// the session's prompt before the click or key that raises them, because the box is dealt with
// before the click returns.
class SignIn : public ::testing::Test
{
protected:
    // Declared before main so that it is destroyed after it: the window is built on this session.
    TestSession ts;
    std::unique_ptr<frmMain> main;

    // Some tests end the program; the tests after them in the same process need working loops.
    void TearDown() override { clearProgramEnd(); }

    // The folder is stored before the window is built, because the window gets nothing but the
    // session and has to find the folder there.
    void open(const QString& folder)
    {
        setLastUserFolder(ts, folder);
        main = std::make_unique<frmMain>(ts.session());
    }

    // This becomes null after a completed sign-in once deferred deletes have run, so button and
    // shownCalls must not be used from then on.
    frmSplash* splash() const { return main->signInScreen(); }
    QPushButton* button(const QString& name) const { return splash()->findChild<QPushButton*>(name); }

    // Returns the texts of the visible call buttons in button order, so a comparison with a list
    // also checks the sorting. All four buttons optCall_0 to optCall_3 must exist, even when
    // hidden.
    QStringList shownCalls() const
    {
        QStringList calls;
        for (int i = 0; i < 4; ++i) {
            QPushButton* b = button(QStringLiteral("optCall_%1").arg(i));
            if (!b->isHidden())
                calls << b->text();
        }
        return calls;
    }

    QString versionMenuText() const { return main->findChild<QAction*>(QStringLiteral("mnuVersion"))->text(); }
};

TEST_F(SignIn, OffersOneButtonPerLogOfThreeToTenCharacters)
{
    // Three of the six names drop out: K1 has 2 characters, KD9XYZABCDE has 11, and the Common
    // file begins with "County Hunters" instead of "County Hunter". The remaining three are
    // expected in alphabetical order, not in the order given here.
    createLogs(ts, {QStringLiteral("County Hunter - K1.mdb"), QStringLiteral("County Hunter - W1A.mdb"),
                    QStringLiteral("County Hunter - KD9XYZ.mdb"), QStringLiteral("County Hunter - KD9XYZABCDE.mdb"),
                    QStringLiteral("County Hunters - Common.mdb"), QStringLiteral("County Hunter - Vurida.mdb")});
    open(ts.folder());

    EXPECT_EQ(shownCalls(), (QStringList{QStringLiteral("KD9XYZ"), QStringLiteral("Vurida"), QStringLiteral("W1A")}));
    EXPECT_TRUE(button(QStringLiteral("cmdLocateDatabase"))->isHidden());
    auto* version = splash()->findChild<QLabel*>(QStringLiteral("lblVersion"));
    EXPECT_EQ(version->text(), QStringLiteral("Version \n") + AppVersion::text());
    // Read out as one line, without the line break.
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(version);
    ASSERT_NE(spoken, nullptr);
    EXPECT_EQ(spoken->text(QAccessible::Name), QStringLiteral("Version ") + AppVersion::text());
    EXPECT_EQ(main->versionCaption(), splash()->logic().versionCaptionText());
    EXPECT_TRUE(main->versionCaption().startsWith(QStringLiteral("Version: \r\n") + AppVersion::text() + QStringLiteral(" - Path: '")));
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZELOR Vurida"));
    EXPECT_FALSE(main->findChild<QMenu*>(QStringLiteral("mnuFile"))->menuAction()->isVisible());
}

TEST_F(SignIn, ShowsOnlyTheLocateButtonWithoutLogs)
{
    for (const QString& folder : {QString(), QStringLiteral("None"), QStringLiteral("missing")}) {
        SCOPED_TRACE(folder.toStdString());
        // The empty entry stands for the test's own folder, "None" is passed on literally, and
        // "missing" becomes a path below the test folder that nothing has created.
        const QString path = folder.isEmpty() ? ts.folder() : folder == QLatin1String("missing") ? ts.filePath(folder) : folder;
        if (folder.isEmpty())
            createLogs(ts, {QStringLiteral("County Hunters - Common.mdb")});
        open(path);
        EXPECT_TRUE(shownCalls().isEmpty());
        EXPECT_FALSE(button(QStringLiteral("cmdLocateDatabase"))->isHidden());
        // The old window goes before the next pass, since open would otherwise build the new one
        // while the old one still exists.
        main.reset();
    }
}

TEST_F(SignIn, LocateButtonFillsTheButtonsFromTheChosenFolder)
{
    open(QStringLiteral("None"));
    const QString other = ts.filePath(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(other));
    const QString log = other + QStringLiteral("/County Hunter - N5XY.mdb");
    { SqliteDatabase db(log, SqliteDatabase::Mode::ReadWriteCreate); }

    // The first dialog returns an empty path, as when the user cancels. That has to give the
    // message and leave the buttons as they were.
    ts.prompt().expectFile(QStringLiteral("Open"), QString()).expectTell(QStringLiteral("Invalid File Name - Try Again"));
    QTest::mouseClick(button(QStringLiteral("cmdLocateDatabase")), Qt::LeftButton);
    EXPECT_TRUE(shownCalls().isEmpty());

    ts.prompt().expectFile(QStringLiteral("Open County Hunter - .MDB"), log);
    QTest::mouseClick(button(QStringLiteral("cmdLocateDatabase")), Qt::LeftButton);
    EXPECT_EQ(shownCalls(), QStringList{QStringLiteral("N5XY")});
    EXPECT_TRUE(button(QStringLiteral("cmdLocateDatabase"))->isHidden());
    // Canonical paths are compared, so a symbolic link or another spelling of the same folder does
    // not fail the test.
    EXPECT_EQ(QFileInfo(ts.session().dataFolder()).canonicalFilePath(), QFileInfo(other).canonicalFilePath());
    EXPECT_TRUE(main->findChild<QMenu*>(QStringLiteral("mnuFile"))->menuAction()->isVisible());
}

TEST_F(SignIn, FunctionKeysSwitchTestModeRepairAndLocate)
{
    createLogs(ts, {QStringLiteral("County Hunter - W1A.mdb")});
    open(ts.folder());
    // The caption as it stands before any key, with its path part, is the reference for the
    // toggles below.
    const QString original = main->versionCaption();

    QTest::keyClick(splash(), Qt::Key_F9);
    EXPECT_TRUE(ts.session().testMode());
    EXPECT_EQ(main->versionCaption(), QStringLiteral("Test Mode: \r\n") + original);
    QTest::keyClick(splash(), Qt::Key_F9);
    EXPECT_FALSE(ts.session().testMode());
    EXPECT_EQ(main->versionCaption(), original);

    // Answering No must leave both the caption and the repair flag alone.
    ts.prompt().expectAsk(QStringLiteral("delete all data from Calls you have entered"), Prompt::No);
    QTest::keyClick(splash(), Qt::Key_F8);
    EXPECT_EQ(main->versionCaption(), original);
    EXPECT_FALSE(splash()->logic().repairAddedCalls());
    ASSERT_FALSE(ts.prompt().shown().isEmpty());
    EXPECT_EQ(ts.prompt().shown().last().icon, Prompt::Icon::Critical);
    // With No as the default answer, a hasty Enter does not agree to the deletion.
    EXPECT_EQ(ts.prompt().shown().last().defaultAnswer, Prompt::No);

    ts.prompt().expectAsk(QStringLiteral("WARNING - WARNING"), Prompt::Yes);
    QTest::keyClick(splash(), Qt::Key_F8);
    EXPECT_TRUE(splash()->logic().repairAddedCalls());
    EXPECT_EQ(main->versionCaption(), QStringLiteral("Version: \r\n") + AppVersion::text() + QStringLiteral(" Repair Common"));
    QTest::keyClick(splash(), Qt::Key_F8); // off again, no question
    EXPECT_FALSE(splash()->logic().repairAddedCalls());
    // Turning the repair off does not bring back the first caption: the version remains, but the
    // path part is gone.
    EXPECT_EQ(main->versionCaption(), QStringLiteral("Version: \r\n") + AppVersion::text());

    QTest::keyClick(button(QStringLiteral("optCall_0")), Qt::Key_F6); // keys reach the screen from its buttons
    EXPECT_TRUE(splash()->logic().checkCallIds());
    QTest::keyClick(main.get(), Qt::Key_F6); // and from the main window around it
    EXPECT_FALSE(splash()->logic().checkCallIds());

    // A current call is set first so that F10 has something to clear.
    ts.session().setCurrentCall(QStringLiteral("W1A"));
    QTest::keyClick(splash(), Qt::Key_F10);
    EXPECT_TRUE(shownCalls().isEmpty());
    EXPECT_TRUE(button(QStringLiteral("optCall_0"))->text().isEmpty());
    EXPECT_FALSE(button(QStringLiteral("cmdLocateDatabase"))->isHidden());
    EXPECT_TRUE(ts.session().currentCall().isEmpty());
}

TEST_F(SignIn, ChoosingACallRunsTheSequenceAndTitlesTheMainWindow)
{
    // Provides the shared database, which the sequence needs in order to link the log. The
    // failed-link test leaves it out.
    FixtureBuilder(ts).installSmall();
    FixtureBuilder(ts).createLog(QStringLiteral("W1A"));
    FixtureBuilder(ts).createLog(QStringLiteral("KD9XYZ"));
    open(ts.folder());
    int paused = 0;
    // The pause is recorded and not waited for, so the test can check its length of 3000 ms
    // without taking that long.
    splash()->setPause([&paused](int ms) { paused = ms; });

    QTest::mouseClick(button(QStringLiteral("optCall_0")), Qt::LeftButton);

    EXPECT_EQ(main->windowTitle(), QStringLiteral("Vurida - KD9XYZ"));
    EXPECT_EQ(ts.session().appTitle(), QStringLiteral("Vurida - KD9XYZ"));
    EXPECT_EQ(paused, 3000);
    EXPECT_TRUE(main->versionCaption().endsWith(QStringLiteral("              Vurida Data Path: '") + ts.session().dataFolder()
                                                + QLatin1Char('\'')));
    EXPECT_TRUE(main->findChild<QMenu*>(QStringLiteral("mnuOptions"))->menuAction()->isVisible());
    EXPECT_NE(main->findChild<QAction*>(QStringLiteral("mnuIndependentCity_5001")), nullptr);

    // The sign-in screen is removed by a deferred delete, so its pointer turns null only after
    // those deletes have been carried out.
    flushDeferredDeletes();
    EXPECT_EQ(main->signInScreen(), nullptr);
    EXPECT_FALSE(main->isQuitting());

    // The next run starts with this call and folder.
    clsSettings again(ts.session());
    again.GetLastUser();
    EXPECT_EQ(again.LastUser(), QStringLiteral("KD9XYZ"));
    EXPECT_EQ(again.LastUserFolder(), ts.session().dataFolder());
}

TEST_F(SignIn, AFailedLinkAnsweredNoEndsTheProgram)
{
    // A log with a table in it (an empty file is refused as no log), and no shared database.
    ts.createDatabase(QStringLiteral("County Hunter - W1A.mdb"), QStringLiteral("CREATE TABLE Stand_In (x);"));
    open(ts.folder());
    // A sign-in that succeeds reaches this pause, as the test above shows with its 3000 ms, so
    // being called here means the sequence did not stop.
    splash()->setPause([](int) { ADD_FAILURE() << "the sequence went on after the failed link"; });

    ts.prompt().expectAsk(QStringLiteral("without copying 'County Hunter - Common'"), Prompt::No);
    QTest::mouseClick(button(QStringLiteral("optCall_0")), Qt::LeftButton);

    EXPECT_TRUE(main->isQuitting());
    // The title is still the one from before the sign-in, so no call was taken on.
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZELOR Vurida"));
}

} // namespace

namespace {

// As a new user would try it: a log that is no database, beside a sound one, in the folder.
TEST_F(SignIn, ACorruptLogIsRefusedWithOneMessageAndNoFileChanges)
{
    FixtureBuilder(ts).installSmall();
    FixtureBuilder(ts).createLog(QStringLiteral("W1A"));
    const QString corrupt = ts.filePath(QStringLiteral("County Hunter - W9JNK.mdb"));
    {
        QFile file(corrupt);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The bytes follow a fixed rule, so the file is the same in each run: 7 for i = 0, 138 for
        // i = 1, and 13 for i = 2, where 269 is cut to its low eight bits. They do not start with
        // the text that opens an SQLite file.
        for (int i = 0; i < 4096; ++i)
            file.putChar(char((i * 131 + 7) & 0xff));
    }
    // Connections are closed before the files are read, so that nothing still held open changes
    // them between the two snapshots.
    ts.session().closeAll();
    // Maps each file name to its bytes. A file that is added, removed or altered makes the two
    // maps differ, and hidden files count as well. A file that cannot be opened is entered as
    // empty.
    auto contents = [this] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(ts.folder()).entryList(QDir::Files | QDir::Hidden)) {
            QFile file(ts.filePath(name));
            files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
        }
        return files;
    };
    const auto before = contents();
    open(ts.folder());
    // The corrupt log is offered like the others, since the list goes by file names. The order
    // matters here, because W9JNK has to be on optCall_2 for the click below.
    ASSERT_EQ(shownCalls(), (QStringList{QStringLiteral("Vurida"), QStringLiteral("W1A"), QStringLiteral("W9JNK")}));
    splash()->setPause([](int) { ADD_FAILURE() << "the sign-in went on"; });

    ts.prompt().expectTell(QStringLiteral("County Hunter - W9JNK.mdb' cannot be used: it is not a database"));
    QTest::mouseClick(button(QStringLiteral("optCall_2")), Qt::LeftButton);

    // One box in all: the refusal is not followed by a second complaint from a later step.
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_TRUE(main->isQuitting());
    EXPECT_EQ(main->windowTitle(), QStringLiteral("ZELOR Vurida"));
    ts.session().closeAll();
    EXPECT_EQ(contents(), before);
}

} // namespace

} // namespace sign_in_test
