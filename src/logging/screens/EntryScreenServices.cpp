// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/EntryScreenServices.h"
#include "books/screens/frmSavedQSO.h"
#include "qso/LoggingState.h"
#include "widgets/ScreenSwitching.h"

// Forwards an entry screen's requests to the callbacks the main window sets, and decides what
// happens when one is unset: show does nothing, the saved-QSO dialog runs modally here, the two
// yes/no callbacks count as no, and the Similar Calls request tells the user and returns nothing.
void EntryScreenServices::show(const char* formName) const
{
    if (showScreen)
        showScreen(QLatin1String(formName));
}

void EntryScreenServices::showSavedQsoDialog(frmSavedQSO& dialog) const
{
    if (showSavedQso)
        showSavedQso(dialog);
    else
        dialog.exec();
}

bool EntryScreenServices::teamLoggingOn() const
{
    return teamLogging && teamLogging();
}

bool EntryScreenServices::spotsOn(Session& session) const
{
    // The session's hand-over flag is read first, so the callback is asked only when that flag is
    // false.
    return LoggingState::of(session).spotHandOver().loggedOn || (spotsLoggedOn && spotsLoggedOn());
}

std::optional<QString> EntryScreenServices::similarCall(Session& session, const char* callerForm, const QString& calls) const
{
    if (!similarCalls) {
        ShowNotAvailableMessage(session);
        return std::nullopt;
    }
    return similarCalls(QLatin1String(callerForm), calls);
}
