// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindowHost;

// Registers how the import problems screen is opened: one loaded screen, shown again with its
// counts, lists and selection; loaded afresh after it was unloaded (an ADIF import unloads it).
void RegisterImportProblemsOpener(MainWindowHost& main);
