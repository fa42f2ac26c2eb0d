// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Where one book stands in a needs grid: the grid rows of its county need and of its county-line
// need (0 when it has none), and which entry field can satisfy them. The header record ("Header",
// need type "Dummy") answers for every book the grid does not show.
struct clsGridNeed
{
    QString Book;     // the book's name followed by the MiscText of the need that made the record
    QString NeedType; // "Band", "Mode", "Call", "Operation", "QRP", "Date"; "Dummy" for the header
    int CountyRow = 0;
    int CountyLineRow = 0;

    bool isHeader() const { return NeedType == QLatin1String("Dummy"); }
};
