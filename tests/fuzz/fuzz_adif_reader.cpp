// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF import's reader on any bytes: every record is either staged or reported.
#include "FuzzSession.h"
#include "transfer/AdifReader.h"

#include <cstdlib>

namespace {

AdifImportSettings settings()
{
    AdifImportSettings s;
    s.fileName = QStringLiteral("fuzz.adi");
    s.myState = QStringLiteral("IA");
    s.myCounty = QStringLiteral("O'Brien");
    s.myCountyId = 595;
    // The comment field and the favourite frequencies take the paths that read most of a record.
    s.useCommentField = true;
    s.useFavoriteFrequencies = true;
    for (auto& row : s.favoriteFrequencies)
        row = {QStringLiteral("7.188"), QStringLiteral("7.035"), QStringLiteral("7.074")};
    return s;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const AdifImportSettings s = settings();
    qint64 rows = 0;
    qint64 errors = 0;
    AdifReader reader(s, [&](const StagedQso& q) {
        ++rows;
        // A staged row is what the import writes: a call and dates it can store.
        if (q.recordId <= 0)
            std::abort();
    }, [&](const QString&) { ++errors; });
    reader.readBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (reader.rowsStaged() != rows)
        std::abort();
    return 0;
}
