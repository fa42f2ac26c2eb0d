// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QString>
#include <QStringList>

// The commands of the book report designs: each reads one report table of the user's log in the
// order the report prints it, and names the columns its groups are made of.
namespace DataEnvironment {

// The command of the name ("Log_Grouping", "Log5Star_Grouping", ...); throws
// std::out_of_range for a name that is not one of them.
Report::Command command(const QString& name);
QStringList commandNames();

} // namespace DataEnvironment
