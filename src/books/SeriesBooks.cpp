// SPDX-License-Identifier: GPL-3.0-or-later
// The books of the repeat-award series (USA - CA and the Nth Time books, BINGO, USA - CW,
// USA - SSB, USA - No Star, Ran All USA): a QSO counts for the book of the award the call was
// working towards on the QSO's day.
#include "books/AwardBookState.h"
#include "books/BookDates.h"
#include "books/AwardWindows.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/LogTableCache.h"
#include "books/NthTimeWindows.h"
#include "books/StationAwards.h"
#include "books/clsBook.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/CommonLookups.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace {

// n parameter marks for an IN list: "?, ?, ?".
QString marksFor(qsizetype n)
{
    QStringList m;
    for (qsizetype i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

// The IDs as the values of an IN list.
QVariantList valuesOf(const QSet<qint64>& ids)
{
    QVariantList values;
    for (qint64 id : ids)
        values << id;
    return values;
}

using BookCatalogue::Rule;
using BookCatalogue::SeriesCounty;
using BookCatalogue::SeriesSelfCredit;
using BookCatalogue::SeriesStation;
using QsoText::same;

// The time of day a QSO is taken at, as the statements read it: midnight for a time that
// stands for none.
QTime timeOf(const QString& text)
{
    return QTime::fromMSecsSinceStartOfDay(TimeOfDayText::secondOf(text).value_or(0) * 1000);
}

// The series windows of one side, loaded now for the current call when sign-in did not.
const colNthTime* windowsOf(Session& session, int base, bool teamMate)
{
    NthTime::State& state = NthTime::State::of(session);
    if (!state.windows(base, teamMate) && !teamMate)
        state.setWindows(base, false, NthTime::LoadNthTime(session, base));
    return state.windows(base, teamMate);
}

} // namespace

void clsBook::setAwardIdFromWindows(const QString& book)
{
    // A book whose award has no window (a later book of the series than the open one) has no ID.
    m_awardId = 0;
    const bool mate = teamMateSide() && !userSide();
    // The windows stay as they are while a run posts: a run finds each book's award once.
    QHash<QString, qint64>* found = runSeriesAwardIds(mate);
    if (found) {
        const auto kept = found->constFind(book);
        if (kept != found->cend()) {
            m_awardId = *kept;
            return;
        }
    }
    for (int base : NthTime::SeriesBases) {
        const colNthTime* windows = windowsOf(m_session, base, mate);
        if (const clsNthTime* w = windows ? windows->ItemByName(book) : nullptr) {
            m_awardId = w->AwardID;
            break;
        }
    }
    if (found)
        found->insert(book, m_awardId);
}

bool clsBook::PostNthTime(bool selfCredit)
{
    const clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 county = selfCredit ? q.CountyIDMine() : m_countyId;
    if (county < 1 || county > 4000 || !m_book)
        return false;
    // The award of the book's own window: the self credit of a BINGO book follows a QSO that
    // failed the letter test, with no window looked up for it yet.
    setAwardIdFromWindows(*m_bookName);
    if (m_awardId == 0)
        return false;

    auto fail = [&](qint64 key) {
        // Nothing is posted; the user hears of it once per QSO and call.
        NthTime::State& state = NthTime::State::of(m_session);
        if (!state.firstReportOf(m_session.currentCall() + QLatin1Char('|') + QString::number(q.QSOID())))
            return false;
        clsErrorHandler& reporter = m_session.errorHandler();
        reporter.setModuleName(QStringLiteral("PostNthTime"));
        reporter.setMessageUserError(reporter.MessageUserError() + QStringLiteral("\nSubroutine: PostNthTime Award ID: ") + QString::number(key)
                                     + QLatin1Char('\n'));
        reporter.ReportUserError();
        return false;
    };

    const qint64 own = awardIdOfBook(*m_bookName);
    if (own == 0)
        return fail(m_awardId);
    if (selfCredit && own == AwardIds::Polaris)
        return false;

    const int series = NthTime::SeriesOfAward(m_awardId);
    if (series == 300 && !BookFilterRules::IsMobileOrPortable(q.OperationHis()))
        return false;
    if (series == 400 && !BookFilterRules::ModeIs(q.Mode(), QLatin1StringView("SSB")))
        return false;
    const colNthTime* windows = series ? windowsOf(m_session, series, teamMateSide() && !userSide()) : nullptr;
    const clsNthTime* window = windows ? windows->Item(m_awardId) : nullptr;
    if (!window)
        return fail(m_awardId);

    const qint64 stored = selfCredit ? -q.QSOID() : q.QSOID();
    switch (NthTime::PlaceInWindow(*window, q.LogDate())) {
    case NthTime::Place::Outside:
        return false;
    case NthTime::Place::Inside:
        break;
    case NthTime::Place::StartDay: {
        // The day the previous award was earned: the QSO may already count for that book.
        const clsNthTime* previous = windows->Item(m_awardId - 1);
        if ((previous && IsQSOInBook(stored, previous->AwardName)) || IsCountyInBook(county, *m_bookName))
            return false;
        break;
    }
    case NthTime::Place::EndDay: {
        // The award's own day: only the user knows whether the QSO came before the award. After
        // the series' last award there is no next book for it to stand in.
        const clsNthTime* next = windows->Item(m_awardId + 1);
        if ((next && IsQSOInBook(stored, next->AwardName)) || IsCountyInBook(county, *m_bookName))
            return false;
        NthTime::State& state = NthTime::State::of(m_session);
        const QDateTime moment(q.LogDate(), timeOf(q.LogTime()));
        if (moment <= state.endDayCutOff() || state.kwikLogRebuilding())
            return false;
        // Another QSO posted again because the user changed or deleted one near it: no question
        // about it; it counts, as Recalculate counts it.
        const std::optional<qint64> repostingFor = LoggingState::of(m_session).repostingFor;
        if (repostingFor && *repostingFor != q.QSOID())
            break;
        const QString text = QStringLiteral("Was the contact on: ") + ShortDateText(q.LogDate(), m_session.commonValues().shortDateFormat)
                             + QStringLiteral("\nWith: ") + q.LogCall() + QStringLiteral("\nAt: ") + q.LogTime() + QStringLiteral("\nCounty: ")
                             + hisCountyName() + QStringLiteral(", ") + q.State() + QStringLiteral("\n\nFor your: ") + *m_bookName
                             + QStringLiteral("\n\nAnswer 'Yes' and this contact will be posted to: ") + *m_bookName
                             + QStringLiteral("\nAnswer ''No'' and this contact will not be posted ");
        if (m_session.prompt().ask(m_session.currentCall(), text, Prompt::Buttons::YesNo, Prompt::Icon::Question, Prompt::Answer::Yes)
            != Prompt::Answer::Yes) {
            state.setEndDayCutOff(moment);
            return false;
        }
        break;
    }
    }
    if (!selfCredit)
        m_countyId = county;
    PostCountyEntry(selfCredit);
    return posted;
}

// --- Rebuild ---

namespace {

// Every county's initials as the BINGO letter rule reads them.
QHash<qint64, quint32> countyInitials(SqliteDatabase& db)
{
    QHash<qint64, quint32> initials;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT [County ID], [County] FROM [List of Counties]"));
    while (st.step())
        initials.insert(st.value(0).toLongLong(), CountyHunters::CountyInitialsOf(st.value(1).toString()));
    return initials;
}

// The day and mode conditions of a series book's selection as one test of a read row, giving
// what the database gives: the day's text within its bounds, then the QSO's marks and mode. The
// counties are conditions of their own (BookRebuild::Condition), each with its test.
struct SeriesRowTest
{
    // The day's text from the bound on, counted / after the bound.
    void from(const QString& day)
    {
        if (lowest.isNull() || day > lowest)
            lowest = day;
    }
    void after(const QString& day)
    {
        if (above.isNull() || day > above)
            above = day;
    }

    // Compares days as dates from now on, when each bound is a plain day: a log whose stored
    // dates are all plain days then orders them as their texts. False when a bound is no plain
    // day, and the texts are compared.
    bool compareAsDates()
    {
        auto plain = [](const QString& text, qint64& day) {
            if (text.isNull())
                return true;
            const QDate date = QDate::fromString(text, Qt::ISODate);
            if (!date.isValid() || date.year() < 1000 || date.toString(Qt::ISODate) != text)
                return false;
            day = date.toJulianDay();
            return true;
        };
        byDate = !lastDay.isNull() && plain(lowest, lowestDay) && plain(above, aboveDay) && plain(lastDay, lastDayNumber);
        return byDate;
    }

    bool operator()(const BookRebuild::LoggedQso& q) const
    {
        if (byDate) {
            const qint64 day = q.date.toJulianDay();
            if (!q.date.isValid() || (!lowest.isNull() && day < lowestDay) || day > lastDayNumber || (!above.isNull() && day <= aboveDay))
                return false;
        } else {
            const QString& day = q.day();
            if (day.isNull() || day < lowest || day > lastDay || (!above.isNull() && day <= above))
                return false;
        }
        return (!mobileMine || q.mobileMine) && (!hisMobileOrPortable || q.hisMobileOrPortable) && (mode.isNull() || modeFits(q));
    }

    // The mode's test, asked once for each mode text the log holds.
    bool modeFits(const BookRebuild::LoggedQso& q) const
    {
        auto it = modes.constFind(q.modeText);
        if (it == modes.constEnd())
            it = modes.insert(q.modeText, BookFilterRules::ModeIs(q.mode(), mode));
        return *it;
    }

    QString lowest;
    QString above;
    QString lastDay;
    QLatin1StringView mode;
    bool mobileMine = false;
    bool hisMobileOrPortable = false;
    bool byDate = false;
    qint64 lowestDay = 0;
    qint64 aboveDay = 0;
    qint64 lastDayNumber = 0;
    mutable QHash<const QString*, bool> modes;
};

// The QSO IDs a book holds, read once when a QSO first asks; the database answers instead for
// a table that holds other than whole numbers.
class QsoIdsOfBook
{
public:
    QsoIdsOfBook(SqliteDatabase& db, const QString& table)
        : m_db(db)
        , m_table(table)
    {
    }
    bool holds(qint64 stored)
    {
        if (m_table.isEmpty() || !SchemaNames::isValidName(m_table) || !LogTableCache::exists(m_db, m_table))
            return false;
        if (!m_read) {
            m_read = true;
            SqliteStatement st = m_db.prepare(QStringLiteral("SELECT [QSO ID] FROM %1").arg(SchemaNames::QuoteTableName(m_table)));
            while (m_whole && st.step()) {
                const int type = sqlite3_column_type(st.handle(), 0);
                if (type == SQLITE_INTEGER)
                    m_ids.insert(sqlite3_column_int64(st.handle(), 0));
                else
                    m_whole = type == SQLITE_NULL; // a Null equals no QSO ID
            }
        }
        if (m_whole)
            return m_ids.contains(stored);
        return m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [QSO ID] = ?").arg(SchemaNames::QuoteTableName(m_table)), {stored}).toLongLong() > 0;
    }

private:
    SqliteDatabase& m_db;
    QString m_table;
    bool m_read = false;
    bool m_whole = true;
    QSet<qint64> m_ids;
};

} // namespace

struct BookRebuild::BingoLetterRule
{
    QHash<qint64, quint32> initials; // by County ID
    QHash<const QString*, CountyHunters::BingoLetters> letters; // by call text of the rows
};

bool BookRebuild::SeriesCredit::before(const SeriesCredit& other) const
{
    // Posting gives a county to the first QSO, in date and time order, that earns it, whether
    // for his county or as self credit for mine; within one QSO his county comes first. In
    // USA - CA a confirmed card wins over an earlier QSO.
    if (card != other.card)
        return card < other.card;
    if (moment != other.moment)
        return moment < other.moment;
    if (qAbs(stored) != qAbs(other.stored))
        return qAbs(stored) < qAbs(other.stored);
    return !self && other.self;
}

QVariant BookRebuild::awardIdNamed(const QString& name)
{
    if (m_rankAwardIds) {
        const auto known = m_rankAwardIds->constFind(name);
        if (known != m_rankAwardIds->constEnd())
            return *known;
    }
    const QVariant id = BookFilterRules::AwardIdNamed(db(), name);
    if (m_rankAwardIds)
        m_rankAwardIds->insert(name, id);
    return id;
}

bool BookRebuild::RanksByCards(const BookCatalogue::Book& book)
{
    return book.traits().series && book.traits().series->cards;
}

void BookRebuild::RankCountiesByCards(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<QDate>& days,
                                      qint64 newFrom)
{
    rankCountiesByCards(books, counties, days, newFrom, nullptr);
}

void BookRebuild::RankCountiesByCardsOf(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<qint64>& qsoIds)
{
    rankCountiesByCards(books, counties, {}, 0, &qsoIds);
}

void BookRebuild::RankCountiesByCardsAfterStationChanges(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties,
                                                         const QSet<QDate>& days, const QHash<const BookCatalogue::Book*, QList<HeldRow>>& heldBefore,
                                                         const QSet<qint64>& qsoIds)
{
    rankCountiesByCards(books, counties, days, 0, nullptr, &heldBefore, &qsoIds);
}

void BookRebuild::rankCountiesByCards(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<QDate>& days,
                                      qint64 newFrom, const QSet<qint64>* cardsChangedOf, const QHash<const BookCatalogue::Book*, QList<HeldRow>>* heldBefore,
                                      const QSet<qint64>* stationsChangedOf)
{
    if (books.isEmpty() || counties.isEmpty())
        return;
    struct Restore
    {
        BookRebuild& rebuild;
        bool thrown;
        ~Restore()
        {
            rebuild.m_failuresThrown = thrown;
            rebuild.m_onlyCounties = nullptr;
            rebuild.m_rankAwardIds.reset();
            rebuild.m_rankNewFrom = 0;
            rebuild.m_rankNewFirstDay = QDate();
            rebuild.m_rankCardsOf = nullptr;
            rebuild.m_rankStationsOf = nullptr;
            rebuild.m_rankHeldBefore = nullptr;
            rebuild.m_rankHolders.clear();
        }
    } restore{*this, m_failuresThrown};
    m_failuresThrown = true;
    m_onlyCounties = &counties;
    m_rankNewFrom = newFrom;
    // The new QSOs' days are the days given: the first of them, where they are known.
    if (newFrom > 0 && !days.isEmpty())
        m_rankNewFirstDay = *std::min_element(days.cbegin(), days.cend());
    m_rankCardsOf = cardsChangedOf;
    m_rankStationsOf = stationsChangedOf;
    m_rankHeldBefore = heldBefore;
    m_rankAwardIds.emplace();
    // In Recalculate's order: a book of the series reads the rows its neighbours hold by then.
    // A delete or an edit ranks the counties of every book of the series: the log's tables are
    // read once for all of them, not once a book.
    // A book ranked right after another is ranked as well when QSOs new to the log are: a QSO
    // of its first day stands in it only while the book before does not hold it.
    bool previousRanked = false;
    for (const RecalculationRow& row : EveryBookRows(m_session)) {
        const BookCatalogue::Book* book = BookCatalogue::find(row.text.left(25).trimmed());
        if (!book || !RanksByCards(*book))
            continue;
        const bool afterRanked = std::exchange(previousRanked, false) && m_rankNewFrom > 0;
        if (!books.contains(book) || !LogTableCache::exists(db(), book->table))
            continue;
        // A book takes the QSOs of its award window alone (its first and last day counted).
        const qint64 awardId = awardIdNamed(book->name.trimmed()).toLongLong();
        const int series = NthTime::SeriesOfAward(awardId);
        const bool mate = ownCallId() != CountyHunterDirectory::of(m_session).own().CallID();
        const colNthTime* windows = series ? windowsOf(m_session, series, mate) : nullptr;
        const clsNthTime* window = windows ? windows->Item(awardId) : nullptr;
        if (window && !days.isEmpty() && !afterRanked
            && std::none_of(days.begin(), days.end(), [window](const QDate& day) { return day >= window->StartDate && day <= window->EndDate; }))
            continue;
        RecreateBook(book->name);
        previousRanked = true;
    }
}

void BookRebuild::RecreateSeriesBook()
{
    m_rankHolders.clear();
    if (m_onlyCounties && m_rankHeldBefore) {
        // The rows of the counties as they stood before the changes, with their QSOs' days.
        SqliteStatement day = db().prepare(QStringLiteral("SELECT [Date] FROM [QSO - Master] WHERE [QSO ID] = ?"));
        for (const HeldRow& h : m_rankHeldBefore->value(m_book)) {
            if (!m_onlyCounties->contains(h.county))
                continue;
            QDate held;
            if (h.qsoId != 0) {
                day.bindAll({qAbs(h.qsoId)});
                if (day.step() && sqlite3_column_type(day.handle(), 0) != SQLITE_NULL)
                    held = StoredDayText::dayOf(day.text(0));
                day.reset();
            }
            m_rankHolders.push_back({h.county, h.qsoId, held});
        }
    } else if (m_onlyCounties && rankingCandidates()) {
        // The rows of the counties as they stand (found by the book's index of counties), with
        // their QSOs' days: each holder stays among the QSOs its county is ranked by.
        const QVariantList values = valuesOf(*m_onlyCounties);
        SqliteStatement held = db().prepare(QStringLiteral("SELECT b.[County ID], b.[QSO ID], q.[Date] FROM %1 AS b LEFT JOIN [QSO - Master] AS q "
                                                           "ON q.[QSO ID] = abs(b.[QSO ID]) WHERE b.[County ID] IN (%2)")
                                                .arg(SchemaNames::QuoteTableName(m_book->table), marksFor(values.size())));
        held.bindAll(values);
        while (held.step()) {
            if (sqlite3_column_type(held.handle(), 0) != SQLITE_INTEGER || !m_onlyCounties->contains(held.integer(0)))
                continue;
            // A holder named other than by a whole number is no QSO found: its county is ranked
            // whole.
            if (sqlite3_column_type(held.handle(), 1) != SQLITE_INTEGER)
                m_rankHolders.push_back({held.integer(0), 0, QDate()});
            else
                m_rankHolders.push_back({held.integer(0), held.integer(1), StoredDayText::dayOf(held.text(2))});
        }
    }
    if (m_onlyCounties) {
        SqliteStatement clear = db().prepare(QStringLiteral("DELETE FROM %1 WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(m_book->table)));
        for (qint64 county : *m_onlyCounties)
            clear.execute({county});
    } else {
        GenericBookClearAll();
    }
    // Each county's first credit is kept as the passes give them: the earliest given wins a tie.
    QHash<qint64, SeriesCredit> first;
    SeriesBounds bounds;
    RecreateNthTimeBooks(false, bounds, first);
    RecreateNthTimeBooks(true, bounds, first);
    colGenericBook book;
    for (const SeriesCredit& c : std::as_const(first)) {
        if (book.Add(c.county, c.stored))
            m_progress->setCount(QString::number(++m_created));
    }
    store(book);
}

void BookRebuild::RecreateNthTimeBooks(bool selfCredit, SeriesBounds& bounds, QHash<qint64, SeriesCredit>& firstCredits)
{
    const BookCatalogue::SeriesTraits& traits = *m_book->traits().series;
    const bool usaCa = same(m_bookName, QStringLiteral("USA - CA"));
    if (selfCredit && (usaCa || traits.selfCredit == SeriesSelfCredit::None))
        return;

    // The book's window and the run's bounds are the same for both passes: read by the first.
    if (!bounds.read) {
        bounds.read = true;
        // The book's own window; a book of a later award than the open one takes nothing.
        bounds.awardId = awardIdNamed(m_bookName.trimmed()).toLongLong();
        const int series = NthTime::SeriesOfAward(bounds.awardId);
        // The windows of the log's own station: the team mate's in his log, as posting takes them.
        const bool mate = ownCallId() != CountyHunterDirectory::of(m_session).own().CallID();
        bounds.windows = series ? windowsOf(m_session, series, mate) : nullptr;
        bounds.window = bounds.windows ? bounds.windows->Item(bounds.awardId) : nullptr;
        if (bounds.window) {
            // The rebuild window: the user's first and last QSOs, else from the day after the
            // previous award (for USA - SSB that day) on; without a previous award, from the
            // series' own first day, which counts.
            const clsSettings& settings = m_session.userSettings();
            const qint64 first = settings.BookWindowQSO(m_bookName, clsSettings::WindowEnd::First);
            const qint64 last = settings.BookWindowQSO(m_bookName, clsSettings::WindowEnd::Last);
            const AwardWindow& seriesWindow = GetAwardSeriesWindow(m_session, m_bookName);
            bounds.start = first != 0 ? GetQSODateTime(first, seriesWindow.startDate) : QDateTime(seriesWindow.startDate, QTime(0, 0));
            if (first == 0 && !traits.fromPreviousAwardDay && !seriesWindow.previousAwardName.isEmpty())
                bounds.start = bounds.start.addDays(1);
            // Without a last QSO the award window alone ends it, as it ends posting: a QSO logged
            // at a time the clock has not reached yet (a run logged ahead, another time zone's
            // date) counts as it did when posted, whenever the books are recalculated.
            bounds.end = last != 0 ? GetQSODateTime(last, seriesWindow.endDate) : QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59));
            // A bound set by a QSO new to the log moves with it: every QSO of the counties is
            // ranked then.
            bounds.oldBounds = m_rankNewFrom == 0 || ((first == 0 || first < m_rankNewFrom) && (last == 0 || last < m_rankNewFrom));
        }
    }
    const qint64 awardId = bounds.awardId;
    const colNthTime* windows = bounds.windows;
    const clsNthTime* window = bounds.window;
    if (!window) {
        if (!selfCredit)
            m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    const QDateTime& start = bounds.start;
    const QDateTime& endMoment = bounds.end;
    const qint64 startKey = momentKey(start);
    const qint64 endKey = momentKey(endMoment);

    // Each condition with its test of a row in memory, which gives what the database gives.
    Selection selection;
    SeriesRowTest test;
    const QString firstDay = start.date().toString(Qt::ISODate);
    const QString lastDay = endMoment.date().toString(Qt::ISODate);
    selection.conditions << clsQSO::DaySql() + QStringLiteral(" BETWEEN ? AND ?");
    selection.values << firstDay << lastDay;
    test.from(firstDay);
    test.lastDay = lastDay;
    // The county credited, added after the test below: 1 to LastCountyId of mine, as posting
    // takes it; his below LastCountyId (a county of the states) or below 10000 (any the
    // directory knows), as the series' selections always took it. The credit loop keeps to 1 to
    // LastCountyId in every case.
    QList<Condition> counties;
    // Self credit, as posting gives it: my own county, QSOs after 15 February 2017.
    if (selfCredit) {
        const QString lastWithout = BookDates::Text(BookDates::LastDayWithoutSelfCredit);
        counties << myCountyBetween(1, BookFilterRules::LastCountyId);
        selection.conditions << clsQSO::DaySql() + QStringLiteral(" > ?");
        selection.values << lastWithout;
        test.after(lastWithout);
    }
    // The QSOs the series takes, as posting and the replacement list take them.
    const BookFilterRules::Conditions taken = BookFilterRules::SeriesQsoConditions(traits);
    selection.conditions << taken.sql;
    selection.values << taken.values;
    if (traits.mode)
        test.mode = QLatin1StringView(traits.mode);
    if (traits.after)
        test.after(BookDates::Text(*traits.after));
    if (traits.from)
        test.from(BookDates::Text(*traits.from));
    test.hisMobileOrPortable = traits.hisMobile;
    if (selfCredit && traits.selfCredit == SeriesSelfCredit::WhileMobile) {
        // A mobile user's own county, from the day he holds BINGO.
        const QVariant held = db().scalar(QStringLiteral("SELECT min(day_of([Award Date])) FROM [Worked all Counties] WHERE +[Award ID] = ? AND [Call ID] = ?"),
                                          {AwardIds::Bingo, ownCallId()});
        if (held.isNull())
            return;
        selection.conditions << QStringLiteral("upper(trim(q.[Operation - Mine])) = 'M'") << clsQSO::DaySql() + QStringLiteral(" >= ?");
        selection.values << held.toString();
        test.mobileMine = true;
        test.from(held.toString());
    } else if (!selfCredit) {
        switch (traits.county) {
        case SeriesCounty::HisAny:
            counties << hisCountyBetween(1, 9999);
            break;
        case SeriesCounty::His:
            counties << hisCountyBetween(1, BookFilterRules::LastCountyId - 1);
            break;
        case SeriesCounty::MineMobile:
            counties << myMobile() << myCountyBetween(1, BookFilterRules::LastCountyId);
            break;
        }
    }
    // Days compared as dates hold only while every stored date is a plain day.
    selection.testNeedsPlainDays = test.compareAsDates();
    selection.test = [test](const LoggedQso& q) { return test(q); };
    selection.testComparesCounties = true;
    if (m_onlyCounties) {
        // The counties being ranked again alone, on the side the credit loop reads.
        const bool mineKey = selfCredit || traits.county == SeriesCounty::MineMobile;
        const QVariantList values = valuesOf(*m_onlyCounties);
        // The window's days are found by their texts (four-digit years).
        auto byText = [](const QDate& day) { return day.year() >= 1000 && day.addDays(1).year() <= 9999; };
        const bool candidates = rankingCandidates() && bounds.oldBounds && byText(window->StartDate) && byText(window->EndDate);
        const QString keyColumn = mineKey ? QStringLiteral("q.[County ID - Mine]") : QStringLiteral("q.[County ID]");
        counties << Condition{QStringLiteral("%1 IN (%2)").arg(keyColumn, marksFor(values.size())),
                              values, [only = *m_onlyCounties, mineKey](const LoggedQso& q) {
                                  return mineKey ? q.hasMine && only.contains(q.mine) : q.hasHis && only.contains(q.his);
                              }};
        if (candidates) {
            // A county's row goes to the best of its QSOs, in whatever order they come: the row
            // held the best of the QSOs before the new ones (or those whose cards changed), none
            // of the others having changed its card or its place in the window. The QSOs of the
            // window's first and last days are the exception, standing in this book only while
            // the neighbouring book does not hold them: they are ranked too, and a county held by
            // one of them (or by no QSO of a day) has all its QSOs ranked. A county held by a QSO
            // whose card changed has those ranked that can come before it now.
            // Those are found by their own indexes, the counties' left aside (a unary plus
            // changes no value a county is compared by).
            for (Condition& c : counties)
                c.sql.replace(QLatin1String("q.[County ID"), QLatin1String("+q.[County ID"));
            QStringList either;
            QVariantList eitherValues;
            // A new QSO on no card comes after a holder of an earlier day whatever the holder's
            // card, and is left out: where the new QSOs' first day is known, the new QSOs on a
            // card are ranked, and of the others those up to their county's holder's day, or all
            // of a county not held.
            const bool newOnCards = m_rankNewFrom > 0 && m_rankNewFirstDay.isValid() && byText(m_rankNewFirstDay);
            QHash<qint64, QDate> newUntil; // a county's last day of new QSOs ranked; invalid: no last
            if (m_rankNewFrom > 0 && !newOnCards) {
                either << QStringLiteral("q.[QSO ID] >= ?");
                eitherValues << m_rankNewFrom;
            }
            QSet<qint64> ranked = m_rankCardsOf ? *m_rankCardsOf : m_rankStationsOf ? *m_rankStationsOf : QSet<qint64>();
            QVariantList whole;
            for (const RankedHolder& h : m_rankHolders) {
                if (newOnCards && !(h.day.isValid() && h.day < m_rankNewFirstDay)) {
                    const auto known = newUntil.constFind(h.county);
                    if (!h.day.isValid() || !byText(h.day))
                        newUntil.insert(h.county, QDate());
                    else if (known == newUntil.constEnd() || (known->isValid() && *known < h.day))
                        newUntil.insert(h.county, h.day);
                }
                if (!h.day.isValid() || h.day == window->StartDate || h.day == window->EndDate) {
                    whole << h.county;
                } else if (m_rankStationsOf && m_rankStationsOf->contains(qAbs(h.qsoId))) {
                    // The holder's station changed: it may stand no more, and the county's next
                    // best QSO may be any of them.
                    whole << h.county;
                } else if (m_rankCardsOf && m_rankCardsOf->contains(qAbs(h.qsoId))) {
                    // The holder's card changed. It keeps its place in the window: a QSO on no
                    // card of a later day comes after it whatever its card now, and is left out.
                    if (byText(h.day)) {
                        either << QStringLiteral("(%1 = ? AND (%2 <= ? OR EXISTS (SELECT 1 FROM [MRC - Data] AS d WHERE d.[QSO ID] = q.[QSO ID])))")
                                      .arg(keyColumn, clsQSO::DaySql());
                        eitherValues << h.county << h.day.toString(Qt::ISODate);
                    } else {
                        whole << h.county;
                    }
                } else {
                    ranked.insert(qAbs(h.qsoId));
                }
            }
            if (m_rankCardsOf || m_rankStationsOf || newOnCards) {
                // A county without a row has all its QSOs ranked: in a book as Recalculate makes
                // it none counts, which no card changes, so a row missing is not taken on trust.
                // Of the new QSOs, those are ranked.
                QSet<qint64> held;
                for (const RankedHolder& h : m_rankHolders)
                    held.insert(h.county);
                for (qint64 county : *m_onlyCounties) {
                    if (held.contains(county))
                        continue;
                    if (m_rankCardsOf || m_rankStationsOf)
                        whole << county;
                    else
                        newUntil.insert(county, QDate());
                }
            }
            if (newOnCards) {
                // Found by the cards' index of QSOs; the others by the index of each county and
                // the date, from the new QSOs' first day on.
                either << QStringLiteral("q.[QSO ID] IN (SELECT d.[QSO ID] FROM [MRC - Data] AS d WHERE d.[QSO ID] >= ?)");
                eitherValues << m_rankNewFrom;
                if (!newUntil.isEmpty()) {
                    QStringList pairs;
                    for (auto it = newUntil.cbegin(); it != newUntil.cend(); ++it) {
                        pairs << QLatin1Char('[') + QString::number(it.key()) + QLatin1Char(',')
                                     + (it->isValid() ? QLatin1Char('"') + it->addDays(1).toString(Qt::ISODate) + QLatin1Char('"') : QStringLiteral("null"))
                                     + QLatin1Char(']');
                    }
                    either << QStringLiteral("q.[QSO ID] IN (SELECT n.[QSO ID] FROM json_each(?) AS j CROSS JOIN [QSO - Master] AS n "
                                             "WHERE n.%1 = json_extract(j.value, '$[0]') AND n.[Date] >= ? "
                                             "AND (json_extract(j.value, '$[1]') IS NULL OR n.[Date] < json_extract(j.value, '$[1]')) AND n.[QSO ID] >= ?)")
                                  .arg(mineKey ? QStringLiteral("[County ID - Mine]") : QStringLiteral("[County ID]"));
                    eitherValues << QLatin1Char('[') + pairs.join(QLatin1Char(',')) + QLatin1Char(']') << m_rankNewFirstDay.toString(Qt::ISODate)
                                 << m_rankNewFrom;
                }
            }
            const QVariantList holders = valuesOf(ranked);
            if (!holders.isEmpty()) {
                either << QStringLiteral("q.[QSO ID] IN (%1)").arg(marksFor(holders.size()));
                eitherValues << holders;
            }
            if (!whole.isEmpty()) {
                either << QStringLiteral("%1 IN (%2)").arg(keyColumn, marksFor(whole.size()));
                eitherValues << whole;
            }
            // A stored date of a day begins with it: the day's QSOs are found by the date's
            // index, from its text up to the next day's.
            for (const QDate& day : {window->StartDate, window->EndDate}) {
                either << QStringLiteral("(q.[Date] >= ? AND q.[Date] < ?)");
                eitherValues << day.toString(Qt::ISODate) << day.addDays(1).toString(Qt::ISODate);
            }
            counties << Condition{QStringLiteral("(") + either.join(QStringLiteral(" OR ")) + QStringLiteral(")"), eitherValues};
        }
    }
    for (const Condition& county : std::as_const(counties))
        selection.add(county);
    // The test passes no day outside the window's.
    selection.firstDay = start.date();
    selection.lastDay = endMoment.date();
    if (selfCredit)
        m_progress->setThinkingCaption(QStringLiteral("Creating ") + m_bookName + QStringLiteral(" Book - Self Credit"));
    const SelectedQsos rows = select(selection);
    if (selfCredit)
        m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));

    // Counties in order; in USA - CA a confirmed card wins over an earlier QSO.
    QHash<qint64, int> cardRank;
    if (traits.cards && !rows.isEmpty()) {
        // A QSO's best card: 0 returned, 1 sent, 2 neither (as for a QSO on no card).
        const QString rank = QStringLiteral(
            "MIN(CASE WHEN COALESCE(s.[MRC Returned Date], '') <> '' THEN 0 WHEN COALESCE(s.[MRC Sent Date], '') <> '' THEN 1 ELSE 2 END) "
            "FROM [MRC - Data] AS d JOIN [MRC - Status] AS s ON s.[MRC ID] = d.[MRC ID] ");
        if (m_onlyCounties) {
            // A few counties' QSOs: their cards alone.
            SqliteStatement st = db().prepare(QStringLiteral("SELECT ") + rank + QStringLiteral("WHERE d.[QSO ID] = ?"));
            for (qsizetype i = 0; i < rows.size(); ++i) {
                st.bindAll({rows[i].qsoId});
                if (st.step() && !st.value(0).isNull())
                    cardRank.insert(rows[i].qsoId, st.value(0).toInt());
                st.reset();
            }
        } else {
            SqliteStatement st = db().prepare(QStringLiteral("SELECT d.[QSO ID], ") + rank + QStringLiteral("GROUP BY d.[QSO ID]"));
            while (st.step())
                cardRank.insert(st.value(0).toLongLong(), st.value(1).toInt());
        }
    }
    const bool byMine = traits.county == SeriesCounty::MineMobile;

    // Self credit asks nothing of the station.
    const SeriesStation station = selfCredit ? SeriesStation::Any : traits.station;
    const StationAwards* stars = station != SeriesStation::Any ? &stationAwards(AwardIds::Polaris, 1999) : nullptr;
    // The letter rule's halves, each worked out once: a county's initials, a call's letters. A
    // run's rows share its texts, so its books share the halves too.
    std::shared_ptr<BingoLetterRule> letterRule;
    if (station == SeriesStation::BingoOrNoStar) {
        letterRule = m_running ? m_bingoLetters : nullptr;
        if (!letterRule) {
            letterRule = std::make_shared<BingoLetterRule>();
            letterRule->initials = countyInitials(db());
            if (m_running)
                m_bingoLetters = letterRule;
        }
    }
    auto lettersFit = [&](const LoggedQso& r) {
        QHash<const QString*, CountyHunters::BingoLetters>& letters = letterRule->letters;
        auto it = letters.constFind(r.callText);
        if (it == letters.constEnd())
            it = letters.insert(r.callText, CountyHunters::BingoLettersOf(r.call()));
        return it->fits(letterRule->initials.value(r.his)); // no county has no initials
    };
    const clsNthTime* previous = windows->Item(awardId - 1);
    const clsNthTime* next = windows->Item(awardId + 1);
    QsoIdsOfBook previousBook(db(), previous ? BookCatalogue::TableOf(previous->AwardName) : QString());
    QsoIdsOfBook nextBook(db(), next ? BookCatalogue::TableOf(next->AwardName) : QString());

    // The first credits by county while the pass lasts (a county is 1 to LastCountyId), given
    // back to firstCredits at its end.
    std::vector<std::optional<SeriesCredit>> firstOf(size_t(BookFilterRules::LastCountyId) + 1);
    for (auto it = firstCredits.cbegin(); it != firstCredits.cend(); ++it) {
        if (it.key() >= 1 && it.key() <= BookFilterRules::LastCountyId)
            firstOf[size_t(it.key())] = *it;
    }
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        step(i + 1, int(rows.size()));
        if (r.moment() < startKey || r.moment() > endKey)
            continue;
        // The rule of the book.
        if (station == SeriesStation::WithoutStar) {
            if (stars->countBy(r.callId, r.date, 1999) > 0)
                continue;
        } else if (station == SeriesStation::BingoOrNoStar) {
            if (!lettersFit(r) && stars->countBy(r.callId, r.date, 1999) == 0)
                continue;
        }
        const qint64 county = selfCredit || byMine ? r.mine : r.his;
        if (county < 1 || county > BookFilterRules::LastCountyId)
            continue;
        const qint64 stored = selfCredit ? -r.qsoId : r.qsoId;
        // The award window of the book decides, as posting does; the award's own day counts
        // unless the QSO already stands in the next book.
        const NthTime::Place place = NthTime::PlaceInWindow(*window, r.date);
        if (place == NthTime::Place::Outside || (place == NthTime::Place::StartDay && previousBook.holds(stored))
            || (place == NthTime::Place::EndDay && nextBook.holds(stored)))
            continue;
        const SeriesCredit credit{county, stored, r.moment(), cardRank.value(r.qsoId, 2), selfCredit};
        std::optional<SeriesCredit>& first = firstOf[size_t(county)];
        if (!first || credit.before(*first))
            first = credit;
    }
    for (size_t county = 1; county < firstOf.size(); ++county) {
        if (firstOf[county])
            firstCredits.insert(qint64(county), *firstOf[county]);
    }
}
