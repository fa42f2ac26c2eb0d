// SPDX-License-Identifier: GPL-3.0-or-later
// The 5 Band and 5 Mode books: posting one QSO and rebuilding each from the whole log.
#include "books/FiveBandBooks.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildQsos.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <tuple>
#include <vector>

namespace FiveBandBooks {

QStringList PreferenceBands(Session& session)
{
    const clsSettings& settings = session.userSettings();
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    const QString mate = own.TeamMateCall().trimmed();
    const bool teamMate = !mate.isEmpty() && session.currentCall().trimmed().compare(mate, Qt::CaseInsensitive) == 0
                          && session.currentCall().trimmed().compare(own.CurrentCall().trimmed(), Qt::CaseInsensitive) != 0;
    QStringList bands;
    for (int n = 1; n <= 5; ++n)
        bands << (teamMate ? settings.PreferenceBandNTM(n) : settings.PreferenceBandN(n)).trimmed();
    return bands;
}

int PreferenceSlot(const QStringList& bands, const QString& band, bool fold75)
{
    QString b = band.trimmed();
    if (fold75 && b == QLatin1String("75"))
        b = QStringLiteral("80");
    for (int n = 0; n < bands.size() && n < 5; ++n) {
        if (!bands[n].isEmpty() && bands[n].compare(b, Qt::CaseInsensitive) == 0)
            return n + 1;
    }
    return 0;
}

int FreeModeSlot(const QList<std::optional<QString>>& cells, const QString& mode)
{
    const QString m = mode.trimmed();
    for (int k = 0; k < cells.size() && k < 5; ++k) {
        if (cells[k])
            continue;
        for (int j = 0; j < k; ++j) {
            if (cells[j] && cells[j]->contains(m, Qt::CaseInsensitive))
                return 0;
        }
        return k + 1;
    }
    return 0;
}

} // namespace FiveBandBooks

namespace {

const QString FiveBandTable = QStringLiteral("[Book - 5 Band]");
const QString FiveModeTable = QStringLiteral("[Book - 5 Mode]");

QString slotColumn(const char* prefix, int n)
{
    return QStringLiteral("[%1%2]").arg(QLatin1String(prefix)).arg(n);
}

// The 5 Mode book a rebuild makes in memory: per county 1 to 4000 the QSO and mode of each
// filled slot, the modes as numbers. A county is put each mode to the slot rule once: after
// that the mode holds a slot or was turned down, and stays so, as slots are only ever filled.
class FiveModeSlots
{
public:
    FiveModeSlots()
        : m_counties(4000)
    {
    }
    // The number of a trimmed mode text: equal texts share one.
    int modeNumber(const QString& mode)
    {
        auto it = m_numbers.constFind(mode);
        if (it == m_numbers.constEnd()) {
            it = m_numbers.insert(mode, int(m_modes.size()));
            m_modes.push_back(mode);
        }
        return *it;
    }
    void post(qint64 county, qint64 qsoId, int mode)
    {
        if (county < 1 || county > 4000)
            return;
        County& c = m_counties[size_t(county - 1)];
        if (c.filled >= 5 || c.asked(mode))
            return;
        QList<std::optional<QString>> cells;
        for (int n = 0; n < 5; ++n)
            cells << (n < c.filled ? std::optional<QString>(m_modes[size_t(c.modes[size_t(n)])]) : std::nullopt);
        if (FiveBandBooks::FreeModeSlot(cells, m_modes[size_t(mode)]) == 0)
            return;
        c.qsoIds[size_t(c.filled)] = qsoId;
        c.modes[size_t(c.filled)] = mode;
        ++c.filled;
        ++m_count;
    }
    int count() const { return m_count; }
    // Each county with a filled slot, in County ID order.
    template <typename Write>
    void write(Write write) const
    {
        for (size_t i = 0; i < m_counties.size(); ++i) {
            if (m_counties[i].filled > 0)
                write(qint64(i + 1), m_counties[i].qsoIds, m_counties[i].filled);
        }
    }

private:
    struct County
    {
        std::array<qint64, 5> qsoIds{};
        std::array<int, 5> modes{};
        int filled = 0;
        quint64 askedFirst = 0;  // modes 0 to 63
        std::vector<int> askedMore; // any beyond

        // Whether the mode was put to the county before; it counts as put from now on.
        bool asked(int mode)
        {
            if (mode < 64) {
                const quint64 bit = quint64(1) << mode;
                const bool was = (askedFirst & bit) != 0;
                askedFirst |= bit;
                return was;
            }
            if (std::find(askedMore.begin(), askedMore.end(), mode) != askedMore.end())
                return true;
            askedMore.push_back(mode);
            return false;
        }
    };
    std::vector<County> m_counties;
    std::vector<QString> m_modes;
    QHash<QString, int> m_numbers;
    int m_count = 0;
};

} // namespace

// --- Posting ---

bool clsBook::Post5Band(int preferenceBand)
{
    const clsQSO& q = qso();
    const qint64 county = q.CountyIDHis();
    if (county < 1 || county > 4000 || preferenceBand < 1 || preferenceBand > 5)
        return false;
    if (m_showLines)
        m_lineSuffix = QStringLiteral(" - ") + FiveBandBooks::PreferenceBands(m_session).value(preferenceBand - 1) + QStringLiteral(" Meters");
    // The statements' texts, made once for each slot rather than once a QSO.
    struct SlotSql
    {
        QString update;
        QString insert;
    };
    static const std::array<SlotSql, 5> slotSql = [] {
        std::array<SlotSql, 5> texts;
        for (int n = 1; n <= 5; ++n) {
            const QString slot = slotColumn("QSO ID - ", n);
            texts[size_t(n - 1)] = {QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ? AND %2 IS NULL").arg(FiveBandTable, slot),
                                    QStringLiteral("INSERT INTO %1 ([County ID], %2) VALUES (?, ?)").arg(FiveBandTable, slot)};
        }
        return texts;
    }();
    const SlotSql& sql = slotSql[size_t(preferenceBand - 1)];
    const size_t slot = size_t(preferenceBand - 1);
    // The county's rows as the statements below find them: whether it has one, and which slots
    // one of them has free. A run reads them once and follows its own writes, so a band's slot
    // already filled asks nothing of the database.
    const auto readRow = [this, county] {
        static const QString rowSql = [] {
            QStringList free;
            for (int n = 1; n <= 5; ++n)
                free << QStringLiteral("coalesce(max(%1 IS NULL), 0)").arg(slotColumn("QSO ID - ", n));
            return QStringLiteral("SELECT COUNT(*), %1 FROM %2 WHERE [County ID] = ?").arg(free.join(QStringLiteral(", ")), FiveBandTable);
        }();
        SqliteStatement st = db().prepare(rowSql);
        st.bindInteger(1, county);
        FiveBandRow row;
        if (st.step()) {
            row.hasRow = sqlite3_column_int64(st.handle(), 0) > 0;
            for (int n = 0; n < 5; ++n)
                row.free[size_t(n)] = sqlite3_column_int64(st.handle(), n + 1) != 0;
        }
        st.reset();
        return row;
    };
    FiveBandRow read;
    FiveBandRow* row = &read;
    if (std::unordered_map<qint64, FiveBandRow>* kept = runFiveBandRows()) {
        auto known = kept->find(county);
        if (known == kept->end())
            known = kept->emplace(county, readRow()).first;
        row = &known->second;
    } else {
        read = readRow();
    }
    if (row->hasRow) {
        // The first QSO of a band stays.
        if (!row->free[slot])
            return false;
        db().exec(sql.update, {q.QSOID(), county});
    } else {
        db().exec(sql.insert, {county, q.QSOID()});
        row->hasRow = true;
        row->free.fill(true);
    }
    row->free[slot] = false;
    m_credited = true;
    return true;
}

bool clsBook::Post5Mode(qint64 countyId, qint64 qsoId, const QString& mode)
{
    if (countyId < 1 || countyId > 4000)
        return false;
    // The county's row with the mode of each slot's QSO; the text is the same for every QSO.
    static const QString rowSql = [] {
        QStringList columns;
        QStringList joins;
        for (int n = 1; n <= 5; ++n) {
            columns << QStringLiteral("b.%1, m%2.[Mode]").arg(slotColumn("QSO ID - Mode ", n)).arg(n);
            joins << QStringLiteral("LEFT JOIN [QSO - Master] AS m%1 ON m%1.[QSO ID] = abs(b.%2)").arg(n).arg(slotColumn("QSO ID - Mode ", n));
        }
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + FiveModeTable + QStringLiteral(" AS b ")
               + joins.join(QLatin1Char(' ')) + QStringLiteral(" WHERE b.[County ID] = ?");
    }();
    // A run keeps the rows it read until it writes them; the row posted to is changed where it
    // is kept, not copied.
    QHash<qint64, QList<std::optional<QString>>>* kept = runFiveModeRows();
    QList<std::optional<QString>> read;
    QList<std::optional<QString>>* cells = nullptr;
    if (kept) {
        auto found = kept->find(countyId);
        if (found != kept->end())
            cells = &*found;
    }
    if (!cells) {
        SqliteStatement row = db().prepare(rowSql);
        row.bindAll({countyId});
        if (!row.step()) {
            row.reset();
            static const QString insertSql = QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID - Mode 1]) VALUES (?, ?)").arg(FiveModeTable);
            db().exec(insertSql, {countyId, qsoId});
            // The new row as the statement reads it: the slot's QSO is the one posted, of this mode.
            if (kept)
                kept->insert(countyId, {mode, std::nullopt, std::nullopt, std::nullopt, std::nullopt});
            return true;
        }
        for (int n = 0; n < 5; ++n) {
            if (row.value(2 * n).isNull())
                read << std::nullopt;
            else
                read << row.value(2 * n + 1).toString();
        }
        row.reset();
        cells = kept ? &*kept->insert(countyId, read) : &read;
    }
    const int k = FiveBandBooks::FreeModeSlot(*cells, mode);
    if (k == 0)
        return false;
    // The slot's update, its text made once for each slot rather than once a QSO.
    static const std::array<QString, 5> updateSql = [] {
        std::array<QString, 5> texts;
        for (int n = 1; n <= 5; ++n)
            texts[size_t(n - 1)] = QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(FiveModeTable, slotColumn("QSO ID - Mode ", n));
        return texts;
    }();
    db().exec(updateSql[size_t(k - 1)], {qsoId, countyId});
    (*cells)[k - 1] = mode;
    return true;
}

// --- Rebuilds ---

SqlCondition BookRebuild::bookFilter()
{
    const clsFilter filter = clsFilter::LogOwnerFilter(m_session, m_bookName);
    return BookFilterRules::Condition(filter.Band().trimmed(), filter.Mode());
}

namespace {

// Makes the book's rows those of cells (a county's slots, 0 for an empty one), writing only the
// rows that differ: a row already as wanted stays, one that is not is changed or deleted, and
// the counties left are inserted.
void writeFiveBandRows(SqliteDatabase& db, const QMap<qint64, std::array<qint64, 5>>& cells)
{
    QSet<qint64> kept;
    std::vector<qint64> stale;
    std::vector<std::pair<qint64, qint64>> changed; // rowid, county
    {
        SqliteStatement read = db.prepare(QStringLiteral("SELECT rowid, [County ID], [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4], "
                                                           "[QSO ID - 5] FROM %1")
                                                .arg(FiveBandTable));
        sqlite3_stmt* const h = read.handle();
        while (read.step()) {
            const qint64 rowid = sqlite3_column_int64(h, 0);
            const auto wanted = sqlite3_column_type(h, 1) == SQLITE_INTEGER ? cells.constFind(sqlite3_column_int64(h, 1)) : cells.constEnd();
            if (wanted == cells.constEnd() || kept.contains(wanted.key())) {
                stale.push_back(rowid);
                continue;
            }
            bool same = true;
            for (int n = 0; n < 5 && same; ++n) {
                const qint64 id = (*wanted)[size_t(n)];
                const int type = sqlite3_column_type(h, n + 2);
                same = id == 0 ? type == SQLITE_NULL : type == SQLITE_INTEGER && sqlite3_column_int64(h, n + 2) == id;
            }
            kept.insert(wanted.key());
            if (!same)
                changed.emplace_back(rowid, wanted.key());
        }
    }
    const auto bindSlots = [](SqliteStatement& st, int first, const std::array<qint64, 5>& ids) {
        for (int n = 0; n < 5; ++n) {
            if (ids[size_t(n)] == 0)
                st.bindNull(first + n);
            else
                st.bindInteger(first + n, ids[size_t(n)]);
        }
    };
    if (!stale.empty()) {
        SqliteStatement remove = db.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(FiveBandTable));
        for (qint64 rowid : stale) {
            remove.bindInteger(1, rowid);
            remove.run();
        }
    }
    if (!changed.empty()) {
        SqliteStatement update = db.prepare(QStringLiteral("UPDATE %1 SET [QSO ID - 1] = ?, [QSO ID - 2] = ?, [QSO ID - 3] = ?, [QSO ID - 4] = ?, "
                                                             "[QSO ID - 5] = ? WHERE rowid = ?")
                                                  .arg(FiveBandTable));
        for (const auto& [rowid, county] : changed) {
            bindSlots(update, 1, cells.value(county));
            update.bindInteger(6, rowid);
            update.run();
        }
    }
    SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4], [QSO ID - 5]) "
                                                         "VALUES (?, ?, ?, ?, ?, ?)")
                                              .arg(FiveBandTable));
    for (auto it = cells.cbegin(); it != cells.cend(); ++it) {
        if (kept.contains(it.key()))
            continue;
        insert.bindInteger(1, it.key());
        bindSlots(insert, 2, *it);
        insert.run();
    }
}

// A county's first QSO on one band text of the log, in the posting order, with the count of its
// QSOs there.
struct FiveBandRun
{
    QString band; // the band as stored, trimmed
    qint64 county = 0;
    qint64 qsoId = 0;
    qint64 rows = 0;
};

// The runs of a rebuild of the 5 Band book, found in one pass over the log without sorting it:
// for each band text the wanted keys hold (trimmed, in upper case) and each county of it, the
// first QSO as the order by trim(Band), County ID and the posting order ranks them (the band
// texts by their bytes). Nullopt when a QSO ID or County ID is not a whole number: only the
// database's own order ranks such values as it keeps them.
std::optional<std::vector<FiveBandRun>> firstOfEachCounty(SqliteDatabase& db, const SqlCondition& filter, const QStringList& wantedKeys,
                                                          ProgressReporter& progress)
{
    constexpr qint64 LastCounty = 3999;
    struct First
    {
        qint64 day = 0; // the Julian day, the least number for a date that is no day
        int second = 0;
        qint64 qsoId = 0;
        qint64 rows = 0;
    };
    struct Band
    {
        QByteArray bytes; // trimmed
        std::vector<First> counties; // by County ID
    };
    std::vector<Band> bands;
    // Each band text as stored, tested once: its place in bands, -1 for a band not wanted.
    struct Stored
    {
        QByteArray bytes;
        int band = -1;
    };
    std::vector<Stored> stored;
    std::vector<QByteArray> wanted;
    for (const QString& key : wantedKeys)
        wanted.push_back(key.toUtf8());
    // As upper(trim(x)) IN (...) reads a text: blanks off both ends, a to z in upper case, the
    // keys compared byte for byte.
    const auto placeOf = [&](QByteArrayView text) {
        const QByteArrayView trimmed = SqliteText::trimmed(text);
        QByteArray upper = trimmed.toByteArray();
        for (char& c : upper) {
            if (c >= 'a' && c <= 'z')
                c = char(c - 'a' + 'A');
        }
        if (std::find(wanted.cbegin(), wanted.cend(), upper) == wanted.cend())
            return -1;
        for (size_t b = 0; b < bands.size(); ++b) {
            if (QByteArrayView(bands[b].bytes) == trimmed)
                return int(b);
        }
        bands.push_back({trimmed.toByteArray(), std::vector<First>(size_t(LastCounty + 1))});
        return int(bands.size()) - 1;
    };

    SqliteStatement st = db.prepare(QStringLiteral("SELECT q.[QSO ID], q.[County ID], q.[Band], q.[Date], q.[Time] FROM [QSO - Master] AS q "
                                                   "NOT INDEXED WHERE ")
                                    + filter.sql + QStringLiteral("q.[County ID] BETWEEN 1 AND %1").arg(LastCounty));
    st.bindAll(filter.values);
    sqlite3_stmt* const h = st.handle();
    const Stored* last = nullptr;
    qint64 read = 0;
    const auto textOf = [h](int column) {
        return QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(h, column)), sqlite3_column_bytes(h, column));
    };
    while (st.step()) {
        if (++read % 4096 == 0)
            progress.yieldIfDue();
        if (sqlite3_column_type(h, 1) != SQLITE_INTEGER)
            return std::nullopt;
        if (sqlite3_column_type(h, 2) == SQLITE_NULL)
            continue;
        const QByteArrayView text = textOf(2);
        if (!last || QByteArrayView(last->bytes) != text) {
            last = nullptr;
            for (const Stored& known : stored) {
                if (QByteArrayView(known.bytes) == text)
                    last = &known;
            }
            if (!last) {
                const int band = placeOf(text);
                stored.push_back({text.toByteArray(), band});
                last = &stored.back();
            }
        }
        if (last->band < 0)
            continue;
        if (sqlite3_column_type(h, 0) != SQLITE_INTEGER)
            return std::nullopt;
        const qint64 qsoId = sqlite3_column_int64(h, 0);
        const qint64 county = sqlite3_column_int64(h, 1);
        // The posting order: the day (none first), the time of day (the start of the day for
        // none), the QSO ID.
        qint64 day = std::numeric_limits<qint64>::min();
        if (sqlite3_column_type(h, 3) != SQLITE_NULL) {
            const QDate date = StoredDayText::dayOf(textOf(3));
            if (date.isValid())
                day = date.toJulianDay();
        }
        int second = 0;
        if (sqlite3_column_type(h, 4) != SQLITE_NULL)
            second = TimeOfDayText::secondOf(textOf(4)).value_or(0);
        First& f = bands[size_t(last->band)].counties[size_t(county)];
        if (f.rows++ == 0 || std::tie(day, second, qsoId) < std::tie(f.day, f.second, f.qsoId)) {
            f.day = day;
            f.second = second;
            f.qsoId = qsoId;
        }
    }
    std::sort(bands.begin(), bands.end(), [](const Band& a, const Band& b) { return a.bytes < b.bytes; });
    std::vector<FiveBandRun> runs;
    for (const Band& b : bands) {
        const QString band = QString::fromUtf8(b.bytes);
        for (qint64 county = 1; county <= LastCounty; ++county) {
            if (const First& f = b.counties[size_t(county)]; f.rows > 0)
                runs.push_back({band, county, f.qsoId, f.rows});
        }
    }
    return runs;
}

} // namespace

void BookRebuild::Recreate5Band()
{
    const QStringList bands = FiveBandBooks::PreferenceBands(m_session);
    QStringList wanted = bands;
    if (bands.value(4) == QLatin1String("80"))
        wanted << QStringLiteral("75");

    struct Row
    {
        qint64 qsoId;
        qint64 county;
        QString band;
    };
    QList<Row> rows;
    std::vector<FiveBandRun> runs;
    QStringList wantedKeys;
    for (const QString& b : wanted)
        wantedKeys << b.toUpper();
    if (BookRebuildQsos* const read = plainRunQsos()) {
        // The log a run has read, ordered here as the statement below orders it: the band's
        // text as stored bytes, county, day, time of day, QSO ID. Each band text is shared
        // by the rows that hold it: it is trimmed, tested and ranked once.
        struct Band
        {
            QString trimmed;
            bool wanted = false;
            int rank = 0;
        };
        std::vector<Band> bands;
        QHash<const QString*, int> bandOf; // places in bands
        const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
        const SelectedQsos all = read->all();
        std::vector<std::pair<const LoggedQso*, int>> picked;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const LoggedQso& q = all[i];
            if (!q.hasHis || q.his < 1 || q.his > 3999 || q.band().isNull())
                continue;
            auto it = bandOf.constFind(q.bandText);
            if (it == bandOf.constEnd()) {
                const QString trimmed = SqliteText::trim(q.band());
                bands.push_back({trimmed, wantedKeys.contains(SqliteText::noCaseKey(trimmed))});
                it = bandOf.insert(q.bandText, int(bands.size()) - 1);
            }
            if (bands[size_t(*it)].wanted && (!passes || passes(q)))
                picked.emplace_back(&q, *it);
        }
        std::vector<Band*> ranked;
        for (Band& b : bands)
            ranked.push_back(&b);
        std::sort(ranked.begin(), ranked.end(), [](const Band* a, const Band* b) { return a->trimmed.toUtf8() < b->trimmed.toUtf8(); });
        for (size_t r = 0; r < ranked.size(); ++r)
            ranked[r]->rank = r > 0 && ranked[r]->trimmed == ranked[r - 1]->trimmed ? ranked[r - 1]->rank : int(r);
        std::sort(picked.begin(), picked.end(), [&](const auto& a, const auto& b) {
            return std::tie(bands[size_t(a.second)].rank, a.first->his, a.first->date, a.first->at, a.first->qsoId)
                   < std::tie(bands[size_t(b.second)].rank, b.first->his, b.first->date, b.first->at, b.first->qsoId);
        });
        rows.reserve(qsizetype(picked.size()));
        for (const auto& [q, band] : picked)
            rows.append({q->qsoId, q->his, bands[size_t(band)].trimmed});
    } else if (std::optional<std::vector<FiveBandRun>> found = firstOfEachCounty(db(), bookFilter(), wantedKeys, *m_progress)) {
        runs = std::move(*found);
    } else {
        const SqlCondition filter = bookFilter();
        QStringList marks;
        for (qsizetype i = 0; i < wanted.size(); ++i)
            marks << QStringLiteral("?");
        SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[QSO ID], q.[County ID], trim(q.[Band]) FROM [QSO - Master] AS q NOT INDEXED WHERE ") + filter.sql
                                          + QStringLiteral("upper(trim(q.[Band])) IN (") + marks.join(QStringLiteral(", "))
                                          + QStringLiteral(") AND q.[County ID] BETWEEN 1 AND 3999 ORDER BY trim(q.[Band]), q.[County ID], ")
                                          + clsQSO::PostingOrderSql());
        QVariantList values = filter.values;
        for (const QString& key : wantedKeys)
            values << key;
        st.bindAll(values);
        while (st.step())
            rows.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString()});
    }
    // The ordered rows as runs of a band text and county, each led by its first QSO: only a
    // run's first row can take a slot.
    for (const Row& r : std::as_const(rows)) {
        if (!runs.empty() && runs.back().county == r.county && runs.back().band == r.band)
            ++runs.back().rows;
        else
            runs.push_back({r.band, r.county, r.qsoId, 1});
    }
    qint64 total = 0;
    for (const FiveBandRun& run : runs)
        total += run.rows;
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(total));
    if (runs.empty()) {
        GenericBookClearAll();
        return;
    }
    m_progress->setProgressMax(total);
    m_progress->setTaskCaption(QStringLiteral("Processing Band:"));

    // 75 m rows sort before 80 m: the first 80 m row of a county replaces its 75 m QSO unless
    // the two follow each other directly, when they count as one band.
    QMap<qint64, std::array<qint64, 5>> cells;
    QString lastBand;
    qint64 lastCounty = -1;
    int written = 0;
    qint64 done = 0;
    for (size_t i = 0; i < runs.size(); ++i) {
        const FiveBandRun& r = runs[i];
        const QString band = r.band == QLatin1String("75") ? QStringLiteral("80") : r.band;
        if (band.compare(lastBand, Qt::CaseInsensitive) != 0) {
            lastBand = band;
            lastCounty = -1;
            written = 0;
        }
        if (r.county != lastCounty) {
            lastCounty = r.county;
            if (const int n = FiveBandBooks::PreferenceSlot(bands, band)) {
                auto it = cells.find(r.county);
                if (it == cells.end())
                    it = cells.insert(r.county, {0, 0, 0, 0, 0});
                (*it)[n - 1] = r.qsoId;
                ++written;
            }
        }
        done += r.rows;
        if ((i + 1) % 64 == 0 || i + 1 == runs.size()) {
            m_progress->setTask(band);
            m_progress->setProgressValue(done);
            m_progress->setCount(QString::number(written));
            m_progress->yieldIfDue();
        }
    }
    writeFiveBandRows(db(), cells);
}

void BookRebuild::Recreate5Mode()
{
    GenericBookClearAll();
    // The posting's rule, QSO by QSO in date order: his county, and my county when either side
    // was mobile, each takes the QSO's mode in its next free slot unless a filled slot's mode
    // already holds it.
    FiveModeSlots book;
    int rowCount = 0;
    int hisCount = 0;
    int done = 0;
    auto progress = [&] {
        if (++done % 1000 == 0 || done == rowCount) {
            m_progress->setProgressValue(done);
            m_progress->setCount(QString::number(book.count()));
            m_progress->yieldIfDue();
        }
    };
    auto started = [&] {
        m_log->addLine(QStringLiteral("Total Records: ") + QString::number(hisCount));
        m_progress->setProgressMax(rowCount);
        m_progress->setTaskCaption(QStringLiteral("Processing Record: "));
    };
    // A run takes the rows from the log it has read, whose order is that of the stored date and
    // time when every date is a plain day; otherwise the database sorts them.
    if (m_running && !m_qsos)
        m_qsos = std::make_unique<BookRebuildQsos>(db(), m_runQsos);
    if (m_running && m_qsos->plainDaysAndTimes() && m_qsos->wholeNumbers()) {
        const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
        const SelectedQsos all = m_qsos->all();
        auto offered = [&](const LoggedQso& q) {
            return ((q.his >= 1 && q.his <= 4000) || (q.mine >= 1 && q.mine <= 4000)) && (!passes || passes(q));
        };
        // Counted first, as the panel and the list show the total before the posting; each
        // mode text of the log is given its number once.
        QHash<const QString*, int> modeOfText;
        for (qsizetype i = 0; i < all.size(); ++i) {
            const LoggedQso& q = all[i];
            if (!offered(q))
                continue;
            ++rowCount;
            hisCount += (q.his >= 1 && q.his <= 4000) ? 1 : 0;
            if (!modeOfText.contains(q.modeText))
                modeOfText.insert(q.modeText, book.modeNumber(q.mode().trimmed()));
        }
        started();
        for (qsizetype i = 0; i < all.size(); ++i) {
            const LoggedQso& q = all[i];
            if (!offered(q))
                continue;
            const int mode = modeOfText.value(q.modeText);
            book.post(q.his, q.qsoId, mode);
            if (q.hisMobile || q.mobileMine)
                book.post(q.mine, q.qsoId, mode);
            progress();
        }
    } else {
        // Posting offers a QSO to the book only through the book's filter.
        struct Row
        {
            qint64 qsoId;
            qint64 his;
            qint64 mine;
            int mode;
            bool eitherMobile;
        };
        std::vector<Row> rows;
        const SqlCondition filter = bookFilter();
        SqliteStatement st = db().prepare(
            QStringLiteral("SELECT q.[QSO ID], q.[County ID], q.[County ID - Mine], q.[Mode], "
                           "(upper(trim(q.[Operation - His])) = 'M' OR upper(trim(q.[Operation - Mine])) = 'M') FROM [QSO - Master] AS q NOT INDEXED WHERE ")
            + filter.sql
            + QStringLiteral("(q.[County ID] BETWEEN 1 AND 4000 OR q.[County ID - Mine] BETWEEN 1 AND 4000) "
                             "ORDER BY ") + clsQSO::PostingOrderSql());
        st.bindAll(filter.values);
        while (st.step()) {
            const qint64 his = st.value(1).toLongLong();
            rows.push_back({st.value(0).toLongLong(), his, st.value(2).toLongLong(), book.modeNumber(st.value(3).toString().trimmed()),
                            st.value(4).toLongLong() != 0});
            hisCount += (his >= 1 && his <= 4000) ? 1 : 0;
        }
        rowCount = int(rows.size());
        started();
        for (const Row& r : rows) {
            book.post(r.his, r.qsoId, r.mode);
            if (r.eitherMobile)
                book.post(r.mine, r.qsoId, r.mode);
            progress();
        }
    }

    SqliteStatement insert = db().prepare(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID - Mode 1], [QSO ID - Mode 2], [QSO ID - Mode 3], "
                                                         "[QSO ID - Mode 4], [QSO ID - Mode 5]) VALUES (?, ?, ?, ?, ?, ?)")
                                              .arg(FiveModeTable));
    book.write([&](qint64 county, const std::array<qint64, 5>& qsoIds, int filled) {
        insert.bindInteger(1, county);
        for (int n = 0; n < 5; ++n) {
            if (n < filled)
                insert.bindInteger(n + 2, qsoIds[size_t(n)]);
            else
                insert.bindNull(n + 2);
        }
        insert.run();
    });
}
