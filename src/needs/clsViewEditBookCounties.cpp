// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts of USA - CA (with its cards) and of the books whose counties come from a county
// list (Native American Counties, US Presidents Counties).
#include "needs/clsViewEditBook.h"

#include "books/BookCatalogue.h"
#include "core/CommonLookups.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "needs/BookGridCells.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "qso/clsQSO.h"

#include <QDate>

using namespace BookGridCells;

namespace {

const QString Blanks10 = QString(10, QLatin1Char(' '));

// The county made from parts of others in 2001; a log whose contacts all came before it does
// not count it as needed.
constexpr qint64 Broomfield = 3077;
// Kept as ISO text because it is compared as a string with the latest contact day. Year, month and
// day stand in that order at fixed widths, so text order is date order.
const QString BroomfieldCreated = QStringLiteral("2001-11-15");

} // namespace

// Lists the counties with their credited QSO and sorts each worked row by the state of its card:
// confirmed, open or needing one. The joins to the card tables are outer joins, so a QSO without a
// card still gives a row, and a QSO held by two cards gives two rows, each counted as worked. The
// worked, need and record counters are only added to here, so they must be zero on entry.
void clsViewEditBook::ViewUSACABook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    m_completedCount = 0;
    m_openMRCCount = 0;
    m_needsMRCCount = 0;

    const bool all = isAll();
    // A table name cannot be bound as a parameter, so it is quoted and put into the SQL text, here
    // and again in the Broomfield query below.
    const QString table = SchemaNames::QuoteTableName(book.table);
    // One row per card that holds the credited QSO (or one without a card).
    SqliteStatement st = m_session.logDb().prepare(
        QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County], r.[Date Changed], b.[QSO ID], %1, s.[MRC Sent Date], s.[MRC Returned Date] "
                       "FROM [List of Counties] AS c "
                       "LEFT JOIN %2 AS b ON b.[County ID] = c.[County ID] "
                       "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                       "LEFT JOIN [List of Counties - Renamed] AS r ON r.[County ID] = c.[County ID] "
                       "LEFT JOIN [MRC - Data] AS d ON d.[QSO ID] = q.[QSO ID] "
                       "LEFT JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] "
                       "WHERE c.[County ID] > 0 AND c.[County ID] < 9999%3 "
                       "ORDER BY c.[State ID], c.[County] COLLATE NOCASE")
            .arg(qsoSelect(QStringLiteral("q"), QStringLiteral("c.[State ID] || ' ' || c.[County]")), table,
                 all ? QString() : QStringLiteral(" AND c.[State ID] = ? COLLATE NOCASE")));
    // The placeholder is in the SQL only when one state is shown; for all states there is nothing
    // to bind.
    if (!all)
        st.bindAll({m_stateId});
    // The fixed columns 0 to 4 come first, then the QSO block, then the two card dates. If the
    // block had 12 columns, the sent date would be column 17 and the returned date column 18. A
    // column added to the SELECT before them must be added here too.
    const int sent = 5 + QsoColumnCount;
    const int returned = sent + 1;

    const QString dateFormat = shortDateFormat();
    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    // The loop only ever switches this on, so a rename mark left by an earlier showing has to be
    // cleared first.
    m_labels.renameVisible = false;
    bool broomfieldNeeded = false;
    while (st.step()) {
        ++m_recordCount;
        ++m_rowIndex;
        const qint64 countyId = st.value(1).toLongLong();
        QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // A county without a dated entry in the renamed list has NULL here and keeps its plain
        // name; the others get an asterisk, which the rename label accounts for.
        if (!st.value(3).isNull()) {
            county += QLatin1Char('*');
            m_labels.renameVisible = true;
        }
        // The QSO ID is NULL when the book has no row for the county or the row has no QSO. No
        // card state applies then, so the row skips the colouring below.
        if (st.value(4).isNull()) {
            m_grid.addRow(neededRow(countyId, county));
            inc(m_need, 1);
            broomfieldNeeded = broomfieldNeeded || countyId == Broomfield;
            continue;
        }
        // The sign of the stored ID is kept for workedRow and entryCall; only the join to the QSO
        // table takes its absolute value.
        const qint64 entry = st.value(4).toLongLong();
        const Qso q = reader.read(st, 5);
        const int row = m_grid.addRow(workedRow(entry, countyId, county, QString(), entryCall(q, entry), q.county, q, foldMode(q.mode)));
        inc(m_worked, 1);
        // The returned date is tested first, so a returned card counts as confirmed even if it has
        // no sent date. A missing sent date covers both an unsent card and no card at all. Each
        // worked row falls into exactly one of the three groups, so their counts add up to the
        // worked count.
        if (!st.value(returned).isNull()) {
            ColorCompletedRows(row, row);
            ++m_completedCount;
        } else if (st.value(sent).isNull()) {
            ColorNeedsMRCRow(row);
            ++m_needsMRCCount;
        } else {
            ColorOpenMRCRow(row);
            ++m_openMRCCount;
        }
    }

    if (broomfieldNeeded) {
        // Takes the latest contact day of the whole book, even when one state is shown. With no
        // contact in the book max() gives NULL, and Broomfield stays counted as needed.
        const QVariant latest = m_session.logDb().scalar(
            QStringLiteral("SELECT max(%2) FROM %1 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID])").arg(table, clsQSO::DaySql()));
        // The comparison is strict: a latest contact on 2001-11-14 takes the county out of the
        // need count, one on 2001-11-15 leaves it in.
        if (!latest.isNull() && latest.toString() < BroomfieldCreated) {
            const QDate day = QDate::fromString(latest.toString(), Qt::ISODate);
            m_session.prompt().tell(QString(), QStringLiteral("CO created 'Broomfield' as a county on\nNovember 15, 2001\nYour last contact was on \n")
                                                   + ShortDateText(day, dateFormat) + QStringLiteral("\nFor ") + m_bookName
                                                   + QStringLiteral("\nAnd ts therefor not counted ad 'Needed'"));
            // Only the count is corrected; the needed row stays in the grid. This has to come
            // before the caption, which prints the count.
            --m_need[0];
        }
    }

    m_frameCaption = QStringLiteral("Book: ") + m_bookName + filtersTitle() + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10
                     + QStringLiteral("Worked: ") + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("Need: ")
                     + QString::number(m_need[0]);
    m_labels.completed = QStringLiteral("Confirmed: ") + QString::number(m_completedCount);
    m_labels.openMRC = QStringLiteral("Open MRC: ") + QString::number(m_openMRCCount);
    m_labels.needsMRC = QStringLiteral("Needs MRC: ") + QString::number(m_needsMRCCount);
    m_labels.openMRCVisible = true;
    m_labels.needsMRCVisible = true;
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Starts from the book's own county list and looks up each county's credited QSO. A single QSO
// completes a county here, so the worked and completed counts rise together. The counters are not
// reset in this method and must be zero on entry.
void clsViewEditBook::ViewCountyListBook(const BookCatalogue::Book& book)
{
    // "Native American Counties" lists its counties in [List of Counties - Native American].
    QString listName = book.name;
    // The list table carries the book name without this word, so "US Presidents Counties" reads
    // [List of Counties - US Presidents]. A new book of this kind needs a table named the same
    // way.
    listName.remove(QStringLiteral(" Counties"), Qt::CaseInsensitive);
    const QString list = SchemaNames::QuoteTableName(QStringLiteral("List of Counties - ") + listName);
    CreateBookGridHeader(m_bookName);

    const bool all = isAll();
    // The inner join limits the rows to listed counties that the main county table also knows,
    // while the outer joins keep those without a QSO. The county text handed to qsoSelect is the
    // user's own county at the QSO, unlike in ViewUSACABook, which passes the listed county.
    SqliteStatement st = m_session.logDb().prepare(
        QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County], b.[QSO ID], %1 "
                       "FROM %2 AS l "
                       "INNER JOIN [List of Counties] AS c ON c.[County ID] = l.[County ID] "
                       "LEFT JOIN %3 AS b ON b.[County ID] = l.[County ID] "
                       "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                       "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "WHERE c.[County ID] > 0 AND c.[County ID] < 9999%4 "
                       "ORDER BY c.[State ID], c.[County] COLLATE NOCASE")
            .arg(qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), list, SchemaNames::QuoteTableName(book.table),
                 all ? QString() : QStringLiteral(" AND c.[State ID] = ? COLLATE NOCASE")));
    if (!all)
        st.bindAll({m_stateId});

    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (st.step()) {
        ++m_recordCount;
        ++m_rowIndex;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        if (st.value(3).isNull()) {
            m_grid.addRow(neededRow(countyId, county));
            inc(m_need, 1);
            continue;
        }
        const qint64 entry = st.value(3).toLongLong();
        const Qso q = reader.read(st, 4);
        const int row = m_grid.addRow(workedRow(entry, countyId, county, QString(), entryCall(q, entry), q.county, q, q.mode));
        ColorCompletedRows(row, row);
        ++m_completedCount;
        inc(m_worked, 1);
    }
    // A state may have no county on the list. The grid then keeps just its header, and the early
    // return leaves the caption and labels as they were before the call.
    if (m_recordCount == 0) {
        m_session.prompt().tell(QString(), QStringLiteral("There are no '") + m_bookName + QStringLiteral("' in ") + m_stateId);
        return;
    }

    m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10 + QStringLiteral("Worked: ")
                     + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("Need: ") + QString::number(m_need[0]);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
}
