// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/AwardIds.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"

#include <QDate>
#include <QList>
#include <tuple>

// The user and the team mate of a books test, far enough into the series that the star, chain
// and window books all have their say, and teamed in the shared database.
inline void AddTeamSeriesAwards(SqliteDatabase& common, qint64 userId, const QString& userCall, qint64 mateId, const QString& mateCall)
{
    const QList<std::tuple<qint64, int, QDate>> awards{
        {userId, 1001, {2005, 1, 1}}, {userId, 1002, {2008, 1, 1}},           {userId, 1003, {2012, 5, 5}},
        {userId, AwardIds::FiveStar, {2009, 9, 9}}, {userId, AwardIds::Bingo, {2007, 7, 7}}, {userId, 301, {2010, 10, 10}},
        {mateId, 1001, {2006, 2, 2}}, {mateId, AwardIds::FiveStar, {2013, 3, 3}}, {mateId, AwardIds::Bingo, {2008, 8, 8}}};
    for (const auto& [id, award, date] : awards)
        FixtureBuilder::addAward(common, int(id), award, date, id == userId ? userCall : mateCall);
    common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
                {userCall, mateCall, userId, mateId});
}
