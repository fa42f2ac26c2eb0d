// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TimeOfDayText.h"

#include <sqlite3.h>

namespace {

// Turns a stored time of day into seconds since midnight and back into fixed-width text. The C++
// entry points and the SQL function go through the same read() and write(), templates over the
// character type, so UTF-8 bytes and UTF-16 units are judged by the same rules. read() strips
// blanks, skips a leading day, then picks the colon form or the digits-only form and checks the
// ranges last. write() relies on that check: it expects 0 to 86399.
template <typename Char>
int digitOf(Char c)
{
    return c >= Char('0') && c <= Char('9') ? int(c - Char('0')) : -1;
}

// Reads "H:M[:S[.f]]" or "[H]HMM[SS]" from text[0..n); by hand, as a large log reads one per row.
template <typename Char>
std::optional<int> read(const Char* text, qsizetype n)
{
    qsizetype from = 0;
    while (from < n && text[from] == Char(' '))
        ++from;
    while (n > from && text[n - 1] == Char(' '))
        --n;
    // A time kept with a day before it (Jet's times lie on its day zero, "1899-12-30 14:07:00").
    if (n - from > 11 && (text[from + 10] == Char(' ') || text[from + 10] == Char('T')) && text[from + 4] == Char('-') && text[from + 7] == Char('-')) {
        // Only the shape of the day is checked, not the calendar: "1899-99-99 14:07" is read as
        // 14:07.
        for (const qsizetype at : {0, 1, 2, 3, 5, 6, 8, 9})
            if (digitOf(text[from + at]) < 0)
                return std::nullopt;
        // A second blank after the day is not skipped, so either form below meets it and fails.
        from += 11;
    }
    if (from == n)
        return std::nullopt;

    int parts[3] = {0, 0, 0};
    int count = 0;
    bool colon = false;
    for (qsizetype i = from; i < n; ++i)
        if (text[i] == Char(':'))
            colon = true;
    if (colon) {
        // One or two digits a part, two or three parts; a fraction may follow the seconds.
        qsizetype i = from;
        while (true) {
            int digits = 0, value = 0;
            // Stops after a third digit, enough to reject "123:00" below and to keep value small.
            while (i < n && digitOf(text[i]) >= 0 && digits < 3) {
                value = value * 10 + digitOf(text[i]);
                ++digits;
                ++i;
            }
            // Also catches an empty part, as in "9:" or "9::5", and a fourth part before it would
            // be stored past the end of parts.
            if (digits < 1 || digits > 2 || count == 3)
                return std::nullopt;
            parts[count++] = value;
            if (i == n)
                break;
            if (text[i] == Char(':')) {
                ++i;
                continue;
            }
            // At least one digit must follow the point: "12:00:00." is no time.
            if (text[i] == Char('.') && count == 3 && i + 1 < n) {
                for (++i; i < n; ++i)
                    if (digitOf(text[i]) < 0)
                        return std::nullopt;
                break;
            }
            return std::nullopt;
        }
        if (count < 2)
            return std::nullopt;
    } else {
        // Digits alone: two for each part but the hour, which may have lost its leading zero.
        const qsizetype length = n - from;
        if (length < 3 || length > 6)
            return std::nullopt;
        // An odd length means a one-digit hour: "905" gives widths 1 and 2, so 9 and 5, and 9 *
        // 3600 + 5 * 60 = 32700.
        const qsizetype hourDigits = length % 2 == 0 ? 2 : 1;
        count = length > 4 ? 3 : 2;
        qsizetype i = from;
        for (int part = 0; part < count; ++part) {
            const qsizetype width = part == 0 ? hourDigits : 2;
            int value = 0;
            for (qsizetype k = 0; k < width; ++k, ++i) {
                const int d = digitOf(text[i]);
                if (d < 0)
                    return std::nullopt;
                value = value * 10 + d;
            }
            parts[part] = value;
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

// "HH:MM:SS" into eight characters.
template <typename Char>
void write(int second, Char* out)
{
    // 32700 gives 9, then 545 % 60 = 5, then 0, so "09:05:00".
    const int values[3] = {second / 3600, second / 60 % 60, second % 60};
    for (int i = 0; i < 3; ++i) {
        out[i * 3] = Char('0' + values[i] / 10);
        out[i * 3 + 1] = Char('0' + values[i] % 10);
        if (i < 2)
            out[i * 3 + 2] = Char(':');
    }
}

void timeOfDay(sqlite3_context* context, int, sqlite3_value** args)
{
    if (sqlite3_value_type(args[0]) == SQLITE_NULL)
        return; // Null
    // The text is fetched before its byte count, as fetching may convert the value: the integer
    // 905 becomes "905".
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
    const int bytes = sqlite3_value_bytes(args[0]);
    const std::optional<int> second = read(text, bytes);
    if (!second)
        return;
    char out[8];
    write(*second, out);
    // SQLite must copy the characters, since out ends with this call.
    sqlite3_result_text(context, out, 8, SQLITE_TRANSIENT);
}

} // namespace

namespace TimeOfDayText {

std::optional<int> secondOf(QStringView text)
{
    return read(text.utf16(), text.size());
}

std::optional<int> secondOf(QByteArrayView utf8)
{
    return read(utf8.data(), utf8.size());
}

QString canonical(QStringView text)
{
    const std::optional<int> second = secondOf(text);
    if (!second)
        return {};
    QString out(8, Qt::Uninitialized);
    write(*second, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

int registerSqlFunction(sqlite3* db)
{
    return sqlite3_create_function_v2(db, SqlFunction, 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS, nullptr, &timeOfDay, nullptr,
                                      nullptr, nullptr);
}

} // namespace TimeOfDayText
