// SPDX-License-Identifier: GPL-3.0-or-later
#include "KwikLogFiles.h"

#include "core/CommonLookups.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/ScriptedPrompt.h"
#include "support/SmallLogTest.h"
#include "support/TableText.h"
#include "support/WithoutFileRights.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/KwikLogQsoRecord.h"

#include <QDir>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>

namespace kwik_log_conversion_test {

using namespace KwikLogFiles;

namespace {

// Gives each test a small log and a folder of its own for the files it writes, along with helpers
// that read the staging table back as text for comparison.
class KwikLogConversionTest : public SmallLogTest
{
protected:
    NullProgressReporter progress;
    QString folder;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Two-digit years are read against this clock: with 2019 as the current year, 19 is 2019
        // and 20 is 1920. Changing the date changes the expected dates of the tests below, and the
        // 2019 that some of them pass on by hand.
        t.clock().set(QDateTime(QDate(2019, 6, 1), QTime(12, 0), Qt::UTC));
        folder = t.filePath(QStringLiteral("KwikLog"));
        QDir().mkpath(folder);
    }

    QString file(const QString& name) const { return QDir(folder).filePath(name); }

    // Nulls are shown as a marker of their own, so an expected row can tell a Null column from an
    // empty text.
    QStringList rows(const QString& sql) { return QueryRows(db(), sql, {}, QStringLiteral("<null>")); }

    // The order by Record ID makes the results follow the order of staging. The columns are pasted
    // into the SELECT as they stand, so expressions such as count(*) work too.
    QStringList staged(const QString& columns, const QString& where = QString())
    {
        return rows(QStringLiteral("SELECT %1 FROM [Temp - QSOs] %2 ORDER BY [Record ID]")
                        .arg(columns, where.isEmpty() ? QString() : QStringLiteral("WHERE ") + where));
    }

    // Every table of the log but the staging table.
    QStringList dump() { return DumpTables(db(), QStringLiteral("Temp - QSOs")); }

    // Without an argument a new conversion does the step, so nothing that an earlier conversion
    // remembered can affect the result.
    KwikLogConversion::StepResult convertQsos(KwikLogConversion* with = nullptr)
    {
        KwikLogConversion own(session(), progress, folder);
        return (with ? *with : own).ConvertQSOFiles();
    }
};

// ---- QSO files ----

TEST_F(KwikLogConversionTest, QsoRecordsAsTheyAreStaged)
{
    // Each case changes one thing in a default record and names the columns to look at. The dates
    // show two rules: the year turns over between 19 (2019) and 20 (1920), and 29 February 2005,
    // which is not in the calendar, is staged as 2004-02-29. A frequency without a decimal point,
    // 7175, gives an empty band and is kept as text.
    struct Case {
        const char* name;
        std::function<void(Qso&)> change;
        const char* columns;
        const char* expected;
    } cases[] = {
        {"blank call", [](Qso& q) { q.call = ""; }, "[Call]", "Zero"},
        {"call upper case", [](Qso& q) { q.call = "w2def"; }, "[Call]", "W2DEF"},
        {"year 99", [](Qso& q) { q.date = "990315"; }, "[Log Date]", "1999-03-15"},
        {"year 05", [](Qso& q) { q.date = "050315"; }, "[Log Date]", "2005-03-15"},
        {"year 19", [](Qso& q) { q.date = "190315"; }, "[Log Date]", "2019-03-15"},
        {"year 20", [](Qso& q) { q.date = "200315"; }, "[Log Date]", "1920-03-15"},
        {"29 February 05", [](Qso& q) { q.date = "050229"; }, "[Log Date]", "2004-02-29"},
        {"time", [](Qso& q) { q.time = "0930"; }, "[Log Time]", "09:30"},
        {"band 2M", [](Qso& q) { q.band = "2M"; q.frequency = "146.52"; }, "[Band]", "2"},
        {"band from 14.336", [](Qso& q) { q.band = ""; q.frequency = "14.336"; }, "[Band]|[Frequency]", "20|14.336"},
        {"band from 3.885", [](Qso& q) { q.band = ""; q.frequency = "3.885"; }, "[Band]", "80"},
        {"no point", [](Qso& q) { q.band = ""; q.frequency = "7175"; }, "[Band]|[Frequency]", "|7175"},
        {"mode", [](Qso& q) { q.mode = "ssb"; }, "[Mode]", "SSB"},
        {"county", [](Qso& q) { q.hisCounty = "HARRIS"; q.hisState = "tx"; }, "[His State]|[His County]", "TX|Harris"},
        {"apostrophe kept", [](Qso& q) { q.myCounty = "O'BRIEN"; }, "[My State]|[My County]", "IA|O'Brien"},
        {"reports", [](Qso& q) { q.hisRst = "5n9"; }, "[His RST]|[My RST]", "5N9|57"},
        {"mobile flags", [](Qso& q) { q.theyMobile = "y"; q.youMobile = " "; }, "[They Mobile]|[You Mobile]", "y|"},
        {"big rig", [](Qso& q) { q.bigRig = "y"; }, "[Big Rig]", "1"},
        {"no big rig", [](Qso& q) { q.bigRig = "N"; }, "[Big Rig]", "0"},
        {"NUL outside the checked fields", [](Qso& q) { q.hisRst = QByteArray("5\0" "9", 3); }, "[His RST]", "5 9"},
        {"file and flags", [](Qso&) {}, "[QSO File]|[QSO]|[Duplicate Record]|[Award]|[Card Number]|[Confirmed]|[Special]",
         "a.qso|1|0|<null>|<null>|0|<null>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qso q;
        c.change(q);
        // The same file is overwritten in every round, and the QSO step empties the staging table
        // itself, so one row is expected each time without any clean-up here.
        write(file(QStringLiteral("a.qso")), q.bytes());
        const KwikLogConversion::StepResult r = convertQsos();
        ASSERT_EQ(r.outcome, KwikLogConversion::Done);
        // The "|" between the column names serves to line them up with the expected text and has
        // to become a comma before it reaches the SQL.
        EXPECT_EQ(staged(QString::fromUtf8(c.columns).replace(QLatin1Char('|'), QStringLiteral(", "))),
                  QStringList{QString::fromUtf8(c.expected)});
    }
}

TEST_F(KwikLogConversionTest, ARecordWithABadCharacterIsSkippedWithoutTakingARecordId)
{
    // The expected problem texts follow a pattern: the reasons within one field are joined by a
    // comma, and the fields by a semicolon. A field made up of NUL bytes alone has a wording of
    // its own, different from a single NUL among other characters.
    struct Case {
        const char* name;
        std::function<void(Qso&)> change;
        const char* problem; // as the error file names it
    } cases[] = {
        {"underscore in the call", [](Qso& q) { q.call = "K_ABC"; }, "Call holds an underscore"},
        {"NUL in the call", [](Qso& q) { q.call = QByteArray("K\0ABC", 5); }, "Call holds a NUL byte"},
        {"call of NUL bytes", [](Qso& q) { q.call = QByteArray(6, '\0'); }, "Call is all NUL bytes"},
        {"brace in the call", [](Qso& q) { q.call = "K{ABC"; }, "Call holds the character '{'"},
        {"Latin-1 letter in his county", [](Qso& q) { q.hisCounty = "DO\xD1" "A ANA"; }, "His County holds the character '\xC3\x91'"},
        {"NUL in the date", [](Qso& q) { q.date = QByteArray("05\0" "315", 6); }, "Date holds a NUL byte"},
        {"byte above z in the mode", [](Qso& q) { q.mode = "SS~"; }, "Mode holds the character '~'"},
        {"underscore in the time", [](Qso& q) { q.time = "09_0"; }, "Time holds an underscore"},
        {"two fields", [](Qso& q) { q.call = "K_\x7F"; q.myCounty = QByteArray(15, '\0'); },
         "Call holds an underscore, the byte 0x7F; My County is all NUL bytes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Qso bad;
        c.change(bad);
        Qso good;
        good.call = "N3GHI";
        // The bad record stands between two good ones, so the test sees both that reading goes on
        // after it and that the next record takes ID 2, leaving no gap.
        write(file(QStringLiteral("a.qso")), Qso().bytes() + bad.bytes() + good.bytes());
        const KwikLogConversion::StepResult r = convertQsos();
        EXPECT_EQ(r.rows, 2);
        EXPECT_EQ(r.skippedRecords, 1);
        EXPECT_EQ(staged(QStringLiteral("[Record ID], [Call]")), (QStringList{"1|W2DEF", "2|N3GHI"}));
        // Problem() is asked directly with the raw bytes of the record, so its wording is checked
        // apart from the conversion. An empty answer means that the record can be staged.
        EXPECT_EQ(KwikLogQsoRecord::Problem(bad.bytes()), QString::fromUtf8(c.problem));
        EXPECT_TRUE(KwikLogQsoRecord::Problem(good.bytes()).isEmpty());
    }
}

TEST_F(KwikLogConversionTest, OnlyWholeRecordsOfEveryQsoFileAreRead)
{
    Qso second;
    second.call = "N3GHI";
    // 300 bytes: two records and 44 bytes that are not one.
    write(file(QStringLiteral("a.qso")), Qso().bytes() + second.bytes() + QByteArray(44, 'X'));
    Qso third;
    third.call = "KD4XYZ";
    write(file(QStringLiteral("B.LOG")), third.bytes());
    // Too short for a single record, yet its extension makes it a QSO file: it is listed as
    // converted and counted as a file with a part record, but gives no row.
    write(file(QStringLiteral("short.Qso")), QByteArray(100, 'A'));
    // Holds a whole record, so only its name keeps it out of the staging table.
    write(file(QStringLiteral("notes.txt")), Qso().bytes());
    write(file(QStringLiteral("AK")), QByteArray(160, ' '));

    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertQSOFiles();
    EXPECT_EQ(r.outcome, KwikLogConversion::Done);
    // The extensions qso and log count in either case, and the files are taken in an order that
    // ignores case: plain byte order would put B.LOG before a.qso.
    EXPECT_EQ(r.converted, (QStringList{"a.qso", "B.LOG", "short.Qso"}));
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [Call], [QSO File]")), (QStringList{"1|W2DEF|a.qso", "2|N3GHI|a.qso", "3|KD4XYZ|B.LOG"}));
    // The Record IDs run on from one file to the next, so the conversion's last ID equals the
    // number of records staged.
    EXPECT_EQ(conversion.recordId(), 3);
    EXPECT_EQ(progress.count(), "3");
    EXPECT_EQ(r.partRecordFiles, 2) << "a.qso and short.Qso";
    EXPECT_EQ(r.skippedRecords, 0);
}

// The panel's count of a large file is shown now and then as the records go in, and ends at the
// last one however many that is.
TEST_F(KwikLogConversionTest, TheCountShownEndsAtEachFilesLastRecord)
{
    // The counts lie just below, at and just above 256, with one well beyond it, so a last partial
    // stretch of records has to be shown as well as a full one.
    for (const int records : {255, 256, 257, 600}) {
        SCOPED_TRACE(records);
        QByteArray qsos;
        for (int i = 0; i < records; ++i)
            qsos += Qso().bytes();
        write(file(QStringLiteral("a.qso")), qsos);
        // A new panel for each size, so a count left over from the round before cannot satisfy the
        // check.
        NullProgressReporter panel;
        KwikLogConversion conversion(session(), panel, folder);
        ASSERT_EQ(conversion.ConvertQSOFiles().outcome, KwikLogConversion::Done);
        EXPECT_EQ(panel.count(), QString::number(records));
    }
}

TEST_F(KwikLogConversionTest, TheQsoStepStartsFromAnEmptyStagingTable)
{
    db().exec(QStringLiteral("INSERT INTO [Temp - QSOs] ([Record ID], [Call]) VALUES (77, 'OLD')"));
    write(file(QStringLiteral("a.qso")), Qso().bytes());
    KwikLogConversion conversion(session(), progress, folder);
    // An ID set by hand has no effect on this step: it empties the table and numbers from 1 again.
    conversion.setRecordId(500);
    conversion.ConvertQSOFiles();
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [Call]")), QStringList{"1|W2DEF"});
}

TEST_F(KwikLogConversionTest, AnApostropheCountyFindsItsCounty)
{
    Qso q;
    q.hisState = "ia";
    q.hisCounty = "O'BRIEN";
    write(file(QStringLiteral("a.qso")), q.bytes());
    convertQsos();
    const QStringList row = staged(QStringLiteral("[His State], [His County]"));
    ASSERT_EQ(row.size(), 1);
    // The staged state and county are fed to the county lookup, which shows that the proper-cased
    // text, apostrophe included, is the spelling the county table holds.
    const QStringList parts = row[0].split(QLatin1Char('|'));
    EXPECT_EQ(ResolveCountyID(session(), parts[0], parts[1]), Ids::IaOBrien);
}

TEST_F(KwikLogConversionTest, TheSameContactInTwoFilesIsOneDuplicateKeepingTheLowestRecordId)
{
    Qso other;
    other.call = "N3GHI";
    // This becomes record 4, the first one of b.qso, and is the same contact as record 1 because
    // the fields that differ in substance are not part of the comparison.
    Qso sameOnAnotherBand; // band, frequency and reports are not compared; case and blanks are not either
    sameOnAnotherBand.band = "40";
    sameOnAnotherBand.frequency = "7.188";
    sameOnAnotherBand.hisRst = "33";
    sameOnAnotherBand.call = "w2def ";
    sameOnAnotherBand.hisCounty = " montgomery";
    // The time is part of the comparison, so one minute's difference keeps record 3 a contact of
    // its own.
    Qso laterTime;
    laterTime.time = "1201";
    write(file(QStringLiteral("a.qso")), Qso().bytes() + other.bytes() + laterTime.bytes());
    write(file(QStringLiteral("b.qso")), sameOnAnotherBand.bytes());
    convertQsos();
    // The lowest Record ID is kept wherever its row sorts: give the second file's row the lowest.
    db().exec(QStringLiteral("UPDATE [Temp - QSOs] SET [Record ID] = 0 WHERE [Record ID] = 4"));

    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.FindDuplicateQSORecords();
    EXPECT_EQ(r.outcome, KwikLogConversion::Done);
    // The row count of this step is the number of rows marked as repeats. With the IDs changed,
    // row 0 from b.qso is kept and row 1 is marked, although row 1 was staged first.
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(progress.count(), "1");
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [QSO File], [Duplicate Record]")),
              (QStringList{"0|b.qso|0", "1|a.qso|1", "2|a.qso|0", "3|a.qso|0"}));
}

// Records enough for several batches of rows, files changing inside a batch, and fields of
// every kind repeated and not: each row is the one KwikLogQsoRecord::row() gives its record.
TEST_F(KwikLogConversionTest, EveryRecordOfSeveralFilesIsStagedAsItsRowGivesIt)
{
    // The lists have different lengths and are stepped through at different speeds below, so some
    // fields change from one record to the next while others stay the same for a stretch: the
    // date, for example, holds for seven records.
    const QList<QByteArray> calls = {"W2DEF", "n3ghi", "", "KD4XYZ", "w2def "};
    const QList<QByteArray> dates = {"180315", "990101", "18 315", "", "050229"};
    const QList<QByteArray> times = {"1200", "930", "", "2359"};
    const QList<QByteArray> bands = {"20", "  ", "2M", "6m"};
    const QList<QByteArray> frequencies = {"14.250", "3.885", "7175", "146.52", ""};
    // The length is given for the text with a NUL byte, since without it the array would end
    // there. The literal after \xE9 is split because the 9 would otherwise be read as part of the
    // hex escape.
    const QList<QByteArray> reports = {"59", "5n9", QByteArray("5\0" "9", 3), "5\xE9" "9", ""};
    const QList<QByteArray> counties = {"MONTGOMERY", "O'BRIEN", "ST. LOUIS", "PRINCE GEORGE'S", "", "MIAMI-DADE"};
    const QList<QByteArray> flags = {"Y", "n", " ", "\xD1"};
    QList<QPair<QString, QByteArray>> files = {{QStringLiteral("a.qso"), {}}, {QStringLiteral("b.LOG"), {}}, {QStringLiteral("c.qso"), {}}};
    for (int i = 0; i < 111; ++i) {
        Qso q;
        q.call = calls[i % calls.size()];
        q.date = dates[(i / 7) % dates.size()];
        q.time = times[i % times.size()];
        q.band = bands[(i / 3) % bands.size()];
        q.frequency = frequencies[(i / 2) % frequencies.size()];
        q.mode = i % 4 ? "ssb" : "CW";
        q.hisRst = reports[i % reports.size()];
        q.myRst = reports[(i / 5) % reports.size()];
        // Split for the same reason: A is a hex digit. The letter beyond ASCII is no ground for
        // skipping the record here, as all 111 are expected in the table.
        q.hisState = i % 6 ? "md" : "\xC9" "A";
        q.hisCounty = counties[i % counties.size()];
        q.myCounty = counties[(i / 11) % counties.size()];
        q.theyMobile = flags[i % flags.size()];
        q.youMobile = flags[(i / 2) % flags.size()];
        q.bigRig = flags[(i / 3) % flags.size()];
        // 45 records go to the first file, 5 to the second and 61 to the third. The short middle
        // file makes the file name change twice within a few rows.
        files[i < 45 ? 0 : i < 50 ? 1 : 2].second += q.bytes();
    }
    QStringList expected;
    qint64 recordId = 0;
    // The files are written and the expected rows built in the order in which the conversion reads
    // them, so the running Record ID matches across the file boundaries.
    for (const auto& [name, bytes] : std::as_const(files)) {
        write(file(name), bytes);
        for (qsizetype at = 0; at < bytes.size(); at += KwikLogQsoRecord::Size) {
            // The year handed over is that of the clock set in SetUp(), as the conversion reads
            // two-digit years against that clock.
            KwikLogRow r = KwikLogQsoRecord::row(QByteArrayView(bytes).sliced(at, KwikLogQsoRecord::Size), name, 2019);
            QStringList values{QString::number(++recordId)};
            // The order of these fields must match the columns of the SELECT below, since the rows
            // are compared as joined text. The three flags follow at the end for the same reason.
            for (const KwikLogRow::Text* text :
                 {&r.call, &r.hisState, &r.hisCounty, &r.myState, &r.myCounty, &r.logDate, &r.logTime, &r.frequency, &r.band, &r.mode,
                  &r.hisRst, &r.myRst, &r.qsoFile, &r.theyMobile, &r.youMobile, &r.cardNumber, &r.award, &r.special})
                values << (text->has_value() ? **text : QStringLiteral("<null>"));
            for (const bool flag : {r.qso, r.confirmed, r.bigRig})
                values << QString::number(flag ? 1 : 0);
            expected << values.join(QLatin1Char('|'));
        }
    }
    // Guards the comparison itself: if records of the wrong size had been built, the loop would
    // have cut them into another number of rows.
    ASSERT_EQ(expected.size(), 111);
    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertQSOFiles();
    ASSERT_EQ(r.outcome, KwikLogConversion::Done);
    EXPECT_EQ(r.rows, 111);
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [Call], [His State], [His County], [My State], [My County], [Log Date], [Log Time], "
                                    "[Frequency], [Band], [Mode], [His RST], [My RST], [QSO File], [They Mobile], [You Mobile], "
                                    "[Card Number], [Award], [Special], [QSO], [Confirmed], [Big Rig]")),
              expected);
}

// A record whose field differs from the one before only late in it (a county's second word)
// keeps its own text, and one that repeats it the same.
TEST_F(KwikLogConversionTest, AFieldThatDiffersLateFromTheOneBeforeIsItsOwn)
{
    // Neighbours share long beginnings: the two PRINCE counties agree in their first seven
    // characters and the last pair in nine. ST. LOUIS returns after ST. LOUIS CITY, so a shorter
    // text following a longer one is covered too.
    const QList<QByteArray> counties = {"PRINCE GEORGE'S", "PRINCE WILLIAM", "PRINCE WILLIAM", "ST. LOUIS", "ST. LOUIS CITY", "ST. LOUIS",
                                        "MONTGOMERY",      "MONTGOMERX"};
    QByteArray bytes;
    QStringList expected;
    for (const QByteArray& county : counties) {
        Qso q;
        // Both counties carry the same text, so the test covers the two columns at once.
        q.hisCounty = county;
        q.myCounty = county;
        bytes += q.bytes();
        // Takes the expected text from the conversion of a single field, which knows nothing of
        // the record before it.
        const QString proper = KwikLogQsoRecord::columnText(KwikLogQsoRecord::Column::HisCounty, county, 2019);
        expected << proper + QLatin1Char('|') + proper;
    }
    write(file(QStringLiteral("a.qso")), bytes);
    ASSERT_EQ(convertQsos().outcome, KwikLogConversion::Done);
    EXPECT_EQ(staged(QStringLiteral("[His County], [My County]")), expected);
    // Two results spelled out, so the test does not rest solely on comparing the conversion code
    // with itself.
    EXPECT_EQ(expected.mid(0, 2), (QStringList{"Prince George's|Prince George's", "Prince William|Prince William"}));
}

// Step 05 marks the same rows whether it follows the Step 04 of its own conversion or reads a
// staging table it finds: repeats in another file and batch, in another case, with blanks or
// NUL bytes, beside letters beyond ASCII.
TEST_F(KwikLogConversionTest, StepFiveMarksTheSameRowsAfterItsOwnStepFourAsOnAnyTable)
{
    // 40 contacts, then each again: in another case, with blanks, or a NUL byte read as one.
    QByteArray a, b;
    // The 40 contacts are all different: 20 calls at 1000 and the same 20 at 1100. A comparison
    // that left out the time would mark more than the 40 repeats in the second file.
    for (int i = 0; i < 40; ++i) {
        Qso q;
        q.call = "K" + QByteArray::number(i % 20);
        q.time = i < 20 ? "1000" : "1100";
        q.hisState = i % 2 ? "MD" : "M";
        q.myState = i % 3 ? "IA" : "\xC9" "A";
        a += q.bytes();
        Qso again = q;
        again.call = i % 2 ? q.call.toLower() : " " + q.call;
        // The NUL byte is read as a blank, so "m" followed by NUL must match the "M" of the first
        // file once case and blanks are set aside. The length is needed to keep the NUL.
        again.hisState = i % 2 ? QByteArray("md") : QByteArray("m\0", 2);
        again.hisCounty = i % 4 ? q.hisCounty.toLower() : q.hisCounty + " ";
        again.band = "40"; // not compared
        b += again.bytes();
    }
    write(file(QStringLiteral("a.qso")), a);
    write(file(QStringLiteral("b.qso")), b);

    // Each call stages the files anew, which clears the marks of the call before. Step 05 then
    // runs either on the conversion that did the staging or on a new one that knows the staging
    // table alone.
    auto marks = [&](bool sameConversion) {
        KwikLogConversion first(session(), progress, folder);
        EXPECT_EQ(first.ConvertQSOFiles().outcome, KwikLogConversion::Done);
        KwikLogConversion own(session(), progress, folder);
        const KwikLogConversion::StepResult r = (sameConversion ? first : own).FindDuplicateQSORecords();
        EXPECT_EQ(r.outcome, KwikLogConversion::Done);
        return std::make_pair(r.rows, staged(QStringLiteral("[Record ID], [Duplicate Record]")));
    };
    const auto afterItsOwn = marks(true);
    const auto onAnyTable = marks(false);
    EXPECT_EQ(afterItsOwn, onAnyTable);
    // One mark for each contact of the second file, out of 80 rows. Without these numbers, two
    // runs that both marked nothing would agree.
    EXPECT_EQ(onAnyTable.first, 40);
    EXPECT_EQ(onAnyTable.second.size(), 80);
}

// A change to the staging table after Step 04 is one Step 05 sees, in the same conversion too.
TEST_F(KwikLogConversionTest, StepFiveSeesTheStagingTableAsItIsNow)
{
    Qso other;
    other.call = "N3GHI";
    Qso third;
    third.call = "KD4XYZ";
    write(file(QStringLiteral("a.qso")), Qso().bytes() + other.bytes() + third.bytes());
    KwikLogConversion conversion(session(), progress, folder);
    ASSERT_EQ(conversion.ConvertQSOFiles().outcome, KwikLogConversion::Done);
    // The three records differ in their calls alone, so this makes row 3 the same contact as row
    // 1. Marks worked out from what Step 04 had read would miss it, as KD4XYZ was unique then.
    db().exec(QStringLiteral("UPDATE [Temp - QSOs] SET [Call] = 'W2DEF' WHERE [Record ID] = 3"));
    const KwikLogConversion::StepResult r = conversion.FindDuplicateQSORecords();
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [Duplicate Record]")), (QStringList{"1|0", "2|0", "3|1"}));
}

TEST_F(KwikLogConversionTest, ANullStateOrCountyIsTheSameAsAnEmptyOne)
{
    // In SQL a Null is not equal to a Null or to an empty text, so rows 1 and 2 match only if the
    // step treats the two alike. Row 3 differs by a real state and must stay unmarked.
    db().exec(QStringLiteral("INSERT INTO [Temp - QSOs] ([Record ID], [Call], [Log Date], [Log Time], [Mode], [His State], [His County], "
                             "[My State], [My County]) VALUES (1, 'K1A', '2019-01-01', '10:00', 'CW', 'MD', 'Montgomery', NULL, NULL), "
                             "(2, 'K1A', '2019-01-01', '10:00', 'CW', 'MD', 'Montgomery', '', ''), "
                             "(3, 'K1A', '2019-01-01', '10:00', 'CW', 'MD', 'Montgomery', 'IA', '')"));
    KwikLogConversion conversion(session(), progress, folder);
    EXPECT_EQ(conversion.FindDuplicateQSORecords().rows, 1);
    EXPECT_EQ(staged(QStringLiteral("[Duplicate Record]")), (QStringList{"0", "1", "0"}));
}

// ---- State files ----

TEST_F(KwikLogConversionTest, TheRecordSizeComesFromTheFileAk)
{
    // The size is a quarter of the length of the file AK, rounded to the nearest whole number with
    // halves going to the even one: 1314 / 4 = 328.5 gives 328, 1318 / 4 = 329.5 gives 330, 2342 /
    // 4 = 585.5 gives 586, and 1315 / 4 = 328.75 gives 329.
    struct Case {
        const char* name;
        qint64 length;
        qint64 size;
    } cases[] = {
        {"160 bytes", 160, 40},
        {"4 x 328 + 2", 4 * 328 + 2, 328},
        {"4 x 328 + 3", 4 * 328 + 3, 329},
        {"4 x 329 + 2", 4 * 329 + 2, 330},
        {"4 x 584 + 6", 4 * 584 + 6, 586},
        {"empty", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written with a lower-case name, so the lookup of the file must not depend on case.
        write(file(QStringLiteral("ak")), QByteArray(c.length, ' '));
        EXPECT_EQ(KwikLogConversion::RecordLength(folder), c.size);
    }
    QFile::remove(file(QStringLiteral("ak")));
    // A missing file gives the same 0 as an empty one.
    EXPECT_EQ(KwikLogConversion::RecordLength(folder), 0);
}

TEST_F(KwikLogConversionTest, ASizeThatIsNoLayoutIsToldAndWritesNothing)
{
    write(file(QStringLiteral("AK")), QByteArray(4 * 584 + 6, ' '));
    write(file(QStringLiteral("a.qso")), Qso().bytes());
    // Stages one QSO row beforehand, so the last check can show that the failed step neither added
    // to the table nor emptied it.
    convertQsos();
    // The message has to be announced to the scripted prompt before the step runs.
    t.prompt().expectTell(QStringLiteral("Incorrect length for the State File AK: 586"));
    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertStateFiles({"AK"});
    EXPECT_EQ(r.outcome, KwikLogConversion::Failed);
    EXPECT_EQ(r.recordLength, 586);
    EXPECT_EQ(t.prompt().shown().last().text, QStringLiteral("Incorrect length for the State File AK: 586"));
    EXPECT_EQ(staged(QStringLiteral("count(*)")), QStringList{"1"});
}

// Every layout, each with a record in every slot it has, gives its rows in slot order.
TEST_F(KwikLogConversionTest, EveryLayoutGivesARowForEachFilledSlot)
{
    // The user's call decides which side of a Master Gold row gets the county. The calls made up
    // below, K1AB, K2AB and so on, never equal it, so the ordinary form is expected throughout.
    session().setUserCall(QStringLiteral("K1ABC"));
    // The 328-byte layout is left out here because its slots are built differently; it has a test
    // of its own below.
    for (const int layout : {40, 397, 479, 584}) {
        SCOPED_TRACE(layout);
        QByteArray record = newerRecord(layout, "HARRIS");
        putMain(record, "w2def");
        QStringList expected{"USA - CA|W2DEF|TX|Harris|<null>|<null>|1995-06-12|00:00|20|SSB|M|<null>|0123|1|0"};
        int n = 0;
        if (layout != 40) {
            for (const NewerSlot& s : newerSlots()) {
                const int at = offsetIn(s, layout);
                // Offset 0 says that this layout lacks the slot. The 40-byte layout has the main
                // slot and nothing else, so it skips the loop altogether.
                if (at == 0)
                    continue;
                // A number in each call ties a row to its slot, so two slots read in the wrong
                // order would show.
                const QByteArray call = "K" + QByteArray::number(++n) + "AB";
                const QString award = QString::fromLatin1(s.award);
                const QString c = QString::fromLatin1(call);
                // The kind of award decides which fields a slot stores, and thus which put
                // function fills it and which columns stay Null. A star slot has no band, a USA-PA
                // slot has no mobile flag, and a team slot gives two rows that share date, band
                // and mode.
                if (award.startsWith(QLatin1String("Star"))) {
                    // No band, and an empty mode.
                    putShort(record, at, call);
                    expected << award + "|" + c + "|TX|Harris|<null>|<null>|2001-02-03|<null>|<null>||<null>|<null>|<null>|0|0";
                } else if (award.startsWith(QLatin1String("USA-PA"))) {
                    // No mobile flag.
                    putPrefix(record, at, call);
                    expected << award + "|" + c + "|TX|Harris|<null>|<null>|2001-02-03|<null>|15|SSB|<null>|<null>|<null>|0|0";
                } else if (award == QLatin1String("Team")) {
                    putTeam(record, at, call, "N9ZZ");
                    expected << "Team 1|" + c + "|TX|Harris|<null>|<null>|2001-02-03|<null>|10|SSB|M|<null>|<null>|0|0";
                    expected << "Team 2|N9ZZ|TX|Harris|<null>|<null>|2001-02-03|<null>|10|SSB|M|<null>|<null>|0|0";
                } else if (award == QLatin1String("TC")) {
                    // TC is the one slot in this loop whose county is the user's own: it goes to
                    // My State and My County, his side stays Null, and both mobile flags are set.
                    putLong(record, at, call);
                    expected << "TC|" + c + "|<null>|<null>|TX|Harris|2001-02-03|<null>|40|CW|M|M|<null>|0|0";
                } else {
                    putLong(record, at, call);
                    expected << award + "|" + c + "|TX|Harris|<null>|<null>|2001-02-03|<null>|40|CW|M|<null>|<null>|0|"
                                    + (award == QLatin1String("Big Rig") ? "1" : "0");
                }
            }
        }
        // The half record at the end must be ignored and not read as a second, damaged one.
        write(file(QStringLiteral("TX")), record + record.left(layout / 2));
        // Sets the record size for the whole folder. AK is not among the states converted, so it
        // is read for its length alone.
        write(file(QStringLiteral("AK")), QByteArray(4 * layout, ' '));
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));

        KwikLogConversion conversion(session(), progress, folder);
        const KwikLogConversion::StepResult r = conversion.ConvertStateFiles({"TX"});
        EXPECT_EQ(r.outcome, KwikLogConversion::Done);
        EXPECT_EQ(r.recordLength, layout);
        EXPECT_EQ(r.converted, QStringList{"TX"});
        EXPECT_EQ(staged(QStringLiteral("[Award], [Call], [His State], [His County], [My State], [My County], [Log Date], [Log Time], "
                                        "[Band], [Mode], [They Mobile], [You Mobile], [Card Number], [Confirmed], [Big Rig]")),
                  expected);
        // A single distinct line proves that all the rows agree: none is a QSO, none is a
        // duplicate and none names a QSO file.
        EXPECT_EQ(staged(QStringLiteral("DISTINCT [QSO], [Duplicate Record], [QSO File] IS NULL")), QStringList{"0|0|1"});
        EXPECT_EQ(r.rows, expected.size());
        EXPECT_EQ(conversion.bookRows(), expected.size());
    }
}

TEST_F(KwikLogConversionTest, TheOldestLayoutsSlotsAndCodes)
{
    QByteArray record = oldestRecord("ST. LOUIS");
    // The arguments after the date are one-character codes for band, mode and mobile. Read against
    // the expected rows, '0' is 160, '2' is 20 and '4' is 40, 's' is SSB and 'c' is CW in either
    // case. The codes '6' and 'R' have no meaning here and give an empty band and mode, not Null.
    putBandSlot(record, 15, "K1A", "950612", '0', 's', 'y');
    putBandSlot(record, 75, "K1B", "000105", '6', 'R', ' ');
    putBandSlot(record, 90, "K1C", "050105", '2', 'C', 'N');
    putBandSlot(record, 105, "K1D", "950612", '4', 'c', 'Y');
    put(record, 134, 6, "K1E");
    // This slot writes its date as month/day/year, unlike the six digits of year, month and day
    // used above: 06/12/95 is 1995-06-12, and 01/05/00 is 2000-01-05.
    put(record, 140, 8, "06/12/95");
    put(record, 191, 8, "01/05/00");
    put(record, 199, 6, "K1F");
    put(record, 205, 2, "80");
    put(record, 207, 3, "SSB");
    put(record, 210, 1, "y");
    put(record, 219, 8, "06/12/95");
    put(record, 227, 6, "K1G");
    // A band of "1" in this two-character field stands for 10, and the mode "c" alone for CW.
    put(record, 233, 2, "1");
    put(record, 235, 3, "c");
    putCodedSlot(record, 238, "950612", "K1H", '5', 's');
    putCodedSlot(record, 252, "950612", "K1I", '8', 'c');
    putCodedSlot(record, 266, "950612", "K1J", '1', 's');
    putCodedSlot(record, 280, "950612", "K1K", '2', 'c');
    // One date, band and mode for two calls, which gives two rows that differ in the call alone.
    put(record, 294, 6, "950612");
    put(record, 300, 6, "K1L");
    put(record, 306, 6, "K1M");
    record[312] = '4';
    record[313] = 's';
    putCodedSlot(record, 314, "950612", "K1N", '0', 'c');
    // A second record whose YL/OM Team has no first call: its second call gives no row.
    QByteArray alone = oldestRecord("HARRIS");
    put(alone, 306, 6, "K1Z");
    write(file(QStringLiteral("MO")), record + alone);
    write(file(QStringLiteral("AK")), QByteArray(4 * 328, ' '));

    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertStateFiles({"MO"});
    EXPECT_EQ(r.outcome, KwikLogConversion::Done);
    // The rows come out in the order of the slots in the record. Times are 00:00 in every row of
    // this layout, while the newer ones leave the time Null outside the main slot.
    EXPECT_EQ(staged(QStringLiteral("[Award], [Call], [His State], [His County], [Log Date], [Log Time], [Band], [Mode], [They Mobile], "
                                    "[You Mobile], [Special]")),
              (QStringList{
                  "5 Band|K1A|MO|St. Louis|1995-06-12|00:00|160|SSB|Y|<null>|<null>",
                  "5 Band|K1B|MO|St. Louis|2000-01-05|00:00||||<null>|<null>",
                  "YL Mobile|K1C|MO|St. Louis|2005-01-05|00:00|20|CW|N|<null>|<null>",
                  "BINGO|K1D|MO|St. Louis|1995-06-12|00:00|40|CW|Y|<null>|<null>",
                  "5 Star|K1E|MO|St. Louis|1995-06-12|00:00|<null>|<null>|<null>|<null>|<null>",
                  "USA - CA|K1F|MO|St. Louis|2000-01-05|00:00|80|SSB|Y|<null>|<null>",
                  "Special|K1G|MO|St. Louis|1995-06-12|00:00|10|CW|<null>|<null>|Y",
                  "USA-CW|K1H|MO|St. Louis|1995-06-12|00:00|15|CW|<null>|<null>|<null>",
                  "USA-SSB|K1I|MO|St. Louis|1995-06-12|00:00|80|SSB|<null>|<null>|<null>",
                  "Big Rig|K1J|MO|St. Louis|1995-06-12|00:00|10|SSB|<null>|<null>|<null>",
                  "Xmitted Count|K1K|MO|St. Louis|1995-06-12|00:00|20|CW|<null>|Y|<null>",
                  "YL/OM Team|K1L|MO|St. Louis|1995-06-12|00:00|40|SSB|Y|<null>|<null>",
                  "YL/OM Team|K1M|MO|St. Louis|1995-06-12|00:00|40|SSB|Y|<null>|<null>",
                  "Millionaire|K1N|MO|St. Louis|1995-06-12|00:00|160|CW|<null>|<null>|<null>",
              }));
    EXPECT_EQ(progress.count(), "14");
}

TEST_F(KwikLogConversionTest, BookRowsByTheRulesOfTheirSlots)
{
    // Master Gold compares its call with this one, ignoring case: "k1abc" puts the county on the
    // user's side and XX / Unknown on the other, while N3GHI gets the ordinary row.
    session().setUserCall(QStringLiteral("K1ABC"));
    // Each case fills a slot or two of an otherwise empty record. A card number counts only if it
    // is all digits: "12A4" leaves the card Null and the row unconfirmed, while "0123" confirms it
    // and keeps its zero because it is stored as text. A call that starts with a zero byte means
    // an empty slot, whatever follows it.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> fill;
        const char* columns;
        QStringList expected;
    } cases[] = {
        {"blank main call, Star 2 filled", [](QByteArray& r) { putShort(r, 54, "N3GHI"); }, "[Award], [Call], [His State], [His County]",
         {"Star 2|N3GHI|TX|St. Louis"}},
        {"team without call 1", [](QByteArray& r) { putTeam(r, 377, "", "N3GHI"); }, "[Award], [Call]", {"Team 2|N3GHI"}},
        {"Master Gold of the user's own call",
         [](QByteArray& r) { putLong(r, 357, "k1abc"); }, "[Award], [Call], [His State], [His County], [My State], [My County]",
         {"Master Gold|K1ABC|XX|Unknown|TX|St. Louis"}},
        {"Master Gold of another call", [](QByteArray& r) { putLong(r, 357, "N3GHI"); },
         "[Award], [His State], [His County], [My State], [My County]", {"Master Gold|TX|St. Louis|<null>|<null>"}},
        {"card not a number", [](QByteArray& r) { putMain(r, "N3GHI", "19950612", "20", "ssb", "N", "N", "12A4"); },
         "[Card Number], [Confirmed], [They Mobile]", {"<null>|0|<null>"}},
        {"card with a leading zero", [](QByteArray& r) { putMain(r, "N3GHI", "19950612", "20", "ssb", "y", "y", "0123"); },
         "[Card Number], [Confirmed], [They Mobile]", {"0123|1|M"}},
        {"call beginning with a zero byte", [](QByteArray& r) { put(r, 54, 14, QByteArray("\0N3GHI20010203", 14)); }, "[Award]", {}},
        {"date of 2095 with the year fix off", [](QByteArray& r) { putMain(r, "N3GHI", "20950612"); }, "[Log Date]", {"2095-06-12"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray record = newerRecord(584, "ST. LOUIS");
        c.fill(record);
        // The file is named in lower case while the state is asked for as TX, so finding it must
        // not depend on case.
        write(file(QStringLiteral("tx")), record);
        write(file(QStringLiteral("ak")), QByteArray(4 * 584, ' '));
        // Needed between the rounds because the state step adds to the staging table and does not
        // empty it, unlike the QSO step.
        db().exec(QStringLiteral("DELETE FROM [Temp - QSOs]"));
        KwikLogConversion conversion(session(), progress, folder);
        ASSERT_EQ(conversion.ConvertStateFiles({"TX"}).outcome, KwikLogConversion::Done);
        EXPECT_EQ(staged(QString::fromLatin1(c.columns)), c.expected);
    }
}

TEST_F(KwikLogConversionTest, TheYearFixMovesTheNinetiesBack)
{
    QByteArray record = newerRecord(40, "HARRIS");
    putMain(record, "N3GHI", "20950612");
    write(file(QStringLiteral("TX")), record);
    write(file(QStringLiteral("AK")), QByteArray(160, ' '));
    KwikLogConversion conversion(session(), progress, folder);
    // The fix is off unless it is set, as the 2095 case above shows. With it on, 2095-06-12 is
    // staged as 1995-06-12.
    conversion.setYearFix(true);
    conversion.ConvertStateFiles({"TX"});
    EXPECT_EQ(staged(QStringLiteral("[Log Date]")), QStringList{"1995-06-12"});
}

TEST_F(KwikLogConversionTest, BookRowsFollowTheLastQsoRow)
{
    QByteArray qsos;
    for (int i = 0; i < 250; ++i)
        qsos += Qso().bytes();
    write(file(QStringLiteral("a.qso")), qsos);
    QByteArray record = newerRecord(40, "HARRIS");
    putMain(record, "N3GHI");
    // Ten records and five bytes: ten records.
    QByteArray tx;
    for (int i = 0; i < 10; ++i)
        tx += record;
    // 405 bytes at 40 a record: ten whole records, with the five bytes at the end dropped.
    write(file(QStringLiteral("TX")), tx + "12345");
    write(file(QStringLiteral("ak")), QByteArray(160, ' '));
    KwikLogConversion conversion(session(), progress, folder);
    conversion.ConvertQSOFiles();
    conversion.setRecordId(0); // the book rows count on from the table, not from what they are handed
    const KwikLogConversion::StepResult r = conversion.ConvertStateFiles({"TX"});
    EXPECT_EQ(r.rows, 10);
    // Book rows are the ones with [QSO] = 0, so this reads their range apart from the 250 QSO
    // rows: 251 to 260 without a gap.
    EXPECT_EQ(staged(QStringLiteral("min([Record ID]), max([Record ID]), count(*)"), QStringLiteral("[QSO] = 0")),
              QStringList{"251|260|10"});
    EXPECT_EQ(conversion.recordId(), 260);
}

// The book rows count on from the largest Record ID of the table as it is when Step 06 begins,
// whatever wrote to it after the steps before, from this connection or another.
TEST_F(KwikLogConversionTest, BookRowsFollowTheLargestRecordIdOfTheTableAsItIsNow)
{
    QByteArray qsos;
    for (int i = 0; i < 30; ++i)
        qsos += Qso().bytes();
    write(file(QStringLiteral("a.qso")), qsos);
    QByteArray record = newerRecord(40, "HARRIS");
    putMain(record, "N3GHI");
    // Two book rows, so the expected range shows both where the numbering starts and that it goes
    // on.
    write(file(QStringLiteral("TX")), record + record);
    write(file(QStringLiteral("ak")), QByteArray(160, ' '));
    // ID 900 lies far above the 30 staged rows. Book rows that follow it get 901 and 902, and the
    // table then holds 30 + 1 + 2 = 33 rows.
    const QString addRow = QStringLiteral("INSERT INTO [Temp - QSOs] ([Record ID], [Call], [QSO]) VALUES (900, 'K1XX', 1)");
    // When the table is written: after Step 04 with no Step 05, after Step 04 with Step 05 then
    // run, or after Step 05.
    enum When { AfterStep04, BeforeStep05, AfterStep05 };
    struct Case {
        const char* name;
        When when;
        std::function<void()> write;
        const char* expected; // the book rows' first and last Record ID, and the rows of the table
    } cases[] = {
        {"as Step 04 left it", AfterStep04, [] {}, "31|32|32"},
        {"as Step 05 left it", AfterStep05, [] {}, "31|32|32"},
        {"a row added after Step 04", AfterStep04, [&] { db().exec(addRow); }, "901|902|33"},
        {"a row added before Step 05", BeforeStep05, [&] { db().exec(addRow); }, "901|902|33"},
        {"a row added after Step 05", AfterStep05, [&] { db().exec(addRow); }, "901|902|33"},
        {"the last rows deleted after Step 05", AfterStep05, [&] { db().exec(QStringLiteral("DELETE FROM [Temp - QSOs] WHERE [Record ID] > 20")); },
         "21|22|22"},
        {"a row added by another connection", AfterStep05,
         [&] {
             // A second connection to the same file makes a change that the session's own
             // connection did not carry out, so a record kept of its own writes would not be
             // enough to notice it.
             SqliteDatabase other(db().path(), SqliteDatabase::Mode::ReadWrite);
             other.exec(addRow);
         },
         "901|902|33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KwikLogConversion conversion(session(), progress, folder);
        // Also resets the table for the next case, since this step empties it: the row 900 of the
        // case before is gone again.
        ASSERT_EQ(conversion.ConvertQSOFiles().outcome, KwikLogConversion::Done);
        // The two early cases both write here. They differ in whether Step 05 runs afterwards,
        // which the next condition decides.
        if (c.when != AfterStep05)
            c.write();
        if (c.when != AfterStep04)
            ASSERT_EQ(conversion.FindDuplicateQSORecords().outcome, KwikLogConversion::Done);
        if (c.when == AfterStep05)
            c.write();
        ASSERT_EQ(conversion.ConvertStateFiles({"TX"}).outcome, KwikLogConversion::Done);
        // The count comes from a subquery of its own, so the condition on [QSO] limits the
        // smallest and largest ID but not the number of rows.
        EXPECT_EQ(staged(QStringLiteral("min([Record ID]), max([Record ID]), (SELECT count(*) FROM [Temp - QSOs])"), QStringLiteral("[QSO] = 0")),
                  QStringList{QString::fromUtf8(c.expected)});
        // Section 1 of the expected text is its second number, the last Record ID given out.
        EXPECT_EQ(conversion.recordId(), QString::fromUtf8(c.expected).section(QLatin1Char('|'), 1, 1).toLongLong());
    }
}

TEST_F(KwikLogConversionTest, AnEmptyOrMissingStateFileIsNamedAndTheOthersAreConverted)
{
    // Fifty states; the tenth has an empty file, the twentieth a file shorter than one record,
    // the thirtieth none, and the fourth is named in lower case.
    const QStringList states = QStringLiteral("AK AL AR AZ CA CO CT DE FL GA HI IA ID IL IN KS KY LA MA MD ME MI MN MO MS MT NC ND NE NH "
                                              "NJ NM NV NY OH OK OR PA RI SC SD TN TX UT VA VT WA WI WV WY")
                                   .split(QLatin1Char(' '));
    // The special files are chosen by position below, so a state dropped from the list would
    // quietly move them to others.
    ASSERT_EQ(states.size(), 50);
    QStringList expectedEmpty;
    QStringList expectedConverted;
    for (int i = 0; i < states.size(); ++i) {
        // Just the file is renamed, here to "az". The step is still asked for the upper-case state
        // and must report it that way.
        const QString name = i == 3 ? states[i].toLower() : states[i];
        QByteArray record = newerRecord(584, "FIRST");
        putMain(record, "N3GHI");
        if (i == 9) {
            write(file(name), QByteArray());
            expectedEmpty << states[i];
        } else if (i == 19) {
            // One byte short of a record, which counts as empty.
            write(file(name), record.left(583));
            expectedEmpty << states[i];
        } else if (i == 29) {
            expectedEmpty << states[i];
        } else {
            // The record size is read from AK, Alaska's four districts.
            write(file(name), i == 0 ? record + record + record + record : record);
            expectedConverted << states[i];
        }
    }
    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertStateFiles(states);
    // States without usable files are reported by name but do not make the step fail.
    EXPECT_EQ(r.outcome, KwikLogConversion::Done);
    EXPECT_EQ(r.emptyStates, expectedEmpty);
    EXPECT_EQ(r.converted, expectedConverted);
    // 50 states less the three without a record.
    EXPECT_EQ(staged(QStringLiteral("count(DISTINCT [His State])")), QStringList{"47"});
}

// ---- Cancel ----

TEST_F(KwikLogConversionTest, TheStatesAreThoseOfTheStateListButDxAndXx)
{
    EXPECT_EQ(KwikLogConversion::StateList(session()), (QStringList{"AK", "FL", "IA", "MD", "SD", "VA"}));
}

TEST_F(KwikLogConversionTest, CancelAnsweredYesChangesNothingButTheStagingTable)
{
    QByteArray qsos;
    for (int i = 0; i < 5; ++i)
        qsos += Qso().bytes();
    write(file(QStringLiteral("a.qso")), qsos);
    QByteArray record = newerRecord(40, "HARRIS");
    putMain(record, "N3GHI");
    // Serves two purposes: its 160 bytes set the record size to 40, and it is the state file that
    // the third case converts.
    write(file(QStringLiteral("AK")), record + record + record + record);
    // Taken before any step runs and without the staging table, so each case can be held against
    // the same picture of the log.
    const QStringList before = dump();

    struct Case {
        const char* name;
        std::function<KwikLogConversion::StepResult(KwikLogConversion&)> step;
        // What was done before the stop stays in the table: one QSO row of five in the first case,
        // and in the third the five QSO rows plus one book row.
        const char* stagedAfter; // rows of the table once the step stopped
        const char* countShown;  // the panel's count then: records, repeats, book rows
    } cases[] = {
        {"QSO files", [](KwikLogConversion& c) { return c.ConvertQSOFiles(); }, "1", "1"},
        {"duplicates", [](KwikLogConversion& c) { return c.FindDuplicateQSORecords(); }, "5", "0"},
        {"state files", [](KwikLogConversion& c) { return c.ConvertStateFiles({"AK"}); }, "6", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the five QSO rows back for each case, using the fixture's own panel, on which
        // Cancel is not pressed.
        convertQsos();
        // Cancel is pressed once the step has begun (StartTimer clears an earlier press).
        class PressCancel : public NullProgressReporter
        {
        public:
            // The step calls this after it has started its timer, which makes it a place where a
            // press is not cleared again.
            void setProgressMax(qint64 value) override
            {
                NullProgressReporter::setProgressMax(value);
                requestCancel();
            }
        } pressed;
        // The question comes once for each case, and Yes is what turns the press into a stop.
        t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
        KwikLogConversion conversion(session(), pressed, folder);
        const KwikLogConversion::StepResult r = c.step(conversion);
        EXPECT_EQ(r.outcome, KwikLogConversion::Stopped);
        EXPECT_EQ(staged(QStringLiteral("count(*)")), QStringList{QString::fromLatin1(c.stagedAfter)});
        EXPECT_EQ(pressed.count(), QLatin1String(c.countShown));
        EXPECT_EQ(dump(), before);
    }
    // Stopped after its first row, Step 05 marked that one row's repeats only.
    EXPECT_EQ(staged(QStringLiteral("count(*)"), QStringLiteral("[Duplicate Record] = 1")), QStringList{"0"});
}

TEST_F(KwikLogConversionTest, CancelAnsweredNoGoesOn)
{
    QByteArray qsos;
    for (int i = 0; i < 3; ++i)
        qsos += Qso().bytes();
    write(file(QStringLiteral("a.qso")), qsos);
    class PressCancelTwice : public NullProgressReporter
    {
    public:
        // Two presses, so the test also shows that a refused cancel is cleared and that a later
        // one is asked about afresh.
        int presses = 2;
        void setProgressValue(qint64 value) override
        {
            NullProgressReporter::setProgressValue(value);
            // The counter goes on falling below zero after the second press, which keeps the later
            // calls from pressing again.
            if (presses-- > 0)
                requestCancel();
        }
    } pressed;
    t.prompt().expectAsk(QStringLiteral("terminate"), Prompt::No).expectAsk(QStringLiteral("terminate"), Prompt::No);
    KwikLogConversion conversion(session(), pressed, folder);
    EXPECT_EQ(conversion.ConvertQSOFiles().outcome, KwikLogConversion::Done);
    // All three records are staged, so none was lost or repeated at the points where the question
    // came up.
    EXPECT_EQ(staged(QStringLiteral("count(*)")), QStringList{"3"});
}

TEST_F(KwikLogConversionTest, AnUnreadableQsoFileLeavesTheStagingTableAsItWas)
{
    // A row from before the step. It must survive the failure, although a successful run would
    // have emptied the table first.
    db().exec(QStringLiteral("INSERT INTO [Temp - QSOs] ([Record ID], [Call]) VALUES (77, 'OLD')"));
    write(file(QStringLiteral("a.qso")), Qso().bytes());
    write(file(QStringLiteral("b.qso")), Qso().bytes());
    // Leaves the owner the right to write but not to read. The readable a.qso comes before it, so
    // the failure arises with one good file at hand.
    QFile::setPermissions(file(QStringLiteral("b.qso")), QFileDevice::WriteOwner);
    // Root, as the tests may run, reads unreadable files unless it gives up that right.
    const WithoutFileRights asAUser;
    // Without this check the test would fail in a confusing way, or prove nothing, on a system
    // where the permission has no effect.
    ASSERT_FALSE(QFile(file(QStringLiteral("b.qso"))).open(QIODevice::ReadOnly)) << "the file is readable";
    t.prompt().expectTell(QStringLiteral("b.qso"));
    KwikLogConversion conversion(session(), progress, folder);
    const KwikLogConversion::StepResult r = conversion.ConvertQSOFiles();
    EXPECT_EQ(r.outcome, KwikLogConversion::Failed);
    // Neither the emptying of the table nor the row of a.qso may remain: the step takes effect for
    // all the files or for none.
    EXPECT_EQ(staged(QStringLiteral("[Record ID], [Call]")), QStringList{"77|OLD"});
}

} // namespace

} // namespace kwik_log_conversion_test
