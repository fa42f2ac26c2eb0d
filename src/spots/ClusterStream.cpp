// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterStream.h"
#include "spots/ClusterLines.h"

void ClusterStream::append(const QByteArray& chunk)
{
    m_buffer.remove(0, m_at);
    m_at = 0;
    m_buffer += chunk;
}

qsizetype ClusterStream::promptLength(QByteArrayView bytes)
{
    // A spot line is never a prompt, whatever ">" its comment holds.
    if (bytes.size() >= 6 && QByteArrayView(bytes.first(6)).compare("DX de ", Qt::CaseInsensitive) == 0)
        return 0;
    const qsizetype close = bytes.indexOf('>');
    if (close < 0 || close + 1 >= bytes.size() || bytes.sliced(close + 1).trimmed().isEmpty())
        return 0;
    return ClusterLines::IsPrompt(QString::fromLatin1(bytes.first(close + 1))) ? close + 1 : 0;
}

ClusterStream::Next ClusterStream::next(QString& line)
{
    const qsizetype found = m_buffer.indexOf('\n', m_at);
    const qsizetype end = found < 0 ? -1 : found - m_at;
    if (end > ClusterLines::MaxLineBytes || (end < 0 && pending() > ClusterLines::MaxLineBytes))
        return Next::TooLong;
    if (end >= 0) {
        QByteArrayView bytes(m_buffer.constData() + m_at, end);
        // A prompt has no line end of its own: what the cluster sent after it (a spot, the first
        // line of a command's answer) shares its line. The prompt is taken first; the rest stays
        // for the next call.
        if (const qsizetype promptEnd = promptLength(bytes); promptEnd > 0) {
            line = QString::fromLatin1(bytes.first(promptEnd));
            m_at += promptEnd;
            return Next::Line;
        }
        m_at = found + 1;
        while (bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromLatin1(bytes);
        return Next::Line;
    }
    // A prompt waits for an answer without ending its line.
    const QString partial = QString::fromLatin1(QByteArrayView(m_buffer).sliced(m_at));
    const QString trimmed = partial.trimmed();
    if (trimmed.endsWith(QLatin1String("login:"), Qt::CaseInsensitive) || ClusterLines::IsPrompt(trimmed)
        || trimmed.endsWith(QLatin1String("(Y or N)"), Qt::CaseInsensitive)
        || trimmed.endsWith(QLatin1String("Please enter your name"), Qt::CaseInsensitive)) {
        clear();
        line = partial;
        return Next::Line;
    }
    return Next::None;
}
