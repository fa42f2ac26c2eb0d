// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <string>

// A GoogleTest parameter name from a text: its ASCII letters and digits, each run of other
// characters as one "_" ("County Hunter - K1.mdb" reads County_Hunter_K1_mdb), so ctest lists
// a case by what it holds rather than by its bytes.
inline std::string TestParamName(const QString& text)
{
    std::string name;
    bool gap = false;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool plain = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
        if (!plain) {
            gap = !name.empty();
            continue;
        }
        if (gap)
            name += '_';
        gap = false;
        name += char(u);
    }
    return name.empty() ? std::string("Empty") : name;
}
