// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BandModeFields.h"

class QWidget;

// The band, mode and frequency fields of an entry screen, found by their names cmbBand, cmbMode
// and txtFrequency; a field the screen lacks is passed over.
class BandModeWidgets : public BandModeFields
{
public:
    explicit BandModeWidgets(QWidget& screen);

    QString bandText() const override;
    QString modeText() const override;
    bool isActive(Field field) const override;
    void setTabStop(Field field, bool on) override;
    void clearComboSelections() override;
    void focusMode() override;
    void yieldToEvents() override;

private:
    QWidget* widget(Field field) const;

    QWidget& m_screen;
};
