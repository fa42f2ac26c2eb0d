// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/clsNetControlRun.h"

#include <QList>

// The runs a query of clsNetControlRun gives back, in the query's order (by start).
class colNetControlRuns
{
public:
    // A new run with the seven display texts, appended; the run.
    clsNetControlRun& Add(const QString& logCalls, const QDateTime& start, const QDateTime& stop, const QString& names,
                          const QString& stateAndCounty, const QString& callIds, const QString& countyIds);
    const clsNetControlRun& Item(int index) const { return m_runs.at(index); }
    int Count() const { return int(m_runs.size()); }
    void Remove(int index) { m_runs.removeAt(index); }

    QList<clsNetControlRun>::const_iterator begin() const { return m_runs.cbegin(); }
    QList<clsNetControlRun>::const_iterator end() const { return m_runs.cend(); }

private:
    QList<clsNetControlRun> m_runs;
};
