#include "DirectoryFixture.h"
#include "core/RecordRunners.h"
#include "directory/AddedCallsRepair.h"
#include "directory/DirectoryLoad.h"

namespace {

using Ids = FixtureBuilder::Ids;

class AddedCallsRepairTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        DirectoryTest::SetUp();
        ASSERT_TRUE(LinkCommonTables(session()));
        // Dave (added, 100000) under two spellings, a call whose station the shared database
        // lost (100007), and a master station.
        session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES "
                                              "(1, 'KD4XYZ', 100000), (2, 'kd4xyz', 100000), (3, 'N0NEW', 100007), (4, 'W2DEF', 1500)"));
        CountyHunters::GetAll(session());
    }

    qint64 qsoCallId(int qsoId)
    {
        return session().logDb().scalar(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId}).toLongLong();
    }
    qint64 stationsFrom100000()
    {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] >= 100000")).toLongLong();
    }
};

TEST_F(AddedCallsRepairTest, AddedCallsComeBackFromTheQsosWithNewCallIds)
{
    ASSERT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));
    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 1);
    EXPECT_EQ(stationsFrom100000(), 0);
    EXPECT_FALSE(directory().contains(QStringLiteral("KD4XYZ")));
    EXPECT_TRUE(directory().contains(QStringLiteral("W2DEF")));

    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 2);
    ASSERT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));
    ASSERT_TRUE(directory().contains(QStringLiteral("N0NEW")));
    const qint64 dave = directory().Item(QStringLiteral("KD4XYZ")).CallID();
    const qint64 fresh = directory().Item(QStringLiteral("N0NEW")).CallID();
    EXPECT_EQ(dave, 100000);
    EXPECT_EQ(fresh, 100001);
    EXPECT_EQ(qsoCallId(1), dave);
    EXPECT_EQ(qsoCallId(2), dave);
    EXPECT_EQ(qsoCallId(3), fresh);
    EXPECT_EQ(qsoCallId(4), Ids::BobCallId);
    // The stations are back without what the user had typed about them.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COALESCE([First Name], '') FROM [County Hunters] WHERE [Call ID] = ?"), {dave}).toString(),
              QString());
    EXPECT_EQ(stationsFrom100000(), 2);

    // A second run finds every call in the directory and adds nothing.
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 0);
    EXPECT_EQ(stationsFrom100000(), 2);
}

TEST_F(AddedCallsRepairTest, ACallTheDirectoryRefusesIsNamedAndTheRepairGoesOn)
{
    session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (5, 'K1 ABC?', 100009)"));
    CountyHunters::DeleteAddedCalls(session());

    QStringList refused;
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session(), &refused), 2);
    EXPECT_EQ(refused, QStringList{QStringLiteral("K1 ABC?")});
    EXPECT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));
    EXPECT_TRUE(directory().contains(QStringLiteral("N0NEW")));
    EXPECT_FALSE(directory().contains(QStringLiteral("K1 ABC?")));
    // Its old ID is free again and may go to another call: its QSO is left unresolved instead.
    EXPECT_EQ(qsoCallId(5), -1);
}

} // namespace

// The user made offline has an added station, as may the team mate and the user of another log
// of the folder: the repair keeps their rows as they were, with their Call IDs and names.
TEST_F(AddedCallsRepairTest, TheUsersOwnStationsStayAsTheyWere)
{
    exec(QStringLiteral("UPDATE [County Hunters] SET [Call ID] = 100010 WHERE [Call ID] = ?"), {Ids::AliceCallId});
    session().setCurrentCallId(100010);
    addStation(100011, QStringLiteral("K9MATE"), QStringLiteral("Mate"));
    session().setTeamMateCall(QStringLiteral("K9MATE"));
    addStation(100012, QStringLiteral("K9LOG"), QStringLiteral("Logger"));
    FixtureBuilder(t).createLog(QStringLiteral("K9LOG"));
    CountyHunters::GetAll(session());
    const QString users = QStringLiteral("SELECT * FROM [County Hunters] WHERE [Call ID] IN (100010, 100011, 100012) ORDER BY [Call ID]");
    const RecordSet before = common().query(users);
    ASSERT_EQ(before.recordCount(), 3);

    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 1); // KD4XYZ only
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 2);
    const RecordSet after = common().query(users);
    ASSERT_EQ(after.recordCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(after.row(r), before.row(r)) << r;
    for (const char* call : {"K1ABC", "K9MATE", "K9LOG"})
        EXPECT_TRUE(directory().contains(QLatin1String(call))) << call;
    EXPECT_FALSE(QList<qint64>({100010, 100011, 100012}).contains(directory().Item(QStringLiteral("N0NEW")).CallID()));
}
