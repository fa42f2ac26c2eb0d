// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class MainWindowHost;

// Registers how the ADIF import screen is opened: one loaded screen, shown again and activated.
void RegisterImportADIFOpener(MainWindowHost& main);
