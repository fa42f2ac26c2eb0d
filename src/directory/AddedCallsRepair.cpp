// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/AddedCallsRepair.h"
#include "core/CallIds.h"
#include "core/CallSignCheck.h"
#include "core/DataFolderLogs.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <QMap>
#include <QSet>
#include <algorithm>

namespace CountyHunters {

namespace {
constexpr qint64 FirstAddedCallId = CallIds::FirstUserCallId;
// A QSO whose station is not known yet; the schema upgrade resolves it by its call.
constexpr qint64 UnresolvedCallId = -1;

// The calls whose stations signing in, logging and the imports stand on: the signed-in and
// current call, the team mate's, and the call of every log of the data folder; upper case.
QSet<QString> callsOfUsers(Session& session)
{
    QSet<QString> calls;
    for (const QString& call : {session.userCall(), session.currentCall(), session.teamMateCall()})
        if (!call.trimmed().isEmpty())
            calls.insert(call.trimmed().toUpper());
    const QString prefix = QStringLiteral("County Hunter - ");
    for (const QString& log : LogsOfDataFolder(session))
        calls.insert(QFileInfo(log).completeBaseName().mid(prefix.size()).trimmed().toUpper());
    return calls;
}
} // namespace

AddedStationHolds HoldsOfAddedStations(Session& session, const QList<qint64>& callIds)
{
    AddedStationHolds result;
    SqliteDatabase& db = session.logDb();
    const QSet<qint64> wanted(callIds.begin(), callIds.end());
    const QSet<QString> users = callsOfUsers(session);
    const RecordSet stations = db.query(QStringLiteral("SELECT [Call ID], [Current Call], [First Name] FROM [County Hunters] WHERE [Call ID] >= ?"),
                                        {FirstAddedCallId});
    for (int i = 0; i < stations.recordCount(); ++i) {
        const QVector<QVariant>& row = stations.row(i);
        const qint64 id = row.at(0).toLongLong();
        if (!wanted.isEmpty() && !wanted.contains(id))
            continue;
        StationHolds& holds = result.stations[id];
        holds.users = id == session.currentCallId() || users.contains(row.at(1).toString().trimmed().toUpper());
        holds.firstName = !row.at(2).toString().trimmed().isEmpty();
    }
    if (result.stations.isEmpty())
        return result;

    const QString common = QString::fromLatin1(Session::CommonSchema);
    for (const CallIds::StationReference& ref : CallIds::StationReferences()) {
        const QString table = QLatin1String(ref.table);
        if (!db.tableExists(table, common))
            continue;
        const QString field = SchemaNames::QuoteColumnName(QLatin1String(ref.field));
        const RecordSet named = db.query(QStringLiteral("SELECT DISTINCT %1 FROM %2.%3 WHERE %1 >= ?")
                                             .arg(field, SchemaNames::QuoteSchemaName(common), SchemaNames::QuoteTableName(table)),
                                         {FirstAddedCallId});
        for (int i = 0; i < named.recordCount(); ++i) {
            const auto it = result.stations.find(named.row(i).at(0).toLongLong());
            if (it == result.stations.end())
                continue;
            if (table == QLatin1String("YLs"))
                it->yl = true;
            else if (table == QLatin1String("Big Rigs"))
                it->bigRig = true;
            else if (ref.ownMark)
                it->phones = true;
            else if (!it->namedIn.contains(table))
                it->namedIn << table;
        }
    }

    result.unreadable = ReadEveryLogOfDataFolder(session, [&](SqliteDatabase& log) {
        const RecordSet used = log.query(
            QStringLiteral("SELECT [Call ID], COUNT(*) FROM [QSO - Master] WHERE [Call ID] >= ? GROUP BY [Call ID]"), {FirstAddedCallId});
        for (int i = 0; i < used.recordCount(); ++i) {
            const auto it = result.stations.find(used.row(i).at(0).toLongLong());
            if (it != result.stations.end())
                it->qsos += used.row(i).at(1).toInt();
        }
    });
    return result;
}

QList<qint64> DeleteUnneededAddedCalls(Session& session, const QList<qint64>& candidates)
{
    const AddedStationHolds holds = HoldsOfAddedStations(session, candidates);
    // A log whose QSOs are not known may use any of them.
    if (!holds.unreadable.isEmpty())
        return {};
    QList<qint64> gone;
    for (auto it = holds.stations.cbegin(); it != holds.stations.cend(); ++it)
        if (!it->held())
            gone << it.key();
    std::sort(gone.begin(), gone.end());
    SqliteDatabase& db = session.logDb();
    for (const qint64 id : std::as_const(gone))
        db.exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = ?"), {id});
    return gone;
}

int DeleteAddedCalls(Session& session)
{
    QList<qint64> gone;
    {
        Transaction tx(session.logDb());
        gone = DeleteUnneededAddedCalls(session);
        tx.commit();
    }
    for (const qint64 id : std::as_const(gone))
        RemoveEntries(session, id);
    return int(gone.size());
}

int RecreateAddedCalls(Session& session, QStringList* refused)
{
    SqliteDatabase& db = session.logDb();
    QSet<qint64> held;
    {
        const RecordSet rs = db.query(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Call ID] >= ?"), {FirstAddedCallId});
        for (int i = 0; i < rs.recordCount(); ++i)
            held.insert(rs.row(i).at(0).toLongLong());
    }

    // The QSOs whose added Call ID lost its station, by call (case aside) in the order of calls.
    struct Lost
    {
        QString call; // as stored
        qint64 callId = 0;
        bool inCurrentLog = false;
    };
    QMap<QString, QList<Lost>> lostByCall;
    QHash<qint64, QSet<QString>> callsOfLostId;
    const QStringList unreadable = ReadEveryLogOfDataFolder(session, [&](SqliteDatabase& log) {
        const RecordSet rs =
            log.query(QStringLiteral("SELECT DISTINCT [Call], [Call ID] FROM [QSO - Master] WHERE [Call ID] >= ?"), {FirstAddedCallId});
        for (int i = 0; i < rs.recordCount(); ++i) {
            const QString call = rs.row(i).at(0).toString();
            const qint64 id = rs.row(i).at(1).toLongLong();
            const QString key = call.trimmed().toUpper();
            if (held.contains(id) || key.isEmpty())
                continue;
            lostByCall[key] << Lost{call, id, &log == &db};
            callsOfLostId[id].insert(key);
        }
    });

    // A Call ID some QSO still carries is never given to another call.
    if (!callsOfLostId.isEmpty()) {
        Transaction tx(db);
        CallIds::NoteCallIdGiven(session, *std::max_element(callsOfLostId.keyBegin(), callsOfLostId.keyEnd()));
        tx.commit();
    }

    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    const auto repointCurrentLog = [&](const QList<Lost>& lost, qint64 target) {
        for (const Lost& l : lost)
            if (l.inCurrentLog && l.callId != target)
                db.exec(QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call] = ? AND [Call ID] = ?"), {target, l.call, l.callId});
    };
    int added = 0;
    for (auto it = lostByCall.cbegin(); it != lostByCall.cend(); ++it) {
        const QString call = it->first().call.trimmed();
        // A call the directory cannot take (a typing slip stored long ago) must not stop the
        // repair half-way: it is left out and named, and its QSOs go back to "not resolved".
        if (!directory.directory().contains(call) && CallSignCheck::problem(call)) {
            Transaction tx(db);
            repointCurrentLog(*it, UnresolvedCallId);
            tx.commit();
            if (refused)
                *refused << CallSignCheck::shown(call);
            continue;
        }
        // The station comes back under its own Call ID when nothing else can have meant it: the
        // QSOs of every log that carry that ID all have this call.
        qint64 sameId = 0;
        QSet<qint64> ids;
        for (const Lost& l : *it)
            ids.insert(l.callId);
        if (unreadable.isEmpty() && ids.size() == 1 && callsOfLostId.value(*ids.cbegin()).size() == 1)
            sameId = *ids.cbegin();
        bool addedNow = false;
        try {
            Transaction tx(db);
            if (!directory.directory().contains(call)) {
                clsCountyHunter& record = directory.working();
                record.ClearCallData();
                record.setCurrentCall(call);
                qint64 callId = sameId;
                AddNew(session, record, callId, false, false);
                addedNow = true;
            }
            repointCurrentLog(*it, directory.directory().Item(call).CallID());
            tx.commit();
        } catch (...) {
            // The station was rolled back with its QSOs; its entry must not stay behind.
            if (addedNow)
                directory.directory().Remove(call);
            throw;
        }
        if (addedNow)
            ++added;
    }
    return added;
}

} // namespace CountyHunters
