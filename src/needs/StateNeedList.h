// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class NeedsEngine;
class Session;

// The lists behind a click on a needs-grid row: the counties of the row's state that the row's
// book still needs, with what each still lacks; or, for a 5 Mode or Star XX row, what the county
// already has. The lists come sorted, as the window shows them.
class StateNeedList
{
public:
    StateNeedList(Session& session, NeedsEngine& engine);

    // "County MiscText" for every need of the book in the state (the state is the first two
    // characters of the row's county text; the book text is the row's book with what it lacks).
    QStringList PopulateListBox(const QString& bookText, const QString& state, const QString& call);
    // "Mode 01 CW", "Mode 02 SSB": the modes the county's 5 Mode need already holds.
    QStringList PopulateCompleted5ModeModes(qint64 countyId, const QString& call);
    // "Star 01 K1ABC": the calls the county's Star XX need already holds, one per star.
    QStringList PopulateCompletedStarsStarXX(qint64 countyId, const QString& call);

    // The window's caption for a click on the state's needs, and for the worked lists.
    static QString StateCaption(const QString& state, const QString& bookText);
    static QString FiveModeCaption(const QString& call);
    static QString StarXXCaption(const QString& call);

private:
    static QStringList numbered(const QString& noun, const QString& list);

    Session& m_session;
    NeedsEngine& m_engine;
};
