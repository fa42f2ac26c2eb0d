// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedCollections.h"
#include "books/AwardBookState.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"

namespace NeedCollections {

namespace {

using BookCatalogue::Rule;

bool same(const QString& a, const QString& b)
{
    // Spaces around a name and its case don't count, and two blank names are the same.
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isUsersCall(const NeedsEngine& engine, const QString& call)
{
    return call.compare(engine.MyCall(), Qt::CaseInsensitive) == 0;
}

const SeriesBook* currentOfSeries(Session& session, NeedsEngine& engine, const QString& call, Rule series)
{
    const BookCatalogue::SeriesTraits* traits = BookCatalogue::traitsOf(series).series;
    const bool user = isUsersCall(engine, call);
    // Another call has a current book only in the series marked for team mates; the user's own
    // call has one in any series.
    if (!traits || (!user && !traits->teamMate))
        return nullptr;
    AwardBookState& state = AwardBookState::of(session);
    // The series' member pointer picks its book out of whichever set of current books applies, the
    // user's or the team mate's.
    const SeriesBook& current = (user ? state.currentSeriesBooks() : state.teamMateSeriesBooks()).*(traits->current);
    return !current.awardName.trimmed().isEmpty() ? &current : nullptr;
}

Shown ofBook(Session& session, NeedsEngine& engine, const QString& bookName, const QString& call)
{
    using BookCatalogue::NeedsShown;
    const BookCatalogue::Book* book = BookCatalogue::find(bookName);
    if (!book)
        return {};
    Shown shown;
    shown.bookName = bookName;
    switch (book->traits().needs.shown) {
    case NeedsShown::Always:
        break;
    case NeedsShown::Never:
        return {};
    // Of a whole series in the needed-book list, only the book the call is working on now gets
    // through.
    case NeedsShown::WhenCurrent: {
        const SeriesBook* current = currentOfSeries(session, engine, call, book->rule);
        if (!current || !same(current->awardName, bookName))
            return {};
        break;
    }
    case NeedsShown::AsCurrent: {
        const SeriesBook* current = currentOfSeries(session, engine, call, book->rule);
        if (!current)
            return {};
        // Only the name changes: the needs are still looked up below by bookName, which works
        // because the books of a series share one slot.
        shown.bookName = current->awardName;
        break;
    }
    case NeedsShown::AfterBingo: {
        const SeriesBook* bingo = currentOfSeries(session, engine, call, Rule::Bingo);
        // With "BINGO" itself as the current book, or none at all, nothing shows; any later book
        // of the series lets this one through.
        if (!bingo || same(bingo->awardName, QStringLiteral("BINGO")))
            return {};
        // Besides the user's call, only the engine's CallTM qualifies here.
        if (!isUsersCall(engine, call) && !same(call, engine.CallTM()))
            return {};
        break;
    }
    }
    shown.needs = engine.bankOf(call).needsOf(bookName);
    if (!shown.needs)
        return {};
    return shown;
}

const colBookNeeds* ofRule(NeedsEngine& engine, Rule rule, const QString& call)
{
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        // The first catalogue book of the rule decides, even if it has no needs; in a series it
        // stands for the others through the shared slot.
        if (book.rule == rule)
            return engine.bankOf(call).needsOf(book.name);
    }
    return nullptr;
}

} // namespace NeedCollections
