// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/SpotSites.h"
#include "core/Session.h"
#include "core/WebAddresses.h"
#include "platform/SettingsStore.h"

namespace SpotSites {

// Maps site numbers to names and settings keys, and builds page addresses from the base addresses
// kept in the settings. The three URL functions read their base through address() and give empty
// text when none is set, so a path is never returned without its server.
QString siteName(int site)
{
    switch (site) {
    case 0: return QStringLiteral("TALLOWIN");
    case 1: return QStringLiteral("ORSEMAY");
    default: return {};
    }
}

QString keyOf(int site)
{
    switch (site) {
    case 0: return TallowinKey;
    case 1: return OrsemayKey;
    default: return {};
    }
}

QString address(SettingsStore& settings, const QString& key)
{
    // Rereading first picks up an address changed in the store since the last read.
    settings.reread();
    return TidyWebAddress(settings.value(QString::fromLatin1(Session::AppName), Section, key));
}

void setAddress(SettingsStore& settings, const QString& key, const QString& address)
{
    settings.setValue(QString::fromLatin1(Session::AppName), Section, key, address.trimmed());
}

QString spotsPageUrl(SettingsStore& settings, int site)
{
    const QString key = keyOf(site);
    // An unknown site has an empty key and ends here, so the choice of path below sees only sites
    // 0 and 1.
    const QString base = key.isEmpty() ? QString() : address(settings, key);
    if (base.isEmpty())
        return {};
    return base + (site == 0 ? QStringLiteral("/showspots-main.php?t=1&n=30") : QStringLiteral("/results.php?nosearch=1&limit=30"));
}

QString dxClusterPageUrl(SettingsStore& settings)
{
    const QString base = address(settings, DxClusterKey);
    return base.isEmpty() ? QString() : base + QStringLiteral("/dxcluster.php");
}

QString dxSpotsPageUrl(SettingsStore& settings)
{
    const QString base = address(settings, DxSpotsKey);
    return base.isEmpty() ? QString() : base + QStringLiteral("/dx_pages/dx_spots_bands.php?band=250");
}

} // namespace SpotSites
