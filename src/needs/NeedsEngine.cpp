// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsEngine.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/QsoText.h"
#include "qso/clsQSO.h"
#include "needs/BookNeedRows.h"
#include "needs/CreditedQsos.h"
#include "needs/NeedBank.h"
#include "needs/NeedCounties.h"
#include "needs/NeedQueries.h"
#include "needs/NeedsLoadStatus.h"
#include "needs/NeedsState.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <limits>
#include <optional>
#include <sqlite3.h>
#include <stdexcept>

namespace {

using BookCatalogue::Rule;
using NeedKinds::Query;

// Tracked books but those that never have needs, in [Book List] order.
const QString TrackedBooks = QStringLiteral("SELECT [Book Name] FROM [Book List] WHERE %1"
                                            " AND instr(lower([Book Name]), lower(?)) = 0"
                                            " AND instr(lower([Book Name]), lower(?)) = 0"
                                            " AND instr(lower([Book Name]), lower(?)) = 0"
                                            " ORDER BY [Sort Code], [Book Name] COLLATE NOCASE");

} // namespace

NeedsEngine::NeedsEngine(Session& session)
    : m_session(session)
{
}

NeedsEngine::~NeedsEngine() = default;

bool NeedsEngine::isMyCall(const QString& call) const
{
    return call.compare(m_myCall, Qt::CaseInsensitive) == 0;
}

NeedBank& NeedsEngine::bankOf(const QString& call)
{
    NeedsState& state = NeedsState::of(m_session);
    return isMyCall(call) ? state.userBank() : state.teamMateBank();
}

CurrentSeriesBooks& NeedsEngine::seriesBooksOf(const QString& call)
{
    AwardBookState& books = AwardBookState::of(m_session);
    return isMyCall(call) ? books.currentSeriesBooks() : books.teamMateSeriesBooks();
}

const SeriesBook* NeedsEngine::currentOfSeries(const QString& call, Rule series)
{
    const BookCatalogue::SeriesTraits* traits = BookCatalogue::traitsOf(series).series;
    if (!traits || (!isMyCall(call) && !traits->teamMate))
        return nullptr;
    return &(seriesBooksOf(call).*(traits->current));
}

QStringList NeedsEngine::fiveBandsOfCurrentCall()
{
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    const QString current = m_session.currentCall();
    QString ownCall = own.CurrentCall().trimmed();
    if (ownCall.isEmpty())
        ownCall = m_session.userCall();
    const clsSettings& settings = m_session.userSettings();
    QStringList bands;
    const bool user = QsoText::same(current, ownCall);
    const bool mate = !user && !own.TeamMateCall().trimmed().isEmpty() && QsoText::same(current, own.TeamMateCall());
    for (int n = 1; n <= 5; ++n)
        bands << (user ? settings.PreferenceBandN(n) : mate ? settings.PreferenceBandNTM(n) : QString());
    return bands;
}

NeedsEngine::LoadingAll::LoadingAll(NeedsEngine& e)
    : engine(e)
{
    engine.forgetLoadReads();
    engine.m_loadingAll = true;
}

NeedsEngine::LoadingAll::~LoadingAll()
{
    engine.m_loadingAll = false;
    engine.forgetLoadReads();
}

void NeedsEngine::yieldToEvents()
{
    if (m_yield)
        m_yield();
}

// --- Loading ---

void NeedsEngine::startLoad(NeedsLoadStatus* status)
{
    m_failed.clear();
    // The session's engine is the one the book engine tells of its credits.
    if (&NeedsState::of(m_session).engine() == this) {
        if (clsBook* books = clsBook::find(m_session))
            books->setNeeds(this);
    }
    if (status) {
        status->clear();
        status->addLine(QStringLiteral("Reloading Needs for Book:"));
        yieldToEvents();
    }
}

void NeedsEngine::LoadAllBooksNeeds(const QString& call, NeedsLoadStatus* status)
{
    startLoad(status);

    bankOf(call).renewNeededBooks();
    // A team mate without a log of his own has no needs; no empty log is made for him.
    if (!isMyCall(call) && !QFileInfo::exists(m_session.logPath(call))) {
        m_failed << QStringLiteral("Every book: there is no log of ") + call;
        reportFailures(call);
        return;
    }
    // Each call's needs come from his own log.
    std::optional<ScopedCallSwitch> switched;
    if (m_session.currentCall().compare(call, Qt::CaseInsensitive) != 0) {
        const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
        qint64 callId = -1;
        if (QsoText::same(call, own.CurrentCall()))
            callId = own.CallID();
        else if (QsoText::same(call, own.TeamMateCall()))
            callId = own.TeamMateID();
        else if (const auto entry = CountyHunterDirectory::of(m_session).directory().find(call))
            callId = entry->CallID();
        switched.emplace(m_session, call, callId);
    }

    // One read of the county list serves every book of the call; the next load reads it again.
    const LoadingAll loading(*this);
    for (const QString& name : trackedBooks()) {
        try {
            LoadBookNeeds(name, call, true);
        } catch (const std::exception& error) {
            // One book that cannot be read keeps none of its needs; the others still load.
            m_failed << QStringLiteral("Book - ") + name.trimmed() + QStringLiteral(": ") + QString::fromUtf8(error.what());
        }
        if (status) {
            status->addLine(name);
            yieldToEvents();
        }
    }
    switched.reset();
    yieldToEvents();

    if (isMyCall(call) && m_failed.isEmpty())
        NeedsState::of(m_session).userBankLoaded();
    reportFailures(call);
}

QStringList NeedsEngine::trackedBooks()
{
    RecordSet books;
    OpenLogRecordset(m_session, books, TrackedBooks.arg(BookLists::TrackedCondition()),
                     {QStringLiteral("Net Control Time"), QStringLiteral("Special"), QStringLiteral("DX")});
    QStringList names;
    for (books.moveFirst(); !books.eof(); books.moveNext())
        names << books.text(QStringLiteral("Book Name"));
    return names;
}

bool NeedsEngine::FollowChangedCounties(const QString& call, NeedsLoadStatus* status)
{
    NeedsState& state = NeedsState::of(m_session);
    const std::optional<BookNeeds::ChangedCounties>& known = state.changedCounties();
    if (!known || !isMyCall(call) || m_session.currentCall().compare(call, Qt::CaseInsensitive) != 0)
        return false;
    const BookNeeds::ChangedCounties changed = *known;
    startLoad(status);
    const LoadingAll loading(*this);
    NeedBank& bank = bankOf(call);
    QStringList needed;
    try {
        // One read lock for every book's rows and the QSOs their texts name (nothing is written).
        Transaction reading(m_session.logDb());
        for (const QString& name : trackedBooks()) {
            const std::optional<NeedKinds::Kind> kind = NeedKinds::of(name);
            if (!kind)
                continue;
            const auto written = changed.constFind(kind->book->table.toUtf8().toLower());
            if (kind->query == Query::OpenFlag) {
                if (written != changed.constEnd())
                    setOpenFlag(*kind, call);
                continue;
            }
            const std::optional<QString> filled = filledAs(*kind, name, call);
            if (!filled)
                continue;
            if (locked(*kind, call))
                continue;
            if (written != changed.constEnd()) {
                if (!hasTable(kind->book->table))
                    throw std::runtime_error("the log has no table [" + kind->book->table.toStdString() + "]");
                followCounties(*kind, *filled, *written, call);
                if (status) {
                    status->addLine(name);
                    yieldToEvents();
                }
            }
            // As a load lists it: when its needs, made now or at the load, are any.
            if (bank.slot(kind->slot).Count() - 1 > 0)
                needed << *filled;
        }
        reading.commit();
    } catch (const std::exception&) {
        return false;
    }
    if (bank.neededBooks().names() != needed) {
        bank.renewNeededBooks();
        for (const QString& name : std::as_const(needed))
            bank.neededBooks().Add(name);
    }
    state.userBankLoaded();
    yieldToEvents();
    return true;
}

void NeedsEngine::followCounties(const NeedKinds::Kind& kind, const QString& name, const QSet<qint64>& changed, const QString& call)
{
    const QString& table = kind.book->table;
    const QString needType = needTypeOf(kind, call);
    colBookNeeds& needs = bankOf(call).slot(kind.slot);
    m_session.setCurrentConnection(m_session.logPath());
    // The placeholder stands at the end where the county list does not place it; a book whose
    // rows of County ID 0 changed, and a kind not read against the county list, are made whole.
    if (!BookNeedRows::serves(kind) || changed.contains(0)) {
        bankOf(call).renewSlot(kind.slot);
        fill(kind, table, name, needType, call);
        return;
    }
    const NeedCounties& list = counties();
    std::vector<qint64> ids(changed.cbegin(), changed.cend());
    const BookNeedRows rows(m_session.logDb(), kind, table, list, creditedQsos(), &ids);
    NeedQueries::LoadTexts loadTexts(kind, kind.book->traits().preferenceBandSlots ? fiveBandsOfCurrentCall() : QStringList());
    // A county's place in the order the load files the needs in: the list's, or by state and
    // county name for the 5 Mode book; past every county for one the list does not hold.
    std::vector<int> rankOf;
    if (kind.query == Query::FiveMode) {
        const std::vector<int>& order = list.byStateAndName();
        rankOf.assign(order.size(), 0);
        for (int r = 0; r < int(order.size()); ++r)
            rankOf[size_t(order[size_t(r)])] = r;
    }
    const auto rank = [&](qint64 id) {
        const int at = list.indexOf(id);
        if (at < 0)
            return std::numeric_limits<int>::max();
        return rankOf.empty() ? at : rankOf[size_t(at)];
    };
    QSet<qint64> stillNeeded;
    const std::vector<QString>& texts = *list.texts();
    for (int i = 0; i < rows.size(); ++i) {
        const NeedCounties::County& county = rows.county(i);
        if (stillNeeded.contains(county.id))
            continue;
        stillNeeded.insert(county.id);
        const NeedQueries::Texts made = loadTexts.of(BookNeedRows::Row(rows, i));
        if (needs.setTexts(county.id, made.misc, made.modes, made.calls))
            continue;
        // Before the first need that the load files after it.
        const int place = rank(county.id);
        int at = 0;
        while (at < needs.Count() && rank(needs.countyIdAt(at)) < place)
            ++at;
        needs.Insert(at, county.id,
                     colBookNeeds::Fields{texts[county.countyText], texts[county.stateText], texts[county.countText], name, needType, made.misc,
                                          made.modes, made.calls});
    }
    for (const qint64 id : changed) {
        if (!stillNeeded.contains(id))
            needs.Remove(id);
    }
}

void NeedsEngine::reportFailures(const QString& call)
{
    if (m_failed.isEmpty())
        return;
    m_session.prompt().tell(m_session.appTitle(),
                            QStringLiteral("The needs of ") + call + QStringLiteral(" could not be loaded:\n\n") + m_failed.join(QLatin1Char('\n'))
                                + QStringLiteral("\n\nWhat is listed shows no needs until it is put right."),
                            Prompt::Icon::Exclamation);
}

int NeedsEngine::LoadBookNeeds(const QString& bookName, const QString& call, bool addBook)
{
    const std::optional<NeedKinds::Kind> kind = NeedKinds::of(bookName);
    if (!kind)
        return 0;
    const BookCatalogue::Book& book = *kind->book;
    if (kind->query == Query::OpenFlag) {
        setOpenFlag(*kind, call);
        return 0;
    }

    const std::optional<QString> name = filledAs(*kind, bookName, call);
    if (!name)
        return 0;

    bankOf(call).renewSlot(kind->slot);
    if (locked(*kind, call))
        return 0;
    if (!hasTable(book.table))
        throw std::runtime_error("the log of " + call.toStdString() + " has no table [" + book.table.toStdString() + "]");

    const int needed = fill(*kind, book.table, *name, needTypeOf(*kind, call), call);
    if (needed > 0 && addBook)
        bankOf(call).neededBooks().Add(*name);
    return needed;
}

std::optional<QString> NeedsEngine::filledAs(const NeedKinds::Kind& kind, const QString& bookName, const QString& call)
{
    const BookCatalogue::Book& book = *kind.book;
    QString name = bookName;
    if (kind.series) {
        // Only the call's current book of the series has needs; another leaves the slot as it was.
        const SeriesBook* current = currentOfSeries(call, book.rule);
        if (!current || current->awardName.trimmed().isEmpty() || BookCatalogue::find(current->awardName) != &book)
            return std::nullopt;
        name = current->awardName;
    }
    if (book.traits().needs.shown == BookCatalogue::NeedsShown::AfterBingo) {
        const SeriesBook* bingo = currentOfSeries(call, Rule::Bingo);
        if ((bingo && QsoText::same(bingo->awardName, QStringLiteral("BINGO"))) || (!isMyCall(call) && !QsoText::same(call, m_callTM)))
            return std::nullopt;
    }
    return name;
}

bool NeedsEngine::locked(const NeedKinds::Kind& kind, const QString& call) const
{
    const BookCatalogue::Book& book = *kind.book;
    const ProgramFlags& flags = CountyHunterDirectory::of(m_session).flags();
    const char* lockable = book.traits().lockableDetail;
    return lockable && book.detail == QLatin1String(lockable) && (isMyCall(call) ? flags.APrefixLocked : flags.APrefixLockedTeamMate);
}

QString NeedsEngine::needTypeOf(const NeedKinds::Kind& kind, const QString& call) const
{
    if (const char* mates = kind.book->traits().needs.teamMateType; mates && !isMyCall(call))
        return QLatin1String(mates);
    return kind.needType;
}

const NeedCounties& NeedsEngine::counties()
{
    if (!m_countiesChecked) {
        // The rows are read again only when their tables may have changed since they were.
        SqliteDatabase& log = m_session.logDb();
        QByteArray version = log.versionOfTables(NeedCounties::sourceTables());
        if (!m_counties || version.isEmpty() || version != m_countiesVersion) {
            QByteArray source = NeedCounties::sourceOf(log);
            if (!m_counties || source != m_countiesSource) {
                m_counties = std::make_unique<NeedCounties>(log);
                m_countiesSource = std::move(source);
            }
            m_countiesVersion = std::move(version);
        }
        m_countiesChecked = true;
    }
    return *m_counties;
}

CreditedQsos& NeedsEngine::creditedQsos()
{
    if (!m_creditedQsos)
        m_creditedQsos = std::make_unique<CreditedQsos>();
    return *m_creditedQsos;
}

bool NeedsEngine::hasTable(const QString& table)
{
    if (!m_loadingAll)
        return m_session.logDb().tableExists(table);
    if (!m_tables) {
        m_tables.emplace();
        SqliteStatement names = m_session.logDb().prepare(QStringLiteral("SELECT name FROM main.sqlite_master WHERE type IN ('table','view')"));
        while (names.step())
            m_tables->insert(SqliteText::noCaseKey(names.text(0)));
    }
    return m_tables->contains(SqliteText::noCaseKey(table));
}

void NeedsEngine::forgetLoadReads()
{
    // The county list stays, to be checked against its rows by the next load.
    m_countiesChecked = false;
    m_creditedQsos.reset();
    m_tables.reset();
}

int NeedsEngine::fill(const NeedKinds::Kind& kind, const QString& table, const QString& bookName, const QString& needType, const QString& call)
{
    colBookNeeds& needs = bankOf(call).slot(kind.slot);
    m_session.setCurrentConnection(m_session.logPath());
    NeedQueries::LoadTexts loadTexts(kind, kind.book->traits().preferenceBandSlots ? fiveBandsOfCurrentCall() : QStringList());
    const auto add = [&](qint64 id, const QString& county, const QString& state, const QString& countyCount, const NeedQueries::Row& row) {
        // A county a book table holds twice is one need.
        if (needs.contains(id))
            return;
        const NeedQueries::Texts texts = loadTexts.of(row);
        needs.Add(id, {county, state, countyCount, bookName, needType, texts.misc, texts.modes, texts.calls});
    };

    QString placeholderCount;
    if (BookNeedRows::serves(kind)) {
        // The book's table read once against the load's county list; one read lock serves the
        // table and the credited QSOs looked up for the texts (nothing is written).
        struct Lone
        {
            NeedsEngine& engine;
            // A book loaded on its own keeps nothing of what it read for the next.
            ~Lone()
            {
                if (!engine.m_loadingAll)
                    engine.forgetLoadReads();
            }
        } lone{*this};
        Transaction reading(m_session.logDb());
        const NeedCounties& list = counties();
        const BookNeedRows rows(m_session.logDb(), kind, table, list, creditedQsos());
        // The county texts of the load are kept once for all its books.
        needs.shareTexts(list.texts());
        needs.reserve(rows.size() + 1);
        // The counties the table holds no row of all lack the same: their texts are made once.
        std::optional<NeedQueries::Texts> notInTable;
        NeedQueries::Texts inTable;
        for (int i = 0; i < rows.size(); ++i) {
            const NeedCounties::County& county = rows.county(i);
            // A county a book table holds twice is one need.
            if (needs.contains(county.id))
                continue;
            const NeedQueries::Texts* texts = &inTable;
            if (rows.inTable(i)) {
                inTable = loadTexts.of(BookNeedRows::Row(rows, i));
            } else {
                if (!notInTable)
                    notInTable = loadTexts.of(BookNeedRows::Row(rows, i));
                texts = &*notInTable;
            }
            needs.Add(county.id, colBookNeeds::SharedFields{county.countyText, county.stateText, county.countText, bookName, needType,
                                                            texts->misc, texts->modes, texts->calls});
        }
        reading.commit();
    } else {
        // The rows are stepped straight from the statement into the needs, by column position.
        SqliteStatement rows = m_session.logDb().prepare(NeedQueries::statement(kind, table));
        const auto column = [&rows](const char* name) {
            for (int i = 0; i < rows.columnCount(); ++i) {
                if (qstrcmp(sqlite3_column_name(rows.handle(), i), name) == 0)
                    return i;
            }
            throw std::runtime_error(std::string("the needs statement gives no column ") + name);
        };
        const int countyId = column("County ID");
        const int countyName = column("County");
        const int state = column("State ID");
        const int count = column("County Count");
        bool more = rows.step();
        if (kind.query == Query::CountyList) {
            if (!more)
                return 0;
            placeholderCount = rows.value(count).toString().trimmed();
            if (placeholderCount.isEmpty()) {
                // The county counts of these lists come with the master; without them there is
                // nothing to show.
                if (kind.book->name.startsWith(QLatin1String("Native American"))) {
                    m_session.prompt().tell(m_session.appTitle(),
                                            QStringLiteral("Warning, before proceeding with any other screens, go to 'Tools' and do: \n"
                                                           "Step 2 - Download Master\nStep 3 - Update From Master"),
                                            Prompt::Icon::Critical);
                    yieldToEvents();
                }
                return 0;
            }
        }
        const NeedQueries::StatementRow row(rows);
        // The county counts repeat state by state: each distinct one is made once.
        QHash<qint64, QString> counts;
        for (; more; more = rows.step()) {
            const QVariant countyCount = rows.value(count);
            QString countText;
            if (countyCount.typeId() == QMetaType::LongLong) {
                auto it = counts.constFind(countyCount.toLongLong());
                if (it == counts.constEnd())
                    it = counts.insert(countyCount.toLongLong(), countyCount.toString());
                countText = *it;
            } else {
                countText = countyCount.toString();
            }
            add(rows.value(countyId).toLongLong(), rows.value(countyName).toString(), rows.value(state).toString(), countText, row);
        }
    }
    // The placeholder answers for every county that is not needed; a book that holds County ID
    // 0 itself, or a county list, gets one here.
    if (!needs.contains(qint64(0))) {
        clsBookNeed none;
        none.County = QStringLiteral("None");
        none.State = QStringLiteral("DX");
        none.CountyCount = placeholderCount;
        none.BookName = bookName;
        none.NeedType = needType;
        needs.Add(std::move(none), qint64(0));
    }
    return needs.Count() - 1;
}

void NeedsEngine::setOpenFlag(const NeedKinds::Kind& kind, const QString& call)
{
    SqliteDatabase& log = m_session.logDb();
    if (!hasTable(kind.book->table))
        throw std::runtime_error("the log of " + call.toStdString() + " has no table [" + kind.book->table.toStdString() + "]");
    const qint64 rows = log.scalar(NeedQueries::statement(kind, kind.book->table)).toLongLong();
    ProgramFlags& flags = CountyHunterDirectory::of(m_session).flags();
    const bool user = isMyCall(call);
    if (kind.book->detail == QLatin1String("1001"))
        (user ? flags.PolarisOpen : flags.PolarisOpenTeamMate) = rows < 1000;
    else
        (user ? flags.GeminiOpen : flags.GeminiOpenTeamMate) = rows < 150;
}

// --- Removal ---

void NeedsEngine::RemoveBookNeed(const QString& book, const QString& call, qint64 countyId, const QString& band)
{
    NeedBank& bank = bankOf(call);
    // A book that had no needs at the last load is never touched.
    if (countyId <= 0 || !bank.neededBooks().holds(book))
        return;
    const std::optional<NeedKinds::Kind> kind = NeedKinds::of(book);
    if (!kind || kind->slot.isEmpty())
        return;
    colBookNeeds& needs = bank.slot(kind->slot);
    const QString key = QString::number(countyId);
    // A county the book did not need stays so; the placeholder is never written to.
    if (!needs.contains(countyId))
        return;
    // A load that follows changed counties makes this one again, as a whole load would word it.
    if (isMyCall(call))
        NeedsState::of(m_session).noteNeedsTouched({{kind->book->table.toUtf8().toLower(), {countyId}}});

    switch (kind->query) {
    case Query::SingleEntry:
    case Query::FirstSlot:
    case Query::CountyList:
    case Query::OpenFlag:
        needs.Remove(key);
        break;
    case Query::FiveSlot:
        if (kind->book->traits().preferenceBandSlots) {
            // The band just credited leaves the text; nothing left means the county is complete.
            const clsBookNeed need = needs.Item(countyId);
            const QString text = NeedQueries::withoutBand(need.MiscText, band.trimmed());
            if (text.contains(QLatin1String("()")))
                needs.Remove(key);
            else
                needs.setTexts(countyId, text, need.Modes5Mode, need.CallsStarXX);
        } else {
            recheck(*kind, kind->book->table, countyId, call);
        }
        break;
    case Query::FiveMode:
        if (countyId < 9999)
            recheck(*kind, kind->book->table, countyId, call);
        break;
    case Query::StarXX:
        recheck(*kind, kind->book->table, countyId, call);
        break;
    }
}

void NeedsEngine::recheck(const NeedKinds::Kind& kind, const QString& table, qint64 countyId, const QString& call)
{
    colBookNeeds& needs = bankOf(call).slot(kind.slot);
    const QString key = QString::number(countyId);
    try {
        RecordSet rows;
        OpenLogRecordset(m_session, rows, NeedQueries::statement(kind, table, true), {countyId});
        if (rows.recordCount() == 0) {
            needs.Remove(key);
            return;
        }
        rows.moveFirst();
        const NeedQueries::Texts texts = NeedQueries::recheckTextsOf(kind, rows);
        needs.setTexts(countyId, texts.misc, texts.modes, texts.calls);
    } catch (const std::exception& error) {
        // The credit is stored already: the needs are marked for loading again, and the
        // failure is reported as the needs', not the posting's.
        NeedsState::of(m_session).setReloadNeeds(true);
        clsErrorHandler& reporter = m_session.errorHandler();
        reporter.setModuleName(QStringLiteral("RemoveBookNeed"));
        reporter.setMessageCodeError(QStringLiteral("Book - ") + kind.book->name.trimmed());
        reporter.setCurrentError(error);
        reporter.ReportCodeError();
    }
}

void NeedsEngine::NeedsChanged(bool)
{
    NeedsState::of(m_session).setReloadNeeds(true);
}

void NeedsEngine::CountiesChanged(const ChangedCounties& changed, bool teamMateToo)
{
    // Only the user's own log feeds the bank that follows its counties.
    if (!isMyCall(m_session.currentCall())) {
        NeedsChanged(teamMateToo);
        return;
    }
    NeedsState::of(m_session).noteChangedCounties(changed);
}
