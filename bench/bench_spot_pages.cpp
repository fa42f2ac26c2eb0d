// SPDX-License-Identifier: GPL-3.0-or-later
// A refresh of a spotting page that has grown to 2 MB of spot rows, as the spots screen waits
// for it: the page read from a server on this machine, its text decoded and parsed into the web
// spot list, for each of the two sites' page shapes.
#include "BenchSupport.h"
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "platform/HttpClient.h"
#include "platform/SqliteDatabase.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "spots/SpotPages.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/colSpots.h"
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
#include <QUrl>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr qsizetype PageBytes = 2 * 1024 * 1024;

QString tallowinRow(int i)
{
    return QStringLiteral("<tr><td>2026-12-13 %1:%2 GMT</td><td>K%3ABC</td><td> Lewis &amp; Clark, MT (FT8) </td>"
                          "<td>14.0565</td><td>cw</td><td>W2DEF</td></tr>\n")
        .arg(i / 60 % 24, 2, 10, QLatin1Char('0')).arg(i % 60, 2, 10, QLatin1Char('0')).arg(i);
}

QString orsemayRow(int i)
{
    return QStringLiteral("<tr><td><a href=spotter.php?Spotter=W2DEF>W2DEF</a></td>"
                          "<td><a href=band.php?fqmax=7.188&fqmin=0>7.188</a></td>"
                          "<td><a href=lookup.php?call=K%1ABC>K%1ABC</a></td>"
                          "<td><a href=county.php?id=1>O&#x27;Brien, IA</a></td>"
                          "<td>0905</td><td>2026-12-13</td><td>comment</td></tr>\n")
        .arg(i);
}

// Rows up to the size, in each site's page around them.
QByteArray page(int site, int& rows)
{
    QString text = site == 0 ? QStringLiteral("<html><body><table>\n<tr><th>Date/Time GMT</th><th>Call</th></tr>\n")
                             : QStringLiteral("<html><body><table>\n<tr><th>Spotter</th><th>Freq</th></tr>\n");
    rows = 0;
    while (text.size() < PageBytes) {
        text += site == 0 ? tallowinRow(rows) : orsemayRow(rows);
        ++rows;
    }
    text += QStringLiteral("</table>\n</body></html>\n");
    return text.toUtf8();
}

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("spot-pages"));
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    LocalHttpServer server;
    QNetworkAccessManager manager;
    std::unique_ptr<HttpClient> client;
    std::unique_ptr<SpotPages> pages;
    int rows[2] = {0, 0};

    Installation()
    {
        const QString error = InstallationBuilder().build(folder);
        if (!error.isEmpty())
            qFatal("%s", qPrintable(error));
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = quiet->session;
        const QString call = QStringLiteral("K1BEN");
        QFile::copy(QDir(folder).filePath(QLatin1String(InstallationBuilder::TemplateLogFileName)), s.logPath(call));
        s.setCurrentCall(call);
        s.setUserCall(call);
        // The spots are FT8: the installation lists it among its data modes, an older one may not.
        s.logDb().exec(QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) SELECT 940, 'FT8', 'Data' "
                                      "WHERE NOT EXISTS (SELECT 1 FROM [Modes] WHERE [Mode] = 'FT8' COLLATE NOCASE)"));
        ModeLists::of(s).modes.LoadModes(s);
        manager.setProxy(QNetworkProxy::NoProxy);
        client = std::make_unique<HttpClient>(&manager);
        server.setResponse(QStringLiteral("/tallowin/showspots-main.php"), LocalHttpServer::Response::page(page(0, rows[0])));
        server.setResponse(QStringLiteral("/orsemay/results.php"), LocalHttpServer::Response::page(page(1, rows[1])));
        SpotSites::setAddress(quiet->settings, SpotSites::TallowinKey, server.url(QStringLiteral("/tallowin/")));
        SpotSites::setAddress(quiet->settings, SpotSites::OrsemayKey, server.url(QStringLiteral("/orsemay")));
        pages = std::make_unique<SpotPages>(s, *client);
    }
    ~Installation()
    {
        pages.reset();
        client.reset();
        quiet.reset();
        QDir(folder).removeRecursively();
    }
};

std::unique_ptr<Installation> theInstallation;

// The least a refresh takes: the same page read from the same server through Qt's network access
// and its text decoded, with no parse. Milliseconds.
double pageFloorMs(Installation& in, const QString& address, qsizetype& chars)
{
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = in.manager.get(QNetworkRequest(QUrl(address)));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    if (!reply->isFinished())
        loop.exec();
    chars = QString::fromUtf8(reply->readAll()).size();
    reply->deleteLater();
    return timer.nsecsElapsed() / 1e6;
}

Installation& installation()
{
    if (!theInstallation)
        theInstallation = std::make_unique<Installation>();
    return *theInstallation;
}

void BM_SpotPageOfTwoMegabytes(benchmark::State& state)
{
    const int site = int(state.range(0));
    Installation& in = installation();
    Session& s = in.quiet->session;
    SpotsState::of(s).setSpotSite(site);
    const QString address = SpotSites::spotsPageUrl(in.quiet->settings, site);
    // One refresh and one floor read before the timing, as the screen's refreshes after its
    // first: the first of each also starts the network side's thread and grows the heap to the
    // page's size.
    in.pages->GetSpotsZelor();
    qsizetype warmChars = 0;
    pageFloorMs(in, address, warmChars);
    std::vector<double> ms, floors;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        const bool read = in.pages->GetSpotsZelor();
        const double took = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        if (!read || SpotsState::of(s).colWebSpots().Count() != in.rows[site]) {
            state.SkipWithError("the page was not read whole");
            break;
        }
        qsizetype chars = 0;
        floors.push_back(pageFloorMs(in, address, chars));
        if (chars < PageBytes)
            state.SkipWithError("the floor did not read the page");
    }
    state.SetLabel(site == 0 ? "TALLOWIN" : "ORSEMAY");
    state.counters["spots"] = in.rows[site];
    BenchSupport::reportBesideFloor(state, ms, floors);
}

} // namespace

BENCHMARK(BM_SpotPageOfTwoMegabytes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    theInstallation.reset(); // its server and client go while the application object lives
    benchmark::Shutdown();
    return 0;
}
