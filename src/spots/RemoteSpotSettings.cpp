// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/RemoteSpotSettings.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"

namespace RemoteSpotSettings {

namespace {

// Loads the server accounts and the cluster address from one settings section and checks them for
// use. reader and poster share account(), which differs only in the two keys it is given, so both
// have the same server, port and database. Missing values are no error here: they are listed in
// the result, from which usable() and missingText work. Values are trimmed, apart from the
// password.
QString read(SettingsStore& settings, const QString& key)
{
    return settings.value(QString::fromLatin1(Session::AppName), Section, key).trimmed();
}

int portOf(const QString& text)
{
    bool ok = false;
    const int port = text.toInt(&ok);
    // 0 stands for both a missing and an unusable port: "3306" gives 3306, while "70000", "abc"
    // and an empty text give 0.
    return ok && port > 0 && port <= 65535 ? port : 0;
}

ServerAccount account(SettingsStore& settings, const QString& accountKey, const QString& passwordKey)
{
    settings.reread();
    ServerAccount a;
    a.server = read(settings, ServerKey);
    a.port = portOf(read(settings, PortKey));
    a.database = read(settings, DatabaseKey);
    a.account = read(settings, accountKey);
    // A password may hold blanks of its own.
    a.password = settings.value(QString::fromLatin1(Session::AppName), Section, passwordKey);
    // Checks every value instead of stopping at the first gap, so that missingText can name all
    // the keys in one notice.
    if (a.server.isEmpty())
        a.missing << ServerKey;
    if (a.port == 0)
        a.missing << PortKey;
    if (a.database.isEmpty())
        a.missing << DatabaseKey;
    if (a.account.isEmpty())
        a.missing << accountKey;
    // Tested untrimmed, so a password made of blanks counts as entered.
    if (a.password.isEmpty())
        a.missing << passwordKey;
    return a;
}

} // namespace

QString ServerAccount::serverName() const
{
    // Without a usable port the message shows the server alone, not "host:0".
    return port ? server + QLatin1Char(':') + QString::number(port) : server;
}

ServerAccount reader(SettingsStore& settings)
{
    return account(settings, ReaderAccountKey, ReaderPasswordKey);
}

ServerAccount poster(SettingsStore& settings)
{
    return account(settings, PosterAccountKey, PosterPasswordKey);
}

ClusterAddress cluster(SettingsStore& settings)
{
    settings.reread();
    ClusterAddress c;
    c.host = read(settings, ClusterHostKey);
    // portOf returns at most 65535, so the cast to 16 bits loses nothing.
    c.port = quint16(portOf(read(settings, ClusterPortKey)));
    return c;
}

QString missingText(const ServerAccount& account)
{
    return QStringLiteral("The remote spot database is not set up: enter %1 in the settings under \"%2\".")
        .arg(account.missing.join(QStringLiteral(", ")), Section);
}

void setValue(SettingsStore& settings, const QString& key, const QString& value)
{
    settings.setValue(QString::fromLatin1(Session::AppName), Section, key, value);
}

} // namespace RemoteSpotSettings
