// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetSpotLine.h"

// Joins the fields into one line of text, turning a frequency such as 14.056.5 into 140565, and
// converts it to Latin-1 bytes.
QByteArray NetSpotLine(const QString& frequency, const QString& calls, const QString& county, const QString& state,
                       const QString& mode)
{
    QString line = QStringLiteral("DX ") + QString(frequency).remove(QLatin1Char('.')) + QLatin1Char(' ') + calls + QLatin1Char(' ')
                   + county + QStringLiteral(", ") + state + QStringLiteral(" (") + mode + QStringLiteral(")\r\n");
    return line.toLatin1();
}
