// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/GridRules.h"
#include "widgets/GridHelpers.h"
#include "widgets/RecordListModel.h"
#include "support/TestSession.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <memory>

namespace grid_helpers_test {

namespace {

// Checks the grid helpers on two kinds of list: a QTableWidget holding its own cells, and a
// QTableView over a RecordListModel that asks for its texts. The Grid and View fixtures build each
// kind from titles and rows, and the tests then size, sort, highlight or widen it and read the
// result back. The sort direction lives in an int held by the caller and passed to each sort call.
// Highlighting counts rows from 1, with 0 for the titles, while items and model rows count from 0.
QStringList columnTexts(const QTableWidget& grid, int column)
{
    QStringList texts;
    // A cell that never got an item has a null pointer here and reads as an empty text, so rows
    // shorter than the titles can be compared too.
    for (int r = 0; r < grid.rowCount(); ++r)
        texts << (grid.item(r, column) ? grid.item(r, column)->text() : QString());
    return texts;
}

// A grid of the given titles and rows, standing at top in a parent of its own.
struct Grid {
    // Declared before the grid because the constructor passes its address to the new table, so it
    // must exist by then. It owns the table and deletes it.
    QWidget parent;
    QTableWidget* grid;

    Grid(const QStringList& titles, const QList<QStringList>& rows, const char* name = "msgTest")
        : grid(new QTableWidget(int(rows.size()), int(titles.size()), &parent))
    {
        // A cell outside the grid is not taken by it and would be lost.
        for (const QStringList& row : rows)
            EXPECT_LE(row.size(), titles.size()) << "a row wider than the grid";
        grid->setObjectName(QLatin1String(name));
        grid->setHorizontalHeaderLabels(titles);
        // A row may be shorter than the titles; the cells it leaves out get no item at all, which
        // the highlight test relies on.
        for (int r = 0; r < int(rows.size()); ++r)
            for (int c = 0; c < int(rows[r].size()); ++c)
                grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
};

TEST(GridHelpers, QsoGridHasItsTitledColumnsAndNoRecords)
{
    for (bool testMode : {false, true}) {
        SCOPED_TRACE(testMode);
        QWidget screen;
        // The grid starts with three rows, two columns and away from the left edge, so the 25
        // columns, no rows and x of 0 checked below can only come from the setup.
        auto* grid = new QTableWidget(3, 2, &screen);
        grid->setObjectName(QStringLiteral("msgQSOGrid"));
        grid->move(40, 20);
        // The top of this frame, at 400, is the line the grid's bottom edge must not pass.
        auto* fraReturn = new QGroupBox(&screen);
        fraReturn->setObjectName(QStringLiteral("fraReturn"));
        fraReturn->setGeometry(0, 400, 100, 40);

        SetUpQSOGrid(&screen, testMode);

        // This stops the test at once, since the header items read below would be null pointers if
        // the columns were missing.
        ASSERT_EQ(grid->columnCount(), 25);
        EXPECT_EQ(grid->rowCount(), 0);
        EXPECT_EQ(grid->x(), 0);
        EXPECT_TRUE(grid->isHidden());
        EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Date"));
        EXPECT_EQ(grid->horizontalHeaderItem(11)->text(), QStringLiteral("Freq."));
        EXPECT_EQ(grid->horizontalHeaderItem(24)->text(), QStringLiteral("First Name"));
        EXPECT_EQ(grid->columnWidth(3), GridRules::ToPixels(800));
        for (int hidden : {0, 20, 21, 22, 24})
            EXPECT_TRUE(grid->isColumnHidden(hidden)) << hidden;
        // Of the columns checked, this is the one that depends on the test mode. Its width is read
        // only when it is shown, because Qt reports 0 for a hidden column.
        EXPECT_EQ(grid->isColumnHidden(23), !testMode);
        if (testMode) {
            EXPECT_EQ(grid->columnWidth(23), GridRules::ToPixels(2000));
        }
        EXPECT_EQ(grid->horizontalHeader()->height(), GridRules::ToPixels(500));
        EXPECT_LE(grid->y() + grid->height(), 400);
    }
}

TEST(GridHelpers, GridThatFitsHasNoScrollBarAndOneRowMoreEndsAtTheLimit)
{
    const QStringList titles{QStringLiteral("Call"), QStringLiteral("Name")};
    QList<QStringList> rows;
    for (int i = 0; i < 5; ++i)
        rows << QStringList{QStringLiteral("W%1A").arg(i), QStringLiteral("Name")};
    Grid g(titles, rows);
    // Position, title height and row heights are all fixed by hand, so the space needed does not
    // depend on the style or font.
    g.grid->move(0, 10);
    g.grid->horizontalHeader()->setFixedHeight(30);
    g.grid->verticalHeader()->hide();
    for (int r = 0; r < 5; ++r)
        g.grid->setRowHeight(r, 20);
    // Title row and five rows with the border take 30 + 100 + 9 pixels: the limit just holds them.
    const int limit = 10 + 30 + 100 + 9;

    // The limit is a bottom edge, not a height: with the top at 10, the limit of 149 leaves 139
    // pixels. Titles and rows need 130 of them, and the other 9 are left for the border.
    SizeGrid(g.grid, limit, GridRules::AlignCenterCenter);
    EXPECT_EQ(g.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_LE(g.grid->y() + g.grid->height(), limit);
    EXPECT_GE(g.grid->height(), 130);
    EXPECT_GE(g.grid->width(), g.grid->columnWidth(0) + g.grid->columnWidth(1));
    EXPECT_TRUE(g.grid->isHidden());

    // A sixth row brings titles and rows to 150 pixels, more than the 139 available, so the scroll
    // bar comes on and the grid ends exactly at the limit.
    g.grid->insertRow(5);
    g.grid->setRowHeight(5, 20);
    SizeGrid(g.grid, limit, GridRules::AlignCenterCenter);
    EXPECT_EQ(g.grid->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(g.grid->y() + g.grid->height(), limit);
}

TEST(GridRulesTest, SizeArithmeticFollowsTheBorderKind)
{
    // Three-dimensional: 130 twips of border, 100 beside the columns, 320 with a scroll bar.
    const auto fits = GridRules::SizeFor(3000, 2000, 150, 5000, false);
    EXPECT_EQ(fits.heightTwips, 2130);
    EXPECT_EQ(fits.widthTwips, 3100);
    EXPECT_FALSE(fits.overflows);
    // 5000 + 130 from a top of 150 would end at 5280, past the limit. The height is therefore cut
    // to 5000 - 150 = 4850, and the width takes the scroll bar amount: 3000 + 320.
    const auto over = GridRules::SizeFor(3000, 5000, 150, 5000, false);
    EXPECT_EQ(over.heightTwips, 4850);
    EXPECT_EQ(over.widthTwips, 3320);
    EXPECT_TRUE(over.overflows);
    // Flat: 90, 20 and 270.
    EXPECT_EQ(GridRules::SizeFor(3000, 2000, 0, 5000, true).heightTwips, 2090);
    EXPECT_EQ(GridRules::SizeFor(3000, 2000, 0, 5000, true).widthTwips, 3020);
    // The border alone tips this one over: 5000 + 90 passes the limit of 5000, so the width is
    // 3000 + 270.
    EXPECT_EQ(GridRules::SizeFor(3000, 5000, 0, 5000, true).widthTwips, 3270);
}

TEST(GridHelpers, HeaderClicksSortAscendingThenDescendingWithoutRegardToCase)
{
    Grid g({QStringLiteral("Call"), QStringLiteral("Name")},
           {{QStringLiteral("w1b"), QStringLiteral("x")}, {QStringLiteral("K2A"), QStringLiteral("y")},
            {QStringLiteral("W1A"), QStringLiteral("z")}});
    // 0 means not sorted yet. Each call writes the new direction back here and returns it, so the
    // same variable must be passed again for the next click to turn the order round.
    int state = 0;
    EXPECT_EQ(SortGridByColumn(g.grid, state, 0), GridRules::SortAscending);
    EXPECT_EQ(columnTexts(*g.grid, 0), (QStringList{QStringLiteral("K2A"), QStringLiteral("W1A"), QStringLiteral("w1b")}));
    // The second column proves that whole rows move: "y" stays with K2A.
    EXPECT_EQ(columnTexts(*g.grid, 1), (QStringList{QStringLiteral("y"), QStringLiteral("z"), QStringLiteral("x")}));
    EXPECT_EQ(SortGridByColumn(g.grid, state, 0), GridRules::SortDescending);
    EXPECT_EQ(state, GridRules::SortDescending);
    EXPECT_EQ(columnTexts(*g.grid, 0), (QStringList{QStringLiteral("w1b"), QStringLiteral("W1A"), QStringLiteral("K2A")}));
    EXPECT_EQ(SortGridByColumn(g.grid, state, 0), GridRules::SortAscending);
}

TEST(GridHelpers, StateAndCountyColumnsSortByTheirHiddenKeys)
{
    // Same county name in two states: the hidden key beside it decides.
    const QList<QStringList> rows = {
        {QStringLiteral("Adams"), QStringLiteral("ID"), QStringLiteral("2"), QStringLiteral("b")},
        {QStringLiteral("adams"), QStringLiteral("CO"), QStringLiteral("1"), QStringLiteral("a")},
        {QStringLiteral("Baker"), QStringLiteral("OR"), QStringLiteral("3"), QStringLiteral("c")},
    };
    {
        Grid g({QStringLiteral("His County"), QStringLiteral("County Key"), QStringLiteral("x"), QStringLiteral("y")}, rows);
        int state = 0;
        // "Adams" and "adams" are equal without regard to case, so the keys decide and CO comes
        // before ID, although ID was listed first.
        SortGridByColumn(g.grid, state, 0);
        EXPECT_EQ(columnTexts(*g.grid, 1), (QStringList{QStringLiteral("CO"), QStringLiteral("ID"), QStringLiteral("OR")}));
        // Descending turns the key round along with the name, so ID now comes before CO.
        SortGridByColumn(g.grid, state, 0);
        EXPECT_EQ(columnTexts(*g.grid, 1), (QStringList{QStringLiteral("OR"), QStringLiteral("ID"), QStringLiteral("CO")}));
    }
    {
        // A "State" column takes the two columns to its right: the third decides here.
        QList<QStringList> states = rows;
        // With the same second key in both Adams rows, only the third column, "2" against "1", can
        // put row "a" before row "b".
        states[0][1] = states[1][1] = QStringLiteral("K");
        Grid g({QStringLiteral("My State"), QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("y")}, states);
        int state = 0;
        SortGridByColumn(g.grid, state, 0);
        EXPECT_EQ(columnTexts(*g.grid, 3), (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    }
    {
        // Other columns, and every column of msgCalls, sort alone; ties keep their order.
        QList<QStringList> twoColumns;
        // The rows are cut to two cells to fit the two titles below.
        for (const QStringList& row : rows)
            twoColumns << row.mid(0, 2);
        Grid g({QStringLiteral("His County"), QStringLiteral("County Key")}, twoColumns, "msgCalls");
        int state = 0;
        // With the key left out of the sort, the two Adams rows tie and ID stays ahead of CO, the
        // opposite of the result for msgTest above.
        SortGridByColumn(g.grid, state, 0);
        EXPECT_EQ(columnTexts(*g.grid, 1), (QStringList{QStringLiteral("ID"), QStringLiteral("CO"), QStringLiteral("OR")}));
    }
    // A State column at 23 of 25 has just one column to its right, so the key list stops at 24
    // instead of running past the end.
    EXPECT_EQ(GridRules::SortKeyColumns(QStringLiteral("msgBook"), QStringLiteral("State"), 23, 25), (QList<int>{23, 24}));
}

TEST(GridHelpers, HighlightMovesFromRowToRow)
{
    TestSession ts;
    const clsSettings& settings = ts.session().userSettings();
    // The second record has no name, so its second cell starts without an item and highlighting
    // has to create one.
    Grid g({QStringLiteral("Call"), QStringLiteral("Name")},
           {{QStringLiteral("W1A"), QStringLiteral("a")}, {QStringLiteral("W1B")}, {QStringLiteral("W1C"), QStringLiteral("c")}});
    const QColor highlight = g.grid->palette().color(QPalette::Highlight);
    const QColor lockedBack = ColorApplier::ToQColor(settings.InputBoxLockedBackColor());

    // The arguments are the row to highlight and the row highlighted before; 0 for the latter
    // means there was none.
    HighlightGridRow(g.grid, 2, 0, settings);
    // Row 2 is the second record; its empty cell is coloured too.
    ASSERT_NE(g.grid->item(1, 1), nullptr);
    EXPECT_EQ(g.grid->item(1, 0)->background().color(), highlight);
    EXPECT_EQ(g.grid->item(1, 1)->background().color(), highlight);
    EXPECT_EQ(g.grid->item(1, 0)->foreground().color(), g.grid->palette().color(QPalette::HighlightedText));

    HighlightGridRow(g.grid, 3, 2, settings);
    EXPECT_EQ(g.grid->item(1, 0)->background().color(), lockedBack);
    EXPECT_EQ(g.grid->item(1, 0)->foreground().color(), ColorApplier::ToQColor(settings.InputBoxTextColor()));
    EXPECT_EQ(g.grid->item(2, 0)->background().color(), highlight);

    // Row 0 (the titles) only clears the previous row; a previous row past the end is ignored.
    HighlightGridRow(g.grid, 0, 3, settings);
    EXPECT_EQ(g.grid->item(2, 0)->background().color(), lockedBack);
    // Row 7 does not exist in a grid of three records; the row count shows that the grid was not
    // made longer to hold it.
    HighlightGridRow(g.grid, 1, 7, settings);
    EXPECT_EQ(g.grid->rowCount(), 3);
    EXPECT_EQ(g.grid->item(0, 0)->background().color(), highlight);
}

// A record view: the rows kept once, their cells made only when asked for.
struct View {
    // The order of these members matters: the view is made inside the parent, the model is taken
    // from the view, and the rows must be filled before the constructor hands their number to the
    // model.
    QWidget parent;
    QTableView* view;
    RecordListModel* model;
    QList<QStringList> rows;
    mutable int cellsMade = 0;

    View(const QStringList& titles, QList<QStringList> records)
        : view(MakeRecordView(QStringLiteral("msgTest"), &parent))
        , model(RecordModelOf(view))
        , rows(std::move(records))
    {
        model->setTitles(titles);
        // The model keeps this function and calls it later, and it reads the rows through this
        // object, so the View must outlive every request for a cell. A column past the end of a
        // short row gives an empty string.
        model->setRecords(int(rows.size()), [this](int r, int c) {
            ++cellsMade;
            return rows[r].value(c);
        });
    }
    QStringList column(int c) const
    {
        // Reads through the model, whose order follows the sort; the stored rows keep the order
        // they were given in.
        QStringList texts;
        for (int r = 0; r < model->rowCount(); ++r)
            texts << model->index(r, c).data().toString();
        return texts;
    }
};

TEST(GridHelpers, RecordViewSortsItsRowsWithTheirColoursAndChangedTexts)
{
    TestSession ts;
    const clsSettings& settings = ts.session().userSettings();
    View v({QStringLiteral("Call"), QStringLiteral("Name")},
           {{QStringLiteral("w1b"), QStringLiteral("x")}, {QStringLiteral("K2A"), QStringLiteral("y")}, {QStringLiteral("W1A")}});
    EXPECT_EQ(v.cellsMade, 0) << "nothing is made before it is shown";
    EXPECT_FALSE(v.model->index(2, 1).data().isValid()) << "an empty cell holds nothing";

    HighlightGridRow(v.view, 1, 0, settings); // w1b
    // The model counts from 0, so this is the second record, while the highlight call above counts
    // from 1 and means the first.
    v.model->setText(1, 1, QStringLiteral("changed")); // K2A's name
    int state = 0;
    EXPECT_EQ(SortGridByColumn(v.view, state, 0), GridRules::SortAscending);
    EXPECT_EQ(v.column(0), (QStringList{QStringLiteral("K2A"), QStringLiteral("W1A"), QStringLiteral("w1b")}));
    EXPECT_EQ(v.column(1), (QStringList{QStringLiteral("changed"), QString(), QStringLiteral("x")}));
    const QColor highlight = v.view->palette().color(QPalette::Highlight);
    // w1b was highlighted as the first row and is now the last, so the colour has moved with its
    // record.
    EXPECT_EQ(v.model->index(2, 1).data(Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_FALSE(v.model->index(0, 0).data(Qt::BackgroundRole).isValid());

    // The highlight moves on to the first row; the row it leaves takes the input colours.
    HighlightGridRow(v.view, 1, 3, settings);
    EXPECT_EQ(v.model->index(0, 0).data(Qt::BackgroundRole).value<QBrush>().color(), highlight);
    EXPECT_EQ(v.model->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(),
              ColorApplier::ToQColor(settings.InputBoxLockedBackColor()));

    EXPECT_EQ(SortGridByColumn(v.view, state, 0), GridRules::SortDescending);
    EXPECT_EQ(v.column(0), (QStringList{QStringLiteral("w1b"), QStringLiteral("W1A"), QStringLiteral("K2A")}));
    // The row is counted in the order now shown, so W1A goes. K2A keeps its changed text although
    // its place shifts.
    v.model->removeRecordRow(1);
    EXPECT_EQ(v.column(0), (QStringList{QStringLiteral("w1b"), QStringLiteral("K2A")}));
    EXPECT_EQ(v.column(1), (QStringList{QStringLiteral("x"), QStringLiteral("changed")}));
}

TEST(GridHelpers, RecordViewKeepsItsColumnsWhenListedAgain)
{
    View v({QStringLiteral("Call"), QStringLiteral("Key"), QStringLiteral("Name")}, {{QStringLiteral("W1A"), QStringLiteral("k"), QStringLiteral("Al")}});
    v.view->setColumnHidden(1, true);
    v.view->setColumnWidth(2, 123);
    // Listing again sets the titles as well as the rows; neither step may bring back the hidden
    // column or reset the width.
    v.model->setTitles({QStringLiteral("Call"), QStringLiteral("Key"), QStringLiteral("Name")});
    v.model->setRows({{QStringLiteral("W1B"), QStringLiteral("k"), QStringLiteral("Bo")}, {QStringLiteral("W1C")}});
    EXPECT_TRUE(v.view->isColumnHidden(1));
    EXPECT_EQ(v.view->columnWidth(2), 123);
    EXPECT_EQ(v.column(0), (QStringList{QStringLiteral("W1B"), QStringLiteral("W1C")}));

    // Widening looks at every record, the longest text of a column deciding, up to twice the
    // width the column had.
    const QList<QStringList> texts = {{QStringLiteral("W1A"), QStringLiteral("k"), QStringLiteral("A")},
                                      {QStringLiteral("W1A and a great many more words"), QStringLiteral("k"), QStringLiteral("B")}};
    v.view->setColumnWidth(0, 40);
    const int name = v.view->columnWidth(2);
    // The texts come from the function passed in, not from the model, which holds other records
    // here. The long text needs more than 80 pixels, so column 0 stops at twice its 40, while
    // column 2 has only short texts and keeps its width.
    WidenGridColumns(v.view, int(texts.size()), [&](int r, int c) { return texts[r].value(c); });
    EXPECT_EQ(v.view->columnWidth(0), 80);
    EXPECT_EQ(v.view->columnWidth(2), name);
}

} // namespace

} // namespace grid_helpers_test
