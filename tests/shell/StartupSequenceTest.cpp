// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/DatabaseCheckSchedule.h"
#include "core/Session.h"
#include "core/UnpostedStore.h"
#include "logging/FixedEntryKept.h"
#include "logging/MobileRunKept.h"
#include "platform/SqliteDatabase.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "shell/StartupContext.h"
#include "shell/StartupSequence.h"
#include "platform/SqliteError.h"
#include "support/FixtureBuilder.h"
#include "support/InterruptedCommit.h"
#include "support/TestParamName.h"
#include "support/TestSession.h"
#include "support/WithoutFileRights.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QMap>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace startup_sequence_test {

namespace {

// Every file of a folder (hidden ones too) with its bytes.
QMap<QString, QByteArray> snapshot(const QString& folder)
{
    // QMap sorts by name, so two snapshots compare equal with == only when the same names hold the
    // same bytes, whatever order the folder lists them in. A new, missing or renamed file shows up
    // as well as a changed one.
    QMap<QString, QByteArray> files;
    for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        QFile file(QDir(folder).filePath(name));
        // A file that cannot be opened still gets an entry, with a marker for its bytes, so it is
        // not mistaken for one that is absent.
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(unreadable)"));
    }
    return files;
}

// The seed is fixed, so each run of the tests damages a file with the same bytes and a failure can
// be repeated.
QByteArray noise(qsizetype size)
{
    QRandomGenerator random(20240611);
    // The array starts without defined contents; the loop below has to write each byte before it
    // is returned.
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// Ways a database file gets damaged: copied from something else, cut short, overwritten inside.
enum class Damage { NotADatabase, CutShort, GarbageInside, Emptied };

// The ASSERT macros return from the function they stand in, which is why this one returns void. A
// failure here marks the test as failed but does not stop the caller, which goes on to its next
// line.
void damage(const QString& path, Damage how)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    // Four pages is the least that makes the halves below meaningful. With 16,384 bytes, 16384 /
    // 4096 / 2 = 2, so CutShort leaves 8,192 bytes and GarbageInside starts at byte 8,192, well
    // clear of the header in the first page.
    ASSERT_GE(size, 4 * 4096);
    switch (how) {
    case Damage::NotADatabase:
        // The old contents go first, so nothing of the SQLite header is left in front of or behind
        // the noise.
        ASSERT_TRUE(file.resize(0));
        file.write(noise(8192));
        break;
    case Damage::CutShort:
        // As a copy that stopped half-way leaves it: whole pages, fewer than the header counts.
        ASSERT_TRUE(file.resize((size / 4096 / 2) * 4096));
        break;
    case Damage::GarbageInside:
        // One whole page in the middle of the file (pages are 4,096 bytes).
        file.seek((size / 4096 / 2) * 4096);
        // The write stays inside the file, so its length still fits the page count in the header.
        // In a file of four pages it covers bytes 8,192 to 12,287, and only a look at the pages
        // themselves can find it.
        file.write(noise(4096));
        break;
    case Damage::Emptied:
        // SQLite opens a file of zero bytes as a new, empty database without an error, so this
        // damage has to be noticed by something other than a failed open.
        ASSERT_TRUE(file.resize(0));
        break;
    }
}

// Writes the JSON straight to the path where UnpostedStore looks for this log and kind, so a test
// can begin with kept contacts without running the screen that keeps them. The log is given by its
// file name, not by its call.
void keep(const TestSession& ts, const QString& log, const char* kind, const QJsonObject& contents)
{
    QFile file(UnpostedStore::pathFor(ts.filePath(log), QLatin1String(kind)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(contents).toJson());
}

// A sequence run without screens: the hooks record what the screens would be asked to do.
class StartupSequenceTest : public ::testing::Test
{
protected:
    // Declared first, so it is built before the other members and destroyed after them.
    TestSession ts;
    // Goes into the context at each run, so a test can still set or change a hook up to the moment
    // it calls run.
    StartupHooks hooks;
    // One object for the whole test: steps are replaced on it before a run, and its timings are
    // read after.
    StartupSequence sequence;
    // What the hooks were asked, in order. It is not cleared between runs, so in a test that signs
    // in twice it holds the requests of both.
    QStringList asked;

    StartupSequenceTest()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).createLog(QStringLiteral("W1A"));
        // Only notes the length asked for and returns at once, so the three seconds of a sign-in
        // cost the tests no time.
        hooks.pause = [this](int ms) { asked << QStringLiteral("pause %1").arg(ms); };
        hooks.openMainMenu = [this] { asked << QStringLiteral("main menu"); };
        hooks.openTools = [this] { asked << QStringLiteral("tools"); };
        hooks.setMainCaption = [this](const QString& caption) { asked << QStringLiteral("caption ") + caption; };
        hooks.setSpotOptionMenus = [this](const TeamMate& mate) {
            asked << QStringLiteral("spot menus %1 %2").arg(mate.id).arg(mate.call);
        };
        hooks.unloadSignIn = [this] { asked << QStringLiteral("unload"); };
    }

    // Makes a new context for each call but keeps the session, the hooks and the sequence. A
    // second call in one test is therefore a later sign-in on the same data folder, with whatever
    // the first one left there.
    StartupSequence::Outcome run(const QString& call)
    {
        StartupContext ctx(ts.session(), hooks);
        ctx.call = call;
        ctx.versionCaptionText = QStringLiteral("Version: x");
        return sequence.run(ctx);
    }
};

TEST_F(StartupSequenceTest, SignsInAndOpensTheMainMenuLast)
{
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    // Comparing the whole list checks the order and also that nothing else was asked. Without a
    // team mate the id is 0 and the call is empty, hence the blank at the end of "spot menus 0 ".
    EXPECT_EQ(asked, (QStringList{QStringLiteral("spot menus 0 "), QStringLiteral("pause 3000"), QStringLiteral("main menu"),
                                  QStringLiteral("caption Vurida - W1A"), QStringLiteral("unload")}));
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    EXPECT_TRUE(ts.session().logDb().isAttached(QLatin1String(Session::CommonSchema)));

    // Every step is timed, in order.
    QStringList timed;
    for (const auto& t : sequence.timings())
        timed << t.name;
    // Equal lists mean that each step ran once, in the declared order, with none left out.
    EXPECT_EQ(timed, sequence.stepNames());
    // The folder is locked and its files checked before anything in it is renamed or saved.
    EXPECT_EQ(timed.first(), QStringLiteral("CheckDatabases"));
    EXPECT_EQ(timed.at(1), QStringLiteral("SaveLastUser"));
    EXPECT_EQ(timed.at(timed.size() - 2), QStringLiteral("UnloadSignIn"));
    EXPECT_EQ(timed.last(), QStringLiteral("TellKeptContacts"));
    EXPECT_LT(timed.indexOf(QStringLiteral("LinkCommonTables")), timed.indexOf(QStringLiteral("UpgradeDatabases")));
    EXPECT_LT(timed.indexOf(QStringLiteral("LoadBooksAndNeeds")), timed.indexOf(QStringLiteral("Pause")));
}

// Contacts kept when the program last ended wait on one screen of one log; sign-in names them,
// under whatever call the user signs in, and the screen that offers them.
TEST_F(StartupSequenceTest, SignInNamesTheContactsKeptForEveryLogAndTheirScreen)
{
    // A second log, so that one of the kept entries belongs to a call other than the one signing
    // in.
    FixtureBuilder(ts).createLog(QStringLiteral("K2B"));
    MobileRunKept kept;
    for (const char* call : {"W9XYZ", "K0ABC"})
        {
        MobileRunRow row;
        row.date = QDate(2026, 5, 1);
        row.time = QTime(10, 0);
        row.calls = QLatin1String(call);
        kept.rows.append(row);
    }
    keep(ts, QStringLiteral("County Hunter - K2B.mdb"), MobileRunKept::StoreName, kept.toJson());
    FixedEntryKept entry;
    entry.calls = QStringLiteral("W9XYZ");
    keep(ts, QStringLiteral("County Hunter - W1A.mdb"), FixedEntryKept::StoreName, entry.toJson());
    // The expected text is only a part of the message; the details for each log are checked on the
    // full text after the run.
    ts.prompt().expectTell(QStringLiteral("Kept when the program last ended, not yet posted"));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    // Has to stop the test when nothing was shown, because last() on an empty list is undefined.
    ASSERT_FALSE(ts.prompt().shown().isEmpty());
    // TellKeptContacts is the last step of the sequence, so its message is the last one shown.
    const QString told = ts.prompt().shown().last().text;
    EXPECT_TRUE(told.contains(QStringLiteral("K2B: %1, on the screen \"Log Entry - Mobile Run\" (Log > Mobile)").arg(kept.summary())))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("W1A: %1, on the screen \"Log Entry - Fixed\" (Log > Fixed)").arg(entry.summary())))
        << told.toStdString();
}

TEST_F(StartupSequenceTest, TheTemplateCallOpensToolsInsteadOfTheMainMenu)
{
    bool dateStampsChecked = false;
    // The real date-stamp step stays; a stand-in for the whole step shows it still runs in order.
    ASSERT_TRUE(sequence.replaceStep(QStringLiteral("CheckDateStamps"), [&](StartupContext&) {
        // Set through a reference to the local above, which outlives the run. Returning true lets
        // the sequence go on to the step that opens a screen.
        dateStampsChecked = true;
        return true;
    }));
    ASSERT_EQ(run(QStringLiteral("Vurida")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(dateStampsChecked);
    EXPECT_TRUE(asked.contains(QStringLiteral("tools")));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
}

TEST_F(StartupSequenceTest, AStepThatEndsTheProgramStopsTheSequence)
{
    // A step's return value decides whether the sequence goes on: false ends it with EndProgram,
    // and the steps behind it, the main menu among them, do not run.
    sequence.replaceStep(QStringLiteral("CheckDateStamps"), [](StartupContext&) { return false; });
    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    // The step that ended the sequence is timed too, so the last timing tells where sign-in
    // stopped. Other tests here rely on this.
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckDateStamps"));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
    // An unknown name is answered with false and replaces nothing. Tests that assert the result of
    // replaceStep are thereby warned when a step is renamed.
    EXPECT_FALSE(sequence.replaceStep(QStringLiteral("NoSuchStep"), [](StartupContext&) { return true; }));
}

TEST_F(StartupSequenceTest, LinksTheTeamMatesLogAndRestoresTheUsersCall)
{
    FixtureBuilder(ts).createLog(QStringLiteral("K0TM"));
    // Takes the place of the step that finds the team mate, so the test can choose one without
    // filling the directory. The later steps see only the ids and the call left in the session and
    // the context.
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.session.setCurrentCallId(11);
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    // Linking the mate's log must not leave the mate signed in: both the call and the id 11 set in
    // the replaced step have to be the user's when the sequence ends.
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    EXPECT_EQ(ts.session().currentCallId(), 11);
    // The mate's log has a connection of its own, and the shared tables must be attached to that
    // one as well as to the user's.
    EXPECT_TRUE(ts.session().logDb(QStringLiteral("K0TM")).isAttached(QLatin1String(Session::CommonSchema)));
    EXPECT_TRUE(asked.contains(QStringLiteral("spot menus 42 K0TM")));
}

TEST_F(StartupSequenceTest, AMissingTeamMateLogAnsweredNoEndsTheProgram)
{
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    // With the shared database gone, sign-in has something to ask about the user's log. K0TM gets
    // no log at all in this test.
    QFile::remove(ts.filePath(QStringLiteral("County Hunters - Common.mdb")));
    ts.session().closeAll();
    // The Yes for the user's log lets sign-in get as far as the team mate; the No for the mate's
    // log is what ends it.
    ts.prompt().expectAsk(QStringLiteral("'County Hunter - W1A'"), Prompt::Yes);
    ts.prompt().expectAsk(QStringLiteral("'County Hunter - K0TM'"), Prompt::No);

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    // Ending in the middle of the mate's log must still leave the user's call as the current one.
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
}

TEST_F(StartupSequenceTest, AFailingStepIsReportedAndSignInGoesOn)
{
    // The lambda needs its return type written out, because a body that only throws would be
    // deduced as returning void.
    sequence.replaceStep(QStringLiteral("SyncBookList"), [](StartupContext&) -> bool {
        throw SqliteError(1, QStringLiteral("no such table: Book List"));
    });
    // The exception does not leave the sequence: it becomes a message naming the step, and the
    // steps after it still run, unlike after a step that returns false.
    ts.prompt().expectTell(QStringLiteral("Has Occurred In Module: 'SyncBookList"));
    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
}

TEST_F(StartupSequenceTest, AModeStoredTwiceIsToldOnceAndTheModesStillLoad)
{
    {
        // The inner block closes this connection before sign-in opens the shared database itself.
        SqliteDatabase common(ts.filePath(QStringLiteral("County Hunters - Common.mdb")));
        // MAX without GROUP BY gives a single row, so exactly one mode is added, with the next
        // free id. LOWER turns 'SSB' into 'ssb', so the two rows differ only in case.
        common.exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) "
                                   "SELECT MAX([Mode ID]) + 1, LOWER((SELECT [Mode] FROM [Modes] WHERE [Mode] = 'SSB')), 'Phone' FROM [Modes]"));
    }
    ts.prompt().expectTell(QStringLiteral("The table 'Modes' of the shared database holds a mode more than once: ssb."));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
    const colModes& modes = ModeLists::of(ts.session()).modes.colModes();
    EXPECT_GT(modes.Count(), 2);
    // Looking up the doubled mode must give the spelling that was there first, not the 'ssb' added
    // above.
    EXPECT_EQ(modes.Item(QStringLiteral("SSB")).Mode(), QStringLiteral("SSB"));
}

TEST_F(StartupSequenceTest, ALogNamedInAnotherCaseIsOpenedUnderItsOwnName)
{
    // Only the case of the letters changes. The two checks at the end tell the names apart only on
    // a file system that does so too.
    QFile::rename(ts.filePath(QStringLiteral("County Hunter - W1A.mdb")), ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB")));
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - W1A.mdb"))));
    EXPECT_FALSE(QFileInfo::exists(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB"))));
}

TEST_F(StartupSequenceTest, ADamagedIndexOfTheLogIsRebuiltWithOneNoticeAndSignInGoesOn)
{
    const QString log = ts.filePath(QStringLiteral("County Hunter - W1A.mdb"));
    // The session lets go of the log first, so that the damage is done to a file it does not have
    // open.
    ts.session().closeAll();
    damageAnIndex(log);
    ts.prompt().expectTell(QStringLiteral("The indexes of '") + QDir::toNativeSeparators(log) + QStringLiteral("' were damaged"));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
    // The prefix main limits the check to the log's own file and leaves out the attached shared
    // database. SQLite answers with the single row 'ok' when it finds nothing wrong.
    EXPECT_EQ(ts.session().logDb().scalar(QStringLiteral("PRAGMA main.integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(StartupSequenceTest, TheFullCheckRunsAgainOnceItsLastRunIsOverAWeekOld)
{
    const QString log = ts.filePath(QStringLiteral("County Hunter - W1A.mdb"));
    // Taken from the session's clock in UTC and not from the computer's local date, so the test
    // does not shift around midnight.
    const QDate today = ts.session().clock().nowUtc().date();
    // Dates the last full check of both files, under their file names, so that neither is due for
    // another reason than the number of days given.
    const auto lastCheck = [&](int daysAgo) {
        for (const char* file : {"County Hunter - W1A.mdb", "County Hunters - Common.mdb"})
            ts.session().settings().setValue(QLatin1String(Session::AppName), QStringLiteral("Database Checks"), QLatin1String(file),
                                             today.addDays(-daysAgo).toString(Qt::ISODate));
    };
    ts.session().closeAll();
    damageAnIndex(log);
    // Exactly seven days is the last value that is not yet due. The damage is there but goes
    // unreported, and so it is still there for the second run.
    lastCheck(7);
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_TRUE(ts.prompt().shown().isEmpty()) << "checked a week ago: not yet due";

    ts.session().closeAll();
    // One day more and the check is due: the same damage is now found and repaired, with one
    // message.
    lastCheck(8);
    ts.prompt().expectTell(QStringLiteral("were damaged: they have been rebuilt"));
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
}

// The team mate's log gets the user's own checks: damage only the weekly full check finds is
// found in it too, once its last full check is over a week old.
TEST_F(StartupSequenceTest, TheTeamMatesLogGetsTheWeeklyFullCheckToo)
{
    const QString mateLog = FixtureBuilder(ts).createLog(QStringLiteral("K0TM"));
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    const QDate today = ts.session().clock().nowUtc().date();
    // The user's log and the shared database count as checked today, so the one message expected
    // below can only come from the mate's log.
    for (const char* file : {"County Hunter - W1A.mdb", "County Hunters - Common.mdb"})
        ts.session().settings().setValue(QLatin1String(Session::AppName), QStringLiteral("Database Checks"), QLatin1String(file),
                                         today.toString(Qt::ISODate));
    ts.session().settings().setValue(QLatin1String(Session::AppName), QStringLiteral("Database Checks"), QFileInfo(mateLog).fileName(),
                                     today.addDays(-8).toString(Qt::ISODate));
    ts.session().closeAll();
    damageAnIndex(mateLog);
    ts.prompt().expectTell(QStringLiteral("The indexes of '") + QDir::toNativeSeparators(mateLog) + QStringLiteral("' were damaged"));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    // Reads the mate's log through its own connection, which shows that the rebuilt file is the
    // one that was linked.
    EXPECT_EQ(ts.session().logDb(QStringLiteral("K0TM")).scalar(QStringLiteral("PRAGMA main.integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(StartupSequenceTest, ADiskTooFullStopsSignInWithOneMessageNamingIt)
{
    const auto before = snapshot(ts.folder());
    // Replaces the real look at the disk. 20 * 1024 bytes is what the message has to give as 20
    // KB.
    hooks.freeBytes = [](const QString&) { return qint64(20 * 1024); };
    ts.prompt().expectTell(QStringLiteral("that holds the data folder '") + QDir::toNativeSeparators(ts.folder())
                           + QStringLiteral("' is full: 20 KB are free"));

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    // CheckDatabases is the first step, so nothing that saves or renames has run yet.
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckDatabases"));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
    // Closed before the second snapshot, so that whatever the session keeps in the folder only
    // while it is open does not count as a difference.
    ts.session().closeAll();
    EXPECT_EQ(snapshot(ts.folder()), before);
}

// The log's page-by-page check and its data fix that reads every QSO ("75" filed as 80 m) run
// once per program version: again only when the program did not end cleanly since, or the file
// changed after it did.
TEST_F(StartupSequenceTest, FullChecksAndDataFixesRunOncePerVersionOrAfterAnUncleanEnd)
{
    // Each case signs in once, closes in its own way, puts the old band back and signs in again.
    // Whether the band is then corrected shows whether the checks and fixes ran.
    struct Case
    {
        const char* what;
        bool cleanEnd;
        bool otherVersion;
        bool changedSince;
        // Whether the second sign-in must turn '75' into '80' again.
        bool fixed;
    } cases[] = {
        {"ended cleanly, unchanged", true, false, false, false},
        {"ended without closing the log", false, false, false, true},
        {"ended cleanly under another version", true, true, false, true},
        {"changed after the clean end", true, false, true, true},
    };
    const QString log = ts.filePath(QStringLiteral("County Hunter - W1A.mdb"));
    // Opens and closes its own connection on each call, so that reading the band does not keep the
    // log open between the steps of a case.
    const auto band = [&] {
        SqliteDatabase db(log);
        return db.scalar(QStringLiteral("SELECT [Band] FROM [QSO - Master] WHERE [QSO ID] = 1")).toString();
    };
    {
        SqliteDatabase db(log);
        db.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Mode], [Band]) VALUES (1, 'W2DEF', 1500, 'CW', '75')"));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The first sign-in of each turn has to find the log due and correct it; otherwise the
        // second would prove nothing.
        ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
        ASSERT_EQ(band(), QStringLiteral("80"));
        ts.session().closeAll();
        // Written only after the session has closed the log. Without it the log counts as not
        // cleanly ended, and a record from an earlier turn must not count in its place.
        if (c.cleanEnd)
            DatabaseCheckSchedule::closedCleanly(ts.settings(), ts.folder());
        if (c.otherVersion) {
            const QString app = QStringLiteral("ZELOR Vurida"), section = QStringLiteral("Clean Closes"), key = QFileInfo(log).fileName();
            // The record has four parts, joined by '|'. Only the second is exchanged for another
            // version, so nothing else in it can be the reason for the new check.
            QStringList record = ts.settings().value(app, section, key).split(QLatin1Char('|'));
            ASSERT_EQ(record.size(), 4);
            record[1] = QStringLiteral("0.0.1");
            ts.settings().setValue(app, section, key, record.join(QLatin1Char('|')));
        }
        // The old band comes back with the file's size; its time too, unless it counts as a change.
        const QDateTime modified = QFileInfo(log).lastModified();
        {
            SqliteDatabase db(log);
            db.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = '75' WHERE [QSO ID] = 1"));
        }
        if (!c.changedSince) {
            // Qt sets a file's time only while the file is open. The time was read before the
            // update, so the edit leaves no trace in size or time and the log looks unchanged.
            QFile file(log);
            ASSERT_TRUE(file.open(QIODevice::ReadWrite));
            ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
        }
        ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
        // In the first case '75' stays, because the fix did not run; in the other three it is '80'
        // again.
        EXPECT_EQ(band(), c.fixed ? QStringLiteral("80") : QStringLiteral("75"));
        // Each case starts from a log that is due.
        ts.session().closeAll();
        {
            SqliteDatabase db(log);
            // This edit keeps its new file time, so the log counts as changed since the last clean
            // end, and the next turn finds a '75' to correct.
            db.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = '75' WHERE [QSO ID] = 1"));
        }
    }
}

struct DamagedFile
{
    const char* file;
    Damage damage;
    // The words that must follow "cannot be used: " in the notice.
    const char* cause;
};

// GoogleTest takes only letters, digits and underscores in these names, and each must be unique in
// its suite. The file name is therefore converted and the kind of damage added to it.
std::string damagedFileName(const ::testing::TestParamInfo<DamagedFile>& info)
{
    // Indexed by the value of Damage, so the order must match the enum: CutShort is 1 and gives
    // the second name. A new kind needs an entry here and in the same list for the mate's log.
    static const char* const names[] = {"NotADatabase", "CutShort", "GarbageInside", "Emptied"};
    return TestParamName(QString::fromLatin1(info.param.file)) + "_" + names[int(info.param.damage)];
}

class DamagedDatabase : public StartupSequenceTest, public ::testing::WithParamInterface<DamagedFile>
{
};

TEST_P(DamagedDatabase, IsRefusedWithOneNoticeAndNothingIsWritten)
{
    const QString path = ts.filePath(QString::fromLatin1(GetParam().file));
    // The damage comes before the snapshot, so the comparison at the end asks that the damaged
    // file be left exactly as it was found.
    damage(path, GetParam().damage);
    const auto before = snapshot(ts.folder());
    ts.prompt().expectTell(QDir::toNativeSeparators(path) + QStringLiteral("' cannot be used: ") + QLatin1String(GetParam().cause));

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);

    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_EQ(sequence.timings().last().name, QStringLiteral("CheckDatabases"));
    EXPECT_FALSE(asked.contains(QStringLiteral("main menu")));
    ts.session().closeAll();
    EXPECT_EQ(snapshot(ts.folder()), before);
}

// Emptied is listed for the log only. An empty shared database is not refused but asked about,
// which SharedDatabaseLeftOut covers.
INSTANTIATE_TEST_SUITE_P(
    LogAndShared, DamagedDatabase,
    ::testing::Values(DamagedFile{"County Hunter - W1A.mdb", Damage::NotADatabase, "it is not a database"},
                      DamagedFile{"County Hunter - W1A.mdb", Damage::CutShort, "it is cut short"},
                      DamagedFile{"County Hunter - W1A.mdb", Damage::GarbageInside, "it is damaged"},
                      DamagedFile{"County Hunter - W1A.mdb", Damage::Emptied, "it is empty, not a log"},
                      DamagedFile{"County Hunters - Common.mdb", Damage::NotADatabase, "it is not a database"},
                      DamagedFile{"County Hunters - Common.mdb", Damage::CutShort, "it is cut short"},
                      DamagedFile{"County Hunters - Common.mdb", Damage::GarbageInside, "it is damaged"}),
    damagedFileName);

struct DamagedMateLog
{
    Damage damage;
    const char* cause;
};

// The file is the same in each case here, so the kind of damage alone makes the name unique.
std::string damagedMateLogName(const ::testing::TestParamInfo<DamagedMateLog>& info)
{
    static const char* const names[] = {"NotADatabase", "CutShort", "GarbageInside", "Emptied"};
    return names[int(info.param.damage)];
}

class DamagedTeamMateLog : public StartupSequenceTest, public ::testing::WithParamInterface<DamagedMateLog>
{
};

TEST_P(DamagedTeamMateLog, IsRefusedBeforeItIsLinked)
{
    const QString mateLog = FixtureBuilder(ts).createLog(QStringLiteral("K0TM"));
    damage(mateLog, GetParam().damage);
    sequence.replaceStep(QStringLiteral("LoadCountyHunters"), [](StartupContext& ctx) {
        ctx.teamMate = {42, QStringLiteral("K0TM")};
        return true;
    });
    // Only the mate's file is compared. The user's own files have passed their checks by then, and
    // the steps before the mate's log may write to them.
    const QByteArray before = snapshot(ts.folder()).value(QFileInfo(mateLog).fileName());
    ts.prompt().expectTell(QStringLiteral("County Hunter - K0TM.mdb' cannot be used: ") + QLatin1String(GetParam().cause));

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    // The refusal comes while the mate's log is being dealt with, and the user's call must be
    // current again afterwards.
    EXPECT_EQ(ts.session().currentCall(), QStringLiteral("W1A"));
    ts.session().closeAll();
    EXPECT_EQ(snapshot(ts.folder()).value(QFileInfo(mateLog).fileName()), before);
}

// Unlike the shared database, an empty file in place of the mate's log is refused, just as for the
// user's own log.
INSTANTIATE_TEST_SUITE_P(TeamMate, DamagedTeamMateLog,
                         ::testing::Values(DamagedMateLog{Damage::NotADatabase, "it is not a database"},
                                           DamagedMateLog{Damage::CutShort, "it is cut short"},
                                           DamagedMateLog{Damage::GarbageInside, "it is damaged"},
                                           DamagedMateLog{Damage::Emptied, "it is empty, not a log"}),
                         damagedMateLogName);

TEST_F(StartupSequenceTest, ADamagedLogUnderAnotherSpellingIsRefusedAndKeepsItsName)
{
    const QString found = ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB"));
    ts.session().closeAll();
    ASSERT_TRUE(QFile::rename(ts.filePath(QStringLiteral("County Hunter - W1A.mdb")), found));
    damage(found, Damage::NotADatabase);
    const auto before = snapshot(ts.folder());
    // The settings are compared separately, by their own path, so that a last user saved too early
    // is noticed wherever that file lies. If there is none, the marker "(none)" stands for it both
    // times.
    QFile settingsFile(ts.settings().path());
    const QByteArray settingsBefore = settingsFile.open(QIODevice::ReadOnly) ? settingsFile.readAll() : QByteArray("(none)");
    // Closed so that it can be opened again after the run and read from the start.
    settingsFile.close();
    ts.prompt().expectTell(QStringLiteral("COUNTY HUNTER - W1A.MDB' cannot be used: it is not a database"));

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);

    EXPECT_EQ(ts.prompt().shown().size(), 1);
    ts.session().closeAll();
    // The names are the keys of the snapshot, so this also proves that the log was not renamed to
    // its usual spelling.
    EXPECT_EQ(snapshot(ts.folder()), before);
    EXPECT_EQ(settingsFile.open(QIODevice::ReadOnly) ? settingsFile.readAll() : QByteArray("(none)"), settingsBefore);
}

// A save cut off half-way (a kill while a commit grew the log) is undone by SQLite when the log
// is next opened; sign-in goes ahead on it.
TEST_F(StartupSequenceTest, ALogWithAnUnfinishedSaveSignsIn)
{
    const QString log = ts.filePath(QStringLiteral("County Hunter - W1A.mdb"));
    ts.session().closeAll();
    // The blob of 300,000 bytes needs more than 73 pages of 4,096 bytes, so the commit has to make
    // the file grow. The helper returns an empty text when it succeeds and otherwise what went
    // wrong.
    const QString made = leaveInterruptedCommit(
        log, QStringLiteral("CREATE TABLE Unfinished (x); INSERT INTO Unfinished VALUES (zeroblob(300000))"));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    // SQLite rolls back from this journal at the next open. If it were not there, the test would
    // only sign in to an ordinary log.
    ASSERT_TRUE(QFileInfo::exists(log + QStringLiteral("-journal")));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    EXPECT_TRUE(ts.prompt().shown().isEmpty());
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
    // The table belonged to the save that was cut off, so it must be gone once the log has been
    // rolled back.
    EXPECT_FALSE(ts.session().logDb().tableExists(QStringLiteral("Unfinished")));
}

} // namespace

namespace {

// The shared database as a copy can leave it: not there at all, or an empty file.
class SharedDatabaseLeftOut : public StartupSequenceTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(SharedDatabaseLeftOut, AnsweredYesIsOneMessageAndItsStepsAreSkipped)
{
    const QString common = ts.filePath(QStringLiteral("County Hunters - Common.mdb"));
    // Removed in both cases; for the empty one a new file without tables is made in its place.
    QFile::remove(common);
    const bool emptyFile = GetParam();
    if (emptyFile)
        ts.createDatabase(QStringLiteral("County Hunters - Common.mdb"));
    ts.session().closeAll();
    const auto before = snapshot(ts.folder());
    ts.prompt().expectAsk(QStringLiteral("without copying 'County Hunter - Common'"), Prompt::Yes);

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    // Several steps need the shared database, but the one answer must hold for all of them,
    // without a further question or error message.
    EXPECT_EQ(ts.prompt().shown().size(), 1);
    EXPECT_TRUE(asked.contains(QStringLiteral("main menu")));
    // Nothing was made in place of the missing file, and an empty one stays empty.
    ts.session().closeAll();
    // A missing file gives the marker on both sides. If sign-in had made one, even of zero bytes,
    // its contents would differ from "(none)".
    EXPECT_EQ(snapshot(ts.folder()).value(QStringLiteral("County Hunters - Common.mdb"), QByteArray("(none)")),
              before.value(QStringLiteral("County Hunters - Common.mdb"), QByteArray("(none)")));
}

INSTANTIATE_TEST_SUITE_P(Shared, SharedDatabaseLeftOut, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "EmptyFile" : "Missing"); });

} // namespace

namespace {

// Restores a folder's permissions when the test ends, so its temporary folder can go.
class ReadOnlyFolder
{
public:
    // The old permissions are read while the members are being set up, before the body changes
    // them. The execute rights stay, because without them the files in the folder could not be
    // reached at all.
    explicit ReadOnlyFolder(const QString& path)
        : m_path(path)
        , m_permissions(QFile(path).permissions())
    {
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                        | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther);
    }
    ~ReadOnlyFolder() { QFile::setPermissions(m_path, m_permissions); }

    // Whether the folder's permissions stop this process from writing there.
    bool effective() const
    {
        // Tries a real write, since the permission bits alone do not tell what a process with
        // root's rights may do.
        QFile probe(QDir(m_path).filePath(QStringLiteral("probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return true;
        // If the write did succeed, the probe must not stay behind and turn up in a later
        // snapshot.
        probe.remove();
        return false;
    }

private:
    QString m_path;
    QFileDevice::Permissions m_permissions;
};

TEST_F(StartupSequenceTest, AReadOnlyDataFolderIsOneMessage)
{
    ts.session().closeAll();
    // Declared before asAUser, so it is destroyed after it: the process has its rights back before
    // the folder's permissions are restored.
    const ReadOnlyFolder readOnly(ts.folder());
    // Root, as the tests may run, writes into read-only folders unless it gives up that right.
    const WithoutFileRights asAUser;
    ASSERT_TRUE(readOnly.effective()) << "the folder can be written";
    const auto before = snapshot(ts.folder());
    ts.prompt().expectTell(QStringLiteral("is read-only"));

    EXPECT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::EndProgram);

    EXPECT_EQ(ts.prompt().shown().size(), 1);
    // value(0) gives an empty entry when no message was shown, so the test fails here instead of
    // reading past the end of the list.
    EXPECT_TRUE(ts.prompt().shown().value(0).text.contains(QDir::toNativeSeparators(ts.folder())));
    ts.session().closeAll();
    EXPECT_EQ(snapshot(ts.folder()), before);
}

} // namespace

namespace {

// A station's YL row whose station is not in the directory, written after the first orphan
// clean-up of a later sign-in by the log's own connection (true) or by another connection to
// the shared database.
class OrphanWrittenBetweenCleanUps : public StartupSequenceTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(OrphanWrittenBetweenCleanUps, GoesInTheSecondCleanUp)
{
    // An ordinary sign-in first, so that the one being tested is a later one, on a folder that has
    // already been through all the steps.
    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);
    const bool ownConnection = GetParam();
    const QString orphan = QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (987654321)");
    // This step is used because it runs between the two clean-ups. The other connection is a
    // temporary that closes at the end of its statement, so its row is in the shared file before
    // the next step starts.
    ASSERT_TRUE(sequence.replaceStep(QStringLiteral("FileAttributes"), [&](StartupContext& ctx) {
        if (ownConnection)
            ctx.session.logDb().exec(orphan);
        else
            SqliteDatabase(ctx.session.commonPath()).exec(orphan);
        return true;
    }));

    ASSERT_EQ(run(QStringLiteral("W1A")), StartupSequence::Outcome::Completed);

    // Counted through the log's connection, where the shared tables are attached. The row must be
    // gone whichever connection wrote it.
    EXPECT_EQ(ts.session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 987654321")).toLongLong(), 0);
}

INSTANTIATE_TEST_SUITE_P(Writer, OrphanWrittenBetweenCleanUps, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return std::string(info.param ? "OwnConnection" : "AnotherConnection"); });

} // namespace

} // namespace startup_sequence_test
