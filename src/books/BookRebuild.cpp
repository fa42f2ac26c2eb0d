// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookRebuild.h"
#include "books/BookDates.h"
#include "books/AwardBookState.h"
#include "books/BookNeeds.h"
#include "books/BookRebuildAwards.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuildQsos.h"
#include "books/StationAwards.h"
#include "books/clsFilter.h"
#include "books/colGenericBook.h"
#include "qso/clsQSO.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/Clock.h"
#include "platform/HugePageHeap.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <limits>
#include <sqlite3.h>
#include <optional>

namespace {

using BookCatalogue::Rule;

const QString CombinedUsaPa = QStringLiteral("USA-PA");
// What a run holds in memory for each QSO of the log, about: its row, its places in the run's
// orders and its share of the books made.
constexpr std::size_t RoomPerQso = 160;

QDateTime momentOf(const QString& day, const QString& time)
{
    return QDateTime(QDate::fromString(day, Qt::ISODate), QTime::fromString(time, Qt::ISODate));
}

QString stamp(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString duration(const QDateTime& from, const QDateTime& to)
{
    return QTime(0, 0).addSecs(int(from.secsTo(to))).toString(QStringLiteral("hh:mm:ss"));
}

// The number of QSOs a run sets room aside for, without a pass over the log: the span of the
// rowids, never fewer than the QSOs (each has its own, with gaps where QSOs were deleted);
// counted when the rowids lie far apart. 0 for an empty log.
qint64 roomForQsos(SqliteDatabase& log)
{
    constexpr qint64 LargestSpan = qint64(1) << 21;
    const auto bounds = BookRebuildQsos::rowidBounds(log);
    if (!bounds)
        return 0;
    const auto [lowest, highest] = *bounds;
    if (lowest >= 0 && highest - lowest < LargestSpan)
        return highest - lowest + 1;
    return log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
}

// At least three digits, thousands set apart by commas: 12 gives "012", 1234567 "1,234,567".
QString groupedSize(qint64 bytes)
{
    QString digits = QString::number(bytes).rightJustified(3, QLatin1Char('0'));
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, QLatin1Char(','));
    return digits;
}

// A call as part of a file name: letters, digits and "-" stay, anything else (a "/" of a
// portable call, a path separator) becomes "_".
QString fileSafeCall(const QString& call)
{
    QString safe;
    for (const QChar c : call)
        safe += (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) ? c : QLatin1Char('_');
    return safe;
}

// The Test Mode record of how long each book took.
class TimingFile
{
public:
    TimingFile(Session& session, const QDateTime& start)
    {
        if (!session.testMode())
            return;
        m_logPath = session.logPath();
        m_file.setFileName(QDir(session.dataFolder()).filePath(QStringLiteral("Recalculate Book Time File - ") + fileSafeCall(session.currentCall())
                                                                 + QStringLiteral(".txt")));
        if (!m_file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text))
            return;
        m_out.setDevice(&m_file);
        m_out << "Recalc Start Time : " << stamp(start) << "\n\n";
    }
    void bookStart(const QString& book, const QDateTime& start)
    {
        if (open())
            m_out << "Book: " << book << " Start \n" << "   Start Time : " << stamp(start) << '\n';
    }
    void bookStop(const QDateTime& start, const QDateTime& stop)
    {
        if (!open())
            return;
        m_out << "    Stop Time : " << stamp(stop) << '\n'
              << "    Duration  : " << duration(start, stop) << '\n'
              << "    Stop Time : " << stamp(stop) << '\n'
              << "    MDB Length: " << groupedSize(QFileInfo(m_logPath).size()) << "\n\n";
    }
    void finish(const QDateTime& start, const QDateTime& stop)
    {
        if (!open())
            return;
        m_out << "Recalc Duration : " << duration(start, stop) << '\n';
        m_out.flush();
        m_file.close();
    }

private:
    bool open() const { return m_file.isOpen(); }

    QString m_logPath;
    QFile m_file;
    QTextStream m_out;
};

// A row's filter put in the log owner's collection for one book's rebuild: the settings take it on
// keep(); otherwise the collection gets the book's earlier filter back.
class RowFilter
{
public:
    RowFilter(Session& session, const clsFilter& filter)
        : m_session(session)
        , m_filter(filter)
    {
        colFilters& filters = clsFilter::LogOwnerFilters(session);
        if (clsFilter* item = filters.find(filter.Book())) {
            m_before = *item;
            item->setBand(filter.Band());
            item->setMode(filter.Mode());
        } else {
            filters.Add(filter.Mode(), filter.Band(), filter.Book());
        }
    }
    ~RowFilter()
    {
        if (m_kept)
            return;
        colFilters& filters = clsFilter::LogOwnerFilters(m_session);
        if (!m_before) {
            filters.Remove(m_filter.Book());
        } else if (clsFilter* item = filters.find(m_filter.Book())) {
            item->setBand(m_before->Band());
            item->setMode(m_before->Mode());
        }
    }
    RowFilter(const RowFilter&) = delete;
    RowFilter& operator=(const RowFilter&) = delete;

    // Writes the settings only when the filter changed. A book the collection did not hold
    // changed only when the filter read back from the settings would differ from what they give
    // it now: a run over every book writes (and flushes to disk) only the filters that differ,
    // not one per book.
    void keep() const
    {
        m_kept = true;
        bool changed = false;
        if (m_before) {
            changed = m_before->Band() != m_filter.Band() || m_before->Mode() != m_filter.Mode();
        } else {
            clsFilter stored;
            stored.setBook(m_filter.Book());
            stored.GetFilterSettings(m_session);
            clsFilter readBack(m_filter);
            readBack.ApplyFixedFilters();
            changed = stored.Band() != readBack.Band() || stored.Mode() != readBack.Mode();
        }
        if (changed)
            clsFilter(m_filter).SaveFilterSettings(m_session);
    }

private:
    Session& m_session;
    clsFilter m_filter;
    std::optional<clsFilter> m_before;
    mutable bool m_kept = false;
};

} // namespace

BookRebuild::RecalculationRow BookRebuild::RecalculationRow::of(const QString& book, const QString& band, const QString& mode, bool selected)
{
    return {book.leftJustified(25) + band.leftJustified(10) + mode.leftJustified(15), selected};
}

QList<BookRebuild::RecalculationRow> BookRebuild::EveryBookRows(Session& session)
{
    QList<RecalculationRow> rows;
    const colFilters& filters = clsFilter::LogOwnerFilters(session);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        const clsFilter* f = filters.find(b.name.trimmed());
        rows << RecalculationRow::of(b.name, f ? f->Band() : QStringLiteral("All"), f ? f->Mode() : QStringLiteral("All"));
    }
    return rows;
}

BookRebuild::BookRebuild(Session& session)
    : m_session(session)
{
}

BookRebuild::~BookRebuild() = default;

void BookRebuild::setUserControl(ProgressReporter* progress)
{
    m_progress = progress ? progress : &m_silent;
}

SqliteDatabase& BookRebuild::db()
{
    return m_session.logDb();
}

bool BookRebuild::cancelRequested() const
{
    return m_progress->cancelRequested() || m_log->cancelRequested();
}

const BookRebuildAwards& BookRebuild::awards()
{
    if (!m_awards)
        m_awards = std::make_unique<BookRebuildAwards>(
            db(), QList<int>{AwardIds::Bingo, AwardIds::MasterGold, AwardIds::MasterPlatinum, AwardIds::MobileDiamond, AwardIds::Polaris, AwardIds::Gemini});
    return *m_awards;
}

const StationAwards& BookRebuild::stationAwards(int firstId, int lastId)
{
    std::shared_ptr<const StationAwards>& held = m_stationAwards[{firstId, lastId}];
    if (!held)
        held = std::make_shared<const StationAwards>(db(), firstId, lastId);
    return *held;
}

void BookRebuild::resetPanel()
{
    m_progress->setCountCaption(QStringLiteral(" Counties:"));
    m_progress->setProgressValue(0);
    m_progress->setCount(QStringLiteral("0"));
    m_progress->setTask(QString());
    m_progress->yieldIfDue();
}

BookRebuild::Outcome BookRebuild::RecreateBookAll(const QList<RecalculationRow>& rows)
{
    const qint64 qsos = roomForQsos(db());
    if (qsos == 0) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("There are no contacts in QSO - Master"));
        return Outcome::EmptyLog;
    }
    // The run holds the log's QSOs, their orders and the books it makes in memory: room in 2 MB
    // pages spares a large log a page fault per 4 KB of them.
    const HugePageHeap room(std::size_t(qsos) * RoomPerQso);

    // The award dates and the log's QSOs are read once for the whole run.
    m_awards.reset();
    m_stationAwards.clear();
    m_qsos.reset();
    m_prefixWalk.reset();
    m_bingoLetters.reset();
    m_numberSets.clear();
    m_runQsos = qsos;
    m_running = true;
    const QDateTime runStart = m_session.clock().nowLocal();
    TimingFile timing(m_session, runStart);

    m_recalculated = QStringLiteral("\n");
    m_log->startRun();
    m_log->addLine(QStringLiteral("Start Time: ") + stamp(runStart));
    m_log->addLine(QString());
    m_log->setLabel(QStringLiteral("Recalculting the Following Books:"));

    bool combined = false;
    bool cancelled = false;
    std::optional<clsFilter> combinedFilter;
    resetPanel();
    // Also clears a Cancel left over from an earlier task on the same panel.
    m_progress->StartTimer();
    for (const RecalculationRow& row : rows) {
        if (cancelRequested()) {
            cancelled = true;
            break;
        }
        const QString name = row.text.left(25).trimmed();
        if (!row.selected || name.isEmpty())
            continue;
        const QDateTime bookStart = m_session.clock().nowLocal();
        timing.bookStart(name, bookStart);

        // The row's filter becomes the book's filter, which the rule's selection applies; a
        // blank column means all bands or modes. The settings keep it only once the book has
        // been rebuilt with it; otherwise the book keeps its rows and its filter.
        clsFilter filter;
        filter.setBook(name);
        const QString band = row.text.mid(25, 10).trimmed();
        const QString mode = row.text.mid(35, 15).trimmed();
        filter.setBand(band.isEmpty() ? QStringLiteral("All") : band);
        filter.setMode(mode.isEmpty() ? QStringLiteral("All") : mode);
        const RowFilter rowFilter(m_session, filter);

        m_progress->setThinkingCaption(QStringLiteral("Creating ") + name + QStringLiteral(" Book"));
        resetPanel();

        // The combined USA-PA book is made from the prefix books: once, after all of them.
        const BookCatalogue::Book* book = BookCatalogue::find(name);
        if (book && book->traits().madeFromUnit) {
            combined = true;
            combinedFilter = filter;
            continue;
        }
        if (book && book->traits().unit)
            combined = true;

        const BookResult result = rebuildInTransaction(name);
        if (result == BookResult::Done)
            rowFilter.keep();
        if (result == BookResult::Cancelled) {
            cancelled = true;
            break;
        }
        if (result == BookResult::Done)
            m_recalculated += name + QLatin1Char('\n');
        m_progress->yieldIfDue();

        const QDateTime bookStop = m_session.clock().nowLocal();
        timing.bookStop(bookStart, bookStop);
        m_log->addLine(QStringLiteral("Stop Time: ") + stamp(bookStop));
        m_log->addLine(QStringLiteral("Recalculate Duration: ") + duration(bookStart, bookStop));
        m_log->addLine(QString());
    }

    cancelled = cancelled || cancelRequested();
    if (combined && !cancelled) {
        m_progress->setThinkingCaption(QStringLiteral("Creating ") + CombinedUsaPa + QStringLiteral(" Book"));
        resetPanel();
        std::optional<RowFilter> rowFilter;
        if (combinedFilter)
            rowFilter.emplace(m_session, *combinedFilter);
        const BookResult result = rebuildInTransaction(CombinedUsaPa);
        if (result == BookResult::Done && rowFilter)
            rowFilter->keep();
        if (result == BookResult::Done)
            m_recalculated += CombinedUsaPa + QLatin1Char('\n');
        cancelled = result == BookResult::Cancelled;
    }

    const QDateTime runStop = m_session.clock().nowLocal();
    timing.finish(runStart, runStop);
    m_log->addLine(QStringLiteral("Recalculate Start Time: ") + stamp(runStart));
    m_log->addLine(QStringLiteral("Recalculate Stop Time: ") + stamp(runStop));
    m_log->addLine(QStringLiteral("Recalculate Duration: ") + duration(runStart, runStop));
    m_log->setLabel(QStringLiteral("The Following Books were Recalculated:"));
    m_log->setButtonCaption(QStringLiteral("OK"));
    m_progress->yieldIfDue();
    m_running = false;
    m_runQsos = -1;
    m_awards.reset();
    m_stationAwards.clear();
    m_qsos.reset();
    m_prefixWalk.reset();
    m_bingoLetters.reset();
    m_numberSets.clear();
    m_progress->StopTimer();
    m_progress->reportFinished();

    if (cancelled) {
        // Inside the caller's transaction the caller undoes the whole change and says so.
        if (!m_failuresThrown)
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Recalculate Book(s)  - Canceled"));
        return Outcome::Cancelled;
    }
    return Outcome::Rebuilt;
}

bool BookRebuild::RecreateBook(const QString& bookOrTable)
{
    const bool ownRun = !m_running;
    if (ownRun) {
        m_awards.reset();
        m_stationAwards.clear();
    }
    const BookResult result = rebuildInTransaction(bookOrTable);
    if (ownRun) {
        m_awards.reset();
        m_stationAwards.clear();
    }
    return result == BookResult::Done;
}

void BookRebuild::resolve(const QString& bookOrTable)
{
    // A text holding "Book" is a table name; the book's name follows "Book - ".
    m_bookName = BookCatalogue::BookNameOf(bookOrTable).left(25).trimmed();
    m_listedName = bookOrTable;
    m_book = BookCatalogue::find(m_bookName);
    m_created = 0;

    // The series books know their award by name.
    const bool series = !m_bookName.contains(QLatin1String("Natural"), Qt::CaseInsensitive)
                        && (m_bookName.contains(QLatin1String("USA - CA"), Qt::CaseInsensitive) || m_bookName.contains(QLatin1String("BINGO"), Qt::CaseInsensitive)
                            || m_bookName.contains(QLatin1String("No Star"), Qt::CaseInsensitive) || m_bookName.contains(QLatin1String("Time"), Qt::CaseInsensitive));
    if (series) {
        const QVariant id = awardIdNamed(m_bookName);
        if (!id.isNull())
            m_awardId = id.toLongLong();
    }
}

BookRebuild::BookResult BookRebuild::rebuildInTransaction(const QString& bookOrTable)
{
    m_progress->setTaskCaption(QStringLiteral("Processing Record:"));
    try {
        resolve(bookOrTable);
        m_log->addLine(m_listedName);
        Transaction tx(db());
        const bool rebuilt = dispatch();
        // Cancel pressed while the book was being written: it keeps its old rows.
        if (cancelRequested())
            throw Cancelled();
        tx.commit();
        if (rebuilt && m_needs)
            m_needs->NeedsChanged(false);
    } catch (const Cancelled&) {
        return BookResult::Cancelled;
    } catch (const std::exception& error) {
        if (m_failuresThrown)
            throw;
        reportFailure(error);
        return BookResult::Failed;
    }
    return BookResult::Done;
}

void BookRebuild::reportFailure(const std::exception& error)
{
    clsErrorHandler& reporter = m_session.errorHandler();
    reporter.setModuleName(QStringLiteral("RecreateBook"));
    reporter.setSpecialMessage(QStringLiteral("The book '") + m_bookName + QStringLiteral("' was not recalculated; it keeps its entries."));
    reporter.setCurrentError(error);
    reporter.ReportCodeError();
    m_log->addLine(QStringLiteral("Not Recalculated: ") + m_bookName);
}

bool BookRebuild::dispatch()
{
    // A name no rule knows, or a book its rule never rebuilds, is only listed: not emptied.
    if (!m_book || !m_book->traits().rebuild)
        return false;
    (this->*m_book->traits().rebuild)();
    return true;
}

void BookRebuild::GenericBookClearAll()
{
    if (!m_book)
        return;
    db().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(m_book->table)));
}

QDateTime BookRebuild::GetQSODateTime(qint64 qsoId, const QDate& date)
{
    if (qsoId != 0) {
        SqliteStatement st = db().prepare(QStringLiteral("SELECT ") + clsQSO::DaySql() + QStringLiteral(", ") + clsQSO::TimeOfDaySql()
                                          + QStringLiteral(" FROM [QSO - Master] AS q WHERE q.[QSO ID] = ?"));
        st.bindAll({qsoId});
        if (st.step())
            return momentOf(st.value(0).toString(), st.value(1).toString());
    }
    const QDate start = AwardBookState::of(m_session).awardWindow().startDate;
    return QDateTime(date, date == start ? QTime(0, 0, 0) : QTime(23, 59, 59));
}

qint64 BookRebuild::momentKey(const QDate& date, int msecsOfDay)
{
    return date.isValid() ? date.toJulianDay() * 86400000 + msecsOfDay : std::numeric_limits<qint64>::min();
}

qint64 BookRebuild::momentKey(const QDateTime& moment)
{
    return moment.isValid() ? momentKey(moment.date(), moment.time().msecsSinceStartOfDay()) : std::numeric_limits<qint64>::min();
}

// --- What the rules share ---

void BookRebuild::Selection::add(const Condition& condition)
{
    conditions << condition.sql;
    values << condition.values;
    testComparesCounties = true;
    testNeedsPlainDays = testNeedsPlainDays || condition.needsPlainDays;
    if (m_untested || !condition.testable()) {
        m_untested = true;
        test = {};
        m_checks.clear();
    } else {
        m_checks.push_back(condition);
    }
}

bool BookRebuild::Selection::passes(const LoggedQso& q) const
{
    if (test && !test(q))
        return false;
    return std::all_of(m_checks.cbegin(), m_checks.cend(), [&q](const Condition& c) { return c.holds(q); });
}

bool BookRebuild::Condition::holds(const LoggedQso& q) const
{
    switch (kind) {
    case Kind::HisBetween:
        return q.hasHis && q.his >= first && q.his <= last;
    case Kind::MineBetween:
        return q.hasMine && q.mine >= first && q.mine <= last;
    case Kind::TwoCounties:
        return q.hasHis && q.hasMine && q.his != q.mine;
    case Kind::CallIdBelow:
        return q.hasCallId && q.callId < first;
    case Kind::HisMobile:
        return q.hisMobile;
    case Kind::MyMobile:
        return q.mobileMine;
    case Kind::DateFrom:
        return q.date.isValid() && q.date >= day;
    case Kind::QsoIdIn:
        return numbers->contains(q.qsoId);
    case Kind::CallIdIn:
        return q.hasCallId && numbers->contains(q.callId);
    case Kind::Test:
        break;
    }
    return test(q);
}

void BookRebuild::NumberSet::insert(qint64 number)
{
    if (number < 0 || number >= Marked) {
        others.insert(number);
        return;
    }
    if (size_t(number) >= marks.size())
        marks.resize(size_t(number) + 1, false);
    marks[size_t(number)] = true;
}

bool BookRebuild::NumberSet::contains(qint64 number) const
{
    if (number >= 0 && number < Marked)
        return number < qint64(marks.size()) && marks[size_t(number)];
    return others.contains(number);
}

BookRebuild::Condition BookRebuild::numberIn(Number column, const QString& query, const QVariantList& values)
{
    Condition c;
    c.sql = (column == Number::QsoId ? QStringLiteral("q.[QSO ID]") : QStringLiteral("q.[Call ID]")) + QStringLiteral(" IN (") + query + QLatin1Char(')');
    c.values = values;
    // Only a run over every book tests rows in memory.
    if (!m_running)
        return c;
    QString key = query;
    for (const QVariant& v : values)
        key += QLatin1Char('\n') + v.toString();
    auto known = m_numberSets.constFind(key);
    if (known == m_numberSets.constEnd()) {
        auto numbers = std::make_shared<NumberSet>();
        SqliteStatement st = db().prepare(query);
        st.bindAll(values);
        bool whole = true;
        while (whole && st.step()) {
            const int type = sqlite3_column_type(st.handle(), 0);
            if (type == SQLITE_INTEGER)
                numbers->insert(sqlite3_column_int64(st.handle(), 0));
            else
                whole = type == SQLITE_NULL; // a Null is in no list
        }
        known = m_numberSets.insert(key, whole ? numbers : nullptr);
    }
    if (const std::shared_ptr<const NumberSet> numbers = *known) {
        c.kind = column == Number::QsoId ? Condition::Kind::QsoIdIn : Condition::Kind::CallIdIn;
        c.numbers = numbers;
    }
    return c;
}

BookRebuild::Condition BookRebuild::workedHolds(int awardId)
{
    return numberIn(Number::CallId, QStringLiteral("SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = ?"), {awardId});
}

BookRebuild::Condition BookRebuild::dateFrom(const QDate& day)
{
    // Compared as texts: with every date a plain day, as days.
    Condition c{QStringLiteral("q.[Date] >= ?"), {day}, {}, true};
    c.kind = Condition::Kind::DateFrom;
    c.day = day;
    return c;
}

BookRebuild::Condition BookRebuild::hisCountyBetween(qint64 first, qint64 last)
{
    Condition c{QStringLiteral("q.[County ID] BETWEEN ? AND ?"), {first, last}};
    c.kind = Condition::Kind::HisBetween;
    c.first = first;
    c.last = last;
    return c;
}

BookRebuild::Condition BookRebuild::myCountyBetween(qint64 first, qint64 last)
{
    Condition c{QStringLiteral("q.[County ID - Mine] BETWEEN ? AND ?"), {first, last}};
    c.kind = Condition::Kind::MineBetween;
    c.first = first;
    c.last = last;
    return c;
}

BookRebuild::Condition BookRebuild::twoCounties()
{
    Condition c{QStringLiteral("q.[County ID] <> q.[County ID - Mine]"), {}};
    c.kind = Condition::Kind::TwoCounties;
    return c;
}

BookRebuild::Condition BookRebuild::callIdBelow(qint64 number)
{
    Condition c{QStringLiteral("q.[Call ID] < ?"), {number}};
    c.kind = Condition::Kind::CallIdBelow;
    c.first = number;
    return c;
}

BookRebuild::Condition BookRebuild::hisMobile()
{
    Condition c{BookFilterRules::HisMobileSql, {}};
    c.kind = Condition::Kind::HisMobile;
    return c;
}

BookRebuild::Condition BookRebuild::myMobile()
{
    Condition c{BookFilterRules::MyMobileSql, {}};
    c.kind = Condition::Kind::MyMobile;
    return c;
}

BookRebuild::SelectedQsos BookRebuild::select(const Selection& selection)
{
    const clsFilter filter = clsFilter::LogOwnerFilter(m_session, m_bookName);
    const SqlCondition condition = BookFilterRules::Condition(filter.Band().trimmed(), filter.Mode());
    QString where = condition.sql;
    if (!where.isEmpty() && selection.filterSparesNoCounty)
        where = QStringLiteral("((") + where + QStringLiteral("1) OR q.[County ID] IN (0, 9999)) AND ");
    const QString conditions = selection.conditions.isEmpty() ? QStringLiteral("1") : selection.conditions.join(QStringLiteral(" AND "));
    where += conditions;

    // A run reads the log once for all its books; a book rebuilt on its own selects directly.
    SelectedQsos rows;
    if (m_running) {
        if (!m_qsos)
            m_qsos = std::make_unique<BookRebuildQsos>(db(), m_runQsos);
        if (selection.filterSparesNoCounty && !condition.sql.isEmpty()) {
            rows = m_qsos->select(where, condition.values + selection.values, selection.orderTail);
        } else {
            // The book's filter is posting's test of a QSO's band and mode, put to each pair the
            // log holds once; the conditions go to the database only when they have no test.
            const std::function<bool(const LoggedQso&)> passes = bookFilterTest();
            const bool testHolds = selection.tested() && (!selection.testComparesCounties || m_qsos->wholeNumbers())
                                   && (!selection.testNeedsPlainDays || m_qsos->plainDaysAndTimes());
            if (selection.conditions.isEmpty() || testHolds) {
                auto accepts = [&](const LoggedQso& q) { return (!passes || passes(q)) && (!testHolds || selection.passes(q)); };
                if (selection.testReadsBandOnly) {
                    rows = m_qsos->selectByBandAndMode(accepts, selection.orderTail);
                } else if (selection.testReadsCallOnly && testHolds) {
                    rows = m_qsos->selectByCall([&](const LoggedQso& q) { return selection.passes(q); }, passes, selection.orderTail);
                } else {
                    rows = m_qsos->select(accepts, selection.orderTail, selection.firstDay, selection.lastDay);
                }
            } else {
                rows = m_qsos->select(conditions, selection.values, selection.orderTail, passes);
            }
        }
    } else {
        // A whole book reads the log straight through; the QSOs of a few counties being ranked
        // again are found through their counties' index, whatever the size of the log.
        const QString scan = m_onlyCounties ? QString() : QStringLiteral(" NOT INDEXED");
        SqliteStatement st = db().prepare(QStringLiteral("SELECT ") + BookRebuildQsos::columns() + QStringLiteral(" FROM [QSO - Master] AS q") + scan
                                          + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY ") + BookRebuildQsos::dayAndTimeOrder()
                                          + QStringLiteral(", ") + selection.orderTail);
        st.bindAll(condition.values + selection.values);
        auto texts = std::make_shared<BookRebuildQsos::TextPool>();
        QList<LoggedQso> own;
        while (st.step())
            own << BookRebuildQsos::rowOf(st, *texts);
        rows = SelectedQsos(std::move(own), std::move(texts));
    }
    selected(rows.size());
    return rows;
}

void BookRebuild::selected(qsizetype rows)
{
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows));
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(rows);
    m_progress->setCount(QString::number(m_created));
    m_progress->yieldIfDue();
}

std::function<bool(const BookRebuild::LoggedQso&)> BookRebuild::bookFilterTest()
{
    const clsFilter filter = clsFilter::LogOwnerFilter(m_session, m_bookName);
    if (BookFilterRules::Condition(filter.Band().trimmed(), filter.Mode()).sql.isEmpty())
        return {};
    // Each band and mode text is shared by the rows that hold it: each pair is asked once.
    return [band = filter.Band().trimmed(), mode = filter.Mode(), known = QHash<std::pair<const QString*, const QString*>, bool>()](const LoggedQso& q) mutable {
        const std::pair<const QString*, const QString*> pair(q.bandText, q.modeText);
        auto it = known.constFind(pair);
        if (it == known.constEnd())
            it = known.insert(pair, BookFilterRules::Accepts(band, mode, q.band(), q.mode()));
        return *it;
    };
}

BookRebuildQsos* BookRebuild::plainRunQsos()
{
    if (!m_running)
        return nullptr;
    if (!m_qsos)
        m_qsos = std::make_unique<BookRebuildQsos>(db(), m_runQsos);
    return m_qsos->wholeNumbers() && m_qsos->plainDaysAndTimes() ? m_qsos.get() : nullptr;
}

void BookRebuild::showStep(int position, int total)
{
    m_progress->setTask(QString::number(position) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" Records"));
    m_progress->setProgressValue(position);
    m_progress->yieldIfDue();
    if (cancelRequested())
        throw Cancelled();
}

void BookRebuild::replay(const Selection& selection, const std::function<void(const LoggedQso&, colGenericBook&)>& credit)
{
    colGenericBook book;
    const SelectedQsos rows = select(selection);
    for (int i = 0; i < rows.size(); ++i) {
        credit(rows[i], book);
        step(i + 1, int(rows.size()));
    }
    store(book);
}

bool BookRebuild::claim(colGenericBook& book, qint64 countyId, qint64 qsoId)
{
    if (countyId <= 0 || countyId > 4000 || !book.Add(countyId, qsoId))
        return false;
    m_progress->setCount(QString::number(++m_created));
    return true;
}

void BookRebuild::store(const colGenericBook& book, const QString& keyColumn)
{
    book.GenericBookStoreQSOs(db(), m_book->table, keyColumn);
}

bool BookRebuild::mobileLate(const LoggedQso& row) const
{
    // Self credit counts from the day after this one.
    return row.mobileMine && row.date > BookDates::LastDayWithoutSelfCredit;
}

qint64 BookRebuild::ownCallId()
{
    return CountyHunterDirectory::of(m_session).logOwnerCallId(m_session.currentCall());
}
