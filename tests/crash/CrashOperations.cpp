// SPDX-License-Identifier: GPL-3.0-or-later
#include "CrashOperations.h"
#include "CommitReports.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/AwardBooks.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/CommonLookups.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "directory/MiscDirectoryLists.h"
#include "directory/StationQsoBooks.h"
#include "books/LogOwnerBooks.h"
#include "directory/UpdateFromMaster.h"
#include "logging/FixedEntryPosting.h"
#include "books/BookCatalogue.h"
#include "platform/Transaction.h"
#include "qso/clsQSO.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SettingsStore.h"
#include "platform/SilentPrompt.h"
#include "platform/SqliteDatabase.h"
#include "support/FakeClock.h"
#include "runs/LogQsoEditor.h"
#include "support/DataGenerator.h"
#include "support/EveryBook.h"
#include "transfer/KwikLogImport.h"
#include "transfer/clsADIF.h"
#include "../transfer/KwikLogFiles.h"
#include "logging/DxccListFixture.h"
#include "logging/clsDXCC.h"
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"
#include "runs/clsNetControlRun.h"
#include "shell/BackupCompact.h"
#include "shell/SettingsScreenRules.h"
#include "shell/StartupHousekeeping.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTime>
#include <QTimeZone>
#include <sqlite3.h>
#include <cstdio>
#include <optional>
#include <stdexcept>

namespace CrashOperations {

namespace {

constexpr int kQsos = 3000;
constexpr int kStations = 1500;
constexpr int kImportQsos = 5000;
constexpr int kEdits = 100;
constexpr int kDeletes = 20;
// A station and a QSO no longer there, the known duplicate station and the one it is merged into.
constexpr qint64 kGoneCallId = 990001;
constexpr qint64 kGoneQsoId = 990001;
constexpr qint64 kDuplicateCallId = 3341;
constexpr qint64 kKeptCallId = 3674;
const char* const kAdifFile = "import.adi";
const char* const kKwikLogFolder = "KwikLog";
constexpr int kKwikLogQsos = 600;
const char* const kRunFile = "crash-run.ini";

DataGeneratorOptions generatorOptions()
{
    DataGeneratorOptions o;
    o.qsoCount = kQsos;
    o.stationCount = kStations;
    o.years = 5;
    return o;
}

QStringList callsOf(SqliteDatabase& db, const QString& where)
{
    QStringList calls;
    RecordSet rs = db.query(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE %1 ORDER BY [Call ID]").arg(where));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        calls << rs.text(QStringLiteral("Current Call")).trimmed();
    return calls;
}

// An import file in the shape of a logging program's export: the generated directory's calls
// and the real county list, two modes, five bands, some cards received.
void writeAdif(SqliteDatabase& log, const QString& path)
{
    const QStringList calls = callsOf(log, QStringLiteral("[Call ID] > 1"));
    QStringList counties;
    RecordSet rl = log.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 ORDER BY [County ID]"));
    for (rl.moveFirst(); !rl.eof(); rl.moveNext())
        counties << rl.text(QStringLiteral("State ID")) + QLatin1Char(',') + rl.text(QStringLiteral("County"));
    if (calls.isEmpty() || counties.isEmpty())
        throw std::runtime_error("the generated installation has no calls or counties for the import file");
    const char* bands[] = {"20M", "40M", "17M", "15M", "80M"};
    const char* freqs[] = {"14.336", "7.188", "18.136", "21.336", "3.862"};
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        throw std::runtime_error("the import file cannot be written");
    f.write("Generated for the crash runs\n<ADIF_VER:5>3.1.0 <EOH>\n");
    auto field = [](const char* tag, const QByteArray& v) { return "<" + QByteArray(tag) + ":" + QByteArray::number(v.size()) + ">" + v; };
    for (int i = 0; i < kImportQsos; ++i) {
        const QDate date = QDate(2015, 1, 1).addDays(i / 20);
        const int b = i % 5;
        const QByteArray rec = field("CALL", calls[i % calls.size()].toUtf8()) + field("QSO_DATE", date.toString(QStringLiteral("yyyyMMdd")).toUtf8())
                               + field("TIME_ON", QTime(0, 0).addSecs((i % 1440) * 60).toString(QStringLiteral("HHmm")).toUtf8())
                               + field("BAND", bands[b]) + field("FREQ", freqs[b]) + field("MODE", i % 3 ? "SSB" : "CW")
                               + field("RST_SENT", i % 3 ? "59" : "599") + field("RST_RCVD", i % 3 ? "57" : "579")
                               + field("CNTY", counties[(i * 7) % counties.size()].toUtf8()) + field("QSL_RCVD", i % 10 ? "N" : "Y");
        f.write(rec + "<EOR>\n");
    }
}

// A KwikLog folder in the shape of a long-time user's: a QSO file of the generated directory's
// calls over the real county list, and state files whose USA - CA slots hold some of them.
void writeKwikLog(SqliteDatabase& log, const QString& folder)
{
    using namespace KwikLogFiles;
    QStringList calls;
    for (const QString& call : callsOf(log, QStringLiteral("[Call ID] > 10"))) {
        if (call.size() <= 6)
            calls << call;
    }
    QList<QPair<QByteArray, QByteArray>> counties; // state, county
    RecordSet rl = log.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999 "
                                            "AND [State ID] IN ('MD', 'VA', 'PA', 'OH', 'TX') ORDER BY [County ID]"));
    for (rl.moveFirst(); !rl.eof(); rl.moveNext())
        counties << qMakePair(rl.text(QStringLiteral("State ID")).toLatin1(), rl.text(QStringLiteral("County")).toUpper().toLatin1());
    if (calls.size() < 50 || counties.isEmpty())
        throw std::runtime_error("the generated installation has too few calls or counties for the KwikLog folder");
    const QDir dir(folder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw std::runtime_error("the KwikLog folder cannot be made");
    const char* bands[] = {"20", "40", "17", "15", "80"};
    const char* freqs[] = {"14.336", "7.188", "18.136", "21.336", "3.862"};
    QByteArray qsos;
    for (int i = 0; i < kKwikLogQsos; ++i) {
        Qso q;
        const auto& [state, county] = counties[(i * 7) % counties.size()];
        q.call = calls[i % calls.size()].toLatin1();
        q.hisState = state;
        q.hisCounty = county;
        q.myState = "IA";
        q.myCounty = "POLK";
        q.date = QDate(2016, 1, 1).addDays(i / 3).toString(QStringLiteral("yyMMdd")).toLatin1();
        q.time = QTime(0, 0).addSecs((i % 1440) * 60).toString(QStringLiteral("HHmm")).toLatin1();
        q.band = bands[i % 5];
        q.frequency = freqs[i % 5];
        q.mode = i % 3 ? "SSB" : "CW";
        q.hisRst = i % 3 ? "59" : "599";
        q.myRst = i % 3 ? "57" : "579";
        qsos += q.bytes();
    }
    write(dir.filePath(QStringLiteral("K0BEN.QSO")), qsos);
    QMap<QByteArray, QList<QByteArray>> states;
    for (int c = 0; c < counties.size(); ++c) {
        const auto& [state, county] = counties[c];
        QByteArray record = newerRecord(40, county);
        if (c % 3 == 0) {
            const QByteArray date = QDate(2016, 1, 1).addDays(c).toString(QStringLiteral("yyyyMMdd")).toLatin1();
            putMain(record, calls[c % calls.size()].toLatin1(), date, "20", "SSB", "Y", c % 2 ? "Y" : "N", QByteArray::number(1000 + c));
        }
        states[state] << record;
    }
    // The first state's file gives the record length of them all.
    states["AK"] = QList<QByteArray>(4, newerRecord(40, "FIRST"));
    for (auto it = states.cbegin(); it != states.cend(); ++it)
        write(dir.filePath(QString::fromLatin1(it.key())), it.value().join());
}

// The statement that copies a station under another Call ID, with a call of its own.
QString copyOfStation(SqliteDatabase& log, qint64 from, qint64 to)
{
    QStringList names{QStringLiteral("[Call ID]")};
    QStringList values{QString::number(to)};
    for (const QString& c : log.columnNames(QStringLiteral("County Hunters"))) {
        if (c.compare(QLatin1String("Call ID"), Qt::CaseInsensitive) == 0)
            continue;
        const QString quoted = SqliteDatabase::quoteIdentifier(c);
        names << quoted;
        values << (c.compare(QLatin1String("Current Call"), Qt::CaseInsensitive) == 0 ? QStringLiteral("'X%1' || %2").arg(to).arg(quoted) : quoted);
    }
    return QStringLiteral("INSERT INTO [County Hunters] (%1) SELECT %2 FROM [County Hunters] WHERE [Call ID] = %3")
        .arg(names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")))
        .arg(from);
}

// The club's next master: the same directory with some stations changed, renamed, withdrawn
// and added.
void makeNewerMaster(const QString& folder)
{
    SqliteDatabase master(QDir(folder).filePath(QLatin1String(Session::MasterFileName)));
    DataGenerator(generatorOptions()).generateNewerMaster(master);
}

FixedEntryPosting::Entry postToLogEntry(Session& session)
{
    const QStringList worked = callsOf(session.logDb(), QStringLiteral("[Call ID] IN (3, 4)"));
    if (worked.size() != 2)
        throw std::runtime_error("the generated directory lacks stations 3 and 4");
    FixedEntryPosting::Entry entry;
    entry.firstLogCall = entry.firstKeyCall = worked[0];
    entry.secondLogCall = entry.secondKeyCall = worked[1];
    entry.names = QStringLiteral("A / B");
    entry.hisCounty = 1204;
    entry.hisCountyLine = 1205;
    entry.myCounty = 595;
    entry.myCountyLine = 596;
    entry.date = QDate(2024, 6, 15);
    entry.time = QStringLiteral("14:30");
    entry.frequency = QStringLiteral("14.336");
    entry.mode = QStringLiteral("SSB");
    entry.band = QStringLiteral("20");
    entry.rstHis = entry.rstMine = QStringLiteral("59");
    entry.operationHis = QStringLiteral("M");
    entry.operationMine = QStringLiteral("F");
    entry.forMe = entry.forTeamMate = true;
    entry.teamMateCall = session.teamMateCall();
    return entry;
}

// The template's ADIF file imported, as a new log or added to the log.
clsADIF::Result importFile(Session& session, bool newImport)
{
    NullProgressReporter progress;
    clsADIF adif(session, progress);
    AdifImportSettings& s = adif.settings();
    s.fileName = QLatin1String(kAdifFile);
    s.myState = QStringLiteral("IA");
    s.myCounty = QStringLiteral("Polk");
    s.myCountyId = 9999;
    adif.setNewImport(newImport);
    return adif.Import(QDir(session.dataFolder()).filePath(QLatin1String(kAdifFile)));
}

// Tells the listener of each caption that starts a book: the book before it has been committed.
class BookBoundaries : public NullProgressReporter
{
public:
    explicit BookBoundaries(const BoundaryListener& listener)
        : m_listener(listener)
    {
    }
    void setThinkingCaption(const QString& text) override
    {
        if (m_listener && text.startsWith(QLatin1String("Creating ")))
            m_listener();
    }

private:
    const BoundaryListener& m_listener;
};

// A planted fault (never in the program): the Append import commits its QSO rows up to the
// given one apart from the rest. It watches the log's connection for the end of that row's
// insert and there commits the transactions open on it and opens them again under their names,
// so the import goes on and commits the rest as it was written to.
class HalfQsoRowsCommitted
{
public:
    HalfQsoRowsCommitted(SqliteDatabase& db, int after)
        : m_db(db.handle())
        , m_after(after)
    {
        CommitReports::setStatementEndListener(m_db, [this](const char* sql) { ended(QByteArray(sql ? sql : "").trimmed()); });
    }
    ~HalfQsoRowsCommitted() { CommitReports::setStatementEndListener(m_db, {}); }
    HalfQsoRowsCommitted(const HalfQsoRowsCommitted&) = delete;
    HalfQsoRowsCommitted& operator=(const HalfQsoRowsCommitted&) = delete;

    bool fired() const { return m_fired; }

private:
    void ended(QByteArray sql)
    {
        if (m_inside || m_fired)
            return;
        if (sqlite3_get_autocommit(m_db)) {
            m_savepoints.clear();
            return;
        }
        while (sql.endsWith(';'))
            sql.chop(1);
        const QByteArray name = sql.mid(sql.lastIndexOf(' ') + 1);
        if (sql.startsWith("SAVEPOINT ")) {
            m_savepoints << name;
        } else if (sql.startsWith("RELEASE ")) {
            const qsizetype at = m_savepoints.indexOf(name);
            if (at >= 0)
                m_savepoints.resize(at);
        } else if (sql.startsWith("INSERT INTO [QSO - Master]") && ++m_inserts == m_after) {
            QByteArray again = m_savepoints.isEmpty() ? QByteArray("COMMIT; BEGIN;") : "RELEASE SAVEPOINT " + m_savepoints.first() + ";";
            for (const QByteArray& savepoint : std::as_const(m_savepoints))
                again += " SAVEPOINT " + savepoint + ";";
            m_inside = true;
            char* error = nullptr;
            if (sqlite3_exec(m_db, again.constData(), nullptr, nullptr, &error) != SQLITE_OK) {
                std::fprintf(stderr, "the planted commit failed: %s\n", error ? error : "");
                sqlite3_free(error);
            } else {
                m_fired = true;
            }
            m_inside = false;
        }
    }

    sqlite3* m_db;
    int m_after;
    int m_inserts = 0;
    bool m_inside = false;
    bool m_fired = false;
    QList<QByteArray> m_savepoints;
};

// A planted fault (never in the program): a delete that commits each QSO's book rows, flags and
// problems in one transaction and its QSO row in the next. The first transaction runs the
// program's own delete of the QSO and puts its row back before it commits.
QString deleteInTwoCommits(Session& session, const QList<qint64>& ids, const BoundaryListener& atBoundary)
{
    SqliteDatabase& db = session.logDb();
    for (qsizetype i = 0; i < ids.size(); ++i) {
        if (i > 0 && atBoundary)
            atBoundary();
        const qint64 id = ids.at(i);
        {
            Transaction first(db);
            db.exec(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS [Planted - Kept QSO] AS SELECT * FROM main.[QSO - Master] WHERE 0"));
            db.exec(QStringLiteral("INSERT INTO temp.[Planted - Kept QSO] SELECT * FROM main.[QSO - Master] WHERE [QSO ID] = ?"), {id});
            const qint64 county = db.scalar(QStringLiteral("SELECT [County ID] FROM main.[QSO - Master] WHERE [QSO ID] = ?"), {id}).toLongLong();
            clsQSO().Delete(session, QString::number(id), county, nullptr);
            db.exec(QStringLiteral("INSERT INTO main.[QSO - Master] SELECT * FROM temp.[Planted - Kept QSO]"));
            db.exec(QStringLiteral("DELETE FROM temp.[Planted - Kept QSO]"));
            first.commit();
        }
        Transaction second(db);
        db.exec(QStringLiteral("DELETE FROM main.[QSO - Master] WHERE [QSO ID] = ?"), {id});
        second.commit();
    }
    return {};
}

// A planted fault (never in the program): what the team mate's books owe after a change of a
// station's marks is kept in memory, not in his log, and made after the change committed, as
// the books did before any note was kept. A kill between the two leaves his books behind.
class UnnotedMarks : public StationQsoBooks
{
public:
    explicit UnnotedMarks(Session& session)
        : m_session(session)
        , m_real(std::make_shared<LogOwnerBooks>(session))
    {
    }
    qint64 MoveQsos(const QString& a, qint64 b, qint64 c, qint64 d, const QString& e) override { return m_real->MoveQsos(a, b, c, d, e); }
    qint64 RepostQsos(const QString& a, qint64 b, qint64 c) override { return m_real->RepostQsos(a, b, c); }
    void RebuildOwnerBooks(const QString& a, qint64 b) override { m_real->RebuildOwnerBooks(a, b); }
    void RolledBack() override { m_real->RolledBack(); }
    bool WithLogOwner(const QString& a, qint64 b, const OwnerWork& c) override { return m_real->WithLogOwner(a, b, c); }
    void NoteStationQsos(const QString& logCall, qint64 logCallId, qint64 callId) override { m_owed.append({logCall, logCallId, callId}); }
    qint64 FinishNotedQsos(const QString& logCall, qint64 logCallId) override
    {
        qint64 done = m_real->FinishNotedQsos(logCall, logCallId);
        if (m_owed.isEmpty())
            return done;
        Transaction tx(m_session.logDb(logCall));
        for (const Owed& o : std::as_const(m_owed)) {
            if (o.callId == o.logCallId)
                m_real->RebuildOwnerBooks(o.logCall, o.logCallId);
            else
                done += m_real->RepostQsos(o.logCall, o.logCallId, o.callId);
        }
        m_owed.clear();
        tx.commit();
        return done;
    }

private:
    struct Owed
    {
        QString logCall;
        qint64 logCallId;
        qint64 callId;
    };
    Session& m_session;
    std::shared_ptr<LogOwnerBooks> m_real;
    QList<Owed> m_owed;
};

// Changes of stations' marks and awards as the directory screens make them, each reaching the
// books of both logs: a station given the YL mark (the County Hunter screen's Change), one made a
// big rig and one that loses its YL mark (the lists), another station's award and one of the team
// mate's own (the award list).
QString changeStationMarks(Session& session, const BoundaryListener& atBoundary, const QString& plant)
{
    if (plant == QLatin1String("unnoted-marks"))
        CountyHunterDirectory::of(session).setStationQsoBooks(std::make_shared<UnnotedMarks>(session));
    SqliteDatabase& log = session.logDb();
    // The stations worked most, in both logs, without the mark they are given.
    const auto mostWorked = [&](const QString& where) {
        return log
            .scalar(QStringLiteral("SELECT q.[Call ID] FROM [QSO - Master] q WHERE q.[Call ID] > 10 AND %1 GROUP BY q.[Call ID] "
                                   "ORDER BY COUNT(*) DESC, q.[Call ID] LIMIT 1")
                        .arg(where))
            .toLongLong();
    };
    const auto callOf = [&](qint64 callId) { return callsOf(log, QStringLiteral("[Call ID] = %1").arg(callId)).value(0); };
    const QString plain = QStringLiteral("q.[Call ID] NOT IN (SELECT [Call ID] FROM [YLs]) AND q.[Call ID] NOT IN (SELECT [Call ID] FROM [Big Rigs])");
    const qint64 yl = mostWorked(plain);
    const qint64 rig = mostWorked(plain + QStringLiteral(" AND q.[Call ID] <> %1").arg(yl));
    const qint64 formerYl = mostWorked(QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [YLs])"));
    const qint64 holder = mostWorked(QStringLiteral("q.[Call ID] NOT IN (SELECT [Call ID] FROM [Worked all Counties]) AND q.[Call ID] NOT IN (%1, %2)")
                                         .arg(yl)
                                         .arg(rig));
    const QString mate = mateCall(session.dataFolder());
    const qint64 mateAward =
        log.scalar(QStringLiteral("SELECT MIN([Award ID]) FROM [Award Names] WHERE [Award ID] BETWEEN 1001 AND 1099 "
                                  "AND [Award ID] NOT IN (SELECT [Award ID] FROM [Worked all Counties] WHERE [Call ID] = 2)"))
            .toLongLong();
    if (yl == 0 || rig == 0 || formerYl == 0 || holder == 0 || mateAward == 0)
        return QStringLiteral("the generated installation lacks the stations or awards the changes need");
    const QString awardDate = ShortDateText(QDate(2007, 1, 1), session.commonValues().shortDateFormat);

    MiscDirectoryLists lists(session);
    const QList<std::function<QString()>> changes{
        [&] {
            clsCountyHunter record = CountyHunterDirectory::of(session).directory().Item(callOf(yl));
            CountyHunters::Change(session, record, true, record.IsBigRig(), CountyHunters::ContactFields::Keep);
            return QString();
        },
        [&] { return lists.AddBigRig(callOf(rig)) == MiscDirectoryLists::Outcome::Done ? QString() : QStringLiteral("the big rig was not added"); },
        [&] { return lists.DeleteYL(callOf(formerYl)) == MiscDirectoryLists::Outcome::Done ? QString() : QStringLiteral("the YL was not deleted"); },
        [&] {
            return lists.AddAward(1001, QStringLiteral("USA - CA 1"), callOf(holder), awardDate) == MiscDirectoryLists::Outcome::Done
                       ? QString()
                       : QStringLiteral("the star was not added");
        },
        [&] {
            return lists.AddAward(mateAward, QStringLiteral("USA - CA"), mate, awardDate) == MiscDirectoryLists::Outcome::Done
                       ? QString()
                       : QStringLiteral("the team mate's award was not added");
        },
    };
    for (qsizetype i = 0; i < changes.size(); ++i) {
        if (i > 0 && atBoundary)
            atBoundary();
        if (const QString problem = changes.at(i)(); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

QList<Operation> all()
{
    return {Operation::PostToLog,     Operation::NewImport,  Operation::RebuildBooks,  Operation::EditQsos,        Operation::UpdateFromMaster,
            Operation::DeleteQsos,    Operation::AppendImport, Operation::BackupCompact, Operation::DxccUpdate,     Operation::NetControl,
            Operation::SettingsRules, Operation::StartupCleanUps, Operation::FixCall, Operation::KwikLogImport, Operation::StationMarks};
}

QString nameOf(Operation op)
{
    switch (op) {
    case Operation::PostToLog:
        return QStringLiteral("post-to-log");
    case Operation::NewImport:
        return QStringLiteral("new-import");
    case Operation::RebuildBooks:
        return QStringLiteral("rebuild-books");
    case Operation::EditQsos:
        return QStringLiteral("edit-qsos");
    case Operation::UpdateFromMaster:
        return QStringLiteral("update-from-master");
    case Operation::DeleteQsos:
        return QStringLiteral("delete-qsos");
    case Operation::AppendImport:
        return QStringLiteral("append-import");
    case Operation::BackupCompact:
        return QStringLiteral("backup-compact");
    case Operation::DxccUpdate:
        return QStringLiteral("dxcc-update");
    case Operation::NetControl:
        return QStringLiteral("net-control");
    case Operation::SettingsRules:
        return QStringLiteral("settings-rules");
    case Operation::StartupCleanUps:
        return QStringLiteral("startup-clean-ups");
    case Operation::FixCall:
        return QStringLiteral("fix-call");
    case Operation::KwikLogImport:
        return QStringLiteral("kwiklog-import");
    case Operation::StationMarks:
        return QStringLiteral("station-marks");
    }
    return {};
}

std::optional<Operation> fromName(const QString& name)
{
    for (Operation op : all()) {
        if (nameOf(op) == name)
            return op;
    }
    return std::nullopt;
}

QString userCall() { return generatorOptions().userCall; }

QString mateCall(const QString& folder)
{
    return QSettings(QDir(folder).filePath(QLatin1String(kRunFile)), QSettings::IniFormat).value(QStringLiteral("mate")).toString();
}

void buildTemplate(const QString& folder)
{
    const GeneratedData data = DataGenerator(generatorOptions()).generate(folder);
    QString mate;
    {
        SqliteDatabase log(data.logPath);
        log.attach(QDir(folder).filePath(QLatin1String(Session::CommonFileName)), QLatin1String(Session::CommonSchema));
        AddEveryBookHalfFilled(log);
        const QStringList mates = callsOf(log, QStringLiteral("[Call ID] = 2"));
        if (mates.size() != 1)
            throw std::runtime_error("the generated directory lacks station 2");
        mate = mates[0];
        writeAdif(log, QDir(folder).filePath(QLatin1String(kAdifFile)));
        writeKwikLog(log, QDir(folder).filePath(QLatin1String(kKwikLogFolder)));
    }
    qint64 fixedCallId = 0;
    // What the start-up's clean-ups find to do in the directory (rows of stations that are gone, a
    // book missing from the book list, the known duplicate station), and new calls for the import
    // problems' call fix, the team mate's log holding them too. A flag of a QSO that is gone is
    // put in only for the clean-ups (prepare): the logs, and the backups made of them, hold no
    // row that names a missing QSO.
    {
        SqliteDatabase log(data.logPath);
        log.attach(QDir(folder).filePath(QLatin1String(Session::CommonFileName)), QLatin1String(Session::CommonSchema));
        log.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (%1)").arg(kGoneCallId));
        log.exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (%1, 0)").arg(kGoneCallId));
        log.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = (SELECT MIN([Book Name]) FROM [Book List] "
                                "WHERE 'Book - ' || [Book Name] IN (SELECT name FROM main.sqlite_master WHERE type = 'table'))"));
        for (qint64 id : {kDuplicateCallId, kKeptCallId})
            log.exec(copyOfStation(log, 5, id));
        log.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (%1)").arg(kDuplicateCallId));
        // The net-control tables, as a net controller's log has them.
        for (const Schema::Table& table : Schema::conditionalLogTables()) {
            if (table.name.startsWith(QLatin1String("Net Control")))
                Schema::createTable(log, table);
        }
        // The DXCC list's tables, as an installation has them before its first update.
        for (const char* name : {"DXCC - Entities", "DXCC - Entities - Notes", "DXCC - Deleted Entities", "DXCC - Deleted Entities - Notes"}) {
            const Schema::Table* table = Schema::findCommonTable(QLatin1String(name));
            if (!table)
                throw std::runtime_error("the shared catalogue lacks the DXCC list");
            if (!log.tableExists(QLatin1String(name), QLatin1String(Session::CommonSchema)))
                Schema::createTable(log, *table, QLatin1String(Session::CommonSchema));
        }
        fixedCallId = log.scalar(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [Call ID] > 10 GROUP BY [Call ID] "
                                                "ORDER BY COUNT(*) DESC, [Call ID] LIMIT 1"))
                          .toLongLong();
        log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data]) "
                                "SELECT [QSO ID], 'New Call', [Call] FROM [QSO - Master] WHERE [Call ID] = ?"),
                 {fixedCallId});
    }
    // The team mate keeps a log like the user's.
    const QString mateLog = QDir(folder).filePath(QStringLiteral("County Hunter - ") + mate + QStringLiteral(".mdb"));
    if (!QFile::copy(data.logPath, mateLog))
        throw std::runtime_error("the team mate's log could not be made");
    makeNewerMaster(folder);
    {
        QSettings run(QDir(folder).filePath(QLatin1String(kRunFile)), QSettings::IniFormat);
        run.setValue(QStringLiteral("mate"), mate);
        run.setValue(QStringLiteral("fixed call"), fixedCallId);
        run.sync();
    }
    // Both logs' books are what a rebuild makes: every run starts from books a Recalculate of
    // its QSOs would make, and every boundary and kill is held to that. A change of the team
    // mate's QSOs then changes the book rows of their counties and stations only, which the call
    // fix saves beforehand.
    for (const bool user : {true, false}) {
        SettingsStore settings(QDir(folder).filePath(QStringLiteral("template-rebuild.ini")));
        SilentPrompt prompt;
        FakeClock clock;
        Session session(settings, prompt, clock);
        session.setDataFolder(folder);
        if (user)
            signIn(session);
        else
            signInAsMate(session);
        if (BookRebuild(session).RecreateBookAll(BookRebuild::EveryBookRows(session)) != BookRebuild::Outcome::Rebuilt)
            throw std::runtime_error("the books of the template's logs could not be rebuilt");
        session.closeAll();
        QFile::remove(QDir(folder).filePath(QStringLiteral("template-rebuild.ini")));
    }
}

void prepare(Operation op, const QString& folder)
{
    if (op != Operation::RebuildBooks && op != Operation::StartupCleanUps)
        return;
    SqliteDatabase log(QDir(folder).filePath(QStringLiteral("County Hunter - ") + userCall() + QStringLiteral(".mdb")));
    if (op == Operation::StartupCleanUps) {
        log.exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {kGoneQsoId});
        return;
    }
    Transaction tx(log);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if ((b.kind == BookCatalogue::Kind::SingleSlot || b.kind == BookCatalogue::Kind::Series) && log.tableExists(b.table))
            log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] % 2 = 1").arg(SqliteDatabase::quoteIdentifier(b.table)));
    }
    tx.commit();
}

int commitsPerUnit(Operation op)
{
    switch (op) {
    case Operation::PostToLog:
    case Operation::FixCall:
        // The team mate's log and the user's, each with its recovery records, then both records
        // cleared.
        return 4;
    case Operation::NewImport:
    case Operation::AppendImport:
        // The file's rows staged, then the log's change.
        return 2;
    case Operation::KwikLogImport:
        // Its one unit: the staging of the QSO files and of the state files, then the new log
        // with every book made from it.
        return 3;
    case Operation::BackupCompact:
        // A working file's compaction commits six times (the recording runs count them); each
        // backup once.
        return 6;
    case Operation::UpdateFromMaster:
        // A table's transaction over the shared database and both logs, then the team mate's
        // books that follow it.
        return 2;
    case Operation::StationMarks:
        // The note in the team mate's log, the change with the user's books, then the team mate's
        // books.
        return 3;
    case Operation::RebuildBooks:
    case Operation::EditQsos:
    case Operation::DeleteQsos:
    case Operation::DxccUpdate:
    case Operation::NetControl:
    case Operation::SettingsRules:
    case Operation::StartupCleanUps:
        return 1;
    }
    return 1;
}

QStringList plants() { return {QStringLiteral("split-delete"), QStringLiteral("split-append"), QStringLiteral("unnoted-marks")}; }

namespace {

// As the sign-in reads them after the book engine is open: the books of the awards held and the
// windows of the series, of the user and of his team mate. Posting for either log reads them.
void readAwards(Session& session)
{
    CreateAwardBooks(session);
    SetTeamMateAwardNames(session);
    LoadNthTimeWindows(session);
}

} // namespace

void signInAsMate(Session& session)
{
    const QString mate = mateCall(session.dataFolder());
    session.setCurrentCall(mate);
    session.setUserCall(mate);
    session.setCurrentCallId(2);
    CountyHunters::GetAll(session);
    clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    own.setCallID(2);
    own.setCurrentCall(mate);
    BookLists::LoadSessionBookLists(session);
    AwardBookState::of(session).filter().LoadFilters(session);
    clsBook::Open(session);
    readAwards(session);
}

void signIn(Session& session)
{
    const QString mate = mateCall(session.dataFolder());
    session.setCurrentCall(userCall());
    session.setUserCall(userCall());
    session.setCurrentCallId(1);
    session.setTeamMateCall(mate);
    CountyHunters::GetAll(session);
    clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    own.setCallID(1);
    own.setCurrentCall(userCall());
    own.setTeamMateCall(mate);
    own.setTeamMateID(2);
    BookLists::LoadSessionBookLists(session);
    AwardBookState::of(session).filter().LoadFilters(session);
    clsBook::Open(session);
    readAwards(session);
}

QString run(Operation op, Session& session, const BoundaryListener& atBoundary, const QString& plant)
{
    switch (op) {
    case Operation::PostToLog: {
        const FixedEntryPosting::Result r = FixedEntryPosting(session, nullptr).PostToLog(postToLogEntry(session));
        if (r.outcome != FixedEntryPosting::Outcome::Posted || r.storedMine != 8 || r.storedTeamMate != 8)
            return QStringLiteral("Post To Log did not store 8 QSOs in each log: %1").arg(session.errorHandler().MessageUserError());
        return {};
    }
    case Operation::NewImport: {
        const clsADIF::Result r = importFile(session, true);
        if (!r.completed || r.newQsos != kImportQsos)
            return QStringLiteral("the import stored %1 QSOs: %2").arg(r.newQsos).arg(r.error);
        return {};
    }
    case Operation::RebuildBooks: {
        BookBoundaries progress(atBoundary);
        BookRebuild rebuild(session);
        rebuild.setUserControl(&progress);
        if (rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session)) != BookRebuild::Outcome::Rebuilt)
            return QStringLiteral("the rebuild did not finish");
        return {};
    }
    case Operation::EditQsos: {
        QList<qint64> ids;
        RecordSet rs = session.logDb().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Band] = '20' AND [County ID] BETWEEN 1 AND 3999 "
                                                           "ORDER BY ([QSO ID] * 7919) % 200003 LIMIT ?"),
                                             {kEdits});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.number(QStringLiteral("QSO ID"));
        if (ids.size() != kEdits)
            return QStringLiteral("the log holds %1 QSOs to edit").arg(ids.size());
        LogQsoEdit edit;
        edit.band = QStringLiteral("40");
        edit.frequency = QStringLiteral("7.2000");
        // The change of all the QSOs is one transaction: one unit, with no boundary inside.
        LogQsoEditor editor(session);
        const LogQsoEditor::Outcome r = editor.ChangeQSOs(ids, edit);
        if (!r.ok())
            return r.message;
        return {};
    }
    case Operation::DeleteQsos: {
        QList<qint64> ids;
        RecordSet rs = session.logDb().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 "
                                                           "ORDER BY ([QSO ID] * 7919) % 200003 LIMIT ?"),
                                             {kDeletes});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.number(QStringLiteral("QSO ID"));
        // Each QSO goes in a transaction of its own: a unit per QSO, as the delete tells.
        if (plant == QLatin1String("split-delete"))
            return deleteInTwoCommits(session, ids, atBoundary);
        LogQsoEditor editor(session);
        int deleted = 0;
        editor.setDoneListener([&](qint64) {
            if (++deleted < ids.size() && atBoundary)
                atBoundary();
        });
        const LogQsoEditor::Outcome r = editor.DeleteQSOs(ids);
        if (!r.ok() || r.done != kDeletes)
            return QStringLiteral("the delete stopped: %1").arg(r.message);
        return {};
    }
    case Operation::AppendImport: {
        // One unit: the staging of the file's rows, then the log's change.
        std::optional<HalfQsoRowsCommitted> planted;
        if (plant == QLatin1String("split-append"))
            planted.emplace(session.logDb(), kImportQsos / 2);
        const clsADIF::Result r = importFile(session, false);
        if (!r.completed || r.newQsos <= 0)
            return QStringLiteral("the import stored %1 QSOs: %2").arg(r.newQsos).arg(r.error);
        if (planted && !planted->fired())
            return QStringLiteral("the planted split did not come: the import stored %1 QSOs").arg(r.newQsos);
        return {};
    }
    case Operation::BackupCompact: {
        // Each step of the backup leaves the folder whole: the copies one by one, then each
        // working file's compaction.
        BackupCompact backup(session);
        if (atBoundary)
            backup.setCheckpointHook([&atBoundary](const QString&) { atBoundary(); });
        if (!backup.run())
            return QStringLiteral("the backup failed: %1").arg(session.errorHandler().MessageUserError());
        return {};
    }
    case Operation::DxccUpdate: {
        QString problem;
        const std::optional<DxccList> list = clsDXCC::ParseList(DxccListFixture::standard(), &problem);
        if (!list)
            return QStringLiteral("the DXCC list cannot be read: %1").arg(problem);
        clsDXCC(session).StoreList(*list);
        return {};
    }
    case Operation::NetControl: {
        // The runs of an evening, each stored with the day's net-control time: a unit per run.
        for (int i = 0; i < 5; ++i) {
            if (i > 0 && atBoundary)
                atBoundary();
            clsNetControlRun run;
            run.setLogCalls(callsOf(session.logDb(), QStringLiteral("[Call ID] = %1").arg(10 + i)).value(0));
            run.setCallID1(10 + i);
            run.setCountyID1(100 + i);
            run.setStartDateAndTime(QDateTime(QDate(2026, 12, 14), QTime(18 + i / 2, (i % 2) * 30), Qt::UTC));
            run.setStopDateAndTime(run.StartDateAndTime().addSecs(25 * 60));
            run.setMobileRunDate(QDate(2026, 12, 14));
            run.setTodaysTime(QTime(0, 0).addSecs((i + 1) * 1500).toString(QStringLiteral("HH:mm:ss")));
            run.StoreRun(session);
        }
        return {};
    }
    case Operation::SettingsRules: {
        // Every second book untracked, then the needs loaded again.
        SettingsScreenRules rules(session);
        QList<SettingsScreenRules::TrackedEntry> entries = rules.TrackedBookEntries();
        for (qsizetype i = 0; i < entries.size(); i += 2)
            entries[i].tracked = !entries[i].tracked;
        rules.SaveTrackedBooks(entries, nullptr);
        return {};
    }
    case Operation::StartupCleanUps: {
        // The repairs of a sign-in, each a transaction of its own: a unit each.
        CleanUpOrphanRows(session);
        if (atBoundary)
            atBoundary();
        SyncBookList(session);
        if (atBoundary)
            atBoundary();
        MergeDuplicateCountyHunter(session);
        return {};
    }
    case Operation::FixCall: {
        // The import problems' call fix of a group, reaching the team mate's log as well: his log
        // and mine commit one after the other, one unit.
        SqliteDatabase& log = session.logDb();
        const qint64 fixed = QSettings(QDir(session.dataFolder()).filePath(QLatin1String(kRunFile)), QSettings::IniFormat)
                                 .value(QStringLiteral("fixed call"))
                                 .toLongLong();
        const QString oldCall = log.scalar(QStringLiteral("SELECT [Call] FROM [QSO - Master] WHERE [Call ID] = ? LIMIT 1"), {fixed}).toString();
        const QString newCall = callsOf(log, QStringLiteral("[Call ID] = 7")).value(0);
        const qint64 first = log.scalar(QStringLiteral("SELECT MIN([QSO ID]) FROM [QSO - Problems] WHERE [Problem Type] = 'New Call' AND [Problem Data] = ?"),
                                        {oldCall})
                                 .toLongLong();
        const ImportProblemFixes::Result r =
            ImportProblemFixes(session).ChangeCall({ImportProblems::NewCall, oldCall, 1, first}, oldCall, newCall);
        if (!r.ok() || r.changed == 0)
            return QStringLiteral("the call fix failed: %1").arg(r.message);
        return {};
    }
    case Operation::KwikLogImport: {
        // The folder staged, then the log replaced by its QSOs with every book made from them
        // in one transaction: one unit, with no boundary inside.
        NullProgressReporter progress;
        KwikLogImport kwikLog(session, progress);
        const KwikLogImport::Result r = kwikLog.RunFolder(QDir(session.dataFolder()).filePath(QLatin1String(kKwikLogFolder)));
        if (r.outcome != KwikLogImport::Done || r.qsos < kKwikLogQsos)
            return QStringLiteral("the KwikLog import stored %1 QSOs: %2").arg(r.qsos).arg(r.error);
        return {};
    }
    case Operation::StationMarks:
        return changeStationMarks(session, atBoundary, plant);
    case Operation::UpdateFromMaster: {
        QList<MasterTableEntry> tables = UpdateFromMaster::TablesToOffer(session);
        NullProgressReporter progress;
        // A unit per table, as the update tells: its transaction, then the team mate's books.
        UpdateFromMaster update(session, progress);
        update.setUnitHook(atBoundary);
        const UpdateFromMaster::Result r = update.run(tables);
        if (!r.completed())
            return r.message;
        return {};
    }
    }
    return QStringLiteral("unknown operation");
}

} // namespace CrashOperations
