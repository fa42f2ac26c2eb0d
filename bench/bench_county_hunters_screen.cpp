// SPDX-License-Identifier: GPL-3.0-or-later
// The View/Edit County Hunters screen over the generated directory of 30,000 stations (with their
// earlier calls): All Calls and the stations of Texas, each timed as the user waits for it, from
// the button to the list painted on the screen (aims: under 1 s and under 200 ms); beside the floor
// of the queries run again and the same texts painted once in a plain view of the grid's size.
#include "BenchSupport.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/screens/frmViewEditCountyHunters.h"
#include "support/DataGenerator.h"
#include "support/DurableWorkFloor.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QPushButton>
#include <QAbstractItemModel>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("county_hunters_screen"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    std::unique_ptr<frmViewEditCountyHunters> screen;

    Installation()
    {
        options.stationCount = 30000;
        options.qsoCount = 1000; // the log plays no part in these lists
        data = DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& session = quiet->session;
        session.setCurrentCall(options.userCall);
        session.setUserCall(options.userCall);
        CountyHunters::GetAll(session);
        CountyHunters::GetPrevious(session);
        screen = std::make_unique<frmViewEditCountyHunters>(session, frmViewEditCountyHunters::Services{});
        screen->Form_Load();
        screen->resize(1400, 900);
        screen->show();
        screen->Form_Activate();
        QCoreApplication::processEvents();
    }
    ~Installation()
    {
        screen.reset();
        quiet.reset();
        QDir(folder).removeRecursively();
    }
    QPushButton* button(int index) { return screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index)); }
    QTableView* grid() { return screen->findChild<QTableView*>(QStringLiteral("msgMSFlexGridCalls")); }
    // The list's texts painted in a plain view: the floor's share of the paint.
    QTableView plainGrid;
    // The list as the user sees it: the button's work and the first paint after it.
    double shown(const std::function<void()>& press)
    {
        QElapsedTimer timer;
        timer.start();
        press();
        screen->repaint();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

// Made on first use and gone before the application object: a screen outliving it would fault.
std::unique_ptr<Installation>& installationSlot()
{
    static std::unique_ptr<Installation> inst;
    return inst;
}

Installation& installation()
{
    std::unique_ptr<Installation>& inst = installationSlot();
    if (!inst)
        inst = std::make_unique<Installation>();
    return *inst;
}

void BM_AllCalls(benchmark::State& state)
{
    Installation& inst = installation();
    {
        Session& s = inst.quiet->session;
        DurableWorkFloor::BesideFloor floor(state, {&s.logDb(), &s.commonDb()});
        for (auto _ : state)
            floor.runShown([&] { inst.shown([&] { inst.button(11)->click(); }); }, *inst.grid(), inst.plainGrid);
    }
    const int entries = CountyHunterDirectory::of(inst.quiet->session).directory().Count() - 1;
    if (inst.grid()->model()->rowCount() != entries)
        state.SkipWithError("the list does not hold every entry of the directory");
    state.counters["rows"] = double(inst.grid()->model()->rowCount());
}
BENCHMARK(BM_AllCalls)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StateOfTexas(benchmark::State& state)
{
    Installation& inst = installation();
    {
        Session& s = inst.quiet->session;
        DurableWorkFloor::BesideFloor floor(state, {&s.logDb(), &s.commonDb()});
        for (auto _ : state) {
            floor.runShown(
                [&] {
                    inst.shown([&] {
                        inst.button(12)->click();
                        inst.screen->findChild<QComboBox*>(QStringLiteral("cmbStateSQL"))->setCurrentText(QStringLiteral("TX"));
                        inst.button(30)->click();
                    });
                },
                *inst.grid(), inst.plainGrid);
        }
    }
    if (inst.grid()->model()->rowCount() == 0)
        state.SkipWithError("no station lives in Texas");
    state.counters["rows"] = double(inst.grid()->model()->rowCount());
}
BENCHMARK(BM_StateOfTexas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // The screen needs an application object; it draws offscreen.
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    installationSlot().reset();
    return 0;
}
