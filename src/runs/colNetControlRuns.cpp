// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/colNetControlRuns.h"

// Fills a run from the display texts and the start and stop times, appends a copy and returns a
// reference to that stored copy, which a later append or removal can invalidate.
clsNetControlRun& colNetControlRuns::Add(const QString& logCalls, const QDateTime& start, const QDateTime& stop, const QString& names,
                                         const QString& stateAndCounty, const QString& callIds, const QString& countyIds)
{
    clsNetControlRun run;
    run.setLogCalls(logCalls);
    run.setStartDateAndTime(start);
    run.setStopDateAndTime(stop);
    run.setNames(names);
    run.setStateAndCounty(stateAndCounty);
    run.setCallIDs(callIds);
    run.setCountyIDs(countyIds);
    m_runs.append(run);
    return m_runs.last();
}
