// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AwardIds.h"
#include "core/CallIds.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "core/Schema.h"
#include "core/SchemaEdits.h"
#include "core/SchemaNames.h"
#include "core/SchemaUpgrade.h"
#include "core/MasterRowLimits.h"
#include "core/clsSettings.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/Transaction.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <algorithm>
#include <QSet>
#include <QHash>
#include <gtest/gtest.h>

namespace schema_upgrade_test {

namespace {

const QString Main = QStringLiteral("main");
const QString Common = QStringLiteral("common");

std::string str(const QString& s) { return s.toStdString(); }

// Everything a run could change: the schema entries, every table's columns and every row.
QStringList dump(SqliteDatabase& db, const QString& schema)
{
    QStringList lines;
    RecordSet master = db.query(QStringLiteral("SELECT type, name, tbl_name, sql FROM %1.sqlite_master ORDER BY type, name")
                                    .arg(SchemaNames::QuoteSchemaName(schema)));
    for (master.moveFirst(); !master.eof(); master.moveNext())
        lines << master.text(QStringLiteral("type")) + QLatin1Char('|') + master.text(QStringLiteral("name")) + QLatin1Char('|')
                     + master.text(QStringLiteral("tbl_name")) + QLatin1Char('|') + master.text(QStringLiteral("sql"));
    const auto columns = Schema::databaseColumns(db, schema);
    for (auto it = columns.begin(); it != columns.end(); ++it) {
        for (const auto& c : it.value())
            lines << it.key() + QStringLiteral(" : ") + c.first + QLatin1Char(' ') + c.second;
        RecordSet rows = db.query(QStringLiteral("SELECT * FROM %1.%2")
                                      .arg(SchemaNames::QuoteSchemaName(schema), SchemaNames::QuoteTableName(it.key())));
        QStringList tableRows;
        for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
            QStringList values;
            for (int i = 0; i < rows.fieldCount(); ++i)
                values << rows.value(i).toString();
            tableRows << it.key() + QStringLiteral(" row ") + values.join(QLatin1Char('|'));
        }
        tableRows.sort();
        lines << tableRows;
    }
    return lines;
}

// Column name -> declared type, without regard to column order.
QMap<QString, QString> columnSet(const Schema::ColumnList& columns)
{
    QMap<QString, QString> set;
    for (const auto& c : columns)
        set.insert(c.first.toLower(), c.second.toUpper());
    return set;
}

QList<SchemaEdits::IndexInfo> sortedIndexes(SqliteDatabase& db, const QString& schema, const QString& table)
{
    return SchemaEdits::indexesOf(db, schema, table);
}

class SchemaUpgradeTest : public ::testing::Test
{
protected:
    TestSession ts;
    // (Call ID, Award ID) pairs the directory holds; the date is not looked at here.
    QSet<QPair<qint64, int>> held;
    int yields = 0;

    SchemaUpgradeTest() { FixtureBuilder(ts).installSmall(); }

    Session& session() { return ts.session(); }
    SqliteDatabase& log() { return session().logDb(); }

    void signIn(const QString& call, qint64 callId = FixtureBuilder::Ids::BobCallId)
    {
        if (!QFile::exists(session().logPath(call)))
            FixtureBuilder(ts).createLog(call);
        session().setCurrentCall(call);
        session().setCurrentCallId(callId);
        ASSERT_TRUE(LinkCommonTables(session()));
    }

    SchemaUpgradeServices services()
    {
        SchemaUpgradeServices s;
        s.holdsAward = [this](qint64 callId, int awardId, const QDate&) { return held.contains({callId, awardId}); };
        s.callIdOf = [this](const QString&) { return session().currentCallId(); };
        s.yieldToEvents = [this] { ++yields; };
        return s;
    }

    void upgrade() { UpgradeDatabases(session(), services()); }

    bool logHas(const QString& table) { return log().tableExists(table, Main); }
    bool commonHas(const QString& table) { return log().tableExists(table, Common); }
    QVariant listRow(const QString& name, const QString& column = QStringLiteral("Sort Code"))
    {
        return log().scalar(QStringLiteral("SELECT %1 FROM [Book List] WHERE [Book Name] = ?").arg(SchemaNames::QuoteColumnName(column)),
                            {name});
    }
    int listRows(const QString& name)
    {
        return log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {name}).toInt();
    }

    void holdEverything(qint64 callId)
    {
        for (int award : {AwardIds::FiveStar, AwardIds::MasterGold, AwardIds::MasterPlatinum, AwardIds::MobileDiamond,
                          AwardIds::Bingo})
            held.insert({callId, award});
    }

    // The log and shared database as an older program left them: the fields and tables that the
    // upgrade adds are missing, some widths are narrower and the SSB book has its old name.
    void ageFiles()
    {
        SqliteDatabase& db = log();
        const auto dropColumns = [&](const QString& schema, const QString& table, const QStringList& columns) {
            for (const QString& c : columns)
                SchemaEdits::dropColumnIfPresent(db, schema, table, c);
        };
        const auto narrow = [&](const QString& schema, const QString& table, const QString& column, int size) {
            SchemaEdits::ensureColumns(db, schema, table, {Schema::Column{column, Schema::FieldType::Text, size, true}});
        };
        dropColumns(Main, QStringLiteral("QSO - Master"), {QStringLiteral("Sub Mode")});
        dropColumns(Main, QStringLiteral("Temp - QSOs"),
                    {QStringLiteral("Sub Mode"), QStringLiteral("QRP"), QStringLiteral("QSL - Sent Date"), QStringLiteral("QSL - Received Date"),
                     QStringLiteral("Big Rig")});
        dropColumns(Main, QStringLiteral("Temp - Log"),
                    {QStringLiteral("Big Rig"), QStringLiteral("MRC Returned"), QStringLiteral("County ID"), QStringLiteral("Etymology"),
                     QStringLiteral("County Count X"), QStringLiteral("Operation - Mine"), QStringLiteral("Certificate Number"),
                     QStringLiteral("Certificate Date"), QStringLiteral("Operation - His"), QStringLiteral("City")});
        dropColumns(Main, QStringLiteral("Temp - MRC"), {QStringLiteral("QSO ID")});
        dropColumns(Main, QStringLiteral("Last County"), {QStringLiteral("Last County Sent Date")});
        narrow(Main, QStringLiteral("QSO - Master"), QStringLiteral("Mode"), 8);
        narrow(Main, QStringLiteral("Temp - Log"), QStringLiteral("Mode"), 8);
        narrow(Main, QStringLiteral("Temp - MRC"), QStringLiteral("Mode"), 6);
        narrow(Main, QStringLiteral("Temp - Needs"), QStringLiteral("State"), 30);
        for (int i = 1; i <= 7; ++i)
            narrow(Main, QStringLiteral("Temp - Needs"), QStringLiteral("County %1").arg(i), 30);
        for (const char* table : {"QSO - Big Rig", "QSO - QRP", "QSO - Contest", "Temp - County Challenge", "Temp - 5 Mode", "Book - 5 Mode",
                                  "Book - BINGO - Cinco", "Book - Master Platinum", "Book - Xmitted Counties - MG", "Book - USA - No Star",
                                  "Book - BINGO - Natural", "Book - Native American Counties", "Book - US Presidents Counties",
                                  "Book - (Wkd 1 Star) - Polaris", "Book - (Wkd 2 Stars) - Gemini", "Book -  70 CM", "Book - 125 Meters",
                                  "Team Posting - Pending"})
            SchemaEdits::dropTableIfExists(db, Main, QLatin1String(table));
        for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
            SchemaEdits::dropTableIfExists(db, Main, QStringLiteral("Book - Call Combo - ") + QLatin1String(combo));
        // The transmitted-county book had no index.
        db.exec(QStringLiteral("DROP INDEX IF EXISTS main.[Book - Xmitted Counties.County ID]"));
        SchemaEdits::renameTable(db, Main, QStringLiteral("Book - USA - SSB"), QStringLiteral("Book - SSB"));
        db.exec(QStringLiteral("UPDATE [Book List] SET [Book Name] = 'SSB', [Sort Code] = 1 WHERE [Book Name] = 'USA - SSB'"));

        for (const char* table : {"List of Counties - Renamed", "County Hunters - Non Hams", "Modes - Sub", "County Misspellings",
                                  "List of Counties - Native American", "List of Counties - US Presidents", "Call IDs - Given"})
            SchemaEdits::dropTableIfExists(db, Common, QLatin1String(table));
        dropColumns(Common, QStringLiteral("States"), {QStringLiteral("County Count - Native American"), QStringLiteral("County Count - US Presidents")});
        dropColumns(Common, QStringLiteral("Bands"), {QStringLiteral("Sort Code")});
        dropColumns(Common, QStringLiteral("Big Rigs"), {QStringLiteral("Inactive")});
        dropColumns(Common, QStringLiteral("County Hunters"), {QStringLiteral("Pathlark")});
        narrow(Common, QStringLiteral("Award Names"), QStringLiteral("Award Name"), 50);
        // The station look-ups' tables had no index.
        for (const QString& index : {QStringLiteral("Teams.Team Member 1 ID"), QStringLiteral("Teams.Team Member 2 ID"),
                                     QStringLiteral("Calls - Reassigned.Call ID")})
            db.exec(QStringLiteral("DROP INDEX IF EXISTS common.[%1]").arg(index));
    }
};

TEST_F(SchemaUpgradeTest, ASecondRunChangesNoTableFieldIndexOrRow)
{
    // The maintainer, a net-control call and a plain call, each holding every award the upgrade
    // asks about, so that every conditional table is made.
    for (const QString& call : {QStringLiteral("BRENVIK"), QStringLiteral("DUNMERE"), QStringLiteral("W1A")}) {
        SCOPED_TRACE(str(call));
        signIn(call, 4242);
        holdEverything(4242);
        upgrade();
        const QStringList logAfterFirst = dump(log(), Main);
        const QStringList commonAfterFirst = dump(log(), Common);
        upgrade();
        EXPECT_EQ(dump(log(), Main), logAfterFirst);
        EXPECT_EQ(dump(log(), Common), commonAfterFirst);
    }
    EXPECT_GT(yields, 50);
}

TEST_F(SchemaUpgradeTest, TheFirstSignInOfATemplateLogMakesEveryTableItsCallAndAwardsNeed)
{
    signIn(QStringLiteral("W1A"), 4242);
    holdEverything(4242);
    upgrade();
    for (const char* table : {"QSO - Big Rig", "QSO - QRP", "QSO - Contest", "Temp - County Challenge", "Temp - Star XX", "Temp - 5 Mode",
                              "Temp - Mobile Diamond", "Book - Star XX", "Book - 5 Mode", "Book - Master Gold", "Book - Master Platinum",
                              "Book - Mobile Diamond", "Book - Xmitted Counties - MD", "Temp - Book - Mobile Diamond",
                              "Temp - Book - Xmitted Counties - MD", "Book - Double Diamond", "Book - Xmitted Counties - DD",
                              "Temp - Book - Xmitted Counties - DD", "Book - Xmitted Counties - MP", "Book - BINGO - Cinco"})
        EXPECT_TRUE(logHas(QLatin1String(table))) << table;
    EXPECT_TRUE(SchemaEdits::hasColumn(log(), Main, QStringLiteral("Book - Xmitted Counties - DD"), QStringLiteral("Mobile Diamond Holder")));
    EXPECT_FALSE(SchemaEdits::hasColumn(log(), Main, QStringLiteral("Book - Xmitted Counties - DD"), QStringLiteral("Master Platinum Holder")));
    EXPECT_EQ(listRow(QStringLiteral("Star XX")).toInt(), 100);
    EXPECT_EQ(listRow(QStringLiteral("Double Diamond")).toInt(), 1);
    EXPECT_EQ(listRow(QStringLiteral("Master Gold")).toInt(), 10);
    // The shared award names hold the names of the books made.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Award ID] FROM [Award Names] WHERE [Award Name] = 'Double Diamond'")).toInt(), 56);
    // The version of the program that last opened the log.
    EXPECT_FALSE(log().scalar(QStringLiteral("SELECT [Version] FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - W1A'")).isNull());
}

TEST_F(SchemaUpgradeTest, AnOldLogEndsWithTheShapeOfAFreshOne)
{
    signIn(QStringLiteral("W1A"));
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Mode], [Band]) VALUES (1, 'W2DEF', -1, 'CW', '75 ')"));
    log().exec(QStringLiteral("INSERT INTO [Temp - Needs] ([State ID], [State], [County 1]) VALUES ('IA', 'Iowa', 'O''Brien')"));
    ageFiles();
    ASSERT_EQ(SchemaEdits::declaredSize(SchemaEdits::declaredType(log(), Main, QStringLiteral("QSO - Master"), QStringLiteral("Mode"))), 8);

    upgrade();

    const auto fresh = Schema::catalogueColumns(Schema::DatabaseKind::TemplateLog);
    const auto upgraded = Schema::databaseColumns(log(), Main);
    for (auto it = fresh.begin(); it != fresh.end(); ++it) {
        // Books of awards the user does not hold are made by the award books, not here.
        if (!upgraded.contains(it.key()))
            continue;
        EXPECT_EQ(columnSet(upgraded.value(it.key())), columnSet(it.value())) << str(it.key());
        EXPECT_EQ(sortedIndexes(log(), Main, it.key()).size(), Schema::findTable(Schema::DatabaseKind::TemplateLog, it.key())->indexes.size())
            << str(it.key());
    }
    for (const QString& table : upgraded.keys())
        EXPECT_NE(Schema::findLogTable(table), nullptr) << str(table);
    EXPECT_TRUE(upgraded.contains(QStringLiteral("Team Posting - Pending")));
    const auto freshCommon = Schema::catalogueColumns(Schema::DatabaseKind::Common);
    const auto upgradedCommon = Schema::databaseColumns(log(), Common);
    for (auto it = freshCommon.begin(); it != freshCommon.end(); ++it) {
        if (it.key() == QLatin1String("Date Stamp - Common"))
            continue;
        ASSERT_TRUE(upgradedCommon.contains(it.key())) << str(it.key());
        EXPECT_EQ(columnSet(upgradedCommon.value(it.key())), columnSet(it.value())) << str(it.key());
    }
    // The station look-ups' indexes, as a fresh shared database has them.
    for (const QString& table : {QStringLiteral("Teams"), QStringLiteral("Calls - Reassigned")}) {
        EXPECT_GE(Schema::findCommonTable(table)->indexes.size(), 1) << str(table);
        EXPECT_EQ(sortedIndexes(log(), Common, table).size(), Schema::findCommonTable(table)->indexes.size()) << str(table);
    }

    // Rows survive the width changes; the data fixes ran.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Mode] FROM [QSO - Master] WHERE [QSO ID] = 1")).toString(), QStringLiteral("CW"));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Band] FROM [QSO - Master] WHERE [QSO ID] = 1")).toString(), QStringLiteral("80"));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Call ID] FROM [QSO - Master] WHERE [QSO ID] = 1")).toInt(), FixtureBuilder::Ids::BobCallId);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [County 1] FROM [Temp - Needs]")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Sort Code] FROM [Bands] WHERE [Band] = '160'")).toInt(), 15);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties - Renamed] WHERE [Old County Name] = 'Shannon'")).toInt(), 1);
    // The shared mode list met the sub-modes with the new shape already: its rows stay.
    EXPECT_GT(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt(), 0);

    const QStringList once = dump(log(), Main) + dump(log(), Common);
    upgrade();
    EXPECT_EQ(dump(log(), Main) + dump(log(), Common), once);
}

// A log made before a QSO's marks were indexed (and so passed over by the upgrades of older
// revisions) gains the indexes at its next sign-in, as a fresh log has them.
TEST_F(SchemaUpgradeTest, ALogWithoutTheMarksIndexesGainsThem)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    const QStringList tables{QStringLiteral("QSO - QRP"), QStringLiteral("QSO - Big Rig"), QStringLiteral("QSO - Contest")};
    for (const QString& table : tables) {
        ASSERT_TRUE(logHas(table)) << str(table);
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, table))
            log().exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
    }

    upgrade();

    for (const QString& table : tables) {
        const auto indexes = SchemaEdits::indexesOf(log(), Main, table);
        ASSERT_EQ(indexes.size(), 1) << str(table);
        EXPECT_EQ(indexes.first().columns, QStringList{QStringLiteral("QSO ID")}) << str(table);
    }
}

// Every book keyed by county finds a QSO's entries by an index of its [QSO ID], those that hold a
// county on many rows too; a log made before they had it gains it at its next sign-in, and its
// rows keep the [QSO ID] they had, a Null one too.
TEST_F(SchemaUpgradeTest, EveryBookKeyedByCountyHasItsQsoIdIndexed)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    const QStringList books{QStringLiteral("Book - Xmitted Counties"),         QStringLiteral("Book - Xmitted Counties - MG"),
                            QStringLiteral("Book - Xmitted Counties - MD"),    QStringLiteral("Temp - Book - Xmitted Counties - MD"),
                            QStringLiteral("Book - Xmitted Counties - DD"),    QStringLiteral("Temp - Book - Xmitted Counties - DD"),
                            QStringLiteral("Book - Native American Counties"), QStringLiteral("Book - US Presidents Counties")};
    QStringList present;
    for (const QString& book : books) {
        if (logHas(book))
            present << book;
    }
    ASSERT_GE(present.size(), 4);
    auto byQsoId = [&](const QString& book) {
        int found = 0;
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, book))
            found += index.columns == QStringList{QStringLiteral("QSO ID")} ? 1 : 0;
        return found;
    };
    for (const QString& book : std::as_const(present)) {
        EXPECT_EQ(byQsoId(book), 1) << str(book);
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, book)) {
            if (index.columns == QStringList{QStringLiteral("QSO ID")})
                log().exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
        }
        log().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) VALUES (5, NULL), (6, 77)").arg(SchemaNames::QuoteTableName(book)));
        ASSERT_EQ(byQsoId(book), 0) << str(book);
    }

    upgrade();

    for (const QString& book : std::as_const(present)) {
        EXPECT_EQ(byQsoId(book), 1) << str(book);
        EXPECT_EQ(log().scalar(QStringLiteral("SELECT group_concat(ifnull([QSO ID], 'null'), ',') FROM %1 WHERE [County ID] IN (5, 6)")
                                   .arg(SchemaNames::QuoteTableName(book)))
                      .toString(),
                  QStringLiteral("null,77"))
            << str(book);
    }
}

// A log made before a county's QSOs were indexed by their day gains those indexes at its next
// sign-in, as a fresh log has them; the log's other indexes stay as they are.
TEST_F(SchemaUpgradeTest, ALogWithoutTheCountyDayIndexesGainsThem)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    const QString table = QStringLiteral("QSO - Master");
    const QList<QStringList> dayColumns{{QStringLiteral("County ID"), QStringLiteral("Date")}, {QStringLiteral("County ID - Mine"), QStringLiteral("Date")}};
    auto columnsOf = [&] {
        QList<QStringList> columns;
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, table))
            columns << index.columns;
        std::sort(columns.begin(), columns.end());
        return columns;
    };
    const QList<QStringList> fresh = columnsOf();
    for (const QStringList& columns : dayColumns)
        EXPECT_TRUE(fresh.contains(columns)) << str(columns.join(QLatin1Char(',')));
    for (const auto& index : SchemaEdits::indexesOf(log(), Main, table)) {
        if (dayColumns.contains(index.columns))
            log().exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
    }
    ASSERT_EQ(columnsOf().size(), fresh.size() - 2);

    upgrade();

    EXPECT_EQ(columnsOf(), fresh);
}

// Old logs held a band or PA book's [QSO ID] unique; it becomes the book's ordinary index,
// whatever the old one was called and however its field is spelt, and the book's other unique
// indexes stay as they are.
TEST_F(SchemaUpgradeTest, AnOldUniqueQsoIdOfABookBecomesItsOrdinaryIndex)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    const QStringList books{QStringLiteral("Book -  20 Meters"), QStringLiteral("Book - USA-PA - A")};
    QHash<QString, QList<SchemaEdits::IndexInfo>> othersOf;
    for (const QString& book : books) {
        ASSERT_TRUE(logHas(book)) << str(book);
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, book)) {
            if (index.columns == QStringList{QStringLiteral("QSO ID")})
                log().exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
            else
                othersOf[book] << index;
        }
        log().exec(QStringLiteral("CREATE UNIQUE INDEX main.%1 ON %2 ([qso id])")
                       .arg(SchemaNames::QuoteIndexName(book + QStringLiteral(".Old Key")), SchemaNames::QuoteTableName(book)));
    }

    upgrade();

    for (const QString& book : books) {
        QList<SchemaEdits::IndexInfo> others;
        QStringList onQsoId;
        for (const auto& index : SchemaEdits::indexesOf(log(), Main, book)) {
            if (index.columns.size() == 1 && index.columns.first().compare(QStringLiteral("QSO ID"), Qt::CaseInsensitive) == 0) {
                EXPECT_FALSE(index.unique) << str(book);
                onQsoId << index.name;
            } else {
                others << index;
            }
        }
        EXPECT_EQ(onQsoId, QStringList{Schema::indexSqlName(book, QStringLiteral("QSO ID"))}) << str(book);
        ASSERT_EQ(others.size(), othersOf.value(book).size()) << str(book);
        for (qsizetype i = 0; i < others.size(); ++i) {
            EXPECT_EQ(others.at(i).name, othersOf.value(book).at(i).name);
            EXPECT_EQ(others.at(i).unique, othersOf.value(book).at(i).unique);
            EXPECT_EQ(others.at(i).columns, othersOf.value(book).at(i).columns);
        }
    }
}

// BINGO - Cinco was made without an index on its counties, so posting read the whole table for
// each county's row. A log made so gains the index at its next sign-in; the index is not
// unique, as a county may stand on two rows of such a log, and those rows stay.
TEST_F(SchemaUpgradeTest, ABingoCincoBookWithoutItsCountyIndexGainsIt)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    const QString table = QStringLiteral("Book - BINGO - Cinco");
    ASSERT_TRUE(logHas(table));
    for (const auto& index : SchemaEdits::indexesOf(log(), Main, table))
        log().exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
    log().exec(QStringLiteral("INSERT INTO [Book - BINGO - Cinco] ([County ID], [QSO ID - 1]) VALUES (595, 101), (595, 102)"));

    upgrade();

    const auto indexes = SchemaEdits::indexesOf(log(), Main, table);
    ASSERT_EQ(indexes.size(), 1);
    EXPECT_EQ(indexes.first().columns, QStringList{QStringLiteral("County ID")});
    EXPECT_FALSE(indexes.first().unique);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT count(*) FROM [Book - BINGO - Cinco] WHERE [County ID] = 595")).toInt(), 2);
    // The reading of a county's row goes by the index.
    QString plan;
    RecordSet steps = log().query(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM [Book - BINGO - Cinco] WHERE [County ID] = 595"));
    for (steps.moveFirst(); !steps.eof(); steps.moveNext())
        plan += steps.text(QStringLiteral("detail")) + QLatin1Char(';');
    EXPECT_TRUE(plan.contains(QLatin1String("USING INDEX"))) << str(plan);
}

// A shared database from before the Call IDs given were kept: the upgrade takes the highest
// Call ID that the directory, a shared row or a QSO of any log of the folder names, so no
// station is given one of them again; a log that cannot be read is passed over.
TEST_F(SchemaUpgradeTest, TheHighestCallIdGivenCoversEveryLogOfTheFolder)
{
    signIn(QStringLiteral("W1A"));
    ageFiles();
    log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'K0LOST', 100050)"));
    log().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (100060)"));
    SqliteDatabase(FixtureBuilder(ts).createLog(QStringLiteral("W9OTH")))
        .exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'K0FAR', 100070)"));
    QFile bad(session().logPath(QStringLiteral("W9BAD")));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write(QByteArray(4096, 'x'));
    bad.close();
    ASSERT_EQ(CallIds::NextCallID(session()), 100001);

    upgrade();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Highest Call ID] FROM common.[Call IDs - Given]")).toLongLong(), 100070);
    EXPECT_EQ(CallIds::NextCallID(session()), 100071);
    EXPECT_EQ(AddNewCallID(session(), QStringLiteral("K0NEXT")), 100071);
    upgrade();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM common.[Call IDs - Given]")).toInt(), 1);
    EXPECT_EQ(CallIds::NextCallID(session()), 100072);
}

// Bands that earlier imports stored padded or in small letters take the one form the entry
// screens store, so every comparison of bands finds them; a second run changes nothing.
TEST_F(SchemaUpgradeTest, StoredBandsTakeTheFormTheEntryScreensStore)
{
    signIn(QStringLiteral("W1A"));
    const struct {
        const char* stored;
        const char* after;
    } cases[] = {{"20 ", "20"}, {"2  ", "2"}, {" 40", "40"}, {"160", "160"}, {"70cm", "70CM"}, {"1.25", "1.25"}, {"75 ", "80"}, {"20", "20"}};
    int id = 0;
    for (const auto& c : cases)
        log().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [Mode], [Band]) VALUES (?, 'W2DEF', 1, 'CW', ?)"),
                   {++id, QLatin1String(c.stored)});
    upgrade();
    id = 0;
    for (const auto& c : cases)
        EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Band] FROM [QSO - Master] WHERE [QSO ID] = ?"), {++id}).toString(), QLatin1String(c.after))
            << "'" << c.stored << "'";
    const QStringList once = dump(log(), Main);
    upgrade();
    EXPECT_EQ(dump(log(), Main), once);
}

TEST_F(SchemaUpgradeTest, TheOldSsbBookBecomesAnEmptyUsaSsbBook)
{
    signIn(QStringLiteral("W1A"));
    SchemaEdits::renameTable(log(), Main, QStringLiteral("Book - USA - SSB"), QStringLiteral("Book - SSB"));
    log().exec(QStringLiteral("UPDATE [Book List] SET [Book Name] = 'SSB', [Sort Code] = 1, [Tracking] = 1 WHERE [Book Name] = 'USA - SSB'"));
    log().exec(QStringLiteral("INSERT INTO [Book - SSB] ([County ID], [QSO ID]) VALUES (595, 1), (596, 2)"));

    upgrade();

    EXPECT_FALSE(logHas(QStringLiteral("Book - SSB")));
    ASSERT_TRUE(logHas(QStringLiteral("Book - USA - SSB")));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - USA - SSB]")).toInt(), 0);
    EXPECT_EQ(listRows(QStringLiteral("SSB")), 0);
    EXPECT_EQ(listRows(QStringLiteral("USA - SSB")), 1);
    EXPECT_EQ(listRow(QStringLiteral("USA - SSB")).toInt(), 10);
    EXPECT_EQ(listRow(QStringLiteral("USA - SSB"), QStringLiteral("Tracking")).toInt(), 1);
    // The indexes carry the book's new name, as those of a book made under it.
    QStringList names;
    for (const auto& index : SchemaEdits::indexesOf(log(), Main, QStringLiteral("Book - USA - SSB")))
        names << index.name;
    EXPECT_EQ(names, (QStringList{QStringLiteral("Book - USA - SSB.County ID"), QStringLiteral("Book - USA - SSB.QSO ID")}));
}

TEST_F(SchemaUpgradeTest, AwardBooksFollowTheAwardsHeld)
{
    const qint64 id = FixtureBuilder::Ids::BobCallId;
    signIn(QStringLiteral("W2DEF"), id);
    upgrade();
    for (const char* table : {"Book - Master Gold", "Book - Xmitted Counties - MP", "Book - Star XX", "Temp - Star XX", "Book - Mobile Diamond",
                              "Temp - Mobile Diamond", "Book - Double Diamond"})
        EXPECT_FALSE(logHas(QLatin1String(table))) << table;
    EXPECT_EQ(session().masterDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award Name] = 'Double Diamond'")).toInt(), 0);

    held.insert({id, AwardIds::Bingo});
    held.insert({id, AwardIds::MasterGold});
    upgrade();
    EXPECT_TRUE(logHas(QStringLiteral("Book - Master Gold")));
    EXPECT_EQ(listRow(QStringLiteral("Master Gold")).toInt(), 10);
    EXPECT_TRUE(logHas(QStringLiteral("Book - Xmitted Counties - MP")));
    EXPECT_EQ(listRow(QStringLiteral("Xmitted Counties - MP")).toInt(), 10);

    // The award is taken back: the next sign-in drops the books and their list rows, except a book
    // the user tracks, which keeps its row and its credits.
    log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
    log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = 'Master Gold'"));
    log().exec(QStringLiteral("INSERT INTO [Book - Master Gold] ([County ID], [QSO ID]) VALUES (12, 34)"));
    held.clear();
    upgrade();
    EXPECT_TRUE(logHas(QStringLiteral("Book - Master Gold")));
    EXPECT_EQ(listRows(QStringLiteral("Master Gold")), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - Master Gold]")).toLongLong(), 1);
    EXPECT_FALSE(logHas(QStringLiteral("Book - Xmitted Counties - MP")));
    EXPECT_EQ(listRows(QStringLiteral("Xmitted Counties - MP")), 0);

    // Once the user stops tracking it, the book of an award no longer held goes.
    log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
    upgrade();
    EXPECT_FALSE(logHas(QStringLiteral("Book - Master Gold")));
    EXPECT_EQ(listRows(QStringLiteral("Master Gold")), 0);
}

TEST_F(SchemaUpgradeTest, DxccAndNetControlTablesExistOnlyForTheirCalls)
{
    const struct
    {
        const char* call;
        bool dxcc;
        bool netControl;
    } cases[] = {{"W1A", false, false}, {"brenvik", true, false}, {"Dunmere", false, true}, {"LINTROW", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        signIn(QLatin1String(c.call));
        upgrade();
        EXPECT_EQ(logHas(QStringLiteral("DXCC - QSL Status")), c.dxcc);
        EXPECT_EQ(logHas(QStringLiteral("QSO - Master - DXCC")), c.dxcc);
        EXPECT_EQ(logHas(QStringLiteral("Book - DXCC")), c.dxcc);
        EXPECT_EQ(logHas(QStringLiteral("Net Control - Runs")), c.netControl);
        EXPECT_EQ(logHas(QStringLiteral("Net Control - Times")), c.netControl);
        EXPECT_EQ(logHas(QStringLiteral("Temp - Net Control")), c.netControl);
        EXPECT_EQ(listRows(QStringLiteral("Net Control Time")), c.netControl ? 1 : 0);
    }
    // The shared DXCC tables were made by the maintainer's sign-in and stay for everyone.
    for (const char* table : {"DXCC - Entities", "DXCC - Entities - Notes", "DXCC - Deleted Entities", "DXCC - Deleted Entities - Notes", "DXCC - Zones"})
        EXPECT_TRUE(commonHas(QLatin1String(table))) << table;
}

TEST_F(SchemaUpgradeTest, AwardNamesBecomeTheMastersAndAMissingMasterKeepsTheOldOnes)
{
    signIn(QStringLiteral("W1A"));
    upgrade();
    // The master's names, plus the two that the upgrade adds when the master lacks them.
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names]")).toInt(),
              session().masterDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names]")).toInt() + 2);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 71")).toString(), QStringLiteral("BINGO"));

    log().exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (999, 'Kept Award')"));
    const QStringList before = dump(log(), Common);
    session().closeDatabase(session().masterPath());
    ASSERT_TRUE(QFile::remove(session().masterPath()));
    // Only the award names read the master; they say it is missing, once.
    ts.prompt().expectTell(SchemaUpgrade::awardNamesFailureText());
    upgrade();
    ts.prompt().verify();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 999")).toString(), QStringLiteral("Kept Award"));
    EXPECT_EQ(dump(log(), Common), before);
}

TEST_F(SchemaUpgradeTest, AMasterAwardNameTooLongIsRefusedAndTheOldNamesStay)
{
    signIn(QStringLiteral("W1A"));
    log().exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (999, 'Kept Award')"));
    SqliteDatabase(session().masterPath())
        .exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (77, ?)"),
              {QStringLiteral("An award name of more than 25 characters")});
    ts.prompt().expectTell(SchemaUpgrade::awardNamesFailureText());
    upgrade();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award ID] = 999")).toInt(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award ID] = 77")).toInt(), 0);
}

// The master arrives over plain HTTP: the upgrade only reads it. The names the program gives the
// books it makes go to the shared database, whether the master has them or not.
TEST_F(SchemaUpgradeTest, TheMasterIsOnlyReadAndTheBooksOwnAwardNamesGoToTheSharedDatabase)
{
    SqliteDatabase(session().masterPath()).exec(QStringLiteral("DELETE FROM [Award Names] WHERE [Award ID] IN (56, 69)"));
    const auto masterBytes = [this] {
        QFile f(session().masterPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray before = masterBytes();
    signIn(QStringLiteral("W1A"), 4242);
    holdEverything(4242);
    upgrade();
    EXPECT_EQ(masterBytes(), before);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Award ID] FROM [Award Names] WHERE [Award Name] = 'Double Diamond'")).toInt(), 56);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Award ID] FROM [Award Names] WHERE [Award Name] = 'BINGO - Cinco'")).toInt(), 69);
    EXPECT_THROW(session().masterDb().exec(QStringLiteral("CREATE TABLE [Written] ([x] INTEGER)")), std::exception);
}

// A master whose award names run far beyond what the program ships is not copied at sign-in.
// An Award ID too large for a whole number is stored by the master as a real; taken, it would
// come out as another number.
TEST_F(SchemaUpgradeTest, AMasterAwardIdThatIsNoWholeNumberIsRefusedAndTheOldNamesStay)
{
    signIn(QStringLiteral("W1A"));
    log().exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (999, 'Kept Award')"));
    SqliteDatabase(session().masterPath())
        .exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, 'Real Number ID')"),
              {QStringLiteral("56111111111111111111111")});
    ts.prompt().expectTell(SchemaUpgrade::awardNamesFailureText());
    upgrade();
    ts.prompt().verify();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award ID] = 999")).toInt(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award Name] = 'Real Number ID'")).toInt(), 0);
}

TEST_F(SchemaUpgradeTest, AMasterWithFarTooManyAwardNamesIsRefusedAndTheOldNamesStay)
{
    signIn(QStringLiteral("W1A"));
    log().exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (999, 'Kept Award')"));
    {
        SqliteDatabase master(session().masterPath());
        Transaction tx(master);
        for (int i = 0; i < MasterRowLimits::limitOf(QStringLiteral("Award Names")); ++i)
            master.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"), {10000 + i, QStringLiteral("Award %1").arg(i)});
        tx.commit();
    }
    ts.prompt().expectTell(MasterRowLimits::refusedText(QStringLiteral("Award Names")));
    upgrade();
    ts.prompt().verify();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award ID] = 999")).toInt(), 1);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award ID] >= 10000")).toInt(), 0);
}

TEST_F(SchemaUpgradeTest, StepsKeptForOldRevisionsRunOnlyForThem)
{
    signIn(QStringLiteral("W1A"));
    SchemaEdits::dropColumnIfPresent(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code"));
    // The team mate's log is upgraded after the preferences were read: the revision stored for
    // the user is the previous one, past every threshold here.
    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Misc - W1A"), QStringLiteral("Revision Number"),
                           QStringLiteral("09995170"));
    session().userSettings().GetPreferences();
    upgrade();
    EXPECT_FALSE(SchemaEdits::hasColumn(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code")));

    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Misc - W1A"), QStringLiteral("Revision Number"),
                           QStringLiteral("09920000"));
    session().userSettings().GetPreferences();
    upgrade();
    EXPECT_TRUE(SchemaEdits::hasColumn(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code")));
    // A band outside the sort-code list keeps what it had; it does not take the last code given.
    log().exec(QStringLiteral("INSERT INTO [Bands] ([Band], [Sort Code]) VALUES ('33CM', 99), ('4', NULL)"));
    upgrade();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT [Sort Code] FROM [Bands] WHERE [Band] = '33CM'")).toInt(), 99);
    EXPECT_TRUE(log().scalar(QStringLiteral("SELECT [Sort Code] FROM [Bands] WHERE [Band] = '4'")).isNull());
}

// At sign-in the user's log is upgraded before the preferences are read: the stored revision
// still decides, so a later sign-in does not run (and write) the old revisions' steps again.
TEST_F(SchemaUpgradeTest, TheUsersOwnUpgradeReadsTheStoredRevisionBeforeThePreferences)
{
    signIn(QStringLiteral("W1A"));
    SchemaEdits::dropColumnIfPresent(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code"));
    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Misc - W1A"), QStringLiteral("Revision Number"),
                           QStringLiteral("09995170"));
    upgrade();
    EXPECT_FALSE(SchemaEdits::hasColumn(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code")));
    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Misc - W1A"), QStringLiteral("Revision Number"),
                           QStringLiteral("09920000"));
    upgrade();
    EXPECT_TRUE(SchemaEdits::hasColumn(log(), Common, QStringLiteral("Bands"), QStringLiteral("Sort Code")));
}

TEST_F(SchemaUpgradeTest, WithTheLinkFailedTheSharedTablesAreMadeButTheModesStay)
{
    signIn(QStringLiteral("W1A"));
    SchemaEdits::dropTableIfExists(log(), Common, QStringLiteral("Modes - Sub"));
    // A mode list of the old shape.
    SchemaEdits::dropColumnIfPresent(log(), Common, QStringLiteral("Modes"), QStringLiteral("Type"));
    const int modes = log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt();
    ASSERT_GT(modes, 0);
    session().setLinkFailed(true);
    upgrade();
    EXPECT_TRUE(commonHas(QStringLiteral("Modes - Sub")));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt(), modes);

    // Once linked, the first meeting with the sub-modes remakes a mode list of the old shape.
    SchemaEdits::dropTableIfExists(log(), Common, QStringLiteral("Modes - Sub"));
    session().setLinkFailed(false);
    upgrade();
    EXPECT_TRUE(SchemaEdits::hasColumn(log(), Common, QStringLiteral("Modes"), QStringLiteral("Type")));
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt(), 0);
}

TEST_F(SchemaUpgradeTest, AModeListWithoutFt8AndFt4GainsThemAsDataModes)
{
    signIn(QStringLiteral("W1A"));
    log().exec(QStringLiteral("DELETE FROM [Modes] WHERE [Mode] IN ('FT8', 'FT4')"));
    const int others = log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt();
    ASSERT_GT(others, 0);
    upgrade();
    upgrade();
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes] WHERE [Mode] IN ('FT8', 'FT4') AND [Type] = 'Data'")).toInt(), 2);
    EXPECT_EQ(log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Modes]")).toInt(), others + 2);
}

TEST_F(SchemaUpgradeTest, WithoutASharedDatabaseNothingIsUpgraded)
{
    signIn(QStringLiteral("W1A"));
    const QStringList before = dump(log(), Main);
    log().detach(Common);
    session().setLinkFailed(true);
    upgrade();
    EXPECT_EQ(dump(log(), Main), before);
}

// The table rebuild behind every change of a declared width.
class SchemaEditsTest : public ::testing::Test
{
protected:
    TestSession ts;
    SqliteDatabase& db() { return ts.session().database(path); }
    QString path = ts.createDatabase(QStringLiteral("edits.db"), QStringLiteral("CREATE TABLE parent (id INTEGER NOT NULL, name TEXT(10) COLLATE NOCASE, flag INTEGER DEFAULT 0);"
                                                                           "CREATE UNIQUE INDEX \"parent.id\" ON parent (id);"
                                                                           "CREATE INDEX \"parent.name\" ON parent (name);"
                                                                           "CREATE TABLE child (id INTEGER REFERENCES parent (id) ON DELETE CASCADE);"
                                                                           "INSERT INTO parent VALUES (1, 'one', 1), (2, 'Two', 0);"
                                                                           "INSERT INTO child VALUES (1), (2);"));
};

TEST_F(SchemaEditsTest, AWidthChangeKeepsRowsIndexesAndReferringRows)
{
    ASSERT_TRUE(SchemaEdits::ensureColumns(db(), Main, QStringLiteral("parent"), {Schema::Column{QStringLiteral("name"), Schema::FieldType::Text, 40}}));
    EXPECT_EQ(SchemaEdits::declaredType(db(), Main, QStringLiteral("parent"), QStringLiteral("NAME")), QStringLiteral("TEXT(40)"));
    EXPECT_EQ(db().columnNames(QStringLiteral("parent")), (QStringList{QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("flag")}));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT name FROM parent WHERE name = 'TWO'")).toString(), QStringLiteral("Two"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM child")).toInt(), 2);
    EXPECT_EQ(SchemaEdits::indexesOf(db(), Main, QStringLiteral("parent")).size(), 2);
    EXPECT_THROW(db().exec(QStringLiteral("INSERT INTO parent (id) VALUES (1)")), SqliteError);
    EXPECT_EQ(db().scalar(QStringLiteral("PRAGMA foreign_keys")).toInt(), 1);
    // The references still act.
    db().exec(QStringLiteral("DELETE FROM parent WHERE id = 1"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM child")).toInt(), 1);
    // Already of that width: nothing to do.
    EXPECT_FALSE(SchemaEdits::ensureColumns(db(), Main, QStringLiteral("parent"), {Schema::Column{QStringLiteral("name"), Schema::FieldType::Text, 40}}));
}

TEST_F(SchemaEditsTest, AReferredTableIsNotRebuiltInsideATransaction)
{
    Transaction tx(db());
    EXPECT_THROW(SchemaEdits::ensureColumns(db(), Main, QStringLiteral("parent"), {Schema::Column{QStringLiteral("name"), Schema::FieldType::Text, 40}}),
                 SqliteError);
    tx.rollback();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM child")).toInt(), 2);
    EXPECT_EQ(SchemaEdits::declaredSize(QStringLiteral("char( 10 )")), 10);
    EXPECT_EQ(SchemaEdits::declaredSize(QStringLiteral("INTEGER")), 0);
}

// A rebuild writes every kept column anew: the types and plain defaults the logs use come out
// the same; anything else the file declares (an expression, an unknown type) is not run again,
// and the table is left as it was.
TEST_F(SchemaEditsTest, AKeptColumnsTypeAndDefaultAreWrittenAnewOrTheRebuildIsRefused)
{
    const struct
    {
        const char* column;    // the kept column as the file declares it
        const char* type;      // its declared type after the rebuild; nullptr: refused
        const char* dfltValue; // its default after the rebuild
    } cases[] = {
        {"kept INTEGER DEFAULT 0", "INTEGER", "0"},
        {"kept real DEFAULT -1.5", "REAL", "-1.5"},
        {"kept TEXT DEFAULT 'it''s'", "TEXT", "'it''s'"},
        {"kept VarChar ( 30 ) DEFAULT NULL", "VARCHAR(30)", "NULL"},
        {"kept INT DEFAULT (7)", "INT", "7"},
        {"kept BIT DEFAULT true", "BIT", "TRUE"},
        {"kept TEXT DEFAULT (datetime('now'))", nullptr, nullptr},
        {"kept INTEGER DEFAULT (1 + 1)", nullptr, nullptr},
        {"kept INTEGER DEFAULT (abs(-1))", nullptr, nullptr},
        // The file hands this type back as "INTEGER, evil INTEGER".
        {"kept 'INTEGER, evil INTEGER' DEFAULT 0", nullptr, nullptr},
        {"kept DECIMAL(10, 2)", nullptr, nullptr},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        const QString table = QStringLiteral("odd%1").arg(++n);
        db().exec(QStringLiteral("CREATE TABLE %1 (name TEXT(10), %2)").arg(table, QLatin1String(c.column)));
        db().exec(QStringLiteral("INSERT INTO %1 (name) VALUES ('one')").arg(table));
        const Schema::Column wider{QStringLiteral("name"), Schema::FieldType::Text, 40};
        if (!c.type) {
            const QString sqlBefore = db().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString();
            try {
                SchemaEdits::ensureColumns(db(), Main, table, {wider});
                ADD_FAILURE() << "rebuilt";
            } catch (const SqliteError& e) {
                EXPECT_TRUE(e.message().contains(QStringLiteral("'kept'"))) << qPrintable(e.message());
            }
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = ?"), {table}).toString(), sqlBefore);
            EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt(), 1);
            continue;
        }
        ASSERT_TRUE(SchemaEdits::ensureColumns(db(), Main, table, {wider}));
        EXPECT_EQ(SchemaEdits::declaredType(db(), Main, table, QStringLiteral("name")), QStringLiteral("TEXT(40)"));
        EXPECT_EQ(SchemaEdits::declaredType(db(), Main, table, QStringLiteral("kept")), QLatin1String(c.type));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT dflt_value FROM pragma_table_info(?) WHERE name = 'kept'"), {table}).toString(),
                  QLatin1String(c.dfltValue));
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT name FROM %1").arg(table)).toString(), QStringLiteral("one"));
    }
}

} // namespace

} // namespace schema_upgrade_test
