// SPDX-License-Identifier: GPL-3.0-or-later
// The book grid's layouts of USA - CA with its cards and of the county-list books.
#include "BookGridFixture.h"

namespace book_grid_counties_test {

namespace {

// A county gets one row for each card linked to its credited QSO, so WorkedCount(1) is 3 here
// although only two counties are filled: two rows for Kent and one for Sussex, whose QSO has no
// card at all.
TEST_F(BookGridTest, UsaCaColoursEachCardOfACreditedQso)
{
    qso({.id = 1, .call = "W2DEF"});
    qso({.id = 2, .call = "N3GHI"});
    entry(QStringLiteral("USA - CA"), DeKent, 1);
    entry(QStringLiteral("USA - CA"), DeSussex, -2);
    // Card 1 was sent and has no return date, so its row is the open one. Card 2 has a return
    // date, which makes its row completed even with no sent date. Both are linked below to QSO 1.
    log().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES "
                              "(1, '2020-06-01', NULL, 'MRC'), (2, NULL, '2020-07-01', 'MRC')"));
    log().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (1, 1), (2, 1)"));

    show(QStringLiteral("USA - CA"), QStringLiteral("DE"));
    const QList<int> kent = rowsOf(DeKent);
    ASSERT_EQ(kent.size(), 2);
    QList<BookCellLook> kentLooks{grid().look(kent[0]), grid().look(kent[1])};
    // Sorted because the test fixes which looks Kent's two rows have, not which card comes first.
    std::sort(kentLooks.begin(), kentLooks.end());
    EXPECT_EQ(kentLooks, (QList<BookCellLook>{BookCellLook::Completed, BookCellLook::OpenCard}));
    const QList<int> sussex = rowsOf(DeSussex);
    ASSERT_EQ(sussex.size(), 1);
    EXPECT_EQ(grid().look(sussex[0]), BookCellLook::NeedsCard);
    EXPECT_EQ(grid().text(sussex[0], BookGrid::ColCall), QStringLiteral("*N3GHI"));
    EXPECT_EQ(grid().text(sussex[0], BookGrid::ColMyCounty), QStringLiteral("DE Sussex"));
    EXPECT_EQ(view.WorkedCount(1), 3);
    const BookGridLabels& labels = view.Labels();
    EXPECT_EQ(labels.completed, QStringLiteral("Confirmed: 1"));
    EXPECT_EQ(labels.openMRC, QStringLiteral("Open MRC: 1"));
    EXPECT_EQ(labels.needsMRC, QStringLiteral("Needs MRC: 1"));
    EXPECT_TRUE(labels.openMRCVisible && labels.needsMRCVisible);

    // The same view showed the card labels just before, so this proves that another book hides
    // them again.
    show(QStringLiteral(" 2nd Time"), QStringLiteral("DE"));
    EXPECT_FALSE(view.Labels().openMRCVisible);
}

// The full list has 64 counties in CO with Broomfield and 3,077 in all. With a last QSO in 2000
// and Adams worked, CO needs 64 - 1 - 1 = 62 and the country 3077 - 1 - 1 = 3075. TX keeps all its
// 254, and an empty book leaves nothing out.
TEST_F(BookGridTest, UsaCaLeavesBroomfieldOutOfTheNeedOfALogThatEndsBeforeIt)
{
    struct Case
    {
        const char* state;
        const char* lastQso; // nullptr: an empty book
        bool note;
        int need;
    };
    const Case cases[] = {
        {"CO", "2000-01-01", true, 62},   {"All", "2000-01-01", true, 3075}, {"TX", "2000-01-01", false, 254},
        {"CO", nullptr, false, 64},       {"CO", "2005-01-01", false, 63},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.state) + " " + (c.lastQso ? c.lastQso : "empty"));
        // Both tables are emptied for each case, since QSO 1 is written anew and an older date
        // left behind would change which QSO is the last.
        log().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        log().exec(QStringLiteral("DELETE FROM [Book - USA - CA]"));
        if (c.lastQso) {
            qso({.id = 1, .date = c.lastQso});
            entry(QStringLiteral("USA - CA"), CoAdams, 1);
        }
        // The notice has to be expected before show(), which raises it.
        if (c.note)
            t.prompt().expectTell(QStringLiteral("CO created 'Broomfield' as a county on\nNovember 15, 2001\nYour last contact was on \n"));
        show(QStringLiteral("USA - CA"), QLatin1String(c.state));
        t.prompt().verify();
        EXPECT_EQ(view.NeedCount(1), c.need);
    }
}

TEST_F(BookGridTest, CountyListBooksShowTheirListedCountiesOnly)
{
    SqliteDatabase& common = session().commonDb();
    // 4500 lies beyond the 3,077 counties of the full list. It must add nothing to the counts, so
    // All comes to 3 and not 4.
    for (qint64 county : {DeKent, DeSussex, IaAdair, qint64(4500)})
        common.exec(QStringLiteral("INSERT INTO [List of Counties - Native American] ([County ID]) VALUES (?)"), {county});
    qso({.id = 1});
    entry(QStringLiteral("Native American Counties"), DeSussex, 1);

    show(QStringLiteral("Native American Counties"), QStringLiteral("DE"));
    EXPECT_EQ(column(BookGrid::ColCounty), (QStringList{"DE Kent", "DE Sussex"}));
    EXPECT_EQ(looks(), (QList<BookCellLook>{BookCellLook::Plain, BookCellLook::Completed}));
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("Worked: 1          Need: 1")));

    show(QStringLiteral("Native American Counties"), QStringLiteral("All"));
    EXPECT_EQ(view.WorkedCount(1) + view.NeedCount(1), 3);

    // TX has no listed county. Both notices come, and the caption stays that of the showing
    // before.
    const QString caption = view.FrameCaption();
    t.prompt().expectTell(QStringLiteral("There are no 'Native American Counties' in TX"));
    t.prompt().expectTell(QStringLiteral("No Native American Counties contacts in : TX"));
    show(QStringLiteral("Native American Counties"), QStringLiteral("TX"));
    t.prompt().verify();
    EXPECT_EQ(view.FrameCaption(), caption);
}

} // namespace

} // namespace book_grid_counties_test
