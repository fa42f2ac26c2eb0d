// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "runs/clsLogGrid.h"
#include "runs/screens/ContestGridModel.h"
#include "support/TestSession.h"
#include "widgets/GridHelpers.h"

#include <QBrush>
#include <QTableView>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

// The contest grid as a table of items, one for each cell made when the grid is filled: its
// text, centred, an entry row's cells green on black and an unknown call yellow. The model must
// show every cell as this table does.
void fillWithItems(QTableWidget& table, const clsLogGrid& grid)
{
    table.clear();
    table.setColumnCount(clsLogGrid::ColumnCount);
    QStringList headers;
    for (const clsLogGrid::ColumnSpec& c : grid.columns())
        headers << c.header;
    table.setHorizontalHeaderLabels(headers);
    table.setRowCount(grid.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        for (int c = 0; c < clsLogGrid::ColumnCount; ++c) {
            auto* item = new QTableWidgetItem(grid.text(r, c));
            item->setTextAlignment(Qt::AlignCenter);
            switch (grid.colour(r, c)) {
            case clsLogGrid::CellColour::Entry:
                item->setBackground(QColor(0x00, 0xFF, 0x00));
                item->setForeground(Qt::black);
                break;
            case clsLogGrid::CellColour::UnknownCall:
                item->setBackground(QColor(0xFF, 0xFF, 0x00));
                item->setForeground(Qt::black);
                break;
            case clsLogGrid::CellColour::Plain:
                break;
            }
            table.setItem(r, c, item);
        }
    }
}

// An entry row's cells given their colours back on the table of items after a reset of its row.
void restoreWithItems(QTableWidget& table, const clsLogGrid& grid, int row)
{
    for (int c = 0; c < clsLogGrid::ColumnCount; ++c) {
        const clsLogGrid::CellColour colour = grid.colour(row, c);
        if (colour == clsLogGrid::CellColour::Plain)
            continue;
        table.item(row, c)->setBackground(colour == clsLogGrid::CellColour::Entry ? QColor(0x00, 0xFF, 0x00) : QColor(0xFF, 0xFF, 0x00));
        table.item(row, c)->setForeground(Qt::black);
    }
}

// What a view draws from one value of a cell.
std::string shownAs(const QVariant& value, int role)
{
    if (!value.isValid())
        return "nothing";
    switch (role) {
    case Qt::TextAlignmentRole: return "alignment " + std::to_string(value.toInt());
    case Qt::ForegroundRole:
    case Qt::BackgroundRole: {
        const QBrush brush = value.value<QBrush>();
        return "brush " + brush.color().name(QColor::HexArgb).toStdString() + " style " + std::to_string(int(brush.style()));
    }
    default: return "text '" + value.toString().toStdString() + "'";
    }
}

void expectSameCells(const QTableWidget& items, const QTableView& view, const char* step)
{
    SCOPED_TRACE(step);
    const QAbstractItemModel* expected = items.model();
    const QAbstractItemModel* model = view.model();
    ASSERT_EQ(model->rowCount(), expected->rowCount());
    ASSERT_EQ(model->columnCount(), expected->columnCount());
    for (int c = 0; c < expected->columnCount(); ++c)
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), expected->headerData(c, Qt::Horizontal).toString()) << "title " << c;
    const int roles[] = {Qt::DisplayRole,  Qt::EditRole,       Qt::TextAlignmentRole, Qt::ForegroundRole, Qt::BackgroundRole,
                         Qt::DecorationRole, Qt::CheckStateRole, Qt::FontRole,          Qt::ToolTipRole};
    for (int r = 0; r < expected->rowCount(); ++r) {
        for (int c = 0; c < expected->columnCount(); ++c) {
            for (int role : roles)
                EXPECT_EQ(shownAs(model->index(r, c).data(role), role), shownAs(expected->index(r, c).data(role), role))
                    << "row " << r << ", column " << c << ", role " << role;
        }
    }
}

// A stored QSO of W2DEF with every field as the log holds it.
void store(clsQSO& qso, qint64 id)
{
    qso.setQSOID(id);
    qso.setLogCall(QStringLiteral("W2DEF"));
    qso.setCallID(12);
    qso.setState(QStringLiteral("VA"));
    qso.setCounty(QStringLiteral("Arlington"));
    qso.setStateMine(QStringLiteral("IA"));
    qso.setCountyMine(QStringLiteral("O'Brien"));
    qso.setCountyIDHis(1204);
    qso.setCountyIDMine(595);
    qso.setLogDate(QDate(2026, 2, 3));
    qso.setLogTime(QStringLiteral("0905"));
    qso.setFrequency(QStringLiteral("14.336"));
    qso.setMode(QStringLiteral("SSB"));
    qso.setBand(QStringLiteral("20"));
    qso.setRSTHis(QStringLiteral("59"));
    qso.setRSTMine(QStringLiteral("59"));
    qso.setOperationHis(QStringLiteral("M"));
    qso.setOperationMine(QStringLiteral("F"));
    qso.setBigRig(QStringLiteral("No"));
}

// Rows of every kind with the odd values a log holds: padded and empty texts, no time or date,
// a frequency that is no number, big-rig marks that are neither Yes nor No, a call of letters
// outside ASCII, an unknown call and a row that is all empty.
clsLogGrid oddGrid()
{
    clsLogGrid grid(QStringLiteral("DD/MM/YY"));
    clsQSO plain;
    store(plain, 1);
    grid.AddLoadedRow(plain);
    clsQSO padded;
    store(padded, 2);
    padded.setState(QStringLiteral(" va "));
    padded.setCounty(QStringLiteral("  Fairfax"));
    padded.setCountyMine(QStringLiteral("O'Brien   "));
    padded.setRSTMine(QStringLiteral(" 5 9"));
    padded.setBigRig(QString());
    padded.setLogDate(QDate(2024, 2, 29));
    padded.setLogTime(QStringLiteral("23:59:59"));
    grid.AddLoadedRow(padded);
    clsQSO odd;
    store(odd, 3);
    odd.setFrequency(QStringLiteral("fourteen"));
    odd.setBigRig(QStringLiteral(" odd "));
    odd.setLogDate(QDate());
    odd.setLogTime(QString());
    odd.setMode(QString());
    odd.setSubMode(QStringLiteral("USB"));
    odd.setLogCall(QStringLiteral("ØZ1ÆØÅ/P"));
    odd.setCallID(0);
    grid.AddLoadedRow(odd);
    clsQSO big;
    store(big, 4);
    big.setBigRig(QStringLiteral("Yes"));
    grid.AddLoadedRow(big);
    clsQSO posted;
    store(posted, 5);
    grid.AddPostedRow(posted, true);
    clsQSO postedForNoBigRig;
    store(postedForNoBigRig, 6);
    grid.AddPostedRow(postedForNoBigRig, false);

    clsLogGrid::Entry known;
    known.calls = QStringLiteral("N3GHI");
    known.hisState = QStringLiteral("VA");
    known.hisCounty = QStringLiteral("Fairfax");
    known.rstHis = known.rstMine = QStringLiteral("599");
    known.operationHis = QStringLiteral("M");
    known.operationMine = QStringLiteral("F");
    known.bigRig = true;
    known.hisCountyId = 1205;
    known.callId = 13;
    grid.AddEntryRow(known);
    clsLogGrid::Entry unknown;
    unknown.calls = QStringLiteral("W9NEW");
    unknown.hisCountyId = clsLogGrid::NoHisCounty;
    unknown.callId = -1;
    grid.AddEntryRow(unknown);
    grid.InsertEmptyRowAbove(3);
    return grid;
}

class ContestGridModelTest : public ::testing::Test
{
protected:
    TestSession t;
    const clsSettings& settings() { return t.session().userSettings(); }
};

TEST_F(ContestGridModelTest, EveryCellShowsAsTheTableOfItemsShowsIt)
{
    const clsLogGrid grid = oddGrid();
    QTableWidget items;
    fillWithItems(items, grid);
    QTableView view;
    auto* model = new ContestGridModel(&view);
    view.setModel(model);
    model->show(grid);
    ASSERT_EQ(model->rowCount(), 9);
    ASSERT_EQ(grid.row(0).entry.callId, -1) << "the unknown call's entry row is on top";
    expectSameCells(items, view, "filled");

    // Rows as the user counts them: 1 is the first row under the titles.
    HighlightGridRow(&items, 1, 0, settings());
    HighlightGridRow(&view, 1, 0, settings());
    expectSameCells(items, view, "the entry row of the unknown call highlighted");
    HighlightGridRow(&items, 6, 1, settings());
    HighlightGridRow(&view, 6, 1, settings());
    expectSameCells(items, view, "a loaded row highlighted, the entry row reset");
    restoreWithItems(items, grid, 0);
    model->restoreOwnColours(0);
    expectSameCells(items, view, "the entry row's own colours back");
    HighlightGridRow(&items, 2, 6, settings());
    HighlightGridRow(&view, 2, 6, settings());
    ResetGridRowColours(&items, 2, settings());
    ResetGridRowColours(&view, 2, settings());
    restoreWithItems(items, grid, 1);
    model->restoreOwnColours(1);
    expectSameCells(items, view, "the known call's entry row highlighted, then given its colours back");
    restoreWithItems(items, grid, 5);
    model->restoreOwnColours(5);
    expectSameCells(items, view, "a loaded row keeps its reset colours");

    fillWithItems(items, grid);
    model->show(grid);
    expectSameCells(items, view, "filled again");
}

// The view is shown the grid as it stood: rows the grid gains or loses later are not the view's
// until the grid is shown again.
TEST_F(ContestGridModelTest, TheGridIsShownAsItStoodUntilShownAgain)
{
    clsLogGrid grid = oddGrid();
    ContestGridModel model;
    model.show(grid);
    const QString firstCall = grid.text(0, clsLogGrid::ColCall);
    clsLogGrid::Entry newer;
    newer.calls = QStringLiteral("K0NEW");
    grid.AddEntryRow(newer);
    grid.DeleteRow(5);
    grid.ShowFullGrid();
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.index(0, clsLogGrid::ColCall).data().toString(), firstCall);
    EXPECT_EQ(model.shown().columns().at(clsLogGrid::ColCallId).width, 0);
    model.show(grid);
    EXPECT_EQ(model.rowCount(), 9);
    EXPECT_EQ(model.index(0, clsLogGrid::ColCall).data().toString(), QStringLiteral("K0NEW"));
    EXPECT_EQ(model.shown().columns().at(clsLogGrid::ColCallId).width, clsLogGrid::IdColumnWidth);
}

} // namespace
