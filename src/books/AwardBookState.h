// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardWindow.h"
#include "books/CurrentSeriesBooks.h"
#include "books/colBooks.h"
#include "books/clsFilter.h"
#include "books/colFilters.h"

#include <memory>

class Session;
class clsBook;

// What the award books keep for the signed-in session: the current book of each series for the
// user and the team mate, both calls' book lists and book filters, the shared filter being edited, and the
// award window last set. One per Session, made on first use.
class AwardBookState
{
public:
    static AwardBookState& of(Session& session);

    CurrentSeriesBooks& currentSeriesBooks() { return m_current; }
    CurrentSeriesBooks& teamMateSeriesBooks() { return m_teamMate; }

    colFilters& filters() { return *m_filters; }
    void replaceFilters(std::unique_ptr<colFilters> filters) { m_filters = std::move(filters); }
    // nullptr when the user has no team mate (or his filters are not loaded).
    colFilters* teamMateFilters() { return m_teamMateFilters.get(); }
    void replaceTeamMateFilters(std::unique_ptr<colFilters> filters) { m_teamMateFilters = std::move(filters); }

    // The filter object the Tools screen and the rebuild edit.
    clsFilter& filter() { return m_filter; }

    AwardWindow& awardWindow() { return m_window; }

    // The book engine of the session; clsBook::of makes it.
    std::shared_ptr<clsBook>& engineSlot() { return m_engine; }

    // The user's and the team mate's book lists, loaded at sign-in; nullptr until then (and the
    // team mate's without a team mate).
    std::shared_ptr<colBooks> userBooks() const { return m_userBooks; }
    void setUserBooks(std::shared_ptr<colBooks> books) { m_userBooks = std::move(books); }
    std::shared_ptr<colBooks> teamMateBooks() const { return m_teamMateBooks; }
    void setTeamMateBooks(std::shared_ptr<colBooks> books) { m_teamMateBooks = std::move(books); }

    // The book that sent and returned cards post to, as the card screen chose it.
    QString selectedCardBook() const { return m_cardBook; }
    void setSelectedCardBook(const QString& book) { m_cardBook = book; }

private:
    CurrentSeriesBooks m_current = CurrentSeriesBooks::defaults();
    CurrentSeriesBooks m_teamMate;
    std::unique_ptr<colFilters> m_filters = std::make_unique<colFilters>();
    std::unique_ptr<colFilters> m_teamMateFilters;
    clsFilter m_filter;
    AwardWindow m_window;
    std::shared_ptr<clsBook> m_engine;
    std::shared_ptr<colBooks> m_userBooks;
    std::shared_ptr<colBooks> m_teamMateBooks;
    QString m_cardBook;
};
