// SPDX-License-Identifier: GPL-3.0-or-later
// An ADIF file appended to a log often holds QSOs older than some the log already holds: a paper
// log typed in elsewhere, another logger's file of last month. However the QSOs came into the log,
// every book must hold the rows a Recalculate of the log makes, row for row.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/NullProgressReporter.h"
#include "transfer/clsADIF.h"
#include "BookSnapshot.h"
#include "EveryBookFixture.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTime>

#include <ostream>

namespace appended_import_books_test {

namespace {

// One record of an ADIF file.
struct Record
{
    const char* call;
    const char* county; // "ST,County"
    QDate date;
    const char* time = "1200";
    const char* band = "20";
    const char* mode = "SSB";
    const char* operationMine = "F";
    const char* operationHis = "M";
    const char* myCounty = "IA,O'Brien";
    bool cardBack = false;
};

QDate june(int day)
{
    return QDate(2024, 6, day);
}

struct Case
{
    const char* name;
    // The log's QSOs, brought in by a New Import, and the file appended to it afterwards.
    QList<Record> stored;
    QList<Record> appended;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

QByteArray field(const char* tag, const QByteArray& value)
{
    return '<' + QByteArray(tag) + ':' + QByteArray::number(value.size()) + '>' + value;
}

QByteArray adif(const QList<Record>& records)
{
    static const QHash<QByteArray, QByteArray> frequencies{
        {"20", "14.250"}, {"40", "7.200"}, {"15", "21.300"}, {"10", "28.400"}, {"80", "3.850"}};
    QByteArray text = "Made for the test\n<ADIF_VER:5>3.1.0 <EOH>\n";
    for (const Record& r : records) {
        const QByteArray mode(r.mode);
        const QByteArray report = mode == "CW" || mode == "RTTY" ? "599" : "59";
        text += field("CALL", r.call) + field("QSO_DATE", r.date.toString(QStringLiteral("yyyyMMdd")).toLatin1()) + field("TIME_ON", r.time)
                + field("BAND", QByteArray(r.band) + 'M') + field("FREQ", frequencies.value(r.band)) + field("MODE", mode)
                + field("RST_SENT", report) + field("RST_RCVD", report) + field("CNTY", r.county) + field("MY_CNTY", r.myCounty)
                + field("APP_ZELOR_Logger_Oper_Mine", r.operationMine) + field("APP_ZELOR_Logger_Oper_His", r.operationHis)
                + field("QSL_RCVD", r.cardBack ? "Y" : "N") + "<EOR>\r\n";
    }
    return text;
}

// Stations, counties, bands, modes and operations mixed, on days of their own.
QList<Record> scrambled(quint32 seed, int count)
{
    static const char* calls[] = {"W2DEF", "N3GHI", "KD4XYZ"};
    static const char* counties[] = {"VA,Fairfax", "VA,Arlington", "MD,Montgomery", "IA,Osceola"};
    static const char* bands[] = {"20", "40", "15", "10", "80"};
    static const char* modes[] = {"SSB", "CW", "RTTY", "FM"};
    static const char* operations[] = {"F", "M", "P"};
    static const char* times[] = {"0900", "1200", "1530"};
    QRandomGenerator random(seed);
    QList<Record> out;
    for (int i = 0; i < count; ++i) {
        Record r{calls[random.bounded(3)], counties[random.bounded(4)], june(1).addDays(random.bounded(20))};
        r.time = times[random.bounded(3)];
        r.band = bands[random.bounded(5)];
        r.mode = modes[random.bounded(4)];
        r.operationMine = operations[random.bounded(3)];
        r.operationHis = operations[random.bounded(3)];
        r.myCounty = random.bounded(2) ? "IA,O'Brien" : "IA,Osceola";
        r.cardBack = random.bounded(4) == 0;
        out << r;
    }
    return out;
}

// QSOs ten minutes apart from a day on, one of each station at each, their counties in turn.
QList<Record> everyTenMinutes(const QList<const char*>& calls, const QList<const char*>& counties, const QDate& from, int count)
{
    static const QList<QByteArray> times = [] {
        QList<QByteArray> out;
        for (int minute = 0; minute < 24 * 60; minute += 10)
            out << QTime(0, 0).addSecs(minute * 60).toString(QStringLiteral("HHmm")).toLatin1();
        return out;
    }();
    QList<Record> out;
    for (int i = 0; i < count; ++i) {
        const qsizetype moment = i / calls.size();
        out << Record{calls[i % calls.size()], counties[i % counties.size()], from.addDays(moment / times.size()), times[moment % times.size()].constData()};
    }
    return out;
}

const Case Cases[] = {
    {"ADayBeforeTheHolder", {{"W2DEF", "VA,Fairfax", june(15)}}, {{"W2DEF", "VA,Fairfax", june(10)}}},
    {"TheSameDayEarlier", {{"W2DEF", "VA,Fairfax", june(15), "1500"}}, {{"N3GHI", "VA,Fairfax", june(15), "0900"}}},
    {"BeforeTheHolderOnAnotherBand", {{"W2DEF", "VA,Fairfax", june(15)}}, {{"N3GHI", "VA,Fairfax", june(10), "1200", "40"}}},
    {"FiveBandSlotsOfOneCounty",
     {{"W2DEF", "VA,Fairfax", june(12), "1200", "40"}, {"N3GHI", "VA,Fairfax", june(15), "1200", "20"}, {"W2DEF", "VA,Fairfax", june(16), "1200", "15"}},
     {{"KD4XYZ", "VA,Fairfax", june(10), "1200", "20"}, {"KD4XYZ", "VA,Fairfax", june(13), "1200", "15"}}},
    {"FiveModeSlotsOfOneCounty",
     {{"W2DEF", "VA,Fairfax", june(12), "1200", "20", "SSB"}, {"N3GHI", "VA,Fairfax", june(15), "1200", "20", "CW"}},
     {{"W2DEF", "VA,Fairfax", june(11), "1200", "20", "CW"}, {"KD4XYZ", "VA,Fairfax", june(13), "1200", "20", "RTTY"}}},
    {"UsaPaPrefixesOfOneCounty",
     {{"N3GHI", "VA,Fairfax", june(15)}, {"KD4XYZ", "VA,Fairfax", june(17)}},
     {{"W2DEF", "VA,Fairfax", june(10)}, {"KD4XYZ", "VA,Fairfax", june(16)}}},
    {"StarredStationBeforeItsLaterQso", {{"N3GHI", "VA,Fairfax", june(15)}}, {{"N3GHI", "VA,Fairfax", june(10), "1200", "40"}}},
    {"MyCountyMobileBeforeItsHolder",
     {{"W2DEF", "VA,Fairfax", june(15), "1200", "20", "SSB", "M", "M", "IA,Osceola"}},
     {{"N3GHI", "VA,Arlington", june(10), "1200", "20", "SSB", "M", "F", "IA,Osceola"}}},
    {"MyCountyWorkedBeforeItsHolder",
     {{"W2DEF", "IA,Osceola", june(15), "1200", "20", "SSB", "F", "M"}},
     {{"N3GHI", "VA,Arlington", june(10), "1200", "20", "CW", "M", "M", "IA,Osceola"}}},
    {"AStationsFirstQso", {{"W2DEF", "VA,Fairfax", june(15)}}, {{"W2DEF", "VA,Arlington", june(10), "1200", "40", "CW"}}},
    {"CardRankedHolderKeepsItsCounty",
     {{"N3GHI", "VA,Fairfax", june(15), "1200", "20", "SSB", "F", "M", "IA,O'Brien", true}},
     {{"N3GHI", "VA,Fairfax", june(10), "1200", "40"}}},
    {"ACardBackTakesTheCardRankedCounty",
     {{"N3GHI", "VA,Fairfax", june(15)}},
     {{"W2DEF", "VA,Fairfax", june(10), "1200", "40", "SSB", "F", "M", "IA,O'Brien", true}}},
    {"AFileOfOldAndNewDates",
     {{"W2DEF", "VA,Fairfax", june(12)}, {"N3GHI", "MD,Montgomery", june(14), "1200", "40"}},
     {{"KD4XYZ", "MD,Montgomery", june(8), "1200", "40"},
      {"N3GHI", "VA,Fairfax", june(11)},
      {"W2DEF", "VA,Arlington", june(20)},
      {"KD4XYZ", "VA,Fairfax", june(21), "1200", "15"}}},
    // W2DEF's QSO comes before his stored one; Montgomery, which no stored QSO names, takes it
    // and the QSOs after it that share the county, one of them with its card back.
    {"HeldQsosOfACountyNoStoredQsoFollows",
     {{"W2DEF", "VA,Fairfax", june(15)}},
     {{"W2DEF", "MD,Montgomery", june(10), "1200", "40"},
      {"N3GHI", "MD,Montgomery", june(11), "1200", "20", "SSB", "F", "M", "IA,O'Brien", true},
      {"KD4XYZ", "MD,Montgomery", june(12), "1200", "40", "CW"},
      {"KD4XYZ", "VA,Fairfax", june(16), "1200", "15"}}},
    {"ScrambledLogOne", scrambled(1, 30), scrambled(11, 30)},
    {"ScrambledLogTwo", scrambled(2, 40), scrambled(12, 25)},
    // Hundreds of the file's QSOs come before a QSO older than one of the log's, of a county and
    // a station none of them has.
    {"AnOlderQsoAfterHundredsOfOthers",
     {{"W2DEF", "VA,Fairfax", june(15)}, {"N3GHI", "MD,Montgomery", june(20)}},
     everyTenMinutes({"W2DEF", "KD4XYZ"}, {"VA,Fairfax", "VA,Arlington", "IA,Osceola"}, june(1), 600)
         + QList<Record>{{"N3GHI", "MD,Montgomery", june(16), "1200", "40"}}},
};

class AppendedImportBooksTest : public EveryBookFixture, public ::testing::WithParamInterface<Case>
{
protected:
    void SetUp() override
    {
        EveryBookFixture::SetUp();
        t.prompt().allowAnyTell();
    }

    // Imports the records, posting to the books, as the import screen does.
    void import(const QList<Record>& records, bool newImport)
    {
        const QString path = t.filePath(QStringLiteral("log.adi"));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(adif(records));
        f.close();
        NullProgressReporter progress;
        clsADIF adif(session(), progress);
        adif.settings().fileName = QStringLiteral("log.adi");
        adif.settings().myState = QStringLiteral("IA");
        adif.settings().myCounty = QStringLiteral("O'Brien");
        adif.settings().myCountyId = Ids::IaOBrien;
        adif.setNewImport(newImport);
        t.prompt().expectAsk(QStringLiteral("post to the books"), Prompt::Yes);
        const qint64 before = db().scalar(QStringLiteral("SELECT count(*) FROM [QSO - Master]")).toLongLong();
        const clsADIF::Result r = adif.Import(path);
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        ASSERT_EQ(r.newQsos, records.size());
        ASSERT_EQ(db().scalar(QStringLiteral("SELECT count(*) FROM [QSO - Master]")).toLongLong(), (newImport ? 0 : before) + records.size());
    }

    // Every book as the imports left it is the one Recalculate makes of the log, and enough of
    // them hold rows for that to mean something.
    void expectEveryBookAsRecalculateMakesIt()
    {
        const BookSnapshot::Books imported = BookSnapshot::Of(db());
        ASSERT_NO_FATAL_FAILURE(recalculate());
        const BookSnapshot::Books recalculated = BookSnapshot::Of(db());
        int filled = 0;
        for (auto it = recalculated.cbegin(); it != recalculated.cend(); ++it) {
            filled += it.value().isEmpty() ? 0 : 1;
            EXPECT_EQ(imported.value(it.key()), it.value()) << "book \"" << it.key().toStdString() << "\"";
        }
        EXPECT_GT(filled, 10);
    }
};

TEST_P(AppendedImportBooksTest, EveryBookIsAsRecalculateMakesIt)
{
    const Case& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(import(c.stored, true));
    ASSERT_NO_FATAL_FAILURE(import(c.appended, false));
    expectEveryBookAsRecalculateMakesIt();
}

INSTANTIATE_TEST_SUITE_P(Files, AppendedImportBooksTest, ::testing::ValuesIn(Cases), [](const auto& info) { return std::string(info.param.name); });

// Books kept to a band or a mode by their filters take only the QSOs the filters pass, held back
// or not: every book is still the one Recalculate makes.
TEST_F(AppendedImportBooksTest, BooksKeptToABandOrAModeAreAsRecalculateMakesThem)
{
    clsSettings& settings = session().userSettings();
    const QString call = QStringLiteral("K1ABC");
    settings.SaveBookFilter(call, QStringLiteral("5 Mode"), clsSettings::FilterKind::Band, QStringLiteral("40"));
    settings.SaveBookFilter(call, QStringLiteral("Mobile To Mobile"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    settings.SaveBookFilter(call, QStringLiteral("5 Band"), clsSettings::FilterKind::Mode, QStringLiteral("SSB"));
    settings.SaveBookFilter(call, QStringLiteral("20 Meters"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    BookLists::LoadSessionBookLists(session());
    AwardBookState::of(session()).filter().LoadFilters(session());
    ASSERT_NO_FATAL_FAILURE(import(scrambled(3, 40), true));
    ASSERT_NO_FATAL_FAILURE(import(scrambled(13, 30), false));
    expectEveryBookAsRecalculateMakesIt();
}

// USA - CA and its Nth Time books rank a county's QSOs by their cards: an appended file whose
// QSOs come before the log's, some with their cards back, leaves them as Recalculate makes them,
// also where the log keeps its dates and times in older forms ("2024-06-15 00:00:00", "9:00:00")
// and where a book of the series is not listed, which no posting keeps.
TEST_F(AppendedImportBooksTest, CardRankedBooksOfALogWithOlderStoredFormsAreAsRecalculateMakesThem)
{
    struct Variant
    {
        const char* name;
        const char* unlisted; // a book of the series taken off the book list; none: all listed
    };
    const Variant variants[] = {{"every book listed", nullptr}, {"a book of the series not listed", "3rd Time"}};
    // Loudoun: a stored holder without a card, taken by an earlier QSO with its card back;
    // Howard: a carded holder that an earlier QSO without a card leaves alone; Fauquier: a
    // county only the file names; Lyon: my county while mobile, worked both ways. The scrambled
    // QSOs around them keep to counties of their own.
    QList<Record> stored = scrambled(4, 30);
    stored << Record{"W2DEF", "VA,Loudoun", june(15), "0900"}
           << Record{"N3GHI", "MD,Howard", june(12), "0900", "40", "CW", "F", "M", "IA,O'Brien", true}
           << Record{"KD4XYZ", "IA,Lyon", june(16), "1530", "15", "SSB", "M", "F", "IA,Lyon"};
    QList<Record> appended = scrambled(14, 20);
    appended << Record{"N3GHI", "VA,Loudoun", june(10), "1200", "20", "SSB", "F", "M", "IA,O'Brien", true}
             << Record{"W2DEF", "MD,Howard", june(5), "0900"}
             << Record{"KD4XYZ", "VA,Fauquier", june(8), "0900", "40", "CW", "F", "M", "IA,O'Brien", true}
             << Record{"W2DEF", "VA,Loudoun", june(3), "0900", "15", "SSB", "M", "M", "IA,Lyon", true};
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        if (v.unlisted) {
            const BookCatalogue::Book* book = BookCatalogue::find(QString::fromLatin1(v.unlisted));
            ASSERT_NE(book, nullptr);
            db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = ?"), {book->name});
            BookLists::LoadSessionBookLists(session());
        }
        ASSERT_NO_FATAL_FAILURE(import(stored, true));
        // Older logs keep a time of day after the date and times without their leading zero.
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = [Date] || ' 00:00:00' WHERE [QSO ID] % 2 = 0"));
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = substr([Time], 2) WHERE [Time] LIKE '0%' AND [QSO ID] % 3 <> 1"));
        ASSERT_NO_FATAL_FAILURE(import(appended, false));
        // The file's QSOs lie in the window of the book after USA - CA, which the user holds.
        const QString current = SchemaNames::QuoteTableName(BookCatalogue::TableOf(QStringLiteral("2nd Time")));
        ASSERT_GT(db().scalar(QStringLiteral("SELECT count(*) FROM %1").arg(current)).toLongLong(), 0);
        expectEveryBookAsRecalculateMakesIt();
    }
}

} // namespace

} // namespace appended_import_books_test
