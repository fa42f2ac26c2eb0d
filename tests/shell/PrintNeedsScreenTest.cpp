// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/BookReportFixture.h"
#include "books/AwardBookState.h"
#include "reports/books/PrintNeedsRules.h"
#include "reports/screens/frmPrintNeeds.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"

#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

namespace print_needs_screen_test {

namespace {

// The screen takes ownership of the presenter its factory returns, while the tests need one
// presenter that outlives the screen and can be asked what it was shown. This wrapper is what the
// screen owns; it passes each report on unchanged, so counts add up in the fixture's presenter
// however many wrappers are made.
class ForwardingPresenter : public ReportPresenter
{
public:
    explicit ForwardingPresenter(ReportPresenter& target)
        : m_target(target)
    {
    }
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override
    {
        m_target.present(design, data, context);
    }

private:
    // A reference, not owned: the target must outlive the wrapper. The fixture's own members, the
    // screen among them, are destroyed before those of its base class.
    ReportPresenter& m_target;
};

// Twelve tracked books, the 5 Star and Polaris books among them.
class PrintNeedsScreen : public BookReportTest
{
protected:
    // Form names the screen asks to show, in order. No real form opens, so a test compares this
    // list instead.
    QStringList shownScreens;
    std::unique_ptr<frmPrintNeeds> screen;

    void SetUp() override
    {
        BookReportTest::SetUp();
        AwardBookState::of(session()).filter().LoadFilters(session());
        // All books are untracked first, so that the list depends only on the names in the next
        // statement and not on the state of the sample data.
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 'False'"));
        // Trim lets '20 Meters' match a name stored with padding; the list shows that book as " 20
        // Meters", and picks must use the padded text.
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 'True' WHERE Trim([Book Name]) IN ('10 Meters', '12 Meters', '15 Meters', "
                                 "'17 Meters', '20 Meters', '30 Meters', '40 Meters', '80 Meters', '160 Meters', '5 Band', 'USA-PA', '5 Star', "
                                 "'(Wkd 1 Star) - Polaris', 'Big Rig', 'Xmitted Counties')"));
    }

    // Builds and shows the screen. Rows a test adds to the book list have to be in place before
    // this call, and the lookup helpers below need it to have run, because they go through the
    // screen pointer.
    frmPrintNeeds& open()
    {
        frmPrintNeeds::Services services{[this](QWidget*) { return std::make_unique<ForwardingPresenter>(presenter); },
                                         [this](const QString& form) { shownScreens << form; }};
        screen = std::make_unique<frmPrintNeeds>(session(), std::move(services));
        screen->resize(frmMain::DefaultSize);
        screen->show();
        // Called directly, so the test does not depend on the window system activating the window.
        screen->Form_Activate();
        return *screen;
    }
    template <typename T = QWidget>
    T* child(const char* name)
    {
        // A missing name is recorded as a failure but null is still returned, since a function
        // with a return value cannot use ASSERT. Callers use the result at once, so a misspelt
        // name shows its message and then crashes.
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QListWidget* list() { return child<QListWidget>("lstBookList"); }
    QListWidgetItem* item(const QString& book)
    {
        const auto items = list()->findItems(book, Qt::MatchExactly);
        // Null for no match and also for a duplicate, so a book listed twice cannot be picked by
        // accident. The text must match in full, with leading blanks and any ">" mark.
        return items.size() == 1 ? items.first() : nullptr;
    }
    // A click, with Ctrl when adding.
    void pick(const QString& book, bool add = false)
    {
        QListWidgetItem* it = item(book);
        ASSERT_NE(it, nullptr) << book.toStdString();
        // Goes through the selection model, so the screen's selection handling runs without mouse
        // events. Without add the earlier picks are dropped; with it they stay.
        list()->setCurrentItem(it, add ? QItemSelectionModel::Select : QItemSelectionModel::ClearAndSelect);
    }
    // True only if the widget and its parents are all shown, which is why open() shows the screen.
    bool visible(const char* name) { return child(name)->isVisible(); }
    QStringList books()
    {
        QStringList names;
        for (int i = 0; i < list()->count(); ++i)
            names << list()->item(i)->text();
        return names;
    }
};

} // namespace

TEST_F(PrintNeedsScreen, TransmittedCountiesComeLastAndTheRasListOnlyInTestMode)
{
    open();
    EXPECT_EQ(books().last(), QStringLiteral("Xmitted Counties"));
    EXPECT_EQ(books().count(QStringLiteral("Xmitted Counties")), 1);
    EXPECT_FALSE(books().contains(QStringLiteral("Xmitted Counties - RAS")));
    EXPECT_TRUE(visible("fraSelectBook"));
    EXPECT_FALSE(visible("fraOptions"));
    EXPECT_FALSE(visible("fraFunction"));
    EXPECT_TRUE(child<QPushButton>("cmdButtons_0")->isDefault());
    EXPECT_EQ(child<QComboBox>("cmbStates")->currentText(), QStringLiteral("ALL"));

    session().setTestMode(true);
    // The changed mode is picked up by activating again; the same screen then has one more entry
    // at its end.
    screen->Form_Activate();
    EXPECT_EQ(books().mid(books().size() - 2), (QStringList{QStringLiteral("Xmitted Counties"), QStringLiteral("Xmitted Counties - RAS")}));
}

TEST_F(PrintNeedsScreen, ABookTheNeedsReportDoesNotKnowIsMarkedAndCannotBePickedAndSpecialIsLeftOut)
{
    for (const QString& name : {QStringLiteral("Special"), QStringLiteral("SSB")}) {
        // Deleting first leaves exactly one row for each name, whether or not the sample data
        // already had it.
        db().exec(QStringLiteral("DELETE FROM [Book List] WHERE Trim([Book Name]) = ?"), {name});
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 'True', 99)"), {name});
    }
    open();
    EXPECT_FALSE(books().contains(QStringLiteral("Special")));
    // Checked with the mark as well, so the book is proved to be left out and not just marked as
    // unknown.
    EXPECT_FALSE(books().contains(QStringLiteral("Special>")));
    EXPECT_TRUE(books().contains(QStringLiteral("SSB>"))) << books().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(books().contains(QStringLiteral(" 20 Meters")));
    EXPECT_TRUE(books().contains(QStringLiteral("(Wkd 1 Star) - Polaris")));

    pick(QStringLiteral("SSB>"));
    // The pick itself succeeds in the helper; the screen takes the selection back, and neither
    // frame opens.
    EXPECT_TRUE(list()->selectedItems().isEmpty());
    EXPECT_FALSE(visible("fraOptions"));
    EXPECT_FALSE(visible("fraFunction"));
}

TEST_F(PrintNeedsScreen, PickingABookOpensItsOptions)
{
    open();
    struct Case
    {
        const char* book;
        bool options;
        bool filter;
    };
    // Three kinds of book: one with no options at all, one with options and the filter, one with
    // options but no filter. The report buttons appear for all three.
    for (const Case& c : {Case{"(Wkd 1 Star) - Polaris", false, false}, Case{"Xmitted Counties", true, true}, Case{" 20 Meters", true, false}}) {
        SCOPED_TRACE(c.book);
        pick(QLatin1String(c.book));
        EXPECT_EQ(visible("fraOptions"), c.options);
        // Asked relative to the options frame, because isVisible would also be false when only
        // that frame is hidden and would say nothing about the filter itself.
        EXPECT_EQ(child("fraFilter")->isVisibleTo(child("fraOptions")), c.filter);
        EXPECT_TRUE(visible("fraFunction"));
        EXPECT_TRUE(child<QPushButton>("cmdButtons_10")->isDefault());
    }
    const QString shot = ScreenshotPath(QStringLiteral("frmPrintNeeds"));
    // The loop ended on " 20 Meters", so the book with both frames open is picked again for the
    // picture.
    pick(QStringLiteral("Xmitted Counties"));
    EXPECT_TRUE(screen->grab().save(shot));

    // Clearing the state hides the report buttons.
    pick(QStringLiteral(" 20 Meters"));
    child<QComboBox>("cmbStates")->setEditText({});
    EXPECT_FALSE(visible("fraFunction"));
}

TEST_F(PrintNeedsScreen, MultiselectRefusesStarBooksAndStopsAtTen)
{
    open();
    pick(QStringLiteral("5 Band"));
    pick(QStringLiteral("USA-PA"), true);
    EXPECT_TRUE(visible("fraFunction"));
    EXPECT_TRUE(child("cmdButtons_10")->isVisible());
    // With two books selected only the view button stays; the two file buttons are for a single
    // book.
    EXPECT_FALSE(child("cmdButtons_11")->isVisible());
    EXPECT_FALSE(child("cmdButtons_12")->isVisible());

    // The expected message is set before the pick because the screen tells it while the selection
    // is changing.
    t.prompt().expectTell(QStringLiteral("You cannot multiselect: 5 Star"));
    pick(QStringLiteral("5 Star"), true);
    // Only the refused book is deselected; the earlier picks survive.
    EXPECT_FALSE(item(QStringLiteral("5 Star"))->isSelected());
    EXPECT_TRUE(item(QStringLiteral("USA-PA"))->isSelected());

    // One pick again: the file buttons return.
    pick(QStringLiteral(" 20 Meters"));
    EXPECT_TRUE(child("cmdButtons_11")->isVisible());
    EXPECT_TRUE(child("cmdButtons_12")->isVisible());

    // Ten band books and Big Rig: the eleventh pick.
    const QStringList eleven = {QStringLiteral(" 10 Meters"), QStringLiteral(" 12 Meters"), QStringLiteral(" 15 Meters"), QStringLiteral(" 17 Meters"),
                                QStringLiteral(" 30 Meters"), QStringLiteral(" 40 Meters"), QStringLiteral(" 80 Meters"), QStringLiteral("160 Meters"),
                                QStringLiteral("Big Rig"),    QStringLiteral("5 Band")};
    // " 20 Meters" is still selected from the step above, so these ten names make eleven picks.
    // Index 8 brings the total to ten without a message; index 9 is one too many.
    for (int i = 0; i < eleven.size(); ++i) {
        if (i == eleven.size() - 1)
            t.prompt().expectTell(PrintNeedsRules::TooManyMessage);
        pick(eleven.at(i), true);
    }
    // Unlike a star book, the eleventh pick stays selected. The screen blocks the report by hiding
    // its buttons, and the user has to deselect.
    EXPECT_EQ(list()->selectedItems().size(), 11);
    EXPECT_FALSE(visible("fraFunction"));
}

TEST_F(PrintNeedsScreen, ViewRunsTheNeedsAndKeepsTheChoiceAndTheButtons)
{
    open();
    pick(QStringLiteral(" 20 Meters"));
    child<QComboBox>("cmbStates")->setCurrentText(QStringLiteral("IA"));
    child<QPushButton>("cmdButtons_10")->click();
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.rows.rowCount(), 1);
    // The screen is as the user left it: the same report is one click away.
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().first()->text(), QStringLiteral(" 20 Meters"));
    EXPECT_EQ(list()->currentItem()->text(), QStringLiteral(" 20 Meters"));
    EXPECT_TRUE(visible("fraFunction"));
    EXPECT_TRUE(visible("fraOptions"));
    EXPECT_EQ(child<QComboBox>("cmbStates")->currentText(), QStringLiteral("IA"));
    // No new pick before this click: it passes only if the first run left the selection and the
    // buttons in place.
    child<QPushButton>("cmdButtons_10")->click();
    EXPECT_EQ(presenter.count, 2);
    EXPECT_TRUE(visible("fraFunction"));

    // Leaving the screen goes through the second service, so the menu's name lands in
    // shownScreens.
    child<QPushButton>("cmdButtons_1")->click();
    EXPECT_EQ(shownScreens, QStringList{QStringLiteral("frmPrintMenu")});
}

TEST_F(PrintNeedsScreen, ViewOfSeveralBooksShowsTheirCrossReference)
{
    open();
    // Picked out of list order: the columns follow the list.
    pick(QStringLiteral("USA-PA"));
    pick(QStringLiteral(" 20 Meters"), true);
    pick(QStringLiteral("5 Band"), true);
    child<QComboBox>("cmbStates")->setCurrentText(QStringLiteral("IA"));
    child<QPushButton>("cmdButtons_10")->click();
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.shown->name, QStringLiteral("DRNeedsMulti"));
    EXPECT_EQ(presenter.rows.rowCount(), 2); // O'Brien and Osceola
    QStringList headings;
    // One label more than the three picked books is read, to see that the unused fourth column has
    // an empty heading.
    for (int n = 1; n <= 4; ++n)
        headings << presenter.shown->control(QStringLiteral("PageHeader"), QStringLiteral("lblPageHdrBook%1").arg(n))->caption;
    QStringList listed;
    // The expected order is taken from the list itself, so the test does not fix the sort order of
    // the books.
    for (int row = 0; row < list()->count(); ++row) {
        const QString text = list()->item(row)->text();
        if (text == QLatin1String("USA-PA") || text == QLatin1String(" 20 Meters") || text == QLatin1String("5 Band"))
            listed << text;
    }
    // The three captions must equal the list texts, leading blank included, followed by one empty
    // string.
    EXPECT_EQ(headings, listed + QStringList{QString()});
    EXPECT_EQ(list()->selectedItems().size(), 3);
}

} // namespace print_needs_screen_test
