// SPDX-License-Identifier: GPL-3.0-or-later
// The card screen on a busy user's log (200,000 QSOs over every county) with a card for every
// tenth QSO (ten QSOs a card, every third card returned) and the "USA - CA" book holding the first
// QSO of each county: the Book view, the State view of Texas and the open list of every state,
// each timed as the user waits for it, from the button to the lists painted on the screen (aim:
// under 1 s each).
#include "BenchSupport.h"
#include "core/Session.h"
#include "reports/screens/frmViewEditPrintMRCs.h"
#include "support/GeneratedInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Installation
{
    GeneratedInstallation inst{QStringLiteral("card_screen")};
    std::unique_ptr<frmViewEditPrintMRCs> screen;

    Installation()
    {
        inst.addCardsEveryTenthQso();
        Session& s = inst.session();
        screen = std::make_unique<frmViewEditPrintMRCs>(s, frmViewEditPrintMRCs::Services{});
        screen->resize(1400, 900);
        screen->show();
        screen->Form_Activate();
        QCoreApplication::processEvents();
    }
    QPushButton* button(const QString& name) { return screen->findChild<QPushButton*>(name); }
    QPushButton* button(int index) { return button(QStringLiteral("cmdButtons_%1").arg(index)); }
    QTableWidget* grid(const char* name) { return screen->findChild<QTableWidget*>(QLatin1String(name)); }
    // The list as the user sees it: the buttons' work and the first paint after it.
    double shown(const std::function<void()>& press)
    {
        QElapsedTimer timer;
        timer.start();
        press();
        screen->repaint();
        QCoreApplication::processEvents();
        return double(timer.nsecsElapsed()) / 1e6;
    }
    // Back to the start: the View by buttons.
    void reset()
    {
        if (QPushButton* cancel = button(24); cancel->isVisibleTo(screen.get()))
            cancel->click();
        if (QPushButton* cancel = button(32); cancel->isVisibleTo(screen.get()))
            cancel->click();
        QCoreApplication::processEvents();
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

void timeView(benchmark::State& state, const char* gridName, const std::function<void(Installation&)>& open)
{
    Installation& inst = installation();
    {
        DurableWorkFloor::BesideFloor floor(state, {&inst.inst.session().logDb(), &inst.inst.session().commonDb()});
        for (auto _ : state) {
            inst.reset();
            floor.run([&] { inst.shown([&] { open(inst); }); });
        }
    }
    const int rows = inst.grid(gridName)->rowCount();
    if (rows == 0)
        state.SkipWithError("the list is empty");
    state.counters["rows"] = double(rows);
}

void BM_BookView(benchmark::State& state)
{
    timeView(state, "msgMSMRC", [](Installation& inst) {
        inst.button(10)->click();
        inst.button(30)->click();
    });
}
BENCHMARK(BM_BookView)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

void BM_StateViewOfTexas(benchmark::State& state)
{
    timeView(state, "msgMSMRC", [](Installation& inst) {
        inst.button(12)->click();
        inst.screen->findChild<QComboBox*>(QStringLiteral("cmbStates"))->setCurrentText(QStringLiteral("TX"));
        inst.button(30)->click();
    });
}
BENCHMARK(BM_StateViewOfTexas)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);

// The open cards of every state, after the card-number view that offers the status buttons.
void BM_OpenList(benchmark::State& state)
{
    Installation& inst = installation();
    inst.reset();
    inst.button(11)->click();
    QCoreApplication::processEvents();
    {
        DurableWorkFloor::BesideFloor floor(state, {&inst.inst.session().logDb(), &inst.inst.session().commonDb()});
        for (auto _ : state)
            floor.run([&] { inst.shown([&] { inst.button(QStringLiteral("cmdMRCStatus_0"))->click(); }); });
    }
    const int rows = inst.grid("msgMSQSO")->rowCount();
    if (rows == 0)
        state.SkipWithError("no card is open");
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_OpenList)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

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
