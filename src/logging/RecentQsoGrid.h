// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class Session;
class clsQSO;

// The recent-QSOs grid of the fixed-station screen without its widget: the rows of the user's
// newest QSOs (the five newest of the log at load, then every QSO posted for the user), kept in
// QSO ID order, and the session's recent tracking list, whose row numbers count in that order
// (1 = the smallest QSO ID shown; a QSO the grid does not show is found at row 0). The screen
// draws shownRows(), newest first.
class RecentQsoGrid
{
public:
    // The grid's 25 columns (the shared QSO grid layout).
    enum Column {
        Date = 1,
        Time = 2,
        Call = 3,
        HisState = 4,
        HisCounty = 5,
        MyState = 6,
        MyCounty = 7,
        HisRst = 8,
        MyRst = 9,
        Band = 10,
        Frequency = 11,
        Mode = 12,
        SubMode = 13,
        OperationHis = 14,
        OperationMine = 15,
        Qrp = 16,
        Yl = 17,
        BigRig = 18,
        QsoId = 19,
        CallId = 22,
        SortKey = 23,
        ColumnCount = 25
    };
    static constexpr int LoadedRows = 5;

    explicit RecentQsoGrid(Session& session);

    // The five QSOs with the largest QSO IDs, read into a list of the grid's own (the log
    // screen's QSO list is left as it is), and a new tracking list.
    void LoadRecentQSOs();
    // The QSO just stored for the user: its YL text is set from the directory, its big-rig text
    // chosen, and its row goes last in QSO ID order (it has the largest QSO ID).
    void AddRecentRow(clsQSO& qso);
    // The same in two steps, for a posting that shows its rows only once they are stored: the
    // row of the QSO, then the row added.
    QStringList MakeRecentRow(clsQSO& qso) const;
    void AppendRow(const QStringList& row);
    // The log screen changed or deleted a QSO: its row is rewritten from the log, or removed and
    // the rows after it move up. A QSO the grid does not show changes nothing; false then.
    bool RecentRowsChangeQSO(qint64 qsoId);
    bool RecentRowsDeleteQSO(qint64 qsoId);

    int rowCount() const { return int(m_rows.size()); }
    // The rows in QSO ID order: row n of the tracking list is rowsByQsoId()[n - 1].
    const QList<QStringList>& rowsByQsoId() const { return m_rows; }
    // The rows as the grid shows them: by date and time, newest first; rows of the same minute
    // newest QSO first.
    QList<QStringList> shownRows() const;

    // The cells of one QSO; frequencyDecimals 4 (at load and after a posting), -1 as stored.
    static QStringList RowOf(const clsQSO& qso, const QString& shortDateFormat, int frequencyDecimals, bool withSubMode);

private:
    void retrack();

    Session& m_session;
    QList<QStringList> m_rows;
};
