// SPDX-License-Identifier: GPL-3.0-or-later
#include "DownloadTestSupport.h"
#include "ShellTestSupport.h"
#include "core/Session.h"
#include "platform/HttpClient.h"
#include "platform/NullProgressReporter.h"
#include "shell/ClubServer.h"
#include "shell/Downloads.h"
#include "support/LocalHttpServer.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

namespace downloads_test {

using namespace download_test_support;

namespace {

using Response = LocalHttpServer::Response;

const QString MasterPath = QStringLiteral("/mdb/CountyHuntersMaster.x");

// Cancels once the bar has passed a given value, as a user pressing Cancel half-way would.
class CancelHalfWay : public NullProgressReporter
{
public:
    explicit CancelHalfWay(qint64 at) : m_at(at) {}
    void setProgressValue(qint64 value) override
    {
        NullProgressReporter::setProgressValue(value);
        if (value >= m_at)
            requestCancel();
    }

private:
    qint64 m_at;
};

class DownloadsTest : public ::testing::Test
{
protected:
    TestSession ts;
    LocalHttpServer server;
    QNetworkAccessManager manager;
    HttpClient client{&manager};
    NullProgressReporter progress;
    const QByteArray oldMaster = masterFileBytes(QStringLiteral("2026-01-01"));

    DownloadsTest()
    {
        clearProgramEnd();
        manager.setProxy(QNetworkProxy::NoProxy);
        ClubServer::setAddress(ts.settings(), server.url(QString()));
        ts.session().setCurrentCall(QStringLiteral("K1ABC"));
        writeFile(ts.session().masterPath(), oldMaster);
    }

    Downloads::Result download(const QString& kind, ProgressReporter& reporter)
    {
        Downloads downloads(ts.session(), client, reporter);
        if (silenceTimeoutSeconds > 0)
            downloads.setSilenceTimeoutSeconds(silenceTimeoutSeconds);
        return downloads.DownloadFile(kind);
    }
    // A test of a silent server sets a short time-out instead of waiting the minute the program gives.
    int silenceTimeoutSeconds = 0;
    Downloads::Result download(const QString& kind = QStringLiteral("Master")) { return download(kind, progress); }

    // The old master is there, byte for byte, and nothing else that a download could leave.
    void expectOldMasterOnly()
    {
        EXPECT_EQ(readFile(ts.session().masterPath()), oldMaster);
        EXPECT_EQ(filesIn(ts.folder()), QStringList{QString::fromLatin1(Session::MasterFileName)});
    }
};

TEST_F(DownloadsTest, AMasterOf1536BytesReplacesTheOldOneWithProgressShown)
{
    const QByteArray master = masterFileBytes();
    ASSERT_EQ(master.size(), 1536);
    server.setResponse(MasterPath, Response::page(master));

    EXPECT_EQ(download(), Downloads::Result::Succeeded);
    EXPECT_EQ(progress.progressMax(), 2);
    EXPECT_EQ(progress.task(), QStringLiteral("Downloaded 1 of 1"));
    EXPECT_EQ(progress.count(), QStringLiteral("0"));
    EXPECT_EQ(progress.progressValue(), 1);
    EXPECT_EQ(progress.countCaption(), QStringLiteral("Bytes Remaining:"));
    EXPECT_EQ(progress.taskCaption(), QStringLiteral("Download Progress:"));
    EXPECT_EQ(progress.thinkingCaption(), ts.session().logPath(QStringLiteral("K1ABC")) + QLatin1Char(':'));
    EXPECT_EQ(progress.finishedCount(), 1);
    EXPECT_FALSE(progress.running());
    EXPECT_EQ(readFile(ts.session().masterPath()), master);
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("CountyHuntersMaster.x"))), master);
    EXPECT_EQ(filesIn(ts.folder()), (QStringList{QStringLiteral("CountyHuntersMaster.mdb"), QStringLiteral("CountyHuntersMaster.x")}));
    // The whole file is asked for from its first byte.
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().header("Range"), QByteArray("bytes=0-"));
}

TEST_F(DownloadsTest, AWholePartialAnswerIsTakenAndAPartOfTheFileIsNot)
{
    const QByteArray master = masterFileBytes();
    server.setResponse(MasterPath, Response::page(master, 206).withHeader("Content-Range", "bytes 0-1535/1536"));
    EXPECT_EQ(download(), Downloads::Result::Succeeded);
    EXPECT_EQ(readFile(ts.session().masterPath()), master);

    writeFile(ts.session().masterPath(), oldMaster);
    QFile::remove(ts.filePath(QStringLiteral("CountyHuntersMaster.x")));
    server.setResponse(MasterPath, Response::page(master.left(1024), 206).withHeader("Content-Range", "bytes 0-1023/1536"));
    ts.prompt().expectTell(QStringLiteral("the server sent only a part of it"));
    EXPECT_EQ(download(), Downloads::Result::Failed);
    expectOldMasterOnly();
}

// A master moved on the club's own server is fetched from where it went; one sent on to another
// host is not, and the message names where.
TEST_F(DownloadsTest, ARedirectOnTheClubsServerIsFollowedAndOneElsewhereRefused)
{
    const QByteArray master = masterFileBytes();
    server.setResponse(MasterPath, Response::page("moved", 302).withHeader("Location", "/moved/CountyHuntersMaster.x"));
    server.setResponse(QStringLiteral("/moved/CountyHuntersMaster.x"), Response::page(master));
    EXPECT_EQ(download(), Downloads::Result::Succeeded);
    EXPECT_EQ(readFile(ts.session().masterPath()), master);

    writeFile(ts.session().masterPath(), oldMaster);
    QFile::remove(ts.filePath(QStringLiteral("CountyHuntersMaster.x")));
    const QByteArray elsewhere = QStringLiteral("http://localhost:%1/moved/CountyHuntersMaster.x").arg(server.port()).toLatin1();
    server.setResponse(MasterPath, Response::page("moved", 302).withHeader("Location", elsewhere));
    ts.prompt().expectTell(QString::fromLatin1(elsewhere));
    EXPECT_EQ(download(), Downloads::Result::Failed);
    expectOldMasterOnly();
    ts.prompt().verify();
}

struct FailureCase
{
    const char* name;
    int status;
    QByteArray body;
    QByteArray contentLength; // empty: as long as the body; "none": no header at all
    const char* message;
};

class MasterDownloadFailure : public DownloadsTest, public ::testing::WithParamInterface<FailureCase>
{
};

// Whatever goes wrong, the old master stays as it was and no work file is left.
TEST_P(MasterDownloadFailure, KeepsTheOldMasterAndLeavesNoWorkFile)
{
    const FailureCase& c = GetParam();
    Response response = Response::page(c.body, c.status);
    if (c.contentLength == "none")
        response.sendContentLength = false;
    else if (!c.contentLength.isEmpty())
        response.withHeader("Content-Length", c.contentLength);
    if (c.status != 404 || c.body != "none")
        server.setResponse(MasterPath, response);
    ts.prompt().expectTell(QString::fromUtf8(c.message));

    EXPECT_EQ(download(), Downloads::Result::Failed);
    expectOldMasterOnly();
    EXPECT_FALSE(progress.running());
    ts.prompt().verify();
}

INSTANTIATE_TEST_SUITE_P(
    Failures, MasterDownloadFailure,
    ::testing::Values(
        FailureCase{"NotFound", 404, "none", {}, "CountyHuntersMaster.x contact the ZELOR Webmaster"},
        FailureCase{"ServerError", 500, "oops", {}, "the server answered 500"},
        FailureCase{"CutShort", 200, masterFileBytes().left(1000), "1536", "The file was not changed"},
        FailureCase{"NoLength", 200, masterFileBytes(), "none", "CountyHuntersMaster.x is empty - contact DUNMERE \r\nor\r\nyou are not connected"},
        FailureCase{"FailsIntegrityCheck", 200, damagedMasterBytes(), {}, "The downloaded master cannot be used"},
        FailureCase{"NotADatabase", 200, QByteArray(1536, 'x'), {}, "The downloaded master cannot be used"},
        FailureCase{"NoVersionRow", 200, masterFileBytes(QString(), false), {}, "it holds no master version"}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// A server that takes the request and never answers: the download says it timed out (after the
// silence it is given), not that the master is missing or empty.
TEST_F(DownloadsTest, AMasterDownloadThatNeverEndsSaysItTimedOut)
{
    silenceTimeoutSeconds = 2;
    server.setResponse(MasterPath, Response::silent());
    ts.prompt().expectTell(QStringLiteral("The download of 'CountyHuntersMaster.x' timed out"));
    EXPECT_EQ(download(), Downloads::Result::Failed);
    expectOldMasterOnly();
    ts.prompt().verify();
    EXPECT_FALSE(ts.prompt().shown().last().text.contains(QStringLiteral("is empty")));
}

// Moves the session's clock on at every step of the bar, as a download that trickles would see it.
class TimePassesAtEachStep : public NullProgressReporter
{
public:
    TimePassesAtEachStep(FakeClock& clock, qint64 seconds) : m_clock(clock), m_seconds(seconds) {}
    void setProgressValue(qint64 value) override
    {
        NullProgressReporter::setProgressValue(value);
        m_clock.advance(m_seconds);
    }

private:
    FakeClock& m_clock;
    qint64 m_seconds;
};

// A master that trickles in is given up once it brings less than the minimum rate over a
// window, long before the deadline; the old master stays.
TEST_F(DownloadsTest, AMasterThatTricklesInIsGivenUpAndTheOldOneKept)
{
    server.setResponse(MasterPath, Response::page(masterFileBytes()).inParts(64, 0));
    TimePassesAtEachStep slow(ts.clock(), Downloads::RateWindowSeconds + 1);
    ts.prompt().expectTell(QStringLiteral("is too slow"));
    EXPECT_EQ(download(QStringLiteral("Master"), slow), Downloads::Result::Failed);
    expectOldMasterOnly();
    ts.prompt().verify();
}

// A master sent without its length whose body never ends is stopped by a bound of the transfer,
// and the message says which: too large, too long, too slow. It is not called empty.
TEST_F(DownloadsTest, AMasterWithoutLengthThatNeverEndsSaysWhyItWasStopped)
{
    struct Case
    {
        const char* name;
        Response response;
        qint64 maxBytes;
        int deadlineSeconds;
        qint64 secondsAtEachStep;
        QString message;
    };
    const Case cases[] = {
        {"too large", Response::endlessBody(64 * 1024, 0), 256 * 1024, HttpClient::DefaultDeadlineSeconds, 0,
         QStringLiteral("is larger than the 262144 bytes allowed")},
        {"too long", Response::endlessBody(16, 100), HttpClient::DefaultDownloadSizeLimit, 1, 0,
         QStringLiteral("did not finish within 1 seconds")},
        {"too slow", Response::endlessBody(64, 0), HttpClient::DefaultDownloadSizeLimit, HttpClient::DefaultDeadlineSeconds,
         Downloads::RateWindowSeconds + 1, QStringLiteral("is too slow")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(MasterPath, c.response);
        client.setMaxDownloadSize(c.maxBytes);
        client.setDeadline(c.deadlineSeconds);
        TimePassesAtEachStep steps(ts.clock(), c.secondsAtEachStep);
        ts.prompt().expectTell(c.message);
        EXPECT_EQ(download(QStringLiteral("Master"), steps), Downloads::Result::Failed);
        expectOldMasterOnly();
        ts.prompt().verify();
        ASSERT_FALSE(ts.prompt().shown().isEmpty());
        EXPECT_FALSE(ts.prompt().shown().last().text.contains(QStringLiteral("is empty")));
        EXPECT_FALSE(steps.running());
    }
}

TEST_F(DownloadsTest, CancelHalfWayKeepsTheOldMasterAndLeavesNoWorkFile)
{
    // 200 kB in parts, so the copy is under way when Cancel comes.
    QByteArray big = masterFileBytes();
    big.append(QByteArray(200 * 1024, '\0'));
    server.setResponse(MasterPath, Response::page(big).inParts(8 * 1024, 5));
    CancelHalfWay canceller(50);

    EXPECT_EQ(download(QStringLiteral("Master"), canceller), Downloads::Result::Canceled);
    EXPECT_GE(canceller.progressValue(), 50);
    EXPECT_LT(canceller.progressValue(), 200);
    EXPECT_FALSE(canceller.running());
    expectOldMasterOnly();
}

TEST_F(DownloadsTest, AProgramUpdateIsAPackageSavedInTheDownloadsFolderAndNeverRun)
{
    // A script that would leave a mark if anything ran it.
    const QString mark = ts.filePath(QStringLiteral("ran"));
    const QByteArray program = "#!/bin/sh\ntouch '" + mark.toUtf8() + "'\n";
    server.setResponse(QStringLiteral("/mdb//ZELOR Vurida/vurida.deb"), Response::page(program));
    const QString saved = ts.filePath(QStringLiteral("Downloads/vurida.deb"));
    ts.prompt().expectTell(QStringLiteral("'vurida.deb' has been saved in:\r\n") + QDir::toNativeSeparators(ts.filePath(QStringLiteral("Downloads")))
                           + QStringLiteral("\r\n\r\n") + Downloads::InstallAdvice(saved));

    Downloads downloads(ts.session(), client, progress);
    EXPECT_EQ(downloads.DownloadFile(QStringLiteral("ZELOR Vurida")), Downloads::Result::Succeeded);
    EXPECT_EQ(downloads.savedPath(), saved);
    EXPECT_EQ(readFile(saved), program);
    EXPECT_FALSE(QFileInfo(saved).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(mark));
    EXPECT_EQ(filesIn(ts.filePath(QStringLiteral("Downloads"))), QStringList{QStringLiteral("vurida.deb")});
    EXPECT_EQ(readFile(ts.session().masterPath()), oldMaster);
}

// The command the user is told to enter installs the saved package, whatever its folder is called.
TEST(DownloadsInstallAdvice, NamesTheSavedPackageQuotedForTheShell)
{
    const struct {
        QString path;
        QString command;
    } cases[] = {
        {QStringLiteral("/home/k1abc/Vurida Data/Downloads/vurida.deb"),
         QStringLiteral("sudo apt install '/home/k1abc/Vurida Data/Downloads/vurida.deb'")},
        {QStringLiteral("/home/o'neil/Vurida Data/Downloads/vurida.deb"),
         QStringLiteral("sudo apt install '/home/o'\\''neil/Vurida Data/Downloads/vurida.deb'")},
        {QStringLiteral("/tmp/$(touch x)/vurida.deb"), QStringLiteral("sudo apt install '/tmp/$(touch x)/vurida.deb'")},
    };
    for (const auto& c : cases) {
        const QStringList lines = Downloads::InstallAdvice(c.path).split(QStringLiteral("\r\n"));
        ASSERT_EQ(lines.size(), 3) << c.path.toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("does not run downloaded programs")));
        EXPECT_EQ(lines[1], c.command);
    }
}

TEST(DownloadsWithoutServer, SayWhyNothingIsDownloaded)
{
    TestSession ts;
    QNetworkAccessManager manager;
    HttpClient client(&manager);
    NullProgressReporter progress;
    ts.prompt().expectTell(QStringLiteral("No address of the club's web server is set"));
    Downloads downloads(ts.session(), client, progress);
    EXPECT_EQ(downloads.DownloadFile(QStringLiteral("Master")), Downloads::Result::NoServer);
    EXPECT_TRUE(filesIn(ts.folder()).isEmpty());
}

TEST(DownloadKinds, AreNamedAsTheServerKeepsThem)
{
    EXPECT_EQ(Downloads::KindOf(QStringLiteral("countyhuntersmaster.MDB")), Downloads::Kind::Master);
    EXPECT_EQ(Downloads::KindOf(QStringLiteral("MASTER")), Downloads::Kind::Master);
    EXPECT_EQ(Downloads::KindOf(QStringLiteral("zelor vurida")), Downloads::Kind::ProgramUpdate);
    EXPECT_EQ(Downloads::KindOf(QStringLiteral("Map")), Downloads::Kind::MapInstaller);
    EXPECT_FALSE(Downloads::KindOf(QStringLiteral("../etc/passwd")).has_value());
    EXPECT_EQ(ClubServer::urlOf(QStringLiteral("http://h"), Downloads::RemoteNameOf(Downloads::Kind::MapInstaller)),
              QStringLiteral("http://h/mdb//ZELOR Vurida/Vurida Map Setup.exe"));
}

} // namespace

} // namespace downloads_test
