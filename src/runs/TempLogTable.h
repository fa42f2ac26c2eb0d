// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class ProgressReporter;
class Session;
class colQSO;

// [Temp - Log], the table behind the printed log: emptied and refilled from a view's QSO list,
// newest first, in one transaction through one prepared statement. Dates go in as ISO text
// ("YYYY-MM-DD", as every writer of the table stores them), an empty RST as Null, counties as
// they are written ("O'Brien" stays "O'Brien"), the band without blanks.
class TempLogTable
{
public:
    explicit TempLogTable(Session& session);

    // Returns the rows written. Shows "Writing to Temporary Log Table" with each QSO's date on
    // the panel when one is given. A failing statement rolls the fill back (the table keeps
    // its rows from before) and throws std::runtime_error naming the QSO.
    int Fill(const colQSO& list, ProgressReporter* progress = nullptr);

private:
    Session& m_session;
};
