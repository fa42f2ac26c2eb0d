#include "directory/CountyHunterDirectory.h"
#include "core/Session.h"

CountyHunterDirectory& CountyHunterDirectory::of(Session& session)
{
    auto& slot = session.directorySlot();
    if (!slot)
        slot = std::make_shared<CountyHunterDirectory>();
    return *slot;
}

qint64 CountyHunterDirectory::logOwnerCallId(const QString& currentCall) const
{
    auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    const QString mate = m_own.TeamMateCall().trimmed();
    const bool mateLog = !mate.isEmpty() && m_own.TeamMateID() > 0 && same(currentCall, mate) && !same(currentCall, m_own.CurrentCall());
    return mateLog ? m_own.TeamMateID() : m_own.CallID();
}
