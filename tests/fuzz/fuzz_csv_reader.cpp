// SPDX-License-Identifier: GPL-3.0-or-later
// The reference-data CSV reader on any file: rows of the header's width, or a named error.
#include "FuzzSession.h"
#include "core/CsvReader.h"

#include <QFile>
#include <QTemporaryDir>
#include <QVariant>
#include <cstdlib>
#include <stdexcept>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    // The reader takes a path: one file, rewritten for every input.
    static QTemporaryDir dir(FuzzSession::temporaryRoot() + QStringLiteral("/vurida-fuzz-csv-XXXXXX"));
    static const QString path = dir.filePath(QStringLiteral("list-of-counties.csv"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            || file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
            std::abort();
    }
    try {
        const CsvReader csv(path);
        for (const CsvReader::Row& row : csv.rows()) {
            if (row.fields.size() != csv.header().size() || row.line < 2)
                std::abort();
        }
        // What the installation reads: named columns and whole numbers.
        for (const char* name : {"County ID", "State ID", "County"}) {
            try {
                const int column = csv.column(QLatin1String(name));
                for (const CsvReader::Row& row : csv.rows()) {
                    try {
                        csv.optionalInteger(row, column);
                    } catch (const std::runtime_error&) {
                    }
                }
            } catch (const std::runtime_error&) {
            }
        }
    } catch (const std::runtime_error&) {
    }
    return 0;
}
