// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// What a county-hunter screen offers the shared directory routines (the View/Edit County
// Hunters screen, the new-call screen and the club screen implement it): the key of the call
// shown, its fields by name, the two combos, and the look-up's waiting state.
class CountyHunterScreen
{
public:
    enum class Field {
        txtCallID, txtCall, txtZELORNumber, txtZELORExpirationDate, txtStars, txtSKDate, lblSKDate, lblDistrict,
        txtFirstName, txtMiddleInitial, txtLastName, txtAddress, txtCity, txtZipCode, txtCountry,
        txtPhoneNumber, txtPhoneNumberCell, txtPhoneNumberWork, txtEmailAddress,
        ckbBigRig, ckbYL, txtQRZ, fraDisplay, lblCheckQRZ
    };
    // The control's name on the screen ("txtCallID", ...).
    static QString nameOf(Field field);

    virtual ~CountyHunterScreen() = default;

    virtual QString text(Field field) const = 0;
    virtual void setText(Field field, const QString& text) = 0;
    virtual void setVisible(Field field, bool visible) = 0;
    virtual void setChecked(Field field, bool checked) = 0;
    // Back colour (0x00BBGGRR) and Tag of a text box.
    virtual void setBackColour(Field field, quint32 colour) = 0;
    virtual void setTag(Field field, const QString& tag) = 0;

    // cmbState filled with the states (no mobile, no "ALL", DX included) and the state selected;
    // cmbHomeCounty filled with the counties of the state and the county selected.
    virtual void fillStates(const QString& selected) = 0;
    virtual void fillCounties(const QString& state, const QString& selected) = 0;

    // The web look-up waits (true) or is over (false): the screen starts or stops its one-second
    // countdown of WebSecondsLeft in lblCheckQRZ, shows its hourglass and offers a Cancel.
    virtual void setWaitingForWeb(bool waiting) = 0;

    // The directory key of the call shown.
    QString str1stKeyCall;
    // The seconds left of the running web request.
    int WebSecondsLeft = 0;
};
