// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/SettingsStore.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace settings_test {

namespace {
// First argument of the direct store() calls in these tests. It has to match the name clsSettings
// itself uses, or the raw checks would look in a different place from the one the settings are
// saved to.
const QString App = QStringLiteral("ZELOR Vurida");
// The call signed in for each fixture. The last test spells out its sections as "Mobile Diamond -
// K1ABC" and "Filter - K1ABC", so a change here has to be made there too.
const QString Call = QStringLiteral("K1ABC");

// A second session on the same settings file, as the next run of the program sees it.
struct Reopened {
    // Opens a second store on the path of the first, so a test sees what was saved and not what
    // the first clsSettings still holds in memory. Prompt and clock are shared with the given
    // TestSession, which must outlive this object. Nothing is loaded here: the test calls the Get
    // methods it needs.
    Reopened(TestSession& ts, const QString& call, const QString& teamMate = {})
        : store(ts.settings().path()), session(store, ts.prompt(), ts.clock())
    {
        session.setCurrentCall(call);
        session.setTeamMateCall(teamMate);
    }
    clsSettings& settings() { return session.userSettings(); }
    // Must stay declared before session: members are built in declaration order, and session is
    // constructed from store.
    SettingsStore store;
    Session session;
};

// GoogleTest builds a new fixture object for each TEST_F, so every test starts with its own
// TestSession and no settings in memory from an earlier test.
class SettingsTest : public ::testing::Test
{
protected:
    // Signs in the call and fills the own record but loads nothing, so a test can still put raw
    // values into the store before its first GetPreferences.
    SettingsTest()
    {
        session().setCurrentCall(Call);
        // The other home county and state fall back to this home, which is why the tables below
        // expect Barnstable and MA as defaults.
        settings().setOwnRecordHome(QStringLiteral("Barnstable"), QStringLiteral("MA"));
    }
    Session& session() { return m_ts.session(); }
    clsSettings& settings() { return session().userSettings(); }
    SettingsStore& store() { return m_ts.settings(); }
    // Built from the constant Call, not from the session's current call, so misc() and prefs() go
    // on naming the K1ABC sections while another call is switched in.
    QString misc() const { return QStringLiteral("Misc - ") + Call; }
    QString prefs() const { return QStringLiteral("Preferences - ") + Call; }

    TestSession m_ts;
};

// One row of a defaults table. The getter is kept as a function so that it runs after the load,
// and values of every type are compared as text so that they fit in one table.
struct Expectation {
    const char* name;
    std::function<QString(clsSettings&)> read;
    QString expected;
};

// Gives the same spelling the store holds for flags: a saved false reads back as "False".
QString b(bool v) { return v ? QStringLiteral("True") : QStringLiteral("False"); }
QString n(qint64 v) { return QString::number(v); }
// Seven significant digits hide the rounding of float: 0.2f widened to double is about
// 0.200000003, which prints as "0.2" here but would not with nine digits.
QString f(float v) { return QString::number(double(v), 'g', 7); }
} // namespace

// The expected folder is built from the home directory at run time, so the test does not depend on
// the account it runs under.
TEST_F(SettingsTest, FreshMachineGivesTheLastUserDefaults)
{
    settings().GetLastUser();
    EXPECT_EQ(settings().LastUser(), QString());
    EXPECT_EQ(settings().LastUserFolder(), QDir::homePath() + QStringLiteral("/Vurida Data"));
    EXPECT_EQ(settings().VersionNumberLoggerHelp(), QStringLiteral("Unknown"));
    EXPECT_EQ(settings().VersionNumberLoggerManual(), QStringLiteral("Unknown"));
    EXPECT_EQ(settings().VersionNumberLoggerMap(), QStringLiteral("Unknown"));
}

// With nothing stored for the call, a single GetPreferences has to fill the values of both the
// Misc and the Preferences section.
TEST_F(SettingsTest, FreshCallGetsEveryDefault)
{
    settings().GetPreferences();
    // NeedsAtAGlanceOn and NeedsAtAGlanceOff are both True by default, so they are two separate
    // flags and not opposites. The blank at the end of "5.4035 " belongs to the default and must
    // not be trimmed.
    const std::vector<Expectation> table = {
        {"OptionsTeamLogging", [](clsSettings& s) { return s.OptionsTeamLogging(); }, "Yes"},
        {"SoundsOnOff0", [](clsSettings& s) { return b(s.SoundsOnOff0()); }, "False"},
        {"SoundsOnOff1", [](clsSettings& s) { return b(s.SoundsOnOff1()); }, "True"},
        {"SoundsOnOff2", [](clsSettings& s) { return b(s.SoundsOnOff2()); }, "False"},
        {"SoundsOnOff3", [](clsSettings& s) { return b(s.SoundsOnOff3()); }, "False"},
        {"NeedsAtAGlanceOn", [](clsSettings& s) { return b(s.NeedsAtAGlanceOn()); }, "True"},
        {"NeedsAtAGlanceOff", [](clsSettings& s) { return b(s.NeedsAtAGlanceOff()); }, "True"},
        {"SpotFilter", [](clsSettings& s) { return s.SpotFilter(); }, "All Modes"},
        {"SpotHighLight", [](clsSettings& s) { return b(s.SpotHighLight()); }, "True"},
        {"SpotHighLightTeammate", [](clsSettings& s) { return b(s.SpotHighLightTeammate()); }, "True"},
        {"SpotRefreshTime", [](clsSettings& s) { return n(s.SpotRefreshTime()); }, "60"},
        {"RevisionNumberPrevious", [](clsSettings& s) { return n(s.RevisionNumberPrevious()); }, "8889999"},
        {"OtherHomeCountyOn", [](clsSettings& s) { return s.OtherHomeCountyOn(); }, "0"},
        {"OtherHomeCounty", [](clsSettings& s) { return s.OtherHomeCounty(); }, "Barnstable"},
        {"OtherHomeCountyState", [](clsSettings& s) { return s.OtherHomeCountyState(); }, "MA"},
        {"RCMMobileOn", [](clsSettings& s) { return s.RCMMobileOn(); }, "0"},
        {"RCMFixedOn", [](clsSettings& s) { return s.RCMFixedOn(); }, "1"},
        {"MyOperation", [](clsSettings& s) { return s.MyOperation(); }, "Fixed"},
        {"Band2Meters", [](clsSettings& s) { return b(s.Band2Meters().toBool()); }, "True"},
        {"Band160Meters", [](clsSettings& s) { return b(s.Band160Meters().toBool()); }, "True"},
        {"ModeSSB", [](clsSettings& s) { return b(s.ModeSSB().toBool()); }, "True"},
        {"ModeCW", [](clsSettings& s) { return b(s.ModeCW().toBool()); }, "True"},
        {"ModeDigital", [](clsSettings& s) { return b(s.ModeDigital().toBool()); }, "True"},
        {"PreferenceMRCSize", [](clsSettings& s) { return s.PreferenceMRCSize(); }, "MRC4x6"},
        {"PreferenceMRCLeftMargin3x5", [](clsSettings& s) { return f(s.PreferenceMRCLeftMargin3x5()); }, "0.2"},
        {"PreferenceMRCTopMargin3x5", [](clsSettings& s) { return f(s.PreferenceMRCTopMargin3x5()); }, "0.2"},
        {"PreferenceMRCBottomMargin3x5", [](clsSettings& s) { return f(s.PreferenceMRCBottomMargin3x5()); }, "8.5"},
        {"PreferenceMRCLeftMargin4x6", [](clsSettings& s) { return f(s.PreferenceMRCLeftMargin4x6()); }, "0.2"},
        {"PreferenceMRCTopMargin4x6", [](clsSettings& s) { return f(s.PreferenceMRCTopMargin4x6()); }, "0.2"},
        {"PreferenceMRCBottomMargin4x6", [](clsSettings& s) { return f(s.PreferenceMRCBottomMargin4x6()); }, "7.5"},
        {"PreferenceFrequency", [](clsSettings& s) { return s.PreferenceFrequency(); }, "14.336"},
        {"PreferenceMode", [](clsSettings& s) { return s.PreferenceMode(); }, "SSB"},
        {"PreferenceBand", [](clsSettings& s) { return s.PreferenceBand(); }, "20"},
        {"PreferenceCountyAbbrevation", [](clsSettings& s) { return n(s.PreferenceCountyAbbrevation()); }, "0"},
        {"PreferenceBand1", [](clsSettings& s) { return s.PreferenceBand1(); }, "10"},
        {"PreferenceBand2", [](clsSettings& s) { return s.PreferenceBand2(); }, "15"},
        {"PreferenceBand3", [](clsSettings& s) { return s.PreferenceBand3(); }, "20"},
        {"PreferenceBand4", [](clsSettings& s) { return s.PreferenceBand4(); }, "40"},
        {"PreferenceBand5", [](clsSettings& s) { return s.PreferenceBand5(); }, "80"},
        {"PreferenceFrequencySSB20Meters", [](clsSettings& s) { return s.PreferenceFrequencySSB20Meters(); }, "14.336"},
        {"PreferenceFrequencySSB80Meters", [](clsSettings& s) { return s.PreferenceFrequencySSB80Meters(); }, "3.901"},
        {"PreferenceFrequencySSB60Meters", [](clsSettings& s) { return s.PreferenceFrequencySSB60Meters(); }, "5.4035 "},
        {"PreferenceFrequencyDigital30Meters", [](clsSettings& s) { return s.PreferenceFrequencyDigital30Meters(); }, "10.1390"},
        {"MapProgramFolder", [](clsSettings& s) { return s.MapProgramFolder(); }, "/opt/ZELOR Vurida Map"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, and the name printed with it tells which row
    // failed.
    for (const Expectation& e : table)
        EXPECT_EQ(e.read(settings()), e.expected) << e.name;
    // No team mate in the own record: the team mate's bands stay empty.
    EXPECT_EQ(settings().PreferenceBand1TM(), QString());
}

// Separates three outcomes for a key that exists but is empty: text and flags that are replaced by
// their default, values kept empty as stored, and numbers that fall back because an empty text
// does not convert.
TEST_F(SettingsTest, StoredEmptyTextGivesTheDefaultOnlyWhereTheKeySaysSo)
{
    struct Case {
        const char* section; // "M" misc, "P" preferences
        const char* key;
        std::function<QString(clsSettings&)> read;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"M", "Sounds 1", [](clsSettings& s) { return b(s.SoundsOnOff1()); }, "True"},
        {"M", "Option - Team Logging", [](clsSettings& s) { return s.OptionsTeamLogging(); }, "Yes"},
        {"M", "Spot Filter", [](clsSettings& s) { return s.SpotFilter(); }, "All Modes"},
        {"M", "Spot HighLight", [](clsSettings& s) { return b(s.SpotHighLight()); }, "True"},
        {"M", "Other Home County", [](clsSettings& s) { return s.OtherHomeCounty(); }, "Barnstable"},
        {"M", "Other Home State", [](clsSettings& s) { return s.OtherHomeCountyState(); }, "MA"},
        {"M", "RCM Fixed - On", [](clsSettings& s) { return s.RCMFixedOn(); }, "1"},
        // Taken as stored.
        {"M", "Band 20 Meters", [](clsSettings& s) { return s.Band20Meters().toString(); }, ""},
        {"M", "My Operation", [](clsSettings& s) { return s.MyOperation(); }, ""},
        {"P", "Preference - Band", [](clsSettings& s) { return s.PreferenceBand(); }, ""},
        {"P", "Preference - Frequency - 20 Meters CW", [](clsSettings& s) { return s.PreferenceFrequencyCW20Meters(); }, ""},
        // Numbers that do not convert fall back to their defaults.
        {"M", "Spot Refresh Time", [](clsSettings& s) { return n(s.SpotRefreshTime()); }, "60"},
        {"M", "Revision Number", [](clsSettings& s) { return n(s.RevisionNumberPrevious()); }, "8889999"},
        {"P", "Preference - MRC Top Margin 4x6", [](clsSettings& s) { return f(s.PreferenceMRCTopMargin4x6()); }, "0.2"},
    };
    // The keys emptied in earlier passes stay empty, so each GetPreferences also reads those. The
    // check after the loop relies on this: "Band 20 Meters" is still empty in the store and in
    // memory.
    for (const Case& c : cases) {
        // The section mark is wrapped in QLatin1String because == on two plain char pointers would
        // compare addresses, not text.
        store().setValue(App, QLatin1String(c.section) == QLatin1String("M") ? misc() : prefs(), QLatin1String(c.key), QString());
        settings().GetPreferences();
        EXPECT_EQ(c.read(settings()), c.expected) << c.key;
    }
    // An empty band flag reads as off and is written back as it was read.
    EXPECT_FALSE(settings().Band20Meters().toBool());
    // Saves what the last GetPreferences of the loop left in memory, with no setter called in
    // between.
    settings().SaveMisc();
    // The fallback "missing" tells a key that was never written from one written as empty text.
    // Without it both could read as empty.
    EXPECT_EQ(store().value(App, misc(), QStringLiteral("Band 20 Meters"), QStringLiteral("missing")), QString());
}

// Covers text that is present but unusable. "99999" is a well-formed number and still gives the
// default 0, so the conversion has to reject values by range as well as by syntax.
TEST_F(SettingsTest, TextThatDoesNotConvertGivesTheDefault)
{
    store().setValue(App, misc(), QStringLiteral("Spot Refresh Time"), QStringLiteral("soon"));
    store().setValue(App, misc(), QStringLiteral("Sounds 0"), QStringLiteral("maybe"));
    store().setValue(App, prefs(), QStringLiteral("Preference - County Abbrevation"), QStringLiteral("99999"));
    store().setValue(App, QStringLiteral("Color - ") + Call, QStringLiteral("Screen Back Color"), QStringLiteral("teal"));
    settings().GetPreferences();
    // Colours have their own section, "Color - K1ABC", and their own load, so GetPreferences alone
    // would not read the value stored above.
    settings().GetColor();
    EXPECT_EQ(settings().SpotRefreshTime(), 60);
    EXPECT_FALSE(settings().SoundsOnOff0());
    EXPECT_EQ(settings().PreferenceCountyAbbrevation(), 0);
    EXPECT_EQ(settings().ScreenBackColor(), 0x808000u);
}

// Both flags are True by default, so they are set to false: a value lost on the way would come
// back as true and fail the test.
TEST_F(SettingsTest, HighlightFlagsAreOneValueWhateverTheCaseAndSurviveASignIn)
{
    settings().GetPreferences();
    settings().setSpotHighLight(false);
    settings().setSpotHighLightTeammate(false);
    session().setTeamMateCall(QStringLiteral("W2XYZ"));
    settings().SaveMisc();

    // The two keys differ only in the case of one letter, L against l, and both must give the
    // value just saved.
    EXPECT_EQ(store().value(App, misc(), QStringLiteral("Spot HighLight")), QStringLiteral("False"));
    EXPECT_EQ(store().value(App, misc(), QStringLiteral("Spot Highlight")), QStringLiteral("False"));

    // Signs in with the same team mate as at the time of the save, so both runs have the same pair
    // of calls.
    Reopened next(m_ts, Call, QStringLiteral("W2XYZ"));
    next.settings().GetPreferences();
    EXPECT_FALSE(next.settings().SpotHighLight());
    EXPECT_FALSE(next.settings().SpotHighLightTeammate());
}

TEST_F(SettingsTest, SaveMiscRecordsTheRunningRevisionForTheNextSignIn)
{
    settings().GetPreferences();
    EXPECT_EQ(settings().RevisionNumberPrevious(), 8889999);
    settings().SaveMisc();

    Reopened next(m_ts, Call);
    next.settings().GetPreferences();
    EXPECT_EQ(next.settings().RevisionNumberPrevious(), AppVersion::RevisionNumber);
    // Compared with a literal, so a change of this number in the program has to be repeated here.
    EXPECT_EQ(next.settings().RevisionNumberNew(), 9995170);
}

// Sets values that differ from the defaults, saves each group, and reads them through a second
// session. A value that was not saved, or not read, would show up as its default.
TEST_F(SettingsTest, ValuesRoundTripAcrossANewSettingsObject)
{
    clsSettings& s = settings();
    // The loads come before the setters because a Get method replaces what is in memory with the
    // stored or default values, and would undo them.
    s.GetPreferences();
    s.GetColor();
    s.setLastUser(Call);
    s.setLastUserFolder(QStringLiteral("/data/logs"));
    s.setVersionNumberLoggerHelp(QStringLiteral("2.1"));
    s.setVersionNumberLoggerManual(QStringLiteral("3.4"));
    s.setOptionsTeamLogging(QStringLiteral("No"));
    s.setSoundsOnOff0(true);
    s.setSoundsOnOff1(false);
    s.setSoundsOnOff3(true);
    s.setNeedsAtAGlanceOff(false);
    s.setSpotFilter(QStringLiteral("CW"));
    s.setSpotRefreshTime(45);
    s.setOtherHomeCountyOn(QStringLiteral("1"));
    // The apostrophe checks that punctuation in a county name passes through the store unchanged.
    s.setOtherHomeCounty(QStringLiteral("Prince George's"));
    s.setOtherHomeCountyState(QStringLiteral("MD"));
    s.setRCMMobileOn(QStringLiteral("1"));
    s.setRCMFixedOn(QStringLiteral("0"));
    s.setMyOperation(QStringLiteral("Mobile"));
    s.setBand30Meters(false);
    s.setModeDigital(false);
    s.setPreferenceMRCSize(QStringLiteral("MRC3x5"));
    s.setPreferenceMRCLeftMargin3x5(0.35f);
    s.setPreferenceMRCBottomMargin4x6(6.25f);
    s.setPreferenceFrequency(QStringLiteral("7.188"));
    s.setPreferenceMode(QStringLiteral("CW"));
    s.setPreferenceBand(QStringLiteral("40"));
    s.setPreferenceCountyAbbrevation(4);
    s.setPreferenceBand1(QStringLiteral("2"));
    s.setPreferenceBand5(QStringLiteral("160"));
    // The three bytes 12, 34 and 56 all differ, so a swap of colour channels between saving and
    // loading would be noticed.
    s.setScreenBackColor(0x123456);
    s.setDefaultButtonBackColor(0xABCDEF);
    // Each group has its own save method, and the values set above are spread over all five.
    s.SaveLastUser();
    s.SaveVersions();
    s.SavePreferences();
    s.SaveMisc();
    s.SaveColor();

    Reopened next(m_ts, Call);
    clsSettings& r = next.settings();
    r.GetLastUser();
    r.GetPreferences();
    r.GetColor();
    EXPECT_EQ(r.LastUser(), Call);
    EXPECT_EQ(r.LastUserFolder(), QStringLiteral("/data/logs"));
    EXPECT_EQ(r.VersionNumberLoggerHelp(), QStringLiteral("2.1"));
    EXPECT_EQ(r.VersionNumberLoggerManual(), QStringLiteral("3.4"));
    EXPECT_EQ(r.OptionsTeamLogging(), QStringLiteral("No"));
    EXPECT_TRUE(r.SoundsOnOff0());
    EXPECT_FALSE(r.SoundsOnOff1());
    EXPECT_TRUE(r.SoundsOnOff3());
    EXPECT_FALSE(r.NeedsAtAGlanceOff());
    EXPECT_EQ(r.SpotFilter(), QStringLiteral("CW"));
    EXPECT_EQ(r.SpotRefreshTime(), 45);
    EXPECT_EQ(r.OtherHomeCountyOn(), QStringLiteral("1"));
    EXPECT_EQ(r.OtherHomeCounty(), QStringLiteral("Prince George's"));
    EXPECT_EQ(r.OtherHomeCountyState(), QStringLiteral("MD"));
    EXPECT_EQ(r.RCMMobileOn(), QStringLiteral("1"));
    EXPECT_EQ(r.RCMFixedOn(), QStringLiteral("0"));
    EXPECT_EQ(r.MyOperation(), QStringLiteral("Mobile"));
    EXPECT_FALSE(r.Band30Meters().toBool());
    // Never set above, so it must still be the default True: switching off 30 meters must not
    // touch its neighbour.
    EXPECT_TRUE(r.Band40Meters().toBool());
    EXPECT_FALSE(r.ModeDigital().toBool());
    EXPECT_EQ(r.PreferenceMRCSize(), QStringLiteral("MRC3x5"));
    // 0.35 has no exact float form and travels through the file as a stored value, so the
    // comparison allows a few units in the last place.
    EXPECT_FLOAT_EQ(r.PreferenceMRCLeftMargin3x5(), 0.35f);
    EXPECT_FLOAT_EQ(r.PreferenceMRCBottomMargin4x6(), 6.25f);
    EXPECT_EQ(r.PreferenceFrequency(), QStringLiteral("7.188"));
    EXPECT_EQ(r.PreferenceMode(), QStringLiteral("CW"));
    EXPECT_EQ(r.PreferenceBand(), QStringLiteral("40"));
    EXPECT_EQ(r.PreferenceCountyAbbrevation(), 4);
    EXPECT_EQ(r.PreferenceBand1(), QStringLiteral("2"));
    EXPECT_EQ(r.PreferenceBand5(), QStringLiteral("160"));
    EXPECT_EQ(r.ScreenBackColor(), 0x123456u);
    EXPECT_EQ(r.DefaultButtonBackColor(), 0xABCDEFu);
    // Not set in this test either. SaveColor writes the default along with the two changed
    // colours, and it has to come back the same.
    EXPECT_EQ(r.InputBoxLockedBackColor(), 0xFFFF00u);
}

// Works in two rounds: first the built-in defaults are saved and read back, then a different text
// is given to every pair of band and mode, which would reveal two properties sharing one key.
TEST_F(SettingsTest, AllFavouriteFrequenciesRoundTripExactly)
{
    using BP = BandPreferences;
    settings().GetPreferences();
    settings().SavePreferences();

    // Built-in values reach the file and come back with their exact text, trailing blank too.
    EXPECT_EQ(store().value(App, prefs(), QStringLiteral("Preference - Frequency - 60 Meters SSB")), QStringLiteral("5.4035 "));
    {
        Reopened next(m_ts, Call);
        next.settings().GetPreferences();
        // Counts the pairs compared, so the loop cannot pass by skipping all of them.
        int checked = 0;
        for (int b = 0; b < BP::BandCount; ++b)
            for (int m = 0; m < BP::ModeCount; ++m) {
                // Some pairs have no favourite, such as 30 meters SSB, and so have no key to
                // round-trip.
                if (!BP::HasFavourite(BP::Band(b), BP::Mode(m)))
                    continue;
                ++checked;
                EXPECT_EQ(next.settings().PreferenceFrequencyOf(BP::Band(b), BP::Mode(m)),
                          BP::FrequencyDefault(BP::Band(b), BP::Mode(m)))
                    << BP::FavouriteKey(BP::Band(b), BP::Mode(m)).toStdString();
            }
        EXPECT_EQ(checked, 41);
        EXPECT_EQ(next.settings().PreferenceFrequencySSB60Meters(), QStringLiteral("5.4035 "));
    }

    // Every favourite its own value: each property keeps to its own band and mode.
    int i = 0;
    // The number goes up for pairs without a favourite too, giving "1.5 ", "2.5 ", "3.5 " and so
    // on. The trailing blank checks again that nothing is trimmed.
    for (int b = 0; b < BP::BandCount; ++b)
        for (int m = 0; m < BP::ModeCount; ++m)
            settings().setPreferenceFrequencyOf(BP::Band(b), BP::Mode(m), QStringLiteral("%1.5 ").arg(++i));
    settings().SavePreferences();
    Reopened next(m_ts, Call);
    next.settings().GetPreferences();
    i = 0;
    for (int b = 0; b < BP::BandCount; ++b)
        for (int m = 0; m < BP::ModeCount; ++m) {
            // Raised before the test for a favourite, so the numbering stays in step with the loop
            // that set the values.
            ++i;
            // A pair without a favourite was given a text as well, but it has no key, so the
            // second session must find it empty.
            const QString expected = BP::HasFavourite(BP::Band(b), BP::Mode(m)) ? QStringLiteral("%1.5 ").arg(i) : QString();
            EXPECT_EQ(next.settings().PreferenceFrequencyOf(BP::Band(b), BP::Mode(m)), expected) << b << "/" << m;
        }
    // Ties two of the named getters to pairs of their own, since the loops above use only the
    // getter that takes band and mode.
    EXPECT_NE(next.settings().PreferenceFrequencyCW2Meters(), next.settings().PreferenceFrequencyDigital2Meters());
}

// A plain TEST without the fixture: the values checked here are static and need neither a session
// nor a settings file.
TEST(BandPreferencesTest, VocabularyMatchesTheKeys)
{
    using BP = BandPreferences;
    EXPECT_EQ(BP::FavouriteCount(), 41);
    EXPECT_FALSE(BP::HasFavourite(BP::Band30Meters, BP::SSB));
    // A pair without a favourite gives an empty key instead of a made-up one, in line with
    // HasFavourite.
    EXPECT_EQ(BP::FavouriteKey(BP::Band30Meters, BP::SSB), QString());
    EXPECT_EQ(BP::FavouriteKey(BP::Band125Meters, BP::Digital), QStringLiteral("Preference - Frequency - 125 Meters Digital"));
    EXPECT_EQ(clsSettings::FrequencyDefaultSSB75(), QStringLiteral("3.901"));
    EXPECT_EQ(clsSettings::FrequencyDefaultSSB20(), QStringLiteral("14.336"));
    EXPECT_EQ(clsSettings::FrequencyDefaultSSB60(), QStringLiteral("5.4035 "));
    EXPECT_EQ(clsSettings::FrequencyDefaultCW80(), QStringLiteral("3.5565"));
    EXPECT_EQ(BP::FiveBandChoices().size(), 13);
}

// Only Band 1 is stored for the team mate, so Band 1 reads "6" from his section while Band 5 falls
// back to the general default "80".
TEST_F(SettingsTest, TeamMateBandsComeFromHisOwnSectionAndAreNeverWritten)
{
    const QString tmSection = QStringLiteral("Preferences - W2XYZ");
    store().setValue(App, tmSection, QStringLiteral("Preference - Band 1"), QStringLiteral("6"));
    // Has to come before GetPreferences, which uses the team mate's call to choose the section for
    // the TM values.
    session().setTeamMateCall(QStringLiteral("W2XYZ"));
    settings().GetPreferences();
    EXPECT_EQ(settings().PreferenceBand1TM(), QStringLiteral("6"));
    EXPECT_EQ(settings().PreferenceBand5TM(), QStringLiteral("80"));

    // Without a team mate the values of the earlier read stay.
    session().setTeamMateCall(QString());
    settings().GetPreferences();
    EXPECT_EQ(settings().PreferenceBand1TM(), QStringLiteral("6"));

    settings().SavePreferences();
    // Looks for Band 2 because the test itself stored Band 1 in this section, so only another key
    // can show that SavePreferences wrote there.
    EXPECT_FALSE(store().contains(App, tmSection, QStringLiteral("Preference - Band 2")));
}

// The section is chosen from the current call when saving, not when loading: the values read for
// K1ABC are written to "Misc - W2XYZ".
TEST_F(SettingsTest, PerCallSectionsFollowTheCurrentCall)
{
    settings().GetPreferences();
    settings().setMyOperation(QStringLiteral("Portable"));
    {
        // The inner block limits the switch to the one save.
        ScopedCallSwitch toTeamMate(session(), QStringLiteral("W2XYZ"), 100001);
        settings().SaveMisc();
    }
    EXPECT_EQ(store().value(App, QStringLiteral("Misc - W2XYZ"), QStringLiteral("My Operation")), QStringLiteral("Portable"));
    // No SaveMisc ran while K1ABC was the current call, so its own section must not have the key.
    EXPECT_FALSE(store().contains(App, misc(), QStringLiteral("My Operation")));
}

TEST_F(SettingsTest, BookRebuildWindowsAndFilters)
{
    // A window that was never saved reads as 0.
    EXPECT_EQ(settings().BookWindowQSO(QStringLiteral("Mobile Diamond"), clsSettings::WindowEnd::First), 0);
    // The blanks around the name are dropped when the section is formed, so this lands in "Mobile
    // Diamond - K1ABC" under the key "Last" and is found again below by the name without blanks.
    settings().SaveBookWindowQSO(QStringLiteral(" Mobile Diamond "), clsSettings::WindowEnd::Last, 4711);
    EXPECT_EQ(store().value(App, QStringLiteral("Mobile Diamond - K1ABC"), QStringLiteral("Last")), QStringLiteral("4711"));
    EXPECT_EQ(settings().BookWindowQSO(QStringLiteral("Mobile Diamond"), clsSettings::WindowEnd::Last), 4711);

    settings().SaveBookFilter(Call, QStringLiteral("USA - CW"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    // The section comes from the call passed in, and the key joins the book name and the kind:
    // "USA - CW" with Mode gives "USA - CW Mode Filter".
    EXPECT_EQ(store().value(App, QStringLiteral("Filter - K1ABC"), QStringLiteral("USA - CW Mode Filter")), QStringLiteral("CW"));
    // Only the Mode filter was saved, so asking for Band under the same name must return the
    // fallback passed by the caller.
    EXPECT_EQ(settings().BookFilter(Call, QStringLiteral("USA - CW"), clsSettings::FilterKind::Band, QStringLiteral("All")),
              QStringLiteral("All"));
}

} // namespace settings_test
