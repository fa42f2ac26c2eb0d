// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsBook.h"
#include "books/BookDates.h"
#include "books/AwardBookState.h"
#include "books/AwardBooks.h"
#include "books/BookFilterRules.h"
#include "books/BookLists.h"
#include "books/BookNeeds.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/LogOwnerBooks.h"
#include "books/LogTableCache.h"
#include "books/UsaPaBooks.h"
#include "books/YlomBooks.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/CommonLookups.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "directory/AwardTests.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "platform/Transaction.h"
#include "platform/StoredDayText.h"

#include <QByteArrayView>
#include <QSet>
#include <sqlite3.h>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <vector>
#include <utility>
#include <stdexcept>

namespace {

using BookCatalogue::Book;
using BookCatalogue::Kind;
using BookCatalogue::Rule;

const QString SelfCreditLegend = QStringLiteral("'*' Indicates 'Self Credit - Your County'");
const QString BookIndent = QStringLiteral("     ");
using BookDates::LastDayWithoutSelfCredit;

using QsoText::same;
using BookFilterRules::IsMobile;

bool inCounties(qint64 countyId)
{
    return countyId > 0 && countyId <= BookFilterRules::LastCountyId;
}

// Marks the engine busy for one posting or removal, so none starts inside another.
class BusyScope
{
public:
    explicit BusyScope(bool& busy)
        : m_busy(busy)
    {
        if (m_busy)
            throw std::runtime_error("The books are being changed already; a posting cannot start inside another");
        m_busy = true;
    }
    ~BusyScope() { m_busy = false; }

private:
    bool& m_busy;
};

// A day as yyyymmdd: for the years 1 to 9999 these numbers order as the days' ISO text does.
int dayNumber(const QDate& date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    date.getDate(&year, &month, &day);
    return year * 10000 + month * 100 + day;
}

// The same of date()'s "YYYY-MM-DD" text.
int dayNumber(const QString& isoDay)
{
    return isoDay.left(4).toInt() * 10000 + isoDay.mid(5, 2).toInt() * 100 + isoDay.mid(8, 2).toInt();
}

} // namespace

// Within an import's posting run nothing writes the directory's awards, [Award Names], [Modes]
// or the county lists, and no table is dropped: their answers hold for the whole run.
struct clsBook::RunAward
{
    QHash<qint64, int> firstDay; // by award: the earliest valid award date as yyyymmdd; 0: none
    std::vector<int> starDays;   // the same of the USA - CA levels held, in order
    bool wholeIds = true;        // every award ID a whole number, as the directory's tests compare them
};

namespace {

// One station's award rows as they are read (in any order): each award's earliest date() text,
// none while all its dates are Null. The one reading of them, whether a station's rows are
// asked of the database or found among the rows a run read whole.
class AwardRowsFold
{
public:
    // day: date()'s text of the row's award date; null for Null.
    void add(qint64 awardId, QByteArrayView day)
    {
        auto at = std::find_if(m_earliest.begin(), m_earliest.end(), [&](const auto& e) { return e.first == awardId; });
        if (at == m_earliest.end())
            at = m_earliest.insert(m_earliest.end(), {awardId, std::nullopt});
        if (day.isNull())
            return;
        if (!at->second || day < QByteArrayView(*at->second))
            at->second = day.toByteArray();
    }
    // Each award with its earliest day (0: none), in the order first read.
    template <typename Take>
    void each(Take take) const
    {
        for (const auto& [awardId, first] : m_earliest)
            take(awardId, first ? QString::fromUtf8(*first) : QString());
    }

private:
    std::vector<std::pair<qint64, std::optional<QByteArray>>> m_earliest;
};

// The rows of [Worked all Counties] a run read whole, by Call ID, with the award dates as
// date() gives them.
struct AwardRow
{
    qint64 callId;
    qint64 awardId;
    std::array<char, 10> day; // "YYYY-MM-DD"
    bool hasDay;
};

} // namespace

namespace {

// A set of County IDs: those of the county list (1 to 4000) as bits, asked millions of times in
// an import's run; any other in a hash.
class CountyIdSet
{
public:
    bool contains(qint64 county) const
    {
        return listed(county) ? (m_bits[size_t(county) >> 6] >> (county & 63)) & 1 : m_others.contains(county);
    }
    void insert(qint64 county)
    {
        if (listed(county))
            m_bits[size_t(county) >> 6] |= quint64(1) << (county & 63);
        else
            m_others.insert(county);
    }
    void remove(qint64 county)
    {
        if (listed(county))
            m_bits[size_t(county) >> 6] &= ~(quint64(1) << (county & 63));
        else
            m_others.remove(county);
    }
    void clear()
    {
        m_bits.fill(0);
        m_others.clear();
    }

private:
    static bool listed(qint64 county) { return county > 0 && county <= 4000; }
    std::array<quint64, 4001 / 64 + 1> m_bits{};
    QSet<qint64> m_others;
};

} // namespace

// The counties of a single-slot book's table that a run knows to have a row. A run that asks of
// many counties (an import's) reads the table's counties at once instead: then a county not
// among them has no row, but for those forgotten since, which are asked again.
struct clsBook::RunCounties
{
    // Asked of the database one by one before the table is read whole.
    static constexpr int AskedBeforeWhole = 64;
    CountyIdSet present;
    bool whole = false;
    CountyIdSet forgotten; // since the table was read whole
    int asked = 0;
    // The table's look-up and insert, prepared once for the run's log; whether the table is
    // the USA-PA A book, whose first entries the run keeps too (-1: not asked yet).
    std::optional<SqliteStatement> find;
    std::optional<SqliteStatement> insert;
    int usaPaA = -1;

    void clear()
    {
        present.clear();
        whole = false;
        forgotten.clear();
        asked = 0;
    }
    void forget(qint64 county)
    {
        present.remove(county);
        if (whole)
            forgotten.insert(county);
    }
    // Whether the county has a row, when that is known without asking.
    std::optional<bool> knows(qint64 county) const
    {
        if (present.contains(county))
            return true;
        if (whole && !forgotten.contains(county))
            return false;
        return std::nullopt;
    }
    // Reads the table's counties; false (and nothing read) when one is not a whole number, which
    // the look-up by the county's number may or may not match: the table is then asked county by
    // county.
    bool readWhole(SqliteDatabase& db, const QString& table)
    {
        CountyIdSet all;
        SqliteStatement st = db.prepare(QStringLiteral("SELECT [County ID] FROM %1").arg(SchemaNames::QuoteTableName(table)));
        while (st.step()) {
            const int type = sqlite3_column_type(st.handle(), 0);
            if (type == SQLITE_NULL)
                continue;
            if (type != SQLITE_INTEGER)
                return false;
            all.insert(st.integer(0));
        }
        present = std::move(all);
        forgotten.clear();
        whole = true;
        return true;
    }
};

// A book of the list as a run posts it: its name looked up once, with whether its table was
// found (one not found is asked for again at each QSO).
struct clsBook::PlannedBook
{
    QString name;
    const BookCatalogue::Book* book = nullptr;
    const PostedName* named = nullptr;
    bool found = false;
    // The book's band and mode filter (it does not change while the run posts).
    QString filterBand;
    QString filterMode;
    // Whether the filter takes each band and mode pair of the run (by its place there): 1 yes,
    // 0 no, -1 not asked yet.
    std::vector<signed char> accepts;
};

// The list is held, so a new list is never taken for it.
struct clsBook::RunPlan
{
    std::shared_ptr<colBooks> list;
    std::vector<PlannedBook> books;
};

struct clsBook::RunMemory
{
    // By Call ID; a QSO asks of one or two stations many times, so the last one asked is at hand.
    std::unordered_map<qint64, RunAward> awardsOf;
    // A run that asks of many stations (an import's) reads the award rows of all at once: once
    // it has asked of more stations than a sixteenth of the rows (reading a row costs about a
    // sixteenth of asking for a station's), counted after this many. A station with an award ID
    // that is not a whole number is still asked of the database.
    static constexpr int AwardsAskedBeforeCount = 64;
    int awardsAsked = 0;
    // The rows counted, up to a bound: all of them once fewer than the bound were found.
    qint64 awardRowsCounted = 0;
    bool awardRowsAllCounted = false;
    bool awardRowsTried = false;
    bool awardRowsRead = false;
    std::vector<AwardRow> awardRows; // by Call ID
    QSet<qint64> awardsAskedOfDatabase;
    // A station's awards are asked: the rows are read whole when that is due.
    void askingAwards(SqliteDatabase& db)
    {
        if (awardRowsTried || ++awardsAsked <= AwardsAskedBeforeCount)
            return;
        // Only whether the rows are fewer than sixteen for each station asked counts: they are
        // counted up to twice that, and again once the stations asked pass the rows found, so a
        // large table is never counted whole for a run that asks of a few hundred stations.
        if (!awardRowsAllCounted && awardsAsked > awardRowsCounted / 16) {
            const qint64 bound = qint64(awardsAsked) * 32;
            awardRowsCounted = db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM [Worked all Counties] LIMIT ?)"), {bound}).toLongLong();
            awardRowsAllCounted = awardRowsCounted < bound;
        }
        if (awardRowsAllCounted && awardsAsked > awardRowsCounted / 16)
            readAwardRows(db);
    }
    void readAwardRows(SqliteDatabase& db)
    {
        awardRowsTried = true;
        std::vector<AwardRow> rows;
        rows.reserve(size_t(std::max<qint64>(awardRowsCounted, 0)));
        SqliteStatement st = db.prepare(QStringLiteral("SELECT [Call ID], [Award ID], day_of([Award Date]) FROM [Worked all Counties]"));
        sqlite3_stmt* h = st.handle();
        while (st.step()) {
            // A Call ID that is not a whole number is found by no station's look-up as it is:
            // such a table is asked station by station.
            if (sqlite3_column_type(h, 0) != SQLITE_INTEGER)
                return;
            AwardRow row{sqlite3_column_int64(h, 0), 0, {}, false};
            const int dayType = sqlite3_column_type(h, 2);
            if (sqlite3_column_type(h, 1) != SQLITE_INTEGER || (dayType != SQLITE_NULL && sqlite3_column_bytes(h, 2) != int(row.day.size()))) {
                awardsAskedOfDatabase.insert(row.callId);
                continue;
            }
            row.awardId = sqlite3_column_int64(h, 1);
            if (dayType != SQLITE_NULL) {
                memcpy(row.day.data(), sqlite3_column_text(h, 2), row.day.size());
                row.hasDay = true;
            }
            rows.push_back(row);
        }
        // The table is mostly written station by station: rows already in order are not sorted.
        const auto byCall = [](const AwardRow& a, const AwardRow& b) { return a.callId < b.callId; };
        if (!std::is_sorted(rows.begin(), rows.end(), byCall))
            std::stable_sort(rows.begin(), rows.end(), byCall);
        awardRows = std::move(rows);
        awardRowsRead = true;
    }
    qint64 lastAwardsCallId = 0;
    const RunAward* lastAwards = nullptr;
    // The date as yyyymmdd when the run's award dates answer for it (years 1 to 9999, whose ISO
    // text date() gives back unchanged); 0 when the database must be asked. The last date is
    // kept: a QSO asks of its date for many books.
    QDate lastDate;
    int lastDay = 0;
    int dayOf(const QDate& date)
    {
        if (date != lastDate) {
            lastDate = date;
            lastDay = date.isValid() && date.year() >= 1 && date.year() <= 9999 ? dayNumber(date) : 0;
        }
        return lastDay;
    }
    QHash<QString, qint64> bookAwardIds;
    QHash<QPair<const char*, QString>, bool> modeTypes; // by type and stored mode
    QHash<QString, bool> countyLists;
    QHash<QString, QSet<qint64>> listCounties; // the counties of a list found
    QSet<QString> tablesFound; // listed book names whose table the log has
    bool noEmptyUsaPaRows = false;
    std::optional<qint64> usaPaHighestBefore; // see runQsoInOwnCountyOnly
    // An import's new QSOs (see ImportsFrom): those held back, as changes that bring them into
    // the log.
    struct Imported
    {
        qint64 firstId = 0;
        bool logHeldQsos = false;
        QDate lastDay; // of the log's QSOs before the import; invalid: not known
        QList<ChangedQso> held;
        // The counties and stations of the QSOs held back.
        QSet<qint64> heldCounties;
        QSet<qint64> heldStations;
    };
    std::optional<Imported> imported;
    // The 5 Mode book's row of a county as Post5Mode reads it (the mode of each slot's QSO), kept
    // with the run's writes to it: a slot it fills holds the QSO posted, of that QSO's mode.
    QHash<qint64, QList<std::optional<QString>>> fiveModeRows;
    // The 5 Band book's rows of a county as Post5Band finds them: whether it has one, and
    // which slots one of them has free (Null), kept with the run's writes to them.
    std::unordered_map<qint64, FiveBandRow> fiveBandRows;
    // The same of the star books, by table and county.
    QHash<QString, QHash<qint64, SlotCreditRules::Row>> starRows;
    // The QSOs with mobiles of each county the YL/OM book asked of (the run writes no QSO rows).
    std::unordered_map<qint64, YlomBooks::CountyMobiles> countyMobiles;
    // Whether the YL/OM book holds a row of each county asked, as the run found it and has
    // written it since.
    std::unordered_map<qint64, bool> ylomRows;
    // "Xmitted Counties" as the run read it and wrote it since; none until asked.
    std::unique_ptr<XmittedCountyBooks::HeldEntries> xmitted;
    // Counties of a single-slot book's table (by table name). Posting only adds county rows;
    // the one removal, the USA-PA A book taking a QSO from the other prefix books, forgets
    // those books' counties. A set forgotten is emptied, never dropped, so each keeps its
    // address, and a catalogue book finds its table's set by the book.
    std::unordered_map<QString, RunCounties> countiesIn;
    std::unordered_map<const Book*, RunCounties*> countiesOfBook;
    // The distinct band and mode pairs of the QSOs posted, each given a place once; a log
    // repeats a few pairs, so each book's filter is asked once a pair rather than once a QSO.
    QHash<QPair<QString, QString>, int> bandModes;
    // The book list as an import posts it (each book by its name) and as PostAll does (each
    // by its table's name).
    RunPlan byName;
    RunPlan byTable;
    // The USA-PA A book's first entry of each county asked (see UsaPaBooks::UsedInA); a county
    // the run writes into that book is read again.
    UsaPaBooks::AEntries aEntries;
    // The stations read from the database by look-ups of this run, by Call ID and, for a QSO
    // without one, by call and date (the directory does not change while the run posts).
    struct Station
    {
        clsCountyHunter record;
        qint64 callId = -1;
        bool read = false;
    };
    QHash<qint64, Station> stationsById;
    QHash<QString, Station> stationsByCallAndDate;
    // The log posted to, while the current call stays the one the run began with.
    QString call;
    SqliteDatabase* log = nullptr;
    // The run began inside the caller's transaction (see PostingRun).
    bool callerRollsBack = false;
    std::optional<SqliteDatabase::StatementReuse> reuse;
    // The award IDs of the series books in the user's [0] and the team mate's [1] windows.
    QHash<QString, qint64> seriesAwardIds[2];
    // The call-keyed books posted, by book.
    std::unordered_map<const Book*, RunCallBook> callBooks;
    // Their counts are asked again when a rollback or a removal may have changed the book.
    void forgetCallBooks(const QString& table = {})
    {
        for (auto& [book, kept] : callBooks) {
            if (table.isNull() || book->table.compare(table, Qt::CaseInsensitive) == 0)
                kept.stations.reset();
        }
    }
    // What the run knows of the books' rows, asked again once something else may have written
    // them (a rollback, a repost taking rows out).
    void forgetBookRows()
    {
        noEmptyUsaPaRows = false;
        for (auto& counties : countiesIn)
            counties.second.clear();
        aEntries.clear();
        fiveModeRows.clear();
        fiveBandRows.clear();
        starRows.clear();
        ylomRows.clear();
        xmitted.reset();
        forgetCallBooks();
    }
};

QHash<QString, qint64>* clsBook::runSeriesAwardIds(bool teamMate)
{
    return ownRun() ? &m_run->seriesAwardIds[teamMate ? 1 : 0] : nullptr;
}

clsBook::RunCallBook* clsBook::runCallBook()
{
    return ownRun() && m_book ? &m_run->callBooks[m_book] : nullptr;
}

const QString clsBook::NoBookName;

clsBook::clsBook(Session& session)
    : m_session(session)
{
}

clsBook::PostingRun::PostingRun(clsBook& books)
    : m_books(books)
{
    m_books.m_run = std::make_unique<RunMemory>();
    m_books.m_run->call = m_books.m_session.currentCall();
    m_books.m_run->log = &m_books.m_session.logDb();
    m_books.m_run->callerRollsBack = m_books.m_run->log->inTransaction();
    m_books.m_run->reuse.emplace(*m_books.m_run->log);
}

bool* clsBook::runNoEmptyUsaPaRows()
{
    return m_run ? &m_run->noEmptyUsaPaRows : nullptr;
}

UsaPaBooks::AEntries* clsBook::runAEntries()
{
    return m_run ? &m_run->aEntries : nullptr;
}

bool clsBook::runQsoInOwnCountyOnly(qint64 qsoId)
{
    if (!m_run)
        return false;
    if (!m_run->usaPaHighestBefore)
        m_run->usaPaHighestBefore = UsaPaBooks::HighestQsoId(db());
    return qsoId > *m_run->usaPaHighestBefore;
}

QHash<qint64, QList<std::optional<QString>>>* clsBook::runFiveModeRows()
{
    return m_run ? &m_run->fiveModeRows : nullptr;
}

std::unordered_map<qint64, YlomBooks::CountyMobiles>* clsBook::runCountyMobiles()
{
    return m_run && &db() == m_run->log ? &m_run->countyMobiles : nullptr;
}

std::unordered_map<qint64, bool>* clsBook::runYlomRows()
{
    return m_run && &db() == m_run->log ? &m_run->ylomRows : nullptr;
}

XmittedCountyBooks::HeldEntries* clsBook::runXmittedEntries()
{
    if (!m_run || &db() != m_run->log)
        return nullptr;
    if (!m_run->xmitted)
        m_run->xmitted = std::make_unique<XmittedCountyBooks::HeldEntries>();
    return m_run->xmitted.get();
}

std::unordered_map<qint64, clsBook::FiveBandRow>* clsBook::runFiveBandRows()
{
    return m_run && &db() == m_run->log ? &m_run->fiveBandRows : nullptr;
}

QHash<qint64, SlotCreditRules::Row>* clsBook::runStarRows()
{
    return m_run && m_book ? &m_run->starRows[m_book->table] : nullptr;
}

clsBook::PostingRun::~PostingRun()
{
    m_books.m_run.reset();
}

// The session's logging state, which holds this engine as its posting hook, is released before
// the award books' state that owns the engine; the engine does not reach back into it here.
clsBook::~clsBook() = default;

clsBook& clsBook::Open(Session& session)
{
    std::shared_ptr<clsBook>& slot = AwardBookState::of(session).engineSlot();
    if (!slot)
        slot = std::make_shared<clsBook>(session);
    LoggingState::of(session).setBookPosting(slot.get());
    // A station's QSOs handed to another station (Replace Call) take their books along.
    CountyHunterDirectory::of(session).setStationQsoBooks(std::make_shared<LogOwnerBooks>(session));
    return *slot;
}

clsBook& clsBook::of(Session& session)
{
    if (clsBook* books = find(session))
        return *books;
    throw std::logic_error("The books of this session are not open: sign-in opens them");
}

clsBook* clsBook::find(Session& session)
{
    return AwardBookState::of(session).engineSlot().get();
}

clsBook::HeldQso::HeldQso(clsBook& books, const clsQSO& qso)
    : m_books(books)
    , m_outer(books.m_qso)
    , m_outerCounty(std::exchange(books.m_hisCounty, qso.County()))
{
    books.m_qso = &qso;
}

const clsQSO& clsBook::qso() const
{
    if (!m_qso)
        throw std::logic_error("The books were asked for the QSO being posted while none is");
    return *m_qso;
}

SqliteDatabase& clsBook::db()
{
    if (ownRun())
        return *m_run->log;
    return m_session.logDb();
}

bool clsBook::userSide()
{
    // Asked for every book a QSO is posted to: the calls are compared where they are, trimmed
    // as views, not copied.
    const QString ownCall = CountyHunterDirectory::of(m_session).own().CurrentCall();
    const QStringView own = QStringView(ownCall).trimmed();
    if (own.isEmpty())
        return same(m_session.currentCall(), m_session.userCall());
    return same(m_session.currentCall(), own);
}

bool clsBook::teamMateSide()
{
    const QString mateCall = CountyHunterDirectory::of(m_session).own().TeamMateCall();
    const QStringView mate = QStringView(mateCall).trimmed();
    return !mate.isEmpty() && same(m_session.currentCall(), mate);
}

qint64 clsBook::ownerCallId()
{
    return CountyHunterDirectory::of(m_session).logOwnerCallId(m_session.currentCall());
}

bool clsBook::mobileLate()
{
    return IsMobile(qso().OperationMine()) && qso().LogDate() > LastDayWithoutSelfCredit;
}

bool clsBook::isMyOperationMobileInCounty()
{
    return IsMobile(qso().OperationMine()) && inCounties(qso().CountyIDMine());
}

qint64 clsBook::lookUp()
{
    // The same QSO looks up the same station: once per QSO is enough.
    const clsQSO& q = qso();
    const LookUpKey key{q.LogCall(), q.CallID(), q.LogDate()};
    if (m_cachedCallId && key == m_lookUpKey)
        return *m_cachedCallId;

    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    clsCountyHunter& record = directory.postingRecord();
    // The directory in memory holds the station as the database would give it; the database
    // is read for a station it does not hold under the QSO's call and Call ID. A station of the
    // directory is found by its Call ID alone: its record is made only when a rule reads it.
    const colCountyHunters& stations = directory.directory();
    int position = q.CallID() > 0 ? stations.positionOf(q.LogCall()) : -1;
    // Logged under another call of the station (an old call, a "/M"): the station of its Call ID.
    if (q.CallID() > 0 && (position < 0 || stations.CallIdAt(position) != q.CallID()))
        position = stations.positionOfStation(q.CallID());
    qint64 callId = 0;
    m_lookedUpAt = -1;
    if (position >= 0 && stations.CallIdAt(position) == q.CallID()) {
        callId = q.CallID();
        m_lookedUpAt = position;
    } else {
        RunMemory::Station* kept = nullptr;
        if (m_run) {
            kept = q.CallID() > 0 ? &m_run->stationsById[q.CallID()]
                                  : &m_run->stationsByCallAndDate[q.LogCall() + QLatin1Char('|') + q.LogDate().toString(Qt::ISODate)];
        }
        if (kept && kept->read) {
            record = kept->record;
            callId = kept->callId;
        } else {
            const std::optional<qint64> asked = q.CallID() > 0 ? std::optional<qint64>(q.CallID()) : std::nullopt;
            callId = CountyHunters::GetCallInfo(m_session, record, q.LogCall(), q.LogDate(), asked);
            if (kept)
                *kept = {record, callId, true};
        }
    }
    m_lookUpKey = key;
    m_cachedCallId = callId;
    return callId;
}

const clsCountyHunter& clsBook::lookedUpStation()
{
    lookUp();
    CountyHunterDirectory& directory = CountyHunterDirectory::of(m_session);
    return m_lookedUpAt >= 0 ? directory.directory().at(m_lookedUpAt) : directory.postingRecord();
}

bool clsBook::holdsStar(qint64 callId)
{
    return holdsAward(0, callId, qso().LogDate());
}

bool clsBook::takenBySeries(const BookCatalogue::SeriesTraits& series, bool selfCredit)
{
    const clsQSO& q = qso();
    const QDate date = q.LogDate();
    if ((series.mode && !BookFilterRules::ModeIs(q.Mode(), QLatin1StringView(series.mode))) || (series.after && !(date > *series.after))
        || (series.from && !(date >= *series.from)) || (series.hisMobile && !BookFilterRules::IsMobileOrPortable(q.OperationHis())))
        return false;
    // The station is asked last: it needs the directory.
    return selfCredit || series.station != BookCatalogue::SeriesStation::WithoutStar || !holdsStar(lookUp());
}

const clsBook::RunAward* clsBook::runAwardsOf(qint64 callId, const QDate& date)
{
    if (!m_run || m_run->dayOf(date) == 0)
        return nullptr;
    if (m_run->lastAwards && m_run->lastAwardsCallId == callId)
        return m_run->lastAwards;
    auto found = m_run->awardsOf.find(callId);
    if (found == m_run->awardsOf.end()) {
        RunAward awards;
        auto take = [&](qint64 awardId, const QString& first) {
            const int day = first.isNull() ? 0 : dayNumber(first);
            awards.firstDay.insert(awardId, day);
            // Each level is an award of its own, held from its earliest date.
            if (awardId > 1000 && awardId < 2000 && day != 0)
                awards.starDays.push_back(day);
        };
        m_run->askingAwards(db());
        // The earliest date of each award is taken from the station's rows here: a GROUP BY
        // would set up a sorter for every station of an import. An award not held as a whole
        // number is grouped by SQLite, as its values compare there.
        AwardRowsFold earliest;
        bool whole = true;
        if (m_run->awardRowsRead && !m_run->awardsAskedOfDatabase.contains(callId)) {
            const auto first = std::lower_bound(m_run->awardRows.cbegin(), m_run->awardRows.cend(), callId,
                                                [](const AwardRow& r, qint64 id) { return r.callId < id; });
            for (auto r = first; r != m_run->awardRows.cend() && r->callId == callId; ++r)
                earliest.add(r->awardId, r->hasDay ? QByteArrayView(r->day.data(), qsizetype(r->day.size())) : QByteArrayView());
        } else {
            SqliteStatement rows = db().prepare(QStringLiteral("SELECT [Award ID], day_of([Award Date]) FROM [Worked all Counties] WHERE [Call ID] = ?"));
            rows.bindInteger(1, callId);
            sqlite3_stmt* h = rows.handle();
            while (whole && rows.step()) {
                if (sqlite3_column_type(h, 0) != SQLITE_INTEGER) {
                    whole = false;
                    break;
                }
                earliest.add(sqlite3_column_int64(h, 0), sqlite3_column_type(h, 1) == SQLITE_NULL
                                                             ? QByteArrayView()
                                                             : QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(h, 1)),
                                                                              sqlite3_column_bytes(h, 1)));
            }
            rows.reset();
        }
        if (whole) {
            earliest.each(take);
        } else {
            awards.wholeIds = false;
            SqliteStatement st = db().prepare(QStringLiteral("SELECT [Award ID], min(day_of([Award Date])) FROM [Worked all Counties] "
                                                             "WHERE [Call ID] = ? GROUP BY [Award ID]"));
            st.bindAll({callId});
            while (st.step()) {
                const QVariant first = st.value(1);
                take(st.value(0).toLongLong(), first.isNull() ? QString() : first.toString());
            }
            st.reset();
        }
        std::sort(awards.starDays.begin(), awards.starDays.end());
        found = m_run->awardsOf.emplace(callId, std::move(awards)).first;
    }
    m_run->lastAwardsCallId = callId;
    m_run->lastAwards = &found->second;
    return m_run->lastAwards;
}

std::optional<bool> clsBook::holdsAwardFromRun(int awardId, qint64 callId, const QDate& date)
{
    if (awardId == 0) {
        const std::optional<int> stars = starsFromRun(callId, date);
        return stars ? std::optional<bool>(*stars > 0) : std::nullopt;
    }
    const RunAward* awards = runAwardsOf(callId, date);
    if (!awards)
        return std::nullopt;
    const int first = awards->firstDay.value(awardId);
    return first != 0 && first <= m_run->dayOf(date);
}

std::optional<int> clsBook::starsFromRun(qint64 callId, const QDate& date)
{
    const RunAward* awards = runAwardsOf(callId, date);
    if (!awards)
        return std::nullopt;
    return int(std::upper_bound(awards->starDays.begin(), awards->starDays.end(), m_run->dayOf(date)) - awards->starDays.begin());
}

int clsBook::bingoCredits(qint64 callId, const QDate& date)
{
    const RunAward* awards = runAwardsOf(callId, date);
    if (!awards || !awards->wholeIds)
        return CountyHunters::CheckForBINGOCredits(m_session, callId, date);
    // The highest BINGO level held on the day, as the directory's test finds it.
    const int day = m_run->dayOf(date);
    qint64 highest = 0;
    for (auto it = awards->firstDay.cbegin(); it != awards->firstDay.cend(); ++it) {
        if (it.key() >= AwardIds::Bingo && it.key() <= AwardIds::LastBingo && it.value() != 0 && it.value() <= day)
            highest = std::max(highest, it.key());
    }
    return CountyHunters::BingoCreditsOf(highest);
}

int clsBook::starsHeld(qint64 callId, const QDate& date)
{
    if (const std::optional<int> stars = starsFromRun(callId, date))
        return *stars;
    if (!m_postAnswers)
        return CountyHunters::HasStars(m_session, callId, date);
    const QPair<qint64, QDate> key{callId, date};
    for (const auto& answered : std::as_const(m_postAnswers->stars)) {
        if (answered.first == key)
            return answered.second;
    }
    const int stars = CountyHunters::HasStars(m_session, callId, date);
    m_postAnswers->stars.append({key, stars});
    return stars;
}

bool clsBook::holdsAward(int awardId, qint64 callId, const QDate& date)
{
    // One QSO asks the same few questions of many books: each is answered once per posting.
    const AwardQuestion key{awardId, callId, date};
    for (const auto& answered : m_awards) {
        if (answered.first == key)
            return answered.second;
    }
    // An import run answers from the station's award dates read once; an award with no test
    // still fails below.
    const std::optional<bool> fromRun = holdsAwardFromRun(awardId, callId, date);
    auto held = [&](const std::function<bool()>& ask) { return fromRun ? *fromRun : ask(); };
    bool answer = false;
    switch (awardId) {
    case 0: // a star: any USA - CA award
        answer = held([&] { return starsHeld(callId, date) > 0; });
        break;
    case AwardIds::Bingo:
        answer = held([&] { return CountyHunters::HasBINGO(m_session, callId, date); });
        break;
    case AwardIds::MasterGold:
        answer = held([&] { return CountyHunters::HasMasterGold(m_session, callId, date); });
        break;
    case AwardIds::MasterPlatinum:
        answer = held([&] { return CountyHunters::HasMasterPlatinum(m_session, callId, date); });
        break;
    case AwardIds::MobileDiamond:
        answer = held([&] { return CountyHunters::HasMobileDiamond(m_session, callId, date); });
        break;
    case AwardIds::FiveStar:
        answer = held([&] { return CountyHunters::Has5Stars(m_session, callId, date); });
        break;
    default:
        throw std::logic_error("No award test for award " + std::to_string(awardId));
    }
    m_awards.append({key, answer});
    return answer;
}

void clsBook::removeNeed(qint64 countyId)
{
    if (!m_needs)
        return;
    QStringList calls;
    if (userSide())
        calls << m_session.currentCall();
    if (teamMateSide())
        calls << CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed();
    for (const QString& call : calls) {
        // Within a posting run the needs follow the books: they change once the run is stored.
        if (m_posting)
            m_pendingNeeds.append({*m_bookName, call, countyId, qso().Band()});
        else
            m_needs->RemoveBookNeed(*m_bookName, call, countyId, qso().Band());
    }
}

void clsBook::flushNeeds()
{
    const QList<PendingNeed> pending = std::exchange(m_pendingNeeds, {});
    if (!m_needs)
        return;
    for (const PendingNeed& n : pending)
        m_needs->RemoveBookNeed(n.book, n.call, n.countyId, n.band);
}

// --- Posting ---

void clsBook::PostAll(const clsQSO& qso, bool showDialog, ProgressReporter* progress)
{
    keepStatements();
    if (const LoggedLate late = loggedLate(qso); late.late) {
        // One change, reported once; the QSO keeps no credits when it fails.
        try {
            Transaction tx(db());
            postLoggedLate(qso, showDialog, late);
            tx.commit();
        } catch (const std::exception& error) {
            clsErrorHandler& reporter = m_session.errorHandler();
            reporter.setModuleName(QStringLiteral("PostAll"));
            reporter.setMessageCodeError(Checkpoint());
            reporter.setCurrentError(error);
            reporter.ReportCodeError();
            needsChanged();
        }
        return;
    }
    BusyScope busy(m_posting);
    const HeldQso held(*this, qso);
    storeRun(QStringLiteral("PostAll"), showDialog, false, [&] { postAllInTransaction(showDialog, progress); });
}

void clsBook::PostAll(const clsQSO& qso)
{
    keepStatements();
    // The QSO store posts within its own transaction: a failure goes back to it, so the store
    // rolls back its whole change rather than keep it with this QSO's credits missing.
    if (const LoggedLate late = loggedLate(qso); late.late) {
        postLoggedLate(qso, false, late);
        return;
    }
    BusyScope busy(m_posting);
    const HeldQso held(*this, qso);
    storeRun(QStringLiteral("PostAll"), false, true, [&] { postAllInTransaction(false, nullptr); });
}

void clsBook::StartRun()
{
    m_lines->clearLines();
    // An empty list starts with the county header again.
    m_lastHisHeader.clear();
    m_lastMyHeader.clear();
    m_entryRunKeys.clear();
    m_entryRun = true;
}

void clsBook::EndRun()
{
    m_entryRunKeys.clear();
    m_entryRun = false;
}

clsBook::EntryRunKeys* clsBook::entryRunKeys()
{
    if (!m_entryRun)
        return nullptr;
    SqliteDatabase& log = db();
    EntryRunKeys& keys = m_entryRunKeys[&log];
    // A connection opened again at the same address is another log.
    if (keys.log.lock() != log.lifetime().lock())
        keys = EntryRunKeys{log.lifetime(), {}, false, {}, {}, {}, {}, {}};
    return &keys;
}

void clsBook::PostAllInRun(const clsQSO& qso)
{
    keepStatements();
    EntryRunKeys* run = entryRunKeys();
    if (run) {
        if (const auto read = run->mobiles.find(qso.CountyIDHis()); read != run->mobiles.end())
            read->second.Stored(qso.QSOID(), qso.LogDate());
    }
    if (const LoggedLate late = loggedLate(qso, run); late.late) {
        postLoggedLate(qso, true, late);
        return;
    }
    BusyScope busy(m_posting);
    const HeldQso held(*this, qso);
    storeRun(QStringLiteral("PostAll"), true, true, [&] { postAllInTransaction(true, nullptr); });
}

void clsBook::RunRolledBack()
{
    m_entryRunKeys.clear();
    m_lines->clearLines();
    m_lastHisHeader.clear();
    m_lastMyHeader.clear();
    needsChanged();
}

void clsBook::keepStatements()
{
    SqliteDatabase& log = db();
    for (KeptStatementReuse& kept : m_keptStatements) {
        if (kept.keeps(log)) {
            std::swap(kept, m_keptStatements.front());
            return;
        }
    }
    // The least recent log's statements go for this one's.
    KeptStatementReuse& last = m_keptStatements.back();
    last.keepFor(log);
    std::swap(last, m_keptStatements.front());
}

bool clsBook::storeRun(const QString& module, bool showLines, bool rethrow, const std::function<void()>& body, bool ownTransaction)
{
    keepStatements();
    m_pendingNeeds.clear();
    m_pendingLines.clear();
    m_missingThisRun.clear();
    m_showLines = showLines;
    const QString hisHeader = m_lastHisHeader;
    const QString myHeader = m_lastMyHeader;
    bool stored = false;
    try {
        std::optional<Transaction> tx;
        if (ownTransaction)
            tx.emplace(db());
        const LogTableCache::RunScope tables;
        body();
        if (tx)
            tx->commit();
        stored = true;
    } catch (const std::exception& error) {
        // The rollback may bring back what the run noted as gone.
        if (m_run) {
            m_run->tablesFound.clear();
            m_run->byName = {};
            m_run->byTable = {};
            m_run->forgetBookRows();
        }
        finishRun(false, hisHeader, myHeader);
        if (rethrow)
            throw;
        // Nothing of this QSO stays in the books; the caller goes on with its next QSO.
        clsErrorHandler& reporter = m_session.errorHandler();
        reporter.setModuleName(module);
        reporter.setMessageCodeError(Checkpoint());
        reporter.setCurrentError(error);
        reporter.ReportCodeError();
    }
    if (stored)
        finishRun(true, hisHeader, myHeader);
    return stored;
}

void clsBook::finishRun(bool stored, const QString& hisHeader, const QString& myHeader)
{
    const QStringList lines = std::exchange(m_pendingLines, {});
    if (stored)
        flushNeeds();
    else
        m_pendingNeeds.clear();
    // The dialog shows what was stored, and only in a run that shows it.
    if (stored && m_showLines && !lines.isEmpty()) {
        if (!m_lines->isShown())
            m_lines->centre();
        for (const QString& l : lines)
            m_lines->addLine(l);
    } else {
        m_lastHisHeader = hisHeader;
        m_lastMyHeader = myHeader;
    }
    m_showLines = false;
    m_cachedCallId.reset();
    m_bookName = &NoBookName;
    m_book = nullptr;
    reportMissingBooks();
}

void clsBook::line(const QString& text)
{
    // Lines of a run that shows none would be dropped at its end.
    if (m_showLines)
        m_pendingLines << text;
}

const clsBook::KnownBook& clsBook::knownBook(const QString& name)
{
    auto it = m_knownBooks.constFind(name);
    if (it == m_knownBooks.constEnd()) {
        KnownBook known;
        known.book = BookCatalogue::find(QString(name).remove(QLatin1Char('.')));
        if (known.book)
            known.tableLower = known.book->table.toLower();
        it = m_knownBooks.insert(name, known);
    }
    return *it;
}

const clsBook::PostedName& clsBook::postedName(const QString& book)
{
    auto it = m_postedNames.constFind(book);
    if (it == m_postedNames.constEnd()) {
        auto made = std::make_shared<PostedName>();
        PostedName& named = *made;
        QString bookName;
        if (book.contains(QLatin1String("Book"), Qt::CaseInsensitive)) {
            named.tableName = book;
            bookName = book.mid(7);
        } else {
            bookName = book;
            named.tableName = BookCatalogue::GetBookTableName(book);
            named.byName = true;
        }
        named.checkpoint = QStringLiteral("PostBook - Spot 1 - Posting Book: ") + bookName;
        named.bookName = bookName.remove(QLatin1Char('.'));
        named.book = knownBook(named.bookName).book;
        it = m_postedNames.insert(book, made);
    }
    return **it;
}

bool clsBook::bookTableMissing(const QString& name)
{
    // A series book's table follows its award; its rule checks the table it picks.
    const KnownBook& known = knownBook(name);
    const Book* book = known.book;
    if (!book || book->kind == Kind::Series)
        return false;
    // A run trusts a table once found; one not found is asked for again, so a table made
    // during the run is seen.
    if (ownRun() && m_run->tablesFound.contains(name))
        return false;
    if (LogTableCache::tableListedLower(db(), known.tableLower)) {
        if (ownRun())
            m_run->tablesFound.insert(name);
        return false;
    }
    if (!m_missingThisRun.contains(book->table))
        m_missingThisRun << book->table;
    return true;
}

void clsBook::reportMissingBooks()
{
    // Each missing table of a log is told once a session, not once a QSO.
    const QStringList missing = std::exchange(m_missingThisRun, {});
    for (const QString& table : missing) {
        const QString key = m_session.currentCall().trimmed().toUpper() + QLatin1Char('|') + table;
        if (m_missingReported.contains(key))
            continue;
        m_missingReported.insert(key);
        m_session.prompt().tell(QStringLiteral("Book Missing"),
                                QStringLiteral("The log of %1 has no table [%2]. QSOs are not posted to that book; the other books are posted.")
                                    .arg(m_session.currentCall().trimmed(), table),
                                Prompt::Icon::Exclamation);
    }
}

void clsBook::postAllInTransaction(bool showDialog, ProgressReporter* progress)
{
    const clsQSO& q = qso();
    m_postedContext.clear();
    m_named = nullptr;
    m_awards.clear();
    // The answers held for this QSO go with its posting (a posting within it starts its own).
    m_postAnswers.emplace();
    struct EndAnswers
    {
        std::optional<PostAnswers>& answers;
        ~EndAnswers() { answers.reset(); }
    } endAnswers{m_postAnswers};

    // A county renamed after the QSO is shown, and tested, under the name it had then.
    SqliteStatement renamed = db().prepare(QStringLiteral("SELECT [Old County Name], [Date Changed] FROM [List of Counties - Renamed] WHERE [County ID] = ?"));
    renamed.bindAll({q.CountyIDHis()});
    if (renamed.step()) {
        const QVariant changedText = renamed.value(1);
        const QDate changed = changedText.isNull() ? QDate() : StoredDayText::dayOf(changedText.toString());
        const QVariant oldName = renamed.value(0);
        if (changed.isValid() && changed > q.LogDate())
            m_hisCounty = oldName.isNull() ? QString() : oldName.toString();
    }
    renamed.reset();

    m_credited = false;
    if (showDialog) {
        if (m_lines->lineCount() == 0)
            line(SelfCreditLegend);
        line(QString());
        line(m_session.currentCall() + QStringLiteral(" QSO With ") + q.LogCall() + QStringLiteral(" On ")
                         + ShortDateText(q.LogDate(), m_session.commonValues().shortDateFormat) + QStringLiteral(" At ") + q.LogTime());
    }

    postForMyCountyAlone(showDialog, true);

    m_selfCreditBuffer.clear();
    m_calledByName = false;

    AwardBookState& state = AwardBookState::of(m_session);
    const bool user = userSide();
    std::shared_ptr<colBooks> books = user ? state.userBooks() : state.teamMateBooks();
    if (!books) {
        // Lists not loaded at sign-in are read from the current log now.
        books = BookLists::GetAllBooks(m_session);
        user ? state.setUserBooks(books) : state.setTeamMateBooks(books);
    }

    if (progress && user)
        progress->setTaskCaption(QStringLiteral("Reposting:"));
    int position = 0;
    RunPlan single;
    const int pair = bandModePair();
    for (PlannedBook& planned : bookPlan(books, true, single)) {
        ++position;
        if (m_onlyBooks && !m_onlyBooks->contains(planned.book))
            continue;
        if (progress && user) {
            progress->setTask(QStringLiteral(" QSO ID: ") + QString::number(q.QSOID()) + QStringLiteral(" - ") + planned.name);
            progress->setProgressValue(position);
        }
        if (plannedTakes(planned, pair))
            postNamed(*planned.named, showDialog);
        if (progress)
            progress->yieldIfDue();
    }

    if (showDialog && !m_selfCreditBuffer.isEmpty()) {
        line(QStringLiteral("My County: ") + q.CountyMine() + QLatin1Char(' ') + q.StateMine());
        addSelfCreditLines();
    }
}

void clsBook::postForMyCountyAlone(bool showDialog, bool showTransmitted)
{
    // A DX or no-county QSO can still count for my own county, in Master Gold and in the
    // transmitted counties, whatever band and mode those books are kept to: every posting of a
    // QSO (a screen's, an import's, a repost's) credits them here, as the rebuilds do.
    const qint64 his = qso().CountyIDHis();
    if (his != 0 && his != 9999)
        return;
    auto offered = [&](const QString& name) { return !m_onlyBooks || m_onlyBooks->contains(BookCatalogue::find(name)); };
    if (offered(QStringLiteral("Master Gold")) && postBook(QStringLiteral("Master Gold"), false) && showDialog)
        line(BookIndent + QStringLiteral("Book - Master Gold"));
    if (isMyOperationMobileInCounty() && offered(QStringLiteral("Xmitted Counties")))
        PostXmittedCounties(showTransmitted);
}

void clsBook::addSelfCreditLines()
{
    // Each text before a line break is one line; what follows the last break is dropped.
    const QStringList parts = m_selfCreditBuffer.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i + 1 < parts.size(); ++i)
        line(parts[i]);
}

void clsBook::PostAllForTeamMate(const clsQSO& qso, bool showDialog)
{
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    const QString mate = own.TeamMateCall().trimmed();
    if (mate.isEmpty())
        return;
    ScopedCallSwitch switched(m_session, mate, own.TeamMateID());
    PostAll(qso, showDialog);
}

void clsBook::ImportsFrom(qint64 firstId, const QString& lastStoredDate)
{
    if (!m_run)
        throw std::logic_error("An import's QSOs are posted in a posting run");
    RunMemory::Imported imported;
    imported.firstId = firstId;
    imported.logHeldQsos = !lastStoredDate.isNull();
    // A stored date that holds a day begins with it: the greatest text holds the last day.
    if (lastStoredDate.size() >= 10 && lastStoredDate.at(4) == QLatin1Char('-') && lastStoredDate.at(7) == QLatin1Char('-'))
        imported.lastDay = QDate::fromString(lastStoredDate.left(10), Qt::ISODate);
    m_run->imported = std::move(imported);
}

bool clsBook::heldBackFromImport(const clsQSO& qso)
{
    if (!m_run || !m_run->imported || qso.QSOID() < m_run->imported->firstId)
        return false;
    RunMemory::Imported& imported = *m_run->imported;
    // A QSO of a day after the log's last one comes after every QSO the log held: an import of
    // QSOs newer than the log asks nothing of it.
    if (!imported.logHeldQsos || (imported.lastDay.isValid() && qso.LogDate().isValid() && qso.LogDate() > imported.lastDay))
        return false;
    const QsoState self = clsQSO::PostingStateOf(db(), qso.QSOID());
    // A new QSO that shares a county or the station with one held back comes after it: posted
    // now, it would fill rows that the held QSO comes before, and those rows could no longer
    // be told final. It is held back with it.
    const bool sharesHeld = imported.heldCounties.contains(self.his) || imported.heldCounties.contains(self.mine)
                            || (self.callId != 0 && imported.heldStations.contains(self.callId));
    if (!sharesHeld && !loggedLate(qso.QSOID(), self, imported.firstId).late)
        return false;
    imported.held << ChangedQso::newToTheLog(qso.QSOID(), self);
    for (qint64 county : {self.his, self.mine}) {
        if (county >= 1 && county <= BookFilterRules::LastCountyId)
            imported.heldCounties.insert(county);
    }
    if (self.callId != 0)
        imported.heldStations.insert(self.callId);
    return true;
}

void clsBook::PostHeldImports(ProgressReporter* progress, bool cardRankedMadeAfter)
{
    if (!m_run || !m_run->imported || m_run->imported->held.isEmpty())
        return;
    const QList<ChangedQso> held = std::exchange(m_run->imported->held, {});
    QSet<qint64> unposted;
    for (const ChangedQso& c : held)
        unposted.insert(c.qsoId);
    {
        struct Reset
        {
            QSet<qint64>*& held;
            bool& cardRanked;
            ~Reset()
            {
                held = nullptr;
                cardRanked = false;
            }
        } reset{m_heldUnposted, m_cardRankedMadeAfter};
        m_heldUnposted = &unposted;
        m_cardRankedMadeAfter = cardRankedMadeAfter;
        // A county whose QSOs from before the import all come before its held QSOs has its rows
        // as posting in order leaves them up to those QSOs: the held QSOs are offered to it as
        // any posting offers them, and no other QSO of it is posted again.
        repost(held, AnyField, progress, false, settledCounties(held, m_run->imported->firstId));
    }
    // Every row of its counties and station was final before it: it is posted as any QSO, in
    // posting order.
    clsQSO q;
    for (const ChangedQso& c : held) {
        if (!unposted.contains(c.qsoId))
            continue;
        q.ReadStored(m_session, c.qsoId);
        postImported(q);
    }
}

void clsBook::PostADIF(const clsQSO& qso)
{
    if (heldBackFromImport(qso))
        return;
    postImported(qso);
}

void clsBook::postImported(const clsQSO& qso)
{
    BusyScope busy(m_posting);
    const HeldQso held(*this, qso);
    AwardBookState& state = AwardBookState::of(m_session);
    if (!state.userBooks())
        state.setUserBooks(BookLists::GetAllBooks(m_session));
    const std::shared_ptr<colBooks> books = state.userBooks();
    m_awards.clear();
    // The context names this QSO's postings only, not those of the QSOs posted before it.
    m_postedContext.clear();
    // Inside the caller's transaction a savepoint per QSO would only copy every page the QSO
    // touches once more; the failure goes back to the caller, whose rollback takes it all.
    const bool own = !(m_run && m_run->callerRollsBack && db().inTransaction());
    // Each book takes the QSO through its band and mode filter, as a QSO logged on a screen and
    // a rebuild of the book do, so an imported log's books are the ones Recalculate makes.
    storeRun(QStringLiteral("PostADIF"), false, true, [&] {
        postForMyCountyAlone(false, false);
        m_selfCreditBuffer.clear();
        m_calledByName = false;
        RunPlan single;
        const int pair = bandModePair();
        for (PlannedBook& planned : bookPlan(books, false, single)) {
            if (plannedTakes(planned, pair))
                postNamed(*planned.named, false);
        }
    }, own);
}

bool clsBook::ownRun() const
{
    return m_run && m_run->call == m_session.currentCall();
}

std::vector<clsBook::PlannedBook>& clsBook::bookPlan(const std::shared_ptr<colBooks>& books, bool byTable, RunPlan& single)
{
    RunPlan* entries = nullptr;
    if (!ownRun() && byTable) {
        if (EntryRunKeys* run = entryRunKeys()) {
            if (!run->plan)
                run->plan = std::make_shared<RunPlan>();
            entries = run->plan.get();
        }
    }
    RunPlan& plan = ownRun() ? (byTable ? m_run->byTable : m_run->byName) : entries ? *entries : single;
    if (plan.list != books) {
        plan.books.clear();
        for (const auto& entry : *books) {
            const QString& name = entry.item.BookName;
            const clsFilter filter = clsFilter::LogOwnerFilter(m_session, name);
            plan.books.push_back({name, knownBook(name).book, &postedName(byTable ? BookCatalogue::GetBookTableName(name) : name), false,
                                  filter.Band().trimmed(), filter.Mode(), {}});
        }
        plan.list = books;
    }
    return plan.books;
}

int clsBook::bandModePair()
{
    // A plan made for one QSO asks of its one pair.
    EntryRunKeys* entries = ownRun() ? nullptr : entryRunKeys();
    if (!ownRun() && !entries)
        return 0;
    auto& pairs = entries ? entries->bandModes : m_run->bandModes;
    const clsQSO& q = qso();
    const QPair<QString, QString> key(q.storedBand(), q.Mode());
    auto known = pairs.constFind(key);
    if (known == pairs.cend())
        known = pairs.insert(key, int(pairs.size()));
    return *known;
}

bool clsBook::plannedTakes(PlannedBook& planned, int pair)
{
    // A plan trusts a table once found, as a run does.
    if (!planned.found)
        planned.found = !bookTableMissing(planned.name);
    if (!planned.found)
        return false;
    if (planned.accepts.size() <= size_t(pair))
        planned.accepts.resize(size_t(pair) + 1, -1);
    signed char& accepted = planned.accepts[size_t(pair)];
    if (accepted < 0)
        accepted = BookFilterRules::Accepts(planned.filterBand, planned.filterMode, qso().storedBand(), qso().Mode()) ? 1 : 0;
    return accepted != 0;
}

void clsBook::Repost(const clsQSO& qso, ProgressReporter* progress, qint64 countyId)
{
    // The QSO leaves its books and is posted again as one change: a failed posting keeps the
    // credits it had.
    BusyScope busy(m_posting);
    const HeldQso held(*this, qso);
    if (storeRun(QStringLiteral("Repost"), false, false, [&] {
            removeEverywhere(qso.QSOID(), countyId, progress);
            postAllInTransaction(false, progress);
        }))
        needsChanged();
}

bool clsBook::PostBook(const clsQSO& qso, const QString& book, bool showDialog)
{
    const HeldQso held(*this, qso);
    return postBook(book, showDialog);
}

bool clsBook::postBook(const QString& book, bool showDialog)
{
    return postNamed(postedName(book), showDialog);
}

bool clsBook::postNamed(const PostedName& named, bool showDialog)
{
    const clsQSO& q = qso();
    // A book posted on its own (not within a posting run) asks the directory afresh.
    if (!m_posting)
        m_awards.clear();
    m_bookName = &named.bookName;
    if (named.byName)
        m_calledByName = true;
    m_lineSuffix.clear();
    m_credited = false;
    m_countyId = q.CountyIDHis();
    m_named = &named;

    // A name the catalogue does not know gets nothing.
    const bool alone = !m_posting;
    if (alone) {
        m_showLines = showDialog;
        m_pendingLines.clear();
    }
    m_book = named.book;
    if (m_book && m_book->traits().post)
        (this->*m_book->traits().post)(*m_book, showDialog);

    const bool credited = m_credited;
    if (credited && m_creditTrace)
        m_creditTrace(*m_bookName);
    if (showDialog && credited) {
        m_postedContext += QStringLiteral("Posted:") + postedTable() + QLatin1Char('\n');
        const QString header = hisCountyName() + QLatin1Char(' ') + q.State();
        if (header != m_lastHisHeader) {
            line(QStringLiteral("His County: ") + header);
            m_lastHisHeader = header;
        }
        m_lastMyHeader.clear();
        line(BookIndent + QStringLiteral("Posted: ") + q.LogCall() + QStringLiteral(" to ") + postedTable() + m_lineSuffix);
        removeNeed(m_countyId);
    }
    if (m_calledByName)
        line(QString());
    m_credited = false;
    if (alone) {
        const QStringList lines = std::exchange(m_pendingLines, {});
        if (m_showLines) {
            for (const QString& l : lines)
                m_lines->addLine(l);
        }
        m_showLines = false;
        reportMissingBooks();
    }
    return credited;
}

// Each rule's posting of the QSO to one of its books, asked through the catalogue's rule.

void clsBook::postBandRule(const Book& book, bool)
{
    const clsQSO& q = qso();
    if (same(q.Band(), book.band)) {
        PostCountyEntry(false);
        if (mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postFiveStarRule(const Book& book, bool)
{
    if (holdsStar(lookUp())) {
        Post5Star(false);
        if (mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postFiveModeRule(const Book&, bool showDialog)
{
    const clsQSO& q = qso();
    if (Post5Mode(q.CountyIDHis(), q.QSOID(), q.Mode())) {
        removeNeed(q.CountyIDHis());
        if (showDialog)
            line(BookIndent + QStringLiteral("Posted: ") + q.LogCall() + QStringLiteral(" - 5 Mode (") + q.Mode() + QLatin1Char(')'));
    }
    if ((IsMobile(q.OperationMine()) || IsMobile(q.OperationHis())) && Post5Mode(q.CountyIDMine(), q.QSOID(), q.Mode()) && showDialog)
        m_selfCreditBuffer += BookIndent + QStringLiteral("5 Mode (") + q.Mode() + QStringLiteral(")\n");
    m_credited = false;
}

void clsBook::postStarXXRule(const Book& book, bool)
{
    const clsQSO& q = qso();
    const QDate date = q.LogDate();
    if (mobileLate())
        PostSelfCredit(book.name);
    const qint64 worked = lookUp();
    if (date >= BookDates::FirstStarXXDay) {
        if (holdsAward(AwardIds::FiveStar, ownerCallId(), date) && holdsStar(worked) && PostStarXX(false))
            removeNeed(q.CountyIDHis());
    }
}

void clsBook::postFiveBandRule(const Book&, bool)
{
    const clsQSO& q = qso();
    const clsSettings& settings = m_session.userSettings();
    const bool user = userSide();
    if (!user && !teamMateSide())
        return;
    for (int n = 1; n <= 5; ++n) {
        const QString band = (user ? settings.PreferenceBandN(n) : settings.PreferenceBandNTM(n)).trimmed();
        if (!band.isEmpty() && same(band, q.Band()))
            Post5Band(n);
    }
}

void clsBook::postBigRigRule(const Book&, bool)
{
    const clsQSO& q = qso();
    lookUp();
    // The QSO's mark counts while its station is a big rig of the directory, as the
    // rebuild counts it (the other marks stay for a later listing).
    if (same(q.BigRig(), QStringLiteral("Yes"))
        && db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Big Rigs] WHERE [Call ID] = ?"), {q.CallID()}).toLongLong() > 0)
        PostCountyEntry(false);
}

void clsBook::postBingoCincoRule(const Book& book, bool)
{
    const QDate date = qso().LogDate();
    if (date >= BookDates::FirstCincoDay && holdsAward(AwardIds::Bingo, lookUp(), date)) {
        PostBingoCinco(false);
        if (mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postBingoNaturalRule(const Book&, bool)
{
    const clsQSO& q = qso();
    if (CallSuffixHasCountyInitial(q.LogCall(), hisCountyName()))
        PostCountyEntry(false);
}

void clsBook::postBingoRule(const Book& book, bool)
{
    lookUp();
    if (IsBingoCall()) {
        setAwardIdFromWindows(book.name);
        PostNthTime(false);
    }
    if (mobileLate())
        PostSelfCredit(book.name);
}

void clsBook::postCallComboRule(const Book& book, bool)
{
    const clsQSO& q = qso();
    // The call's combination is worked out once a QSO, not once for each combination book.
    const QString call = q.LogCall();
    if (m_comboType.isNull() || call != m_comboCall) {
        m_comboType = clsCountyHunter::ComboTypeOf(call);
        m_comboCall = call;
    }
    if (same(m_comboType, book.detail)) {
        PostCountyEntry(false);
        if (mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postCountyListRule(const Book&, bool)
{
    PostListOfCountiesBook();
}

void clsBook::postMasterGoldRule(const Book&, bool)
{
    const QDate date = qso().LogDate();
    if (holdsAward(AwardIds::Bingo, lookUp(), date))
        PostMasterGold();
}

void clsBook::postMobileDiamondRule(const Book&, bool showDialog)
{
    PostDiamond(true, showDialog);
}

void clsBook::postDoubleDiamondRule(const Book&, bool showDialog)
{
    PostDiamond(false, showDialog);
}

void clsBook::postMasterPlatinumRule(const Book&, bool)
{
    PostMasterPlatinum(ownerCallId());
}

void clsBook::postMobileToMobileRule(const Book&, bool)
{
    const clsQSO& q = qso();
    if (IsMobile(q.OperationMine()) && IsMobile(q.OperationHis()) && inCounties(q.CountyIDHis()))
        PostCountyEntry(false);
}

void clsBook::postRanAllUsaRule(const Book& book, bool showDialog)
{
    const clsQSO& q = qso();
    if (isMyOperationMobileInCounty()) {
        setAwardIdFromWindows(book.name);
        m_countyId = q.CountyIDMine();
        if (PostNthTime(false) && showDialog) {
            m_selfCreditBuffer += BookIndent + book.name + QLatin1Char('\n');
            m_credited = false;
        }
    }
}

void clsBook::postXmittedRule(const Book&, bool)
{
    if (isMyOperationMobileInCounty())
        PostXmittedCounties(false);
}

void clsBook::postXmittedMGRule(const Book&, bool)
{
    if (isMyOperationMobileInCounty() && !holdsAward(AwardIds::MasterGold, ownerCallId(), m_session.clock().todayLocal()))
        PostXmittedCountiesMG();
}

void clsBook::postXmittedMPRule(const Book&, bool)
{
    const QDate date = qso().LogDate();
    if (holdsAward(AwardIds::MasterGold, ownerCallId(), date) && isMyOperationMobileInCounty())
        PostXmittedCountiesMP();
}

void clsBook::postXmittedMDRule(const Book&, bool)
{
    if (isMyOperationMobileInCounty() && holdsAward(AwardIds::MasterPlatinum, ownerCallId(), qso().LogDate()))
        PostXmittedCountiesMD(false);
}

void clsBook::postXmittedDDRule(const Book&, bool)
{
    if (isMyOperationMobileInCounty() && holdsAward(AwardIds::MobileDiamond, ownerCallId(), qso().LogDate()))
        PostXmittedCountiesDD(false);
}

void clsBook::postUsaCaRule(const Book& book, bool)
{
    const QDate date = qso().LogDate();
    lookUp();
    setAwardIdFromWindows(book.name);
    PostNthTime(false);
    if (!same(book.name, QStringLiteral("USA - CA")) && date > LastDayWithoutSelfCredit)
        PostSelfCredit(book.name);
}

void clsBook::postUsaSsbRule(const Book& book, bool)
{
    const QDate date = qso().LogDate();
    if (takenBySeries(*book.traits().series)) {
        setAwardIdFromWindows(book.name);
        PostNthTime(false);
        if (date > LastDayWithoutSelfCredit)
            PostSelfCredit(book.name);
    }
}

void clsBook::postUsaNoStarRule(const Book& book, bool)
{
    if (takenBySeries(*book.traits().series)) {
        setAwardIdFromWindows(book.name);
        PostNthTime(false);
    }
}

void clsBook::postUsaDigitalRule(const Book& book, bool)
{
    if (IsOfModeType(book.traits().modeType)) {
        PostCountyEntry(false);
        if (mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postUsaPaPrefixRule(const Book& book, bool)
{
    if (HasUSAPAPrefix(book.detail))
        PostUSAPAPrefix(book.detail);
    // My county counts in the book of my own call's prefix, whatever call I worked.
    PostSelfCredit(book.name);
}

void clsBook::postCallBookRule(const Book& book, bool)
{
    if (IsAfterAwardDate(book.detail.toInt()))
        PostCallEntry();
}

void clsBook::postYlomRule(const Book&, bool)
{
    const clsQSO& q = qso();
    // The pair rule reads the log's YL list, not the station's record: no look-up.
    if (IsMobile(q.OperationHis()))
        PostYLOM();
}

void clsBook::postYlRule(const Book& book, bool)
{
    const clsQSO& q = qso();
    lookUp();
    if (IsMobile(q.OperationHis()) && lookedUpStation().IsYl()) {
        PostCountyEntry(false);
        if (CountyHunterDirectory::of(m_session).own().IsYl() && mobileLate())
            PostSelfCredit(book.name);
    }
}

void clsBook::postUsaQrpRule(const Book&, bool)
{
    const clsQSO& q = qso();
    if (same(q.QRP(), QStringLiteral("Yes")))
        PostCountyEntry(false);
}

void clsBook::postUsaCwRule(const Book& book, bool)
{
    const QDate date = qso().LogDate();
    if (takenBySeries(*book.traits().series)) {
        setAwardIdFromWindows(book.name);
        PostNthTime(false);
        if (date > LastDayWithoutSelfCredit)
            PostSelfCredit(book.name);
    }
}

void clsBook::PostCountyEntry(bool selfCredit)
{
    const clsQSO& q = qso();
    qint64 stored = q.QSOID();
    if (selfCredit) {
        m_countyId = q.CountyIDMine();
        m_selfCredited = false;
        stored = -stored;
    } else {
        m_credited = false;
    }
    const qint64 county = m_countyId;
    if (county <= 0 || county >= 4001 || !m_book)
        return;

    // The first QSO of a county stays.
    if (insertCountyEntry(m_book->table, county, stored)) {
        (selfCredit ? m_selfCredited : m_credited) = true;
        removeNeed(county);
    }
    m_countyId = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
}

const clsBook::CountyStatements& clsBook::countyStatements(const QString& table)
{
    // Book names are fixed: the statements' text is built once, not once per QSO and book.
    auto it = m_countyStatements.constFind(table);
    if (it == m_countyStatements.constEnd()) {
        const QString quoted = SchemaNames::QuoteTableName(table);
        it = m_countyStatements.insert(table, {QStringLiteral("SELECT 1 FROM %1 WHERE [County ID] = ? LIMIT 1").arg(quoted),
                                               QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(quoted)});
    }
    return *it;
}

bool clsBook::insertCountyEntry(const QString& table, qint64 county, qint64 stored)
{
    // A look-up by the county's index, and a plain insert only when it finds nothing: cheaper
    // than one insert that reads the table it writes.
    RunCounties* seen = nullptr;
    if (m_run && m_book && &table == &m_book->table) {
        RunCounties*& ofBook = m_run->countiesOfBook[m_book];
        if (!ofBook)
            ofBook = &m_run->countiesIn[table];
        seen = ofBook;
    } else if (m_run) {
        seen = &m_run->countiesIn[table];
    }
    std::optional<bool> known = seen ? seen->knows(county) : std::nullopt;
    if (known == true)
        return false;
    if (!known && seen && !seen->whole && ++seen->asked > RunCounties::AskedBeforeWhole && seen->readWhole(db(), table))
        known = seen->knows(county);
    if (known == true)
        return false;
    // The run's log keeps the table's statements prepared; another log asks by their text.
    RunCounties* held = seen && ownRun() ? seen : nullptr;
    if (held && !held->insert) {
        const CountyStatements& st = countyStatements(table);
        held->find.emplace(db().prepare(st.find));
        held->insert.emplace(db().prepare(st.insert));
    }
    bool present = false;
    if (!known) {
        if (held) {
            held->find->bindInteger(1, county);
            present = held->find->step();
            held->find->reset();
        } else {
            present = !db().scalar(countyStatements(table).find, {county}).isNull();
        }
    }
    if (!present) {
        if (m_run) {
            int& usaPaA = seen->usaPaA;
            if (usaPaA < 0)
                usaPaA = table.compare(UsaPaBooks::PrefixTable(QStringLiteral("A")), Qt::CaseInsensitive) == 0 ? 1 : 0;
            if (usaPaA == 1)
                m_run->aEntries.remove(county);
        }
        if (held) {
            held->insert->bindInteger(1, county);
            held->insert->bindInteger(2, stored);
            held->insert->run();
        } else {
            db().exec(countyStatements(table).insert, {county, stored});
        }
    }
    if (seen) {
        seen->present.insert(county);
        seen->forgotten.remove(county);
    }
    return !present;
}

bool clsBook::runSawCounty(const QString& table, qint64 county) const
{
    if (!m_run)
        return false;
    const auto seen = m_run->countiesIn.find(table);
    return seen != m_run->countiesIn.end() && seen->second.present.contains(county);
}

std::optional<bool> clsBook::runKnowsCounty(const QString& table, qint64 county) const
{
    if (!m_run)
        return std::nullopt;
    const auto seen = m_run->countiesIn.find(table);
    return seen != m_run->countiesIn.end() ? seen->second.knows(county) : std::nullopt;
}

void clsBook::forgetRunCounties(const QString& table, std::initializer_list<qint64> counties)
{
    if (!m_run)
        return;
    m_run->forgetCallBooks(table);
    if (table.compare(QLatin1String("Book - Xmitted Counties"), Qt::CaseInsensitive) == 0)
        m_run->xmitted.reset();
    if (table.compare(QLatin1String(YlomBooks::Table), Qt::CaseInsensitive) == 0) {
        for (const qint64 county : counties)
            m_run->ylomRows.erase(county);
    }
    const auto seen = m_run->countiesIn.find(table);
    if (seen != m_run->countiesIn.end()) {
        for (const qint64 county : counties)
            seen->second.forget(county);
    }
    if (table.compare(UsaPaBooks::PrefixTable(QStringLiteral("A")), Qt::CaseInsensitive) == 0) {
        for (const qint64 county : counties)
            m_run->aEntries.remove(county);
    }
}

void clsBook::forgetRunRows()
{
    if (m_run)
        m_run->forgetBookRows();
}

void clsBook::forgetRunCounties(const QString& table)
{
    if (!m_run)
        return;
    m_run->forgetCallBooks(table);
    if (table.compare(QLatin1String("Book - Xmitted Counties"), Qt::CaseInsensitive) == 0)
        m_run->xmitted.reset();
    if (table.compare(QLatin1String(YlomBooks::Table), Qt::CaseInsensitive) == 0)
        m_run->ylomRows.clear();
    const auto seen = m_run->countiesIn.find(table);
    if (seen != m_run->countiesIn.end())
        seen->second.clear();
    if (table.compare(UsaPaBooks::PrefixTable(QStringLiteral("A")), Qt::CaseInsensitive) == 0)
        m_run->aEntries.clear();
}

void clsBook::PostSelfCredit(const QString&)
{
    const clsQSO& q = qso();
    m_selfCredited = false;
    if (!m_book)
        return;
    if (m_book->traits().selfCredit)
        (this->*m_book->traits().selfCredit)(*m_book);

    if (!m_selfCredited)
        return;
    // Collected whatever the caller asked; a run that shows no dialog drops them at its end.
    m_postedContext += QStringLiteral("Posted:") + postedTable() + QLatin1Char('\n');
    const QString header = q.CountyMine() + QLatin1Char(' ') + q.StateMine();
    if (header != m_lastMyHeader) {
        line(QStringLiteral("My County: ") + header);
        m_lastMyHeader = header;
    }
    m_lastHisHeader.clear();
    line(QStringLiteral("    * Posted: ") + q.LogCall() + QStringLiteral(" to ") + postedTable() + m_lineSuffix);
}

// Each rule's self credit: my county in the book being posted, when the rule gives it.

void clsBook::selfCreditBandRule(const Book& book)
{
    const clsQSO& q = qso();
    if (same(q.Band(), book.band))
        PostCountyEntry(true);
}

void clsBook::selfCreditFiveStarRule(const Book&)
{
    const QDate date = qso().LogDate();
    if (date > LastDayWithoutSelfCredit && holdsStar(lookUp()))
        Post5Star(true);
}

void clsBook::selfCreditStarXXRule(const Book&)
{
    const QDate date = qso().LogDate();
    if (holdsAward(AwardIds::FiveStar, lookUp(), date) && holdsAward(AwardIds::FiveStar, ownerCallId(), date))
        PostStarXX(true);
}

void clsBook::selfCreditBingoCincoRule(const Book&)
{
    const QDate date = qso().LogDate();
    if (date >= BookDates::FirstCincoDay) {
        lookUp();
        if (date > LastDayWithoutSelfCredit && holdsAward(AwardIds::Bingo, ownerCallId(), date))
            PostBingoCinco(true);
    }
}

void clsBook::selfCreditBingoRule(const Book&)
{
    const QDate date = qso().LogDate();
    if (holdsAward(AwardIds::Bingo, ownerCallId(), date))
        PostNthTime(true);
}

void clsBook::selfCreditCallComboRule(const Book& book)
{
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    QString combo = own.ComboType();
    if (combo.isEmpty())
        combo = clsCountyHunter::ComboTypeOf(own.CurrentCall());
    if (same(combo, book.detail))
        PostCountyEntry(true);
}

void clsBook::selfCreditUsaCaRule(const Book& book)
{
    if (!same(book.name, QStringLiteral("USA - CA")))
        PostNthTime(true);
}

void clsBook::selfCreditUsaSsbRule(const Book&)
{
    const clsQSO& q = qso();
    if (BookFilterRules::ModeIs(q.Mode(), QLatin1StringView("SSB")))
        PostNthTime(true);
}

void clsBook::selfCreditUsaCwRule(const Book&)
{
    const clsQSO& q = qso();
    if (BookFilterRules::ModeIs(q.Mode(), QLatin1StringView("CW")))
        PostNthTime(true);
}

void clsBook::selfCreditUsaDigitalRule(const Book& book)
{
    if (IsOfModeType(book.traits().modeType))
        PostCountyEntry(true);
}

void clsBook::selfCreditUsaPaPrefixRule(const Book& book)
{
    PostOwnUSAPAPrefix(book.detail);
}

void clsBook::selfCreditYlRule(const Book&)
{
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    lookUp();
    if (own.IsYl())
        PostCountyEntry(true);
}

bool clsBook::IsOfModeType(const char* type)
{
    // The stored mode as the rebuild's condition reads it: the same text asks [Modes] of it.
    const QString mode = qso().Mode();
    if (m_run) {
        const auto known = m_run->modeTypes.constFind({type, mode});
        if (known != m_run->modeTypes.constEnd())
            return *known;
    }
    const bool of = BookFilterRules::ModeHasType(db(), mode, type);
    if (m_run)
        m_run->modeTypes.insert({type, mode}, of);
    return of;
}

qint64 clsBook::awardIdOfBook(const QString& book)
{
    const QString name = book.trimmed();
    if (m_run) {
        const auto known = m_run->bookAwardIds.constFind(name);
        if (known != m_run->bookAwardIds.constEnd())
            return *known;
    }
    if (m_postAnswers) {
        for (const auto& answered : std::as_const(m_postAnswers->awardIds)) {
            if (answered.first == name)
                return answered.second;
        }
    }
    const qint64 id = BookFilterRules::AwardIdNamed(db(), name).toLongLong();
    if (m_run)
        m_run->bookAwardIds.insert(name, id);
    if (m_postAnswers)
        m_postAnswers->awardIds.append({name, id});
    return id;
}

bool clsBook::IsAfterAwardDate(int awardId)
{
    // An import run posts each QSO as its row stands: its station and date are the row's.
    if (const std::optional<bool> held = awardId > 0 ? holdsAwardFromRun(awardId, qso().CallID(), qso().LogDate()) : std::nullopt)
        return *held;
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] AS q JOIN [Worked all Counties] AS w ON w.[Call ID] = q.[Call ID] "
                                      "WHERE q.[QSO ID] = ? AND w.[Award ID] = ? AND ") + clsQSO::DaySql() + QStringLiteral(" >= day_of(w.[Award Date])"),
                       {qso().QSOID(), awardId})
               .toLongLong()
           > 0;
}

bool clsBook::hasCountyList(const QString& list)
{
    if (m_run) {
        const auto known = m_run->countyLists.constFind(list);
        if (known != m_run->countyLists.constEnd())
            return *known;
    }
    const bool has = YlomBooks::HasCountyList(db(), list);
    // Only a list found is kept: one made during the run is seen.
    if (m_run && has)
        m_run->countyLists.insert(list, has);
    return has;
}

bool clsBook::countyInList(const QString& list, qint64 county)
{
    if (!m_run)
        return !db().scalar(countyStatements(list).find, {county}).isNull();
    // A run reads a list's counties once, when it first finds the list.
    auto members = m_run->listCounties.constFind(list);
    if (members == m_run->listCounties.constEnd()) {
        QSet<qint64> counties;
        // The values a whole-number look-up finds.
        SqliteStatement st = db().prepare(
            QStringLiteral("SELECT [County ID] FROM %1 WHERE [County ID] = CAST([County ID] AS INTEGER)").arg(SchemaNames::QuoteTableName(list)));
        while (st.step())
            counties.insert(st.value(0).toLongLong());
        st.reset();
        members = m_run->listCounties.insert(list, counties);
    }
    return members->contains(county);
}

bool clsBook::IsCountyInBook(qint64 countyId, const QString& book)
{
    const QString table = BookCatalogue::TableOf(book);
    if (!LogTableCache::exists(db(), table))
        return false;
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(table)), {countyId}).toLongLong() > 0;
}

bool clsBook::IsQSOInBook(qint64 qsoId, const QString& book)
{
    const QString table = BookCatalogue::TableOf(book);
    if (!LogTableCache::exists(db(), table))
        return false;
    return db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [QSO ID] = ?").arg(SchemaNames::QuoteTableName(table)), {qsoId}).toLongLong() > 0;
}

// --- Removal ---

void clsBook::DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress)
{
    BusyScope busy(m_posting);
    removeEverywhere(qsoId, countyId, progress);
    needsChanged();
}

void clsBook::removeEverywhere(qint64 qsoId, qint64 countyId, ProgressReporter* progress)
{
    m_deleteQsoId = qsoId;
    m_deleteCountyId = countyId;

    Transaction tx(db());
    RecordSet books = db().query(QStringLiteral("SELECT [Book Name] FROM [Book List] WHERE [Book Name] <> ? COLLATE NOCASE AND [Book Name] <> ? COLLATE NOCASE"),
                                 {BookCatalogue::Special, BookCatalogue::NetControlTime});
    if (progress)
        progress->setProgressMax(books.recordCount());
    int position = 0;
    for (books.moveFirst(); !books.eof(); books.moveNext()) {
        const QString table = BookCatalogue::GetBookTableName(books.text(QStringLiteral("Book Name")));
        if (progress) {
            progress->setTask(QStringLiteral(" - ") + table);
            progress->setProgressValue(++position);
            progress->yieldIfDue();
        }
        RemoveFromBook(table);
    }
    // The QSO's problems are not the books': a repost after an edit keeps those not yet fixed,
    // and a deleted QSO's go with its other rows.
    tx.commit();
}

void clsBook::EntriesOf(qint64 qsoId, QList<qint64>& counties, bool& station)
{
    const Entries found = EntriesOfEach({qsoId}).value(qsoId);
    for (qint64 county : found.counties) {
        if (!counties.contains(county))
            counties << county;
    }
    station = station || found.station;
}

QHash<qint64, QsoBookPosting::Entries> clsBook::EntriesOfEach(const QList<qint64>& qsoIds, int fields)
{
    QHash<qint64, Entries> each;
    if (qsoIds.isEmpty())
        return each;
    // Each book is read once for all the QSOs, an entry of either sign.
    QSet<qint64> wanted;
    QStringList signedIds;
    for (qint64 id : qsoIds) {
        wanted.insert(id);
        signedIds << QString::number(id) << QString::number(-id);
    }
    // A few QSOs are matched against a list of bound values, which a book without an index on
    // its slots compares in place row by row; many are read once from a JSON array into a
    // lookup table.
    QString idSet;
    QVariantList idValues;
    if (signedIds.size() <= 32) {
        QStringList numbered;
        for (qsizetype i = 1; i <= signedIds.size(); ++i)
            numbered << QStringLiteral("?%1").arg(i);
        idSet = QLatin1Char('(') + numbered.join(QStringLiteral(", ")) + QLatin1Char(')');
        for (qint64 id : qsoIds)
            idValues << id << -id;
    } else {
        idSet = QStringLiteral("(SELECT value FROM json_each(?1))");
        idValues << QLatin1Char('[') + signedIds.join(QLatin1Char(',')) + QLatin1Char(']');
    }
    auto addCounty = [&](const QVariant& holder, qint64 county, bool transmitted, const QString& table) {
        if (holder.isNull())
            return;
        const qint64 id = qAbs(holder.toLongLong());
        if (!wanted.contains(id))
            return;
        Entries& e = each[id];
        if (!e.counties.contains(county))
            e.counties << county;
        e.transmitted = e.transmitted || transmitted;
        if (!e.tableCounties)
            e.tableCounties.emplace();
        e.tableCounties->insert({table, county});
    };
    // Only the books the change can touch: where the QSO stands in the others leads nowhere.
    // Reading makes no table: the log's tables are read once for all the books.
    const LogTableCache::RunScope tables;
    const bool many = idValues.size() == 1;
    // Many QSOs are found in a book with an index led by its QSO ID one by one through that
    // index, rather than made into a set again for each book; the tables (lower case) that have
    // one.
    QSet<QString> indexedByQso;
    if (many) {
        SqliteStatement indexed = db().prepare(QStringLiteral("SELECT DISTINCT lower(m.tbl_name) FROM main.sqlite_master AS m, pragma_index_info(m.name, 'main') AS i "
                                                              "WHERE m.type = 'index' AND i.seqno = 0 AND i.name = 'QSO ID' COLLATE NOCASE"));
        while (indexed.step())
            indexedByQso.insert(indexed.text(0));
    }
    const QString byQso = QStringLiteral("SELECT %1 FROM json_each(?1) AS j CROSS JOIN %2 AS b WHERE b.[QSO ID] = j.value");
    for (const Book* b : repostBooks(fields)) {
        const QString table = SchemaNames::QuoteTableName(b->table);
        const bool throughIndex = many && indexedByQso.contains(b->table.toLower());
        if (b->kind == Kind::CallKeyed) {
            SqliteStatement st = db().prepare(throughIndex ? byQso.arg(QStringLiteral("DISTINCT abs(b.[QSO ID])"), table)
                                                           : QStringLiteral("SELECT DISTINCT abs([QSO ID]) FROM %1 WHERE [QSO ID] IN %2").arg(table, idSet));
            st.bindAll(idValues);
            while (st.step())
                each[st.value(0).toLongLong()].station = true;
            continue;
        }
        QStringList slotColumns;
        if (b->kind == Kind::MultiSlot) {
            for (int k = 1; k <= b->slotCount; ++k)
                slotColumns << SchemaNames::QuoteColumnName(b->slotColumn(k));
        } else {
            slotColumns << QStringLiteral("[QSO ID]");
        }
        // A book of many slots has no index on them: its rows are read through anyway, so many
        // QSOs are looked up here rather than each slot's test making the set again.
        const bool readThrough = many && slotColumns.size() > 1;
        QStringList matches;
        for (const QString& slot : std::as_const(slotColumns))
            matches << slot + QStringLiteral(" IN ") + idSet;
        const QString columns = slotColumns.join(QStringLiteral(", "));
        SqliteStatement st = db().prepare(
            readThrough                      ? QStringLiteral("SELECT [County ID], %1 FROM %2").arg(columns, table)
            : throughIndex && b->kind != Kind::MultiSlot ? byQso.arg(QStringLiteral("b.[County ID], b.[QSO ID]"), table)
                                             : QStringLiteral("SELECT [County ID], %1 FROM %2 WHERE %3").arg(columns, table, matches.join(QStringLiteral(" OR "))));
        if (!readThrough)
            st.bindAll(idValues);
        const bool transmitted = b->kind == Kind::TransmittedCounty;
        const QString tableKey = b->table.toLower();
        while (st.step()) {
            const qint64 county = st.value(0).toLongLong();
            for (int k = 1; k <= slotColumns.size(); ++k)
                addCounty(st.value(k), county, transmitted, tableKey);
        }
    }
    return each;
}

namespace {

QString placeholders(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// A saved row goes back only into a book table of the log, with a value for each column named.
void checkSavedRow(SqliteDatabase& log, const QsoBookPosting::SavedRow& row)
{
    if (!BookCatalogue::find(row.table) || !LogTableCache::exists(log, row.table) || row.columns.size() != row.values.size()
        || row.columns.isEmpty())
        throw std::runtime_error(QStringLiteral("A saved row of '%1' cannot be put back").arg(row.table).toStdString());
}

void insertSavedRow(SqliteDatabase& log, const QsoBookPosting::SavedRow& row)
{
    checkSavedRow(log, row);
    QStringList quoted;
    for (const QString& c : row.columns)
        quoted << SchemaNames::QuoteColumnName(c);
    log.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(SchemaNames::QuoteTableName(row.table), quoted.join(QStringLiteral(", ")), placeholders(row.columns.size())),
             row.values);
}

} // namespace

QList<QsoBookPosting::SavedRow> clsBook::RowsOf(const QList<qint64>& counties, const QList<qint64>& callIds)
{
    QList<SavedRow> saved;
    keepStatements();
    SqliteDatabase& log = db();
    // Nothing here makes or drops a table: the log's tables are asked of once for every book.
    const LogTableCache::RunScope tables;
    // The keys' values and marks, made once for every book.
    QVariantList countyValues;
    QVariantList callValues;
    for (qint64 k : counties)
        countyValues << k;
    for (qint64 k : callIds)
        callValues << k;
    const QString countyMarks = placeholders(counties.size());
    const QString callMarks = placeholders(callIds.size());
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        const bool byCall = b.kind == Kind::CallKeyed;
        const QVariantList& values = byCall ? callValues : countyValues;
        if (values.isEmpty() || !LogTableCache::exists(log, b.table))
            continue;
        // Every column of the table in its order, named by the statement itself.
        SqliteStatement st = log.prepare(QStringLiteral("SELECT * FROM %1 WHERE %2 IN (%3)")
                                             .arg(SchemaNames::QuoteTableName(b.table), b.keyColumn(), byCall ? callMarks : countyMarks));
        QStringList columns;
        const int count = st.columnCount();
        for (int i = 0; i < count; ++i)
            columns << st.columnName(i);
        st.bindAll(values);
        while (st.step()) {
            SavedRow row{b.table, columns, {}};
            row.values.reserve(count);
            for (int i = 0; i < count; ++i)
                row.values << st.value(i);
            saved << std::move(row);
        }
    }
    return saved;
}

void clsBook::PutBackRows(const QList<qint64>& counties, const QList<qint64>& callIds, const QList<SavedRow>& rows)
{
    BusyScope busy(m_posting);
    Transaction tx(db());
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        const QList<qint64>& keys = b.kind == Kind::CallKeyed ? callIds : counties;
        if (keys.isEmpty() || !LogTableCache::exists(db(), b.table))
            continue;
        QVariantList values;
        for (qint64 k : keys)
            values << k;
        db().exec(QStringLiteral("DELETE FROM %1 WHERE %2 IN (%3)").arg(SchemaNames::QuoteTableName(b.table), b.keyColumn(), placeholders(keys.size())),
                  values);
        forgetRunCounties(b.table);
    }
    for (const SavedRow& row : rows)
        insertSavedRow(db(), row);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if (b.traits().needs.query == BookCatalogue::NeedQuery::OpenFlag && !callIds.isEmpty())
            UpdatePolarisGeminiOpen(b.name);
    }
    tx.commit();
    needsChanged();
}

std::optional<QSet<QString>> clsBook::BookTables()
{
    static const QSet<QString> tables = [] {
        QSet<QString> lower;
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            lower.insert(b.table.toLower());
        return lower;
    }();
    return tables;
}

void clsBook::PutBackChangedRows(const QList<SavedRow>& before, const QList<SavedRow>& after)
{
    BusyScope busy(m_posting);
    Transaction tx(db());
    QSet<QString> tables;
    // What the posting left goes first, so a row it changed is not met twice. Of rows alike in
    // every value, any one will do.
    for (const SavedRow& row : after) {
        checkSavedRow(db(), row);
        QStringList matches;
        for (const QString& c : row.columns)
            matches << SchemaNames::QuoteColumnName(c) + QStringLiteral(" IS ? COLLATE BINARY");
        const QString table = SchemaNames::QuoteTableName(row.table);
        db().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = (SELECT rowid FROM %1 WHERE %2 LIMIT 1)").arg(table, matches.join(QStringLiteral(" AND "))),
                  row.values);
        tables.insert(row.table);
    }
    for (const SavedRow& row : before) {
        insertSavedRow(db(), row);
        tables.insert(row.table);
    }
    for (const QString& table : std::as_const(tables))
        forgetRunCounties(table);
    tx.commit();
    needsChanged();
}

void clsBook::needsChanged()
{
    if (m_needsHeld) {
        m_needsChangedHeld = true;
        return;
    }
    if (m_needs)
        m_needs->NeedsChanged(!CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed().isEmpty());
}

void clsBook::RemoveFromBook(const QString& book)
{
    m_lineSuffix.clear();
    const Book* b = BookCatalogue::find(book);
    // A book the catalogue does not know was never posted to.
    if (!b || !LogTableCache::exists(db(), b->table))
        return;
    switch (b->kind) {
    case Kind::SingleSlot:
    case Kind::CallKeyed:
    case Kind::TransmittedCounty:
        if (b->traits().arbitrated) {
            // The QSO may be in any prefix book the arbitration wrote, listed or not.
            for (const QString& table : tablesTakenWith(*b)) {
                const Book* prefixBook = BookCatalogue::find(table);
                if (prefixBook && prefixBook->traits().arbitrated)
                    removeCountyEntry(table);
            }
            RemoveUSAPAEntry();
        } else {
            removeCountyEntry(b->table);
        }
        if (b->traits().needs.query == BookCatalogue::NeedQuery::OpenFlag)
            UpdatePolarisGeminiOpen(b->name);
        break;
    case Kind::MultiSlot:
        removeFromSlots(*b, b->table);
        break;
    case Kind::Series:
        removeSeriesEntry(*b);
        break;
    }
}

QStringList clsBook::tablesTakenWith(const Book& book)
{
    // The books of the USA-PA unit are taken and posted again together.
    if (book.traits().unit)
        return UsaPaBooks::Tables(db());
    return {book.table};
}

void clsBook::removeCountyEntry(const QString& table)
{
    // Self credit stores the negated ID: both signs go.
    db().exec(QStringLiteral("DELETE FROM %1 WHERE [QSO ID] IN (?, ?)").arg(SchemaNames::QuoteTableName(table)), {m_deleteQsoId, -m_deleteQsoId});
}

void clsBook::removeFromSlots(const Book& book, const QString& table)
{
    const QString quoted = SchemaNames::QuoteTableName(table);
    QStringList columns;
    QStringList matches;
    QVariantList values;
    for (int n = 1; n <= book.slotCount; ++n) {
        columns << SchemaNames::QuoteColumnName(book.slotColumn(n));
        matches << columns.last() + QStringLiteral(" IN (?, ?)");
        values << m_deleteQsoId << -m_deleteQsoId;
    }
    RecordSet rows = db().query(QStringLiteral("SELECT rowid AS [Row Key], ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted
                                    + QStringLiteral(" WHERE ") + matches.join(QStringLiteral(" OR ")),
                                values);
    const bool compact = !book.traits().fixedSlots;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint64 key = rows.number(QStringLiteral("Row Key"));
        // A pair goes as a whole.
        if (book.traits().pairs) {
            db().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted), {key});
            continue;
        }
        QVariantList kept;
        for (int n = 1; n <= book.slotCount; ++n) {
            const QVariant v = rows.value(n);
            const bool gone = !v.isNull() && qAbs(v.toLongLong()) == m_deleteQsoId;
            if (!gone && !v.isNull())
                kept << v;
            else if (!compact)
                kept << QVariant();
        }
        bool empty = true;
        for (const QVariant& v : kept)
            empty = empty && v.isNull();
        if (empty) {
            db().exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(quoted), {key});
            continue;
        }
        while (kept.size() < book.slotCount)
            kept << QVariant();
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        kept << key;
        db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted, sets.join(QStringLiteral(", "))), kept);
    }
    if (book.traits().dropsEmptyRows) {
        QStringList allNull;
        for (const QString& c : columns)
            allNull << c + QStringLiteral(" IS NULL");
        db().exec(QStringLiteral("DELETE FROM %1 WHERE ").arg(quoted) + allNull.join(QStringLiteral(" AND ")));
    }
}

void clsBook::CompactBookQSOIDs(const QString& table, qint64 countyId, int slotCount)
{
    const Book* book = BookCatalogue::find(table);
    const QString prefix = book && book->kind == Kind::MultiSlot ? book->slotPrefix : QStringLiteral("QSO ID - ");
    const QString quoted = SchemaNames::QuoteTableName(book ? book->table : table);
    QStringList columns;
    for (int n = 1; n <= slotCount; ++n)
        columns << SchemaNames::QuoteColumnName(prefix + QString::number(n));
    RecordSet row = db().query(QStringLiteral("SELECT rowid AS [Row Key], ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quoted
                                   + QStringLiteral(" WHERE [County ID] = ?"),
                               {countyId});
    if (row.recordCount() == 0)
        return;
    row.moveFirst();
    QVariantList filled;
    for (int n = 1; n <= slotCount; ++n) {
        if (!row.value(n).isNull())
            filled << row.value(n);
    }
    while (filled.size() < slotCount)
        filled << QVariant();
    QStringList sets;
    for (const QString& c : columns)
        sets << c + QStringLiteral(" = ?");
    filled << row.number(QStringLiteral("Row Key"));
    db().exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(quoted, sets.join(QStringLiteral(", "))), filled);
}

void clsBook::removeSeriesEntry(const Book& book)
{
    struct Range
    {
        const char* base;
        int first;
        int last;
    };
    static const Range ranges[] = {{"BINGO", 71, 79}, {"USA - CW", 61, 69}, {"USA - SSB", 401, 410}, {"USA - CA", 1001, 1020}, {"USA - No Star", 301, 309}};

    QStringList tables{book.table};
    for (const Range& r : ranges) {
        if (!same(book.name, QLatin1String(r.base)))
            continue;
        // The books of the series' awards held, each named after its award.
        RecordSet held = db().query(QStringLiteral("SELECT n.[Award Name] FROM [Worked all Counties] AS w JOIN [Award Names] AS n ON n.[Award ID] = w.[Award ID] "
                                                   "WHERE w.[Call ID] = ? AND w.[Award ID] BETWEEN ? AND ?"),
                                    {m_session.currentCallId(), r.first, r.last});
        for (held.moveFirst(); !held.eof(); held.moveNext())
            tables << BookCatalogue::GetBookTableName(held.text(QStringLiteral("Award Name")));
        const CurrentSeriesBooks& current =
            userSide() ? AwardBookState::of(m_session).currentSeriesBooks() : AwardBookState::of(m_session).teamMateSeriesBooks();
        for (const SeriesBook* s : {&current.bingo, &current.usaCw, &current.usaSsb, &current.usaCa, &current.usaNoStar}) {
            if (BookCatalogue::find(s->tableName) && BookCatalogue::find(s->tableName)->rule == book.rule)
                tables << s->tableName;
        }
    }
    QSet<QString> done;
    for (const QString& table : tables) {
        if (done.contains(table.toLower()) || !SchemaNames::isValidName(table) || !LogTableCache::exists(db(), table))
            continue;
        done.insert(table.toLower());
        removeCountyEntry(table);
    }
}

void clsBook::ReloadOwnAwards()
{
    LoadNthTimeWindowsOfCurrentLog(m_session);
    if (CountyHunterDirectory::of(m_session).isTeamMateLog(m_session.currentCall()))
        SetTeamMateAwardNames(m_session);
    else
        CreateAwardBooks(m_session);
}

void clsBook::RebuildEveryBook()
{
    // An empty log has no book to make (and Recalculate would only say so).
    if (m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM [QSO - Master] LIMIT 1)")).toLongLong() == 0)
        return;
    BookRebuild rebuild(m_session);
    rebuild.setNeeds(m_needs);
    // Inside the caller's transaction: a book that cannot be made undoes the whole change.
    rebuild.setFailuresThrown(true);
    rebuild.RecreateBookAll(BookRebuild::EveryBookRows(m_session));
}
