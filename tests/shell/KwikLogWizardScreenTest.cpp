// SPDX-License-Identifier: GPL-3.0-or-later
#include "../transfer/KwikLogFiles.h"

#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"
#include "support/TableText.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/screens/frmImportKwikLog.h"
#include "widgets/UCThinking.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

namespace kwik_log_wizard_screen_test {

namespace {

// The text of the question that comes before the wizard's first step; several tests script their
// answer to it.
const QString kCaution = QStringLiteral("Caution - This conversion will delete all contacts");

// Fixture for the conversion wizard. SetUp makes the main window, an empty KwikLog folder and the
// states; writeFolder() fills the folder, open() gives the wizard, and proceedTo() presses it
// forward to a step, scripting the prompts on the way. logAndDirectory() is taken before and after
// an action that must change nothing. A committed wizard ends the program when it is closed, so a
// test that commits has to replace that action first.
class KwikLogWizardScreen : public SmallLogTest
{
protected:
    std::unique_ptr<frmMain> main;
    QString folder;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // A fixed clock keeps the results independent of the day of the run. The contacts below
        // are dated May 2019 or earlier, so they lie in its past.
        t.clock().set(QDateTime(QDate(2019, 6, 1), QTime(12, 0), Qt::UTC));
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
        clsSettings& settings = session().userSettings();
        settings.setLastUser(QStringLiteral("K1ABC"));
        settings.setLastUserFolder(QStringLiteral("None"));
        settings.SaveLastUser();
        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QStringLiteral("K1ABC"));
        main->resize(frmMain::DefaultSize);
        main->show();
        folder = t.filePath(QStringLiteral("KwikLog"));
        QDir().mkpath(folder);
        // The 50 states whose book files a conversion needs.
        for (const char* state : {"AK", "AL", "AR", "AZ", "CA", "CO", "CT", "DE", "FL", "GA", "HI", "IA", "ID", "IL", "IN", "KS", "KY",
                                  "LA", "MA", "MD", "ME", "MI", "MN", "MO", "MS", "MT", "NC", "ND", "NE", "NH", "NJ", "NM", "NV", "NY",
                                  "OH", "OK", "OR", "PA", "RI", "SC", "SD", "TN", "TX", "UT", "VA", "VT", "WA", "WI", "WV", "WY"})
            db().exec(QStringLiteral("INSERT OR IGNORE INTO [States] ([State ID], [State]) VALUES (?, ?)"), {state, state});
    }
    // Takes the wizards' end-program action away before the main window is destroyed. Otherwise
    // destroying a committed wizard could call a lambda that refers to a local variable of a test
    // that has already returned.
    void TearDown() override
    {
        for (QWidget* screen : main->loadedScreens())
            if (auto* wizard = qobject_cast<frmImportKwikLog*>(screen))
                wizard->setEndProgram({});
        // The window was built on the session, so it has to go before the base class takes the
        // session down.
        main.reset();
        SmallLogTest::TearDown();
    }

    // The descriptions are read from the source tree's help folder. Form_Load() comes after the
    // folder is set, so that the first step is loaded from there.
    frmImportKwikLog* open()
    {
        EXPECT_TRUE(main->openScreen(QStringLiteral("frmImportKwikLog")));
        for (QWidget* loaded : main->loadedScreens())
            if (auto* s = qobject_cast<frmImportKwikLog*>(loaded)) {
                s->setDescriptionFolder(QStringLiteral(VURIDA_SOURCE_DIR "/help/kwiklog"));
                s->Form_Load();
                return s;
            }
        return nullptr;
    }
    // A KwikLog folder: one QSO file of twelve contacts, and the book file of every state
    // but those left out (AK with a record size, the others empty).
    void writeFolder(const QStringList& leftOut = {})
    {
        using namespace KwikLogFiles;
        QByteArray qsos;
        for (int day = 1; day <= 12; ++day) {
            Qso q;
            // Dates are year, month and day with two digits each: 190501 for the first contact to
            // 190512 for the last.
            q.date = QStringLiteral("1905%1").arg(day, 2, 10, QLatin1Char('0')).toLatin1();
            qsos += q.bytes();
        }
        write(QDir(folder).filePath(QStringLiteral("K1ABC.QSO")), qsos);
        // The names come from the same state list that the conversion uses, so the folder matches
        // it. An empty file is enough for a state to count as present.
        for (const QString& state : KwikLogConversion::StateList(session())) {
            if (leftOut.contains(state))
                continue;
            QByteArray bytes;
            if (state == QLatin1String("AK"))
                bytes = newerRecord(40, "FIRST").repeated(4);
            write(QDir(folder).filePath(state), bytes);
        }
    }
    // Each test handles one step and falls through to the next, so a single call can go from the
    // introduction to the last check. It only moves forward, and does nothing for steps already
    // passed. Each answer is scripted just before the press that needs it. The final ASSERT leaves
    // only this helper, not the calling test.
    void proceedTo(frmImportKwikLog* w, KwikLogWizard::Step step)
    {
        if (w->wizard().step() == KwikLogWizard::Step::Introduction) {
            t.prompt().expectAsk(kCaution, Prompt::Ok);
            w->cmdButtons(51)->click();
        }
        // The step is left only when a later one is wanted; otherwise the wizard would ask for a
        // file that the caller means to script itself.
        if (w->wizard().step() == KwikLogWizard::Step::FindDirectory && step != KwikLogWizard::Step::FindDirectory) {
            t.prompt().expectFile(QStringLiteral("Open"), QDir(folder).filePath(QStringLiteral("K1ABC.QSO")));
            w->cmdButtons(51)->click();
        }
        if (w->wizard().step() == KwikLogWizard::Step::AddOrDeleteQsoFiles && step == KwikLogWizard::Step::VerifyAll50States)
            w->cmdButtons(51)->click();
        ASSERT_EQ(w->wizard().step(), step);
    }
    // The directory rows are sorted by Call ID, so two snapshots are equal whenever the rows are,
    // whatever order the table returns them in.
    QStringList logAndDirectory()
    {
        return DumpTables(db(), QStringLiteral("Temp - QSOs"))
               + QueryRows(db(), QStringLiteral("SELECT * FROM [County Hunters] ORDER BY [Call ID]"));
    }
};

TEST_F(KwikLogWizardScreen, OpensAtTheIntroductionAndFitsBothSizes)
{
    frmImportKwikLog* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Import: K1ABC"));
    EXPECT_TRUE(w->rtbStepDescription()->toPlainText().contains(QLatin1String("KwikLog")));
    EXPECT_FALSE(w->cmdButtons(51)->isHidden());
    EXPECT_TRUE(w->cmdButtons(52)->isHidden());
    // Home county O'Brien IA is in the directory: its fix is offered and chosen.
    EXPECT_EQ(w->ckbAutoFix(1)->text(), QStringLiteral("Set My County to 'O'Brien IA' if My Operation is Not Mobile"));
    EXPECT_TRUE(w->ckbAutoFix(1)->isChecked() && w->ckbAutoFix(1)->isEnabled());
    // Leaves any maximised state, so that the wizard can be given the sizes to be measured.
    w->showNormal();
    ExpectFitsAtBothSizes(w, QStringLiteral("frmImportKwikLog"));

    // Expand gives the description the screen, Reduce brings the frames back.
    w->cmdButtons(53)->click();
    // The caption names what the next press will do, so it reads Reduce while the description is
    // expanded.
    EXPECT_EQ(w->cmdButtons(53)->text(), QStringLiteral("Reduce"));
    // The box may be hidden itself or sit in a hidden frame; isVisibleTo() covers the second case.
    EXPECT_TRUE(w->ckbAutoFix(0)->isHidden() || !w->ckbAutoFix(0)->isVisibleTo(w));
    w->cmdButtons(53)->click();
    EXPECT_EQ(w->cmdButtons(53)->text(), QStringLiteral("Expand"));
    EXPECT_TRUE(w->ckbAutoFix(0)->isVisibleTo(w));
}

TEST_F(KwikLogWizardScreen, CancelAtTheCautionChangesNothing)
{
    const QStringList before = logAndDirectory();
    // A QPointer becomes null when the wizard is deleted, so the check after the cancel can be
    // made whether the wizard was deleted or only hidden.
    QPointer<frmImportKwikLog> w = open();
    ASSERT_TRUE(w);
    t.prompt().expectAsk(kCaution, Prompt::Cancel);
    w->cmdButtons(51)->click();
    // Deletions asked for with deleteLater() wait for the event loop, which does not run here, so
    // they are carried out explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(w && w->isVisible());
    EXPECT_EQ(logAndDirectory(), before);
}

TEST_F(KwikLogWizardScreen, WithATeamMateYesKeepsTheAddedCallsAndNoDeletesThem)
{
    // The second question depends on this call: it is expected only because the user has a team
    // mate.
    CountyHunterDirectory::of(session()).own().setTeamMateCall(QStringLiteral("N3GHI"));
    for (const Prompt::Answer answer : {Prompt::Yes, Prompt::No}) {
        // A wizard of its own for each answer, made directly and not through the main window, so
        // the first round leaves no step or choice behind for the second.
        frmImportKwikLog w(*main);
        w.Form_Load();
        t.prompt().expectAsk(kCaution, Prompt::Ok).expectAsk(QStringLiteral("Have you already converted:\r\n\r\nN3GHI???"), answer);
        w.cmdButtons(51)->click();
        EXPECT_EQ(w.wizard().step(), KwikLogWizard::Step::FindDirectory);
        // No means that the mate's log has not been converted yet, so the calls added earlier are
        // to be deleted; Yes keeps them.
        EXPECT_EQ(w.wizard().deleteNewCalls(), answer == Prompt::No);
    }
}

TEST_F(KwikLogWizardScreen, NoFileAndAMissingStateKeepTheStep)
{
    writeFolder({QStringLiteral("HI")});
    frmImportKwikLog* w = open();
    ASSERT_NE(w, nullptr);
    proceedTo(w, KwikLogWizard::Step::FindDirectory);
    // An empty name is what a dismissed file dialog returns. The wizard reports it and stays where
    // it is.
    t.prompt().expectFile(QStringLiteral("Open"), QString()).expectTell(QStringLiteral("Invalid File Name - Try Again"));
    w->cmdButtons(51)->click();
    EXPECT_EQ(w->wizard().step(), KwikLogWizard::Step::FindDirectory);

    // Goes on from the same step with a valid file, which also shows that the failed attempt did
    // no lasting harm.
    proceedTo(w, KwikLogWizard::Step::VerifyAll50States);
    // Makes sure that HI is missing from the folder only and not from the state list, where its
    // absence would hide the fault the step has to report.
    ASSERT_EQ(KwikLogConversion::StateList(session()).size(), 50);
    t.prompt().expectTell(QStringLiteral("Missing the following states: HI"));
    w->cmdButtons(51)->click();
    EXPECT_EQ(w->wizard().step(), KwikLogWizard::Step::VerifyAll50States);
    EXPECT_TRUE(t.prompt().allSatisfied());
}

TEST_F(KwikLogWizardScreen, ARunReplacesTheLogAndClosingTheWizardThenEndsTheProgram)
{
    writeFolder();
    frmImportKwikLog* w = open();
    ASSERT_NE(w, nullptr);
    bool ended = false;
    // Replaces the real end of the program, which would stop the whole test run, with a flag.
    w->setEndProgram([&] { ended = true; });
    proceedTo(w, KwikLogWizard::Step::VerifyAll50States);
    // The whole conversion runs inside this click, so its outcome can be checked on the next line.
    w->cmdButtons(51)->click();
    EXPECT_TRUE(w->committed());
    // After the commit the main window stays hidden and only the wizard remains; closing the
    // wizard is then what ends the program.
    EXPECT_FALSE(main->isVisible());
    EXPECT_TRUE(w->isVisible());
    // Exactly the twelve contacts of the folder's QSO file are in the log.
    EXPECT_EQ(QueryRows(db(), QStringLiteral("SELECT count(*) FROM [QSO - Master]")), QStringList{"12"});
    EXPECT_EQ(w->txtBoxes(40)->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->rtbStepDescription()->toPlainText().contains(QLatin1String("complete")));
    w->showNormal();
    ExpectFitsAtBothSizes(w, QStringLiteral("frmImportKwikLog-done"));
    w->close();
    EXPECT_TRUE(ended);
}

// The base fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class KwikLogWizardRunAtSize : public KwikLogWizardScreen, public ::testing::WithParamInterface<QSize>
{
};

// While a run goes on its progress panel shows every caption whole: the panel grows with its
// captions ("Processing Record:", "Checking For Duplicate State Records:") at once, also when
// Proceed was pressed through a posted event (as the desktop's accessibility bus presses it)
// and the run holds the event loop that would deliver the panel's layout requests.
TEST_P(KwikLogWizardRunAtSize, TheProgressPanelShowsItsCaptionsWhole)
{
    writeFolder();
    {
        // Enough contacts that the run lets the screen be drawn several times (every 100 ms),
        // also where a commit costs no disk sync.
        using namespace KwikLogFiles;
        QByteArray qsos;
        // The remainders keep every date valid: years 10 to 18, months 1 to 12, days 1 to 28. For
        // i = 57 the call is W7X57 and the date 131002. There are 100 different calls in all.
        for (int i = 0; i < 40000; ++i) {
            Qso q;
            q.call = QStringLiteral("W%1X%2").arg(i % 10).arg(i % 100, 2, 10, QLatin1Char('0')).toLatin1();
            q.date = QStringLiteral("%1%2%3").arg(10 + i % 9).arg(1 + i % 12, 2, 10, QLatin1Char('0')).arg(1 + i % 28, 2, 10, QLatin1Char('0')).toLatin1();
            qsos += q.bytes();
        }
        // Overwrites the twelve contacts that writeFolder() put under the same name, leaving its
        // state files in place.
        write(QDir(folder).filePath(QStringLiteral("K1ABC.QSO")), qsos);
    }
    frmImportKwikLog* w = open();
    ASSERT_NE(w, nullptr);
    // The run commits, so the end-program action is taken away at once and cannot stop the tests
    // when the window is closed.
    w->setEndProgram({});
    w->showNormal();
    proceedTo(w, KwikLogWizard::Step::VerifyAll50States);
    w->resize(GetParam());
    QStringList cut;
    // Holds the captions that were cut at the previous look. A caption is reported only when it is
    // cut twice in a row, which gives the layout one redraw to catch up.
    QStringList cutBefore;
    int looks = 0;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, w, [&] {
        UCThinking* panel = w->UCProcess();
        // Looks made before the panel appears do not count, or they would satisfy the minimum
        // checked at the end.
        if (!panel->isVisible())
            return;
        ++looks;
        // A caption still cut the next time the run lets the screen be drawn is what the user sees.
        QStringList cutNow;
        for (const QLabel* label : panel->findChildren<QLabel*>()) {
            // Label positions are relative to their parent, so they are mapped to the wizard
            // before being compared with its area.
            const QRect inWindow(label->mapTo(w, QPoint(0, 0)), label->size());
            // A caption is cut when its label is narrower than the text needs, or when a part of
            // the label lies outside the window.
            if (!label->text().isEmpty() && (label->width() < label->sizeHint().width() || !w->rect().contains(inWindow)))
                cutNow << label->objectName() + QStringLiteral(" \"") + label->text() + QLatin1Char('"');
        }
        for (const QString& what : cutNow)
            if (cutBefore.contains(what) && !cut.contains(what))
                cut << what;
        cutBefore = cutNow;
    });
    // An interval of 0 fires whenever events are processed, so the look happens each time the run
    // lets the screen be drawn.
    look.start(0);
    // The queued click is delivered by the event loop inside qWaitFor(), so the run starts within
    // the handling of a posted event, the case this test is about.
    QMetaObject::invokeMethod(w->cmdButtons(51), &QPushButton::click, Qt::QueuedConnection);
    // Waits at most two minutes; the captions are collected by the timer in the meantime.
    EXPECT_TRUE(QTest::qWaitFor([w] { return w->committed(); }, 120000));
    look.stop();
    // An empty list of cut captions proves nothing unless the panel was looked at, so more than
    // two looks are required.
    EXPECT_GT(looks, 2) << "the run let the screen be drawn";
    EXPECT_TRUE(cut.isEmpty()) << cut.join(QStringLiteral(", ")).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Sizes, KwikLogWizardRunAtSize, ::testing::Values(SmallestWindowSize, MaximisedWindowSize),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             // Width and height joined by an "x" give a name made only of letters
                             // and digits, as gtest requires.
                             return std::to_string(info.param.width()) + "x" + std::to_string(info.param.height());
                         });

TEST_F(KwikLogWizardScreen, AStoppedRunBringsTheMainWindowBack)
{
    writeFolder();
    frmImportKwikLog* w = open();
    ASSERT_NE(w, nullptr);
    proceedTo(w, KwikLogWizard::Step::VerifyAll50States);
    // Taken when all steps before the run are done, so a difference afterwards can come only from
    // the run.
    const QStringList before = logAndDirectory();
    // Cancel pressed on the progress panel as soon as the run shows it.
    QTimer poke;
    // The click further down does not return until the run is over, so Cancel has to be pressed
    // from a timer that fires while the run processes events.
    QObject::connect(&poke, &QTimer::timeout, w, [w] {
        if (w->UCProcess()->isVisible())
            if (auto* cancel = w->UCProcess()->findChild<QPushButton*>())
                cancel->click();
    });
    poke.start(0);
    // The question about terminating is scripted before the run starts, since it comes up inside
    // it.
    t.prompt().allowAnyTell();
    t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
    w->cmdButtons(51)->click();
    // Stopped straight after the run, so that no later event loop presses the button again.
    poke.stop();
    EXPECT_FALSE(w->committed());
    // A run that was stopped must undo the hiding of the main window as well as leave the data as
    // it was.
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(logAndDirectory(), before);
    w->close();
}

} // namespace

} // namespace kwik_log_wizard_screen_test
