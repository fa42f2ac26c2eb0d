#pragma once

class frmMain;

// Registers how the ADIF import screen is opened: one loaded screen, shown again and activated.
void RegisterImportADIFOpener(frmMain& main);
