// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookCatalogue.h"
#include "books/clsBook.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/FixedEntryPosting.h"
#include "qso/LoggingState.h"
#include "qso/QsoBookPosting.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/SmallLogTest.h"

#include <ostream>
#include <stdexcept>

// The real book engine behind a hook that counts the QSOs it is given, notes whether a call was
// in the directory at each, and can fail at the nth (and at any delete).
class ProbeBooks : public QsoBookPosting
{
public:
    // Keeps references to the session and to the engine that Open returns, so both must outlive
    // the probe.
    explicit ProbeBooks(Session& session)
        : m_session(session)
        , m_books(clsBook::Open(session))
    {
    }
    void DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress) override
    {
        // Throws before the real engine is called, so a failed delete leaves the book rows as they
        // were.
        if (failDelete)
            throw std::runtime_error("no room to delete");
        m_books.DeleteEntry(qsoId, countyId, progress);
    }
    void RepostDeleted(const ChangedQso& removed, ProgressReporter* progress) override
    {
        if (failDelete)
            throw std::runtime_error("no room to delete");
        m_books.RepostDeleted(removed, progress);
    }
    // Passed on without being counted: posted and failAt concern PostAllInRun alone.
    void PostAll(const clsQSO& qso) override { m_books.PostAll(qso); }
    void EntriesOf(qint64 qsoId, QList<qint64>& counties, bool& station) override { m_books.EntriesOf(qsoId, counties, station); }
    QList<SavedRow> RowsOf(const QList<qint64>& counties, const QList<qint64>& callIds) override { return m_books.RowsOf(counties, callIds); }
    void PutBackRows(const QList<qint64>& counties, const QList<qint64>& callIds, const QList<SavedRow>& rows) override
    {
        m_books.PutBackRows(counties, callIds, rows);
    }
    std::optional<QSet<QString>> BookTables() override { return m_books.BookTables(); }
    void PutBackChangedRows(const QList<SavedRow>& before, const QList<SavedRow>& after) override
    {
        // Putting changed rows back fails under the same flag as the deletes, so a test that sets
        // it blocks this way of undoing too.
        if (failDelete)
            throw std::runtime_error("no room to delete");
        m_books.PutBackChangedRows(before, after);
    }
    void StartRun() override { m_books.StartRun(); }
    void setCreditTrace(CreditTrace trace) override { m_books.setCreditTrace(std::move(trace)); }
    void RunRolledBack() override
    {
        // Counted before the engine is told, so a test can check that a failed run was reported as
        // rolled back.
        ++rolledBack;
        m_books.RunRolledBack();
    }
    // Counts first, then notes the watched call, then perhaps fails. With failAt = 2 the first QSO
    // reaches the engine; the second raises posted to 2, is noted and throws before any of its
    // book rows are written. A third would go through again, since only an exact match fails.
    void PostAllInRun(const clsQSO& qso) override
    {
        ++posted;
        if (!watchedCall.isEmpty())
            watchedCallKnown << CountyHunterDirectory::of(m_session).directory().contains(watchedCall);
        if (posted == failAt)
            throw std::runtime_error("disk I/O error");
        m_books.PostAllInRun(qso);
    }

    int posted = 0;
    // Counted from 1; at 0 no QSO fails, because posted is already 1 at the first comparison.
    int failAt = 0;
    int rolledBack = 0;
    bool failDelete = false;
    // Set this before the run; while it is empty nothing is added to watchedCallKnown.
    QString watchedCall;
    // One entry per QSO given to PostAllInRun, in order, including the one that fails.
    QList<bool> watchedCallKnown;

private:
    Session& m_session;
    clsBook& m_books;
};

// One stored QSO as the tests compare it.
struct StoredQso
{
    QString call;
    qint64 callId;
    qint64 county;
    qint64 myCounty;
    // Compares all four fields, the call with its case, so a row stored under the right call but
    // the wrong Call ID does not match.
    bool operator==(const StoredQso&) const = default;
};
// GoogleTest finds this by its name and argument type and prints readable rows when a comparison
// fails. It is inline because a header may be included in several test sources.
inline void PrintTo(const StoredQso& q, std::ostream* os)
{
    *os << q.call.toStdString() << "/" << q.callId << " at " << q.county << " from " << q.myCounty;
}

// Signed in as K1ABC (IA O'Brien) on the small data set with the directory loaded, every book
// table present, the needs engine set up; KD4XYZ (Dave, 100000) can be made the team mate.
class FixedPostingFixture : public SmallLogTest
{
protected:
    static constexpr const char* Mate = "KD4XYZ";

    // The base class goes first, as the session and clock used below come from it. The user's call
    // and ID are set before the directory is loaded and own() is filled from it, and the book
    // tables are created before the engine is opened.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Ids::AliceCallId);
        CountyHunters::GetAll(session());
        CountyHunters::GetCallInfo(session(), own(), QStringLiteral("K1ABC"));
        addBookTables(db());
        clsBook::Open(session());
        NeedsState::of(session()).engine().setMyCall(QStringLiteral("K1ABC"));
    }

    // Call this before using mateLog(). It creates the mate's log with its own book tables, then
    // enters the mate's call both in own() and in the session, so the two agree; the ID goes into
    // own() only.
    void giveTeamMate()
    {
        FixtureBuilder(t).createLog(QLatin1String(Mate));
        addBookTables(mateLog());
        own().setTeamMateCall(QLatin1String(Mate));
        own().setTeamMateID(Ids::DaveCallId);
        session().setTeamMateCall(QLatin1String(Mate));
    }

    // Takes the log as an argument so that the user's log and the mate's get the same tables, with
    // names and shapes taken from the catalogue.
    static void addBookTables(SqliteDatabase& log)
    {
        for (const BookCatalogue::Book& book : BookCatalogue::all())
            CreateBookTableOfShape(log, book.table, book.shape);
    }

    // W2DEF (Bob) in VA Arlington, 20 m SSB, from my home county, for me.
    static FixedEntryPosting::Entry entry(const QString& first = QStringLiteral("W2DEF"), const QString& second = {},
                                          const QString& names = QStringLiteral("Bob"))
    {
        // A test changes only the fields it is about. Log call and key call start out equal, so a
        // test that needs them to differ must set one afterwards.
        FixedEntryPosting::Entry e;
        e.firstLogCall = first;
        e.firstKeyCall = first;
        e.secondLogCall = second;
        e.secondKeyCall = second;
        e.names = names;
        e.hisCounty = Ids::VaArlington;
        e.myCounty = Ids::IaOBrien;
        // Date and time equal the clock set in SetUp, so the contact takes place "now".
        e.date = QDate(2026, 12, 12);
        e.time = QStringLiteral("15:00");
        e.frequency = QStringLiteral("14.336");
        e.mode = QStringLiteral("SSB");
        e.band = QStringLiteral("20");
        e.rstHis = QStringLiteral("59");
        e.rstMine = QStringLiteral("59");
        e.operationHis = QStringLiteral("M");
        e.operationMine = QStringLiteral("F");
        return e;
    }

    static QList<StoredQso> stored(SqliteDatabase& log)
    {
        QList<StoredQso> rows;
        // Ordered by QSO ID so that a test can compare the whole list, position by position, with
        // the rows it expects.
        RecordSet rs = log.query(QStringLiteral("SELECT [Call], [Call ID], [County ID], [County ID - Mine] FROM [QSO - Master] ORDER BY [QSO ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows << StoredQso{rs.text(QStringLiteral("Call")), rs.number(QStringLiteral("Call ID")), rs.number(QStringLiteral("County ID")),
                              rs.number(QStringLiteral("County ID - Mine"))};
        return rows;
    }
    static int count(SqliteDatabase& log, const QString& table)
    {
        // A table name cannot be a bound parameter, so it is put into the text; pass it without
        // brackets.
        return log.scalar(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(table)).toInt();
    }

    clsCountyHunter& own() { return CountyHunterDirectory::of(session()).own(); }
    colCountyHunters& directory() { return CountyHunterDirectory::of(session()).directory(); }
    SqliteDatabase& mateLog() { return session().logDb(QLatin1String(Mate)); }
};
