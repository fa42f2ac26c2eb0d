// SPDX-License-Identifier: GPL-3.0-or-later
// The entry edits of the View/Edit Book screen: delete, add, replace and shift, each one
// transaction, and the needs loaded again afterwards.
#include "BookGridFixture.h"

#include "core/clsSettings.h"
#include "needs/BookEntryEdits.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"

namespace book_entry_edits_test {

namespace {

// Runs the entry edits on book tables filled by hand, then reads the rows back from the log to see
// what each edit left. Books with slots keep one row per county with a QSO ID in each filled slot;
// other books keep one row per entry, so the fixture has a reader for each kind. An edit asks its
// question during the call, so the expected answer is queued before it. Most edits here are
// checked in the tables alone, while one test also follows the needs engine.
class BookEntryEditsTest : public BookGridTest
{
protected:
    // Tells two cases apart: an empty list means the county has no row, while a row with empty
    // slots gives null values. The book must be in the catalogue and have at least count slots.
    QList<QVariant> slotsOf(const QString& book, qint64 county, int count)
    {
        const BookCatalogue::Book* b = BookCatalogue::find(book);
        QList<QVariant> values;
        RecordSet rs = log().query(QStringLiteral("SELECT * FROM %1 WHERE [County ID] = ?").arg(table(book)), {county});
        if (rs.recordCount() == 0)
            return values;
        rs.moveFirst();
        for (int n = 1; n <= count; ++n)
            values << rs.value(b->slotColumn(n));
        return values;
    }
    // The order is fixed in the query so that lists compare reliably. A county without entries
    // gives an empty list.
    QList<qint64> entriesOf(const QString& book, qint64 county)
    {
        QList<qint64> ids;
        RecordSet rs = log().query(QStringLiteral("SELECT [QSO ID] FROM %1 WHERE [County ID] = ? ORDER BY [QSO ID]").arg(table(book)), {county});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.value(0).toLongLong();
        return ids;
    }
    BookEntryEdits edits{t.session()};
};

// Writes expected slots briefly: 0 stands for an empty slot and becomes a null value, and other
// numbers become 64-bit IDs. For example, ids({1, 0}) is QSO 1 followed by an empty slot.
QList<QVariant> ids(std::initializer_list<int> values)
{
    QList<QVariant> list;
    for (int v : values)
        list << (v == 0 ? QVariant() : QVariant(qint64(v)));
    return list;
}

TEST_F(BookEntryEditsTest, DeletingASlotEntryEmptiesItsSlotInTheSelectedCountyOnly)
{
    struct Case
    {
        const char* name;
        const char* book;
        QList<qint64> before;
        qint64 entry;
        QList<QVariant> after; // empty: the county's row is gone
    };
    const Case cases[] = {
        {"slot 2 of 5 closes the gap", "5 Star", {1, 2, 3, 4, 5}, 2, ids({1, 3, 4, 5, 0})},
        {"the only slot takes the row", "5 Star", {0, 0, 7}, 7, {}},
        {"BINGO - Cinco closes its gap too", "BINGO - Cinco", {1, 2, 3}, 1, ids({2, 3, 0, 0, 0})},
        {"5 Mode", "5 Mode", {4, 5, 6}, 5, ids({4, 6, 0, 0, 0})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Two cases use the 5 Star book, so the table is emptied first; otherwise the rows of the
        // earlier case would still be there.
        log().exec(QStringLiteral("DELETE FROM %1").arg(table(QLatin1String(c.book))));
        fillSlots(QLatin1String(c.book), DeKent, c.before);
        // The same QSO ID in another county's row is not this entry.
        fillSlots(QLatin1String(c.book), DeSussex, {c.entry});
        t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this entry"), Prompt::Yes);
        // The entry carries the plain table name with its "Book - " prefix, while the SQL in this
        // fixture goes through table().
        BookEntry entry{.bookTable = QStringLiteral("Book - ") + QLatin1String(c.book), .countyId = DeKent, .entryQsoId = c.entry};
        EXPECT_TRUE(edits.DeleteBookEntry(entry));
        // In the first case, removing 2 from 1, 2, 3, 4, 5 moves the later IDs down and leaves
        // slot 5 empty. In the second, 7 was alone in slot 3, so the whole row goes and the list
        // is empty.
        EXPECT_EQ(slotsOf(QLatin1String(c.book), DeKent, 5), c.after);
        EXPECT_EQ(slotsOf(QLatin1String(c.book), DeSussex, 1), ids({int(c.entry)}));
    }
}

TEST_F(BookEntryEditsTest, DeletingAUsaPaEntryEmptiesTheLetterSlotAndTheLetterBook)
{
    // A USA-PA contact is kept twice: in the county's combined row and in the book of its letter.
    // Both are filled here because a deletion has to clear both.
    fillSlots(QStringLiteral("USA-PA"), DeKent, {11, 12});
    entry(QStringLiteral("USA-PA - A"), DeKent, 11);
    entry(QStringLiteral("USA-PA - K"), DeKent, 12);
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes);
    EXPECT_TRUE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - USA-PA"), .countyId = DeKent, .entryQsoId = 12, .paLetter = QStringLiteral("K")}));
    EXPECT_EQ(slotsOf(QStringLiteral("USA-PA"), DeKent, 4), ids({11, 0, 0, 0}));
    EXPECT_TRUE(entriesOf(QStringLiteral("USA-PA - K"), DeKent).isEmpty());
    EXPECT_EQ(entriesOf(QStringLiteral("USA-PA - A"), DeKent), QList<qint64>{11});

    // The last letter takes the combined row with it.
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes);
    // This time the entry names the letter's book instead of the combined one, and the combined
    // row must still follow. QSO 11 was its last filled slot, so the row is removed rather than
    // left empty.
    EXPECT_TRUE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - USA-PA - A"), .countyId = DeKent, .entryQsoId = 11, .paLetter = QStringLiteral("A")}));
    EXPECT_TRUE(slotsOf(QStringLiteral("USA-PA"), DeKent, 4).isEmpty());
}

TEST_F(BookEntryEditsTest, EntriesWithoutASlotNameAreRefusedAndKept)
{
    clsSettings& settings = session().userSettings();
    // The position in this list is the slot number, so 20 is slot 4, and that is where QSO 9 is
    // put below.
    const QStringList bands{"160", "80", "40", "20", "15"};
    for (int n = 1; n <= 5; ++n)
        settings.setPreferenceBandN(n, bands[n - 1]);
    fillSlots(QStringLiteral("5 Band"), DeKent, {0, 0, 0, 9});
    fillSlots(QStringLiteral("USA-PA"), DeKent, {11});

    // The question comes first and the refusal after it, so a "Yes" alone does not mean that
    // something was deleted.
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes).expectTell(QStringLiteral("is none of your five 5 Band bands"));
    // QSO 9 is in the row, but its slot is found through the band, and 17 is none of the five. The
    // edit therefore returns false and leaves slot 4 filled.
    EXPECT_FALSE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - 5 Band"), .countyId = DeKent, .entryQsoId = 9, .entryBand = QStringLiteral("17")}));
    EXPECT_EQ(slotsOf(QStringLiteral("5 Band"), DeKent, 5), ids({0, 0, 0, 9, 0}));

    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes).expectTell(QStringLiteral("has no prefix letter"));
    // No letter is given, so there is nothing to name the slot or the letter's book, and the entry
    // stays.
    EXPECT_FALSE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - USA-PA"), .countyId = DeKent, .entryQsoId = 11}));
    EXPECT_EQ(slotsOf(QStringLiteral("USA-PA"), DeKent, 1), ids({11}));

    // The band of the entry names its slot.
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes);
    EXPECT_TRUE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - 5 Band"), .countyId = DeKent, .entryQsoId = 9, .entryBand = QStringLiteral("20")}));
    EXPECT_TRUE(slotsOf(QStringLiteral("5 Band"), DeKent, 5).isEmpty());
}

// This book can hold several rows for one county, so the deletion must match the QSO ID as well as
// the county. Matching the county alone would take QSO 2 too.
TEST_F(BookEntryEditsTest, XmittedCountiesKeepTheCountysOtherEntry)
{
    entry(QStringLiteral("Xmitted Counties"), DeKent, 1);
    entry(QStringLiteral("Xmitted Counties"), DeKent, 2);
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes);
    EXPECT_TRUE(edits.DeleteBookEntry({.bookTable = QStringLiteral("Book - Xmitted Counties"), .countyId = DeKent, .entryQsoId = 1}));
    EXPECT_EQ(entriesOf(QStringLiteral("Xmitted Counties"), DeKent), QList<qint64>{2});
}

TEST_F(BookEntryEditsTest, ReplaceAnsweredNoOrRefusedByTheRuleKeepsTheEntry)
{
    // The replacement rule judges the contact itself, so these QSOs are really stored, not just
    // numbered. QSO 2 is on 40 and fails for the 20 meters book; QSO 3 is on 20 and passes.
    qso({.id = 1, .hisCounty = DeKent, .band = "20"});
    qso({.id = 2, .hisCounty = DeKent, .date = "2021-01-01", .band = "40"});
    qso({.id = 3, .hisCounty = DeKent, .date = "2022-01-01", .band = "20"});
    entry(QStringLiteral(" 20 Meters"), DeKent, 1);
    // The two spaces in the table name are right: the book's name begins with a space.
    const BookEntry refused{.bookTable = QStringLiteral("Book -  20 Meters"), .countyId = DeKent, .entryQsoId = 1, .replacementQsoId = 2};

    // Answering "No" ends the edit before any message about the rule, although QSO 2 would have
    // been refused. Declined and Refused are separate outcomes, and both keep QSO 1.
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to replace this entry"), Prompt::No);
    EXPECT_EQ(edits.ReplaceBookEntry(refused), BookEntryEdits::ReplaceOutcome::Declined);
    EXPECT_EQ(entriesOf(QStringLiteral(" 20 Meters"), DeKent), QList<qint64>{1});

    t.prompt().expectAsk(QStringLiteral("replace this entry"), Prompt::Yes)
        .expectTell(QStringLiteral("This Contact is not a valid contact for your 'Book -  20 Meters'"));
    EXPECT_EQ(edits.ReplaceBookEntry(refused), BookEntryEdits::ReplaceOutcome::Refused);
    EXPECT_EQ(entriesOf(QStringLiteral(" 20 Meters"), DeKent), QList<qint64>{1});

    BookEntry accepted = refused;
    accepted.replacementQsoId = 3;
    t.prompt().expectAsk(QStringLiteral("replace this entry"), Prompt::Yes);
    EXPECT_EQ(edits.ReplaceBookEntry(accepted), BookEntryEdits::ReplaceOutcome::Replaced);
    // The new ID takes the place of the old one: the county still has a single entry, now QSO 3.
    EXPECT_EQ(entriesOf(QStringLiteral(" 20 Meters"), DeKent), QList<qint64>{3});
}

TEST_F(BookEntryEditsTest, AfterDeletingTheCountyIsNeededAgainAndAddingTakesItOut)
{
    qso({.id = 1, .hisCounty = DeKent, .band = "20"});
    entry(QStringLiteral(" 20 Meters"), DeKent, 1);
    NeedsEngine& engine = NeedsState::of(session()).engine();
    engine.setMyCall(QStringLiteral("K1ABC"));
    // The needs are loaded while the entry already exists, so Kent starts out as not needed. The
    // test does not load them again, so later changes must come from the edits.
    engine.LoadBookNeeds(QStringLiteral(" 20 Meters"), QStringLiteral("K1ABC"), true);
    // The book's needs are looked up afresh on each call, because an edit loads them again and an
    // older pointer might no longer be valid. A book without needs counts as not needed.
    const auto needed = [&] {
        const colBookNeeds* needs = engine.bankOf(QStringLiteral("K1ABC")).needsOf(QStringLiteral(" 20 Meters"));
        return needs && needs->contains(QString::number(DeKent));
    };
    ASSERT_FALSE(needed());

    // Both IDs are 1, so the same value can serve to delete the entry and then to add it back.
    const BookEntry kent{.bookTable = QStringLiteral("Book -  20 Meters"), .countyId = DeKent, .entryQsoId = 1, .replacementQsoId = 1};
    t.prompt().expectAsk(QStringLiteral("delete this entry"), Prompt::Yes);
    ASSERT_TRUE(edits.DeleteBookEntry(kent));
    EXPECT_TRUE(needed());

    // No question is queued for adding: unlike deleting and replacing, it goes ahead without
    // asking.
    EXPECT_TRUE(edits.AddBookEntry(kent));
    EXPECT_EQ(entriesOf(QStringLiteral(" 20 Meters"), DeKent), QList<qint64>{1});
    EXPECT_FALSE(needed());
}

TEST_F(BookEntryEditsTest, YlomAddWritesOnlyWhereTheCountyHasNoPair)
{
    // The pair travels as one text, "4/5", and is stored as two IDs in one row.
    const BookEntry pair{.bookTable = QStringLiteral("Book - YL/OM"), .countyId = DeKent, .pairQsoIds = QStringLiteral("4/5")};
    EXPECT_TRUE(edits.AddBookEntry(pair));
    BookEntry second = pair;
    second.pairQsoIds = QStringLiteral("6/7");
    t.prompt().expectTell(QStringLiteral("This Contact is not a valid contact for your 'Book - YL/OM'"));
    // The county already has a pair, so the second one is refused with a message, and the query
    // below finds 4/5 as the only row.
    EXPECT_FALSE(edits.AddBookEntry(second));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT group_concat([QSO ID - 1] || '/' || [QSO ID - 2]) FROM [Book - YL/OM]")).toString(),
              QStringLiteral("4/5"));
}

TEST_F(BookEntryEditsTest, FiveStarRowsWithAGapAreNotCompactUntilShifted)
{
    // Kent has a gap at slot 2 before QSO 3. Sussex has empty slots too, but only the negative ID
    // comes after them.
    fillSlots(QStringLiteral("5 Star"), DeKent, {1, 0, 3});
    fillSlots(QStringLiteral("5 Star"), DeSussex, {1, 2, 0, 0, -5});
    fillSlots(QStringLiteral("5 Star"), DeNewCastle, {1, 2});
    EXPECT_FALSE(edits.FiveStarRowIsCompact(DeKent));
    EXPECT_TRUE(edits.FiveStarRowIsCompact(DeSussex)); // self credit in slot 5 is no entry after a gap
    EXPECT_TRUE(edits.FiveStarRowIsCompact(DeNewCastle));
    EXPECT_TRUE(edits.FiveStarRowIsCompact(CoAdams)); // no row
    // Shifting moves QSO 3 from slot 3 to slot 2 and keeps the order, so 1, empty, 3 becomes 1, 3,
    // and the row then counts as compact.
    edits.ShiftFiveStar(DeKent);
    EXPECT_EQ(slotsOf(QStringLiteral("5 Star"), DeKent, 5), ids({1, 3, 0, 0, 0}));
    EXPECT_TRUE(edits.FiveStarRowIsCompact(DeKent));
}

} // namespace

} // namespace book_entry_edits_test
