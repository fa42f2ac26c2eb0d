// SPDX-License-Identifier: GPL-3.0-or-later
// A file of several thousand QSOs over every band and mode of the standard's lists, microwave
// frequencies among them, with the odd values other loggers write, imported, exported and imported
// again: what was stored comes back row for row, and the import tells the user what it did not take
// in a few boxes, not one a QSO.
#include "ExportFixture.h"

#include "support/ScriptedPrompt.h"
#include "transfer/clsADIF.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>
#include <iostream>

namespace adif_round_trip_test {

namespace {

const char* const kBands[] = {"2190m", "630m", "560m", "160m", "80m", "60m", "40m", "30m", "20m", "17m", "15m",
                              "12m",   "10m",  "8m",   "6m",   "5m",  "4m",  "2m",  "1.25m", "70cm", "33cm", "23cm",
                              "13cm",  "9cm",  "6cm",  "3cm",  "1.25cm", "6mm", "4mm", "2.5mm", "2mm", "1mm", "submm"};

// A frequency in MHz on each band in centimetres and millimetres, as a microwave logger writes it;
// some read as kHz on a band of the log (10104.09 as 30 m), which must not turn them into one.
struct MicrowaveFrequency {
    const char* band;
    const char* frequency;
};
const MicrowaveFrequency kMicrowaveFrequencies[] = {
    {"33cm", "903.1"},     {"23cm", "1296.1"},    {"13cm", "2304.1"},   {"9cm", "3400.1"},   {"6cm", "5760.1"},
    {"3cm", "10104.09"},   {"1.25cm", "24048.1"}, {"6mm", "47088.1"},   {"4mm", "77500.1"},  {"2.5mm", "122250.1"},
    {"2mm", "146581"},     {"1mm", "241000.1"},   {"submm", "432100"}};

const char* microwaveFrequency(const char* band)
{
    for (const MicrowaveFrequency& m : kMicrowaveFrequencies)
        if (qstrcmp(m.band, band) == 0)
            return m.frequency;
    return nullptr;
}

struct ModeCase {
    const char* mode;
    const char* subMode;
};
const ModeCase kModes[] = {
    {"AM", ""},       {"ARDOP", ""},    {"ATV", ""},        {"C4FM", ""},      {"CHIP", "CHIP64"}, {"CLO", ""},
    {"CONTESTI", ""}, {"CW", ""},       {"CW", "PCW"},      {"DIGITALVOICE", ""}, {"DOMINO", "DOMINOEX"}, {"DSTAR", ""},
    {"FAX", ""},      {"FM", ""},       {"FSK441", ""},     {"FT8", ""},       {"HELL", "FMHELL"}, {"ISCAT", "ISCAT-A"},
    {"JT4", "JT4A"},  {"JT6M", ""},     {"JT9", "JT9-1"},   {"JT44", ""},      {"JT65", "JT65B"},  {"MFSK", "FT4"},
    {"MFSK", "JS8"},  {"MFSK", "MFSK16"}, {"MSK144", ""},   {"MT63", ""},      {"OLIVIA", "OLIVIA 8/500"}, {"OPERA", "OPERA-BEACON"},
    {"PAC", "PAC2"},  {"PAX", "PAX2"},  {"PKT", ""},        {"PSK", "PSK31"},  {"PSK", "BPSK63"},  {"PSK", "QPSK125"},
    {"PSK2K", ""},    {"Q15", ""},      {"QRA64", "QRA64A"}, {"ROS", "ROS-EME"}, {"RTTY", "ASCI"},  {"RTTYM", ""},
    {"SSB", "USB"},   {"SSB", "LSB"},   {"SSTV", ""},       {"T10", ""},       {"THOR", ""},       {"THRB", "THRBX"},
    {"TOR", "AMTORFEC"}, {"V4", ""},    {"VOI", ""},        {"WINMOR", ""},    {"WSPR", ""},       {"usb", ""},
    {"lsb", ""},      {"PSK31", ""},    {"OLIVIA8-500", ""}, {"", ""}};

// His side: the county field as loggers write it, a state field, or none.
const char* const kHisSides[] = {"<CNTY:13>MD,Montgomery", "<CNTY:18>md,Prince George's", "<STATE:2>VA<CNTY:7>Fairfax",
                                 "<CNTY:14>Arlington, VA", "<CNTY:10>IA,O'Brien", "<CNTY:10>IA,Osceola", "<CNTY:17>SD,Oglala Lakota",
                                 "<CNTY:8>AK,First", "<CNTY:13>FL,Miami-Dade", "<CNTY:10>MD,Nowhere", "<STATE:2>DX", "<STATE:2>XX",
                                 "<STATE:2>MD", ""};

// My side: mostly the screen's county, sometimes fields of the file in either order.
const char* const kMySides[] = {"", "", "", "", "<MY_CNTY:13>MD,Montgomery<MY_STATE:2>MD", "<my_cnty:13>MD,Montgomery<my_state:2>VA",
                                "<MY_STATE:2>IA<MY_CNTY:10>IA,O'Brien", "<MY_CNTY:12>MD,Elsewhere", ""};

const char* const kCalls[] = {"W2DEF", "N3GHI", "K5JOS", "W1ABC", "VP9XYZ", "W2DEF/M", "n3ghi", "K1ABC/W2DEF", "AB1NEW", "KD4XYZ"};

QByteArray field(const char* name, const QByteArray& value)
{
    return "<" + QByteArray(name) + ":" + QByteArray::number(value.size()) + ">" + value;
}

struct Generated {
    QByteArray text;
    int records = 0;
};

Generated generate(int count)
{
    Generated g;
    g.text = "Generated for the round trip\r\n<ADIF_VER:5>3.1.4\r\n<PROGRAMID:4>Test\r\n<EOH>\r\n";
    for (int i = 0; i < count; ++i) {
        const char* band = kBands[i % std::size(kBands)];
        const ModeCase& mode = kModes[(i / 7) % std::size(kModes)];
        const QDate date = QDate(2019, 1, 1).addDays(i / 600);
        const int minute = i % 600;
        const QByteArray time = QByteArray::number(minute / 60 + 10) + QByteArray::number(minute % 60).rightJustified(2, '0')
                                + (i % 5 == 0 ? "30" : "");
        QByteArray record;
        // A few records of the kinds that are read and not converted.
        if (i % 997 == 1)
            record += field("NAME", "No call");
        else
            record += field("CALL", kCalls[(i / 3) % std::size(kCalls)]);
        record += field("QSO_DATE", date.toString(QStringLiteral("yyyyMMdd")).toLatin1()) + field("TIME_ON", time);
        record += field(i % 11 == 0 ? "band" : "BAND", i % 13 == 0 ? QByteArray(band).toUpper() : QByteArray(band));
        if (*mode.mode)
            record += field("MODE", mode.mode);
        if (*mode.subMode)
            record += field("SUBMODE", mode.subMode);
        if (i % 4 == 0)
            record += field("FREQ", i % 8 == 0 ? "14.336" : "7,0305");
        if (const char* microwave = microwaveFrequency(band); microwave && i % 4 == 1)
            record += field("FREQ", microwave);
        if (i % 1009 == 2)
            record += field("FREQ", "14.2500000000");
        record += field("RST_SENT", i % 17 == 0 ? "5nn" : "599");
        record += field("RST_RCVD", i % 6 == 0 ? "57" : "59");
        record += QByteArray(kHisSides[(i / 2) % std::size(kHisSides)]);
        record += QByteArray(kMySides[(i / 5) % std::size(kMySides)]);
        if (i % 9 == 0)
            record += field("QSL_RCVD", "Y") + field("QSLRDATE", "20190601");
        if (i % 23 == 0)
            record += field("APP_ZELOR_Logger_QRP", "Yes");
        g.text += record + (i % 2 ? "<eor>\n" : "<EOR>\r\n");
        ++g.records;
    }
    // LoTW's end marker.
    g.text += "<APP_LoTW_EOF>\r\n";
    return g;
}

class AdifRoundTripTest : public ExportTest
{
protected:
    struct Imported {
        clsADIF::Result result;
        int boxes = 0;
    };

    Imported importFile(const QString& path, const QString& name)
    {
        const qsizetype shownBefore = t.prompt().shown().size();
        Imported out;
        out.result = importAsNew(path, name);
        for (qsizetype i = shownBefore; i < t.prompt().shown().size(); ++i)
            if (t.prompt().shown()[i].kind == QLatin1String("tell"))
                ++out.boxes;
        return out;
    }
};

TEST_F(AdifRoundTripTest, EveryBandAndModeComesBackRowForRow)
{
    const Generated file = generate(5400);
    const QString first = t.filePath(QStringLiteral("enumerations.adi"));
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file.text);
    }
    const Imported in = importFile(first, QStringLiteral("enumerations.adi"));
    ASSERT_TRUE(in.result.completed) << in.result.error.toStdString();
    // The records without a call and with a frequency too long are not converted; the end
    // marker is no record.
    EXPECT_EQ(in.result.notConverted, 12);
    EXPECT_EQ(in.result.malformedRecords, 0);
    // One box: the own county no list knows.
    EXPECT_EQ(in.boxes, 1);

    const QString sql = QStringLiteral(
        // A station the import added to the directory gets a Call ID of its own each time: the
        // call tells it.
        "SELECT q.[Call], CASE WHEN q.[Call ID] >= 100000 THEN 'added' ELSE q.[Call ID] END, q.[County ID], q.[County ID - Mine], q.[Date], q.[Time], q.[Band], q.[Mode], "
        "COALESCE(q.[Sub Mode], ''), q.[Frequency], q.[RST - His], q.[RST - Mine], q.[Operation - His], q.[Operation - Mine], "
        "EXISTS (SELECT 1 FROM [QSO - QRP] r WHERE r.[QSO ID] = q.[QSO ID]), "
        "EXISTS (SELECT 1 FROM [QSO - Big Rig] b WHERE b.[QSO ID] = q.[QSO ID]) "
        "FROM [QSO - Master] q ORDER BY q.[Date], q.[Time], q.[Call], q.[County ID - Mine]");
    const QStringList before = rowsOf(db(), sql);
    // QSOs on the bands in centimetres and millimetres kept with a frequency over 1,000 MHz.
    const qint64 microwave = db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE trim([Band]) = '0' AND [Frequency] >= 1000")).toLongLong();
    EXPECT_GT(microwave, 0);

    clsADIF out(session(), progress);
    const ExportResult e = out.ExportFullLog(fullLog(), QStringLiteral("Full Log for: K1ABC"));
    ASSERT_TRUE(e.completed) << e.error.toStdString();
    const QString copy = t.filePath(QStringLiteral("round-trip.adi"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(t.filePath(QStringLiteral("ADIF File - K1ABC.adi")), copy));
    const Imported back = importFile(copy, QStringLiteral("round-trip.adi"));
    ASSERT_TRUE(back.result.completed) << back.result.error.toStdString();
    const QStringList after = rowsOf(db(), sql);

    const QSet<QString> kept(after.cbegin(), after.cend());
    QStringList differing;
    for (const QString& row : before)
        if (!kept.contains(row))
            differing << row;
    std::cout << "records in the file " << file.records << ", QSOs stored " << in.result.newQsos << ", records not converted "
              << in.result.notConverted << ", could not be read " << in.result.malformedRecords << ", boxes shown " << in.boxes
              << ", microwave QSOs kept with their frequency " << microwave
              << "; round trip: " << back.result.newQsos << " QSOs back, " << differing.size() << " differing rows, "
              << back.boxes << " boxes" << std::endl;
    EXPECT_EQ(back.result.newQsos, in.result.newQsos);
    EXPECT_EQ(differing.size(), 0) << differing.mid(0, 20).join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(after.size(), before.size());
}

} // namespace

} // namespace adif_round_trip_test
