// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The running program's version: major.minor.revision, and its revision number
// (major * 10,000,000 + minor * 10,000 + revision).
namespace AppVersion {
constexpr int Major = VURIDA_VERSION_MAJOR;
constexpr int Minor = VURIDA_VERSION_MINOR;
constexpr int Revision = VURIDA_VERSION_REVISION;
constexpr long long RevisionNumber = Major * 10000000LL + Minor * 10000LL + Revision;

inline QString text()
{
    return QStringLiteral("%1.%2.%3").arg(Major).arg(Minor).arg(Revision);
}
} // namespace AppVersion
