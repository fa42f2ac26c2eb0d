// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class colSpots;

// What a page or the cluster gives of a spot, as a spot list keeps it until the spot itself is
// asked for: the fields the grid shows and the mode's parts.
struct SpotRow
{
    QString calls;
    QString spotDate;
    QString spotTime;
    QString countyState;
    QString frequency;
    QString mode;
    QString subMode;
    QString modeParsed;
    QString spotter;
    qint32 spotNumber = 0;
};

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
    QString Band() const { return m_more ? m_more->band : QString(); }
    void setBand(const QString& v) { more().band = v; }
    qint32 IndependentCityID() const { return m_independentCityId; }
    void setIndependentCityID(qint32 id) { m_independentCityId = id; }
    QString OperationHis() const { return m_more ? m_more->operationHis : QString(); }
    void setOperationHis(const QString& v) { more().operationHis = v; }
    QString CountyLine() const { return m_more ? m_more->countyLine : QString(); }
    void setCountyLine(const QString& v) { more().countyLine = v; }
    QString CountyLineState() const { return m_more ? m_more->countyLineState : QString(); }
    void setCountyLineState(const QString& v) { more().countyLineState = v; }
    QString County() const { return m_more ? m_more->county : QString(); }
    void setCounty(const QString& v) { more().county = v; }
    QString State() const { return m_more ? m_more->state : QString(); }
    void setState(const QString& v) { more().state = v; }
    bool CopySpots() const { return m_copySpots; }
    void setCopySpots(bool on) { m_copySpots = on; }

    // The record's own spot list, made empty on first read; later reads give the same list.
    ::colSpots& colSpots();
    void setColSpots(std::shared_ptr<::colSpots> list) { more().colSpots = std::move(list); }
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
    // A frequency text as a spot keeps it.
    static QString KeptFrequency(QString v);

    // The row's values, and the spot's values as a row.
    void setRow(const SpotRow& row);
    SpotRow row() const;
    QString SpotDate() const { return m_spotDate; }
    void setSpotDate(const QString& v) { m_spotDate = v; }
    QString CountyState() const { return m_countyState; }
    void setCountyState(const QString& v) { m_countyState = v; }
    QString SpotTime() const { return m_spotTime; }
    void setSpotTime(const QString& v) { m_spotTime = v; }
    QString Calls() const { return m_calls; }
    void setCalls(const QString& v) { m_calls = v; }
    QString Call1() const { return m_more ? m_more->call1 : QString(); }
    void setCall1(const QString& v) { more().call1 = v; }
    QString Call2() const { return m_more ? m_more->call2 : QString(); }
    void setCall2(const QString& v) { more().call2 = v; }
    QString IPAddress() const { return m_more ? m_more->ipAddress : QString(); }
    void setIPAddress(const QString& v) { more().ipAddress = v; }

private:
    // What a spot of a page or the cluster does not carry: made on first write, so the thousands
    // of spots of a long page hold only the fields the grid shows.
    struct More
    {
        QString call1;
        QString call2;
        QString state;
        QString county;
        QString countyLine;
        QString countyLineState;
        QString operationHis;
        QString band;
        QString ipAddress;
        std::shared_ptr<::colSpots> colSpots;
    };
    More& more();

    QString m_calls;
    QString m_spotTime;
    QString m_countyState;
    QString m_spotDate;
    QString m_frequency;
    QString m_modeParsed;
    QString m_mode;
    QString m_subMode;
    QString m_spotter;
    std::unique_ptr<More> m_more;
    qint32 m_independentCityId = 0;
    // 32 bits: a source that numbers its spots past 32767 must not overflow.
    qint32 m_spotId = 0;
    int m_countyId = 0;
    int m_countyLineId = 0;
    bool m_copySpots = false;
    bool m_spotPosted = false;
};
