// SPDX-License-Identifier: GPL-3.0-or-later
// The DX cluster's line readers on any text: each line as a live "DX de" line, a history line,
// a prompt, and the whole as a users list.
#include "spots/ClusterLines.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        if (const auto live = ClusterLines::ParseClusterSpotLine(line, QDate(2026, 12, 13))) {
            if (live->calls.isEmpty() || live->spotter.isEmpty() || live->date != QLatin1String("2026-12-13"))
                std::abort();
            if (!live->time.isEmpty() && live->time.size() != 5)
                std::abort();
        }
        if (const auto history = ClusterLines::ParseHistoryLine(line)) {
            if (history->calls.isEmpty() || history->spotter.contains(QLatin1Char('>')))
                std::abort();
        }
        ClusterLines::IsPrompt(line);
        QString comment = line;
        ClusterLines::TakeMode(comment);
        for (QChar c : ClusterLines::RemoveDigits(line))
            if (c.isDigit())
                std::abort();
    }
    ClusterLines::ParseUsers(lines);
    return 0;
}
