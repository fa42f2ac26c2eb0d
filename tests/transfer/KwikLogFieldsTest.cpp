// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogFields.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

namespace kwik_log_fields_test {

namespace {

// Checks, from tables of inputs and expected strings, the free functions that turn the text fields
// of KwikLog records into dates, times, bands, modes, flags and names. Each test walks its own
// cases or generated bytes, and no state passes between tests. Both date converters are given the
// year of the run, fixed here at 2019, so the results do not depend on the machine's clock.
// Changing this year changes what the two-digit years 19 and 20 must give.
constexpr int kRunYear = 2019;

TEST(KwikLogFields, StateFileDatesInTheirThreeForms)
{
    struct Case {
        const char* text;
        // 1 is yyyymmdd, 2 is yymmdd and 3 is mm/dd/yy. The last case passes 4, which is none of
        // these, and expects an empty string.
        int form;
        // With the flag set, 2095 is read as 1995 while 2089 stays 2089, so it changes only some
        // of the years after 2000.
        bool yearFix;
        // Two-digit years turn on kRunYear: 19 gives 2019, but 20 would lie after the run and
        // gives 1920. 29 February 2005 does not exist and comes out as 2004-02-29. Letters for the
        // year give an empty string in form 2, but in form 3 the text comes back unchanged.
        const char* expected;
    } cases[] = {
        {"19950612", 1, false, "1995-06-12"},
        {"20050229", 1, false, "2004-02-29"},
        {"20950612", 1, false, "2095-06-12"},
        {"20950612", 1, true, "1995-06-12"},
        {"20890612", 1, true, "2089-06-12"},
        {"950612", 2, false, "1995-06-12"},
        {"000105", 2, false, "2000-01-05"},
        {"050105", 2, false, "2005-01-05"},
        {"190105", 2, false, "2019-01-05"},
        {"200105", 2, false, "1920-01-05"},
        {"050229", 2, false, "2004-02-29"},
        {"AB0105", 2, false, ""},
        {"06/12/95", 3, false, "1995-06-12"},
        {"01/05/00", 3, false, "2000-01-05"},
        {"01/05/xx", 3, false, "01/05/xx"},
        {"        ", 1, false, ""},
        {"        ", 1, true, ""},
        {"      ", 2, false, ""},
        {"19950612", 4, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " form " + std::to_string(c.form));
        EXPECT_EQ(ConvertKwikLogDate(QString::fromLatin1(c.text), c.form, c.yearFix, kRunYear), QString::fromLatin1(c.expected));
    }
}

TEST(KwikLogFields, QsoFileDatesAndTimes)
{
    struct Case {
        const char* text;
        const char* expected;
    } dates[] = {
        {"990315", "1999-03-15"}, {"050315", "2005-03-15"}, {"190315", "2019-03-15"},
        {"200315", "1920-03-15"}, {"050229", "2004-02-29"}, {"", ""},
    };
    for (const Case& c : dates)
        EXPECT_EQ(KwikLogQsoDate(QString::fromLatin1(c.text), kRunYear), QString::fromLatin1(c.expected)) << c.text;
    // The first two characters, a colon and the next two, padded with blanks: "930" splits into
    // "93" and "0 ", and the fifth digit of "12345" is dropped.
    Case times[] = {{"0930", "09:30"}, {"930", "93:0 "}, {"12345", "12:34"}, {"", "  :  "}};
    for (const Case& c : times)
        EXPECT_EQ(KwikLogQsoTime(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
}

TEST(KwikLogFields, BandModeAndFlagCodes)
{
    // Both the one-digit code and the band itself are accepted, but 160 meters only as "0": the
    // text "160" gives an empty string.
    struct Case {
        const char* code;
        const char* band;
    } bands[] = {{"0", "160"}, {"1", "10"}, {"10", "10"}, {"5", "15"}, {"15", "15"}, {"2", "20"}, {"20", "20"},
                 {"4", "40"},  {"40", "40"}, {"8", "80"},  {"80", "80"}, {"160", ""},  {"6", ""},   {"", ""}};
    for (const Case& c : bands)
        EXPECT_EQ(ConvertKwikLogBand(QString::fromLatin1(c.code)), QString::fromLatin1(c.band)) << c.code;
    // Case is used again for modes and flags, so its band member holds the expected mode or flag
    // here.
    Case modes[] = {{"s", "SSB"}, {"SSB", "SSB"}, {"c", "CW"}, {"CW ", "CW"}, {"R", ""}, {"", ""}};
    for (const Case& c : modes)
        EXPECT_EQ(ConvertKwikLogMode(QString::fromLatin1(c.code)), QString::fromLatin1(c.band)) << c.code;
    Case flags[] = {{"y", "Y"}, {"N", "N"}, {" ", ""}, {"X", ""}};
    for (const Case& c : flags)
        EXPECT_EQ(ConvertKwikLogYesNo(QString::fromLatin1(c.code)), QString::fromLatin1(c.band)) << c.code;
}

TEST(KwikLogFields, BandFromTheBandOrTheFrequency)
{
    struct Case {
        const char* band;
        const char* frequency;
        // A usable band wins; an empty one or "X" leaves the choice to the frequency, which must
        // be in MHz with a decimal point: "7.188" gives 40, "7175" gives nothing.
        const char* expected;
    } cases[] = {
        {"2", "", "2"},          {"", "14.336", "20"},  {"", "3.885", "80"},    {"", "7175", ""},     {"", "1.850", "160"},
        {"", "50.125", "6"},     {"", "54.1", "6"},     {"", "146.52", "2"},    {"", "223.5", "222"}, {"", "29.6", "10"},
        {"", "014.33", ""},      {"", ".5", ""},        {"", "99.9", ""},       {"X", "7.188", "40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.band) + "|" + c.frequency);
        EXPECT_EQ(BandFromFrequency(QString::fromLatin1(c.band), QString::fromLatin1(c.frequency)), QString::fromLatin1(c.expected));
    }
}

TEST(KwikLogFields, BytesAreCheckedAndCleanedOneByOne)
{
    struct Case {
        // The NUL case states its length of 6 because a plain literal would end at the NUL. The
        // literal after \xD1 is split so that the A is not taken as another hex digit.
        QByteArray bytes;
        bool bad;
        QString clean;
    } cases[] = {
        {"K1ABC ", false, QStringLiteral("K1ABC")},
        {"K_ABC ", true, QStringLiteral("K_ABC")},
        {QByteArray("K\0ABC ", 6), true, QStringLiteral("K ABC")},
        {"K{ABC ", true, QStringLiteral("K{ABC")},
        {"z", false, QStringLiteral("z")},
        {"DO\xD1" "A ANA", true, QStringLiteral("DO\u00D1A ANA")},
        {"  O'BRIEN  ", false, QStringLiteral("O'BRIEN")},
        {"", false, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(HasBadCharacter(c.bytes), c.bad);
        EXPECT_EQ(CleanKwikLogText(c.bytes), c.clean);
    }
}

// Every byte value at every place of fields of every width a record has and more: a NUL, an
// underscore or a byte above "z" is bad wherever it stands, and nothing else is.
TEST(KwikLogFields, EveryByteIsCheckedWhereverItStands)
{
    for (int width = 1; width <= 17; ++width) {
        for (int at = 0; at < width; ++at) {
            for (int b = 0; b < 256; ++b) {
                // "z" is the highest byte allowed, so the filler itself stands at the edge of the
                // check.
                QByteArray field(width, 'z');
                field[at] = char(b);
                const bool bad = b == 0 || b == '_' || b > 'z';
                ASSERT_EQ(HasBadCharacter(field), bad) << "width " << width << ", place " << at << ", byte " << b;
                // Beside a bad byte at the other end, the field is bad all the same.
                field[width - 1 - at] = '_';
                // In an odd width the middle place mirrors onto itself, so the underscore replaces
                // the byte under test there, and the field is still bad.
                ASSERT_TRUE(HasBadCharacter(field)) << "width " << width << ", place " << at << ", byte " << b;
            }
        }
    }
}

TEST(KwikLogFields, CountiesInProperCase)
{
    struct Case {
        const char* text;
        // A letter after a blank, hyphen or apostrophe is a capital, as in O'Brien, but the S that
        // ends "ANNE'S" stays small.
        const char* expected;
    } cases[] = {
        {"HARRIS", "Harris"},           {"ST. LOUIS", "St. Louis"},       {"O'BRIEN", "O'Brien"},
        {"QUEEN ANNE'S", "Queen Anne's"}, {"MIAMI-DADE", "Miami-Dade"},   {"st john the baptist", "St John The Baptist"},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KwikLogProperCase(QString::fromLatin1(c.text)), QString::fromLatin1(c.expected)) << c.text;
    // Upper case keeps a field's width: a call of six bytes stays six letters.
    EXPECT_EQ(KwikLogUpper(QStringLiteral("k1stra\u00df")), QStringLiteral("K1STRA\u00df"));
}

} // namespace

} // namespace kwik_log_fields_test
