// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SettingsStore;

// Where the two spotting pages, the DX-cluster page and the DX spots page are: addresses (scheme, host and path)
// kept in the settings ("ZELOR Vurida", section "Web"), empty until the user sets them. The
// spots screen asks nothing of a site without an address.
namespace SpotSites {

inline const QString Section = QStringLiteral("Web");
inline const QString TallowinKey = QStringLiteral("TALLOWIN Spots Server");
inline const QString OrsemayKey = QStringLiteral("ORSEMAY Spots Server");
inline const QString DxClusterKey = QStringLiteral("DX Cluster Server");
// The DX spots page that the DXCC screen reads.
inline const QString DxSpotsKey = QStringLiteral("DX Spots Server");

// The site's name in captions and messages: 0 "TALLOWIN", 1 "ORSEMAY", empty for any other.
QString siteName(int site);
// The settings key of the site's address; empty for a site that does not exist.
QString keyOf(int site);

// The address as set, trimmed, "http://" put before one that names no scheme, no trailing "/";
// empty when none is set. The settings file is read again first, so an address the user has
// just put there counts at the next try.
QString address(SettingsStore& settings, const QString& key);
void setAddress(SettingsStore& settings, const QString& key, const QString& address);

// The page of newest spots of the site (its address + "/" + the site's page and query); empty
// when the site has no address.
QString spotsPageUrl(SettingsStore& settings, int site);
// The DX-cluster page ("dxcluster.php" at its address); empty when no address is set.
QString dxClusterPageUrl(SettingsStore& settings);
// The DX spots page by band ("/dx_pages/dx_spots_bands.php?band=250" at its address); empty
// when no address is set.
QString dxSpotsPageUrl(SettingsStore& settings);

} // namespace SpotSites
