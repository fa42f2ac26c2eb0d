// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QRect>

class SettingsStore;

// The main window's position and size between runs: kept in twips (15 to a pixel) under
// "ZELOR Vurida" / "Settings" / "MainLeft", "MainTop", "MainWidth", "MainHeight", as the
// settings of earlier versions hold them, and always brought back onto a screen.
class MainWindowGeometry
{
public:
    static constexpr int TwipsPerPixel = 15;
    static constexpr int DefaultLeftTwips = 1000;
    static constexpr int DefaultTopTwips = 1000;
    static constexpr int DefaultWidthTwips = 6500;
    static constexpr int DefaultHeightTwips = 6500;

    // The stored rectangle in pixels, or the default when nothing (or nonsense) is stored,
    // moved and shrunk as needed so it lies on one of the given screens.
    static QRect load(const SettingsStore& store, const QList<QRect>& screens);
    static void save(SettingsStore& store, const QRect& pixels);

    // The rectangle moved (and shrunk) onto the screen it overlaps most, or the first screen.
    static QRect keepOnScreen(const QRect& rect, const QList<QRect>& screens);
};
