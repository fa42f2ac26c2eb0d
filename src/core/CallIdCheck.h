// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Session;

// The F6 check of sign-in: the largest Call ID of the shared directory against the largest
// Call ID of the current call's QSOs. Shows both in a plain box; when they differ the box says
// the files are out of step and the program is to end: the session's quit is requested and
// false returned. A table without any Call ID counts as 0.
bool CheckMaxCallIDs(Session& session);
