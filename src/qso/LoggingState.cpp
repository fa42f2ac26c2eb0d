// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/LoggingState.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"

#include <stdexcept>

LoggingState::LoggingState()
{
    resetRecentTracking();
}

LoggingState::~LoggingState() = default;

LoggingState& LoggingState::of(Session& session)
{
    auto& slot = session.loggingSlot();
    if (!slot)
        slot = std::make_shared<LoggingState>();
    return *slot;
}

clsQSO& LoggingState::currentQSO()
{
    // Asked many times a QSO by the posting rules: no copy of the pointer.
    if (!m_currentQSO)
        m_currentQSO = std::make_shared<clsQSO>();
    return *m_currentQSO;
}

std::shared_ptr<clsQSO> LoggingState::currentQSORef()
{
    if (!m_currentQSO)
        m_currentQSO = std::make_shared<clsQSO>();
    return m_currentQSO;
}

QsoBookPosting& LoggingState::books() const
{
    if (!m_bookPosting)
        throw std::logic_error("The books of this session are not open: the log is not changed without them");
    return *m_bookPosting;
}

colQSO& LoggingState::qsoList()
{
    return *qsoListRef();
}

std::shared_ptr<colQSO> LoggingState::qsoListRef()
{
    if (!m_qsoList)
        m_qsoList = std::make_shared<colQSO>();
    return m_qsoList;
}

void LoggingState::resetRecentTracking()
{
    m_recentTracking.Clear();
    // A QSO the grid does not show is found at row 0, which its users read as "not shown".
    m_recentTracking.Add(0, QStringLiteral("0"));
}

LoggingState::StoreOperation::StoreOperation(LoggingState& state, const QString& what)
    : m_state(state)
{
    if (state.m_storeBusy)
        throw std::runtime_error(QStringLiteral("The log is still being changed; %1 was not done. Try again when the change has finished.")
                                     .arg(what)
                                     .toStdString());
    state.m_storeBusy = true;
}
