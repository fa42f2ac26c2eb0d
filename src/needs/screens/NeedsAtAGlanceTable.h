// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/clsNeedsAtAGlance.h"

#include <QWidget>
#include <array>

class QLabel;

// The band-by-mode table of Needs at a Glance inside its frame: the eleven bands across, CW, SSB
// and Digital down, a red "Y" where the county still needs the band in the mode group. The
// cells are labels named lbxCW<suffix>_1 ... lbxDigital<suffix>_11 (suffix "County" or
// "CountyLine"); the SSB cell of 30 m stays hidden.
class NeedsAtAGlanceTable : public QWidget
{
    Q_OBJECT
public:
    explicit NeedsAtAGlanceTable(const QString& suffix, QWidget* parent = nullptr);

    void draw(const clsNeedsAtAGlance::Table& table);
    QString cellText(int group, int band) const;

private:
    std::array<std::array<QLabel*, clsNeedsAtAGlance::BandCount>, clsNeedsAtAGlance::GroupCount> m_cells{};
};
