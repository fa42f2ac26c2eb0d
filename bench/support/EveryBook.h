// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class SqliteDatabase;

// Every book table of the catalogue in the log with its [Book List] row; the single-slot and
// series books hold the even-numbered counties already, so about half the postings credit
// something. One transaction.
void AddEveryBookHalfFilled(SqliteDatabase& log);
