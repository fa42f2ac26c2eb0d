// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SettingsStore;

// Where the club's web server is: an address kept in the settings ("ZELOR Vurida", section
// "Web", key "Club Server"), empty until the user sets one. Everything the program asks of the
// server (the versions page, the downloads) is that address, "/mdb/" and a name.
namespace ClubServer {

inline const QString Section = QStringLiteral("Web");
inline const QString Key = QStringLiteral("Club Server");

// The address as set, trimmed, with "http://" put before an address that names no scheme and
// without a trailing "/"; empty when none is set. The settings file is read again first, so an
// address the user has just put there counts at the next try.
QString address(SettingsStore& settings);
void setAddress(SettingsStore& settings, const QString& address);

// The address of a file on the server: address + "/mdb/" + name, joined exactly so.
QString urlOf(const QString& address, const QString& name);

} // namespace ClubServer
