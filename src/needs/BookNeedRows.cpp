// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/BookNeedRows.h"
#include "core/SchemaNames.h"
#include "needs/CreditedQsos.h"
#include "platform/SqliteDatabase.h"

#include <cstdlib>
#include <limits>
#include <sqlite3.h>

namespace {

using NeedKinds::Query;

// Where the columns of a needs statement stand: four county columns, the slots, then the
// credited QSOs' modes or calls (as NeedQueries numbers them).
constexpr int FirstSlotColumn = 4;

} // namespace

bool BookNeedRows::serves(const NeedKinds::Kind& kind)
{
    switch (kind.query) {
    case Query::SingleEntry:
    case Query::FirstSlot:
    case Query::FiveSlot:
    case Query::FiveMode:
    case Query::StarXX:
        return true;
    case Query::CountyList:
    case Query::OpenFlag:
        break;
    }
    return false;
}

BookNeedRows::BookNeedRows(SqliteDatabase& log, const NeedKinds::Kind& kind, const QString& table, const NeedCounties& counties,
                           CreditedQsos& qsos, const std::vector<qint64>* only)
    : m_kind(kind)
    , m_qsos(qsos)
    , m_log(log)
{
    const BookCatalogue::Book& book = *kind.book;
    const bool single = kind.query == Query::SingleEntry;
    m_slots = single ? 0 : kind.query == Query::FirstSlot ? 1 : book.slotCount;
    QString columns = QStringLiteral("[County ID]");
    for (int n = 1; n <= m_slots; ++n)
        columns += QStringLiteral(", ") + SchemaNames::QuoteColumnName(book.slotColumn(n));
    // The slot whose emptiness makes the county needed; 0: any of them.
    const int deciding = kind.query == Query::FiveSlot ? 0 : m_slots;

    // Each county's first row that leaves it needed (its cells' start), by its place in the
    // county list: NoRow while the table holds none for it, Filled when it has rows and none
    // does. Rows of counties the list does not hold are never needs.
    constexpr int NoRow = -2;
    constexpr int Filled = -1;
    std::vector<int> rowsOf(counties.byId().size(), NoRow);
    // Cells are kept only for the rows that leave a county needed; they grow as they come.
    // The counties asked for, by their places in the list.
    std::vector<bool> asked;
    QString ids;
    if (only) {
        asked.assign(counties.byId().size(), false);
        for (const qint64 id : *only) {
            const int at = counties.indexOf(id);
            if (at >= 0)
                asked[size_t(at)] = true;
            ids += (ids.isEmpty() ? QStringLiteral("[") : QStringLiteral(",")) + QString::number(id);
        }
        ids += ids.isEmpty() ? QStringLiteral("[]") : QStringLiteral("]");
    }
    SqliteStatement rows = log.prepare(QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM main.") + SchemaNames::QuoteTableName(table)
                                       + (only ? QStringLiteral(" WHERE [County ID] IN (SELECT value FROM json_each(?))") : QString())
                                       + QStringLiteral(" ORDER BY rowid"));
    if (only)
        rows.bindAll({ids});
    sqlite3_stmt* h = rows.handle();
    while (rows.step()) {
        if (sqlite3_column_type(h, 0) != SQLITE_INTEGER)
            continue; // a text or real County ID matches no county of the list
        const int at = counties.indexOf(sqlite3_column_int64(h, 0));
        if (at < 0)
            continue;
        int& first = rowsOf[size_t(at)];
        if (first >= 0)
            continue;
        bool needed = false;
        if (deciding > 0) {
            needed = sqlite3_column_type(h, deciding) == SQLITE_NULL;
        } else {
            for (int n = 1; n <= m_slots && !needed; ++n)
                needed = sqlite3_column_type(h, n) == SQLITE_NULL;
        }
        if (!needed) {
            first = Filled;
            continue;
        }
        first = int(m_cells.size());
        for (int n = 1; n <= m_slots; ++n) {
            Cell c;
            c.type = sqlite3_column_type(h, n);
            if (c.type == SQLITE_INTEGER) {
                c.integer = sqlite3_column_int64(h, n);
            } else if (c.type != SQLITE_NULL) {
                c.other = int(m_others.size());
                m_others.push_back(rows.value(n));
            }
            m_cells.push_back(c);
        }
    }

    const bool inner = kind.query != Query::FiveMode;
    const auto consider = [&](const NeedCounties::County& county) {
        if (inner && !county.inStates)
            return;
        const int at = counties.indexOf(county.id);
        if (only && !asked[size_t(at)])
            return;
        const int first = rowsOf[size_t(at)];
        if (first == NoRow)
            m_needed.push_back({&county, -1});
        else if (first >= 0)
            m_needed.push_back({&county, first});
    };
    m_needed.reserve(only ? only->size() : counties.byId().size());
    if (kind.query == Query::FiveMode) {
        for (int i : counties.byStateAndName())
            consider(counties.byId()[size_t(i)]);
    } else {
        for (const NeedCounties::County& county : counties.byId())
            consider(county);
    }

    // The QSOs the needed counties' slots hold (a self credit by its ID negated), in one pass.
    if (kind.query == Query::FiveMode || kind.query == Query::StarXX) {
        std::vector<qint64> ids;
        for (const Needed& needed : m_needed) {
            for (int n = 0; needed.firstCell >= 0 && n < m_slots; ++n) {
                const Cell& cell = m_cells[size_t(needed.firstCell + n)];
                if (cell.type == SQLITE_INTEGER && cell.integer != std::numeric_limits<qint64>::min())
                    ids.push_back(std::abs(cell.integer));
            }
        }
        m_qsos.fetch(log, ids);
    }
}

const BookNeedRows::Cell* BookNeedRows::cellOf(int i, int n) const
{
    static const Cell empty{0, SQLITE_NULL, -1};
    const int first = m_needed[size_t(i)].firstCell;
    return first < 0 ? &empty : &m_cells[size_t(first + n - 1)];
}

QVariant BookNeedRows::valueOf(const Cell& cell) const
{
    switch (cell.type) {
    case SQLITE_NULL: return {};
    case SQLITE_INTEGER: return QVariant(qlonglong(cell.integer));
    default: return m_others[size_t(cell.other)];
    }
}

QString BookNeedRows::qsoText(const Cell& slot) const
{
    if (slot.type == SQLITE_NULL)
        return {};
    const bool modes = m_kind.query == Query::FiveMode;
    if (slot.type == SQLITE_INTEGER && slot.integer != std::numeric_limits<qint64>::min()) {
        const CreditedQsos::Qso* qso = m_qsos.find(std::abs(slot.integer));
        return !qso ? QString() : modes ? qso->mode : qso->call;
    }
    // A slot that holds no whole number is compared as the statement compares it.
    if (!m_qso) {
        const QString field = m_kind.query == Query::FiveMode ? QStringLiteral("[Mode]") : QStringLiteral("[Call]");
        m_qso.emplace(m_log.prepare(QStringLiteral("SELECT q.") + field + QStringLiteral(" FROM main.[QSO - Master] AS q WHERE q.[QSO ID] = ABS(?)")));
    }
    m_qso->reset();
    if (slot.type == SQLITE_INTEGER)
        m_qso->bindInteger(1, slot.integer);
    else
        m_qso->bind(1, m_others[size_t(slot.other)]);
    return m_qso->step() ? m_qso->value(0).toString() : QString();
}

bool BookNeedRows::Row::isEmpty(int column) const
{
    const int n = column - FirstSlotColumn + 1;
    if (n < 1 || n > m_rows.m_slots)
        return trimmedText(column).isEmpty();
    const Cell& cell = *m_rows.cellOf(m_i, n);
    switch (cell.type) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return false;
    default: return m_rows.m_others[size_t(cell.other)].toString().trimmed().isEmpty();
    }
}

QString BookNeedRows::Row::trimmedText(int column) const
{
    const int n = column - FirstSlotColumn + 1;
    if (n >= 1 && n <= m_rows.m_slots)
        return m_rows.valueOf(*m_rows.cellOf(m_i, n)).toString().trimmed();
    const int credited = n - m_rows.m_slots;
    if (credited >= 1 && credited <= m_rows.m_slots
        && (m_rows.m_kind.query == Query::FiveMode || m_rows.m_kind.query == Query::StarXX))
        return m_rows.qsoText(*m_rows.cellOf(m_i, credited)).trimmed();
    return {};
}
