// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsADIF.h"
#include "transfer/ExistingQsoKeys.h"
#include "transfer/ImportCancel.h"
#include "transfer/ImportedLog.h"
#include "transfer/StagedRows.h"
#include "transfer/StagedTexts.h"

#include "books/BookCatalogue.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "core/CommonLookups.h"
#include "core/NewStations.h"
#include "core/SchemaEdits.h"
#include "core/Session.h"
#include "directory/AddedCallsRepair.h"
#include "directory/BatchCallResolution.h"
#include "directory/CallResolution.h"
#include "directory/DirectoryLoad.h"
#include "directory/clsCountyHunter.h"
#include "qso/QsoLookups.h"
#include "qso/clsQSO.h"
#include "platform/ColumnPool.h"
#include "platform/DurableSaveFile.h"
#include "platform/HugePageHeap.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/StoredDayText.h"
#include "platform/Transaction.h"
#include "reports/cards/CardNumbers.h"

#include <QDate>
#include <algorithm>
#include <array>
#include <numeric>
#include <optional>
#include <tuple>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kTitle = QStringLiteral("ADIF Import");
// The log's page cache an import fills, and the most room it is given at hand.
constexpr std::size_t kCacheRoom = std::size_t(32) << 20;
constexpr std::size_t kMostRoom = std::size_t(48) << 20;

QString pairKey(const QString& state, const QString& county)
{
    return state.toUpper() + QLatin1Char('\x1f') + county.toUpper();
}

// The IDs each staging row was given, as a function of the log's connection while it lives, so
// that one UPDATE writes them all in a pass over the table instead of a statement per row.
// Name(rowid, k) gives the row's Call ID (k 0), his and my County ID (1, 2) and the QSO ID it
// made (3); Null for a QSO ID it did not make and for a row it does not know, so the column keeps
// its value.
class StagedIds
{
public:
    static constexpr const char* Name = "vurida_staged_id";

    StagedIds(SqliteDatabase& db, const std::vector<StagedRows::Row>& rows, const std::vector<qint64>& made)
        : m_db(db.handle()), m_rows(rows), m_made(made)
    {
        const int rc = sqlite3_create_function_v2(m_db, Name, 2, SQLITE_UTF8 | SQLITE_DIRECTONLY, this, &StagedIds::call, nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            throw SqliteError(rc, QString::fromUtf8(sqlite3_errmsg(m_db)));
    }
    ~StagedIds() { sqlite3_create_function_v2(m_db, Name, 2, SQLITE_UTF8, nullptr, nullptr, nullptr, nullptr, nullptr); }
    StagedIds(const StagedIds&) = delete;
    StagedIds& operator=(const StagedIds&) = delete;

private:
    static void call(sqlite3_context* context, int, sqlite3_value** arguments)
    {
        const StagedIds& self = *static_cast<const StagedIds*>(sqlite3_user_data(context));
        const qint64 rowId = sqlite3_value_int64(arguments[0]);
        const int which = sqlite3_value_int(arguments[1]);
        // The table is walked in rowid order, as the rows were read: the row asked for is the
        // last one's or the next, but where rows went or came since.
        size_t at = self.m_last;
        if (at < self.m_rows.size() && self.m_rows[at].rowId != rowId)
            ++at;
        if (at >= self.m_rows.size() || self.m_rows[at].rowId != rowId) {
            const auto found = std::lower_bound(self.m_rows.begin(), self.m_rows.end(), rowId,
                                                [](const StagedRows::Row& row, qint64 id) { return row.rowId < id; });
            at = size_t(found - self.m_rows.begin());
            if (found == self.m_rows.end() || found->rowId != rowId) {
                sqlite3_result_null(context);
                return;
            }
        }
        self.m_last = at;
        const StagedRows::Row& row = self.m_rows[at];
        switch (which) {
        case 0:
            sqlite3_result_int64(context, row.callId);
            break;
        case 1:
            sqlite3_result_int64(context, row.hisCountyId);
            break;
        case 2:
            sqlite3_result_int64(context, row.myCountyId);
            break;
        default:
            if (self.m_made[at] > 0)
                sqlite3_result_int64(context, self.m_made[at]);
            else
                sqlite3_result_null(context);
            break;
        }
    }

    sqlite3* m_db;
    const std::vector<StagedRows::Row>& m_rows;
    const std::vector<qint64>& m_made;
    mutable size_t m_last = 0;
};

// The checked value of each text of a staged column, by its number there, kept once its check
// wrote no problem: a column repeats few texts, and a good one always checks the same. A bad one
// is checked again, and its problem written, for every row that holds it.
template <typename T>
class GoodValues
{
public:
    explicit GoodValues(const StagedColumn& column)
        : m_values(size_t(column.count()))
    {
    }
    template <typename Check>
    T get(int value, const clsErrorsImport& checker, Check check)
    {
        std::optional<T>& kept = m_values[size_t(value)];
        if (kept)
            return *kept;
        const qint64 problems = checker.ProblemsWritten();
        T checked = check();
        if (checker.ProblemsWritten() == problems)
            kept = checked;
        return checked;
    }

private:
    std::vector<std::optional<T>> m_values;
};

} // namespace

clsADIF::clsADIF(Session& session, ProgressReporter& progress) : m_session(session), m_progress(progress), m_checker(session) {}

clsADIF::~clsADIF() = default;

QString clsADIF::errorFilePath() const
{
    return m_session.dataFolder() + QStringLiteral("/Error File - ") + m_session.currentCall() + QStringLiteral(".txt");
}

QString clsADIF::LookupCall(const QString& call)
{
    const qsizetype slash = call.indexOf(QLatin1Char('/'));
    if (slash < 0)
        return call;
    const QString left = call.left(slash);
    const QString right = call.mid(slash + 1);
    return right.size() > left.size() ? right : left;
}

void clsADIF::pollCancel()
{
    if (UserStopsImport(m_session.prompt(), m_progress, kTitle))
        throw Cancelled{};
}

void clsADIF::phase(int number, const QString& task, const QString& countCaption, qint64 rows)
{
    if (m_beforePhase)
        m_beforePhase(number);
    m_progress.setTaskCaption(QStringLiteral("Phase %1 of 10:").arg(number));
    m_progress.setTask(task);
    m_progress.setCountCaption(countCaption);
    m_progress.setCount(QStringLiteral("0"));
    m_progress.setProgressMin(0);
    m_progress.setProgressValue(0);
    m_progress.setProgressMax(rows);
    // A cancel asked for in the phase before is answered here, whether or not that phase had
    // rows to poll between.
    if (number > 1)
        pollCancel();
}

clsADIF::Result clsADIF::Import(const QString& path)
{
    Result result;
    SqliteDatabase& db = m_session.logDb();
    m_newQsos = 0;
    m_addedStations = false;
    m_directoryRead = false;
    m_otherMyStates.clear();
    m_unresolvedMine.clear();
    result.errorFile = errorFilePath();
    m_checker.resetCounters();
    const QVariant last = db.scalar(QStringLiteral("SELECT MAX([QSO ID]) FROM [QSO - Master]"));
    m_firstNewQsoId = (last.isNull() ? 0 : last.toLongLong()) + 1;

    // The error file of the last import stays until this one's is whole.
    DurableSaveFile errorFile(errorFilePath());
    const bool errorFileOpen = errorFile.open(QIODevice::WriteOnly);
    if (!errorFileOpen)
        result.errorFileProblem = errorFile.errorString();
    // Whether it reached the disk is told with the import's end, not taken for granted.
    auto saveErrorFile = [&] {
        if (errorFileOpen && !errorFile.commit()) {
            result.errorFileProblem = errorFile.errorString();
            result.errorFileInPlace = errorFile.inPlace();
        }
    };
    auto writeError = [&](const QString& text) {
        if (errorFileOpen)
            errorFile.write((text + kCrLf + kCrLf).toUtf8());
    };
    if (errorFileOpen)
        errorFile.write((QStringLiteral("ADIF File Errors") + kCrLf + QStringLiteral("---------------------") + kCrLf + kCrLf).toUtf8());

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("The file %1 cannot be read: %2").arg(path, in.errorString());
        saveErrorFile();
        m_session.prompt().tell(kTitle, result.error, Prompt::Icon::Critical);
        return result;
    }

    m_progress.setThinkingCaption(QStringLiteral("Importing ") + m_settings.fileName);
    m_progress.StartTimer();
    // The import fills the log's page cache and holds the staged rows and their keys in memory:
    // room in 2 MB pages spares it a page fault per 4 KB of them.
    const HugePageHeap room(std::min<std::size_t>(kMostRoom, kCacheRoom + std::size_t(in.size()) * 2));
    // The phases and the book engine run the same few statements for every row and QSO: each
    // is parsed once an import.
    SqliteDatabase::StatementReuse reuse(db);
    try {
        // Phase 1 writes the staging table only.
        {
            phase(1, QStringLiteral("Import and Convert ADIF"), QStringLiteral("ADIF Records:"), in.size() + 1);
            Transaction staging(db);
            db.exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
            SqliteStatement insert = db.prepare(QStringLiteral(
                "INSERT INTO [Temp - QSOs] ([Record ID], [QSO ID], [Call], [Call ID], [His State], [His County], [My State], [My County], "
                "[His County ID], [My County ID], [Log Date], [Log Time], [Frequency], [Band], [Mode], [His RST], [My RST], [QSO File], "
                "[They Mobile], [You Mobile], [Confirmed], [QSO], [Card Number], [Sub Mode], [QRP], [QSL - Sent Date], "
                "[QSL - Received Date], [Big Rig]) VALUES (?, 0, ?, 0, ?, ?, ?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"));
            // Each text of a row is made UTF-8 in a buffer of its own, bound without a copy and
            // kept until the row is written: the buffers are used again row after row.
            std::array<QByteArray, 20> utf8;
            size_t used = 0;
            auto bindText = [&](int index, const QString& text) {
                QByteArray& buffer = utf8[used++];
                ToUtf8Into(text, buffer);
                insert.bindUtf8(index, buffer);
            };
            auto bindDate = [&](int index, const QString& date) {
                if (date.isEmpty())
                    insert.bindNull(index);
                else
                    bindText(index, date);
            };
            AdifReader reader(
                m_settings,
                [&](const StagedQso& q) {
                    used = 0;
                    int i = 0;
                    insert.bindInteger(++i, q.recordId);
                    for (const QString* text : {&q.call, &q.hisState, &q.hisCounty, &q.myState, &q.myCounty})
                        bindText(++i, *text);
                    insert.bindInteger(++i, q.myCountyId);
                    for (const QString* text : std::initializer_list<const QString*>{&q.logDate, &q.logTime, &q.frequency, &q.band, &q.mode,
                                                                                     &q.hisRst, &q.myRst, &m_settings.fileName,
                                                                                     &q.hisOperation, &q.myOperation})
                        bindText(++i, *text);
                    insert.bindInteger(++i, q.confirmed ? 1 : 0);
                    QByteArray& card = utf8[used++];
                    card.setNum(q.cardNumber);
                    insert.bindUtf8(++i, card);
                    bindText(++i, q.subMode);
                    insert.bindInteger(++i, q.qrp ? 1 : 0);
                    bindDate(++i, q.qslSentDate);
                    bindDate(++i, q.qslReceivedDate);
                    insert.bindInteger(++i, q.bigRig ? 1 : 0);
                    insert.run();
                    if (!q.otherMyState.isEmpty())
                        m_otherMyStates.insert(db.lastInsertRowId(), q.otherMyState);
                    ++result.stagedRows;
                },
                writeError);
            reader.read(in, [&](qint64 position) {
                m_progress.setProgressValue(position);
                m_progress.setCount(QString::number(result.stagedRows));
                pollCancel();
                return true;
            });
            result.malformedRecords = reader.malformedRecords();
            result.notConverted = reader.recordsNotConverted();
            result.unfinishedRecord = reader.unfinishedRecord();
            staging.commit();
            // A file that gives no record (not ADIF at all, or only records that cannot be
            // read) is refused before a New Import empties the log.
            if (reader.recordsAccepted() == 0) {
                QString why = QStringLiteral("The file %1 holds no ADIF record that can be read, so nothing was imported.").arg(m_settings.fileName);
                if (result.malformedRecords > 0)
                    why += QStringLiteral(" %1 record(s) could not be read; see the error file.").arg(result.malformedRecords);
                throw std::runtime_error(why.toStdString());
            }
        }

        if (m_fixer)
            m_fixer();

        // Asked before the log is written to (an open question must not hold the log locked),
        // and only when the file gave records to post.
        const bool postToBooks = result.stagedRows > 0
                                 && m_session.prompt().ask(kTitle, QStringLiteral("Do you want to post to the books ??"), Prompt::Buttons::YesNo,
                                                           Prompt::Icon::Question, Prompt::Yes)
                                        != Prompt::No;
        Transaction tx(db);
        // The problems of earlier imports stay while their QSOs are in the log; a New Import
        // empties them with the log. Rows under the QSO IDs this import gives out would belong
        // to no QSO of the log.
        db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] >= ?"), {m_firstNewQsoId});
        if (m_newImport) {
            DeleteRecords();
            m_firstNewQsoId = 1;
        }
        ConvertIds();
        // The posting asks of a new QSO from the log's last day back whether the log holds later
        // QSOs of its counties or station.
        m_lastStoredDate = db.scalar(QStringLiteral("SELECT max([Date]) FROM [QSO - Master]")).toString();
        CreateQSOMasterFromADIF();
        const qint64 cards = ConvertQSLData();
        PostFlags();
        if (postToBooks) {
            PostADIFQSOsToBooks(cards > 0);
            if (cards > 0)
                RankCountiesByCards();
        }
        tx.commit();
        result.completed = true;
    } catch (const Cancelled&) {
        result.cancelled = true;
        result.error = QStringLiteral("The import was cancelled; the log is as it was before it.");
    } catch (const std::exception& e) {
        result.error = QStringLiteral("The import failed and the log is as it was before it:\n") + QString::fromUtf8(e.what());
    }
    m_existing.reset();
    m_staged.reset();
    m_checker.ReleaseStatements();
    m_progress.StopTimer();
    result.newQsos = result.completed ? m_newQsos : 0;
    if (!result.completed && errorFileOpen)
        writeError(result.error);
    if (result.completed)
        tellUnresolvedOwnCounties(writeError);
    saveErrorFile();
    reloadMemory(result.completed);
    if (!result.error.isEmpty())
        m_session.prompt().tell(kTitle, result.error, result.cancelled ? Prompt::Icon::Information : Prompt::Icon::Critical);
    m_progress.reportFinished();
    return result;
}

void clsADIF::DeleteRecords()
{
    SqliteDatabase& db = m_session.logDb();
    ImportedLog::EmptyQsoTables(db);

    // The stations the import added before go when nothing holds them any more; the user's own,
    // the team mate's and those another log uses stay.
    CountyHunters::DeleteUnneededAddedCalls(m_session);
}

void clsADIF::ConvertIds()
{
    SqliteDatabase& db = m_session.logDb();
    // Each row keeps the indexes of its call and its two state and county pairs; those are
    // resolved once each below. A row's texts are made upper case only when they are new as
    // read (by their numbers in the staged columns), so a file of few distinct values costs a
    // look-up of numbers per value and row.
    struct StageRow {
        qsizetype index; // in the staged rows
        int call, his, mine;
    };
    struct DistinctCall {
        QString key;  // the staged call, upper case
        QString call; // as first staged
        CountyHunters::CallLookup lookup;
    };
    struct DistinctPair {
        QString state, county; // as first staged
        qint64 firstRow;       // the position of that row
    };
    struct Pairs {
        StagedRows::Column stateColumn, countyColumn;
        QHash<quint64, int> asRead; // the state's and the county's numbers
        QHash<QString, int> byKey;
        QList<DistinctPair> list;
        int indexOf(const StagedRows& staged, const StagedRows::Row& row, qint64 position)
        {
            const quint64 read = quint64(quint32(row.values[stateColumn])) << 32 | quint32(row.values[countyColumn]);
            const auto known = asRead.constFind(read);
            if (known != asRead.constEnd())
                return known.value();
            const QString& state = staged.text(row, stateColumn);
            const QString& county = staged.text(row, countyColumn);
            const QString key = pairKey(state, county);
            auto it = byKey.constFind(key);
            if (it == byKey.constEnd()) {
                it = byKey.insert(key, int(list.size()));
                list.append({state, county, position});
            }
            asRead.insert(read, it.value());
            return it.value();
        }
    };
    m_staged = std::make_unique<StagedRows>();
    StagedRows& staged = *m_staged;
    staged.read(db, [&] { pollCancel(); });
    // The rows by call and date as their columns sort, rows alike in the table's order.
    std::vector<qsizetype> byCall(staged.rows.size());
    std::iota(byCall.begin(), byCall.end(), 0);
    std::stable_sort(byCall.begin(), byCall.end(), [&](qsizetype a, qsizetype b) {
        const StagedRows::Row& x = staged.rows[size_t(a)];
        const StagedRows::Row& y = staged.rows[size_t(b)];
        const int callX = staged.rank(x, StagedRows::Call), callY = staged.rank(y, StagedRows::Call);
        return callX != callY ? callX < callY : staged.rank(x, StagedRows::LogDate) < staged.rank(y, StagedRows::LogDate);
    });
    QList<StageRow> rows;
    rows.reserve(qsizetype(byCall.size()));
    QList<DistinctCall> distinct;
    Pairs his{StagedRows::HisState, StagedRows::HisCounty, {}, {}, {}};
    Pairs mine{StagedRows::MyState, StagedRows::MyCounty, {}, {}, {}};
    {
        const int calls = staged.columns[StagedRows::Call].count();
        // A staged call's index by its number in the column: -1 until its first row.
        std::vector<int> callAsRead(size_t(calls), -1);
        QHash<QString, int> callByKey;
        callByKey.reserve(calls);
        distinct.reserve(calls);
        for (const qsizetype index : byCall) {
            const StagedRows::Row& row = staged.rows[size_t(index)];
            const qint64 position = rows.size() + 1;
            int& callIndex = callAsRead[size_t(row.values[StagedRows::Call])];
            if (callIndex < 0) {
                const QString& call = staged.text(row, StagedRows::Call);
                const QString key = call.toUpper();
                callIndex = callByKey.value(key, -1);
                if (callIndex < 0) {
                    // Phase 3 asks with the date of the call's first row.
                    const QDate date = QDate::fromString(staged.text(row, StagedRows::LogDate), Qt::ISODate);
                    callIndex = int(distinct.size());
                    callByKey.insert(key, callIndex);
                    distinct.append({key, call, {LookupCall(call), date.isValid() ? std::optional<QDate>(date) : std::nullopt}});
                }
            }
            rows.append({index, callIndex, his.indexOf(staged, row, position), mine.indexOf(staged, row, position)});
        }
    }
    m_stagedRows = rows.size();

    // Phase 3: one Call ID per distinct call, with the date of its first row. The directory is
    // asked in batches (one joined query each) rather than once a call.
    QList<qint64> callIds(distinct.size(), 0);
    phase(3, QStringLiteral("Converting Calls to Call IDs"), QStringLiteral("Calls:"), distinct.size());
    // Look-up calls added to the directory by this import: a later call of the same look-up
    // must find the added station, which its batch ran too early to see.
    QSet<QString> addedLookups;
    auto addedKey = [](const QString& lookup) { return lookup.trimmed().toUpper(); };
    clsCountyHunter record;
    NewStations added(m_session);
    constexpr qsizetype kBatch = 2000;
    for (qsizetype first = 0; first < distinct.size(); first += kBatch) {
        const qsizetype count = qMin(kBatch, distinct.size() - first);
        QList<CountyHunters::CallLookup> lookups;
        lookups.reserve(count);
        for (qsizetype i = first; i < first + count; ++i)
            lookups.append(distinct[i].lookup);
        const QList<qint64> found = CountyHunters::GetCallIDs(m_session, lookups);
        for (qsizetype i = 0; i < count; ++i) {
            const DistinctCall& d = distinct[first + i];
            const QString& lookup = d.lookup.call;
            qint64 id = found[i];
            if (addedLookups.contains(addedKey(lookup)))
                id = CountyHunters::GetCallInfo(m_session, record, lookup, d.lookup.contactDate);
            if (id == -1 && !lookup.trimmed().isEmpty()) {
                id = added.add(lookup);
                addedLookups.insert(addedKey(lookup));
                m_addedStations = true;
            }
            if (id <= 0)
                m_session.prompt().tell(kTitle, QStringLiteral("ERROR! Could not find Call ID for ") + d.call);
            callIds[first + i] = qMax<qint64>(id, 0);
        }
        m_progress.setProgressValue(first + count);
        m_progress.setCount(QString::number(first + count));
        pollCancel();
    }
    added.finish();

    // Phases 4 and 5: one resolution per distinct state and county, in the order the rows
    // first name them; the progress shows the position of that row.
    auto resolvePairs = [&](int number, const QString& task, const Pairs& pairs, bool mine) {
        QList<qint64> ids;
        ids.reserve(pairs.list.size());
        phase(number, task, QStringLiteral("Counties:"), rows.size());
        for (const DistinctPair& pair : pairs.list) {
            const qint64 id = ResolveCountyID(m_session, pair.state, pair.county);
            ids.append(id);
            // Told once, at the import's end, with the rows of each.
            if (mine && id == 9999)
                m_unresolvedMine.append({pair.state, pair.county, 0});
            m_progress.setProgressValue(pair.firstRow);
            m_progress.setCount(QString::number(ids.size()));
            pollCancel();
        }
        return ids;
    };
    const QList<qint64> hisIds = resolvePairs(4, QStringLiteral("Converting His County to County IDs"), his, false);
    const QList<qint64> mineIds = resolvePairs(5, QStringLiteral("Converting My County to County IDs"), mine, true);
    if (!m_unresolvedMine.isEmpty()) {
        QHash<int, qsizetype> unresolvedAt;
        for (qsizetype pair = 0, n = 0; pair < mineIds.size(); ++pair)
            if (mineIds[pair] == 9999)
                unresolvedAt.insert(int(pair), n++);
        for (const StageRow& row : rows)
            if (const auto at = unresolvedAt.constFind(row.mine); at != unresolvedAt.constEnd())
                ++m_unresolvedMine[*at].rows;
    }

    // Phase 6 reads them and writes them to the staging rows with the QSO IDs.
    for (const StageRow& row : rows) {
        StagedRows::Row& r = staged.rows[size_t(row.index)];
        r.callId = callIds[row.call];
        r.hisCountyId = hisIds[row.his];
        r.myCountyId = mineIds[row.mine];
    }
}

ExistingQsoKeys& clsADIF::ExistingKeys()
{
    // Asked once a staged row: the log's QSOs of the staged rows' dates are read once an import
    // and tested in memory (a query per row would walk every QSO of the user's own county).
    if (!m_existing) {
        const StagedRows& staged = *m_staged;
        QSet<int> seen;
        QStringList dates;
        for (const StagedRows::Row& row : staged.rows) {
            if (!seen.contains(row.values[StagedRows::LogDate])) {
                seen.insert(row.values[StagedRows::LogDate]);
                dates << m_checker.DateStored(staged.text(row, StagedRows::LogDate));
            }
        }
        m_existing = std::make_unique<ExistingQsoKeys>();
        m_existing->load(m_session.logDb(), dates);
    }
    return *m_existing;
}

void clsADIF::CreateQSOMasterFromADIF()
{
    SqliteDatabase& db = m_session.logDb();
    phase(6, QStringLiteral("Creating QSO Master"), QStringLiteral("    New QSOs:"), m_stagedRows);
    StagedRows& staged = *m_staged;
    // By date, time, his and my County ID as their columns sort, rows alike in the table's order.
    std::vector<qsizetype> order(staged.rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        const StagedRows::Row& x = staged.rows[size_t(a)];
        const StagedRows::Row& y = staged.rows[size_t(b)];
        const auto key = [&](const StagedRows::Row& r) {
            return std::tuple(staged.rank(r, StagedRows::LogDate), staged.rank(r, StagedRows::LogTime), r.hisCountyId, r.myCountyId);
        };
        return key(x) < key(y);
    });
    using S = StagedRows;
    SqliteStatement insertQso = db.prepare(QStringLiteral(
        "INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Frequency], [RST - His], [RST - Mine], "
        "[Operation - Mine], [Operation - His], [Band], [Mode], [Sub Mode], [Time], [Date]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    QList<SchemaEdits::IndexInfo> remade;
    if (m_stagedRows > 0)
        remade = ImportedLog::SetMasterIndexesAside(db);
    // The texts of a QSO in UTF-8, bound without a copy until it is written.
    std::array<QByteArray, 8> utf8;
    // Rows repeat a few texts in each column, though seldom one row after the other: each good
    // one is checked once (a frequency made a number once).
    GoodValues<double> frequencies(staged.columns[S::Frequency]);
    GoodValues<int> hisRsts(staged.columns[S::HisRst]), myRsts(staged.columns[S::MyRst]);
    GoodValues<QString> hisOps(staged.columns[S::TheyMobile]), myOps(staged.columns[S::YouMobile]);
    GoodValues<QString> bands(staged.columns[S::Band]), modes(staged.columns[S::Mode]);
    GoodValues<QString> times(staged.columns[S::LogTime]), dates(staged.columns[S::LogDate]);
    // The QSO ID each staging row became; 0 for none.
    std::vector<qint64> made(staged.rows.size(), 0);
    qint64 nextId = m_firstNewQsoId;
    qint64 position = 0;
    clsErrorsImport& c = m_checker;
    for (const qsizetype index : order) {
        const StagedRows::Row& row = staged.rows[size_t(index)];
        if (++position == 1)
            c.ProblemSource = staged.text(row, S::File);
        c.QSOID = nextId;
        c.LogCall = staged.text(row, S::Call);
        c.HisState = staged.text(row, S::HisState);
        c.HisCounty = staged.text(row, S::HisCounty);
        c.MyState = staged.text(row, S::MyState);
        c.MyCounty = staged.text(row, S::MyCounty);
        const qint64 callId = c.CheckCallID(row.callId);
        // A call the reader could not take apart safely is kept as written, for the user to see.
        if (!AdifReader::callReadsSafely(c.LogCall))
            c.AddImportProblem(QStringLiteral("Bad Call"), c.LogCall);
        const qint64 countyId = c.CheckHisCountyID(row.hisCountyId);
        const qint64 myCountyId = c.CheckMyCountyID(row.myCountyId);
        // A county whose own state MY_STATE contradicts: stored with the county's state, and
        // shown to the user with both.
        if (myCountyId != 9999)
            if (const auto other = m_otherMyStates.constFind(row.rowId); other != m_otherMyStates.constEnd())
                c.AddImportProblem(QStringLiteral("Bad My County"),
                                   c.MyState + QLatin1Char(' ') + c.MyCounty + QStringLiteral(" (MY_STATE ") + *other + QLatin1Char(')'));
        const auto checked = [&](auto& values, StagedRows::Column column, auto check) {
            return values.get(row.values[column], c, [&] { return check(staged.text(row, column)); });
        };
        const double frequency = checked(frequencies, S::Frequency, [&](const QString& t) { return c.CheckFrequency(t).toDouble(); });
        int hisRst = checked(hisRsts, S::HisRst, [&](const QString& t) { return c.CheckRST(t, true); });
        int myRst = checked(myRsts, S::MyRst, [&](const QString& t) { return c.CheckRST(t, false); });
        const QString hisOp = checked(hisOps, S::TheyMobile, [](const QString& t) { return clsErrorsImport::CheckOperation(t); });
        const QString myOp = checked(myOps, S::YouMobile, [](const QString& t) { return clsErrorsImport::CheckOperation(t); });
        const QString band = checked(bands, S::Band, [&](const QString& t) { return c.CheckBand(t); });
        const QString mode = checked(modes, S::Mode, [&](const QString& t) { return c.CheckMode(t); });
        const QString& subMode = staged.text(row, S::SubMode);
        const QString time = checked(times, S::LogTime, [&](const QString& t) { return c.CheckTime(t) + QStringLiteral(":00"); });
        const QString date = checked(dates, S::LogDate, [&](const QString& t) { return c.CheckDate(t); });

        // A report whose length does not fit the mode is a problem of its own.
        const bool ssb = mode.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0;
        const bool cw = mode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0;
        for (int* rst : {&hisRst, &myRst}) {
            if ((ssb && *rst > 59) || (cw && *rst < 100)) {
                c.ReportModeMismatch(rst == &hisRst, ssb ? QStringLiteral("SSB") : QStringLiteral("CW"), QString::number(*rst));
                *rst = 0;
            }
        }

        ExistingQsoKeys& existing = ExistingKeys();
        const ExistingQsoKeys::Key key = existing.find(callId, countyId, myCountyId, date, band, mode, time);
        if (existing.contains(key)) {
            c.UndoErrorCount(nextId);
        } else {
            size_t used = 0;
            auto bindText = [&](int index, const QString& text) {
                QByteArray& buffer = utf8[used++];
                ToUtf8Into(text, buffer);
                insertQso.bindUtf8(index, buffer);
            };
            insertQso.bindInteger(1, nextId);
            bindText(2, c.LogCall);
            insertQso.bindInteger(3, callId);
            insertQso.bindInteger(4, countyId);
            insertQso.bindInteger(5, myCountyId);
            insertQso.bindReal(6, frequency);
            insertQso.bindInteger(7, hisRst);
            insertQso.bindInteger(8, myRst);
            bindText(9, myOp);
            bindText(10, hisOp);
            bindText(11, band);
            bindText(12, mode);
            if (subMode.isEmpty())
                insertQso.bindNull(13);
            else
                bindText(13, subMode);
            bindText(14, time);
            bindText(15, date);
            insertQso.run();
            made[size_t(index)] = nextId;
            existing.insert(key, date, band, mode, time);
            ++nextId;
            ++m_newQsos;
        }
        m_progress.setProgressValue(position);
        m_progress.setCount(QString::number(m_newQsos));
        pollCancel();
    }
    // The duplicate test is over: its keys go before the posting fills memory of its own.
    m_existing.reset();
    ImportedLog::RemakeMasterIndexes(db, remade, [&] { pollCancel(); });

    // Each staging row gets its IDs, and the QSO ID of the QSO it made: one pass over the table.
    pollCancel();
    {
        const StagedIds ids(db, staged.rows, made);
        db.exec(QStringLiteral("UPDATE [Temp - QSOs] SET [Call ID] = coalesce(%1(rowid, 0), [Call ID]), "
                               "[His County ID] = coalesce(%1(rowid, 1), [His County ID]), "
                               "[My County ID] = coalesce(%1(rowid, 2), [My County ID]), [QSO ID] = coalesce(%1(rowid, 3), [QSO ID])")
                    .arg(QLatin1String(StagedIds::Name)));
    }
    pollCancel();
    m_staged.reset();
}

qint64 clsADIF::ConvertQSLData()
{
    SqliteDatabase& db = m_session.logDb();
    // The cards are numbered on from the log's next QSL card.
    qint64 card = GetNextMRCNumber(m_session, QStringLiteral("QSL")) - 1;
    RecordSet rs = db.query(QStringLiteral(
        "SELECT [QSO ID], [Confirmed], [Log Date], [QSL - Sent Date], [QSL - Received Date] FROM [Temp - QSOs] "
        "WHERE [His County ID] > 0 AND [His County ID] < 6000 AND [QSO ID] > 0 AND CAST([Card Number] AS INTEGER) > 0 "
        "ORDER BY [Log Date], [His State], [His County]"));
    phase(7, QStringLiteral("Converting QSO Data"), QStringLiteral("    QSO Count:"), rs.recordCount());
    SqliteStatement data = db.prepare(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"));
    SqliteStatement status = db.prepare(
        QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, 'QSL')"));
    qint64 count = 0;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        ++card;
        const QDate logDate = QDate::fromString(rs.text(QStringLiteral("Log Date")), Qt::ISODate);
        const QString given = rs.text(QStringLiteral("QSL - Sent Date"));
        QString sent = !given.isEmpty() ? given : logDate.addDays(7).toString(Qt::ISODate);
        QVariant returned;
        if (rs.number(QStringLiteral("Confirmed")) != 0) {
            const QString got = rs.text(QStringLiteral("QSL - Received Date"));
            returned = !got.isEmpty() ? got : logDate.addDays(14).toString(Qt::ISODate);
            // A card comes back after it went out: a confirmation within the week (LoTW's are)
            // was sent by that day at the latest.
            if (sent > returned.toString())
                sent = returned.toString();
        }
        data.execute({card, rs.number(QStringLiteral("QSO ID"))});
        status.execute({card, sent, returned});
        ++count;
        m_progress.setProgressValue(count);
        m_progress.setCount(QString::number(count));
        pollCancel();
    }
    return count;
}

void clsADIF::PostFlags()
{
    SqliteDatabase& db = m_session.logDb();
    phase(8, QStringLiteral("Posting Big Rig QSOs"), QStringLiteral("    QSO Count:"), 1);
    db.exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) SELECT [QSO ID] FROM [Temp - QSOs] WHERE [Big Rig] <> 0 AND [QSO ID] > 0"));
    m_progress.setCount(db.scalar(QStringLiteral("SELECT count(*) FROM [QSO - Big Rig]")).toString());
    phase(9, QStringLiteral("Posting QRP QSOs"), QStringLiteral("    QSO Count:"), 1);
    db.exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) SELECT [QSO ID] FROM [Temp - QSOs] WHERE [QRP] <> 0 AND [QSO ID] > 0"));
    m_progress.setCount(db.scalar(QStringLiteral("SELECT count(*) FROM [QSO - QRP]")).toString());
}

namespace {

// The new QSOs in posting order, read whole before the posting writes to the log. A log repeats
// its texts (bands, modes, reports, dates, times) row after row: each distinct one is made once,
// as the stored QSO's reading takes it, and kept in its column's list; a row holds its place
// there. A small row keeps the list of a big import small: fresh memory is slow to come by.
class NewQsos
{
public:
    enum Column { Call, Time, Frequency, Mode, SubMode, Band, RstHis, RstMine, OperationHis, OperationMine, Columns };
    struct Row
    {
        qint64 id, callId, his, mine;
        QDate date;
        int value[Columns];
    };

    NewQsos(SqliteDatabase& db, qint64 firstId)
    {
        // The posting order is sorted over the QSO IDs alone, then each row is read in the QSO
        // ID's order (its index, no sort) into its place: the sort carries a few bytes a QSO
        // instead of its whole row.
        std::vector<std::pair<qint64, size_t>> places; // QSO ID, place in the posting order
        {
            SqliteStatement order = db.prepare(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [QSO ID] >= ? ORDER BY ")
                                               + clsQSO::PostingOrderSql(QString()));
            order.bindInteger(1, firstId);
            while (order.step())
                places.emplace_back(number(order, 0), places.size());
        }
        std::sort(places.begin(), places.end());
        m_rows.resize(places.size());
        SqliteStatement st = db.prepare(QStringLiteral(
            "SELECT [QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], [Mode], "
            "[Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine] "
            "FROM [QSO - Master] WHERE [QSO ID] >= ? ORDER BY [QSO ID]"));
        st.bindInteger(1, firstId);
        size_t next = 0;
        while (st.step()) {
            const qint64 id = number(st, 0);
            if (next == places.size() || places[next].first != id)
                throw std::runtime_error("The new QSOs changed while they were read for posting");
            Row& r = m_rows[places[next++].second];
            r.id = id;
            r.value[Call] = text(st, 1, Call);
            r.callId = number(st, 2);
            r.his = number(st, 3);
            r.mine = number(st, 4);
            r.date = m_dates.get(st, 5, [](const QVariant& v) { return QDate::fromString(v.toString(), Qt::ISODate); });
            r.value[Time] = text(st, 6, Time);
            r.value[Frequency] = text(st, 7, Frequency);
            r.value[Mode] = variant(st, 8, Mode);
            r.value[SubMode] = variant(st, 9, SubMode);
            r.value[Band] = text(st, 10, Band);
            r.value[RstHis] = text(st, 11, RstHis);
            r.value[RstMine] = text(st, 12, RstMine);
            r.value[OperationHis] = text(st, 13, OperationHis);
            r.value[OperationMine] = text(st, 14, OperationMine);
        }
        if (next != places.size())
            throw std::runtime_error("The new QSOs changed while they were read for posting");
    }

    qint64 count() const { return qint64(m_rows.size()); }
    const Row& at(qint64 i) const { return m_rows[size_t(i)]; }
    // The column's value as the stored QSO holds it.
    const QVariant& value(const Row& row, Column column) const { return m_values[column][size_t(row.value[column])]; }

private:
    static qint64 number(const SqliteStatement& st, int at)
    {
        return sqlite3_column_type(st.handle(), at) == SQLITE_INTEGER || sqlite3_column_type(st.handle(), at) == SQLITE_NULL
                   ? st.integer(at)
                   : st.value(at).toLongLong();
    }
    int place(Column column, QVariant value)
    {
        m_values[column].push_back(std::move(value));
        return int(m_values[column].size() - 1);
    }
    // A text column as the generic reading converts it (Null: a null text; a number as Qt
    // writes it).
    int text(const SqliteStatement& st, int at, Column column)
    {
        return m_pools[column].get(st, at, [&](const QVariant& v) { return place(column, QVariant(v.isNull() ? QString() : v.toString())); });
    }
    // A column read as its value.
    int variant(const SqliteStatement& st, int at, Column column)
    {
        return m_pools[column].get(st, at, [&](const QVariant& v) { return place(column, v); });
    }

    std::vector<Row> m_rows;
    std::vector<QVariant> m_values[Columns];
    ColumnPool<int> m_pools[Columns];
    ColumnPool<QDate> m_dates;
};

} // namespace

void clsADIF::PostADIFQSOsToBooks(bool cardRankedMadeAfter)
{
    const NewQsos rows(m_session.logDb(), m_firstNewQsoId);
    const qint64 total = rows.count();
    phase(10, QStringLiteral("Posting QSO # 1"), QStringLiteral("    QSO Count:"), total);
    if (total == 0) {
        m_session.prompt().tell(kTitle, QStringLiteral("No appended records"), Prompt::Icon::Exclamation);
        return;
    }
    // The Big Rig and QRP marks the import stored, which the books of those kinds read.
    SqliteDatabase& db = m_session.logDb();
    const QSet<qint64> bigRig = ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig] WHERE [QSO ID] >= ?"), {m_firstNewQsoId});
    const QSet<qint64> qrp = ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - QRP] WHERE [QSO ID] >= ?"), {m_firstNewQsoId});
    // The worked county's state and name, which some books' rules read from the QSO as a stored
    // QSO's record carries them (empty for a county the list does not hold).
    const QHash<qint64, ListedCounty> counties = ReadListedCounties(db);
    // The posting reads each station from the directory in memory, and the database only for one
    // that the directory does not hold: the stations this import added are read into it first,
    // so a file of many new calls is not a database query for each of their QSOs. Once the
    // import is committed this is the directory its end would read again; a failed or cancelled
    // import reads it again without them. The read only saves time: should it fail, the posting
    // asks the database for the stations, as it does for any the directory does not hold.
    if (m_addedStations) {
        try {
            CountyHunters::GetAll(m_session);
            CountyHunters::GetPrevious(m_session);
            m_directoryRead = true;
        } catch (const std::exception&) {
        }
    }
    clsQSO q;
    clsBook& books = clsBook::of(m_session);
    const clsBook::PostingRun run(books);
    books.ImportsFrom(m_firstNewQsoId, m_lastStoredDate);
    const QString ofTotal = QStringLiteral(" of ") + QString::number(total);
    for (qint64 position = 1; position <= total; ++position) {
        const NewQsos::Row& row = rows.at(position - 1);
        // Read as every repost and the rebuild read a stored QSO.
        const auto county = counties.constFind(row.his);
        clsQSO::Stored stored;
        stored.qsoId = row.id;
        stored.callId = row.callId;
        stored.countyIdHis = row.his;
        stored.countyIdMine = row.mine;
        stored.call = rows.value(row, NewQsos::Call);
        stored.date = row.date;
        stored.time = rows.value(row, NewQsos::Time);
        stored.frequency = rows.value(row, NewQsos::Frequency);
        stored.mode = rows.value(row, NewQsos::Mode);
        stored.subMode = rows.value(row, NewQsos::SubMode);
        stored.band = rows.value(row, NewQsos::Band);
        stored.rstHis = rows.value(row, NewQsos::RstHis);
        stored.rstMine = rows.value(row, NewQsos::RstMine);
        stored.operationHis = rows.value(row, NewQsos::OperationHis);
        stored.operationMine = rows.value(row, NewQsos::OperationMine);
        // Empty for a county the list does not hold.
        if (county != counties.cend()) {
            stored.state = county->state;
            stored.county = county->name;
        } else {
            stored.state = QString();
            stored.county = QString();
        }
        stored.qrp = qrp.contains(row.id);
        stored.bigRig = bigRig.contains(row.id);
        q.ReadStored(stored);
        books.PostADIF(q);
        m_progress.setProgressValue(position);
        m_progress.setCount(QString::number(position));
        m_progress.setTask(QStringLiteral("Posting QSO ") + QString::number(position) + ofTotal);
        pollCancel();
    }
    // The new QSOs that come before QSOs the log held, posted with those QSOs again.
    books.PostHeldImports(&m_progress, cardRankedMadeAfter);
    pollCancel();
}

void clsADIF::RankCountiesByCards()
{
    // Posting gives a county to its first QSO; the books that rank a county's QSOs by their cards
    // first (USA - CA and its Nth Time books) give it to a QSO whose card came back, whatever came
    // before it. The import's cards are stored before it posts, and those books are ranked again
    // by their own rule, so they are what Recalculate makes.
    SqliteDatabase& db = m_session.logDb();
    QList<BookRebuild::RecalculationRow> rows;
    QList<const BookCatalogue::Book*> books;
    for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(m_session)) {
        const BookCatalogue::Book* book = BookCatalogue::find(row.text.left(25).trimmed());
        if (book && BookRebuild::RanksByCards(*book) && db.tableExists(book->table) && !books.contains(book)) {
            rows << row;
            books << book;
        }
    }
    if (rows.isEmpty())
        return;
    // The listed books are the ones posting keeps: each of their rows holds the best of the QSOs
    // the log held before, and the import's cards are of its own QSOs alone. Only the counties
    // the new QSOs reach, as the county worked or as mine, can change, and there only by them:
    // those are ranked, at the cost of the new QSOs whatever the size of the log. A book of the
    // series no posting keeps is made again whole with the others, as Recalculate makes it.
    QSet<const BookCatalogue::Book*> listed;
    {
        SqliteStatement names = db.prepare(QStringLiteral("SELECT [Book Name] FROM [Book List]"));
        while (names.step()) {
            if (const BookCatalogue::Book* book = BookCatalogue::find(names.text(0)))
                listed.insert(book);
        }
    }
    BookRebuild rebuild(m_session);
    if (std::any_of(books.cbegin(), books.cend(), [&listed](const BookCatalogue::Book* b) { return !listed.contains(b); })) {
        // Inside the import's transaction: a book that cannot be made fails the import.
        rebuild.setFailuresThrown(true);
        rebuild.RecreateBookAll(rows);
        return;
    }
    QSet<qint64> counties;
    QSet<QDate> days;
    bool plainDays = true;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT [County ID], [County ID - Mine], [Date] FROM [QSO - Master] WHERE [QSO ID] >= ?"));
    st.bindAll({m_firstNewQsoId});
    while (st.step()) {
        for (int c = 0; c < 2; ++c) {
            const QVariant county = st.value(c);
            if (county.typeId() == QMetaType::LongLong && county.toLongLong() >= 1 && county.toLongLong() <= BookFilterRules::LastCountyId)
                counties.insert(county.toLongLong());
        }
        const QDate day = StoredDayText::dayOf(st.text(2));
        plainDays = plainDays && day.isValid();
        days.insert(day);
    }
    // A stored date that is no day leaves no book's window aside.
    if (!plainDays)
        days.clear();
    rebuild.RankCountiesByCards(books, counties, days, m_firstNewQsoId);
}

void clsADIF::tellUnresolvedOwnCounties(const std::function<void(const QString&)>& writeError)
{
    if (m_unresolvedMine.isEmpty())
        return;
    qint64 total = 0;
    QStringList lines;
    for (const UnresolvedCounty& u : m_unresolvedMine) {
        total += u.rows;
        lines << u.county + QStringLiteral(", ") + u.state + QStringLiteral(": %1 QSO(s)").arg(u.rows);
    }
    // One notice for them all: the first line heads a list that scrolls when it is long.
    const QString text = QStringLiteral("ERROR! Could not find County ID for your own county of %1 QSO(s); they are kept with "
                                        "county 9999 as Bad My County problems:")
                             .arg(total)
                         + QLatin1Char('\n') + lines.join(QLatin1Char('\n'));
    writeError(QString(text).replace(QLatin1Char('\n'), kCrLf));
    m_session.prompt().tell(kTitle, text, Prompt::Icon::Exclamation);
}

QString clsADIF::ClosingMessage(const QString& fileName, const Result& r)
{
    QString text = QStringLiteral("ADIF Import of file: ") + fileName
                   + QStringLiteral(" is completed\nIf you did not elect to Post to Books in Step 9, \nBe sure to recalculate all affected books!");
    text += QStringLiteral("\n\nQSOs stored: %1\nRecords not converted: %2\nRecords that could not be read: %3")
                .arg(r.newQsos)
                .arg(r.notConverted)
                .arg(r.malformedRecords);
    if (!r.unfinishedRecord.isEmpty())
        text += QStringLiteral("\nNot imported, the file ends before this record's <EOR>: ") + r.unfinishedRecord;
    const QString errorFile = QDir::toNativeSeparators(r.errorFile);
    if (r.errorFileProblem.isEmpty())
        text += QStringLiteral("\n\nThe error file: ") + errorFile;
    else if (r.errorFileInPlace)
        text += QStringLiteral("\n\nThe error file: ") + errorFile + QStringLiteral("\nIt was not saved to the disk for sure: ") + r.errorFileProblem;
    else
        text += QStringLiteral("\n\nThe error file was not saved: ") + r.errorFileProblem;
    return text;
}

void clsADIF::reloadMemory(bool completed)
{
    // The directory and needs in memory follow what the log now holds, committed or not. The
    // directory the posting read with the stations the import added is already that of a
    // committed import; an import that added no station and emptied no log wrote nothing the
    // directory holds, so the one in memory stays as it is.
    const bool directoryCurrent = (completed && m_directoryRead) || (!m_addedStations && !m_newImport);
    ImportedLog::ReloadDirectoryAndNeeds(m_session, kTitle, directoryCurrent);
}
