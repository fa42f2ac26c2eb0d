// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/DirectoryLoad.h"
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "logging/screens/frmLogEntryMobile.h"
#include "shell/ShellTestSupport.h"
#include "shell/screens/frmMain.h"
#include "support/EntryScreenDriver.h"
#include "support/FixtureBuilder.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace log_entry_mobile_screen_test {

// The mobile-run screen driven through its widgets on the small data set, signed in as K1ABC
// (Iowa, O'Brien), running from Osceola, IA.
class LogEntryMobileScreenTest : public SmallLogTest, protected EntryScreenDriver<frmLogEntryMobile>
{
protected:
    // The base class goes first, since the clock and the session used after it are set up there.
    // LoadForScreen comes last, so whatever it loads is read with the clock already stopped.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Every expected date and time in these tests hangs on this instant. "Today" is 12/12/26,
        // Real Time Mode opens showing 15:07:42, and 12/25/2026 counts as the future. Changing it
        // means changing those literals too.
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
        LoadForScreen(session());
    }

    // Opens the screen in the wanted mode at the main window's default size. Tests that need to
    // watch a hand-over pass their own hooks in services; the others open it with none set.
    void open(bool realTime = false, frmLogEntryMobile::Services services = {})
    {
        // The option is stored as the text "1" or "0". It must be written before openScreen,
        // because the screen is expected to come up with ckbRunningClock already in that state.
        session().userSettings().setRCMMobileOn(realTime ? QStringLiteral("1") : QStringLiteral("0"));
        openScreen(session(), std::move(services), frmMain::DefaultSize);
    }

    // Replaces the text of a field the way a user would, key by key. Without next the focus stays
    // in the field, so a test can look at text that has not been checked yet or press Enter in it.
    // With next the field is left, which lets its checks run.
    void typeInto(const char* field, const QString& text, const char* next = nullptr)
    {
        auto* edit = f<QLineEdit>(field);
        edit->setFocus();
        settle();
        // Selecting comes after the focus events have settled, so the first key replaces the old
        // text. An empty text sends no keys at all, so this helper cannot be used to empty a
        // field.
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
        if (next)
            leaveTo(next);
    }
    // Sends the key to the widget that has the focus, as a keyboard would, and falls back to the
    // screen itself when nothing has it. A test that depends on where the key lands must set the
    // focus first.
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w.get(), Qt::Key(key), modifiers);
        settle();
    }
    // Tells whether the widget itself is hidden, not whether it can be seen. A button inside a
    // hidden frame still counts as shown here, so ask for the frame when the frame is what
    // matters.
    bool shown(const char* name) { return !f<QWidget>(name)->isHidden(); }
    // This is the table widget with its displayed text. The screen's own w->grid() is something
    // else: it gives the rows as typed values, such as a QDate.
    QTableWidget* grid() { return f<QTableWidget>("msgQSOGrid"); }
    // Rows and columns count from 0 here, while SelectGridRow counts from 1. A cell without an
    // item reads as empty text, so a missing row fails a comparison instead of crashing the test.
    QString cell(int row, int column) { return grid()->item(row, column) ? grid()->item(row, column)->text() : QString(); }

    // My station in Osceola, IA on 20 m SSB.
    void station()
    {
        choose("cmbMyState", QStringLiteral("IA"), "cmbMyCounty");
        choose("cmbMyCounty", QStringLiteral("Osceola"), "cmbBand");
        // The mode key goes before the band key because a favourite frequency belongs to a band
        // and a mode together. F2 then fills in the 20 m frequency of the mode that is already
        // set.
        press(Qt::Key_F7);
        press(Qt::Key_F2);
    }
    // A run from 10:00 to 10:30 today (local date of the fake clock).
    void runFields(const QString& start = QStringLiteral("10:00"), const QString& stop = QStringLiteral("10:30"))
    {
        // Each time is left before the next step, because leaving is what checks and reformats it:
        // "1100" becomes "11:00" only then. The focus ends in the calls field, ready for a
        // contact.
        typeInto("txtStartTime", start, "txtStopTime");
        typeInto("txtStopTime", stop, "txtCalls");
    }
    // One contact with his county chosen.
    void contact(const QString& calls, const QString& state = QStringLiteral("SD"),
                 const QString& county = QStringLiteral("Oglala Lakota"))
    {
        // Only fills the entry fields; toGrid has to follow before there is a row. The focus ends
        // in txtHisRST, so a test that wants to press a key in the calls field must go back there.
        typeInto("txtCalls", calls, "cmbHisOperation");
        // Operation M must come before the state, since the state field is hidden while the
        // operation is U.
        choose("cmbHisOperation", QStringLiteral("M"), "cmbHisState");
        choose("cmbHisState", state, "cmbHisCounty");
        choose("cmbHisCounty", county, "txtHisRST");
    }
    // A failed assertion here returns from this helper only, and the calling test runs on. That is
    // why callers assert the row count themselves before they read any cell.
    void toGrid()
    {
        // click() also works on a hidden button, so without this check a contact could reach the
        // grid although the screen never offered the button.
        ASSERT_TRUE(shown("cmdButtons_11")) << "To Grid not offered";
        f<QPushButton>("cmdButtons_11")->click();
        settle();
    }
};

// Post-run logging opens the entry frame in two stages, and the test stops at each. With nothing
// filled in it is hidden, with only the station filled in it is still hidden, and the run's times
// are what finally bring it up.
TEST_F(LogEntryMobileScreenTest, OpensInPostRunLoggingWithItsCaptions)
{
    open();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Log Entry - Mobile Run"));
    EXPECT_EQ(f<QLabel>("lblScreenName")->text(), QStringLiteral("Log Entry - Mobile Run"));
    EXPECT_EQ(f<QGroupBox>("fraMine")->title(), QStringLiteral(" Station: K1ABC"));
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Post Mobile Logging"));
    EXPECT_FALSE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_EQ(f<QComboBox>("cmbMyState")->findText(QStringLiteral("XX")), -1) << "my state has no XX";
    EXPECT_GE(f<QComboBox>("cmbHisState")->findText(QStringLiteral("XX")), 0);
    EXPECT_EQ(f<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("U"));
    EXPECT_EQ(f<QComboBox>("cmbMyOperation")->currentText(), QStringLiteral("M"));
    EXPECT_FALSE(shown("fraQSOEntry")) << "the station fields are not complete yet";
    EXPECT_FALSE(shown("ckbTeamMateLog"));
    EXPECT_FALSE(shown("ckbTeamMateSpot"));
    EXPECT_EQ(grid()->columnCount(), frmLogEntryMobile::ColumnCount);
    EXPECT_EQ(grid()->rowCount(), 0);
    station();
    EXPECT_FALSE(shown("fraQSOEntry")) << "post-run logging needs its run fields";
    runFields();
    EXPECT_TRUE(shown("fraQSOEntry"));
    // The run from 10:00 to 10:30 stays within one day, so the stop date is filled in equal to the
    // start date. A run such as 23:40 to 00:20 gets the next day instead.
    EXPECT_EQ(f<QLineEdit>("txtStopDate")->text(), f<QLineEdit>("txtStartDate")->text());
}

TEST_F(LogEntryMobileScreenTest, EveryWidgetItMakesGoesWithIt)
{
    // Widgets of earlier tests may still be waiting for deletion. They are flushed before
    // counting, or they would vanish between the two counts and hide a widget left behind by this
    // screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // allWidgets covers the whole process, so a popup or window made without a parent is counted
    // as well as the children of the screen.
    const qsizetype before = QApplication::allWidgets().size();
    open();
    w.reset();
    settle();
    // Objects given to deleteLater can stay pending while no event loop returns, so their deletion
    // is forced here before the second count.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(QApplication::allWidgets().size(), before);
}

TEST_F(LogEntryMobileScreenTest, FunctionKeysSetBandAndFavouriteFrequencyOnlyOnAnEmptyGrid)
{
    open();
    station();
    // station() already left the band at 20. Moving to 40 first makes the return to 20 a real
    // change that only F2 can have caused.
    press(Qt::Key_F4);
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("40"));
    press(Qt::Key_F2);
    // The expected frequency is looked up in the user settings for the mode now showing, not
    // written as a literal, so the test holds whatever the settings contain as long as a favourite
    // is known.
    const DefaultFrequency favourite = DefaultFrequencyFor(session().userSettings(), QStringLiteral("20"),
                                                           f<QComboBox>("cmbMode")->currentText());
    ASSERT_TRUE(favourite.known);
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("20"));
    EXPECT_EQ(f<QLineEdit>("txtFrequency")->text(), favourite.frequency);

    runFields();
    contact(QStringLiteral("w2def"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 1);
    leaveTo("txtCalls");
    // With one row in the grid, the band, mode and frequency belong to a run in progress. Both
    // keys must leave all three as they were, and the key code in the message tells which one did
    // not.
    for (int key : {Qt::Key_F3, Qt::Key_F8}) {
        press(key);
        EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("20")) << key;
        EXPECT_EQ(f<QComboBox>("cmbMode")->currentText(), QStringLiteral("SSB")) << key;
        EXPECT_EQ(f<QLineEdit>("txtFrequency")->text(), favourite.frequency) << key;
    }
}

// A call typed and Enter does what the marked button does: To Grid takes the contact and leaves
// the calls box empty for the next call, which starts afresh.
TEST_F(LogEntryMobileScreenTest, EnterPressesTheMarkedButtonAndTheNextCallStartsAfresh)
{
    open();
    station();
    runFields();
    // The second round is the real proof of a fresh start: anything left over from K7ABC would get
    // in the way of W2XYZ.
    for (const QString& call : {QStringLiteral("K7ABC"), QStringLiteral("W2XYZ")}) {
        // No next field is given, so Enter is pressed while still in the calls field. The call
        // alone is enough because the operation starts as U, which needs no state or county.
        typeInto("txtCalls", call);
        ASSERT_TRUE(shown("cmdButtons_11")) << call.toStdString();
        ASSERT_TRUE(f<QPushButton>("cmdButtons_11")->isDefault()) << call.toStdString();
        press(Qt::Key_Return);
        EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty()) << call.toStdString();
        EXPECT_EQ(QApplication::focusWidget(), f<QWidget>("txtCalls"));
    }
    ASSERT_EQ(grid()->rowCount(), 2);
    // Rows are appended, so they stand in the order in which the calls were entered.
    EXPECT_EQ((QStringList{cell(0, MobileRunGrid::ColCalls), cell(1, MobileRunGrid::ColCalls)}),
              (QStringList{QStringLiteral("K7ABC"), QStringLiteral("W2XYZ")}));
}

TEST_F(LogEntryMobileScreenTest, WithARowOnlyTheStopTimeStaysEditable)
{
    open();
    station();
    runFields();
    contact(QStringLiteral("w2def"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 1);
    // All of these describe the run that the existing rows belong to. The stop time is the
    // exception because moving the end of the run only spreads the same rows over a new length of
    // time.
    for (const char* name : {"cmbMyState", "cmbMyCounty", "cmbBand", "cmbMode", "txtFrequency", "cmbMyOperation",
                             "txtStartDate", "txtStartTime", "txtStopDate", "ckbRunningClock"})
        EXPECT_FALSE(f<QWidget>(name)->isEnabled()) << name;
    EXPECT_TRUE(f<QWidget>("txtStopTime")->isEnabled());
    EXPECT_TRUE(shown("cmdButtons_10")) << "Post To Log offered once a row is in and the calls field is empty";
}

// His county fields: To Grid only while each one holding text holds an entry of its list.
TEST_F(LogEntryMobileScreenTest, ToGridOnlyWithChosenCounties)
{
    open();
    station();
    runFields();
    // Operation U needs no county at all. With M the county must be a list entry: "Oglala" is only
    // the start of "Oglala Lakota" and is refused, and so is an empty field. The county line may
    // be empty, but text in it must be a list entry too, so "Nowhere" is refused.
    const struct {
        const char* operation;
        const char* county; // typed into the county field
        const char* line;   // typed into the county-line field
        bool offered;
    } cases[] = {{"U", "", "", true},
                 {"M", "Oglala Lakota", "", true},
                 {"M", "Oglala", "", false},
                 {"M", "", "", false},
                 {"M", "Oglala Lakota", "Nowhere", false}};
    for (const auto& c : cases) {
        // One screen serves all the cases, so the entry is cleared first. Otherwise a county
        // chosen in one case could decide the offer in the next.
        w->ClearEntry();
        typeInto("txtCalls", QStringLiteral("w2def"), "cmbHisOperation");
        choose("cmbHisOperation", QLatin1String(c.operation), "txtHisRST");
        if (QLatin1String(c.operation) != QLatin1String("U")) {
            choose("cmbHisState", QStringLiteral("SD"), "cmbHisCounty");
            auto* county = f<QComboBox>("cmbHisCounty");
            // findText wants the whole text to match by default, so "Oglala" gives -1 and goes in
            // as free text below, like something half typed. A text that is found is chosen as an
            // entry, which also gives the field its data.
            const int at = county->findText(QLatin1String(c.county));
            if (at >= 0)
                county->setCurrentIndex(at);
            else
                county->setEditText(QLatin1String(c.county));
            leaveTo("cmbHisCountyLine");
            f<QComboBox>("cmbHisCountyLine")->setEditText(QLatin1String(c.line));
            leaveTo("txtHisRST");
        }
        // Called directly so that the offer is judged on the final content of all the fields,
        // whichever of the steps above already led to a check.
        w->CheckEntryFields();
        EXPECT_EQ(shown("cmdButtons_11"), c.offered) << c.operation << " '" << c.county << "' '" << c.line << "'";
    }
}

TEST_F(LogEntryMobileScreenTest, UnknownCallIsYellowUntilItIsAddedAndTheScreenActivated)
{
    open();
    station();
    runFields();
    contact(QStringLiteral("w9zzz"));
    EXPECT_EQ(f<QLabel>("lblNames")->text(), QStringLiteral("New Call"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 1);
    // The column is hidden to begin with, so one toggle brings it up. A second call would hide it
    // again.
    w->ToggleCallIDsColumn();
    EXPECT_FALSE(grid()->isColumnHidden(MobileRunGrid::ColCallIds)) << "F5 shows the Call IDs";
    // A call that is not in the directory is kept in the row with the id -1, and the yellow
    // background marks the same state.
    EXPECT_EQ(cell(0, MobileRunGrid::ColCallIds), QStringLiteral("-1"));
    EXPECT_EQ(grid()->item(0, MobileRunGrid::ColCalls)->background().color(), QColor(Qt::yellow));

    // The call is added after its row was made, so the row still holds -1. Adding it to the
    // database alone changes nothing on the screen; the directory is reloaded next and then the
    // screen is activated.
    FixtureBuilder::addCountyHunter(session().commonDb(), 100001, QStringLiteral("W9ZZZ"), QStringLiteral("Zed"),
                                    QStringLiteral("WI"), QStringLiteral("Dane"));
    CountyHunters::GetAll(session()); // as the new-call screen leaves the directory
    // Activation looks up the calls of existing rows again. The id goes from -1 to 100001 and the
    // yellow goes with it.
    w->Form_Activate();
    EXPECT_EQ(cell(0, MobileRunGrid::ColCallIds), QStringLiteral("100001"));
    EXPECT_NE(grid()->item(0, MobileRunGrid::ColCalls)->background().color(), QColor(Qt::yellow));
}

TEST_F(LogEntryMobileScreenTest, RowsAreSpreadOverTheRunAndAnEditedRowKeepsItsTime)
{
    open();
    station();
    runFields();
    for (const char* calls : {"w2def", "n3ghi", "w2def"}) {
        contact(QLatin1String(calls));
        toGrid();
    }
    ASSERT_EQ(grid()->rowCount(), 3);
    // The first row gets the start time, the last the stop time, and the rest lie evenly between.
    // Thirty minutes over three rows makes two steps of 15: 10:00, 10:15 and 10:30.
    EXPECT_EQ(cell(0, MobileRunGrid::ColTime), QStringLiteral("10:00"));
    EXPECT_EQ(cell(1, MobileRunGrid::ColTime), QStringLiteral("10:15"));
    EXPECT_EQ(cell(2, MobileRunGrid::ColTime), QStringLiteral("10:30"));
    EXPECT_EQ(cell(0, MobileRunGrid::ColCounty), QStringLiteral("Oglala Lakota SD"));
    EXPECT_EQ(cell(0, MobileRunGrid::ColOper), QStringLiteral("M"));

    // Typing "0035" re-times nothing; the checked "00:35" does (and the run goes past midnight).
    auto* stop = f<QLineEdit>("txtStopTime");
    // The field is not left yet, so "1100" stays unchecked text and the rows keep their times.
    // leaveTo below turns it into 11:00, and the hour over three rows then gives steps of 30
    // minutes.
    typeInto("txtStopTime", QStringLiteral("1100"));
    EXPECT_EQ(cell(2, MobileRunGrid::ColTime), QStringLiteral("10:30")) << "four digits are no time yet";
    leaveTo("txtCalls");
    EXPECT_EQ(stop->text(), QStringLiteral("11:00"));
    EXPECT_EQ(cell(1, MobileRunGrid::ColTime), QStringLiteral("10:30"));
    EXPECT_EQ(cell(2, MobileRunGrid::ColTime), QStringLiteral("11:00"));

    // Edit the middle row: its calls change, its time does not.
    w->SelectGridRow(2);
    EXPECT_TRUE(shown("cmdButtons_21"));
    EXPECT_EQ(f<QPushButton>("cmdButtons_22")->text(), QStringLiteral("Edit"));
    f<QPushButton>("cmdButtons_22")->click();
    settle();
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("N3GHI"));
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("Oglala Lakota"));
    EXPECT_FALSE(grid()->isEnabled()) << "the grid waits while a row is edited";
    // While a row is edited the same button changes its caption from "Edit" to "Change", and
    // pressing it writes the entry back to that row. The call is typed in lower case and arrives
    // in the grid as KD4XYZ.
    typeInto("txtCalls", QStringLiteral("kd4xyz"), "txtHisRST");
    ASSERT_EQ(f<QPushButton>("cmdButtons_22")->text(), QStringLiteral("Change"));
    f<QPushButton>("cmdButtons_22")->click();
    settle();
    EXPECT_EQ(cell(1, MobileRunGrid::ColCalls), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(cell(1, MobileRunGrid::ColTime), QStringLiteral("10:30"));
    EXPECT_TRUE(grid()->isEnabled());

    // Deleting a row re-times the rest over the run.
    w->SelectGridRow(1);
    f<QPushButton>("cmdButtons_21")->click();
    settle();
    ASSERT_EQ(grid()->rowCount(), 2);
    EXPECT_EQ(cell(0, MobileRunGrid::ColCalls), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(cell(0, MobileRunGrid::ColTime), QStringLiteral("10:00"));
    EXPECT_EQ(cell(1, MobileRunGrid::ColTime), QStringLiteral("11:00"));
}

TEST_F(LogEntryMobileScreenTest, CalendarBesideTheStartDatePicksItAndRefusesTheFuture)
{
    open();
    station();
    // A stop time earlier than the start time means the run went past midnight, so the stop date
    // becomes the day after the start date.
    runFields(QStringLiteral("23:40"), QStringLiteral("00:20"));
    EXPECT_EQ(f<QLineEdit>("txtStopDate")->text(), QStringLiteral("12/13/26")) << "a run past midnight stops the next day";
    auto* calendar = f<QCalendarWidget>("mvMonthView");
    EXPECT_FALSE(calendar->isVisible());
    f<QWidget>("txtStartDate")->setFocus();
    settle();
    ASSERT_TRUE(calendar->isVisible());
    // The signal is sent directly in place of a mouse click on a day. The stop time is still
    // earlier than the start time, so the stop date follows to 12/02/26.
    emit calendar->clicked(QDate(2026, 12, 1));
    settle();
    EXPECT_EQ(f<QLineEdit>("txtStartDate")->text(), QStringLiteral("12/01/26"));
    EXPECT_EQ(f<QLineEdit>("txtStopDate")->text(), QStringLiteral("12/02/26"));

    // The expected message is registered before the pick, because the screen tells it while
    // handling the signal. The date is in the future only by the stopped clock, and refusing it
    // must leave 12/01/26 in place.
    t.prompt().expectTell(QStringLiteral("Invalid Date: '12/25/2026'"));
    emit calendar->clicked(QDate(2026, 12, 25));
    settle();
    t.prompt().verify();
    EXPECT_EQ(f<QLineEdit>("txtStartDate")->text(), QStringLiteral("12/01/26"));
    leaveTo("txtStartTime");
    EXPECT_FALSE(calendar->isVisible()) << "every other field puts the calendar away";
}

TEST_F(LogEntryMobileScreenTest, DeletingTheOnlyRowReturnsToPostRunLogging)
{
    open(true);
    auto* realTime = f<QCheckBox>("ckbRunningClock");
    ASSERT_TRUE(realTime->isChecked());
    station();
    // No run fields are filled in before this contact: Real Time Mode takes the time from the
    // clock.
    contact(QStringLiteral("w2def"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_FALSE(realTime->isEnabled());
    w->SelectGridRow(1);
    press(Qt::Key_Delete);
    EXPECT_EQ(grid()->rowCount(), 0);
    // Emptying the grid by deletion also ends Real Time Mode. The box was locked while a row
    // existed and must be usable again, or the user could not switch back.
    EXPECT_FALSE(realTime->isChecked());
    EXPECT_TRUE(realTime->isEnabled());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Post Mobile Logging"));
}

// Clear Grid and coming back to the screen (the log menu activates it again) leave it ready for
// the next run: a post-run run keeps its date and times, and a Real Time run, which Clear Grid
// switches to post-run logging, starts on today's date with the fields still needed named where
// the entry frame waits.
TEST_F(LogEntryMobileScreenTest, ClearGridAndReopeningLeaveTheScreenReadyForTheNextRun)
{
    // Both modes go through the same steps and part only at the end, where they differ in what
    // they keep.
    for (const bool realTime : {false, true}) {
        SCOPED_TRACE(realTime ? "Real Time Mode" : "post-run logging");
        open(realTime);
        station();
        if (!realTime)
            runFields();
        contact(QStringLiteral("w2def"));
        toGrid();
        ASSERT_EQ(grid()->rowCount(), 1);
        f<QPushButton>("cmdButtons_13")->click();
        settle();
        EXPECT_EQ(grid()->rowCount(), 0);
        EXPECT_FALSE(f<QCheckBox>("ckbRunningClock")->isChecked());
        // Stands for coming back to the screen after leaving it. The expectations below therefore
        // cover what clearing and activating do together.
        w->Form_Activate();
        settle();

        // Holds in both modes for different reasons: the post-run date was already there and is
        // kept, while after Real Time Mode it is set to the clock's day.
        EXPECT_EQ(f<QLineEdit>("txtStartDate")->text(), QStringLiteral("12/12/26"));
        auto* needs = f<QLabel>("lblEntryNeeds");
        if (!realTime) {
            EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("10:00"));
            EXPECT_EQ(f<QLineEdit>("txtStopTime")->text(), QStringLiteral("10:30"));
            EXPECT_TRUE(shown("fraQSOEntry")) << "the next run's contacts can be entered at once";
            EXPECT_FALSE(shown("lblEntryNeeds"));
            continue;
        }
        EXPECT_FALSE(shown("fraQSOEntry"));
        EXPECT_TRUE(shown("lblEntryNeeds")) << "the waiting entry frame says why";
        // Only what is really missing is named. The station is still filled in and the start date
        // was just set, which leaves the two times.
        EXPECT_EQ(needs->text(), QStringLiteral("To enter contacts, fill in: Start Time, Stop Time"));
        runFields(QStringLiteral("11:00"), QStringLiteral("11:20"));
        EXPECT_TRUE(shown("fraQSOEntry"));
        EXPECT_FALSE(shown("lblEntryNeeds"));
    }
}

TEST_F(LogEntryMobileScreenTest, RealTimeModeStampsRowsWithTheClock)
{
    open(true);
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Real Time Mobile Logging"));
    EXPECT_EQ(f<QLabel>("lblDate")->text(), QStringLiteral("Date:"));
    EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("15:07:42"));
    EXPECT_FALSE(shown("txtStopTime"));
    station();
    EXPECT_TRUE(shown("fraQSOEntry")) << "no run fields in Real Time Mode";
    // The clock moves past midnight while the screen is open, so the test also shows that a row
    // takes the new day and not the day on which the screen was opened.
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(0, 2, 59), Qt::UTC));
    // The timer's handler is called by hand, so the test need not wait for a real tick before the
    // field shows the new time.
    w->tmrRealTime_Timer();
    EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("00:02:59"));
    contact(QStringLiteral("w2def"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 1);
    EXPECT_EQ(w->grid().row(0).date, QDate(2026, 12, 13));
    // The seconds are cut off, not rounded: 00:02:59 becomes 00:02.
    EXPECT_EQ(cell(0, MobileRunGrid::ColTime), QStringLiteral("00:02"));
    EXPECT_EQ(cell(0, MobileRunGrid::ColDate), QStringLiteral("12/13/26"));
}

TEST_F(LogEntryMobileScreenTest, SpotMyLocationNeedsRealTimeMode)
{
    QStringList opened;
    frmLogEntryMobile::Services services;
    // Records the name of any screen that would be opened, so the empty list at the end shows that
    // the refusal also stopped the navigation.
    services.showScreen = [&opened](const QString& form) { opened << form; };
    open(false, services);
    station();
    runFields();
    ASSERT_TRUE(shown("cmdButtons_12"));
    t.prompt().expectTell(QStringLiteral("You must have 'Real Time Mode' checked"));
    f<QPushButton>("cmdButtons_12")->click();
    settle();
    t.prompt().verify();
    EXPECT_TRUE(opened.isEmpty()) << "no spots screen";
}

TEST_F(LogEntryMobileScreenTest, SpotMyLocationHandsTheStationToTheSpotsScreen)
{
    // The optional stays empty until the hook is called, which keeps "no spot was sent" apart from
    // "a spot with empty fields was sent".
    std::optional<SpotHandOver::Spot> sent;
    frmLogEntryMobile::Services services;
    services.spotsLoggedOn = [] { return true; };
    services.spotMyLocation = [&sent](const SpotHandOver::Spot& spot) { sent = spot; };
    open(true, services);
    station();
    ASSERT_TRUE(shown("cmdButtons_12"));
    f<QPushButton>("cmdButtons_12")->click();
    settle();
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(sent->Calls, QStringLiteral("K1ABC"));
    EXPECT_EQ(sent->State, QStringLiteral("IA"));
    EXPECT_EQ(sent->County, QStringLiteral("Osceola"));
    EXPECT_EQ(sent->Frequency, f<QLineEdit>("txtFrequency")->text());
    EXPECT_FALSE(LoggingState::of(session()).spotHandOver().spot.CopySpots) << "nothing handed back to an entry screen";

    // Once a contact is in the grid no spot goes out.
    sent.reset();
    contact(QStringLiteral("w2def"));
    toGrid();
    t.prompt().expectTell(QStringLiteral("You cannot post a spot once you have logged contact to the grid"));
    // The handler is called by its index instead of through the button, so its own refusal is
    // tested whatever state the button is in.
    w->cmdButtons_Click(12);
    t.prompt().verify();
    EXPECT_FALSE(sent.has_value());
}

TEST_F(LogEntryMobileScreenTest, PostToLogAsksAndEmptiesTheGridOnlyOnYes)
{
    int dialogs = 0;
    frmLogEntryMobile::Services services;
    // Takes the place of showing the dialog, so nothing waits for a user, and counts how often it
    // would have come up.
    services.showSavedQso = [&dialogs](frmSavedQSO&) { ++dialogs; };
    open(false, services);
    station();
    runFields();
    contact(QStringLiteral("w2def"));
    toGrid();
    contact(QStringLiteral("n3ghi"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    toGrid();
    ASSERT_EQ(grid()->rowCount(), 2);
    // Queries the table afresh on each call, so the same lambda gives the count before posting and
    // after each answer.
    const auto stored = [this] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(); };
    const int before = stored();
    ASSERT_TRUE(shown("cmdButtons_10"));

    // The first round goes through Ctrl+Enter and the second through the button, so both ways are
    // shown to ask the same question. The No comes first because the rows must survive it to be
    // posted in the second round.
    t.prompt().expectAsk(QStringLiteral("Do you want to post the grid contacts ?"), Prompt::No);
    f<QWidget>("txtCalls")->setFocus();
    press(Qt::Key_Return, Qt::ControlModifier);
    t.prompt().verify();
    EXPECT_EQ(grid()->rowCount(), 2) << "No keeps every row";
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(dialogs, 0);

    t.prompt().expectAsk(QStringLiteral("Do you want to post the grid contacts ?"), Prompt::Yes);
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    t.prompt().verify();
    // One record per grid row, while the dialog is shown once for the whole batch.
    EXPECT_EQ(stored(), before + 2);
    EXPECT_EQ(grid()->rowCount(), 0);
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(f<QLineEdit>("txtStartTime")->text().isEmpty());
    EXPECT_TRUE(f<QLineEdit>("txtStopTime")->text().isEmpty());
    EXPECT_FALSE(f<QLineEdit>("txtStartDate")->text().isEmpty()) << "the start date stays";
    EXPECT_TRUE(f<QWidget>("ckbRunningClock")->isEnabled());
    EXPECT_TRUE(f<QWidget>("cmbMyCounty")->isEnabled());
    EXPECT_FALSE(shown("cmdButtons_10"));
}

TEST_F(LogEntryMobileScreenTest, SimilarCallsTellsItIsNotThereYet)
{
    open();
    station();
    runFields();
    typeInto("txtCalls", QStringLiteral("w2de"));
    t.prompt().expectTell(QString());
    w->cmdButtons_Click(20);
    t.prompt().verify();
}

TEST_F(LogEntryMobileScreenTest, EscapeClearsTheEntry)
{
    open();
    station();
    runFields();
    contact(QStringLiteral("w2def"));
    // contact() left the focus in txtHisRST, so it is put back in the calls field before Escape is
    // pressed.
    f<QWidget>("txtCalls")->setFocus();
    press(Qt::Key_Escape);
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty());
    EXPECT_EQ(f<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("U"));
    // The state is hidden again as a result of the operation going back to U.
    EXPECT_FALSE(shown("cmbHisState"));
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("59"));
}

// The whole screen with two rows at the main window's default size: every frame, field and
// button whole, no button caption cut.
// The county-name option reaches the loaded screen from the main window's menu.
TEST_F(LogEntryMobileScreenTest, CountyNameOptionReachesTheLoadedScreen)
{
    setLastUserFolder(t, QStringLiteral("None"));
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    main.resize(frmMain::DefaultSize);
    main.show();
    ASSERT_TRUE(main.openScreen(QLatin1String(frmLogEntryMobile::FormName)));
    // value(0) gives a null pointer when no such screen is loaded, and the next line catches it
    // before it is used.
    auto* screen = loadedScreensOf<frmLogEntryMobile>(main).value(0);
    ASSERT_NE(screen, nullptr);
    settle();
    // The flag must be down before the menu is used, or finding it up afterwards would prove
    // nothing.
    ASSERT_FALSE(screen->blnCountyAbbreviationChanged);
    main.findChild<QAction*>(QStringLiteral("mnuOptionsCountyName_0"))->trigger();
    // The menu only raises the flag. The lists are refilled later, when a county list is entered,
    // as the next test shows.
    EXPECT_TRUE(screen->blnCountyAbbreviationChanged);
}

// Entering either county list after the option changed refills every county list in the new
// spelling, each keeping its chosen county and county line.
TEST_F(LogEntryMobileScreenTest, CountyNameOptionRefillsEveryCountyListKeepingTheChoices)
{
    // Both abbreviations are written before the screen opens, so the lists have known short names
    // to show: FFX for county 2807 and ARL for county 2785.
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = ? WHERE [County ID] = ?"),
              {QStringLiteral("FFX"), 2807});
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = ? WHERE [County ID] = ?"),
              {QStringLiteral("ARL"), 2785});
    open();
    station();
    auto* myCounty = f<QComboBox>("cmbMyCounty");
    auto* myLine = f<QComboBox>("cmbMyCountyLine");
    ASSERT_GT(myLine->count(), 0);
    choose("cmbMyCountyLine", myLine->itemText(0), "cmbBand");
    // The ids are remembered instead of the texts, because the option changes the spelling while
    // the id behind a choice has to stay the same.
    const QVariant myCountyId = myCounty->currentData();
    const QVariant myLineId = myLine->currentData();
    runFields();
    contact(QStringLiteral("w2def"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    choose("cmbHisCountyLine", QStringLiteral("Arlington VA"), "txtHisRST");
    auto* county = f<QComboBox>("cmbHisCounty");
    auto* line = f<QComboBox>("cmbHisCountyLine");
    ASSERT_EQ(line->currentData().toLongLong(), 2785);

    // Length 3 puts the abbreviation in front and 0 shows the plain name. The rounds go short,
    // plain, short, so each one really changes the spelling, and the last enters through his
    // county to show that either list starts the refill.
    const struct {
        int length;
        const char* entered;
        const char* county;
        const char* line;
    } options[] = {{3, "cmbMyCounty", "FFX - Fairfax", "ARL - Arlington VA"},
                   {0, "cmbMyCounty", "Fairfax", "Arlington VA"},
                   {3, "cmbHisCounty", "FFX - Fairfax", "ARL - Arlington VA"}};
    for (const auto& o : options) {
        session().commonValues().countyNameLength = o.length;
        w->setCountyAbbreviationChanged();
        leaveTo(o.entered);
        EXPECT_EQ(county->currentText(), QLatin1String(o.county)) << o.entered << o.length;
        EXPECT_EQ(county->currentData().toLongLong(), 2807) << o.entered << o.length;
        EXPECT_EQ(line->currentText(), QLatin1String(o.line)) << o.entered << o.length;
        EXPECT_EQ(line->currentData().toLongLong(), 2785) << o.entered << o.length;
        EXPECT_EQ(myCounty->currentData(), myCountyId) << o.entered << o.length;
        EXPECT_EQ(myLine->currentData(), myLineId) << o.entered << o.length;
        // The refill lowers the flag again. The next round has to raise it anew, so a refill
        // cannot be carried over from an earlier round.
        EXPECT_FALSE(w->blnCountyAbbreviationChanged) << o.entered << o.length;
        // Leaving my county keeps every choice (leaving his county starts his county line anew).
        leaveTo("txtHisRST");
    }
}

TEST_F(LogEntryMobileScreenTest, ScreenshotAtTheMainWindowsDefaultSize)
{
    open();
    station();
    runFields();
    contact(QStringLiteral("w2def n3ghi"));
    toGrid();
    // Left with operation U, this contact goes into the grid without a county. The call is one the
    // directory does not know, so the picture also has a yellow row.
    typeInto("txtCalls", QStringLiteral("w9zzz"), "cmbHisOperation");
    toGrid();
    // This contact is not sent to the grid on purpose: its state, county, county line and the To
    // Grid button have to be on display when the layout is checked.
    contact(QStringLiteral("kd4xyz"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    choose("cmbHisCountyLine", QStringLiteral("Arlington VA"), "txtHisRST");
    ASSERT_TRUE(shown("cmdButtons_11"));
    settle();
    // The layout checks mean something only at this size, so a screen that grew beyond it stops
    // the test here.
    ASSERT_EQ(w->size(), frmMain::DefaultSize);
    ExpectLaidOutWhole(w.get());
    // save returns false when the picture cannot be written, so a bad path fails the test instead
    // of passing unnoticed.
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryMobile"))));
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryMobile"));
}

} // namespace log_entry_mobile_screen_test
