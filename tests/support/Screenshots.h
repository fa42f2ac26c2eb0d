#pragma once
#include <QString>

// Where a test leaves a picture of a screen or report for a person to look at: the
// "screenshots" folder beside the test programs, made when missing.
QString ScreenshotPath(const QString& name);

class QWidget;

// Checks every named control shown on the window: inside the window, a push button with a
// caption that fits, an edit box whose text fits. Failures are reported as test failures.
void ExpectLaidOutWhole(QWidget* window);
