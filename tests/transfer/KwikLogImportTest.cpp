// SPDX-License-Identifier: GPL-3.0-or-later
#include "HeldStations.h"
#include "KwikLogFiles.h"

#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "support/ScriptedPrompt.h"
#include "support/SmallLogTest.h"
#include "support/TableText.h"
#include "transfer/KwikLogImport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace kwik_log_import_test {

namespace {

using Ids = FixtureBuilder::Ids;

// A staged row: a contact of W2DEF in MD Montgomery, worked from IA O'Brien, unless the test
// says otherwise. Columns named in `set` replace the defaults (an invalid QVariant is Null).
struct Stage {
    // Keys are the column names of [Temp - QSOs] without brackets, which stage() adds.
    QVariantMap set;
    QVariantMap row() const
    {
        QVariantMap r{{"Call", "W2DEF"},       {"His State", "MD"},     {"His County", "Montgomery"}, {"My State", "IA"},
                      {"My County", "O'Brien"}, {"Log Date", "2019-05-03"}, {"Log Time", "12:00"},    {"Frequency", "14.250"},
                      {"Band", "20"},           {"Mode", "SSB"},         {"His RST", "59"},            {"My RST", "57"},
                      {"QSO File", "K1ABC.QSO"}, {"They Mobile", "Y"},    {"You Mobile", "N"},          {"QSO", 1},
                      {"Confirmed", 0},         {"Big Rig", 0},          {"Duplicate Record", 0}};
        // Runs after the defaults are in place, so a key in `set` replaces the default and a key
        // the defaults lack, such as "Award" or "Card Number", is added as a further column.
        for (auto it = set.begin(); it != set.end(); ++it)
            r[it.key()] = it.value();
        if (r.contains("Award")) // a book row
            r["QSO"] = r.value("QSO", 0);
        return r;
    }
};

// Fixture for the tests of single steps: an empty staging table, a clock held at 1 June 2019, and
// helpers that stage rows and read them back in the order they were staged. Tests build a
// KwikLogImport on the shared session and call its steps one after the other.
class KwikLogImportTest : public SmallLogTest
{
protected:
    NullProgressReporter progress;
    // Goes on counting when a test empties the table between passes, so a later row has the higher
    // Record ID and staged() returns rows in staging order.
    qint64 recordId = 0;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // The date cases depend on this day: 2019-06-01 is still a good log date and 2019-06-02 is
        // a bad one. It comes after the base SetUp, which prepares the fixture first.
        t.clock().set(QDateTime(QDate(2019, 6, 1), QTime(12, 0), Qt::UTC));
        // Tests compare the whole staging table with a list, so a row left by the base fixture
        // would shift or lengthen every result.
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
    }

    void stage(const Stage& s)
    {
        QVariantMap r = s.row();
        r["Record ID"] = ++recordId;
        QStringList columns, marks;
        QVariantList values;
        // Column, mark and value are added in the same pass, so the three lists stay in step
        // whatever keys the map holds.
        for (auto it = r.begin(); it != r.end(); ++it) {
            columns << QLatin1Char('[') + it.key() + QLatin1Char(']');
            marks << QStringLiteral("?");
            values << it.value();
        }
        // Values are bound, not written into the statement, so the apostrophe in O'Brien needs no
        // doubling and an invalid QVariant is stored as NULL.
        db().exec(QStringLiteral("INSERT INTO [Temp - QSOs] (%1) VALUES (%2)").arg(columns.join(", "), marks.join(", ")), values);
    }
    // A book row of the award on the contact's date, county and call.
    static Stage book(const char* award, QVariantMap more = {})
    {
        more["Award"] = award;
        more["QSO"] = 0;
        // The key must be present with an invalid value: leaving it out would keep the default
        // K1ABC.QSO, and the row would look as if it came from a QSO file.
        more.insert("QSO File", QVariant());
        return Stage{more};
    }

    // NULL is shown as "<null>", so a test can tell it from an empty text, as the frequency cases
    // for 30 and 60 meters do.
    QStringList rows(const QString& sql) { return QueryRows(db(), sql, {}, QStringLiteral("<null>")); }
    // The sort by Record ID lets a test compare row i with its case i.
    QStringList staged(const QString& columns) { return rows(QStringLiteral("SELECT %1 FROM [Temp - QSOs] ORDER BY [Record ID]").arg(columns)); }

    // Steps 07 to 11 with the auto fixes given.
    void steps07to11(KwikLogImport& k)
    {
        // After this call the staged rows have their Call ID, county IDs and Bad Date; after the
        // next one they also have the QSO ID and Duplicate Record that the tests read. An ASSERT
        // here ends only this helper, not the test that called it.
        ASSERT_EQ(k.ConvertCallsAndCounties(), KwikLogImport::Done);
        ASSERT_EQ(k.FindDuplicateStateRecords(), KwikLogImport::Done);
    }
    // With every fix off, a staged value such as the report "5-9" reaches Step 12 as it was
    // staged. A test that needs one fix starts from this and switches on that one.
    static KwikLogImport::AutoFix noFixes() { return {false, false, false, false}; }
};

// ---- Steps 07 to 10

TEST_F(KwikLogImportTest, EachCallIsLookedUpOnceAndAnUnknownOneAddedOnceWithItsNewId)
{
    stage({{{"Call", "W2DEF"}}});
    stage({{{"Call", "ZZ9ZZZ"}}});
    // The same unknown call in small letters and on another day: it must find the station added
    // for the row before and not add a second.
    stage({{{"Call", "zz9zzz"}, {"Log Date", "2019-05-04"}}});
    KwikLogImport k(session(), progress);
    ASSERT_EQ(k.ConvertCallsAndCounties(), KwikLogImport::Done);
    // NOCASE would also find a second station stored as zz9zzz, so the size of 1 covers both
    // spellings.
    const QStringList added = rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'ZZ9ZZZ' COLLATE NOCASE"));
    ASSERT_EQ(added.size(), 1);
    EXPECT_GE(added.first().toLongLong(), 100000);
    // The known call keeps the ID it has in the directory, and the two spellings of the unknown
    // call share the one new ID, which lies at 100000 or above.
    EXPECT_EQ(staged(QStringLiteral("[Call ID]")), (QStringList{QString::number(Ids::BobCallId), added.first(), added.first()}));
    EXPECT_EQ(k.counters()[KwikLogImport::Counters::NewCalls], 1);
}

// Asked to, Step 07 deletes the stations added before that nothing holds any more; the user's
// own station (added, as the new-user steps add it offline), the team mate's, a station the
// user named and one a QSO of the log uses all stay as they were.
TEST_F(KwikLogImportTest, CallsTheUserAddedAreDeletedOnlyWhenAskedAndOnlyWhenNothingHoldsThem)
{
    // Moves the user's own station into the range of added stations, where only being held can
    // keep it from deletion. The session has to be given the new ID as well, or it would still
    // point at the old one.
    db().exec(QStringLiteral("UPDATE [County Hunters] SET [Call ID] = 100005 WHERE [Call ID] = ?"), {Ids::AliceCallId});
    session().setCurrentCallId(100005);
    FixtureBuilder::addCountyHunter(db(), 100006, QStringLiteral("W9MATE"), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    session().setTeamMateCall(QStringLiteral("W9MATE"));
    FixtureBuilder::addCountyHunter(db(), 100008, QStringLiteral("KN0USED"), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'KN0USED', 100008)"));
    // Station 100000 is not made in this test, so it comes from the fixture; the other three are
    // set up above. The size check below makes sure all four are there, since comparing two empty
    // lists would prove nothing.
    const QString kept = QStringLiteral("SELECT * FROM [County Hunters] WHERE [Call ID] IN (100000, 100005, 100006, 100008) ORDER BY [Call ID]");
    const QStringList before = rows(kept);
    ASSERT_EQ(before.size(), 4);
    // The one added station that nothing holds. It is left out of the kept IDs because the second
    // pass must delete it.
    FixtureBuilder::addCountyHunter(db(), 100007, QStringLiteral("KN0OLD"), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    // Both passes use the same database, so the pass without deletion has to come first: KN0OLD
    // must still be there after it and be gone after the second.
    for (const bool del : {false, true}) {
        SCOPED_TRACE(del);
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        // A call the directory already has, so no station is added in either pass and the count of
        // new calls stays 0.
        stage({{{"Call", "KD4XYZ"}}});
        KwikLogImport k(session(), progress);
        k.setDeleteNewCalls(del);
        ASSERT_EQ(k.ConvertCallsAndCounties(), KwikLogImport::Done);
        EXPECT_EQ(k.counters()[KwikLogImport::Counters::NewCalls], 0);
        EXPECT_EQ(staged(QStringLiteral("[Call ID]")), QStringList{QString::number(Ids::DaveCallId)});
        EXPECT_EQ(rows(kept), before);
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Current Call] = 'KN0OLD'")), QStringList{del ? "0" : "1"});
    }
}

// The same holds when Step 07 deletes the stations added before: those another log uses or a
// previous call or a team names stay, and a new call gets a Call ID above every one given.
TEST_F(KwikLogImportTest, DeletingTheAddedCallsLeavesTheStationsOtherRowsAndLogsHold)
{
    HeldStations::make(t);
    // With the QSOs of this log gone, a station that stays does so because of something else:
    // another log, a previous call or a team.
    db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
    const QStringList others = HeldStations::otherLogs(session());
    stage({{{"Call", "ZZ9ZZZ"}}});
    KwikLogImport k(session(), progress);
    k.setDeleteNewCalls(true);
    ASSERT_EQ(k.ConvertCallsAndCounties(), KwikLogImport::Done);
    EXPECT_EQ(HeldStations::otherLogs(session()), others);
    EXPECT_EQ(HeldStations::stations(db()), HeldStations::kept);
    // The new ID must lie above 100015 even though lower IDs may have been freed by the deletion.
    // value(0) yields an empty string when no row is found, which becomes 0 and fails the
    // comparison instead of reading past the list.
    EXPECT_GT(rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'ZZ9ZZZ'")).value(0).toLongLong(), 100015);
}

// Stages all cases at once and converts them in a single run, so a lookup result carried over from
// one row to the next would show up in a later case.
TEST_F(KwikLogImportTest, CountiesAndBadDates)
{
    struct Case {
        QVariantMap set;
        // 9999 stands for a county that was not found. A county is looked up within its state:
        // Montgomery is found under MD but gives 9999 under IA. Capitals do not matter, as md with
        // MONTGOMERY shows.
        qint64 his, mine;
        // Good dates run from 1940-01-01 to the day of the run, both included. The days just
        // outside, a day that does not exist such as 2005-02-30, and NULL are bad.
        int badDate;
    } cases[] = {
        {{}, Ids::MdMontgomery, Ids::IaOBrien, 0},
        {{{"Log Date", "1939-12-31"}}, Ids::MdMontgomery, Ids::IaOBrien, 1},
        {{{"Log Date", "1940-01-01"}}, Ids::MdMontgomery, Ids::IaOBrien, 0},
        {{{"Log Date", "2019-06-01"}}, Ids::MdMontgomery, Ids::IaOBrien, 0},
        {{{"Log Date", "2019-06-02"}}, Ids::MdMontgomery, Ids::IaOBrien, 1},
        {{{"Log Date", "2005-02-30"}}, Ids::MdMontgomery, Ids::IaOBrien, 1},
        {{{"Log Date", QVariant()}}, Ids::MdMontgomery, Ids::IaOBrien, 1},
        {{{"His State", "md"}, {"His County", "MONTGOMERY"}}, Ids::MdMontgomery, Ids::IaOBrien, 0},
        {{{"His County", "Nowhere"}, {"My County", "Nowhere"}}, 9999, 9999, 0},
        // The county of the first row in a state without it, and my state's county as his.
        {{{"His State", "IA"}, {"His County", "Montgomery"}, {"My State", "MD"}, {"My County", "Montgomery"}}, 9999, Ids::MdMontgomery, 0},
        {{{"His State", "IA"}, {"His County", "O'Brien"}, {"My State", "MD"}}, Ids::IaOBrien, 9999, 0},
        {{{"His State", ""}, {"His County", ""}, {"My State", QVariant()}, {"My County", QVariant()}}, 9999, 9999, 0},
    };
    for (const Case& c : cases)
        stage({c.set});
    KwikLogImport k(session(), progress);
    ASSERT_EQ(k.ConvertCallsAndCounties(), KwikLogImport::Done);
    const QStringList got = staged(QStringLiteral("[His County ID], [My County ID], [Bad Date]"));
    int bad = 0;
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[qsizetype(i)], QStringLiteral("%1|%2|%3").arg(cases[i].his).arg(cases[i].mine).arg(cases[i].badDate));
        bad += cases[i].badDate;
    }
    // Four cases have a bad date: 1939-12-31, 2019-06-02, 2005-02-30 and the NULL. The counter
    // must equal that sum.
    EXPECT_EQ(k.counters()[KwikLogImport::Counters::Dates], bad);
    // A missing county of my own is not counted as unknown; his is.
}

// ---- Step 11

TEST_F(KwikLogImportTest, BookRowsOfAContactJoinItAndAStarRowTakesItsModeAndBand)
{
    stage({});
    stage(book("USA - CA"));
    // Staged with a mode and band that differ from the contact's, so the result shows whether they
    // were overwritten.
    stage(book("Star 2", {{"Mode", "CW"}, {"Band", "40"}}));
    stage({{{"Call", "N3GHI"}, {"Log Date", "2019-05-01"}}}); // another contact
    KwikLogImport k(session(), progress);
    k.setAutoFix(noFixes());
    steps07to11(k);
    // QSO IDs follow the dates and not the staging order: N3GHI of 1 May gets 1 though it was
    // staged last, and the contact of 3 May gets 2. Both book rows share that 2 and are flagged as
    // duplicates, and the Star 2 row now reads SSB and 20 instead of CW and 40.
    EXPECT_EQ(staged(QStringLiteral("[QSO ID], [Duplicate Record], [Mode], [Band]")),
              (QStringList{"2|0|SSB|20", "2|1|SSB|20", "2|1|SSB|20", "1|0|SSB|20"}));
    // Both book rows found their contact, so there is nothing to report and no file is made.
    EXPECT_FALSE(QFile::exists(k.bookQsoReportPath()));
}

// The contact is of 1 May and both TC rows of 3 May. The row from O'Brien joins QSO 1 across the
// two days, while the one from Osceola differs in my county and becomes QSO 2.
TEST_F(KwikLogImportTest, ATransmittedCountyRowJoinsAnEarlierContactOfItsCountyAndCall)
{
    stage({{{"Log Date", "2019-05-01"}}});
    stage(book("TC", {{"Log Date", "2019-05-03"}}));
    stage(book("TC", {{"Log Date", "2019-05-03"}, {"My County", "Osceola"}})); // another county: a QSO of its own
    KwikLogImport k(session(), progress);
    k.setAutoFix(noFixes());
    steps07to11(k);
    EXPECT_EQ(staged(QStringLiteral("[QSO ID], [Duplicate Record]")), (QStringList{"1|0", "1|1", "2|0"}));
}

TEST_F(KwikLogImportTest, ATransmittedCountyRowJoinsTheContactOfItsDayWhicheverWasStagedFirst)
{
    // On the contact's own day the rows sort by their award, the contact's (none) first.
    for (const bool tcFirst : {true, false}) {
        SCOPED_TRACE(tcFirst ? "transmitted county staged first" : "contact staged first");
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        if (tcFirst)
            stage(book("TC"));
        stage({});
        if (!tcFirst)
            stage(book("TC"));
        KwikLogImport k(session(), progress);
        k.setAutoFix(noFixes());
        steps07to11(k);
        // The rows come back in staging order, so the two expected lists are mirror images of one
        // result: the contact is the main row and the TC row its duplicate, both in QSO 1.
        EXPECT_EQ(staged(QStringLiteral("[QSO ID], [Duplicate Record], [Award]")),
                  tcFirst ? (QStringList{"1|1|TC", "1|0|<null>"}) : (QStringList{"1|0|<null>", "1|1|TC"}));
    }
}

// Separates a date that cannot exist from one that is merely different. 2005-02-30 is repaired by
// joining the call's contact, and only when the fix is on; 2005-02-27 is a real day, so that row
// stays a QSO of its own with or without the fix.
TEST_F(KwikLogImportTest, ABookRowWithABadDateJoinsTheCallsOneContactWhenRepairIsChosen)
{
    struct Case {
        bool repair;
        const char* date;
        bool joins;
    } cases[] = {
        {true, "2005-02-30", true},
        {false, "2005-02-30", false},
        {true, "2005-02-27", false},
        {false, "2005-02-27", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.date) + (c.repair ? " repaired" : ""));
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        // The report of the pass before would otherwise still be there and make the check for a
        // missing file fail.
        QFile::remove(session().dataFolder() + QStringLiteral("/QSO's Created By Books - K1ABC.txt"));
        stage({});
        stage(book("USA - CA", {{"Log Date", c.date}}));
        KwikLogImport k(session(), progress);
        KwikLogImport::AutoFix fix = noFixes();
        fix.repairBookDates = c.repair;
        k.setAutoFix(fix);
        steps07to11(k);
        // The contact is QSO 2 in all four cases, because the book row of 2005 sorts before it.
        // When the book row joins, it takes over the 2 and the number 1 is left unused, so the
        // numbers may have gaps at this point.
        EXPECT_EQ(staged(QStringLiteral("[QSO ID], [Duplicate Record]")), (QStringList{"2|0", c.joins ? "2|1" : "1|0"}));
        k.WriteBookQsoReport();
        QFile report(k.bookQsoReportPath());
        // The report lists book rows that have no contact, so it exists exactly when the row did
        // not join.
        EXPECT_EQ(report.exists(), !c.joins);
        if (report.open(QIODevice::ReadOnly)) {
            // The spaces belong to the expected text: the report is laid out in columns of fixed
            // width, and a changed width breaks this match.
            EXPECT_TRUE(report.readAll().contains(QByteArray("     1  USA - CA         ") + c.date + "  W2DEF  MD  Montgomery    "));
        }
    }
}

TEST_F(KwikLogImportTest, AutoFixesOfFrequenciesReportsAndMyCounty)
{
    // A frequency that is empty, NULL or plain words is filled in from band and mode: 75 meters in
    // SSB gives 3.901, 160 meters in CW gives 1.850. For 30 and 60 meters nothing is filled in,
    // and the empty text or NULL stays. "3,885" is left alone here; Step 12 turns its comma into a
    // point.
    struct Case {
        QVariantMap set;
        const char* after; // frequency | his RST | my County ID
    } cases[] = {
        {{{"Band", "75"}, {"Frequency", "net"}}, "3.901|59|595"},
        {{{"Band", "160"}, {"Mode", "CW"}, {"Frequency", ""}, {"His RST", "599"}}, "1.850|599|595"},
        {{{"Band", "30"}, {"Frequency", ""}}, "|59|595"},
        {{{"Band", "60"}, {"Mode", "CW"}, {"Frequency", QVariant()}, {"His RST", "599"}}, "<null>|599|595"},
        {{{"Frequency", "3,885"}}, "3,885|59|595"},
        {{{"His RST", "57"}}, "14.250|57|595"},
        {{{"His RST", "5"}}, "14.250|5|595"},
        {{{"Mode", "CW"}, {"His RST", "6"}}, "14.250|599|595"},
        {{{"Mode", "PSK31"}, {"His RST", "59"}}, "14.250|59|595"},
        {{{"Mode", ""}, {"His RST", QVariant()}}, "14.250|59|595"},
        {{{"Mode", "FM"}, {"His RST", "57"}}, "14.250|57|595"},
        {{{"My County", "Nowhere"}, {"You Mobile", "N"}}, "14.250|59|595"},
        {{{"My County", "Nowhere"}, {"You Mobile", "Y"}}, "14.250|59|9999"},
    };
    for (const Case& c : cases)
        stage({c.set});
    KwikLogImport k(session(), progress);
    k.setAutoFix({true, true, true, true});
    const KwikLogImport::HomeCounty home = KwikLogImport::FindHomeCounty(session());
    ASSERT_EQ(home.countyId, Ids::IaOBrien);
    EXPECT_EQ(home.county + QLatin1Char(' ') + home.state, QStringLiteral("O'Brien IA"));
    // Has to be set before Step 11 runs, since that is where the unknown county of mine is
    // replaced by it.
    k.setHomeCountyID(home.countyId);
    steps07to11(k);
    const QStringList got = staged(QStringLiteral("[Frequency], [His RST], [My County ID]"));
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(got[qsizetype(i)], QLatin1String(cases[i].after)) << i;
}

// ---- Step 12

TEST_F(KwikLogImportTest, EveryFieldIsStoredWithItsReplacementAndProblem)
{
    struct Case {
        QVariantMap set;
        const char* column;
        const char* stored;
        const char* problem; // "type|data", or empty for none
        // Count lies one past the last box, so a case that names it expects every box checked
        // below to stay at 0. The bad date has it because the Dates box is left out of that check.
        KwikLogImport::Counters::Box counted;
    } cases[] = {
        {{{"Frequency", "14250"}}, "Frequency", "14.25", "", KwikLogImport::Counters::Count},
        {{{"Frequency", "14.250"}}, "Frequency", "14.25", "", KwikLogImport::Counters::Count},
        {{{"Frequency", "3,885"}}, "Frequency", "3.885", "", KwikLogImport::Counters::Count},
        {{{"Frequency", "abc"}}, "Frequency", "0.0", "Bad Frequency|abc", KwikLogImport::Counters::Frequencies},
        {{{"Band", "20M"}}, "Band", "20", "", KwikLogImport::Counters::Count},
        {{{"Band", "2-M"}}, "Band", "0", "Bad Band|2-", KwikLogImport::Counters::Bands},
        {{{"Mode", "JT65"}}, "Mode", "JT65", "Bad Mode|JT65", KwikLogImport::Counters::Count},
        {{{"Mode", ""}}, "Mode", "", "Bad Mode|", KwikLogImport::Counters::Count},
        {{{"Log Date", "1939-12-31"}}, "Date", "3000-01-01", "Bad Date|1939-12-31", KwikLogImport::Counters::Count},
        {{{"Log Time", "25:00"}}, "Time", "00:00:00", "Bad Time|25:00", KwikLogImport::Counters::Times},
        {{{"His RST", "5-9"}}, "RST - His", "0", "Bad His RST|5-9", KwikLogImport::Counters::HisRst},
        {{{"His RST", "09"}}, "RST - His", "0", "Bad His RST|0", KwikLogImport::Counters::Count},
        {{{"My RST", ""}}, "RST - Mine", "0", "Bad My RST|", KwikLogImport::Counters::MyRst},
        {{{"His State", "TC"}, {"His County", "Nowhere"}}, "County ID", "9999", "", KwikLogImport::Counters::Count},
        {{{"His County", "Nowhere"}}, "County ID", "9999", "Bad His County|MD Nowhere", KwikLogImport::Counters::HisCounties},
        {{{"My County", "O'Neill"}}, "County ID - Mine", "9999", "Bad My County|IA O'Neill", KwikLogImport::Counters::MyCounties},
        {{{"They Mobile", "N"}, {"You Mobile", "Y"}}, "Operation - His", "F", "", KwikLogImport::Counters::Count},
        {{{"You Mobile", "Y"}}, "Operation - Mine", "M", "", KwikLogImport::Counters::Count},
        {{{"Call", "ZZ9ZZZ"}}, "Call", "ZZ9ZZZ", "New Call|ZZ9ZZZ", KwikLogImport::Counters::NewCalls},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set.keys().join(",").toStdString() + " " + c.set.first().toString().toStdString());
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        stage({c.set});
        // A new object for each case, so its counters start afresh and a box shows what this one
        // row added.
        KwikLogImport k(session(), progress);
        k.setAutoFix(noFixes());
        steps07to11(k);
        // Earlier passes have filled the log too. The checks below expect exactly one QSO and at
        // most one problem, so this step has to replace the old rows and not add to them.
        ASSERT_EQ(k.CreateQSOMaster(), KwikLogImport::Done);
        // Real numbers are printed with 15 digits, which makes 14250, 14.250 and 14.25 compare as
        // the same text "14.25". A real zero prints as "0", so the "0.0" of the table is turned
        // into "0" on the expected side.
        EXPECT_EQ(rows(QStringLiteral("SELECT CASE WHEN typeof([%1]) = 'real' THEN printf('%.15g', [%1]) ELSE [%1] END FROM [QSO - Master]")
                           .arg(QLatin1String(c.column))),
                  QStringList{QLatin1String(c.stored) == QLatin1String("0.0") ? QStringLiteral("0") : QLatin1String(c.stored)});
        // The whole table is compared, so a second, unexpected problem for the same row fails the
        // case as well.
        const QStringList problems = rows(QStringLiteral("SELECT [Problem Type], [Problem Data] FROM [QSO - Problems]"));
        EXPECT_EQ(problems, *c.problem ? QStringList{QLatin1String(c.problem)} : QStringList{});
        for (int box = 0; box < KwikLogImport::Counters::Count; ++box) {
            // Step 10's count and Step 07's stand beside Step 12's.
            if (box == KwikLogImport::Counters::Dates || (box == KwikLogImport::Counters::NewCalls))
                continue;
            EXPECT_EQ(k.counters().values[size_t(box)], box == c.counted ? 1 : 0) << box;
        }
    }
}

TEST_F(KwikLogImportTest, AContactWithItsBookRowIsOneQsoAndABookAloneIsABookQso)
{
    stage({});
    stage(book("USA - CA"));
    // The two rows of N3GHI disagree on the mobile flag, Y against N. They still form one QSO, and
    // it is stored as mobile.
    stage(book("BINGO", {{"Call", "N3GHI"}, {"Log Date", "2019-05-02"}, {"They Mobile", "Y"}}));
    stage(book("USA - CA", {{"Call", "N3GHI"}, {"Log Date", "2019-05-02"}, {"They Mobile", "N"}}));
    KwikLogImport k(session(), progress);
    k.setAutoFix(noFixes());
    steps07to11(k);
    ASSERT_EQ(k.CreateQSOMaster(), KwikLogImport::Done);
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID], [Call], [Date], [Operation - His] FROM [QSO - Master] ORDER BY [QSO ID]")),
              (QStringList{"1|N3GHI|2019-05-02|M", "2|W2DEF|2019-05-03|M"}));
    // Two book rows without a contact give one problem and not two. Its source is BINGO, the award
    // of the row staged first, and the counter also rises by 1 only.
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID], [Problem Type], [Problem Data], [Source] FROM [QSO - Problems]")),
              QStringList{"1|Book QSO|No QSO Record|BINGO"});
    EXPECT_EQ(k.counters()[KwikLogImport::Counters::BookQsos], 1);
}

// ---- Step 13 and Big Rig

TEST_F(KwikLogImportTest, CardsOfTheStagedRows)
{
    // The three contacts share card 57 and are staged out of date order, so the dates of the card
    // cannot simply come from the first row read.
    for (const char* date : {"2019-05-03", "2019-05-01", "2019-05-02"})
        stage({{{"Log Date", date}, {"Card Number", "0057"}, {"Confirmed", 1}}});
    // Confirmed with card number "0": a card exists but has no number, so it gets one of its own
    // from 100001 on. The next row has no card number at all and is treated in the same way.
    stage({{{"Call", "N3GHI"}, {"Log Date", "2019-04-01"}, {"Card Number", "0"}, {"Confirmed", 1}, {"Big Rig", 1}}});
    stage({{{"Call", "N3GHI"}, {"Log Date", "2019-04-02"}, {"Confirmed", 1}}});
    stage({{{"Call", "N3GHI"}, {"Log Date", "2019-04-03"}, {"Card Number", "0"}}}); // no card at all
    KwikLogImport k(session(), progress);
    k.setAutoFix(noFixes());
    steps07to11(k);
    ASSERT_EQ(k.CreateQSOMaster(), KwikLogImport::Done);
    // Cards and Big Rig rows refer to QSO IDs in [QSO - Master], which the checks join on, so both
    // steps come after CreateQSOMaster.
    ASSERT_EQ(k.CreateMRCTables(), KwikLogImport::Done);
    k.PostBigRigQSOs();
    EXPECT_EQ(rows(QStringLiteral("SELECT d.[MRC ID], m.[Date] FROM [MRC - Data] d JOIN [QSO - Master] m USING ([QSO ID]) "
                                  "ORDER BY d.[MRC ID], m.[Date]")),
              (QStringList{"57|2019-05-01", "57|2019-05-02", "57|2019-05-03", "100001|2019-04-01", "100002|2019-04-02"}));
    // The two dates of a card lie 7 and 14 days after its earliest QSO: card 57 starts on
    // 2019-05-01 and gets 2019-05-08 and 2019-05-15. Numbered cards are marked MRC, those numbered
    // by the run QSL.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [MRC - Status] ORDER BY [MRC ID]")),
              (QStringList{"57|2019-05-08|2019-05-15|MRC", "100001|2019-04-08|2019-04-15|QSL", "100002|2019-04-09|2019-04-16|QSL"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT m.[Date] FROM [QSO - Big Rig] JOIN [QSO - Master] m USING ([QSO ID])")), QStringList{"2019-04-01"});
}

// ---- The whole run

class KwikLogRunTest : public KwikLogImportTest
{
protected:
    QString folder;

    void SetUp() override
    {
        KwikLogImportTest::SetUp();
        folder = t.filePath(QStringLiteral("KwikLog"));
        QDir().mkpath(folder);
        using namespace KwikLogFiles;
        // Twelve contacts, one of them twice.
        QByteArray qsos;
        // Builds one record from the defaults of Qso. `edit` is called last, after the frequency
        // is set, so it can replace any field, as the CW contact does with "7040".
        auto contact = [&](const QByteArray& call, const QByteArray& date, auto&& edit) {
            Qso q;
            q.call = call;
            q.date = date;
            q.frequency = "14.336";
            edit(q);
            qsos += q.bytes();
        };
        auto asIs = [](Qso&) {};
        for (const QByteArray date : {"190501", "190502", "190503", "190504", "190505", "190506", "190507", "190508"})
            contact("W2DEF", date, asIs);
        // The report "5-9" is bad on purpose, so that the run has a problem to list in its error
        // files.
        contact("N3GHI", "190510", [](Qso& q) {
            q.hisState = "VA", q.hisCounty = "FAIRFAX", q.mode = "CW", q.band = "40", q.frequency = "7040", q.hisRst = "599", q.myRst = "5-9";
        });
        contact("ZZ9ZZZ", "190511", asIs);
        // A county that does not exist, a station that is not mobile and the only Big Rig flag of
        // the file.
        contact("W2DEF", "190512", [](Qso& q) { q.hisCounty = "NOWHERE", q.theyMobile = "N", q.bigRig = "Y"; });
        contact("N3GHI", "190513", [](Qso& q) { q.hisState = "VA", q.hisCounty = "FAIRFAX", q.mode = "JT6"; });
        // The first contact once more: the file has 13 records for 12 contacts.
        contact("W2DEF", "190501", asIs);
        write(QDir(folder).filePath(QStringLiteral("K1ABC.QSO")), qsos);

        // Book files of 40-byte records: USA - CA credits with their cards.
        auto state = [&](const char* name, QList<QByteArray> records) { write(QDir(folder).filePath(QLatin1String(name)), records.join()); };
        QByteArray first = newerRecord(40, "FIRST");
        state("AK", {first, first, first, first});
        QByteArray montgomery = newerRecord(40, "MONTGOMERY");
        // Same call, day and county as the first contact, so this credit joins it and brings card
        // 57 along.
        putMain(montgomery, "W2DEF", "20190501", "20", "SSB", "Y", "Y", "0057");
        QByteArray princeGeorges = newerRecord(40, "PRINCE GEORGE'S");
        // No contact is dated 2 April, so this credit becomes a QSO made from the book. Its card
        // "0000" with the confirmed flag leads to a card numbered by the run.
        putMain(princeGeorges, "W2DEF", "20190402", "20", "SSB", "Y", "Y", "0000");
        state("MD", {montgomery, princeGeorges});
        QByteArray fairfax = newerRecord(40, "FAIRFAX");
        // Not confirmed, yet it has a card number, and the run is expected to keep card 58.
        putMain(fairfax, "N3GHI", "20190510", "40", "CW", "Y", "N", "0058");
        state("VA", {fairfax});
        // The report names the state files not read and why: SD has none.
        state("FL", {});
        state("IA", {QByteArray(10, ' ')});

        // The log before: a QSO with a flag, a card, a problem and a book credit.
        db().execScript(QStringLiteral(
            "INSERT INTO [QSO - Master] ([QSO ID], [Call ID], [Call], [County ID], [County ID - Mine], [Date], [Time], [Mode], [Band]) "
            "VALUES (500, 1500, 'W2DEF', 1181, 595, '2018-01-01', '10:00:00', 'SSB', '20');"
            "INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (500);"
            "INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (999, 500);"
            "INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [Sent Via]) VALUES (999, '2018-01-08', 'MRC');"
            "INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (500, 'Bad Time', 'x', 'old');"));
    }

    QStringList logAndDirectory()
    {
        return DumpTables(db(), QStringLiteral("Temp - QSOs")) + rows(QStringLiteral("SELECT * FROM [County Hunters] ORDER BY [Call ID]"));
    }
    QStringList books()
    {
        QStringList all;
        // Takes in every table whose name starts with "Book - ", so a new book is compared without
        // a change here. The heading line before each table keeps rows of one from passing as rows
        // of another.
        for (const QString& table : db().tableNames())
            if (table.startsWith(QLatin1String("Book - ")))
                all << QStringLiteral("## ") + table << rows(QStringLiteral("SELECT * FROM [%1] ORDER BY 1, 2").arg(table));
        return all;
    }
    // A missing file gives a text with its path, not an empty string, so a report that was never
    // written cannot pass as an empty one.
    static QString text(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QStringLiteral("<missing %1>").arg(path);
    }
    void expectGolden(const QString& path, const char* golden)
    {
        const QString goldenPath = QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/") + QLatin1String(golden);
        // With this variable set, the golden file is overwritten by the present output and the
        // comparison below then passes whatever it holds. Set it only after an intended change,
        // and read the difference in the golden file before keeping it.
        if (qEnvironmentVariableIsSet("VURIDA_WRITE_GOLDEN")) {
            QFile f(goldenPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(text(path).toUtf8());
        }
        EXPECT_EQ(text(path).toStdString(), text(goldenPath).toStdString()) << golden;
    }
};

TEST_F(KwikLogRunTest, TheNewLogReplacesTheOldWithBooksRebuiltAndItsReportFiles)
{
    // The look-up indexes of the log, set aside while the QSOs go in, are all there again.
    const QString indexes = QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'index' AND tbl_name = 'QSO - Master' ORDER BY name");
    const QStringList indexesBefore = rows(indexes);
    // Guards the comparison after the run, which two empty lists would also pass.
    ASSERT_GE(indexesBefore.size(), 5);
    KwikLogImport k(session(), progress);
    k.setAutoFix({true, false, true, true});
    const KwikLogImport::Result r = k.RunFolder(folder);
    ASSERT_EQ(r.outcome, KwikLogImport::Done) << r.error.toStdString();
    // Twelve contacts and the book QSO of Prince George's.
    EXPECT_EQ(r.qsos, 13);
    // The old log had its QSO numbered 500. A count of 13 with IDs from 1 to 13 shows that it is
    // gone and that the new numbers have no gaps.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*), min([QSO ID]), max([QSO ID]) FROM [QSO - Master]")), QStringList{"13|1|13"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - QRP]")), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Problems] WHERE [Source] = 'old'")), QStringList{"0"});
    // 57 and 58 come from the MD and VA books, 100001 is the card without a number from Prince
    // George's, and card 999 of the old log is gone.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [Sent Via] FROM [MRC - Status] ORDER BY 1")),
              (QStringList{"57|MRC", "58|MRC", "100001|QSL"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Big Rig]")), QStringList{"1"});
    EXPECT_EQ(rows(indexes), indexesBefore);

    // Taken before the rebuild below. The books left by the run must equal those BookRebuild makes
    // from the stored log, so a difference points at the run and not at the rebuild.
    const QStringList after = books();
    EXPECT_GT(rows(QStringLiteral("SELECT count(*) FROM [Book - USA - CA]")).value(0).toInt(), 0);
    BookRebuild again(session());
    QList<BookRebuild::RecalculationRow> kept;
    // The first 25 characters of a row's text hold the book's name. Rows whose table this database
    // lacks are left out, as there is nothing to rebuild or compare for them.
    for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(session()))
        if (db().tableExists(BookCatalogue::TableOf(row.text.left(25).trimmed())))
            kept << row;
    ASSERT_EQ(again.RecreateBookAll(kept), BookRebuild::Outcome::Rebuilt);
    EXPECT_EQ(books(), after);

    expectGolden(k.errorFilePath(), "kwiklog-error-file.txt");
    expectGolden(k.bookQsoReportPath(), "kwiklog-book-qsos.txt");
    expectGolden(k.sortedErrorFilePath(), "kwiklog-sorted-errors.txt");
}

// A record whose call is NUL bytes and a second QSO file that ends in part of a record: the
// contacts of the whole records are converted, and the error file names each record skipped
// (file, number, state, date and what was wrong) and the bytes not read, and the end of the run
// says how many.
TEST_F(KwikLogRunTest, TheErrorFileNamesEachRecordSkippedAndTheBytesPastTheLastRecord)
{
    using namespace KwikLogFiles;
    Qso nul;
    // Six NUL bytes fill the whole width of the call, so no blank is padded in and the field is
    // NUL from end to end.
    nul.call = QByteArray(6, '\0');
    nul.hisState = "TX";
    nul.date = "190514";
    Qso underscore;
    underscore.call = "N3GHI";
    // The date is not set here, so the default 180315 applies; it is the 2018-03-15 that the
    // expected text names for record 3.
    underscore.mode = "S_B";
    underscore.hisState = "VA";
    // Three records of 128 bytes and 37 bytes more, 421 in all. The first record is sound and
    // shows that the others do not stop the file from being read.
    write(QDir(folder).filePath(QStringLiteral("L2.LOG")), Qso().bytes() + nul.bytes() + underscore.bytes() + QByteArray(37, 'X'));
    // The prompt is scripted, so the message has to be announced before the run that shows it.
    t.prompt().expectTell(QStringLiteral("2 records of the QSO files were skipped, and 1 QSO file ends in bytes that are no whole record"));
    KwikLogImport k(session(), progress);
    const KwikLogImport::Result r = k.RunFolder(folder);
    ASSERT_EQ(r.outcome, KwikLogImport::Done) << r.error.toStdString();
    // The loose bytes at the end are counted per file and not as a record, so the two bad records
    // give 2 here and the remainder gives 1 below.
    EXPECT_EQ(r.skippedRecords, 2);
    EXPECT_EQ(r.partRecordFiles, 1);
    EXPECT_TRUE(t.prompt().shown().last().text.contains(k.errorFilePath())) << t.prompt().shown().last().text.toStdString();

    const QString errors = text(k.errorFilePath());
    const QString skipped = QStringLiteral("\r\nQSO Records Skipped\r\n"
                                           "L2.LOG record 2 (state TX, date 2019-05-14): Call is all NUL bytes\r\n"
                                           "L2.LOG record 3 (state VA, date 2018-03-15): Mode holds an underscore\r\n"
                                           "L2.LOG: the 37 bytes after record 3 are not a whole record (a record is 128 bytes) and were not read\r\n"
                                           "2 records skipped\r\n");
    EXPECT_TRUE(errors.contains(skipped)) << errors.toStdString();
    // The place matters as well as the text: skipped records are listed ahead of the skipped state
    // files.
    EXPECT_TRUE(errors.indexOf(skipped) < errors.indexOf(QStringLiteral("State Files Skipped")));
}

// Cancel pressed once the caption shows, answered Yes.
class CancelAt : public NullProgressReporter
{
public:
    explicit CancelAt(const char* caption)
        : m_caption(caption)
    {
    }
    void setThinkingCaption(const QString& text) override
    {
        NullProgressReporter::setThinkingCaption(text);
        // Compares only the start, so "Creating " matches a caption whatever name follows it. The
        // request is made while the step is under way, and the run takes it up afterwards by
        // asking the user.
        if (text.startsWith(QLatin1String(m_caption)))
            requestCancel();
    }

private:
    // Holds the pointer and not a copy, so the text must outlive the object; the tests pass string
    // literals.
    const char* m_caption;
};

TEST_F(KwikLogRunTest, ACancelInStep12OrAFailureAtTheTenthQsoChangesNothing)
{
    // Both snapshots are taken once and serve all three attempts, so each attempt must leave the
    // database as it was or the next one fails too.
    const QStringList before = logAndDirectory();
    const QStringList booksBefore = books();
    // In Step 12, and once the books are being made from the new log: the log and its books are
    // one transaction, so neither is ever seen without the other.
    for (const char* caption : {"Building QSO Master", "Creating "}) {
        SCOPED_TRACE(caption);
        CancelAt cancelling(caption);
        // Expected in this order: first the question whether to stop, answered Yes, then the
        // notice that the run was cancelled.
        t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes)
            .expectTell(QStringLiteral("The conversion was cancelled"));
        KwikLogImport k(session(), cancelling);
        // Lets the run delete stations as well, so the comparison of the directory afterwards
        // shows that this too is undone, and not only the changes to the log.
        k.setDeleteNewCalls(true);
        EXPECT_EQ(k.RunFolder(folder).outcome, KwikLogImport::Stopped);
        EXPECT_EQ(logAndDirectory(), before);
        EXPECT_EQ(books(), booksBefore);
        // The error file is kept although the database goes back to its old state, and its opening
        // lines tell that the run was cancelled.
        EXPECT_TRUE(text(k.errorFilePath()).startsWith(QStringLiteral("QSO File Errors\r\n\r\nThe conversion was cancelled")));
    }
    {
        t.prompt().expectTell(QStringLiteral("The conversion failed"));
        KwikLogImport k(session(), progress);
        k.setDeleteNewCalls(true);
        // Throws while QSOs are being stored: the folder yields 13, so position 10 lies inside the
        // run with some of the work already done. The exception must not leave RunFolder; it comes
        // back as Failed with its text in the result.
        k.setBeforeQso([](qint64 position) {
            if (position == 10)
                throw std::runtime_error("disk full");
        });
        const KwikLogImport::Result r = k.RunFolder(folder);
        EXPECT_EQ(r.outcome, KwikLogImport::Failed);
        EXPECT_TRUE(r.error.contains(QLatin1String("disk full")));
        EXPECT_EQ(logAndDirectory(), before);
        EXPECT_EQ(books(), booksBefore);
    }
}


// A folder with a bit of everything the checks of the new log meet, many times over: every
// kind of bad field, unknown counties and calls, repeated contacts, book rows with and without
// their contacts, cards. What the run stores (QSOs, problems, cards, Big Rig rows, books) and the
// sorted error file are kept, row for row, in a golden file.
class KwikLogVariedRunTest : public KwikLogRunTest
{
protected:
    void SetUp() override
    {
        KwikLogRunTest::SetUp();
        // Drops only the files the base class wrote. Its rows of the old log stay in the database,
        // so these runs also replace an existing log.
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        using namespace KwikLogFiles;
        const QList<QByteArray> calls = {"W2DEF", "N3GHI", "ZZ9ZZZ", "", "W2DEF "};
        const QList<QByteArray> times = {"1200", "2561", "0930", "12 3", "    ", "2359"};
        const QList<QByteArray> frequencies = {"14.336", "7040", "abc", "", "3,885", "-7.1", "21.3.3"};
        const QList<QByteArray> modes = {"SSB", "CW", "JT6", "", "FM", "PSK"};
        const QList<QByteArray> bands = {"20", "40", "  ", "6M", "-1", "80"};
        const QList<QByteArray> reports = {"59", "5-9", "", "7", "599", "0"};
        // 190230 is a day that does not exist, 190601 is the day of the run and still good, and
        // 300101 is read as 1930, before the earliest good date.
        const QList<QByteArray> dates = {"190501", "190502", "000000", "991231", "190230", "190601", "300101"};
        const QList<std::pair<QByteArray, QByteArray>> counties = {
            {"MD", "MONTGOMERY"}, {"VA", "FAIRFAX"}, {"MD", "NOWHERE"}, {"MD", "PRINCE GEORGE'S"}, {"TC", ""}, {"", ""}};
        QByteArray qsos, previous;
        // Each list is stepped through at its own pace, so good and bad values meet in many
        // combinations. For i = 30 the call is W2DEF, the time "12 3", the frequency empty, the
        // mode SSB, the band "-1" and the county TC. The result is fixed, so changing the length
        // or order of a list, or a divisor, changes the golden files.
        for (int i = 0; i < 240; ++i) {
            Qso q;
            q.call = calls[i % calls.size()];
            q.time = times[(i / 2) % times.size()];
            q.frequency = frequencies[(i / 3) % frequencies.size()];
            q.mode = modes[(i / 5) % modes.size()];
            q.band = bands[(i / 7) % bands.size()];
            q.hisRst = reports[(i / 11) % reports.size()];
            q.myRst = reports[(i / 13) % reports.size()];
            q.date = dates[(i / 4) % dates.size()];
            q.hisState = counties[(i / 3) % counties.size()].first;
            q.hisCounty = counties[(i / 3) % counties.size()].second;
            q.myCounty = i % 17 == 0 ? QByteArray("ELSEWHERE") : QByteArray("O'BRIEN");
            q.theyMobile = i % 3 ? "Y" : "N";
            q.youMobile = i % 5 ? "N" : "Y";
            q.bigRig = i % 9 == 0 ? "Y" : " ";
            const QByteArray record = q.bytes();
            // Each tenth record is replaced by a copy of the one before it, so 24 of the 240 are
            // immediate repeats: record 9 is a second copy of record 8.
            qsos += i % 10 == 9 ? previous : record;
            previous = record;
        }
        write(QDir(folder).filePath(QStringLiteral("K1ABC.QSO")), qsos);

        // Book rows of 40-byte records: some on a contact's day, some on none, cards and none.
        auto record = [](const QByteArray& county, const QByteArray& call, const QByteArray& date, const QByteArray& card,
                         const QByteArray& confirmed) {
            QByteArray r = newerRecord(40, county);
            putMain(r, call, date, "20", "SSB", "Y", confirmed, card);
            return r;
        };
        QByteArray first = newerRecord(40, "FIRST");
        write(QDir(folder).filePath(QStringLiteral("AK")), first + first + first + first);
        // Montgomery falls on a day that has contacts, 2 April has none, and NOWHERE is no county
        // of the state.
        write(QDir(folder).filePath(QStringLiteral("MD")),
              record("MONTGOMERY", "W2DEF", "20190501", "0057", "Y") + record("PRINCE GEORGE'S", "N3GHI", "20190402", "0000", "Y")
                  + record("NOWHERE", "W2DEF", "20190502", "0061", "N"));
        // Card 0057 turns up again, here for ZZ9ZZZ and in MD for W2DEF, so one card number is
        // claimed by two calls.
        write(QDir(folder).filePath(QStringLiteral("VA")),
              record("FAIRFAX", "N3GHI", "20190502", "0058", "Y") + record("FAIRFAX", "ZZ9ZZZ", "20190601", "0057", "N"));
    }

    QStringList stored()
    {
        QStringList all;
        // The rowid is part of the dump, so the order in which problems are stored is held fixed
        // along with their content.
        for (const char* sql : {"SELECT * FROM [QSO - Master] ORDER BY [QSO ID]", "SELECT rowid, * FROM [QSO - Problems] ORDER BY rowid",
                                "SELECT * FROM [MRC - Data] ORDER BY 1, 2", "SELECT * FROM [MRC - Status] ORDER BY 1",
                                "SELECT * FROM [QSO - Big Rig] ORDER BY 1"})
            all << QStringLiteral("## ") + QLatin1String(sql) << rows(QLatin1String(sql));
        return all + books();
    }
};

TEST_F(KwikLogVariedRunTest, StoresTheLogItsProblemsCardsAndBooksAsKept)
{
    KwikLogImport k(session(), progress);
    const KwikLogImport::Result r = k.RunFolder(folder);
    ASSERT_EQ(r.outcome, KwikLogImport::Done) << r.error.toStdString();
    const QString dump = t.filePath(QStringLiteral("stored.txt"));
    // expectGolden compares files, so the dump is written to one first; that also lets the golden
    // file be renewed in the same way as the reports.
    KwikLogFiles::write(dump, (stored().join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    expectGolden(dump, "kwiklog-varied-log.txt");
    expectGolden(k.sortedErrorFilePath(), "kwiklog-varied-sorted-errors.txt");
    expectGolden(k.errorFilePath(), "kwiklog-varied-error-file.txt");
}

// The run makes its sorted error file from the problems and QSOs as it stored them; the same
// file made afterwards from the stored tables is byte for byte the same.
TEST_F(KwikLogVariedRunTest, TheRunsSortedErrorFileIsTheOneTheStoredTablesGive)
{
    KwikLogImport run(session(), progress);
    ASSERT_EQ(run.RunFolder(folder).outcome, KwikLogImport::Done);
    // Read before the second object writes its own file, which may go to the same path.
    const QString byRun = text(run.sortedErrorFilePath());
    // Makes sure the run wrote a file with problems in it, since two missing or empty files would
    // also compare as equal.
    ASSERT_TRUE(byRun.contains(QLatin1String("Bad His County")));
    KwikLogImport afterwards(session(), progress);
    afterwards.WriteSortedErrorFile();
    EXPECT_EQ(text(afterwards.sortedErrorFilePath()), byRun);
}


// The sorted error file of problems stored out of their QSOs' order, one without a QSO ID, one
// of a QSO the log does not hold, and QSO IDs far apart: each line as the problem's QSO gives it.
TEST_F(KwikLogVariedRunTest, TheSortedErrorFileOfProblemsInAnyOrder)
{
    // Clears the fixture's rows first, so the file depends on these alone. QSO 7 has three
    // problems from two sources, QSO 2 has the unknown county 9999, and neither 44 nor -1 matches
    // a QSO. The gap between 7 and 3000000 matters to code that would look QSOs up by position.
    db().execScript(QStringLiteral(
        "DELETE FROM [QSO - Problems]; DELETE FROM [QSO - Master];"
        "INSERT INTO [QSO - Master] ([QSO ID], [Call ID], [Call], [County ID], [County ID - Mine], [Date], [Time], [Mode], [Band]) VALUES "
        "(7, 1500, 'W2DEF', 1181, 595, '2019-05-01', '10:00:00', 'SSB', '20'), "
        "(3000000, 3000, 'N3GHI', 2807, 595, '2019-05-02', '11:00:00', 'CW', '40'), "
        "(2, 3000, 'N3GHI', 9999, 595, '2019-05-03', '12:00:00', 'CW', '40');"
        "INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES "
        "(3000000, 'Bad Time', '2561', 'K1ABC.QSO'), (7, 'Bad Mode', 'JT6', 'K1ABC.QSO'), (NULL, 'New Call', 'ZZ9ZZZ', 'K1ABC.QSO'), "
        "(2, 'Bad His County', 'MD NOWHERE', 'K1ABC.QSO'), (7, 'Bad Band', '6', 'K1ABC.LOG'), (44, 'Book QSO', 'No QSO Record', 'USA - CA'), "
        "(2, 'Book QSO', '', 'USA - CA'), (7, 'New Call', 'W2DEF', 'K1ABC.QSO'), (-1, 'Bad Date', '000000', 'K1ABC.QSO'), "
        "(3000000, 'Bad Mode', 'JT6', 'K1ABC.LOG'), (NULL, 'Bad Mode', 'JT6', 'K1ABC.QSO'), (2, 'Bad Mode', 'JT6', 'K1ABC.QSO');"));
    KwikLogImport k(session(), progress);
    // Called without any run before it, so all that the file holds must come from the stored
    // tables.
    k.WriteSortedErrorFile();
    expectGolden(k.sortedErrorFilePath(), "kwiklog-problems-in-any-order.txt");
}

} // namespace

} // namespace kwik_log_import_test
