// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVariant>
#include <ostream>

// Readable failure messages for Qt values in GoogleTest assertions.
inline void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
// The items are joined without quotes: "A" and "B" print as [A | B], and an empty list prints as
// [].
inline void PrintTo(const QStringList& value, std::ostream* os) { *os << '[' << value.join(QStringLiteral(" | ")).toStdString() << ']'; }
inline void PrintTo(const QDate& value, std::ostream* os) { *os << value.toString(Qt::ISODate).toStdString(); }
inline void PrintTo(const QTime& value, std::ostream* os) { *os << value.toString(Qt::ISODate).toStdString(); }
// ISODate leaves out milliseconds, so two values that differ only there print alike.
inline void PrintTo(const QDateTime& value, std::ostream* os) { *os << value.toString(Qt::ISODate).toStdString(); }
// The null check comes first so that a null variant reads as Null, while one holding an empty
// string prints nothing.
inline void PrintTo(const QVariant& value, std::ostream* os)
{
    *os << (value.isNull() ? std::string("Null") : value.toString().toStdString());
}
