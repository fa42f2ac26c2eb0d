// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteText.h"

#include <algorithm>

namespace SqliteText {

// Trims and compares text in UTF-16, Latin-1 or UTF-8 without locale or Unicode case rules: a
// blank is the space character, and only the ASCII letters match across case. Equality and
// noCaseKey() fold to upper case, while compareNoCase() and noCaseFolded() fold to lower. The
// direction decides where the characters between the two alphabets sort: '_' (95) comes before 'a'
// (97) but after 'A' (65), so upper-case keys serve for equality, not for ordering. The views
// returned by trimmed() point into the caller's text, which must outlive them.
QString trim(const QString& text)
{
    const QStringView kept = trimmed(text);
    return kept.size() == text.size() ? text : kept.toString();
}

namespace {

template <typename View>
View trimmedView(View text)
{
    // The kept part is [first, last): " ab " gives first 1 and last 3, so two characters from 1.
    // Blanks alone bring first up to last, and the second loop then has nothing to do.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.sliced(first, last - first);
}

char16_t unitOf(QChar c) { return c.unicode(); }
// A Latin-1 character is the UTF-16 unit of the same number.
char16_t unitOf(QLatin1Char c) { return char16_t(uchar(c.toLatin1())); }

template <typename View>
bool equalNoCaseOf(QStringView a, View b)
{
    // Folding never changes a length, so unequal sizes settle it, and b.at(i) stays in range
    // below.
    if (a.size() != b.size())
        return false;
    const auto upper = [](char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (upper(a[i].unicode()) != upper(unitOf(b.at(i))))
            return false;
    }
    return true;
}

} // namespace

QStringView trimmed(QStringView text) { return trimmedView(text); }

QLatin1StringView trimmed(QLatin1StringView text) { return trimmedView(text); }

QByteArrayView trimmed(QByteArrayView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text[first] == ' ')
        ++first;
    while (last > first && text[last - 1] == ' ')
        --last;
    return text.sliced(first, last - first);
}

void noCaseFolded(QByteArrayView text, std::string& into)
{
    into.assign(text.data(), size_t(text.size()));
    for (char& c : into)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
}

int compareNoCase(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'A' && x <= u'Z')
            x = char16_t(x + 32);
        if (y >= u'A' && y <= u'Z')
            y = char16_t(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compareNoCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // Unsigned, so that the bytes of non-ASCII characters (128 and up) order after ASCII even
        // where char is signed.
        uchar x = uchar(a[i]), y = uchar(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = uchar(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = uchar(y + 32);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

QString noCaseKey(const QString& text)
{
    const auto lower = [](QChar c) { return c >= QLatin1Char('a') && c <= QLatin1Char('z'); };
    // Most keys come in upper case already: those are shared, not copied.
    if (std::none_of(text.cbegin(), text.cend(), lower))
        return text;
    // Shares its data with text until the loop's non-const access detaches it.
    QString upper = text;
    for (QChar& c : upper) {
        if (lower(c))
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return upper;
}

bool equalNoCase(QStringView a, QStringView b) { return equalNoCaseOf(a, b); }

bool equalNoCase(QStringView a, QLatin1StringView b) { return equalNoCaseOf(a, b); }

} // namespace SqliteText
