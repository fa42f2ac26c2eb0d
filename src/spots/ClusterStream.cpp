#include "spots/ClusterStream.h"
#include "spots/ClusterLines.h"

ClusterStream::Next ClusterStream::next(QString& line)
{
    const qsizetype end = m_buffer.indexOf('\n');
    if (end > ClusterLines::MaxLineBytes || (end < 0 && m_buffer.size() > ClusterLines::MaxLineBytes))
        return Next::TooLong;
    if (end >= 0) {
        QByteArray bytes = m_buffer.left(end);
        // A prompt has no line end of its own: a spot sent before it was read shares its line. The
        // prompt is taken first; the spot stays for the next call.
        const qsizetype spotAt = bytes.toLower().indexOf("dx de ", 1);
        if (spotAt > 0 && ClusterLines::IsPrompt(QString::fromLatin1(bytes.left(spotAt)))) {
            line = QString::fromLatin1(bytes.left(spotAt));
            m_buffer.remove(0, spotAt);
            return Next::Line;
        }
        m_buffer.remove(0, end + 1);
        while (bytes.endsWith('\r'))
            bytes.chop(1);
        line = QString::fromLatin1(bytes);
        return Next::Line;
    }
    // A prompt waits for an answer without ending its line.
    const QString partial = QString::fromLatin1(m_buffer);
    const QString trimmed = partial.trimmed();
    if (trimmed.endsWith(QLatin1String("login:"), Qt::CaseInsensitive) || ClusterLines::IsPrompt(trimmed)
        || trimmed.endsWith(QLatin1String("(Y or N)"), Qt::CaseInsensitive)
        || trimmed.endsWith(QLatin1String("Please enter your name"), Qt::CaseInsensitive)) {
        m_buffer.clear();
        line = partial;
        return Next::Line;
    }
    return Next::None;
}
