// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// A book that had at least one need when the call's needs were last loaded.
struct clsNeededBook
{
    QString BookName;
};
