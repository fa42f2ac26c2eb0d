// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogImportRow.h"

#include "platform/SqliteStatement.h"

namespace KwikLogImportRow {

// Maps rows of [Temp - QSOs] to Staged structs and back. SelectSql() fixes the column order that
// read() takes by position, and UpdateSql() fixes the placeholder order that bindUpdate() fills.
// Nothing matches names, so a column added or moved in a statement must move in its partner too.
// The rowid read first is what the UPDATE matches on, so it must stay unchanged in between.
QString SelectSql()
{
    return QStringLiteral(
        "SELECT rowid, [Record ID], [Call], [His State], [His County], [My State], [My County], [Log Date], [Log Time], [Frequency], "
        "[Band], [Mode], [His RST], [My RST], [QSO File], [They Mobile], [You Mobile], [Card Number], [Award], [Call ID], "
        "[His County ID], [My County ID], [QSO ID], [QSO], [Duplicate Record], [Bad Date], [Confirmed], [Big Rig] "
        "FROM [Temp - QSOs]");
}

KwikLogImport::Staged read(const SqliteStatement& rs, ColumnPool<KwikLogStagedText>& stored, KwikLogStagedText::Pool& pool)
{
    KwikLogImport::Staged r;
    int i = 0;
    r.rowid = rs.integer(i++);
    r.recordId = rs.integer(i++);
    const auto asText = [&pool](const QVariant& v) { return pool.add(v); };
    // Columns 2 to 18 of the SELECT, [Call] to [Award]. i runs on into the next two loops, so
    // leaving one out shifts what follows.
    for (KwikLogStagedText* text : {&r.call, &r.hisState, &r.hisCounty, &r.myState, &r.myCounty, &r.logDate, &r.logTime, &r.frequency, &r.band,
                           &r.mode, &r.hisRst, &r.myRst, &r.qsoFile, &r.theyMobile, &r.youMobile, &r.cardNumber, &r.award})
        *text = stored.get(rs, i++, asText);
    for (qint64* number : {&r.callId, &r.hisId, &r.myId, &r.qsoId})
        *number = rs.integer(i++);
    for (bool* flag : {&r.qso, &r.dup, &r.badDate, &r.confirmed, &r.bigRig})
        *flag = rs.integer(i++) != 0;
    return r;
}

QString UpdateSql()
{
    return QStringLiteral(
        "UPDATE [Temp - QSOs] SET [Call] = ?, [Call ID] = ?, [His County ID] = ?, [My County ID] = ?, [Bad Date] = ?, [QSO ID] = ?, "
        "[Duplicate Record] = ?, [Mode] = ?, [Band] = ?, [Frequency] = ?, [His RST] = ?, [My RST] = ? WHERE rowid = ?");
}

void bindUpdate(SqliteStatement& update, const KwikLogImport::Staged& r)
{
    // Placeholders count from 1, so i is raised before use; read() counts columns from 0.
    int i = 0;
    update.bind(++i, r.call.toVariant());
    update.bindInteger(++i, r.callId);
    update.bindInteger(++i, r.hisId);
    update.bindInteger(++i, r.myId);
    update.bindInteger(++i, r.badDate ? 1 : 0);
    update.bindInteger(++i, r.qsoId);
    update.bindInteger(++i, r.dup ? 1 : 0);
    for (const KwikLogStagedText* text : {&r.mode, &r.band, &r.frequency, &r.hisRst, &r.myRst})
        update.bind(++i, text->toVariant());
    // The thirteenth placeholder, the one in the WHERE.
    update.bindInteger(++i, r.rowid);
}

} // namespace KwikLogImportRow
