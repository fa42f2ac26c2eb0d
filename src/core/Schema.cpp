// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "core/schema/CatalogueParts.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

namespace Schema {

using namespace detail;

// Turns the catalogue of tables, columns and indexes into SQL, answers lookups in it, and builds a
// fresh database from it. Creation walks the table list of one database kind, makes each table
// that is absent along with its indexes, and then inserts the seed rows of just those tables. The
// lists are built once and kept in function-local statics, so the pointers handed out by the
// lookups point into them. Catalogue and real file can both be read into the same map of names and
// declared types, which makes them comparable.
QString Column::declaredType() const
{
    switch (type) {
    case FieldType::Long:
    case FieldType::Integer:
    case FieldType::BigInt:
    case FieldType::YesNo:
        return QStringLiteral("INTEGER");
    case FieldType::Single:
        return QStringLiteral("REAL");
    case FieldType::Text:
        // SQLite keeps the width as part of the declared type but does not enforce it: size 50
        // gives TEXT(50), and a longer text is still stored. The width matters to hasDeclaredShape
        // in SchemaEdits, which reads it back.
        return QStringLiteral("TEXT(%1)").arg(size);
    case FieldType::Date:
    case FieldType::Memo:
        return QStringLiteral("TEXT");
    }
    // Reached only by a value outside the enumerators. The switch has no default, so a compiler
    // can warn when a new field type is not handled.
    return QStringLiteral("TEXT");
}

// The clauses are appended to the quoted name in turn: a required Text column of size 10 becomes
// its name, then TEXT(10) NOT NULL COLLATE NOCASE. Dates count as text here and get the collation
// too.
QString Column::definitionSql(bool notNull) const
{
    QString sql = SchemaNames::QuoteColumnName(name) + QLatin1Char(' ') + declaredType();
    if (notNull)
        sql += QStringLiteral(" NOT NULL");
    // A Yes/No field is never Null in the logs: a row added without it holds No.
    if (type == FieldType::YesNo)
        sql += QStringLiteral(" DEFAULT 0");
    // An index on the column inherits this collation, so a unique index takes "abc" and "ABC" as
    // the same value. NOCASE folds ASCII letters only.
    if (isText())
        sql += QStringLiteral(" COLLATE NOCASE");
    return sql;
}

// The result points into this table's own list, so it is valid only while the table lives and its
// columns are not changed.
const Column* Table::column(const QString& columnName) const
{
    for (const Column& c : columns) {
        if (c.name.compare(columnName, Qt::CaseInsensitive) == 0)
            return &c;
    }
    return nullptr;
}

QStringList Table::columnNames() const
{
    QStringList names;
    for (const Column& c : columns)
        names << c.name;
    return names;
}

bool Table::isRequired(const QString& columnName) const
{
    // One required index is enough, and it makes every column it covers required, also when it
    // spans several columns.
    for (const Index& i : indexes) {
        if (!i.required)
            continue;
        for (const QString& c : i.columns) {
            if (c.compare(columnName, Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}

// SchemaEdits::renameTable recognises a table's indexes by this prefix and the period, so the two
// must change together.
QString indexSqlName(const QString& table, const QString& index)
{
    return table + QLatin1Char('.') + index;
}

QString Table::createTableSql(const QString& schema) const
{
    QStringList definitions;
    // NOT NULL is not stored in Column; it follows from the table's indexes, so making an index
    // required also changes the column definition.
    for (const Column& c : columns)
        definitions << c.definitionSql(isRequired(c.name));
    // All three texts go into one arg call, which fills the places in a single pass; a percent
    // sign and digit inside a name is not taken for another place.
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1.%2 (%3)")
        .arg(SchemaNames::QuoteSchemaName(schema), SchemaNames::QuoteTableName(name), definitions.join(QStringLiteral(", ")));
}

QStringList Table::createIndexSql(const QString& schema) const
{
    QStringList statements;
    for (const Index& i : indexes) {
        QStringList fields;
        for (const QString& c : i.columns)
            fields << SchemaNames::QuoteColumnName(c);
        // In SQLite the schema stands before the index name and the table is named without one,
        // since an index lives in the same database as its table.
        statements << QStringLiteral("CREATE %1INDEX IF NOT EXISTS %2.%3 ON %4 (%5)")
                          .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), SchemaNames::QuoteSchemaName(schema),
                               SchemaNames::QuoteIndexName(indexSqlName(name, i.name)), SchemaNames::QuoteTableName(name),
                               fields.join(QStringLiteral(", ")));
    }
    return statements;
}

namespace {

// The books are appended after the given tables, and createDatabase makes the tables in that
// order.
QList<Table> withBooks(QList<Table> tables)
{
    for (const TemplateBook& book : templateBooks())
        tables << bookTable(book.tableName, book.shape);
    return tables;
}

const Table* findIn(const QList<Table>& tables, const QString& name)
{
    for (const Table& t : tables) {
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    }
    return nullptr;
}

Column slot(const QString& name) { return longField(name); }

// The master holds the shared tables with its own beside them, but not the shared database's
// own template version and Call IDs given, which the master has no use for and Update From
// Master no rule for.
QList<Table> masterTables()
{
    QList<Table> result;
    // Tables are moved out of the list, so commonTables() must return a list of its own on each
    // call.
    for (Table& t : commonTables())
        if (t.name.compare(QLatin1String("Version - Common"), Qt::CaseInsensitive) != 0
            && t.name.compare(QLatin1String("Call IDs - Given"), Qt::CaseInsensitive) != 0)
            result << std::move(t);
    return result + masterOnlyTables();
}

// The one of the three that belongs to the kind of database.
template <typename T>
const T& forKind(DatabaseKind kind, const T& log, const T& common, const T& master)
{
    switch (kind) {
    case DatabaseKind::TemplateLog:
        return log;
    case DatabaseKind::Common:
        return common;
    case DatabaseKind::Master:
        return master;
    }
    return common;
}

} // namespace

const QList<Table>& tables(DatabaseKind kind)
{
    // The first call builds all three lists, whichever kind is asked for, because forKind takes
    // references to all of them.
    static const QList<Table> log = withBooks(templateLogTables());
    static const QList<Table> common = commonTables();
    static const QList<Table> master = masterTables();
    return forKind(kind, log, common, master);
}

const Table* findTable(DatabaseKind kind, const QString& name) { return findIn(tables(kind), name); }

const QList<Table>& conditionalLogTables()
{
    static const QList<Table> list = laterLogTables();
    return list;
}

const QList<Table>& conditionalCommonTables()
{
    static const QList<Table> list = laterCommonTables();
    return list;
}

const Table* findLogTable(const QString& name)
{
    // The fresh catalogue is searched first, so its definition wins if a conditional table has the
    // same name.
    if (const Table* t = findTable(DatabaseKind::TemplateLog, name))
        return t;
    return findIn(conditionalLogTables(), name);
}

const Table* findCommonTable(const QString& name)
{
    if (const Table* t = findTable(DatabaseKind::Common, name))
        return t;
    return findIn(conditionalCommonTables(), name);
}

const QList<SeedRows>& seedRows(DatabaseKind kind)
{
    static const QList<SeedRows> log = templateLogSeeds();
    static const QList<SeedRows> common = commonSeeds();
    static const QList<SeedRows> master = masterSeeds();
    return forKind(kind, log, common, master);
}

QMap<QString, ColumnList> catalogueColumns(DatabaseKind kind)
{
    // The map sorts by table name, so creation order is lost here; column order within a table is
    // kept.
    QMap<QString, ColumnList> result;
    for (const Table& t : tables(kind)) {
        ColumnList columns;
        for (const Column& c : t.columns)
            columns << qMakePair(c.name, c.declaredType());
        result.insert(t.name, columns);
    }
    return result;
}

QMap<QString, ColumnList> databaseColumns(SqliteDatabase& db, const QString& schema)
{
    QMap<QString, ColumnList> result;
    for (const QString& table : db.tableNames(schema)) {
        RecordSet rs = db.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?, ?) ORDER BY cid"), {table, schema});
        ColumnList columns;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            columns << qMakePair(rs.text(QStringLiteral("name")), rs.text(QStringLiteral("type")));
        result.insert(table, columns);
    }
    return result;
}

void createTable(SqliteDatabase& db, const Table& table, const QString& schema)
{
    // Table and indexes are committed together. createDatabase calls this inside its own
    // transaction, so Transaction has to allow nesting. On an existing table the columns stay as
    // they are, but an absent index is still made.
    Transaction tx(db);
    db.exec(table.createTableSql(schema));
    for (const QString& sql : table.createIndexSql(schema))
        db.exec(sql);
    tx.commit();
}

void createDatabase(SqliteDatabase& db, DatabaseKind kind)
{
    Transaction tx(db);
    QStringList created;
    for (const Table& t : tables(kind)) {
        // IF NOT EXISTS would also skip the table, but would not tell the seeding below which
        // tables are new.
        if (db.tableExists(t.name))
            continue;
        createTable(db, t);
        created << t.name;
    }
    // Rows belong to a table the schema has just made; an existing table keeps what it holds.
    for (const SeedRows& seed : seedRows(kind)) {
        // Without this test a second run would insert the seed rows again.
        if (!created.contains(seed.table, Qt::CaseInsensitive))
            continue;
        QStringList columns;
        QStringList marks;
        for (const QString& c : seed.columns) {
            columns << SchemaNames::QuoteColumnName(c);
            marks << QStringLiteral("?");
        }
        // One statement serves all rows of the seed: two columns give two question marks, and each
        // row must hold its values in the order of seed.columns.
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                .arg(SchemaNames::QuoteTableName(seed.table), columns.join(QStringLiteral(", ")),
                                                     marks.join(QStringLiteral(", "))));
        for (const QVariantList& row : seed.rows)
            insert.execute(row);
    }
    tx.commit();
}

namespace {

// Books with one row per county and a QSO ID slot for each band, mode, star and so on.
struct SlotShape
{
    BookShape shape;
    const char* slotPrefix; // the slots are named prefix + 1 .. prefix + count
    int count;
    bool unique; // the index on [County ID] is unique
};

constexpr SlotShape SlotShapes[] = {
    {BookShape::FiveSlot, "QSO ID - ", 5, true},
    {BookShape::FiveSlotCopy, "QSO ID - ", 5, false},
    {BookShape::FourSlot, "QSO ID - ", 4, true},
    {BookShape::TwoSlot, "QSO ID - ", 2, true},
    {BookShape::FiveMode, "QSO ID - Mode ", 5, true},
    {BookShape::StarXX, "QSO ID - Star ", 20, true},
};

// bookTable uses the result without testing it for nullptr, so each shape it treats as a slot book
// needs an entry in SlotShapes.
const SlotShape* slotShapeOf(BookShape shape)
{
    for (const SlotShape& s : SlotShapes)
        if (s.shape == shape)
            return &s;
    return nullptr;
}

} // namespace

Table bookTable(const QString& tableName, BookShape shape)
{
    Table t;
    t.name = tableName;
    // The name alone decides this, and only the County shapes use the resulting key; the slot and
    // Xmitted shapes are keyed by County ID whatever the name.
    const bool dxcc = tableName.contains(QLatin1String("DXCC"), Qt::CaseInsensitive);
    const QString key = dxcc ? QStringLiteral("Country ID") : QStringLiteral("County ID");
    const QString qsoId = QStringLiteral("QSO ID");
    const QString countyId = QStringLiteral("County ID");
    switch (shape) {
    case BookShape::County:
    case BookShape::CountyRepeated:
    case BookShape::CountyOneIndex:
        t.columns = {longField(key), longField(qsoId)};
        // The needs of a book look its rows up by county, repeated or not; a QSO changed or
        // deleted finds its entries by the QSO.
        t.indexes << fieldIndex(key, shape != BookShape::CountyRepeated);
        t.indexes << fieldIndex(qsoId, false, shape == BookShape::County);
        break;
    case BookShape::Call:
        t.columns = {longField(QStringLiteral("Call ID")), longField(qsoId)};
        t.indexes = {fieldIndex(QStringLiteral("Call ID"), true), fieldIndex(qsoId, true)};
        break;
    case BookShape::FiveSlot:
    case BookShape::FiveSlotCopy:
    case BookShape::FourSlot:
    case BookShape::TwoSlot:
    case BookShape::FiveMode:
    case BookShape::StarXX: {
        const SlotShape& slotShape = *slotShapeOf(shape);
        t.columns = {longField(countyId)};
        // Slots count from 1: StarXX gets "QSO ID - Star 1" to "QSO ID - Star 20", which with the
        // County ID makes 21 columns.
        for (int i = 1; i <= slotShape.count; ++i)
            t.columns << slot(QLatin1String(slotShape.slotPrefix) + QString::number(i));
        // Posting reads and writes a county's row by the index.
        t.indexes = {fieldIndex(countyId, slotShape.unique)};
        break;
    }
    case BookShape::XmittedMD:
    case BookShape::XmittedDD:
        // The two shapes differ only in the name of the Yes/No column, whose default of 0 lets a
        // row be inserted with the two IDs alone.
        t.columns = {longField(countyId), longField(qsoId),
                     yesNoField(shape == BookShape::XmittedMD ? QStringLiteral("Master Platinum Holder")
                                                              : QStringLiteral("Mobile Diamond Holder"))};
        t.indexes = {fieldIndex(countyId, false), fieldIndex(qsoId, false, false)};
        break;
    }
    return t;
}

} // namespace Schema
