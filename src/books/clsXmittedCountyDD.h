// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <functional>

// Counts the contacts of one transmitted county as they are fed in order (county, then band):
// the county is complete with 6 contacts, a run of 3 on one band, and a Mobile Diamond holder.
class clsXmittedCountyDD
{
public:
    // Answers whether a station held Mobile Diamond on a date.
    using HolderTest = std::function<bool(qint64 callId, const QDate& date)>;
    explicit clsXmittedCountyDD(HolderTest holds) : m_holds(std::move(holds)) {}

    bool Test() const { return m_sixContacts; }
    int int3Contacts() const { return m_int3Contacts; }
    int int6Contacts() const { return m_int6Contacts; }
    // Asks the holder test for the stored station and date; a holder sets the county's flag.
    bool IsMobileDiamondHolder();
    bool IsDDCountyComplete() const { return m_threeOnBand && m_sixContacts && m_holder; }

    // Counts one contact on the band.
    void setBand(const QString& band);
    void setLogDate(const QDate& date) { m_logDate = date; }
    // Another county starts the count afresh.
    void setCountyID(qint64 countyId);
    qint64 CountyID() const { return m_countyId; }
    void setCallID(qint64 callId) { m_callId = callId; }
    void setQSOID(qint64 qsoId) { m_qsoId = qsoId; }
    qint64 QSOID() const { return m_qsoId; }

private:
    void ResetCountyCounters();

    HolderTest m_holds;
    qint64 m_countyId = 0;
    qint64 m_previousCounty = 0;
    QString m_previousBand;
    qint64 m_callId = 0;
    qint64 m_qsoId = 0;
    QDate m_logDate;
    int m_int3Contacts = 0;
    int m_int6Contacts = 0;
    bool m_threeOnBand = false;
    bool m_sixContacts = false;
    bool m_holder = false;
};
