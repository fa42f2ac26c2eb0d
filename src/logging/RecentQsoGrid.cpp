// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/RecentQsoGrid.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/QsoListLoader.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"

#include <algorithm>

namespace {

bool isYes(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

QString frequencyText(const QString& stored, int decimals)
{
    // Negative decimals mean the text as stored, and text that is no number is shown unchanged
    // too. With 4 decimals "14.05" becomes "14.0500".
    if (decimals < 0)
        return stored;
    bool ok = false;
    const double value = stored.toDouble(&ok);
    return ok ? QString::number(value, 'f', decimals) : stored;
}

qint64 qsoIdOf(const QStringList& row)
{
    // Undoes the padding that RowOf gives the cell: "   123" becomes 123.
    return row.at(RecentQsoGrid::QsoId).trimmed().toLongLong();
}

} // namespace

RecentQsoGrid::RecentQsoGrid(Session& session)
    : m_session(session)
{
}

QStringList RecentQsoGrid::RowOf(const clsQSO& qso, const QString& shortDateFormat, int frequencyDecimals, bool withSubMode)
{
    QStringList row;
    row.reserve(ColumnCount);
    // All cells are created first, because the assignments below go by column index; columns 0 and
    // 24 stay empty.
    for (int i = 0; i < ColumnCount; ++i)
        row << QString();
    const QDate date = qso.LogDate();
    const QString time = clsQSO::TimeText(qso.LogTime());
    row[Date] = date.isValid() ? ShortDateText(date, shortDateFormat) : QString();
    row[Time] = time;
    row[Call] = qso.LogCall();
    row[HisState] = qso.State();
    row[HisCounty] = qso.County();
    row[MyState] = qso.StateMine();
    row[MyCounty] = qso.CountyMine();
    row[HisRst] = qso.RSTHis();
    row[MyRst] = qso.RSTMine();
    row[Band] = qso.Band();
    row[Frequency] = frequencyText(qso.Frequency(), frequencyDecimals);
    row[Mode] = qso.Mode().trimmed();
    row[SubMode] = withSubMode ? qso.SubMode() : QString();
    row[OperationHis] = qso.OperationHis();
    row[OperationMine] = qso.OperationMine();
    row[Qrp] = qso.QRP();
    row[Yl] = qso.YL();
    row[BigRig] = qso.BigRig();
    // Right-aligned in six places, so that a text sort orders QSO IDs.
    row[QsoId] = QStringLiteral("%1").arg(qso.QSOID(), 6);
    // Fixed texts, the same in each row; the Column enum has no names for these two.
    row[20] = QStringLiteral("yyyy");
    row[21] = QStringLiteral("xxx");
    row[CallId] = QString::number(qso.CallID());
    // With year, month and day in that order and zero-padded, comparing the texts compares the
    // dates. A QSO without a valid date gets a lone apostrophe, which sorts below the digits and
    // so ends up last in the newest-first order.
    row[SortKey] = date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) + QLatin1Char(' ') + time : QStringLiteral("'");
    return row;
}

void RecentQsoGrid::LoadRecentQSOs()
{
    m_rows.clear();
    colQSO list;
    QsoListLoader::Selection newest;
    // The limit is applied after sorting, so the descending order is what picks the newest QSOs;
    // ascending would give the oldest.
    newest.orderBy = QStringLiteral("q.[QSO ID] DESC");
    newest.limit = LoadedRows;
    QsoListLoader(m_session).load(newest, list);
    const QString& format = m_session.commonValues().shortDateFormat;
    // Listed largest QSO ID first; kept smallest first. Four decimals, as a posted row shows
    // them, so 7.0565 reads the same after a restart.
    for (const std::shared_ptr<clsQSO>& qso : list)
        m_rows.prepend(RowOf(*qso, format, 4, false));
    // Numbered only now, since each prepend above moved the rows already there.
    retrack();
}

void RecentQsoGrid::AddRecentRow(clsQSO& qso)
{
    AppendRow(MakeRecentRow(qso));
}

void RecentQsoGrid::AppendRow(const QStringList& row)
{
    m_rows << row;
    // The row is already in m_rows, so the new size is its number counted from 1: after five
    // loaded rows the next one is row 6.
    LoggingState::of(m_session).recentTracking().Add(int(m_rows.size()), QString::number(qsoIdOf(row)));
}

QStringList RecentQsoGrid::MakeRecentRow(clsQSO& qso) const
{
    const colCountyHunters& directory = CountyHunterDirectory::of(m_session).directory();
    const auto isYl = [&](const QString& key) {
        const colCountyHunters::Record entry = directory.find(key);
        return entry && entry->IsYl();
    };
    // The directory is searched under the call itself and under the call with "_1" added, and
    // either entry can set the flag. This changes the caller's QSO, and it has to come before
    // RowOf, which reads the YL text from it.
    qso.setYL(isYl(qso.LogCall()) || isYl(qso.LogCall() + QStringLiteral("_1")) ? QStringLiteral("Yes") : QStringLiteral("No"));
    // "No" says the station is a big rig that was not counted as one for this QSO; for any
    // other station the flag does not apply. The station is the QSO's own, not whichever
    // record a look-up last filled.
    QString bigRig = QStringLiteral("N/A");
    if (isYes(qso.BigRig())) {
        bigRig = QStringLiteral("Yes");
    } else {
        // Finding the call is not enough: unless the entry also has the QSO's Call ID, "N/A"
        // stands.
        const colCountyHunters::Record entry = directory.find(qso.LogCall());
        if (entry && entry->CallID() == qso.CallID() && entry->IsBigRig())
            bigRig = QStringLiteral("No");
    }
    QStringList row = RowOf(qso, m_session.commonValues().shortDateFormat, 4, false);
    // The chosen text replaces the cell only; the QSO keeps its own big-rig value.
    row[BigRig] = bigRig;
    return row;
}

bool RecentQsoGrid::RecentRowsChangeQSO(qint64 qsoId)
{
    const int row = LoggingState::of(m_session).recentTracking().Item(QString::number(qsoId)).Row();
    // Rows count from 1, so 0 and a number past the end are both turned away before m_rows is
    // indexed with row - 1.
    if (row <= 0 || row > m_rows.size())
        return false;
    colQSO list;
    QsoListLoader::Selection one;
    one.where = QStringLiteral("q.[QSO ID] = ?");
    one.params = {qsoId};
    QsoListLoader(m_session).load(one, list);
    // The QSO is tracked but no longer in the log: its shown row stays as it was.
    if (list.Count() == 0)
        return false;
    // Unlike a loaded or posted row, this one shows the frequency as stored and fills in the sub
    // mode.
    QStringList changed = RowOf(*list.Item(0), m_session.commonValues().shortDateFormat, -1, true);
    // The QRP and YL texts stay as the row had them.
    QStringList& shown = m_rows[row - 1];
    changed[Qrp] = shown[Qrp];
    changed[Yl] = shown[Yl];
    shown = changed;
    return true;
}

bool RecentQsoGrid::RecentRowsDeleteQSO(qint64 qsoId)
{
    colGridRows& tracking = LoggingState::of(m_session).recentTracking();
    const int row = tracking.Item(QString::number(qsoId)).Row();
    if (row <= 0 || row > m_rows.size())
        return false;
    m_rows.removeAt(row - 1);
    // The rows after it move up by one.
    retrack();
    return true;
}

QList<QStringList> RecentQsoGrid::shownRows() const
{
    // A copy is sorted, because the tracking list's row numbers depend on the order of m_rows.
    QList<QStringList> rows = m_rows;
    std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
        const int byTime = QString::compare(a.at(SortKey), b.at(SortKey), Qt::CaseInsensitive);
        if (byTime != 0)
            return byTime > 0;
        // IDs are compared as numbers. Both comparisons are strict, as the sort needs: no row
        // comes before itself.
        return qsoIdOf(a) > qsoIdOf(b);
    });
    return rows;
}

void RecentQsoGrid::retrack()
{
    LoggingState& state = LoggingState::of(m_session);
    state.resetRecentTracking();
    // Fetched after the reset, so it does not matter whether that empties the list or replaces it.
    colGridRows& tracking = state.recentTracking();
    for (int i = 0; i < m_rows.size(); ++i)
        tracking.Add(i + 1, QString::number(qsoIdOf(m_rows[i])));
}
