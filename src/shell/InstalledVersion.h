// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The version of Vurida the user has installed, which the version check compares with the
// latest one: the Debian package's when the running program is the package's (so an update
// installed while the program runs counts at once), else the version this program was built as.
namespace InstalledVersion {

inline const QString PackageName = QStringLiteral("vurida");
// dpkg-query's format for the package: its state, its version and its files, a line each.
inline const QString QueryFormat = QStringLiteral("${db:Status-Status}\\n${Version}\\n${db-fsys:Files}");

// The upstream part of a Debian version: without an epoch ("1:") or a Debian revision ("-1").
QString upstreamOf(const QString& debianVersion);

// From dpkg-query's answer in QueryFormat: the package's upstream version when it is installed
// and lists programPath among its files, else an empty text.
QString fromQuery(const QString& answer, const QString& programPath);

// Asks dpkg about the running program; the built version when dpkg does not know it.
QString current();

} // namespace InstalledVersion
