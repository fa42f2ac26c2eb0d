// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>

class PrinterDevice;
class QWidget;
class MainWindowHost;

// Registers how the log screen is opened. A role given by the opener becomes the screen's role
// (none keeps the last); the View/Edit menu's and the export openers start from a new screen;
// the fixed-station screen's role makes "Log Entry Fixed" return to it and shows today's QSOs
// on every activation. viewLog, when given, replaces the report preview, and makePrinter the
// paper printer of Test Mode's printed views (tests).
void RegisterLogScreenOpener(MainWindowHost& main, std::function<void()> viewLog = {},
                             std::function<std::unique_ptr<PrinterDevice>()> makePrinter = {});
