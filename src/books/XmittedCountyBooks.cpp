// SPDX-License-Identifier: GPL-3.0-or-later
// The transmitted-county books: the counties I operated from while mobile, as the mobile awards
// count them. Posting of one QSO, the rebuilds, and the count of complete DD counties.
#include "books/XmittedCountyBooks.h"
#include "books/XmittedEntryRule.h"
#include "books/BookDates.h"
#include "books/AwardChain.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildAwards.h"
#include "books/BookRebuildQsos.h"
#include "books/LogTableCache.h"
#include "books/clsBook.h"
#include "books/StationAwards.h"
#include "books/clsXmittedCountyDD.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CallResolution.h"
#include "directory/clsCountyHunter.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/Clock.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>
#include <QTextStream>
#include <algorithm>
#include <sqlite3.h>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace {

// The statements below also spell this table name out in their own text, so renaming the table
// means changing them together with this constant.
const QString Book = QStringLiteral("Book - Xmitted Counties");
using BookDates::FirstDoubleDiamondDay;
using BookDates::FirstMasterPlatinumDay;
using BookDates::FirstMobileDiamondDay;
// The rebuild compares with <=, so the first Master Gold day itself still counts as early.
const QDate LastEarlyMasterGoldDay = BookDates::FirstMasterGoldDay;
// A cap on the early QSOs the Master Gold rebuild looks at, not on those it enters: an early QSO
// refused as a duplicate uses up one of the 750 too.
constexpr int EarlyMasterGoldRecords = 750;
constexpr int HolderEntriesPerBand = 3;
constexpr int DiamondCounties = 500;

// The two books that keep up to three stations per county and band, holders preferred.
struct HolderBook
{
    QString table;
    QString workTable;
    // The column that marks an entry's station as a holder, 1 or 0. It decides which entry may be
    // replaced once a county and band has three.
    QString flag;
    int awardId;
    QDate firstDay;
    QString lineName;
};

// The first day and the award differ by book: the DD book starts on the first Double Diamond day
// and prefers Mobile Diamond holders, while the MD book starts on the first Mobile Diamond day and
// prefers Master Platinum holders. The posting and the rebuild both take their values from here,
// which keeps the two in step.
HolderBook holderBook(bool diamond)
{
    if (diamond)
        return {QStringLiteral("Book - Xmitted Counties - DD"), QStringLiteral("Temp - Book - Xmitted Counties - DD"), QStringLiteral("Mobile Diamond Holder"),
                AwardIds::MobileDiamond, FirstDoubleDiamondDay, QStringLiteral("Xmitted Counties - DD")};
    return {QStringLiteral("Book - Xmitted Counties - MD"), QStringLiteral("Temp - Book - Xmitted Counties - MD"), QStringLiteral("Master Platinum Holder"),
            AwardIds::MasterPlatinum, FirstMobileDiamondDay, QStringLiteral("Xmitted Counties - MD")};
}

// ISO text sorts in date order, so the result can be compared as text with the day a statement
// reads from the log.
QString day(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

} // namespace

// --- Posting ---

bool clsBook::PostXmittedCounties(bool show)
{
    const clsQSO& q = qso();
    m_credited = false;
    if (!LogTableCache::exists(db(), Book))
        return false;
    const qint64 mine = q.CountyIDMine();
    // A run that posts many QSOs reads the book once and asks what it keeps (HeldEntries).
    XmittedCountyBooks::HeldEntries* entries = runXmittedEntries();
    // Both ways ask the same two things: whether the book has the QSO itself, and whether it has
    // an entry with the same county, day, band and mode. Outside a run there is no HeldEntries, so
    // the tables are queried directly.
    const bool held = entries ? entries->holds(db(), q) : XmittedCountyBooks::HeldEntries::heldInBook(db(), q);
    if (held)
        return false;
    db().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties] ([County ID], [QSO ID]) VALUES (?, ?)"), {mine, q.QSOID()});
    // The run's copy of the book must learn of the new entry at once. Otherwise a second QSO of
    // the same county, day, band and mode later in the run would be entered as well.
    if (entries)
        entries->added(db(), q.QSOID());
    if (show)
        line(QStringLiteral("    Transmitted County: ") + q.CountyMine() + QLatin1Char(' ') + q.StateMine());
    // Reported with my county's lines, not as a credit of his county.
    m_selfCreditBuffer += QStringLiteral("     Xmitted Counties\n");
    return true;
}

// The award is checked for the owner as of today, not as of the QSO's date, so once Master Gold is
// held even an older QSO is no longer entered. Unlike the plain book, a written entry sets
// m_credited.
bool clsBook::PostXmittedCountiesMG()
{
    const clsQSO& q = qso();
    if (holdsAward(AwardIds::MasterGold, ownerCallId(), m_session.clock().todayLocal()))
        return false;
    const qint64 mine = q.CountyIDMine();
    m_countyId = mine;
    m_credited = false;
    // The rule also answers true when my county already has its 50 entries, so a QSO on a new day
    // is refused there too.
    if (XmittedEntryRule::masterGold().holds(db(), QStringLiteral("Book - Xmitted Counties - MG"), q))
        return false;
    db().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MG] ([County ID], [QSO ID]) VALUES (?, ?)"), {mine, q.QSOID()});
    m_credited = true;
    return true;
}

// Enters my county when the station worked held Master Gold on the day of the QSO. The entry
// itself is made by PostCountyEntry(), which reports through m_credited, so the member state has
// to be set up before the call and put back after it.
bool clsBook::PostXmittedCountiesMP()
{
    const clsQSO& q = qso();
    const qint64 mine = q.CountyIDMine();
    if (q.LogDate() < FirstMasterPlatinumDay || mine == 0 || mine == 9999)
        return false;
    if (!holdsAward(AwardIds::MasterGold, lookUp(), q.LogDate()))
        return false;
    // The posting works on my county for this one call. The member goes back to his county below
    // whether or not an entry was written.
    m_countyId = mine;
    PostCountyEntry(false);
    // Copied before it is cleared: the result is still needed for the return value, while the
    // entry is reported in the buffer of my county's lines and not left standing as a credit.
    const bool wrote = m_credited;
    if (wrote) {
        m_selfCreditBuffer += QStringLiteral("     Xmitted Counties - MP\n");
        m_credited = false;
    }
    m_countyId = q.CountyIDHis();
    return wrote;
}

namespace {

// Up to three stations per county and band, each once; a holder not yet entered replaces the
// non-holder with the highest QSO ID once three are entered. Returns whether an entry was written; lines as the book asks.
template <typename HoldsTest, typename Line>
bool postHolder(SqliteDatabase& log, const clsQSO& q, const HolderBook& book, HoldsTest holds, Line line, bool show, QString& buffer, bool& credited)
{
    if (q.LogDate() < book.firstDay)
        return false;
    const QString table = SchemaNames::QuoteTableName(book.table);
    const QString flag = SchemaNames::QuoteColumnName(book.flag);
    // The order puts holders first and then lower QSO IDs, so the last row is the one to give up.
    // With holder 40 and non-holders 12 and 57 the rows come as 40, 12, 57, and 57 is replaced. If
    // the last row is a holder, so are the others, and nothing may be replaced.
    RecordSet rs = log.query(QStringLiteral("SELECT q.[Call], b.[QSO ID], b.%1 AS [Holder] FROM %2 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                            "WHERE b.[County ID] = ? AND %3 = ? ORDER BY coalesce(b.%1, 0) DESC, b.[QSO ID]")
                                 .arg(flag, table, QsoText::keySql(QStringLiteral("q.[Band]"))),
                             {q.CountyIDMine(), QsoText::key(q.storedBand())});
    // A station counts once a county and band.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        if (QsoText::same(rs.text(QStringLiteral("Call")), q.LogCall()))
            return false;
    }
    if (rs.recordCount() >= HolderEntriesPerBand) {
        rs.moveLast();
        if (rs.number(QStringLiteral("Holder")) == 0 && holds()) {
            // The row keeps its County ID, since the new QSO was made from the same county. Just
            // the QSO and the flag change, so the county and band stay at three entries.
            log.exec(QStringLiteral("UPDATE %1 SET [QSO ID] = ?, %2 = 1 WHERE [QSO ID] = ?").arg(table, flag), {q.QSOID(), rs.number(QStringLiteral("QSO ID"))});
            credited = true;
            return true;
        }
        return false;
    }
    const qint64 mine = q.CountyIDMine();
    // The range is checked before an insert alone. The replacement above needs no check, because
    // it reuses a row that is already in the book for this county.
    if (mine == 0 || mine >= 4001)
        return false;
    log.exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID], %2) VALUES (?, ?, ?)").arg(table, flag), {mine, q.QSOID(), holds() ? 1 : 0});
    if (show)
        line(QStringLiteral("    Transmitted County - MD: ") + q.CountyMine() + QLatin1Char(' ') + q.StateMine());
    buffer += QStringLiteral("     ") + book.lineName + QStringLiteral(" - Call: ") + q.LogCall() + QStringLiteral(" On: ") + q.Band()
              + QStringLiteral(" Meters\n");
    credited = false;
    return true;
}

} // namespace

bool clsBook::PostXmittedCountiesMD(bool show)
{
    const clsQSO& q = qso();
    // The award tested here has to stay the one holderBook(false) names, because the rebuild tests
    // that one. If they differed, a rebuilt book would prefer other stations than a posted one.
    return postHolder(db(), q, holderBook(false), [&] { return holdsAward(AwardIds::MasterPlatinum, lookUp(), q.LogDate()); },
                      [&](const QString& l) { line(l); }, show, m_selfCreditBuffer, m_credited);
}

bool clsBook::PostXmittedCountiesDD(bool)
{
    const clsQSO& q = qso();
    // The DD book adds no saved-QSO line of its own.
    return postHolder(db(), q, holderBook(true), [&] { return holdsAward(AwardIds::MobileDiamond, lookUp(), q.LogDate()); },
                      [](const QString&) {}, false, m_selfCreditBuffer, m_credited);
}

// --- Rebuilds ---

void BookRebuild::RecreateXmittedCounties()
{
    GenericBookClearAll();
    const XmittedEntryRule& rule = XmittedEntryRule::xmitted();
    const Condition mobile = XmittedEntryRule::mobileInCounty();
    // Posting offers a QSO to the book through its filter, a DX or no-county QSO also directly.
    const SqlCondition filter = bookFilter();
    if (BookRebuildQsos* qsos = plainRunQsos()) {
        // The log a run has read, as the statement below reads it: the first QSO of each key,
        // the entries in the order of the keys.
        const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
        std::unordered_map<XmittedEntryRule::RowKey, const LoggedQso*, XmittedEntryRule::RowKeyHash> firsts;
        const SelectedQsos all = qsos->all();
        qsizetype offered = 0;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const LoggedQso& q = all[i];
            if (!mobile.holds(q))
                continue;
            // A QSO the filter rejects is still offered when his county is 0 or 9999, matching the
            // OR in the statement below. A QSO without a value for his county does not get this
            // exception.
            if (passes && !passes(q) && !(q.hasHis && (q.his == 0 || q.his == 9999)))
                continue;
            ++offered;
            // The first QSO seen for a key takes the place, and a later one replaces it if it
            // comes first in posting order. The result therefore does not depend on the order of
            // the rows in the run.
            auto [it, added] = firsts.try_emplace(rule.keyOf(q, *qsos), &q);
            if (!added && XmittedEntryRule::comesFirst(q, *it->second))
                it->second = &q;
        }
        m_log->addLine(QStringLiteral("Total Records: ") + QString::number(offered));
        std::vector<std::pair<XmittedEntryRule::RowKey, const LoggedQso*>> entries(firsts.cbegin(), firsts.cend());
        // The hash map has no useful order, so the entries are sorted to make the rows go into the
        // book by county, day, band and mode.
        std::sort(entries.begin(), entries.end(), [&](const auto& a, const auto& b) { return rule.keyBefore(a.first, b.first, *qsos); });
        SqliteStatement insert = db().prepare(QStringLiteral("INSERT INTO [Book - Xmitted Counties] ([County ID], [QSO ID]) VALUES (?, ?)"));
        for (const auto& [key, q] : entries) {
            insert.bindInteger(1, q->mine);
            insert.bindInteger(2, q->qsoId);
            insert.run();
        }
        m_created = int(entries.size());
        m_progress->setCount(QString::number(m_created));
        return;
    }
    QString offered = QStringLiteral("FROM [QSO - Master] AS q NOT INDEXED WHERE ") + mobile.sql;
    // The filter text has to end in an operator such as AND, whose right operand is the 1. AND
    // binds tighter than OR, so this reads as the whole filter or one of the two county values.
    // The outer brackets keep that OR from bypassing the mobile condition.
    if (!filter.sql.isEmpty())
        offered += QStringLiteral(" AND (") + filter.sql + QStringLiteral("1 OR q.[County ID] IN (0, 9999))");
    m_log->addLine(QStringLiteral("Total Records: ") + db().scalar(QStringLiteral("SELECT COUNT(*) ") + offered, filter.values).toString());
    // The first QSO of each key, in one statement.
    db().exec(QStringLiteral("INSERT INTO [Book - Xmitted Counties] ([County ID], [QSO ID]) SELECT c, qso FROM ("
                             "SELECT q.[County ID - Mine] AS c, q.[QSO ID] AS qso, ROW_NUMBER() OVER (PARTITION BY %1 ORDER BY %2) AS n ")
                      .arg(rule.keySql(), XmittedEntryRule::firstSql())
                  + offered + QStringLiteral(") WHERE n = 1"),
              filter.values);
    // Must be read straight after the INSERT, since it gives the row count of the latest change
    // made on the connection.
    m_created = db().changes();
    m_progress->setCount(QString::number(m_created));
}

// Reads the mobile QSOs in date order, then applies three limits in one pass: the first 750 early
// QSOs, one entry per county and day, and 50 entries per county. The date order matters because
// the first limit counts QSOs as they come.
void BookRebuild::RecreateXmittedCountiesMG()
{
    GenericBookClearAll();
    const XmittedEntryRule& rule = XmittedEntryRule::masterGold();
    const Condition mobile = XmittedEntryRule::mobileInCounty();
    struct Row
    {
        qint64 qsoId;
        qint64 county;
        bool early; // made on or before LastEarlyMasterGoldDay, the day's texts compared
        XmittedEntryRule::RowKey key;
    };
    const QString lastEarly = day(LastEarlyMasterGoldDay);
    QList<Row> rows;
    if (BookRebuildQsos* qsos = plainRunQsos()) {
        // The log a run has read, in the statement's order below: date, county, then the order
        // that makes a QSO the first of its key.
        const SelectedQsos all = qsos->all();
        std::vector<const LoggedQso*> offered;
        for (qsizetype i = 0; i < all.size(); ++i) {
            if (mobile.holds(all[i]))
                offered.push_back(&all[i]);
        }
        // County comes before posting order here, so on one day the QSOs of a lower County ID are
        // counted first. That can decide which of them still fall within the 750 early ones.
        std::stable_sort(offered.begin(), offered.end(), [](const LoggedQso* a, const LoggedQso* b) {
            if (a->date != b->date || a->mine != b->mine)
                return std::tie(a->date, a->mine) < std::tie(b->date, b->mine);
            return XmittedEntryRule::comesFirst(*a, *b);
        });
        rows.reserve(qsizetype(offered.size()));
        for (const LoggedQso* q : offered)
            rows.append({q->qsoId, q->mine, q->day() <= lastEarly, rule.keyOf(*q, *qsos)});
    } else {
        // A QSO without a day is read as an empty text, which sorts before a date, so it counts as
        // early. Columns 0 to 2 are fixed and the key's columns start at 3, the index passed to
        // keyOfColumns() below.
        SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[QSO ID], q.[County ID - Mine], ifnull(%5, '') <= ?, %1 FROM [QSO - Master] AS q NOT INDEXED "
                                                         "WHERE %2 ORDER BY %4, q.[County ID - Mine], %3")
                                              .arg(rule.keySql(), mobile.sql, XmittedEntryRule::firstSql(), clsQSO::DayNumberSql(), clsQSO::DaySql()));
        st.bindAll({lastEarly});
        // Each key read is given a number; one that no QSO's key can equal, one of its own.
        QHash<QByteArray, qint64> keys;
        // Counts down to -1, -2 and so on, while known keys are numbered 1, 2 and up. The two can
        // never meet, so rows without a comparable key are never taken for duplicates of each
        // other.
        qint64 unmatched = 0;
        QByteArray key;
        while (st.step()) {
            qint64 number = 0;
            if (rule.keyOfColumns(st, 3, key)) {
                auto known = keys.constFind(key);
                if (known == keys.constEnd())
                    known = keys.insert(key, keys.size() + 1);
                number = *known;
            } else {
                number = --unmatched;
            }
            rows.append({st.integer(0), st.value(1).toLongLong(), st.integer(2) != 0, {number}});
        }
    }
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));
    m_progress->setProgressMax(int(rows.size()));
    // Nothing is posted once I hold Master Gold.
    if (awards().holds(ownCallId(), AwardIds::MasterGold, m_session.clock().todayLocal()))
        return;

    int early = 0;
    QHash<qint64, int> entriesOf; // by county
    std::unordered_set<XmittedEntryRule::RowKey, XmittedEntryRule::RowKeyHash> entered;
    SqliteStatement insert = db().prepare(QStringLiteral("INSERT INTO [Book - Xmitted Counties - MG] ([County ID], [QSO ID]) VALUES (?, ?)"));
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        if (r.early)
            ++early;
        // The 751st early QSO and those after it are passed over, even if some of the first 750
        // were not entered. Later QSOs are not touched by this limit.
        if (!r.early || early <= EarlyMasterGoldRecords) {
            int& entries = entriesOf[r.county];
            // The order of the tests matters: a key is recorded only while the county has room,
            // and insert() reports false for a key already entered. A limit of 0 or less means no
            // limit.
            if ((rule.entriesPerCounty() <= 0 || entries < rule.entriesPerCounty()) && entered.insert(r.key).second) {
                ++entries;
                insert.bindInteger(1, r.county);
                insert.bindInteger(2, r.qsoId);
                insert.run();
                m_progress->setCount(QString::number(++m_created));
            }
        }
        step(i + 1, int(rows.size()));
    }
}

void BookRebuild::RecreateXmittedCountiesMP()
{
    GenericBookClearAll();
    const qint64 current = ownCallId();
    const QDate earned = awards().awardDate(current, AwardIds::MasterGold);
    if (!earned.isValid()) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    // The filter is not this book's: every mobile QSO counts. A county's QSOs in the order they
    // are posted in.
    SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[QSO ID], q.[Call ID], q.[Call], q.[County ID - Mine], ") + clsQSO::DaySql()
                                      + QStringLiteral(" FROM [QSO - Master] AS q NOT INDEXED WHERE ") + XmittedEntryRule::mobileInCounty().sql
                                      + QStringLiteral(" AND ") + clsQSO::DaySql() + QStringLiteral(" >= ? ORDER BY q.[County ID - Mine], ")
                                      + clsQSO::PostingOrderSql());
    st.bindAll({day(std::max(earned, FirstMasterPlatinumDay))});
    struct Row
    {
        qint64 qsoId;
        qint64 callId;
        QString call;
        qint64 county;
        QDate date;
    };
    QList<Row> rows;
    // The rows are collected before any is judged, because the total and the progress range are
    // needed first.
    while (st.step())
        rows.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString(), st.value(3).toLongLong(),
                     QDate::fromString(st.value(4).toString(), Qt::ISODate)});
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));
    m_progress->setProgressMax(int(rows.size()));

    colGenericBook book;
    clsCountyHunter working;
    qint64 lastCounty = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        // The rows are sorted by county, so once a county is claimed the rest of its rows are
        // skipped without an award lookup. If the second of three stations is the first holder,
        // its QSO is claimed and the third is never looked up.
        if (r.county != lastCounty && !book.contains(r.county)) {
            qint64 callId = r.callId;
            // A call the log does not know is the station that held it on the QSO date.
            if (callId <= 0)
                callId = CountyHunters::GetCallInfo(m_session, working, r.call, r.date);
            if (callId > 0 && awards().holds(callId, AwardIds::MasterGold, r.date) && claim(book, r.county, r.qsoId))
                lastCounty = r.county;
        }
        step(i + 1, int(rows.size()));
    }
    store(book);
}

void BookRebuild::RecreateXmittedCountiesMD()
{
    recreateXmittedHolders(false);
}

void BookRebuild::RecreateXmittedCountiesDD()
{
    recreateXmittedHolders(true);
}

void BookRebuild::recreateXmittedHolders(bool diamond)
{
    GenericBookClearAll();
    const HolderBook book = holderBook(diamond);
    SqliteDatabase& log = db();
    if (!LogTableCache::exists(log, book.workTable))
        CreateBookTableOfShape(log, book.workTable, diamond ? Schema::BookShape::XmittedDD : Schema::BookShape::XmittedMD);
    const QString work = SchemaNames::QuoteTableName(book.workTable);
    const QString flag = SchemaNames::QuoteColumnName(book.flag);
    log.exec(QStringLiteral("DELETE FROM %1").arg(work));

    const QDate earned = awards().awardDate(ownCallId(), book.awardId);
    if (!earned.isValid()) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    // The posting's rule, QSO by QSO in date order: per county I was mobile in and band, up to
    // three stations, each once; with three entered, a holder of the award not yet entered takes
    // the place of the non-holder entered last.
    SqliteStatement st = log.prepare(QStringLiteral(
        "SELECT q.[QSO ID], q.[Call ID], %1, q.[County ID - Mine], %2, %5 "
        "FROM [QSO - Master] AS q NOT INDEXED WHERE %5 >= ? AND %3 ORDER BY %4")
                                         .arg(QsoText::keySql(QStringLiteral("q.[Call]")), QsoText::keySql(QStringLiteral("q.[Band]")),
                                              XmittedEntryRule::mobileInCounty().sql, clsQSO::PostingOrderSql(), clsQSO::DaySql()));
    st.bindAll({day(std::max(earned, book.firstDay))});
    struct Entry
    {
        qint64 qsoId;
        QString call;
        bool holder;
    };
    // Keyed by my County ID and the band's comparison text, so different spellings with the same
    // key share one set of three. The hash has no fixed order, so neither do the rows written
    // below.
    QHash<QPair<qint64, QString>, QList<Entry>> entries;
    int records = 0;
    m_progress->setThinkingCaption(QStringLiteral("Creating '") + book.table + QLatin1Char('\''));
    m_progress->setTaskCaption(QStringLiteral("Processing Record: "));
    while (st.step()) {
        ++records;
        const qint64 qsoId = st.value(0).toLongLong();
        const qint64 callId = st.value(1).toLongLong();
        const QString call = st.value(2).toString();
        const QDate date = QDate::fromString(st.value(5).toString(), Qt::ISODate);
        QList<Entry>& cells = entries[qMakePair(st.value(3).toLongLong(), st.value(4).toString())];
        // Evaluated just when called, which spares the award lookup for stations already entered
        // and for sets that hold three holders. A QSO without a known Call ID never counts as a
        // holder's.
        const auto holds = [&] { return callId > 0 && awards().holds(callId, book.awardId, date); };
        // A station counts once a county and band.
        if (std::any_of(cells.cbegin(), cells.cend(), [&](const Entry& c) { return c.call == call; }))
            continue;
        if (cells.size() >= HolderEntriesPerBand) {
            // The entry a holder replaces: the last of the cells in holders-first, QSO ID order.
            qsizetype last = 0;
            // False sorts below true, so a non-holder beats a holder for last place, and between
            // equals the higher QSO ID wins. With holder 40 and non-holders 12 and 57, last moves
            // from 40 to 12 and then to 57.
            for (qsizetype k = 1; k < cells.size(); ++k) {
                const Entry& c = cells[k];
                const Entry& l = cells[last];
                if (c.holder < l.holder || (c.holder == l.holder && c.qsoId > l.qsoId))
                    last = k;
            }
            // When the last entry is a holder, the other two are as well, and the set stays as it
            // is. The replaced station is gone from the set, so a later QSO with it is judged
            // afresh.
            if (!cells[last].holder && holds())
                cells[last] = Entry{qsoId, call, true};
            continue;
        }
        cells << Entry{qsoId, call, holds()};
    }
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(records));

    SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID], %2) VALUES (?, ?, ?)").arg(SchemaNames::QuoteTableName(book.table), flag));
    m_created = 0;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        for (const Entry& e : *it) {
            insert.execute({it.key().first, e.qsoId, e.holder ? 1 : 0});
            ++m_created;
        }
    }
    m_progress->setCount(QString::number(m_created));
}

// --- The DD count ---

namespace XmittedCountyBooks {

// Two sets are needed: an entry whose QSO is missing from the log, or has no usable date, gives an
// ID but no key. Only integer IDs are taken, as no other stored type can be looked up by a QSO's
// number.
void HeldEntries::readWhole(SqliteDatabase& log)
{
    m_read = true;
    SqliteStatement ids = log.prepare(QStringLiteral("SELECT [QSO ID] FROM [Book - Xmitted Counties] WHERE typeof([QSO ID]) = 'integer'"));
    while (ids.step())
        m_qsoIds.insert(ids.integer(0));
    read(log, QStringLiteral("q.[QSO ID] IN (SELECT [QSO ID] FROM [Book - Xmitted Counties])"), {});
}

// Adds the keys of the log rows the condition selects. The condition must name the log by the
// alias q, and its values are bound in order. Rows that yield no comparable key are left out.
void HeldEntries::read(SqliteDatabase& log, const QString& where, const QVariantList& values)
{
    const XmittedEntryRule& rule = XmittedEntryRule::xmitted();
    SqliteStatement st = log.prepare(QStringLiteral("SELECT ") + rule.keySql() + QStringLiteral(" FROM [QSO - Master] AS q WHERE ") + where);
    st.bindAll(values);
    QByteArray key;
    while (st.step()) {
        if (rule.keyOfColumns(st, 0, key))
            m_keys.insert(key);
    }
}

void HeldEntries::added(SqliteDatabase& log, qint64 qsoId)
{
    // Until the book is read whole, its rows are asked where they are.
    if (!m_read)
        return;
    m_qsoIds.insert(qsoId);
    // The key is read back from the log instead of being built from the QSO in memory, so it has
    // the same form as those of readWhole(). The QSO must already be stored under this ID for its
    // key to be found.
    read(log, QStringLiteral("q.[QSO ID] = ?"), {qsoId});
}

// The ID is asked separately because the rule finds nothing for a QSO without a valid date.
// Without the second question such a QSO would be entered again each time it is posted.
bool HeldEntries::heldInBook(SqliteDatabase& log, const clsQSO& q)
{
    return XmittedEntryRule::xmitted().holds(log, Book, q)
           || log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Xmitted Counties] WHERE [QSO ID] = ?"), {q.QSOID()}).toLongLong() > 0;
}

// Switches from queries to memory once the run has asked enough. With 3200 rows the limit is 200,
// so the 201st question reads the book. With 1000 rows the limit is 62, already passed when the
// 65th question first counts the rows, so the book is read then.
bool HeldEntries::holds(SqliteDatabase& log, const clsQSO& q)
{
    if (!m_read && ++m_asked > AskedBeforeCount) {
        if (m_rowCount < 0)
            m_rowCount = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Xmitted Counties]")).toLongLong();
        if (m_asked > m_rowCount / 16)
            readWhole(log);
    }
    if (!m_read)
        return heldInBook(log, q);
    if (m_qsoIds.contains(q.QSOID()))
        return true;
    // An empty key means the QSO has no valid date, and it matches no entry. This gives the same
    // answer as the query in heldInBook().
    const QByteArray key = XmittedEntryRule::xmitted().keyOf(q);
    return !key.isEmpty() && m_keys.contains(key);
}

void WriteXmittedCountiesTrace(Session& session, bool create, const QString& text, qint64 countyId)
{
    // Kept between calls so that the lines of one trace are numbered in sequence. A call with
    // create starts the numbering again, so it has to come before the lines of a new count.
    static int lineNumber = 0;
    if (!session.testMode())
        return;
    // Errors are ignored: the trace is only an aid.
    QFile file(QDir(session.dataFolder()).filePath(QStringLiteral("Xmitted Counties.txt")));
    if (create) {
        lineNumber = 0;
        file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text);
        return;
    }
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream out(&file);
    out << ++lineNumber << " County ID " << countyId << ' ' << text << '\n';
}

// Walks the book's QSOs county by county, feeds each to one counter and asks it for a verdict
// whenever the county changes. A missing book gives 0 worked and the full 500 needed.
Counts CountXmittedCountiesDD(Session& session)
{
    SqliteDatabase& log = session.logDb();
    Counts counts;
    if (!LogTableCache::exists(log, QStringLiteral("Book - Xmitted Counties - DD"))) {
        counts.needed = DiamondCounties;
        return counts;
    }
    // A county's rows must stand together, since a change of County ID closes the count. Sorting
    // by the ID after the name ensures this even for counties missing from the list, which the
    // LEFT JOIN keeps with an empty name.
    RecordSet rs = log.query(QStringLiteral("SELECT b.[County ID], q.[Call ID], q.[QSO ID], q.[Band], ") + clsQSO::DaySql() + QStringLiteral(" AS [Day] "
                                            "FROM [Book - Xmitted Counties - DD] AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                            "LEFT JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] "
                                            "WHERE upper(trim(q.[Operation - Mine])) = 'M' "
                                            "ORDER BY c.[State ID] || ' ' || c.[County], b.[County ID], q.[Band], coalesce(b.[Mobile Diamond Holder], 0) DESC"));
    WriteXmittedCountiesTrace(session, true, {}, 0);
    // Every station's Mobile Diamond read once: a query per QSO made the summary slow.
    const StationAwards diamonds(log, AwardIds::MobileDiamond, AwardIds::MobileDiamond);
    clsXmittedCountyDD counter([&diamonds](qint64 callId, const QDate& date) { return diamonds.countBy(callId, date, AwardIds::MobileDiamond) > 0; });
    int complete = 0;
    qint64 previous = -1;
    // Has to run before the counter is given the next county's first row, because it reads the
    // totals of the county just finished. At -1 no county has been started and there is nothing to
    // close.
    auto closeCounty = [&] {
        if (previous < 0)
            return;
        const bool done = counter.IsDDCountyComplete();
        complete += done ? 1 : 0;
        WriteXmittedCountiesTrace(session, false,
                                  QStringLiteral("Contacts: %1 Run: %2 %3").arg(counter.int6Contacts()).arg(counter.int3Contacts()).arg(done ? QStringLiteral("Complete") : QStringLiteral("Open")),
                                  previous);
    };
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const qint64 county = rs.number(QStringLiteral("County ID"));
        if (county != previous) {
            closeCounty();
            previous = county;
        }
        counter.setLogDate(QDate::fromString(rs.text(QStringLiteral("Day")), Qt::ISODate));
        counter.setQSOID(rs.number(QStringLiteral("QSO ID")));
        counter.setCallID(rs.number(QStringLiteral("Call ID")));
        counter.setCountyID(county);
        counter.setBand(rs.text(QStringLiteral("Band")));
        // The return value is not used. The call comes last, after the setters have described the
        // whole row.
        counter.IsMobileDiamondHolder();
    }
    // No further row follows the last county to trigger its closing, so without this call it would
    // be missing from the count.
    closeCounty();
    counts.worked = complete;
    // With 120 complete counties 380 are needed; with 520 the difference would be -20, and 0 is
    // reported.
    counts.needed = std::max(0, DiamondCounties - complete);
    return counts;
}

} // namespace XmittedCountyBooks
