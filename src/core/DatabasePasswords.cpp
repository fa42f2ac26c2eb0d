// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DatabasePasswords.h"
#include "platform/SettingsStore.h"

namespace {
// Both getters pass this application name with the same section, so changing it makes them look
// elsewhere and miss passwords stored under the present name.
const QString AppName = QStringLiteral("ZELOR Vurida");
}

QString DatabasePasswords::log(const SettingsStore& settings)
{
    return settings.value(AppName, QLatin1String(Section), QLatin1String(LogKey), QStringLiteral("wr7hn346"));
}

QString DatabasePasswords::master(const SettingsStore& settings)
{
    return settings.value(AppName, QLatin1String(Section), QLatin1String(MasterKey), QStringLiteral("tb4mq527"));
}
