// SPDX-License-Identifier: GPL-3.0-or-later
// The spot row parser on any row: the county text looked up in the shared tables, and with tabs
// between cells the whole row (calls, frequency, band).
#include "FuzzSession.h"
#include "spots/SpotRowParser.h"

#include <QDate>
#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv, FuzzSession::WithSession);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    Session& session = FuzzSession::session();
    const QString text = FuzzSession::text(data, size);
    SpotRowParser::CountyResult county;
    if (text.contains(QLatin1Char('\t'))) {
        const SpotRowParser::RowResult row = SpotRowParser::ParseRow(session, text.split(QLatin1Char('\t')), QDate(2026, 6, 1));
        county = row.county;
    } else {
        county = SpotRowParser::ParseCountyText(session, SpotRowParser::CleanCountyText(text));
    }
    // What the screen selects must be one of the entries it lists.
    if (county.countyIndex >= county.counties.size() || county.lineIndex >= county.lines.size())
        std::abort();
    county.countyText();
    county.lineText();
    return 0;
}
