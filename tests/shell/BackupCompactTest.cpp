// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "shell/BackupCompact.h"
#include "ShellTestSupport.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <stdexcept>

namespace backup_compact_test {

namespace {

const QString kUser = QStringLiteral("K1ABC");
// Has a log of its own in the fixture folder but is never signed in. It becomes the team mate just
// where a test builds its object through withMate(); the tests that construct BackupCompact
// directly run without one.
const QString kMate = QStringLiteral("W2DEF");

// A file that cannot be opened reads as an empty array, the same result as an empty file, so
// comparing two results tells contents apart but not why one is empty.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Gives a test a signed-in user and a second log in one folder, which is both where the working
// files lie and where backups are looked for. BackupCompact objects are built over the shared
// session, so a test can prepare files with touch(), run, and then ask the same object or the disk
// what happened. The expected serials start at 0001, which holds only while the folder has no
// backups at the outset.
class BackupCompactTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.createLog(kMate);
        fixtures.signIn(kUser);
        session().setUserCall(kUser);
    }

    Session& session() { return t.session(); }
    QString inFolder(const QString& name) const { return t.filePath(name); }
    // Makes an empty file, and empties one that already exists. The ASSERT leaves this helper
    // alone, not the calling test, which carries on with the failure recorded.
    void touch(const QString& name)
    {
        QFile file(inFolder(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    BackupCompact withMate()
    {
        BackupCompact backup(session());
        backup.setTeamMate(kMate, 1500);
        return backup;
    }
    // The order is fixed because the failure test pairs these paths with the bytes it saved by
    // position.
    QStringList workingFiles() { return {session().commonPath(), session().logPath(kUser), session().logPath(kMate)}; }

    TestSession t;
};

} // namespace

TEST_F(BackupCompactTest, EachRunGivesEveryFileTheNextSerial)
{
    BackupCompact backup = withMate();
    ASSERT_TRUE(backup.run());
    // The second run uses the same object, so it has to see the files the first one wrote to
    // arrive at 0002.
    ASSERT_TRUE(backup.run());

    EXPECT_TRUE(backup.backupFlag());
    // Common backups begin with "County Hunters - Common", in the plural, while a user's begin
    // with "County Hunter - " and the call. Both lists come back with the lowest serial first.
    EXPECT_EQ(backup.commonBackups(), (QStringList{QStringLiteral("County Hunters - Common - Backup - 0001.mdb"),
                                                   QStringLiteral("County Hunters - Common - Backup - 0002.mdb")}));
    EXPECT_EQ(backup.userBackups(), (QStringList{QStringLiteral("County Hunter - K1ABC - Backup - 0001.mdb"),
                                                 QStringLiteral("County Hunter - K1ABC - Backup - 0002.mdb")}));
    EXPECT_EQ(backup.teamMateBackups().size(), 2);
    EXPECT_EQ(backup.commonNote(), QStringLiteral("Number Of Common Backups: 2"));
    EXPECT_EQ(backup.userNote(), QStringLiteral("Number Of K1ABC Backups: 2"));
    EXPECT_EQ(backup.teamMateHeading(), QStringLiteral("County Hunter - W2DEF - Backups"));
}

struct SerialCase
{
    // Becomes the last part of the test's name through the generator that closes the table, so it
    // must be unique there and hold nothing but letters, digits or underscores.
    const char* name;
    QStringList existing;
    int serial;
};

// The fixture already derives from testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class NextSerial : public BackupCompactTest, public ::testing::WithParamInterface<SerialCase>
{
};

TEST_P(NextSerial, IsTheHighestOfTheThreeListsPlusOne)
{
    for (const QString& name : GetParam().existing)
        touch(name);
    // The names are asked for without a run, so the empty files are enough: their names decide the
    // serial, not their contents.
    const BackupCompact::Names names = withMate().GetNextBackupNames();
    EXPECT_EQ(names.serial, GetParam().serial);
    // Four is the least width, not a limit: 8 becomes 0008, while 10000 keeps its five digits.
    const QString number = QStringLiteral("%1").arg(GetParam().serial, 4, 10, QLatin1Char('0'));
    EXPECT_EQ(names.user, inFolder(QStringLiteral("County Hunter - K1ABC - Backup - ") + number + QStringLiteral(".mdb")));
    EXPECT_EQ(names.teamMate, inFolder(QStringLiteral("County Hunter - W2DEF - Backup - ") + number + QStringLiteral(".mdb")));
    EXPECT_EQ(names.common, inFolder(QStringLiteral("County Hunters - Common - Backup - ") + number + QStringLiteral(".mdb")));
}

// One serial serves the three names, so the highest number found in whichever list wins: a common
// 0007 beside a user's 0004 gives 8, and a team mate's 0012 beside a user's 0003 gives 13.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextSerial,
    ::testing::Values(SerialCase{"NoBackups", {}, 1},
                      SerialCase{"SharedAheadOfUser",
                                 {QStringLiteral("County Hunters - Common - Backup - 0007.mdb"), QStringLiteral("County Hunter - K1ABC - Backup - 0004.mdb")},
                                 8},
                      SerialCase{"TeamMateAhead",
                                 {QStringLiteral("County Hunter - W2DEF - Backup - 0012.mdb"), QStringLiteral("County Hunter - K1ABC - Backup - 0003.mdb")},
                                 13},
                      // Name order puts 10000 before 9999; the serials are compared as numbers.
                      SerialCase{"PastFourDigits",
                                 {QStringLiteral("County Hunter - K1ABC - Backup - 9999.mdb"), QStringLiteral("County Hunter - K1ABC - Backup - 0002.mdb")},
                                 10000},
                      SerialCase{"FiveDigitsRead",
                                 {QStringLiteral("County Hunter - K1ABC - Backup - 9999.mdb"), QStringLiteral("County Hunter - K1ABC - Backup - 10000.mdb")},
                                 10001}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BackupCompactTest, UnreadableSerialIsAnErrorNamingTheFile)
{
    // The name fits the pattern of a user's backup, but "old" stands where the number belongs.
    touch(QStringLiteral("County Hunter - K1ABC - Backup - old.mdb"));
    t.prompt().expectTell(QStringLiteral("County Hunter - K1ABC - Backup - old.mdb"));
    BackupCompact backup(session());
    // Raised beforehand, so that finding it false afterwards proves the failed run lowered it and
    // that it was not merely never set.
    backup.setBackupFlag(true);
    EXPECT_FALSE(backup.run());
    EXPECT_FALSE(backup.backupFlag());
    EXPECT_EQ(backup.commonBackups(), QStringList());
}

TEST_F(BackupCompactTest, FailureAfterTheFirstBackupLeavesEveryWorkingFileAsItWas)
{
    // A successful run empties this work table, so the row gives the run something to change. Had
    // it cleared the table before failing, the log's bytes would differ below.
    session().logDb().exec(QStringLiteral("INSERT INTO [Temp - Log] DEFAULT VALUES"));
    QList<QByteArray> before;
    for (const QString& path : workingFiles())
        before << bytesOf(path);
    BackupCompact backup = withMate();
    backup.setBackupFlag(true);
    // The hook is called with the name of the step reached, and throwing from it stands in for a
    // full disk. At this point the common database has been copied and the run has still to
    // finish.
    backup.setCheckpointHook([](const QString& checkpoint) {
        if (checkpoint == QLatin1String("Backed Up Common Database"))
            throw std::runtime_error("disk full");
    });
    // The message is built from the last checkpoint, an error number and the text of the
    // exception, one to a line.
    t.prompt().expectTell(QStringLiteral("Backed Up Common Database\r\nError: 1\r\ndisk full"));

    EXPECT_FALSE(backup.run());

    EXPECT_FALSE(backup.backupFlag());
    for (int i = 0; i < workingFiles().size(); ++i)
        EXPECT_EQ(bytesOf(workingFiles().at(i)), before.at(i)) << qPrintable(workingFiles().at(i));
    // The copies of the failed run go with it, so the next run starts at 0001 again.
    EXPECT_EQ(backup.commonBackups(), QStringList());
    EXPECT_EQ(backup.GetNextBackupNames().serial, 1);
}

TEST_F(BackupCompactTest, CompactedFilesAreSoundHoldTheSameRowsAndTheBackupsTheOldOnes)
{
    // This reference is used again after the run, so the session must keep the same database
    // object while the file beneath it is compacted.
    SqliteDatabase& log = session().logDb();
    log.exec(QStringLiteral("INSERT INTO [Temp - Log] DEFAULT VALUES"));
    for (int i = 1; i <= 300; ++i)
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID]) VALUES (?, ?, 2100, 595)"),
                 {i, QStringLiteral("K1ABC%1").arg(i).repeated(3)});
    // Deleting 200 of the 300 rows leaves unused pages in the file, which SQLite keeps until the
    // file is rebuilt. The check on the next line makes sure there really is something to compact;
    // otherwise a free list of 0 after the run would prove nothing.
    log.exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [QSO ID] > 100"));
    ASSERT_GT(log.scalar(QStringLiteral("PRAGMA main.freelist_count")).toInt(), 0);
    // Counted before the run, since the common database is compacted too and must not lose rows.
    const qint64 stations = session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();

    BackupCompact backup = withMate();
    ASSERT_TRUE(backup.run());

    EXPECT_EQ(log.scalar(QStringLiteral("PRAGMA main.integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(log.scalar(QStringLiteral("PRAGMA main.freelist_count")).toInt(), 0);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 100);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Temp - Log]")).toInt(), 0);
    EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong(), stations);
    // The backup keeps the log as it was, work tables included.
    SqliteDatabase copy(inFolder(QStringLiteral("County Hunter - K1ABC - Backup - 0001.mdb")), SqliteDatabase::Mode::ReadOnly);
    EXPECT_EQ(copy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 100);
    EXPECT_EQ(copy.scalar(QStringLiteral("SELECT COUNT(*) FROM [Temp - Log]")).toInt(), 1);
    // The mask leaves just the two read bits for group and others, and neither may be set on a
    // backup.
    EXPECT_EQ(QFileInfo(copy.path()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());
}

TEST_F(BackupCompactTest, ADamagedIndexIsRebuiltWithOneNoticeBeforeTheBackup)
{
    // The file is altered directly on disk, so the session lets go of it first and the run has to
    // open the damaged log anew.
    session().closeAll();
    damageAnIndex(session().logPath(kUser));
    t.prompt().expectTell(QStringLiteral("The indexes of '") + QDir::toNativeSeparators(session().logPath(kUser)) + QStringLiteral("' were damaged"));
    BackupCompact backup = withMate();
    ASSERT_TRUE(backup.run());
    t.prompt().verify();
    EXPECT_EQ(t.prompt().shown().size(), 1);
    // Cuts the four characters of ".mdb" off the log's path and puts the backup suffix in their
    // place, so the backup is expected beside the log.
    const QString copy = session().logPath(kUser).chopped(4) + QStringLiteral(" - Backup - 0001.mdb");
    ASSERT_TRUE(QFileInfo::exists(copy)) << copy.toStdString();
    SqliteDatabase backupCopy(copy);
    // A sound copy shows that the index was rebuilt before the backup was taken; a repair made
    // later would have left the damage in the copy.
    EXPECT_EQ(backupCopy.scalar(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(session().logDb().scalar(QStringLiteral("PRAGMA main.integrity_check")).toString(), QStringLiteral("ok"));
}

TEST_F(BackupCompactTest, LockFileOfTheLogIsNamedWhenTheFrameOpens)
{
    BackupCompact backup(session());
    EXPECT_EQ(backup.lockFileNotice(), QString());
    touch(QStringLiteral("County Hunter - K1ABC.ldb"));
    // The same object answered with an empty text a moment ago, so the folder must be looked at on
    // each call and not once at construction.
    const QString notice = backup.lockFileNotice();
    EXPECT_TRUE(notice.startsWith(QStringLiteral("File: \r\n"))) << qPrintable(notice);
    EXPECT_TRUE(notice.contains(QStringLiteral("County Hunter - K1ABC.ldb\r\n still exists.")));
    EXPECT_TRUE(notice.endsWith(QStringLiteral("before you do any reports or recalculate any books")));
}

} // namespace backup_compact_test
