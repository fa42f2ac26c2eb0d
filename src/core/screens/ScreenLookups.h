// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;
class Session;

// The look-ups and checks that set a screen's controls directly.

// Selects the band whose edges hold the frequency (normalised in the caller's text), when the
// frequency passes the value checker's test; a kHz text or one outside every band leaves the
// combo as it is. Then lets the screen's queued events run.
void SetBandFromFrequency(QString& frequency, QComboBox* band);

// Puts the favourite frequency of the band and mode into the box and selects all of it; on
// 30 m a phone or image mode gets the CW favourite and the mode combo changes to "CW". A band
// without favourites leaves the box as it is. Then lets the screen's queued events run.
void SetDefaultFrequency(Session& session, QComboBox* band, QComboBox* mode, QLineEdit* frequency);

// Fills the screen's cmbHisCounty with the counties around the independent city (each the
// county, a blank and the state; County ID as item data), selects the first, puts its state
// into cmbHisState and raises the session's independent-city flag. A city without counties
// leaves the list empty and the state as it was.
void LoadIndependentCityCounties(Session& session, QWidget* screen, qint64 cityId);
