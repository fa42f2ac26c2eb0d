// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Reads a small CSV file of reference data whole: UTF-8, one header row, fields separated by
// commas and quoted with double quotes when they hold a comma, a quote or a line break. Every
// row must have as many fields as the header. A malformed file throws std::runtime_error whose
// text names the file and the line.
class CsvReader
{
public:
    struct Row
    {
        int line = 0; // 1-based line of the file where the row starts
        QStringList fields;
    };

    explicit CsvReader(const QString& path);

    QString path() const { return m_path; }
    const QStringList& header() const { return m_header; }
    const QList<Row>& rows() const { return m_rows; }
    // Position of a header name (without regard to case); throws naming the file when absent.
    int column(const QString& name) const;

    // A field read as a whole number; throws naming the file, line and column when it is not one.
    qint64 integer(const Row& row, int column) const;
    // The same, with an empty field read as a Null variant.
    QVariant optionalInteger(const Row& row, int column) const;

    // "<file>, line <n>: <what>" for messages about a row.
    QString where(int line) const;

private:
    QString m_path;
    QStringList m_header;
    QList<Row> m_rows;
};
