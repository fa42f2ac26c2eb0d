// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMap>
#include <QString>
#include <QStringList>

// The checks a data folder gets after a kill, each on connections of its own.
namespace KilledFolderChecks {

// "file: verdict" for every "*.mdb" file whose PRAGMA integrity_check is not "ok". Opening the
// files first rolls back what a killed commit left in their journals, as the next start does.
QStringList integrityProblems(const QString& folder);

// How the rows of each log disagree: "<log file>: <what>" -> number of rows. Each kind is
// counted, so a caller compares with the counts of an untouched log: flags, problems, cards and
// book credits of QSOs the log no longer holds, QSOs of stations missing from the directory,
// QSO IDs given twice.
QMap<QString, qint64> disagreements(const QString& folder);

// Runs the sign-in's recovery of cut-short postings (the start-up's own step) on the folder, in a
// session signed in as the operations sign in, so that the folder can then be compared with the
// recorded states.
struct Recovery
{
    QString problem;    // empty when it ran clean, else what it complained of
    int putRight = 0;   // postings it took back or found whole
};
Recovery recoverAsSignInDoes(const QString& folder);

// What went wrong when the call signs in on the folder through the start-up sequence (the
// steps without screens): empty when it reaches the main menu with no error shown.
QString signInProblem(const QString& folder, const QString& call);

} // namespace KilledFolderChecks
