// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SchemaEdits.h"
#include "core/SchemaNames.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace SchemaEdits {

namespace {

QString qualified(const QString& schema, const QString& table)
{
    return SchemaNames::QuoteSchemaName(schema) + QLatin1Char('.') + SchemaNames::QuoteTableName(table);
}

struct ColumnInfo
{
    QString name;
    QString type;
    bool notNull = false;
    QVariant defaultValue; // SQL text of the default, as the schema holds it
    bool primaryKey = false;
};

// The columns come in declaration order, which rebuild relies on to keep their order in the new
// table. A table that does not exist gives an empty list, not an error.
QList<ColumnInfo> columnsOf(SqliteDatabase& db, const QString& schema, const QString& table)
{
    RecordSet rs = db.query(QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, ?) ORDER BY cid"),
                            {table, schema});
    QList<ColumnInfo> columns;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        columns << ColumnInfo{rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type")),
                              rs.number(QStringLiteral("notnull")) != 0, rs.value(QStringLiteral("dflt_value")),
                              rs.number(QStringLiteral("pk")) != 0};
    }
    return columns;
}

// These are the three words by which SQLite itself gives a column text affinity; VARCHAR(20)
// passes through CHAR.
bool isTextType(const QString& type)
{
    const QString upper = type.toUpper();
    return upper.contains(QLatin1String("CHAR")) || upper.contains(QLatin1String("TEXT")) || upper.contains(QLatin1String("CLOB"));
}

// The declared type of a kept column written anew from what it says: one of the type names the
// logs have used, with its width. A file may declare anything there; nothing else is accepted,
// so nothing read from the file is run as SQL.
std::optional<QString> rebuiltType(const QString& declared)
{
    // The pattern must match the whole declaration: "varchar ( 20 )" comes out as VARCHAR(20),
    // while DECIMAL(10,2) does not match and is refused.
    static const QRegularExpression known(
        QStringLiteral("^\\s*(INTEGER|INT|SMALLINT|BIGINT|LONG|REAL|FLOAT|DOUBLE|SINGLE|NUMERIC|TEXT|CHAR|VARCHAR|MEMO|CLOB|"
                       "BLOB|BIT|BOOLEAN|DATE|DATETIME|TIME)\\s*(?:\\(\\s*(\\d{1,5})\\s*\\))?\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    // SQLite allows a column without a type. The empty result means just that and is accepted,
    // unlike nullopt, which means refused.
    if (declared.trimmed().isEmpty())
        return QString();
    const QRegularExpressionMatch m = known.match(declared);
    if (!m.hasMatch())
        return std::nullopt;
    const QString name = m.captured(1).toUpper();
    return m.captured(2).isEmpty() ? name : QStringLiteral("%1(%2)").arg(name, m.captured(2));
}

// A kept column's default written anew: a number, a quoted text, Null, True or False, with or
// without one pair of brackets. Expressions are not kept: they would run as SQL from the file.
std::optional<QString> rebuiltDefault(const QString& declared)
{
    // Accepts forms such as 0, -1.5, .5 and 2e3.
    static const QRegularExpression number(QStringLiteral("^[+-]?(?:\\d+(?:\\.\\d*)?|\\.\\d+)(?:[eE][+-]?\\d+)?$"));
    // A quote inside the text must be doubled: 'it''s' matches, 'it's' does not, so the literal
    // cannot end early and carry further SQL behind it.
    static const QRegularExpression text(QStringLiteral("^'(?:[^']|'')*'$"));
    static const QRegularExpression word(QStringLiteral("^(?:NULL|TRUE|FALSE)$"), QRegularExpression::CaseInsensitiveOption);
    QString value = declared.trimmed();
    // Just one pair is removed: (0) becomes 0 and is kept, whereas ((0)) becomes (0) and is
    // refused below.
    if (value.startsWith(QLatin1Char('(')) && value.endsWith(QLatin1Char(')')))
        value = value.mid(1, value.size() - 2).trimmed();
    if (number.match(value).hasMatch())
        return value;
    if (word.match(value).hasMatch())
        return value.toUpper();
    if (text.match(value).hasMatch())
        return value;
    return std::nullopt;
}

// A column kept as it is: its type, constraint and default as declared, each written anew from
// what it says; text compares without regard to case, as every text column of the logs does.
// A type or default outside what the logs use stops the rebuild before anything is changed.
QString keptDefinition(const QString& table, const ColumnInfo& c)
{
    const std::optional<QString> type = rebuiltType(c.type);
    if (!type)
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The column '%1' of the table '%2' has the declared type '%3', which is not "
                                                       "rebuilt")
                                            .arg(c.name, table, c.type));
    QString sql = SchemaNames::QuoteColumnName(c.name);
    if (!type->isEmpty())
        sql += QLatin1Char(' ') + *type;
    if (c.notNull)
        sql += QStringLiteral(" NOT NULL");
    // Null means the column declares no default; DEFAULT NULL arrives as the text NULL and is
    // written again.
    if (!c.defaultValue.isNull()) {
        const std::optional<QString> value = rebuiltDefault(c.defaultValue.toString());
        if (!value)
            throw SqliteError(SQLITE_ERROR, QStringLiteral("The column '%1' of the table '%2' has the default '%3', which is not "
                                                           "rebuilt")
                                                .arg(c.name, table, c.defaultValue.toString()));
        sql += QStringLiteral(" DEFAULT ") + *value;
    }
    if (isTextType(*type))
        sql += QStringLiteral(" COLLATE NOCASE");
    return sql;
}

// SQLite lists foreign keys by the table that declares them, so finding those that point at this
// table means asking each table of the schema.
bool isReferenced(SqliteDatabase& db, const QString& schema, const QString& table)
{
    for (const QString& other : db.tableNames(schema)) {
        const QVariant hits = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list(?, ?) WHERE \"table\" = ? COLLATE NOCASE"),
                                        {other, schema, table});
        if (hits.toLongLong() > 0)
            return true;
    }
    return false;
}

// Foreign keys must be off while a referenced table is dropped and made again; the pragma only
// takes effect outside a transaction, which is why such a rebuild refuses to run inside one.
class ForeignKeysOff
{
public:
    explicit ForeignKeysOff(SqliteDatabase& db)
        : m_db(db)
        , m_wasOn(db.scalar(QStringLiteral("PRAGMA foreign_keys")).toLongLong() != 0)
    {
        // When the keys were already off nothing is switched, and the destructor then leaves them
        // off as well.
        if (m_wasOn)
            m_db.execScript(QStringLiteral("PRAGMA foreign_keys = OFF;"));
    }
    ~ForeignKeysOff()
    {
        if (m_wasOn) {
            // An exception leaving a destructor would end the program, above all while another one
            // is already unwinding the rebuild.
            try {
                m_db.execScript(QStringLiteral("PRAGMA foreign_keys = ON;"));
            } catch (...) {
            }
        }
    }
    // A copy would switch the keys on again when it is destroyed, possibly while the rebuild is
    // still running.
    ForeignKeysOff(const ForeignKeysOff&) = delete;
    ForeignKeysOff& operator=(const ForeignKeysOff&) = delete;

private:
    SqliteDatabase& m_db;
    bool m_wasOn;
};

// The table made anew with the changed columns' new definitions; without the column `omitted`
// (and the indexes over it) when one is named, which may be the table's primary key.
void rebuild(SqliteDatabase& db, const QString& schema, const QString& table, const QHash<QString, Schema::Column>& changed,
             const QString& omitted = {})
{
    QList<ColumnInfo> columns = columnsOf(db, schema, table);
    const auto isOmitted = [&](const QString& name) { return !omitted.isEmpty() && name.compare(omitted, Qt::CaseInsensitive) == 0; };
    // The omitted column goes before the primary key check below, so a table whose only key column
    // is being dropped passes, while one with a further key column is still refused.
    columns.removeIf([&](const ColumnInfo& c) { return isOmitted(c.name); });
    const QVariant childOf = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_foreign_key_list(?, ?)"), {table, schema});
    for (const ColumnInfo& c : columns) {
        // The new definitions carry no PRIMARY KEY clause, so a remaining key would be lost in the
        // copy.
        if (c.primaryKey)
            throw SqliteError(SQLITE_ERROR, QStringLiteral("The table '%1' has a primary key and is not rebuilt").arg(table));
    }
    // The same holds for foreign keys this table declares: the definitions have no REFERENCES
    // clause to keep them.
    if (childOf.toLongLong() > 0)
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The table '%1' refers to another table and is not rebuilt").arg(table));

    const bool referenced = isReferenced(db, schema, table);
    if (referenced && db.inTransaction())
        throw SqliteError(SQLITE_ERROR,
                          QStringLiteral("The table '%1' is referred to by other tables and cannot be rebuilt inside a transaction").arg(table));
    std::optional<ForeignKeysOff> keysOff;
    if (referenced)
        keysOff.emplace(db);

    // Dropping the old table drops its indexes, so they must be read beforehand. An index over the
    // omitted column is left out whole, even if it covers other columns too.
    QList<IndexInfo> indexes = indexesOf(db, schema, table);
    indexes.removeIf([&](const IndexInfo& index) { return std::any_of(index.columns.begin(), index.columns.end(), isOmitted); });
    const QString temp = qualified(schema, QStringLiteral("vurida rebuild"));
    QStringList definitions;
    QStringList names;
    for (const ColumnInfo& c : columns) {
        // The keys of changed are lower case, as ensureColumns stores them, so the lookup must
        // fold the name the same way.
        const auto it = changed.constFind(c.name.toLower());
        // A changed column keeps only its NOT NULL from the old table; its type, default and
        // collation come from the catalogue.
        definitions << (it != changed.constEnd() ? it->definitionSql(c.notNull) : keptDefinition(table, c));
        names << SchemaNames::QuoteColumnName(c.name);
    }

    Transaction tx(db);
    // Clears away a table of the working name, which would make the CREATE below fail.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(temp));
    db.exec(QStringLiteral("CREATE TABLE %1 (%2)").arg(temp, definitions.join(QStringLiteral(", "))));
    // The same column list stands on both sides, so values are matched by name. Each takes the
    // affinity of its new column: the text 12 copied into an INTEGER column is stored as a number.
    db.exec(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3").arg(temp, names.join(QStringLiteral(", ")), qualified(schema, table)));
    // The old table must go first, as the rename needs its name to be free.
    db.exec(QStringLiteral("DROP TABLE %1").arg(qualified(schema, table)));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(temp, SchemaNames::QuoteTableName(table)));
    // Index names are unique within a database, so these could not be created while the old table
    // still held them.
    for (const IndexInfo& index : indexes)
        db.exec(indexSql(schema, table, index));
    tx.commit();
}

} // namespace

// Has no IF NOT EXISTS, unlike Table::createIndexSql: a name already in use is an error here, not
// a silent skip.
QString indexSql(const QString& schema, const QString& table, const IndexInfo& index)
{
    QStringList fields;
    for (const QString& c : index.columns)
        fields << SchemaNames::QuoteColumnName(c);
    return QStringLiteral("CREATE %1INDEX %2.%3 ON %4 (%5)")
        .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), SchemaNames::QuoteSchemaName(schema),
             SchemaNames::QuoteIndexName(index.name), SchemaNames::QuoteTableName(table), fields.join(QStringLiteral(", ")));
}

QString declaredType(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column)
{
    const QVariant type =
        db.scalar(QStringLiteral("SELECT type FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE"), {table, schema, column});
    // An empty result stands for an absent column as well as for one declared without a type;
    // hasColumn tells the two apart.
    return type.isNull() ? QString() : type.toString().toUpper();
}

bool hasColumn(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?, ?) WHERE name = ? COLLATE NOCASE"), {table, schema, column})
               .toLongLong()
           > 0;
}

int declaredSize(const QString& type)
{
    // TEXT(50) gives 50 and VARCHAR(20) gives 20; plain TEXT or INTEGER gives 0.
    static const QRegularExpression sized(QStringLiteral("^\\s*(?:VAR)?(?:CHAR|TEXT)\\s*\\(\\s*(\\d+)\\s*\\)\\s*$"),
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = sized.match(type);
    return m.hasMatch() ? m.captured(1).toInt() : 0;
}

bool hasDeclaredShape(const QString& type, const Schema::Column& wanted)
{
    // For Text the width alone decides, so VARCHAR(50) satisfies a wanted TEXT(50) and no rebuild
    // is needed. Other types must match by name: LONG does not pass for INTEGER.
    if (wanted.type == Schema::FieldType::Text)
        return declaredSize(type) == wanted.size;
    return type.compare(wanted.declaredType(), Qt::CaseInsensitive) == 0;
}

bool addColumnIfMissing(SqliteDatabase& db, const QString& schema, const QString& table, const Schema::Column& column)
{
    if (hasColumn(db, schema, table, column.name))
        return false;
    // hasColumn is also false for an absent table, so the two cases are separated here.
    if (!db.tableExists(table, schema))
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The table '%1' was not found").arg(table));
    // NOT NULL is left out because SQLite refuses to add such a column without a default that is
    // not Null. Existing rows get Null, or 0 in a Yes/No column.
    db.exec(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2").arg(qualified(schema, table), column.definitionSql()));
    return true;
}

bool dropColumnIfPresent(SqliteDatabase& db, const QString& schema, const QString& table, const QString& column)
{
    if (!hasColumn(db, schema, table, column))
        return false;
    // SQLite drops no column that is the primary key or indexed; such a table is made anew.
    const QList<ColumnInfo> columns = columnsOf(db, schema, table);
    const bool key = std::any_of(columns.begin(), columns.end(),
                                 [&](const ColumnInfo& c) { return c.primaryKey && c.name.compare(column, Qt::CaseInsensitive) == 0; });
    // Joins each index of the table to its columns and counts those with this name, so a column
    // anywhere in a multi-column index is found too.
    const bool indexed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_index_list(?1, ?2) AS l, pragma_index_info(l.name, ?2) AS i "
                                                  "WHERE i.name = ?3 COLLATE NOCASE"),
                                   {table, schema, column})
                             .toLongLong() > 0;
    if (key || indexed) {
        // No column is redefined, hence the empty hash; the rebuild only leaves this one out.
        rebuild(db, schema, table, {}, column);
        return true;
    }
    db.exec(QStringLiteral("ALTER TABLE %1 DROP COLUMN %2").arg(qualified(schema, table), SchemaNames::QuoteColumnName(column)));
    return true;
}

bool ensureColumns(SqliteDatabase& db, const QString& schema, const QString& table, const QList<Schema::Column>& columns)
{
    if (!db.tableExists(table, schema))
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The table '%1' was not found").arg(table));
    QHash<QString, Schema::Column> changed;
    QList<Schema::Column> missing;
    // Sorts the wanted columns into absent and differently declared ones. With TEXT(50) wanted, a
    // column of TEXT(20) goes to changed, and one already of TEXT(50) to neither.
    for (const Schema::Column& c : columns) {
        const QString type = declaredType(db, schema, table, c.name);
        if (type.isEmpty())
            missing << c;
        else if (!hasDeclaredShape(type, c))
            changed.insert(c.name.toLower(), c);
    }
    if (changed.isEmpty() && missing.isEmpty())
        return false;
    // All changed columns share one rebuild. It runs before the additions because it may refuse
    // the table, and then no column has been added yet.
    if (!changed.isEmpty())
        rebuild(db, schema, table, changed);
    for (const Schema::Column& c : missing)
        addColumnIfMissing(db, schema, table, c);
    return true;
}

QList<IndexInfo> indexesOf(SqliteDatabase& db, const QString& schema, const QString& table)
{
    QList<IndexInfo> result;
    // Origin c marks indexes made by CREATE INDEX. Those that SQLite makes itself for UNIQUE or
    // PRIMARY KEY have reserved names and cannot be created by a statement.
    RecordSet list = db.query(QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?, ?) WHERE origin = 'c' ORDER BY name"),
                              {table, schema});
    for (list.moveFirst(); !list.eof(); list.moveNext()) {
        IndexInfo index{list.text(QStringLiteral("name")), list.number(QStringLiteral("unique")) != 0, {}};
        // The order of the columns is part of the index, so it is read by seqno.
        RecordSet cols = db.query(QStringLiteral("SELECT name FROM pragma_index_info(?, ?) ORDER BY seqno"), {index.name, schema});
        for (cols.moveFirst(); !cols.eof(); cols.moveNext())
            index.columns << cols.text(QStringLiteral("name"));
        result << index;
    }
    return result;
}

void renameTable(SqliteDatabase& db, const QString& schema, const QString& from, const QString& to)
{
    const QString prefix = from + QLatin1Char('.');
    // Read while the table still has its old name; the rename takes the indexes along but leaves
    // their names unchanged.
    const QList<IndexInfo> indexes = indexesOf(db, schema, from);
    Transaction tx(db);
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(qualified(schema, from), SchemaNames::QuoteTableName(to)));
    for (IndexInfo index : indexes) {
        // An index not named after the table keeps its name and needs no work.
        if (!index.name.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        db.exec(QStringLiteral("DROP INDEX %1.%2").arg(SchemaNames::QuoteSchemaName(schema), SchemaNames::QuoteIndexName(index.name)));
        // SQLite cannot rename an index, so it is dropped and made again. Renaming Old to New, the
        // prefix "Old." has 4 characters, and "Old.County ID" becomes "New.County ID".
        index.name = Schema::indexSqlName(to, index.name.mid(prefix.size()));
        db.exec(indexSql(schema, to, index));
    }
    tx.commit();
}

// The result tells whether there was a table to drop; its indexes go with it.
bool dropTableIfExists(SqliteDatabase& db, const QString& schema, const QString& table)
{
    if (!db.tableExists(table, schema))
        return false;
    db.exec(QStringLiteral("DROP TABLE %1").arg(qualified(schema, table)));
    return true;
}

} // namespace SchemaEdits
