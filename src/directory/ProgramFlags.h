// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Values the call display, the award tests, the entry screens and the main window hand to one
// another for the whole run.
struct ProgramFlags
{
    // The reassigned-call question is settled for the call being entered (no question was
    // needed, or the user answered Yes); false after No. The entry screens clear it when their
    // call or date changes, and the fixed-station screen posts only while it is set.
    bool OKToPost = false;
    bool PolarisNeeded = false;
    bool GeminiNeeded = false;
    bool PolarisNeededTeamMate = false;
    bool GeminiNeededTeamMate = false;
    bool PolarisOpen = false;
    bool GeminiOpen = false;
    bool PolarisOpenTeamMate = false;
    bool GeminiOpenTeamMate = false;
    // Set once the user chose to keep his complete "USA-PA - A" book as it is (the team mate's
    // likewise): no needs are loaded for that book of that call.
    bool APrefixLocked = false;
    bool APrefixLockedTeamMate = false;
    int WebSecondsLeft = 0;
};
