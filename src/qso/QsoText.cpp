// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoText.h"
#include "platform/SqliteText.h"

namespace QsoText {

bool same(QStringView a, QStringView b)
{
    return SqliteText::equalNoCase(SqliteText::trimmed(a), SqliteText::trimmed(b));
}

bool same(QStringView a, QLatin1StringView b)
{
    const QStringView x = SqliteText::trimmed(a);
    qsizetype first = 0;
    qsizetype last = b.size();
    while (first < last && b.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && b.at(last - 1) == QLatin1Char(' '))
        --last;
    if (x.size() != last - first)
        return false;
    // A Latin-1 character is the UTF-16 unit of the same number.
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    for (qsizetype i = 0; i < x.size(); ++i) {
        if (upper(x[i].unicode()) != upper(char16_t(uchar(b.at(first + i).toLatin1()))))
            return false;
    }
    return true;
}

QString key(const QString& text)
{
    return SqliteText::noCaseKey(SqliteText::trim(text));
}

QString keySql(const QString& column)
{
    return QStringLiteral("upper(trim(ifnull(%1, '')))").arg(column);
}

bool holds(const QString& text, QLatin1StringView part)
{
    return SqliteText::noCaseKey(text).contains(part);
}

QString shownMode(const QString& mode)
{
    if (holds(mode, QLatin1StringView("PSK")))
        return QStringLiteral("PSK");
    if (holds(mode, QLatin1StringView("MFSK")))
        return QStringLiteral("MFSK");
    return mode;
}

} // namespace QsoText
