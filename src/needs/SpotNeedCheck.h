// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SqliteDatabase.h"

#include <QDate>
#include <QString>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

class NeedsEngine;
class Session;
struct clsBookNeed;

// The stations of a spot (or of an entry's calls field): their directory keys and the calls as
// they would be logged; the second pair is empty for a single station.
struct SpotStations
{
    QString key1, log1, key2, log2;
};

// Whether a spotted station, in a county on a band and mode, would fill a need of the user or of
// the team mate: the call's needed books are walked in order, a book whose band or mode filter
// refuses the spot is passed over, and the first book whose own rule is met answers true.
class SpotNeedCheck
{
public:
    SpotNeedCheck(Session& session, NeedsEngine& engine);

    // band: the short band text ("20", "1.25", "70CM"); the call chooses the bank and the filters.
    bool CheckSpotNeed(const QString& countyIdText, const QString& band, const QString& mode, const QString& call,
                       const SpotStations& stations);

    // What a station can still add in a county on the date: its star level less the county's
    // 5 Star slots it fills already (may be 0 or less).
    static int AvailableStars(Session& session, const QDate& date, qint64 callId, qint64 countyId);
    // The same with its BINGO credit level and the BINGO - Cinco slots.
    static int AvailableCredits(Session& session, const QDate& date, qint64 callId, qint64 countyId);
    // The same with its star level and the Star XX slots, 0 while the logging station (the user,
    // or the team mate while his call is current) holds no 5 Stars award; never below 0.
    static int AvailableStarsStarXX(Session& session, const QDate& date, qint64 callId, qint64 countyId);

private:
    bool bookMet(const QString& bookName, const clsBookNeed& need, const QString& band, const QString& mode,
                 const SpotStations& stations);
    bool CheckUSAPANeed(const QString& call1, const QString& call2, const QString& letter, const QString& book,
                        qint64 countyId);
    QString knownModeIn(const QString& mode) const;
    // The station's 5 Stars level (stars) or BINGO credit level on the date, asked once per check.
    int awardLevel(qint64 callId, const QDate& date, bool stars);
    // Keeps the statements run on the log for the checks to come: a pass asks the same few
    // questions of the user's log and of the team mate's for every spot.
    void keepStatementsOf(SqliteDatabase& log);

    struct LevelKey
    {
        const void* log;
        qint64 callId;
        QDate date;
        bool stars;
        bool operator<(const LevelKey& o) const
        {
            return std::tie(log, callId, date, stars) < std::tie(o.log, o.callId, o.date, o.stars);
        }
    };

    Session& m_session;
    NeedsEngine& m_engine;
    std::map<LevelKey, int> m_levels;
    std::vector<std::pair<const SqliteDatabase*, std::unique_ptr<SqliteDatabase::StatementReuse>>> m_keptStatements;
};
