// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/SlotCreditRules.h"
#include "books/BookCatalogue.h"
#include "books/SavedQsoList.h"
#include "books/UsaPaBooks.h"
#include "books/XmittedCountyBooks.h"
#include "books/YlomBooks.h"
#include "qso/QsoBookPosting.h"
#include "platform/KeptStatementReuse.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QDate>
#include <QVariant>
#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVarLengthArray>
#include <QString>
#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

class BookNeeds;
class clsCountyHunter;
class colBooks;
class ProgressReporter;
class Session;
class clsQSO;

// The book engine: credits the QSO it is given to the books of the current call's book list by
// each book's rule, gives self credit for the user's own county, takes a QSO out of the books
// again, and writes the saved-QSO lines. One per Session, made at sign-in (Open); it keeps its
// posting state from one book to the next, so posting is never re-entered.
class clsBook : public QsoBookPosting
{
    friend struct BookCatalogue::RuleTable;

public:
    explicit clsBook(Session& session);
    ~clsBook() override;
    clsBook(const clsBook&) = delete;
    clsBook& operator=(const clsBook&) = delete;

    // Makes the session's engine and hands it to the QSO store; sign-in calls it. A second call
    // gives the engine already made.
    static clsBook& Open(Session& session);
    // The session's engine; throws std::logic_error when sign-in has not made it.
    static clsBook& of(Session& session);
    // The same, or null.
    static clsBook* find(Session& session);

    // Where needs are removed; none until the needs engine hands itself over.
    void setNeeds(BookNeeds* needs) { m_needs = needs; }
    BookNeeds* needs() const { return m_needs; }
    // Where the saved-QSO lines go; the engine's own list until a dialog is given.
    void setSavedQso(SavedQsoLines* lines) { m_lines = lines ? lines : &m_ownLines; }
    SavedQsoLines& savedQso() { return *m_lines; }

    // --- Posting ---
    // Posts the QSO to every book of the current call's list whose filter takes its band and
    // mode; one transaction. The QSO is held, and read by every rule, for the whole posting. A failure is reported, nothing of that QSO stays, and the
    // caller goes on. The saved-QSO lines of a run reach the dialog once it is stored, and only
    // when it shows the dialog. A book whose table the log lacks is skipped and told once a
    // session. The log screen passes its progress panel.
    void PostAll(const clsQSO& qso, bool showDialog, ProgressReporter* progress = nullptr);
    // The same for the QSO store, without dialog; a failure is thrown back to the store, whose
    // own transaction then rolls back.
    void PostAll(const clsQSO& qso) override;
    // A Post To Log's run: each QSO's lines reach the dialog as it is credited, a failure is
    // thrown back to the caller's transaction; after the caller's rollback the lines go and the
    // needs are loaded again.
    void StartRun() override;
    void PostAllInRun(const clsQSO& qso) override;
    void RunRolledBack() override;
    void EndRun() override;
    void setCreditTrace(CreditTrace trace) override { m_creditTrace = std::move(trace); }
    // The same in the team mate's log: the current call and Call ID are his for the posting and
    // the user's again on every exit. Nothing happens without a team mate.
    void PostAllForTeamMate(const clsQSO& qso, bool showDialog);
    // Posts the QSO to one book (a book or table name) by its rule; true when credited.
    bool PostBook(const clsQSO& qso, const QString& book, bool showDialog);
    // Every book of the user's list whose filter takes the QSO, without dialog. In a run that
    // imports (ImportsFrom), a new QSO that comes before a QSO the log held before the import,
    // of his county, my county or the station, is held back for PostHeldImports.
    void PostADIF(const clsQSO& qso);
    // Within a posting run: the QSOs from the QSO ID on are an import's, stored and posted by
    // PostADIF in posting order; the log's other QSOs are in the books already, none of them of
    // a stored date after lastStoredDate (the greatest [Date] the log held before the import;
    // a null text when it held no QSO).
    void ImportsFrom(qint64 firstId, const QString& lastStoredDate);
    // Posts the new QSOs held back, as QSOs that came into the log by an edit: their counties and
    // stations are posted again from their moments on, in the caller's transaction (a failure is
    // thrown back). A county no QSO the log held before the import comes after the held QSOs of
    // is posted no further than those QSOs. cardRankedMadeAfter: the caller makes the books that
    // rank a county's QSOs by their cards again whole once this returns, so they are left alone.
    void PostHeldImports(ProgressReporter* progress, bool cardRankedMadeAfter = false);
    // A run of postings that writes no QSO rows of its own (an import's, the repost after an
    // edit): while one is open, what posting cannot change (award dates, award IDs of books, data
    // modes, county lists, the log's tables found) is read once for the run instead of once a
    // QSO, and statements are parsed once. Any write outside the run's postings may make it
    // stale, so it lasts no longer than the posting loop. Opened inside
    // the caller's transaction, a QSO's posting gets no savepoint of its own: a failure is thrown
    // back and the caller rolls the whole transaction back.
    class PostingRun
    {
    public:
        explicit PostingRun(clsBook& books);
        ~PostingRun();
        PostingRun(const PostingRun&) = delete;
        PostingRun& operator=(const PostingRun&) = delete;

    private:
        clsBook& m_books;
    };
    // Takes the QSO out of the books and posts it again, as one transaction: a failure is
    // reported once and the QSO keeps the credits it had.
    void Repost(const clsQSO& qso, ProgressReporter* progress, qint64 countyId);
    // The single-slot rule for the book being posted: his county (or my county with the
    // self-credit flag, stored with the negated QSO ID) unless the county has an entry.
    void PostCountyEntry(bool selfCredit);
    // Self credit of my county in the book being posted.
    void PostSelfCredit(const QString& book);
    // The posted QSO's mode is of the type in [Modes] that a rule's books take (RuleTraits::modeType).
    bool IsOfModeType(const char* type);
    // The posted QSO's station held the award on the QSO's date (as stored).
    bool IsAfterAwardDate(int awardId);

    // The book's table has a row of the county / of exactly this QSO ID (sign included). A book
    // whose table the log lacks holds nothing.
    bool IsCountyInBook(qint64 countyId, const QString& book);
    bool IsQSOInBook(qint64 qsoId, const QString& book);

    // --- Removal ---
    // Takes the QSO out of every book of the current log but Special and Net Control Time,
    // either sign, removes its [QSO - Problems] rows and marks the needs stale; one transaction.
    void DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress) override;
    void EntriesOf(qint64 qsoId, QList<qint64>& counties, bool& station) override;
    QHash<qint64, Entries> EntriesOfEach(const QList<qint64>& qsoIds, int fields = AnyField) override;
    QList<SavedRow> RowsOf(const QList<qint64>& counties, const QList<qint64>& callIds) override;
    void PutBackRows(const QList<qint64>& counties, const QList<qint64>& callIds, const QList<SavedRow>& rows) override;
    std::optional<QSet<QString>> BookTables() override;
    void PutBackChangedRows(const QList<SavedRow>& before, const QList<SavedRow>& after) override;
    void RepostChanged(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress) override;
    void RepostDeleted(const ChangedQso& removed, ProgressReporter* progress) override;
    void ReloadOwnAwards() override;
    void RebuildEveryBook() override;
    // A moment of the log as posting in date order meets it: date and time, then QSO ID.
    struct RepostMoment
    {
        QString at;
        qint64 qsoId = 0;
        bool operator<(const RepostMoment& o) const { return at != o.at ? at < o.at : qsoId < o.qsoId; }
    };

    void RemoveFromBook(const QString& book);
    // Moves the filled slots of the county's row to the front, in their order.
    void CompactBookQSOIDs(const QString& table, qint64 countyId, int slotCount);

    // --- Posting state read by the screens and rules ---
    qint64 AwardID() const { return m_awardId; }
    void setAwardID(qint64 id) { m_awardId = id; }
    qint64 CountyID() const { return m_countyId; }
    void setCountyID(qint64 id) { m_countyId = id; }
    // The book being posted (for error reports) and the step reached.
    QString BookBeingPosted() const { return *m_bookName; }
    QString Checkpoint() const { return m_named ? m_named->checkpoint : QString(); }
    // "Posted:" + table lines of the QSO being posted.
    QString PostedContext() const { return m_postedContext; }

    // The A arbitration of the USA-PA prefix books for the posted QSO under the call and its
    // first letter: true when the A book took (or keeps back) the QSO, so nothing more is posted.
    bool UsedInA(const QString& call, const QString& prefix);

private:
    // The QSO being posted; a posting holds it (HeldQso) from its start to its end.
    const clsQSO& qso() const;
    const clsQSO* m_qso = nullptr;
    // The worked county's name as the QSO knew it: a county renamed after the QSO keeps the
    // name it had then while the QSO is posted.
    const QString& hisCountyName() const { return m_hisCounty; }
    QString m_hisCounty;
    // Holds the QSO for one posting; a posting within another (a book posted by name while all
    // are posted) gets the outer one's QSO and county name back when it ends.
    class HeldQso
    {
    public:
        HeldQso(clsBook& books, const clsQSO& qso);
        ~HeldQso()
        {
            m_books.m_qso = m_outer;
            m_books.m_hisCounty = std::move(m_outerCounty);
        }
        HeldQso(const HeldQso&) = delete;
        HeldQso& operator=(const HeldQso&) = delete;

    private:
        clsBook& m_books;
        const clsQSO* m_outer;
        QString m_outerCounty;
    };
    // PostBook of the QSO held.
    bool postBook(const QString& book, bool showDialog);
    SqliteDatabase& db();
    bool userSide();
    bool teamMateSide();
    // The Call ID of the station whose log this is: his own awards decide his self credit.
    qint64 ownerCallId();
    bool mobileLate();
    // The worked station's Call ID, looked up once per QSO.
    qint64 lookUp();
    // The worked station's record: the directory's, or the posting record one read from the
    // database.
    const clsCountyHunter& lookedUpStation();
    bool holdsStar(qint64 callId);
    // The posted QSO is one the series' books take of the worked station: its mode, its day, his
    // operation and the station, as the rebuild and the replacement list select them (self
    // credit asks only the first three).
    bool takenBySeries(const BookCatalogue::SeriesTraits& series, bool selfCredit = false);
    // The run's answer from the station's award dates, when a run is open and the date can be
    // compared as text; none otherwise.
    std::optional<bool> holdsAwardFromRun(int awardId, qint64 callId, const QDate& date);
    // The USA - CA levels the station held on the date (its star count).
    int starsHeld(qint64 callId, const QDate& date);
    // The same from an open run's award dates.
    std::optional<int> starsFromRun(qint64 callId, const QDate& date);
    // The BINGO Cinco credits the station's BINGO level allowed on the date.
    int bingoCredits(qint64 callId, const QDate& date);
    // The award ID named like the book; 0 when none.
    qint64 awardIdOfBook(const QString& book);
    // The county list of a county-list book is in the log or the shared database.
    bool hasCountyList(const QString& list);
    // The county is on the list (one hasCountyList found).
    bool countyInList(const QString& list, qint64 county);
    // The table's statements of the single-slot rule, their text built once per table.
    struct CountyStatements
    {
        QString find;
        QString insert;
    };
    const CountyStatements& countyStatements(const QString& table);
    // Credits the county in the table unless it has an entry; true when credited.
    bool insertCountyEntry(const QString& table, qint64 county, qint64 stored);
    // An open run has seen the county in the single-slot table.
    bool runSawCounty(const QString& table, qint64 county) const;
    // Whether the single-slot table has a row of the county, when an open run knows it.
    std::optional<bool> runKnowsCounty(const QString& table, qint64 county) const;
    // Rows of the table were deleted: an open run asks it again.
    void forgetRunCounties(const QString& table);
    // Rows of these counties only were deleted.
    void forgetRunCounties(const QString& table, std::initializer_list<qint64> counties);
    // Rows of any book may have been written outside the run's postings: an open run asks them
    // again.
    void forgetRunRows();
    // The station held the award (0: a star) on the date; answered once per posting.
    bool holdsAward(int awardId, qint64 callId, const QDate& date);
    void removeNeed(qint64 countyId);
    // Hands the needs removed by a stored posting run to the needs engine.
    void flushNeeds();
    // Each rule's self credit (see BookCatalogue::RuleTraits::selfCredit).
    void selfCreditBandRule(const BookCatalogue::Book& book);
    void selfCreditFiveStarRule(const BookCatalogue::Book& book);
    void selfCreditStarXXRule(const BookCatalogue::Book& book);
    void selfCreditBingoCincoRule(const BookCatalogue::Book& book);
    void selfCreditBingoRule(const BookCatalogue::Book& book);
    void selfCreditCallComboRule(const BookCatalogue::Book& book);
    void selfCreditUsaCaRule(const BookCatalogue::Book& book);
    void selfCreditUsaSsbRule(const BookCatalogue::Book& book);
    void selfCreditUsaCwRule(const BookCatalogue::Book& book);
    void selfCreditUsaDigitalRule(const BookCatalogue::Book& book);
    void selfCreditUsaPaPrefixRule(const BookCatalogue::Book& book);
    void selfCreditYlRule(const BookCatalogue::Book& book);
    // Each rule's posting (see BookCatalogue::RuleTraits::post).
    void postBandRule(const BookCatalogue::Book& book, bool showDialog);
    void postFiveStarRule(const BookCatalogue::Book& book, bool showDialog);
    void postFiveModeRule(const BookCatalogue::Book& book, bool showDialog);
    void postStarXXRule(const BookCatalogue::Book& book, bool showDialog);
    void postFiveBandRule(const BookCatalogue::Book& book, bool showDialog);
    void postBigRigRule(const BookCatalogue::Book& book, bool showDialog);
    void postBingoCincoRule(const BookCatalogue::Book& book, bool showDialog);
    void postBingoNaturalRule(const BookCatalogue::Book& book, bool showDialog);
    void postBingoRule(const BookCatalogue::Book& book, bool showDialog);
    void postCallComboRule(const BookCatalogue::Book& book, bool showDialog);
    void postCountyListRule(const BookCatalogue::Book& book, bool showDialog);
    void postMasterGoldRule(const BookCatalogue::Book& book, bool showDialog);
    void postMobileDiamondRule(const BookCatalogue::Book& book, bool showDialog);
    void postDoubleDiamondRule(const BookCatalogue::Book& book, bool showDialog);
    void postMasterPlatinumRule(const BookCatalogue::Book& book, bool showDialog);
    void postMobileToMobileRule(const BookCatalogue::Book& book, bool showDialog);
    void postRanAllUsaRule(const BookCatalogue::Book& book, bool showDialog);
    void postXmittedRule(const BookCatalogue::Book& book, bool showDialog);
    void postXmittedMGRule(const BookCatalogue::Book& book, bool showDialog);
    void postXmittedMPRule(const BookCatalogue::Book& book, bool showDialog);
    void postXmittedMDRule(const BookCatalogue::Book& book, bool showDialog);
    void postXmittedDDRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaCaRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaSsbRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaNoStarRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaDigitalRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaPaPrefixRule(const BookCatalogue::Book& book, bool showDialog);
    void postCallBookRule(const BookCatalogue::Book& book, bool showDialog);
    void postYlomRule(const BookCatalogue::Book& book, bool showDialog);
    void postYlRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaQrpRule(const BookCatalogue::Book& book, bool showDialog);
    void postUsaCwRule(const BookCatalogue::Book& book, bool showDialog);
    void addSelfCreditLines();
    void postAllInTransaction(bool showDialog, ProgressReporter* progress);
    // Master Gold and Xmitted Counties for a QSO whose station has no county of the books.
    void postForMyCountyAlone(bool showDialog, bool showTransmitted);
    // Runs one posting or repost in a transaction. The run's lines and needs are handed over
    // once it is stored; on failure they are dropped and the dialog's header state is as before,
    // and the failure is thrown on or reported under the module's name.
    // ownTransaction false: the caller's transaction alone holds the work, and the caller rolls
    // it all back on the failure thrown back to it.
    bool storeRun(const QString& module, bool showLines, bool rethrow, const std::function<void()>& body, bool ownTransaction = true);
    void finishRun(bool stored, const QString& hisHeader, const QString& myHeader);
    // A saved-QSO line of the run under way.
    void line(const QString& text);
    // The listed book has a fixed table the log lacks (noted for the run's notice).
    bool bookTableMissing(const QString& name);
    void reportMissingBooks();
    void removeEverywhere(qint64 qsoId, qint64 countyId, ProgressReporter* progress);
    // The book's row of the key (county, or station) brought back to what posting gave it up to
    // the moment (date and time, then QSO ID): the entries of later QSOs go, the slots left
    // keep their order. True when the row may take more from QSOs from the moment on (a
    // single-slot row that is gone or missing, a multi-slot row with an empty slot).
    // took, where given, tells whether an entry was taken out.
    // With momentAt, an entry's QSO's moment is asked of it (a repost keeps the moments it read).
    bool trimFrom(const BookCatalogue::Book& book, qint64 key, const QString& fromAt, qint64 fromQsoId, bool* took = nullptr,
                  const std::function<RepostMoment(qint64)>& momentAt = {});
    // A 5 Mode row's slots with the modes of their QSOs (an empty slot as none), and whether
    // the row holds one of the QSOs.
    QList<std::optional<QString>> fiveModeCells(const BookCatalogue::Book& book, qint64 county);
    bool fiveModeHolds(const BookCatalogue::Book& book, qint64 county, const QSet<qint64>& qsoIds);
    RepostMoment momentOf(qint64 qsoId);
    // The same of many QSOs, read together.
    QHash<qint64, RepostMoment> momentsOf(const QList<qint64>& qsoIds);
    // The county's row of the table as stored (its first, where it has more).
    SavedRow savedRow(const QString& table, qint64 county);
    // The repost of RepostChanged and RepostDeleted (removed: the QSOs are no longer in the log).
    // settled: counties no QSO after the changes' moments shares, whose rows the changed QSOs
    // are offered to as any posting offers them, without a look at what later QSOs left there.
    void repost(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress, bool removed, const QSet<qint64>& settled = {});
    void repostDeletedRows(const ChangedQso& removed, ProgressReporter* progress);
    // The stored QSO comes, in posting order, before a QSO of the log that shares a county (his
    // or mine) or the station with it: logged late, it would find the books as those later QSOs
    // left them. False outside the log (a QSO not stored) and within a repost.
    // Each of its counties is late as well, or settled: no later QSO shares it.
    struct LoggedLate
    {
        bool late = false;
        QSet<qint64> settled;
    };
    // The list of books as a run posts it (see bookPlan).
    struct PlannedBook;
    struct RunPlan;
    // What a run of entries (StartRun to EndRun) knows of one log: the counties and stations a
    // QSO of the run shares with no later QSO, and the latest moment of the run's QSOs there. A
    // QSO of the run at that moment or later comes after every QSO the run stored before it (a
    // new QSO takes the highest ID), so those keys are settled for it as well.
    struct EntryRunKeys
    {
        std::weak_ptr<void> log;
        QByteArray latest;
        bool any = false;
        QSet<qint64> counties;
        QSet<qint64> stations;
        // The YL/OM pair rule's days of each county, told of each QSO the run stores.
        std::unordered_map<qint64, YlomBooks::CountyMobiles> mobiles;
        // The log's list of books as the run posts it, made at its first QSO, and the band and
        // mode pairs of the run's QSOs there, each by its place.
        std::shared_ptr<RunPlan> plan;
        QHash<QPair<QString, QString>, int> bandModes;
    };
    LoggedLate loggedLate(const clsQSO& qso, EntryRunKeys* run = nullptr);
    // The same of a stored QSO in this state, against the QSOs with an ID below holdersBelow;
    // the keys known gives as settled are taken as such without a look.
    LoggedLate loggedLate(qint64 qsoId, const QsoState& self, qint64 holdersBelow, const EntryRunKeys* known = nullptr);
    EntryRunKeys* entryRunKeys();
    bool m_entryRun = false;
    std::unordered_map<const SqliteDatabase*, EntryRunKeys> m_entryRunKeys;
    // In a run that imports: the new QSO is logged late against the QSOs the log held before
    // the import, and is held back for PostHeldImports.
    bool heldBackFromImport(const clsQSO& qso);
    // PostADIF's posting of a QSO that is not held back.
    void postImported(const clsQSO& qso);
    // Credits a QSO logged late: as a QSO come into the log by an edit, its counties and station
    // are posted again from its moment on, in the caller's transaction (a failure is thrown
    // back). Its own posting writes its saved-QSO lines when showDialog.
    void postLoggedLate(const clsQSO& qso, bool showDialog, const LoggedLate& keys);
    // The book's table has a row that names the QSO in one of its slots (either sign).
    bool holdsQso(const BookCatalogue::Book& book, qint64 qsoId);
    // The QSO postLoggedLate is posting, and whether its lines are shown; none otherwise.
    struct LateQso
    {
        qint64 qsoId = 0;
        bool showDialog = false;
        bool posted = false;
        bool ranked = false; // its counties were ranked by their cards again
    };
    std::optional<LateQso> m_late;
    // While PostHeldImports reposts: the QSOs held back that no posting has taken yet.
    QSet<qint64>* m_heldUnposted = nullptr;
    // While PostHeldImports reposts for a caller that makes the card-ranked books again after it.
    bool m_cardRankedMadeAfter = false;
    // The counties of the held QSOs that no QSO with an ID below holdersBelow comes after, in
    // posting order, the earliest held QSO of the county.
    QSet<qint64> settledCounties(const QList<ChangedQso>& held, qint64 holdersBelow);
    // The books the changes of the fields can touch: listed (but Special and Net Control Time),
    // known, with a table, moved by the fields' values before and after (through the rule or
    // the filter; without changes, read by the fields), with the books that go together with
    // one of them.
    QList<const BookCatalogue::Book*> repostBooks(int fields, const QList<ChangedQso>& changes = {});
    // The USA-PA book my self credit goes to without the A arbitration; empty when it does not.
    QString ownUsaPaLetter();
    // While set, a posting offers the QSO to these books only (a repost after a change), each
    // with the counties whose rows the repost took out for it. A row of another county already
    // holds what the QSO gave it; posting the QSO into it again would replay the QSO after later
    // ones (the USA-PA A arbitration would move a later holder out).
    // A QSO reaches a book by its two counties at most, and a repost makes an offer for every QSO
    // it posts again: the books are kept in a list that keeps its room from one QSO to the next,
    // each with its counties in place, so an offer costs no allocation.
    class RepostOffer
    {
    public:
        using Counties = QVarLengthArray<qint64, 2>;
        // The book's counties, the book offered with none where it was not yet.
        Counties& of(const BookCatalogue::Book* book)
        {
            for (auto& [offered, counties] : m_books) {
                if (offered == book)
                    return counties;
            }
            return m_books.emplace_back(book, Counties()).second;
        }
        void offer(const BookCatalogue::Book* book, qint64 county)
        {
            Counties& counties = of(book);
            if (!counties.contains(county))
                counties.append(county);
        }
        const Counties* find(const BookCatalogue::Book* book) const
        {
            for (const auto& [offered, counties] : m_books) {
                if (offered == book)
                    return &counties;
            }
            return nullptr;
        }
        bool contains(const BookCatalogue::Book* book) const { return find(book) != nullptr; }
        bool isEmpty() const { return m_books.empty(); }
        void clear() { m_books.clear(); }

    private:
        std::vector<std::pair<const BookCatalogue::Book*, Counties>> m_books;
    };
    const RepostOffer* m_onlyBooks = nullptr;
    // Whether the book being posted may write the county's rows: always, but in a repost only
    // the rows it took out.
    bool repostReaches(qint64 county) const;
    void needsChanged();
    // The position of [County ID] in each book table of the log that has one, by the table's
    // name in lower case: read again when the log's tables change.
    const QHash<QByteArray, int>& countyColumns();
    void removeCountyEntry(const QString& table);
    // The book's table and the tables its posting writes beside it (the USA-PA books write one
    // another's): what takes a county out of the book takes it out of all of them.
    QStringList tablesTakenWith(const BookCatalogue::Book& book);
    void removeFromSlots(const BookCatalogue::Book& book, const QString& table);
    void removeSeriesEntry(const BookCatalogue::Book& book);
    bool isMyOperationMobileInCounty();

    // Rules of their own kinds; each answers whether it credited.
    bool Post5Star(bool selfCredit);
    bool PostStarXX(bool selfCredit);
    bool Post5Band(int preferenceBand);
    bool Post5Mode(qint64 countyId, qint64 qsoId, const QString& mode);
    bool PostBingoCinco(bool selfCredit);
    bool IsBingoCall();
    bool CallSuffixHasCountyInitial(const QString& call, const QString& county);
    bool PostNthTime(bool selfCredit);
    bool PostListOfCountiesBook();
    bool PostMasterGold();
    bool PostMasterPlatinum(qint64 callId);
    // Mobile Diamond (mobile true) or Double Diamond: my county, then his.
    bool PostDiamond(bool mobile, bool showDialog);
    bool PostCallEntry();
    bool PostYLOM();
    bool HasUSAPAPrefix(const QString& letter);
    bool PostUSAPAPrefix(const QString& letter);
    void PostOwnUSAPAPrefix(const QString& letter);
    void RemoveUSAPAEntry();
    // Writes a QSO (the posted one when 0) into the combined USA-PA book's slot of the letter.
    void PostUSAPASlot(const QString& letter, bool selfCredit, qint64 qsoId = 0);
    void UpdatePolarisGeminiOpen(const QString& book);
    bool PostXmittedCounties(bool show);
    bool PostXmittedCountiesMG();
    bool PostXmittedCountiesMP();
    bool PostXmittedCountiesMD(bool show);
    bool PostXmittedCountiesDD(bool show);
    // The award ID of a series book from the current side's award windows; unchanged when none.
    void setAwardIdFromWindows(const QString& book);

    Session& m_session;
    BookNeeds* m_needs = nullptr;
    // While a delete's repost runs, what it marks for the needs waits for the end, where the
    // needs are told the counties it wrote instead.
    bool m_needsHeld = false;
    bool m_needsChangedHeld = false;
    QHash<QByteArray, int> m_countyColumns;
    qint64 m_countyColumnsSchema = -1;
    SavedQsoList m_ownLines;
    SavedQsoLines* m_lines = &m_ownLines;
    CreditTrace m_creditTrace;

    // Posting state.
    // Dot-free; the name of the PostedName posted (which stays where it is), not a copy of it:
    // a QSO's posting names every book of the list.
    const QString* m_bookName = &NoBookName;
    static const QString NoBookName;
    const BookCatalogue::Book* m_book = nullptr;
    bool m_credited = false;
    bool m_selfCredited = false;
    bool m_calledByName = false;
    qint64 m_countyId = 0;
    qint64 m_awardId = 0;
    QString m_lineSuffix;
    QString m_lastHisHeader;
    QString m_lastMyHeader;
    QString m_selfCreditBuffer;
    QString m_postedContext;
    bool m_posting = false;
    // The saved-QSO lines of the run under way, and whether the run shows them.
    QStringList m_pendingLines;
    bool m_showLines = false;
    // Book tables found missing in this run, and those already told (call|table).
    QStringList m_missingThisRun;
    QSet<QString> m_missingReported;

    // The worked station (in the directory's posting record), looked up at most once per QSO.
    std::optional<qint64> m_cachedCallId;
    struct LookUpKey
    {
        QString call;
        qint64 callId = 0;
        QDate date;
        bool operator==(const LookUpKey&) const = default;
    };
    LookUpKey m_lookUpKey;
    // The combination type of the call last asked by the call-combination books.
    QString m_comboCall;
    QString m_comboType;
    // The directory's filing position of the station looked up; -1: the posting record holds it.
    int m_lookedUpAt = -1;

    // The catalogue's book of a listed name, with its table name in lower case: the catalogue
    // never changes, and posting asks for each listed book once per QSO.
    struct KnownBook
    {
        const BookCatalogue::Book* book = nullptr;
        QString tableLower;
    };
    QHash<QString, KnownBook> m_knownBooks;
    // What PostBook derives from the name it is given (a book or table name), once per name.
    struct PostedName
    {
        QString tableName;
        QString bookName; // dot-free
        QString checkpoint;
        bool byName = false;
        const BookCatalogue::Book* book = nullptr;
    };
    // Held by pointer: what m_named points to stays where it is.
    QHash<QString, std::shared_ptr<const PostedName>> m_postedNames;
    const PostedName& postedName(const QString& book);
    // PostBook of a name already looked up.
    bool postNamed(const PostedName& named, bool showDialog);
    // The name last posted (its table as the dialog names it, the step reached); none before.
    const PostedName* m_named = nullptr;
    QString postedTable() const { return m_named ? m_named->tableName : QString(); }
    QHash<QString, CountyStatements> m_countyStatements;
    // What an open posting run keeps (see PostingRun).
    struct RunMemory;
    struct RunCounties;
    std::unique_ptr<RunMemory> m_run;
    struct RunAward;
    // The station's awards with their earliest dates, read once a run; none outside a run or
    // for a date date() would not give back as it is.
    const RunAward* runAwardsOf(qint64 callId, const QDate& date);
    // The open run's note that the combined USA-PA book holds no empty row (see UsedInA).
    bool* runNoEmptyUsaPaRows();
    // The open run's count and insert of the call-keyed book being posted; none outside a run
    // or for another log.
    struct RunCallBook
    {
        // Counted once, then kept with the run's inserts (the run's only writes to the book).
        std::optional<qint64> stations;
        // Whether the book holds a station, and a station's row written: an insert made only
        // when the station has none is a single row, which needs no journal of its own.
        std::optional<SqliteStatement> holds;
        std::optional<SqliteStatement> insert;
    };
    RunCallBook* runCallBook();
    // The open run's award IDs of the series books found in the windows of the side (the team
    // mate's or the user's); none outside a run.
    QHash<QString, qint64>* runSeriesAwardIds(bool teamMate);
    // The open run's first A entries of the USA-PA counties asked; none outside a run.
    QHash<qint64, std::optional<UsaPaBooks::AEntry>>* runAEntries();
    // Within a run, a QSO above every QSO ID the USA-PA books held when the run first looked can
    // only be in their rows of its own county: the run's postings write a QSO nowhere else.
    bool runQsoInOwnCountyOnly(qint64 qsoId);
    // The county's row of the slot book being posted, with the station of each slot's QSO;
    // empty without a row. An open run keeps the rows it has read or written.
    SlotCreditRules::Row slotRow(qint64 county);
    // The statement texts of a slot book, built once: its row with each slot's station, the
    // update of each slot, and the insert of a row with its first n slots set.
    struct SlotStatements
    {
        QString row;
        std::vector<QString> updates;
        std::vector<QString> inserts;
    };
    const SlotStatements& slotStatements();
    // The statement texts of the slot books, by catalogue book.
    QHash<const BookCatalogue::Book*, SlotStatements> m_slotStatements;
    // Applies the book's slot rule to the county's row and writes the slots it filled; the
    // number written.
    int postSlots(qint64 county, const std::function<int(SlotCreditRules::Row&)>& rule, SlotCreditRules::Row* after = nullptr);
    // The open run's slot rows of the book being posted; none outside a run.
    QHash<qint64, SlotCreditRules::Row>* runStarRows();
    // The open run's copy of the 5 Mode book's rows by county; none outside a run.
    // The QSOs with mobiles of each county, read once while a run posts to the user's log; none
    // outside a run.
    std::unordered_map<qint64, YlomBooks::CountyMobiles>* runCountyMobiles();
    // Whether the YL/OM book holds a county's row, asked once a county while a run posts to
    // the user's log; none outside a run.
    std::unordered_map<qint64, bool>* runYlomRows();
    // What "Xmitted Counties" holds, read once while a run posts to the user's log; none outside
    // a run.
    XmittedCountyBooks::HeldEntries* runXmittedEntries();
    QHash<qint64, QList<std::optional<QString>>>* runFiveModeRows();
    // What the 5 Band book holds of a county: a row, and which slots are free in one of its rows.
    struct FiveBandRow
    {
        bool hasRow = false;
        std::array<bool, 5> free{};
    };
    // The open run's knowledge of the 5 Band book's rows by county; none outside a run or while
    // another log is posted to.
    std::unordered_map<qint64, FiveBandRow>* runFiveBandRows();
    const KnownBook& knownBook(const QString& name);
    // A posting run open on the current call's log.
    bool ownRun() const;
    // The list as it is posted, each book by its name or by its table's name, with its filter:
    // kept by a run of the log's own call (made once a list) and, by its table's name, by a run
    // of entries for each log; made afresh into single otherwise.
    std::vector<PlannedBook>& bookPlan(const std::shared_ptr<colBooks>& books, bool byTable, RunPlan& single);
    // The place of the held QSO's band and mode among the run's pairs (0 outside a run; a run of
    // entries counts each log's pairs apart).
    int bandModePair();
    // The planned book's table is there and its filter takes the held QSO's band and mode
    // (asked once a pair and plan).
    bool plannedTakes(PlannedBook& planned, int pair);

    struct AwardQuestion
    {
        int awardId;
        qint64 callId;
        QDate date;
        bool operator==(const AwardQuestion&) const = default;
    };
    QList<QPair<AwardQuestion, bool>> m_awards;
    // What one QSO's posting asks of many books, answered once while it is posted: the stars a
    // station holds on a day, and the award of a book's name.
    struct PostAnswers
    {
        QList<QPair<QPair<qint64, QDate>, int>> stars;
        QList<QPair<QString, qint64>> awardIds;
    };
    std::optional<PostAnswers> m_postAnswers;

    struct PendingNeed
    {
        QString book;
        QString call;
        qint64 countyId;
        QString band; // the credited QSO's
    };
    QList<PendingNeed> m_pendingNeeds;

    // The statements of posting stay prepared from one QSO to the next on the two logs last
    // posted to, the user's and the team mate's of a posting for both (each is parsed once a
    // session, not once a QSO or a switch of logs); a log's end lets its statements go.
    void keepStatements();
    std::array<KeptStatementReuse, 2> m_keptStatements; // the most recent first

    // Removal state.
    qint64 m_deleteQsoId = 0;
    qint64 m_deleteCountyId = 0;
};
