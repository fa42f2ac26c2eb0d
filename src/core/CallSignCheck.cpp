// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallSignCheck.h"
#include "core/Schema.h"

namespace CallSignCheck {

// Checks call signs and words the reason when one is refused. maxLength reads the width of
// [Current Call] from the schema catalogue once, on its first use, and falls back to 15 when the
// table or column is not found. problem trims the call, tests its length and then each character,
// and puts the call through shown before quoting it in a message.
int maxLength()
{
    static const int width = [] {
        const Schema::Table* table = Schema::findCommonTable(QStringLiteral("County Hunters"));
        const Schema::Column* column = table ? table->column(QStringLiteral("Current Call")) : nullptr;
        return column ? column->size : 15;
    }();
    return width;
}

QString shown(const QString& text)
{
    constexpr int Longest = 20;
    return text.size() <= Longest ? text : text.left(Longest) + QStringLiteral("...");
}

std::optional<QString> problem(const QString& call)
{
    const QString c = call.trimmed();
    if (c.isEmpty())
        return QStringLiteral("A call is needed");
    if (c.size() > maxLength())
        return QStringLiteral("The call '%1' is longer than %2 characters").arg(shown(c)).arg(maxLength());
    // The ranges are ASCII only, so accented letters are refused. "X1Y*" passes, while "X*1Y"
    // stops at the star, index 1.
    for (int i = 0; i < c.size(); ++i) {
        const QChar ch = c.at(i);
        const bool fits = (ch >= QLatin1Char('A') && ch <= QLatin1Char('Z')) || (ch >= QLatin1Char('a') && ch <= QLatin1Char('z'))
                          || (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('/')
                          || (ch == QLatin1Char('*') && i == c.size() - 1);
        if (!fits)
            return QStringLiteral("The call '%1' holds the character '%2', which no call has").arg(shown(c), QString(ch));
    }
    return std::nullopt;
}

} // namespace CallSignCheck
