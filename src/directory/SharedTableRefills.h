// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class MasterUpdateContext;
struct MasterRows;

// The rules by which Update From Master renews the shared tables other than [County Hunters].
// Each works inside the caller's transaction and throws MasterUpdateCanceled when the user
// presses Cancel (in the routines that poll it), so the caller rolls the table back. A master
// table that is empty or missing leaves the shared rows as they are and is named at the end.
namespace SharedTableRefills {

// Empties the shared table and copies every master row into it (optionally only the master rows
// a fixed clause selects). withCaption false leaves the previous table's caption on the panel.
void RefillMasterTable(MasterUpdateContext& ctx, const QString& table, bool pollsCancel = true, bool withCaption = true,
                       const QString& masterFilter = {});
void RefillTableDefinitions(MasterUpdateContext& ctx);
void RefillCallsPrevious(MasterUpdateContext& ctx);
// The plain refill, then the earlier holder of each reassigned call gets one trailing "*".
void RefillCallsReassigned(MasterUpdateContext& ctx);
void RefillTeams(MasterUpdateContext& ctx);
// Drops an old "Record Number" field, then copies the cell and work phones only.
void RefillAdditionalPhones(MasterUpdateContext& ctx);

// Keyed merges: the shared rows and flags the user added survive; master rows the shared table
// lacks are added (a big rig new to the table arrives active, a YL row with its Call ID only).
void MergeBigRigs(MasterUpdateContext& ctx);
void MergeYLs(MasterUpdateContext& ctx);
// The master's list of silent keys to delete applies only to masters of 12 May 2008 or later;
// a silent key date the master corrected is taken over.
void MergeSilentKeys(MasterUpdateContext& ctx);
// The master's deleted lines go in both directions, then the master's lines are added.
void MergeCountyLines(MasterUpdateContext& ctx);

// Copies the master row's fields into the shared row (by rowid) where they differ: a field is
// copied when the master's value is the empty text, when either is Null, or when they differ
// (text without regard to case). Fields named in `skip` are left alone.
void UpdateChangedFields(MasterUpdateContext& ctx, const QString& table, qint64 rowid, const MasterRows& master, int row,
                         const QStringList& skip = {});

} // namespace SharedTableRefills
