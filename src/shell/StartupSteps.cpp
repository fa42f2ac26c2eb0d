#include "shell/StartupSteps.h"
#include "shell/StartupContext.h"
#include "shell/StartupHousekeeping.h"

// An empty body is a step whose part is not built yet; it calls that part's routine once it is.
namespace StartupSteps {

void GetAll(StartupContext&) {}
void SetUpCountyHunterMe(StartupContext&) {}
void UpgradeDatabases(StartupContext&) {}
void CleanUpOrphanRows(StartupContext& ctx)
{
    ::CleanUpOrphanRows(ctx.session);
}
bool CheckDateStamps(StartupContext&) { return true; }
void SetDataEnvironmentConnection(StartupContext&) {}
void LoadModes(StartupContext&) {}
void CreateAwardBooks(StartupContext&) {}
void SetTeamMateAwardNames(StartupContext&) {}
void CreateNewTablesFromMaster(StartupContext&) {}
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
void CheckMaxCallIDs(StartupContext&) {}
void RepairAddedCalls(StartupContext&, int) {}
void LoadBooksAndNeeds(StartupContext&) {}
void LoadFilters(StartupContext&) {}
void NewGridRowList(StartupContext&) {}
void GetVersionNumbers(StartupContext&) {}

} // namespace StartupSteps
