#pragma once
#include <QByteArray>
#include <QString>

// The DX cluster's byte stream cut into lines: whole lines of at most ClusterLines::MaxLineBytes
// bytes with their CRs taken off, and a prompt the cluster leaves waiting without a line end
// ("login:", a node prompt, "(Y or N)", "Please enter your name") as a line of its own. A line
// longer than the limit, or an unfinished rest already longer, ends the reading.
class ClusterStream
{
public:
    enum class Next { Line, None, TooLong };

    // A piece of the stream as it arrived.
    void append(const QByteArray& piece) { m_buffer += piece; }
    // The next line into line; None when only an unfinished line (no prompt) is left.
    Next next(QString& line);
    // Forgets what is left (the session ended).
    void clear() { m_buffer.clear(); }
    qsizetype pending() const { return m_buffer.size(); }

private:
    QByteArray m_buffer;
};
