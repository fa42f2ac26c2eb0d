// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/DirectoryEdits.h"
#include "directory/DirectoryLoad.h"
#include "core/CommonLookups.h"
#include "platform/SqliteError.h"

#include <QFile>
#include <QFileInfo>
#include <cstring>
#include <stdexcept>

namespace directory_edits_test {

using namespace CountyHunters;

namespace {

// Runs the station edits (add, change, delete, replace) against SQLite files built by the fixture.
// A test calls one edit and then checks the stored rows by SQL, the entries held in directory(),
// or both, because an edit has to keep the two in step. Rows written with exec go past the
// directory, so tests that need them there call GetAll again. The same stations recur by Call ID:
// K1ABC is 2100, W2DEF 1500, N3GHI 3000 and KD4XYZ, the added one, 100000. Derived fixtures supply
// refused entries, a second log and damaged logs.
class DirectoryEditsTest : public DirectoryTest
{
protected:
    void SetUp() override
    {
        // The base builds the session that GetAll reads, so it has to run first.
        DirectoryTest::SetUp();
        GetAll(session());
    }

    // Reads one column of a station straight from the table, past the directory. A column name
    // cannot be bound as a parameter, so it is put into the text, in brackets because the names
    // hold blanks; the Call ID is bound.
    QVariant stored(const QString& column, qint64 callId)
    {
        return common().scalar(QStringLiteral("SELECT [%1] FROM [County Hunters] WHERE [Call ID] = ?").arg(column), {callId});
    }
    int count(const QString& sql, const QVariantList& params = {}) { return common().scalar(sql, params).toInt(); }

    // A station that AddNew accepts as it stands, so a test that spoils one field knows why it was
    // refused. Three of the texts hold an apostrophe, and no phone is set.
    clsCountyHunter newStation(const QString& call)
    {
        clsCountyHunter r;
        r.setCurrentCall(call);
        r.setFirstName(QStringLiteral("Pat"));
        r.setLastName(QStringLiteral("O'Hara"));
        r.setAddress(QStringLiteral("1 Hunter's Way"));
        r.setCity(QStringLiteral("Coeur d'Alene"));
        r.setState(QStringLiteral("ID"));
        r.setHomeCounty(QStringLiteral("Kootenai"));
        return r;
    }
};

TEST_F(DirectoryEditsTest, FirstAddedStationGets100000)
{
    // The small set already holds one added station (100000): remove it to leave the master's.
    exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= 100000"));
    // With no ID of 100000 or above in use, numbering starts there. Asking reserves nothing: the
    // AddNew below still gets the same number.
    EXPECT_EQ(GetNextCallID(session()), 100000);

    clsCountyHunter r = newStation(QStringLiteral("K7NEW"));
    // An ID of 0 asks AddNew to choose one. The chosen number comes back both in this variable and
    // as the return value.
    qint64 id = 0;
    EXPECT_EQ(AddNew(session(), r, id, false, false), 100000);
    EXPECT_EQ(id, 100000);
    EXPECT_EQ(GetNextCallID(session()), 100001);

    clsCountyHunter second = newStation(QStringLiteral("K7TWO"));
    qint64 next = 0;
    EXPECT_EQ(AddNew(session(), second, next, false, false), 100001);
}

// One way to spoil a sound record, with a piece of the message it must cause. The lambdas in the
// lists capture nothing, which lets them convert to this plain function pointer.
struct BadEntryCase
{
    const char* name;
    void (*spoil)(clsCountyHunter& record);
    const char* message;
};

// The parameter comes in through WithParamInterface because the fixture is already a test class;
// TestWithParam would bring in a second test base.
class RefusedEntry : public DirectoryEditsTest, public ::testing::WithParamInterface<BadEntryCase>
{
protected:
    int stations() { return count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")); }

    // Takes its counts before the call and compares them after it, for the tables as well as for
    // the directory.
    void expectAddNewRefused()
    {
        clsCountyHunter r = newStation(QStringLiteral("K7NEW"));
        GetParam().spoil(r);
        const int before = stations();
        const int entries = directory().Count();
        const int yls = count(QStringLiteral("SELECT COUNT(*) FROM [YLs]"));
        qint64 id = 0;
        try {
            // Both flags are set, so a YL row written before the entry was checked would show in
            // the count below.
            AddNew(session(), r, id, true, true);
            // Reached only if AddNew returns. An exception of another type is not caught here and
            // fails the test by itself.
            ADD_FAILURE() << "taken";
        } catch (const std::invalid_argument& e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QLatin1String(GetParam().message))) << e.what();
            // Some cases pass 100000 characters, so the message must not repeat the whole text it
            // complains of.
            EXPECT_LT(std::strlen(e.what()), 120u);
        }
        EXPECT_EQ(stations(), before);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs]")), yls);
        EXPECT_EQ(directory().Count(), entries);
    }
};

// Calls no station has, and texts longer than their field, are refused where they enter with a
// short message naming them, and nothing is written.
class RefusedCall : public RefusedEntry
{
};
// Kept apart from RefusedCall so that the Change test below runs for the texts alone, while both
// kinds go through AddNew.
class RefusedText : public RefusedEntry
{
};

TEST_P(RefusedCall, AddNewWritesNothing) { expectAddNewRefused(); }
TEST_P(RefusedText, AddNewWritesNothing) { expectAddNewRefused(); }

// A sound station is stored first, then a copy of its record is spoiled and handed to Change, so
// there is a good row and a good entry that could be damaged.
TEST_P(RefusedText, ChangeWritesNothing)
{
    clsCountyHunter r = newStation(QStringLiteral("K7NEW"));
    qint64 id = 0;
    AddNew(session(), r, id, false, false);
    clsCountyHunter changed = r;
    GetParam().spoil(changed);
    EXPECT_THROW(Change(session(), changed, true, true), std::invalid_argument);
    // A case spoils one field only. Reading all three shows that neither the bad value nor the
    // good ones beside it were written.
    EXPECT_EQ(stored(QStringLiteral("Last Name"), id).toString(), QStringLiteral("O'Hara"));
    EXPECT_EQ(stored(QStringLiteral("First Name"), id).toString(), QStringLiteral("Pat"));
    EXPECT_EQ(stored(QStringLiteral("State"), id).toString(), QStringLiteral("ID"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = ?"), {id}), 0);
    EXPECT_EQ(directory().Item(QStringLiteral("K7NEW")).LastName(), QStringLiteral("O'Hara"));
}

// GoogleTest takes only letters, digits and underscores in a case name and wants each name once in
// its suite, so the names in the lists are single words.
std::string caseName(const ::testing::TestParamInfo<BadEntryCase>& info)
{
    return info.param.name;
}

// The three reasons to refuse a call: its length, a blank, and a quote. The message names the
// character at fault.
INSTANTIATE_TEST_SUITE_P(
    Calls, RefusedCall,
    ::testing::Values(
        BadEntryCase{"HugeCall", [](clsCountyHunter& r) { r.setCurrentCall(QString(100000, QLatin1Char('K'))); },
                     "longer than 15 characters"},
        BadEntryCase{"CallWithABlank", [](clsCountyHunter& r) { r.setCurrentCall(QStringLiteral("K7 NEW")); }, "holds the character ' '"},
        BadEntryCase{"CallWithAQuote", [](clsCountyHunter& r) { r.setCurrentCall(QStringLiteral("K7NEW'")); }, "holds the character '''"}),
    caseName);

// The first name is one character over its limit of 30, which pins the edge. The message quotes
// only the beginning of the long text. "Idaho" has five characters where two are allowed.
INSTANTIATE_TEST_SUITE_P(
    Texts, RefusedText,
    ::testing::Values(BadEntryCase{"LongFirstName", [](clsCountyHunter& r) { r.setFirstName(QString(31, QLatin1Char('P'))); },
                                   "first name 'PPPPPPPPPPPPPPPPPPPP...' is longer than 30 characters"},
                      BadEntryCase{"HugeLastName", [](clsCountyHunter& r) { r.setLastName(QString(100000, QLatin1Char('O'))); },
                                   "longer than 50 characters"},
                      BadEntryCase{"LongState", [](clsCountyHunter& r) { r.setState(QStringLiteral("Idaho")); }, "longer than 2 characters"}),
    caseName);

TEST_F(DirectoryEditsTest, CallsOfEveryShapeStationsHaveAreTaken)
{
    // Small letters, a prefix before a slash, and the "*" of an earlier holder are all accepted.
    // AB1CDEFGHIJKLMN has exactly 15 characters, the longest call that passes.
    for (const char* call : {"K7NEW", "kd7abc", "VP2E/K7NEW", "AB1CDEFGHIJKLMN", "K7OLD*"}) {
        clsCountyHunter r = newStation(QLatin1String(call));
        qint64 id = 0;
        EXPECT_NO_THROW(AddNew(session(), r, id, false, false)) << call;
    }
}

TEST_F(DirectoryEditsTest, AddNewStoresTheStationAndFilesIt)
{
    clsCountyHunter r = newStation(QStringLiteral("K7NEW"));
    qint64 id = 0;
    const qint64 used = AddNew(session(), r, id, true, true);
    // KD4XYZ already holds 100000 in the small set, so the next number is 100001.
    EXPECT_EQ(used, 100001);

    // Stored with one apostrophe each, the phone as 0, today's date and the alias.
    EXPECT_EQ(stored(QStringLiteral("Last Name"), used).toString(), QStringLiteral("O'Hara"));
    EXPECT_EQ(stored(QStringLiteral("Address"), used).toString(), QStringLiteral("1 Hunter's Way"));
    EXPECT_EQ(stored(QStringLiteral("City"), used).toString(), QStringLiteral("Coeur d'Alene"));
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), used).toLongLong(), 0);
    // K7NEW gives A, N, N, E, U: the 7 sounds as N and the W as U.
    EXPECT_EQ(stored(QStringLiteral("Sounds Like Alias"), used).toString(), QStringLiteral("ANNEU"));
    // The expected day comes from the fixture's clock, in local time, and not from the machine's.
    EXPECT_EQ(stored(QStringLiteral("Date Of Last Update"), used).toString(),
              t.clock().nowLocal().date().toString(Qt::ISODate));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = ?"), {used}), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Big Rigs] WHERE [Call ID] = ? AND [Inactive] = 0"), {used}), 1);

    // Read before any reload, so the entry can only have been filed by AddNew itself. The phone
    // stored as 0 reads as empty here, and values never set on the record, such as the stars and
    // the starting date, have their defaults.
    const clsCountyHunter& entry = directory().Item(QStringLiteral("K7NEW"));
    EXPECT_EQ(entry.CallID(), used);
    EXPECT_EQ(entry.LastName(), QStringLiteral("O'Hara"));
    EXPECT_EQ(entry.PhoneNumber(), QString());
    EXPECT_EQ(entry.Stars(), QStringLiteral("0"));
    EXPECT_EQ(entry.ComboType(), QStringLiteral("1x3"));
    EXPECT_EQ(entry.CallKey(), QStringLiteral("K7NEW"));
    EXPECT_TRUE(entry.IsYl());
    EXPECT_TRUE(entry.IsBigRig());
    EXPECT_EQ(entry.StartingDate(), QDate(1900, 1, 1));

    // Reloaded, the apostrophes still come back once.
    GetAll(session());
    EXPECT_EQ(directory().Item(QStringLiteral("K7NEW")).LastName(), QStringLiteral("O'Hara"));
    EXPECT_EQ(directory().Item(QStringLiteral("K7NEW")).City(), QStringLiteral("Coeur d'Alene"));
}

TEST_F(DirectoryEditsTest, AddNewRefusesBadInputAndWritesNothing)
{
    const int before = count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]"));

    // K1ABC is in the directory already. The small letters show that a known call is found without
    // regard to case.
    clsCountyHunter known = newStation(QStringLiteral("k1abc"));
    qint64 id = 0;
    EXPECT_THROW(AddNew(session(), known, id, false, false), std::invalid_argument);

    clsCountyHunter badPhone = newStation(QStringLiteral("K7BAD"));
    // AddNew refuses a phone it cannot read as digits. Change treats such text differently: it
    // keeps the number already stored.
    badPhone.setPhoneNumber(QStringLiteral("call me"));
    EXPECT_THROW(AddNew(session(), badPhone, id, false, false), std::invalid_argument);

    // A Call ID that is taken fails in the database; the YL row must not survive it.
    clsCountyHunter clash = newStation(QStringLiteral("K7CLA"));
    // An ID other than 0 asks for that very number, and 2100 belongs to K1ABC. The YL flag is set
    // so that a row for the station would be left in YLs if the failed edit were not undone as a
    // whole.
    qint64 taken = 2100;
    EXPECT_THROW(AddNew(session(), clash, taken, true, false), SqliteError);
    EXPECT_EQ(taken, 2100);

    // The refused calls left the caller's variable as it was, so it does not carry an ID that no
    // station received.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")), before);
    // Station 3000 is passed over because the small set may list it as a YL; any other row would
    // come from the failed add.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] <> 3000")), 0);
    EXPECT_FALSE(directory().find(QStringLiteral("K7BAD")));
    EXPECT_FALSE(directory().find(QStringLiteral("K7CLA")));
}

TEST_F(DirectoryEditsTest, ChangeWritesTheRowAndTheEntry)
{
    // Written after the directory was loaded and without a new GetAll, so the entry copied below
    // does not know these two numbers. What is stored at the end shows what Change leaves alone.
    exec(QStringLiteral("UPDATE [County Hunters] SET [Phone Number] = 5551234567 WHERE [Call ID] = 3000"));
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (3000, 5550000001, 'Work')"));

    clsCountyHunter r = directory().Item(QStringLiteral("N3GHI"));
    r.setLastName(QStringLiteral("D'Angelo"));
    r.setCity(QStringLiteral("Fairfax"));
    // "Private" is not a number, so the stored home phone stays 5551234567 and is not overwritten
    // with 0.
    r.setPhoneNumber(QStringLiteral("Private"));
    r.setPhoneNumberCell(QStringLiteral("555-222-3333"));
    r.setPhoneNumberWork(QString()); // blanked: the stored work row stays
    // The first flag is YL, the second Big Rig. A false flag takes the station's row out of YLs;
    // the true one leaves it with a single row in Big Rigs.
    Change(session(), r, false, true);

    EXPECT_EQ(stored(QStringLiteral("Last Name"), 3000).toString(), QStringLiteral("D'Angelo"));
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 3000).toLongLong(), 5551234567);
    // The dashes are dropped before storing: 555-222-3333 becomes 5552223333.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Additional Phones] WHERE [Call ID] = 3000 AND [Phone Type] = 'Cell' "
                                   "AND [Phone Number] = 5552223333")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Additional Phones] WHERE [Call ID] = 3000 AND [Phone Type] = 'Work' "
                                   "AND [Phone Number] = 5550000001")),
              1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 3000")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Big Rigs] WHERE [Call ID] = 3000")), 1);
    EXPECT_EQ(r.CurrentCall(), QStringLiteral("N3GHI"));

    const clsCountyHunter& entry = directory().Item(QStringLiteral("N3GHI"));
    EXPECT_EQ(entry.LastName(), QStringLiteral("D'Angelo"));
    EXPECT_FALSE(entry.IsYl());
    EXPECT_TRUE(entry.IsBigRig());

    // Again with the YL flag and a new cell number: one YL row, the cell row updated in place.
    r.setPhoneNumberCell(QStringLiteral("5554445555"));
    // Made twice on purpose: the second call meets the YL row and the cell row of the first, and
    // neither may be doubled.
    Change(session(), r, true, true);
    Change(session(), r, true, true);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 3000")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Additional Phones] WHERE [Call ID] = 3000 AND [Phone Type] = 'Cell'")), 1);
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Phone Number] FROM [Additional Phones] WHERE [Call ID] = 3000 AND [Phone Type] = 'Cell'"))
                  .toLongLong(),
              5554445555LL);
}

TEST_F(DirectoryEditsTest, ChangeOfAMissingStationFailsWholly)
{
    clsCountyHunter r = newStation(QStringLiteral("K7GONE"));
    r.setCallID(424242);
    // A missing station is a runtime_error, unlike bad input, which is an invalid_argument. Both
    // flags are set, so rows in YLs or Big Rigs would give away an edit that was only partly
    // undone.
    EXPECT_THROW(Change(session(), r, true, true), std::runtime_error);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 424242")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Big Rigs] WHERE [Call ID] = 424242")), 0);
    // The placeholder is not taken for the missing station's entry.
    EXPECT_EQ(directory().Item(QStringLiteral("NewCall")).LastName(), QString());
}

TEST_F(DirectoryEditsTest, DeleteCallRemovesTheStation)
{
    // One row in each table that hangs on the station, so that each of the deletions has something
    // to remove.
    exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (100000)"));
    exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (100000, 0)"));
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (100000, 5155550100, 'Cell')"));
    GetAll(session());

    DeleteCall(session(), 100000);

    for (const char* table : {"County Hunters", "YLs", "Big Rigs", "Additional Phones"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Call ID] = 100000").arg(QLatin1String(table))), 0) << table;
    // Item answers for an unknown call with a record whose Call ID is -1, where find gives a
    // result that tests false.
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ")).CallID(), -1);
    EXPECT_TRUE(directory().find(QStringLiteral("K1ABC")));

    // The table itself holds a row with Call ID -1. Deleting it is refused, and the count below
    // shows that it is still there.
    EXPECT_THROW(DeleteCall(session(), -1), std::invalid_argument);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = -1")), 1);
}

// A station that a QSO of any log or another shared row still names is not deleted even when
// asked: those would be left naming nothing, or the next station of that Call ID.
TEST_F(DirectoryEditsTest, DeleteCallRefusesAStationSomethingStillNames)
{
    // One holder for each kind of row that can name a station. A null statement marks the case
    // that needs a log file of its own.
    const struct
    {
        const char* what;
        const char* sql;
    } holders[] = {
        {"a previous call", "INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (100000, 'KD4OLD')"},
        {"a team", "INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('K1ABC', 'KD4XYZ', 2100, 100000)"},
        {"a QSO of another log", nullptr},
    };
    for (const auto& holder : holders) {
        SCOPED_TRACE(holder.what);
        if (holder.sql) {
            exec(QLatin1String(holder.sql));
        } else {
            const QString other = FixtureBuilder(t).createLog(QStringLiteral("W9OTH"));
            // Written through a temporary connection that ends with the statement. The session is
            // told nothing of the new log, so DeleteCall has to find it in the folder.
            SqliteDatabase(other).exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'KD4XYZ', 100000)"));
        }
        EXPECT_THROW(DeleteCall(session(), 100000), std::invalid_argument);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 1);
        EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ")).CallID(), 100000);
        // Clears the shared tables so that the next holder is the only reason for its refusal. The
        // case of the other log comes last because its QSO is not removed.
        exec(QStringLiteral("DELETE FROM [Calls - Previous]"));
        exec(QStringLiteral("DELETE FROM [Teams]"));
    }
}

// Every log of the folder names its stations by Call ID: once given, an ID never goes to
// another station, however the station that had it went.
TEST_F(DirectoryEditsTest, ACallIdIsNeverGivenTwice)
{
    // Both ways of creating a station must draw on the same rule for numbers, so each runs through
    // the same steps.
    const struct
    {
        const char* how;
        qint64 (*add)(Session& session, const QString& call);
    } ways[] = {
        {"AddNew",
         [](Session& s, const QString& call) {
             clsCountyHunter r;
             r.setCurrentCall(call);
             qint64 id = 0;
             return AddNew(s, r, id, false, false);
         }},
        {"AddNewCallID", [](Session& s, const QString& call) { return AddNewCallID(s, call); }},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        const qint64 highest = way.add(session(), QStringLiteral("K7HIGH"));
        ASSERT_GT(highest, 100000);
        GetAll(session());
        DeleteCall(session(), highest);
        // The highest remaining ID plus one would not do here. If the first station got 100001,
        // deleting it leaves 100000 as the highest, yet the next number must be 100002.
        ASSERT_EQ(GetNextCallID(session()), highest + 1);

        const qint64 next = way.add(session(), QStringLiteral("K7NEXT"));
        EXPECT_EQ(next, highest + 1);
        GetAll(session());
        // Leaves the table as it was before the round, though the numbers used stay used: the
        // second way starts above both of them.
        DeleteCall(session(), next);
    }
}

// KD4XYZ (100000) was added by the user and turns out to be the master station W4REAL (4400).
// Both the user's log and the team mate's log hold QSOs with it.
class ReplaceNewCallTest : public DirectoryEditsTest
{
protected:
    // Gives the added station something in each place a replacement has to reach: a YL mark, two
    // teams, and QSOs and a problem in both logs.
    void SetUp() override
    {
        DirectoryEditsTest::SetUp();
        FixtureBuilder(t).createLog(QStringLiteral("W2DEF"));
        addStation(4400, QStringLiteral("W4REAL"), QStringLiteral("Real"));
        exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (100000)"));
        // The station is member 1 in one team and member 2 in the other, so both pairs of call and
        // ID have to be rewritten.
        exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) "
                            "VALUES ('KD4XYZ', 'K1ABC', 100000, 2100), ('W2DEF', 'KD4XYZ', 1500, 100000)"));
        GetAll(session());
        for (const char* call : {"K1ABC", "W2DEF"}) {
            SqliteDatabase& log = session().database(session().logPath(QLatin1String(call)));
            // Both logs get the same rows: QSOs 1 and 3 with the station to be replaced, and QSO 2
            // with K1ABC, which must stay as it is. Of the two problems, only the one naming
            // KD4XYZ should go.
            log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) VALUES "
                                    "(1, 'KD4XYZ', 100000, '2024-01-01'), (2, 'K1ABC', 2100, '2024-01-02'), (3, 'KD4XYZ', 100000, '2024-01-03')"));
            log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data]) VALUES "
                                    "(1, 'New Call', 'KD4XYZ'), (2, 'New Call', 'K0OTHER')"));
        }
    }

    SqliteDatabase& log(const char* call) { return session().database(session().logPath(QLatin1String(call))); }
    // Asks for ID and call together, so a QSO with the new ID but the old call counts for neither
    // station.
    int qsosOf(const char* call, qint64 callId, const QString& qsoCall)
    {
        return log(call).scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = ? AND [Call] = ?"), {callId, qsoCall}).toInt();
    }
    int problemsOf(const char* call, const QString& data)
    {
        return log(call).scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [Problem Data] = ?"), {data}).toInt();
    }
};

TEST_F(ReplaceNewCallTest, MovesEverythingInEveryLog)
{
    // W2DEF's log is neither the user's nor the team mate's: its books are left to its owner.
    t.prompt().expectTell(QStringLiteral("County Hunter - W2DEF.mdb\r\n\r\nSign in with the call of each and Recalculate its books."));
    // The new station comes first in each pair: new call, old call, new ID, old ID.
    ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000);
    t.prompt().verify();

    for (const char* call : {"K1ABC", "W2DEF"}) {
        EXPECT_EQ(qsosOf(call, 4400, QStringLiteral("W4REAL")), 2) << call;
        EXPECT_EQ(qsosOf(call, 100000, QStringLiteral("KD4XYZ")), 0) << call;
        EXPECT_EQ(qsosOf(call, 2100, QStringLiteral("K1ABC")), 1) << call;
        EXPECT_EQ(problemsOf(call, QStringLiteral("KD4XYZ")), 0) << call;
        EXPECT_EQ(problemsOf(call, QStringLiteral("K0OTHER")), 1) << call;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 4400")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams] WHERE [Team Member 1 ID] = 4400 AND [Call 1] = 'W4REAL'")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams] WHERE [Team Member 2 ID] = 4400 AND [Call 2] = 'W4REAL'")), 1);

    EXPECT_FALSE(directory().find(QStringLiteral("KD4XYZ")));
    EXPECT_EQ(directory().Item(QStringLiteral("W4REAL")).CallID(), 4400);
    // W2DEF was teamed with KD4XYZ. Its entry must name W4REAL without a reload by the test.
    EXPECT_EQ(directory().Item(QStringLiteral("W2DEF")).TeamMateCall(), QStringLiteral("W4REAL"));
    // Nothing stays attached to the log's connection.
    EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list")).toInt(), 2);
}

// The marks the user gave the added station (Big Rig, phones, a previous call) go with its QSOs
// to the master station; one the master station already has is not doubled.
TEST_F(ReplaceNewCallTest, TheAddedStationsMarksMoveWithIt)
{
    exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (100000, 0)"));
    exec(QStringLiteral("INSERT INTO [Additional Phones] ([Call ID], [Phone Number], [Phone Type]) VALUES (100000, 5550000001, 'Work')"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (100000, 'KD4OLD')"));
    // Both stations are now YLs, so this mark has to merge into one row, while the other three
    // tables have just the added station's row to move.
    exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (4400)"));
    GetAll(session());

    t.prompt().expectTell(QStringLiteral("in these logs too"));
    ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000);

    for (const char* table : {"YLs", "Big Rigs", "Additional Phones", "Calls - Previous"}) {
        SCOPED_TRACE(table);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Call ID] = 4400").arg(QLatin1String(table))), 1);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [Call ID] = 100000").arg(QLatin1String(table))), 0);
    }
    EXPECT_TRUE(directory().Item(QStringLiteral("W4REAL")).BigRigActive());
    EXPECT_TRUE(directory().Item(QStringLiteral("W4REAL")).IsYl());
}

// SQLite attaches at most ten files to one connection: a folder with more logs than that has
// every one of them reached, each named as keeping its books.
TEST_F(ReplaceNewCallTest, ReachesEveryLogOfAFolderWithManyLogs)
{
    QStringList calls;
    // Makes K0MA to K0MK. These eleven logs, with those of K1ABC and W2DEF, come to thirteen, more
    // than one connection can have attached at once.
    for (int n = 1; n <= 11; ++n) {
        const QString call = QStringLiteral("K0M%1").arg(QChar(QLatin1Char(char('A' + n - 1))));
        calls << call;
        FixtureBuilder(t).createLog(call);
        session().database(session().logPath(call)).exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Date]) VALUES "
                                                                         "(1, 'KD4XYZ', 100000, '2024-01-01'), (2, 'K1ABC', 2100, '2024-01-02')"));
        // Closed again, so the replacement has to find and open each log by itself.
        session().closeDatabase(session().logPath(call));
    }
    t.prompt().expectTell(QStringLiteral("in these logs too"));
    // The returned list names the logs left out, so an empty one means that all of them were
    // changed.
    EXPECT_TRUE(ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000).isEmpty());
    t.prompt().verify();

    for (const QString& call : calls) {
        SqliteDatabase& other = session().database(session().logPath(call));
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = 4400 AND [Call] = 'W4REAL'")).toInt(), 1)
            << call.toStdString();
        EXPECT_EQ(other.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [Call ID] = 100000")).toInt(), 0) << call.toStdString();
        EXPECT_TRUE(t.prompt().shown().last().text.contains(QStringLiteral("County Hunter - %1.mdb").arg(call))) << call.toStdString();
    }
    for (const char* call : {"K1ABC", "W2DEF"})
        EXPECT_EQ(qsosOf(call, 4400, QStringLiteral("W4REAL")), 2) << call;
    // Every log reached: the added station goes.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 0);
    EXPECT_FALSE(directory().find(QStringLiteral("KD4XYZ")));
}

// The user's log changes first, with the shared tables, so that every other log's books see the
// master station as it now stands; a log that fails after it is left as it was, and so is the
// added station, until the replacement is made again.
TEST_F(ReplaceNewCallTest, FailureInALaterLogLeavesItAndTheAddedStation)
{
    // The other log refuses the last of its changes, after its QSOs were already written in its
    // transaction; the error names it.
    log("W2DEF").execScript(QStringLiteral("CREATE TRIGGER refuse_problem_delete BEFORE DELETE ON [QSO - Problems] "
                                           "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));

    // EXPECT_THROW looks only at the type, so the inner handler checks the text and throws the
    // same error on.
    EXPECT_THROW(
        {
            try {
                ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000);
            } catch (const SqliteError& e) {
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("County Hunter - W2DEF.mdb: "))) << e.message().toStdString();
                throw;
            }
        },
        SqliteError);

    // The failing log as it was.
    EXPECT_EQ(qsosOf("W2DEF", 100000, QStringLiteral("KD4XYZ")), 2);
    EXPECT_EQ(qsosOf("W2DEF", 4400, QStringLiteral("W4REAL")), 0);
    EXPECT_EQ(problemsOf("W2DEF", QStringLiteral("KD4XYZ")), 1);
    // The user's log and the shared tables changed whole, before it.
    EXPECT_EQ(qsosOf("K1ABC", 100000, QStringLiteral("KD4XYZ")), 0);
    EXPECT_EQ(qsosOf("K1ABC", 4400, QStringLiteral("W4REAL")), 2);
    EXPECT_EQ(problemsOf("K1ABC", QStringLiteral("KD4XYZ")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 4400")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams] WHERE [Team Member 1 ID] = 4400")), 1);
    // The added station stays while a log still names it.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 1);
    // The directory follows the tables even after the failure: the added station is still listed,
    // while W2DEF's team mate is already the master station.
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ")).CallID(), 100000);
    EXPECT_EQ(directory().Item(QStringLiteral("W2DEF")).TeamMateCall(), QStringLiteral("W4REAL"));
    EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list")).toInt(), 2);

    // Once the cause is gone the same replacement goes through.
    log("W2DEF").execScript(QStringLiteral("DROP TRIGGER refuse_problem_delete;"));
    t.prompt().expectTell(QStringLiteral("in these logs too"));
    // On this second run the user's log and the shared tables have nothing left to move. The
    // replacement must accept that and go on to the log that failed.
    ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000);
    EXPECT_EQ(qsosOf("W2DEF", 4400, QStringLiteral("W4REAL")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 0);
    EXPECT_FALSE(directory().find(QStringLiteral("KD4XYZ")));
}

// A failure in the user's log, which changes first, leaves every log and the directory as they
// were.
TEST_F(ReplaceNewCallTest, FailureInTheUsersLogLeavesEveryLogAndTheDirectory)
{
    session().logDb().execScript(QStringLiteral("CREATE TRIGGER refuse_problem_delete BEFORE DELETE ON [QSO - Problems] "
                                                "BEGIN SELECT RAISE(ABORT, 'injected failure'); END;"));
    // The user's log and the shared tables change together, so the failure must undo the YL and
    // team changes as well as the QSOs.
    EXPECT_THROW(ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000), SqliteError);

    for (const char* call : {"K1ABC", "W2DEF"}) {
        EXPECT_EQ(qsosOf(call, 100000, QStringLiteral("KD4XYZ")), 2) << call;
        EXPECT_EQ(qsosOf(call, 4400, QStringLiteral("W4REAL")), 0) << call;
        EXPECT_EQ(problemsOf(call, QStringLiteral("KD4XYZ")), 1) << call;
    }
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = 100000")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Teams] WHERE [Team Member 1 ID] = 100000")), 1);
    EXPECT_EQ(directory().Item(QStringLiteral("KD4XYZ")).CallID(), 100000);
    EXPECT_EQ(directory().Item(QStringLiteral("W2DEF")).TeamMateCall(), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list")).toInt(), 2);
}

struct BadLogCase
{
    const char* name;
    // Makes a copy of a sound log unusable.
    void (*spoil)(const QString& path);
};

// Adds the kind of damage as a parameter to the two sound logs of the base fixture, so each case
// has good logs beside the bad one.
class ReplaceNewCallWithABadLog : public ReplaceNewCallTest, public ::testing::WithParamInterface<BadLogCase>
{
};

TEST_P(ReplaceNewCallWithABadLog, LeavesItOutNamesItAndChangesTheOthers)
{
    // Named like the other logs of the folder, so the replacement comes upon it when it goes
    // through them.
    const QString bad = t.filePath(QStringLiteral("County Hunter - W9JNK.mdb"));
    // Copied from a log that holds QSOs with 100000, before it is damaged. The log it is copied
    // from stays sound and must still be changed.
    ASSERT_TRUE(QFile::copy(log("W2DEF").path(), bad));
    GetParam().spoil(bad);
    QFile before(bad);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // The content after the damage, kept to show at the end that not a byte of the file was
    // written.
    const QByteArray bytes = before.readAll();
    before.close();

    t.prompt().expectTell(QStringLiteral("County Hunter - W9JNK.mdb: "));
    // A log that cannot be read does not stop the replacement with an exception, as the failing
    // trigger does; it is returned by name and told to the user.
    const QStringList skipped = ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 4400, 100000);
    t.prompt().verify();

    ASSERT_EQ(skipped.size(), 1);
    EXPECT_TRUE(skipped.first().startsWith(QStringLiteral("County Hunter - W9JNK.mdb: "))) << skipped.first().toStdString();
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Exclamation);
    for (const char* call : {"K1ABC", "W2DEF"})
        EXPECT_EQ(qsosOf(call, 4400, QStringLiteral("W4REAL")), 2) << call;
    // The left-out log's QSOs still carry 100000, so its station stays and the ID is not given again.
    EXPECT_TRUE(directory().find(QStringLiteral("KD4XYZ")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = 100000")), 1);
    // The QSOs in the left-out log still carry this number, so a new station that got it would
    // take them over.
    EXPECT_NE(GetNextCallID(session()), 100000);
    QFile after(bad);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), bytes);
    EXPECT_EQ(session().logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM pragma_database_list")).toInt(), 2);
}

// Gives the same bytes on each run: the first is 13, the next (7919 + 13) % 251 = 151. They do not
// begin with the text that opens an SQLite file. ASSERT_TRUE needs a function that returns void,
// which the helpers here are.
void writeNoise(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray noise(8192, '\0');
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    f.write(noise);
}

// Keeps the header but loses two thirds of the file, so the pages the header counts are no longer
// all there.
void cutToAThird(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.resize(f.size() / 3));
}

// Every page after the first few overwritten: the header still reads as a database.
void overwritePages(const QString& path)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    const qint64 size = f.size();
    // Starts at byte 16384 and goes on in blocks of 4096. A file no longer than that would come
    // through unchanged, so the case depends on the copied log being larger.
    for (qint64 at = 4 * 4096; at < size; at += 4096) {
        f.seek(at);
        f.write(QByteArray(4096, '\x5a'));
    }
}

INSTANTIATE_TEST_SUITE_P(Logs, ReplaceNewCallWithABadLog,
                         ::testing::Values(BadLogCase{"NotADatabase", writeNoise}, BadLogCase{"Truncated", cutToAThird},
                                           BadLogCase{"GarbageInside", overwritePages}),
                         [](const ::testing::TestParamInfo<BadLogCase>& info) { return std::string(info.param.name); });

TEST_F(ReplaceNewCallTest, RefusesNonsense)
{
    // Replacing a station with itself would end by deleting the station just kept, and an empty
    // call would be written into the QSOs. Both are refused before anything changes, as the count
    // below shows for the user's log.
    EXPECT_THROW(ReplaceNewCall(session(), QStringLiteral("W4REAL"), QStringLiteral("KD4XYZ"), 100000, 100000), std::invalid_argument);
    EXPECT_THROW(ReplaceNewCall(session(), QString(), QStringLiteral("KD4XYZ"), 4400, 100000), std::invalid_argument);
    EXPECT_EQ(qsosOf("K1ABC", 100000, QStringLiteral("KD4XYZ")), 2);
}

} // namespace

} // namespace directory_edits_test
