// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/DirectoryStations.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class Session;
class clsCountyHunter;

// The rules of the directory screen's Call Edit frame, apart from the screen: what may be added,
// how the fields reach the directory when a station is added or changed, deleting, and the rows
// of the calls grid. Notices go through the session's prompt.
class CountyHunterEditor
{
public:
    // The Call Edit frame's fields as the user left them.
    struct Fields
    {
        QString call;
        QString firstName;
        QString middleInitial;
        QString lastName;
        QString address;
        QString city;
        QString state;
        QString zipCode;
        QString country;
        QString homeCounty;
        QString phone;
        QString phoneCell;
        QString phoneWork;
        QString email;
        bool yl = false;
        bool bigRig = false;
    };

    // The columns of the calls grid.
    enum Column {
        ColCallId, ColCallKey, ColCall, ColLastName, ColFirstName, ColAddress, ColCity, ColState, ColZipCode, ColHomeCounty,
        ColEmail, ColPhone, ColSkDate, ColSkDateSorted, ColumnCount
    };

    explicit CountyHunterEditor(Session& session);

    // Why the call cannot be added: it is in the directory, or it is an earlier call of a station
    // (the message names that station's call). nullopt when it can.
    std::optional<QString> NewCallRefusal(const QString& call) const;
    // The Call ID an added station gets: the largest plus one, at least 100000.
    qint64 NextCallId() const;

    // A phone text as stored: "-", "." and blanks removed.
    static QString PhoneText(const QString& typed);
    // "Invalid Phone Number: " and the text as typed, for the first of phone, cell and work
    // phone that is no number ("Private" passes for the phone); nullopt when all are numbers.
    static std::optional<QString> PhoneRefusal(const Fields& fields);

    // Adds the station (adding: the call with the Call ID proposed) or changes the station of the
    // Call ID, and tells the user what was done or why nothing was. A phone or e-mail reading
    // "Private" leaves the stored value. True when stored.
    bool Save(bool adding, qint64 callId, const Fields& fields);
    // Deletes an added call that no log of the data folder holds a QSO with; the user is told.
    bool DeleteCall(const QString& call, qint64 callId);

    // A station listed on the calls grid: its entry, the key it is listed under, and whether it
    // keeps its phone and e-mail private. Its cells are made when they are shown. A directory
    // entry whose record is not made yet is read from the directory's load instead (row); one
    // filed under its own call keeps no key of its own (KeyOf reads it from the load).
    struct ListedStation
    {
        std::shared_ptr<clsCountyHunter> entry;
        QString key;
        bool privatePhone = false;
        bool privateEmail = false;
        std::shared_ptr<const DirectoryStations> stations = nullptr;
        int row = -1;
    };

    // The stations of every directory entry but the placeholder, and of the search list.
    std::vector<ListedStation> AllCallsList() const;
    std::vector<ListedStation> SearchList() const;

    // Listed stations with what the calls grid needs of them all: for each of its columns, the
    // first station whose cell is longest (LongestCells), and the stations in the order of
    // their keys (KeyOrder).
    struct Listing
    {
        std::vector<ListedStation> stations;
        std::vector<int> longest;
        std::vector<int> order;
    };
    // AllCallsList's stations, each measured as it is listed.
    Listing AllCallsListing(const std::vector<int>& columns) const;
    static Listing ListingOf(std::vector<ListedStation> stations, const std::vector<int>& columns);
    // The key a station is listed under.
    static QStringView KeyOf(const ListedStation& station);
    // A cell of a listed station's row. A private phone or e-mail shows "Private".
    static QString CellText(const ListedStation& station, int column);
    // The length of that cell's text, told without making the text where it can be.
    static qsizetype CellSize(const ListedStation& station, int column);
    // For each column given, the first station whose cell in it is longest by CellSize (-1 without
    // stations), found in one pass over the stations.
    static std::vector<int> LongestCells(const std::vector<ListedStation>& stations, const std::vector<int>& columns);
    // The stations' positions in the order of their keys, ascending without regard to case (as
    // a click on the key's title sorts), stations of equal keys in the order they came.
    static std::vector<int> KeyOrder(const std::vector<ListedStation>& stations);

    // The calls grid rows of every directory entry but the placeholder, and of the search list.
    QList<QStringList> AllCallsRows() const;
    QList<QStringList> SearchListRows() const;

    // The earlier calls of the station to list, those holding "MISC" left out; nullopt when the
    // station has none at all.
    std::optional<QStringList> PreviousCalls(qint64 callId) const;

private:
    // AllCallsList, each station handed to listed as it is listed.
    std::vector<ListedStation> allCalls(const std::function<void(const ListedStation&)>& listed) const;
    static std::vector<int> orderOfKeys(const std::vector<QStringView>& keys);
    static QList<QStringList> rowsOf(const std::vector<ListedStation>& stations);
    // The stations that keep their phone or e-mail private: Call ID -> (phone, e-mail).
    QHash<qint64, std::pair<bool, bool>> privacy() const;

    Session& m_session;
};
