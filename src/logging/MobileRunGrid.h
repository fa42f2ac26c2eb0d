// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/MobileRunRow.h"

#include <QDateTime>
#include <QList>
#include <QString>

class MobileRunTimes;
class Session;

// The contacts of a mobile run in run order, without the grid widget: rows are added,
// inserted, changed, deleted and re-timed here and the screen shows them. Row indexes start at
// 0 (the grid's first contact row under its header).
class MobileRunGrid
{
public:
    enum Column {
        ColDate = 0,
        ColTime = 1,
        ColCalls = 2,
        ColHisRst = 3,
        ColMyRst = 4,
        ColSpacer = 5,
        ColTeamMate = 6,
        ColOper = 7,
        ColBigRig = 8,
        ColCounty = 9,
        ColCallIds = 10,
        ColCountyIds = 11,
        ColNewCall = 12,
        ColumnCount = 13
    };
    struct ColumnSpec
    {
        QString caption;
        int width = 0; // twips; 0 hides the column
    };
    // The 13 columns; the team mate's column carries his call and is hidden without one.
    static QList<ColumnSpec> ColumnTable(const QString& teamMateCall);

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const MobileRunRow& row(int index) const { return m_rows.at(index); }
    const QList<MobileRunRow>& rows() const { return m_rows; }

    // A new last row; returns its index.
    int AddRow(const MobileRunRow& row);
    // A new row at index; the row there and those after it move down.
    void InsertRow(int index, const MobileRunRow& row);
    // The entry written over an existing row: the row keeps its date and time.
    void ChangeRow(int index, const MobileRunRow& row);
    void DeleteRow(int index);
    void Clear();
    // Every row marked for the team mate is marked "No": his QSOs are in his log already.
    void ClearTeamMateMarks();

    // Real Time Mode: the row takes the UTC date and the time to the minute.
    void StampRow(int index, const QDateTime& utc);

    // Post-run logging: the first row gets the start, the last the stop, the rows between
    // even steps (a running sum, rounded to the second, shown to the minute: seconds are
    // dropped, not rounded). Nothing happens without rows or without both times.
    void SpreadRunTimes(const QDateTime& runStart, const QDateTime& runStop);
    // The instants of that spreading for count rows (UTC); none without both times.
    static QList<QDateTime> SpreadInstants(const QDateTime& runStart, const QDateTime& runStop, int count);
    // The same from the run fields; nothing in Real Time Mode, where rows keep their stamps.
    void SpreadRunTimes(const MobileRunTimes& times);

    // Looks the calls of rows holding an unknown call up again (the new-call screen may have
    // added them); returns the indexes of the rows whose Call IDs changed.
    QList<int> RecheckNewCalls(Session& session);

    // The text a cell shows; dates in the given short date format ("MM/DD/YY").
    QString cellText(int index, int column, const QString& shortDateFormat) const;

private:
    QList<MobileRunRow> m_rows;
};
