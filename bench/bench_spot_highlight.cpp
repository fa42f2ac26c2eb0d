// SPDX-License-Identifier: GPL-3.0-or-later
// The need check after a refresh of a spotting page: 30 recent spots, each parsed (calls through
// the directory, place through the county tables, frequency and mode) and checked against the 30
// tracked books of the user and of his team mate on the generated 200,000-QSO log.
#include "books/AwardBookState.h"
#include "books/colFilters.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotRowParser.h"
#include "spots/WebSpotHighlight.h"
#include "support/DurableWorkFloor.h"
#include "support/GeneratedInstallation.h"
#include "support/TrackedBooks.h"

#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

const QString TeamMateCall = QStringLiteral("K0TMX");
const QDateTime Now(QDate(2026, 12, 13), QTime(9, 30), Qt::UTC);

struct Installation : GeneratedInstallation
{
    QList<QStringList> rows; // the page's grid rows, newest first
    SpotOptionMenus menus;

    Installation()
        : GeneratedInstallation(QStringLiteral("spot-highlight"))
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

        // 30 spots of the last quarter hour: stations of the directory in counties spread over
        // the states, on the busy bands and modes.
        RecordSet places = s.commonDb().query(QStringLiteral(
            "SELECT [County], [State ID] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] % 97 = 0 "
            "ORDER BY [County ID] LIMIT 30"));
        RecordSet calls = s.commonDb().query(
            QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] > 2 ORDER BY [Call ID] LIMIT 30"));
        const char* const bands[][2] = {{"14250", "SSB"}, {"7.040", "CW"}, {"14.074", "FT8"}, {"3860", "SSB"}, {"21.300", "SSB"}};
        int n = 0;
        for (places.moveFirst(), calls.moveFirst(); !places.eof() && !calls.eof(); places.moveNext(), calls.moveNext(), ++n) {
            QStringList cells(12);
            const QDateTime when = Now.addSecs(-30 * n);
            cells[0] = when.date().toString(QStringLiteral("MM/dd/yy"));
            cells[1] = when.time().toString(QStringLiteral("HH:mm"));
            cells[2] = calls.text(QStringLiteral("Current Call")) + (n % 4 == 0 ? QStringLiteral("/M") : QString());
            cells[3] = places.text(QStringLiteral("County")) + QStringLiteral(", ") + places.text(QStringLiteral("State ID"));
            cells[7] = QLatin1String(bands[n % 5][0]);
            cells[8] = QLatin1String(bands[n % 5][1]);
            rows << cells;
        }
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_HighlightThirtySpots(benchmark::State& state)
{
    Installation& inst = installation();
    Session& s = inst.session();
    WebSpotHighlight::Inputs in;
    in.rowCount = int(inst.rows.size());
    in.nowUtc = Now;
    in.parseRow = [&](int row) { return SpotRowParser::ParseRow(s, inst.rows.at(row - 1), Now.date()); };
    in.rowTime = [&](int row) { return Now.addSecs(-30 * (row - 1)); };
    WebSpotHighlight::Outcome outcome;
    {
        // The team mate's needs are checked against his own log, on its own connection.
        DurableWorkFloor::BesideFloor floor(state, {&s.logDb(), &s.logDb(TeamMateCall), &s.commonDb()});
        for (auto _ : state) {
            floor.run([&] {
                QDateTime previous; // every pass decides on the sound
                outcome = WebSpotHighlight::HighlightWebSpotNeeds(s, inst.menus, in, previous);
            });
        }
    }
    int user = 0, mate = 0, parsed = 0;
    for (const auto& row : outcome.rows) {
        user += row.user;
        mate += row.teamMate;
    }
    for (const QStringList& row : inst.rows)
        parsed += SpotRowParser::ParseCountyText(s, SpotRowParser::CleanCountyText(row.at(3))).countyIndex >= 0;
    state.counters["rows"] = outcome.rowsParsed;
    state.counters["places_found"] = parsed;
    state.counters["needed_user"] = user;
    state.counters["needed_mate"] = mate;
}
BENCHMARK(BM_HighlightThirtySpots)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(20);

} // namespace

BENCHMARK_MAIN();
