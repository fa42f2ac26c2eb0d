// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/MasterFileCheck.h"
#include "core/MasterRowLimits.h"
#include "core/MasterFiles.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"

#include <QFile>
#include <QFileInfo>
#include <stdexcept>

namespace {

// Sorts out which of the master file and its downloaded copy is kept, then tells whether a master
// can be read. CheckMasterFiles looks for both files, picks one action from their presence and
// times, and touches the disk only after the notice is confirmed; what it found goes into a state
// that the notice turns into its text and the caller may receive. masterFileProblem is a separate
// check that opens the master and returns the first problem as text, or an empty text when it
// finds none.
const QStringList& bothHeading()
{
    static const QStringList lines{QStringLiteral("BOTH 'CountyHuntersMaster.x' And 'CountyHuntersMaster.mdb"),
                                   QStringLiteral("Files Have Been Detected In Your Data Folder")};
    return lines;
}

const QString RestOfStep = QStringLiteral("If OK'd, The Rest Of Step 3 Should Complete Normally.");

// The file's last change, to the second, so two copies of one release compare equal.
QDateTime modifiedToSecond(const QString& path)
{
    // An empty fraction is what makes the later comparison work: times ending in 05.250 and 05.900
    // seconds both become 05.000 and count as the same.
    QDateTime when = QFileInfo(path).lastModified();
    when.setTime(QTime(when.time().hour(), when.time().minute(), when.time().second()));
    return when;
}

// A file that is already gone counts as removed; only one that exists and resists deletion throws,
// which CheckMasterFiles reports before passing the exception on.
void removeOrThrow(const QString& path)
{
    if (QFileInfo::exists(path) && !QFile::remove(path))
        throw std::runtime_error(QStringLiteral("'%1' could not be deleted").arg(path).toStdString());
}

} // namespace

// An invalid date, as the state holds for a file that was not found, gives "N/A".
QString MasterFileCheckState::dateText(const QDateTime& date, const QString& shortDateFormat)
{
    if (!date.isValid())
        return QStringLiteral("N/A");
    // "MM/DD/YY" in the settings' spelling becomes Qt's "MM/dd/yy".
    QString format = shortDateFormat;
    // The replacement is case-sensitive and leaves MM alone, since Qt reads lower-case mm as
    // minutes. It works pair by pair, so "MM/DD/YYYY" ends as "MM/dd/yyyy hh:mm:ss".
    format.replace(QLatin1String("DD"), QLatin1String("dd")).replace(QLatin1String("YY"), QLatin1String("yy"));
    return date.toString(format + QStringLiteral(" hh:mm:ss"));
}

// Joins the heading and action lines into one message and returns true only for OK. An empty
// string among the action lines shows as a blank line.
bool PromptMasterRenameNotice::confirm(const MasterFileCheckState& state)
{
    const QString text = state.noticeHeading.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\r\nAction:\r\n")
                         + state.noticeAction.join(QStringLiteral("\r\n"));
    return m_session.prompt().ask(QStringLiteral("Notice!"), text, Prompt::Buttons::OkCancel, Prompt::Icon::None, Prompt::Ok) == Prompt::Ok;
}

// Returns whether the step may go on with a master in place, which is not the same as the user
// having agreed: that answer is in state.proceed. stateOut may be null; otherwise it is filled on
// failure too.
bool CheckMasterFiles(Session& session, MasterRenameNotice& notice, MasterFileCheckState* stateOut)
{
    MasterFileCheckState state;
    bool result = false;
    try {
        // An empty path means the file was not found; the file's date in the state is then left
        // unset.
        const QString download = FindFileNoCase(session.dataFolder(), QLatin1String(Session::MasterDownloadFileName));
        const QString master = FindFileNoCase(session.dataFolder(), QLatin1String(Session::MasterFileName));
        if (!download.isEmpty()) {
            state.downloadExists = true;
            state.downloadExistsText = QStringLiteral("YES");
            state.downloadDate = modifiedToSecond(download);
        }
        if (!master.isEmpty()) {
            state.masterExists = true;
            state.masterExistsText = QStringLiteral("YES");
            state.masterDate = modifiedToSecond(master);
        }

        // The choice is only recorded here, so that the notice can describe it before any file is
        // changed.
        enum class Action { None, DeleteDownload, ReplaceMaster, RenameDownload } action = Action::None;
        if (state.masterExists && state.downloadExists) {
            state.noticeHeading = bothHeading();
            // With both files there, only a strictly newer download replaces the master; on equal
            // or older times the master stays and the download goes.
            if (state.masterDate == state.downloadDate) {
                state.noticeAction = {QStringLiteral("Since Both Files Have The Same Date/Time,"), QStringLiteral("The File Named 'CountyHuntersMaster.x'"),
                                      QStringLiteral("Will Be Deleted After 'OK' (Recommended)."), QString(), RestOfStep};
                action = Action::DeleteDownload;
            } else if (state.masterDate > state.downloadDate) {
                state.noticeAction = {QStringLiteral("Since The File 'CountyHuntersMaster.mdb' Is Newer,"),
                                      QStringLiteral("The File 'CountyHuntersMaster.x' Will Be Deleted"), QStringLiteral("After 'OK' (Recommended)."),
                                      QString(), RestOfStep};
                action = Action::DeleteDownload;
            } else {
                state.noticeAction = {QStringLiteral("Since The File 'CountyHuntersMaster.x' Is Newer,"),
                                      QStringLiteral("It Will Be Renamed 'CountyHuntersMaster.mdb' And"),
                                      QStringLiteral("The Old 'CountyHuntersMaster.mdb' Will Be Deleted"), QStringLiteral("After 'OK' (Recommended)."),
                                      QString(), RestOfStep};
                action = Action::ReplaceMaster;
            }
            // Set before the user is asked: refusing the notice leaves both files as they are, and
            // the existing master is enough to go on.
            result = true;
        } else if (state.downloadExists) {
            state.noticeHeading = {QStringLiteral("Only The File 'CountyHuntersMaster.x' Was Found In Your Data Folder")};
            state.noticeAction = {QStringLiteral("'CountyHuntersMaster.x' Will Be Renamed 'CountyHuntersMaster.mdb'"),
                                  QStringLiteral("After 'OK' (Recommended)."), QString(), RestOfStep};
            action = Action::RenameDownload;
        } else if (state.masterExists) {
            // A master alone needs no notice, so the action stays None and the block below is
            // skipped.
            result = true;
        } else {
            session.prompt().tell(session.appTitle(),
                                  QStringLiteral("Neither 'CountyHuntersMaster.mdb' OR 'CountyHuntersMaster.x'\r\n\r\nFiles Exist In Your Data Folder\r\n\r\n"
                                                 "It Is Recommended That You Download One Of These Files\r\n\r\nBy Either Using Step 2 Under Tools,\r\n\r\n"
                                                 "Or Manually From The ZELOR Web Site\r\n\r\n    ")
                                      + QLatin1String(MasterFileCheck::WebPage));
            result = false;
        }

        if (action != Action::None) {
            state.proceed = notice.confirm(state);
            if (state.proceed) {
                switch (action) {
                case Action::DeleteDownload:
                    removeOrThrow(download);
                    break;
                case Action::ReplaceMaster:
                case Action::RenameDownload:
                    // The copy comes before the deletion, so if it throws, the download is still
                    // there for another try.
                    CopyMasterXToMdb(session, false);
                    removeOrThrow(download);
                    // Matters for RenameDownload, where no master was found at the start; the
                    // state handed out then reports the one just put in place.
                    state.masterExists = true;
                    break;
                case Action::None:
                    break;
                }
                result = true;
            } else if (action == Action::RenameDownload) {
                result = false;
            }
        }
    } catch (...) {
        // Tells the user, hands out the state as far as it was filled, and rethrows, so a caller
        // must still expect the exception.
        session.prompt().tell(session.appTitle(), QStringLiteral("An Unexpected Error Has Occurred"));
        if (stateOut)
            *stateOut = state;
        throw;
    }
    if (stateOut)
        *stateOut = state;
    return result;
}

namespace MasterFileCheck {

// The checks build on one another: the file, its integrity, its tables, their sizes, columns,
// duplicate keys and the version row. The first to fail decides the text returned. The tables
// passed in are required besides the fixed ones.
QString masterFileProblem(Session& session, const QStringList& tables)
{
    if (!QFileInfo::exists(session.masterPath()))
        return QStringLiteral("the file was not found in the data folder.");
    try {
        SqliteDatabase& master = session.masterDb();
        const QString verdict = master.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
        if (verdict != QLatin1String("ok"))
            return QStringLiteral("the file is damaged (%1).").arg(verdict);
        // Kept in lower case because SQLite matches table names without regard to ASCII case.
        QStringList present;
        for (const QString& name : master.tableNames())
            present << name.toLower();
        QStringList missing;
        QStringList required{QStringLiteral("Versions - ZELOR Vurida"), QStringLiteral("Call IDs - To Be Deleted"), QStringLiteral("Tables - New"),
                             QStringLiteral("Tables - Fields"), QStringLiteral("Calls - Reassigned"), QStringLiteral("County Hunters")};
        for (const QString& table : tables) {
            // Skips a table that is in the fixed list already, so that it is checked once and a
            // missing one is named once.
            if (!required.contains(table, Qt::CaseInsensitive))
                required << table;
        }
        for (const QString& table : required) {
            if (!present.contains(table.toLower()))
                missing << table;
        }
        // Has to return before the counts below, which query each required table and rely on its
        // being there.
        if (!missing.isEmpty())
            return QStringLiteral("it lacks the tables %1.").arg(missing.join(QStringLiteral(", ")));
        // Covers the caller's tables as well as the fixed ones; the first over its limit ends the
        // check.
        for (const QString& table : required) {
            if (MasterRowLimits::boundedCount(master, table) > MasterRowLimits::limitOf(table))
                return MasterRowLimits::refusedText(table);
        }
        // The columns each merge walks or matches by; a table without one cannot be read.
        static const QList<QPair<QString, QStringList>> keys{
            {QStringLiteral("Call IDs - To Be Deleted"), {QStringLiteral("Call ID")}},
            {QStringLiteral("Calls - Reassigned"), {QStringLiteral("Call ID"), QStringLiteral("Reassigned Call ID")}},
            {QStringLiteral("County Hunters"), {QStringLiteral("Call ID")}},
            {QStringLiteral("Big Rigs"), {QStringLiteral("Call ID")}},
            {QStringLiteral("YLs"), {QStringLiteral("Call ID")}},
            {QStringLiteral("Silent Keys"), {QStringLiteral("Call ID")}},
            {QStringLiteral("Call IDs - To Be Deleted - SK"), {QStringLiteral("Call ID")}},
            {QStringLiteral("County Lines"), {QStringLiteral("County ID"), QStringLiteral("County Line ID")}},
            {QStringLiteral("County Lines - To Be Deleted"), {QStringLiteral("County ID"), QStringLiteral("County Line ID")}},
        };
        QStringList lacking;
        for (const auto& [table, columns] : keys) {
            // Tables listed above but not required may be absent from the file; their columns are
            // looked for only when the table is there.
            if (!present.contains(table.toLower()))
                continue;
            for (const QString& column : columns) {
                const QVariant found = master.scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info(?) WHERE name = ? COLLATE NOCASE"),
                                                     {table, column});
                if (found.toLongLong() == 0)
                    lacking << QStringLiteral("[%1] of '%2'").arg(column, table);
            }
        }
        if (!lacking.isEmpty())
            return QStringLiteral("it lacks the columns %1.").arg(lacking.join(QStringLiteral(", ")));
        // Keys the program files its lists under (without regard to case or blanks at either
        // end): a value twice would be copied in and then refused at every sign-in.
        static const QList<QPair<QString, QString>> uniqueKeys{
            {QStringLiteral("Modes"), QStringLiteral("Mode")},
            {QStringLiteral("Modes"), QStringLiteral("Mode ID")},
        };
        for (const auto& [table, column] : uniqueKeys) {
            // A table the caller did not ask for is left unchecked, even when the file holds it
            // with duplicates.
            if (!tables.contains(table, Qt::CaseInsensitive) || !present.contains(table.toLower()))
                continue;
            const QString quotedTable = QLatin1Char('[') + table + QLatin1Char(']');
            const QString quotedColumn = QLatin1Char('[') + column + QLatin1Char(']');
            // Groups by the trimmed text without case, so "SSB" and " ssb " fall into one group of
            // 2 and are reported. Nulls are left out, as GROUP BY would otherwise gather them into
            // one group and report them as a duplicate. One group is enough for the message, and
            // the order makes it the same one each time.
            const RecordSet twice = master.query(QStringLiteral("SELECT trim(%1) FROM %2 WHERE %1 IS NOT NULL GROUP BY trim(%1) COLLATE NOCASE "
                                                                "HAVING COUNT(*) > 1 ORDER BY trim(%1) COLLATE NOCASE LIMIT 1")
                                                     .arg(quotedColumn, quotedTable));
            if (twice.recordCount() > 0)
                return QStringLiteral("its table '%1' holds the %2 '%3' more than once.")
                    .arg(table, column, twice.row(0).at(0).toString());
        }
        // A row whose version is Null does not count, so it is refused like a missing row.
        const QVariant version = master.scalar(
            QStringLiteral("SELECT COUNT(*) FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master' COLLATE NOCASE AND [Version] IS NOT NULL"));
        if (version.toLongLong() == 0)
            return QStringLiteral("it has no version row 'ZELOR Vurida - Master'.");
    } catch (const SqliteError& e) {
        // An SQLite error from any check above becomes a problem text like the others; other
        // exceptions pass through to the caller.
        return QStringLiteral("it cannot be read (%1).").arg(e.message());
    }
    return {};
}

} // namespace MasterFileCheck
