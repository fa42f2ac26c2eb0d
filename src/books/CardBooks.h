// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

class Session;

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

    // The book the last posting wrote to (or meant to).
    QString BookName() const { return m_bookName; }

    // The quoted table of a single-entry book of the log, as cards read and post it; throws
    // naming the book when the catalogue does not know it as one or the log lacks its table.
    QString checkedTable(const QString& book);

private:
    enum class CardState { Sent, Returned };
    QString selectedBook();
    void postCardState(qint64 countyId, qint64 qsoId, CardState state);
    void writeEntry(const QString& table, bool rowExists, qint64 countyId, qint64 qsoId);

    Session& m_session;
    QString m_bookName;
};
