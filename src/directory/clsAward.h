// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <memory>

class Session;
class colAwards;

// One club award issued to a station: the call it went to, its name as shown, its date and
// certificate number. The queries fill the session's shared award list (in the directory
// state), which the screens read right after: a station's awards, or the latest certificate
// number of every award.
class clsAward
{
public:
    clsAward();
    ~clsAward();

    QString LogCall() const { return m_logCall; }
    void setLogCall(const QString& call) { m_logCall = call; }
    QString AwardName() const { return m_awardName; }
    void setAwardName(const QString& name) { m_awardName = name; }
    QDate AwardDate() const { return m_awardDate; }
    void setAwardDate(const QDate& date) { m_awardDate = date; }
    float CertificateNumber() const { return m_certificateNumber; }
    void setCertificateNumber(float number) { m_certificateNumber = number; }

    // This award's own list, made empty on first read; assigning replaces it.
    colAwards& awards();
    void setAwards(std::shared_ptr<colAwards> awards) { m_awards = std::move(awards); }

    // Replaces the shared award list by the awards of the station that count for it: those
    // whose [Counties] is empty or at least 3076, with an Award ID of 110 or lower or of 200 or
    // higher; an award whose name holds "RAS" shows its state after it. Returns how many.
    static int GetAwards(Session& session, qint64 callId);
    // Replaces the shared award list by one entry per award: the one with its highest
    // certificate number below 9999.
    static void GetLatestNumbers(Session& session);

private:
    QString m_logCall;
    QString m_awardName;
    QDate m_awardDate;
    float m_certificateNumber = 0;
    std::shared_ptr<colAwards> m_awards;
};
