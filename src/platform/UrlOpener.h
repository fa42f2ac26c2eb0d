// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QUrl>

// Opens a web page, a local file or a mailto link in the desktop's program for it; tests use a
// fake that records the addresses.
class UrlOpener
{
public:
    virtual ~UrlOpener() = default;
    // False when the desktop could not open it.
    virtual bool openUrl(const QUrl& url) = 0;
};
