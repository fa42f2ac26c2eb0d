// SPDX-License-Identifier: GPL-3.0-or-later
// Users log late: a QSO from a paper log, or one forgotten yesterday, is posted on an entry
// screen after later QSOs of its county or station are in the books. Whatever order the QSOs are
// posted in, every book must hold the rows a Recalculate of the log makes, row for row, and the
// Saved QSO box must list the books the QSO now holds.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/SavedQsoList.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/FixedEntryPosting.h"
#include "qso/clsQSO.h"
#include "reports/cards/clsMRC.h"
#include "BookSnapshot.h"
#include "EveryBookFixture.h"

#include <QRandomGenerator>

#include <functional>
#include <ostream>

namespace back_dated_posting_test {

namespace {

using Ids = FixtureBuilder::Ids;

// One Post To Log of the fixed-station screen.
struct Logged
{
    const char* call;
    qint64 county;
    QDate date;
    const char* time = "12:00";
    const char* band = "20";
    const char* mode = "SSB";
    const char* operationMine = "F";
    const char* operationHis = "M";
    qint64 myCounty = Ids::IaOBrien;
    std::optional<qint64> countyLine = std::nullopt;
};

QDate june(int day)
{
    return QDate(2024, 6, day);
}

struct Case
{
    const char* name;
    // In the order posted: the last one is logged late.
    QList<Logged> posted;
    // Done after every QSO but the last is posted (the QSO IDs so far).
    std::function<void(Session&, const QList<qint64>&)> before = {};
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// A card of the QSO, marked returned as the card screens mark it.
void returnedCard(Session& session, qint64 qsoId, qint64 number)
{
    clsMRC card(session);
    card.setNumber(number);
    card.setQSOID(qsoId);
    card.PostAddNew();
    card.setDateReturned(june(28));
    card.PostReturnedDate();
}

// Stations, counties, bands, modes and operations mixed, posted in an order of their own.
QList<Logged> scrambled(quint32 seed, int count)
{
    static const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
    static const qint64 counties[] = {Ids::VaFairfax, Ids::VaArlington, Ids::MdMontgomery, Ids::IaOsceola};
    static const char* bands[] = {"20", "40", "15", "10", "80"};
    static const char* modes[] = {"SSB", "CW", "RTTY", "FM"};
    static const char* operations[] = {"F", "M", "P"};
    static const char* times[] = {"09:00", "12:00", "15:30"};
    QRandomGenerator random(seed);
    QList<Logged> out;
    for (int i = 0; i < count; ++i) {
        Logged l{calls[random.bounded(3)], counties[random.bounded(4)], QDate(2024, 6, 1).addDays(random.bounded(20))};
        l.time = times[random.bounded(3)];
        l.band = bands[random.bounded(5)];
        l.mode = modes[random.bounded(4)];
        l.operationMine = operations[random.bounded(3)];
        l.operationHis = operations[random.bounded(3)];
        l.myCounty = random.bounded(2) ? Ids::IaOBrien : Ids::IaOsceola;
        out << l;
    }
    return out;
}

const Case Cases[] = {
    {"ADayBeforeTheHolder", {{"W2DEF", Ids::VaFairfax, june(15)}, {"W2DEF", Ids::VaFairfax, june(10)}}},
    {"TheSameDayEarlier", {{"W2DEF", Ids::VaFairfax, june(15), "15:00"}, {"N3GHI", Ids::VaFairfax, june(15), "09:00"}}},
    {"TheSameMomentAsTheHolder", {{"W2DEF", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaFairfax, june(15)}}},
    {"TiedWithTheHolderBeforeALaterQso",
     {{"W2DEF", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaFairfax, june(20), "12:00", "40", "CW"}, {"KD4XYZ", Ids::VaFairfax, june(15)}}},
    {"BeforeTheHolderOnAnotherBand", {{"W2DEF", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaFairfax, june(10), "12:00", "40"}}},
    {"FiveBandSlotsOfOneCounty",
     {{"W2DEF", Ids::VaFairfax, june(12), "12:00", "40"},
      {"N3GHI", Ids::VaFairfax, june(15), "12:00", "20"},
      {"W2DEF", Ids::VaFairfax, june(16), "12:00", "15"},
      {"KD4XYZ", Ids::VaFairfax, june(10), "12:00", "20"}}},
    {"FiveModeSlotsOfOneCounty",
     {{"W2DEF", Ids::VaFairfax, june(12), "12:00", "20", "SSB"},
      {"N3GHI", Ids::VaFairfax, june(15), "12:00", "20", "CW"},
      {"KD4XYZ", Ids::VaFairfax, june(16), "12:00", "20", "RTTY"},
      {"W2DEF", Ids::VaFairfax, june(11), "12:00", "20", "CW"}}},
    {"UsaPaPrefixesOfOneCounty",
     {{"N3GHI", Ids::VaFairfax, june(15)}, {"KD4XYZ", Ids::VaFairfax, june(17)}, {"W2DEF", Ids::VaFairfax, june(10)}}},
    {"StarredStationBeforeItsLaterQso", {{"N3GHI", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaFairfax, june(10), "12:00", "40"}}},
    {"CardRankedHolderKeepsItsCounty",
     {{"N3GHI", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaFairfax, june(10), "12:00", "40"}},
     [](Session& session, const QList<qint64>& ids) { returnedCard(session, ids.first(), 8001); }},
    {"MyTransmittedCountyBeforeItsHolder",
     {{"W2DEF", Ids::VaFairfax, june(15), "12:00", "20", "SSB", "M", "M", Ids::IaOsceola},
      {"N3GHI", Ids::VaArlington, june(10), "12:00", "20", "SSB", "M", "F", Ids::IaOsceola}}},
    {"MobileSelfCreditBeforeItsHolder",
     {{"W2DEF", Ids::IaOsceola, june(15), "12:00", "20", "SSB", "F", "M"},
      {"N3GHI", Ids::VaArlington, june(10), "12:00", "20", "CW", "M", "M", Ids::IaOsceola}}},
    {"AStationsFirstQsoLoggedLate", {{"W2DEF", Ids::VaFairfax, june(15)}, {"W2DEF", Ids::VaArlington, june(10), "12:00", "40", "CW"}}},
    {"ACountyLineLoggedLate",
     {{"W2DEF", Ids::VaFairfax, june(15)}, {"N3GHI", Ids::VaArlington, june(10), "12:00", "20", "SSB", "F", "M", Ids::IaOBrien, Ids::VaFairfax}}},
    {"ADxQsoLoggedLate",
     {{"W2DEF", Ids::VaFairfax, june(15), "12:00", "20", "SSB", "M", "F", Ids::IaOsceola},
      {"KD4XYZ", Ids::DxCounty, june(10), "12:00", "20", "SSB", "M", "F", Ids::IaOsceola}}},
    // YL/OM: N3GHI is a YL, W2DEF is not. A county's pair is the one completed first, whatever
    // the band of the YL worked first, and whatever the QSOs stored after it on its day.
    {"YlOmPairCompletedFirstOnAnotherBand",
     {{"N3GHI", Ids::VaFairfax, june(15), "07:00", "40"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:02", "20"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:04", "20"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:08", "40"}}},
    {"YlOmPairsOfTwoBandsLoggedLate",
     {{"W2DEF", Ids::VaFairfax, june(15), "07:08", "40"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:04", "20"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:02", "20"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:00", "40"}}},
    {"YlOmAnOmLoggedLateBeforeAPairOfItsBand",
     {{"N3GHI", Ids::VaFairfax, june(15), "07:00", "40"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:03", "40"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:05", "20"},
      {"W2DEF", Ids::VaFairfax, june(15), "06:58", "20"}}},
    {"YlOmAPairBrokenByAQsoLoggedLateBetween",
     {{"N3GHI", Ids::VaFairfax, june(15), "07:00", "20"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:09", "20"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:06", "40"},
      {"W2DEF", Ids::VaFairfax, june(15), "07:07", "40"},
      {"N3GHI", Ids::VaFairfax, june(15), "07:04", "20"}}},
    {"ScrambledLogOne", scrambled(1, 40)},
    {"ScrambledLogTwo", scrambled(2, 40)},
    {"ScrambledLogThree", scrambled(3, 60)},
};

class BackDatedPostingTest : public EveryBookFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        EveryBookFixture::SetUp();
        clsBook::of(session()).setSavedQso(&saved);
    }
    void TearDown() override { clsBook::of(session()).setSavedQso(nullptr); }

    // The entry of one Post To Log.
    static FixedEntryPosting::Entry entryOf(const Logged& l)
    {
        FixedEntryPosting::Entry e;
        e.firstLogCall = QLatin1String(l.call);
        e.firstKeyCall = e.firstLogCall;
        e.hisCounty = l.county;
        e.hisCountyLine = l.countyLine;
        e.myCounty = l.myCounty;
        e.date = l.date;
        e.time = QLatin1String(l.time);
        e.frequency = QStringLiteral("14.336");
        e.mode = QLatin1String(l.mode);
        e.band = QLatin1String(l.band);
        e.rstHis = QStringLiteral("59");
        e.rstMine = QStringLiteral("59");
        e.operationHis = QLatin1String(l.operationHis);
        e.operationMine = QLatin1String(l.operationMine);
        return e;
    }

    // Stored and posted as the fixed-station screen's Post To Log does; the QSO IDs stored.
    QList<qint64> post(const Logged& l)
    {
        const FixedEntryPosting::Entry e = entryOf(l);
        const qint64 last = db().scalar(QStringLiteral("SELECT ifnull(max([QSO ID]), 0) FROM [QSO - Master]")).toLongLong();
        saved.clearLines();
        const FixedEntryPosting::Result done = FixedEntryPosting(session(), nullptr).PostEntries({e}, {});
        EXPECT_EQ(done.outcome, FixedEntryPosting::Outcome::Posted) << l.call << " " << l.date.toString(Qt::ISODate).toStdString();
        QList<qint64> ids;
        SqliteStatement st = db().prepare(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [QSO ID] > ? ORDER BY [QSO ID]"));
        st.bindAll({last});
        while (st.step())
            ids << st.value(0).toLongLong();
        return ids;
    }

    // The books a table of the catalogue whose rows name the QSO (either sign).
    QStringList tablesHolding(qint64 qsoId, bool selfCredit)
    {
        QStringList tables;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            QStringList matches;
            for (const QString& column : db().columnNames(b.table)) {
                if (column.startsWith(QLatin1String("QSO ID"), Qt::CaseInsensitive))
                    matches << SchemaNames::QuoteColumnName(column) + QStringLiteral(" = ?1");
            }
            if (matches.isEmpty())
                continue;
            const QVariant held = db().scalar(
                QStringLiteral("SELECT 1 FROM %1 WHERE %2 LIMIT 1").arg(SchemaNames::QuoteTableName(b.table), matches.join(QStringLiteral(" OR "))),
                {selfCredit ? -qsoId : qsoId});
            if (!held.isNull())
                tables << b.table;
        }
        return tables;
    }

    // Posts each run of entries at once and holds the books against Recalculate's at once: a later
    // run's repost of the same counties would put right what an earlier run left wrong.
    void postEachRunAsRecalculateMakesIt(const QList<QList<Logged>>& runs)
    {
        for (qsizetype r = 0; r < runs.size(); ++r) {
            SCOPED_TRACE("run " + std::to_string(r + 1));
            QList<FixedEntryPosting::Entry> entries;
            for (const Logged& l : std::as_const(runs[r]))
                entries << entryOf(l);
            saved.clearLines();
            EXPECT_EQ(FixedEntryPosting(session(), nullptr).PostEntries(entries, {}).outcome, FixedEntryPosting::Outcome::Posted);
            const BookSnapshot::Books posted = BookSnapshot::Of(db());
            recalculate();
            const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
            for (auto it = recalculated.cbegin(); it != recalculated.cend(); ++it)
                EXPECT_EQ(posted.value(it.key()), it.value()) << "book \"" << it.key().toStdString() << "\"";
        }
    }

    SavedQsoList saved;
};

// The box names each single-slot and station-keyed book (but the USA-PA books, which tell
// their own way) the QSO holds for his county, and names none it does not hold.
void expectSavedLinesName(const QStringList& lines, const QString& call, const QStringList& holding)
{
    const QString prefix = QStringLiteral("     Posted: ") + call + QStringLiteral(" to ");
    auto named = [&](const QString& table) {
        return std::any_of(lines.cbegin(), lines.cend(), [&](const QString& l) {
            return l.compare(prefix + table, Qt::CaseInsensitive) == 0 || l.startsWith(prefix + table + QStringLiteral(" - "), Qt::CaseInsensitive);
        });
    };
    for (const QString& table : holding) {
        const BookCatalogue::Book* b = BookCatalogue::find(table);
        const bool plain = (b->kind == BookCatalogue::Kind::SingleSlot && !b->traits().arbitrated) || b->kind == BookCatalogue::Kind::CallKeyed;
        if (plain)
            EXPECT_TRUE(named(table)) << "the box does not name " << table.toStdString() << "\n" << lines.join(QLatin1Char('\n')).toStdString();
    }
    for (const QString& l : lines) {
        if (!l.startsWith(prefix))
            continue;
        const QString rest = l.mid(prefix.size());
        const bool held = std::any_of(holding.cbegin(), holding.cend(), [&](const QString& table) {
            return rest.compare(table, Qt::CaseInsensitive) == 0 || rest.startsWith(table + QStringLiteral(" - "), Qt::CaseInsensitive);
        });
        EXPECT_TRUE(held) << "the box names a book the QSO does not hold: " << l.toStdString();
    }
}

TEST_P(BackDatedPostingTest, EveryBookIsAsRecalculateMakesIt)
{
    const Case& c = GetParam();
    QList<qint64> ids;
    for (qsizetype i = 0; i < c.posted.size(); ++i) {
        if (i + 1 == c.posted.size() && c.before)
            c.before(session(), ids);
        const Logged& l = c.posted.at(i);
        const QList<qint64> stored = post(l);
        ASSERT_FALSE(stored.isEmpty());
        ids << stored;
        SCOPED_TRACE(QStringLiteral("QSO %1 with %2 on %3").arg(stored.first()).arg(QLatin1String(l.call), l.date.toString(Qt::ISODate)).toStdString());
        if (l.county != Ids::DxCounty && !l.countyLine)
            expectSavedLinesName(saved.lines(), QLatin1String(l.call), tablesHolding(stored.first(), false));
    }
    const BookSnapshot::Books posted = BookSnapshot::Of(db());
    recalculate();
    const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
    for (auto it = recalculated.cbegin(); it != recalculated.cend(); ++it)
        EXPECT_EQ(posted.value(it.key()), it.value()) << "book \"" << it.key().toStdString() << "\"";
    // The YL/OM book recalculated on its own reads the log its own way.
    ASSERT_TRUE(BookRebuild(session()).RecreateBook(QStringLiteral("YL/OM")));
    EXPECT_EQ(posted.value(QStringLiteral("YL/OM")), BookSnapshot::Of(db()).value(QStringLiteral("YL/OM"))) << "YL/OM recalculated on its own";
}

INSTANTIATE_TEST_SUITE_P(Orders, BackDatedPostingTest, ::testing::ValuesIn(Cases), [](const auto& info) { return std::string(info.param.name); });

// Entries posted together, as a mobile run posts its grid: each QSO of the run finds the QSOs the
// run stored before it, later or earlier than itself, and the books end as Recalculate makes them.
TEST_F(BackDatedPostingTest, EntriesPostedInOneRunAreAsRecalculateMakesThem)
{
    QList<QList<Logged>> runs = {
        // A YL/OM pair of the run's own QSOs, in time order.
        {{"W2DEF", Ids::VaFairfax, june(15), "12:00"}, {"N3GHI", Ids::VaFairfax, june(15), "12:05"}},
        // The run's later QSOs come before its first: each is logged late against it.
        {{"W2DEF", Ids::VaArlington, june(15), "15:30"},
         {"KD4XYZ", Ids::VaArlington, june(15), "09:00"},
         {"N3GHI", Ids::VaArlington, june(15), "09:05"},
         {"W2DEF", Ids::VaArlington, june(15), "09:08", "20", "SSB", "F", "M", Ids::IaOsceola}},
        // Back to the moment of the run's first QSO, after an earlier one.
        {{"KD4XYZ", Ids::MdMontgomery, june(16), "12:00", "40", "CW"},
         {"N3GHI", Ids::MdMontgomery, june(16), "11:55", "40", "CW"},
         {"W2DEF", Ids::MdMontgomery, june(16), "12:00", "40", "CW"}},
    };
    const QList<Logged> mixed = scrambled(4, 48);
    for (qsizetype i = 0; i < mixed.size(); i += 6)
        runs << mixed.mid(i, 6);
    postEachRunAsRecalculateMakesIt(runs);
}

// A run of entries on several bands and modes passes each QSO through each book's band and mode
// filter as a QSO posted alone does: books filtered to a band or a mode of one QSO of the run take
// that QSO and none of the others, and every run ends with the books Recalculate makes.
TEST_F(BackDatedPostingTest, EntriesOfOneRunPassEachBooksFilterAsRecalculateDoes)
{
    clsSettings& settings = session().userSettings();
    const QString call = session().currentCall();
    settings.SaveBookFilter(call, QStringLiteral("5 Mode"), clsSettings::FilterKind::Band, QStringLiteral("40"));
    settings.SaveBookFilter(call, QStringLiteral("Mobile To Mobile"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    settings.SaveBookFilter(call, QStringLiteral("5 Band"), clsSettings::FilterKind::Mode, QStringLiteral("SSB"));
    settings.SaveBookFilter(call, QStringLiteral("20 Meters"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    settings.SaveBookFilter(call, QStringLiteral("USA - QRP"), clsSettings::FilterKind::Band, QStringLiteral("20"));
    AwardBookState::of(session()).filter().LoadFilters(session());

    QList<QList<Logged>> runs = {
        // Each QSO on a pair of its own: the first one's pair passes filters the others fail.
        {{"W2DEF", Ids::VaFairfax, june(15), "09:00", "40", "SSB", "M", "M"},
         {"N3GHI", Ids::VaArlington, june(15), "09:05", "20", "CW", "M", "M"},
         {"KD4XYZ", Ids::MdMontgomery, june(15), "09:10", "20", "SSB", "M", "M"},
         {"W2DEF", Ids::IaOsceola, june(15), "09:15", "40", "CW", "M", "M"}},
        // The same pairs again, in another order, and back to the first.
        {{"N3GHI", Ids::VaFairfax, june(16), "10:00", "20", "CW", "F", "M"},
         {"KD4XYZ", Ids::VaArlington, june(16), "10:05", "40", "SSB", "F", "M"},
         {"W2DEF", Ids::MdMontgomery, june(16), "10:10", "20", "CW", "F", "M"}},
    };
    const QList<Logged> mixed = scrambled(9, 36);
    for (qsizetype i = 0; i < mixed.size(); i += 6)
        runs << mixed.mid(i, 6);
    postEachRunAsRecalculateMakesIt(runs);
    // The filtered books hold QSOs, so the filters were asked.
    for (const char* table : {"Book - 5 Mode", "Book - 5 Band", "Book -  20 Meters", "Book - Mobile To Mobile"})
        EXPECT_GT(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(SchemaNames::QuoteTableName(QLatin1String(table)))).toLongLong(), 0) << table;
}

// The QSO logged late takes the county from the later holder in the books that keep a county's
// first QSO, and the box lists them.
TEST_F(BackDatedPostingTest, TheQsoLoggedLateTakesTheCountyAndTheBoxSaysSo)
{
    const qint64 later = post({"W2DEF", Ids::VaFairfax, june(15)}).first();
    const qint64 earlier = post({"N3GHI", Ids::VaFairfax, june(10)}).first();
    for (const char* table : {"Book -  20 Meters", "Book - 5 Band"}) {
        SCOPED_TRACE(table);
        const QStringList columns = db().columnNames(QLatin1String(table));
        const QString first = columns.contains(QStringLiteral("QSO ID")) ? QStringLiteral("[QSO ID]") : QStringLiteral("[QSO ID - 1]");
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE [County ID] = ?").arg(first, SchemaNames::QuoteTableName(QLatin1String(table))),
                              {Ids::VaFairfax})
                      .toLongLong(),
                  earlier);
    }
    EXPECT_NE(later, earlier);
    EXPECT_TRUE(saved.lines().contains(QStringLiteral("     Posted: N3GHI to Book -  20 Meters"))) << saved.lines().join(QLatin1Char('\n')).toStdString();
}

// A QSO stored before another of the same moment comes first in the posting order, by its QSO
// ID: posted after that one, it is logged late and takes the county from it.
TEST_F(BackDatedPostingTest, AQsoOfTheSameMomentWithALowerIdPostedLaterIsLoggedLate)
{
    // Stored first and not posted yet, as a QSO the store holds until its posting.
    clsQSO first;
    first.setLogDate(june(15));
    first.setLogTime(QStringLiteral("12:00"));
    first.setFrequency(QStringLiteral("14.336"));
    first.setMode(QStringLiteral("SSB"));
    first.setBand(QStringLiteral("20"));
    first.setRSTHis(QStringLiteral("59"));
    first.setRSTMine(QStringLiteral("59"));
    first.setOperationHis(QStringLiteral("M"));
    first.setOperationMine(QStringLiteral("F"));
    first.setQRP(QStringLiteral("No"));
    first.setBigRig(QStringLiteral("No"));
    first.setLogCall(QStringLiteral("N3GHI"));
    first.setCallID(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("N3GHI"))->CallID());
    first.setCountyIDHis(Ids::VaFairfax);
    first.setCountyIDMine(Ids::IaOBrien);
    first.AddNew(session());
    const qint64 second = post({"W2DEF", Ids::VaFairfax, june(15)}).first();
    ASSERT_GT(second, first.QSOID());

    clsBook::of(session()).PostAll(first);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book -  20 Meters] WHERE [County ID] = ?"), {Ids::VaFairfax}).toLongLong(),
              first.QSOID());
    const BookSnapshot::Books posted = BookSnapshot::Of(db());
    recalculate();
    const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
    for (auto it = recalculated.cbegin(); it != recalculated.cend(); ++it)
        EXPECT_EQ(posted.value(it.key()), it.value()) << "book \"" << it.key().toStdString() << "\"";
}

} // namespace

} // namespace back_dated_posting_test
