// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogGridRows.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "core/GridRules.h"

#include <algorithm>
#include <limits>

namespace {

// Makes the cells of the QSO grid from its own colQSO and keeps the shown order apart from it, in
// m_order. Row lookups go through listPosition, so a sort replaces m_order and leaves the list
// itself as it was. cell gives the values and text the shown form, which the general sort also
// uses for its keys; dates are sorted by number instead. Both sorts step the same m_sortState,
// which load and clear leave alone, so the direction carries over to the next list.
const QString GridName = QStringLiteral("msgQSOGrid");

} // namespace

QString LogGridRows::renameNote()
{
    return QStringLiteral("* 'Shannon SD' renamed to 'Oglala Lakota SD' on 5/1/2015");
}

void LogGridRows::load(const colQSO& list, const QString& shortDateFormat)
{
    m_list = list;
    // An order left from the old list would point at the wrong rows of the new one, or past its
    // end.
    m_order.clear();
    m_renamed = list.holdsHisCounty(RenamedCountyId);
    m_shortDateFormat = shortDateFormat;
    m_sortedColumn = 0;
}

void LogGridRows::clear()
{
    m_list.Clear();
    m_order.clear();
    m_renamed = false;
    m_sortedColumn = 0;
}

QString LogGridRows::title(int column)
{
    // Built on the first call and shared by all later ones.
    static const QList<GridRules::Column> columns = GridRules::QsoGridColumns(false);
    return column >= 0 && column < columns.size() ? columns.at(column).title : QString();
}

const colQSO::Row* LogGridRows::listed(int row) const
{
    // Grid row 1 is shown index 0. The pointer leads into m_list, so it must not be kept across
    // load or clear.
    return row >= 1 && row <= qsoCount() ? &m_list.row(listPosition(row - 1)) : nullptr;
}

std::shared_ptr<clsQSO> LogGridRows::qso(int row) const
{
    return row >= 1 && row <= qsoCount() ? m_list.Item(listPosition(row - 1)) : nullptr;
}

qint64 LogGridRows::qsoId(int row) const
{
    const colQSO::Row* q = listed(row);
    return q ? q->qsoId : 0;
}

QString LogGridRows::text(int row, int column) const
{
    if (row == 0)
        return title(column);
    const colQSO::Row* q = listed(row);
    if (!q)
        return {};
    switch (column) {
    case Date: return ShortDateText(colQSO::date(*q), m_shortDateFormat);
    case HisCounty: {
        const QString& county = m_list.text(*q, colQSO::County);
        // Sort keys come from this text too, so the star counts whenever this column is a key.
        return q->countyIdHis == RenamedCountyId ? QStringLiteral("*") + county : county;
    }
    default: return cell(row, column).toString();
    }
}

QVariant LogGridRows::cell(int row, int column) const
{
    if (row == 0)
        return title(column);
    const colQSO::Row* q = listed(row);
    if (!q)
        return {};
    const auto text = [&](colQSO::Text which) -> const QString& { return m_list.text(*q, which); };
    switch (column) {
    case Dummy: return QString();
    case Date: return colQSO::date(*q);
    case Time: return text(colQSO::LogTime);
    case Call: return text(colQSO::LogCall);
    case HisState: return text(colQSO::State);
    case HisCounty: return text(colQSO::County);
    case MyState: return text(colQSO::StateMine);
    case MyCounty: return text(colQSO::CountyMine);
    case HisRST: return text(colQSO::RSTHis);
    case MyRST: return text(colQSO::RSTMine);
    case Band: return bandCell(text(colQSO::Band));
    case Freq: return frequencyCell(text(colQSO::Frequency));
    case Mode: return modeCell(text(colQSO::Mode));
    case SubMode: return text(colQSO::SubMode).trimmed();
    case OprHis: return text(colQSO::OperationHis);
    case OprMine: return text(colQSO::OperationMine);
    case QRP: return text(colQSO::QRP);
    case YL: return text(colQSO::YL);
    case BigRig: return text(colQSO::BigRig);
    // Padded with zeros to six digits: 123 gives "000123", and a longer ID keeps all its digits.
    case QSOID: return QStringLiteral("%1").arg(q->qsoId, 6, 10, QLatin1Char('0'));
    case HisCountyID: return QString::number(q->countyIdHis);
    case MyCountyID: return QString::number(q->countyIdMine);
    case CallID: return QString::number(q->callId);
    case DateForSorting: return FormatDateTimeForSQL(colQSO::date(*q), text(colQSO::LogTime));
    // An empty name gives an invalid QVariant, not an empty string; text() turns it back into an
    // empty string.
    case FirstName: return text(colQSO::FirstName).isEmpty() ? QVariant() : QVariant(text(colQSO::FirstName));
    default: return {};
    }
}

QString LogGridRows::recordCountText() const
{
    return QStringLiteral("Number of Records: ") + QString::number(qsoCount());
}

void LogGridRows::sortByHeader(int column)
{
    // Returning before the sort state is stepped means an ignored click doesn't flip the next
    // sort's direction.
    if (column <= 0 || column >= ColumnCount)
        return;
    // Short date texts would not sort by time: as text, "01/05/24" comes before "12/31/23".
    const int keyColumn = column == Date ? int(DateForSorting) : column;
    if (keyColumn == DateForSorting) {
        sortByDateAndTime();
        return;
    }
    const QList<int> keyColumns = GridRules::SortKeyColumns(GridName, title(keyColumn), keyColumn, ColumnCount);
    QList<QStringList> keys;
    keys.reserve(qsoCount());
    for (int r = 1; r <= qsoCount(); ++r) {
        QStringList rowKeys;
        for (int c : keyColumns)
            rowKeys << text(r, c);
        keys << rowKeys;
    }
    m_sortState = GridRules::NextSortState(m_sortState);
    const QList<int> order = GridRules::SortedRowOrder(keys, m_sortState == GridRules::SortDescending);
    std::vector<int> sorted;
    sorted.reserve(size_t(qsoCount()));
    // The sorted indices count rows as now shown, so they are translated through the old m_order,
    // which must stay untouched until the loop ends. With m_order {2, 0, 1} and order {1, 2, 0}
    // the result is {0, 1, 2}.
    for (int i : order)
        sorted.push_back(listPosition(i));
    m_order = std::move(sorted);
    m_sortedColumn = keyColumn;
}

void LogGridRows::sortByDateAndTime()
{
    // The order of the "YYYY/MM/DD HH:MM" texts, from numbers: a whole log sorts at once. A
    // QSO without a date ("'") comes before every date, as its text does.
    QList<QPair<qint64, int>> keys;
    keys.reserve(qsoCount());
    for (int i = 0; i < qsoCount(); ++i) {
        const colQSO::Row& q = m_list.row(listPosition(i));
        // Minutes since day 0. The division drops seconds, so 52530 and 52500 seconds both give
        // 875 and tie; a negative time counts as 0, the start of its day. The lowest qint64 puts
        // QSOs without a date first when ascending and last when descending.
        const qint64 minutes = q.day != colQSO::NoDay
            ? qint64(q.day) * 1440 + std::max(0, clsQSO::TimeSeconds(m_list.text(q, colQSO::LogTime))) / 60
            : std::numeric_limits<qint64>::min();
        keys.append({minutes, i});
    }
    m_sortState = GridRules::NextSortState(m_sortState);
    const bool descending = m_sortState == GridRules::SortDescending;
    // Equal keys keep their order either way.
    std::stable_sort(keys.begin(), keys.end(), [descending](const QPair<qint64, int>& a, const QPair<qint64, int>& b) {
        // Turning the comparison round, where reversing the finished list would also reverse the
        // ties.
        return descending ? a.first > b.first : a.first < b.first;
    });
    std::vector<int> sorted;
    sorted.reserve(size_t(qsoCount()));
    for (const auto& key : keys)
        sorted.push_back(listPosition(key.second));
    m_order = std::move(sorted);
    // Records the hidden sort column even when the "Date" header was clicked.
    m_sortedColumn = DateForSorting;
}
