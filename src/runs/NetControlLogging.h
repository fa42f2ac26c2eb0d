// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/FixedEntryPosting.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

class Session;

// "Log To" of the net-control screen without its widgets: the user's own contact with the
// running mobile, one QSO per call and per county of the run (his county, then his county
// line) from the user's county, each credited to the user's books. A call the directory does
// not know is asked about first; No stores nothing. The QSOs, the new calls and the credits are
// one transaction; no problem record is kept and nothing is posted for the team mate.
class NetControlLogging
{
public:
    struct Contact
    {
        // The running mobile's calls: one call, or two joined by "/".
        QString calls;
        // The QSO's date and time; under a running clock the time of the click instead.
        QDate date;
        QString time;
        bool realTime = false;
        QDateTime clickedAt;
        QString frequency;
        QString mode;
        QString band;
        QString rstHis;
        QString rstMine;
        QString operationHis;
        QString operationMine;
        bool bigRig = false;
        std::optional<qint64> myCounty;
        std::optional<qint64> hisCounty;
        std::optional<qint64> hisCountyLine;
    };

    enum class Outcome { Posted, Declined, Failed };
    struct Result
    {
        Outcome outcome = Outcome::Failed;
        int stored = 0;
        QDate date;
        QString time;
    };

    static constexpr const char* ScreenTitle = "Log Entry - Net Control";

    explicit NetControlLogging(Session& session);
    Result LogRunningMobile(const Contact& contact);

private:
    Session& m_session;
};
