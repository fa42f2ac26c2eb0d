// SPDX-License-Identifier: GPL-3.0-or-later
// Changing and deleting QSOs from the log screen on a busy user's log (200,000 QSOs) with every
// book tracked, the books credited in the changed QSOs' counties: a band change applied to 100
// selected QSOs (aim: under 1 s in all), the date of one QSO in a county of about 100 QSOs moved
// a month back (aim: under 250 ms), and the delete of one QSO in such a county with its county
// repost (aim: under 2 s); the needs reload that follows a delete is timed apart. Each run is
// rolled back, so every iteration starts from the same log.
#include "books/clsBook.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "qso/clsQSO.h"
#include "core/Session.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/LogQsoEditor.h"
#include "support/GeneratedInstallation.h"

#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

struct Installation : GeneratedInstallation
{
    QList<qint64> hundred;  // 100 QSOs on 20 m
    qint64 inBusyCounty = 0; // the oldest QSO of a county with about 100 QSOs
    qint64 inBusyCountyMiddle = 0; // a QSO of that county from the middle of its days
    QDate middleDate;

    Installation()
        : GeneratedInstallation(QStringLiteral("log edits"))
    {
        signIn();
        addEveryBook();
        clsBook::of(session());
        SqliteDatabase& log = session().logDb();
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Band] = '20' AND [County ID] BETWEEN 1 AND 3999 "
                                                "ORDER BY ([QSO ID] * 7919) % 200003 LIMIT 100"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            hundred << rs.number(QStringLiteral("QSO ID"));
        const qint64 county = log.scalar(QStringLiteral("SELECT [County ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 "
                                                        "GROUP BY [County ID] ORDER BY ABS(COUNT(*) - 100) LIMIT 1"))
                                  .toLongLong();
        inBusyCounty = log.scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] = ? ORDER BY [Date], [Time] LIMIT 1"),
                                  {county})
                           .toLongLong();
        QList<qint64> credited = hundred;
        credited << inBusyCounty;
        creditCountiesOf(credited);
        // The date edit takes a QSO from the middle of the county's days.
        inBusyCountyMiddle = log.scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] = ? ORDER BY [Date], [Time] "
                                                       "LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM [QSO - Master] WHERE [County ID] = ?)"),
                                        {county, county})
                                 .toLongLong();
        middleDate = QDate::fromString(log.scalar(QStringLiteral("SELECT substr([Date], 1, 10) FROM [QSO - Master] WHERE [QSO ID] = ?"), {inBusyCountyMiddle})
                                           .toString(),
                                       Qt::ISODate);
    }

    // The books as posting leaves them in the counties of the changed QSOs: every QSO of those
    // counties posted oldest first, so the first QSO to earn a credit holds it and a change that
    // gives one up has later QSOs to pass it to.
    void creditCountiesOf(const QList<qint64>& qsoIds)
    {
        SqliteDatabase& log = session().logDb();
        QStringList ids;
        for (qint64 id : qsoIds)
            ids << QString::number(id);
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] IN "
                                                "(SELECT [County ID] FROM [QSO - Master] WHERE [QSO ID] IN (SELECT value FROM json_each(?))) "
                                                "ORDER BY [Date], [Time], [QSO ID]"),
                                 {QStringLiteral("[") + ids.join(QLatin1Char(',')) + QStringLiteral("]")});
        LoggingState& state = LoggingState::of(session());
        Transaction tx(log);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 id = rs.number(QStringLiteral("QSO ID"));
            state.currentQSO().GetQSOInfo(session(), id);
            state.bookPosting()->PostAll(id);
        }
        tx.commit();
        NeedsState::of(session()).setReloadNeeds(false);
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_BandChangeOf100Qsos(benchmark::State& state)
{
    Installation& inst = installation();
    LogQsoEdit edit;
    edit.band = QStringLiteral("40");
    edit.frequency = QStringLiteral("7.2000");
    for (auto _ : state) {
        Transaction outer(inst.session().logDb());
        QElapsedTimer timer;
        timer.start();
        const auto outcome = LogQsoEditor(inst.session()).ChangeQSOs(inst.hundred, edit);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!outcome.ok())
            state.SkipWithError(outcome.message.toStdString().c_str());
        outer.rollback();
        state.counters["ms_per_qso"] = timer.nsecsElapsed() / 1e6 / inst.hundred.size();
    }
}
BENCHMARK(BM_BandChangeOf100Qsos)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_DateChangeOfOneQsoInABusyCounty(benchmark::State& state)
{
    Installation& inst = installation();
    LogQsoEdit edit;
    edit.date = inst.middleDate.addDays(-30);
    for (auto _ : state) {
        Transaction outer(inst.session().logDb());
        QElapsedTimer timer;
        timer.start();
        const auto outcome = LogQsoEditor(inst.session()).ChangeQSOs({inst.inBusyCountyMiddle}, edit);
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!outcome.ok())
            state.SkipWithError(outcome.message.toStdString().c_str());
        outer.rollback();
        NeedsState::of(inst.session()).setReloadNeeds(false);
    }
}
BENCHMARK(BM_DateChangeOfOneQsoInABusyCounty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_DeleteOneQsoOfABusyCounty(benchmark::State& state)
{
    Installation& inst = installation();
    NeedsState& needs = NeedsState::of(inst.session());
    for (auto _ : state) {
        Transaction outer(inst.session().logDb());
        QElapsedTimer timer;
        timer.start();
        // The needs reload is timed by the next benchmark.
        const auto outcome = LogQsoEditor(inst.session()).DeleteQSOs({inst.inBusyCounty});
        state.SetIterationTime(timer.nsecsElapsed() / 1e9);
        if (!outcome.ok())
            state.SkipWithError(outcome.message.toStdString().c_str());
        outer.rollback();
        needs.setReloadNeeds(false);
    }
}
BENCHMARK(BM_DeleteOneQsoOfABusyCounty)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

void BM_NeedsReloadAfterADelete(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state)
        NeedsState::of(inst.session()).engine().LoadAllBooksNeeds(inst.session().userCall());
}

} // namespace

BENCHMARK(BM_NeedsReloadAfterADelete)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
