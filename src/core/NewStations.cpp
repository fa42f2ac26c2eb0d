// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/NewStations.h"
#include "core/CallIds.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

// Writes new calls to [County Hunters] under consecutive Call IDs counted in m_next, the last of
// which finish notes for the session.
NewStations::NewStations(Session& session) : m_session(session) {}

qint64 NewStations::add(const QString& call)
{
    if (m_next == 0)
        m_next = CallIds::NextCallID(m_session);
    const qint64 callId = m_next;
    m_session.setCurrentConnection(m_session.logPath());
    m_session.logDb().exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [Sounds Like Alias]) VALUES (?, ?, ?)"),
                           {callId, call, BuildSoundsLikeAlias(call)});
    // Moves on only after the insert, so an insert that throws does not use up the ID.
    ++m_next;
    return callId;
}

void NewStations::finish()
{
    // After IDs 101 to 103, m_next is 104 and 103 is noted; with nothing added, nothing is.
    if (m_next != 0)
        CallIds::NoteCallIdGiven(m_session, m_next - 1);
}
