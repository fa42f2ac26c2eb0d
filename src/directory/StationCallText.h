// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// How a station's stored [Current Call] reads as its call, in one place for the code that looks
// stations up by call in SQL and the code that compares the calls it read: the blanks around the
// stored text do not count (SQLite's trim) and letters match in either case (NOCASE).
namespace StationCallText {

// The call a stored [Current Call] text reads as: without the blanks around it.
QString read(const QString& stored);

// A condition that holds where the [Current Call] column (as named in the statement, qualified
// where need be) reads as the call bound to the numbered parameter ?n, itself given as read. It
// finds the rows by the column's index: a stored text that reads as the call is the call
// followed by nothing or by blanks, or starts with a blank.
QString readsAsSql(const QString& column, int parameter);

} // namespace StationCallText
