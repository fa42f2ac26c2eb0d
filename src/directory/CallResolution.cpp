// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CallResolution.h"
#include "core/RecordRunners.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "directory/CallDisplay.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryQueries.h"
#include "directory/DirectoryValues.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"

#include <QLocale>

namespace CountyHunters {

namespace {

using namespace DirectoryValues;

// Stands in when GetCallData gets no valid date. Because it lies before a reassignment's start,
// KeyCall treats a reassigned call shown without a date like a contact with the earlier holder.
const QDate kNoContactDate(1900, 1, 1);

// The first row of stationById() into the record. Only columns that are not Null are taken,
// so a record that was not cleared keeps what the row lacks.
void CopyCallInfoFromRecordset(const RecordSet& rs, clsCountyHunter& r)
{
    // Both helpers take column names as Latin-1 literals. Every has() test below guards a setter,
    // so a Null column leaves the field as it was instead of writing an empty text, 0 or false
    // over it.
    auto has = [&](const char* name) { return !rs.isNull(QLatin1String(name)); };
    auto str = [&](const char* name) { return rs.text(QLatin1String(name)); };

    // The Call ID and the call are written without a Null test: GetCallInfo returns the ID from
    // the record afterwards.
    r.setCallID(rs.number(QStringLiteral("Call ID")));
    r.setCurrentCall(str("Call").trimmed());
    if (has("First Name"))
        r.setFirstName(str("First Name"));
    if (has("Middle Initial"))
        r.setMiddleInitial(str("Middle Initial"));
    if (has("Last Name"))
        r.setLastName(str("Last Name"));
    if (has("Address"))
        r.setAddress(str("Address"));
    if (has("Home County"))
        r.setHomeCounty(str("Home County"));
    if (has("City"))
        r.setCity(str("City"));
    if (has("State"))
        r.setState(str("State"));
    if (has("Zip"))
        r.setZipCode(str("Zip"));
    if (has("Address DX"))
        r.setAddressDX(str("Address DX"));
    if (has("Date Of Last Update"))
        r.setDateOfLastUpdate(date(rs.value(QStringLiteral("Date Of Last Update"))));
    // Stars are kept as text, which is why InfoText tests for an empty string and not for 0.
    if (has("Stars"))
        r.setStars(QString::number(rs.number(QStringLiteral("Stars"))));
    if (has("ZELOR Number"))
        r.setZELORNumber(str("ZELOR Number"));
    if (has("Sounds Like Alias"))
        r.setSoundsLikeAlias(str("Sounds Like Alias"));
    if (has("Silent Key Date"))
        r.setSilentKeyDateValue(date(rs.value(QStringLiteral("Silent Key Date"))));
    if (has("Team Member Call"))
        r.setTeamMateCall(str("Team Member Call").trimmed());
    if (has("Team Member ID"))
        r.setTeamMateID(rs.number(QStringLiteral("Team Member ID")));

    if (has("YL"))
        r.setIsYl(yes(rs.value(QStringLiteral("YL"))));
    if (has("Big Rig"))
        r.setIsBigRig(yes(rs.value(QStringLiteral("Big Rig"))));
    // This must follow the Big Rig column, since it reads the flag back from the record. It is set
    // for every row, so a station that is no big rig is never left active.
    r.setBigRigActive(r.IsBigRig() && !yes(rs.value(QStringLiteral("Inactive"))));

    // One flag covers both numbers. "Private" replaces the number before its value is looked at,
    // so it appears even where the stored number is 0.
    const bool privatePhone = yes(rs.value(QStringLiteral("Private Phone")));
    if (has("Phone Number")) {
        const qint64 n = rs.number(QStringLiteral("Phone Number"));
        if (privatePhone)
            r.setPhoneNumber(QStringLiteral("Private"));
        else if (n != 0)
            r.setPhoneNumber(clsCountyHunter::FormatPhone(n));
    }
    if (has("Phone Number - Cell")) {
        // A public cell number is taken only when the row's Phone Type is "Cell" and the number is
        // not 0; otherwise the field keeps its value. "Private" is set whatever the type.
        const qint64 n = rs.number(QStringLiteral("Phone Number - Cell"));
        if (privatePhone)
            r.setPhoneNumberCell(QStringLiteral("Private"));
        else if (str("Phone Type").compare(QLatin1String("Cell"), Qt::CaseInsensitive) == 0 && n != 0)
            r.setPhoneNumberCell(clsCountyHunter::FormatPhone(n));
    }
    if (has("E Mail Address"))
        r.setEmailAddress(yes(rs.value(QStringLiteral("Private Email"))) ? QStringLiteral("Private") : str("E Mail Address"));

    // The name is read from the record, not from the row, so a first name kept through a Null
    // column still counts. NameText shows the same word for an entry without a first name.
    r.setCallCaption(r.FirstName().isEmpty() ? QStringLiteral("Blank") : r.FirstName());
    r.GetComboType(str("Call"));
}

// The Call ID a call stands for on the date, or -1. Rows: one per matching station (more when
// a station has several previous calls or reassignments), each with the Call ID after the
// date rule and whether the call is that station's current call.
qint64 resolveCallId(Session& session, const QString& call, const std::optional<QDate>& contactDate)
{
    // An absent and an invalid date are both bound as Null, so an invalid date never reaches the
    // query as text.
    const QVariant day = contactDate && contactDate->isValid() ? QVariant(contactDate->toString(Qt::ISODate)) : QVariant();
    RecordSet rs;
    // Example: station 12 has a reassignment to ID 40 starting 2010-05-01. A contact on 2009-01-01
    // gives 40, one on 2010-05-01 or later gives 12. COALESCE keeps 12 when the reassignment names
    // no other ID. The bound values follow the order of the question marks: the day first, then
    // the call three times.
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT CASE WHEN day_of(?) < day_of(r.[Starting Date]) "
                                    "THEN COALESCE(r.[Reassigned Call ID], ch.[Call ID]) ELSE ch.[Call ID] END AS [Call ID], "
                                    "CASE WHEN ch.[Current Call] = ? THEN 1 ELSE 0 END AS [Is Current] "
                                    "FROM [County Hunters] ch "
                                    "LEFT JOIN [Calls - Reassigned] r ON ch.[Call ID] = r.[Call ID] "
                                    // The old calls in a list of their own: each side of the OR
                                    // is then found by its index, not by reading every station.
                                    "WHERE ch.[Current Call] = ? "
                                    "OR ch.[Call ID] IN (SELECT p.[Call ID] FROM [Calls - Previous] p WHERE p.[Old Call] = ?) "
                                    "ORDER BY ch.[Call ID]"),
                     {day, call, call, call});
    if (rs.recordCount() == 0)
        return -1;
    // Both lists hold IDs after the date rule. Rows (12, current) and (30, not current) give all =
    // 12, 30 and current = 12, so the result is 12.
    QList<qint64> all;
    QList<qint64> current;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 id = rs.number(QStringLiteral("Call ID"));
        // Several reassignments of one station can repeat its ID. Counted twice, a single station
        // would look like a clash, and an old call that names only that station would end as -1.
        if (!all.contains(id))
            all << id;
        // Rows come in order of the matched station's ID, so if several stations have this as
        // their current call, the first entry comes from the lowest one.
        if (rs.number(QStringLiteral("Is Current")) == 1 && !current.contains(id))
            current << id;
    }
    // A single ID is taken even if the call is only an old call of that station.
    if (all.size() == 1)
        return all.first();
    // A clash: the present holder of the call wins; the date rule still picks the earlier
    // holder for a contact made before the reassignment. An old call of several stations and
    // nobody's current call is not resolved.
    return current.isEmpty() ? -1 : current.first();
}

// The locale decides only whether month or day comes first; digits and slashes are fixed. 3 May
// 2010 becomes 05/03/2010 where the short format starts with M, and 03/05/2010 otherwise, also
// where it starts with the year.
QString dateForPrompt(const QDate& d)
{
    const bool monthFirst = QLocale().dateFormat(QLocale::ShortFormat).trimmed().startsWith(QLatin1Char('M'), Qt::CaseInsensitive);
    return d.toString(monthFirst ? QStringLiteral("MM/dd/yyyy") : QStringLiteral("dd/MM/yyyy"));
}

bool holdsDigit(const QString& s)
{
    for (const QChar c : s) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            return true;
    }
    return false;
}

} // namespace

qint64 GetCallInfo(Session& session, clsCountyHunter& record, const QString& call, const std::optional<QDate>& contactDate,
                   const std::optional<qint64>& callId)
{
    qint64 id = -1;
    if (callId) {
        id = *callId;
    } else {
        id = resolveCallId(session, call.trimmed(), contactDate);
        // The copy below skips Null columns, so without this the previous station's values would
        // show through. It comes after the look-up, so an exception from there leaves the record
        // untouched.
        record.ClearCallData();
        if (id == -1)
            return -1;
    }
    RecordSet rs;
    // A resolved ID can still lack a station row, for instance when a reassignment points to an ID
    // that is not in the directory.
    if (OpenLogRecordset(session, rs, DirectoryQueries::stationById(), {id}) == 0) {
        record.ClearCallData();
        return -1;
    }
    CopyCallInfoFromRecordset(rs, record);
    return record.CallID();
}

bool IsCallInDirectory(Session& session, const QString& call)
{
    clsCountyHunter record;
    try {
        return GetCallInfo(session, record, call) != -1;
    } catch (const std::exception&) {
        // The caller cannot tell a failed read from a call that is not there.
        return false;
    }
}

bool IsValidCallFormat(const QString& call)
{
    if (call.size() < 3)
        return false;
    bool digit = false;
    // Lower case passes, since each character is folded first. "N0CALL*" is accepted, while
    // "N0*CALL", "N0CALL/" and "NOCALL" are refused. The star counts towards the three characters,
    // so "N0*" passes. Blanks are refused, so callers trim first.
    for (int i = 0; i < call.size(); ++i) {
        const QChar c = call.at(i);
        const ushort u = c.toUpper().unicode();
        if (u >= '0' && u <= '9')
            digit = true;
        else if (!(u >= 'A' && u <= 'Z') && !(c == QLatin1Char('*') && i == call.size() - 1))
            return false;
    }
    return digit;
}

qint64 GetIDByCallQuick(Session& session, clsCountyHunter& record, const QString& call, const std::optional<QDate>& date)
{
    const QString c = call.trimmed();
    if (!IsValidCallFormat(c)) {
        // Only the caption and the ID change here; the other fields keep the last station's
        // values. A well-formed call that is not found clears the whole record in GetCallInfo
        // instead.
        record.setCallCaption(QStringLiteral("No Call"));
        record.setCallID(-1);
        return -1;
    }
    return GetCallInfo(session, record, c, date);
}

void GetAdditionalPhones(Session& session, clsCountyHunter& record, qint64 callId)
{
    RecordSet rs;
    if (OpenLogRecordset(session, rs,
                         QStringLiteral("SELECT [Call ID], [Phone Type], [Phone Number] FROM [Additional Phones] WHERE [Call ID] = ?"),
                         {callId})
        == 0) {
        // Empty texts mean the station has no rows at all, as opposed to the "0" below for a type
        // that is missing among its rows.
        record.setPhoneNumberCell(QString());
        record.setPhoneNumberWork(QString());
        return;
    }
    record.setPhoneNumberCell(QStringLiteral("0"));
    record.setPhoneNumberWork(QStringLiteral("0"));
    // Rows of other types are passed over. With two rows of one type the last one read stands, and
    // the query sets no order. Numbers are stored as bare digits, without FormatPhone.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString type = rs.text(QStringLiteral("Phone Type")).trimmed();
        const QString number = QString::number(rs.number(QStringLiteral("Phone Number")));
        if (type.compare(QLatin1String("Cell"), Qt::CaseInsensitive) == 0)
            record.setPhoneNumberCell(number);
        else if (type.compare(QLatin1String("Work"), Qt::CaseInsensitive) == 0)
            record.setPhoneNumberWork(number);
    }
}

QString KeyCall(Session& session, const QString& loggedCall, const QDate& date)
{
    // Returns before the flags are touched, so OKToPost keeps the value of an earlier call.
    if (loggedCall.size() <= 2)
        return {};
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    const colCountyHunters& dir = state.directory();
    ProgramFlags& flags = state.flags();

    QString key = loggedCall;
    const clsCountyHunter& entry = dir.Item(loggedCall);
    qint64 id = entry.CallID();
    // Ties the user's answer to one call and one date, for example "N0CALL|2009-01-01". Upper case
    // makes the answer hold however the call is typed.
    const QString confirmation = loggedCall.toUpper() + QLatin1Char('|') + date.toString(Qt::ISODate);
    // OKToPost outlives this call and steers the branches: the question is put only while it is
    // false. The confirmed case is tested first so that a redraw at the next keystroke does not
    // ask again.
    if (id == -1) {
        flags.OKToPost = true;
    } else if (date < entry.StartingDate() && flags.OKToPost && state.confirmedEarlierHolder() == confirmation) {
        // Shown again after the user chose the earlier holder: stay with that holder rather
        // than fall back to the present one without a question.
        key = loggedCall + QLatin1Char('*');
        id = dir.Item(key).CallID();
    } else if (date < entry.StartingDate() && !flags.OKToPost) {
        const clsCountyHunter& earlier = dir.Item(loggedCall + QLatin1Char('*'));
        const QString text = QStringLiteral("Call: ") + entry.CurrentCall() + QStringLiteral(" (") + entry.FirstName() + QLatin1Char(' ')
                             + entry.LastName() + QStringLiteral(") was reassigned on: ") + dateForPrompt(entry.StartingDate())
                             + QStringLiteral("\r\nPrevious holder was: ") + earlier.CurrentCall() + QLatin1Char(' ')
                             + earlier.FirstName() + QLatin1Char(' ') + earlier.LastName() + QStringLiteral("\r\nOK to Post");
        const auto answer = session.prompt().ask(session.appTitle(), text, Prompt::Buttons::YesNo, Prompt::Icon::Information, Prompt::Yes);
        if (answer == Prompt::Yes) {
            key = loggedCall + QLatin1Char('*');
            id = dir.Item(key).CallID();
            flags.OKToPost = true;
            state.setConfirmedEarlierHolder(confirmation);
        } else {
            // After No the key stays that of the present holder. As the flag is false, the next
            // pass with a date before the start asks again.
            flags.OKToPost = false;
            state.setConfirmedEarlierHolder(QString());
        }
    } else {
        flags.OKToPost = true;
    }

    // Reached for an unknown call, and also when the "*" entry of an earlier holder is missing.
    // The last try is the previous-call entry, "N0CALL_1" for N0CALL; an ID below 1 there means no
    // key.
    if (id == -1) {
        const QString previous = loggedCall + QStringLiteral("_1");
        return dir.Item(previous).CallID() < 1 ? QString() : previous;
    }
    return key;
}

QString NameText(const colCountyHunters& directory, const QString& keyCall, const QString& loggedCall)
{
    const clsCountyHunter& entry = directory.Item(keyCall);
    // This test comes first, so an entry without a first name gives "Blank" even when the logged
    // call is empty or too short.
    if (entry.FirstName().isEmpty())
        return QStringLiteral("Blank");
    if (loggedCall.isEmpty())
        return {};
    if (loggedCall.size() > 2) {
        if (entry.CallID() != -1)
            return entry.FirstName();
        // The digit tells a plausible unknown call from other text: "N0CALL" gives "New Call",
        // "NOCALL" gives "Invalid".
        return holdsDigit(loggedCall) ? QStringLiteral("New Call") : QStringLiteral("Invalid");
    }
    return QStringLiteral("No Call");
}

QString InfoText(const colCountyHunters& directory, const QString& keyCall)
{
    if (keyCall.isEmpty())
        return {};
    const clsCountyHunter& entry = directory.Item(keyCall);
    // A big-rig YL with three stars reads "Stars 3, YL, BR"; a station without a star count reads
    // "Stars 0".
    QString info = QStringLiteral("Stars ") + (entry.Stars().isEmpty() ? QStringLiteral("0") : entry.Stars());
    if (entry.IsYl())
        info += QStringLiteral(", YL");
    if (entry.IsBigRig())
        info += QStringLiteral(", BR");
    return info;
}

namespace {

void showFirstCall(Session& session, CallDisplay& form, const QString& first, const QDate& date)
{
    const colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    form.str1stLogCall = first;
    // The key has to be set before the two labels, which are looked up by it. KeyCall may stop
    // here to ask the user about a reassigned call.
    form.str1stKeyCall = KeyCall(session, first, date);
    form.setLblNames(NameText(dir, form.str1stKeyCall, form.str1stLogCall));
    form.setLblInfo(InfoText(dir, form.str1stKeyCall));
}

// The display of one call, or of two joined by the "/" at 1-based position p (0: none).
void display(Session& session, CallDisplay& form, int p, const QString& text, const QDate& date)
{
    if (text.size() < 3)
        return;
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    clsCountyHunter& working = state.working();

    if (p == 0) {
        // Drops the second call of an earlier entry, which would otherwise remain after its "/"
        // was deleted.
        form.str2ndLogCall.clear();
        form.str2ndKeyCall.clear();
        if (form.displayKind() == CallDisplay::Kind::Tools) {
            form.str1stLogCall = text;
            form.str1stKeyCall = KeyCall(session, text, date);
            // This early return must record the position too, so that a "/" typed next counts as
            // new.
            working.setSlashPosition(p);
            return;
        }
        showFirstCall(session, form, text, date);
    } else if (p == text.size()) {
        // The operator has just typed the "/": complete the team mate once; when the "/" was
        // already there (the completion was deleted) leave the entry as it is.
        if (working.SlashPosition() == p)
            return;
        // In "N0CALL/" the "/" is at p = 7, so the first 6 characters are the call.
        const QString first = text.left(p - 1);
        // The first call normally stands from the keystroke before; a pasted "CALL/" has not
        // been resolved yet.
        if (first.compare(form.str1stLogCall, Qt::CaseInsensitive) != 0)
            showFirstCall(session, form, first, date);
        const QString mate = state.directory().Item(form.str1stKeyCall).TeamMateCall();
        {
            // The completion must not come back here through the entry's change handler.
            ScopedEventSuppression suppressed(session);
            // With the mate N0MATE, "N0CALL/" becomes "N0CALL/N0MATE", the cursor at 7 and the 6
            // added characters selected, so typing on replaces the suggestion. Without a mate the
            // text stays as typed.
            form.setTxtCalls(text + mate, p, int(mate.size()));
            if (form.displayKind() == CallDisplay::Kind::Spots)
                form.setTxtPostCalls(text + mate, p, int(mate.size()));
        }
        form.str2ndLogCall = mate;
        // The mate's call is used as its own key without KeyCall, so a completion neither asks
        // about a reassignment nor changes OKToPost.
        form.str2ndKeyCall = mate;
    } else {
        // For "N0CALL/N0MATE" with p = 7, left(6) and mid(7) give the two calls. The first is
        // resolved before the second, whose KeyCall therefore sees the OKToPost the first one
        // left.
        showFirstCall(session, form, text.left(p - 1), date);
        form.str2ndLogCall = text.mid(p);
        form.str2ndKeyCall = KeyCall(session, form.str2ndLogCall, date);
    }

    const colCountyHunters& dir = state.directory();
    // This appends to the labels, so they must hold the first call alone here. After a "/" just
    // typed they may still be those of the keystroke before.
    if (p > 0 && !form.str2ndLogCall.isEmpty()) {
        form.setLblNames(form.lblNames() + QStringLiteral(" / ") + NameText(dir, form.str2ndKeyCall, form.str2ndLogCall));
        form.setLblInfo(form.lblInfo() + QStringLiteral(" / ") + InfoText(dir, form.str2ndKeyCall));
    }

    if (form.displayKind() != CallDisplay::Kind::Spots && form.displayKind() != CallDisplay::Kind::Dxcc) {
        const clsCountyHunter& first = dir.Item(form.str1stKeyCall);
        // The first call decides whether there is a signal at all; the second can only make it
        // active. An active big rig as second call beside an ordinary first call gives 0.
        if (first.IsBigRig()) {
            const bool active = first.BigRigActive() || (!form.str2ndKeyCall.isEmpty() && dir.Item(form.str2ndKeyCall).BigRigActive());
            form.intFlashBigRig = active ? 1 : 2;
        } else {
            form.setCkbBigRigVisible(false);
            form.intFlashBigRig = 0;
        }
    }
    // Stored last, because the "/" branch compares with the previous pass. Deleting the mate from
    // "N0CALL/N0MATE" leaves p = 7 equal to the stored 7, so nothing is completed again. Deleting
    // the "/" as well stores 0, and a new "/" completes once more.
    working.setSlashPosition(p);
}

} // namespace

int GetCallData(Session& session, CallDisplay& form, const std::optional<QString>& call, const std::optional<QDate>& date)
{
    // A call passed in replaces the entry's text only as input; keys, labels and a completed mate
    // are still written to the form.
    const QString text = (call ? *call : form.txtCalls()).trimmed();
    // Shorter than 3 characters: nothing to show (the screens clear their own labels).
    if (text.size() < 3)
        return 0;
    // indexOf gives -1 without a "/", so adding 1 yields the 0 that display() takes for a single
    // call. Only the first "/" splits the text.
    const int p = int(text.indexOf(QLatin1Char('/'))) + 1;
    display(session, form, p, text, date && date->isValid() ? *date : kNoContactDate);
    return 0;
}

} // namespace CountyHunters
