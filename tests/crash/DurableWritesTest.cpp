// The files the program puts in place whole (the settings file, the master when the download
// replaces it), with the power cut at every step of the write: the file is then the old one
// or the new one, whole, and once the write is reported done, the new one.
#include "PowerLossDisk.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString App = QStringLiteral("ZELOR Vurida");

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Cut
{
    QString step;
    QByteArray left;
};

// Runs write with the power cut (in the model) before and after each of its steps, and checks
// what each cut, and a cut once it returned, leaves of the file name in folder.
void expectOldOrNewAtEveryCut(const QString& folder, const QString& name, const std::function<void()>& write)
{
    const QByteArray before = fileBytes(QDir(folder).filePath(name));
    ASSERT_FALSE(before.isEmpty());
    QList<Cut> cuts;
    {
        PowerLossDisk disk(folder);
        disk.setStepListener([&](const QString& step) { cuts.append({step, disk.afterPowerCut().value(name)}); });
        write();
        cuts.append({QStringLiteral("once the write returned"), disk.afterPowerCut().value(name)});
    }
    const QByteArray after = fileBytes(QDir(folder).filePath(name));
    ASSERT_NE(after, before) << "the write changed nothing";
    for (const Cut& cut : std::as_const(cuts))
        EXPECT_TRUE(cut.left == before || cut.left == after)
            << "a power cut " << cut.step.toStdString() << " leaves " << cut.left.size() << " bytes of " << name.toStdString()
            << ", neither the old file (" << before.size() << ") nor the new one (" << after.size() << ")";
    EXPECT_TRUE(cuts.last().left == after) << "the write returned, but a power cut then leaves " << cuts.last().left.size() << " bytes of "
                                           << name.toStdString() << " (the old file " << before.size() << ", the new " << after.size() << ")";
}

TEST(PowerLossDurableWrites, TheSettingsFileIsTheOldOrTheNewOneWhole)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("Vurida.ini"));
    {
        SettingsStore first(path);
        first.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user Folder"), QStringLiteral("/home/k1abc/Vurida Data"));
        first.sync();
    }
    expectOldOrNewAtEveryCut(folder.path(), QStringLiteral("Vurida.ini"), [&path] {
        SettingsStore store(path);
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("K1ABC"));
        store.sync();
    });
    EXPECT_EQ(SettingsStore(path).value(App, QStringLiteral("Last User"), QStringLiteral("Last user")), QStringLiteral("K1ABC"));
}

TEST(PowerLossDurableWrites, TheMasterReplacedByTheDownloadIsTheOldOrTheNewOneWhole)
{
    TestSession ts;
    ts.createDatabase(QLatin1String(Session::MasterFileName),
                      QStringLiteral("CREATE TABLE [County Hunters] ([Call ID] INTEGER PRIMARY KEY, [Call] TEXT);"
                                     "INSERT INTO [County Hunters] VALUES (10, 'W1AW'), (11, 'N0XYZ');"));
    ts.createDatabase(QLatin1String(Session::MasterDownloadFileName),
                      QStringLiteral("CREATE TABLE [County Hunters] ([Call ID] INTEGER PRIMARY KEY, [Call] TEXT, [Name] TEXT);"
                                     "INSERT INTO [County Hunters] VALUES (20, 'KD0XX', 'Pat');"));
    expectOldOrNewAtEveryCut(ts.folder(), QLatin1String(Session::MasterFileName), [&ts] { CopyMasterXToMdb(ts.session(), false); });
    EXPECT_EQ(fileBytes(ts.filePath(QLatin1String(Session::MasterFileName))), fileBytes(ts.filePath(QLatin1String(Session::MasterDownloadFileName))));
}

// The model itself: bytes not synced are torn by a cut, and a name not synced into its folder
// is as it was.
TEST(PowerLossDisk, UnsyncedBytesAreTornAndUnsyncedNamesAreAsTheyWere)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString a = folder.filePath(QStringLiteral("a"));
    const QString work = folder.filePath(QStringLiteral("a.work"));
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    write(a, "old bytes");
    PowerLossDisk disk(folder.path());
    EXPECT_EQ(disk.afterPowerCut().value(QStringLiteral("a")), QByteArray("old bytes"));

    write(a, "new bytes in place");
    EXPECT_NE(disk.afterPowerCut().value(QStringLiteral("a")), QByteArray("new bytes in place")) << "written, not synced";
    ASSERT_TRUE(DurableFile::syncFile(a));
    EXPECT_EQ(disk.afterPowerCut().value(QStringLiteral("a")), QByteArray("new bytes in place"));

    write(work, "replacement");
    EXPECT_FALSE(disk.afterPowerCut().contains(QStringLiteral("a.work"))) << "made, its folder not synced";
    ASSERT_TRUE(DurableFile::syncFile(work));
    ASSERT_TRUE(disk.rename(work, a, true));
    EXPECT_EQ(disk.afterPowerCut().value(QStringLiteral("a")), QByteArray("new bytes in place")) << "renamed, its folder not synced";
    ASSERT_TRUE(DurableFile::syncFolder(folder.path()));
    EXPECT_EQ(disk.afterPowerCut().value(QStringLiteral("a")), QByteArray("replacement"));
    EXPECT_FALSE(disk.afterPowerCut().contains(QStringLiteral("a.work")));
}

} // namespace
