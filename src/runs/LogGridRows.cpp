#include "runs/LogGridRows.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "core/GridRules.h"

#include <algorithm>
#include <limits>

namespace {

const QString GridName = QStringLiteral("msgQSOGrid");

QString frequencyText(const QString& stored)
{
    bool ok = false;
    const double mhz = stored.trimmed().toDouble(&ok);
    return ok ? QString::number(mhz, 'f', 4) : stored.trimmed();
}

} // namespace

QString LogGridRows::renameNote()
{
    return QStringLiteral("* 'Shannon SD' renamed to 'Oglala Lakota SD' on 5/1/2015");
}

void LogGridRows::load(const colQSO& list, const QString& shortDateFormat)
{
    m_rows.clear();
    m_rows.reserve(list.Count());
    m_renamed = false;
    for (const std::shared_ptr<clsQSO>& q : list) {
        m_rows << q;
        if (q->CountyIDHis() == RenamedCountyId)
            m_renamed = true;
    }
    m_shortDateFormat = shortDateFormat;
    m_sortedColumn = 0;
}

void LogGridRows::clear()
{
    m_rows.clear();
    m_renamed = false;
    m_sortedColumn = 0;
}

QString LogGridRows::title(int column)
{
    static const QList<GridRules::Column> columns = GridRules::QsoGridColumns(false);
    return column >= 0 && column < columns.size() ? columns.at(column).title : QString();
}

std::shared_ptr<clsQSO> LogGridRows::qso(int row) const
{
    return row >= 1 && row <= m_rows.size() ? m_rows.at(row - 1) : nullptr;
}

QString LogGridRows::text(int row, int column) const
{
    if (row == 0)
        return title(column);
    const std::shared_ptr<clsQSO> q = qso(row);
    if (!q)
        return {};
    switch (column) {
    case Date: return ShortDateText(q->LogDate(), m_shortDateFormat);
    case HisCounty:
        return q->CountyIDHis() == RenamedCountyId ? QStringLiteral("*") + q->County() : q->County();
    default: return cell(row, column).toString();
    }
}

QVariant LogGridRows::cell(int row, int column) const
{
    if (row == 0)
        return title(column);
    const std::shared_ptr<clsQSO> q = qso(row);
    if (!q)
        return {};
    switch (column) {
    case Dummy: return QString();
    case Date: return q->LogDate();
    case Time: return q->LogTime();
    case Call: return q->LogCall();
    case HisState: return q->State();
    case HisCounty: return q->County();
    case MyState: return q->StateMine();
    case MyCounty: return q->CountyMine();
    case HisRST: return q->RSTHis();
    case MyRST: return q->RSTMine();
    case Band: return q->Band();
    case Freq: return frequencyText(q->Frequency());
    case Mode: return q->Mode().trimmed();
    case SubMode: return q->SubMode().trimmed();
    case OprHis: return q->OperationHis();
    case OprMine: return q->OperationMine();
    case QRP: return q->QRP();
    case YL: return q->YL();
    case BigRig: return q->BigRig();
    case QSOID: return QStringLiteral("%1").arg(q->QSOID(), 6, 10, QLatin1Char('0'));
    case HisCountyID: return QString::number(q->CountyIDHis());
    case MyCountyID: return QString::number(q->CountyIDMine());
    case CallID: return QString::number(q->CallID());
    case DateForSorting: return FormatDateTimeForSQL(q->LogDate(), q->LogTime());
    case FirstName: return q->FirstName().isEmpty() ? QVariant() : QVariant(q->FirstName());
    default: return {};
    }
}

QString LogGridRows::recordCountText() const
{
    return QStringLiteral("Number of Records: ") + QString::number(qsoCount());
}

void LogGridRows::sortByHeader(int column)
{
    if (column <= 0 || column >= ColumnCount)
        return;
    const int keyColumn = column == Date ? int(DateForSorting) : column;
    if (keyColumn == DateForSorting) {
        sortByDateAndTime();
        return;
    }
    const QList<int> keyColumns = GridRules::SortKeyColumns(GridName, title(keyColumn), keyColumn, ColumnCount);
    QList<QStringList> keys;
    keys.reserve(m_rows.size());
    for (int r = 1; r <= m_rows.size(); ++r) {
        QStringList rowKeys;
        for (int c : keyColumns)
            rowKeys << text(r, c);
        keys << rowKeys;
    }
    m_sortState = GridRules::NextSortState(m_sortState);
    const QList<int> order = GridRules::SortedRowOrder(keys, m_sortState == GridRules::SortDescending);
    QList<std::shared_ptr<clsQSO>> sorted;
    sorted.reserve(m_rows.size());
    for (int i : order)
        sorted << m_rows.at(i);
    m_rows = std::move(sorted);
    m_sortedColumn = keyColumn;
}

void LogGridRows::sortByDateAndTime()
{
    // The order of the "YYYY/MM/DD HH:MM" texts, from numbers: a whole log sorts at once. A
    // QSO without a date ("'") comes before every date, as its text does.
    QList<QPair<qint64, int>> keys;
    keys.reserve(m_rows.size());
    for (int i = 0; i < m_rows.size(); ++i) {
        const clsQSO& q = *m_rows.at(i);
        const qint64 minutes = q.LogDate().isValid()
            ? q.LogDate().toJulianDay() * 1440 + std::max(0, clsQSO::TimeSeconds(q.LogTime())) / 60
            : std::numeric_limits<qint64>::min();
        keys.append({minutes, i});
    }
    m_sortState = GridRules::NextSortState(m_sortState);
    const bool descending = m_sortState == GridRules::SortDescending;
    // Equal keys keep their order either way.
    std::stable_sort(keys.begin(), keys.end(), [descending](const QPair<qint64, int>& a, const QPair<qint64, int>& b) {
        return descending ? a.first > b.first : a.first < b.first;
    });
    QList<std::shared_ptr<clsQSO>> sorted;
    sorted.reserve(m_rows.size());
    for (const auto& key : keys)
        sorted << m_rows.at(key.second);
    m_rows = std::move(sorted);
    m_sortedColumn = DateForSorting;
}
