// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFixture.h"
#include "platform/NullProgressReporter.h"
#include "reports/cards/CardsState.h"
#include "shell/ClubServer.h"
#include "shell/SettingsScreenRules.h"
#include "spots/SpotSites.h"

namespace settings_screen_rules_test {

namespace {

// ---- The 5 Band choice

TEST(FiveBandChoice, OptionsStandForTheBandsOfTheirFrame)
{
    // One option button with its frame, band and caption. Each frame has nine options, so the
    // frame is (option - 1) / 9 + 1 in whole numbers: 18 gives 2 and 19 gives 3. Captions pad the
    // band to four characters, which lines up 2, 30, 160 and 1.25.
    struct Case
    {
        int option;
        int frame;
        const char* band;
        const char* caption;
    };
    // The rows sit at the edges of the frames, where an error of one would show. 0 and 46 lie just
    // outside the range and give frame 0 and empty texts.
    const Case cases[] = {{1, 1, "1.25", "1.25 Meters"}, {9, 1, "30", "  30 Meters"}, {10, 2, "2", "   2 Meters"},
                          {18, 2, "40", "  40 Meters"},  {19, 3, "6", "   6 Meters"},  {27, 3, "60", "  60 Meters"},
                          {36, 4, "80", "  80 Meters"},  {37, 5, "12", "  12 Meters"}, {45, 5, "160", " 160 Meters"},
                          {0, 0, "", ""},                {46, 0, "", ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(FiveBandChoice::FrameOf(c.option), c.frame);
        EXPECT_EQ(FiveBandChoice::BandOf(c.option), QLatin1String(c.band));
        EXPECT_EQ(FiveBandChoice::CaptionOf(c.option), QLatin1String(c.caption));
        // Checks the way back from frame and band to the option; the rows outside the range have
        // no frame to look in.
        if (c.frame)
            EXPECT_EQ(FiveBandChoice::OptionFor(c.frame, QLatin1String(c.band)), c.option);
    }
    EXPECT_EQ(FiveBandChoice::OptionFor(1, QStringLiteral("40")), 0); // Band 1 stops at 30 m
    // Band 5 starts at 12 m, so 6 m is not offered there and the answer is 0.
    EXPECT_EQ(FiveBandChoice::OptionFor(5, QStringLiteral("6")), 0);
}

TEST(FiveBandChoice, AChoiceLeavesOnlyHigherBandsOpenInTheNextFrame)
{
    struct Case
    {
        int option;            // chosen
        QStringList preselect; // chosen first in the next frame
        QStringList openNext;  // the bands of the next frame still enabled
        bool keepsNext;        // the next frame's choice survives
    };
    // "Higher" means a longer wavelength. After 20 m in Band 1 the next frame keeps 30 and 40
    // open, and the 15 m chosen there before is cleared.
    const Case cases[] = {
        {8, {"15"}, {"30", "40"}, false},                                           // 20 m in Band 1
        {1, {"2"}, {"2", "6", "10", "12", "15", "17", "20", "30", "40"}, true},     // 1.25 m: all of Band 2
        {9, {"40"}, {"40"}, true},                                                  // 30 m: only 40 m
        {20, {"10"}, {"12", "15", "17", "20", "30", "40", "60", "80"}, false},      // 10 m in Band 3 clears 10 m in Band 4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option);
        FiveBandChoice choice;
        const int frame = FiveBandChoice::FrameOf(c.option);
        // The next frame is chosen first, so that the click under test finds a choice there to
        // keep or to clear.
        for (const QString& band : c.preselect)
            choice.Click(FiveBandChoice::OptionFor(frame + 1, band));
        choice.Click(c.option);
        EXPECT_TRUE(choice.IsSelected(c.option));
        QStringList open;
        // These are the nine options of the next frame: for frame 1 they run from 10 to 18, for
        // frame 3 from 28 to 36.
        for (int o = frame * 9 + 1; o <= frame * 9 + 9; ++o) {
            if (choice.IsEnabled(o))
                open << FiveBandChoice::BandOf(o);
        }
        EXPECT_EQ(open, c.openNext);
        // Option 0 means that the frame has no choice. After 30 m in Band 1 the 40 m in Band 2 is
        // still open and stays chosen.
        EXPECT_EQ(choice.SelectedOption(frame + 1) != 0, c.keepsNext);
    }
}

TEST(FiveBandChoice, StoredAndDefaultBandsAreChosenAndAClickInBandFiveTouchesNothingElse)
{
    FiveBandChoice choice;
    choice.Load({"6", "12", "17", "30", "160"});
    EXPECT_EQ(choice.Bands(), (QStringList{"6", "12", "17", "30", "160"}));
    EXPECT_TRUE(choice.Complete());
    // Loading closes options just as a click does: with 6 m in Band 1, 6 m can no longer be picked
    // in Band 2.
    EXPECT_FALSE(choice.IsEnabled(FiveBandChoice::OptionFor(2, QStringLiteral("6"))));

    // Band 5 has no frame after it to narrow. The lower 12 m is accepted although Band 2 already
    // holds it, and the other four choices stay.
    choice.Click(FiveBandChoice::OptionFor(5, QStringLiteral("12")));
    EXPECT_EQ(choice.Bands(), (QStringList{"6", "12", "17", "30", "12"}));
    choice.SetDefaults();
    EXPECT_EQ(choice.Bands(), (QStringList{"10", "15", "20", "40", "80"}));

    // A band a frame does not offer leaves it without a choice.
    choice.Load({"10", "15", "", "40", "80"});
    // One frame without a choice is enough to make the whole set incomplete.
    EXPECT_FALSE(choice.Complete());
    // The gap keeps its place as an empty text at index 2, so the later bands do not move up.
    EXPECT_EQ(choice.Bands()[2], QString());
}

// ---- The favourite-frequency grid

TEST(FavouriteGrid, RowsAreTheBandsAndThirtyMetresHasNoSsbCell)
{
    EXPECT_EQ(FavouriteGrid::RowLabel(0), QStringLiteral("70 CM:"));
    EXPECT_EQ(FavouriteGrid::RowLabel(1), QStringLiteral("1.25 Meters:"));
    EXPECT_EQ(FavouriteGrid::RowLabel(9), QStringLiteral("30 Meters:"));
    EXPECT_EQ(FavouriteGrid::RowLabel(13), QStringLiteral("160 Meters:"));
    // HasCell gives a bool, which adds 0 or 1 to the count.
    int cells = 0;
    for (int row = 0; row < FavouriteGrid::RowCount; ++row)
        for (int c = 0; c < FavouriteGrid::ColumnCount; ++c)
            cells += FavouriteGrid::HasCell(row, c);
    // Fourteen rows of three cells make 42, less the one that 30 metres lacks.
    EXPECT_EQ(cells, 41);
    // Column 2 is SSB and column 0 is CW, as the save tests show; row 9 is 30 metres.
    EXPECT_FALSE(FavouriteGrid::HasCell(9, 2));
    EXPECT_TRUE(FavouriteGrid::HasCell(9, 1));
}

// Adds nothing; it gives these tests a suite name of their own on the shared fixture.
class SettingsRules : public SettingsFixture
{
};

TEST_F(SettingsRules, AFavouriteTakesTheCheckedFormOrIsRefused)
{
    // A whole number gains ".0", a comma is dropped and so is a second dot: "14.3.36" becomes
    // "14.336". "9.000" is refused although it is a number, so a valid format alone is not enough.
    const struct
    {
        const char* typed;
        const char* kept; // nullptr: refused
    } cases[] = {{"7188", "7188.0"}, {"14.336", "14.336"}, {"3,901", "3901.0"}, {"14.3.36", "14.336"},
                 {"9.000", nullptr}, {"abc", nullptr},    {"", nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const std::optional<QString> got = FavouriteGrid::Checked(session(), QLatin1String(c.typed));
        // Must stop on a mismatch, as the value is read below whenever one is expected.
        ASSERT_EQ(got.has_value(), c.kept != nullptr);
        if (c.kept)
            EXPECT_EQ(*got, QLatin1String(c.kept));
    }
    // A refusal shows only in the return value; the check itself puts up no message, so telling
    // the user is left to the caller.
    EXPECT_TRUE(t.prompt().shown().isEmpty());
}

TEST_F(SettingsRules, DefaultFrequenciesAreTheBuiltInOnes)
{
    const SettingsScreenRules::BandsAndModes d = SettingsScreenRules(session()).DefaultBandsAndModes();
    EXPECT_EQ(d.favourites[12][2], QStringLiteral("3.901"));
    // The trailing blank is part of the built-in value, so an exact comparison needs it.
    EXPECT_EQ(d.favourites[11][2], QStringLiteral("5.4035 "));
    EXPECT_EQ(d.favourites[8][2], QStringLiteral("14.336"));
    EXPECT_EQ(d.defaultMode, QStringLiteral("SSB"));
    // The default frequency is the same as the 20 m SSB favourite in row 8, and the default band
    // and mode match that cell.
    EXPECT_EQ(d.defaultFrequency, QStringLiteral("14.336"));
    EXPECT_EQ(d.defaultBand, QStringLiteral("20"));
}

// ---- Saving bands and modes

TEST_F(SettingsRules, AnEmptyBandRefusesTheSaveAndStoresNothing)
{
    SettingsScreenRules rules(session());
    // Starts from the stored values, so that only the fields changed below differ from what is
    // saved.
    SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
    // A good change next to the missing band: it must not be stored either, since the refusal
    // covers the whole group.
    values.favourites[8][0] = QStringLiteral("14.0300");
    values.fiveBands = {"10", "15", "", "40", "80"};
    t.prompt().expectTell(QLatin1String(SettingsScreenRules::FiveBandsMissingMessage));
    EXPECT_EQ(rules.SaveBandsAndModes(values, nullptr), SettingsScreenRules::SaveResult::Refused);
    // The file and, on the next line, the settings in memory are both checked, as a refused save
    // must leave each of them alone.
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - Frequency - 20 Meters CW")), QStringLiteral("14.0565"));
    EXPECT_EQ(session().userSettings().PreferenceFrequencyCW20Meters(), QStringLiteral("14.0565"));
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "80"}));
}

TEST_F(SettingsRules, NewBandsAreStoredOnceTheFiveBandBookHoldsThem)
{
    SettingsScreenRules rules(session());
    SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
    values.favourites[10][2] = QStringLiteral("7.190");
    // Only Band 5 changes, from 80 to 160, which is the band of the Arlington contact.
    values.fiveBands = {"10", "15", "20", "40", "160"};
    NullProgressReporter panel;
    EXPECT_EQ(rules.SaveBandsAndModes(values, &panel), SettingsScreenRules::SaveResult::Rebuilt);
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "160"}));
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - Frequency - 40 Meters SSB")), QStringLiteral("7.190"));
    // The cells follow the order of the five bands, so a 160 m contact lands in the fifth and a 20
    // m contact in the third. Cells without a contact read as 0.
    EXPECT_EQ(fiveBandRow(Ids::VaArlington), (QList<qint64>{0, 0, 0, 0, arlington160}));
    EXPECT_EQ(fiveBandRow(Ids::VaFairfax), (QList<qint64>{0, 0, fairfax20, 0, 0}));
    EXPECT_EQ(panel.thinkingCaption(), QStringLiteral("Recalculating 5 Band"));
    EXPECT_EQ(panel.countCaption(), QStringLiteral("Counties"));
    // Counts finished runs. It is still 1 after the second save below, which shows that the
    // rebuild was skipped and not just repeated with the same result.
    EXPECT_EQ(panel.finishedCount(), 1);
    // The 5 Band needs follow: Arlington is no longer needed on 160 m.
    const colBookNeeds* needs = NeedsState::of(session()).userBank().needsOf(QStringLiteral("5 Band"));
    ASSERT_NE(needs, nullptr);
    // Item() is read next, so the county has to be in the collection first. It stays listed, as
    // only its 160 m need is met.
    ASSERT_TRUE(needs->contains(QString::number(Ids::VaArlington)));
    EXPECT_FALSE(needs->Item(qint64(Ids::VaArlington)).MiscText.contains(QStringLiteral("160")));

    // The same bands again: no rebuild.
    EXPECT_EQ(rules.SaveBandsAndModes(values, &panel), SettingsScreenRules::SaveResult::Saved);
    // Unlike the first save, this one answers Saved, as the bands now equal the stored ones.
    EXPECT_EQ(panel.finishedCount(), 1);
}

// A progress panel that asks for a cancel as soon as a running job reports progress, so the cancel
// reaches the rebuild while it is under way.
class CancellingPanel : public NullProgressReporter
{
public:
    void setProgressValue(qint64 value) override
    {
        NullProgressReporter::setProgressValue(value);
        // Progress set while no job is running must not leave a cancel request behind.
        if (running())
            requestCancel();
    }
};

TEST_F(SettingsRules, ACancelledRebuildKeepsTheOldBandsAndBook)
{
    SettingsScreenRules rules(session());
    SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
    values.fiveBands = {"10", "15", "20", "40", "160"};
    // A second change in the same save, to show that the frequencies do not depend on the rebuild.
    values.favourites[10][2] = QStringLiteral("7.190");
    CancellingPanel panel;
    t.prompt().expectTell(QStringLiteral("was not recalculated"));
    // A cancel gives the same result as a failure, so callers cannot tell the two apart by it.
    EXPECT_EQ(rules.SaveBandsAndModes(values, &panel), SettingsScreenRules::SaveResult::RebuildFailed);
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "80"}));
    // The rest of the group is stored all the same.
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - Frequency - 40 Meters SSB")), QStringLiteral("7.190"));
    // The settings in memory must agree with the file: Band 5 is still 80 m in both.
    EXPECT_EQ(session().userSettings().PreferenceBand5(), QStringLiteral("80"));
    // Arlington's only contact is on 160 m. A row for it would mean that part of the cancelled
    // rebuild had stayed in the book.
    EXPECT_TRUE(fiveBandRow(Ids::VaArlington).isEmpty());
}

TEST_F(SettingsRules, AFailedRebuildKeepsTheOldBands)
{
    // Without its table the book cannot be rebuilt, which forces the failure.
    db().exec(QStringLiteral("DROP TABLE [Book - 5 Band]"));
    SettingsScreenRules rules(session());
    SettingsScreenRules::BandsAndModes values = rules.StoredBandsAndModes();
    // Changes Band 1 from 10 to 6, since the same bands would be saved without a rebuild.
    values.fiveBands = {"6", "15", "20", "40", "80"};
    values.favourites[10][2] = QStringLiteral("7.190");
    // The wording of the message is left open here; only the result and the stored values count.
    t.prompt().allowAnyTell();
    EXPECT_EQ(rules.SaveBandsAndModes(values, nullptr), SettingsScreenRules::SaveResult::RebuildFailed);
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "80"}));
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - Frequency - 40 Meters SSB")), QStringLiteral("7.190"));
    EXPECT_EQ(session().userSettings().PreferenceBand1(), QStringLiteral("10"));
}

// ---- Tracked books

TEST_F(SettingsRules, TheListLeavesOutTheBooksThatAreNotTrackedHere)
{
    QStringList names;
    QStringList tracked;
    for (const auto& e : SettingsScreenRules(session()).TrackedBookEntries()) {
        names << e.book.trimmed();
        if (e.tracked)
            tracked << e.book.trimmed();
    }
    names.sort();
    // Of the seven books the fixture lists, Xmitted Counties, Net Control Time and DX Mobile do
    // not appear. Sorting puts digits before letters, and "40" before "5" because it compares
    // text.
    EXPECT_EQ(names, (QStringList{"20 Meters", "40 Meters", "5 Band", "Big Rig"}));
    EXPECT_FALSE(tracked.contains(QStringLiteral("40 Meters")));
}

TEST_F(SettingsRules, SavedTrackingDrivesTheBookListAndTheNeeds)
{
    SettingsScreenRules rules(session());
    // Reads the entries afresh each time and gives them all the same flag, so only books that the
    // screen offers are passed to the save.
    const auto all = [&rules](bool tracked) {
        QList<SettingsScreenRules::TrackedEntry> entries = rules.TrackedBookEntries();
        for (auto& e : entries)
            e.tracked = tracked;
        return entries;
    };
    NeedsState& needs = NeedsState::of(session());

    rules.SaveTrackedBooks(all(false), nullptr);
    // These three are not among the entries, so the save leaves their rows as they were, still
    // tracked.
    EXPECT_EQ(trackedBooks(), (QStringList{"Xmitted Counties", "Net Control Time", "DX Mobile"}));
    // The needs are already empty here, before the explicit reload, so the save itself brings them
    // up to date.
    EXPECT_EQ(needs.userBank().neededBooks().Count(), 0);
    EXPECT_TRUE(needs.reloadNeeds());
    // A missing list would also make listedAsTracked() false, so its presence is checked before
    // the next line relies on that.
    ASSERT_TRUE(AwardBookState::of(session()).userBooks());
    EXPECT_FALSE(listedAsTracked(QStringLiteral("5 Band")));

    rules.SaveTrackedBooks(all(true), nullptr);
    // Back to all seven in the order of their sort codes, now with 40 Meters, which the fixture
    // had switched off.
    EXPECT_EQ(trackedBooks(), (QStringList{"20 Meters", "40 Meters", "5 Band", "Big Rig", "Xmitted Counties", "Net Control Time", "DX Mobile"}));
    QStringList loaded = needs.userBank().neededBooks().names();
    // Trimmed before sorting, as a leading blank would otherwise count in the order.
    for (QString& name : loaded)
        name = name.trimmed();
    loaded.sort();
    // The other three are tracked in the list but have no needs loaded.
    EXPECT_EQ(loaded, (QStringList{"20 Meters", "40 Meters", "5 Band", "Big Rig"}));
    EXPECT_TRUE(listedAsTracked(QStringLiteral("40 Meters")));
}

TEST_F(SettingsRules, ABookNameIsBoundNotSpliced)
{
    // Inside the SQL literal the doubled quote is one character, so the stored name is O'Hara.
    db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('O''Hara', 1, 99)"));
    // The first name must match its row with the quote in it. The second, pasted into the
    // statement, would make the condition true for each row and untrack 5 Band too; bound as a
    // value it matches no book.
    SettingsScreenRules(session()).SaveTrackedBooks({{QStringLiteral("O'Hara"), false}, {QStringLiteral("x' OR '1'='1"), false}}, nullptr);
    EXPECT_FALSE(trackedBooks().contains(QStringLiteral("O'Hara")));
    EXPECT_TRUE(trackedBooks().contains(QStringLiteral("5 Band")));
}

// ---- Settings - Misc

TEST_F(SettingsRules, CardSizeIsStoredAtOnceWithItsQsosPerCard)
{
    SettingsScreenRules rules(session());
    // Each row is the index of a card size, its stored name, the lines on one card and the paper
    // size named in the prompt.
    const struct
    {
        int index;
        const char* size;
        int perCard;
        const char* paper;
    } cases[] = {{0, "MRC3x5", 10, "3x5"}, {1, "MRC4x6", 15, "4x6"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        // The call both stores the size and returns the text to show, so no separate save follows
        // before the file is read.
        const QString prompt = rules.ChooseCardSize(c.index);
        EXPECT_EQ(storedPreference(QStringLiteral("Preference - MRC Size")), QLatin1String(c.size));
        EXPECT_EQ(CardsState::of(session()).CardLinesPerCard(), c.perCard);
        EXPECT_EQ(prompt, QStringLiteral("Select 'Landscape'               And               Paper Size %1 Index card").arg(QLatin1String(c.paper)));
        // Reading the stored name back must give the same index, so the screen opens with the size
        // last chosen.
        EXPECT_EQ(rules.StoredCardIndex(), c.index);
    }
}

TEST_F(SettingsRules, TheAlternateCountyBoxIsStoredAtOnce)
{
    SettingsScreenRules rules(session());
    // Both values are written in turn, so the second pass shows that switching off overwrites a
    // stored 1 with 0.
    for (bool on : {true, false}) {
        rules.SetOtherHomeCountyOn(on);
        EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("Other Home County - On")), on ? QStringLiteral("1") : QStringLiteral("0"));
    }
}

TEST_F(SettingsRules, MiscAndWebAddressesAreSavedTidy)
{
    SettingsScreenRules rules(session());
    SettingsScreenRules::Misc misc = rules.StoredMisc();
    // The entries are used by position below, so a wrong number must stop the test.
    ASSERT_EQ(misc.webAddresses.size(), 5);
    EXPECT_EQ(misc.webAddresses, (QStringList{"", "", "", "", ""}));
    misc.otherHomeCountyOn = true;
    misc.otherHomeCountyState = QStringLiteral("VA");
    misc.otherHomeCounty = QStringLiteral("Fairfax");
    misc.rcmFixedOn = false;
    misc.rcmMobileOn = true;
    // Each entry tries one case: a blank at the end, a blank in front with a slash at the end, an
    // empty one, and two without a scheme.
    misc.webAddresses = {"club.example ", " https://spots.example/list/", "", "dx.example", "calls.example"};
    rules.SaveMisc(misc);

    // The blank is gone and the http scheme has been added.
    EXPECT_EQ(ClubServer::address(t.settings()), QStringLiteral("http://club.example"));
    EXPECT_EQ(stored(QStringLiteral("Web"), ClubServer::Key), QStringLiteral("http://club.example"));
    // An address that has a scheme keeps it; only the blank and the last slash are removed.
    EXPECT_EQ(SpotSites::address(t.settings(), SpotSites::TallowinKey), QStringLiteral("https://spots.example/list"));
    // An empty entry stays empty and does not become a bare scheme.
    EXPECT_EQ(SpotSites::address(t.settings(), SpotSites::OrsemayKey), QString());
    // Only the start is compared: 7 characters of scheme and 10 of host make 17, and the page's
    // path after them is left open.
    EXPECT_EQ(SpotSites::dxClusterPageUrl(t.settings()).left(17), QStringLiteral("http://dx.example"));
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("Other Home State")), QStringLiteral("VA"));
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("Other Home County")), QStringLiteral("Fairfax"));
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("RCM Fixed - On")), QStringLiteral("0"));
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("RCM Mobile - On")), QStringLiteral("1"));
    // Reading back gives the tidied form, not the text as it was typed.
    EXPECT_EQ(rules.StoredMisc().webAddresses[3], QStringLiteral("http://dx.example"));
}

TEST_F(SettingsRules, HomeCountyLabelNamesTheUsersOwnCounty)
{
    clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
    // The fixture stores the county with a doubled quote, and the label shows it single.
    EXPECT_EQ(SettingsScreenRules::HomeCountyLabel(own), QStringLiteral("Default Home County: O'Brien, IA"));
    // Without a county the label reads "None, DX", although the state is still set to IA.
    own.setHomeCounty(QString());
    EXPECT_EQ(SettingsScreenRules::HomeCountyLabel(own), QStringLiteral("Default Home County: None, DX"));
}

TEST_F(SettingsRules, ColoursAreStoredByItem)
{
    SettingsScreenRules rules(session());
    // The colours are loaded before they are read as items.
    session().userSettings().GetColor();
    SettingsScreenRules::ColorItems items = rules.CurrentColors();
    EXPECT_EQ(items[0], 0x808000u);
    EXPECT_EQ(items[7], 0xFF00u);
    // Gives each item a value of its own, from 0x010101 for item 0 to 0x080808 for item 7, so that
    // two items stored under each other's key would show.
    for (size_t i = 0; i < items.size(); ++i)
        items[i] = quint32(0x010101 * (i + 1));
    rules.SaveColors(items);
    const QString section = QStringLiteral("Color - K1ABC");
    // The file holds a colour as a decimal number: 0x010101 is written as 65793.
    EXPECT_EQ(stored(section, QStringLiteral("Screen Back Color")), QString::number(0x010101));
    EXPECT_EQ(stored(section, QStringLiteral("Screen Text Color")), QString::number(0x020202));
    EXPECT_EQ(stored(section, QStringLiteral("Option Box Back Color")), QString::number(0x030303));
    EXPECT_EQ(stored(section, QStringLiteral("Option Box Text Color")), QString::number(0x040404));
    EXPECT_EQ(stored(section, QStringLiteral("Input Box Locked Back Color")), QString::number(0x050505));
    EXPECT_EQ(stored(section, QStringLiteral("Input Box Back Color")), QString::number(0x060606));
    EXPECT_EQ(stored(section, QStringLiteral("Input Box Text Color")), QString::number(0x070707));
    EXPECT_EQ(stored(section, QStringLiteral("Default Button Back Color")), QString::number(0x080808));
    // The save also updates the session's settings: item 0, stored as the screen's back colour, is
    // what LabelBackColor() returns.
    EXPECT_EQ(session().userSettings().LabelBackColor(), 0x010101u);
}

} // namespace

} // namespace settings_screen_rules_test
