// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

class colRecords;

// One exported log row as the exporters see it: the values of one grid row (or one QSO of the
// full log) and the DXCC code of his state. The values are kept as given; nothing is trimmed
// or checked here, the writers decide what they accept.
class clsRecord
{
public:
    // The list the record was added to; null until it is added to one. The list owns it.
    const ::colRecords* colRecords() const { return m_list; }
    void setColRecords(const ::colRecords* list) { m_list = list; }

    QString QSOID() const { return m_qsoId; }
    void setQSOID(const QString& v) { m_qsoId = v; }
    QString MyOperation() const { return m_myOperation; }
    void setMyOperation(const QString& v) { m_myOperation = v; }
    QString MyState() const { return m_myState; }
    void setMyState(const QString& v) { m_myState = v; }
    QString MyCounty() const { return m_myCounty; }
    void setMyCounty(const QString& v) { m_myCounty = v; }
    // "006" (AK), "110" (HI), "291" for everything else; see colRecords::Add.
    QString DXCC() const { return m_dxcc; }
    void setDXCC(const QString& v) { m_dxcc = v; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& v) { m_mode = v; }
    QString SubMode() const { return m_subMode; }
    void setSubMode(const QString& v) { m_subMode = v; }
    // "HH:MM".
    QString LogTime() const { return m_logTime; }
    void setLogTime(const QString& v) { m_logTime = v; }
    QDate LogDate() const { return m_logDate; }
    void setLogDate(const QDate& v) { m_logDate = v; }
    QString FirstName() const { return m_firstName; }
    void setFirstName(const QString& v) { m_firstName = v; }
    QString LogCall() const { return m_logCall; }
    void setLogCall(const QString& v) { m_logCall = v; }
    QString HisState() const { return m_hisState; }
    void setHisState(const QString& v) { m_hisState = v; }
    QString HisRST() const { return m_hisRst; }
    void setHisRST(const QString& v) { m_hisRst = v; }
    QString MyRST() const { return m_myRst; }
    void setMyRST(const QString& v) { m_myRst = v; }
    QString HisOperation() const { return m_hisOperation; }
    void setHisOperation(const QString& v) { m_hisOperation = v; }
    QString HisCounty() const { return m_hisCounty; }
    void setHisCounty(const QString& v) { m_hisCounty = v; }
    QString Frequency() const { return m_frequency; }
    void setFrequency(const QString& v) { m_frequency = v; }
    QString CountyID() const { return m_countyId; }
    void setCountyID(const QString& v) { m_countyId = v; }
    QString CallID() const { return m_callId; }
    void setCallID(const QString& v) { m_callId = v; }
    QString Band() const { return m_band; }
    void setBand(const QString& v) { m_band = v; }
    // Flag texts: "Yes", "No", and "N/A" for a station that is no big rig.
    QString BigRig() const { return m_bigRig; }
    void setBigRig(const QString& v) { m_bigRig = v; }
    QString QRP() const { return m_qrp; }
    void setQRP(const QString& v) { m_qrp = v; }
    QString YL() const { return m_yl; }
    void setYL(const QString& v) { m_yl = v; }

    // The DXCC code of a worked state, compared without regard to case.
    static QString DxccOfState(const QString& hisState);

private:
    const ::colRecords* m_list = nullptr;
    QString m_qsoId, m_myOperation, m_myState, m_myCounty, m_dxcc, m_mode, m_subMode, m_logTime;
    QDate m_logDate;
    QString m_firstName, m_logCall, m_hisState, m_hisRst, m_myRst, m_hisOperation, m_hisCounty, m_frequency;
    QString m_countyId, m_callId, m_band, m_bigRig, m_qrp, m_yl;
};
