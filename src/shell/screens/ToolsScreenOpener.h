// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class frmMain;

// Tells the main window how the Tools screen is opened: the loaded one is brought to the front,
// else a new one is made; a mode ("Backup", "Download Master", "Recalculate") starts that tool.
void RegisterToolsScreenOpener(frmMain& main);
