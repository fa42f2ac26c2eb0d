// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/QsoGridSource.h"

QString QsoGridSource::frequencyCell(const QString& stored)
{
    bool ok = false;
    const double mhz = stored.trimmed().toDouble(&ok);
    return ok ? QString::number(mhz, 'f', 4) : stored.trimmed();
}

QString QsoGridSource::bandCell(const QString& stored)
{
    // As the record reads its stored band back.
    return stored.contains(QLatin1String("70")) ? QStringLiteral("70 CM") : stored;
}
