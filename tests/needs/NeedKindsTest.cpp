// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedKinds.h"

#include <gtest/gtest.h>

#include <QSet>
#include <set>

namespace need_kinds_test {

namespace {

using NeedKinds::Query;

// A book's needs as the needs engine reads them; no needType means the book has no needs.
struct Expected
{
    // Passed as written to both BookCatalogue::find and NeedKinds::of, so the leading space of "
    // 40 Meters" is part of the name.
    const char* book;
    // An empty string is not the same as nullptr: the open-flag rows have a kind whose needType is
    // empty, while USA-PA must give no kind at all.
    const char* needType; // nullptr: no needs
    Query query;
    // Books of a series share one slot: 20th Time expects "USA - CA" and BINGO IV expects "BINGO".
    // It is empty for open-flag books and for books without needs.
    const char* slot;     // the bank slot
    // Filled just in the FiveSlot rows, with Star, Credit or Band.
    const char* slotLabel;
    // True for the first book of a series too, as USA - CA shows, whose slot is its own name.
    bool series;
};

// One book of every rule, and every book whose kind differs from the others of its rule.
const Expected Cases[] = {
    {" 40 Meters", "Band", Query::SingleEntry, " 40 Meters", "", false},
    {"1.25 Meters", "Band", Query::SingleEntry, "1.25 Meters", "", false},
    {"Big Rig", "Call", Query::SingleEntry, "Big Rig", "", false},
    {"Mobile To Mobile", "Operation", Query::SingleEntry, "Mobile To Mobile", "", false},
    {"YL", "Call", Query::SingleEntry, "YL", "", false},
    {"USA - QRP", "QRP", Query::SingleEntry, "USA - QRP", "", false},
    {"USA - Digital", "Mode", Query::SingleEntry, "USA - Digital", "", false},
    {"BINGO - Natural", "Call", Query::SingleEntry, "BINGO - Natural", "", false},
    {"Call Combo - 2x3", "Call", Query::SingleEntry, "Call Combo - 2x3", "", false},
    {"Native American Counties", "Date", Query::CountyList, "Native American Counties", "", false},
    {"US Presidents Counties", "Call", Query::CountyList, "US Presidents Counties", "", false},
    {"USA-PA - A", "Call", Query::SingleEntry, "USA-PA - A", "", false},
    {"USA-PA - W", "Call", Query::SingleEntry, "USA-PA - W", "", false},
    {"USA-PA", nullptr, Query::SingleEntry, "", "", false},
    {"Master Gold", "Call", Query::SingleEntry, "Master Gold", "", false},
    {"Master Platinum", "Call", Query::SingleEntry, "Master Platinum", "", false},
    {"Mobile Diamond", "Call", Query::SingleEntry, "Mobile Diamond", "", false},
    {"Double Diamond", "Call", Query::SingleEntry, "Double Diamond", "", false},
    {"(Wkd 1 Star) - Polaris", "", Query::OpenFlag, "", "", false},
    {"(Wkd 2 Stars) - Gemini", "", Query::OpenFlag, "", "", false},
    {"5 Star", "Call", Query::FiveSlot, "5 Star", "Star", false},
    {"Star XX", "Call", Query::StarXX, "Star XX", "", false},
    {"BINGO - Cinco", "Call", Query::FiveSlot, "BINGO - Cinco", "Credit", false},
    {"5 Band", "Band", Query::FiveSlot, "5 Band", "Band", false},
    {"5 Mode", "Mode", Query::FiveMode, "5 Mode", "", false},
    {"YL/OM", "Call", Query::FirstSlot, "YL/OM", "", false},
    {"USA - CA", "Date", Query::SingleEntry, "USA - CA", "", true},
    {"20th Time", "Date", Query::SingleEntry, "USA - CA", "", true},
    {"BINGO IV", "Call", Query::SingleEntry, "BINGO", "", true},
    {"USA - CW X", "Mode", Query::SingleEntry, "USA - CW", "", true},
    {"USA - SSB", "Date", Query::SingleEntry, "USA - SSB", "", true},
    {"USA - No Star II", "Call", Query::SingleEntry, "USA - No Star", "", true},
    {"Ran All USA II", "Date", Query::SingleEntry, "Ran All USA I", "", true},
    {"Xmitted Counties", nullptr, Query::SingleEntry, "", "", false},
    {"Xmitted Counties - MG", nullptr, Query::SingleEntry, "", "", false},
    {"Xmitted Counties - MP", nullptr, Query::SingleEntry, "", "", false},
    {"Xmitted Counties - MD", nullptr, Query::SingleEntry, "", "", false},
    {"Xmitted Counties - DD", nullptr, Query::SingleEntry, "", "", false},
    {"SSB", nullptr, Query::SingleEntry, "", "", false},
};

// Looks each row up twice, in the catalogue for its rule and in NeedKinds for its kind, then
// compares the kind field by field.
TEST(NeedKinds, EveryBookHasTheNeedsOfItsRule)
{
    std::set<BookCatalogue::Rule> rules;
    for (const Expected& e : Cases) {
        SCOPED_TRACE(e.book);
        const BookCatalogue::Book* book = BookCatalogue::find(QLatin1String(e.book));
        // Fatal, because book->rule is read next; a misspelt name in Cases stops the test here.
        ASSERT_NE(book, nullptr);
        // Recorded before the check for missing needs, so that books without needs, such as SSB,
        // count towards the rules covered.
        rules.insert(book->rule);
        const std::optional<NeedKinds::Kind> kind = NeedKinds::of(QLatin1String(e.book));
        if (!e.needType) {
            EXPECT_FALSE(kind.has_value());
            continue;
        }
        ASSERT_TRUE(kind.has_value());
        // Compares addresses: the kind must point at the catalogue's own entry, not at a copy of
        // it.
        EXPECT_EQ(kind->book, book);
        EXPECT_EQ(kind->needType, QLatin1String(e.needType));
        EXPECT_EQ(kind->query, e.query);
        EXPECT_EQ(kind->slot, QLatin1String(e.slot));
        EXPECT_EQ(kind->slotLabel, QLatin1String(e.slotLabel));
        EXPECT_EQ(kind->series, e.series);
    }
    // Takes Ssb as the last enumerator, with values running from 0 without gaps, so its value plus
    // one is the number of rules. A rule inserted before Ssb raises that number, and the test
    // fails until Cases has a book of it.
    EXPECT_EQ(rules.size(), std::size_t(BookCatalogue::Rule::Ssb) + 1) << "a case for every rule";
}

TEST(NeedKinds, EveryBankSlotIsOneBooksOrOneSeriesFirstBooks)
{
    const QStringList keys = NeedKinds::slotKeys();
    // A set drops duplicates, so equal sizes mean that no key is listed twice, although several
    // books of a series share one.
    EXPECT_EQ(keys.size(), QSet<QString>(keys.begin(), keys.end()).size());
    EXPECT_TRUE(keys.contains(QStringLiteral("BINGO")));
    // A later book of a series adds no key of its own; the series is kept under BINGO.
    EXPECT_FALSE(keys.contains(QStringLiteral("BINGO II")));
    EXPECT_TRUE(keys.contains(QStringLiteral("Ran All USA I")));
    EXPECT_FALSE(keys.contains(QStringLiteral("USA-PA")));
    EXPECT_FALSE(keys.contains(QString())) << "the open-flag books keep no slot";
    for (const BookCatalogue::Book& book : BookCatalogue::all()) {
        const std::optional<NeedKinds::Kind> kind = NeedKinds::of(book.name);
        // Books with no kind and open-flag books, whose slot is empty, have no key to look for.
        if (kind && !kind->slot.isEmpty())
            EXPECT_TRUE(keys.contains(kind->slot)) << book.name.toStdString();
    }
}

} // namespace

} // namespace need_kinds_test
