#include "directory/DirectoryLoad.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryQueries.h"
#include "directory/DirectoryValues.h"
#include "directory/colCountyHunters.h"
#include "platform/RecordSet.h"

#include <stdexcept>

namespace CountyHunters {

namespace {

using namespace DirectoryValues;

// Column positions of one result, looked up once per load instead of per row and field.
struct Columns
{
    explicit Columns(const RecordSet& rs)
        : rs(rs)
    {
    }

    int at(const char* name) const
    {
        const int i = rs.fieldIndex(QLatin1String(name));
        if (i < 0)
            throw std::logic_error(std::string("The directory query lacks the column ") + name);
        return i;
    }

    const RecordSet& rs;
};

} // namespace

int LoadDirectoryRows(const RecordSet& rs, colCountyHunters& into, LoadMode mode)
{
    const Columns c(rs);
    const int cStars = c.at("Stars");
    const int cCallId = c.at("Call ID");
    const int cStarting = c.at("Starting Date");
    const int cCurrent = c.at("Current Call");
    const int cBigRig = c.at("Big Rig");
    const int cInactive = c.at("Inactive");
    const int cYl = c.at("YL");
    const int cFirst = c.at("First Name");
    const int cMiddle = c.at("Middle Initial");
    const int cLast = c.at("Last Name");
    const int cAddress = c.at("Address");
    const int cCity = c.at("City");
    const int cState = c.at("State");
    const int cZip = c.at("Zip");
    const int cHomeCounty = c.at("Home County");
    const int cNumber = c.at("ZELOR Number");
    const int cExpiry = c.at("ZELOR Expiration Date");
    const int cEmail = c.at("E Mail Address");
    const int cPrivateEmail = c.at("Private Email");
    const int cPhone = c.at("Phone Number");
    const int cAddressDx = c.at("Address DX");
    const int cUpdated = c.at("Date Of Last Update");
    const int cAlias = c.at("Sounds Like Alias");
    const int cDistrict = c.at("District");
    const int cSilentKey = c.at("Silent Key Date");
    const int cMateId = c.at("Team Member ID");
    const int cMateCall = c.at("Team Member Call");
    const int cOldCall = mode == LoadMode::PreviousCall ? c.at("Old Call") : -1;

    into.reserve(into.Count() + rs.recordCount());
    int added = 0;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVector<QVariant>& row = rs.row(i);
        const QString currentCall = call(row[cCurrent]);
        const QString formatCall = mode == LoadMode::PreviousCall ? call(row[cOldCall]) : currentCall;
        const QString key = mode == LoadMode::PreviousCall ? formatCall + QStringLiteral("_1") : currentCall;
        // Rows of one station follow one another (one per team or reassignment); the first is
        // filed. A key filed by an earlier station stays with it.
        if (key.isEmpty() || into.contains(key))
            continue;

        auto r = std::make_shared<clsCountyHunter>();
        r->setCallID(row[cCallId].toLongLong());
        r->setCurrentCall(currentCall);
        r->GetComboType(formatCall);
        const QDate starting = date(row[cStarting]);
        r->setStartingDate(starting.isValid() ? starting : clsCountyHunter::NeverReassigned());
        r->setFirstName(text(row[cFirst]));
        r->setMiddleInitial(text(row[cMiddle]));
        r->setLastName(text(row[cLast]));
        r->setAddress(text(row[cAddress]));
        r->setCity(text(row[cCity]));

        QString dx = text(row[cAddressDx]);
        dx.replace(QLatin1String("United States"), QLatin1String("USA"), Qt::CaseInsensitive);
        r->setAddressDX(dx);
        if (!dx.isEmpty() && dx.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0) {
            r->setState(QStringLiteral("DX"));
            r->setHomeCounty(QStringLiteral("None"));
        } else {
            r->setState(text(row[cState]));
            r->setHomeCounty(text(row[cHomeCounty]));
        }
        r->setDistrict(text(row[cDistrict]));
        r->setZipCode(text(row[cZip]));
        // The stored number, private or not; the private flag applies where it is shown.
        r->setPhoneNumber(row[cPhone].isNull() ? QString() : QString::number(row[cPhone].toLongLong()));
        r->setEmailAddress(yes(row[cPrivateEmail]) ? QStringLiteral("Private") : text(row[cEmail]));
        r->setDateOfLastUpdate(date(row[cUpdated]));
        r->setZELORNumber(text(row[cNumber]));
        r->setZELORExpirationDate(date(row[cExpiry]));
        r->setSoundsLikeAlias(text(row[cAlias]));
        r->setSilentKeyDateValue(date(row[cSilentKey]));
        r->setCallKey(key);
        r->setStars(QString::number(row[cStars].toLongLong()));
        r->setIsYl(yes(row[cYl]));
        const bool bigRig = yes(row[cBigRig]);
        r->setIsBigRig(bigRig);
        r->setBigRigActive(bigRig && !yes(row[cInactive]));
        r->setTeamMateCall(call(row[cMateCall]));
        r->setTeamMateID(row[cMateId].isNull() ? 0 : row[cMateId].toLongLong());
        into.Add(std::move(r), key);
        ++added;
    }
    return added;
}

int GetAll(Session& session)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    RecordSet rs;
    if (OpenLogRecordset(session, rs, DirectoryQueries::allStations()) > 0) {
        // Built aside and swapped in whole: a failure part-way leaves the old directory.
        auto fresh = std::make_shared<colCountyHunters>();
        LoadDirectoryRows(rs, *fresh, LoadMode::Directory);
        state.replaceDirectory(std::move(fresh));
    }
    return state.directory().Count();
}

void GetPrevious(Session& session)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs, DirectoryQueries::previousCalls()) == 0)
        return;
    LoadDirectoryRows(rs, CountyHunterDirectory::of(session).directory(), LoadMode::PreviousCall);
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
