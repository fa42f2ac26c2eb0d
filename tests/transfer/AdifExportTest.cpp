// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"

#include "core/AppVersion.h"
#include "core/CommonLookups.h"
#include "platform/Clock.h"
#include "transfer/clsADIF.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace adif_export_test {

namespace {

const QString kDescription = QStringLiteral("Full Log for: K1ABC\r\nBand: All\r\nMode: All");
// Lines joined by LF alone still end with CR LF in the file.
const QString kGridDescription = QStringLiteral("View By Call: W2DEF\nBand: All\nMode: All");

class AdifExportTest : public ExportTest
{
protected:
    // The golden file with the parts that vary by build and time zone filled in.
    QByteArray golden(const QString& name) { return goldenFile(QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/") + name); }

    ExportResult exportGrid(const QsoGridSource& grid, ProgressReporter* reporter = nullptr)
    {
        clsADIF adif(session(), reporter ? *reporter : progress);
        adif.setLogGrid(&grid);
        return adif.ExportGrid(kGridDescription);
    }

    QString path() const { return t.filePath(QStringLiteral("ADIF File - K1ABC.adi")); }
};

// Cancel stays pressed from the first record on.
class CancelPressed : public NullProgressReporter
{
public:
    bool cancelRequested() const override { return true; }
};

TEST_F(AdifExportTest, GridAndFullLogFilesEqualTheirGoldenFiles)
{
    addFiveQsos();
    const TableGridSource grid = TableGridSource::of(fullLog());

    // One exporter for both, as in one run of the program: the grid's list does not leak into
    // the full log.
    clsADIF adif(session(), progress);
    adif.setLogGrid(&grid);
    const ExportResult g = adif.ExportGrid(kGridDescription);
    ASSERT_TRUE(g.completed) << g.error.toStdString();
    EXPECT_EQ(g.records, 5);
    EXPECT_EQ(g.path, path());
    const QByteArray gridFile = fileBytes(path());
    EXPECT_EQ(gridFile, golden(QStringLiteral("grid.adi")));

    const ExportResult f = adif.ExportFullLog(fullLog(), kDescription);
    ASSERT_TRUE(f.completed) << f.error.toStdString();
    const QByteArray fullFile = fileBytes(path());
    EXPECT_EQ(fullFile, golden(QStringLiteral("full-log.adi")));

    // What the golden files are made of, checked on their own so a failure says what is wrong.
    for (const QByteArray& file : {gridFile, fullFile}) {
        for (const char* field : {"<Band:4>160M ", "<Time_On:6>090500 ", "<QSO_Date:8:D>20190307 ", "<My_CNTY:9>TX,Harris ",
                                  "<Band:4>70CM ", "<Name:5>José ", "<DXCC:3>291 ", "<ADIF_VER:5>3.1.4 ", "<PROGRAMID:12>ZELOR_Logger "})
            EXPECT_TRUE(file.contains(field)) << field;
        EXPECT_FALSE(file.contains("70CMM"));
        EXPECT_FALSE(file.startsWith('<'));
        EXPECT_EQ(file.count('\n'), file.count("\r\n")) << "every line ends with CR LF";
    }
    EXPECT_FALSE(gridFile.contains("<DXCC:3>006 "));
    EXPECT_TRUE(fullFile.contains("<DXCC:3>006 "));
    // XX to DX: no states line in the grid file; the full log keeps my state alone, so a restore
    // does not give the QSO the county of the record before it.
    EXPECT_FALSE(gridFile.contains(" \r\n\r\n<EOR>"));
    EXPECT_TRUE(fullFile.contains("<APP_ZELOR_Logger_Oper_His:1>F \r\n<My_State:2>XX <State:2>DX \r\n<EOR>"));
    if (qEnvironmentVariableIsSet("VURIDA_WRITE_GOLDEN")) {
        // Only the records: the header's version and clock stay placeholders.
        for (const auto& [name, file] : {std::pair{"grid.adi", gridFile}, std::pair{"full-log.adi", fullFile}}) {
            QFile f(QStringLiteral(VURIDA_SOURCE_DIR "/tests/transfer/golden/") + QLatin1String(name));
            f.open(QIODevice::ReadWrite);
            const QByteArray old = f.readAll();
            f.resize(0);
            f.write(old.left(old.indexOf("<EOH>")) + file.mid(file.indexOf("<EOH>")));
        }
    }
}

TEST_F(AdifExportTest, FullLogReimportedByNewImportGivesTheSameQsos)
{
    addFiveQsos();
    // Made from DX on 75 m, written right after a QSO made from Harris, TX.
    addQso({"N4DX", 0, Ids::MdMontgomery, Ids::DxCounty, QDate(2019, 3, 6), "1200", "75", "3.9", "SSB", "LSB", "59", "59", "F", "F"});
    clsADIF out(session(), progress);
    ASSERT_TRUE(out.ExportFullLog(fullLog(), kDescription).completed);

    // Everything the file carries of each QSO; his county is not exported when he is in DX or XX.
    const QString sql = QStringLiteral(
        "SELECT q.[Call], q.[Date], q.[Time], trim(q.[Band]), q.[Mode], coalesce(q.[Sub Mode], ''), q.[Frequency], q.[RST - His], "
        "q.[RST - Mine], q.[Operation - His], q.[Operation - Mine], "
        "EXISTS (SELECT 1 FROM [QSO - QRP] r WHERE r.[QSO ID] = q.[QSO ID]), "
        "EXISTS (SELECT 1 FROM [QSO - Big Rig] b WHERE b.[QSO ID] = q.[QSO ID]), "
        "CASE WHEN h.[State ID] IN ('DX', 'XX') THEN '-' ELSE q.[County ID] END, "
        "q.[County ID - Mine] "
        "FROM [QSO - Master] q JOIN [List of Counties] h ON h.[County ID] = q.[County ID] ORDER BY upper(q.[Call])");
    auto rows = [&] { return rowsOf(session().logDb(), sql); };
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 6);

    FixtureBuilder(t).signIn(QStringLiteral("K9NEW"));
    const clsADIF::Result r = importAsNew(path(), QStringLiteral("ADIF File - K1ABC.adi"));
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, 6);
    EXPECT_EQ(rows(), before);
}

struct FieldCase
{
    const char* name;
    int column;
    QVariant cell;
    const char* expected; // the field as written; empty: no such field
    const char* absent = "";
};

class AdifFieldTest : public AdifExportTest, public ::testing::WithParamInterface<FieldCase>
{
};

TEST_P(AdifFieldTest, GridCellIsWrittenAsItsField)
{
    TableGridSource grid;
    QVariantList& row = grid.addRow();
    row[QsoGridSource::Call] = QStringLiteral("W2DEF");
    row[QsoGridSource::Date] = QDate(2019, 3, 7);
    row[QsoGridSource::Time] = QStringLiteral("09:05");
    row[QsoGridSource::Band] = QStringLiteral("20");
    row[QsoGridSource::HisState] = QStringLiteral("MD");
    row[QsoGridSource::MyState] = QStringLiteral("IA");
    row[QsoGridSource::QSOID] = QStringLiteral("000001");
    row[GetParam().column] = GetParam().cell;
    ASSERT_TRUE(exportGrid(grid).completed);
    const QByteArray file = fileBytes(path());
    const QByteArray body = file.mid(file.indexOf("<EOH>"));
    if (*GetParam().expected) {
        EXPECT_TRUE(body.contains(GetParam().expected)) << body.toStdString();
    }
    if (*GetParam().absent) {
        EXPECT_FALSE(body.contains(GetParam().absent)) << body.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AdifFieldTest,
    ::testing::Values(FieldCase{"Band160", QsoGridSource::Band, QStringLiteral("160"), "<Band:4>160M "},
                      FieldCase{"Band70CmShown", QsoGridSource::Band, QStringLiteral("70 CM"), "<Band:4>70CM ", "70CMM"},
                      FieldCase{"Band70CmStored", QsoGridSource::Band, QStringLiteral("70CM"), "<Band:4>70CM ", "70CMM"},
                      FieldCase{"BandPadded", QsoGridSource::Band, QStringLiteral(" 20"), "<Band:3>20M "},
                      FieldCase{"Band2", QsoGridSource::Band, QStringLiteral("2"), "<Band:2>2M "},
                      FieldCase{"Band75", QsoGridSource::Band, QStringLiteral("75"), "<Band:3>80M <APP_ZELOR_Logger_Band:2>75 ", "75M"},
                      FieldCase{"Band75Padded", QsoGridSource::Band, QStringLiteral(" 75"), "<Band:3>80M <APP_ZELOR_Logger_Band:2>75 ", "75M"},
                      FieldCase{"Band80", QsoGridSource::Band, QStringLiteral("80"), "<Band:3>80M <Mode", "APP_ZELOR_Logger_Band"},
                      FieldCase{"TimeOneDigitHour", QsoGridSource::Time, QStringLiteral("9:05"), "<Time_On:6>090500 "},
                      FieldCase{"TimeNotATime", QsoGridSource::Time, QStringLiteral("later"), "", "<Time_On"},
                      FieldCase{"DateMissing", QsoGridSource::Date, QVariant(), "", "<QSO_Date"},
                      FieldCase{"NameWithBrackets", QsoGridSource::FirstName, QStringLiteral("<Al>"), "<Name:4><Al> "},
                      FieldCase{"NameNull", QsoGridSource::FirstName, QVariant(), "<Name:1>  "},
                      FieldCase{"NameUtf8", QsoGridSource::FirstName, QStringLiteral("Zoë Ćirić"), "<Name:12>Zoë Ćirić "},
                      FieldCase{"HiStation", QsoGridSource::HisState, QStringLiteral("hi"), "<DXCC:3>110 "},
                      FieldCase{"LowerCaseUsCall", QsoGridSource::Call, QStringLiteral("w1abc"), "<DXCC:3>291 "},
                      FieldCase{"VCallNoDxcc", QsoGridSource::Call, QStringLiteral("VE3AAA"), "", "<DXCC"},
                      FieldCase{"HisSideDx", QsoGridSource::HisState, QStringLiteral("dx"), "<My_State:2>IA ", "<State:"},
                      // Frequencies leave in MHz, whether the log keeps them in MHz or kHz.
                      FieldCase{"FrequencyMhz", QsoGridSource::Freq, QStringLiteral("14.3360"), "<Freq:6>14.336 "},
                      FieldCase{"FrequencyKhz", QsoGridSource::Freq, QStringLiteral("14336.0000"), "<Freq:6>14.336 ", "14336"},
                      FieldCase{"FrequencyKhzFraction", QsoGridSource::Freq, QStringLiteral("7056.5"), "<Freq:6>7.0565 "},
                      FieldCase{"Frequency70Cm", QsoGridSource::Freq, QStringLiteral("446.0000"), "<Freq:3>446 "},
                      // No frequency, band or report: the field is left out, not written as 0.
                      FieldCase{"FrequencyEmpty", QsoGridSource::Freq, QStringLiteral(""), "", "<Freq"},
                      FieldCase{"FrequencyZero", QsoGridSource::Freq, QStringLiteral("0.0000"), "", "<Freq"},
                      FieldCase{"BandZero", QsoGridSource::Band, QStringLiteral("0"), "", "<Band"},
                      FieldCase{"BandNoAdifBand", QsoGridSource::Band, QStringLiteral("abc"), "", "<Band"},
                      FieldCase{"BandEmpty", QsoGridSource::Band, QStringLiteral(""), "", "<Band"},
                      FieldCase{"HisReportZero", QsoGridSource::HisRST, QStringLiteral("0"), "", "<RST_Sent"},
                      FieldCase{"MyReportEmpty", QsoGridSource::MyRST, QStringLiteral(""), "", "<RST_RCVD"},
                      FieldCase{"HisReport", QsoGridSource::HisRST, QStringLiteral("59"), "<RST_Sent:2>59 "}),
    [](const ::testing::TestParamInfo<FieldCase>& info) { return std::string(info.param.name); });

TEST_F(AdifExportTest, ARoundTripThroughTheExportKeepsEveryQso)
{
    addFiveQsos();
    // Names as stations may have them: "<" and ">" are text like any other.
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = 'Bob <K>' WHERE [Call ID] = ?"), {Ids::BobCallId});
    session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = '<José>' WHERE [Call ID] = ?"), {JoseCallId});
    CountyHunters::GetAll(session());
    const QString sql = QStringLiteral(
        "SELECT q.[Call], q.[County ID], q.[County ID - Mine], q.[Date], q.[Time], trim(q.[Band]), q.[Mode], COALESCE(q.[Sub Mode], ''), q.[Frequency], "
        "q.[RST - His], q.[RST - Mine], q.[Operation - His], q.[Operation - Mine], "
        "EXISTS (SELECT 1 FROM [QSO - QRP] r WHERE r.[QSO ID] = q.[QSO ID]), "
        "EXISTS (SELECT 1 FROM [QSO - Big Rig] b WHERE b.[QSO ID] = q.[QSO ID]) "
        "FROM [QSO - Master] q ORDER BY q.[Date], q.[Time]");
    const QStringList before = rowsOf(db(), sql);
    ASSERT_EQ(before.size(), 5);

    clsADIF out(session(), progress);
    const ExportResult e = out.ExportFullLog(fullLog(), kDescription);
    ASSERT_TRUE(e.completed) << e.error.toStdString();
    const QByteArray file = fileBytes(path());
    ASSERT_TRUE(file.contains("<Name:7>Bob <K> ")) << file.toStdString();

    // Read back as a New Import: the log is emptied and made again from the file.
    const QString copy = t.filePath(QStringLiteral("round-trip.adi"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path(), copy));
    const clsADIF::Result r = importAsNew(copy, QStringLiteral("round-trip.adi"));
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.malformedRecords, 0);
    EXPECT_EQ(r.newQsos, 5);
    EXPECT_EQ(rowsOf(db(), sql), before);
}

// QSOs an import stored on bands the standard names in centimetres and millimetres, and one kept
// on a band in metres the standard has no name for, leave the export with the band they were
// stored with and come back identical.
TEST_F(AdifExportTest, BandsComeBackFromARoundTripAsTheyWereStored)
{
    QByteArray file;
    int minute = 0;
    for (const QByteArray band : {"6mm", "2.5mm", "submm", "1.25cm", "3cm", "23cm", "70cm", "1.25m", "2m", "6m", "2190m", "75m", "20m"})
        file += "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>" + QByteArray::number(1000 + minute++) + "<BAND:"
                + QByteArray::number(band.size()) + ">" + band + "<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n";
    const QString first = t.filePath(QStringLiteral("bands.adi"));
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    const clsADIF::Result r = importAsNew(first, QStringLiteral("bands.adi"));
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, 13);
    // As an earlier import kept a 2.5 mm QSO.
    addQso({"W2DEF", Ids::BobCallId, Ids::MdMontgomery, Ids::IaOBrien, QDate(2019, 3, 2), "0900", "2.5", "0", "SSB", "", "59", "59", "F", "F"});
    const QString sql = QStringLiteral("SELECT [Date], [Time], [Band], [Mode], [County ID], [County ID - Mine] FROM [QSO - Master] "
                                       "ORDER BY [Date], [Time]");
    const QStringList before = rowsOf(db(), sql);
    // 6 mm is not the 6 m band: a band the log does not know is a problem to fix, not 6 m.
    EXPECT_EQ(before[0], QStringLiteral("2019-03-01|10:00:00|0|SSB|1180|595"));
    EXPECT_EQ(before.last(), QStringLiteral("2019-03-02|09:00:00|2.5|SSB|1180|595"));

    clsADIF out(session(), progress);
    ASSERT_TRUE(out.ExportFullLog(fullLog(), kDescription).completed);
    const QString copy = t.filePath(QStringLiteral("round-trip.adi"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path(), copy));
    const clsADIF::Result back = importAsNew(copy, QStringLiteral("round-trip.adi"));
    ASSERT_TRUE(back.completed) << back.error.toStdString();
    EXPECT_EQ(back.newQsos, 14);
    EXPECT_EQ(rowsOf(db(), sql), before);
}

TEST_F(AdifExportTest, FailedOrCancelledExportKeepsThePreviousFile)
{
    addFiveQsos();
    const TableGridSource grid = TableGridSource::of(fullLog());
    ASSERT_TRUE(exportGrid(grid).completed);
    const QByteArray previous = fileBytes(path());

    // Cancel pressed after the first record, confirmed.
    const std::shared_ptr<colQSO> list = LoggingState::of(session()).qsoListRef();
    CancelPressed cancel;
    t.prompt().expectAsk(QStringLiteral("terminate"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("cancelled"));
    clsADIF adif(session(), cancel);
    ExportResult r = adif.ExportFullLog(*list, kDescription);
    EXPECT_TRUE(r.cancelled);
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(fileBytes(path()), previous);

    // A file that cannot be written: the data folder is gone.
    const QString folder = session().dataFolder();
    session().setDataFolder(folder + QStringLiteral("/missing"));
    t.prompt().expectTell(QStringLiteral("could not be written"));
    clsADIF failing(session(), progress);
    r = failing.ExportFullLog(*list, kDescription);
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(r.error.isEmpty());
    session().setDataFolder(folder);
    EXPECT_EQ(fileBytes(path()), previous);
    EXPECT_EQ(QDir(folder).entryList({QStringLiteral("*.adi*")}, QDir::Files), QStringList{QStringLiteral("ADIF File - K1ABC.adi")});
}

TEST_F(AdifExportTest, AnExportStartedWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    addFiveQsos();
    const TableGridSource grid = TableGridSource::of(fullLog());
    const TableGridSource other = TableGridSource::of(fullLog());
    enum class First { Grid, FullLog };
    for (const First first : {First::Grid, First::FullLog}) {
        ClickAgainWhileRunning clicks;
        clsADIF adif(session(), clicks);
        adif.setLogGrid(&grid);
        clicks.second = [&] {
            adif.setLogGrid(&other);
            return adif.ExportGrid(kGridDescription);
        };
        t.prompt().expectTell(QStringLiteral("already running"));
        const ExportResult r = first == First::Grid ? adif.ExportGrid(kGridDescription) : adif.ExportFullLog(fullLog(), kDescription);
        ASSERT_TRUE(clicks.secondResult.has_value());
        EXPECT_FALSE(clicks.secondResult->completed);
        EXPECT_TRUE(clicks.secondResult->error.contains(QStringLiteral("already running")));
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(r.records, 5);
        EXPECT_EQ(fileBytes(path()).count("<EOR>"), 5);

        // Once it has finished, the exporter takes the next export.
        clicks.second = nullptr;
        EXPECT_TRUE(adif.ExportGrid(kGridDescription).completed);
    }
}

TEST_F(AdifExportTest, ACallThatCouldReachAnotherFolderNamesNoFile)
{
    addFiveQsos();
    const colQSO& log = fullLog();
    for (const char* call : {"../K1ABC", "K1ABC/..", "..", "", "K1\\ABC"}) {
        session().setCurrentCall(QString::fromLatin1(call));
        t.prompt().expectTell(QStringLiteral("cannot name the ADIF file"));
        clsADIF adif(session(), progress);
        const ExportResult r = adif.ExportFullLog(log, kDescription);
        EXPECT_FALSE(r.completed) << call;
        EXPECT_TRUE(r.error.contains(QStringLiteral("cannot name the ADIF file"))) << call;
    }
    EXPECT_EQ(QDir(session().dataFolder()).entryList({QStringLiteral("*.adi*")}, QDir::Files), QStringList());
}

TEST_F(AdifExportTest, EmptyGridGivesTheHeaderAndNoRecords)
{
    const ExportResult r = exportGrid(TableGridSource());
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.records, 0);
    const QByteArray file = fileBytes(path());
    EXPECT_TRUE(file.endsWith("<EOH>\r\n\r\n"));
    EXPECT_FALSE(file.contains("<EOR>"));
}

// Each QSO of a full log as the file gives it when it is the only one: what a record shows must
// not depend on the records before it, however many texts they share.
TEST_F(AdifExportTest, AFullLogRecordIsTheSameWhateverRecordsComeBefore)
{
    struct Qso
    {
        const char* call;
        const char* name;
        QDate date;
        const char* time;
        const char* band;
        const char* frequency;
        const char* hisState;
        const char* hisCounty;
        const char* myState;
        const char* myCounty;
    };
    // A county name in two states, a US and a foreign call in one state, a frequency in kHz on
    // 160 m and the same text on a QSO kept on no band, a blank name, DX and XX, repeated days.
    const QList<Qso> qsos = {
        {"K1AB", "Al", QDate(2024, 6, 15), "12:00", "160", "1812", "IA", "Washington", "VA", "Fairfax"},
        {"K1AB", "Al", QDate(2024, 6, 15), "12:05", "0", "1812", "VA", "Washington", "IA", "Washington"},
        {"VE3XYZ", " ", QDate(2024, 6, 16), "00:01", "20", "14.2", "VA", "Fairfax", "xx", "Unknown"},
        {"W2DEF", "José", QDate(2024, 6, 16), "23:59", "75", "3.9", "DX", "DX", "DX", "DX"},
        {"K1AB", "", QDate(2019, 3, 7), "12:00", "160", "1812", "IA", "Washington", "VA", "Washington"},
        {"VY1AK", "Al", QDate(2019, 3, 7), "12:00", "70", "432.1", "AK", "First", "VA", "Fairfax"},
    };
    const auto fieldsOf = [](const Qso& q, qint64 id) {
        QsoListFields f;
        f.qsoId = id;
        f.callId = id;
        f.countyIdHis = id;
        f.countyIdMine = id;
        f.date = q.date.toString(Qt::ISODate);
        f.time = QString::fromUtf8(q.time);
        f.call = QString::fromUtf8(q.call);
        f.firstName = QString::fromUtf8(q.name);
        f.band = QString::fromUtf8(q.band);
        f.frequency = QString::fromUtf8(q.frequency);
        f.mode = QStringLiteral("SSB");
        f.rstHis = QStringLiteral("59");
        f.rstMine = QStringLiteral("59");
        f.operationHis = QStringLiteral("F");
        f.operationMine = QStringLiteral("M");
        f.stateHis = QString::fromUtf8(q.hisState);
        f.countyHis = QString::fromUtf8(q.hisCounty);
        f.stateMine = QString::fromUtf8(q.myState);
        f.countyMine = QString::fromUtf8(q.myCounty);
        f.qrp = QStringLiteral("No");
        f.bigRig = QStringLiteral("N/A");
        f.yl = QStringLiteral("No");
        return f;
    };
    // The records of a file: what follows the header.
    const auto recordsOf = [&](const colQSO& list) {
        clsADIF adif(session(), progress);
        const ExportResult r = adif.ExportFullLog(list, kDescription);
        EXPECT_TRUE(r.completed) << r.error.toStdString();
        const QByteArray file = fileBytes(path());
        return file.mid(file.indexOf("<EOH>\r\n\r\n") + 9);
    };

    colQSO all;
    QByteArray oneByOne;
    for (int i = 0; i < qsos.size(); ++i) {
        all.Add(fieldsOf(qsos[i], i + 1));
        colQSO one;
        one.Add(fieldsOf(qsos[i], i + 1));
        oneByOne += recordsOf(one);
    }
    const QByteArray together = recordsOf(all);
    EXPECT_EQ(together, oneByOne);
    EXPECT_TRUE(together.contains("<State:2>VA <CNTY:13>VA,Washington"));
    EXPECT_TRUE(together.contains("<Band:4>160M <Mode:3>SSB <APP_ZELOR_Logger_Sub_Mode:0> <Freq:5>1.812"));
    EXPECT_TRUE(together.contains("<Freq:4>1812"));
}

} // namespace

// A file gives every frequency in MHz. QSOs on 3 cm and 2 mm, which the log keeps on no band of its
// own, leave in the unit the import kept them in and come back as they were; an HF QSO the log
// keeps in kHz leaves in MHz and comes back on the same frequency.
TEST_F(AdifExportTest, MicrowaveFrequenciesLeaveInMegahertzAndComeBackAsStored)
{
    struct Case {
        const char* band;
        const char* frequency;
        const char* written;
    };
    const Case cases[] = {{"3cm", "10104.09", "<Freq:8>10104.09 "},
                          {"2mm", "146581", "<Freq:6>146581 "},
                          {"20m", "14.336", "<Freq:6>14.336 "},
                          {"30m", "10.1045", "<Freq:7>10.1045 "}};
    QByteArray file;
    int minute = 0;
    for (const Case& c : cases)
        file += "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>" + QByteArray::number(1000 + minute++) + "<BAND:" + QByteArray::number(qstrlen(c.band))
                + ">" + c.band + "<FREQ:" + QByteArray::number(qstrlen(c.frequency)) + ">" + c.frequency
                + "<MODE:2>CW<CNTY:13>MD,Montgomery<EOR>\r\n";
    const QString first = t.filePath(QStringLiteral("microwave.adi"));
    {
        QFile f(first);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    ASSERT_TRUE(importAsNew(first, QStringLiteral("microwave.adi")).completed);
    // Kept by the entry screen in kHz.
    addQso({"W2DEF", Ids::BobCallId, Ids::MdMontgomery, Ids::IaOBrien, QDate(2019, 3, 2), "0900", "20", "14336", "SSB", "", "59", "59", "F", "F"});
    const QString sql = QStringLiteral("SELECT [Date], [Time], [Band], [Frequency], [Mode] FROM [QSO - Master] ORDER BY [Date], [Time]");
    const QStringList before = rowsOf(db(), sql);
    ASSERT_EQ(before.size(), 5);
    EXPECT_EQ(before[0], QStringLiteral("2019-03-01|10:00:00|0|10104.09|CW"));
    EXPECT_EQ(before[1], QStringLiteral("2019-03-01|10:01:00|0|146581|CW"));

    clsADIF out(session(), progress);
    ASSERT_TRUE(out.ExportFullLog(fullLog(), kDescription).completed);
    const QByteArray exported = fileBytes(path());
    for (const Case& c : cases)
        EXPECT_TRUE(exported.contains(c.written)) << c.written;
    EXPECT_TRUE(exported.contains("<Band:3>20M <Mode:3>SSB")) << exported.toStdString();
    EXPECT_TRUE(exported.contains("<Freq:6>14.336 <RST_RCVD:2>59")) << "kHz leave in MHz";

    const QString copy = t.filePath(QStringLiteral("round-trip.adi"));
    QFile::remove(copy);
    ASSERT_TRUE(QFile::copy(path(), copy));
    ASSERT_TRUE(importAsNew(copy, QStringLiteral("round-trip.adi")).completed);
    QStringList expected = before;
    expected[4] = QStringLiteral("2019-03-02|09:00:00|20|14.336|SSB");
    EXPECT_EQ(rowsOf(db(), sql), expected);
}

} // namespace adif_export_test
