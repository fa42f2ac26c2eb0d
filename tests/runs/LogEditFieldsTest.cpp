// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogEditFields.h"
#include "qso/clsQSO.h"

#include <gtest/gtest.h>

#include <functional>

namespace log_edit_fields_test {

namespace {

using Values = LogEditFields::Values;

// Returns one complete QSO that passes validation against Today and Format below, so each test can
// alter a single field and put the outcome down to that field alone. The date equals Today, the
// latest day the date check is shown to accept, and the flags are "No" rather than "N/A" because
// "N/A" hides the Big Rig box.
Values sample()
{
    Values v;
    v.date = QStringLiteral("06/15/24");
    v.call = QStringLiteral("W2DEF");
    v.callId = QStringLiteral("1500");
    v.stateHis = QStringLiteral("VA");
    v.countyHis = QStringLiteral("Fairfax");
    v.stateMine = QStringLiteral("IA");
    v.countyMine = QStringLiteral("O'Brien");
    v.time = QStringLiteral("12:00");
    v.rstHis = QStringLiteral("59");
    v.rstMine = QStringLiteral("59");
    v.band = QStringLiteral("20");
    v.frequency = QStringLiteral("14.0705");
    v.mode = QStringLiteral("SSB");
    v.subMode = QStringLiteral("USB");
    v.operationHis = QStringLiteral("M");
    v.operationMine = QStringLiteral("F");
    v.qrp = QStringLiteral("No");
    v.bigRig = QStringLiteral("No");
    return v;
}

const QString Format = QStringLiteral("MM/DD/YY");
// A fixed day keeps the date check independent of the clock: 06/15/24 from the sample passes,
// while 06/16/24, one day later, is refused.
const QDate Today(2024, 6, 15);

} // namespace

// Runs CommonFields over two copies of the sample that differ only as the case says, then over a
// single QSO. A flag in Shown is true when the edit may show that field for all the QSOs given.
TEST(LogEditFieldsTest, MultipleEditShowsOnlyTheCommonFields)
{
    using Shown = LogEditFields::Shown;
    // Most predicates also test a neighbouring flag, so hiding too much fails as well as hiding
    // too little: another frequency must clear frequencyAndBand but leave mode shown.
    const struct {
        const char* name;
        std::function<void(Values&, Values&)> alter;
        std::function<bool(const Shown&)> expect;
    } cases[] = {
        {"two calls, one band: call hidden, band shown",
         [](Values&, Values& b) { b.call = QStringLiteral("N3GHI"); },
         [](const Shown& s) { return !s.call && s.frequencyAndBand && s.date; }},
        {"a call differing only in case stays shown", [](Values&, Values& b) { b.call = QStringLiteral("w2def"); },
         [](const Shown& s) { return s.call; }},
        {"another frequency hides the band with it", [](Values&, Values& b) { b.frequency = QStringLiteral("14.2"); },
         [](const Shown& s) { return !s.frequencyAndBand && s.mode; }},
        {"another county hides his state and county", [](Values&, Values& b) { b.countyHis = QStringLiteral("Arlington"); },
         [](const Shown& s) { return !s.hisCounty && s.myCounty; }},
        {"Big Rig Yes with No hides the box", [](Values& a, Values&) { a.bigRig = QStringLiteral("Yes"); },
         [](const Shown& s) { return !s.bigRig && s.qrp; }},
        {"Big Rig N/A on both hides the box",
         [](Values& a, Values& b) { a.bigRig = b.bigRig = QStringLiteral("N/A"); },
         [](const Shown& s) { return !s.bigRig; }},
        {"the sub mode is not compared", [](Values&, Values& b) { b.subMode = QStringLiteral("LSB"); },
         [](const Shown& s) { return s.mode && s.call && s.date && s.bigRig; }},
    };
    for (const auto& c : cases) {
        // Both copies are made anew for each case, so no alteration carries over into the next
        // one.
        Values a = sample();
        Values b = sample();
        c.alter(a, b);
        EXPECT_TRUE(c.expect(LogEditFields::CommonFields({a, b}))) << c.name;
    }
    // A list of one QSO has nothing to disagree with, so the box is hidden here by the "N/A" value
    // itself and not by a difference.
    Values alone = sample();
    alone.bigRig = QStringLiteral("N/A");
    EXPECT_FALSE(LogEditFields::CommonFields({alone}).bigRig) << "one QSO of a station that is no big rig";
}

// Differs compares the present values with the snapshot and keeps no memory of edits in between,
// so putting the old band back counts as no change.
TEST(LogEditFieldsTest, TheSnapshotDecidesWhetherThereIsAChange)
{
    const Values snapshot = sample();
    Values now = sample();
    EXPECT_FALSE(LogEditFields::Differs(snapshot, now)) << "nothing changed";
    now.band = QStringLiteral("40");
    EXPECT_TRUE(LogEditFields::Differs(snapshot, now));
    now.band = snapshot.band;
    EXPECT_FALSE(LogEditFields::Differs(snapshot, now)) << "a change undone";
    // Unlike CommonFields, which ignores the sub mode, Differs has to notice it, or an edit of the
    // sub mode alone would pass for no change.
    now.subMode = QStringLiteral("LSB");
    EXPECT_TRUE(LogEditFields::Differs(snapshot, now)) << "the sub mode counts";
    // Starts again from the sample, because the sub mode set above would otherwise hide the result
    // of the county comparison.
    now = sample();
    now.countyHis = QStringLiteral("FAIRFAX");
    EXPECT_FALSE(LogEditFields::Differs(snapshot, now)) << "case alone is no change";
    now.qrp = QStringLiteral("Yes");
    EXPECT_TRUE(LogEditFields::Differs(snapshot, now));
}

// Breaks one field at a time and expects Validate to return exactly one message: the label
// followed by the text as entered, which is nothing for a cleared field.
TEST(LogEditFieldsTest, EachFailingCheckGivesItsMessage)
{
    const struct {
        std::function<void(Values&)> alter;
        // Compared character for character, including the trailing blank and the blank before the
        // colon in "Invalid My County : ".
        QString message;
    } cases[] = {
        {[](Values& v) { v.date.clear(); }, QStringLiteral("Invalid Date: ")},
        {[](Values& v) { v.date = QStringLiteral("06/16/24"); }, QStringLiteral("Invalid Date: 06/16/24")},
        {[](Values& v) { v.time = QStringLiteral("25:00"); }, QStringLiteral("Invalid Time: 25:00")},
        {[](Values& v) { v.stateHis.clear(); }, QStringLiteral("Invalid His State: ")},
        {[](Values& v) { v.countyHis.clear(); }, QStringLiteral("Invalid His County: ")},
        {[](Values& v) { v.stateMine.clear(); }, QStringLiteral("Invalid My State: ")},
        {[](Values& v) { v.countyMine.clear(); }, QStringLiteral("Invalid My County : ")},
        {[](Values& v) { v.rstHis.clear(); }, QStringLiteral("Invalid His RST: ")},
        {[](Values& v) { v.rstMine.clear(); }, QStringLiteral("Invalid My RST: ")},
        {[](Values& v) { v.frequency.clear(); }, QStringLiteral("Invalid Frequency: ")},
        {[](Values& v) { v.band.clear(); }, QStringLiteral("Invalid Band: ")},
        {[](Values& v) { v.mode.clear(); }, QStringLiteral("Invalid Mode: ")},
        {[](Values& v) { v.operationHis.clear(); }, QStringLiteral("Invalid Oper. His: ")},
        {[](Values& v) { v.operationMine.clear(); }, QStringLiteral("Invalid Oper. Mine: ")},
    };
    for (const auto& c : cases) {
        Values v = sample();
        c.alter(v);
        // Comparing the whole list also proves that the untouched fields raise no message of their
        // own.
        EXPECT_EQ(LogEditFields::Validate(v, Today, Format), QStringList{c.message}) << c.message.toStdString();
    }
    Values good = sample();
    // Validate writes to the record it is given: "1230" passes and comes back as "12:30", so a
    // caller must go on with the altered record.
    good.time = QStringLiteral("1230");
    EXPECT_TRUE(LogEditFields::Validate(good, Today, Format).isEmpty());
    EXPECT_EQ(good.time, QStringLiteral("12:30")) << "a passing time is tidied";
}

// The 1 January 1900 that stands for no date opens empty and fails the date check.
TEST(LogEditFieldsTest, TheNoDateDateOpensEmptyAndFails)
{
    clsQSO qso;
    qso.setLogDate(QDate(1900, 1, 1));
    qso.setLogTime(QStringLiteral("1200"));
    Values v = LogEditFields::ofQso(qso, QStringLiteral("No"), QStringLiteral("N/A"), Format);
    EXPECT_TRUE(v.date.isEmpty());
    // The same record with a real date shows that the empty text came from 1 January 1900 and not
    // from the way the record was built.
    qso.setLogDate(QDate(2024, 6, 1));
    EXPECT_EQ(LogEditFields::ofQso(qso, QStringLiteral("No"), QStringLiteral("N/A"), Format).date, QStringLiteral("06/01/24"));
    EXPECT_EQ(LogEditFields::ParseDate(QStringLiteral("06/01/24"), Format), QDate(2024, 6, 1));
    // The format decides the order of day and month, so 01/06 is 1 June here, and a year of four
    // digits is accepted although the format says YY.
    EXPECT_EQ(LogEditFields::ParseDate(QStringLiteral("01/06/2024"), QStringLiteral("DD/MM/YY")), QDate(2024, 6, 1));
    // The other fields come from the sample so that the empty date is the only thing left to fail.
    Values filled = sample();
    filled.date = v.date;
    EXPECT_EQ(LogEditFields::Validate(filled, Today, Format), QStringList{QStringLiteral("Invalid Date: ")});
}

} // namespace log_edit_fields_test
