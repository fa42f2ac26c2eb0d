// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The DX cluster's byte stream cut into lines: whole lines of at most ClusterLines::MaxLineBytes
// bytes with their CRs taken off, and a prompt the cluster leaves waiting without a line end
// ("login:", a node prompt, "(Y or N)", "Please enter your name") as a line of its own. A line
// longer than the limit, or an unfinished rest already longer, ends the reading.
class ClusterStream
{
public:
    enum class Next { Line, None, TooLong };

    // A chunk of the stream as it arrived.
    void append(const QByteArray& chunk);
    // The next line into line; None when only an unfinished line (no prompt) is left.
    Next next(QString& line);
    // Forgets what is left (the session ended).
    void clear()
    {
        m_buffer.clear();
        m_at = 0;
    }
    qsizetype pending() const { return m_buffer.size() - m_at; }

private:
    // The length of the prompt that begins a line with more after it; 0 when none does.
    static qsizetype promptLength(QByteArrayView bytes);
    // The lines already handed on are dropped with the next chunk, not one by one.
    QByteArray m_buffer;
    qsizetype m_at = 0;
};
