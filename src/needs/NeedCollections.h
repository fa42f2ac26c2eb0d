// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"

#include <QString>

class NeedsEngine;
class Session;
class colBookNeeds;
struct SeriesBook;

// Which need collection answers for a book of a call's needed-book list when the needs are
// shown (the needs grid, the state need list): the book's slot in the call's bank, under the
// name the call's current book of its series carries. The call chooses the bank as the engine
// does (its MyCall is the user's).
namespace NeedCollections {

struct Shown
{
    const colBookNeeds* needs = nullptr; // nullptr: the book shows nothing
    QString bookName;                    // the name the rows carry
};

// USA-PA, the Polaris and Gemini books, the Ran All USA books and names of no kind show
// nothing; a BINGO book or an Nth-time book (USA - CA included) only while it is the call's
// current book of its series; any USA - CW, USA - SSB or USA - No Star book shows its series'
// current book; Master Gold only while the call's current BINGO book is past "BINGO".
Shown ofBook(Session& session, NeedsEngine& engine, const QString& bookName, const QString& call);

// The collection of one kind of book (5 Mode, Star XX) in the call's bank; nullptr when none.
const colBookNeeds* ofRule(NeedsEngine& engine, BookCatalogue::Rule rule, const QString& call);

// The call's current book of a series; nullptr when the call has none.
const SeriesBook* currentOfSeries(Session& session, NeedsEngine& engine, const QString& call, BookCatalogue::Rule series);

// The call is the engine's own (the user's), without regard to case.
bool isUsersCall(const NeedsEngine& engine, const QString& call);

} // namespace NeedCollections
