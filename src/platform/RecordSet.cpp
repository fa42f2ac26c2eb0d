// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"

#include <sqlite3.h>
#include <bit>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace {

// The texts one column has given so far, by the place of their shared value, so that a value the
// column repeats (a band, a mode, a day) is made once and shared by the rows that hold it. A
// column of many different values is no longer remembered once it passes the limit.
class ColumnTexts
{
public:
    // The place in shared of the text's value, added when the column has not given it before.
    qint64 place(const char* data, int size, std::vector<QVariant>& shared)
    {
        // The key is only a view of SQLite's own buffer, which does not outlast the row, so
        // whatever is remembered has to be copied into the map first.
        const std::string_view key(data, size_t(size));
        // A column often gives one text for a run of rows (one day's QSOs, one band).
        if (m_last >= 0 && key == m_lastKey)
            return m_last;
        // Once the memory is closed, m_last stays -1 and each further text gets a place of its
        // own, even when it equals an earlier one.
        if (!m_open)
            return add(QString::fromUtf8(data, size), shared);
        const auto it = m_seen.find(key);
        if (it != m_seen.end())
            return remember(it->first, it->second);
        const qint64 at = add(QString::fromUtf8(data, size), shared);
        // With 256 texts remembered, the 257th different one closes the memory and is added
        // without being remembered. m_last must be reset together with the map, because m_lastKey
        // views one of the map's keys. Places given out before stay good, since shared itself is
        // not touched.
        if (m_seen.size() >= Limit) {
            m_open = false;
            m_seen.clear();
            m_last = -1;
            return at;
        }
        const auto made = m_seen.emplace(std::string(key), at).first;
        return remember(made->first, made->second);
    }

private:
    static qint64 add(QString text, std::vector<QVariant>& shared)
    {
        shared.emplace_back(std::move(text));
        return qint64(shared.size()) - 1;
    }
    qint64 remember(const std::string& key, qint64 at)
    {
        // The map's keys keep their place while it lives, and it is cleared only with m_last.
        m_lastKey = key;
        m_last = at;
        return at;
    }

    static constexpr size_t Limit = 256;
    // With is_transparent here and equal_to<> in the map, find() takes the string_view as it is.
    // Without both, every lookup would first have to build a std::string.
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    std::unordered_map<std::string, qint64, Hash, std::equal_to<>> m_seen;
    std::string_view m_lastKey;
    qint64 m_last = -1;
    bool m_open = true;
};

} // namespace

// Describes the columns first, then copies each row into m_kinds and m_cells, so the set can be
// read without the statement afterwards. db may be null; such a set can be read, but update()
// refuses to add to it.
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
        // When two columns share a name, the first one keeps it; the later one can then be reached
        // only by its index.
        if (!rs.m_index.contains(name.toLower()))
            rs.m_index.insert(name.toLower(), i);
        const QString t = stmt.columnTable(i);
        const QString d = stmt.columnDatabase(i);
        // Column 0 names the table that the other columns must match. The database counts too, so
        // tables of the same name in two attached databases are two sources.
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
        // A column "Band" is by now found under "band" and "Band"; a caller asking for "BAND" is
        // answered by the second lookup in fieldIndex().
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
        for (int i = 0; i < columns; ++i) {
            switch (sqlite3_column_type(h, i)) {
            case SQLITE_INTEGER:
                rs.appendCell(Kind::Integer, sqlite3_column_int64(h, i));
                break;
            case SQLITE_FLOAT:
                // The double's 64 bits are stored unchanged in the integer cell, and cellValue()
                // turns them back into the identical number.
                rs.appendCell(Kind::Real, std::bit_cast<qint64>(sqlite3_column_double(h, i)));
                break;
            case SQLITE_TEXT: {
                // The text is fetched before its length, so that sqlite3_column_bytes counts the
                // bytes of the UTF-8 form just returned.
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, i));
                const int size = sqlite3_column_bytes(h, i);
                if (text)
                    rs.appendCell(Kind::Shared, texts[size_t(i)].place(text, size, rs.m_shared));
                else
                    rs.appendShared(QVariant(QString()));
                break;
            }
            case SQLITE_NULL:
                rs.appendCell(Kind::Null, 0);
                break;
            default:
                // What is left are blobs. They go into m_shared one by one, without a search for
                // an equal value.
                rs.appendShared(stmt.value(i));
                break;
            }
        }
        ++rs.m_rowCount;
    }
    // For an empty result 0 is also the row count, so bof() and eof() are both true.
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

// The navigation methods may leave m_pos before the first row or past the last, so the position is
// tested here, before a cell is worked out from it.
void RecordSet::requireRow() const
{
    if (!m_open || m_pos < 0 || m_pos >= m_rowCount)
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Either BOF or EOF is True, or the current record has been deleted"));
}

QVariant RecordSet::value(int index) const
{
    // While a row is being added, reads are answered from it and not from the current row, which
    // also lets them work on a set without rows.
    if (m_adding) {
        if (index < 0 || index >= m_newRow.size())
            throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(index));
        return m_newRow.at(index);
    }
    requireRow();
    if (index < 0 || index >= m_fields.size())
        throw SqliteError(SQLITE_RANGE, QStringLiteral("Item cannot be found in the collection: %1").arg(index));
    // With five fields, field 3 of row 2 is cell 2 * 5 + 3 = 13.
    return cellValue(qsizetype(m_pos) * m_fields.size() + index);
}

QVariant RecordSet::cellValue(qsizetype cell) const
{
    const qint64 bits = m_cells[size_t(cell)];
    switch (m_kinds[size_t(cell)]) {
    case Kind::Integer: return QVariant(qlonglong(bits));
    case Kind::Real: return QVariant(std::bit_cast<double>(bits));
    case Kind::Shared: return m_shared[size_t(bits)];
    case Kind::Null: break;
    }
    return QVariant();
}

// index must lie from 0 to recordCount() - 1. An empty vector marks a row not built yet. After a
// row has been added the sizes differ, and the resize may move the vectors, so a reference got
// earlier must not be kept across an addition.
const QVector<QVariant>& RecordSet::row(int index) const
{
    if (m_rowVectors.size() != size_t(m_rowCount))
        m_rowVectors.resize(size_t(m_rowCount));
    QVector<QVariant>& values = m_rowVectors[size_t(index)];
    if (values.isEmpty() && !m_fields.isEmpty()) {
        const qsizetype first = qsizetype(index) * m_fields.size();
        values.reserve(m_fields.size());
        for (qsizetype c = 0; c < m_fields.size(); ++c)
            values.append(cellValue(first + c));
    }
    return values;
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

// Calling this again before update() drops the values assigned so far and starts from a blank row.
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
    // Remembers that the field was assigned, even with null: update() then writes that null,
    // whereas a field left alone is not named in the INSERT.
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
    // m_db is a plain pointer and may outlive its database, so the lifetime is tested before the
    // pointer is used.
    if (m_db && m_dbLifetime.expired())
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("The database of this record set has been closed"));
    if (!m_db || m_sourceTable.isEmpty())
        throw SqliteError(SQLITE_MISUSE, QStringLiteral("Rows can only be added to a query of one table"));
    QStringList columns;
    QVariantList params;
    for (int i = 0; i < m_fields.size(); ++i) {
        // Columns without an origin field in the table cannot be inserted into and are left out of
        // the statement.
        if (!m_newSet.at(i) || m_originFields.at(i).isEmpty())
            continue;
        columns << SqliteDatabase::quoteIdentifier(m_originFields.at(i));
        params << m_newRow.at(i);
    }
    QString sql = QStringLiteral("INSERT INTO %1.%2 ")
                      .arg(SqliteDatabase::quoteIdentifier(m_sourceDatabase), SqliteDatabase::quoteIdentifier(m_sourceTable));
    // SQLite takes no empty column list, so a row with nothing assigned needs this form.
    if (columns.isEmpty()) {
        sql += QStringLiteral("DEFAULT VALUES");
    } else {
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        sql += QStringLiteral("(%1) VALUES (%2)").arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
    }
    // The table comes first: if exec throws, the set has not changed and the new row is still
    // pending. The set then takes the assigned values themselves; nothing is read back from the
    // table.
    m_db->exec(sql, params);
    for (const QVariant& value : std::as_const(m_newRow))
        appendShared(value);
    // The old count is the new row's index: with three rows held, m_pos becomes 3 and the count 4.
    m_pos = m_rowCount++;
    cancelUpdate();
}
