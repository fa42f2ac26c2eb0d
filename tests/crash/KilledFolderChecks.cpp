// SPDX-License-Identifier: GPL-3.0-or-later
#include "KilledFolderChecks.h"
#include "CrashOperations.h"
#include "StateDigest.h"
#include "books/BookRebuild.h"
#include "platform/SqliteStatement.h"
#include "platform/SilentPrompt.h"
#include "core/CallIds.h"
#include "core/Session.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteDatabase.h"
#include "shell/StartupContext.h"
#include "shell/StartupHooks.h"
#include "shell/StartupSequence.h"
#include "shell/StartupSteps.h"
#include "support/FakeClock.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <exception>

namespace KilledFolderChecks {

namespace {

// Answers every question with its default and keeps every box shown: a clean sign-in shows
// none, whatever its icon (the error reporter's boxes have none, or the information icon).
class RecordingPrompt : public Prompt
{
public:
    // Text of every question and message shown, in order. The sign-in checks below join these
    // lines into their result, so one entry is enough to fail a sign-in that otherwise finished.
    QStringList complaints;

    Answer ask(const QString& title, const QString& text, Buttons, Icon, Answer defaultAnswer) override
    {
        // The question is recorded even though it gets an answer: the default lets the run go on
        // unattended, but having been asked at all still counts against it.
        complaints << title + QStringLiteral(": ") + text;
        return defaultAnswer;
    }
    void tell(const QString& title, const QString& text, Icon) override { complaints << title + QStringLiteral(": ") + text; }
    // Requests for a text, a file or a folder are answered as if cancelled and leave no complaint,
    // so they show up only through what the sign-in does next.
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString chooseFile(const QString&, const QString&, const QString&, bool) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
};

// Already in brackets, so it goes into SQL as it stands and must not pass through quoteIdentifier
// again.
const QString kQsos = QStringLiteral("[QSO - Master]");

qint64 count(SqliteDatabase& db, const QString& sql, const QVariantList& values = {}) { return db.scalar(sql, values).toLongLong(); }

// Rows of the table whose column names a QSO the log does not hold.
qint64 orphans(SqliteDatabase& db, const QString& table, const QString& column)
{
    // IDs of zero or below and nulls name no QSO and are left out. The main. prefix keeps the
    // lookup in the log itself when the common file is attached. Filling all three places in one
    // arg call means a % inside a table name is not taken for another place.
    return count(db, QStringLiteral("SELECT COUNT(*) FROM main.%1 WHERE %2 > 0 AND %2 NOT IN (SELECT [QSO ID] FROM main.%3)")
                         .arg(SqliteDatabase::quoteIdentifier(table), SqliteDatabase::quoteIdentifier(column), kQsos));
}

} // namespace

// One line per database file that fails, backups included; an empty list means that every file
// opened and answered "ok".
QStringList integrityProblems(const QString& folder)
{
    QStringList problems;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.mdb")}, QDir::Files, QDir::Name)) {
        // The try sits inside the loop so that a file that cannot be opened becomes a problem line
        // of its own and the files after it are still checked.
        try {
            SqliteDatabase db(dir.filePath(file));
            const QString verdict = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString();
            if (verdict != QLatin1String("ok"))
                problems << file + QStringLiteral(": ") + verdict;
        } catch (const std::exception& e) {
            problems << file + QStringLiteral(": ") + QString::fromUtf8(e.what());
        }
    }
    return problems;
}

// Row counts under "file: what is wrong". A check that finds nothing still leaves its key with the
// value 0, so callers must look at the values and not at whether the map is empty. Errors from the
// database are not caught here.
QMap<QString, qint64> disagreements(const QString& folder)
{
    QMap<QString, qint64> found;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("County Hunter - *.mdb")}, QDir::Files, QDir::Name)) {
        SqliteDatabase db(dir.filePath(file));
        // The stations live in the common file, not in the log, so it is attached to each log's
        // connection for the Call ID check.
        db.attach(dir.filePath(QLatin1String(Session::CommonFileName)), QLatin1String(Session::CommonSchema));
        // Adds up instead of assigning, since several tables share one heading: 2 stray rows in
        // QSO - Big Rig and 1 in QSO - QRP give 3 flags of missing QSOs.
        const auto add = [&](const QString& what, qint64 rows) { found[file + QStringLiteral(": ") + what] += rows; };
        if (!db.tableExists(QStringLiteral("QSO - Master"))) {
            // A log, or a backup of one, that holds no QSO table.
            add(QStringLiteral("no QSO table"), 1);
            // The checks below all read the QSO table, so nothing more can be asked of this file.
            continue;
        }

        // Counts the surplus rows, not the IDs concerned: the IDs 5, 5, 5 and 7 give 4 - 2 = 2.
        add(QStringLiteral("QSO IDs given twice"), count(db, QStringLiteral("SELECT COUNT(*) - COUNT(DISTINCT [QSO ID]) FROM %1").arg(kQsos)));
        // A QSO whose station left the master carries the Call ID kept for that, which names no
        // station: Update From Master gives it, and keeps it where no station takes the call.
        add(QStringLiteral("QSOs of stations missing from the directory"),
            count(db, QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [Call ID] > 0 AND [Call ID] <> ? AND [Call ID] NOT IN (SELECT [Call ID] FROM common.[County Hunters])")
                          .arg(kQsos),
                  {CallIds::DroppedFromMaster}));
        for (const char* flag : {"QSO - Big Rig", "QSO - QRP", "QSO - Contest"})
            add(QStringLiteral("flags of missing QSOs"), orphans(db, QLatin1String(flag), QStringLiteral("QSO ID")));
        // The flag and problem tables are queried without asking whether they exist; only the card
        // table is treated as optional.
        add(QStringLiteral("problems of missing QSOs"), orphans(db, QStringLiteral("QSO - Problems"), QStringLiteral("QSO ID")));
        if (db.tableExists(QStringLiteral("MRC - Data")))
            add(QStringLiteral("cards of missing QSOs"), orphans(db, QStringLiteral("MRC - Data"), QStringLiteral("QSO ID")));
        for (const QString& table : db.tableNames()) {
            if (!table.startsWith(QLatin1String("Book - ")))
                continue;
            // A book can name QSOs in more than one column, so each column with QSO ID in its name
            // is checked, and a row with two missing QSOs counts twice.
            for (const QString& column : db.columnNames(table)) {
                if (column.contains(QLatin1String("QSO ID"), Qt::CaseInsensitive))
                    add(QStringLiteral("book credits of missing QSOs"), orphans(db, table, column));
            }
        }
    }
    return found;
}

namespace {

// Digest keys read "file / table". Everything after the first separator is the table name, so a
// name that holds " / " itself stays whole.
bool isBook(const QString& key) { return key.section(QStringLiteral(" / "), 1).startsWith(QLatin1String("Book - ")); }

// A backup of a file is no file a Recalculate reads or writes.
bool isBackup(const QString& key) { return key.section(QStringLiteral(" / "), 0, 0).contains(QLatin1String(" - Backup - "), Qt::CaseInsensitive); }

// Copies the database files and the run's settings of a folder.
void copyFiles(const QString& from, const QString& to)
{
    // Clears what an earlier run left, because QFile::copy refuses to overwrite and an old file
    // would otherwise mix with the new copy.
    QDir(to).removeRecursively();
    if (!QDir().mkpath(to))
        throw std::runtime_error("the folder for the Recalculate cannot be made");
    // Only databases and settings are taken. A journal beside a database stays behind, so the
    // source must already have been opened and recovered for the copy to hold its real state.
    for (const QString& name : QDir(from).entryList({QStringLiteral("*.mdb"), QStringLiteral("*.ini")}, QDir::Files)) {
        if (isBackup(name))
            continue;
        if (!QFile::copy(QDir(from).filePath(name), QDir(to).filePath(name)))
            throw std::runtime_error("the folder cannot be copied for the Recalculate");
    }
}

} // namespace

// Digest of the book tables alone, as a full Recalculate makes them from the folder's QSOs. It
// works on a copy beside the folder, so the state under test is not changed. Throws when copying
// or rebuilding fails.
StateDigest recalculatedBooks(const QString& folder)
{
    // cleanPath drops a trailing slash, so "runs/k1/" becomes "runs/k1-recalculated" and not a
    // folder inside the one being checked.
    const QString copy = QDir::cleanPath(folder) + QStringLiteral("-recalculated");
    copyFiles(folder, copy);
    // Two rebuilds in the same copy, one signed in as the user and one as the mate, each with a
    // session of its own, so the digest below sees the result of both.
    for (const bool user : {true, false}) {
        // The settings file the operations' child used, so the books see the same filters.
        SettingsStore settings(QDir(copy).filePath(QStringLiteral("settings.ini")));
        SilentPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(copy);
        if (user)
            CrashOperations::signIn(session);
        else
            CrashOperations::signInAsMate(session);
        const BookRebuild::Outcome outcome = BookRebuild(session).RecreateBookAll(BookRebuild::EveryBookRows(session));
        // Closed before the outcome is looked at, so the files are let go on failure too, and
        // before the next pass or the digest opens them.
        session.closeAll();
        if (outcome != BookRebuild::Outcome::Rebuilt)
            throw std::runtime_error("the Recalculate did not finish");
    }
    const StateDigest all = StateDigest::ofFolder(copy);
    QDir(copy).removeRecursively();
    // The digest is narrowed by writing the book entries as lines of hex hash, space and key, and
    // letting StateDigest::parse read them back.
    QByteArray books;
    for (auto it = all.tables().cbegin(); it != all.tables().cend(); ++it) {
        if (isBook(it.key()))
            books += it.value().toHex() + ' ' + it.key().toUtf8() + '\n';
    }
    return StateDigest::parse(books);
}

// Compares book by book and gives 1 for each table that differs, not a number of rows. The second
// digest is expected to hold books only, as recalculatedBooks returns it.
QMap<QString, qint64> booksUnlikeRecalculation(const StateDigest& state, const StateDigest& recalculated)
{
    QMap<QString, qint64> found;
    // Starting from the recalculated books and adding those only the state has covers both
    // directions: a book missing on either side reads as an empty hash and so differs.
    QStringList keys = recalculated.tables().keys();
    for (auto it = state.tables().cbegin(); it != state.tables().cend(); ++it) {
        // Only the logs' books: a backup's copy of a log is no log a Recalculate reaches.
        if (isBook(it.key()) && !isBackup(it.key()) && !keys.contains(it.key()))
            keys << it.key();
    }
    for (const QString& key : std::as_const(keys)) {
        if (state.tables().value(key) != recalculated.tables().value(key))
            found[key.section(QStringLiteral(" / "), 0, 0) + QStringLiteral(": ") + key.section(QStringLiteral(" / "), 1)
                  + QStringLiteral(" is not what a Recalculate of the QSOs makes")] = 1;
    }
    return found;
}

QMap<QString, qint64> booksUnlikeRecalculation(const QString& folder)
{
    // A Recalculate that throws becomes an entry of the result, so a folder too damaged to rebuild
    // counts as a disagreement and does not end the run.
    try {
        return booksUnlikeRecalculation(StateDigest::ofFolder(folder), recalculatedBooks(folder));
    } catch (const std::exception& e) {
        return {{QStringLiteral("the Recalculate failed: ") + QString::fromUtf8(e.what()), 1}};
    }
}

// Hash of everything but the books and the backups. Two states that differ only in those give the
// same value, and a Recalculate has the same data to start from in both.
QByteArray recalculationInput(const StateDigest& state)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (auto it = state.tables().cbegin(); it != state.tables().cend(); ++it) {
        if (!isBook(it.key()) && !isBackup(it.key())) {
            hash.addData(it.key().toUtf8());
            hash.addData(it.value());
        }
    }
    return hash.result();
}

// For each log, a hash per QSO of its flag and problem rows, made so that equal contents give
// equal hashes whatever order the rows are stored in.
QsoRows qsoRows(const QString& folder)
{
    QsoRows rows;
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("County Hunter - *.mdb")}, QDir::Files, QDir::Name)) {
        SqliteDatabase db(dir.filePath(file));
        if (!db.tableExists(QStringLiteral("QSO - Master")))
            continue;
        // Filled with every QSO first, so one without flags or problems still gets an entry, the
        // hash of an empty text, and can be told from a QSO that is not there.
        QHash<qint64, QByteArray> texts;
        {
            SqliteStatement qsos = db.prepare(QStringLiteral("SELECT [QSO ID] FROM main.[QSO - Master]"));
            while (qsos.step())
                texts.insert(qsos.value(0).toLongLong(), QByteArray());
        }
        for (const char* table : {"QSO - Big Rig", "QSO - QRP", "QSO - Contest", "QSO - Problems"}) {
            if (!db.tableExists(QLatin1String(table)))
                continue;
            // Each row as its values, in an order of their own, under the table's name.
            SqliteStatement st = db.prepare(QStringLiteral("SELECT * FROM main.%1").arg(SqliteDatabase::quoteIdentifier(QLatin1String(table))));
            int idColumn = -1;
            for (int c = 0; c < st.columnCount(); ++c) {
                if (st.columnName(c).compare(QLatin1String("QSO ID"), Qt::CaseInsensitive) == 0)
                    idColumn = c;
            }
            if (idColumn < 0)
                continue;
            QHash<qint64, QList<QByteArray>> byQso;
            while (st.step()) {
                const qint64 id = st.value(idColumn).toLongLong();
                // Rows of QSOs the log does not hold have no entry to go to; disagreements counts
                // those.
                if (!texts.contains(id))
                    continue;
                QByteArray row = table;
                // A null is written as N so that it does not read the same as an empty text.
                for (int c = 0; c < st.columnCount(); ++c)
                    row += '|' + (st.value(c).isNull() ? QByteArray("N") : st.value(c).toString().toUtf8());
                byQso[id] << row;
            }
            for (auto it = byQso.begin(); it != byQso.end(); ++it) {
                // SELECT without ORDER BY promises no order, so the rows are sorted before they
                // are joined; the tables themselves follow the fixed order of the list above.
                std::sort(it->begin(), it->end());
                texts[it.key()] += it->join('\n') + '\n';
            }
        }
        // Taken before the loop so that a log without any QSO still appears under its name.
        QHash<qint64, QByteArray>& hashes = rows[file];
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            hashes.insert(it.key(), QCryptographicHash::hash(it.value(), QCryptographicHash::Sha1));
    }
    return rows;
}

// Judges each QSO on its own: with hash A before the work and B after it, A or B passes and C
// counts. A mix of old and new QSOs therefore passes here, and so does a QSO missing from the
// state, since only the state's own QSOs are walked.
QMap<QString, qint64> qsoRowProblems(const QsoRows& state, const QsoRows& before, const QsoRows& after)
{
    QMap<QString, qint64> found;
    for (auto file = state.cbegin(); file != state.cend(); ++file) {
        const QHash<qint64, QByteArray> was = before.value(file.key());
        const QHash<qint64, QByteArray> will = after.value(file.key());
        qint64 count = 0;
        for (auto q = file->cbegin(); q != file->cend(); ++q) {
            const auto b = was.constFind(q.key());
            const auto a = will.constFind(q.key());
            // A QSO known to neither side has nothing to be compared with and is passed over.
            if (b == was.cend() && a == will.cend())
                continue;
            // A side that lacks the QSO cannot match, so a QSO only the finished work has must
            // carry exactly the rows it has there.
            if ((b == was.cend() || *b != q.value()) && (a == will.cend() || *a != q.value()))
                ++count;
        }
        if (count > 0)
            found[file.key() + QStringLiteral(": QSOs without the flags and problems they hold before or after the work")] = count;
    }
    return found;
}

void add(QMap<QString, qint64>& counts, const QMap<QString, qint64>& more)
{
    for (auto it = more.cbegin(); it != more.cend(); ++it)
        counts[it.key()] += it.value();
}

// Runs only the recovery steps of a sign-in and changes the folder. Returns what was shown, empty
// when nothing was, and how many things were put right.
Recovery recoverAsSignInDoes(const QString& folder)
{
    try {
        // The settings file the operations' child used, so the books see the same filters.
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("settings.ini")));
        RecordingPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(folder);
        CrashOperations::signIn(session);
        const TeamPostingRecovery::Figures figures = StartupSteps::RecoverTeamPostings(session);
        const qint64 noted = StartupSteps::FinishNotedStationBooks(session);
        session.closeAll();
        // Noted station books add at most 1, however many were finished: 1 kept, 2 undone, no
        // marks and 5 noted give 4.
        return {prompt.complaints.join(QStringLiteral(" | ")), figures.kept + figures.undone + figures.marksCleared + int(noted > 0 ? 1 : 0)};
    } catch (const std::exception& e) {
        return {QStringLiteral("the recovery threw: ") + QString::fromUtf8(e.what()), 0};
    }
}

// Takes the whole start-up sequence through to the main menu. An empty result means it got there
// without showing a box; otherwise the text says what went wrong.
QString signInProblem(const QString& folder, const QString& call)
{
    try {
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("sign-in.ini")));
        RecordingPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(folder);
        StartupHooks hooks;
        bool menuOpened = false;
        // The hooks stand in for the screen: pauses return at once, and opening the main menu only
        // sets a flag that is checked afterwards.
        hooks.pause = [](int) {};
        hooks.openMainMenu = [&menuOpened] { menuOpened = true; };
        StartupContext ctx(session, hooks);
        ctx.call = call;
        StartupSequence sequence;
        const bool completed = sequence.run(ctx) == StartupSequence::Outcome::Completed;
        // Complaints are reported ahead of a missing menu because they tell more, and they fail
        // even a sign-in that completed.
        if (!prompt.complaints.isEmpty())
            return prompt.complaints.join(QStringLiteral(" | "));
        // Both are needed: a sequence that reports completion without opening the menu is still a
        // failure.
        if (!completed || !menuOpened)
            return QStringLiteral("the sign-in did not reach the main menu");
        return {};
    } catch (const std::exception& e) {
        return QStringLiteral("the sign-in threw: ") + QString::fromUtf8(e.what());
    }
}

} // namespace KilledFolderChecks
