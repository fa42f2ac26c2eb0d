// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedPostingFixture.h"
#include "books/screens/frmSavedQSO.h"
#include "core/CommonLookups.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "qso/clsQSO.h"
#include "runs/screens/frmLogEntryZelorContest.h"
#include "support/EntryScreenDriver.h"
#include "support/RealMessageBoxes.h"
#include "support/Screenshots.h"
#include "widgets/DefaultButtonKeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

namespace contest_screen_test {

// The contest screen on K1ABC's log (IA O'Brien); the fake clock stands at 15:00 UTC on
// 12 December 2026.
class ContestScreenTest : public FixedPostingFixture, protected EntryScreenDriver<frmLogEntryZelorContest>
{
protected:
    // The base set-up has to run first, because LoadForScreen works on the session. A test that
    // changes the common tables later must call LoadForScreen again before it opens the screen, as
    // the Texas test does.
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        LoadForScreen(session());
    }

    // The saved-QSO window is replaced by an empty function, so storing a contact does not bring
    // up a second window in the middle of a test. A test may call this more than once; the checks
    // after a further call then read the newly opened screen through w and f.
    void open(QSize size = SmallestWindowSize)
    {
        frmLogEntryZelorContest::Services services;
        services.showSavedQso = [](frmSavedQSO&) {};
        openScreen(session(), std::move(services), size);
    }
    // isHidden tells whether the widget itself was hidden, not whether it can be seen: a field
    // inside a hidden frame still counts as shown unless it was hidden on its own. Checks on a
    // frame and on its fields are therefore separate.
    bool shown(const char* name) { return !f<QWidget>(name)->isHidden(); }
    // The ASSERT leaves only this helper when the button is not offered. The test that called it
    // goes on without the press, so later failures can follow from this one.
    void click(const char* name)
    {
        ASSERT_TRUE(shown(name)) << name << " is not offered";
        f<QAbstractButton>(name)->click();
        settle();
    }
    // Sends real key presses, so the screen reacts as it does to a user. The old text is selected
    // first so that typing replaces it; with an empty text no key is sent and the old text would
    // stay. Name a next field when the screen must see the field being left, as for a start time.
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
    // Types into the line edit inside the list, which exists only while the list is editable. The
    // screen treats a typed operation differently from a chosen one, so this is not
    // interchangeable with chooseOperation.
    void typeOperation(const QString& op)
    {
        auto* combo = f<QComboBox>("cmbHisOperation");
        combo->setFocus();
        settle();
        combo->lineEdit()->selectAll();
        QTest::keyClicks(combo->lineEdit(), op);
        settle();
    }
    // Stands for a choice made with the mouse or keyboard. setCurrentIndex does not emit
    // activated, which Qt keeps for the user's own choices, so the signal is sent by hand after
    // the index is set. An operation missing from the list gives index -1.
    void chooseOperation(const QString& op)
    {
        auto* combo = f<QComboBox>("cmbHisOperation");
        const int i = combo->findText(op);
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        settle();
    }
    // W2DEF mobile in VA Arlington.
    void enterContact(const QString& calls = QStringLiteral("W2DEF"))
    {
        typeInto("txtCalls", calls);
        // The operation comes before the state because his state and county fields are hidden
        // under U, the operation the screen opens with. M brings them up, and the state is chosen
        // before the county that belongs to it.
        chooseOperation(QStringLiteral("M"));
        choose("cmbHisState", QStringLiteral("VA"), "cmbHisCounty");
        choose("cmbHisCounty", QStringLiteral("Arlington"), "txtHisRST");
    }
    QTableView* table() { return f<QTableView>("msgQSOGrid"); }
    int tableRows() { return table()->model()->rowCount(); }
    // Reads the model rather than the drawn table, so a test can ask for text, colours or
    // alignment by role and does not depend on a cell being scrolled into view.
    QVariant cellData(int row, int column, int role = Qt::DisplayRole) { return table()->model()->index(row, column).data(role); }
    QString cell(int row, int column) { return cellData(row, column).toString(); }
    QColor cellBack(int row, int column) { return cellData(row, column, Qt::BackgroundRole).value<QBrush>().color(); }
};

TEST_F(ContestScreenTest, OpensInRunningClockModeWithTheStationAndAnEmptyStatus)
{
    open();
    EXPECT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("15:00:00"));
    EXPECT_EQ(f<QLabel>("lblDate")->text(), QStringLiteral("Date:"));
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Real Time Mobile Logging"));
    EXPECT_EQ(f<QGroupBox>("fraMine")->title(), QStringLiteral(" Station: K1ABC"));
    EXPECT_EQ(f<QLabel>("lblScreenName")->text(), QStringLiteral("Log Entry - ZELOR CW Contest"));
    EXPECT_EQ(f<QComboBox>("cmbMode")->count(), 2);
    EXPECT_EQ(f<QLineEdit>("txtHisRST")->text(), QStringLiteral("599"));
    EXPECT_EQ(f<QComboBox>("cmbHisOperation")->currentText(), QStringLiteral("U"));
    EXPECT_TRUE(shown("fraQSOEntry")) << "my station is complete";
    EXPECT_FALSE(shown("cmbHisState"));
    // With no contact entered, neither To Log (10) nor To Grid (11) is offered. The middle frame
    // belongs to a clicked grid row, so it stays away while the grid is empty.
    for (const char* hidden : {"cmdButtons_10", "cmdButtons_11", "fraMiddle", "txtStopTime", "ckbTeamMate"})
        EXPECT_FALSE(shown(hidden)) << hidden;
    EXPECT_EQ(f<QLabel>("lblContestContacts")->text(), QStringLiteral("0"));
    EXPECT_EQ(tableRows(), 0);
}

// Every list the screen shows is typed into, with its completion; my operation's list, which the
// option buttons stand for, stays hidden as a plain list, and the sub modes are chosen only.
TEST_F(ContestScreenTest, EveryShownListIsTypedIntoAndMyOperationsListStaysHidden)
{
    open();
    // Another activation shows and hides the fields again.
    w->Form_Activate();
    settle();
    // The expected state of each list by object name: true for typed into, false for chosen only.
    // A list added to the screen has to be entered here too, or the loop below stops at its name.
    const QHash<QString, bool> typed = {
        {QStringLiteral("cmbMyState"), true},      {QStringLiteral("cmbMyCounty"), true},      {QStringLiteral("cmbMyCountyLine"), true},
        {QStringLiteral("cmbMyOperation"), false}, {QStringLiteral("cmbHisState"), true},      {QStringLiteral("cmbHisCounty"), true},
        {QStringLiteral("cmbHisCountyLine"), true}, {QStringLiteral("cmbHisOperation"), true}, {QStringLiteral("cmbBand"), true},
        {QStringLiteral("cmbMode"), true},         {QStringLiteral("cmbSubModes"), false},
    };
    QSet<QString> seen;
    // findChildren searches all levels and includes hidden widgets, so my operation's hidden list
    // is checked along with the visible ones.
    for (QComboBox* combo : w->findChildren<QComboBox*>()) {
        const QString name = combo->objectName();
        ASSERT_TRUE(typed.contains(name)) << qPrintable(name);
        seen.insert(name);
        EXPECT_EQ(combo->isEditable(), typed.value(name)) << qPrintable(name);
        if (combo->isEditable()) {
            ASSERT_NE(combo->completer(), nullptr) << qPrintable(name);
            EXPECT_EQ(combo->completer()->completionMode(), QCompleter::InlineCompletion) << qPrintable(name);
        }
    }
    // The loop refuses names that are not in the table; equal sizes add the other direction, that
    // no list in the table is missing from the screen.
    EXPECT_EQ(seen.size(), typed.size());
    EXPECT_TRUE(f<QComboBox>("cmbMyOperation")->isHidden());
    EXPECT_EQ(f<QComboBox>("cmbMyOperation")->parentWidget(), w.get());
}

// Enter presses the marked button from the contact's fields, the typed-in lists too: there the
// rest of a match stands selected, and Enter must not stop at taking it.
TEST_F(ContestScreenTest, EnterFromEveryContactFieldPressesTheMarkedButton)
{
    open();
    // As showing the screen does.
    DefaultButtonKeys::install(w.get());
    // One screen serves the whole loop, so the contact is entered again in each round and the rows
    // pile up in the grid.
    for (const char* field : {"cmbHisOperation", "cmbHisState", "cmbHisCounty", "txtCalls", "txtHisRST"}) {
        SCOPED_TRACE(field);
        enterContact();
        // Without my report the contact can go to the grid but not yet to the log.
        f<QLineEdit>("txtMyRST")->clear();
        settle();
        QPushButton* marked = DefaultButtonKeys::buttonFor(w.get());
        ASSERT_NE(marked, nullptr);
        ASSERT_EQ(marked->objectName(), QStringLiteral("cmdButtons_11")) << "To Grid is marked";
        // The spy is set up just before the key press, so it counts this round's press alone. A
        // count of 0 would mean that the field kept Enter for itself, 2 that it was handled twice.
        QSignalSpy pressed(marked, &QPushButton::clicked);
        auto* widget = f<QWidget>(field);
        widget->setFocus();
        settle();
        // Selecting the text imitates what inline completion leaves behind. For a list the
        // selection lies in its inner line edit, while the key is sent to the list itself.
        if (auto* combo = qobject_cast<QComboBox*>(widget))
            combo->lineEdit()->selectAll();
        else
            static_cast<QLineEdit*>(widget)->selectAll();
        QTest::keyClick(widget, Qt::Key_Return);
        settle();
        EXPECT_EQ(pressed.count(), 1);
    }
    // Five fields with one press each make five rows, which shows that the presses reached the
    // grid and did not merely click the button.
    EXPECT_EQ(w->grid().rowCount(), 5);
}

// The sub-mode field is captioned as on the other entry screens.
TEST_F(ContestScreenTest, TheSubModeFieldIsCaptionedSubMode)
{
    open();
    EXPECT_EQ(f<QLabel>("lblSubModes_1")->text(), QStringLiteral("Sub Mode:"));
}

// The county line field depends on how the operation was entered: P typed shows it, P chosen from
// the list hides it. U hides his state and county again. The steps run on one screen, so each
// check also shows that the fields left by the step before were changed.
TEST_F(ContestScreenTest, TypedAndChosenOperationsShowHisFields)
{
    open();
    typeOperation(QStringLiteral("M"));
    EXPECT_TRUE(shown("cmbHisState"));
    EXPECT_TRUE(shown("cmbHisCountyLine")) << "M typed";
    chooseOperation(QStringLiteral("P"));
    EXPECT_TRUE(shown("cmbHisCounty"));
    EXPECT_FALSE(shown("cmbHisCountyLine")) << "P chosen from the list";
    typeOperation(QStringLiteral("P"));
    EXPECT_TRUE(shown("cmbHisCountyLine")) << "P typed";
    typeOperation(QStringLiteral("U"));
    EXPECT_FALSE(shown("cmbHisState"));
    EXPECT_FALSE(shown("cmbHisCounty"));
}

TEST_F(ContestScreenTest, PostRunStartTimeSetsTheStopTenMinutesOnPastMidnight)
{
    open();
    click("ckbRunningClock");
    auto* clock = f<QCheckBox>("ckbRunningClock");
    ASSERT_FALSE(clock->isChecked());
    EXPECT_EQ(f<QLabel>("lblDate")->text(), QStringLiteral("Start Date:"));
    EXPECT_TRUE(f<QLineEdit>("txtStartTime")->text().isEmpty());
    EXPECT_FALSE(f<QLineEdit>("txtStartTime")->isReadOnly());
    EXPECT_EQ(f<QGroupBox>("fraPostLogging")->title(), QStringLiteral("Post Mobile Logging"));
    EXPECT_FALSE(shown("fraQSOEntry")) << "no start time yet";
    // The date goes in before the time, so that leaving the time field finds both. 12/11/26 23:55
    // plus ten minutes is 12/12/26 00:05, which makes the stop date move on as well as the stop
    // time.
    typeInto("txtStartDate", QStringLiteral("12/11/26"), "txtStartTime");
    typeInto("txtStartTime", QStringLiteral("23:55"), "txtFrequency");
    EXPECT_EQ(f<QLineEdit>("txtStopTime")->text(), QStringLiteral("00:05"));
    EXPECT_EQ(f<QLineEdit>("txtStopDate")->text(), QStringLiteral("12/12/26"));
    EXPECT_FALSE(shown("txtStopTime")) << "the stop stays hidden";
    EXPECT_TRUE(shown("fraQSOEntry"));

    // Every activation returns to running-clock mode.
    w->Form_Activate();
    settle();
    EXPECT_TRUE(clock->isChecked());
    EXPECT_TRUE(f<QLineEdit>("txtStartTime")->isReadOnly());
    EXPECT_EQ(f<QLineEdit>("txtStartTime")->text(), QStringLiteral("15:00:00"));
}

TEST_F(ContestScreenTest, ToLogStoresTheContactShowsItAndCountsIt)
{
    open();
    enterContact();
    f<QComboBox>("cmbMode")->setCurrentText(QStringLiteral("SSB"));
    settle();
    typeInto("txtHisRST", QStringLiteral("57"));
    ASSERT_TRUE(shown("cmdButtons_10"));
    // Ctrl+Enter is the keyboard way to To Log. The check before it makes sure that the button is
    // offered, since the contact is complete at this point.
    QTest::keyClick(f<QLineEdit>("txtHisRST"), Qt::Key_Return, Qt::ControlModifier);
    settle();
    // The stored fields compared are the call, its call ID, his county and my county. The IDs show
    // that the typed call and the chosen county were resolved to their records, not just saved as
    // text.
    EXPECT_EQ(stored(db()), (QList<StoredQso>{{"W2DEF", FixtureBuilder::Ids::BobCallId, FixtureBuilder::Ids::VaArlington,
                                               FixtureBuilder::Ids::IaOBrien}}));
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Contest")), 1);
    ASSERT_EQ(tableRows(), 1);
    EXPECT_EQ(cell(0, clsLogGrid::ColCall), QStringLiteral("W2DEF"));
    EXPECT_EQ(cell(0, clsLogGrid::ColTime), QStringLiteral("15:00"));
    EXPECT_EQ(cell(0, clsLogGrid::ColHisRst), QStringLiteral("57"));
    EXPECT_EQ(f<QLabel>("lblContestContacts")->text(), QStringLiteral("1"));
    EXPECT_EQ(f<QLabel>("lblContestCounties")->text(), QStringLiteral("1"));
    EXPECT_EQ(f<QLabel>("lblContestTotalPoints")->text(), QStringLiteral("1"));
    auto* list = f<QListWidget>("lstCounties");
    // Guards the item(0) calls below, which would return null on an empty list.
    ASSERT_GT(list->count(), 0);
    // The selection in the county list is the mark for worked counties, so the selected items are
    // the counties worked so far.
    QStringList worked;
    for (QListWidgetItem* item : list->selectedItems())
        worked << item->text();
    EXPECT_EQ(worked, QStringList{QStringLiteral("Arlington")});
    EXPECT_TRUE(f<QLineEdit>("txtCalls")->text().isEmpty()) << "the entry is cleared";
    // A click on the list changes nothing.
    list->item(0)->setSelected(!list->item(0)->isSelected());
    settle();
    EXPECT_EQ(list->selectedItems().size(), 1);
}

// Contacts put into the grid by To Grid are not yet posted: closing the screen asks first.
// Cancel stays with the row, No closes without it, Yes posts it as To Log posts an entry (at the
// time of the press in running-clock mode) and closes.
TEST_F(ContestScreenTest, ClosingWithContactsInTheGridAsksToPostDiscardOrStay)
{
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
        click("cmdButtons_11");
        ASSERT_EQ(w->grid().rowCount(), 1);
        const int before = count(db(), QStringLiteral("QSO - Contest"));
        // The expected question is set before the close, because closing is what asks it. The
        // count in the text is the one row put in above.
        t.prompt().expectAsk(QStringLiteral("Not yet posted to the log: 1 contact in the grid."), c.answer);
        w->close();
        settle();
        t.prompt().verify();
        EXPECT_EQ(!w->isVisible(), c.closes);
        EXPECT_EQ(count(db(), QStringLiteral("QSO - Contest")), before + c.stored);
        if (c.stored == 0)
            continue;
        // value(0) gives an empty record when nothing was stored, so a lost contact shows as a
        // failed comparison instead of a crash.
        EXPECT_EQ(stored(db()).value(0).call, QStringLiteral("W2DEF"));
        // The closed screen object still exists and its grid can be read. Posting leaves the row
        // in place and changes its kind, so the row count alone would not tell a posted row from a
        // waiting one.
        ASSERT_EQ(w->grid().rowCount(), 1);
        EXPECT_EQ(w->grid().row(0).kind, clsLogGrid::RowKind::Posted) << "the row is in the log now";
    }
}

// Ended with no one to answer, the grid's contacts are kept beside the log and offered again at
// the screen's next start.
TEST_F(ContestScreenTest, GridContactsKeptAtAnEndWithoutQuestionsComeBack)
{
    open();
    enterContact();
    click("cmdButtons_11");
    enterContact(QStringLiteral("N3GHI"));
    click("cmdButtons_11");
    ASSERT_EQ(w->grid().rowCount(), 2);
    // After keeping, the grid and the summary are both empty, so the two rows seen further down
    // must come from what was kept and not from this screen's memory.
    ASSERT_TRUE(w->keepUnposted().isEmpty());
    EXPECT_TRUE(w->grid().isEmpty());
    EXPECT_TRUE(w->unpostedSummary().isEmpty());

    // The question comes while the screen opens, so the answer has to be waiting before open() is
    // called.
    t.prompt().expectAsk(QStringLiteral("Kept when the program last ended, not yet posted: 2 contacts of the contest grid."),
                         Prompt::Yes);
    open();
    t.prompt().verify();
    ASSERT_EQ(w->grid().rowCount(), 2);
    EXPECT_EQ(w->grid().row(0).entry.calls, QStringLiteral("N3GHI")) << "newest on top, as To Grid left them";
    EXPECT_EQ(w->grid().row(1).entry.calls, QStringLiteral("W2DEF"));
    EXPECT_EQ(w->grid().row(1).entry.hisCountyId, FixtureBuilder::Ids::VaArlington);
    EXPECT_EQ(w->unpostedSummary(), QStringLiteral("2 contacts in the grid"));
    open();
    EXPECT_TRUE(w->grid().isEmpty()) << "offered once: taken back, the file is gone";
}

TEST_F(ContestScreenTest, GridRowsComeAndGoWithoutTouchingTheLog)
{
    open();
    // A call alone is enough for To Grid. W9NEW is not in the log's calls, which gives the yellow
    // call cell here and the call ID -1 further down.
    typeInto("txtCalls", QStringLiteral("W9NEW"));
    ASSERT_TRUE(shown("cmdButtons_11")) << "To Grid";
    click("cmdButtons_11");
    QTableView* grid = table();
    ASSERT_EQ(tableRows(), 1);
    EXPECT_EQ(cellBack(0, clsLogGrid::ColCall), QColor(0xFF, 0xFF, 0x00)) << "unknown call: yellow";
    EXPECT_EQ(cellBack(0, clsLogGrid::ColBand), QColor(0x00, 0xFF, 0x00)) << "entry row: green";
    for (int c = 0; c < clsLogGrid::ColumnCount; ++c)
        EXPECT_EQ(cellData(0, c, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter)) << "every cell is centred, column " << c;
    // Running Clock Mode cannot be switched while the grid holds rows; it is freed again at the
    // end of this test, when the last row is deleted.
    EXPECT_FALSE(f<QCheckBox>("ckbRunningClock")->isEnabled());

    // Edit, then Change: a new top row, the edited one kept.
    w->msgQSOGrid_Click(0);
    settle();
    EXPECT_TRUE(shown("fraMiddle"));
    EXPECT_EQ(f<QPushButton>("cmdButtons_22")->text(), QStringLiteral("Edit"));
    click("cmdButtons_22");
    EXPECT_EQ(f<QLineEdit>("txtCalls")->text(), QStringLiteral("W9NEW"));
    EXPECT_FALSE(f<QComboBox>("cmbMyCounty")->isEnabled()) << "my station is locked while a row is edited";
    typeInto("txtHisRST", QStringLiteral("579"));
    // The same button now acts as Change: the first press loaded the row into the entry fields,
    // this one writes them back. The result is a new row 0 with 579, while the edited row moves to
    // 1 with its 599.
    click("cmdButtons_22");
    ASSERT_EQ(tableRows(), 2);
    EXPECT_EQ(cell(0, clsLogGrid::ColHisRst), QStringLiteral("579"));
    EXPECT_EQ(cell(1, clsLogGrid::ColHisRst), QStringLiteral("599"));

    // F3 shows the ID columns, and hides them again.
    EXPECT_TRUE(grid->isColumnHidden(clsLogGrid::ColCallId));
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_F3);
    EXPECT_FALSE(grid->isColumnHidden(clsLogGrid::ColCallId));
    EXPECT_EQ(cell(0, clsLogGrid::ColCallId), QStringLiteral("-1"));
    QTest::keyClick(f<QLineEdit>("txtCalls"), Qt::Key_F3);
    EXPECT_TRUE(grid->isColumnHidden(clsLogGrid::ColCallId));

    // Delete: one row left, then none, which turns Running Clock Mode off.
    w->msgQSOGrid_Click(0);
    settle();
    click("cmdButtons_21");
    EXPECT_EQ(tableRows(), 1);
    EXPECT_TRUE(f<QCheckBox>("ckbRunningClock")->isChecked());
    w->msgQSOGrid_Click(0);
    settle();
    click("cmdButtons_21");
    EXPECT_EQ(tableRows(), 0);
    EXPECT_FALSE(f<QCheckBox>("ckbRunningClock")->isChecked());
    EXPECT_TRUE(f<QCheckBox>("ckbRunningClock")->isEnabled());
    // Adding, changing and deleting rows took place in the grid alone, so the log must still be
    // empty.
    EXPECT_TRUE(stored(db()).isEmpty());
}

// A row clicked in the grid shows in the highlight colours; Cancel gives its cells their colours
// back: an entry row's own green and yellow, the cell outside them the locked grid's.
TEST_F(ContestScreenTest, ACancelledRowGetsItsOwnColoursBack)
{
    open();
    typeInto("txtCalls", QStringLiteral("W9NEW"));
    click("cmdButtons_11");
    // The second contact pushes W9NEW down to row 1. The clicked row is thus not the top one, and
    // it holds an unknown call with a yellow cell to restore.
    enterContact();
    click("cmdButtons_11");
    ASSERT_EQ(tableRows(), 2);
    ASSERT_EQ(cell(1, clsLogGrid::ColCall), QStringLiteral("W9NEW"));
    const QModelIndex call = table()->model()->index(1, clsLogGrid::ColCall);
    // A table receives its mouse events through the viewport, and visualRect is in viewport
    // coordinates, so the click goes there. Unlike a direct call of msgQSOGrid_Click, this also
    // tests that the table is connected to the screen.
    QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, table()->visualRect(call).center());
    settle();
    ASSERT_TRUE(shown("fraMiddle")) << "the click reached the screen";
    const QColor highlight = table()->palette().color(QPalette::Highlight);
    // One column for each colour a cancelled row must get back: the dummy column for the locked
    // grid's, the call for yellow, the band for green.
    for (int c : {int(clsLogGrid::ColDummy), int(clsLogGrid::ColCall), int(clsLogGrid::ColBand)})
        EXPECT_EQ(cellBack(1, c), highlight) << c;

    click("cmdButtons_24");
    EXPECT_EQ(cellBack(1, clsLogGrid::ColCall), QColor(0xFF, 0xFF, 0x00));
    EXPECT_EQ(cellBack(1, clsLogGrid::ColBand), QColor(0x00, 0xFF, 0x00));
    EXPECT_EQ(cellData(1, clsLogGrid::ColBand, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::black));
    EXPECT_EQ(cellBack(1, clsLogGrid::ColDummy), ColorApplier::ToQColor(session().userSettings().InputBoxLockedBackColor()));
}

// The state of the most counties (TX, 254 of them) keeps its county list to a share of the
// screen and scrolls it: the grid and every button stay on the screen at both sizes.
TEST_F(ContestScreenTest, TheStateOfMostCountiesScrollsItsListAndKeepsTheButtonsOnTheScreen)
{
    constexpr int TexasCounties = 254;
    session().commonDb().exec(QStringLiteral("INSERT INTO [States] ([State ID], [State], [County Count]) VALUES ('TX', 'Texas', ?)"),
                              {TexasCounties});
    for (int i = 0; i < TexasCounties; ++i)
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, 'TX', ?)"),
                                  {3300 + i, QStringLiteral("Texas County %1").arg(i + 1)});
    // Asks the tables themselves which state has the most counties, so the test fails here if the
    // fixture ever gains a larger one and TX is no longer the hardest case.
    const QString most = session().commonDb()
                             .scalar(QStringLiteral("SELECT [State ID] FROM [List of Counties] GROUP BY [State ID] ORDER BY COUNT(*) DESC LIMIT 1"))
                             .toString();
    ASSERT_EQ(most, QStringLiteral("TX"));
    // SetUp loaded the lookups before the Texas rows existed, so they have to be loaded again
    // before the screen opens.
    LoadForScreen(session());
    open();
    typeInto("txtCalls", QStringLiteral("W2DEF"));
    chooseOperation(QStringLiteral("M"));
    choose("cmbHisState", most, "cmbHisCounty");
    auto* list = f<QListWidget>("lstCounties");
    ASSERT_EQ(list->count(), TexasCounties);
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryZelorContest-TX"));
    settle();
    EXPECT_TRUE(list->verticalScrollBar()->isVisible());
    EXPECT_GT(list->verticalScrollBar()->maximum(), 0);
    EXPECT_GT(table()->height(), list->height() / 2) << "the grid keeps its room";
    // All ten columns fit beside the scroll bar.
    EXPECT_LE(list->visualItemRect(list->item(9)).right(), list->viewport()->width());
}

TEST_F(ContestScreenTest, FitsAtBothSizesWithTheListAndRows)
{
    giveTeamMate();
    // Six contacts alternate between two calls. Counties follow i % 3: 0 and 3 are Fairfax, 1, 2,
    // 4 and 5 are Arlington, so both counties are worked. The 12 points expected below agree with
    // 6 contacts times 2 counties, as the 1 point in the To Log test agrees with 1 times 1.
    for (int i = 0; i < 6; ++i) {
        clsQSO qso;
        qso.setLogCall(i % 2 ? QStringLiteral("W2DEF") : QStringLiteral("N3GHI"));
        qso.setCallID(i % 2 ? FixtureBuilder::Ids::BobCallId : FixtureBuilder::Ids::CarolCallId);
        qso.setCountyIDHis(i % 3 ? FixtureBuilder::Ids::VaArlington : FixtureBuilder::Ids::VaFairfax);
        qso.setCountyIDMine(FixtureBuilder::Ids::IaOBrien);
        qso.setLogDate(QDate(2026, 12, 1 + i));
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
        // A contact counts for the contest through its row in this table. The insert has to follow
        // AddNew, which gives the contact the ID used here.
        db().exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) VALUES (?)"), {qso.QSOID()});
    }
    open();
    EXPECT_EQ(f<QLabel>("lblContestContacts")->text(), QStringLiteral("6"));
    EXPECT_EQ(f<QLabel>("lblContestTotalPoints")->text(), QStringLiteral("12"));
    EXPECT_EQ(f<QGroupBox>("fraMine")->title(), QStringLiteral(" Stations: K1ABC / KD4XYZ"));
    enterContact();
    EXPECT_GT(f<QListWidget>("lstCounties")->height(), 0);
    ASSERT_TRUE(shown("cmdButtons_10"));
    ExpectLaidOutWhole(w.get());
    ExpectFitsAtBothSizes(w.get(), QStringLiteral("frmLogEntryZelorContest"));
}

// With real message boxes: a refused report gives one box and keeps the focus, also when the
// field it was left for holds a refused report too.
TEST_F(ContestScreenTest, ARefusedReportGivesOneRealBoxAndGetsTheFocusBack)
{
    open();
    enterContact();
    RealMessageBoxes boxes(t.prompt());
    auto* mine = f<QLineEdit>("txtMyRST");
    auto* his = f<QLineEdit>("txtHisRST");
    // The focus may come back only after pending events have run, so this waits for it, settles
    // and looks once more: a focus that arrives and then moves on again counts as a failure. The
    // message names the widget that has the focus instead.
    const auto focusComesTo = [](QWidget* field) {
        EXPECT_TRUE(QTest::qWaitFor([field] { return QApplication::focusWidget() == field; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "nothing");
        settle();
        return QApplication::focusWidget() == field;
    };
    struct Case {
        const char* mine;
        const char* his;
    };
    // In both cases his report "5" is refused. In the second my report "5x" is bad too, and
    // sending the focus back to his field makes my field lose it; that must not raise a second
    // box.
    for (const Case c : {Case{"599", "5"}, Case{"5x", "5"}}) {
        SCOPED_TRACE(c.mine);
        his->setFocus();
        ASSERT_TRUE(focusComesTo(his));
        // The boxes add up over the cases, so each case compares with the number closed before it.
        const qsizetype before = boxes.closed().size();
        mine->setText(QLatin1String(c.mine));
        his->setText(QLatin1String(c.his));
        t.prompt().expectTell(QStringLiteral("Invalid His RST: '5'"));
        mine->setFocus(Qt::TabFocusReason);
        EXPECT_TRUE(focusComesTo(his));
        EXPECT_EQ(boxes.closed().size() - before, 1) << boxes.closed().join(QLatin1String(" | ")).toStdString();
        t.prompt().verify();
        // Both fields get valid reports again, so that moving the focus at the start of the next
        // case does not raise a box of its own.
        his->setText(QStringLiteral("599"));
        mine->setText(QStringLiteral("599"));
    }
}

// A state of 75 counties at the smallest window: ten columns to a row and every county in
// sight, the last row included; the label of his county shows its ampersand as written.
TEST_F(ContestScreenTest, TheCountyListShowsTenColumnsAndEveryCounty)
{
    open(SmallestWindowSize);
    // A label with a buddy reads its ampersands as mnemonics ("&&" is one "&"), one without shows them.
    const auto shownText = [](const QLabel* label) {
        if (!label->buddy())
            return label->text();
        QString text = label->text();
        // The order matters: pairs are set aside as \x01 first, then single mnemonic marks are
        // dropped, then the pairs return as one ampersand. "County && County Line" thus becomes
        // "County & County Line"; dropping single marks first would lose the pair as well.
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QStringLiteral("\x01"), QStringLiteral("&"));
        return text;
    };
    EXPECT_EQ(shownText(f<QLabel>("lblHisCounty")), QStringLiteral("County & County Line"));
    EXPECT_EQ(shownText(f<QLabel>("lblCounty_1")), QStringLiteral("County & County Line"));
    auto* list = f<QListWidget>("lstCounties");
    for (int i = 0; i < 75; ++i)
        list->addItem(QStringLiteral("County %1").arg(i + 1));
    // Starting from the large size and shrinking checks that the list is laid out afresh on a
    // resize, not just on opening.
    for (const QSize size : {MaximisedWindowSize, SmallestWindowSize}) {
        w->resize(size);
        settle();
        ASSERT_TRUE(QTest::qWaitFor([list] { return list->height() > 0; }));
        settle();
        QList<int> rows;
        for (int i = 0; i < list->count(); ++i) {
            const QRect at = list->visualItemRect(list->item(i));
            // contains needs the whole item rectangle inside the viewport, so a last row cut off
            // at the bottom fails.
            EXPECT_TRUE(list->viewport()->rect().contains(at)) << i << " at " << at.y() << " of " << list->viewport()->height();
            if (!rows.contains(at.y()))
                rows << at.y();
        }
        // Items of one row share their y, so the distinct values count the rows. 75 counties at
        // ten to a row make seven full rows and one of five, eight in all, at either width.
        EXPECT_EQ(rows.size(), 8) << size.width();
    }
}

} // namespace contest_screen_test
