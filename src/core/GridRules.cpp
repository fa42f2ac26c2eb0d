// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/GridRules.h"

#include <algorithm>
#include <numeric>

namespace GridRules {

// Widths are in twips. The order matters beyond looks: SortKeyColumns takes neighbouring columns
// as further keys, so each state must stay directly before its county. Test mode changes only the
// width of "Date For Sorting".
QList<Column> QsoGridColumns(bool testMode)
{
    return {
        {QStringLiteral("Dummy"), 0},
        {QStringLiteral("Date"), 700},
        {QStringLiteral("Time"), 540},
        {QStringLiteral("Call"), 800},
        {QStringLiteral("His State"), 450},
        {QStringLiteral("His County"), 1240},
        {QStringLiteral("My State"), 450},
        {QStringLiteral("My County"), 1240},
        {QStringLiteral("His RST"), 450},
        {QStringLiteral("My RST"), 450},
        {QStringLiteral("Band"), 470},
        {QStringLiteral("Freq."), 670},
        {QStringLiteral("Mode"), 950},
        {QStringLiteral("Sub Mode"), 700},
        {QStringLiteral("Opr His"), 350},
        {QStringLiteral("Opr Mine"), 370},
        {QStringLiteral("QRP"), 400},
        {QStringLiteral("YL"), 400},
        {QStringLiteral("Big Rig"), 400},
        {QStringLiteral("QSO ID"), 700},
        {QStringLiteral("His County ID"), 0},
        {QStringLiteral("My County ID"), 0},
        {QStringLiteral("Call ID"), 0},
        {QStringLiteral("Date For Sorting"), testMode ? 2000 : 0},
        {QStringLiteral("First Name"), 0},
    };
}

// Expects topTwips to lie above lowestBottomTwips, because the height of a grid that does not fit
// is the distance between them.
Size SizeFor(int columnsTwips, int rowsTwips, int topTwips, int lowestBottomTwips, bool flat)
{
    // Border allowance, and the room a vertical scroll bar takes beside the columns.
    const int border = flat ? 90 : 130;
    const int scrollBarWidth = flat ? 270 : 320;
    const int plainWidth = flat ? 20 : 100;

    Size size;
    size.heightTwips = rowsTwips + border;
    // With flat set, rows of 3000, top 1000 and lowest bottom 3500, the height of 3090 would end
    // at 4090. It is cut to 2500 and the width gains 270 for the scroll bar. A grid ending exactly
    // at the limit still fits.
    if (topTwips + size.heightTwips > lowestBottomTwips) {
        size.heightTwips = lowestBottomTwips - topTwips;
        size.widthTwips = columnsTwips + scrollBarWidth;
        size.overflows = true;
    } else {
        size.widthTwips = columnsTwips + plainWidth;
    }
    return size;
}

Qt::Alignment AlignmentOf(int code)
{
    static const Qt::Alignment horizontal[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
    static const Qt::Alignment vertical[] = {Qt::AlignTop, Qt::AlignVCenter, Qt::AlignBottom};
    // Keeps both table lookups below within their three entries.
    if (code < 0 || code > 8)
        return Qt::AlignLeft | Qt::AlignVCenter;
    // The quotient picks the column of the alignment and the remainder the row: code 5 gives 1 and
    // 2, so centred at the bottom.
    return horizontal[code / 3] | vertical[code % 3];
}

QList<int> SortKeyColumns(const QString& gridName, const QString& title, int column, int columnCount)
{
    // Number of columns to the right that serve as further sort keys. State is tested before
    // County, so a title with both words gets two; the msgCalls grid gets none.
    int extra = 0;
    if (gridName.compare(QLatin1String("msgCalls"), Qt::CaseInsensitive) != 0) {
        if (title.contains(QLatin1String("State"), Qt::CaseInsensitive))
            extra = 2;
        else if (title.contains(QLatin1String("County"), Qt::CaseInsensitive))
            extra = 1;
    }
    QList<int> columns;
    // Stops at the last column: a County title in column 5 of 6 yields column 5 alone.
    for (int c = column; c <= column + extra && c < columnCount; ++c)
        columns << c;
    return columns;
}

int NextSortState(int state)
{
    // Any state other than ascending, an unsorted grid's included, turns to ascending.
    return state == SortAscending ? SortDescending : SortAscending;
}

// Moves no rows: the result lists source row indexes in display order. Keys compare as text, so
// "10" sorts before "9".
QList<int> SortedRowOrder(const QList<QStringList>& keys, bool descending)
{
    QList<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    const auto compare = [&keys](int a, int b) {
        const QStringList& ka = keys[a];
        const QStringList& kb = keys[b];
        for (qsizetype i = 0; i < std::min(ka.size(), kb.size()); ++i) {
            const int c = ka[i].compare(kb[i], Qt::CaseInsensitive);
            if (c != 0)
                return c;
        }
        // When the shared keys are equal, the row with fewer keys counts as smaller.
        return int(ka.size() - kb.size());
    };
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int c = compare(a, b);
        // Swapping the test instead of reversing the result keeps equal rows in their original
        // order in both directions.
        return descending ? c > 0 : c < 0;
    });
    return order;
}

int ToPixels(int twips)
{
    // Rounds up, so any positive width keeps at least one pixel, while zero-width columns stay at
    // zero.
    return twips <= 0 ? 0 : (twips + TwipsPerPixel - 1) / TwipsPerPixel;
}

int ToTwips(int pixels)
{
    return pixels * TwipsPerPixel;
}

} // namespace GridRules
