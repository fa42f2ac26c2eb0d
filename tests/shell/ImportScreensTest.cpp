// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "widgets/UCThinking.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"
#include "transfer/SlashCallFixer.h"
#include "transfer/screens/frmADICallFixer.h"
#include "transfer/screens/frmImportADIF.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace import_screens_test {

namespace {

// Hands a focus event straight to the widget, so the result does not depend on the window being
// active on the desktop. The handlers have run when it returns, and the next line can check their
// effect. The application's real focus widget does not change.
void sendFocus(QWidget* w, QEvent::Type type, Qt::FocusReason reason = Qt::TabFocusReason)
{
    // The event can live on the stack because sendEvent() delivers it before returning and does
    // not take ownership; a posted event would have to be on the heap.
    QFocusEvent e(type, reason);
    QCoreApplication::sendEvent(w, &e);
}

// One call with the result expected from each of the four choices. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct SlashCase {
    const char* name;
    const char* call;
    const char* autoSelected;
    const char* left;
    const char* right;
    const char* deleted;
};

class SlashCallChoices : public ::testing::TestWithParam<SlashCase> {};

// Left and right split at the first slash, while deleting takes out every slash: AB/CDEF/GH gives
// AB, CDEF/GH and ABCDEFGH.
TEST_P(SlashCallChoices, OfferTheParts)
{
    const SlashCase& c = GetParam();
    const QString call = QLatin1String(c.call);
    EXPECT_EQ(SlashCallFixer::AutoSelect(call), QLatin1String(c.autoSelected));
    EXPECT_EQ(SlashCallFixer::SelectLeft(call), QLatin1String(c.left));
    EXPECT_EQ(SlashCallFixer::SelectRight(call), QLatin1String(c.right));
    EXPECT_EQ(SlashCallFixer::DeleteSlash(call), QLatin1String(c.deleted));
}

// With one slash the longer part is selected automatically, whichever side it is on. AB/CDEF/GH
// has two slashes and ends of equal length, and comes back whole, although its right part CDEF/GH
// is longer than AB.
INSTANTIATE_TEST_SUITE_P(Table, SlashCallChoices,
    ::testing::Values(SlashCase{"LongerLeft", "ABCDE/FG", "ABCDE", "ABCDE", "FG", "ABCDEFG"},
                      SlashCase{"LongerRight", "AB/CDEF", "CDEF", "AB", "CDEF", "ABCDEF"},
                      SlashCase{"EqualEndsKept", "AB/CDEF/GH", "AB/CDEF/GH", "AB", "CDEF/GH", "ABCDEFGH"}),
    [](const auto& info) { return std::string(info.param.name); });

// Fixture that makes K1ABC the last user and shows the main window. Tests of the call fixer put
// rows in the staging table with stage(); tests of the import screen get it from openImport() and
// script the prompts before they start an import.
class ImportScreens : public SmallLogTest
{
protected:
    std::unique_ptr<frmMain> main;

    void SetUp() override
    {
        SmallLogTest::SetUp();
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
    }

    // Writes straight to the staging table, without an import. Repeated calls give repeated rows,
    // which the fixer test needs.
    void stage(const QStringList& calls)
    {
        for (const QString& call : calls)
            db().exec(QStringLiteral("INSERT INTO [Temp - QSOs] ([Record ID], [Call]) VALUES (1, ?)"), {call});
    }

    // Uses EXPECT because the fatal ASSERT macros work only in functions that return void. Callers
    // therefore check the result for null themselves.
    frmImportADIF* openImport()
    {
        EXPECT_TRUE(main->openScreen(QStringLiteral("frmImportADIF")));
        for (QWidget* loaded : main->loadedScreens())
            if (auto* s = qobject_cast<frmImportADIF*>(loaded))
                return s;
        return nullptr;
    }
};

TEST_F(ImportScreens, FixerWalksTheSlashCallsAndWritesTheChoice)
{
    // Three of the four rows hold a slash, which is the total the fixer shows. W2DEF is there to
    // prove that a plain call is passed over and left unchanged.
    stage({"ABCDE/FG", "ABCDE/FG", "AB/CDEF/GH", "W2DEF"});
    frmADICallFixer fixer(session());
    fixer.show();
    fixer.cmdGetSlashCalls_Click();
    // "/" sorts before "C", so AB/CDEF/GH comes up ahead of ABCDE/FG although it was staged after
    // it.
    EXPECT_EQ(fixer.lblCallWithASlash()->text(), QStringLiteral("AB/CDEF/GH"));
    // The automatic choice leaves a call with equal ends as it is, so the proposed call is the
    // same as the original.
    EXPECT_EQ(fixer.lblCall()->text(), QStringLiteral("AB/CDEF/GH"));
    EXPECT_EQ(fixer.lblTotalRecords()->text(), QStringLiteral("Total Records: 3"));
    fixer.grab().save(ScreenshotPath(QStringLiteral("frmADICallFixer")));

    fixer.cmdSelectRight_Click();
    fixer.cmdSelectOK_Click(); // CDEF/GH comes back as the next call with a "/"
    EXPECT_EQ(fixer.lblCallWithASlash()->text(), QStringLiteral("ABCDE/FG"));
    // One OK changes both ABCDE/FG rows: the next call is already CDEF/GH, and the table ends with
    // ABCDE twice.
    fixer.cmdSelectOK_Click(); // auto-selected ABCDE
    EXPECT_EQ(fixer.lblCallWithASlash()->text(), QStringLiteral("CDEF/GH"));
    // The next OK leaves no call with a slash, so the closing message must be scripted before it
    // is pressed.
    t.prompt().expectTell(QStringLiteral("No More Records"));
    fixer.cmdDeleteSlash_Click();
    fixer.cmdSelectOK_Click();
    // isHidden() asks for the widget's own state: the fixer must have hidden the frame and brought
    // out Done.
    EXPECT_FALSE(fixer.cmdDone()->isHidden());
    EXPECT_TRUE(fixer.fraFix()->isHidden());

    QStringList calls;
    RecordSet rs = db().query(QStringLiteral("SELECT [Call] FROM [Temp - QSOs] ORDER BY [Call]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        calls << rs.text(QStringLiteral("Call"));
    EXPECT_EQ(calls, (QStringList{"ABCDE", "ABCDE", "CDEFGH", "W2DEF"}));
}

TEST_F(ImportScreens, NewImportIsConfirmedTwice)
{
    frmImportADIF* screen = openImport();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->optImportType(1)->isChecked());
    EXPECT_FALSE(screen->cmdButtons(10)->isHidden() && screen->cmdButtons(10)->isVisibleTo(screen));
    // Lets pending layout work finish, so that the size hints below are those of the laid-out
    // screen.
    QCoreApplication::processEvents();
    // Everything fits in the main window at its first-run size.
    EXPECT_LE(screen->minimumSizeHint().width(), frmMain::DefaultSize.width());
    EXPECT_LE(screen->minimumSizeHint().height(), frmMain::DefaultSize.height() - 60);
    screen->grab().save(ScreenshotPath(QStringLiteral("frmImportADIF")));
    ExpectFitsAtBothSizes(screen, QStringLiteral("frmImportADIF"));

    // No refuses the change of type: the append option is checked again although the other one was
    // clicked.
    t.prompt().expectAsk(QStringLiteral("Warning this Import Option will delete all your existing data"), Prompt::No);
    screen->optImportType(0)->click();
    EXPECT_TRUE(screen->optImportType(1)->isChecked());

    // Here Cancel is the answer that keeps New Import selected, the opposite of what the button's
    // name suggests.
    t.prompt().expectAsk(QStringLiteral("Warning this Import Option will delete all your existing data"), Prompt::Cancel);
    screen->optImportType(0)->click();
    EXPECT_TRUE(screen->optImportType(0)->isChecked());

    // Neither the notice nor a file choice is scripted after this second warning, so the import is
    // expected to end with this answer.
    t.prompt().expectAsk(QStringLiteral("2nd warning this Import Option will delete all your existing data"), Prompt::Cancel);
    screen->StartADIFImport();
    t.prompt().verify();
}

TEST_F(ImportScreens, ImportRunsFromTheScreenAndRefusesLongFileNames)
{
    frmImportADIF* screen = openImport();
    ASSERT_NE(screen, nullptr);
    // The fixer callback does nothing, so the import goes on without a window for slash calls that
    // would wait for the user.
    screen->setSlashCallFixer([] {});
    const QString longName = t.filePath(QStringLiteral("a-name-of-thirty-chars-1.adi")); // 28 characters
    t.prompt().expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    t.prompt().expectFile(QStringLiteral("Open"), longName);
    // The name is refused after the file has been chosen, and the same screen must then be able to
    // run a second import.
    t.prompt().expectTell(QStringLiteral("Exceeds 25 characters"));
    screen->StartADIFImport();

    const QString path = t.filePath(QStringLiteral("log.adi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The number in a tag is the length of its value: "MD,Montgomery" is 13 characters, hence
    // CNTY:13. A changed value needs a changed length.
    f.write("<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57"
            "<CNTY:13>MD,Montgomery<EOR>");
    // Closing writes the buffered text to disk; the import opens the file by its path and would
    // otherwise find it incomplete.
    f.close();
    t.prompt().allowAnyTell();
    t.prompt().expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    t.prompt().expectFile(QStringLiteral("Open"), path);
    t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
    screen->StartADIFImport();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Call] FROM [QSO - Master]")).toString(), QStringLiteral("W2DEF"));
    // Button 11 is the one that leads to the import problems screen. It is on offer after a
    // finished run, and the progress panel has gone.
    EXPECT_FALSE(screen->cmdButtons(11)->isHidden());
    EXPECT_TRUE(screen->ucADIF()->isHidden());
}

// The closing box counts what was stored, what was read and not converted, and what could not
// be read, names a last record the file cut off, and says where the error file is.
TEST_F(ImportScreens, TheClosingBoxCountsWhatWasStoredAndWhatWasNot)
{
    frmImportADIF* screen = openImport();
    ASSERT_NE(screen, nullptr);
    screen->setSlashCallFixer([] {});
    const QString path = t.filePath(QStringLiteral("cut.adi"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Six records in three pairs. The first two are stored. The one without a call and the one
    // with a 12-character frequency are read but not converted. The one with the length "x" and
    // the last, which has no <EOR>, could not be read. Hence 2, 2 and 2 in the closing box.
    f.write("<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
            "<CALL:5>N3GHI<QSO_DATE:8>20190301<TIME_ON:4>1300<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
            // No call, and a frequency too long: read, not converted.
            "<QSO_DATE:8>20190301<TIME_ON:4>1400<BAND:3>20m<MODE:3>SSB<EOR>\r\n"
            "<CALL:5>W2DEF<QSO_DATE:8>20190301<FREQ:12>14.250000000<EOR>\r\n"
            // A tag that cannot be read, and a last record the file ends before its end marker.
            "<CALL:x>BROKEN<EOR>\r\n"
            "<CALL:5>W2DEF<QSO_DATE:8>20190302<TIME_ON:4>0930<BAND:3>40m<MODE:2>CW\r\n");
    f.close();
    t.prompt().allowAnyTell();
    t.prompt().expectAsk(QStringLiteral("NOTICE - NOTICE"), Prompt::Ok);
    t.prompt().expectFile(QStringLiteral("Open"), path);
    t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
    screen->StartADIFImport();
    // All messages are let through, so the closing one is picked out by its text. If it never
    // came, the string stays empty and the comparison below fails.
    QString closing;
    for (const ScriptedPrompt::Shown& shown : t.prompt().shown())
        if (shown.kind == QLatin1String("tell") && shown.text.contains(QStringLiteral("is completed")))
            closing = shown.text;
    // The box shows the path in the platform's own form, so the expected text needs the same
    // separators.
    const QString errorFile = QDir::toNativeSeparators(session().dataFolder() + QStringLiteral("/Error File - K1ABC.txt"));
    // Only the end of the message is compared; the wording ahead of the counts is left open. The
    // date 20190302 and time 0930 of the cut record appear as 2019-03-02 09:30.
    EXPECT_TRUE(closing.endsWith(QStringLiteral("\n\nQSOs stored: 2\nRecords not converted: 2\nRecords that could not be read: 2\n"
                                                "Not imported, the file ends before this record's <EOR>: W2DEF 2019-03-02 09:30\n\n"
                                                "The error file: ")
                                 + errorFile))
        << closing.toStdString();
}

TEST_F(ImportScreens, StateTypedAheadEmptiesTheCountiesUntilItIsLeft)
{
    frmImportADIF* screen = openImport();
    ASSERT_NE(screen, nullptr);
    QComboBox* state = screen->cmbMYState();
    QComboBox* county = screen->cmbMyCounty();
    // The starting point matters: a state and a county are both chosen, which is why the frame
    // with the Import button is visible.
    ASSERT_EQ(state->currentText(), QStringLiteral("IA"));
    ASSERT_GE(county->currentIndex(), 0);
    EXPECT_TRUE(screen->findChild<QGroupBox*>(QStringLiteral("fraADIF"))->isVisibleTo(screen));

    // Lower-case letters pick the state that begins with them; the county list waits.
    state->setFocus();
    // Once the state has changed, the old counties no longer apply. The list is emptied and the
    // Import frame hidden until a county has been chosen again.
    QTest::keyClicks(state, QStringLiteral("md"));
    EXPECT_EQ(state->currentText(), QStringLiteral("MD"));
    EXPECT_EQ(county->count(), 0);
    EXPECT_FALSE(screen->findChild<QGroupBox*>(QStringLiteral("fraADIF"))->isVisibleTo(screen));
    // No state begins with MDQ, so the letter is refused with a message and the text stays at MD.
    t.prompt().expectTell(QStringLiteral("is an invalid entry"));
    QTest::keyClicks(state, QStringLiteral("q"));
    EXPECT_EQ(state->currentText(), QStringLiteral("MD"));

    // Opening the state's own list is not leaving it; leaving it fills MD's counties, none chosen.
    sendFocus(state, QEvent::FocusOut, Qt::PopupFocusReason);
    // A combo box also loses the focus when its own list drops down. The popup reason tells that
    // apart from leaving, so the counties must stay empty here.
    EXPECT_EQ(county->count(), 0);
    sendFocus(state, QEvent::FocusOut);
    EXPECT_GT(county->count(), 0);
    // Index -1 means that no entry is chosen. A filled list alone does not bring the Import frame
    // back.
    EXPECT_EQ(county->currentIndex(), -1);
    EXPECT_FALSE(screen->findChild<QGroupBox*>(QStringLiteral("fraADIF"))->isVisibleTo(screen));

    // A county typed ahead brings the Import button back.
    county->setFocus();
    // Four lower-case letters are enough to select Montgomery, and the choice makes the import
    // possible again.
    QTest::keyClicks(county, QStringLiteral("mont"));
    EXPECT_EQ(county->currentText(), QStringLiteral("Montgomery"));
    EXPECT_TRUE(screen->findChild<QGroupBox*>(QStringLiteral("fraADIF"))->isVisibleTo(screen));
    t.prompt().verify();
}

TEST_F(ImportScreens, FieldsTakeTheUsersColoursAndTheImportTypesExplainThemselves)
{
    // The colour is stored as a decimal number with red in the lowest byte, so 0x0000FF, written
    // as 255, is red and not blue. It is set before the screen opens, so that the fields are
    // created with it.
    t.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Color - K1ABC"), QStringLiteral("Input Box Back Color"),
                          QString::number(0x0000FF));
    frmImportADIF* screen = openImport();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - ADIF File Import"));

    // Every kind of input: its colour, white with the focus (the whole text selected), and back.
    const QColor red(255, 0, 0);
    auto* ssb = screen->findChild<QLineEdit*>(QStringLiteral("txtSSB_8"));
    auto* digital = screen->findChild<QLineEdit*>(QStringLiteral("txtDigital_13"));
    // Both kinds of frequency box go through the same cycle, one from each group, so that neither
    // group is left without the focus handling.
    for (QLineEdit* box : {ssb, digital}) {
        ASSERT_NE(box, nullptr);
        box->setText(QStringLiteral("14.336"));
        EXPECT_EQ(box->palette().color(QPalette::Base), red) << box->objectName().toStdString();
        sendFocus(box, QEvent::FocusIn);
        EXPECT_EQ(box->palette().color(QPalette::Base), QColor(Qt::white));
        // Selecting the whole text lets the next key replace the old frequency.
        EXPECT_EQ(box->selectedText(), QStringLiteral("14.336"));
        sendFocus(box, QEvent::FocusOut);
        EXPECT_EQ(box->palette().color(QPalette::Base), red);
    }
    // The combo box follows the same colour cycle as the line edits.
    sendFocus(screen->cmbMyCounty(), QEvent::FocusIn);
    EXPECT_EQ(screen->cmbMyCounty()->palette().color(QPalette::Base), QColor(Qt::white));
    sendFocus(screen->cmbMyCounty(), QEvent::FocusOut);
    EXPECT_EQ(screen->cmbMyCounty()->palette().color(QPalette::Base), red);

    // The import types carry their titled hints.
    const QString newTip = screen->optImportType(0)->toolTip();
    EXPECT_TRUE(newTip.contains(QStringLiteral("<b>New Import</b>"))) << newTip.toStdString();
    // These phrases are matched letter for letter, so any change to the wording or spelling of the
    // tips has to be made here too.
    EXPECT_TRUE(newTip.contains(QStringLiteral("importing your ADIF for the first tine"))) << newTip.toStdString();
    const QString appendTip = screen->optImportType(1)->toolTip();
    EXPECT_TRUE(appendTip.contains(QStringLiteral("<b>Append Import</b>"))) << appendTip.toStdString();
    EXPECT_TRUE(appendTip.contains(QStringLiteral("importing additional ADIF contacts"))) << appendTip.toStdString();

    // The button with the focus is the default one.
    for (int index : {0, 10, 0}) {
        // Going 0, 10, 0 shows that the default moves to the other button and back, and that the
        // button which loses the focus gives it up.
        sendFocus(screen->cmdButtons(index), QEvent::FocusIn);
        EXPECT_TRUE(screen->cmdButtons(index)->isDefault()) << index;
        EXPECT_FALSE(screen->cmdButtons(index == 0 ? 10 : 0)->isDefault()) << index;
    }
}

} // namespace

} // namespace import_screens_test
