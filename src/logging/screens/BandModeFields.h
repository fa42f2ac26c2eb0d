// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <functional>

class QComboBox;
class QLineEdit;
class Session;

// An entry screen's band, mode, sub-mode and frequency fields ("cmbBand", "cmbMode",
// "cmbSubModes", "txtFrequency"): their lists, the band a frequency lies in and the user's
// favourite frequency. Fills run while the screen's change handlers stay quiet.
class BandModeFields
{
public:
    // filling is the screen's flag its change handlers stay quiet on.
    explicit BandModeFields(Session& session, bool& filling);

    QComboBox* band() const { return m_band; }
    QComboBox* mode() const { return m_mode; }
    QComboBox* subModes() const { return m_subModes; }
    QLineEdit* frequency() const { return m_frequency; }

    // The modes formName lists, the one named select (any case) chosen.
    void fillModeList(const QString& formName, const QString& select);
    // The chosen mode's sub-modes; none without a chosen mode. Not quiet: nothing listens to it.
    void fillSubModeList();
    // Chooses the band that frequency lies in, as the band list names it; a frequency in no band
    // leaves the band as it is.
    void selectBandOf(const QString& frequency);
    // The user's favourite frequency of the band and mode goes into the frequency box, after
    // changeMode has set the favourite's own mode where that differs. Without a favourite the
    // typed frequency stays.
    void putFavouriteFrequency(const std::function<void(const QString& mode)>& changeMode);

private:
    Session& m_session;
    bool& m_filling;
    QComboBox* const m_band;
    QComboBox* const m_mode;
    QComboBox* const m_subModes;
    QLineEdit* const m_frequency;
};
