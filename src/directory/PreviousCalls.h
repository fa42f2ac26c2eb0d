// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

class Session;

namespace CountyHunters {

// The calls a station held before its current one ([Calls - Previous]), in the table's order.
QStringList PreviousCallsOf(Session& session, qint64 callId);

} // namespace CountyHunters
