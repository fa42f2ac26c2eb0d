#include "directory/AddedCallsRepair.h"
#include "core/CallSignCheck.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <QSet>

namespace CountyHunters {

namespace {
constexpr qint64 FirstAddedCallId = 100000;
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
}

int DeleteAddedCalls(Session& session)
{
    // The stations of the users themselves stay, with their Call IDs.
    const QSet<QString> users = callsOfUsers(session);
    QSet<qint64> gone;
    {
        SqliteDatabase& db = session.logDb();
        Transaction tx(db);
        RecordSet added = db.query(QStringLiteral("SELECT [Call ID], [Current Call] FROM [County Hunters] WHERE [Call ID] >= ?"), {FirstAddedCallId});
        for (added.moveFirst(); !added.eof(); added.moveNext()) {
            const qint64 id = added.number(QStringLiteral("Call ID"));
            if (id != session.currentCallId() && !users.contains(added.text(QStringLiteral("Current Call")).trimmed().toUpper()))
                gone.insert(id);
        }
        added.close();
        for (const qint64 id : std::as_const(gone))
            db.exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = ?"), {id});
        tx.commit();
    }
    // Their entries go too, previous calls included.
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    for (int i = dir.Count() - 1; i >= 0; --i) {
        if (gone.contains(dir.at(i).CallID()))
            dir.RemoveAt(i);
    }
    return int(gone.size());
}

int RecreateAddedCalls(Session& session, QStringList* refused)
{
    RecordSet qsos;
    OpenLogRecordset(session, qsos,
                     QStringLiteral("SELECT [Call], [Call ID], [QSO ID] FROM [QSO - Master] WHERE [Call ID] >= ? ORDER BY [Call]"),
                     {FirstAddedCallId});
    QStringList calls;
    for (qsos.moveFirst(); !qsos.eof(); qsos.moveNext()) {
        const QString call = qsos.text(QStringLiteral("Call")).trimmed();
        if (!call.isEmpty() && (calls.isEmpty() || calls.last().compare(call, Qt::CaseInsensitive) != 0))
            calls << call;
    }
    qsos.close();

    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    int added = 0;
    for (const QString& call : calls) {
        // A call the directory cannot take (a typing slip stored long ago) must not stop the
        // repair half-way with the added stations already gone: it is left out and named.
        if (!directory.directory().contains(call) && CallSignCheck::problem(call)) {
            // Its old Call ID was deleted with the added stations and will be given to the next
            // call added: its QSOs go back to "not resolved" instead of pointing at that call.
            Transaction tx(session.logDb());
            RecordSet rs;
            OpenLogRecordset(session, rs, QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call] = ?"),
                             {UnresolvedCallId, call});
            tx.commit();
            if (refused)
                *refused << CallSignCheck::shown(call);
            continue;
        }
        bool addedNow = false;
        try {
            Transaction tx(session.logDb());
            if (!directory.directory().contains(call)) {
                clsCountyHunter& record = directory.working();
                record.ClearCallData();
                record.setCurrentCall(call);
                qint64 callId = 0;
                AddNew(session, record, callId, false, false);
                addedNow = true;
            }
            const qint64 callId = directory.directory().Item(call).CallID();
            RecordSet rs;
            OpenLogRecordset(session, rs, QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call] = ?"), {callId, call});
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

int DeleteUnneededAddedCalls(Session& session)
{
    SqliteDatabase& db = session.logDb();
    const QSet<QString> keptCalls = callsOfUsers(session);
    QSet<qint64> used;
    const QString current = QFileInfo(session.logPath()).absoluteFilePath();
    const QString usedSql = QStringLiteral("SELECT DISTINCT [Call ID] FROM [QSO - Master] WHERE [Call ID] >= ?");
    const auto collect = [&](SqliteDatabase& log) {
        RecordSet rs = log.query(usedSql, {FirstAddedCallId});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            used.insert(rs.number(QStringLiteral("Call ID")));
    };
    for (const QString& log : LogsOfDataFolder(session)) {
        try {
            if (log == current) {
                collect(db);
                continue;
            }
            SqliteDatabase other(log, SqliteDatabase::Mode::ReadOnly);
            if (other.tableExists(QStringLiteral("QSO - Master")))
                collect(other);
        } catch (const SqliteError&) {
            // A log whose QSOs are not known may use any of them.
            return 0;
        }
    }
    if (session.currentCallId() >= FirstAddedCallId)
        used.insert(session.currentCallId());

    RecordSet candidates = db.query(QStringLiteral("SELECT ch.[Call ID], ch.[Current Call] FROM [County Hunters] AS ch "
                                                   "WHERE ch.[Call ID] >= ? AND (ch.[First Name] IS NULL OR trim(ch.[First Name]) = '') "
                                                   "AND NOT EXISTS (SELECT 1 FROM [Big Rigs] AS b WHERE b.[Call ID] = ch.[Call ID]) "
                                                   "AND NOT EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = ch.[Call ID])"),
                                    {FirstAddedCallId});
    QList<qint64> unneeded;
    for (candidates.moveFirst(); !candidates.eof(); candidates.moveNext()) {
        const qint64 id = candidates.number(QStringLiteral("Call ID"));
        if (!used.contains(id) && !keptCalls.contains(candidates.text(QStringLiteral("Current Call")).trimmed().toUpper()))
            unneeded << id;
    }
    candidates.close();
    for (const qint64 id : unneeded)
        db.exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = ?"), {id});
    return int(unneeded.size());
}

bool IsUsersStation(Session& session, qint64 callId)
{
    if (callId == session.currentCallId())
        return true;
    const QVariant call = session.logDb().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = ?"), {callId});
    return !call.isNull() && callsOfUsers(session).contains(call.toString().trimmed().toUpper());
}

} // namespace CountyHunters
