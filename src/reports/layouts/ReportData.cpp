// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportData.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QSet>
#include <vector>

namespace Report {

// Holds a report's rows in memory and sorts their row numbers into groups. load runs the SELECT,
// keeps the wanted columns, lets equal texts share one copy and hands the rows to the constructor.
// The constructor fills both name indexes before it calls group, because group looks its columns
// up through them. Readers then fetch cells by row number and field name through value, and walk
// groups that hold row numbers, not copies of rows.
Data::Data(QStringList fields, QVector<QVector<QVariant>> rows, const QStringList& groupBy)
    : m_fields(std::move(fields))
    , m_rows(std::move(rows))
{
    for (int i = 0; i < m_fields.size(); ++i) {
        m_index.insert(m_fields.at(i).toLower(), i);
        m_exactIndex.insert(m_fields.at(i), i);
    }
    group(groupBy);
}

Data Data::load(SqliteDatabase& db, const Command& command, const QStringList& fields)
{
    SqliteStatement stmt = db.prepare(command.select);
    QSet<QString> wanted;
    for (const QString& f : fields + command.groupBy)
        wanted.insert(f.toLower());
    QStringList names;
    QVector<int> columns;
    for (int i = 0; i < stmt.columnCount(); ++i) {
        const QString name = stmt.columnName(i);
        // With no fields given each column is kept; otherwise wanted also holds the grouping
        // columns, which group needs even if no box prints them.
        if (!fields.isEmpty() && !wanted.contains(name.toLower()))
            continue;
        names << name;
        columns << i;
    }
    // The texts of a long report repeat (dates, bands, modes, counties, calls): each distinct
    // text of a column is held once and shared by every row that prints it. A column whose texts
    // hardly repeat stops being pooled, so its pool never outgrows what it saves.
    constexpr qsizetype MostPooled = 50000;
    std::vector<QSet<QString>> pools(size_t(columns.size()));
    std::vector<bool> pooling(size_t(columns.size()), true);
    QVector<QVector<QVariant>> rows;
    while (stmt.step()) {
        QVector<QVariant> row(columns.size());
        for (int c = 0; c < columns.size(); ++c) {
            QVariant v = stmt.value(columns.at(c));
            if (v.typeId() == QMetaType::QString) {
                const QVariant* above = rows.isEmpty() ? nullptr : &rows.constLast().at(c);
                // Ordered rows often repeat the cell above, and this test finds that without
                // hashing. It goes on working after the column's pool is given up.
                if (above && above->typeId() == QMetaType::QString && above->toString() == v.toString()) {
                    v = *above;
                } else if (pooling[size_t(c)]) {
                    QSet<QString>& pool = pools[size_t(c)];
                    const QString text = v.toString();
                    const auto known = pool.constFind(text);
                    if (known != pool.constEnd()) {
                        v = QVariant(*known);
                    } else if (pool.size() < MostPooled) {
                        pool.insert(text);
                    } else {
                        // Rows already read keep their shared texts, since a QString's data lives
                        // as long as something refers to it.
                        pool.clear();
                        pooling[size_t(c)] = false;
                    }
                }
            }
            row[c] = std::move(v);
        }
        rows << std::move(row);
    }
    return Data(std::move(names), std::move(rows), command.groupBy);
}

QStringList Data::boundFields(const Design& design)
{
    QStringList fields;
    for (const Section& s : design.sections) {
        for (const Control& c : s.controls) {
            // The grouping columns are not added here; load takes them from the command.
            if (!c.field.isEmpty() && !fields.contains(c.field, Qt::CaseInsensitive))
                fields << c.field;
        }
    }
    return fields;
}

int Data::fieldIndex(const QString& field) const
{
    // The designs mostly name a column as the table spells it; only another spelling pays for
    // the lower-casing.
    const auto exact = m_exactIndex.constFind(field);
    if (exact != m_exactIndex.constEnd())
        return *exact;
    return m_index.value(field.toLower(), -1);
}

QVariant Data::value(int row, const QString& field) const
{
    const int i = fieldIndex(field);
    if (i < 0 || row < 0 || row >= m_rows.size())
        return {};
    return m_rows.at(row).at(i);
}

void Data::group(const QStringList& groupBy)
{
    m_grouped = !groupBy.isEmpty();
    if (!m_grouped) {
        // A flat report has one group even with no rows, with parentRow -1; a grouped one with no
        // rows has no groups.
        Group all;
        all.parentRow = m_rows.isEmpty() ? -1 : 0;
        for (int r = 0; r < m_rows.size(); ++r)
            all.rows << r;
        m_groups << all;
        return;
    }
    QVector<int> columns;
    for (const QString& name : groupBy)
        columns << fieldIndex(name);
    // Text compares without regard to case, as the report tables' columns do.
    QHash<QString, int> groupOfKey;
    for (int r = 0; r < m_rows.size(); ++r) {
        QString key;
        for (int c : columns) {
            // Null and empty text get different first characters, so they form separate groups,
            // and the closing 0x1f keeps "ab", "c" apart from "a", "bc". A grouping column the
            // rows lack counts as Null.
            const QVariant v = c >= 0 ? m_rows.at(r).at(c) : QVariant();
            key += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString().toLower();
            key += QChar(0x1f);
        }
        auto it = groupOfKey.find(key);
        if (it == groupOfKey.end()) {
            // The new group's number is the list's size before the append: bands 20M, 40M, 20m
            // give group 0 with rows 0 and 2, and group 1 with row 1.
            it = groupOfKey.insert(key, int(m_groups.size()));
            m_groups << Group{r, {}};
        }
        m_groups[*it].rows << r;
    }
}

} // namespace Report
