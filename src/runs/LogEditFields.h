// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class Session;
class clsQSO;

// What the log screen's edit frame shows of the selected QSOs, without widgets: the values of
// one QSO as the frame shows them, which fields a multiple edit may offer, the snapshot that
// decides "Change", "Cancel" and "Exit", and the checks a change must pass.
class LogEditFields
{
public:
    // The frame's fields as texts; the two boxes as "Yes"/"No" (Big Rig "N/A" for a station that
    // is no big rig).
    struct Values
    {
        QString date, call, callId, stateHis, countyHis, stateMine, countyMine, time, rstHis, rstMine, band, frequency, mode,
            subMode, operationHis, operationMine, qrp, bigRig;
    };

    // Which fields are shown. The frequency goes with the band, each county with its state.
    struct Shown
    {
        bool date = true, call = true, callId = true, time = true, rstHis = true, rstMine = true, frequencyAndBand = true,
             hisCounty = true, myCounty = true, qrp = true, mode = true, operationHis = true, operationMine = true, bigRig = true;
    };

    // The stored QSO as the frame shows it: the date in the short date format, and empty for the
    // 1 January 1900 that stands for no date.
    static Values ofQso(const clsQSO& qso, const QString& qrp, const QString& bigRig, const QString& shortDateFormat);

    // The fields on which every QSO agrees with the first (texts without regard to case); the
    // sub mode is not compared, and a Big Rig of "N/A" anywhere hides the box.
    static Shown CommonFields(const QList<Values>& qsos);

    // The snapshot's 17 values differ from the frame's (texts without regard to case; the call
    // ID is not one of them).
    static bool Differs(const Values& snapshot, const Values& now);

    // One message per failing check, in the frame's order; the date and time texts are tidied
    // in place when they pass.
    // A date in the short date format ("MM/DD/YY" or "DD/MM/YY" order, two- or four-digit year);
    // invalid for any other text.
    static QDate ParseDate(const QString& text, const QString& shortDateFormat);

    static QStringList Validate(Values& values, const QDate& utcToday, const QString& shortDateFormat);
};
