// SPDX-License-Identifier: GPL-3.0-or-later
// The files the program puts in place whole (the settings file, the master when the download
// replaces it, the files the user keeps and hands on), with the power cut at every step of the
// write: the file is then the old one or the new one, whole, and once the write is reported
// done, the new one.
#include "../shell/DownloadTestSupport.h"
#include "PowerLossDisk.h"
#include "books/CountyChallenge.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "platform/HttpClient.h"
#include "platform/NullProgressReporter.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "shell/LogFolder.h"
#include "qso/colQSO.h"
#include "reports/books/BookTextFile.h"
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "shell/ClubServer.h"
#include "shell/Downloads.h"
#include "spots/SpotSites.h"
#include "spots/clsCluster.h"
#include "support/FixtureBuilder.h"
#include "support/LocalHttpServer.h"
#include "support/TestSession.h"
#include "transfer/KwikLogImport.h"
#include "transfer/clsADIF.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace download_test_support;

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

// A log that a save cut short left under another spelling of its name, with its journal: sign-in
// renames it to the name the program opens. Wherever the power is cut, the log is under one of
// the two names, whole once its journal is played back, and no journal lies beside a name that
// is not its database's; once the rename returned, the log is under the new name.
TEST(PowerLossDurableWrites, ARenamedLogKeepsItsCutShortSaveWithIt)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString oldName = QStringLiteral("COUNTY HUNTER - K1ABC.MDB");
    const QString newName = QStringLiteral("County Hunter - K1ABC.mdb");
    const QString work = folder.filePath(QStringLiteral("work.mdb"));
    {
        SqliteDatabase db(work, SqliteDatabase::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT)"));
        Transaction tx(db);
        for (int i = 1; i <= 3000; ++i)
            db.exec(QStringLiteral("INSERT INTO [QSO - Master] VALUES (?, ?)"), {i, QStringLiteral("K%1ABC").arg(i).repeated(8)});
        tx.commit();
    }
    const auto sum = [](const QString& path) {
        return SqliteDatabase(path).scalar(QStringLiteral("SELECT group_concat([Call]) FROM [QSO - Master]")).toString();
    };
    const QString saved = sum(work);
    // A save under way: part of its pages already in the database, the rest in the cache, the
    // journal holding what the database was.
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(work).constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "PRAGMA cache_size = 2; BEGIN; UPDATE [QSO - Master] SET [Call] = lower([Call]);", nullptr, nullptr, nullptr), SQLITE_OK);
        ASSERT_TRUE(QFile::copy(work, folder.filePath(oldName)));
        ASSERT_TRUE(QFile::copy(work + QStringLiteral("-journal"), folder.filePath(oldName + QStringLiteral("-journal"))));
        sqlite3_exec(raw, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(raw);
    }
    ASSERT_TRUE(QFile::remove(work));
    const QByteArray cutShort = fileBytes(folder.filePath(oldName));

    QStringList cuts;
    QList<QMap<QString, QByteArray>> left;
    {
        PowerLossDisk disk(folder.path());
        disk.setStepListener([&](const QString& step) {
            cuts << step;
            left << disk.afterPowerCut();
        });
        ASSERT_TRUE(LogFolder::ensureCanonicalLogName(folder.path(), QStringLiteral("K1ABC")));
        cuts << QStringLiteral("once the rename returned");
        left << disk.afterPowerCut();
    }
    for (qsizetype i = 0; i < cuts.size(); ++i) {
        const QMap<QString, QByteArray>& files = left.at(i);
        const QString at = QStringLiteral("a power cut ") + cuts.at(i);
        for (auto it = files.cbegin(); it != files.cend(); ++it) {
            if (it.key().endsWith(QLatin1String("-journal")) && !it.value().isEmpty())
                EXPECT_TRUE(files.contains(it.key().chopped(8))) << at.toStdString() << " leaves " << it.key().toStdString() << " without its database";
        }
        const bool before = files.contains(oldName);
        const bool after = files.contains(newName);
        ASSERT_NE(before, after) << at.toStdString() << " leaves the log under " << (before ? "both names" : "neither name");
        // What the next start finds there, journal and all, is the log as it was saved. SQLite
        // syncs what it plays back before it deletes the journal, which the model does not see:
        // it takes those bytes as torn until the rename syncs the file; they are not checked.
        const QString name = before ? oldName : newName;
        const QByteArray database = files.value(name);
        if (database != cutShort && database != fileBytes(folder.filePath(newName)))
            continue;
        QTemporaryDir next;
        ASSERT_TRUE(next.isValid());
        for (const QString& file : {name, name + QStringLiteral("-journal")}) {
            if (!files.contains(file))
                continue;
            QFile out(next.filePath(file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write(files.value(file));
        }
        EXPECT_EQ(sum(next.filePath(name)), saved) << at.toStdString();
    }
    EXPECT_TRUE(left.last().contains(newName)) << "the rename returned, but a power cut then leaves the log under its old name";
}

// The files the user keeps and hands on, each written by the program as it writes it for the
// user, over an older one of the same name in the data folder.
struct UserFile
{
    const char* what;
    // The file's name; the session is signed in as K1ABC on the small data set.
    std::function<QString(Session&)> name;
    std::function<void(TestSession&)> write;
};

QString pageFile(Session&) { return QStringLiteral("Book.pdf"); }

void printPage(TestSession& ts)
{
    using namespace Report;
    Design design;
    design.name = QStringLiteral("Page");
    design.width = 9000;
    Control word;
    word.name = QStringLiteral("Word");
    word.caption = QStringLiteral("Fairfax");
    word.width = 6000;
    design.sections = {Section{QStringLiteral("Header"), SectionKind::ReportHeader, 600, true, {word}}};
    const Data data({QStringLiteral("Any")}, {}, {});
    const QtTextMeasurer measurer;
    const Layout layout(design, data, measurer, Layout::Context{QDate(2026, 3, 7)});
    EXPECT_TRUE(ReportPainter(layout).writePdf(ts.filePath(QStringLiteral("Book.pdf"))));
}

const UserFile UserFiles[] = {
    {"the ADIF export (as every export is written)",
     [](Session& s) { return QStringLiteral("ADIF File - ") + s.currentCall() + QStringLiteral(".adi"); },
     [](TestSession& ts) {
         NullProgressReporter progress;
         clsADIF adif(ts.session(), progress);
         EXPECT_TRUE(adif.ExportFullLog(colQSO(), QStringLiteral("Full Log")).completed);
     }},
    {"the ADIF import's error file",
     [](Session& s) {
         NullProgressReporter progress;
         return QFileInfo(clsADIF(s, progress).errorFilePath()).fileName();
     },
     [](TestSession& ts) {
         QTemporaryDir in;
         const QString path = in.filePath(QStringLiteral("in.adi"));
         QFile f(path);
         ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         f.write("<EOH><CALL:5>W2DEF<QSO_DATE:8>20190504<TIME_ON:4>1200<BAND:3>20m<MODE:2>CW<EOR>");
         f.close();
         NullProgressReporter progress;
         clsADIF adif(ts.session(), progress);
         adif.settings().fileName = QStringLiteral("in.adi");
         adif.settings().myState = QStringLiteral("IA");
         adif.settings().myCounty = QStringLiteral("O'Brien");
         adif.settings().myCountyId = FixtureBuilder::Ids::IaOBrien;
         ts.prompt().allowAnyTell();
         ts.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
         adif.Import(path);
     }},
    {"a printed page (PDF)", pageFile, printPage},
    {"a book's text file", [](Session&) { return QStringLiteral("Book.txt"); },
     [](TestSession& ts) {
         BookTextFile text;
         text.put(QStringLiteral("USA Counties - K1ABC"));
         text.line(QStringLiteral("3077 counties"));
         QString error;
         EXPECT_TRUE(text.save(ts.filePath(QStringLiteral("Book.txt")), &error)) << error.toStdString();
     }},
    {"the County Challenge top list", [](Session& s) { return CountyChallenge::TopListFileName(s); },
     [](TestSession& ts) {
         ts.prompt().allowAnyTell();
         EXPECT_TRUE(CountyChallenge::ExportTopList(ts.session(), CountyChallenge::GetCountyChallengeTopList(ts.session())));
     }},
    {"the KwikLog import's error file",
     [](Session& s) {
         NullProgressReporter progress;
         return QFileInfo(KwikLogImport(s, progress).errorFilePath()).fileName();
     },
     [](TestSession& ts) {
         NullProgressReporter progress;
         KwikLogImport(ts.session(), progress).WriteErrorFile(QStringLiteral("The import was cancelled."));
     }},
    {"the cluster page", [](Session&) { return QStringLiteral("html.txt"); },
     [](TestSession& ts) {
         LocalHttpServer server;
         server.setResponse(QStringLiteral("/dx_pages/dx_spots_bands.php"),
                            LocalHttpServer::Response::page("<html><pre>K1ABC  14025.0  W2DEF  cq  1200Z 04 Dec  USA\n</pre></html>"));
         SpotSites::setAddress(ts.settings(), SpotSites::DxSpotsKey, server.url(QStringLiteral("/")));
         QNetworkAccessManager manager;
         manager.setProxy(QNetworkProxy::NoProxy);
         HttpClient client(&manager);
         clsCluster cluster(ts.session(), client);
         EXPECT_TRUE(cluster.Logon());
     }},
    {"the downloaded master", [](Session&) { return QLatin1String(Session::MasterDownloadFileName); },
     [](TestSession& ts) {
         LocalHttpServer server;
         server.setResponse(QStringLiteral("/mdb/CountyHuntersMaster.x"), LocalHttpServer::Response::page(masterFileBytes()));
         ClubServer::setAddress(ts.settings(), server.url(QString()));
         QNetworkAccessManager manager;
         manager.setProxy(QNetworkProxy::NoProxy);
         HttpClient client(&manager);
         NullProgressReporter progress;
         ts.prompt().allowAnyTell();
         EXPECT_EQ(Downloads(ts.session(), client, progress).DownloadFile(QStringLiteral("Master")), Downloads::Result::Succeeded);
     }},
};

TEST(PowerLossDurableWrites, EachFileTheUserKeepsIsTheOldOrTheNewOneWhole)
{
    for (const UserFile& file : UserFiles) {
        SCOPED_TRACE(file.what);
        TestSession ts;
        FixtureBuilder fixtures(ts);
        fixtures.installSmall();
        fixtures.signIn(QStringLiteral("K1ABC"));
        ts.prompt().allowAnyTell();
        const QString name = file.name(ts.session());
        {
            QFile old(ts.filePath(name));
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(QByteArray("an older ") + file.what);
        }
        expectOldOrNewAtEveryCut(ts.folder(), name, [&] { file.write(ts); });
        EXPECT_EQ(QDir(ts.folder()).entryList({QStringLiteral("*.vurida-work"), QStringLiteral("*.download")}, QDir::Files), QStringList())
            << "no work file is left";
    }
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
