// SPDX-License-Identifier: GPL-3.0-or-later
#include "RebuildFixture.h"

#include <algorithm>

namespace single_slot_rebuild_test {

namespace {

// Checks that rebuilding a book from the stored log gives the entries that posting the same QSOs
// gives. The tests store or post QSOs, call RecreateBook for one book or RecreateBookAll for a
// run, and compare the book's pairs of county and QSO ID with the expected ones. A negative ID
// marks self credit for my own county. Several tests go through a table of cases and empty the log
// before each, while the books keep their old entries until the next rebuild replaces them. The
// books listed here are those compared with a full posting replay.
const QStringList ReplayedBooks{QStringLiteral(" 40 Meters"), QStringLiteral(" 20 Meters"), QStringLiteral(" 70 CM"), QStringLiteral("Mobile To Mobile"),
                                QStringLiteral("YL"), QStringLiteral("Call Combo - 1x2"), QStringLiteral("Call Combo - 2x1"), QStringLiteral("USA - Digital")};

// Sets up the replayed books plus USA - QRP, which the filter test needs. Tests about other books
// call useBooks again with their own list.
class SingleSlotRebuildTest : public RebuildTest
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        useBooks(ReplayedBooks + QStringList{QStringLiteral("USA - QRP")});
    }
    // Saves the filter through the session as well as setting it, so it is stored under the book's
    // name before a rebuild starts.
    void setFilter(const QString& book, const QString& band, const QString& mode)
    {
        clsFilter& f = books().filter();
        f.setBook(book);
        f.setBand(band);
        f.setMode(mode);
        f.SaveFilterSettings(session());
    }
};

// Posting is the reference here: the log is posted once, the resulting books are remembered, and
// each book is then spoiled and rebuilt. The QSOs are chosen so that order and the self credit
// rules decide who gets a county.
TEST_F(SingleSlotRebuildTest, ARebuildGivesTheBookThatPostingTheLogInDateOrderGives)
{
    // I am a mobile YL; Mobile To Mobile counts only 40 m.
    directory().own().setIsYl(true);
    setFilter(QStringLiteral("Mobile To Mobile"), QStringLiteral("40"), QStringLiteral("All"));
    const Qso logged[] = {
        // The last day without self credit.
        {.call = "K1AB", .callId = 0, .date = QDate(2017, 2, 15), .operationHis = "M", .operationMine = "M"},
        {.call = "KA1B", .callId = 0, .his = Ids::MdMontgomery, .date = QDate(2017, 2, 16), .mode = "RTTY", .operationHis = "M", .operationMine = "M"},
        {.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::VaArlington, .date = QDate(2018, 1, 1), .band = "20", .mode = "SSB", .operationHis = "M",
         .operationMine = "M"},
        // No county, an independent city: nothing for his side, my county is taken already.
        {.his = Ids::DxCounty, .date = QDate(2018, 2, 1), .operationMine = "M"},
        {.call = "K1AB", .callId = 0, .his = Ids::CityWashington, .date = QDate(2018, 3, 1), .band = "20", .operationHis = "M", .operationMine = "M"},
        // Both of us in one county: his credit comes first and stays positive.
        {.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::IaOsceola, .mine = Ids::IaOsceola, .date = QDate(2019, 1, 1), .operationHis = "M",
         .operationMine = "M"},
        // Portable earns no self credit; an earlier QSO already holds Fairfax.
        {.call = "KA1B", .callId = 0, .mine = Ids::MdPrinceGeorges, .date = QDate(2019, 1, 2), .operationHis = "M", .operationMine = "P"},
        {.call = "K1AB", .callId = 0, .his = Ids::FlMiamiDade, .mine = Ids::SdOglalaLakota, .date = QDate(2020, 1, 1), .band = "70CM", .mode = "FM",
         .operationHis = "M", .operationMine = "M"},
        // The same day as an earlier QSO, earlier in the day: it is met first.
        {.call = "KA1B", .callId = 0, .his = Ids::AkFirst, .date = QDate(2020, 1, 1), .time = "08:00", .band = "70CM", .mode = "FM", .operationHis = "M",
         .operationMine = "F"},
    };
    // Posted in the order of their day and time, as they would have been logged.
    QList<Qso> ordered(std::begin(logged), std::end(logged));
    // Times compare as text, which works because they are zero-padded hours and minutes. On 1
    // January 2020 the 08:00 QSO, listed last, moves ahead of the K1AB one. The stable sort leaves
    // QSOs with equal day and time in their listed order.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Qso& a, const Qso& b) {
        return a.date != b.date ? a.date < b.date : QString::fromLatin1(a.time) < QString::fromLatin1(b.time);
    });
    for (const Qso& q : ordered)
        post(q);

    QHash<QString, Entries> posted;
    for (const QString& book : ReplayedBooks) {
        posted.insert(book, entries(book));
        // Overwrites the book with made-up QSO IDs, so a rebuild that did nothing, or only added
        // entries, would fail the comparison below.
        fill(book, {{Ids::AkFirst, 999}, {Ids::VaFairfax, 998}});
    }
    // Two empty books would compare equal and prove nothing, so these three must hold entries from
    // posting.
    ASSERT_FALSE(posted.value(QStringLiteral(" 40 Meters")).isEmpty());
    ASSERT_FALSE(posted.value(QStringLiteral("YL")).isEmpty());
    ASSERT_FALSE(posted.value(QStringLiteral(" 70 CM")).isEmpty());

    for (const QString& book : ReplayedBooks) {
        SCOPED_TRACE(book.toStdString());
        EXPECT_TRUE(rebuild.RecreateBook(book));
        EXPECT_EQ(entries(book), posted.value(book));
    }
}

TEST_F(SingleSlotRebuildTest, SelfCreditCarriesTheNegatedQsoIdWhenPostingWouldGiveIt)
{
    struct Case
    {
        const char* book;
        Qso qso;
        bool ownYl;
        bool selfCredit;
    } cases[] = {
        {" 40 Meters", {.date = QDate(2017, 2, 16), .operationMine = "M"}, false, true},
        {" 40 Meters", {.date = QDate(2017, 2, 15), .operationMine = "M"}, false, false},
        {" 40 Meters", {.date = QDate(2017, 2, 16), .operationMine = "F"}, false, false},
        {"USA - Digital", {.date = QDate(2017, 2, 16), .mode = "RTTY", .operationMine = "M"}, false, true},
        {"YL", {.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(2017, 2, 16), .operationHis = "M", .operationMine = "M"}, false, false},
        {"YL", {.call = "N3GHI", .callId = Ids::CarolCallId, .date = QDate(2017, 2, 16), .operationHis = "M", .operationMine = "M"}, true, true},
    };
    for (const Case& c : cases) {
        const QString book = QLatin1String(c.book);
        SCOPED_TRACE(book.toStdString() + " " + c.qso.date.toString(Qt::ISODate).toStdString() + " " + c.qso.operationMine + (c.ownYl ? " YL" : ""));
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        directory().own().setIsYl(c.ownYl);
        const qint64 id = store(c.qso);

        ASSERT_TRUE(rebuild.RecreateBook(book));
        Entries expected{{Ids::VaFairfax, id}};
        // Self credit comes first in the list because entries are compared in county order. A
        // stored QSO with ID 5 would give O'Brien with -5, then Fairfax with 5.
        if (c.selfCredit)
            expected.prepend({Ids::IaOBrien, -id});
        EXPECT_EQ(entries(book), expected);
    }
}

// The shape is the number of characters before and after the first digit. K12B is 1x2, since "2B"
// follows the first digit. Case and asterisks do not count, so k1ab and K*1A*B are taken as K1AB.
// VE3A looks like a 2x1 but belongs to no book, and K1ABCD has one letter too many after the
// digit.
TEST_F(SingleSlotRebuildTest, ACallComboBookTakesOnlyCallsOfItsShape)
{
    // A run sorts the log's calls once for all the combo books, a lone rebuild selects in SQL:
    // both give each call to the book of its shape alone.
    const QStringList comboBooks{QStringLiteral("Call Combo - 1x2"), QStringLiteral("Call Combo - 1x3"), QStringLiteral("Call Combo - 2x1"),
                                 QStringLiteral("Call Combo - 2x2"), QStringLiteral("Call Combo - 2x3")};
    useBooks(comboBooks);
    QList<BookRebuild::RecalculationRow> rows;
    for (const QString& book : comboBooks)
        rows << BookRebuild::RecalculationRow::of(book, QStringLiteral("All"), QStringLiteral("All"));
    struct Case
    {
        const char* call;
        const char* book; // nullptr: none of them
    } cases[] = {{"K1AB", "Call Combo - 1x2"},   {"KA1B", "Call Combo - 2x1"},  {"KAB1", nullptr},
                 {"VE3A", nullptr},              {"K1ABC", "Call Combo - 1x3"}, {"KA1BC", "Call Combo - 2x2"},
                 {"WA1BCD", "Call Combo - 2x3"}, {"k1ab", "Call Combo - 1x2"},  {"K*1A*B", "Call Combo - 1x2"},
                 {"K1ABCD", nullptr},            {"K12B", "Call Combo - 1x2"},  {"", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        const qint64 id = store({.call = c.call, .callId = 0});
        // Both ways must give the same result from the same log. The second pass starts with the
        // books the run has just filled, so it also shows that a lone rebuild does not double an
        // entry.
        for (const bool run : {true, false}) {
            SCOPED_TRACE(run ? "in a run" : "on its own");
            if (run) {
                ASSERT_EQ(rebuild.RecreateBookAll(rows), BookRebuild::Outcome::Rebuilt);
            } else {
                for (const QString& book : comboBooks)
                    ASSERT_TRUE(rebuild.RecreateBook(book));
            }
            // Every combo book is checked, not just the expected one, so a call credited to two
            // shapes fails too.
            for (const QString& book : comboBooks) {
                const bool credited = c.book && book == QLatin1String(c.book);
                const Entries expected = credited ? Entries{{Ids::VaFairfax, id}} : Entries{};
                EXPECT_EQ(entries(book), expected) << book.toStdString();
            }
        }
    }
}

// Each QSO but the first misses on one point: CW fails the phone filter, three have a county value
// that earns no credit, and the last is not QRP.
TEST_F(SingleSlotRebuildTest, OnlyCountiesAndQsosThatPassTheFilterAreCredited)
{
    setFilter(QStringLiteral("USA - QRP"), QStringLiteral("All"), QStringLiteral("Phone (All)"));
    const qint64 phone = store({.his = Ids::VaArlington, .mode = "SSB", .qrp = true});
    store({.his = Ids::VaFairfax, .mode = "CW", .qrp = true});
    for (const qint64 county : {qint64(Ids::NoCounty), qint64(Ids::CityWashington), qint64(Ids::DxCounty)})
        store({.his = county, .mode = "SSB", .qrp = true});
    store({.his = Ids::MdMontgomery, .mode = "SSB", .qrp = false});

    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("USA - QRP")));
    EXPECT_EQ(entries(QStringLiteral("USA - QRP")), (Entries{{Ids::VaArlington, phone}}));
    // The name may carry the "Book - " prefix; the entries are still found under " 40 Meters".
    ASSERT_TRUE(rebuild.RecreateBook(QStringLiteral("Book -  40 Meters")));
    // Arlington, Fairfax and Montgomery. The filter belongs to USA - QRP, so the CW QSO and the
    // one without QRP count here.
    EXPECT_EQ(entries(QStringLiteral(" 40 Meters")).size(), 3);
}

// Outer spaces, inner spaces and case make no difference: " 20  " counts as 20, and "70CM" and "70
// cm" are one band. A tab is not trimmed, and "20M" is no known band text, so both stay out of
// every book.
TEST_F(SingleSlotRebuildTest, ABandBookTakesTheSameStoredBandsInARunAsOnItsOwn)
{
    // A run tests the band in memory, a lone rebuild in SQL: the two must agree on every text.
    const QStringList bandBooks{QStringLiteral(" 20 Meters"), QStringLiteral("  2 Meters"), QStringLiteral(" 70 CM"), QStringLiteral("1.25 Meters")};
    useBooks(bandBooks);
    struct Case
    {
        const char* stored;
        const char* book; // nullptr: none of them
    } cases[] = {{"20", " 20 Meters"}, {" 20  ", " 20 Meters"}, {"2", "  2 Meters"},     {"70CM", " 70 CM"}, {"70 cm", " 70 CM"},
                 {"1.25", "1.25 Meters"}, {"20\t", nullptr},     {"20M", nullptr},       {"", nullptr}};
    QList<BookRebuild::RecalculationRow> rows;
    for (const QString& book : bandBooks)
        rows << BookRebuild::RecalculationRow::of(book, QStringLiteral("All"), QStringLiteral("All"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        const qint64 id = store({});
        // Written straight into the column, so the rebuild reads exactly the text of the case,
        // spaces and tab included.
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = ? WHERE [QSO ID] = ?"), {QString::fromLatin1(c.stored), id});
        for (const bool run : {true, false}) {
            SCOPED_TRACE(run ? "in a run" : "on its own");
            if (run) {
                ASSERT_EQ(rebuild.RecreateBookAll(rows), BookRebuild::Outcome::Rebuilt);
            } else {
                for (const QString& book : bandBooks)
                    ASSERT_TRUE(rebuild.RecreateBook(book));
            }
            for (const QString& book : bandBooks) {
                const bool credited = c.book && book == QLatin1String(c.book);
                const Entries expected = credited ? Entries{{Ids::VaFairfax, id}} : Entries{};
                EXPECT_EQ(entries(book), expected) << book.toStdString();
            }
        }
    }
}

} // namespace

// A Big Rig mark is the user's (set on the QSO or brought by an import), whether or not the
// directory lists the station as a big rig: a rebuild of the book reads the marks and keeps them,
// and credits those of listed stations, as posting does.
TEST_F(SingleSlotRebuildTest, BigRigMarksSurviveARebuildOfTheBigRigBook)
{
    // Credit needs both a mark on the QSO and a directory listing of the station. W2DEF has both,
    // the first N3GHI QSO has only the mark, and the second N3GHI QSO has no mark.
    useBooks({QStringLiteral("Big Rig")});
    const qint64 listed = store({.call = "W2DEF", .callId = Ids::BobCallId, .his = Ids::VaFairfax});
    const qint64 unlisted = store({.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::MdMontgomery});
    store({.call = "N3GHI", .callId = Ids::CarolCallId, .his = Ids::VaArlington});
    // Clears whatever marks storing may have made, so that exactly the two inserted next exist.
    log().exec(QStringLiteral("DELETE FROM [QSO - Big Rig]"));
    for (const qint64 id : {listed, unlisted})
        log().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {id});

    EXPECT_TRUE(rebuild.RecreateBook(QStringLiteral("Big Rig")));
    // The inner query sorts the IDs before they are joined, which gives one text to compare. Both
    // marks must still be there, including that of the unlisted station.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT group_concat([QSO ID]) FROM (SELECT [QSO ID] FROM [QSO - Big Rig] ORDER BY [QSO ID])")).toString(),
              QStringLiteral("%1,%2").arg(listed).arg(unlisted));
    EXPECT_EQ(entries(QStringLiteral("Big Rig")), (Entries{{Ids::VaFairfax, listed}}));
    // Once the directory lists the station, its marked QSO counts too.
    common().exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 0)"), {Ids::CarolCallId});
    EXPECT_TRUE(rebuild.RecreateBook(QStringLiteral("Big Rig")));
    // Arlington stays out although its station is now listed, because that QSO has no mark.
    EXPECT_EQ(entries(QStringLiteral("Big Rig")), (Entries{{Ids::MdMontgomery, unlisted}, {Ids::VaFairfax, listed}}));
}

} // namespace single_slot_rebuild_test
