// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <memory>

class UrlOpener;
class frmMain;

// Registers how the misc directory lists screen is opened: one loaded screen, activated again.
void RegisterCountyHunterMiscOpener(frmMain& main);

// Registers how the club screen is opened: one loaded screen, activated again. urlOpener
// stands in for the desktop's mail program (the desktop's when empty).
void RegisterClubScreenOpener(frmMain& main, std::shared_ptr<UrlOpener> urlOpener = {});
