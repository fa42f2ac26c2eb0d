// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookNeeds.h"
#include "needs/NeedBank.h"

#include <memory>
#include <optional>

class NeedsEngine;
class Session;

// What the needs keep for the signed-in session: the user's bank and the team mate's, the
// needs-reload mark, and the shared needs engine, which the book engine tells of every credit.
// One per Session, made on first use.
class NeedsState
{
public:
    static NeedsState& of(Session& session);
    explicit NeedsState(Session& session);
    ~NeedsState();
    NeedsState(const NeedsState&) = delete;
    NeedsState& operator=(const NeedsState&) = delete;

    NeedBank& userBank() { return m_user; }
    NeedBank& teamMateBank() { return m_teamMate; }

    // Set when a QSO left the books or the tracked books changed: the needs are to be loaded again.
    bool reloadNeeds() const { return m_reloadNeeds; }
    // Marking the needs for a load forgets which counties changed: they are loaded whole.
    void setReloadNeeds(bool on)
    {
        m_reloadNeeds = on;
        if (on)
            m_changed.reset();
    }

    // The user's bank as a load of all books left it, but for the counties of books that changed
    // since (none yet): set by that load.
    void userBankLoaded() { m_changed.emplace(); }
    // Book rows of these counties were written in the user's log: the needs are marked for a load,
    // which may follow just these counties while every change since the last load is known.
    void noteChangedCounties(const BookNeeds::ChangedCounties& changed) { noteCounties(changed, true); }
    // The user's needs of these counties were changed in place (a credit taken out): a load
    // following changed counties makes them again too, as a whole load would. No mark.
    void noteNeedsTouched(const BookNeeds::ChangedCounties& touched) { noteCounties(touched, false); }
    // Every county changed since the user's bank was loaded, by book table (lower case); none
    // when they are not all known.
    const std::optional<BookNeeds::ChangedCounties>& changedCounties() const { return m_changed; }

    // The engine whose MyCall is the user's; sign-in sets it up and loads both banks through it.
    NeedsEngine& engine() { return *m_engine; }

private:
    void noteCounties(const BookNeeds::ChangedCounties& changed, bool mark)
    {
        if (mark)
            m_reloadNeeds = true;
        if (!m_changed)
            return;
        for (auto it = changed.cbegin(); it != changed.cend(); ++it)
            (*m_changed)[it.key()].unite(it.value());
    }

    NeedBank m_user;
    NeedBank m_teamMate;
    bool m_reloadNeeds = false;
    std::optional<BookNeeds::ChangedCounties> m_changed;
    std::unique_ptr<NeedsEngine> m_engine;
};
