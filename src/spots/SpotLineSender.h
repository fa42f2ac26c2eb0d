// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>

// Where a line for the spot connection goes: the cluster session implements it while it is
// logged on. A line sent while no connection is open goes nowhere, and the sender says so.
class SpotLineSender
{
public:
    virtual ~SpotLineSender() = default;
    // True when the line was handed to an open connection.
    virtual bool SendSpotLine(const QByteArray& line) = 0;
};
