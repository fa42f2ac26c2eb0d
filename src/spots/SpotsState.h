// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class Session;
class clsSpot;
class colSpots;
class SpotLineSender;

// What the spots keep for the session: the four shared spot records (each made fresh and empty
// on first use after it was released), the web spot list, the chosen spotting site and whether
// a remote spot session runs. The entry screens read and write the hand-over record here.
class SpotsState
{
public:
    static SpotsState& of(Session& session);
    SpotsState();
    ~SpotsState();
    SpotsState(const SpotsState&) = delete;
    SpotsState& operator=(const SpotsState&) = delete;

    // The spots screen's working spot: the page parsers' scratch record.
    clsSpot& objWebSpot();
    // The spot handed from the spots screen to the entry screens.
    clsSpot& objCopySpot();
    // The spot last read from the remote spot database.
    clsSpot& objRemoteSpot();
    // The spot being posted to the remote spot database.
    clsSpot& objPostSpot();
    void releaseWebSpot();
    void releaseCopySpot();
    void releasePostSpot();

    // The spots of the last page read, in page order (newest first); empty before any.
    colSpots& colWebSpots();
    void setColWebSpots(std::shared_ptr<colSpots> list) { m_webSpots = std::move(list); }

    enum SpotSite : int { Tallowin = 0, Orsemay = 1 };
    int intSpotSite() const { return m_spotSite; }
    void setSpotSite(int site) { m_spotSite = site; }
    // The chosen site's name ("TALLOWIN", "ORSEMAY"); empty while no web run is on.
    QString strSpotSiteName() const { return m_spotSiteName; }
    void setSpotSiteName(const QString& name) { m_spotSiteName = name; }
    bool blnRemoteSpotSession() const { return m_remoteSpotSession; }
    void setRemoteSpotSession(bool on) { m_remoteSpotSession = on; }
    // Set while a spot is being copied into the fixed-station screen, whose change handlers
    // then leave his operation and the needs grids alone; the spots screen's activation clears it.
    bool copyingToLog() const { return m_copyingToLog; }
    void setCopyingToLog(bool on) { m_copyingToLog = on; }
    // The missing sound files have been told about; never again in this session.
    bool soundWarningShown() const { return m_soundWarningShown; }
    void setSoundWarningShown() { m_soundWarningShown = true; }
    // The spot connection's line sender while a cluster session is logged on; none otherwise.
    SpotLineSender* spotLineSender() const { return m_spotLineSender; }
    void setSpotLineSender(SpotLineSender* sender) { m_spotLineSender = sender; }

private:
    static clsSpot& made(std::unique_ptr<clsSpot>& slot);

    std::unique_ptr<clsSpot> m_webSpot;
    std::unique_ptr<clsSpot> m_copySpot;
    std::unique_ptr<clsSpot> m_remoteSpot;
    std::unique_ptr<clsSpot> m_postSpot;
    std::shared_ptr<colSpots> m_webSpots;
    int m_spotSite = Tallowin;
    QString m_spotSiteName;
    bool m_remoteSpotSession = false;
    bool m_soundWarningShown = false;
    SpotLineSender* m_spotLineSender = nullptr;
    bool m_copyingToLog = false;
};
