// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class ProgressReporter;
class Session;

// One entry of the Tools screen's table list: a master table and whether it is still to do.
// The run clears `selected` as each entry is handled, so after a cancel the list shows what is
// left.
struct MasterTableEntry
{
    QString name;
    bool selected = true;
};

// Brings the shared database up to date from "CountyHuntersMaster.mdb": withdrawn stations,
// table definitions, reassigned and previous calls, the county hunter merge, every chosen table
// by its rule, the re-pointing of QSOs in the user's and the team mate's logs, the version row
// and the tables the master defines. Each table is one transaction: a failure or Cancel keeps
// that table's old rows and no later table starts.
class UpdateFromMaster
{
public:
    enum class Outcome { Completed, Canceled, Failed, MasterRefused };

    struct Result
    {
        Outcome outcome = Outcome::Failed;
        // The table being worked on when the run was cancelled or failed.
        QString stoppedAt;
        // Master tables that were empty or missing, whose shared rows were kept.
        QStringList keptTables;
        // Rows the rules refused (for example a call another master station holds), one line each.
        QStringList refusedRows;
        // The message shown at the end.
        QString message;

        bool completed() const { return outcome == Outcome::Completed; }
    };

    UpdateFromMaster(Session& session, ProgressReporter& progress);

    // The master's tables as the Tools screen lists them: sorted, each selected, without the
    // system, definition, family, bug, election and to-be-deleted tables. Empty (after a message)
    // when the data folder holds no master or it cannot be read.
    static QList<MasterTableEntry> TablesToOffer(Session& session);

    // Runs over the list, clearing each entry's selection once it is handled; ends with one
    // message ("Update Complete!", "Update Canceled!" or the failure) through the prompt. The
    // version row is written only after a completed run. The books of the user's log and the
    // team mate's follow what each table's work changes that they read: the QSOs whose Call ID
    // it changes and the stations whose YL or big-rig mark or awards it changes have their QSOs
    // posted again, and a change of a log owner's own awards (the windows of whole series) makes
    // every book of that log again as Recalculate does. Afterwards the in-memory directory is
    // reloaded through the reload hook (set by the shell to reload modes and books as well).
    Result run(QList<MasterTableEntry>& tables);

    // What the run calls once it has changed shared tables (completed or not), so the caller
    // needs no reload of its own. Without one, the run reloads the directory, its previous calls
    // and the user's own record only; the shell gives ReloadAfterMasterUpdate.
    void setReloadHook(std::function<void(Session&)> hook) { m_reload = std::move(hook); }
    // Told between two units of the run, when no transaction is open. Each table's work is a
    // unit: one transaction over the shared database and both logs, in which the user's books
    // follow the QSOs and stations it changed, then, when the team mate's books owe something,
    // one transaction of his log that makes them follow: at most two commits. The tables the
    // master defines and the version row are a unit each.
    void setUnitHook(std::function<void()> hook) { m_betweenUnits = std::move(hook); }

private:
    Session& m_session;
    ProgressReporter& m_progress;
    std::function<void(Session&)> m_reload;
    std::function<void()> m_betweenUnits;
};

// The fixed repair of one known added station that the master now lists (Call ID 2013), in
// both logs; the run calls it before its reload. Whether it changed the directory.
bool FixKnownTempCallID(Session& session);

namespace MasterVersion {
// The shared database's master version as a date (null when none); sets the last master
// update and the downloaded master version on the session ("Master Not Found" when the
// master has no row).
QDate GetMasterVersion(Session& session);
// The shared database's master version alone (the date of the last master update; null when
// none), with nothing else read or set.
QDate SharedMasterVersion(Session& session);
// Copies the master's version into the shared database's version row, making it when missing.
void CopyMasterVersion(Session& session);
} // namespace MasterVersion
