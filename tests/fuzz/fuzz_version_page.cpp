// SPDX-License-Identifier: GPL-3.0-or-later
// The club server's versions page: the master's cell and the comparisons made with it.
#include "FuzzSession.h"
#include "shell/VersionCheck.h"

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString page = FuzzSession::text(data, size);
    const std::optional<QString> cell = VersionCheck::MasterCellOf(page);
    if (!cell)
        return 0;
    VersionCheck::IsNewerVersion(QStringLiteral("1.9.3"), *cell);
    VersionCheck::IsNewerVersion(QStringLiteral("11/01/19"), *cell, QStringLiteral("MM/DD/YY"));
    VersionCheck::IsNewerVersion(*cell, QStringLiteral("01/11/2019"), QStringLiteral("DD/MM/YY"));
    VersionCheck::ReadDate(*cell, QStringLiteral("MM/DD/YY"));
    return 0;
}
