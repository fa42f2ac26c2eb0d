// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVector>

class SqliteDatabase;

namespace Report {

// The rows of one report held in memory, with the groups of its command: one group per
// distinct combination of the grouping columns, in the order in which each first appears, its
// rows in the order of the query. A flat command gives one group of every row.
class Data
{
public:
    struct Group
    {
        int parentRow = -1; // the row whose grouping columns the group header shows
        QVector<int> rows;
    };

    Data() = default;
    Data(QStringList fields, QVector<QVector<QVariant>> rows, const QStringList& groupBy);

    // Runs the command's SELECT (fixed text, no parameters) and groups its rows. With fields
    // given, only those columns (and the grouping ones) are kept: a long report holds what it
    // prints and nothing more.
    static Data load(SqliteDatabase& db, const Command& command, const QStringList& fields = {});
    // The columns a design's boxes, functions and groups read.
    static QStringList boundFields(const Design& design);

    const QStringList& fields() const { return m_fields; }
    int rowCount() const { return int(m_rows.size()); }
    const QList<Group>& groups() const { return m_groups; }
    bool grouped() const { return m_grouped; }
    // The value of a field in a row (by name, without regard to case); a null variant for a
    // field the rows lack.
    QVariant value(int row, const QString& field) const;
    int fieldIndex(const QString& field) const;

private:
    void group(const QStringList& groupBy);

    QStringList m_fields;
    QHash<QString, int> m_index;      // by the lower-cased name
    QHash<QString, int> m_exactIndex; // by the name as the rows spell it
    QVector<QVector<QVariant>> m_rows;
    QList<Group> m_groups;
    bool m_grouped = false;
};

} // namespace Report
