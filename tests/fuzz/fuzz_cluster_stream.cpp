// SPDX-License-Identifier: GPL-3.0-or-later
// The DX cluster's stream as the session reads it: chunks of any size cut into lines and
// prompts, each line then read as the session reads it (a live spot, a history line, a prompt,
// a users list).
#include "SocketChunks.h"
#include "spots/ClusterLines.h"
#include "spots/ClusterStream.h"

#include <QDate>
#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    ClusterStream stream;
    QStringList users;
    qsizetype given = 0;
    qsizetype lineBytes = 0;
    for (const QByteArray& chunk : SocketChunks(data, size)) {
        stream.append(chunk);
        given += chunk.size();
        QString line;
        ClusterStream::Next next;
        while ((next = stream.next(line)) == ClusterStream::Next::Line) {
            // A line holds no line end and fits the limit (a prompt is handed on as it came, CR and all).
            if (line.size() > ClusterLines::MaxLineBytes || line.contains(QLatin1Char('\n')))
                std::abort();
            lineBytes += line.size();
            const QString text = line.trimmed();
            if (const auto live = ClusterLines::ParseClusterSpotLine(text, QDate(2026, 12, 13)); live && live->calls.isEmpty())
                std::abort();
            ClusterLines::ParseHistoryLine(text);
            // The users list is gathered up to the prompt that ends it.
            users << text;
            if (ClusterLines::IsPrompt(text)) {
                ClusterLines::ParseUsers(users);
                users.clear();
            }
        }
        if (next == ClusterStream::Next::TooLong)
            break;
        if (stream.pending() > ClusterLines::MaxLineBytes || lineBytes + stream.pending() > given)
            std::abort();
    }
    ClusterLines::ParseUsers(users);
    return 0;
}
