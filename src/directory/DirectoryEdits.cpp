// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryEdits.h"
#include "core/CallIds.h"
#include "core/CallSignCheck.h"
#include "core/Schema.h"
#include "core/RecordRunners.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AddedCallsRepair.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/StationQsoBooks.h"
#include "platform/Clock.h"
#include "platform/RecordSet.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <optional>
#include <stdexcept>
#include <vector>

namespace CountyHunters {

namespace {

[[noreturn]] void refuse(const QString& message)
{
    throw std::invalid_argument(message.toStdString());
}

// The number to store for a phone text; refuses text that is no phone number.
qint64 phoneToStore(const QString& text, const char* which)
{
    const auto n = clsCountyHunter::PhoneDigits(text);
    if (!n)
        refuse(QStringLiteral("The %1 '%2' is not a phone number").arg(QLatin1String(which), text));
    return *n;
}

// Texts longer than their field are refused before anything is written: SQLite would store
// them whole, and every screen and report that trusts the field's width would then be wrong.
void checkWidths(std::initializer_list<std::pair<const char*, QString>> fields)
{
    const Schema::Table* table = Schema::findCommonTable(QStringLiteral("County Hunters"));
    for (const auto& [name, value] : fields) {
        const Schema::Column* column = table ? table->column(QLatin1String(name)) : nullptr;
        if (column && column->size > 0 && value.size() > column->size)
            refuse(QStringLiteral("The %1 '%2' is longer than %3 characters")
                       .arg(QString::fromLatin1(name).toLower(), CallSignCheck::shown(value))
                       .arg(column->size));
    }
}

void checkRecordWidths(const clsCountyHunter& r)
{
    checkWidths({{"First Name", r.FirstName()},
                 {"Middle Initial", r.MiddleInitial()},
                 {"Last Name", r.LastName()},
                 {"Address", r.Address()},
                 {"Address DX", r.AddressDX()},
                 {"City", r.City()},
                 {"State", r.State()},
                 {"Zip", r.ZipCode()},
                 {"Home County", r.HomeCounty()},
                 {"E Mail Address", r.EmailAddress()}});
}

bool isPrivate(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Private"), Qt::CaseInsensitive) == 0;
}

QDate today(Session& session)
{
    return session.clock().nowLocal().date();
}

bool hasRow(Session& session, const QString& sql, const QVariantList& params)
{
    RecordSet rs;
    return OpenLogRecordset(session, rs, sql, params) > 0;
}

// A [YLs] or [Big Rigs] row present exactly when wanted.
void setFlagRow(Session& session, const QString& table, qint64 callId, bool wanted)
{
    const QString name = SchemaNames::QuoteTableName(table);
    RecordSet rs;
    if (wanted) {
        if (!hasRow(session, QStringLiteral("SELECT [Call ID] FROM %1 WHERE [Call ID] = ?").arg(name), {callId})) {
            // A new big rig is on the road: its Inactive flag is stored, not left Null.
            const QString sql = table == QLatin1String("Big Rigs")
                                    ? QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 0)")
                                    : QStringLiteral("INSERT INTO %1 ([Call ID]) VALUES (?)").arg(name);
            OpenLogRecordset(session, rs, sql, {callId});
        }
    } else {
        OpenLogRecordset(session, rs, QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(name), {callId});
    }
}

// The marks of every directory entry of the station, and of the user's own record when it is his.
void setMarks(Session& session, qint64 callId, bool yl, bool bigRig)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    const colCountyHunters& dir = directory.directory();
    for (int i = 0; i < dir.Count(); ++i) {
        if (dir.CallIdAt(i) == callId) {
            dir.at(i).setIsYl(yl);
            dir.at(i).setIsBigRig(bigRig);
        }
    }
    if (directory.own().CallID() == callId) {
        directory.own().setIsYl(yl);
        directory.own().setIsBigRig(bigRig);
    }
}

// A cell or work phone row of the station: updated when present, added when not.
void setAdditionalPhone(Session& session, qint64 callId, const QString& type, qint64 number)
{
    RecordSet rs;
    if (hasRow(session, QStringLiteral("SELECT [Call ID] FROM [Additional Phones] WHERE [Call ID] = ? AND [Phone Type] = ?"), {callId, type}))
        OpenLogRecordset(session, rs,
                         QStringLiteral("UPDATE [Additional Phones] SET [Phone Number] = ? WHERE [Call ID] = ? AND [Phone Type] = ?"),
                         {number, callId, type});
    else
        OpenLogRecordset(session, rs, QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (?, ?, ?)"),
                         {callId, number, type});
}

// Takes every entry of the station out of the directory: its own and its previous calls.
void removeEntries(colCountyHunters& dir, qint64 callId)
{
    for (int i = dir.Count() - 1; i >= 0; --i) {
        if (dir.CallIdAt(i) == callId)
            dir.RemoveAt(i);
    }
}

// The other logs of the data folder than currentLog.
QStringList otherLogs(Session& session, const QString& currentLog)
{
    QStringList logs = LogsOfDataFolder(session);
    const QString current = QFileInfo(currentLog).absoluteFilePath();
    logs.removeIf([&](const QString& log) { return log == current; });
    return logs;
}

// The call a log of the data folder is named after ("County Hunter - <call>.mdb").
QString LogCallOf(const QString& path)
{
    return QFileInfo(path).completeBaseName().mid(QStringLiteral("County Hunter - ").size());
}

// Why another log of the folder cannot take part in the replacement (not writable, no database,
// not sound), opened on a connection of its own; nothing when it can.
std::optional<QString> unusableLog(const QString& path)
{
    if (!QFileInfo(path).isWritable())
        return QStringLiteral("the file cannot be written");
    try {
        SqliteDatabase db(path, SqliteDatabase::Mode::ReadWrite);
        const QString verdict = db.scalar(QStringLiteral("PRAGMA quick_check")).toString();
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("the file is damaged (%1)").arg(verdict);
    } catch (const SqliteError& e) {
        return e.message();
    }
    return std::nullopt;
}

// The QSOs of a station handed to another one in a log, with the new-call problem rows of the
// old call, in the caller's transaction; the books of the log are left to the caller. Returns the
// number of QSOs moved.
qint64 moveQsosOnly(SqliteDatabase& log, qint64 fromCallId, qint64 toCallId, const QString& toCall)
{
    if (!log.tableExists(QStringLiteral("QSO - Master")))
        return 0;
    return log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ?, [Call] = ? WHERE [Call ID] = ?"), {toCallId, toCall, fromCallId});
}

void dropNewCallProblems(SqliteDatabase& log, const QString& oldCall)
{
    if (log.tableExists(QStringLiteral("QSO - Problems")))
        log.deleteWhere(QStringLiteral("QSO - Problems"), QStringLiteral("[Problem Data] = ?"), {oldCall});
}

// Inside a catch: the failure again, naming the log it happened in.
[[noreturn]] void rethrowNaming(const QString& log)
{
    try {
        throw;
    } catch (const SqliteError& e) {
        throw SqliteError(e.code(), QStringLiteral("%1: %2").arg(QFileInfo(log).fileName(), e.message()), e.sql());
    }
}

// The master station's entries as the moved marks and team rows leave them, kept so that a
// rolled-back replacement can put the directory back.
class DirectoryFollow
{
public:
    DirectoryFollow(colCountyHunters& dir, qint64 oldCallId, qint64 newCallId, const QString& newCall)
    {
        bool yl = false, bigRig = false, bigRigActive = false;
        for (const auto& entry : dir) {
            if (entry->CallID() == oldCallId) {
                yl = yl || entry->IsYl();
                bigRig = bigRig || entry->IsBigRig();
                bigRigActive = bigRigActive || entry->BigRigActive();
            }
        }
        for (const auto& entry : dir) {
            if (entry->CallID() == newCallId) {
                m_kept.push_back({entry, entry->IsYl(), entry->IsBigRig(), entry->BigRigActive(), entry->TeamMateID(), entry->TeamMateCall()});
                if (yl)
                    entry->setIsYl(true);
                if (bigRig && !entry->IsBigRig()) {
                    entry->setIsBigRig(true);
                    entry->setBigRigActive(bigRigActive);
                }
            } else if (entry->TeamMateID() == oldCallId) {
                m_kept.push_back({entry, entry->IsYl(), entry->IsBigRig(), entry->BigRigActive(), entry->TeamMateID(), entry->TeamMateCall()});
            }
            // The team rows moved to the master station; so do the team mates in memory.
            if (entry->TeamMateID() == oldCallId) {
                entry->setTeamMateID(newCallId);
                entry->setTeamMateCall(newCall);
            }
        }
    }

    void putBack()
    {
        for (const Kept& k : m_kept) {
            k.entry->setIsYl(k.yl);
            k.entry->setIsBigRig(k.bigRig);
            k.entry->setBigRigActive(k.bigRigActive);
            k.entry->setTeamMateID(k.teamMateId);
            k.entry->setTeamMateCall(k.teamMateCall);
        }
    }

private:
    struct Kept
    {
        std::shared_ptr<clsCountyHunter> entry;
        bool yl;
        bool bigRig;
        bool bigRigActive;
        qint64 teamMateId;
        QString teamMateCall;
    };
    std::vector<Kept> m_kept;
};

} // namespace

qint64 GetNextCallID(Session& session)
{
    return CallIds::NextCallID(session);
}

qint64 AddNew(Session& session, clsCountyHunter& record, qint64& callId, bool yl, bool bigRig)
{
    const QString call = record.CurrentCall().trimmed();
    if (call.isEmpty())
        refuse(QStringLiteral("A call is needed to add a station to the directory"));
    if (const auto problem = CallSignCheck::problem(call))
        refuse(*problem);
    checkRecordWidths(record);
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    if (dir.contains(call))
        refuse(QStringLiteral("The directory already holds the call '%1'").arg(call));
    const qint64 phone = phoneToStore(record.PhoneNumber(), "phone number");
    const QDate updated = today(session);
    const QString alias = clsCountyHunter::GetSoundsLikeAlias(call);

    qint64 id = callId;
    {
        Transaction tx(session.logDb());
        if (id == 0)
            id = GetNextCallID(session);
        RecordSet rs;
        OpenLogRecordset(session, rs,
                         QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Middle Initial], "
                                        "[Last Name], [Address], [Address DX], [City], [State], [Zip], [Home County], [Phone Number], "
                                        "[E Mail Address], [Date Of Last Update], [Sounds Like Alias]) "
                                        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         {id, call, record.FirstName(), record.MiddleInitial(), record.LastName(), record.Address(), record.AddressDX(),
                          record.City(), record.State(), record.ZipCode(), record.HomeCounty(), phone, record.EmailAddress(),
                          updated.toString(Qt::ISODate), alias});
        setFlagRow(session, QStringLiteral("YLs"), id, yl);
        setFlagRow(session, QStringLiteral("Big Rigs"), id, bigRig);
        CallIds::NoteCallIdGiven(session, id);
        tx.commit();
    }

    callId = id;
    record.setCallID(id);
    record.setCurrentCall(call);
    record.setDateOfLastUpdate(updated);
    if (record.PhoneNumber().isEmpty())
        record.setPhoneNumber(QStringLiteral("0"));
    record.setSoundsLikeAlias(alias);
    record.setCallKey(call);
    record.GetComboType(call);
    record.setStartingDate(clsCountyHunter::NeverReassigned());
    record.setBigRigActive(false);
    record.setTeamMateCall(QString());

    auto entry = std::make_shared<clsCountyHunter>(record);
    entry->setDistrict(QString());
    entry->setZELORExpirationDate(QDate());
    entry->setStars(QStringLiteral("0"));
    entry->setIsYl(yl);
    entry->setIsBigRig(bigRig);
    entry->setBigRigActive(false);
    entry->setTeamMateCall(QString());
    entry->setTeamMateID(0);
    entry->setCallCaption(QString());
    entry->setSlashPosition(0);
    dir.Add(std::move(entry), call);
    return id;
}

void Change(Session& session, clsCountyHunter& record, bool yl, bool bigRig, ContactFields contact)
{
    const qint64 id = record.CallID();
    const bool writeContact = contact == ContactFields::Write;
    checkRecordWidths(record);
    const bool keepPhone = !writeContact || isPrivate(record.PhoneNumber());
    const qint64 phone = keepPhone ? 0 : phoneToStore(record.PhoneNumber(), "phone number");
    // A blank (0) or private cell or work number leaves its stored row as it is.
    const bool setCell = writeContact && !record.PhoneNumberCell().isEmpty() && !isPrivate(record.PhoneNumberCell());
    const bool setWork = writeContact && !record.PhoneNumberWork().isEmpty() && !isPrivate(record.PhoneNumberWork());
    const qint64 cell = setCell ? phoneToStore(record.PhoneNumberCell(), "cell phone number") : 0;
    const qint64 work = setWork ? phoneToStore(record.PhoneNumberWork(), "work phone number") : 0;
    const QDate updated = today(session);

    // The books read the marks: they follow a change of either.
    const bool marksChange = hasRow(session, QStringLiteral("SELECT [Call ID] FROM [YLs] WHERE [Call ID] = ?"), {id}) != yl
                             || hasRow(session, QStringLiteral("SELECT [Call ID] FROM [Big Rigs] WHERE [Call ID] = ?"), {id}) != bigRig;
    QString currentCall;
    // The marks and the books of the user's log that read them are stored together: the entries
    // in memory, which the books read, take the new marks inside the transaction and are put
    // back when it fails.
    StationEntriesKept kept(session, id);
    try {
        Transaction tx(session.logDb());
        RecordSet rs;
        QString sql = QStringLiteral("UPDATE [County Hunters] SET [First Name] = ?, [Middle Initial] = ?, [Last Name] = ?, [Address] = ?, "
                                     "[Address DX] = ?, [City] = ?, [State] = ?, [Zip] = ?, [Home County] = ?, ");
        QVariantList params{record.FirstName(), record.MiddleInitial(), record.LastName(), record.Address(), record.AddressDX(),
                            record.City(),      record.State(),         record.ZipCode(),  record.HomeCounty()};
        if (!keepPhone) {
            sql += QStringLiteral("[Phone Number] = ?, ");
            params << phone;
        }
        // A private address shows as "Private": that word is no address to store.
        if (writeContact && !isPrivate(record.EmailAddress())) {
            sql += QStringLiteral("[E Mail Address] = ?, ");
            params << record.EmailAddress();
        }
        sql += QStringLiteral("[Date Of Last Update] = ? WHERE [Call ID] = ?");
        params << updated.toString(Qt::ISODate) << id;
        OpenLogRecordset(session, rs, sql, params);

        if (OpenLogRecordset(session, rs, QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = ?"), {id}) == 0)
            throw std::runtime_error(QStringLiteral("The directory has no station with the Call ID %1").arg(id).toStdString());
        currentCall = rs.text(QStringLiteral("Current Call")).trimmed();

        if (setCell && cell != 0)
            setAdditionalPhone(session, id, QStringLiteral("Cell"), cell);
        if (setWork && work != 0)
            setAdditionalPhone(session, id, QStringLiteral("Work"), work);
        setFlagRow(session, QStringLiteral("YLs"), id, yl);
        setFlagRow(session, QStringLiteral("Big Rigs"), id, bigRig);
        if (marksChange) {
            setMarks(session, id, yl, bigRig);
            RepostStationBooksInUserLog(session, id);
        }
        tx.commit();
    } catch (...) {
        kept.putBack();
        if (marksChange)
            StationBooksRolledBack(session);
        throw;
    }

    record.setCurrentCall(currentCall);
    if (record.PhoneNumber().isEmpty())
        record.setPhoneNumber(QStringLiteral("0"));
    const auto entry = CountyHunterDirectory::of(session).directory().find(currentCall);
    if (!writeContact && entry) {
        record.setPhoneNumber(entry->PhoneNumber());
        record.setEmailAddress(entry->EmailAddress());
    }
    // Only this station's own entry: a call the directory lacks must not change the placeholder.
    if (entry) {
        entry->setFirstName(record.FirstName());
        entry->setMiddleInitial(record.MiddleInitial());
        entry->setLastName(record.LastName());
        entry->setAddress(record.Address());
        entry->setAddressDX(record.AddressDX());
        entry->setCity(record.City());
        entry->setState(record.State());
        entry->setZipCode(record.ZipCode());
        entry->setHomeCounty(record.HomeCounty());
        entry->setPhoneNumber(record.PhoneNumber());
        entry->setEmailAddress(record.EmailAddress());
        entry->setDateOfLastUpdate(updated);
        entry->setIsYl(yl);
        entry->setIsBigRig(bigRig);
    }
    if (marksChange)
        RepostStationBooksInMateLog(session);
}

namespace {

// The station's books in one log. The log's owner's own marks and awards move whole books (the
// windows of his series, his self credit): they are made as Recalculate makes them. Another
// station's move the rows its QSOs can touch: they are posted again.
void repostStationIn(StationQsoBooks& books, const QString& logCall, qint64 logCallId, qint64 ownerId, qint64 callId)
{
    if (callId == ownerId)
        books.RebuildOwnerBooks(logCall, logCallId);
    else
        books.RepostQsos(logCall, logCallId, callId);
}

// The team mate's call when this session keeps the books of his log, else empty.
QString mateLogCall(Session& session)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    const QString mate = directory.own().TeamMateCall().trimmed();
    if (!directory.stationQsoBooks() || mate.isEmpty() || mate.compare(session.currentCall().trimmed(), Qt::CaseInsensitive) == 0
        || !QFileInfo::exists(session.logPath(mate)))
        return {};
    return mate;
}

} // namespace

void RepostStationBooksInUserLog(Session& session, qint64 callId)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    StationQsoBooks* books = directory.stationQsoBooks();
    if (!books)
        return;
    // The team mate's log is a file of its own: what its books owe is noted there, and kept,
    // before this change can commit.
    if (const QString mate = mateLogCall(session); !mate.isEmpty()) {
        SqliteDatabase& log = session.logDb(mate);
        try {
            books->NoteStationQsos(mate, directory.logOwnerCallId(mate), callId);
        } catch (...) {
            rethrowNaming(log.path());
        }
    }
    repostStationIn(*books, session.currentCall(), session.currentCallId(), directory.logOwnerCallId(session.currentCall()), callId);
}

void RepostStationBooksInMateLog(Session& session)
{
    const QString mate = mateLogCall(session);
    if (mate.isEmpty())
        return;
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    StationQsoBooks* books = directory.stationQsoBooks();
    SqliteDatabase& log = session.logDb(mate);
    try {
        books->FinishNotedQsos(mate, directory.logOwnerCallId(mate));
    } catch (...) {
        books->RolledBack();
        rethrowNaming(log.path());
    }
}

void StationBooksRolledBack(Session& session)
{
    if (StationQsoBooks* books = CountyHunterDirectory::of(session).stationQsoBooks())
        books->RolledBack();
}

void RepostStationBooks(Session& session, qint64 callId)
{
    if (!CountyHunterDirectory::of(session).stationQsoBooks())
        return;
    SqliteDatabase& log = session.logDb();
    try {
        Transaction tx(log);
        RepostStationBooksInUserLog(session, callId);
        tx.commit();
    } catch (...) {
        StationBooksRolledBack(session);
        rethrowNaming(log.path());
    }
    RepostStationBooksInMateLog(session);
}

StationEntriesKept::StationEntriesKept(Session& session, qint64 callId)
    : m_session(session)
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    const colCountyHunters& dir = directory.directory();
    for (int i = 0; i < dir.Count(); ++i) {
        if (dir.CallIdAt(i) == callId)
            m_entries.push_back({i, dir.at(i)});
    }
    if (directory.own().CallID() == callId)
        m_own = directory.own();
}

void StationEntriesKept::putBack()
{
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    const colCountyHunters& dir = directory.directory();
    for (const auto& [at, entry] : m_entries) {
        if (at < dir.Count())
            dir.at(at) = entry;
    }
    if (m_own)
        directory.own() = *m_own;
}

void DeleteCall(Session& session, qint64 callId)
{
    if (callId < 1)
        refuse(QStringLiteral("The Call ID %1 cannot be deleted").arg(callId));
    if (callId >= CallIds::FirstUserCallId) {
        const AddedStationHolds holds = HoldsOfAddedStations(session, {callId});
        if (!holds.unreadable.isEmpty() || holds.stations.value(callId).heldEvenByHand())
            refuse(QStringLiteral("The station of Call ID %1 is still used").arg(callId));
    }
    {
        Transaction tx(session.logDb());
        RecordSet rs;
        OpenLogRecordset(session, rs, QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] = ?"), {callId});
        for (const CallIds::StationReference& ref : CallIds::StationReferences()) {
            if (ref.ownMark)
                OpenLogRecordset(session, rs,
                                 QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ?").arg(SchemaNames::QuoteTableName(QLatin1String(ref.table))),
                                 {callId});
        }
        tx.commit();
    }
    RemoveEntries(session, callId);
}

void RemoveEntries(Session& session, qint64 callId)
{
    removeEntries(CountyHunterDirectory::of(session).directory(), callId);
}

QStringList ReplaceNewCall(Session& session, const QString& newCall, const QString& oldCall, qint64 newCallId, qint64 oldCallId)
{
    const QString to = newCall.trimmed();
    const QString from = oldCall.trimmed();
    if (to.isEmpty() || from.isEmpty() || newCallId < 1 || oldCallId < 1 || newCallId == oldCallId)
        refuse(QStringLiteral("'%1' (%2) cannot replace '%3' (%4)").arg(to).arg(newCallId).arg(from).arg(oldCallId));

    SqliteDatabase& db = session.logDb();
    session.setCurrentConnection(session.logPath());
    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    colCountyHunters& dir = directory.directory();
    // The books of every log follow its QSOs: the user's and the team mate's through this
    // session's books, any other log's through books kept as its owner keeps them.
    StationQsoBooks* books = directory.stationQsoBooks();
    const QString mate = directory.own().TeamMateCall().trimmed();
    const QString mateLog = books && !mate.isEmpty() ? QFileInfo(session.logPath(mate)).absoluteFilePath() : QString();
    const QString common = SchemaNames::QuoteSchemaName(QLatin1String(Session::CommonSchema));

    // Every log of the folder names the directory's stations, so the QSOs of each move. A log
    // that cannot be used is left out and named.
    QStringList skipped;
    QStringList others;
    bool mateTakesPart = false;
    for (const QString& log : otherLogs(session, db.path())) {
        if (const auto problem = unusableLog(log)) {
            skipped << QStringLiteral("%1: %2").arg(QFileInfo(log).fileName(), *problem);
            continue;
        }
        if (log == mateLog)
            mateTakesPart = true;
        else
            others << log;
    }

    // The user's log with the shared database first, in one transaction: the rows naming the
    // station move to the master station before any book is posted again, so that the books of
    // every log see its marks and awards. Each other log then changes in a transaction of its
    // own, one after another, so a folder may hold any number of them. One that fails while it
    // changes stops the replacement: the logs before it keep their change, whole, and the added
    // station stays until the replacement is made again, which finishes it.
    {
        DirectoryFollow follow(dir, oldCallId, newCallId, to);
        try {
            Transaction tx(db);
            // Its own marks unless the master station has that mark already (then the added one
            // goes), the others as they are. Teams carry the call too and are moved below.
            for (const CallIds::StationReference& ref : CallIds::StationReferences()) {
                const QString table = QLatin1String(ref.table);
                if (table == QLatin1String("Teams") || !db.tableExists(table, QLatin1String(Session::CommonSchema)))
                    continue;
                const QString quoted = common + QLatin1Char('.') + SchemaNames::QuoteTableName(table);
                const QString field = QStringLiteral("[%1]").arg(QLatin1String(ref.field));
                if (ref.ownMark) {
                    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ? AND NOT EXISTS (SELECT 1 FROM %1 WHERE %2 = ?)").arg(quoted, field),
                            {newCallId, oldCallId, newCallId});
                    db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(quoted, field), {oldCallId});
                } else {
                    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(quoted, field), {newCallId, oldCallId});
                }
            }
            db.exec(QStringLiteral("UPDATE %1.[Teams] SET [Team Member 1 ID] = ?, [Call 1] = ? WHERE [Team Member 1 ID] = ?").arg(common),
                    {newCallId, to, oldCallId});
            db.exec(QStringLiteral("UPDATE %1.[Teams] SET [Team Member 2 ID] = ?, [Call 2] = ? WHERE [Team Member 2 ID] = ?").arg(common),
                    {newCallId, to, oldCallId});
            if (books)
                books->MoveQsos(session.currentCall(), session.currentCallId(), oldCallId, newCallId, to);
            else
                moveQsosOnly(db, oldCallId, newCallId, to);
            dropNewCallProblems(db, from);
            tx.commit();
        } catch (...) {
            follow.putBack();
            if (books)
                books->RolledBack();
            rethrowNaming(db.path());
        }
    }

    if (mateTakesPart) {
        SqliteDatabase& mateDb = session.logDb(mate);
        try {
            Transaction tx(mateDb);
            books->MoveQsos(mate, directory.logOwnerCallId(mate), oldCallId, newCallId, to);
            dropNewCallProblems(mateDb, from);
            tx.commit();
        } catch (...) {
            books->RolledBack();
            rethrowNaming(mateLog);
        }
    }

    // Another log's owner is the station whose call names the file; a log whose owner the
    // directory does not know cannot have its books posted: its QSOs move alone and the user is
    // told to Recalculate it.
    QStringList booksKept;
    for (const QString& log : others) {
        const QString ownerCall = LogCallOf(log);
        const auto owner = dir.find(ownerCall.trimmed());
        const qint64 ownerId = owner ? owner->CallID() : 0;
        try {
            const auto moveIn = [&](SqliteDatabase& other, StationQsoBooks& ownerBooks) {
                if (!other.tableExists(QStringLiteral("QSO - Master")))
                    return;
                try {
                    ownerBooks.MoveQsos(ownerCall, ownerId, oldCallId, newCallId, to);
                    dropNewCallProblems(other, from);
                } catch (...) {
                    ownerBooks.RolledBack();
                    throw;
                }
            };
            if (books && ownerId > 0 && books->WithLogOwner(ownerCall, ownerId, moveIn))
                continue;
            SqliteDatabase other(log);
            Transaction tx(other);
            const qint64 moved = moveQsosOnly(other, oldCallId, newCallId, to);
            dropNewCallProblems(other, from);
            tx.commit();
            if (moved > 0)
                booksKept << QFileInfo(log).fileName();
        } catch (...) {
            rethrowNaming(log);
        }
    }

    // The QSOs of a log left out still carry the old Call ID: its station stays, so that ID is
    // never given to another call, until the replacement is made again.
    if (skipped.isEmpty()) {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM %1.[County Hunters] WHERE [Call ID] = ?").arg(common), {oldCallId});
        tx.commit();
        removeEntries(dir, oldCallId);
    }
    if (!skipped.isEmpty() || !booksKept.isEmpty())
        session.prompt().tell(session.appTitle(), ReplacedLogsText(to, from, skipped, booksKept), Prompt::Icon::Exclamation);
    return skipped;
}

QString ReplacedLogsText(const QString& newCall, const QString& oldCall, const QStringList& skipped, const QStringList& booksKept)
{
    QStringList parts;
    if (!skipped.isEmpty())
        parts << QStringLiteral("The QSOs of '%1' now carry '%2' in every log of the data folder except these, which could not "
                                "be opened:\r\n")
                         .arg(oldCall, newCall)
                     + skipped.join(QStringLiteral("\r\n"))
                     + QStringLiteral("\r\n\r\n'%1' stays in the directory until those logs can be opened and the replacement is made again.")
                           .arg(oldCall);
    if (!booksKept.isEmpty())
        parts << QStringLiteral("The QSOs of '%1' now carry '%2' in these logs too, but their books are as they were:\r\n").arg(oldCall, newCall)
                     + booksKept.join(QStringLiteral("\r\n"))
                     + QStringLiteral("\r\n\r\nSign in with the call of each and Recalculate its books.");
    return parts.join(QStringLiteral("\r\n\r\n"));
}

} // namespace CountyHunters
