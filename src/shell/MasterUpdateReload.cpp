// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MasterUpdateReload.h"
#include "books/AwardBooks.h"
#include "books/NthTimeWindows.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "directory/UpdateFromMaster.h"
#include "qso/ModeLists.h"

void ReloadAfterMasterUpdate(Session& session)
{
    CountyHunters::GetAll(session);
    // The user's own station may have moved to a master Call ID.
    const clsCountyHunter& me = CountyHunters::SetUpCountyHunterMe(session);
    session.setCurrentCallId(me.CallID());
    session.setTeamMateCall(me.TeamMateID() > 0 ? me.TeamMateCall() : QString());
    CreateAwardBooks(session);
    // The directory read above stands unless the repair changed it.
    if (FixKnownTempCallID(session))
        CountyHunters::GetAll(session);
    CountyHunters::GetPrevious(session);
    ModeLists& lists = ModeLists::of(session);
    lists.modes.LoadModes(session);
    lists.subModes.LoadSubModes(session);
    LoadNthTimeWindows(session);
}
