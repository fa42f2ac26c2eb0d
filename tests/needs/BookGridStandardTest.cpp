// SPDX-License-Identifier: GPL-3.0-or-later
// The book grid's standard layout, its header and the choice of layout by book name.
#include "BookGridFixture.h"

namespace book_grid_standard_test {

namespace {

// The rows follow the county list, and the book only fills them in: a county without an entry
// keeps its row and counts as needed. Worked and needed therefore add up to the number of counties
// shown, 1 + 2 for DE and 3,077 for the country.
TEST_F(BookGridTest, BandBookListsEveryCountyOfTheStateOrTheCountryWithWorkedAndNeededRows)
{
    qso({.id = 10, .call = "W2DEF", .myCounty = IaAdair, .mode = "PSK31"});
    qso({.id = 11, .call = "K1ABC"});
    entry(QStringLiteral(" 20 Meters"), DeKent, 10);
    entry(QStringLiteral(" 20 Meters"), SdOglalaLakota, -11);

    show(QStringLiteral(" 20 Meters"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 3);
    EXPECT_EQ(column(BookGrid::ColCounty), (QStringList{"DE Kent", "DE New Castle", "DE Sussex"}));
    // The county is that of the book entry, DE Kent, although the QSO itself was logged with IA
    // Adair as its county. PSK31 is shown as PSK, the seconds are dropped, and my report, 579,
    // stands before his, 599. The last cell holds the year first, so that sorting it as text gives
    // the order of time.
    EXPECT_EQ(grid().rowCells(1), (QStringList{"10", "291", "DE Kent", "", "W2DEF", "IA Adair", "05/01/20", "12:34", "14.05", "20", "PSK", "", "579",
                                               "599", "M", "M", "2020/05/01 12:34"}));
    EXPECT_EQ(grid().rowCells(2).mid(0, 4), (QStringList{"", "292", "DE New Castle", ""}));
    EXPECT_EQ(looks(), (QList<BookCellLook>{BookCellLook::Completed, BookCellLook::Plain, BookCellLook::Plain}));
    EXPECT_EQ(view.WorkedCount(1), 1);
    EXPECT_EQ(view.NeedCount(1), 2);
    EXPECT_EQ(view.Labels().completed, QStringLiteral("Completed: 1"));
    EXPECT_FALSE(view.Labels().renameVisible);
    EXPECT_TRUE(view.FrameCaption().startsWith(QStringLiteral("Book:  20 Meters")));
    EXPECT_TRUE(view.FrameCaption().endsWith(QStringLiteral("State: DE          Worked: 1          Need: 2")));

    show(QStringLiteral(" 20 Meters"), QStringLiteral("all"));
    EXPECT_EQ(grid().dataRowCount(), 3077);
    EXPECT_EQ(view.WorkedCount(1) + view.NeedCount(1), 3077);
    EXPECT_EQ(view.WorkedCount(1), 2);
    EXPECT_EQ(view.CompletedCount(), 2);
    const QList<int> sd = rowsOf(SdOglalaLakota);
    ASSERT_EQ(sd.size(), 1);
    // The two stars differ. The one after the county name goes with the rename label, which DE did
    // not show, and the one before the call marks the self credit. The QSO ID cell keeps its minus
    // sign.
    EXPECT_EQ(grid().text(sd[0], BookGrid::ColCounty), QStringLiteral("SD Oglala Lakota*"));
    EXPECT_EQ(grid().text(sd[0], BookGrid::ColCall), QStringLiteral("*K1ABC"));
    EXPECT_EQ(grid().text(sd[0], BookGrid::ColQsoId), QStringLiteral("-11"));
    EXPECT_TRUE(view.Labels().renameVisible);
    EXPECT_TRUE(grid().mergeCol(BookGrid::ColMyCounty));
}

TEST_F(BookGridTest, AnEntryWhoseQsoIsGoneSaysSo)
{
    qso({.id = 20, .call = "N3GHI"});
    entry(QStringLiteral("Big Rig"), DeKent, 20);
    // No QSO has the ID 99. The entry must still get its row, with the ID kept and a text in place
    // of the call, to tell it from New Castle, which has no entry and an empty call.
    entry(QStringLiteral("Big Rig"), DeSussex, 99);
    show(QStringLiteral("big rig"), QStringLiteral("DE"));
    ASSERT_EQ(grid().dataRowCount(), 3);
    EXPECT_EQ(column(BookGrid::ColCall), (QStringList{"N3GHI", "", "(not in log)"}));
    EXPECT_EQ(column(BookGrid::ColQsoId), (QStringList{"20", "", "99"}));
    EXPECT_EQ(grid().header(BookGrid::ColCall), QStringLiteral("Call"));
}

// The spaces before the name do not matter for finding the book, but the caption keeps them as
// they were given. The dot of 1.25 is dropped there, so both spellings give the same caption.
TEST_F(BookGridTest, EverySpellingOfABandBookGetsTheBandLayoutLegendAndTable)
{
    qso({.id = 30, .band = "1.25"});
    entry(QStringLiteral("1.25 Meters"), DeSussex, 30); // table "Book - 125 Meters"
    struct Case
    {
        const char* name;
        const char* captionStart;
    };
    for (const Case& c : {Case{" 2 Meters", "Book:  2 Meters"}, Case{"2 Meters", "Book: 2 Meters"}, Case{"  2 Meters", "Book:   2 Meters"},
                          Case{"1.25 Meters", "Book: 125 Meters"}, Case{"125 Meters", "Book: 125 Meters"}}) {
        SCOPED_TRACE(c.name);
        show(QLatin1String(c.name), QStringLiteral("DE"));
        EXPECT_EQ(grid().header(BookGrid::ColCall), QStringLiteral("* Call =\nSelf Credit"));
        EXPECT_EQ(grid().header(BookGrid::ColMyCounty), QStringLiteral("My County"));
        EXPECT_TRUE(view.FrameCaption().startsWith(QLatin1String(c.captionStart))) << view.FrameCaption().toStdString();
        // Without its dot, 1.25 matches 125 too. The only entry is in the 125 table, so a count of
        // 1 or 0 shows which table each name has reached.
        const bool is125 = QString::fromLatin1(c.name).remove(QLatin1Char('.')).contains(QLatin1String("125"));
        EXPECT_EQ(view.WorkedCount(1), is125 ? 1 : 0);
    }
}

// The header is built alone, without a showing, so the grid has one row. One view serves all the
// cases, and each header must replace what the last one set: BINGO III after USA-PA goes back to
// an empty credit title of width 0.
TEST_F(BookGridTest, HeaderOfEachKind)
{
    struct Case
    {
        const char* book;
        const char* credit;
        int creditWidth;
        // The word legend stands for the two-line self credit text; any other value is the title
        // itself.
        const char* call;
        const char* myCounty;
    };
    const QString legend = QStringLiteral("* Call =\nSelf Credit");
    for (const Case& c : {Case{"5 Star", "Credit", 550, "legend", "My County"}, Case{"Star XX", "Credit", 550, "legend", ""},
                          Case{"5 Mode", "Mode", 550, "Call", "My County"}, Case{"5 Band", "Band", 500, "Call", "My County"},
                          Case{"USA-PA", "Prefix", 500, "Call", "My County"}, Case{"BINGO III", "", 0, "legend", "My County"},
                          Case{"12th Time", "", 0, "legend", "My County"}, Case{"USA - QRP", "", 0, "Call", "My County"},
                          Case{"Xmitted Counties - MD", "Band", 500, "Call\n* = MP", "His County"},
                          Case{"Xmitted Counties - DD", "Band", 500, "Call\n* = MD", "His County"}, Case{"Xmitted Counties", "", 0, "Call", "His County"}}) {
        SCOPED_TRACE(c.book);
        view.CreateBookGridHeader(QLatin1String(c.book));
        EXPECT_EQ(grid().header(BookGrid::ColCredit), QLatin1String(c.credit));
        EXPECT_EQ(grid().width(BookGrid::ColCredit), c.creditWidth);
        EXPECT_EQ(grid().header(BookGrid::ColCall), QLatin1String(c.call) == QLatin1String("legend") ? legend : QLatin1String(c.call));
        EXPECT_EQ(grid().header(BookGrid::ColMyCounty), QLatin1String(c.myCounty));
        EXPECT_EQ(grid().rowCount(), 1);
        EXPECT_EQ(grid().header(BookGrid::ColSortKey), QStringLiteral("Date - Sorted"));
    }
}

// A name without a layout changes nothing: the three DE rows of YL and its caption stay. A known
// book with a state that has no counties does clear the grid down to its header, and says so.
TEST_F(BookGridTest, NamesWithoutALayoutLeaveTheGridAndAnEmptyGridIsNamed)
{
    qso({.id = 40});
    entry(QStringLiteral("YL"), DeKent, 40);
    show(QStringLiteral("YL"), QStringLiteral("DE"));
    const QString caption = view.FrameCaption();
    for (const char* name : {"(Wkd 1 Star) - Polaris", "(Wkd 2 Stars) - Gemini", "No Such Book"}) {
        show(QLatin1String(name), QStringLiteral("DE"));
        EXPECT_EQ(grid().dataRowCount(), 3) << name;
        EXPECT_EQ(view.FrameCaption(), caption);
    }

    // Expected before show(), because the notice is raised while the grid is being built.
    t.prompt().expectTell(QStringLiteral("No YL contacts in : ZZ\nSelect another state or book"));
    show(QStringLiteral("YL"), QStringLiteral("ZZ"));
    EXPECT_EQ(grid().rowCount(), 1);
    t.prompt().verify();
}

} // namespace

} // namespace book_grid_standard_test
