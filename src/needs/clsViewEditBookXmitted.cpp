// SPDX-License-Identifier: GPL-3.0-or-later
// The layouts of the transmitted-county books: the counties the user ran while mobile, with the
// county of the station worked beside each entry.
#include "needs/clsViewEditBook.h"

#include "books/BookCatalogue.h"
#include "books/StationAwards.h"
#include "books/clsXmittedCountyDD.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/BookGridCells.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "qso/clsQSO.h"

using namespace BookGridCells;

namespace {

// Fills the grid for six books of counties run while mobile. Each method builds the header, runs
// its query, adds worked and needed rows and composes the frame caption from the tallies. Four of
// them read the counties of every state in a fixed sort order and spot a new county, run, day or
// band by comparing a record with the one before, so their ORDER BY clauses and loops must change
// together. They hide other states' rows but still count them for the nationwide totals. The MP
// and RAS layouts instead filter by state in SQL and get the nationwide figure from a separate
// query.
const QString Blanks10 = QString(10, QLatin1Char(' '));
// A query that passes this to qsoSelect must join [List of Counties] under the alias h. In SQLite
// || gives NULL when either side is NULL, so an entry without a known county of the station yields
// NULL.
const QString HisCounty = QStringLiteral("h.[State ID] || ' ' || h.[County]");
// The MP, MD and DD captions subtract what has been reached from this to show what is still
// needed.
constexpr int XmittedGoal = 500;

QString blanks(int n)
{
    return QString(n, QLatin1Char(' '));
}

// Every county (or the state's) with its entries of the book, each with its QSO and the county of
// the station worked. Columns: 0 state, 1 County ID, 2 county, 3 the entry's QSO ID, 4.. the QSO.
QString entriesQuery(const QString& table, const QString& where, const QString& order, const QString& extraSelect = {})
{
    // The LEFT JOINs keep a county without entries as one record whose b.[QSO ID] is NULL, which
    // is how the callers recognise a needed row. Entries may carry a negative QSO ID, hence abs()
    // in the join, while column 3 keeps the sign. The where text is appended to an existing
    // condition, so it must be empty or begin with " AND". Extra columns follow the QSO's own, so
    // the first of them is column 4 + QsoColumnCount.
    return QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County], b.[QSO ID], %1%5 "
                          "FROM [List of Counties] AS c "
                          "LEFT JOIN %2 AS b ON b.[County ID] = c.[County ID] "
                          "LEFT JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                          "LEFT JOIN [List of Counties] AS h ON h.[County ID] = q.[County ID] "
                          "LEFT JOIN [States] AS s ON s.[State ID] = c.[State ID] "
                          "WHERE c.[County ID] > 0 AND c.[County ID] < 9999%3 ORDER BY %4")
        .arg(qsoSelect(QStringLiteral("q"), HisCounty), SchemaNames::QuoteTableName(table), where, order,
             extraSelect.isEmpty() ? QString() : QStringLiteral(", ") + extraSelect);
}

// A county's rows, closed with the number of its runs (or days) after each county text.
struct CountyGroup
{
    // Number of the group's first grid row. Callers pass m_rowIndex + 1, the row about to be
    // added, so m_rowIndex must keep step with the grid.
    int first = 0;
    // Raised by the caller for each row it adds, so that close() knows how far the group reaches.
    int rows = 0;
    bool open = false;

    void start(int row)
    {
        first = row;
        rows = 0;
        open = true;
    }
    // The count is known only after the county's last row, so the text is completed afterwards.
    // Closing a group that is not open does nothing, which lets callers close before each needed
    // row. With first = 4 and rows = 3, rows 4 to 6 all get the same suffix.
    void close(BookGrid& grid, int count)
    {
        if (!open)
            return;
        for (int r = first; r < first + rows; ++r)
            grid.setText(r, BookGrid::ColCounty, grid.text(r, BookGrid::ColCounty) + QStringLiteral(" (%1)").arg(count));
        open = false;
    }
};

} // namespace

// Shows one row per run, a run being a county, day and band. Entries that differ only in mode
// collapse into the first of them. For example, two modes on 20M and one on 40M of the same day in
// one county give two rows, and the county text ends in " (2)".
void clsViewEditBook::ViewXmittedCountiesBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    const int countyTotal = stateCountyCount();
    // Date and band must follow the county in this order, because a run is recognised only by
    // comparing neighbouring records.
    SqliteStatement st = m_session.logDb().prepare(entriesQuery(book.table, QString(), QStringLiteral("c.[State ID], c.[County ID], q.[Date], q.[Band]")));

    QsoReader& reader = qsoReader();
    const bool all = isAll();
    m_rowIndex = 0;
    int countiesInState = 0, countiesOverall = 0, entriesOverall = 0, shownEntries = 0;
    qint64 previousCounty = 0;
    QString previousDate, previousBand;
    CountyGroup group;
    // The rows are added to the total only while the group is open. close() leaves the row count
    // standing, so without that test a following needed row would add the same county's rows
    // again.
    auto closeGroup = [&] {
        if (group.open)
            shownEntries += group.rows;
        group.close(m_grid, group.rows);
    };
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString state = st.text(0);
        const bool entry = !st.value(3).isNull();
        const Qso q = reader.read(st, 4);
        const QString date = q.found ? q.isoDate : QStringLiteral("1900-01-01");
        const bool newCounty = countyId != previousCounty;
        const bool newRun = newCounty || date != previousDate || q.band != previousBand;
        const bool inState = state.compare(m_stateId, Qt::CaseInsensitive) == 0;
        // These tallies come before the state filter, so they cover the whole country even when
        // one state is shown. A county with entries has no NULL record, so adding one at its first
        // record counts it exactly once.
        if (entry) {
            countiesInState += newCounty && inState ? 1 : 0;
            countiesOverall += newCounty ? 1 : 0;
            entriesOverall += newRun ? 1 : 0;
        }
        if (all || inState) {
            const QString county = state + QLatin1Char(' ') + st.text(2);
            if (!entry) {
                // A needed county ends the group before it. That group's rows are complete because
                // the records arrive county by county.
                closeGroup();
                ++m_rowIndex;
                m_grid.addRow(neededRow(countyId, county));
                inc(m_need, 1);
            } else {
                if (newCounty) {
                    // The old group must be closed before start() overwrites its first row and row
                    // count.
                    closeGroup();
                    group.start(m_rowIndex + 1);
                }
                // Another mode of the same run adds no row.
                if (newRun) {
                    ++m_rowIndex;
                    const qint64 id = st.value(3).toLongLong();
                    const int row = m_grid.addRow(workedRow(id, countyId, county, QStringLiteral("0"), entryCall(q, id), q.county, q, q.mode));
                    inc(m_worked, 1);
                    ++m_completedCount;
                    ColorCompletedRows(row, row);
                    ++group.rows;
                }
            }
        }
        // Updated for hidden and needed records too, since the nationwide counts above compare
        // with whichever record came before.
        previousCounty = countyId;
        previousDate = date;
        previousBand = q.band;
    }
    // The last worked county has no following county to close it.
    closeGroup();

    if (!all)
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + QStringLiteral("   -    ") + QStringLiteral("State: ") + m_stateId + Blanks10
                         + QStringLiteral("County Count: ") + QString::number(countiesInState) + QStringLiteral(" of ") + QString::number(countyTotal)
                         + blanks(11) + QStringLiteral("Transmitted County Count: ") + QString::number(shownEntries);
    else
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + QStringLiteral("   -    ") + QStringLiteral("USA:           ")
                         + QStringLiteral("County Count: ") + QString::number(countiesOverall) + QStringLiteral(" of ") + QString::number(3077)
                         + blanks(11) + QStringLiteral("Transmitted County Count: ") + QString::number(entriesOverall);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
    m_rowIndex = m_grid.rowCount();
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Lists every entry, numbered by the day on which the county was run. Entries of one day share a
// number, so dates of 1 May, 1 May and 3 May give 1, 1 and 2, and the county text ends in " (2)".
void clsViewEditBook::ViewXmittedCountiesMGBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    const int countyTotal = stateCountyCount();
    // The County ID after the name keeps two counties of the same name in one state apart. If
    // their records were mixed by date, each change of ID would start a new county and reset the
    // day to 1.
    SqliteStatement st = m_session.logDb().prepare(
        entriesQuery(book.table, QString(), QStringLiteral("c.[State ID], c.[County] COLLATE NOCASE, c.[County ID], q.[Date], q.[Time]")));

    QsoReader& reader = qsoReader();
    const bool all = isAll();
    m_rowIndex = 0;
    int countiesOverall = 0, mgCount = 0, day = 0;
    qint64 previousCounty = 0;
    QString previousDate;
    // Tells the code after the loop whether the last shown row belongs to a group that still
    // awaits its count.
    bool lastShownWorked = false;
    CountyGroup group;
    // A county run on more than 50 days keeps its rows without the count, unless it ends the list.
    auto closeGroup = [&](bool whateverCount) {
        // Reads day as the closing county left it, so it must run before day is set for the next
        // county. When the count is out of range the group is only dropped, and its county texts
        // stay as they were added.
        if (whateverCount || (day >= 1 && day <= 50))
            group.close(m_grid, day);
        else
            group.open = false;
    };
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString state = st.text(0);
        const bool entry = !st.value(3).isNull();
        const Qso q = reader.read(st, 4);
        const bool newCounty = countyId != previousCounty;
        // Entries without a found QSO share this date and so count as one day. SQLite sorts their
        // NULL dates first, so they open the county's list.
        const QString date = q.found ? q.isoDate : QStringLiteral("1900-01-01");
        if (entry) {
            countiesOverall += newCounty ? 1 : 0;
        }
        if (all || state.compare(m_stateId, Qt::CaseInsensitive) == 0) {
            const QString county = state + QLatin1Char(' ') + st.text(2);
            if (!entry) {
                closeGroup(false);
                ++m_rowIndex;
                m_grid.addRow(neededRow(countyId, county));
                inc(m_need, 1);
                lastShownWorked = false;
            } else {
                const qint64 id = st.value(3).toLongLong();
                if (newCounty) {
                    // The county is counted here at its first listed entry, and only if that
                    // entry's QSO ID is positive.
                    if (id > 0)
                        inc(m_worked, 1);
                    closeGroup(false);
                    group.start(m_rowIndex + 1);
                }
                // A new county starts at day 1 whatever its date, even when the previous county
                // was run on that same day. Within a county only a change of date raises the
                // number.
                day = newCounty ? 1 : (date != previousDate ? day + 1 : day);
                ++m_rowIndex;
                m_grid.addRow(workedRow(id, countyId, county, QString::number(day), entryCall(q, id), q.county, q, q.mode));
                ++group.rows;
                ++mgCount;
                lastShownWorked = true;
            }
        }
        previousCounty = countyId;
        previousDate = date;
    }
    // If a needed row came last, the group before it was already closed or dropped, so nothing is
    // left to complete.
    if (lastShownWorked)
        closeGroup(true);

    if (!all)
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + QStringLiteral("   -    ") + QStringLiteral("State: ") + m_stateId + Blanks10 + m_stateId
                         + QStringLiteral(" County Count: ") + QString::number(m_worked[0]) + QStringLiteral(" of ") + QString::number(countyTotal)
                         + blanks(6) + QStringLiteral("USA Count: ") + QString::number(countiesOverall) + blanks(6) + QStringLiteral("MG Count: ")
                         + QString::number(mgCount);
    else
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + QStringLiteral("   -    ") + QStringLiteral("State: ") + QStringLiteral("All") + Blanks10
                         + QStringLiteral("USA County Count: ") + QString::number(m_worked[0]) + QStringLiteral(" of ") + QString::number(3077)
                         + blanks(6) + QStringLiteral("MG Count: ") + QString::number(mgCount);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Lists every entry of the chosen state, or of all states, plus a needed row for each county
// without one. It keeps no groups and compares no neighbours, so the state can be filtered in the
// query itself.
void clsViewEditBook::ViewXmittedCountiesMPBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    const bool all = isAll();
    SqliteStatement st = m_session.logDb().prepare(entriesQuery(book.table, all ? QString() : QStringLiteral(" AND c.[State ID] = ? COLLATE NOCASE"),
                                                                QStringLiteral("c.[State ID], c.[County] COLLATE NOCASE, q.[Date], q.[Time]")));
    // The query has a placeholder only when a single state is shown, so the value is bound under
    // the same condition.
    if (!all)
        st.bindAll({m_stateId});

    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (st.step()) {
        ++m_recordCount;
        ++m_rowIndex;
        const qint64 countyId = st.value(1).toLongLong();
        const QString county = st.text(0) + QLatin1Char(' ') + st.text(2);
        // A record without an entry has no QSO to read, so it is handled before the reader is
        // used.
        if (st.value(3).isNull()) {
            m_grid.addRow(neededRow(countyId, county));
            continue;
        }
        const qint64 id = st.value(3).toLongLong();
        const Qso q = reader.read(st, 4);
        m_grid.addRow(workedRow(id, countyId, county, QString(), entryCall(q, id), q.county, q, q.mode));
        inc(m_worked, 1);
    }
    // Counts the rows of the whole table, because the loop may have seen only one state. A county
    // with three entries adds three here.
    const int usaTotal = m_session.logDb().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(SchemaNames::QuoteTableName(book.table))).toInt();
    m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + m_stateId + Blanks10 + QStringLiteral("Xmitted: ")
                     + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("USA Total: ") + QString::number(usaTotal) + Blanks10
                     + QStringLiteral("Xmitted Need - MP: ") + QString::number(XmittedGoal - usaTotal);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
}

// Shows each county of the state once, with its first run since the user's last award for that
// state, or as needed if there is none. It reads the "Book - Xmitted Counties" table directly
// instead of taking a book.
void clsViewEditBook::ViewXmittedCountiesRASBook()
{
    CreateBookGridHeader(m_bookName);
    SqliteDatabase& log = m_session.logDb();
    const qint64 callId = CountyHunterDirectory::of(m_session).own().CallID();
    // The runs count from the day after the user's latest award for the state.
    const QVariant award = log.scalar(QStringLiteral("SELECT max(day_of([Award Date])) FROM [Worked all Counties] "
                                                     "WHERE [Call ID] = ? AND [State] = ? COLLATE NOCASE"),
                                      {callId, m_stateId});
    // max() over no rows gives NULL, so without an award the runs count from this early date.
    const QString start = award.isNull() ? QStringLiteral("1900-01-01") : award.toString();

    const QString table = SchemaNames::QuoteTableName(QStringLiteral("Book - Xmitted Counties"));
    SqliteStatement counties =
        log.prepare(QStringLiteral("SELECT [County ID], [County] FROM [List of Counties] WHERE [State ID] = ? COLLATE NOCASE ORDER BY [County] COLLATE NOCASE"));
    counties.bindAll({m_stateId});
    // Prepared once and run again for each county. The comparison with the start day is strict, so
    // with an award of 2020-05-01 a run of that day does not count and one of 2020-05-02 does. The
    // INNER JOIN leaves out entries whose QSO is not in the log.
    SqliteStatement firstRun = log.prepare(QStringLiteral("SELECT b.[QSO ID], %1 FROM %2 AS b "
                                                          "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                                                          "LEFT JOIN [List of Counties] AS h ON h.[County ID] = q.[County ID] "
                                                          "WHERE b.[County ID] = ? AND %4 > ? ORDER BY %3 LIMIT 1")
                                               .arg(qsoSelect(QStringLiteral("q"), HisCounty), table, clsQSO::PostingOrderSql(), clsQSO::DaySql()));

    QsoReader& reader = qsoReader();
    m_rowIndex = 0;
    while (counties.step()) {
        ++m_recordCount;
        const qint64 countyId = counties.value(0).toLongLong();
        const QString county = counties.text(1);
        ++m_rowIndex;
        // The statement must be reset before new values can be bound and the search repeated for
        // the next county.
        firstRun.reset();
        firstRun.bindAll({countyId, start});
        if (firstRun.step()) {
            const qint64 id = firstRun.value(0).toLongLong();
            // This query has only the QSO ID ahead of the QSO's columns, so reading starts at
            // column 1, not at 4 as in the other layouts.
            const Qso q = reader.read(firstRun, 1);
            const int row = m_grid.addRow(workedRow(id, countyId, county, QString(), entryCall(q, id), q.county, q, q.mode));
            inc(m_worked, 1);
            ColorCompletedRowsFromCell(row, row);
            ++m_completedCount;
        } else {
            m_grid.addRow(neededRow(countyId, county));
            inc(m_need, 1);
        }
    }
    // Counts each county once across the whole table, without regard to the state or the award
    // date.
    const int usa = log.scalar(QStringLiteral("SELECT count(DISTINCT [County ID]) FROM %1").arg(table)).toInt();
    m_frameCaption = QStringLiteral("Book: Xmitted Counties  -  ") + QStringLiteral("Ran All State") + blanks(5) + QStringLiteral("State: ") + m_stateId
                     + Blanks10 + QStringLiteral("Ran: ") + QString::number(m_worked[0]) + Blanks10 + QStringLiteral("Need To Run: ")
                     + QString::number(m_need[0]) + blanks(6) + QStringLiteral("USA Count: ") + QString::number(usa);
    m_grid.setMergeCol(BookGrid::ColMyCounty);
    m_labels.completed = QStringLiteral("Completed: ") + QString::number(m_completedCount);
}

// Lists the entries by county and band and decides for each county whether it is complete, by
// passing its entries through two counters. All states go through the counters and only the shown
// ones get rows, so the USA figure does not depend on the chosen state.
void clsViewEditBook::ViewXmittedCountiesMDBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    // Within a county and band the entries with non-holders come first, those with holders last.
    SqliteStatement st = m_session.logDb().prepare(
        entriesQuery(book.table, QString(),
                     QStringLiteral("c.[State ID] || ' ' || c.[County] COLLATE NOCASE, c.[County ID], q.[Band], coalesce(b.[Master Platinum Holder], 0) <> 0, b.rowid"),
                     QStringLiteral("b.[Master Platinum Holder], s.[County Count]")));
    // The two extra columns of the query sit directly behind the QSO's columns, in the order given
    // in the extra select text.
    const int holderColumn = 4 + QsoColumnCount;
    const int countyCountColumn = holderColumn + 1;

    QsoReader& reader = qsoReader();
    const bool all = isAll();
    int rows = 0;
    int stateTotal = 0, usaComplete = 0, stateComplete = 0;
    // r1 and r2 count entries on the current band for the first and second run of three. phase1
    // and phase2 record that the runs were reached. All of them belong to one county and are reset
    // when the county changes.
    int r1 = 0, r2 = 0;
    bool phase1 = false, phase2 = false, holderMet = false, complete = false;
    QString previousBand;
    qint64 previousCounty = 0;
    int first = 0, last = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const QString state = st.text(0);
        const bool inState = state.compare(m_stateId, Qt::CaseInsensitive) == 0;
        const Qso q = reader.read(st, 4);
        // Stays 0 for a hidden record, otherwise becomes its row number. A hidden county therefore
        // has first = 0 and is never coloured.
        int added = 0;
        if (all || inState) {
            const QString county = state + QLatin1Char(' ') + st.text(2);
            if (st.value(3).isNull()) {
                m_grid.addRow(neededRow(countyId, county));
            } else {
                const qint64 id = st.value(3).toLongLong();
                QString call = entryCall(q, id);
                if (q.found && st.value(holderColumn).toLongLong() != 0)
                    call += QStringLiteral(" *");
                m_grid.addRow(workedRow(id, countyId, county, q.band, call, q.county, q, q.mode));
                stateTotal = inState ? int(st.value(countyCountColumn).toLongLong()) : 3077;
            }
            added = ++rows;
        }
        // This record already belongs to the next county, so the finished one is coloured first,
        // while its flags and row range still stand.
        if (countyId != previousCounty) {
            if (complete && first > 0)
                ColorMDCompletedCounty(first, last);
            r1 = r2 = 0;
            phase1 = phase2 = holderMet = complete = false;
            // Without this, a county that begins on the band where the previous one ended would
            // not start its own count of the first run through the band change.
            previousBand.clear();
            first = last = added;
        } else if (added > 0) {
            if (first == 0)
                first = added;
            last = added;
        }
        // Three entries on one band, then three more (on it or on one later band), and a holder
        // on the entry that closes either run.
        const bool holder = st.value(holderColumn).toLongLong() != 0;
        // Traced for three entries on 20M, the third with a holder, then three on 40M: r1 goes 1,
        // 2, 3 and sets phase1 and holderMet. The change of band sets r2 to 1, then it goes 2, 3
        // and sets phase2, so the county is complete at the sixth entry.
        if (!phase1) {
            if (q.band != previousBand) {
                r1 = 1;
            } else if (r1 < 3) {
                ++r1;
                if (r1 == 3) {
                    phase1 = true;
                    holderMet = holderMet || holder;
                }
            }
        } else if (q.band == previousBand && r2 < 3) {
            // On the same band r2 starts from 0, so the fourth entry on the band gives 1 and the
            // sixth gives 3.
            ++r2;
            if (r2 == 3) {
                phase2 = true;
                holderMet = holderMet || holder;
            }
        } else if (q.band != previousBand) {
            // A change of band starts the second run over at this entry. Two entries on one later
            // band and one on the next do not add up to three.
            r2 = 1;
        }
        // The complete flag also keeps later entries of the county from counting it again.
        if (phase1 && phase2 && holderMet && !complete) {
            complete = true;
            ++usaComplete;
            if (inState)
                ++stateComplete;
        }
        previousCounty = countyId;
        previousBand = q.band;
    }
    // The loop colours a county only when the next one begins, so the last county is coloured
    // here.
    if (complete && first > 0)
        ColorMDCompletedCounty(first, last);
    m_rowIndex = rows;

    // Held at zero once the goal is passed: 480 complete counties leave 20, and 510 leave 0.
    const int need = std::max(0, XmittedGoal - usaComplete);
    if (!all)
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + m_stateId + QStringLiteral(" (")
                         + QString::number(stateTotal) + QStringLiteral(")         ") + QStringLiteral("Xmitted: ") + QString::number(stateComplete)
                         + Blanks10 + QStringLiteral("Xmitted USA: ") + QString::number(usaComplete) + Blanks10 + QStringLiteral("Xmitted Need - MD: ")
                         + QString::number(need);
    else
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + QStringLiteral("All") + Blanks10
                         + QStringLiteral("Xmitted USA: ") + QString::number(usaComplete) + Blanks10 + QStringLiteral("Xmitted Need - MD: ")
                         + QString::number(need);
    m_labels.completed = QStringLiteral("Total Completed: ") + QString::number(m_completedCount);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColCredit);
}

// Lists the entries made since the user's first Mobile Diamond award and lets clsXmittedCountyDD
// judge when a county is complete. Without such an award there is no starting day, so the method
// tells the user and stops with only the header built.
void clsViewEditBook::ViewXmittedCountiesDDBook(const BookCatalogue::Book& book)
{
    CreateBookGridHeader(m_bookName);
    SqliteDatabase& log = m_session.logDb();
    const qint64 callId = CountyHunterDirectory::of(m_session).own().CallID();
    // In SQLite the unary + keeps an index on [Award ID] from being used for that condition. min()
    // returns one NULL row when nothing matches, which the test below relies on.
    const QVariant award = log.scalar(QStringLiteral("SELECT min(day_of([Award Date])) FROM [Worked all Counties] WHERE +[Award ID] = ? AND [Call ID] = ?"),
                                      {AwardIds::MobileDiamond, callId});
    if (award.isNull()) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("No Mobile Diamond award is recorded for ") + m_session.currentCall() + QLatin1Char('.'));
        m_told = true;
        return;
    }

    // Entries since the award, holders last within a county and band; no needed rows.
    SqliteStatement st = log.prepare(QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County], b.[QSO ID], %1, b.[Mobile Diamond Holder], s.[County Count] "
                                                    "FROM [List of Counties] AS c "
                                                    "INNER JOIN %2 AS b ON b.[County ID] = c.[County ID] "
                                                    "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = abs(b.[QSO ID]) "
                                                    "LEFT JOIN [List of Counties] AS h ON h.[County ID] = q.[County ID] "
                                                    "LEFT JOIN [States] AS s ON s.[State ID] = c.[State ID] "
                                                    "WHERE c.[County ID] > 0 AND c.[County ID] < 9999 AND %3 >= ? "
                                                    "ORDER BY c.[State ID] || ' ' || c.[County] COLLATE NOCASE, c.[County ID], q.[Band], "
                                                    "coalesce(b.[Mobile Diamond Holder], 0) <> 0, b.rowid")
                                         .arg(qsoSelect(QStringLiteral("q"), HisCounty), SchemaNames::QuoteTableName(book.table), clsQSO::DaySql()));
    // The award's own day is included here, since the query compares with >=, unlike the strict
    // comparison of the Ran All State layout.
    st.bindAll({award.toString()});
    const int countyCountColumn = 4 + QsoColumnCount + 1;

    const StationAwards diamonds(log, AwardIds::MobileDiamond, AwardIds::MobileDiamond);
    // The lambda holds a reference to diamonds, so diamonds must be declared before the counter
    // and outlive it. It reports whether the station has at least one Mobile Diamond award counted
    // for the given date.
    clsXmittedCountyDD counter([&diamonds](qint64 station, const QDate& date) { return diamonds.countBy(station, date, AwardIds::MobileDiamond) > 0; });
    QsoReader& reader = qsoReader();
    const bool all = isAll();
    int rows = 0, first = 0, last = 0, stateTotal = 0, countiesShown = 0, shownComplete = 0, usaComplete = 0;
    qint64 previousCounty = 0;
    while (st.step()) {
        ++m_recordCount;
        const qint64 countyId = st.value(1).toLongLong();
        const bool newCounty = countyId != previousCounty;
        // Must be asked before the new entry is handed to the counter, which until then still
        // describes the previous county.
        if (newCounty && counter.IsDDCountyComplete()) {
            // A hidden county adds no rows, so its first equals its last and it is skipped here,
            // though it still counts for the USA. With 12 rows shown, a hidden county has 12 and
            // 12, while a shown one on rows 13 to 18 has 13 and 18. A county with a single row is
            // skipped as well.
            if (first > 0 && first < last) {
                ColorMDCompletedCounty(first, last);
                ++shownComplete;
            }
            ++usaComplete;
        }
        const qint64 id = st.value(3).toLongLong();
        const Qso q = reader.read(st, 4);
        counter.setLogDate(QDate::fromString(q.isoDate, Qt::ISODate));
        counter.setQSOID(id);
        counter.setCallID(q.callId);
        counter.setCountyID(countyId);
        counter.setBand(q.band);
        // The holder question concerns the entry just set, so it comes after the set calls.
        const QString call = counter.IsMobileDiamondHolder() ? q.call + QStringLiteral(" * ") : q.call;

        const QString state = st.text(0);
        const bool inState = state.compare(m_stateId, Qt::CaseInsensitive) == 0;
        if (all || inState) {
            stateTotal = inState ? int(st.value(countyCountColumn).toLongLong()) : 3077;
            m_grid.addRow(workedRow(id, countyId, state + QLatin1Char(' ') + st.text(2), q.band, call, q.county, q, q.mode));
            ++rows;
            // Counts shown counties whether complete or not; complete ones are tallied separately.
            countiesShown += newCounty ? 1 : 0;
        }
        // Taken after the row was added, so for a shown county this is the number of its first
        // row.
        if (newCounty)
            first = rows;
        previousCounty = countyId;
        last = rows;
    }
    // The last county is not followed by another, so the test made at each change of county is
    // repeated here.
    if (counter.IsDDCountyComplete()) {
        ++usaComplete;
        if (first > 0 && first < last) {
            ColorMDCompletedCounty(first, last);
            ++shownComplete;
        }
    }
    m_rowIndex = rows;

    const int need = std::max(0, XmittedGoal - usaComplete);
    if (!all)
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + m_stateId + QStringLiteral(" (")
                         + QString::number(stateTotal) + QStringLiteral(")         ") + QStringLiteral("Xmitted: ") + QString::number(countiesShown)
                         + Blanks10 + QStringLiteral("Xmitted USA Complete - DD: ") + QString::number(usaComplete) + Blanks10
                         + QStringLiteral("Xmitted USA Need - DD: ") + QString::number(need);
    else
        m_frameCaption = QStringLiteral("Book: ") + m_bookName + Blanks10 + QStringLiteral("State: ") + QStringLiteral("All") + Blanks10
                         + QStringLiteral("Xmitted USA - DD: ") + QString::number(countiesShown) + Blanks10 + QStringLiteral("Xmitted USA Need - DD: ")
                         + QString::number(need);
    m_labels.completed = QStringLiteral("Total Completed: ") + QString::number(shownComplete);
    m_grid.setMergeCol(BookGrid::ColCounty);
    m_grid.setMergeCol(BookGrid::ColCredit);
}
