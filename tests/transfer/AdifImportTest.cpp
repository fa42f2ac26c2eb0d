// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsBook.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"
#include "platform/Transaction.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"
#include "CancelAtPhase.h"
#include "HeldStations.h"
#include "platform/NullProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "support/ScriptedPrompt.h"
#include "support/SmallLogTest.h"
#include "support/TableText.h"
#include "transfer/clsADIF.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <cstring>
#include <functional>
#include <vector>
#include <QStringList>
#include <gtest/gtest.h>

namespace adif_import_test {

namespace {

class AdifImportTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        clsBook::Open(session());
    }
    NullProgressReporter progress;

    QString writeFile(const QByteArray& text, const QString& name = QStringLiteral("test.adi"))
    {
        const QString path = t.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

    void setUpImport(clsADIF& adif)
    {
        adif.settings().fileName = QStringLiteral("test.adi");
        adif.settings().myState = QStringLiteral("IA");
        adif.settings().myCounty = QStringLiteral("O'Brien");
        adif.settings().myCountyId = Ids::IaOBrien;
    }

    // then: the prompts expected after the posting question.
    clsADIF::Result import(const QByteArray& text, bool post, ProgressReporter* reporter = nullptr, bool newImport = false,
                           const std::function<void()>& then = {})
    {
        clsADIF adif(session(), reporter ? *reporter : progress);
        setUpImport(adif);
        adif.setNewImport(newImport);
        t.prompt().allowAnyTell();
        t.prompt().expectAsk(QStringLiteral("post to the books"), post ? Prompt::Yes : Prompt::No);
        if (then)
            then();
        return adif.Import(writeFile(text));
    }

    QStringList rows(const QString& sql, const QVariantList& params = {}) { return QueryRows(db(), sql, params); }

    // Every book of the catalogue in the log and its book list, with the filters read again.
    void addEveryBook()
    {
        {
            Transaction tx(db());
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                CreateBookTableOfShape(db(), b.table, b.shape);
                AddBookListRow(db(), b.name, 1);
            }
            tx.commit();
        }
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
    }

    QMap<QString, QStringList> everyBook()
    {
        QMap<QString, QStringList> out;
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            out.insert(b.name, rows(QStringLiteral("SELECT * FROM %1 ORDER BY 1, 2").arg(SchemaNames::QuoteTableName(b.table))));
        return out;
    }

    // Every book is what a Recalculate of the log makes.
    void expectBooksAsRecalculateMakesThem()
    {
        const QMap<QString, QStringList> imported = everyBook();
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        const QMap<QString, QStringList> recalculated = everyBook();
        for (auto it = imported.cbegin(); it != imported.cend(); ++it)
            EXPECT_EQ(recalculated.value(it.key()), it.value()) << it.key().toStdString();
    }

    // Every table of the log but the staging one, and the directory.
    QStringList dump()
    {
        return DumpTables(db(), QStringLiteral("Temp - QSOs")) << rows(QStringLiteral("SELECT * FROM [County Hunters] ORDER BY [Call ID]"));
    }
};

const QByteArray kTwo = "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57"
                        "<STATE:2>MD<CNTY:10>Montgomery<QSL_Rcvd:1>Y<EOR>\r\n"
                        "<CALL:5>N3GHI<QSO_DATE:8>20190302<TIME_ON:4>1300<BAND:3>40M<MODE:2>CW<FREQ:5>7.030<RST_SENT:3>599<RST_RCVD:3>579"
                        "<CNTY:13>MD,Montgomery<APP_ZELOR_Logger_Big_Rig:3>Yes<EOR>\r\n";

TEST_F(AdifImportTest, AppendingTheSameFileTwiceAddsNothingTheSecondTime)
{
    const clsADIF::Result first = import(kTwo, false);
    ASSERT_TRUE(first.completed) << first.error.toStdString();
    EXPECT_EQ(first.newQsos, 2);
    const QStringList before = dump();

    const clsADIF::Result second = import(kTwo, true, nullptr, false, [&] { t.prompt().expectTell(QStringLiteral("No appended records")); });
    EXPECT_TRUE(second.completed);
    EXPECT_EQ(second.newQsos, 0);
    EXPECT_EQ(dump(), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Problems]")), QStringList{"0"});
}

TEST_F(AdifImportTest, QsosDifferingOnlyInSubModeOrFrequencyAreDuplicates)
{
    const QByteArray rec = "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery";
    const clsADIF::Result r = import(rec + "<FREQ:6>14.250<APP_ZELOR_Logger_Sub_Mode:3>USB<EOR>" + rec
                                         + "<FREQ:6>14.300<APP_ZELOR_Logger_Sub_Mode:3>LSB<EOR>",
                                     false);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(r.newQsos, 1);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Sub Mode], [Frequency] FROM [QSO - Master]")), QStringList{"USB|14.25"});
}

// The imported QSOs reach each book through its band and mode filter and with their own Big Rig
// and QRP marks (not those of the last QSO a screen logged), so Recalculate finds the books as
// the import left them.
TEST_F(AdifImportTest, TheImportsBooksAreTheOnesRecalculateMakes)
{
    addEveryBook();
    clsSettings& settings = session().userSettings();
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("USA - QRP"), clsSettings::FilterKind::Band, QStringLiteral("20"));
    settings.SaveBookFilter(QStringLiteral("K1ABC"), QStringLiteral("Big Rig"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    BookLists::LoadSessionBookLists(session());
    AwardBookState::of(session()).filter().LoadFilters(session());
    // The last QSO logged on a screen was a QRP contact with a big rig.
    clsQSO& current = LoggingState::of(session()).currentQSO();
    current.setQRP(QStringLiteral("Yes"));
    current.setBigRig(QStringLiteral("Yes"));

    // W2DEF is a big rig of the directory, N3GHI and KD4XYZ are not.
    const QByteArray file =
        "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery"
        "<APP_ZELOR_Logger_QRP:3>Yes<APP_ZELOR_Logger_Big_Rig:3>Yes<EOR>\r\n"
        "<CALL:5>N3GHI<QSO_DATE:8>20190302<TIME_ON:4>1300<BAND:3>40m<MODE:2>CW<CNTY:10>VA,Fairfax<APP_ZELOR_Logger_QRP:3>Yes<EOR>\r\n"
        "<CALL:5>W2DEF<QSO_DATE:8>20190303<TIME_ON:4>1400<BAND:3>40m<MODE:2>CW<CNTY:10>VA,Fairfax<APP_ZELOR_Logger_Big_Rig:3>Yes<EOR>\r\n"
        "<CALL:6>KD4XYZ<QSO_DATE:8>20190304<TIME_ON:4>1500<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
        // Calls the directory does not hold, worked mobile: the import adds their stations
        // before it posts, and the rules read those stations as they read the others.
        "<CALL:8>KC9NEW/M<QSO_DATE:8>20190305<TIME_ON:4>1600<BAND:3>20m<MODE:3>SSB<CNTY:10>VA,Fairfax<EOR>\r\n"
        "<CALL:6>AB1NEW<QSO_DATE:8>20190305<TIME_ON:4>1700<BAND:3>40m<MODE:2>CW<CNTY:13>MD,Montgomery"
        "<APP_ZELOR_Logger_Oper_His:1>M<EOR>\r\n"
        "<CALL:12>VE3/KC9NEW/M<QSO_DATE:8>20190306<TIME_ON:4>1800<BAND:3>40m<MODE:2>CW<CNTY:13>MD,Montgomery<EOR>\r\n"
        "<CALL:6>AB1NEW<QSO_DATE:8>20190307<TIME_ON:4>1900<BAND:3>20m<MODE:3>SSB<CNTY:10>VA,Fairfax<EOR>\r\n";
    const clsADIF::Result r = import(file, true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    ASSERT_EQ(r.newQsos, 8);

    const auto creditedBy = [&](const char* book) {
        return rows(QStringLiteral("SELECT q.[Call] || ' ' || q.[Band] FROM %1 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                   "ORDER BY q.[QSO ID]")
                        .arg(SchemaNames::QuoteTableName(BookCatalogue::find(QLatin1String(book))->table)));
    };
    EXPECT_EQ(creditedBy("USA - QRP"), QStringList{QStringLiteral("W2DEF 20")});
    EXPECT_EQ(creditedBy("Big Rig"), QStringList{QStringLiteral("W2DEF 40")});
    expectBooksAsRecalculateMakesThem();
}

// A card that came back wins a county of the USA - CA books over an earlier QSO without one, as
// Recalculate ranks them: the import stores its cards before it posts, and its books are the ones
// Recalculate makes of the QSOs with their cards.
TEST_F(AdifImportTest, AnImportedCardThatCameBackWinsTheCountyAsRecalculateGivesIt)
{
    addEveryBook();
    // Montgomery twice, the later QSO confirmed; Fairfax twice, the earlier QSO on a card that was
    // sent and has not come back, the later one confirmed. All four in one New Import, and the
    // confirmed two appended to a log that holds the others and their books.
    const QByteArray earlier = "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
                               "<CALL:5>W2DEF<QSO_DATE:8>20190303<TIME_ON:4>1400<BAND:3>40m<MODE:2>CW<CNTY:10>VA,Fairfax<QSL_SENT:1>Y<EOR>\r\n";
    const QByteArray confirmed = "<CALL:5>N3GHI<QSO_DATE:8>20190302<TIME_ON:4>1300<BAND:3>40m<MODE:2>CW<CNTY:13>MD,Montgomery<QSL_RCVD:1>Y<EOR>\r\n"
                                 "<CALL:6>KD4XYZ<QSO_DATE:8>20190304<TIME_ON:4>1500<BAND:3>20m<MODE:3>SSB<CNTY:10>VA,Fairfax<QSL_RCVD:1>Y<EOR>\r\n";
    for (const bool appended : {false, true}) {
        SCOPED_TRACE(appended ? "appended" : "one new import");
        if (appended) {
            ASSERT_TRUE(import(earlier, true, nullptr, true).completed);
            const clsADIF::Result r = import(confirmed, true);
            ASSERT_TRUE(r.completed) << r.error.toStdString();
            ASSERT_EQ(r.newQsos, 2);
        } else {
            const clsADIF::Result r = import(earlier + confirmed, true, nullptr, true);
            ASSERT_TRUE(r.completed) << r.error.toStdString();
            ASSERT_EQ(r.newQsos, 4);
        }
        const QString usaCa = SchemaNames::QuoteTableName(BookCatalogue::find(QStringLiteral("USA - CA"))->table);
        EXPECT_EQ(rows(QStringLiteral("SELECT q.[Call] FROM %1 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] ORDER BY q.[QSO ID]")
                           .arg(usaCa)),
                  (QStringList{QStringLiteral("N3GHI"), QStringLiteral("KD4XYZ")}));
        expectBooksAsRecalculateMakesThem();
    }
}

// Appended after the log's last day, a QSO on a card takes the county of the USA - CA books from
// an earlier holder on none or on a card that was only sent, and one on no card leaves the
// holder where it is, whether the county was held before the import or first by it; with a
// QSO of the file on a held county's day before its holder as well, that QSO takes it.
TEST_F(AdifImportTest, AppendedQsosOnCardsTakeTheCountiesTheirCardsWinAsRecalculateGivesThem)
{
    addEveryBook();
    const QByteArray log = "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
                           "<CALL:5>W2DEF<QSO_DATE:8>20190302<TIME_ON:4>1400<BAND:3>40m<MODE:2>CW<CNTY:10>VA,Fairfax<QSL_SENT:1>Y<EOR>\r\n"
                           "<CALL:6>KD4XYZ<QSO_DATE:8>20190303<TIME_ON:4>1500<BAND:3>20m<MODE:3>SSB<CNTY:10>IA,Osceola<EOR>\r\n";
    const QByteArray appended =
        "<CALL:5>N3GHI<QSO_DATE:8>20190310<TIME_ON:4>1300<BAND:3>40m<MODE:2>CW<CNTY:13>MD,Montgomery<QSL_RCVD:1>Y<EOR>\r\n"
        "<CALL:6>KD4XYZ<QSO_DATE:8>20190311<TIME_ON:4>1500<BAND:3>20m<MODE:3>SSB<CNTY:10>VA,Fairfax<EOR>\r\n"
        "<CALL:5>N3GHI<QSO_DATE:8>20190312<TIME_ON:4>1600<BAND:3>20m<MODE:3>SSB<CNTY:10>VA,Fairfax<QSL_RCVD:1>Y<EOR>\r\n"
        "<CALL:5>W2DEF<QSO_DATE:8>20190310<TIME_ON:4>1700<BAND:3>20m<MODE:3>SSB<CNTY:12>VA,Arlington<EOR>\r\n"
        "<CALL:6>KD4XYZ<QSO_DATE:8>20190311<TIME_ON:4>1800<BAND:3>40m<MODE:2>CW<CNTY:12>VA,Arlington<QSL_RCVD:1>Y<EOR>\r\n"
        "<CALL:6>KD4XYZ<QSO_DATE:8>20190310<TIME_ON:4>1900<BAND:3>40m<MODE:2>CW<CNTY:18>MD,Prince George's<EOR>\r\n"
        "<CALL:5>W2DEF<QSO_DATE:8>20190311<TIME_ON:4>2000<BAND:3>20m<MODE:3>SSB<CNTY:10>IA,Osceola<EOR>\r\n";
    const QByteArray backDated = "<CALL:5>N3GHI<QSO_DATE:8>20190303<TIME_ON:4>0900<BAND:3>20m<MODE:3>SSB<CNTY:10>IA,Osceola<EOR>\r\n";
    const QString usaCa = SchemaNames::QuoteTableName(BookCatalogue::find(QStringLiteral("USA - CA"))->table);
    struct Case
    {
        const char* name;
        QByteArray file;
        QString osceola;
    };
    for (const Case& c : {Case{"after the log's last day", appended, QStringLiteral("KD4XYZ 2019-03-03")},
                          Case{"one QSO back-dated", appended + backDated, QStringLiteral("N3GHI 2019-03-03")}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(import(log, true, nullptr, true).completed);
        const clsADIF::Result r = import(c.file, true);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT b.[County ID], q.[Call] || ' ' || q.[Date] FROM %1 AS b INNER JOIN [QSO - Master] AS q "
                                      "ON q.[QSO ID] = b.[QSO ID] ORDER BY b.[County ID]")
                           .arg(usaCa)),
                  (QStringList{QString::number(Ids::IaOsceola) + QLatin1Char('|') + c.osceola,
                               QStringLiteral("%1|N3GHI 2019-03-10").arg(Ids::MdMontgomery),
                               QStringLiteral("%1|KD4XYZ 2019-03-10").arg(Ids::MdPrinceGeorges),
                               QStringLiteral("%1|KD4XYZ 2019-03-11").arg(Ids::VaArlington),
                               QStringLiteral("%1|N3GHI 2019-03-12").arg(Ids::VaFairfax)}));
        expectBooksAsRecalculateMakesThem();
    }
}

// An imported QSO stores its band as the entry screens do, so a view by band finds it.
TEST_F(AdifImportTest, AViewByBandFindsTheImportedQsos)
{
    const clsADIF::Result r = import(kTwo, false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    const struct {
        const char* call;
        const char* band;
    } cases[] = {{"W2DEF", "20"}, {"N3GHI", "40"}};
    for (const auto& c : cases) {
        clsQSO().GetByCall(session(), QLatin1String(c.call), QLatin1String(c.band), QStringLiteral("All"));
        EXPECT_EQ(LoggingState::of(session()).qsoList().Count(), 1) << c.call;
    }
}

TEST_F(AdifImportTest, CardsDatesReportsAndLiteralValuesAreStored)
{
    // A DX station and an unresolved county carry card data but get no card.
    const QByteArray more = "<CALL:6>KD4XYZ<QSO_DATE:8>20190303<TIME_ON:4>1400<BAND:3>20M<MODE:3>SSB<FREQ:6>14.250<STATE:2>DX"
                            "<QSL_Rcvd:1>Y<EOR>"
                            "<CALL:24>X'); DROP TABLE [QSO - Master];--<QSO_DATE:8>20190304<TIME_ON:4>1500<BAND:3>20M<MODE:3>SSB"
                            "<FREQ:6>14.250<CNTY:11>MD,Nowhere'<QSL_Sent:1>Y<EOR>";
    const clsADIF::Result r = import(kTwo + more, false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, 4);

    EXPECT_EQ(rows(QStringLiteral("SELECT d.[MRC ID], q.[Call], s.[MRC Sent Date], s.[MRC Returned Date], s.[Sent Via] FROM [MRC - Data] d "
                                  "JOIN [QSO - Master] q ON q.[QSO ID] = d.[QSO ID] JOIN [MRC - Status] s ON s.[MRC ID] = d.[MRC ID]")),
              QStringList{"100001|W2DEF|2019-03-08|2019-03-15|QSL"});
    // CW with a two-digit report and SSB with three digits: the report does not fit the mode.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call], [RST - His], [RST - Mine], [Date], [Time], [Band] FROM [QSO - Master] ORDER BY [QSO ID]")),
              (QStringList{"W2DEF|59|57|2019-03-01|12:00:00|20", "N3GHI|599|579|2019-03-02|13:00:00|40",
                           "KD4XYZ|0|0|2019-03-03|14:00:00|20", "X'); DROP TABLE [QSO  M|0|0|2019-03-04|15:00:00|20"}));
    const QStringList problems = rows(QStringLiteral("SELECT q.[Call], p.[Problem Type], p.[Problem Data], p.[Source] FROM [QSO - Problems] p "
                                                     "JOIN [QSO - Master] q ON q.[QSO ID] = p.[QSO ID] ORDER BY p.rowid"));
    // A call that cannot be read safely is stored as written, never cut, with a problem.
    const QString odd = QStringLiteral("X'); DROP TABLE [QSO  M");
    EXPECT_TRUE(problems.contains(odd + QStringLiteral("|Bad His County|MD Nowhere'|test.adi"))) << problems.join('\n').toStdString();
    EXPECT_TRUE(problems.contains(odd + QStringLiteral("|Bad Call|") + odd + QStringLiteral("|test.adi")));
    EXPECT_TRUE(problems.contains(QStringLiteral("KD4XYZ|New Call|KD4XYZ|test.adi")));
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]")), QStringList{"2"});
    EXPECT_EQ(rows(QStringLiteral("SELECT [My State], [My County] FROM [Temp - QSOs] WHERE [Record ID] = 1")), QStringList{"IA|O'Brien"});
}

TEST_F(AdifImportTest, ReportNotFittingTheModeIsAProblemAndStoredAsZero)
{
    const clsADIF::Result r = import("<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1200<BAND:3>40M<MODE:2>CW<FREQ:5>7.030<RST_SENT:2>59"
                                     "<RST_RCVD:3>599<CNTY:13>MD,Montgomery<EOR>",
                                     false);
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(rows(QStringLiteral("SELECT [RST - His], [RST - Mine] FROM [QSO - Master]")), QStringList{"0|599"});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Problem Type], [Problem Data] FROM [QSO - Problems]")), QStringList{"Bad His RST|CW 59"});
}

// A field whose text is bad in two records and good in one between them.
struct RepeatedBadValue {
    const char* field;
    const char* bad;
    const char* good;
    const char* problem; // type and data
};

class RepeatedBadValueTest : public AdifImportTest, public ::testing::WithParamInterface<RepeatedBadValue>
{
};

// Every QSO that holds a bad text gets its own problem, however many rows before held the same
// text; the good text between them is stored as it checks.
TEST_P(RepeatedBadValueTest, IsAProblemOfEveryQsoThatHoldsIt)
{
    const RepeatedBadValue& c = GetParam();
    auto record = [&](const char* call, const char* date, const char* time, const char* value) {
        QList<std::pair<QByteArray, QByteArray>> fields = {{"CALL", call},     {"QSO_DATE", date}, {"TIME_ON", time},  {"BAND", "20M"},
                                                           {"MODE", "SSB"},    {"FREQ", "14.250"}, {"RST_SENT", "59"}, {"RST_RCVD", "57"},
                                                           {"CNTY", "MD,Montgomery"}};
        QByteArray text;
        for (auto& [name, data] : fields) {
            if (name == c.field)
                data = value;
            text += "<" + name + ":" + QByteArray::number(data.size()) + ">" + data;
        }
        return text + "<EOR>\r\n";
    };
    const clsADIF::Result r = import(record("W2DEF", "20190301", "1200", c.bad) + record("N3GHI", "20190301", "1300", c.good)
                                         + record("W2DEF", "20190302", "1400", c.bad),
                                     false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, 3);
    EXPECT_EQ(rows(QStringLiteral("SELECT q.[Call] || ' ' || q.[Date] || ' ' || p.[Problem Type] || ' ' || p.[Problem Data] "
                                  "FROM [QSO - Problems] p JOIN [QSO - Master] q ON q.[QSO ID] = p.[QSO ID] ORDER BY p.rowid")),
              (QStringList{QStringLiteral("W2DEF %1 %2").arg(QLatin1String(std::strcmp(c.field, "QSO_DATE") == 0 ? "3000-01-01" : "2019-03-01"),
                                                            QLatin1String(c.problem)),
                           QStringLiteral("W2DEF %1 %2").arg(QLatin1String(std::strcmp(c.field, "QSO_DATE") == 0 ? "3000-01-01" : "2019-03-02"),
                                                            QLatin1String(c.problem))}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Band], [Mode], [Frequency], [RST - His], [Time], [Date] FROM [QSO - Master] WHERE [Call] = 'N3GHI'")),
              QStringList{"20|SSB|14.25|59|13:00:00|2019-03-01"});
}

INSTANTIATE_TEST_SUITE_P(Fields, RepeatedBadValueTest,
                         ::testing::Values(RepeatedBadValue{"BAND", "99X", "20M", "Bad Band 99X"},
                                           RepeatedBadValue{"MODE", "ZZZ", "SSB", "Bad Mode ZZZ"},
                                           RepeatedBadValue{"FREQ", "abc", "14.250", "Bad Frequency abc"},
                                           RepeatedBadValue{"RST_SENT", "0", "59", "Bad His RST 0"},
                                           RepeatedBadValue{"TIME_ON", "2561", "1300", "Bad Time 25:61"},
                                           RepeatedBadValue{"QSO_DATE", "20990101", "20190301", "Bad Date 2099-01-01"}));

TEST_F(AdifImportTest, OwnCountyThatCannotBeResolvedIsToldWithItsApostrophe)
{
    clsADIF adif(session(), progress);
    setUpImport(adif);
    // Prince George's is a Maryland county, not a Virginia one.
    adif.settings().myState = QStringLiteral("VA");
    adif.settings().myCounty = QStringLiteral("Prince George's");
    adif.settings().myCountyId = Ids::NoCounty;
    t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
    t.prompt().expectTell(QStringLiteral("ERROR! Could not find County ID for your own county of 2 QSO(s); they are kept with county 9999 "
                                         "as Bad My County problems:\nPrince George's, VA: 2 QSO(s)"));
    const clsADIF::Result r = adif.Import(writeFile(kTwo));
    ASSERT_TRUE(r.completed);
    EXPECT_EQ(rows(QStringLiteral("SELECT DISTINCT [Problem Type], [Problem Data] FROM [QSO - Problems] WHERE [Problem Type] = 'Bad My County'")),
              QStringList{"Bad My County|VA Prince George's"});
}

// Own counties that cannot be resolved are told once, at the import's end: each pair once with
// its QSOs, in the order the file names them, and the same list in the error file.
TEST_F(AdifImportTest, UnresolvedOwnCountiesAreToldInOneNotice)
{
    QByteArray file;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        const QByteArray county = "MD,Nowhere " + QByteArray::number(i);
        const int qsos = i % 3 == 0 ? 2 : 1;
        for (int k = 0; k < qsos; ++k)
            file += "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>" + QTime(10, 0).addSecs(60 * (2 * i + k)).toString(QStringLiteral("HHmm")).toLatin1()
                    + "<BAND:3>20M<MODE:3>SSB<CNTY:13>MD,Montgomery<MY_CNTY:" + QByteArray::number(county.size()) + ">" + county + "<EOR>\r\n";
        expected << QStringLiteral("Nowhere %1, MD: %2 QSO(s)").arg(i).arg(qsos);
    }
    clsADIF adif(session(), progress);
    setUpImport(adif);
    t.prompt().allowAnyTell();
    t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
    const clsADIF::Result r = adif.Import(writeFile(file));
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, 54);

    QStringList notices;
    for (const ScriptedPrompt::Shown& shown : t.prompt().shown())
        if (shown.kind == QLatin1String("tell"))
            notices << shown.text;
    ASSERT_EQ(notices.size(), 1) << notices.join(QStringLiteral("\n--\n")).left(2000).toStdString();
    const QString heading = QStringLiteral("ERROR! Could not find County ID for your own county of 54 QSO(s); they are kept with county 9999 "
                                           "as Bad My County problems:");
    EXPECT_EQ(notices[0], heading + QLatin1Char('\n') + expected.join(QLatin1Char('\n')));
    QFile errors(adif.errorFilePath());
    ASSERT_TRUE(errors.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(errors.readAll()).contains(heading + QStringLiteral("\r\n") + expected.join(QStringLiteral("\r\n"))));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Problems] WHERE [Problem Type] = 'Bad My County'")), QStringList{"54"});
}

// A county with its own state keeps it when MY_STATE, written after it as an alphabetical export
// writes its fields, names another: the QSO is stored with the county's state and the user sees
// a problem naming both.
TEST_F(AdifImportTest, AnOwnCountyKeepsItsStateAndAnotherMyStateIsAProblem)
{
    const QByteArray rec = "<call:5>W2DEF<cnty:13>MD,Montgomery<mode:3>SSB<band:3>20m<qso_date:8>20190301";
    const clsADIF::Result r = import(rec + "<my_cnty:13>MD,Montgomery<my_state:2>VA<time_on:4>1200<eor>\r\n"
                                         + rec + "<my_cnty:13>MD,Montgomery<my_state:2>MD<time_on:4>1300<eor>\r\n"
                                         + rec + "<my_state:2>VA<my_cnty:13>MD,Montgomery<time_on:4>1400<eor>\r\n",
                                     false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [Time], [County ID - Mine] FROM [QSO - Master] ORDER BY [Time]")),
              (QStringList{"12:00:00|1180", "13:00:00|1180", "14:00:00|1180"}));
    EXPECT_EQ(rows(QStringLiteral("SELECT q.[Time], p.[Problem Type], p.[Problem Data] FROM [QSO - Problems] p "
                                  "JOIN [QSO - Master] q ON q.[QSO ID] = p.[QSO ID] WHERE p.[Problem Type] = 'Bad My County' ORDER BY q.[Time]")),
              (QStringList{"12:00:00|Bad My County|MD Montgomery (MY_STATE VA)", "14:00:00|Bad My County|MD Montgomery (MY_STATE VA)"}));
}

// The problems not yet fixed stay through later imports while their QSOs are in the log; a New
// Import, which empties the log, takes them with their QSOs.
TEST_F(AdifImportTest, OpenProblemsOutliveAnAppendAndGoWithANewImport)
{
    QByteArray fifteen;
    for (int i = 0; i < 15; ++i)
        fifteen += "<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>" + QByteArray::number(1000 + i)
                   + "<BAND:3>20M<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59<RST_RCVD:2>57<CNTY:10>MD,Nowhere<EOR>\r\n";
    const QString problems = QStringLiteral("SELECT [Problem Type], count(*) FROM [QSO - Problems] GROUP BY [Problem Type] ORDER BY 1");
    ASSERT_TRUE(import(fifteen, false, nullptr, true).completed);
    ASSERT_EQ(rows(problems), QStringList{"Bad His County|15"});

    // Nothing new: every record is already in the log.
    const clsADIF::Result again = import(fifteen, false);
    ASSERT_TRUE(again.completed);
    EXPECT_EQ(again.newQsos, 0);
    EXPECT_EQ(rows(problems), QStringList{"Bad His County|15"});

    // One new QSO with a problem of its own: added beside them.
    const clsADIF::Result more = import("<CALL:5>W2DEF<QSO_DATE:8>20190302<TIME_ON:4>1200<BAND:4>abcm<MODE:3>SSB<FREQ:6>14.250<RST_SENT:2>59"
                                           "<RST_RCVD:2>57<CNTY:13>MD,Montgomery<EOR>",
                                           false);
    ASSERT_TRUE(more.completed);
    EXPECT_EQ(more.newQsos, 1);
    EXPECT_EQ(rows(problems), (QStringList{"Bad Band|1", "Bad His County|15"}));

    // A New Import replaces the log and its problems.
    ASSERT_TRUE(import(kTwo, false, nullptr, true).completed);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Master]")), QStringList{"2"});
    EXPECT_EQ(rows(problems), QStringList{});
}

TEST_F(AdifImportTest, FailureOrCancelRollsBackEverythingButTheStaging)
{
    ASSERT_TRUE(import(kTwo, false).completed);
    const QByteArray other = "<CALL:5>W2DEF<QSO_DATE:8>20200301<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<CNTY:13>MD,Montgomery"
                             "<QSL_Rcvd:1>Y<APP_ZELOR_Logger_QRP:3>Yes<EOR><CALL:6>AB1NEW<QSO_DATE:8>20200302<TIME_ON:4>1200<EOR>";
    const QStringList before = dump();

    for (int failAt : {6, 7, 9}) {
        clsADIF adif(session(), progress);
        setUpImport(adif);
        adif.setNewImport(failAt == 9);
        adif.setBeforePhase([failAt](int phase) {
            if (phase == failAt)
                throw std::runtime_error("disk full");
        });
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::Yes);
        t.prompt().expectTell(QStringLiteral("disk full"));
        const clsADIF::Result r = adif.Import(writeFile(other));
        EXPECT_FALSE(r.completed);
        EXPECT_EQ(dump(), before) << failAt;
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [Temp - QSOs]")), QStringList{"2"});
    }

    CancelAtPhase cancelling(10);
    const clsADIF::Result r = import(other, true, &cancelling, false, [&] {
        t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
        t.prompt().expectTell(QStringLiteral("cancelled"));
    });
    EXPECT_TRUE(r.cancelled);
    EXPECT_EQ(dump(), before);
}

// Cancels once the first QSO is posted to the books.
class CancelWhilePosting : public NullProgressReporter
{
public:
    void setTask(const QString& text) override
    {
        NullProgressReporter::setTask(text);
        if (text.startsWith(QLatin1String("Posting QSO 1 of ")))
            requestCancel();
    }
};

// The posting reads the stations an import adds into the directory in memory: they stay there
// once the import is committed, and go with an import cancelled after that read.
TEST_F(AdifImportTest, TheDirectoryInMemoryHoldsTheAddedStationsOnlyOnceTheImportIsCommitted)
{
    const QByteArray file = "<CALL:6>AB1NEW<QSO_DATE:8>20200302<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>"
                            "<CALL:5>W2DEF<QSO_DATE:8>20200303<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>";
    CancelWhilePosting cancelling;
    const clsADIF::Result cancelled = import(file, true, &cancelling, false, [&] {
        t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
        t.prompt().expectTell(QStringLiteral("cancelled"));
    });
    ASSERT_TRUE(cancelled.cancelled);
    EXPECT_FALSE(CountyHunterDirectory::of(session()).directory().contains(QStringLiteral("AB1NEW")));
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().contains(QStringLiteral("W2DEF")));

    const clsADIF::Result r = import(file, true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().contains(QStringLiteral("AB1NEW")));
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Current Call] = 'AB1NEW'")), QStringList{"1"});
}

// Keeps the phases' captions in order, with how many questions had been asked by then.
class PhaseLog : public CancelAtPhase
{
public:
    PhaseLog(int cancelAt, const ScriptedPrompt& prompt)
        : CancelAtPhase(cancelAt), m_prompt(prompt)
    {
    }
    void setTaskCaption(const QString& text) override
    {
        int asked = 0;
        for (const auto& shown : m_prompt.shown())
            asked += shown.kind == QLatin1String("ask") ? 1 : 0;
        phases << QStringLiteral("%1 after %2 questions").arg(text).arg(asked);
        CancelAtPhase::setTaskCaption(text);
    }
    QStringList phases;

private:
    const ScriptedPrompt& m_prompt;
};

TEST_F(AdifImportTest, TheBooksQuestionComesBeforeTheLogIsWrittenAndNotForAFileWithoutRecords)
{
    PhaseLog phases(0, t.prompt());
    ASSERT_TRUE(import(kTwo, true, &phases).completed);
    ASSERT_GE(phases.phases.size(), 2);
    EXPECT_EQ(phases.phases.at(0), QStringLiteral("Phase 1 of 10: after 0 questions"));
    // The first phase after the staging is in the import's transaction: asked before it.
    EXPECT_TRUE(phases.phases.at(1).endsWith(QLatin1String(" after 1 questions"))) << phases.phases.at(1).toStdString();
    EXPECT_FALSE(rows(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master]")).isEmpty());

    // A file that gives no record has nothing to post: no question (the scripted prompt fails
    // the test on any question it was not told of).
    clsADIF adif(session(), progress);
    setUpImport(adif);
    t.prompt().allowAnyTell();
    const clsADIF::Result r = adif.Import(writeFile("<ADIF_VER:5>3.1.0<EOH>\n"));
    EXPECT_EQ(r.newQsos, 0);
}

// A file that gives no record is refused before anything is deleted, New Import or not: the
// log stays as it was and the message says why.
TEST_F(AdifImportTest, AFileWithoutARecordIsRefusedAndTheLogKeptAsItWas)
{
    ASSERT_TRUE(import(kTwo, false).completed);
    const QStringList before = dump();
    const struct {
        const char* name;
        QByteArray text;
        const char* told;
    } cases[] = {
        {"not ADIF at all", "Call,Date,Band\r\nW2DEF,2019-03-01,20m\r\n", "holds no ADIF record that can be read"},
        {"empty", "", "holds no ADIF record that can be read"},
        {"a header only", "<ADIF_VER:5>3.1.0<EOH>\n", "holds no ADIF record that can be read"},
        {"only a record that cannot be read", "<CALL:x>W2DEF<EOR>\n", "1 record(s) could not be read; see the error file."},
    };
    for (const auto& c : cases) {
        for (const bool newImport : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (newImport ? ", new" : ", append"));
            clsADIF adif(session(), progress);
            setUpImport(adif);
            adif.setNewImport(newImport);
            t.prompt().allowAnyTell(false);
            t.prompt().expectTell(QLatin1String(c.told));
            const clsADIF::Result r = adif.Import(writeFile(c.text));
            t.prompt().verify();
            EXPECT_FALSE(r.completed);
            EXPECT_EQ(r.newQsos, 0);
            EXPECT_EQ(dump(), before);
        }
    }
}

TEST_F(AdifImportTest, ACancelInPhaseSevenStopsThereAndRollsBack)
{
    const QStringList before = dump();
    PhaseLog phases(7, t.prompt());
    const clsADIF::Result r = import(kTwo, true, &phases, false, [&] {
        t.prompt().expectAsk(QStringLiteral("Do you really want to terminate this process??"), Prompt::Yes);
        t.prompt().expectTell(QStringLiteral("cancelled"));
    });
    EXPECT_TRUE(r.cancelled);
    ASSERT_FALSE(phases.phases.isEmpty());
    EXPECT_TRUE(phases.phases.last().startsWith(QLatin1String("Phase 7 of 10:"))) << phases.phases.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(dump(), before);
}

TEST_F(AdifImportTest, NewImportEmptiesTheLogButKeepsCallsTheTeamMateUses)
{
    ASSERT_TRUE(import(kTwo + "<CALL:6>AB1NEW<QSO_DATE:8>20190305<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<EOR>"
                              "<CALL:6>AB2NEW<QSO_DATE:8>20190305<TIME_ON:4>1300<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<EOR>",
                       false)
                    .completed);
    const QString newId1 = rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'AB1NEW'")).value(0);
    const QString newId2 = rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'AB2NEW'")).value(0);
    ASSERT_FALSE(newId1.isEmpty());
    ASSERT_FALSE(newId2.isEmpty());
    db().exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) VALUES (1)"));
    db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (2)"));
    const QString book = BookCatalogue::TableOf(QStringLiteral("20 Meters"));
    ASSERT_TRUE(db().tableExists(book));
    db().exec(QStringLiteral("INSERT INTO ") + SqliteDatabase::quoteIdentifier(book) + QStringLiteral(" ([County ID], [QSO ID]) VALUES (?, 1)"),
              {Ids::MdMontgomery});

    // The team mate's log uses the first added call.
    FixtureBuilder(t).createLog(QStringLiteral("W9MATE"));
    session().setTeamMateCall(QStringLiteral("W9MATE"));
    session().logDb(QStringLiteral("W9MATE")).exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'AB1NEW', ?)"),
                                                   {newId1.toLongLong()});

    const clsADIF::Result r = import("<CALL:5>W2DEF<QSO_DATE:8>20200101<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<EOR>", false, nullptr,
                                     true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID], [Call] FROM [QSO - Master]")), QStringList{"1|W2DEF"});
    for (const QString& table : {QStringLiteral("MRC - Data"), QStringLiteral("MRC - Status"), QStringLiteral("QSO - Big Rig"),
                                 QStringLiteral("QSO - QRP"), QStringLiteral("QSO - Contest"), book})
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM ") + SqliteDatabase::quoteIdentifier(table)), QStringList{"0"})
            << table.toStdString();
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Call ID] = ?"), {newId1}), QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Call ID] = ?"), {newId2}), QStringList{"0"});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Call ID] = ?"), {Ids::BobCallId}), QStringList{"1"});
}

// The user made offline by the new-user steps has an added station (Call ID from 100000 up), as
// may the team mate; a New Import keeps both rows as they were, and every station the user
// gave a name, and gives the new calls Call IDs of their own.
TEST_F(AdifImportTest, ANewImportKeepsTheUsersAndTheTeamMatesStations)
{
    db().exec(QStringLiteral("UPDATE [County Hunters] SET [Call ID] = 100005 WHERE [Call ID] = ?"), {Ids::AliceCallId});
    session().setCurrentCallId(100005);
    FixtureBuilder::addCountyHunter(db(), 100006, QStringLiteral("W9MATE"), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    FixtureBuilder(t).createLog(QStringLiteral("W9MATE"));
    session().setTeamMateCall(QStringLiteral("W9MATE"));
    // A station an earlier import added that nothing uses any more.
    FixtureBuilder::addCountyHunter(db(), 100007, QStringLiteral("KN0OLD"), QString(), QStringLiteral("IA"), QStringLiteral("Osceola"));
    const QString stations = QStringLiteral("SELECT * FROM [County Hunters] WHERE [Call ID] IN (100000, 100005, 100006) ORDER BY [Call ID]");
    const QStringList before = rows(stations);
    ASSERT_EQ(before.size(), 3);

    for (const bool newImport : {true, false}) {
        SCOPED_TRACE(newImport ? "new" : "append");
        const clsADIF::Result r = import("<CALL:5>KN0XX<QSO_DATE:8>20200101<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250"
                                         "<CNTY:13>MD,Montgomery<EOR>",
                                         false, nullptr, newImport);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(rows(stations), before);
        const QStringList kn0xx = rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'KN0XX'"));
        ASSERT_EQ(kn0xx.size(), 1);
        EXPECT_FALSE(QStringList({"100000", "100005", "100006"}).contains(kn0xx.first()));
        EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [Call] = 'KN0XX'")), kn0xx);
        EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Current Call] = 'KN0OLD'")), QStringList{"0"});
    }
}

// A New Import empties the log; of the added stations its QSOs used, those another log uses or a
// previous call or a team names stay with their Call IDs, the other logs' QSOs name the calls they
// named, and a new call gets a Call ID above every one given.
TEST_F(AdifImportTest, ANewImportLeavesTheStationsOtherRowsAndLogsHold)
{
    HeldStations::make(t);
    const QStringList others = HeldStations::otherLogs(session());
    const clsADIF::Result r = import("<CALL:6>AB1NEW<QSO_DATE:8>20200101<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250"
                                     "<CNTY:13>MD,Montgomery<EOR>",
                                     false, nullptr, true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(HeldStations::otherLogs(session()), others);
    EXPECT_EQ(HeldStations::stations(db()), HeldStations::kept);
    EXPECT_GT(rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'AB1NEW'")).value(0).toLongLong(), 100015);
}

TEST_F(AdifImportTest, EachCallGetsTheStationOfItsLookUpCallAndANewCallIsAddedOnce)
{
    // More distinct calls than the directory is asked about at once, so the last ones are
    // resolved in a later batch than the first.
    QByteArray text;
    auto record = [&](const QByteArray& call, int minute) {
        text += "<CALL:" + QByteArray::number(call.size()) + ">" + call + "<QSO_DATE:8>20190301<TIME_ON:4>"
                + QTime(0, 0).addSecs(minute * 60).toString(QStringLiteral("HHmm")).toUtf8()
                + "<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<CNTY:13>MD,Montgomery<EOR>\n";
    };
    constexpr int kNew = 2003;
    for (int i = 0; i < kNew; ++i)
        record("KN" + QByteArray::number(i) + "X", i % 1400);
    // Both sides of a "/" and either case name the same new station; W2DEF/M is Bob, mobile.
    record("AB/CDEFG", 1);
    record("cdefg", 2);
    record("ab/cdefg", 3);
    record("W2DEF/M", 4);
    record("K5/N3GHI", 5);

    const clsADIF::Result r = import(text, false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.newQsos, kNew + 5);
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [QSO - Master] q JOIN [County Hunters] ch ON ch.[Call ID] = q.[Call ID] "
                                  "WHERE ch.[Current Call] = q.[Call] COLLATE BINARY AND q.[Call] LIKE 'KN%X'")),
              QStringList{QString::number(kNew)});
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) FROM [County Hunters] WHERE [Current Call] = 'CDEFG'")), QStringList{"1"});
    const QString cdefg = rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'CDEFG'")).value(0);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call], [Call ID] FROM [QSO - Master] WHERE [Call] NOT LIKE 'KN%X' ORDER BY [Time]")),
              (QStringList{"AB/CDEFG|" + cdefg, "cdefg|" + cdefg, "ab/cdefg|" + cdefg, "W2DEF|" + QString::number(Ids::BobCallId),
                           "K5/N3GHI|" + QString::number(Ids::CarolCallId)}));
    // The added stations are numbered one after another, and the last of them is kept as the
    // highest Call ID given, so none of those IDs is given again.
    EXPECT_EQ(rows(QStringLiteral("SELECT count(*) = max([Call ID]) - min([Call ID]) + 1 FROM [County Hunters] WHERE [Call ID] >= 100000")),
              QStringList{"1"});
    EXPECT_EQ(rows(QStringLiteral("SELECT max([Highest Call ID]) FROM [Call IDs - Given]")),
              rows(QStringLiteral("SELECT max([Call ID]) FROM [County Hunters]")));
}

// The books take the new QSOs in the order of the day as posting reads it, which is not always
// the order of their QSO IDs: a time that cannot be read is numbered by its text but kept, and
// posted, as midnight, so the county goes to that QSO and not to the one numbered before it.
TEST_F(AdifImportTest, TheBooksTakeTheNewQsosInTheDaysOrderNotInTheOrderOfTheirIds)
{
    const BookCatalogue::Book* twenty = nullptr;
    for (const BookCatalogue::Book& b : BookCatalogue::all())
        if (b.rule == BookCatalogue::Rule::Band && b.name.trimmed() == QLatin1String("20 Meters"))
            twenty = &b;
    ASSERT_NE(twenty, nullptr);
    {
        Transaction tx(db());
        CreateBookTableOfShape(db(), twenty->table, twenty->shape);
        AddBookListRow(db(), twenty->name, 1);
        tx.commit();
    }
    BookLists::LoadSessionBookLists(session());
    AwardBookState::of(session()).filter().LoadFilters(session());

    const clsADIF::Result r = import("<CALL:5>W2DEF<QSO_DATE:8>20190301<TIME_ON:4>1000<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n"
                                     "<CALL:5>N3GHI<QSO_DATE:8>20190301<TIME_ON:3>930<BAND:3>20m<MODE:3>SSB<CNTY:13>MD,Montgomery<EOR>\r\n",
                                     true);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    ASSERT_EQ(r.newQsos, 2);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call], [Time] FROM [QSO - Master] ORDER BY [QSO ID]")),
              (QStringList{QStringLiteral("W2DEF|10:00:00"), QStringLiteral("N3GHI|00:00:00")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT b.[County ID], q.[Call] FROM %1 AS b INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID]")
                       .arg(SchemaNames::QuoteTableName(twenty->table))),
              QStringList{QString::number(Ids::MdMontgomery) + QStringLiteral("|N3GHI")});
}

// New QSOs are numbered by date, time, his county and my county (by their IDs), QSOs alike in
// all four in the file's order; new calls are numbered in the order of the calls without regard
// to case. A record without a time comes before one at midnight.
TEST_F(AdifImportTest, NewQsosAndNewCallsAreNumberedInTheirOrderWithTiesInTheFilesOrder)
{
    struct Record {
        const char* call;
        const char* date;
        const char* time; // "" for none
        const char* county;
    };
    const struct {
        const char* name;
        std::vector<Record> records;
        QStringList qsos; // the calls by QSO ID
        QStringList newCalls; // the directory's new calls by Call ID
    } cases[] = {
        {"same moment and counties, file order",
         {{"W2DEF", "20190301", "1200", "MD,Montgomery"}, {"N3GHI", "20190301", "1200", "MD,Montgomery"}},
         {"W2DEF", "N3GHI"},
         {}},
        {"same moment and counties, other file order",
         {{"N3GHI", "20190301", "1200", "MD,Montgomery"}, {"W2DEF", "20190301", "1200", "MD,Montgomery"}},
         {"N3GHI", "W2DEF"},
         {}},
        {"his county by its ID, not its name",
         {{"W2DEF", "20190301", "1200", "VA,Fairfax"}, {"N3GHI", "20190301", "1200", "MD,Montgomery"}},
         {"N3GHI", "W2DEF"},
         {}},
        {"date, then time; no time first",
         {{"W2DEF", "20190302", "0000", "MD,Montgomery"}, {"N3GHI", "20190302", "", "MD,Montgomery"}, {"K1ABC", "20190301", "2359", "MD,Montgomery"}},
         {"K1ABC", "N3GHI", "W2DEF"},
         {}},
        {"new calls by call without regard to case",
         {{"KN2B", "20190301", "1200", "MD,Montgomery"}, {"kn1a", "20190302", "1200", "MD,Montgomery"}, {"Kn3c", "20190303", "1200", "MD,Montgomery"}},
         {"KN2B", "kn1a", "Kn3c"},
         {"KN1A", "KN2B", "KN3C"}},
    };
    for (const auto& c : cases) {
        QByteArray text;
        for (const Record& r : c.records) {
            const QByteArray call(r.call), time(r.time), county(r.county);
            text += "<CALL:" + QByteArray::number(call.size()) + ">" + call + "<QSO_DATE:8>" + r.date
                    + (time.isEmpty() ? QByteArray() : "<TIME_ON:4>" + time) + "<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<CNTY:"
                    + QByteArray::number(county.size()) + ">" + county + "<EOR>\n";
        }
        const clsADIF::Result r = import(text, false, nullptr, true);
        ASSERT_TRUE(r.completed) << c.name << r.error.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT [Call] FROM [QSO - Master] ORDER BY [QSO ID]")), c.qsos) << c.name;
        // The set's own added station, KD4XYZ, has a name: a New Import keeps it.
        EXPECT_EQ(rows(QStringLiteral("SELECT upper([Current Call]) FROM [County Hunters] WHERE [Call ID] > ? ORDER BY [Call ID]"), {Ids::DaveCallId}),
                  c.newCalls)
            << c.name;
    }
}

TEST_F(AdifImportTest, ACardIsNeverSentAfterItCameBack)
{
    // A QSO of 2024-01-22 with card data as loggers and LoTW write it: the card's dates.
    struct Case { const char* fields; const char* sent; const char* returned; };
    for (const Case& c : {Case{"<QSL_RCVD:1>Y<QSLRDATE:8>20240123", "2024-01-23", "2024-01-23"},    // LoTW: back the next day
                          Case{"<QSL_RCVD:1>Y<QSLRDATE:8>20240201", "2024-01-29", "2024-02-01"},    // back after a week
                          Case{"<QSL_RCVD:1>Y", "2024-01-29", "2024-02-05"},
                          Case{"<QSL_SENT:1>Y", "2024-01-29", ""},
                          Case{"<QSL_SENT:1>Y<QSLSDATE:8>20240210<QSL_RCVD:1>Y<QSLRDATE:8>20240205", "2024-02-05", "2024-02-05"}}) {
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        const clsADIF::Result r = import(QByteArray("<CALL:5>W2DEF<QSO_DATE:8>20240122<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250"
                                                    "<CNTY:13>MD,Montgomery") + c.fields + "<EOR>",
                                         false);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT [MRC Sent Date], COALESCE([MRC Returned Date], '') FROM [MRC - Status]")),
                  QStringList{QLatin1String(c.sent) + QLatin1Char('|') + QLatin1String(c.returned)})
            << c.fields;
    }
}

TEST_F(AdifImportTest, ImportedCardsAreNumberedOnFromTheLogsLastQslCard)
{
    // QSL card 100003 of the log, whole or as QSO rows only (its status row lost); MRC card 7.
    for (const bool withStatus : {true, false}) {
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Data]"));
        db().exec(QStringLiteral("DELETE FROM [MRC - Status]"));
        db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (100003, 900), (7, 901)"));
        if (withStatus)
            db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [Sent Via]) VALUES (100003, 'QSL'), (7, 'MRC')"));
        const clsADIF::Result r = import("<CALL:5>W2DEF<QSO_DATE:8>20240122<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250"
                                         "<CNTY:13>MD,Montgomery<QSL_SENT:1>Y<EOR>",
                                         false);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [Sent Via] FROM [MRC - Status] WHERE [MRC ID] > 100003")),
                  QStringList{"100004|QSL"})
            << "with status row: " << withStatus;
    }
}

// Files as other programs write them, each imported whole with the counts it should give.
struct OutsideFile {
    const char* name;
    QByteArray text;
    qint64 staged;
    qint64 newQsos;
    int unreadable;
    const char* problems; // problem types and data found, in order, joined by "; "
    const char* qsos;     // call, mode, band, County ID of each new QSO, by time
};

class OutsideFileTest : public AdifImportTest, public ::testing::WithParamInterface<OutsideFile>
{
};

TEST_P(OutsideFileTest, ImportsWithTheCountsItShould)
{
    const OutsideFile& f = GetParam();
    const clsADIF::Result r = import(f.text, false);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.stagedRows, f.staged);
    EXPECT_EQ(r.newQsos, f.newQsos);
    EXPECT_EQ(r.malformedRecords, f.unreadable);
    EXPECT_EQ(rows(QStringLiteral("SELECT [Problem Type] || ' ' || [Problem Data] FROM [QSO - Problems] ORDER BY rowid")).join(QStringLiteral("; ")),
              QString::fromUtf8(f.problems));
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call] || ' ' || [Mode] || ' ' || trim([Band]) || ' ' || [County ID] FROM [QSO - Master] "
                                  "ORDER BY [Date], [Time]"))
                  .join(QStringLiteral("; ")),
              QString::fromUtf8(f.qsos));
}

INSTANTIATE_TEST_SUITE_P(
    Files, OutsideFileTest,
    ::testing::Values(
        // A QSL service's download: lower-case tags, a header of its own, comments and names
        // holding "<", a value with a line break, the state after the county, LoTW's Alaska
        // borough and the renamed SD county.
        OutsideFile{"QslServiceDownload",
                    "ARRL Logbook of the World Status Report\n"
                    "Generated at 2024-02-01 10:00:00 for k1abc <k1abc@example.org>\n"
                    "<programid:4>LoTW\n<app_lotw_lastqsl:19>2024-02-01 09:00:00\n<eoh>\n\n"
                    "<call:5>W2DEF\n<band:3>20m\n<freq:8>14.25000\n<mode:3>SSB\n<qso_date:8>20240122\n<time_on:6>120000\n"
                    "<qsl_rcvd:1>Y\n<qslrdate:8>20240123\n<state:2>SD\n<cnty:10>SD,SHANNON\n"
                    "<comment:22>Thanks! I <3 mobiles..\n<name:7>Bob <K>\n<eor>\n\n"
                    "<call:5>N3GHI\n<band:3>40m\n<freq:5>7.188\n<mode:3>SSB\n<qso_date:8>20240123\n<time_on:6>130000\n"
                    "<qsl_rcvd:1>N\n<state:2>AK\n<cnty:9>AK,Juneau\n<address:19>1 Main St\r\nAnywhere\n<eor>\n\n"
                    "<call:5>K1ABC\n<band:3>17m\n<freq:6>18.136\n<mode:3>SSB\n<qso_date:8>20240124\n<time_on:6>140000\n"
                    "<cnty:25>Prince Georges County, MD\n<eor>\n",
                    // No reports in the file: each QSO has the problems of a missing report.
                    3, 3, 0, "Bad His RST  ; Bad My RST  ; Bad His RST  ; Bad My RST  ; Bad His RST  ; Bad My RST  ",
                    "W2DEF SSB 20 2390; N3GHI SSB 40 1; K1ABC SSB 17 1181"},
        // A contest logger's file: MODE MFSK with SUBMODE FT4, FT8, grid squares, contest
        // fields, a call with a prefix, a two-call team and counties with their kind.
        OutsideFile{"ContestLogger",
                    "<ADIF_VER:5>3.1.4 <PROGRAMID:10>ContestLog <EOH>\r\n"
                    "<CALL:5>W2DEF <QSO_DATE:8>20240301 <TIME_ON:4>0100 <BAND:3>20M <FREQ:9>14.080000 <MODE:4>MFSK <SUBMODE:3>FT4 "
                    "<GRIDSQUARE:4>EN12 <MY_GRIDSQUARE:6>EN22ab <RST_SENT:3>-05 <RST_RCVD:3>+02 <CONTEST_ID:9>QSO-PARTY "
                    "<STATE:2>MD <CNTY:17>Montgomery County <EOR>\r\n"
                    "<CALL:5>N3GHI <QSO_DATE:8>20240301 <TIME_ON:4>0102 <BAND:3>40M <FREQ:8>7.074000 <MODE:3>FT8 "
                    "<GRIDSQUARE:4>FM18 <CNTY:10>VA,Fairfax <STX:3>001 <SRX:3>010 <EOR>\r\n"
                    "<CALL:10>VP2M/W2DEF <QSO_DATE:8>20240301 <TIME_ON:4>0104 <BAND:3>15M <FREQ:6>21.074 <MODE:3>FT8 "
                    "<STATE:2>DX <EOR>\r\n"
                    "<CALL:11>K1ABC/N3GHI <QSO_DATE:8>20240301 <TIME_ON:4>0106 <BAND:3>20M <FREQ:6>14.074 <MODE:3>FT8 "
                    "<CNTY:17>IA,O Brien County <EOR>\r\n",
                    5, 5, 0,
                    // Reports in dB are no signal reports here; the FT8 QSOs have none.
                    "Bad His RST -05; Bad My RST 0; Bad His RST  ; Bad My RST  ; Bad His RST  ; Bad My RST  ; Bad His RST  ; "
                    "Bad My RST  ; Bad His RST  ; Bad My RST  ",
                    "W2DEF FT4 20 1180; N3GHI FT8 40 2807; VP2M/W2DEF FT8 15 0; K1ABC FT8 20 595; N3GHI FT8 20 595"},
        // A Latin-1 file from an older logger: accented names, CR line ends, one record it
        // cannot read.
        OutsideFile{"Latin1",
                    "Exported by OldLog 2.0\r<EOH>\r"
                    "<CALL:5>W2DEF<NAME:4>Jos\xE9<QSO_DATE:8>20240401<TIME_ON:4>0900<BAND:3>20M<FREQ:6>14.336<MODE:3>SSB"
                    "<RST_SENT:2>59<RST_RCVD:2>57<QTH:9>Montr\xE9" "al<CNTY:13>MD,Montgomery<EOR>\r"
                    "<CALL:5>N3GHI<NAME:8>Fran\xE7ois<QSO_DATE:8>20240401<TIME_ON:4>0910<BAND:3>40M<FREQ:5>7.188<MODE:2>CW"
                    "<RST_SENT:3>599<RST_RCVD:3>579<CNTY:10>VA,Fairfax<EOR>\r"
                    "<CALL:5>K1ABC<QSO_DATE:8>20240401<TIME_ON:x>0920<EOR>\r",
                    2, 2, 1, "",
                    "W2DEF SSB 20 1180; N3GHI CW 40 2807"}),
    [](const ::testing::TestParamInfo<OutsideFile>& info) { return std::string(info.param.name); });

// The peak a reader that holds a field whole would pass. AddressSanitizer holds freed blocks back
// for a while (its quarantine, 256 MB) and pads each one, so the same reader peaks higher there.
#if defined(__SANITIZE_ADDRESS__)
constexpr double FlatPeakMegabytes = 400;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr double FlatPeakMegabytes = 400;
#else
constexpr double FlatPeakMegabytes = 200;
#endif
#else
constexpr double FlatPeakMegabytes = 200;
#endif

// The most memory this process has held since the peak was last set back, in megabytes; -1
// where the system cannot tell.
double peakMegabytesSinceReset(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return -1;
        return 0;
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("VmHWM:\\s+(\\d+) kB")).match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toDouble() / 1024 : -1;
}

TEST_F(AdifImportTest, AFiftyMegabyteFieldIsReadInFlatMemoryAndItsErrorTextIsShort)
{
    // One field of 50 MB: declared as it is (over the longest length a field may have, so the
    // record is refused), or declared short (the rest is text between fields, passed over).
    const qint64 big = 50 << 20;
    for (const qint64 declared : {big, qint64(20)}) {
        const QString path = t.filePath(QStringLiteral("big.adi"));
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(kTwo);
            f.write("<CALL:5>W2DEF<QSO_DATE:8>20190303<TIME_ON:4>1200<COMMENT:" + QByteArray::number(declared) + ">");
            const QByteArray chunk(1 << 20, 'x');
            for (qint64 i = 0; i < big / chunk.size(); ++i)
                f.write(chunk);
            f.write("<EOR>\r\n<CALL:5>N3GHI<QSO_DATE:8>20190304<TIME_ON:4>1200<BAND:3>20m<MODE:3>SSB<FREQ:6>14.250<EOR>\r\n");
        }
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        ASSERT_GE(peakMegabytesSinceReset(true), 0) << "the peak cannot be set back here";
        clsADIF adif(session(), progress);
        setUpImport(adif);
        t.prompt().allowAnyTell();
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::No);
        const clsADIF::Result r = adif.Import(path);
        const double peak = peakMegabytesSinceReset(false);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        EXPECT_LT(peak, FlatPeakMegabytes) << declared;
        EXPECT_EQ(r.malformedRecords, declared == big ? 1 : 0);
        EXPECT_EQ(r.newQsos, declared == big ? 3 : 4);
        EXPECT_LT(QFileInfo(adif.errorFilePath()).size(), 8 * 1024) << declared;
        QFile::remove(path);
    }
}

} // namespace

} // namespace adif_import_test
