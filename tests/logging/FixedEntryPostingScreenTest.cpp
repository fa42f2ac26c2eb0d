// SPDX-License-Identifier: GPL-3.0-or-later
#include "FixedPostingFixture.h"
#include "books/screens/frmSavedQSO.h"
#include "core/clsSettings.h"
#include "qso/ModeLists.h"
#include "logging/RecentQsoGrid.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "support/FixedScreenDriver.h"
#include "support/RealMessageBoxes.h"
#include "support/Screenshots.h"
#include "widgets/DefaultButtonKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <utility>
#include <sqlite3.h>

namespace fixed_entry_posting_screen_test {

// Post To Log, the recent-QSOs grid, the clocks and the spot hand-over, driven through the
// fixed-station screen; the saved-QSO dialog is read instead of waited on.
class FixedEntryPostingScreenTest : public FixedPostingFixture, protected FixedScreenDriver
{
protected:
    // Filled by the callback that open() installs. It is assigned, not appended, so after several
    // postings it holds the lines of the last dialog.
    QStringList savedLines;
    // Whether Team Logging is on in the main window; without it, off.
    std::function<bool()> teamLogging;

    // The fixture's own SetUp() comes first. The lines after it load preferences, modes and sub
    // modes into the session, so a screen made later by open() finds them there.
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        session().userSettings().GetPreferences();
        ModeLists::of(session()).modes.LoadModes(session());
        ModeLists::of(session()).subModes.LoadSubModes(session());
    }

    // Hands the screen its services and makes it through the driver. teamLogging is copied here,
    // so a test has to set it before calling open(). A test that wants to change the answer later
    // lets the function capture a variable by reference.
    void open()
    {
        frmLogEntryFixed::Services services;
        services.showSavedQso = [this](frmSavedQSO& dialog) { savedLines = dialog.lines(); };
        services.teamLogging = teamLogging;
        openScreen(session(), std::move(services));
    }
    // A contact with Bob in Oglala Lakota, SD.
    void enterContact(const QString& calls = QStringLiteral("W2DEF"))
    {
        // His state is chosen before his county, and the calls come last. They are sent as key
        // presses into the focused field, because setText() would not raise the signals that
        // typing does. Moving the focus to txtMyRST then makes the screen see the field being
        // left, with settle() after each change of focus.
        choose("cmbHisState", QStringLiteral("SD"));
        choose("cmbHisCounty", QStringLiteral("Oglala Lakota"));
        auto* entry = f<QLineEdit>("txtCalls");
        entry->setFocus();
        settle();
        QTest::keyClicks(entry, calls);
        f<QWidget>("txtMyRST")->setFocus();
        settle();
    }
    // Gives an empty name when no widget has the focus, so a comparison fails with a readable
    // message instead of reading through a null pointer.
    QString focused() const { return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(); }
    // A table has no item for a cell that was never filled, and item() then returns null. Such a
    // cell reads as empty text here.
    QString cell(int row, int column)
    {
        QTableWidgetItem* item = f<QTableWidget>("msgQSOGrid")->item(row, column);
        return item ? item->text() : QString();
    }
};

// A call typed and not yet posted: closing the screen asks first. Cancel stays with the entry,
// No closes without it, Yes posts it as Post To Log does and closes.
TEST_F(FixedEntryPostingScreenTest, ClosingWithAnEntryNotYetPostedAsksToPostDiscardOrStay)
{
    // The last field is the number of QSOs the round adds, not the total in the log. All three
    // rounds share one log, and "post" is the one round that adds to it.
    const struct {
        const char* name;
        Prompt::Answer answer;
        bool closes;
        int stored;
    } cases[] = {{"stay", Prompt::Cancel, false, 0}, {"discard", Prompt::No, true, 0}, {"post", Prompt::Yes, true, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        enterContact();
        // Counted anew in each round, so that a round is judged by its own change and the order of
        // the table does not matter.
        const qsizetype before = stored(db()).size();
        // The answer is queued before close(), because the question comes up while the window is
        // closing. verify() afterwards checks that the question was really asked.
        t.prompt().expectAsk(QStringLiteral("Not yet posted to the log: the entry for W2DEF."), c.answer);
        w->close();
        settle();
        t.prompt().verify();
        EXPECT_EQ(!w->isVisible(), c.closes);
        EXPECT_EQ(stored(db()).size(), before + c.stored);
        if (!c.closes) {
            EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF")) << "the entry stays";
        }
    }
    // An empty entry closes without a question.
    open();
    w->close();
    EXPECT_FALSE(w->isVisible());
}

// Ended with no one to answer, the entry is kept beside the log and offered again at the screen's
// next start, with his county and reports as typed.
TEST_F(FixedEntryPostingScreenTest, AnEntryKeptAtAnEndWithoutQuestionsComesBack)
{
    open();
    enterContact();
    f<QLineEdit>("txtHisRST")->setText(QStringLiteral("57"));
    // An empty return means that keeping went well. The test stops here otherwise, since the
    // reopened screen would have nothing to offer.
    ASSERT_TRUE(w->keepUnposted().isEmpty());
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty());

    // Queued before open(), since the screen asks while it is being opened and not at some later
    // step.
    t.prompt().expectAsk(QStringLiteral("Kept when the program last ended, not yet posted: the entry for W2DEF."), Prompt::Yes);
    open();
    t.prompt().verify();
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF"));
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentText(), QStringLiteral("SD"));
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("Oglala Lakota"));
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("57"));
    // Pressing Post To Log shows that the restored entry is a full contact and not just text in
    // fields. The count of one also shows that neither keeping nor restoring it had stored a QSO.
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    ASSERT_EQ(stored(db()).size(), 1);
    EXPECT_EQ(stored(db()).at(0).call, QStringLiteral("W2DEF"));
}

TEST_F(FixedEntryPostingScreenTest, PostToLogStoresTheContactAtTheTimeOfThePressAndClearsTheEntry)
{
    open();
    ASSERT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_EQ(f<QLineEdit>("txtTime")->text(), QStringLiteral("15:00:00"));
    enterContact();
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    // The entry took a while; the clock's one-second tick has not run since.
    t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 30), Qt::UTC));
    // The time field was filled at 15:00:00 and no tick has refreshed it. A posting that took the
    // field's text would store 15:00:00 instead of 15:07:30.
    f<QPushButton>("cmdButtons_10")->click();
    settle();

    // Joins the four columns into one string, so that one comparison covers the call, both parts
    // of the time stamp and the county. The county is stored as its ID, not by name.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Call] || ' ' || [Date] || ' ' || [Time] || ' ' || [County ID] FROM [QSO - Master]")).toString(),
              QStringLiteral("W2DEF 2026-12-12 15:07:30 %1").arg(Ids::SdOglalaLakota));
    ASSERT_FALSE(savedLines.isEmpty());
    // The dialog writes the date as 12/12/26, while the table holds the same day as 2026-12-12.
    EXPECT_TRUE(savedLines.join(QLatin1Char('\n')).contains(QLatin1String("K1ABC QSO With W2DEF On 12/12/26 At 15:07:30")))
        << savedLines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty()) << "cleared for the next contact";
    EXPECT_FALSE(f<QPushButton>("cmdButtons_10")->isVisible());
    EXPECT_EQ(focused(), QStringLiteral("cmbHisState"));

    auto* grid = f<QTableWidget>("msgQSOGrid");
    EXPECT_TRUE(grid->isVisible());
    ASSERT_EQ(grid->rowCount(), 1);
    EXPECT_EQ(cell(0, RecentQsoGrid::Call), QStringLiteral("W2DEF"));
    // The grid drops the seconds: the stored 15:07:30 is shown as 15:07.
    EXPECT_EQ(cell(0, RecentQsoGrid::Time), QStringLiteral("15:07"));
    EXPECT_EQ(cell(0, RecentQsoGrid::HisCounty), QStringLiteral("Oglala Lakota"));
}

TEST_F(FixedEntryPostingScreenTest, TheRecentGridFollowsTheLogScreensDeletes)
{
    open();
    for (const char* calls : {"W2DEF", "N3GHI", "KD4XYZ"}) {
        enterContact(QLatin1String(calls));
        f<QPushButton>("cmdButtons_10")->click();
        settle();
    }
    auto* grid = f<QTableWidget>("msgQSOGrid");
    ASSERT_EQ(grid->rowCount(), 3);
    EXPECT_EQ(cell(0, RecentQsoGrid::Call), QStringLiteral("KD4XYZ")) << "newest first";
    // The argument is a QSO ID, not a grid row. The three contacts got the IDs 1, 2 and 3 in the
    // order of posting, so 2 is N3GHI, the middle row.
    w->RecentRowsDeleteQSO(2);
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(cell(0, RecentQsoGrid::Call), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(cell(1, RecentQsoGrid::Call), QStringLiteral("W2DEF"));
    // Row() is not the index in the grid. QSO 3 is KD4XYZ, shown at grid row 0, and yet its
    // tracked row is 2. The tracking has to be renumbered after a delete, or later deletes would
    // hit the wrong row.
    EXPECT_EQ(LoggingState::of(session()).recentTracking().Item(QStringLiteral("3")).Row(), 2);

    // A new load of the screen reads the newest QSOs of the log.
    frmLogEntryFixed again(session(), {});
    // The delete above was told to the screen and not carried out in the database. The log still
    // holds three QSOs, so a fresh load shows three again.
    again.Form_Load();
    EXPECT_EQ(again.recentQsos().rowCount(), 3);
}

TEST_F(FixedEntryPostingScreenTest, ResetCountsDownFromTenMinutesAndStopsAtZero)
{
    open();
    auto* remaining = f<QLineEdit>("txtRemainingTime");
    auto* timer = f<QTimer>("tmrRunTime");
    f<QPushButton>("cmdButtons_30")->click();
    EXPECT_EQ(remaining->text(), QStringLiteral("10:00"));
    EXPECT_TRUE(timer->isActive());
    // The advances add up: 1, 61, 599 and 600 seconds give 09:59, 08:59, 00:01 and 00:00. The last
    // two rows go past ten minutes, to 601 and 701 seconds, where the display has to stay at zero
    // and not turn negative.
    const struct {
        int advance;
        const char* shown;
    } ticks[] = {{1, "09:59"}, {60, "08:59"}, {538, "00:01"}, {1, "00:00"}, {1, "00:00"}, {100, "00:00"}};
    for (const auto& tick : ticks) {
        t.clock().advance(tick.advance);
        // The timer's slot is called by hand, so the test does not wait. One call after 60 seconds
        // takes off a whole minute, which shows that the rest is worked out from the clock and not
        // from the number of ticks.
        w->tmrRunTime_Timer();
        EXPECT_EQ(remaining->text(), QLatin1String(tick.shown));
    }
    EXPECT_FALSE(timer->isActive()) << "stopped once zero was passed";
    f<QPushButton>("cmdButtons_30")->click();
    EXPECT_EQ(remaining->text(), QStringLiteral("10:00")) << "Reset starts over";
    t.clock().advance(30);
    w->tmrRunTime_Timer();
    EXPECT_EQ(remaining->text(), QStringLiteral("09:30"));
}

TEST_F(FixedEntryPostingScreenTest, RunningClockModeFollowsTheUtcClockAndLocksDateAndTime)
{
    open();
    auto* clockBox = f<QCheckBox>("ckbRunningClock");
    auto* date = f<QLineEdit>("txtDate");
    auto* time = f<QLineEdit>("txtTime");
    // Five seconds past midnight, so the tick has to move the date along with the time.
    t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(0, 0, 5), Qt::UTC));
    w->tmrRealTime_Timer();
    EXPECT_EQ(date->text(), QStringLiteral("12/13/26"));
    EXPECT_EQ(time->text(), QStringLiteral("00:00:05"));
    EXPECT_FALSE(date->isEnabled());
    EXPECT_FALSE(time->isEnabled());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Real Time Fixed Logging"));

    // Leaving the mode empties the time and unlocks both fields, so the contact's own time can be
    // typed in.
    clockBox->setChecked(false);
    EXPECT_TRUE(time->text().isEmpty());
    EXPECT_TRUE(date->isEnabled());
    EXPECT_TRUE(time->isEnabled());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Post Fixed Logging"));
    time->setText(QStringLiteral("11:30"));
    t.clock().advance(60);
    w->tmrRealTime_Timer();
    EXPECT_EQ(time->text(), QStringLiteral("11:30")) << "a typed time stays without Running Clock Mode";
}

TEST_F(FixedEntryPostingScreenTest, SpotsMaySendOnlyInRunningClockModeWhileLoggedOn)
{
    open();
    // With neither condition met, the last row expects the message about the clock mode. That
    // check therefore comes before the one for being logged on.
    const struct {
        bool running;
        bool loggedOn;
        bool allowed;
        const char* told;
    } cases[] = {{true, true, true, nullptr},
                 {true, false, false, "You must be logged on to either the QUILLON or FARROWEL cluster"},
                 {false, true, false, "You must have 'Running Clock Mode' checked"},
                 {false, false, false, "You must have 'Running Clock Mode' checked"}};
    for (const auto& c : cases) {
        f<QCheckBox>("ckbRunningClock")->setChecked(c.running);
        LoggingState::of(session()).spotHandOver().loggedOn = c.loggedOn;
        // With false the method answers without a message, which is why this call stands before
        // any message is queued. With true it gives the same answer and also tells the reason.
        EXPECT_EQ(w->CheckSpotAllowed(false), c.allowed) << c.running << c.loggedOn;
        if (c.told)
            t.prompt().expectTell(QLatin1String(c.told));
        EXPECT_EQ(w->CheckSpotAllowed(true), c.allowed);
        t.prompt().verify();
    }
    // "Spot this Mobile" goes with Post To Log in Running Clock Mode while spots may be sent.
    f<QCheckBox>("ckbRunningClock")->setChecked(true);
    // The last row of the table left loggedOn false, so the spot button has to be disabled at this
    // point.
    enterContact();
    EXPECT_FALSE(f<QPushButton>("cmdButtons_12")->isEnabled()) << "not logged on";
    LoggingState::of(session()).spotHandOver().loggedOn = true;
    // loggedOn is a plain flag in the session, and setting it does not notify the screen.
    // CheckForData() makes the screen look at it again.
    w->CheckForData();
    EXPECT_TRUE(f<QPushButton>("cmdButtons_12")->isEnabled());
}

TEST_F(FixedEntryPostingScreenTest, AHandedSpotFillsTheEntryAndIsMarkedPostedWithItsQso)
{
    open();
    // Switched off first, so that finding it ticked below shows that the handed spot did it.
    f<QCheckBox>("ckbRunningClock")->setChecked(false);
    // A reference to the session's own spot and not a copy. The later checks of CopySpots and
    // SpotPosted read what the screen has written back.
    SpotHandOver::Spot& spot = LoggingState::of(session()).spotHandOver().spot;
    spot.CopySpots = true;
    spot.Calls = QStringLiteral("W2DEF/N3GHI");
    spot.State = QStringLiteral("VA");
    spot.County = QStringLiteral("Arlington");
    spot.CountyLine = QStringLiteral("Fairfax");
    spot.Frequency = QStringLiteral("7.0355");
    spot.Mode = QStringLiteral("CW");
    spot.OperationHis = QStringLiteral("P");
    spot.SpotID = 42;
    spot.CountyID = Ids::VaArlington;
    w->Form_Activate();
    settle();

    EXPECT_FALSE(spot.CopySpots) << "copied once";
    EXPECT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentText(), QStringLiteral("VA"));
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->currentText(), QStringLiteral("Arlington"));
    // The spot names the line county without a state, while the list shows it with one: "Fairfax"
    // is found as "Fairfax VA".
    EXPECT_EQ(f<QComboBox>("cmbHisCountyLine")->currentText(), QStringLiteral("Fairfax VA"));
    EXPECT_TRUE(f<QComboBox>("cmbHisCountyLine")->isVisible());
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF/N3GHI"));
    EXPECT_EQ(f<QLabel>("lblNames")->text(), QStringLiteral("Bob / Carol"));
    EXPECT_EQ(f<QComboBox>("cmbMode")->currentText(), QStringLiteral("CW"));
    // These fields follow from others. CW brings the three-figure report 599, and 7.0355 falls
    // into the 40 meter band.
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QStringLiteral("599"));
    EXPECT_EQ(f<QLineEdit>("txtFrequency")->text(), QStringLiteral("7.0355"));
    EXPECT_EQ(f<QComboBox>("cmbBand")->currentText(), QStringLiteral("40"));
    EXPECT_EQ(f<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("P"));
    EXPECT_EQ(focused(), QStringLiteral("txtMyRST"));

    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 4) << "two calls at his county and county line";
    EXPECT_TRUE(spot.SpotPosted);
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryFixed-recent-qsos"))));
}

TEST_F(FixedEntryPostingScreenTest, TheTeamMateIsPostedForOnlyWhileTeamLoggingShowsHisBox)
{
    giveTeamMate();
    // The screen reads the team mate from my directory entry.
    db().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("K1ABC"), QLatin1String(Mate), qlonglong(Ids::AliceCallId), qlonglong(Ids::DaveCallId)});
    // Captured by reference, so that the test can switch Team Logging off after the screen has
    // taken its copy of the function.
    bool on = true;
    teamLogging = [&on] { return on; };
    open();
    auto* mateBox = f<QCheckBox>("ckbTeamMate");
    ASSERT_TRUE(mateBox->isVisible());
    mateBox->setChecked(true);
    // The screen is not told of the change. Form_Activate() makes it ask again, and it then hides
    // and unticks the box.
    on = false;
    w->Form_Activate();
    settle();
    EXPECT_FALSE(mateBox->isVisible());
    EXPECT_FALSE(mateBox->isChecked()) << "a hidden box is not ticked";
    // Also when something ticks the hidden box again, it posts for nobody.
    mateBox->setChecked(true);
    enterContact();
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 1);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 0);
}

TEST_F(FixedEntryPostingScreenTest, PostToLogAsksAboutASilentKeyBeforeItsTimerRan)
{
    // stored is the running total, since both rounds post into the same log. No comes first and
    // leaves 0, then Yes brings it to 1.
    const struct {
        Prompt::Answer answer;
        int stored;
        const char* callsLeft;
    } cases[] = {{Prompt::No, 0, ""}, {Prompt::Yes, 1, ""}};
    open();
    // Set on the directory's own record once the screen is open, so the posting has to read the
    // date from there.
    directory().find(QStringLiteral("W2DEF"))->setSilentKeyDateValue(QDate(2020, 3, 1));
    for (const auto& c : cases) {
        enterContact();
        ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
        // Enter at once: the two-second silent-key timer has not run.
        t.prompt().expectAsk(QStringLiteral("County Hunter: W2DEF is a SK with a date of:"), c.answer);
        f<QPushButton>("cmdButtons_10")->click();
        settle();
        t.prompt().verify();
        EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), c.stored) << int(c.answer);
        EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QLatin1String(c.callsLeft)) << "cleared either way";
    }
}

// One button of the screen is marked at a time: after a posting "View/Edit - Spots", and with the
// next contact typed Post To Log alone, which Enter from the entry then presses.
TEST_F(FixedEntryPostingScreenTest, ThePostedScreenMarksOneButtonAndTheNextContactTakesTheMark)
{
    // Returns the names of all default buttons instead of a yes or no, so a second marked button
    // makes the comparison fail too.
    const auto marked = [this] {
        QStringList names;
        for (QPushButton* button : w->findChildren<QPushButton*>())
            if (button->isDefault())
                names << button->objectName();
        return names;
    };
    open();
    DefaultButtonKeys::install(w.get());
    enterContact();
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    f<QPushButton>("cmdButtons_10")->click();
    settle();
    ASSERT_EQ(stored(db()).size(), 1);
    EXPECT_EQ(marked(), QStringList{QStringLiteral("cmdButtons_2")});

    enterContact(QStringLiteral("N3GHI"));
    ASSERT_TRUE(f<QPushButton>("cmdButtons_10")->isVisible());
    EXPECT_EQ(marked(), QStringList{QStringLiteral("cmdButtons_10")});
    // enterContact() ends with the focus in txtMyRST, so it is put back into the calls before
    // Return is sent.
    f<QWidget>("txtCalls")->setFocus();
    settle();
    QTest::keyClick(f<QWidget>("txtCalls"), Qt::Key_Return);
    settle();
    EXPECT_EQ(stored(db()).size(), 2);
}

TEST_F(FixedEntryPostingScreenTest, AHiddenCountyLineIsNotPosted)
{
    open();
    choose("cmbHisState", QStringLiteral("VA"));
    choose("cmbHisCounty", QStringLiteral("Arlington"));
    auto* line = f<QComboBox>("cmbHisCountyLine");
    choose("cmbHisCountyLine", QStringLiteral("Fairfax VA"));
    // Makes sure a line was really chosen. Without one, a posting that ignores the hidden box
    // could not be told from one that reads it.
    ASSERT_GE(line->currentIndex(), 0);
    // A right-click on the entry frame starts an independent city: the line goes out of sight
    // and the calls are cleared.
    auto* frame = f<QGroupBox>("fraQSOEntry");
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), frame->mapToGlobal(QPointF(2, 2)), Qt::RightButton, Qt::RightButton,
                      Qt::NoModifier);
    QApplication::sendEvent(frame, &press);
    settle();
    EXPECT_FALSE(line->isVisible());
    f<QLineEdit>("txtCalls")->setText(QStringLiteral("W2DEF"));
    // Posts by a direct call, so the result does not depend on whether the button is shown. The
    // calls had to be entered again, as the right-click cleared them.
    w->PostToLog();
    settle();
    // group_concat joins the county IDs of all rows with commas. A QSO posted at the hidden line
    // would show up as a second ID in the text.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT group_concat([County ID]) FROM [QSO - Master]")).toString(),
              QString::number(Ids::VaArlington));
}

TEST_F(FixedEntryPostingScreenTest, AHandedSpotChoosesHisCountyByItsId)
{
    open();
    SpotHandOver::Spot& spot = LoggingState::of(session()).spotHandOver().spot;
    // The first row can be matched by the ID alone, because the list has "Arlington" and not
    // "Arlington County". The second has no ID and leaves the name.
    const struct {
        const char* county;
        qint64 countyId;
        const char* chosen;
    } cases[] = {{"Arlington County", Ids::VaArlington, "Arlington"}, // spelt otherwise than the list
                 {"Fairfax", 0, "Fairfax"}};                          // no ID: by its name
    for (const auto& c : cases) {
        // Resets the whole spot in place, so that nothing from the round before, such as
        // SpotPosted, carries over.
        spot = {};
        spot.CopySpots = true;
        spot.Calls = QStringLiteral("W2DEF");
        spot.State = QStringLiteral("VA");
        spot.County = QLatin1String(c.county);
        spot.CountyID = c.countyId;
        spot.Frequency = QStringLiteral("14.336");
        spot.Mode = QStringLiteral("SSB");
        w->Form_Activate();
        settle();
        auto* county = f<QComboBox>("cmbHisCounty");
        EXPECT_EQ(county->currentText(), QLatin1String(c.chosen)) << c.county;
        // The text alone is not enough: an editable box can show text while no item is selected.
        // The index shows that a county of the list was chosen.
        EXPECT_GE(county->currentIndex(), 0) << c.county;
    }
}

TEST_F(FixedEntryPostingScreenTest, QsosLeftInHisLogAfterAFailureUntickHisBox)
{
    giveTeamMate();
    db().exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
              {QStringLiteral("K1ABC"), QLatin1String(Mate), qlonglong(Ids::AliceCallId), qlonglong(Ids::DaveCallId)});
    teamLogging = [] { return true; };
    open();
    // Put in place of the session's books for this press. The session keeps a bare pointer to it,
    // so the real books have to be set again before the probe goes out of scope.
    ProbeBooks probe(session());
    LoggingState::of(session()).setBookPosting(&probe);
    // My log's commit fails after his went through, and his QSOs cannot be taken out again.
    probe.failDelete = true;
    // SQLite turns a commit into a rollback when this hook returns nonzero. std::exchange gives
    // back the old value: the first commit finds false and is refused with 1, and later ones find
    // true and pass with 0.
    const auto refuseOnce = [](void* refused) { return std::exchange(*static_cast<bool*>(refused), true) ? 0 : 1; };
    bool refused = false;
    auto* mateBox = f<QCheckBox>("ckbTeamMate");
    enterContact();
    mateBox->setChecked(true);
    t.prompt().expectTell(QStringLiteral("failed too (no room to delete)"));
    // Set on my log's connection alone and right before the press, so that no earlier commit uses
    // up the one refusal. It is taken off again after the press.
    sqlite3_commit_hook(db().handle(), refuseOnce, &refused);
    f<QPushButton>("cmdButtons_10")->click();
    sqlite3_commit_hook(db().handle(), nullptr, nullptr);
    LoggingState::of(session()).setBookPosting(&clsBook::of(session()));
    settle();
    t.prompt().verify();
    ASSERT_TRUE(refused);
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Master")), 0);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Master")), 1);
    EXPECT_FALSE(mateBox->isChecked()) << "a second press must not store his QSO twice";
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF")) << "the entry is kept for my log";
}

// With real message boxes: leaving a refused field for another refused one shows one box, for
// the field left, and the focus goes back to it; the field it went to is not left by the box.
TEST_F(FixedEntryPostingScreenTest, ARefusedFieldGivesOneRealBoxAndGetsTheFocusBack)
{
    open();
    enterContact();
    RealMessageBoxes boxes(t.prompt());
    auto* mine = f<QLineEdit>("txtMyRST");
    auto* his = f<QLineEdit>("txtHisRST");
    // Selects the old text first, so that the typed keys replace it instead of being added to it.
    const auto typeInto = [](QLineEdit* edit, const QString& text) {
        edit->setFocus();
        settle();
        edit->selectAll();
        QTest::keyClicks(edit, text);
    };
    // With real boxes the focus comes back through the event loop, so this waits for it. It then
    // settles and looks again, in case the focus moves on after arriving.
    const auto focusComesTo = [this](QWidget* field) {
        EXPECT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; })) << focused().toStdString();
        settle();
        return QApplication::focusWidget() == field;
    };

    typeInto(mine, QStringLiteral("5"));
    // Set without a visit to the field. Both reports are now bad, so a second box would appear if
    // returning to txtMyRST counted as leaving txtHisRST.
    his->setText(QStringLiteral("5x"));
    t.prompt().expectTell(QStringLiteral("Invalid My RST: '5'"));
    his->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusComesTo(mine));
    EXPECT_EQ(boxes.closed().size(), 1) << boxes.closed().join(QLatin1String(" | ")).toStdString();

    typeInto(mine, QStringLiteral("59"));
    his->setText(QStringLiteral("5x"));
    // My report is now valid, so the focus may move on to his without a box, although his own text
    // is still refused.
    his->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusComesTo(his));
    t.prompt().expectTell(QStringLiteral("Invalid His RST: '5x'"));
    f<QWidget>("txtCalls")->setFocus(Qt::TabFocusReason);
    EXPECT_TRUE(focusComesTo(his));
    // The list of closed boxes goes on from the first part: one box for "5" and one for "5x" make
    // two.
    EXPECT_EQ(boxes.closed().size(), 2) << boxes.closed().join(QLatin1String(" | ")).toStdString();
    t.prompt().verify();
}

} // namespace fixed_entry_posting_screen_test
