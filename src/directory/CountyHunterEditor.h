// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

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

    // The calls grid rows of every directory entry but the placeholder, and of the search list.
    // A private phone or e-mail shows "Private".
    QList<QStringList> AllCallsRows() const;
    QList<QStringList> SearchListRows() const;

    // The earlier calls of the station to list, those holding "MISC" left out; nullopt when the
    // station has none at all.
    std::optional<QStringList> PreviousCalls(qint64 callId) const;

private:
    QStringList rowOf(const clsCountyHunter& entry, const QString& key, bool privatePhone, bool privateEmail) const;
    // The stations that keep their phone or e-mail private: Call ID -> (phone, e-mail).
    QHash<qint64, std::pair<bool, bool>> privacy() const;

    Session& m_session;
};
