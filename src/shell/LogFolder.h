// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// The user logs of a data folder: files named "County Hunter - " + a call of 3 to 10 characters
// + ".mdb", matched without regard to case, so the shared "County Hunters - Common.mdb", the
// backups and other files never count as logs.
class LogFolder
{
public:
    static constexpr int MinCallLength = 3;
    static constexpr int MaxCallLength = 10;

    // The call of a log's file name; empty when the name is not a user log.
    static QString callOfFileName(const QString& fileName);

    // False for the "no folder" marker "None" and for a folder that does not exist.
    static bool isUsableFolder(const QString& folder);

    // The log file names of the folder, in alphabetical order without regard to case.
    static QStringList logFileNames(const QString& folder);
    // The folders of the folder that bear a log's name (where a log should be a file).
    static QStringList logNamedFolders(const QString& folder);

    // The calls of the folder's logs in list order, each call once: the sign-in screen offers
    // a button for each.
    static QStringList calls(const QString& folder);

    // True for an existing file whose name is a user log's name.
    static bool isLogFile(const QString& path);

    // Why a call typed by a new user cannot name a log, or nullopt when it can: the call must be
    // a call (CallSignCheck) of letters and digits only (it becomes part of a file name), with at
    // least one of each, and of 3 to 10 characters, so that the sign-in screen lists its log.
    static std::optional<QString> newUserCallProblem(const QString& call);

    // Makes sure the call's log carries the name the program opens ("County Hunter - " + call +
    // ".mdb"): a log listed under another spelling of that name ("COUNTY HUNTER - K1ABC.MDB",
    // copied from another system) is renamed (renameDatabase), and the contacts kept beside it
    // for a screen (UnpostedStore) follow it. Returns false when no log of the call exists or
    // the rename failed.
    static bool ensureCanonicalLogName(const QString& folder, const QString& call);
    // Kept contacts named after another spelling of the call's log name, when no log of that
    // spelling is left, take the log's own name; one already there is never replaced.
    static void adoptKeptContacts(const QString& folder, const QString& call);

    static QString canonicalFileName(const QString& call);

    // Renames a database file (a log) so that a crash or a power cut at any moment leaves it
    // whole under one of the two names, with any journal of a save cut short beside it: such a
    // journal is first played back into the database (opening it does), then the database alone
    // is renamed and the folder synced. Refuses a target that exists; false when anything failed,
    // the file then under its old name.
    static bool renameDatabase(const QString& from, const QString& to);
};
