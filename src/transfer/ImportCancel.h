// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Prompt;
class ProgressReporter;

// The question the long import loops ask once the user has pressed Cancel on the progress panel:
// lets the event loop run when due, then, when Cancel was pressed, asks "Do you really want to
// terminate this process??". True when the answer is Yes; a No clears the request and the run
// goes on.
bool UserStopsImport(Prompt& prompt, ProgressReporter& progress, const QString& title);
