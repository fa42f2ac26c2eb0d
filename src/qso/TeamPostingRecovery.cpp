// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/TeamPostingRecovery.h"
#include "qso/TeamPostingBookRows.h"
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "platform/DatabaseFileCheck.h"
#include "platform/DurableFile.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>
#include <exception>
#include <optional>
#include <stdexcept>

namespace {

const QString Table = QStringLiteral("main.[Team Posting - Pending]");
const QString BookRowsTable = QStringLiteral("main.[Team Posting - Book Rows]");
// The tables a changed QSO's saved rows come from, and go back to.
const QStringList QsoTables{QStringLiteral("QSO - Master"), QStringLiteral("QSO - Problems")};

// Puts the saved rows of the QSOs back in place of what the log holds of them now.
void putBackQsoRows(SqliteDatabase& log, const QList<qint64>& qsoIds, const QList<QsoBookPosting::SavedRow>& rows)
{
    if (qsoIds.isEmpty())
        return;
    QStringList marks;
    QVariantList ids;
    for (qint64 id : qsoIds) {
        marks << QStringLiteral("?");
        ids << id;
    }
    for (const QString& table : QsoTables)
        log.exec(QStringLiteral("DELETE FROM main.%1 WHERE [QSO ID] IN (%2)").arg(SchemaNames::QuoteTableName(table), marks.join(QStringLiteral(", "))), ids);
    for (const QsoBookPosting::SavedRow& row : rows) {
        const QStringList known = log.columnNames(row.table);
        bool fits = row.columns.size() == row.values.size() && !row.columns.isEmpty();
        for (const QString& c : row.columns)
            fits = fits && known.contains(c, Qt::CaseInsensitive);
        if (!fits)
            throw std::runtime_error(QStringLiteral("A saved row of '%1' cannot be put back").arg(row.table).toStdString());
        QStringList quoted;
        QStringList values;
        for (const QString& c : row.columns) {
            quoted << SchemaNames::QuoteColumnName(c);
            values << QStringLiteral("?");
        }
        log.exec(QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)")
                     .arg(SchemaNames::QuoteTableName(row.table), quoted.join(QStringLiteral(", ")), values.join(QStringLiteral(", "))),
                 row.values);
    }
}

bool hasTable(SqliteDatabase& log) { return log.tableExists(QLatin1String(TeamPostingRecovery::TableName)); }
bool hasBookRows(SqliteDatabase& log) { return log.tableExists(QLatin1String(TeamPostingRecovery::BookRowsTableName)); }

void ensureTable(SqliteDatabase& log, const char* name)
{
    if (log.tableExists(QLatin1String(name)))
        return;
    const Schema::Table* table = Schema::findLogTable(QLatin1String(name));
    if (!table)
        throw std::logic_error("the log catalogue lacks the pending team postings");
    Schema::createTable(log, *table);
}

void ensureTable(SqliteDatabase& log) { ensureTable(log, TeamPostingRecovery::TableName); }

void writeBookRows(SqliteDatabase& log, const TeamPostingRecovery::Posting& posting)
{
    ensureTable(log, TeamPostingRecovery::BookRowsTableName);
    // The posting's few hundred rows go in the one row of its keys: clearing it then frees their
    // pages whole, where a row each had every page of them journalled and written again.
    log.exec(QStringLiteral("INSERT INTO %1 ([Token], [Book Table], [Row]) VALUES (?, ?, ?)").arg(BookRowsTable),
             {posting.token, QString(),
              posting.changesSaved ? TeamPostingBookRows::changesText(posting.bookRowsBefore, posting.bookRowsAfter, posting.qsoRows)
                                   : TeamPostingBookRows::keysAndRowsText(posting.bookCounties, posting.bookStations, posting.bookRows, posting.qsoRows)});
}

TeamPostingBookRows::Saved readBookRows(SqliteDatabase& log, const QString& token)
{
    if (!hasBookRows(log))
        return {};
    QList<QPair<QString, QString>> rows;
    RecordSet rs = log.query(QStringLiteral("SELECT [Book Table], [Row] FROM %1 WHERE [Token] = ? ORDER BY rowid").arg(BookRowsTable), {token});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        rows << qMakePair(rs.text(QStringLiteral("Book Table")), rs.text(QStringLiteral("Row")));
    return TeamPostingBookRows::read(rows);
}

void insertRow(SqliteDatabase& log, const TeamPostingRecovery::Posting& posting, qint64 qsoId, qint64 countyId)
{
    log.exec(QStringLiteral("INSERT INTO %1 ([Token], [Posted By], [Posted For], [QSO ID], [County ID]) VALUES (?, ?, ?, ?, ?)").arg(Table),
             {posting.token, posting.postedBy, posting.postedFor, qsoId, countyId});
}

// Rows with a QSO ID list the posting's QSOs in the team mate's log; the row with QSO ID 0 is
// the poster's mark.
bool holds(SqliteDatabase& log, const QString& token, bool mark)
{
    if (!hasTable(log))
        return false;
    const QString kind = mark ? QStringLiteral("[QSO ID] = 0") : QStringLiteral("[QSO ID] <> 0");
    return log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Token] = ? AND %2").arg(Table, kind), {token}).toLongLong() > 0;
}

QList<QPair<qint64, qint64>> qsosOf(SqliteDatabase& log, const QString& token)
{
    QList<QPair<qint64, qint64>> qsos;
    RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID], [County ID] FROM %1 WHERE [Token] = ? AND [QSO ID] > 0 ORDER BY rowid").arg(Table),
                             {token});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        qsos << qMakePair(rs.number(QStringLiteral("QSO ID")), rs.number(QStringLiteral("County ID")));
    return qsos;
}

// The QSOs a posting changed in the log (their rows are saved beside).
QList<qint64> changedOf(SqliteDatabase& log, const QString& token)
{
    QList<qint64> ids;
    if (!hasTable(log))
        return ids;
    RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM %1 WHERE [Token] = ? AND [QSO ID] < 0 ORDER BY rowid").arg(Table), {token});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids << -rs.number(QStringLiteral("QSO ID"));
    return ids;
}

// (Token, call) pairs of a query over the table.
QList<QPair<QString, QString>> pairs(SqliteDatabase& log, const QString& sql, const QVariantList& params)
{
    QList<QPair<QString, QString>> found;
    if (!hasTable(log))
        return found;
    RecordSet rs = log.query(sql.arg(Table), params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        found << qMakePair(rs.value(0).toString(), rs.value(1).toString().trimmed());
    return found;
}

QString what(const std::exception& error)
{
    const QString text = QString::fromUtf8(error.what());
    return text.isEmpty() ? QStringLiteral("unknown error") : text;
}

} // namespace

TeamPostingRecovery::TeamPostingRecovery(Session& session)
    : m_session(session)
{
}

QString TeamPostingRecovery::NewToken() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QList<QsoBookPosting::SavedRow> TeamPostingRecovery::QsoRowsOf(SqliteDatabase& log, const QList<qint64>& qsoIds)
{
    QList<QsoBookPosting::SavedRow> saved;
    if (qsoIds.isEmpty())
        return saved;
    QStringList marks;
    QVariantList ids;
    for (qint64 id : qsoIds) {
        marks << QStringLiteral("?");
        ids << id;
    }
    for (const QString& table : QsoTables) {
        const QStringList columns = log.columnNames(table);
        QStringList quoted;
        for (const QString& c : columns)
            quoted << SchemaNames::QuoteColumnName(c);
        SqliteStatement st = log.prepare(QStringLiteral("SELECT %1 FROM main.%2 WHERE [QSO ID] IN (%3) ORDER BY rowid")
                                             .arg(quoted.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(table), marks.join(QStringLiteral(", "))));
        st.bindAll(ids);
        while (st.step()) {
            QsoBookPosting::SavedRow row{table, columns, {}};
            for (int i = 0; i < columns.size(); ++i)
                row.values << st.value(i);
            saved << row;
        }
    }
    return saved;
}

void TeamPostingRecovery::WritePending(SqliteDatabase& mateLog, const Posting& posting)
{
    ensureTable(mateLog);
    for (const auto& [qsoId, countyId] : posting.qsos)
        insertRow(mateLog, posting, qsoId, countyId);
    for (qint64 qsoId : posting.changedQsos)
        insertRow(mateLog, posting, -qsoId, 0);
    if (posting.keepsRows())
        writeBookRows(mateLog, posting);
}

void TeamPostingRecovery::WriteMark(SqliteDatabase& posterLog, const Posting& posting)
{
    ensureTable(posterLog);
    insertRow(posterLog, posting, 0, 0);
}

namespace {

// The posting's rows of the tables named, in a transaction of their own; with folderSynced
// false its commit leaves the folder unsynced (see ClearWritten). The rows deleted.
int clearTables(SqliteDatabase& log, const QString& token, bool pending, bool bookRows, bool folderSynced = true)
{
    if (!pending && !bookRows)
        return 0;
    std::optional<SqliteDatabase::FolderSyncLeftOut> unsyncedFolder;
    if (!folderSynced)
        unsyncedFolder.emplace(log);
    Transaction tx(log);
    int deleted = 0;
    if (pending)
        deleted += log.exec(QStringLiteral("DELETE FROM %1 WHERE [Token] = ?").arg(Table), {token});
    if (bookRows)
        deleted += log.exec(QStringLiteral("DELETE FROM %1 WHERE [Token] = ?").arg(BookRowsTable), {token});
    tx.commit();
    return deleted;
}

// The folder of the log's file as SQLite names it (links followed), where its journal is made.
QString folderOf(const SqliteDatabase& log)
{
    const QString file = log.attachedPath(QStringLiteral("main"));
    return file.isEmpty() ? QString() : QFileInfo(QFileInfo(file).absolutePath()).canonicalFilePath();
}

} // namespace

void TeamPostingRecovery::Clear(SqliteDatabase& log, const QString& token)
{
    clearTables(log, token, hasTable(log), hasBookRows(log));
}

void TeamPostingRecovery::ClearWritten(SqliteDatabase& mateLog, SqliteDatabase& posterLog, const Posting& posting)
{
    // The tables are there: the posting wrote into them. His rows go first, so one left over
    // here is a mark without pending rows, which the next sign-in clears too.
    // His commit need not last on its own: a power failure that undoes it brings his pending rows
    // back beside my mark, and the next sign-in clears both. Mine comes after and syncs the
    // folder the two logs share, so once my mark is gone for good his rows are too: pending rows
    // never come back without their mark. Logs in two folders get a synced commit each.
    const bool sharedFolder = ShareFolder(mateLog, posterLog);
    // A commit that deletes rows syncs its log's folder as it makes its journal, and mine syncs
    // it again once its journal is gone; without such a commit here, the folder is synced apart.
    bool mineSynced = false;
    const auto syncMine = [&] {
        if (!mineSynced)
            SyncFolderOf(posterLog);
    };
    try {
        if (clearTables(mateLog, posting.token, true, posting.keepsRows(), !sharedFolder) > 0 && sharedFolder)
            mineSynced = true;
        if (clearTables(posterLog, posting.token, true, false) > 0)
            mineSynced = true;
    } catch (...) {
        syncMine();
        throw;
    }
    syncMine();
}

bool TeamPostingRecovery::ShareFolder(const SqliteDatabase& first, const SqliteDatabase& second)
{
    const QString folder = folderOf(first);
    return !folder.isEmpty() && folder == folderOf(second);
}

void TeamPostingRecovery::SyncFolderOf(const SqliteDatabase& log)
{
    if (const QString folder = folderOf(log); !folder.isEmpty())
        DurableFile::syncFolder(folder);
}

void TeamPostingRecovery::Undo(const QString& token, const QList<QPair<qint64, qint64>>& qsos)
{
    QsoBookPosting& books = LoggingState::of(m_session).books();
    SqliteDatabase& log = m_session.logDb();
    Transaction tx(log);
    TeamPostingBookRows::Saved saved = readBookRows(log, token);
    // The rows the posting changed are given back while they are still as it left them; its
    // QSOs then leave the books alone.
    if (saved.changes)
        books.PutBackChangedRows(saved.before, saved.after);
    // Newest first, so each county's repost meets the log as it was before that QSO.
    clsQSO remover;
    const clsQSO::BookRows rows = saved.changes ? clsQSO::BookRows::PutBackAlready
                                  : saved.found ? clsQSO::BookRows::LeftToCaller
                                                : clsQSO::BookRows::MadeAgain;
    for (auto it = qsos.crbegin(); it != qsos.crend(); ++it)
        remover.Delete(m_session, QString::number(it->first), it->second, nullptr, rows);
    // QSOs the posting changed get their rows back as they were.
    QList<QsoBookPosting::SavedRow> qsoRows;
    for (qsizetype i = saved.rows.size() - 1; i >= 0; --i) {
        if (QsoTables.contains(saved.rows.at(i).table, Qt::CaseInsensitive))
            qsoRows.prepend(saved.rows.takeAt(i));
    }
    putBackQsoRows(log, changedOf(log, token), qsoRows);
    if (saved.found && !saved.changes)
        books.PutBackRows(saved.counties, saved.stations, saved.rows);
    if (hasTable(log))
        log.exec(QStringLiteral("DELETE FROM %1 WHERE [Token] = ?").arg(Table), {token});
    if (hasBookRows(log))
        log.exec(QStringLiteral("DELETE FROM %1 WHERE [Token] = ?").arg(BookRowsTable), {token});
    tx.commit();
}

qint64 TeamPostingRecovery::callIdOf(const QString& call) const
{
    CountyHunterDirectory& hunters = CountyHunterDirectory::of(m_session);
    if (const colCountyHunters::Record found = hunters.directory().find(call))
        return found->CallID();
    if (hunters.own().TeamMateCall().trimmed().compare(call, Qt::CaseInsensitive) == 0)
        return hunters.own().TeamMateID();
    return -1;
}

TeamPostingRecovery::Figures TeamPostingRecovery::Recover()
{
    Figures figures;
    SqliteDatabase& mine = m_session.logDb();
    const QString me = m_session.currentCall();
    // Saved book rows whose QSOs have all left the log since (deleted one by one) are no longer
    // anyone's to put back.
    try {
        if (hasBookRows(mine)) {
            Transaction tx(mine);
            if (hasTable(mine))
                mine.exec(QStringLiteral("DELETE FROM %1 WHERE [Token] NOT IN (SELECT [Token] FROM %2 WHERE [QSO ID] <> 0)").arg(BookRowsTable, Table));
            else
                mine.exec(QStringLiteral("DELETE FROM %1").arg(BookRowsTable));
            tx.commit();
        }
    } catch (const std::exception& error) {
        figures.problems << QStringLiteral("The saved book rows of postings: %1").arg(what(error));
    }
    // His current team mate, and any earlier one a mark of this log still names.
    QStringList mates;
    const auto addMate = [&](const QString& call) {
        if (!call.isEmpty() && call.compare(me, Qt::CaseInsensitive) != 0 && !mates.contains(call, Qt::CaseInsensitive))
            mates << call;
    };
    addMate(CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed());
    for (const auto& mark : pairs(mine, QStringLiteral("SELECT DISTINCT [Token], [Posted For] FROM %1 WHERE [QSO ID] = 0 ORDER BY [Posted For]"), {}))
        addMate(mark.second);
    // A log that cannot be read costs its own postings, not the others nor the sign-in.
    for (const QString& mate : std::as_const(mates)) {
        try {
            recoverFor(mate, figures);
        } catch (const std::exception& error) {
            figures.problems << QStringLiteral("The postings for %1: %2").arg(mate, what(error));
        }
    }
    try {
        recoverReceived(figures);
    } catch (const std::exception& error) {
        figures.problems << QStringLiteral("The postings for you: %1").arg(what(error));
    }
    // The reposts walked the QSOs as the current record; the next screen starts from an empty one.
    LoggingState::of(m_session).releaseCurrentQSO();
    return figures;
}

SqliteDatabase* TeamPostingRecovery::otherLog(const QString& call, bool checkedAtSignIn, Figures& figures)
{
    // The call comes from a log's rows: it names a file in the data folder, never a path.
    if (call.contains(QLatin1Char('/')) || call.contains(QLatin1Char('\\'))) {
        figures.problems << QStringLiteral("'%1' is not a call whose log can be looked for").arg(call);
        return nullptr;
    }
    // A log that is not in the folder is waited for: the records stay as they are.
    const QString path = m_session.logPath(call);
    if (!QFileInfo::exists(path)) {
        ++figures.waiting;
        return nullptr;
    }
    if (!checkedAtSignIn) {
        if (const QString problem = DatabaseFileCheck::problemOf(path); !problem.isEmpty()) {
            figures.problems << QStringLiteral("'%1' cannot be used: %2").arg(QDir::toNativeSeparators(path), problem);
            return nullptr;
        }
    }
    return &m_session.logDb(call);
}

void TeamPostingRecovery::recoverFor(const QString& mate, Figures& figures)
{
    // The current team mate's log was checked by the sign-in before this step.
    const bool current = CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed().compare(mate, Qt::CaseInsensitive) == 0;
    SqliteDatabase* found = otherLog(mate, current, figures);
    if (!found)
        return;
    SqliteDatabase& theirs = *found;
    const QString me = m_session.currentCall();
    SqliteDatabase& mine = m_session.logDb();
    const auto postings = pairs(theirs, QStringLiteral("SELECT DISTINCT [Token], [Posted By] FROM %1 WHERE [QSO ID] <> 0 AND [Posted By] = ? ORDER BY [Token]"),
                                {me});
    for (const auto& posting : postings) {
        const QString& token = posting.first;
        try {
            if (holds(mine, token, true)) {
                // Both commits happened: only the records are left over. His go first, so a
                // crash here leaves a mark without pending rows, which the next sign-in clears.
                Clear(theirs, token);
                Clear(mine, token);
                ++figures.kept;
            } else {
                const ScopedCallSwitch teamMate(m_session, mate, callIdOf(mate));
                Undo(token, qsosOf(theirs, token));
                ++figures.undone;
            }
        } catch (const std::exception& error) {
            figures.problems << QStringLiteral("The QSOs posted for %1 (%2): %3").arg(mate, token, what(error));
        }
    }
    const auto marks = pairs(mine, QStringLiteral("SELECT DISTINCT [Token], [Posted For] FROM %1 WHERE [QSO ID] = 0 AND [Posted For] = ? ORDER BY [Token]"),
                             {mate});
    for (const auto& mark : marks) {
        try {
            if (!holds(theirs, mark.first, false)) {
                Clear(mine, mark.first);
                ++figures.marksCleared;
            }
        } catch (const std::exception& error) {
            figures.problems << QStringLiteral("The mark of a posting for %1 (%2): %3").arg(mate, mark.first, what(error));
        }
    }
}

void TeamPostingRecovery::recoverReceived(Figures& figures)
{
    SqliteDatabase& mine = m_session.logDb();
    const auto postings = pairs(mine, QStringLiteral("SELECT DISTINCT [Token], [Posted By] FROM %1 WHERE [QSO ID] <> 0 AND [Posted By] <> ? ORDER BY [Token]"),
                                {m_session.currentCall()});
    for (const auto& [token, poster] : postings) {
        // Whether his side was committed is known only from his log.
        SqliteDatabase* found = poster.isEmpty() ? nullptr : otherLog(poster, false, figures);
        if (!found)
            continue;
        try {
            SqliteDatabase& theirs = *found;
            if (holds(theirs, token, true)) {
                Clear(mine, token);
                Clear(theirs, token);
                ++figures.kept;
            } else {
                Undo(token, qsosOf(mine, token));
                ++figures.undone;
            }
        } catch (const std::exception& error) {
            figures.problems << QStringLiteral("The QSOs %1 posted for you (%2): %3").arg(poster, token, what(error));
        }
    }
}
