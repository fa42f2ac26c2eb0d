#pragma once
#include <memory>

class UrlOpener;
class frmMain;
class frmViewEditSpots;

// Registers how the spots screen is opened: one loaded screen, shown again and activated.
// urlOpener opens the DX-cluster page (the desktop's browser unless a test gives its own).
void RegisterViewEditSpotsOpener(frmMain& main, std::shared_ptr<UrlOpener> urlOpener = {});

// The loaded spots screen, if any.
frmViewEditSpots* LoadedSpotsScreen(frmMain& main);
