// SPDX-License-Identifier: GPL-3.0-or-later
// The ADIF import as a user meets it, posting on, each run timed whole and phase by phase:
// - NewInstallation: a first New Import of a 200,000-QSO file into a new installation's log, with
//   the books a new log has;
// - KnownCalls: 100,000 records appended to a log of 200,000 QSOs with 30 tracked books, every
//   call in the directory;
// - TenPercentNewCalls: the same with one record in ten from a call the directory does not hold;
// - OlderThanTheLogsLastQsos: 5,000 records of the log's last 60 days appended to it (a paper log
//   or another program's file typed in late), so the log holds later QSOs of most of their
//   counties and stations; its books hold the log's QSOs as Recalculate makes them (before the
//   timing starts), so the QSOs the file puts before them move credits a real log holds.
// The files use the generated directory's calls and the real county list, four records to a line
// in places and a few records that cannot be read.
// Each case prints its phases by name, the peak memory of the import, and the physical floor
// beside it in two parts: the file read and split into the values of its QSO rows, and the QSOs
// the import made and the book rows it wrote (new, changed or taken out) written again with the
// C API, in one transaction, into a copy of the log as it was before the import, on a connection
// with the program's settings (its journal and sync level).
// Run one case per process (--benchmark_filter) to time it as a user's fresh start meets it.
#include "BenchSupport.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"
#include "support/DataGenerator.h"
#include "transfer/clsADIF.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <memory>
#include <sqlite3.h>
#include <vector>

namespace {

constexpr int kBooks = 30;

// The processor time this thread has used: on a busy machine it tells a phase's own work from
// the time it waited for a processor.
double threadSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Notes when each phase begins, by the phase's number and its first task; Cancel stays live
// (polled) but is never pressed. What follows the last phase up to the timer's stop (the commit)
// counts with it; from the stop to the end the directory and needs are read again.
class PhaseClock : public NullProgressReporter
{
public:
    struct Phase
    {
        QString caption;
        QString task;
        double seconds = 0;
        double cpuSeconds = 0;
    };
    QList<Phase> phases;
    void setTaskCaption(const QString& text) override
    {
        // The posting's repost of the QSOs around new QSOs older than the log's later ones
        // names its own task within phase 10.
        if (text.startsWith(QLatin1String("Phase")) || !m_open)
            begin(text);
    }
    void setTask(const QString& text) override
    {
        if (m_open && phases.last().task.isEmpty())
            phases.last().task = text;
    }
    void StopTimer() override { begin(QStringLiteral("After the phases:"), QStringLiteral("directory and needs read again")); }
    void reportFinished() override { close(); }
    void close()
    {
        if (m_open) {
            phases.last().seconds += double(m_timer.nsecsElapsed()) / 1e9;
            phases.last().cpuSeconds += threadSeconds() - m_cpuStart;
        }
        m_open = false;
    }

private:
    void begin(const QString& caption, const QString& task = {})
    {
        close();
        phases.append({caption, task});
        m_open = true;
        m_cpuStart = threadSeconds();
        m_timer.start();
    }
    bool m_open = false;
    QElapsedTimer m_timer;
    double m_cpuStart = 0;
};

struct Case
{
    const char* name;
    int logQsos;     // QSOs of the generated log before the import
    int records;     // records of the file
    int newCallEvery; // one record in this many has a call new to the directory; 0: none
    bool trackedBooks; // 30 tracked books made in the log; otherwise the new log's own
    bool newImport;
    int daysBack = 0; // the file's records go back this many days from the log's last day; 0: after it
};

struct Installation
{
    const Case& c;
    QString folder = BenchSupport::scratchFolder(QStringLiteral("adif-import"));
    DataGeneratorOptions options;
    GeneratedData data;
    std::unique_ptr<BenchSupport::QuietSession> quiet;
    QString file = folder + QStringLiteral("/import.adi");

    explicit Installation(const Case& which)
        : c(which)
    {
        options.qsoCount = c.logQsos;
        data = DataGenerator(options).generate(folder);
        quiet = std::make_unique<BenchSupport::QuietSession>(folder);
        Session& s = quiet->session;
        s.setCurrentCall(options.userCall);
        s.setUserCall(options.userCall);
        s.setCurrentCallId(1);
        CountyHunters::GetAll(s);
        SqliteDatabase& log = s.logDb();
        QSet<QString> tracked;
        if (c.trackedBooks) {
            Transaction tx(log);
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                if (b.kind != BookCatalogue::Kind::SingleSlot && b.kind != BookCatalogue::Kind::MultiSlot)
                    continue;
                if (tracked.size() == kBooks)
                    break;
                CreateBookTableOfShape(log, b.table, b.shape);
                AddBookListRow(log, b.name, 1);
                tracked.insert(b.name.trimmed());
            }
            tx.commit();
        }
        BookLists::LoadSessionBookLists(s);
        AwardBookState::of(s).filter().LoadFilters(s);
        // A log's tracked books hold its QSOs, as Recalculate makes them.
        if (!tracked.isEmpty() && c.daysBack > 0) {
            QList<BookRebuild::RecalculationRow> rows;
            for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(s)) {
                if (tracked.contains(row.text.left(25).trimmed()))
                    rows << row;
            }
            BookRebuild(s).RecreateBookAll(rows);
        }
        writeFile();
    }
    ~Installation()
    {
        quiet.reset();
        QDir(folder).removeRecursively();
    }

    void writeFile()
    {
        SqliteDatabase& log = quiet->session.logDb();
        QStringList calls;
        RecordSet rc = log.query(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] > 1 ORDER BY [Call ID] LIMIT 20000"));
        for (rc.moveFirst(); !rc.eof(); rc.moveNext())
            calls << rc.text(QStringLiteral("Current Call"));
        QStringList counties;
        RecordSet rl = log.query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999"));
        for (rl.moveFirst(); !rl.eof(); rl.moveNext())
            counties << rl.text(QStringLiteral("State ID")) + QLatin1Char(',') + rl.text(QStringLiteral("County"));
        const char* bands[] = {"20M", "40M", "17M", "15M", "80M"};
        const char* freqs[] = {"14.336", "7.188", "18.136", "21.336", "3.862"};
        QFile f(file);
        f.open(QIODevice::WriteOnly);
        f.write("Generated for the benchmark\n<ADIF_VER:5>3.1.0 <EOH>\n");
        auto field = [](const char* tag, const QByteArray& v) { return "<" + QByteArray(tag) + ":" + QByteArray::number(v.size()) + ">" + v; };
        // Dates a real file holds: a new installation's file is the user's whole log from another
        // program, over the generated log's years; an appended file starts after the log's last
        // day, or goes back over the log's last days with QSOs it does not hold yet. Either way
        // every date is past, never one the import refuses as after today.
        const QDate logEnd = options.firstDate.addYears(options.years);
        const QDate first = c.logQsos == 0 ? options.firstDate : c.daysBack > 0 ? logEnd.addDays(-c.daysBack) : logEnd;
        const QDate last = c.daysBack > 0 ? logEnd.addDays(-1) : QDate(2026, 6, 30);
        const qint64 perDay = (c.records + first.daysTo(last)) / (first.daysTo(last) + 1);
        for (int i = 0; i < c.records; ++i) {
            const QDate date = first.addDays(i / perDay);
            const int b = i % 5;
            const QByteArray call = c.newCallEvery > 0 && i % c.newCallEvery == 0 ? "KN" + QByteArray::number(i) + "X"
                                                                                  : calls[i % calls.size()].toUtf8();
            QByteArray rec = field("CALL", call) + field("QSO_DATE", date.toString(QStringLiteral("yyyyMMdd")).toUtf8())
                             + field("TIME_ON", QTime(0, 0).addSecs((i % 1440) * 60).toString(QStringLiteral("HHmm")).toUtf8())
                             + field("BAND", bands[b]) + field("FREQ", freqs[b]) + field("MODE", i % 3 ? "SSB" : "CW")
                             + field("RST_SENT", i % 3 ? "59" : "599") + field("RST_RCVD", i % 3 ? "57" : "579")
                             + field("CNTY", counties[(i * 7) % counties.size()].toUtf8()) + field("QSL_RCVD", i % 10 ? "N" : "Y");
            if (i % 5000 == 4999)
                rec = "<CALL:x>BROKEN";
            f.write(rec + "<EOR>" + (i % 4 == 3 ? "\r\n" : " "));
        }
    }
};

// What each phase of the import does, in the words of the benchmark's report.
const char* whatPhaseDoes(int phase)
{
    switch (phase) {
    case 1:
        return "read and parse the file into the staging table";
    case 3:
        return "Call IDs; new directory stations added";
    case 4:
    case 5:
        return "County IDs";
    case 6:
        return "checks (problems, error file) and QSO writes";
    case 7:
        return "cards";
    case 8:
    case 9:
        return "marks; phase 9 also reads the new QSOs for posting";
    case 10:
        return "posting to the books, then the commit";
    default:
        return "directory and needs in memory follow the log";
    }
}

// One stored value, as SQLite gave it.
struct Cell
{
    int type;
    qint64 integer;
    double real;
    QByteArray text;

    static Cell of(sqlite3_stmt* h, int c)
    {
        Cell cell{sqlite3_column_type(h, c), 0, 0, {}};
        if (cell.type == SQLITE_INTEGER)
            cell.integer = sqlite3_column_int64(h, c);
        else if (cell.type == SQLITE_FLOAT)
            cell.real = sqlite3_column_double(h, c);
        else if (cell.type != SQLITE_NULL)
            cell.text = QByteArray(reinterpret_cast<const char*>(sqlite3_column_text(h, c)), sqlite3_column_bytes(h, c));
        return cell;
    }
    void bind(sqlite3_stmt* st, int parameter) const
    {
        if (type == SQLITE_INTEGER)
            sqlite3_bind_int64(st, parameter, integer);
        else if (type == SQLITE_FLOAT)
            sqlite3_bind_double(st, parameter, real);
        else if (type == SQLITE_NULL)
            sqlite3_bind_null(st, parameter);
        else
            sqlite3_bind_text(st, parameter, text.constData(), int(text.size()), SQLITE_STATIC);
    }
};

// Runs the prepared statement once for each row of cells (columns to a row); false at the first
// failure.
bool writeRows(sqlite3* db, const QByteArray& sql, const std::vector<Cell>& cells, int columns)
{
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr);
    bool ok = st != nullptr;
    for (size_t row = 0; ok && row < cells.size(); row += size_t(columns)) {
        for (int c = 0; c < columns; ++c)
            cells[row + size_t(c)].bind(st, c + 1);
        ok = sqlite3_step(st) == SQLITE_DONE;
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    return ok;
}

// The book rows an import wrote: each book table's rows that are new or changed since the copy
// of the log made before it (by row number, every column), and the rows it took out.
class StoredBookRows
{
public:
    StoredBookRows(const QString& logPath, const QString& beforePath)
    {
        SqliteDatabase after(logPath, SqliteDatabase::Mode::ReadOnly);
        after.exec(QStringLiteral("ATTACH DATABASE ? AS before"), {beforePath});
        QStringList tables;
        for (SqliteStatement t = after.prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name LIKE 'Book - %'"
                                                               " AND name IN (SELECT name FROM before.sqlite_master WHERE type = 'table')"));
             t.step();)
            tables << t.text(0);
        for (const QString& name : tables) {
            Table table;
            const QString quoted = SchemaNames::QuoteTableName(name);
            table.name = quoted.toUtf8();
            SqliteStatement changed = after.prepare(QStringLiteral("SELECT rowid, * FROM main.%1 EXCEPT SELECT rowid, * FROM before.%1").arg(quoted));
            sqlite3_stmt* h = changed.handle();
            table.columns = sqlite3_column_count(h);
            for (int c = 1; c < table.columns; ++c)
                table.names += (c > 1 ? ", " : "") + SchemaNames::QuoteColumnName(QString::fromUtf8(sqlite3_column_name(h, c))).toUtf8();
            while (changed.step()) {
                for (int c = 0; c < table.columns; ++c)
                    table.rows.push_back(Cell::of(h, c));
            }
            SqliteStatement removed = after.prepare(QStringLiteral("SELECT rowid FROM before.%1 EXCEPT SELECT rowid FROM main.%1").arg(quoted));
            while (removed.step())
                table.removed.push_back(Cell::of(removed.handle(), 0));
            if (!table.rows.empty() || !table.removed.empty())
                m_tables.push_back(std::move(table));
        }
    }
    qint64 count() const
    {
        qint64 rows = 0;
        for (const Table& t : m_tables)
            rows += qint64(t.rows.size()) / t.columns + qint64(t.removed.size());
        return rows;
    }
    // Writes the rows as the import left them, inside the caller's transaction.
    bool writeInto(sqlite3* db) const
    {
        for (const Table& t : m_tables) {
            if (!writeRows(db, "DELETE FROM " + t.name + " WHERE rowid = ?", t.removed, 1))
                return false;
            QByteArray values = "?";
            for (int c = 1; c < t.columns; ++c)
                values += ", ?";
            if (!writeRows(db, "INSERT OR REPLACE INTO " + t.name + " (rowid, " + t.names + ") VALUES (" + values + ")", t.rows, t.columns))
                return false;
        }
        return true;
    }

private:
    struct Table
    {
        QByteArray name;
        QByteArray names; // the columns but the row number
        int columns = 0;  // the row number and the table's columns
        std::vector<Cell> rows;
        std::vector<Cell> removed;
    };
    std::vector<Table> m_tables;
};

// The QSOs an import made, as stored, to be written again by the floor.
class StoredQsos
{
public:
    static constexpr const char* Columns = "[QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Frequency], [RST - His], "
                                           "[RST - Mine], [Operation - Mine], [Operation - His], [Band], [Mode], [Sub Mode], [Time], [Date]";
    static constexpr int ColumnCount = 15;

    StoredQsos(SqliteDatabase& log, qint64 firstId)
    {
        SqliteStatement st = log.prepare(QStringLiteral("SELECT %1 FROM [QSO - Master] WHERE [QSO ID] >= ? ORDER BY [QSO ID]")
                                             .arg(QLatin1String(Columns)));
        st.bindInteger(1, firstId);
        sqlite3_stmt* h = st.handle();
        while (st.step()) {
            for (int c = 0; c < ColumnCount; ++c)
                m_cells.push_back(Cell::of(h, c));
        }
    }
    qint64 count() const { return qint64(m_cells.size()) / ColumnCount; }

    // Writes every row, and the book rows, into the log at the path in one transaction; the
    // seconds it took, and those of the QSO rows alone.
    double writeInto(const QString& path, const StoredBookRows& books, double* qsoRows = nullptr) const
    {
        SqliteDatabase floor(path);
        sqlite3* db = floor.handle();
        QElapsedTimer timer;
        timer.start();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        const QByteArray sql = QByteArray("INSERT INTO [QSO - Master] (") + Columns + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
        bool ok = writeRows(db, sql, m_cells, ColumnCount);
        if (qsoRows)
            *qsoRows = double(timer.nsecsElapsed()) / 1e9;
        ok = ok && books.writeInto(db);
        ok = sqlite3_exec(db, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK && ok;
        const double took = double(timer.nsecsElapsed()) / 1e9;
        return ok ? took : -1;
    }

private:
    std::vector<Cell> m_cells;
};

// The floor's read of the file: split into its records and each record into the fields the QSO
// rows are made of, each value put in the form the row stores (date and time as ISO text, the
// frequency and reports as numbers). No value is checked and nothing else is kept: the least an
// import must do with the file before it can write a QSO.
class FileRead
{
public:
    struct Record
    {
        std::string_view call, band, mode, state, county;
        char date[10];
        char time[8];
        double frequency;
        int rstSent, rstReceived;
    };

    explicit FileRead(const QString& path)
    {
        QElapsedTimer timer;
        timer.start();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            m_bytes = f.readAll();
        const char* p = m_bytes.constData();
        const char* const end = p + m_bytes.size();
        Record r{};
        bool header = true;
        while ((p = static_cast<const char*>(memchr(p, '<', size_t(end - p)))) != nullptr) {
            const char* tag = ++p;
            while (p < end && *p != ':' && *p != '>')
                ++p;
            const std::string_view name(tag, size_t(p - tag));
            qint64 length = 0;
            if (p < end && *p == ':') {
                for (++p; p < end && *p >= '0' && *p <= '9'; ++p)
                    length = length * 10 + (*p - '0');
                while (p < end && *p != '>')
                    ++p;
            }
            if (p >= end)
                break;
            const std::string_view value(++p, size_t(std::min<qint64>(length, end - p)));
            p += value.size();
            if (same(name, "EOH")) {
                header = false;
            } else if (same(name, "EOR")) {
                if (!header)
                    m_records.push_back(r);
                r = Record{};
            } else if (!header) {
                take(r, name, value);
            }
        }
        m_seconds = double(timer.nsecsElapsed()) / 1e9;
    }
    qint64 count() const { return qint64(m_records.size()); }
    double seconds() const { return m_seconds; }

private:
    static bool same(std::string_view a, const char* b)
    {
        const size_t n = strlen(b);
        if (a.size() != n)
            return false;
        for (size_t i = 0; i < n; ++i)
            if ((a[i] & ~0x20) != b[i])
                return false;
        return true;
    }
    static int number(std::string_view v)
    {
        int n = 0;
        for (const char c : v)
            n = c >= '0' && c <= '9' ? n * 10 + (c - '0') : n;
        return n;
    }
    static void take(Record& r, std::string_view name, std::string_view value)
    {
        if (same(name, "CALL")) {
            r.call = value;
        } else if (same(name, "QSO_DATE") && value.size() == 8) {
            memcpy(r.date, value.data(), 4);
            r.date[4] = '-';
            memcpy(r.date + 5, value.data() + 4, 2);
            r.date[7] = '-';
            memcpy(r.date + 8, value.data() + 6, 2);
        } else if (same(name, "TIME_ON") && value.size() >= 4) {
            memcpy(r.time, value.data(), 2);
            r.time[2] = ':';
            memcpy(r.time + 3, value.data() + 2, 2);
            memcpy(r.time + 5, ":00", 3);
        } else if (same(name, "BAND")) {
            r.band = value;
        } else if (same(name, "FREQ")) {
            r.frequency = strtod(std::string(value).c_str(), nullptr);
        } else if (same(name, "MODE")) {
            r.mode = value;
        } else if (same(name, "RST_SENT")) {
            r.rstSent = number(value);
        } else if (same(name, "RST_RCVD")) {
            r.rstReceived = number(value);
        } else if (same(name, "CNTY")) {
            const size_t comma = value.find(',');
            r.state = value.substr(0, comma);
            r.county = comma == std::string_view::npos ? std::string_view() : value.substr(comma + 1);
        }
    }

    QByteArray m_bytes;
    std::vector<Record> m_records;
    double m_seconds = 0;
};

void BM_AdifImport(benchmark::State& state, const Case& c)
{
    for (auto _ : state) {
        Installation inst(c); // not timed: the manual time below is the import's own
        // The log as it is before the import, for the floor.
        const QString floorLog = inst.folder + QStringLiteral("/floor.mdb");
        QFile::copy(inst.quiet->session.logPath(inst.options.userCall), floorLog);
        const qint64 firstNewId = inst.quiet->session.logDb().scalar(QStringLiteral("SELECT COALESCE(MAX([QSO ID]), 0) + 1 FROM [QSO - Master]")).toLongLong();
        PhaseClock clock;
        clsADIF adif(inst.quiet->session, clock);
        AdifImportSettings& s = adif.settings();
        s.fileName = QStringLiteral("import.adi");
        s.myState = QStringLiteral("IA");
        s.myCounty = QStringLiteral("Polk");
        s.myCountyId = 9999;
        adif.setNewImport(c.newImport);
        const double residentBefore = BenchSupport::residentMemoryMB();
        BenchSupport::resetPeakMemory();
        QElapsedTimer timer;
        timer.start();
        const double cpuStart = threadSeconds();
        const clsADIF::Result r = adif.Import(inst.file);
        const double took = double(timer.nsecsElapsed()) / 1e9;
        const double peak = BenchSupport::peakMemoryMB();
        state.counters["total_cpu_s"] = threadSeconds() - cpuStart;
        clock.close();
        // The program is idle again once the result is shown: what waits for that (the heap's
        // trim) runs there, outside the time the user waited, and before the next import.
        QCoreApplication::processEvents();
        state.SetIterationTime(took);
        state.counters["new_qsos"] = double(r.newQsos);
        state.counters["staged_rows"] = double(r.stagedRows);
        state.counters["unreadable"] = r.malformedRecords;
        state.counters["total_s"] = took;
        state.counters["MB before"] = residentBefore;
        state.counters["MB peak"] = peak;
        for (const PhaseClock::Phase& p : clock.phases) {
            const QString number = p.caption.section(QLatin1Char(' '), 1, 1);
            const std::string phase = "phase" + (number.toInt() > 0 ? number.toStdString() : std::string("_after"));
            state.counters[phase + "_s"] = p.seconds;
            state.counters[phase + "_cpu_s"] = p.cpuSeconds;
            qInfo("%-20s %-40s %7.2f s, processor %7.2f s  (%s)", qPrintable(p.caption), qPrintable(p.task), p.seconds, p.cpuSeconds,
                  whatPhaseDoes(number.toInt()));
        }
        qInfo("%-61s %7.2f s, processor %7.2f s; %.0f MB resident before, %.0f MB peak", "import", took, threadSeconds() - cpuStart,
              residentBefore, peak);

        // The floor: the file read and split into the values of its QSO rows, then the same QSOs
        // and book rows written by the C API into the log as it was.
        const StoredQsos made(inst.quiet->session.logDb(), firstNewId);
        const StoredBookRows books(inst.quiet->session.logPath(inst.options.userCall), floorLog);
        double qsoRows = 0;
        const double write = made.writeInto(floorLog, books, &qsoRows);
        QFile::remove(floorLog);
        const FileRead read(inst.file);
        const double floor = write + read.seconds();
        state.counters["floor_s"] = floor;
        state.counters["floor_write_s"] = write;
        state.counters["floor_write_qsos_s"] = qsoRows;
        state.counters["floor_read_s"] = read.seconds();
        state.counters["floor_qsos"] = double(made.count());
        state.counters["floor_book_rows"] = double(books.count());
        state.counters["floor_records_read"] = double(read.count());
        state.counters["ratio_to_floor"] = floor > 0 ? took / floor : 0;
        state.counters["ratio_to_write_floor"] = write > 0 ? took / write : 0;
        qInfo("%-61s %7.2f s for %lld records", "floor, read: the file split into the values of its QSO rows", read.seconds(), read.count());
        qInfo("%-61s %7.2f s for %lld QSOs and %lld book rows (the QSO rows %.2f s)", "floor, write: the QSOs and book rows written with the C API",
              write, made.count(), books.count(), qsoRows);
        qInfo("%-61s %7.2f s; the import took %.1f times the floor (%.1f times its write alone)", "floor", floor,
              floor > 0 ? took / floor : 0.0, write > 0 ? took / write : 0.0);
        if (write < 0)
            state.SkipWithError("the floor's QSOs could not be written");
    }
}

const Case kNewInstallation{"NewInstallation", 0, 200000, 0, false, true};
const Case kKnownCalls{"KnownCalls", 200000, 100000, 0, true, false};
const Case kTenPercentNewCalls{"TenPercentNewCalls", 200000, 100000, 10, true, false};
const Case kOlderThanTheLogsLastQsos{"OlderThanTheLogsLastQsos", 200000, 5000, 0, true, false, 60};

BENCHMARK_CAPTURE(BM_AdifImport, NewInstallation, kNewInstallation)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_AdifImport, KnownCalls, kKnownCalls)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_AdifImport, TenPercentNewCalls, kTenPercentNewCalls)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK_CAPTURE(BM_AdifImport, OlderThanTheLogsLastQsos, kOlderThanTheLogsLastQsos)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

} // namespace

// The program runs the import inside its application object, whose event loop gives the memory
// the import kept back to the system once it is idle again: the bench does the same, so the
// time is what the user waits on before the result is shown.
int main(int argc, char** argv)
{
    return BenchSupport::runWithApplication(argc, argv);
}
