// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"

// Raises the session's events-suppressed flag for one scope, so the screens' change and click
// handlers ignore what a list filler does to a control. The flag gets back the value it had, so
// a filler called while a screen loads leaves the screen's own suppression in force.
class ScopedEventSuppression
{
public:
    explicit ScopedEventSuppression(Session& session)
        : m_session(session)
        , m_previous(session.eventsSuppressed())
    {
        m_session.setEventsSuppressed(true);
    }
    ~ScopedEventSuppression() { m_session.setEventsSuppressed(m_previous); }
    ScopedEventSuppression(const ScopedEventSuppression&) = delete;
    ScopedEventSuppression& operator=(const ScopedEventSuppression&) = delete;

private:
    Session& m_session;
    bool m_previous;
};
