// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QString>
#include <QStringList>

// The designs of the needs reports (DRNeeds, DRNeeds5Band, DRNeeds5Star, DRNeeds5Mode,
// DRNeedsStarXX, DRNeedsPolarisOrGemini, DRNeedsMulti) and of the two printed logs of QSOs
// (DRLoggedData by date, DRLoggedDataSelect as listed). A fresh copy is made for every run.
namespace NeedsLayouts {

Report::Design DRNeeds();
Report::Design DRNeeds5Band();
Report::Design DRNeeds5Star();
Report::Design DRNeeds5Mode();
Report::Design DRNeedsStarXX();
Report::Design DRNeedsPolarisOrGemini();
Report::Design DRNeedsMulti();
Report::Design DRLoggedData();
Report::Design DRLoggedDataSelect();

// The design of the name; throws std::out_of_range for another name.
Report::Design design(const QString& name);
QStringList designNames();

} // namespace NeedsLayouts
