// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/AdifReader.h"

#include <QBuffer>
#include <QList>
#include <QStringList>
#include <gtest/gtest.h>

namespace adif_reader_test {

namespace {

// Holds what one run of the reader gave back. Messages and the count of malformed records are kept
// apart because a message does not mean a lost record: in the LongModeIsAProblem case the row is
// staged, with an empty mode, and one message comes with it.
struct Read {
    QList<StagedQso> rows;
    QStringList errors;
    int malformed = 0;
};

// Feeds the whole text to a fresh reader in one call, so record numbers and carried-over own state
// and county start anew with each use. Both callbacks write into out by reference; it is declared
// before the reader and so outlives it. The malformed count is taken after readBytes, when the
// reader has seen the last record.
Read readText(const QByteArray& text, AdifImportSettings settings = {})
{
    Read out;
    AdifReader reader(settings, [&](const StagedQso& q) { out.rows << q; }, [&](const QString& e) { out.errors << e; });
    reader.readBytes(text);
    out.malformed = reader.malformedRecords();
    return out;
}

// One record, written without its <EOR>, and what it must become. hisOperation and mode are
// expected on each row the record yields, and errors is the number of messages.
struct CallCase {
    const char* name;
    const char* record;
    // The calls in the order the rows must arrive. An empty list means that no row is staged, and
    // then hisOperation and mode are not compared with anything, as in the NoCall case.
    QStringList calls;
    const char* hisOperation;
    const char* mode;
    int errors;
};

class AdifReaderCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(AdifReaderCalls, StagesTheRowsOfOneRecord)
{
    const CallCase& c = GetParam();
    // The end marker is added here, so a length that is too long can reach into it. In
    // LengthRunsIntoRecordEnd the call claims 10 bytes, but only "ABCD" and "<EOR>" are left, 9
    // bytes in all; the reader must still find the marker and stage ABCD.
    const Read r = readText(QByteArray(c.record) + "<EOR>");
    QStringList calls;
    for (const StagedQso& q : r.rows) {
        calls << q.call;
        // Rows split from one record share its number: K1ABC/W2XYZ gives two rows, both with
        // recordId 1.
        EXPECT_EQ(q.recordId, 1);
        EXPECT_EQ(q.hisOperation, QLatin1String(c.hisOperation));
        EXPECT_EQ(q.mode, QLatin1String(c.mode));
    }
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(r.errors.size(), c.errors) << r.errors.join(QLatin1Char('|')).toStdString();
}

// Each entry's name becomes part of its test's name through the lambda at the end, so it must be
// unique and hold only letters, digits or underscores, or GoogleTest refuses the suite. The
// lengths in the records are part of the cases. "<CALL:10>ABCD<MODE:3>SSB" claims "ABCD<MODE:" and
// must still give the call ABCD and the mode SSB, while "<NAME:9>Bob <EOR>" is exactly 9 bytes, so
// that marker is text and the record goes on to its call.
INSTANTIATE_TEST_SUITE_P(Table, AdifReaderCalls,
    ::testing::Values(
        CallCase{"MobileSuffix", "<call:6>ABCD/m", {"ABCD"}, "M", "", 0},
        CallCase{"QrpSuffix", "<CALL:8>ABCD/QRP", {"ABCD"}, "U", "", 0},
        CallCase{"DigitSuffix", "<CALL:6>ABCD/4", {"ABCD"}, "U", "", 0},
        CallCase{"PortableSuffix", "<CALL:6>ABCD/P", {"ABCD"}, "P", "", 0},
        CallCase{"Dash", "<CALL:6>AB-CDE", {"ABCDE"}, "U", "", 0},
        CallCase{"TwoStations", "<CALL:11>K1ABC/W2XYZ", {"K1ABC", "W2XYZ"}, "U", "", 0},
        CallCase{"TwoStationsMobile", "<CALL:13>K1ABC/W2XYZ/M", {"K1ABC", "W2XYZ"}, "M", "", 0},
        CallCase{"TwoStationsOtherCountries", "<CALL:13>2E0ABC/DL1XYZ", {"2E0ABC", "DL1XYZ"}, "U", "", 0},
        CallCase{"ShortLeftKept", "<CALL:7>AB/CDEF", {"AB/CDEF"}, "U", "", 0},
        CallCase{"SidesThatAreNoCallsKept", "<CALL:9>ABCD/EFGH", {"ABCD/EFGH"}, "U", "", 0},
        CallCase{"NeverCut", "<CALL:11>ABCDE/GHIJK", {"ABCDE/GHIJK"}, "U", "", 0},
        // Calls of other countries: a part that only begins with an operation letter is no
        // operation, and a prefix with a call is one station.
        CallCase{"PrefixBeforeCallWithM", "<CALL:9>KH6/M0ABC", {"KH6/M0ABC"}, "U", "", 0},
        CallCase{"SuffixBeginningWithF", "<CALL:8>W1ABC/FS", {"W1ABC/FS"}, "U", "", 0},
        CallCase{"LongPrefixBeforeCall", "<CALL:10>VP2M/W1ABC", {"VP2M/W1ABC"}, "U", "", 0},
        CallCase{"PrefixAndPortable", "<CALL:12>VP2M/W1ABC/P", {"VP2M/W1ABC"}, "P", "", 0},
        CallCase{"QrpAfterMobile", "<CALL:11>W1ABC/M/QRP", {"W1ABC"}, "M", "", 0},
        CallCase{"LengthRunsIntoNextField", "<CALL:10>ABCD<MODE:3>SSB", {"ABCD"}, "U", "SSB", 0},
        CallCase{"ShortLength", "<CALL:2>ABCD", {"AB"}, "U", "", 0},
        CallCase{"UsbIsSsb", "<CALL:4>ABCD<MODE:3>USB", {"ABCD"}, "U", "SSB", 0},
        CallCase{"Psk", "<CALL:4>ABCD<MODE:5>PSK31", {"ABCD"}, "U", "PSK", 0},
        CallCase{"Contest", "<CALL:4>ABCD<MODE:8>CONTESTI", {"ABCD"}, "U", "CONTESTA", 0},
        CallCase{"LongModeIsAProblem", "<CALL:4>ABCD<MODE:11>OLIVIA8-500", {"ABCD"}, "U", "", 1},
        CallCase{"NoCall", "<MODE:2>CW", {}, "U", "CW", 1},
        // Tag names in any case, with blanks (a no-break space too) around them, and the
        // ":b:" type marker.
        CallCase{"BlanksAroundTag", "< call\t:6>ABCD/m<\xA0Mode\xA0:2>cw", {"ABCD"}, "M", "cw", 0},
        CallCase{"TypeMarker", "<CALL:b:4>ABCD<MODE:B:3>LSB", {"ABCD"}, "U", "SSB", 0},
        CallCase{"TagNotKnown", "<CALLS:4>ABCD<CALL:4>EFGH<XMODE:2>CW", {"EFGH"}, "U", "", 0},
        CallCase{"ReportNotANumber", "<CALL:4>ABCD<RST_SENT:3>5x9<RST_RCVD:2>57", {"ABCD"}, "U", "", 1},
        // A value is read by its length, whatever it holds; the next field is read after it.
        CallCase{"LessThanInName", "<NAME:7>Bob <K><CALL:4>ABCD<MODE:2>CW", {"ABCD"}, "U", "CW", 0},
        CallCase{"LessThanInComment", "<COMMENT:12>I <3 mobiles<CALL:4>ABCD<MODE:2>CW", {"ABCD"}, "U", "CW", 0},
        CallCase{"TagTextInComment", "<COMMENT:20>see <MODE:3>SSB here <CALL:4>ABCD<MODE:2>CW", {"ABCD"}, "U", "CW", 0},
        CallCase{"RecordEndInName", "<NAME:9>Bob <EOR><CALL:4>ABCD <MODE:2>CW", {"ABCD"}, "U", "CW", 0},
        CallCase{"LineEndsInAddress", "<ADDRESS:15>1 Main St\r\nTown<CALL:4>ABCD<MODE:2>CW", {"ABCD"}, "U", "CW", 0},
        CallCase{"LengthRunsIntoRecordEnd", "<MODE:2>CW<CALL:10>ABCD", {"ABCD"}, "U", "CW", 0},
        // FT8 is a mode of its own; the standard writes FT4 as a sub mode of MFSK.
        CallCase{"Ft8", "<CALL:4>ABCD<MODE:3>FT8", {"ABCD"}, "U", "FT8", 0},
        CallCase{"Ft4AsSubMode", "<CALL:4>ABCD<MODE:4>MFSK<SUBMODE:3>FT4", {"ABCD"}, "U", "FT4", 0},
        CallCase{"Ft4SubModeFirst", "<CALL:4>ABCD<submode:3>ft4<mode:4>mfsk", {"ABCD"}, "U", "FT4", 0},
        CallCase{"Ft4AsMode", "<CALL:4>ABCD<MODE:3>FT4", {"ABCD"}, "U", "FT4", 0},
        CallCase{"OtherSubModeKeepsMfsk", "<CALL:4>ABCD<MODE:4>MFSK<SUBMODE:4>JT65", {"ABCD"}, "U", "MFSK", 0},
        CallCase{"SsbSubModeKeepsSsb", "<CALL:4>ABCD<MODE:3>SSB<SUBMODE:3>USB", {"ABCD"}, "U", "SSB", 0}),
    [](const auto& info) { return std::string(info.param.name); });

// One record with many fields at once, among them a typed date tag (":D"), tag names in mixed case
// and the logger's own APP_ZELOR fields. The own state and county come from the settings, since
// the record has no MY_ fields.
TEST(AdifReader, FieldsAreMappedAsTheFileGivesThem)
{
    AdifImportSettings s;
    s.myState = QStringLiteral("MD");
    s.myCounty = QStringLiteral("Prince George's");
    const Read r = readText("<CALL:4>ABCD<QSO_DATE:8:D>20190301<TIME_ON:6>090500<Band:4>160M<CNTY:9>tx,Harris<STATE:5>Texas"
                            "<RST_SENT:3>599<RST_RCVD:2>57<QSL_Rcvd:1>Y<APP_ZELOR_Logger_Sub_Mode:3>USB<SUBMODE:3>LSB"
                            "<APP_ZELOR_Logger_Big_Rig:3>yes<FREQ:6>14.336<EOR>",
                            s);
    ASSERT_EQ(r.rows.size(), 1);
    const StagedQso& q = r.rows[0];
    // Dates and times are staged in a form of their own: 20190301 becomes 2019-03-01, and 090500
    // loses its seconds and becomes 09:05.
    EXPECT_EQ(q.logDate, QStringLiteral("2019-03-01"));
    EXPECT_EQ(q.logTime, QStringLiteral("09:05"));
    EXPECT_EQ(q.band, QStringLiteral("160"));
    EXPECT_EQ(q.hisState, QString()); // STATE after CNTY: too long, so empty
    // The value "tx,Harris" is split at the comma and only the part after it is the county. The
    // STATE field that follows changes the state but leaves this county alone.
    EXPECT_EQ(q.hisCounty, QStringLiteral("Harris"));
    EXPECT_EQ(q.hisRst, QStringLiteral("599"));
    EXPECT_EQ(q.myRst, QStringLiteral("57"));
    EXPECT_TRUE(q.confirmed);
    EXPECT_EQ(q.cardNumber, 100);
    // The logger's own sub mode field wins over the standard SUBMODE, even though SUBMODE:LSB
    // comes later in the record. Taking the last field read would give LSB here.
    EXPECT_EQ(q.subMode, QStringLiteral("USB"));
    EXPECT_TRUE(q.bigRig);
    EXPECT_FALSE(q.qrp);
    EXPECT_EQ(q.frequency, QStringLiteral("14.336"));
    EXPECT_EQ(q.myCounty, QStringLiteral("Prince George's"));
    EXPECT_EQ(q.myState, QStringLiteral("MD"));
}

// A MY_CNTY value sets state and county together and replaces the settings' OH, Adams from its
// record on; the second record has no own fields and must be staged with the same pair.
// "TX,Harris" and "Harris, TX" are both understood. "Harris,TX" without the blank is not split
// that way, so OH, Adams stays for both records.
TEST(AdifReader, OwnCountyFieldsStayForLaterRecords)
{
    struct Case { const char* field; const char* state; const char* county; };
    for (const Case& c : {Case{"<MY_CNTY:9>TX,Harris", "TX", "Harris"}, Case{"<MY_CNTY:10>Harris, TX", "TX", "Harris"},
                          Case{"<MY_CNTY:9>Harris,TX", "OH", "Adams"}}) {
        AdifImportSettings s;
        s.myState = QStringLiteral("OH");
        s.myCounty = QStringLiteral("Adams");
        const Read r = readText(QByteArray("<CALL:4>ABCD") + c.field + "<EOR><CALL:4>EFGH<EOR>", s);
        ASSERT_EQ(r.rows.size(), 2) << c.field;
        for (const StagedQso& q : r.rows) {
            EXPECT_EQ(q.myState, QLatin1String(c.state)) << c.field;
            EXPECT_EQ(q.myCounty, QLatin1String(c.county)) << c.field;
        }
    }
}

// A county is only meaningful within its state. When a record's MY_STATE differs from the state in
// force and the record gives no county, the old county has to go, or the row would name a county
// that lies in another state.
TEST(AdifReader, MyStateWithoutACountyCarriesNoCountyFromAnotherState)
{
    // Two records read after the screen's OH, Adams: what the second is staged with.
    struct Case { const char* first; const char* second; const char* state; const char* county; };
    // In the first case the state goes from TX to XX: Harris is dropped, and the settings' Adams
    // does not come back either, since it belongs to OH. With "oh" the comparison ignores case, so
    // Adams stays, yet the state is staged as the record spells it. The county-before-state case
    // shows that the change to TX must not clear a county given by the same record.
    for (const Case& c : {
             Case{"<MY_CNTY:9>TX,Harris", "<MY_STATE:2>XX", "XX", ""},
             Case{"<MY_CNTY:9>TX,Harris", "<MY_STATE:2>DX", "DX", ""},
             Case{"<MY_STATE:2>TX<MY_CNTY:9>TX,Harris", "<MY_STATE:2>TX", "TX", "Harris"}, // same state: carried on
             Case{"<MY_CNTY:9>TX,Harris", "", "TX", "Harris"},                              // nothing given: carried on
             Case{"", "<MY_STATE:2>oh", "oh", "Adams"},                                    // the screen's state, any case
             Case{"<MY_STATE:2>XX", "<MY_CNTY:6>Harris<MY_STATE:2>TX", "TX", "Harris"},     // county before the state
             Case{"<MY_STATE:2>XX", "<MY_STATE:2>TX<MY_CNTY:9>TX,Harris", "TX", "Harris"},
         }) {
        AdifImportSettings s;
        s.myState = QStringLiteral("OH");
        s.myCounty = QStringLiteral("Adams");
        const Read r = readText(QByteArray("<CALL:4>ABCD") + c.first + "<EOR><CALL:4>EFGH" + c.second + "<EOR>", s);
        ASSERT_EQ(r.rows.size(), 2) << c.second;
        // Only the second row is compared; the first record is there to set the state and county
        // that the second one starts from.
        EXPECT_EQ(r.rows[1].myState, QLatin1String(c.state)) << c.first << " then " << c.second;
        EXPECT_EQ(r.rows[1].myCounty, QLatin1String(c.county)) << c.first << " then " << c.second;
    }
}

// The logger's own band field beats BAND in either order: 80M with an own band of 75 is staged as
// 75. Without the own field BAND alone decides, so 80M gives 80 and 75M gives 75, each without its
// unit.
TEST(AdifReader, OurOwnBandFieldKeepsTheLogsBand)
{
    struct Case { const char* fields; const char* band; };
    for (const Case& c : {Case{"<BAND:3>80M<APP_ZELOR_Logger_Band:2>75", "75"}, Case{"<APP_ZELOR_Logger_Band:2>75<BAND:3>80M", "75"},
                          Case{"<BAND:3>80M", "80"}, Case{"<BAND:3>75M", "75"}}) {
        const Read r = readText(QByteArray("<CALL:4>ABCD") + c.fields + "<EOR>");
        ASSERT_EQ(r.rows.size(), 1) << c.fields;
        EXPECT_EQ(r.rows[0].band, QLatin1String(c.band)) << c.fields;
    }
}

TEST(AdifReader, CommentCountyLineGivesRowsPerCountyAndMobile)
{
    AdifImportSettings s;
    s.useCommentField = true;
    s.myState = QStringLiteral("OH");
    s.myCounty = QStringLiteral("Adams");
    // The first comment names two counties of one state and the call field two stations, which
    // makes 2 x 2 = 4 rows. The second record adds one more, hence five rows.
    const Read r = readText("<CALL:11>K1ABC/W2XYZ<COMMENT:20>Harris/Montgomery,TX<EOR><CALL:4>WXYZ<COMMENT:8>no comma<EOR>", s);
    ASSERT_EQ(r.rows.size(), 5);
    QStringList seen;
    for (int i = 0; i < 4; ++i) {
        seen << r.rows[i].call + QLatin1Char(' ') + r.rows[i].myCounty + QLatin1Char(' ') + r.rows[i].myState;
        // Neither call has a suffix and no field names an own operation: the county line in the
        // comment is what makes the own operation mobile.
        EXPECT_EQ(r.rows[i].myOperation, QStringLiteral("M"));
        EXPECT_EQ(r.rows[i].recordId, 1);
    }
    // The order is part of the check: both counties of the first call come before those of the
    // second.
    EXPECT_EQ(seen, (QStringList{"K1ABC Harris TX", "K1ABC Montgomery TX", "W2XYZ Harris TX", "W2XYZ Montgomery TX"}));
    // A comment it cannot read is reported and the screen's county stays.
    EXPECT_EQ(r.rows[4].myCounty, QStringLiteral("Adams"));
    // The fifth row's county is Adams and not Montgomery, so counties taken from a comment hold
    // for their own record only, unlike those from MY_CNTY, which carry over to later records.
    ASSERT_EQ(r.errors.size(), 1);
    EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("Problem with Comment field: 'no comma'")));
}

TEST(AdifReader, LineEndsAndRecordsPerLineReadAlike)
{
    const QByteArray records[] = {"<CALL:4>ABCD <QSO_DATE:8>20200102", "<CALL:4>EFGH <MODE:2>CW", "<CALL:4>IJKL <BAND:3>20m"};
    // Builds the same three records with a given line end, behind a header that has free text and
    // a field of its own. Expected rows stay the same for all six combinations of line end and
    // layout.
    auto joined = [&](const QByteArray& lineEnd, bool twoPerLine) {
        QByteArray text = "Header text" + lineEnd + "<ADIF_VER:5>3.1.0" + lineEnd + "<EOH>" + lineEnd;
        for (int i = 0; i < 3; ++i) {
            const QByteArray& rec = records[i];
            // Each record holds one blank, between its two fields. The text is cut there and the
            // blank replaced by the line end, so line ends fall inside records as well as between
            // them.
            const qsizetype cut = rec.indexOf(' ');
            // With twoPerLine the line end after the first record is left out, which puts that
            // record's <EOR> directly before the second record's first tag.
            text += rec.left(cut) + lineEnd + rec.mid(cut + 1) + "<EOR>" + ((twoPerLine && i == 0) ? QByteArray() : lineEnd);
        }
        return text;
    };
    auto rows = [](const Read& r) {
        QStringList out;
        for (const StagedQso& q : r.rows)
            out << QStringList{QString::number(q.recordId), q.call, q.logDate, q.mode, q.band}.join(QLatin1Char(','));
        return out;
    };
    // A record without a QSO_DATE is staged with the date 3000-01-01 rather than an empty one, and
    // a missing mode or band stays empty. The lower-case "20m" gives 20.
    const QStringList expected{"1,ABCD,2020-01-02,,", "2,EFGH,3000-01-01,CW,", "3,IJKL,3000-01-01,,20"};
    for (const QByteArray& end : {QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n")})
        for (bool two : {false, true}) {
            const Read r = readText(joined(end, two));
            // The line end is printed in hex on failure, as 0d, 0a or 0d0a, because the characters
            // themselves would not show in the output.
            EXPECT_EQ(rows(r), expected) << end.toHex().toStdString() << two;
            EXPECT_TRUE(r.errors.isEmpty());
        }
}

TEST(AdifReader, MalformedTagIsReportedAndTheNextRecordsStillRead)
{
    // Five ways to spoil a record: a length that is no number, no length at all, a tag that is not
    // closed, a negative length, and a header end after a call. Each must cost just the record it
    // stands in.
    for (const QByteArray& bad : {QByteArray("<CALL:x>ABCD"), QByteArray("<CALL>ABCD"), QByteArray("<CALL:4ABCD"),
                                 QByteArray("<CALL:-1>ABCD"), QByteArray("<CALL:4>ABCD<EOH>")}) {
        const Read r = readText("<CALL:4>ABCD<EOR>\n" + bad + "<EOR>\n<CALL:4>EFGH<EOR>\n");
        ASSERT_EQ(r.rows.size(), 2) << bad.constData();
        EXPECT_EQ(r.rows[0].call, QStringLiteral("ABCD"));
        EXPECT_EQ(r.rows[1].call, QStringLiteral("EFGH"));
        // The refused record uses up no number. The message calls it record 2, since one record
        // was staged before it, and the next good record is then staged as number 2 as well.
        EXPECT_EQ(r.rows[1].recordId, 2);
        EXPECT_EQ(r.malformed, 1);
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_TRUE(r.errors[0].contains(QStringLiteral("Record 2 at byte")));
        EXPECT_TRUE(r.errors[0].endsWith(QStringLiteral("Record not converted")));
    }
}

// A file that ends inside its last record's field (its tag or its value) has that record
// reported like any other bad one, with its number and byte, and the records before it read.
TEST(AdifReader, ALastRecordCutShortIsReported)
{
    // This text ends inside the second record, after its call: 19 bytes for the first record and
    // its line end, 12 for the call field, 31 in all. What is appended next therefore starts at
    // byte 31.
    const QByteArray first = "<CALL:4>ABCD<EOR>\r\n<CALL:4>EFGH";
    // The three endings are a value with 4 of its 8 bytes, a tag without its closing bracket, and
    // a value with 8 of its 20 bytes that holds a "<". That last "<" is text and must not be taken
    // for the start of a tag.
    for (const QByteArray& cut : {QByteArray("<QSO_DATE:8>2019"), QByteArray("<QSO_DA"), QByteArray("<COMMENT:20>cut<here")}) {
        SCOPED_TRACE(cut.constData());
        const Read r = readText(first + cut);
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.rows[0].call, QStringLiteral("ABCD"));
        EXPECT_EQ(r.malformed, 1);
        ASSERT_EQ(r.errors.size(), 1);
        // The byte named is that of the field cut short, 31, and not byte 19 where its record's
        // first tag stands. A file that ends before <EOR> with whole fields is reported by its
        // record's start instead, as the next test shows.
        EXPECT_TRUE(r.errors[0].contains(QStringLiteral("Record 2 at byte %1\r\n").arg(first.size()))) << r.errors[0].toStdString();
        EXPECT_TRUE(r.errors[0].endsWith(QStringLiteral("Record not converted")));
    }
    // A value whose length runs into the record's end marker is no cut.
    const Read whole = readText(first + "<MODE:10>CW<EOR>");
    // Here the mode claims 10 bytes and only 7 are left, "CW" and "<EOR>", much like the cut value
    // above. The difference is the end marker among those bytes: it completes the record, so both
    // records are staged.
    EXPECT_EQ(whole.rows.size(), 2);
    EXPECT_EQ(whole.malformed, 0);
}

// A last record that has its fields but not its "<EOR>" is not dropped without a word: it is
// named with its call, date and time. Fields after the last record that name no QSO are
// passed over.
TEST(AdifReader, ALastRecordWithoutItsEndIsNamedWithItsCallDateAndTime)
{
    // malformed is also the expected number of messages, 0 or 1. named is the text the message
    // must give for the record, with "(no call)" in place of a missing call and without the parts
    // the record lacks.
    struct Case { const char* name; QByteArray last; int malformed; const char* named; };
    // A call or a date is enough to make the leftover a QSO worth reporting. A mode is not:
    // "<PROGRAMID:4>Test<MODE:2>CW" passes without a message.
    for (const Case& c : {Case{"call date time", "<CALL:4>EFGH<QSO_DATE:8>20190301<TIME_ON:4>1200\r\n", 1, "EFGH 2019-03-01 12:00"},
                          Case{"call only", "<CALL:4>EFGH", 1, "EFGH"},
                          Case{"date only", "<QSO_DATE:8>20190301<MODE:2>CW", 1, "(no call) 2019-03-01"},
                          Case{"no QSO field", "<PROGRAMID:4>Test<MODE:2>CW\r\n", 0, ""},
                          Case{"blanks", "\r\n\r\n", 0, ""}}) {
        SCOPED_TRACE(c.name);
        // This is 19 bytes long, but the record after it is counted from byte 17, directly behind
        // <EOR>. The line end thus belongs to the record that follows, and the message names 17.
        const QByteArray first = "<CALL:4>ABCD<EOR>\r\n";
        const Read r = readText(first + c.last);
        ASSERT_EQ(r.rows.size(), 1);
        EXPECT_EQ(r.malformed, c.malformed);
        ASSERT_EQ(r.errors.size(), c.malformed);
        if (c.malformed == 0)
            continue;
        // The record begins right after the "<EOR>" before it.
        EXPECT_EQ(r.errors[0], QStringLiteral("Record 2 at byte %1: %2\r\nthe file ends before this record's <EOR>: not imported")
                                   .arg(first.indexOf("<EOR>") + 5)
                                   .arg(QLatin1String(c.named)));
    }
}

// A service's report ends with a marker of its own after the last record: no record, not counted.
TEST(AdifReader, AnEndMarkerAfterTheLastRecordIsNoRecord)
{
    // A header up to <eoh> and two complete records, so each case below starts from two good rows.
    // The marker tried at the end has no length, a form that makes a record malformed anywhere
    // else.
    const QByteArray report = "ARRL Logbook of the World Status Report\n"
                              "Generated at 2019-03-10 12:00:00\n"
                              "<PROGRAMID:4>LoTW\n<APP_LoTW_LASTQSL:19>2019-03-05 10:00:00\n<APP_LoTW_NUMREC:1>2\n\n<eoh>\n\n"
                              "<APP_LoTW_OWNCALL:5>K1ABC\n<CALL:5>W2DEF\n<BAND:3>20M\n<MODE:3>SSB\n<QSO_DATE:8>20190301\n"
                              "<TIME_ON:6>120000\n<QSL_RCVD:1>Y\n<eor>\n\n"
                              "<APP_LoTW_OWNCALL:5>K1ABC\n<CALL:5>N3GHI\n<BAND:3>40M\n<MODE:2>CW\n<QSO_DATE:8>20190302\n"
                              "<TIME_ON:6>130000\n<QSL_RCVD:1>N\n<eor>\n\n";
    struct Case { const char* end; int rows; int malformed; };
    // The marker is passed over only if no QSO field stands before or after it and no <EOR>
    // follows. With a call on either side, or with "<APP_X_EOF><EOR>", it counts as one malformed
    // record. Its name does not matter: SOME_EOF is passed over just like APP_LoTW_EOF.
    for (const Case& c : {Case{"<APP_LoTW_EOF>\n", 2, 0}, Case{"<APP_LoTW_EOF>", 2, 0}, Case{"<SOME_EOF><PROGRAMID:4>Test\n", 2, 0},
                          // A bad tag after a QSO's field is a record that could not be read.
                          Case{"<CALL:4>WXYZ<APP_X_EOF>\n", 2, 1}, Case{"<APP_X_EOF><CALL:4>WXYZ\n", 2, 1},
                          Case{"<APP_X_EOF><EOR>\n", 2, 1}}) {
        const Read r = readText(report + c.end);
        EXPECT_EQ(r.rows.size(), c.rows) << c.end;
        EXPECT_EQ(r.malformed, c.malformed) << c.end;
        EXPECT_EQ(r.errors.size(), c.malformed) << c.end << r.errors.join(QLatin1Char('|')).toStdString();
    }
}

// A county written with its state ("WI,Pierce") keeps that state whether MY_STATE comes before
// or after it, here and in the records that follow.
TEST(AdifReader, AnOwnCountyWithItsStateKeepsItWhateverTheFieldOrder)
{
    // other is the MY_STATE value that lost against the state written in the county. It is empty
    // if the two agree or if the county names no state.
    struct Case { const char* fields; const char* state; const char* county; const char* other; };
    // With "WI,Pierce" and MY_STATE NE, the row gets WI and Pierce, and NE is kept in
    // otherMyState. "wi" is the same state as WI, so there is no conflict and the spelling WI
    // stays. A plain "Pierce" has no state of its own and takes NE.
    for (const Case& c : {Case{"<my_cnty:9>WI,Pierce<my_state:2>NE", "WI", "Pierce", "NE"},
                          Case{"<MY_STATE:2>NE<MY_CNTY:9>WI,Pierce", "WI", "Pierce", "NE"},
                          Case{"<MY_CNTY:10>Pierce, WI<MY_STATE:2>NE", "WI", "Pierce", "NE"},
                          Case{"<MY_CNTY:9>WI,Pierce<MY_STATE:2>wi", "WI", "Pierce", ""},
                          Case{"<MY_CNTY:6>Pierce<MY_STATE:2>NE", "NE", "Pierce", ""}}) {
        AdifImportSettings s;
        s.myState = QStringLiteral("OH");
        s.myCounty = QStringLiteral("Adams");
        const Read r = readText(QByteArray("<CALL:4>ABCD") + c.fields + "<EOR><CALL:4>EFGH<EOR>", s);
        ASSERT_EQ(r.rows.size(), 2) << c.fields;
        for (const StagedQso& q : r.rows) {
            EXPECT_EQ(q.myState, QLatin1String(c.state)) << c.fields;
            EXPECT_EQ(q.myCounty, QLatin1String(c.county)) << c.fields;
        }
        EXPECT_EQ(r.rows[0].otherMyState, QLatin1String(c.other)) << c.fields;
        // The state and county carry over to the second record, but the conflicting state does
        // not: it describes only the record that contained it.
        EXPECT_EQ(r.rows[1].otherMyState, QString()) << c.fields;
    }
}

// Bands in centimetres and millimetres keep their unit: 6 mm is not the 6 m band, and a name
// longer than the log's bands is staged rather than refused.
TEST(AdifReader, BandsInCentimetresAndMillimetresKeepTheirUnit)
{
    struct Case { const char* band; const char* staged; };
    // Only a metre band loses its unit. "1.25m" becomes 1.25 while "1.25cm" becomes 1.25CM; if
    // both lost the unit, two different bands would be staged under one name. Units that are kept
    // come out in upper case.
    for (const Case& c : {Case{"6mm", "6MM"}, Case{"2.5mm", "2.5MM"}, Case{"submm", "SUBMM"}, Case{"1.25cm", "1.25CM"},
                          Case{"23cm", "23CM"}, Case{"70cm", "70CM"}, Case{"1.25m", "1.25"}, Case{"2190m", "2190"}, Case{"20M", "20"}}) {
        const QByteArray band(c.band);
        // The length is taken from the band text itself, so a new case cannot fail because of a
        // miscounted tag.
        const Read r = readText("<CALL:4>ABCD<BAND:" + QByteArray::number(band.size()) + ">" + band + "<EOR>");
        ASSERT_EQ(r.rows.size(), 1) << c.band;
        EXPECT_EQ(r.rows[0].band, QLatin1String(c.staged)) << c.band;
        EXPECT_TRUE(r.errors.isEmpty()) << c.band;
    }
}

TEST(AdifReader, MalformedRecordNamesItsByteInTheFile)
{
    // The bad tag's offset in the file as read, whatever the line ends and the header before it.
    struct Case { const char* name; QByteArray before; };
    // The bad tag stands second in its record, behind "<MODE:2>CW ", so the test can tell the
    // tag's offset from the record's. For the first case that is byte 11, while the record begins
    // at byte 0.
    const QByteArray bad = "<CALL:x>BROKEN";
    // Each case puts something else before the bad record that must count byte for byte: a header,
    // CR LF pairs, single LFs, and a CR LF inside a value. The "|" after EFGH stands outside any
    // value and is skipped without a message.
    for (const Case& c : {Case{"first record", ""}, Case{"after a header", "Header\r\n<ADIF_VER:5>3.1.4\r\n<EOH>\r\n"},
                          Case{"after CR LF records", "<CALL:4>ABCD\r\n<MODE:2>CW<EOR>\r\n<CALL:4>EFGH\r\n<EOR>\r\n"},
                          Case{"after LF records", "<CALL:4>ABCD\n<MODE:2>CW<EOR>\n<CALL:4>EFGH|<EOR>\n"},
                          Case{"after a value with line ends", "<ADDRESS:15>1 Main St\r\nTown<CALL:4>ABCD<EOR>\r\n"}}) {
        const QByteArray text = c.before + "<MODE:2>CW " + bad + "<EOR>\r\n<CALL:4>WXYZ<EOR>";
        const Read r = readText(text);
        ASSERT_EQ(r.errors.size(), 1) << c.name;
        // The first match of the bad text is the right one, since none of the texts placed before
        // it contains it.
        EXPECT_TRUE(r.errors[0].contains(QStringLiteral(" at byte %1\r\n").arg(text.indexOf(bad)))) << c.name << "\n" << r.errors[0].toStdString();
        ASSERT_FALSE(r.rows.isEmpty()) << c.name;
        // The cases stage different numbers of rows before the bad record, so the record after it
        // is found as the last row and not by index.
        EXPECT_EQ(r.rows.last().call, QStringLiteral("WXYZ")) << c.name;
    }
}

TEST(AdifReader, ErrorTextShowsAtMostAFewKilobytesOfTheRecord)
{
    // Two sizes below the limit for a value and one far above it: 3 << 20 is 3145728 bytes.
    for (const qsizetype size : {qsizetype(100), qsizetype(20000), qsizetype(3) << 20}) {
        const QByteArray text = "<CALL:4>ABCD<COMMENT:" + QByteArray::number(size) + ">" + QByteArray(size, 'x') + "<EOR><CALL:4>EFGH<EOR>";
        const Read r = readText(text);
        // A value may hold up to 32767 bytes. Beyond that its whole record is refused, which
        // leaves one row instead of two, and the record behind it must still be found after the
        // skipped megabytes.
        const bool refused = size > 32767;
        EXPECT_EQ(r.malformed, refused ? 1 : 0) << size;
        ASSERT_EQ(r.rows.size(), refused ? 1 : 2) << size;
        EXPECT_EQ(r.rows.last().call, QStringLiteral("EFGH"));
        // A message may quote the record it is about, so its size must not follow the record's:
        // even for the 3 MB comment it stays below 4096 characters.
        for (const QString& e : r.errors)
            EXPECT_LT(e.size(), 4 * 1024) << size;
    }
}

TEST(AdifReader, PskAndMfskSubModesAreRead)
{
    struct Case { const char* fields; const char* mode; const char* subMode; };
    // A sub mode is staged for PSK and MFSK, and the logger's own field again wins: PSK125 over
    // PSK63. LSB under SSB leaves the sub mode empty, although the logger's own field can put USB
    // there, as in the field mapping test.
    for (const Case& c : {Case{"<MODE:3>PSK<SUBMODE:5>PSK63", "PSK", "PSK63"}, Case{"<MODE:4>MFSK<SUBMODE:6>MFSK16", "MFSK", "MFSK16"},
                          Case{"<MODE:3>PSK<SUBMODE:5>PSK63<APP_ZELOR_Logger_Sub_Mode:6>PSK125", "PSK", "PSK125"},
                          Case{"<MODE:3>SSB<SUBMODE:3>LSB", "SSB", ""}}) {
        const Read r = readText(QByteArray("<CALL:4>ABCD") + c.fields + "<EOR>");
        ASSERT_EQ(r.rows.size(), 1) << c.fields;
        EXPECT_EQ(r.rows[0].mode, QLatin1String(c.mode)) << c.fields;
        EXPECT_EQ(r.rows[0].subMode, QLatin1String(c.subMode)) << c.fields;
    }
}

TEST(AdifReader, CallsReadSafelyOrAreShownAsProblems)
{
    // safe is the expected answer of callReadsSafely, which is static and needs no reader. It
    // judges a finished call and is separate from staging: ABCDE/GHIJK is staged whole in the
    // table above, yet fails here. The longest calls that pass in this list have 10 characters,
    // such as VP2M/W1ABC.
    struct Case { const char* call; bool safe; };
    for (const Case& c : {Case{"K1ABC", true}, Case{"AB/CDEFG", true}, Case{"VP2M/W1ABC", true}, Case{"W1ABCD/KH6", true},
                          Case{"DL1ABC/VP2M", true}, Case{"ABCDE/GHIJK", false}, Case{"K1ABC/W2XYZ/K", false},
                          Case{"X'); DROP", false}, Case{"K1ABCDEFGHIJ", false}, Case{"", false}})
        EXPECT_EQ(AdifReader::callReadsSafely(QLatin1String(c.call)), c.safe) << c.call;
}

TEST(AdifReader, LengthsCountBytesAndValuesAreUtf8OrLatin1)
{
    // The same county in two encodings. The first has é as the two UTF-8 bytes C3 A9. The second
    // has the single byte E9, which is not valid UTF-8 before an "o" and is therefore read as
    // Latin-1. Both must give the same text.
    const Read r = readText(QByteArray("<CALL:4>ABCD<CNTY:9>OH,L\xC3\xA9o<EOR><CALL:4>EFGH<CNTY:6>OH,L\xE9o<EOR>"));
    ASSERT_EQ(r.rows.size(), 2);
    EXPECT_EQ(r.rows[0].hisCounty, QString::fromUtf8("L\xC3\xA9o"));
    EXPECT_EQ(r.rows[1].hisCounty, QString::fromUtf8("L\xC3\xA9o"));
}

TEST(AdifReader, FavoriteFrequencyFillsAMissingFrequency)
{
    AdifImportSettings s;
    s.useFavoriteFrequencies = true;
    // The entry under 8 serves the 20M records and the one under 9 the 30M record. Which of the
    // three values is taken depends on the mode: the CW record on 20M gets the second, 14.0565.
    s.favoriteFrequencies[8] = {QStringLiteral("14.336"), QStringLiteral("14.0565"), QStringLiteral("14.070")};
    s.favoriteFrequencies[9] = {QString(), QStringLiteral("10.1215"), QStringLiteral("10.140")};
    const Read r = readText("<CALL:4>ABCD<BAND:3>20M<MODE:2>CW<EOR><CALL:4>ABCD<BAND:3>30M<MODE:3>SSB<EOR>"
                            "<CALL:4>ABCD<BAND:4>70CM<MODE:3>SSB<EOR><CALL:4>ABCD<BAND:3>20M<MODE:2>CW<FREQ:4>14.1<EOR>",
                            s);
    ASSERT_EQ(r.rows.size(), 4);
    EXPECT_EQ(r.rows[0].frequency, QStringLiteral("14.0565"));
    // With the first value of the 30M entry empty, the SSB record gets the third, 10.140, and not
    // the second, which is the one used for CW.
    EXPECT_EQ(r.rows[1].frequency, QStringLiteral("10.140"));
    // 70CM has no favorite set, so the frequency stays empty. The last record brings its own FREQ,
    // and 14.1 must not be replaced by the favorite for 20M CW.
    EXPECT_EQ(r.rows[2].frequency, QString());
    EXPECT_EQ(r.rows[3].frequency, QStringLiteral("14.1"));
}

// A device that tells nothing of what is to come, as a pipe does, and hands out a few bytes at a
// time, so the reader's blocks end inside records.
class TrickleDevice : public QIODevice
{
public:
    // Opens itself, so it can be read from as soon as it is built. The data is held as its own
    // QByteArray, independent of the caller's variable.
    explicit TrickleDevice(QByteArray data) : m_data(std::move(data)) { open(QIODevice::ReadOnly); }
    // Tells Qt that there is no seeking and no known total size, so a reader has to go on until
    // nothing more comes instead of asking for the length.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* out, qint64 max) override
    {
        // Gives the smallest of what is asked for, 1000 bytes and what is left, so the copy stays
        // inside both buffers and n is 0 once the data is used up. The type is named because the
        // three values need not share one integer type.
        const qint64 n = std::min<qint64>({max, 1000, m_data.size() - m_pos});
        std::copy_n(m_data.constData() + m_pos, n, out);
        m_pos += n;
        return n;
    }
    // QIODevice declares this pure virtual, so it must exist even for a device that is only read.
    // -1 reports an error to anyone who writes.
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_data;
    qint64 m_pos = 0;
};

TEST(AdifReader, RecordsAcrossBlockEndsAreReadWhole)
{
    // Over a megabyte, so a file is read in more than one block.
    QByteArray text = "<ADIF_VER:5>3.1.4<EOH>\n";
    const int records = 12000;
    // Each record is 161 bytes long, so 12000 of them make about 1.9 million bytes. As 1000 is no
    // multiple of 161, the ends of the small blocks fall at shifting places: inside tags, values
    // and end markers. The time runs from 1000 to 1999 and so keeps the four digits its tag
    // promises.
    for (int i = 0; i < records; ++i)
        text += "<CALL:5>K1ABC<QSO_DATE:8>20261213<TIME_ON:4>" + QByteArray::number(1000 + i % 1000)
                + "<BAND:3>40M<FREQ:5>7.188<MODE:3>SSB<CNTY:10>IA,O'Brien<COMMENT:40>" + QByteArray(40, 'x') + "<EOR>\r\n";
    // Guards the point of the test: if someone shortens the records or lowers their number, it
    // fails here rather than pass on a text that fits in one block.
    ASSERT_GT(text.size(), 1 << 20);
    const Read whole = readText(text);
    ASSERT_EQ(whole.rows.size(), records);

    for (const bool trickle : {false, true}) {
        QList<StagedQso> rows;
        // A new reader for each pass, so numbering starts again and the last recordId equals the
        // number of records. Messages are dropped; a lost or split record shows in the row count.
        AdifReader reader({}, [&](const StagedQso& q) { rows << q; }, [](const QString&) {});
        // QBuffer works on the given array itself and makes no copy, so text must stay alive and
        // unchanged until the read is done.
        QBuffer buffer(&text);
        buffer.open(QIODevice::ReadOnly);
        TrickleDevice pipe(text);
        // The casts are needed because QBuffer and TrickleDevice are unrelated classes, and the
        // conditional operator needs one common type, here their base QIODevice.
        reader.read(trickle ? static_cast<QIODevice&>(pipe) : static_cast<QIODevice&>(buffer));
        ASSERT_EQ(rows.size(), records) << trickle;
        EXPECT_EQ(rows.last().call, QStringLiteral("K1ABC"));
        EXPECT_EQ(rows.last().logTime, whole.rows.last().logTime);
        EXPECT_EQ(rows.last().recordId, records);
    }
}

} // namespace

// A NUL byte inside a value is damage no logger writes: the record is refused and named with the
// field that held it, and the records around it are read.
TEST(AdifReader, AValueHoldingANulByteRefusesItsRecordAndNamesTheField)
{
    struct Case { const char* name; QByteArray record; const char* field; };
    // The lengths 48 and 63 are given because a QByteArray built from a bare C string would stop
    // at the first NUL. They count the NUL as one byte and must be adjusted if the text changes.
    // The tag lengths count it too: "K1\0NL" is 5 bytes.
    for (const Case& c : {Case{"call", QByteArray("<CALL:5>K1\0NL<QSO_DATE:8>20190301<TIME_ON:4>1000", 48), "CALL"},
                          Case{"county", QByteArray("<CALL:4>K1NL<CNTY:8>MD,Ke\0nt<QSO_DATE:8>20190301<TIME_ON:4>1000", 63), "CNTY"}}) {
        SCOPED_TRACE(c.name);
        const Read r = readText("<CALL:4>ABCD<EOR>\r\n" + c.record + "<EOR>\r\n<CALL:4>EFGH<EOR>\r\n");
        ASSERT_EQ(r.rows.size(), 2);
        EXPECT_EQ(r.rows[0].call, QStringLiteral("ABCD"));
        EXPECT_EQ(r.rows[1].call, QStringLiteral("EFGH"));
        ASSERT_EQ(r.errors.size(), 1);
        EXPECT_TRUE(r.errors[0].startsWith(QStringLiteral("Record 2: the %1 field holds a NUL byte").arg(QLatin1String(c.field)))) << r.errors[0].toStdString();
        // Both cases expect the same text. For the spoiled call this means that the message shows
        // it without the NUL, K1\0NL as K1NL, so that the record can still be recognised by call,
        // date and time.
        EXPECT_TRUE(r.errors[0].contains(QStringLiteral("'K1NL' on '2019-03-01' at '10:00'"))) << r.errors[0].toStdString();
        EXPECT_TRUE(r.errors[0].endsWith(QStringLiteral("Record not Converted")));
        for (const StagedQso& q : r.rows)
            EXPECT_FALSE(q.call.contains(QChar(0)));
    }
}

} // namespace adif_reader_test
