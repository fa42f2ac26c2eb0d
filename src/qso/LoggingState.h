// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <optional>
#include "qso/SpotHandOver.h"
#include "qso/colGridRows.h"

#include <QString>
#include <memory>

class clsQSO;
class colQSO;
class QsoBookPosting;
class Session;

// What QSO logging keeps for the signed-in session: the current QSO that screens fill, the QSO list of the last selection, the book engine's posting hooks, the
// log screen's view flags, and the shared grid row lists. One per Session, made on first use.
class LoggingState
{
public:
    LoggingState();
    ~LoggingState();

    static LoggingState& of(Session& session);

    // The current QSO, made empty on first use.
    clsQSO& currentQSO();
    std::shared_ptr<clsQSO> currentQSORef();
    // A walk over a QSO list makes each item the current QSO ...
    void setCurrentQSO(std::shared_ptr<clsQSO> record) { m_currentQSO = std::move(record); }
    // ... and releases it at the end, so the next use starts from an empty record.
    void releaseCurrentQSO() { m_currentQSO.reset(); }

    // The QSO list of the last selection.
    colQSO& qsoList();
    std::shared_ptr<colQSO> qsoListRef();
    void setQsoList(std::shared_ptr<colQSO> list) { m_qsoList = std::move(list); }

    // The book engine, which sign-in hands over; null before. Every change of the log goes
    // through books(), which throws std::logic_error without an engine, so no QSO is stored,
    // changed or deleted without its book rows.
    QsoBookPosting* bookPosting() const { return m_bookPosting; }
    void setBookPosting(QsoBookPosting* posting) { m_bookPosting = posting; }
    QsoBookPosting& books() const;

    // Counts the QSOs of a run of deletes (the log screen sets it to 0 before the run).
    int progressCounter = 0;
    // Set by the year-to-date and date-range views: the report groups by date.
    bool reportSwitch = false;
    // The caption of the log screen's current view, put into the report's heading.
    QString logTypeText;
    // Set by the date-range selection when it returned too many rows to load.
    bool overLimit = false;
    // Set by the contest selection: the log grid marks the listed counties as worked.
    bool contestFlag = false;
    // While the QSOs of a changed or deleted QSO's counties are posted again: that QSO (0 for a
    // deleted one). The books ask the user about it only, never about the others reposted.
    std::optional<qint64> repostingFor;

    // Marks a change of the log (AddNew, Replace, Delete) as running for its whole scope, and
    // refuses a second one: a delete's county repost lets the event loop run, and a change
    // started meanwhile would land in the delete's transaction and vanish with its rollback.
    class StoreOperation
    {
    public:
        // Throws std::runtime_error naming the refused operation while another one runs.
        StoreOperation(LoggingState& state, const QString& what);
        ~StoreOperation() { m_state.m_storeBusy = false; }
        StoreOperation(const StoreOperation&) = delete;
        StoreOperation& operator=(const StoreOperation&) = delete;

    private:
        LoggingState& m_state;
    };
    bool storeBusy() const { return m_storeBusy; }

    // The log screen's selection (keyed by row) and tracking list (keyed by QSO ID), and the
    // recent-QSOs grid's tracking list, which always holds its row-0 entry under "0".
    colGridRows& logSelection() { return m_logSelection; }
    colGridRows& logTracking() { return m_logTracking; }
    colGridRows& recentTracking() { return m_recentTracking; }
    void resetRecentTracking();

    // The spot handed from the spots screen to the fixed-station screen.
    SpotHandOver& spotHandOver() { return m_spotHandOver; }

private:
    std::shared_ptr<clsQSO> m_currentQSO;
    std::shared_ptr<colQSO> m_qsoList;
    QsoBookPosting* m_bookPosting = nullptr;
    colGridRows m_logSelection;
    colGridRows m_logTracking;
    colGridRows m_recentTracking;
    SpotHandOver m_spotHandOver;
    bool m_storeBusy = false;
};
