// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/LogCalls.h"
#include "support/TableText.h"
#include "support/TestSession.h"

// Added stations that nothing in the current log holds once an import has emptied it, in a data
// folder of three logs: KN0X (100013), which W9OTH's log uses, K0PREV (100014), which a previous
// call names, and K0TEAM (100015), in a team with K1ABC. The current log's QSOs use all three.
// An import must leave them, and the QSOs of the other logs, as they were.
namespace HeldStations {

inline void make(TestSession& t)
{
    SqliteDatabase& log = t.session().logDb();
    for (const auto& [id, call] : {std::pair{100013, "KN0X"}, {100014, "K0PREV"}, {100015, "K0TEAM"}})
        FixtureBuilder::addCountyHunter(log, id, QLatin1String(call), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    log.exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (100014, 'K0OLD')"));
    log.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'K0TEAM', ?, 100015)"),
             {FixtureBuilder::Ids::AliceCallId});
    log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES "
                            "(901, 'KN0X', 100013), (902, 'K0PREV', 100014), (903, 'K0TEAM', 100015)"));
    for (const auto& [call, rows] : {std::pair{"W9OTH", "(1, 'KN0X', 100013), (2, 'KD4XYZ', 100000)"}, {"W9ZZZ", "(1, 'W2DEF', 1500)"}}) {
        SqliteDatabase other(FixtureBuilder(t).createLog(QLatin1String(call)));
        other.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES ") + QLatin1String(rows));
    }
}

// What the QSOs of the logs other than the current one name.
inline QStringList otherLogs(Session& session)
{
    QStringList lines = CallsNamedByEveryLog(session);
    lines.removeIf([&](const QString& line) { return line.startsWith(QStringLiteral("County Hunter - %1.mdb ").arg(session.currentCall())); });
    return lines;
}

// The three stations as "Call ID|call".
inline QStringList stations(SqliteDatabase& log)
{
    return QueryRows(log, QStringLiteral("SELECT [Call ID], [Current Call] FROM [County Hunters] WHERE [Call ID] BETWEEN 100013 AND 100015 "
                                         "ORDER BY [Call ID]"));
}
inline const QStringList kept{QStringLiteral("100013|KN0X"), QStringLiteral("100014|K0PREV"), QStringLiteral("100015|K0TEAM")};

} // namespace HeldStations
