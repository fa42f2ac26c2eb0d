// SPDX-License-Identifier: GPL-3.0-or-later
// "Update DXCC List" as the maintainer waits for it: a list of 400 current entities with 50
// notes (and a deleted section) read from a server on this machine, cut into its sections and
// stored in the four DXCC tables in one transaction. Beside it, the floor: the page fetched with
// a plain request, and the rows the update wrote written again on the same connection and
// committed.
#include "BenchSupport.h"
#include "core/InstallationBuilder.h"
#include "core/SchemaUpgrade.h"
#include "core/Session.h"
#include "logging/clsDXCC.h"
#include "platform/HttpClient.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/LocalHttpServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringList>
#include <benchmark/benchmark.h>
#include <memory>
#include <stdexcept>

namespace {

// Builds a made-up DXCC list, serves it over local HTTP and times clsDXCC fetching and storing it,
// run after run on one installation. entityLine and listText make the text, Installation sets up
// the folder, session, server and client around it, and pageFloorMs times a bare fetch of the same
// page. BM_UpdateDxccList ties them together and stops at the first run that doesn't leave exactly
// Entities current entities.
constexpr int Entities = 400;
constexpr int Notes = 50;
constexpr int Deleted = 60;

// Pads the parts to the columns of the headings in listText: prefix from 0, entity from 24,
// continent from 59, code from 77. leftJustified pads but doesn't cut, so a longer prefix or name
// would push the later columns right.
QString entityLine(int code)
{
    // The footnote number stays within 1 to Notes, so each current entity refers to a note that
    // exists: code 49 gives 50, code 50 gives 1.
    const QString prefix = QStringLiteral("P%1,Q%1(%2)").arg(code).arg(code % Notes + 1);
    const QString entity = QStringLiteral("Entity number %1 of the list").arg(code);
    return prefix.leftJustified(24) + entity.leftJustified(34) + QStringLiteral(" EU    28    15    ")
           + QStringLiteral("%1").arg(code, 3, 10, QLatin1Char('0'));
}

QByteArray listText()
{
    QStringList lines = {QStringLiteral("DXCC CURRENT AND DELETED ENTITIES"), QString(), QStringLiteral("Current Entities"),
                         QStringLiteral("Prefix                  Entity                             Cont  ITU   CQ    Code"),
                         QStringLiteral("______                  ______                             ____  ___   __    ____")};
    for (int code = 1; code <= Entities; ++code)
        lines << entityLine(code);
    lines << QString() << QStringLiteral("NOTES:");
    for (int n = 1; n <= Notes; ++n)
        lines << QStringLiteral("  %1    A footnote of the list that says what counts, number %1.").arg(n, 2);
    lines << QStringLiteral("^ Entity that may be worked again") << QString() << QStringLiteral("Deleted Entities")
          << QStringLiteral("______                  ______                             ____  ___   __    ____");
    // Deleted codes run from 501 to 560, clear of the current ones that end at 400; raising
    // Entities past 500 would make the two sections share codes.
    for (int code = 501; code < 501 + Deleted; ++code)
        lines << entityLine(code);
    lines << QString() << QStringLiteral("NOTES:") << QString();
    for (int n = 1; n <= 10; ++n)
        lines << QStringLiteral("  %1    A footnote of the deleted entities, number %1.").arg(n, 2);
    lines << QString();
    return lines.join(QStringLiteral("\r\n")).toUtf8();
}

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("dxcc-list"));
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    LocalHttpServer server;
    QNetworkAccessManager manager;
    std::unique_ptr<HttpClient> client;

    Installation()
    {
        const QString error = InstallationBuilder().build(folder);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = quiet->session;
        const QString call = QStringLiteral("BRENVIK");
        QFile::copy(QDir(folder).filePath(QLatin1String(InstallationBuilder::TemplateLogFileName)), s.logPath(call));
        s.setCurrentCall(call);
        s.setUserCall(call);
        CreateDXCCTables(s);
        manager.setProxy(QNetworkProxy::NoProxy);
        client = std::make_unique<HttpClient>(&manager);
        server.setResponse(clsDXCC::ListPath, LocalHttpServer::Response::page(listText()));
        // Written after the server has its address; it points the update at this machine.
        quiet->settings.setValue(QString::fromLatin1(Session::AppName), clsDXCC::HostSection, clsDXCC::HostKey, server.url(QStringLiteral("/")));
    }
    ~Installation()
    {
        // The client goes while the manager it was given still exists, and the session before the
        // folder that holds its log is removed.
        client.reset();
        quiet.reset();
        QDir(folder).removeRecursively();
    }
};

// The page fetched with a plain request of the same manager, its bytes read. Milliseconds.
double pageFloorMs(QNetworkAccessManager& manager, const QUrl& url)
{
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = manager.get(QNetworkRequest(url));
    QEventLoop loop;
    // Connected before the check below, so the end of the reply can't slip by unseen; without that
    // check, a reply already finished would leave the loop waiting.
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    const QByteArray page = reply->readAll();
    const double ms = timer.nsecsElapsed() / 1e6;
    reply->deleteLater();
    if (page.isEmpty())
        throw std::runtime_error("the floor read no page");
    return ms;
}

void BM_UpdateDxccList(benchmark::State& state)
{
    Installation in;
    Session& s = in.quiet->session;
    clsDXCC dxcc(s);
    const QUrl page(in.server.url(clsDXCC::ListPath));
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        NullProgressReporter progress;
        bool stored = false;
        measured.run(
            {&s.logDb()},
            [&] {
                stored = dxcc.DownloadCountries(*in.client, progress);
                return stored;
            },
            [&] { return pageFloorMs(in.manager, page); });
        // A count of 460 would mean the deleted entities were taken as current ones.
        if (!stored || dxcc.GetTotalEntities() != Entities) {
            state.SkipWithError("the list was not stored whole");
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
    }
    state.counters["entities"] = Entities;
    measured.report(state);
}

} // namespace

// Manual time makes the reported time the update's own, in seconds from SetIterationTime, so the
// floor measured in the same iteration isn't counted.
BENCHMARK(BM_UpdateDxccList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

int main(int argc, char** argv)
{
    // The network manager and the event loop need an application object, so it is made before any
    // benchmark runs.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
