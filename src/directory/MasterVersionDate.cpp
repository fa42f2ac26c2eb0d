// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterVersionDate.h"

#include <QDateTime>

namespace MasterVersionDate {

// Turns a stored master version value into a date, taking typed values as they are and trying text
// as ISO first, then month/day/year.
QDate parse(const QVariant& value)
{
    if (value.isNull())
        return {};
    if (value.typeId() == QMetaType::QDate)
        return value.toDate();
    if (value.typeId() == QMetaType::QDateTime)
        return value.toDateTime().date();
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return {};
    // "2008-05-12 00:00:00" and "2008-05-12T00:00:00" both leave "2008-05-12", so a time never
    // spoils the match.
    const QString datePart = text.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('T'), 0, 0);
    for (const char* format : {"yyyy-MM-dd", "M/d/yyyy"}) {
        const QDate date = QDate::fromString(datePart, QLatin1String(format));
        if (date.isValid())
            return date;
    }
    // Two-digit years of old files belong to this century.
    const QDate shortYear = QDate::fromString(datePart, QStringLiteral("M/d/yy"));
    // Qt reads "yy" as 19yy: "5/12/08" parses as 1908 and becomes 2008.
    if (shortYear.isValid())
        return shortYear.addYears(shortYear.year() < 2000 ? 100 : 0);
    return {};
}

} // namespace MasterVersionDate
