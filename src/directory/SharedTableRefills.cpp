// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/SharedTableRefills.h"
#include "core/CallIds.h"
#include "core/SchemaEdits.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/MasterUpdateContext.h"
#include "directory/MasterVersionDate.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QDate>
#include <algorithm>
#include <functional>

namespace SharedTableRefills {

namespace {

// Brings the shared tables into line with the master's, working through a MasterUpdateContext that
// reads the master, writes the shared rows, counts progress and polls for cancelling. The refills
// go through RefillMasterTable, which makes a table match the master except for rows naming
// stations the user added. The merges instead walk master rows and shared keys side by side in key
// order, add what the shared table lacks and keep what only it has. Where the master brings a
// deletion list, it is applied before the shared keys are read. A table the master lacks or holds
// empty is reported as kept.
const QString CallId = QStringLiteral("Call ID");
const QString CountyId = QStringLiteral("County ID");
const QString CountyLineId = QStringLiteral("County Line ID");

// The master's rows for a table, or none (the table then named as kept) when it is missing or
// holds no row.
bool readOrKeep(MasterUpdateContext& ctx, const QString& table, MasterRows& rows, const QString& clause)
{
    if (!ctx.masterHasTable(table)) {
        ctx.keep(table);
        return false;
    }
    rows = ctx.readMaster(table, clause);
    // A master table without rows is taken as having nothing to say, not as an order to empty the
    // shared one; callers return at once on false.
    if (rows.rows.isEmpty()) {
        ctx.keep(table);
        return false;
    }
    return true;
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    // Null equals nothing here, not even another null, so a caller must sort out two nulls itself.
    // Otherwise texts are compared without case: "Ohio" and "OHIO" are the same value.
    if (a.isNull() || b.isNull())
        return false;
    return a.toString().compare(b.toString(), Qt::CaseInsensitive) == 0;
}

qint64 keyOf(const QVariant& value) { return value.toLongLong(); }

// The shared table's keys in key order, each with its rowid.
struct SharedKey
{
    qint64 rowid;
    qint64 first;
    qint64 second;
    QVariant extra;
};

QVector<SharedKey> sharedKeys(MasterUpdateContext& ctx, const QString& table, const QString& first, const QString& second = {},
                              const QString& extra = {})
{
    QString columns = SchemaNames::QuoteColumnName(first);
    columns += QStringLiteral(", ") + (second.isEmpty() ? QStringLiteral("0") : SchemaNames::QuoteColumnName(second));
    columns += QStringLiteral(", ") + (extra.isEmpty() ? QStringLiteral("NULL") : SchemaNames::QuoteColumnName(extra));
    // The cast gives number order even for keys stored as text, where "10" would come before "9".
    // orderBy sorts the master by the same cast, and the walks go wrong unless both sides agree.
    QString order = QStringLiteral("CAST(%1 AS INTEGER)").arg(SchemaNames::QuoteColumnName(first));
    if (!second.isEmpty())
        order += QStringLiteral(", CAST(%1 AS INTEGER)").arg(SchemaNames::QuoteColumnName(second));
    QVector<SharedKey> keys;
    SqliteStatement st = ctx.log().prepare(
        QStringLiteral("SELECT rowid, %1 FROM %2 ORDER BY %3, rowid").arg(columns, MasterUpdateContext::shared(table), order));
    // The keys are all read before a walk starts, so rows it inserts do not turn up in the list it
    // is comparing with.
    while (st.step())
        keys.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toLongLong(), st.value(3)});
    return keys;
}

QString orderBy(const QString& first, const QString& second = {})
{
    QString order = QStringLiteral("ORDER BY CAST(%1 AS INTEGER)").arg(SchemaNames::QuoteColumnName(first));
    if (!second.isEmpty())
        order += QStringLiteral(", CAST(%1 AS INTEGER)").arg(SchemaNames::QuoteColumnName(second));
    return order;
}

void step(MasterUpdateContext& ctx, qint64& counter, bool counted = true)
{
    if (counted)
        ctx.countRow(++counter);
    ctx.pollCancel();
}

// One step of a walk over master rows and shared rows in Call ID order; each says whether the
// step counts on the panel.
struct CallIdWalk
{
    std::function<bool(int m)> beyondShared;                 // the shared rows are used up
    std::function<bool(int m, const SharedKey& shared)> same; // both have the Call ID
    std::function<bool(int m)> sharedLacks;                  // the master's Call ID comes first
    bool countSharedOnly = true;                              // the shared row's Call ID comes first
};

// Both lists must be in rising Call ID order. With master 1, 3, 5 and shared 1, 2, 4: 1 is the
// same on both sides, 2 is passed over, 3 is lacking, 4 is passed over, and 5 lies beyond the
// shared rows. The walk ends with the last master row, so shared rows after it are not visited.
void walkByCallId(MasterUpdateContext& ctx, const QString& table, const MasterRows& master, const QVector<SharedKey>& walk,
                  const CallIdWalk& steps)
{
    const int idColumn = master.column(CallId);
    ctx.startTable(table, master.rows.size());
    qint64 counter = 0;
    int w = 0;
    for (int m = 0; m < master.rows.size();) {
        const qint64 id = keyOf(master.rows.at(m).at(idColumn));
        bool counted = steps.countSharedOnly;
        if (w >= walk.size()) {
            counted = steps.beyondShared(m++);
        } else if (id == walk.at(w).first) {
            counted = steps.same(m++, walk.at(w++));
        } else if (id < walk.at(w).first) {
            counted = steps.sharedLacks(m++);
        } else {
            // A row known only to the shared table is kept; the master row stays put and meets the
            // next shared row.
            ++w;
        }
        step(ctx, counter, counted);
    }
}

// The big-rig and YL merges: a master row the shared table lacks is added, in full when it
// lies beyond the shared table's last key, else as `added` builds it.
void mergeByCallId(MasterUpdateContext& ctx, const QString& table, const std::function<void(const MasterRows&, int)>& added)
{
    MasterRows master;
    if (!readOrKeep(ctx, table, master, orderBy(CallId)))
        return;
    CallIdWalk steps;
    // If the shared table ends at Call ID 500, master row 501 is copied whole, while a missing 300
    // goes to `added`.
    steps.beyondShared = [&](int m) { ctx.copyRow(table, master, m); return true; };
    steps.same = [](int, const SharedKey&) { return true; };
    steps.sharedLacks = [&](int m) { added(master, m); return true; };
    walkByCallId(ctx, table, master, sharedKeys(ctx, table, CallId), steps);
}

} // namespace

namespace {

// The master holds no station the user added (their Call IDs start above the master's): a row
// naming one is the user's own and outlives a refill. Empty for a table that names no station.
QString ofAddedStations(const QString& table)
{
    QStringList added;
    for (const CallIds::StationReference& ref : CallIds::StationReferences()) {
        // COALESCE turns a missing Call ID into 0, so the condition is never null; under the NOT
        // of the delete in RefillMasterTable, null would leave such a row undeleted. Several
        // station fields are joined with OR, so one added station is enough to keep the row.
        if (table.compare(QLatin1String(ref.table), Qt::CaseInsensitive) == 0)
            added << QStringLiteral("COALESCE([%1], 0) >= %2").arg(QLatin1String(ref.field)).arg(CallIds::FirstUserCallId);
    }
    return added.join(QStringLiteral(" OR "));
}

} // namespace

// Three ways are tried in turn: a table found alike is just counted through, else
// refillChangedRows deals with the rows that differ, and only when that returns false is the table
// cleared and copied row by row. With pollsCancel off, the rows are still counted but cancelling
// is not polled for between them.
void RefillMasterTable(MasterUpdateContext& ctx, const QString& table, bool pollsCancel, bool withCaption, const QString& masterFilter)
{
    ctx.currentTable = table;
    const auto caption = [&](qint64 rows) {
        if (withCaption)
            ctx.startTable(table, rows, table.compare(QLatin1String("Independent Cities - Counties"), Qt::CaseInsensitive) == 0);
    };
    const auto stepped = [&](qint64 m) {
        ctx.countRow(m + 1);
        if (pollsCancel)
            ctx.pollCancel();
        else
            ctx.progress().yieldIfDue();
    };
    const QString added = ofAddedStations(table);
    // Most releases give most tables back as they stand: those are told by going through both
    // tables once, with no master row held, and nothing is written.
    if (const qint64 rows = ctx.rowsAsInMaster(table, masterFilter, added); rows > 0) {
        caption(rows);
        for (qint64 m = 0; m < rows; ++m)
            stepped(m);
        return;
    }
    MasterRows master;
    if (!readOrKeep(ctx, table, master, masterFilter))
        return;
    caption(master.rows.size());
    // Most of a table comes back from the master as it stands: those rows are left alone.
    if (ctx.refillChangedRows(table, master, added, stepped))
        return;
    // masterFilter limits what is read from the master, not what is deleted here. Without a
    // condition for added stations the whole shared table is emptied.
    ctx.log().exec(QStringLiteral("DELETE FROM %1%2").arg(MasterUpdateContext::shared(table), added.isEmpty() ? QString() : QStringLiteral(" WHERE NOT (%1)").arg(added)));
    for (int m = 0; m < master.rows.size(); ++m) {
        ctx.copyRow(table, master, m);
        stepped(m);
    }
}

void RefillTableDefinitions(MasterUpdateContext& ctx)
{
    RefillMasterTable(ctx, QStringLiteral("Tables - New"));
    RefillMasterTable(ctx, QStringLiteral("Tables - Fields"));
}

void RefillCallsPrevious(MasterUpdateContext& ctx) { RefillMasterTable(ctx, QStringLiteral("Calls - Previous"), false); }

void RefillCallsReassigned(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("Calls - Reassigned");
    // The refill has to come first, because the query below joins the refreshed rows with the
    // stations.
    RefillMasterTable(ctx, table, false);
    // The earlier holder of a reassigned call is filed under the call with "*"; 7182 marks no one.
    const RecordSet rs = ctx.log().query(QStringLiteral("SELECT ch.rowid AS rid, ch.[Current Call] AS call FROM %1 AS r "
                                                        "INNER JOIN %2 AS ch ON r.[Reassigned Call ID] = ch.[Call ID] "
                                                        "WHERE r.[Call ID] <> 7182 ORDER BY r.[Call ID]")
                                             .arg(MasterUpdateContext::shared(table), MasterUpdateContext::shared(QStringLiteral("County Hunters"))));
    SqliteStatement mark = ctx.log().prepare(
        QStringLiteral("UPDATE %1 SET [Current Call] = ? WHERE rowid = ?").arg(MasterUpdateContext::shared(QStringLiteral("County Hunters"))));
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QString call = rs.row(i).at(1).toString().trimmed();
        // The test keeps a repeated run from making "N0CALL**". A station listed twice gets the
        // same text twice, since both rows carry the call as read before the updates.
        if (!call.endsWith(QLatin1Char('*')))
            mark.execute({call + QLatin1Char('*'), rs.row(i).at(0)});
        ctx.progress().yieldIfDue();
    }
}

void RefillTeams(MasterUpdateContext& ctx) { RefillMasterTable(ctx, QStringLiteral("Teams"), true, false); }

void RefillAdditionalPhones(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("Additional Phones");
    // Files of early versions numbered the rows; the number means nothing to the refill.
    SchemaEdits::dropColumnIfPresent(ctx.log(), QLatin1String(Session::CommonSchema), table, QStringLiteral("Record Number"));
    RefillMasterTable(ctx, table, true, true,
                      QStringLiteral("WHERE ([Phone Type] = 'Cell' COLLATE NOCASE) OR ([Phone Type] = 'Work' COLLATE NOCASE)"));
}

void MergeBigRigs(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("Big Rigs");
    SqliteStatement add = ctx.log().prepare(
        QStringLiteral("INSERT INTO %1 ([Call ID], [Inactive]) VALUES (?, 0)").arg(MasterUpdateContext::shared(table)));
    // A row added between existing keys gets Inactive 0 whatever the master's row says; a row past
    // the last key is copied with the master's values.
    mergeByCallId(ctx, table, [&](const MasterRows& master, int m) { add.execute({master.rows.at(m).at(master.column(CallId))}); });
}

void MergeYLs(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("YLs");
    SqliteStatement add = ctx.log().prepare(QStringLiteral("INSERT INTO %1 ([Call ID]) VALUES (?)").arg(MasterUpdateContext::shared(table)));
    mergeByCallId(ctx, table, [&](const MasterRows& master, int m) { add.execute({master.rows.at(m).at(master.column(CallId))}); });
}

void MergeSilentKeys(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("Silent Keys");
    const QString date = QStringLiteral("Silent Key Date");
    ctx.currentTable = table;
    // Masters before this date carry no trustworthy deletion list.
    const QDate version = MasterVersionDate::parse(ctx.master().scalar(
        QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master' COLLATE NOCASE")));
    const QString deletions = QStringLiteral("Call IDs - To Be Deleted - SK");
    // A version date that cannot be parsed fails isValid and the list is skipped; a master dated
    // May 12, 2008 itself qualifies.
    if (version.isValid() && version >= QDate(2008, 5, 12) && ctx.masterHasTable(deletions)) {
        SqliteStatement remove = ctx.log().prepare(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(MasterUpdateContext::shared(table)));
        const MasterRows gone = ctx.readMaster(deletions);
        const int idColumn = gone.column(CallId);
        // The deletions run before the shared keys are read at the end, or the walk would take a
        // removed row for present and not add the master's row for the same Call ID.
        for (const auto& row : gone.rows)
            remove.execute({row.at(idColumn)});
    }

    MasterRows master;
    if (!readOrKeep(ctx, table, master, orderBy(CallId)))
        return;
    const int dateColumn = master.column(date);
    CallIdWalk steps;
    steps.beyondShared = [&](int m) { ctx.copyRow(table, master, m); return false; };
    steps.same = [&](int m, const SharedKey& shared) {
        // A date the master corrected is taken over; one side without a date changes nothing.
        const QVariant masterDate = dateColumn >= 0 ? master.rows.at(m).at(dateColumn) : QVariant();
        // The date decides whether anything happens, but UpdateChangedFields then brings over the
        // other differing columns too.
        if (!masterDate.isNull() && !shared.extra.isNull() && masterDate.toString().trimmed() != shared.extra.toString().trimmed())
            UpdateChangedFields(ctx, table, shared.rowid, master, m);
        return true;
    };
    steps.sharedLacks = [&](int m) { ctx.copyRow(table, master, m); return true; };
    steps.countSharedOnly = false;
    walkByCallId(ctx, table, master, sharedKeys(ctx, table, CallId, {}, date), steps);
}

void MergeCountyLines(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("County Lines");
    ctx.currentTable = table;
    const QString deletions = QStringLiteral("County Lines - To Be Deleted");
    if (ctx.masterHasTable(deletions)) {
        SqliteStatement remove = ctx.log().prepare(
            QStringLiteral("DELETE FROM %1 WHERE (([County ID] = ?1) AND ([County Line ID] = ?2)) OR (([County Line ID] = ?1) AND ([County ID] = ?2))")
                .arg(MasterUpdateContext::shared(table)));
        const MasterRows gone = ctx.readMaster(deletions);
        const int a = gone.column(CountyId);
        const int b = gone.column(CountyLineId);
        if (a >= 0 && b >= 0) {
            for (const auto& row : gone.rows)
                remove.execute({row.at(a), row.at(b)});
        }
    }

    MasterRows master;
    if (!readOrKeep(ctx, table, master, orderBy(CountyId, CountyLineId)))
        return;
    const QVector<SharedKey> walk = sharedKeys(ctx, table, CountyId, CountyLineId);
    const int a = master.column(CountyId);
    const int b = master.column(CountyLineId);
    ctx.startTable(table, master.rows.size());
    qint64 counter = 0;
    int w = 0;
    for (int m = 0; m < master.rows.size();) {
        // Pairs compare by County ID first, then by County Line ID, as both lists are sorted: (5,
        // 9) comes before (6, 1). Direction matters, so 12-34 does not match 34-12.
        const std::pair<qint64, qint64> key{keyOf(master.rows.at(m).at(a)), keyOf(master.rows.at(m).at(b))};
        if (w >= walk.size()) {
            ctx.copyRow(table, master, m);
            ++m;
        } else {
            const std::pair<qint64, qint64> shared{walk.at(w).first, walk.at(w).second};
            if (key == shared) {
                ++m;
                ++w;
            } else if (key < shared) {
                ctx.copyRow(table, master, m);
                ++m;
            } else {
                ++w;
            }
        }
        step(ctx, counter);
    }
}

// Works by column name: a shared column is left alone when it is in skip or the master has no such
// column. When nothing differs, no UPDATE is run.
void UpdateChangedFields(MasterUpdateContext& ctx, const QString& table, qint64 rowid, const MasterRows& master, int row,
                         const QStringList& skip)
{
    // Read straight from the statement: a station's row is read once per station updated.
    SqliteStatement current = ctx.log().prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(MasterUpdateContext::shared(table)));
    current.bindAll({rowid});
    if (!current.step())
        return;
    QStringList assignments;
    QVariantList params;
    const QVector<QVariant>& values = master.rows.at(row);
    for (int c = 0, n = current.columnCount(); c < n; ++c) {
        const QString field = current.columnName(c);
        if (skip.contains(field, Qt::CaseInsensitive))
            continue;
        const int from = master.column(field);
        if (from < 0)
            continue;
        const QVariant& mine = values.at(from);
        const QVariant theirs = current.value(c);
        const bool emptyText = !mine.isNull() && mine.typeId() == QMetaType::QString && mine.toString().isEmpty();
        // Besides differing text, three cases get here: empty master text, which is written
        // whatever the shared row holds, a null on the master's side, which clears the shared
        // value, and a null on the shared side. "Ohio" against "OHIO" does not, as sameValue
        // ignores case.
        if (emptyText || mine.isNull() || theirs.isNull() || !sameValue(mine, theirs)) {
            // Two nulls pass the test above before sameValue is asked; there is nothing to write.
            if (mine.isNull() && theirs.isNull())
                continue;
            assignments << SchemaNames::QuoteColumnName(field) + QStringLiteral(" = ?");
            params << mine;
        }
    }
    // Ends the read of the row before the same row is updated.
    current.reset();
    if (assignments.isEmpty())
        return;
    params << rowid;
    ctx.log().exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(MasterUpdateContext::shared(table), assignments.join(QStringLiteral(", "))),
                   params);
}

} // namespace SharedTableRefills
