// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/StartupHousekeeping.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QMap>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <utility>
#include <vector>

namespace startup_housekeeping_test {

namespace {

using Ids = FixtureBuilder::Ids;

// Runs the start-up housekeeping steps against a small fixture log and checks which rows are left.
// A test seeds rows through SQL, calls a step on the session, then reads the tables back as sorted
// text, so the physical order of rows plays no part. Repeating a step and comparing a snapshot of
// the tables shows that finished work is not done again. The steps read and write the signed-in
// call's log and the shared tables attached to it, so sign-in has to come before any seeding. The
// city menu test stands apart from this class, because it needs the full installation instead of
// the small one.
class StartupHousekeepingTest : public ::testing::Test
{
protected:
    TestSession t;
    // Must stay declared after t: members are built in declaration order, and the builder is
    // handed t.
    FixtureBuilder fixtures{t};

    void SetUp() override
    {
        fixtures.installSmall();
        fixtures.signIn(QStringLiteral("K1ABC"));
    }

    // The log of the current call, the shared tables attached.
    SqliteDatabase& db() { return t.session().logDb(); }

    // The rows of a query, one text per row (fields joined by "|"), sorted.
    QStringList rows(const QString& sql)
    {
        RecordSet rs = db().query(sql);
        QStringList list;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList fields;
            // SQL NULL becomes the text "null", which keeps it apart from an empty string; an
            // unsent card reads "6|null".
            for (int i = 0; i < rs.fieldCount(); ++i)
                fields << (rs.value(i).isNull() ? QStringLiteral("null") : rs.value(i).toString());
            list << fields.join(QLatin1Char('|'));
        }
        // The sort is by text, not by number: "2100" comes before "7". Expected lists have to be
        // written in that order.
        list.sort();
        return list;
    }

    QStringList everything()
    {
        // One string per table, "name:row;row". A change to a table not named here goes unnoticed,
        // so a step that starts writing to another table needs it added to this list.
        QStringList all;
        for (const char* table : {"County Hunters", "YLs", "Big Rigs", "Silent Keys", "Teams", "QSO - Master", "QSO - Big Rig",
                                  "MRC - Data", "MRC - Status", "Temp - MRC", "Book List"})
            all << QString::fromLatin1(table) + QLatin1Char(':') + rows(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(table))).join(QLatin1Char(';'));
        return all;
    }

    // [Book List] as name -> "tracking|sort code".
    QMap<QString, QString> bookList()
    {
        // Keys compare case-sensitively, so "2ND TIME" and "2nd Time" would show up as two
        // separate books.
        QMap<QString, QString> map;
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM [Book List]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            map.insert(rs.text(QStringLiteral("Book Name")),
                       QStringLiteral("%1|%2").arg(rs.number(QStringLiteral("Tracking"))).arg(rs.number(QStringLiteral("Sort Code"))));
        return map;
    }

    void addQso(int qsoId, const QString& call, int callId)
    {
        // Only these four columns are filled. The call ID is stored as given, which lets a test
        // tie a QSO to either entry of a duplicated station.
        db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID]) VALUES (?, ?, ?, ?)"),
                  {qsoId, call, callId, Ids::VaFairfax});
    }
};

TEST_F(StartupHousekeepingTest, OrphanCleanUpRemovesWhatLostItsOwnerAndASecondRunChangesNothing)
{
    // Stations 7 and 8 and QSO 99 do not exist, so the rows naming them are orphans, as is the YL
    // row with a NULL ID.
    db().execScript(QStringLiteral(
        "INSERT INTO [YLs] ([Call ID]) VALUES (7), (NULL);"
        "INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (8, 0);"
        "INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (10), (99);"
        // QSO 11 sits on cards 3 and 4 (card 4 holds nothing else); card 5 has no QSO at all.
        "INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (3, 11), (3, 12), (4, 11), (6, 10);"
        "INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [Sent Via]) VALUES (3, '2020-01-01', 'MRC'), (4, NULL, 'MRC'),"
        "  (5, NULL, 'MRC'), (6, NULL, 'QSL');"
        "INSERT INTO [Temp - MRC] ([MRC ID], [QSO ID]) VALUES (100001, 12);"));
    for (int id : {10, 11, 12})
        addQso(id, QStringLiteral("K1ABC"), Ids::AliceCallId);

    CleanUpOrphanRows(t.session());

    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [YLs]")), QStringList{QString::number(Ids::CarolCallId)});
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [Big Rigs]")), QStringList{QString::number(Ids::BobCallId)});
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]")), QStringList{QStringLiteral("10")});
    // QSO 11 stays on card 3, where it was recorded first, and leaves card 4.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [QSO ID] FROM [MRC - Data]")),
              (QStringList{QStringLiteral("3|11"), QStringLiteral("3|12"), QStringLiteral("6|10")}));
    // Card 4 lost its only QSO in this same run, yet its status row is already gone. Repeated card
    // rows therefore have to be dealt with before empty cards are looked for. Card 6 stays because
    // it still holds QSO 10.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [MRC Sent Date] FROM [MRC - Status]")),
              (QStringList{QStringLiteral("3|2020-01-01"), QStringLiteral("6|null")}));
    // The last print run's card rows are not the clean-up's to touch.
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [QSO ID] FROM [Temp - MRC]")), QStringList{QStringLiteral("100001|12")});
    EXPECT_EQ(rows(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")), QStringList{QStringLiteral("5")});

    const QStringList afterFirst = everything();
    CleanUpOrphanRows(t.session());
    EXPECT_EQ(everything(), afterFirst);
}

TEST_F(StartupHousekeepingTest, AFailingCleanUpWritesNothing)
{
    // With the status table dropped, the clean-up fails when it reaches that table.
    db().execScript(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (7); DROP TABLE [MRC - Status];"));
    EXPECT_THROW(CleanUpOrphanRows(t.session()), std::exception);
    // The orphan 7 is still there, so no deletion outlives the failure. everything() is no use
    // here, as it reads the dropped table.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [YLs]")), (QStringList{QString::number(Ids::CarolCallId), QStringLiteral("7")}));
}

TEST_F(StartupHousekeepingTest, OfRepeatedCardRowsTheFirstRecordedStays)
{
    // QSO 20 is recorded on card 9, then 2, then 9 again. Card 9 wins by being first, not by
    // number, and its own repeat collapses into one row. Card 2 is left empty and loses its status
    // row. Neither QSO 20 nor 21 is in [QSO - Master], yet their card rows stay: a missing QSO
    // does not make a card row an orphan.
    db().execScript(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (9, 20), (2, 20), (9, 20), (4, 21);"
                                   "INSERT INTO [MRC - Status] ([MRC ID], [Sent Via]) VALUES (2, 'MRC'), (4, 'MRC'), (9, 'MRC');"));
    CleanUpOrphanRows(t.session());
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID], [QSO ID] FROM [MRC - Data]")), (QStringList{QStringLiteral("4|21"), QStringLiteral("9|20")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT [MRC ID] FROM [MRC - Status]")), (QStringList{QStringLiteral("4"), QStringLiteral("9")}));
}

TEST_F(StartupHousekeepingTest, BookListGetsARowForEveryBookTableAndKeepsRowsWithoutTables)
{
    // A new log's list is in step with its books already.
    QMap<QString, QString> expected = bookList();
    SyncBookList(t.session());
    // Stops the test on a mismatch, since the later expectations are built by editing this list.
    ASSERT_EQ(bookList(), expected);

    db().execScript(QStringLiteral(
        "DELETE FROM [Book List] WHERE [Book Name] IN ('1.25 Meters', 'USA - CA', 'Native American Counties');"
        "INSERT INTO [Book List] VALUES ('125 Meters', 1, 9), ('2ND TIME', 0, 1), ('DX Mobile', 0, 1), ('Special', 1, 1);"
        "CREATE TABLE [Book - 2nd Time] ([County ID] INTEGER, [QSO ID] INTEGER);"
        "CREATE TABLE [book - 3rd Time] ([County ID] INTEGER, [QSO ID] INTEGER);"
        "CREATE TABLE [Temp - Book - Special Twin] ([County ID] INTEGER, [QSO ID] INTEGER);"));

    SyncBookList(t.session());

    expected.remove(QStringLiteral("1.25 Meters"));
    expected.remove(QStringLiteral("USA - CA"));
    expected.remove(QStringLiteral("Native American Counties"));
    // The three deleted rows come back because their book tables still exist, with tracking on and
    // a sort code worked out afresh. The seeded "125 Meters" is not added to the expectation, so
    // it must give way to "1.25 Meters".
    expected.insert(QStringLiteral("1.25 Meters"), QStringLiteral("1|10"));
    expected.insert(QStringLiteral("USA - CA"), QStringLiteral("1|1"));
    expected.insert(QStringLiteral("Native American Counties"), QStringLiteral("1|10"));
    // The row matches [Book - 2nd Time] regardless of case, so no second entry appears. Its
    // spelling and tracking value 0 are kept, while the sort code is corrected from 1 to 2.
    expected.insert(QStringLiteral("2ND TIME"), QStringLiteral("0|2"));
    // The table's prefix is written "book" in lower case and still counts as a book.
    expected.insert(QStringLiteral("3rd Time"), QStringLiteral("1|2"));
    // These two rows have no table created for them and stay exactly as seeded. [Temp - Book -
    // Special Twin] yields no entry, because its name does not start with the book prefix.
    expected.insert(QStringLiteral("DX Mobile"), QStringLiteral("0|1"));
    expected.insert(QStringLiteral("Special"), QStringLiteral("1|1"));
    EXPECT_EQ(bookList(), expected);

    SyncBookList(t.session());
    EXPECT_EQ(bookList(), expected);
}

TEST_F(StartupHousekeepingTest, DuplicateStationIsMergedOnceAndItsQsosFollow)
{
    FixtureBuilder::addCountyHunter(db(), 3341, QStringLiteral("N4XX"), QStringLiteral("Dup"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    FixtureBuilder::addCountyHunter(db(), 3674, QStringLiteral("N4XX"), QStringLiteral("Kept"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    // The seed covers both cases: YLs and Teams already have a row for the kept station 3674,
    // while Silent Keys and Big Rigs know only 3341.
    db().execScript(QStringLiteral(
        "INSERT INTO [YLs] ([Call ID]) VALUES (3341), (3674);"
        "INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (3341, '2019-01-01');"
        "INSERT INTO [Teams] VALUES ('N4XX', 'K1ABC', 3341, 2100), ('K1ABC', 'N4XX', 2100, 3341), ('K1ABC', 'N4XX', 2100, 3674);"
        "INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (3341, 0);"));
    addQso(1, QStringLiteral("N4XX"), 3341);
    addQso(2, QStringLiteral("N4XX"), 3674);
    addQso(3, QStringLiteral("K1ABC"), Ids::AliceCallId);

    MergeDuplicateCountyHunter(t.session());

    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [County Hunters] WHERE [Current Call] = 'N4XX'")), QStringList{QStringLiteral("3674")});
    // The limit of 3300 keeps the fixture's own YL out of the result.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [YLs] WHERE [Call ID] > 3300")), QStringList{QStringLiteral("3674")});
    // The silent key entry is dropped with station 3341, not carried over to 3674.
    EXPECT_TRUE(rows(QStringLiteral("SELECT * FROM [Silent Keys]")).isEmpty());
    // Both team rows naming 3341 are removed, including the first, which has no counterpart in the
    // same order under 3674.
    EXPECT_EQ(rows(QStringLiteral("SELECT * FROM [Teams]")), QStringList{QStringLiteral("K1ABC|N4XX|2100|3674")});
    // QSO 1 moves from 3341 to 3674; QSO 3 belongs to another station and keeps its ID.
    EXPECT_EQ(rows(QStringLiteral("SELECT [QSO ID], [Call ID] FROM [QSO - Master]")),
              (QStringList{QStringLiteral("1|3674"), QStringLiteral("2|3674"), QStringLiteral("3|2100")}));
    // The big rig of the removed entry is left to the orphan clean-up.
    EXPECT_EQ(rows(QStringLiteral("SELECT [Call ID] FROM [Big Rigs] WHERE [Call ID] = 3341")), QStringList{QStringLiteral("3341")});

    const QStringList afterFirst = everything();
    MergeDuplicateCountyHunter(t.session());
    EXPECT_EQ(everything(), afterFirst);
}

TEST_F(StartupHousekeepingTest, NoMergeWithoutTheKeptStation)
{
    FixtureBuilder::addCountyHunter(db(), 3341, QStringLiteral("N4XX"), QStringLiteral("Only"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    addQso(1, QStringLiteral("N4XX"), 3341);
    const QStringList before = everything();
    // Station 3674 is absent, so 3341 must stay: removing it would leave QSO 1 without a station
    // to move to.
    MergeDuplicateCountyHunter(t.session());
    EXPECT_EQ(everything(), before);
    // Merging a station into itself has to be refused, because a merge removes one of the two
    // entries and here they are the same one.
    EXPECT_FALSE(MergeCountyHunters(t.session(), Ids::AliceCallId, Ids::AliceCallId));
    EXPECT_EQ(everything(), before);
}

// Housekeeping that finds its work done runs at every sign-in: it must not lock the log or the
// shared database for writing, or the sign-in ends it with a commit across both files and their
// disk syncs. Each step runs inside a transaction held open here, so the locks it took show.
TEST_F(StartupHousekeepingTest, HousekeepingWithNothingToDoLocksNeitherFileForWriting)
{
    FixtureBuilder::addCountyHunter(db(), 3674, QStringLiteral("N4XX"), QStringLiteral("Kept"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    db().execScript(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (3, 11);"
                                   "INSERT INTO [MRC - Status] ([MRC ID], [Sent Via]) VALUES (3, 'MRC');"));
    addQso(11, QStringLiteral("K1ABC"), Ids::AliceCallId);
    // Clears whatever there is to clean first, so that the run inside the loop really has nothing
    // to do.
    CleanUpOrphanRows(t.session());
    const QStringList before = everything();

    const std::vector<std::pair<const char*, void (*)(Session&)>> steps{{"CleanUpOrphanRows", CleanUpOrphanRows},
                                                                        {"MergeDuplicateCountyHunter", MergeDuplicateCountyHunter}};
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        // SQLite keeps locks until the transaction ends. Without this outer one, a step's locks
        // could be released before they are looked at.
        Transaction held(db());
        step(t.session());
        // A read lock is acceptable, a write lock is not. In SQLite a DELETE or UPDATE takes the
        // write lock even when it matches no row, so a step has to look with a SELECT before it
        // writes.
        for (const char* schema : {"main", Session::CommonSchema})
            EXPECT_NE(sqlite3_txn_state(db().handle(), schema), SQLITE_TXN_WRITE) << schema;
    }
    EXPECT_EQ(everything(), before);
}

TEST(StartupHousekeepingCities, ShippedCitiesFallIntoTheirMenusInNameOrder)
{
    TestSession t;
    // Both builders are temporaries; what they set up lives in t.
    FixtureBuilder(t).installFull();
    FixtureBuilder(t).signIn(QStringLiteral("K1ABC"));

    const IndependentCityMenus menus = LoadIndependentCityMenus(t.session());

    EXPECT_EQ(menus.dc, (QList<IndependentCityItem>{{5001, QStringLiteral("Washington DC")}}));
    EXPECT_EQ(menus.nv, (QList<IndependentCityItem>{{5002, QStringLiteral("Carson City NV")}}));
    // The IDs 5003 to 5040 make 38 cities. The assertion also guards first() and last() below,
    // which need a non-empty list.
    ASSERT_EQ(menus.va.size(), 38);
    EXPECT_EQ(menus.va.first(), (IndependentCityItem{5003, QStringLiteral("Alexandria VA")}));
    EXPECT_EQ(menus.va.last(), (IndependentCityItem{5040, QStringLiteral("Winchester VA")}));
    // In city order: "Manassas" before "Manassas Park".
    QStringList cities;
    for (const IndependentCityItem& item : menus.va) {
        EXPECT_TRUE(item.caption.endsWith(QLatin1String(" VA"))) << item.caption.toStdString();
        // Cuts off " VA" before comparing. With the suffix left on, "Manassas Park VA" would sort
        // before "Manassas VA", since P comes before V.
        cities << item.caption.chopped(3);
    }
    QStringList sorted = cities;
    sorted.sort(Qt::CaseInsensitive);
    EXPECT_EQ(cities.join(QLatin1Char(',')).toStdString(), sorted.join(QLatin1Char(',')).toStdString());
}

} // namespace

} // namespace startup_housekeeping_test
