#pragma once
#include <QString>
#include <ostream>

// Readable texts in failure messages; every test file of this folder includes it.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}
