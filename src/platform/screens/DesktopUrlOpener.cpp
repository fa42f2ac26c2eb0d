// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/DesktopUrlOpener.h"

#include <QDesktopServices>

// Passes the address to the desktop and returns whether that succeeded.
bool DesktopUrlOpener::openUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
