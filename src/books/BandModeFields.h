// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The band, mode and frequency fields of a log-entry screen (cmbBand, cmbMode, txtFrequency),
// as the tab-order rule sees them.
class BandModeFields
{
public:
    enum class Field { Band, Mode, Frequency };

    virtual ~BandModeFields() = default;

    virtual QString bandText() const = 0;
    virtual QString modeText() const = 0;
    // The field is the screen's active control.
    virtual bool isActive(Field field) const = 0;
    virtual void setTabStop(Field field, bool on) = 0;
    // Leaves no text selected in the band and mode combos.
    virtual void clearComboSelections() = 0;
    virtual void focusMode() = 0;
    // Lets the events the screen has pending run.
    virtual void yieldToEvents() {}
};
