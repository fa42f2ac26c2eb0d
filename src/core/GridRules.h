// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <Qt>

// The rules behind the shared grid helpers, without any widget: the QSO grid's columns, how big
// a grid may be within the room on its screen, which columns a header click sorts by, and the
// order of the sorted rows.
namespace GridRules {

constexpr int TwipsPerPixel = 15;
// Sort states a screen keeps per grid: text without regard to case, ascending or descending.
constexpr int SortAscending = 5;
constexpr int SortDescending = 6;
// Height of the QSO grid's title row.
constexpr int QsoTitleRowTwips = 500;
// Alignment codes of a grid column (left/centre/right by top/centre/bottom).
constexpr int AlignLeftCenter = 1;
constexpr int AlignCenterCenter = 4;

struct Column {
    QString title;
    int widthTwips = 0; // 0: hidden
};

// The 25 columns of a log screen's QSO grid; "Date For Sorting" shows only in Test Mode.
QList<Column> QsoGridColumns(bool testMode);

struct Size {
    int widthTwips = 0;
    int heightTwips = 0;
    // The rows do not fit above the limit: the grid ends at the limit and scrolls.
    bool overflows = false;
};

// Size of a grid whose columns add up to columnsTwips and rows (title row included) to
// rowsTwips, standing at topTwips with its bottom edge allowed down to lowestBottomTwips.
// A flat grid has a thinner border than a three-dimensional one.
Size SizeFor(int columnsTwips, int rowsTwips, int topTwips, int lowestBottomTwips, bool flat);

// Qt alignment of a column alignment code (0 to 8; anything else is left and centred vertically).
Qt::Alignment AlignmentOf(int code);

// The columns a click on column sorts by: a "State" column with the two columns to its right, a
// "County" column with the one to its right (their hidden key columns), any other column alone.
// The grid msgCalls sorts every column alone. Key columns stop at the last column.
QList<int> SortKeyColumns(const QString& gridName, const QString& title, int column, int columnCount);

// 6 after 5, 5 after anything else.
int NextSortState(int state);

// The order of rows (indexes into keys) sorted by their key texts, column by column, without
// regard to case; rows with equal keys keep their order.
QList<int> SortedRowOrder(const QList<QStringList>& keys, bool descending);

// Twips to whole pixels, rounded up so a border or title is never cut.
int ToPixels(int twips);
int ToTwips(int pixels);

} // namespace GridRules
