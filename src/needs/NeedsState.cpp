// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsState.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "needs/NeedsEngine.h"

NeedsState& NeedsState::of(Session& session)
{
    std::shared_ptr<NeedsState>& slot = session.needsSlot();
    if (!slot) {
        slot = std::make_shared<NeedsState>(session);
        // Every credit the book engine writes from now on takes the county out of the needs (an
        // engine opened later is handed them at the next load of the needs).
        if (clsBook* books = clsBook::find(session))
            books->setNeeds(&slot->engine());
    }
    return *slot;
}

NeedsState::NeedsState(Session& session)
    : m_engine(std::make_unique<NeedsEngine>(session))
{
}

NeedsState::~NeedsState() = default;
