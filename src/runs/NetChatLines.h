// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// What the chat site sends, taken a whole line at a time: the text arrives in chunks of any
// size, and only whole lines are handed on. A line longer than the limit, or an unfinished rest
// that is already longer, makes the text unreadable: the logon ends on it.
class NetChatLines
{
public:
    explicit NetChatLines(qsizetype maxLineBytes)
        : m_maxLineBytes(maxLineBytes)
    {
    }

    struct Taken
    {
        bool tooLong = false;  // a line passed the limit; nothing more is taken
        QByteArray lines;      // the whole lines completed by this chunk, line ends kept
    };

    // One chunk as it arrived.
    Taken take(const QByteArray& chunk);
    // Forgets an unfinished line (a new connection).
    void clear() { m_partial.clear(); }
    // The unfinished line kept for the next chunk.
    const QByteArray& partial() const { return m_partial; }

private:
    qsizetype m_maxLineBytes;
    QByteArray m_partial;
};
