// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

#include <functional>

class MainWindowHost;

// Registers how View/Edit Book is opened from the menus: one loaded screen, activated again
// (its last book and state shown once more) whenever it comes back to the front.
// testModeView is the screen's printer-drawn book view of Test Mode.
void RegisterViewEditBookOpener(MainWindowHost& main, std::function<void(const QString& bookName)> testModeView = {});
