// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/SpotNeedCheck.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookDates.h"
#include "books/BookFilterRules.h"
#include "books/colFilters.h"
#include "core/RecordRunners.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "needs/NeedBank.h"
#include "needs/NeedCollections.h"
#include "needs/NeedRules.h"
#include "needs/NeedsEngine.h"
#include "platform/Clock.h"
#include "platform/RecordSet.h"

#include <optional>

namespace {

using NeedRules::Station;

// Case and surrounding blanks don't count, so " k1abc" equals "K1ABC". Two blank texts are equal
// too, so a caller for whom a blank call means "none" has to test for that itself.
bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// An empty letter has to be refused first, because QString::startsWith answers true for an empty
// prefix. Only the call is trimmed; the letter is used as given.
bool startsWith(const QString& call, const QString& letter)
{
    return !letter.isEmpty() && call.trimmed().startsWith(letter, Qt::CaseInsensitive);
}

// The level of the highest award of a range held by the date (Award IDs above low, below high).
int levelOf(Session& session, qint64 callId, const QDate& date, int base, int low, int high)
{
    // Both bounds are exclusive, and both award dates are reduced to their day by day_of, so an
    // award dated on the day itself already counts.
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     // "+" keeps the Award ID index out: the station's few awards are found by its Call ID.
                     QStringLiteral("SELECT MAX(+[Award ID]) AS [Top] FROM [Worked all Counties] "
                                    "WHERE +[Award ID] > ? AND +[Award ID] < ? AND [Call ID] = ? AND day_of([Award Date]) <= day_of(?)"),
                     {low, high, callId, date.toString(Qt::ISODate)});
    // MAX over no matching rows still returns one row, holding NULL. The NULL test, not eof, is
    // therefore what catches a station without such an award, and it becomes level 0.
    if (rs.eof() || rs.isNull(QStringLiteral("Top")))
        return 0;
    // The level is the distance of the Award ID from the base: 1003 with base 1000 gives 3, and 75
    // with base 70 gives 5.
    return int(rs.number(QStringLiteral("Top"))) - base;
}

// How many of a county's slots of a slot book hold a QSO with the station.
int slotsHeld(Session& session, const QString& book, int slotCount, qint64 callId, qint64 countyId)
{
    // Builds one query that reads the county's row once and joins the QSO table once per slot, so
    // a single round trip yields the Call ID behind every slot.
    const BookCatalogue::Book* b = BookCatalogue::find(book);
    if (!b)
        return 0;
    QString columns = QStringLiteral("SELECT ");
    QString joins;
    for (int n = 1; n <= slotCount; ++n) {
        // Each alias carries its slot number, as in "q1.[Call ID] AS [Call ID 1]", and the
        // counting loop below reads the columns back by these names. The comma is left out after
        // the last slot, or the SQL would not parse.
        columns += QStringLiteral("q%1.[Call ID] AS [Call ID %1]").arg(n) + (n < slotCount ? QStringLiteral(", ") : QString());
        // The join must be a LEFT JOIN: with an inner join, one empty slot would drop the county's
        // whole row and the filled slots would count as none.
        joins += QStringLiteral(" LEFT JOIN [QSO - Master] AS q%1 ON b.%2 = q%1.[QSO ID]").arg(n).arg(SchemaNames::QuoteColumnName(b->slotColumn(n)));
    }
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     columns + QStringLiteral(" FROM ") + SchemaNames::QuoteTableName(b->table) + QStringLiteral(" AS b") + joins
                         + QStringLiteral(" WHERE b.[County ID] = ?"),
                     {countyId});
    // A county without a row in the book has no slot filled, so the station's whole level is still
    // available there.
    if (rs.eof())
        return 0;
    int held = 0;
    for (int n = 1; n <= slotCount; ++n) {
        const QString field = QStringLiteral("Call ID %1").arg(n);
        // An empty slot comes back as NULL and is passed over before its number is read. A station
        // filling several slots is counted once for each.
        if (!rs.isNull(field) && rs.number(field) == callId)
            ++held;
    }
    return held;
}

// The Call ID of the user, of his team mate or of any call of the directory; -1 when unknown.
qint64 callIdOf(Session& session, const QString& call)
{
    // The user and the team mate are answered from their own record, before the directory is
    // searched.
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    if (same(call, own.CurrentCall()))
        return own.CallID();
    if (same(call, own.TeamMateCall()))
        return own.TeamMateID();
    const auto entry = CountyHunterDirectory::of(session).directory().find(call.trimmed());
    return entry ? entry->CallID() : -1;
}

} // namespace

SpotNeedCheck::SpotNeedCheck(Session& session, NeedsEngine& engine)
    : m_session(session), m_engine(engine)
{
}

namespace {

// What a station of the level can still add in a county: the level less the slots it fills.
int starsLeft(Session& session, int level, qint64 callId, qint64 countyId)
{
    // A level of 0 answers without the slot query. Otherwise level 3 with one slot filled leaves
    // 2; more slots filled than the level gives a negative number, so callers test for > 0.
    return level <= 0 ? 0 : level - slotsHeld(session, QStringLiteral("5 Star"), 5, callId, countyId);
}

int creditsLeft(Session& session, int level, qint64 callId, qint64 countyId)
{
    return level <= 0 ? 0 : level - slotsHeld(session, QStringLiteral("BINGO - Cinco"), 5, callId, countyId);
}

int starXXLeft(Session& session, int level, qint64 callId, qint64 countyId)
{
    if (level <= 0)
        return 0;
    // The logging station must hold 5 Stars (award 42) before Star XX counts for it.
    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    // Decides whose award is looked up. A blank own call counts as the user, so the team mate is
    // chosen only when an own call is set and differs from the current one.
    const bool user = same(session.currentCall(), own.CurrentCall()) || own.CurrentCall().trimmed().isEmpty();
    const qint64 logging = user ? own.CallID() : own.TeamMateID();
    RecordSet rs;
    // This looks at the logging station, not the spotted one, and sets no date limit. No row
    // found, or a negative result, ends with 0 before any slots are counted.
    if (OpenLogRecordset(session, rs, QStringLiteral("SELECT [Award ID] FROM [Worked all Counties] WHERE +[Award ID] = 42 AND [Call ID] = ?"),
                         {logging})
        <= 0)
        return 0;
    return std::max(0, level - slotsHeld(session, QStringLiteral("Star XX"), 20, callId, countyId));
}

// Base and low bound are equal and the bounds are exclusive, so the lowest level found is 1. Star
// levels come from IDs 1001 to 1999, credit levels from 71 to 79.
constexpr int StarBase = 1000, StarLow = 1000, StarHigh = 2000;
constexpr int CreditBase = 70, CreditLow = 70, CreditHigh = 80;

} // namespace

// Being static, this and the next two read the level from the log on each call; the levels
// remembered by awardLevel belong to an object and serve only its own checks.
int SpotNeedCheck::AvailableStars(Session& session, const QDate& date, qint64 callId, qint64 countyId)
{
    return starsLeft(session, levelOf(session, callId, date, StarBase, StarLow, StarHigh), callId, countyId);
}

int SpotNeedCheck::AvailableCredits(Session& session, const QDate& date, qint64 callId, qint64 countyId)
{
    return creditsLeft(session, levelOf(session, callId, date, CreditBase, CreditLow, CreditHigh), callId, countyId);
}

int SpotNeedCheck::AvailableStarsStarXX(Session& session, const QDate& date, qint64 callId, qint64 countyId)
{
    return starXXLeft(session, levelOf(session, callId, date, StarBase, StarLow, StarHigh), callId, countyId);
}

int SpotNeedCheck::awardLevel(qint64 callId, const QDate& date, bool stars)
{
    // A station's award level does not change while one check runs; a pass asks it for many
    // spots and books. The key holds the log read, as a team mate's check reads his.
    const LevelKey key{&m_session.logDb(), callId, date, stars};
    const auto found = m_levels.find(key);
    if (found != m_levels.end())
        return found->second;
    const int level = stars ? levelOf(m_session, callId, date, StarBase, StarLow, StarHigh)
                            : levelOf(m_session, callId, date, CreditBase, CreditLow, CreditHigh);
    // Level 0 is remembered as well, so a station without awards is not queried again. Entries are
    // never removed here: an award logged later is seen only by a new object.
    m_levels.emplace(key, level);
    return level;
}

void SpotNeedCheck::keepStatementsOf(SqliteDatabase& log)
{
    // Logs are told apart by address, and each gets one StatementReuse, held until this object
    // goes. Repeated calls for the same log therefore add nothing.
    for (const auto& kept : m_keptStatements) {
        if (kept.first == &log)
            return;
    }
    m_keptStatements.emplace_back(&log, std::make_unique<SqliteDatabase::StatementReuse>(log));
}

QString SpotNeedCheck::knownModeIn(const QString& mode) const
{
    const QString spotMode = mode.trimmed();
    if (spotMode.isEmpty())
        return {};
    // These two names are tried ahead of the log's mode list in both passes below.
    QStringList known = {QStringLiteral("Amtor"), QStringLiteral("Contestia")};
    for (const clsMode& m : ModeLists::of(m_session).modes.colModes())
        known << m.Mode();
    // A mode of the list by its own name first, else the first the spot's mode holds.
    for (const QString& name : known) {
        // The exact pass must finish before the partial one. With "PSK" listed before "PSK31", a
        // spot in "PSK31" would otherwise stop at "PSK".
        if (same(name, spotMode))
            return name;
    }
    for (const QString& name : known) {
        // Blank names are skipped because each text contains the empty string, which would make a
        // blank entry match whatever the spot's mode is.
        if (!name.trimmed().isEmpty() && spotMode.contains(name.trimmed(), Qt::CaseInsensitive))
            return name;
    }
    return {};
}

bool SpotNeedCheck::CheckSpotNeed(const QString& countyIdText, const QString& band, const QString& mode, const QString& call,
                                  const SpotStations& stations)
{
    const colNeededBooks& books = m_engine.bankOf(call).neededBooks();
    if (books.Count() == 0)
        return false;
    bool isNumber = false;
    // Text that is no number, as well as zero or a negative ID, ends the check before the log is
    // touched.
    const qint64 countyId = countyIdText.trimmed().toLongLong(&isNumber);
    if (!isNumber || countyId <= 0)
        return false;
    AwardBookState& state = AwardBookState::of(m_session);
    // The team mate's filters may be null. Each book is then passed over below and the answer is
    // false.
    const colFilters* filters = NeedCollections::isUsersCall(m_engine, call) ? &state.filters() : state.teamMateFilters();
    // The books' own rules read the log of the call whose needs these are.
    std::optional<ScopedCallSwitch> switched;
    // The optional lives to the end of the function, so the switch covers the whole book loop and
    // is undone on either return. When the call is already current, nothing is switched.
    if (!same(m_session.currentCall(), call))
        switched.emplace(m_session, call, callIdOf(m_session, call));
    // Has to follow the switch, so that logDb() is the log the book rules are about to read.
    keepStatementsOf(m_session.logDb());
    for (const clsNeededBook& listed : books) {
        // A book without a filter takes no QSO, so it takes no spot either.
        const clsFilter* filter = filters ? filters->find(listed.BookName.trimmed()) : nullptr;
        if (!filter)
            continue;
        // "All" anywhere in the filter's band text accepts each band. Otherwise both sides go
        // through bandKey, so they are compared in one notation.
        const bool bandOk = filter->Band().contains(QLatin1String("All"), Qt::CaseInsensitive)
                            || NeedRules::bandKey(filter->Band()) == NeedRules::bandKey(band);
        // Apart from "All", the whole mode name must agree: a filter of "SSB" refuses a spot given
        // as "LSB".
        const bool modeOk = filter->Mode().contains(QLatin1String("All"), Qt::CaseInsensitive) || same(filter->Mode(), mode);
        if (!bandOk || !modeOk)
            continue;
        const colBookNeeds* needs = m_engine.bankOf(call).needsOf(listed.BookName);
        if (!needs)
            continue;
        // A CountyID of 0 marks a county without a need in this book. The book's own rule, which
        // may query the log, runs only after filters and need have let the spot through.
        const clsBookNeed need = needs->Item(countyId);
        if (need.CountyID > 0 && bookMet(listed.BookName, need, band, mode, stations))
            return true;
    }
    return false;
}

bool SpotNeedCheck::bookMet(const QString& bookName, const clsBookNeed& need, const QString& band, const QString& mode,
                            const SpotStations& s)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookName);
    if (!book)
        return false;
    Session& session = m_session;
    const QDate today = session.clock().nowUtc().date();
    const Station first = NeedRules::stationOf(session, s.key1);
    const Station second = NeedRules::stationOf(session, s.key2);
    // Some rules below would judge an absent second station like a real one, so they ask this flag
    // first.
    const bool hasSecond = !s.key2.trimmed().isEmpty();
    // Only the first station falls back to its directory key. An empty log2 stays empty, and the
    // suffix and BINGO tests then leave the second station out.
    const QString log1 = s.log1.isEmpty() ? s.key1 : s.log1;
    const qint64 county = need.CountyID;
    using namespace CountyHunters;

    using BookCatalogue::SpotTest;
    const BookCatalogue::SpotTraits& spot = book->traits().spot;
    switch (spot.test) {
    case SpotTest::Never:
        return false;
    case SpotTest::Always:
        return true;
    case SpotTest::Band:
        return NeedRules::bandKey(book->band) == NeedRules::bandKey(band);
    case SpotTest::OpenBand:
        return NeedRules::bandFits(bookName + need.MiscText, band);
    case SpotTest::OpenMode: {
        const QString known = knownModeIn(mode);
        // The need lists the modes the county already holds, so a mode helps only while it is
        // absent there. A mode that can't be recognised never fills the need.
        return !known.isEmpty() && !NeedRules::listHolds(need.Modes5Mode, known);
    }
    case SpotTest::Mode:
        return same(mode, QLatin1String(spot.mode));
    case SpotTest::ModeType: {
        // The spot's mode as a QSO of it would be logged, then what posting asks of that mode.
        const QString known = knownModeIn(mode);
        return !known.isEmpty() && BookFilterRules::ModeHasType(session.logDb(), known, book->traits().modeType);
    }
    case SpotTest::StarSlots:
        // One station with a slot to spare is enough; when the first has one, the second is not
        // looked up.
        return starsLeft(session, awardLevel(first.callId, today, true), first.callId, county) > 0
               || starsLeft(session, awardLevel(second.callId, today, true), second.callId, county) > 0;
    case SpotTest::CreditSlots:
        return creditsLeft(session, awardLevel(first.callId, today, false), first.callId, county) > 0
               || creditsLeft(session, awardLevel(second.callId, today, false), second.callId, county) > 0;
    case SpotTest::StarXXSlots:
        return starXXLeft(session, awardLevel(first.callId, today, true), first.callId, county) > 0
               || starXXLeft(session, awardLevel(second.callId, today, true), second.callId, county) > 0;
    case SpotTest::BigRig:
        return first.bigRigActive || second.bigRigActive;
    case SpotTest::CountyInitials:
        // Works on the calls as logged rather than the directory keys, since the suffix under test
        // belongs to the logged call.
        return CallSuffixHasCountyInitial(log1, need.County) || (!s.log2.isEmpty() && CallSuffixHasCountyInitial(s.log2, need.County));
    case SpotTest::Bingo:
        return CheckForBINGO(session, first.callId, log1, today, need.County)
               || (!s.log2.isEmpty() && CheckForBINGO(session, second.callId, s.log2, today, need.County));
    case SpotTest::CallCombo:
        return same(first.comboType, book->detail) || same(second.comboType, book->detail);
    case SpotTest::Holds:
        // A book with emptySecond set has its test run on the second station even when the spot
        // names only one.
        return spot.holds(session, first.callId, today) || ((hasSecond || spot.emptySecond) && spot.holds(session, second.callId, today));
    case SpotTest::NoStar: {
        // The series takes stations without a star from its first day on, as posting credits
        // them; a spotted station is out running a county, so his operation is not asked.
        const BookCatalogue::SeriesTraits& series = *book->traits().series;
        // The series opens at 00:00 UTC of its first day: a spot at 23:59 the evening before is
        // refused. An unknown first station (-1) refuses the spot even if the second is known. A
        // book with this test needs its series traits set, as the pointer is followed here.
        if ((series.from && session.clock().nowUtc() < QDateTime(*series.from, QTime(0, 0), Qt::UTC)) || first.callId == -1)
            return false;
        return HasStars(session, first.callId, today) == 0 || (hasSecond && HasStars(session, second.callId, today) == 0);
    }
    case SpotTest::UsaPaPrefix:
        return CheckUSAPANeed(first.currentCall, hasSecond ? second.currentCall : QString(), book->detail, book->name, county);
    case SpotTest::YL:
        return first.isYl || second.isYl;
    case SpotTest::YLOM:
        // Exactly one of the two must be a YL; two YLs or two OMs don't make the pair.
        return hasSecond && first.isYl != second.isYl;
    }
    // Each listed case returns, so only a value outside them gets here. Leaving out a default
    // label lets compilers warn when a new SpotTest has no case.
    return false;
}

bool SpotNeedCheck::CheckUSAPANeed(const QString& call1, const QString& call2, const QString& letter, const QString& book,
                                   qint64 countyId)
{
    // One unknown call refuses the whole spot, even when the other call would fit.
    if (NeedRules::stationOf(m_session, call1).callId == -1 || (!call2.isEmpty() && NeedRules::stationOf(m_session, call2).callId == -1))
        return false;
    // Finds the calls credited in a book for the county through the QSOs its entries point to; the
    // county is taken from the QSO, not from the book's row.
    const auto creditedCalls = [&](const QString& bookName) {
        const BookCatalogue::Book* b = BookCatalogue::find(bookName);
        RecordSet rs;
        if (b)
            OpenLogRecordset(m_session, rs,
                             QStringLiteral("SELECT q.[Call] FROM ") + SchemaNames::QuoteTableName(b->table)
                                 + QStringLiteral(" AS b INNER JOIN [QSO - Master] AS q ON b.[QSO ID] = q.[QSO ID] WHERE q.[County ID] = ?"),
                             {countyId});
        return rs;
    };
    // The unit already has its entry in this book, so no further call is needed there.
    if (creditedCalls(book).recordCount() > 0)
        return false;
    const auto fitsA = [](const QString& call) {
        const QString c = call.trimmed().toUpper();
        // An X anywhere, or a first character other than A, K, N or W, fits the A book: a call
        // starting with V passes, K1ABC does not. The empty test must come first, as at(0) needs a
        // character.
        return !c.isEmpty() && (c.contains(QLatin1Char('X')) || !QStringLiteral("AKNW").contains(c.at(0)));
    };
    // The A book is settled here; what follows concerns the other letters, which must also respect
    // the A book's entry.
    if (same(letter, QStringLiteral("A")))
        return startsWith(call1, letter) || startsWith(call2, letter) || fitsA(call1) || fitsA(call2);

    RecordSet aBook = creditedCalls(QStringLiteral("USA-PA - A"));
    // With no A entry in the county, nothing can clash and the first letter alone decides.
    if (aBook.recordCount() == 0)
        return startsWith(call1, letter) || startsWith(call2, letter);
    aBook.moveFirst();
    const QString credited = aBook.text(QStringLiteral("Call"));
    // A call credited in the A book can't serve this book as well. If it is the first station, the
    // spot is refused without looking at the second.
    if (same(call1, credited))
        return false;
    // A fitting first call answers before the second is compared, so a second call that is
    // credited in the A book does no harm here.
    if (startsWith(call1, letter))
        return true;
    if (!call2.isEmpty() && same(call2, credited))
        return false;
    return startsWith(call2, letter);
}
