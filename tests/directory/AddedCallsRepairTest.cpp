// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "core/CallIds.h"
#include "core/RecordRunners.h"
#include "directory/AddedCallsRepair.h"
#include "directory/DirectoryLoad.h"
#include "support/LogCalls.h"

#include <QFile>
#include <QRegularExpression>

namespace added_calls_repair_test {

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
    void repair()
    {
        CountyHunters::DeleteAddedCalls(session());
        CountyHunters::RecreateAddedCalls(session());
    }
};

TEST_F(AddedCallsRepairTest, StationsTheQsosUseStayAndALostStationComesBackWithItsCallId)
{
    exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] = 100000"));
    ASSERT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));
    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 0);
    EXPECT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));

    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 1);
    ASSERT_TRUE(directory().contains(QStringLiteral("N0NEW")));
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ")).CallID(), 100000);
    EXPECT_EQ(directory().Item(QStringLiteral("N0NEW")).CallID(), 100007);
    for (const auto& [qso, callId] : {std::pair{1, 100000}, {2, 100000}, {3, 100007}, {4, Ids::BobCallId}})
        EXPECT_EQ(qsoCallId(qso), callId) << qso;
    EXPECT_EQ(stationsFrom100000(), 2);

    // A second run finds every call in the directory and adds nothing.
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 0);
    EXPECT_EQ(stationsFrom100000(), 2);
    // The ID came back to its own call: the next station still gets one above it.
    EXPECT_EQ(CallIds::NextCallID(session()), 100008);
}

TEST_F(AddedCallsRepairTest, ACallTheDirectoryRefusesIsNamedAndTheRepairGoesOn)
{
    session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (5, 'K1 ABC?', 100009)"));
    CountyHunters::DeleteAddedCalls(session());

    QStringList refused;
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session(), &refused), 1);
    EXPECT_EQ(refused, QStringList{QStringLiteral("K1 ABC?")});
    EXPECT_TRUE(directory().contains(QStringLiteral("KD4XYZ")));
    EXPECT_TRUE(directory().contains(QStringLiteral("N0NEW")));
    EXPECT_FALSE(directory().contains(QStringLiteral("K1 ABC?")));
    EXPECT_EQ(qsoCallId(5), -1);
}

// Two calls whose QSOs carry one lost Call ID: neither can be the station it meant, so each
// gets a new one and the QSOs of the current log follow.
TEST_F(AddedCallsRepairTest, ALostCallIdTwoCallsCarryGoesToNeither)
{
    session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (5, 'K0TWO', 100007)"));
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 2);
    const qint64 n0new = directory().Item(QStringLiteral("N0NEW")).CallID();
    const qint64 k0two = directory().Item(QStringLiteral("K0TWO")).CallID();
    EXPECT_GT(n0new, 100007);
    EXPECT_GT(k0two, 100007);
    EXPECT_NE(n0new, k0two);
    EXPECT_EQ(qsoCallId(3), n0new);
    EXPECT_EQ(qsoCallId(5), k0two);
}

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

    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 0);
    EXPECT_EQ(CountyHunters::RecreateAddedCalls(session()), 1);
    const RecordSet after = common().query(users);
    ASSERT_EQ(after.recordCount(), 3);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(after.row(r), before.row(r)) << r;
    for (const char* call : {"K1ABC", "K9MATE", "K9LOG"})
        EXPECT_TRUE(directory().contains(QLatin1String(call))) << call;
    EXPECT_FALSE(QList<qint64>({100010, 100011, 100012}).contains(directory().Item(QStringLiteral("N0NEW")).CallID()));
}

// Three logs share the folder: K1ABC's and K9MATE's QSOs name added stations, the team mate's
// KN0X being the highest Call ID; W9ZZZ's log holds only a station the shared database lost.
// The repair, from whichever log it runs, leaves every QSO of every log naming the call it
// named, and brings the lost station back for every log.
class AddedCallsRepairOverLogs : public AddedCallsRepairTest, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        AddedCallsRepairTest::SetUp();
        addStation(100013, QStringLiteral("KN0X"), QString());
        addStation(100005, QStringLiteral("N0BOTH"), QString());
        for (const auto& [call, rows] :
             {std::pair{"K9MATE", "(1, 'KN0X', 100013), (2, 'KD4XYZ', 100000), (3, 'N0BOTH', 100005), (4, 'W2DEF', 1500)"},
              std::pair{"W9ZZZ", "(1, 'K0GONE', 100020), (2, 'N0BOTH', 100005)"}}) {
            SqliteDatabase log(FixtureBuilder(t).createLog(QLatin1String(call)));
            log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES ") + QLatin1String(rows));
        }
        session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (5, 'N0BOTH', 100005)"));
        if (QLatin1String(GetParam()) != QLatin1String("K1ABC")) {
            session().setCurrentCall(QLatin1String(GetParam()));
            session().setUserCall(QLatin1String(GetParam()));
            ASSERT_TRUE(LinkCommonTables(session()));
        }
        CountyHunters::GetAll(session());
    }
};

TEST_P(AddedCallsRepairOverLogs, EveryQsoOfEveryLogNamesTheSameCall)
{
    QStringList expected = CallsNamedByEveryLog(session());
    // The QSOs whose station was lost name their own call again.
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^(County Hunter - K1ABC.mdb QSO 3): \\(none\\)$")), QStringLiteral("\\1: N0NEW"));
    expected.replaceInStrings(QRegularExpression(QStringLiteral("^(County Hunter - W9ZZZ.mdb QSO 1): \\(none\\)$")), QStringLiteral("\\1: K0GONE"));
    ASSERT_EQ(expected.filter(QStringLiteral("(none)")), QStringList());

    repair();
    EXPECT_EQ(CallsNamedByEveryLog(session()), expected);
    EXPECT_EQ(directory().Item(QStringLiteral("KN0X")).CallID(), 100013);
    // Nothing is given the highest ID again.
    EXPECT_GT(CallIds::NextCallID(session()), 100020);
}

INSTANTIATE_TEST_SUITE_P(FromEitherLog, AddedCallsRepairOverLogs, ::testing::Values("K1ABC", "K9MATE"));

// The repair deletes only what nothing holds: a station the user named, marked or tied to
// another row stays, and so does every station while a log of the folder cannot be read.
TEST_F(AddedCallsRepairTest, OnlyAStationNothingHoldsGoes)
{
    const struct
    {
        int callId;
        const char* call;
        const char* firstName;
        const char* row;
    } stations[] = {
        {100030, "K0BARE", "", nullptr},
        {100031, "K0NAME", "Bob", nullptr},
        {100032, "K0YL", "", "INSERT INTO [YLs] ([Call ID]) VALUES (100032)"},
        {100033, "K0RIG", "", "INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (100033, 0)"},
        {100034, "K0CELL", "", "INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (100034, 5155550100, 'Cell')"},
        {100035, "K0PREV", "", "INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (100035, 'K0OLD')"},
        {100036, "K0TEAM", "", "INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'K0TEAM', 2100, 100036)"},
        {100037, "K0SK", "", "INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (100037, '2020-01-01')"},
        {100038, "K0WAC", "", "INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date]) VALUES (100038, 1001, '2020-01-01')"},
    };
    for (const auto& s : stations) {
        addStation(s.callId, QLatin1String(s.call), QLatin1String(s.firstName));
        if (s.row)
            exec(QLatin1String(s.row));
    }
    CountyHunters::GetAll(session());

    // A log that cannot be read may use any of them.
    const QString bad = t.filePath(QStringLiteral("County Hunter - W9BAD.mdb"));
    {
        QFile file(bad);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 0);
    ASSERT_TRUE(QFile::remove(bad));

    EXPECT_EQ(CountyHunters::DeleteAddedCalls(session()), 1);
    for (const auto& s : stations)
        EXPECT_EQ(directory().contains(QLatin1String(s.call)), s.callId != 100030) << s.call;
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] BETWEEN 100030 AND 100038")).toInt(), 8);
}

} // namespace

} // namespace added_calls_repair_test
