// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupSteps.h"
#include "books/NthTimeWindows.h"
#include "shell/StartupContext.h"
#include "shell/StartupHousekeeping.h"
#include "core/CallIdCheck.h"
#include "core/DateStamps.h"
#include "core/MasterTables.h"
#include "core/SchemaUpgrade.h"
#include "directory/AddedCallsRepair.h"
#include "directory/AwardTests.h"
#include "directory/CallResolution.h"
#include "books/AwardBookState.h"
#include "books/AwardBooks.h"
#include "books/BookLists.h"
#include "qso/TeamPostingRecovery.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/StationQsoBooks.h"
#include "directory/colCountyHunters.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "qso/ModeLists.h"
#include "qso/colSubModes.h"

#include <QFileInfo>
#include <QScopeGuard>

// An empty body is a step whose part is not built yet; it calls that part's routine once it is.
namespace StartupSteps {

namespace {

// A line under the splash picture; the event loop runs after each so it shows at once.
void say(StartupContext& ctx, const QString& line)
{
    if (ctx.hooks.appendLoadingLine)
        ctx.hooks.appendLoadingLine(line);
    if (ctx.hooks.yieldToEvents)
        ctx.hooks.yieldToEvents();
}

} // namespace

void GetAll(StartupContext& ctx)
{
    CountyHunters::GetAll(ctx.session);
}

void SetUpCountyHunterMe(StartupContext& ctx)
{
    const clsCountyHunter& me = CountyHunters::SetUpCountyHunterMe(ctx.session);
    ctx.session.setCurrentCallId(me.CallID());
    ctx.teamMate = {me.TeamMateID(), me.TeamMateCall()};
    ctx.session.setTeamMateCall(ctx.teamMate.exists() ? me.TeamMateCall() : QString());
    // The alternate home county defaults to the own record's home.
    ctx.session.userSettings().setOwnRecordHome(me.HomeCounty(), me.State());
}

void UpgradeDatabases(StartupContext& ctx)
{
    Session& session = ctx.session;
    SchemaUpgradeServices services;
    services.holdsAward = [&session](qint64 callId, int awardId, const QDate& date) {
        switch (awardId) {
        case CountyHunters::AwardIds::FiveStar:
            return CountyHunters::Has5Stars(session, callId, date);
        case CountyHunters::AwardIds::MasterGold:
            return CountyHunters::HasMasterGold(session, callId, date);
        case CountyHunters::AwardIds::MasterPlatinum:
            return CountyHunters::HasMasterPlatinum(session, callId, date);
        case CountyHunters::AwardIds::MobileDiamond:
            return CountyHunters::HasMobileDiamond(session, callId, date);
        case CountyHunters::AwardIds::Bingo:
            return CountyHunters::HasBINGO(session, callId, date);
        default:
            return false;
        }
    };
    services.callIdOf = [&session](const QString& call) {
        // A record of its own: the shared working record belongs to the screens.
        clsCountyHunter record;
        return CountyHunters::GetCallInfo(session, record, call);
    };
    services.yieldToEvents = ctx.hooks.yieldToEvents;
    services.dataFixesDue = ctx.wasFullCheckDue(session.logPath());
    ::UpgradeDatabases(session, services);
}
void CleanUpOrphanRows(StartupContext& ctx)
{
    // The clean-up runs again late in sign-in for what the steps between may have left; when
    // none of the tables it reads was written since it last ended, it would read them through
    // to find what it found then: nothing.
    const bool untouched =
        ctx.sinceOrphansCleanedUp && ctx.sinceOrphansCleanedUp->untouchedSince(ctx.session.logDb(), OrphanCleanUpTables());
    ctx.sinceOrphansCleanedUp.reset();
    if (untouched)
        return;
    ::CleanUpOrphanRows(ctx.session);
    ctx.sinceOrphansCleanedUp = std::make_unique<SqliteWriteWatch>(ctx.session.logDb());
}

bool CheckDateStamps(StartupContext& ctx)
{
    std::optional<qint64> teamMateId;
    if (ctx.teamMate.exists())
        teamMateId = ctx.teamMate.id;
    return ::CheckDateStamps(ctx.session, ctx.session.currentCallId(), teamMateId);
}
void SetDataEnvironmentConnection(StartupContext&) {}
void LoadModes(StartupContext& ctx)
{
    ModeLists& lists = ModeLists::of(ctx.session);
    const QStringList repeated = lists.modes.LoadModes(ctx.session);
    if (!repeated.isEmpty()) {
        // One notice for all of them; the modes are there all the same.
        ctx.session.prompt().tell(ctx.session.appTitle(),
                                  QStringLiteral("The table 'Modes' of the shared database holds a mode more than once: %1.\r\n\r\n"
                                                 "Each mode is listed once, from its first row; the other rows were left as they are.")
                                      .arg(repeated.join(QStringLiteral(", "))),
                                  Prompt::Icon::Exclamation);
    }
    lists.subModes.LoadSubModes(ctx.session);
    ctx.subModeCount = lists.subModes.colSubModes().Count();
}
void CreateAwardBooks(StartupContext& ctx)
{
    // Only the user's Call ID gets award books; the team mate keeps just his series names.
    ::CreateAwardBooks(ctx.session);
}

void SetTeamMateAwardNames(StartupContext& ctx)
{
    ::SetTeamMateAwardNames(ctx.session);
}
void CreateNewTablesFromMaster(StartupContext& ctx)
{
    ::CreateNewTablesFromMaster(ctx.session);
}
void SyncBookList(StartupContext& ctx)
{
    ::SyncBookList(ctx.session);
}

void LoadIndependentCityMenus(StartupContext& ctx)
{
    const IndependentCityMenus menus = ::LoadIndependentCityMenus(ctx.session);
    if (ctx.hooks.setIndependentCityMenus)
        ctx.hooks.setIndependentCityMenus(menus);
}

void MergeDuplicateCountyHunter(StartupContext& ctx)
{
    ::MergeDuplicateCountyHunter(ctx.session);
}
void CheckMaxCallIDs(StartupContext& ctx)
{
    // A mismatch requests the end of the program, which stops the sequence after this step.
    ::CheckMaxCallIDs(ctx.session);
}

void RepairAddedCalls(StartupContext& ctx, int step)
{
    if (step == 1) {
        say(ctx, QStringLiteral("Deleting Calls you added"));
        CountyHunters::DeleteAddedCalls(ctx.session);
        say(ctx, QStringLiteral("Calls Deleted"));
    } else if (step == 2) {
        say(ctx, QStringLiteral("Recreating Calls you added using QSO Master"));
        QStringList refused;
        CountyHunters::RecreateAddedCalls(ctx.session, &refused);
        if (!refused.isEmpty())
            ctx.session.prompt().tell(ctx.session.appTitle(),
                                      QStringLiteral("These calls of your QSOs are not valid calls and were not added:\n\n") +
                                          refused.join(QLatin1Char('\n')),
                                      Prompt::Icon::Exclamation);
        say(ctx, QStringLiteral("All Calls from QSO Master recreated"));
    }
}
void LoadBooksAndNeeds(StartupContext& ctx)
{
    Session& session = ctx.session;

    ctx.countyCount = long(session.logDb()
                               .scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] "
                                                      "WHERE ([County ID] > 0) AND ([County ID] < 4000)"))
                               .toLongLong());

    colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    say(ctx, QStringLiteral("Loading County Hunters"));
    if (session.testMode()) {
        const auto placeholder = directory.find(QStringLiteral("NewCall"));
        say(ctx, QStringLiteral("New Call IsBigRig: ")
            + (placeholder && placeholder->IsBigRig() ? QStringLiteral("True") : QStringLiteral("False")));
    }

    const auto own = directory.find(session.currentCall());
    session.setTeamMateCall(own ? own->TeamMateCall() : QString());

    say(ctx, QString::number(directory.Count()) + QStringLiteral(" County Hunters Loaded"));
    say(ctx, QStringLiteral("Loading Previous Calls"));
    const int before = directory.Count();
    CountyHunters::GetPrevious(session);
    say(ctx, QString::number(directory.Count() - before) + QStringLiteral(" Previous Calls Loaded"));

    LoadNthTimeWindows(session);

    // The book lists and needs of the user and, when he has one, of the team mate. The log of a
    // new installation has none.
    if (session.isTemplateCall())
        return;
    const clsCountyHunter& me = CountyHunterDirectory::of(session).own();
    const QString mate = me.TeamMateCall().trimmed();
    // A team mate's log that is missing has been reported by its link already: the user's list
    // and needs load without his.
    const bool mateLogMissing = !mate.isEmpty() && !QFileInfo::exists(session.logPath(mate));
    if (mateLogMissing) {
        AwardBookState::of(session).setUserBooks(BookLists::GetAllBooks(session));
        AwardBookState::of(session).setTeamMateBooks(nullptr);
    } else {
        BookLists::LoadSessionBookLists(session);
    }
    // Before the needs are read from the books, which the recovery may change.
    RecoverTeamPostings(session);
    FinishNotedStationBooks(session);
    NeedsEngine& needs = NeedsState::of(session).engine();
    needs.setMyCall(session.currentCall());
    needs.setCallTM(mate);
    // The sign-in screen's event loop serves this load only.
    needs.setYieldToEvents(ctx.hooks.yieldToEvents);
    const auto forget = qScopeGuard([&needs] { needs.setYieldToEvents({}); });
    needs.LoadAllBooksNeeds(session.currentCall());
    if (!mate.isEmpty() && !mateLogMissing)
        needs.LoadAllBooksNeeds(mate);
}
TeamPostingRecovery::Figures RecoverTeamPostings(Session& session)
{
    // The undo deletes through the book engine (opened at sign-in), which reposts the county in
    // the books.
    const TeamPostingRecovery::Figures figures = TeamPostingRecovery(session).Recover();
    if (figures.problems.isEmpty())
        return figures;
    session.prompt().tell(session.appTitle(),
                          QStringLiteral("A posting for a team mate that was cut short could not be put right:\n")
                              + figures.problems.join(QLatin1Char('\n'))
                              + QStringLiteral("\n\nIt is tried again at the next sign-in."),
                          Prompt::Icon::Exclamation);
    return figures;
}

qint64 FinishNotedStationBooks(Session& session)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    StationQsoBooks* books = directory.stationQsoBooks();
    if (!books)
        return 0;
    QStringList calls{session.currentCall()};
    const QString mate = directory.own().TeamMateCall().trimmed();
    if (!mate.isEmpty() && mate.compare(session.currentCall().trimmed(), Qt::CaseInsensitive) != 0 && QFileInfo::exists(session.logPath(mate)))
        calls << mate;
    qint64 finished = 0;
    QStringList problems;
    for (const QString& call : std::as_const(calls)) {
        try {
            finished += books->FinishNotedQsos(call, directory.logOwnerCallId(call));
        } catch (const std::exception& e) {
            books->RolledBack();
            problems << QStringLiteral("%1: %2").arg(QFileInfo(session.logPath(call)).fileName(), QString::fromUtf8(e.what()));
        }
    }
    if (!problems.isEmpty())
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("The books of these logs could not follow the last update of the directory:\n")
                                  + problems.join(QLatin1Char('\n')) + QStringLiteral("\n\nIt is tried again at the next sign-in."),
                              Prompt::Icon::Exclamation);
    return finished;
}

void LoadFilters(StartupContext& ctx)
{
    AwardBookState::of(ctx.session).filter().LoadFilters(ctx.session);
}
void NewGridRowList(StartupContext&) {}

} // namespace StartupSteps
