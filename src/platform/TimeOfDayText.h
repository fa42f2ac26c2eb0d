// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <optional>

struct sqlite3;

// The time of day a stored text stands for, read one way by statements and by C++ alike.
// Accepted, with blanks around it ignored:
//  "H:M", "H:M:S", each part one or two digits ("9:05", "09:05:30", "9:5"), the seconds
//        optionally with a fraction, which is dropped ("12:00:00.123");
//  "HHMM" and "HHMMSS" as other loggers write them, the hour's leading zero optionally
//        missing ("0905", "905", "090500", "90500");
//  either after a day "YYYY-MM-DD" and a blank or "T", as Jet kept times ("1899-12-30 14:07:00").
// Hours 0 to 23, minutes and seconds 0 to 59. Anything else (an empty text, "25:00", "abc",
// a day alone, a time zone) stands for no time of day.
namespace TimeOfDayText {

// Seconds since midnight; nullopt for no time of day.
std::optional<int> secondOf(QStringView text);
// The same over UTF-8 bytes, as SQLite holds a text.
std::optional<int> secondOf(QByteArrayView utf8);

// "HH:MM:SS" of the time the text stands for; a null string for none.
QString canonical(QStringView text);

// The SQL function every connection has: time_of_day(x) is "HH:MM:SS" of the time the text of
// x stands for, Null for none (and for Null).
inline constexpr char SqlFunction[] = "time_of_day";
// Registers it on the connection; SQLite's result code.
int registerSqlFunction(sqlite3* db);

} // namespace TimeOfDayText
