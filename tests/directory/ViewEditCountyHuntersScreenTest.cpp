// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/screens/frmViewEditCountyHunters.h"
#include "platform/SettingsStore.h"
#include "support/LocalHttpServer.h"
#include "support/RecordingUrlOpener.h"
#include "support/Screenshots.h"
#include "support/ScriptedPrompt.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <memory>

namespace view_edit_county_hunters_screen_test {

using Column = CountyHunterEditor::Column;

namespace {

// The small set with W4REAL (4400, once K1OLD, a silent key of unknown date), Carol a silent key
// whose only earlier call is a MISC call, Bob keeping his e-mail private, Alice with an address,
// and K9ONE (100001), a call the user added that has one QSO.
class ViewEditCountyHuntersScreen : public DirectoryTest
{
protected:
    void SetUp() override
    {
        // The base set comes first because the lines below build on its stations: K1ABC (2100,
        // Alice), W2DEF (1500, Bob), N3GHI (3000, Carol) and KD4XYZ (100000). Tests refer to them
        // by call on the screen and by Call ID in the tables.
        DirectoryTest::SetUp();
        addStation(4400, QStringLiteral("W4REAL"), QStringLiteral("Real"), QStringLiteral("Mccoy"));
        addStation(100001, QStringLiteral("K9ONE"), QStringLiteral("One"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (4400, 'K1OLD'), (3000, 'MISC42')"));
        // The date 2000-01-01 of 4400 is the one the screen treats as unknown, while 3000 and 1500
        // get real dates. The SK Date sorting test depends on this mix.
        exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (3000, '2019-12-31'), (4400, '2000-01-01'), "
                            "(1500, '2021-02-03')"));
        exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'bob@example.org', [Private Email] = 1 WHERE [Call ID] = 1500"));
        exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'alice@example.org' WHERE [Call ID] = 2100"));
        // QSOs live in the log database, not in the common one that exec() writes to. This single
        // row is what later blocks the deletion of K9ONE.
        session().logDb().exec(
            QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) VALUES (901, 'K9ONE', 100001, '2024-01-01')"));
        // The rows above were written behind the directory's back, so it is read again once they
        // are all in.
        load();
    }
    void TearDown() override
    {
        // The screen goes before the fixture's members do: screensShown, helpShown and
        // newCallsShown are declared after it and would be destroyed first, while its services
        // still point to them.
        screen.reset();
        // Checks at the end of each test that the messages and questions it announced have come.
        t.prompt().verify();
    }
    // Rereads stations and earlier calls from the database into the session. A test that changes
    // the tables with exec() calls this before it expects the screen to show the change.
    void load()
    {
        CountyHunters::GetAll(session());
        CountyHunters::GetPrevious(session());
    }

    // Builds a fresh screen with services that record calls instead of opening other windows, then
    // runs the form's steps in order: load, show, activate. Pending events are processed before it
    // returns, so the test starts from a settled layout.
    frmViewEditCountyHunters& open()
    {
        frmViewEditCountyHunters::Services services;
        services.showScreen = [this](const QString& form) { screensShown << form; };
        services.showHelp = [this](int context) { helpShown << context; };
        services.showNewCalls = [this] { ++newCallsShown; };
        // The pointer is shared, so the test can still read what was opened after the services
        // have been moved into the screen.
        services.urlOpener = opener;
        screen = std::make_unique<frmViewEditCountyHunters>(session(), std::move(services));
        screen->Form_Load();
        screen->resize(SmallestWindowSize);
        screen->show();
        screen->Form_Activate();
        QApplication::processEvents();
        return *screen;
    }

    // Finds a widget at any depth by its object name and type. A wrong name or type is reported
    // here with the name, which tells more than a failure further on.
    template <typename T = QWidget>
    T* f(const QString& name)
    {
        T* widget = screen->findChild<T*>(name);
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }
    // Numbers as the tests use them: 1 back to the menu; 10 to 16 choose Call, all calls, state,
    // county, city, adding and new calls; 30 OK, 31 help, 32 cancels the request; 41 Change or
    // Add, 42 deletes, 43 and 46 leave the call, 44 Email; 70 fetches web data, 71 parses it, 90
    // switches between awards and web data.
    QPushButton* button(int index) { return f<QPushButton>(QStringLiteral("cmdButtons_%1").arg(index)); }
    // isVisible() also needs every parent to be visible, so a widget inside a hidden frame counts
    // as not shown, and the screen itself must be on show.
    bool shown(const QString& name) { return f(name)->isVisible(); }
    QTableView* grid() { return f<QTableView>(QStringLiteral("msgMSFlexGridCalls")); }
    // Data rows without the header, so an empty list gives 0.
    int gridRows() { return grid()->model()->rowCount(); }
    // A cell of the calls grid; one never filled holds nothing.
    QVariant cell(int row, int c) { return grid()->model()->index(row, c).data(); }
    QLineEdit* edit(const char* name) { return f<QLineEdit>(QLatin1String(name)); }
    QString fieldText(const char* name) { return f<QLabel>(QLatin1String(name))->text(); }

    // The texts of one column from top to bottom in the order now shown. It is a copy, so it has
    // to be taken again after sorting or refilling.
    QStringList column(int c)
    {
        QStringList texts;
        for (int r = 0; r < gridRows(); ++r)
            texts << cell(r, c).toString();
        return texts;
    }
    // Gives the row counted from 0, or -1 when the call is not listed. The match is exact and
    // includes case.
    int rowOf(const QString& call) { return int(column(Column::ColCall).indexOf(call)); }
    void pick(const QString& call)
    {
        const int row = rowOf(call);
        // A failed ASSERT leaves this helper but not the calling test, which runs on with no call
        // opened.
        ASSERT_GE(row, 0) << call.toStdString();
        // The click handler counts the header as row 0, so model row 0 is clicked as row 1. Tests
        // pass row 0 themselves to sort by a column.
        screen->msgMSFlexGridCalls_Click(row + 1, Column::ColCall);
    }
    // The Call mode with the call typed key by key.
    void typeCall(const QString& call, int viewBy = 10)
    {
        button(viewBy)->click();
        // Real key events go through the box's own input handling, which is how "k1" becomes "K1".
        // They are added to what the box already holds.
        QTest::keyClicks(edit("txtCallSQL"), call);
    }
    void showTypedCall(const QString& call)
    {
        typeCall(call);
        // OK appears after the typed call has been looked up, so its absence is reported here with
        // the call, before a click on a hidden button could confuse the result.
        ASSERT_TRUE(button(30)->isVisible()) << call.toStdString();
        button(30)->click();
    }
    void listState(const QString& state)
    {
        // The mode is chosen first, since its request holds the state box; OK then fills the grid
        // with the calls of that state.
        button(12)->click();
        f<QComboBox>(QStringLiteral("cmbStateSQL"))->setCurrentText(state);
        ASSERT_TRUE(button(30)->isVisible());
        button(30)->click();
    }
    QVariant stored(const QString& column, qint64 callId)
    {
        // Reads the database and not the directory in memory, so it proves that a change was
        // really saved. A column name cannot be bound as a parameter and is put into the text; the
        // Call ID is bound.
        return common().scalar(QStringLiteral("SELECT [%1] FROM [County Hunters] WHERE [Call ID] = ?").arg(column), {callId});
    }
    void leave(QWidget* widget)
    {
        // The event is sent straight to the widget and handled before sendEvent() returns, so the
        // test does not depend on the window being active. The widget need not have had the focus.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(widget, &out);
    }

    std::shared_ptr<RecordingUrlOpener> opener = std::make_shared<RecordingUrlOpener>();
    std::unique_ptr<frmViewEditCountyHunters> screen;
    QStringList screensShown;
    QList<int> helpShown;
    int newCallsShown = 0;
};

} // namespace

TEST_F(ViewEditCountyHuntersScreen, ATypedCallOffersOkNewCallOrNothing)
{
    open();
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    EXPECT_TRUE(shown(QStringLiteral("fraReturn")));
    EXPECT_FALSE(shown(QStringLiteral("fraCalls")));
    // The default button is the one Enter presses, so the tests follow it as it moves with each
    // step: back to the menu here, cancel while the call is too short, then OK.
    EXPECT_TRUE(button(1)->isDefault());

    typeCall(QStringLiteral("k1"));
    EXPECT_EQ(edit("txtCallSQL")->text(), QStringLiteral("K1")) << "typed letters are capitals";
    EXPECT_FALSE(button(30)->isVisible()) << "two characters are never looked up";
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    EXPECT_TRUE(button(32)->isDefault());

    const struct {
        const char* typed;
        const char* ok; // empty: no OK
    } cases[] = {{"K1ABC", "OK"}, {"K1OLD", "OK"}, {"K9NEW", "New Call"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Keys are appended, so without clearing the second round would look up K1ABCK1OLD.
        edit("txtCallSQL")->clear();
        QTest::keyClicks(edit("txtCallSQL"), QLatin1String(c.typed));
        ASSERT_TRUE(button(30)->isVisible());
        EXPECT_EQ(button(30)->text(), QLatin1String(c.ok));
        EXPECT_TRUE(button(30)->isDefault());
    }

    // An earlier call is shown under the station's current call, without Previous and Next.
    edit("txtCallSQL")->clear();
    QTest::keyClicks(edit("txtCallSQL"), QStringLiteral("K1OLD"));
    // The message comes up during the click, so it has to be announced before it. The tests keep
    // this order throughout, then call verify() to see that it came.
    t.prompt().expectTell(QStringLiteral("Call: K1OLD is now: W4REAL"));
    button(30)->click();
    t.prompt().verify();
    EXPECT_EQ(fieldText("txtCall"), QStringLiteral("W4REAL"));
    EXPECT_EQ(edit("txtFirstName")->text(), QStringLiteral("Real"));
    EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));
    EXPECT_TRUE(shown(QStringLiteral("fraMiddle")));
    EXPECT_TRUE(shown(QStringLiteral("fraReturn")));
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    EXPECT_FALSE(shown(QStringLiteral("fraEnterSQLRequest")));
    // The up and down buttons step through the rows of a list; a typed call has no list behind it.
    EXPECT_FALSE(shown(QStringLiteral("fraScroll")));
    EXPECT_TRUE(shown(QStringLiteral("fraPreviousCalls")));
    EXPECT_EQ(f<QListWidget>(QStringLiteral("lstPreviousCalls"))->count(), 1);
    EXPECT_FALSE(button(41)->isVisible()) << "nothing edited yet";
    EXPECT_TRUE(button(42)->isVisible());
}

// Call, then OK from the keyboard: the focus goes into the station's entry, not to a button that
// leaves the screen.
TEST_F(ViewEditCountyHuntersScreen, OkOnATypedCallPutsTheFocusInItsEntry)
{
    open();
    screen->activateWindow();
    // QApplication::focusWidget() reports nothing unless one of the application's windows is
    // active, so the test waits for that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen.get()));
    typeCall(QStringLiteral("K1ABC"));
    ASSERT_TRUE(button(30)->isVisible());
    button(30)->setFocus();
    // Space presses the button that holds the focus, as a keyboard user would. When the request
    // frame is then hidden, Qt hands the focus to the next widget in the tab order, so the screen
    // has to put it in the first name itself.
    QTest::keyClick(button(30), Qt::Key_Space);
    ASSERT_TRUE(shown(QStringLiteral("fraCallInfo")));
    EXPECT_EQ(QApplication::focusWidget(), edit("txtFirstName"))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
}

// A list on show filled again is painted once with its new rows: the grid is neither hidden and
// shown again nor laid out after its first paint.
TEST_F(ViewEditCountyHuntersScreen, AListFilledAgainIsPaintedOnce)
{
    struct PaintCount : QObject
    {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Paint)
                ++paints;
            // False lets the event continue to the viewport, so the grid is painted as usual while
            // it is counted.
            return false;
        }
    };
    open();
    button(11)->click();
    // Lets the first fill finish painting before the filter is installed, so that the count starts
    // with the second fill.
    QApplication::processEvents();
    PaintCount count;
    // An item view paints on its viewport, so a filter on the view itself would not see these
    // paints.
    grid()->viewport()->installEventFilter(&count);
    button(11)->click();
    // repaint() paints at once, and processEvents() then delivers whatever was posted meanwhile. A
    // late layout or second paint would raise the count to 2.
    screen->repaint();
    QApplication::processEvents();
    EXPECT_EQ(count.paints, 1);
    EXPECT_EQ(gridRows(), directory().Count() - 1);
}

TEST_F(ViewEditCountyHuntersScreen, AllCallsListsEveryEntrySortsAndSteps)
{
    open();
    button(11)->click();
    const colCountyHunters& dir = directory();
    // The directory holds one entry more than the list: NewCall, which must not turn up as a row,
    // as checked below.
    ASSERT_EQ(gridRows(), dir.Count() - 1);
    EXPECT_EQ(edit("txtNumberOfRecords")->text(), QString::number(dir.Count() - 1));
    EXPECT_EQ(screen->helpContext(), 710);
    EXPECT_TRUE(shown(QStringLiteral("fraCalls")));
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    EXPECT_FALSE(column(Column::ColCall).contains(QStringLiteral("NewCall")));
    // An earlier call has a row of its own in this list, with a key of its own and the data of the
    // station that holds it now: K1OLD carries the first name Real from W4REAL.
    const int old = rowOf(QStringLiteral("K1OLD"));
    ASSERT_GE(old, 0);
    EXPECT_EQ(cell(old, Column::ColCallKey).toString(), QStringLiteral("K1OLD_1"));
    EXPECT_EQ(cell(old, Column::ColFirstName).toString(), QStringLiteral("Real"));
    EXPECT_EQ(cell(rowOf(QStringLiteral("W2DEF")), Column::ColEmail).toString(), QStringLiteral("Private"));
    // Call IDs are filled up with zeros to six digits, 3000 to 003000, so that comparing them as
    // text gives the order of the numbers.
    EXPECT_EQ(cell(rowOf(QStringLiteral("N3GHI")), Column::ColCallId).toString(), QStringLiteral("003000"));
    const QStringList keys = column(Column::ColCallKey);
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; }));

    // SK Date sorts by its hidden yyyy/mm/dd twin ("Unknown" as text), first the other way round
    // from the Call Key order the list came in; the next click reverses.
    const auto skCalls = [&] {
        QStringList calls;
        for (int r = 0; r < gridRows(); ++r)
            if (cell(r, Column::ColSkDate).isValid())
                calls << cell(r, Column::ColCall).toString();
        return calls;
    };
    screen->msgMSFlexGridCalls_Click(0, Column::ColSkDate);
    // Downwards, "Unknown" comes before the digits, then 2021/02/03 (W2DEF), then 2019/12/31
    // (MISC42 and N3GHI). An earlier call shares the date of its station, which makes pairs of
    // equal rows; these keep their order, K1OLD before W4REAL, in both directions.
    EXPECT_EQ(skCalls(), (QStringList{QStringLiteral("K1OLD"), QStringLiteral("W4REAL"), QStringLiteral("W2DEF"), QStringLiteral("MISC42"),
                                      QStringLiteral("N3GHI")}));
    screen->msgMSFlexGridCalls_Click(0, Column::ColSkDate);
    EXPECT_EQ(skCalls(), (QStringList{QStringLiteral("MISC42"), QStringLiteral("N3GHI"), QStringLiteral("W2DEF"), QStringLiteral("K1OLD"),
                                      QStringLiteral("W4REAL")}));

    // Previous on the first row and Next on the last change nothing; between them they step.
    const QStringList calls = column(Column::ColCall);
    screen->msgMSFlexGridCalls_Click(1, Column::ColCall);
    EXPECT_EQ(fieldText("txtCall"), calls.first());
    EXPECT_TRUE(shown(QStringLiteral("fraScroll")));
    // The grid is locked while a call is open, so another row cannot be picked over a pending
    // edit. Button 46 unlocks it again.
    EXPECT_FALSE(grid()->isEnabled());
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    f<QToolButton>(QStringLiteral("updCall_Up"))->click();
    EXPECT_EQ(fieldText("txtCall"), calls.first());
    f<QToolButton>(QStringLiteral("updCall_Down"))->click();
    EXPECT_EQ(fieldText("txtCall"), calls.at(1));
    // Model row 1 is the second row: the selection moves along with the call shown.
    EXPECT_TRUE(grid()->selectionModel()->isRowSelected(1, QModelIndex()));
    button(46)->click();
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_TRUE(shown(QStringLiteral("fraCalls")));
    EXPECT_FALSE(shown(QStringLiteral("fraCallInfo")));
    const QString last = calls.last();
    // The last row depends on the sorting above. Opening the row of an earlier call can bring the
    // "is now" message, so it is allowed before the click.
    if (last == QLatin1String("K1OLD") || last == QLatin1String("W4REAL"))
        t.prompt().allowAnyTell();
    screen->msgMSFlexGridCalls_Click(int(calls.size()), Column::ColCall);
    f<QToolButton>(QStringLiteral("updCall_Down"))->click();
    // The form shows the current call even when the row is an earlier one, so K1OLD in the last
    // row would read W4REAL. The expected text is therefore looked up through the row's key.
    EXPECT_EQ(fieldText("txtCall"), directory().Item(cell(int(calls.size()) - 1, Column::ColCallKey).toString()).CurrentCall());
    button(46)->click();

    // F3 hides the Call ID column, and shows it 800 twips wide the second time.
    QTest::keyClick(grid(), Qt::Key_F3);
    EXPECT_TRUE(grid()->isColumnHidden(Column::ColCallId));
    QTest::keyClick(grid(), Qt::Key_F3);
    EXPECT_FALSE(grid()->isColumnHidden(Column::ColCallId));
    // A twip is 1/1440 inch, so 15 make a pixel at 96 dpi: 800 / 15 gives 53 pixels in whole
    // numbers.
    EXPECT_GE(grid()->columnWidth(Column::ColCallId), 800 / 15);
}

// A listed call picked and changed: the row follows without a new search, a private e-mail stays
// stored, the phone is stored as digits and "usa" stores no DX address.
TEST_F(ViewEditCountyHuntersScreen, AChangedCallShowsInItsRowAndKeepsAPrivateEmail)
{
    open();
    exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'real@example.org', [Private Email] = 1 WHERE [Call ID] = 4400"));
    // The e-mail was changed in the table after the screen opened, so the directory is reread
    // before the list is filled from it.
    load();
    listState(QStringLiteral("IA"));
    ASSERT_GE(rowOf(QStringLiteral("W4REAL")), 0);
    EXPECT_EQ(screen->helpContext(), 720);
    pick(QStringLiteral("W4REAL"));
    // The box holds the word "Private" and not the address. Saving must not write that word over
    // the stored address, which is checked after the update.
    EXPECT_EQ(edit("txtEmailAddress")->text(), QStringLiteral("Private"));
    EXPECT_FALSE(button(44)->isVisible()) << "no Email for a private address";
    EXPECT_FALSE(button(41)->isVisible());

    edit("txtFirstName")->setText(QStringLiteral("Really"));
    EXPECT_TRUE(button(41)->isVisible());
    EXPECT_TRUE(button(43)->isVisible());
    edit("txtLastName")->setText(QStringLiteral("Mcreal"));
    edit("txtCity")->setText(QStringLiteral("Sioux Falls"));
    auto* state = f<QComboBox>(QStringLiteral("cmbState"));
    auto* county = f<QComboBox>(QStringLiteral("cmbHomeCounty"));
    state->setCurrentText(QStringLiteral("SD"));
    EXPECT_EQ(county->count(), 0) << "a new state empties the home county";
    // Picking a state only empties the counties; they are filled when the box loses the focus. The
    // test has to send that event before it can choose one.
    leave(state);
    ASSERT_GT(county->count(), 0) << "leaving the state box brings its counties";
    county->setCurrentIndex(0);
    // Whatever county comes first for SD is remembered, so the test does not depend on the order
    // of the county table.
    const QString chosenCounty = county->currentText();
    edit("txtZipCode")->setText(QStringLiteral("57101"));
    edit("txtCountry")->setText(QStringLiteral("usa"));
    edit("txtPhoneNumber")->setText(QStringLiteral("555-123.4567"));

    // A phone with letters stops the save and keeps the edit.
    edit("txtPhoneNumberCell")->setText(QStringLiteral("555-CALL"));
    t.prompt().expectTell(QStringLiteral("Invalid Phone Number: 555-CALL"));
    button(41)->click();
    t.prompt().verify();
    // The first name was valid, yet it is not stored either: one bad field holds back the whole
    // save.
    EXPECT_EQ(stored(QStringLiteral("First Name"), 4400).toString(), QStringLiteral("Real"));
    EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));

    edit("txtPhoneNumberCell")->clear();
    t.prompt().expectTell(QStringLiteral("County Hunter: W4REAL has been updated."));
    button(41)->click();
    t.prompt().verify();
    EXPECT_EQ(stored(QStringLiteral("First Name"), 4400).toString(), QStringLiteral("Really"));
    // The dash and the dot are dropped, so 555-123.4567 is stored as 5551234567. That is above
    // 2147483647, the largest 32-bit int, so it is read as a 64-bit number.
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 4400).toLongLong(), 5551234567);
    EXPECT_EQ(stored(QStringLiteral("E Mail Address"), 4400).toString(), QStringLiteral("real@example.org"));
    EXPECT_TRUE(stored(QStringLiteral("Address DX"), 4400).toString().isEmpty());
    EXPECT_EQ(stored(QStringLiteral("Home County"), 4400).toString(), chosenCounty);

    // The station now lies in SD but is still found in the list made for IA, which shows that the
    // row was updated in place. A new search would have dropped it.
    const int row = rowOf(QStringLiteral("W4REAL"));
    const QStringList expected = {QStringLiteral("Mcreal"), QStringLiteral("Really"), QStringLiteral("Sioux Falls"), QStringLiteral("SD"),
                                  QStringLiteral("57101"),  chosenCounty,           QStringLiteral("555-123.4567")};
    // Runs parallel to the expected texts above, seven of each in the same order; a column added
    // to one needs its partner in the other and a new loop limit. The phone is listed as it was
    // typed, not as the stored digits.
    const int columns[] = {Column::ColLastName, Column::ColFirstName, Column::ColCity, Column::ColState,
                           Column::ColZipCode,  Column::ColHomeCounty, Column::ColPhone};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(cell(row, columns[i]).toString(), expected.at(i)) << columns[i];
    EXPECT_TRUE(shown(QStringLiteral("fraCalls")));
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    EXPECT_FALSE(shown(QStringLiteral("fraCallInfo")));
    EXPECT_TRUE(grid()->isEnabled());
}

// Leaving an edit with a change pending asks first: Cancel keeps it (and the boxes still react
// afterwards), No drops it, Yes stores it.
TEST_F(ViewEditCountyHuntersScreen, APendingChangeIsAskedAboutBeforeLeaving)
{
    open();
    listState(QStringLiteral("IA"));
    pick(QStringLiteral("K1ABC"));
    edit("txtFirstName")->setText(QStringLiteral("Alicia"));

    t.prompt().expectAsk(QStringLiteral("You Have a Change Pending"), Prompt::Cancel);
    f<QToolButton>(QStringLiteral("updCall_Down"))->click();
    t.prompt().verify();
    EXPECT_EQ(fieldText("txtCall"), QStringLiteral("K1ABC"));
    // The session's switch that suppresses events must be off again after a cancelled step. If it
    // stayed on, the boxes would stop reacting to the user, which the state box then checks.
    EXPECT_FALSE(session().eventsSuppressed());
    f<QComboBox>(QStringLiteral("cmbState"))->setCurrentText(QStringLiteral("SD"));
    EXPECT_EQ(f<QComboBox>(QStringLiteral("cmbHomeCounty"))->count(), 0) << "the state box still reacts";

    t.prompt().expectAsk(QStringLiteral("Implement Change?"), Prompt::Cancel);
    button(46)->click();
    t.prompt().verify();
    EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));

    // Two prompts in a row from one click: the question, answered Yes, then the message that the
    // change was stored.
    t.prompt().expectAsk(QStringLiteral("Implement Change?"), Prompt::Yes).expectTell(QStringLiteral("County Hunter: K1ABC has been updated."));
    button(43)->click();
    t.prompt().verify();
    EXPECT_EQ(stored(QStringLiteral("First Name"), 2100).toString(), QStringLiteral("Alicia"));
    EXPECT_FALSE(shown(QStringLiteral("fraCallInfo")));

    pick(QStringLiteral("K1ABC"));
    edit("txtFirstName")->setText(QStringLiteral("Al"));
    t.prompt().expectAsk(QStringLiteral("Implement Change?"), Prompt::No);
    button(46)->click();
    t.prompt().verify();
    // The stored name is still the one from the Yes above, so "Al" was dropped and did not replace
    // it.
    EXPECT_EQ(stored(QStringLiteral("First Name"), 2100).toString(), QStringLiteral("Alicia"));
}

TEST_F(ViewEditCountyHuntersScreen, AddingRefusesKnownAndEarlierCallsAndAddsANewOne)
{
    open();
    const struct {
        const char* call;
        const char* refusal;
    } refused[] = {{"K1ABC", "Call: K1ABC Already exists!"}, {"K1OLD", "Call: K1OLD Already exists as a Previous Call for\r\nW4REAL ! "}};
    for (const auto& c : refused) {
        SCOPED_TRACE(c.call);
        // Button 15 asks for a call to add, and OK then tests it against current calls as well as
        // earlier ones.
        typeCall(QLatin1String(c.call), 15);
        EXPECT_FALSE(shown(QStringLiteral("fraReturn"))) << "the request for a new call stands alone";
        ASSERT_TRUE(button(30)->isVisible());
        t.prompt().expectTell(QLatin1String(c.refusal));
        button(30)->click();
        t.prompt().verify();
        // Compares the complete recorded text, with its line break and closing blank.
        EXPECT_EQ(t.prompt().shown().last().text, QLatin1String(c.refusal));
        // A refusal ends the request and returns to the choice of functions, so each round starts
        // from the same state.
        EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
        EXPECT_TRUE(shown(QStringLiteral("fraReturn")));
        EXPECT_FALSE(shown(QStringLiteral("fraCallInfo")));
    }

    // Without added calls the first one gets 100000.
    exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= 100000"));
    load();
    typeCall(QStringLiteral("k9new"), 15);
    button(30)->click();
    EXPECT_EQ(fieldText("txtCall"), QStringLiteral("K9NEW"));
    EXPECT_EQ(fieldText("txtCallID"), QStringLiteral("100000"));
    // The same button serves as Change and as Add. For a new call it is there before anything is
    // typed, while deleting has nothing to work on yet.
    EXPECT_EQ(button(41)->text(), QStringLiteral("Add"));
    EXPECT_TRUE(button(41)->isVisible());
    EXPECT_FALSE(button(42)->isVisible());
    EXPECT_FALSE(button(43)->isVisible());
    EXPECT_FALSE(shown(QStringLiteral("fraFunction")));
    EXPECT_TRUE(shown(QStringLiteral("fraQRZData")));
    EXPECT_FALSE(shown(QStringLiteral("fraAwards")));
    EXPECT_FALSE(shown(QStringLiteral("fraScroll")));
    edit("txtFirstName")->setText(QStringLiteral("Ned"));
    t.prompt().expectTell(QStringLiteral("Call: K9NEW has been added!"));
    button(41)->click();
    t.prompt().verify();
    // The new station has to reach both the directory in memory and the table, so each is checked.
    EXPECT_EQ(directory().Item(QStringLiteral("K9NEW")).CallID(), 100000);
    EXPECT_EQ(stored(QStringLiteral("First Name"), 100000).toString(), QStringLiteral("Ned"));
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
    EXPECT_FALSE(shown(QStringLiteral("fraCallInfo")));

    // The Call mode offers an unknown call as a new call too.
    typeCall(QStringLiteral("K9TWO"));
    EXPECT_EQ(button(30)->text(), QStringLiteral("New Call"));
    button(30)->click();
    // K9NEW has just taken 100000, so the next added call gets 100001.
    EXPECT_EQ(fieldText("txtCallID"), QStringLiteral("100001"));
    EXPECT_EQ(button(41)->text(), QStringLiteral("Add"));
    // Leaving the add form without adding is a change not made.
    t.prompt().expectAsk(QStringLiteral("Implement Change?"), Prompt::No);
    button(46)->click();
    t.prompt().verify();
    EXPECT_FALSE(directory().find(QStringLiteral("K9TWO")));
}

TEST_F(ViewEditCountyHuntersScreen, OnlyAddedCallsWithoutQsosAreDeleted)
{
    // The user's own station was added, as the new-user steps add it offline; so was the team mate's.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Call ID] = 100010 WHERE [Call ID] = ?"), {FixtureBuilder::Ids::AliceCallId});
    session().setCurrentCallId(100010);
    addStation(100011, QStringLiteral("K9MATE"), QStringLiteral("Mate"));
    session().setTeamMateCall(QStringLiteral("K9MATE"));
    // The changed number and the new team mate have to be in the directory before the screen is
    // opened.
    CountyHunters::GetAll(session());
    open();
    for (const auto& [call, message] : {std::pair{QStringLiteral("K1ABC"), QStringLiteral("You cannot delete 'K1ABC'\r\nIt is your own call.")},
                                        std::pair{QStringLiteral("K9MATE"), QStringLiteral("You cannot delete 'K9MATE'\r\nIt is your team mate's call.")}}) {
        SCOPED_TRACE(call.toStdString());
        showTypedCall(call);
        t.prompt().expectTell(message);
        button(42)->click();
        t.prompt().verify();
        EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));
        EXPECT_TRUE(directory().find(call));
        // A refused deletion leaves the call open, so it is closed before the next one is typed.
        button(46)->click();
    }

    // A call of the master list, typed.
    showTypedCall(QStringLiteral("W2DEF"));
    t.prompt().expectTell(QStringLiteral("You cannot delete 'W2DEF'\r\nIt is in the Master List of ZELOR!"));
    button(42)->click();
    t.prompt().verify();
    EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));
    button(46)->click();

    // An added call with one QSO.
    showTypedCall(QStringLiteral("K9ONE"));
    t.prompt().expectTell(QStringLiteral("You Cannot Delete Call 'K9ONE'\r\nThere are 1 Records in your QSO - Master"));
    button(42)->click();
    t.prompt().verify();
    EXPECT_TRUE(shown(QStringLiteral("fraCallInfo")));
    button(46)->click();

    // KD4XYZ (100000, no QSO) from the whole list: its row goes, the others stay.
    button(11)->click();
    // Counted before the deletion, so the test does not depend on how many stations the base set
    // holds.
    const int rows = gridRows();
    pick(QStringLiteral("KD4XYZ"));
    t.prompt().expectAsk(QStringLiteral("Delete 'KD4XYZ' from the County Hunters directory?"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Call 'KD4XYZ' Has Been Deleted"));
    button(42)->click();
    t.prompt().verify();
    EXPECT_EQ(gridRows(), rows - 1);
    EXPECT_EQ(rowOf(QStringLiteral("KD4XYZ")), -1);
    EXPECT_TRUE(shown(QStringLiteral("fraCalls")));
    EXPECT_TRUE(grid()->isEnabled());
    EXPECT_FALSE(directory().find(QStringLiteral("KD4XYZ")));

    // The only row of a list deleted: the calls frame goes.
    exec(QStringLiteral("UPDATE [County Hunters] SET [State] = 'FL' WHERE [Call ID] = 100001"));
    session().logDb().exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [Call ID] = 100001"));
    load();
    listState(QStringLiteral("FL"));
    ASSERT_EQ(gridRows(), 1) << column(Column::ColCall).join(QLatin1Char(' ')).toStdString() << " "
                                     << f<QComboBox>(QStringLiteral("cmbStateSQL"))->currentText().toStdString();
    pick(QStringLiteral("K9ONE"));
    t.prompt().expectAsk(QStringLiteral("Delete 'K9ONE' from the County Hunters directory?"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("Call 'K9ONE' Has Been Deleted"));
    button(42)->click();
    t.prompt().verify();
    // With no row left there is nothing to list, so the frame is hidden and the functions remain.
    // After KD4XYZ the frame stayed, since other rows were left.
    EXPECT_FALSE(shown(QStringLiteral("fraCalls")));
    EXPECT_TRUE(shown(QStringLiteral("fraFunction")));
}

// The web data of a call parsed into its fields arms Change; awards and e-mail.
TEST_F(ViewEditCountyHuntersScreen, WebDataAwardsAndEmail)
{
    QFile page(QStringLiteral(VURIDA_SOURCE_DIR "/tests/directory/fixtures/callsign-page.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    LocalHttpServer server;
    server.setResponse(QStringLiteral("/getcall.html"), LocalHttpServer::Response::page(page.readAll()));
    // Points the web look-up at the local server, which answers with the page from the fixtures,
    // so the result does not depend on a real site.
    session().settings().setValue(QString::fromLatin1(Session::AppName), CountyHunters::CallLookUpSection, CountyHunters::CallLookUpKey,
                                  server.url(QString()));
    open();

    // Alice has an award: her call opens on it, with Email for her address.
    showTypedCall(QStringLiteral("K1ABC"));
    EXPECT_TRUE(shown(QStringLiteral("fraAwards")));
    EXPECT_FALSE(shown(QStringLiteral("fraQRZData")));
    EXPECT_EQ(f<QTableWidget>(QStringLiteral("msgMSFlexGridAwards"))->rowCount(), 1);
    // The button names the view it would switch to, not the one on show: with awards visible it
    // offers the web data.
    EXPECT_EQ(button(90)->text(), QStringLiteral("View Web Data"));
    ASSERT_TRUE(button(44)->isVisible());
    button(44)->click();
    // The opener records the address instead of starting a mail program.
    EXPECT_EQ(opener->opened, QStringList{QStringLiteral("mailto:alice@example.org")});
    button(90)->click();
    EXPECT_TRUE(shown(QStringLiteral("fraQRZData")));
    EXPECT_FALSE(shown(QStringLiteral("fraAwards")));

    EXPECT_TRUE(button(70)->isDefault());
    button(70)->click();
    // The text is there as soon as the click returns, so no waiting is needed.
    EXPECT_FALSE(f<QPlainTextEdit>(QStringLiteral("txtQRZ"))->toPlainText().isEmpty());
    ASSERT_TRUE(button(71)->isVisible());
    EXPECT_TRUE(button(71)->isDefault());
    // Fetching the page alone changes no field, so there is nothing to store yet. Parsing is the
    // step that fills the fields and brings up Change.
    EXPECT_FALSE(button(41)->isVisible());
    t.prompt().expectTell(QStringLiteral("The parsing of the data is, at best, an approximation."));
    button(71)->click();
    t.prompt().verify();
    EXPECT_EQ(edit("txtFirstName")->text(), QStringLiteral("John"));
    EXPECT_EQ(edit("txtLastName")->text(), QStringLiteral("Public"));
    EXPECT_TRUE(button(41)->isVisible()) << "parsed data count as a change";
    EXPECT_TRUE(button(41)->isDefault());
    // Answering No drops the parsed name, so John Public is not stored for K1ABC.
    t.prompt().expectAsk(QStringLiteral("Implement Change?"), Prompt::No);
    button(46)->click();
    t.prompt().verify();

    // KD4XYZ has no awards and no e-mail.
    showTypedCall(QStringLiteral("KD4XYZ"));
    EXPECT_FALSE(button(44)->isVisible());
    // Without awards the call opens on the web data instead, and asking for the awards brings a
    // message in place of an empty table.
    EXPECT_TRUE(shown(QStringLiteral("fraQRZData")));
    EXPECT_EQ(button(90)->text(), QStringLiteral("View Awards"));
    t.prompt().expectTell(QStringLiteral("There are no Awards for: KD4XYZ"));
    button(90)->click();
    t.prompt().verify();
    button(46)->click();

    // Bob keeps his e-mail private; Carol's only earlier call is a MISC call.
    showTypedCall(QStringLiteral("W2DEF"));
    EXPECT_FALSE(button(44)->isVisible());
    button(46)->click();
    showTypedCall(QStringLiteral("N3GHI"));
    EXPECT_TRUE(shown(QStringLiteral("fraPreviousCalls")));
    // The frame shows because there is an earlier call, but MISC42 is left out of its list, which
    // stays empty.
    EXPECT_EQ(f<QListWidget>(QStringLiteral("lstPreviousCalls"))->count(), 0);
    EXPECT_TRUE(shown(QStringLiteral("txtSKDate")));
    button(46)->click();
}

TEST_F(ViewEditCountyHuntersScreen, HelpMenusAndNewCallsGoThroughTheServices)
{
    open();
    button(13)->click();
    EXPECT_EQ(screen->helpContext(), 730);
    auto* state = f<QComboBox>(QStringLiteral("cmbStateSQL"));
    // The county box waits for a state, since the counties to choose from depend on it; they
    // arrive when the state box is left.
    EXPECT_FALSE(shown(QStringLiteral("cmbCountySQL")));
    state->setCurrentText(QStringLiteral("IA"));
    EXPECT_TRUE(shown(QStringLiteral("cmbCountySQL")));
    leave(state);
    auto* county = f<QComboBox>(QStringLiteral("cmbCountySQL"));
    ASSERT_GT(county->count(), 0);
    county->setCurrentText(QStringLiteral("Osceola"));
    ASSERT_TRUE(button(30)->isVisible());
    // Help is asked for while the county request is open, so it carries that mode's number, 730.
    // All calls has 710 and the state list 720.
    button(31)->click();
    button(30)->click();
    // K1OLD is not here although its station is: unlike the list of all calls, this one shows
    // W4REAL under its current call alone.
    EXPECT_EQ(column(Column::ColCall), (QStringList{QStringLiteral("K9ONE"), QStringLiteral("W4REAL")}));

    button(14)->click();
    f<QComboBox>(QStringLiteral("cmbStateSQL"))->setCurrentText(QStringLiteral("SD"));
    EXPECT_TRUE(shown(QStringLiteral("cmbCitySQL")));
    // Cancelling closes the request without a search, although a state has already been chosen.
    button(32)->click();
    EXPECT_FALSE(shown(QStringLiteral("fraEnterSQLRequest")));
    button(16)->click();
    button(1)->click();
    EXPECT_EQ(helpShown, QList<int>{730});
    EXPECT_EQ(newCallsShown, 1);
    EXPECT_EQ(screensShown, QStringList{QStringLiteral("frmViewEditMenu")});
    // Closing the window itself must lead back to the same menu as button 1.
    screen->close();
    EXPECT_EQ(screensShown.last(), QStringLiteral("frmViewEditMenu"));
}

TEST_F(ViewEditCountyHuntersScreen, ListAndCallFitAtBothSizes)
{
    open();
    button(11)->click();
    ExpectFitsAtBothSizes(screen.get(), QStringLiteral("frmViewEditCountyHunters-list"));
    // This test looks at the layout and not at wording, so messages raised by opening the call or
    // switching its view are let through.
    t.prompt().allowAnyTell();
    pick(QStringLiteral("W4REAL"));
    ExpectFitsAtBothSizes(screen.get(), QStringLiteral("frmViewEditCountyHunters-call"));
    button(90)->click();
    ExpectFitsAtBothSizes(screen.get(), QStringLiteral("frmViewEditCountyHunters-webdata"));
}

} // namespace view_edit_county_hunters_screen_test
