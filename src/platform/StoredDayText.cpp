// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StoredDayText.h"

#include <sqlite3.h>

namespace {

// Reads "YYYY-MM-DD" from the first ten characters of text[0..n); by hand, as a large log reads
// one per row.
template <typename Char>
QDate read(const Char* text, qsizetype n)
{
    if (n < 10 || text[4] != Char('-') || text[7] != Char('-'))
        return {};
    int parts[3] = {0, 0, 0};
    const struct
    {
        int from, count;
    } fields[3] = {{0, 4}, {5, 2}, {8, 2}};
    for (int f = 0; f < 3; ++f) {
        for (int i = fields[f].from; i < fields[f].from + fields[f].count; ++i) {
            if (text[i] < Char('0') || text[i] > Char('9'))
                return {};
            parts[f] = parts[f] * 10 + int(text[i] - Char('0'));
        }
    }
    // The calendar has no year 0 and no 30 February: such a text is no day, not the day after.
    return QDate::isValid(parts[0], parts[1], parts[2]) ? QDate(parts[0], parts[1], parts[2]) : QDate();
}

void dayOfValue(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL)
        return; // Null
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int bytes = sqlite3_value_bytes(args[0]);
    if (!read(text, bytes).isValid())
        return;
    sqlite3_result_text(context, text, 10, SQLITE_TRANSIENT);
}

} // namespace

namespace StoredDayText {

QDate dayOf(QStringView text)
{
    return read(text.utf16(), text.size());
}

QDate dayOf(QByteArrayView utf8)
{
    return read(utf8.data(), utf8.size());
}

int registerSqlFunction(sqlite3* db)
{
    return sqlite3_create_function_v2(db, SqlFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &dayOfValue, nullptr, nullptr,
                                      nullptr);
}

} // namespace StoredDayText
