// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <QStringList>

class StateDigest;

// The checks a data folder gets after a kill, each on connections of its own.
namespace KilledFolderChecks {

// "file: verdict" for every "*.mdb" file whose PRAGMA integrity_check is not "ok". Opening the
// files first rolls back what a killed commit left in their journals, as the next start does.
QStringList integrityProblems(const QString& folder);

// How the rows of each log disagree: "<log file>: <what>" -> number of rows, every kind counted
// (0 where none is found): flags, problems, cards and book credits of QSOs the log no longer
// holds, QSOs of stations missing from the directory (not those of a station that left the
// master, which carry the Call ID kept for that), QSO IDs given twice.
QMap<QString, qint64> disagreements(const QString& folder);

// What a Recalculate of every book makes of the folder's QSOs, in both logs, each signed in as
// its owner: "file / Book - ..." -> the hash of that book's table (as StateDigest hashes it).
// The folder is left as it is (the Recalculate runs on a copy beside it). Throws when it fails.
StateDigest recalculatedBooks(const QString& folder);

// The books of a state that are not what the Recalculate made ("<log file>: <book> is not what a
// Recalculate of the QSOs makes" -> 1 each).
QMap<QString, qint64> booksUnlikeRecalculation(const StateDigest& state, const StateDigest& recalculated);

// The same for a folder: a Recalculate of a copy, compared with the folder's books.
QMap<QString, qint64> booksUnlikeRecalculation(const QString& folder);

// The hash of everything a Recalculate reads: every table but the books (two states with the
// same hash have the same Recalculate).
QByteArray recalculationInput(const StateDigest& state);

// Each log's QSOs and the flag and problem rows each holds: log file -> QSO ID -> hash of its
// rows in [QSO - Big Rig], [QSO - QRP], [QSO - Contest] and [QSO - Problems].
using QsoRows = QMap<QString, QHash<qint64, QByteArray>>;
QsoRows qsoRows(const QString& folder);

// The QSOs of a state whose flag and problem rows are neither those the same QSO holds before
// the work nor those it holds after it ("<log file>: QSOs without the flags and problems they
// hold before or after the work" -> how many). A QSO neither state holds is not counted.
QMap<QString, qint64> qsoRowProblems(const QsoRows& state, const QsoRows& before, const QsoRows& after);

// Adds the counts of more to counts.
void add(QMap<QString, qint64>& counts, const QMap<QString, qint64>& more);

// Runs the sign-in's recovery of cut-short postings and of books a change of the directory left
// owing (the start-up's own steps) on the folder, in a session signed in as the operations sign
// in, so that the folder can then be compared with the recorded states.
struct Recovery
{
    QString problem;    // empty when it ran clean, else what it complained of
    int putRight = 0;   // postings it took back or found whole, and one for books that followed a note
};
Recovery recoverAsSignInDoes(const QString& folder);

// What went wrong when the call signs in on the folder through the start-up sequence (the
// steps without screens): empty when it reaches the main menu with no error shown.
QString signInProblem(const QString& folder, const QString& call);

} // namespace KilledFolderChecks
