#pragma once
#include "books/BookRebuild.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QVariantList>
#include <functional>
#include <utility>
#include <vector>

class SqliteDatabase;
class SqliteStatement;

// The log as one rebuild run reads it: every QSO of [QSO - Master] with the fields the rules
// use, read and ordered once for the whole run instead of once per book. A book's selection then
// only asks the database which rows pass its conditions and takes them in the run's order.
// Valid while the log's QSOs do not change, which no book's rebuild does.
class BookRebuildQsos
{
public:
    explicit BookRebuildQsos(SqliteDatabase& log);
    ~BookRebuildQsos();

    // The rows of [QSO - Master] AS q that pass the condition (bound to its values), ordered by
    // day, time and then orderTail, a fixed ordering text of the rules (never outside input).
    QList<BookRebuild::LoggedQso> select(const QString& where, const QVariantList& values, const QString& orderTail);
    // The rows that pass the test, in the same order.
    QList<BookRebuild::LoggedQso> select(const std::function<bool(const BookRebuild::LoggedQso&)>& test, const QString& orderTail);

    // How a selection reads a QSO (columns() as the statement's first columns, rowOf() of its
    // row) and sorts by day and time, shared with a selection made directly on the database.
    static QString columns();
    static QString dayAndTimeOrder();
    static BookRebuild::LoggedQso rowOf(const SqliteStatement& st);
    // The QSO's time of day as text SQLite's time functions read.
    static QString timeOfDay();

    // The position in the order of day, time and QSO ID of the row with the rowid; -1 for none.
    int positionOf(qint64 rowid) const;
    qsizetype size() const { return m_rows.size(); }

private:
    // The positions of every row in the order of day, time and orderTail; read on first use.
    const std::vector<int>& order(const QString& orderTail);

    // The columns the rows are ordered by, as read.
    struct SortKey;

    SqliteDatabase& m_log;
    std::vector<SortKey> m_keys; // by position in m_rows
    // Every key column held Null or a whole number, so the keys order as SQLite would.
    bool m_wholeNumbers = true;
    QList<BookRebuild::LoggedQso> m_rows; // in the order of day, time and QSO ID
    std::vector<int> m_position;          // rowid -> position in m_rows, -1 for none
    std::vector<std::pair<qint64, int>> m_sparse; // (rowid, position) by rowid, when rowids lie far apart
    QHash<QString, std::vector<int>> m_orders;
};
