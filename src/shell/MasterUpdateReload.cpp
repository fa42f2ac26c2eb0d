#include "shell/MasterUpdateReload.h"
#include "books/AwardBooks.h"
#include "core/Session.h"
#include "directory/DirectoryLoad.h"
#include "directory/UpdateFromMaster.h"
#include "logging/ModeLists.h"

void ReloadAfterMasterUpdate(Session& session)
{
    CountyHunters::GetAll(session);
    CountyHunters::SetUpCountyHunterMe(session);
    // The template log of a new installation has no books of its own yet.
    if (!session.isTemplateCall())
        CreateAwardBooks(session);
    FixKnownTempCallID(session);
    CountyHunters::GetAll(session);
    CountyHunters::GetPrevious(session);
    ModeLists& lists = ModeLists::of(session);
    lists.modes.LoadModes(session);
    lists.subModes.LoadSubModes(session);
}
