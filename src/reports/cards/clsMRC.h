// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

class Session;
class colMRCs;

// One entry of a card list as the card screen's grids show it, read straight from the query with
// no card record made: a book's list is most of the log. Entries of one call, county or kind of
// card share their texts.
struct CardListRow
{
    qint64 qsoId = 0;
    // 0 for a QSO on no card.
    qint64 number = 0;
    qint64 countyId = 0;
    QString call;
    QString state;
    QString county;
    // "MRC", "QSL" or empty.
    QString sentVia;
    QDate logDate;
    // clsMRC::NoDate() when the card has none (or there is no card).
    QDate dateSent;
    QDate dateReturned;
};

// A confirmation card of the log and one QSO on it, as the card screen works with it: an MRC card
// (numbers 1 to 100000, up to 15 QSOs with one station) or a QSL card (from 100001, one QSO).
// A card is a row of [MRC - Status] and a row of [MRC - Data] per QSO. The record carries the
// fields the operations read; the queries each return a new list of records that carry this
// record's Book. Every change of the card tables is one transaction with the books it reaches: the
// counties of the card's QSOs are ranked again in the books that rank a county by its cards
// (USA - CA and its Nth Time books) as Recalculate ranks them. A failure writes nothing and is
// thrown with the card's number in its text. A record made without a session (a list entry
// built by hand) only holds values; its queries and operations throw std::logic_error.
class clsMRC
{
public:
    // The date held for "none" in DateSent and DateReturned; stored as Null.
    static QDate NoDate() { return QDate(1900, 1, 1); }

    clsMRC() = default;
    explicit clsMRC(Session& session);

    qint64 Number() const { return m_number; }
    void setNumber(qint64 v) { m_number = v; }
    qint64 QSOID() const { return m_qsoId; }
    void setQSOID(qint64 v) { m_qsoId = v; }
    QString LogCall() const { return m_logCall; }
    void setLogCall(const QString& v) { m_logCall = v; }
    QDate LogDate() const { return m_logDate; }
    void setLogDate(const QDate& v) { m_logDate = v; }
    QString State() const { return m_state; }
    void setState(const QString& v) { m_state = v; }
    QString County() const { return m_county; }
    void setCounty(const QString& v) { m_county = v; }
    qint64 CountyID() const { return m_countyId; }
    void setCountyID(qint64 v) { m_countyId = v; }
    // NoDate() when the card has none.
    QDate DateSent() const { return m_dateSent; }
    void setDateSent(const QDate& v) { m_dateSent = v; }
    QDate DateReturned() const { return m_dateReturned; }
    void setDateReturned(const QDate& v) { m_dateReturned = v; }
    // "MRC" or "QSL".
    QString SentVia() const { return m_sentVia; }
    void setSentVia(const QString& v) { m_sentVia = v; }
    // The award book whose table and date window the queries read.
    QString Book() const { return m_book; }
    void setBook(const QString& v) { m_book = v; }

    // --- Queries over the card rows (each QSO on a card with its card and county) ---
    // Every card, by number; a QSO of the same call and county as the one before it on the same
    // card is listed once.
    colMRCs GetAllMRCs() const;
    // Every QSO on a card, by card number.
    colMRCs GetByMRCNumbers() const;
    // The MRC cards not returned, as GetAllMRCs lists them.
    colMRCs GetOpenMRCs() const;
    // Every QSO on a QSL card not returned.
    colMRCs GetOpenQSLs() const;
    // Every QSO of the book's window on a card not returned (returned), of the state or of
    // every state when it is empty.
    colMRCs GetOpen(const QString& stateId) const;
    colMRCs GetReturned(const QString& stateId) const;
    // The same, one entry per card (keyed by its number): the count of open (returned) cards.
    colMRCs Sent(const QString& stateId) const;
    colMRCs Returned(const QString& stateId) const;
    // GetOpen by county, a county listed once per card and call.
    colMRCs GetOpenCounties(const QString& stateId) const;
    // The counties of the state (of every state when empty) whose USA - CA entry is on a card
    // sent and returned, by county name.
    colMRCs GetConfirmedCounties(const QString& stateId = {}) const;
    // Every QSO of the county in the book's window, carded or not, by date and call.
    colMRCs GetByCountyID(qint64 countyId) const;
    // Every county of the state with the book's entry and that entry's card (none: number 0).
    colMRCs GetByState(const QString& stateId) const;
    // The book's credited counties (of the state, or all) whose QSO is on no card, self credits
    // included: the count of counties without a card.
    colMRCs NoMRC(const QString& stateId) const;
    // The QSOs of the call (GetByBook: of every call) in the book's window that are on no
    // returned card, in counties whose book entry is on no returned card; DX and places outside
    // the counties are left out. A QSO on no card has number 0 and no dates.
    colMRCs GetByCall(const QString& call) const;
    colMRCs GetByBook() const;
    // The long lists of the card screen's grids as plain entries (the same entries, in the same
    // order, as the record lists above).
    QList<CardListRow> GetByCallRows(const QString& call) const;
    QList<CardListRow> GetByBookRows() const;
    QList<CardListRow> GetByStateRows(const QString& stateId) const;
    QList<CardListRow> GetByMRCNumbersRows() const;
    // The call's cards not returned, one entry per card.
    colMRCs GetCallMRCs(const QString& call) const;
    // The QSOs of one card by date, two in a row of one call and county listed once.
    colMRCs GetByMRCNumber(qint64 number) const;
    // The counties of the state whose USA - CA entry is on a returned card.
    int GetConfirmedStateCountyCount(const QString& stateId) const;

    // --- Numbering and changes ---
    // True when neither card table holds the number.
    bool CheckOpenNumber(qint64 number) const;
    // Creates card Number ("MRC" or "QSL" by its number) holding QSO QSOID, without dates.
    void PostAddNew();
    // Puts QSO QSOID on the existing card Number and posts it to the book (the QSO becomes the
    // session's current QSO).
    void PostAddTo(const QString& book);
    // Writes DateSent, DateReturned and SentVia to card Number (a card without QSOs is left
    // alone); its QSOs' counties are ranked again, whichever date was set or cleared.
    void Change();
    // Deletes the card and all its QSO rows; their counties are ranked again without it.
    void Delete(qint64 number);
    // Takes the QSO off its card; a card left without QSOs goes with it.
    void DeleteQSOID(qint64 qsoId);

    // --- Sent and returned posting ---
    // Sets DateSent to the ISO date (NoDate() for an empty text); creates card Number from its
    // rows of [Temp - MRC] unless it exists (an existing card keeps its dates and QSOs); ranks
    // the counties of the card's QSOs again; then sets the session's CardCreated and
    // CardPreviewClosed.
    void PostSentDate(const QString& sentDateText);
    // Writes DateReturned to card Number and ranks the counties of its QSOs again: each goes to
    // the book of the series whose window holds the QSO that ranks first there.
    void PostReturnedDate();

    // --- Card printing ---
    // Each run empties [Temp - MRC] and writes the lines of its cards there (line number, card,
    // state, county, the worked call, the user's call, the call's membership number, the QSO's
    // mode, date, time, own RST and frequency, QSO ID), sets the run-time captions and the
    // margins of the card designs, and returns the number of lines written.
    //
    // New MRC cards of the call: in each county of the book's window the earliest QSO with the
    // call that is on no card (counties whose book entry is on a returned card left out; DX and
    // places outside the counties too), CardLinesPerCard to a card, the cards numbered on from
    // number; number ends as the last card's.
    int PrintMRC(qint64& number, const QString& call);
    // Every QSO of the card again, all under its own number (a card longer than its size runs on
    // to a second page); CardLinesPerCard becomes that of the preferred size.
    int PrintMRCReprint(qint64 number, const QString& call);
    // A made-up card that shows the layout: the first Florida counties, a card full (10 on 3x5,
    // 15 on 4x6), every line SSB at 01:00, 59, 14.336; never offered for creation.
    int PrintMRCTest();
    // One QSL card of the QSO (none when the QSO or its county is not in the log), headed with
    // the user's call and name, the card's number and the sent and returned dates typed for it.
    int PrintQSL(qint64 number, qint64 qsoId);
    // After the preview of new MRC cards or of a QSL card: asks card by card whether to create it
    // (OK/Cancel); OK creates it with CardSentDateText as its sent date and, when
    // CardReturnedDateText is given, marks it returned, as one transaction; Cancel stops there and
    // the cards before it stay. The cards of a print are offered once; a reprint or the test card
    // offers nothing.
    void PostPrintedMRCs();

private:
    enum class CardLines { NewCards, OneCard, TestCard };
    int WriteMRCCardRows(qint64& number, const QString& call, const QList<CardListRow>& lines, CardLines how);
    void SetCardMargins();

    Session& session() const;
    // PostSentDate and PostReturnedDate; the books are left for the caller to rank when a card
    // takes both in one transaction.
    void postSentDate(const QString& sentDateText, bool rankBooks);
    void postReturnedDate(bool rankBooks);

    Session* m_session = nullptr;
    qint64 m_number = 0;
    qint64 m_qsoId = 0;
    QString m_logCall;
    QDate m_logDate;
    QString m_state;
    QString m_county;
    qint64 m_countyId = 0;
    QDate m_dateSent = NoDate();
    QDate m_dateReturned = NoDate();
    QString m_sentVia;
    QString m_book;
};

// The list grows by moving its records' bytes.
Q_DECLARE_TYPEINFO(clsMRC, Q_RELOCATABLE_TYPE);
