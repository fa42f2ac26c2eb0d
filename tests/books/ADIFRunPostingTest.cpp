// SPDX-License-Identifier: GPL-3.0-or-later
// An import posts its QSOs with the run's memory (award dates, award IDs, data modes, tables
// found, county lists, the combined USA-PA book's empty rows, rows of the slot books) kept from
// one QSO to the next, inside the import's transaction. Posting the same log QSO by QSO without it
// must give every book the same rows, also where keeping answers could go wrong: a county worked
// many times in the run, a book table made half-way through, a county list that appears half-way
// through, awards held from a date inside the run (some held twice, from two dates; some under an
// ID that is not a whole number; the stations' awards read one by one and then all at once), call-keyed
// books that the run completes, and an Append into books that already hold QSOs newer, older or
// interleaved with the imported ones.
#include "books/AwardBookState.h"
#include "books/AwardChain.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "EveryCatalogueBook.h"
#include "support/DataGenerator.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QMap>
#include <QSet>
#include <gtest/gtest.h>
#include <optional>

namespace adif_run_posting_test {

namespace {

// The stations the call-keyed books take before they are complete.
constexpr int CallBookRoom = 3;

// A band book whose table the log lacks until a third of the QSOs are posted.
const QString LateBook = QStringLiteral(" 40 Meters");
const QString LateList = QStringLiteral("List of Counties - US Presidents");

// The QSOs the books hold before the import (a condition on [QSO ID], whose order follows the
// dates), empty for a New Import; and the user's call (one of an A prefix gives his own county
// to the USA-PA A book, beside the worked calls' entries).
struct StoredQsos
{
    const char* name;
    const char* condition;
    const char* userCall = "K0BEN";
};

void PrintTo(const StoredQsos& stored, std::ostream* out)
{
    *out << stored.name;
}

class ADIFRunPostingTest : public ::testing::TestWithParam<StoredQsos>
{
protected:
    void SetUp() override
    {
        const QString UserCall = QString::fromLatin1(GetParam().userCall);
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        t.clock().set(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));

        DataGeneratorOptions options;
        options.qsoCount = 1500;
        options.stationCount = 300;
        options.seed = 11;
        options.userCall = UserCall;
        options.firstDate = QDate(2008, 1, 1);
        options.years = 12;
        DataGenerator generator(options);
        generator.generateDirectory(common());
        generator.generateLog(log(), common());
        vary();

        SignInWithEveryCatalogueBook(session(), log(), UserCall);
    }

    // The late list in the shared database, written through the log's connection that has it
    // attached (a second connection would wait on the log's transaction).
    QString lateList() const
    {
        return SchemaNames::QuoteSchemaName(QLatin1String(Session::CommonSchema)) + QLatin1Char('.') + SchemaNames::QuoteTableName(LateList);
    }

    // Few counties, each worked many times on every band and mode; my county mobile now and
    // then; some QSOs with no county; stations whose awards begin inside the log's years.
    void vary()
    {
        Transaction tx(log());
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 1 + ([County ID] % 60) WHERE [County ID] BETWEEN 1 AND 4000"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'M', [County ID - Mine] = 1 + ([QSO ID] % 40) WHERE [QSO ID] % 5 = 0"));
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 9999 WHERE [QSO ID] % 97 = 0"));
        // Pairs of mobile QSOs from one county on one day, band and mode: the transmitted
        // counties take the first of each pair only.
        log().exec(QStringLiteral("UPDATE [QSO - Master] SET "
                                  "[Date] = (SELECT p.[Date] FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 5), "
                                  "[Band] = (SELECT p.[Band] FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 5), "
                                  "[Mode] = (SELECT p.[Mode] FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 5), "
                                  "[County ID - Mine] = (SELECT p.[County ID - Mine] FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 5) "
                                  "WHERE [QSO ID] % 10 = 5"));
        tx.commit();
        Transaction awards(common());
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] = 1"));
        const QList<QPair<int, QDate>> held{{1001, {2009, 3, 1}},
                                            {1002, {2012, 7, 4}},
                                            {71, {2010, 5, 5}},
                                            {61, {2011, 10, 10}},
                                            {AwardIds::FiveStar, {2013, 3, 3}},
                                            {AwardIds::MasterGold, {2010, 9, 9}},
                                            {AwardIds::MasterPlatinum, {2014, 5, 5}},
                                            {AwardIds::MobileDiamond, {2016, 9, 19}}};
        const QString UserCall = QString::fromLatin1(GetParam().userCall);
        for (const auto& [id, date] : held)
            FixtureBuilder::addAward(common(), 1, id, date, UserCall);
        // The same award twice, once with a date that date() cannot read.
        FixtureBuilder::addAward(common(), 1, 1003, QDate(2015, 1, 1), UserCall);
        common().exec(QStringLiteral("UPDATE [Worked all Counties] SET [Award Date] = 'soon' WHERE rowid = "
                                     "(SELECT rowid FROM [Worked all Counties] WHERE [Award ID] > 1000 AND [Award ID] < 2000 AND [Call ID] > 1 LIMIT 1)"));
        // Stations holding an award twice, the later row first: they hold it from the earlier date.
        common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], "
                                     "[Certificate Number], [State]) SELECT [Call ID], [Award ID], date([Award Date], '-3 years'), [To Call], "
                                     "[Counties], [Certificate Number], [State] FROM [Worked all Counties] WHERE [Call ID] % 4 = 0 AND [Call ID] > 1"));
        // Stations with an award whose ID is not a whole number: a run that reads the award rows
        // of all stations at once still asks the database of theirs.
        common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], "
                                     "[Certificate Number], [State]) SELECT [Call ID], 'X1', [Award Date], [To Call], [Counties], "
                                     "[Certificate Number], [State] FROM [Worked all Counties] WHERE [Call ID] % 25 = 7 AND [Award ID] = 1001"));
        common().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) SELECT [Call ID] FROM [County Hunters] WHERE [Call ID] % 7 = 0 "
                                     "AND [Call ID] NOT IN (SELECT [Call ID] FROM [YLs])"));
        awards.commit();
    }

    // Every book table, its rows in a fixed order.
    QMap<QString, QStringList> books()
    {
        QMap<QString, QStringList> out;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            if (!log().tableExists(b.table))
                continue;
            RecordSet rs = log().query(QStringLiteral("SELECT * FROM ") + SchemaNames::QuoteTableName(b.table));
            QStringList rows;
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList cells;
                for (int i = 0; i < rs.fieldCount(); ++i)
                    cells << (rs.value(i).isNull() ? QStringLiteral("NULL") : rs.value(i).toString());
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            out.insert(b.table, rows);
        }
        return out;
    }

    // Empties the books, takes the late book's table and the late county list away, credits the
    // stored QSOs one by one, and posts the others in date order as an import does; the late
    // table and list come back a third of the way through. The QSOs posted before they came back.
    QSet<qint64> postAll(bool asRun, const QString& stored)
    {
        const BookCatalogue::Book* late = BookCatalogue::find(LateBook);
        Transaction tx(log());
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            log().exec(QStringLiteral("DELETE FROM ") + SchemaNames::QuoteTableName(b.table));
        // The call-keyed books lack a few stations: the posting completes them, and they take
        // no more from then on.
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            const int size = AwardChain::CallBookSize(b);
            for (int k = 0; k < size - CallBookRoom; ++k)
                log().exec(QStringLiteral("INSERT INTO %1 ([Call ID], [QSO ID]) VALUES (?1, ?1)").arg(SchemaNames::QuoteTableName(b.table)), {900000 + k});
        }
        log().exec(QStringLiteral("DROP TABLE ") + SchemaNames::QuoteTableName(late->table));
        log().exec(QStringLiteral("DROP TABLE IF EXISTS ") + lateList());

        clsBook& engine = clsBook::Open(session());
        clsQSO q;
        const QString order = QStringLiteral(" ORDER BY [Date], [Time], [QSO ID]");
        auto idsWhere = [&](const QString& condition) {
            QList<qint64> ids;
            RecordSet rs = log().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE ") + condition + order);
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                ids << rs.number(QStringLiteral("QSO ID"));
            return ids;
        };
        if (!stored.isEmpty()) {
            for (const qint64 id : idsWhere(stored)) {
                q.ReadStored(session(), id);
                engine.PostADIF(q);
            }
        }
        const QList<qint64> ids = idsWhere(stored.isEmpty() ? QStringLiteral("1") : QStringLiteral("NOT (") + stored + QLatin1Char(')'));
        std::optional<clsBook::PostingRun> run;
        if (asRun)
            run.emplace(engine);
        QSet<qint64> before;
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (i == ids.size() / 3) {
                CreateBookTableOfShape(log(), late->table, late->shape);
                log().exec(QStringLiteral("CREATE TABLE ") + lateList() + QStringLiteral(" ([County ID] INTEGER)"));
                for (qint64 county = 1; county <= 60; county += 3)
                    log().exec(QStringLiteral("INSERT INTO ") + lateList() + QStringLiteral(" ([County ID]) VALUES (?)"), {county});
            }
            if (i < ids.size() / 3)
                before.insert(ids[i]);
            q.ReadStored(session(), ids[i]);
            engine.PostADIF(q);
        }
        run.reset();
        tx.commit();
        return before;
    }

    Session& session() { return t.session(); }
    SqliteDatabase& log() { return session().logDb(); }
    SqliteDatabase& common() { return session().commonDb(); }

    TestSession t;
};

TEST_P(ADIFRunPostingTest, PostingAsOneRunGivesTheBooksOfPostingEachQsoAlone)
{
    t.prompt().allowAnyTell();
    const QString stored = QString::fromLatin1(GetParam().condition);
    const QSet<qint64> before = postAll(false, stored);
    const QMap<QString, QStringList> alone = books();
    ASSERT_EQ(postAll(true, stored), before);
    const QMap<QString, QStringList> asRun = books();

    // The comparison means something: books of every kind were credited, counties more than
    // once over, and the late book only by QSOs posted after its table came.
    int filled = 0;
    for (const QStringList& rows : alone)
        filled += rows.isEmpty() ? 0 : 1;
    EXPECT_GT(filled, 30);
    const QString lateTable = BookCatalogue::find(LateBook)->table;
    ASSERT_FALSE(alone.value(lateTable).isEmpty());
    for (const QString& row : alone.value(lateTable))
        EXPECT_FALSE(before.contains(qAbs(row.section(QLatin1Char('|'), 1, 1).toLongLong()))) << row.toStdString();
    ASSERT_FALSE(alone.value(QStringLiteral("Book - US Presidents Counties")).isEmpty());
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        if (const int size = AwardChain::CallBookSize(b)) {
            EXPECT_EQ(alone.value(b.table).size(), size) << b.table.toStdString();
        }
    }

    for (auto it = alone.cbegin(); it != alone.cend(); ++it)
        EXPECT_EQ(asRun.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(asRun.keys(), alone.keys());
}

INSTANTIATE_TEST_SUITE_P(StoredBeforeTheImport, ADIFRunPostingTest,
                         ::testing::Values(StoredQsos{"NewImport", ""}, StoredQsos{"OlderStored", "[QSO ID] <= 750"},
                                           StoredQsos{"NewerStored", "[QSO ID] > 750"}, StoredQsos{"Interleaved", "[QSO ID] % 3 = 0"},
                                           StoredQsos{"NewImportOfAnAPrefixCall", "", "AB0BEN"}, StoredQsos{"InterleavedOfAnAPrefixCall", "[QSO ID] % 3 = 0", "AB0BEN"}),
                         [](const ::testing::TestParamInfo<StoredQsos>& info) { return std::string(info.param.name); });

} // namespace

} // namespace adif_run_posting_test
