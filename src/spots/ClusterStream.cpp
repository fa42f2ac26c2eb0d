#include "spots/ClusterStream.h"
#include "spots/ClusterLines.h"

void ClusterStream::append(const QByteArray& chunk)
{
    m_buffer.remove(0, m_at);
    m_at = 0;
    m_buffer += chunk;
}

ClusterStream::Next ClusterStream::next(QString& line)
{
    const qsizetype found = m_buffer.indexOf('\n', m_at);
    const qsizetype end = found < 0 ? -1 : found - m_at;
    if (end > ClusterLines::MaxLineBytes || (end < 0 && pending() > ClusterLines::MaxLineBytes))
        return Next::TooLong;
    if (end >= 0) {
        QByteArrayView bytes(m_buffer.constData() + m_at, end);
        // A prompt has no line end of its own: a spot sent before it was read shares its line. The
        // prompt is taken first; the spot stays for the next call.
        const qsizetype spotAt = bytes.toByteArray().toLower().indexOf("dx de ", 1);
        if (spotAt > 0 && ClusterLines::IsPrompt(QString::fromLatin1(bytes.first(spotAt)))) {
            line = QString::fromLatin1(bytes.first(spotAt));
            m_at += spotAt;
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
