// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/clsMode.h"
#include "qso/clsSubModes.h"

class Session;

// The session's one mode list and sub-mode list, loaded at sign-in and read by the entry
// screens, the list fillers and the book engine.
struct ModeLists
{
    clsMode modes;
    clsSubModes subModes;

    static ModeLists& of(Session& session);
};
