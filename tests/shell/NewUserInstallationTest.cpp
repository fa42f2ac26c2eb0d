// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadTestSupport.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "shell/ClubServer.h"
#include "shell/LogFolder.h"
#include "shell/NewUserInstallation.h"
#include "shell/NewUserStation.h"
#include "directory/UpdateFromMaster.h"
#include "platform/NullProgressReporter.h"
#include "support/FixtureBuilder.h"
#include "support/TestParamName.h"
#include "support/TestSession.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace new_user_installation_test {

using namespace download_test_support;

namespace {

// File name of the log that still bears the placeholder call. Tests read its bytes before a run
// and look for it afterwards, so it must match the name the installation renames.
const QString Template = QStringLiteral("County Hunter - Vurida.mdb");

// Runs the installation on a test session with its four outside actions replaced by counters. A
// test scripts the boxes in the order they will appear, runs the steps, then calls verify() on the
// prompt and looks at the folder, the directory and the counters.
class NewUser : public ::testing::Test
{
protected:
    // Declaration order matters: install, the last member, is built from this session and from
    // hooks that write to the members between, so they must exist first and be destroyed after it.
    TestSession ts;
    int downloads = 0;
    int updates = 0;
    int releases = 0;
    int ends = 0;
    // Read when the download hook runs and also when expectStepsUpTo() scripts the boxes, so a
    // test has to change it before doing either.
    bool downloadSucceeds = true;
    NewUserInstallation install{ts.session(), hooks()};

    // The members are built before this body runs, so the installation object exists before the
    // files and calls are in place. Both calls are set to the placeholder, the state in which a
    // new user starts.
    NewUser()
    {
        FixtureBuilder(ts).installSmall();
        ts.session().setCurrentCall(QStringLiteral("Vurida"));
        ts.session().setUserCall(QStringLiteral("Vurida"));
    }

    // The lambdas capture the fixture and not copies of its members, so a value a test sets later,
    // such as downloadSucceeds, still takes effect.
    NewUserInstallation::Hooks hooks()
    {
        NewUserInstallation::Hooks h;
        // The attempt is counted before the result is given, so a failed download also shows as 1.
        h.downloadMaster = [this] {
            ++downloads;
            return downloadSucceeds;
        };
        h.updateFromMaster = [this] { ++updates; };
        h.releaseDirectoryAndNeeds = [this] { ++releases; };
        h.endProgram = [this] { ++ends; };
        return h;
    }

    // Runs the steps as the timer would, until the program is to end.
    void runAll()
    {
        // Stops at the first false from RunStep(). The limit of 10 is above the five steps, 0 to
        // 4, and makes an installation that never ends fail the test instead of hanging it.
        for (int guard = 0; guard < 10 && install.RunStep(); ++guard) {
        }
    }

    // Scripts the opening boxes of steps 0 to lastStep, each answered OK. The welcome box is step
    // 0 and is scripted for whatever number is passed. For step 3 only the opening box is added:
    // the test itself scripts the call box and what follows.
    void expectStepsUpTo(int lastStep, bool withServer = false)
    {
        ScriptedPrompt& p = ts.prompt();
        p.expectAsk(QStringLiteral("Welcome to:\r\nZELOR Vurida Installation\r\nIn the next few steps, you will:\r\n\r\n"
                                   "1 - Download the Database 'CountyHuntersMaster' from the Server"),
                    Prompt::Ok);
        if (lastStep < 1)
            return;
        p.expectAsk(QStringLiteral("Step 1 -Download the Database 'CountyHuntersMaster' from the Server\r\n\r\nPress 'OK' when you are ready"),
                    Prompt::Ok);
        // The notice is due whenever no fresh master arrives: without a server, or with one whose
        // download fails. With withServer and downloadSucceeds both true it is left out.
        if (!withServer || !downloadSucceeds)
            p.expectTell(QStringLiteral("The 'CountyHuntersMaster' that came with Vurida is used."));
        if (lastStep < 2)
            return;
        p.expectAsk(QStringLiteral("Step - 2 - Update 'County Hunter - Common' to latest changes"), Prompt::Ok);
        if (lastStep < 3)
            return;
        p.expectAsk(QStringLiteral("Step - 3 - Rename 'Vurida' to your call\r\n\r\nIf you are a YL/OM Team"), Prompt::Ok);
    }

    // Kept apart from expectStepsUpTo() because the call box, refusals and station questions of
    // step 3 come in between and differ from test to test.
    void expectLastStep() { ts.prompt().expectAsk(QStringLiteral("Step - 4 - Vurida will now stop"), Prompt::Ok); }
};

TEST_F(NewUser, WalksTheFourStepsAndRenamesTheTemplateToTheUpperCaseCall)
{
    expectStepsUpTo(3);
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("k1abc"));
    expectLastStep();
    // Has to be read before the run, since the file is gone under this name afterwards.
    const QByteArray before = readFile(ts.filePath(Template));

    runAll();
    ts.prompt().verify();
    EXPECT_EQ(downloads, 0); // no server set: the shipped master is used
    EXPECT_EQ(updates, 1);
    // The release belongs to an OK in the last box: NewUserCancel expects 0 when that box is
    // cancelled, although the log has been renamed by then.
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(install.ended());
    EXPECT_FALSE(QFileInfo::exists(ts.filePath(Template)));
    // Equal bytes show that the log was renamed as it stood. The call was typed in lower case and
    // the file name holds it in upper case.
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb"))), before);
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("K1ABC")});
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("K1ABC"));
    for (const auto& shown : ts.prompt().shown())
        EXPECT_EQ(shown.title, QStringLiteral("New User Installation"));
}

TEST_F(NewUser, DownloadsTheMasterWhenAServerIsSet)
{
    // It is enough that an address is set, because the hook stands in for the download itself.
    ClubServer::setAddress(ts.settings(), QStringLiteral("http://127.0.0.1:1"));
    expectStepsUpTo(2, true);
    // Three calls run steps 0, 1 and 2. A fourth would open step 3, for which nothing is scripted
    // here.
    for (int i = 0; i < 3; ++i)
        install.RunStep();
    EXPECT_EQ(downloads, 1);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(install.step(), 3);
}

TEST_F(NewUser, GoesOnWithTheShippedMasterWhenTheServerDoesNotAnswer)
{
    ClubServer::setAddress(ts.settings(), QStringLiteral("http://127.0.0.1:1"));
    // Must come before expectStepsUpTo(), which reads the flag to decide that the notice about the
    // shipped master is expected even with a server set.
    downloadSucceeds = false;
    expectStepsUpTo(2, true);
    for (int i = 0; i < 3; ++i)
        install.RunStep();
    EXPECT_EQ(downloads, 1);
    // The failed download does not stop the sequence: step 2 still updates from the master at
    // hand.
    EXPECT_EQ(updates, 1);
}

// The parameter is the step whose opening box is cancelled, with 0 for the welcome box.
class NewUserCancel : public NewUser, public ::testing::WithParamInterface<int>
{
};

// Cancel in any step ends the program at once; before step 3 the template keeps its name.
TEST_P(NewUserCancel, EndsTheProgramWithNothingHalfRenamed)
{
    const int cancelAt = GetParam();
    // Answers the boxes before the cancelled one: for 2 that is the welcome box, step 1 and its
    // notice. Zero is left out because expectStepsUpTo(-1) would still script an OK for the
    // welcome box.
    if (cancelAt > 0)
        expectStepsUpTo(cancelAt - 1);
    // Step 4 is reached only through the call box at the end of step 3, so this case needs a valid
    // call as well.
    if (cancelAt == 4)
        ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("K1ABC"));
    // Indexed by the step. The beginnings are enough, since an expected text need only be a part
    // of the text shown.
    const char* const texts[] = {"Welcome to:", "Step 1 -Download", "Step - 2", "Step - 3", "Step - 4"};
    ts.prompt().expectAsk(QString::fromLatin1(texts[cancelAt]), Prompt::Cancel);

    runAll();
    ts.prompt().verify();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(releases, 0);
    // The renaming is complete before step 4 opens, so a cancel there leaves the log under the new
    // call. In the earlier cases the placeholder is still the only one.
    const QStringList expected{cancelAt == 4 ? QStringLiteral("K1ABC") : QStringLiteral("Vurida")};
    EXPECT_EQ(LogFolder::calls(ts.folder()), expected);
    // Once the program has been told to end, a further tick must report that no step is left.
    EXPECT_FALSE(install.RunStep());
}

INSTANTIATE_TEST_SUITE_P(Steps, NewUserCancel, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Step" + std::to_string(info.param); });

TEST_F(NewUser, CancelOfTheCallBoxStopsVurida)
{
    expectStepsUpTo(3);
    // An empty optional stands for Cancel in an input box. Unlike Cancel in a step's opening box,
    // it is followed by a notice.
    ts.prompt().expectInput(QStringLiteral("Enter your call"), std::nullopt);
    ts.prompt().expectTell(QStringLiteral("Vurida Stopping"));
    runAll();
    ts.prompt().verify();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("Vurida")});
}

// A refused entry together with a part of the reason shown for it.
struct BadCall
{
    const char* typed;
    const char* message;
};

class NewUserBadCall : public NewUser, public ::testing::WithParamInterface<BadCall>
{
};

// A call that cannot name a log is refused with a reason and asked for again.
TEST_P(NewUserBadCall, IsAskedForAgain)
{
    expectStepsUpTo(3);
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QString::fromUtf8(GetParam().typed));
    ts.prompt().expectTell(QString::fromUtf8(GetParam().message));
    // The second call is a valid one that the directory lists, so the loop ends without questions
    // about the station.
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("w2def"));
    expectLastStep();
    runAll();
    ts.prompt().verify();
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("W2DEF")});
    // Counts the raw file names as well, so that neither the template nor a file made from the
    // refused entry can remain beside the new log.
    EXPECT_EQ(filesIn(ts.folder()).filter(QStringLiteral("County Hunter - ")).size(), 1);
}

// Each entry breaks one rule first. "K1" has a letter and a digit but only 2 characters, and
// "KD9XYZABCDE" has 11, one above the limit. Blanks alone count as nothing entered. The
// placeholder call itself is refused because it has no digit.
INSTANTIATE_TEST_SUITE_P(
    Calls, NewUserBadCall,
    ::testing::Values(BadCall{"../x", "holds the character '.'"}, BadCall{"A/B", "letters and digits"},
                      BadCall{"", "Please enter your call."}, BadCall{"   ", "Please enter your call."},
                      BadCall{"K2 AB", "holds the character ' '"}, BadCall{"vurida", "holds no digit"},
                      BadCall{"1234", "holds no letter"}, BadCall{"K1", "3 to 10 characters"},
                      BadCall{"KD9XYZABCDE", "3 to 10 characters"}),
    [](const ::testing::TestParamInfo<BadCall>& info) {
        // GoogleTest needs names that are unique and free of signs such as '/'. The index keeps
        // the empty entry and the blank one apart.
        return TestParamName(QStringLiteral("%1_%2").arg(info.index).arg(QString::fromUtf8(info.param.typed)));
    });

TEST_F(NewUser, AnExistingLogIsNeverOverwritten)
{
    const QString k1abc = FixtureBuilder(ts).createLog(QStringLiteral("K1ABC"));
    {
        // The inner scope closes the connection before the file is read below, so the bytes kept
        // are those of a finished file.
        SqliteDatabase db(k1abc);
        // The extra table makes this log differ from the template, so overwriting it would show in
        // the byte comparison.
        db.execScript(QStringLiteral("CREATE TABLE [Mine] (x); INSERT INTO [Mine] VALUES (1);"));
    }
    const QByteArray kept = readFile(k1abc);
    expectStepsUpTo(3);
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("k1abc"));
    // An existing log is treated like an invalid call: the reason is told, the call box comes
    // again and the old file stays.
    ts.prompt().expectTell(QStringLiteral("A log of K1ABC already exists"));
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("w2def"));
    expectLastStep();
    runAll();
    ts.prompt().verify();
    EXPECT_EQ(readFile(k1abc), kept);
    EXPECT_EQ(LogFolder::calls(ts.folder()), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("W2DEF")}));
}

// The two calls as they are stored in a row of the team table, in column order.
struct TeamCase
{
    const char* call1;
    const char* call2;
};

class NewUserTeam : public NewUser, public ::testing::WithParamInterface<TeamCase>
{
};

// The user always types k1abc. The second case puts that call in the second column and in lower
// case, so the mate must be found from either side and regardless of case.
TEST_P(NewUserTeam, CopiesTheNewLogForTheTeamMateWhicheverColumnHoldsTheUser)
{
    {
        SqliteDatabase common(ts.session().commonPath());
        common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2]) VALUES (?, ?)"),
                    {QString::fromLatin1(GetParam().call1), QString::fromLatin1(GetParam().call2)});
    }
    expectStepsUpTo(3);
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("k1abc"));
    expectLastStep();
    runAll();
    ts.prompt().verify();
    const QByteArray mine = readFile(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb")));
    // Without this check two empty results would make the comparison below pass for nothing.
    EXPECT_FALSE(mine.isEmpty());
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - N3GHI.mdb"))), mine);
    EXPECT_EQ(LogFolder::calls(ts.folder()), (QStringList{QStringLiteral("K1ABC"), QStringLiteral("N3GHI")}));
}

INSTANTIATE_TEST_SUITE_P(Orders, NewUserTeam, ::testing::Values(TeamCase{"K1ABC", "N3GHI"}, TeamCase{"n3ghi", "k1abc"}),
                         [](const ::testing::TestParamInfo<TeamCase>& info) { return std::string(info.param.call1); });

TEST_F(NewUser, AnExistingTeamMateLogIsKept)
{
    {
        SqliteDatabase common(ts.session().commonPath());
        // The team row has to be in the directory before the run, as the mate is looked up once
        // the user has typed a call.
        common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2]) VALUES ('K1ABC', 'N3GHI')"));
    }
    const QString mate = FixtureBuilder(ts).createLog(QStringLiteral("N3GHI"));
    {
        SqliteDatabase db(mate);
        // Marks the mate's log as different from the template, so that a copy over it would change
        // the bytes.
        db.execScript(QStringLiteral("CREATE TABLE [Mine] (x);"));
    }
    const QByteArray kept = readFile(mate);
    expectStepsUpTo(3);
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("K1ABC"));
    // An existing log of the mate is only reported. The user's own log is renamed all the same and
    // the last step follows, with no second call box.
    ts.prompt().expectTell(QStringLiteral("A log of your team mate N3GHI already exists"));
    expectLastStep();
    runAll();
    ts.prompt().verify();
    EXPECT_EQ(readFile(mate), kept);
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - K1ABC.mdb"))));
}

// ---- A call the master does not list

// The station a new call gets: the directory row, its YL row, the log under the call.
struct AddedStation
{
    // Zero means that the directory did not hold exactly one row for the call.
    qint64 callId = 0;
    // First name, last name, state and home county joined by '|', for example
    // "Ann|Lee|IA|O'Brien/Osceola".
    QString text;
    bool yl = false;
};

// Reads the directory file through its own read-only connection, so it sees what was really
// stored. No row, or more than one, gives the default station, which lets a callId of 0 prove that
// nothing was added.
AddedStation addedStation(TestSession& ts, const QString& call)
{
    SqliteDatabase common(ts.session().commonPath(), SqliteDatabase::Mode::ReadOnly);
    const RecordSet rs = common.query(QStringLiteral("SELECT [Call ID], [First Name] || '|' || [Last Name] || '|' || [State] || '|' || [Home County] "
                                                     "FROM [County Hunters] WHERE [Current Call] = ?"),
                                      {call});
    if (rs.recordCount() != 1)
        return {};
    AddedStation s{rs.row(0).at(0).toLongLong(), rs.row(0).at(1).toString(), false};
    // Exactly one row must carry the id; a duplicate would give false just as a missing row does.
    s.yl = common.scalar(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = ?"), {s.callId}).toInt() == 1;
    return s;
}

TEST_F(NewUser, ACallTheMasterDoesNotListIsAskedForItsStationAndAddedWithTheRenaming)
{
    expectStepsUpTo(3);
    ScriptedPrompt& p = ts.prompt();
    p.expectInput(QStringLiteral("Enter your call"), QStringLiteral("kb5new"));
    // The first station box also explains why it appears. Blanks are refused, and the first name
    // is asked for again.
    p.expectInput(QStringLiteral("KB5NEW is not in the county hunter directory yet"), QStringLiteral("  "));
    p.expectTell(QStringLiteral("Please enter your first name."));
    p.expectInput(QStringLiteral("Enter your first name"), QStringLiteral(" Ann "));
    p.expectInput(QStringLiteral("Enter your last name"), QStringLiteral("Lee"));
    // The state is put into upper case before it is looked up, as the refusal quotes 'ZZ' for
    // "zz".
    p.expectInput(QStringLiteral("Enter your state"), QStringLiteral("zz"));
    p.expectTell(QStringLiteral("'ZZ' is not a state of the county list"));
    p.expectInput(QStringLiteral("Enter your state"), QStringLiteral("ia"));
    // A county of another state in the test data, so the refusal shows that the name is looked up
    // within IA only.
    p.expectInput(QStringLiteral("Enter your home county in IA"), QStringLiteral("Fairfax"));
    p.expectTell(QStringLiteral("'Fairfax' is not a county of IA."));
    // Two counties that share a line are accepted as one home county and stored in the spelling of
    // the county list.
    p.expectInput(QStringLiteral("Enter your home county in IA"), QStringLiteral("o'brien/osceola"));
    p.expectAsk(QStringLiteral("Are you a YL?"), Prompt::Yes);
    expectLastStep();

    runAll();
    p.verify();
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("KB5NEW")});
    const AddedStation added = addedStation(ts, QStringLiteral("KB5NEW"));
    // Added stations are numbered from 100000 up. The master row made below has the id 4000, so
    // the id tells which of the two rows is left after the update.
    EXPECT_GE(added.callId, 100000);
    EXPECT_EQ(added.text, QStringLiteral("Ann|Lee|IA|O'Brien/Osceola"));
    EXPECT_TRUE(added.yl);
    for (const auto& shown : p.shown())
        EXPECT_EQ(shown.title, QStringLiteral("New User Installation"));

    // A later master that lists the call takes the added station over, as for any added call.
    {
        SqliteDatabase master(ts.session().masterPath());
        FixtureBuilder::addCountyHunter(master, 4000, QStringLiteral("KB5NEW"), QStringLiteral("Ann"), QStringLiteral("IA"),
                                        QStringLiteral("O'Brien"));
        // Dates the master's row late, so that it is the newer of the two rows for this call.
        master.exec(QStringLiteral("UPDATE [County Hunters] SET [Date of Last Update] = '2030-01-01' WHERE [Call ID] = 4000"));
    }
    // The script was verified above, and the notices of the update are not what this test is
    // about.
    ts.prompt().allowAnyTell();
    NullProgressReporter quiet;
    QList<MasterTableEntry> tables{{QStringLiteral("County Hunters"), true}};
    EXPECT_TRUE(UpdateFromMaster(ts.session(), quiet).run(tables).completed());
    const AddedStation merged = addedStation(ts, QStringLiteral("KB5NEW"));
    EXPECT_EQ(merged.callId, 4000);
    // The lookup counts YL rows under the id 4000, so the row first written under the added id
    // must have moved along with the station.
    EXPECT_TRUE(merged.yl);
}

TEST_F(NewUser, ACallTheMasterListsIsNotAskedFor)
{
    expectStepsUpTo(3);
    // No station box is scripted between this one and the last step: a listed call must go
    // straight through.
    ts.prompt().expectInput(QStringLiteral("Enter your call"), QStringLiteral("n3ghi"));
    expectLastStep();
    runAll();
    ts.prompt().verify();
    // The id is the one from the test data. A second row for the call would have given 0.
    EXPECT_EQ(addedStation(ts, QStringLiteral("N3GHI")).callId, FixtureBuilder::Ids::CarolCallId);
}

// The parameter is the box that is cancelled: 0 to 3 for the four text boxes, 4 for the YL
// question.
class NewUserStationCancel : public NewUser, public ::testing::WithParamInterface<int>
{
};

// Cancel in any of the station's boxes ends the program with the template and directory as they were.
TEST_P(NewUserStationCancel, LeavesTheTemplateAndTheDirectoryAlone)
{
    expectStepsUpTo(3);
    ScriptedPrompt& p = ts.prompt();
    p.expectInput(QStringLiteral("Enter your call"), QStringLiteral("kb5new"));
    const char* const inputs[] = {"Enter your first name", "Enter your last name", "Enter your state", "Enter your home county"};
    const char* const replies[] = {"Ann", "Lee", "IA", "O'Brien"};
    // Boxes before the cancelled one get their reply and the cancelled one gets nothing. For 2,
    // "Ann" and "Lee" are given, the state box is cancelled and the loop ends. For 4 all four are
    // answered.
    for (int i = 0; i < 4 && i <= GetParam(); ++i)
        p.expectInput(QLatin1String(inputs[i]), i == GetParam() ? std::nullopt : std::optional<QString>(QLatin1String(replies[i])));
    if (GetParam() == 4)
        p.expectAsk(QStringLiteral("Are you a YL?"), Prompt::Cancel);
    p.expectTell(QStringLiteral("Vurida Stopping"));
    runAll();
    p.verify();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("Vurida")});
    // No row exists for the call, so the answers given before the cancel were not written.
    EXPECT_EQ(addedStation(ts, QStringLiteral("KB5NEW")).callId, 0);
}

INSTANTIATE_TEST_SUITE_P(Boxes, NewUserStationCancel, ::testing::Values(0, 1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Box" + std::to_string(info.param); });

TEST_F(NewUser, AStationTheDirectoryRefusesLeavesTheTemplateUnderItsName)
{
    {
        SqliteDatabase common(ts.session().commonPath());
        // The trigger is stored in the database file, so it also stops inserts made through the
        // installation's own connection. The failure thus comes after every question has been
        // answered.
        common.exec(QStringLiteral("CREATE TRIGGER [refuse] BEFORE INSERT ON [County Hunters] BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    }
    const QByteArray before = readFile(ts.filePath(Template));
    expectStepsUpTo(3);
    ScriptedPrompt& p = ts.prompt();
    p.expectInput(QStringLiteral("Enter your call"), QStringLiteral("kb5new"));
    p.expectInput(QStringLiteral("Enter your first name"), QStringLiteral("Ann"));
    p.expectInput(QStringLiteral("Enter your last name"), QStringLiteral("Lee"));
    p.expectInput(QStringLiteral("Enter your state"), QStringLiteral("IA"));
    p.expectInput(QStringLiteral("Enter your home county"), QStringLiteral("O'Brien"));
    p.expectAsk(QStringLiteral("Are you a YL?"), Prompt::No);
    p.expectTell(QStringLiteral("KB5NEW could not be added to the county hunter directory"));
    runAll();
    p.verify();
    // A refused write ends the program; the call is not asked for again.
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(LogFolder::calls(ts.folder()), QStringList{QStringLiteral("Vurida")});
    // Adding the station and renaming the log succeed or fail together, so the template keeps both
    // its name and its bytes.
    EXPECT_EQ(readFile(ts.filePath(Template)), before);
    EXPECT_TRUE(p.shown().last().text.contains(QLatin1String("Nothing was changed."))) << p.shown().last().text.toStdString();
}

// One entry for the state IA with the expected result: either the stored text or a part of the
// problem is empty.
struct HomeCountyCase
{
    const char* typed;
    const char* stored;  // empty when refused
    const char* problem; // a part of the refusal
};

class NewUserHomeCounty : public NewUser, public ::testing::WithParamInterface<HomeCountyCase>
{
};

TEST_P(NewUserHomeCounty, IsACountyOfTheStateOrTwoOnACountyLine)
{
    const NewUserStation::HomeCounty checked = NewUserStation::CheckHomeCounty(ts.session(), QStringLiteral("ia"), QLatin1String(GetParam().typed));
    EXPECT_EQ(checked.text, QLatin1String(GetParam().stored));
    // Every text contains the empty string, so this line proves nothing for accepted entries. The
    // next one does, by requiring a problem exactly when the case names one.
    EXPECT_TRUE(checked.problem.contains(QLatin1String(GetParam().problem))) << checked.problem.toStdString();
    EXPECT_EQ(checked.problem.isEmpty(), *GetParam().problem == '\0');
}

// Case, outer blanks, blanks round the slash and a trailing state are tolerated. A trailing MD is
// not read as IA, so that pair is refused. An unknown second county is reported as a missing
// county line, an unknown first one as no county of the state.
INSTANTIATE_TEST_SUITE_P(
    Typed, NewUserHomeCounty,
    ::testing::Values(HomeCountyCase{"o'brien", "O'Brien", ""}, HomeCountyCase{"  Osceola ", "Osceola", ""},
                      HomeCountyCase{"O'Brien/osceola", "O'Brien/Osceola", ""}, HomeCountyCase{"O'Brien / Osceola IA", "O'Brien/Osceola", ""},
                      HomeCountyCase{"O'Brien/Osceola MD", "", "does not share a county line with O'Brien IA"},
                      HomeCountyCase{"O'Brien/Fairfax", "", "does not share a county line"},
                      HomeCountyCase{"Fairfax", "", "'Fairfax' is not a county of IA."}, HomeCountyCase{"", "", "Please enter your home county."},
                      HomeCountyCase{"a/b/c", "", "one county, or two on a county line"}),
    [](const ::testing::TestParamInfo<HomeCountyCase>& info) { return "Case" + std::to_string(info.index); });

TEST_F(NewUser, NamesAndStatesAreCheckedBeforeAnythingIsWritten)
{
    EXPECT_EQ(NewUserStation::NameProblem(QStringLiteral(" Ann "), QStringLiteral("first name")), std::nullopt);
    EXPECT_EQ(NewUserStation::NameProblem(QStringLiteral(" "), QStringLiteral("last name")), QStringLiteral("Please enter your last name."));
    // At 31 characters the name is one over the limit.
    EXPECT_EQ(NewUserStation::NameProblem(QString(31, QLatin1Char('a')), QStringLiteral("first name")),
              QStringLiteral("Your first name is longer than 30 characters."));
    EXPECT_EQ(NewUserStation::StateProblem(ts.session(), QStringLiteral("va")), std::nullopt);
    // The two-letter code is required, so the full state name fails although "va" passes. DX and
    // ALL are refused like an unknown code.
    for (const char* bad : {"", "XX", "DX", "ALL", "Virginia"})
        EXPECT_NE(NewUserStation::StateProblem(ts.session(), QLatin1String(bad)), std::nullopt) << bad;
}

} // namespace

} // namespace new_user_installation_test
