// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "directory/ClubScreenRules.h"
#include "directory/DirectoryLoad.h"
#include "directory/clsEmail.h"
#include "directory/screens/frmViewEditZelor.h"
#include "qso/ModeLists.h"
#include "shell/screens/DirectoryScreenOpeners.h"
#include "shell/screens/frmMain.h"
#include "support/RecordingUrlOpener.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QUrlQuery>
#include <memory>

namespace club_screen_test {

namespace {

// The club screen on the small set, signed in as K1ABC (IA): W2DEF is president and awards
// secretary, KD4XYZ (no awards) secretary; N3GHI directs the district of IA. Mail links go to a
// recording opener.
class ClubScreenTest : public SmallLogTest
{
protected:
    // The rows are written before GetAll loads the county hunters and before the screen opens, so
    // both find them. The opener is registered before the menu item is triggered, and each test
    // starts with the club screen open and its window active.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        SqliteDatabase& common = session().commonDb();
        // W2DEF has two rows, one for each office he holds. No row names a Treasurer, which is
        // what the vacant office in the first test relies on.
        common.exec(QStringLiteral("INSERT INTO [ZELOR Officers] ([Call], [Position]) VALUES ('W2DEF', 'President'), "
                                   "('KD4XYZ', 'Secretary'), ('W2DEF', 'Awards Secretary')"));
        // The director is found in two steps: state IA gives district D5 here, and D5 gives
        // Carol's call ID in the next statement, so the screen shows N3GHI.
        common.exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('IA', 'D5')"));
        common.exec(QStringLiteral("INSERT INTO [District Directors] ([Call ID], [District ID]) VALUES (?, 'D5')"), {Ids::CarolCallId});
        common.exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = lower([Current Call]) || '@example.org'"));
        common.exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, 'WB2OLD')"), {Ids::BobCallId});
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QStringLiteral("K1ABC"));
        // Set after the main window is made, since the window puts the locale's own date order
        // there. The dates in these tests, such as 06/15/24, are month first.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        // The screen's opener gets the same recorder the fixture keeps, so a mail link ends up in
        // urls->opened instead of starting a mail program.
        RegisterClubScreenOpener(*main, urls);
        main->resize(frmMain::DefaultSize);
        main->show();
        main->findChild<QAction*>(QStringLiteral("mnuViewZELOR"))->trigger();
        screen = findScreen();
        // A fatal failure in SetUp keeps the test body from running, so the tests use screen
        // without a null check.
        ASSERT_NE(screen, nullptr);
        // The form's checks run as the focus leaves a field: the window must have it.
        screen->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
    }
    // The main window goes first, while the session it was built on still exists. The flush then
    // carries out deletions Qt had put off, so no widget outlives the test.
    void TearDown() override
    {
        main.reset();
        flushDeferredDeletes();
    }
    // Returns the first loaded screen of this type, or null when the menu item opened none.
    frmViewEditZelor* findScreen()
    {
        for (QWidget* loaded : main->loadedScreens())
            if (auto* s = qobject_cast<frmViewEditZelor*>(loaded))
                return s;
        return nullptr;
    }

    QPushButton* button(int index) { return screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index)); }
    // Asks for the widget's own hidden flag, not isVisible(), which also depends on its parents. A
    // button can therefore count as shown inside a hidden frame. A missing widget counts as not
    // shown.
    bool shown(QWidget* w) { return w && !w->isHidden(); }
    bool frameShown(const char* name) { return shown(screen->findChild<QGroupBox*>(QLatin1String(name))); }
    // The name must exist on the screen, as the result of findChild is used unchecked.
    QString label(const char* name) { return screen->findChild<QLabel*>(QLatin1String(name))->text(); }
    QComboBox* combo(const char* name) { return screen->findChild<QComboBox*>(QLatin1String(name)); }
    QLineEdit* edit(const char* name) { return screen->findChild<QLineEdit*>(QLatin1String(name)); }
    // Selects an entry by its text. The assertion stops a missing entry, for which findText gives
    // -1, from clearing the selection unnoticed. It leaves only this helper, and the calling test
    // goes on.
    void choose(const char* name, const QString& entry)
    {
        QComboBox* box = combo(name);
        const int at = box->findText(entry);
        ASSERT_GE(at, 0) << name << " has no " << entry.toStdString();
        box->setCurrentIndex(at);
    }
    // Fills every field the Email button waits for.
    void fillApplication()
    {
        // Contact date, mode and both operations already have a value when the form opens, so they
        // are not filled here.
        edit("txtToCall")->setText(QStringLiteral("W2DEF"));
        choose("cmbLastCountyState", QStringLiteral("SD"));
        // The counties come when the state is left.
        edit("txtAwardNumber")->setFocus();
        // The focus is moved away, into the state box and out again, so the box is certain to be
        // left after SD was chosen, wherever the focus was before.
        combo("cmbLastCountyState")->setFocus();
        edit("txtAwardNumber")->setFocus();
        QApplication::processEvents();
        ASSERT_GT(combo("cmbLastCounty")->count(), 0);
        combo("cmbLastCounty")->setCurrentIndex(0);
        ASSERT_GT(combo("cmbAwardFor")->count(), 0);
        combo("cmbAwardFor")->setCurrentIndex(0);
        choose("cmbBand", QStringLiteral("40"));
    }

    // Shared with the registered opener; the tests read the opened links through this copy.
    std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<frmMain> main;
    // Points at a screen in the main window's list and is not owned here. It must not be used
    // after main is reset.
    frmViewEditZelor* screen = nullptr;
};

} // namespace

// Buttons 10 to 14 each pick an office, 20 mails the person shown and 22 goes back to the choice
// of offices, so 22 is clicked before each new office.
TEST_F(ClubScreenTest, AnOfficeHolderIsShownWithHisDataPreviousCallsAndAwards)
{
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - View/Edit ZELOR"));
    // Not one of the club's five calls: the seven office and application buttons.
    for (int index = 10; index <= 16; ++index)
        EXPECT_TRUE(shown(button(index))) << index;
    EXPECT_FALSE(shown(button(17)));
    EXPECT_FALSE(shown(button(18)));
    EXPECT_FALSE(frameShown("fraCallInfo"));

    button(10)->click();
    ASSERT_TRUE(frameShown("fraCallInfo"));
    EXPECT_EQ(screen->findChild<QGroupBox*>(QStringLiteral("fraCallInfo"))->title(), QStringLiteral("President"));
    EXPECT_EQ(label("txtCall"), QStringLiteral("W2DEF"));
    EXPECT_EQ(label("txtFirstName"), QStringLiteral("Bob"));
    EXPECT_EQ(label("txtState"), QStringLiteral("SD"));
    EXPECT_EQ(label("txtHomeCounty"), QStringLiteral("Oglala Lakota"));
    EXPECT_EQ(label("txtBigRig"), QStringLiteral(" X"));
    EXPECT_TRUE(frameShown("fraPreviousCalls"));
    EXPECT_TRUE(frameShown("fraAwards"));
    // The count is of data rows only, as a table widget keeps its headers apart.
    EXPECT_EQ(screen->findChild<QTableWidget*>(QStringLiteral("msgMSFlexGridAwards"))->rowCount(), 2);
    EXPECT_FALSE(frameShown("fraFunction"));
    // K1ABC directs no district.
    EXPECT_FALSE(shown(button(21)));
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditZelor"));

    button(20)->click();
    // The whole list is compared, so this also proves that one click opened one link.
    EXPECT_EQ(urls->opened, (QStringList{"mailto:w2def@example.org"}));

    // An office holder without awards: no Awards frame.
    button(22)->click();
    EXPECT_TRUE(frameShown("fraFunction"));
    button(12)->click();
    EXPECT_EQ(label("txtCall"), QStringLiteral("KD4XYZ"));
    EXPECT_FALSE(frameShown("fraAwards"));
    EXPECT_FALSE(frameShown("fraPreviousCalls"));

    // The user's district director; a vacant office keeps View.
    button(22)->click();
    button(14)->click();
    EXPECT_EQ(label("txtCall"), QStringLiteral("N3GHI"));
    button(22)->click();
    // The message is announced before the click, because the click raises it before it returns.
    t.prompt().expectTell(QStringLiteral("No Treasurer is listed."));
    button(13)->click();
    EXPECT_TRUE(frameShown("fraFunction"));
    EXPECT_FALSE(frameShown("fraCallInfo"));
}

TEST_F(ClubScreenTest, TheClubsCallsSeeEveryButtonAndADirectorMailsHisDistrict)
{
    // Without a WHERE clause this makes K1ABC the director of every district listed, which gives
    // button 21, hidden in the first test, a reason to show.
    session().commonDb().exec(QStringLiteral("UPDATE [District Directors] SET [Call ID] = ?"), {Ids::AliceCallId});
    FixtureBuilder(t).signIn(QStringLiteral("Brenvik"));
    // The screen was opened in SetUp, before the new director and the new sign-in. Activating it
    // again makes it choose its buttons from the present state.
    screen->Form_Activate();
    EXPECT_TRUE(shown(button(17)));
    EXPECT_TRUE(shown(button(18)));
    EXPECT_TRUE(shown(button(21)));
}

// The steps depend on each other: the form is filled until Email appears, one field is emptied and
// retyped, a bad date is refused and corrected, and only then is the mail sent.
TEST_F(ClubScreenTest, TheApplicationChecksItsFieldsAndGoesToTheAwardsSecretary)
{
    button(16)->click();
    ASSERT_TRUE(frameShown("frxLastCountyApplication"));
    EXPECT_EQ(screen->findChild<QGroupBox*>(QStringLiteral("frxLastCountyApplication"))->title(),
              QStringLiteral("Last County Application From: K1ABC"));
    EXPECT_EQ(edit("txtContactDate")->text(), QStringLiteral("06/15/24"));
    EXPECT_EQ(combo("cmbMode")->currentText(), QStringLiteral("SSB"));
    EXPECT_EQ(combo("cmbMyOperation")->currentText(), QStringLiteral("F"));
    EXPECT_EQ(combo("cmbHisOperation")->currentText(), QStringLiteral("M"));

    // The engraving belongs to LC-2 only.
    EXPECT_FALSE(shown(edit("txtLC2Engraving")));
    choose("cmbAwardType", QStringLiteral("LC-2 - Last For WBOW"));
    EXPECT_TRUE(shown(edit("txtLC2Engraving")));
    choose("cmbAwardType", QStringLiteral("LC-1 - Last In The State"));
    EXPECT_FALSE(shown(edit("txtLC2Engraving")));

    // Email waits for every field.
    EXPECT_FALSE(shown(button(30)));
    fillApplication();
    EXPECT_TRUE(shown(button(30)));
    // One empty field is enough to take Email away again, at once and without leaving the box.
    edit("txtToCall")->clear();
    EXPECT_FALSE(shown(button(30)));
    edit("txtToCall")->setFocus();
    // Sent as single key presses: the letters become capitals and the comma a slash, so "k1abc,w2"
    // reads "K1ABC/W2".
    QTest::keyClicks(edit("txtToCall"), QStringLiteral("k1abc,w2"));
    EXPECT_EQ(edit("txtToCall")->text(), QStringLiteral("K1ABC/W2"));
    EXPECT_TRUE(shown(button(30)));
    ExpectFitsAtBothSizes(screen->window(), QStringLiteral("frmViewEditZelor-application"));

    // A date ValidateDate refuses keeps the focus in the box.
    edit("txtContactDate")->setText(QStringLiteral("13/45/24"));
    edit("txtContactDate")->setFocus();
    // Expected before the focus moves, since leaving the date box is what runs the check.
    t.prompt().expectTell(QStringLiteral("Invalid Contact Date: '13/45/24'"));
    edit("txtToCall")->setFocus();
    t.prompt().verify();
    EXPECT_TRUE(edit("txtContactDate")->hasFocus() || QApplication::focusWidget() == edit("txtContactDate"));
    edit("txtContactDate")->setText(QStringLiteral("06/01/24"));

    // Taken before the click, because sending clears the form and the text could not be built from
    // it afterwards.
    const QString text = ClubScreenRules::ApplicationText(session(), screen->application());
    button(30)->click();
    ASSERT_EQ(urls->opened.size(), 1);
    const QUrl link(urls->opened.first());
    // The application goes to W2DEF as holder of the Awards Secretary row; the applicant's own
    // address is in the copy field below.
    EXPECT_EQ(link.path(), QStringLiteral("w2def@example.org"));
    const QUrlQuery query(link);
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Subject"), QUrl::FullyDecoded), QStringLiteral("Application: Last County Cat 1 or 2 "));
    EXPECT_EQ(query.queryItemValue(QStringLiteral("cc"), QUrl::FullyDecoded), QStringLiteral("k1abc@example.org"));
    // The link holds the text percent-encoded. Decoding it fully brings back blanks and line
    // breaks, so it can be compared with the plain text, which the link ends with one more line
    // break.
    EXPECT_EQ(query.queryItemValue(QStringLiteral("Body"), QUrl::FullyDecoded), text + QStringLiteral("\r\n"));
    EXPECT_TRUE(text.contains(QStringLiteral("\r\nTo Call:                   K1ABC/W2\r\n")));
    // Sent: the form is cleared for the next one.
    EXPECT_TRUE(edit("txtToCall")->text().isEmpty());
    EXPECT_TRUE(frameShown("frxLastCountyApplication"));
}

} // namespace club_screen_test
