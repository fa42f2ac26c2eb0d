// SPDX-License-Identifier: GPL-3.0-or-later
// The chat site's text as the logon reads it: chunks of any size cut into whole lines, a line
// over the limit ending the reading, and the pong answer to the lines taken.
#include "SocketChunks.h"
#include "runs/NetChatLines.h"
#include "runs/NetChatLogon.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    NetChatLines reader(NetChatLogon::MaxLineBytes);
    qsizetype taken = 0;
    qsizetype given = 0;
    for (const QByteArray& chunk : SocketChunks(data, size)) {
        given += chunk.size();
        const NetChatLines::Taken t = reader.take(chunk);
        if (t.tooLong)
            break;
        // Only whole lines, none over the limit, and nothing lost or made up on the way.
        if (!t.lines.isEmpty() && !t.lines.endsWith('\n'))
            std::abort();
        for (const QByteArray& line : t.lines.split('\n'))
            if (line.size() > NetChatLogon::MaxLineBytes)
                std::abort();
        if (reader.partial().contains('\n') || reader.partial().size() > NetChatLogon::MaxLineBytes)
            std::abort();
        if (QByteArrayView(t.lines) != QByteArrayView(reinterpret_cast<const char*>(data) + taken, t.lines.size()))
            std::abort();
        taken += t.lines.size();
        if (taken + reader.partial().size() != given)
            std::abort();
        const QByteArray pong = NetChatLogon::PongLine(t.lines);
        if (pong.isEmpty())
            continue;
        // Every ping turned into a pong, the answer ended by one CR LF.
        if (!pong.endsWith("\r\n") || pong.endsWith("\r\n\r\n") || QString::fromLatin1(pong).contains(QLatin1String("PING :"), Qt::CaseInsensitive))
            std::abort();
    }
    return 0;
}
