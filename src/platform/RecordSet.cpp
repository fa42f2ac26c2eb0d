// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"

#include <sqlite3.h>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The texts one column has given so far, so that a value the column repeats (a band, a mode, a
// day) is made once and shared by the rows that hold it. A column of many different values is
// no longer remembered once it passes the limit.
class ColumnTexts
{
public:
    QString text(const char* data, int size)
    {
        if (!m_open)
            return QString::fromUtf8(data, size);
        const std::string_view key(data, size_t(size));
        const auto it = m_seen.find(key);
        if (it != m_seen.end())
            return it->second;
        QString made = QString::fromUtf8(data, size);
        if (m_seen.size() >= Limit) {
            m_open = false;
            m_seen.clear();
        } else {
            m_seen.emplace(std::string(key), made);
        }
        return made;
    }

private:
    static constexpr size_t Limit = 256;
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, QString, Hash, std::equal_to<>> m_seen;
    bool m_open = true;
};

} // namespace

RecordSet RecordSet::fromStatement(SqliteStatement& stmt, SqliteDatabase* db)
{
    RecordSet rs;
    rs.m_open = true;
    rs.m_db = db;
    if (db)
        rs.m_dbLifetime = db->lifetime();
    const int columns = stmt.columnCount();
    QString table;
    QString database;
    bool single = columns > 0;
    for (int i = 0; i < columns; ++i) {
        const QString name = stmt.columnName(i);
        rs.m_fields << name;
        rs.m_originFields << stmt.columnOrigin(i);
        if (!rs.m_index.contains(name.toLower()))
            rs.m_index.insert(name.toLower(), i);
        const QString t = stmt.columnTable(i);
        const QString d = stmt.columnDatabase(i);
        if (i == 0) {
            table = t;
            database = d;
        } else if (t.compare(table, Qt::CaseInsensitive) != 0 || d != database) {
            single = false;
        }
    }
    // Each name also as the query spells it, for the column its lower-case name finds: callers
    // mostly ask so, and are answered without a lower-case copy of the name.
    for (const QString& name : std::as_const(rs.m_fields)) {
        if (!rs.m_index.contains(name))
            rs.m_index.insert(name, rs.m_index.value(name.toLower()));
    }
    if (single && !table.isEmpty()) {
        rs.m_sourceTable = table;
        rs.m_sourceDatabase = database;
    }
    sqlite3_stmt* const h = stmt.handle();
    std::vector<ColumnTexts> texts(size_t(columns > 0 ? columns : 0));
    while (stmt.step()) {
        QVector<QVariant> row;
        row.reserve(columns);
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(h, i)) {
            case SQLITE_INTEGER:
                row.append(QVariant(qlonglong(sqlite3_column_int64(h, i))));
                break;
            case SQLITE_FLOAT:
                row.append(QVariant(sqlite3_column_double(h, i)));
                break;
            case SQLITE_TEXT: {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
                const int size = sqlite3_column_bytes(h, i);
                row.append(QVariant(text ? texts[size_t(i)].text(text, size) : QString()));
                break;
            }
            default:
                row.append(stmt.value(i));
                break;
            }
        }
        rs.m_rows.append(std::move(row));
    }
    rs.m_pos = 0;
    return rs;
}

void RecordSet::close()
{
    *this = RecordSet();
}

int RecordSet::fieldIndex(const QString& name) const
{
    if (const auto spelled = m_index.constFind(name); spelled != m_index.cend())
        return spelled.value();
    return m_index.value(name.toLower(), -1);
}

void RecordSet::requireRow() const
{
    if (!m_open || m_pos < 0 || m_pos >= m_rows.size())
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
}

QVariant RecordSet::value(int index) const
{
    if (m_adding) {
        if (index < 0 || index >= m_newRow.size())
            throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(index));
        return m_newRow.at(index);
    }
    requireRow();
    if (index < 0 || index >= m_fields.size())
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(index));
    return m_rows.at(m_pos).at(index);
}

QVariant RecordSet::value(const QString& name) const
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(name));
    return value(index);
}

QString RecordSet::text(const QString& name) const
{
    const QVariant v = value(name);
    return v.isNull() ? QString() : v.toString();
}

qlonglong RecordSet::number(const QString& name, qlonglong nullValue) const
{
    const QVariant v = value(name);
    return v.isNull() ? nullValue : v.toLongLong();
}

bool RecordSet::isNull(const QString& name) const
{
    return value(name).isNull();
}

void RecordSet::addNew()
{
    if (!m_open)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("The record set is closed"));
    m_adding = true;
    m_newRow = QVector<QVariant>(m_fields.size());
    m_newSet = QVector<bool>(m_fields.size(), false);
}

void RecordSet::setValue(const QString& name, const QVariant& value)
{
    const int index = fieldIndex(name);
    if (index < 0)
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(name));
    if (!m_adding)
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("Only new rows can be assigned; use an UPDATE statement"));
    m_newRow[index] = SqliteStatement::toStorable(value);
    m_newSet[index] = true;
}

void RecordSet::cancelUpdate()
{
    m_adding = false;
    m_newRow.clear();
    m_newSet.clear();
}

void RecordSet::update()
{
    if (!m_adding)
        return;
    if (m_db && m_dbLifetime.expired())
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("The database of this record set has been closed"));
    if (!m_db || m_sourceTable.isEmpty())
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("Rows can only be added to a query of one table"));
    QStringList columns;
    QVariantList params;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (!m_newSet.at(i) || m_originFields.at(i).isEmpty())
            continue;
        columns << SqliteDatabase::quoteIdentifier(m_originFields.at(i));
        params << m_newRow.at(i);
    }
    QString sql = QStringLiteral("INSERT INTO %1.%2 ")
                      .arg(SqliteDatabase::quoteIdentifier(m_sourceDatabase), SqliteDatabase::quoteIdentifier(m_sourceTable));
    if (columns.isEmpty()) {
        sql += QStringLiteral("DEFAULT VALUES");
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral("(%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    m_db->exec(sql, params);
    m_rows.append(m_newRow);
    m_pos = int(m_rows.size()) - 1;
    cancelUpdate();
}
