// SPDX-License-Identifier: GPL-3.0-or-later
// Update From Master over a whole generated installation: a master of 30,000 stations (some
// newer, some with a new call, some withdrawn, some new) merged into a shared database whose
// user has a 200,000-QSO log, with every table the master offers. Aim: under 5 s.
#include "BenchSupport.h"
#include "core/Session.h"
#include "directory/UpdateFromMaster.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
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
    for (auto _ : state) {
        state.PauseTiming();
        inst.restore();
        auto quiet = std::make_unique<BenchSupport::QuietSession>(inst.folder);
        Session& session = quiet->session;
        session.setCurrentCall(inst.options.userCall);
        session.setUserCall(inst.options.userCall);
        QList<MasterTableEntry> tables = UpdateFromMaster::TablesToOffer(session);
        NullProgressReporter progress;
        state.ResumeTiming();

        const UpdateFromMaster::Result result = UpdateFromMaster(session, progress).run(tables);

        state.PauseTiming();
        if (!result.completed())
            state.SkipWithError(result.message.toUtf8().constData());
        qsos = session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
        quiet.reset();
        state.ResumeTiming();
    }
    state.counters["stations"] = double(inst.data.stations);
    state.counters["qsos"] = double(qsos);
}
BENCHMARK(BM_UpdateFromMaster)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
