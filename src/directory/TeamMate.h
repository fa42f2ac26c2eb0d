// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The team mate named by the user's own directory record; id 0 means none.
struct TeamMate
{
    qint64 id = 0;
    QString call;

    bool exists() const { return id > 0; }
};
