// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/ImportCancel.h"

#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"

// Turns a pending cancel into a confirmed stop; on true the caller itself must end its loop and
// settle its transaction.
bool UserStopsImport(Prompt& prompt, ProgressReporter& progress, const QString& title)
{
    // Runs first so that a waiting click on Cancel can register before the test.
    progress.yieldIfDue();
    if (!progress.cancelRequested())
        return false;
    if (prompt.ask(title, QStringLiteral("Do you really want to terminate this process??"), Prompt::Buttons::YesNo, Prompt::Icon::Question,
                   Prompt::No)
        == Prompt::Yes)
        return true;
    progress.StartTimer(); // clears the request
    return false;
}
