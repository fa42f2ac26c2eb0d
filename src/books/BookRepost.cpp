// SPDX-License-Identifier: GPL-3.0-or-later
// The books after QSOs were changed on the log screen: every row the changes can touch made as
// posting the log as it now stands gives it, at the cost of the rows that can differ only.
//
// A change can alter a book's row of a county (his or mine, before or after the change) or, in
// the station-keyed books, of a station, and only from the earliest moment a changed QSO touches
// it: what posting gave up to then stands. A row whose entries all come from QSOs before that
// moment, and that takes no more (a single-slot row, a full multi-slot row), is final; every
// other row of the key is taken out and the key's QSOs are posted again, oldest first, to those
// books only. Books whose later QSOs can move an earlier entry (USA-PA, the transmitted-county
// books, YL/OM) are taken and posted again whole for the key; the books of one series, and the
// USA-PA books, go together.
#include "books/BookFilterRules.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/FiveBandBooks.h"
#include "books/LogTableCache.h"
#include "books/SavedQsoLines.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteKeyWatch.h"
#include "books/BookNeeds.h"
#include "platform/SqliteDatabase.h"
#include "platform/StoredDayText.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"

#include <QDate>
#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <array>
#include <deque>
#include <functional>
#include <limits>
#include <map>
#include <numeric>
#include <optional>
#include <tuple>
#include <stdexcept>
#include <vector>
#include <sqlite3.h>

namespace {

using BookCatalogue::Book;
using BookCatalogue::Kind;
using BookCatalogue::Rule;
using State = QsoBookPosting::QsoState;

using Moment = clsBook::RepostMoment;

using BookFilterRules::IsMobile;
using BookFilterRules::IsMobileOrPortable;

// Whether the book can credit my county for a QSO in this state.
bool creditsMine(const Book& b, const State& s)
{
    switch (b.traits().mine) {
    case BookCatalogue::MyCounty::Never:
        return false;
    case BookCatalogue::MyCounty::Always:
        return true;
    case BookCatalogue::MyCounty::WhenMobile:
        return IsMobileOrPortable(s.operationMine);
    case BookCatalogue::MyCounty::WhenEitherMobile:
        return IsMobileOrPortable(s.operationMine) || IsMobileOrPortable(s.operationHis);
    }
    return true;
}

// The books that go together for one key (the USA-PA books, which take part in one another's A
// arbitration); else the book alone.
QString unitOf(const Book& b)
{
    const char* unit = b.traits().unit;
    return unit ? QLatin1String(unit) : b.name.toLower();
}

// Whether a change of a QSO's band from one to another can move anything in a book whose rule
// reads the band: a band book sees its own band only, 5 Band the preference bands only (the
// user's or the team mate's: either may be the log's); the other rules tell every band apart.
bool bandMoves(const Book& b, const State& before, const State& after, const QStringList& preferenceBands)
{
    using QsoText::same;
    if (!b.band.isEmpty())
        return same(clsQSO::ShownBand(before.band), b.band) || same(clsQSO::ShownBand(after.band), b.band);
    if (b.traits().preferenceBandSlots) {
        return std::any_of(preferenceBands.begin(), preferenceBands.end(), [&](const QString& band) {
            return !band.isEmpty() && (same(band, clsQSO::ShownBand(before.band)) || same(band, clsQSO::ShownBand(after.band)));
        });
    }
    return true;
}

// The one answer to which books a change can move: any book when a field of no name changed;
// else a book whose filter takes a changed QSO before the change and not after it (or after and
// not before), or takes it both times while its rule reads a field written, with values the
// rule tells apart. Without the changes (not made yet), every book whose rule or filter reads a
// field written.
bool changeMoves(const Book& b, int fields, const clsFilter& filter, const QList<QsoBookPosting::ChangedQso>& changes,
                 const QStringList& preferenceBands)
{
    using P = QsoBookPosting;
    if (fields & P::OtherField)
        return true;
    const BookCatalogue::RuleTraits& rule = b.traits();
    if (((fields & P::QrpField) && rule.qrp) || ((fields & P::BigRigField) && rule.bigRig) || ((fields & P::StationField) && rule.station))
        return true;
    const QString band = filter.Band().trimmed();
    const QString mode = filter.Mode();
    if (changes.isEmpty()) {
        // A filter part that takes everything gives no condition.
        const bool bandFilters = !BookFilterRules::Condition(band, QStringLiteral("All")).sql.isEmpty();
        const bool modeFilters = !BookFilterRules::Condition(QStringLiteral("All"), mode).sql.isEmpty();
        return ((fields & P::BandField) && (rule.band || bandFilters)) || ((fields & P::ModeField) && (rule.mode || modeFilters));
    }
    for (const QsoBookPosting::ChangedQso& c : changes) {
        const bool before = BookFilterRules::Accepts(band, mode, c.before.band, c.before.mode);
        if (before != BookFilterRules::Accepts(band, mode, c.after.band, c.after.mode))
            return true;
        if (!before)
            continue;
        if (((fields & P::ModeField) && rule.mode) || ((fields & P::BandField) && rule.band && bandMoves(b, c.before, c.after, preferenceBands)))
            return true;
    }
    return false;
}

// Whether a county's rows of the book are kept band by band (the transmitted counties by band
// and mode, MD and DD by band): a QSO competes with the QSOs of its own band only, so a change
// moves the rows of the bands it leaves and enters alone.
bool keptByBand(const Book& b)
{
    return b.rule == Rule::Xmitted || b.rule == Rule::XmittedMD || b.rule == Rule::XmittedDD;
}

QString marks(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.isEmpty() ? QStringLiteral("NULL") : m.join(QStringLiteral(", "));
}

} // namespace

namespace {

// A listed book that no posting writes and no Recalculate makes again keeps its rows as they
// stand: a repost that took them out could never give them back.
bool keptByPosting(const Book& b)
{
    const auto& traits = b.traits();
    return traits.post || traits.selfCredit || traits.rebuild;
}

// Whether each row of the book only fills, the first QSOs to earn a place keeping it, and a QSO
// earns one by its own fields, the row and the stations' awards alone: no later QSO moves or
// replaces an entry, no other book's rows or other QSOs are asked, and the book is not ranked by
// cards. A QSO such a book turned down at a county wrote nothing there.
bool onlyFills(const Book& b)
{
    const BookCatalogue::RuleTraits& t = b.traits();
    return (b.kind == Kind::SingleSlot || b.kind == Kind::MultiSlot) && !t.neverFinal && !t.unit && !t.pairs && !t.series && !t.arbitrated
           && !t.madeFromUnit && !BookRebuild::RanksByCards(b);
}

} // namespace

QList<const Book*> clsBook::repostBooks(int fields, const QList<ChangedQso>& allChanges)
{
    SqliteDatabase& log = db();
    QList<const Book*> books;
    // A book is asked about the bands and modes the changes leave and enter: changes alike in
    // those are asked once.
    QList<ChangedQso> changes;
    {
        QSet<QStringList> seen;
        for (const ChangedQso& c : allChanges) {
            if (!seen.contains({c.before.band, c.before.mode, c.after.band, c.after.mode})) {
                seen.insert({c.before.band, c.before.mode, c.after.band, c.after.mode});
                changes << c;
            }
        }
    }
    QStringList preferenceBands;
    const clsSettings& settings = m_session.userSettings();
    for (int n = 1; n <= 5; ++n)
        preferenceBands << settings.PreferenceBandN(n).trimmed() << settings.PreferenceBandNTM(n).trimmed();
    {
        RecordSet listed = log.query(QStringLiteral("SELECT [Book Name] FROM [Book List] WHERE [Book Name] <> ? COLLATE NOCASE AND [Book Name] <> ? COLLATE NOCASE"),
                                     {BookCatalogue::Special, BookCatalogue::NetControlTime});
        for (listed.moveFirst(); !listed.eof(); listed.moveNext()) {
            const QString name = listed.text(QStringLiteral("Book Name"));
            const Book* b = BookCatalogue::find(name);
            if (!b || !keptByPosting(*b) || !LogTableCache::exists(log, b->table) || books.contains(b))
                continue;
            // Every book reads a field of no name; the filters are read for the others.
            if ((fields & OtherField) || changeMoves(*b, fields, clsFilter::LogOwnerFilter(m_session, b->name), changes, preferenceBands))
                books << b;
        }
    }
    if (fields & OtherField)
        return books;
    // The USA-PA books go together: one in play brings the others listed.
    QSet<QString> units;
    for (const Book* b : books)
        units.insert(unitOf(*b));
    RecordSet listed = log.query(QStringLiteral("SELECT [Book Name] FROM [Book List]"));
    for (listed.moveFirst(); !listed.eof(); listed.moveNext()) {
        const Book* b = BookCatalogue::find(listed.text(QStringLiteral("Book Name")));
        if (b && keptByPosting(*b) && !books.contains(b) && units.contains(unitOf(*b)) && LogTableCache::exists(log, b->table))
            books << b;
    }
    return books;
}

void clsBook::RepostChanged(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress)
{
    repost(changes, fields, progress, false);
}

void clsBook::RepostDeleted(const ChangedQso& removed, ProgressReporter* progress)
{
    // The rows the repost writes are watched, so the needs follow the counties it wrote instead
    // of being loaded again whole.
    SqliteKeyWatch watch(db(), countyColumns());
    m_needsHeld = true;
    m_needsChangedHeld = false;
    try {
        repostDeletedRows(removed, progress);
    } catch (...) {
        m_needsHeld = false;
        // What the repost marked before it failed is marked as ever.
        if (std::exchange(m_needsChangedHeld, false))
            needsChanged();
        throw;
    }
    m_needsHeld = false;
    m_needsChangedHeld = false;
    if (!m_needs)
        return;
    if (!watch.complete()) {
        needsChanged();
        return;
    }
    // No book row written: the needs stand as they were.
    if (!watch.keys().isEmpty())
        m_needs->CountiesChanged(watch.keys(), !CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed().isEmpty());
}

const QHash<QByteArray, int>& clsBook::countyColumns()
{
    SqliteDatabase& log = db();
    const qint64 schema = log.scalar(QStringLiteral("PRAGMA main.schema_version")).toLongLong();
    if (schema == m_countyColumnsSchema)
        return m_countyColumns;
    m_countyColumns.clear();
    // A book keyed by station has none: its writes are told without counties.
    SqliteStatement columns = log.prepare(QStringLiteral("SELECT m.name, (SELECT p.cid FROM pragma_table_info(m.name, 'main') AS p"
                                                         " WHERE p.name = 'County ID' COLLATE NOCASE) FROM main.sqlite_master AS m WHERE m.type = 'table'"));
    while (columns.step()) {
        const QString table = columns.text(0);
        if (BookCatalogue::find(table))
            m_countyColumns.insert(table.toUtf8().toLower(), sqlite3_column_type(columns.handle(), 1) == SQLITE_NULL ? -1 : int(columns.integer(1)));
    }
    m_countyColumnsSchema = schema;
    return m_countyColumns;
}

void clsBook::repostDeletedRows(const ChangedQso& removed, ProgressReporter* progress)
{
    // A book no posting writes keeps its rows through a repost, but not the rows of a QSO that is
    // gone.
    SqliteDatabase& log = db();
    RecordSet listed = log.query(QStringLiteral("SELECT [Book Name] FROM [Book List]"));
    for (listed.moveFirst(); !listed.eof(); listed.moveNext()) {
        const Book* b = BookCatalogue::find(listed.text(QStringLiteral("Book Name")));
        if (!b || keptByPosting(*b) || !LogTableCache::exists(log, b->table))
            continue;
        // An entry of either sign, found by the book's index of the QSO.
        for (const QString& column : log.columnNames(b->table)) {
            if (column.compare(QLatin1String("QSO ID"), Qt::CaseInsensitive) == 0)
                log.exec(QStringLiteral("DELETE FROM %1 WHERE [QSO ID] IN (?1, -?1)").arg(SchemaNames::QuoteTableName(b->table)), {removed.qsoId});
        }
    }
    repost({removed}, AnyField, progress, true);
}

void clsBook::repost(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress, bool removed, const QSet<qint64>& settled)
{
    if (changes.isEmpty())
        return;
    SqliteDatabase& log = db();
    // The log's tables are read once for the whole repost.
    const LogTableCache::RunScope tableScope;

    QList<const Book*> books = repostBooks(fields, changes);
    // Books the caller makes again whole once the repost is done would only be written twice.
    if (m_cardRankedMadeAfter)
        books.removeIf([](const Book* b) { return BookRebuild::RanksByCards(*b); });
    if (books.isEmpty())
        return;

    // The keys of each unit with the earliest moment a change touches them.
    struct UnitKeys
    {
        QList<const Book*> books;
        QHash<QPair<bool, qint64>, Moment> from;
        QSet<QPair<bool, qint64>> notMineOnly; // keys a change reaches by more than my county
        QHash<QPair<bool, qint64>, QSet<QString>> days; // the days of the changes that reach each key, before and after
        std::optional<QSet<QString>> tables; // of its books and those taken with them, lower case (read when asked)
        bool pairs = false; // its book keeps pairs: the days are kept
        bool onlyFills = false; // its rows only fill, each by the QSO offered and the row alone
    };
    QHash<QString, UnitKeys> units;
    for (const Book* b : books)
        units[unitOf(*b)].books << b;
    // Only the pair book reads the days of its keys' changes.
    for (UnitKeys& u : units) {
        u.pairs = u.books.size() == 1 && u.books.first()->traits().pairs;
        u.onlyFills = std::all_of(u.books.cbegin(), u.books.cend(), [](const Book* b) { return onlyFills(*b); });
    }
    // A county where a changed QSO holds entries is the unit's to post again only where the
    // QSO holds one of the unit's own: another book's entry there leaves the unit's rows as
    // posting gave them.
    auto holdsIn = [this](const ChangedQso& c, UnitKeys& u, qint64 county) {
        if (!c.entryTableCounties)
            return true;
        if (!u.tables) {
            u.tables.emplace();
            for (const Book* b : u.books) {
                u.tables->insert(b->table.toLower());
                for (const QString& table : tablesTakenWith(*b))
                    u.tables->insert(table.toLower());
            }
        }
        return std::any_of(u.tables->cbegin(), u.tables->cend(), [&](const QString& table) { return c.entryTableCounties->contains({table, county}); });
    };
    QStringList changeDays; // of the change being looked at
    // A settled county is no key of the repost: the changed QSOs are offered to its books as
    // any posting offers them (below), and nothing else there moves.
    auto touch = [&changeDays, &settled](UnitKeys& u, bool station, qint64 id, const Moment& m, bool mineOnly = false) {
        if (station ? id == 0 : (id < 1 || id > BookFilterRules::LastCountyId || settled.contains(id)))
            return;
        const QPair<bool, qint64> key{station, id};
        if (!mineOnly)
            u.notMineOnly.insert(key);
        if (u.pairs) {
            QSet<QString>& days = u.days[key];
            for (const QString& day : changeDays)
                days.insert(day);
        }
        auto it = u.from.find(key);
        if (it == u.from.end())
            u.from.insert(key, m);
        else if (m < *it)
            *it = m;
    };
    // A changed QSO that holds no entry moves a book's rows only by a posting of it, before or
    // after the change: a unit none of whose books takes it either time (by the book's band and
    // mode filter, and a band book by its band) keeps its rows as they stand. A DX or no-county
    // QSO passes by the filters of the books that credit my county for it.
    // The changes of an import hold few pairs of band and mode: each pair is numbered once, and
    // a book's answer for a pair kept.
    QHash<QPair<QString, QString>, int> pairNumbers;
    auto pairOf = [&pairNumbers](const State& s) {
        const QPair<QString, QString> key(s.band, s.mode);
        auto known = pairNumbers.constFind(key);
        if (known == pairNumbers.constEnd())
            known = pairNumbers.insert(key, int(pairNumbers.size()));
        return *known;
    };
    struct BookTakes
    {
        QString band;
        QString mode;
        std::vector<signed char> byPair; // -1 until asked
    };
    QHash<const Book*, BookTakes> takesOfBook;
    auto bookTakes = [&](const Book& b, const State& s, int pair) {
        if (s.his == 0 || s.his == 9999)
            return true;
        auto f = takesOfBook.find(&b);
        if (f == takesOfBook.end()) {
            const clsFilter filter = clsFilter::LogOwnerFilter(m_session, b.name);
            f = takesOfBook.insert(&b, {filter.Band().trimmed(), filter.Mode(), {}});
        }
        if (f->byPair.size() <= size_t(pair))
            f->byPair.resize(size_t(pair) + 1, -1);
        signed char& takes = f->byPair[size_t(pair)];
        if (takes < 0) {
            takes = (b.rule != Rule::Band || QsoText::same(clsQSO::ShownBand(s.band), b.band)) && BookFilterRules::Accepts(f->band, f->mode, s.band, s.mode)
                        ? 1
                        : 0;
        }
        return takes != 0;
    };
    // A pair book is posted the QSOs with a mobile worked alone: a QSO with none before and
    // after the change, which holds no pair, leaves its rows as they stand.
    auto pairsUntouched = [&](UnitKeys& u, const ChangedQso& c) {
        if (!u.pairs || IsMobile(c.before.operationHis) || IsMobile(c.after.operationHis))
            return false;
        if (!c.entryTableCounties)
            return c.entryCounties.isEmpty() && !c.entryStation && !c.entryTransmitted;
        return std::none_of(c.entryTableCounties->cbegin(), c.entryTableCounties->cend(),
                            [&](const QPair<QString, qint64>& entry) { return holdsIn(c, u, entry.second); });
    };
    auto unitTakes = [&](UnitKeys& u, const ChangedQso& c, int pairBefore, int pairAfter) {
        if (pairsUntouched(u, c))
            return false;
        if (!c.entryCounties.isEmpty() || c.entryStation || c.entryTransmitted)
            return true;
        return std::any_of(u.books.cbegin(), u.books.cend(),
                           [&](const Book* b) { return bookTakes(*b, c.before, pairBefore) || bookTakes(*b, c.after, pairAfter); });
    };
    for (const ChangedQso& c : changes) {
        const Moment before{c.before.moment, c.qsoId};
        const Moment after{c.after.moment, c.qsoId};
        const Moment m = std::min(before, after);
        changeDays = {c.before.moment.left(10), c.after.moment.left(10)};
        const int pairBefore = pairOf(c.before);
        const int pairAfter = pairOf(c.after);
        for (auto it = units.begin(); it != units.end(); ++it) {
            UnitKeys& u = it.value();
            if (!unitTakes(u, c, pairBefore, pairAfter))
                continue;
            for (const Book* b : u.books) {
                if (b->kind == Kind::CallKeyed) {
                    // A station's row holds the first of its QSOs to earn it: the station the
                    // QSO was of loses a row only where the QSO held it, and a deleted QSO earns
                    // none.
                    if (c.entryStation)
                        touch(u, true, c.before.callId, m);
                    if (!removed && !(c.entryStation && c.after.callId == c.before.callId))
                        touch(u, true, c.after.callId, m);
                    continue;
                }
                // Where the rows only fill, a deleted QSO whose entries the books told moves the
                // counties where it holds the unit's entries alone (below): at another county of
                // its own it was turned down or never offered, wrote nothing, and every later QSO
                // found the rows as they are without it.
                const bool heldOnly = removed && u.onlyFills && c.entryTableCounties;
                // The transmitted counties are mine only: a county where the QSO holds entries
                // of other books alone leaves theirs as they stand.
                const bool transmitted = b->kind == Kind::TransmittedCounty;
                if (!transmitted && !heldOnly) {
                    touch(u, false, c.before.his, m);
                    if (c.after.his != c.before.his)
                        touch(u, false, c.after.his, m);
                }
                if (!transmitted || c.entryTransmitted) {
                    for (qint64 county : c.entryCounties) {
                        if (holdsIn(c, u, county))
                            touch(u, false, county, m);
                    }
                }
                if (heldOnly)
                    continue;
                const bool mineBefore = creditsMine(*b, c.before);
                if (mineBefore)
                    touch(u, false, c.before.mine, m, true);
                if (creditsMine(*b, c.after) && !(mineBefore && c.after.mine == c.before.mine))
                    touch(u, false, c.after.mine, m, true);
            }
        }
    }

    if (m_posting)
        throw std::runtime_error("The books are being changed already; a repost cannot start inside a posting");

    // The books that rank a county's QSOs by their cards first take a card above the QSOs' order,
    // which posting again oldest first does not: the counties the changes reach are ranked again
    // by those books' own rule once the others are posted. A changed QSO on no card can take a
    // row from no holder by its card, and comes after every holder from before its moment: where
    // no changed QSO is on a card, only the rows the repost takes out are ranked again.
    // The same holds county by county: a county no changed QSO on a card reaches has only its
    // rows taken out ranked again.
    QList<const Book*> cardRanked;
    QSet<qint64> cardCounties;
    QSet<qint64> cardedChangeCounties; // the counties changed QSOs on a card reach
    if (LogTableCache::exists(log, QStringLiteral("MRC - Data"))) {
        SqliteStatement carded = log.prepare(QStringLiteral("SELECT 1 FROM [MRC - Data] WHERE [QSO ID] = ? LIMIT 1"));
        for (const ChangedQso& c : changes) {
            carded.bindAll({c.qsoId});
            if (carded.step()) {
                for (qint64 county : {c.before.his, c.before.mine, c.after.his, c.after.mine})
                    cardedChangeCounties.insert(county);
                for (qint64 county : c.entryCounties)
                    cardedChangeCounties.insert(county);
            }
            carded.reset();
        }
    }
    auto rowTakenOut = [&](const Book& b, qint64 county) {
        if (BookRebuild::RanksByCards(b))
            cardCounties.insert(county);
    };
    // The days of the changes; none (every book) when a stored date is no plain day.
    QSet<QDate> cardDays;
    bool plainDays = true;
    for (const ChangedQso& c : changes) {
        for (const QString& at : {c.before.moment, c.after.moment}) {
            const QDate day = StoredDayText::dayOf(at);
            plainDays = plainDays && day.isValid();
            cardDays.insert(day);
        }
    }
    if (!plainDays)
        cardDays.clear();
    for (const UnitKeys& u : std::as_const(units)) {
        for (const Book* b : u.books) {
            if (!BookRebuild::RanksByCards(*b))
                continue;
            cardRanked << b;
            for (auto k = u.from.cbegin(); !cardedChangeCounties.isEmpty() && k != u.from.cend(); ++k) {
                if (!k.key().first && cardedChangeCounties.contains(k.key().second))
                    cardCounties.insert(k.key().second);
            }
        }
    }
    // Where the changes moved the QSOs to other stations alone, every other QSO keeps its card
    // and its place: a county's row goes to the best of its holder before the repost and the
    // changed QSOs, which the ranking is told with the rows as they stood. So many changed QSOs
    // that they would not fit one statement's values have their counties ranked whole.
    constexpr qsizetype MostRankedChanges = 10000;
    const bool stationsAlone = fields == StationField && changes.size() <= MostRankedChanges;
    QHash<const Book*, QList<BookRebuild::HeldRow>> cardHeldBefore;
    auto rankByCards = [&] {
        if (cardRanked.isEmpty() || cardCounties.isEmpty())
            return;
        if (m_late)
            m_late->ranked = true;
        BookRebuild rebuild(m_session);
        if (stationsAlone) {
            QSet<qint64> moved;
            for (const ChangedQso& c : changes)
                moved.insert(c.qsoId);
            rebuild.RankCountiesByCardsAfterStationChanges(cardRanked, cardCounties, cardDays, cardHeldBefore, moved);
        } else {
            rebuild.RankCountiesByCards(cardRanked, cardCounties, cardDays);
        }
        for (const Book* b : std::as_const(cardRanked))
            forgetRunCounties(b->table);
    };

    Transaction tx(log);
    const qint64 changesBefore = sqlite3_total_changes64(log.handle());
    if (stationsAlone) {
        // Those rows at the counties of each book's keys, read before any is written (by the
        // book's index of counties).
        for (const UnitKeys& u : std::as_const(units)) {
            QList<qint64> counties;
            for (auto k = u.from.cbegin(); k != u.from.cend(); ++k) {
                if (!k.key().first)
                    counties << k.key().second;
            }
            for (const Book* b : u.books) {
                if (!BookRebuild::RanksByCards(*b))
                    continue;
                QList<BookRebuild::HeldRow>& held = cardHeldBefore[b];
                SqliteStatement rows = log.prepare(QStringLiteral("SELECT j.value, b.[QSO ID] FROM json_each(?) AS j CROSS JOIN %1 AS b WHERE b.[County ID] = j.value")
                                                       .arg(SchemaNames::QuoteTableName(b->table)));
                rows.bindAll({clsQSO::JsonIds(counties)});
                while (rows.step())
                    held.append({rows.integer(0), sqlite3_column_type(rows.handle(), 1) == SQLITE_INTEGER ? rows.integer(1) : 0});
            }
        }
    }
    // Rows that can differ lose what QSOs from the moment on gave them (all of it, in books
    // whose later QSOs can move an earlier entry); each key's QSOs from then on are posted to
    // those books again.
    // What a key's QSOs are offered to a book again: every changed QSO of the key, and the
    // others from a moment on, or (a single-slot row no unchanged QSO can newly earn) one
    // kept holder only.
    struct Need
    {
        const Book* book;
        Moment from; // empty: from the key's first QSO
        bool changedOnly = false;
        QSet<qint64> keep;
        QDate onlyDay; // valid: the QSOs of this day alone
        QSet<QString> bands; // not empty: the QSOs on these bands (as keys) alone
        // A single-slot row: the first QSO to earn it keeps it, so once it is written again no
        // later QSO is offered.
        bool untilFilled = false;
    };
    QHash<qint64, Moment> changedBefore;
    QSet<qint64> changedIds;
    for (const ChangedQso& c : changes) {
        changedIds.insert(c.qsoId);
        changedBefore.insert(c.qsoId, Moment{c.before.moment, c.qsoId});
    }
    // The QSO rows stand still while the book rows are taken out: each holder's moment is read
    // once, however many books of its counties it holds.
    QHash<qint64, Moment> moments;
    auto momentAt = [&](qint64 qsoId) {
        auto known = moments.constFind(qsoId);
        if (known == moments.constEnd())
            known = moments.insert(qsoId, momentOf(qsoId));
        return *known;
    };
    // The moments of many holders at hand are read together.
    auto readMoments = [&](const QList<qint64>& holders) {
        QList<qint64> unknown;
        for (qint64 holder : holders) {
            if (!moments.contains(holder) && !changedIds.contains(holder))
                unknown << holder;
        }
        const QHash<qint64, Moment> read = momentsOf(unknown);
        for (auto it = read.cbegin(); it != read.cend(); ++it)
            moments.insert(it.key(), it.value());
    };
    // Rows taken out that come back when the repost leaves their county without a row.
    struct PutBack
    {
        const Book* book;
        qint64 county;
        SavedRow row;
    };
    std::vector<PutBack> putBackUnlessFilled;
    QHash<qint64, QList<Need>> countyNeeds;
    QHash<qint64, QList<Need>> stationNeeds;
    QSet<qint64> explicitIds;
    auto need = [&](bool station, qint64 id, const Need& n) {
        (station ? stationNeeds : countyNeeds)[id].append(n);
        explicitIds.unite(n.keep);
    };
    // 5 Band: slot n is the county's first QSO on preference band n, earned by its band alone;
    // each slot is judged as a single-slot row.
    auto fiveBandNeed = [&](const Book& b, qint64 county, const Moment& from) -> std::optional<Need> {
        const QString table = SchemaNames::QuoteTableName(b.table);
        QStringList columns;
        for (int k = 1; k <= b.slotCount; ++k)
            columns << SchemaNames::QuoteColumnName(b.slotColumn(k));
        RecordSet row = log.query(QStringLiteral("SELECT rowid AS [Row Key], %1 FROM %2 WHERE [County ID] = ?").arg(columns.join(QStringLiteral(", ")), table), {county});
        Need n{&b, Moment{}, true, {}};
        if (row.recordCount() == 0)
            return n;
        if (row.recordCount() > 1) {
            trimFrom(b, county, from.at, from.qsoId);
            return Need{&b, from, false, {}};
        }
        row.moveFirst();
        QVariantList kept;
        bool cleared = false;
        bool open = false;
        std::optional<Moment> earliestFrom;
        for (int k = 1; k <= b.slotCount; ++k) {
            const QVariant v = row.value(k);
            if (v.isNull()) {
                open = true;
                kept << QVariant();
                continue;
            }
            const qint64 holder = qAbs(v.toLongLong());
            if (changedIds.contains(holder)) {
                const Moment old = changedBefore.value(holder);
                if (!earliestFrom || old < *earliestFrom)
                    earliestFrom = old;
            } else if (momentAt(holder) < from) {
                kept << v;
                continue;
            } else {
                n.keep.insert(holder);
            }
            open = true;
            cleared = true;
            kept << QVariant();
        }
        if (!open)
            return std::nullopt;
        if (cleared) {
            forgetRunCounties(b.table);
            if (std::all_of(kept.begin(), kept.end(), [](const QVariant& v) { return v.isNull(); })) {
                log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table), {county});
            } else {
                QStringList sets;
                for (const QString& c : columns)
                    sets << c + QStringLiteral(" = ?");
                kept << row.number(QStringLiteral("Row Key"));
                log.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), kept);
            }
        }
        if (earliestFrom) {
            n.changedOnly = false;
            n.from = *earliestFrom;
        }
        return n;
    };
    // Whether the key's rows in the tables hold unchanged QSOs from before the moment alone. A
    // later QSO can move or replace an entry of these books only by taking one itself, and an
    // entry it took stays with it or goes to a later QSO still: rows that name no QSO from the
    // moment on are the rows posting had left there at the moment, and posting the QSOs from the
    // moment on, oldest first, gives the rest.
    // Each table's QSO columns and the statement that reads a county's, made once a repost (no
    // table is made or changed in shape while it runs); none where the table has no QSO column.
    std::map<QString, std::optional<std::pair<SqliteStatement, int>>> heldColumns;
    auto heldBefore = [&](const QStringList& tables, qint64 key, const Moment& from) {
        for (const QString& table : tables) {
            auto known = heldColumns.find(table);
            if (known == heldColumns.end()) {
                QStringList columns;
                for (const QString& column : log.columnNames(table)) {
                    if (column.startsWith(QLatin1String("QSO ID"), Qt::CaseInsensitive))
                        columns << SchemaNames::QuoteColumnName(column);
                }
                known = heldColumns.emplace(table, std::nullopt).first;
                if (!columns.isEmpty())
                    known->second.emplace(log.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE [County ID] = ?")
                                                   .arg(columns.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(table))),
                                   int(columns.size()));
            }
            if (!known->second)
                return false;
            SqliteStatement& rows = known->second->first;
            const int columns = known->second->second;
            rows.bindAll({key});
            struct Reset
            {
                SqliteStatement& st;
                ~Reset() { st.reset(); }
            } reset{rows};
            while (rows.step()) {
                for (int c = 0; c < columns; ++c) {
                    const QVariant v = rows.value(c);
                    if (v.isNull())
                        continue;
                    const qint64 holder = qAbs(v.toLongLong());
                    if (changedIds.contains(holder) || !(momentAt(holder) < from))
                        return false;
                }
            }
        }
        return true;
    };
    // 5 Mode: a county's row holds the first QSO of each mode its slots do not already hold, so
    // of the QSOs from the moment on only the first of each mode (as a key) can take a slot
    // freed there: a later QSO of a mode finds its mode's first either in a slot or turned
    // down for good (the slots only fill). Those QSOs alone are posted again, oldest first; a
    // QSO reaches the county as posting gives it: as his county, or as mine while either side
    // is mobile, and through the book's filter. Once the QSOs found fill the row's free slots,
    // no later QSO can take one: the county's QSOs are read from the moment on a stretch of
    // days at a time, by the index of the county and the date, and no further than that.
    auto fiveModeNeed = [&](const Book& b, qint64 county, const Moment& from) {
        Need n{&b, Moment{}, true, {}};
        const clsFilter filter = clsFilter::LogOwnerFilter(m_session, b.name);
        const QString filterBand = filter.Band().trimmed();
        const QString filterMode = filter.Mode();
        QList<std::optional<QString>> cells = fiveModeCells(b, county);
        auto full = [&cells] { return std::none_of(cells.cbegin(), cells.cend(), [](const std::optional<QString>& c) { return !c; }); };
        struct Later
        {
            QString at;
            qint64 qsoId;
            QString mode;
            QString band;
            bool reaches;
        };
        QSet<QString> modes;
        // Takes the QSOs of a stretch in posting order; false once the row can take no more.
        auto take = [&](std::vector<Later>& later) {
            std::sort(later.begin(), later.end(), [](const Later& x, const Later& y) { return x.at != y.at ? x.at < y.at : x.qsoId < y.qsoId; });
            for (const Later& l : later) {
                if (l.at < from.at || (l.at == from.at && l.qsoId < from.qsoId))
                    continue;
                if (!l.reaches || !BookFilterRules::Accepts(filterBand, filterMode, l.band, l.mode))
                    continue;
                const QString key = QsoText::key(l.mode);
                if (!modes.contains(key)) {
                    modes.insert(key);
                    n.keep.insert(l.qsoId);
                }
                // As posting fills the row: the QSO takes the slot it would be given.
                if (const int k = FiveBandBooks::FreeModeSlot(cells, l.mode); k > 0)
                    cells[k - 1] = l.mode;
                if (full())
                    return false;
            }
            return true;
        };
        const QString moment = clsQSO::MomentSql();
        const QString columns = QStringLiteral("q.[QSO ID], q.[Mode], q.[Band], q.[Operation - Mine], q.[Operation - His], q.[County ID], q.[County ID - Mine], ") + moment;
        // A QSO of the county on both sides is read once, on his.
        const QString bothSides = QStringLiteral("SELECT %1 FROM [QSO - Master] AS q WHERE q.[County ID] = ?1 %2 UNION ALL "
                                                 "SELECT %1 FROM [QSO - Master] AS q WHERE q.[County ID - Mine] = ?1 AND q.[County ID] IS NOT ?1 %2");
        auto read = [&](SqliteStatement& rs) {
            std::vector<Later> later;
            while (rs.step()) {
                const qint64 mine = rs.value(6).toLongLong();
                const bool reaches = rs.value(5).toLongLong() == county
                                     || (mine == county && (BookFilterRules::IsMobile(rs.text(3)) || BookFilterRules::IsMobile(rs.text(4))));
                later.push_back({rs.text(7), rs.value(0).toLongLong(), rs.text(1), rs.text(2), reaches});
            }
            rs.reset();
            return later;
        };
        const QDate fromDay = StoredDayText::dayOf(from.at);
        if (!fromDay.isValid()) {
            // From a QSO of no day on: every QSO of the county comes after it.
            SqliteStatement rs = log.prepare(bothSides.arg(columns, QString()));
            rs.bindAll({county});
            std::vector<Later> later = read(rs);
            take(later);
            return n;
        }
        // A stored date that holds a day begins with it, so the texts from a day up to the next
        // hold that day's QSOs (and texts of no day, which come before every day).
        const QString last = log.scalar(QStringLiteral("SELECT max(d) FROM (SELECT max([Date]) AS d FROM [QSO - Master] WHERE [County ID] = ?1 "
                                                       "UNION ALL SELECT max([Date]) FROM [QSO - Master] WHERE [County ID - Mine] = ?1)"),
                                     {county})
                                 .toString();
        SqliteStatement stretch = log.prepare(bothSides.arg(columns, QStringLiteral("AND q.[Date] >= ?2 AND q.[Date] < ?3")));
        SqliteStatement rest = log.prepare(bothSides.arg(columns, QStringLiteral("AND q.[Date] >= ?2")));
        QDate day = fromDay;
        for (qint64 days = 8;; days *= 2) {
            const QDate until = day.addDays(days);
            const QString lo = day.toString(Qt::ISODate);
            const QString hi = until.toString(Qt::ISODate);
            const bool lastStretch = !until.isValid() || hi > last || hi.size() != 10;
            SqliteStatement& rs = lastStretch ? rest : stretch;
            rs.bindAll(lastStretch ? QVariantList{county, lo} : QVariantList{county, lo, hi});
            std::vector<Later> later = read(rs);
            if (!take(later) || lastStretch)
                break;
            day = until;
        }
        return n;
    };
    // The bands (as keys) whose rows of my county a change can move in a book kept band by
    // band: those the changes of that county leave and enter. None where a change holds an entry
    // there though the county was its own neither before nor after, nor where no change has it
    // as its own: the county is then posted again whole.
    auto bandsMoved = [&](qint64 county) -> std::optional<QSet<QString>> {
        QSet<QString> bands;
        for (const ChangedQso& c : changes) {
            const bool before = c.before.mine == county;
            const bool after = c.after.mine == county;
            if (!before && !after && c.entryTransmitted && c.entryCounties.contains(county))
                return std::nullopt;
            if (before)
                bands.insert(QsoText::key(c.before.band));
            if (after)
                bands.insert(QsoText::key(c.after.band));
        }
        if (bands.isEmpty())
            return std::nullopt;
        return bands;
    };
    // A book's rows at the unit's keys, read together for all of them when the first key is
    // looked at: a key's rows change only while that key is looked at, after its own were read,
    // and none is added. For each key its rows (two at most are counted) and the first row's
    // holder; the moments of every holder are read with them. A book of stations also has the
    // stations that hold its award (a station without a row is reposted only then).
    struct KeyRows
    {
        qint64 rows = 0;
        qint64 holder = 0;
    };
    struct RowsAtKeys
    {
        QHash<qint64, KeyRows> keys;
        QSet<qint64> awardHolders;
    };
    std::map<const Book*, RowsAtKeys> rowsAtKeysOf;
    auto rowsAtKeys = [&](const Book& b, const UnitKeys& u) -> const RowsAtKeys& {
        auto known = rowsAtKeysOf.find(&b);
        if (known != rowsAtKeysOf.end())
            return known->second;
        RowsAtKeys& at = rowsAtKeysOf[&b];
        const bool stations = b.kind == Kind::CallKeyed;
        QList<qint64> keys;
        for (auto k = u.from.cbegin(); k != u.from.cend(); ++k) {
            if (k.key().first == stations)
                keys << k.key().second;
        }
        const QString keysJson = clsQSO::JsonIds(keys);
        QStringList columns;
        if (b.kind == Kind::MultiSlot) {
            for (int k = 1; k <= b.slotCount; ++k)
                columns << QStringLiteral("b.") + SchemaNames::QuoteColumnName(b.slotColumn(k));
        } else {
            columns << QStringLiteral("b.[QSO ID]");
        }
        // Each key's rows by the index of the key, as the key alone would find them.
        SqliteStatement rows = log.prepare(QStringLiteral("SELECT j.value, %1 FROM json_each(?) AS j CROSS JOIN %2 AS b WHERE b.%3 = j.value")
                                               .arg(columns.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(b.table), b.keyColumn()));
        rows.bindAll({keysJson});
        QList<qint64> holders;
        while (rows.step()) {
            KeyRows& r = at.keys[rows.integer(0)];
            for (int c = 1; c <= columns.size(); ++c) {
                const QVariant v = rows.value(c);
                if (!v.isNull())
                    holders << qAbs(v.toLongLong());
            }
            if (r.rows++ == 0)
                r.holder = qAbs(rows.value(1).toLongLong());
            r.rows = qMin<qint64>(r.rows, 2);
        }
        readMoments(holders);
        if (stations) {
            // By the stations' few awards, as trimFrom asks of one.
            SqliteStatement awards = log.prepare(QStringLiteral("SELECT DISTINCT j.value FROM json_each(?) AS j CROSS JOIN [Worked all Counties] AS w "
                                                                "WHERE w.[Call ID] = j.value AND +w.[Award ID] = ?"));
            awards.bindAll({keysJson, b.detail.toInt()});
            while (awards.step())
                at.awardHolders.insert(awards.integer(0));
        }
        return at;
    };
    const QString ownLetter = ownUsaPaLetter();
    // The changed QSOs as one bound JSON array, made when first asked for.
    QString changedList;
    for (auto it = units.cbegin(); it != units.cend(); ++it) {
        const UnitKeys& u = it.value();
        const bool whole = std::any_of(u.books.begin(), u.books.end(), [](const Book* b) { return b->traits().neverFinal; });
        for (auto k = u.from.cbegin(); k != u.from.cend(); ++k) {
            const bool station = k.key().first;
            const qint64 id = k.key().second;
            const Moment& from = k.value();
            if (u.books.size() == 1 && u.books.first()->traits().pairs) {
                // A county keeps its first pair, found among the QSOs of one day: a pair of
                // unchanged QSOs from a day before the change's is final; otherwise the county's
                // QSOs from the change's day on are posted again.
                const Book* b = u.books.first();
                const QString table = SchemaNames::QuoteTableName(b->table);
                RecordSet pair = log.query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2] FROM %1 WHERE [County ID] = ?").arg(table), {id});
                const QString day = from.at.left(10);
                bool final = pair.recordCount() == 1;
                for (pair.moveFirst(); final && !pair.eof(); pair.moveNext()) {
                    for (const QString& column : {QStringLiteral("QSO ID - 1"), QStringLiteral("QSO ID - 2")}) {
                        const qint64 q = qAbs(pair.number(column));
                        final = final && q != 0 && !changedIds.contains(q) && momentAt(q).at.left(10) < day;
                    }
                }
                if (final)
                    continue;
                // A day's pair is found among that day's QSOs alone: the days no change leaves or
                // enters find what they found before. With no row, or a row held by unchanged
                // QSOs of a day after every day of the changes, the changes' days are posted
                // again alone, and the later row comes back when none of them finds a pair.
                const QSet<QString> days = u.days.value(k.key());
                QList<QDate> onlyDays;
                QString lastDay;
                for (const QString& text : days) {
                    const QDate d = QDate::fromString(text, Qt::ISODate);
                    if (!d.isValid()) {
                        onlyDays.clear();
                        break;
                    }
                    onlyDays << d;
                    lastDay = std::max(lastDay, text);
                }
                std::optional<SavedRow> later;
                bool byDays = !onlyDays.isEmpty() && pair.recordCount() <= 1;
                if (byDays && pair.recordCount() == 1) {
                    pair.moveFirst();
                    for (const QString& column : {QStringLiteral("QSO ID - 1"), QStringLiteral("QSO ID - 2")}) {
                        const qint64 q = qAbs(pair.number(column));
                        byDays = byDays && q != 0 && !changedIds.contains(q) && momentAt(q).at.left(10) > lastDay;
                    }
                    if (byDays)
                        later = savedRow(b->table, id);
                }
                log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table), {id});
                forgetRunCounties(b->table);
                if (byDays) {
                    for (const QDate& d : std::as_const(onlyDays))
                        need(station, id, {b, Moment{d.toString(Qt::ISODate), 0}, false, {}, d});
                    if (later)
                        putBackUnlessFilled.push_back({b, id, *later});
                    continue;
                }
                need(station, id, {b, Moment{day, 0}, false, {}});
                continue;
            }
            if (!station && u.books.size() == 1 && keptByBand(*u.books.first())) {
                // A county's rows kept band by band move on the bands the changes leave and
                // enter only: those rows are taken out, and the QSOs of those bands posted again.
                const Book* b = u.books.first();
                if (const std::optional<QSet<QString>> bands = bandsMoved(id)) {
                    if (changedList.isEmpty()) {
                        QStringList ids;
                        for (qint64 changed : changedIds)
                            ids << QString::number(changed);
                        changedList = QLatin1Char('[') + ids.join(QLatin1Char(',')) + QLatin1Char(']');
                    }
                    QVariantList values{id, changedList};
                    for (const QString& band : *bands)
                        values << band;
                    // A row goes with its QSO changed, gone, or on one of those bands.
                    log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ? AND (abs([QSO ID]) IN (SELECT value FROM json_each(?)) OR NOT EXISTS "
                                            "(SELECT 1 FROM [QSO - Master] AS q WHERE q.[QSO ID] = abs(%1.[QSO ID]) AND %2 NOT IN (%3)))")
                                 .arg(SchemaNames::QuoteTableName(b->table), QsoText::keySql(QStringLiteral("q.[Band]")), marks(bands->size())),
                             values);
                    forgetRunCounties(b->table);
                    Need n{b, Moment{}, false, {}};
                    n.bands = *bands;
                    need(station, id, n);
                    continue;
                }
            }
            if (whole) {
                // Reached by my county alone, the USA-PA books can change only by my self credit
                // in the book of my own prefix: none while an earlier QSO holds that row.
                if (!u.notMineOnly.contains(k.key()) && u.books.first()->traits().unit && !ownLetter.isEmpty()) {
                    const QVariant holder = log.scalar(QStringLiteral("SELECT abs([QSO ID]) FROM %1 WHERE [County ID] = ? LIMIT 1")
                                                           .arg(SchemaNames::QuoteTableName(QStringLiteral("Book - USA-PA - ") + ownLetter)),
                                                       {id});
                    if (!holder.isNull() && !changedIds.contains(holder.toLongLong()) && momentAt(holder.toLongLong()) < from)
                        continue;
                }
                QStringList tables;
                for (const Book* b : u.books) {
                    for (const QString& table : tablesTakenWith(*b)) {
                        if (!tables.contains(table, Qt::CaseInsensitive))
                            tables << table;
                    }
                }
                if (heldBefore(tables, id, from)) {
                    for (const Book* b : u.books)
                        need(station, id, {b, from, false, {}});
                    continue;
                }
                QSet<QString> cleared;
                for (const Book* b : u.books) {
                    for (const QString& table : tablesTakenWith(*b)) {
                        if (cleared.contains(table.toLower()))
                            continue;
                        cleared.insert(table.toLower());
                        log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(table)), {id});
                        forgetRunCounties(table);
                    }
                    need(station, id, {b, Moment{}, false, {}});
                }
                continue;
            }
            for (const Book* b : u.books) {
                if (b->traits().preferenceBandSlots) {
                    if (std::optional<Need> n = fiveBandNeed(*b, id, from))
                        need(station, id, *n);
                    continue;
                }
                if (b->kind == Kind::SingleSlot || b->kind == Kind::Series) {
                    // A QSO earns a single-slot row by its own fields alone: the first to earn it
                    // keeps it. Unchanged QSOs before the holder did not earn it, nor will they.
                    const QString table = SchemaNames::QuoteTableName(b->table);
                    // Whether the county has one row at most, and its holder: two rows are as
                    // many as this asks for.
                    const KeyRows held = rowsAtKeys(*b, u).keys.value(id);
                    const qint64 rows = held.rows;
                    const qint64 holder = held.holder;
                    if (rows <= 1) {
                        if (holder == 0) {
                            need(station, id, {b, Moment{}, true, {}});
                            continue;
                        }
                        if (!changedIds.contains(holder)) {
                            if (momentAt(holder) < from)
                                continue;
                            log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table), {id});
                            forgetRunCounties(b->table);
                            rowTakenOut(*b, id);
                            need(station, id, {b, Moment{}, true, {holder}});
                            continue;
                        }
                        log.exec(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(table), {id});
                        forgetRunCounties(b->table);
                        rowTakenOut(*b, id);
                        Need n{b, changedBefore.value(holder), false, {}};
                        n.untilFilled = true;
                        need(station, id, n);
                        continue;
                    }
                }
                const bool fiveMode = b->rule == Rule::FiveMode && !station;
                // A deleted QSO that holds no slot of a 5 Mode row changed nothing there: a QSO
                // turned down leaves the row as it found it, for every later QSO as well.
                if (fiveMode && removed && !fiveModeHolds(*b, id, changedIds))
                    continue;
                if (b->kind == Kind::MultiSlot || b->kind == Kind::CallKeyed) {
                    const RowsAtKeys& at = rowsAtKeys(*b, u);
                    // A station with no row of a book whose award it never held has none to
                    // trim, and takes none (as trimFrom finds).
                    if (b->kind == Kind::CallKeyed && !at.keys.contains(id) && !at.awardHolders.contains(id))
                        continue;
                }
                bool took = false;
                if (!trimFrom(*b, id, from.at, from.qsoId, &took, momentAt))
                    continue;
                if (took)
                    rowTakenOut(*b, id);
                // A slot row (or a station's row) only fills: a QSO it turned down finds it no
                // emptier later. Where it kept every entry, it turned down each QSO from the
                // moment on, and an entry of a changed QSO leaves them turned down: the changed
                // QSOs alone are offered to it.
                if (!took && (b->kind == Kind::MultiSlot || b->kind == Kind::CallKeyed)) {
                    need(station, id, {b, Moment{}, true, {}});
                    continue;
                }
                Need n = fiveMode ? fiveModeNeed(*b, id, from) : Need{b, from, false, {}};
                // A station's row holds the first of its QSOs to earn it: once one from the
                // moment on has earned it again, the station's later QSOs leave it as it is.
                n.untilFilled = b->kind == Kind::CallKeyed;
                need(station, id, n);
            }
        }
    }
    // A QSO logged late whose rows were all left as they stand, each taking no QSO but the
    // changed ones, finds the books as posting in order would: it is posted as any QSO is, by
    // its caller.
    auto alone = [](const QHash<qint64, QList<Need>>& needs) {
        return std::all_of(needs.cbegin(), needs.cend(), [](const QList<Need>& list) {
            return std::all_of(list.cbegin(), list.cend(), [](const Need& n) {
                return n.changedOnly && n.keep.isEmpty() && n.bands.isEmpty() && !n.onlyDay.isValid() && !n.untilFilled;
            });
        });
    };
    const bool lateAlone = m_late && changedIds.contains(m_late->qsoId) && sqlite3_total_changes64(log.handle()) == changesBefore
                           && cardCounties.isEmpty() && putBackUnlessFilled.empty() && alone(countyNeeds) && alone(stationNeeds);
    // A row no QSO holds yet (a county first earned by the change) still needs the changed QSOs
    // posted again, though no other QSO is.
    if ((countyNeeds.isEmpty() && stationNeeds.isEmpty()) || lateAlone) {
        rankByCards();
        forgetRunRows();
        tx.commit();
        if (!cardRanked.isEmpty() && !cardCounties.isEmpty())
            needsChanged();
        return;
    }
    for (qint64 id : changedIds)
        explicitIds.insert(id);


    // Every QSO of the keys that a book can be offered, oldest first: on each side a key reaches
    // books by (the county worked, my county, the station), its QSOs from the earliest moment a
    // need of a book reached that way takes QSOs from, of the bands and modes those books take;
    // and the QSOs named.
    enum Side { His, Mine, Station, Sides };
    // What a need's book can take of the key's QSOs, as a condition on q (empty: any QSO): its
    // filter's band and mode, the band of a band book, the bands of a book kept band by band.
    // Posting passes by the filter for a DX or no-county QSO (Master Gold, my transmitted
    // county), so such QSOs pass the filter's part here too. Alike conditions share an index;
    // index 0 takes any QSO.
    std::vector<SqlCondition> takes{SqlCondition{}};
    QHash<QString, int> takesIndex;
    QHash<const Book*, SqlCondition> filterOf;
    auto takesOf = [&](const Need& n) {
        auto known = filterOf.constFind(n.book);
        if (known == filterOf.constEnd()) {
            const clsFilter filter = clsFilter::LogOwnerFilter(m_session, n.book->name);
            SqlCondition c = BookFilterRules::Condition(filter.Band().trimmed(), filter.Mode());
            if (!c.sql.isEmpty())
                c.sql = QStringLiteral("((") + c.sql + QStringLiteral("1) OR q.[County ID] IN (0, 9999))");
            known = filterOf.insert(n.book, c);
        }
        QStringList parts;
        QVariantList values;
        if (!known->sql.isEmpty()) {
            parts << known->sql;
            values << known->values;
        }
        if (n.book->rule == Rule::Band) {
            const SqlCondition band = BookFilterRules::BandBookCondition(n.book->band);
            parts << band.sql;
            values << band.values;
        }
        if (!n.bands.isEmpty()) {
            parts << QStringLiteral("%1 IN (%2)").arg(QsoText::keySql(QStringLiteral("q.[Band]")), marks(n.bands.size()));
            QStringList keys(n.bands.cbegin(), n.bands.cend());
            keys.sort();
            for (const QString& k : keys)
                values << k;
        }
        if (parts.isEmpty())
            return 0;
        SqlCondition c{QStringLiteral("(") + parts.join(QStringLiteral(" AND ")) + QStringLiteral(")"), values};
        QStringList texts{c.sql};
        for (const QVariant& v : values)
            texts << v.toString();
        const QString identity = texts.join(QChar(0x1f));
        const auto found = takesIndex.constFind(identity);
        if (found != takesIndex.constEnd())
            return *found;
        takes.push_back(c);
        return int(takesIndex.insert(identity, int(takes.size() - 1)).value());
    };
    // The moments a key's QSOs are read from and, where needs take the QSOs of one day alone,
    // before which they are read (empty: to the end of the log); for each condition the key's
    // needs take QSOs by, the spans that reach one another joined, and days apart kept apart, so
    // the QSOs between them are not read.
    struct Span
    {
        QString from;
        QString until;
    };
    std::array<QHash<qint64, QMap<int, QList<Span>>>, Sides> spanOf;
    auto reach = [&](Side side, qint64 key, const Need& n) {
        if (n.changedOnly)
            return;
        const QString until = n.onlyDay.isValid() ? n.onlyDay.addDays(1).toString(Qt::ISODate) : QString();
        QList<Span>& spans = spanOf[side][key][takesOf(n)];
        for (Span& it : spans) {
            const bool apart = !until.isEmpty() && !it.until.isEmpty() && (until < it.from || it.until < n.from.at);
            if (apart)
                continue;
            if (n.from.at < it.from)
                it.from = n.from.at;
            if (until.isEmpty() || it.until.isEmpty())
                it.until.clear();
            else if (it.until < until)
                it.until = until;
            return;
        }
        spans.append(Span{n.from.at, until});
    };
    for (auto it = countyNeeds.cbegin(); it != countyNeeds.cend(); ++it) {
        for (const Need& n : *it) {
            if (n.book->kind != Kind::TransmittedCounty)
                reach(His, it.key(), n);
            if (n.book->traits().mine != BookCatalogue::MyCounty::Never)
                reach(Mine, it.key(), n);
        }
    }
    for (auto it = stationNeeds.cbegin(); it != stationNeeds.cend(); ++it) {
        for (const Need& n : *it)
            reach(Station, it.key(), n);
    }
    // A span that another span of its condition holds would read none of the key's QSOs that one
    // does not (the days of one change each, below a change from an earlier moment on): the
    // spans are taken from the earliest, the longest first, and one held by those before it goes.
    // A span from a moment of no day reads no stored date and stays.
    for (auto& side : spanOf) {
        for (QMap<int, QList<Span>>& spans : side) {
            for (QList<Span>& list : spans) {
                if (list.size() < 2)
                    continue;
                std::vector<qsizetype> order(size_t(list.size()));
                std::iota(order.begin(), order.end(), 0);
                std::sort(order.begin(), order.end(), [&list](qsizetype x, qsizetype y) {
                    const Span& a = list.at(x);
                    const Span& b = list.at(y);
                    if (a.from != b.from)
                        return a.from < b.from;
                    if (a.until.isEmpty() != b.until.isEmpty())
                        return a.until.isEmpty();
                    return b.until < a.until;
                });
                std::vector<bool> held(size_t(list.size()), false);
                bool open = false; // a span taken so far reads to the end
                QString until;     // else the latest end of those taken
                for (size_t i = 0; i < order.size(); ++i) {
                    const Span& s = list.at(order[i]);
                    if (i > 0 && (open || (!s.until.isEmpty() && s.until <= until)) && StoredDayText::dayOf(s.from).isValid())
                        held[size_t(order[i])] = true;
                    if (s.until.isEmpty())
                        open = true;
                    else if (until < s.until)
                        until = s.until;
                }
                QList<Span> kept;
                for (qsizetype i = 0; i < list.size(); ++i) {
                    if (!held[size_t(i)])
                        kept.append(list.at(i));
                }
                list = std::move(kept);
            }
        }
    }
    // A span of any QSO that holds a conditioned span's QSOs leaves nothing to it.
    for (auto& side : spanOf) {
        for (QMap<int, QList<Span>>& spans : side) {
            const auto any = spans.constFind(0);
            if (any == spans.constEnd())
                continue;
            for (auto c = spans.begin(); c != spans.end(); ++c) {
                if (c.key() == 0)
                    continue;
                c->removeIf([&](const Span& s) {
                    return std::any_of(any->cbegin(), any->cend(), [&](const Span& a) {
                        return !(s.from < a.from) && (a.until.isEmpty() || (!s.until.isEmpty() && s.until <= a.until));
                    });
                });
            }
        }
    }
    // Each key's QSOs are found by its own index, the moments asked beside it: one statement for
    // each side, condition and kind of span, made once and run for every key of it, so none
    // grows with the number of keys. Read whole before the first posting writes, each row once
    // into what the books read, then put in posting order.
    struct Reposted
    {
        clsQSO::Stored row;
        Moment at;
    };
    // Rows stay where they were read (a QSO row is large); the posting order is kept beside them.
    std::deque<Reposted> reposted;
    std::vector<const Reposted*> postingOrder;
    {
        const QString moment = clsQSO::MomentSql();
        const std::array<QString, Sides> keyColumns{QStringLiteral("q.[County ID]"), QStringLiteral("q.[County ID - Mine]"), QStringLiteral("q.[Call ID]")};
        QSet<qint64> read;
        auto take = [&](SqliteStatement& rs) {
            while (rs.step()) {
                // A QSO of more than one key is read once: its ID tells.
                const qint64 id = clsQSO::StoredQsoIdOf(rs);
                if (read.contains(id))
                    continue;
                read.insert(id);
                reposted.push_back({clsQSO::StoredOf(rs), Moment{rs.text(clsQSO::StoredColumns), id}});
            }
            rs.reset();
        };
        // A county's QSOs from a moment of a day on are those whose stored date begins with
        // that day or a later one: its text from the day on (and, before a day, below it) bounds
        // them by the index of the county and the date, so a busy county's earlier days are never
        // read. A station has no such index; a moment of no day bounds nothing.
        std::map<std::tuple<int, int, bool, bool>, SqliteStatement> statements;
        for (int side = 0; side < Sides; ++side) {
            for (auto it = spanOf[side].cbegin(); it != spanOf[side].cend(); ++it) {
                for (auto c = it->cbegin(); c != it->cend(); ++c) {
                    for (auto s = c->cbegin(); s != c->cend(); ++s) {
                        const SqlCondition& condition = takes[size_t(c.key())];
                        const bool open = s->until.isEmpty();
                        const QDate fromDay = side == Station ? QDate() : StoredDayText::dayOf(s->from);
                        const bool byDate = fromDay.isValid();
                        const std::tuple<int, int, bool, bool> kind{side, c.key(), open, byDate};
                        auto st = statements.find(kind);
                        if (st == statements.end()) {
                            QString where = QStringLiteral("WHERE %1 = ? AND %2 >= ?").arg(keyColumns[size_t(side)], moment);
                            if (!open)
                                where += QStringLiteral(" AND %1 < ?").arg(moment);
                            if (byDate) {
                                where += QStringLiteral(" AND q.[Date] >= ?");
                                if (!open)
                                    where += QStringLiteral(" AND q.[Date] < ?");
                            }
                            if (!condition.sql.isEmpty())
                                where += QStringLiteral(" AND ") + condition.sql;
                            st = statements.emplace(kind, log.prepare(clsQSO::StoredSelect(moment) + where)).first;
                        }
                        QVariantList values{it.key(), s->from};
                        if (!open)
                            values << s->until;
                        if (byDate) {
                            values << fromDay.toString(Qt::ISODate);
                            if (!open)
                                values << s->until;
                        }
                        values << condition.values;
                        st->second.bindAll(values);
                        take(st->second);
                    }
                }
            }
        }
        SqliteStatement named = log.prepare(clsQSO::StoredSelect(moment) + QStringLiteral("WHERE q.[QSO ID] = ?"));
        for (qint64 id : std::as_const(explicitIds)) {
            if (read.contains(id))
                continue;
            named.bindAll({id});
            take(named);
        }
        postingOrder.reserve(reposted.size());
        for (const Reposted& r : reposted)
            postingOrder.push_back(&r);
        std::sort(postingOrder.begin(), postingOrder.end(), [](const Reposted* a, const Reposted* b) { return a->at < b->at; });
    }
    if (progress) {
        progress->setTaskCaption(QStringLiteral("Reposting: "));
        progress->setProgressMax(int(reposted.size()));
    }
    LoggingState& state = LoggingState::of(m_session);
    std::optional<PostingRun> run;
    if (!m_run)
        run.emplace(*this);
    else
        // A run open around the repost (an import's) knows rows as they were before they were
        // taken out.
        forgetRunRows();
    // Each key's needs as a QSO is offered to them: those of one day alone found by the QSO's day.
    struct KeyOffers
    {
        QList<const Need*> any;
        QHash<QDate, QList<const Need*>> byDay;
    };
    auto offersOf = [](const QHash<qint64, QList<Need>>& needs) {
        QHash<qint64, KeyOffers> offers;
        for (auto it = needs.cbegin(); it != needs.cend(); ++it) {
            KeyOffers& o = offers[it.key()];
            for (const Need& n : *it) {
                if (n.onlyDay.isValid())
                    o.byDay[n.onlyDay].append(&n);
                else
                    o.any.append(&n);
            }
        }
        return offers;
    };
    const QHash<qint64, KeyOffers> countyOffers = offersOf(countyNeeds);
    const QHash<qint64, KeyOffers> stationOffers = offersOf(stationNeeds);
    // A hook put in front of this engine is given the postings.
    QsoBookPosting& hook = state.books();
    clsQSO qso;
    int position = 0;
    // The single-slot rows written again, and those the QSO being posted is offered to.
    QSet<QPair<const Book*, qint64>> filled;
    QList<QPair<const Book*, qint64>> toFill;
    RepostOffer only;
    for (const Reposted* posted : postingOrder) {
        const Reposted& r = *posted;
        only.clear();
        toFill.clear();
        const Moment& at = r.at;
        // A QSO reaches a county's row of a book as the county worked or as mine; a book
        // offered a county it never writes for the QSO would only be asked again for nothing.
        // A band book takes a QSO of its own band only, as its own and as my county's credit.
        const QString band = r.row.band.isNull() ? QString() : r.row.band.toString();
        // The QSO's day, read once for all the needs of its keys that ask for one.
        std::optional<QDate> day;
        const auto dayOfQso = [&] {
            if (!day)
                day = clsQSO::StoredDay(r.row.date);
            return *day;
        };
        auto offer = [&](const QHash<qint64, KeyOffers>& needs, qint64 key, Side side) {
            const auto found = needs.constFind(key);
            if (found == needs.constEnd())
                return;
            const bool changed = changedIds.contains(at.qsoId);
            const bool county = side != Side::Station;
            auto offerTo = [&](const Need& n) {
                if (side == Side::His && n.book->kind == Kind::TransmittedCounty)
                    return;
                if (side == Side::Mine && n.book->traits().mine == BookCatalogue::MyCounty::Never)
                    return;
                if (n.onlyDay.isValid() && dayOfQso() != n.onlyDay)
                    return;
                if (n.book->rule == Rule::Band && !QsoText::same(clsQSO::ShownBand(band), n.book->band))
                    return;
                if (!n.bands.isEmpty() && !n.bands.contains(QsoText::key(band)))
                    return;
                if (n.untilFilled && filled.contains({n.book, key}))
                    return;
                if (changed || n.keep.contains(at.qsoId) || (!n.changedOnly && !(at < n.from))) {
                    if (county)
                        only.offer(n.book, key);
                    else
                        only.of(n.book);
                    if (n.untilFilled)
                        toFill.append({n.book, key});
                }
            };
            for (const Need* n : found->any)
                offerTo(*n);
            if (!found->byDay.isEmpty()) {
                const auto ofDay = found->byDay.constFind(dayOfQso());
                if (ofDay != found->byDay.constEnd()) {
                    for (const Need* n : *ofDay)
                        offerTo(*n);
                }
            }
        };
        offer(countyOffers, r.row.countyIdHis, Side::His);
        offer(countyOffers, r.row.countyIdMine, Side::Mine);
        offer(stationOffers, r.row.callId, Side::Station);
        // A changed QSO's settled counties take from every book what posting gives them.
        if (!settled.isEmpty() && changedIds.contains(at.qsoId)) {
            const bool his = settled.contains(r.row.countyIdHis);
            const bool mine = settled.contains(r.row.countyIdMine);
            for (const Book* b : books) {
                if (!his && !mine)
                    break;
                if (b->kind == Kind::CallKeyed)
                    continue;
                if (his && b->kind != Kind::TransmittedCounty)
                    only.offer(b, r.row.countyIdHis);
                if (mine && b->traits().mine != BookCatalogue::MyCounty::Never)
                    only.offer(b, r.row.countyIdMine);
            }
        }
        // A QSO logged late is posted whatever it is offered: its saved-QSO lines name it.
        const bool late = m_late && m_late->qsoId == at.qsoId;
        if (only.isEmpty() && !late)
            continue;
        // A new QSO an import held back was given to no hook.
        const bool held = m_heldUnposted && m_heldUnposted->remove(at.qsoId);
        qso.ReadStored(r.row);
        // Through the session's posting hook, as every repost of the QSO store posts. The books
        // ask the user about a changed QSO only, never about the others posted again.
        m_onlyBooks = &only;
        const std::optional<qint64> outer = state.repostingFor;
        state.repostingFor = changedIds.contains(qso.QSOID()) ? qso.QSOID() : 0;
        struct Reset
        {
            const RepostOffer*& only;
            std::optional<qint64>& reposting;
            std::optional<qint64> outer;
            ~Reset()
            {
                only = nullptr;
                reposting = outer;
            }
        } reset{m_onlyBooks, state.repostingFor, outer};
        // This engine posts within the repost's own transaction (a failure rolls all of it
        // back); a hook put in front of it is given the posting, but for a QSO logged late,
        // which the hook was given already.
        if (&hook == this || late || held) {
            m_posting = true;
            struct Done
            {
                bool& posting;
                ~Done() { posting = false; }
            } done{m_posting};
            const HeldQso held(*this, qso);
            const bool show = late && m_late->showDialog;
            storeRun(QStringLiteral("PostAll"), show, true, [&] { postAllInTransaction(show, nullptr); }, false);
            if (late)
                m_late->posted = true;
        } else {
            hook.PostAll(qso);
        }
        for (const QPair<const Book*, qint64>& row : std::as_const(toFill)) {
            if (!log.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ? LIMIT 1").arg(SchemaNames::QuoteTableName(row.first->table), row.first->keyColumn()),
                            {row.second})
                     .isNull())
                filled.insert(row);
        }
        ++position;
        if (progress) {
            progress->setProgressValue(position);
            progress->yieldIfDue();
        }
    }
    for (const PutBack& p : putBackUnlessFilled) {
        const QString table = SchemaNames::QuoteTableName(p.book->table);
        if (!log.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE [County ID] = ? LIMIT 1").arg(table), {p.county}).isNull())
            continue;
        QStringList columns;
        for (const QString& c : p.row.columns)
            columns << SchemaNames::QuoteColumnName(c);
        log.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks(columns.size())), p.row.values);
        forgetRunCounties(p.book->table);
    }
    rankByCards();
    forgetRunRows();
    tx.commit();
    needsChanged();
}

namespace {

// Whether a QSO the log held before an import comes after a QSO, as posting orders them, at one
// key of it (a county or a station), as SQL: ?1 the QSO's moment, ?2 its QSO ID, ?3 its day, ?4
// the first QSO ID the log did not hold, ?keyMark the key. A QSO of a later day begins its stored
// date with that day, so the index of the key and the date finds the few QSOs from the QSO's day
// on; their moments are then compared. A QSO of no day (byDay false) comes before every day.
// With byDayAlone the QSOs from the day on are found by the date's own index and the key is
// compared in each: the way for a key with no index of its days (a station) when few QSOs of the
// log come from that day on. The moment and QSO ID are compared as one row value, so each QSO's
// moment is worked out once, not again for every QSO that does not come after.
QString laterQsoAt(const QString& keyColumn, int keyMark, bool byDay, bool byDayAlone = false)
{
    const QString unindexed = byDay && byDayAlone ? QStringLiteral("+") : QString();
    return QStringLiteral("SELECT 1 FROM [QSO - Master] AS q WHERE %5q.%1 = ?%2%3 AND (%4, q.[QSO ID]) > (?1, ?2) AND %5q.[QSO ID] < ?4")
        .arg(keyColumn)
        .arg(keyMark)
        .arg(byDay ? QStringLiteral(" AND q.[Date] >= ?3") : QString(), clsQSO::MomentSql(), unindexed);
}

// How many QSOs of the log from a day on are few enough to be read one by one rather than all
// the QSOs of a station.
constexpr int FewFromTheDay = 256;

// Whether a later QSO shares each of one or two counties (?5, ?6), his or mine, as one row.
// The texts are the same for every QSO: each is made once.
const QString& laterAtCountiesSql(qsizetype counties, bool byDay)
{
    static const std::array<QString, 4> texts = [] {
        std::array<QString, 4> made;
        for (int count = 1; count <= 2; ++count) {
            for (const bool dayed : {false, true}) {
                QStringList each;
                for (int i = 0; i < count; ++i) {
                    each << QStringLiteral("EXISTS (%1 UNION ALL %2)")
                                .arg(laterQsoAt(QStringLiteral("[County ID]"), 5 + i, dayed), laterQsoAt(QStringLiteral("[County ID - Mine]"), 5 + i, dayed));
                }
                made[size_t((count - 1) * 2 + (dayed ? 1 : 0))] = QStringLiteral("SELECT ") + each.join(QStringLiteral(", "));
            }
        }
        return made;
    }();
    return texts[size_t((counties - 1) * 2 + (byDay ? 1 : 0))];
}

// Whether a later QSO shares the station (?5). A busy station has thousands of QSOs, and a QSO
// logged as it is made is the newest of the log: with a day, the few QSOs from its day on are
// read instead of all of the station's.
const QString& laterAtStationSql(bool byDay)
{
    static const std::array<QString, 2> texts = [] {
        const QString byStationIndex = laterQsoAt(QStringLiteral("[Call ID]"), 5, false);
        const QString byStationDays = laterQsoAt(QStringLiteral("[Call ID]"), 5, true);
        return std::array<QString, 2>{QStringLiteral("SELECT EXISTS (%1)").arg(byStationIndex),
                                      QStringLiteral("SELECT CASE WHEN (SELECT count(*) FROM (SELECT 1 FROM [QSO - Master] WHERE [Date] >= ?3 LIMIT %1)) < %1 "
                                                     "THEN EXISTS (%2) ELSE EXISTS (%3) END")
                                          .arg(QString::number(FewFromTheDay), laterQsoAt(QStringLiteral("[Call ID]"), 5, true, true), byStationDays)};
    }();
    return texts[byDay ? 1 : 0];
}

// The day a moment begins with, as the log stores it; empty for a stored date that is no day.
QString dayOf(const QString& moment)
{
    return StoredDayText::dayOf(moment).isValid() ? moment.left(10) : QString();
}

// The values of laterQsoAt before the key.
QVariantList laterQsoValues(const QString& moment, qint64 qsoId, qint64 holdersBelow)
{
    const QString day = dayOf(moment);
    return {moment, qsoId, day.isEmpty() ? QVariant() : QVariant(day), holdersBelow};
}

// The saved-QSO lines of a QSO logged late, held until its whole repost is stored: a later QSO
// that fails to post again takes the QSO's credits back with it.
class HeldLines : public SavedQsoLines
{
public:
    explicit HeldLines(SavedQsoLines& shown)
        : m_shown(shown)
    {
    }
    int lineCount() const override { return m_shown.lineCount() + int(m_lines.size()); }
    void addLine(const QString& line) override { m_lines << line; }
    void clearLines() override { m_lines.clear(); }
    bool isShown() const override { return m_shown.isShown() || m_centred; }
    void centre() override { m_centred = true; }
    // Drops the lines the test finds no longer true.
    void dropLines(const std::function<bool(const QString&)>& untrue)
    {
        m_lines.removeIf(untrue);
    }
    void handOver()
    {
        if (m_centred && !m_shown.isShown())
            m_shown.centre();
        for (const QString& line : std::as_const(m_lines))
            m_shown.addLine(line);
    }

private:
    SavedQsoLines& m_shown;
    QStringList m_lines;
    bool m_centred = false;
};

} // namespace

clsBook::LoggedLate clsBook::loggedLate(const clsQSO& qso, EntryRunKeys* run)
{
    // Within a repost the QSO is posted in its turn already.
    if (m_onlyBooks || m_posting || qso.QSOID() <= 0)
        return {};
    const QsoState self = clsQSO::PostingStateOf(db(), qso.QSOID());
    if (!run)
        return loggedLate(qso.QSOID(), self, std::numeric_limits<qint64>::max());
    // Moments compare as the log's texts do, byte by byte.
    const QByteArray moment = self.moment.toUtf8();
    const bool after = !run->any || moment >= run->latest;
    LoggedLate found = loggedLate(qso.QSOID(), self, std::numeric_limits<qint64>::max(), after ? run : nullptr);
    if (!self.moment.isEmpty()) {
        // What was found holds for a later QSO of the run as well.
        for (qint64 county : {self.his, self.mine}) {
            if (county >= 1 && county <= BookFilterRules::LastCountyId && (!found.late || found.settled.contains(county)))
                run->counties.insert(county);
        }
        if (!found.late && self.callId != 0)
            run->stations.insert(self.callId);
    }
    if (!run->any || moment > run->latest)
        run->latest = moment;
    run->any = true;
    return found;
}

clsBook::LoggedLate clsBook::loggedLate(qint64 qsoId, const QsoState& self, qint64 holdersBelow, const EntryRunKeys* known)
{
    LoggedLate found;
    SqliteDatabase& log = db();
    if (self.moment.isEmpty())
        return found;
    // The keys a repost reaches: counties of the county list, a station.
    QList<qint64> counties;
    for (qint64 county : {self.his, self.mine}) {
        if (county >= 1 && county <= BookFilterRules::LastCountyId && !counties.contains(county)) {
            if (known && known->counties.contains(county))
                found.settled.insert(county);
            else
                counties << county;
        }
    }
    const bool station = self.callId != 0 && !(known && known->stations.contains(self.callId));
    if (counties.isEmpty() && !station)
        return found;
    const bool byDay = !dayOf(self.moment).isEmpty();
    const QVariantList values = laterQsoValues(self.moment, qsoId, holdersBelow);
    // Each county apart: a county no later QSO shares is settled, whatever the others are.
    if (!counties.isEmpty()) {
        QVariantList keyed = values;
        for (qint64 county : std::as_const(counties))
            keyed << county;
        SqliteStatement st = log.prepare(laterAtCountiesSql(counties.size(), byDay));
        st.bindAll(keyed);
        if (st.step()) {
            for (int i = 0; i < counties.size(); ++i) {
                if (st.value(i).toBool())
                    found.late = true;
                else
                    found.settled.insert(counties.at(i));
            }
        }
    }
    // The station is asked only while no county is late: a late QSO's station is looked at in
    // the repost whatever it is.
    if (!found.late && station) {
        QVariantList byStation = values;
        byStation << self.callId;
        found.late = log.scalar(laterAtStationSql(byDay), byStation).toBool();
    }
    return found;
}

QSet<qint64> clsBook::settledCounties(const QList<ChangedQso>& held, qint64 holdersBelow)
{
    // Each county with the earliest held QSO that reaches it, his or mine.
    QHash<qint64, Moment> earliest;
    for (const ChangedQso& c : held) {
        const Moment at{c.after.moment, c.qsoId};
        for (qint64 county : {c.after.his, c.after.mine}) {
            if (county < 1 || county > BookFilterRules::LastCountyId)
                continue;
            auto it = earliest.find(county);
            if (it == earliest.end())
                earliest.insert(county, at);
            else if (at < *it)
                *it = at;
        }
    }
    // As loggedLate asks it of one QSO, for the county's earliest held QSO.
    auto statement = [&](bool byDay) {
        return db().prepare(QStringLiteral("SELECT EXISTS (%1 UNION ALL %2)")
                                .arg(laterQsoAt(QStringLiteral("[County ID]"), 5, byDay), laterQsoAt(QStringLiteral("[County ID - Mine]"), 5, byDay)));
    };
    SqliteStatement dayed = statement(true);
    SqliteStatement undayed = statement(false);
    QSet<qint64> settled;
    for (auto it = earliest.cbegin(); it != earliest.cend(); ++it) {
        SqliteStatement& st = dayOf(it->at).isEmpty() ? undayed : dayed;
        st.bindAll(laterQsoValues(it->at, it->qsoId, holdersBelow) << it.key());
        if (st.step() && !st.value(0).toBool())
            settled.insert(it.key());
        st.reset();
    }
    return settled;
}

void clsBook::postLoggedLate(const clsQSO& qso, bool showDialog, const LoggedLate& keys)
{
    const ChangedQso change = ChangedQso::newToTheLog(qso.QSOID(), clsQSO::PostingStateOf(db(), qso.QSOID()));
    HeldLines held(*m_lines);
    SavedQsoLines* const shown = m_lines;
    const QString hisHeader = m_lastHisHeader;
    const QString myHeader = m_lastMyHeader;
    m_late = LateQso{change.qsoId, showDialog, false};
    if (showDialog)
        m_lines = &held;
    struct Reset
    {
        clsBook& books;
        SavedQsoLines* shown;
        ~Reset()
        {
            books.m_late.reset();
            books.m_lines = shown;
        }
    } reset{*this, shown};
    try {
        repost({change}, AnyField, nullptr, false, keys.settled);
        // Every row of its counties and station was final before it: it is posted as any QSO.
        if (!m_late->posted) {
            m_posting = true;
            struct Done
            {
                bool& posting;
                ~Done() { posting = false; }
            } done{m_posting};
            const HeldQso posted(*this, qso);
            storeRun(QStringLiteral("PostAll"), showDialog, true, [&] { postAllInTransaction(showDialog, nullptr); }, false);
        }
    } catch (...) {
        m_lastHisHeader = hisHeader;
        m_lastMyHeader = myHeader;
        throw;
    }
    m_lines = shown;
    if (showDialog && m_late->ranked) {
        // A book that ranks a county's QSOs by their cards may give the county back to a carded
        // QSO once all are posted: the box names the books the QSO holds in the end.
        const QString posted = QStringLiteral("     Posted: ") + qso.LogCall() + QStringLiteral(" to ");
        held.dropLines([&](const QString& line) {
            if (!line.startsWith(posted))
                return false;
            const QString named = line.mid(posted.size());
            const Book* book = nullptr;
            for (const Book& b : BookCatalogue::all()) {
                if ((named.compare(b.table, Qt::CaseInsensitive) == 0 || named.startsWith(b.table + QStringLiteral(" - "), Qt::CaseInsensitive))
                    && (!book || b.table.size() > book->table.size()))
                    book = &b;
            }
            return book && !holdsQso(*book, change.qsoId);
        });
    }
    held.handOver();
}

bool clsBook::holdsQso(const Book& book, qint64 qsoId)
{
    SqliteDatabase& log = db();
    if (!LogTableCache::exists(log, book.table))
        return false;
    QStringList matches;
    for (const QString& column : log.columnNames(book.table)) {
        if (column.startsWith(QLatin1String("QSO ID"), Qt::CaseInsensitive))
            matches << SchemaNames::QuoteColumnName(column) + QStringLiteral(" IN (?1, -?1)");
    }
    if (matches.isEmpty())
        return false;
    return !log.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(SchemaNames::QuoteTableName(book.table), matches.join(QStringLiteral(" OR "))),
                       {qsoId})
                .isNull();
}

QsoBookPosting::SavedRow clsBook::savedRow(const QString& table, qint64 county)
{
    SavedRow saved{table, {}, {}};
    SqliteStatement rs = db().prepare(QStringLiteral("SELECT * FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(table)));
    rs.bindAll({county});
    if (rs.step()) {
        const int columns = sqlite3_column_count(rs.handle());
        for (int c = 0; c < columns; ++c) {
            saved.columns << QString::fromUtf8(sqlite3_column_name(rs.handle(), c));
            saved.values << rs.value(c);
        }
    }
    return saved;
}

QString clsBook::ownUsaPaLetter()
{
    // My self credit goes straight into the book of my call's first letter when it is K, N or W
    // and the call holds no X; any other call goes through the A arbitration.
    const QString call = m_session.currentCall().trimmed().toUpper();
    if (call.isEmpty() || call.contains(QLatin1Char('X')))
        return {};
    const QChar first = call.at(0);
    if (first != QLatin1Char('K') && first != QLatin1Char('N') && first != QLatin1Char('W'))
        return {};
    return QString(first);
}

bool clsBook::repostReaches(qint64 county) const
{
    if (!m_onlyBooks || !m_book)
        return true;
    const RepostOffer::Counties* offered = m_onlyBooks->find(m_book);
    return offered && offered->contains(county);
}

namespace {

// A QSO no longer in the log comes after every moment.
const QString NoMoment = QStringLiteral("9999");

} // namespace

clsBook::RepostMoment clsBook::momentOf(qint64 qsoId)
{
    // Asked for many holders in a repost: the text is made once.
    static const QString sql = QStringLiteral("SELECT ") + clsQSO::MomentSql(QString()) + QStringLiteral(" FROM [QSO - Master] WHERE [QSO ID] = ?");
    const QVariant at = db().scalar(sql, {qsoId});
    return {at.isNull() ? NoMoment : at.toString(), qsoId};
}

QHash<qint64, clsBook::RepostMoment> clsBook::momentsOf(const QList<qint64>& qsoIds)
{
    QHash<qint64, RepostMoment> moments;
    if (qsoIds.isEmpty())
        return moments;
    static const QString sql = QStringLiteral("SELECT [QSO ID], ") + clsQSO::MomentSql(QString())
                               + QStringLiteral(" FROM [QSO - Master] WHERE [QSO ID] IN (SELECT value FROM json_each(?))");
    moments.reserve(qsoIds.size());
    for (qint64 id : qsoIds)
        moments.insert(id, {NoMoment, id});
    SqliteStatement st = db().prepare(sql);
    st.bindAll({clsQSO::JsonIds(qsoIds)});
    while (st.step()) {
        const QVariant at = st.value(1);
        const auto found = moments.find(st.value(0).toLongLong());
        if (found != moments.end() && !at.isNull())
            found->at = at.toString();
    }
    return moments;
}

QList<std::optional<QString>> clsBook::fiveModeCells(const Book& b, qint64 county)
{
    // Each slot with its QSO's mode as posting reads it; an empty slot as none.
    QList<std::optional<QString>> cells;
    SqliteDatabase& log = db();
    QStringList columns;
    for (int k = 1; k <= b.slotCount; ++k)
        columns << SchemaNames::QuoteColumnName(b.slotColumn(k));
    RecordSet row = log.query(QStringLiteral("SELECT %1 FROM %2 WHERE [County ID] = ?").arg(columns.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(b.table)),
                              {county});
    row.moveFirst();
    SqliteStatement mode = log.prepare(QStringLiteral("SELECT [Mode] FROM [QSO - Master] WHERE [QSO ID] = ?"));
    for (int k = 0; k < b.slotCount; ++k) {
        const QVariant held = row.eof() ? QVariant() : row.value(k);
        if (held.isNull()) {
            cells << std::nullopt;
            continue;
        }
        mode.bindAll({qAbs(held.toLongLong())});
        cells << (mode.step() ? mode.value(0).toString() : QString());
        mode.reset();
    }
    return cells;
}

bool clsBook::fiveModeHolds(const Book& b, qint64 county, const QSet<qint64>& qsoIds)
{
    QStringList columns;
    for (int k = 1; k <= b.slotCount; ++k)
        columns << SchemaNames::QuoteColumnName(b.slotColumn(k));
    RecordSet rows = db().query(QStringLiteral("SELECT %1 FROM %2 WHERE [County ID] = ?").arg(columns.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(b.table)),
                                {county});
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        for (int k = 0; k < b.slotCount; ++k) {
            const QVariant held = rows.value(k);
            if (!held.isNull() && qsoIds.contains(qAbs(held.toLongLong())))
                return true;
        }
    }
    return false;
}

bool clsBook::trimFrom(const Book& b, qint64 key, const QString& fromAt, qint64 fromQsoId, bool* took,
                       const std::function<RepostMoment(qint64)>& momentAt)
{
    if (took)
        *took = false;
    SqliteDatabase& log = db();
    const QString table = SchemaNames::QuoteTableName(b.table);
    const QString keyColumn = b.keyColumn();
    QStringList columns;
    if (b.kind == Kind::MultiSlot) {
        for (int k = 1; k <= b.slotCount; ++k)
            columns << SchemaNames::QuoteColumnName(b.slotColumn(k));
    } else {
        columns << QStringLiteral("[QSO ID]");
    }
    // An entry stands when its QSO comes before the moment. Without the caller's moments, each
    // is read by a statement made at the first entry.
    std::optional<SqliteStatement> moment;
    auto before = [&](qint64 stored) {
        const qint64 id = qAbs(stored);
        if (momentAt)
            return momentAt(id) < RepostMoment{fromAt, fromQsoId};
        if (!moment)
            moment.emplace(log.prepare(QStringLiteral("SELECT ") + clsQSO::MomentSql(QString()) + QStringLiteral(" FROM [QSO - Master] WHERE [QSO ID] = ?")));
        SqliteStatement& at = *moment;
        at.bindAll({id});
        bool earlier = false;
        if (at.step()) {
            const QString moment = at.value(0).toString();
            earlier = moment < fromAt || (moment == fromAt && id < fromQsoId);
        }
        at.reset();
        return earlier;
    };

    SqliteStatement rows = log.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE %3 = ?").arg(columns.join(QStringLiteral(", ")), table, keyColumn));
    rows.bindAll({key});
    struct Found
    {
        qint64 rowId;
        QVariantList cells;
    };
    QList<Found> found;
    while (rows.step()) {
        Found f{rows.value(0).toLongLong(), {}};
        for (int i = 0; i < columns.size(); ++i)
            f.cells << rows.value(i + 1);
        found << f;
    }
    rows.reset();
    if (found.isEmpty()) {
        // A station that never held the call book's award never has a row in it.
        if (b.kind == Kind::CallKeyed)
            // By the station's few awards (the unary plus keeps the planner off the award's
            // index, which lists every holder of the award).
            return !log.scalar(QStringLiteral("SELECT 1 FROM [Worked all Counties] WHERE [Call ID] = ? AND +[Award ID] = ? LIMIT 1"), {key, b.detail.toInt()}).isNull();
        return true;
    }
    const bool compact = !b.traits().fixedSlots;
    bool open = false;
    for (const Found& f : found) {
        QVariantList kept;
        bool changed = false;
        for (const QVariant& v : f.cells) {
            if (!v.isNull() && before(v.toLongLong())) {
                kept << v;
                continue;
            }
            open = true;
            changed = changed || !v.isNull();
            if (took && !v.isNull())
                *took = true;
            if (!compact)
                kept << QVariant();
        }
        const bool empty = std::all_of(kept.begin(), kept.end(), [](const QVariant& v) { return v.isNull(); });
        if (empty) {
            log.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(table), {f.rowId});
            continue;
        }
        if (!changed)
            continue;
        while (kept.size() < columns.size())
            kept << QVariant();
        QStringList sets;
        for (const QString& c : columns)
            sets << c + QStringLiteral(" = ?");
        kept << f.rowId;
        log.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(table, sets.join(QStringLiteral(", "))), kept);
    }
    if (open)
        forgetRunCounties(b.table);
    return open;
}
