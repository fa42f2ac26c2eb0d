// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/AwardWindows.h"
#include "books/BookDates.h"
#include "books/AwardBookState.h"
#include "books/BandModeFields.h"
#include "books/BookCatalogue.h"
#include "core/AwardIds.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "qso/QsoText.h"

#include <QStringList>

namespace {

using BookDates::FirstDay;
using BookDates::FirstMobileDiamondDay;
// Works out the days in which a QSO counts for an award book, tests a screen's band and mode
// against a book's filter, and switches the tab stops of the entry fields. Both window functions
// write into the one AwardWindow held by the session's AwardBookState and return a reference to
// it, so a later call for another book changes what an earlier caller still refers to. Their dates
// come from fixed first days, the awards the log owner holds and, for a book still open, the
// session clock. The filter tests reduce a book name to its key before looking up the filter.
const QDate FirstSsbDay = BookDates::LastDayBeforeSsb;
const QDate FirstMasterPlatinumDay = BookDates::MasterPlatinumWindowStart;
const int FullCountyCount = 3076;

using QsoText::same;

bool contains(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Only the filter's value is trimmed here, so callers trim the band and mode first. A blank filter
// value is no wildcard; it is compared like any other text.
bool matchesAny(const QString& filterValue, const QString& screenValue, const char* allText)
{
    const QString v = filterValue.trimmed();
    return same(v, QStringLiteral("All")) || same(v, QLatin1String(allText)) || same(v, screenValue);
}

bool matches(const colFilters* filters, const QString& band, const QString& mode, const QString& key)
{
    const clsFilter* filter = filters ? filters->find(key) : nullptr;
    if (!filter)
        return false;
    return matchesAny(filter->Band(), band, "All Bands") && matchesAny(filter->Mode(), mode, "All Modes");
}

// The series a book name belongs to; a name of no series has the bounds and first day of USA - CA's.
const BookCatalogue::SeriesTraits& seriesOf(const QString& book)
{
    using BookCatalogue::Rule;
    const BookCatalogue::Book* b = BookCatalogue::find(book.trimmed());
    // A catalogue book of another kind is treated like an unknown name, so the caller gets series
    // traits in either case and needs no null check.
    const BookCatalogue::SeriesTraits* series = b && b->kind == BookCatalogue::Kind::Series ? b->traits().series : nullptr;
    return series ? *series : *BookCatalogue::traitsOf(Rule::UsaCa).series;
}

// The current book of the series a book name belongs to, by what the name holds; the later
// test wins.
const SeriesBook* currentBookOf(const CurrentSeriesBooks& books, const QString& book)
{
    // Stays null for a name that holds none of these texts. Such a book still gets the USA - CA
    // bounds from seriesOf, but the window's next award name can then only come from an award row.
    const SeriesBook* found = nullptr;
    if (contains(book, "USA - CA") || contains(book, "Time"))
        found = &books.usaCa;
    if (contains(book, "BINGO"))
        found = &books.bingo;
    if (contains(book, "Ran All USA"))
        found = &books.ranAllUsa;
    if (contains(book, "USA - SSB"))
        found = &books.usaSsb;
    if (contains(book, "USA - CW"))
        found = &books.usaCw;
    if (contains(book, "USA - No Star"))
        found = &books.usaNoStar;
    return found;
}

// Seven is the length of "Book - ", so "Book - BINGO" gives "BINGO"; a name without the prefix
// comes back unchanged.
QString withoutBookPrefix(const QString& table)
{
    return table.startsWith(QLatin1String("Book - "), Qt::CaseInsensitive) ? table.mid(7) : table;
}

qint64 ownCallId(Session& session)
{
    return CountyHunterDirectory::of(session).logOwnerCallId(session.currentCall());
}

QDate dayOf(const RecordSet& rs, const QString& field)
{
    return QDate::fromString(rs.text(field), Qt::ISODate);
}

// The earliest date of an award the user holds; invalid when not held.
QDate heldAwardDate(Session& session, int awardId, int* rows = nullptr)
{
    RecordSet rs;
    // Undated rows are dropped and the rest sorted by day, so the first row is the earliest date.
    // The "+" keeps an Award ID index out of the search, as in the series query below.
    const long count = OpenLogRecordset(session, rs,
                                        QStringLiteral("SELECT day_of(w.[Award Date]) AS [Award Date] FROM [Award Names] AS n "
                                                       "INNER JOIN [Worked all Counties] AS w ON n.[Award ID] = w.[Award ID] "
                                                       "WHERE +w.[Award ID] = ? AND w.[Call ID] = ? AND day_of(w.[Award Date]) IS NOT NULL "
                                                       "ORDER BY day_of(w.[Award Date])"),
                                        {awardId, ownCallId(session)});
    if (rows)
        *rows = int(count);
    return count > 0 ? dayOf(rs, QStringLiteral("Award Date")) : QDate();
}

} // namespace

QString BookFilterKey(const QString& bookName)
{
    const qsizetype bracket = bookName.indexOf(QLatin1Char('('));
    return (bracket < 0 ? bookName : bookName.left(bracket)).trimmed();
}

bool MatchesBookFilter(Session& session, const QString& band, const QString& mode, const QString& bookName)
{
    return matches(&AwardBookState::of(session).filters(), band.trimmed(), mode.trimmed(), BookFilterKey(bookName));
}

bool MatchesTeamMateBookFilter(Session& session, const QString& band, const QString& mode, QString& bookName)
{
    // The caller's variable is shortened even when the test then fails. A name without "(" is not
    // touched, outer blanks included.
    if (bookName.contains(QLatin1Char('(')))
        bookName = BookFilterKey(bookName);
    return matches(AwardBookState::of(session).teamMateFilters(), band.trimmed(), mode.trimmed(), BookFilterKey(bookName));
}

const AwardWindow& GetAwardSeriesWindow(Session& session, const QString& bookName)
{
    AwardBookState& state = AwardBookState::of(session);
    AwardWindow& window = state.awardWindow();
    const QDateTime now = session.clock().nowLocal();
    const QString book = bookName.trimmed();

    // Here the end moment keeps the current time of day instead of 23:59:59, which is why setEnd
    // is not used.
    if (book.isEmpty()) {
        window.setStart(FirstDay);
        window.endDate = now.date().addDays(1);
        window.endMoment = now.addDays(1);
        return window;
    }

    const BookCatalogue::SeriesTraits& series = seriesOf(book);
    // Starting values for a series with no award earned: its first day to tomorrow. The names are
    // cleared because the shared window may still hold those of another book.
    window.setStart(*series.firstDay);
    window.setEnd(now.date().addDays(1));
    window.previousAwardName.clear();
    window.nextAwardName.clear();

    // Both Award ID bounds are exclusive. Values are bound by position, so the list must grow in
    // the order of the question marks: lower bound, upper bound, the county count for USA - CW,
    // then the call ID.
    QString sql = QStringLiteral("SELECT n.[Award Name] AS [Award Name], day_of(w.[Award Date]) AS [Award Date] "
                                 "FROM [Award Names] AS n INNER JOIN [Worked all Counties] AS w ON n.[Award ID] = w.[Award ID] "
                                 // "+" keeps the Award ID index out: my few awards are found by
                                 // my Call ID, not among every station's of the series.
                                 "WHERE +w.[Award ID] > ? AND +w.[Award ID] < ? AND day_of(w.[Award Date]) IS NOT NULL ");
    QVariantList values{series.awardsAbove, series.awardsBelow};
    // For USA - CW a row with fewer than 3076 counties is not an earned book: it neither moves the
    // start nor closes the window.
    if (contains(book, "USA - CW")) {
        sql += QStringLiteral("AND w.[Counties] >= ? ");
        values << FullCountyCount;
    }
    sql += QStringLiteral("AND w.[Call ID] = ? ORDER BY +w.[Award ID], day_of(w.[Award Date])");
    values << ownCallId(session);

    RecordSet rs;
    if (OpenLogRecordset(session, rs, sql, values) <= 0)
        return window;

    bool followed = false;
    // Walks the earned awards in Award ID order: each one before the book moves the start to its
    // date, and the book's own row gives the end. With A (2010-03-01), B (2012-05-06) and C held,
    // book B runs from 2010-03-01 to 2012-05-06, with A before it and C after it. For a book not
    // yet earned the loop runs out, leaving the start at C's date and the end at tomorrow.
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString award = rs.text(QStringLiteral("Award Name"));
        const QDate date = dayOf(rs, QStringLiteral("Award Date"));
        if (same(award, book)) {
            window.setEnd(date);
            rs.moveNext();
            if (!rs.eof()) {
                window.nextAwardName = rs.text(QStringLiteral("Award Name"));
                followed = true;
            }
            break;
        }
        window.setStart(date);
        window.previousAwardName = award;
    }
    // Reached without a following row both for an open book and for the latest award earned; the
    // series' current book then supplies the name.
    if (!followed) {
        const SeriesBook* current = currentBookOf(state.currentSeriesBooks(), book);
        window.nextAwardName = current ? withoutBookPrefix(current->tableName) : QString();
    }
    return window;
}

const AwardWindow& GetAwardBookWindow(Session& session, const QString& bookName)
{
    AwardWindow& window = AwardBookState::of(session).awardWindow();
    const QString book = bookName.trimmed();

    // How a book's window is found: startAward and endAward are award IDs looked up among the
    // user's awards, and start is a fixed day or a lower limit. Master Gold, {71, {}, 50}, has no
    // fixed day: it opens on the day award 71 was earned and closes on the day of award 50.
    struct Staged
    {
        int startAward; // 0: the start is the fixed day
        QDate start;
        int endAward;
    };
    Staged staged{};
    if (same(book, QStringLiteral("Master Gold")))
        staged = {71, {}, 50};
    else if (same(book, QStringLiteral("Master Platinum")))
        staged = {0, FirstMasterPlatinumDay, 53};
    else if (same(book, QStringLiteral("Mobile Diamond"))
             && session.userSettings().BookWindowQSO(book, clsSettings::WindowEnd::First) == 0)
        // With a rebuild window set, the caller takes the window from it.
        staged = {53, FirstMobileDiamondDay, 54};
    else if (same(book, QStringLiteral("USA - SSB")))
        staged = {0, FirstSsbDay, 410};
    else
        return window;

    QDate start = staged.start;
    if (staged.startAward != 0) {
        const QDate held = heldAwardDate(session, staged.startAward);
        if (!held.isValid())
            return window; // the callers check the award first
        // The start award's day, but never before the book's first day.
        if (!start.isValid() || held > start)
            start = held;
    }
    window.setStart(start);

    // The row count tells whether the end award is held. Until it is, the window closes at the end
    // of the current UTC day and so moves on with the clock.
    int endRows = 0;
    const QDate end = heldAwardDate(session, staged.endAward, &endRows);
    window.setEnd(endRows > 0 ? end : session.clock().nowUtc().date());
    return window;
}

void SetBandModeTabStops(Session& session, BandModeFields& fields, bool inTabOrder)
{
    using Field = BandModeFields::Field;
    if (inTabOrder) {
        // Pending events run first, so isActive sees the control that is active after them. An
        // active band or mode field is skipped and keeps its present tab stop setting.
        fields.yieldToEvents();
        for (Field f : {Field::Mode, Field::Band}) {
            if (!fields.isActive(f))
                fields.setTabStop(f, true);
        }
        fields.setTabStop(Field::Frequency, true);
        fields.clearComboSelections();
        return;
    }

    for (Field f : {Field::Band, Field::Mode, Field::Frequency})
        fields.setTabStop(f, false);
    fields.clearComboSelections();

    static const QStringList notOn30{QStringLiteral("SSTV"), QStringLiteral("ATV"), QStringLiteral("SSB"), QStringLiteral("FM"),
                                     QStringLiteral("AM")};
    const QString mode = fields.modeText().trimmed();
    if (fields.bandText().trimmed() == QLatin1String("30") && notOn30.contains(mode, Qt::CaseInsensitive)) {
        session.prompt().tell(session.appTitle(), QStringLiteral("Invalid Mode on 30 Meter Band \r\n") + fields.modeText());
        // Events left over from the message run before the focus is set; run later, they could
        // move it off the mode field again.
        fields.yieldToEvents();
        fields.focusMode();
    }
}
