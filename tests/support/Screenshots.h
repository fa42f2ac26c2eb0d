// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QSize>
#include <QString>

// Where a test leaves a picture of a screen or report for a person to look at: the
// "screenshots" folder beside the test programs, made when missing.
QString ScreenshotPath(const QString& name);

class QWidget;

// Checks every named control shown on the window: whole inside the window and inside every
// frame that holds it (a frame or workspace too small for it cuts it off), a push button with a
// caption that fits and no other control over it, a check box or option with its box and
// caption whole, an edit box whose text fits, no two frames over each other. Failures are
// reported as test failures.
void ExpectLaidOutWhole(QWidget* window);

// The two window sizes every screen works at: the main window's first size, and a window
// maximised on a 1400 x 900 desktop.
inline constexpr QSize SmallestWindowSize{1024, 720};
inline constexpr QSize MaximisedWindowSize{1400, 900};

// Puts the window (the main window for a screen in its workspace, else the screen's own window)
// at each of the two sizes in turn and checks that it keeps the size (nothing in it asks for
// more) and is laid out whole there; leaves a picture of each as "<name>-1024x720" and
// "<name>-1400x900". The window gets its former size back.
void ExpectFitsAtBothSizes(QWidget* window, const QString& name);
