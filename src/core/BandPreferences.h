// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// The vocabulary that ties bands and mode families to the favourite-frequency keys and their
// built-in values, the 5 Band award choices and the spot band filter keys.
class BandPreferences
{
public:
    // Bands in the order the preferences list them (70 cm first).
    enum Band {
        Band70CM,
        Band125Meters,
        Band2Meters,
        Band6Meters,
        Band10Meters,
        Band12Meters,
        Band15Meters,
        Band17Meters,
        Band20Meters,
        Band30Meters,
        Band40Meters,
        Band60Meters,
        Band80Meters,
        Band160Meters,
        BandCount
    };
    // The mode families of the entry screens; SSB serves the phone modes.
    enum Mode { CW, Digital, SSB, ModeCount };

    // The bands of the spot sound and highlight filter (no 6 m, 1.25 m or 70 cm).
    enum SpotBand {
        Spot2Meters,
        Spot10Meters,
        Spot12Meters,
        Spot15Meters,
        Spot17Meters,
        Spot20Meters,
        Spot30Meters,
        Spot40Meters,
        Spot60Meters,
        Spot80Meters,
        Spot160Meters,
        SpotBandCount
    };

    // "70 CM", "125 Meters", "2 Meters", ... as used in the favourite-frequency keys.
    static QString KeyBandName(Band band);
    static QString ModeName(Mode mode);
    // False only for 30 m SSB, which has no favourite.
    static bool HasFavourite(Band band, Mode mode);
    // "Preference - Frequency - " + band name + " " + mode; empty where no favourite exists.
    static QString FavouriteKey(Band band, Mode mode);
    // The built-in favourite in MHz as text, exactly (60 m SSB ends in a blank); empty where none.
    static QString FrequencyDefault(Band band, Mode mode);
    // 41: every band and mode but 30 m SSB.
    static int FavouriteCount();

    // "Band 2 Meters" ... "Band 160 Meters".
    static QString SpotBandKey(SpotBand band);
    // "Mode SSB", "Mode CW", "Mode Digital" (in that order: SSB, CW, Digital).
    static QString SpotModeKey(int index);

    // The choices of a 5 Band award band, in rising order: "1.25", "2", "6", ... "160".
    static QStringList FiveBandChoices();
    // "10", "15", "20", "40", "80".
    static QStringList DefaultFiveBands();
};
