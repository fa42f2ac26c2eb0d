// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/ApplicantFixture.h"
#include "reports/BookReportFixture.h"
#include "books/AwardBookState.h"
#include "core/BookTables.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "directory/clsEmail.h"
#include "support/RecordingUrlOpener.h"
#include "reports/books/PrintBookRules.h"
#include "reports/screens/frmPrintBook.h"
#include "shell/ShellTestSupport.h"
#include "shell/screens/MenuScreenOpeners.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmPrintMenu.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace print_book_screen_test {

namespace {

// Hands what the screen shows to the fixture's recording presenter.
class ForwardingPresenter : public ReportPresenter
{
public:
    // Keeps only a reference, so the target must outlive this object. The screen can own and
    // destroy its presenter while the fixture's recording one stays.
    explicit ForwardingPresenter(ReportPresenter& target)
        : m_target(target)
    {
    }
    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override
    {
        m_target.present(design, data, context);
    }

private:
    ReportPresenter& m_target;
};

// Opens the real screen on the report fixture's session and records what leaves it: reports,
// opened links and the names of screens asked for. Tests prepare the data, call open(), work the
// widgets by their object names and compare the visible frames and texts.
class PrintBookScreen : public BookReportTest
{
protected:
    // Shared with the screen, so a test can still read the opened links after the services have
    // been moved into it.
    std::shared_ptr<RecordingUrlOpener> urls = std::make_shared<RecordingUrlOpener>();
    // Filled by the screen's callback and not cleared by open(), so names add up over several
    // screens in one test.
    QStringList shownScreens;
    // Declared last and therefore destroyed first, before the list and the recorder that its
    // callbacks use.
    std::unique_ptr<frmPrintBook> screen;

    void SetUp() override
    {
        // The base sets up first, because the applicant and the filters below are loaded for its
        // session.
        BookReportTest::SetUp();
        SetApplicant(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
    }

    // Replaces any earlier screen, so pointers taken from child() before a second call are no
    // longer valid. Data the screen shows on activation must be in the database before this call.
    frmPrintBook& open()
    {
        // The factory makes a new forwarding presenter for each request, and all of them report to
        // the one recorder of the fixture.
        frmPrintBook::Services services{[this](QWidget*) { return std::make_unique<ForwardingPresenter>(presenter); }, urls,
                                        [this](const QString& form) { shownScreens << form; }};
        screen = std::make_unique<frmPrintBook>(session(), std::move(services));
        screen->resize(frmMain::DefaultSize);
        screen->show();
        // Called by hand, in place of the window that activates the screen in the program.
        screen->Form_Activate();
        return *screen;
    }

    template <typename T = QWidget>
    T* child(const char* name)
    {
        // Both the name and the type must match. A miss is reported and null returned, so callers
        // that use the result at once need a name that exists.
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // isVisible() is true only when all parents are visible too, so the screen must have been
    // shown first.
    bool shown(const char* frame) { return child(frame)->isVisible(); }
    QString text(const char* name) { return child<QLineEdit>(name)->text(); }
    void choose(const QString& book)
    {
        // Book names can begin with a blank, as " 40 Meters" does, so the match must be exact. The
        // ASSERT leaves only this helper; the test itself goes on.
        const QList<QListWidgetItem*> items = child<QListWidget>("lstBookList")->findItems(book, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << book.toStdString();
        child<QListWidget>("lstBookList")->setCurrentItem(items.first());
    }
    // In these tests 0 and 1 lead to the main and print menus, 11 views or prints the book, 12
    // writes its file and 20 mails the awards secretary.
    void click(int index) { child<QPushButton>(QStringLiteral("cmdButtons_%1").arg(index).toLatin1().constData())->click(); }

    // The seven frames in the order of the screen's state table.
    std::vector<bool> frames()
    {
        std::vector<bool> v;
        for (const char* f : {"fraReturn", "fraFunction", "fraMiddle", "fraCallDataInfo", "fraAwardInfo", "fraSelectBook", "fraSelectDate"})
            v.push_back(shown(f));
        return v;
    }

    // Gives W2DEF the office and puts the address on that station's directory row. Each call
    // inserts an officer row, so a later change of address is better made by an UPDATE alone.
    void awardsSecretary(const QString& address)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [ZELOR Officers] ([Call], [Position]) VALUES ('W2DEF', 'Awards Secretary')"));
        session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = ? WHERE [Call ID] = ?"), {address, Ids::BobCallId});
    }
};

} // namespace

TEST_F(PrintBookScreen, ActivationFillsTheApplicantBlockAndTheBookList)
{
    open();
    // Until a book is chosen the function and award frames are hidden, which leaves the return
    // buttons and the book list.
    EXPECT_EQ(frames(), (std::vector<bool>{true, false, true, true, false, true, false}));
    EXPECT_EQ(text("txtCall"), QStringLiteral("K1ABC"));
    EXPECT_EQ(text("txtFirstName"), QStringLiteral("Alice"));
    EXPECT_EQ(text("txtPhoneNumber"), QStringLiteral("712-555-0123"));
    EXPECT_EQ(text("txtPlaqueWanted"), QStringLiteral("No"));
    // The call and the first endorsement are worked out by the program and locked; the name can be
    // corrected on the screen.
    EXPECT_TRUE(child<QLineEdit>("txtCall")->isReadOnly());
    EXPECT_TRUE(child<QLineEdit>("txtEndorsement1")->isReadOnly());
    EXPECT_FALSE(child<QLineEdit>("txtFirstName")->isReadOnly());
    EXPECT_EQ(child<QListWidget>("lstBookList")->findItems(QStringLiteral("Xmitted Counties - RAS"), Qt::MatchExactly).size(), 1);
    EXPECT_TRUE(child<QPushButton>("cmdButtons_0")->isDefault());
    EXPECT_EQ(child<QPushButton>("cmdButtons_11")->text(), QStringLiteral("View"));

    choose(QStringLiteral(" 40 Meters"));
    EXPECT_EQ(frames(), (std::vector<bool>{true, true, true, true, true, true, false}));
    // The default button follows the state: the way back to the menu while no book is chosen, then
    // the view button.
    EXPECT_TRUE(child<QPushButton>("cmdButtons_11")->isDefault());
    EXPECT_TRUE(child<QPushButton>("cmdButtons_11")->font().italic());
    // The button with the focus becomes the default one.
    QApplication::setActiveWindow(screen.get());
    // A widget receives the focus only in the active window, hence the activation before this line
    // and the event processing after it.
    child<QPushButton>("cmdButtons_12")->setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(child<QPushButton>("cmdButtons_12")->isDefault());
    EXPECT_FALSE(child<QPushButton>("cmdButtons_11")->isDefault());
    child<QPushButton>("cmdButtons_11")->setFocus();
    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmPrintBook"))));
    // Every button whole inside the screen at the main window's default size.
    for (QPushButton* b : screen->findChildren<QPushButton*>()) {
        // findChildren() also returns buttons in hidden frames, which need not have a proper
        // place.
        if (!b->isVisible())
            continue;
        EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
        // A button's own position is relative to its frame, so it is mapped to the screen before
        // the comparison.
        EXPECT_TRUE(screen->rect().contains(QRect(b->mapTo(screen.get(), QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
        // A button narrower than its size hint would cut off its caption.
        EXPECT_GE(b->width(), b->sizeHint().width()) << b->objectName().toStdString();
    }
}

TEST_F(PrintBookScreen, EndorsementsFollowTheBooksFilter)
{
    open();
    struct Case
    {
        const char* book;
        const char* band;
        const char* mode;
        const char* endorsement;
    };
    // A book limited to band 40 gives the one-band endorsement, and one without limits gives the
    // mixed one. Both are chosen on the same screen, so the second case also shows that nothing of
    // the first is left in the fields.
    for (const Case c : {Case{" 40 Meters", "40", "N/A", "All One Band, Mixed Modes"}, Case{"USA - CA", "N/A", "N/A", "Mixed Bands and Modes"}}) {
        choose(QLatin1String(c.book));
        EXPECT_EQ(text("txtBand"), QLatin1String(c.band)) << c.book;
        EXPECT_EQ(text("txtMode"), QLatin1String(c.mode)) << c.book;
        EXPECT_EQ(text("txtEndorsement1"), QLatin1String(c.endorsement)) << c.book;
        EXPECT_EQ(text("txtAward"), QLatin1String(c.book)) << c.book;
    }
}

TEST_F(PrintBookScreen, NetControlTimeShowsItsDatesInPlaceOfTheBooks)
{
    // The list row and the table with its dates must exist before open(), which fills the book
    // list.
    AddBookListRow(db(), QStringLiteral("Net Control Time"), BookSortCode::Featured);
    db().exec(QStringLiteral("CREATE TABLE [Net Control - Times] ([Net Control - Date] TEXT, [Net Control - Time] TEXT)"));
    db().exec(QStringLiteral("INSERT INTO [Net Control - Times] VALUES ('2023-02-01', '01:00:00'), ('2024-01-15', '02:00:00')"));
    open();
    choose(QStringLiteral("Net Control Time"));
    // Against an ordinary book the last two frames change places, the date list for the book list,
    // and the award frame is hidden.
    EXPECT_EQ(frames(), (std::vector<bool>{true, true, true, true, false, false, true}));
    auto* dates = child<QListWidget>("lstSelectDate");
    // Two dates plus the leading "All".
    ASSERT_EQ(dates->count(), 3);
    EXPECT_EQ(dates->currentItem()->text(), QStringLiteral("All"));
    // The later date comes first although it was inserted second. The item shows a short form and
    // keeps the stored form as its data, so the two must not be mixed up in a query.
    EXPECT_EQ(dates->item(1)->text(), QStringLiteral("01/15/24"));
    EXPECT_EQ(dates->item(1)->data(Qt::UserRole).toString(), QStringLiteral("2024-01-15"));
    // The file of this book is not written.
    t.prompt().expectTell(clsReport::NoTextFileMessage(QStringLiteral("Net Control Time")));
    click(12);
    EXPECT_EQ(frames(), (std::vector<bool>{true, true, true, true, false, false, true})) << "as before the report";
}

TEST_F(PrintBookScreen, RasShowsItsStatesAndFiltersAndAnEmptyStateHidesTheReport)
{
    open();
    choose(QStringLiteral("Xmitted Counties - RAS"));
    auto* states = child<QComboBox>("cmbStates");
    EXPECT_TRUE(states->isVisible());
    // "ALL" and "All" are separate entries that differ only in case, so comparisons here have to
    // be exact.
    EXPECT_EQ(states->currentText(), QStringLiteral("ALL"));
    EXPECT_EQ(states->itemText(1), QStringLiteral("All"));
    // A result of -1 means that the entry is absent.
    EXPECT_EQ(states->findText(QStringLiteral("DX")), -1);
    EXPECT_TRUE(shown("fraFilter"));
    EXPECT_TRUE(shown("fraFunction"));
    EXPECT_EQ(text("txtAward"), QStringLiteral("Xmitted Counties - RAS"));

    auto* band = child<QComboBox>("cmbFilterBand");
    band->setCurrentIndex(band->findText(QStringLiteral("40")));
    EXPECT_EQ(text("txtBand"), QStringLiteral("40"));
    // The choice goes into the session's filter, stored under the book's name without the "- RAS"
    // ending.
    EXPECT_EQ(PrintBookRules::BookFilter(session(), QStringLiteral("Xmitted Counties")).first, QStringLiteral("40"));
    // Sets the band back to "All", which also shows in the award block.
    child<QPushButton>("cmdButtonsAll_0")->click();
    EXPECT_EQ(text("txtBand"), QStringLiteral("All"));

    states->setCurrentIndex(states->findText(QStringLiteral("VA")));
    // A single state is added to the award's name; with "ALL" the name had no such ending.
    EXPECT_EQ(text("txtAward"), QStringLiteral("Xmitted Counties - RAS - VA"));
    // With the state emptied there is no report to run, so its buttons disappear and the menu
    // button becomes the default. Typing a state brings them back without choosing the book again.
    states->setEditText(QString());
    EXPECT_FALSE(shown("fraFunction"));
    EXPECT_TRUE(child<QPushButton>("cmdButtons_0")->isDefault());
    states->setEditText(QStringLiteral("VA"));
    EXPECT_TRUE(shown("fraFunction"));

    // Type-ahead picks the entry that begins with the letters typed; others are refused.
    states->setCurrentIndex(0);
    states->setFocus();
    QTest::keyClicks(states, QStringLiteral("m"));
    EXPECT_EQ(states->currentText(), QStringLiteral("MD"));
    EXPECT_EQ(text("txtAward"), QStringLiteral("Xmitted Counties - RAS - MD"));
    // Scripted before the key is sent, because the notice comes up while the key is handled. No
    // entry begins with q, so MD stays.
    t.prompt().expectTell(QStringLiteral("is an invalid entry"));
    QTest::keyClicks(states, QStringLiteral("q"));
    EXPECT_EQ(states->currentText(), QStringLiteral("MD"));
}

TEST_F(PrintBookScreen, TestModeCaptionsViewPrint)
{
    // Set before the screen opens, so that the caption is chosen with test mode on.
    // ActivationFillsTheApplicantBlockAndTheBookList sees "View" without it.
    session().setTestMode(true);
    open();
    EXPECT_EQ(child<QPushButton>("cmdButtons_11")->text(), QStringLiteral("Print"));
}

TEST_F(PrintBookScreen, TheAwardsSecretaryIsMailedOnlyAtOnePlainAddress)
{
    open();
    // No officer is on record yet, so there is nobody to mail.
    t.prompt().expectTell(clsEmail::NoSecretaryMessage);
    click(20);
    EXPECT_TRUE(urls->opened.isEmpty());

    // What follows a '?' in a mailto link is read as extra fields of the message. Such an address
    // is refused with the same notice as a missing secretary, and no link is opened.
    awardsSecretary(QStringLiteral("x@y?attach=a"));
    t.prompt().expectTell(clsEmail::NoSecretaryMessage);
    click(20);
    EXPECT_TRUE(urls->opened.isEmpty());

    // Only the address changes; the officer row from above stays. With a plain address no notice
    // is scripted and the link is opened.
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'awards@example.org' WHERE [Call ID] = ?"),
                              {Ids::BobCallId});
    click(20);
    EXPECT_EQ(urls->opened, QStringList{QStringLiteral("mailto:awards@example.org")});
}

TEST_F(PrintBookScreen, PlaqueAndEndorsementsTypedOnTheScreenReachTheFile)
{
    addQso(Qso{1});
    // The book is stored as "Book - " followed by its name, and the name's own leading blank makes
    // the second space.
    credit(QStringLiteral("Book -  40 Meters"), Ids::SdOglalaLakota, 1);
    open();
    choose(QStringLiteral(" 40 Meters"));
    child<QCheckBox>("ckbPlaque")->setChecked(true);
    EXPECT_EQ(text("txtPlaqueWanted"), QStringLiteral("Yes"));
    child<QLineEdit>("txtOtherEndorsements")->setText(QStringLiteral("All Mobile"));
    // The typed text is taken over as the second endorsement at once, without leaving the field.
    EXPECT_EQ(text("txtEndorsement2"), QStringLiteral("All Mobile"));
    // Edits of the corrections frame do not reach the file: the directory does.
    child<QLineEdit>("txtFirstName")->setText(QStringLiteral("Zed"));

    t.prompt().expectTell(QStringLiteral("'K1ABC - 40 Meters.txt'\nhas been created in your data folder"));
    // Taken before the click, to be compared with the frames once the report is done.
    const std::vector<bool> chosen = frames();
    EXPECT_EQ(chosen, (std::vector<bool>{true, true, true, true, true, true, false}));
    click(12);
    t.prompt().verify();
    // The screen is as before the report, its buttons with it.
    EXPECT_EQ(frames(), chosen);
    EXPECT_FALSE(shown("UCReportProgress"));
    QFile file(t.filePath(QStringLiteral("K1ABC - 40 Meters.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The padding and the line ends are part of the file's form. The name line shows that the
    // directory's Alice was written and not the Zed typed above.
    for (const char* line : {"                          Plaque: Yes\r\n", "                 2nd Endorsement: All Mobile\r\n",
                             "                 1st Endorsement: All One Band, Mixed Modes\r\n", "                            Band: 40\r\n",
                             "                            Name: Alice Adams\r\n"})
        EXPECT_TRUE(written.contains(QLatin1String(line))) << line;

    // Coming back to the screen asks for no plaque again.
    screen->Form_Activate();
    // Activation clears the plaque request, so it cannot carry over to the next book.
    EXPECT_FALSE(child<QCheckBox>("ckbPlaque")->isChecked());
    EXPECT_EQ(text("txtPlaqueWanted"), QStringLiteral("No"));
}

// A folder stands where the book's file would go: no process can write it there, root included.
TEST_F(PrintBookScreen, AFileThatCannotBeWrittenGivesTheFailureMessage)
{
    addQso(Qso{1});
    credit(QStringLiteral("Book -  40 Meters"), Ids::SdOglalaLakota, 1);
    const QString target = t.filePath(QStringLiteral("K1ABC - 40 Meters.txt"));
    // Creates a folder under the exact name of the file, which makes opening the file for writing
    // fail.
    ASSERT_TRUE(QDir().mkpath(target));
    open();
    choose(QStringLiteral(" 40 Meters"));
    t.prompt().expectTell(QStringLiteral("'K1ABC - 40 Meters.txt'\ncould not be written"));
    click(12);
    // The failed attempt must leave what stands at that path in place.
    EXPECT_TRUE(QFileInfo(target).isDir());
}

TEST_F(PrintBookScreen, ReturnButtonsShowTheirMenus)
{
    open();
    click(0);
    EXPECT_EQ(shownScreens, QStringList{QStringLiteral("frmMainMenu")});
    // A new screen is opened for the second button, while the list of names keeps the first, so
    // both are expected below.
    open();
    click(1);
    EXPECT_EQ(shownScreens, (QStringList{QStringLiteral("frmMainMenu"), QStringLiteral("frmPrintMenu")}));
}

// From the Print menu of a signed-in main window to a preview and a written file.
TEST_F(PrintBookScreen, PrintMenuBookViewAndWriteToFile)
{
    setLastUserFolder(t, QStringLiteral("None"));
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    // The main window builds its own book screen, so the fixture's screen member stays unused
    // here. The same recorders are handed over, which lets the test see the reports.
    RegisterPrintBookOpener(main, PrintBookOutputs{[this](QWidget*) { return std::make_unique<ForwardingPresenter>(presenter); }, urls});
    addQso(Qso{1});
    addQso(Qso{2, Ids::CarolCallId, QStringLiteral("N3GHI"), Ids::VaFairfax});
    credit(QStringLiteral("Book -  20 Meters"), Ids::SdOglalaLakota, 1);
    credit(QStringLiteral("Book -  20 Meters"), Ids::VaFairfax, 2);

    ASSERT_TRUE(main.openScreen(QStringLiteral("frmPrintMenu")));
    auto* menu = main.findChild<frmPrintMenu*>(QStringLiteral("frmPrintMenu"));
    ASSERT_NE(menu, nullptr);
    // This menu button opens the book screen through the opener registered above.
    menu->button(1)->click();
    auto* book = main.findChild<frmPrintBook*>(QLatin1String(frmPrintBook::FormName));
    ASSERT_NE(book, nullptr);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget(), book);
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Print Book"));

    auto* list = book->findChild<QListWidget*>(QStringLiteral("lstBookList"));
    // value(0) gives a null pointer when nothing is found, where first() would need a list that is
    // not empty.
    list->setCurrentItem(list->findItems(QStringLiteral(" 20 Meters"), Qt::MatchExactly).value(0));

    // Whole inside the main window at its default size.
    main.resize(frmMain::DefaultSize);
    main.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(main.grab().save(ScreenshotPath(QStringLiteral("frmPrintBook-main-window"))));
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmPrintBook"));
    // The visible area of the MDI region is the measure here: a control can lie within the book
    // screen and still be cut off by the main window.
    QWidget* viewport = main.mdiArea()->viewport();
    for (QWidget* w : book->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QPushButton*>(w) || qobject_cast<QLineEdit*>(w) || qobject_cast<QGroupBox*>(w)))
            continue;
        EXPECT_TRUE(viewport->rect().contains(QRect(w->mapTo(viewport, QPoint(0, 0)), w->size()))) << w->objectName().toStdString();
    }

    book->findChild<QPushButton*>(QStringLiteral("cmdButtons_11"))->click();
    // An ASSERT, because the recorded design is used on the next line and exists only after a
    // report was presented.
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.shown->name, QStringLiteral("DRLog"));
    // One row for each of the two contacts credited to the book.
    EXPECT_EQ(presenter.rows.rowCount(), 2);

    list->setCurrentItem(list->findItems(QStringLiteral(" 20 Meters"), Qt::MatchExactly).value(0));
    t.prompt().expectTell(QStringLiteral("File:\n'K1ABC - 20 Meters.txt'\nhas been created in your data folder"));
    book->findChild<QPushButton*>(QStringLiteral("cmdButtons_12"))->click();
    EXPECT_TRUE(QFile::exists(t.filePath(QStringLiteral("K1ABC - 20 Meters.txt"))));
    // Still 1: writing the file does not go through the presenter.
    EXPECT_EQ(presenter.count, 1);

    // Main Menu closes the screen and its window, and shows the main menu.
    book->findChild<QPushButton*>(QStringLiteral("cmdButtons_0"))->click();
    // Qt deletes a closed window later, from the event loop. Without this flush the screen could
    // still be found as a child.
    flushDeferredDeletes();
    EXPECT_EQ(main.findChild<frmPrintBook*>(QLatin1String(frmPrintBook::FormName)), nullptr);
    ASSERT_NE(main.mdiArea()->activeSubWindow(), nullptr);
    EXPECT_EQ(main.mdiArea()->activeSubWindow()->widget()->objectName(), QStringLiteral("frmMainMenu"));
}

} // namespace print_book_screen_test
