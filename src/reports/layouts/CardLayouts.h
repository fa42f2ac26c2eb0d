// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QString>
#include <QStringList>

// The four designs that print cards from the card lines of [Temp - MRC]: DRMrc4x6 and DRMrc3x5
// (an MRC card to a page, its QSOs one to a line, a signature line at the foot) and DRQsl4x6 and
// DRQsl3x5 (one QSO to a card). Captions, positions and fonts are the designs' own; the card
// run sets the captions marked as set at run time and the margins.
namespace CardLayouts {

Report::Design DRMrc4x6();
Report::Design DRMrc3x5();
Report::Design DRQsl4x6();
Report::Design DRQsl3x5();

// The design of the name; throws std::out_of_range for another name.
Report::Design design(const QString& name);
QStringList designNames();

} // namespace CardLayouts
