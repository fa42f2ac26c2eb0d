// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/StationQsoBooks.h"

#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

// Keeps a table in a log's own schema that lists the QSOs whose books still have to follow a
// directory change. Both noting methods create the table when it is missing, then insert without
// replacing a row already there.
QString StationQsoBooks::NoteIn(const QString& schema)
{
    return SchemaNames::QuoteSchemaName(schema) + QLatin1Char('.') + SchemaNames::QuoteTableName(QLatin1String(NotedQsosTable));
}

void StationQsoBooks::CreateNote(SqliteDatabase& db, const QString& schema)
{
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 ([QSO ID] INTEGER PRIMARY KEY, [Call ID - Before] INTEGER)").arg(NoteIn(schema)));
}

void StationQsoBooks::NoteStations(SqliteDatabase& db, const QString& schema, const QString& callIds, const QVariantList& params)
{
    CreateNote(db, schema);
    // A QSO noted twice keeps its first Call ID: noted under 10, moved to 20 and noted again, it
    // still reads 10.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 ([QSO ID], [Call ID - Before]) SELECT [QSO ID], [Call ID] FROM %2.[QSO - Master] "
                           "WHERE [Call ID] IN (%3)")
                .arg(NoteIn(schema), SchemaNames::QuoteSchemaName(schema), callIds),
            params);
}

void StationQsoBooks::NoteWholeLog(SqliteDatabase& db, const QString& schema)
{
    CreateNote(db, schema);
    db.exec(QStringLiteral("INSERT OR IGNORE INTO %1 ([QSO ID], [Call ID - Before]) VALUES (0, NULL)").arg(NoteIn(schema)));
}
