#pragma once
#include <QStringList>

class SqliteDatabase;

// The 30 books a busy user tracks in the benchmarks: every band book and the county books of
// every other needs kind.
namespace TrackedBooks {

QStringList names();

// Leaves exactly these books tracked in the log: a single-entry book holds the even-numbered
// counties, a slot book the first and the last QSO of every county in its first two slots.
void fill(SqliteDatabase& log, const QStringList& books);

} // namespace TrackedBooks
