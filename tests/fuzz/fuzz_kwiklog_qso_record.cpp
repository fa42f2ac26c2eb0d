// SPDX-License-Identifier: GPL-3.0-or-later
// The KwikLog QSO-file record reader on any bytes, cut into 128-byte records as the import
// reads a file: every record is skipped or gives a row the staging table can hold.
#include "FuzzSession.h"
#include "transfer/KwikLogQsoRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    for (qsizetype at = 0; at + KwikLogQsoRecord::Size <= bytes.size(); at += KwikLogQsoRecord::Size) {
        const QByteArrayView record = bytes.sliced(at, KwikLogQsoRecord::Size);
        if (!KwikLogQsoRecord::IsValidQSORecord(record))
            continue;
        const KwikLogRow row = KwikLogQsoRecord::row(record, QStringLiteral("fuzz.qso"), 2019);
        // A row always has a call, its QSO file and a time of the form "hh:mm".
        if (!row.qso || !row.call || row.call->isEmpty() || row.qsoFile != QStringLiteral("fuzz.qso"))
            std::abort();
        if (!row.logTime || row.logTime->size() != 5 || row.logTime->at(2) != QLatin1Char(':'))
            std::abort();
        // Fields are slices of the record: none is longer than its width.
        if (row.call->size() > 6 || !row.hisCounty || row.hisCounty->size() > 15 || !row.band || !row.logDate || row.logDate->size() > 10)
            std::abort();
        for (const QChar c : *row.call)
            if (c.unicode() == 0 || c == QLatin1Char('_') || c.unicode() > 'z')
                std::abort();
    }
    return 0;
}
