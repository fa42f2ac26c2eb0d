// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ClubServer.h"
#include "core/Session.h"
#include "core/WebAddresses.h"
#include "platform/SettingsStore.h"

namespace ClubServer {

// Keeps one settings entry and builds download addresses from it; the stored text is tidied on
// reading, so setAddress just trims it, and urlOf expects the address that address() returned.
QString address(SettingsStore& settings)
{
    settings.reread();
    return TidyWebAddress(settings.value(QString::fromLatin1(Session::AppName), Section, Key));
}

void setAddress(SettingsStore& settings, const QString& address)
{
    settings.setValue(QString::fromLatin1(Session::AppName), Section, Key, address.trimmed());
}

QString urlOf(const QString& address, const QString& name)
{
    return address + QStringLiteral("/mdb/") + name;
}

} // namespace ClubServer
