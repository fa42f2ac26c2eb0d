// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class colSpots;

// One spot of a mobile station (one call, or two running together): where, on which frequency
// and mode, when and by whom it was reported; also the two marks that travel with a spot between
// screens: being handed to a log entry screen (CopySpots) and logged from (SpotPosted).
class clsSpot
{
public:
    clsSpot();
    ~clsSpot();
    clsSpot(const clsSpot&) = delete;
    clsSpot& operator=(const clsSpot&) = delete;

    bool SpotPosted() const { return m_spotPosted; }
    void setSpotPosted(bool on) { m_spotPosted = on; }
    int CountyID() const { return m_countyId; }
    void setCountyID(int id) { m_countyId = id; }
    int CountyLineID() const { return m_countyLineId; }
    void setCountyLineID(int id) { m_countyLineId = id; }
    // The spot's number within its source, as text ("0", "17"). Writing a text that is not a
    // whole number within 32 bits throws std::invalid_argument and keeps the number as it was.
    QString SpotID() const { return QString::number(m_spotId); }
    void setSpotID(const QString& id);
    qint32 SpotNumber() const { return m_spotId; }
    void setSpotNumber(qint32 number) { m_spotId = number; }
    QString Band() const { return m_band; }
    void setBand(const QString& v) { m_band = v; }
    qint32 IndependentCityID() const { return m_independentCityId; }
    void setIndependentCityID(qint32 id) { m_independentCityId = id; }
    QString OperationHis() const { return m_operationHis; }
    void setOperationHis(const QString& v) { m_operationHis = v; }
    QString CountyLine() const { return m_countyLine; }
    void setCountyLine(const QString& v) { m_countyLine = v; }
    QString CountyLineState() const { return m_countyLineState; }
    void setCountyLineState(const QString& v) { m_countyLineState = v; }
    QString County() const { return m_county; }
    void setCounty(const QString& v) { m_county = v; }
    QString State() const { return m_state; }
    void setState(const QString& v) { m_state = v; }
    bool CopySpots() const { return m_copySpots; }
    void setCopySpots(bool on) { m_copySpots = on; }

    // The record's own spot list, made empty on first read; later reads give the same list.
    ::colSpots& colSpots();
    void setColSpots(std::shared_ptr<::colSpots> list) { m_colSpots = std::move(list); }
    std::shared_ptr<::colSpots> colSpotsShared();

    QString Spotter() const { return m_spotter; }
    void setSpotter(const QString& v) { m_spotter = v; }
    QString ModeParsed() const { return m_modeParsed; }
    void setModeParsed(const QString& v) { m_modeParsed = v; }
    QString SubMode() const { return m_subMode; }
    void setSubMode(const QString& v) { m_subMode = v; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& v) { m_mode = v; }
    // Kept as text; a text without "." gets one at its end ("7188" is kept as "7188.", "" as ".").
    QString Frequency() const { return m_frequency; }
    void setFrequency(const QString& v);
    QString SpotDate() const { return m_spotDate; }
    void setSpotDate(const QString& v) { m_spotDate = v; }
    QString CountyState() const { return m_countyState; }
    void setCountyState(const QString& v) { m_countyState = v; }
    QString SpotTime() const { return m_spotTime; }
    void setSpotTime(const QString& v) { m_spotTime = v; }
    QString Calls() const { return m_calls; }
    void setCalls(const QString& v) { m_calls = v; }
    QString Call1() const { return m_call1; }
    void setCall1(const QString& v) { m_call1 = v; }
    QString Call2() const { return m_call2; }
    void setCall2(const QString& v) { m_call2 = v; }
    QString IPAddress() const { return m_ipAddress; }
    void setIPAddress(const QString& v) { m_ipAddress = v; }

private:
    QString m_calls;
    QString m_call1;
    QString m_call2;
    QString m_spotTime;
    QString m_state;
    QString m_county;
    QString m_countyState;
    QString m_countyLine;
    QString m_countyLineState;
    QString m_spotDate;
    QString m_frequency;
    QString m_modeParsed;
    QString m_mode;
    QString m_subMode;
    QString m_spotter;
    std::shared_ptr<::colSpots> m_colSpots;
    bool m_copySpots = false;
    QString m_operationHis;
    qint32 m_independentCityId = 0;
    QString m_band;
    // 32 bits: a source that numbers its spots past 32767 must not overflow.
    qint32 m_spotId = 0;
    int m_countyId = 0;
    int m_countyLineId = 0;
    bool m_spotPosted = false;
    QString m_ipAddress;
};
