// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QApplication>

// The busy pointer for as long as the object lives: a screen's long step holds one.
class WaitCursor
{
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};
