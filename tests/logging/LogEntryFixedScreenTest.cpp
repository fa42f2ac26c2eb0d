/*
 * Drives the fixed-station entry form through its real widgets: the tests send keys, focus moves
 * and direct edits, then read back text, visibility and focus. SetUp puts the preferences,
 * directory and mode lists into the session, and open then builds, loads, shows and activates the
 * form. A field's leaving checks run only when the focus really moves, so the helpers that move it
 * also let pending events run. Messages and questions must be queued on the session's prompt
 * before the step that raises them, and are verified after it. The menu test builds its form
 * through the main window instead.
 */
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/colCountyHunters.h"
#include "logging/ModeLists.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "shell/ShellTestSupport.h"
#include "shell/screens/frmLogMenu.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>


// The fixed-station screen driven through its widgets on the small data set, signed in as
// K1ABC (Iowa, O'Brien).
class LogEntryFixedScreenTest : public SmallLogTest
{
protected:
    // Stays null until open() runs, so a test can still change the session or directory before the
    // form loads its data, as the silent key test does.
    std::unique_ptr<frmLogEntryFixed> w;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Pins the session's time to 12 December 2026, 15:00 UTC, so that no result depends on
        // when the tests run.
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        session().userSettings().GetPreferences();
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
    }

    // The window must be active before focus can be tested, because Qt reports a focus widget only
    // for the active window. Form_Load runs before the form is shown and Form_Activate after it,
    // and the closing settle lets the focus they set take effect.
    void open()
    {
        w = std::make_unique<frmLogEntryFixed>(session(), frmLogEntryFixed::Services{});
        w->resize(1280, 860);
        w->Form_Load();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Form_Activate();
        settle();
    }

    // Looks a child up by object name and by type, so T must be the widget's class or a base of
    // it; QWidget fits them all. It uses EXPECT because gtest's ASSERT macros return without a
    // value and so cannot stand in a function that returns one. An unknown name is reported and
    // gives null.
    template <typename T>
    T* f(const char* name)
    {
        T* widget = w->findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Handling one event can queue another, as when a refused field takes the focus back, so the
    // queue is run several times.
    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Sends one key event per character, so handlers that rewrite the text while it is typed run
    // as they do for a user, which setText would not show. An empty text only moves the focus to
    // the field.
    void typeInto(const char* field, const QString& text)
    {
        auto* widget = f<QWidget>(field);
        widget->setFocus();
        settle();
        QTest::keyClicks(widget, text);
        settle();
    }
    // Moves the focus on, so that the field's leaving checks run.
    void leaveTo(const char* next)
    {
        f<QWidget>(next)->setFocus();
        settle();
    }
    // The combo gets the focus first, so that a later leaveTo() is a real departure from it. A
    // text that is not in the list gives index -1 and so clears the choice instead of selecting a
    // row.
    void choose(const char* comboName, const QString& text)
    {
        auto* combo = f<QComboBox>(comboName);
        combo->setFocus();
        settle();
        combo->setCurrentIndex(combo->findText(text));
        settle();
    }
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // The button's visibility is how the form shows that an entry is complete. isVisible() also
    // needs every parent to be shown, so this has a meaning only after open().
    bool postShown() { return f<QPushButton>("cmdButtons_10")->isVisible(); }

    // A contact with Bob in Oglala Lakota, SD.
    void enterContact(const QString& calls = QStringLiteral("w2def"))
    {
        // The order matters: the county list is filled for the chosen state, so the state is
        // chosen and left before a county is looked up. The call comes last, and leaving it for
        // txtMyRST runs its checks.
        choose("cmbHisState", QStringLiteral("SD"));
        leaveTo("txtCalls");
        choose("cmbHisCounty", QStringLiteral("Oglala Lakota"));
        leaveTo("txtCalls");
        typeInto("txtCalls", calls);
        leaveTo("txtMyRST");
    }
};

// The text is rewritten key by key: "k1abc w2xyz" is raised to capitals and its space becomes a
// slash, as a comma does in the second case. W2XYZ is not in the directory, so its name shows as
// "New Call". The user's own K1ABC can stand here because the field is not left, and the refusal
// comes only on leaving.
TEST_F(LogEntryFixedScreenTest, TwoCallsAreJoinedAndBothNamesShown)
{
    open();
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
    // Typing nothing just puts the focus in the field. The next line then sets the whole text at
    // once, so the split into two calls must also work without key events.
    typeInto("txtCalls", QString());
    f<QLineEdit>("txtCalls")->setText(QStringLiteral("w2def n3ghi"));
    EXPECT_EQ(w->str1stLogCall, QStringLiteral("W2DEF"));
    EXPECT_EQ(w->str2ndLogCall, QStringLiteral("N3GHI"));
}

TEST_F(LogEntryFixedScreenTest, OwnCallIsRefusedAndKeepsTheFocus)
{
    open();
    // Queued before the focus moves, because the message comes up while the move is being handled.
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
    // With the running clock on, his operation and a time are not needed, so state, county and
    // call are enough to complete the entry below.
    ASSERT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_FALSE(postShown());
    enterContact();
    EXPECT_TRUE(postShown());

    // A trailing slash announces a second call that is not there, and "W2" and "W" are too short
    // to be calls. Complete and incomplete texts are mixed so that the button has to change in
    // both directions.
    const struct {
        const char* calls;
        bool shown;
    } entries[] = {{"W2DEF/", false}, {"W2", false}, {"W2DEF/N3GHI", true}, {"W", false}, {"N3GHI", true}};
    for (const auto& e : entries) {
        f<QLineEdit>("txtCalls")->setText(QLatin1String(e.calls));
        settle();
        EXPECT_EQ(postShown(), e.shown) << e.calls;
    }

    // The entry is otherwise complete, so only the two team boxes decide: with neither ticked
    // nothing can be posted, and either one is enough. Ticking the second box must update the
    // button by itself, without a call to CheckForData.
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
    // Clears both the chosen row and the edit text, so that his operation is blank whichever of
    // the two the form reads.
    hisOperation->setCurrentIndex(-1);
    hisOperation->setEditText(QString());
    w->CheckForData();
    EXPECT_TRUE(postShown());

    // Switching to manual mode must hide the button at once, without a call to CheckForData. The
    // later change to 25:00 must do so as well, since that hour does not exist.
    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    EXPECT_FALSE(postShown()) << "manual mode needs his operation and a time";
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
    // setEditText changes the text without choosing a row, so a mere prefix, "Oglala" for "Oglala
    // Lakota", must not pass as a county.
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

    // Any move away from F is tried here with M: the state opens up, and choosing VA refills the
    // county list with its two counties and leaves none chosen. Going back to F must then restore
    // both home values, although the state was changed in between.
    myOperation->setCurrentIndex(myOperation->findText(QStringLiteral("M")));
    EXPECT_TRUE(myState->isEnabled());
    myState->setCurrentIndex(myState->findText(QStringLiteral("VA")));
    EXPECT_EQ(myCounty->currentIndex(), -1);
    EXPECT_EQ(myCounty->count(), 2);

    myOperation->setCurrentIndex(myOperation->findText(QStringLiteral("F")));
    EXPECT_EQ(myState->currentText(), QStringLiteral("IA"));
    EXPECT_EQ(myCounty->currentText(), QStringLiteral("O'Brien"));
    EXPECT_FALSE(myCounty->isEnabled());
}

// The cases run in order on one form, and each builds on the one before. F8 selects CW, F4 then
// changes only the band to 40, F7 only the mode to SSB, F2 goes back to 20 and F6 selects PSK. The
// report follows the mode: 59 for SSB, 599 for CW and PSK.
TEST_F(LogEntryFixedScreenTest, FunctionKeysSetBandModeAndFavouriteFrequency)
{
    open();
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
        // The expected frequency is read from the user's preferences, not written out here. The
        // two asserts after it keep a missing favourite from passing as a match between two empty
        // texts.
        const DefaultFrequency favourite = DefaultFrequencyFor(session().userSettings(), QLatin1String(k.band), QLatin1String(k.mode));
        ASSERT_TRUE(favourite.known) << k.key;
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
    frequency->setText(QStringLiteral("15.5"));
    leaveTo("txtCalls");
    settle();
    EXPECT_EQ(focused(), QStringLiteral("txtFrequency"));
    t.prompt().verify();

    // The refusal left the focus in this field, so the next leaveTo() is again a real departure.
    // 7.055 lies in the 40 meter band, and the band combo must follow it.
    frequency->setText(QStringLiteral("7.055"));
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtCalls"));
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("40"));
}

// State XX has no real county, so his operation becomes U and the county line is hidden; VA brings
// back M and the county line. Big rig and operation are tied both ways: ticking the box turns P
// into M, and choosing F unticks the box.
TEST_F(LogEntryFixedScreenTest, HisStateAndBigRigSetHisOperation)
{
    open();
    auto* hisOperation = f<QComboBox>("cmbHisOperation");
    choose("cmbHisState", QStringLiteral("XX"));
    leaveTo("txtCalls");
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("U"));
    EXPECT_FALSE(f<QComboBox>("cmbHisCountyLine")->isVisible());
    choose("cmbHisState", QStringLiteral("VA"));
    leaveTo("txtCalls");
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("M"));
    EXPECT_TRUE(f<QComboBox>("cmbHisCountyLine")->isVisible());

    hisOperation->setCurrentIndex(hisOperation->findText(QStringLiteral("P")));
    auto* bigRig = f<QCheckBox>("ckbBigRig");
    bigRig->setChecked(true);
    EXPECT_EQ(hisOperation->currentText(), QStringLiteral("M"));
    hisOperation->setCurrentIndex(hisOperation->findText(QStringLiteral("F")));
    EXPECT_FALSE(bigRig->isChecked());
}

// My RST is tested first because its text is copied into His RST as it is typed. In the other
// order the copy would overwrite the bad "5x". Each refused report must bring the focus back to
// its own field.
TEST_F(LogEntryFixedScreenTest, ReportsAreCheckedWhenLeft)
{
    open();
    t.prompt().expectTell(QStringLiteral("Invalid My RST: '5' for 'SSB'"));
    typeInto("txtMyRST", QStringLiteral("5"));
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("5")) << "My RST is copied into His RST";
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtMyRST"));
    t.prompt().verify();

    f<QLineEdit>("txtMyRST")->setText(QStringLiteral("57"));
    leaveTo("txtHisRST");
    EXPECT_EQ(focused(), QStringLiteral("txtHisRST"));
    f<QLineEdit>("txtHisRST")->setText(QStringLiteral("5x"));
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QStringLiteral("57")) << "His RST is not copied back";
    t.prompt().expectTell(QStringLiteral("Invalid His RST: '5x'"));
    leaveTo("txtCalls");
    EXPECT_EQ(focused(), QStringLiteral("txtHisRST"));
    t.prompt().verify();
}

TEST_F(LogEntryFixedScreenTest, SilentKeyIsAskedOncePerEntryAndNoClearsIt)
{
    // Must be set before open(). The date, 1 March 2025, lies before the pinned clock's day in
    // December 2026, which is what makes the form ask.
    CountyHunterDirectory::of(session()).directory().find(QStringLiteral("N3GHI"))->setSilentKeyDateValue(QDate(2025, 3, 1));
    open();
    enterContact(QStringLiteral("n3ghi"));
    t.prompt().expectAsk(QStringLiteral("Which is before: "), Prompt::Yes);
    // The timer's handler is called directly, so the test does not wait for a real interval to
    // pass.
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
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 0);
    EXPECT_TRUE(f<QLabel>("lblNames")->text().isEmpty());
    EXPECT_FALSE(postShown());
}

TEST_F(LogEntryFixedScreenTest, EscapeClearsTheEntryAndKeepsTheStation)
{
    open();
    // F8 moves the mode to CW first, so the checks below can tell a station setting that was kept
    // from a value that was merely reset: 599 belongs to CW, while SSB would give 59.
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
        // A frame's own geometry is relative to its direct parent, so its corner is mapped to the
        // form before it is compared with the form's 1280 by 860 area.
        const QRect r(widget->mapTo(w.get(), QPoint(0, 0)), widget->size());
        EXPECT_TRUE(w->rect().contains(r)) << frame << " is cut off";
    }
    EXPECT_TRUE(postShown());
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryFixed"))));
}

// One key is enough: "s" selects SD, and its single county is listed before the field is left. No
// state here starts with "q", so that key brings a message and the earlier choice stays.
TEST_F(LogEntryFixedScreenTest, TypeAheadPicksHisStateAndRefusesAnUnknownPrefix)
{
    open();
    typeInto("cmbHisState", QStringLiteral("s"));
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentText(), QStringLiteral("SD"));
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 1);
    t.prompt().expectTell(QStringLiteral("is an invalid entry!"));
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
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogMenu")));
    auto* menu = main.findChild<frmLogMenu*>(QStringLiteral("frmLogMenu"));
    ASSERT_NE(menu, nullptr);
    menu->button(1)->click();
    settle();
    // findChildren also counts hidden screens, so a second copy would be noticed even if only one
    // were on view.
    QList<frmLogEntryFixed*> screens = main.findChildren<frmLogEntryFixed*>();
    ASSERT_EQ(screens.size(), 1);
    EXPECT_EQ(screens[0]->windowTitle(), QStringLiteral("Log Entry - Fixed"));
    EXPECT_EQ(screens[0]->findChild<QComboBox*>(QStringLiteral("cmbMyCounty"))->currentText(), QStringLiteral("O'Brien"));
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmLogEntryFixed")));
    EXPECT_EQ(main.findChildren<frmLogEntryFixed*>().size(), 1);
}

TEST_F(LogEntryFixedScreenTest, PlusWalksTheEntryRing)
{
    open();
    // VA is chosen because the county line is shown for it and so takes part in the ring. The walk
    // starts at this combo.
    choose("cmbHisState", QStringLiteral("VA"));
    // Each entry is where the focus must be after one more plus key. The tenth and last is his
    // state again, which closes the ring.
    const char* ring[] = {"cmbHisCounty", "cmbHisCountyLine", "txtCalls", "txtMyRST", "txtHisRST",
                          "cmbHisOperation", "cmbMode", "cmbBand", "txtFrequency", "cmbHisState"};
    for (const char* next : ring) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Plus);
        settle();
        EXPECT_EQ(focused(), QLatin1String(next));
    }
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty()) << "the call field drops the +";
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 2) << "his county list was filled for VA";
}
