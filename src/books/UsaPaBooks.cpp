// SPDX-License-Identifier: GPL-3.0-or-later
// The USA-PA books: the prefix test and posting with the A arbitration, the combined book's
// slots, and the rebuilds of the prefix books and the combined book.
#include "books/UsaPaBooks.h"
#include "books/BookDates.h"
#include "books/BookFilterRules.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildQsos.h"
#include "books/LogTableCache.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <array>
#include <stdexcept>

namespace {

const QString Combined = QStringLiteral("Book - USA-PA");
const QString Letters = QStringLiteral("AKNW");
// The letter of one of the four books a character stands for, upper case; 0 for none.
char16_t standardOf(QChar c)
{
    const QChar u = c.toUpper();
    return Letters.contains(u) ? u.unicode() : 0;
}

bool isStandard(const QString& prefix)
{
    return prefix.size() == 1 && standardOf(prefix.at(0)) != 0;
}

// Blanks off both ends, as SQLite's trim() takes them; the text itself when it has none.
QString blanksTrimmed(const QString& text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return from == 0 && to == text.size() ? text : text.mid(from, to - from);
}

QString firstLetter(const QString& call)
{
    const QString c = call.trimmed();
    return c.isEmpty() ? QString() : QString(c.at(0).toUpper());
}

QString quoted(const QString& letter)
{
    return SchemaNames::QuoteTableName(UsaPaBooks::PrefixTable(letter));
}

// The texts of a statement over one prefix book (or the combined book's slot) of each standard
// letter, made once: posting runs them for many QSOs.
template <typename Make>
QString letterText(const QString& letter, std::array<QString, 4>& made, Make make)
{
    const int slot = UsaPaBooks::SlotOf(letter);
    if (slot == 0)
        return make();
    QString& text = made[size_t(slot - 1)];
    if (text.isNull())
        text = make();
    return text;
}

bool holdsCounty(SqliteDatabase& log, const QString& letter, qint64 county)
{
    if (!LogTableCache::exists(log, UsaPaBooks::PrefixTable(letter)))
        return false;
    static std::array<QString, 4> counts;
    const QString sql = letterText(letter, counts, [&] { return QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?").arg(quoted(letter)); });
    return log.scalar(sql, {county}).toLongLong() > 0;
}

QString slotColumn(const QString& letter)
{
    return QStringLiteral("[QSO ID - %1]").arg(UsaPaBooks::SlotOf(letter));
}

void deleteEmptyRows(SqliteDatabase& log)
{
    log.exec(QStringLiteral("DELETE FROM [Book - USA-PA] WHERE [QSO ID - 1] IS NULL AND [QSO ID - 2] IS NULL AND [QSO ID - 3] IS NULL AND [QSO ID - 4] IS NULL"));
}

} // namespace

namespace UsaPaBooks {

QString PrefixLetter(const QString& text)
{
    const QString t = text.trimmed().toUpper();
    return t.size() == 1 && Letters.contains(t) ? t : QString();
}

QString PrefixTable(const QString& letter)
{
    // Posting asks for the four tables many times a QSO: their names are made once.
    static const std::array<QString, 4> tables{QStringLiteral("Book - USA-PA - A"), QStringLiteral("Book - USA-PA - K"),
                                               QStringLiteral("Book - USA-PA - N"), QStringLiteral("Book - USA-PA - W")};
    if (letter.size() == 1) {
        const qsizetype at = Letters.indexOf(letter.at(0));
        if (at >= 0)
            return tables[size_t(at)];
    }
    return QStringLiteral("Book - USA-PA - ") + PrefixLetter(letter);
}

int SlotOf(const QString& letter)
{
    const QString l = PrefixLetter(letter);
    return l.isEmpty() ? 0 : int(Letters.indexOf(l)) + 1;
}

QStringList Tables(SqliteDatabase& log)
{
    QStringList tables;
    for (const QString& table : {PrefixTable(QStringLiteral("A")), PrefixTable(QStringLiteral("K")), PrefixTable(QStringLiteral("N")),
                                 PrefixTable(QStringLiteral("W")), Combined}) {
        if (LogTableCache::exists(log, table))
            tables << table;
    }
    return tables;
}

void PostSlot(SqliteDatabase& log, const QString& letter, qint64 county, qint64 value, const Lines& lines)
{
    if (SlotOf(letter) == 0 || !LogTableCache::exists(log, Combined))
        return;
    static std::array<QString, 4> updates, inserts;
    log.exec(letterText(letter, updates, [&] { return QStringLiteral("UPDATE [Book - USA-PA] SET %1 = ? WHERE [County ID] = ?").arg(slotColumn(letter)); }),
             {value, county});
    if (log.changes() == 0)
        log.exec(letterText(letter, inserts, [&] { return QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], %1) VALUES (?, ?)").arg(slotColumn(letter)); }),
                 {county, value});
    if (lines)
        lines(QStringLiteral("Book - USA-PA - Prefix     ") + PrefixLetter(letter));
}

Outcome Decide(const std::optional<QString>& aCall, const QString& call, const QString& prefix, const std::function<bool(const QString&)>& holds)
{
    return Decide(aCall, call, StandardLetter(prefix), [&](char16_t letter) { return holds(QString(QChar(letter))); });
}

char16_t StandardLetter(const QString& prefix)
{
    qsizetype from = 0;
    qsizetype to = prefix.size();
    while (from < to && prefix.at(from).isSpace())
        ++from;
    while (to > from && prefix.at(to - 1).isSpace())
        --to;
    return to - from == 1 ? standardOf(prefix.at(from)) : 0;
}

char16_t FirstStandardLetter(const QString& call)
{
    for (const QChar c : call) {
        if (!c.isSpace())
            return standardOf(c);
    }
    return 0;
}

Outcome Decide(const std::optional<QString>& aCall, const QString& call, char16_t p, const std::function<bool(char16_t)>& holds)
{
    if (!aCall)
        return Outcome::TakeA;
    // The letters as the rule reads them, 0 for a prefix of none of the four books.
    const char16_t aP = FirstStandardLetter(*aCall);
    const char16_t other = p != 0 && aP != 0 ? aP : p != 0 ? p : aP;
    auto otherHolds = [&] { return other != 0 && holds(other); };

    if (p == 0) {
        if (aP == 0 || aP == u'A' || otherHolds())
            return Outcome::NotUsed;
        return Outcome::MoveAndReplace;
    }
    if (p == u'A') {
        if (aP == u'A')
            return Outcome::NotUsed;
        if (aP != 0)
            return otherHolds() ? Outcome::ReplaceA : Outcome::MoveAndReplace;
        return Outcome::ReplaceA;
    }
    // P is K, N or W.
    if (aP == 0 || aP == u'A' || otherHolds())
        return Outcome::NotUsed;
    if (call.trimmed().compare(aCall->trimmed(), Qt::CaseInsensitive) == 0)
        return Outcome::Used;
    return p != aP ? Outcome::MoveAndReplace : Outcome::NotUsed;
}

qint64 HighestQsoId(SqliteDatabase& log)
{
    qint64 highest = 0;
    for (const QString& letter : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
        if (LogTableCache::exists(log, PrefixTable(letter)))
            highest = qMax(highest, log.scalar(QStringLiteral("SELECT max([QSO ID]) FROM %1").arg(quoted(letter))).toLongLong());
    }
    if (LogTableCache::exists(log, Combined)) {
        const QVariant inSlots = log.scalar(QStringLiteral("SELECT max(max(coalesce([QSO ID - 1], 0), coalesce([QSO ID - 2], 0), coalesce([QSO ID - 3], 0), "
                                                         "coalesce([QSO ID - 4], 0))) FROM [Book - USA-PA]"));
        highest = qMax(highest, inSlots.toLongLong());
    }
    return highest;
}

bool UsedInA(SqliteDatabase& log, const Offer& offer, const QString& prefix, const Lines& lines, bool* wrote, bool* noEmptyRows, bool ownCounty,
             AEntries* aEntries, const KnownHolds& knownHolds)
{
    auto holds = [&](const QString& letter) {
        if (knownHolds) {
            if (const std::optional<bool> known = knownHolds(letter))
                return *known;
        }
        return holdsCounty(log, letter, offer.hisCounty);
    };
    if (wrote)
        *wrote = false;
    auto readEntry = [&] {
        std::optional<AEntry> entry;
        SqliteStatement a = log.prepare(QStringLiteral("SELECT a.[QSO ID], q.[Call] FROM [Book - USA-PA - A] AS a LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = a.[QSO ID] "
                                                       "WHERE a.[County ID] = ? ORDER BY a.rowid LIMIT 1"));
        a.bindAll({offer.hisCounty});
        if (a.step())
            entry = AEntry{a.value(0).toLongLong(), a.value(1)};
        a.reset();
        return entry;
    };
    std::optional<AEntry> entry;
    if (aEntries) {
        auto kept = aEntries->constFind(offer.hisCounty);
        if (kept == aEntries->constEnd())
            kept = aEntries->insert(offer.hisCounty, readEntry());
        entry = *kept;
    } else {
        entry = readEntry();
    }
    std::optional<QString> aCall;
    qint64 aQso = 0;
    if (entry) {
        aQso = entry->qsoId;
        // A self-credit entry (a negated QSO ID) has no worked call to move: it stays.
        if (aQso <= 0 || entry->call.isNull())
            return false;
        aCall = entry->call.toString().trimmed();
    }
    const Outcome outcome = Decide(aCall, offer.call, prefix, holds);
    if (aEntries && outcome != Outcome::NotUsed && outcome != Outcome::Used) {
        aEntries->remove(offer.hisCounty);
        aEntries->remove(offer.rowCounty);
    }
    switch (outcome) {
    case Outcome::NotUsed:
        return false;
    case Outcome::Used:
        return true;
    case Outcome::TakeA: {
        // The QSO leaves the other prefix books and their slots.
        log.exec(QStringLiteral("INSERT INTO [Book - USA-PA - A] ([QSO ID], [County ID]) VALUES (?, ?)"), {offer.qsoId, offer.rowCounty});
        PostSlot(log, QStringLiteral("A"), offer.hisCounty, offer.qsoId, lines);
        // Within the QSO's own county the books' county index finds its rows: one county at a
        // time, each an equality on the index (a list of two would build a table of its own for
        // every statement).
        const QString where = ownCounty ? QStringLiteral("[County ID] = ?2 AND ") : QString();
        QList<QVariantList> values{{offer.qsoId}};
        if (ownCounty) {
            values = {{offer.qsoId, offer.hisCounty}};
            if (offer.rowCounty != offer.hisCounty)
                values.append({offer.qsoId, offer.rowCounty});
        }
        for (const QString& letter : {QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
            if (LogTableCache::exists(log, PrefixTable(letter))) {
                const QString sql = QStringLiteral("DELETE FROM %1 WHERE %2[QSO ID] = ?1").arg(quoted(letter), where);
                for (const QVariantList& v : std::as_const(values))
                    log.exec(sql, v);
            }
        }
        if (LogTableCache::exists(log, Combined)) {
            // The three slots in one pass over the book, which has no index on them.
            const QString clear = QStringLiteral("UPDATE [Book - USA-PA] SET "
                                                 "[QSO ID - 2] = CASE WHEN [QSO ID - 2] = ?1 THEN NULL ELSE [QSO ID - 2] END, "
                                                 "[QSO ID - 3] = CASE WHEN [QSO ID - 3] = ?1 THEN NULL ELSE [QSO ID - 3] END, "
                                                 "[QSO ID - 4] = CASE WHEN [QSO ID - 4] = ?1 THEN NULL ELSE [QSO ID - 4] END "
                                                 "WHERE %1([QSO ID - 2] = ?1 OR [QSO ID - 3] = ?1 OR [QSO ID - 4] = ?1)")
                                      .arg(where);
            int cleared = 0;
            for (const QVariantList& v : std::as_const(values))
                cleared += log.exec(clear, v);
            if (noEmptyRows && *noEmptyRows && cleared > 0 && ownCounty) {
                // Only the rows just cleared can have emptied.
                for (const QVariantList& v : std::as_const(values))
                    log.exec(QStringLiteral("DELETE FROM [Book - USA-PA] WHERE [County ID] = ? AND [QSO ID - 1] IS NULL AND [QSO ID - 2] IS NULL "
                                            "AND [QSO ID - 3] IS NULL AND [QSO ID - 4] IS NULL"),
                             {v.at(1)});
            } else if (!noEmptyRows || !*noEmptyRows || cleared > 0) {
                deleteEmptyRows(log);
                if (noEmptyRows)
                    *noEmptyRows = true;
            }
        }
        break;
    }
    case Outcome::MoveAndReplace: {
        const QString aP = firstLetter(*aCall);
        if (!holds(aP) && LogTableCache::exists(log, PrefixTable(aP))) {
            log.exec(QStringLiteral("INSERT INTO %1 ([QSO ID], [County ID]) VALUES (?, ?)").arg(quoted(aP)), {aQso, offer.rowCounty});
            if (lines)
                lines(QStringLiteral("     Moved: ") + *aCall + QStringLiteral(" To Book - USA-PA - ") + aP);
            PostSlot(log, aP, offer.hisCounty, aQso, lines);
        }
        [[fallthrough]];
    }
    case Outcome::ReplaceA:
        log.exec(QStringLiteral("UPDATE [Book - USA-PA - A] SET [QSO ID] = ? WHERE [County ID] = ?"), {offer.qsoId, offer.rowCounty});
        PostSlot(log, QStringLiteral("A"), offer.hisCounty, offer.qsoId, lines);
        break;
    }
    if (wrote)
        *wrote = true;
    return true;
}

bool OwnCallCounts(const QString& letter, const QString& ownCall)
{
    const QString l = PrefixLetter(letter);
    const QString own = ownCall.trimmed();
    if (l.isEmpty() || own.isEmpty())
        return false;
    if (l == QLatin1String("A"))
        return CountyHunters::CheckForUSAPA(l, own);
    return firstLetter(own) == l && !own.contains(QLatin1Char('X'), Qt::CaseInsensitive);
}

bool SelfCreditQso(const QString& operationMine, const QDate& date)
{
    return BookFilterRules::IsMobileOrPortable(operationMine) && date > BookDates::LastDayWithoutSelfCredit;
}

void RefreshSlot(SqliteDatabase& log, const QString& letter)
{
    if (SlotOf(letter) == 0 || !LogTableCache::exists(log, Combined) || !LogTableCache::exists(log, PrefixTable(letter)))
        return;
    const QString slot = slotColumn(letter);
    const QString prefix = quoted(letter);
    // Set statements over all counties at once.
    log.exec(QStringLiteral("UPDATE [Book - USA-PA] SET %1 = NULL").arg(slot));
    log.exec(QStringLiteral("UPDATE [Book - USA-PA] SET %1 = (SELECT p.[QSO ID] FROM %2 AS p WHERE p.[County ID] = [Book - USA-PA].[County ID] ORDER BY p.rowid LIMIT 1) "
                            "WHERE [County ID] IN (SELECT [County ID] FROM %2)")
                 .arg(slot, prefix));
    log.exec(QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], %1) SELECT p.[County ID], p.[QSO ID] FROM %2 AS p "
                            "WHERE p.[County ID] NOT IN (SELECT [County ID] FROM [Book - USA-PA]) GROUP BY p.[County ID]")
                 .arg(slot, prefix));
    deleteEmptyRows(log);
}

} // namespace UsaPaBooks

// --- Posting ---

bool clsBook::HasUSAPAPrefix(const QString& letter)
{
    return CountyHunters::CheckForUSAPA(letter, qso().LogCall());
}

bool clsBook::UsedInA(const QString& call, const QString& prefix)
{
    const clsQSO& q = qso();
    UsaPaBooks::Offer offer{q.QSOID(), call, q.CountyIDHis(), m_countyId};
    bool wrote = false;
    const bool ownCounty = runQsoInOwnCountyOnly(offer.qsoId);
    // What the run knows of the prefix books' counties answers for the book.
    UsaPaBooks::KnownHolds known;
    if (ownRun()) {
        known = [this, county = offer.hisCounty](const QString& letter) { return runKnowsCounty(UsaPaBooks::PrefixTable(letter), county); };
    }
    const bool used = UsaPaBooks::UsedInA(db(), offer, prefix, [this](const QString& l) { line(l); }, &wrote,
                                          m_run ? runNoEmptyUsaPaRows() : nullptr, ownCounty, runAEntries(), known);
    // Every outcome that wrote an entry credits the book being posted.
    if (wrote) {
        m_credited = true;
        // The A book (and a prefix book an A entry moved to) gained a row the run did not write
        // itself: those counties are asked again.
        forgetRunCounties(UsaPaBooks::PrefixTable(QStringLiteral("A")), {offer.hisCounty, offer.rowCounty});
        // Taking A deletes the QSO's rows from the other prefix books: only the rows of its own
        // counties when it can be nowhere else.
        for (const QString& letter : {QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
            if (ownCounty)
                forgetRunCounties(UsaPaBooks::PrefixTable(letter), {offer.hisCounty, offer.rowCounty});
            else
                forgetRunCounties(UsaPaBooks::PrefixTable(letter));
        }
        // Whatever the outcome wrote, the county's first A entry is now the posted QSO, a stored
        // QSO offered under its own call: the run keeps it rather than read it again.
        UsaPaBooks::AEntries* entries = runAEntries();
        if (entries && ownRun() && offer.rowCounty == offer.hisCounty && !call.isEmpty() && call == q.LogCall().trimmed())
            entries->insert(offer.hisCounty, UsaPaBooks::AEntry{offer.qsoId, call});
    }
    return used;
}

// A prefix book's QSO leaves the combined book's slots too.
void clsBook::RemoveUSAPAEntry()
{
    if (const BookCatalogue::Book* combined = BookCatalogue::find(QStringLiteral("USA-PA"))) {
        if (LogTableCache::exists(db(), combined->table))
            removeFromSlots(*combined, combined->table);
    }
}

void clsBook::PostUSAPASlot(const QString& letter, bool selfCredit, qint64 qsoId)
{
    const clsQSO& q = qso();
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    if (county < 1 || county > 4000)
        return;
    qint64 value = qsoId != 0 ? qsoId : q.QSOID();
    if (selfCredit)
        value = -value;
    UsaPaBooks::PostSlot(db(), letter, county, value, [this](const QString& l) { line(l); });
    m_selfCredited = true;
}

bool clsBook::PostUSAPAPrefix(const QString& letter)
{
    const clsQSO& q = qso();
    if (q.CountyIDHis() < 1 || q.CountyIDHis() > 4000 || !repostReaches(q.CountyIDHis()))
        return false;
    const QString call = q.LogCall().trimmed();
    const QString first = firstLetter(call);
    const bool standard = isStandard(first);
    if (call.contains(QLatin1Char('X'), Qt::CaseInsensitive) || letter.compare(QLatin1String("A"), Qt::CaseInsensitive) == 0 || first == QLatin1String("A")
        || !standard) {
        if (UsedInA(call, first))
            return m_credited;
    }
    if (!standard)
        return false;
    PostCountyEntry(false);
    if (m_credited)
        PostUSAPASlot(letter, false);
    return m_credited;
}

void clsBook::PostOwnUSAPAPrefix(const QString& letter)
{
    // My own call decides which prefix book my county counts in; an entry already there stays.
    const clsQSO& q = qso();
    // The QSO's own test first: it is the cheaper, and most QSOs fail it.
    if (!UsaPaBooks::SelfCreditQso(q.OperationMine(), q.LogDate()) || !UsaPaBooks::OwnCallCounts(letter, m_session.currentCall())
        || !repostReaches(q.CountyIDMine()))
        return;
    PostCountyEntry(true);
    if (m_selfCredited)
        PostUSAPASlot(letter, true);
}

// --- Rebuilds ---

void BookRebuild::RecreateUSAPAPrefix()
{
    const QString l = UsaPaBooks::PrefixLetter(m_book->detail);
    if (l.isEmpty())
        return;
    GenericBookClearAll();
    SqliteDatabase& log = db();

    // A run has the log's QSOs in order already; a book rebuilt on its own reads them.
    std::unique_ptr<BookRebuildQsos> own;
    if (!m_running)
        own = std::make_unique<BookRebuildQsos>(log);
    else if (!m_qsos)
        m_qsos = std::make_unique<BookRebuildQsos>(log, m_runQsos);
    const SelectedQsos rows = (own ? own : m_qsos)->all();
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(int(rows.size()));
    const PrefixWalk& walk = walkPrefixBooks(rows);
    m_created += walk.created.value(l);
    m_progress->setCount(QString::number(m_created));

    auto write = [&](const QString& letter) {
        SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(quoted(letter)));
        const QHash<qint64, qint64> book = walk.books.value(letter);
        QList<qint64> counties = book.keys();
        std::sort(counties.begin(), counties.end());
        for (const qint64 county : counties) {
            insert.bindInteger(1, county);
            insert.bindInteger(2, book.value(county));
            insert.run();
        }
    };
    write(l);
    // A prefix book the list leaves out holds what the listed books' arbitration wrote into it,
    // which posting goes on reading: it is made with them.
    QStringList written{l};
    for (const QString& x : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
        if (x != l && walk.notOffered.contains(x)) {
            log.exec(QStringLiteral("DELETE FROM %1").arg(quoted(x)));
            write(x);
            written << x;
        }
    }
    // The combined book follows every prefix book. In a run only these books' tables changed,
    // and the run makes the combined book again after the prefix books: their slots are enough.
    if (m_running) {
        for (const QString& x : written)
            RefreshUSAPASlot(x);
        return;
    }
    for (const QString& x : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")})
        RefreshUSAPASlot(x);
}

const BookRebuild::PrefixWalk& BookRebuild::walkPrefixBooks(const SelectedQsos& rows)
{
    SqliteDatabase& log = db();
    // The four prefix books take part in one another's A arbitration: they are walked together,
    // every QSO offered in date order to each book as posting offers it. The walk gives all four
    // books, so a run walks once for as long as the books' filters and my call stay the same.
    // Posting offers a QSO to the listed prefix books alone; the arbitration of a listed book
    // still writes the others the log has (the A book above all), listed or not.
    const QStringList letters{QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")};
    const QString own = m_session.currentCall();
    const std::shared_ptr<colBooks> listed = BookLists::GetAllBooks(m_session);
    const QString rebuilt = UsaPaBooks::PrefixLetter(m_book ? m_book->detail : QString());
    QSet<QString> present;
    QSet<QString> offered;
    QHash<QString, clsFilter> filters;
    QString key = own;
    for (const QString& x : letters) {
        if (!LogTableCache::exists(log, UsaPaBooks::PrefixTable(x)))
            continue;
        present.insert(x);
        const QString name = QStringLiteral("USA-PA - ") + x;
        // The book being made is offered the QSOs even when the list leaves it out.
        if (!listed->contains(name) && x != rebuilt) {
            key += QLatin1Char('\n') + x + QStringLiteral("\nnot offered");
            continue;
        }
        offered.insert(x);
        const clsFilter filter = clsFilter::LogOwnerFilter(m_session, name);
        filters.insert(x, filter);
        key += QLatin1Char('\n') + x + QLatin1Char('\n') + filter.Band().trimmed() + QLatin1Char('\n') + filter.Mode();
    }
    if (m_running && m_prefixWalk && m_prefixWalk->key == key)
        return *m_prefixWalk;

    PrefixWalk walk;
    walk.key = key;
    // The books by letter (A, K, N, W) while the walk lasts: county -> QSO ID, negated for self
    // credit. A letter of no prefix book holds nothing.
    std::array<QHash<qint64, qint64>, 4> books;
    std::array<bool, 4> isPresent{};
    std::array<int, 4> created{};
    for (const QString& x : present)
        isPresent[size_t(Letters.indexOf(x))] = true;
    auto slot = [](char16_t x) { return x != 0 ? int(Letters.indexOf(QChar(x))) : -1; };
    auto slotOfText = [](const QString& x) { return x.size() == 1 ? int(Letters.indexOf(x.at(0))) : -1; };
    auto holds = [&](int n, qint64 county) { return n >= 0 && isPresent[size_t(n)] && books[size_t(n)].contains(county); };
    auto enter = [&](int n, qint64 county, qint64 value) {
        if (holds(n, county))
            return false;
        books[size_t(n)].insert(county, value);
        ++created[size_t(n)];
        return true;
    };
    // The worked call of each QSO entered in the A book, which its arbitration moves.
    QHash<qint64, QString> aCalls;
    auto takeA = [&](qint64 county, const LoggedQso& r, const QString& call) {
        books[0].insert(county, r.qsoId);
        aCalls.insert(r.qsoId, call);
    };

    // The A arbitration of UsaPaBooks::UsedInA on the books in memory.
    auto usedInA = [&](const LoggedQso& r, const QString& call, char16_t prefix) {
        if (!isPresent[0])
            return false;
        QHash<qint64, qint64>& a = books[0];
        const auto entry = a.constFind(r.his);
        std::optional<QString> aCall;
        qint64 aQso = 0;
        if (entry != a.constEnd()) {
            aQso = *entry;
            // A self-credit entry has no worked call to move: it stays.
            const auto held = aQso > 0 ? aCalls.constFind(aQso) : aCalls.constEnd();
            if (held == aCalls.constEnd())
                return false;
            aCall = *held;
        }
        switch (UsaPaBooks::Decide(aCall, call, prefix, [&](char16_t x) { return holds(slot(x), r.his); })) {
        case UsaPaBooks::Outcome::NotUsed:
            return false;
        case UsaPaBooks::Outcome::Used:
            return true;
        case UsaPaBooks::Outcome::TakeA:
            takeA(r.his, r, call);
            ++created[0];
            for (size_t n = 1; n < books.size(); ++n) {
                if (books[n].value(r.his) == r.qsoId)
                    books[n].remove(r.his);
            }
            return true;
        case UsaPaBooks::Outcome::MoveAndReplace: {
            const int aP = slot(UsaPaBooks::FirstStandardLetter(*aCall));
            if (aP >= 0 && isPresent[size_t(aP)])
                enter(aP, r.his, aQso);
            takeA(r.his, r, call);
            return true;
        }
        case UsaPaBooks::Outcome::ReplaceA:
            takeA(r.his, r, call);
            return true;
        }
        return false;
    };
    // What the walk asks of a worked call, worked out once for each call text the log holds:
    // the call as the database's trim() leaves it (blanks off both ends), the prefix book its
    // first letter stands for (0 for none), whether it holds an X and which of the prefix
    // books it fits. A station's QSOs mostly share one call text, so the facts last found for
    // its Call ID are tried before the table.
    struct CallFacts
    {
        QString call;
        char16_t prefix = 0;
        bool hasX = false;
        std::array<bool, 4> fits{};
    };
    std::vector<CallFacts> knownFacts;
    QHash<const QString*, int> factsOfText;
    struct Recent
    {
        const QString* text = nullptr;
        int facts = -1;
    };
    std::vector<Recent> recent; // by Call ID
    constexpr qint64 RecentCallIds = 1 << 20;
    const std::array<QString, 4> letterTexts{QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")};
    auto factsOf = [&](const LoggedQso& r) -> const CallFacts& {
        Recent* last = nullptr;
        if (r.hasCallId && r.callId >= 0 && r.callId < RecentCallIds) {
            if (size_t(r.callId) >= recent.size())
                recent.resize(size_t(r.callId) + 1);
            last = &recent[size_t(r.callId)];
            if (last->text == r.callText)
                return knownFacts[size_t(last->facts)];
        }
        auto it = factsOfText.constFind(r.callText);
        if (it == factsOfText.constEnd()) {
            CallFacts f;
            f.call = blanksTrimmed(r.call());
            f.prefix = UsaPaBooks::FirstStandardLetter(f.call);
            f.hasX = f.call.contains(QLatin1Char('X'), Qt::CaseInsensitive);
            for (size_t n = 0; n < letterTexts.size(); ++n)
                f.fits[n] = CountyHunters::CheckForUSAPA(letterTexts[n], f.call);
            knownFacts.push_back(std::move(f));
            it = factsOfText.insert(r.callText, int(knownFacts.size() - 1));
        }
        if (last)
            *last = {r.callText, *it};
        return knownFacts[size_t(*it)];
    };
    // clsBook::PostUSAPAPrefix on the books in memory.
    auto postPrefix = [&](const LoggedQso& r, const CallFacts& facts, int x) {
        if (r.his < 1 || r.his > 4000)
            return;
        const QString& call = facts.call;
        const char16_t p = facts.prefix;
        const bool standard = p != 0;
        if (facts.hasX || x == 0 || p == u'A' || !standard) {
            if (usedInA(r, call, p))
                return;
        }
        if (standard && enter(x, r.his, r.qsoId) && x == 0)
            aCalls.insert(r.qsoId, call);
    };

    // The letters in walking order, each with whether my own call counts in its book.
    struct Walked
    {
        QString letter;
        int slot;
        bool ownCounts;
    };
    QList<Walked> walked;
    for (const QString& x : letters) {
        if (offered.contains(x))
            walked.append({x, slotOfText(x), UsaPaBooks::OwnCallCounts(x, own)});
    }
    // A log has few bands and modes, each text shared by the rows that hold it: each pair is put
    // to each book's filter once.
    QHash<std::pair<const QString*, const QString*>, QList<bool>> accepted;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        const std::pair<const QString*, const QString*> pair(r.bandText, r.modeText);
        auto known = accepted.constFind(pair);
        if (known == accepted.constEnd()) {
            QList<bool> passes;
            for (const Walked& w : walked) {
                const clsFilter& filter = filters[w.letter];
                passes.append(BookFilterRules::Accepts(filter.Band().trimmed(), filter.Mode(), r.band(), r.mode()));
            }
            known = accepted.insert(pair, passes);
        }
        const bool selfCredit = r.mine >= 1 && r.mine <= 4000 && r.prefixSelfCredit;
        const CallFacts* facts = nullptr; // looked up once the row passes a book's filter
        for (qsizetype n = 0; n < walked.size(); ++n) {
            if (!known->at(n))
                continue;
            const Walked& w = walked[n];
            if (!facts)
                facts = &factsOf(r);
            if (facts->fits[size_t(w.slot)])
                postPrefix(r, *facts, w.slot);
            // Self credit: my county in the book of my own call's prefix.
            if (w.ownCounts && selfCredit)
                enter(w.slot, r.mine, -r.qsoId);
        }
        step(i + 1, int(rows.size()));
    }
    for (const QString& x : present) {
        walk.books.insert(x, books[size_t(slotOfText(x))]);
        walk.created.insert(x, created[size_t(slotOfText(x))]);
    }
    walk.notOffered = present - offered;
    m_prefixWalk = std::move(walk);
    return *m_prefixWalk;
}

void BookRebuild::RefreshUSAPASlot(const QString& letter)
{
    m_progress->setTaskCaption(QStringLiteral("Recreate USA-PA - '") + letter + QStringLiteral("'"));
    m_progress->setTask(QStringLiteral("Add USA-PA - '") + letter + QStringLiteral("' Data"));
    m_progress->yieldIfDue();
    UsaPaBooks::RefreshSlot(db(), letter);
}

void BookRebuild::RecreateUSAPA()
{
    SqliteDatabase& log = db();
    qint64 total = 0;
    for (const QString& l : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
        if (LogTableCache::exists(log, UsaPaBooks::PrefixTable(l)))
            total += log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quoted(l))).toLongLong();
    }
    if (total == 0) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Books:\nUSA-PA - A\nUSA-PA - K\nUSA-PA - N\nUSA-PA - W\nare empty\nRecalculate these first."));
        return;
    }
    m_progress->setProgressMax(int(total));
    m_progress->setCount(QStringLiteral("0"));
    m_progress->setTaskCaption(QStringLiteral("Processing County #: "));
    m_progress->setCountCaption(QStringLiteral("Total Records: "));
    log.exec(QStringLiteral("DELETE FROM [Book - USA-PA]"));
    for (const QString& l : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
        m_progress->setThinkingCaption(QStringLiteral("Creating USA-PA Book - Prefix: ") + l);
        RefreshUSAPASlot(l);
    }
    m_progress->setCount(QString::number(total));
    m_progress->setProgressValue(int(total));
}
