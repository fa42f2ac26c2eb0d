// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MainWindowGeometry.h"
#include "platform/SettingsStore.h"

#include <algorithm>

namespace {
// Restores and saves the main window's rectangle through a SettingsStore. load turns four stored
// twip values into a pixel rectangle, replaces a size too small to use, and passes the result
// through keepOnScreen. save writes the rectangle it is given back in twips without checking it,
// so fitting it to the screens is left to the next load.
const QString App = QStringLiteral("ZELOR Vurida");
const QString Section = QStringLiteral("Settings");
// Narrower or lower than this, a window cannot be grabbed and moved back.
constexpr int MinimumPixels = 100;

int readTwips(const SettingsStore& store, const QString& key, int defaultTwips)
{
    bool ok = false;
    const double value = store.value(App, Section, key, QString::number(defaultTwips)).trimmed().toDouble(&ok);
    // The bound keeps the value well inside the range of int, so the cast below cannot overflow on
    // a huge number.
    if (!ok || value < -1e7 || value > 1e7)
        return defaultTwips;
    return int(value);
}
} // namespace

QRect MainWindowGeometry::load(const SettingsStore& store, const QList<QRect>& screens)
{
    const int left = readTwips(store, QStringLiteral("MainLeft"), DefaultLeftTwips);
    const int top = readTwips(store, QStringLiteral("MainTop"), DefaultTopTwips);
    const int width = readTwips(store, QStringLiteral("MainWidth"), DefaultWidthTwips);
    const int height = readTwips(store, QStringLiteral("MainHeight"), DefaultHeightTwips);
    // Integer division drops the remainder: 1000 twips become 66 pixels, which save stores as 990,
    // and 990 loads as 66 again, so the window does not creep between runs.
    QRect rect(left / TwipsPerPixel, top / TwipsPerPixel, width / TwipsPerPixel, height / TwipsPerPixel);
    if (rect.width() < MinimumPixels || rect.height() < MinimumPixels)
        rect.setSize(QSize(DefaultWidthTwips / TwipsPerPixel, DefaultHeightTwips / TwipsPerPixel));
    return keepOnScreen(rect, screens);
}

void MainWindowGeometry::save(SettingsStore& store, const QRect& pixels)
{
    store.setValue(App, Section, QStringLiteral("MainLeft"), QString::number(pixels.x() * TwipsPerPixel));
    store.setValue(App, Section, QStringLiteral("MainTop"), QString::number(pixels.y() * TwipsPerPixel));
    store.setValue(App, Section, QStringLiteral("MainWidth"), QString::number(pixels.width() * TwipsPerPixel));
    store.setValue(App, Section, QStringLiteral("MainHeight"), QString::number(pixels.height() * TwipsPerPixel));
    store.sync();
}

QRect MainWindowGeometry::keepOnScreen(const QRect& rect, const QList<QRect>& screens)
{
    if (screens.isEmpty())
        return rect;
    QRect screen = screens.first();
    qint64 bestArea = -1;
    for (const QRect& candidate : screens) {
        const QRect overlap = candidate.intersected(rect);
        // Disjoint rectangles count as 0; the 64-bit product cannot overflow.
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > bestArea) {
            bestArea = area;
            screen = candidate;
        }
    }
    if (bestArea <= 0)
        screen = screens.first();
    QRect result = rect;
    // Shrinking comes before moving: only a rectangle no larger than the screen can satisfy both
    // opposite edges. On a screen from 0 to 1919, a window 433 wide at 1800 ends at 2232 and is
    // moved to start at 1487.
    result.setWidth(std::min(result.width(), screen.width()));
    result.setHeight(std::min(result.height(), screen.height()));
    if (result.right() > screen.right())
        result.moveRight(screen.right());
    if (result.bottom() > screen.bottom())
        result.moveBottom(screen.bottom());
    if (result.left() < screen.left())
        result.moveLeft(screen.left());
    if (result.top() < screen.top())
        result.moveTop(screen.top());
    return result;
}
