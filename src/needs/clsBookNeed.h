// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// One county that a book still needs for one call, with the text of what it still lacks there.
// The record under County ID 0 is the collection's placeholder: it answers for every county that
// is not needed.
struct clsBookNeed
{
    qint32 CountyID = 0;
    QString County;
    QString State;       // the county's State ID
    QString CountyCount; // the counties of the state (of the book's own list for the county-list books)
    QString BookName;    // as [Book List] gives it; for a series, the call's current book
    QString NeedType;    // the entry field that can satisfy the need: "Band", "Mode", "Call", "Operation", "QRP", "Date"
    QString MiscText;    // what is still missing, shown after the book's name (" (40 15)", " (3 Stars)")
    QString Modes5Mode;  // 5 Mode: the modes already credited in the county, joined by ", "
    QString CallsStarXX; // Star XX: the calls already credited in the county, joined by ", "
};
