// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommonLookups.h"
#include "core/SchemaUpgrade.h"
#include "runs/screens/frmLogEntryNetControl.h"
#include "spots/SpotLineSender.h"
#include "spots/SpotsState.h"
#include "support/EntryScreenDriver.h"
#include "support/QtPrinters.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"
#include "widgets/DefaultButtonKeys.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>

namespace net_control_screen_test {

namespace {

// A spot connection that keeps what it is given.
class KeptLines : public SpotLineSender
{
public:
    // Returning true reports the line as sent, so the screen has no failure to tell the user
    // about.
    bool SendSpotLine(const QByteArray& line) override
    {
        lines << line;
        return true;
    }
    QList<QByteArray> lines;
};

} // namespace

// The net-control screen on K1ABC's log with the net-control tables; the fake clock stands at
// 15:07:42 UTC on 12 December 2026.
class NetControlScreenTest : public SmallLogTest, protected EntryScreenDriver<frmLogEntryNetControl>
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // The clock is set before a test opens the screen, because the start time shown on opening
        // is taken from it.
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
        LoadForScreen(session());
        CreateNetControlTables(session());
    }
    // The spot test registers a sender that is local to its body, so the session must not go on
    // pointing to it afterwards.
    void TearDown() override { SpotsState::of(session()).setSpotLineSender(nullptr); }

    // Called by each test and not by SetUp. The saved-QSO service does nothing here, so logging a
    // contact brings up no further window.
    void open()
    {
        frmLogEntryNetControl::Services services;
        services.showSavedQso = [](frmSavedQSO&) {};
        openScreen(session(), std::move(services), SmallestWindowSize);
    }
    // Types as a user would: selecting all first makes the new text replace the old, and real key
    // events run the field's handlers. With next given, the focus then moves on, which triggers
    // the checks made on leaving a field; without it the focus stays.
    void typeInto(const char* field, const QString& text, const char* next = nullptr)
    {
        auto* edit = f<QLineEdit>(field);
        edit->setFocus();
        settle();
        edit->selectAll();
        QTest::keyClicks(edit, text);
        settle();
        if (next)
            leaveTo(next);
    }
    // Asks whether the widget itself was hidden, which unlike isVisible() does not depend on its
    // parents being on screen.
    bool shown(const char* name) { return !f<QWidget>(name)->isHidden(); }
    void click(const char* name)
    {
        // A failed assertion here leaves just this helper. The test is marked as failed but goes
        // on without the click.
        ASSERT_TRUE(shown(name)) << name << " is not offered";
        f<QPushButton>(name)->click();
        settle();
    }
    QTableWidget* list() { return f<QTableWidget>("msgMobileRunGrid"); }
    QTableWidget* history() { return f<QTableWidget>("msgMobileHistoryGrid"); }
    // A grid position that was never filled has no item, and it reads as empty text.
    QString cell(QTableWidget* grid, int row, int column) { return grid->item(row, column) ? grid->item(row, column)->text() : QString(); }
    QString shortDate(const QDate& date) { return ShortDateText(date, session().commonValues().shortDateFormat); }

    // The mobile with his county chosen, as the operator enters him before Start.
    void mobile(const QString& calls, const QString& state = QStringLiteral("VA"), const QString& county = QStringLiteral("Arlington"))
    {
        // The order matters: the counties on offer depend on the state, so the state is chosen
        // before the county.
        typeInto("txtCalls", calls, "cmbHisState");
        choose("cmbHisState", state, "cmbHisCounty");
        choose("cmbHisCounty", county, "cmbHisCountyLine");
    }
    void start(Prompt::Answer spot = Prompt::No, const QString& toldAfter = {})
    {
        // The question and any message come up during the click, so they have to be announced
        // before it.
        t.prompt().expectAsk(QStringLiteral("Do you want to post to TALLOWIN Spot page?"), spot);
        if (!toldAfter.isEmpty())
            t.prompt().expectTell(toldAfter);
        click("cmdButtons_10");
        t.prompt().verify();
    }
};

TEST_F(NetControlScreenTest, OpensInRealTimeWithTheListAndItsCaptions)
{
    open();
    EXPECT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("15:07:42"));
    EXPECT_EQ(f<QPushButton>("cmdButtons_13")->text(), QStringLiteral("Log To K1ABC"));
    EXPECT_EQ(f<QLabel>("lblNetControlTime")->text(), QStringLiteral("K1ABC Net Control Time Today:   00:00:00"));
    EXPECT_TRUE(shown("msgMobileRunGrid"));
    EXPECT_EQ(list()->rowCount(), 0);
    // With no call entered there is nothing to act on. In these tests button 10 is Start, 11 Stop,
    // 13 Log To, 19 Add, and 18 takes the chosen mobile off the list.
    for (const char* hidden : {"cmdButtons_10", "cmdButtons_11", "cmdButtons_13", "cmdButtons_14", "cmdButtons_18", "cmdButtons_19"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_FALSE(frmLogEntryNetControl::NotANetControlLogText().isEmpty());
}

TEST_F(NetControlScreenTest, AddNumbersTheFirstMobileAndTheSameCallsAddNothing)
{
    open();
    typeInto("txtCalls", QStringLiteral("w2def"));
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF"));
    click("cmdButtons_19");
    ASSERT_EQ(list()->rowCount(), 1);
    // The position is padded with blanks to three characters.
    EXPECT_EQ(cell(list(), 0, 0), QStringLiteral("  1"));
    EXPECT_EQ(cell(list(), 0, 1), QStringLiteral("W2DEF"));
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QString());
    typeInto("txtCalls", QStringLiteral("W2DEF"));
    EXPECT_FALSE(shown("cmdButtons_19")) << "a listed mobile is not offered again";
    EXPECT_EQ(w->mobiles().count(), 1);
}

// One button is marked at a time: the next call typed while today's runs are shown marks Add
// alone, and Enter from the call adds it.
TEST_F(NetControlScreenTest, TheNextCallTakesTheMarkAndEnterAddsIt)
{
    open();
    // Enter pressing the marked button comes from this helper, so it has to be installed before
    // the key is sent.
    DefaultButtonKeys::install(w.get());
    typeInto("txtCalls", QStringLiteral("W2DEF"));
    click("cmdButtons_19");
    ASSERT_EQ(w->mobiles().count(), 1);
    typeInto("txtCalls", QStringLiteral("N3GHI"));
    ASSERT_TRUE(shown("cmdButtons_19"));
    QStringList marked;
    // A hidden button may still carry the default flag, so just the visible ones count as marked.
    for (QPushButton* button : w->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible())
            marked << button->objectName();
    EXPECT_EQ(marked, QStringList{QStringLiteral("cmdButtons_19")});
    QTest::keyClick(f<QWidget>("txtCalls"), Qt::Key_Return);
    settle();
    EXPECT_EQ(w->mobiles().count(), 2);
}

TEST_F(NetControlScreenTest, StartInsertsAnUnlistedMobileAtTheTopAndStopStoresTheRun)
{
    open();
    typeInto("txtCalls", QStringLiteral("W2DEF"));
    click("cmdButtons_19");
    f<QPushButton>("cmdButtons_35")->click(); // back to the list from today's history
    settle();
    mobile(QStringLiteral("N3GHI"));
    start();
    // N3GHI was never added, so Start puts it in row 0 and W2DEF moves down to row 1.
    ASSERT_EQ(list()->rowCount(), 2);
    EXPECT_EQ(cell(list(), 0, 1), QStringLiteral("N3GHI"));
    // In this grid column 1 holds the calls, 3 the start, 5 the stop, 7 the county and 8 the
    // status.
    EXPECT_EQ(cell(list(), 0, 8), QStringLiteral("Active"));
    EXPECT_EQ(cell(list(), 0, 7), QStringLiteral("VA Arlington"));
    EXPECT_EQ(cell(list(), 0, 3), QStringLiteral("15:07"));
    // During a run the list and the calls are locked, so the running mobile cannot be changed
    // until Stop.
    EXPECT_FALSE(list()->isEnabled());
    EXPECT_FALSE(f<QLineEdit>("txtCalls")->isEnabled());
    EXPECT_TRUE(shown("cmdButtons_11"));
    EXPECT_TRUE(f<QRadioButton>("optNetTime_0")->isChecked()) << "Add started the net by net time";
    EXPECT_EQ(f<QLabel>("lblNetControlTime")->text(), QStringLiteral("K1ABC Net Control Time Today:   00:00:00"));

    t.clock().advance(5 * 60);
    // Advancing the fake clock fires no QTimer, so the handler is called by hand to let the screen
    // see the new time.
    w->tmrRealTime_Timer();
    click("cmdButtons_11");
    EXPECT_EQ(cell(list(), 1, 1), QStringLiteral("N3GHI")) << "to the bottom";
    EXPECT_EQ(cell(list(), 1, 5), QStringLiteral("15:12"));
    EXPECT_EQ(cell(list(), 1, 8), QString());
    ASSERT_EQ(w->history().size(), 1);
    EXPECT_EQ(cell(history(), 0, 1), QStringLiteral("N3GHI"));
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->isEnabled());
    // The start is stored cut to the minute, 15:07:00, while the stop keeps its seconds: 15:07:42
    // plus five minutes is 15:12:42. The parts are joined in SQL, where a NULL in any of them
    // would empty the whole text.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Log Calls] || ' ' || [Start Date And Time] || ' ' || [Stop Date And Time] || ' ' || "
                                         "[County ID 1] FROM [Net Control - Runs]"))
                  .toString(),
              QStringLiteral("N3GHI 2026-12-12 15:07:00 2026-12-12 15:12:42 2785"));
}

TEST_F(NetControlScreenTest, TheRunTimerCountsDownThenOverAndStops)
{
    open();
    mobile(QStringLiteral("W2DEF"));
    start();
    // No Add came first, so the net counts by mobiles and Start credits ten minutes at once. The
    // table already holds them before the run is stopped.
    EXPECT_EQ(f<QLabel>("lblNetControlTime")->text(), QStringLiteral("K1ABC Net Control Time Today:   00:10:00"))
        << "10 minutes per mobile";
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Net Control - Time] FROM [Net Control - Times]")).toString(), QStringLiteral("00:10:00"));
    EXPECT_EQ(f<QLabel>("lbxRemainingTime")->text(), QStringLiteral("-10:00"));
    auto* timer = f<QTimer>("tmrRunTime");
    EXPECT_TRUE(timer->isActive());
    struct Case
    {
        int advance;
        const char* label;
    };
    // The advances add up: 600 seconds reach the end, 601 give +00:01 and 749 give +02:29. The
    // minus sign marks time left, the plus sign time over.
    for (const Case& c : {Case{600, "-00:00"}, Case{1, "+00:01"}, Case{148, "+02:29"}}) {
        t.clock().advance(c.advance);
        w->tmrRunTime_Timer();
        EXPECT_EQ(f<QLabel>("lbxRemainingTime")->text(), QLatin1String(c.label));
    }
    // The 750th second is 150 past the ten minutes, where the timer switches itself off.
    t.clock().advance(1);
    w->tmrRunTime_Timer();
    EXPECT_FALSE(timer->isActive()) << "150 seconds past the end";
}

TEST_F(NetControlScreenTest, LogToStoresTheContactWithTheRunningMobile)
{
    open();
    mobile(QStringLiteral("W2DEF"));
    start();
    typeInto("txtHisRST", QStringLiteral("59"));
    // Typing his report fills in mine with the same value.
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QStringLiteral("59"));
    // The contact takes the time of the click and not the run's start: 15:07:42 plus 90 seconds is
    // 15:09:12.
    t.clock().advance(90);
    click("cmdButtons_13");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Call] || ' ' || [County ID] || ' ' || [Time] FROM [QSO - Master]")).toString(),
              QStringLiteral("W2DEF 2785 15:09:12"));
    EXPECT_FALSE(shown("cmdButtons_13")) << "logged once per run";
    EXPECT_FALSE(f<QLineEdit>("txtHisRST")->isEnabled());
}

TEST_F(NetControlScreenTest, TheSpotLineGoesToTheSpotConnectionOrTheUserIsTold)
{
    open();
    mobile(QStringLiteral("W2DEF"));
    // No sender is set yet, so the user is told. The run starts all the same, as the Stop click
    // that follows needs its button to be shown.
    start(Prompt::Yes, QStringLiteral("The spot was not posted: no spot connection is open."));
    // The entry fields are locked during a run, so this one must end before the next mobile can be
    // typed.
    click("cmdButtons_11");

    KeptLines sender;
    SpotsState::of(session()).setSpotLineSender(&sender);
    mobile(QStringLiteral("W2DEF"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    start(Prompt::Yes);
    ASSERT_EQ(sender.lines.size(), 1);
    EXPECT_TRUE(sender.lines.at(0).startsWith("DX ")) << sender.lines.at(0).toStdString();
    // The mode is read from the screen, so the check holds whatever mode is preset. The line must
    // end with a carriage return and a line feed.
    EXPECT_TRUE(sender.lines.at(0).endsWith(" W2DEF Fairfax, VA (" + f<QComboBox>("cmbMode")->currentText().toLatin1() + ")\r\n"))
        << sender.lines.at(0).toStdString();
}

TEST_F(NetControlScreenTest, EscapeEmptiesTheCallsReportsAndCounty)
{
    open();
    mobile(QStringLiteral("W2DEF"));
    typeInto("txtHisRST", QStringLiteral("57"));
    // Typing the report left the focus there, and Escape is to be pressed in the calls field.
    f<QLineEdit>("txtCalls")->setFocus();
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_Escape);
    settle();
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QString());
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QString());
    EXPECT_EQ(f<QLineEdit>("txtMyRST")->text(), QString());
    EXPECT_EQ(f<QComboBox>("cmbHisState")->currentIndex(), -1);
    // Clearing the state also empties the list of counties that depended on it.
    EXPECT_EQ(f<QComboBox>("cmbHisCounty")->count(), 0);
}

TEST_F(NetControlScreenTest, PostLoggingRefusesAStopBeforeTheStartAndStoresATypedRun)
{
    open();
    // Turning the running clock off switches to logging after the fact, which brings up the stop
    // time field.
    f<QCheckBox>("ckbRunningClock")->click();
    settle();
    EXPECT_TRUE(shown("txtStopTime"));
    // The date is written in the session's own short format, the form the date box is given. It
    // lies a day before the clock's date, so time credited to the wrong day would show.
    const QString day = shortDate(QDate(2026, 12, 11));
    typeInto("txtDate", day, "txtStartTime");
    typeInto("txtStartTime", QStringLiteral("10:00"), "txtStopTime");
    // 09:59 is before the 10:00 start. The check runs on leaving the field, so the message is
    // announced before the text is typed.
    t.prompt().expectTell(QStringLiteral("Invalid Time: '09:59'"));
    typeInto("txtStopTime", QStringLiteral("09:59"), "txtCalls");
    t.prompt().verify();
    EXPECT_EQ(QApplication::focusWidget(), f<QWidget>("txtStopTime")) << "the focus stays";
    typeInto("txtStopTime", QStringLiteral("10:20"), "txtCalls");
    mobile(QStringLiteral("W2DEF"));
    // With the clock off, Add stores the finished run straight away; there is no Start or Stop.
    click("cmdButtons_19");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Net Control - Runs]")).toInt(), 1);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Net Control - Time] FROM [Net Control - Times] WHERE [Net Control - Date] = '2026-12-11'"))
                  .toString(),
              QStringLiteral("00:10:00"));
    EXPECT_EQ(cell(history(), 0, 1), QStringLiteral("W2DEF"));
}

TEST_F(NetControlScreenTest, ByCallShowsTheStoredRunsOfACall)
{
    open();
    mobile(QStringLiteral("W2DEF/N3GHI"));
    start();
    // The run is stored at Stop, so the search below would find nothing without this click.
    click("cmdButtons_11");
    click("cmdButtons_34");
    typeInto("txtViewByCall", QStringLiteral("w9zzz"));
    EXPECT_FALSE(shown("cmdViewBy_30")) << "a call the directory does not know";
    typeInto("txtViewByCall", QStringLiteral("n3ghi"));
    click("cmdViewBy_30");
    // The call was typed in lower case and is shown in capitals.
    EXPECT_EQ(f<QLabel>("lblGridType")->text(), QStringLiteral("Mobile Runs by: N3GHI"));
    ASSERT_EQ(history()->rowCount(), 1);
    // N3GHI is the second call of the pair, so a run is found by either of its calls.
    EXPECT_EQ(cell(history(), 0, 1), QStringLiteral("W2DEF/N3GHI"));
    EXPECT_EQ(cell(history(), 0, 6), QStringLiteral("Bob/Carol"));
}

TEST_F(NetControlScreenTest, FitsDuringARun)
{
    open();
    typeInto("txtCalls", QStringLiteral("K1ABC"));
    click("cmdButtons_19");
    f<QPushButton>("cmdButtons_35")->click();
    settle();
    mobile(QStringLiteral("W2DEF/N3GHI"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    // A county line is offered with its state, unlike the county itself, which is chosen by name
    // alone.
    choose("cmbHisCountyLine", QStringLiteral("Arlington VA"), "txtHisRST");
    start();
    typeInto("txtHisRST", QStringLiteral("59"));
    // Log To has to be on screen before the layout is measured, or the check would cover a less
    // crowded screen: two calls, a county line, reports and a running mobile.
    ASSERT_TRUE(shown("cmdButtons_13"));
    settle();
    ExpectLaidOutWhole(w.get());
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryNetControl"))));
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryNetControl"));
}

TEST_F(NetControlScreenTest, AChosenMobileOffersTheQueueButtonsAndTheScreenStillFits)
{
    open();
    for (const char* call : {"K1ABC", "W2DEF", "N3GHI"}) {
        typeInto("txtCalls", QLatin1String(call));
        click("cmdButtons_19");
    }
    // Adding a mobile leaves today's history on show, so this goes back to the list.
    click("cmdButtons_35");
    ASSERT_EQ(list()->rowCount(), 3);
    // Positions count from 1 here while grid rows count from 0, so mobile 2 is W2DEF in row 1.
    w->SelectMobile(2);
    settle();
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W2DEF"));
    for (const char* button : {"cmdButtons_14", "cmdButtons_15", "cmdButtons_16", "cmdButtons_17", "cmdButtons_18", "cmdButtons_20"})
        EXPECT_TRUE(shown(button)) << button;
    click("cmdButtons_20");
    EXPECT_EQ(cell(list(), 1, 8), QStringLiteral("Hold"));
    // The same button sets and removes the hold, and its caption names what the next click does.
    EXPECT_EQ(f<QPushButton>("cmdButtons_20")->text(), QStringLiteral("Delete Hold"));
    click("cmdButtons_16");
    EXPECT_EQ(cell(list(), 0, 1), QStringLiteral("W2DEF"));
    // Moving W2DEF to the top renumbers the list, and the selection moves with it: runRow() goes
    // from 2 to 1.
    EXPECT_EQ(cell(list(), 0, 0), QStringLiteral("  1"));
    EXPECT_EQ(w->runRow(), 1);
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryNetControl-list"));
    // The chosen mobile is taken off the list, leaving two of the three.
    click("cmdButtons_18");
    EXPECT_EQ(list()->rowCount(), 2);
}

} // namespace net_control_screen_test
