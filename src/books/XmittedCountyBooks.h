// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// The transmitted-county books: what the book summary reads of "Xmitted Counties - DD".
namespace XmittedCountyBooks {

struct Counts
{
    int worked = 0; // complete counties
    int needed = 0; // of the 500 the award asks, never below 0
};

// Counts the complete counties of "Xmitted Counties - DD" (6 contacts, 3 in a row on one band,
// a Mobile Diamond holder) over the book's QSOs made mobile. In Test Mode the count is traced to
// "Xmitted Counties.txt" in the data folder.
Counts CountXmittedCountiesDD(Session& session);

// The Test Mode trace: with create, a new empty file; else one numbered line for the county.
void WriteXmittedCountiesTrace(Session& session, bool create, const QString& text, qint64 countyId);

} // namespace XmittedCountyBooks
