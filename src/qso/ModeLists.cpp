// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/ModeLists.h"
#include "core/Session.h"

// Fills the session's slot on first use; later calls share those lists.
ModeLists& ModeLists::of(Session& session)
{
    auto& slot = session.modeListsSlot();
    if (!slot)
        slot = std::make_shared<ModeLists>();
    return *slot;
}
