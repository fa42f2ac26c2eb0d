// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <memory>
#include <vector>

class SqliteDatabase;
class SqliteStatement;

// The rows of one query held in memory: exact count, navigation both ways, fields by name
// (without regard to case), and new rows appended to the query's single source table. The values
// lie in one block, row after row, a number as itself and a text as the place of a value shared
// by every cell of its column that holds the same text: a large query makes no allocation per row.
class RecordSet
{
public:
    RecordSet() = default;

    // Reads every row of a stepped-from-start statement.
    static RecordSet fromStatement(SqliteStatement& stmt, SqliteDatabase* db);

    bool isOpen() const { return m_open; }
    void close();

    int recordCount() const { return m_rowCount; }
    bool eof() const { return !m_open || m_pos >= m_rowCount || m_rowCount == 0; }
    bool bof() const { return !m_open || m_pos < 0 || m_rowCount == 0; }
    int absolutePosition() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = m_rowCount - 1; }
    void moveNext() { if (m_pos < m_rowCount) ++m_pos; }
    void movePrevious() { if (m_pos >= 0) --m_pos; }
    void move(int position) { m_pos = position; }

    const QStringList& fieldNames() const { return m_fields; }
    int fieldCount() const { return int(m_fields.size()); }
    int fieldIndex(const QString& name) const; // -1 when absent
    bool hasField(const QString& name) const { return fieldIndex(name) >= 0; }

    // Current row's field; throws SqliteError for an unknown field or no current row.
    QVariant value(const QString& name) const;
    QVariant value(int index) const;
    QVariant operator[](const QString& name) const { return value(name); }
    // Null-safe conveniences.
    QString text(const QString& name) const;
    qlonglong number(const QString& name, qlonglong nullValue = 0) const;
    bool isNull(const QString& name) const;

    // Adding rows: addNew() starts a blank row, setValue() fills it, update() inserts it into
    // the source table and appends it to the set as the current row.
    void addNew();
    void setValue(const QString& name, const QVariant& value);
    void update();
    void cancelUpdate();
    bool editing() const { return m_adding; }

    // A row's values as a vector, made when first asked for and kept while the set is (or until
    // a row is added): value() reads a field without one.
    const QVector<QVariant>& row(int index) const;

private:
    // How a cell holds its value.
    enum class Kind : quint8 { Null, Integer, Real, Shared };

    void requireRow() const;
    QVariant cellValue(qsizetype cell) const;
    void appendCell(Kind kind, qint64 bits)
    {
        m_kinds.push_back(kind);
        m_cells.push_back(bits);
    }
    void appendShared(const QVariant& value)
    {
        m_shared.push_back(value);
        appendCell(Kind::Shared, qint64(m_shared.size()) - 1);
    }

    bool m_open = false;
    SqliteDatabase* m_db = nullptr;
    std::weak_ptr<void> m_dbLifetime;
    QStringList m_fields;
    QStringList m_originFields;
    QString m_sourceTable;
    QString m_sourceDatabase;
    QHash<QString, int> m_index; // name, lower-case and as the query spells it -> column
    int m_rowCount = 0;
    std::vector<Kind> m_kinds; // a cell's kind, row after row, fieldCount() cells a row
    std::vector<qint64> m_cells; // an integer, a real's bits, or the place of a shared value
    std::vector<QVariant> m_shared; // texts, blobs and added rows' values
    mutable std::vector<QVector<QVariant>> m_rowVectors; // row()'s, by row; empty until asked for
    int m_pos = 0;
    bool m_adding = false;
    QVector<QVariant> m_newRow;
    QVector<bool> m_newSet;
};
