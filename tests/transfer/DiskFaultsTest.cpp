// SPDX-License-Identifier: GPL-3.0-or-later
// What the user is told when the disk fails an export or an import's error file: a full disk is
// called so, a new file whose folder could not be synced is there but may not last, and an error
// file that did not reach the disk is not pointed to as if it had.
#include "ExportFixture.h"

#include "support/FaultyDisk.h"
#include "transfer/clsWriteTextFile.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace disk_faults_test {

namespace {

const QString kDescription = QStringLiteral("Full Log for: K1ABC\r\nBand: All\r\nMode: All");

class DiskFaultsTest : public ExportTest
{
protected:
    QString adifPath() const { return t.filePath(QStringLiteral("ADIF File - K1ABC.adi")); }
    QStringList adifFiles() const { return QDir(t.folder()).entryList({QStringLiteral("ADIF File*")}, QDir::Files); }

    ExportResult exportFullLog()
    {
        clsADIF adif(session(), progress);
        return adif.ExportFullLog(fullLog(), kDescription);
    }

    // An import of a small file, with a record the checks find fault with.
    clsADIF::Result importWithProblems()
    {
        const QString file = t.filePath(QStringLiteral("in.adi"));
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<ADIF_VER:5>3.1.4 <EOH>\r\n"
                "<CALL:5>W2DEF <QSO_DATE:8>20190310 <TIME_ON:4>1830 <BAND:3>20M <MODE:3>SSB <EOR>\r\n"
                "<CALL:99>W2DEF <EOR>\r\n");
        f.close();
        return importAsNew(file, QStringLiteral("in.adi"));
    }
};

TEST_F(DiskFaultsTest, AFullDiskDuringAnExportIsCalledSoAndThePreviousFileStays)
{
    addFiveQsos();
    ASSERT_TRUE(exportFullLog().completed);
    const QByteArray previous = fileBytes(adifPath());

    FaultyDisk disk;
    disk.fullAfter(100);
    t.prompt().expectTell(QStringLiteral("The ADIF file %1 could not be written: the disk is full").arg(adifPath()));
    const ExportResult r = exportFullLog();
    t.prompt().verify();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Critical);
    EXPECT_FALSE(r.error.contains(QStringLiteral("Unknown error"))) << r.error.toStdString();
    EXPECT_EQ(fileBytes(adifPath()), previous);
    EXPECT_EQ(adifFiles(), QStringList{QStringLiteral("ADIF File - K1ABC.adi")}) << "no work file is left";
}

TEST_F(DiskFaultsTest, AnExportWhoseFolderCannotBeSyncedIsWrittenAndSaysItMayNotLast)
{
    addFiveQsos();
    FaultyDisk disk;
    disk.folderSyncFails();
    t.prompt().expectTell(QStringLiteral("The ADIF file %1 is written, but its folder could not be written to the disk, so it may not "
                                         "survive a power cut.")
                              .arg(adifPath()));
    const ExportResult r = exportFullLog();
    t.prompt().verify();
    EXPECT_TRUE(r.completed);
    EXPECT_EQ(r.records, 5);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Exclamation);
    EXPECT_FALSE(r.error.contains(QStringLiteral("could not be written: "))) << r.error.toStdString();
    EXPECT_TRUE(fileBytes(adifPath()).contains("K5JOS"));
    EXPECT_EQ(adifFiles(), QStringList{QStringLiteral("ADIF File - K1ABC.adi")});
}

// The text export writes through the same frame: a full disk is told as one there too.
TEST_F(DiskFaultsTest, AFullDiskDuringATextExportIsCalledSo)
{
    addFiveQsos();
    const TableGridSource grid = TableGridSource::of(fullLog());
    FaultyDisk disk;
    disk.fullAfter(10);
    t.prompt().expectTell(QStringLiteral("could not be written: the disk is full"));
    clsWriteTextFile writer(session(), progress);
    writer.setLogGrid(&grid);
    EXPECT_FALSE(writer.WriteFile(kDescription).completed);
}

struct ErrorFileFault
{
    const char* name;
    bool folder;         // the folder's sync fails, else the work file's
    const char* told;    // what the closing message says of the error file
    bool fileThere;      // the new error file has its name
};

class ErrorFileFaults : public DiskFaultsTest, public ::testing::WithParamInterface<ErrorFileFault>
{
};

// The import itself ends as usual; its closing message does not point to an error file that is
// not there, and says that one whose folder could not be synced may not last.
TEST_P(ErrorFileFaults, TheClosingMessageSaysTheErrorFileWasNotSaved)
{
    const ErrorFileFault& c = GetParam();
    clsADIF::Result r;
    {
        FaultyDisk disk;
        if (c.folder)
            disk.folderSyncFails();
        else
            disk.fileSyncFailsFor(QStringLiteral("Error File - K1ABC.txt"));
        r = importWithProblems();
    }
    EXPECT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_GE(r.newQsos, 1);
    const QString errorFile = t.filePath(QStringLiteral("Error File - K1ABC.txt"));
    const QString closing = clsADIF::ClosingMessage(QStringLiteral("in.adi"), r);
    EXPECT_TRUE(closing.contains(QLatin1String(c.told))) << closing.toStdString();
    EXPECT_EQ(closing.contains(QStringLiteral("The error file: ") + errorFile), c.fileThere) << closing.toStdString();
    EXPECT_EQ(QFile::exists(errorFile), c.fileThere);
    EXPECT_TRUE(QDir(t.folder()).entryList({QStringLiteral("*.vurida-work")}, QDir::Files | QDir::Hidden).isEmpty());

    // Without a fault the closing message points to the file as before.
    const clsADIF::Result again = importWithProblems();
    EXPECT_EQ(clsADIF::ClosingMessage(QStringLiteral("in.adi"), again).section(QStringLiteral("\n\n"), -1),
              QStringLiteral("The error file: ") + errorFile);
}

INSTANTIATE_TEST_SUITE_P(
    Syncs, ErrorFileFaults,
    ::testing::Values(ErrorFileFault{"WorkFile", false, "The error file was not saved: Cannot write '", false},
                      ErrorFileFault{"Folder", true, "It was not saved to the disk for sure: Cannot write the folder", true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

} // namespace disk_faults_test
