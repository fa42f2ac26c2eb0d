// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Session;

// The books of the award series (USA - CA, BINGO, USA - CW, USA - SSB, Ran All USA): every
// award of a series has a book named after it ("Book - " + award name).

// Makes the book of every series award that the current Call ID holds and the book of the next
// award of each series, and sets the user's CurrentSeriesBooks to those next books. A series
// whose last award is held has no next book: its current book names are empty. A failing
// statement throws; the series done by then keep their books and current books.
void CreateAwardBooks(Session& session);

// The team mate's current award of each series (USA - CA with the date of his latest star,
// BINGO, USA - No Star, USA - CW, USA - SSB), from his awards; only when the user's own record
// names a team mate. Nothing is created.
void SetTeamMateAwardNames(Session& session);
