// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/MobileRunRow.h"

// Tells whether a call of the row is unknown and builds the cell texts from its stored values.
bool MobileRunRow::hasUnknownCall() const
{
    return callId1 == -1 || (callId2 && *callId2 == -1);
}

QString MobileRunRow::callIdsText() const
{
    // A known call 12 with an unknown second one gives "12/-1".
    QString text = QString::number(callId1);
    if (callId2)
        text += QLatin1Char('/') + QString::number(*callId2);
    return text;
}

QString MobileRunRow::countyIdsText() const
{
    if (!hisCountyId)
        return {};
    QString text = QString::number(*hisCountyId);
    if (hisCountyLineId)
        text += QLatin1Char('/') + QString::number(*hisCountyLineId);
    return text;
}

QString MobileRunRow::countyText() const
{
    // The county alone decides: without it, neither the state nor the county line is shown.
    if (hisCounty.trimmed().isEmpty())
        return QStringLiteral(" ");
    QString text = hisCounty + QLatin1Char(' ') + hisState;
    if (!hisCountyLine.trimmed().isEmpty())
        text += QStringLiteral(" / ") + hisCountyLine;
    return text;
}
