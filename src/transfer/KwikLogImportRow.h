// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "transfer/KwikLogImport.h"

#include "transfer/KwikLogStagedText.h"

#include "platform/ColumnPool.h"

// A row of [Temp - QSOs] as the KwikLog steps after staging read and change it. Its texts point
// into the conversion's pool (Null where the column is); the steps change rows in memory and
// write back the changed ones.
struct KwikLogImport::Staged {
    using Text = KwikLogStagedText;
    qint64 rowid = 0;
    qint64 recordId = 0;
    qint64 callId = 0, hisId = 0, myId = 0, qsoId = 0;
    Text call, hisState, hisCounty, myState, myCounty, logDate, logTime, frequency, band, mode, hisRst, myRst, qsoFile, theyMobile,
        youMobile, cardNumber, award;
    bool qso = false, dup = false, badDate = false, confirmed = false, bigRig = false;
    bool dirty = false;
};

namespace KwikLogImportRow {

// The staging table, every row, as stored (the reader puts them in Record ID order).
QString SelectSql();
// Reads the statement's row; each distinct text is held once, in the pool. stored: the texts
// already met, by their stored value, so a row's texts are found without making them again.
KwikLogImport::Staged read(const SqliteStatement& rs, ColumnPool<KwikLogStagedText>& stored, KwikLogStagedText::Pool& pool);
// Writes back what the steps change.
QString UpdateSql();
void bindUpdate(SqliteStatement& update, const KwikLogImport::Staged& row);

} // namespace KwikLogImportRow
