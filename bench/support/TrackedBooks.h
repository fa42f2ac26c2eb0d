// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;
class SqliteDatabase;

// The 30 books a busy user tracks in the benchmarks: every band book and the county books of
// every other needs kind.
namespace TrackedBooks {

QStringList names();

// Leaves exactly these books tracked in the log: a single-entry book holds the even-numbered
// counties, a slot book the first and the last QSO of every county in its first two slots.
void fill(SqliteDatabase& log, const QStringList& books);

// Leaves exactly the 30 books of names() tracked in the logs of the user and, when given, the
// team mate (their rows as they are), and loads both calls' needs into the session's needs
// engine, as sign-in does: posting then keeps those needs up to date as the program does.
void loadNeeds(Session& session, const QString& userCall, const QString& mateCall = {});

} // namespace TrackedBooks
