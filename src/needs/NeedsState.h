// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/NeedBank.h"

#include <memory>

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
    void setReloadNeeds(bool on) { m_reloadNeeds = on; }

    // The engine whose MyCall is the user's; sign-in sets it up and loads both banks through it.
    NeedsEngine& engine() { return *m_engine; }

private:
    NeedBank m_user;
    NeedBank m_teamMate;
    bool m_reloadNeeds = false;
    std::unique_ptr<NeedsEngine> m_engine;
};
