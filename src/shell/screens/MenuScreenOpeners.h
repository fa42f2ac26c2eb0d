#pragma once

class frmMain;

// Registers with the main window how each of the five menu screens is opened: a menu already
// loaded is shown again as it is, otherwise a new one is loaded.
void RegisterMenuScreenOpeners(frmMain& main);
