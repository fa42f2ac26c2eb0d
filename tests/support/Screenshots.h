#pragma once
#include <QString>

// Where a test leaves a picture of a screen or report for a person to look at: the
// "screenshots" folder beside the test programs, made when missing.
QString ScreenshotPath(const QString& name);
