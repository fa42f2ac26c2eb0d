#include "shell/MasterUpdateReload.h"
#include "core/Session.h"

void ReloadAfterMasterUpdate(Session&) {}
