// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"

class Session;

// The printed log of the log screen's current view over [Temp - Log]: DRLoggedData (by date,
// newest first, a total per date) when the view asks for date groups, else DRLoggedDataSelect
// (as listed); headed with the call's log and the view, no text export.
struct LoggedDataView
{
    Report::Design design;
    Report::Data data;
    Report::Layout::Context context;

    static LoggedDataView prepare(Session& session);
};
