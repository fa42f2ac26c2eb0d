#include "core/BookTables.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

const QString LogScript = QStringLiteral(
    "CREATE TABLE [Book List] ([Book Name] TEXT COLLATE NOCASE, [Tracking] INTEGER, [Sort Code] INTEGER);"
    "CREATE TABLE [Book - 5 Star] ([County ID] INTEGER, [QSO ID - 1] INTEGER, [QSO ID - 2] INTEGER, [QSO ID - 3] INTEGER,"
    " [QSO ID - 4] INTEGER, [QSO ID - 5] INTEGER);"
    "CREATE UNIQUE INDEX [Book - 5 Star.County ID] ON [Book - 5 Star] ([County ID]);");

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
        t.createDatabase(QStringLiteral("County Hunter - K1ABC.mdb"), LogScript);
        t.session().setCurrentCall(QStringLiteral("K1ABC"));
    }

    SqliteDatabase& db() { return t.session().logDb(); }

    QList<ListRow> listRows()
    {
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
        RecordSet rs = db().query(QStringLiteral("SELECT type || ':' || name || ':' || IFNULL(sql, '') AS s FROM sqlite_master ORDER BY name"));
        QStringList lines;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            lines << rs.text(QStringLiteral("s"));
        return lines.join(QLatin1Char('\n'));
    }
};

struct CreateCase {
    const char* table;
    bool made;
    QStringList columns;
    QList<IndexInfo> indexes;
    std::optional<ListRow> row;
};

TEST_F(BookTablesTest, CreateBookTableMakesTheShapeAndTheListRowOfEachKindOfName)
{
    const QString county = QStringLiteral("County ID");
    const QString qso = QStringLiteral("QSO ID");
    const QList<CreateCase> cases{
        {"Book - ", false, {}, {}, std::nullopt},
        {"Book - DXCC", true, {QStringLiteral("Country ID"), qso}, {{QStringLiteral("Country ID"), true}, {qso, false}}, ListRow{QStringLiteral("DXCC"), 1, 1}},
        {"Book - 125 Meters", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral("1.25 Meters"), 1, 9}},
        {"Book -  70 CM", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral(" 70 CM"), 1, 8}},
        {"Book - USA - CA 3", true, {county, qso}, {{county, true}, {qso, false}}, ListRow{QStringLiteral("USA - CA 3"), 1, 1}},
        {"Book - Xmitted Counties - MG", true, {county, qso}, {}, ListRow{QStringLiteral("Xmitted Counties - MG"), 1, 1}},
        {"Temp - Book - Mobile Diamond", true, {county, qso}, {{county, true}, {qso, false}}, std::nullopt},
    };
    for (const CreateCase& c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QString::fromLatin1(c.table);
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
    ASSERT_TRUE(CreateBookTable(db(), QStringLiteral("Book - Master Gold")));
    ASSERT_TRUE(CreateCallBookTable(db(), QStringLiteral("Book - (Wkd 1 Star) - Polaris")));
    const QString before = schemaDump();
    const QList<ListRow> rows = listRows();

    EXPECT_FALSE(CreateBookTable(db(), QStringLiteral("BOOK - MASTER GOLD")));
    EXPECT_FALSE(CreateCallBookTable(db(), QStringLiteral("Book - (Wkd 1 Star) - Polaris")));

    EXPECT_EQ(schemaDump(), before);
    EXPECT_EQ(listRows(), rows);
    EXPECT_EQ(rows, (QList<ListRow>{{QStringLiteral("Master Gold"), 1, 1}, {QStringLiteral("(Wkd 1 Star) - Polaris"), 1, 11}}));
}

TEST_F(BookTablesTest, QsoIdRepeatsInACountyBookButNotInACallBook)
{
    CreateBookTable(db(), QStringLiteral("Book - BINGO - Natural"));
    CreateCallBookTable(db(), QStringLiteral("Book - (Wkd 2 Stars) - Gemini"));

    const QString county = QStringLiteral("INSERT INTO [Book - BINGO - Natural] ([County ID], [QSO ID]) VALUES (?, ?)");
    EXPECT_NO_THROW(db().exec(county, {1, 77}));
    EXPECT_NO_THROW(db().exec(county, {2, 77}));
    EXPECT_THROW(db().exec(county, {1, 78}), SqliteError);
    EXPECT_THROW(db().exec(county, {QVariant(), 79}), SqliteError);

    const QString call = QStringLiteral("INSERT INTO [Book - (Wkd 2 Stars) - Gemini] ([Call ID], [QSO ID]) VALUES (?, ?)");
    EXPECT_NO_THROW(db().exec(call, {10, 77}));
    EXPECT_THROW(db().exec(call, {11, 77}), SqliteError);
    EXPECT_THROW(db().exec(call, {10, 78}), SqliteError);
}

TEST_F(BookTablesTest, AddBookListRowIgnoresCaseAndBookPrefixAndAddsOnce)
{
    AddBookListRow(t.session(), QStringLiteral("County Challenge"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("County Challenge"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("COUNTY challenge"), BookSortCode::Standard);
    AddBookListRow(t.session(), QStringLiteral("Book - County Challenge"), BookSortCode::Standard);
    AddBookListRow(t.session(), QStringLiteral("book - Net Control Time"), BookSortCode::Featured);
    AddBookListRow(t.session(), QStringLiteral("Book - "), BookSortCode::Standard);

    EXPECT_EQ(listRows(), (QList<ListRow>{{QStringLiteral("County Challenge"), 1, 10}, {QStringLiteral("Net Control Time"), 1, 10}}));
}

TEST_F(BookTablesTest, ListRowOfAnotherCaseIsTheSameBook)
{
    db().exec(QStringLiteral("INSERT INTO [Book List] VALUES ('master platinum', 0, 10)"));
    CreateBookTable(db(), QStringLiteral("Book - Master Platinum"));
    EXPECT_EQ(listRows(), (QList<ListRow>{{QStringLiteral("master platinum"), 0, 10}}));
}

TEST_F(BookTablesTest, BadNamesAreRefusedAndAFailedCreateLeavesNothing)
{
    for (const QString& name : {QStringLiteral("Book - A]B"), QStringLiteral("Book - A\nB"), QStringLiteral("Book - ") + QString(60, QLatin1Char('x'))}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_THROW(CreateBookTable(db(), name), SqliteError);
        EXPECT_THROW(CreateCallBookTable(db(), name), SqliteError);
    }
    EXPECT_EQ(db().tableNames(), (QStringList{QStringLiteral("Book - 5 Star"), QStringLiteral("Book List")}));

    // Without [Book List] the row cannot be written, so the table is not kept either.
    db().exec(QStringLiteral("DROP TABLE [Book List]"));
    EXPECT_THROW(CreateBookTable(db(), QStringLiteral("Book - Master Gold")), SqliteError);
    EXPECT_FALSE(db().tableExists(QStringLiteral("Book - Master Gold")));
}

TEST_F(BookTablesTest, OtherShapesAndEmptyCopies)
{
    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Book - Star XX"), BookShape::StarXX));
    QStringList star = db().columnNames(QStringLiteral("Book - Star XX"));
    ASSERT_EQ(star.size(), 21);
    EXPECT_EQ(star.first(), QStringLiteral("County ID"));
    EXPECT_EQ(star.last(), QStringLiteral("QSO ID - Star 20"));

    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Book - 5 Mode"), BookShape::FiveMode));
    EXPECT_EQ(db().columnNames(QStringLiteral("Book - 5 Mode")).last(), QStringLiteral("QSO ID - Mode 5"));
    EXPECT_EQ(indexes(QStringLiteral("Book - 5 Mode")), (QList<IndexInfo>{{QStringLiteral("County ID"), true}}));

    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Book - Native American Counties"), BookShape::CountyWithOneIndex));
    EXPECT_EQ(indexes(QStringLiteral("Book - Native American Counties")), (QList<IndexInfo>{{QStringLiteral("County ID"), true}}));

    EXPECT_TRUE(CreateBookTableOfShape(db(), QStringLiteral("Book - Xmitted Counties - MD"), BookShape::XmittedCountiesMD));
    EXPECT_TRUE(CopyBookTableShape(db(), QStringLiteral("Book - Xmitted Counties - MD"), QStringLiteral("Book - Xmitted Counties - DD"),
                                   {QStringLiteral("Master Platinum Holder")}, {QStringLiteral("Mobile Diamond Holder")}));
    EXPECT_EQ(db().columnNames(QStringLiteral("Book - Xmitted Counties - DD")),
              (QStringList{QStringLiteral("County ID"), QStringLiteral("QSO ID"), QStringLiteral("Mobile Diamond Holder")}));

    db().exec(QStringLiteral("INSERT INTO [Book - 5 Star] ([County ID], [QSO ID - 1]) VALUES (1, 5)"));
    EXPECT_TRUE(CopyBookTableShape(db(), QStringLiteral("Book - 5 Star"), QStringLiteral("Book - BINGO - Cinco")));
    EXPECT_EQ(db().columnNames(QStringLiteral("Book - BINGO - Cinco")), db().columnNames(QStringLiteral("Book - 5 Star")));
    EXPECT_TRUE(indexes(QStringLiteral("Book - BINGO - Cinco")).isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - BINGO - Cinco]")).toInt(), 0);
    EXPECT_FALSE(CopyBookTableShape(db(), QStringLiteral("Book - 5 Star"), QStringLiteral("Book - BINGO - Cinco")));

    EXPECT_THROW(CopyBookTableShape(db(), QStringLiteral("Book - Missing"), QStringLiteral("Book - Other")), SqliteError);
    // None of these touches the book list; the upgrade steps add their rows themselves.
    EXPECT_TRUE(listRows().isEmpty());
}

} // namespace
