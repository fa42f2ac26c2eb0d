// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/DataEnvironment.h"

#include <stdexcept>

namespace DataEnvironment {

namespace {

const QStringList StateGroups = {QStringLiteral("State"), QStringLiteral("County Count")};

// rowid last: rows that tie print in the order in which they were written.
const QList<Report::Command>& commands()
{
    static const QList<Report::Command> list = {
        {QStringLiteral("Log_Grouping"), QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY [State], [County], [Date], rowid"), StateGroups,
         QStringLiteral("Log")},
        {QStringLiteral("Log5Star_Grouping"), QStringLiteral("SELECT * FROM [Temp - 5 Star] ORDER BY [State], [County], rowid"), StateGroups,
         QStringLiteral("Log5Star")},
        {QStringLiteral("Log5Mode_Grouping"),
         QStringLiteral("SELECT * FROM [Temp - 5 Mode] ORDER BY [State], [County], [Mode 1], [Mode 2], [Mode 3], [Mode 4], [Mode 5], rowid"),
         StateGroups, QStringLiteral("Log5Mode")},
        {QStringLiteral("LogStarXX_Grouping"), QStringLiteral("SELECT * FROM [Temp - Star XX] ORDER BY [State], [County], rowid"), StateGroups,
         QStringLiteral("LogStarXX")},
        {QStringLiteral("CountyChallenge_Grouping"),
         QStringLiteral("SELECT * FROM [Temp - County Challenge] ORDER BY [State], [County], rowid"),
         {QStringLiteral("State"), QStringLiteral("State ID"), QStringLiteral("County Count")}, QStringLiteral("CountyChallenge")},
        {QStringLiteral("LogUSAPA_Grouping"), QStringLiteral("SELECT * FROM [Temp - 5 Star] ORDER BY [State], [County], rowid"), StateGroups,
         QStringLiteral("LogUSAPA")},
        // Certificates in numeric order, whatever their width.
        {QStringLiteral("LogPolarisOrGemini"),
         QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY CAST(Trim([Certificate Number]) AS INTEGER), rowid"), {}, {}},
        // No order of its own: the rows and their states print as they were written.
        {QStringLiteral("LogXmittedCountiesMD_Grouping"), QStringLiteral("SELECT * FROM [Temp - Mobile Diamond] ORDER BY rowid"), StateGroups,
         QStringLiteral("LogXmittedCountiesMD")},
        // One group per net day, its runs by start time.
        {QStringLiteral("NetControlTime_Grouping"),
         QStringLiteral("SELECT * FROM [Temp - Net Control] ORDER BY [Net Control - Date], [Mobile Start Time], rowid"),
         {QStringLiteral("Net Control - Date"), QStringLiteral("Net Control - Time")}, QStringLiteral("Log")},
        // The needs tables are written in the order they print.
        {QStringLiteral("Needs_Grouping"), QStringLiteral("SELECT * FROM [Temp - Needs] ORDER BY rowid"), StateGroups, QStringLiteral("Needs")},
        {QStringLiteral("Needs5Star_Grouping"), QStringLiteral("SELECT * FROM [Temp - 5 Star] ORDER BY rowid"), StateGroups,
         QStringLiteral("Needs5Star")},
        {QStringLiteral("Needs5Mode_Grouping"), QStringLiteral("SELECT * FROM [Temp - 5 Mode] ORDER BY rowid"), StateGroups,
         QStringLiteral("Needs5Mode")},
        {QStringLiteral("NeedsStarXX_Grouping"), QStringLiteral("SELECT * FROM [Temp - Star XX] ORDER BY rowid"), StateGroups,
         QStringLiteral("NeedsStarXX")},
        {QStringLiteral("NeedsPolarisOrGemini_Grouping"), QStringLiteral("SELECT * FROM [Temp - Needs] ORDER BY rowid"),
         {QStringLiteral("State ID"), QStringLiteral("County Count")}, QStringLiteral("NeedsPolarisOrGemini")},
        {QStringLiteral("NeedsMulti_Grouping"), QStringLiteral("SELECT * FROM [Temp - Needs - Cross Reference] ORDER BY rowid"),
         {QStringLiteral("State"), QStringLiteral("State ID"), QStringLiteral("County Count")}, QStringLiteral("NeedsMulti")},
        // The QSOs of a log view: by date, newest first, the latest time first within a date.
        {QStringLiteral("LoggedData_Grouping"), QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY [Date] DESC, [Time] DESC, rowid"),
         {QStringLiteral("Date")}, QStringLiteral("LoggedData")},
        {QStringLiteral("LoggedDataSelect"), QStringLiteral("SELECT * FROM [Temp - Log] ORDER BY rowid"), {}, {}},
        // The lines of the printed cards, one group per card, in the order they were written.
        {QStringLiteral("MRCPrint_Grouping"), QStringLiteral("SELECT * FROM [Temp - MRC] ORDER BY rowid"),
         {QStringLiteral("MRC ID"), QStringLiteral("From Call"), QStringLiteral("My Call")}, QStringLiteral("MRCPrint")},
    };
    return list;
}

} // namespace

Report::Command command(const QString& name)
{
    for (const Report::Command& c : commands()) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    }
    throw std::out_of_range("no report command " + name.toStdString());
}

QStringList commandNames()
{
    QStringList names;
    for (const Report::Command& c : commands())
        names << c.name;
    return names;
}

} // namespace DataEnvironment
