// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QSet>
#include <QString>

class Session;
namespace BookCatalogue {
struct Book;
}

// Card confirmations in the single-entry books: when a card is sent, comes back, or comes back
// confirmed, the card screen hands each QSO of the card here, and the county's entry of the book
// may move to that QSO (the entry furthest along wins). Each posting is one statement on the
// book's table; a book the catalogue does not know as a single-entry book, or whose table the log
// lacks, is refused with an error naming it and nothing is written.
class CardBooks
{
public:
    explicit CardBooks(Session& session);

    // Sent card: the QSO takes the county's entry of the selected card book unless the entry's QSO
    // is already on a sent card. An empty selected card book becomes "USA - CA" for good.
    void PostSent(qint64 countyId, qint64 qsoId);
    // Returned card: as PostSent, unless the entry's QSO is already on a returned card.
    void PostReturned(qint64 countyId, qint64 qsoId);
    // Confirmed card: the QSO always takes the county's entry of the USA - CA book in force on
    // the QSO's date.
    void PostConfirmed(qint64 countyId, const QDate& qsoDate, qint64 qsoId);

    // The USA - CA book in force on the date: the book of the user's USA - CA award window that
    // holds it (the earlier window on the day an award was granted); "USA - CA" without windows.
    // Throws naming the date when windows exist but none holds it.
    QString GetUSACABookName(const QDate& date);

    // After a change of the log's cards (a card added, sent, returned, its dates changed or
    // cleared, a QSO taken off it, the card deleted): the counties of the card's QSOs (his, and
    // mine for self credit) are ranked again in the books that rank a county's QSOs by their
    // cards (USA - CA and its Nth Time books) by Recalculate's own rule, so those books are what a
    // Recalculate of the log makes. Runs inside the caller's transaction; a failure is thrown.
    void RankCountiesOf(const QList<qint64>& qsoIds);
    // The same for the counties themselves.
    void RankCounties(const QSet<qint64>& counties);

    // The book the last posting wrote to (or meant to).
    QString BookName() const { return m_bookName; }

    // The quoted table of a single-entry book of the log, as cards read and post it; throws
    // naming the book when the catalogue does not know it as one or the log lacks its table.
    QString checkedTable(const QString& book);

private:
    // The books that rank a county's QSOs by their cards.
    static QList<const BookCatalogue::Book*> cardRankedBooks();
    enum class CardState { Sent, Returned };
    QString selectedBook();
    void postCardState(qint64 countyId, qint64 qsoId, CardState state);
    void writeEntry(const QString& table, bool rowExists, qint64 countyId, qint64 qsoId);

    Session& m_session;
    QString m_bookName;
};
