#include "reports/cards/clsMRC.h"
#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookCatalogue.h"
#include "books/CardBooks.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/QsoCards.h"
#include "qso/clsQSO.h"
#include "reports/cards/CardNumbers.h"
#include "reports/cards/CardsState.h"
#include "reports/cards/colMRCs.h"

#include <QHash>
#include <algorithm>
#include <array>
#include <vector>
#include <functional>
#include <limits>
#include <sqlite3.h>
#include <stdexcept>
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

bool isCardCounty(qint64 countyId)
{
    return countyId > 0 && countyId < 6000;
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

// How the rows reach the fill: in the statement's own order, or read whole and sorted here.
enum class Order {
    AsQueried,
    // Call (letters of any case alike), County ID, card number highest first and none last, the
    // QSO's date, time and QSO ID. The statement gives two more columns for it: the QSO's time
    // and the card row's QSO ID. A long list sorts far faster here than in SQLite's sorter.
    ByCallCountyLatestCard,
};

struct Query
{
    QString sql;
    QVariantList params;
    Fill fill;
    Order order = Order::AsQueried;
};

// The first and last day of the book's window, as stored dates.
QVariantList windowOf(Session& session, const QString& book)
{
    const AwardWindow& window = GetAwardSeriesWindow(session, book);
    return {window.startDate.toString(Qt::ISODate), window.endDate.toString(Qt::ISODate)};
}

// The rows of a query as the fill reads them: each column as an integer (a Null gives 0) or text.
class Rows
{
public:
    virtual ~Rows() = default;
    virtual bool next() = 0;
    virtual bool isNull(int column) const = 0;
    virtual qint64 integer(int column) const = 0;
    virtual QByteArrayView text(int column) const = 0;
};

// The rows straight from the statement.
class StatementRows : public Rows
{
public:
    explicit StatementRows(SqliteStatement& st)
        : m_st(st)
    {
    }
    bool next() override { return m_st.step(); }
    bool isNull(int column) const override { return sqlite3_column_type(m_st.handle(), column) == SQLITE_NULL; }
    qint64 integer(int column) const override { return m_st.integer(column); }
    QByteArrayView text(int column) const override
    {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_st.handle(), column));
        return text ? QByteArrayView(text, sqlite3_column_bytes(m_st.handle(), column)) : QByteArrayView();
    }

private:
    SqliteStatement& m_st;
};

// Texts compared as SQLite's NOCASE compares them: letters A to Z alike in either case, byte by
// byte, a text before a longer one it begins.
int compareNoCase(QByteArrayView a, QByteArrayView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : static_cast<unsigned char>(c); };
        const unsigned char x = fold(a[i]);
        const unsigned char y = fold(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// The extra columns of Order::ByCallCountyLatestCard, after the list's own, and where SortedRows
// keeps each column: among a row's integers or among its texts.
constexpr int SortedTime = CountyId + 1;
constexpr int SortedCardQsoId = CountyId + 2;
constexpr int SortedColumns = CountyId + 3;
constexpr bool isIntegerColumn(int c)
{
    return c == QsoId || c == Number || c == CountyId || c == SortedCardQsoId;
}
constexpr std::array<int, SortedColumns> SortedColumnSlots = [] {
    std::array<int, SortedColumns> where{};
    int integers = 0;
    int texts = 0;
    for (int c = 0; c < SortedColumns; ++c)
        where[c] = isIntegerColumn(c) ? integers++ : texts++;
    return where;
}();

// Every row of the statement read into memory, then handed out in the order asked for. A row is
// kept small (its texts side by side in one buffer): a long list is many rows.
class SortedRows : public Rows
{
public:
    static constexpr int Time = SortedTime;
    static constexpr int CardQsoId = SortedCardQsoId;
    static constexpr int Columns = SortedColumns;

    SortedRows(SqliteStatement& st, Order order)
    {
        sqlite3_stmt* h = st.handle();
        while (st.step()) {
            Row row;
            int integers = 0;
            int texts = 0;
            for (int c = 0; c < Columns; ++c) {
                const bool null = sqlite3_column_type(h, c) == SQLITE_NULL;
                if (null)
                    row.nulls |= 1u << c;
                if (isIntegerColumn(c)) {
                    row.integers[integers++] = null ? 0 : sqlite3_column_int64(h, c);
                } else {
                    if (!null)
                        m_texts.append(reinterpret_cast<const char*>(sqlite3_column_text(h, c)), sqlite3_column_bytes(h, c));
                    row.textEnds[texts++] = quint32(m_texts.size());
                }
            }
            m_rows.push_back(row);
        }
        m_order.resize(m_rows.size());
        for (size_t i = 0; i < m_order.size(); ++i)
            m_order[i] = quint32(i);
        if (order == Order::ByCallCountyLatestCard)
            std::sort(m_order.begin(), m_order.end(), [this](quint32 x, quint32 y) { return byCallCountyLatestCard(x, y); });
    }

    int count() const { return int(m_rows.size()); }
    bool next() override { return ++m_at < m_order.size(); }
    bool isNull(int column) const override { return nullAt(m_order[m_at], column); }
    qint64 integer(int column) const override { return integerAt(m_order[m_at], column); }
    QByteArrayView text(int column) const override { return textAt(m_order[m_at], column); }

private:
    static constexpr int IntegerColumns = 4;
    struct Row
    {
        qint64 integers[IntegerColumns] = {};
        quint32 textEnds[Columns - IntegerColumns] = {};
        quint32 nulls = 0;
    };

    static int slotOf(int column) { return SortedColumnSlots[column]; }

    bool nullAt(quint32 row, int column) const { return m_rows[row].nulls & (1u << column); }
    qint64 integerAt(quint32 row, int column) const { return m_rows[row].integers[slotOf(column)]; }
    QByteArrayView textAt(quint32 row, int column) const
    {
        if (nullAt(row, column))
            return {};
        const int slot = slotOf(column);
        const quint32 end = m_rows[row].textEnds[slot];
        const quint32 begin = slot > 0 ? m_rows[row].textEnds[slot - 1] : (row > 0 ? m_rows[row - 1].textEnds[Columns - IntegerColumns - 1] : 0);
        return QByteArrayView(m_texts.constData() + begin, end - begin);
    }
    // Null before any value, as SQLite sorts.
    int compareIntegers(quint32 x, quint32 y, int column) const
    {
        const bool xNull = nullAt(x, column);
        const bool yNull = nullAt(y, column);
        if (xNull || yNull)
            return int(yNull) - int(xNull);
        const qint64 a = integerAt(x, column);
        const qint64 b = integerAt(y, column);
        return a == b ? 0 : (a < b ? -1 : 1);
    }
    int compareTexts(quint32 x, quint32 y, int column) const
    {
        const bool xNull = nullAt(x, column);
        const bool yNull = nullAt(y, column);
        if (xNull || yNull)
            return int(yNull) - int(xNull);
        return compareNoCase(textAt(x, column), textAt(y, column));
    }
    bool byCallCountyLatestCard(quint32 x, quint32 y) const
    {
        if (const int c = compareTexts(x, y, Call))
            return c < 0;
        if (const int c = compareIntegers(x, y, CountyId))
            return c < 0;
        if (const int c = compareIntegers(x, y, Number))
            return c > 0;
        if (const int c = compareTexts(x, y, LogDate))
            return c < 0;
        if (const int c = compareTexts(x, y, Time))
            return c < 0;
        if (const int c = compareIntegers(x, y, CardQsoId))
            return c < 0;
        return integerAt(x, QsoId) < integerAt(y, QsoId);
    }

    QByteArray m_texts;
    std::vector<Row> m_rows;
    std::vector<quint32> m_order;
    size_t m_at = size_t(-1);
};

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
    const QString& sentVia(QByteArrayView utf8)
    {
        static const QString Mrc = QStringLiteral("MRC");
        static const QString Qsl = QStringLiteral("QSL");
        if (utf8 == "MRC")
            return Mrc;
        if (utf8 == "QSL")
            return Qsl;
        m_other = QString::fromUtf8(utf8);
        return m_other;
    }
    // The state and county of the row's County ID (a Null one apart from any number).
    const std::pair<QString, QString>& county(const Rows& rows)
    {
        const qint64 key = rows.isNull(CountyId) ? std::numeric_limits<qint64>::min() : rows.integer(CountyId);
        auto found = m_counties.constFind(key);
        if (found == m_counties.cend())
            found = m_counties.insert(key, {QString::fromUtf8(rows.text(StateId)), QString::fromUtf8(rows.text(County))});
        return *found;
    }

private:
    QByteArray m_callBytes;
    QString m_call;
    QString m_other;
    QHash<qint64, std::pair<QString, QString>> m_counties;
};

colMRCs fill(Session& session, const clsMRC& querying, Rows& rows, Fill fill, colMRCs list);

colMRCs load(Session& session, const clsMRC& querying, const Query& query)
{
    SqliteStatement st = session.logDb().prepare(query.sql);
    st.bindAll(query.params);
    if (query.order == Order::AsQueried) {
        StatementRows rows(st);
        return fill(session, querying, rows, query.fill, {});
    }
    SortedRows rows(st, query.order);
    colMRCs list;
    list.Reserve(rows.count());
    return fill(session, querying, rows, query.fill, std::move(list));
}

colMRCs fill(Session& session, const clsMRC& querying, Rows& rows, Fill fill, colMRCs list)
{
    SharedTexts texts;
    const QString book = querying.Book();
    bool first = true;
    QString previousCall;
    qint64 previousCounty = 0;
    qint64 previousNumber = 0;
    qint64 lastCard = 0; // the number of the last earlier row on a card
    while (rows.next()) {
        const QString& call = texts.call(rows.text(Call));
        const qint64 county = rows.integer(CountyId);
        const qint64 number = rows.integer(Number);
        const bool sameCallCounty = !first && county == previousCounty && call.compare(previousCall, Qt::CaseInsensitive) == 0;
        bool take = true;
        QString key;
        switch (fill) {
        case Fill::PerCard:
            take = first || number != previousNumber;
            key = QString::number(number);
            break;
        case Fill::NoRepeats:
            take = !(number != 0 && sameCallCounty && number == lastCard);
            break;
        case Fill::EveryRow:
            break;
        case Fill::ConsecutiveCallCounty:
            take = !sameCallCounty;
            break;
        }
        if (take) {
            clsMRC entry(session);
            entry.setBook(book);
            entry.setQSOID(rows.integer(QsoId));
            entry.setLogCall(call);
            entry.setNumber(number);
            entry.setDateSent(dateOf(rows.text(Sent)));
            entry.setDateReturned(dateOf(rows.text(Returned)));
            entry.setSentVia(texts.sentVia(rows.text(SentVia)));
            entry.setLogDate(dateOf(rows.text(LogDate)));
            const std::pair<QString, QString>& place = texts.county(rows);
            entry.setState(place.first);
            entry.setCounty(place.second);
            entry.setCountyID(county);
            list.Add(std::move(entry), list.Contains(key) ? QString() : key);
        }
        first = false;
        previousCall = call;
        previousCounty = county;
        previousNumber = number;
        if (number != 0)
            lastCard = number;
    }
    return list;
}

} // namespace

colMRCs clsMRC::GetAllMRCs() const
{
    return load(session(), *this,
                {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] > 0 ORDER BY d.[MRC ID], ") + ByQso, {}, Fill::NoRepeats});
}

colMRCs clsMRC::GetByMRCNumbers() const
{
    return load(session(), *this,
                {CardColumns + CardRows + QStringLiteral("WHERE d.[MRC ID] > 0 ORDER BY d.[MRC ID], ") + ByQso, {}, Fill::EveryRow});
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

// The QSOs of the book's window in the counties, each with its card: those on no returned card,
// in counties whose book entry is on no returned card (worked out once, not row by row). Most of
// the log passes, so it is read straight through ("+" keeps SQLite from walking an index of QSO -
// Master and looking up every row) and sorted in memory (Order::ByCallCountyLatestCard).
QString bookCandidateRows(Session& session, const QString& book, bool oneCall)
{
    return QStringLiteral(
               "SELECT q.[QSO ID], q.[Call], d.[MRC ID], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via], q.[Date], "
               "c.[State ID], c.[County], q.[County ID], q.[Time], d.[QSO ID] FROM [QSO - Master] AS q "
               "INNER JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
               "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = q.[QSO ID] LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
               "WHERE +q.[Date] BETWEEN ?2 AND ?3 %2AND s.[MRC Returned Date] IS NULL AND %3 "
               "AND q.[County ID] NOT IN (SELECT b.[County ID] FROM %1 AS b INNER JOIN [MRC - Data] AS d1 ON d1.[QSO ID] = b.[QSO ID] "
               "INNER JOIN [MRC - Status] AS s1 ON s1.[MRC ID] = d1.[MRC ID] WHERE s1.[MRC Returned Date] IS NOT NULL AND b.[County ID] IS NOT NULL)")
        .arg(CardBooks(session).checkedTable(book), oneCall ? QStringLiteral("AND q.[Call] = ?1 COLLATE NOCASE ") : QString(),
             QStringLiteral("+q.[County ID] > 0 AND +q.[County ID] < 6000"));
}

} // namespace

colMRCs clsMRC::GetByState(const QString& stateId) const
{
    const QString sql = bookCountyRows(session(), m_book, QStringLiteral("c.[State ID] = ?1 COLLATE NOCASE"),
                                       QStringLiteral("c.[County], s.[MRC Returned Date], s.[MRC Sent Date], c.[County ID]"));
    return load(session(), *this, {sql, {stateId.trimmed()}, Fill::EveryRow});
}

colMRCs clsMRC::NoMRC(const QString& stateId) const
{
    const QString sql = bookCountyRows(session(), m_book, StateOrAll + QStringLiteral(" AND s.[MRC ID] IS NULL AND b.[QSO ID] IS NOT NULL"),
                                       QStringLiteral("c.[County ID]"));
    return load(session(), *this, {sql, {stateId.trimmed()}, Fill::EveryRow});
}

colMRCs clsMRC::GetByCall(const QString& call) const
{
    return load(session(), *this,
                {bookCandidateRows(session(), m_book, true), QVariantList{call.trimmed()} + windowOf(session(), m_book), Fill::NoRepeats,
                 Order::ByCallCountyLatestCard});
}

colMRCs clsMRC::GetByBook() const
{
    // ?1 is not in the text; it is bound all the same so the window stays ?2 and ?3.
    return load(session(), *this,
                {bookCandidateRows(session(), m_book, false), QVariantList{QString()} + windowOf(session(), m_book), Fill::NoRepeats,
                 Order::ByCallCountyLatestCard});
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
        LoggingState::of(s).currentQSO().GetQSOInfo(s, m_qsoId);
        clsBook::of(s).PostBook(book, false);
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
        const QDate before = dateOf(db.scalar(QStringLiteral("SELECT [MRC Returned Date] FROM [MRC - Status] WHERE [MRC ID] = ?"), {number}));
        db.exec(QStringLiteral("UPDATE [MRC - Status] SET [MRC Sent Date] = ?, [MRC Returned Date] = ?, [Sent Via] = ? WHERE [MRC ID] = ?"),
                {stored(m_dateSent), stored(m_dateReturned), via, number});
        if (stored(m_dateReturned).isValid() && m_dateReturned != before)
            postReturnedCard();
    });
}

void clsMRC::Delete(qint64 number)
{
    SqliteDatabase& db = session().logDb();
    asOneCard(db, number, QStringLiteral("deleted"), [&] {
        db.exec(QStringLiteral("DELETE FROM [MRC - Status] WHERE [MRC ID] = ?"), {number});
        db.exec(QStringLiteral("DELETE FROM [MRC - Data] WHERE [MRC ID] = ?"), {number});
    });
}

void clsMRC::DeleteQSOID(qint64 qsoId)
{
    SqliteDatabase& db = session().logDb();
    Transaction tx(db);
    TakeQsoOffCards(db, qsoId);
    tx.commit();
}

// ---------------------------------------------------------------------------------------------
// Sent and returned posting

void clsMRC::PostSentDate(const QString& sentDateText)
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
            CardBooks books(s);
            for (const clsMRC& entry : GetByMRCNumber(number))
                if (isCardCounty(entry.CountyID()))
                    books.PostSent(entry.CountyID(), entry.QSOID());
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
    SqliteDatabase& db = session().logDb();
    const qint64 number = m_number;
    asOneCard(db, number, QStringLiteral("marked returned"), [&] {
        requireNumber(number);
        if (!stored(m_dateReturned).isValid())
            throw refused(QStringLiteral("it has no returned date"));
        requireCard(db, number);
        db.exec(QStringLiteral("UPDATE [MRC - Status] SET [MRC Returned Date] = ? WHERE [MRC ID] = ?"), {stored(m_dateReturned), number});
        postReturnedCard();
    });
}

void clsMRC::postReturnedCard()
{
    Session& s = session();
    CardBooks books(s);
    const colMRCs qsos = GetByMRCNumber(m_number);
    for (const clsMRC& entry : qsos)
        if (isCardCounty(entry.CountyID()))
            books.PostReturned(entry.CountyID(), entry.QSOID());
    // Whichever book the card was returned to, each QSO is confirmed in the USA - CA book in force
    // on its date.
    for (const clsMRC& entry : qsos)
        if (isCardCounty(entry.CountyID()))
            books.PostConfirmed(entry.CountyID(), entry.LogDate(), entry.QSOID());
}
