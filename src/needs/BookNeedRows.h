// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/NeedCounties.h"
#include "needs/NeedKinds.h"
#include "needs/NeedQueries.h"
#include "platform/SqliteStatement.h"

#include <QVariant>
#include <optional>
#include <vector>

class CreditedQsos;
class SqliteDatabase;

// The rows a book's needs statement gives (NeedQueries::statement, in its order, its columns
// by the same positions), made from one read of the book's table and the county list of the
// load instead of a join per county: a county is needed when no row of the table holds it or
// the first row that does (in table order) leaves the kind's deciding slot empty. The county-list
// and open-flag kinds keep their statements.
class BookNeedRows
{
public:
    // The 5 Mode and Star XX books look the QSOs their texts name up in qsos. With only, just
    // the rows of those counties (County IDs) are read and given, as the whole read gives them.
    BookNeedRows(SqliteDatabase& log, const NeedKinds::Kind& kind, const QString& table, const NeedCounties& counties, CreditedQsos& qsos,
                 const std::vector<qint64>* only = nullptr);

    static bool serves(const NeedKinds::Kind& kind);

    int size() const { return int(m_needed.size()); }
    const NeedCounties::County& county(int i) const { return *m_needed[size_t(i)].county; }
    // Whether the table holds a row for the county of row i: without one, every slot is empty.
    bool inTable(int i) const { return m_needed[size_t(i)].firstCell >= 0; }

    // Row i as the statement gives it, for NeedQueries::textsOf.
    class Row : public NeedQueries::Row
    {
    public:
        Row(const BookNeedRows& rows, int i)
            : m_rows(rows)
            , m_i(i)
        {
        }
        bool isEmpty(int column) const override;
        QString trimmedText(int column) const override;

    private:
        const BookNeedRows& m_rows;
        int m_i;
    };

private:
    // A slot's value as stored.
    struct Cell
    {
        qint64 integer = 0;
        int type = 0; // SQLite's type; 5 (SQLITE_NULL) when empty
        int other = -1; // a real, a text or a blob: its place in m_others
    };
    struct Needed
    {
        const NeedCounties::County* county = nullptr;
        int firstCell = -1; // its row's slots in m_cells; -1: the table has no row for it
    };

    const Cell* cellOf(int i, int n) const;
    QVariant valueOf(const Cell& cell) const;
    // The credited QSO's mode or call for the slot's value, as the statement joins it.
    QString qsoText(const Cell& slot) const;

    const NeedKinds::Kind& m_kind;
    CreditedQsos& m_qsos;
    int m_slots = 0;
    std::vector<Needed> m_needed;
    std::vector<Cell> m_cells;
    std::vector<QVariant> m_others;
    mutable std::optional<SqliteStatement> m_qso;
    SqliteDatabase& m_log;
};
