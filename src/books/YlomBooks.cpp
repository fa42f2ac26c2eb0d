// SPDX-License-Identifier: GPL-3.0-or-later
// The YL/OM and county-list books: posting one QSO and rebuilding from the log.
#include "books/YlomBooks.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildQsos.h"
#include "books/LogTableCache.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/TimeOfDayText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <tuple>
#include <vector>
#include <sqlite3.h>

namespace YlomBooks {

std::optional<int> MinuteOfDay(const QString& time)
{
    const std::optional<int> second = TimeOfDayText::secondOf(time);
    return second ? std::optional<int>(*second / 60) : std::nullopt;
}

namespace {

// The order in which the rule walks a group: time of day by the minute, then QSO ID.
bool walkedBefore(const Logged& a, const Logged& b)
{
    return a.minute < b.minute || (a.minute == b.minute && a.qsoId < b.qsoId);
}

// Neighbours in that order that make a pair.
bool pairs(const Logged& previous, const Logged& row)
{
    return row.minute - previous.minute < 11 && previous.yl != row.yl;
}

Pair pairOf(const Logged& previous, const Logged& row)
{
    return Pair{previous.qsoId, row.qsoId, previous.call + QLatin1Char('/') + row.call};
}

} // namespace

std::optional<Pair> FirstPair(QList<Logged> qsos)
{
    std::stable_sort(qsos.begin(), qsos.end(), walkedBefore);
    for (qsizetype i = 1; i < qsos.size(); ++i) {
        if (pairs(qsos[i - 1], qsos[i]))
            return pairOf(qsos[i - 1], qsos[i]);
    }
    return std::nullopt;
}

std::optional<Completed> FirstCompletedPair(QList<Logged> qsos)
{
    std::stable_sort(qsos.begin(), qsos.end(), PostedBefore);
    // The QSOs posted so far in walking order, none of them neighbours that pair: a QSO joining
    // them makes new neighbours only with the two it comes between, and the first pair of the
    // group is then the one before it, else the one after it.
    std::vector<const Logged*> walked;
    walked.reserve(size_t(qsos.size()));
    for (const Logged& q : std::as_const(qsos)) {
        const auto at = std::lower_bound(walked.begin(), walked.end(), &q, [](const Logged* a, const Logged* b) { return walkedBefore(*a, *b); });
        if (at != walked.begin() && pairs(**(at - 1), q))
            return Completed{pairOf(**(at - 1), q), q};
        if (at != walked.end() && pairs(q, **at))
            return Completed{pairOf(q, **at), q};
        walked.insert(at, &q);
    }
    return std::nullopt;
}

CountyMobiles::CountyMobiles(SqliteDatabase& log, qint64 county)
    : m_log(&log)
    , m_county(county)
{
}

namespace {

// A county's QSOs with mobiles on one day, as the pair rule reads them: found by the index of the
// county and the date (a stored date that holds the day begins with it, so the texts from the day
// up to the next hold its QSOs); a text among them that stands for no day (or for another) pairs
// with none. ?1 the county, ?2 the day, ?3 the next day, ?4 when given the one QSO ID asked.
const QString& countyDayQsos()
{
    static const QString text = QStringLiteral("FROM [QSO - Master] AS q WHERE q.[County ID] = ?1 AND q.[Date] >= ?2 AND q.[Date] < ?3 AND %1 = ?2 "
                                               "AND upper(trim(q.[Operation - His])) = 'M'")
                                    .arg(clsQSO::DaySql());
    return text;
}

// Whether a QSO's station is a YL.
const QString IsYl = QStringLiteral("EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID])");

const QString& countyDaySql(bool oneQso)
{
    static const QString base = QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Time], %1, %2, %3 %4")
                                    .arg(IsYl, QsoText::keySql(QStringLiteral("q.[Band]")), QsoText::keySql(QStringLiteral("q.[Mode]")), countyDayQsos());
    static const QString one = base + QStringLiteral(" AND q.[QSO ID] = ?4");
    return oneQso ? one : base;
}

// Whether one of the day's QSOs is with a YL, the same ?1 to ?3.
const QString& countyDayYlSql()
{
    static const QString text = QStringLiteral("SELECT EXISTS (SELECT 1 %1 AND %2)").arg(countyDayQsos(), IsYl);
    return text;
}

} // namespace

void CountyMobiles::read(const QDate& date, std::optional<qint64> qsoId, QList<Row>& rows)
{
    SqliteStatement st = m_log->prepare(countyDaySql(qsoId.has_value()));
    st.bindInteger(1, m_county);
    st.bindText(2, date.toString(Qt::ISODate));
    st.bindText(3, date.addDays(1).toString(Qt::ISODate));
    if (qsoId)
        st.bindInteger(4, *qsoId);
    sqlite3_stmt* const h = st.handle();
    auto key = [&](int column) -> std::optional<QString> {
        if (sqlite3_column_type(h, column) == SQLITE_NULL)
            return std::nullopt;
        return st.text(column);
    };
    while (st.step()) {
        Row row;
        row.band = key(4);
        row.mode = key(5);
        // The time straight from the stored bytes, as MinuteOfDay reads it.
        const char* time = reinterpret_cast<const char*>(sqlite3_column_text(h, 2));
        const std::optional<int> second = time ? TimeOfDayText::secondOf(QByteArrayView(time, sqlite3_column_bytes(h, 2))) : std::nullopt;
        row.timed = second.has_value();
        row.logged = {st.integer(0), st.text(1).trimmed(), second ? *second / 60 : 0, st.integer(3) != 0, date.toJulianDay() * 86400 + second.value_or(0)};
        rows.append(std::move(row));
    }
}

const QList<CountyMobiles::Row>& CountyMobiles::day(const QDate& date)
{
    const auto known = m_days.constFind(date);
    if (known != m_days.constEnd())
        return *known;
    QList<Row>& rows = m_days[date];
    // Only a day of the calendar's four-digit years is a stored day.
    if (!date.isValid() || date.year() < 1 || date.year() > 9999)
        return rows;
    // A pair has a YL: a day without one among its QSOs pairs none, and its rows are not read.
    SqliteStatement yl = m_log->prepare(countyDayYlSql());
    yl.bindInteger(1, m_county);
    yl.bindText(2, date.toString(Qt::ISODate));
    yl.bindText(3, date.addDays(1).toString(Qt::ISODate));
    if (!yl.step() || yl.integer(0) == 0) {
        m_withoutYl.insert(date);
        return rows;
    }
    read(date, std::nullopt, rows);
    return rows;
}

void CountyMobiles::Stored(qint64 qsoId, const QDate& date)
{
    // A day not read yet is read whole when it is asked; one read has the new QSO's row added.
    const auto known = m_days.find(date);
    if (known == m_days.end() || !date.isValid() || date.year() < 1 || date.year() > 9999)
        return;
    if (!m_withoutYl.contains(date)) {
        read(date, qsoId, *known);
        return;
    }
    // A day without a YL stays so until a QSO with a YL joins it; it is then read whole when
    // next asked.
    QList<Row> stored;
    read(date, qsoId, stored);
    if (std::any_of(stored.cbegin(), stored.cend(), [](const Row& row) { return row.logged.yl; })) {
        m_withoutYl.remove(date);
        m_days.erase(known);
    }
}

std::optional<Pair> CountyMobiles::FindPair(const QDate& date, const QString& band, const QString& mode, qint64 postedQso)
{
    const QString bandKey = QsoText::key(band);
    const QString modeKey = QsoText::key(mode);
    const QList<Row>& rows = day(date);
    // A QSO posted after it in the posting order completes no pair yet.
    const auto posted = std::find_if(rows.cbegin(), rows.cend(), [postedQso](const Row& row) { return row.logged.qsoId == postedQso; });
    QList<Logged> qsos;
    for (const Row& row : rows) {
        if (row.timed && row.band == bandKey && row.mode == modeKey && (posted == rows.cend() || !PostedBefore(posted->logged, row.logged)))
            qsos.append(row.logged);
    }
    return FirstPair(qsos);
}

std::optional<Pair> FindPair(SqliteDatabase& log, const QDate& date, const QString& band, const QString& mode, qint64 county, qint64 postedQso)
{
    return CountyMobiles(log, county).FindPair(date, band, mode, postedQso);
}

bool EnterPair(SqliteDatabase& log, qint64 county, const Pair& pair)
{
    log.exec(QStringLiteral("INSERT INTO [Book - YL/OM] ([County ID], [QSO ID - 1], [QSO ID - 2]) SELECT ?, ?, ? "
                            "WHERE NOT EXISTS (SELECT 1 FROM [Book - YL/OM] WHERE [County ID] = ?)"),
             {county, pair.first, pair.second, county});
    return log.changes() > 0;
}

QString CountyListOf(const QString& bookName)
{
    // Asked for every QSO a county-list book is posted: nothing is copied or built.
    const QStringView name = QStringView(bookName).trimmed();
    if (name.compare(QLatin1StringView("Native American Counties"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("List of Counties - Native American");
    if (name.compare(QLatin1StringView("US Presidents Counties"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("List of Counties - US Presidents");
    return {};
}

bool HasCountyList(SqliteDatabase& log, const QString& list)
{
    // The lists live in the shared database attached to the log.
    const QString common = QLatin1String(Session::CommonSchema);
    return !list.isEmpty() && (LogTableCache::exists(log, list) || (log.isAttached(common) && LogTableCache::exists(log, list, common)));
}

} // namespace YlomBooks

// --- Posting ---

bool clsBook::PostYLOM()
{
    const clsQSO& q = qso();
    const qint64 county = q.CountyIDHis();
    if (county < 1 || county > BookFilterRules::LastCountyId)
        return false;
    // A county keeps its first pair: no need to read the day's QSOs again. A run asks the book
    // once a county, and notes the pairs it enters.
    auto holdsRow = [&] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - YL/OM] WHERE [County ID] = ?"), {county}).toLongLong() > 0; };
    std::unordered_map<qint64, bool>* rows = runYlomRows();
    if (rows) {
        auto known = rows->find(county);
        if (known == rows->end())
            known = rows->emplace(county, holdsRow()).first;
        if (known->second)
            return false;
    } else if (holdsRow()) {
        return false;
    }
    std::optional<YlomBooks::Pair> pair;
    if (auto* kept = runCountyMobiles()) {
        auto it = kept->find(county);
        if (it == kept->end())
            it = kept->emplace(county, YlomBooks::CountyMobiles(db(), county)).first;
        pair = it->second.FindPair(q.LogDate(), q.storedBand(), q.Mode(), q.QSOID());
    } else if (EntryRunKeys* run = entryRunKeys()) {
        // A run of entries tells the county's days of each QSO it stores.
        auto it = run->mobiles.find(county);
        if (it == run->mobiles.end())
            it = run->mobiles.emplace(county, YlomBooks::CountyMobiles(db(), county)).first;
        pair = it->second.FindPair(q.LogDate(), q.storedBand(), q.Mode(), q.QSOID());
    } else {
        pair = YlomBooks::FindPair(db(), q.LogDate(), q.storedBand(), q.Mode(), county, q.QSOID());
    }
    if (!pair)
        return false;
    const bool entered = YlomBooks::EnterPair(db(), county, *pair);
    // Entered now or held already, the county has its row.
    if (rows)
        (*rows)[county] = true;
    if (!entered)
        return false;
    m_lineSuffix = QStringLiteral(" - ") + pair->text;
    m_credited = true;
    return true;
}

bool clsBook::PostListOfCountiesBook()
{
    m_credited = false;
    if (!m_book || m_countyId == 0 || m_countyId >= 4001)
        return false;
    // A county the book holds gets nothing, whatever the list.
    if (runSawCounty(m_book->table, m_countyId))
        return false;
    const QString list = YlomBooks::CountyListOf(m_book->name);
    if (!hasCountyList(list))
        return false;
    // A county of the list that the book does not hold yet.
    if (!countyInList(list, m_countyId))
        return false;
    m_credited = insertCountyEntry(m_book->table, m_countyId, qso().QSOID());
    return m_credited;
}

// --- Rebuilds ---

void BookRebuild::RecreateYLOM()
{
    GenericBookClearAll();
    // The YL QSOs of a county (given with their group: county, date, band and mode, the counties
    // one after another) ask for their groups; of those, the pair completed first is entered, as
    // posting the log QSO by QSO enters it.
    auto enterPairs = [&](const auto& yls, const auto& groups) {
        m_log->addLine(QStringLiteral("Total Records: ") + QString::number(yls.size()));
        m_progress->setProgressMin(0);
        m_progress->setProgressMax(int(yls.size()));
        QSet<typename std::decay_t<decltype(yls)>::value_type::second_type> tried;
        for (int i = 0; i < yls.size();) {
            const qint64 county = yls[i].first;
            std::optional<YlomBooks::Completed> first;
            tried.clear();
            for (; i < yls.size() && yls[i].first == county; ++i) {
                const auto& key = yls[i].second;
                if (!tried.contains(key)) {
                    tried.insert(key);
                    const std::optional<YlomBooks::Completed> completed = YlomBooks::FirstCompletedPair(groups.value(key));
                    if (completed && (!first || YlomBooks::PostedBefore(completed->by, first->by)))
                        first = completed;
                }
                step(i + 1, int(yls.size()));
            }
            if (first && YlomBooks::EnterPair(db(), county, first->pair))
                m_progress->setCount(QString::number(++m_created));
        }
    };

    BookRebuildQsos* const read = plainRunQsos();
    if (read && read->ylsRead()) {
        // The log a run has read, each text a place in its pool: a group is four numbers, the
        // county, the day's text, and the keys of band and mode as the books compare them.
        using Group = std::pair<std::pair<qint64, int>, std::pair<int, int>>;
        QHash<const QString*, int> dayNumbers;
        QHash<QString, int> days;
        auto groupOf = [&](const LoggedQso& q) {
            auto day = dayNumbers.constFind(q.dayText);
            if (day == dayNumbers.constEnd()) {
                // A Null day groups with an empty one, as their texts join.
                const QString text = q.day().isNull() ? QString(QLatin1String("")) : q.day();
                day = dayNumbers.insert(q.dayText, *days.insert(text, days.value(text, int(days.size()))));
            }
            return Group({q.his, *day}, {read->keyOf(q.bandText), read->keyOf(q.modeText)});
        };
        // The YL QSOs the book's filter lets through, county by county in the order of day, time
        // of day and QSO ID.
        const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
        const SelectedQsos all = read->all();
        std::vector<const LoggedQso*> ylQsos;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const LoggedQso& q = all[i];
            if (q.yl && q.hisMobile && q.hasHis && q.date.isValid() && q.his > 0 && q.his <= BookFilterRules::LastCountyId && (!passes || passes(q)))
                ylQsos.push_back(&q);
        }
        std::stable_sort(ylQsos.begin(), ylQsos.end(), [](const LoggedQso* a, const LoggedQso* b) {
            return std::tie(a->his, a->date, a->at, a->qsoId) < std::tie(b->his, b->date, b->at, b->qsoId);
        });
        // A county and day as one number. Every stored date is a plain day here, read the same
        // way from the same text, so QSOs of one group share it: a QSO with a mobile on no
        // county and day of a YL QSO is passed over before its group is worked out.
        auto countyDay = [](const LoggedQso& q) { return (quint64(q.his) << 32) | quint64(q.date.toJulianDay() & 0xffffffff); };
        // Each group a YL QSO asks for is numbered; the QSOs with a mobile in those groups are
        // kept by number, in the table's order, and a group's list is made when it is tried.
        QList<QPair<qint64, int>> yls; // county, group number
        QHash<Group, int> wanted;
        wanted.reserve(qsizetype(ylQsos.size()));
        QSet<quint64> wantedDays;
        for (const LoggedQso* q : ylQsos) {
            const Group group = groupOf(*q);
            auto number = wanted.constFind(group);
            if (number == wanted.constEnd())
                number = wanted.insert(group, int(wanted.size()));
            yls.append({q->his, *number});
            wantedDays.insert(countyDay(*q));
        }
        // Every QSO with a mobile in those groups, in the table's order.
        const SelectedQsos mobiles = read->inTableOrder([&](const LoggedQso& q) {
            return q.hisMobile && q.date.isValid() && q.his > 0 && q.his <= BookFilterRules::LastCountyId && q.minute >= 0 && wantedDays.contains(countyDay(q));
        });
        std::vector<int> numberOf(size_t(mobiles.size()), -1);
        std::vector<int> firstOf(size_t(wanted.size()) + 1, 0); // by number, where its QSOs start in members
        for (qsizetype i = 0; i < mobiles.size(); ++i) {
            const auto it = wanted.constFind(groupOf(mobiles[i]));
            if (it != wanted.constEnd()) {
                numberOf[size_t(i)] = *it;
                ++firstOf[size_t(*it) + 1];
            }
        }
        for (size_t n = 1; n < firstOf.size(); ++n)
            firstOf[n] += firstOf[n - 1];
        std::vector<int> members(size_t(firstOf.back()));
        {
            std::vector<int> next(firstOf.begin(), firstOf.end() - 1);
            for (size_t i = 0; i < numberOf.size(); ++i) {
                if (numberOf[i] >= 0)
                    members[size_t(next[size_t(numberOf[i])]++)] = int(i);
            }
        }
        struct Groups
        {
            const std::vector<int>& firstOf;
            const std::vector<int>& members;
            const SelectedQsos& mobiles;
            QList<YlomBooks::Logged> value(int number) const
            {
                const size_t n = size_t(number);
                QList<YlomBooks::Logged> logged;
                logged.reserve(firstOf[n + 1] - firstOf[n]);
                for (int at = firstOf[n]; at < firstOf[n + 1]; ++at) {
                    const LoggedQso& q = mobiles[members[size_t(at)]];
                    logged.append({q.qsoId, q.call().trimmed(), q.minute, q.yl, q.date.toJulianDay() * 86400 + q.at});
                }
                return logged;
            }
        };
        const Groups groups{firstOf, members, mobiles};
        enterPairs(yls, groups);
        return;
    }

    // The group of a QSO: its county, date, band and mode, the texts as the books compare them.
    auto keyOf = [](qint64 county, const QString& date, const QString& band, const QString& mode) {
        return QString::number(county) + QLatin1Char('|') + date + QLatin1Char('|') + QsoText::key(band) + QLatin1Char('|') + QsoText::key(mode);
    };
    // The YL QSOs the book's filter lets through, county by county.
    QList<QPair<qint64, QString>> yls;
    // The days of each county and the groups that a YL QSO asks for: only those are kept below.
    QHash<qint64, QSet<QString>> wantedDays;
    QSet<QString> wantedGroups;
    {
        const SqlCondition filter = bookFilter();
        // A YL QSO whose date is no day pairs with none.
        SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[County ID], ") + clsQSO::DaySql()
                                          + QStringLiteral(", q.[Band], q.[Mode] FROM [QSO - Master] AS q NOT INDEXED "
                                                           "WHERE q.[Call ID] IN (SELECT [Call ID] FROM [YLs]) AND q.[County ID] > 0 AND ")
                                          + clsQSO::DaySql() + QStringLiteral(" IS NOT NULL AND ") + filter.sql
                                          + QStringLiteral("q.[County ID] <= %1 AND upper(trim(q.[Operation - His])) = 'M' "
                                                           "ORDER BY q.[County ID], ")
                                                .arg(BookFilterRules::LastCountyId)
                                          + clsQSO::PostingOrderSql());
        st.bindAll(filter.values);
        while (st.step()) {
            const qint64 county = st.value(0).toLongLong();
            const QString day = st.value(1).toString();
            yls.append({county, keyOf(county, day, st.value(2).toString(), st.value(3).toString())});
            wantedDays[county].insert(day);
            wantedGroups.insert(yls.last().second);
        }
    }

    // Every QSO with a mobile in a county of those groups, grouped by county, date, band and
    // mode in the log's order.
    QHash<QString, QList<YlomBooks::Logged>> groups;
    auto group = [&](qint64 county, const QString& day, const QString& band, const QString& mode, auto&& logged) {
        const auto days = wantedDays.constFind(county);
        if (days == wantedDays.constEnd() || !days->contains(day))
            return;
        const QString key = keyOf(county, day, band, mode);
        if (wantedGroups.contains(key))
            logged(key);
    };
    // A run has read the log in the table's order already, with each station's YL mark.
    if (m_running && !m_qsos)
        m_qsos = std::make_unique<BookRebuildQsos>(db(), m_runQsos);
    if (m_running && m_qsos->wholeNumbers() && m_qsos->ylsRead()) {
        const SelectedQsos mobiles = m_qsos->inTableOrder([](const LoggedQso& q) { return q.hisMobile && q.his > 0 && q.his <= BookFilterRules::LastCountyId; });
        for (qsizetype i = 0; i < mobiles.size(); ++i) {
            const LoggedQso& q = mobiles[i];
            group(q.his, q.day(), q.band(), q.mode(), [&](const QString& key) {
                if (q.minute >= 0)
                    groups[key].append({q.qsoId, q.call().trimmed(), q.minute, q.yl, q.date.toJulianDay() * 86400 + q.at});
            });
        }
    } else {
        SqliteStatement all = db().prepare(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Time], q.[Call ID] IN (SELECT [Call ID] FROM [YLs]), q.[County ID], ")
                                           + clsQSO::DaySql()
                                           + QStringLiteral(", q.[Band], q.[Mode] FROM [QSO - Master] AS q NOT INDEXED "
                                                            "WHERE upper(trim(q.[Operation - His])) = 'M' AND q.[County ID] > 0 AND q.[County ID] <= ?"));
        all.bindInteger(1, BookFilterRules::LastCountyId);
        while (all.step()) {
            const QString day = all.value(5).toString();
            group(all.value(4).toLongLong(), day, all.value(6).toString(), all.value(7).toString(), [&](const QString& key) {
                if (const std::optional<int> second = TimeOfDayText::secondOf(all.value(2).toString()))
                    groups[key].append({all.value(0).toLongLong(), all.value(1).toString().trimmed(), *second / 60, all.value(3).toLongLong() != 0,
                                        QDate::fromString(day, Qt::ISODate).toJulianDay() * 86400 + *second});
            });
        }
    }
    enterPairs(yls, groups);
}

void BookRebuild::RecreateListOfCountiesBook()
{
    GenericBookClearAll();
    const QString list = YlomBooks::CountyListOf(m_book->name);
    if (!YlomBooks::HasCountyList(db(), list)) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    const SqlCondition filter = bookFilter();
    const QString where = QStringLiteral("FROM [QSO - Master] AS q WHERE ") + filter.sql
                          + QStringLiteral("q.[County ID] IN (SELECT [County ID] FROM %1) AND q.[County ID] BETWEEN 1 AND 4000").arg(SchemaNames::QuoteTableName(list));
    m_log->addLine(QStringLiteral("Total Records: ") + db().scalar(QStringLiteral("SELECT COUNT(*) ") + where, filter.values).toString());
    // Per listed county its first QSO by day and time of day, in one statement.
    db().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT c, qso FROM (SELECT q.[County ID] AS c, q.[QSO ID] AS qso, "
                             "ROW_NUMBER() OVER (PARTITION BY q.[County ID] ORDER BY %2) AS n ")
                      .arg(SchemaNames::QuoteTableName(m_book->table), clsQSO::PostingOrderSql())
                  + where + QStringLiteral(") WHERE n = 1"),
              filter.values);
    m_created = db().changes();
    m_progress->setCount(QString::number(m_created));
}
