// SPDX-License-Identifier: GPL-3.0-or-later
// A table refilled from the master ends as emptying it (but for the rows of the stations the user
// added) and copying the master's rows in their order leaves it: the same rows in the same order,
// whichever rows the master changed, added, dropped or moved. Where the master left rows as they
// are, those rows are not written again.
#include "MasterUpdateFixture.h"

#include <QStringList>
#include <functional>

namespace {

// Checks the refill of a shared table from the master, both for the rows it leaves and for the
// number of rows it writes. Each case loads the same base rows into both databases, changes one or
// both, and works out the expected rows before update() runs. Rows are compared as text in rowid
// order, so a moved row or a changed storage type counts as a difference. Writes are counted on
// the user log's connection, by temporary triggers in the cases and by total_changes() in the last
// test.
const QString Awards = QStringLiteral("Worked all Counties");
// The helpers and the test ask only whether a table is Awards and treat any other as this one, so
// a third table would need its own branch in each place.
const QString Counties = QStringLiteral("List of Counties");

// One difference between the master and the shared table. The rows are checked in every case, the
// number of writes only where `written` is not negative.
struct RefillCase
{
    const char* name;
    const char* table; // Awards or Counties (its County ID is a unique key)
    // Applied to the master and to the shared database after both hold the same base rows.
    std::function<void(SqliteDatabase& master, SqliteDatabase& common)> change;
    // The rows written (inserted, updated or deleted) in the shared table: only those that
    // differ; -1 where the table is refilled whole.
    int written;
};

// A row's fields as one text; a field the table lacks reads as empty (NULL).
QString fieldsOf(SqliteDatabase& db, const QString& table)
{
    // A fixed list of fields, so both databases give their values in the same order however their
    // columns are arranged.
    const QStringList fields = table == Awards ? QStringList{QStringLiteral("Call ID"), QStringLiteral("Award ID"), QStringLiteral("Award Date"),
                                                             QStringLiteral("To Call"), QStringLiteral("Counties"), QStringLiteral("Certificate Number"),
                                                             QStringLiteral("State")}
                                               : QStringList{QStringLiteral("County ID"), QStringLiteral("State ID"), QStringLiteral("County")};
    // quote() writes a value as an SQL literal and so keeps its type visible: the text K1ABC gives
    // 'K1ABC', the same bytes as a blob give X'4B31414243'. A missing column gives the text NULL,
    // just as quote() does for a null.
    const QStringList present = db.columnNames(table);
    QStringList quoted;
    for (const QString& field : fields)
        quoted << (present.contains(field, Qt::CaseInsensitive) ? QStringLiteral("quote([%1])").arg(field) : QStringLiteral("'NULL'"));
    // Builds one SQL expression that joins the fields with bars, so the third base county reads
    // 3|'AL'|'Barbour'.
    return quoted.join(QStringLiteral(" || '|' || "));
}

// Sorts by rowid, which makes the order of the rows part of the result. The rowids themselves are
// not returned, so a refill may number the rows differently.
QStringList rowsOf(SqliteDatabase& db, const QString& table, const QString& where = {})
{
    QStringList rows;
    const RecordSet rs = db.query(QStringLiteral("SELECT %1 FROM [%2] %3 ORDER BY rowid").arg(fieldsOf(db, table), table, where));
    for (int i = 0; i < rs.recordCount(); ++i)
        rows << rs.row(i).at(0).toString();
    return rows;
}

// The certificate number is the award ID times ten plus the last digit of the Call ID: 1001 for
// station 100004 gives 10014. Equal arguments therefore give equal rows, which the cases with
// repeated rows need. It is no unique key, as 1500 and 2100 both get 10010 for award 1001.
void award(SqliteDatabase& db, qint64 callId, int awardId, const QString& date, const QString& toCall, const QVariant& state = {})
{
    db.exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], [Certificate Number], [State]) "
                           "VALUES (?, ?, ?, ?, 3077, ?, ?)"),
            {callId, awardId, date, toCall, awardId * 10 + callId % 10, state});
}

// Five rows for three stations. Each insert goes to the end of the table, so the order of these
// calls is the rowid order that the cases call first, middle and last.
void baseAwards(SqliteDatabase& db)
{
    db.exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
    award(db, 1500, 1001, QStringLiteral("2010-01-01"), QStringLiteral("W2DEF"));
    award(db, 2100, 1001, QStringLiteral("2011-02-02"), QStringLiteral("K1ABC"));
    award(db, 2100, 1002, QStringLiteral("2012-03-03"), QStringLiteral("K1ABC"));
    award(db, 3000, 71, QStringLiteral("2013-04-04"), QStringLiteral("N3GHI"));
    award(db, 3000, 1001, QStringLiteral("2014-05-05"), QStringLiteral("N3GHI"));
}

void baseCounties(SqliteDatabase& db)
{
    db.exec(QStringLiteral("DELETE FROM [List of Counties]"));
    db.exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES "
                           "(1, 'AL', 'Autauga'), (2, 'AL', 'Baldwin'), (3, 'AL', 'Barbour'), (4, 'AL', 'Bibb')"));
}

// Call IDs from 100000 up belong to stations the user added, such as 100004 in the cases below.
// The filter fits only a table with a Call ID, so the test does not use it for the counties.
const QString Added = QStringLiteral("WHERE [Call ID] >= 100000");

class MasterTableRefill : public MasterUpdateTest, public ::testing::WithParamInterface<RefillCase>
{
};

TEST_P(MasterTableRefill, EndsAsAWholeRefillWithTheUsersRowsFirst)
{
    const RefillCase& c = GetParam();
    const QString table = QLatin1String(c.table);
    // Both databases start from the same rows, so whatever differs afterwards comes from the
    // case's own change.
    for (SqliteDatabase* db : {&master(), &common()})
        table == Awards ? baseAwards(*db) : baseCounties(*db);
    c.change(master(), common());

    // What a whole refill leaves: the rows of added stations as they were, then the master's.
    QStringList expected = table == Awards ? rowsOf(common(), table, Added) : QStringList();
    // Must be read before the run, which rewrites the shared table. In UsersRowAfterTheMasters it
    // holds 100004 and 100005 first and then the master's six rows, although the user's rows come
    // last in the shared table at this point.
    expected << rowsOf(master(), table);
    // Every row the run writes in the table, counted on the connection it writes with.
    SqliteDatabase& log = userLog();
    // Temporary tables and triggers belong to one connection and see only what that connection
    // writes, so they have to be made on the one the update uses.
    log.exec(QStringLiteral("CREATE TEMP TABLE [Rows Written] ([Kind] TEXT)"));
    for (const char* kind : {"INSERT", "UPDATE", "DELETE"}) {
        // Each trigger fires once per row. With a delete trigger in place SQLite also visits every
        // row of a DELETE without WHERE, so emptying the table would be counted row by row.
        log.exec(QStringLiteral("CREATE TEMP TRIGGER [Count %1] AFTER %1 ON common.[%2] BEGIN INSERT INTO [Rows Written] VALUES ('%1'); END")
                     .arg(QLatin1String(kind), table));
    }

    // The update knows the tables by names that differ from the table names in case: "Worked All
    // Counties" here, "Worked all Counties" in the database.
    ASSERT_TRUE(update({table == Awards ? QStringLiteral("Worked All Counties") : QStringLiteral("List Of Counties")}).completed());

    EXPECT_EQ(rowsOf(common(), table), expected);
    if (c.written >= 0) {
        EXPECT_EQ(count(log, QStringLiteral("SELECT COUNT(*) FROM temp.[Rows Written]")), c.written) << "only the rows that differ are written";
    }
}

// For the cases where both tables stay alike, which must end with no row written.
void nothing(SqliteDatabase&, SqliteDatabase&) {}

INSTANTIATE_TEST_SUITE_P(
    Master, MasterTableRefill,
    ::testing::Values(
        RefillCase{"Unchanged", "Worked all Counties", nothing, 0},
        RefillCase{"NewRowsAtTheEnd", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       // These two rows follow the last base row in the master, so appending them
                       // is enough: two writes. The second is for 1500, which shows that the order
                       // is that of the master's rows and not of the Call IDs.
                       award(m, 3000, 1002, QStringLiteral("2015-06-06"), QStringLiteral("N3GHI"));
                       award(m, 1500, 1002, QStringLiteral("2016-07-07"), QStringLiteral("W2DEF"));
                   },
                   2},
        RefillCase{"DateCorrectedInTheMiddle", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       m.exec(QStringLiteral("UPDATE [Worked all Counties] SET [Award Date] = '2012-03-04' WHERE [Call ID] = 2100 AND [Award ID] = 1002"));
                   },
                   1},
        RefillCase{"CaseOfACallChanged", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       // A comparison that ignored case would take the two rows for equal and
                       // write nothing; one write is expected.
                       m.exec(QStringLiteral("UPDATE [Worked all Counties] SET [To Call] = 'n3ghi' WHERE [Call ID] = 3000 AND [Award ID] = 71"));
                   },
                   1},
        RefillCase{"NumberStoredAsText", "Worked all Counties",
                   [](SqliteDatabase&, SqliteDatabase& s) {
                       // Here the shared table is the one that differs, and the run has to put the
                       // master's N3GHI back.
                       s.exec(QStringLiteral("UPDATE [Worked all Counties] SET [To Call] = 12 WHERE [Call ID] = 3000 AND [Award ID] = 71"));
                   },
                   1},
        RefillCase{"RowDroppedInTheMiddle", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) { m.exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = 2100 AND [Award ID] = 1002")); },
                   1},
        RefillCase{"RowAddedInTheMiddle", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       // Loads the base rows again and takes out those of 3000, so that 2500 can
                       // go in before they return. The master then runs 1500, 2100, 2100, 2500,
                       // 3000, 3000, an order that appending 2500 to the shared table would not
                       // give.
                       baseAwards(m);
                       m.exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = 3000"));
                       award(m, 2500, 1001, QStringLiteral("2012-12-12"), QStringLiteral("K5NEW"));
                       award(m, 3000, 71, QStringLiteral("2013-04-04"), QStringLiteral("N3GHI"));
                       award(m, 3000, 1001, QStringLiteral("2014-05-05"), QStringLiteral("N3GHI"));
                   },
                   -1},
        RefillCase{"RowsInAnotherOrder", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       // The same five rows in a new order. Comparing the tables without regard to
                       // order would find nothing to do.
                       m.exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
                       award(m, 3000, 1001, QStringLiteral("2014-05-05"), QStringLiteral("N3GHI"));
                       award(m, 2100, 1001, QStringLiteral("2011-02-02"), QStringLiteral("K1ABC"));
                       award(m, 1500, 1001, QStringLiteral("2010-01-01"), QStringLiteral("W2DEF"));
                       award(m, 3000, 71, QStringLiteral("2013-04-04"), QStringLiteral("N3GHI"));
                       award(m, 2100, 1002, QStringLiteral("2012-03-03"), QStringLiteral("K1ABC"));
                   },
                   -1},
        RefillCase{"SameRowTwice", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase& s) {
                       // Both tables get a sixth row that repeats an earlier one, 3000 in the
                       // master and 1500 in the shared table. Only the sixth position differs, so
                       // one write must do, and a repeated row must not be matched twice or
                       // dropped.
                       award(m, 3000, 1001, QStringLiteral("2014-05-05"), QStringLiteral("N3GHI"));
                       award(s, 1500, 1001, QStringLiteral("2010-01-01"), QStringLiteral("W2DEF"));
                   },
                   1},
        RefillCase{"UsersRowAfterTheMasters", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase& s) {
                       // The user's rows stand behind the master's here but must end up in front
                       // of them, so rows that did not change still have to move.
                       award(s, 100004, 1001, QStringLiteral("2020-01-01"), QStringLiteral("KA9NEW"));
                       award(s, 100005, 1001, QStringLiteral("2020-02-02"), QStringLiteral("KB9NEW"));
                       award(m, 3000, 1002, QStringLiteral("2015-06-06"), QStringLiteral("N3GHI"));
                   },
                   -1},
        RefillCase{"UsersRowAfterUnchangedRows", "Worked all Counties",
                   [](SqliteDatabase&, SqliteDatabase& s) { award(s, 100004, 1001, QStringLiteral("2020-01-01"), QStringLiteral("KA9NEW")); }, -1},
        RefillCase{"LastRowDropped", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) { m.exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = 3000 AND [Award ID] = 1001")); },
                   1},
        RefillCase{"LastRowAdded", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) { award(m, 3000, 1002, QStringLiteral("2015-06-06"), QStringLiteral("N3GHI")); }, 1},
        RefillCase{"TextStoredAsBytes", "Worked all Counties",
                   [](SqliteDatabase&, SqliteDatabase& s) {
                       // The bytes stay the same and only the storage type changes from text to
                       // blob. SQLite never treats the two as equal, so the row has to be written.
                       s.exec(QStringLiteral("UPDATE [Worked all Counties] SET [To Call] = CAST([To Call] AS BLOB) WHERE [Call ID] = 2100 AND [Award ID] = 1001"));
                   },
                   1},
        RefillCase{"UsersRowFirst", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase& s) {
                       baseAwards(s);
                       // With the table emptied, the user's row gets the lowest rowid and the
                       // master's five rows follow it. That is already the order a refill leaves,
                       // so only the row added to the master at the end is written.
                       s.exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
                       award(s, 100004, 1001, QStringLiteral("2020-01-01"), QStringLiteral("KA9NEW"));
                       // Four fields are enough, because award() fills in the others the same way
                       // for the same arguments and the base rows have no state.
                       const RecordSet rs = m.query(QStringLiteral("SELECT [Call ID], [Award ID], [Award Date], [To Call] FROM [Worked all Counties] ORDER BY rowid"));
                       for (int i = 0; i < rs.recordCount(); ++i)
                           award(s, rs.row(i).at(0).toLongLong(), rs.row(i).at(1).toInt(), rs.row(i).at(2).toString(), rs.row(i).at(3).toString());
                       award(m, 3000, 1002, QStringLiteral("2015-06-06"), QStringLiteral("N3GHI"));
                   },
                   1},
        RefillCase{"FieldTheMasterLacksHoldsAValue", "Worked all Counties",
                   [](SqliteDatabase& m, SqliteDatabase& s) {
                       // With no such column in the master, a whole refill leaves the field null,
                       // so the 'PA' set on the next line has to be cleared.
                       m.exec(QStringLiteral("ALTER TABLE [Worked all Counties] DROP COLUMN [State]"));
                       s.exec(QStringLiteral("UPDATE [Worked all Counties] SET [State] = 'PA' WHERE [Call ID] = 2100 AND [Award ID] = 1002"));
                   },
                   1},
        RefillCase{"UniqueKeyUnchanged", "List of Counties", nothing, 0},
        RefillCase{"UniqueKeyRowDropped", "List of Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) { m.exec(QStringLiteral("DELETE FROM [List of Counties] WHERE [County ID] = 2")); }, 1},
        RefillCase{"UniqueKeyRowAdded", "List of Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       m.exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (5, 'AL', 'Blount')"));
                   },
                   -1},
        RefillCase{"UniqueKeysSwapped", "List of Counties",
                   [](SqliteDatabase& m, SqliteDatabase&) {
                       // Goes by way of the unused 7, because County ID is unique and setting 2
                       // straight to 3 would collide. Baldwin ends with 3 and Barbour with 2;
                       // correcting the shared rows one at a time would meet the same collision.
                       m.exec(QStringLiteral("UPDATE [List of Counties] SET [County ID] = 7 WHERE [County ID] = 2"));
                       m.exec(QStringLiteral("UPDATE [List of Counties] SET [County ID] = 2 WHERE [County ID] = 3"));
                       m.exec(QStringLiteral("UPDATE [List of Counties] SET [County ID] = 3 WHERE [County ID] = 7"));
                   },
                   -1}),
    [](const ::testing::TestParamInfo<RefillCase>& info) { return std::string(info.param.name); });

// A master that gives a table back as it stands leaves its file as it was: no row is written,
// so the commit has nothing to write.
TEST_F(MasterUpdateTest, TablesTheMasterGivesBackAsTheyStandAreNotWritten)
{
    for (SqliteDatabase* db : {&master(), &common()})
        baseAwards(*db);
    SqliteDatabase& log = userLog();
    // The rowids alone prove little, since a table emptied and filled again can get the same
    // numbers. The count of changes below closes that gap.
    const QString before = common().scalar(QStringLiteral("SELECT GROUP_CONCAT(rowid) FROM [Worked all Counties]")).toString();
    qint64 changes = -1;
    {
        // Counted on the connection the update writes with.
        const qint64 total = count(log, QStringLiteral("SELECT total_changes()"));
        // total_changes() counts from the opening of the connection, so the value taken before the
        // run is subtracted. Rewriting the five awards would go past the limit of 2.
        ASSERT_TRUE(update({QStringLiteral("Worked All Counties")}).completed());
        changes = count(log, QStringLiteral("SELECT total_changes()")) - total;
    }
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT GROUP_CONCAT(rowid) FROM [Worked all Counties]")).toString(), before);
    // The version row alone is written at the end of a run; no award row.
    EXPECT_LE(changes, 2);
}

} // namespace
