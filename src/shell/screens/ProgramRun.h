// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class Session;
class SettingsStore;
class frmMain;

// Shows the main window and runs the program until it ends: Quit, the main window closed, or a
// signal (a logout, kill, Ctrl+C), which ends it as Quit does while the entry screens keep what
// they have not yet posted. Then the session's files are closed and marked closed cleanly, so
// the next sign-in needs no full check. The program's exit code.
int RunProgram(frmMain& mainWindow, Session& session, SettingsStore& settings);
