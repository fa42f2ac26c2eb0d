// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedEntryRules.h"
#include "support/SmallLogTest.h"

#include <gtest/gtest.h>

namespace fixed_entry_rules_test {

using namespace FixedEntryRules;

// Checks the rules behind the fixed-station entry screen as plain functions: text or an entry
// snapshot goes in, and a refusal message, a question, a choice or a yes/no comes out. In the
// message functions an empty result means no objection, so several tests check for emptiness. Most
// tests walk a table of cases and name the failing one in the output. The posting test starts each
// case from one complete entry and alters it, while the date test needs a session, because it
// reads the clock and the short date format from there.
TEST(FixedEntryRulesTest, CallEntryIsCleanedAsTyped)
{
    // A blank or comma between calls becomes a slash and other punctuation is dropped, so
    // "k1-a.b!c" gives K1ABC. Separators at the front vanish, but one at the end stays: " ,k1abc/"
    // gives "K1ABC/", which leaves room for a second call to be typed.
    const struct {
        const char* typed;
        const char* clean;
    } cases[] = {
        {"k1abc w2xyz", "K1ABC/W2XYZ"}, {"k1abc,w2xyz", "K1ABC/W2XYZ"}, {"/k1abc", "K1ABC"},
        {"k1+abc", "K1ABC"},            {"k1-a.b!c", "K1ABC"},          {" ,k1abc/", "K1ABC/"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanCalls(QString::fromLatin1(c.typed)), QString::fromLatin1(c.clean)) << c.typed;
}

TEST(FixedEntryRulesTest, FieldMessages)
{
    // The own call is matched without regard to case: typed "k1abc" is refused for user K1ABC even
    // though its name, Alice, is a good one.
    EXPECT_EQ(CallRefusal(QStringLiteral("k1abc"), QStringLiteral("K1ABC"), QStringLiteral("Alice")),
              QStringLiteral("Invalid Call - cannot log your own call"));
    EXPECT_EQ(CallRefusal(QStringLiteral("WABC"), QStringLiteral("K1ABC"), QStringLiteral("Invalid")), QStringLiteral("Invalid Call"));
    // One "Invalid" among the names joined by " / " refuses the whole entry, even though the first
    // call resolved to Bob.
    EXPECT_EQ(CallRefusal(QStringLiteral("W2DEF/ABC"), QStringLiteral("K1ABC"), QStringLiteral("Bob / Invalid")),
              QStringLiteral("Invalid Call"));
    EXPECT_TRUE(CallRefusal(QStringLiteral("W2DEF"), QStringLiteral("K1ABC"), QStringLiteral("Bob")).isEmpty());
    // An empty call equals an empty own call here, yet it must not be refused as logging yourself.
    EXPECT_TRUE(CallRefusal(QString(), QString(), QString()).isEmpty());

    QString report = QStringLiteral("5");
    // The length wanted depends on the mode: "5" is too short for SSB, and "59", the SSB default,
    // is refused for CW, where "599" passes.
    EXPECT_EQ(MyRstRefusal(report, QStringLiteral("SSB")), QStringLiteral("Invalid My RST: '5' for 'SSB'"));
    report = QStringLiteral("59");
    EXPECT_EQ(MyRstRefusal(report, QStringLiteral("CW")), QStringLiteral("Invalid My RST: '59' for 'CW'"));
    report = QStringLiteral("599");
    EXPECT_TRUE(MyRstRefusal(report, QStringLiteral("CW")).isEmpty());
    // His report is judged without a mode, so "57" passes on its own and only the letter in "5x9"
    // makes that one fail.
    EXPECT_EQ(HisRstRefusal(QStringLiteral("5x9")), QStringLiteral("Invalid His RST: '5x9'"));
    EXPECT_TRUE(HisRstRefusal(QStringLiteral("57")).isEmpty());

    // The lower-case "fm" shows that the mode is compared without regard to case; the modes in the
    // second loop get three digits.
    for (const char* phone : {"SSB", "fm", "AM"})
        EXPECT_EQ(DefaultRST(QLatin1String(phone)), QStringLiteral("59")) << phone;
    for (const char* other : {"CW", "PSK", "RTTY"})
        EXPECT_EQ(DefaultRST(QLatin1String(other)), QStringLiteral("599")) << other;
    // The state "xx" in lower case is the one that gives U; DX and an ordinary state such as IA
    // both give M.
    EXPECT_EQ(HisOperationForState(QStringLiteral("xx")), QStringLiteral("U"));
    EXPECT_EQ(HisOperationForState(QStringLiteral("DX")), QStringLiteral("M"));
    EXPECT_EQ(HisOperationForState(QStringLiteral("IA")), QStringLiteral("M"));
}

TEST(FixedEntryRulesTest, FunctionKeys)
{
    // A key sets a band or a mode, not both; 5 and 9 set neither, so their two fields must come
    // back empty.
    const struct {
        int key;
        const char* band;
        const char* mode;
    } cases[] = {{2, "20", ""}, {3, "30", ""}, {4, "40", ""}, {5, "", ""}, {6, "", "PSK"}, {7, "", "SSB"}, {8, "", "CW"}, {9, "", ""}};
    for (const auto& c : cases) {
        const FunctionKeyChoice choice = FunctionKey(c.key);
        EXPECT_EQ(choice.band, QLatin1String(c.band)) << c.key;
        EXPECT_EQ(choice.mode, QLatin1String(c.mode)) << c.key;
    }
}

namespace {

// Baseline that can be posted with the clock on or off. Each case below breaks or varies it, so a
// new condition for posting must be met here too, or the cases expecting true will fail. The field
// hisStateEnabled keeps its default, and the cases about a disabled state switch it off.
EntrySnapshot completeEntry(bool runningClock)
{
    EntrySnapshot e;
    e.calls = QStringLiteral("W2DEF");
    e.names = QStringLiteral("Bob");
    e.teamOM = true;
    e.runningClock = runningClock;
    e.callResolved = true;
    e.myState = QStringLiteral("IA");
    e.myCountyChosen = true;
    e.myOperation = QStringLiteral("F");
    e.hisOperation = QStringLiteral("M");
    e.hisState = QStringLiteral("SD");
    e.hisCountyChosen = true;
    e.band = QStringLiteral("20");
    e.mode = QStringLiteral("SSB");
    e.hisRst = QStringLiteral("59");
    e.myRst = QStringLiteral("59");
    e.frequency = QStringLiteral("14.336");
    e.dateValid = true;
    e.timeValid = true;
    return e;
}

} // namespace

TEST(FixedEntryRulesTest, PostToLogNeedsACompleteEntry)
{
    // The running clock waives four things: his operation, the date, the time and resolved calls,
    // hence false then true in those rows. The other refusals hold in both modes. A slash straight
    // after the first call blocks posting, but one after a second call does not. A disabled state
    // box must also be empty: disabled with SD still in it is refused.
    const struct {
        const char* what;
        std::function<void(EntrySnapshot&)> change;
        bool manual;  // allowed with the running clock off
        bool running; // allowed with it on
    } cases[] = {
        {"complete", [](EntrySnapshot&) {}, true, true},
        {"ends with slash", [](EntrySnapshot& e) { e.calls = QStringLiteral("W2DEF/"); }, false, false},
        {"second call given", [](EntrySnapshot& e) { e.calls = QStringLiteral("W2DEF/N3GHI"); }, true, true},
        {"slash then more slashes", [](EntrySnapshot& e) { e.calls = QStringLiteral("W2DEF/N3GHI/"); }, true, true},
        {"no call", [](EntrySnapshot& e) { e.names = QStringLiteral("No Call"); }, false, false},
        {"two characters", [](EntrySnapshot& e) { e.calls = QStringLiteral("W2"); e.names.clear(); }, false, false},
        {"second call no call", [](EntrySnapshot& e) { e.calls = QStringLiteral("W2DEF/N3"); e.names = QStringLiteral("Bob / No Call"); }, false, false},
        {"no team box", [](EntrySnapshot& e) { e.teamOM = false; }, false, false},
        {"team mate box only", [](EntrySnapshot& e) { e.teamOM = false; e.teamMate = true; }, true, true},
        {"silent-key check open", [](EntrySnapshot& e) { e.silentKeyCheckBusy = true; }, false, false},
        {"his county only typed", [](EntrySnapshot& e) { e.hisCountyChosen = false; }, false, false},
        {"my county only typed", [](EntrySnapshot& e) { e.myCountyChosen = false; }, false, false},
        {"his operation empty", [](EntrySnapshot& e) { e.hisOperation.clear(); }, false, true},
        {"date refused", [](EntrySnapshot& e) { e.dateValid = false; }, false, true},
        {"time refused", [](EntrySnapshot& e) { e.timeValid = false; }, false, true},
        {"calls not resolved", [](EntrySnapshot& e) { e.callResolved = false; }, false, true},
        {"frequency not numeric", [](EntrySnapshot& e) { e.frequency = QStringLiteral("14.3x"); }, false, false},
        {"His RST empty", [](EntrySnapshot& e) { e.hisRst.clear(); }, false, false},
        {"his state empty", [](EntrySnapshot& e) { e.hisState.clear(); }, false, false},
        {"his state disabled and empty", [](EntrySnapshot& e) { e.hisStateEnabled = false; e.hisState.clear(); }, true, true},
        {"his state disabled but filled", [](EntrySnapshot& e) { e.hisStateEnabled = false; }, false, false},
    };
    for (const auto& c : cases) {
        for (const bool running : {false, true}) {
            // A fresh entry for each pass keeps one case's change from leaking into the next.
            EntrySnapshot e = completeEntry(running);
            c.change(e);
            EXPECT_EQ(PostAllowed(e), running ? c.running : c.manual) << c.what << (running ? " (running clock)" : "");
        }
    }
}

TEST(FixedEntryRulesTest, SilentKeyQuestions)
{
    const QDate qso(2026, 12, 12);
    const QString format = QStringLiteral("MM/DD/YY");
    // Call ID 2 with a date of 2024-05-01 lies before the QSO of 2026-12-12, so a question comes
    // back, with both dates written in the given format: 05/01/24 and 12/12/26.
    const auto before = SilentKeyQuestion(QStringLiteral("W2DEF"), 2, QDate(2024, 5, 1), qso, {}, false, format);
    // Stops the test here if there is no question, since the next line dereferences the result.
    ASSERT_TRUE(before);
    EXPECT_EQ(*before, QStringLiteral("County Hunter: W2DEF is a SK with a date of: \n05/01/24\nWhich is before: \n12/12/26\n"
                                      "Do you want to continue??"));
    // With the flag set to true the closing question follows the QSO date directly, without the
    // line break that the first form has.
    const auto second = SilentKeyQuestion(QStringLiteral("W2DEF"), 2, QDate(2024, 5, 1), qso, {}, true, format);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->endsWith(QStringLiteral("12/12/26Do you want to continue??")));
    // The date 2000-01-01 stands for an unknown one: the question is still asked, but neither date
    // is shown.
    const auto unknown = SilentKeyQuestion(QStringLiteral("W2DEF"), 2, QDate(2000, 1, 1), qso, {}, false, format);
    ASSERT_TRUE(unknown);
    EXPECT_EQ(*unknown, QStringLiteral("County Hunter: W2DEF is a SK with a \nUnknown SK Date \nDo you want to continue??"));

    // No question: no date, a date on or after the QSO, a negative Call ID, the call already asked about.
    EXPECT_FALSE(SilentKeyQuestion(QStringLiteral("W2DEF"), 2, std::nullopt, qso, {}, false, format));
    // Equal dates raise no question; the date must be strictly before the QSO.
    EXPECT_FALSE(SilentKeyQuestion(QStringLiteral("W2DEF"), 2, qso, qso, {}, false, format));
    EXPECT_FALSE(SilentKeyQuestion(QStringLiteral("W2DEF"), -1, QDate(2024, 5, 1), qso, {}, false, format));
    // The call already asked about is matched without regard to case, so "w2def" silences W2DEF.
    EXPECT_FALSE(SilentKeyQuestion(QStringLiteral("W2DEF"), 2, QDate(2024, 5, 1), qso, QStringLiteral("w2def"), false, format));
}

class FixedEntryHomeTest : public SmallLogTest
{
};

TEST_F(FixedEntryHomeTest, EntryDateReadsTheShortFormat)
{
    // Today is fixed at 12 December 2026, which supplies the year missing from "3/15" and makes
    // "12/13/26" a day too late.
    t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(12, 0), Qt::UTC));
    session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    EXPECT_EQ(EntryDate(session(), QStringLiteral("03/15/26")), QDate(2026, 3, 15));
    EXPECT_EQ(EntryDate(session(), QStringLiteral("3/15")), QDate(2026, 3, 15));
    EXPECT_FALSE(EntryDate(session(), QStringLiteral("12/13/26"))); // after today
    // Month 13 is refused rather than read as day 13 of January, so the order of day and month
    // comes strictly from the format.
    EXPECT_FALSE(EntryDate(session(), QStringLiteral("13/01/26")));
    EXPECT_FALSE(EntryDate(session(), QString()));
    // The format is looked up at each call, so a change takes effect at once: "15/03/26" is now 15
    // March, where the earlier format would have made 15 the month.
    session().commonValues().shortDateFormat = QStringLiteral("DD/MM/YY");
    EXPECT_EQ(EntryDate(session(), QStringLiteral("15/03/26")), QDate(2026, 3, 15));
}

TEST(FixedEntryRulesTest, SpotsGoOutOnlyInRunningClockModeWhileLoggedOn)
{
    // With both conditions unmet, the running clock message wins, so the user is told one thing at
    // a time.
    const struct {
        bool runningClock;
        bool loggedOn;
        const char* refusal;
    } cases[] = {{true, true, ""},
                 {true, false, "You must be logged on to either the QUILLON or FARROWEL cluster"},
                 {false, true, "You must have 'Running Clock Mode' checked"},
                 {false, false, "You must have 'Running Clock Mode' checked"}};
    for (const auto& c : cases)
        EXPECT_EQ(SpotRefusal(c.runningClock, c.loggedOn), QLatin1String(c.refusal)) << c.runningClock << c.loggedOn;
}

TEST(FixedEntryRulesTest, IndependentCityEntryNamesItsState)
{
    // The state is the last two letters once trailing blanks are gone, in upper case: "Carson City
    // nv" gives NV. Text too short to hold a state, such as "V", gives an empty result.
    const struct {
        const char* entry;
        const char* state;
    } cases[] = {{"Fairfax VA", "VA"}, {"Prince George's MD ", "MD"}, {"Carson City nv", "NV"}, {"V", ""}, {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(IndependentCityEntryState(QLatin1String(c.entry)), QLatin1String(c.state)) << c.entry;
}

} // namespace fixed_entry_rules_test
