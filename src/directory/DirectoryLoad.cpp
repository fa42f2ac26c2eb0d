// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryLoad.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryStations.h"
#include "directory/colCountyHunters.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <algorithm>
#include <vector>

namespace CountyHunters {

namespace {

// The order the directory files previous calls in: by trimmed old call without regard to
// (ASCII) case, then by Call ID, so of two stations that held a call the lower Call ID keeps it.
struct PreviousCall
{
    QString oldCall;
    qint64 callId;
    int row;
};

// How many previous calls GetPrevious may file after a load: the rows of [Calls - Previous] as
// the name resolves on the log's connection (its own table, else the shared one); 0 without one.
// Only room is made from it, so a count that is off costs a move of the entries, nothing more.
int previousCallRows(SqliteDatabase& db)
{
    const QString table = QStringLiteral("Calls - Previous");
    const QString common = QLatin1String(Session::CommonSchema);
    if (!db.tableExists(table) && !(db.isAttached(common) && db.tableExists(table, common)))
        return 0;
    return int(db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Calls - Previous]")).toLongLong());
}

} // namespace

int GetAll(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    std::shared_ptr<const DirectoryStations> stations = DirectoryStations::read(session.logDb());
    if (stations->count() > 0) {
        // Built aside and swapped in whole: a failure part-way leaves the old directory.
        auto fresh = std::make_shared<colCountyHunters>();
        fresh->setStations(stations);
        // Room for the previous calls as well: made when GetPrevious files them, it would move
        // every entry filed here to new memory and could make the index anew.
        fresh->reserve(stations->count() + previousCallRows(session.logDb()));
        // A key filed by an earlier station stays with it.
        for (const int row : stations->keyOrder()) {
            if (stations->listed(row))
                fresh->AddStation(row);
        }
        state.replaceDirectory(std::move(fresh));
        state.setLoadedStations(std::move(stations));
    }
    return state.directory().Count();
}

void GetPrevious(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    SqliteDatabase& db = session.logDb();
    std::shared_ptr<const DirectoryStations> stations = state.loadedStations();
    if (!stations)
        stations = DirectoryStations::read(db);
    std::vector<PreviousCall> previous;
    SqliteStatement row = db.prepare(QStringLiteral("SELECT [Call ID], [Old Call] FROM [Calls - Previous]"));
    while (row.step()) {
        const qint64 callId = row.integer(0);
        const int stationRow = stations->rowOfCallId(callId);
        if (stationRow < 0)
            continue;
        previous.push_back({row.text(1).trimmed(), callId, stationRow});
    }
    // Rows alike in both stay in table order.
    std::stable_sort(previous.begin(), previous.end(), [](const PreviousCall& a, const PreviousCall& b) {
        const int c = SqliteText::compareNoCase(a.oldCall, b.oldCall);
        return c != 0 ? c < 0 : a.callId < b.callId;
    });
    colCountyHunters& dir = state.directory();
    dir.reserve(dir.Count() + int(previous.size()));
    const bool sameLoad = dir.stations() == stations.get();
    for (const PreviousCall& p : previous) {
        // A station whose record is made (and may have changed since) lends its present data;
        // the others are made from the rows when first asked for.
        if (sameLoad && !stations->hasRecord(p.row)) {
            dir.AddPreviousCall(p.row, p.oldCall);
            continue;
        }
        const QString key = p.oldCall + QStringLiteral("_1");
        if (p.oldCall.isEmpty() || dir.contains(key))
            continue;
        auto entry = std::make_shared<clsCountyHunter>(stations->hasRecord(p.row) ? *stations->record(p.row) : stations->makeRecord(p.row));
        entry->GetComboType(p.oldCall);
        entry->setCallKey(key);
        dir.Add(std::move(entry), key);
    }
}

clsCountyHunter& SetUpCountyHunterMe(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    const QString userCall = session.userCall().isEmpty() ? session.currentCall() : session.userCall();
    clsCountyHunter me;
    if (const auto entry = state.directory().find(userCall.trimmed())) {
        me.setCurrentCall(entry->CurrentCall());
        me.setCallID(entry->CallID());
        me.setFirstName(entry->FirstName());
        me.setLastName(entry->LastName());
        me.setComboType(entry->ComboType());
        me.setHomeCounty(entry->HomeCounty());
        me.setIsYl(entry->IsYl());
        me.setIsBigRig(entry->IsBigRig());
        me.setState(entry->State());
        me.setTeamMateID(entry->TeamMateID());
        me.setTeamMateCall(entry->TeamMateCall());
        me.setPhoneNumber(entry->PhoneNumber());
        me.setEmailAddress(entry->EmailAddress());
        me.setAddress(entry->Address());
        me.setCity(entry->City());
        me.setZipCode(entry->ZipCode());
    } else {
        // Not the placeholder's "NewCall": the own record names the user's call even before
        // the directory knows it.
        me.setCurrentCall(userCall.trimmed());
        me.GetComboType(userCall.trimmed());
    }
    state.own() = me;
    return state.own();
}

void AddTeamMembers(Session& session, const QString& call1, const QString& call2, qint64 callId1, qint64 callId2)
{
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    // A call the directory lacks is skipped: the placeholder must never take a team mate.
    if (const auto e1 = dir.find(call1.trimmed())) {
        e1->setTeamMateCall(call2.trimmed());
        e1->setTeamMateID(callId2);
    }
    if (const auto e2 = dir.find(call2.trimmed())) {
        e2->setTeamMateCall(call1.trimmed());
        e2->setTeamMateID(callId1);
    }
}

void RemoveTeamMembers(Session& session, const QString& call1, const QString& call2)
{
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    for (const QString& c : {call1, call2}) {
        if (const auto e = dir.find(c.trimmed())) {
            e->setTeamMateCall(QString());
            e->setTeamMateID(0);
        }
    }
}

} // namespace CountyHunters
