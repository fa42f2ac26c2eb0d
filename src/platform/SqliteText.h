#pragma once
#include <QString>

// How SQLite itself treats text, for code that must agree with a statement's result.
namespace SqliteText {

// trim(): blanks only, not other white space.
QString trim(const QString& text);

// The key under which NOCASE compares: ASCII letters folded to upper case, nothing else.
QString noCaseKey(const QString& text);

} // namespace SqliteText
