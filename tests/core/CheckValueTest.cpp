// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BandPreferences.h"
#include "core/CommonValues.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "core/screens/ScreenLookups.h"
#include "support/TestSession.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace check_value_test {

namespace {

// Checks the validation of typed log fields: frequency, signal report, time, date, operation and
// mode. Many tests run a table of cases through one function and, where it tidies its text
// argument, compare the text left behind as well as the verdict. A message that is due is queued
// on the session's prompt before the call and verified after it. The session also holds the memory
// of a reported wrong frequency, the default frequencies and the clock.
TEST(FrequencyCheck, NormalisesTheTextAndAcceptsTheAmateurBands)
{
    TestSession t;
    clsCheckValue check(t.session());
    struct Case {
        const char* typed;
        bool valid;
        const char* after;
        bool message;
    };
    // Commas and a second dot are taken out, and a number without a dot gets .0: 14.250.00 becomes
    // 14.25000 and 1,830 becomes 1830.0. A number above 1000 is read as kHz, so 1830.0 is tested
    // as 1.83 MHz. In 1,2a the comma goes but no .0 is added, as the rest is no number.
    const Case cases[] = {
        {"1,830", true, "1830.0", false}, // kHz
        {"14", true, "14.0", false},
        {"14.250.00", true, "14.25000", false},
        {"7188", true, "7188.0", false},  // kHz, 40 m
        {"5.404", true, "5.404", false},
        {"450", true, "450.0", false},
        {"1.8", true, "1.8", false},      // edges lie inside
        {"29.7", true, "29.7", false},
        {"450.00004", true, "450.00004", false}, // four decimals
        {"14.4", false, "14.4", true},
        {"1000", false, "1000.0", true},  // 1000 is MHz, in no band
        {"abc", false, "abc", false},     // no number: no message
        {"", false, "", false},
        {"1,2a", false, "12a", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromUtf8(c.typed);
        // The message quotes the tidied text. The two rows with a message need different values,
        // because repeating a wrong value in one session brings no second message.
        if (c.message)
            t.prompt().expectTell(QStringLiteral("Invalid Frequency: ") + QString::fromUtf8(c.after));
        EXPECT_EQ(check.Frequency(text, true), c.valid);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
        t.prompt().verify();
    }
}

TEST(FrequencyCheck, OneWrongValueIsReportedOnce)
{
    TestSession t;
    clsCheckValue check(t.session());
    t.prompt().expectTell(QStringLiteral("Invalid Frequency: 14.40"));
    QString text = QStringLiteral("14.40");
    EXPECT_FALSE(check.Frequency(text, true));
    text = QStringLiteral("14.40");
    EXPECT_FALSE(check.Frequency(text, true));
    text = QStringLiteral("14.4.0"); // the same digits
    EXPECT_FALSE(check.Frequency(text, true));
    t.prompt().verify();

    // A second checker of the session shares the memory.
    text = QStringLiteral("14.40");
    EXPECT_FALSE(clsCheckValue(t.session()).Frequency(text, true));

    // 15 is tidied to 15.0, a wrong value not yet reported, so a message is due again.
    t.prompt().expectTell(QStringLiteral("Invalid Frequency: 15.0"));
    text = QStringLiteral("15");
    EXPECT_FALSE(check.Frequency(text, true));
    t.prompt().verify();
}

TEST(FrequencyCheck, AQuietRefusalDoesNotSilenceTheNextMessage)
{
    TestSession t;
    clsCheckValue check(t.session());
    QString text = QStringLiteral("14.40");
    // The second argument turns the message off. Such a refusal must not be remembered as
    // reported, or the later call would stay silent about the same value.
    EXPECT_FALSE(check.Frequency(text, false));
    QString band = text;
    EXPECT_EQ(BandFromFrequency(band), QString());

    t.prompt().expectTell(QStringLiteral("Invalid Frequency: 14.40"));
    EXPECT_FALSE(check.Frequency(text, true));
    t.prompt().verify();
}

TEST(FrequencyCheck, BandFollowsAFrequencyInMegahertzOnly)
{
    struct Case {
        const char* frequency;
        const char* band;
    };
    // 1,830 and 7188 give no band here, although Frequency() accepts them as kHz. 440 gives 70CM
    // without a blank, so a band list that writes 70 CM needs a conversion.
    const Case cases[] = {
        {"14.250", "20"}, {"1.83", "160"}, {"5.404", "60"}, {"10.125", "30"}, {"222.5", "1.25"},
        {"440", "70CM"}, {"28", "10"},   {"1,830", ""},    {"7188", ""},      {"14.40", ""},
        {"x", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frequency);
        QString text = QString::fromUtf8(c.frequency);
        EXPECT_EQ(BandFromFrequency(text), QLatin1String(c.band));
    }
}

TEST(FrequencyCheck, SetBandFromFrequencyLeavesTheBandAloneOutsideTheBands)
{
    QComboBox band;
    band.addItems({QStringLiteral("70 CM"), QStringLiteral("2"), QStringLiteral("20"), QStringLiteral("40")});
    band.setCurrentIndex(3);

    QString text = QStringLiteral("7188");
    SetBandFromFrequency(text, &band);
    EXPECT_EQ(band.currentText(), QStringLiteral("40"));
    EXPECT_EQ(text, QStringLiteral("7188.0"));

    text = QStringLiteral("14.2.5");
    SetBandFromFrequency(text, &band);
    EXPECT_EQ(band.currentText(), QStringLiteral("20"));

    // The band list writes the 70 cm band with a blank.
    text = QStringLiteral("440.1");
    SetBandFromFrequency(text, &band);
    EXPECT_EQ(band.currentText(), QStringLiteral("70 CM"));
}

TEST(FrequencyCheck, StrictBandCheckKeepsInsideTheBandOfTheIndex)
{
    struct Case {
        const char* frequency;
        const char* mode;
        int index;
        bool valid;
    };
    // The index picks the band whose edges apply: 14.2 passes at 8 and fails at 9. The edges
    // themselves are refused, so 14 fails here although Frequency() accepts it. With no mode and
    // index -1 the value may lie in any band that has edges, which 1.9 does and 440 does not.
    const Case cases[] = {
        {"5.404", "SSB", 11, false}, // the 60 m channel edge
        {"5.35", "SSB", 11, true},
        {"14", "CW", 8, false},      // edges lie outside
        {"14.2", "CW", 8, true},
        {"14.2", "CW", 9, false},
        {"14.2", "CW", 0, false},    // 70 cm has no edges here
        {"440", "FM", 0, false},
        {"14.2", "CW", 14, false},
        {"14.2", "", -1, true},      // without a mode any band will do
        {"440", "", -1, false},
        {"1.9", "", -1, true},
        {"x", "CW", 8, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.frequency) + " " + c.mode + " " + std::to_string(c.index));
        EXPECT_EQ(ValidateFrequencyForBand(QString::fromUtf8(c.frequency), QString::fromUtf8(c.mode), c.index), c.valid);
    }
}

TEST(FavouriteFrequency, ChosenByBandAndModeFamily)
{
    using BP = BandPreferences;
    TestSession t;
    clsSettings& settings = t.session().userSettings();
    // Stores a different text for each band and mode, such as 3/1, so a lookup of the wrong slot
    // cannot match by chance.
    for (int b = 0; b < BP::BandCount; ++b) {
        for (int m = 0; m < BP::ModeCount; ++m)
            settings.setPreferenceFrequencyOf(BP::Band(b), BP::Mode(m), QStringLiteral("%1/%2").arg(b).arg(m));
    }
    const auto fav = [&](BP::Band b, BP::Mode m) { return settings.PreferenceFrequencyOf(b, m); };

    struct Case {
        const char* band;
        const char* mode;
        QString frequency;
        const char* newMode;
    };
    // Phone modes such as fm and AM share the SSB slot, RTTY and ATV use the Digital one, and 75
    // uses the slot of 80. On 30, SSB and SSTV take the CW frequency and return CW as the new
    // mode, while PSK stays digital.
    const Case cases[] = {
        {"20", "SSB", fav(BP::Band20Meters, BP::SSB), ""},
        {"20", "fm", fav(BP::Band20Meters, BP::SSB), ""},
        {"20", "RTTY", fav(BP::Band20Meters, BP::Digital), ""},
        {"75", "CW", fav(BP::Band80Meters, BP::CW), ""},
        {"6", "ATV", fav(BP::Band6Meters, BP::Digital), ""},
        {"30", "SSB", fav(BP::Band30Meters, BP::CW), "CW"},
        {"30", "SSTV", fav(BP::Band30Meters, BP::CW), "CW"},
        {"30", "PSK", fav(BP::Band30Meters, BP::Digital), ""},
        {"70 CM", "FM", fav(BP::Band70CM, BP::SSB), ""},
        {"70CM", "CW", fav(BP::Band70CM, BP::CW), ""},
        {"1.25", "AM", fav(BP::Band125Meters, BP::SSB), ""},
        {"160", "CW", fav(BP::Band160Meters, BP::CW), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + " " + c.mode);
        const DefaultFrequency d = DefaultFrequencyFor(settings, QString::fromUtf8(c.band), QString::fromUtf8(c.mode));
        EXPECT_TRUE(d.known);
        EXPECT_EQ(d.frequency, c.frequency);
        EXPECT_EQ(d.mode, QLatin1String(c.newMode));
    }
    EXPECT_FALSE(DefaultFrequencyFor(settings, QStringLiteral("All"), QStringLiteral("SSB")).known);
}

TEST(FavouriteFrequency, ThirtyMetresTurnsPhoneIntoCw)
{
    TestSession t;
    QComboBox band;
    band.addItems({QStringLiteral("20"), QStringLiteral("30")});
    band.setCurrentIndex(1);
    QComboBox mode;
    mode.addItems({QStringLiteral("CW"), QStringLiteral("SSB")});
    mode.setCurrentIndex(1);
    QLineEdit frequency(QStringLiteral("14.336"));

    SetDefaultFrequency(t.session(), &band, &mode, &frequency);
    EXPECT_EQ(frequency.text(),
              t.session().userSettings().PreferenceFrequencyOf(BandPreferences::Band30Meters, BandPreferences::CW));
    EXPECT_EQ(mode.currentText(), QStringLiteral("CW"));
    EXPECT_EQ(frequency.selectedText(), frequency.text());

    band.clear();
    // The first item added to an empty combo box becomes the current one, so All is now the chosen
    // band. It has no default, and the frequency has to stay as typed.
    band.addItem(QStringLiteral("All"));
    frequency.setText(QStringLiteral("7.2"));
    SetDefaultFrequency(t.session(), &band, &mode, &frequency);
    EXPECT_EQ(frequency.text(), QStringLiteral("7.2"));
}

TEST(SignalReport, ValidByModeFamily)
{
    struct Case {
        const char* report;
        const char* mode;
        long value;
        const char* reportAfter;
        const char* modeAfter;
    };
    // A result of 0 means refused. CW takes three digits and phone two: 599 fails on SSB and 59
    // fails on CW. RTTY takes 599, and 59 passes there by switching the mode to SSB, so the mode
    // is an output too. Signs and blanks are dropped, so 5+9 gives 59.
    const Case cases[] = {
        {"59", "RTTY", 59, "59", "SSB"}, // two digits on a data mode: phone
        {"599", "RTTY", 599, "599", "RTTY"},
        {"599", "SSB", 0, "599", "SSB"},
        {"599", "cw", 599, "599", "cw"},
        {"59", "CW", 0, "59", "CW"},
        {"57", "FM", 57, "57", "FM"},
        {"509", "", 0, "509", ""},
        {"60", "", 0, "60", ""},
        {"50", "", 0, "50", ""},
        {"5", "", 0, "5", ""},
        {"5+9", "SSB", 59, "59", "SSB"},
        {" 5.9, ", "AM", 59, "59", "AM"},
        {"5999", "", 5999, "5999", ""},  // no mode: only first and last digit count
        {"5999", "RTTY", 0, "5999", "RTTY"},
        {"5a9", "CW", 0, "5a9", "CW"},
        {"", "SSB", 0, "", "SSB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + " " + c.mode);
        QString report = QString::fromUtf8(c.report);
        QString mode = QString::fromUtf8(c.mode);
        EXPECT_EQ(ValidateRST(report, mode), c.value);
        EXPECT_EQ(report, QString::fromUtf8(c.reportAfter));
        EXPECT_EQ(mode, QString::fromUtf8(c.modeAfter));
    }
}

TEST(TimeCheck, TidiesHoursAndMinutes)
{
    struct Case {
        const char* typed;
        bool valid;
        const char* after;
    };
    // A missing minute digit is filled at the right and surplus minutes lose their front: 12:3
    // becomes 12:30, not 12:03, and 12:345 becomes 12:45. Four digits get their colon before the
    // range is tested, so 2400 is refused but comes back as 24:00.
    const Case cases[] = {
        {"1230", true, "12:30"}, {"12:", true, "12:00"},   {"12:3", true, "12:30"}, {"12:345", true, "12:45"},
        {"7:05", true, "07:05"}, {"0000", true, "00:00"},  {"23:59", true, "23:59"}, {"24:00", false, "24:00"},
        {"12:60", false, "12:60"}, {"1:2:3", false, "1:2:3"}, {"", false, ""},     {":30", false, ":30"},
        {"ab:30", false, "ab:30"}, {"12:x", false, "12:x"}, {"123", false, "123"}, {"2400", false, "24:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        QString text = QString::fromUtf8(c.typed);
        EXPECT_EQ(ValidateTime(text), c.valid);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
    }
}

TEST(DateCheck, ReadsTheLocaleOrderAndRefusesTheFuture)
{
    const QDate today(2024, 6, 15);
    struct Case {
        const char* format;
        const char* typed;
        bool valid;
        const char* after;
    };
    // A date without a year takes this year's and is not moved back, so 12/25 is refused. The year
    // 99 passes, which it could not as 2099, so it is read as 1999. The format decides which
    // number is the month: 15/3 is good with the day first, while 15/3/24 fails with the month
    // first. Refused text stays as typed.
    const Case cases[] = {
        {"MM/DD/YY", "3/15", true, "03/15/24"},
        {"MM/DD/YY", "3/15/", true, "03/15/24"},
        {"MM/DD/YY", "6/15/2024", true, "06/15/24"},
        {"MM/DD/YY", "12/31/99", true, "12/31/99"},
        {"MM/DD/YY", "1/2/05", true, "01/02/05"},
        {"MM/DD/YY", "6/16/2024", false, "6/16/2024"}, // tomorrow
        {"MM/DD/YY", "12/25", false, "12/25"},          // this year's, still to come
        {"MM/DD/YY", "3//15", false, "3//15"},
        {"MM/DD/YY", "3/", false, "3/"},
        {"MM/DD/YY", "315", false, "315"},
        {"MM/DD/YY", "2/30/24", false, "2/30/24"},
        {"MM/DD/YY", "15/3/24", false, "15/3/24"},
        {"MM/DD/YY", "1/2/3/4", false, "1/2/3/4"},
        {"DD/MM/YY", "15/3", true, "15/03/24"},
        {"DD/MM/YY", "31/12/23", true, "31/12/23"},
        {"DD/MM/YY", "16/06/24", false, "16/06/24"},
        {"DD/MM/YY", "3/15/24", false, "3/15/24"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.typed);
        QString text = QString::fromUtf8(c.typed);
        EXPECT_EQ(ValidateDate(text, today, QLatin1String(c.format)), c.valid);
        EXPECT_EQ(text, QString::fromUtf8(c.after));
    }
}

TEST(DateCheck, TodayIsTheUtcDateOfTheSessionsClock)
{
    TestSession t;
    // Half an hour before midnight UTC, 16 June is still tomorrow. The 3600 seconds added below
    // bring the clock to 00:30 on the 16th, and the same text passes.
    t.clock().set(QDateTime(QDate(2024, 6, 15), QTime(23, 30), Qt::UTC));
    t.session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    QString text = QStringLiteral("16/6");
    EXPECT_FALSE(ValidateDate(t.session(), text));
    t.clock().advance(3600);
    EXPECT_TRUE(ValidateDate(t.session(), text));
    EXPECT_EQ(text, QStringLiteral("16/06/24"));
}

TEST(OperationCheck, FourLettersAndAMessageForTheRest)
{
    TestSession t;
    clsCheckValue check(t.session());
    for (const char* letter : {"F", "m", "P", "u"})
        EXPECT_TRUE(check.Operation(QLatin1String(letter))) << letter;
    t.prompt().expectTell(QStringLiteral("Invalid Operation : X"));
    EXPECT_FALSE(check.Operation(QStringLiteral("X")));
    t.prompt().verify();
}

TEST(ModeInText, FindsTheFirstKnownMode)
{
    // Amtor and Contestia are not in this list, yet they are found below, so the function knows
    // some names itself. The entry Invalid must not be matched as a mode.
    const QList<ModeListItem> modes{{1, QStringLiteral("AM")},  {3, QStringLiteral("CW")},   {11, QStringLiteral("PSK")},
                                    {12, QStringLiteral("RTTY")}, {13, QStringLiteral("SSB")}, {0, QStringLiteral("Invalid")}};
    struct Case {
        const char* text;
        const char* mode;
    };
    // First means first in the list, not in the text: ssb and cw gives CW, which stands before SSB
    // above. The name need not be a whole word, as PSK31 gives PSK.
    const Case cases[] = {
        {"PSK31 on 20", "PSK"}, {"amtor fec", "Amtor"}, {"Contestia 8/250", "Contestia"},
        {"cw qrs", "CW"},       {"ssb and cw", "CW"},   {"nothing to see", ""},
        {"invalid", ""},        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FindModeInText(QString::fromUtf8(c.text), modes), QLatin1String(c.mode));
    }
}

} // namespace

} // namespace check_value_test
