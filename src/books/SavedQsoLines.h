// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The lines of the saved-QSO confirmation, written while QSOs are posted. The dialog implements
// it; SavedQsoList keeps the lines where no dialog is (tests, runs without a screen).
class SavedQsoLines
{
public:
    virtual ~SavedQsoLines() = default;

    virtual int lineCount() const = 0;
    virtual void addLine(const QString& line) = 0;
    virtual void clearLines() = 0;
    // The dialog is on the screen; a run that finds it hidden centres it first.
    virtual bool isShown() const = 0;
    virtual void centre() = 0;
};
