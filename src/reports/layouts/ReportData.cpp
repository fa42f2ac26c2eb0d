#include "reports/layouts/ReportData.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

namespace Report {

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

Data Data::load(SqliteDatabase& db, const Command& command)
{
    SqliteStatement stmt = db.prepare(command.select);
    QStringList fields;
    for (int i = 0; i < stmt.columnCount(); ++i)
        fields << stmt.columnName(i);
    QVector<QVector<QVariant>> rows;
    while (stmt.step()) {
        QVector<QVariant> row(fields.size());
        for (int i = 0; i < fields.size(); ++i)
            row[i] = stmt.value(i);
        rows << std::move(row);
    }
    return Data(std::move(fields), std::move(rows), command.groupBy);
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
            const QVariant v = c >= 0 ? m_rows.at(r).at(c) : QVariant();
            key += v.isNull() ? QStringLiteral("\x01") : QStringLiteral("\x02") + v.toString().toLower();
            key += QChar(0x1f);
        }
        auto it = groupOfKey.find(key);
        if (it == groupOfKey.end()) {
            it = groupOfKey.insert(key, int(m_groups.size()));
            m_groups << Group{r, {}};
        }
        m_groups[*it].rows << r;
    }
}

} // namespace Report
