// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// One copy of the program per data folder: the lock beside the folder is taken when the program
// starts on it and again when sign-in goes to another folder, and kept in the session.
namespace DataFolderLock {

// The notice when another copy holds the folder.
extern const QString AlreadyRunningText;

// Takes the lock of the folder (releasing the one of any other folder) unless the session holds
// it already. When it cannot be taken, one notice says why and false is returned.
bool lock(Session& session, const QString& folder);

} // namespace DataFolderLock
