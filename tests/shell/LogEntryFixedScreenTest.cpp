// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/colCountyHunters.h"
#include "qso/ModeLists.h"
#include "qso/clsQSO.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "shell/ShellTestSupport.h"
#include "shell/StartupHousekeeping.h"
#include "core/ToolTipTexts.h"
#include "shell/screens/frmLogMenu.h"
#include "shell/screens/frmMain.h"
#include "support/FixedScreenDriver.h"
#include "support/FixtureBuilder.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QAccessible>
#include "widgets/AccessibleNames.h"

namespace log_entry_fixed_screen_test {

// The fixed-station screen driven through its widgets on the small data set, signed in as
// K1ABC (Iowa, O'Brien).
class LogEntryFixedScreenTest : public SmallLogTest, protected FixedScreenDriver
{
protected:

    // The clock stands at 2026-12-12 15:00 UTC. That day is the last one the month view may offer,
    // and the dates used in the tests lie on or before it.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        LoadForScreen(session());
    }

    void open(frmLogEntryFixed::Services services = {})
    {
        openScreen(session(), std::move(services));
    }

    // Types behind whatever the field already holds, so callers clear it when they need a fresh
    // value. With an empty text it merely moves the focus into the field.
    void typeInto(const char* field, const QString& text)
    {
        auto* widget = f<QWidget>(field);
        widget->setFocus();
        settle();
        QTest::keyClicks(widget, text);
        settle();
    }
    // Gives an empty string when no widget has the focus, so a comparison fails with a readable
    // message instead of following a null pointer.
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The button's visibility is the screen's verdict on whether the entry is complete, so the
    // tests read it in place of any inner state. It needs a shown screen, since isVisible() is
    // false under a hidden parent.
    bool postShown() { return f<QPushButton>("cmdButtons_10")->isVisible(); }

    // A contact with Bob in Oglala Lakota, SD.
    void enterContact(const QString& calls = QStringLiteral("w2def"))
    {
        // The state comes first because choosing it fills the county list. Moving the focus away
        // after each choice runs the checks made on leaving a field, as in real use.
        choose("cmbHisState", QStringLiteral("SD"));
        leaveTo("txtCalls");
        choose("cmbHisCounty", QStringLiteral("Oglala Lakota"));
        leaveTo("txtCalls");
        typeInto("txtCalls", calls);
        leaveTo("txtMyRST");
    }
};

TEST_F(LogEntryFixedScreenTest, TwoCallsAreJoinedAndBothNamesShown)
{
    open();
    // A space or a comma between two calls becomes a slash, and the names appear in the order of
    // the calls. A single call gives a single name without a separator.
    const struct {
        const char* typed;
        const char* calls;
        const char* names;
    } cases[] = {{"k1abc w2xyz", "K1ABC/W2XYZ", "Alice / New Call"},
                 {"w2def,n3ghi", "W2DEF/N3GHI", "Bob / Carol"},
                 {"n3ghi", "N3GHI", "Carol"}};
    for (const auto& c : cases) {
        f<QLineEdit>("txtCalls")->clear();
        typeInto("txtCalls", QLatin1String(c.typed));
        EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QLatin1String(c.calls)) << c.typed;
        EXPECT_EQ(f<QLabel>("lblNames")->text(), QLatin1String(c.names)) << c.typed;
    }
    typeInto("txtCalls", QString());
    // The whole text arrives in one change here, not key by key. Both calls must still be split
    // out and put in capitals.
    f<QLineEdit>("txtCalls")->setText(QStringLiteral("w2def n3ghi"));
    EXPECT_EQ(w->str1stLogCall, QStringLiteral("W2DEF"));
    EXPECT_EQ(w->str2ndLogCall, QStringLiteral("N3GHI"));
}

TEST_F(LogEntryFixedScreenTest, OwnCallIsRefusedAndKeepsTheFocus)
{
    open();
    // The expectation has to stand before the field is left, since the refusal comes up during the
    // focus change and then sends the focus back.
    t.prompt().expectTell(QStringLiteral("Invalid Call - cannot log your own call"));
    typeInto("txtCalls", QStringLiteral("k1abc"));
    leaveTo("txtMyRST");
    settle();
    EXPECT_EQ(focused(), QStringLiteral("txtCalls"));
    t.prompt().verify();
}

TEST_F(LogEntryFixedScreenTest, PostToLogOnlyForACompleteEntry)
{
    open();
    ASSERT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_FALSE(postShown());
    enterContact();
    EXPECT_TRUE(postShown());

    // Incomplete and complete calls are mixed, so the button has to come and go with the text.
    // "W2DEF/" fails because nothing follows the slash, while "W2DEF/N3GHI" has two whole calls.
    const struct {
        const char* calls;
        bool shown;
    } entries[] = {{"W2DEF/", false}, {"W2", false}, {"W2DEF/N3GHI", true}, {"W", false}, {"N3GHI", true}};
    for (const auto& e : entries) {
        // CheckForData() is not called here: a change of the text has to update the button by
        // itself.
        f<QLineEdit>("txtCalls")->setText(QLatin1String(e.calls));
        settle();
        EXPECT_EQ(postShown(), e.shown) << e.calls;
    }

    // With this box cleared, neither team box is ticked and the contact belongs to nobody. Either
    // box is enough, as the team mate box shows next.
    f<QCheckBox>("ckbOM")->setChecked(false);
    w->CheckForData();
    EXPECT_FALSE(postShown()) << "no team box ticked";
    f<QCheckBox>("ckbTeamMate")->setChecked(true);
    EXPECT_TRUE(postShown()) << "team mate box alone";
}

TEST_F(LogEntryFixedScreenTest, RunningClockAsksNoHisOperationButManualModeDoes)
{
    open();
    enterContact();
    auto* hisOperation = f<QComboBox>("cmbHisOperation");
    // An editable combo box keeps its index and its text apart, so both are cleared to leave no
    // operation at all.
    hisOperation->setCurrentIndex(-1);
    hisOperation->setEditText(QString());
    w->CheckForData();
    EXPECT_TRUE(postShown());

    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    EXPECT_FALSE(postShown()) << "manual mode needs his operation and a time";
    // Manual mode needs both values, so the operation and the time are supplied together. The
    // 25:00 further down shows that the time must also exist on a clock, not just be filled in.
    hisOperation->setCurrentIndex(hisOperation->findText(QStringLiteral("M")));
    f<QLineEdit>("txtTime")->setText(QStringLiteral("14:05"));
    w->CheckForData();
    EXPECT_TRUE(postShown());
    f<QLineEdit>("txtTime")->setText(QStringLiteral("25:00"));
    EXPECT_FALSE(postShown());
}

TEST_F(LogEntryFixedScreenTest, TypedCountyWithoutAChosenEntryIsNotEnough)
{
    open();
    enterContact();
    ASSERT_TRUE(postShown());
    // Just the edit text is changed. "Oglala" is the beginning of the entry "Oglala Lakota" and no
    // entry itself, so it must not pass as a chosen county.
    f<QComboBox>("cmbHisCounty")->setEditText(QStringLiteral("Oglala"));
    w->CheckForData();
    EXPECT_FALSE(postShown());
}

TEST_F(LogEntryFixedScreenTest, FixedOperationLocksMyStationToTheHomeCounty)
{
    open();
    auto* myState = f<QComboBox>("cmbMyState");
    auto* myCounty = f<QComboBox>("cmbMyCounty");
    auto* myOperation = f<QComboBox>("cmbMyOperation");
    ASSERT_EQ(myOperation->currentText(), QStringLiteral("F"));
    EXPECT_EQ(myState->currentText(), QStringLiteral("IA"));
    EXPECT_EQ(myCounty->currentText(), QStringLiteral("O'Brien"));
    EXPECT_FALSE(myState->isEnabled());
    EXPECT_FALSE(myCounty->isEnabled());

    myOperation->setCurrentIndex(myOperation->findText(QStringLiteral("M")));
    EXPECT_TRUE(myState->isEnabled());
    // Another state refills the county list with its own two entries and leaves none chosen, so
    // the home county cannot stay behind under VA.
    myState->setCurrentIndex(myState->findText(QStringLiteral("VA")));
    EXPECT_EQ(myCounty->currentIndex(), -1);
    EXPECT_EQ(myCounty->count(), 2);

    // Going back to F must restore the home state and county even though VA was picked in between,
    // and lock them again.
    myOperation->setCurrentIndex(myOperation->findText(QStringLiteral("F")));
    EXPECT_EQ(myState->currentText(), QStringLiteral("IA"));
    EXPECT_EQ(myCounty->currentText(), QStringLiteral("O'Brien"));
    EXPECT_FALSE(myCounty->isEnabled());
}

TEST_F(LogEntryFixedScreenTest, FunctionKeysSetBandModeAndFavouriteFrequency)
{
    open();
    // The rows build on each other. A key changes either the band or the mode and the other value
    // carries over: F8 gives CW on 20, then F4 moves to 40 and keeps CW. Reordering the rows would
    // change the expected values.
    const struct {
        Qt::Key key;
        const char* band;
        const char* mode;
        const char* rst;
    } keys[] = {{Qt::Key_F8, "20", "CW", "599"}, {Qt::Key_F4, "40", "CW", "599"}, {Qt::Key_F7, "40", "SSB", "59"},
                {Qt::Key_F2, "20", "SSB", "59"}, {Qt::Key_F6, "20", "PSK", "599"}};
    for (const auto& k : keys) {
        f<QWidget>("txtCalls")->setFocus();
        QTest::keyClick(f<QWidget>("txtCalls"), k.key);
        EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QLatin1String(k.band)) << k.key;
        EXPECT_EQ(f<QComboBox>("cmbMode")->currentText(), QLatin1String(k.mode)) << k.key;
        // The expected frequency is looked up in the same user settings the screen uses, so the
        // test does not repeat the numbers.
        const DefaultFrequency favourite = DefaultFrequencyFor(session().userSettings(), QLatin1String(k.band), QLatin1String(k.mode));
        ASSERT_TRUE(favourite.known) << k.key;
        // Without this guard an empty favourite would match an empty field, and the comparison
        // below would prove nothing.
        ASSERT_FALSE(favourite.frequency.isEmpty()) << k.key;
        EXPECT_EQ(f<QLineEdit>("txtFrequency")->text(), favourite.frequency) << k.key;
        EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QLatin1String(k.rst)) << k.key;
    }
}

TEST_F(LogEntryFixedScreenTest, OutOfBandFrequencyKeepsTheFocusAndAGoodOneSetsTheBand)
{
    open();
    t.prompt().expectTell(QStringLiteral("Invalid Frequency"));
    auto* frequency = f<QLineEdit>("txtFrequency");
    frequency->setFocus();
    settle();
    // 15.5 MHz lies between the 20 and 17 metre bands, so it is a proper number that is still
    // refused.
    frequency->setText(QStringLiteral("15.5"));
    leaveTo("txtCalls");
    settle();
    EXPECT_EQ(focused(), QStringLiteral("txtFrequency"));
    t.prompt().verify();

    // 7.055 MHz lies in the 40 metre band, so leaving the field both succeeds and changes the band
    // to match.
    frequency->setText(QStringLiteral("7.055"));
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtCalls"));
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("40"));
}

TEST_F(LogEntryFixedScreenTest, HisStateAndBigRigSetHisOperation)
{
    open();
    auto* hisOperation = f<QComboBox>("cmbHisOperation");
    // XX is no state with counties: it sets the operation to U and takes the county line box away.
    // VA then brings the box back with M, so the change works in both directions.
    choose("cmbHisState", QStringLiteral("XX"));
    leaveTo("txtCalls");
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("U"));
    EXPECT_FALSE(f<QComboBox>("cmbHisCountyLine")->isVisible());
    choose("cmbHisState", QStringLiteral("VA"));
    leaveTo("txtCalls");
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("M"));
    EXPECT_TRUE(f<QComboBox>("cmbHisCountyLine")->isVisible());

    // P is set first so that the change to M can be seen to come from the big rig box.
    hisOperation->setCurrentIndex(hisOperation->findText(QStringLiteral("P")));
    auto* bigRig = f<QCheckBox>("ckbBigRig");
    bigRig->setChecked(true);
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("M"));
    // The link also runs the other way: a fixed station cannot be a big rig, so choosing F unticks
    // the box.
    hisOperation->setCurrentIndex(hisOperation->findText(QStringLiteral("F")));
    EXPECT_FALSE(bigRig->isChecked());
}

TEST_F(LogEntryFixedScreenTest, ReportsAreCheckedWhenLeft)
{
    open();
    // An SSB report has two digits, so a lone 5 is refused and the focus returns to the field.
    t.prompt().expectTell(QStringLiteral("Invalid My RST: '5' for 'SSB'"));
    typeInto("txtMyRST", QStringLiteral("5"));
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("5")) << "My RST is copied into His RST";
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtMyRST"));
    t.prompt().verify();

    f<QLineEdit>("txtMyRST")->setText(QStringLiteral("57"));
    leaveTo("txtHisRST");
    EXPECT_EQ(focused(), QStringLiteral("txtHisRST"));
    // The copy goes from My RST to His RST alone. If it ran both ways, correcting one report would
    // overwrite the other.
    f<QLineEdit>("txtHisRST")->setText(QStringLiteral("5x"));
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QStringLiteral("57")) << "His RST is not copied back";
    t.prompt().expectTell(QStringLiteral("Invalid His RST: '5x'"));
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtHisRST"));
    t.prompt().verify();
}

TEST_F(LogEntryFixedScreenTest, ClosingWithTheFocusInTheMonthViewLeavesTheClosedScreenAlone)
{
    // Under the sanitizer build a focus handler that outlives the screen shows as a use of an
    // object already destroyed.
    open();
    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    settle();
    auto* monthView = f<QWidget>("mvMonthView");
    ASSERT_TRUE(monthView->isVisible());
    monthView->setFocus();
    settle();
    // The screen is destroyed while one of its children has the focus, so focus changes happen
    // during the destruction. Settling afterwards delivers whatever is still queued, which must
    // not reach the dead screen.
    w.reset();
    settle();
}

TEST_F(LogEntryFixedScreenTest, TwoRefusedReportsGiveOneBoxAndTheFocusStaysInTheFirst)
{
    open();
    // My RST "x5" is copied into His RST, where it is refused too; leaving My RST for His RST
    // brings only My RST's box.
    t.prompt().expectTell(QStringLiteral("Invalid My RST: 'x5' for 'SSB'"));
    typeInto("txtMyRST", QStringLiteral("x5"));
    ASSERT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("x5"));
    leaveTo("txtHisRST");
    settle();
    EXPECT_EQ(focused(), QStringLiteral("txtMyRST"));
    t.prompt().verify();
}

TEST_F(LogEntryFixedScreenTest, SilentKeyIsAskedOncePerEntryAndNoClearsIt)
{
    // The date is set in the session's directory before the screen opens. It lies before the
    // contact's day in December 2026, which is what makes the screen ask.
    CountyHunterDirectory::of(session()).directory().find(QStringLiteral("N3GHI"))->setSilentKeyDateValue(QDate(2025, 3, 1));
    open();
    enterContact(QStringLiteral("n3ghi"));
    t.prompt().expectAsk(QStringLiteral("Which is before: "), Prompt::Yes);
    // The timer's handler is called directly, so the question comes at a known point instead of
    // after a wait.
    w->tmrTest_Timer();
    t.prompt().verify();
    w->tmrTest_Timer(); // the same entry: no second question
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("N3GHI"));
    EXPECT_TRUE(postShown());

    // A new entry asks again; No clears every QSO field.
    w->ClearFields();
    enterContact(QStringLiteral("n3ghi"));
    t.prompt().expectAsk(QStringLiteral("County Hunter: N3GHI is a SK with a date of: "), Prompt::No);
    w->tmrTest_Timer();
    t.prompt().verify();
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty());
    EXPECT_TRUE(f<QComboBox>("cmbHisState")->currentText().isEmpty());
    // The county list itself is emptied, not just its selection, because it belonged to the state
    // that was cleared.
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 0);
    EXPECT_TRUE(f<QLabel>("lblNames")->text().isEmpty());
    EXPECT_FALSE(postShown());
}

TEST_F(LogEntryFixedScreenTest, EscapeClearsTheEntryAndKeepsTheStation)
{
    open();
    // CW is set before the contact is entered, so the later checks can tell a kept mode from a
    // reset one: the report returns to 599, the CW value, and not to 59.
    QTest::keyClick(f<QWidget>("txtCalls"), Qt::Key_F8);
    enterContact();
    QTest::keyClick(f<QWidget>("txtMyRST"), Qt::Key_Escape);
    settle();
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty());
    EXPECT_EQ(f<QComboBox>("cmbMode")->currentText(), QStringLiteral("CW"));
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QStringLiteral("599"));
    EXPECT_EQ(f<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("M"));
    EXPECT_EQ(focused(), QStringLiteral("cmbHisState")) << "running clock mode starts at his state";
}

TEST_F(LogEntryFixedScreenTest, ScreenshotWithATypedContact)
{
    open();
    enterContact(QStringLiteral("w2def n3ghi"));
    for (const char* frame : {"fraHeader", "fraFKeys", "fraMine", "fraPostLogging", "fraQRP", "fraQSOEntry", "fraHisCounty",
                              "fraTimer", "fraFunction", "fraMiddle", "fraReturn"}) {
        auto* widget = f<QWidget>(frame);
        ASSERT_NE(widget, nullptr);
        EXPECT_TRUE(widget->isVisible()) << frame;
        // A widget's own position is relative to its parent, so it is mapped into the screen's
        // coordinates before being compared with the screen's rectangle.
        const QRect r(widget->mapTo(w.get(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(w->rect().contains(r)) << frame << " is cut off";
    }
    EXPECT_TRUE(postShown());
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryFixed"))));
}

TEST_F(LogEntryFixedScreenTest, TypeAheadPicksHisStateAndRefusesAnUnknownPrefix)
{
    open();
    // One letter is enough to complete to SD, and the completed state loads its county list just
    // as a pick from the list does.
    typeInto("cmbHisState", QStringLiteral("s"));
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentText(), QStringLiteral("SD"));
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 1);
    t.prompt().expectTell(QStringLiteral("is an invalid entry!"));
    // Nothing in the list begins with "q", so the user is told and the state chosen before stays.
    typeInto("cmbHisState", QStringLiteral("q"));
    t.prompt().verify();
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentText(), QStringLiteral("SD"));
}

// The log menu's Fixed button loads the screen once; opening it again shows the same screen.
TEST_F(LogEntryFixedScreenTest, LogMenuOpensOneScreen)
{
    setLastUserFolder(t, QStringLiteral("None"));
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    // The menu is opened after the call is set, since building the main window leaves nobody
    // signed in.
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogMenu")));
    auto* menu = main.findChild<frmLogMenu*>(QStringLiteral("frmLogMenu"));
    ASSERT_NE(menu, nullptr);
    menu->button(1)->click();
    settle();
    QList<frmLogEntryFixed*> screens = loadedScreensOf<frmLogEntryFixed>(main);
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0]->windowTitle(), QStringLiteral("Log Entry - Fixed"));
    EXPECT_EQ(screens[0]->findChild<QComboBox*>(QStringLiteral("cmbMyCounty"))->currentText(), QStringLiteral("O'Brien"));
    // The second request goes through the main window instead of the menu and must still find the
    // loaded screen. A second copy would leave two half-filled entries side by side.
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogEntryFixed")));
    EXPECT_EQ(loadedScreensOf<frmLogEntryFixed>(main).size(), 1);
}

// A screen reader reads each field by its own label, not by the caption of its frame.
TEST_F(LogEntryFixedScreenTest, FieldsAreReadOutByTheirOwnLabels)
{
    setLastUserFolder(t, QStringLiteral("None"));
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogEntryFixed")));
    settle();
    QList<frmLogEntryFixed*> screens = loadedScreensOf<frmLogEntryFixed>(main);
    ASSERT_EQ(screens.size(), 1);
    const struct {
        const char* field;
        const char* name;
    } cases[] = {{"txtCalls", "Call(s)"},    {"txtMyRST", "My RST"},       {"txtHisRST", "His RST"},
                 {"cmbHisState", "State"},   {"cmbHisOperation", "Operation"}, {"txtDate", "Date"},
                 {"txtTime", "Time"},        {"txtFrequency", "Frequency"}, {"cmbBand", "Band"},
                 {"cmbMyCounty", "County"},  {"cmbHisCounty", "County / County Line"}};
    for (const auto& c : cases) {
        auto* field = screens[0]->findChild<QWidget*>(QLatin1String(c.field));
        ASSERT_NE(field, nullptr) << c.field;
        QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(field);
        ASSERT_NE(spoken, nullptr) << c.field;
        EXPECT_EQ(field->accessibleName(), QLatin1String(c.name)) << c.field;
        // For a text field the spoken name must be the label's text. Combo boxes go on to the
        // relation check below.
        if (!qobject_cast<QComboBox*>(field)) {
            EXPECT_EQ(spoken->text(QAccessible::Name), QLatin1String(c.name)) << c.field;
            continue;
        }
        // A combo box is read by its value here; its label is linked to it.
        const auto labels = spoken->relations(QAccessible::Label);
        // This name comes from a label that covers two combo boxes, so no single link to one field
        // is expected; its accessible name was already checked above.
        if (QLatin1String(c.name) == QLatin1String("County / County Line"))
            continue; // one label over a frame of two combos
        QStringList linked;
        for (const auto& relation : labels)
            if (auto* label = qobject_cast<QLabel*>(relation.first->object()))
                linked << AccessibleNameOf(label->text());
        // Comparing whole lists also catches a field linked to a second label or to none.
        EXPECT_EQ(linked, QStringList{QLatin1String(c.name)}) << c.field;
    }
}

TEST_F(LogEntryFixedScreenTest, PlusWalksTheEntryRing)
{
    open();
    choose("cmbHisState", QStringLiteral("VA"));
    // VA makes the county line box visible, so it takes its place in the ring. The tenth step
    // returns to the state field, which proves that the ring closes.
    const char* ring[] = {"cmbHisCounty", "cmbHisCountyLine", "txtCalls", "txtMyRST", "txtHisRST",
                          "cmbHisOperation", "cmbMode", "cmbBand", "txtFrequency", "cmbHisState"};
    for (const char* next : ring) {
        // The key goes to whichever widget has the focus now, so a step starts where the one
        // before it ended, and one wrong turn shows up in the following steps too.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        settle();
        EXPECT_EQ(focused(), QLatin1String(next));
    }
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty()) << "the call field drops the +";
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 2) << "his county list was filled for VA";
}

// Unticking Running Clock Mode brings the month view beside the date field; a date picked in it
// goes into the date field, and a typed date shows in it.
TEST_F(LogEntryFixedScreenTest, MonthViewPicksTheDate)
{
    open();
    auto* monthView = f<QCalendarWidget>("mvMonthView");
    auto* date = f<QLineEdit>("txtDate");
    EXPECT_FALSE(monthView->isVisible()) << "running clock mode keeps it away";
    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    settle();
    ASSERT_TRUE(monthView->isVisible());
    // The date field sits inside a frame, so its rectangle is mapped to the screen before it is
    // compared with the month view's.
    const QRect field(date->mapTo(w.get(), QPoint(0, 0)), date->size());
    EXPECT_EQ(monthView->geometry().top(), field.top());
    // QRect::right() is left plus width minus one, so adding one gives the first column after the
    // month view. The two widgets therefore touch without a gap.
    EXPECT_EQ(monthView->geometry().right() + 1, field.left());
    EXPECT_TRUE(w->rect().contains(monthView->geometry()));
    EXPECT_EQ(monthView->maximumDate(), QDate(2026, 12, 12)) << "no day after today (UTC)";

    const QString format = session().commonValues().shortDateFormat;
    // The calendar's signal is sent directly, which spares the test from finding the cell of a
    // given day.
    emit monthView->clicked(QDate(2026, 11, 3));
    settle();
    // The expected text is built with the session's own format, because the date format is not
    // fixed in this fixture.
    EXPECT_EQ(date->text(), ShortDateText(QDate(2026, 11, 3), format));
    EXPECT_EQ(focused(), QStringLiteral("txtDate"));
    EXPECT_TRUE(monthView->isVisible()) << "the picker stays beside its own field";

    date->setText(ShortDateText(QDate(2026, 10, 20), format));
    EXPECT_EQ(monthView->selectedDate(), QDate(2026, 10, 20));
    date->setText(QStringLiteral("13/45"));
    EXPECT_EQ(monthView->selectedDate(), QDate(2026, 10, 20)) << "no date, no change";
    date->setText(ShortDateText(QDate(2026, 10, 21), format));

    // Moving through the days with the keyboard hands the date over too.
    monthView->setFocus();
    // Changing the selected date is what an arrow key does inside the calendar, and it gives no
    // clicked signal. The date field must follow this way as well.
    monthView->setSelectedDate(QDate(2026, 12, 1));
    EXPECT_EQ(date->text(), ShortDateText(QDate(2026, 12, 1), format));

    leaveTo("cmbHisState");
    EXPECT_FALSE(monthView->isVisible()) << "entering another field puts it away";
    // Leaving the date field had hidden the month view while manual mode stayed on. Ticking and
    // unticking the box enters manual mode anew and brings it back.
    f<QCheckBox>("ckbRunningClock")->setChecked(true);
    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    EXPECT_TRUE(monthView->isVisible());
    f<QCheckBox>("ckbRunningClock")->setChecked(true);
    EXPECT_FALSE(monthView->isVisible());
}

// The fields show where the user is: white while entered, the input colour when left, the locked
// colour for a field that cannot be changed; each has its tip.
TEST_F(LogEntryFixedScreenTest, FieldsTakeTheEntryColoursAndTheirTips)
{
    open();
    const clsSettings& colours = session().userSettings();
    const QColor white = ColorApplier::ToQColor(clsSettings::FocusColor);
    const QColor input = ColorApplier::ToQColor(colours.InputBoxBackColor());
    const QColor locked = ColorApplier::ToQColor(colours.InputBoxLockedBackColor());
    // If two of these colours were the same, the checks below could pass without any change of
    // colour, so the test stops here.
    ASSERT_NE(input, white);
    ASSERT_NE(input, locked);
    const struct {
        const char* field;
        const char* next;
    } fields[] = {{"txtCalls", "txtMyRST"}, {"txtMyRST", "txtHisRST"}, {"cmbHisState", "txtCalls"},
                  {"cmbHisOperation", "txtCalls"}, {"txtFrequency", "txtCalls"}, {"cmbBand", "txtCalls"}};
    for (const auto& c : fields) {
        auto* field = f<QWidget>(c.field);
        field->setFocus();
        settle();
        EXPECT_EQ(field->palette().color(QPalette::Base), white) << c.field;
        leaveTo(c.next);
        EXPECT_EQ(field->palette().color(QPalette::Base), input) << c.field;
        // Tips are looked up by field name and by kind of control, so the test has to say whether
        // it holds a text box.
        const bool textBox = qobject_cast<QLineEdit*>(field) != nullptr;
        EXPECT_EQ(field->toolTip(), ToolTipTexts::ForControl(QLatin1String(c.field), textBox).value_or(QString())) << c.field;
        // A missing tip becomes an empty text in the line above and would match an empty tip, so
        // emptiness is checked by itself.
        EXPECT_FALSE(field->toolTip().isEmpty()) << c.field;
    }
    // Operation F locks my state and county to the home county; M frees them again.
    EXPECT_EQ(f<QComboBox>("cmbMyCounty")->palette().color(QPalette::Base), locked);
    auto* myOperation = f<QComboBox>("cmbMyOperation");
    myOperation->setCurrentIndex(myOperation->findText(QStringLiteral("M")));
    EXPECT_EQ(f<QComboBox>("cmbMyCounty")->palette().color(QPalette::Base), input);
    // Without a team mate the user's own team box is fixed.
    EXPECT_EQ(f<QCheckBox>("ckbOM")->palette().color(QPalette::Window), locked);
}

// The main window's independent-city menu, popped up by a right click on the QSO entry frame,
// fills his county with the city's counties; a left click gives the state list back.
TEST_F(LogEntryFixedScreenTest, IndependentCitiesFromTheRightClickMenu)
{
    setLastUserFolder(t, QStringLiteral("None"));
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    main.setIndependentCityItems(LoadIndependentCityMenus(session()));
    main.resize(frmMain::DefaultSize);
    main.show();
    // Focus is checked further down, and a widget gets the application's focus only in an active
    // window, so the test waits for activation first.
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogEntryFixed")));
    auto* screen = loadedScreensOf<frmLogEntryFixed>(main).value(0);
    ASSERT_NE(screen, nullptr);
    settle();
    // Looks the widgets up by name in the opened screen. The casts after it are unchecked, so the
    // names must belong to widgets of those types.
    const auto find = [screen](const char* name) { return screen->findChild<QWidget*>(QLatin1String(name)); };
    auto* hisState = static_cast<QComboBox*>(find("cmbHisState"));
    auto* hisCounty = static_cast<QComboBox*>(find("cmbHisCounty"));
    auto* countyLine = static_cast<QComboBox*>(find("cmbHisCountyLine"));
    auto* calls = static_cast<QLineEdit*>(find("txtCalls"));
    auto* frame = find("fraQSOEntry");
    QAction* countyNameOption = main.findChild<QMenu*>(QStringLiteral("mnuOptionsCountyName"))->menuAction();
    const QColor locked = ColorApplier::ToQColor(session().userSettings().InputBoxLockedBackColor());
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Log Entry - Fixed"));

    // A call is put in first so that the right click can be seen to clear it: choosing an
    // independent city starts a new entry.
    calls->setText(QStringLiteral("W2DEF"));
    QTest::mouseClick(frame, Qt::RightButton, {}, QPoint(2, frame->height() - 2));
    settle();
    EXPECT_TRUE(main.independentCitiesMenu()->isVisible());
    // An open popup menu takes over mouse and keyboard input. It is hidden here, and the city
    // entries are triggered directly instead.
    main.independentCitiesMenu()->hide();
    EXPECT_TRUE(calls->text().isEmpty());
    // The county names carry their state while a city is being chosen, so the spelling option is
    // switched off until the state list returns.
    EXPECT_FALSE(countyNameOption->isEnabled());
    EXPECT_EQ(hisState->palette().color(QPalette::Base), locked);

    // The first city has one county. The second lists three from two states, so the state has to
    // come from the county picked and not from the city: Montgomery MD gives MD although Arlington
    // VA heads the list.
    const struct {
        int cityId;
        const char* pick;
        QStringList counties;
        const char* state;
    } cities[] = {{5012, "Fairfax VA", {QStringLiteral("Fairfax VA")}, "VA"},
                  {5001, "Montgomery MD",
                   {QStringLiteral("Arlington VA"), QStringLiteral("Montgomery MD"), QStringLiteral("Prince George's MD")}, "MD"}};
    for (const auto& c : cities) {
        main.findChild<QAction*>(QStringLiteral("mnuIndependentCity_%1").arg(c.cityId))->trigger();
        settle();
        QStringList listed;
        for (int i = 0; i < hisCounty->count(); ++i)
            listed << hisCounty->itemText(i);
        EXPECT_EQ(listed, c.counties) << c.cityId;
        hisCounty->setCurrentIndex(hisCounty->findText(QLatin1String(c.pick)));
        settle();
        EXPECT_EQ(hisCounty->currentText(), QLatin1String(c.pick)) << c.cityId;
        EXPECT_EQ(hisState->currentText(), QLatin1String(c.state)) << c.cityId;
        EXPECT_FALSE(countyLine->isVisible()) << c.cityId;
    }

    // The city's county is a chosen county: the contact can be posted.
    calls->setFocus();
    settle();
    QTest::keyClicks(calls, QStringLiteral("w2def"));
    // Leaving the call field runs its checks. The county picked from the city list must survive
    // them, with its county ID still behind the text.
    find("txtMyRST")->setFocus();
    settle();
    EXPECT_EQ(hisCounty->currentData().toLongLong(), 1180);
    EXPECT_EQ(hisCounty->currentText(), QStringLiteral("Montgomery MD"));
    EXPECT_FALSE(countyLine->isVisible());
    EXPECT_TRUE(find("cmdButtons_10")->isVisible());

    // The left click ends the city choice: the state is unlocked and focused, the county line box
    // returns, and the city's county is dropped so that it cannot be posted under another state.
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(2, frame->height() - 2));
    settle();
    EXPECT_EQ(QApplication::focusWidget(), hisState);
    EXPECT_TRUE(countyNameOption->isEnabled());
    EXPECT_TRUE(countyLine->isVisible());
    EXPECT_EQ(hisCounty->currentIndex(), -1);
    EXPECT_NE(hisState->palette().color(QPalette::Base), locked);
    EXPECT_FALSE(find("cmdButtons_10")->isVisible());
}

// A big rig set to inactive cannot be ticked; entering it tells the user where to set it active.
TEST_F(LogEntryFixedScreenTest, InactiveBigRigOnlyTellsHowToSetItActive)
{
    open();
    enterContact();
    auto* bigRig = f<QCheckBox>("ckbBigRig");
    // As the main window's clock leaves the box of an inactive big rig: shown, no tab stop.
    bigRig->show();
    bigRig->setFocusPolicy(Qt::NoFocus);
    t.prompt().expectTell(QStringLiteral("Big Rig Call: W2DEF\nHas been set to Inactive.\nGo to screen\n"
                                         "View/Edit - County Hunters - Misc (Big Rig) to set Active."));
    // With no focus policy the box does not take the focus from the click, so it stays in My RST.
    // The message must come and the tick must not.
    QTest::mouseClick(bigRig, Qt::LeftButton);
    settle();
    t.prompt().verify();
    EXPECT_FALSE(bigRig->isChecked());
    EXPECT_EQ(focused(), QStringLiteral("txtMyRST"));

    // An active one stops flashing while it has the focus and flashes again when left.
    bigRig->setFocusPolicy(Qt::StrongFocus);
    bigRig->setFocus();
    settle();
    // The value is -1 while the box has the focus and 1 once it is left, so these two checks
    // follow the flashing being held and resumed.
    EXPECT_EQ(w->flashBigRig(), -1);
    leaveTo("txtMyRST");
    EXPECT_EQ(w->flashBigRig(), 1);
}

// The main window's County Name option: the county lists take the new spelling and keep the
// counties chosen.
TEST_F(LogEntryFixedScreenTest, CountyListsFollowTheCountyNameOption)
{
    // Fairfax gets abbreviations of three, four and five letters, while O'Brien gets just the
    // three-letter one. The options below can then show both an abbreviated name and the fallback
    // to the plain one.
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = ?, "
                             "[Abbreviation - 4 Character] = ?, [Abbreviation - 5 Character] = ? WHERE [County ID] = ?"),
              {QStringLiteral("FFX"), QStringLiteral("FAIR"), QStringLiteral("FAIRF"), 2807});
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = ? WHERE [County ID] = ?"),
              {QStringLiteral("OBR"), 595});
    open();
    choose("cmbHisState", QStringLiteral("VA"));
    leaveTo("txtCalls");
    choose("cmbHisCounty", QStringLiteral("Fairfax"));
    leaveTo("txtCalls");
    choose("cmbHisCountyLine", QStringLiteral("Arlington VA"));
    leaveTo("txtCalls");
    auto* county = f<QComboBox>("cmbHisCounty");
    auto* line = f<QComboBox>("cmbHisCountyLine");
    auto* myCounty = f<QComboBox>("cmbMyCounty");

    // A length of 3 gives "FFX - Fairfax" and 0 gives the bare name. O'Brien shows its plain name
    // for 4 and 5, where it has no abbreviation.
    const struct {
        int length;
        const char* county;
        const char* myCounty;
    } options[] = {{3, "FFX - Fairfax", "OBR - O'Brien"}, {4, "FAIR - Fairfax", "O'Brien"}, {5, "FAIRF - Fairfax", "O'Brien"},
                   {0, "Fairfax", "O'Brien"}};
    for (const auto& o : options) {
        session().commonValues().countyNameLength = o.length;
        // The option works in two steps: the flag marks the lists as out of date, and the timer's
        // handler refills them and lowers the flag again.
        w->setCountyAbbreviationChanged();
        w->tmrCheckForData_Timer();
        EXPECT_EQ(county->currentText(), QLatin1String(o.county)) << o.length;
        // The county ID is the lasting identity of the choice. The text changes with the spelling,
        // so a refill that searched by text could lose the selection.
        EXPECT_EQ(county->currentData().toLongLong(), 2807) << o.length;
        EXPECT_EQ(line->currentData().toLongLong(), 2785) << o.length;
        EXPECT_EQ(myCounty->currentText(), QLatin1String(o.myCounty)) << o.length;
        EXPECT_EQ(myCounty->currentData().toLongLong(), 595) << o.length;
        EXPECT_FALSE(w->blnCountyAbbreviationChanged) << o.length;
    }
    // A new state's list comes in the chosen spelling too.
    session().commonValues().countyNameLength = 3;
    // VA is already the chosen state, so the test goes to SD and back to make the screen load the
    // list afresh.
    choose("cmbHisState", QStringLiteral("SD"));
    choose("cmbHisState", QStringLiteral("VA"));
    EXPECT_NE(county->findText(QStringLiteral("FFX - Fairfax")), -1);
}

// Similar Calls asks the new-call screen for the calls like the entry and takes the one chosen
// there; without that screen the user is told it is not there yet.
TEST_F(LogEntryFixedScreenTest, SimilarCallsTakesTheChosenCall)
{
    QString caller;
    QString asked;
    std::optional<QString> answer = QStringLiteral("W2DEF");
    frmLogEntryFixed::Services services;
    // The lambda holds references to the locals, so it records what it was asked and returns
    // whatever answer holds at the time of the call. That is how the later reset() takes effect
    // without building new services.
    services.similarCalls = [&](const QString& callerForm, const QString& calls) {
        caller = callerForm;
        asked = calls;
        return answer;
    };
    open(services);
    typeInto("txtCalls", QStringLiteral("w2de"));
    w->cmdButtons_Click(21);
    EXPECT_EQ(caller, QStringLiteral("frmLogEntryFixed"));
    // The entry is passed on as the screen shows it, in capitals, and not as it was typed.
    EXPECT_EQ(asked, QStringLiteral("W2DE"));
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF"));
    EXPECT_EQ(f<QLabel>("lblNames")->text(), QStringLiteral("Bob"));

    answer.reset(); // closed without a choice: the entry stays
    w->cmdButtons_Click(21);
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF"));

    // Opening again without services builds a screen that has no similar-calls function, which
    // must lead to the message and not to a call of an empty function.
    open();
    t.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    w->cmdButtons_Click(21);
    t.prompt().verify();
}

// "Spot this Mobile" is offered only with Post To Log in Running Clock Mode while the spots
// screen is logged on, and hands the entry over as a spot.
TEST_F(LogEntryFixedScreenTest, SpotThisMobileNeedsRunningClockAndTheSpotsScreen)
{
    bool loggedOn = false;
    std::optional<FixedEntryRules::SpotFromEntry> sent;
    frmLogEntryFixed::Services services;
    // The lambda reads the local variable by reference, so the loop can log the spots screen on
    // and off while the entry screen stays open.
    services.spotsLoggedOn = [&] { return loggedOn; };
    services.spotThisMobile = [&](const FixedEntryRules::SpotFromEntry& spot) { sent = spot; };
    open(services);
    enterContact();
    f<QLineEdit>("txtTime")->setText(QStringLiteral("14:05"));
    auto* spot = f<QPushButton>("cmdButtons_12");
    const struct {
        bool runningClock;
        bool loggedOn;
        bool enabled;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}, {false, false, false}};
    for (const auto& c : cases) {
        loggedOn = c.loggedOn;
        f<QCheckBox>("ckbRunningClock")->setChecked(c.runningClock);
        // The time is set again after the mode change, so the entry stays complete in the four
        // cases and the spot button depends on the clock mode and the logon alone.
        f<QLineEdit>("txtTime")->setText(QStringLiteral("14:05"));
        w->CheckForData();
        ASSERT_TRUE(postShown()) << c.runningClock << c.loggedOn;
        EXPECT_EQ(spot->isEnabled(), c.enabled) << c.runningClock << c.loggedOn;
    }
    // The last case of the loop left both conditions false, so they are switched on again before a
    // spot is sent.
    f<QCheckBox>("ckbRunningClock")->setChecked(true);
    loggedOn = true;
    // The spot names the county plainly whatever spelling the list shows.
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = 'OGL' WHERE [County ID] = 2390"));
    session().commonValues().countyNameLength = 3;
    w->setCountyAbbreviationChanged();
    w->tmrCheckForData_Timer();
    ASSERT_EQ(f<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("OGL - Oglala Lakota"));
    spot->click();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->calls, QStringLiteral("W2DEF"));
    EXPECT_EQ(sent->state, QStringLiteral("SD"));
    // The list shows "OGL - Oglala Lakota" at this point, so the plain name proves that the spot
    // does not simply take the combo box's text.
    EXPECT_EQ(sent->county, QStringLiteral("Oglala Lakota"));
    EXPECT_EQ(sent->mode, f<QComboBox>("cmbMode")->currentText());
    EXPECT_EQ(sent->frequency, f<QLineEdit>("txtFrequency")->text());

    // An incomplete entry offers no spot.
    f<QLineEdit>("txtCalls")->setText(QStringLiteral("W2"));
    w->CheckForData();
    EXPECT_FALSE(spot->isEnabled());
}

// The whole screen with a contact typed in, at the main window's default size: every frame,
// field and button whole, no button caption cut.
TEST_F(LogEntryFixedScreenTest, ScreenshotAtTheMainWindowsDefaultSize)
{
    // Recent contacts in the grid.
    for (int i = 0; i < 10; ++i) {
        // Ten contacts are stored on consecutive days from 2026-11-01 to 2026-11-10, before the
        // screen opens, so the grid has rows to show when it loads.
        clsQSO qso;
        qso.setLogCall(QStringLiteral("W2DEF"));
        qso.setCallID(FixtureBuilder::Ids::BobCallId);
        qso.setCountyIDHis(FixtureBuilder::Ids::SdOglalaLakota);
        qso.setCountyIDMine(FixtureBuilder::Ids::IaOBrien);
        qso.setLogDate(QDate(2026, 11, 1).addDays(i));
        qso.setLogTime(QStringLiteral("1200"));
        qso.setFrequency(QStringLiteral("14.336"));
        qso.setMode(QStringLiteral("SSB"));
        qso.setBand(QStringLiteral("20"));
        qso.setRSTHis(QStringLiteral("59"));
        qso.setRSTMine(QStringLiteral("59"));
        qso.setOperationHis(QStringLiteral("M"));
        qso.setOperationMine(QStringLiteral("F"));
        qso.setQRP(QStringLiteral("No"));
        qso.setBigRig(QStringLiteral("No"));
        qso.AddNew(session());
    }
    open();
    // The size is set before the fields are filled, so the layout is tested with the county line
    // box and two joined calls on display at that size.
    w->resize(frmMain::DefaultSize);
    choose("cmbHisState", QStringLiteral("VA"));
    leaveTo("txtCalls");
    choose("cmbHisCounty", QStringLiteral("Fairfax"));
    leaveTo("txtCalls");
    choose("cmbHisCountyLine", QStringLiteral("Arlington VA"));
    typeInto("txtCalls", QStringLiteral("w2def n3ghi"));
    leaveTo("txtMyRST");
    ASSERT_TRUE(postShown());
    settle();
    // A layout whose minimum size is larger would make the screen grow past the requested size,
    // and the checks after this would then measure the wrong window.
    ASSERT_EQ(w->size(), frmMain::DefaultSize);
    ExpectLaidOutWhole(w.get());
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryFixed-default-size"))));
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryFixed"));
    // The recent contacts show in whole rows, none cut in half at the bottom.
    auto* grid = f<QTableWidget>("msgQSOGrid");
    ASSERT_GT(grid->rowCount(), 0);
    const int rowHeight = grid->verticalHeader()->defaultSectionSize();
    // A remainder means a cut row: with rows of 20 pixels, a height of 60 shows three whole ones,
    // while 70 would show half of a fourth.
    EXPECT_EQ(grid->viewport()->height() % rowHeight, 0) << grid->viewport()->height() << " for rows of " << rowHeight;
    // A height of 0 would also leave no remainder, so at least one row has to fit.
    EXPECT_GE(grid->viewport()->height(), rowHeight);
}

} // namespace log_entry_fixed_screen_test
