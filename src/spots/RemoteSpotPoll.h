// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/RemoteSpotRows.h"

#include <QList>
#include <QStringList>

class Session;

// What one read of the remote spot database gives the spots screen: whether a newer spot has
// come (the newest Spot ID differs from the last refill's), the grid rows with the need marks of
// the user and the team mate, and whether the new-spot sound plays. No widgets.
class RemoteSpotPoll
{
public:
    struct GridRow
    {
        QStringList cells; // the twelve cells of the remote grid
        QString band;      // empty when the frequency gives none
        qint32 countyId = 0;
        qint32 countyLineId = 0;
        bool userNeeds = false;
        bool teamMateNeeds = false;
    };
    struct Outcome
    {
        bool newSpot = false; // false: the grid stays as it is ("No new spot !")
        QList<GridRow> rows;
        bool playSound = false;
    };

    // A session starts: its first read always refills.
    void startSession() { m_lastSpotId.clear(); }
    // teamLogging: the main window's Team Logging "Yes".
    Outcome take(Session& session, const QList<RemoteSpotRow>& rows, bool teamLogging);

    QString lastSpotId() const { return m_lastSpotId; }
    qint64 lastSoundedSpotId() const { return m_lastSounded; }

private:
    QString m_lastSpotId;
    // The newest Spot ID considered for the sound; 0 until the first refill, which only notes it,
    // so the spots already there when the session starts stay silent.
    qint64 m_lastSounded = 0;
};
