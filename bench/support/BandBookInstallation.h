// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "support/GeneratedInstallation.h"

#include <QString>

// A generated installation whose user holds every county in the " 20 Meters" book (with his
// first 20 m QSO of the county where he has one, else his first QSO of it): the largest plain
// book a report can meet.
struct BandBookInstallation : GeneratedInstallation
{
    explicit BandBookInstallation(const QString& name);

    static inline const QString Book = QStringLiteral(" 20 Meters");

    qint64 counties = 0;
};
