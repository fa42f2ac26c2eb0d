// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BandPreferences.h"

namespace {
// Turns band, mode and spot indexes into key names and built-in frequencies. Constant tables hold
// the texts, and an enum value serves directly as the index, so the rows must stay in the order of
// the enums in BandPreferences. The methods that return text for an index answer one out of range,
// or a missing favourite, with an empty string. FavouriteKey and FrequencyDefault share the
// HasFavourite test, so a band and mode have a key exactly when they have a default.
struct BandRow {
    const char* keyName;
    const char* defaults[BandPreferences::ModeCount]; // CW, Digital, SSB; nullptr where none
};

// Built-in favourites. The 60 m SSB value carries a trailing blank that stored files keep.
constexpr BandRow Rows[BandPreferences::BandCount] = {
    {"70 CM", {"432.100", "432.100", "432.100"}},
    {"125 Meters", {"222.100", "222.100", "222.100"}},
    {"2 Meters", {"144.200", "144.200", "144.200"}},
    {"6 Meters", {"50.125", "50.125", "52.525"}},
    {"10 Meters", {"28.0565", "28.0565", "28.336"}},
    {"12 Meters", {"24.900", "24.900", "24.950"}},
    {"15 Meters", {"21.0565", "21.0565", "21.338"}},
    {"17 Meters", {"18.0915", "18.0915", "18.130"}},
    {"20 Meters", {"14.0565", "14.0710", "14.336"}},
    {"30 Meters", {"10.1225", "10.1390", nullptr}},
    {"40 Meters", {"7.0565", "7.0710", "7.188"}},
    {"60 Meters", {"5.3305", "5.348", "5.4035 "}},
    {"80 Meters", {"3.5565", "3.5565", "3.901"}},
    {"160 Meters", {"1.850", "1.850", "1.950"}},
};

// Indexed by SpotBand, not by Band: this list runs from 2 to 160 Meters, the reverse of Rows, and
// leaves out 70 CM, 125 Meters and 6 Meters.
constexpr const char* SpotBandKeys[BandPreferences::SpotBandCount] = {
    "Band 2 Meters", "Band 10 Meters", "Band 12 Meters", "Band 15 Meters", "Band 17 Meters", "Band 20 Meters",
    "Band 30 Meters", "Band 40 Meters", "Band 60 Meters", "Band 80 Meters", "Band 160 Meters",
};

// SSB comes first here but last in the columns of Rows, so a Mode value must not be used as an
// index into this list.
constexpr const char* SpotModeKeys[] = {"Mode SSB", "Mode CW", "Mode Digital"};

bool valid(BandPreferences::Band band, BandPreferences::Mode mode)
{
    // Both ends are tested because an enum argument can be cast from any int.
    return band >= 0 && band < BandPreferences::BandCount && mode >= 0 && mode < BandPreferences::ModeCount;
}
} // namespace

QString BandPreferences::KeyBandName(Band band)
{
    return (band >= 0 && band < BandCount) ? QString::fromLatin1(Rows[band].keyName) : QString();
}

QString BandPreferences::ModeName(Mode mode)
{
    switch (mode) {
    case CW:
        return QStringLiteral("CW");
    case Digital:
        return QStringLiteral("Digital");
    case SSB:
        return QStringLiteral("SSB");
    default:
        return {};
    }
}

bool BandPreferences::HasFavourite(Band band, Mode mode)
{
    // The range test comes first and stops the evaluation, so Rows is not read out of bounds. The
    // only nullptr in the table is SSB on 30 Meters.
    return valid(band, mode) && Rows[band].defaults[mode] != nullptr;
}

QString BandPreferences::FavouriteKey(Band band, Mode mode)
{
    if (!HasFavourite(band, mode))
        return {};
    // 20 Meters with Digital gives "Preference - Frequency - 20 Meters Digital".
    return QStringLiteral("Preference - Frequency - ") + KeyBandName(band) + QLatin1Char(' ') + ModeName(mode);
}

QString BandPreferences::FrequencyDefault(Band band, Mode mode)
{
    return HasFavourite(band, mode) ? QString::fromLatin1(Rows[band].defaults[mode]) : QString();
}

int BandPreferences::FavouriteCount()
{
    int count = 0;
    // Visits 14 bands with 3 modes each, 42 pairs, and counts 41 because 30 Meters has no SSB.
    for (int b = 0; b < BandCount; ++b)
        for (int m = 0; m < ModeCount; ++m)
            count += HasFavourite(Band(b), Mode(m)) ? 1 : 0;
    return count;
}

QString BandPreferences::SpotBandKey(SpotBand band)
{
    return (band >= 0 && band < SpotBandCount) ? QString::fromLatin1(SpotBandKeys[band]) : QString();
}

QString BandPreferences::SpotModeKey(int index)
{
    // The 3 must match the number of entries in SpotModeKeys.
    return (index >= 0 && index < 3) ? QString::fromLatin1(SpotModeKeys[index]) : QString();
}

QStringList BandPreferences::FiveBandChoices()
{
    // These are bare numbers and not the key names of Rows, where 1.25 appears as "125 Meters"; 70
    // CM is not among the choices.
    return {QStringLiteral("1.25"), QStringLiteral("2"),  QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("12"),
            QStringLiteral("15"),   QStringLiteral("17"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
            QStringLiteral("60"),   QStringLiteral("80"), QStringLiteral("160")};
}

QStringList BandPreferences::DefaultFiveBands()
{
    // Each of these is spelled as in FiveBandChoices, so it can be found there by its text.
    return {QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"), QStringLiteral("40"), QStringLiteral("80")};
}
