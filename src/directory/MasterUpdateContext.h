// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVector>
#include <functional>

class ProgressReporter;
class Session;
class SqliteDatabase;
class SqliteError;

// Thrown inside a table's work when the user pressed Cancel; the table's transaction rolls back.
struct MasterUpdateCanceled
{
};

// One master table's rows, read in the order asked for, with their column names.
struct MasterRows
{
    QStringList columns;
    QVector<QVector<QVariant>> rows;
    int column(const QString& name) const; // -1 when the master lacks it
};

// What the routines of one Update From Master share: the user's log connection, on which the
// shared database is attached as "common" and the team mate's log (when he has one) as "mate",
// so one transaction covers every file a table's work touches; the master's connection; the
// progress panel; and what the end message reports.
class MasterUpdateContext
{
public:
    MasterUpdateContext(Session& session, ProgressReporter& progress);
    ~MasterUpdateContext();
    MasterUpdateContext(const MasterUpdateContext&) = delete;
    MasterUpdateContext& operator=(const MasterUpdateContext&) = delete;

    Session& session() { return m_session; }
    ProgressReporter& progress() { return m_progress; }
    SqliteDatabase& log() { return *m_log; }
    // Opened on first use, so the routines that never read the master work without one.
    SqliteDatabase& master();
    bool hasTeamMateLog() const { return m_mateAttached; }
    // The team mate's call when his log takes part.
    QString teamMateCall() const { return m_mateAttached ? m_mateCall : QString(); }

    // A shared table's name, quoted and qualified ("common".[T]).
    static QString shared(const QString& table);

    // Runs a statement on [QSO - Master] of the user's log and, when attached, of the team
    // mate's log. The text names the table as %1.
    int execInLogs(const QString& sqlWithQsoTable, const QVariantList& params);
    // The qualified [QSO - Master] of each log taking part.
    QStringList qsoTables() const;

    bool masterHasTable(const QString& table);
    qint64 masterCount(const QString& table, const QString& where = {});
    // The master's rows of the table (optionally filtered by a fixed clause and ordered).
    MasterRows readMaster(const QString& table, const QString& whereAndOrder = {});

    // Progress caption of a table: name + " - " + count + " Records" (" Rec." when short).
    void startTable(const QString& table, qint64 count, bool shortCaption = false);
    void countRow(qint64 counter);
    // Lets the screen breathe and throws MasterUpdateCanceled when the user pressed Cancel.
    void pollCancel();

    // Appends a copy of a master row to the shared table (every field the shared table also has;
    // a [County Hunters] row gets its sounds-like alias from its call). A row the table refuses
    // is listed for the end message; false then.
    bool copyRow(const QString& table, const MasterRows& source, int row);
    // Makes the shared table's rows (all but those the condition `stays` selects, which stay as
    // they are; empty: none stays) the source's rows in their order, as deleting them and copying
    // every source row does, row for row and in the same order, but writing only the rows that
    // differ: a row stored as the source has it is kept, a row the source changed in place is
    // written again where it stands, rows gone are deleted, and the source's rows after the last
    // row kept (new, or out of their place) are added at the end. step is told of each source
    // row. False, with nothing written, when that cannot be the same (a unique key, a field only
    // the shared table has with a default, the user's rows after the master's): the caller then
    // refills the table whole.
    bool refillChangedRows(const QString& table, const MasterRows& source, const QString& stays, const std::function<void(int)>& step);
    // The number of the master's rows of the table (those masterFilter selects, in its order)
    // when the shared table already holds them as refillChangedRows would leave them without
    // writing a row: every row but those `stays` selects stored as a copy stores it, one for one
    // and in order, and the rows that stay before them all. Told by going through both tables
    // once, with no row kept. 0 when they differ or when that cannot be told so (the master
    // lacks the table or holds no row or more than its limit, or the rows could not be kept in
    // place): the caller then reads the master and refills the table as ever.
    qint64 rowsAsInMaster(const QString& table, const QString& masterFilter, const QString& stays);

    void refuse(const QString& table, const QString& what);
    void keep(const QString& table);
    const QStringList& refused() const { return m_refused; }
    const QStringList& kept() const { return m_kept; }
    // A log whose books could not follow a table's work at once (its note waits for the sign-in).
    void oweBooks(const QString& what)
    {
        if (!m_booksOwed.contains(what))
            m_booksOwed << what;
    }
    const QStringList& booksOwed() const { return m_booksOwed; }

    // What a table's work changes that the books of the logs read, so that they follow in the
    // work's own transaction: startWatch, inside the transaction and before the work, watches
    // the QSOs' Call IDs and the stations' marks (YL, big rig) and awards; noteChangedQsos, after
    // the work and still inside, notes in each log taking part (StationQsoBooks::NotedQsosTable)
    // the QSOs whose Call ID changed and those of the stations whose marks or awards changed,
    // and the whole log when its owner's awards changed, and ends the watch. A work that changes
    // none of it notes nothing. Returns whether the team mate's log got a note, to be finished on
    // his connection once the transaction committed.
    void startWatch();
    bool noteChangedQsos();
    // Whether the shared table is one whose rows the watch reads (a station's marks or awards).
    static bool watchedTable(const QString& table);

    // Told between two units of the run, when no transaction is open: a unit is one table's
    // transaction with the team mate's books that follow it (at most two commits), the tables
    // the master defines, or the version row. startUnit, at the start of each, tells it before
    // every unit but the first.
    std::function<void()> betweenUnits;
    void startUnit()
    {
        if (m_unitsStarted++ > 0 && betweenUnits)
            betweenUnits();
    }

    // The name of the table being worked on (for messages).
    QString currentTable;
    // Shared [County Hunters] rows (by rowid) that the merge has moved to another Call ID or
    // deleted, so its walk passes over them.
    QSet<qint64> touchedRows;

private:
    struct Inserter;
    Inserter& inserterFor(const QString& table, const MasterRows& source);
    Inserter& inserterByKey(const QString& table, const MasterRows& source);
    // Whether refillChangedRows can keep the table's rows in place for the inserter's columns
    // (asked of the table once).
    bool keepsRowsInPlace(Inserter& inserter, const QString& table);
    // The columns of the shared table the inserter writes, then those it leaves empty, quoted.
    static QStringList storedColumns(const Inserter& inserter);
    static bool refusable(const SqliteError& e);
    void refuseRow(const QString& table, const QVector<QVariant>& values, const SqliteError& e);

    Session& m_session;
    ProgressReporter& m_progress;
    SqliteDatabase* m_log = nullptr;
    SqliteDatabase* m_master = nullptr;
    bool m_mateAttached = false;
    QString m_mateCall;
    bool m_watching = false;
    int m_unitsStarted = 0;
    QStringList m_refused;
    QStringList m_kept;
    QStringList m_booksOwed;
    QVector<Inserter*> m_inserters;
    // The inserter of the last copy, for the rows of the same read that follow it: the columns
    // are held, so the same list is the same read's.
    Inserter* m_lastInserter = nullptr;
    QString m_lastTable;
    QStringList m_lastColumns;
};
