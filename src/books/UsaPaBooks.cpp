// The USA-PA books: the prefix test and posting with the A arbitration, the combined book's
// slots, and the rebuilds of the prefix books and the combined book.
#include "books/UsaPaBooks.h"
#include "books/BookRebuild.h"
#include "books/BookRebuildQsos.h"
#include "books/BookFilterRules.h"
#include "books/LogTableCache.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <tuple>

namespace {

const QString Combined = QStringLiteral("Book - USA-PA");
const QString FirstOfCall = QStringLiteral("upper(substr(trim(q.[Call]), 1, 1))");
// The A book's order within a county: A calls, then calls of another first letter, then K, N or
// W calls with an X; 5 for the calls it never takes.
const QString PrefixRank = QStringLiteral("CASE WHEN %1 = 'A' THEN 1 WHEN %1 NOT IN ('K', 'N', 'W') THEN 2 WHEN instr(upper(q.[Call]), 'X') > 0 THEN 3 ELSE 5 END")
                               .arg(FirstOfCall);
const QString Letters = QStringLiteral("AKNW");
// The QSO's day and time of day as numbers, in the order the rebuilds walk the log.
const QString DayAndTime = QStringLiteral("CAST(julianday(substr(q.[Date], 1, 10)) + 0.5 AS INTEGER), CAST(strftime('%s', ") + BookRebuildQsos::timeOfDay()
                           + QStringLiteral(") AS INTEGER) % 86400");

bool isStandard(const QString& prefix)
{
    return prefix.size() == 1 && Letters.contains(prefix.at(0).toUpper());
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

bool holdsCounty(SqliteDatabase& log, const QString& letter, qint64 county)
{
    if (!LogTableCache::exists(log, UsaPaBooks::PrefixTable(letter)))
        return false;
    return log.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?").arg(quoted(letter)), {county}).toLongLong() > 0;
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
    return QStringLiteral("Book - USA-PA - ") + PrefixLetter(letter);
}

int SlotOf(const QString& letter)
{
    const QString l = PrefixLetter(letter);
    return l.isEmpty() ? 0 : int(Letters.indexOf(l)) + 1;
}

void PostSlot(SqliteDatabase& log, const QString& letter, qint64 county, qint64 value, const Lines& lines)
{
    if (SlotOf(letter) == 0 || !LogTableCache::exists(log, Combined))
        return;
    const QString slot = slotColumn(letter);
    log.exec(QStringLiteral("UPDATE [Book - USA-PA] SET %1 = ? WHERE [County ID] = ?").arg(slot), {value, county});
    if (log.changes() == 0)
        log.exec(QStringLiteral("INSERT INTO [Book - USA-PA] ([County ID], %1) VALUES (?, ?)").arg(slot), {county, value});
    if (lines)
        lines(QStringLiteral("Book - USA-PA - Prefix     ") + PrefixLetter(letter));
}

Outcome Decide(const std::optional<QString>& aCall, const QString& call, const QString& prefix, const std::function<bool(const QString&)>& holds)
{
    if (!aCall)
        return Outcome::TakeA;
    const QString p = prefix.trimmed().toUpper();
    const QString aP = firstLetter(*aCall);
    QString other;
    if (isStandard(p))
        other = isStandard(aP) ? aP : p;
    else
        other = aP;
    auto otherHolds = [&] { return isStandard(other) && holds(other); };

    if (!isStandard(p)) {
        if (!isStandard(aP) || aP == QLatin1String("A") || otherHolds())
            return Outcome::NotUsed;
        return Outcome::MoveAndReplace;
    }
    if (p == QLatin1String("A")) {
        if (aP == QLatin1String("A"))
            return Outcome::NotUsed;
        if (isStandard(aP))
            return otherHolds() ? Outcome::ReplaceA : Outcome::MoveAndReplace;
        return Outcome::ReplaceA;
    }
    // P is K, N or W.
    if (!isStandard(aP) || aP == QLatin1String("A") || otherHolds())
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

bool UsedInA(SqliteDatabase& log, const Offer& offer, const QString& prefix, const Lines& lines, bool* wrote, bool* noEmptyRows, bool ownCounty)
{
    if (wrote)
        *wrote = false;
    SqliteStatement a = log.prepare(QStringLiteral("SELECT a.[QSO ID], q.[Call] FROM [Book - USA-PA - A] AS a LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = a.[QSO ID] "
                                                   "WHERE a.[County ID] = ? ORDER BY a.rowid LIMIT 1"));
    a.bindAll({offer.hisCounty});
    std::optional<QString> aCall;
    qint64 aQso = 0;
    if (a.step()) {
        aQso = a.value(0).toLongLong();
        // A self-credit entry (a negated QSO ID) has no worked call to move: it stays.
        if (aQso <= 0 || a.value(1).isNull())
            return false;
        aCall = a.value(1).toString().trimmed();
    }
    a.reset();
    const Outcome outcome = Decide(aCall, offer.call, prefix, [&](const QString& letter) { return holdsCounty(log, letter, offer.hisCounty); });
    switch (outcome) {
    case Outcome::NotUsed:
        return false;
    case Outcome::Used:
        return true;
    case Outcome::TakeA: {
        // The QSO leaves the other prefix books and their slots.
        log.exec(QStringLiteral("INSERT INTO [Book - USA-PA - A] ([QSO ID], [County ID]) VALUES (?, ?)"), {offer.qsoId, offer.rowCounty});
        PostSlot(log, QStringLiteral("A"), offer.hisCounty, offer.qsoId, lines);
        // Within the QSO's own county the books' county index finds its rows.
        const QString where = ownCounty ? QStringLiteral("[County ID] IN (?2, ?3) AND ") : QString();
        const QVariantList values = ownCounty ? QVariantList{offer.qsoId, offer.hisCounty, offer.rowCounty} : QVariantList{offer.qsoId};
        for (const QString& letter : {QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
            if (LogTableCache::exists(log, PrefixTable(letter)))
                log.exec(QStringLiteral("DELETE FROM %1 WHERE %2[QSO ID] = ?1").arg(quoted(letter), where), values);
        }
        if (LogTableCache::exists(log, Combined)) {
            // The three slots in one pass over the book, which has no index on them.
            const int cleared = log.exec(QStringLiteral("UPDATE [Book - USA-PA] SET "
                                                        "[QSO ID - 2] = CASE WHEN [QSO ID - 2] = ?1 THEN NULL ELSE [QSO ID - 2] END, "
                                                        "[QSO ID - 3] = CASE WHEN [QSO ID - 3] = ?1 THEN NULL ELSE [QSO ID - 3] END, "
                                                        "[QSO ID - 4] = CASE WHEN [QSO ID - 4] = ?1 THEN NULL ELSE [QSO ID - 4] END "
                                                        "WHERE %1([QSO ID - 2] = ?1 OR [QSO ID - 3] = ?1 OR [QSO ID - 4] = ?1)")
                                             .arg(where),
                                         values);
            if (noEmptyRows && *noEmptyRows && cleared > 0 && ownCounty) {
                // Only the rows just cleared can have emptied.
                log.exec(QStringLiteral("DELETE FROM [Book - USA-PA] WHERE [County ID] IN (?, ?) AND [QSO ID - 1] IS NULL AND [QSO ID - 2] IS NULL "
                                        "AND [QSO ID - 3] IS NULL AND [QSO ID - 4] IS NULL"),
                         {offer.hisCounty, offer.rowCounty});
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
        if (!holdsCounty(log, aP, offer.hisCounty) && LogTableCache::exists(log, PrefixTable(aP))) {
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
    const QString op = operationMine.trimmed().toUpper();
    return (op == QLatin1String("M") || op == QLatin1String("P")) && date > QDate(2017, 2, 15);
}

QString SelfCreditCondition()
{
    return QStringLiteral("q.[County ID - Mine] BETWEEN 1 AND 4000 AND upper(trim(q.[Operation - Mine])) IN ('M', 'P') AND substr(q.[Date], 1, 10) > '2017-02-15'");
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
    clsQSO& q = qso();
    UsaPaBooks::Offer offer{q.QSOID(), call, q.CountyIDHis(), m_countyId};
    bool wrote = false;
    const bool used = UsaPaBooks::UsedInA(db(), offer, prefix, [this](const QString& l) { line(l); }, &wrote,
                                          m_run ? runNoEmptyUsaPaRows() : nullptr, runQsoInOwnCountyOnly(offer.qsoId));
    // Every outcome that wrote an entry credits the book being posted.
    if (wrote) {
        m_credited = true;
        // Taking A deletes the QSO's rows from the other prefix books.
        for (const QString& letter : {QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")})
            forgetRunCounties(UsaPaBooks::PrefixTable(letter));
    }
    return used;
}

void clsBook::PostUSAPASlot(const QString& letter, bool selfCredit, qint64 qsoId)
{
    clsQSO& q = qso();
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
    clsQSO& q = qso();
    if (q.CountyIDHis() < 1 || q.CountyIDHis() > 4000)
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
    clsQSO& q = qso();
    if (!UsaPaBooks::OwnCallCounts(letter, m_session.currentCall()) || !UsaPaBooks::SelfCreditQso(q.OperationMine(), q.LogDate()))
        return;
    PostCountyEntry(true);
    if (m_selfCredited)
        PostUSAPASlot(letter, true);
}

// --- Rebuilds ---

void BookRebuild::RecreateUSAPAPrefix(const QString& letter)
{
    const QString l = UsaPaBooks::PrefixLetter(letter);
    if (l.isEmpty())
        return;
    GenericBookClearAll();
    SqliteDatabase& log = db();
    const bool combined = LogTableCache::exists(log, QStringLiteral("Book - USA-PA"));
    if (combined) {
        log.exec(QStringLiteral("UPDATE [Book - USA-PA] SET [QSO ID - %1] = NULL").arg(UsaPaBooks::SlotOf(l)));
        deleteEmptyRows(log);
    }

    const SqlCondition filter = bookFilter();
    struct Row
    {
        qint64 qsoId;
        qint64 county;
        QString call;
        qint64 day;
        int at;
    };
    QList<Row> rows;
    if (m_running && filter.sql.isEmpty()) {
        // A run reads the QSOs once for the four books; the A book takes its order within each
        // county from the rank, the others keep date order.
        QList<PrefixQso> taken;
        for (const PrefixQso& q : prefixQsos()) {
            if (l == QLatin1String("A") ? q.aRank < 5 : q.first == l)
                taken << q;
        }
        if (l == QLatin1String("A"))
            std::stable_sort(taken.begin(), taken.end(), [](const PrefixQso& a, const PrefixQso& b) { return a.county != b.county ? a.county < b.county : a.aRank < b.aRank; });
        for (const PrefixQso& q : taken)
            rows.append({q.qsoId, q.county, q.call, q.day, q.at});
    } else {
        const QString first = FirstOfCall;
        QString sql = QStringLiteral("SELECT q.[QSO ID], q.[County ID], q.[Call], ") + DayAndTime + QStringLiteral(" FROM [QSO - Master] AS q WHERE ")
                      + filter.sql + QStringLiteral("q.[County ID] > 0 AND q.[County ID] < 4000 AND ");
        QVariantList values = filter.values;
        if (l == QLatin1String("A")) {
            // Within a county: A calls, then calls of another first letter, then K, N or W calls with an X.
            sql += PrefixRank + QStringLiteral(" < 5 ORDER BY q.[County ID], ") + PrefixRank + QStringLiteral(", 4, 5, q.[QSO ID]");
        } else {
            sql += first + QStringLiteral(" = ? ORDER BY q.[County ID], 4, 5, q.[QSO ID]");
            values << l;
        }
        SqliteStatement st = log.prepare(sql);
        st.bindAll(values);
        while (st.step())
            rows.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString().trimmed(), st.value(3).toLongLong(), st.value(4).toInt()});
    }
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(int(rows.size()));

    // The four prefix books in memory: the A arbitration may move entries between them.
    struct AEntry
    {
        qint64 qsoId;
        std::optional<QString> call; // none for a self-credit entry, which stays
    };
    const QStringList letters{QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")};
    QSet<QString> present;
    QHash<qint64, AEntry> aBook;
    QHash<QString, QHash<qint64, qint64>> others;
    for (const QString& letterOf : letters) {
        if (!LogTableCache::exists(log, UsaPaBooks::PrefixTable(letterOf)))
            continue;
        present.insert(letterOf);
        RecordSet rs = log.query(QStringLiteral("SELECT p.[County ID], p.[QSO ID], q.[Call] FROM %1 AS p LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = p.[QSO ID] "
                                                "ORDER BY p.rowid")
                                     .arg(quoted(letterOf)));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 county = rs.number(QStringLiteral("County ID"));
            const qint64 id = rs.number(QStringLiteral("QSO ID"));
            if (letterOf == QLatin1String("A")) {
                if (!aBook.contains(county))
                    aBook.insert(county, {id, id > 0 && !rs.value(2).isNull() ? std::optional<QString>(rs.text(QStringLiteral("Call")).trimmed()) : std::nullopt});
            } else if (!others[letterOf].contains(county)) {
                others[letterOf].insert(county, id);
            }
        }
    }
    auto holds = [&](const QString& letterOf, qint64 county) {
        return letterOf == QLatin1String("A") ? aBook.contains(county) : others.value(letterOf).contains(county);
    };

    // Self credit, as posting gives it: my first QSO from each county, when my own call counts in
    // this book; it holds the county unless a worked call took it earlier.
    struct Key
    {
        qint64 day = 0;
        int at = 0;
        qint64 qsoId = 0;
        bool operator<(const Key& o) const { return std::tie(day, at, qsoId) < std::tie(o.day, o.at, o.qsoId); }
    };
    QMap<qint64, Key> selfCredits;
    if (UsaPaBooks::OwnCallCounts(l, m_session.currentCall())) {
        SqliteStatement mine = log.prepare(QStringLiteral("SELECT q.[County ID - Mine], q.[QSO ID], ") + DayAndTime + QStringLiteral(" FROM [QSO - Master] AS q WHERE ")
                                           + filter.sql + UsaPaBooks::SelfCreditCondition() + QStringLiteral(" ORDER BY 3, 4, q.[QSO ID]"));
        mine.bindAll(filter.values);
        while (mine.step()) {
            const qint64 county = mine.value(0).toLongLong();
            if (!selfCredits.contains(county))
                selfCredits.insert(county, {mine.value(2).toLongLong(), mine.value(3).toInt(), mine.value(1).toLongLong()});
        }
    }
    // The A book meets a county's QSOs by rank: my credit comes first when it is earlier than all.
    QHash<qint64, Key> firstOf;
    if (l == QLatin1String("A")) {
        for (const Row& r : rows) {
            const Key k{r.day, r.at, r.qsoId};
            auto it = firstOf.find(r.county);
            if (it == firstOf.end())
                firstOf.insert(r.county, k);
            else if (k < *it)
                *it = k;
        }
    }
    auto giveSelfCredit = [&](qint64 county) {
        const auto own = selfCredits.find(county);
        if (own == selfCredits.end())
            return;
        if (!holds(l, county)) {
            if (l == QLatin1String("A"))
                aBook.insert(county, {-own->qsoId, std::nullopt});
            else
                others[l].insert(county, -own->qsoId);
            m_progress->setCount(QString::number(++m_created));
        }
        selfCredits.erase(own);
    };

    QString lastCall;
    qint64 lastCounty = -1;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const auto own = selfCredits.constFind(r.county);
        if (own != selfCredits.constEnd() && *own < (l == QLatin1String("A") ? firstOf.value(r.county) : Key{r.day, r.at, r.qsoId}))
            giveSelfCredit(r.county);
        else if (own != selfCredits.constEnd() && l == QLatin1String("A"))
            selfCredits.remove(r.county); // a worked call takes the A book's county first
        if (r.county != lastCounty || r.call.compare(lastCall, Qt::CaseInsensitive) != 0) {
            lastCounty = r.county;
            lastCall = r.call;
            const QString p = firstLetter(r.call);
            bool used = false;
            if (r.call.contains(QLatin1Char('X'), Qt::CaseInsensitive) || l == QLatin1String("A") || !isStandard(p)) {
                const auto a = aBook.constFind(r.county);
                const bool fixed = a != aBook.constEnd() && !a->call;
                const UsaPaBooks::Outcome outcome =
                    fixed ? UsaPaBooks::Outcome::NotUsed
                          : UsaPaBooks::Decide(a != aBook.constEnd() ? a->call : std::nullopt, r.call, p, [&](const QString& x) { return holds(x, r.county); });
                used = outcome != UsaPaBooks::Outcome::NotUsed;
                if (outcome == UsaPaBooks::Outcome::TakeA) {
                    for (const QString& x : {QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")}) {
                        if (others.value(x).value(r.county) == r.qsoId)
                            others[x].remove(r.county);
                    }
                } else if (outcome == UsaPaBooks::Outcome::MoveAndReplace) {
                    const QString aP = firstLetter(*a->call);
                    if (present.contains(aP) && !holds(aP, r.county))
                        others[aP].insert(r.county, a->qsoId);
                }
                if (outcome == UsaPaBooks::Outcome::TakeA || outcome == UsaPaBooks::Outcome::ReplaceA || outcome == UsaPaBooks::Outcome::MoveAndReplace) {
                    aBook.insert(r.county, {r.qsoId, r.call});
                    if (l == QLatin1String("A"))
                        m_progress->setCount(QString::number(++m_created));
                }
            }
            if (!used && isStandard(p) && !holds(l, r.county)) {
                if (l == QLatin1String("A"))
                    aBook.insert(r.county, {r.qsoId, r.call});
                else
                    others[l].insert(r.county, r.qsoId);
                m_progress->setCount(QString::number(++m_created));
            }
        }
        step(i + 1, int(rows.size()));
    }
    // My counties no worked call came before.
    for (const qint64 county : selfCredits.keys())
        giveSelfCredit(county);

    // The four books as the walk left them.
    for (const QString& letterOf : letters) {
        if (!present.contains(letterOf))
            continue;
        log.exec(QStringLiteral("DELETE FROM %1").arg(quoted(letterOf)));
        SqliteStatement insert = log.prepare(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(quoted(letterOf)));
        if (letterOf == QLatin1String("A")) {
            for (auto it = aBook.cbegin(); it != aBook.cend(); ++it)
                insert.execute({it.key(), it->qsoId});
        } else {
            const QHash<qint64, qint64> book = others.value(letterOf);
            for (auto it = book.cbegin(); it != book.cend(); ++it)
                insert.execute({it.key(), it.value()});
        }
    }
    // The combined book follows every prefix book (the A arbitration may have moved entries).
    for (const QString& letterOf : {QStringLiteral("A"), QStringLiteral("K"), QStringLiteral("N"), QStringLiteral("W")})
        RefreshUSAPASlot(letterOf);
}

const QList<BookRebuild::PrefixQso>& BookRebuild::prefixQsos()
{
    if (!m_prefixQsos) {
        QList<PrefixQso> rows;
        SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[QSO ID], q.[County ID], q.[Call], ") + FirstOfCall + QStringLiteral(", ") + PrefixRank
                                          + QStringLiteral(", ") + DayAndTime
                                          + QStringLiteral(" FROM [QSO - Master] AS q WHERE q.[County ID] > 0 AND q.[County ID] < 4000 "
                                                           "ORDER BY q.[County ID], 6, 7, q.[QSO ID]"));
        while (st.step())
            rows.append({st.value(0).toLongLong(), st.value(1).toLongLong(), st.value(2).toString().trimmed(), st.value(3).toString(), st.value(4).toInt(),
                         st.value(5).toLongLong(), st.value(6).toInt()});
        m_prefixQsos = std::move(rows);
    }
    return *m_prefixQsos;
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
