// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/UpdateFromMaster.h"
#include "core/CountyVariants.h"
#include "core/DataModes.h"
#include "core/MasterFiles.h"
#include "core/MasterTables.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/CountyHunterMerge.h"
#include "directory/DirectoryLoad.h"
#include "directory/MasterFileCheck.h"
#include "directory/MasterUpdateContext.h"
#include "directory/MasterVersionDate.h"
#include "directory/SharedTableRefills.h"
#include "directory/StationQsoBooks.h"
#include "platform/NullProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <functional>

namespace {

// Renews the shared tables from the master database, one transaction for each table's work, and
// reports how far the run came. TablesToOffer builds the list the user picks from; run checks the
// master, does the fixed steps, then looks up each entry still selected in a list of rules. The
// work goes through inTransaction, which lets the books of both logs follow the changed QSOs. A
// stop therefore undoes the table in hand and keeps the tables before it. The master's version is
// copied last, and the directory is reloaded once something has been committed.
const QString VersionQuery = QStringLiteral("SELECT [Version] FROM %1[Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master' COLLATE NOCASE");

using Rule = std::function<void(MasterUpdateContext&)>;

// The version rows are refilled like any table, except the master's own row: it is written by
// CopyMasterVersion once the whole run has completed, so a stopped run claims no update.
void refillVersions(MasterUpdateContext& ctx)
{
    const QString table = QStringLiteral("Versions - ZELOR Vurida");
    const QString shared = MasterUpdateContext::shared(table);
    const QString item = QStringLiteral("ZELOR Vurida - Master");
    // Read before the refill, which empties the table. With an earlier version A and a master
    // version B, the refill brings in B, the delete removes that row and the insert puts A back.
    // Without an earlier row none is left, and CopyMasterVersion inserts one at the end of a
    // completed run.
    const RecordSet before = ctx.log().query(QStringLiteral("SELECT [Version] FROM %1 WHERE [Item] = ? COLLATE NOCASE").arg(shared), {item});
    SharedTableRefills::RefillMasterTable(ctx, table);
    ctx.log().exec(QStringLiteral("DELETE FROM %1 WHERE [Item] = ? COLLATE NOCASE").arg(shared), {item});
    if (before.recordCount() > 0)
        ctx.log().exec(QStringLiteral("INSERT INTO %1 ([Item], [Version]) VALUES (?, ?)").arg(shared), {item, before.row(0).at(0)});
}

// A list entry's rule; none for entries that are listed but not copied. A plain rule refills its
// own shared table from the master and writes nothing else.
struct TableRule
{
    // Compared with the list entry regardless of case and of blanks around the entry. It also
    // becomes the table name given in the messages about a stopped run.
    QString name;
    Rule work;
    // Lets run leave the watch for changed QSOs off, unless the context names the table as a
    // watched one. A rule that writes to another table or to the logs must leave this false, or
    // the books would miss its changes.
    bool plain = false;
};

// Built once and kept for the life of the program, so the pointers ruleOf hands out stay valid.
// "Calls - Previous" has no work here because run handles it ahead of the loop, together with the
// merge of the county hunters.
const QList<TableRule>& rules()
{
    using namespace SharedTableRefills;
    // The returned rule keeps the pointer and not a copy of the text, so it must be given a string
    // literal or another text that outlives the list.
    auto plain = [](const char* table) { return Rule([table](MasterUpdateContext& ctx) { RefillMasterTable(ctx, QLatin1String(table)); }); };
    static const QList<TableRule> table{
        {QStringLiteral("Additional Phones"), RefillAdditionalPhones},
        {QStringLiteral("Award Names"), plain("Award Names"), true},
        {QStringLiteral("Big Rigs"), MergeBigRigs},
        {QStringLiteral("Bands"), plain("Bands"), true},
        {QStringLiteral("Boroughs"), nullptr},
        {QStringLiteral("Boroughs - Counties"), nullptr},
        {QStringLiteral("Calls - Previous"), nullptr},
        {QStringLiteral("Family"), nullptr},
        {QStringLiteral("List Of Counties - Renamed"), nullptr},
        {QStringLiteral("Book Misc - Native American"), nullptr},
        {QStringLiteral("Calls - Reassigned"), RefillCallsReassigned},
        {QStringLiteral("County Hunters"), CountyHunterMerge::MergeCountyHunters},
        {QStringLiteral("County Hunters - Non Hams"), plain("County Hunters - Non Hams"), true},
        {QStringLiteral("County Lines"), MergeCountyLines},
        {QStringLiteral("District Directors"), plain("District Directors"), true},
        {QStringLiteral("District Directors - States"), plain("District Directors - States"), true},
        {QStringLiteral("Independent Cities"), plain("Independent Cities"), true},
        {QStringLiteral("Independent Cities - Counties"), plain("Independent Cities - Counties"), true},
        {QStringLiteral("List Of Counties"),
         [](MasterUpdateContext& ctx) {
             RefillMasterTable(ctx, QStringLiteral("List of Counties"));
             CountyVariants::forget(ctx.session()); // the names it was made from have changed
         }},
        {QStringLiteral("List Of Counties - Native American"), plain("List of Counties - Native American"), true},
        {QStringLiteral("List Of Counties - US Presidents"), plain("List of Counties - US Presidents"), true},
        {QStringLiteral("County Misspellings"), plain("County Misspellings"), true},
        {QStringLiteral("ZELOR Officers"), plain("ZELOR Officers"), true},
        {QStringLiteral("Silent Keys"), MergeSilentKeys},
        {QStringLiteral("States"), plain("States"), true},
        {QStringLiteral("Teams"), RefillTeams},
        {QStringLiteral("Modes"),
         [](MasterUpdateContext& ctx) {
             RefillMasterTable(ctx, QStringLiteral("Modes"));
             // Has to follow the refill, which empties the table and would take the added modes
             // with it.
             DataModes::AddMissing(ctx.log(), MasterUpdateContext::shared(QStringLiteral("Modes")));
         }},
        {QStringLiteral("Modes - Sub"), plain("Modes - Sub"), true},
        {QStringLiteral("Versions - ZELOR Vurida"), refillVersions},
        {QStringLiteral("Worked All Counties"), plain("Worked all Counties"), true},
        {QStringLiteral("YLs"), MergeYLs},
    };
    return table;
}

// Null means the entry is unknown, which run tells the user. A rule found with empty work is a
// different case: the entry is known and is passed over in silence.
const TableRule* ruleOf(const QString& entry)
{
    for (const auto& rule : rules()) {
        if (rule.name.compare(entry.trimmed(), Qt::CaseInsensitive) == 0)
            return &rule;
    }
    return nullptr;
}

// Gives -1 when no entry has the name, so callers test the index before using it. Blanks are
// trimmed from the entries but not from the name passed in.
int indexOf(const QList<MasterTableEntry>& tables, const QString& name)
{
    for (int i = 0; i < tables.size(); ++i) {
        if (tables.at(i).name.trimmed().compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// One table's work as one transaction over the shared database and both logs. The books of the
// user's log follow its QSOs and stations in that transaction; the team mate's log gets a note of
// what its books owe in it, which his own connection finishes right after the commit (or, after a
// crash in between, the next sign-in).
void inTransaction(MasterUpdateContext& ctx, const QString& table, const Rule& work, bool watch = true)
{
    ctx.startUnit();
    ctx.currentTable = table;
    Session& session = ctx.session();
    StationQsoBooks* books = CountyHunterDirectory::of(session).stationQsoBooks();
    bool mateNoted = false;
    // A table's work runs the same few statements for each row it writes: each is parsed once.
    const SqliteDatabase::StatementReuse reuse(ctx.log());
    try {
        Transaction tx(ctx.log());
        // Started inside the transaction and before the work, so that noteChangedQsos can tell
        // afterwards what the work changed.
        if (watch)
            ctx.startWatch();
        work(ctx);
        // Written before the commit, so the note and the changes it stands for are stored together
        // or not at all.
        mateNoted = watch && ctx.noteChangedQsos();
        // Runs while the transaction is still open: if the user's books cannot follow, the
        // exception undoes the table's work too.
        if (books)
            books->FinishNotedQsos(session.currentCall(), session.currentCallId());
        tx.commit();
    } catch (...) {
        // The transaction object went out of scope when the try block was left, so the rollback is
        // already done, as RolledBack expects. The exception then goes on to run, which tells a
        // cancel from a failure.
        if (books)
            books->RolledBack();
        throw;
    }
    if (mateNoted) {
        // The table's work is kept whatever happens here: a failure leaves the note for the next
        // sign-in and is told at the end.
        const QString mate = ctx.teamMateCall();
        try {
            books->FinishNotedQsos(mate, CountyHunterDirectory::of(session).logOwnerCallId(mate));
        } catch (const std::exception& e) {
            books->RolledBack();
            ctx.oweBooks(QFileInfo(session.logPath(mate)).fileName() + QStringLiteral(": ") + QString::fromUtf8(e.what()));
        }
    }
}

// Each part starts with a blank line and is left out when its list is empty, so the text can be
// added to any outcome's message. The rows are joined on after arg() has filled in the number, so
// a percent sign in a row's text is not taken for a placeholder.
QString notes(const MasterUpdateContext& ctx)
{
    QString text;
    if (!ctx.kept().isEmpty())
        text += QStringLiteral("\r\n\r\nThese master tables were empty or missing; their rows were kept:\r\n") + ctx.kept().join(QStringLiteral("\r\n"));
    if (!ctx.booksOwed().isEmpty())
        text += QStringLiteral("\r\n\r\nThe books of these logs could not follow the update yet; they follow it at the next sign-in:\r\n")
                + ctx.booksOwed().join(QStringLiteral("\r\n"));
    if (!ctx.refused().isEmpty())
        text += QStringLiteral("\r\n\r\n%1 rows were refused:\r\n").arg(ctx.refused().size()) + ctx.refused().join(QStringLiteral("\r\n"));
    return text;
}

} // namespace

UpdateFromMaster::UpdateFromMaster(Session& session, ProgressReporter& progress)
    : m_session(session)
    , m_progress(progress)
{
}

// Returns the entries ready selected, or an empty list after telling the user that the master is
// absent or unreadable.
QList<MasterTableEntry> UpdateFromMaster::TablesToOffer(Session& session)
{
    if (!QFileInfo::exists(session.masterPath())) {
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("'CountyHuntersMaster.mdb' is not in the same directory as your other 2 databases\r\n"
                                             "Please correct and try again"),
                              Prompt::Icon::Exclamation);
        return {};
    }
    QStringList names;
    try {
        names = session.masterDb().tableNames();
    } catch (const SqliteError& e) {
        session.prompt().tell(session.appTitle(), QStringLiteral("'CountyHuntersMaster.mdb' cannot be read:\r\n%1").arg(e.message()),
                              Prompt::Icon::Exclamation);
        return {};
    }
    // Each part is looked for anywhere in the name, in either case. "Tables" thus leaves out
    // "Tables - New" and "Tables - Fields", and "To Be Deleted" leaves out "Call IDs - To Be
    // Deleted"; run works through these three by itself without asking.
    static const QStringList left{QStringLiteral("Msys"), QStringLiteral("CALDROS"), QStringLiteral("Tables"), QStringLiteral("Family"),
                                  QStringLiteral("Bug"), QStringLiteral("Election"), QStringLiteral("To Be Deleted"), QStringLiteral("sqlite_")};
    // The order matters beyond display, since run takes the entries in the order of the list it is
    // given.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    QList<MasterTableEntry> entries;
    for (const QString& name : names) {
        const bool skip = std::any_of(left.begin(), left.end(), [&](const QString& part) { return name.contains(part, Qt::CaseInsensitive); });
        if (!skip)
            entries.append({name, true});
    }
    return entries;
}

// Clears the selection of each entry in the caller's list once it is dealt with. After a stop, the
// entry in hand and those behind it are still selected.
UpdateFromMaster::Result UpdateFromMaster::run(QList<MasterTableEntry>& tables)
{
    Result result;
    QStringList needed;
    // Gathers the selected entries that have work to do, so an unknown or uncopied entry does not
    // make the check refuse the master. The check comes before the first write, which is why its
    // message can say that nothing was changed.
    for (const MasterTableEntry& entry : tables) {
        const auto* rule = ruleOf(entry.name);
        if (entry.selected && rule && rule->work)
            needed << entry.name;
    }
    const QString problem = MasterFileCheck::masterFileProblem(m_session, needed);
    if (!problem.isEmpty()) {
        result.outcome = Outcome::MasterRefused;
        result.message = QStringLiteral("'CountyHuntersMaster.mdb' cannot be used for the update: %1\r\nNothing was changed.").arg(problem);
        m_session.prompt().tell(m_session.appTitle(), result.message, Prompt::Icon::Exclamation);
        return result;
    }

    m_progress.setThinkingCaption(QStringLiteral("Updating Tables"));
    m_progress.setTaskCaption(QStringLiteral("Updating:"));
    m_progress.setTask(QString());
    m_progress.setCountCaption(QStringLiteral("Record:"));
    m_progress.setProgressMin(0);
    m_progress.setProgressValue(0);
    m_progress.StartTimer();

    bool changed = false;
    // Declared outside the try block because the handlers and the closing message read the table
    // name and the lists from it. It is still null if its constructor threw, hence the tests
    // below.
    std::unique_ptr<MasterUpdateContext> ctx;
    try {
        ctx = std::make_unique<MasterUpdateContext>(m_session, m_progress);
        ctx->betweenUnits = m_betweenUnits;
        using namespace SharedTableRefills;
        inTransaction(*ctx, QStringLiteral("QSO - Master"), [](MasterUpdateContext& c) {
            // A call known to have been reassigned on that date.
            c.execInLogs(QStringLiteral("UPDATE %1 SET [Call ID] = 6102 WHERE [Call] = 'SOLVANE' AND [Call ID] = 2644 AND [Date] > '2003-04-25'"), {});
        });
        // Set once the first transaction is committed; a failure before this point has nothing to
        // reload.
        changed = true;
        inTransaction(*ctx, QStringLiteral("Call IDs - To Be Deleted"), [](MasterUpdateContext& c) {
            const MasterRows gone = c.readMaster(QStringLiteral("Call IDs - To Be Deleted"));
            // A column the master lacks gives a negative index, which the code below tests for the
            // call and the new Call ID.
            const int id = gone.column(QStringLiteral("Call ID"));
            const int call = gone.column(QStringLiteral("Call"));
            const int moved = gone.column(QStringLiteral("New Call ID"));
            for (const auto& row : gone.rows) {
                // Both the Call ID and the call must match, so a station that now holds the number
                // under another call stays. If the master has no call column, Null is bound, the
                // comparison is not true for any row, and nothing is deleted.
                c.log().exec(QStringLiteral("DELETE FROM %1 WHERE [Call ID] = ? AND TRIM([Current Call]) = TRIM(?) COLLATE NOCASE")
                                 .arg(MasterUpdateContext::shared(QStringLiteral("County Hunters"))),
                             {row.at(id), call >= 0 ? row.at(call) : QVariant()});
                // Null, text that is not a number and 0 all convert to 0 and move nothing. The
                // rows take effect in the master's order: with 500 to 600 followed by 600 to 700,
                // the QSOs of 500 end at 700; in the reverse order they stop at 600.
                if (moved >= 0 && row.at(moved).toLongLong() > 0)
                    c.execInLogs(QStringLiteral("UPDATE %1 SET [Call ID] = ? WHERE [Call ID] = ?"), {row.at(moved), row.at(id)});
            }
        });
        // The closing false leaves the watch off here and in the next step, so no changed QSOs are
        // noted for these two tables.
        inTransaction(*ctx, QStringLiteral("Tables - New"), [](MasterUpdateContext& c) { RefillMasterTable(c, QStringLiteral("Tables - New")); }, false);
        inTransaction(*ctx, QStringLiteral("Tables - Fields"), [](MasterUpdateContext& c) { RefillMasterTable(c, QStringLiteral("Tables - Fields")); }, false);

        const int previous = indexOf(tables, QStringLiteral("Calls - Previous"));
        const int countyHunters = indexOf(tables, QStringLiteral("County Hunters"));
        const bool previousChosen = previous >= 0 && tables.at(previous).selected;
        const bool countyHuntersChosen = countyHunters >= 0 && tables.at(countyHunters).selected;
        // Done whether or not the entry is selected. Its selection is not cleared, so a selected
        // entry is refilled again in the loop.
        inTransaction(*ctx, QStringLiteral("Calls - Reassigned"), RefillCallsReassigned);
        // Choosing the previous calls brings the merge of the county hunters with it, even when
        // that entry is not selected. The previous calls are refilled first, and both selections
        // are cleared so that the loop does not repeat the work.
        if (previousChosen) {
            inTransaction(*ctx, QStringLiteral("Calls - Previous"), RefillCallsPrevious);
            tables[previous].selected = false;
            inTransaction(*ctx, QStringLiteral("County Hunters"), CountyHunterMerge::MergeCountyHunters);
            if (countyHuntersChosen)
                tables[countyHunters].selected = false;
        }

        for (MasterTableEntry& entry : tables) {
            if (!entry.selected)
                continue;
            const auto* rule = ruleOf(entry.name);
            if (!rule) {
                m_session.prompt().tell(m_session.appTitle(), entry.name + QStringLiteral(" Not Implemented"));
            } else if (rule->work) {
                // A plain refill of a table the books read nothing of moves no book.
                inTransaction(*ctx, rule->name, rule->work, !rule->plain || MasterUpdateContext::watchedTable(rule->name));
            }
            // Reached after the work has been committed; an exception skips it and leaves the
            // entry selected.
            entry.selected = false;
        }

        // Runs after the chosen tables, whatever the choice was. The two steps share one
        // transaction, so a failure while relinking also undoes the absorbing.
        inTransaction(*ctx, QStringLiteral("County Hunters"), [](MasterUpdateContext& c) {
            CountyHunterMerge::AbsorbPreviousCallStations(c);
            CountyHunterMerge::RelinkOrphanQSOs(c);
        });
        ctx->startUnit();
        // This step and the version copy do not go through inTransaction, so the table name is set
        // by hand for the message about a stop.
        ctx->currentTable = QStringLiteral("Tables - New");
        CreateNewTablesFromMaster(m_session);
        ctx->startUnit();
        ctx->currentTable = QStringLiteral("Versions - ZELOR Vurida");
        // Comes after the table work, so a run that stops earlier keeps the earlier version.
        // GetMasterVersion follows because it reads the row just written back into the session.
        MasterVersion::CopyMasterVersion(m_session);
        MasterVersion::GetMasterVersion(m_session);
        result.outcome = Outcome::Completed;
        result.message = QStringLiteral("Update Complete!");
    } catch (const MasterUpdateCanceled&) {
        result.outcome = Outcome::Canceled;
        result.stoppedAt = ctx ? ctx->currentTable : QString();
        result.message = QStringLiteral("Update Canceled!\r\n\r\nThe table '%1' keeps its earlier rows.").arg(result.stoppedAt);
    } catch (const std::exception& e) {
        result.outcome = Outcome::Failed;
        result.stoppedAt = ctx ? ctx->currentTable : QString();
        // An SQLite error gives its own message text; any other exception is told by what().
        const QString why = dynamic_cast<const SqliteError*>(&e) ? static_cast<const SqliteError&>(e).message() : QString::fromUtf8(e.what());
        result.message = QStringLiteral("The update stopped at the table '%1':\r\n%2\r\n\r\n"
                                        "That table keeps its earlier rows; the tables after it were not updated.")
                             .arg(result.stoppedAt, why);
    }
    if (ctx) {
        // The lists are copied and the notes written before the context is released, which happens
        // ahead of the prompt and the reload.
        result.keptTables = ctx->kept();
        result.refusedRows = ctx->refused();
        result.message += notes(*ctx);
        ctx.reset();
    }
    m_progress.StopTimer();
    m_progress.reportFinished();
    const Prompt::Icon icon = result.outcome == Outcome::Completed ? Prompt::Icon::Information
                              : result.outcome == Outcome::Canceled ? Prompt::Icon::Exclamation
                                                                    : Prompt::Icon::Critical;
    m_session.prompt().tell(m_session.appTitle(), result.message, icon);

    // Also done after a cancel or a failure, because the tables committed before the stop have
    // changed the directory. A failed reload is told to the user but does not alter the result.
    if (changed) {
        try {
            if (m_reload) {
                m_reload(m_session);
            } else {
                CountyHunters::GetAll(m_session);
                CountyHunters::GetPrevious(m_session);
                // The user's own station may have moved to a master Call ID.
                m_session.setCurrentCallId(CountyHunters::SetUpCountyHunterMe(m_session).CallID());
            }
        } catch (const std::exception& e) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The directory could not be reloaded:\r\n%1").arg(QString::fromUtf8(e.what())),
                                    Prompt::Icon::Exclamation);
        }
    }
    return result;
}

// Does one repair outside a full update, with the same transaction and the same care for the
// books, and shows no progress. An exception reaches the caller after the rollback.
bool FixKnownTempCallID(Session& session)
{
    NullProgressReporter quiet;
    MasterUpdateContext ctx(session, quiet);
    bool fixed = false;
    inTransaction(ctx, QStringLiteral("County Hunters"), [&fixed](MasterUpdateContext& c) { fixed = CountyHunterMerge::FixKnownTempCallID(c); });
    return fixed;
}

namespace MasterVersion {

QDate SharedMasterVersion(Session& session)
{
    // The placeholder in the query takes the schema prefix: "common." for the shared table, and
    // empty text when the master's own connection is asked.
    return MasterVersionDate::parse(session.logDb().scalar(VersionQuery.arg(QStringLiteral("common."))));
}

// Returns the shared version's date, not the master's; the master's version goes into the session
// as text. Without a valid shared date the result is an invalid QDate and the session's last
// update stays as it was.
QDate GetMasterVersion(Session& session)
{
    QDate result;
    const QDate shared = SharedMasterVersion(session);
    if (shared.isValid()) {
        result = shared;
        session.setLastMasterUpdate(shared);
    }
    // A missing master is fetched first and then looked for again, since the copy may not have
    // produced the file.
    if (!QFileInfo::exists(session.masterPath()))
        CopyMasterXToMdb(session, false);
    if (!QFileInfo::exists(session.masterPath())) {
        session.setDownloadedMasterVersion(QStringLiteral("Master Not Found"));
        return result;
    }
    const RecordSet rows = session.masterDb().query(VersionQuery.arg(QString()));
    // A missing row is reported like a missing file, while a row whose version is Null leaves the
    // session's earlier text in place.
    if (rows.recordCount() == 0)
        session.setDownloadedMasterVersion(QStringLiteral("Master Not Found"));
    else if (!rows.row(0).at(0).isNull())
        session.setDownloadedMasterVersion(rows.row(0).at(0).toString());
    return result;
}

void CopyMasterVersion(Session& session)
{
    const QVariant version = session.masterDb().scalar(VersionQuery.arg(QString()));
    SqliteDatabase& db = session.logDb();
    const QString table = QStringLiteral("common.[Versions - ZELOR Vurida]");
    Transaction tx(db);
    // The number of updated rows decides: 0 means the shared table has no row for the master yet,
    // as after a first refill, and one is inserted.
    if (db.exec(QStringLiteral("UPDATE %1 SET [Version] = ? WHERE [Item] = 'ZELOR Vurida - Master' COLLATE NOCASE").arg(table), {version}) == 0)
        db.exec(QStringLiteral("INSERT INTO %1 ([Item], [Version]) VALUES ('ZELOR Vurida - Master', ?)").arg(table), {version});
    tx.commit();
}

} // namespace MasterVersion
