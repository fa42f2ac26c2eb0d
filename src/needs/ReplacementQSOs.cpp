// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/ReplacementQSOs.h"
#include "books/BookDates.h"

#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookCatalogue.h"
#include "books/BookFilterRules.h"
#include "books/LogTableCache.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/BookGridCells.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "qso/clsQSO.h"

#include <QDate>
#include <algorithm>
#include <stdexcept>

using BookCatalogue::Rule;
using namespace CountyHunters;

namespace {

// The replacement QSOs of a book name's rule; a name the catalogue does not know has none.
const BookCatalogue::ReplacementTraits& replacementOf(const QString& name)
{
    // FillReplacementQSOs keeps the address of what this returns in m_eligibility, so the
    // catalogue's traits have to stay in place while a list is filled.
    const BookCatalogue::Book* book = BookCatalogue::find(name);
    return (book ? book->traits() : BookCatalogue::traitsOf(Rule::Ssb)).replacement;
}

// The SQL for a QSO's day, for the queries that name [QSO - Master] as q. The partner query in
// ylomList has no alias and asks for its own form.
const QString DateOf = clsQSO::DaySql();

} // namespace

// What IsReplacementEligible needs to know of one QSO. commonList builds one per record; the other
// lists make their own tests and do not use it.
struct ReplacementQSOs::Candidate
{
    qint64 qsoId = 0;
    qint64 callId = 0;
    QString call;
    QDate date;
    QString county; // the worked county's name
    QStringList cells;
};

ReplacementQSOs::ReplacementQSOs(Session& session)
    : m_session(session)
{
}

// The thirteen headers, the widths below and the cells of each row in m_rows share one order, so a
// column has to be added to or moved in all of them. The first column carries the QSO ID, which is
// why its header is empty and its width 0.
QStringList ReplacementQSOs::Headers(const QString& bookName)
{
    const bool ylom = replacementOf(bookName).list == BookCatalogue::ReplacementList::Pairs;
    return {QString(), ylom ? QStringLiteral("Calls") : QStringLiteral("Call"), QStringLiteral("My County"), QStringLiteral("Date"),
            QStringLiteral("Time"), QStringLiteral("Frequency"), QStringLiteral("Band"), QStringLiteral("Mode"),
            QStringLiteral("Sub Mode"), QStringLiteral("My RST"), QStringLiteral("His RST"), QStringLiteral("My Oper"),
            QStringLiteral("His Oper")};
}

QList<int> ReplacementQSOs::Widths(const QString& bookName)
{
    const bool ylom = replacementOf(bookName).list == BookCatalogue::ReplacementList::Pairs;
    // The call column is wider for a pair list because its cell holds two calls.
    return {0, ylom ? 1300 : 1000, 1400, 900, 530, 900, 500, 650, 650, 450, 450, 450, 450};
}

void ReplacementQSOs::tell(const QString& text)
{
    m_session.prompt().tell(m_session.appTitle(), text);
}

// Gives the band and mode condition and appends its values. The condition stands first in the
// WHERE clause, so callers have to add the county and any further values after this call.
QString ReplacementQSOs::filterSql(QVariantList& values)
{
    // A book without a filter of its own (the prefix books of USA-PA, say) takes every band and mode.
    for (const QString& name : {m_kind, m_request.bookName}) {
        try {
            // An out_of_range exception is the sign that the name has no filter, and the loop goes
            // on to the next name. Other exceptions reach the caller.
            const SqlCondition c = clsFilter::GetBookFilterSQL(m_session, name);
            values << c.values;
            // The candidate queries join other tables to the QSOs, so the bare column names are
            // tied to the alias q.
            return QString(c.sql).replace(QLatin1String("[Band]"), QLatin1String("q.[Band]")).replace(QLatin1String("[Mode]"), QLatin1String("q.[Mode]"));
        } catch (const std::out_of_range&) {
        }
    }
    return {};
}

// Adds the QSO IDs found in the given columns to the list, then sorts and dedupes the whole of it.
// Several tables can so be gathered into one list: 3 and 7 followed by 9 and 3 end as 3, 7, 9.
void ReplacementQSOs::entriesOf(const QString& table, const QStringList& columns, std::vector<qint64>& ids)
{
    SqliteDatabase& db = m_session.logDb();
    // An empty name is normal here: a series award with no neighbour on one side gives one.
    if (table.isEmpty() || !LogTableCache::exists(db, table))
        return;
    for (const QString& column : columns) {
        // Names cannot be bound as values in SQL, so they are quoted into the text. Empty slots
        // hold NULL and are passed over.
        SqliteStatement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                            .arg(SchemaNames::QuoteColumnName(column), SchemaNames::QuoteTableName(table)));
        while (st.step())
            ids.push_back(st.integer(0));
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
}

bool ReplacementQSOs::isEntry(qint64 qsoId)
{
    // A binary search needs sorted IDs, and entriesOf leaves them so after each call. Anything
    // else that fills m_entries has to keep that order.
    return std::binary_search(m_entries.cbegin(), m_entries.cend(), qsoId);
}

QString ReplacementQSOs::noneMessageCounty() const
{
    // With "All" chosen, the state is read from the county text: "TX Travis" gives "TX", and
    // dropping three characters below leaves "Travis". The text therefore has to begin with a
    // two-letter state and one separator.
    const QString state = m_request.stateId.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? m_request.countyText.left(2)
                                                                                                     : m_request.stateId;
    return QLatin1Char('\'') + m_request.countyText.mid(3) + QStringLiteral("' in the State of: '") + state + QLatin1Char('\'');
}

// Has to run before the credited QSOs are gathered, because it names the tables of the
// neighbouring awards that are read there.
void ReplacementQSOs::OpenSeriesReplacementQSOs()
{
    // The window and the awards on either side come from the user's awards of the series.
    const AwardWindow& window = GetAwardSeriesWindow(m_session, m_request.bookName);
    // ISO text sorts in date order, so the query can compare these strings directly with a QSO's
    // day.
    m_windowStart = window.startDate.toString(Qt::ISODate);
    m_windowEnd = window.endDate.toString(Qt::ISODate);
    const auto tableOf = [](const QString& award) {
        // A blank award name stays an empty table name instead of being turned into a table that
        // entriesOf would look for.
        return award.trimmed().isEmpty() ? QString() : BookCatalogue::TableOf(award.trimmed());
    };
    m_seriesBefore = tableOf(window.previousAwardName);
    m_seriesAfter = tableOf(window.nextAwardName);
    m_series = true;
}

// Clears what the last request left, finds the book whose rule selects the QSOs, gathers the QSO
// IDs already credited, and then runs the one list method that fills m_rows. NotAvailable means
// that no list was made; Listed can still go with an empty list.
ReplacementQSOs::Outcome ReplacementQSOs::FillReplacementQSOs(const ReplacementRequest& request)
{
    m_request = request;
    m_request.bookName = request.bookName.trimmed();
    m_rows.clear();
    m_bandSuffix.clear();
    m_seriesBefore.clear();
    m_seriesAfter.clear();
    m_series = false;
    m_entryBand.clear();
    m_entries.clear();
    m_entriesA.clear();
    m_entryTest = true;
    m_withoutStar = false;

    using namespace BookCatalogue;
    const QString& book = m_request.bookName;
    const Book* bookEntry = BookCatalogue::find(book);
    // Two rules are at work: the requested book's decides what counts as credited and which check
    // each QSO must pass, while the kind's decides how the list is made. They are the same except
    // for the combined book.
    const ReplacementTraits& bookRule = replacementOf(book);
    m_eligibility = &bookRule;
    m_kind = book;
    // The combined USA-PA book's rows are replaced from the unit's book of the row's prefix letter.
    if (bookEntry && bookEntry->traits().madeFromUnit)
        m_kind = QLatin1String(bookEntry->traits().unit) + QStringLiteral(" - ") + m_request.creditCell.trimmed();
    const Book* kindEntry = BookCatalogue::find(m_kind);
    // A credit cell that leads to no known book ends here, before any table is read and without a
    // message.
    if (!kindEntry)
        return Outcome::NotAvailable;
    const ReplacementTraits& kind = kindEntry->traits().replacement;

    if (const SeriesTraits* series = kindEntry->traits().series) {
        OpenSeriesReplacementQSOs();
        m_withoutStar = series->station == SeriesStation::WithoutStar;
    }

    // What counts as already credited.
    const QString bookTable = BookCatalogue::TableOf(book);
    switch (bookRule.entries) {
    case ReplacementEntries::Slots: {
        QStringList columns;
        // The book keeps several QSOs per row, so each slot column is read. bookEntry cannot be
        // null here: an unknown book would also have been the kind, and that look-up has already
        // returned.
        for (int n = 1; n <= bookEntry->slotCount; ++n)
            columns << bookEntry->slotColumn(n);
        entriesOf(bookTable, columns, m_entries);
        break;
    }
    case ReplacementEntries::None:
        // With the test off, m_entries stays empty and the neighbouring awards below are not read
        // either.
        m_entryTest = false;
        break;
    case ReplacementEntries::EntryAndA:
        entriesOf(bookTable, {QStringLiteral("QSO ID")}, m_entries);
        // The A book's QSOs go into a list of their own, because the PrefixX check asks about them
        // separately.
        entriesOf(QStringLiteral("Book - USA-PA - A"), {QStringLiteral("QSO ID")}, m_entriesA);
        break;
    case ReplacementEntries::Entry:
        entriesOf(bookTable, {QStringLiteral("QSO ID")}, m_entries);
        break;
    }
    // A QSO credited to the series award just before or after this one is taken as well, so it
    // joins the same list and is not offered.
    if (m_entryTest) {
        entriesOf(m_seriesBefore, {QStringLiteral("QSO ID")}, m_entries);
        entriesOf(m_seriesAfter, {QStringLiteral("QSO ID")}, m_entries);
    }

    switch (kind.list) {
    case ReplacementList::None:
        return Outcome::NotAvailable;
    case ReplacementList::FiveStar:
        fiveStarList(false, nullptr);
        break;
    case ReplacementList::BingoCinco:
        fiveStarList(true, kind.since);
        break;
    case ReplacementList::BingoNatural:
        bingoNaturalList();
        break;
    case ReplacementList::Pairs:
        ylomList();
        break;
    case ReplacementList::Worked:
        workedList(*kindEntry);
        break;
    }
    return Outcome::Listed;
}

// Builds the extra conditions and their values side by side: each question mark added to the text
// needs its value added in the same order. Each piece also has to end in a blank, since the
// query's ORDER BY follows it directly.
void ReplacementQSOs::workedList(const BookCatalogue::Book& book)
{
    using BookCatalogue::ReplacementValues;
    const BookCatalogue::ReplacementTraits& kind = book.traits().replacement;
    QString where = QLatin1String(kind.where);
    QVariantList values;
    switch (kind.values) {
    case ReplacementValues::None:
        break;
    case ReplacementValues::Window:
        where += QStringLiteral("AND %1 >= ? AND %1 <= ? ").arg(DateOf);
        // Both ends of the award window count as inside it.
        values << m_windowStart << m_windowEnd;
        break;
    case ReplacementValues::BookBand:
        m_entryBand = book.band;
        // No condition is added here, so the question mark for the band has to be in the rule's
        // own text already. The credit band below works the same way.
        values << m_entryBand;
        break;
    case ReplacementValues::CreditBand:
        m_entryBand = m_request.creditCell.trimmed();
        // Only shown if the list stays empty, to tell which band was searched.
        m_bandSuffix = QStringLiteral("\nBand: ") + m_entryBand;
        values << m_entryBand;
        break;
    case ReplacementValues::CallShape: {
        // "1x2": one letter, a digit, two letters; "2x1": two letters, a digit, one letter.
        const int prefix = book.detail.left(1).toInt();
        // "1x2" gives prefix 1 and length 4 with the digit in second place; "2x1" gives prefix 2
        // and the same length 4 with the digit in third place. Length alone does not tell the two
        // apart, so the digit's place is tested too.
        const int length = prefix + 1 + book.detail.right(1).toInt();
        where += QStringLiteral("AND upper(substr(q.[Call], 1, 1)) IN ('A', 'K', 'N', 'W') "
                                "AND substr(q.[Call], %1, 1) BETWEEN '0' AND '9' AND length(q.[Call]) = %2 ")
                     .arg(prefix + 1)
                     .arg(length);
        break;
    }
    case ReplacementValues::PrefixLetter:
        // The A book takes three groups: calls starting with A, calls with an X anywhere, and
        // calls starting with none of A, K, N and W. The other letters go by the first letter
        // alone, so a call with an X passes there as well and is left to the PrefixX check.
        if (book.detail == QLatin1String("A")) {
            where += QStringLiteral("AND (upper(substr(q.[Call], 1, 1)) = 'A' OR instr(upper(q.[Call]), 'X') > 0 "
                                    "OR upper(substr(q.[Call], 1, 1)) NOT IN ('A', 'K', 'N', 'W')) ");
        } else {
            where += QStringLiteral("AND upper(substr(q.[Call], 1, 1)) = ? ");
            values << book.detail;
        }
        break;
    case ReplacementValues::SinceOwnMasterGold:
        where += QStringLiteral("AND %1 >= ? AND %1 >= ? ").arg(DateOf);
        // The later of the two dates decides: a rule start of 2010-01-01 and an own award of
        // 2012-05-01 admit QSOs from 2012-05-01 on. The rule has to carry a start date, as it is
        // read without a test.
        values << BookDates::Text(*kind.since)
               << m_session.logDb().scalar(
                      QStringLiteral("SELECT min(day_of([Award Date])) FROM [Worked all Counties] WHERE +[Award ID] = ? AND [Call ID] = ?"),
                      {AwardIds::MasterGold, CountyHunterDirectory::of(m_session).own().CallID()});
        break;
    }
    // The worked station must have held the award by the day of the QSO, so one made on the award
    // date itself counts. The plus sign before the award ID keeps SQLite from using an index for
    // that term, which leaves the call ID to lead the search.
    if (kind.workedHolds != 0) {
        where += QStringLiteral("AND EXISTS (SELECT 1 FROM [Worked all Counties] AS w WHERE w.[Call ID] = q.[Call ID] AND +w.[Award ID] = ? "
                                "AND day_of(w.[Award Date]) <= %1) ")
                     .arg(DateOf);
        values << kind.workedHolds;
        if (kind.since) {
            where += QStringLiteral("AND %1 >= ? ").arg(DateOf);
            values << BookDates::Text(*kind.since);
        }
    }
    // The QSOs the book takes, as posting and the rebuild select them.
    if (const BookCatalogue::SeriesTraits* series = book.traits().series) {
        const BookFilterRules::Conditions taken = BookFilterRules::SeriesQsoConditions(*series);
        for (const QString& condition : taken.sql)
            where += QStringLiteral("AND ") + condition + QLatin1Char(' ');
        values << taken.values;
    }
    if (const char* type = book.traits().modeType) {
        where += QStringLiteral("AND ") + BookFilterRules::ModeOfTypeSql + QLatin1Char(' ');
        values << QString::fromLatin1(type);
    }
    // commonList binds the filter's values and the county before these, which matches the place of
    // this text at the end of the WHERE clause.
    commonList(where, values, kind.filtered, kind.myCounty);
}

namespace {

// The candidate query: the QSO's cells (BookGridCells' order) and the worked county's name.
QString candidateSql(const QString& filter, bool ownCounty, const QString& extra)
{
    // The values are bound in the order filter, county, extra. A filter that is not empty has to
    // bring its own closing AND, since the county test follows it directly. The left joins keep a
    // QSO whose county is not in the list, and the order puts the oldest first.
    return QStringLiteral("SELECT %1, c.[County] FROM [QSO - Master] AS q "
                          "LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
                          "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                          "WHERE %2%3 = ? %4ORDER BY q.[Date], q.[Time]")
        .arg(BookGridCells::qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), filter,
             ownCounty ? QStringLiteral("q.[County ID - Mine]") : QStringLiteral("q.[County ID]"), extra);
}

} // namespace

// Runs the candidate query and keeps the QSOs that IsReplacementEligible accepts. With ownCounty
// set, the requested county is matched with the user's county in the QSO instead of the worked
// one.
void ReplacementQSOs::commonList(const QString& extraWhere, const QVariantList& extraValues, bool filtered, bool ownCounty)
{
    QVariantList values;
    const QString filter = filtered ? filterSql(values) : QString();
    values << m_request.countyId << extraValues;
    SqliteStatement st = m_session.logDb().prepare(candidateSql(filter, ownCounty, extraWhere));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    int records = 0;
    while (st.step()) {
        // Counted before the eligibility check, so that the message below can tell whether the
        // query found anything.
        ++records;
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format, BookGridCells::SortKey::Without);
        Candidate c;
        c.qsoId = st.integer(0);
        c.callId = q.callId;
        c.call = q.call;
        c.date = q.day;
        // The county name is the column that follows those read by readQso.
        c.county = st.text(BookGridCells::QsoColumnCount);
        if (!IsReplacementEligible(c))
            continue;
        m_rows << QStringList{QString::number(c.qsoId), q.call, q.county, q.date, q.time, q.frequency, q.band, q.mode, q.subMode,
                              q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (m_rows.isEmpty()) {
        // "No Additional" is said only when the query found QSOs, none of them passed, and the row
        // already has an entry.
        const QString prompt = records > 0 && m_request.rowHasEntry ? QStringLiteral("No Additional Eligible QSO's for: ")
                                                                    : QStringLiteral("No Eligible QSO's for: ");
        tell(prompt + noneMessageCounty() + m_bandSuffix);
    }
}

// Lists the QSOs whose station had a star level, or a BINGO credit level when cinco is set, on the
// day of the QSO. The book's band and mode filter is not applied, and an empty list brings no
// message.
void ReplacementQSOs::fiveStarList(bool cinco, const QDate* since)
{
    QVariantList values{m_request.countyId};
    QString extra;
    if (since) {
        extra = QStringLiteral("AND %1 >= ? ").arg(DateOf);
        values << BookDates::Text(*since);
    }
    SqliteStatement st = m_session.logDb().prepare(candidateSql(QString(), false, extra));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    while (st.step()) {
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format, BookGridCells::SortKey::Without);
        const qint64 qsoId = st.integer(0);
        const QDate date = q.day;
        // The level is worked out for the QSO's own day, not for today, and is shown after the
        // call: a level of 3 adds " (3)".
        const int level = cinco ? CheckForBINGOCredits(m_session, q.callId, date) : HasStars(m_session, q.callId, date);
        if (level <= 0 || isEntry(qsoId))
            continue;
        m_rows << QStringList{QString::number(qsoId), q.call + QStringLiteral(" (") + QString::number(level) + QLatin1Char(')'), q.county,
                              q.date, q.time, q.frequency, q.band, q.mode, q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
}

void ReplacementQSOs::bingoNaturalList()
{
    QVariantList values;
    const QString filter = filterSql(values);
    values << m_request.countyId << m_request.entryQsoId;
    // Leaves out the QSO that the row holds now, so that it is not offered as its own replacement.
    SqliteStatement st = m_session.logDb().prepare(candidateSql(filter, false, QStringLiteral("AND q.[QSO ID] <> ? ")));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    int records = 0;
    while (st.step()) {
        ++records;
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format, BookGridCells::SortKey::Without);
        // The query cannot judge this rule, so each call is checked here against the name of the
        // worked county.
        if (!CallSuffixHasCountyInitial(q.call, st.text(BookGridCells::QsoColumnCount)))
            continue;
        m_rows << QStringList{QString::number(st.integer(0)), q.call, q.county, q.date, q.time, q.frequency, q.band,
                              BookGridCells::foldMode(q.mode), q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (!m_rows.isEmpty())
        return;
    const QString where = m_request.countyText + QStringLiteral(" in the State of: ") + m_request.stateId;
    // "No Other" needs both an entry in the row and further QSOs in the county that failed the
    // suffix test.
    if (records == 0 || m_request.entryQsoId == 0)
        tell(QStringLiteral("No QSO's for: ") + where);
    else
        tell(QStringLiteral("No Other QSO's Available for: ") + where);
}

// Lists pairs: a QSO with the first member of a team, matched with one with the second member in
// the same county on the same day, band and mode.
void ReplacementQSOs::ylomList()
{
    QVariantList values;
    const QString filter = filterSql(values);
    values << m_request.countyId;
    SqliteDatabase& db = m_session.logDb();
    // The inner join drops stations that are not the first member of a team, and gives a station
    // one row for each team it leads, each with that team's partner.
    SqliteStatement first = db.prepare(
        QStringLiteral("SELECT %1, t.[Team Member 2 ID] FROM [QSO - Master] AS q "
                       "INNER JOIN [Teams] AS t ON t.[Team Member 1 ID] = q.[Call ID] "
                       "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "WHERE %2q.[County ID] = ? AND q.[Operation - His] = 'M' ORDER BY q.[Date], q.[Call]")
            .arg(BookGridCells::qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), filter));
    first.bindAll(values);
    // Prepared once and run again for each QSO of the first query. If several match, the earliest
    // is taken.
    SqliteStatement second = db.prepare(QStringLiteral("SELECT [QSO ID], [Call] FROM [QSO - Master] WHERE [Call ID] = ? AND [County ID] = ? "
                                                       "AND %1 = ? AND [Band] = ? AND [Mode] = ? ORDER BY [Date] LIMIT 1").arg(clsQSO::DaySql(QString())));
    const QString format = m_session.commonValues().shortDateFormat;
    while (first.step()) {
        const BookGridCells::Qso q = BookGridCells::readQso(first, 0, format, BookGridCells::SortKey::Without);
        const qint64 qsoId = first.integer(0);
        // SQLite accepts new values only after the statement has been reset.
        second.reset();
        // Band and mode are passed on as stored, by their place in the QSO columns, so changing
        // the order of those columns would break the match.
        second.bindAll({first.value(BookGridCells::QsoColumnCount), m_request.countyId, q.isoDate, first.value(5), first.value(6)});
        // A pair is dropped when the partner's QSO is not found or when the first member's QSO is
        // already credited.
        if (!second.step() || isEntry(qsoId))
            continue;
        // The hidden ID cell holds both QSOs, as in "12/34", so whoever reads it has to split it
        // at the slash.
        m_rows << QStringList{QString::number(qsoId) + QLatin1Char('/') + QString::number(second.integer(0)),
                              q.call + QLatin1Char(' ') + second.text(1), q.county, q.date, q.time, q.frequency, q.band, q.mode, q.subMode,
                              q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (m_rows.isEmpty())
        tell(QStringLiteral("No QSO's for: ") + m_request.countyText + QStringLiteral(" in the State of: ") + m_request.stateId);
}

// The cases that break go on to the credited test at the end, while those that return settle the
// answer themselves.
bool ReplacementQSOs::IsReplacementEligible(const Candidate& c)
{
    using BookCatalogue::ReplacementCheck;
    const BookCatalogue::ReplacementTraits& rule = *m_eligibility;
    // For a book of stations without a star, holding a star on the day of the QSO rules it out
    // before any other check.
    if (m_withoutStar && HasStars(m_session, c.callId, c.date) > 0)
        return false;
    switch (rule.check) {
    case ReplacementCheck::None:
        break;
    case ReplacementCheck::Bingo:
        if (!CheckForBINGO(m_session, c.callId, c.call, c.date, c.county))
            return false;
        break;
    case ReplacementCheck::OwnHolds:
        // Asks about the user's own standing on the day of the QSO; passing is not enough, as the
        // credited test still follows.
        if (!rule.holds(m_session, CountyHunterDirectory::of(m_session).own().CallID(), c.date))
            return false;
        break;
    case ReplacementCheck::WorkedHolds:
        // Decides on the worked station alone, so a QSO that is already credited can still be
        // listed under this check.
        return rule.holds(m_session, c.callId, c.date);
    case ReplacementCheck::PrefixX:
        // A call holding an X belongs to the A book, whatever its first letter.
        if (c.call.contains(QLatin1Char('X'), Qt::CaseInsensitive) && m_request.bookName.right(1).compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
            return !std::binary_search(m_entriesA.cbegin(), m_entriesA.cend(), c.qsoId);
        break;
    }
    // With the entry test off, each QSO that got this far is accepted.
    return !m_entryTest || !isEntry(c.qsoId);
}
