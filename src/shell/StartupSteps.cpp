#include "shell/StartupSteps.h"
#include "shell/StartupContext.h"

// Each body calls its part's routine once that part is built.
namespace StartupSteps {

void GetAll(StartupContext&) {}
void SetUpCountyHunterMe(StartupContext&) {}
void UpgradeDatabases(StartupContext&) {}
void CleanUpOrphanRows(StartupContext&) {}
bool CheckDateStamps(StartupContext&) { return true; }
void SetDataEnvironmentConnection(StartupContext&) {}
void LoadModes(StartupContext&) {}
void CreateAwardBooks(StartupContext&) {}
void SetTeamMateAwardNames(StartupContext&) {}
void CreateNewTablesFromMaster(StartupContext&) {}
void SyncBookList(StartupContext&) {}

void LoadIndependentCityMenus(StartupContext& ctx)
{
    if (ctx.hooks.loadIndependentCityMenus)
        ctx.hooks.loadIndependentCityMenus();
}

void MergeDuplicateCountyHunter(StartupContext&) {}
void CheckMaxCallIDs(StartupContext&) {}
void RepairAddedCalls(StartupContext&, int) {}
void LoadBooksAndNeeds(StartupContext&) {}
void LoadFilters(StartupContext&) {}
void NewGridRowList(StartupContext&) {}
void GetVersionNumbers(StartupContext&) {}

} // namespace StartupSteps
