// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/ProgramFlags.h"
#include "directory/colAwards.h"
#include "directory/clsCountyHunter.h"
#include "directory/colCountyHunters.h"

#include <QHash>
#include <memory>

class DirectoryStations;
class Session;
class StationQsoBooks;

// The session's county hunter state: the directory keyed by call, the shared records (working,
// own, and the two kept for award tests and look-ups), the search and district lists, the
// shared award list, and the program-wide call flags. One per Session, made on first use.
class CountyHunterDirectory
{
public:
    static CountyHunterDirectory& of(Session& session);

    // The directory. GetAll replaces it as a whole; records held elsewhere stay valid.
    colCountyHunters& directory() { return *m_directory; }
    void replaceDirectory(std::shared_ptr<colCountyHunters> directory) { m_directory = std::move(directory); }
    // The directory itself, for another session over the same data folder to read.
    std::shared_ptr<colCountyHunters> sharedDirectory() const { return m_directory; }

    // Every station the last GetAll read, filed or not: GetPrevious files the previous calls
    // from these without reading the stations again.
    std::shared_ptr<const DirectoryStations> loadedStations() const { return m_loadedStations; }
    void setLoadedStations(std::shared_ptr<const DirectoryStations> stations) { m_loadedStations = std::move(stations); }

    // The record that look-ups, edits and the entry screens work on.
    clsCountyHunter& working() { return m_working; }
    // The signed-in user's own station, made by SetUpCountyHunterMe.
    clsCountyHunter& own() { return m_own; }
    // The Call ID of the station whose log is the current call's: the team mate's while his log
    // is current (his books count his own awards), else the user's own.
    qint64 logOwnerCallId(const QString& currentCall) const;
    // The current call is the team mate's (and not the user's own): his log, his book filters.
    bool isTeamMateLog(const QString& currentCall) const;
    // For the needs highlighting and spot need check, and for book posting and the call checks
    // of the net-control and contest screens.
    clsCountyHunter& needsRecord() { return m_needsRecord; }
    clsCountyHunter& postingRecord() { return m_postingRecord; }

    colCountyHunters& searchList() { return m_searchList; }
    colCountyHunters& districtList() { return m_districtList; }

    // The shared award list: the last GetAwards or GetLatestNumbers replaced it.
    colAwards& awards() { return *m_awards; }
    void replaceAwards(std::shared_ptr<colAwards> awards) { m_awards = std::move(awards); }

    ProgramFlags& flags() { return m_flags; }

    // How the books follow QSOs handed to another station; null while no books are open.
    StationQsoBooks* stationQsoBooks() const { return m_stationQsoBooks.get(); }
    void setStationQsoBooks(std::shared_ptr<StationQsoBooks> books) { m_stationQsoBooks = std::move(books); }

    // The reassigned call and contact date for which the user last confirmed the earlier holder;
    // a later display of the same call and date keeps that holder while OKToPost stays set.
    QString confirmedEarlierHolder() const { return m_confirmedEarlierHolder; }
    void setConfirmedEarlierHolder(const QString& callAndDate) { m_confirmedEarlierHolder = callAndDate; }

private:
    std::shared_ptr<colCountyHunters> m_directory = std::make_shared<colCountyHunters>();
    std::shared_ptr<const DirectoryStations> m_loadedStations;
    clsCountyHunter m_working;
    clsCountyHunter m_own;
    clsCountyHunter m_needsRecord;
    clsCountyHunter m_postingRecord;
    colCountyHunters m_searchList;
    colCountyHunters m_districtList;
    std::shared_ptr<colAwards> m_awards = std::make_shared<colAwards>();
    ProgramFlags m_flags;
    QString m_confirmedEarlierHolder;
    std::shared_ptr<StationQsoBooks> m_stationQsoBooks;
};
