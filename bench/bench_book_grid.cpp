// SPDX-License-Identifier: GPL-3.0-or-later
// The View/Edit Book screen of a busy user (200,000 QSOs, a directory of 30,000 stations with
// their awards) with every book of the catalogue rebuilt from his log: each book shown for all
// states (the ran-all-state view, which takes one state, for Texas), timed from the choice of
// the state to the grid filled with its rows, its colours and its labels, as the screen fills it
// (no window is shown, so nothing is painted). Its floor: the screen's queries run again, and
// the texts its grid shows put into a grid of the same size in Qt's plainest way.
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/AwardIds.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/screens/frmViewEditBook.h"
#include "platform/SqliteDatabase.h"
#include "support/GeneratedInstallation.h"
#include "support/DurableWorkFloor.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Installation : GeneratedInstallation
{
    Installation()
        : GeneratedInstallation(QStringLiteral("book-grid"))
    {
        signIn();
        addEveryBook();
        Session& s = session();
        // The Double Diamond book counts from the user's own Mobile Diamond award.
        const qint64 me = CountyHunterDirectory::of(s).own().CallID();
        s.commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date]) VALUES (?, ?, '2005-01-01')"),
                          {me, AwardIds::MobileDiamond});
        BookRebuild rebuild(s);
        rebuild.RecreateBookAll(BookRebuild::EveryBookRows(s));
        screen = std::make_unique<frmViewEditBook>(s, frmViewEditBook::Services{});
        screen->Form_Load();
        screen->Form_Activate();
        QCoreApplication::processEvents();
    }

    template <typename T>
    T* child(const char* name) { return screen->findChild<T*>(QLatin1String(name)); }

    // The book chosen in the list, as a click on it chooses it; false when the list lacks it.
    bool chooseBook(const QString& name)
    {
        auto* list = child<QListWidget>("lstBookList");
        const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly);
        if (found.size() != 1)
            return false;
        list->setCurrentItem(nullptr);
        list->setCurrentItem(found.first());
        return true;
    }

    // The state chosen in the box, as a click on it chooses it, and what that left for the
    // event loop; false when the box lacks it.
    bool chooseState(const QString& stateId)
    {
        auto* states = child<QComboBox>("cmbStates");
        const int index = states->findText(stateId, Qt::MatchFixedString);
        if (index < 0)
            return false;
        states->setCurrentIndex(index);
        emit states->activated(index);
        QCoreApplication::processEvents();
        return true;
    }

    std::unique_ptr<frmViewEditBook> screen;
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

void BM_ViewBook(benchmark::State& state, const QString& book, const QString& stateId)
{
    Installation& inst = installation();
    auto* grid = inst.child<QTableWidget>("msgBook");
    QTableWidget plainGrid;
    {
        DurableWorkFloor::BesideFloor floor(state, {&inst.session().logDb()});
        for (auto _ : state) {
            if (!inst.chooseBook(book)) {
                state.SkipWithError("the screen does not list the book");
                break;
            }
            if (!floor.runChecked([&] { return inst.chooseState(stateId); }, [&] { return DurableWorkFloor::tableFillMs(*grid, plainGrid); })) {
                state.SkipWithError("the state could not be chosen");
                break;
            }
        }
    }
    state.counters["rows"] = grid->rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        const std::string name = ("BM_ViewBook/" + book.name.trimmed()).toStdString();
        benchmark::RegisterBenchmark(name.c_str(),
                                     [name = book.name](benchmark::State& state) { BM_ViewBook(state, name, QStringLiteral("All")); })
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(3);
    }
    benchmark::RegisterBenchmark("BM_ViewBook/Xmitted Counties - RAS",
                                 [](benchmark::State& state) { BM_ViewBook(state, QStringLiteral("Xmitted Counties - RAS"), QStringLiteral("TX")); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(3);
    // The screen needs an application object; it draws offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    installationSlot().reset();
    return 0;
}
