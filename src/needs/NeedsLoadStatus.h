// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The list on a screen that shows which book's needs are loading (the settings and Tools
// screens pass theirs; sign-in passes none).
class NeedsLoadStatus
{
public:
    virtual ~NeedsLoadStatus() = default;
    virtual void clear() = 0;
    // Adds the line and leaves no line selected.
    virtual void addLine(const QString& line) = 0;
};
