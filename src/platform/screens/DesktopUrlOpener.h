// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/UrlOpener.h"

// Opens addresses through QDesktopServices.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override;
};
