// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "qso/TeamPostingRecovery.h"

class Session;
struct StartupContext;

// The steps of sign-in that belong to other parts of the program. Each is the one place where
// the start-up sequence reaches that part: until the part exists the step does nothing, and
// the part's work is called from here once it does.
namespace StartupSteps {

// The county hunter directory (GetAll) and the user's own record with its team mate
// (SetUpCountyHunterMe), which also gives the current Call ID.
void GetAll(StartupContext& ctx);
void SetUpCountyHunterMe(StartupContext& ctx);

// Brings the current call's log (and the shared database) up to the program's schema.
void UpgradeDatabases(StartupContext& ctx);

// Removes rows that point at nothing (run twice during sign-in).
void CleanUpOrphanRows(StartupContext& ctx);

// Compares the date stamps of log and shared database; false when the user chose to stop.
bool CheckDateStamps(StartupContext& ctx);

// Points the report engine at the current call's log.
void SetDataEnvironmentConnection(StartupContext& ctx);

// The mode and sub-mode lists; sets ctx.subModeCount.
void LoadModes(StartupContext& ctx);

// Award books the awards of the user and the team mate call for, and tables the master adds.
void CreateAwardBooks(StartupContext& ctx);
void SetTeamMateAwardNames(StartupContext& ctx);
void CreateNewTablesFromMaster(StartupContext& ctx);

// Housekeeping of the book list and the directory.
void SyncBookList(StartupContext& ctx);
void LoadIndependentCityMenus(StartupContext& ctx);
void MergeDuplicateCountyHunter(StartupContext& ctx);

// F6 and F8 diagnostics and repair.
void CheckMaxCallIDs(StartupContext& ctx);
void RepairAddedCalls(StartupContext& ctx, int step);

// Directory lists, previous calls, Nth-time windows, book lists and needs of both calls.
void LoadBooksAndNeeds(StartupContext& ctx);
// Finishes or takes back the postings for a team mate that a crash cut between their two
// commits (part of LoadBooksAndNeeds: after the book lists, before the needs); a posting that
// cannot be put right is named in one notice and tried again at the next sign-in.
TeamPostingRecovery::Figures RecoverTeamPostings(Session& session);
// Makes the books of the user's log and the team mate's follow the QSOs that a change of the
// directory noted and a crash kept it from finishing (StationQsoBooks::FinishNotedQsos; part of
// LoadBooksAndNeeds, before the needs); returns the noted rows finished. A log that cannot be
// finished is named in one notice and tried again at the next sign-in.
qint64 FinishNotedStationBooks(Session& session);
// Every book's band and mode filter.
void LoadFilters(StartupContext& ctx);
// A new empty grid-row selection list.
void NewGridRowList(StartupContext& ctx);

} // namespace StartupSteps
