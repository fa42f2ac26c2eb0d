// SPDX-License-Identifier: GPL-3.0-or-later
// View/Edit Book, driven offscreen with a scripted prompt: choosing books and states, the entry
// row with its candidates, the keys, coming back to the screen, and the screen at both sizes.
#include "needs/BookGridFixture.h"

#include "books/AwardBookState.h"
#include "core/BookTables.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "needs/screens/frmViewEditBook.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "widgets/DefaultButtonKeys.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <tuple>

namespace view_edit_book_screen_test {

namespace {

// Runs the screen over a small log database and checks both what its widgets show and what it
// writes back. SetUp fills the book list, contacts and entries; open() then builds a fresh screen
// whose calls to the outside are recorded in the fixture's lists. Tests act through widgets, keys
// or the screen's own click handlers, and expected questions must be scripted before the action
// that raises them. The click handlers count the title row as row 0, while the table widgets start
// at the first data row, so a table row is passed as row + 1 and a click on row 0 sorts.
class ViewEditBookScreen : public BookGridTest
{
protected:
    // Leaves Delaware in a known state on 20 meters: Kent has contacts 1 and 2 with 1 entered in
    // the book, Sussex has contact 3 entered, and New Castle has nothing. So Kent has one
    // candidate left, Sussex none, and New Castle is still needed.
    void SetUp() override
    {
        BookGridTest::SetUp();
        // Starts from an empty list, so that the books tracked below are the ones the tests find.
        log().exec(QStringLiteral("DELETE FROM [Book List]"));
        for (const char* name : {" 20 Meters", "5 Star", "Xmitted Counties", "(Wkd 1 Star) - Polaris", "USA - CA"})
            track(QLatin1String(name));
        // Has to follow the tracking above, since the filter is loaded from the log as it stands
        // at this moment.
        AwardBookState::of(session()).filter().LoadFilters(session());
        qso({.id = 1, .call = "W2DEF", .hisCounty = DeKent, .date = "2020-05-01", .band = "20"});
        qso({.id = 2, .call = "K9ZZZ", .hisCounty = DeKent, .date = "2021-06-01", .band = "20"});
        qso({.id = 3, .call = "N4AAA", .hisCounty = DeSussex, .date = "2021-07-01", .band = "20"});
        // The leading space belongs to the book's name, which is why the table names in the
        // queries below have two spaces after the dash.
        entry(QStringLiteral(" 20 Meters"), DeKent, 1);
        entry(QStringLiteral(" 20 Meters"), DeSussex, 3);
    }
    void track(const QString& name)
    {
        AddBookListRow(log(), name, 1);
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {name});
    }

    // Shows the screen and then runs its load and activate steps by hand, in that order. A second
    // call replaces the screen, so widget pointers taken from the one before are no longer valid.
    frmViewEditBook& open(QWidget* parent = nullptr)
    {
        // Stand in for the main window: a request for another screen, for help or for the printer
        // view is noted down instead of carried out.
        frmViewEditBook::Services services{[this](const QString& form) { shownScreens << form; }, [this] { ++helpShown; },
                                           [this](const QString& book) { testModeViews << book; }};
        screen = std::make_unique<frmViewEditBook>(session(), std::move(services), parent);
        screen->resize(frmMain::DefaultSize);
        screen->show();
        screen->Form_Load();
        screen->Form_Activate();
        return *screen;
    }
    // Finds a widget by its object name. A missing one marks the test as failed and returns null,
    // because gtest's ASSERT cannot be used in a function that returns a value.
    template <typename T = QWidget>
    T* child(const char* name)
    {
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void chooseBook(const QString& name)
    {
        auto* list = child<QListWidget>("lstBookList");
        // Matched exactly, since one book's name can be the start of another's, as with 'Xmitted
        // Counties' and 'Xmitted Counties - RAS'.
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        list->setCurrentItem(found.first());
    }
    void chooseState(const QString& state)
    {
        auto* combo = child<QComboBox>("cmbStates");
        const int index = combo->findText(state);
        ASSERT_GE(index, 0);
        combo->setCurrentIndex(index);
        // Qt sends activated only for a choice made by the user, not for setCurrentIndex, so it is
        // sent by hand. This also lets a test choose the state that is already current, to have
        // the book shown again.
        emit combo->activated(index);
    }
    // Asks whether the widget would be visible with the screen shown, so the answer depends on the
    // frames inside the screen and not on the window itself.
    bool shown(const char* name) { return child(name)->isVisibleTo(screen.get()); }
    QTableWidget* book() { return child<QTableWidget>("msgBook"); }
    // The table row of a county in the book grid.
    int rowOf(const QString& county)
    {
        // Gives the table's own row, counted from 0, or -1 when no row shows the county; add 1
        // before passing it to msgBook_Click. It compares the shown text, so in a merged column it
        // finds the first row of a run, the others being blank.
        for (int r = 0; r < book()->rowCount(); ++r) {
            if (book()->item(r, BookGrid::ColCounty)->text() == county)
                return r;
        }
        return -1;
    }

    QStringList shownScreens;
    QStringList testModeViews;
    int helpShown = 0;
    // Declared after the lists and the counter, so it is destroyed before them: its services write
    // into them through the captured fixture.
    std::unique_ptr<frmViewEditBook> screen;
};

TEST_F(ViewEditBookScreen, ABookWaitsForItsStateAndRefusedChoicesChangeNothing)
{
    open();
    EXPECT_TRUE(shown("fraSelectBook"));
    EXPECT_FALSE(shown("fraState"));
    chooseBook(QStringLiteral(" 20 Meters"));
    EXPECT_TRUE(shown("fraState"));
    EXPECT_TRUE(child<QComboBox>("cmbStates")->currentText().isEmpty());
    EXPECT_FALSE(shown("fraBook"));

    chooseState(QStringLiteral("DE"));
    EXPECT_TRUE(shown("fraBook"));
    // One row for each of Delaware's three counties; New Castle has its row although nothing is
    // entered for it.
    EXPECT_EQ(book()->rowCount(), 3);
    EXPECT_TRUE(shown("ckbLastCounty"));

    // "All" is no state of the ran-all-states view.
    chooseBook(QStringLiteral("Xmitted Counties - RAS"));
    // SetUp does not track this book by name: the list offers it beside the tracked 'Xmitted
    // Counties'.
    t.prompt().expectTell(QStringLiteral("You cannot select 'All' for 'Xmitted Counties - RAS'"));
    chooseState(QStringLiteral("All"));
    EXPECT_FALSE(shown("fraBook"));

    // The Polaris book is printed, not shown here.
    chooseBook(QStringLiteral(" 20 Meters"));
    t.prompt().expectTell(QStringLiteral("'(Wkd 1 Star) - Polaris'\n\nis not available on this screen\nUse \n\n'Print/Book (Wkd 1 Star) - Polaris'"));
    chooseBook(QStringLiteral("(Wkd 1 Star) - Polaris"));
    // The refusal leaves the state box as the 20 meters book had it.
    EXPECT_TRUE(shown("fraState"));
}

// Test Mode hands its one test book to the printer-drawn view on every state choice; otherwise
// nothing goes there.
// A state typed into the box, closed with Enter or with Tab, shows its book as a choice from the
// list does; the book of the state before hides while another is typed.
TEST_F(ViewEditBookScreen, ATypedStateShowsItsBookOnEnterAndOnTab)
{
    open();
    // A widget can have the keyboard focus only in the active window, and the focus checks below
    // rely on it.
    QApplication::setActiveWindow(screen.get());
    chooseBook(QStringLiteral(" 20 Meters"));
    auto* combo = child<QComboBox>("cmbStates");
    combo->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([combo] { return combo->hasFocus(); }));
    QTest::keyClicks(combo, QStringLiteral("de"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("DE"));
    // Typing a complete state is not yet a choice: the book waits for Enter or for leaving the
    // box.
    EXPECT_FALSE(shown("fraBook"));
    QTest::keyClick(combo, Qt::Key_Return);
    EXPECT_TRUE(shown("fraBook"));
    EXPECT_EQ(book()->rowCount(), 3);

    // Selects the old text so that the next key replaces it instead of adding to it.
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("a"));
    EXPECT_FALSE(shown("fraBook")) << "the DE book hides while another state is typed";
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo, QStringLiteral("de"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("DE"));
    // Tab both accepts the state and moves on, so the focus must be gone from the box as well.
    QTest::keyClick(combo, Qt::Key_Tab);
    EXPECT_FALSE(combo->hasFocus());
    EXPECT_TRUE(shown("fraBook"));
    EXPECT_EQ(book()->rowCount(), 3);
}

TEST_F(ViewEditBookScreen, TestModeHandsItsTestBookToThePrinterViewOnAStateChoice)
{
    open();
    chooseBook(QStringLiteral(" 20 Meters"));
    chooseState(QStringLiteral("DE"));
    EXPECT_TRUE(testModeViews.isEmpty());
    session().setTestMode(true);
    // The same state again: a repeated choice counts too, and the book picked in the list plays no
    // part in what is handed over.
    chooseState(QStringLiteral("DE"));
    EXPECT_FALSE(testModeViews.isEmpty());
    // Each recorded view must name the test book, however many there are. The filter minds letter
    // case, so the tracked 'USA - CA' would not pass for it.
    EXPECT_EQ(testModeViews.filter(QStringLiteral("usa - Ca")).size(), testModeViews.size());
}

TEST_F(ViewEditBookScreen, AnEntryRowListsItsCandidatesAndTheKeysWork)
{
    open();
    chooseBook(QStringLiteral(" 20 Meters"));
    chooseState(QStringLiteral("DE"));
    // Delete does nothing before an entry row is chosen.
    QTest::keyClick(screen.get(), Qt::Key_Delete);
    // Both entries from SetUp are still there.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT count(*) FROM [Book -  20 Meters]")).toInt(), 2);

    const int kent = rowOf(QStringLiteral("DE Kent"));
    ASSERT_GE(kent, 0);
    screen->msgBook_Click(kent + 1, BookGrid::ColCall);
    EXPECT_TRUE(shown("fraQSO"));
    auto* qsos = child<QTableWidget>("msgQSO");
    // Contact 1 is Kent's entry already, so of Kent's two contacts only number 2, with K9ZZZ, is
    // left to offer.
    ASSERT_EQ(qsos->rowCount(), 1);
    EXPECT_EQ(qsos->item(0, 1)->text(), QStringLiteral("K9ZZZ"));
    EXPECT_EQ(child<QGroupBox>("fraQSO")->title(), QStringLiteral("State: DE, County: DE Kent"));
    // Choosing an entry offers Delete at once; the replace button, 13, needs a candidate to be
    // chosen first.
    EXPECT_TRUE(shown("cmdButtons_12"));
    EXPECT_FALSE(shown("cmdButtons_13"));
    EXPECT_EQ(child<QPushButton>("cmdButtons_12")->toolTip(),
              QStringLiteral("Click here to Delete this entry in DE Kent in the 'Book -  20 Meters' for the State of DE"));

    // The candidate replaces the entry; a No first leaves the candidates and the choice shown.
    screen->msgQSO_Click(1);
    EXPECT_TRUE(shown("cmdButtons_13"));
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to replace this entry"), Prompt::No);
    screen->cmdButtons_Click(13);
    EXPECT_TRUE(shown("fraQSO"));
    EXPECT_TRUE(shown("cmdButtons_13"));
    EXPECT_EQ(qsos->rowCount(), 1);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to replace this entry"), Prompt::Yes);
    screen->cmdButtons_Click(13);
    // Kent's entry has changed from contact 1 to contact 2.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book -  20 Meters] WHERE [County ID] = ?"), {DeKent}).toInt(), 2);
    EXPECT_TRUE(shown("fraBook"));

    // F5 shows the key columns and hides them again.
    EXPECT_TRUE(book()->isColumnHidden(BookGrid::ColQsoId));
    QTest::keyClick(screen.get(), Qt::Key_F5);
    EXPECT_FALSE(book()->isColumnHidden(BookGrid::ColQsoId));
    EXPECT_FALSE(book()->isColumnHidden(BookGrid::ColCountyId));
    QTest::keyClick(screen.get(), Qt::Key_F5);
    EXPECT_TRUE(book()->isColumnHidden(BookGrid::ColQsoId));
    EXPECT_TRUE(book()->isColumnHidden(BookGrid::ColCountyId));

    // With an entry row chosen, Delete takes it out.
    const int sussex = rowOf(QStringLiteral("DE Sussex"));
    // Sussex's one contact is its entry already, so there is no candidate and the screen says so.
    // The row still counts as chosen, which the Delete key below depends on.
    t.prompt().expectTell(QStringLiteral("Eligible QSO's for: 'Sussex'"));
    screen->msgBook_Click(sussex + 1, BookGrid::ColCall);
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this entry"), Prompt::Yes);
    QTest::keyClick(screen.get(), Qt::Key_Delete);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT count(*) FROM [Book -  20 Meters] WHERE [County ID] = ?"), {DeSussex}).toInt(), 0);
}

TEST_F(ViewEditBookScreen, ComingBackShowsTheSameBookAndState)
{
    open();
    chooseBook(QStringLiteral(" 20 Meters"));
    chooseState(QStringLiteral("DE"));
    // Written straight to the log while the screen is open, so the grid can learn of it only by
    // reading the book again on activation.
    qso({.id = 4, .call = "W5NEW", .hisCounty = DeNewCastle, .band = "20"});
    entry(QStringLiteral(" 20 Meters"), DeNewCastle, 4);
    screen->Form_Activate();
    EXPECT_EQ(child<QListWidget>("lstBookList")->currentItem()->text(), QStringLiteral(" 20 Meters"));
    EXPECT_EQ(child<QComboBox>("cmbStates")->currentText(), QStringLiteral("DE"));
    EXPECT_TRUE(shown("fraBook"));
    EXPECT_GE(rowOf(QStringLiteral("DE New Castle")), 0);
    // The call is the real proof: New Castle has a row even without an entry.
    EXPECT_EQ(book()->item(rowOf(QStringLiteral("DE New Castle")), BookGrid::ColCall)->text(), QStringLiteral("W5NEW"));

    screen->cmdButtons_Click(1);
    screen->cmdButtons_Click(15);
    // Comparing the whole list also proves that the menu was asked for exactly once, and that the
    // help button asked for no screen.
    EXPECT_EQ(shownScreens, QStringList{"frmViewEditMenu"});
    EXPECT_EQ(helpShown, 1);
}

TEST_F(ViewEditBookScreen, TheLastCountyViewDatesACompletedState)
{
    // Fills Delaware's three counties to complete the state. The entries are dated 2020-05-01,
    // 2021-07-01 and 2021-06-01, so the last county is the one of contact 3, N4AAA. Contact 2 was
    // made with Kent but serves here as New Castle's entry.
    entry(QStringLiteral("USA - CA"), DeKent, 1);
    entry(QStringLiteral("USA - CA"), DeSussex, 3);
    entry(QStringLiteral("USA - CA"), DeNewCastle, 2);
    open();
    chooseBook(QStringLiteral("USA - CA"));
    chooseState(QStringLiteral("DE"));
    child<QCheckBox>("ckbLastCounty")->setChecked(true);
    // The view has one row for the whole state instead of one for each county.
    ASSERT_EQ(book()->rowCount(), 1);
    EXPECT_EQ(book()->item(0, 4)->text(), QStringLiteral("N4AAA"));
    screen->msgBook_Click(1, 2);
    EXPECT_TRUE(shown("fraLastCountySentDate"));
    EXPECT_FALSE(shown("fraReturn"));
    child<QLineEdit>("txtSentDate")->setText(QStringLiteral("01/02/21"));
    screen->cmdSentDate_Click(0);
    EXPECT_EQ(book()->item(0, 3)->text(), QStringLiteral("01/02/21"));
    EXPECT_EQ(book()->item(0, 3)->textAlignment(), int(Qt::AlignCenter));
    // Typed as month, day and two-digit year, stored as year-month-day: 01/02/21 becomes
    // 2021-01-02.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Last County Sent Date] FROM [Last County]")).toString(), QStringLiteral("2021-01-02"));
    EXPECT_FALSE(shown("fraLastCountySentDate"));
}

// Every cell of the screen's grid shows the text of the book's grid (a merged cell keeps it
// whole), the county to the left and the rest centred, the county in the colours of its look;
// after a sort each row's county keeps its look.
TEST_F(ViewEditBookScreen, EveryCellShowsTheBooksTextInItsPlaceAndLook)
{
    qso({.id = 11, .call = "K1STA", .hisCounty = DeKent, .date = "2019-01-01", .band = "20"});
    qso({.id = 12, .call = "K1STB", .hisCounty = DeSussex, .date = "2019-02-01", .band = "20"});
    // No contact here has the id 0, so Kent's slots 1 and 3 are filled with nothing in between.
    fillSlots(QStringLiteral("5 Star"), DeKent, {11, 0, 2});
    fillSlots(QStringLiteral("5 Star"), DeSussex, {12});
    // Covers three kinds of book, each on a screen of its own so that nothing carries over from
    // the one before.
    for (const char* name : {" 20 Meters", "5 Star", "Xmitted Counties"}) {
        SCOPED_TRACE(name);
        open();
        const QColor completedBack = ColorApplier::ToQColor(session().userSettings().InputBoxLockedBackColor());
        chooseBook(QLatin1String(name));
        chooseState(QStringLiteral("DE"));
        // Built by the fixture without the screen, as the measure for what the screen must show.
        const BookGrid& expected = show(QLatin1String(name), QStringLiteral("DE")).Grid();
        ASSERT_EQ(book()->rowCount(), expected.dataRowCount());
        ASSERT_EQ(book()->columnCount(), int(BookGrid::ColumnCount));
        // A merged cell that is left blank keeps its whole text in UserRole + 1, so that is read
        // first; a cell without it gives its shown text, and a missing cell counts as empty.
        const auto shownText = [this](int r, int c) {
            const QTableWidgetItem* item = book()->item(r, c);
            if (!item)
                return QString();
            const QVariant full = item->data(Qt::UserRole + 1);
            return full.isValid() ? full.toString() : item->text();
        };
        // The county cell carries the look of its row as a number in UserRole + 2.
        const auto lookOf = [this](int r) { return BookCellLook(book()->item(r, BookGrid::ColCounty)->data(Qt::UserRole + 2).toInt()); };
        for (int r = 0; r < book()->rowCount(); ++r) {
            for (int c = 0; c < book()->columnCount(); ++c) {
                // The book's grid has its titles in row 0, so table row r is its row r + 1.
                EXPECT_EQ(shownText(r, c), expected.text(r + 1, c)) << r << ' ' << c;
                const QTableWidgetItem* item = book()->item(r, c);
                if (item && !item->text().isEmpty()) {
                    EXPECT_EQ(item->textAlignment(), c == BookGrid::ColCounty ? int(Qt::AlignLeft | Qt::AlignVCenter) : int(Qt::AlignCenter))
                        << r << ' ' << c;
                }
            }
            const QTableWidgetItem* county = book()->item(r, BookGrid::ColCounty);
            ASSERT_NE(county, nullptr) << r;
            EXPECT_EQ(lookOf(r), expected.look(r + 1)) << r;
            // Works in both directions: a completed county must have the colour and any other must
            // not. The style is checked as well because a cell without a background still reports
            // a colour, black.
            EXPECT_EQ(county->background().color() == completedBack && county->background().style() != Qt::NoBrush,
                      expected.look(r + 1) == BookCellLook::Completed)
                << r;
        }
        // Sorted by the call, each county cell keeps the look of its row.
        QHash<QString, BookCellLook> lookByQso;
        // Rows move when sorted, so each is known by its contact, county and credit instead of its
        // number. Rows that agree in these three share one place in the hash, so they are expected
        // to have the same look.
        for (int r = 0; r < book()->rowCount(); ++r)
            lookByQso.insert(shownText(r, BookGrid::ColQsoId) + QLatin1Char('/') + shownText(r, BookGrid::ColCountyId) + QLatin1Char('/')
                                 + shownText(r, BookGrid::ColCredit),
                             lookOf(r));
        screen->msgBook_Click(0, BookGrid::ColCall);
        for (int r = 0; r < book()->rowCount(); ++r)
            EXPECT_EQ(lookOf(r), lookByQso.value(shownText(r, BookGrid::ColQsoId) + QLatin1Char('/') + shownText(r, BookGrid::ColCountyId)
                                                 + QLatin1Char('/') + shownText(r, BookGrid::ColCredit)))
                << r;
    }
}

// A valid sent date typed marks Add alone, and Enter in the date adds it.
TEST_F(ViewEditBookScreen, EnterInAValidSentDatePressesAdd)
{
    entry(QStringLiteral("USA - CA"), DeKent, 1);
    entry(QStringLiteral("USA - CA"), DeSussex, 3);
    entry(QStringLiteral("USA - CA"), DeNewCastle, 2);
    open();
    // Goes onto the screen just built, since each open() makes a new one.
    DefaultButtonKeys::install(screen.get());
    chooseBook(QStringLiteral("USA - CA"));
    chooseState(QStringLiteral("DE"));
    child<QCheckBox>("ckbLastCounty")->setChecked(true);
    ASSERT_EQ(book()->rowCount(), 1);
    screen->msgBook_Click(1, 2);
    ASSERT_TRUE(shown("fraLastCountySentDate"));
    auto* date = child<QLineEdit>("txtSentDate");
    date->setFocus();
    // Typed key by key, as a user would, so that the screen can judge the date while it grows.
    QTest::keyClicks(date, QStringLiteral("01/02/21"));
    QStringList marked;
    // Collects the visible default buttons; the list must hold Add and nothing else, so a second
    // marked button fails the test too.
    for (QPushButton* button : screen->findChildren<QPushButton*>())
        if (button->isDefault() && button->isVisible())
            marked << button->text();
    EXPECT_EQ(marked, QStringList{QStringLiteral("Add")});
    QTest::keyClick(date, Qt::Key_Return);
    // Lets events still waiting be handled before the log is read.
    QApplication::processEvents();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Last County Sent Date] FROM [Last County]")).toString(), QStringLiteral("2021-01-02"));
}

// The county column of a slot book shows a county once per run of its rows, also once a sort has
// put other rows between them, and a click on a blank cell still names the county.
TEST_F(ViewEditBookScreen, MergedCellsShowOncePerRunAlsoAfterASort)
{
    qso({.id = 11, .call = "K1STA", .hisCounty = DeKent, .date = "2019-01-01", .band = "20"});
    qso({.id = 12, .call = "K1STB", .hisCounty = DeSussex, .date = "2019-02-01", .band = "20"});
    qso({.id = 13, .call = "K1STC", .hisCounty = DeKent, .date = "2019-03-01", .band = "20"});
    fillSlots(QStringLiteral("5 Star"), DeKent, {11, 13});
    fillSlots(QStringLiteral("5 Star"), DeSussex, {12});
    open();
    chooseBook(QStringLiteral("5 Star"));
    chooseState(QStringLiteral("DE"));
    // Walks down the rows and expects a county's name where it differs from the row above and a
    // blank where it is the same, then returns how many names are shown.
    const auto check = [this] {
        QString previous;
        int shownCounties = 0;
        for (int r = 0; r < book()->rowCount(); ++r) {
            const QTableWidgetItem* county = book()->item(r, BookGrid::ColCounty);
            const QString full = county->data(Qt::UserRole + 1).toString();
            EXPECT_EQ(county->text(), r > 0 && full == previous ? QString() : full) << r;
            shownCounties += county->text().isEmpty() ? 0 : 1;
            // Remembers the whole name, not the shown text: after a blank second row, the third
            // row of the same county would otherwise look like a new run.
            previous = full;
        }
        return shownCounties;
    };
    // Three counties with five slots each; unsorted, each county is one run, so three names are
    // shown.
    ASSERT_EQ(book()->rowCount(), 15);
    EXPECT_EQ(check(), 3);
    // Sorted by date the worked slots come apart from their counties' empty slots.
    screen->msgBook_Click(0, BookGrid::ColDate);
    // By date the worked slots run Kent, Sussex, Kent, which is three runs already, and the slots
    // without a date add more. The exact number depends on how those are ordered, so it is left
    // open.
    EXPECT_GT(check(), 3);
    int blank = -1;
    for (int r = 0; r < book()->rowCount() && blank < 0; ++r)
        if (book()->item(r, BookGrid::ColCounty)->text().isEmpty())
            blank = r;
    ASSERT_GE(blank, 0);
    const QString county = book()->item(blank, BookGrid::ColCounty)->data(Qt::UserRole + 1).toString();
    // The blank row may be a slot whose county has no candidate, which brings up a message that
    // does not matter here.
    t.prompt().allowAnyTell();
    screen->msgBook_Click(blank + 1, BookGrid::ColCall);
    // The title must come from the row's kept name, as the clicked row shows none.
    EXPECT_TRUE(child<QGroupBox>("fraQSO")->title().endsWith(QStringLiteral("County: ") + county));
}

// The title row and the columns' widths and shown state are those a fresh screen gives the book,
// whatever books the screen showed before and in whatever font its grid is now.
TEST_F(ViewEditBookScreen, TheColumnsAreThoseOfAFreshScreenWhateverCameBefore)
{
    qso({.id = 11, .call = "K1STA", .hisCounty = DeKent, .date = "2019-01-01", .band = "20"});
    fillSlots(QStringLiteral("5 Star"), DeKent, {11});
    using Columns = std::tuple<QStringList, QList<bool>, QList<int>, int>;
    // Takes a picture of the column layout that can be compared as one value. A hidden column
    // gives -1 for its width, so widths count only where they can be seen.
    const auto columns = [this] {
        QStringList titles;
        QList<bool> hidden;
        QList<int> widths;
        for (int c = 0; c < book()->columnCount(); ++c) {
            titles << (book()->horizontalHeaderItem(c) ? book()->horizontalHeaderItem(c)->text() : QString());
            hidden << book()->isColumnHidden(c);
            widths << (book()->isColumnHidden(c) ? -1 : book()->columnWidth(c));
        }
        return Columns{titles, hidden, widths, book()->horizontalHeader()->height()};
    };
    QFont large = QApplication::font();
    large.setPointSize(large.pointSize() + 6);
    const QStringList books{QStringLiteral(" 20 Meters"), QStringLiteral("5 Star"), QStringLiteral("Xmitted Counties")};
    QHash<QString, Columns> fresh;
    QHash<QString, Columns> freshLarge;
    // Records the measure: each book in each font on a new screen that has shown nothing else. The
    // font is set before the book is chosen, so the layout is made with it.
    for (const QString& name : books) {
        for (const bool inLarge : {false, true}) {
            open();
            if (inLarge)
                book()->setFont(large);
            chooseBook(name);
            chooseState(QStringLiteral("DE"));
            (inLarge ? freshLarge : fresh).insert(name, columns());
        }
        EXPECT_EQ(std::get<0>(fresh.value(name)), show(name, QStringLiteral("DE")).Grid().headers()) << name.toStdString();
    }

    open();
    // One screen goes through the books in the order 0, 2, 1 twice, which takes in each of the
    // changes 0 to 2, 2 to 1 and 1 to 0, and comes back to books it has already shown.
    for (const QString& name : {books[0], books[2], books[1], books[0], books[2], books[1]}) {
        chooseBook(name);
        chooseState(QStringLiteral("DE"));
        EXPECT_EQ(columns(), fresh.value(name)) << name.toStdString();
    }
    // Changes the font on the screen in use. Book 1 is still the one shown and comes first below,
    // so the same book must also be laid out anew when its state is chosen again.
    book()->setFont(large);
    for (const QString& name : {books[1], books[0], books[2]}) {
        chooseBook(name);
        chooseState(QStringLiteral("DE"));
        EXPECT_EQ(columns(), freshLarge.value(name)) << name.toStdString() << " in the larger font";
    }
}

// A merged column shows a text once per run of equal neighbours; a cell without a text ends the
// run, also once a click has highlighted its row and the rows have been sorted.
TEST_F(ViewEditBookScreen, ACellWithoutATextEndsARunOfAMergedColumn)
{
    open();
    chooseBook(QStringLiteral(" 20 Meters"));
    chooseState(QStringLiteral("DE"));
    // A row without a cell in this column gives an empty string, the same as a cell with a blank
    // text.
    const auto shownMyCounties = [this] {
        QStringList texts;
        for (int r = 0; r < book()->rowCount(); ++r)
            texts << (book()->item(r, BookGrid::ColMyCounty) ? book()->item(r, BookGrid::ColMyCounty)->text() : QString());
        return texts;
    };
    // Kent and Sussex were worked from IA Adair; New Castle, between them, is needed.
    const QStringList apart{QStringLiteral("IA Adair"), QString(), QStringLiteral("IA Adair")};
    EXPECT_EQ(shownMyCounties(), apart);
    t.prompt().allowAnyTell();
    // New Castle has no contact, so its cell in this column is the gap between the two others; the
    // click highlights exactly that row, which must not make it count as part of a run.
    screen->msgBook_Click(rowOf(QStringLiteral("DE New Castle")) + 1, BookGrid::ColCall);
    // By county name the order is Kent, New Castle, Sussex, and the reverse keeps New Castle in
    // the middle, so the same texts are expected after both sorts.
    screen->msgBook_Click(0, BookGrid::ColCounty);
    EXPECT_EQ(shownMyCounties(), apart) << "sorted one way";
    screen->msgBook_Click(0, BookGrid::ColCounty);
    EXPECT_EQ(shownMyCounties(), apart) << "sorted the other way";

    // Worked from IA Adair too, New Castle joins the run.
    qso({.id = 4, .call = "W5NEW", .hisCounty = DeNewCastle, .band = "20"});
    entry(QStringLiteral(" 20 Meters"), DeNewCastle, 4);
    // Has the book read again, now with New Castle's entry.
    chooseState(QStringLiteral("DE"));
    // Three equal neighbours now make one run, shown in its first row.
    EXPECT_EQ(shownMyCounties(), (QStringList{QStringLiteral("IA Adair"), QString(), QString()}));
}

// Through the main window's View menu, with a book, an entry and its candidates shown.
TEST_F(ViewEditBookScreen, TheMenuOpensItAndItFitsAtBothSizes)
{
    frmMain main(session());
    // Set once the main window exists, because its load starts with no one signed in.
    session().setCurrentCall(QStringLiteral("K1ABC"));
    session().setCurrentCallId(Me);
    own().setCallID(Me);
    main.resize(frmMain::DefaultSize);
    main.show();
    main.findChild<QAction*>(QStringLiteral("mnuViewBook"))->trigger();
    auto* opened = main.findChild<frmViewEditBook*>(QLatin1String(frmViewEditBook::FormName));
    ASSERT_NE(opened, nullptr);
    // The Help menu names the screen in front, so this shows that the main window knows of the new
    // screen.
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - View/Edit Book"));

    // The fixture's helpers look in its own screen, which this test does not build, so the widgets
    // are looked up on the opened one.
    auto* list = opened->findChild<QListWidget*>(QStringLiteral("lstBookList"));
    list->setCurrentItem(list->findItems(QStringLiteral(" 20 Meters"), Qt::MatchExactly).value(0));
    auto* combo = opened->findChild<QComboBox*>(QStringLiteral("cmbStates"));
    combo->setCurrentIndex(combo->findText(QStringLiteral("DE")));
    emit combo->activated(combo->currentIndex());
    auto* grid = opened->findChild<QTableWidget*>(QStringLiteral("msgBook"));
    int kent = -1;
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, BookGrid::ColCounty)->text() == QLatin1String("DE Kent"))
            kent = r;
    ASSERT_GE(kent, 0);
    opened->msgBook_Click(kent + 1, BookGrid::ColCall);
    // Picks the candidate as well, so that the size check covers the screen with its entry,
    // candidates and buttons in view.
    opened->msgQSO_Click(1);
    EXPECT_TRUE(opened->findChild<QGroupBox*>(QStringLiteral("fraQSO"))->isVisible());
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmViewEditBook"));
}

} // namespace

} // namespace view_edit_book_screen_test
