// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QString>
#include <QStringList>

// The designs that print award books, each bound to its command of the data environment:
// DRLog (the plain books), DRLog5Star, DRLog5Mode, DRLogStarXX, DRCountyChallenge, DRLogUSAPA,
// DRLogPolarisOrGemini, DRLogXmittedCountiesMD and DRNetControlTime. Captions, positions and fonts are the
// designs' own, spelling included; a fresh copy is made for every run.
namespace BookLayouts {

Report::Design DRLog();
Report::Design DRLog5Star();
Report::Design DRLog5Mode();
Report::Design DRLogStarXX();
Report::Design DRCountyChallenge();
Report::Design DRLogUSAPA();
Report::Design DRLogPolarisOrGemini();
Report::Design DRLogXmittedCountiesMD();
Report::Design DRNetControlTime();

// The design of the name; throws std::out_of_range for another name.
Report::Design design(const QString& name);
QStringList designNames();

} // namespace BookLayouts
