// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/BatchCallResolution.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QHash>

namespace CountyHunters {

namespace {

// The calls of one batch. The call column compares without regard to case, as the directory's
// call columns do, so each join below matches what GetCallInfo's own query matches.
const QString kCreate = QStringLiteral(
    "CREATE TEMP TABLE IF NOT EXISTS [Batch Call Lookups] ([Key] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE, [Day] TEXT)");

// One row per station the call names (as its present call or as an old one) and reassignment
// of that station: the Call ID after the date rule, whether the call is the station's present
// call, and whether the station of that Call ID exists. The rows of one look-up come in
// station order, as GetCallInfo reads them.
const QString kResolve = QStringLiteral(
    "WITH m([Key], [Station]) AS ("
    " SELECT t.[Key], ch.[Call ID] FROM temp.[Batch Call Lookups] t JOIN [County Hunters] ch ON ch.[Current Call] = t.[Call]"
    " UNION"
    " SELECT t.[Key], p.[Call ID] FROM temp.[Batch Call Lookups] t JOIN [Calls - Previous] p ON p.[Old Call] = t.[Call]), "
    "hits([Key], [Station], [Reassignment], [Call ID], [Is Current]) AS ("
    " SELECT m.[Key], ch.[Call ID], r.rowid,"
    " CASE WHEN day_of(t.[Day]) < day_of(r.[Starting Date]) THEN COALESCE(r.[Reassigned Call ID], ch.[Call ID]) ELSE ch.[Call ID] END,"
    " CASE WHEN ch.[Current Call] = t.[Call] THEN 1 ELSE 0 END"
    " FROM m JOIN temp.[Batch Call Lookups] t ON t.[Key] = m.[Key]"
    " JOIN [County Hunters] ch ON ch.[Call ID] = m.[Station]"
    " LEFT JOIN [Calls - Reassigned] r ON ch.[Call ID] = r.[Call ID]) "
    "SELECT [Key], [Call ID], [Is Current], EXISTS (SELECT 1 FROM [County Hunters] x WHERE x.[Call ID] = hits.[Call ID]) "
    "FROM hits ORDER BY [Key], [Station], [Reassignment]");

// Empties the batch table whatever way the batch ends, so no later batch (or statement of the
// caller) sees its rows.
class BatchTable
{
public:
    explicit BatchTable(SqliteDatabase& db)
        : m_db(db)
    {
        m_db.exec(kCreate);
        m_db.exec(QStringLiteral("DELETE FROM temp.[Batch Call Lookups]"));
    }
    ~BatchTable()
    {
        try {
            m_db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.[Batch Call Lookups]"));
        } catch (const std::exception&) {
            // A connection that cannot drop a temporary table has a failure of its own to report.
        }
    }

private:
    SqliteDatabase& m_db;
};

// What GetCallInfo's resolution makes of the rows of one call: the one station they name, or
// the present holder when they name several, or -1; then -1 for a station that does not exist.
struct Candidates
{
    QList<qint64> all;
    QList<qint64> current;
    QHash<qint64, bool> exists;

    qint64 resolve() const
    {
        if (all.isEmpty())
            return -1;
        const qint64 id = all.size() == 1 ? all.first() : current.isEmpty() ? -1 : current.first();
        return id != -1 && exists.value(id) ? id : -1;
    }
};

} // namespace

QList<qint64> GetCallIDs(Session& session, const QList<CallLookup>& lookups)
{
    QList<qint64> ids(lookups.size(), -1);
    if (lookups.isEmpty())
        return ids;
    SqliteDatabase& db = session.logDb();
    BatchTable table(db);
    {
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO temp.[Batch Call Lookups] ([Key], [Call], [Day]) VALUES (?, ?, ?)"));
        for (qsizetype i = 0; i < lookups.size(); ++i) {
            const std::optional<QDate>& date = lookups[i].contactDate;
            insert.execute({qint64(i), lookups[i].call.trimmed(), date && date->isValid() ? QVariant(date->toString(Qt::ISODate)) : QVariant()});
        }
    }

    SqliteStatement rows = db.prepare(kResolve);
    qint64 key = -1;
    Candidates found;
    auto close = [&] {
        if (key >= 0)
            ids[key] = found.resolve();
        found = {};
    };
    while (rows.step()) {
        const qint64 k = rows.value(0).toLongLong();
        if (k != key) {
            close();
            key = k;
        }
        const QVariant value = rows.value(1);
        const qint64 id = value.isNull() ? 0 : value.toLongLong();
        if (!found.all.contains(id))
            found.all << id;
        if (rows.value(2).toLongLong() == 1 && !found.current.contains(id))
            found.current << id;
        found.exists[id] = rows.value(3).toLongLong() != 0;
    }
    close();
    return ids;
}

} // namespace CountyHunters
