// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsRecord.h"

// Matches the whole text without trimming, so "ak" gives "006" but " AK" or an empty state gives
// "291".
QString clsRecord::DxccOfState(const QString& hisState)
{
    if (hisState.compare(QLatin1String("AK"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("006");
    if (hisState.compare(QLatin1String("HI"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("110");
    return QStringLiteral("291");
}
