// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterTraceFile.h"

#include "platform/DurableSaveFile.h"

#include <QFile>

ClusterTraceFile::ClusterTraceFile(QString path, qint64 maxBytes)
    : m_path(std::move(path))
    , m_maxBytes(maxBytes)
{
}

bool ClusterTraceFile::append(const QString& line)
{
    QByteArray bytes = line.toUtf8();
    bytes += '\n';
    // A line longer than the whole limit is kept as far as its end.
    if (bytes.size() > m_maxBytes / 2)
        bytes = bytes.right(m_maxBytes / 2);
    const qint64 size = QFile(m_path).size();
    if (size + bytes.size() > m_maxBytes && !keepNewest(m_maxBytes / 2 - bytes.size()))
        return false;
    QFile log(m_path);
    if (!log.open(QIODevice::Append))
        return false;
    return log.write(bytes) == bytes.size();
}

// Rewrites the file with its newest whole lines that fit in room bytes.
bool ClusterTraceFile::keepNewest(qint64 room)
{
    QFile old(m_path);
    if (!old.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = old.size();
    QByteArray tail;
    if (room > 0 && size > 0) {
        const qint64 from = qMax<qint64>(0, size - room);
        if (!old.seek(from))
            return false;
        tail = old.read(size - from);
        // The first line cut in the middle is dropped whole.
        if (from > 0) {
            const qsizetype lineEnd = tail.indexOf('\n');
            tail = lineEnd < 0 ? QByteArray() : tail.mid(lineEnd + 1);
        }
    }
    old.close();
    DurableSaveFile kept(m_path);
    if (!kept.open(QIODevice::WriteOnly) || kept.write(tail) != tail.size())
        return false;
    return kept.commit();
}
