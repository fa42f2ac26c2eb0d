// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/NeedsGrid.h"

#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class NeedsGridHighlight;
class Session;
struct CallHighlightInput;

// The two needs grids of the spots screen's Edit Spot panel without a widget: the user's and the
// team mate's rows for the panel's county (and county line), their highlights, what a click on a
// cell lists, and the trace and tool-tip texts. The screen draws the grids and decides when.
class SpotNeedsGrids
{
public:
    // What a rebuild reads of the panel and the session.
    struct Place
    {
        QString state;          // the panel's state, shown in the state column's header
        qint64 countyId = 0;    // the chosen county
        qint64 lineCountyId = 0; // the chosen county-line county; 0 when none
        QString myCall;
        QString mateCall;       // empty without a team mate
        bool teamLogging = false;
    };
    // What a click on a cell opens: the window's caption and its rows.
    struct NeedList
    {
        QString caption;
        QStringList rows;
    };

    explicit SpotNeedsGrids(Session& session);
    ~SpotNeedsGrids();

    NeedsGrid& mine() { return m_mine; }
    NeedsGrid& mates() { return m_mates; }
    const NeedsGrid& mine() const { return m_mine; }
    const NeedsGrid& mates() const { return m_mates; }
    // True when the team mate's grid is built and shown beside the user's.
    bool teamMateWanted() const { return m_teamMateWanted; }

    // Rebuilds both grids: the county's rows, then the county line's below them.
    void Rebuild(const Place& place);

    // Highlights of both grids (the team mate's only while wanted).
    void HighlightByCall(bool clear, const CallHighlightInput& input);
    void HighlightByCallTeamMate(const CallHighlightInput& input);
    void HighlightBand(const QString& band);
    void HighlightMode(const QString& mode, const std::optional<QDate>& date);
    void HighlightNthTime(const QString& band, const QString& mode, const std::optional<QDate>& date);
    void HighlightOperation(const QString& hisOperation);

    // A click on a data row (1 and up) of the user's or the team mate's grid: the state column
    // lists the book's needed counties in the row's state, the book column of a 5 Mode or Star XX
    // row what the county already has. Any other cell opens nothing.
    std::optional<NeedList> Click(bool users, int row, int column);

    // The three trace lines: an empty one, "Needs Grid" and the user's row records with the header's.
    QStringList PrintClassLines();
    // The title and text of a grid's tool tip, naming the 5 Mode and Star XX lists when it has them.
    static QPair<QString, QString> ToolTip(NeedsGrid& grid);

private:
    Session& m_session;
    NeedsGrid m_mine{QLatin1String(NeedsGrid::UsersGridName)};
    NeedsGrid m_mates{QLatin1String(NeedsGrid::TeamMatesGridName)};
    std::unique_ptr<NeedsGridHighlight> m_highlight;
    bool m_teamMateWanted = false;
    QString m_myCall;
    QString m_mateCall;
};
