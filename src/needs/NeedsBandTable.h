// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsNeedsAtAGlance.h"

#include <QList>
#include <QString>
#include <QStringList>

// The band-by-mode table of the older need windows: per band "Y" where the county is still
// needed in the mode group and "--" where it has been worked, read from Needs at a Glance. 30 m
// has no SSB cell.
class NeedsBandTable
{
public:
    struct Row
    {
        QString band;
        QString cw, ssb, digital;
        bool ssbShown = true;
    };

    // The bands of the county window (6 to 160 m, eleven) and of the county-line window (the
    // same without 60 m).
    static QStringList CountyBands();
    static QStringList CountyLineBands();

    // One row per band of the list, in its order; a band the table does not know reads "--".
    static QList<Row> Rows(const clsNeedsAtAGlance::Table& table, const QStringList& bands);
    // The mode group column of a mode: CW, SSB, or Digital for any other.
    static clsNeedsAtAGlance::Group GroupOf(const QString& mode);
};
