// SPDX-License-Identifier: GPL-3.0-or-later
#include "NeedsGridFixture.h"
#include "needs/StateNeedList.h"
#include "needs/clsNeedsAtAGlance.h"

namespace state_need_list_test {

namespace {

using StateNeedListTest = NeedsGridTest;

// PopulateListBox takes the text of a grid row, finds the book in it, and lists that book's needs
// in one state. Counties come out in name order, each followed by what it still lacks when the
// book has slots.
TEST_F(StateNeedListTest, ListsTheStatesNeedsOfTheRowsBookSortedWithWhatEachLacks)
{
    // Loaded Osceola first: the list is sorted whatever the order of the needs.
    fillSlots(QStringLiteral("5 Band"), Ids::IaOsceola, {0, 102, 103, 104, 105});
    // A zero is an open slot. O'Brien's second and fourth are open and read "(40 15)"; Osceola's
    // first is open and reads "(20)".
    fillSlots(QStringLiteral("5 Band"), Ids::IaOBrien, {101, 0, 103, 0, 105});
    needOnly(Forty, {Ids::VaFairfax, Ids::VaArlington, Ids::IaOBrien});
    track({QStringLiteral("5 Band"), Forty});
    StateNeedList lists(session(), engine());

    // The "(40 15)" of the row is not a filter: Osceola is listed although it lacks 20 instead.
    EXPECT_EQ(lists.PopulateListBox(QStringLiteral("5 Band (40 15)"), QStringLiteral("IA"), QLatin1String(Me)),
              (QStringList{QStringLiteral("O'Brien  (40 15)"), QStringLiteral("Osceola  (20)")}));
    // The state matches in either case. A band book has no slots to name, so only the county and a
    // trailing space remain.
    EXPECT_EQ(lists.PopulateListBox(QStringLiteral(" 40 Meters"), QStringLiteral("va"), QLatin1String(Me)),
              (QStringList{QStringLiteral("Arlington "), QStringLiteral("Fairfax ")}));
    EXPECT_EQ(lists.PopulateListBox(QStringLiteral(" 40 Meters"), QStringLiteral("IA"), QLatin1String(Me)), QStringList{QStringLiteral("O'Brien ")});
    // A book of no kind, or USA-PA, lists nothing.
    EXPECT_TRUE(lists.PopulateListBox(QStringLiteral("No Such Book"), QStringLiteral("IA"), QLatin1String(Me)).isEmpty());
    EXPECT_TRUE(lists.PopulateListBox(QStringLiteral("USA-PA"), QStringLiteral("IA"), QLatin1String(Me)).isEmpty());
    // The caption keeps the row's text whole, brackets included.
    EXPECT_EQ(StateNeedList::StateCaption(QStringLiteral("IA"), QStringLiteral("5 Band (40 15)")),
              QStringLiteral("State: IA Needed Counties - Book: 5 Band (40 15)"));
}

// The slots hold only QSO ids; the mode or call shown is looked up in the log, so the QSOs are
// added first.
TEST_F(StateNeedListTest, ListsTheModesAndCallsAlreadyWorkedNumbered)
{
    addQso(101, QStringLiteral("W2DEF"), QStringLiteral("CW"));
    addQso(102, QStringLiteral("N3GHI"), QStringLiteral("SSB"));
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, {101, 102});
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOsceola, {101});
    fillSlots(QStringLiteral("Star XX"), Ids::IaOBrien, {102});
    track({QStringLiteral("5 Mode"), QStringLiteral("Star XX")});
    StateNeedList lists(session(), engine());

    EXPECT_EQ(lists.PopulateCompleted5ModeModes(Ids::IaOBrien, QLatin1String(Me)),
              (QStringList{QStringLiteral("Mode 01 CW"), QStringLiteral("Mode 02 SSB")}));
    EXPECT_EQ(lists.PopulateCompleted5ModeModes(Ids::IaOsceola, QLatin1String(Me)), QStringList{QStringLiteral("Mode 01 CW")});
    EXPECT_TRUE(lists.PopulateCompleted5ModeModes(Ids::VaFairfax, QLatin1String(Me)).isEmpty());
    // QSO 102 is second in 5 Mode but first in Star XX, so it is numbered 01 here: each book is
    // counted by its own slots.
    EXPECT_EQ(lists.PopulateCompletedStarsStarXX(Ids::IaOBrien, QLatin1String(Me)), QStringList{QStringLiteral("Star 01 N3GHI")});
}

// --- Needs at a Glance ---

class NeedsAtAGlanceTest : public NeedsGridTest
{
protected:
    // The county defaults to O'Brien, the one that worked() reads; a test names another only to
    // show that it does not count.
    void qso(qint64 id, const char* band, const char* mode, qint64 county = Ids::IaOBrien)
    {
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Mode], [Band], [County ID]) VALUES (?, 'W2DEF', ?, ?, ?)"),
                   {id, QLatin1String(mode), QLatin1String(band), county});
    }
    // The cells that no longer show "Y", as "group/band".
    QStringList worked()
    {
        // The table is read anew on each call, so a QSO added in between shows. Cells are
        // collected by group and then by band, not in the order logged.
        const clsNeedsAtAGlance::Table table = clsNeedsAtAGlance(session()).GetBandVSMode(Ids::IaOBrien);
        QStringList cells;
        for (int g = 0; g < clsNeedsAtAGlance::GroupCount; ++g)
            for (int b = 0; b < clsNeedsAtAGlance::BandCount; ++b)
                if (!table.needed[g][b])
                    cells << clsNeedsAtAGlance::Groups().at(g) + QLatin1Char('/') + clsNeedsAtAGlance::Bands().at(b);
        return cells;
    }
};

// The QSOs add up through the test, so each expected list holds the earlier cells too.
TEST_F(NeedsAtAGlanceTest, EachQsoClearsItsBandAndModeGroupOnly)
{
    EXPECT_TRUE(worked().isEmpty()) << "a county with no QSO shows Y everywhere";
    qso(1, "20", "RTTY");
    EXPECT_EQ(worked(), QStringList{QStringLiteral("Digital/20")});
    qso(2, "2", "CW");             // a band outside the table
    qso(3, "40", "FM");            // neither CW, SSB nor a data mode
    qso(4, "160", "CW", Ids::IaOsceola); // another county
    EXPECT_EQ(worked(), QStringList{QStringLiteral("Digital/20")});
    // The mode is matched whatever its case. CW/160 comes first in the list although RTTY was
    // logged earlier, because the CW group is read before Digital.
    qso(5, "160", "cw");
    qso(6, "30", "SSB");
    EXPECT_EQ(worked(), (QStringList{QStringLiteral("CW/160"), QStringLiteral("SSB/30"), QStringLiteral("Digital/20")}));
}

} // namespace

} // namespace state_need_list_test
