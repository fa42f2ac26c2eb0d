#include "shell/ClubServer.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"

namespace ClubServer {

QString address(const SettingsStore& settings)
{
    QString value = settings.value(QString::fromLatin1(Session::AppName), Section, Key).trimmed();
    if (value.isEmpty())
        return {};
    if (!value.contains(QStringLiteral("://")))
        value.prepend(QStringLiteral("http://"));
    while (value.endsWith(QLatin1Char('/')))
        value.chop(1);
    return value;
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
