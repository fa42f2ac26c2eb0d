// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGridFixture.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "logging/screens/frmLogEntryFixed.h"
#include "needs/StateNeedList.h"
#include "needs/screens/frmStateBookNeededCounties.h"
#include "support/FixedScreenDriver.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace needs_grid_screen_test {

namespace {

// The fixed-station screen's needs grids, driven through its widgets, signed in as K1ABC.
class NeedsGridScreenTest : public NeedsGridTest, protected FixedScreenDriver
{
protected:

    // The base fixture goes first because the clock and the session used below belong to it. The
    // clock is then set to a fixed moment, 12 December 2026 at 15:00 UTC, before the screen's data
    // is loaded.
    void SetUp() override
    {
        NeedsGridTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        LoadForScreen(session());
    }
    void open()
    {
        openScreen(session());
    }
    // The state is chosen before the county, as two separate steps. Tests call this again on an
    // open screen to move from one county to another.
    void chooseCounty(const QString& state, const QString& county)
    {
        choose("cmbHisState", state, "txtCalls");
        choose("cmbHisCounty", county, "txtCalls");
    }
    // Reads the book names from the widget itself, top to bottom, so a test checks both which
    // books are listed and their order. Each row must have an item in the book column, since the
    // pointer is used unchecked.
    QStringList gridBooks()
    {
        QStringList books;
        auto* grid = f<QTableWidget>("msgMyNeedsGrid");
        for (int r = 0; r < grid->rowCount(); ++r)
            books << grid->item(r, NeedsGrid::ColBook)->text();
        return books;
    }
    // Clicks a cell of the user's grid; a window it opens is read and closed.
    QPair<QString, QStringList> click(int row, int column, const QString& screenshot = {})
    {
        QPair<QString, QStringList> seen;
        // The timer is set before the click because a modal window runs its own event loop:
        // control would not come back here until the window closed. The lambda runs inside that
        // loop, reads the window and closes it. When no window opens, the cast gives null and the
        // pair stays empty, which callers take as "nothing opened". The lambda refers to locals by
        // reference, so it has to run before this method returns.
        QTimer::singleShot(0, [&] {
            if (auto* window = qobject_cast<frmStateBookNeededCounties*>(QApplication::activeModalWidget())) {
                seen = {window->windowTitle(), window->rows()};
                if (!screenshot.isEmpty())
                    EXPECT_TRUE(window->grab().save(ScreenshotPath(screenshot)));
                window->findChild<QPushButton*>(QStringLiteral("cmdHide"))->click();
            }
        });
        auto* grid = f<QTableWidget>("msgMyNeedsGrid");
        // The signal is emitted directly, without a mouse event, so the cell's position on the
        // screen does not matter.
        emit grid->cellClicked(row, column);
        settle();
        return seen;
    }
};

TEST_F(NeedsGridScreenTest, LeavingHisCountyShowsTheBooksThatNeedItAndTheirStateLists)
{
    // O'Brien is needed for 40 meters and YL but not for 20 meters. All three books are tracked,
    // so a row for 20 meters would show that the grid lists tracked books without looking at the
    // county.
    needOnly(Forty, {Ids::IaOBrien, Ids::IaOsceola, Ids::VaFairfax});
    needOnly(QStringLiteral("YL"), {Ids::IaOBrien});
    needOnly(Twenty, {Ids::VaFairfax});
    track({Forty, QStringLiteral("YL"), Twenty});
    open();
    chooseCounty(QStringLiteral("IA"), QStringLiteral("O'Brien"));

    ASSERT_TRUE(f<QTableWidget>("msgMyNeedsGrid")->isVisible());
    EXPECT_FALSE(f<QLabel>("txtNoNeedsNote")->isVisible());
    // The leading space belongs to the 40 meters book's name and has to be kept in comparisons.
    EXPECT_EQ(gridBooks(), (QStringList{QStringLiteral(" 40 Meters"), QStringLiteral("YL")}));
    auto* grid = f<QTableWidget>("msgMyNeedsGrid");
    // Row 1 is YL, which needs one Iowa county, O'Brien, hence "1".
    EXPECT_EQ(grid->item(1, NeedsGrid::ColStateNeeds)->text(), QStringLiteral("1"));
    EXPECT_EQ(grid->item(1, NeedsGrid::ColStateNeeds)->background().color(), QColor(Qt::yellow));
    EXPECT_TRUE(grid->isColumnHidden(NeedsGrid::ColCountyId));
    // Needs at a Glance: nothing worked in O'Brien yet.
    EXPECT_TRUE(f<QGroupBox>("fraNeedsAtAGlanceCounty")->isVisible());
    EXPECT_EQ(f<QLabel>("lbxCWCounty_1")->text(), QStringLiteral("Y"));
    EXPECT_FALSE(f<QLabel>("lbxSSBCounty_7")->isVisible()) << "no SSB on 30 m";
    EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryFixed-needs"))));

    // Row 0 is 40 meters. It needs O'Brien, Osceola and Fairfax, but the window lists one state's
    // counties, so Fairfax in Virginia is left out and two rows remain.
    const auto [caption, rows] = click(0, NeedsGrid::ColStateNeeds, QStringLiteral("frmStateBookNeededCounties"));
    // Two spaces follow "Book:", one from the caption and one from the book's name.
    EXPECT_EQ(caption, QStringLiteral("State: IA Needed Counties - Book:  40 Meters"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("O'Brien "), QStringLiteral("Osceola ")}));
    // The county column and a book that is neither 5 Mode nor Star XX open nothing.
    EXPECT_TRUE(click(0, NeedsGrid::ColCounty).first.isEmpty());
    EXPECT_TRUE(click(0, NeedsGrid::ColBook).first.isEmpty());
}

// The grid and the note take each other's place: a county with no tracked need hides the grid and
// shows the note, and the next needed county swaps them back on the same open screen.
TEST_F(NeedsGridScreenTest, ACountyNoBookNeedsShowsTheNote)
{
    needOnly(Forty, {Ids::IaOBrien});
    track({Forty});
    open();
    // Arlington is not in the 40 meters list, which holds O'Brien alone, so the one tracked book
    // has nothing to show.
    chooseCounty(QStringLiteral("VA"), QStringLiteral("Arlington"));
    EXPECT_FALSE(f<QTableWidget>("msgMyNeedsGrid")->isVisible());
    EXPECT_TRUE(f<QLabel>("txtNoNeedsNote")->isVisible());
    EXPECT_EQ(f<QLabel>("txtNoNeedsNote")->text(), QStringLiteral("No Tracked Needs for: \nArlington VA"));
    // A county that is needed replaces the note by the grid.
    chooseCounty(QStringLiteral("IA"), QStringLiteral("O'Brien"));
    EXPECT_TRUE(f<QTableWidget>("msgMyNeedsGrid")->isVisible());
    EXPECT_FALSE(f<QLabel>("txtNoNeedsNote")->isVisible());
}

TEST_F(NeedsGridScreenTest, TheBandFieldLightsItsBookAndButton13TogglesNeedsAtAGlance)
{
    // The tracking order fixes the rows the checks below rely on: 40 meters first, 20 meters
    // second.
    track({Forty, Twenty});
    open();
    chooseCounty(QStringLiteral("IA"), QStringLiteral("O'Brien"));
    auto* band = f<QComboBox>("cmbBand");
    band->setCurrentIndex(band->findText(QStringLiteral("40")));
    settle();
    // look() counts book rows from 1, while the table widget's own rows count from 0: the 40
    // meters book is row 1 here and would be row 0 in item().
    EXPECT_EQ(w->myNeedsGrid().look(1, NeedsGrid::ColBook), NeedsCellLook::Highlighted);
    EXPECT_NE(w->myNeedsGrid().look(2, NeedsGrid::ColBook), NeedsCellLook::Highlighted);
    band->setCurrentIndex(band->findText(QStringLiteral("20")));
    settle();
    EXPECT_EQ(w->myNeedsGrid().look(2, NeedsGrid::ColBook), NeedsCellLook::Highlighted);
    // Moving from 40 to 20 has to undo the first highlight as well as set the second. Restored is
    // the look of a row that was lit and then released, so this also shows that the old row was
    // repainted.
    EXPECT_EQ(w->myNeedsGrid().look(1, NeedsGrid::ColBook), NeedsCellLook::Restored);

    auto* glance = f<QPushButton>("cmdButtons_13");
    ASSERT_TRUE(glance->isVisible());
    // The frame must be visible at the start, or the first click would show it and the checks
    // after it would be reversed.
    ASSERT_TRUE(f<QGroupBox>("fraNeedsAtAGlanceCounty")->isVisible());
    glance->click();
    EXPECT_FALSE(f<QGroupBox>("fraNeedsAtAGlanceCounty")->isVisible());
    // The caption names what the next click will do, not the present state: "Show" while the frame
    // is hidden, "Hide" while it is visible.
    EXPECT_EQ(glance->text(), QStringLiteral("Show\n'Needs At A Glance'"));
    glance->click();
    EXPECT_TRUE(f<QGroupBox>("fraNeedsAtAGlanceCounty")->isVisible());
    EXPECT_EQ(glance->text(), QStringLiteral("Hide\n'Needs At A Glance'"));
}

// Uses the window alone, without a session or a log: the caption and the rows are handed to it. It
// is shown with show(), not run as a modal dialog, so the test can read it and click its button
// directly.
TEST(StateBookNeededCountiesWindow, ShowsItsRowsSortedAndHideCloses)
{
    frmStateBookNeededCounties window;
    window.setWindowTitle(StateNeedList::StateCaption(QStringLiteral("NY"), QStringLiteral("5 Band (40 15)")));
    // The rows are given out of order on purpose. Sorting has to move each whole line, so Albany
    // keeps its "(40 15)" when it goes from second to first.
    window.setRows({QStringLiteral("Saratoga  (15)"), QStringLiteral("Albany  (40 15)"), QStringLiteral("Kings  (40)")});
    window.show();
    EXPECT_EQ(window.rows(), (QStringList{QStringLiteral("Albany  (40 15)"), QStringLiteral("Kings  (40)"), QStringLiteral("Saratoga  (15)")}));
    EXPECT_TRUE(window.grab().save(ScreenshotPath(QStringLiteral("frmStateBookNeededCounties-sorted"))));
    window.findChild<QPushButton*>(QStringLiteral("cmdHide"))->click();
    EXPECT_FALSE(window.isVisible());
}

} // namespace

} // namespace needs_grid_screen_test
