// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QVariant>

#include "platform/StoredDayText.h"

// Reading the directory's columns: Null reads as the empty text, dates are stored as ISO text
// (a time may follow), Yes/No columns hold 0 or any non-zero value.
namespace DirectoryValues {

inline QString text(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

inline QDate date(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return QDate::fromString(v.toString().trimmed().left(10), Qt::ISODate);
}

// A day the books hang on (an award's date): read as every stored day is, so that a text the
// statements take for no day is none here either.
inline QDate day(const QVariant& v)
{
    if (v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return StoredDayText::dayOf(v.toString());
}

inline bool yes(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        return t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || t.compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0
               || (!t.isEmpty() && t != QLatin1String("0") && t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0
                   && t.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0);
    }
    return v.toLongLong() != 0;
}

// A call or key stands in the directory trimmed.
inline QString call(const QVariant& v)
{
    return text(v).trimmed();
}

} // namespace DirectoryValues
