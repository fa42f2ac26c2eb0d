// SPDX-License-Identifier: GPL-3.0-or-later
// The KwikLog state-file layouts on any bytes: the first byte picks the layout and the
// auto-fix choice, the rest is cut into records of that size. Every row is a filled slot of
// the record, within the number of slots its layout has.
#include "FuzzSession.h"
#include "transfer/KwikLogStateRecord.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    if (size == 0)
        return 0;
    static const int kLayouts[] = {40, 328, 397, 479, 584};
    // The most rows a record gives: its slots, with both calls of a team slot.
    static const int kMostRows[] = {1, 21, 21, 25, 26};
    const int which = data[0] % 5;
    const int layout = kLayouts[which];
    KwikLogStateRecord::Context context;
    context.state = QStringLiteral("TX");
    context.userCall = QStringLiteral("K1ABC");
    context.yearFix = (data[0] / 5) % 2 == 1;
    context.runYear = 2019;
    const QByteArrayView bytes(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QList<KwikLogRow> rows;
    // Whole records as the step reads them, and the short tail too: a record cut short reads as blanks.
    for (qsizetype at = 0; at < bytes.size(); at += layout) {
        rows.clear();
        KwikLogStateRecord::rows(bytes.sliced(at, qMin<qsizetype>(layout, bytes.size() - at)), layout, context, rows);
        if (rows.size() > kMostRows[which])
            std::abort();
        for (const KwikLogRow& r : rows) {
            if (!r.award || r.award->isEmpty() || !r.call || r.call->isEmpty() || r.call->size() > 6 || r.qso)
                std::abort();
            // A book row stands for a county of the file's state, on his side or on the user's.
            if (r.hisState != context.state && r.myState != context.state)
                std::abort();
            if (r.logDate && r.logDate->size() > 10)
                std::abort();
        }
    }
    return 0;
}
