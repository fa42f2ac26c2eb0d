// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/QtPrinters.h"
#include "directory/clsCountyHunter.h"
#include "support/TestParamName.h"

#include <gtest/gtest.h>

namespace county_hunter_record_test {

namespace {

// Exercises clsCountyHunter on its own, with no database or session behind it. Table rows run one
// call at a time through CallFormatTest, which checks the format and the alias derived from that
// call. The plain tests then cover text with apostrophes, phones and dates turned between text and
// value, and the blanking of a used record. Each test builds its own record, so nothing passes
// from one to the next.
struct FormatCase
{
    const char* call;
    const char* comboType;
    const char* alias;
};

class CallFormatTest : public ::testing::TestWithParam<FormatCase>
{
};

// GetComboType leaves its result in the record, to be read through ComboType, while
// GetSoundsLikeAlias is static and needs no record.
TEST_P(CallFormatTest, FormatAndAliasFollowTheCall)
{
    const FormatCase& c = GetParam();
    clsCountyHunter r;
    r.GetComboType(QString::fromLatin1(c.call));
    EXPECT_EQ(r.ComboType(), QString::fromLatin1(c.comboType)) << c.call;
    EXPECT_EQ(clsCountyHunter::GetSoundsLikeAlias(QString::fromLatin1(c.call)), QString::fromLatin1(c.alias)) << c.call;
}

// An alias is as long as its call, since each character is replaced in place. KD4XYZ becomes A, E,
// 4, S, I, E, and the digits change too: 2 gives U, 3 gives E and 0 gives O, while 1 and 4 stay.
// Marks such as "*" and "/" pass through.
INSTANTIATE_TEST_SUITE_P(Calls, CallFormatTest,
                         ::testing::Values(FormatCase{"W1AB", "1x2", "U1AE"},     // 4 characters, digit second
                                           FormatCase{"KA1B", "2x1", "AA1E"},     // 4 characters, digit third
                                           FormatCase{"K1ABC", "1x3", "A1AEE"},   // 5, digit second
                                           FormatCase{"K1ABC*", "1x3", "A1AEE*"}, // the "*" of an earlier holder is not counted
                                           FormatCase{"WA2DE", "2x2", "UAUEE"},   // 5, digit third
                                           FormatCase{"KD4XYZ", "2x3", "AE4SIE"}, // 6, digit third
                                           FormatCase{"KD4XYZ*", "2x3", "AE4SIE*"},
                                           FormatCase{"n3ghi", "1x3", "NEEAI"},       // letters without regard to case
                                           FormatCase{"VE3ABC", "None", "EEEAEE"},    // not A, K, N or W first
                                           FormatCase{"K1A", "None", "A1A"},          // three characters
                                           FormatCase{"KABCD", "None", "AAEEE"},      // no digit
                                           FormatCase{"K1ABC/M", "None", "A1AEE/N"},  // "/" kept in place
                                           FormatCase{"AB0123456789", "None", "AEO1UE4ISNAI"}),
                         [](const ::testing::TestParamInfo<FormatCase>& info) {
                             // "K1ABC*" and "K1ABC" are both cases: the mark gets a word.
                             return TestParamName(QString::fromLatin1(info.param.call).replace(QLatin1Char('*'), QStringLiteral("_EarlierHolder")));
                         });

TEST(CountyHunterRecordTest, TextsAreKeptAsEntered)
{
    // Statements bind their values, so an apostrophe is neither doubled nor lost.
    clsCountyHunter r;
    r.setLastName(QStringLiteral("O'Brien"));
    r.setCity(QStringLiteral("Coeur d'Alene"));
    r.setHomeCounty(QStringLiteral("Prince George's"));
    EXPECT_EQ(r.LastName(), QStringLiteral("O'Brien"));
    EXPECT_EQ(r.City(), QStringLiteral("Coeur d'Alene"));
    EXPECT_EQ(r.HomeCounty(), QStringLiteral("Prince George's"));
}

TEST(CountyHunterRecordTest, PhonesReadZeroAsEmpty)
{
    clsCountyHunter r;
    r.setPhoneNumber(QStringLiteral("5551234567"));
    // Zero stands for no phone, so the text "0" reads back empty. The other number, set just
    // before, must not be touched by it.
    r.setPhoneNumberCell(QStringLiteral("0"));
    EXPECT_EQ(r.PhoneNumberCell(), QString());
    EXPECT_EQ(r.PhoneNumber(), QStringLiteral("5551234567"));
    r.setPhoneNumber(QString());
    EXPECT_EQ(r.PhoneNumber(), QString());

    EXPECT_EQ(clsCountyHunter::FormatPhone(5551234567), QStringLiteral("555-123-4567"));
    // Short numbers are padded on the left to ten digits: 1234567 becomes 0001234567 and then
    // 000-123-4567.
    EXPECT_EQ(clsCountyHunter::FormatPhone(1234567), QStringLiteral("000-123-4567"));
    EXPECT_EQ(clsCountyHunter::PhoneDigits(QStringLiteral("555-123-4567")), 5551234567);
    EXPECT_EQ(clsCountyHunter::PhoneDigits(QStringLiteral("(555) 123.4567")), 5551234567);
    EXPECT_EQ(clsCountyHunter::PhoneDigits(QString()), 0);
    // Empty text counts as 0, but a letter anywhere makes the result test false, even after good
    // digits as in "555-CALL". The nineteen digits below would still fit a signed 64-bit integer,
    // so their refusal is not a matter of overflow.
    EXPECT_FALSE(clsCountyHunter::PhoneDigits(QStringLiteral("Private")));
    EXPECT_FALSE(clsCountyHunter::PhoneDigits(QStringLiteral("555-CALL")));
    EXPECT_FALSE(clsCountyHunter::PhoneDigits(QStringLiteral("1234567890123456789")));
}

TEST(CountyHunterRecordTest, SilentKeyDateOfUnknownDay)
{
    clsCountyHunter r;
    EXPECT_EQ(r.SilentKeyDate(), QString());
    // 1 January 2000 stands for a day nobody knows. The text form turns it into "Unknown" and
    // back, while an unset date reads as empty.
    r.setSilentKeyDateValue(QDate(2000, 1, 1));
    EXPECT_EQ(r.SilentKeyDate(), QStringLiteral("Unknown"));
    r.setSilentKeyDate(QStringLiteral("2019-04-02"));
    EXPECT_EQ(r.SilentKeyDateValue(), QDate(2019, 4, 2));
    r.setSilentKeyDate(QStringLiteral("Unknown"));
    EXPECT_EQ(r.SilentKeyDateValue(), QDate(2000, 1, 1));
}

TEST(CountyHunterRecordTest, ClearCallDataBlanksTheRecord)
{
    clsCountyHunter r;
    r.setCallID(2100);
    r.setCurrentCall(QStringLiteral("K1ABC"));
    r.setStars(QStringLiteral("3"));
    r.setIsBigRig(true);
    r.setBigRigActive(true);
    r.setIsYl(true);
    r.setTeamMateCall(QStringLiteral("W2DEF"));
    r.setTeamMateID(1500);
    r.setCallCaption(QStringLiteral("Alice"));
    r.ClearCallData();
    // The two blank IDs differ: the station's own goes to -1, its team mate's to 0.
    EXPECT_EQ(r.CallID(), -1);
    EXPECT_EQ(r.Stars(), QString());
    EXPECT_EQ(r.CurrentCall(), QString());
    EXPECT_EQ(r.CallCaption(), QString());
    EXPECT_EQ(r.TeamMateCall(), QString());
    EXPECT_EQ(r.TeamMateID(), 0);
    EXPECT_FALSE(r.IsBigRig());
    EXPECT_FALSE(r.BigRigActive());
    EXPECT_FALSE(r.IsYl());
}

} // namespace

} // namespace county_hunter_record_test
