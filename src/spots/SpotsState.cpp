// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotsState.h"
#include "core/Session.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"

// Keeps one spot state per session in a slot the session owns, created at the first call of of().
// The records and the web list are likewise built on first use.
SpotsState& SpotsState::of(Session& session)
{
    std::shared_ptr<SpotsState>& slot = session.spotsSlot();
    if (!slot)
        slot = std::make_shared<SpotsState>();
    return *slot;
}

SpotsState::SpotsState() = default;
SpotsState::~SpotsState() = default;

// Releasing a slot destroys its record, so a reference taken earlier must not be used afterwards;
// the next accessor call builds a new record.
clsSpot& SpotsState::made(std::unique_ptr<clsSpot>& slot)
{
    if (!slot)
        slot = std::make_unique<clsSpot>();
    return *slot;
}

clsSpot& SpotsState::objWebSpot()
{
    return made(m_webSpot);
}

clsSpot& SpotsState::objCopySpot()
{
    return made(m_copySpot);
}

clsSpot& SpotsState::objRemoteSpot()
{
    return made(m_remoteSpot);
}

clsSpot& SpotsState::objPostSpot()
{
    return made(m_postSpot);
}

void SpotsState::releaseWebSpot()
{
    m_webSpot.reset();
}

void SpotsState::releaseCopySpot()
{
    m_copySpot.reset();
}

void SpotsState::releasePostSpot()
{
    m_postSpot.reset();
}

colSpots& SpotsState::colWebSpots()
{
    if (!m_webSpots)
        m_webSpots = std::make_shared<colSpots>();
    return *m_webSpots;
}
