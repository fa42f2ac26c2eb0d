// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>

class QTemporaryFile;

// The lines of a report as they come, kept in a temporary file of their own once they pass a
// size, so a large conversion does not hold a report of a line or more per QSO in memory while
// it works. Lines are kept as the file's bytes: UTF-8, each ending in CR LF.
class ReportLineSpool
{
public:
    // kept: how many bytes wait in memory before they go to the temporary file.
    explicit ReportLineSpool(qsizetype kept = 1 << 20);
    ~ReportLineSpool();

    bool isEmpty() const { return m_size == 0; }
    // Throws std::runtime_error when the temporary file cannot be made or written.
    void append(const QString& line);
    // Forgets every line and removes the temporary file.
    void clear();
    // Hands the lines over in their order, a block at a time (a block may end inside a line).
    void forEachBlock(const std::function<void(const QByteArray&)>& take);

private:
    void spill();

    qsizetype m_kept;
    qint64 m_size = 0;
    QByteArray m_buffer;
    std::unique_ptr<QTemporaryFile> m_file;
};
