// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariantList>

class Session;
class colNetControlRuns;

// One mobile run of a net: the row of [Net Control - Runs] it is stored as, or a row of the run
// history a query gives back. Also the entry point of the run queries and of the day's
// net-control time in [Net Control - Times]. Both tables are in the user's log; every value
// reaches them as a bound parameter, dates and times as ISO text.
class clsNetControlRun
{
public:
    // The calls as typed: one call, or two joined by "/".
    QString LogCalls() const { return m_logCalls; }
    void setLogCalls(const QString& calls) { m_logCalls = calls; }
    QDateTime StartDateAndTime() const { return m_start; }
    void setStartDateAndTime(const QDateTime& start) { m_start = start; }
    QDateTime StopDateAndTime() const { return m_stop; }
    void setStopDateAndTime(const QDateTime& stop) { m_stop = stop; }
    qint64 CallID1() const { return m_callId1; }
    void setCallID1(qint64 id) { m_callId1 = id; }
    qint64 CallID2() const { return m_callId2; }
    void setCallID2(qint64 id) { m_callId2 = id; }
    qint64 CountyID1() const { return m_countyId1; }
    void setCountyID1(qint64 id) { m_countyId1 = id; }
    qint64 CountyID2() const { return m_countyId2; }
    void setCountyID2(qint64 id) { m_countyId2 = id; }
    // The date the net-time members work on, and the net-control time StoreRun saves under it.
    QDate MobileRunDate() const { return m_runDate; }
    void setMobileRunDate(const QDate& date) { m_runDate = date; }
    QString TodaysTime() const { return m_todaysTime; }
    void setTodaysTime(const QString& time) { m_todaysTime = time; }
    // Display texts a query fills: "id1" or "id1/id2", "cty1" or "cty1 / cty2", "ST County"
    // (" / County ST" after it for a county line), the first names ("Ann" or "Ann/Bob").
    QString CallIDs() const { return m_callIds; }
    void setCallIDs(const QString& text) { m_callIds = text; }
    QString CountyIDs() const { return m_countyIds; }
    void setCountyIDs(const QString& text) { m_countyIds = text; }
    QString StateAndCounty() const { return m_stateAndCounty; }
    void setStateAndCounty(const QString& text) { m_stateAndCounty = text; }
    QString Names() const { return m_names; }
    void setNames(const QString& text) { m_names = text; }

    // The next free run ID: the largest stored plus 1; 1 for an empty table.
    static qint64 MobileRunID(Session& session);
    // Stores the run under the next run ID and saves TodaysTime as the net-control time of
    // MobileRunDate, all in one transaction; returns the run ID.
    qint64 StoreRun(Session& session) const;

    // The net-control time of a date, "HH:MM:SS"; "00:00:00" for a date without a row.
    static QString GetNetHours(Session& session, const QDate& date);
    // The date's row gets the time; a date keeps one row whatever the number of saves.
    static void SaveTodaysNetHours(Session& session, const QDate& date, const QString& time);

    // The stored runs of a start date, of a call (either call of a two-call run), of a county
    // (either the county or the county line) and of a state (of either), ordered by start.
    static colNetControlRuns GetByDate(Session& session, const QDate& date);
    static colNetControlRuns GetByCall(Session& session, const QString& call);
    static colNetControlRuns GetByCounty(Session& session, qint64 countyId);
    static colNetControlRuns GetByState(Session& session, const QString& stateId);

private:
    static colNetControlRuns runQuery(Session& session, const QString& condition, const QVariantList& params);

    QString m_logCalls;
    QDateTime m_start;
    QDateTime m_stop;
    qint64 m_callId1 = 0;
    qint64 m_callId2 = 0;
    qint64 m_countyId1 = 0;
    qint64 m_countyId2 = 0;
    QDate m_runDate;
    QString m_todaysTime = QStringLiteral("00:00:00");
    QString m_callIds;
    QString m_countyIds;
    QString m_stateAndCounty;
    QString m_names;
};
