// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterDirectory.h"
#include "core/Session.h"

// Makes the session's directory on first request and keeps it in the session's slot, then tells
// whose log is current: logOwnerCallId relies on isTeamMateLog and falls back to the user's own
// Call ID when the team mate has no positive ID.
CountyHunterDirectory& CountyHunterDirectory::of(Session& session)
{
    auto& slot = session.directorySlot();
    if (!slot)
        slot = std::make_shared<CountyHunterDirectory>();
    return *slot;
}

bool CountyHunterDirectory::isTeamMateLog(const QString& currentCall) const
{
    auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    const QString mate = m_own.TeamMateCall().trimmed();
    return !mate.isEmpty() && same(currentCall, mate) && !same(currentCall, m_own.CurrentCall());
}

qint64 CountyHunterDirectory::logOwnerCallId(const QString& currentCall) const
{
    return isTeamMateLog(currentCall) && m_own.TeamMateID() > 0 ? m_own.TeamMateID() : m_own.CallID();
}
