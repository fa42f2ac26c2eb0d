// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QVariant>

// The master's version is a release date kept as text: ISO ("2008-05-12", with or without a
// time) in files of this program, "5/12/2008" in files converted from older ones.
namespace MasterVersionDate {
// Null when the value is Null or no date.
QDate parse(const QVariant& value);
} // namespace MasterVersionDate
