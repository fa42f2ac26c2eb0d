// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArrayView>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <string>

// How SQLite itself treats text, for code that must agree with a statement's result.
namespace SqliteText {

// trim(): blanks only, not other white space.
QString trim(const QString& text);
// The same, as a view of the text.
QStringView trimmed(QStringView text);
QLatin1StringView trimmed(QLatin1StringView text);
QByteArrayView trimmed(QByteArrayView text);

// How NOCASE orders two texts: ASCII letters as their lower case, every other character as it is.
int compareNoCase(QStringView a, QStringView b);
// The same over the bytes of UTF-8 texts, exactly as SQLite compares them.
int compareNoCase(QByteArrayView a, QByteArrayView b);

// The key under which NOCASE compares: ASCII letters folded to upper case, nothing else.
QString noCaseKey(const QString& text);
// The bytes of a UTF-8 text as NOCASE reads them, written into into (kept for the next): ASCII
// letters folded to lower case, nothing else, so that folded texts are equal where NOCASE holds
// them equal and their bytes order as NOCASE orders the texts.
void noCaseFolded(QByteArrayView text, std::string& into);

// Whether NOCASE holds the two texts equal: ASCII letters match in either case, every other
// character only itself (an accented letter never matches its other case).
bool equalNoCase(QStringView a, QStringView b);
// The same against a Latin-1 text, read where it is.
bool equalNoCase(QStringView a, QLatin1StringView b);

} // namespace SqliteText
