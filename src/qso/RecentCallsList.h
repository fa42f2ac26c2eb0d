// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/NewCallResolver.h"

class Session;

// The QSOs of the log's last days as the new-call screen lists them: the call as logged, first
// name, state, county, date (short form and sortable), time; by call, newest first within a call.
QList<NewCallResolver::RecentCall> RecentCallsOfLog(Session& session, int days);
