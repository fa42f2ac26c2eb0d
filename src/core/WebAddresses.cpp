// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/WebAddresses.h"

// Turns a typed server address into a base for page paths.
QString TidyWebAddress(const QString& address)
{
    QString value = address.trimmed();
    if (value.isEmpty())
        return {};
    if (!value.contains(QStringLiteral("://")))
        value.prepend(QStringLiteral("http://"));
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
}
