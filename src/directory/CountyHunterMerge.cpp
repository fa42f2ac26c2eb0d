// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterMerge.h"
#include "core/CallIds.h"
#include "directory/MasterUpdateContext.h"
#include "directory/SharedTableRefills.h"
#include "directory/StationCallText.h"
#include "platform/RecordSet.h"
#include "core/MasterRowLimits.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QDateTime>
#include <QSet>
#include <optional>
#include <sqlite3.h>

namespace CountyHunterMerge {

namespace {

const QString Table = QStringLiteral("County Hunters");
const QString CallId = QStringLiteral("Call ID");

QString ch() { return MasterUpdateContext::shared(Table); }

// The day of a text of the form yyyy-MM-dd, as the ISO reading below gives it (the start of that
// day); null for any other text, which takes the slower readings.
QDate plainDay(const QString& text)
{
    if (text.size() != 10 || text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const int starts[3] = {0, 5, 8};
    const int lengths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int i = starts[p]; i < starts[p] + lengths[p]; ++i) {
            const char16_t c = text.at(i).unicode();
            if (c < u'0' || c > u'9')
                return {};
            parts[p] = parts[p] * 10 + (c - u'0');
        }
    }
    return QDate(parts[0], parts[1], parts[2]);
}

QDateTime toDateTime(const QVariant& value)
{
    if (value.isNull())
        return {};
    const QString text = value.toString().trimmed();
    // Most stored dates are plain days: read without the general parser, once per station.
    if (const QDate day = plainDay(text); day.isValid())
        return day.startOfDay();
    QDateTime when = QDateTime::fromString(text, Qt::ISODate);
    if (!when.isValid())
        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid()) {
        const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (date.isValid())
            when = QDateTime(date, QTime(0, 0));
    }
    return when;
}

// Whether the master's date of last update is later than the shared row's (a row without one is
// older than any). Two plain days compare as days: a later day starts later.
bool newerInMaster(const QVariant& theirs, const QVariant& mine)
{
    const QDate theirDay = theirs.isNull() ? QDate() : plainDay(theirs.toString().trimmed());
    const QDate myDay = mine.isNull() ? QDate() : plainDay(mine.toString().trimmed());
    if (theirDay.isValid() && myDay.isValid())
        return theirDay > myDay;
    const QDateTime when = toDateTime(theirs);
    const QDateTime before = toDateTime(mine);
    return when.isValid() && (!before.isValid() || when > before);
}

struct WalkRow
{
    qint64 rowid;
    qint64 callId;
    QVariant lastUpdate;
};

// The first row (in table order) whose current call reads as the call; rowid and Call ID, or
// nothing.
std::optional<std::pair<qint64, qint64>> stationHolding(MasterUpdateContext& ctx, const QString& call)
{
    const RecordSet rs = ctx.log().query(
        QStringLiteral("SELECT rowid, [Call ID] FROM %1 WHERE %2 ORDER BY rowid").arg(ch(), StationCallText::readsAsSql(QStringLiteral("[Current Call]"), 1)),
        {StationCallText::read(call)});
    for (int i = 0; i < rs.recordCount(); ++i) {
        const qint64 rowid = rs.row(i).at(0).toLongLong();
        if (!ctx.touchedRows.contains(rowid))
            return std::make_pair(rowid, rs.row(i).at(1).toLongLong());
    }
    return std::nullopt;
}

void deleteStation(MasterUpdateContext& ctx, qint64 callId)
{
    const RecordSet rs = ctx.log().query(QStringLiteral("SELECT rowid FROM %1 WHERE [Call ID] = ?").arg(ch()), {callId});
    for (int i = 0; i < rs.recordCount(); ++i)
        ctx.touchedRows.insert(rs.row(i).at(0).toLongLong());
    ctx.log().exec(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(ch()), {callId});
}

class Merge
{
public:
    explicit Merge(MasterUpdateContext& ctx)
        : m_ctx(ctx)
    {
    }

    void run();

private:
    bool readMasterKeys();
    void readMasterWhole();
    // The master's row m, whole: read when first asked for.
    const QVector<QVariant>& masterRow(int m);
    void updateRowFromMaster(int m, qint64 rowid);
    void addMasterCountyHunter(int m);
    void dropCountyHunter(const WalkRow& row);
    QString masterText(int m, const QString& field)
    {
        const int c = m_master.column(field);
        return c < 0 ? QString() : masterRow(m).at(c).toString();
    }
    qint64 masterId(int m) const { return m_ids.at(m); }
    bool isReassignedHolder(qint64 callId) const
    {
        return m_ctx.log()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Reassigned Call ID] = ?")
                               .arg(MasterUpdateContext::shared(QStringLiteral("Calls - Reassigned"))),
                           {callId})
                   .toLongLong()
               > 0;
    }

    MasterUpdateContext& m_ctx;
    // The master's rows in Call ID order; a row is empty until masterRow reads it.
    MasterRows m_master;
    int m_idColumn = -1;
    // Of each master row: its Call ID, its date of last update and where the master keeps it.
    QVector<qint64> m_ids;
    QVector<QVariant> m_dates;
    QVector<qint64> m_rowids;
    std::optional<SqliteStatement> m_rowRead;
    QSet<qint64> m_masterIds;
};

// Most master stations are the shared ones as they stand: only the Call ID and date of last
// update of each are read at first, and the whole row of those the walk writes. False (nothing
// read) when the master's table cannot be read by row: then it is read whole.
bool Merge::readMasterKeys()
{
    SqliteDatabase& master = m_ctx.master();
    const QString table = SchemaNames::QuoteTableName(Table);
    try {
        m_rowRead.emplace(master.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(table)));
    } catch (const SqliteError&) {
        return false; // a table without rowids
    }
    for (int i = 0; i < m_rowRead->columnCount(); ++i)
        m_master.columns << m_rowRead->columnName(i);
    m_idColumn = m_master.column(CallId);
    const int dateColumn = m_master.column(QStringLiteral("Date of Last Update"));
    // A column of its own under the name would stand for the rowid.
    if (m_idColumn < 0 || m_master.column(QStringLiteral("rowid")) >= 0) {
        m_rowRead.reset();
        m_master = MasterRows();
        return false;
    }
    SqliteStatement keys = master.prepare(QStringLiteral("SELECT rowid, [Call ID], %1 FROM %2 ORDER BY CAST([Call ID] AS INTEGER), rowid")
                                              .arg(dateColumn < 0 ? QStringLiteral("NULL") : QStringLiteral("[Date of Last Update]"), table));
    const qint64 limit = MasterRowLimits::limitOf(Table);
    while (keys.step()) {
        if (m_ids.size() >= limit)
            throw SqliteError(SQLITE_TOOBIG, MasterRowLimits::refusedText(Table));
        m_rowids.append(keys.integer(0));
        m_ids.append(keys.value(1).toLongLong());
        m_dates.append(keys.value(2));
    }
    m_master.rows.resize(m_ids.size());
    return true;
}

void Merge::readMasterWhole()
{
    m_master = m_ctx.readMaster(Table, QStringLiteral("ORDER BY CAST([Call ID] AS INTEGER)"));
    m_idColumn = m_master.column(CallId);
    if (m_idColumn < 0)
        return;
    const int dateColumn = m_master.column(QStringLiteral("Date of Last Update"));
    for (const auto& row : std::as_const(m_master.rows)) {
        m_ids.append(row.at(m_idColumn).toLongLong());
        m_dates.append(dateColumn < 0 ? QVariant() : row.at(dateColumn));
    }
}

const QVector<QVariant>& Merge::masterRow(int m)
{
    QVector<QVariant>& row = m_master.rows[m];
    if (row.isEmpty()) {
        m_rowRead->bindAll({m_rowids.at(m)});
        if (!m_rowRead->step())
            throw SqliteError(SQLITE_CORRUPT, QStringLiteral("a row of the master's [County Hunters] could not be read again"));
        const int columns = m_rowRead->columnCount();
        row.resize(columns);
        for (int i = 0; i < columns; ++i)
            row[i] = m_rowRead->value(i);
        m_rowRead->reset();
    }
    return row;
}

void Merge::run()
{
    m_ctx.currentTable = Table;
    // The master is read in one transaction of its own: a station's row read again during the
    // walk takes no lock of the file each time.
    Transaction masterRead(m_ctx.master());
    if (m_ctx.masterHasTable(Table) && !readMasterKeys())
        readMasterWhole();
    if (m_ids.isEmpty() || m_idColumn < 0) {
        m_ctx.keep(Table);
        return;
    }
    for (qint64 id : std::as_const(m_ids))
        m_masterIds.insert(id);

    QVector<WalkRow> walk;
    {
        SqliteStatement st = m_ctx.log().prepare(
            QStringLiteral("SELECT rowid, [Call ID], [Date of Last Update] FROM %1 ORDER BY CAST([Call ID] AS INTEGER), rowid").arg(ch()));
        while (st.step())
            walk.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2)});
    }
    m_ctx.startTable(Table, m_master.rows.size());
    qint64 counter = 0;
    int w = 0;
    for (int m = 0; m < m_master.rows.size();) {
        while (w < walk.size() && m_ctx.touchedRows.contains(walk.at(w).rowid))
            ++w;
        const qint64 id = masterId(m);
        if (w >= walk.size()) {
            masterRow(m);
            m_ctx.copyRow(Table, m_master, m);
            ++m;
        } else if (id == walk.at(w).callId) {
            if (newerInMaster(m_dates.at(m), walk.at(w).lastUpdate))
                updateRowFromMaster(m, walk.at(w).rowid);
            ++m;
            ++w;
        } else if (id < walk.at(w).callId) {
            addMasterCountyHunter(m);
            ++m;
        } else {
            dropCountyHunter(walk.at(w));
            ++w;
        }
        m_ctx.countRow(++counter);
        m_ctx.pollCancel();
    }
    masterRead.commit();
}

void Merge::updateRowFromMaster(int m, qint64 rowid)
{
    masterRow(m);
    const QString masterCall = StationCallText::read(masterText(m, QStringLiteral("Current Call")));
    const QString sharedCall = StationCallText::read(m_ctx.log().scalar(QStringLiteral("SELECT [Current Call] FROM %1 WHERE rowid = ?").arg(ch()), {rowid}).toString());
    if (masterCall.compare(QLatin1String("YARROWEN"), Qt::CaseInsensitive) == 0)
        FixKnownTempCallID(m_ctx);
    // The earlier holder of a reassigned call keeps its "*" and never takes the call's present
    // holder over: that station is another one.
    const bool marked = sharedCall.endsWith(QLatin1Char('*'));
    const QString sharedBare = marked ? StationCallText::read(sharedCall.chopped(1)) : sharedCall;
    if (!masterCall.isEmpty() && masterCall.compare(sharedBare, Qt::CaseInsensitive) != 0 && !isReassignedHolder(masterId(m)))
        AbsorbUserAddedCall(m_ctx, masterCall, masterId(m));
    const QString pathlark = QStringLiteral("Pathlark");
    QStringList skip{pathlark};
    if (marked && masterCall.compare(sharedBare, Qt::CaseInsensitive) == 0)
        skip << QStringLiteral("Current Call");
    SharedTableRefills::UpdateChangedFields(m_ctx, Table, rowid, m_master, m, skip);
    // The user's own Pathlark answer stands unless the master clears the field.
    const int p = m_master.column(pathlark);
    if (p >= 0) {
        const QVariant value = m_master.rows.at(m).at(p);
        if (!value.isNull() && value.toString().isEmpty())
            m_ctx.log().exec(QStringLiteral("UPDATE %1 SET [Pathlark] = 'N' WHERE rowid = ?").arg(ch()), {rowid});
    }
}

void Merge::addMasterCountyHunter(int m)
{
    const qint64 newId = masterId(m);
    const auto holder = stationHolding(m_ctx, masterText(m, QStringLiteral("Current Call")));
    // A station the master still lists under its own Call ID is another station, not this one.
    if (!holder || m_masterIds.contains(holder->second)) {
        masterRow(m);
        m_ctx.copyRow(Table, m_master, m);
        return;
    }
    const auto [rowid, oldId] = *holder;
    updateRowFromMaster(m, rowid);
    m_ctx.touchedRows.insert(rowid);
    if (oldId != newId)
        RepointStation(m_ctx, oldId, newId);
}

void Merge::dropCountyHunter(const WalkRow& row)
{
    // Added stations stay with their QSOs; the placeholder entry (Call ID -1) is no station.
    if (row.callId >= CallIds::FirstUserCallId || row.callId <= 0)
        return;
    deleteStation(m_ctx, row.callId);
    m_ctx.execInLogs(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?"), {CallIds::DroppedFromMaster, row.callId});
}

} // namespace

void MergeCountyHunters(MasterUpdateContext& ctx)
{
    SharedTableRefills::RefillCallsReassigned(ctx);
    Merge(ctx).run();
    // QSOs of dropped stations are relinked in this table's own transaction, so a later table's
    // Cancel or failure leaves none of them on the placeholder.
    RelinkOrphanQSOs(ctx);
}

void RepointStation(MasterUpdateContext& ctx, qint64 oldId, qint64 newId)
{
    if (oldId == newId)
        return;
    SqliteDatabase& db = ctx.log();
    ctx.execInLogs(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?"), {newId, oldId});
    db.exec(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?").arg(MasterUpdateContext::shared(QStringLiteral("Calls - Previous"))),
            {newId, oldId});
    const QString teams = MasterUpdateContext::shared(QStringLiteral("Teams"));
    db.exec(QStringLiteral("UPDATE %1 SET [Team Member 1 ID] = ? WHERE [Team Member 1 ID] = ?").arg(teams), {newId, oldId});
    db.exec(QStringLiteral("UPDATE %1 SET [Team Member 2 ID] = ? WHERE [Team Member 2 ID] = ?").arg(teams), {newId, oldId});

    const QString bigRigs = MasterUpdateContext::shared(QStringLiteral("Big Rigs"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Call ID] = ?").arg(bigRigs), {newId}).toLongLong() > 0) {
        // The user's marking of an inactive big rig is kept whichever row carried it.
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Call ID] = ? AND [Inactive] <> 0").arg(bigRigs), {oldId}).toLongLong() > 0)
            db.exec(QStringLiteral("UPDATE %1 SET [Inactive] = 1 WHERE [Call ID] = ?").arg(bigRigs), {newId});
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(bigRigs), {oldId});
    } else {
        db.exec(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?").arg(bigRigs), {newId, oldId});
    }
    const QString yls = MasterUpdateContext::shared(QStringLiteral("YLs"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Call ID] = ?").arg(yls), {newId}).toLongLong() > 0)
        db.exec(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(yls), {oldId});
    else
        db.exec(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?").arg(yls), {newId, oldId});
}

void AbsorbUserAddedCall(MasterUpdateContext& ctx, const QString& call, qint64 newCallId)
{
    const auto holder = stationHolding(ctx, call);
    if (!holder || holder->second == newCallId)
        return;
    const qint64 userId = holder->second;
    if (userId < CallIds::FirstUserCallId) {
        ctx.refuse(Table, QStringLiteral("Notify BRENVIK of invalid User Call ID: %1 (the call %2 of Call ID %3)").arg(userId).arg(call).arg(newCallId));
        return;
    }
    RepointStation(ctx, userId, newCallId);
    deleteStation(ctx, userId);
}

void RelinkOrphanQSOs(MasterUpdateContext& ctx)
{
    const qint64 orphan = CallIds::DroppedFromMaster;
    const QString previous = MasterUpdateContext::shared(QStringLiteral("Calls - Previous"));
    // A previous call of a station goes before the station whose current call it is.
    const QStringList finders{
        QStringLiteral("SELECT p.[Call ID] FROM %1 AS p WHERE p.[Old Call] = q.[Call] ORDER BY p.rowid LIMIT 1").arg(previous),
        QStringLiteral("SELECT c.[Call ID] FROM %1 AS c WHERE c.[Current Call] = q.[Call] AND c.[Call ID] > 0 ORDER BY c.rowid LIMIT 1").arg(ch()),
    };
    for (const QString& qsos : ctx.qsoTables()) {
        SqliteStatement relink = ctx.log().prepare(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call] = ? AND [Call ID] = ?").arg(qsos));
        for (const QString& finder : finders) {
            const RecordSet rs = ctx.log().query(
                QStringLiteral("SELECT q.[Call], (%1) FROM %2 AS q WHERE q.[Call ID] = ? GROUP BY q.[Call]").arg(finder, qsos), {orphan});
            for (int i = 0; i < rs.recordCount(); ++i) {
                const QVariant target = rs.row(i).at(1);
                if (!target.isNull() && target.toLongLong() != orphan)
                    relink.execute({target, rs.row(i).at(0), orphan});
            }
        }
    }
}

void AbsorbPreviousCallStations(MasterUpdateContext& ctx)
{
    const RecordSet rs = ctx.log().query(
        QStringLiteral("SELECT ch.[Call ID], p.[Call ID] FROM %1 AS ch "
                       "INNER JOIN %2 AS p ON ch.[Current Call] = p.[Old Call] "
                       "INNER JOIN %1 AS ch1 ON ch1.[Call ID] = p.[Call ID] "
                       "WHERE ch.[Call ID] >= ? ORDER BY p.[Old Call], p.rowid")
            .arg(ch(), MasterUpdateContext::shared(QStringLiteral("Calls - Previous"))),
        {CallIds::FirstUserCallId});
    QSet<qint64> done;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const qint64 userId = rs.row(i).at(0).toLongLong();
        const qint64 masterId = rs.row(i).at(1).toLongLong();
        if (done.contains(userId) || userId == masterId)
            continue;
        done.insert(userId);
        RepointStation(ctx, userId, masterId);
        deleteStation(ctx, userId);
    }
}

bool FixKnownTempCallID(MasterUpdateContext& ctx)
{
    const QString call = QStringLiteral("PELLORIN");
    const QString held = StationCallText::readsAsSql(QStringLiteral("[Current Call]"), 1) + QStringLiteral(" AND [Call ID] > 99999");
    const QVariant found = ctx.log().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(ch(), held), {call});
    if (found.toLongLong() == 0)
        return false;
    ctx.execInLogs(QStringLiteral("UPDATE %1 SET [Call ID] = 2013 WHERE [Call] = ?"), {call});
    ctx.log().exec(QStringLiteral("DELETE FROM %1 WHERE %2").arg(ch(), held), {call});
    return true;
}

} // namespace CountyHunterMerge
