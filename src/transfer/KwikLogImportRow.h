#pragma once
#include "transfer/KwikLogImport.h"

#include "platform/ColumnPool.h"

#include <QVariant>

// A row of [Temp - QSOs] as the KwikLog steps after staging read and change it. Texts that may
// be Null are variants; the steps change rows in memory and write back the changed ones.
struct KwikLogImport::Staged {
    qint64 rowid = 0;
    qint64 recordId = 0;
    QVariant call, hisState, hisCounty, myState, myCounty, logDate, logTime, frequency, band, mode, hisRst, myRst, qsoFile, theyMobile,
        youMobile, cardNumber, award;
    qint64 callId = 0, hisId = 0, myId = 0, qsoId = 0;
    bool qso = false, dup = false, badDate = false, confirmed = false, bigRig = false;
    bool dirty = false;
};

namespace KwikLogImportRow {

// The staging table, every row.
QString SelectSql();
// Reads the statement's row; each distinct text is held once, in the pool.
KwikLogImport::Staged read(const SqliteStatement& rs, ColumnPool<QVariant>& texts);
// Writes back what the steps change.
QString UpdateSql();
void bindUpdate(SqliteStatement& update, const KwikLogImport::Staged& row);

} // namespace KwikLogImportRow
