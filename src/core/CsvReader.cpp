// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CsvReader.h"

#include <QFile>
#include <QFileInfo>
#include <QVariant>
#include <stdexcept>

namespace {

// Parses the whole file in the constructor and throws at a fault, so a finished object has a
// header and rows of the same width. One pass over the characters tracks whether it is inside
// quotes, just after them or in plain text, and collects records; the first record then becomes
// the header. Callers get a position from column() and pass it to integer() or optionalInteger()
// with a row.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

} // namespace

CsvReader::CsvReader(const QString& path)
    : m_path(path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("Cannot read the file '%1': %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    QString text = QString::fromUtf8(bytes);
    // Left in place, the byte order mark would become part of the first header name and column()
    // would not find that name.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    // Decoding puts this character where bytes are not valid UTF-8. A file that really contains it
    // is refused as well.
    if (text.contains(QChar::ReplacementCharacter))
        fail(QStringLiteral("%1: the file is not UTF-8 text").arg(QFileInfo(path).fileName()));

    QList<Row> records;
    Row current;
    QString field;
    bool quoted = false;      // inside a quoted field
    bool afterQuote = false;  // a quoted field has closed; only a separator may follow
    bool fieldStarted = false;
    int line = 1;
    current.line = 1;

    auto endField = [&] {
        current.fields << field;
        field.clear();
        quoted = afterQuote = fieldStarted = false;
    };
    // Closes the open field first, so a line ending in a comma gets an empty last field. The
    // caller passes the line on which the next record starts.
    auto endRecord = [&](int nextLine) {
        endField();
        // A line with nothing on it (the end of the file, a trailing empty line) is no row.
        if (!(current.fields.size() == 1 && current.fields.first().isEmpty()))
            records << current;
        current = Row{nextLine, {}};
    };

    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"')) {
                // A doubled quote stands for one: "a""b" in the file is read as a"b. The second
                // quote is skipped so that it does not close the field.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    field += c;
                    ++i;
                } else {
                    quoted = false;
                    afterQuote = true;
                }
            } else {
                // Line breaks inside quotes belong to the field but still count, which keeps the
                // line numbers of later messages right.
                if (c == QLatin1Char('\n'))
                    ++line;
                field += c;
            }
            continue;
        }
        if (c == QLatin1Char(',')) {
            endField();
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            // CR LF is taken as one line end; otherwise each such line would be counted twice.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            ++line;
            endRecord(line);
        } else if (afterQuote) {
            fail(where(line) + QStringLiteral(": text after the closing quote of a field"));
        } else if (c == QLatin1Char('"')) {
            // Even a blank before the opening quote counts as a started field and is refused.
            if (fieldStarted)
                fail(where(line) + QStringLiteral(": a quote inside a field that does not begin with one"));
            quoted = true;
            fieldStarted = true;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    // Names the line where the record began, since the counter has by now run to the end of the
    // text.
    if (quoted)
        fail(where(current.line) + QStringLiteral(": a quoted field is not closed"));
    // Stores a last line without a line end; after a final line end there is only one empty field,
    // which is dropped.
    endRecord(line + 1);

    if (records.isEmpty())
        fail(QStringLiteral("%1: the file is empty (a header row is expected)").arg(QFileInfo(path).fileName()));
    m_header = records.takeFirst().fields;
    for (QString& name : m_header)
        name = name.trimmed();
    // Equal widths let the accessors use a header position on any row without a check of their
    // own.
    for (const Row& row : records) {
        if (row.fields.size() != m_header.size())
            fail(where(row.line) + QStringLiteral(": %1 fields where the header has %2").arg(row.fields.size()).arg(m_header.size()));
    }
    m_rows = records;
}

int CsvReader::column(const QString& name) const
{
    for (int i = 0; i < m_header.size(); ++i) {
        if (m_header.at(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    fail(where(1) + QStringLiteral(": the column '%1' is missing").arg(name));
}

qint64 CsvReader::integer(const Row& row, int column) const
{
    bool ok = false;
    // Blanks around the number are allowed; an empty field, "1.5" or a value beyond 64 bits fails.
    const qint64 value = row.fields.at(column).trimmed().toLongLong(&ok);
    if (!ok)
        fail(where(row.line) + QStringLiteral(": '%1' in the column '%2' is not a whole number").arg(row.fields.at(column), m_header.at(column)));
    return value;
}

QVariant CsvReader::optionalInteger(const Row& row, int column) const
{
    // A field of blanks only counts as empty; other text that is no number still throws.
    if (row.fields.at(column).trimmed().isEmpty())
        return {};
    return integer(row, column);
}

QString CsvReader::where(int line) const
{
    return QStringLiteral("%1, line %2").arg(QFileInfo(m_path).fileName()).arg(line);
}
