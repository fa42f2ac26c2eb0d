// SPDX-License-Identifier: GPL-3.0-or-later
// The names of the data folder's files: which are user logs, and of which call. Input: one file
// name a line.
#include "FuzzSession.h"
#include "shell/LogFolder.h"

#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QStringList names = FuzzSession::text(data, size).split(QLatin1Char('\n'));
    for (const QString& name : names) {
        const QString call = LogFolder::callOfFileName(name);
        if (call.isEmpty())
            continue;
        // A log's call is short, and the name the program gives its log is the name read, blanks
        // around it aside (sign-in renames such a spelling to the program's own).
        if (call.size() < LogFolder::MinCallLength || call.size() > LogFolder::MaxCallLength)
            std::abort();
        if (LogFolder::canonicalFileName(call).compare(name.trimmed(), Qt::CaseInsensitive) != 0)
            std::abort();
        LogFolder::newUserCallProblem(call);
    }
    // The same names typed as a new user's call.
    for (const QString& name : names) {
        if (!LogFolder::newUserCallProblem(name) && LogFolder::callOfFileName(LogFolder::canonicalFileName(name.trimmed())).isEmpty())
            std::abort();
    }
    return 0;
}
