// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <memory>

class SqliteDatabase;
class SqliteStatement;

// The rows of one query held in memory: exact count, navigation both ways, fields by name
// (without regard to case), and new rows appended to the query's single source table.
class RecordSet
{
public:
    RecordSet() = default;

    // Reads every row of a stepped-from-start statement.
    static RecordSet fromStatement(SqliteStatement& stmt, SqliteDatabase* db);

    bool isOpen() const { return m_open; }
    void close();

    int recordCount() const { return int(m_rows.size()); }
    bool eof() const { return !m_open || m_pos >= m_rows.size() || m_rows.isEmpty(); }
    bool bof() const { return !m_open || m_pos < 0 || m_rows.isEmpty(); }
    int absolutePosition() const { return m_pos; }
    void moveFirst() { m_pos = 0; }
    void moveLast() { m_pos = int(m_rows.size()) - 1; }
    void moveNext() { if (m_pos < m_rows.size()) ++m_pos; }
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

    const QVector<QVariant>& row(int index) const { return m_rows.at(index); }

private:
    void requireRow() const;

    bool m_open = false;
    SqliteDatabase* m_db = nullptr;
    std::weak_ptr<void> m_dbLifetime;
    QStringList m_fields;
    QStringList m_originFields;
    QString m_sourceTable;
    QString m_sourceDatabase;
    QHash<QString, int> m_index; // name, lower-case and as the query spells it -> column
    QVector<QVector<QVariant>> m_rows;
    int m_pos = 0;
    bool m_adding = false;
    QVector<QVariant> m_newRow;
    QVector<bool> m_newSet;
};
