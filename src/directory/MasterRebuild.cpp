// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterRebuild.h"
#include "core/MasterFiles.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/DatabaseFileCheck.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <memory>
#include <sqlite3.h>

namespace {

// Rebuilds the master database from the club's source file, one table at a time.
// RebuildMasterTables finds and checks both files, opens its own pair of connections and walks the
// fixed list from Tables(), handing each name to RebuildMasterTable. That method matches table and
// column names without regard to case, then empties and refills the master's table inside one
// transaction. Each table's outcome is gathered in a shared Result, from which endMessage writes
// the closing text. A skipped table lets the walk go on, while a cancel ends it and keeps the
// tables already committed.
const QString SourceName = QString::fromLatin1(Session::SourceFileName);
const QString MasterName = QStringLiteral("Master");

// The name as the database spells it, compared without regard to case; empty when missing.
QString spelledIn(const QStringList& names, const QString& wanted)
{
    // The first match wins, and its own spelling is returned: "Big Rigs" finds a table stored as
    // "BIG RIGS" and gives back "BIG RIGS". Callers treat an empty result as missing.
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return {};
}

// Stops the progress panel's clock however the run ends.
struct TimerRun
{
    ProgressReporter& progress;
    explicit TimerRun(ProgressReporter& p) : progress(p) { progress.StartTimer(); }
    // Runs on a normal end, on the break after a cancel and when an exception leaves the scope, so
    // no path needs its own StopTimer call.
    ~TimerRun() { progress.StopTimer(); }
};

} // namespace

// The source read-only and the master writable: the session's own master connection only reads.
class MasterRebuild::Connections
{
public:
    // The source is opened first, in the order the members are declared. If opening the master
    // throws, the source connection already made is destroyed again.
    Connections(const QString& source, const QString& master)
        : m_source(source, SqliteDatabase::Mode::ReadOnly)
        , m_master(master, SqliteDatabase::Mode::ReadWrite)
    {
    }
    SqliteDatabase& source() { return m_source; }
    SqliteDatabase& master() { return m_master; }

private:
    SqliteDatabase m_source;
    SqliteDatabase m_master;
};

MasterRebuild::MasterRebuild(Session& session, ProgressReporter& progress, std::function<void(const QString&)> listLine)
    : m_session(session)
    , m_progress(progress)
    , m_listLine(std::move(listLine))
{
}

// Earlier tables are committed before later ones start, so after a cancel this order decides which
// tables hold the new rows. The names need not match either database's case, but they are the ones
// shown to the user and passed to SourceColumns.
QStringList MasterRebuild::Tables()
{
    return {
        QStringLiteral("Additional Phones"),
        QStringLiteral("Award Names"),
        QStringLiteral("Big Rigs"),
        QStringLiteral("Bands"),
        QStringLiteral("Calls - Previous"),
        QStringLiteral("Calls - Reassigned"),
        QStringLiteral("Versions - ZELOR Vurida"),
        QStringLiteral("County Hunters"),
        QStringLiteral("County Hunters - Non Hams"),
        QStringLiteral("County Lines"),
        QStringLiteral("District Directors"),
        QStringLiteral("District Directors - States"),
        QStringLiteral("Family"),
        QStringLiteral("List Of Counties"),
        QStringLiteral("Boroughs"),
        QStringLiteral("Boroughs - Counties"),
        QStringLiteral("ZELOR Officers"),
        QStringLiteral("Silent Keys"),
        QStringLiteral("States"),
        QStringLiteral("Teams"),
        QStringLiteral("Worked All Counties"),
        QStringLiteral("YLs"),
        QStringLiteral("Modes"),
        QStringLiteral("Modes - Sub"),
    };
}

// The comparisons here are exact, case included, and are made with the name from Tables(), not
// with the database's spelling. A table renamed there must be renamed here too: otherwise it falls
// through to the empty list, and every source column is asked for, the working ones included.
QStringList MasterRebuild::SourceColumns(const QString& table)
{
    // The source keeps working columns of the club's own (a sounds-like alias, for one) that
    // the published master must not carry.
    if (table == QLatin1String("County Hunters")) {
        return {
            QStringLiteral("Call ID"),       QStringLiteral("Current Call"),  QStringLiteral("First Name"),
            QStringLiteral("Middle Initial"), QStringLiteral("Last Name"),    QStringLiteral("Address"),
            QStringLiteral("City"),          QStringLiteral("State"),         QStringLiteral("Zip"),
            QStringLiteral("Address DX"),    QStringLiteral("Home County"),   QStringLiteral("ZELOR Prefix"),
            QStringLiteral("ZELOR A"),       QStringLiteral("ZELOR Expiration Date"), QStringLiteral("Phone Number"),
            QStringLiteral("E Mail Address"), QStringLiteral("ZELOR Number"), QStringLiteral("Date of Last Update"),
            QStringLiteral("Birthday"),      QStringLiteral("Private Phone"), QStringLiteral("Private Email"),
            QStringLiteral("Pathlark"),
        };
    }
    if (table == QLatin1String("ZELOR Officers"))
        return {QStringLiteral("Call"), QStringLiteral("Position")};
    if (table == QLatin1String("Family"))
        return {QStringLiteral("Call ID"), QStringLiteral("Relationship"), QStringLiteral("Name")};
    // With an empty list the caller takes all the source's columns, so a single one that the
    // master lacks makes it skip the table.
    return {};
}

void MasterRebuild::line(const QString& text)
{
    // The callback is optional and empty by default; calling an empty std::function would throw.
    if (m_listLine)
        m_listLine(text);
}

// The returns before both databases are open leave started false, and by then the user has already
// been told why. Later troubles with a single table don't end the run but are collected in the
// result.
MasterRebuild::Result MasterRebuild::RebuildMasterTables()
{
    Result result;
    const QString title = m_session.appTitle();
    const QString folder = m_session.dataFolder();

    // Both files are checked before anything is written; a missing source is never made.
    const QString source = FindFileNoCase(folder, SourceName);
    if (source.isEmpty()) {
        result.message = QStringLiteral("'%1' was not found in the data folder\r\n%2\r\n\r\nThe master was not changed.").arg(SourceName, folder);
        m_session.prompt().tell(title, result.message, Prompt::Icon::Exclamation);
        return result;
    }
    if (const QString problem = DatabaseFileCheck::problemOf(source); !problem.isEmpty()) {
        result.message = QStringLiteral("'%1' cannot be used: %2\r\n\r\nThe master was not changed.").arg(SourceName, problem);
        m_session.prompt().tell(title, result.message, Prompt::Icon::Exclamation);
        return result;
    }
    const QString master = m_session.masterPath();
    if (!QFileInfo::exists(master)) {
        // As every use of the master: the downloaded copy stands in for a missing one.
        m_session.setMasterMissing(true);
        try {
            CopyMasterXToMdb(m_session, true);
        } catch (const std::exception& error) {
            m_session.prompt().tell(title, QString::fromUtf8(error.what()), Prompt::Icon::Critical);
            return result;
        }
        // The copy can return without an exception and still have made no file, so its effect is
        // checked on disk.
        if (!QFileInfo::exists(master))
            return result; // the copy has told the user that neither file exists
    }
    // This check comes after the copy so that a master just made from the download is examined as
    // well.
    if (const QString problem = DatabaseFileCheck::problemOf(master); !problem.isEmpty()) {
        result.message = QStringLiteral("'%1' cannot be used: %2\r\n\r\nThe master was not changed.").arg(QLatin1String(Session::MasterFileName), problem);
        m_session.prompt().tell(title, result.message, Prompt::Icon::Exclamation);
        return result;
    }

    // Held by pointer so that the opening can fail inside the try block while the connections
    // outlive it and serve the whole run.
    std::unique_ptr<Connections> db;
    try {
        db = std::make_unique<Connections>(source, master);
    } catch (const std::exception& error) {
        result.message = QString::fromUtf8(error.what()) + QStringLiteral("\r\n\r\nThe master was not changed.");
        m_session.prompt().tell(title, result.message, Prompt::Icon::Critical);
        return result;
    }
    result.started = true;

    line(QStringLiteral("The following tables are being updated: "));
    line(QString());
    m_progress.yieldIfDue();
    {
        // The inner block ends the timer before the closing message is shown, so the clock doesn't
        // count the time the user takes to answer it.
        TimerRun timer(m_progress);
        for (const QString& table : Tables()) {
            // Only a cancel leaves the loop; a skipped table is already noted in the result and
            // the next one is tried.
            if (RebuildMasterTable(*db, table, table, result) == TableOutcome::Canceled)
                break;
        }
    }

    result.message = endMessage(result);
    // One skipped table is enough for the warning icon, even when the other 23 were rebuilt.
    const bool clean = result.skipped.isEmpty() && result.canceledAt.isEmpty();
    m_session.prompt().tell(title, result.message, clean ? Prompt::Icon::Information : Prompt::Icon::Exclamation);
    return result;
}

// Names and columns are settled first, while nothing has been written, and the transaction starts
// only when every wanted column exists on both sides. Each outcome returned is also recorded in
// the result: in rebuilt, in skipped or in canceledAt.
MasterRebuild::TableOutcome MasterRebuild::RebuildMasterTable(Connections& db, const QString& masterName, const QString& sourceName,
                                                              Result& result)
{
    line(sourceName);
    m_progress.yieldIfDue();
    // Records the reason and returns the outcome together, so that a failed step can leave the
    // method in one statement.
    auto skip = [&](const QString& reason) {
        result.skipped.append(Skipped{sourceName, reason});
        return TableOutcome::Skipped;
    };

    const QString target = spelledIn(db.master().tableNames(), masterName);
    if (target.isEmpty())
        return skip(QStringLiteral("does not exist in '%1'").arg(MasterName));
    const QString from = spelledIn(db.source().tableNames(), sourceName);
    if (from.isEmpty())
        return skip(QStringLiteral("does not exist in '%1'").arg(SourceName));

    // Each column as the source spells it and as the master spells it.
    const QStringList sourceColumns = db.source().columnNames(from);
    const QStringList masterColumns = db.master().columnNames(target);
    QStringList wanted = SourceColumns(sourceName);
    if (wanted.isEmpty())
        wanted = sourceColumns;
    // These two lists run in parallel: entry i of one is the source's spelling and entry i of the
    // other the master's spelling of the same column. The SELECT and the INSERT rely on that
    // shared order.
    QStringList read;
    QStringList written;
    for (const QString& column : wanted) {
        const QString inSource = spelledIn(sourceColumns, column);
        if (inSource.isEmpty())
            return skip(QStringLiteral("'%1' has no column [%2]").arg(SourceName, column));
        const QString inMaster = spelledIn(masterColumns, column);
        if (inMaster.isEmpty())
            return skip(QStringLiteral("'%1' has no column [%2]").arg(MasterName, column));
        read << inSource;
        written << inMaster;
    }

    try {
        QStringList readQuoted;
        QStringList writtenQuoted;
        QStringList marks;
        // Names such as "Calls - Previous" hold spaces and a hyphen, so they must be quoted before
        // they go into the SQL.
        for (int i = 0; i < read.size(); ++i) {
            readQuoted << SchemaNames::QuoteColumnName(read.at(i));
            writtenQuoted << SchemaNames::QuoteColumnName(written.at(i));
            marks << QStringLiteral("?");
        }
        const QString fromQuoted = SchemaNames::QuoteTableName(from);
        const QString targetQuoted = SchemaNames::QuoteTableName(target);

        // The count serves the progress display alone; the copy itself runs until the source has
        // no more rows.
        const qint64 count = db.source().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(fromQuoted)).toLongLong();
        m_progress.setTaskCaption(QStringLiteral("Updating Table:"));
        m_progress.setTask(sourceName);
        m_progress.setTask(sourceName + QStringLiteral(" - ") + QString::number(count) + QStringLiteral(" Records"));
        m_progress.setProgressMin(0);
        m_progress.setProgressMax(count);
        m_progress.setProgressValue(0);

        // Opened before the DELETE so that emptying and refilling stand or fall together.
        Transaction transaction(db.master());
        db.master().exec(QStringLiteral("DELETE FROM %1").arg(targetQuoted));
        SqliteStatement rows = db.source().prepare(QStringLiteral("SELECT %1 FROM %2").arg(readQuoted.join(QStringLiteral(", ")), fromQuoted));
        // Master columns outside the list are not named here, so the new rows hold those columns'
        // defaults, whatever the deleted rows held.
        SqliteStatement insert = db.master().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                                         .arg(targetQuoted, writtenQuoted.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
        const int columns = int(read.size());
        qint64 counter = 0;
        while (rows.step()) {
            if (m_progress.cancelRequested()) {
                transaction.rollback();
                result.canceledAt = sourceName;
                return TableOutcome::Canceled;
            }
            ++counter;
            m_progress.setProgressValue(counter);
            m_progress.setCount(QString::number(counter));
            // The value goes over as the source stores it (text, number, blob or Null).
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(insert.handle(), i + 1, sqlite3_column_value(rows.handle(), i));
            try {
                insert.run();
            } catch (const SqliteError& error) {
                // The counter was raised before the insert, so a refusal of the third row read is
                // reported as row 3. The return comes before commit().
                return skip(QStringLiteral("'%1' refused row %2: %3").arg(MasterName, QString::number(counter), error.message()));
            }
            m_progress.yieldIfDue();
        }
        // Catches a cancel that came in after the loop's last test, for example during the final
        // yield, and one for an empty table, where the loop body never runs.
        if (m_progress.cancelRequested()) {
            transaction.rollback();
            result.canceledAt = sourceName;
            return TableOutcome::Canceled;
        }
        transaction.commit();
    } catch (const SqliteError& error) {
        // Reached by a failed count, delete, read, prepare or commit; since the name is added to
        // rebuilt only after the commit, such a table is listed as skipped.
        return skip(error.message());
    }
    result.rebuilt << sourceName;
    return TableOutcome::Rebuilt;
}

QString MasterRebuild::endMessage(const Result& result) const
{
    // The cancelled table is named only in the first line, as it is in neither list. If the fourth
    // table is cancelled after three were rebuilt, the count below says 3.
    QStringList text;
    if (result.canceledAt.isEmpty())
        text << QStringLiteral("The master rebuild is complete.");
    else
        text << QStringLiteral("The master rebuild was canceled in '%1': that table was left as it was, and no later table was rebuilt.")
                    .arg(result.canceledAt);
    text << QString();
    text << QStringLiteral("Tables rebuilt: %1").arg(result.rebuilt.size());
    for (const QString& table : result.rebuilt)
        text << QStringLiteral("    ") + table;
    if (!result.skipped.isEmpty()) {
        text << QString();
        text << QStringLiteral("Tables left as they were: %1").arg(result.skipped.size());
        for (const Skipped& skipped : result.skipped)
            text << QStringLiteral("    %1 - %2").arg(skipped.table, skipped.reason);
    }
    return text.join(QStringLiteral("\r\n"));
}
