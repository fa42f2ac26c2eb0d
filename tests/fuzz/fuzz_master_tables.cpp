// SPDX-License-Identifier: GPL-3.0-or-later
// The tables that the master defines, read from its definition rows: every definition is made or
// refused with a message, and the database stays sound.
//
// Input: one table a line, "name|database|field,type,size|field,type,size...". A size that reads
// as a number is stored as one, anything else as text, as a damaged master could hold it.
#include "FuzzSession.h"
#include "core/MasterTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QSet>
#include <QStringList>

namespace {

const QString Main = QStringLiteral("main");
const QString Common = QStringLiteral("common");

struct SchemaObject
{
    QString schema;
    QString type;
    QString name;
};

QList<SchemaObject> schemaObjects(SqliteDatabase& db)
{
    QList<SchemaObject> objects;
    for (const QString& schema : {Main, Common}) {
        RecordSet rs = db.query(QStringLiteral("SELECT type, name FROM %1.sqlite_master WHERE type IN ('table', 'index')")
                                    .arg(SchemaNames::QuoteSchemaName(schema)));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            objects << SchemaObject{schema, rs.text(QStringLiteral("type")), rs.text(QStringLiteral("name"))};
    }
    return objects;
}

QSet<QString> keysOf(const QList<SchemaObject>& objects)
{
    QSet<QString> keys;
    for (const SchemaObject& o : objects)
        keys << o.schema + QLatin1Char('|') + o.name;
    return keys;
}

// Takes away what the last input made, so every input starts from the installation.
void restore(SqliteDatabase& db, const QSet<QString>& baseline)
{
    db.exec(QStringLiteral("DELETE FROM [Tables - Fields]"));
    db.exec(QStringLiteral("DELETE FROM [Tables - New]"));
    for (const SchemaObject& o : schemaObjects(db)) {
        if (baseline.contains(o.schema + QLatin1Char('|') + o.name))
            continue;
        const QString schema = SchemaNames::QuoteSchemaName(o.schema);
        if (o.type == QLatin1String("table"))
            db.exec(QStringLiteral("DROP TABLE IF EXISTS %1.%2").arg(schema, SchemaNames::QuoteTableName(o.name)));
        else
            db.exec(QStringLiteral("DROP INDEX IF EXISTS %1.%2").arg(schema, SchemaNames::QuoteIndexName(o.name)));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    Session& session = FuzzSession::session();
    SqliteDatabase& db = session.logDb();
    static const QSet<QString> baseline = keysOf(schemaObjects(db));
    restore(db, baseline);

    const QStringList lines = FuzzSession::text(data, size).split(QLatin1Char('\n'));
    int tableId = 0;
    for (const QString& line : lines) {
        const QStringList parts = line.split(QLatin1Char('|'));
        if (parts.size() < 2)
            continue;
        ++tableId;
        db.exec(QStringLiteral("INSERT INTO [Tables - New] ([Table ID], [Name], [Implemented Version], [Database]) VALUES (?, ?, '1.0', ?)"),
                {tableId, parts.at(0), parts.at(1)});
        for (qsizetype i = 2; i < parts.size(); ++i) {
            const QStringList field = parts.at(i).split(QLatin1Char(','));
            const QString sizeText = field.value(2);
            bool number = false;
            const int sizeValue = sizeText.toInt(&number);
            db.exec(QStringLiteral("INSERT INTO [Tables - Fields] ([Table ID], [Field Name], [Field Type], [Field Size]) VALUES (?, ?, ?, ?)"),
                    {tableId, field.value(0), field.value(1), number ? QVariant(sizeValue) : QVariant(sizeText)});
        }
    }
    CreateNewTablesFromMaster(session);

    // Every table made can be read: its definition is one the database understands.
    for (const SchemaObject& o : schemaObjects(db)) {
        if (o.type == QLatin1String("table") && !baseline.contains(o.schema + QLatin1Char('|') + o.name))
            db.query(QStringLiteral("SELECT * FROM %1.%2 LIMIT 0").arg(SchemaNames::QuoteSchemaName(o.schema), SchemaNames::QuoteTableName(o.name)));
    }
    return 0;
}
