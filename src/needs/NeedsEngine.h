// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookNeeds.h"
#include "needs/NeedKinds.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class NeedBank;
class CreditedQsos;
class NeedCounties;
class NeedsLoadStatus;
class Session;
struct CurrentSeriesBooks;
struct SeriesBook;

// The needs engine: loads the needs of every tracked book of a call into that call's bank and
// takes a county out of them when the book engine credits it. Which bank it works on is decided
// by the call it is given: MyCall's is the user's bank, any other the team mate's. The banks
// belong to the session (NeedsState), so a new engine works on the same needs.
class NeedsEngine : public BookNeeds
{
public:
    explicit NeedsEngine(Session& session);
    ~NeedsEngine();

    QString MyCall() const { return m_myCall; }
    void setMyCall(const QString& call) { m_myCall = call; }
    QString CallTM() const { return m_callTM; }
    void setCallTM(const QString& call) { m_callTM = call; }
    // Lets the event loop run after each book of a load with a status list and once at its end.
    void setYieldToEvents(std::function<void()> yield) { m_yield = std::move(yield); }

    // The bank of the call: the user's when it is MyCall (without regard to case).
    NeedBank& bankOf(const QString& call);

    // Loads every tracked book of the call (but those whose names hold "DX", "Special" or "Net
    // Control Time") into the call's bank, in [Book List] order, from the call's own log: the
    // current call is switched to it when it is another and given back on every exit. A book that cannot be loaded (its table missing, say) is left without needs and
    // reported once, with the others, after the load; the other books still load.
    void LoadAllBooksNeeds(const QString& call, NeedsLoadStatus* status = nullptr);
    // Loads one book into its slot of the call's bank, from the current log; returns the number
    // of counties it needs. With addBook, a book that needs any county joins the call's list of
    // needed books. Throws when the book's table is missing or a statement fails.
    int LoadBookNeeds(const QString& bookName, const QString& call, bool addBook);
    // The books that the last LoadAllBooksNeeds could not load, each with why.
    QStringList failedBooks() const { return m_failed; }
    // Brings the user's needs (the call is to be MyCall and the current call) into line with the
    // book rows written since they were loaded, when NeedsState knows every county changed: the
    // needs of those counties in the books of their tables made again as a load makes them, each
    // in the place a load gives it, and the list of needed books made again. The bank is then
    // what LoadAllBooksNeeds would make. False, with the bank to be loaded whole, when the
    // changes are not known or a book cannot be followed.
    bool FollowChangedCounties(const QString& call, NeedsLoadStatus* status = nullptr);

    // The book engine has credited the county in the book for the call: a single-entry book no
    // longer needs it; a slot book's county stays until its last slot is filled, with its text
    // of what is missing brought up to date. A county the book did not need is left alone.
    void RemoveBookNeed(const QString& book, const QString& call, qint64 countyId, const QString& band) override;
    // A QSO left the books: the needs are marked for loading again.
    void NeedsChanged(bool teamMateToo) override;
    // The same, with the counties whose rows were written noted for the load to follow, where
    // the log written is the user's.
    void CountiesChanged(const ChangedCounties& changed, bool teamMateToo) override;

private:
    bool isMyCall(const QString& call) const;
    CurrentSeriesBooks& seriesBooksOf(const QString& call);
    const SeriesBook* currentOfSeries(const QString& call, BookCatalogue::Rule series);
    QStringList fiveBandsOfCurrentCall();
    // The name a load fills the book's slot under (the current book of a series); none when the
    // load leaves the slot as it is (a book of a series that is not the current one, a book shown
    // after BINGO that is not shown yet).
    std::optional<QString> filledAs(const NeedKinds::Kind& kind, const QString& bookName, const QString& call);
    // A book the load leaves empty while its prefix is locked.
    bool locked(const NeedKinds::Kind& kind, const QString& call) const;
    QString needTypeOf(const NeedKinds::Kind& kind, const QString& call) const;
    // The needs of the counties made again in the book's slot.
    void followCounties(const NeedKinds::Kind& kind, const QString& name, const QSet<qint64>& changed, const QString& call);
    QStringList trackedBooks();
    int fill(const NeedKinds::Kind& kind, const QString& table, const QString& bookName, const QString& needType, const QString& call);
    void setOpenFlag(const NeedKinds::Kind& kind, const QString& call);
    void recheck(const NeedKinds::Kind& kind, const QString& table, qint64 countyId, const QString& call);
    void yieldToEvents();
    void reportFailures(const QString& call);
    // What a load reads once for all its books: the county list, read with its first book, and
    // the QSOs the texts name. A book loaded on its own reads them for itself. The county list
    // is kept from one load to the next, and read again only when the rows it comes from changed.
    const NeedCounties& counties();
    CreditedQsos& creditedQsos();
    // Whether the current log holds the table (or a view of its name), without regard to case;
    // a load reads the log's names once for all its books.
    bool hasTable(const QString& table);
    void forgetLoadReads();
    // A whole load or a follow begins: failures forgotten, the book engine told, the status cleared.
    void startLoad(NeedsLoadStatus* status);
    // While alive, the loads share one read of the county list; the reads are forgotten at both ends.
    struct LoadingAll
    {
        NeedsEngine& engine;
        explicit LoadingAll(NeedsEngine& e);
        ~LoadingAll();
    };

    Session& m_session;
    QString m_myCall;
    QString m_callTM;
    std::function<void()> m_yield;
    QStringList m_failed;
    std::unique_ptr<NeedCounties> m_counties;
    QByteArray m_countiesSource; // what m_counties was read from (NeedCounties::sourceOf)
    QByteArray m_countiesVersion; // of the tables m_countiesSource was read from, when read (SqliteDatabase::versionOfTables)
    bool m_countiesChecked = false; // m_counties was checked against its rows in this load
    std::unique_ptr<CreditedQsos> m_creditedQsos;
    std::optional<QSet<QString>> m_tables; // folded to lower case
    bool m_loadingAll = false;
};
