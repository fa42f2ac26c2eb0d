// SPDX-License-Identifier: GPL-3.0-or-later
// Posting to the books on a busy user's log (200,000 QSOs, a directory of 30,000 stations) with
// every book of the catalogue in [Book List], each holding the even-numbered counties already,
// and the needs of the 30 tracked books loaded, as after sign-in:
// storing one QSO as a Post To Log stores each of its QSOs: the QSO row written, credited to all
// books with its lines for the saved-QSO dialog, the needs brought up to date and the whole
// committed (median and worst of 1,000, so a 16-QSO Post To Log can be judged), beside a floor
// that writes the same rows again and commits them; and taking one QSO out of every book.
#include "books/BookCatalogue.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/clsErrorHandler.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "support/GeneratedInstallation.h"
#include "support/TrackedBooks.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

struct Installation : GeneratedInstallation
{
    std::vector<qint64> stored; // QSOs of the log, in a fixed shuffled order

    Installation()
        : GeneratedInstallation(QStringLiteral("posting"))
    {
        signIn();
        addEveryBook();
        fillBooks();
        TrackedBooks::loadNeeds(session(), options.userCall);
        RecordSet rs = session().logDb().query(
            QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 4000 ORDER BY ([QSO ID] * 7919) % 200003 LIMIT 2000"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            stored.push_back(rs.number(QStringLiteral("QSO ID")));
    }

    // The county books hold the even-numbered counties, so about half the postings credit
    // something.
    void fillBooks()
    {
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (b.kind == BookCatalogue::Kind::SingleSlot || b.kind == BookCatalogue::Kind::Series) {
                log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT [County ID], MIN([QSO ID]) FROM [QSO - Master] "
                                        "WHERE [County ID] BETWEEN 1 AND 4000 AND [County ID] % 2 = 0 AND [County ID] NOT IN (SELECT [County ID] FROM %1) "
                                        "GROUP BY [County ID]")
                             .arg(SchemaNames::QuoteTableName(b.table)));
            }
        }
        tx.commit();
    }

    // Reads a stored QSO, as a repost does.
    const clsQSO& load(qint64 qsoId)
    {
        q.ReadStored(session(), qsoId);
        return q;
    }
    clsQSO q;
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_PostOneQso(benchmark::State& state)
{
    Installation& inst = installation();
    clsBook& engine = clsBook::of(inst.session());
    SqliteDatabase& log = inst.session().logDb();
    // A new QSO is the newest of the log.
    const QDate today = QDate::fromString(log.scalar(QStringLiteral("SELECT max(substr([Date], 1, 10)) FROM [QSO - Master]")).toString(), Qt::ISODate).addDays(1);
    std::vector<double> ms, floors;
    qint64 rowsWritten = 0, rowsDeleted = 0;
    size_t next = 0;
    for (auto _ : state) {
        const qint64 id = inst.stored[next++ % inst.stored.size()];
        clsQSO q;
        q.ReadStored(inst.session(), id);
        // Argument 0: every post on the same new day at its stored time, so most come before a
        // post made earlier and take the late-logged path; 1: each post on a day of its own after
        // every one before it, the newest QSO of the log as a live post is.
        q.setLogDate(state.range(0) == 0 ? today : today.addDays(qint64(next)));
        // The floor of the post: the rows it wrote written again where they stand, and those it
        // deleted deleted again, in one committed transaction.
        BenchSupport::WrittenRows written(log);
        QElapsedTimer timer;
        timer.start();
        {
            // As Post To Log stores each of its QSOs, the diagnostic its error report quotes
            // begun for the posting.
            inst.session().errorHandler().setMessageUserError(QString());
            Transaction tx(log);
            engine.StartRun();
            q.AddNew(inst.session());
            engine.PostAllInRun(q);
            tx.commit();
        }
        const double took = double(timer.nsecsElapsed()) / 1e6;
        written.stop();
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
        engine.savedQso().clearLines();
        rowsWritten += written.rowCount();
        rowsDeleted += written.deletedCount();
        floors.push_back(written.floorMs());
    }
    BenchSupport::reportMedianAndWorst(state, ms);
    std::sort(ms.begin(), ms.end());
    std::sort(floors.begin(), floors.end());
    state.counters["min_ms"] = ms.front();
    state.counters["floor_min_ms"] = floors.front();
    state.counters["floor_median_ms"] = floors[floors.size() / 2];
    state.counters["floor_worst_ms"] = floors.back();
    state.counters["x_floor"] = ms[ms.size() / 2] / floors[floors.size() / 2];
    state.counters["rows_written_per_post"] = double(rowsWritten) / double(ms.size());
    state.counters["rows_deleted_per_post"] = double(rowsDeleted) / double(ms.size());
}
BENCHMARK(BM_PostOneQso)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1000);

void BM_DeleteOneQso(benchmark::State& state)
{
    Installation& inst = installation();
    clsBook& engine = clsBook::of(inst.session());
    std::vector<double> ms;
    size_t next = 1000;
    for (auto _ : state) {
        const qint64 id = inst.stored[next++ % inst.stored.size()];
        const clsQSO& q = inst.load(id);
        engine.PostAll(q, false);
        QElapsedTimer timer;
        timer.start();
        engine.DeleteEntry(id, q.CountyIDHis(), nullptr);
        const double took = double(timer.nsecsElapsed()) / 1e6;
        state.SetIterationTime(took / 1000.0);
        ms.push_back(took);
    }
    BenchSupport::reportMedianAndWorst(state, ms);
}
BENCHMARK(BM_DeleteOneQso)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(200);

} // namespace

BENCHMARK_MAIN();
