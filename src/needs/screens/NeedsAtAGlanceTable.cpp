// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/NeedsAtAGlanceTable.h"

#include <QGridLayout>
#include <QLabel>

// Builds a fixed grid of labels once, with bands as columns and mode groups as rows, and keeps a
// pointer to each cell by group and band. draw then changes just the text and palette of those
// cells, so it can be called again for each new county without rebuilding anything.
NeedsAtAGlanceTable::NeedsAtAGlanceTable(const QString& suffix, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("fraBand") + suffix);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(2, 2, 2, 2);
    grid->setHorizontalSpacing(2);
    grid->setVerticalSpacing(1);
    QFont bold = font();
    bold.setBold(true);
    for (int b = 0; b < clsNeedsAtAGlance::BandCount; ++b) {
        auto* band = new QLabel(clsNeedsAtAGlance::Bands().at(b), this);
        band->setAlignment(Qt::AlignCenter);
        band->setFont(bold);
        grid->addWidget(band, 0, b + 1);
    }
    for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g) {
        const QString group = clsNeedsAtAGlance::Groups().at(g);
        auto* caption = new QLabel(group, this);
        caption->setFont(bold);
        grid->addWidget(caption, g + 1, 0);
        for (int b = 0; b < clsNeedsAtAGlance::BandCount; ++b) {
            auto* cell = new QLabel(this);
            // The first arg call fills %1 and %2 together and the second fills %3: group "CW",
            // suffix "County" and band index 0 give "lbxCWCounty_1".
            cell->setObjectName(QStringLiteral("lbx%1%2_%3").arg(group, suffix).arg(b + 1));
            cell->setAlignment(Qt::AlignCenter);
            cell->setFont(bold);
            cell->setMinimumWidth(24);
            // A label paints its Window colour only with this set; without it the red of a needed
            // cell would not show.
            cell->setAutoFillBackground(true);
            grid->addWidget(cell, g + 1, b + 1);
            m_cells[g][b] = cell;
        }
    }
    // 30 m has no SSB.
    m_cells[clsNeedsAtAGlance::SSB][clsNeedsAtAGlance::Bands().indexOf(QStringLiteral("30"))]->hide();
}

void NeedsAtAGlanceTable::draw(const clsNeedsAtAGlance::Table& table)
{
    for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g) {
        for (int b = 0; b < clsNeedsAtAGlance::BandCount; ++b) {
            QLabel* cell = m_cells[g][b];
            // Each cell starts from the table's own palette, so one that was red at the last draw
            // loses its colours when the band is no longer needed.
            QPalette colours = palette();
            if (table.needed[g][b]) {
                cell->setText(QStringLiteral("Y"));
                colours.setColor(QPalette::Window, Qt::red);
                colours.setColor(QPalette::WindowText, Qt::white);
            }
            else {
                cell->clear();
            }
            cell->setPalette(colours);
        }
    }
}

QString NeedsAtAGlanceTable::cellText(int group, int band) const
{
    // The indexes count from 0 and are not checked, so the caller has to stay below GroupCount and
    // BandCount.
    return m_cells[group][band]->text();
}
