// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DatabaseFileCheck.h"
#include "platform/SqliteDatabase.h"
#include "support/InterruptedCommit.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace database_file_check_test {

namespace {

// A small sound database of several pages: one table with rows and an index.
void makeSound(const QString& path)
{
    SqliteDatabase db(path, SqliteDatabase::Mode::ReadWriteCreate);
    db.execScript(QStringLiteral("PRAGMA page_size = 1024; CREATE TABLE t (id INTEGER PRIMARY KEY, name TEXT);"
                                 "CREATE INDEX t_name ON t (name);"
                                 "WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 399) "
                                 "INSERT INTO t (name) SELECT 'row ' || i || ' of the test table' FROM n;"));
}

void rewrite(const QString& path, const std::function<void(QByteArray&)>& change)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    change(bytes);
    file.resize(0);
    file.seek(0);
    file.write(bytes);
}

void writeBigEndian(QByteArray& bytes, int offset, quint32 value, int size)
{
    for (int i = size - 1; i >= 0; --i, value >>= 8)
        bytes[offset + i] = char(value & 0xff);
}

quint32 readBigEndian(const QByteArray& bytes, int offset)
{
    quint32 value = 0;
    for (int i = 0; i < 4; ++i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// A save that grows the file, cut off after its first page: shorter than its header says, with
// the journal that undoes it beside it.
void interruptSave(const QString& path)
{
    const QString made = leaveInterruptedCommit(
        path, QStringLiteral("INSERT INTO t (name) SELECT name || ' once more, to grow the file by many pages' FROM t"));
    ASSERT_TRUE(made.isEmpty()) << made.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_GT(qint64(readBigEndian(bytes, 28)) * 1024, bytes.size());
    ASSERT_GT(QFileInfo(path + QStringLiteral("-journal")).size(), 0);
}

// A save killed after it began its journal but before the journal reached the disk: SQLite has
// written the pages to undo behind a header it leaves zeroed until then, and has not touched
// the database itself.
void leaveUnsyncedJournal(const QString& path)
{
    QFile db(path);
    ASSERT_TRUE(db.open(QIODevice::ReadOnly));
    const QByteArray firstPage = db.read(1024);
    QByteArray journal(512, '\0');
    writeBigEndian(journal, 12, 0x12576133, 4); // the nonce of the checksums
    writeBigEndian(journal, 16, quint32(db.size() / 1024), 4);
    writeBigEndian(journal, 20, 512, 4);
    writeBigEndian(journal, 24, 1024, 4);
    QByteArray record(4, '\0');
    writeBigEndian(record, 0, 1, 4);
    journal += record + firstPage + QByteArray(4, '\x7f');
    QFile out(path + QStringLiteral("-journal"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(journal);
}

struct Case
{
    const char* name;
    // Makes the file from a sound database at the path (or removes it); empty: leave it sound.
    std::function<void(const QString&)> spoil;
    // Empty when the file is to pass; else a fragment of the problem.
    const char* problem;
};

class DatabaseFileCheckCases : public ::testing::TestWithParam<Case>
{
};

TEST_P(DatabaseFileCheckCases, NamesWhatIsWrongAndWritesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.mdb"));
    makeSound(path);
    if (GetParam().spoil)
        GetParam().spoil(path);
    QFile file(path);
    const QByteArray before = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    file.close();
    const QStringList filesBefore = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    const QString problem = DatabaseFileCheck::problemOf(path);

    if (QString::fromLatin1(GetParam().problem).isEmpty())
        EXPECT_TRUE(problem.isEmpty()) << problem.toStdString();
    else
        EXPECT_TRUE(problem.startsWith(QLatin1String(GetParam().problem))) << problem.toStdString();
    QFile again(path);
    EXPECT_EQ(again.open(QIODevice::ReadOnly) ? again.readAll() : QByteArray(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), filesBefore);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DatabaseFileCheckCases,
    ::testing::Values(
        Case{"Sound", {}, ""},
        Case{"EmptyFile", [](const QString& p) { QFile f(p); f.open(QIODevice::WriteOnly | QIODevice::Truncate); }, ""},
        Case{"Missing", [](const QString& p) { QFile::remove(p); }, "the file was not found"},
        Case{"Folder", [](const QString& p) { QFile::remove(p); QDir().mkdir(p); }, "it is not a file"},
        Case{"Text", [](const QString& p) { rewrite(p, [](QByteArray& b) { b = QByteArray(5000, 'x'); }); }, "it is not a database"},
        Case{"HeaderOnly", [](const QString& p) { rewrite(p, [](QByteArray& b) { b.truncate(60); }); }, "it is cut short"},
        Case{"HalfAPage", [](const QString& p) { rewrite(p, [](QByteArray& b) { b.truncate(b.size() - 500); }); }, "it is cut short"},
        Case{"WholePagesMissing", [](const QString& p) { rewrite(p, [](QByteArray& b) { b.truncate(b.size() / 2048 * 1024); }); },
             "it is cut short (its header counts"},
        Case{"BadPageSize", [](const QString& p) { rewrite(p, [](QByteArray& b) { writeBigEndian(b, 16, 1000, 2); }); },
             "its database header is damaged"},
        Case{"GarbageInAPage",
             [](const QString& p) {
                 rewrite(p, [](QByteArray& b) {
                     const int page = int(b.size() / 1024 / 2);
                     for (int i = 0; i < 1024; ++i)
                         b[page * 1024 + i] = char((i * 37 + 11) & 0xff);
                 });
             },
             "it is damaged"},
        Case{"UnfinishedSave", interruptSave, ""},
        Case{"SaveKilledBeforeItsJournalReachedTheDisk", leaveUnsyncedJournal, ""},
        // Undoing the save puts back only the pages it changed; the ones cut off stay lost.
        Case{"UnfinishedSaveOfACutFile",
             [](const QString& p) {
                 interruptSave(p);
                 rewrite(p, [](QByteArray& b) { b.truncate(b.size() / 2048 * 1024); });
             },
             "it is damaged"}),
    [](const ::testing::TestParamInfo<Case>& info) { return TestParamName(QString::fromLatin1(info.param.name)); });

} // namespace

} // namespace database_file_check_test
