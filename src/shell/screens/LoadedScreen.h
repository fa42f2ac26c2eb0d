#pragma once
#include "shell/screens/frmMain.h"

#include <QString>
#include <QVariant>
#include <QWidget>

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
