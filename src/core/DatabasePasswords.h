// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class SettingsStore;

// The database passwords, kept as settings (application "ZELOR Vurida", section "Databases")
// with the program's own defaults. The SQLite files carry no encryption; they are protected by
// owner-only permissions, and these values are never shown or logged.
namespace DatabasePasswords {
inline constexpr const char* Section = "Databases";
inline constexpr const char* LogKey = "Log Password";
inline constexpr const char* MasterKey = "Master Password";

// The password of the user's log, the shared database and the maintainer's source database.
QString log(const SettingsStore& settings);
// The password of the master database.
QString master(const SettingsStore& settings);
} // namespace DatabasePasswords
