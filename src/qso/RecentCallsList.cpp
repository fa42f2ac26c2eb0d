// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/RecentCallsList.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"

QList<NewCallResolver::RecentCall> RecentCallsOfLog(Session& session, int days)
{
    // The QSOs are read through this local object, so their texts are put into the rows before it
    // goes at the return.
    clsQSO query;
    query.GetRecentCalls(session, days);
    const QString& shortDate = session.commonValues().shortDateFormat;
    QList<NewCallResolver::RecentCall> rows;
    // The last text puts year, month and day at fixed widths, so sorting it as text sorts by date.
    for (const auto& qso : *query.ownList())
        rows.append({qso->LogCall(), qso->FirstName(), qso->State(), qso->County(), ShortDateText(qso->LogDate(), shortDate),
                     qso->LogTime(), qso->LogDate().toString(QStringLiteral("yyyy/MM/dd"))});
    return rows;
}
