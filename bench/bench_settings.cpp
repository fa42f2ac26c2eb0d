// SPDX-License-Identifier: GPL-3.0-or-later
// The two long saves of the settings screen on a busy user's log (200,000 QSOs, a directory of
// 30,000 stations) with every book of the catalogue in the log, half filled: Tracked Books with
// every book selected (the tracking stored, the book list read again and the needs of every
// tracked book loaded), and Bands & Modes with new five bands (the 5 Band book rebuilt from the
// whole log, the bands stored and the 5 Band needs loaded again).
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "shell/SettingsScreenRules.h"
#include "support/EveryBook.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("settings"))
    {
        signIn();
        Session& s = session();
        AddEveryBookHalfFilled(s.logDb());
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
        NeedsState::of(s).engine().setMyCall(options.userCall);
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_SaveTrackedBooksSelectAll(benchmark::State& state)
{
    Installation& inst = installation();
    SettingsScreenRules rules(inst.session());
    QList<SettingsScreenRules::TrackedEntry> entries = rules.TrackedBookEntries();
    for (auto& e : entries)
        e.tracked = true;
    for (auto _ : state) {
        // Every book untracked first, so each save changes every row, as Select All after a
        // Clear All does.
        state.PauseTiming();
        inst.session().logDb().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        rules.SaveTrackedBooks(entries, nullptr);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
    }
    state.counters["books"] = double(entries.size());
    state.counters["books_with_needs"] = NeedsState::of(inst.session()).userBank().neededBooks().Count();
}
BENCHMARK(BM_SaveTrackedBooksSelectAll)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_SaveNewFiveBands(benchmark::State& state)
{
    Installation& inst = installation();
    SettingsScreenRules rules(inst.session());
    const QList<QStringList> choices = {{"10", "15", "20", "40", "160"}, {"10", "15", "20", "40", "80"}};
    int turn = 0;
    for (auto _ : state) {
        SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
        values.fiveBands = choices[turn++ % 2];
        NullProgressReporter panel;
        QElapsedTimer timer;
        timer.start();
        const SettingsScreenRules::SaveResult result = rules.SaveBandsAndModes(values, &panel);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        if (result != SettingsScreenRules::SaveResult::Rebuilt)
            state.SkipWithError("the 5 Band book was not rebuilt");
        state.SetIterationTime(seconds);
        state.counters["seconds"] = seconds;
    }
    state.counters["book_rows"] = inst.session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - 5 Band]")).toDouble();
}
BENCHMARK(BM_SaveNewFiveBands)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(4);

} // namespace

BENCHMARK_MAIN();
