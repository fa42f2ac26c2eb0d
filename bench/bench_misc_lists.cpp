// SPDX-License-Identifier: GPL-3.0-or-later
// The misc directory lists screen on a directory of 30,000 stations: the Big Rigs list and the
// largest award list (the first star award, held by thousands), each timed as the user waits for
// it: the button pressed, the query, the grid filled and its first paint; beside the floor of the
// queries run again and the same texts painted once in a plain view of the grid's size.
#include "BenchSupport.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "directory/screens/frmViewEditCountyHunterMisc.h"
#include "platform/SqliteDatabase.h"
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
#include <functional>
#include <memory>
#include <vector>

namespace {

struct Installation
{
    QString folder = BenchSupport::scratchFolder(QStringLiteral("misc_lists"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    Session* session = nullptr;
    qint64 largestAward = 0;
    QString largestAwardName;

    Installation()
    {
        options.stationCount = 30000;
        options.qsoCount = 1000; // the log plays no part here
        data = DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        session = &quiet->session;
        session->setCurrentCall(options.userCall);
        session->setUserCall(options.userCall);
        CountyHunters::GetAll(*session);
        const RecordSet rs = session->logDb().query(
            QStringLiteral("SELECT w.[Award ID], n.[Award Name] FROM [Worked all Counties] w JOIN [Award Names] n ON n.[Award ID] = w.[Award ID] "
                           "WHERE w.[Certificate Number] < 9999 GROUP BY w.[Award ID] ORDER BY COUNT(*) DESC LIMIT 1"));
        if (rs.recordCount() > 0) {
            largestAward = rs.row(0).at(0).toLongLong();
            largestAwardName = rs.row(0).at(1).toString();
        }
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }
};

Installation& installation()
{
    static Installation inst;
    return inst;
}

// The screen as the main window shows it, at the main window's first size.
struct Screen
{
    frmViewEditCountyHunterMisc form{*installation().session, {}};

    Screen()
    {
        form.resize(1000, 640);
        form.Form_Load();
        form.show();
        form.Form_Activate();
        QCoreApplication::processEvents();
    }
    QTableView* grid() { return form.findChild<QTableView*>(QStringLiteral("msgFlexGrid")); }
    // The list's texts painted in a plain view: the floor's share of the paint.
    QTableView plainGrid;
    // From the button press to the painted grid.
    double shown(const std::function<void()>& press)
    {
        QElapsedTimer timer;
        timer.start();
        press();
        form.repaint();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }
};

void BM_BigRigsList(benchmark::State& state)
{
    Screen screen;
    {
        Session& s = *installation().session;
        DurableWorkFloor::BesideFloor floor(state, {&s.logDb(), &s.commonDb()});
        for (auto _ : state)
            floor.runShown([&] { screen.shown([&] { screen.form.cmdButtons_Click(11); }); }, *screen.grid(), screen.plainGrid);
    }
    state.counters["rows"] = double(screen.grid()->model()->rowCount());
}
BENCHMARK(BM_BigRigsList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

void BM_LargestAwardList(benchmark::State& state)
{
    Installation& inst = installation();
    if (inst.largestAward == 0) {
        state.SkipWithError("the generated directory holds no award");
        return;
    }
    Screen screen;
    screen.form.cmdButtons_Click(10);
    auto* award = screen.form.findChild<QComboBox*>(QStringLiteral("cmbAward"));
    award->setCurrentIndex(award->findData(inst.largestAward));
    {
        DurableWorkFloor::BesideFloor floor(state, {&inst.session->logDb(), &inst.session->commonDb()});
        for (auto _ : state)
            floor.runShown([&] { screen.shown([&] { screen.form.cmdButtons_Click(30); }); }, *screen.grid(), screen.plainGrid);
    }
    state.counters["rows"] = double(screen.grid()->model()->rowCount());
}
BENCHMARK(BM_LargestAwardList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
