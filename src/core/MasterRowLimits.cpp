// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/MasterRowLimits.h"
#include "core/SchemaNames.h"
#include "platform/SqliteDatabase.h"

#include <QVariant>

namespace MasterRowLimits {

qint64 limitOf(const QString& table)
{
    // The shipped name is matched against the trimmed name, so " bands" finds "Bands" with 15 rows
    // and gets a limit of 150. A name that is not in the list falls through to DirectoryLimit.
    for (const Shipped& shipped : ShippedTables) {
        if (table.trimmed().compare(QLatin1String(shipped.table), Qt::CaseInsensitive) == 0)
            return 10 * shipped.rows;
    }
    return DirectoryLimit;
}

qint64 boundedCount(SqliteDatabase& master, const QString& table)
{
    // The inner LIMIT ends the scan early, so a result of limitOf plus one means "too many" and
    // not the true count: "Bands" never counts past 151.
    return master
        .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM %1 LIMIT ?)").arg(SchemaNames::QuoteTableName(table)),
                {limitOf(table) + 1})
        .toLongLong();
}

QString refusedText(const QString& table)
{
    return QStringLiteral("The master's table '%1' holds more than %2 rows, far more than it can rightly hold; "
                          "it was not taken, and the rows you had are kept.")
        .arg(table)
        .arg(limitOf(table));
}

} // namespace MasterRowLimits
