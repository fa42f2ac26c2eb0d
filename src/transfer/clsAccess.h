// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/ExportRun.h"
#include "transfer/colRecords.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

class ProgressReporter;
class QsoGridSource;
class Session;
class SqliteStatement;
class colQSO;

// The database export: the grid's rows or the whole log into the table "Log - <call>" of a
// separate SQLite file in the data folder ("<call>.sqlite", or one file shared with the team
// mate), for other database tools. Dropping the old table, making the new one and filling it
// are one transaction: a failure or a confirmed Cancel leaves the table of the last export
// whole, is told to the user and returned.
class clsAccess
{
public:
    clsAccess(Session& session, ProgressReporter& progress);

    // The log screen's grid that ExportGrid reads; not owned.
    const QsoGridSource* LogGrid() const { return m_logGrid; }
    void setLogGrid(const QsoGridSource* grid) { m_logGrid = grid; }

    // The file of the last export, for the log screen's confirmation message.
    QString strExportDatabase() const { return m_exportDatabase; }

    // Fills the database record list from LogGrid, without keys; the count.
    int CreateCollection();
    const colRecords& records() const { return m_records; }

    ExportResult ExportGrid();
    // Every QSO of the list (the full log, newest first).
    ExportResult ExportFullLog(const colQSO& qsos);

    // The export file for a call and its team mate (empty for none) in a folder: "C.sqlite";
    // with a team mate the file "T & C.sqlite" when it exists, else "C & T.sqlite". Throws
    // std::invalid_argument for a call that cannot name a file.
    static QString ExportDatabasePath(const QString& folder, const QString& call, const QString& teamMate);
    // The table's columns in order.
    static const QStringList& ColumnNames();

    // Runs before each row is written, with the number of rows written so far (tests inject
    // failures here).
    void setBeforeRow(std::function<void(qint64)> hook) { m_beforeRow = std::move(hook); }

private:
    // Binds the values of row i to the insert, in the order of ColumnNames() without "Record
    // Number".
    using RowBinder = std::function<void(SqliteStatement& insert, qint64 i)>;
    ExportResult write(qint64 rows, const RowBinder& bindRow);

    Session& m_session;
    ProgressReporter& m_progress;
    const QsoGridSource* m_logGrid = nullptr;
    colRecords m_records;
    bool m_exporting = false; // an export is running: a second one is refused
    QString m_exportDatabase;
    std::function<void(qint64)> m_beforeRow;
};
