#include "directory/CountyHunterDirectory.h"
#include "core/Session.h"

CountyHunterDirectory& CountyHunterDirectory::of(Session& session)
{
    auto& slot = session.directorySlot();
    if (!slot)
        slot = std::make_shared<CountyHunterDirectory>();
    return *slot;
}
