// SPDX-License-Identifier: GPL-3.0-or-later
// The book grid's layouts of the books with several slots per county.
#include "BookGridFixture.h"

#include "core/clsSettings.h"

namespace book_grid_slots_test {

namespace {

// A county takes five rows whether it has five QSOs, some or no row in the book, so the three
// counties of DE give 15. The looks are judged per county: all five of its rows are coloured, or
// none.
TEST_F(BookGridTest, FiveSlotBooksShowFiveRowsPerCountyAndColourTheComplete)
{
    // QSO 2 has a mode that 5 Band must fold, and QSO 5 is on another band than the rest. The ids
    // double as slot numbers in the cases below, which makes a misplaced row easy to see.
    for (qint64 id = 1; id <= 5; ++id)
        qso({.id = id, .call = "W2DEF", .band = id == 5 ? "40" : "20", .mode = id == 2 ? "MFSK16" : "CW"});
    struct Case
    {
        const char* book;
        // Entry n - 1 is the QSO in slot n. 0 leaves the slot empty, a negative id is a self
        // credit shown with a star before the call, and an empty list gives the county no row in
        // the book at all.
        QList<qint64> kent;    // slots of DE Kent
        QList<qint64> sussex;  // slots of DE Sussex
        QStringList kentCalls;
        QStringList kentCredits;
        bool kentComplete;
        bool sussexComplete;
        const char* completedLabel;
    };
    const QStringList bands{"160", "80", "40", "20", "15"};
    const Case cases[] = {
        // Slots 1-3: three worked rows, two needed, not complete; slot 5: complete.
        {"5 Star", {1, 2, 3}, {0, 0, 0, 0, 5}, {"W2DEF", "W2DEF", "W2DEF", "", ""}, {"1", "2", "3", "4", "5"}, false, true, "Completed: 1"},
        // Self credit marked, its slot numbers carried in the hidden column.
        {"BINGO - Cinco", {-1, 2, 3, 4, 5}, {}, {"*W2DEF", "W2DEF", "W2DEF", "W2DEF", "W2DEF"}, {"1", "2", "3", "4", "5"}, true, false, "Completed: 1"},
        // 5 Band: slot 5 empty, complete only with all five; the empty slot shows its band.
        {"5 Band", {1, 2, 3, 4}, {-1, 2, 3, 4, 5}, {"W2DEF", "W2DEF", "W2DEF", "W2DEF", ""}, bands, false, true, "Completed: 1"},
    };
    // The 5 Band rows take their credit text from these preferences and not from the QSOs: slot 1
    // reads 160 although QSO 1 was on 20. They must be set before the book is shown.
    clsSettings& settings = session().userSettings();
    for (int n = 1; n <= 5; ++n)
        settings.setPreferenceBandN(n, bands[n - 1]);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        if (!c.kent.isEmpty())
            fillSlots(QLatin1String(c.book), DeKent, c.kent);
        if (!c.sussex.isEmpty())
            fillSlots(QLatin1String(c.book), DeSussex, c.sussex);
        show(QLatin1String(c.book), QStringLiteral("DE"));
        ASSERT_EQ(grid().dataRowCount(), 15);
        const QList<int> kent = rowsOf(DeKent);
        ASSERT_EQ(kent.size(), 5);
        QStringList calls, credits;
        for (int row : kent) {
            calls << grid().text(row, BookGrid::ColCall);
            credits << grid().text(row, BookGrid::ColCredit);
            EXPECT_EQ(grid().look(row), c.kentComplete ? BookCellLook::Completed : BookCellLook::Plain);
        }
        EXPECT_EQ(calls, c.kentCalls);
        EXPECT_EQ(credits, c.kentCredits);
        for (int row : rowsOf(DeSussex))
            EXPECT_EQ(grid().look(row), c.sussexComplete ? BookCellLook::Completed : BookCellLook::Plain);
        // New Castle is never given a book row, so its five rows come from the county list alone
        // and carry no QSO ID.
        for (int row : rowsOf(DeNewCastle))
            EXPECT_EQ(grid().text(row, BookGrid::ColQsoId), QString());
        EXPECT_EQ(view.Labels().completed, QLatin1String(c.completedLabel));
    }
    // 5 Band folds the mode and counts per band in its caption.
    const QList<int> kent = rowsOf(DeKent);
    // The view still shows 5 Band, the last case, so that case has to stay last. Row kent[1] is
    // slot 2 with QSO 2, whose MFSK16 is shown as MFSK.
    EXPECT_EQ(grid().text(kent[1], BookGrid::ColMode), QStringLiteral("MFSK"));
    // Slot 5 is the 15 meter one. It is empty for Kent and New Castle and filled for Sussex, hence
    // 2 and 1.
    EXPECT_TRUE(view.FrameCaption().contains(QStringLiteral("15 M / Need: 2 / 1"))) << view.FrameCaption().toStdString();
}

// Each slot is counted by itself, even when one QSO fills two. Kent fills slots 1 and 2, so 3 - 1
// = 2 counties need each of those, and all 3 need slots 3 to 5. The book is found whatever its
// letter case, and the caption repeats the name as it was asked for.
TEST_F(BookGridTest, FiveStarCaptionCountsTheNeedOfEachSlot)
{
    qso({.id = 1});
    fillSlots(QStringLiteral("5 Star"), DeKent, {1, 1});
    show(QStringLiteral("5 star"), QStringLiteral("DE"));
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: 5 star  State: DE   1 Star / Need: 2   2 Stars / Need: 2   3 Stars / Need: 3    "
                                                  "4 Stars / Need: 3  5 Stars / Need: 3"));
    EXPECT_EQ(grid().header(BookGrid::ColCredit), QStringLiteral("Credit"));
}

// Unlike the other five-slot books, an empty county takes a single row here. A county with at
// least one slot filled takes all five.
TEST_F(BookGridTest, FiveModeShowsOneRowForAnEmptyCountyAndFiveOtherwise)
{
    qso({.id = 1, .mode = "CW"});
    qso({.id = 2, .mode = "SSB"});
    qso({.id = 3, .mode = "PSK63"});
    qso({.id = 4, .mode = "RTTY"});
    qso({.id = 5, .mode = "FM"});
    fillSlots(QStringLiteral("5 Mode"), DeKent, {1, 2, 3});
    fillSlots(QStringLiteral("5 Mode"), DeSussex, {1, 2, 3, 4, 5});

    show(QStringLiteral("5 Mode"), QStringLiteral("DE"));
    EXPECT_EQ(rowsOf(DeNewCastle).size(), 1);
    const QList<int> kent = rowsOf(DeKent);
    ASSERT_EQ(kent.size(), 5);
    EXPECT_EQ(grid().text(kent[2], BookGrid::ColMode), QStringLiteral("PSK"));
    // Slot 5 of Kent is empty: its row still names the county and the slot, but has no call. Its
    // sort key is a lone apostrophe instead of a date.
    EXPECT_EQ(grid().rowCells(kent[4]).mid(1, 4), (QStringList{"291", "DE Kent", "5", ""}));
    EXPECT_EQ(grid().text(kent[4], BookGrid::ColSortKey), QStringLiteral("'"));
    EXPECT_EQ(grid().look(kent[0]), BookCellLook::Plain);
    for (int row : rowsOf(DeSussex))
        EXPECT_EQ(grid().look(row), BookCellLook::Completed);
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Completed: 1"));
    // Need counts the counties not completed, so the partly filled Kent counts along with New
    // Castle: 3 - 1 = 2.
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("Completed: 1          Need: 2"))) << view.FrameCaption().toStdString();

    show(QStringLiteral("5 Mode"), QStringLiteral("All"));
    // Two counties have slots filled and take five rows each, and the other 3,075 take one: 3077 -
    // 2 + 10 = 3085.
    EXPECT_EQ(grid().dataRowCount(), 3077 - 2 + 10);
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("Need: 3076"))) << view.FrameCaption().toStdString();
}

// Neighbouring slots with the same QSO fold into one row whose credit gives their range. Kent's 1,
// 1, 1, 2 becomes 1-3 and 4, New Castle has one blank row, and Sussex has 1-10 and 11-20, five
// rows together.
TEST_F(BookGridTest, StarXXShowsOneRowPerQsoWithTheStarsItFills)
{
    qso({.id = 1, .call = "W2DEF"});
    qso({.id = 2, .call = "N3GHI"});
    QList<qint64> twenty;
    // Slots 1 to 10 hold QSO 1 and slots 11 to 20 hold QSO 2 as a self credit, so all twenty are
    // filled and the county is complete.
    for (int i = 1; i <= 20; ++i)
        twenty << (i <= 10 ? 1 : -2);
    fillSlots(QStringLiteral("Star XX"), DeKent, {1, 1, 1, 2});
    fillSlots(QStringLiteral("Star XX"), DeSussex, twenty);

    show(QStringLiteral("Star XX"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 5);
    EXPECT_EQ(column(BookGrid::ColCredit), (QStringList{"1-3", "4", "", "1-10", "11-20"}));
    EXPECT_EQ(column(BookGrid::ColCall), (QStringList{"W2DEF", "N3GHI", "", "W2DEF", "*N3GHI"}));
    EXPECT_EQ(column(BookGrid::ColMyCounty), (QStringList{"IA Adair", "IA Adair", "", "IA Adair", "IA Adair"}));
    EXPECT_EQ(looks(), (QList<BookCellLook>{BookCellLook::Plain, BookCellLook::Plain, BookCellLook::Plain, BookCellLook::Completed,
                                            BookCellLook::Completed}));
    EXPECT_EQ(view.CompletedCount(), 1);
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("Completed: 1          Need: 2"))) << view.FrameCaption().toStdString();
}

// Each county has four rows, one per prefix, so DE gives 12. A county is complete only with all
// four slots filled.
TEST_F(BookGridTest, UsaPaShowsAPrefixRowPerSlot)
{
    for (qint64 id = 1; id <= 4; ++id)
        qso({.id = id});
    fillSlots(QStringLiteral("USA-PA"), DeKent, {1, 2, 3, 4});
    // The 0 leaves the A slot empty. Sussex is therefore not complete, and A is worked in 1 county
    // and needed in 2, while K, N and W are worked in 2 and needed in 1.
    fillSlots(QStringLiteral("USA-PA"), DeSussex, {0, 2, 3, 4});
    show(QStringLiteral("USA-PA"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 12);
    // Cells 4 to 7 are those of New Castle, after Kent's four: an empty county still shows the
    // prefix of each slot.
    EXPECT_EQ(column(BookGrid::ColCredit).mid(4, 4), (QStringList{"A", "K", "N", "W"}));
    for (int row : rowsOf(DeNewCastle))
        EXPECT_EQ(grid().text(row, BookGrid::ColQsoId), QString());
    for (int row : rowsOf(DeKent))
        EXPECT_EQ(grid().look(row), BookCellLook::Completed);
    for (int row : rowsOf(DeSussex))
        EXPECT_EQ(grid().look(row), BookCellLook::Plain);
    EXPECT_EQ(view.FrameCaption(), QStringLiteral("Book: USA-PA     State: DE   'A' Worked / Need: 1 / 2   'K' Worked / Need: 2 / 1"
                                                  "   'N' Worked / Need: 2 / 1   'W' Worked / Need: 2 / 1"));
}

// Whether a row reads YL or OM depends on the Call ID being in the YLs table, not on the slot:
// slot 1 reads YL for Kent and OM for Sussex.
TEST_F(BookGridTest, YlomCountsAPairAsWorkedAndAFirstQsoAloneAsNeither)
{
    log().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (3000)"));
    qso({.id = 1, .call = "N3GHI", .mode = "PSK63", .callId = 3000});
    qso({.id = 2, .call = "W2DEF", .callId = 1500});
    qso({.id = 3, .call = "W2DEF", .callId = 1500});
    fillSlots(QStringLiteral("YL/OM"), DeKent, {1, 2});
    fillSlots(QStringLiteral("YL/OM"), DeSussex, {3});
    show(QStringLiteral("YL/OM"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 4);
    EXPECT_EQ(column(BookGrid::ColCredit), (QStringList{"YL", "OM", "", "OM"}));
    EXPECT_EQ(column(BookGrid::ColMode), (QStringList{"PSK", "CW", "", "CW"}));
    EXPECT_EQ(column(BookGrid::ColMyCounty), (QStringList{"Adair", "Adair", "", "Adair"}));
    EXPECT_EQ(looks(), (QList<BookCellLook>{BookCellLook::Completed, BookCellLook::Completed, BookCellLook::Plain, BookCellLook::Plain}));
    // Kent has its pair and is worked, and New Castle is empty and needed. Sussex, with one QSO,
    // is in neither count, so the two do not add up to the three counties.
    EXPECT_EQ(view.WorkedCount(1), 1);
    EXPECT_EQ(view.NeedCount(1), 1);
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Completed: 1"));
}

} // namespace

} // namespace book_grid_slots_test
