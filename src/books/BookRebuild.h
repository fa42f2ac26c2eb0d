// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/SlotCreditRules.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuildLogList.h"
#include "platform/NullProgressReporter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariantList>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class BookNeeds;
class BookRebuildAwards;
class BookRebuildQsos;
class ProgressReporter;
class Session;
class SqliteDatabase;
class StationAwards;
class colGenericBook;
class colNthTime;
struct clsNthTime;
struct SqlCondition;

// Rebuilds award books from the whole log: the books chosen on the Tools screen
// (RecreateBookAll), one book by name (RecreateBook), each by its own rule. Every book is rebuilt
// in one transaction: a failure or Cancel leaves it as it was. Progress goes to the caller's
// panel, the list of what was done to the recalculated-books window.
class BookRebuild
{
    friend struct BookCatalogue::RuleTable;
    struct NumberSet;

public:
    // One line of the Tools screen's book list: the book name in characters 1 to 25, the band
    // filter in 26 to 35, the mode filter in 36 to 50.
    struct RecalculationRow
    {
        QString text;
        bool selected = false;

        // The line of a book with its band and mode filter ("All" for every band or mode).
        static RecalculationRow of(const QString& book, const QString& band, const QString& mode, bool selected = true);
    };
    // Every book of the catalogue, selected, with the filter the current log's owner keeps for
    // it ("All" without one): the Tools screen's list with every book ticked.
    static QList<RecalculationRow> EveryBookRows(Session& session);
    enum class Outcome { Rebuilt, EmptyLog, Cancelled };

    explicit BookRebuild(Session& session);
    ~BookRebuild();
    BookRebuild(const BookRebuild&) = delete;
    BookRebuild& operator=(const BookRebuild&) = delete;

    // The calling screen's progress panel; a silent one without.
    void setUserControl(ProgressReporter* progress);
    ProgressReporter& UserControl() { return *m_progress; }
    // The recalculated-books window; a list in memory without.
    void setLog(BookRebuildLog* log) { m_log = log ? log : &m_ownLog; }
    BookRebuildLog& log() { return *m_log; }
    // Told once per rebuilt book that the needs are to be loaded again.
    void setNeeds(BookNeeds* needs) { m_needs = needs; }
    // A run inside the caller's larger transaction: a book that fails stops the run and its
    // failure is thrown, unreported, for the caller to roll everything back; a Cancel ends the
    // run untold, the caller undoing and telling it.
    void setFailuresThrown(bool thrown) { m_failuresThrown = thrown; }

    // A line break, then the name of each book the last run rebuilt, each followed by one.
    QString RecalculatedBooks() const { return m_recalculated; }

    // Rebuilds the book of every selected row, in order, with the row's filter, then the
    // combined USA-PA book once when a USA-PA book was among them. An empty log is reported and
    // changes nothing. A book that fails is reported by name and keeps its rows; the run goes on.
    // Cancel stops the run after the book at hand is rolled back.
    Outcome RecreateBookAll(const QList<RecalculationRow>& rows);

    // Rebuilds one book (a book or table name) by its rule; true when it was rebuilt (a book
    // without a rule is only listed). A failure is reported and the book keeps its rows.
    bool RecreateBook(const QString& bookOrTable);

    // Makes the rows of the counties again in those of the books that rank a county's QSOs by
    // their cards (USA - CA and its Nth Time books), each by its own rule and in the order
    // Recalculate makes them: a posting offers QSOs oldest first, which cannot rank them. A book
    // whose award window holds none of the days (the days of the QSOs changed; none for every
    // book) keeps its rows.
    // Runs inside the caller's transaction; a failure is thrown.
    // newFrom (not 0): the QSOs from this QSO ID on are new to the log, days their days (none
    // where one has no day), and they hold every card it gained; the other QSOs and cards are
    // as they were when the books last held what Recalculate makes. A county's row then goes to
    // the best of its holder and its new QSOs alone (and the QSOs of its window's first and last
    // days, whose place depends on the neighbouring books): the cost of the new QSOs, whatever
    // the size of the log. With their days known, a new QSO on no card of a day after its
    // county's holder's is not read: it comes after the holder, card or none.
    void RankCountiesByCards(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<QDate>& days,
                             qint64 newFrom = 0);
    // The same in every such book after the cards of the QSOs alone changed (a card made, marked,
    // cleared or deleted, a QSO put on or taken off one): the rest of the log is as it was when
    // the books last held what Recalculate makes. A county's row then goes to the best of its
    // holder and those QSOs (and the QSOs of its window's first and last days); a county held by
    // one of those QSOs, whose card may have gone back, is ranked whole.
    void RankCountiesByCardsOf(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<qint64>& qsoIds);
    // A row of such a book as it stood: its county and its QSO ID as stored (0 for a holder named
    // other than by a whole number).
    struct HeldRow
    {
        qint64 county = 0;
        qint64 qsoId = 0;
    };
    // The same after the worked stations of the QSOs alone changed (their cards, days and
    // counties as they were), the rest of the log as it was when the books last held what
    // Recalculate makes; heldBefore gives each book's rows at the counties as they stood then.
    // A county's row then goes to the best of that holder and those QSOs (and the QSOs of its
    // window's first and last days); a county held by one of those QSOs, which may have lost its
    // place, or by none, is ranked whole.
    void RankCountiesByCardsAfterStationChanges(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<QDate>& days,
                                                const QHash<const BookCatalogue::Book*, QList<HeldRow>>& heldBefore, const QSet<qint64>& qsoIds);
    // Whether the book gives a county to a QSO on a card before an earlier QSO.
    static bool RanksByCards(const BookCatalogue::Book& book);

    // The moment a window bound stands for: the QSO's date and time, or for no QSO (0, or one no
    // longer in the log) the date at 00:00:00 when it is the award window's start date, else
    // at 23:59:59.
    QDateTime GetQSODateTime(qint64 qsoId, const QDate& date);
    // A date and time as a number that orders as they do, read as they stand (the log keeps UTC):
    // milliseconds of the Julian day count; a moment without a valid date comes before all others.
    static qint64 momentKey(const QDateTime& moment);
    static qint64 momentKey(const QDate& date, int msecsOfDay);

    // Deletes every row of the book being rebuilt.
    void GenericBookClearAll();

    // --- Used by the rules ---

    // One QSO of a rebuild's selection, kept small for a large log: numbers, marks, and its texts
    // as places in the run's one pool of texts, shared by the rows that hold the same.
    struct LoggedQso
    {
        qint64 qsoId = 0;
        qint64 callId = 0;
        qint64 his = 0;
        qint64 mine = 0;
        QDate date;
        const QString* callText = &noText();
        const QString* bandText = &noText();
        const QString* modeText = &noText();
        const QString* dayText = &noText();
        // The second of the day the rows are ordered by.
        qint32 at = 0;
        // Read only for a run over every book: the minute of the day of the stored time, -1 for a
        // time that stands for none.
        qint16 minute = -1;
        bool mobileMine : 1 = false;          // my operation was "M"
        bool hisMobile : 1 = false;           // his operation was "M"
        bool hisMobileOrPortable : 1 = false; // his operation was "M" or "P"
        // My operation and the QSO's day earn my county self credit in the prefix books.
        bool prefixSelfCredit : 1 = false;
        // Read only for a run over every book: whether the station is a YL.
        bool yl : 1 = false;
        // Which of the Call ID, County ID and County ID - Mine are not Null (read as 0 when Null).
        bool hasCallId : 1 = false;
        bool hasHis : 1 = false;
        bool hasMine : 1 = false;

        // The date and time as momentKey() gives them, worked out from the two rather than kept:
        // a large log's rows are read into memory touched for the first time.
        qint64 moment() const { return date.isValid() ? date.toJulianDay() * 86400000 + qint64(at * 1000) : std::numeric_limits<qint64>::min(); }
        const QString& call() const { return *callText; }
        const QString& band() const { return *bandText; } // as stored
        const QString& mode() const { return *modeText; } // as stored
        // The first ten characters of the stored date; Null without a date.
        const QString& day() const { return *dayText; }
        static const QString& noText();
    };
    // The rows a selection gives, in its order: places in the run's rows, or rows of its own.
    class SelectedQsos
    {
    public:
        SelectedQsos() = default;
        SelectedQsos(const QList<LoggedQso>* all, std::vector<int> at)
            : m_all(all)
            , m_at(std::move(at))
        {
        }
        // Every row of the run, in the order they are kept.
        explicit SelectedQsos(const QList<LoggedQso>* all)
            : m_all(all)
            , m_every(true)
        {
        }
        // Rows of its own, with the texts they point into.
        SelectedQsos(QList<LoggedQso> own, std::shared_ptr<const void> texts)
            : m_own(std::move(own))
            , m_texts(std::move(texts))
        {
        }
        qsizetype size() const { return m_all ? (m_every ? m_all->size() : qsizetype(m_at.size())) : m_own.size(); }
        bool isEmpty() const { return size() == 0; }
        const LoggedQso& operator[](qsizetype i) const
        {
            if (!m_all)
                return m_own[i];
            return (*m_all)[m_every ? i : m_at[size_t(i)]];
        }

    private:
        const QList<LoggedQso>* m_all = nullptr;
        bool m_every = false;
        std::vector<int> m_at;
        QList<LoggedQso> m_own;
        std::shared_ptr<const void> m_texts;
    };
    // One condition on [QSO - Master] AS q with its values, and the same condition as a test of
    // a read row where it has one; made once, so the two never differ.
    struct Condition
    {
        QString sql;
        QVariantList values;
        // The test of a read row, for a condition of kind Test; none: only the database can tell.
        std::function<bool(const LoggedQso&)> test;
        // The test holds only while every stored date is a plain day (it compares dates).
        bool needsPlainDays = false;
        // What the condition asks of a read row, tested without a call through a function: a
        // kind other than Test, with its bounds (his or my county from first to last, the Call
        // ID below first, the date from day on) or its numbers.
        enum class Kind : quint8 { Test, HisBetween, MineBetween, TwoCounties, CallIdBelow, HisMobile, MyMobile, DateFrom, QsoIdIn, CallIdIn };
        Kind kind = Kind::Test;
        qint64 first = 0;
        qint64 last = 0;
        QDate day;
        std::shared_ptr<const NumberSet> numbers;

        // Whether a read row can be tested here rather than by the database.
        bool testable() const { return kind != Kind::Test || bool(test); }
        // Whether a read row passes (testable() only).
        bool holds(const LoggedQso& q) const;
    };
    // A selection of [QSO - Master] AS q: joins, conditions (joined by AND after the book's
    // filter) with their values, and the order after date and time.
    struct Selection
    {
        QString joins;
        QStringList conditions;
        QVariantList values;
        QString orderTail = QStringLiteral("q.[QSO ID]");
        // A DX or no-county QSO passes by the filter, as posting offers it to Master Gold.
        bool filterSparesNoCounty = false;
        // The conditions as a test of one row, when they have one: a run takes it instead of
        // asking the database. A test that compares County IDs holds only while the log keeps
        // them as whole numbers (or Null, read as 0, which no such test accepts).
        std::function<bool(const LoggedQso&)> test;
        bool testComparesCounties = false;
        // The test reads the QSO's band and nothing else.
        bool testReadsBandOnly = false;
        // The test reads the QSO's call and nothing else.
        bool testReadsCallOnly = false;
        // The test compares stored dates as days.
        bool testNeedsPlainDays = false;
        // Every QSO the conditions pass lies on a day from firstDay to lastDay (either invalid
        // for no bound): a run walks only those days of the log.
        QDate firstDay;
        QDate lastDay;

        // Adds the condition and its test; one without a test leaves the selection to the
        // database.
        void add(const Condition& condition);
        // Whether the conditions have a test of a read row: test, the added conditions' or both.
        bool tested() const { return !m_untested && (test || !m_checks.empty()); }
        // The row passes test and every added condition's test (those of a known kind tested
        // here in turn, with no call through a function).
        bool passes(const LoggedQso& q) const;

    private:
        bool m_untested = false;
        std::vector<Condition> m_checks;
    };

private:
    class Cancelled
    {
    };
    void rankCountiesByCards(const QList<const BookCatalogue::Book*>& books, const QSet<qint64>& counties, const QSet<QDate>& days, qint64 newFrom,
                             const QSet<qint64>* cardsChangedOf, const QHash<const BookCatalogue::Book*, QList<HeldRow>>* heldBefore = nullptr,
                             const QSet<qint64>* stationsChangedOf = nullptr);
    // While RankCountiesByCards ranks the holders and a few QSOs alone: the QSOs new to the log
    // or the QSOs whose cards changed.
    bool rankingCandidates() const { return m_rankNewFrom > 0 || m_rankCardsOf || m_rankStationsOf; }
    enum class BookResult { Done, Failed, Cancelled };

    BookResult rebuildInTransaction(const QString& bookOrTable);
    void resolve(const QString& bookOrTable);
    // The [Award ID] of the award whose trimmed name is the text (compared without regard to
    // case); Null for none.
    QVariant awardIdNamed(const QString& name);
    // Runs the book's rule; false for a book without one.
    bool dispatch();
    void reportFailure(const std::exception& error);
    bool cancelRequested() const;
    void resetPanel();
    // Loads the award dates a run needs, once.
    const BookRebuildAwards& awards();
    // Every station's awards firstId to lastId, read once while a run or a book's rebuild lasts.
    const StationAwards& stationAwards(int firstId, int lastId);
    qint64 ownCallId();
    SqliteDatabase& db();

    // Conditions a rule's selection is made of.
    enum class Number { QsoId, CallId };
    // The QSO's QSO ID or Call ID among the whole numbers the query (with its values) gives;
    // the numbers are read once per run.
    Condition numberIn(Number column, const QString& query, const QVariantList& values = {});
    // The worked station holds the award, on whatever day.
    Condition workedHolds(int awardId);
    // The stored date on or after the day.
    static Condition dateFrom(const QDate& day);
    // The QSO's own county lies between the two, both counted.
    static Condition hisCountyBetween(qint64 first, qint64 last);
    // My county lies between the two, both counted.
    static Condition myCountyBetween(qint64 first, qint64 last);
    // His county and mine differ.
    static Condition twoCounties();
    // The worked station's Call ID below the number.
    static Condition callIdBelow(qint64 number);
    // His operation was "M"; mine was.
    static Condition hisMobile();
    static Condition myMobile();

    // The log's QSOs as a run over every book reads them once; none outside such a run, or when
    // the rows cannot give what the database gives (whole numbers, plain days and times).
    BookRebuildQsos* plainRunQsos();

    // The selection's rows in date and time order, with "Total Records: " listed.
    SelectedQsos select(const Selection& selection);
    // Lists "Total Records: " for the rows a book selected and readies the panel for them.
    void selected(qsizetype rows);
    // Shows the position of the record at hand; stops the rebuild on Cancel. The panel is told
    // every few hundred records: often enough to watch, cheap on a big log.
    void step(int position, int total)
    {
        if (position % 256 == 0 || position == total)
            showStep(position, total);
    }
    void showStep(int position, int total);
    // Offers every row to credit(), which adds entries to the book; then writes the book.
    void replay(const Selection& selection, const std::function<void(const LoggedQso&, colGenericBook&)>& credit);
    // The single-slot rule over the selection: his county for every QSO that the test (when
    // given) accepts and, with self credit, my county with the negated QSO ID when I was mobile
    // after the self-credit cut-over.
    void replayCounties(const Selection& selection, bool selfCredit, const std::function<bool(const LoggedQso&)>& accepts = {});
    // Adds an entry for a county 1 to 4000 that has none; counts and shows it.
    bool claim(colGenericBook& book, qint64 countyId, qint64 qsoId);
    void store(const colGenericBook& book, const QString& keyColumn = QStringLiteral("County ID"));
    // The window of an award-chain book: 1900-01-01 to 3000-01-01, then the award window,
    // then the stored first and last QSOs. The caller may move the start before the QSOs.
    struct Window
    {
        qint64 start = 0; // as momentKey() gives them
        qint64 end = 0;
        bool contains(qint64 moment) const { return moment >= start && moment <= end; }
    };
    Window chainWindow(const std::function<void()>& adjustStart = {});
    bool mobileLate(const LoggedQso& row) const;

    // Single-slot rules.
    void RecreateBandBook();
    void RecreateBigRig();
    void RecreateCallCombo();
    void RecreateDigital();
    void RecreateMobileToMobile();
    void RecreateQRP();
    void RecreateYL();
    // Award-chain rules.
    void RecreateMasterGold();
    void RecreateMasterPlatinum();
    void RecreateMobileDiamond();
    void RecreateDoubleDiamond();
    void RecreateCallBook();
    void recreateDiamond(int awardId, const QDate& firstDay, const Window& window);
    // Repeat-award series, star and BINGO rules.
    void RecreateSeriesBook();
    // A QSO that earns a county of a series book: his county, or mine as self credit.
    struct SeriesCredit
    {
        qint64 county = 0;
        qint64 stored = 0; // the QSO ID, negated for self credit
        qint64 moment = 0;
        int card = 2; // USA - CA: 0 a returned card, 1 a sent one, 2 none
        bool self = false;

        // This credit takes the county from the other.
        bool before(const SeriesCredit& other) const;
    };
    // A series book's award window and the moments its QSOs are taken from and to.
    struct SeriesBounds
    {
        bool read = false;
        qint64 awardId = 0;
        const colNthTime* windows = nullptr;
        const clsNthTime* window = nullptr; // none: the book takes nothing
        QDateTime start;
        QDateTime end;
        // The rebuild window is bounded by QSOs the log held before its new QSOs (or by none).
        bool oldBounds = true;
    };
    // The credits of one pass (his counties, or my own as self credit), as posting gives them,
    // each kept in firstCredits when it comes before the county's credit there. The first pass
    // reads the bounds.
    void RecreateNthTimeBooks(bool selfCredit, SeriesBounds& bounds, QHash<qint64, SeriesCredit>& firstCredits);
    void Recreate5Star();
    void RecreateStarXX();
    void RecreateBingoCinco();
    void RecreateBingoNatural();
    // Writes the rows of a multi-slot book: County ID and its slots, Null when 0.
    void storeSlots(const QMap<qint64, QList<qint64>>& rows);
    // A slot book's rows by county while a rebuild makes them, as a map of counties would keep
    // them: a row is made empty when first asked for. The counties of the states by place.
    class SlotRows
    {
    public:
        SlotCreditRules::Row& operator[](qint64 county)
        {
            if (county < 0 || county >= Dense) {
                if (!m_other.contains(county))
                    ++m_count;
                return m_other[county];
            }
            if (!m_given[size_t(county)]) {
                m_given[size_t(county)] = true;
                ++m_count;
            }
            return m_dense[size_t(county)];
        }
        // How many rows were asked for.
        qsizetype size() const { return m_count; }
        // Each row asked for, in the order of its county.
        void forEach(const std::function<void(qint64 county, const SlotCreditRules::Row& row)>& f) const;

    private:
        static constexpr qint64 Dense = 4001;
        std::vector<SlotCreditRules::Row> m_dense = std::vector<SlotCreditRules::Row>(size_t(Dense));
        std::vector<bool> m_given = std::vector<bool>(size_t(Dense), false);
        QMap<qint64, SlotCreditRules::Row> m_other;
        qsizetype m_count = 0;
    };
    // A slot book rebuilt as posting makes it: every QSO the filter passes, in date order, given
    // to the book's slot rule; then stored.
    void replaySlots(const std::function<void(const LoggedQso&, SlotRows&)>& credit);
    // The book's band and mode filter as a condition on [QSO - Master] AS q.
    SqlCondition bookFilter();
    // The same filter as posting's test of a QSO's band and mode; none for a book without one.
    std::function<bool(const LoggedQso&)> bookFilterTest();
    // 5 Band, 5 Mode, USA-PA, YL/OM, county-list and transmitted-county rules.
    void Recreate5Band();
    void Recreate5Mode();
    void RecreateUSAPAPrefix(); // the book being rebuilt, of its letter
    // The four prefix books as one walk over the log leaves them, with how many entries each
    // walk gave each book; kept for the run under the key of the books' filters and my call.
    struct PrefixWalk
    {
        QString key;
        QHash<QString, QHash<qint64, qint64>> books; // letter -> county -> QSO ID, negated for self credit
        QHash<QString, int> created;
        QSet<QString> notOffered; // letters of prefix books the list leaves out, written by the others' arbitration alone
    };
    const PrefixWalk& walkPrefixBooks(const SelectedQsos& rows);
    void RefreshUSAPASlot(const QString& letter);
    void RecreateUSAPA();
    void RecreateYLOM();
    void RecreateListOfCountiesBook();
    void RecreateXmittedCounties();
    void RecreateXmittedCountiesMG();
    void RecreateXmittedCountiesMP();
    void RecreateXmittedCountiesMD();
    void RecreateXmittedCountiesDD();
    void recreateXmittedHolders(bool diamond);

    Session& m_session;
    NullProgressReporter m_silent;
    ProgressReporter* m_progress = &m_silent;
    BookRebuildLogList m_ownLog;
    BookRebuildLog* m_log = &m_ownLog;
    BookNeeds* m_needs = nullptr;
    bool m_failuresThrown = false;
    // Set while RankCountiesByCards runs: the counties whose rows the series books make again.
    const QSet<qint64>* m_onlyCounties = nullptr;
    // While RankCountiesByCards ranks QSOs new to the log: the first of them (0: every QSO of
    // the counties is ranked), and the rows of the book at hand as they stood before.
    qint64 m_rankNewFrom = 0;
    // The first day of those QSOs, where every one of them has a day (else invalid).
    QDate m_rankNewFirstDay;
    struct RankedHolder
    {
        qint64 county = 0;
        qint64 qsoId = 0; // its QSO ID, whatever the sign
        QDate day;        // invalid: no QSO of that ID, or one of no day
    };
    std::vector<RankedHolder> m_rankHolders;
    // While RankCountiesByCardsOf runs: the QSOs whose cards changed.
    const QSet<qint64>* m_rankCardsOf = nullptr;
    // While RankCountiesByCardsAfterStationChanges runs: the QSOs whose stations changed, and
    // the books' rows as they stood before.
    const QSet<qint64>* m_rankStationsOf = nullptr;
    const QHash<const BookCatalogue::Book*, QList<HeldRow>>* m_rankHeldBefore = nullptr;
    // While RankCountiesByCards runs, the award IDs asked for by name (as bound), each read once
    // however many books of the series ask: [Award Names] is scanned for every question.
    std::optional<QHash<QString, QVariant>> m_rankAwardIds;
    QString m_recalculated;
    std::unique_ptr<BookRebuildAwards> m_awards;
    QHash<std::pair<int, int>, std::shared_ptr<const StationAwards>> m_stationAwards;
    std::unique_ptr<BookRebuildQsos> m_qsos; // the log's QSOs, while a run lasts
    qint64 m_runQsos = -1;                  // how many the log holds at most, as a run starts
    std::optional<PrefixWalk> m_prefixWalk;
    // The BINGO letter rule's halves (every county's initials, each call text's letters), worked
    // out once a run for all the books of the series.
    struct BingoLetterRule;
    std::shared_ptr<BingoLetterRule> m_bingoLetters;
    // The whole numbers of numberIn()'s queries, read once per run; none for a query that gives
    // other values. Those from 0 below Marked (the Call IDs and QSO IDs of a log) are marked in a
    // table by number, so a row is tested without a look-up by hash.
    struct NumberSet
    {
        static constexpr qint64 Marked = qint64(1) << 24;
        std::vector<bool> marks;
        QSet<qint64> others;

        void insert(qint64 number);
        bool contains(qint64 number) const;
    };
    QHash<QString, std::shared_ptr<const NumberSet>> m_numberSets;
    bool m_running = false;

    // The book being rebuilt.
    const BookCatalogue::Book* m_book = nullptr;
    QString m_bookName;
    QString m_listedName;
    qint64 m_awardId = 0;
    int m_created = 0;
};
