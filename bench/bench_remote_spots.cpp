// SPDX-License-Identifier: GPL-3.0-or-later
// One read of the remote spot database as the spots screen waits for it: the newest 25 rows read
// from a private MariaDB server on this machine, each checked against the 30 tracked books of
// the user and of his team mate on the generated 200,000-QSO log. 100 reads, each finding a
// newer spot, so every one refills and checks all 25 rows.
#include "books/AwardBookState.h"
#include "books/colFilters.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "spots/RemoteSpotDatabase.h"
#include "spots/RemoteSpotPoll.h"
#include "spots/RemoteSpotRows.h"
#include "spots/SpotOptionMenus.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"
#include "support/LocalMariaDb.h"
#include "support/TrackedBooks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

const QString TeamMateCall = QStringLiteral("K0TMX");
const QDateTime Now(QDate(2026, 12, 13), QTime(9, 30), Qt::UTC);

struct Installation : GeneratedInstallation
{
    QList<QVariantList> rows; // the rows put into LogData, oldest first
    SpotOptionMenus menus;

    Installation()
        : GeneratedInstallation(QStringLiteral("remote-spots"))
    {
        signIn();
        Session& s = session();
        clsCountyHunter& own = CountyHunterDirectory::of(s).own();
        own.setTeamMateCall(TeamMateCall);
        own.setTeamMateID(2);
        const QStringList books = TrackedBooks::names();
        TrackedBooks::fill(s.logDb(), books);
        s.closeDatabase(s.logPath());
        QFile::copy(s.logPath(), s.logPath(TeamMateCall));

        AwardBookState& state = AwardBookState::of(s);
        auto mateFilters = std::make_unique<colFilters>();
        for (const QString& book : books) {
            state.filters().Add(QStringLiteral("All"), QStringLiteral("All"), book.trimmed());
            mateFilters->Add(QStringLiteral("All"), QStringLiteral("All"), book.trimmed());
        }
        state.replaceTeamMateFilters(std::move(mateFilters));
        NeedsEngine& engine = NeedsState::of(s).engine();
        engine.setMyCall(options.userCall);
        engine.setCallTM(TeamMateCall);
        engine.LoadAllBooksNeeds(options.userCall);
        engine.LoadAllBooksNeeds(TeamMateCall);
        menus.setInitial(SpotMenuSettings{}, options.userCall, TeamMate{2, TeamMateCall});

        // 25 spots in counties spread over the states, of stations of the directory.
        RecordSet places = s.commonDb().query(QStringLiteral(
            "SELECT [County], [State ID] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] % 97 = 0 "
            "ORDER BY [County ID] LIMIT 25"));
        RecordSet calls = s.commonDb().query(
            QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] > 2 ORDER BY [Call ID] LIMIT 25"));
        const char* const bands[][2] = {{"14.250", "SSB"}, {"7.040", "CW"}, {"14.074", "FT8"}, {"3.860", "SSB"}, {"21.300", "SSB"}};
        int n = 0;
        for (places.moveFirst(), calls.moveFirst(); !places.eof() && !calls.eof(); places.moveNext(), calls.moveNext(), ++n)
            rows << QVariantList{calls.text(QStringLiteral("Current Call")), places.text(QStringLiteral("County")),
                                 places.text(QStringLiteral("State ID")), QLatin1String(bands[n % 5][0]), QLatin1String(bands[n % 5][1])};
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void insertRow(LocalMariaDb& db, const QVariantList& r)
{
    db.exec(QStringLiteral("INSERT INTO countyspots.LogData (Date, Time, MobilesCS1, MobilesCS2, County1, State1, County2, State2, "
                           "Frequency, Mode, SubMode, SpottersCS, UsersIP) VALUES ('12/13/2026', '09:30:00', ?, '', ?, ?, '', '', ?, ?, '', "
                           "'W9ZZZ', '10.0.0.9 ')"),
            r);
}

// The least a read takes: a connection to the same server opened, the same statement run and every
// value of its rows read, the connection closed. Milliseconds; rows: the rows read.
double readFloorMs(const RemoteSpotSettings::ServerAccount& account, int& rows)
{
    QElapsedTimer timer;
    timer.start();
    const QString name = QStringLiteral("remote-spots-floor");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), name);
        db.setHostName(account.server);
        db.setPort(account.port);
        db.setDatabaseName(account.database);
        db.setUserName(account.account);
        db.setPassword(account.password);
        rows = 0;
        if (db.open()) {
            QSqlQuery query(db);
            query.setForwardOnly(true);
            query.exec(RemoteSpotRows::selectStatement());
            qint64 bytes = 0;
            while (query.next() && rows < RemoteSpotRows::RowLimit) {
                for (int i = 0; i < RemoteSpotRows::ColumnCount; ++i)
                    bytes += query.value(i).toString().size();
                ++rows;
            }
            benchmark::DoNotOptimize(bytes);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return timer.nsecsElapsed() / 1e6;
}

void BM_ReadAndCheck25RemoteSpots(benchmark::State& state)
{
    QString whyNot;
    LocalMariaDb* server = LocalMariaDb::instance(&whyNot);
    if (!server) {
        state.SkipWithError(whyNot.toStdString().c_str());
        return;
    }
    Installation& inst = installation();
    Session& s = inst.session();
    server->clear();
    for (const QVariantList& row : inst.rows)
        insertRow(*server, row);
    RemoteSpotPoll poll;
    RemoteSpotPoll::Outcome outcome;
    int n = 0;
    // The floor: the server read (readFloorMs) and the check's own queries run again, on the
    // user's log, the team mate's and the shared database.
    std::vector<double> ms, floors;
    for (auto _ : state) {
        // A newer spot each time: the newest row again, so all 25 are read and checked.
        insertRow(*server, inst.rows.at(n++ % inst.rows.size()));
        DurableWorkFloor::QueryTrace log(s.logDb());
        // The team mate's needs are checked against his own log, on its own connection.
        DurableWorkFloor::QueryTrace mateLog(s.logDb(TeamMateCall));
        DurableWorkFloor::QueryTrace common(s.commonDb());
        QElapsedTimer timer;
        timer.start();
        const RemoteSpotDatabase::ReadResult read = RemoteSpotDatabase::ReadNewest(server->reader());
        if (!read.ok) {
            state.SkipWithError(read.error.toStdString().c_str());
            return;
        }
        outcome = poll.take(s, read.rows, true);
        const double took = timer.nsecsElapsed() / 1e6;
        log.stop();
        mateLog.stop();
        common.stop();
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        int rows = 0;
        floors.push_back(readFloorMs(server->reader(), rows) + log.replayMs() + mateLog.replayMs() + common.replayMs());
        if (rows != int(read.rows.size()))
            state.SkipWithError("the floor did not read the same rows");
    }
    BenchSupport::reportBesideFloor(state, ms, floors);
    int user = 0, mate = 0, counties = 0;
    for (const auto& row : outcome.rows) {
        user += row.userNeeds;
        mate += row.teamMateNeeds;
        counties += row.countyId != 0;
    }
    state.counters["rows"] = double(outcome.rows.size());
    state.counters["counties_found"] = counties;
    state.counters["needed_user"] = user;
    state.counters["needed_mate"] = mate;
}
BENCHMARK(BM_ReadAndCheck25RemoteSpots)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(100);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
