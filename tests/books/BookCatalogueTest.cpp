// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookCatalogue.h"
#include "core/Schema.h"

#include <QSet>
#include <gtest/gtest.h>

namespace book_catalogue_test {

namespace {

using namespace BookCatalogue;

// Checks the catalogue that ties the name of a book to its table, rule, kind and slots. Lookups go
// through find, which accepts a name, a table name or a looser spelling and returns a pointer to
// the one entry in all(), or null; TableOf builds on the same names but also answers for books the
// catalogue doesn't know. The name builders for bands and series must produce exactly the padded
// names the entries carry. The tests need no log, and compare the entries with the table layouts
// and template books given by Schema.
TEST(BookCatalogue, NamesAndTablesMapToOneBook)
{
    struct Case
    {
        const char* given;
        const char* name;
        // The table drops the dot of "1.25 Meters", so both "125" and "1.25" have to lead to the
        // same book.
        const char* table;
    } cases[] = {
        {"  6 Meters", "  6 Meters", "Book -   6 Meters"},
        {"6 Meters", "  6 Meters", "Book -   6 Meters"},
        {"Book -   6 Meters", "  6 Meters", "Book -   6 Meters"},
        {"1.25 Meters", "1.25 Meters", "Book - 125 Meters"},
        {"125 Meters", "1.25 Meters", "Book - 125 Meters"},
        {"Book - 1.25 Meters", "1.25 Meters", "Book - 125 Meters"},
        {"Book - 125 Meters", "1.25 Meters", "Book - 125 Meters"},
        {" 70 CM", " 70 CM", "Book -  70 CM"},
        {"70CM", " 70 CM", "Book -  70 CM"},
        {"160 Meters", "160 Meters", "Book - 160 Meters"},
        {"40 meters", " 40 Meters", "Book -  40 Meters"},
        {"2nd Time", " 2nd Time", "Book -  2nd Time"},
        {"10th Time", "10th Time", "Book - 10th Time"},
        {"book - usa - ca", "USA - CA", "Book - USA - CA"},
        {"Xmitted Counties - MP", "Xmitted Counties - MP", "Book - Xmitted Counties - MP"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        const Book* book = find(QString::fromLatin1(c.given));
        // Stops here on null, since the entry is read on the next line.
        ASSERT_NE(book, nullptr);
        EXPECT_EQ(book->name, QString::fromLatin1(c.name));
        EXPECT_EQ(TableOf(QString::fromLatin1(c.given)), QString::fromLatin1(c.table));
    }
    // Books the catalogue does not know keep their own table name.
    EXPECT_EQ(find(QStringLiteral("75 Meters")), nullptr);
    EXPECT_EQ(find(QStringLiteral("Special")), nullptr);
    EXPECT_EQ(TableOf(QStringLiteral("Some Award")), QStringLiteral("Book - Some Award"));
    // The prefix is added once: a name that already has it comes back unchanged.
    EXPECT_EQ(TableOf(QStringLiteral("Book - Some Award")), QStringLiteral("Book - Some Award"));
}

// Band numbers are padded on the left, so "  6 Meters", " 40 Meters" and "160 Meters" all have ten
// characters. " 70 CM" has six and "1.25 Meters" eleven. A band without a book gives an empty
// name.
TEST(BookCatalogue, BandBookNamesAreTenCharactersButTheTwoOddOnes)
{
    struct Case
    {
        const char* band;
        const char* name;
    } cases[] = {
        {"6", "  6 Meters"}, {"40", " 40 Meters"}, {"160", "160 Meters"}, {"70CM", " 70 CM"},
        {"70 CM", " 70 CM"}, {"1.25", "1.25 Meters"}, {"125", "1.25 Meters"}, {"75", ""}, {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.band);
        EXPECT_EQ(BandBookName(QString::fromLatin1(c.band)), QString::fromLatin1(c.name));
    }
    int bandBooks = 0;
    for (const Book& b : all()) {
        if (b.rule != Rule::Band)
            continue;
        ++bandBooks;
        if (b.band != QLatin1String("70 CM") && b.band != QLatin1String("1.25"))
            EXPECT_EQ(b.name.size(), 10) << b.name.toStdString();
    }
    // The total also shows that the length check ran. It has to change whenever a band book is
    // added or removed.
    EXPECT_EQ(bandBooks, 14);
}

TEST(BookCatalogue, EveryBookHasOneKindOneTableAndItsSlots)
{
    QSet<QString> tables;
    for (const Book& b : all()) {
        SCOPED_TRACE(b.name.toStdString());
        // Table names in the log do not differ by case, so two entries that differ in case alone
        // would share one table.
        EXPECT_FALSE(tables.contains(b.table.toLower()));
        tables.insert(b.table.toLower());
        EXPECT_FALSE(b.table.contains(QLatin1Char('.')));
        // Compares addresses, so a second entry with the same name would fail here, as find could
        // return just one of the two.
        EXPECT_EQ(find(b.name), &b);
        // The schema's table of that shape has exactly the slots the catalogue names.
        const Schema::Table t = Schema::bookTable(b.table, b.shape);
        if (b.kind == Kind::MultiSlot) {
            // The last slot must exist and the one after it must not. For "5 Star" slot 5 is there
            // and slot 6 is not, and the key column brings the total to six columns.
            EXPECT_TRUE(t.hasColumn(b.slotColumn(b.slotCount)));
            EXPECT_FALSE(t.hasColumn(b.slotColumn(b.slotCount + 1)));
            EXPECT_EQ(t.columns.size(), b.slotCount + 1);
        } else {
            EXPECT_TRUE(t.hasColumn(QStringLiteral("QSO ID")));
        }
    }
    struct Slots
    {
        const char* book;
        int count;
    } multi[] = {{"5 Star", 5}, {"BINGO - Cinco", 5}, {"5 Band", 5}, {"5 Mode", 5}, {"Star XX", 20}, {"USA-PA", 4}, {"YL/OM", 2}};
    for (const Slots& m : multi) {
        const Book* b = find(QString::fromLatin1(m.book));
        ASSERT_NE(b, nullptr) << m.book;
        EXPECT_EQ(b->kind, Kind::MultiSlot) << m.book;
        EXPECT_EQ(b->slotCount, m.count) << m.book;
    }
    EXPECT_EQ(find(QStringLiteral("(Wkd 1 Star) - Polaris"))->kind, Kind::CallKeyed);
    EXPECT_EQ(find(QStringLiteral("Xmitted Counties - DD"))->kind, Kind::TransmittedCounty);
    EXPECT_EQ(find(QStringLiteral("BINGO X"))->kind, Kind::Series);
    // The BINGO series ends at X, so the next numeral must not be found.
    EXPECT_EQ(find(QStringLiteral("BINGO XI")), nullptr);
}

TEST(BookCatalogue, TheTemplateLogsBooksAreAllInTheCatalogue)
{
    for (const Schema::TemplateBook& t : Schema::templateBooks()) {
        // A template table without a list name is not offered as a book, so the catalogue needs no
        // entry for it.
        if (t.listName.isEmpty())
            continue;
        const Book* b = find(t.listName);
        ASSERT_NE(b, nullptr) << t.listName.toStdString();
        EXPECT_EQ(b->name, t.listName);
        // The table name may differ in case, while the book name above must match exactly.
        EXPECT_EQ(b->table.compare(t.tableName, Qt::CaseInsensitive), 0) << t.tableName.toStdString();
    }
}

TEST(BookCatalogue, SeriesNames)
{
    const QStringList ca = SeriesBookNames(Rule::UsaCa);
    // Stops on a wrong size, since the fixed positions below would otherwise read past the end.
    ASSERT_EQ(ca.size(), 20);
    EXPECT_EQ(ca[0], QStringLiteral("USA - CA"));
    // Position n holds award n + 1. Ordinals of one digit have a leading space, and from position
    // 9, "10th Time", the space is gone.
    EXPECT_EQ(ca[1], QStringLiteral(" 2nd Time"));
    EXPECT_EQ(ca[2], QStringLiteral(" 3rd Time"));
    EXPECT_EQ(ca[9], QStringLiteral("10th Time"));
    EXPECT_EQ(ca[10], QStringLiteral("11th Time"));
    EXPECT_EQ(ca[19], QStringLiteral("20th Time"));
    EXPECT_EQ(SeriesBookNames(Rule::Bingo).last(), QStringLiteral("BINGO X"));
    EXPECT_EQ(SeriesBookNames(Rule::UsaNoStar), (QStringList{QStringLiteral("USA - No Star"), QStringLiteral("USA - No Star II")}));
    // This series numbers its first book "I", while the others leave the first one without a
    // numeral.
    EXPECT_EQ(SeriesBookNames(Rule::RanAllUsa), (QStringList{QStringLiteral("Ran All USA I"), QStringLiteral("Ran All USA II")}));
    EXPECT_EQ(SeriesBookNames(Rule::UsaSsb).size(), 10);
    EXPECT_EQ(SeriesBookNames(Rule::UsaCw).value(1), QStringLiteral("USA - CW II"));
    EXPECT_TRUE(SeriesBookNames(Rule::FiveStar).isEmpty()) << "a rule of no series";
}

} // namespace

} // namespace book_catalogue_test
