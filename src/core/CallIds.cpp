// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallIds.h"
#include "core/DataFolderLogs.h"
#include "core/RecordRunners.h"
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

namespace CallIds {

namespace {

// Works out Call IDs for added stations and keeps the highest one given in the shared database, so
// a deleted station's ID is not reused. NextCallID only computes the next ID; it must be passed to
// NoteCallIdGiven to raise the stored mark. NoteCallIdsInUse brings that mark up to what the
// shared tables and the logs already hold. BuildSoundsLikeAlias stands apart and only maps the
// characters of a call.
const QString Common = QString::fromLatin1(Session::CommonSchema);

QString givenTable() { return QString::fromLatin1(GivenTable); }

// The highest Call ID ever given; 0 when none is recorded yet.
long long highestGiven(SqliteDatabase& db)
{
    if (!db.tableExists(givenTable(), Common))
        return 0;
    // MAX over a table without rows is null, which toLongLong turns into 0, the same answer as for
    // a missing table.
    return db.scalar(QStringLiteral("SELECT MAX([Highest Call ID]) FROM common.[Call IDs - Given]")).toLongLong();
}

} // namespace

const QList<StationReference>& StationReferences()
{
    static const QList<StationReference> list{
        {"YLs", "Call ID", true},
        {"Big Rigs", "Call ID", true},
        {"Additional Phones", "Call ID", true},
        {"Calls - Previous", "Call ID", false},
        {"Calls - Reassigned", "Call ID", false},
        {"Calls - Reassigned", "Reassigned Call ID", false},
        {"Teams", "Team Member 1 ID", false},
        {"Teams", "Team Member 2 ID", false},
        {"Silent Keys", "Call ID", false},
        {"Worked all Counties", "Call ID", false},
        {"District Directors", "Call ID", false},
        {"County Hunters - Non Hams", "Call ID", false},
        {"Family", "Call ID", false},
    };
    return list;
}

long long NextCallIDAfter(long long largest, bool hasAny)
{
    // A largest ID of 0 or 54321 gives 100000, and 100000 gives 100001.
    if (!hasAny || largest < FirstUserCallId)
        return FirstUserCallId;
    return largest + 1;
}

long long NextCallID(Session& session)
{
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT MAX([Call ID]) AS [Last ID] FROM [County Hunters]"));
    // MAX returns a row even for an empty table, so it is the null test that detects a directory
    // without any ID.
    const bool hasAny = rs.recordCount() > 0 && !rs.isNull(QStringLiteral("Last ID"));
    const long long largest = std::max(hasAny ? rs.number(QStringLiteral("Last ID")) : 0, highestGiven(session.logDb()));
    return NextCallIDAfter(largest, largest > 0);
}

void NoteCallIdGiven(Session& session, long long callId)
{
    SqliteDatabase& db = session.logDb();
    if (!db.tableExists(givenTable(), Common))
        Schema::createTable(db, *Schema::findCommonTable(givenTable()), Common);
    // The table is kept to one row: the first ID inserts it, later ones update it. With 100005
    // stored, noting 100003 changes nothing, so the mark does not fall.
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM common.[Call IDs - Given]")).toLongLong() == 0)
        db.exec(QStringLiteral("INSERT INTO common.[Call IDs - Given] ([Highest Call ID]) VALUES (?)"), {callId});
    else
        db.exec(QStringLiteral("UPDATE common.[Call IDs - Given] SET [Highest Call ID] = ? "
                               "WHERE [Highest Call ID] IS NULL OR [Highest Call ID] < ?"),
                {callId, callId});
}

void NoteCallIdsInUse(Session& session)
{
    SqliteDatabase& db = session.logDb();
    const auto largestOf = [](SqliteDatabase& in, const QString& table, const QString& field, const QString& schema) -> long long {
        if (!in.tableExists(table, schema))
            return 0;
        // Identifiers cannot be bound as parameters, so they are quoted into the statement text.
        return in
            .scalar(QStringLiteral("SELECT MAX(%1) FROM %2.%3")
                        .arg(SchemaNames::QuoteColumnName(field), SchemaNames::QuoteSchemaName(schema), SchemaNames::QuoteTableName(table)))
            .toLongLong();
    };
    long long largest = largestOf(db, QStringLiteral("County Hunters"), QStringLiteral("Call ID"), Common);
    for (const StationReference& ref : StationReferences())
        largest = std::max(largest, largestOf(db, QLatin1String(ref.table), QLatin1String(ref.field), Common));
    // A log that cannot be read now is looked at again at the next sign-in.
    ReadEveryLogOfDataFolder(session, [&](SqliteDatabase& log) {
        largest = std::max(largest, largestOf(log, QStringLiteral("QSO - Master"), QStringLiteral("Call ID"), QStringLiteral("main")));
    });
    // Master IDs alone, all below 100000, need no mark. A mark that is already as high is left
    // untouched, so a second run writes nothing.
    if (largest >= FirstUserCallId && largest > highestGiven(db))
        NoteCallIdGiven(session, largest);
}

} // namespace CallIds

QString BuildSoundsLikeAlias(const QString& call)
{
    // Indexes 0 to 25 serve A to Z and 26 to 35 the digits, so the text must keep its 36
    // characters; '3' reads index 29.
    static const QString table = QStringLiteral("AEEEESEAIAAONNOEURSEUEUSIEO1UE4ISNAI");
    QString alias;
    alias.reserve(call.size());
    for (const QChar c : call) {
        const ushort u = c.toUpper().unicode();
        if (u >= 'A' && u <= 'Z')
            alias += table.at(u - 'A');
        else if (u >= '0' && u <= '9')
            alias += table.at(26 + (u - '0'));
        else
            alias += c;
    }
    return alias;
}
