// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The recalculated-books window as the rebuild sees it: a list that grows while books are
// rebuilt, a label, one button ("Cancel" while running, "OK" when done) and whether the user
// pressed Cancel. BookRebuildLogList keeps the lines where no window is.
class BookRebuildLog
{
public:
    virtual ~BookRebuildLog() = default;

    // Shows the window for a new run: centred, list cleared, button "Cancel", no Cancel pressed.
    virtual void startRun() = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void setLabel(const QString& text) = 0;
    virtual void setButtonCaption(const QString& text) = 0;
    virtual bool cancelRequested() const = 0;
};
