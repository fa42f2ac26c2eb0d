// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotBookFixture.h"
#include "support/TestParamName.h"

#include <gtest/gtest.h>

namespace slot_book_report_test {

namespace {

// --- Which counties are listed ---

struct CompletionCase
{
    const char* name;
    const char* book;
    QVariantList slotIds; // O'Brien's slots; Fairfax is always complete
    // Whether O'Brien gets a row beside Fairfax's, so the report table holds two rows or one.
    bool listed;
    // 0 skips the check of a single slot. The cases that expect no row leave it at 0, as there is
    // nothing to look into.
    int slot = 0;            // a slot of O'Brien's row to check
    const char* call = nullptr; // its call; nullptr: the slot is empty
};

// Joins the book fixture with the case parameter, so each case runs on a newly set up log of its
// own.
class SlotBookCompletion : public SlotBookTest, public ::testing::WithParamInterface<CompletionCase>
{
};

// Lets a case mix plain numbers with QVariant() in one list. A null entry becomes an empty slot in
// the middle of the row, while a list that ends early leaves the last slots out of the INSERT.
QVariantList ids(std::initializer_list<QVariant> list) { return QVariantList(list); }

// Puts QSO n in slot n for slots 1 to count, with a null in the slot named by empty. Slots count
// from 1, so empty = 0 blanks none: starsBut(19, 0) is nineteen credits to which a case can append
// a twentieth, and starsBut(20, 7) is twenty entries with the seventh null.
QVariantList starsBut(int count, int empty)
{
    QVariantList list;
    for (int n = 1; n <= count; ++n)
        list << (n == empty ? QVariant() : QVariant(n));
    return list;
}

} // namespace

// The cases pin down two rules. The star and mode books list a county once their last slot holds a
// credit, even with slot 3 or 7 empty. In 5 Band and USA-PA, a third slot that names no QSO is
// enough to keep the county out. A last slot of 0, or one with an id that no QSO has, is no
// credit.
TEST_P(SlotBookCompletion, ListsACountyOnlyWhenItsBookCompletesIt)
{
    const CompletionCase c = GetParam();
    const QString book = QLatin1String(c.book);
    // Twenty QSOs fill the longest row, Star XX's, and leave id 99 without a QSO.
    addQsos(20);
    // Fairfax's complete row makes sure there is a report to show. Without it a case that rejects
    // O'Brien would end in an empty book, and the check that one report was shown would fail.
    fillSlots(book, Ids::VaFairfax, slotsFrom(1, slotCountOf(book)));
    fillSlots(book, Ids::IaOBrien, c.slotIds);
    run(book);
    ASSERT_EQ(presenter.count, 1);

    const auto rows = tempRows(tempTableOf(book));
    // Looked up by name, so the test doesn't depend on the order in which the two counties are
    // written.
    const auto obrien = std::find_if(rows.begin(), rows.end(), [](const auto& r) { return r.value(QStringLiteral("County")) == QStringLiteral("O'Brien"); });
    EXPECT_EQ(rows.size(), c.listed ? 2 : 1);
    // This has to stop the test on a mismatch: the lines below read through obrien, which must not
    // be the end iterator.
    ASSERT_EQ(obrien != rows.end(), c.listed);
    if (!c.listed || c.slot == 0)
        return;
    const QVariant call = obrien->value(callColumn(book, c.slot));
    const QVariant date = obrien->value(dateColumn(book, c.slot));
    // A negative id is a credit too, and the row shows the call of the QSO with that number. For
    // -5 in slot 5 that is QSO 5, whose station index is (5 - 1) % 3 = 1, so N3GHI.
    if (c.call) {
        EXPECT_EQ(call.toString(), QLatin1String(c.call));
        EXPECT_FALSE(date.isNull());
    } else {
        // An empty slot must come back as null in both columns, not as empty text or a date left
        // from another slot.
        EXPECT_TRUE(call.isNull()) << call.toString().toStdString();
        EXPECT_TRUE(date.isNull()) << date.toString().toStdString();
    }
}

// QSO n's call: W2DEF, N3GHI, KD4XYZ in turn.
INSTANTIATE_TEST_SUITE_P(
    SlotBook, SlotBookCompletion,
    ::testing::Values(CompletionCase{"FiveStarFifthSlotNamesNoQso", "5 Star", ids({1, 2, 3, 4, 99}), false},
                      CompletionCase{"FiveStarFifthSlotZero", "5 Star", ids({1, 2, 3, 4, 0}), false},
                      CompletionCase{"FiveStarSelfCreditInFifthSlot", "5 Star", ids({1, 2, 3, 4, -5}), true, 5, "N3GHI"},
                      CompletionCase{"FiveStarEmptyThirdSlot", "5 Star", ids({1, 2, QVariant(), 4, 5}), true, 3, nullptr},
                      CompletionCase{"CincoSelfCreditInFirstSlot", "BINGO - Cinco", ids({-3, 2, 4, 5, 6}), true, 1, "KD4XYZ"},
                      CompletionCase{"CincoFourCredits", "BINGO - Cinco", ids({1, 2, 3, 4}), false},
                      CompletionCase{"FiveBandFourBands", "5 Band", ids({1, 2, 3, 4}), false},
                      CompletionCase{"FiveBandThirdSlotNamesNoQso", "5 Band", ids({1, 2, 99, 4, 5}), false},
                      CompletionCase{"FiveBandAllFive", "5 Band", ids({1, 2, 3, 4, 5}), true, 4, "W2DEF"},
                      CompletionCase{"FiveModeFourModes", "5 Mode", ids({1, 2, 3, 4}), false},
                      CompletionCase{"FiveModeEmptyThirdSlot", "5 Mode", ids({1, 2, QVariant(), 4, 5}), true, 3, nullptr},
                      CompletionCase{"StarXXNineteenStars", "Star XX", starsBut(19, 0), false},
                      CompletionCase{"StarXXTwentiethZero", "Star XX", starsBut(19, 0) << 0, false},
                      CompletionCase{"StarXXEmptySeventhSlot", "Star XX", starsBut(20, 7), true, 7, nullptr},
                      CompletionCase{"StarXXSelfCreditInTwentiethSlot", "Star XX", starsBut(19, 0) << -20, true, 20, "N3GHI"},
                      CompletionCase{"UsaPaWithoutW", "USA-PA", ids({1, 2, 3}), false},
                      CompletionCase{"UsaPaNSlotNamesNoQso", "USA-PA", ids({1, 2, 99, 4}), false},
                      CompletionCase{"UsaPaAllFour", "USA-PA", ids({1, 2, 3, 4}), true, 4, "W2DEF"}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) { return std::string(info.param.name); });

// USA-PA has four slots but writes to the table of five that it shares with 5 Star, so the fifth
// pair of columns must stay null and the count goes under the 5 Star name.
TEST_F(SlotBookTest, UsaPaWritesOneRowOfFourCallsAndDatesAndLeavesTheFifthEmpty)
{
    addQsos(4);
    fillSlots(QStringLiteral("USA-PA"), Ids::IaOBrien, ids({1, 2, 3, 4}));
    run(QStringLiteral("USA-PA"));
    const auto rows = tempRows(QStringLiteral("Temp - 5 Star"));
    ASSERT_EQ(rows.size(), 1);
    const auto& row = rows.at(0);
    // The three stations repeat, so QSO 4 is W2DEF again.
    const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ", "W2DEF"};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(row.value(QStringLiteral("Call Star %1").arg(n)).toString(), QLatin1String(calls[n - 1])) << n;
        // QSO n is dated n - 1 days after 2021-01-01, which makes the day of the month equal to
        // the slot number. The table keeps dates as ISO text.
        EXPECT_EQ(row.value(QStringLiteral("Date Star %1").arg(n)).toString(), QDate(2021, 1, n).toString(Qt::ISODate)) << n;
    }
    EXPECT_TRUE(row.value(QStringLiteral("Call Star 5")).isNull());
    EXPECT_TRUE(row.value(QStringLiteral("Date Star 5")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("5 Star Count")).toInt(), 1);
    EXPECT_EQ(row.value(QStringLiteral("State")).toString(), QStringLiteral("Iowa"));
    EXPECT_EQ(row.value(QStringLiteral("State ID")).toString(), QStringLiteral("IA"));
    EXPECT_EQ(row.value(QStringLiteral("County Count")).toInt(), 99);
}

TEST_F(SlotBookTest, FiveModeWritesPskAndMfskVariantsUnderTheirFamilyName)
{
    // Five modes for five QSOs, so QSO n gets the nth mode and lands in slot n.
    addQsos(5, QDate(2021, 1, 1), {QStringLiteral("PSK31"), QStringLiteral("PSK63"), QStringLiteral("mfsk16"), QStringLiteral("SSB"),
                                   QStringLiteral("CW")});
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, slotsFrom(1, 5));
    run(QStringLiteral("5 Mode"));
    const auto rows = tempRows(QStringLiteral("Temp - 5 Mode"));
    ASSERT_EQ(rows.size(), 1);
    // PSK31 and PSK63 both shrink to PSK, and the lower-case mfsk16 becomes MFSK, so the family is
    // found whatever the case. SSB and CW stay as they are.
    const char* expected[] = {"PSK", "PSK", "MFSK", "SSB", "CW"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(rows.at(0).value(QStringLiteral("Mode %1").arg(n)).toString(), QLatin1String(expected[n - 1])) << n;
    EXPECT_EQ(rows.at(0).value(QStringLiteral("5 Mode Count")).toInt(), 1);
    // The progress caption carries the book's own name here, unlike the plain "Record Count:" that
    // 5 Star shows.
    EXPECT_EQ(progress.countCaption(), QStringLiteral("5 Mode Count:"));
}

namespace {

// --- The dates of the applicant block ---

struct DateCase
{
    const char* book;
    // Slot numbers serve as QSO ids in this test as well, because slot n is filled with QSO n.
    int earliestSlot; // holds the earliest QSO
    int latestSlot;   // holds the latest
};

class SlotBookDates : public SlotBookTest, public ::testing::WithParamInterface<DateCase>
{
};

} // namespace

// The dates must come from a comparison over the whole row. Taking the first slot as the start and
// the last slot as the end would give wrong dates with these cases.
TEST_P(SlotBookDates, StartAndLastDateSpanEveryListedQso)
{
    const DateCase c = GetParam();
    const QString book = QLatin1String(c.book);
    const int count = slotCountOf(book);
    // Slot 1 on 2015-03-01 and every other slot in between; the earliest and the latest sit
    // in slots the report does not read first or last.
    addQsos(count, QDate(2015, 3, 1));
    // The order of the three updates matters: this one sets every QSO but the first, and the next
    // two then move single QSOs away from it. For 5 Star the slots end up as 2015-03-01,
    // 2016-07-04, 2015-01-02, 2015-03-05 and 2015-03-05.
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = '2015-03-05' WHERE [QSO ID] > 1"));
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = '2015-01-02' WHERE [QSO ID] = ?"), {c.earliestSlot});
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = '2016-07-04' WHERE [QSO ID] = ?"), {c.latestSlot});
    fillSlots(book, Ids::IaOBrien, slotsFrom(1, count));
    // Built here instead of through run(), because the test reads both dates from the report
    // object after printing.
    clsReport report(session(), presenter);
    report.PrintBook(context, book, QStringLiteral("Print"));
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(report.startDate(), QDate(2015, 1, 2));
    EXPECT_EQ(report.dateOfLastQSO(), QDate(2016, 7, 4));
    // The footer shows the same two dates as month, day and two-digit year.
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterStartDate"))->caption, QStringLiteral("01/02/15"));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Footer"), QStringLiteral("rptFooterDateOfLastQSO"))->caption, QStringLiteral("07/04/16"));
}

INSTANTIATE_TEST_SUITE_P(SlotBook, SlotBookDates,
                         ::testing::Values(DateCase{"5 Star", 3, 2}, DateCase{"BINGO - Cinco", 3, 4}, DateCase{"5 Band", 5, 1},
                                           DateCase{"5 Mode", 2, 3}, DateCase{"Star XX", 3, 19}, DateCase{"USA-PA", 2, 3}),
                         [](const ::testing::TestParamInfo<DateCase>& info) { return TestParamName(QLatin1String(info.param.book)); });

namespace {

// --- The run: kind, design and title ---

struct KindCase
{
    // The name handed to the report, in a letter case that may differ from the catalogue's.
    const char* asChosen;
    const char* book;
    const char* design;
    // Expected both as the report's title and as the caption in its header. It repeats the name as
    // chosen, and Star XX alone gets " - Completed" after it.
    const char* heading;
};

class SlotBookKinds : public SlotBookTest, public ::testing::WithParamInterface<KindCase>
{
};

} // namespace

// The row is stored under the catalogue's name and the report is run under the chosen one, so a
// case such as "usa-pa" passes only if the lookup ignores letter case.
TEST_P(SlotBookKinds, TheNameChoosesTheDesignAndItsTitle)
{
    const KindCase c = GetParam();
    const QString book = QLatin1String(c.book);
    // Enough QSOs for the twenty slots of Star XX; the shorter books use the first four or five.
    addQsos(20);
    fillSlots(book, Ids::IaOBrien, slotsFrom(1, slotCountOf(book)));
    run(QLatin1String(c.asChosen));
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.shown->name, QLatin1String(c.design));
    // One county was filled, so a single row must reach the design whatever the number of slots.
    EXPECT_EQ(presenter.rows.rowCount(), 1);
    EXPECT_EQ(presenter.shown->title, QLatin1String(c.heading));
    EXPECT_EQ(presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption, QLatin1String(c.heading));
    // The preview saves plain text only.
    EXPECT_EQ(presenter.shown->exportFormats, QStringList{QStringLiteral("key_def_Text")});
}

INSTANTIATE_TEST_SUITE_P(SlotBook, SlotBookKinds,
                         ::testing::Values(KindCase{"5 STAR", "5 Star", "DRLog5Star", "Book: 5 STAR"},
                                           KindCase{"bingo - cinco", "BINGO - Cinco", "DRLog5Star", "Book: bingo - cinco"},
                                           KindCase{"5 Band", "5 Band", "DRLog5Star", "Book: 5 Band"},
                                           KindCase{"5 mode", "5 Mode", "DRLog5Mode", "Book: 5 mode"},
                                           KindCase{"Star XX", "Star XX", "DRLogStarXX", "Book: Star XX - Completed"},
                                           KindCase{"usa-pa", "USA-PA", "DRLogUSAPA", "Book: usa-pa"}),
                         [](const ::testing::TestParamInfo<KindCase>& info) { return TestParamName(QLatin1String(info.param.asChosen)); });

// 5 Band shares its design with 5 Star, so its column labels have to be set at run time from the
// preferences loaded in the fixture's SetUp.
TEST_F(SlotBookTest, FiveBandHeadsItsSlotsWithThePreferenceBands)
{
    addQsos(5);
    fillSlots(QStringLiteral("5 Band"), Ids::IaOBrien, slotsFrom(1, 5));
    run(QStringLiteral("5 Band"));
    // Must stop the test when nothing was shown, since the loop reads through the optional.
    ASSERT_TRUE(presenter.shown.has_value());
    const char* bands[] = {"10", "15", "20", "40", "80"};
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(presenter.shown->control(QStringLiteral("PageHeader"), QStringLiteral("lblStar%1").arg(n))->caption,
                  QStringLiteral("Band %1 M").arg(QLatin1String(bands[n - 1])));
}

// 5 Star and BINGO - Cinco fill the same report table, so a run has to clear the earlier rows
// before it writes its own. Otherwise the second run would leave three rows, not one.
TEST_F(SlotBookTest, TheSecondBookOfTheSharedTableHoldsNoneOfTheFirstsRows)
{
    addQsos(10);
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, slotsFrom(1, 5));
    fillSlots(QStringLiteral("5 Star"), Ids::VaFairfax, slotsFrom(1, 5));
    fillSlots(QStringLiteral("BINGO - Cinco"), Ids::IaOsceola, slotsFrom(6, 5));
    run(QStringLiteral("5 Star"));
    ASSERT_EQ(tempRows(QStringLiteral("Temp - 5 Star")).size(), 2);
    run(QStringLiteral("BINGO - Cinco"));
    const auto rows = tempRows(QStringLiteral("Temp - 5 Star"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("Osceola"));
    EXPECT_EQ(presenter.rows.rowCount(), 1);
    // The presenter counts over both runs, so 2 means one report shown for each.
    EXPECT_EQ(presenter.count, 2);
}

// An apostrophe would end a text literal early if the name were pasted into an SQL statement, and
// doubling it once too often would store two. The name is checked both in the table and in the
// rows that reach the presenter.
TEST_F(SlotBookTest, ACountyNamedWithAnApostropheIsStoredAndPrintedWithOne)
{
    addQsos(5);
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, slotsFrom(1, 5));
    run(QStringLiteral("5 Star"));
    const auto rows = tempRows(QStringLiteral("Temp - 5 Star"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(presenter.rows.value(0, QStringLiteral("County")).toString(), QStringLiteral("O'Brien"));
}

// Four counties are complete, so a cancel after two leaves work undone: the rows already written
// stay in the table, but no report is shown from them.
TEST_F(SlotBookTest, CancelAfterTwoRowsKeepsThemAndShowsNothing)
{
    CancellingProgress cancelling(2);
    FixedReportContext cancelContext(cancelling);
    addQsos(5);
    for (int county : {Ids::AkFirst, Ids::FlMiamiDade, Ids::IaOBrien, Ids::IaOsceola})
        fillSlots(QStringLiteral("5 Star"), county, slotsFrom(1, 5));
    // The question comes up while the report runs, so the expected answer must be set before
    // PrintBook is called.
    t.prompt().expectAsk(QStringLiteral("User canceled report: '5 Star'"), Prompt::Ok);
    clsReport report(session(), presenter);
    report.PrintBook(cancelContext, QStringLiteral("5 Star"), QStringLiteral("Print"));
    EXPECT_EQ(tempRows(QStringLiteral("Temp - 5 Star")).size(), 2);
    EXPECT_EQ(presenter.count, 0);
    EXPECT_FALSE(cancelling.running());
    // The maximum is the number of counties to write, 4, and not the 20 slots they hold.
    EXPECT_EQ(cancelling.progressMax(), 4);
    EXPECT_EQ(cancelling.countCaption(), QStringLiteral("Record Count:"));
}

// A book with nothing to list must stop before it clears its report table. The row of the first 5
// Star run is the witness: 5 Band writes to that same table, and later 5 Star itself is emptied.
TEST_F(SlotBookTest, AnEmptyBookSaysSoAndLeavesTheLastReportsRows)
{
    addQsos(5);
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, slotsFrom(1, 5));
    run(QStringLiteral("5 Star"));
    for (const char* book : {"5 Band", "Star XX"}) {
        t.prompt().expectTell(QStringLiteral("No completed counties for %1!").arg(QLatin1String(book)));
        run(QLatin1String(book), QStringLiteral("Export"));
    }
    t.prompt().expectTell(QStringLiteral("No completed counties for 5 Star!"));
    db().exec(QStringLiteral("DELETE FROM [Book - 5 Star]"));
    run(QStringLiteral("5 Star"));
    // Still 1 from the first run: none of the three empty books reached the presenter.
    EXPECT_EQ(presenter.count, 1);
    EXPECT_EQ(tempRows(QStringLiteral("Temp - 5 Star")).size(), 1);
}

// Two different failures end in the same message: a report table that can't be written, and a book
// whose own table is gone. Neither may show a report.
TEST_F(SlotBookTest, ABookWithoutItsTablesIsAnErrorInTheBook)
{
    addQsos(20);
    // The row is complete, so the run gets past the check for an empty book and fails at the
    // missing report table.
    fillSlots(QStringLiteral("Star XX"), Ids::IaOBrien, slotsFrom(1, 20));
    // The report table goes: the fill cannot write, and nothing is shown.
    db().exec(QStringLiteral("DROP TABLE [Temp - Star XX]"));
    t.prompt().expectTell(QStringLiteral("There is an error in the Book: 'Star XX'\r\nPlease Recalculate"));
    run(QStringLiteral("Star XX"));
    // The book table goes: the book is not one of the log's.
    db().exec(QStringLiteral("DROP TABLE [Book - 5 Mode]"));
    t.prompt().expectTell(QStringLiteral("There is an error in the Book: '5 Mode'\r\nPlease Recalculate"));
    run(QStringLiteral("5 Mode"));
    EXPECT_EQ(presenter.count, 0);
}

} // namespace slot_book_report_test
