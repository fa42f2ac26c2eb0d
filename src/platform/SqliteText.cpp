#include "platform/SqliteText.h"

#include <algorithm>

namespace SqliteText {

QString trim(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

QString noCaseKey(const QString& text)
{
    const auto lower = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); };
    // Most keys come in upper case already: those are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), lower))
        return text;
    QString upper = text;
    for (QChar& c : upper) {
        if (lower(c))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

} // namespace SqliteText
