// SPDX-License-Identifier: GPL-3.0-or-later
// Every book of the catalogue rebuilt on a generated, varied log, in one run and each on its own:
// a book rebuilt alone reads nothing another book's rebuild left behind, so both give the same
// rows. Whether those rows are right is the agreement of posting and Recalculate (tests/runs).
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "core/AwardIds.h"
#include "core/clsSettings.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "EveryCatalogueBook.h"
#include "support/DataGenerator.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QCryptographicHash>
#include <QMap>
#include <utility>
#include <gtest/gtest.h>

namespace full_rebuild_test {

namespace {

const QString UserCall = QStringLiteral("K0BEN");

// Per table: its row count and a hash of all its rows in a fixed order, one line each.
using Digests = QMap<QString, QString>;

QString digestOf(SqliteDatabase& log, const QString& table)
{
    const QString quoted = SchemaNames::QuoteTableName(table);
    SqliteStatement columns = log.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
    columns.bindAll({table});
    QStringList names;
    while (columns.step())
        names << SchemaNames::QuoteColumnName(columns.value(0).toString());
    SqliteStatement rows = log.prepare(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(names.join(QStringLiteral(", ")), quoted));
    QCryptographicHash hash(QCryptographicHash::Sha1);
    int count = 0;
    while (rows.step()) {
        QStringList cells;
        for (int i = 0; i < names.size(); ++i) {
            const QVariant v = rows.value(i);
            cells << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        }
        hash.addData(cells.join(QLatin1Char('|')).toUtf8() + '\n');
        ++count;
    }
    return QString::number(count) + QLatin1Char(' ') + QString::fromLatin1(hash.result().toHex().left(16));
}

class FullRebuildTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        t.clock().set(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));

        // A few thousand QSOs over fewer counties than the directory knows, so counties are
        // worked many times on every band and mode by stations with and without awards.
        DataGeneratorOptions options;
        options.qsoCount = 9000;
        options.stationCount = 700;
        options.seed = 7;
        options.userCall = UserCall;
        options.firstDate = QDate(2004, 1, 1);
        DataGenerator generator(options);
        generator.generateDirectory(common());
        generator.generateLog(log(), common());
        vary();

        SignInWithEveryCatalogueBook(session(), log(), UserCall);
    }

    // What the generator does not make: counties worked over and over, QSOs logged out of date
    // order, times with a one-digit hour or none, the same moment twice, a mobile user in the
    // awards of every series.
    void vary()
    {
        Transaction tx(log());
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 1 + ([County ID] % 400) WHERE [QSO ID] % 3 <> 0 AND [County ID] BETWEEN 1 AND 4000"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = date([Date], '-40 days') WHERE [QSO ID] % 17 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = ltrim(substr([Time], 1, 5), '0') WHERE [QSO ID] % 13 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '' WHERE [QSO ID] % 101 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET ([Date], [Time]) = (SELECT p.[Date], p.[Time] FROM [QSO - Master] AS p "
                                  "WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 1) WHERE [QSO ID] % 29 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'M', [County ID - Mine] = 1 + ([QSO ID] % 350) WHERE [QSO ID] % 5 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'P' WHERE [QSO ID] % 23 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 9999 WHERE [QSO ID] % 211 = 0"));
        // A YL worked a few minutes after some mobiles, in the same county, band and mode.
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], "
                                  "[Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                  "SELECT q.[QSO ID] + 100000, y.[Current Call], y.[Call ID], q.[County ID], q.[County ID - Mine], q.[Date], "
                                  "time(q.[Time], '+' || (q.[QSO ID] % 14) || ' minutes'), q.[Frequency], q.[Mode], q.[Sub Mode], q.[Band], "
                                  "q.[RST - His], q.[RST - Mine], 'M', q.[Operation - Mine] FROM [QSO - Master] AS q, [County Hunters] AS y "
                                  "WHERE q.[QSO ID] % 37 = 0 AND y.[Call ID] = 9"));
        // Two holders of an award worked at the same moment in the same county, the lower
        // Call ID logged second: the order of such ties decides which QSO a book keeps.
        for (int award : {AwardIds::MasterGold, AwardIds::Bingo, AwardIds::MasterPlatinum}) {
            log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], "
                                      "[Frequency], [Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                      "SELECT q.[QSO ID] + ?, h.[Current Call], h.[Call ID], q.[County ID], q.[County ID - Mine], q.[Date], q.[Time], "
                                      "q.[Frequency], q.[Mode], q.[Sub Mode], q.[Band], q.[RST - His], q.[RST - Mine], q.[Operation - His], "
                                      "q.[Operation - Mine] FROM [QSO - Master] AS q INNER JOIN [County Hunters] AS h ON h.[Call ID] = "
                                      "(SELECT MIN(w.[Call ID]) FROM [Worked all Counties] AS w WHERE w.[Award ID] = ? AND w.[Call ID] > 1) "
                                      "WHERE q.[QSO ID] < 100000 AND h.[Call ID] < q.[Call ID] "
                                      "AND q.[Call ID] IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = ?)"),
                       {200000 + 100000 * award, award, award});
        }
        tx.commit();

        Transaction awards(common());
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = 1"));
        const QList<QPair<int, QDate>> held{
            {1001, {2006, 3, 1}}, {1002, {2009, 7, 4}},  {1003, {2013, 2, 20}}, {71, {2007, 5, 5}},  {72, {2012, 8, 8}},
            {73, {2018, 1, 9}},   {61, {2010, 10, 10}},  {2002, {2016, 4, 4}},  {401, {2017, 6, 1}}, {301, {2011, 1, 1}},
            {AwardIds::FiveStar, {2012, 3, 3}}, {AwardIds::MasterGold, {2008, 9, 9}}, {AwardIds::MasterPlatinum, {2014, 5, 5}},
            {AwardIds::MobileDiamond, {2019, 9, 19}}};
        for (const auto& [id, date] : held)
            FixtureBuilder::addAward(common(), 1, id, date, UserCall);
        common().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) SELECT [Call ID] FROM [County Hunters] WHERE [Call ID] % 9 = 0 "
                                     "AND [Call ID] NOT IN (SELECT [Call ID] FROM [YLs])"));
        awards.commit();
    }

    Digests digests()
    {
        Digests d;
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            d.insert(b.table, digestOf(log(), b.table));
        // Tables a rebuild works in or trims along the way.
        for (const char* table : {"Temp - Book - Xmitted Counties - MD", "Temp - Book - Xmitted Counties - DD", "QSO - Big Rig"}) {
            if (log().tableExists(QLatin1String(table)))
                d.insert(QLatin1String(table), digestOf(log(), QLatin1String(table)));
        }
        return d;
    }

    // The USA-PA prefix books still read each other's rows as the last rebuild left them (the A
    // book's arbitration), so the order of their rebuilds still shows.
    static bool readsOtherBooks(const BookCatalogue::Book& b)
    {
        static const QStringList books{QStringLiteral("USA-PA - A"), QStringLiteral("USA-PA - K"), QStringLiteral("USA-PA - N"),
                                       QStringLiteral("USA-PA - W"), QStringLiteral("USA-PA")};
        return books.contains(b.name);
    }

    // Every book rebuilt in one run, then each (but those that read other books) rebuilt alone:
    // the tables after the run and after the books alone.
    std::pair<Digests, Digests> rebuiltInOneRunThenAlone()
    {
        BookRebuild rebuild(session());
        EXPECT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        Digests whole = digests();
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (!readsOtherBooks(b))
                rebuild.RecreateBook(b.name);
        }
        return {std::move(whole), digests()};
    }

    static void expectAloneAsInTheRun(const Digests& whole, const Digests& alone)
    {
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (!readsOtherBooks(b))
                EXPECT_EQ(alone.value(b.table).toStdString(), whole.value(b.table).toStdString()) << b.name.toStdString();
        }
    }

    Session& session() { return t.session(); }
    SqliteDatabase& log() { return session().logDb(); }
    SqliteDatabase& common() { return session().commonDb(); }

    TestSession t;
};

TEST_F(FullRebuildTest, EachBookRebuiltOnItsOwnGivesWhatTheFullRunGives)
{
    BookRebuild rebuild(session());
    ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    const Digests whole = digests();

    // The generated log fills most books: a comparison of empty books would prove little.
    int filled = 0;
    for (const QString& d : whole)
        filled += d.startsWith(QLatin1String("0 ")) ? 0 : 1;
    EXPECT_GE(filled, 55);

    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if (b.rule == BookCatalogue::Rule::UsaPa)
            continue; // made from the prefix books, after them
        rebuild.RecreateBook(b.name);
    }
    rebuild.RecreateBook(QStringLiteral("USA-PA"));
    expectAloneAsInTheRun(whole, digests());
}

// Keys a log may hold besides whole numbers: a date no calendar reads, which the database
// orders before every other, and on QSOs that share their moment with another a Null Call ID or
// County ID, ordered first, and a Call ID stored as text, ordered after every number. A run
// orders them as a book rebuilt alone does.
TEST_F(FullRebuildTest, QsosOfOneMomentOrderAsTheDatabaseOrdersTheirKeys)
{
    const QStringList oddities{
        QStringLiteral("UPDATE [QSO - Master] SET [Date] = 'unknown' WHERE [QSO ID] % 31 = 0"),
        QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = NULL WHERE [QSO ID] % 29 IN (0, 28) AND [QSO ID] % 2 = 0"),
        QStringLiteral("UPDATE [QSO - Master] SET [County ID] = NULL WHERE [QSO ID] % 29 IN (0, 28) AND [QSO ID] % 3 = 1"),
        QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = 'x' || [Call ID] WHERE [QSO ID] % 58 = 29"),
    };
    for (const QString& oddity : oddities) {
        SCOPED_TRACE(oddity.toStdString());
        log().exec(oddity);
        ASSERT_GT(log().changes(), 0);
        const auto [whole, alone] = rebuiltInOneRunThenAlone();
        expectAloneAsInTheRun(whole, alone);
    }
}

// Texts as users and imports leave them: calls in lower case, with blanks, "*"s or a character
// beyond the 16-bit range, bands and modes in lower case or with blanks, no mode, my operation
// with blanks or a tab, days no calendar has or before the Gregorian one, times with seconds,
// fractions or a one-digit hour; and books filtered by band and by mode. A run,
// which tests its rows in memory, selects the rows a book rebuilt alone selects in the database.
TEST_F(FullRebuildTest, OddTextsAndFiltersSelectAsTheDatabaseSelects)
{
    const QStringList oddities{
        QStringLiteral("UPDATE [QSO - Master] SET [Call] = lower([Call]) WHERE [QSO ID] % 7 = 1"),
        QStringLiteral("UPDATE [QSO - Master] SET [Call] = ' ' || [Call] || '*' WHERE [QSO ID] % 11 = 2"),
        QStringLiteral("UPDATE [QSO - Master] SET [Call] = substr([Call], 1, 1) || '*' || substr([Call], 2) WHERE [QSO ID] % 13 = 3"),
        QStringLiteral("UPDATE [QSO - Master] SET [Call] = substr([Call], 1, 3) || char(128512) WHERE [QSO ID] % 19 = 4"),
        QStringLiteral("UPDATE [QSO - Master] SET [Band] = lower([Band]) || ' ' WHERE [QSO ID] % 9 = 5"),
        QStringLiteral("UPDATE [QSO - Master] SET [Band] = ' ' || [Band] WHERE [QSO ID] % 10 = 6"),
        QStringLiteral("UPDATE [QSO - Master] SET [Mode] = lower([Mode]) WHERE [QSO ID] % 8 = 7"),
        QStringLiteral("UPDATE [QSO - Master] SET [Mode] = NULL WHERE [QSO ID] % 15 = 1"),
        QStringLiteral("UPDATE [QSO - Master] SET [Mode] = ' ' || [Mode] || ' ' WHERE [QSO ID] % 16 = 2"),
        QStringLiteral("UPDATE [QSO - Master] SET [Mode] = char(383, 383) || 'b' WHERE [QSO ID] % 14 = 9 AND [Mode] = 'SSB'"),
        QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = ' m' WHERE [QSO ID] % 20 = 3"),
        QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'p ' WHERE [QSO ID] % 21 = 4"),
        QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = char(9) || 'M' WHERE [QSO ID] % 22 = 5"),
        QStringLiteral("UPDATE [QSO - Master] SET [Date] = '2020-02-30' WHERE [QSO ID] % 24 = 7"),
        QStringLiteral("UPDATE [QSO - Master] SET [Date] = '1580-06-01' WHERE [QSO ID] % 61 = 5"),
        QStringLiteral("UPDATE [QSO - Master] SET [Date] = [Date] || 'T10:00' WHERE [QSO ID] % 67 = 6"),
        QStringLiteral("UPDATE [QSO - Master] SET [Time] = substr([Time], 1, 6) || printf('%02d', [QSO ID] % 60) WHERE [QSO ID] % 6 = 1"),
        QStringLiteral("UPDATE [QSO - Master] SET [Time] = '24:00' WHERE [QSO ID] % 53 = 3"),
        QStringLiteral("UPDATE [QSO - Master] SET [Time] = '12:00:00.500' WHERE [QSO ID] % 59 = 4"),
        QStringLiteral("UPDATE [QSO - Master] SET [Time] = '7:45:10' WHERE [QSO ID] % 71 = 8"),
    };
    for (const QString& oddity : oddities) {
        log().exec(oddity);
        ASSERT_GT(log().changes(), 0) << oddity.toStdString();
    }
    using Kind = clsSettings::FilterKind;
    const struct
    {
        const char* book;
        Kind kind;
        const char* value;
    } filters[] = {{"Mobile To Mobile", Kind::Band, "20"}, {"Big Rig", Kind::Mode, "Digital (All)"}, {"BINGO", Kind::Band, "40"},
                   {"USA - CW", Kind::Band, "20"},        {"Call Combo - 1x3", Kind::Mode, "Phone (All)"}, {"40 Meters", Kind::Mode, "CW"},
                   {"YL", Kind::Mode, "SSB"},             {"5 Star", Kind::Band, "20"}};
    for (const auto& f : filters)
        session().userSettings().SaveBookFilter(UserCall, QLatin1String(f.book), f.kind, QLatin1String(f.value));
    AwardBookState::of(session()).filter().LoadFilters(session());

    const auto [whole, alone] = rebuiltInOneRunThenAlone();
    expectAloneAsInTheRun(whole, alone);
}

// A log whose every date is a plain day and every time one the database reads (one-digit hours,
// seconds, QSOs of one moment) lets a run order the 5 Mode, 5 Band and YL/OM books' QSOs itself:
// it orders them as the database orders the stored dates and times, and bands in lower case,
// with blanks or 75 m for 80 m as the database orders and compares them.
TEST_F(FullRebuildTest, APlainLogIsOrderedAsTheDatabaseOrdersItsDatesAndTimes)
{
    // Times the database cannot read (none, an hour 00 with its zeros taken off) get one.
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '0:00' WHERE time(CASE WHEN substr([Time], 2, 1) = ':' THEN '0' || [Time] "
                              "ELSE [Time] END) IS NULL"));
    ASSERT_GT(log().changes(), 0);
    ASSERT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE time(CASE WHEN substr([Time], 2, 1) = ':' THEN '0' || [Time] "
                                          "ELSE [Time] END) IS NULL OR length([Date]) <> 10")).toLongLong(), 0);
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = substr([Time], 1, 6) || printf('%02d', [QSO ID] % 60) WHERE [QSO ID] % 6 = 1 AND length([Time]) = 8"));
    ASSERT_GT(log().changes(), 0);
    for (const char* bands : {"UPDATE [QSO - Master] SET [Band] = lower([Band]) || ' ' WHERE [QSO ID] % 9 = 5",
                              "UPDATE [QSO - Master] SET [Band] = ' ' || [Band] WHERE [QSO ID] % 10 = 6",
                              "UPDATE [QSO - Master] SET [Band] = '75' WHERE [QSO ID] % 11 = 7 AND trim([Band]) = '80'"}) {
        log().exec(QLatin1String(bands));
        ASSERT_GT(log().changes(), 0) << bands;
    }
    const QStringList books{QStringLiteral("5 Mode"), QStringLiteral("Mobile To Mobile"), QStringLiteral("5 Band"), QStringLiteral("YL/OM")};
    session().userSettings().SaveBookFilter(UserCall, QStringLiteral("Mobile To Mobile"), clsSettings::FilterKind::Mode, QStringLiteral("CW"));
    AwardBookState::of(session()).filter().LoadFilters(session());

    BookRebuild rebuild(session());
    ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    const Digests whole = digests();
    for (const QString& name : books)
        rebuild.RecreateBook(name);
    const Digests alone = digests();
    for (const QString& name : books) {
        const QString table = BookCatalogue::find(name)->table;
        EXPECT_FALSE(whole.value(table).startsWith(QLatin1String("0 "))) << name.toStdString();
        EXPECT_EQ(alone.value(table).toStdString(), whole.value(table).toStdString()) << name.toStdString();
    }
}

// QSO IDs and Call IDs below 0 or in the billions, in the log and in the lists the books take
// stations and QSOs from (QRP and big-rig QSOs, big rigs, YLs, award holders): a run, which
// tests its rows against those lists in memory, takes the QSOs a book rebuilt alone takes.
TEST_F(FullRebuildTest, NumbersFarFromALogsOwnSelectAsTheDatabaseSelects)
{
    // One QSO ID in four and one Call ID in five of the log (and of the lists of QSOs) moved
    // below 0, as many into the billions.
    const struct
    {
        const char* table;
        const char* column;
        int every, belowZero, billions; // the remainders moved below 0 and into the billions
    } renumbered[] = {{"QSO - QRP", "QSO ID", 4, 1, 2},
                      {"QSO - Big Rig", "QSO ID", 4, 1, 2},
                      {"QSO - Master", "QSO ID", 4, 1, 2},
                      {"QSO - Master", "Call ID", 5, 2, 3}};
    for (const auto& r : renumbered) {
        const QString table = SchemaNames::QuoteTableName(QLatin1String(r.table));
        const QString column = QStringLiteral("[%1]").arg(QLatin1String(r.column));
        log().exec(QStringLiteral("UPDATE %1 SET %2 = -%2 WHERE %2 % %3 = %4").arg(table, column).arg(r.every).arg(r.belowZero));
        ASSERT_GT(log().changes(), 0) << r.table << " " << r.column;
        log().exec(QStringLiteral("UPDATE %1 SET %2 = %2 + 3000000000 WHERE %2 % %3 = %4").arg(table, column).arg(r.every).arg(r.billions));
        ASSERT_GT(log().changes(), 0) << r.table << " " << r.column;
    }
    // The stations' lists name them by their new numbers as well as their old.
    Transaction lists(common());
    for (const char* table : {"YLs", "Big Rigs"}) {
        const QString quoted = SchemaNames::QuoteTableName(QLatin1String(table));
        common().exec(QStringLiteral("INSERT INTO %1 ([Call ID]) SELECT -[Call ID] FROM %1 WHERE [Call ID] % 5 = 2").arg(quoted));
        ASSERT_GT(common().changes(), 0) << table;
        common().exec(QStringLiteral("INSERT INTO %1 ([Call ID]) SELECT [Call ID] + 3000000000 FROM %1 WHERE [Call ID] % 5 = 3").arg(quoted));
        ASSERT_GT(common().changes(), 0) << table;
    }
    common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date]) "
                                 "SELECT CASE WHEN [Call ID] % 5 = 2 THEN -[Call ID] ELSE [Call ID] + 3000000000 END, [Award ID], [Award Date] "
                                 "FROM [Worked all Counties] WHERE [Call ID] % 5 IN (2, 3)"));
    ASSERT_GT(common().changes(), 0);
    lists.commit();

    const auto [whole, alone] = rebuiltInOneRunThenAlone();
    for (const QString& name : {QStringLiteral("USA - QRP"), QStringLiteral("Big Rig"), QStringLiteral("YL"), QStringLiteral("Master Gold")})
        EXPECT_FALSE(whole.value(BookCatalogue::find(name)->table).startsWith(QLatin1String("0 "))) << name.toStdString();
    expectAloneAsInTheRun(whole, alone);
}

} // namespace

} // namespace full_rebuild_test
