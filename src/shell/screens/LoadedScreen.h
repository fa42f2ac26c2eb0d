// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/screens/frmMain.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

// The loaded screen of that form, if any; one closing down does not count.
template <typename Screen>
Screen* loadedScreen(frmMain& main, const QString& formName)
{
    for (QWidget* loaded : main.loadedScreens()) {
        auto* screen = qobject_cast<Screen*>(loaded);
        if (screen && screen->objectName() == formName && !screen->property("Unloaded").toBool())
            return screen;
    }
    return nullptr;
}

// What a screen calls to open another: nothing opens while the program ends, as every screen
// closes then.
inline std::function<void(const QString&)> screenShower(frmMain& main)
{
    return [&main](const QString& form) {
        if (!main.isQuitting())
            main.openScreenOrNotice(form);
    };
}
