// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/clsAward.h"
#include "directory/colAwards.h"

namespace awards_test {

namespace {

// Checks how rows of the two award tables become the session's award list. SetUp empties both
// tables, so a test sees only the rows it puts in through name() and award(). A call of clsAward
// then fills state().awards(), and shown() flattens that list to texts such as "BINGO #7", so one
// comparison covers names, numbers and order. The last test needs no database and works on a
// colAwards of its own.
class Awards : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
        exec(QStringLiteral("DELETE FROM [Award Names]"));
    }
    void name(int awardId, const QString& awardName)
    {
        exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"), {awardId, awardName});
    }
    // Counties and certificate number are QVariants so that a test can store a number, a text or
    // no value at all.
    void award(int callId, int awardId, const QVariant& counties, const QVariant& certificate = 1, const QString& state = {},
               const QDate& date = QDate(2015, 1, 1))
    {
        exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], "
                            "[Certificate Number], [State]) VALUES (?, ?, ?, 'K1ABC', ?, ?, ?)"),
             {callId, awardId, date, counties, certificate, state});
    }
    QStringList shown()
    {
        QStringList names;
        for (const auto& a : state().awards())
            names << QStringLiteral("%1 #%2").arg(a->AwardName()).arg(double(a->CertificateNumber()));
        return names;
    }
};

} // namespace

TEST_F(Awards, AStationsAwardsThatCount)
{
    EXPECT_EQ(clsAward::GetAwards(session(), 7), 0);
    EXPECT_EQ(state().awards().Count(), 0);

    for (int id : {1, 2, 3, 4, 110, 111, 150, 199, 200})
        name(id, QStringLiteral("Award %1").arg(id));
    name(60, QStringLiteral("Ras Cw"));
    award(7, 1, 3075, 1);
    award(7, 2, 3076, 2);
    award(7, 3, QVariant(), 3);
    award(7, 4, QStringLiteral(" "), 4);
    // All five go in without a county count, so only the award number can decide: 110 and 200 are
    // listed, 111, 150 and 199 are not.
    for (int id : {110, 111, 150, 199, 200})
        award(7, id, QVariant(), id);
    award(7, 60, 3077, 9, QStringLiteral("TX"));
    award(8, 2, 3077, 99); // another station's
    // Six of the station's ten rows count. Award 1 drops out with 3075 counties while award 2
    // stays with 3076, and a missing or blank count does not bar awards 3 and 4. The list runs by
    // award number, so award 60 stands before 110 although its row went in last, and its state is
    // added to its name.
    EXPECT_EQ(clsAward::GetAwards(session(), 7), 6);
    EXPECT_EQ(shown(), (QStringList{"Award 2 #2", "Award 3 #3", "Award 4 #4", "Ras Cw - TX #9", "Award 110 #110", "Award 200 #200"}));
    const auto first = state().awards().Item(1);
    EXPECT_EQ(first->LogCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(first->AwardDate(), QDate(2015, 1, 1));
}

TEST_F(Awards, TheLatestNumberOfEachAwardIsItsHighestBelow9999)
{
    name(1, QStringLiteral("USA-CA"));
    name(2, QStringLiteral("BINGO"));
    name(3, QStringLiteral("Only 9999"));
    award(1, 1, QVariant(), 12);
    award(2, 1, QVariant(), 140, {}, QDate(2020, 3, 4));
    award(3, 1, QVariant(), 9999);
    award(4, 2, QVariant(), 7);
    award(5, 3, QVariant(), 9999);
    // A row whose award has no name is left out, just as award 3 is, whose one number is 9999.
    award(6, 9, QVariant(), 5); // no name
    clsAward::GetLatestNumbers(session());
    EXPECT_EQ(shown(), (QStringList{"USA-CA #140", "BINGO #7"}));
    // The date must come from the row that holds the highest number, 140, not from the first row
    // of the award.
    EXPECT_EQ(state().awards().Item(1)->AwardDate(), QDate(2020, 3, 4));
}

TEST(AwardList, KeysAndPositions)
{
    colAwards list;
    list.Add(QStringLiteral("K1ABC"), QStringLiteral("A"), QDate(2020, 1, 1), 1, QStringLiteral("a"));
    // Added without a key, so the test reaches it by its position, 2.
    list.Add(QStringLiteral("K1ABC"), QStringLiteral("B"), QDate(2020, 1, 1), 2);
    EXPECT_EQ(list.Count(), 2);
    // The key was given as "a": keys are found whatever their case.
    EXPECT_EQ(list.Item(QStringLiteral("A"))->AwardName(), QStringLiteral("A"));
    EXPECT_EQ(list.Item(2)->AwardName(), QStringLiteral("B"));
    // A key already in use is refused with an exception, and the entry is not put in: position 3
    // stays out of range.
    EXPECT_THROW(list.Add({}, {}, {}, 3, QStringLiteral("a")), std::invalid_argument);
    EXPECT_THROW(list.Item(3), std::out_of_range);
    list.Remove(QStringLiteral("a"));
    // Removing the first entry moves the second up to position 1.
    EXPECT_EQ(list.Item(1)->AwardName(), QStringLiteral("B"));
}

} // namespace awards_test
