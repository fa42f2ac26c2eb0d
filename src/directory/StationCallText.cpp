// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/StationCallText.h"
#include "platform/SqliteText.h"

namespace StationCallText {

QString read(const QString& stored) { return SqliteText::trim(stored); }

QString readsAsSql(const QString& column, int parameter)
{
    // Under NOCASE a text from the call up to (not including) the call followed by "!" is the call
    // followed by nothing or by a character below "!": the trailing blanks. A leading blank sorts
    // below "!" too. Both ranges are read from the column's index; trim() then keeps the rows
    // that read as the call.
    const QString p = QStringLiteral("?%1").arg(parameter);
    return QStringLiteral("((%1 >= %2 COLLATE NOCASE AND %1 < (%2 || '!') COLLATE NOCASE) OR (%1 >= ' ' COLLATE NOCASE AND %1 < '!' COLLATE NOCASE)) "
                          "AND trim(%1) = %2 COLLATE NOCASE")
        .arg(column, p);
}

} // namespace StationCallText
