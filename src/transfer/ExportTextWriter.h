// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <stdexcept>

// Collects an export file in memory and hands it to the save file in large blocks; every line
// ends with CR LF and the text is UTF-8. A write that fails throws std::runtime_error.
class ExportTextWriter
{
public:
    explicit ExportTextWriter(QIODevice& file)
        : m_file(file)
    {
        m_buffer.reserve(BlockSize + 4096);
    }

    // A line of text; line breaks inside it become CR LF too.
    void text(const QString& line)
    {
        QString t = line;
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        m_buffer += t.toUtf8();
        endLine();
    }
    void endLine()
    {
        m_buffer += "\r\n";
        m_lineHasText = false;
        if (m_buffer.size() >= BlockSize)
            flush();
    }
    // Whether something was written since the last line ended.
    bool lineHasText() const { return m_lineHasText; }

    void flush()
    {
        if (m_buffer.isEmpty())
            return;
        if (m_file.write(m_buffer) != m_buffer.size())
            throw std::runtime_error(m_file.errorString().toStdString());
        m_buffer.clear();
    }

protected:
    static constexpr qsizetype BlockSize = 1 << 20;
    QByteArray m_buffer;
    bool m_lineHasText = false;

private:
    QIODevice& m_file;
};
