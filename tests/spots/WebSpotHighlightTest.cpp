// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedsGridFixture.h"

#include "books/colFilters.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotRowParser.h"
#include "spots/WebSpotHighlight.h"

namespace web_spot_highlight_test {

namespace {

using WebSpotHighlight::Outcome;

// One spot of the page: its UTC time on 12/13/26 and its cells.
struct Spot
{
    const char* time;
    const char* calls;
    const char* place;
    const char* frequency;
    const char* mode;
};

// K1ABC needs only O'Brien, IA and his team mate W2DEF only Osceola, IA, both in "YL" (which a
// spot of N3GHI credits on any band and mode); the two counties share a line.
class WebSpotHighlightTest : public NeedsGridTest
{
protected:
    static constexpr const char* Book = "YL";

    // Order matters: the base set-up runs first, and the mate's needs are loaded only after his
    // credits, tracked books and filters are in place.
    void SetUp() override
    {
        NeedsGridTest::SetUp();
        // The 59 seconds set elapsed time and whole minutes apart: a spot of 09:05 is 20 minutes
        // and 59 seconds old, yet only twenty minutes by the hands.
        t.clock().set(QDateTime(QDate(2026, 12, 13), QTime(9, 25, 59), Qt::UTC));
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
        common().exec(QStringLiteral("INSERT INTO [County Lines] ([County ID], [County Line ID]) VALUES (?, ?), (?, ?)"),
                      {Ids::IaOBrien, Ids::IaOsceola, Ids::IaOsceola, Ids::IaOBrien});
        giveTeamMate();
        needOnly(QLatin1String(Book), {Ids::IaOBrien});
        track({QLatin1String(Book)});
        QList<qint64> mateWorked = allCounties();
        mateWorked.removeAll(Ids::IaOsceola);
        credit(QLatin1String(Book), mateWorked, &mateLog());
        trackOnly({{QLatin1String(Book), 1}}, &mateLog());
        auto mateFilters = std::make_unique<colFilters>();
        mateFilters->Add(QStringLiteral("All"), QStringLiteral("All"), QLatin1String(Book));
        books().replaceTeamMateFilters(std::move(mateFilters));
        engine().LoadAllBooksNeeds(QLatin1String(Mate));
        menus.setInitial(SpotMenuSettings{}, QLatin1String(Me), TeamMate{Ids::BobCallId, QLatin1String(Mate)});
    }

    // Plays one refresh of the page. The menus and previousNewest are members, so what one call
    // leaves behind is seen by the next call in the same test.
    Outcome run(const QList<Spot>& spots)
    {
        WebSpotHighlight::Inputs in;
        in.rowCount = int(spots.size());
        in.nowUtc = t.clock().nowUtc();
        // Rows count from 1 while the list counts from 0. The callback borrows the spots by
        // reference, which holds for the length of this call only.
        in.parseRow = [&](int row) {
            const Spot& s = spots.at(row - 1);
            QStringList cells(12);
            cells[0] = QStringLiteral("12/13/26");
            cells[1] = QString::fromLatin1(s.time);
            cells[2] = QString::fromLatin1(s.calls);
            cells[3] = QString::fromUtf8(s.place);
            cells[7] = QString::fromLatin1(s.frequency);
            cells[8] = QString::fromLatin1(s.mode);
            return SpotRowParser::ParseRow(session(), cells, QDate(2026, 12, 13));
        };
        // The time is read straight from the spot, so a row's age does not depend on what the
        // parser made of its cells.
        in.rowTime = [&](int row) {
            return QDateTime(QDate(2026, 12, 13), QTime::fromString(QString::fromLatin1(spots.at(row - 1).time), QStringLiteral("HH:mm")), Qt::UTC);
        };
        return WebSpotHighlight::HighlightWebSpotNeeds(session(), menus, in, previousNewest);
    }

    // Row marks as "place user mate" flags, e.g. "PU-" or "---".
    static QString marks(const Outcome& out, int row)
    {
        // A row the pass never reached needs an entry too: a test reads row 2 after a pass that
        // parsed only row 1.
        const WebSpotHighlight::RowHighlight& m = out.rows.at(row - 1);
        return QString(m.place ? QLatin1Char('P') : QLatin1Char('-')) + (m.user ? QLatin1Char('U') : QLatin1Char('-'))
            + (m.teamMate ? QLatin1Char('T') : QLatin1Char('-'));
    }

    SpotOptionMenus menus;
    // Lies before every spot in the tests, so the first needed spot counts as new.
    QDateTime previousNewest = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
};

const char* const OBrien = "O'Brien, IA";
const char* const Osceola = "Osceola, IA";

// 09:04 is 21 minutes back by the minute hand of a clock at 09:25. The pass stops there, so row 2
// stays plain although it is only five minutes old and O'Brien is needed.
TEST_F(WebSpotHighlightTest, ASpotOlderThanTwentyMinutesEndsThePassAtOnce)
{
    const Outcome out = run({{"09:04", "N3GHI", OBrien, "14250", "SSB"}, {"09:20", "N3GHI", OBrien, "14250", "SSB"}});
    EXPECT_EQ(out.rowsParsed, 1);
    EXPECT_EQ(marks(out, 1), QStringLiteral("---"));
    EXPECT_EQ(marks(out, 2), QStringLiteral("---")); // rows come newest first
    EXPECT_FALSE(out.playNew);
    // Too old: it never became the newest spot considered, so it stays unheard.
    EXPECT_EQ(previousNewest, QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC));
}

TEST_F(WebSpotHighlightTest, TwentyMinutesByTheMinuteHandStillCounts)
{
    // 09:05 to 09:25:59 crosses twenty minute boundaries.
    const Outcome out = run({{"09:05", "N3GHI", OBrien, "14250", "SSB"}, {"09:04", "N3GHI", OBrien, "14250", "SSB"}});
    EXPECT_EQ(marks(out, 1), QStringLiteral("PU-"));
    EXPECT_EQ(marks(out, 2), QStringLiteral("---"));
    // The second row was parsed and only then found too old, at 21 minutes.
    EXPECT_EQ(out.rowsParsed, 2);
}

TEST_F(WebSpotHighlightTest, WhoseNeedDecidesColumnsAndSound)
{
    struct Case
    {
        const char* name;
        const char* place;
        int soundsEntry; // the entry of the sounds menu checked
        const char* marks;
        bool sound;
    };
    // Entry 0 of the sounds menu is silence, 1 sounds for either need, 2 for the user's and 3 for
    // the mate's. The marks do not depend on it: Osceola gives P-T under 1, 2 and 3 alike, and
    // O'Brien keeps PU- with sounds off.
    const Case cases[] = {
        {"MateOnlyBoth", Osceola, 1, "P-T", true},
        {"MateOnlyUsersSound", Osceola, 2, "P-T", false},
        {"MateOnlyMatesSound", Osceola, 3, "P-T", true},
        {"UserOnlyUsersSound", OBrien, 2, "PU-", true},
        {"UserOnlyMatesSound", OBrien, 3, "PU-", false},
        {"NeitherBoth", "Fairfax, VA", 1, "---", false},
        {"UnparsedBoth", "Story, Iowa", 1, "---", false},
        // The county is not needed, its county line is.
        {"LineNeededByUser", "Osceola/O'Brien, IA", 2, "PUT", true},
        {"SoundsOff", OBrien, 0, "PU-", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        menus.clickSounds(c.soundsEntry);
        // All cases use a spot of 09:20, so without this reset only the first one considered could
        // sound.
        previousNewest = QDateTime(QDate(1900, 1, 1), QTime(0, 0), Qt::UTC);
        const Outcome out = run({{"09:20", "N3GHI", c.place, "14250", "SSB"}});
        EXPECT_EQ(marks(out, 1), QLatin1String(c.marks));
        EXPECT_EQ(out.playNew, c.sound);
        if (c.sound)
            EXPECT_EQ(out.newMode, QStringLiteral("SSB"));
    }
}

TEST_F(WebSpotHighlightTest, TheSameNewestSpotSoundsOnce)
{
    const QList<Spot> page{{"09:20", "N3GHI", Osceola, "14250", "SSB"}};
    EXPECT_TRUE(run(page).playNew);
    const Outcome again = run(page);
    EXPECT_EQ(marks(again, 1), QStringLiteral("P-T"));
    EXPECT_FALSE(again.playNew);
    // A newer newest spot may sound again; one that was not needed is used up all the same.
    EXPECT_FALSE(run({{"09:21", "N3GHI", "Fairfax, VA", "14250", "SSB"}, {"09:20", "N3GHI", Osceola, "14250", "SSB"}}).playNew);
    // Osceola is needed, yet silent: the Fairfax spot of the call before already moved the newest
    // time to 09:21, and an equal time is not newer.
    EXPECT_FALSE(run({{"09:21", "N3GHI", Osceola, "14250", "SSB"}}).playNew);
    EXPECT_TRUE(run({{"09:22", "N3GHI", Osceola, "14250", "SSB"}}).playNew);
}

TEST_F(WebSpotHighlightTest, TheHighlightOfTheMateNeedsHisMenuEntryAndTeamLogging)
{
    // A click switches an entry over: the first takes the mate's highlight away and the second is
    // there to bring it back, so that team logging alone decides the next check.
    menus.clickHighlight(1);
    EXPECT_EQ(marks(run({{"09:20", "N3GHI", Osceola, "14250", "SSB"}}), 1), QStringLiteral("---"));
    menus.clickHighlight(1);
    menus.clickTeamLogging(SpotOptionMenus::TeamLoggingNo);
    EXPECT_EQ(marks(run({{"09:20", "N3GHI", Osceola, "14250", "SSB"}}), 1), QStringLiteral("---"));
    menus.clickHighlight(0);
    EXPECT_EQ(marks(run({{"09:20", "N3GHI", OBrien, "14250", "SSB"}}), 1), QStringLiteral("---"));
}

TEST_F(WebSpotHighlightTest, BandAndModeFiltersLeaveSpotsPlainAndSilent)
{
    SpotMenuSettings settings;
    settings.bands.fill(false);
    settings.bands[2] = true; // "12 Meters" only
    menus.setInitial(settings, QLatin1String(Me), TeamMate{Ids::BobCallId, QLatin1String(Mate)});
    // Both rows are needed and young enough. 146.52 is outside the chosen band and stays plain,
    // while the pass goes on to 24.93, which is inside.
    const Outcome bands = run({{"09:20", "N3GHI", OBrien, "146.52", "SSB"}, {"09:19", "N3GHI", OBrien, "24.93", "SSB"}});
    EXPECT_EQ(marks(bands, 1), QStringLiteral("---"));
    // The needed row 2 does not sound in its place: the sound hangs on the newest row.
    EXPECT_FALSE(bands.playNew);
    EXPECT_EQ(marks(bands, 2), QStringLiteral("PU-"));

    settings.bands.fill(true);
    settings.modes[1] = false; // "CW" off
    menus.setInitial(settings, QLatin1String(Me), TeamMate{Ids::BobCallId, QLatin1String(Mate)});
    // The time moves on to 09:21 so that the earlier pass cannot be the reason for the silence.
    // FT8 is judged under the "Digital" entry, so switching CW off leaves it marked.
    const Outcome modes = run({{"09:21", "N3GHI", OBrien, "14050", "CW"}, {"09:20", "N3GHI", OBrien, "14074", "FT8"}});
    EXPECT_EQ(marks(modes, 1), QStringLiteral("---"));
    EXPECT_FALSE(modes.playNew);
    EXPECT_EQ(marks(modes, 2), QStringLiteral("PU-"));
    settings.modes[2] = false; // "Digital" off
    menus.setInitial(settings, QLatin1String(Me), TeamMate{Ids::BobCallId, QLatin1String(Mate)});
    EXPECT_EQ(marks(run({{"09:22", "N3GHI", OBrien, "14074", "FT8"}}), 1), QStringLiteral("---"));
}

TEST(SpotFilters, ModeByItsEntryAndBandByItsWholeName)
{
    SpotMenuSettings settings;
    settings.bands.fill(false);
    settings.bands[2] = true; // "12 Meters" only
    settings.modes = {true, false, false}; // "SSB" only
    SpotOptionMenus menus;
    menus.setInitial(settings, QStringLiteral("K1ABC"), TeamMate{});
    struct Case
    {
        const char* mode;
        const char* band;
        bool passes;
    };
    // "2 Meters" is part of "12 Meters" and must still fail, so searching for the text inside the
    // name would not do. Case makes no difference, and a spot without a band passes on its mode.
    const Case cases[] = {
        {"SSB", "12 Meters", true}, {"ssb", "12 meters", true}, {"SSB", "2 Meters", false},
        {"SSB", "", true},          {"CW", "12 Meters", false}, {"Digital", "12 Meters", false},
        {"SSB", "6 Meters", false}, {"FT8", "12 Meters", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.mode) + " " + c.band);
        EXPECT_EQ(WebSpotHighlight::SpotPassesFilters(menus, QLatin1String(c.mode), QLatin1String(c.band)), c.passes);
    }
    // This entry belongs to bands[2], the only one chosen, so the click empties the choice; then
    // even a spot without a band fails.
    menus.clickBand(3); // no band at all
    EXPECT_FALSE(WebSpotHighlight::SpotPassesFilters(menus, QStringLiteral("SSB"), QString()));
}

} // namespace

} // namespace web_spot_highlight_test
