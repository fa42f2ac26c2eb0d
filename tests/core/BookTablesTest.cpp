// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/BookTables.h"
#include "core/Schema.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <optional>

namespace book_tables_test {

namespace {

// Creates book tables and their [Book List] rows in a real SQLite log and checks what the database
// holds afterwards. The fixture builds a template log for one call sign, and db() reaches it
// through the session. Tests take a book out with forget() or use one the template lacks, snapshot
// the tables or rows, run the create and compare. Expected rows are often the snapshot plus what
// was appended, so listRows() has to keep insertion order.
struct ListRow {
    QString name;
    qlonglong tracking = 0;
    qlonglong sortCode = 0;
    bool operator==(const ListRow&) const = default;
};

void PrintTo(const ListRow& row, std::ostream* os)
{
    *os << "(\"" << row.name.toStdString() << "\", " << row.tracking << ", " << row.sortCode << ")";
}

struct IndexInfo {
    QString column;
    bool unique = false;
    bool operator==(const IndexInfo&) const = default;
};

void PrintTo(const IndexInfo& index, std::ostream* os)
{
    *os << index.column.toStdString() << (index.unique ? " unique" : " repeatable");
}

class BookTablesTest : public ::testing::Test
{
protected:
    TestSession t;

    void SetUp() override
    {
        const QString path = t.createDatabase(QStringLiteral("County Hunter - K1ABC.mdb"));
        {
            // The block ends this connection before the session is given its call, so the schema
            // is written and the file let go before the session uses it.
            SqliteDatabase log(path);
            Schema::createDatabase(log, Schema::DatabaseKind::TemplateLog);
        }
        t.session().setCurrentCall(QStringLiteral("K1ABC"));
    }

    // Takes a book and its list row out of the template log, as in a log made before the book.
    void forget(const QString& table, const QString& listName)
    {
        // A table name cannot be a bound parameter, so it goes into the SQL quoted, while the list
        // name below is bound. IF EXISTS lets a case name a table the template does not have.
        db().exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(SchemaNames::QuoteTableName(table)));
        db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = ?"), {listName});
    }

    SqliteDatabase& db() { return t.session().logDb(); }

    QList<ListRow> listRows()
    {
        // A new row gets a rowid above the largest one present, so an added book comes last.
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM [Book List] ORDER BY rowid"));
        QList<ListRow> rows;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows << ListRow{rs.text(QStringLiteral("Book Name")), rs.number(QStringLiteral("Tracking")), rs.number(QStringLiteral("Sort Code"))};
        return rows;
    }

    QList<IndexInfo> indexes(const QString& table)
    {
        RecordSet rs = db().query(QStringLiteral("SELECT ii.name AS col, il.[unique] AS uniq FROM pragma_index_list(?) il "
                                                 "JOIN pragma_index_info(il.name) ii ORDER BY ii.name"),
                                  {table});
        QList<IndexInfo> list;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            list << IndexInfo{rs.text(QStringLiteral("col")), rs.number(QStringLiteral("uniq")) != 0};
        return list;
    }

    QString schemaDump()
    {
        // SQLite keeps no SQL text for the indexes it makes itself, and joining a NULL with ||
        // gives NULL, so IFNULL keeps their type and name in the dump.
        RecordSet rs = db().query(QStringLiteral("SELECT type || ':' || name || ':' || IFNULL(sql, '') AS s FROM sqlite_master ORDER BY name"));
        QStringList lines;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << rs.text(QStringLiteral("s"));
        return lines.join(QLatin1Char('\n'));
    }
};

struct CreateCase {
    const char* table;
    const char* listName; // the book's row, taken out first with its table
    bool made;
    QStringList columns;
    QList<IndexInfo> indexes;
    std::optional<ListRow> row;
};

// The part after the prefix decides the list name, the key column and the sort code. DXCC is keyed
// by Country ID, 125 Meters is listed as 1.25 Meters with code 9, and the second blank of the 70
// CM table stays in its list name. A transmitted-county book lets a county repeat.
TEST_F(BookTablesTest, CreateBookTableMakesTheShapeAndTheListRowOfEachKindOfName)
{
    const QString county = QStringLiteral("County ID");
    const QString qso = QStringLiteral("QSO ID");
    const QList<CreateCase> cases{
        {"Book - ", "", false, {}, {}, std::nullopt},
        {"Book - DXCC", "DXCC", true, {QStringLiteral("Country ID"), qso}, {{QStringLiteral("Country ID"), true}, {qso, false}},
         ListRow{QStringLiteral("DXCC"), 1, 1}},
        {"Book - 125 Meters", "1.25 Meters", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral("1.25 Meters"), 1, 9}},
        {"Book -  70 CM", " 70 CM", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral(" 70 CM"), 1, 8}},
        {"Book - USA - CA 3", "USA - CA 3", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral("USA - CA 3"), 1, 1}},
        {"Book - Xmitted Counties - MG", "Xmitted Counties - MG", true, {county, qso}, {{county, false}, {qso, false}},
         ListRow{QStringLiteral("Xmitted Counties - MG"), 1, 1}},
        {"Temp - Book - Mobile Diamond", "Mobile Diamond", true, {county, qso}, {{county, true}, {qso, false}}, std::nullopt},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
        // The book goes before the snapshots are taken, so its row counts as new. In the Temp case
        // this leaves Mobile Diamond unlisted, so an unchanged list proves that no row was added
        // rather than that one was already there.
        forget(table, QString::fromLatin1(c.listName));
        const QStringList tablesBefore = db().tableNames();
        const QList<ListRow> rowsBefore = listRows();

        EXPECT_EQ(CreateBookTable(db(), table), c.made);

        if (!c.made) {
            EXPECT_EQ(db().tableNames(), tablesBefore);
        } else {
            EXPECT_EQ(db().columnNames(table), c.columns);
            EXPECT_EQ(indexes(table), c.indexes);
        }
        QList<ListRow> expected = rowsBefore;
        if (c.row)
            expected << *c.row;
        EXPECT_EQ(listRows(), expected);
    }
}

TEST_F(BookTablesTest, SecondCreateChangesNothing)
{
    forget(QStringLiteral("Book - (Wkd 1 Star) - Polaris"), QStringLiteral("(Wkd 1 Star) - Polaris"));
    const QList<ListRow> before = listRows();
    ASSERT_TRUE(CreateBookTable(db(), QStringLiteral("Book - Master Gold")));
    ASSERT_TRUE(CreateCallBookTable(db(), QStringLiteral("Book - (Wkd 1 Star) - Polaris")));
    EXPECT_EQ(listRows(), before + QList<ListRow>({{QStringLiteral("Master Gold"), 1, 1}, {QStringLiteral("(Wkd 1 Star) - Polaris"), 1, 11}}));
    const QString schema = schemaDump();
    const QList<ListRow> rows = listRows();

    // SQLite compares table names without regard to case, so this spelling names the table made
    // above.
    EXPECT_FALSE(CreateBookTable(db(), QStringLiteral("BOOK - MASTER GOLD")));
    EXPECT_FALSE(CreateCallBookTable(db(), QStringLiteral("Book - (Wkd 1 Star) - Polaris")));
    // A book whose row went missing gets none back from a create: the upkeep at sign-in adds it.
    db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = 'Master Gold'"));
    EXPECT_FALSE(CreateBookTable(db(), QStringLiteral("Book - Master Gold")));

    EXPECT_EQ(schemaDump(), schema);
    // Master Gold was the last row but one. With ten rows, mid(0, 8) keeps the first eight and
    // mid(9) keeps the Polaris row, so just the deleted row is gone.
    EXPECT_EQ(listRows(), rows.mid(0, rows.size() - 2) + rows.mid(rows.size() - 1));
}

TEST_F(BookTablesTest, QsoIdRepeatsInACountyBookButNotInACallBook)
{
    CreateBookTable(db(), QStringLiteral("Book - USA - CA 2"));
    CreateCallBookTable(db(), QStringLiteral("Book - Wkd 3 Stars"));

    const QString county = QStringLiteral("INSERT INTO [Book - USA - CA 2] ([County ID], [QSO ID]) VALUES (?, ?)");
    EXPECT_NO_THROW(db().exec(county, {1, 77}));
    EXPECT_NO_THROW(db().exec(county, {2, 77}));
    EXPECT_THROW(db().exec(county, {1, 78}), SqliteError);
    // A unique index in SQLite lets NULL through, so the refusal shows that County ID has a
    // further rule against it.
    EXPECT_THROW(db().exec(county, {QVariant(), 79}), SqliteError);

    // Call 11 fails on QSO ID 77 and QSO 78 fails on Call ID 10, so both columns are unique,
    // whereas the county book took 77 twice.
    const QString call = QStringLiteral("INSERT INTO [Book - Wkd 3 Stars] ([Call ID], [QSO ID]) VALUES (?, ?)");
    EXPECT_NO_THROW(db().exec(call, {10, 77}));
    EXPECT_THROW(db().exec(call, {11, 77}), SqliteError);
    EXPECT_THROW(db().exec(call, {10, 78}), SqliteError);
}

// Standard gives sort code 1 and Featured gives 10. A name already listed keeps its first spelling
// and code, so the Featured calls for Double Diamond do not turn its 1 into 10.
TEST_F(BookTablesTest, AddBookListRowIgnoresCaseAndBookPrefixAndAddsOnce)
{
    const QList<ListRow> before = listRows();
    AddBookListRow(t.session(), QStringLiteral("Double Diamond"), BookSortCode::Standard);
    AddBookListRow(t.session(), QStringLiteral("Double Diamond"), BookSortCode::Standard);
    AddBookListRow(t.session(), QStringLiteral("DOUBLE diamond"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("Book - Double Diamond"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("book - Net Control Time"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("Book - "), BookSortCode::Standard);
    // A template book already listed under another case.
    AddBookListRow(t.session(), QStringLiteral("master platinum"), BookSortCode::Standard);

    EXPECT_EQ(listRows(), before + QList<ListRow>({{QStringLiteral("Double Diamond"), 1, 1}, {QStringLiteral("Net Control Time"), 1, 10}}));
}

TEST_F(BookTablesTest, ListRowOfAnotherCaseIsTheSameBook)
{
    forget(QStringLiteral("Book - Master Platinum"), QStringLiteral("Master Platinum"));
    // The values 0 and 10 differ from the 1 and 1 that a new row of such a book gets, so an
    // overwritten row would show as well as a second one.
    db().exec(QStringLiteral("INSERT INTO [Book List] VALUES ('master platinum', 0, 10)"));
    const QList<ListRow> before = listRows();
    // The result tells of the table, which was dropped, and not of the row, which was already
    // there.
    EXPECT_TRUE(CreateBookTable(db(), QStringLiteral("Book - Master Platinum")));
    EXPECT_EQ(listRows(), before);
}

TEST_F(BookTablesTest, BadNamesAreRefusedAndAFailedCreateLeavesNothing)
{
    const QStringList tables = db().tableNames();
    const QList<ListRow> rows = listRows();
    // A closing bracket would end a bracketed name early. The last name has 67 characters, which
    // SQLite itself would take, so the length limit comes from the create functions.
    for (const QString& name : {QStringLiteral("Book - A]B"), QStringLiteral("Book - A\nB"), QStringLiteral("Book - \"Q\""),
                                QStringLiteral("Book - ") + QString(60, QLatin1Char('x'))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(CreateBookTable(db(), name), SqliteError);
        EXPECT_THROW(CreateCallBookTable(db(), name), SqliteError);
        EXPECT_THROW(CreateBookTableOfShape(db(), name, Schema::BookShape::StarXX), SqliteError);
    }
    EXPECT_EQ(db().tableNames(), tables);
    EXPECT_EQ(listRows(), rows);

    // Without [Book List] the row cannot be written, so the table is not kept either.
    db().exec(QStringLiteral("DROP TABLE [Book List]"));
    EXPECT_THROW(CreateBookTable(db(), QStringLiteral("Book - Master Gold")), SqliteError);
    EXPECT_FALSE(db().tableExists(QStringLiteral("Book - Master Gold")));
}

TEST_F(BookTablesTest, OtherShapesComeFromTheCatalogueWithoutListRows)
{
    const QList<ListRow> rows = listRows();
    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Book - Star XX"), Schema::BookShape::StarXX));
    EXPECT_EQ(db().columnNames(QStringLiteral("Book - Star XX")), Schema::bookTable(QStringLiteral("Book - Star XX"), Schema::BookShape::StarXX).columnNames());
    EXPECT_EQ(indexes(QStringLiteral("Book - Star XX")), (QList<IndexInfo>{{QStringLiteral("County ID"), true}}));

    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Temp - Book - Xmitted Counties - DD"), Schema::BookShape::XmittedDD));
    EXPECT_EQ(db().columnNames(QStringLiteral("Temp - Book - Xmitted Counties - DD")),
              (QStringList{QStringLiteral("County ID"), QStringLiteral("QSO ID"), QStringLiteral("Mobile Diamond Holder")}));
    // A county stands on many rows of a transmitted-county book, looked up by county; a QSO's
    // rows are found by its QSO ID.
    EXPECT_EQ(indexes(QStringLiteral("Temp - Book - Xmitted Counties - DD")),
              (QList<IndexInfo>{{QStringLiteral("County ID"), false}, {QStringLiteral("QSO ID"), false}}));

    // The name alone decides: it differs from the existing table in case, and another shape is
    // asked for, yet the table counts as present.
    EXPECT_FALSE(CreateBookTableOfShape(db(), QStringLiteral("book - star xx"), Schema::BookShape::County));
    // The upgrade steps add the rows of these books themselves.
    EXPECT_EQ(listRows(), rows);
}

} // namespace

} // namespace book_tables_test
