// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// Stations added to the directory one after another in the caller's transaction, each under the
// next Call ID with its sounds-like alias: the next Call ID is looked up once, before the first,
// and the highest Call ID given is noted once, by finish(), so an import that meets thousands of
// new calls does not look and note for each of them.
class NewStations
{
public:
    explicit NewStations(Session& session);

    // Adds the call (as written) and gives its Call ID.
    qint64 add(const QString& call);
    // Notes the last Call ID given; the caller's transaction must not commit before it.
    void finish();

private:
    Session& m_session;
    qint64 m_next = 0; // the Call ID the next station gets; 0 until the first is added
};
