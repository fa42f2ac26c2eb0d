// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/clsMRC.h"
#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookCatalogue.h"
#include "books/CardBooks.h"
#include "books/clsBook.h"
#include "core/CommonLookups.h"
#include "core/CommonValues.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteText.h"
#include "platform/Transaction.h"
#include "qso/QsoCards.h"
#include "qso/clsQSO.h"
#include "reports/cards/CardNumbers.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/colMRCs.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <vector>
#include <functional>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace {

// Which rows of a query become entries of its list.
enum class Fill {
    // The first row of each run of rows of one card number, filed under the number.
    PerCard,
    // A row on a card is left out when its call and county are those of the row before it and
    // its card is that of the last earlier row on a card.
    NoRepeats,
    EveryRow,
    // A row of the call and county of the row before it is left out.
    ConsecutiveCallCounty,
    // A row of a call and county already listed is left out.
    DistinctCallCounty,
    // The same, and a row on a card is left out: the earliest QSO on no card per call and county.
    CardCandidates,
};

// Every query gives these columns in this order.
enum Column { QsoId, Call, Number, Sent, Returned, SentVia, LogDate, StateId, County, CountyId };

// The columns of the card rows, and the card rows: each QSO row of a card with its card, its QSO
// and the QSO's county, each optional.
const QString CardColumns = QStringLiteral(
    "SELECT d.[QSO ID], q.[Call], d.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], c.[State ID], "
    "c.[County], q.[County ID] ");
const QString CardRows = QStringLiteral(
    "FROM [MRC - Data] AS d LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
    "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = d.[QSO ID] LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] ");
// Within one sort key, rows follow their QSOs' order.
const QString ByQso = QStringLiteral("q.[Date], q.[Time], d.[QSO ID]");
// The state of the first parameter, or every state when it is empty.
const QString StateOrAll = QStringLiteral("(?1 = '' OR c.[State ID] = ?1 COLLATE NOCASE)");

// A stored "YYYY-MM-DD" (a time after it is ignored); NoDate() for anything else. Read by hand:
// a long list reads two or three dates a row.
QDate dateOf(QByteArrayView text)
{
    const auto digits = [&text](int from, int count) {
        int value = 0;
        for (int i = from; i < from + count; ++i) {
            const char c = text.at(i);
            if (c < '0' || c > '9')
                return -1;
            value = value * 10 + (c - '0');
        }
        return value;
    };
    if (text.size() < 10 || text.at(4) != '-' || text.at(7) != '-')
        return clsMRC::NoDate();
    const QDate date(digits(0, 4), digits(5, 2), digits(8, 2));
    return date.isValid() ? date : clsMRC::NoDate();
}

QDate dateOf(const QVariant& value)
{
    return dateOf(QByteArrayView(value.toString().toUtf8()));
}

// The value a date of the record is stored as: Null for none.
QVariant stored(const QDate& date)
{
    return !date.isValid() || date == clsMRC::NoDate() ? QVariant() : QVariant(date.toString(Qt::ISODate));
}

std::runtime_error failed(qint64 number, const QString& what, const QString& why)
{
    return std::runtime_error(QStringLiteral("Card %1 was not %2: %3").arg(number).arg(what, why).toStdString());
}

} // namespace

clsMRC::clsMRC(Session& session)
    : m_session(&session)
{
}

Session& clsMRC::session() const
{
    if (!m_session)
        throw std::logic_error("A card record without a session cannot read or change the log");
    return *m_session;
}

// ---------------------------------------------------------------------------------------------
// Queries

namespace {

struct Query
{
    QString sql;
    QVariantList params;
    Fill fill;
};

// The first and last day of the book's window, as stored dates.
QVariantList windowOf(Session& session, const QString& book)
{
    const AwardWindow& window = GetAwardSeriesWindow(session, book);
    return {window.startDate.toString(Qt::ISODate), window.endDate.toString(Qt::ISODate)};
}

// The column's text as SQLite holds it; empty for Null.
QByteArrayView textOf(sqlite3_stmt* st, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
    return text ? QByteArrayView(text, sqlite3_column_bytes(st, column)) : QByteArrayView();
}

// The texts a long list repeats row after row, made once and shared by its entries.
class SharedTexts
{
public:
    // The call of the row: the previous row's text when the bytes are the same.
    const QString& call(QByteArrayView utf8)
    {
        if (utf8 != QByteArrayView(m_callBytes)) {
            m_callBytes = utf8.toByteArray();
            m_call = QString::fromUtf8(utf8);
        }
        return m_call;
    }
    QString sentVia(QByteArrayView utf8) const
    {
        static const QString Mrc = QStringLiteral("MRC");
        static const QString Qsl = QStringLiteral("QSL");
        if (utf8 == "MRC")
            return Mrc;
        if (utf8 == "QSL")
            return Qsl;
        return QString::fromUtf8(utf8);
    }
    // The state and county of the County ID (a Null one, none, apart from any number).
    const std::pair<QString, QString>& county(std::optional<qint64> countyId, QByteArrayView state, QByteArrayView county)
    {
        const qint64 key = countyId.value_or(std::numeric_limits<qint64>::min());
        auto found = m_counties.constFind(key);
        if (found == m_counties.cend())
            found = m_counties.insert(key, {QString::fromUtf8(state), QString::fromUtf8(county)});
        return *found;
    }

private:
    QByteArray m_callBytes;
    QString m_call;
    QHash<qint64, std::pair<QString, QString>> m_counties;
};

// Decides, row after row in the list's order, which rows become entries.
class FillRule
{
public:
    explicit FillRule(Fill fill)
        : m_fill(fill)
    {
    }

    // Whether the next row, of this call, County ID and card (0: none), is listed.
    bool takes(const QString& call, qint64 county, qint64 number)
    {
        const bool sameCallCounty = !m_first && county == m_county && call.compare(m_call, Qt::CaseInsensitive) == 0;
        bool take = true;
        switch (m_fill) {
        case Fill::PerCard:
            take = m_first || number != m_number;
            break;
        case Fill::NoRepeats:
            take = !(number != 0 && sameCallCounty && number == m_lastCard);
            break;
        case Fill::EveryRow:
            break;
        case Fill::ConsecutiveCallCounty:
            take = !sameCallCounty;
            break;
        case Fill::CardCandidates:
        case Fill::DistinctCallCounty:
            take = !(m_fill == Fill::CardCandidates && number != 0)
                && !m_listed.contains(QStringLiteral("%1|%2").arg(county).arg(call.toLower()));
            if (take)
                m_listed.insert(QStringLiteral("%1|%2").arg(county).arg(call.toLower()));
            break;
        }
        m_first = false;
        m_call = call;
        m_county = county;
        m_number = number;
        if (number != 0)
            m_lastCard = number;
        return take;
    }

private:
    Fill m_fill;
    bool m_first = true;
    QString m_call;
    qint64 m_county = 0;
    qint64 m_number = 0;
    qint64 m_lastCard = 0; // the number of the last earlier row on a card
    QSet<QString> m_listed; // "County ID|call" of the entries, for the distinct fills
};

// The entries of a query whose rows come in the list's order.
QList<CardListRow> entriesOf(Session& session, const Query& query)
{
    SqliteStatement st = session.logDb().prepare(query.sql);
    st.bindAll(query.params);
    sqlite3_stmt* h = st.handle();
    SharedTexts texts;
    FillRule rule(query.fill);
    QList<CardListRow> list;
    while (st.step()) {
        const QString& call = texts.call(textOf(h, Call));
        const qint64 county = st.integer(CountyId);
        const qint64 number = st.integer(Number);
        if (!rule.takes(call, county, number))
            continue;
        CardListRow& e = list.emplace_back();
        e.qsoId = st.integer(QsoId);
        e.number = number;
        e.countyId = county;
        e.call = call;
        const std::pair<QString, QString>& place =
            texts.county(sqlite3_column_type(h, CountyId) == SQLITE_NULL ? std::nullopt : std::optional<qint64>(county), textOf(h, StateId),
                         textOf(h, County));
        e.state = place.first;
        e.county = place.second;
        e.sentVia = texts.sentVia(textOf(h, SentVia));
        e.logDate = dateOf(textOf(h, LogDate));
        e.dateSent = dateOf(textOf(h, Sent));
        e.dateReturned = dateOf(textOf(h, Returned));
    }
    return list;
}

// The entries as card records of the querying record's book; a per-card list files each under
// its number.
colMRCs recordsOf(Session& session, const clsMRC& querying, const QList<CardListRow>& entries, Fill fill)
{
    colMRCs list;
    list.Reserve(int(entries.size()));
    const QString book = querying.Book();
    for (const CardListRow& e : entries) {
        clsMRC record(session);
        record.setBook(book);
        record.setQSOID(e.qsoId);
        record.setLogCall(e.call);
        record.setNumber(e.number);
        record.setDateSent(e.dateSent);
        record.setDateReturned(e.dateReturned);
        record.setSentVia(e.sentVia);
        record.setLogDate(e.logDate);
        record.setState(e.state);
        record.setCounty(e.county);
        record.setCountyID(e.countyId);
        const QString key = fill == Fill::PerCard ? QString::number(e.number) : QString();
        list.Add(std::move(record), list.Contains(key) ? QString() : key);
    }
    return list;
}

colMRCs load(Session& session, const clsMRC& querying, const Query& query)
{
    return recordsOf(session, querying, entriesOf(session, query), query.fill);
}

} // namespace

colMRCs clsMRC::GetAllMRCs() const
{
    return load(session(), *this,
                {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] > 0 ORDER BY d.[MRC ID], ") + ByQso, {}, Fill::NoRepeats});
}

colMRCs clsMRC::GetByMRCNumbers() const
{
    return recordsOf(session(), *this, GetByMRCNumbersRows(), Fill::EveryRow);
}

QList<CardListRow> clsMRC::GetByMRCNumbersRows() const
{
    return entriesOf(session(), {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] > 0 ORDER BY d.[MRC ID], ") + ByQso, {}, Fill::EveryRow});
}

colMRCs clsMRC::GetOpenMRCs() const
{
    return load(session(), *this,
                {CardColumns + CardRows
                     + QStringLiteral("WHERE s.[MRC ID] BETWEEN 1 AND ? AND s.[MRC Returned Date] IS NULL ORDER BY s.[MRC ID], ") + ByQso,
                 {CardNumbers::LastMRC},
                 Fill::NoRepeats});
}

colMRCs clsMRC::GetOpenQSLs() const
{
    return load(session(), *this,
                {CardColumns + CardRows
                     + QStringLiteral("WHERE d.[MRC ID] > ? AND s.[MRC Returned Date] IS NULL ORDER BY d.[MRC ID], ") + ByQso,
                 {CardNumbers::LastMRC},
                 Fill::EveryRow});
}

namespace {

// The card rows of the book's window and the state (every state when empty), open or returned.
QString windowCards(bool returned, const QString& orderBy)
{
    return CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] > 0 AND q.[Date] BETWEEN ?2 AND ?3 AND ") + StateOrAll
        + (returned ? QStringLiteral(" AND s.[MRC Returned Date] IS NOT NULL") : QStringLiteral(" AND s.[MRC Returned Date] IS NULL"))
        + QStringLiteral(" ORDER BY ") + orderBy + QStringLiteral(", ") + ByQso;
}

// The card rows of the book's window and the state, open or returned, with the fill rule.
colMRCs windowed(Session& session, const clsMRC& querying, const QString& stateId, bool returned, const QString& orderBy, Fill fill)
{
    return load(session, querying,
                {windowCards(returned, orderBy), QVariantList{stateId.trimmed()} + windowOf(session, querying.Book()), fill});
}

} // namespace

colMRCs clsMRC::GetOpen(const QString& stateId) const
{
    return windowed(session(), *this, stateId, false, QStringLiteral("d.[MRC ID]"), Fill::EveryRow);
}

colMRCs clsMRC::GetReturned(const QString& stateId) const
{
    return windowed(session(), *this, stateId, true, QStringLiteral("d.[MRC ID]"), Fill::EveryRow);
}

colMRCs clsMRC::Sent(const QString& stateId) const
{
    return windowed(session(), *this, stateId, false, QStringLiteral("d.[MRC ID]"), Fill::PerCard);
}

colMRCs clsMRC::Returned(const QString& stateId) const
{
    return windowed(session(), *this, stateId, true, QStringLiteral("d.[MRC ID]"), Fill::PerCard);
}

colMRCs clsMRC::GetOpenCounties(const QString& stateId) const
{
    return windowed(session(), *this, stateId, false, QStringLiteral("q.[County ID], q.[Call], d.[MRC ID]"), Fill::NoRepeats);
}

namespace {

// The first card-confirmation book's table, whatever book the record names.
QString usaCaTable(Session& session)
{
    return CardBooks(session).checkedTable(QStringLiteral("USA - CA"));
}

} // namespace

colMRCs clsMRC::GetConfirmedCounties(const QString& stateId) const
{
    const QString sql = QStringLiteral(
        "SELECT d.[QSO ID], q.[Call], d.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], c.[State ID], "
        "c.[County], b.[County ID] FROM [MRC - Data] AS d INNER JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
        "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = d.[QSO ID] INNER JOIN %1 AS b ON b.[QSO ID] = q.[QSO ID] "
        "INNER JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] WHERE %2 "
        "AND s.[MRC Sent Date] IS NOT NULL AND s.[MRC Returned Date] IS NOT NULL ORDER BY c.[County], c.[State ID], %3")
                            .arg(usaCaTable(session()), StateOrAll, ByQso);
    return load(session(), *this, {sql, {stateId.trimmed()}, Fill::NoRepeats});
}

colMRCs clsMRC::GetByCountyID(qint64 countyId) const
{
    const QString sql = QStringLiteral(
        "SELECT q.[QSO ID], q.[Call], d.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], c.[State ID], "
        "c.[County], q.[County ID] FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
        "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = q.[QSO ID] LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
        "WHERE q.[County ID] = ?1 AND q.[Date] BETWEEN ?2 AND ?3 ORDER BY q.[Date], q.[Call], q.[Time], q.[QSO ID]");
    return load(session(), *this, {sql, QVariantList{countyId} + windowOf(session(), m_book), Fill::EveryRow});
}

namespace {

// Every county with the book's entry, the entry's card and its QSO (each optional).
QString bookCountyRows(Session& session, const QString& book, const QString& where, const QString& orderBy)
{
    return QStringLiteral(
               "SELECT b.[QSO ID], q.[Call], d.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], "
               "c.[State ID], c.[County], c.[County ID] FROM [List of Counties] AS c LEFT JOIN %1 AS b ON b.[County ID] = c.[County ID] "
               "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = b.[QSO ID] LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
               "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] WHERE %2 ORDER BY %3")
        .arg(CardBooks(session).checkedTable(book), where, orderBy);
}

// Distinct texts of one column of a long list, each kept once, with its place in NOCASE order.
class TextRanks
{
public:
    // The index of the column's text in this row; -1 for Null.
    int indexOf(sqlite3_stmt* st, int column)
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, column));
        if (!text)
            return -1;
        const std::string_view value(text, size_t(sqlite3_column_bytes(st, column)));
        if (const auto found = m_index.find(value); found != m_index.end())
            return found->second;
        const int index = int(m_texts.size());
        m_texts.push_back(&m_index.emplace(std::string(value), index).first->first);
        return index;
    }
    // Gives each text its rank: texts alike without regard to case share one.
    void rank()
    {
        std::vector<int> order(m_texts.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = int(i);
        std::sort(order.begin(), order.end(), [this](int x, int y) { return SqliteText::compareNoCase(QByteArrayView(*m_texts[x]), QByteArrayView(*m_texts[y])) < 0; });
        m_ranks.assign(m_texts.size(), 0);
        int rank = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            if (i > 0 && SqliteText::compareNoCase(QByteArrayView(*m_texts[order[i - 1]]), QByteArrayView(*m_texts[order[i]])) != 0)
                ++rank;
            m_ranks[order[i]] = rank;
        }
    }
    // Null before every text, as SQLite sorts.
    int rankOf(int index) const { return index < 0 ? -1 : m_ranks[index]; }
    QByteArrayView textOf(int index) const
    {
        return index < 0 ? QByteArrayView() : QByteArrayView(m_texts[index]->data(), qsizetype(m_texts[index]->size()));
    }
    int count() const { return int(m_texts.size()); }

private:
    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::string_view v) const { return std::hash<std::string_view>{}(v); }
    };
    std::unordered_map<std::string, int, Hash, std::equal_to<>> m_index;
    std::vector<const std::string*> m_texts;
    std::vector<int> m_ranks;
};

// The QSOs of the book's window in the counties (of the call, or of every call), each with its
// card: those on no returned card, in counties whose book entry is on no returned card; by call
// (letters of any case alike), County ID, card number highest first and none last, the QSO's
// date, time and QSO ID. Most of the log passes, so the cards, the counties and the counties
// confirmed in the book are read once into memory, the QSOs straight through on their own, and
// the rows sorted here on whole-number keys: far faster than joining and sorting in SQLite.
QList<CardListRow> bookCandidates(Session& session, const QString& book, const std::optional<QString>& call)
{
    SqliteDatabase& db = session.logDb();
    const QString table = CardBooks(session).checkedTable(book);
    const QVariantList window = windowOf(session, book);
    SharedTexts shared;

    QSet<qint64> confirmed;
    {
        SqliteStatement st = db.prepare(QStringLiteral(
            "SELECT DISTINCT b.[County ID] FROM %1 AS b INNER JOIN [MRC - Data] AS d ON d.[QSO ID] = b.[QSO ID] "
            "INNER JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] WHERE s.[MRC Returned Date] IS NOT NULL AND b.[County ID] IS NOT NULL")
                                            .arg(table));
        while (st.step())
            confirmed.insert(st.integer(0));
    }
    QHash<qint64, std::pair<QString, QString>> counties;
    {
        SqliteStatement st = db.prepare(
            QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties] WHERE [County ID] > 0 AND [County ID] < 6000"));
        while (st.step())
            if (!confirmed.contains(st.integer(0)))
                counties.insert(st.integer(0), {st.text(1), st.text(2)});
    }

    // Every card row of a QSO, the rows of one QSO side by side; only open cards are kept, but a
    // QSO with a card row of any kind is a carded QSO.
    struct CardOfQso
    {
        qint64 number; // 0 for a card row without a number
        bool numbered;
        QDate sent;
        QString sentVia;
    };
    std::vector<CardOfQso> cards;
    QHash<qint64, std::pair<int, int>> cardsOf; // QSO ID -> first and end of its open cards
    {
        SqliteStatement st = db.prepare(QStringLiteral(
            "SELECT d.[QSO ID], d.[MRC ID], s.[MRC Sent Date], s.[Sent Via], s.[MRC Returned Date] IS NULL FROM [MRC - Data] AS d "
            "LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] WHERE d.[QSO ID] IS NOT NULL ORDER BY d.[QSO ID]"));
        sqlite3_stmt* h = st.handle();
        std::pair<int, int>* range = nullptr;
        qint64 previous = 0;
        while (st.step()) {
            const qint64 qso = st.integer(0);
            if (!range || qso != previous) {
                range = &cardsOf.insert(qso, {int(cards.size()), int(cards.size())}).value();
                previous = qso;
            }
            if (st.integer(4) == 0)
                continue; // returned
            cards.push_back({st.integer(1), sqlite3_column_type(h, 1) != SQLITE_NULL, dateOf(textOf(h, 2)), shared.sentVia(textOf(h, 3))});
            range->second = int(cards.size());
        }
    }

    struct Candidate
    {
        qint64 qsoId;
        qint64 countyId;
        qint64 numberKey; // the card's number; lowest for none
        int call;
        int callRank;
        int date;
        int dateRank;
        int timeRank; // the time's index until the times are ranked
        int card; // into cards; -1 for none
    };
    std::vector<Candidate> rows;
    TextRanks calls;
    TextRanks dates;
    TextRanks times;
    {
        QString sql = QStringLiteral("SELECT [QSO ID], [Call], [Date], [Time], [County ID] FROM [QSO - Master] "
                                     "WHERE +[Date] BETWEEN ?1 AND ?2 AND +[County ID] > 0 AND +[County ID] < 6000");
        QVariantList params = window;
        if (call) {
            sql += QStringLiteral(" AND [Call] = ?3 COLLATE NOCASE");
            params << *call;
        }
        SqliteStatement st = db.prepare(sql);
        st.bindAll(params);
        sqlite3_stmt* h = st.handle();
        rows.reserve(call ? 64 : size_t(db.scalar(QStringLiteral("SELECT max(rowid) FROM [QSO - Master]")).toLongLong()));
        while (st.step()) {
            const qint64 county = st.integer(4);
            if (!counties.contains(county))
                continue;
            const qint64 qso = st.integer(0);
            Candidate row{qso, county, std::numeric_limits<qint64>::min(), calls.indexOf(h, 1), 0, dates.indexOf(h, 2), 0, times.indexOf(h, 3), -1};
            const auto carded = cardsOf.constFind(qso);
            if (carded == cardsOf.cend()) {
                rows.push_back(row);
                continue;
            }
            for (int card = carded->first; card < carded->second; ++card) {
                row.card = card;
                row.numberKey = cards[card].numbered ? cards[card].number : std::numeric_limits<qint64>::min();
                rows.push_back(row);
            }
        }
    }
    calls.rank();
    dates.rank();
    times.rank();
    for (Candidate& row : rows) {
        row.callRank = calls.rankOf(row.call);
        row.dateRank = dates.rankOf(row.date);
        row.timeRank = times.rankOf(row.timeRank);
    }
    std::sort(rows.begin(), rows.end(), [](const Candidate& x, const Candidate& y) {
        if (x.callRank != y.callRank)
            return x.callRank < y.callRank;
        if (x.countyId != y.countyId)
            return x.countyId < y.countyId;
        if (x.numberKey != y.numberKey)
            return x.numberKey > y.numberKey;
        if (x.dateRank != y.dateRank)
            return x.dateRank < y.dateRank;
        if (x.timeRank != y.timeRank)
            return x.timeRank < y.timeRank;
        if ((x.card < 0) != (y.card < 0))
            return x.card < 0; // a row on no card first, as Null sorts
        return x.qsoId < y.qsoId;
    });

    // Each distinct call and date made once.
    std::vector<QString> callTexts(size_t(calls.count()));
    for (int i = 0; i < calls.count(); ++i)
        callTexts[size_t(i)] = QString::fromUtf8(calls.textOf(i));
    std::vector<QDate> dayOf(size_t(dates.count()));
    for (int i = 0; i < dates.count(); ++i)
        dayOf[size_t(i)] = dateOf(dates.textOf(i));
    const QString none;
    FillRule rule(Fill::NoRepeats);
    QList<CardListRow> list;
    list.reserve(qsizetype(rows.size()));
    for (const Candidate& row : rows) {
        const QString& callText = row.call < 0 ? none : callTexts[size_t(row.call)];
        const CardOfQso* card = row.card < 0 ? nullptr : &cards[size_t(row.card)];
        const qint64 number = card ? card->number : 0;
        if (!rule.takes(callText, row.countyId, number))
            continue;
        CardListRow& e = list.emplace_back();
        e.qsoId = row.qsoId;
        e.number = number;
        e.countyId = row.countyId;
        e.call = callText;
        const std::pair<QString, QString>& place = *counties.constFind(row.countyId);
        e.state = place.first;
        e.county = place.second;
        e.logDate = row.date < 0 ? clsMRC::NoDate() : dayOf[size_t(row.date)];
        e.dateSent = card ? card->sent : clsMRC::NoDate();
        e.dateReturned = clsMRC::NoDate();
        if (card)
            e.sentVia = card->sentVia;
    }
    return list;
}

} // namespace

colMRCs clsMRC::GetByState(const QString& stateId) const
{
    return recordsOf(session(), *this, GetByStateRows(stateId), Fill::EveryRow);
}

QList<CardListRow> clsMRC::GetByStateRows(const QString& stateId) const
{
    const QString sql = bookCountyRows(session(), m_book, QStringLiteral("c.[State ID] = ?1 COLLATE NOCASE"),
                                       QStringLiteral("c.[County], s.[MRC Returned Date], s.[MRC Sent Date], c.[County ID]"));
    return entriesOf(session(), {sql, {stateId.trimmed()}, Fill::EveryRow});
}

colMRCs clsMRC::NoMRC(const QString& stateId) const
{
    const QString sql = bookCountyRows(session(), m_book, StateOrAll + QStringLiteral(" AND s.[MRC ID] IS NULL AND b.[QSO ID] IS NOT NULL"),
                                       QStringLiteral("c.[County ID]"));
    return load(session(), *this, {sql, {stateId.trimmed()}, Fill::EveryRow});
}

colMRCs clsMRC::GetByCall(const QString& call) const
{
    return recordsOf(session(), *this, GetByCallRows(call), Fill::NoRepeats);
}

QList<CardListRow> clsMRC::GetByCallRows(const QString& call) const
{
    return bookCandidates(session(), m_book, call.trimmed());
}

colMRCs clsMRC::GetByBook() const
{
    return recordsOf(session(), *this, GetByBookRows(), Fill::NoRepeats);
}

QList<CardListRow> clsMRC::GetByBookRows() const
{
    return bookCandidates(session(), m_book, std::nullopt);
}

colMRCs clsMRC::GetCallMRCs(const QString& call) const
{
    const QString sql = QStringLiteral(
                            "SELECT d.[QSO ID], q.[Call], s.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], "
                            "c.[State ID], c.[County], q.[County ID] ")
        + CardRows + QStringLiteral("WHERE q.[Call] = ? COLLATE NOCASE AND s.[MRC Returned Date] IS NULL ORDER BY s.[MRC ID], ") + ByQso;
    return load(session(), *this, {sql, {call.trimmed()}, Fill::PerCard});
}

colMRCs clsMRC::GetByMRCNumber(qint64 number) const
{
    return load(session(), *this,
                {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] = ? ORDER BY ") + ByQso, {number}, Fill::ConsecutiveCallCounty});
}

int clsMRC::GetConfirmedStateCountyCount(const QString& stateId) const
{
    const QString sql = QStringLiteral("SELECT count(*) FROM %1 AS b INNER JOIN [MRC - Data] AS d ON d.[QSO ID] = b.[QSO ID] "
                                       "INNER JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
                                       "INNER JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] "
                                       "WHERE c.[State ID] = ? COLLATE NOCASE AND s.[MRC Returned Date] IS NOT NULL")
                            .arg(usaCaTable(session()));
    return session().logDb().scalar(sql, {stateId.trimmed()}).toInt();
}

// ---------------------------------------------------------------------------------------------
// Numbering and changes

namespace {

// Runs the work as one transaction; a failure rolls it back and is thrown again naming the card.
void asOneCard(SqliteDatabase& db, qint64 number, const QString& what, const std::function<void()>& work)
{
    Transaction tx(db);
    try {
        work();
        tx.commit();
    } catch (const std::exception& e) {
        tx.rollback();
        throw failed(number, what, QString::fromUtf8(e.what()));
    }
}

std::runtime_error refused(const QString& why)
{
    return std::runtime_error(why.toStdString());
}

void requireNumber(qint64 number)
{
    if (number <= 0)
        throw refused(QStringLiteral("a card number is a whole number from 1"));
}

bool cardExists(SqliteDatabase& db, qint64 number)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM [MRC - Status] WHERE [MRC ID] = ?"), {number}).toLongLong() > 0;
}

void requireCard(SqliteDatabase& db, qint64 number)
{
    if (!cardExists(db, number))
        throw refused(QStringLiteral("the log has no such card"));
}

// The QSOs on the card.
QList<qint64> qsosOnCard(SqliteDatabase& db, qint64 number)
{
    QList<qint64> qsos;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT DISTINCT [QSO ID] FROM [MRC - Data] WHERE [MRC ID] = ? AND [QSO ID] IS NOT NULL"));
    st.bindAll({number});
    while (st.step())
        qsos << st.integer(0);
    return qsos;
}

void requireQso(SqliteDatabase& db, qint64 qsoId)
{
    if (db.scalar(QStringLiteral("SELECT count(*) FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId}).toLongLong() == 0)
        throw refused(QStringLiteral("the log has no QSO %1").arg(qsoId));
}

} // namespace

bool clsMRC::CheckOpenNumber(qint64 number) const
{
    return session()
               .logDb()
               .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [MRC - Status] WHERE [MRC ID] = ?1) "
                                      "OR EXISTS (SELECT 1 FROM [MRC - Data] WHERE [MRC ID] = ?1)"),
                       {number})
               .toInt()
        == 0;
}

void clsMRC::PostAddNew()
{
    SqliteDatabase& db = session().logDb();
    const qint64 number = m_number;
    asOneCard(db, number, QStringLiteral("created"), [&] {
        requireNumber(number);
        if (!CheckOpenNumber(number))
            throw refused(QStringLiteral("the number is taken"));
        requireQso(db, m_qsoId);
        db.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [Sent Via]) VALUES (?, ?)"), {number, CardNumbers::KindOf(number)});
        db.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, m_qsoId});
        CardBooks(session()).RankCountiesOf({m_qsoId});
    });
}

void clsMRC::PostAddTo(const QString& book)
{
    Session& s = session();
    SqliteDatabase& db = s.logDb();
    const qint64 number = m_number;
    asOneCard(db, number, QStringLiteral("given QSO %1").arg(m_qsoId), [&] {
        requireCard(db, number);
        requireQso(db, m_qsoId);
        db.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"), {number, m_qsoId});
        clsQSO qso;
        qso.ReadStored(s, m_qsoId);
        clsBook::of(s).PostBook(qso, book, false);
        // The QSO now stands as far along as its card.
        CardBooks(s).RankCountiesOf({m_qsoId});
    });
}

void clsMRC::Change()
{
    SqliteDatabase& db = session().logDb();
    const qint64 number = m_number;
    asOneCard(db, number, QStringLiteral("changed"), [&] {
        requireCard(db, number);
        const QString via = m_sentVia.trimmed().toUpper();
        if (via != QLatin1String("MRC") && via != QLatin1String("QSL"))
            throw refused(QStringLiteral("'%1' is neither MRC nor QSL").arg(m_sentVia));
        if (db.scalar(QStringLiteral("SELECT count(*) FROM [MRC - Data] WHERE [MRC ID] = ?"), {number}).toLongLong() == 0)
            return; // a card without QSOs is left for the start-up clean-up
        db.exec(QStringLiteral("UPDATE [MRC - Status] SET [MRC Sent Date] = ?, [MRC Returned Date] = ?, [Sent Via] = ? WHERE [MRC ID] = ?"),
                {stored(m_dateSent), stored(m_dateReturned), via, number});
        // A date set or cleared moves the card's QSOs up or down their counties' ranks.
        CardBooks(session()).RankCountiesOf(qsosOnCard(db, number));
    });
}

void clsMRC::Delete(qint64 number)
{
    SqliteDatabase& db = session().logDb();
    asOneCard(db, number, QStringLiteral("deleted"), [&] {
        const QList<qint64> qsos = qsosOnCard(db, number);
        db.exec(QStringLiteral("DELETE FROM [MRC - Status] WHERE [MRC ID] = ?"), {number});
        db.exec(QStringLiteral("DELETE FROM [MRC - Data] WHERE [MRC ID] = ?"), {number});
        CardBooks(session()).RankCountiesOf(qsos);
    });
}

void clsMRC::DeleteQSOID(qint64 qsoId)
{
    SqliteDatabase& db = session().logDb();
    Transaction tx(db);
    TakeQsoOffCards(db, qsoId);
    CardBooks(session()).RankCountiesOf({qsoId});
    tx.commit();
}

// ---------------------------------------------------------------------------------------------
// Sent and returned posting

void clsMRC::PostSentDate(const QString& sentDateText)
{
    postSentDate(sentDateText, true);
}

void clsMRC::postSentDate(const QString& sentDateText, bool rankBooks)
{
    Session& s = session();
    SqliteDatabase& db = s.logDb();
    CardsState& state = CardsState::of(s);
    const qint64 number = m_number;
    const QString text = sentDateText.trimmed();
    try {
        asOneCard(db, number, QStringLiteral("stored"), [&] {
            requireNumber(number);
            const QDate sent = text.isEmpty() ? NoDate() : QDate::fromString(text, Qt::ISODate);
            if (!sent.isValid())
                throw refused(QStringLiteral("'%1' is not a date (YYYY-MM-DD)").arg(text));
            m_dateSent = sent;
            if (!cardExists(db, number)) {
                db.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [Sent Via]) VALUES (?, ?, ?)"),
                        {number, stored(sent), CardNumbers::KindOf(number)});
                const int rows = db.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) SELECT DISTINCT [MRC ID], [QSO ID] "
                                                        "FROM [Temp - MRC] WHERE [MRC ID] = ? AND [QSO ID] IS NOT NULL"),
                                         {number});
                if (rows == 0)
                    throw refused(QStringLiteral("the printed card holds no QSO"));
            }
            if (rankBooks)
                CardBooks(s).RankCountiesOf(qsosOnCard(db, number));
        });
    } catch (...) {
        state.setCardPreviewClosed(true);
        throw;
    }
    state.setCardCreated(true);
    state.setCardPreviewClosed(true);
}

void clsMRC::PostReturnedDate()
{
    postReturnedDate(true);
}

void clsMRC::postReturnedDate(bool rankBooks)
{
    SqliteDatabase& db = session().logDb();
    const qint64 number = m_number;
    asOneCard(db, number, QStringLiteral("marked returned"), [&] {
        requireNumber(number);
        if (!stored(m_dateReturned).isValid())
            throw refused(QStringLiteral("it has no returned date"));
        requireCard(db, number);
        db.exec(QStringLiteral("UPDATE [MRC - Status] SET [MRC Returned Date] = ? WHERE [MRC ID] = ?"), {stored(m_dateReturned), number});
        if (rankBooks)
            CardBooks(session()).RankCountiesOf(qsosOnCard(db, number));
    });
}

// ---------------------------------------------------------------------------------------------
// Card printing

namespace {

const QString Mrc3x5 = QStringLiteral("DRMrc3x5");
const QString Mrc4x6 = QStringLiteral("DRMrc4x6");
const QString Qsl3x5 = QStringLiteral("DRQsl3x5");
const QString Qsl4x6 = QStringLiteral("DRQsl4x6");
const QString CardHeader = QStringLiteral("GroupZelorNumber");
// The columns of the queries that start from the QSOs, carded or not.
const QString QsoColumns = QString(CardColumns).replace(QStringLiteral("d.[QSO ID]"), QStringLiteral("q.[QSO ID]"));

bool prefers3x5(Session& session)
{
    return session.userSettings().PreferenceMRCSize().trimmed().compare(QLatin1String("MRC3x5"), Qt::CaseInsensitive) == 0;
}

bool prefers4x6(Session& session)
{
    return session.userSettings().PreferenceMRCSize().trimmed().compare(QLatin1String("MRC4x6"), Qt::CaseInsensitive) == 0;
}

// The club membership of the call as a card prints it: prefix, "-" and the number in five
// digits; empty for a call that holds no membership number (not in the directory, or in it
// without being a member), so its card prints no made-up number.
QString membershipOf(SqliteDatabase& db, const QString& call)
{
    SqliteStatement st = db.prepare(QStringLiteral(
        "SELECT [ZELOR Prefix], [ZELOR Number] FROM [County Hunters] WHERE [Current Call] = ? COLLATE NOCASE ORDER BY [Call ID] LIMIT 1"));
    st.bindAll({call.trimmed()});
    if (!st.step() || st.value(1).isNull() || st.integer(1) <= 0)
        return {};
    const QString prefix = st.text(0).trimmed();
    const QString number = QStringLiteral("%1").arg(st.integer(1), 5, 10, QLatin1Char('0'));
    return prefix.isEmpty() ? number : prefix + QLatin1Char('-') + number;
}

// A date typed for a card, in the short date form when it is a date.
QString cardDateText(Session& session, const QString& iso)
{
    const QDate date = QDate::fromString(iso.trimmed(), Qt::ISODate);
    return date.isValid() ? ShortDateText(date, session.commonValues().shortDateFormat) : iso.trimmed();
}

} // namespace

int clsMRC::WriteMRCCardRows(qint64& number, const QString& call, const QList<CardListRow>& lines, CardLines how)
{
    Session& s = session();
    SqliteDatabase& db = s.logDb();
    CardsState& state = CardsState::of(s);
    requireNumber(number);
    const QString membership = membershipOf(db, call);
    state.reports().setMrcCaption(CardHeader, QStringLiteral("lblZELORNumber"),
                                  membership.isEmpty() ? QString() : QStringLiteral("ZELOR Number: ") + membership);

    const int perCard = qMax(1, state.CardLinesPerCard());
    Transaction tx(db);
    db.exec(QStringLiteral("DELETE FROM [Temp - MRC]"));
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO [Temp - MRC] ([Contact Count], [MRC ID], [State ID], [County], [From Call], [My Call], [ZELOR Number], [Date], [QSO ID]) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int line = 1;
    for (const CardListRow& e : lines) {
        if (how == CardLines::NewCards && line > perCard) {
            ++number;
            line = 1;
        }
        // A line whose QSO has gone stays on the card of the call it was printed for.
        insert.execute({line, number, e.state, e.county, e.call.isEmpty() ? call.trimmed() : e.call, s.currentCall(), membership, stored(e.logDate),
                         how == CardLines::TestCard ? QVariant() : QVariant(e.qsoId)});
        ++line;
    }
    // Each line's QSO in one join; a line whose QSO has gone keeps these cells empty.
    if (how == CardLines::TestCard)
        db.exec(QStringLiteral("UPDATE [Temp - MRC] SET [Mode] = 'SSB', [Time] = '01:00', [RST] = '59', [Frequency] = '14.336'"));
    else
        db.exec(QStringLiteral("UPDATE [Temp - MRC] SET [Mode] = q.[Mode], [Time] = substr(q.[Time], 1, 5), [RST] = q.[RST - Mine], "
                               "[Frequency] = q.[Frequency] FROM [QSO - Master] AS q WHERE q.[QSO ID] = [Temp - MRC].[QSO ID]"));
    tx.commit();
    return int(lines.size());
}

void clsMRC::SetCardMargins()
{
    const clsSettings& p = session().userSettings();
    CardReports& reports = CardsState::of(session()).reports();
    const auto twips = [](float inches) { return int(std::lround(double(inches) * 1440)); };
    for (const QString& name : {Mrc3x5, Qsl3x5}) {
        Report::Design& d = reports.design(name);
        d.topMargin = twips(p.PreferenceMRCTopMargin3x5());
        d.leftMargin = twips(p.PreferenceMRCLeftMargin3x5());
        d.bottomMargin = twips(p.PreferenceMRCBottomMargin3x5());
        d.rightMargin = 10;
    }
    // The 3x5 QSL card always leaves the rest of a letter page below it.
    reports.design(Qsl3x5).bottomMargin = 12240;
    for (const QString& name : {Mrc4x6, Qsl4x6}) {
        Report::Design& d = reports.design(name);
        d.topMargin = twips(p.PreferenceMRCTopMargin4x6());
        d.leftMargin = twips(p.PreferenceMRCLeftMargin4x6());
        d.bottomMargin = twips(p.PreferenceMRCBottomMargin4x6());
        d.rightMargin = 10;
    }
}

int clsMRC::PrintMRC(qint64& number, const QString& call)
{
    Session& s = session();
    CardsState& state = CardsState::of(s);
    const QString sql =
        QsoColumns
        + QStringLiteral(
              "FROM [QSO - Master] AS q INNER JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
              "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = q.[QSO ID] LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
              "WHERE q.[Call] = ?1 COLLATE NOCASE AND q.[Date] BETWEEN ?2 AND ?3 AND q.[County ID] > 0 AND q.[County ID] < 6000 "
              "AND s.[MRC Returned Date] IS NULL AND NOT EXISTS (SELECT 1 FROM %1 AS b INNER JOIN [MRC - Data] AS d1 ON d1.[QSO ID] = b.[QSO ID] "
              "INNER JOIN [MRC - Status] AS s1 ON s1.[MRC ID] = d1.[MRC ID] WHERE b.[County ID] = q.[County ID] "
              "AND s1.[MRC Returned Date] IS NOT NULL) ORDER BY q.[Date], q.[Time], d.[MRC ID] DESC, q.[QSO ID]")
              .arg(CardBooks(s).checkedTable(m_book));
    const QList<CardListRow> lines = entriesOf(s, {sql, QVariantList{call.trimmed()} + windowOf(s, m_book), Fill::CardCandidates});
    const int perCard = qMax(1, state.CardLinesPerCard());
    const qint64 cards = (qint64(lines.size()) + perCard - 1) / perCard;
    if (cards > 0 && number + cards - 1 > CardNumbers::LastMRC)
        throw refused(QStringLiteral("The cards would need numbers %1 to %2, and MRC cards are numbered up to %3.")
                          .arg(number)
                          .arg(number + cards - 1)
                          .arg(CardNumbers::LastMRC));
    const int written = WriteMRCCardRows(number, call, lines, CardLines::NewCards);
    state.reports().setMrcCaption(CardHeader, QStringLiteral("lblUSACANumber"), {});
    SetCardMargins();
    state.reports().setLastRun(CardReports::Run::NewCards);
    return written;
}

int clsMRC::PrintMRCReprint(qint64 number, const QString& call)
{
    Session& s = session();
    CardsState& state = CardsState::of(s);
    const QList<CardListRow> lines =
        entriesOf(s, {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] = ? ORDER BY ") + ByQso, {number}, Fill::DistinctCallCounty});
    const int written = WriteMRCCardRows(number, call, lines, CardLines::OneCard);
    if (prefers3x5(s)) {
        state.reports().design(Mrc3x5).setCaption(CardHeader, QStringLiteral("lblUSACANumber"), {});
        state.setCardLinesPerCard(10);
    } else if (prefers4x6(s)) {
        state.reports().design(Mrc4x6).setCaption(CardHeader, QStringLiteral("lblUSACANumber"), {});
        state.setCardLinesPerCard(15);
    }
    SetCardMargins();
    state.reports().setLastRun(CardReports::Run::Reprint);
    return written;
}

int clsMRC::PrintMRCTest()
{
    Session& s = session();
    CardsState& state = CardsState::of(s);
    const bool small = prefers3x5(s);
    const QString sql = QStringLiteral(
        "SELECT NULL, 'CORVATH', 9999, NULL, NULL, 'MRC', ?2, [State ID], [County], [County ID] FROM [List of Counties] "
        "WHERE [County ID] < ?1 AND [State ID] = 'FL' ORDER BY [County ID]");
    const QString date = s.clock().nowLocal().date().addDays(-30).toString(Qt::ISODate);
    const QList<CardListRow> lines = entriesOf(s, {sql, {small ? 304 : 309, date}, Fill::DistinctCallCounty});
    state.setCardLinesPerCard(small ? 10 : 15);
    qint64 number = 9999;
    const int written = WriteMRCCardRows(number, QStringLiteral("CORVATH"), lines, CardLines::TestCard);
    state.reports().setMrcCaption(CardHeader, QStringLiteral("lblUSACANumber"), {});
    SetCardMargins();
    state.reports().setLastRun(CardReports::Run::TestCard);
    return written;
}

int clsMRC::PrintQSL(qint64 number, qint64 qsoId)
{
    Session& s = session();
    CardsState& state = CardsState::of(s);
    const QString sql = QsoColumns
        + QStringLiteral("FROM [QSO - Master] AS q INNER JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
                         "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = q.[QSO ID] LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
                         "WHERE q.[QSO ID] = ?");
    // The card rows name the card, not the card the QSO may be on already.
    QList<CardListRow> lines = entriesOf(s, {sql, {qsoId}, Fill::DistinctCallCounty});
    state.setCardLinesPerCard(1);
    const int written = WriteMRCCardRows(number, lines.isEmpty() ? QString() : lines.first().call, lines, CardLines::OneCard);

    CardReports& reports = state.reports();
    const QString header = QStringLiteral("Header");
    reports.design(Qsl3x5).setCaption(header, QStringLiteral("lblMRCNumber"), QStringLiteral("QSL # %1").arg(number));
    reports.design(Qsl4x6).setCaption(header, QStringLiteral("lblMRCNumber"), QStringLiteral("QSL #: %1").arg(number));
    const clsCountyHunter& me = CountyHunterDirectory::of(s).own();
    reports.setQslCaption(header, QStringLiteral("lblFromARS"), s.currentCall());
    reports.setQslCaption(header, QStringLiteral("lblName"), me.FirstName().trimmed() + QLatin1Char(' ') + me.LastName().trimmed());
    reports.setQslCaption(header, QStringLiteral("lblMisc"), QStringLiteral("Print a copy for your paper records"));
    const QString sent = state.CardSentDateText().trimmed();
    reports.setQslCaption(header, QStringLiteral("lblDateSent"),
                          sent.isEmpty() ? QStringLiteral("No QSL Sent Date: ") : QStringLiteral("QSL Sent on: ") + cardDateText(s, sent));
    const QString returned = state.CardReturnedDateText().trimmed();
    reports.setQslCaption(header, QStringLiteral("lblDateReturned"),
                          returned.isEmpty() ? QStringLiteral("No QSL Returned Date")
                                             : QStringLiteral("QSL Returned on: ") + cardDateText(s, returned));
    SetCardMargins();
    reports.setLastRun(CardReports::Run::Qsl);
    return written;
}

void clsMRC::PostPrintedMRCs()
{
    Session& s = session();
    SqliteDatabase& db = s.logDb();
    CardsState& state = CardsState::of(s);
    const CardReports::Run run = state.reports().lastRun();
    // The cards of a print are offered once.
    state.reports().setLastRun(CardReports::Run::None);
    if (run != CardReports::Run::NewCards && run != CardReports::Run::Qsl)
        return;
    QList<qint64> numbers;
    {
        SqliteStatement st = db.prepare(QStringLiteral("SELECT DISTINCT [MRC ID] FROM [Temp - MRC] WHERE [MRC ID] IS NOT NULL ORDER BY [MRC ID]"));
        while (st.step())
            numbers << st.integer(0);
    }
    for (const qint64 number : numbers) {
        const QString kind = CardNumbers::KindOf(number);
        const QString text = QStringLiteral("Press 'OK' to create a ZELOR Vurida %1 record\n\nPress 'Cancel' to cancel %1 Creation").arg(kind);
        if (s.prompt().ask(s.appTitle(), text, Prompt::Buttons::OkCancel, Prompt::Icon::None, Prompt::Ok) != Prompt::Ok)
            return;
        const QString returned = state.CardReturnedDateText().trimmed();
        const QDate returnedDate = returned.isEmpty() ? NoDate() : QDate::fromString(returned, Qt::ISODate);
        if (!returnedDate.isValid())
            throw failed(number, QStringLiteral("created"), QStringLiteral("'%1' is not a date (YYYY-MM-DD)").arg(returned));
        // The card with its sent and returned dates, or nothing of it; the books are ranked once,
        // by the card's last step.
        Transaction tx(db);
        m_number = number;
        postSentDate(state.CardSentDateText(), returnedDate == NoDate());
        if (returnedDate != NoDate()) {
            m_number = number;
            m_dateReturned = returnedDate;
            postReturnedDate(true);
        }
        tx.commit();
    }
}
