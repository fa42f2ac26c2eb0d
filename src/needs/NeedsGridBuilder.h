// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class NeedsEngine;
class NeedsGrid;
class Session;

// Fills a needs grid from a call's needs: a header for the call and the state, then one row per
// needed book that still needs the county, with the book's needs in the county's state and in
// the whole country; the county-line county adds its rows below the county's.
class NeedsGridBuilder
{
public:
    NeedsGridBuilder(Session& session, NeedsEngine& engine);

    // Empties the grid for the call, with the state text in its state column's header.
    void CreateGridHeaders(NeedsGrid& grid, const QString& state, const QString& call);
    // Appends a row for every book of the call's needed books that still needs the county
    // (County ID as decimal text; 0 adds nothing); countyLine marks the county-line county.
    void PopulateGrid(NeedsGrid& grid, const QString& countyIdText, const QString& call, bool countyLine);
    // Takes every county-line row out of the grid, so that another county line can be added;
    // the county rows stay where they are.
    static void RemoveCountyLineRows(NeedsGrid& grid);

private:
    void AddNeedGridRow(NeedsGrid& grid, const class colBookNeeds& needs, qint64 countyId, const QString& bookName,
                        bool countyLine);

    Session& m_session;
    NeedsEngine& m_engine;
};
