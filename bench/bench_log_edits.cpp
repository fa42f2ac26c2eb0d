// SPDX-License-Identifier: GPL-3.0-or-later
// Changing and deleting QSOs from the log screen on a busy user's log (200,000 QSOs) with every
// book tracked, the books credited in the changed QSOs' counties: a band change applied to 100
// selected QSOs (aim: under 0.5 s in all), the date of one QSO in a county of about 100 QSOs moved
// a month back (aim: under 250 ms), and the delete of one QSO in such a county, and of ten QSOs
// of ten such counties, as the screen's Delete does it: the deletes with their county reposts,
// the needs loaded again when the delete marked them, and the grid filled again from the list
// (aim: under 100 ms for one). The band change, the date change and the deletes run at 50,000,
// 200,000 and 400,000 QSOs: their cost is to stay flat in the log's size. Each is timed with its commit, as
// the user waits for it, beside a floor that does the writes it cannot avoid, also committed;
// the log is put back from a copy before each run, so every run starts from the same log. The
// needs reload alone is timed apart too.
#include "BenchSupport.h"
#include "books/clsBook.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "qso/clsQSO.h"
#include "core/Session.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "books/BookCatalogue.h"
#include "books/BookFilterRules.h"
#include "books/clsFilter.h"
#include "core/clsSettings.h"
#include "core/SchemaNames.h"
#include "runs/LogGridModel.h"
#include "runs/LogQsoEditor.h"
#include "qso/clsQSO.h"
#include "qso/colGridRows.h"
#include "qso/colQSO.h"
#include "core/CommonValues.h"
#include "support/GeneratedInstallation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// A copy of the log as the set-up leaves it, its rows written back into the open log before each
// run that commits, so each starts from the same rows as the user's log would. The rows are put
// back by the log's own connection, table by table (those that differ from the copy deleted,
// those missing inserted again, in one transaction), not by copying the file over the log: a copy
// of the file moves the log's schema version, after which every statement the program keeps is
// compiled again at its next use, which a user's edit never pays.
struct LogCopy
{
    static inline const QString QsoTable = QStringLiteral("QSO - Master");
    QString path;

    explicit LogCopy(GeneratedInstallation& inst)
        : path(QDir(inst.folder).filePath(QStringLiteral("log edits copy.db")))
    {
        SqliteDatabase& log = inst.session().logDb();
        QFile::remove(path);
        log.exec(QStringLiteral("VACUUM INTO ?"), {path});
        log.exec(QStringLiteral("ATTACH DATABASE ? AS kept"), {path});
    }

    void putBack(GeneratedInstallation& inst) const
    {
        SqliteDatabase& log = inst.session().logDb();
        const auto tablesOf = [&log](const char* file) {
            QStringList tables;
            RecordSet rs = log.query(QStringLiteral("SELECT name FROM %1.sqlite_schema WHERE type = 'table' "
                                                    "AND (name NOT LIKE 'sqlite\\_%' ESCAPE '\\' OR name = 'sqlite_sequence') ORDER BY name")
                                         .arg(QLatin1String(file)));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                tables << rs.value(0).toString();
            return tables;
        };
        QStringList tables = tablesOf("main");
        if (tables != tablesOf("kept"))
            throw std::runtime_error("the log's tables are no longer those of its copy");
        tables.move(tables.indexOf(QsoTable), 0);
        Transaction tx(log);
        for (const QString& table : tables) {
            QStringList columns;
            RecordSet info = log.query(QStringLiteral("SELECT name FROM pragma_table_info(?, 'main')"), {table});
            for (info.moveFirst(); !info.eof(); info.moveNext())
                columns << SqliteDatabase::quoteIdentifier(info.value(0).toString());
            const QString name = SqliteDatabase::quoteIdentifier(table);
            const QString list = columns.join(QStringLiteral(", "));
            QStringList ours, kept;
            for (const QString& c : std::as_const(columns)) {
                ours << QStringLiteral("m.") + c;
                kept << QStringLiteral("k.") + c;
            }
            // Rows the run added or changed go and the copy's rows not in the log come back. The
            // QSOs, which other tables' rows go with, come first and are changed back in place.
            const QString differs = QStringLiteral("(%1) IS NOT (%2)").arg(ours.join(QStringLiteral(", ")), kept.join(QStringLiteral(", ")));
            if (table == QsoTable) {
                log.exec(QStringLiteral("DELETE FROM main.%1 WHERE NOT EXISTS (SELECT 1 FROM kept.%1 AS k WHERE k.rowid = main.%1.rowid)").arg(name));
                log.exec(QStringLiteral("UPDATE main.%1 AS m SET (%2) = (%3) FROM kept.%1 AS k WHERE k.rowid = m.rowid AND %4")
                             .arg(name, list, kept.join(QStringLiteral(", ")), differs));
            } else {
                log.exec(QStringLiteral("DELETE FROM main.%1 WHERE rowid IN (SELECT m.rowid FROM main.%1 AS m LEFT JOIN kept.%1 AS k ON k.rowid = m.rowid "
                                        "WHERE k.rowid IS NULL OR %2)")
                             .arg(name, differs));
            }
            log.exec(QStringLiteral("INSERT INTO main.%1 (rowid, %2) SELECT k.rowid, %3 FROM kept.%1 AS k "
                                    "WHERE NOT EXISTS (SELECT 1 FROM main.%1 AS m WHERE m.rowid = k.rowid)")
                         .arg(name, list, kept.join(QStringLiteral(", "))));
        }
        tx.commit();
        NeedsState::of(inst.session()).setReloadNeeds(false);
    }
};

struct Installation : GeneratedInstallation
{
    QList<qint64> hundred;  // 100 QSOs on 20 m
    qint64 inBusyCounty = 0; // the oldest QSO of a county with about 100 QSOs
    bool inBusyCountyHoldsStationRow = false; // it holds an entry of a station-keyed book
    QList<qint64> oneInBusyCounty; // that QSO alone
    QList<qint64> tenInBusyCounties; // the oldest QSO of each of ten more such counties
    bool tenHoldStationRow = false; // one of them holds an entry of a station-keyed book
    qint64 inBusyCountyMiddle = 0; // a QSO of that county from the middle of its days
    QDate middleDate;
    const int size; // the QSOs asked for
    std::unique_ptr<LogCopy> copy;

    static DataGeneratorOptions optionsFor(int qsos)
    {
        DataGeneratorOptions o;
        o.qsoCount = qsos;
        return o;
    }

    explicit Installation(int qsos)
        : GeneratedInstallation(QStringLiteral("log edits"), optionsFor(qsos))
        , size(qsos)
    {
        signIn();
        addEveryBook();
        SqliteDatabase& log = session().logDb();
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Band] = '20' AND [County ID] BETWEEN 1 AND 3999 "
                                                "ORDER BY ([QSO ID] * 7919) % 200003 LIMIT 100"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            hundred << rs.number(QStringLiteral("QSO ID"));
        const qint64 county = log.scalar(QStringLiteral("SELECT [County ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 "
                                                        "GROUP BY [County ID] ORDER BY ABS(COUNT(*) - 100) LIMIT 1"))
                                  .toLongLong();
        inBusyCounty = log.scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] = ? ORDER BY [Date], [Time] LIMIT 1"),
                                  {county})
                           .toLongLong();
        oneInBusyCounty = {inBusyCounty};
        RecordSet ten = log.query(QStringLiteral("SELECT (SELECT [QSO ID] FROM [QSO - Master] AS o WHERE o.[County ID] = c.[County ID] ORDER BY [Date], [Time] LIMIT 1) "
                                                 "FROM (SELECT [County ID] FROM [QSO - Master] WHERE [County ID] BETWEEN 1 AND 3999 AND [County ID] <> ? "
                                                 "GROUP BY [County ID] ORDER BY ABS(COUNT(*) - 100), [County ID] LIMIT 10) AS c"),
                                  {county});
        for (ten.moveFirst(); !ten.eof(); ten.moveNext())
            tenInBusyCounties << ten.value(0).toLongLong();
        QList<qint64> credited = hundred;
        credited << inBusyCounty << tenInBusyCounties;
        creditCountiesOf(credited);
        QList<qint64> entryCounties;
        LoggingState::of(session()).books().EntriesOf(inBusyCounty, entryCounties, inBusyCountyHoldsStationRow);
        for (qint64 id : std::as_const(tenInBusyCounties)) {
            bool holds = false;
            LoggingState::of(session()).books().EntriesOf(id, entryCounties, holds);
            tenHoldStationRow = tenHoldStationRow || holds;
        }
        // The date edit takes a QSO from the middle of the county's days.
        inBusyCountyMiddle = log.scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] = ? ORDER BY [Date], [Time] "
                                                       "LIMIT 1 OFFSET (SELECT COUNT(*) / 2 FROM [QSO - Master] WHERE [County ID] = ?)"),
                                        {county, county})
                                 .toLongLong();
        middleDate = QDate::fromString(log.scalar(QStringLiteral("SELECT substr([Date], 1, 10) FROM [QSO - Master] WHERE [QSO ID] = ?"), {inBusyCountyMiddle})
                                           .toString(),
                                       Qt::ISODate);
        // The user's needs as the sign-in loads them, with every book tracked.
        NeedsEngine& needs = NeedsState::of(session()).engine();
        needs.setMyCall(session().currentCall());
        needs.LoadAllBooksNeeds(session().currentCall());
        NeedsState::of(session()).setReloadNeeds(false);
    }

    // The books as posting leaves them in the counties of the changed QSOs: every QSO of those
    // counties posted oldest first, so the first QSO to earn a credit holds it and a change that
    // gives one up has later QSOs to pass it to.
    void creditCountiesOf(const QList<qint64>& qsoIds)
    {
        SqliteDatabase& log = session().logDb();
        QStringList ids;
        for (qint64 id : qsoIds)
            ids << QString::number(id);
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [County ID] IN "
                                                "(SELECT [County ID] FROM [QSO - Master] WHERE [QSO ID] IN (SELECT value FROM json_each(?))) "
                                                "ORDER BY [Date], [Time], [QSO ID]"),
                                 {QStringLiteral("[") + ids.join(QLatin1Char(',')) + QStringLiteral("]")});
        QsoBookPosting& books = LoggingState::of(session()).books();
        Transaction tx(log);
        clsQSO qso;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            qso.ReadStored(session(), rs.number(QStringLiteral("QSO ID")));
            books.PostAll(qso);
        }
        tx.commit();
        NeedsState::of(session()).setReloadNeeds(false);
    }
};

// One log at a time: asking for another size ends the one in memory first.
std::unique_ptr<Installation>& heldInstallation()
{
    static std::unique_ptr<Installation> held;
    return held;
}

Installation& installation(int qsos = 200000)
{
    std::unique_ptr<Installation>& held = heldInstallation();
    if (!held || held->size != qsos) {
        held.reset();
        held = std::make_unique<Installation>(qsos);
    }
    return *held;
}

// The ids as a JSON array, for json_each.
QString jsonIds(const QList<qint64>& ids)
{
    QStringList texts;
    for (qint64 id : ids)
        texts << QString::number(id);
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// The books a band change from 20 m to 40 m can move: the rules that read the band, a band book
// only of either band, 5 Band only when either is a preference band; and the books whose filter
// takes one of the bands and not the other.
bool movedBy20To40(Session& session, const BookCatalogue::Book& book)
{
    const clsFilter filter = clsFilter::LogOwnerFilter(session, book.name);
    const QString band = filter.Band().trimmed();
    if (BookFilterRules::Accepts(band, filter.Mode(), QStringLiteral("20"), QStringLiteral("SSB"))
        != BookFilterRules::Accepts(band, filter.Mode(), QStringLiteral("40"), QStringLiteral("SSB")))
        return true;
    if (!book.traits().band)
        return false;
    auto is20Or40 = [](const QString& b) { return b.trimmed() == QLatin1String("20") || b.trimmed() == QLatin1String("40"); };
    if (book.rule == BookCatalogue::Rule::Band)
        return is20Or40(book.band);
    if (book.rule == BookCatalogue::Rule::FiveBand) {
        for (int n = 1; n <= 5; ++n) {
            if (is20Or40(session.userSettings().PreferenceBandN(n)))
                return true;
        }
        return false;
    }
    return true;
}

// The writes a change of QSOs cannot avoid, committed: the QSO rows changed (their band, or their
// date when newDate is given) or deleted; the QSOs of their counties (and, where a station-keyed
// book can change, of their stations) from the day the change first reaches on (the earlier of
// the old and the new day), read once, oldest first, as posting in date order meets them; and the
// rows those counties and stations hold in every listed book (or in the books `only` takes) read
// and written again. A book's rows of my county are among them only where the book credits my
// county for a changed QSO (always, while I am mobile or portable, or while either side is).
// Milliseconds.
// With ranOnly, the QSOs of my county are read only where I was mobile or portable (a county I
// ran): its rows are still written again, but a home county's QSOs, a large part of the log, are
// not read.
// After a delete that is always so: from home, where most of the log is made, the QSOs that can
// take a freed slot are found by days, not by reading the whole log.
double booksFloorMs(Installation& inst, const QList<qint64>& qsoIds, bool deleteThem, bool withStations,
                    const std::function<bool(const BookCatalogue::Book&)>& only = {}, std::optional<QDate> newDate = std::nullopt,
                    bool ranOnly = false)
{
    using BookCatalogue::MyCounty;
    // The screen deletes and commits QSO by QSO (a failure keeps the deletes before it): so does
    // the floor.
    if (deleteThem && qsoIds.size() > 1) {
        double ms = 0;
        for (qint64 id : qsoIds) {
            // A QSO's station is read and written again where it holds the station's row.
            QList<qint64> counties;
            bool holdsStationRow = false;
            if (withStations)
                LoggingState::of(inst.session()).books().EntriesOf(id, counties, holdsStationRow);
            ms += booksFloorMs(inst, {id}, true, holdsStationRow, only);
        }
        return ms;
    }
    SqliteDatabase& log = inst.session().logDb();
    const QString ids = jsonIds(qsoIds);
    QElapsedTimer timer;
    timer.start();
    Transaction tx(log);
    // Each key with the first day a change reaches it.
    using Keys = QMap<qint64, QString>;
    Keys his;
    std::map<MyCounty, Keys> mine;
    Keys stations;
    auto reach = [](Keys& keys, qint64 key, const QString& day) {
        auto it = keys.find(key);
        if (it == keys.end())
            keys.insert(key, day);
        else if (day < *it)
            *it = day;
    };
    {
        RecordSet changed = log.query(QStringLiteral("SELECT [County ID], [County ID - Mine], [Operation - Mine], [Operation - His], [Call ID], "
                                                     "substr([Date], 1, 10) AS [Day] FROM [QSO - Master] WHERE [QSO ID] IN (SELECT value FROM json_each(?))"),
                                      {ids});
        for (changed.moveFirst(); !changed.eof(); changed.moveNext()) {
            QString day = changed.text(QStringLiteral("Day"));
            if (newDate)
                day = std::min(day, newDate->toString(Qt::ISODate));
            reach(his, changed.number(QStringLiteral("County ID")), day);
            const qint64 myCounty = changed.number(QStringLiteral("County ID - Mine"));
            const bool iAmMobile = BookFilterRules::IsMobileOrPortable(changed.text(QStringLiteral("Operation - Mine")));
            const bool heIsMobile = BookFilterRules::IsMobileOrPortable(changed.text(QStringLiteral("Operation - His")));
            reach(mine[MyCounty::Always], myCounty, day);
            if (iAmMobile)
                reach(mine[MyCounty::WhenMobile], myCounty, day);
            if (iAmMobile || heIsMobile)
                reach(mine[MyCounty::WhenEitherMobile], myCounty, day);
            if (withStations)
                reach(stations, changed.number(QStringLiteral("Call ID")), day);
        }
    }
    if (deleteThem) {
        log.exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [QSO ID] IN (SELECT value FROM json_each(?))"), {ids});
        for (qint64 id : qsoIds)
            clsQSO::DeleteRowsKeyedBy(log, id);
    } else if (newDate) {
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ? || substr([Date], 11) WHERE [QSO ID] IN (SELECT value FROM json_each(?))"),
                 {newDate->toString(Qt::ISODate), ids});
    } else {
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = '40', [Frequency] = 7.2 WHERE [QSO ID] IN (SELECT value FROM json_each(?))"), {ids});
    }
    // The books in play, and the keys of my county the ones among them credit.
    std::vector<const BookCatalogue::Book*> books;
    Keys mineInPlay;
    {
        RecordSet listed = log.query(QStringLiteral("SELECT [Book Name] FROM [Book List]"));
        for (listed.moveFirst(); !listed.eof(); listed.moveNext()) {
            const BookCatalogue::Book* book = BookCatalogue::find(listed.text(QStringLiteral("Book Name")));
            if (!book || (only && !only(*book)))
                continue;
            books.push_back(book);
            if (book->kind != BookCatalogue::Kind::CallKeyed && book->traits().mine != MyCounty::Never) {
                const Keys& keys = mine[book->traits().mine];
                for (auto it = keys.cbegin(); it != keys.cend(); ++it)
                    reach(mineInPlay, it.key(), it.value());
            }
        }
    }
    qint64 bytes = 0;
    {
        const QString columns = QStringLiteral("q.[QSO ID], q.[Call ID], q.[County ID], q.[County ID - Mine], q.[Date], q.[Time], q.[Band], q.[Mode], q.[Call],"
                                               " q.[Operation - His], q.[Operation - Mine]");
        auto readFrom = [&](const QString& keyColumn, const Keys& keys) {
            SqliteStatement read = log.prepare(QStringLiteral("SELECT %1 FROM [QSO - Master] AS q WHERE q.%2 = ? AND q.[Date] >= ? ORDER BY q.[Date], q.[Time], q.[QSO ID]")
                                                   .arg(columns, keyColumn));
            sqlite3_stmt* h = read.handle();
            for (auto it = keys.cbegin(); it != keys.cend(); ++it) {
                read.bindAll({it.key(), it.value()});
                while (read.step()) {
                    for (int c = 0; c < 4; ++c)
                        bytes += sqlite3_column_int64(h, c);
                    for (int c = 4; c < 11; ++c) {
                        sqlite3_column_text(h, c);
                        bytes += sqlite3_column_bytes(h, c);
                    }
                }
                read.reset();
            }
        };
        readFrom(QStringLiteral("[County ID]"), his);
        Keys mineRead = mineInPlay;
        if (ranOnly || deleteThem) {
            const Keys& ran = mine[MyCounty::WhenMobile];
            for (auto it = mineRead.begin(); it != mineRead.end();)
                it = ran.contains(it.key()) ? std::next(it) : mineRead.erase(it);
        }
        readFrom(QStringLiteral("[County ID - Mine]"), mineRead);
        readFrom(QStringLiteral("[Call ID]"), stations);
    }
    auto jsonKeys = [](const Keys& keys) { return jsonIds(keys.keys()); };
    for (const BookCatalogue::Book* book : books) {
        const QString table = SchemaNames::QuoteTableName(book->table);
        const bool byStation = book->kind == BookCatalogue::Kind::CallKeyed;
        const QString key = byStation ? QStringLiteral("[Call ID]") : QStringLiteral("[County ID]");
        Keys counties = his;
        if (!byStation && book->traits().mine != MyCounty::Never) {
            const Keys& credited = mine[book->traits().mine];
            for (auto it = credited.cbegin(); it != credited.cend(); ++it)
                reach(counties, it.key(), it.value());
        }
        const QString keys = jsonKeys(byStation ? stations : counties);
        std::vector<QVariantList> rows;
        int columns = 0;
        {
            SqliteStatement read = log.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (SELECT value FROM json_each(?))").arg(table, key));
            read.bindAll({keys});
            columns = sqlite3_column_count(read.handle());
            while (read.step()) {
                QVariantList row;
                for (int c = 0; c < columns; ++c)
                    row << read.value(c);
                rows.push_back(row);
            }
        }
        log.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (SELECT value FROM json_each(?))").arg(table, key), {keys});
        if (rows.empty())
            continue;
        QStringList marks;
        for (int c = 0; c < columns; ++c)
            marks << QStringLiteral("?");
        SqliteStatement write = log.prepare(QStringLiteral("INSERT INTO %1 VALUES (%2)").arg(table, marks.join(QLatin1Char(','))));
        for (const QVariantList& row : rows)
            write.execute(row);
    }
    tx.commit();
    benchmark::DoNotOptimize(bytes);
    return timer.nsecsElapsed() / 1e6;
}

// Runs the change three times from the same log, each committed, beside the floor measured the
// same way just before; reports the floor's median and the ratio of the runs' median to it, and
// where the books the change can move are named, the same beside the floor of those books alone.
template<typename Change>
void timedWithItsFloor(benchmark::State& state, Installation& inst, const QList<qint64>& qsoIds, bool deleteThem, bool withStations, Change change,
                       const std::function<bool(const BookCatalogue::Book&)>& moved = {})
{
    if (!inst.copy)
        inst.copy = std::make_unique<LogCopy>(inst);
    const std::unique_ptr<LogCopy>& copy = inst.copy;
    std::vector<double> floors;
    std::vector<double> movedFloors;
    for (int i = 0; i < 3; ++i) {
        copy->putBack(inst);
        floors.push_back(booksFloorMs(inst, qsoIds, deleteThem, withStations));
        if (moved) {
            copy->putBack(inst);
            movedFloors.push_back(booksFloorMs(inst, qsoIds, deleteThem, withStations, moved));
        }
    }
    std::sort(floors.begin(), floors.end());
    std::sort(movedFloors.begin(), movedFloors.end());
    std::vector<double> runs;
    for (auto _ : state) {
        copy->putBack(inst);
        QElapsedTimer timer;
        timer.start();
        const LogQsoEditor::Outcome outcome = change();
        const double ms = timer.nsecsElapsed() / 1e6;
        state.SetIterationTime(ms / 1e3);
        runs.push_back(ms);
        if (!outcome.ok())
            state.SkipWithError(outcome.message.toStdString().c_str());
    }
    copy->putBack(inst);
    std::sort(runs.begin(), runs.end());
    state.counters["floor_ms"] = floors[1];
    state.counters["floor_min_ms"] = floors.front();
    state.counters["min_ms"] = runs.front();
    state.counters["median_ms"] = runs[runs.size() / 2];
    state.counters["max_ms"] = runs.back();
    state.counters["x_floor"] = runs[runs.size() / 2] / floors[1];
    if (!movedFloors.empty()) {
        state.counters["moved_floor_ms"] = movedFloors[1];
        state.counters["x_moved_floor"] = runs[runs.size() / 2] / movedFloors[1];
    }
}

void BM_BandChangeOf100Qsos(benchmark::State& state)
{
    Installation& inst = installation(int(state.range(0)));
    LogQsoEdit edit;
    edit.band = QStringLiteral("40");
    edit.frequency = QStringLiteral("7.2000");
    // No station-keyed book reads the band: only the counties' rows can change.
    timedWithItsFloor(
        state, inst, inst.hundred, false, false, [&] { return LogQsoEditor(inst.session()).ChangeQSOs(inst.hundred, edit); },
        [&](const BookCatalogue::Book& b) { return movedBy20To40(inst.session(), b); });
    state.counters["ms_per_qso"] = state.counters["median_ms"] / inst.hundred.size();
}

// The time of each run's grid refill, in milliseconds: what part of a path the grid takes.
std::vector<double>& gridRefills()
{
    static std::vector<double> ms;
    return ms;
}

// Fills the grid's model again from the list, as the screen does after an edit, timed.
void refillGrid(LogGridModel& grid, Session& session)
{
    QElapsedTimer timer;
    timer.start();
    grid.load(LoggingState::of(session).qsoList(), session.commonValues().shortDateFormat);
    gridRefills().push_back(timer.nsecsElapsed() / 1e6);
}

// Runs a path three times from the same log, each committed, beside its floor measured the same
// way just before each run; before is done for each run untimed, after the log is put back.
// Reports the min, median and max of both and the ratio of the medians.
void timedWholeBesideFloor(benchmark::State& state, Installation& inst, const std::function<double()>& floor,
                           const std::function<void()>& before, const std::function<LogQsoEditor::Outcome()>& path,
                           const std::function<double()>& ranFloor = {})
{
    if (!inst.copy)
        inst.copy = std::make_unique<LogCopy>(inst);
    std::vector<double> floors;
    std::vector<double> runs;
    double residentBefore = 0, peak = 0;
    gridRefills().clear();
    std::vector<double> ranFloors;
    for (auto _ : state) {
        inst.copy->putBack(inst);
        floors.push_back(floor());
        if (ranFloor) {
            inst.copy->putBack(inst);
            ranFloors.push_back(ranFloor());
        }
        inst.copy->putBack(inst);
        before();
        BenchSupport::resetPeakMemory();
        const double resident = BenchSupport::residentMemoryMB();
        QElapsedTimer timer;
        timer.start();
        const LogQsoEditor::Outcome outcome = path();
        const double ms = timer.nsecsElapsed() / 1e6;
        residentBefore = std::max(residentBefore, resident);
        peak = std::max(peak, BenchSupport::peakMemoryMB());
        state.SetIterationTime(ms / 1e3);
        runs.push_back(ms);
        if (!outcome.ok())
            state.SkipWithError(outcome.message.toStdString().c_str());
    }
    inst.copy->putBack(inst);
    BenchSupport::reportBesideFloor(state, runs, floors);
    if (!ranFloors.empty()) {
        std::sort(runs.begin(), runs.end());
        std::sort(ranFloors.begin(), ranFloors.end());
        state.counters["ran_floor_min_ms"] = ranFloors.front();
        state.counters["ran_floor_ms"] = ranFloors[ranFloors.size() / 2];
        state.counters["ran_floor_max_ms"] = ranFloors.back();
        state.counters["x_ran_floor"] = runs[runs.size() / 2] / ranFloors[ranFloors.size() / 2];
    }
    state.counters["MB_before"] = residentBefore;
    state.counters["MB_peak"] = peak;
    std::vector<double>& grid = gridRefills();
    if (!grid.empty()) {
        std::sort(grid.begin(), grid.end());
        state.counters["grid_refill_ms"] = grid[grid.size() / 2];
    }
}

// The Change button on one QSO, from the click to the grid shown again: its date moved a month
// back and committed, the list's record read again from the stored QSO, and the grid's model
// filled again from the list. A date decides which QSO of a county or a station holds a credit,
// so the floor writes the rows of both again; a second floor (ran_floor) reads the QSOs of my
// county only where I ran it.
void BM_DateChangeOfOneQsoInABusyCounty(benchmark::State& state)
{
    Installation& inst = installation(int(state.range(0)));
    Session& session = inst.session();
    colGridRows selection;
    LogGridModel grid(selection);
    LogQsoEdit edit;
    edit.date = inst.middleDate.addDays(-30);
    const QList<qint64> ids{inst.inBusyCountyMiddle};
    timedWholeBesideFloor(
        state, inst, [&] { return booksFloorMs(inst, ids, false, true, {}, *edit.date); },
        [&] {
            clsQSO().GetFullLog(session);
            grid.load(LoggingState::of(session).qsoList(), session.commonValues().shortDateFormat);
        },
        [&] {
            // As the screen does: the changed QSOs noted, their records read again once the
            // grid has let go of the rows it shares with the list, then the grid filled again.
            QList<qint64> changed;
            LogQsoEditor editor(session);
            editor.setDoneListener([&](qint64 id) { changed << id; });
            const LogQsoEditor::Outcome outcome = editor.ChangeQSOs(ids, edit);
            grid.clear();
            colQSO& list = LoggingState::of(session).qsoList();
            for (qint64 id : std::as_const(changed)) {
                if (list.Contains(QString::number(id))) {
                    std::shared_ptr<clsQSO> item = list.Item(QString::number(id));
                    item->GetQSOInfo(session, id);
                    list.Replace(*item);
                }
            }
            refillGrid(grid, session);
            return outcome;
        },
        [&] { return booksFloorMs(inst, ids, false, true, {}, *edit.date, true); });
    NeedsState::of(session).setReloadNeeds(false);
}

// The screen's Delete on the selected QSOs, from the click to the grid shown again: the deletes
// and their reposts committed under the screen's progress panel, the needs loaded again when the
// delete marked them, and the grid's model filled again from the list the delete took the QSOs
// out of, the grid letting go of the list's rows first as the screen's does. The screen's list
// and grid are loaded before each run, as the screen had them.
void deleteAsTheScreenDoes(benchmark::State& state, QList<qint64> Installation::*selected, bool Installation::*holdsStationRow)
{
    Installation& inst = installation(int(state.range(0)));
    Session& session = inst.session();
    colGridRows selection;
    LogGridModel grid(selection);
    const QList<qint64> ids = inst.*selected;
    timedWholeBesideFloor(
        state, inst, [&] { return booksFloorMs(inst, ids, true, inst.*holdsStationRow); },
        [&] {
            clsQSO().GetFullLog(session);
            grid.load(LoggingState::of(session).qsoList(), session.commonValues().shortDateFormat);
        },
        [&] {
            NullProgressReporter progress;
            LogQsoEditor editor(session);
            editor.setProgress(&progress);
            editor.setBeforeListChange([&] { grid.clear(); });
            const LogQsoEditor::Outcome outcome = editor.DeleteSelectedQSOs(ids, nullptr);
            refillGrid(grid, session);
            return outcome;
        });
    state.counters["QSOs_deleted"] = double(ids.size());
}

void BM_DeleteOneQsoOfABusyCounty(benchmark::State& state)
{
    deleteAsTheScreenDoes(state, &Installation::oneInBusyCounty, &Installation::inBusyCountyHoldsStationRow);
}

void BM_DeleteTenQsosOfBusyCounties(benchmark::State& state)
{
    deleteAsTheScreenDoes(state, &Installation::tenInBusyCounties, &Installation::tenHoldStationRow);
}

void BM_NeedsReloadAfterADelete(benchmark::State& state)
{
    Installation& inst = installation();
    for (auto _ : state)
        NeedsState::of(inst.session()).engine().LoadAllBooksNeeds(inst.session().userCall());
}

} // namespace

// The cost of an edit is to stay flat in the log's size. The runs go from the smallest log to the
// largest, so each size's log is made once and the runs of that size share it.
#define TIMED_EDIT(edit, qsos) BENCHMARK(edit)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3)->Arg(qsos)
TIMED_EDIT(BM_BandChangeOf100Qsos, 50000);
TIMED_EDIT(BM_DateChangeOfOneQsoInABusyCounty, 50000);
TIMED_EDIT(BM_DeleteOneQsoOfABusyCounty, 50000);
TIMED_EDIT(BM_DeleteTenQsosOfBusyCounties, 50000);
TIMED_EDIT(BM_BandChangeOf100Qsos, 200000);
TIMED_EDIT(BM_DateChangeOfOneQsoInABusyCounty, 200000);
TIMED_EDIT(BM_DeleteOneQsoOfABusyCounty, 200000);
TIMED_EDIT(BM_DeleteTenQsosOfBusyCounties, 200000);
BENCHMARK(BM_NeedsReloadAfterADelete)->Unit(benchmark::kMillisecond)->Iterations(2);
TIMED_EDIT(BM_BandChangeOf100Qsos, 400000);
TIMED_EDIT(BM_DateChangeOfOneQsoInABusyCounty, 400000);
TIMED_EDIT(BM_DeleteOneQsoOfABusyCounty, 400000);
TIMED_EDIT(BM_DeleteTenQsosOfBusyCounties, 400000);
// The log in memory is ended while everything it uses is still there.
int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    heldInstallation().reset();
    return 0;
}
