// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoStationMove.h"

class Session;

// The book engine's side of a station's QSOs handed to another station, or of a change of a
// station's marks: the user's and the team mate's logs through the session's own books, and any
// other log of the data folder through books kept as its owner keeps them.
class LogOwnerBooks : public QsoStationMove
{
public:
    explicit LogOwnerBooks(Session& session);

    // A session of its own over the same data folder, set up as the owner's sign-in sets up his
    // books (his station and Call ID, preferences, award books and windows, book list and
    // filters), with this session's directory in memory: the books of his log are then posted as
    // posting in his own log posts them.
    bool WithLogOwner(const QString& ownerCall, qint64 ownerCallId, const OwnerWork& work) override;
    void RebuildOwnerBooks(const QString& logCall, qint64 logCallId) override;
    void RolledBack() override;

private:
    // What sign-in reads of the user's and the team mate's awards: the books of the awards held,
    // the current book of each series, the windows and the book lists.
    void readOwnAwards();

    Session& m_session;
    // The awards were read inside a transaction since rolled back: they are read again.
    bool m_awardsRead = false;
};
