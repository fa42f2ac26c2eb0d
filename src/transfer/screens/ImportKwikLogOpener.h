// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindowHost;

// Registers how the KwikLog import wizard is opened: one wizard, a window of its own.
void RegisterImportKwikLogOpener(MainWindowHost& main);
