// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts of the books that keep several QSO slots per county: 5 Star, BINGO - Cinco,
// 5 Band, 5 Mode, Star XX, USA-PA and YL/OM.
#include "needs/clsViewEditBook.h"

#include "books/BookCatalogue.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "needs/BookGridCells.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

using BookCatalogue::Rule;
using namespace BookGridCells;

namespace {

const QString Blanks10 = QString(10, QLatin1Char(' '));

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// "SELECT c.[State ID], c.[County ID], c.[County], <slot IDs>, <per slot: QSO columns>, <extra>
// FROM [List of Counties] AS c LEFT JOIN book ... WHERE ... ORDER BY state, county": one record
// per county with every slot's QSO (found by the absolute QSO ID) and, when withCounty, the
// user's county at it. Columns: 0 state, 1 County ID, 2 county, 3.. slot IDs, then the QSO
// blocks of BookGridCells::QsoColumnCount columns each.
QString slotQuery(const BookCatalogue::Book& book, bool all, bool withCounty, const QString& extraSelect = {}, const QString& extraJoin = {})
{
    // These three columns are read by number in every layout below, and the slot IDs are expected
    // to start at column 3 right after them.
    QStringList select{QStringLiteral("c.[State ID]"), QStringLiteral("c.[County ID]"), QStringLiteral("c.[County]")};
    QString joins;
    // All slot IDs come before the first QSO block, so slot n is always column 2 + n, whatever the
    // width of a block.
    for (int n = 1; n <= book.slotCount; ++n)
        select << QStringLiteral("b.%1").arg(SchemaNames::QuoteColumnName(book.slotColumn(n)));
    // Each slot points to a QSO of its own, so each needs its own join, with aliases numbered by
    // slot: q1 and m1 for the first, q2 and m2 for the second. Callers use these aliases in their
    // extra columns and joins.
    for (int n = 1; n <= book.slotCount; ++n) {
        const QString q = QStringLiteral("q%1").arg(n);
        const QString m = QStringLiteral("m%1").arg(n);
        // Without the county the column is still selected, as NULL, so that each block keeps the
        // same width and qsoBase stays right.
        select << qsoSelect(q, withCounty ? QStringLiteral("%1.[State ID] || ' ' || %1.[County]").arg(m) : QStringLiteral("NULL"));
        joins += QStringLiteral(" LEFT JOIN [QSO - Master] AS %1 ON %1.[QSO ID] = abs(b.%2)").arg(q, SchemaNames::QuoteColumnName(book.slotColumn(n)));
        // The m aliases exist only in this case. A caller that joins its own m1 must pass
        // withCounty as false, or the alias would be defined twice.
        if (withCounty)
            joins += QStringLiteral(" LEFT JOIN [List of Counties] AS %1 ON %1.[County ID] = %2.[County ID - Mine]").arg(m, q);
    }
    // Extra columns go last, so they begin at 3 + slotCount + slotCount * QsoColumnCount and do
    // not shift the blocks.
    if (!extraSelect.isEmpty())
        select << extraSelect;
    // The extra join follows the slot joins because it refers to their aliases. The state
    // condition is on the county table alone, so counties without a book row stay in the result
    // with empty slots.
    return QStringLiteral("SELECT %1 FROM [List of Counties] AS c LEFT JOIN %2 AS b ON b.[County ID] = c.[County ID]%3%4 "
                          "WHERE c.[County ID] > 0 AND c.[County ID] < 9999%5 ORDER BY c.[State ID], c.[County] COLLATE NOCASE")
        .arg(select.join(QStringLiteral(", ")), SchemaNames::QuoteTableName(book.table), joins, extraJoin,
             all ? QString() : QStringLiteral(" AND c.[State ID] = ? COLLATE NOCASE"));
}

// Prepares a slot query and binds the state. The all argument must be the one given to slotQuery,
// since that decides whether the SQL has a placeholder to bind.
SqliteStatement prepareSlots(SqliteDatabase& db, const QString& sql, bool all, const QString& state)
{
    SqliteStatement st = db.prepare(sql);
    if (!all)
        st.bindAll({state});
    return st;
}

// Gives the first column of a slot's QSO block, with slots counted from 1. In a book of five slots
// the first block starts at 3 + 5 = 8 and the second at 8 + QsoColumnCount. It must follow the
// column order built by slotQuery.
int qsoBase(const BookCatalogue::Book& book, int slot)
{
    return 3 + book.slotCount + (slot - 1) * QsoColumnCount;
}

} // namespace

// Gives each county five rows, one per slot, filled or not, and counts worked and needed
// separately for each slot. The books differ in the credit text, the test for a complete county
// and the caption. The slot counters are only added to, so they must be zero on entry.
void clsViewEditBook::ViewFiveSlotBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    const bool fiveBand = book.traits().preferenceBandSlots;
    const clsSettings& settings = m_session.userSettings();

    SqliteStatement st = prepareSlots(m_session.logDb(), slotQuery(book, isAll(), true), isAll(), m_stateId);
    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // Taken before the slot loop moves the index on. With 10 rows written so far, the county
        // takes rows 11 to 15, and that range is coloured if it is complete.
        const int firstRow = m_rowIndex + 1;
        int filledSlots = 0;
        for (int n = 1; n <= 5; ++n) {
            ++m_rowIndex;
            // In the band book a slot stands for the user's preference band of the same number, so
            // the credit column shows that band; the other books show the slot number.
            const QString credit = fiveBand ? settings.PreferenceBandN(n).trimmed() : QString::number(n);
            // Slot IDs sit in columns 3 to 7, so slot 1 is column 3 and slot 5 column 7.
            if (!filled(st, 2 + n)) {
                m_grid.addRow(neededRow(countyId, county, credit));
                inc(m_need, n);
                continue;
            }
            const qint64 entry = st.value(2 + n).toLongLong();
            const Qso q = reader.read(st, qsoBase(book, n));
            m_grid.addRow(workedRow(entry, countyId, county, credit, entryCall(q, entry), q.county, q, fiveBand ? foldMode(q.mode) : q.mode));
            inc(m_worked, n);
            ++filledSlots;
        }
        // Band slots can be filled in any order, so all five have to be counted. The other books
        // are judged by the fifth slot alone (column 7), which relies on their slots being filled
        // from the first upwards.
        const bool complete = fiveBand ? filledSlots == 5 : filled(st, 7);
        if (complete) {
            ColorCompletedRowsFromCell(firstRow, m_rowIndex);
            ++m_completedCount;
        }
    }

    const QString head = QStringLiteral("Book: ") + m_bookName;
    const BookCatalogue::SlotCaption caption = book.traits().view.slotCaption;
    // The captions for stars and credits show only what each slot still needs; the band caption
    // shows needed and worked.
    if (caption == BookCatalogue::SlotCaption::Stars) {
        m_frameCaption = head + blanks(2) + QStringLiteral("State: ") + m_stateId + blanks(3) + QStringLiteral("1 Star / Need: ")
                         + QString::number(m_need[0]) + blanks(3) + QStringLiteral("2 Stars / Need: ") + QString::number(m_need[1]) + blanks(3)
                         + QStringLiteral("3 Stars / Need: ") + QString::number(m_need[2]) + blanks(4) + QStringLiteral("4 Stars / Need: ")
                         + QString::number(m_need[3]) + blanks(2) + QStringLiteral("5 Stars / Need: ") + QString::number(m_need[4]);
    } else if (caption == BookCatalogue::SlotCaption::Credits) {
        m_frameCaption = head + blanks(1) + QStringLiteral("State: ") + m_stateId + blanks(2) + QStringLiteral("1 Credit / Need: ")
                         + QString::number(m_need[0]) + blanks(3) + QStringLiteral("2 Credits / Need: ") + QString::number(m_need[1]) + blanks(3)
                         + QStringLiteral("3 Credits / Need: ") + QString::number(m_need[2]) + blanks(4) + QStringLiteral("4 Credits / Need: ")
                         + QString::number(m_need[3]) + blanks(2) + QStringLiteral("5 Credits / Need: ") + QString::number(m_need[4]);
    } else {
        m_frameCaption = head + blanks(3) + QStringLiteral("State: ") + m_stateId + blanks(4);
        // For a preference band of "40" with 3 counties needed and 7 worked, this adds "40 M /
        // Need: 3 / 7". The need count comes first, the other way round from the caption of
        // ViewUSAPABook.
        for (int n = 1; n <= 5; ++n) {
            m_frameCaption += settings.PreferenceBandN(n) + QStringLiteral(" M / Need: ") + QString::number(m_need[n - 1]) + QStringLiteral(" / ")
                              + QString::number(m_worked[n - 1]);
            if (n < 5)
                m_frameCaption += blanks(4);
        }
    }
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Shows a county without any credit as one needed row and a started county as five rows, one per
// slot. Completion is counted in a local variable, and the need count is worked out from the
// number of counties instead of being added up by slot.
void clsViewEditBook::View5ModeBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    SqliteStatement st = prepareSlots(m_session.logDb(), slotQuery(book, isAll(), true), isAll(), m_stateId);
    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    int complete = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // An empty first slot stands for an empty county: the later slots are not looked at, and
        // the single row carries no slot number.
        if (!filled(st, 3)) {
            ++m_rowIndex;
            m_grid.addRow(neededRow(countyId, county));
            continue;
        }
        const int firstRow = m_rowIndex + 1;
        for (int n = 1; n <= 5; ++n) {
            ++m_rowIndex;
            if (!filled(st, 2 + n)) {
                // An empty slot: its number, the county and the hidden sort key of no date.
                const int row = m_grid.addRow(neededRow(countyId, county, QString::number(n)));
                m_grid.setText(row, BookGrid::ColSortKey, QStringLiteral("'"));
                continue;
            }
            const qint64 entry = st.value(2 + n).toLongLong();
            const Qso q = reader.read(st, qsoBase(book, n));
            m_grid.addRow(workedRow(entry, countyId, county, QString::number(n), entryCall(q, entry), q.county, q, foldMode(q.mode)));
        }
        // Column 7 is the fifth slot. Its being filled is taken as the whole county being
        // complete, so the colour covers all five rows from firstRow.
        if (filled(st, 7)) {
            ColorCompletedRowsFromCell(firstRow, m_rowIndex);
            ++complete;
        }
    }
    // A partly filled county still counts as needed. With 67 counties in the state and 12
    // complete, the need is 55, however many of the rest have been started.
    const int need = stateCountyCount() - complete;
    m_frameCaption = QStringLiteral("Book: ") + m_bookName + filtersTitle() + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10
                     + QStringLiteral("Completed: ") + QString::number(complete) + Blanks10 + QStringLiteral("Need: ") + QString::number(need);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(complete);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Walks up to twenty stars per county and gives one row to each run of neighbouring stars held by
// the same QSO, with the run as its credit, such as "1-3". The end of a run is known only when
// another QSO follows, so a row is added with its first star and its credit is rewritten later.
void clsViewEditBook::ViewStarXXBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    // The user's county at the first star's QSO only: twenty county joins would slow the query.
    QString sql = slotQuery(book, isAll(), false, QStringLiteral("m1.[State ID] || ' ' || m1.[County]"),
                            QStringLiteral(" LEFT JOIN [List of Counties] AS m1 ON m1.[County ID] = q1.[County ID - Mine]"));
    SqliteStatement st = prepareSlots(m_session.logDb(), sql, isAll(), m_stateId);
    // The single extra column follows all QSO blocks: with 20 slots that is 23 + 20 *
    // QsoColumnCount. Every row of a county reads it, so they all show the user's county at the
    // first star.
    const int myCountyColumn = 3 + book.slotCount + book.slotCount * QsoColumnCount;
    QsoReader& reader = qsoReader();

    int rows = 0;
    int lastQsoRow = 0;
    int runStart = 0;
    int lastSlot = 0;
    qint64 previousId = 0;
    qint64 lastCounty = 0;
    int countyFirstRow = 0;
    int complete = 0;
    // Writes the credit of the run that has just ended into that run's row. If stars 1 to 3 hold
    // one QSO and star 4 another, the row is added with "1" and changed to "1-3" on reaching star
    // 4. Before the first QSO lastQsoRow is 0 and nothing is written. It captures by reference, so
    // it sees the run as it stands at the time of the call.
    auto label = [&] {
        if (lastQsoRow > 0)
            m_grid.setText(lastQsoRow, BookGrid::ColCredit,
                           runStart == lastSlot ? QString::number(runStart) : QString::number(runStart) + QLatin1Char('-') + QString::number(lastSlot));
    };
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // The fixed bound of 20 must agree with the book's slotCount, because the ID columns and
        // the QSO blocks were laid out from that count.
        for (int i = 1; i <= 20; ++i) {
            // The first empty star ends the county, so stars after a gap are not shown. Only a
            // county with no first star gets a needed row; a started one simply stops here.
            if (!filled(st, 2 + i)) {
                if (i == 1) {
                    m_grid.addRow(neededRow(countyId, county));
                    ++rows;
                    lastCounty = countyId;
                }
                break;
            }
            const qint64 id = st.value(2 + i).toLongLong();
            // The same QSO in the next star only lengthens the run: no row is added, and lastSlot
            // moves on below.
            if (id != previousId) {
                // The old run must be labelled before anything else changes, because label() reads
                // lastQsoRow, runStart and lastSlot, which still describe it at this point.
                label();
                ++rows;
                // True only for the first row added for a county, since lastCounty is updated
                // after the row is written. It marks where the colouring starts if the county
                // turns out complete.
                if (countyId != lastCounty)
                    countyFirstRow = rows;
                const Qso q = reader.read(st, qsoBase(book, i));
                m_grid.addRow(workedRow(id, countyId, county, QString::number(i), entryCall(q, id), st.text(myCountyColumn), q, q.mode));
                lastCounty = countyId;
                runStart = i;
            }
            // Star 20 is reached only when no earlier star was empty, so this alone proves the
            // county complete. The last run may have started earlier, so its row is already
            // included in rows.
            if (i == 20) {
                ColorCompletedCounty(countyFirstRow, rows);
                ++complete;
            }
            // Recorded for every filled star, after the run check has used the old values. Needed
            // rows leave the loop before this, so lastQsoRow still points to the last QSO row when
            // needed rows follow it.
            previousId = id;
            lastQsoRow = rows;
            lastSlot = i;
        }
    }
    // No further QSO comes to close the final run, so it is labelled here. A run of one star
    // already shows the right number from when its row was added.
    if (runStart != lastSlot)
        label();
    // The loop counts in a local variable, so the member behind RowIndex() is brought up to date
    // only now.
    m_rowIndex = rows;

    const int need = stateCountyCount() - complete;
    m_frameCaption = QStringLiteral("Book: ") + m_bookName + filtersTitle() + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10
                     + QStringLiteral("Completed: ") + QString::number(complete) + Blanks10 + QStringLiteral("Need: ") + QString::number(need);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Gives each county four rows, one per letter, with worked and need counted by letter. A county is
// coloured once all four are filled, in whatever order that happened.
void clsViewEditBook::ViewUSAPABook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    // The position in this array ties a letter to its slot: slot 1 is A and slot 4 is W. The rows
    // and the caption both use it, so the order must match the book's slot columns.
    static const char* letters[] = {"A", "K", "N", "W"};
    SqliteStatement st = prepareSlots(m_session.logDb(), slotQuery(book, isAll(), true), isAll(), m_stateId);
    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        const int firstRow = m_rowIndex + 1;
        int filledSlots = 0;
        for (int n = 1; n <= 4; ++n) {
            ++m_rowIndex;
            const QString letter = QLatin1String(letters[n - 1]);
            if (!filled(st, 2 + n)) {
                m_grid.addRow(neededRow(countyId, county, letter));
                inc(m_need, n);
                continue;
            }
            const qint64 entry = st.value(2 + n).toLongLong();
            const Qso q = reader.read(st, qsoBase(book, n));
            m_grid.addRow(workedRow(entry, countyId, county, letter, entryCall(q, entry), q.county, q, q.mode));
            inc(m_worked, n);
            ++filledSlots;
        }
        if (filledSlots == 4)
            ColorCompletedRows(firstRow, m_rowIndex);
    }
    m_frameCaption = QStringLiteral("Book: ") + m_bookName + blanks(5) + QStringLiteral("State: ") + m_stateId;
    // Worked comes before need here: 12 counties worked and 55 needed for K read "'K' Worked /
    // Need: 12 / 55".
    for (int n = 1; n <= 4; ++n)
        m_frameCaption += blanks(3) + QStringLiteral("'%1' Worked / Need: ").arg(QLatin1String(letters[n - 1])) + QString::number(m_worked[n - 1])
                          + QStringLiteral(" / ") + QString::number(m_need[n - 1]);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Gives a county one row for its first QSO, or a needed row in its place, and a second row only
// when the second slot is filled. The credit column shows YL or OM for the station of each QSO.
void clsViewEditBook::ViewYLOMBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    // Each QSO's station is a YL when [YLs] lists its Call ID; the user's county is the first QSO's.
    const QString sql = slotQuery(book, isAll(), false,
                                  QStringLiteral("y1.[Call ID], y2.[Call ID], m1.[County]"),
                                  QStringLiteral(" LEFT JOIN [YLs] AS y1 ON y1.[Call ID] = q1.[Call ID]"
                                                 " LEFT JOIN [YLs] AS y2 ON y2.[Call ID] = q2.[Call ID]"
                                                 " LEFT JOIN [List of Counties] AS m1 ON m1.[County ID] = q1.[County ID - Mine]"));
    SqliteStatement st = prepareSlots(m_session.logDb(), sql, isAll(), m_stateId);
    // Start of the three extra columns: the YL match of the first QSO, that of the second at extra
    // + 1, and the user's county at extra + 2. Both rows of a pair show that one county.
    const int extra = 3 + book.slotCount + book.slotCount * QsoColumnCount;
    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        const QString myCounty = st.text(extra + 2);
        ++m_rowIndex;
        const bool first = filled(st, 3);
        if (!first) {
            m_grid.addRow(neededRow(countyId, county));
            inc(m_need, 1);
        } else {
            const qint64 entry = st.value(3).toLongLong();
            const Qso q = reader.read(st, qsoBase(book, 1));
            // The join to [YLs] is an outer join, so NULL means that the Call ID is not on the
            // list and the station is marked OM.
            const QString mark = st.value(extra).isNull() ? QStringLiteral("OM") : QStringLiteral("YL");
            m_grid.addRow(workedRow(entry, countyId, county, mark, entryCall(q, entry), myCounty, q, foldMode(q.mode)));
        }
        // Taken after the first row and before the second, so a pair written to rows 7 and 8 is
        // coloured from 7 to 8.
        const int firstRow = m_rowIndex;
        if (filled(st, 4)) {
            ++m_rowIndex;
            const qint64 entry = st.value(4).toLongLong();
            const Qso q = reader.read(st, qsoBase(book, 2));
            const QString mark = st.value(extra + 1).isNull() ? QStringLiteral("OM") : QStringLiteral("YL");
            m_grid.addRow(workedRow(entry, countyId, county, mark, entryCall(q, entry), myCounty, q, foldMode(q.mode)));
            // A pair is worked only with its first QSO; a lone second QSO leaves the county needed.
            if (first) {
                inc(m_worked, 1);
                ColorCompletedRows(firstRow, m_rowIndex);
            }
        }
    }
    m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10 + QStringLiteral("Worked: ")
                     + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("Need: ") + QString::number(m_need[0]);
    // The worked count serves as the completed count, because a county is counted as worked only
    // at the point where its pair is coloured.
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_worked[0]);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}
