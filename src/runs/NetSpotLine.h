// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

// The spot line that announces a starting run to the spot connection: "DX ", the frequency
// without its periods, the calls, "County, ST" and the mode in brackets, ended by CR LF.
QByteArray NetSpotLine(const QString& frequency, const QString& calls, const QString& county, const QString& state,
                       const QString& mode);
