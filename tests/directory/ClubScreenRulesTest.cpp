// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/ClubScreenRules.h"
#include "directory/DirectoryLoad.h"

namespace club_screen_rules_test {

namespace {

using Ids = FixtureBuilder::Ids;

// Checks the rules behind the club screen without opening a screen. SetUp loads the directory and
// sets up the session's own station, which the district director and the application text depend
// on. Each test then writes the rows it needs and asks ClubScreenRules directly. Two helpers serve
// the texts: typed() plays keys into a box one by one, and lines() splits a result at its CR LF
// line ends.
class ClubScreenRulesTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
    }
    // Each key is judged with the text already in the box, and the rule returns what to append,
    // which may be nothing. For "/,+ k1+abc" the first four keys are dropped because the box is
    // still empty, and the later "+" is dropped too, leaving K1ABC.
    static QString typed(const QString& keys)
    {
        QString box;
        for (const QChar key : keys)
            box += ClubScreenRules::ToCallCharacter(box, key);
        return box;
    }
    static QStringList lines(const QString& text) { return text.split(QStringLiteral("\r\n")); }
};

} // namespace

TEST_F(ClubScreenRulesTest, ToCallTakesCapitalsAndSlashesAndStartsWithALetterOrDigit)
{
    const struct
    {
        const char* keys;
        // A comma and a blank both turn into a slash once a call has begun.
        const char* box;
    } cases[] = {{"k1abc,w2", "K1ABC/W2"}, {"k1abc w2", "K1ABC/W2"}, {"/,+ k1+abc", "K1ABC"}, {"n3ghi/", "N3GHI/"}};
    for (const auto& c : cases)
        EXPECT_EQ(typed(QLatin1String(c.keys)), QLatin1String(c.box)) << c.keys;
}

TEST_F(ClubScreenRulesTest, OfficesAndTheDistrictDirectorAreFoundByTheirRows)
{
    exec(QStringLiteral("INSERT INTO [ZELOR Officers] ([Call], [Position]) VALUES ('W2DEF', 'President'), ('', 'Treasurer')"));
    EXPECT_EQ(ClubScreenRules::OfficeHolderCall(session(), QStringLiteral("President")), QStringLiteral("W2DEF"));
    // A position without a call, and one without a row, are vacant.
    EXPECT_EQ(ClubScreenRules::OfficeHolderCall(session(), QStringLiteral("Treasurer")), std::nullopt);
    EXPECT_EQ(ClubScreenRules::OfficeHolderCall(session(), QStringLiteral("Secretary")), std::nullopt);
    // The position's leading blank is removed before it goes into the sentence.
    EXPECT_EQ(ClubScreenRules::VacantText(QStringLiteral(" Vice President")), QStringLiteral("No Vice President is listed."));

    EXPECT_EQ(ClubScreenRules::DistrictDirectorCall(session()), std::nullopt);
    EXPECT_FALSE(ClubScreenRules::IsDistrictDirector(session()));
    // The way to the director has two steps: the state's row gives the district D5, and the
    // district's row gives the station. With neither row there is no director.
    exec(QStringLiteral("INSERT INTO [District Directors - States] ([State ID], [District ID]) VALUES ('IA', 'D5')"));
    exec(QStringLiteral("INSERT INTO [District Directors] ([Call ID], [District ID]) VALUES (?, 'D5')"), {Ids::CarolCallId});
    EXPECT_EQ(ClubScreenRules::DistrictDirectorCall(session()), QStringLiteral("N3GHI"));
    // Carol is the director, but the session's own station is Alice, so the answer is no until the
    // row is changed to Alice's ID.
    EXPECT_FALSE(ClubScreenRules::IsDistrictDirector(session()));
    exec(QStringLiteral("UPDATE [District Directors] SET [Call ID] = ?"), {Ids::AliceCallId});
    EXPECT_TRUE(ClubScreenRules::IsDistrictDirector(session()));
}

TEST_F(ClubScreenRulesTest, OnlyTheFiveCallsSeeEveryViewButton)
{
    for (const char* call : {"BRENVIK", "pimbrook", "Umbervik", "VURIDA", "dunmere"})
        EXPECT_TRUE(ClubScreenRules::ShowsEveryViewButton(QLatin1String(call))) << call;
    // The whole call must match: one letter too many is refused, as is an empty call, while case
    // does not matter.
    for (const char* call : {"K1ABC", "BRENVIKS", ""})
        EXPECT_FALSE(ClubScreenRules::ShowsEveryViewButton(QLatin1String(call))) << call;
}

TEST_F(ClubScreenRulesTest, TheApplicationTextPadsItsLabels)
{
    // The e-mail address is marked private, yet the application still prints it as stored: the
    // flag does not apply to the operator's own application.
    exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'k1abc@example.org', [Phone Number] = 5155550123, "
                        "[Private Email] = 1 WHERE [Call ID] = ?"),
         {Ids::AliceCallId});
    ClubScreenRules::Application a = ClubScreenRules::DefaultApplication(session());
    EXPECT_EQ(a.contactDate, QStringLiteral("06/15/24"));
    // The defaults already hold a contact date, but the form is incomplete until the contact's own
    // fields are filled in.
    EXPECT_FALSE(ClubScreenRules::IsComplete(a));
    a.toCall = QStringLiteral("W2DEF");
    a.state = QStringLiteral("SD");
    a.county = QStringLiteral("Oglala Lakota");
    a.awardFor = QStringLiteral("USA - CA");
    a.band = QStringLiteral("40");
    EXPECT_TRUE(ClubScreenRules::IsComplete(a));

    const QStringList text = lines(ClubScreenRules::ApplicationText(session(), a));
    EXPECT_EQ(text.value(0), QStringLiteral("From Call:") + QString(30, QLatin1Char(' ')) + QStringLiteral("K1ABC"));
    EXPECT_EQ(text.value(2), QStringLiteral("Email Address:             k1abc@example.org"));
    EXPECT_EQ(text.value(3), QStringLiteral("Phone Number:              515-555-0123"));
    // Label and blanks together take 27 characters, 5 + 22 here and 14 + 13 for the e-mail
    // address. The first line is wider, 10 + 30. A band given as a bare number gets " M" added.
    EXPECT_EQ(text.value(9), QStringLiteral("Band:") + QString(22, QLatin1Char(' ')) + QStringLiteral("40 M"));
    EXPECT_EQ(text.value(18), QStringLiteral("Other Endorsement:         "));
    EXPECT_EQ(text.value(20), QStringLiteral("LC - 2 Plaque:             "));
    EXPECT_EQ(text.size(), 24); // 23 lines, each ended by CR LF

    a.band = QStringLiteral("70CM");
    // A band that names its own unit gets no " M", and its value starts one column earlier: 5 + 21
    // characters.
    EXPECT_EQ(lines(ClubScreenRules::ApplicationText(session(), a)).value(9), QStringLiteral("Band:") + QString(21, QLatin1Char(' ')) + QStringLiteral("70CM"));
}

} // namespace club_screen_rules_test
