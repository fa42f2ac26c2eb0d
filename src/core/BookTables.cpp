#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <QRegularExpression>
#include <sqlite3.h>

namespace {

const QString BookPrefix = QStringLiteral("Book - ");
const QString ReportTwinPrefix = QStringLiteral("Temp - Book - ");

struct Column {
    QString name;
    QString type;
    bool required = false;
};

struct Index {
    QString column;
    bool unique = false;
};

// Index names are global in an SQLite file, so each carries its table's name; a period never
// appears in a book name, so two tables cannot produce the same index name.
QString quotedIndexName(const QString& table, const QString& column)
{
    return SqliteDatabase::quoteIdentifier(table + QLatin1Char('.') + column);
}

void createTable(SqliteDatabase& db, const QString& table, const QList<Column>& columns, const QList<Index>& indexes)
{
    const QString quotedTable = SchemaNames::QuoteTableName(table);
    QStringList definitions;
    for (const Column& column : columns) {
        QString definition = SchemaNames::QuoteColumnName(column.name);
        if (!column.type.isEmpty())
            definition += QLatin1Char(' ') + column.type;
        if (column.required)
            definition += QStringLiteral(" NOT NULL");
        definitions << definition;
    }
    db.exec(QStringLiteral("CREATE TABLE main.%1 (%2)").arg(quotedTable, definitions.join(QStringLiteral(", "))));
    for (const Index& index : indexes) {
        db.exec(QStringLiteral("CREATE %1INDEX main.%2 ON %3 (%4)")
                    .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quotedIndexName(table, index.column), quotedTable,
                         SchemaNames::QuoteColumnName(index.column)));
    }
}

Column longColumn(const QString& name, bool required = false)
{
    return {name, QStringLiteral("INTEGER"), required};
}

void createShape(SqliteDatabase& db, const QString& table, BookShape shape)
{
    const QString countyId = QStringLiteral("County ID");
    const QString qsoId = QStringLiteral("QSO ID");
    switch (shape) {
    case BookShape::County: {
        const QString first = table.contains(QLatin1String("DXCC"), Qt::CaseInsensitive) ? QStringLiteral("Country ID") : countyId;
        createTable(db, table, {longColumn(first, true), longColumn(qsoId, true)}, {{first, true}, {qsoId, false}});
        break;
    }
    case BookShape::CountyWithoutIndexes:
        createTable(db, table, {longColumn(countyId), longColumn(qsoId)}, {});
        break;
    case BookShape::CountyWithOneIndex:
        createTable(db, table, {longColumn(countyId, true), longColumn(qsoId)}, {{countyId, true}});
        break;
    case BookShape::Call:
        createTable(db, table, {longColumn(QStringLiteral("Call ID"), true), longColumn(qsoId, true)},
                    {{QStringLiteral("Call ID"), true}, {qsoId, true}});
        break;
    case BookShape::StarXX:
    case BookShape::FiveMode: {
        const bool star = shape == BookShape::StarXX;
        QList<Column> columns{longColumn(countyId, true)};
        for (int slot = 1; slot <= (star ? 20 : 5); ++slot)
            columns << longColumn(QStringLiteral("QSO ID - %1 %2").arg(star ? QStringLiteral("Star") : QStringLiteral("Mode")).arg(slot));
        createTable(db, table, columns, {{countyId, true}});
        break;
    }
    case BookShape::XmittedCountiesMD:
        createTable(db, table, {longColumn(countyId), longColumn(qsoId), {QStringLiteral("Master Platinum Holder"), QStringLiteral("BIT")}}, {});
        break;
    }
}

bool isReportTwin(const QString& table)
{
    return table.startsWith(ReportTwinPrefix, Qt::CaseInsensitive);
}

// The three tables of the transmitted-county books that carry no index at all.
bool hasNoIndexes(const QString& table)
{
    static const QStringList names{QStringLiteral("Book - Xmitted Counties - MD"), QStringLiteral("Book - Xmitted Counties - MG"),
                                   QStringLiteral("Temp - Book - Xmitted Counties - MD")};
    return names.contains(table, Qt::CaseInsensitive);
}

bool bookListHas(SqliteDatabase& db, const QString& listName)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE"), {listName}).toLongLong() > 0;
}

void insertBookListRow(SqliteDatabase& db, const QString& listName, int sortCode)
{
    if (listName.trimmed().isEmpty() || bookListHas(db, listName))
        return;
    db.exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, ?)"), {listName, sortCode});
}

// A declared column type copied from a table definition; anything but a plain type name is
// dropped rather than pasted into the statement.
QString safeDeclaredType(const QString& type)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z][A-Za-z0-9 ]*(\\([0-9, ]*\\))?$"));
    return plain.match(type).hasMatch() ? type : QString();
}

} // namespace

QString BookListName(const QString& tableName)
{
    const qsizetype dash = tableName.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return tableName;
    return tableName.mid(dash + 2);
}

bool CreateBookTable(SqliteDatabase& logDb, const QString& tableName)
{
    if (tableName.trimmed().compare(QLatin1String("Book -"), Qt::CaseInsensitive) == 0)
        return false;
    if (logDb.tableExists(tableName))
        return false;

    Transaction tx(logDb);
    createShape(logDb, tableName, hasNoIndexes(tableName) ? BookShape::CountyWithoutIndexes : BookShape::County);
    if (tableName.startsWith(QLatin1String("Book"), Qt::CaseInsensitive)) {
        QString listName = BookListName(tableName);
        if (listName.contains(QLatin1String("125")))
            listName = QStringLiteral("1.25 Meters");
        const int code = listName.contains(QLatin1String("70"))     ? BookSortCode::Band70Cm
                         : listName.contains(QLatin1String("1.25")) ? BookSortCode::Band125M
                                                                    : BookSortCode::Standard;
        insertBookListRow(logDb, listName, code);
    }
    tx.commit();
    return true;
}

bool CreateCallBookTable(SqliteDatabase& logDb, const QString& tableName)
{
    if (logDb.tableExists(tableName))
        return false;

    Transaction tx(logDb);
    createShape(logDb, tableName, BookShape::Call);
    // Report twins are never listed, whatever their shape.
    if (!isReportTwin(tableName))
        insertBookListRow(logDb, BookListName(tableName), BookSortCode::CallBook);
    tx.commit();
    return true;
}

bool CreateBookTableOfShape(SqliteDatabase& logDb, const QString& tableName, BookShape shape)
{
    if (logDb.tableExists(tableName))
        return false;
    Transaction tx(logDb);
    createShape(logDb, tableName, shape);
    tx.commit();
    return true;
}

bool CopyBookTableShape(SqliteDatabase& logDb, const QString& sourceTable, const QString& newTable, const QStringList& dropColumns,
                        const QStringList& addYesNoColumns)
{
    SchemaNames::QuoteTableName(sourceTable);
    if (logDb.tableExists(newTable))
        return false;
    if (!logDb.tableExists(sourceTable))
        throw SqliteError(SQLITE_ERROR, QStringLiteral("The table '%1' to copy '%2' from was not found").arg(sourceTable, newTable));

    RecordSet rs = logDb.query(QStringLiteral("SELECT name, type FROM pragma_table_info(?, 'main') ORDER BY cid"), {sourceTable});
    QList<Column> columns;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("name"));
        if (!dropColumns.contains(name, Qt::CaseInsensitive))
            columns << Column{name, safeDeclaredType(rs.text(QStringLiteral("type")))};
    }
    for (const QString& name : addYesNoColumns)
        columns << Column{name, QStringLiteral("BIT")};

    Transaction tx(logDb);
    createTable(logDb, newTable, columns, {});
    tx.commit();
    return true;
}

void AddBookListRow(SqliteDatabase& logDb, const QString& name, int sortCode)
{
    QString listName = name;
    listName.remove(BookPrefix, Qt::CaseInsensitive);
    Transaction tx(logDb);
    insertBookListRow(logDb, listName, sortCode);
    tx.commit();
}

void AddBookListRow(Session& session, const QString& name, int sortCode)
{
    session.setCurrentConnection(session.logPath());
    AddBookListRow(session.logDb(), name, sortCode);
}
