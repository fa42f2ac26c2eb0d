// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/ColumnPool.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <functional>
#include <vector>

class SqliteDatabase;
class SqliteStatement;

// One text column of the staging rows: each distinct stored value held once, as the statement
// reads it, and ranked in the order the column's collation sorts it, so the rows are put in an
// ORDER BY's order in memory by comparing numbers.
class StagedColumn
{
public:
    // The stored value of the statement's column; its number.
    int add(const SqliteStatement& rows, int column);
    const QString& text(int value) const { return m_values[size_t(value)].text; }
    // Ranks the values as SQLite orders them: Null first, then numbers, texts by the collation
    // ("NOCASE", "RTRIM" or binary), then blobs. Values equal under the collation share a rank.
    void rank(const QByteArray& collation);
    int rankOf(int value) const { return m_ranks[size_t(value)]; }
    // How many distinct values the column holds; each value's number is below it.
    int count() const { return int(m_values.size()); }

private:
    struct Value {
        int type;
        qint64 integer;
        double real;
        QByteArray bytes;
        QString text;
    };
    QHash<ColumnPoolKey, int> m_texts;  // a text's bytes
    QHash<ColumnPoolKey, int> m_others; // the type, then the value as text
    int m_last = -1;                 // the text value added last
    std::vector<Value> m_values;
    std::vector<int> m_ranks;
};

// The staging rows the import's middle phases work on: read once in the table's order, and the
// IDs those phases give them.
struct StagedRows {
    enum Column { File, Call, HisState, HisCounty, MyState, MyCounty, Frequency, HisRst, MyRst, TheyMobile, YouMobile, Band, Mode,
                  SubMode, LogTime, LogDate, ColumnCount };
    struct Row {
        qint64 rowId;
        int values[ColumnCount];
        qint64 callId = 0, hisCountyId = 0, myCountyId = 0;
    };

    // Reads every row of [Temp - QSOs] in rowid order, ranking the calls, dates and times by
    // their columns' collations. between: called every thousand rows.
    void read(SqliteDatabase& db, const std::function<void()>& between);
    const QString& text(const Row& row, Column column) const { return columns[column].text(row.values[column]); }
    int rank(const Row& row, Column column) const { return columns[column].rankOf(row.values[column]); }

    std::vector<Row> rows;
    StagedColumn columns[ColumnCount];
};
