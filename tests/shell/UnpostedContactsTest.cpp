// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "books/AwardBookState.h"
#include "books/clsBook.h"
#include "core/DatabaseCheckSchedule.h"
#include "core/Session.h"
#include "core/UnpostedStore.h"
#include "directory/DirectoryLoad.h"
#include "logging/MobileRunKept.h"
#include "logging/screens/frmLogEntryMobile.h"
#include "qso/ModeLists.h"
#include "shell/screens/ProgramRun.h"
#include "shell/screens/frmMain.h"
#include "support/FakeClock.h"
#include "support/FixtureBuilder.h"
#include "support/RealMessageBoxes.h"
#include "support/ScriptedPrompt.h"
#include "support/TestSession.h"
#include "widgets/ScreenSwitching.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>

namespace unposted_contacts_test {

namespace {

const QString Asked = QStringLiteral("Not yet posted to the log: ");
const QString OfferedAgain = QStringLiteral("Kept when the program last ended, not yet posted: ");

void settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// What sign-in loads and the screens read.
void loadForScreens(Session& session)
{
    clsBook::Open(session);
    session.userSettings().GetPreferences();
    CountyHunters::GetAll(session);
    ModeLists::of(session).modes.LoadModes(session);
    ModeLists::of(session).subModes.LoadSubModes(session);
    AwardBookState::of(session).filter().LoadFilters(session);
}

// Types a mobile run into the screen as the user does: from Osceola, IA on 20 m SSB, 10:00 to
// 10:30 today, each call worked in Oglala Lakota, SD, each put into the grid.
void typeRun(frmLogEntryMobile& screen, const QStringList& calls)
{
    const auto find = [&screen](const char* name) {
        QWidget* widget = screen.findChild<QWidget*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    };
    const auto leaveTo = [&](const char* next) {
        find(next)->setFocus();
        settle();
    };
    const auto choose = [&](const char* name, const QString& text, const char* next) {
        auto* combo = static_cast<QComboBox*>(find(name));
        combo->setFocus();
        settle();
        combo->setCurrentIndex(combo->findText(text));
        settle();
        leaveTo(next);
    };
    const auto type = [&](const char* name, const QString& text, const char* next) {
        auto* edit = static_cast<QLineEdit*>(find(name));
        edit->setFocus();
        settle();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
        leaveTo(next);
    };
    choose("cmbMyState", QStringLiteral("IA"), "cmbMyCounty");
    choose("cmbMyCounty", QStringLiteral("Osceola"), "cmbBand");
    choose("cmbBand", QStringLiteral("20"), "cmbMode");
    choose("cmbMode", QStringLiteral("SSB"), "txtFrequency");
    type("txtStartTime", QStringLiteral("10:00"), "txtStopTime");
    type("txtStopTime", QStringLiteral("10:30"), "txtCalls");
    for (const QString& call : calls) {
        type("txtCalls", call, "cmbHisOperation");
        choose("cmbHisOperation", QStringLiteral("M"), "cmbHisState");
        choose("cmbHisState", QStringLiteral("SD"), "cmbHisCounty");
        choose("cmbHisCounty", QStringLiteral("Oglala Lakota"), "txtHisRST");
        auto* toGrid = static_cast<QPushButton*>(find("cmdButtons_11"));
        ASSERT_FALSE(toGrid->isHidden()) << "To Grid not offered for " << call.toStdString();
        toGrid->click();
        settle();
    }
}

// The main window over a signed-in session on the small data set, as after sign-in.
class UnpostedContacts : public ::testing::Test
{
protected:
    TestSession ts;
    std::unique_ptr<frmMain> main;
    // A posting shows its saved-QSO dialog and waits for its OK: given here.
    QTimer savedQsoOk;

    UnpostedContacts()
    {
        savedQsoOk.setInterval(20);
        QObject::connect(&savedQsoOk, &QTimer::timeout, [] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
                dialog && dialog->objectName() == QLatin1String("frmSavedQSO"))
                dialog->accept();
        });
        savedQsoOk.start();
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        ts.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
        loadForScreens(ts.session());
        setLastUserFolder(ts, QStringLiteral("None"), QStringLiteral("K1ABC"));
        openMainWindow();
    }
    ~UnpostedContacts() override
    {
        main.reset();
        flushDeferredDeletes();
        clearProgramEnd();
    }

    void openMainWindow()
    {
        main = std::make_unique<frmMain>(ts.session());
        UnloadScreen(main->signInScreen());
        flushDeferredDeletes();
        ShowAllMenus(main->menuBar());
        main->resize(frmMain::DefaultSize);
        main->show();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main.get()));
    }

    frmLogEntryMobile* mobile() { return loadedScreensOf<frmLogEntryMobile>(*main).value(0); }
    frmLogEntryMobile* openMobile()
    {
        EXPECT_TRUE(main->openScreen(QLatin1String(frmLogEntryMobile::FormName)));
        settle();
        return mobile();
    }
    // A mobile run of these calls in the grid, not yet posted.
    frmLogEntryMobile* runInGrid(const QStringList& calls = {QStringLiteral("w2def"), QStringLiteral("n3ghi")})
    {
        frmLogEntryMobile* screen = openMobile();
        EXPECT_NE(screen, nullptr);
        if (!screen)
            return nullptr;
        typeRun(*screen, calls);
        EXPECT_EQ(screen->grid().rowCount(), calls.size());
        return screen;
    }
    int storedQsos() { return ts.session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(); }
    UnpostedStore keptRuns() { return UnpostedStore(ts.session(), QLatin1String(frmLogEntryMobile::KeptKind)); }
};

// Closing the screen (its title-bar X) with contacts in the grid asks first: Cancel stays with
// every row, No closes and stores nothing, Yes posts the run and closes.
TEST_F(UnpostedContacts, ClosingAMobileRunAsksToPostDiscardOrStay)
{
    const struct {
        const char* name;
        Prompt::Answer answer;
        bool closes;
        int stored;
    } cases[] = {{"stay", Prompt::Cancel, false, 0}, {"discard", Prompt::No, true, 0}, {"post", Prompt::Yes, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        frmLogEntryMobile* screen = mobile() ? mobile() : runInGrid();
        ASSERT_NE(screen, nullptr);
        ASSERT_EQ(screen->grid().rowCount(), 2);
        const int before = storedQsos();
        ts.prompt().expectAsk(Asked + QStringLiteral("2 contacts in the grid."), c.answer);
        screen->close();
        flushDeferredDeletes();
        settle();
        ts.prompt().verify();
        EXPECT_EQ(mobile() == nullptr, c.closes);
        if (!c.closes) {
            EXPECT_EQ(mobile()->grid().rowCount(), 2) << "every row stays";
        }
        EXPECT_EQ(storedQsos(), before + c.stored);
    }
    // An empty grid closes without a question.
    frmLogEntryMobile* screen = openMobile();
    ASSERT_NE(screen, nullptr);
    screen->close();
    flushDeferredDeletes();
    EXPECT_EQ(mobile(), nullptr);
}

// File > Exit and the main window's close ask about the run before the program ends; Cancel
// keeps the program and the run.
TEST_F(UnpostedContacts, EndingTheProgramAsksAboutTheRunFirst)
{
    ASSERT_NE(runInGrid(), nullptr);
    ts.prompt().expectAsk(Asked, Prompt::Cancel);
    main->findChild<QAction*>(QStringLiteral("mnuFileExit"))->trigger();
    settle();
    ts.prompt().verify();
    EXPECT_FALSE(main->isQuitting());
    ASSERT_NE(mobile(), nullptr);
    EXPECT_EQ(mobile()->grid().rowCount(), 2);

    ts.prompt().expectAsk(Asked, Prompt::Cancel);
    main->close();
    settle();
    ts.prompt().verify();
    EXPECT_FALSE(main->isQuitting());
    EXPECT_TRUE(main->isVisible()) << "the main window stays open";
    ASSERT_NE(mobile(), nullptr);

    const int before = storedQsos();
    ts.prompt().expectAsk(Asked, Prompt::Yes);
    main->close();
    flushDeferredDeletes();
    settle();
    ts.prompt().verify();
    EXPECT_TRUE(main->isQuitting());
    EXPECT_EQ(storedQsos(), before + 2) << "posted before the end";
}

// The question is a real modal box over the screen it is about; Enter (its default button)
// stays, and the screen has the focus back for the next call.
TEST_F(UnpostedContacts, TheQuestionIsAModalBoxOverTheScreenAndEnterStays)
{
    frmLogEntryMobile* screen = runInGrid();
    ASSERT_NE(screen, nullptr);
    RealMessageBoxes boxes(ts.prompt());
    ts.prompt().expectAsk(Asked, Prompt::Cancel);
    ASSERT_EQ(ts.prompt().shown().size(), 0);
    screen->close();
    settle();
    ts.prompt().verify();
    ASSERT_EQ(boxes.closed().size(), 1);
    EXPECT_TRUE(boxes.closed().first().contains(Asked));
    ASSERT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_EQ(ts.prompt().shown().first().defaultAnswer, Prompt::Cancel);
    EXPECT_EQ(ts.prompt().shown().first().buttons, Prompt::Buttons::YesNoCancel);
    EXPECT_TRUE(screen->isVisible());
    EXPECT_EQ(QApplication::activeWindow(), screen);
    EXPECT_TRUE(screen->isAncestorOf(QApplication::focusWidget())) << "the focus is back on the screen";
}

// With no one to answer (a signal at logout) the run is kept beside the log, and the next start
// of the screen offers it: Later keeps it, Yes puts it back in the grid as it was.
TEST_F(UnpostedContacts, ARunKeptAtAnEndWithoutQuestionsIsOfferedAtTheNextStart)
{
    ASSERT_NE(runInGrid(), nullptr);
    const QList<MobileRunRow> rows = mobile()->grid().rows();
    main->EndWithoutQuestions();
    flushDeferredDeletes();
    settle();
    EXPECT_TRUE(main->isQuitting());
    EXPECT_EQ(mobile(), nullptr);
    const UnpostedStore::Kept kept = keptRuns().kept();
    ASSERT_TRUE(kept.contents.has_value()) << kept.error.toStdString();
    const std::optional<MobileRunKept> run = MobileRunKept::fromJson(*kept.contents);
    ASSERT_TRUE(run.has_value());
    EXPECT_EQ(run->rows.size(), 2);

    main.reset();
    flushDeferredDeletes();
    clearProgramEnd();
    openMainWindow();
    ts.prompt().expectAsk(OfferedAgain + QStringLiteral("2 contacts of a mobile run."), Prompt::Cancel);
    ASSERT_NE(openMobile(), nullptr);
    ts.prompt().verify();
    EXPECT_TRUE(mobile()->grid().isEmpty());
    EXPECT_TRUE(QFile::exists(keptRuns().path())) << "kept for a later start";

    mobile()->close();
    flushDeferredDeletes();
    ts.prompt().expectAsk(OfferedAgain, Prompt::Yes);
    frmLogEntryMobile* screen = openMobile();
    ASSERT_NE(screen, nullptr);
    ts.prompt().verify();
    ASSERT_EQ(screen->grid().rowCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(screen->grid().row(i).calls, rows.at(i).calls);
        EXPECT_EQ(screen->grid().row(i).time, rows.at(i).time);
        EXPECT_EQ(screen->grid().row(i).hisCountyId, rows.at(i).hisCountyId);
    }
    EXPECT_EQ(screen->findChild<QComboBox*>(QStringLiteral("cmbMyCounty"))->currentText(), QStringLiteral("Osceola"));
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("txtStopTime"))->text(), QStringLiteral("10:30"));
    EXPECT_FALSE(QFile::exists(keptRuns().path())) << "back on the screen, the file goes";

    // Posted from there, the run reaches the log as typed.
    const int before = storedQsos();
    ts.prompt().expectAsk(QStringLiteral("Do you want to post the grid contacts ?"), Prompt::Yes);
    screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_10"))->click();
    settle();
    ts.prompt().verify();
    EXPECT_EQ(storedQsos(), before + 2);
}

// Put back from the Log menu after a real box's Yes, the run comes to the front, not the main
// window the box was over, with the focus in the call field for the next contact.
TEST_F(UnpostedContacts, ARunPutBackComesToTheFrontWithTheFocusInItsCallField)
{
    ASSERT_NE(runInGrid(), nullptr);
    main->EndWithoutQuestions();
    flushDeferredDeletes();
    settle();
    main.reset();
    flushDeferredDeletes();
    clearProgramEnd();
    openMainWindow();

    RealMessageBoxes boxes(ts.prompt());
    ts.prompt().expectAsk(OfferedAgain, Prompt::Yes);
    auto* item = main->findChild<QAction*>(QStringLiteral("mnuLogMobile"));
    ASSERT_NE(item, nullptr);
    item->trigger();
    const bool inFront = QTest::qWaitFor([this] { return mobile() && QApplication::activeWindow() == mobile(); }, 3000);
    ts.prompt().verify();
    ASSERT_NE(mobile(), nullptr);
    EXPECT_TRUE(inFront) << "active: " << (QApplication::activeWindow() ? QApplication::activeWindow()->objectName().toStdString() : "none");
    EXPECT_EQ(mobile()->grid().rowCount(), 2);
    // The box's owner may take its activation back late on a real desktop: the screen stays in front.
    QTest::qWait(300);
    EXPECT_EQ(QApplication::activeWindow(), mobile());
    EXPECT_EQ(QApplication::focusWidget(), mobile()->findChild<QLineEdit*>(QStringLiteral("txtCalls")));
}

// A kept file that cannot be read is named and left as it is.
TEST_F(UnpostedContacts, ADamagedKeptFileIsNamedAndLeft)
{
    QFile file(keptRuns().path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{ \"kind\": \"mobile run\", \"rows\": [");
    file.close();
    ts.prompt().expectTell(keptRuns().path());
    ASSERT_NE(openMobile(), nullptr);
    ts.prompt().verify();
    EXPECT_TRUE(QFile::exists(keptRuns().path()));
    EXPECT_TRUE(mobile()->grid().isEmpty());
}

// The child side of the signal test below: the program over the folder the parent made, a run in
// the grid, then the program's own run until it ends. Skipped unless the parent started it.
TEST(UnpostedSignalChild, RunsUntilTheProgramEnds)
{
    const QString folder = qEnvironmentVariable("VURIDA_SIGNAL_CHILD_FOLDER");
    if (folder.isEmpty())
        GTEST_SKIP() << "started by SignalEnd only";
    SettingsStore settings(qEnvironmentVariable("VURIDA_SIGNAL_CHILD_SETTINGS"));
    ScriptedPrompt prompt;
    prompt.allowAnyTell();
    FakeClock clock;
    clock.set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
    Session session(settings, prompt, clock);
    session.setDataFolder(folder);
    session.setCurrentCall(QStringLiteral("K1ABC"));
    // As sign-in does: the log is in use until the program ends cleanly.
    DatabaseCheckSchedule::inUse(settings, {session.logPath()});
    loadForScreens(session);
    frmMain mainWindow(session);
    // As after sign-in: the main window's load starts with no one signed in.
    session.setCurrentCall(QStringLiteral("K1ABC"));
    UnloadScreen(mainWindow.signInScreen());
    flushDeferredDeletes();
    mainWindow.show();
    ASSERT_TRUE(mainWindow.openScreen(QLatin1String(frmLogEntryMobile::FormName)));
    settle();
    frmLogEntryMobile* screen = loadedScreensOf<frmLogEntryMobile>(mainWindow).value(0);
    ASSERT_NE(screen, nullptr);
    typeRun(*screen, {QStringLiteral("w2def"), QStringLiteral("n3ghi"), QStringLiteral("k7abc")});
    ASSERT_EQ(screen->grid().rowCount(), 3);
    // Said once the program's loop runs, so the signal finds its handler in place.
    QTimer::singleShot(0, [] {
        std::printf("READY\n");
        std::fflush(stdout);
    });
    const int exitCode = RunProgram(mainWindow, session, settings);
    std::printf("ENDED %d\n", exitCode);
    std::fflush(stdout);
}

// SIGTERM (a logout, kill) ends the program as Quit does: the run in the grid is kept beside
// the log and the log is marked closed cleanly, so the next sign-in needs no full check.
TEST(UnpostedSignalEnd, SigtermKeepsTheRunAndEndsCleanly)
{
    TestSession ts;
    FixtureBuilder(ts).installSmall();
    FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
    const QString logPath = ts.session().logPath();
    const QString settingsPath = ts.settings().path();
    ts.session().closeAll();

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("VURIDA_SIGNAL_CHILD_FOLDER"), ts.folder());
    environment.insert(QStringLiteral("VURIDA_SIGNAL_CHILD_SETTINGS"), settingsPath);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=UnpostedSignalChild.*")});
    ASSERT_TRUE(child.waitForStarted(-1));
    QByteArray output;
    while (!output.contains("READY\n") && child.state() == QProcess::Running) {
        child.waitForReadyRead(1000);
        output += child.readAllStandardOutput();
    }
    ASSERT_TRUE(output.contains("READY\n")) << output.toStdString();
    child.terminate(); // SIGTERM
    ASSERT_TRUE(child.waitForFinished(-1));
    output += child.readAllStandardOutput();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended, not killed by the signal";
    EXPECT_TRUE(output.contains("ENDED 0")) << output.toStdString();

    SettingsStore after(settingsPath);
    EXPECT_FALSE(DatabaseCheckSchedule::due(after, logPath)) << "the clean-end mark was written";
    const UnpostedStore::Kept kept = UnpostedStore(ts.session(), QLatin1String(frmLogEntryMobile::KeptKind)).kept();
    ASSERT_TRUE(kept.contents.has_value()) << kept.error.toStdString();
    const std::optional<MobileRunKept> run = MobileRunKept::fromJson(*kept.contents);
    ASSERT_TRUE(run.has_value());
    ASSERT_EQ(run->rows.size(), 3);
    EXPECT_EQ(run->rows.at(2).calls.toUpper(), QStringLiteral("K7ABC"));
    EXPECT_EQ(run->myCounty, QStringLiteral("Osceola"));
}

} // namespace

} // namespace unposted_contacts_test
