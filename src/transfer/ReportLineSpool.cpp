// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ReportLineSpool.h"

#include <QTemporaryFile>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QTemporaryFile& file)
{
    throw std::runtime_error(
        QStringLiteral("The lines of a report cannot be kept in a temporary file (%1): %2").arg(file.fileName(), file.errorString()).toStdString());
}

} // namespace

ReportLineSpool::ReportLineSpool(qsizetype kept) : m_kept(kept) {}

ReportLineSpool::~ReportLineSpool() = default;

void ReportLineSpool::append(const QString& line)
{
    // Written into the buffer where it ends: plain ASCII (nearly every line) a character at a
    // time, without a text of its own per line.
    const qsizetype before = m_buffer.size();
    if (m_buffer.capacity() < m_kept + 2)
        m_buffer.reserve(m_kept + 2);
    m_buffer.resize(before + line.size() + 2);
    char* out = m_buffer.data() + before;
    for (const QChar c : line) {
        if (c.unicode() >= 0x80) {
            m_buffer.resize(before);
            m_buffer += line.toUtf8();
            m_buffer += "\r\n";
            out = nullptr;
            break;
        }
        *out++ = char(c.unicode());
    }
    if (out) {
        *out++ = '\r';
        *out = '\n';
    }
    m_size += m_buffer.size() - before;
    if (m_buffer.size() >= m_kept)
        spill();
}

void ReportLineSpool::spill()
{
    if (!m_file) {
        auto file = std::make_unique<QTemporaryFile>();
        if (!file->open())
            fail(*file);
        m_file = std::move(file);
    }
    if (m_file->write(m_buffer) != m_buffer.size())
        fail(*m_file);
    // Emptied, its room kept for the lines that follow.
    m_buffer.resize(0);
}

void ReportLineSpool::clear()
{
    m_file.reset();
    m_buffer = QByteArray();
    m_size = 0;
}

void ReportLineSpool::forEachBlock(const std::function<void(const QByteArray&)>& take)
{
    if (m_file) {
        if (!m_file->flush() || !m_file->seek(0))
            fail(*m_file);
        const qint64 spilled = m_file->size();
        for (qint64 at = 0; at < spilled;) {
            const QByteArray block = m_file->read(qMin<qint64>(m_kept, spilled - at));
            if (block.isEmpty())
                fail(*m_file);
            take(block);
            at += block.size();
        }
        // Later lines go on after those already kept.
        if (!m_file->seek(spilled))
            fail(*m_file);
    }
    if (!m_buffer.isEmpty())
        take(m_buffer);
}
