// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/StationQsoBooks.h"

class Session;

// The QSO store's side of handing a station's QSOs to another station, or of a change of a
// station's marks: the rows change and the books follow through the session's posting hook, as a
// change of the call on the log screen.
class QsoStationMove : public StationQsoBooks
{
public:
    explicit QsoStationMove(Session& session);

    qint64 MoveQsos(const QString& logCall, qint64 logCallId, qint64 fromCallId, qint64 toCallId, const QString& toCall) override;
    qint64 RepostQsos(const QString& logCall, qint64 logCallId, qint64 callId) override;
    void NoteStationQsos(const QString& logCall, qint64 logCallId, qint64 callId) override;
    qint64 FinishNotedQsos(const QString& logCall, qint64 logCallId) override;
    void RolledBack() override;

private:
    // The QSOs of fromCallId, moved to toCallId and toCall when asked, with their books made again.
    qint64 repost(const QString& logCall, qint64 logCallId, qint64 fromCallId, qint64 toCallId, const QString* toCall);

    Session& m_session;
    // A rolled-back rebuild of every book of the user's log read awards that are no longer so.
    bool m_windowsReloaded = false;
};
