// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/clsLastCounty.h"

#include "books/BookCatalogue.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "needs/clsViewEditBook.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"
#include "platform/Transaction.h"
#include "qso/clsQSO.h"

#include <QHash>
#include <cstring>
#include <sqlite3.h>
#include <string>
#include <vector>

namespace {

// Finds, for the chosen book, the latest QSO of each state whose counties are all entered, keeps
// it in [Last County] and lists the result in the book grid. The setters supply the book and state
// before either fill, and the selected row, QSO ID and sent date before a date change.
// RecreateLastCounties() replaces the undated rows from the book and then calls
// PopulateLastCountyGrid(), which only reads the table. QsoMoment carries the ordering that
// decides which entry is the latest. A stored sent date shields a row from the next rebuild;
// clearing it ends that.
QByteArrayView columnBytes(sqlite3_stmt* h, int column)
{
    // The text is fetched before its length because sqlite3_column_bytes() measures the value in
    // its current form, which the text call has just made UTF-8. The view points into SQLite's own
    // memory and is valid only until the statement steps or ends, so callers copy what they keep.
    // A NULL column gives an empty view.
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(h, column) : 0);
}

// When a QSO was made as clsQSO::MomentSql orders it, then its QSO ID as a descending sort
// meets it: a day before no day, its time of day (the start of the day without one), and a QSO
// in the log before one that is not, the higher ID first.
struct QsoMoment
{
    char day[10] = {}; // "YYYY-MM-DD", as day_of() gives it
    bool hasDay = false;
    int second = 0;
    bool inLog = false;
    qint64 qsoId = 0;

    // From a row's [Date], [Time] and [QSO ID] from the column given on.
    static QsoMoment of(sqlite3_stmt* h, int column)
    {
        QsoMoment m;
        if (sqlite3_column_type(h, column) != SQLITE_NULL) {
            const QByteArrayView date = columnBytes(h, column);
            // The day is copied only once dayOf() accepts the text, so an unreadable date ranks
            // like an absent one; the copy counts on an accepted text beginning with its ten-byte
            // day.
            m.hasDay = StoredDayText::dayOf(date).isValid();
            if (m.hasDay)
                std::memcpy(m.day, date.data(), sizeof m.day);
        }
        if (sqlite3_column_type(h, column + 1) != SQLITE_NULL)
            m.second = TimeOfDayText::secondOf(columnBytes(h, column + 1)).value_or(0);
        // The last column comes from the log's side of a LEFT JOIN, so NULL there means that the
        // book's QSO ID has no row in the log.
        m.inLog = sqlite3_column_type(h, column + 2) != SQLITE_NULL;
        m.qsoId = m.inLog ? sqlite3_column_int64(h, column + 2) : 0;
        return m;
    }
    // "Less" means earlier, so the latest entry is the one that no other exceeds. Each field is
    // consulted only when the ones before it tie.
    bool operator<(const QsoMoment& o) const
    {
        if (hasDay != o.hasDay)
            return o.hasDay;
        // Year, month and day stand in that order with fixed widths, so comparing bytes compares
        // days: "2019-12-31" is below "2020-01-01". Two moments without a day tie here and go on
        // to the time.
        if (const int days = hasDay ? std::memcmp(day, o.day, sizeof day) : 0; days != 0)
            return days < 0;
        if (second != o.second)
            return second < o.second;
        if (inLog != o.inLog)
            return o.inLog;
        return qsoId < o.qsoId;
    }
};

bool isAllStates(const QString& state)
{
    return state.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
}

// A date cell of the table: stored as an ISO date, shown in the short form.
QString shownDate(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    // A value that cannot be read as a day is shown as it is stored, so the user still sees what
    // the table holds.
    const QDate day = clsQSO::StoredDay(value);
    return day.isValid() ? ShortDateText(day, format) : value.toString();
}

} // namespace

clsLastCounty::clsLastCounty(Session& session, clsViewEditBook& view)
    : m_session(session)
    , m_view(view)
{
}

// The name is returned in its brackets, ready to be put into SQL text. RecreateLastCounties() uses
// it both to read the entry and to join the log, so both sides refer to the same QSO.
QString clsLastCounty::bookColumn() const
{
    if (m_book == QLatin1String("5 Star"))
        return QStringLiteral("[QSO ID - 5]");
    if (m_book == QLatin1String("5 Mode"))
        return QStringLiteral("[QSO ID - Mode 5]");
    return QStringLiteral("[QSO ID]");
}

void clsLastCounty::RecreateLastCounties()
{
    SqliteDatabase& db = m_session.logDb();
    const QString table = SchemaNames::QuoteTableName(BookCatalogue::TableOf(m_book));
    const QString column = bookColumn();
    // Filled while the states are checked but told only after the commit and the grid fill, so no
    // transaction stays open while the user reads the message.
    QString missingState;
    {
        // The delete and the inserts are committed together. The inner scope also ends the
        // statements and the transaction before the grid is read.
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM [Last County] WHERE trim([Book]) = ? COLLATE NOCASE AND [Last County Sent Date] IS NULL"),
                {m_book});

        // The book's counties by state with each state's latest QSO: latest by moment (day, then
        // time of day), then by the higher QSO ID, a QSO missing from the log last. One pass over
        // the book in its own order answers every state, with no sort.
        struct StateEntries
        {
            int count = 0;
            QsoMoment latest;
            QVariant latestQso;
        };
        // Positions are kept rather than pointers because byState may move its elements when it
        // grows.
        QHash<QString, qsizetype> stateAt; // in byState, by the state's upper-case ID
        std::vector<StateEntries> byState;
        // Each county's state, from one read of the county list: cheaper than a look-up of the
        // county for every entry of the book.
        QHash<qint64, qsizetype> stateOfCounty;
        {
            SqliteStatement counties = db.prepare(QStringLiteral("SELECT [County ID], upper([State ID]) FROM [List of Counties] "
                                                                 "WHERE [State ID] IS NOT NULL AND [County ID] IS NOT NULL"));
            sqlite3_stmt* const h = counties.handle();
            std::string stateBytes;
            qsizetype at = -1;
            while (counties.step()) {
                // The list holds a state's counties together: the state is looked up when it changes.
                const QByteArrayView state = columnBytes(h, 1);
                // Comparing the raw bytes avoids making a QString for each county. If a state's
                // counties were not adjacent, the look-up below would find its earlier position
                // again, so the order affects only speed.
                if (at < 0 || QByteArrayView(stateBytes) != state) {
                    stateBytes.assign(state.data(), size_t(state.size()));
                    const QString key = QString::fromUtf8(state);
                    const auto known = stateAt.constFind(key);
                    if (known != stateAt.cend()) {
                        at = *known;
                    } else {
                        at = qsizetype(byState.size());
                        stateAt.insert(key, at);
                        byState.emplace_back();
                    }
                }
                stateOfCounty.insert(sqlite3_column_int64(h, 0), at);
            }
        }
        // The LEFT JOIN keeps entries whose QSO has left the log: they still count towards
        // completing the state, though they rank last for their moment.
        SqliteStatement rows = db.prepare(QStringLiteral("SELECT b.[County ID], b.%2, q.[Date], q.[Time], q.[QSO ID] FROM %1 AS b "
                                                         "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = b.%2")
                                              .arg(table, column));
        sqlite3_stmt* const h = rows.handle();
        while (rows.step()) {
            if (sqlite3_column_type(h, 0) == SQLITE_NULL)
                continue;
            const auto state = stateOfCounty.constFind(sqlite3_column_int64(h, 0));
            if (state == stateOfCounty.cend())
                continue;
            StateEntries& entries = byState[size_t(*state)];
            const QsoMoment moment = QsoMoment::of(h, 2);
            // The first entry is taken whatever its moment. An entry missing from the log equals
            // the default moment and would never exceed it, so a state holding only such entries
            // would otherwise end with no QSO ID. The count is of book rows, which matches the
            // county count when the book has one row per county.
            if (entries.count++ == 0 || entries.latest < moment) {
                entries.latest = moment;
                // The ID is taken from the book, not from the log's side of the join, where it is
                // NULL for a QSO that has left the log.
                entries.latestQso = rows.value(1);
            }
        }

        // A state keeps the row it has (a dated one, or one of another spelling of the book).
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [Last County] ([State ID], [QSO ID], [Book]) SELECT ?1, ?2, ?3 "
                                                           "WHERE NOT EXISTS (SELECT 1 FROM [Last County] WHERE [State ID] = ?1 COLLATE NOCASE "
                                                           "AND trim([Book]) = ?3 COLLATE NOCASE)"));
        SqliteStatement states = db.prepare(QStringLiteral("SELECT [State ID], [County Count] FROM [States] "
                                                           "WHERE [State ID] NOT IN ('XX', 'DX') ORDER BY [State ID]"));
        while (states.step()) {
            const QString state = states.text(0);
            const auto at = stateAt.constFind(state.toUpper());
            const StateEntries* found = at != stateAt.cend() ? &byState[size_t(*at)] : nullptr;
            // A state can be absent from the map, having no counties in the list, or present with
            // a count of 0, having none in the book. Both are treated alike, and only the
            // explicitly chosen state is remembered for the message.
            if (!found || found->count == 0) {
                if (!isAllStates(m_state) && state.compare(m_state, Qt::CaseInsensitive) == 0)
                    missingState = state;
                continue;
            }
            // A state with a [County Count] of 67 gets its row at 67 entries and none at 66; an
            // incomplete state is passed over without a message.
            if (found->count == states.integer(1))
                insert.execute({state, found->latestQso, m_book});
        }
        tx.commit();
    }
    PopulateLastCountyGrid();
    if (!missingState.isEmpty())
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("No Last County for ") + missingState);
}

void clsLastCounty::FormatLastCountyGrid()
{
    BookGrid& grid = m_view.Grid();
    grid.clear();
    // The order here must match the cells that PopulateLastCountyGrid() adds. "LC Sent Date" must
    // stay at column 3, which the sent-date methods write by number.
    const struct
    {
        const char* header;
        int width;
    } columns[] = {{"QSO ID", 0},   {"County ID", 0}, {"County", 1600}, {"LC Sent Date", 750}, {"Call", 1000},  {"My County", 1600},
                   {"Date", 750},   {"Time", 550},    {"Frequency", 1100}, {"Band", 600},       {"Mode", 600},     {"My RST", 500},
                   {"His RST", 500}, {"My Oper", 500}, {"His Oper", 500}, {"Date - Sorted", 1000}};
    int col = 0;
    for (const auto& c : columns)
        grid.setHeader(col++, QLatin1String(c.header), c.width);
}

void clsLastCounty::PopulateLastCountyGrid()
{
    FormatLastCountyGrid();
    const bool all = isAllStates(m_state);
    // The 5 Star rows are read even when their QSO has left the log.
    const QString join = m_book == QLatin1String("5 Star") ? QStringLiteral("LEFT JOIN") : QStringLiteral("INNER JOIN");
    // %1 fills three joins, so under INNER JOIN a row is also left out when either county of its
    // QSO is not in the county list. The second placeholder exists only for a single state, and
    // the bound values below must follow suit.
    SqliteStatement st = m_session.logDb().prepare(
        QStringLiteral("SELECT l.[QSO ID], c.[County ID], l.[State ID] || ', ' || c.[County], m.[State ID] || ', ' || m.[County], "
                       "l.[Last County Sent Date], q.[Call], q.[Date], q.[Time], q.[Frequency], q.[Band], q.[Mode], "
                       "q.[RST - Mine], q.[RST - His], q.[Operation - Mine], q.[Operation - His] "
                       "FROM [Last County] AS l %1 [QSO - Master] AS q ON q.[QSO ID] = l.[QSO ID] "
                       "%1 [List of Counties] AS c ON c.[County ID] = q.[County ID] "
                       "%1 [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "WHERE trim(l.[Book]) = ? COLLATE NOCASE%2 "
                       "ORDER BY c.[State ID], c.[County]")
            .arg(join, all ? QString() : QStringLiteral(" AND l.[State ID] = ? COLLATE NOCASE")));
    QVariantList values{m_book};
    if (!all)
        values << m_state;
    st.bindAll(values);

    const QString format = m_session.commonValues().shortDateFormat;
    BookGrid& grid = m_view.Grid();
    int count = 0;
    while (st.step()) {
        const QVariant date = st.value(6);
        const QVariant time = st.value(7);
        // The cells do not follow the order of the SELECT: my county, value 3, goes after the
        // call, value 5. The last cell joins date and time into one text for sorting.
        grid.addRow({st.text(0), st.text(1), st.text(2), shownDate(st.value(4), format), st.text(5), st.text(3),
                     shownDate(date, format), time.isNull() ? QString() : clsQSO::TimeText(time), st.text(8), st.text(9).trimmed(),
                     st.text(10), st.text(11), st.text(12), st.text(13), st.text(14), FormatDateTimeForSQL(date, time)});
        // Counts the rows shown, so a stored row that the joins leave out is not in the caption's
        // total.
        ++count;
    }

    const QString head = QStringLiteral("Last County contacts for:      ") + m_book;
    if (all)
        m_view.setFrameCaption(head + QLatin1Char('.') + QString(26, QLatin1Char(' ')) + QStringLiteral("State Count = ")
                               + QString::number(count) + QStringLiteral(" of 50"));
    else
        m_view.setFrameCaption(head + QStringLiteral(" - State: ") + m_state + QString(25, QLatin1Char(' ')) + QStringLiteral("State Count = ")
                               + QString::number(count) + QStringLiteral(" of 1"));
}

// The table row is found by QSO ID and book, the grid cell by the selected row, so the caller must
// set both for the same entry. An invalid date changes nothing. Once dated, the row outlasts later
// rebuilds.
void clsLastCounty::AddChangeSentDate()
{
    if (!m_sentDate.isValid())
        return;
    m_session.logDb().exec(QStringLiteral("UPDATE [Last County] SET [Last County Sent Date] = ? WHERE [QSO ID] = ? "
                                          "AND trim([Book]) = ? COLLATE NOCASE"),
                           {m_sentDate.toString(Qt::ISODate), m_qsoId, m_book});
    m_view.Grid().setText(m_selectedRow, 3, ShortDateText(m_sentDate, m_session.commonValues().shortDateFormat));
}

// Without its date the row is open to the next rebuild, which deletes it and inserts one again
// only if the state is still complete, perhaps with a later QSO.
void clsLastCounty::DeleteSentDate()
{
    m_session.logDb().exec(QStringLiteral("UPDATE [Last County] SET [Last County Sent Date] = NULL WHERE [QSO ID] = ? "
                                          "AND trim([Book]) = ? COLLATE NOCASE"),
                           {m_qsoId, m_book});
    m_view.Grid().setText(m_selectedRow, 3, QString());
}
