// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Leaves a database as a commit cut off by a kill or a power cut leaves it: the change is made
// in one transaction through a file layer that lets the commit write the first page of the
// database (with its new page count) and then fails every write, truncation and deletion. The
// database is then shorter than its header says, and its "-journal" holds what rolls it back.
// Returns an empty string on success, else what went wrong in making it.
QString leaveInterruptedCommit(const QString& databasePath, const QString& changeSql);
