// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>
#include <memory>

class UrlOpener;
class MainWindowHost;
class SpotOptionMenus;
class frmViewEditSpots;

// Registers how the spots screen is opened: one loaded screen, shown again and activated.
// spotMenus gives the main window's spot option menus as they stand; urlOpener opens the
// DX-cluster page (the desktop's browser unless a test gives its own).
void RegisterViewEditSpotsOpener(MainWindowHost& main, std::function<const SpotOptionMenus*()> spotMenus,
                                 std::shared_ptr<UrlOpener> urlOpener = {});

// The loaded spots screen, if any.
frmViewEditSpots* LoadedSpotsScreen(MainWindowHost& main);
