// SPDX-License-Identifier: GPL-3.0-or-later
// The durable writes themselves: a folder that cannot be synced is reported, links are followed
// to the file they lead to, work files a crash left are cleared without touching anything else,
// and a save file leaves the old file or puts the new one in place whole.
#include "platform/DurableFile.h"
#include "platform/DurableSaveFile.h"
#include "support/FaultyDisk.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace durable_file_test {

namespace {

// Gives a marker text instead of an empty array when the file cannot be opened, so a lost file is
// never mistaken for an empty one in a comparison.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Writes with a plain QFile, so a disk swapped in through setDisk has no say here. A failed ASSERT
// leaves only this helper; the calling test goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// The real disk, except that syncing a folder fails.
class FolderSyncFails : public DurableFile::Disk
{
public:
    // The object is the disk in use for as long as it lives, so it has to be declared before the
    // calls it should affect. The destructor sets null, not an earlier disk, so two such objects
    // must not overlap.
    FolderSyncFails() { DurableFile::setDisk(this); }
    ~FolderSyncFails() override { DurableFile::setDisk(nullptr); }
    // Goes to realDisk() by name because the disk in use is this object itself.
    bool syncFile(const QString& path) override { return DurableFile::realDisk().syncFile(path); }
    bool syncFolder(const QString&) override { return false; }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        return DurableFile::realDisk().rename(work, target, replace);
    }
};

class DurableFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path(const QString& name) const { return dir.filePath(name); }
    // Hidden and system entries are listed too, so a leftover work file or a link that leads
    // nowhere would show up. Folders are left out.
    QStringList names() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name); }
};

TEST_F(DurableFileTest, AFolderThatCannotBeSyncedIsReportedByEveryWay)
{
    writeBytes(path(QStringLiteral("a")), "old");
    const FolderSyncFails disk;
    writeBytes(path(QStringLiteral("a.work")), "new");
    // The rename is passed on to the real disk, so the false result comes from the folder sync.
    // moveInto answers with a bool, while writeOver and copyOver return a text that is empty on
    // success.
    EXPECT_FALSE(DurableFile::moveInto(path(QStringLiteral("a.work")), path(QStringLiteral("a")), true));
    EXPECT_FALSE(DurableFile::writeOver("newer", path(QStringLiteral("a")), QFileDevice::ReadOwner | QFileDevice::WriteOwner).isEmpty());
    EXPECT_FALSE(DurableFile::copyOver(path(QStringLiteral("a")), path(QStringLiteral("b")), path(QStringLiteral("b.copying")),
                                       QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                     .isEmpty());
    DurableSaveFile file(path(QStringLiteral("c")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("text");
    EXPECT_FALSE(file.commit());
    // The wording is checked so that a failure for some other reason does not pass for this one.
    EXPECT_TRUE(file.errorString().contains(QStringLiteral("folder"))) << file.errorString().toStdString();
}

// A disk that fills up part way through is called full, and the old file stays; a new file whose
// folder could not be synced is in place, and says so.
TEST_F(DurableFileTest, AFullDiskIsCalledSoAndAFileInPlaceSaysSo)
{
    writeBytes(path(QStringLiteral("a")), "old");
    {
        // The inner block ends this disk before the second one below is made, so the limit set
        // here does not reach the folder sync case.
        FaultyDisk disk;
        // Room for 3 bytes against the 8 of "new text": the write fails part way and returns -1.
        disk.fullAfter(3);
        DurableSaveFile file(path(QStringLiteral("a")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_EQ(file.write("new text"), -1);
        // The commit must still refuse after the failed write, and the reason must outlast it:
        // errorString() is read only afterwards.
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.errorString(), QStringLiteral("the disk is full"));
        EXPECT_FALSE(file.inPlace());
        EXPECT_EQ(bytesOf(path(QStringLiteral("a"))), QByteArray("old"));
        // Checked while the save file object is still alive, so the work file is already gone
        // after the failed commit, not just after the destructor.
        EXPECT_EQ(names(), QStringList{QStringLiteral("a")});

        disk.fullAfter(0);
        const QString why = DurableFile::writeOver("newer", path(QStringLiteral("a")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // writeOver puts the path as it was given into its message; the save file's errorString()
        // holds the bare cause.
        EXPECT_EQ(why, QStringLiteral("'%1' cannot be written: the disk is full").arg(path(QStringLiteral("a"))));
        EXPECT_EQ(bytesOf(path(QStringLiteral("a"))), QByteArray("old"));
        EXPECT_EQ(names(), QStringList{QStringLiteral("a")});
    }
    FaultyDisk disk;
    disk.folderSyncFails();
    DurableSaveFile file(path(QStringLiteral("a")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new");
    EXPECT_FALSE(file.commit());
    // A false commit() alone does not mean the old file is still there. Here the rename went
    // through and only the folder sync failed, so a caller needs inPlace() to tell the two apart.
    EXPECT_TRUE(file.inPlace());
    EXPECT_EQ(bytesOf(path(QStringLiteral("a"))), QByteArray("new"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("a")});
}

TEST_F(DurableFileTest, AChainOfLinksStaysAndTheFileAtItsEndIsReplaced)
{
    QDir().mkpath(path(QStringLiteral("kept")));
    writeBytes(path(QStringLiteral("kept/Vurida.ini")), "old");
    ASSERT_TRUE(QFile::link(path(QStringLiteral("kept/Vurida.ini")), path(QStringLiteral("second"))));
    // The chain runs first, second, kept/Vurida.ini. A rename onto the name "first" itself would
    // turn that link into an ordinary file, which the isSymLink checks would catch.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("second")), path(QStringLiteral("first"))));
    ASSERT_TRUE(DurableFile::writeOver("by writeOver", path(QStringLiteral("first")), QFileDevice::ReadOwner | QFileDevice::WriteOwner)
                    .isEmpty());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("first"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("second"))).isSymLink());
    EXPECT_EQ(bytesOf(path(QStringLiteral("kept/Vurida.ini"))), QByteArray("by writeOver"));

    DurableSaveFile file(path(QStringLiteral("first")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("by a save file");
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("first"))).isSymLink());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("second"))).isSymLink());
    EXPECT_EQ(bytesOf(path(QStringLiteral("kept/Vurida.ini"))), QByteArray("by a save file"));
    EXPECT_EQ(QDir(path(QStringLiteral("kept"))).entryList(QDir::Files), QStringList{QStringLiteral("Vurida.ini")});

    // Links that go round in a circle are refused, and nothing is written.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("loop2")), path(QStringLiteral("loop1"))));
    // Closes the circle: loop1 was made while loop2 did not exist yet, which a symbolic link
    // allows.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("loop1")), path(QStringLiteral("loop2"))));
    EXPECT_FALSE(DurableFile::writeOver("x", path(QStringLiteral("loop1")), QFileDevice::ReadOwner).isEmpty());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("loop1"))).isSymLink());
}

// Only a work file of ours, of the file being written, not in use and not changed for a while
// is taken for one a crash left.
TEST_F(DurableFileTest, OnlyWorkFilesACrashLeftAreRemoved)
{
    const QDateTime longAgo = QDateTime::currentDateTime().addSecs(-3600);
    // The time is set through a second opening, after writeBytes has closed the file, because a
    // later write would make it new again. ReadWrite without Truncate keeps the bytes.
    auto make = [&](const QString& name, bool old) {
        writeBytes(path(name), "bytes");
        if (old) {
            QFile f(path(name));
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(longAgo, QFileDevice::FileModificationTime));
        }
    };
    writeBytes(path(QStringLiteral("log.adi")), "old export");
    // The name is the target's, a dot, six letters or digits, then the ending. "Ab12Cd" has six
    // and goes; "Ab12C" in the list below has five and stays.
    const QString stale = QStringLiteral("log.adi.Ab12Cd.vurida-work");
    make(stale, true);
    make(QStringLiteral("log.adi.Zz99zz.vurida-work"), true);
    const QStringList kept = {
        QStringLiteral("log.adi.backup"),              // the user's own, six letters or not
        QStringLiteral("log.adi.AbCdEf"),              // no work file of ours
        QStringLiteral("log.adi.Ab12C.vurida-work"),   // not our pattern
        QStringLiteral("other.adi.Ab12Cd.vurida-work"), // another file's
        QStringLiteral("log.adi.Fresh1.vurida-work"),  // written a moment ago
        QStringLiteral("log.adi.Locked.vurida-work"),  // in use by a writer
    };
    // All but Fresh1 are dated an hour back, so age cannot be what spares the others.
    for (const QString& name : kept)
        make(name, name != QStringLiteral("log.adi.Fresh1.vurida-work"));
    // The lock lasts only while this descriptor is open, so it is closed after the commit. flock
    // ties it to this one opening, so a second opening in the same process is refused as well.
    const int held = ::open(QFile::encodeName(path(QStringLiteral("log.adi.Locked.vurida-work"))).constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    // A link whose name fits the pattern: neither it nor the backup it leads to may be removed.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("log.adi.backup")), path(QStringLiteral("log.adi.Link12.vurida-work"))));

    DurableSaveFile file(path(QStringLiteral("log.adi")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("new export");
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    ::close(held);

    QStringList expected = kept;
    // The link was not in the kept list, and names() comes sorted, so the additions are sorted in
    // before comparing.
    expected << QStringLiteral("log.adi") << QStringLiteral("log.adi.Link12.vurida-work");
    expected.sort();
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(bytesOf(path(QStringLiteral("log.adi.backup"))), QByteArray("bytes"));
    EXPECT_EQ(bytesOf(path(QStringLiteral("log.adi"))), QByteArray("new export"));
}

TEST_F(DurableFileTest, ASaveFileReplacesTheFileOnlyWhenCommitted)
{
    const QString target = path(QStringLiteral("Top List.csv"));
    writeBytes(target, "old");
    ASSERT_TRUE(QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup));
    {
        // Leaves the block without commit() or cancelWriting(), so the destructor alone has to
        // discard the half-written text.
        DurableSaveFile dropped(target);
        ASSERT_TRUE(dropped.open(QIODevice::WriteOnly));
        dropped.write("half");
    }
    {
        DurableSaveFile cancelled(target);
        ASSERT_TRUE(cancelled.open(QIODevice::WriteOnly));
        cancelled.write("half");
        cancelled.cancelWriting();
    }
    EXPECT_EQ(bytesOf(target), QByteArray("old"));
    EXPECT_EQ(names(), QStringList{QStringLiteral("Top List.csv")});

    DurableSaveFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Text));
    // Five bytes go in and the same five must come out: the Text flag may not add a second
    // carriage return.
    EXPECT_EQ(file.write("new\r\n"), 5);
    EXPECT_EQ(bytesOf(target), QByteArray("old"));
    ASSERT_TRUE(file.commit()) << file.errorString().toStdString();
    EXPECT_EQ(bytesOf(target), QByteArray("new\r\n"));
    // Group write and read by others are in the mask too, so the check also fails if the new file
    // is opened up further than the old one.
    EXPECT_EQ(QFileInfo(target).permissions() & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther),
              QFileDevice::ReadGroup)
        << "the file keeps who may read it";
    EXPECT_EQ(names(), QStringList{QStringLiteral("Top List.csv")});

    // A folder in the file's place is not written over.
    QDir().mkpath(path(QStringLiteral("folder.adi")));
    DurableSaveFile refused(path(QStringLiteral("folder.adi")));
    // The refusal comes from open() already, before any text is written.
    EXPECT_FALSE(refused.open(QIODevice::WriteOnly));
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.adi"))).isDir());
}

} // namespace

} // namespace durable_file_test
