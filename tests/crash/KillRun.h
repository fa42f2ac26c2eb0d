// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "CrashOperations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// The parent side of the crash runs. For each operation it first runs a child to the end
// three times on copies of the template: once recording the states at the boundaries between
// units of work (a unit is what one commit of the operation saves), twice timing the operation,
// its units and every commit (the child marks every boundary on its output, says when each commit
// begins and when it has returned, and marks the end of its work). Then, kill after kill, it
// starts a child on a fresh copy and kills it at a seeded place: a moment anywhere in the whole
// run, a moment inside one of its commits, or just after one of its commits returned (the kinds
// take turns). It waits for the child's mark, or its word on the commit, that comes before that
// place, lets the rest of the timed length pass and kills it with SIGKILL, opens every file and
// checks: PRAGMA integrity_check, that the folder holds one of the recorded boundary states
// (every unit all there or not there at all) and no earlier one than the child had reported kept,
// that the QSO rows, book credits, flags, cards and problems agree (the books are what a
// Recalculate of the QSOs makes, each QSO holds the flags and problems it holds before or after
// the work), and that the next sign-in runs clean. The units are the operation's own, and the
// recording run fails a unit that makes more commits than the operation makes in one.
//
// With the power failing, the child's file layer is seeded per kill, and the child stops itself
// at its next call that changes the disk once asked to, so a kill is replayed exactly by a run with
// the same seed stopped after the same number of those calls (replay).
class KillRun
{
public:
    struct Options
    {
        // The harness program that runs the child side ("child" mode).
        QString program;
        // A scratch folder for the template and the copies; made when missing.
        QString workFolder;
        int killsPerOperation = 3;
        quint64 seed = 1;
        QList<CrashOperations::Operation> operations = CrashOperations::all();
        // The children write through the power-loss file layer: a kill also loses every write
        // not yet synced.
        bool powerLoss = false;
        // A fault planted to show the checks find it: the killed children's power-loss layer
        // takes every sync as done and keeps nothing, so work they report kept is lost.
        bool plantLostSave = false;
        // A fault of the operation planted in every child of the run (CrashOperations::plants),
        // recording run included, as if the program were written so; none when empty.
        QString plant;
        // The first kill just after a commit comes after the run's last commit, which no later
        // commit follows to sync the folder: where a commit that is not yet on the disk when it
        // returns is lost. A short run has few kills, and this is the place that shows it.
        bool lastCommitFirst = false;
        // Progress lines; none when empty.
        std::function<void(const QString&)> note;
    };

    // One kill with the power failing: what replays it, and a hash of the bytes it left.
    struct PowerCut
    {
        quint64 layerSeed = 0;
        quint64 diskCalls = 0;
        QByteArray folderBytes;
    };

    struct Figures
    {
        CrashOperations::Operation operation{};
        int boundaries = 0;        // recorded unit boundaries, before and after included
        int commits = 0;           // commits of the whole run
        double operationMs = 0;    // the operation alone, in the timed run
        int kills = 0;
        int landedInside = 0;      // kills that came while the child was still at the operation
        int afterEnd = 0;          // kills that came after the child had said its work was over
        int insideCommit = 0;      // kills that came after a commit began and before it returned
        int landedMidway = 0;      // killed states between the first and the last boundary
        int putRight = 0;          // killed states the sign-in's recovery finished or took back
        int integrityFailures = 0;
        int halfWritten = 0;       // states that are no recorded boundary
        int lost = 0;              // states before the boundary the child had reported reaching
        int disagreements = 0;     // states whose rows disagree (killed, or recorded at a boundary)
        int signInFailures = 0;
        // Units of the recording run that made more commits than the operation makes in one.
        int overCommitted = 0;
        QStringList faults;        // one line per failed check, with what replays it
        // The tables that held a half-written state, as "file / table" (of every such state).
        QStringList halfWrittenTables;
        // With the power failing, one per kill.
        QList<PowerCut> powerCuts;

        bool clean() const
        {
            return integrityFailures == 0 && halfWritten == 0 && lost == 0 && disagreements == 0 && signInFailures == 0 && overCommitted == 0;
        }
    };

    explicit KillRun(Options options);

    // Throws when the set-up fails (the template, a reference run, a run that does not repeat).
    QList<Figures> run();

    // One power-loss kill again: a child of the operation whose file layer has the seed, stopped
    // after that many calls that change the disk, checked as a kill is. The folder it left is kept
    // in keepIn when given.
    Figures replay(CrashOperations::Operation op, quint64 layerSeed, quint64 diskCalls, const QString& keepIn = {});

    // The folder of the template, built on first use and kept for later runs in the same work folder.
    QString templateFolder();

    // A hash of every byte of every file of the folder, names included.
    static QByteArray folderBytes(const QString& folder);

private:
    struct Reference;
    Reference reference(CrashOperations::Operation op);
    Figures runOperation(CrashOperations::Operation op, quint64 seed);
    void note(const QString& line) const;
    QStringList plantOptions() const;

    Options m_options;
};
