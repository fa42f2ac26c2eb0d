// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoStationMove.h"

#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "qso/clsQSO.h"

#include <optional>

namespace {

// The QSO id as stored, its station beforeCallId before the change and afterCallId after it (-1:
// the one stored), with the book entries it held before the change.
QsoBookPosting::ChangedQso stationChange(const QHash<qint64, QsoBookPosting::QsoState>& states, qint64 id, qint64 beforeCallId, qint64 afterCallId,
                                         const QHash<qint64, QsoBookPosting::Entries>& entries)
{
    QsoBookPosting::ChangedQso c;
    c.qsoId = id;
    c.before = states.value(id);
    c.after = c.before;
    c.before.callId = beforeCallId;
    if (afterCallId >= 0)
        c.after.callId = afterCallId;
    const auto found = entries.constFind(id);
    if (found != entries.constEnd()) {
        c.entryCounties = found->counties;
        c.entryStation = found->station;
        c.entryTransmitted = found->transmitted;
        c.entryTableCounties = found->tableCounties;
    } else {
        c.entryStation = false;
        c.entryTransmitted = false;
        c.entryTableCounties.emplace();
    }
    return c;
}

} // namespace

QsoStationMove::QsoStationMove(Session& session)
    : m_session(session)
{
}

qint64 QsoStationMove::MoveQsos(const QString& logCall, qint64 logCallId, qint64 fromCallId, qint64 toCallId, const QString& toCall)
{
    return repost(logCall, logCallId, fromCallId, toCallId, &toCall);
}

qint64 QsoStationMove::RepostQsos(const QString& logCall, qint64 logCallId, qint64 callId)
{
    return repost(logCall, logCallId, callId, callId, nullptr);
}

qint64 QsoStationMove::repost(const QString& logCall, qint64 logCallId, qint64 fromCallId, qint64 toCallId, const QString* toCall)
{
    // The books of a log are its owner's: the team mate's are posted with his call current.
    std::optional<ScopedCallSwitch> switched;
    if (logCall.trimmed().compare(m_session.currentCall().trimmed(), Qt::CaseInsensitive) != 0)
        switched.emplace(m_session, logCall, logCallId);
    SqliteDatabase& log = m_session.logDb();
    QsoBookPosting& books = LoggingState::of(m_session).books();

    QList<qint64> ids;
    {
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Call ID] = ? ORDER BY [QSO ID]"), {fromCallId});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.number(QStringLiteral("QSO ID"));
    }
    if (ids.isEmpty())
        return 0;

    Transaction tx(log);
    // A new call reads every book that names the worked station (its call's letters too); other
    // marks of the same station only the books that read the station.
    const int fields = toCall ? QsoBookPosting::AnyField : QsoBookPosting::StationField;
    // Where each QSO holds book entries is read before any row changes, as an edit reads it.
    const QHash<qint64, QsoBookPosting::Entries> entries = books.EntriesOfEach(ids, fields);
    // The QSOs' states are read together, before any row changes.
    const QHash<qint64, QsoBookPosting::QsoState> states = clsQSO::PostingStatesOf(log, ids);
    QList<QsoBookPosting::ChangedQso> changes;
    for (qint64 id : ids)
        changes << stationChange(states, id, fromCallId, toCallId, entries);
    if (toCall)
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ?, [Call] = ? WHERE [Call ID] = ?"), {toCallId, *toCall, fromCallId});
    books.RepostChanged(changes, fields, nullptr);
    tx.commit();
    return ids.size();
}

void QsoStationMove::NoteStationQsos(const QString& logCall, qint64 logCallId, qint64 callId)
{
    SqliteDatabase& log = m_session.logDb(logCall);
    // A station the log has no QSO with moves none of its books.
    if (callId != logCallId
        && log.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM main.[QSO - Master] WHERE [Call ID] = ? LIMIT 1)"), {callId}).toLongLong() == 0)
        return;
    Transaction tx(log);
    if (callId == logCallId)
        NoteWholeLog(log, QStringLiteral("main"));
    else
        NoteStations(log, QStringLiteral("main"), QStringLiteral("?"), {callId});
    tx.commit();
}

qint64 QsoStationMove::FinishNotedQsos(const QString& logCall, qint64 logCallId)
{
    const QString noted = QLatin1String(NotedQsosTable);
    const bool other = logCall.trimmed().compare(m_session.currentCall().trimmed(), Qt::CaseInsensitive) != 0;
    SqliteDatabase& log = other ? m_session.logDb(logCall) : m_session.logDb();
    if (!log.tableExists(noted))
        return 0;
    const QString table = NoteIn(QStringLiteral("main"));
    const qint64 rows = log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toLongLong();
    if (rows == 0)
        return 0;
    QsoBookPosting& books = LoggingState::of(m_session).books();
    const bool wholeLog = log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [QSO ID] = 0").arg(table)).toLongLong() > 0;

    std::optional<ScopedCallSwitch> switched;
    if (other)
        switched.emplace(m_session, logCall, logCallId);
    Transaction tx(log);
    if (wholeLog) {
        // The owner's awards as this log's connection now reads them set the windows.
        books.ReloadOwnAwards();
        m_windowsReloaded = !other;
        books.RebuildEveryBook();
    } else {
        // The QSOs still in the log, with the Call ID each had before the change.
        QList<qint64> ids;
        QHash<qint64, qint64> before;
        {
            RecordSet rs = log.query(QStringLiteral("SELECT n.[QSO ID], n.[Call ID - Before] FROM %1 AS n "
                                                    "INNER JOIN main.[QSO - Master] AS q ON q.[QSO ID] = n.[QSO ID] ORDER BY n.[QSO ID]")
                                         .arg(table));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                ids << rs.number(QStringLiteral("QSO ID"));
                before.insert(ids.last(), rs.number(QStringLiteral("Call ID - Before")));
            }
        }
        // A note holds QSOs whose Call ID alone changed, or whose station's marks or awards did:
        // the books that read the worked station are in play, the others read nothing that moved.
        const int fields = QsoBookPosting::StationField;
        const QHash<qint64, QsoBookPosting::Entries> entries = books.EntriesOfEach(ids, fields);
        const QHash<qint64, QsoBookPosting::QsoState> states = clsQSO::PostingStatesOf(log, ids);
        QList<QsoBookPosting::ChangedQso> changes;
        for (qint64 id : std::as_const(ids))
            changes << stationChange(states, id, before.value(id), -1, entries);
        if (!changes.isEmpty())
            books.RepostChanged(changes, fields, nullptr);
    }
    // A finished note leaves nothing behind: the log is as the change with its books leaves it.
    log.exec(QStringLiteral("DROP TABLE %1").arg(table));
    tx.commit();
    return rows;
}

void QsoStationMove::RolledBack()
{
    if (QsoBookPosting* books = LoggingState::of(m_session).bookPosting()) {
        books->RunRolledBack();
        if (m_windowsReloaded)
            books->ReloadOwnAwards();
    }
    m_windowsReloaded = false;
}
