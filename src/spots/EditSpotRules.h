// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/SpotHandOver.h"

#include <QString>
#include <QStringList>

class clsSpot;

// The Edit Spot panel's rules that need no screen: what typing into the calls box becomes, when
// the panel may be copied, which field takes the focus, and how the panel's values (or a row of
// the remote spot database) fill the hand-over record for the fixed-station screen.
class EditSpotRules
{
public:
    // What the panel shows when the user copies it.
    struct PanelValues
    {
        QString spotId;       // the clicked row's spot number (hidden column)
        QString calls;        // as typed, an operation suffix such as "/M" included
        QString state;
        QString countyItem;   // the county list's text
        bool countyChosen = false; // the text is one of the list's items, not merely typed
        qint64 countyId = 0;  // the chosen item's County ID
        bool independentCity = false; // the list holds the counties around an independent city ("Fairfax VA")
        QString countyLine;
        QString band;
        QString mode;
        bool subModeShown = false;
        QString subMode;
        QString frequency;
        QString operationHis;
    };

    // The required fields in the order the focus looks for the first empty one.
    enum class Field { Calls, State, County, CountyLine, Band, Frequency, Mode, OperationHis, None };
    struct FieldTexts
    {
        QString calls, state, county, countyLine, band, frequency, mode, operationHis;
        bool countyLineShown = false;
    };

    // Capitals throughout; "," and blanks become "/" ("k1,ab" gives "K1/AB").
    static QString NormaliseCalls(const QString& typed);
    // True while each of the seven required fields (calls, state, county, band, mode, frequency,
    // his operation) holds some text.
    static bool RequiredFieldsFilled(const FieldTexts& f);
    // The first empty field a row click puts the focus on; the county line only counts while
    // shown, and only once the county holds something.
    static Field FirstEmptyField(const FieldTexts& f);

    // Fills the hand-over record from the panel: not posted yet, to be copied. The sub-mode is
    // cleared when the panel shows none, so a mode without one never carries the last spot's.
    // A spot number that is not a whole number counts as 0 (no spot to mark as logged).
    static void FillCopySpot(clsSpot& copy, const PanelValues& v);
    // Fills the record from a remote spot row (date, time, calls, county text, -, -, frequency,
    // mode, sub-mode, spotter, spot ID); a remote spot is always a mobile one.
    static void TakeRemoteSpotRow(clsSpot& copy, const QStringList& row);
    // County, state and county line from "Adams CO" or "Adams CO/Weld CO".
    struct CountyState
    {
        QString county, state, countyLine;
    };
    static CountyState SplitRemoteCountyState(const QString& countyState);
    // The record as the fixed-station screen reads it.
    static SpotHandOver::Spot ForEntryScreen(const clsSpot& copy);

    // The note that stands in for a needs grid without rows.
    static QString NoNeedsNote(const QString& county, const QString& state);
};
