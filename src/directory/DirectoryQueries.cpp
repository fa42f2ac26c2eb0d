// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryQueries.h"

namespace DirectoryQueries {

// Builds the SQL text that reads stations from [County Hunters] with the facts held in the tables
// beside it. Column lists and joins come as separate pieces that meet only through their table
// aliases, so an alias renamed in one must be renamed in its partner. stationById() puts the
// station pieces together, adding its own columns between them and its condition at the end; the
// list pieces do the same for shorter rows. The pieces end in a blank so that the next can follow
// directly.
QString stationSelect()
{
    // The left joins give NULL for a missing side row, and the CASE and COALESCE terms turn that
    // into a value. A NULL prefix would make the whole joined ZELOR text NULL, so it becomes '':
    // number 123 without a prefix reads "-123".
    return QStringLiteral(
        "SELECT COALESCE(s.[Stars], 0) AS [Stars], ch.[Call ID] AS [Call ID], r.[Starting Date] AS [Starting Date], "
        "ch.[Current Call] AS [Current Call], "
        "CASE WHEN b.[Call ID] IS NULL THEN 'False' ELSE 'True' END AS [Big Rig], b.[Inactive] AS [Inactive], "
        "CASE WHEN y.[Call ID] IS NULL THEN 'False' ELSE 'True' END AS [YL], "
        "ch.[First Name] AS [First Name], ch.[Middle Initial] AS [Middle Initial], ch.[Last Name] AS [Last Name], "
        "ch.[Address] AS [Address], ch.[City] AS [City], ch.[State] AS [State], ch.[Zip] AS [Zip], "
        "ch.[Home County] AS [Home County], "
        "CASE WHEN ch.[ZELOR Number] IS NULL THEN '' "
        "ELSE COALESCE(ch.[ZELOR Prefix], '') || '-' || ch.[ZELOR Number] END AS [ZELOR Number], "
        "ch.[ZELOR Expiration Date] AS [ZELOR Expiration Date], ch.[E Mail Address] AS [E Mail Address], "
        "ch.[Private Phone] AS [Private Phone], ch.[Private Email] AS [Private Email], "
        "ch.[Phone Number] AS [Phone Number], ch.[Address DX] AS [Address DX], "
        "ch.[Date Of Last Update] AS [Date Of Last Update], ch.[Sounds Like Alias] AS [Sounds Like Alias], "
        "d.[District ID] AS [District], sk.[Silent Key Date] AS [Silent Key Date], "
        // A station is found as member 1 or member 2 of a team; its mate is the other one.
        "CASE WHEN t1.[Call 1] <> '' THEN t1.[Team Member 2 ID] "
        "WHEN t2.[Call 1] <> '' THEN t2.[Team Member 1 ID] ELSE 0 END AS [Team Member ID], "
        "CASE WHEN t1.[Call 1] <> '' THEN t1.[Call 2] "
        "WHEN t2.[Call 2] <> '' THEN t2.[Call 1] ELSE '' END AS [Team Member Call] ");
}

// Both arguments are pasted into the statement as SQL, so starsOf must be a parameter's name and
// not a value.
QString stationJoins(const QString& fromTable, const QString& starsOf)
{
    // Grouping leaves one award row per Call ID, so several awards do not multiply the station's
    // rows. Awards 50, 1003 and 1005 count as 0, 3 and 5, and MAX gives level 5.
    return QStringLiteral("FROM ") + fromTable
           + QStringLiteral(
               " LEFT JOIN [Calls - Reassigned] r ON ch.[Call ID] = r.[Call ID]"
               " LEFT JOIN [Big Rigs] b ON ch.[Call ID] = b.[Call ID]"
               " LEFT JOIN [YLs] y ON ch.[Call ID] = y.[Call ID]"
               // The star level is the highest star award (1000 + n is the n-th star); taken in
               // the join so a station with other awards only is kept with level 0.
               " LEFT JOIN (SELECT [Call ID], MAX(CASE WHEN [Award ID] > 1000 AND [Award ID] < 2000 "
               "THEN [Award ID] - 1000 ELSE 0 END) AS [Stars] FROM [Worked all Counties] ")
           + (starsOf.isEmpty() ? QString() : QStringLiteral("WHERE [Call ID] = ") + starsOf + QLatin1Char(' '))
           + QStringLiteral(
               "GROUP BY [Call ID]) s"
               " ON ch.[Call ID] = s.[Call ID]"
               " LEFT JOIN [Silent Keys] sk ON ch.[Call ID] = sk.[Call ID]"
               " LEFT JOIN [District Directors - States] d ON ch.[State] = d.[State ID]"
               " LEFT JOIN [Teams] t1 ON ch.[Call ID] = t1.[Team Member 1 ID]"
               " LEFT JOIN [Teams] t2 ON ch.[Call ID] = t2.[Team Member 2 ID] ");
}

// ?1 stands in both the award summary and the final WHERE, so one bound Call ID serves both. The
// 'Cell' test belongs to the join's ON: in the WHERE it would drop stations without a cell phone.
QString stationById()
{
    // One station's stars are summed from its own awards, by the index, rather than the whole
    // table's summary: an import asks this once for every new call.
    return stationSelect()
           + QStringLiteral(", ch.[Current Call] AS [Call], c.[Phone Number] AS [Phone Number - Cell], c.[Phone Type] AS [Phone Type] ")
           + stationJoins(QStringLiteral("[County Hunters] ch"), QStringLiteral("?1"))
           + QStringLiteral("LEFT JOIN [Additional Phones] c ON ch.[Call ID] = c.[Call ID] AND c.[Phone Type] = 'Cell' "
                            "WHERE ch.[Call ID] = ?1");
}

// The columns are read by position, from 0 for the Call ID to 19 for the silent key date, so one
// added in the middle shifts all that follow.
QString listColumns(const QString& currentCall)
{
    return QStringLiteral("SELECT ch.[Call ID], ") + currentCall
           + QStringLiteral(
               ", r.[Starting Date], ch.[First Name], ch.[Middle Initial], ch.[Last Name], ch.[Address], ch.[Address DX], "
               "ch.[City], ch.[State], d.[District ID], ch.[Zip], ch.[Home County], ch.[Phone Number], ch.[E Mail Address], "
               "ch.[Date Of Last Update], "
               "CASE WHEN ch.[ZELOR Number] IS NULL THEN '' "
               "ELSE COALESCE(ch.[ZELOR Prefix], '') || '-' || ch.[ZELOR Number] END, "
               "ch.[ZELOR Expiration Date], ch.[Sounds Like Alias], sk.[Silent Key Date] ");
}

QString listJoins(const QString& fromTable)
{
    // Only the tables that listColumns() names are joined, which spares a list the award grouping
    // and the team joins.
    return QStringLiteral("FROM ") + fromTable
           + QStringLiteral(" LEFT JOIN [Calls - Reassigned] r ON ch.[Call ID] = r.[Call ID]"
                            " LEFT JOIN [Silent Keys] sk ON ch.[Call ID] = sk.[Call ID]"
                            " LEFT JOIN [District Directors - States] d ON ch.[State] = d.[State ID] ");
}

} // namespace DirectoryQueries
