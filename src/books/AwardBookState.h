#pragma once
#include "books/AwardWindow.h"
#include "books/CurrentSeriesBooks.h"
#include "books/clsFilter.h"
#include "books/colFilters.h"

#include <memory>

class Session;

// What the award books keep for the signed-in session: the current book of each series for the
// user and the team mate, both calls' book filters, the shared filter being edited, and the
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

private:
    CurrentSeriesBooks m_current = CurrentSeriesBooks::defaults();
    CurrentSeriesBooks m_teamMate;
    std::unique_ptr<colFilters> m_filters = std::make_unique<colFilters>();
    std::unique_ptr<colFilters> m_teamMateFilters;
    clsFilter m_filter;
    AwardWindow m_window;
};
