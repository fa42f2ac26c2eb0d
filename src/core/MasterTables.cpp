// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MasterTables.h"
#include "core/Schema.h"
#include "core/SchemaEdits.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <sqlite3.h>
#include <optional>

namespace MasterTables {

QString refusalText(const QString& table, const QString& reason)
{
    return QStringLiteral("The table '%1' that the master defines was not made:\r\n%2").arg(table, reason);
}

} // namespace MasterTables

namespace {

// These two names are compared and quoted through the constants, but the SQL texts below spell
// them out again; a change must reach both.
const QString QsoId = QStringLiteral("QSO ID");
const QString QsoMaster = QStringLiteral("QSO - Master");
// The widest text field the logs have ever had.
constexpr int MaxTextSize = 255;

// One row of [Tables - Fields] as read, unchecked until columnOf. The size stays a QVariant so
// that a refusal can quote what the master really held.
struct FieldDefinition
{
    QString name;
    QString type;
    QVariant size;
};

// One table to make, with its fields in the order read, which becomes the column order. The
// database is still the master's text here; make turns it into a schema name.
struct TableDefinition
{
    QString name;
    QString database;
    QList<FieldDefinition> fields;
};

// The field as a column of the catalogue's kinds, or why it cannot be one.
std::optional<Schema::Column> columnOf(const FieldDefinition& field, QString& why)
{
    const QString nameError = SchemaNames::validationError(field.name);
    if (!nameError.isEmpty()) {
        why = QStringLiteral("the field name '%1' cannot be used: %2").arg(field.name, nameError);
        return std::nullopt;
    }
    const QString type = field.type.trimmed();
    Schema::Column column{field.name, Schema::FieldType::Long};
    if (type.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
        bool whole = false;
        // A null, empty or fractional size such as "12.5" leaves whole false and is refused, as
        // are 0 and 256; 1 and 255 pass. Sizes of fields of other types are not looked at.
        const int size = field.size.toString().trimmed().toInt(&whole);
        if (!whole || size < 1 || size > MaxTextSize) {
            why = QStringLiteral("the text field '%1' has the size '%2' (1 to %3 is allowed)")
                      .arg(field.name, field.size.toString())
                      .arg(MaxTextSize);
            return std::nullopt;
        }
        column.type = Schema::FieldType::Text;
        column.size = size;
        column.zeroLength = true;
    } else if (type.compare(QLatin1String("Single"), Qt::CaseInsensitive) == 0) {
        column.type = Schema::FieldType::Single;
    } else if (type.compare(QLatin1String("Long"), Qt::CaseInsensitive) == 0) {
        column.type = Schema::FieldType::Long;
    } else if (type.compare(QLatin1String("Integer"), Qt::CaseInsensitive) == 0) {
        column.type = Schema::FieldType::Integer;
    } else {
        why = QStringLiteral("the field '%1' has the unknown type '%2'").arg(field.name, field.type);
        return std::nullopt;
    }
    return column;
}

// An error that belongs to the statement (a name taken, a key the rows break), not to the file.
bool refusesDefinition(const SqliteError& e)
{
    // The low byte of an extended SQLite code is its primary code: SQLITE_CONSTRAINT_UNIQUE is
    // 2067, and 2067 & 0xff gives 19, SQLITE_CONSTRAINT. Without the mask an extended code would
    // match neither constant.
    const int primary = e.code() & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT;
}

// Makes one defined table at a time in the session's log database connection. It keeps references
// to the session and that database, so it must not outlive them.
class Maker
{
public:
    explicit Maker(Session& session)
        : m_session(session)
        , m_db(session.logDb())
    {
    }

    void make(const TableDefinition& definition);

private:
    void refuse(const QString& table, const QString& reason)
    {
        m_session.prompt().tell(m_session.appTitle(), MasterTables::refusalText(table, reason), Prompt::Icon::Exclamation);
    }
    // A foreign key needs a unique key on the other side; the catalogue's index of
    // [QSO - Master] is that key, made here for a log that lacks it.
    void ensureQsoKey();

    Session& m_session;
    SqliteDatabase& m_db;
};

void Maker::ensureQsoKey()
{
    // Only a unique index on [QSO ID] alone will do: one that covers a second column as well does
    // not make [QSO ID] a key that a foreign key can refer to.
    for (const SchemaEdits::IndexInfo& index : SchemaEdits::indexesOf(m_db, QStringLiteral("main"), QsoMaster)) {
        if (index.unique && index.columns.size() == 1 && index.columns.first().compare(QsoId, Qt::CaseInsensitive) == 0)
            return;
    }
    // Runs inside make's transaction. If rows of [QSO - Master] repeat a QSO ID, SQLite reports a
    // constraint error here, which make turns into a refusal of the table being made.
    m_db.exec(QStringLiteral("CREATE UNIQUE INDEX main.%1 ON [QSO - Master] ([QSO ID])")
                  .arg(SchemaNames::QuoteIndexName(Schema::indexSqlName(QsoMaster, QStringLiteral("QSO ID unique")))));
}

void Maker::make(const TableDefinition& definition)
{
    const QString& name = definition.name;
    if (const QString nameError = SchemaNames::validationError(name); !nameError.isEmpty()) {
        refuse(name, QStringLiteral("the name cannot be used: ") + nameError);
        return;
    }
    const QString main = QStringLiteral("main");
    const QString common = QLatin1String(Session::CommonSchema);
    QString schema;
    QString other;
    // Besides the schema to create in, the choice fixes the other schema, which is searched below
    // for a table of the same name.
    if (definition.database.trimmed().compare(QLatin1String("Common"), Qt::CaseInsensitive) == 0) {
        schema = common;
        other = main;
    } else if (definition.database.trimmed().compare(QLatin1String("User"), Qt::CaseInsensitive) == 0) {
        schema = main;
        other = common;
    } else {
        refuse(name, QStringLiteral("the database '%1' is neither Common nor User").arg(definition.database));
        return;
    }
    // A table already there is accepted silently and its fields are not compared with the
    // definition, so a repeated run passes over the tables made earlier.
    if (m_db.tableExists(name, schema))
        return;
    // SQLite looks up an unqualified table name in main before the attached databases, so of two
    // tables with one name the shared one would no longer be reached.
    if (m_db.tableExists(name, other)) {
        refuse(name, QStringLiteral("a table of that name exists in the other database"));
        return;
    }
    if (const QString clash = SchemaNames::newTableError(m_db, schema, name); !clash.isEmpty()) {
        refuse(name, QStringLiteral("the name cannot be used: ") + clash);
        return;
    }

    QList<Schema::Column> columns;
    bool hasQsoId = false;
    for (const FieldDefinition& field : definition.fields) {
        QString why;
        const std::optional<Schema::Column> column = columnOf(field, why);
        if (!column) {
            refuse(name, why);
            return;
        }
        // SQLite column names ignore case, so "Band" and "BAND" are the same column. Finding the
        // pair here gives a message that names the field.
        for (const Schema::Column& c : columns) {
            if (c.name.compare(column->name, Qt::CaseInsensitive) == 0) {
                refuse(name, QStringLiteral("the field '%1' is defined twice").arg(field.name));
                return;
            }
        }
        // The flag must be complete before any column SQL is built, since the field may stand
        // anywhere in the definition.
        hasQsoId = hasQsoId || column->name.compare(QsoId, Qt::CaseInsensitive) == 0;
        columns << *column;
    }

    QStringList definitions;
    for (const Schema::Column& c : columns)
        definitions << c.definitionSql(hasQsoId && c.name.compare(QsoId, Qt::CaseInsensitive) == 0);
    // A QSO's row in a log table goes with the QSO. Across the two files no such tie exists: a
    // shared table keeps only its unique key.
    const bool related = hasQsoId && schema == main;
    // Added after all the columns because SQLite accepts table constraints only behind the last
    // column definition.
    if (related)
        definitions << QStringLiteral("FOREIGN KEY ([QSO ID]) REFERENCES [QSO - Master] ([QSO ID]) ON DELETE CASCADE");

    try {
        Transaction tx(m_db);
        // SQLite would create the child table without a unique key on the parent and fail only
        // later, with a foreign key mismatch when rows are changed, so the key is secured first.
        if (related)
            ensureQsoKey();
        m_db.exec(QStringLiteral("CREATE TABLE %1.%2 (%3)")
                      .arg(SchemaNames::QuoteSchemaName(schema), SchemaNames::QuoteTableName(name), definitions.join(QStringLiteral(", "))));
        // In SQLite the schema belongs before the index name; the table after ON takes none and is
        // looked for in the index's own schema.
        if (hasQsoId)
            m_db.exec(QStringLiteral("CREATE UNIQUE INDEX %1.%2 ON %3 ([QSO ID])")
                          .arg(SchemaNames::QuoteSchemaName(schema),
                               SchemaNames::QuoteIndexName(Schema::indexSqlName(name, QStringLiteral("QSO_ID"))), SchemaNames::QuoteTableName(name)));
        tx.commit();
    } catch (const SqliteError& e) {
        // What the database refuses in this one definition leaves the table unmade and the
        // others to come; a database that cannot be written at all is the caller's one problem.
        if (!refusesDefinition(e))
            throw;
        // The transaction object is destroyed before this handler runs, so the message does not
        // wait for the user inside it.
        refuse(name, e.message());
    }
}

} // namespace

void CreateNewTablesFromMaster(Session& session)
{
    SqliteDatabase& db = session.logDb();
    // The inner join drops a table without any field rows, so no empty table is attempted. The
    // order puts the rows of one table next to each other, which the grouping below relies on, and
    // the rowid keeps its fields in stored order.
    RecordSet rs = db.query(QStringLiteral("SELECT n.[Name], n.[Implemented Version], n.[Database], f.[Field Name], f.[Field Type], f.[Field Size] "
                                           "FROM [Tables - Fields] AS f INNER JOIN [Tables - New] AS n ON f.[Table ID] = n.[Table ID] "
                                           "ORDER BY n.[Database], n.[Name], f.rowid"));
    QList<TableDefinition> tables;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Name"));
        // A name that differs from the last table's starts a new definition; otherwise the row
        // only adds a field to it.
        if (tables.isEmpty() || tables.last().name.compare(name, Qt::CaseInsensitive) != 0)
            tables << TableDefinition{name, rs.text(QStringLiteral("Database")), {}};
        tables.last().fields << FieldDefinition{rs.text(QStringLiteral("Field Name")), rs.text(QStringLiteral("Field Type")),
                                                rs.value(QStringLiteral("Field Size"))};
    }
    // Every definition is in memory by now, so no read of the definition tables is left open while
    // make changes the schema.
    rs.close();
    Maker maker(session);
    for (const TableDefinition& table : tables)
        maker.make(table);
}
