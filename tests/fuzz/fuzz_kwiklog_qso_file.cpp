// SPDX-License-Identifier: GPL-3.0-or-later
// A KwikLog folder's QSO file as the conversion reads it, a block of records at a time, into the
// staging table: every valid 128-byte record gives one row, across the blocks, whatever the
// file's length.
#include "FuzzSession.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/KwikLogQsoRecord.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

namespace {
// Removed with its files when the run ends.
std::unique_ptr<QTemporaryDir> folder;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    folder = std::make_unique<QTemporaryDir>(FuzzSession::temporaryRoot() + QStringLiteral("/vurida-kwiklog-XXXXXX"));
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    {
        QFile file(folder->filePath(QStringLiteral("FUZZ.QSO")));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes.data(), bytes.size()) != bytes.size())
            std::abort();
    }
    qint64 valid = 0;
    for (qsizetype at = 0; at + KwikLogQsoRecord::Size <= bytes.size(); at += KwikLogQsoRecord::Size)
        valid += KwikLogQsoRecord::IsValidQSORecord(bytes.sliced(at, KwikLogQsoRecord::Size)) ? 1 : 0;

    Session& session = FuzzSession::session();
    NullProgressReporter progress;
    KwikLogConversion conversion(session, progress, folder->path());
    const KwikLogConversion::StepResult result = conversion.ConvertQSOFiles();
    if (result.outcome != KwikLogConversion::Done || result.rows != valid || conversion.recordId() != valid)
        std::abort();
    if (session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Temp - QSOs]")).toLongLong() != valid)
        std::abort();
    return 0;
}
