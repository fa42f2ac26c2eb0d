// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryLoad.h"
#include "directory/MiscDirectoryLists.h"
#include "platform/SqliteError.h"

#include <QTest>

namespace misc_directory_lists_test {

namespace {

using Ids = FixtureBuilder::Ids;
using List = MiscDirectoryLists::List;
using Outcome = MiscDirectoryLists::Outcome;

// SetUp names this Award ID "USA - CW". For it Rows also checks the county count; the first test
// uses award 72 to show a list without that check.
constexpr int UsaCw = 61;

// The small directory loaded as at sign-in, the last master update on 3/1/2020 and a USA - CW
// award whose certificates tell the list's rules apart.
class MiscDirectoryListsTest : public DirectoryTest
{
protected:
    // The base SetUp must come first because the rows below go into the database it prepares. The
    // directory is loaded last, so it reflects those rows; a test that later writes station or
    // previous-call rows by SQL must run the load again before it reads entries.
    void SetUp() override
    {
        DirectoryTest::SetUp();
        // The expected texts in these tests, such as 08/09/21 and 03/01/20, depend on this format.
        // A changed default would otherwise break them.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        setMasterUpdate(QStringLiteral("2020-03-01"));
        exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, 'USA - CW')"), {UsaCw});
        CountyHunters::GetAll(session());
        CountyHunters::GetPrevious(session());
        CountyHunters::SetUpCountyHunterMe(session());
    }
    // Deleting before inserting leaves one row for the item, whether or not the fixture data
    // already had one.
    void setMasterUpdate(const QString& version)
    {
        exec(QStringLiteral("DELETE FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master'"));
        exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES ('ZELOR Vurida - Master', ?)"), {version});
    }
    // Writes the row by plain SQL, so tests can store what AddAward refuses, such as a date the
    // master covers. The SELECT takes the call from the directory table; a Call ID that is not
    // there inserts nothing and raises no error. A null counties value is stored as NULL.
    void certificate(int callId, int awardId, int number, const QString& date, const QVariant& counties)
    {
        exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], [Certificate Number]) "
                            "SELECT [Call ID], ?, ?, [Current Call], ?, ? FROM [County Hunters] WHERE [Call ID] = ?"),
             {awardId, date, counties, number, callId});
    }
    // QStringList::value gives an empty text for a column a row does not have, so a short row
    // shows up as a failed comparison and not as a crash.
    QStringList column(const QList<QStringList>& rows, int c)
    {
        QStringList cells;
        for (const QStringList& row : rows)
            cells << row.value(c);
        return cells;
    }
    int count(const QString& sql, const QVariantList& params = {}) { return common().scalar(sql, params).toInt(); }
    clsCountyHunter& entry(const QString& call) { return directory().Item(call); }

    // The callback counts instead of making books, so a test can tell whether an edit asked for
    // them. The member is built before SetUp runs, so lists gets the session before the directory
    // is loaded.
    MiscDirectoryLists lists{session(), [this] { ++booksMade; }};
    int booksMade = 0;
};

} // namespace

// The five rows differ in one respect each, so a failure points to the rule that broke: the county
// count, the reserved number 9999 or the missing count.
TEST_F(MiscDirectoryListsTest, ACwListHoldsCertificatesOfAllCountiesBelow9999LargestFirst)
{
    certificate(Ids::AliceCallId, UsaCw, 5, QStringLiteral("2019-04-02"), 3077);
    certificate(Ids::BobCallId, UsaCw, 6, QStringLiteral("2019-05-02"), 3075);    // not all counties
    certificate(Ids::CarolCallId, UsaCw, 7, QStringLiteral("2019-06-02"), 3076);
    certificate(Ids::DaveCallId, UsaCw, 9999, QStringLiteral("2019-07-02"), 3077); // no certificate number
    certificate(Ids::DaveCallId, UsaCw, 8, QStringLiteral("2021-08-09"), QVariant()); // counties not recorded

    const QList<QStringList> rows = lists.Rows(List::Awards, UsaCw);
    // Numbers 8, 7 and 5 remain. Dave's 8 counts although its counties are NULL, Carol's 3076 is
    // still enough and Bob's 3075 is not. The order follows the certificate number, not the call
    // or the date.
    EXPECT_EQ(column(rows, 0), (QStringList{"KD4XYZ", "N3GHI", "K1ABC"}));
    // The date and the number come twice: once as shown, then as 2021/08/09 and 00008, whose text
    // order equals their value order.
    EXPECT_EQ(rows.value(0), (QStringList{"KD4XYZ", "8", "08/09/21", "2021/08/09", "00008"}));
    // Other awards keep every number below 9999, whatever the county count.
    certificate(Ids::BobCallId, 72, 3, QStringLiteral("2019-05-02"), 100);
    // With 100 counties this certificate would be left out of the USA - CW list, but here it is
    // kept.
    EXPECT_EQ(column(lists.Rows(List::Awards, 72), 0), (QStringList{"W2DEF"}));
}

TEST_F(MiscDirectoryListsTest, TheOtherListsShowTheirRowsInCallOrder)
{
    // The table stores Inactive while the list shows the opposite, so 1 reads "No". The "Yes" of
    // W2DEF comes from a row the fixture already holds.
    exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 1)"), {Ids::AliceCallId});
    // 2000-01-01 is the stored form of an unknown date. Bob's row therefore shows "Unknown" with
    // the sort text 1900/01/01, while Carol's real date gives 02/03/19 and 2019/02/03.
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (?, '2000-01-01'), (?, '2019-02-03')"),
         {Ids::BobCallId, Ids::CarolCallId});
    exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('N3GHI', 'KD4XYZ', ?, ?)"),
         {Ids::CarolCallId, Ids::DaveCallId});
    EXPECT_EQ(lists.Rows(List::BigRigs), (QList<QStringList>{{"K1ABC", "No"}, {"W2DEF", "Yes"}}));
    EXPECT_EQ(lists.Rows(List::YLs), (QList<QStringList>{{"N3GHI"}}));
    // The silent key of no known date shows "Unknown" and sorts before every date.
    EXPECT_EQ(lists.Rows(List::SilentKeys), (QList<QStringList>{{"N3GHI", "02/03/19", "2019/02/03"}, {"W2DEF", "Unknown", "1900/01/01"}}));
    EXPECT_EQ(lists.Rows(List::Teams), (QList<QStringList>{{"N3GHI", "KD4XYZ"}}));
}

// The refusals come before the successful adds, so the row count in between shows that a refused
// award leaves nothing behind.
TEST_F(MiscDirectoryListsTest, AddingAnAwardTakesTheNextNumberAndRefusesAHolderAndTheMastersDates)
{
    // An award without certificates starts at 1.
    EXPECT_EQ(lists.NextCertificateNumber(UsaCw), 1);
    certificate(Ids::BobCallId, UsaCw, 4, QStringLiteral("2019-05-02"), 3077);
    certificate(Ids::DaveCallId, UsaCw, 9999, QStringLiteral("2019-05-02"), 3077);
    // The next number is one above the largest below 9999: 4 gives 5. If the 9999 row counted, the
    // result would be 10000.
    EXPECT_EQ(lists.NextCertificateNumber(UsaCw), 5);

    t.prompt().expectTell(QStringLiteral("Call: 'W2DEF' Already Has A USA - CW Number!"));
    // The date is well after the master update, so it is the certificate W2DEF already holds that
    // refuses him.
    EXPECT_EQ(lists.AddAward(UsaCw, QStringLiteral("USA - CW"), QStringLiteral("W2DEF"), QStringLiteral("05/01/21")), Outcome::AlreadyThere);
    // On the day of the last master update the award is the master's.
    t.prompt().expectTell(QStringLiteral("You cannot Add any Award whose Date is LESS THAN or EQUAL to\r\n"
                                         "The Date of your Last Master Update\r\n03/01/20"));
    // N3GHI holds no USA - CW certificate, so the date alone refuses this one. The limit includes
    // the day itself: 3/1/20 is refused and 3/2/20 further down is accepted.
    EXPECT_EQ(lists.AddAward(UsaCw, QStringLiteral("USA - CW"), QStringLiteral("N3GHI"), QStringLiteral("3/1/20")), Outcome::Protected);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::None);
    // The two rows are the ones written by SQL above.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Worked all Counties] WHERE [Award ID] = ?"), {UsaCw}), 2);

    t.prompt().expectTell(QStringLiteral("Award Number: 5\r\nHas Been Assigned to: N3GHI\r\nDated: 03/02/20"));
    int number = 0;
    // Number 5 is handed back through the last argument and matches what NextCertificateNumber
    // promised. The typed 3/2/20 is stored as 2020-03-02, the form the table uses.
    EXPECT_EQ(lists.AddAward(UsaCw, QStringLiteral("USA - CW"), QStringLiteral("N3GHI"), QStringLiteral("3/2/20"), &number), Outcome::Done);
    EXPECT_EQ(number, 5);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Award Date] FROM [Worked all Counties] WHERE [Award ID] = ? AND [Certificate Number] = 5"), {UsaCw}),
              QVariant(QStringLiteral("2020-03-02")));
    // The new certificate is in its list (its county count is not recorded).
    EXPECT_EQ(lists.Rows(List::Awards, UsaCw).value(0).value(0), QStringLiteral("N3GHI"));
    // N3GHI is not the signed-in user, so his award must not trigger the callback.
    EXPECT_EQ(booksMade, 0);

    // The user's own award makes his award books.
    t.prompt().expectTell(QStringLiteral("Has Been Assigned to: K1ABC"));
    // The call is typed in lower case on purpose: it must still be recognised as the user's K1ABC,
    // both in the message and for the callback.
    EXPECT_EQ(lists.AddAward(UsaCw, QStringLiteral("USA - CW"), QStringLiteral("k1abc"), QStringLiteral("6/1/24")), Outcome::Done);
    EXPECT_EQ(booksMade, 1);
}

// The two certificates lie on either side of the limit: number 1 on the day of the master update,
// number 2 one day later.
TEST_F(MiscDirectoryListsTest, TheMastersAwardsAreNeitherChangedNorDeleted)
{
    certificate(Ids::BobCallId, UsaCw, 1, QStringLiteral("2020-03-01"), 3077);
    certificate(Ids::CarolCallId, UsaCw, 2, QStringLiteral("2020-03-02"), 3077);
    EXPECT_TRUE(lists.IsProtected(QDate(2020, 3, 1)));
    EXPECT_FALSE(lists.IsProtected(QDate(2020, 3, 2)));
    EXPECT_EQ(lists.ProtectedRowText(), QStringLiteral("You cannot Change or Delete any Award whose Date is LESS THAN or EQUAL to\r\n"
                                                       "The Date of your Last Master Update\r\n03/01/20"));

    t.prompt().expectTell(QStringLiteral("You cannot Change or Delete any Award"));
    EXPECT_EQ(lists.DeleteAward(UsaCw, 1, QStringLiteral("W2DEF")), Outcome::Protected);
    t.prompt().expectTell(QStringLiteral("You cannot Change or Delete any Award"));
    // The new date would be acceptable; the certificate's present date of 2020-03-01 is what
    // refuses the change.
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 1, QStringLiteral("W2DEF"), QStringLiteral("4/4/22")), Outcome::Protected);
    t.prompt().expectTell(QStringLiteral("You cannot Change the Date of any Award whose Date is LESS THAN or EQUAL to\r\n"
                                         "The Date of your Last Master Update\r\n03/01/20\r\nChange not Recorded!"));
    // Here the certificate itself may be edited, but its new date would move it into the master's
    // range. That case has its own message, though the outcome is the same.
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 2, QStringLiteral("N3GHI"), QStringLiteral("2/2/20")), Outcome::Protected);
    t.prompt().expectTell(QStringLiteral("Invalid Date: 13/45/24\r\nChange not Recorded!"));
    // Month 13 and day 45 make no date. The message repeats the text as typed.
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 2, QStringLiteral("N3GHI"), QStringLiteral("13/45/24")), Outcome::InvalidDate);
    // Finding both original dates shows that none of the four refused calls wrote to the table.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Worked all Counties] WHERE [Award ID] = ? AND [Award Date] IN ('2020-03-01', '2020-03-02')"),
                    {UsaCw}),
              2);
}

TEST_F(MiscDirectoryListsTest, ChangingAnAwardMovesItUnlessTheNewCallHoldsAnother)
{
    // Both dates are after the master update, so the date rule cannot be what refuses the changes
    // below.
    certificate(Ids::BobCallId, UsaCw, 1, QStringLiteral("2021-03-01"), 3077);
    certificate(Ids::CarolCallId, UsaCw, 2, QStringLiteral("2021-03-02"), 3077);
    t.prompt().expectTell(QStringLiteral("Call:\r\nN3GHI\r\nAlready has a: \r\nUSA - CW\r\nNumber!!"));
    // Moving number 1 to N3GHI would give him two numbers of one award, since he already holds
    // number 2.
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 1, QStringLiteral("N3GHI"), QStringLiteral("4/4/22")), Outcome::OtherNumber);
    t.prompt().expectTell(QStringLiteral("Call: ZZ9ZZ was not found in your database!!"));
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 1, QStringLiteral("ZZ9ZZ"), QStringLiteral("4/4/22")), Outcome::NotFound);

    // A successful change tells the user nothing, so no message is expected here.
    EXPECT_EQ(lists.ChangeAward(UsaCw, QStringLiteral("USA - CW"), 1, QStringLiteral("kd4xyz"), QStringLiteral("4/4/22")), Outcome::Done);
    const RecordSet rs = common().query(QStringLiteral("SELECT [Call ID], [To Call], [Award Date] FROM [Worked all Counties] "
                                                       "WHERE [Award ID] = ? AND [Certificate Number] = 1"),
                                        {UsaCw});
    ASSERT_EQ(rs.recordCount(), 1);
    // The Call ID and the call text must change together, or the row would name two stations. The
    // lower-case input is stored as KD4XYZ and the certificate keeps number 1.
    EXPECT_EQ(rs.row(0), (QVector<QVariant>{qlonglong(Ids::DaveCallId), QStringLiteral("KD4XYZ"), QStringLiteral("2022-04-04")}));

    t.prompt().expectTell(QStringLiteral("Call: N3GHI Has Been Deleted!"));
    EXPECT_EQ(lists.DeleteAward(UsaCw, 2, QStringLiteral("N3GHI")), Outcome::Done);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Worked all Counties] WHERE [Award ID] = ?"), {UsaCw}), 1);
}

// Each flag list edit changes the table and the station's directory entries (its own call and
// its previous calls) together.
TEST_F(MiscDirectoryListsTest, BigRigYlAndSilentKeyEditsReachTheDirectoryAtOnce)
{
    // This row is written after SetUp loaded the directory, so both loads are repeated. The
    // previous call then has an entry of its own under the key WA2OLD_1, with the Call ID of
    // KD4XYZ.
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (?, 'WA2OLD')"), {Ids::DaveCallId});
    CountyHunters::GetAll(session());
    CountyHunters::GetPrevious(session());
    // The checks below use this key to see whether edits reach a previous call, so the test stops
    // here if the entry is missing.
    ASSERT_EQ(entry(QStringLiteral("WA2OLD_1")).CallID(), Ids::DaveCallId);

    t.prompt().expectTell(QStringLiteral("Big Rig Call: 'KD4XYZ' Has Been Added!"));
    EXPECT_EQ(lists.AddBigRig(QStringLiteral("KD4XYZ")), Outcome::Done);
    // An added Big Rig starts as active, on the present call and on the previous one.
    for (const char* key : {"KD4XYZ", "WA2OLD_1"}) {
        EXPECT_TRUE(entry(QLatin1String(key)).IsBigRig()) << key;
        EXPECT_TRUE(entry(QLatin1String(key)).BigRigActive()) << key;
    }
    t.prompt().expectTell(QStringLiteral("Big Rig Call: 'KD4XYZ' Already Exists!\r\nCall: 'KD4XYZ' Not Added!"));
    EXPECT_EQ(lists.AddBigRig(QStringLiteral("KD4XYZ")), Outcome::AlreadyThere);

    // Switching the active mark is silent, unlike adding and deleting.
    EXPECT_EQ(lists.SetBigRigActive(QStringLiteral("KD4XYZ"), false), Outcome::Done);
    EXPECT_FALSE(entry(QStringLiteral("KD4XYZ")).BigRigActive());
    EXPECT_EQ(lists.Rows(List::BigRigs).value(0), (QStringList{"KD4XYZ", "No"}));
    EXPECT_EQ(lists.SetBigRigActive(QStringLiteral("KD4XYZ"), true), Outcome::Done);
    EXPECT_TRUE(entry(QStringLiteral("KD4XYZ")).BigRigActive());
    t.prompt().expectTell(QStringLiteral("Call: KD4XYZ Has Been Deleted!"));
    EXPECT_EQ(lists.DeleteBigRig(QStringLiteral("KD4XYZ")), Outcome::Done);
    // Reading the previous call shows that the deletion cleared every entry of the station and not
    // just the one named.
    EXPECT_FALSE(entry(QStringLiteral("WA2OLD_1")).IsBigRig());

    t.prompt().expectTell(QStringLiteral("YL Call: 'KD4XYZ' Has Been Added!"));
    EXPECT_EQ(lists.AddYL(QStringLiteral("KD4XYZ")), Outcome::Done);
    EXPECT_TRUE(entry(QStringLiteral("WA2OLD_1")).IsYl());
    t.prompt().expectTell(QStringLiteral("YL Call: 'N3GHI' Already Exists!"));
    EXPECT_EQ(lists.AddYL(QStringLiteral("N3GHI")), Outcome::AlreadyThere);
    t.prompt().expectTell(QStringLiteral("Call: N3GHI Has Been Deleted!"));
    EXPECT_EQ(lists.DeleteYL(QStringLiteral("N3GHI")), Outcome::Done);
    EXPECT_FALSE(entry(QStringLiteral("N3GHI")).IsYl());

    // The user's own record follows his station.
    t.prompt().expectTell(QStringLiteral("Silent Key: 'K1ABC' Has Been Added!"));
    // 1/1/2000 is accepted as the unknown date. The table and the directory keep it as an ordinary
    // valid date; the list is what turns it into "Unknown".
    EXPECT_EQ(lists.AddSilentKey(QStringLiteral("K1ABC"), QStringLiteral("1/1/2000")), Outcome::Done);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Silent Key Date] FROM [Silent Keys] WHERE [Call ID] = ?"), {Ids::AliceCallId}),
              QVariant(QStringLiteral("2000-01-01")));
    EXPECT_EQ(CountyHunterDirectory::of(session()).own().SilentKeyDateValue(), QDate(2000, 1, 1));
    EXPECT_EQ(lists.Rows(List::SilentKeys).value(0), (QStringList{"K1ABC", "Unknown", "1900/01/01"}));
    EXPECT_EQ(lists.ChangeSilentKey(QStringLiteral("K1ABC"), QStringLiteral("5/6/23")), Outcome::Done);
    EXPECT_EQ(entry(QStringLiteral("K1ABC")).SilentKeyDateValue(), QDate(2023, 5, 6));
    t.prompt().expectTell(QStringLiteral("Silent Key: 'K1ABC' Already Exists!\r\nCall: 'K1ABC' Not Added!"));
    EXPECT_EQ(lists.AddSilentKey(QStringLiteral("K1ABC"), QStringLiteral("5/6/23")), Outcome::AlreadyThere);
    t.prompt().expectTell(QStringLiteral("Call: K1ABC Has Been Deleted!"));
    EXPECT_EQ(lists.DeleteSilentKey(QStringLiteral("K1ABC")), Outcome::Done);
    // An invalid date is how an entry says that its station is not a silent key.
    EXPECT_FALSE(entry(QStringLiteral("K1ABC")).SilentKeyDateValue().isValid());
}

TEST_F(MiscDirectoryListsTest, ATeamIsRefusedWhenACallIsInATeamAndOtherwiseRecordedInTheDirectory)
{
    t.prompt().expectTell(QStringLiteral("Team Members: 'N3GHI & KD4XYZ' Has Been Added!"));
    EXPECT_EQ(lists.AddTeam(QStringLiteral("N3GHI"), QStringLiteral("KD4XYZ")), Outcome::Done);
    // The link goes both ways. One side is checked by call and the other by Call ID, so a
    // half-written team would be noticed.
    EXPECT_EQ(entry(QStringLiteral("N3GHI")).TeamMateCall(), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(entry(QStringLiteral("KD4XYZ")).TeamMateID(), Ids::CarolCallId);

    t.prompt().expectTell(QStringLiteral("Call: 'KD4XYZ' Is Already Part Of A Team!\r\nDelete other team first"));
    // W2DEF is free, but one member who already has a team is enough to refuse the pair. The
    // checks below show that neither the table nor his entry took the new link.
    EXPECT_EQ(lists.AddTeam(QStringLiteral("W2DEF"), QStringLiteral("KD4XYZ")), Outcome::InTeam);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::None);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams]")), 1);
    EXPECT_TRUE(entry(QStringLiteral("W2DEF")).TeamMateCall().isEmpty());

    EXPECT_EQ(lists.DeleteTeam(QStringLiteral("N3GHI"), QStringLiteral("KD4XYZ")), Outcome::Done);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams]")), 0);
    EXPECT_TRUE(entry(QStringLiteral("KD4XYZ")).TeamMateCall().isEmpty());
}

TEST_F(MiscDirectoryListsTest, AFailedTeamInsertLeavesTheTeamsAndTheDirectoryAsTheyWere)
{
    // The trigger fails the insert from inside SQLite, after AddTeam's own checks have passed.
    exec(QStringLiteral("CREATE TRIGGER [refuse team] AFTER INSERT ON [Teams] BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    // The error must reach the caller, with the table and both entries left unchanged.
    EXPECT_THROW(lists.AddTeam(QStringLiteral("N3GHI"), QStringLiteral("KD4XYZ")), SqliteError);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams]")), 0);
    EXPECT_TRUE(entry(QStringLiteral("N3GHI")).TeamMateCall().isEmpty());
    EXPECT_TRUE(entry(QStringLiteral("KD4XYZ")).TeamMateCall().isEmpty());
    // RAISE(ABORT) undoes the failing statement but leaves an open transaction open, so AddTeam
    // itself must end it. A transaction left behind would swallow later writes or block the next
    // one.
    EXPECT_FALSE(session().logDb().inTransaction());
}

} // namespace misc_directory_lists_test
