#include "shell/screens/ToolsScreenOpener.h"
void RegisterToolsScreenOpener(frmMain&) {}
