// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/colBooks.h"

#include <QString>
#include <functional>
#include <memory>

class Session;

// The book lists of a log, read from its [Book List] on the current call's log. "DX Mobile" and
// "Special" are never in the lists of GetBooks and GetAllBooks; "Xmitted Counties - MP" is
// listed only while the user's own station holds Master Gold (at any date), for the team mate's
// list as well. Lists are in book-name order.
namespace BookLists {

// The worked and needed counts of one book, for the list made for the book summary.
struct Counts
{
    qint16 worked = 0;
    qint16 needed = 0;
};
using CountBook = std::function<Counts(const QString& bookName)>;

// Every book (tracked only when the flag says so).
std::shared_ptr<colBooks> GetBooks(Session& session, bool trackedOnly);
// The same as GetBooks(session, false).
std::shared_ptr<colBooks> GetAllBooks(Session& session);
// The tracked books but "DX Mobile" ("Special" stays), with counts when a counter is given.
std::shared_ptr<colBooks> GetSelectedBooks(Session& session, const CountBook& counter = {});

// The condition on [Book List] that keeps the tracked books, as older logs wrote [Tracking].
QString TrackedCondition();

// Loads the rows of a [Book List] query selecting [Book Name] and [Tracking] into the list,
// with the counter's counts (0 without one).
void LoadBookList(Session& session, colBooks& list, const QString& sql, const QVariantList& params, const CountBook& counter = {});

// The sign-in loading: the user's list from his log, and, when the user's own record names a
// team mate, the team mate's from the team mate's log (the current call is switched for it and
// given back on every exit). Both are kept by the session's award book state.
void LoadSessionBookLists(Session& session);

} // namespace BookLists
