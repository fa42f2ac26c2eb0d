// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

class clsQSO;
class colQSO;

// The contest screen's grid of contacts without the widget: its column table and three kinds of
// rows, each filling the columns under their headers. Loaded rows are the contest year's stored
// contest QSOs, posted rows the user's QSOs of a To Log, entry rows the entry fields put there by
// the grid buttons; every row keeps its date-time, Call ID and County IDs as data. Nothing here
// changes the stored log. Row indexes start at 0 (the grid's first row under its header).
class clsLogGrid
{
public:
    enum Column {
        ColDummy = 0,
        ColDate,
        ColTime,
        ColCall,
        ColHisState,
        ColHisCounty,
        ColMyState,
        ColMyCounty,
        ColHisRst,
        ColMyRst,
        ColBand,
        ColFrequency,
        ColMode,
        ColSubMode,
        ColOprHis,
        ColOprMine,
        ColSpare1,
        ColSpare2,
        ColBigRig,
        ColQsoId,
        ColHisCountyId,
        ColMyCountyId,
        ColCallId,
        ColumnCount
    };
    struct ColumnSpec
    {
        QString header;
        int width = 0; // twips; 0 hides the column
    };
    enum class RowKind { Loaded, Posted, Entry, Empty };
    enum class CellColour { Plain, Entry, UnknownCall };

    // The entry fields a row is made from and an edit gives back.
    struct Entry
    {
        QString calls;
        QString hisState;
        QString hisCounty;
        QString myState;
        QString myCounty;
        QString rstHis;
        QString rstMine;
        QString band;
        QString frequency;
        QString mode;
        QString subMode;
        QString operationHis;
        // "F" or "M".
        QString operationMine;
        bool bigRig = false;
        // 9999 when no his county is chosen.
        qint64 hisCountyId = 0;
        qint64 myCountyId = 0;
        // The looked-up station; -1 for a call the directory does not hold.
        qint64 callId = 0;
    };

    struct Row
    {
        RowKind kind = RowKind::Empty;
        // The cells that are not the entry's own fields; the others show the entry's fields
        // and the row's numbers.
        QString dateText, timeText, bigRigText;
        // The contact's date and time (UTC); invalid for an entry row until it is timed.
        QDateTime at;
        qint64 qsoId = 0;
        Entry entry;
        // Rows without a time keep the order they were made in when the grid is timed.
        qint64 sequence = 0;
    };

    static constexpr int NoHisCounty = 9999;
    static constexpr int IdColumnWidth = 800;

    // Dates show in the short date format ("MM/DD/YY" or "DD/MM/YY").
    explicit clsLogGrid(QString shortDateFormat = QStringLiteral("MM/DD/YY"));

    // The column table and no rows.
    void LoadGrid();
    const QList<ColumnSpec>& columns() const { return m_columns; }
    // Shows the ID columns (His County ID, My County ID, Call ID), or hides them when shown.
    void ShowFullGrid();
    bool idColumnsShown() const { return m_columns.at(ColCallId).width > 0; }

    int rowCount() const { return int(m_rows.size()); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const Row& row(int index) const { return m_rows.at(index); }
    QString text(int index, int column) const;
    CellColour colour(int index, int column) const;

    // A stored contest QSO as the last row.
    void AddLoadedRow(const clsQSO& qso);
    // Every QSO of the list as the last rows, in the list's order: each row as AddLoadedRow
    // makes it from the list's record of that QSO.
    void AddLoadedRows(const colQSO& list);
    // A QSO the user just stored, as the first row; stationIsBigRig: the station is listed as a
    // big rig (a QSO not flagged then shows "No" rather than "N/A").
    void AddPostedRow(const clsQSO& qso, bool stationIsBigRig);
    // The rows of another grid above these, in their order (posted rows kept apart until their
    // posting is stored).
    void AddRowsOnTop(const clsLogGrid& newer);
    // The entry fields as the first row.
    void AddEntryRow(const Entry& entry);
    // An empty row where index is; that row and those after it move down.
    void InsertEmptyRowAbove(int index);
    // Removes the row when the grid holds more than one; else the grid is emptied. True while
    // rows remain.
    bool DeleteRow(int index);
    void Clear()
    {
        m_rows.clear();
        ++m_changes;
    }
    // Moves on with every change of the rows or the columns: a screen that has shown the grid
    // as it stood at one count need not fill its table again while the count stays.
    quint64 changes() const { return m_changes; }

    // Post-run logging: the rows in time order (rows without a time in the order they were made)
    // get the start, the stop and even steps between, shown to the minute.
    void SpreadTimes(const QDateTime& start, const QDateTime& stop);

    // The "+10 minutes" stop time of post-run logging for a start time ("HH:MM"), or empty.
    static QString StopTimeAfter(const QString& startTime);

private:
    struct Loaded;
    Row& insertRow(int index, Row row);
    void addLoaded(Loaded&& qso);
    void writeTime(Row& row) const;

    QString m_shortDateFormat;
    QList<ColumnSpec> m_columns;
    QList<Row> m_rows;
    qint64 m_sequence = 0;
    quint64 m_changes = 0;
};
