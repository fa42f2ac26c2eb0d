// SPDX-License-Identifier: GPL-3.0-or-later
// The star books: "5 Star" (five slots a county) and "Star XX" (twenty), each star of a worked
// station filling one slot of the county worked. A slot holds the QSO ID, negated for self credit.
#include "books/BookRebuild.h"
#include "books/BookDates.h"
#include "books/SlotCreditRules.h"
#include "books/StationAwards.h"
#include "books/clsBook.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

namespace {

// The statement of the county's row of a multi-slot book with the station of each slot's QSO
// (found by the slot's absolute value).
QString slotsSql(const BookCatalogue::Book& book)
{
    QStringList fields;
    QStringList joins;
    for (int k = 1; k <= book.slotCount; ++k) {
        const QString column = QStringLiteral("b.") + SchemaNames::QuoteColumnName(book.slotColumn(k));
        fields << column << QStringLiteral("q%1.[Call ID]").arg(k);
        joins << QStringLiteral("LEFT JOIN [QSO - Master] AS q%1 ON q%1.[QSO ID] = abs(%2)").arg(k).arg(column);
    }
    return QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + SchemaNames::QuoteTableName(book.table)
           + QStringLiteral(" AS b ") + joins.join(QLatin1Char(' ')) + QStringLiteral(" WHERE b.[County ID] = ?");
}

// The row by that statement; empty without a row.
SlotCreditRules::Row slotsOf(SqliteDatabase& db, const BookCatalogue::Book& book, const QString& sql, qint64 county)
{
    SqliteStatement st = db.prepare(sql);
    st.bindInteger(1, county);
    SlotCreditRules::Row cells;
    if (!st.step())
        return cells;
    for (int k = 0; k < book.slotCount; ++k)
        cells.append({st.value(2 * k).toLongLong(), st.value(2 * k + 1).toLongLong()});
    return cells;
}

int filledSlots(const SlotCreditRules::Row& row)
{
    return int(std::count_if(row.begin(), row.end(), [](const SlotCreditRules::Cell& c) { return c.value != 0; }));
}

} // namespace

const clsBook::SlotStatements& clsBook::slotStatements()
{
    // The catalogue's books never change: each one's statement texts are built once, not once
    // a QSO.
    auto made = m_slotStatements.constFind(m_book);
    if (made != m_slotStatements.cend())
        return *made;
    SlotStatements texts;
    texts.row = slotsSql(*m_book);
    const QString table = SchemaNames::QuoteTableName(m_book->table);
    QStringList columns{QStringLiteral("[County ID]")};
    QStringList marks{QStringLiteral("?")};
    for (int k = 1; k <= m_book->slotCount; ++k) {
        const QString column = SchemaNames::QuoteColumnName(m_book->slotColumn(k));
        texts.updates.push_back(QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(table, column));
        columns << column;
        marks << QStringLiteral("?");
        texts.inserts.push_back(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    }
    return *m_slotStatements.emplace(m_book, std::move(texts));
}

SlotCreditRules::Row clsBook::slotRow(qint64 county)
{
    const QString& sql = slotStatements().row;
    QHash<qint64, SlotCreditRules::Row>* kept = runStarRows();
    if (!kept)
        return slotsOf(db(), *m_book, sql, county);
    auto found = kept->constFind(county);
    if (found == kept->constEnd())
        found = kept->insert(county, slotsOf(db(), *m_book, sql, county));
    return *found;
}

int clsBook::postSlots(qint64 county, const std::function<int(SlotCreditRules::Row&)>& rule, SlotCreditRules::Row* after)
{
    const SlotCreditRules::Row before = slotRow(county);
    SlotCreditRules::Row row = before;
    const int wrote = rule(row);
    if (wrote > 0) {
        const SlotStatements& sql = slotStatements();
        if (before.isEmpty()) {
            // The new row's first slots, all of the posted QSO.
            QVariantList values{county};
            for (int k = 0; k < wrote; ++k)
                values << row.first().value;
            db().exec(sql.inserts[size_t(wrote - 1)], values);
        } else {
            for (int k = 0; k < row.size(); ++k) {
                if (row[k].value != before[k].value)
                    db().exec(sql.updates[size_t(k)], {row[k].value, county});
            }
        }
        // A slot's station is that of its QSO in the log: the posted QSO's own, as stored. A row
        // with another change is read again when next asked.
        if (QHash<qint64, SlotCreditRules::Row>* kept = runStarRows()) {
            const clsQSO& q = qso();
            SlotCreditRules::Row stored = row;
            bool known = true;
            for (int k = 0; k < stored.size() && known; ++k) {
                if (k < before.size() && stored[k].value == before[k].value)
                    continue;
                known = stored[k].value == 0 || qAbs(stored[k].value) == q.QSOID();
                if (stored[k].value != 0)
                    stored[k].callId = q.CallID();
            }
            if (known)
                kept->insert(county, stored);
            else
                kept->remove(county);
        }
    }
    if (after)
        *after = row;
    return wrote;
}

bool clsBook::Post5Star(bool selfCredit)
{
    const clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    if (county < 1 || county > 4000 || !m_book)
        return false;
    const qint64 worked = lookUp();
    const int stars = starsHeld(selfCredit ? ownerCallId() : worked, q.LogDate());
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();
    const int width = m_book->slotCount;
    SlotCreditRules::Row row;
    posted = postSlots(county, [&](SlotCreditRules::Row& r) { return SlotCreditRules::FiveStar(r, width, worked, stars, value); }, &row) > 0;
    // The line's stars are counted only for a posting that shows its lines.
    if (posted && m_showLines) {
        // The stars shown: every filled slot but the worked station's own earlier ones.
        int highest = 0;
        int shown = 0;
        for (int k = 0; k < row.size(); ++k) {
            if (row[k].value == 0)
                continue;
            highest = k + 1;
            if (!(row[k].value > 0 && row[k].value != value && row[k].callId == worked))
                ++shown;
        }
        m_lineSuffix = QStringLiteral(" - ") + QString::number(shown) + QStringLiteral(" Star(s) (Total: ") + QString::number(highest) + QStringLiteral(" Star(s))");
    }
    return posted;
}

bool clsBook::PostStarXX(bool selfCredit)
{
    const clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    if (county < 1 || county > 4000 || !m_book)
        return false;
    const qint64 worked = lookUp();
    const int stars = starsHeld(selfCredit ? ownerCallId() : worked, q.LogDate());
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();
    const int width = m_book->slotCount;
    SlotCreditRules::Row row;
    const int filled = postSlots(county, [&](SlotCreditRules::Row& r) { return SlotCreditRules::StarXX(r, width, worked, stars, value); }, &row);
    // Raised only when a slot was written: the need of a county stays while nothing was.
    posted = filled > 0;
    if (posted && m_showLines)
        m_lineSuffix = QStringLiteral(" - ") + QString::number(filled) + QStringLiteral(" Credit(s) (Total: ") + QString::number(filledSlots(row))
                       + QStringLiteral(" Credit(s))");
    return posted;
}

// --- Rebuilds ---

void BookRebuild::storeSlots(const QMap<qint64, QList<qint64>>& rows)
{
    QStringList columns{QStringLiteral("[County ID]")};
    QStringList marks{QStringLiteral("?")};
    for (int k = 1; k <= m_book->slotCount; ++k) {
        columns << SchemaNames::QuoteColumnName(m_book->slotColumn(k));
        marks << QStringLiteral("?");
    }
    SqliteStatement st = db().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(SchemaNames::QuoteTableName(m_book->table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        QVariantList values{it.key()};
        for (int k = 0; k < m_book->slotCount; ++k) {
            const qint64 v = k < it->size() ? it->at(k) : 0;
            values << (v != 0 ? QVariant(v) : QVariant());
        }
        st.execute(values);
    }
}

void BookRebuild::SlotRows::forEach(const std::function<void(qint64 county, const SlotCreditRules::Row& row)>& f) const
{
    const auto firstAbove = m_other.lowerBound(0);
    for (auto it = m_other.cbegin(); it != firstAbove; ++it)
        f(it.key(), it.value());
    for (size_t county = 0; county < m_dense.size(); ++county) {
        if (m_given[county])
            f(qint64(county), m_dense[county]);
    }
    for (auto it = firstAbove; it != m_other.cend(); ++it)
        f(it.key(), it.value());
}

void BookRebuild::replaySlots(const std::function<void(const LoggedQso&, SlotRows&)>& credit)
{
    GenericBookClearAll();
    m_progress->setTaskCaption(QStringLiteral("Processing State:"));
    m_progress->setCountCaption(QStringLiteral(" Counties:"));
    // Every QSO the book's filter passes, in the order posting meets them.
    SlotRows book;
    const SelectedQsos rows = select(Selection{});
    for (int i = 0; i < rows.size(); ++i) {
        credit(rows[i], book);
        if ((i + 1) % 256 == 0 || i + 1 == rows.size())
            m_progress->setCount(QString::number(book.size()));
        step(i + 1, int(rows.size()));
    }
    QMap<qint64, QList<qint64>> stored;
    book.forEach([&](qint64 county, const SlotCreditRules::Row& row) {
        QList<qint64> ids;
        for (const SlotCreditRules::Cell& c : row)
            ids << c.value;
        // A county only looked at has no row, as posting leaves it.
        if (std::any_of(ids.begin(), ids.end(), [](qint64 v) { return v != 0; }))
            stored.insert(county, ids);
    });
    storeSlots(stored);
}

namespace {

bool inBook(qint64 county)
{
    return county >= 1 && county <= 4000;
}

bool holdsBy(const StationAwards& awards, qint64 callId, int awardId, const QDate& date)
{
    for (const auto& [id, earned] : awards.held(callId)) {
        if (id == awardId && earned <= date)
            return true;
    }
    return false;
}

} // namespace

void BookRebuild::Recreate5Star()
{
    const StationAwards& stars = stationAwards(AwardIds::Polaris, 1999);
    const qint64 owner = ownCallId();
    const int width = m_book->slotCount;
    replaySlots([&](const LoggedQso& r, SlotRows& book) {
        // The worked station must hold a star, for his county and for my self credit.
        const int worked = stars.countBy(r.callId, r.date, 1999);
        if (worked <= 0)
            return;
        if (inBook(r.his))
            SlotCreditRules::FiveStar(book[r.his], width, r.callId, worked, r.qsoId);
        if (mobileLate(r) && inBook(r.mine))
            SlotCreditRules::FiveStar(book[r.mine], width, r.callId, stars.countBy(owner, r.date, 1999), -r.qsoId);
    });
}

void BookRebuild::RecreateStarXX()
{
    const StationAwards& stars = stationAwards(AwardIds::Polaris, 1999);
    const StationAwards& fiveStars = stationAwards(AwardIds::FiveStar, AwardIds::FiveStar);
    const qint64 owner = ownCallId();
    const int width = m_book->slotCount;
    replaySlots([&](const LoggedQso& r, SlotRows& book) {
        const bool mineHeld = holdsBy(fiveStars, owner, AwardIds::FiveStar, r.date);
        // Self credit first, as posting gives it: a 5 Stars holder worked while I hold it too.
        if (mobileLate(r) && mineHeld && holdsBy(fiveStars, r.callId, AwardIds::FiveStar, r.date) && inBook(r.mine))
            SlotCreditRules::StarXX(book[r.mine], width, r.callId, stars.countBy(owner, r.date, 1999), -r.qsoId);
        if (r.date >= BookDates::FirstStarXXDay && mineHeld && inBook(r.his))
            SlotCreditRules::StarXX(book[r.his], width, r.callId, stars.countBy(r.callId, r.date, 1999), r.qsoId);
    });
}
