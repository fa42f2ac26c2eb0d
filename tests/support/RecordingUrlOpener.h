// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/UrlOpener.h"

#include <QStringList>

// A URL opener that keeps the addresses it was asked to open and opens nothing.
class RecordingUrlOpener : public UrlOpener
{
public:
    bool openUrl(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    QStringList opened;
};
