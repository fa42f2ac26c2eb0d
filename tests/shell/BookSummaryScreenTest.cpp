// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardBooksFixture.h"
#include "books/BookCatalogue.h"
#include "books/screens/frmViewEditBookSummary.h"
#include "core/BookTables.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"

#include <QAction>
#include <QDir>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <memory>

namespace book_summary_screen_test {

namespace {

// Opens the summary screen over a log with no QSOs and no tracked books, so the counts a test
// expects come from its own calls to track() and qso(). These change the database directly; the
// screen takes them in when it is activated, which open() does once and a test may repeat. The
// menu test leaves open() aside and lets the main window create the screen.
class BookSummaryScreen : public AwardBooksTest
{
protected:
    // Form names in the order the screen asked for them. Declared ahead of the screen and so
    // destroyed after it, which keeps the list alive for as long as the callback can be used.
    QStringList shownScreens;
    std::unique_ptr<frmViewEditBookSummary> screen;

    void SetUp() override
    {
        AwardBooksTest::SetUp();
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    }

    // A book in the catalogue gets a table of its shape and is listed under the catalogue's
    // spelling; another name gets just the list row. Tracking is switched on for this book alone,
    // so repeated calls add up.
    void track(const QString& name)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(name);
        if (b)
            CreateBookTableOfShape(log(), b->table, b->shape);
        AddBookListRow(log(), b ? b->name : name, 1);
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {b ? b->name : name});
    }
    void qso(const char* band, const char* mode, qint64 county)
    {
        // One above the highest ID so far; coalesce turns the missing maximum of an empty table
        // into 0, so the first QSO gets 1.
        const qint64 id = log().scalar(QStringLiteral("SELECT coalesce(MAX([QSO ID]), 0) + 1 FROM [QSO - Master]")).toLongLong();
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [County ID], [Band], [Mode]) VALUES (?, 'W2DEF', ?, ?, ?)"),
                   {id, county, QLatin1String(band), QLatin1String(mode)});
    }

    // Replaces an earlier screen, so a test may open several in turn. The window is shown before
    // its form methods run, as isVisible() is false for the children of a hidden window.
    frmViewEditBookSummary& open()
    {
        screen = std::make_unique<frmViewEditBookSummary>(session(), frmViewEditBookSummary::Services{[this](const QString& form) {
                                                              shownScreens << form;
                                                          }});
        screen->resize(frmMain::DefaultSize);
        screen->show();
        screen->Form_Load();
        // Called by hand, since the screen stands alone here without a main window to activate it.
        screen->Form_Activate();
        return *screen;
    }
    // Finds a child by object name and, if asked, by type. A missing one is recorded as a failure
    // and comes back as null, because a function with a return value cannot use ASSERT.
    template <typename T = QWidget>
    T* child(const char* name)
    {
        T* w = screen->findChild<T*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QTableWidget* grid(const char* name) { return child<QTableWidget>(name); }
    // The texts of a grid row (table row 0 is the first record).
    static QStringList rowTexts(QTableWidget* g, int row)
    {
        QStringList texts;
        // A cell without an item reads as an empty text, just like a cell whose item is empty.
        for (int c = 0; c < g->columnCount(); ++c)
            texts << (g->item(row, c) ? g->item(row, c)->text() : QString());
        return texts;
    }
    static QStringList headers(QTableWidget* g)
    {
        QStringList texts;
        for (int c = 0; c < g->columnCount(); ++c)
            texts << g->horizontalHeaderItem(c)->text();
        return texts;
    }
    // Finds the row whose first column is the band, or gives -1. rowTexts() turns -1 into empty
    // texts, as the table has no item there, so a missing band fails the comparison without a
    // crash.
    int topRow(const QString& band)
    {
        QTableWidget* g = grid("msgCountyChallengeTopList");
        for (int r = 0; r < g->rowCount(); ++r) {
            if (g->item(r, 0)->text() == band)
                return r;
        }
        return -1;
    }
};

TEST_F(BookSummaryScreen, NoTrackedBookLeavesTheHeaderAloneAndNoNote)
{
    open();
    QTableWidget* worked = grid("msgWorked");
    EXPECT_EQ(worked->rowCount(), 0);
    // The headings must be there even when there are no rows to count.
    EXPECT_EQ(headers(worked), (QStringList{"Award", "Worked", "Needed"}));
    EXPECT_EQ(headers(grid("msgCountyChallengeTopList")), (QStringList{"Band", "CW", "Phone", "Digital", "Mixed", "Combo"}));
    EXPECT_EQ(headers(grid("msgCountyChallengeAward")), (QStringList{"Band", "Total"}));
    EXPECT_FALSE(child("lblNote")->isVisible());
    EXPECT_TRUE(child("cmdExport")->isVisible());
    EXPECT_TRUE(child("fraReturn")->isVisible());
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("View Book Worked Summary"));
    EXPECT_EQ(child<QLabel>("lblCall")->text(), QStringLiteral("K1ABC"));
}

TEST_F(BookSummaryScreen, TheNoteShowsWithABandBook)
{
    const struct
    {
        const char* book;
        bool note;
    } cases[] = {{"  6 Meters", true}, {"YL", false}};
    for (const auto& c : cases) {
        // Takes tracking off the book of the round before, so that the current one is in row 0.
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        track(QLatin1String(c.book));
        open();
        // The grid keeps the leading blanks of the book's name, two of them for 6 Meters.
        EXPECT_EQ(rowTexts(grid("msgWorked"), 0).first(), QLatin1String(c.book));
        EXPECT_EQ(child("lblNote")->isVisible(), c.note) << c.book;
    }
}

TEST_F(BookSummaryScreen, TheGridsShowTheCountsOfTheLog)
{
    track(QStringLiteral(" 20 Meters"));
    track(QStringLiteral("County Challenge"));
    track(QStringLiteral("(Wkd 1 Star) - Polaris"));
    // The table name is "Book - " followed by the book's name with its own leading blank, hence
    // the two blanks in a row.
    log().exec(QStringLiteral("INSERT INTO [Book -  20 Meters] ([County ID], [QSO ID]) VALUES (?, 1)"), {Ids::VaFairfax});
    qso("20", "CW", Ids::VaFairfax);
    // The same county and band in a second mode, which separates the columns that count a county
    // once from those that count it per mode.
    qso("20", "SSB", Ids::VaFairfax);
    qso("75", "SSB", Ids::VaArlington);
    qso("30", "SSB", Ids::VaFairfax);
    open();

    QTableWidget* worked = grid("msgWorked");
    ASSERT_EQ(worked->rowCount(), 3);
    const QString counties = QString::number(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999")).toInt());
    // One county is in the book's table, so needed is the number of counties with IDs from 1 to
    // 3999, less one.
    EXPECT_EQ(rowTexts(worked, 0), (QStringList{QStringLiteral(" 20 Meters"), QStringLiteral("1"), QString::number(counties.toInt() - 1)}));
    // The Polaris book was tracked last but stands second: rows follow the names, where a blank
    // sorts before a bracket and a bracket before a letter. Worked and needed add up to 250 here
    // and to 1000 for County Challenge.
    EXPECT_EQ(rowTexts(worked, 1), (QStringList{"(Wkd 1 Star) - Polaris", "0", "250"}));
    EXPECT_EQ(rowTexts(worked, 2), (QStringList{"County Challenge", "1", "999"}));

    QTableWidget* top = grid("msgCountyChallengeTopList");
    // Fairfax was worked on CW and on phone: 1 in each of those columns, 1 in Mixed because it is
    // one county, and 2 in Combo because the modes are added.
    EXPECT_EQ(rowTexts(top, topRow(QStringLiteral("20"))), (QStringList{"20", "1", "1", "0", "1", "2"}));
    // The QSO on 75 shows up in the Mixed column of row 80, while that row's CW, Phone, Digital
    // and Combo stay at 0.
    EXPECT_EQ(rowTexts(top, topRow(QStringLiteral("80"))), (QStringList{"80", "0", "0", "0", "1", "0"}));
    // The Phone cell of band 30 is blank and not 0, although the SSB QSO still counts under Mixed
    // and Combo.
    EXPECT_EQ(rowTexts(top, topRow(QStringLiteral("30"))), (QStringList{"30", "0", "", "0", "1", "1"}));
    EXPECT_EQ(rowTexts(top, top->rowCount() - 1), (QStringList{"Totals:", "1", "2", "0", "3", "3"}));
    QTableWidget* award = grid("msgCountyChallengeAward");
    EXPECT_EQ(rowTexts(award, award->rowCount() - 1), (QStringList{"Totals", "3"}));

    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmViewEditBookSummary"))));
    // The Go To button that has the focus is the default one, in the user's colour.
    QPushButton* focused = child<QPushButton>("cmdButtons_1");
    ASSERT_TRUE(focused->hasFocus());
    EXPECT_TRUE(focused->isDefault());
    EXPECT_EQ(focused->palette().color(QPalette::Button), ColorApplier::ToQColor(session().userSettings().DefaultButtonBackColor()));
}

TEST_F(BookSummaryScreen, EveryBookTrackedStillFitsTheDefaultSize)
{
    int books = 0;
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        // Books with this rule are neither tracked nor counted, so the row check below compares
        // like with like.
        if (b.rule != BookCatalogue::Rule::XmittedMP) {
            track(b.name);
            ++books;
        }
    }
    open();
    QTableWidget* worked = grid("msgWorked");
    EXPECT_EQ(worked->rowCount(), books);
    // The long list scrolls inside its grid; everything else is whole on the screen.
    for (const char* name : {"msgWorked", "msgCountyChallengeTopList", "msgCountyChallengeAward", "lblNote", "fraReturn", "cmdExport"}) {
        const QWidget* w = child(name);
        // The position is translated to the screen's coordinates, as the widgets may sit inside
        // other containers. The whole rectangle has to lie within the screen, not just its corner.
        const QRect r(w->mapTo(screen.get(), QPoint(0, 0)), w->size());
        EXPECT_TRUE(screen->rect().contains(r)) << name;
    }
    QTableWidget* top = grid("msgCountyChallengeTopList");
    // A scroll range of 0 means that the band list shows its rows without scrolling.
    EXPECT_EQ(top->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(screen->grab().save(ScreenshotPath(QStringLiteral("frmViewEditBookSummary-every-book"))));
}

TEST_F(BookSummaryScreen, EveryActivationCountsAfresh)
{
    open();
    EXPECT_EQ(rowTexts(grid("msgCountyChallengeAward"), grid("msgCountyChallengeAward")->rowCount() - 1), (QStringList{"Totals", "0"}));
    qso("40", "CW", Ids::VaFairfax);
    track(QStringLiteral("YL"));
    // Activated again without another load, which is enough to pick up the new QSO and the new
    // book.
    screen->Form_Activate();
    // A single row also shows that the grid is filled anew and not appended to.
    EXPECT_EQ(grid("msgWorked")->rowCount(), 1);
    EXPECT_EQ(rowTexts(grid("msgCountyChallengeAward"), grid("msgCountyChallengeAward")->rowCount() - 1), (QStringList{"Totals", "1"}));
}

TEST_F(BookSummaryScreen, ExportAndGoTo)
{
    qso("20", "CW", Ids::VaFairfax);
    open();
    // Registered before the click, because the export reports while the click is being handled.
    t.prompt().expectTell(QStringLiteral("Top List"));
    child<QPushButton>("cmdExport")->click();
    // The pattern fixes the call and the title at the start of the file name and leaves the rest
    // open.
    EXPECT_EQ(QDir(t.folder()).entryList({QStringLiteral("K1ABC Top List *.csv")}, QDir::Files).size(), 1);

    EXPECT_EQ(child<QPushButton>("cmdButtons_1")->text(), QStringLiteral("View/Edit Menu"));
    EXPECT_EQ(child<QPushButton>("cmdButtons_0")->toolTip(), QStringLiteral("Press to return to the 'Main Menu' screen"));
    child<QPushButton>("cmdButtons_1")->click();
    child<QPushButton>("cmdButtons_0")->click();
    screen->close();
    // The first two names come from the buttons, the third from close(): shutting the window also
    // leads back to the View/Edit menu.
    EXPECT_EQ(shownScreens, (QStringList{"frmViewEditMenu", "frmMainMenu", "frmViewEditMenu"}));
}

TEST_F(BookSummaryScreen, AFailedCountIsReportedAndTheScreenStaysUsable)
{
    // A band book's table that cannot be read as one.
    track(QStringLiteral(" 20 Meters"));
    // track() has just created the proper table, so it is replaced by one of the same name that
    // lacks the columns a count needs.
    log().exec(QStringLiteral("DROP TABLE [Book -  20 Meters]"));
    log().exec(QStringLiteral("CREATE TABLE [Book -  20 Meters] ([Something] TEXT)"));
    t.prompt().expectTell(QStringLiteral("could not be counted"));
    open();
    // The failed count leaves the grid without rows, and the return buttons stay within reach.
    EXPECT_EQ(grid("msgWorked")->rowCount(), 0);
    EXPECT_TRUE(child("fraReturn")->isVisible());
}

// Through the main window: the View menu opens one screen, which counts again when it becomes
// the active window once more.
TEST_F(BookSummaryScreen, TheMenuOpensOneScreenThatCountsOnEveryActivation)
{
    frmMain main(session());
    // The main window starts signed out; sign back in as the user.
    session().setCurrentCall(QStringLiteral("K1ABC"));
    signInAs(Ids::AliceCallId);
    main.resize(frmMain::DefaultSize);
    main.show();
    // Goes through the real menu action, so the main window creates the screen and this test has
    // no use for the fixture's own one.
    main.findChild<QAction*>(QStringLiteral("mnuViewBookSummary"))->trigger();
    auto* summary = main.findChild<frmViewEditBookSummary*>(QStringLiteral("frmViewEditBookSummary"));
    ASSERT_NE(summary, nullptr);
    // Opening counts once: loading and the first activation must not each add a count.
    EXPECT_EQ(summary->refreshCount(), 1);
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Book Summary"));
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmViewEditBookSummary"));

    // Another screen takes over as the active window; without that, making the summary active
    // below would change nothing.
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmViewEditMenu")));
    qso("40", "CW", Ids::VaFairfax);
    QMdiSubWindow* sub = nullptr;
    // The MDI area lists frames, not screens, so the summary's frame is found by the widget it
    // holds.
    for (QMdiSubWindow* s : main.mdiArea()->subWindowList()) {
        if (s->widget() == summary)
            sub = s;
    }
    ASSERT_NE(sub, nullptr);
    main.mdiArea()->setActiveSubWindow(sub);
    EXPECT_EQ(summary->refreshCount(), 2);
    auto* award = summary->findChild<QTableWidget*>(QStringLiteral("msgCountyChallengeAward"));
    EXPECT_EQ(award->item(award->rowCount() - 1, 1)->text(), QStringLiteral("1"));

    // Opened again from the View/Edit menu's button: the same screen, counted once more.
    QWidget* viewEditMenu = main.findChild<QWidget*>(QStringLiteral("frmViewEditMenu"));
    ASSERT_NE(viewEditMenu, nullptr);
    main.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(viewEditMenu->parentWidget()));
    // Leaving the summary for the menu does not count again; the number rises when it becomes
    // active.
    EXPECT_EQ(summary->refreshCount(), 2);
    viewEditMenu->findChild<QPushButton*>(QStringLiteral("cmdButtons_2"))->click();
    // The button brings the existing screen forward and does not build a second one.
    EXPECT_EQ(main.findChildren<frmViewEditBookSummary*>().size(), 1);
    EXPECT_EQ(summary->refreshCount(), 3);
}

} // namespace

} // namespace book_summary_screen_test
