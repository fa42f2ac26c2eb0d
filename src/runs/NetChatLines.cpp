// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetChatLines.h"

// Joins the chunk to the kept rest, cuts at the last LF and measures each line before any is
// handed on, so one overlong line withholds the whole batch.
NetChatLines::Taken NetChatLines::take(const QByteArray& chunk)
{
    Taken taken;
    m_partial += chunk;
    const qsizetype end = m_partial.lastIndexOf('\n');
    if (end < 0) {
        taken.tooLong = m_partial.size() > m_maxLineBytes;
        return taken;
    }
    QByteArray lines = m_partial.left(end + 1);
    // "ab\ncd" hands on "ab\n" and keeps "cd".
    m_partial.remove(0, end + 1);
    qsizetype from = 0;
    while (from < lines.size()) {
        // Found each time, because lines ends with LF.
        const qsizetype next = lines.indexOf('\n', from);
        // The length without its line end.
        if (next - from > m_maxLineBytes) {
            taken.tooLong = true;
            return taken;
        }
        from = next + 1;
    }
    if (m_partial.size() > m_maxLineBytes) {
        taken.tooLong = true;
        return taken;
    }
    taken.lines = std::move(lines);
    return taken;
}
