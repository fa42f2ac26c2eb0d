// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetControlLogging.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"

// Turns one contact of the net-control screen into a single posting entry and hands it to
// FixedEntryPosting. The order matters: date and time are settled first, then the calls are looked
// up as of that date, then new calls are confirmed, and only then is anything posted.
NetControlLogging::NetControlLogging(Session& session)
    : m_session(session)
{
}

NetControlLogging::Result NetControlLogging::LogRunningMobile(const Contact& contact)
{
    Result result;
    FixedEntryPosting::Entry entry;
    entry.date = contact.date;
    entry.time = contact.time;
    if (contact.realTime)
        FixedEntryPosting::StampPress(m_session, entry, contact.clickedAt);
    // Copied after the stamp, so the caller gets the date and time the entry uses, even when the
    // outcome is Declined or Failed.
    result.date = entry.date;
    result.time = entry.time;

    // The calls as of the contact's date decide the logged calls and their directory keys.
    FixedEntryPosting::LookUpCalls(m_session, entry, contact.calls, entry.date);
    // Returns before PostEntries, so stored stays 0.
    if (!FixedEntryPosting::ConfirmNewCalls(m_session, entry, QLatin1String(ScreenTitle))) {
        result.outcome = Outcome::Declined;
        return result;
    }

    entry.hisCounty = contact.hisCounty;
    entry.hisCountyLine = contact.hisCountyLine;
    entry.myCounty = contact.myCounty;
    entry.frequency = contact.frequency;
    entry.mode = contact.mode;
    entry.band = contact.band;
    entry.rstHis = contact.rstHis;
    entry.rstMine = contact.rstMine;
    entry.operationHis = contact.operationHis;
    entry.operationMine = contact.operationMine;
    entry.bigRig = contact.bigRig;
    entry.forMe = true;
    entry.forTeamMate = false;

    FixedEntryPosting::RunOptions options;
    options.recordProblems = false;
    // The number passed in is ignored, because the entry is stored as a whole or not at all.
    options.keptText = [](int) { return QStringLiteral("Nothing of this contact was stored."); };
    const FixedEntryPosting::Result stored = FixedEntryPosting(m_session, nullptr).PostEntries({entry}, options);
    result.stored = stored.storedMine;
    // Any posting outcome other than Posted is reported as Failed.
    result.outcome = stored.outcome == FixedEntryPosting::Outcome::Posted ? Outcome::Posted : Outcome::Failed;
    return result;
}
