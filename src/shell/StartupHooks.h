// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/StartupHousekeeping.h"
#include "directory/TeamMate.h"

#include <QString>
#include <functional>

// What the start-up sequence asks of the screens around it. Every hook may be left empty; the
// sequence then skips that effect (tests and benchmarks run it without screens).
struct StartupHooks
{
    // Lets the event loop run (the clock keeps ticking while sign-in works).
    std::function<void()> yieldToEvents;
    // Waits the given milliseconds while the event loop runs. Empty: a real wait through a
    // local event loop. Tests and benchmarks give one that returns at once.
    std::function<void(int milliseconds)> pause;

    std::function<void()> hidePicture;
    std::function<void(const QString& line)> appendLoadingLine;
    // The main window's "Version" menu caption.
    std::function<void(const QString& caption)> setVersionCaption;
    // Sets the spot option menus from the preferences just read.
    std::function<void(const TeamMate& teamMate)> setSpotOptionMenus;
    // Hands the independent-city menu items to the main window.
    std::function<void(const IndependentCityMenus& menus)> setIndependentCityMenus;
    // The sign-in screen stops taking the function keys.
    std::function<void()> keyPreviewOff;
    std::function<void()> openMainMenu;
    // For the installation template's pseudo-call, in place of the main menu.
    std::function<void()> openTools;
    std::function<void()> focusDxccScreen;
    std::function<void(const QString& caption)> setMainCaption;
    std::function<void()> showAllMenus;
    // The web version check, asked by the sign-in screen.
    std::function<void()> getVersionNumbers;
    std::function<void()> unloadSignIn;
    // Free bytes on the disk holding a folder. Empty: asked of the system (tests stand in).
    std::function<qint64(const QString& folder)> freeBytes;
};
