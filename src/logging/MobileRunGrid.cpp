// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunGrid.h"
#include "core/CommonLookups.h"
#include "directory/CountyHunterDirectory.h"
#include "logging/MobileRunTimes.h"

#include <cmath>

QList<MobileRunGrid::ColumnSpec> MobileRunGrid::ColumnTable(const QString& teamMateCall)
{
    // With a blank team mate call the column stays in the table at width 0, so the columns after
    // it keep their positions.
    const QString mate = teamMateCall.trimmed();
    return {{QStringLiteral("Date"), 1000},    {QStringLiteral("Time"), 800},     {QStringLiteral("Call(s)"), 1700},
            {QStringLiteral("His RST"), 1000}, {QStringLiteral("My RST"), 1000},  {QString(), 10},
            {mate, mate.isEmpty() ? 0 : 1000}, {QStringLiteral("Oper"), 1000},    {QStringLiteral("Big Rig"), 800},
            {QStringLiteral("County"), 3000},  {QStringLiteral("Call IDs"), 0},   {QStringLiteral("County IDs"), 0},
            {QStringLiteral("New Call"), 0}};
}

int MobileRunGrid::AddRow(const MobileRunRow& row)
{
    m_rows.append(row);
    return int(m_rows.size()) - 1;
}

void MobileRunGrid::InsertRow(int index, const MobileRunRow& row)
{
    // The index is clamped: a negative one inserts at the top, one past the end appends.
    m_rows.insert(qBound(0, index, int(m_rows.size())), row);
}

// Replaces what was entered but keeps when the row was made. The index must be that of an existing
// row, as nothing clamps it here.
void MobileRunGrid::ChangeRow(int index, const MobileRunRow& row)
{
    MobileRunRow& target = m_rows[index];
    // Saved first because target refers to the stored row, and the assignment below overwrites its
    // date and time.
    const QDate date = target.date;
    const QTime time = target.time;
    target = row;
    target.date = date;
    target.time = time;
}

void MobileRunGrid::DeleteRow(int index)
{
    m_rows.removeAt(index);
}

void MobileRunGrid::Clear()
{
    m_rows.clear();
}

void MobileRunGrid::ClearTeamMateMarks()
{
    for (MobileRunRow& row : m_rows) {
        // Only rows that carry a mark are set to No. A row without one stays unmarked, so its cell
        // remains blank instead of reading "No".
        if (row.teamMate)
            row.teamMate = false;
    }
}

void MobileRunGrid::StampRow(int index, const QDateTime& utc)
{
    const QDateTime at = utc.toUTC();
    m_rows[index].date = at.date();
    // Seconds are dropped, not rounded: 14:37:52 is kept as 14:37.
    m_rows[index].time = QTime(at.time().hour(), at.time().minute());
}

// Gives one UTC instant per row, evenly spaced with both ends included. Four rows from 14:00 to
// 15:00 have a step of 20 minutes: 14:00, 14:20, 14:40 and 15:00. A count of zero or an invalid
// time gives an empty list.
QList<QDateTime> MobileRunGrid::SpreadInstants(const QDateTime& runStart, const QDateTime& runStop, int count)
{
    QList<QDateTime> instants;
    if (count <= 0 || !runStart.isValid() || !runStop.isValid())
        return instants;
    const QDateTime start = runStart.toUTC();
    const QDateTime stop = runStop.toUTC();
    // A running sum of equal steps, as fractions of a day would add up; each value is rounded
    // to the second (and shown to the minute by the callers).
    const double step = count > 1 ? double(start.msecsTo(stop)) / double(count - 1) : 0.0;
    double offset = 0.0;
    for (int i = 0; i < count; ++i) {
        // Tested before the last-row case, so a single row gets the start and not the stop.
        if (i == 0) {
            instants << start;
        } else if (i == count - 1) {
            // Taken directly from the run's end, so rounding in the running sum cannot move the
            // last row.
            instants << stop;
        } else {
            offset += step;
            // The sum stays unrounded and only the result is rounded, so errors do not pile up:
            // 100 seconds over four rows gives offsets of 33, 67 and 100 seconds.
            instants << start.addSecs(qint64(std::llround(offset / 1000.0)));
        }
    }
    return instants;
}

void MobileRunGrid::SpreadRunTimes(const QDateTime& runStart, const QDateTime& runStop)
{
    const QList<QDateTime> instants = SpreadInstants(runStart, runStop, int(m_rows.size()));
    // Runs over the instants, not the rows: when a run time is missing the list is empty and the
    // rows keep their times.
    for (qsizetype i = 0; i < instants.size(); ++i) {
        m_rows[i].date = instants.at(i).date();
        m_rows[i].time = QTime(instants.at(i).time().hour(), instants.at(i).time().minute());
    }
}

void MobileRunGrid::SpreadRunTimes(const MobileRunTimes& times)
{
    // In real-time mode nothing is spread, and the rows keep the times they have.
    if (!times.realTimeMode())
        SpreadRunTimes(times.runStart(), times.runStop());
}

// Looks up again the calls still marked -1, for use after the directory has gained entries. IDs
// already known are left alone, and the returned indexes are those of rows that changed.
QList<int> MobileRunGrid::RecheckNewCalls(Session& session)
{
    const colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    // Returns -1 for a blank call as well as for one not found, the same mark the rows use, so an
    // unresolved call simply stays unknown.
    const auto idOf = [&](const QString& call) -> qint64 {
        const QString typed = call.trimmed();
        const colCountyHunters::Record found = typed.isEmpty() ? nullptr : directory.find(typed);
        return found ? found->CallID() : -1;
    };
    QList<int> changed;
    for (int i = 0; i < m_rows.size(); ++i) {
        MobileRunRow& row = m_rows[i];
        if (!row.hasUnknownCall())
            continue;
        const qsizetype slash = row.calls.indexOf(QLatin1Char('/'));
        const QString first = slash < 0 ? row.calls : row.calls.left(slash);
        const QString second = slash < 0 ? QString() : row.calls.mid(slash + 1);
        bool any = false;
        if (row.callId1 == -1) {
            row.callId1 = idOf(first);
            any |= row.callId1 != -1;
        }
        // A row without a second call holds no value here, which differs from -1, a second call
        // that is unknown.
        if (row.callId2 && *row.callId2 == -1) {
            row.callId2 = idOf(second);
            any |= *row.callId2 != -1;
        }
        // Listed once even when both calls were found in this pass.
        if (any)
            changed << i;
    }
    return changed;
}

QString MobileRunGrid::cellText(int index, int column, const QString& shortDateFormat) const
{
    const MobileRunRow& row = m_rows.at(index);
    switch (column) {
    case ColDate:
        return row.date.isValid() ? ShortDateText(row.date, shortDateFormat) : QString();
    case ColTime:
        return row.time.isValid() ? row.time.toString(QStringLiteral("HH:mm")) : QString();
    case ColCalls:
        return row.calls;
    case ColHisRst:
        return row.rstHis;
    case ColMyRst:
        return row.rstMine;
    case ColTeamMate:
        // Three states: no mark shows blank, otherwise "Yes" or "No".
        return row.teamMate ? (*row.teamMate ? QStringLiteral("Yes") : QStringLiteral("No")) : QString();
    case ColOper:
        return row.operationHis;
    case ColBigRig:
        return row.bigRig;
    case ColCounty:
        return row.countyText();
    case ColCallIds:
        return row.callIdsText();
    case ColCountyIds:
        return row.countyIdsText();
    // Columns without a case of their own show an empty cell.
    default:
        return {};
    }
}
