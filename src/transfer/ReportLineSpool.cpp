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
    const QByteArray bytes = line.toUtf8();
    m_buffer += bytes;
    m_buffer += "\r\n";
    m_size += bytes.size() + 2;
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
    m_buffer.clear();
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
