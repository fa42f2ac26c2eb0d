// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotNeedsGrids.h"

#include "needs/NeedsEngine.h"
#include "needs/NeedsGridBuilder.h"
#include "needs/NeedsGridHighlight.h"
#include "needs/NeedsState.h"
#include "needs/StateNeedList.h"

// Builds the user's and the team mate's needs grids and answers highlights and clicks on them.
// Rebuild comes first: it passes the calls to the session's needs engine, fills the grids and
// notes both calls and whether the team mate's grid is wanted. The highlight methods and Click
// then work on these grids and notes, not on the panel. Building, highlighting and listing are
// left to NeedsGridBuilder, NeedsGridHighlight and StateNeedList, which all get the same engine.
SpotNeedsGrids::SpotNeedsGrids(Session& session)
    : m_session(session)
    , m_highlight(std::make_unique<NeedsGridHighlight>(session, NeedsState::of(session).engine()))
{
}

// Defined here because the header only declares NeedsGridHighlight, and unique_ptr needs the
// complete type to delete it.
SpotNeedsGrids::~SpotNeedsGrids() = default;

void SpotNeedsGrids::Rebuild(const Place& place)
{
    NeedsEngine& engine = NeedsState::of(m_session).engine();
    // Set before any grid is built. The engine is reached through the session and outlives this
    // call; RemoteSpotPoll also takes the user's call from the session's engine.
    engine.setMyCall(place.myCall);
    engine.setCallTM(place.mateCall);
    m_myCall = place.myCall;
    m_mateCall = place.mateCall;
    // A team mate's call is not enough: without team logging his grid is neither built nor
    // highlighted.
    m_teamMateWanted = !place.mateCall.isEmpty() && place.teamLogging;

    NeedsGridBuilder builder(m_session, engine);
    const auto build = [&](NeedsGrid& grid, const QString& call) {
        builder.CreateGridHeaders(grid, place.state, call);
        builder.PopulateGrid(grid, QString::number(place.countyId), call, false);
        // The county-line rows go in after the county's own, which puts them below; with a
        // lineCountyId of 0 the grid has just the county's rows.
        if (place.lineCountyId > 0) {
            // Another line county replaces the one before.
            NeedsGridBuilder::RemoveCountyLineRows(grid);
            builder.PopulateGrid(grid, QString::number(place.lineCountyId), call, true);
        }
    };
    build(m_mine, place.myCall);
    if (m_teamMateWanted)
        build(m_mates, place.mateCall);
    else
        m_mates.reset(place.mateCall, place.state);
}

void SpotNeedsGrids::HighlightByCall(bool clear, const CallHighlightInput& input)
{
    // An empty grid is left alone; the clear flag is passed on for the user's grid, while the team
    // mate's variant always passes false.
    if (m_mine.hasRecords())
        m_highlight->HighlightByCall(m_mine, clear, input);
}

void SpotNeedsGrids::HighlightByCallTeamMate(const CallHighlightInput& input)
{
    if (m_teamMateWanted && m_mates.hasRecords())
        m_highlight->HighlightByCall(m_mates, false, input);
}

void SpotNeedsGrids::HighlightBand(const QString& band)
{
    m_highlight->HighlightBand(m_mine, band);
    if (m_teamMateWanted)
        m_highlight->HighlightBand(m_mates, band);
}

void SpotNeedsGrids::HighlightMode(const QString& mode, const std::optional<QDate>& date)
{
    m_highlight->HighlightMode(m_mine, mode, date);
    if (m_teamMateWanted)
        m_highlight->HighlightMode(m_mates, mode, date);
}

void SpotNeedsGrids::HighlightNthTime(const QString& band, const QString& mode, const std::optional<QDate>& date)
{
    m_highlight->HighLightNthTime(m_mine, band, mode, date);
    if (m_teamMateWanted)
        m_highlight->HighLightNthTime(m_mates, band, mode, date);
}

void SpotNeedsGrids::HighlightOperation(const QString& hisOperation)
{
    // The spots screen has no operation of the user's own.
    m_highlight->HighlightByOperation(m_mine, hisOperation, std::nullopt);
    if (m_teamMateWanted)
        m_highlight->HighlightByOperation(m_mates, hisOperation, std::nullopt);
}

std::optional<SpotNeedsGrids::NeedList> SpotNeedsGrids::Click(bool users, int row, int column)
{
    NeedsGrid& grid = users ? m_mine : m_mates;
    // Row 0 is the header and rowCount counts it too: with a count of 5, rows 1 to 4 are accepted.
    if (row < 1 || row >= grid.rowCount())
        return std::nullopt;
    // The call noted by the last Rebuild, so the list belongs to the grid as it was built even if
    // the call has changed since.
    const QString call = users ? m_myCall : m_mateCall;
    const QString book = grid.text(row, NeedsGrid::ColBook);
    StateNeedList lists(m_session, NeedsState::of(m_session).engine());
    if (column == NeedsGrid::ColStateNeeds) {
        // The county cell begins with the state, so its first two characters are enough: a cell
        // starting with "NV" lists the needs for NV.
        const QString state = grid.text(row, NeedsGrid::ColCounty).left(2);
        return NeedList{StateNeedList::StateCaption(state, book), lists.PopulateListBox(book, state, call)};
    }
    if (column != NeedsGrid::ColBook)
        return std::nullopt;
    // Taken from the clicked row, not from the Place of the last Rebuild, because with a county
    // line the grid holds rows of two counties.
    const qint64 countyId = grid.text(row, NeedsGrid::ColCountyId).toLongLong();
    // The book is recognised by a part of its name in any letter case; a row of any other book
    // falls through and opens nothing.
    if (book.contains(QLatin1String("Star XX"), Qt::CaseInsensitive))
        return NeedList{QStringLiteral("Star XX - Completed - ") + call, lists.PopulateCompletedStarsStarXX(countyId, call)};
    if (book.contains(QLatin1String("5 Mode"), Qt::CaseInsensitive))
        return NeedList{StateNeedList::FiveModeCaption(call), lists.PopulateCompleted5ModeModes(countyId, call)};
    return std::nullopt;
}

QStringList SpotNeedsGrids::PrintClassLines()
{
    // The records are read only when the grid has some; otherwise the line says "Class Rows: 0".
    const int records = m_mine.hasRecords() ? m_mine.records().Count() : 0;
    return {QString(), QStringLiteral("Needs Grid"), QStringLiteral("Class Rows: ") + QString::number(records)};
}

QPair<QString, QString> SpotNeedsGrids::ToolTip(NeedsGrid& grid)
{
    QString text = QStringLiteral("To view remaining Needed Counties, click on the cell in the State Needs column");
    QString title = QStringLiteral("Viewing remaining needs");
    if (!grid.hasRecords())
        return {title, text};
    // The records extend the basic text: a grid whose only special book is one 5 Mode row gets the
    // title "Viewing remaining needs or completed modes" and one more line of text.
    for (const auto& record : grid.records()) {
        if (record->Book.contains(QLatin1String("5 Mode"), Qt::CaseInsensitive)) {
            text += QStringLiteral("\nTo view completed Modes, click on the '5 Mode' book");
            title += QStringLiteral(" or completed modes");
        }
        if (record->Book.contains(QLatin1String("Star XX"), Qt::CaseInsensitive)) {
            text += QStringLiteral("\nTo view completed Stars, click on the 'Star XX' book");
            title += QStringLiteral(" or completed Stars");
        }
    }
    return {title, text};
}
