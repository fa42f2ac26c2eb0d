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
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

bool isUsersCall(const NeedsEngine& engine, const QString& call)
{
    return call.compare(engine.MyCall(), Qt::CaseInsensitive) == 0;
}

const SeriesBook* currentOfSeries(Session& session, NeedsEngine& engine, const QString& call, Rule series)
{
    AwardBookState& state = AwardBookState::of(session);
    CurrentSeriesBooks& books = isUsersCall(engine, call) ? state.currentSeriesBooks() : state.teamMateSeriesBooks();
    const SeriesBook* current = nullptr;
    switch (series) {
    case Rule::UsaCa: current = &books.usaCa; break;
    case Rule::Bingo: current = &books.bingo; break;
    case Rule::UsaCw: current = &books.usaCw; break;
    case Rule::UsaSsb: current = &books.usaSsb; break;
    case Rule::UsaNoStar: current = &books.usaNoStar; break;
    case Rule::RanAllUsa: current = isUsersCall(engine, call) ? &books.ranAllUsa : nullptr; break;
    default: break;
    }
    return current && !current->awardName.trimmed().isEmpty() ? current : nullptr;
}

Shown ofBook(Session& session, NeedsEngine& engine, const QString& bookName, const QString& call)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookName);
    if (!book)
        return {};
    Shown shown;
    shown.bookName = bookName;
    switch (book->rule) {
    case Rule::UsaPa:
    case Rule::CallBook:
    case Rule::RanAllUsa:
        return {};
    case Rule::Bingo:
    case Rule::UsaCa: {
        const SeriesBook* current = currentOfSeries(session, engine, call, book->rule);
        if (!current || !same(current->awardName, bookName))
            return {};
        break;
    }
    case Rule::UsaCw:
    case Rule::UsaSsb:
    case Rule::UsaNoStar: {
        const SeriesBook* current = currentOfSeries(session, engine, call, book->rule);
        if (!current)
            return {};
        shown.bookName = current->awardName;
        break;
    }
    case Rule::MasterGold: {
        const SeriesBook* bingo = currentOfSeries(session, engine, call, Rule::Bingo);
        if (!bingo || same(bingo->awardName, QStringLiteral("BINGO")))
            return {};
        if (!isUsersCall(engine, call) && !same(call, engine.CallTM()))
            return {};
        break;
    }
    default:
        break;
    }
    shown.needs = engine.bankOf(call).needsOf(bookName);
    if (!shown.needs)
        return {};
    return shown;
}

const colBookNeeds* ofRule(NeedsEngine& engine, Rule rule, const QString& call)
{
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        if (book.rule == rule)
            return engine.bankOf(call).needsOf(book.name);
    }
    return nullptr;
}

} // namespace NeedCollections
