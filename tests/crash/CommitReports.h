// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <functional>

struct sqlite3;

// Watches the commits of every SQLite connection the process opens from now on: it is told when
// a commit begins ("commit") and when it has returned ("committed"), on whichever connection.
// The crash child reports both, so that the parent knows which work the child had been told was
// kept, and whether a kill came inside a commit.
namespace CommitReports {

enum class Event { Begins, Returned };

// Call before the first connection opens.
void install();
// What is told of each commit; none when empty.
void setListener(std::function<void(Event)> listener);
// How many commits have begun on the connection, whether they changed a row or not.
int commitsOn(sqlite3* db);
// Told before each statement that starts on the connection (one listener per connection; an
// empty one removes it).
void setStatementListener(sqlite3* db, std::function<void()> listener);
// Told, with its text, after each statement on the connection has ended (one listener per
// connection; an empty one removes it). No statement of the connection is running then, so the
// listener may run statements of its own on it.
void setStatementEndListener(sqlite3* db, std::function<void(const char* sql)> listener);

} // namespace CommitReports
