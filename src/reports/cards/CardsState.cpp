// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/CardsState.h"
#include "core/Session.h"

CardsState::CardsState(Session& session)
    : m_card(session)
{
}

CardsState& CardsState::of(Session& session)
{
    // Bound by reference: a copy would leave the session's slot empty, and each call would make a
    // fresh state.
    std::shared_ptr<CardsState>& slot = session.cardsSlot();
    if (!slot)
        slot = std::make_shared<CardsState>(session);
    return *slot;
}
