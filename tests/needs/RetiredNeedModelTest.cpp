// SPDX-License-Identifier: GPL-3.0-or-later
// The older need model: its records and collection, the painting of needs-grid rows, and the
// band-by-mode window that reads Needs at a Glance.
#include "NeedsFixture.h"

#include "needs/NeedsBandTable.h"
#include "needs/NeedsGrid.h"
#include "needs/clsNeed.h"
#include "needs/clsNeedsAtAGlance.h"
#include "needs/colNeeds.h"
#include "needs/screens/xfrmNeeds.h"
#include "support/Screenshots.h"

namespace retired_need_model_test {

namespace {

// Covers a lookup with a fallback. Item matches the key without regard to case, so " 20 meters"
// finds " 20 Meters", and a key that is not there gives the record stored under the empty key. Add
// returns references that are compared by address after later calls, so the collection must not
// move its records.
TEST(RetiredNeedRecords, ItemFallsBackToTheRecordWithoutAKey)
{
    colNeeds needs;
    clsNeed& spare = needs.Add(QStringLiteral("Placeholder"), 0, 0, QString());
    clsNeed& band = needs.Add(QStringLiteral(" 20 Meters"), 1, 5, QStringLiteral(" 20 Meters"));
    EXPECT_EQ(needs.Count(), 2);
    EXPECT_EQ(needs.Item(QStringLiteral(" 20 meters")), &band);
    EXPECT_EQ(needs.Item(QStringLiteral("5 Star")), &spare);
    // Add leaves the row fields and the text unset. Row 0 and an empty text mean that no grid row
    // has been given to the record yet.
    EXPECT_EQ(band.CountyRow, 0);
    EXPECT_TRUE(band.CountyText.isEmpty());
    EXPECT_EQ(band.BookCount, 5);

    // The fallback is an ordinary record and can be removed by its empty key. From then on an
    // unknown key gives null, so callers must be ready for it.
    needs.Remove(QString());
    EXPECT_EQ(needs.Item(QStringLiteral("5 Star")), nullptr);

    // A record made outside a collection must still answer: its own collection is empty and its
    // grid is null.
    clsNeed loose;
    EXPECT_EQ(loose.Needs().Count(), 0);
    EXPECT_EQ(loose.NeedGrid(), nullptr);
}

// All the painting calls run in turn on one grid, so each expectation builds on the looks left by
// the calls before it. Plain marks a row that no call has touched, Restored one that was set back.
TEST(RetiredNeedRecords, PaintingFollowsTheRowsOfEachRecord)
{
    NeedsGrid grid;
    grid.reset(QStringLiteral("K1ABC"), QStringLiteral("IA"));
    for (int i = 0; i < 6; ++i)
        grid.addRow({QStringLiteral("IA Adair"), QString::number(i)});
    colNeeds needs;
    auto add = [&](const char* book, qint16 countyRow, qint16 lineRow, const char* text = "") {
        clsNeed& n = needs.Add(QLatin1String(book), 1, 0, QLatin1String(book));
        n.CountyRow = countyRow;
        n.CountyLineRow = lineRow;
        n.CountyText = QLatin1String(text);
    };
    // Grid rows count from 1 here. The CW record owns rows 1 and 2, its county row and its county
    // line row; the others own one row each and keep 0 for the line row.
    add("USA - CW II", 1, 2);
    add("USA - SSB", 3, 0);
    add("USA - Digital", 4, 0);
    add(" 40 Meters", 5, 0);
    add("5 Band", 6, 0, "5 Band - 40");

    // CW lights rows 1 and 2 and restores the SSB and Digital rows 3 and 4. The band books in rows
    // 5 and 6 stay Plain, because a mode does not concern them.
    clsNeed::HighlightMode(grid, needs, QStringLiteral("CW"), QStringLiteral("USA - CW II"), QStringLiteral("USA - SSB"));
    auto looks = [&] {
        QList<NeedsCellLook> result;
        for (int row = 1; row <= 6; ++row)
            result << grid.look(row, NeedsGrid::ColBook);
        return result;
    };
    using L = NeedsCellLook;
    EXPECT_EQ(looks(), (QList<L>{L::Highlighted, L::Highlighted, L::Restored, L::Restored, L::Plain, L::Plain}));
    // PSK31 counts as digital, so the light moves to row 4 and the CW rows are restored. FM, next,
    // belongs to none of the three books and leaves all four rows restored.
    clsNeed::HighlightMode(grid, needs, QStringLiteral("PSK31"), QStringLiteral("USA - CW II"), QStringLiteral("USA - SSB"));
    EXPECT_EQ(looks(), (QList<L>{L::Restored, L::Restored, L::Restored, L::Highlighted, L::Plain, L::Plain}));
    clsNeed::HighlightMode(grid, needs, QStringLiteral("FM"), QStringLiteral("USA - CW II"), QStringLiteral("USA - SSB"));
    EXPECT_EQ(looks().mid(0, 4), (QList<L>{L::Restored, L::Restored, L::Restored, L::Restored}));
    // Row 6 is lit as well as row 5, although its book is "5 Band": the 40 stands only in its
    // CountyText, "5 Band - 40".
    clsNeed::xHighlightBand(grid, needs, QStringLiteral("40"));
    EXPECT_EQ(looks().mid(4), (QList<L>{L::Highlighted, L::Highlighted}));
    clsNeed::UnHighLightBook(grid, needs, QStringLiteral(" 40 Meters"));
    EXPECT_EQ(grid.look(5, NeedsGrid::ColBook), L::Restored);
}

class RetiredNeedWindowTest : public NeedsTest
{
};

TEST_F(RetiredNeedWindowTest, TableReadsNeedsAtAGlanceForEachBandOfItsWindow)
{
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Mode], [Band], [County ID]) VALUES "
                              "(1, 'W2DEF', 'CW', '20', ?), (2, 'W2DEF', 'SSB', '40', ?), (3, 'W2DEF', 'CW', '60', ?)"),
               {Ids::IaOBrien, Ids::IaOBrien, Ids::IaOBrien});
    // Read once, before either window exists, as the reference that both windows' cells are
    // compared with.
    const clsNeedsAtAGlance::Table table = clsNeedsAtAGlance(session()).GetBandVSMode(Ids::IaOBrien);

    struct Case
    {
        QStringList bands;
        int count;
    };
    for (const Case& c : {Case{NeedsBandTable::CountyBands(), 11}, Case{NeedsBandTable::CountyLineBands(), 10}}) {
        xfrmNeeds window(session(), c.bands);
        window.Fill(Ids::IaOBrien);
        ASSERT_EQ(window.bandCount(), c.count);
        for (int i = 0; i < c.count; ++i) {
            // The window counts bands in its own list, the table in Bands(), so the position is
            // looked up by name. A window band absent from Bands() would give -1 and index outside
            // the table.
            const int b = int(clsNeedsAtAGlance::Bands().indexOf(c.bands[i]));
            for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g)
                EXPECT_EQ(window.cellText(i, g), table.needed[g][b] ? QStringLiteral("Y") : QStringLiteral("--")) << c.bands[i].toStdString() << " " << g;
            // The SSB cell of 30 is hidden, yet its text is still filled and compared above.
            EXPECT_EQ(window.cellShown(i, clsNeedsAtAGlance::SSB), c.bands[i] != QLatin1String("30"));
        }
        const int twenty = int(c.bands.indexOf(QStringLiteral("20")));
        EXPECT_EQ(window.cellText(twenty, clsNeedsAtAGlance::CW), QStringLiteral("--"));
        EXPECT_EQ(window.cellText(twenty, clsNeedsAtAGlance::SSB), QStringLiteral("Y"));

        // Highlighting replaces what was lit before: SSB on 20 is painted first, and the call for
        // CW must clear it even though it paints nothing itself.
        window.HighLightNeeds(QStringLiteral("20"), QStringLiteral("SSB"), QStringLiteral("W2DEF"), Ids::IaOBrien);
        EXPECT_TRUE(window.cellHighlighted(twenty, clsNeedsAtAGlance::SSB));
        window.HighlightBand(QStringLiteral("20"), QStringLiteral("CW"));
        EXPECT_FALSE(window.cellHighlighted(twenty, clsNeedsAtAGlance::SSB));
        EXPECT_FALSE(window.cellHighlighted(twenty, clsNeedsAtAGlance::CW)); // worked: "--" is never painted
    }

    xfrmNeeds window(session(), NeedsBandTable::CountyBands());
    window.setTitle(QStringLiteral("IA O'Brien"));
    window.Fill(Ids::IaOBrien);
    window.show();
    // setTitle does not change the window's caption, which stays the same whatever county is
    // shown.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Needs at a Glance"));
    ExpectLaidOutWhole(&window);
    EXPECT_TRUE(window.grab().save(ScreenshotPath(QStringLiteral("xfrmNeeds"))));
}

} // namespace

} // namespace retired_need_model_test
