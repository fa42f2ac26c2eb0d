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
    return SqliteText::equalNoCase(SqliteText::trimmed(a), SqliteText::trimmed(b));
}

QString key(const QString& text)
{
    return SqliteText::noCaseKey(SqliteText::trim(text));
}

QString keySql(const QString& column)
{
    // The column goes into the SQL as given, so the caller quotes its name; ifnull lets a Null
    // group with the empty texts.
    return QStringLiteral("upper(trim(ifnull(%1, '')))").arg(column);
}

bool holds(const QString& text, QLatin1StringView part)
{
    // Only the text is folded, so a part with small letters in it would match nothing.
    return SqliteText::noCaseKey(text).contains(part);
}

QString shownMode(const QString& mode)
{
    // Looks inside the name, not for equality: "PSK31" and "qpsk31" both show as "PSK", and
    // "mfsk16" as "MFSK".
    if (holds(mode, QLatin1StringView("PSK")))
        return QStringLiteral("PSK");
    if (holds(mode, QLatin1StringView("MFSK")))
        return QStringLiteral("MFSK");
    return mode;
}

} // namespace QsoText
