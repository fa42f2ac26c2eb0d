// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MiscDirectoryLists.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryValues.h"
#include "directory/UpdateFromMaster.h"
#include "directory/clsCountyHunter.h"
#include "directory/colCountyHunters.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <optional>

namespace {

// Reads the rows of the small directory lists and carries out their edits. An edit trims and
// upper-cases the call, settles the station's Call ID and the date, and then works on the tables
// inside a transaction; a refusal found there returns before the commit. The tables, the directory
// entries in memory and the award books must agree, so the order of steps matters: books of the
// user's log are reposted before the commit, those of the team mate's log after it. Success is
// told only once the transaction is committed.
const QString CrLf = QStringLiteral("\r\n");

// The silent key of no known date, and where it sorts: before every known date.
const QString UnknownDateKey = QStringLiteral("1900/01/01");

QString quoted(const QString& call)
{
    return QStringLiteral("'") + call + QStringLiteral("'");
}

} // namespace

// The session is kept by reference and must outlive this object. The callback may be empty;
// AddAward tests it before the call.
MiscDirectoryLists::MiscDirectoryLists(Session& session, std::function<void()> createAwardBooks)
    : m_session(session)
    , m_createAwardBooks(std::move(createAwardBooks))
{
}

// Names are sorted without regard to case, and the Award ID breaks ties, so two awards of the same
// name keep a fixed order.
QList<MiscDirectoryLists::AwardChoice> MiscDirectoryLists::AwardNames() const
{
    RecordSet rs;
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("SELECT [Award ID], [Award Name] FROM [Award Names] ORDER BY [Award Name] COLLATE NOCASE, [Award ID]"));
    QList<AwardChoice> names;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        names << AwardChoice{rs.number(QStringLiteral("Award ID")), rs.text(QStringLiteral("Award Name"))};
    return names;
}

// Each list has its own query, and the rows keep the order that query gives them. Dates are shown
// in the user's short format, which does not sort as text, so a separate sort key follows wherever
// a date or number is shown. Only the Awards list uses awardId.
QList<QStringList> MiscDirectoryLists::Rows(List list, qint64 awardId) const
{
    SqliteDatabase& db = m_session.logDb();
    const QString& shortDate = m_session.commonValues().shortDateFormat;
    QList<QStringList> rows;
    auto dateOf = [](const QString& stored) { return DirectoryValues::date(stored); };
    switch (list) {
    case List::Awards: {
        // A certificate whose county count was not recorded counts as one of all counties, as it
        // does among a station's awards: an award added here has none.
        const QString allCounties = IsCwAward(awardId) ? QStringLiteral(" AND (w.[Counties] IS NULL OR TRIM(w.[Counties]) = '' OR w.[Counties] >= 3076)")
                                                       : QString();
        // Numbers of 9999 and above are left out here, just as NextCertificateNumber leaves them
        // out of its count. The inner join also drops an award whose Call ID has no directory
        // record.
        SqliteStatement s = db.prepare(QStringLiteral("SELECT w.[Certificate Number], ch.[Current Call], w.[Award Date] "
                                                      "FROM [Worked all Counties] AS w INNER JOIN [County Hunters] AS ch ON w.[Call ID] = ch.[Call ID] "
                                                      "WHERE w.[Award ID] = ? AND w.[Certificate Number] < 9999")
                                       + allCounties + QStringLiteral(" ORDER BY w.[Certificate Number] DESC"));
        s.bindInteger(1, awardId);
        while (s.step()) {
            const qint64 number = s.integer(0);
            const QDate date = dateOf(s.text(2));
            const QString shown = QString::number(number);
            // The number key: five digits at least, zeros before (a negative one as arg() pads it).
            const QString key = number >= 0 ? shown.rightJustified(5, QLatin1Char('0')) : QStringLiteral("%1").arg(number, 5, 10, QLatin1Char('0'));
            // Certificate 42 is shown as "42" with the key "00042", and 7 gets "00007", so sorting
            // the keys as text gives number order, where "42" would come before "7". An unreadable
            // date leaves the shown text empty, but the row keeps all five columns.
            rows << QStringList{s.text(1).trimmed(), shown, date.isValid() ? ShortDateText(date, shortDate) : QString(), SortDateText(date), key};
        }
        break;
    }
    case List::BigRigs: {
        // The left join keeps a big rig whose Call ID has no directory record; its row appears
        // with an empty call, ahead of the others because SQLite sorts NULL first.
        SqliteStatement s = db.prepare(QStringLiteral("SELECT ch.[Current Call], b.[Inactive] "
                                                      "FROM [Big Rigs] AS b LEFT JOIN [County Hunters] AS ch ON ch.[Call ID] = b.[Call ID] "
                                                      "ORDER BY ch.[Current Call] COLLATE NOCASE"));
        // The table stores inactive while the column shows active, so the answer is turned round:
        // a set [Inactive] gives "No".
        while (s.step())
            rows << QStringList{s.text(0).trimmed(), DirectoryValues::yes(s.value(1)) ? QStringLiteral("No") : QStringLiteral("Yes")};
        break;
    }
    case List::YLs: {
        // As with the big rigs, a YL without a directory record still gets a row, with an empty
        // call.
        SqliteStatement s = db.prepare(QStringLiteral("SELECT ch.[Current Call] "
                                                      "FROM [YLs] AS y LEFT JOIN [County Hunters] AS ch ON ch.[Call ID] = y.[Call ID] "
                                                      "ORDER BY ch.[Current Call] COLLATE NOCASE"));
        while (s.step())
            rows << QStringList{s.text(0).trimmed()};
        break;
    }
    case List::SilentKeys: {
        // Unlike the two lists above, the inner join leaves out a silent key whose Call ID has no
        // directory record.
        SqliteStatement s = db.prepare(QStringLiteral("SELECT ch.[Current Call], k.[Silent Key Date] "
                                                      "FROM [County Hunters] AS ch INNER JOIN [Silent Keys] AS k ON ch.[Call ID] = k.[Call ID] "
                                                      "ORDER BY ch.[Current Call] COLLATE NOCASE"));
        while (s.step()) {
            const QDate date = dateOf(s.text(1));
            // The marker date for "unknown" is caught before the formatting, which would treat it
            // like any other date. A stored date that cannot be read is a different case: it gets
            // an empty text, not "Unknown".
            if (date == clsCountyHunter::UnknownSilentKeyDate())
                rows << QStringList{s.text(0).trimmed(), QStringLiteral("Unknown"), UnknownDateKey};
            else
                rows << QStringList{s.text(0).trimmed(), date.isValid() ? ShortDateText(date, shortDate) : QString(),
                                    SortDateText(date)};
        }
        break;
    }
    case List::Teams: {
        // The calls come from the directory through the two member IDs, not from the call texts
        // stored with the team, so a team shows its members' current calls. A team is listed only
        // when both members have a directory record.
        SqliteStatement s = db.prepare(QStringLiteral("SELECT ch1.[Current Call], ch2.[Current Call] "
                                                      "FROM ([Teams] AS t INNER JOIN [County Hunters] AS ch1 ON t.[Team Member 1 ID] = ch1.[Call ID]) "
                                                      "INNER JOIN [County Hunters] AS ch2 ON t.[Team Member 2 ID] = ch2.[Call ID] "
                                                      "ORDER BY ch1.[Current Call] COLLATE NOCASE"));
        while (s.step())
            rows << QStringList{s.text(0).trimmed(), s.text(1).trimmed()};
        break;
    }
    }
    return rows;
}

QDate MiscDirectoryLists::LastMasterUpdate() const
{
    return MasterVersion::SharedMasterVersion(m_session);
}

// With a master update of 2008-05-12, an award of 2008-05-12 or earlier is protected and one of
// 2008-05-13 is not. If either date is null the answer is false, so without a known master date
// nothing is protected.
bool MiscDirectoryLists::IsProtected(const QDate& awardDate) const
{
    const QDate master = LastMasterUpdate();
    return master.isValid() && awardDate.isValid() && master >= awardDate;
}

// The format is fixed and does not follow the user's short date setting. A null date gives an
// empty text.
QString MiscDirectoryLists::masterDateText() const
{
    return LastMasterUpdate().toString(QStringLiteral("MM/dd/yy"));
}

QString MiscDirectoryLists::ProtectedRowText() const
{
    return QStringLiteral("You cannot Change or Delete any Award whose Date is LESS THAN or EQUAL to") + CrLf
        + QStringLiteral("The Date of your Last Master Update") + CrLf + masterDateText();
}

// With certificates 1, 2, 5 and 9999 the result is 6: gaps are not filled, and 9999 does not
// count. For an award without certificates MAX gives NULL, which is read as 0 and leads to 1.
// Certificates of CW awards that Rows hides for their county count are still included, so their
// numbers are not given out twice. Call it inside the transaction that uses the number.
int MiscDirectoryLists::NextCertificateNumber(qint64 awardId) const
{
    RecordSet rs;
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("SELECT MAX([Certificate Number]) AS [Last Number] FROM [Worked All Counties] "
                                    "WHERE [Award ID] = ? AND [Certificate Number] < 9999"),
                     {awardId});
    return int(rs.number(QStringLiteral("Last Number"), 0)) + 1;
}

// A blank call returns -1 without a lookup. The record that GetCallInfo fills is needed only for
// the call and is dropped here.
qint64 MiscDirectoryLists::CallIdOf(const QString& call) const
{
    if (call.trimmed().isEmpty())
        return -1;
    clsCountyHunter record;
    return CountyHunters::GetCallInfo(m_session, record, call.trimmed());
}

QString MiscDirectoryLists::FirstNameOf(const QString& call) const
{
    if (call.trimmed().isEmpty())
        return {};
    clsCountyHunter record;
    // The record's name is used only when a station was found; -1 is the sign for none.
    return CountyHunters::GetCallInfo(m_session, record, call.trimmed()) == -1 ? QString() : record.FirstName();
}

QString MiscDirectoryLists::NotFoundText(const QString& call)
{
    return QStringLiteral("Call: ") + call + QStringLiteral(" was not found in your database!!");
}

QString MiscDirectoryLists::InvalidDateText(const QString& date)
{
    return QStringLiteral("Invalid Date: ") + date + CrLf + QStringLiteral("Change not Recorded!");
}

QString MiscDirectoryLists::DeletedText(const QString& call)
{
    return QStringLiteral("Call: ") + call + QStringLiteral(" Has Been Deleted!");
}

// callId is written in both cases and is -1 when the result is false, so a caller must leave on
// false before using it in a statement.
bool MiscDirectoryLists::knownCall(const QString& call, qint64& callId) const
{
    callId = CallIdOf(call);
    if (callId == -1)
        tell(NotFoundText(call));
    return callId != -1;
}

void MiscDirectoryLists::tell(const QString& text, bool exclamation) const
{
    m_session.prompt().tell(m_session.appTitle(), text, exclamation ? Prompt::Icon::Exclamation : Prompt::Icon::None);
}

// Changes memory only; the caller writes the tables. Where books must read the new mark, it has to
// run before they are reposted, and the caller must be able to put the entries back.
void MiscDirectoryLists::updateEntries(qint64 callId, const std::function<void(clsCountyHunter&)>& change) const
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(m_session);
    const colCountyHunters& dir = state.directory();
    // The scan goes on after a match because several entries, one for each call of a station, can
    // share one Call ID.
    for (int i = 0; i < dir.Count(); ++i) {
        if (dir.CallIdAt(i) == callId)
            change(dir.at(i));
    }
    // The user's own record is held apart from the directory list, so the loop above does not
    // reach it.
    if (state.own().CallID() == callId)
        change(state.own());
}

// ---- Awards

namespace {

// The books of the user's log and the team mate's follow a station's awards: another station's
// (the star, BINGO and chain books read them) through its QSOs posted again, the log owner's own
// (which set the windows of whole series) through every book of his log made again. The user's
// log inside the transaction that wrote the award, so that both are stored or neither.
void repostAwardHolder(Session& session, qint64 callId)
{
    // IDs of zero or below are skipped. ChangeAward passes on the former holder as the table has
    // it, and such an ID stands for no station to repost.
    if (callId > 0)
        CountyHunters::RepostStationBooksInUserLog(session, callId);
}

// The team mate's log, once the award is stored: the books of the holders noted there follow.
void repostAwardHolderInMateLog(Session& session)
{
    CountyHunters::RepostStationBooksInMateLog(session);
}

// Runs write, a change of the shared tables and the books that follow it, in one transaction on
// the user's log; after a failure the books hear of the rollback before it is thrown on.
template <typename Write>
auto inOneTransaction(Session& session, Write&& write)
{
    try {
        // write opens and commits its own Transaction, so that object is already destroyed when
        // the catch below runs. A refusal is an ordinary return value and does not pass through
        // the catch.
        return write();
    } catch (...) {
        CountyHunters::StationBooksRolledBack(session);
        throw;
    }
}

} // namespace

// Call and date are checked first, as they need no transaction. The duplicate check, the master
// date check, the choice of number and the insert then share one, so that nothing can change
// between a check and the write that relies on it.
MiscDirectoryLists::Outcome MiscDirectoryLists::AddAward(qint64 awardId, const QString& awardName, const QString& call, const QString& dateText,
                                                         int* assignedNumber)
{
    const QString toCall = call.trimmed().toUpper();
    qint64 callId = -1;
    if (!knownCall(toCall, callId))
        return Outcome::NotFound;
    // ValidatedDate works on a copy, so a refusal can quote the date just as it was typed.
    QString date = dateText;
    const std::optional<QDate> awardDate = ValidatedDate(m_session, date);
    if (!awardDate) {
        tell(QStringLiteral("Invalid Date: ") + dateText);
        return Outcome::InvalidDate;
    }

    int number = 0;
    // An empty optional means the award was stored; a value is the reason it was not. The return
    // type is spelled out because the lambda returns both Outcome and nullopt.
    const std::optional<Outcome> refused = inOneTransaction(m_session, [&]() -> std::optional<Outcome> {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // By the station's few awards: "+" keeps the planner off the award's index, which lists
        // every holder of the award.
        if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Call ID] FROM [Worked All Counties] WHERE [Call ID] = ? AND +[Award ID] = ?"),
                             {callId, awardId})
            > 0) {
            tell(QStringLiteral("Call: '") + toCall + QStringLiteral("' Already Has A ") + awardName + QStringLiteral(" Number!"));
            return Outcome::AlreadyThere;
        }
        // The date is compared inside the transaction, so the master date is read under the same
        // conditions as the insert that depends on it.
        if (IsProtected(*awardDate)) {
            tell(QStringLiteral("You cannot Add any Award whose Date is LESS THAN or EQUAL to") + CrLf
                     + QStringLiteral("The Date of your Last Master Update") + CrLf + masterDateText(),
                 false);
            return Outcome::Protected;
        }
        // Read here, so no other certificate can take the number before the insert.
        number = NextCertificateNumber(awardId);
        // The date is stored in ISO form, whatever format it was typed in. [Counties] is not set,
        // so for a CW award the new row passes the filter in Rows as a certificate of all
        // counties.
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("INSERT INTO [Worked All Counties] ([Call ID], [To Call], [Award ID], [Certificate Number], [Award Date]) "
                                        "VALUES (?, ?, ?, ?, ?)"),
                         {callId, toCall, awardId, number, awardDate->toString(Qt::ISODate)});
        // Must come after the insert, so the books see the new award, and before the commit, so a
        // failure here takes the award back as well.
        repostAwardHolder(m_session, callId);
        tx.commit();
        return std::nullopt;
    });
    if (refused)
        return *refused;
    // Written only on success; after a refusal the caller's variable keeps its old value.
    if (assignedNumber)
        *assignedNumber = number;
    tell(QStringLiteral("Award Number: ") + QString::number(number) + CrLf + QStringLiteral("Has Been Assigned to: ") + toCall + CrLf
         + QStringLiteral("Dated: ") + date);
    // Only an award of the user's own station can call for new award books. This runs after the
    // commit, so the stored award is already there to be read.
    if (callId == CountyHunterDirectory::of(m_session).own().CallID() && m_createAwardBooks)
        m_createAwardBooks();
    repostAwardHolderInMateLog(m_session);
    return Outcome::Done;
}

// Two dates are held against the last master update: the new one before the transaction and the
// stored one inside it. With a master of 2008-05-12, moving a certificate from 2009 back to
// 2008-05-01 is refused by the first check, and moving one of 2008-05-01 on to 2009 by the second.
MiscDirectoryLists::Outcome MiscDirectoryLists::ChangeAward(qint64 awardId, const QString& awardName, int number, const QString& call,
                                                            const QString& dateText)
{
    const QString toCall = call.trimmed().toUpper();
    QString date = dateText;
    const std::optional<QDate> awardDate = ValidatedDate(m_session, date);
    if (!awardDate) {
        tell(InvalidDateText(dateText));
        return Outcome::InvalidDate;
    }
    if (IsProtected(*awardDate)) {
        tell(QStringLiteral("You cannot Change the Date of any Award whose Date is LESS THAN or EQUAL to") + CrLf
             + QStringLiteral("The Date of your Last Master Update") + CrLf + masterDateText() + CrLf + QStringLiteral("Change not Recorded!"));
        return Outcome::Protected;
    }

    qint64 callId = 0;
    QVariant holder;
    const Outcome outcome = inOneTransaction(m_session, [&] {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // The certificate itself may be the master's, whatever date it is given now.
        if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Award Date] FROM [Worked All Counties] WHERE [Award ID] = ? AND [Certificate Number] = ?"),
                             {awardId, number})
                > 0
            && IsProtected(DirectoryValues::day(rs.value(QStringLiteral("Award Date"))))) {
            tell(ProtectedRowText(), false);
            return Outcome::Protected;
        }
        // The call is matched against the current calls alone, without regard to case, and not
        // through CallIdOf as in the other award edits.
        if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = ? COLLATE NOCASE"), {toCall})
            == 0) {
            tell(NotFoundText(toCall));
            return Outcome::NotFound;
        }
        callId = rs.number(QStringLiteral("Call ID"));
        // The certificate being edited is excluded by its number. Without that, correcting just
        // the date of a station's certificate 42 would find 42 itself and be refused as a second
        // one.
        if (OpenLogRecordset(m_session, rs,
                             QStringLiteral("SELECT [Award Date], [To Call], [Call ID], [Certificate Number] FROM [Worked All Counties] "
                                            "WHERE +[Award ID] = ? AND [Call ID] = ? AND [Certificate Number] <> ?"),
                             {awardId, callId, number})
            > 0) {
            tell(QStringLiteral("Call:") + CrLf + rs.text(QStringLiteral("To Call")) + CrLf + QStringLiteral("Already has a: ") + CrLf + awardName + CrLf
                 + QStringLiteral("Number!!"));
            return Outcome::OtherNumber;
        }
        // The present holder has to be read before the update overwrites it, since that station's
        // books lose the award and need reposting too.
        holder = m_session.logDb().scalar(QStringLiteral("SELECT [Call ID] FROM [Worked All Counties] WHERE [Award ID] = ? AND [Certificate Number] = ?"),
                                          {awardId, number});
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("UPDATE [Worked All Counties] SET [Award Date] = ?, [To Call] = ?, [Call ID] = ? "
                                        "WHERE [Award ID] = ? AND [Certificate Number] = ?"),
                         {awardDate->toString(Qt::ISODate), toCall, callId, awardId, number});
        // The certificate's holder now, and the one it was taken from.
        repostAwardHolder(m_session, callId);
        // When only the date changes, the old and new holders are the same station, and one repost
        // is enough. A NULL holder has no books to follow.
        if (!holder.isNull() && holder.toLongLong() != callId)
            repostAwardHolder(m_session, holder.toLongLong());
        tx.commit();
        return Outcome::Done;
    });
    if (outcome != Outcome::Done)
        return outcome;
    // Reached only after the commit: a refusal has returned above, and a failure has been thrown.
    repostAwardHolderInMateLog(m_session);
    return Outcome::Done;
}

// The master check uses the stored date, as the caller passes none. The deletion is told last,
// after the books of both logs have followed.
MiscDirectoryLists::Outcome MiscDirectoryLists::DeleteAward(qint64 awardId, int number, const QString& call)
{
    const QString toCall = call.trimmed().toUpper();
    qint64 callId = -1;
    if (!knownCall(toCall, callId))
        return Outcome::NotFound;
    const std::optional<Outcome> refused = inOneTransaction(m_session, [&]() -> std::optional<Outcome> {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // The check and the delete share these three values, so the row whose date was tested is
        // the very row that goes.
        const QVariantList row{callId, awardId, number};
        if (OpenLogRecordset(m_session, rs,
                             QStringLiteral("SELECT [Award Date] FROM [Worked All Counties] WHERE [Call ID] = ? AND +[Award ID] = ? AND [Certificate Number] = ?"),
                             row)
                > 0
            && IsProtected(DirectoryValues::day(rs.value(QStringLiteral("Award Date"))))) {
            tell(ProtectedRowText(), false);
            return Outcome::Protected;
        }
        // Only the certificate chosen: a station may hold an older one of the master as well.
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("DELETE FROM [Worked All Counties] WHERE [Call ID] = ? AND +[Award ID] = ? AND [Certificate Number] = ?"), row);
        // After the delete and before the commit, so the books are made without this certificate,
        // or both stay as they were.
        repostAwardHolder(m_session, callId);
        tx.commit();
        return std::nullopt;
    });
    if (refused)
        return *refused;
    repostAwardHolderInMateLog(m_session);
    tell(DeletedText(toCall));
    return Outcome::Done;
}

// ---- Big rigs, YLs, silent keys

MiscDirectoryLists::Outcome MiscDirectoryLists::addFlagRow(const QString& table, const QString& kind, const QString& call,
                                                           const std::function<void(clsCountyHunter&)>& change)
{
    // The call is brought to one form here, for the lookup as well as for the texts shown, so "
    // k1abc " is told as 'K1ABC'.
    const QString shown = call.trimmed().toUpper();
    qint64 callId = -1;
    if (!knownCall(shown, callId))
        return Outcome::NotFound;
    // The YL and Big Rig books read the mark: they follow it in the same transaction, reading
    // the entries in memory, which take the mark first and are put back when it fails.
    CountyHunters::StationEntriesKept kept(m_session, callId);
    // A failure is undone in a fixed order: leaving the inner try destroys the transaction, then
    // the entries in memory are put back, and last inOneTransaction tells the books. The books
    // thus hear of the rollback when the old entries are already in place. A refusal changes
    // nothing and needs none of this.
    const std::optional<Outcome> refused = inOneTransaction(m_session, [&]() -> std::optional<Outcome> {
        try {
            Transaction tx(m_session.logDb());
            RecordSet rs;
            // A table name cannot be a bound value, so it is put into the text. The callers pass
            // fixed names; text typed by the user must not reach this argument.
            if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Call ID] FROM [%1] WHERE [Call ID] = ?").arg(table), {callId}) > 0) {
                tell(kind + quoted(shown) + QStringLiteral(" Already Exists!") + CrLf + QStringLiteral("Call: ") + quoted(shown)
                     + QStringLiteral(" Not Added!"));
                return Outcome::AlreadyThere;
            }
            OpenLogRecordset(m_session, rs, QStringLiteral("INSERT INTO [%1] ([Call ID]) VALUES (?)").arg(table), {callId});
            // Must stand before the repost, because the books take the mark from the entries in
            // memory and would otherwise be made with the old one.
            updateEntries(callId, change);
            CountyHunters::RepostStationBooksInUserLog(m_session, callId);
            tx.commit();
            return std::nullopt;
        } catch (...) {
            kept.putBack();
            throw;
        }
    });
    if (refused)
        return *refused;
    // The team mate's log is outside the transaction above, so it follows only when the mark is
    // stored for good.
    CountyHunters::RepostStationBooksInMateLog(m_session);
    tell(kind + quoted(shown) + QStringLiteral(" Has Been Added!"));
    return Outcome::Done;
}

MiscDirectoryLists::Outcome MiscDirectoryLists::deleteFlagRow(const QString& table, const QString& call,
                                                              const std::function<void(clsCountyHunter&)>& change)
{
    // Serves the big rigs, the YLs and the silent keys alike; change clears what the matching add
    // had set in the entries.
    const QString shown = call.trimmed().toUpper();
    qint64 callId = -1;
    if (!knownCall(shown, callId))
        return Outcome::NotFound;
    // The YL and Big Rig books read the mark: they follow it in the same transaction, as above.
    const bool booksReadIt = table != QLatin1String("Silent Keys");
    // Takes the state of the station's entries before anything is changed, so it has to stand
    // ahead of updateEntries. It is needed for silent keys too, as their entries also change
    // before the commit.
    CountyHunters::StationEntriesKept kept(m_session, callId);
    inOneTransaction(m_session, [&] {
        try {
            Transaction tx(m_session.logDb());
            RecordSet rs;
            OpenLogRecordset(m_session, rs, QStringLiteral("DELETE FROM [%1] WHERE [Call ID] = ?").arg(table), {callId});
            updateEntries(callId, change);
            // Taking away a silent key date touches no book, so for that table the costly repost
            // is left out here and for the team mate's log.
            if (booksReadIt)
                CountyHunters::RepostStationBooksInUserLog(m_session, callId);
            tx.commit();
        } catch (...) {
            kept.putBack();
            throw;
        }
    });
    if (booksReadIt)
        CountyHunters::RepostStationBooksInMateLog(m_session);
    tell(DeletedText(shown));
    return Outcome::Done;
}

MiscDirectoryLists::Outcome MiscDirectoryLists::AddBigRig(const QString& call)
{
    // A new big rig is active ([Inactive] is No).
    return addFlagRow(QStringLiteral("Big Rigs"), QStringLiteral("Big Rig Call: "), call, [](clsCountyHunter& e) {
        e.setIsBigRig(true);
        e.setBigRigActive(true);
    });
}

// Both marks are cleared together, so an entry cannot stay active as a big rig once it has left
// the list.
MiscDirectoryLists::Outcome MiscDirectoryLists::DeleteBigRig(const QString& call)
{
    return deleteFlagRow(QStringLiteral("Big Rigs"), call, [](clsCountyHunter& e) {
        e.setIsBigRig(false);
        e.setBigRigActive(false);
    });
}

// A call the directory lacks matches no row and changes no entry. The result is Done in either
// case, and nothing is told.
MiscDirectoryLists::Outcome MiscDirectoryLists::SetBigRigActive(const QString& call, bool active)
{
    const QString shown = call.trimmed().toUpper();
    const qint64 callId = CallIdOf(shown);
    {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // The column holds the opposite of the argument: active true stores 0, active false stores
        // 1.
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("UPDATE [Big Rigs] SET [Inactive] = ? WHERE [Call ID] IN "
                                        "(SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = ? COLLATE NOCASE)"),
                         {active ? 0 : 1, shown});
        tx.commit();
    }
    // The entries change only after the commit, so a failing statement leaves them untouched and
    // there is nothing to put back. The -1 of an unknown call is kept away from the scan.
    if (callId != -1)
        updateEntries(callId, [active](clsCountyHunter& e) { e.setBigRigActive(active); });
    return Outcome::Done;
}

MiscDirectoryLists::Outcome MiscDirectoryLists::AddYL(const QString& call)
{
    return addFlagRow(QStringLiteral("YLs"), QStringLiteral("YL Call: "), call, [](clsCountyHunter& e) { e.setIsYl(true); });
}

MiscDirectoryLists::Outcome MiscDirectoryLists::DeleteYL(const QString& call)
{
    return deleteFlagRow(QStringLiteral("YLs"), call, [](clsCountyHunter& e) { e.setIsYl(false); });
}

// Writes its own insert, as addFlagRow stores a Call ID alone and this row needs a date. No books
// are reposted, in line with deleteFlagRow, which treats the silent keys as a mark the books do
// not read.
MiscDirectoryLists::Outcome MiscDirectoryLists::AddSilentKey(const QString& call, const QString& dateText)
{
    const QString shown = call.trimmed().toUpper();
    qint64 callId = -1;
    if (!knownCall(shown, callId))
        return Outcome::NotFound;
    QString date = dateText;
    const std::optional<QDate> keyDate = ValidatedDate(m_session, date);
    if (!keyDate) {
        tell(QStringLiteral("Invalid Date: ") + dateText);
        return Outcome::InvalidDate;
    }
    {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // One row for each station: an existing silent key is refused here, and its date is
        // altered through ChangeSilentKey.
        if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Call ID] FROM [Silent Keys] WHERE [Call ID] = ?"), {callId}) > 0) {
            tell(QStringLiteral("Silent Key: ") + quoted(shown) + QStringLiteral(" Already Exists!") + CrLf + QStringLiteral("Call: ") + quoted(shown)
                 + QStringLiteral(" Not Added!"));
            return Outcome::AlreadyThere;
        }
        OpenLogRecordset(m_session, rs, QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (?, ?)"),
                         {callId, keyDate->toString(Qt::ISODate)});
        tx.commit();
    }
    // Runs after the commit, so the entries never show a date the table did not take.
    updateEntries(callId, [d = *keyDate](clsCountyHunter& e) { e.setSilentKeyDateValue(d); });
    tell(QStringLiteral("Silent Key: ") + quoted(shown) + QStringLiteral(" Has Been Added!"));
    return Outcome::Done;
}

// The date is checked before the call, the other way round from AddSilentKey, so when both are
// wrong the user hears of the date.
MiscDirectoryLists::Outcome MiscDirectoryLists::ChangeSilentKey(const QString& call, const QString& dateText)
{
    const QString shown = call.trimmed().toUpper();
    QString date = dateText;
    const std::optional<QDate> keyDate = ValidatedDate(m_session, date);
    if (!keyDate) {
        tell(InvalidDateText(dateText));
        return Outcome::InvalidDate;
    }
    qint64 callId = -1;
    if (!knownCall(shown, callId))
        return Outcome::NotFound;
    {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        OpenLogRecordset(m_session, rs, QStringLiteral("UPDATE [Silent Keys] SET [Silent Key Date] = ? WHERE [Call ID] = ?"),
                         {keyDate->toString(Qt::ISODate), callId});
        tx.commit();
    }
    updateEntries(callId, [d = *keyDate](clsCountyHunter& e) { e.setSilentKeyDateValue(d); });
    return Outcome::Done;
}

// A null date in the entry is what marks a station as not being a silent key.
MiscDirectoryLists::Outcome MiscDirectoryLists::DeleteSilentKey(const QString& call)
{
    return deleteFlagRow(QStringLiteral("Silent Keys"), call, [](clsCountyHunter& e) { e.setSilentKeyDateValue(QDate()); });
}

// ---- Teams

MiscDirectoryLists::Outcome MiscDirectoryLists::AddTeam(const QString& call1, const QString& call2)
{
    const QString first = call1.trimmed().toUpper();
    const QString second = call2.trimmed().toUpper();
    const qint64 id1 = CallIdOf(first);
    const qint64 id2 = CallIdOf(second);
    // Stops at the first call that is missing, so with two unknown calls only the first is told.
    for (const auto& [call, id] : {std::pair{first, id1}, std::pair{second, id2}}) {
        if (id == -1) {
            tell(NotFoundText(call));
            return Outcome::NotFound;
        }
    }
    {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        bool inTeam = false;
        // Unlike the loop above, this one runs to the end: if both stations are in teams, both are
        // told before the edit is refused.
        for (const auto& [call, id] : {std::pair{first, id1}, std::pair{second, id2}}) {
            // A station may stand on either side of a team, so its ID is bound twice, once for
            // each member column.
            if (OpenLogRecordset(m_session, rs, QStringLiteral("SELECT [Team Member 1 ID] FROM [Teams] WHERE [Team Member 1 ID] = ? OR [Team Member 2 ID] = ?"),
                                 {id, id})
                > 0) {
                tell(QStringLiteral("Call: ") + quoted(call) + QStringLiteral(" Is Already Part Of A Team!") + CrLf + QStringLiteral("Delete other team first"),
                     false);
                inTeam = true;
            }
        }
        if (inTeam)
            return Outcome::InTeam;
        // The calls are stored as text beside the IDs, but Rows and the checks here go by the IDs.
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES (?, ?, ?, ?)"),
                         {first, second, id1, id2});
        tx.commit();
    }
    // The members are entered in memory only once the row is committed; a refusal or failure above
    // leaves the directory as it was.
    CountyHunters::AddTeamMembers(m_session, first, second, id1, id2);
    tell(QStringLiteral("Team Members: '") + first + QStringLiteral(" & ") + second + QStringLiteral("' Has Been Added!"));
    return Outcome::Done;
}

// Only the first call has to be known. If the second is missing from the directory its ID is -1,
// and the team is still found through the first.
MiscDirectoryLists::Outcome MiscDirectoryLists::DeleteTeam(const QString& call1, const QString& call2)
{
    const QString first = call1.trimmed().toUpper();
    const QString second = call2.trimmed().toUpper();
    const qint64 id1 = CallIdOf(first);
    if (id1 == -1) {
        tell(NotFoundText(first));
        return Outcome::NotFound;
    }
    const qint64 id2 = CallIdOf(second);
    {
        Transaction tx(m_session.logDb());
        RecordSet rs;
        // The numbered parameters let two bound values fill four places. The condition takes out
        // every team in which either station stands, on either side, and not just the row that
        // pairs the two. As AddTeam keeps a station to one team, that is normally the single row
        // of the pair.
        OpenLogRecordset(m_session, rs,
                         QStringLiteral("DELETE FROM [Teams] WHERE [Team Member 1 ID] = ?1 OR [Team Member 2 ID] = ?1 "
                                        "OR [Team Member 1 ID] = ?2 OR [Team Member 2 ID] = ?2"),
                         {id1, id2});
        tx.commit();
    }
    // The directory follows after the commit. Unlike the other deletions, this one tells nothing
    // on success; the caller has only the outcome to go by.
    CountyHunters::RemoveTeamMembers(m_session, first, second);
    return Outcome::Done;
}
