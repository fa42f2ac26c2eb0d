// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QDate>
#include <QStringView>

struct sqlite3;

// The day a stored date stands for, read one way by statements and by C++ alike.
// A day is a text whose first ten characters are "YYYY-MM-DD", a date of the calendar from the
// year 1 on; whatever follows them is left to the time column ("2020-05-01 12:00:00",
// "2020-05-01T00:00:00", "2020-05-01 "). Any other text stands for no day: other separators
// ("2010/01/02", "2010.01.02"), a date the calendar lacks ("2010-02-30", "0000-01-01"), blanks
// before it, a day without its zeros ("2010-1-2"), "20100102", an empty text.
namespace StoredDayText {

// The day; invalid for no day.
QDate dayOf(QStringView text);
// The same over UTF-8 bytes, as SQLite holds a text.
QDate dayOf(QByteArrayView utf8);

// The SQL function every connection has: day_of(x) is "YYYY-MM-DD" of the day the text of x
// stands for, Null for none (and for Null).
inline constexpr char SqlFunction[] = "day_of";
// Registers it on the connection; SQLite's result code.
int registerSqlFunction(sqlite3* db);

} // namespace StoredDayText
