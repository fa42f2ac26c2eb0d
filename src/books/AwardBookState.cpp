// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardBookState.h"
#include "core/Session.h"

// Fills the session's slot on the first call, so later callers share one object.
AwardBookState& AwardBookState::of(Session& session)
{
    std::shared_ptr<AwardBookState>& slot = session.awardBooksSlot();
    if (!slot)
        slot = std::make_shared<AwardBookState>();
    return *slot;
}
