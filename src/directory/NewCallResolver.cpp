// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/NewCallResolver.h"
#include "directory/AddedCallsRepair.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLists.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>
#include <exception>

namespace {

// Looks up stations by call in the session's directory, gathers lists of them, and hands saves,
// replacements and deletions to the CountyHunters functions. Two shared objects of
// CountyHunterDirectory carry data between steps: a search list, read here straight after the
// CountyHunters call that fills it, and a working record, filled before the database is changed.
// The changing methods test their preconditions first and tell the user why they stop. Exceptions
// from the change itself end in a notice and a result of -1 or false, while the plain lookups let
// exceptions through.
bool sameText(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

QString errorText(const std::exception& e)
{
    return QString::fromUtf8(e.what());
}

} // namespace

bool NewCallResolver::CallFields::sameAs(const CallFields& o) const
{
    // Only blanks at the ends are ignored: "ohio " equals "Ohio", but two blanks inside a street
    // name where the other has one make a difference.
    return sameText(firstName, o.firstName) && sameText(middleInitial, o.middleInitial) && sameText(lastName, o.lastName)
        && sameText(address, o.address) && sameText(city, o.city) && sameText(state, o.state) && sameText(zipCode, o.zipCode)
        && sameText(country, o.country) && sameText(homeCounty, o.homeCounty) && bigRig == o.bigRig && yl == o.yl;
}

QString NewCallResolver::NewCall::countText() const
{
    // Four is the least width, not a limit: 12 gives "0012" and 12345 gives "12345".
    return QStringLiteral("%1").arg(qsoCount, 4, 10, QLatin1Char('0'));
}

NewCallResolver::FieldCheck NewCallResolver::CheckFields(const CallFields& shown, const CallFields& loaded)
{
    // Equality is tested first, so a station loaded without a first name and left alone is
    // Unchanged; a first name of blanks alone counts as missing once any field differs.
    if (shown.sameAs(loaded))
        return FieldCheck::Unchanged;
    return shown.firstName.trimmed().isEmpty() ? FieldCheck::ChangedWithoutFirstName : FieldCheck::ChangedWithFirstName;
}

NewCallResolver::NewCallResolver(Session& session, RecentCallsSource recentCalls)
    : m_session(session)
    , m_recentCalls(std::move(recentCalls))
{
}

qint64 NewCallResolver::CallIdOf(const QString& call) const
{
    const auto entry = CountyHunterDirectory::of(m_session).directory().find(call.trimmed());
    // A blank call gives -1 even if the directory answers the empty key with an entry.
    return entry && !call.trimmed().isEmpty() ? entry->CallID() : -1;
}

NewCallResolver::CallFields NewCallResolver::FieldsOf(const QString& call) const
{
    CallFields fields;
    const auto entry = CountyHunterDirectory::of(m_session).directory().find(call.trimmed());
    // Three cases return default fields with both boxes off: no entry, a blank call, and an entry
    // with a negative Call ID.
    if (!entry || call.trimmed().isEmpty() || entry->CallID() < 0)
        return fields;
    fields.firstName = entry->FirstName();
    fields.middleInitial = entry->MiddleInitial();
    fields.lastName = entry->LastName();
    fields.address = entry->Address();
    fields.city = entry->City();
    fields.state = entry->State().trimmed();
    fields.zipCode = entry->ZipCode();
    fields.country = entry->AddressDX();
    fields.homeCounty = entry->HomeCounty();
    fields.bigRig = entry->IsBigRig();
    fields.yl = entry->IsYl();
    return fields;
}

QString NewCallResolver::FirstNameOf(const QString& call) const
{
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    // A blank call skips this branch whatever find returns and takes the placeholder's first name;
    // the fixed text is used just when the placeholder entry is absent too.
    if (const auto entry = dir.find(call.trimmed()); entry && !call.trimmed().isEmpty())
        return entry->FirstName();
    const auto placeholder = dir.find(QLatin1String(colCountyHunters::PlaceholderKey));
    return placeholder ? placeholder->FirstName() : QStringLiteral("New Call");
}

QList<NewCallResolver::SimilarCall> NewCallResolver::SimilarCalls(const QString& call) const
{
    const QString typed = call.trimmed();
    CountyHunterDirectory& state = CountyHunterDirectory::of(m_session);
    // A call the directory lacks sounds like the placeholder, which sounds like nothing stored.
    const colCountyHunters& dir = state.directory();
    auto entry = dir.find(typed);
    if (!entry)
        entry = dir.find(QLatin1String(colCountyHunters::PlaceholderKey));
    const QString alias = entry ? entry->SoundsLikeAlias() : QString();

    QList<SimilarCall> rows;
    // Seeded with the typed call so that it cannot list itself. Keys are upper-cased, which makes
    // "n0call" and "N0CALL" one entry; the first search to find a call supplies its row.
    QSet<QString> listed{typed.toUpper()};
    const auto take = [&] {
        for (const auto& found : state.searchList()) {
            const QString shown = found->CurrentCall().trimmed();
            if (listed.contains(shown.toUpper()))
                continue;
            listed.insert(shown.toUpper());
            // An earlier call shows the station's present state and county, like a current one.
            rows.append({shown, found->FirstName(), found->State().trimmed(), found->HomeCounty()});
        }
    };
    // Results arrive through the shared search list, not a return value, so take() follows each
    // search before the next one can change that list.
    CountyHunters::GetSoundsLikeCalls(m_session, alias);
    take();
    CountyHunters::GetSimiliarCalls(m_session, typed);
    take();
    CountyHunters::GetSimiliarCallsPrevious(m_session, typed);
    take();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const SimilarCall& a, const SimilarCall& b) { return a.call.compare(b.call, Qt::CaseInsensitive) < 0; });
    return rows;
}

QList<NewCallResolver::NewCall> NewCallResolver::NewCalls() const
{
    CountyHunters::GetNewCalls(m_session);
    // One pass over the added stations' QSOs rather than one count per call.
    QHash<qint64, int> counts;
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT [Call ID], COUNT(*) AS [QSOs] FROM [QSO - Master] WHERE [Call ID] >= 100000 GROUP BY [Call ID]"));
    for (int r = 0; r < rs.recordCount(); ++r)
        counts.insert(rs.row(r).at(0).toLongLong(), rs.row(r).at(1).toInt());

    QList<NewCall> rows;
    // A station missing from counts has no QSOs, and value() then gives 0. Three QSOs under Call
    // ID 100002 make one grouped row and a count of 3.
    for (const auto& found : CountyHunterDirectory::of(m_session).searchList())
        rows.append({found->CurrentCall().trimmed(), found->CallID(), counts.value(found->CallID())});
    return rows;
}

QList<NewCallResolver::RecentCall> NewCallResolver::RecentCalls(int days) const
{
    // Calling an empty std::function throws, so a missing source is tested for and gives an empty
    // list.
    return m_recentCalls ? m_recentCalls(days) : QList<RecentCall>();
}

qint64 NewCallResolver::Save(const QString& call, qint64 callId, const CallFields& fields)
{
    Prompt& prompt = m_session.prompt();
    // Tested before the shared working record is touched, so a refused save leaves that record as
    // it was.
    if (fields.firstName.trimmed().isEmpty()) {
        prompt.tell(m_session.appTitle(), QStringLiteral("You must put in a First Name\r\nCall information not saved"),
                    Prompt::Icon::Information);
        return -1;
    }
    clsCountyHunter& record = CountyHunterDirectory::of(m_session).working();
    // The working record is shared and may hold another station; it is cleared because the country
    // and home county below are set only under a condition.
    record.ClearCallData();
    record.setCurrentCall(call.trimmed());
    record.setFirstName(fields.firstName.trimmed());
    record.setMiddleInitial(fields.middleInitial.trimmed());
    record.setLastName(fields.lastName.trimmed());
    record.setAddress(fields.address.trimmed());
    record.setCity(fields.city.trimmed());
    record.setState(fields.state.trimmed());
    record.setZipCode(fields.zipCode.trimmed());
    const QString country = fields.country.trimmed();
    // "USA" in any letter case, like a blank country, is not stored; the field stays as
    // ClearCallData left it.
    if (!country.isEmpty() && country.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0)
        record.setAddressDX(country);
    if (!fields.homeCounty.trimmed().isEmpty())
        record.setHomeCounty(fields.homeCounty.trimmed());

    try {
        if (callId > -1) {
            record.setCallID(callId);
            // If Change throws, commit() is not reached, so the deleted problem rows are not
            // committed without the changed station.
            Transaction tx(m_session.logDb());
            // The call's problems go with the save; the in-memory entry changes last, in Change.
            m_session.logDb().exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [Problem Data] = ? COLLATE NOCASE"),
                                   {call.trimmed()});
            CountyHunters::Change(m_session, record, fields.yl, fields.bigRig, CountyHunters::ContactFields::Keep);
            tx.commit();
            return callId;
        }
        qint64 newId = 0;
        CountyHunters::AddNew(m_session, record, newId, fields.yl, fields.bigRig);
        return newId;
    } catch (const std::exception& e) {
        prompt.tell(m_session.appTitle(), QStringLiteral("Call information not saved:\r\n") + errorText(e), Prompt::Icon::Exclamation);
        return -1;
    }
}

bool NewCallResolver::Replace(const QString& newCall, const QString& replacement)
{
    const qint64 oldId = CallIdOf(newCall);
    // oldId is the call that goes away and newId the one that takes over; ReplaceNewCall wants the
    // replacement first in both pairs of arguments.
    const qint64 newId = CallIdOf(replacement);
    // Both calls need an entry. When both are missing, the message names just newCall.
    if (oldId < 0 || newId < 0) {
        const QString missing = (oldId < 0 ? newCall : replacement).trimmed();
        m_session.prompt().tell(m_session.appTitle(), missing + QStringLiteral(" is not in the directory."), Prompt::Icon::Exclamation);
        return false;
    }
    try {
        // Logs that could not take part are named to the user by the replacement itself.
        CountyHunters::ReplaceNewCall(m_session, replacement, newCall, newId, oldId);
        return true;
    } catch (const std::exception& e) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("'%1' was not replaced:\r\n").arg(newCall.trimmed()) + errorText(e),
                                Prompt::Icon::Exclamation);
        return false;
    }
}

bool NewCallResolver::DeleteCall(const QString& call, qint64 callId)
{
    // Refusals run from the ID range over the protected calls to the logs and the naming rows, and
    // nothing is deleted until all have passed and the user has answered Yes.
    Prompt& prompt = m_session.prompt();
    const QString shown = call.trimmed();
    // 99999 is refused as a master station, 100000 is the first added one; NewCalls counts QSOs
    // from the same bound.
    if (callId < 100000) {
        prompt.tell(m_session.appTitle(),
                    QStringLiteral("You cannot delete '") + shown + QStringLiteral("'\r\nIt is in the Master List of ZELOR!"),
                    Prompt::Icon::Exclamation);
        return false;
    }
    // The signed-in user's station and the team mate's are what signing in, logging and the
    // imports stand on; a log of the data folder belongs to a user who signs in with its call.
    const auto isCall = [&](const QString& other) { return !other.trimmed().isEmpty() && other.trimmed().compare(shown, Qt::CaseInsensitive) == 0; };
    QString whose;
    // The Call ID comparison also catches the signed-in station when its call is written
    // differently from the one passed in.
    if (isCall(m_session.userCall()) || isCall(m_session.currentCall()) || callId == m_session.currentCallId())
        whose = QStringLiteral("It is your own call.");
    else if (isCall(m_session.teamMateCall()))
        whose = QStringLiteral("It is your team mate's call.");
    else {
        // Only the length of the prefix is used: a log with the base name "County Hunter - N0CALL"
        // loses 16 characters and leaves "N0CALL". A shorter name leaves an empty text, which
        // isCall rejects.
        const QString prefix = QStringLiteral("County Hunter - ");
        for (const QString& log : CountyHunters::LogsOfDataFolder(m_session))
            if (isCall(QFileInfo(log).completeBaseName().mid(prefix.size())))
                whose = QStringLiteral("It is the call of a log in your data folder.");
    }
    if (!whose.isEmpty()) {
        prompt.tell(m_session.appTitle(), QStringLiteral("You cannot delete '") + shown + QStringLiteral("'\r\n") + whose,
                    Prompt::Icon::Exclamation);
        return false;
    }
    const CountyHunters::AddedStationHolds holds = CountyHunters::HoldsOfAddedStations(m_session, {callId});
    // Looked at before the counts, because a count of zero proves nothing while a log is unread.
    if (!holds.unreadable.isEmpty()) {
        prompt.tell(m_session.appTitle(),
                    QStringLiteral("You Cannot Delete Call '") + shown
                        + QStringLiteral("'\r\nThese logs could not be read, so its QSOs there are not known:\r\n")
                        + holds.unreadable.join(QStringLiteral("\r\n")),
                    Prompt::Icon::Exclamation);
        return false;
    }
    const CountyHunters::StationHolds station = holds.stations.value(callId);
    if (station.qsos > 0) {
        prompt.tell(m_session.appTitle(),
                    QStringLiteral("You Cannot Delete Call '") + shown + QStringLiteral("'\r\nThere are ") + QString::number(station.qsos)
                        + QStringLiteral(" Records in your QSO - Master"),
                    Prompt::Icon::Exclamation);
        return false;
    }
    // A previous call, a team or an award row would be left naming a station that is gone.
    if (!station.namedIn.isEmpty()) {
        prompt.tell(m_session.appTitle(),
                    QStringLiteral("You Cannot Delete Call '") + shown + QStringLiteral("'\r\nIt is named in: ")
                        + station.namedIn.join(QStringLiteral(", ")),
                    Prompt::Icon::Exclamation);
        return false;
    }
    QString question = QStringLiteral("Delete '") + shown + QStringLiteral("' from the County Hunters directory?");
    // The user's own marks go with the station: the question names them.
    QStringList marks;
    if (station.yl)
        marks << QStringLiteral("YL mark");
    if (station.bigRig)
        marks << QStringLiteral("Big Rig mark");
    // With both marks the added line reads "Its YL mark and its Big Rig mark will be deleted with
    // it."
    if (!marks.isEmpty())
        question += QStringLiteral("\r\nIts ") + marks.join(QStringLiteral(" and its ")) + QStringLiteral(" will be deleted with it.");
    if (prompt.ask(m_session.appTitle(), question, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::No) != Prompt::Yes)
        return false;
    try {
        // DeleteCall receives just the session and the Call ID, so the text of the call is put in
        // the shared working record beforehand.
        CountyHunterDirectory::of(m_session).working().setCurrentCall(shown);
        CountyHunters::DeleteCall(m_session, callId);
    } catch (const std::exception& e) {
        prompt.tell(m_session.appTitle(), QStringLiteral("'%1' was not deleted:\r\n").arg(shown) + errorText(e), Prompt::Icon::Exclamation);
        return false;
    }
    prompt.tell(m_session.appTitle(), QStringLiteral("Call '") + shown + QStringLiteral("' Has Been Deleted"), Prompt::Icon::Information);
    return true;
}
