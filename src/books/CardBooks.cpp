// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/CardBooks.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <stdexcept>

namespace {

const QString UsaCa = QStringLiteral("USA - CA");

std::runtime_error refused(const QString& text)
{
    return std::runtime_error(text.toStdString());
}

} // namespace

CardBooks::CardBooks(Session& session)
    : m_session(session)
{
}

QString CardBooks::selectedBook()
{
    AwardBookState& state = AwardBookState::of(m_session);
    if (state.selectedCardBook().trimmed().isEmpty())
        state.setSelectedCardBook(UsaCa);
    return state.selectedCardBook();
}

QString CardBooks::GetUSACABookName(const QDate& date)
{
    NthTime::State& state = NthTime::State::of(m_session);
    const colNthTime* windows = state.windows(1000, false);
    colNthTime loaded;
    if (!windows) {
        loaded = NthTime::LoadNthTime(m_session, 1000);
        windows = &loaded;
    }
    // Windows follow one another in award order; a day that ends one window and starts the next
    // belongs to the earlier one.
    if (windows->Count() == 0)
        return UsaCa;
    for (const clsNthTime& window : *windows) {
        if (date <= window.EndDate && !window.AwardName.trimmed().isEmpty())
            return window.AwardName;
    }
    // Past the last award of the series no book is open; the finished books are not rewritten.
    throw refused(QStringLiteral("The card of %1 cannot be posted: none of your USA - CA award windows holds that date.")
                      .arg(date.toString(Qt::ISODate)));
}

QString CardBooks::checkedTable(const QString& book)
{
    const BookCatalogue::Book* found = BookCatalogue::find(book);
    if (!found || (found->kind != BookCatalogue::Kind::SingleSlot && found->kind != BookCatalogue::Kind::Series))
        throw refused(QStringLiteral("Cards cannot be posted to the book '%1': it is not a book of one QSO per county.").arg(book));
    if (!m_session.logDb().tableExists(found->table))
        throw refused(QStringLiteral("Cards cannot be posted to the book '%1': the log has no table '%2'.").arg(book, found->table));
    return SchemaNames::QuoteTableName(found->table);
}

void CardBooks::writeEntry(const QString& table, bool rowExists, qint64 countyId, qint64 qsoId)
{
    if (rowExists)
        m_session.logDb().exec(QStringLiteral("UPDATE %1 SET [QSO ID] = ? WHERE [County ID] = ?").arg(table), {qsoId, countyId});
    else
        m_session.logDb().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (?, ?)").arg(table), {countyId, qsoId});
}

void CardBooks::postCardState(qint64 countyId, qint64 qsoId, CardState cardState)
{
    m_bookName = selectedBook();
    const QString table = checkedTable(m_bookName);
    const QString dateColumn = cardState == CardState::Sent ? QStringLiteral("[MRC Sent Date]") : QStringLiteral("[MRC Returned Date]");
    // The county as the directory lists it, whether it has an entry, and whether the entry's QSO is
    // already on a card that got as far.
    const QString sql = QStringLiteral("SELECT b.[County ID] IS NOT NULL, "
                                       "EXISTS (SELECT 1 FROM [MRC - Data] AS d INNER JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
                                       "WHERE d.[QSO ID] = b.[QSO ID] AND s.%2 IS NOT NULL AND trim(s.%2) <> '') "
                                       "FROM [List of Counties] AS c LEFT JOIN %1 AS b ON b.[County ID] = c.[County ID] "
                                       "WHERE c.[County ID] = ? LIMIT 1")
                            .arg(table, dateColumn);
    SqliteStatement st = m_session.logDb().prepare(sql);
    st.bindAll({countyId});
    if (!st.step())
        return; // not a county of the directory
    const bool rowExists = st.value(0).toInt() != 0;
    const bool furtherAlong = st.value(1).toInt() != 0;
    st.reset();
    if (!furtherAlong)
        writeEntry(table, rowExists, countyId, qsoId);
}

void CardBooks::PostSent(qint64 countyId, qint64 qsoId)
{
    postCardState(countyId, qsoId, CardState::Sent);
}

void CardBooks::PostReturned(qint64 countyId, qint64 qsoId)
{
    postCardState(countyId, qsoId, CardState::Returned);
}

void CardBooks::PostConfirmed(qint64 countyId, const QDate& qsoDate, qint64 qsoId)
{
    m_bookName = GetUSACABookName(qsoDate);
    const QString table = checkedTable(m_bookName);
    const bool rowExists =
        m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] = ?").arg(table), {countyId}).toLongLong() > 0;
    writeEntry(table, rowExists, countyId, qsoId);
}

void CardBooks::RankCountiesOf(const QList<qint64>& qsoIds)
{
    QSet<qint64> counties;
    const QSet<qint64> changed(qsoIds.cbegin(), qsoIds.cend());
    SqliteStatement st = m_session.logDb().prepare(QStringLiteral("SELECT [County ID], [County ID - Mine] FROM [QSO - Master] WHERE [QSO ID] = ?"));
    for (qint64 qsoId : qsoIds) {
        st.bindAll({qsoId});
        if (st.step()) {
            for (int side : {0, 1}) {
                if (!st.value(side).isNull() && st.integer(side) > 0)
                    counties.insert(st.integer(side));
            }
        }
        st.reset();
    }
    if (counties.isEmpty())
        return;
    // Only the QSOs' cards changed: their counties' rows go to the best of their holders and
    // those QSOs.
    BookRebuild rebuild(m_session);
    rebuild.RankCountiesByCardsOf(cardRankedBooks(), counties, changed);
}

QList<const BookCatalogue::Book*> CardBooks::cardRankedBooks()
{
    QList<const BookCatalogue::Book*> books;
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        if (BookRebuild::RanksByCards(book))
            books << &book;
    }
    return books;
}

void CardBooks::RankCounties(const QSet<qint64>& counties)
{
    if (counties.isEmpty())
        return;
    // Every day: a county that changes hands in one book of the series can let the next take a
    // QSO of the day its window starts, which lies outside the days of the card's QSOs.
    BookRebuild rebuild(m_session);
    rebuild.RankCountiesByCards(cardRankedBooks(), counties, {});
}
