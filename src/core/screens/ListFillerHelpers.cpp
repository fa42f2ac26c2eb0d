// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screens/ListFillerHelpers.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QWidget>

namespace ListFillerHelpers {

// Finds a screen's form name by walking up the widget parents, drains queued events and selects
// combo entries by their text.
QString FormNameOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->objectName().startsWith(QLatin1String("frm"), Qt::CaseInsensitive))
            return w->objectName();
    }
    return {};
}

void LetPendingEventsRun()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

int SelectEntry(QComboBox* combo, const QString& text)
{
    int found = -1;
    for (int i = 0; i < combo->count(); ++i) {
        if (combo->itemText(i).compare(text, Qt::CaseInsensitive) == 0) {
            found = i;
            break;
        }
    }
    // An index of -1 clears the selection, so a text without a match doesn't leave the former
    // entry selected.
    combo->setCurrentIndex(found);
    return found;
}

} // namespace ListFillerHelpers
