// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The spot that the spots screen hands to the fixed-station screen, with the two flags around
// the hand-over. The spots screen (above logging) fills it; the fixed-station screen copies it
// into its entry when activated and marks it posted when a QSO at the spot's county is stored.
struct SpotHandOver
{
    struct Spot
    {
        // Set by the hand-over, cleared once the entry was filled from it.
        bool CopySpots = false;
        // One call, or two joined by "/".
        QString Calls;
        QString State;
        QString County;
        QString CountyLine;
        QString Frequency;
        QString Mode;
        QString SubMode;
        QString OperationHis;
        qint64 SpotID = 0;
        qint64 CountyID = 0;
        bool SpotPosted = false;
    };

    Spot spot;
    // Set by the spots screen when it hands a spot over, cleared when it is activated again.
    bool spotCopy = false;
    // Set while the spots screen is logged on to its remote spot source.
    bool loggedOn = false;
};
