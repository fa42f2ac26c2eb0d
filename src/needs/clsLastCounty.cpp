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
#include "platform/Transaction.h"
#include "qso/clsQSO.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <sqlite3.h>
#include <string>

namespace {

QByteArrayView columnBytes(sqlite3_stmt* h, int column)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, column));
    return QByteArrayView(text, text ? sqlite3_column_bytes(h, column) : 0);
}

// As SQLite orders two texts of the BINARY collation.
int compareBytes(QByteArrayView a, const std::string& b)
{
    const size_t common = std::min(size_t(a.size()), b.size());
    const int order = common == 0 ? 0 : std::memcmp(a.data(), b.data(), common);
    return order != 0 ? order : (size_t(a.size()) < b.size() ? -1 : size_t(a.size()) > b.size() ? 1 : 0);
}

bool isAllStates(const QString& state)
{
    return state.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0;
}

// A date cell of the table: stored as an ISO date, shown in the short form.
QString shownDate(const QVariant& value, const QString& format)
{
    if (value.isNull())
        return {};
    const QDate day = clsQSO::StoredDay(value);
    return day.isValid() ? ShortDateText(day, format) : value.toString();
}

} // namespace

clsLastCounty::clsLastCounty(Session& session, clsViewEditBook& view)
    : m_session(session)
    , m_view(view)
{
}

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
    QString missingState;
    {
        Transaction tx(db);
        db.exec(QStringLiteral("DELETE FROM [Last County] WHERE trim([Book]) = ? COLLATE NOCASE AND [Last County Sent Date] IS NULL"),
                {m_book});

        // The book's counties by state with each state's latest QSO: latest by moment, then by
        // the higher QSO ID (a QSO missing from the log last). One pass over the book in its own
        // order answers every state; the moments compare as SQLite orders texts, byte by byte.
        struct StateEntries
        {
            int count = 0;
            std::string moment;
            bool inLog = false;
            qint64 qsoId = 0;
            QVariant latestQso;
        };
        QHash<QString, StateEntries> byState;
        SqliteStatement rows = db.prepare(QStringLiteral("SELECT upper(c.[State ID]), b.%2, %3, q.[QSO ID] FROM %1 AS b "
                                                         "LEFT JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] "
                                                         "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = b.%2 "
                                                         "WHERE c.[State ID] IS NOT NULL")
                                              .arg(table, column, clsQSO::MomentSql()));
        sqlite3_stmt* const h = rows.handle();
        std::string stateBytes;
        StateEntries* entries = nullptr;
        while (rows.step()) {
            // A book lists a state's counties together: the state is looked up when it changes.
            const QByteArrayView state = columnBytes(h, 0);
            if (!entries || QByteArrayView(stateBytes) != state) {
                stateBytes.assign(state.data(), size_t(state.size()));
                entries = &byState[QString::fromUtf8(state)];
            }
            const QByteArrayView moment = columnBytes(h, 2);
            const bool inLog = sqlite3_column_type(h, 3) != SQLITE_NULL;
            const qint64 qsoId = inLog ? sqlite3_column_int64(h, 3) : 0;
            bool later = entries->count++ == 0;
            if (!later) {
                const int order = compareBytes(moment, entries->moment);
                later = order > 0 || (order == 0 && inLog && (!entries->inLog || qsoId > entries->qsoId));
            }
            if (later) {
                entries->moment.assign(moment.data(), size_t(moment.size()));
                entries->inLog = inLog;
                entries->qsoId = qsoId;
                entries->latestQso = rows.value(1);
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
            const auto found = byState.constFind(state.toUpper());
            if (found == byState.cend()) {
                if (!isAllStates(m_state) && state.compare(m_state, Qt::CaseInsensitive) == 0)
                    missingState = state;
                continue;
            }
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
        grid.addRow({st.text(0), st.text(1), st.text(2), shownDate(st.value(4), format), st.text(5), st.text(3),
                     shownDate(date, format), time.isNull() ? QString() : clsQSO::TimeText(time), st.text(8), st.text(9).trimmed(),
                     st.text(10), st.text(11), st.text(12), st.text(13), st.text(14), FormatDateTimeForSQL(date, time)});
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

void clsLastCounty::AddChangeSentDate()
{
    if (!m_sentDate.isValid())
        return;
    m_session.logDb().exec(QStringLiteral("UPDATE [Last County] SET [Last County Sent Date] = ? WHERE [QSO ID] = ? "
                                          "AND trim([Book]) = ? COLLATE NOCASE"),
                           {m_sentDate.toString(Qt::ISODate), m_qsoId, m_book});
    m_view.Grid().setText(m_selectedRow, 3, ShortDateText(m_sentDate, m_session.commonValues().shortDateFormat));
}

void clsLastCounty::DeleteSentDate()
{
    m_session.logDb().exec(QStringLiteral("UPDATE [Last County] SET [Last County Sent Date] = NULL WHERE [QSO ID] = ? "
                                          "AND trim([Book]) = ? COLLATE NOCASE"),
                           {m_qsoId, m_book});
    m_view.Grid().setText(m_selectedRow, 3, QString());
}
