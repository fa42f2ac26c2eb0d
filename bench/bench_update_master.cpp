// SPDX-License-Identifier: GPL-3.0-or-later
// Update From Master over a whole generated installation: a master of 30,000 stations (some
// newer, some with a new call, some withdrawn, some new) merged into a shared database whose
// user has a 200,000-QSO log, with every table the master offers. Aim: under 5 s. Beside it, the
// floor: every row of those tables read from the master, and the rows the update wrote in the
// shared database and the log written again on the same connection and committed, and the rows
// the reload reads (the directory, its previous calls, the mode lists) read once.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "directory/UpdateFromMaster.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "shell/MasterUpdateReload.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("update-master"));
    QString pristine = QDir(folder).filePath(QStringLiteral("pristine"));
    DataGeneratorOptions options;
    GeneratedData data;

    Installation()
    {
        data = DataGenerator(options).generate(folder);
        {
            // The club's next release: the same directory with a year's changes.
            SqliteDatabase master(QDir(folder).filePath(QLatin1String(Session::MasterFileName)));
            DataGenerator(options).generateNewerMaster(master);
        }
        QDir().mkpath(pristine);
        for (const QString& name : {QString::fromLatin1(Session::CommonFileName), QFileInfo(data.logPath).fileName()})
            QFile::copy(QDir(folder).filePath(name), QDir(pristine).filePath(name));
    }
    ~Installation() { QDir(folder).removeRecursively(); }

    void restore()
    {
        for (const QString& name : QDir(pristine).entryList(QDir::Files)) {
            QFile::remove(QDir(folder).filePath(name));
            QFile::copy(QDir(pristine).filePath(name), QDir(folder).filePath(name));
        }
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

void BM_UpdateFromMaster(benchmark::State& state)
{
    Installation& inst = installation();
    qint64 qsos = 0;
    BenchSupport::BesideWrittenRows measured;
    for (auto _ : state) {
        inst.restore();
        auto quiet = std::make_unique<BenchSupport::QuietSession>(inst.folder);
        Session& session = quiet->session;
        session.setCurrentCall(inst.options.userCall);
        session.setUserCall(inst.options.userCall);
        // As sign-in leaves the session: the directory in memory, the user's own station, his
        // book lists, filters and series windows.
        CountyHunters::GetAll(session);
        session.setCurrentCallId(CountyHunters::SetUpCountyHunterMe(session).CallID());
        BookLists::LoadSessionBookLists(session);
        AwardBookState::of(session).filter().LoadFilters(session);
        LoadNthTimeWindows(session);
        QList<MasterTableEntry> tables = UpdateFromMaster::TablesToOffer(session);
        QStringList reads;
        const QStringList inMaster = session.masterDb().tableNames();
        for (const MasterTableEntry& t : std::as_const(tables)) {
            if (inMaster.contains(t.name.trimmed(), Qt::CaseInsensitive))
                reads << QStringLiteral("SELECT * FROM ") + SchemaNames::QuoteTableName(t.name.trimmed());
        }
        // The reload after the run reads the directory, its previous calls and the mode lists as
        // the update left them: once each.
        QStringList reloadReads;
        for (const char* table : {"County Hunters", "Calls - Previous", "Modes", "Modes - Sub"})
            reloadReads << QStringLiteral("SELECT * FROM common.") + SchemaNames::QuoteTableName(QLatin1String(table));
        NullProgressReporter progress;
        // The user is signed in: his log is open, the shared database attached.
        SqliteDatabase& log = session.logDb();
        UpdateFromMaster::Result result;
        measured.run(
            {&log},
            [&] {
                // The Tools screen's run: the directory, modes and books reloaded at its end.
                UpdateFromMaster update(session, progress);
                update.setReloadHook(ReloadAfterMasterUpdate);
                result = update.run(tables);
                return result.completed();
            },
            [&] { return BenchSupport::readRowsFloorMs(session.masterDb(), reads) + BenchSupport::readRowsFloorMs(log, reloadReads); });
        if (!result.completed()) {
            state.SkipWithError(result.message.toUtf8().constData());
            break;
        }
        state.SetIterationTime(measured.runs.back() / 1000.0);
        qsos = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
        quiet.reset();
    }
    state.counters["stations"] = double(inst.data.stations);
    state.counters["qsos"] = double(qsos);
    measured.report(state);
}
BENCHMARK(BM_UpdateFromMaster)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

} // namespace

BENCHMARK_MAIN();
