// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/StagedTexts.h"

namespace {

// QChar::isDigit also accepts decimal digits of other scripts, so the bound at '9' keeps ASCII
// only. The positions must lie inside the text: callers test its size first.
bool digitsAt(const QString& text, std::initializer_list<int> positions)
{
    for (int i : positions) {
        if (!text.at(i).isDigit() || text.at(i).unicode() > '9')
            return false;
    }
    return true;
}

// Both characters must already be known as ASCII digits: "47" gives 4 * 10 + 7.
int twoDigits(const QString& text, int at)
{
    return (text.at(at).unicode() - '0') * 10 + (text.at(at + 1).unicode() - '0');
}

bool inRange(const QDate& date, const QDate& today) { return date.isValid() && date >= QDate(1940, 1, 1) && date <= today; }

} // namespace

bool IsStagedTime(const QString& text)
{
    // The size test comes first because at() needs an index inside the text.
    return text.size() == 5 && text.at(2) == QLatin1Char(':') && digitsAt(text, {0, 1, 3, 4}) && twoDigits(text, 0) < 24
           && twoDigits(text, 3) < 60;
}

std::optional<QString> GoodStagedDate(const QString& text, const QDate& today)
{
    // An ISO date as staged is its own result.
    if (text.size() == 10 && text.at(4) == QLatin1Char('-') && text.at(7) == QLatin1Char('-') && digitsAt(text, {0, 1, 2, 3, 5, 6, 8, 9})) {
        // The year is joined from two pairs: "1987" gives 19 * 100 + 87. A day that fails here
        // falls through to the parse below.
        if (inRange(QDate(twoDigits(text, 0) * 100 + twoDigits(text, 2), twoDigits(text, 5), twoDigits(text, 8)), today))
            return text;
    }
    const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
    if (inRange(date, today))
        return date.toString(Qt::ISODate);
    return std::nullopt;
}

void ToUtf8Into(const QString& text, QByteArray& out)
{
    const qsizetype n = text.size();
    out.resize(n);
    char* bytes = out.data();
    const QChar* chars = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        // One character beyond ASCII drops the bytes copied so far and converts the whole text, as
        // it needs several bytes in UTF-8.
        if (c >= 0x80) {
            out = text.toUtf8();
            return;
        }
        bytes[i] = char(c);
    }
}
