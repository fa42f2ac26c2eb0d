// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/GridRowSelection.h"
#include "qso/LoggingState.h"
#include "qso/clsGridRow.h"
#include "qso/colGridRows.h"
#include "support/QtPrinters.h"

#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <stdexcept>

namespace grid_row_selection_test {

namespace {

// The colours a grid would show, row by row.
class PaintedGrid : public GridRowPainter
{
public:
    // The last colour given to a row wins, so a row selected and later cleared reads as not
    // highlighted.
    void paintRow(int row, bool selected) override { painted[row] = selected; }
    void makeCurrentRow(int row) override { current = row; }
    int rowCount() const override { return rows; }

    // The map is walked in key order, so the rows come out ascending and can be compared directly
    // with the selection's list.
    QList<int> highlighted() const
    {
        QList<int> rows;
        for (auto it = painted.cbegin(); it != painted.cend(); ++it) {
            if (it.value())
                rows << it.key();
        }
        return rows;
    }

    QMap<int, bool> painted;
    int current = -1;
    // Stays -1, an unknown row count, unless a test sets it.
    int rows = -1;
};

class GridRowSelectionTest : public ::testing::Test
{
protected:
    // The list and the grid come before the selection, which is built on both and so must be
    // destroyed before them.
    colGridRows rows;
    PaintedGrid grid;
    GridRowSelection selection{rows, &grid};

    void shiftClick(int row)
    {
        selection.keyDown(GridRowSelection::ShiftKey);
        selection.click(row);
        selection.keyUp(GridRowSelection::ShiftKey);
    }
    void ctrlClick(int row)
    {
        selection.keyDown(GridRowSelection::CtrlKey);
        selection.click(row);
        selection.keyUp(GridRowSelection::CtrlKey);
    }
    // Compares the selection's own list with the colours on the grid, so a row dropped from the
    // list but not repainted fails here.
    void expectSelected(const QList<int>& expected)
    {
        EXPECT_EQ(selection.selectedRows(), expected);
        EXPECT_EQ(grid.highlighted(), expected);
    }
};

TEST_F(GridRowSelectionTest, ShiftClickSelectsFromTheAnchorWhichStays)
{
    selection.click(5);
    shiftClick(2);
    expectSelected({2, 3, 4, 5});
    // The range is taken anew from anchor 5, not added to: rows 2 to 4 are dropped and 5 to 7
    // remain.
    shiftClick(7);
    expectSelected({5, 6, 7});
    EXPECT_EQ(selection.anchor(), 5);
    EXPECT_EQ(selection.countText(), QStringLiteral("3\nSelected Records"));
}

TEST_F(GridRowSelectionTest, CtrlClickTogglesOneRowAndAPlainClickOnASelectedRowClearsAll)
{
    selection.click(3);
    ctrlClick(6);
    ctrlClick(8);
    expectSelected({3, 6, 8});
    ctrlClick(6);
    expectSelected({3, 8});
    // Ctrl-click moves the anchor even when it unselects: row 6 is no longer selected but is the
    // anchor.
    EXPECT_EQ(selection.anchor(), 6);

    // Row 4 was not selected, so the click replaces 3 and 8 with it; the same click again finds it
    // selected and clears everything.
    selection.click(4);
    expectSelected({4});
    selection.click(4);
    expectSelected({});
}

TEST_F(GridRowSelectionTest, TheShiftKeyCountsForOneClickAndTheHeaderRowIsNoSelection)
{
    selection.click(2);
    // No keyUp follows. The click on 4 uses up the key, so the click on 6 is a plain one and
    // selects 6 alone instead of a range.
    selection.keyDown(GridRowSelection::ShiftKey);
    selection.click(4);
    selection.click(6); // Shift is let go after each click, as the grid's handler does
    expectSelected({6});
    // Row 0 is the header: clicking it neither selects it nor clears row 6.
    selection.click(0);
    expectSelected({6});
}

// An anchor from before a reload, or beyond the rows the grid now has, has nothing to reach back to.
struct StaleAnchorCase {
    const char* name;
    int gridRows; // -1: the grid cannot tell
    // Runs between the click that sets the anchor and the Shift-click.
    std::function<void(colGridRows&, PaintedGrid&)> between;
    int anchorRow;
    int shiftRow;
    QList<int> expected;
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be shown
// as raw bytes.
void PrintTo(const StaleAnchorCase& c, std::ostream* os)
{
    *os << c.name;
}

class GridRowStaleAnchor : public GridRowSelectionTest, public ::testing::WithParamInterface<StaleAnchorCase>
{
};

TEST_P(GridRowStaleAnchor, ShiftClickReachesBackOnlyToALiveAnchor)
{
    const StaleAnchorCase& c = GetParam();
    selection.click(c.anchorRow);
    // Set only after the first click, so the anchor is placed while the row count is still
    // unknown, as if the grid had shrunk afterwards.
    grid.rows = c.gridRows;
    c.between(rows, grid);
    shiftClick(c.shiftRow);
    expectSelected(c.expected);
}

const auto nothing = [](colGridRows&, PaintedGrid&) {};

// A count of 10 covers rows 0 to 9, so anchor 9 is still live and a Shift-click on 7 gives 7, 8,
// 9, while anchor 50 is not and gives 2 alone. In "GridReloaded" row 50 would fit in 60 rows;
// there it is the emptied list that ends the anchor. "ListCleared" also wipes the painted colours,
// because it empties the list without going through the painter.
INSTANTIATE_TEST_SUITE_P(
    Table, GridRowStaleAnchor,
    ::testing::Values(StaleAnchorCase{"ListCleared", -1, [](colGridRows& r, PaintedGrid& g) { r.Clear(), g.painted.clear(); }, 50, 2, {2}},
                      StaleAnchorCase{"GridReloaded", 60, [](colGridRows& r, PaintedGrid& g) { clsGridRow::UnHighLightRows(&g, r); }, 50, 2, {2}},
                      StaleAnchorCase{"AnchorBeyondTheRows", 10, nothing, 50, 2, {2}},
                      StaleAnchorCase{"AnchorOnTheLastRow", 10, nothing, 9, 7, {7, 8, 9}},
                      StaleAnchorCase{"CountUnknown", -1, nothing, 50, 48, {48, 49, 50}}),
    [](const ::testing::TestParamInfo<StaleAnchorCase>& info) { return std::string(info.param.name); });

// Positions are ints; a QSO ID (qint64) must go by key, so the positional look-up does not take one.
template <typename Id>
concept FindsItemBy = requires(const colGridRows& r, Id id) { r.Item(id); };
static_assert(FindsItemBy<int> && FindsItemBy<QString>);
// A qint64 would otherwise convert silently to int, and an ID would be taken for a position.
static_assert(!FindsItemBy<qint64>);

TEST(GridRowListTest, UnselectingAnUnlistedRowRecoloursItAndLeavesTheList)
{
    colGridRows rows;
    PaintedGrid grid;
    clsGridRow::HighLightRows(&grid, rows, 4);
    clsGridRow::UnHighLight(&grid, rows, 9);
    EXPECT_EQ(rows.Count(), 1);
    // The default of true makes the check fail also when row 9 was not painted at all.
    EXPECT_FALSE(grid.painted.value(9, true));
    EXPECT_EQ(rows.Item(QStringLiteral("4")).Row(), 4);
}

TEST(GridRowListTest, TrackingListsFindRowsByQsoIdAndFallBackToRowZero)
{
    LoggingState state;
    colGridRows& recent = state.recentTracking();
    // Tracking works without a painter. The key is the QSO ID as text, so a second row for 1234 is
    // refused below.
    clsGridRow::TrackRows(nullptr, recent, 1, 1234);
    clsGridRow::TrackRows(nullptr, recent, 2, 1230);
    EXPECT_EQ(recent.Item(QStringLiteral("1230")).Row(), 2);
    EXPECT_EQ(recent.Item(QStringLiteral("999")).Row(), 0);
    EXPECT_THROW(clsGridRow::TrackRows(nullptr, recent, 3, 1234), std::invalid_argument);

    recent.Remove(QStringLiteral("1234"));
    // Removing a key that is already gone must neither throw nor take another row with it.
    recent.Remove(QStringLiteral("1234"));
    EXPECT_EQ(recent.Item(QStringLiteral("1230")).Row(), 2);
    EXPECT_EQ(recent.Count(), 2);

    // A list made directly has no row zero to fall back on, so an unknown key throws.
    colGridRows plain;
    plain.Add(5, QStringLiteral("77"));
    EXPECT_THROW(plain.Item(QStringLiteral("78")), std::out_of_range);
}

} // namespace

} // namespace grid_row_selection_test
