// SPDX-License-Identifier: GPL-3.0-or-later
// The maintainer's master rebuild: "CountyHuntersMaster.mdb" rebuilt table by table from the
// club's source database of 30,000 stations (with awards, previous calls, teams and the rest of
// a realistic directory, and every county). Aim: under 5 s.
#include "BenchSupport.h"
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "directory/MasterRebuild.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/DataGenerator.h"

#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Club
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("master-rebuild"));
    QString source = QDir(folder).filePath(QLatin1String(Session::SourceFileName));
    QString master = QDir(folder).filePath(QLatin1String(Session::MasterFileName));
    qint64 stations = 0;
    qint64 rows = 0;

    Club()
    {
        const QString error = InstallationBuilder().createMaster(folder);
        if (!error.isEmpty())
            throw std::runtime_error(error.toStdString());
        // The club's source: the master's tables holding the whole directory.
        QFile::copy(master, source);
        SqliteDatabase db(source);
        DataGenerator().generateNewerMaster(db);
        stations = db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toLongLong();
        for (const QString& table : MasterRebuild::Tables())
            if (db.tableExists(table))
                rows += db.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toLongLong();
    }
    ~Club() { QDir(folder).removeRecursively(); }
};

Club& club()
{
    static Club c;
    return c;
}

void BM_RebuildMasterTables(benchmark::State& state)
{
    Club& c = club();
    BenchSupport::QuietSession quiet(c.folder);
    qint64 rebuilt = 0;
    for (auto _ : state) {
        NullProgressReporter progress;
        const MasterRebuild::Result result = MasterRebuild(quiet.session, progress).RebuildMasterTables();
        if (!result.skipped.isEmpty() || !result.canceledAt.isEmpty())
            state.SkipWithError(result.message.toUtf8().constData());
        rebuilt = result.rebuilt.size();
    }
    state.counters["stations"] = double(c.stations);
    state.counters["rows"] = double(c.rows);
    state.counters["tables"] = double(rebuilt);
}
BENCHMARK(BM_RebuildMasterTables)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
