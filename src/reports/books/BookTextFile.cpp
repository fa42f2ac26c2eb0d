// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/books/BookTextFile.h"

#include "platform/DurableSaveFile.h"

// Builds a text in memory as finished lines and one current line. The other writers go through
// put, tab and endLine, which keep m_open in step with the current line; text() adds an open line
// without ending it, and save() writes what text() gives.
BookTextFile& BookTextFile::tab(int column)
{
    const int target = qMax(1, column);
    if (m_current.size() >= target)
        endLine();
    // The line is shorter than target here, so the count cannot be negative: column 5 after 2
    // characters adds 2 blanks.
    m_current += QString(target - 1 - int(m_current.size()), QLatin1Char(' '));
    m_open = true;
    return *this;
}

BookTextFile& BookTextFile::put(const QString& text)
{
    m_current += text;
    m_open = true;
    return *this;
}

void BookTextFile::endLine()
{
    m_lines << m_current;
    m_current.clear();
    m_open = false;
}

void BookTextFile::line(const QString& text)
{
    put(text);
    endLine();
}

int BookTextFile::CentredColumn(int length)
{
    // 35 - L/2 with halves to the even number: twice the column is 70 - L.
    const int twice = 2 * CentreColumn - length;
    int column = twice / 2;
    if (twice % 2 != 0) {
        // Exactly between column and column + 1 (or column - 1 below zero).
        const int low = twice > 0 ? column : column - 1;
        // Length 5 gives 65, so 32.5 goes to 32; length 3 gives 67, so 33.5 goes to 34.
        column = low % 2 == 0 ? low : low + 1;
    }
    return column;
}

void BookTextFile::centred(const QString& text)
{
    tab(CentredColumn(int(text.size())));
    line(text);
}

void BookTextFile::underline() { line(QString(UnderlineWidth, QLatin1Char('_'))); }

void BookTextFile::dashLine() { line(QString(DashLineWidth, QLatin1Char('-'))); }

QString BookTextFile::text() const
{
    QString all;
    for (const QString& l : m_lines)
        all += l + QStringLiteral("\r\n");
    if (m_open)
        all += m_current + QStringLiteral("\r\n");
    return all;
}

bool BookTextFile::save(const QString& path, QString* error) const
{
    DurableSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const QByteArray bytes = text().toUtf8();
    if (file.write(bytes) != bytes.size() || !file.commit()) {
        // The reason is read before cancelWriting(), so it is that of the write or commit.
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}
