#pragma once
#include "platform/UrlOpener.h"

// Opens addresses through QDesktopServices.
class DesktopUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override;
};
