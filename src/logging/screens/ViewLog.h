// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;
class Session;

// Shows the logged-data report of the log screen's current view (DRLoggedData or
// DRLoggedDataSelect) in the report preview, from
// which it can be printed or saved as PDF; modal.
void ViewLog(Session& session, QWidget* parent);
