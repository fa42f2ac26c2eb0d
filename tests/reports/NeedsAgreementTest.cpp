// SPDX-License-Identifier: GPL-3.0-or-later
// The needs reports and the multi-book cross-reference list exactly the counties that the user's
// loaded needs hold for each book, on a generated log whose books were made by Recalculate.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/ReportPresenter.h"
#include "support/DataGenerator.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QSet>
#include <gtest/gtest.h>

namespace needs_agreement_test {

namespace {

// Sign-in, log generation, the session, the user's own directory record and the needs engine all
// take this one call. The needs loaded at the end of set-up are therefore those of the user whose
// log was generated.
const QString UserCall = QStringLiteral("K0BEN");

// Discards the finished report. The tests read the temp tables that a report run leaves in the log
// database, so nothing has to be drawn.
class NoPresenter : public ReportPresenter
{
public:
    void present(const Report::Design&, const Report::Data&, const Report::Layout::Context&) override {}
};

using Counties = QSet<QString>; // "ST|County"

// Compares two routes to the same answer. bankNeeds() reads the needs held in memory, and listed()
// reads the table a clsReport run has filled. Both are reduced to sets of "ST|County", so row
// order, packing and repeats drop out and only membership decides.
class NeedsAgreement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        DataGeneratorOptions options;
        options.qsoCount = 1500;
        options.stationCount = 300;
        options.userCall = UserCall;
        DataGenerator generator(options);
        generator.generateDirectory(session().commonDb());
        generator.generateLog(log(), session().commonDb());
        {
            // Counties worked again and again, so that slot books fill some counties part way
            // and some whole; a few QSOs are self credits.
            Transaction tx(log());
            // Folds the IDs 1 to 4000 onto 1 to 120: 119 becomes 120, 120 becomes 1 and 121
            // becomes 2. With 1500 QSOs that is up to about 12 for a county on average. IDs
            // outside the range keep their value.
            log().exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 1 + ([County ID] % 120) WHERE [County ID] BETWEEN 1 AND 4000"));
            for (const char* table : {"Temp - 5 Mode", "Temp - Star XX"}) {
                // A null scalar means that sqlite_master has no such table. Only then is it
                // created, from the schema's own definition, so a table the fixture already made
                // is left alone.
                if (log().scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {QLatin1String(table)}).isNull())
                    log().exec(Schema::findLogTable(QLatin1String(table))->createTableSql());
            }
            // Each catalogue book gets its table and its list row before the rebuild, which works
            // from the rows that EveryBookRows() returns.
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                CreateBookTableOfShape(log(), b.table, b.shape);
                AddBookListRow(log(), b.name, 1);
            }
            tx.commit();
        }
        session().setUserCall(UserCall);
        session().setCurrentCall(UserCall);
        session().setCurrentCallId(1);
        CountyHunters::GetAll(session());
        clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        own.setCallID(1);
        own.setCurrentCall(UserCall);
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
        LoadNthTimeWindows(session());
        const char* bands[] = {"20", "40", "15", "80", "10"};
        // The preferences count from 1 and the array from 0, so preference 1 is "20" and
        // preference 5 is "10".
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));

        BookRebuild rebuild(session());
        // The rebuild must come before the needs are loaded, because books that are still empty
        // would leave their counties needed. A fatal failure here in SetUp() also keeps googletest
        // from running the test body.
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        NeedsEngine& engine = NeedsState::of(session()).engine();
        engine.setMyCall(UserCall);
        engine.LoadAllBooksNeeds(UserCall);
    }

    Session& session() { return t.session(); }
    SqliteDatabase& log() { return session().logDb(); }

    // The counties the user's loaded needs hold for the book, in the state ("All": every one).
    Counties bankNeeds(const QString& book, const QString& state)
    {
        Counties counties;
        const colBookNeeds* needs = NeedsState::of(session()).userBank().needsOf(book);
        // A book without loaded needs fails the test but does not stop it: the empty set is
        // returned in place of a null dereference, and the remaining books are still compared.
        EXPECT_NE(needs, nullptr) << book.toStdString();
        if (!needs)
            return counties;
        for (const auto& need : *needs) {
            // Entries without a positive county ID are skipped. "All" matches in any case, while a
            // state ID must match exactly. A county that occurs in several entries ends up in the
            // set once.
            if (need.CountyID > 0 && (state.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 || need.State == state))
                counties << need.State + QLatin1Char('|') + need.County;
        }
        return counties;
    }

    // The counties a report table lists, its entries or its [County] column.
    Counties listed(const QString& sql, bool entries)
    {
        // Reads two table layouts. With entries set, a row packs up to seven counties of one state
        // into [County 1] to [County 7]; otherwise each row names one county in [County].
        Counties counties;
        RecordSet rs = log().query(sql);
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const QString state = rs.text(QStringLiteral("State ID"));
            if (!entries) {
                counties << state + QLatin1Char('|') + rs.text(QStringLiteral("County"));
                continue;
            }
            for (int i = 1; i <= 7; ++i) {
                QString entry = rs.text(QStringLiteral("County %1").arg(i));
                if (entry.isEmpty())
                    continue;
                // Cuts the tail that starts at the last " (", so a parenthesis earlier in the name
                // would survive. Each packed entry must have such a tail: without one
                // lastIndexOf() gives -1 and truncate() leaves an empty name. Of the cases here
                // only "5 Band" is read this way.
                entry.truncate(entry.lastIndexOf(QStringLiteral(" (")));
                counties << state + QLatin1Char('|') + entry;
            }
        }
        return counties;
    }

    TestSession t;
    // Declared before context, which is built from it; members are initialised in the order of
    // their declaration.
    NullProgressReporter progress;
    FixedReportContext context{progress};
    NoPresenter presenter;
};

} // namespace

TEST_F(NeedsAgreement, CrossReferenceColumnsAreTheLoadedNeeds)
{
    // The position in this list is the column number in the cross-reference table, and the
    // exception for book 3 below relies on "YL/OM" staying third. The space at the start of " 20
    // Meters" is part of the book's name.
    const QStringList books{QStringLiteral("5 Band"), QStringLiteral("BINGO - Cinco"), QStringLiteral("YL/OM"), QStringLiteral(" 20 Meters"),
                            QStringLiteral("Big Rig"), QStringLiteral("Mobile To Mobile"), QStringLiteral("USA-PA - K")};
    for (const QString& state : {QStringLiteral("All"), QStringLiteral("TX")}) {
        clsReport report(session(), presenter);
        ASSERT_TRUE(report.CreateNeedsCrossReferenceTempTable(context, state, books));
        for (int n = 1; n <= books.size(); ++n) {
            SCOPED_TRACE(books.at(n - 1).toStdString() + " in " + state.toStdString());
            const Counties bank = bankNeeds(books.at(n - 1), state);
            // One table serves all the books. A value in [Book n] marks the row's county as needed
            // for the n-th book, and a null leaves it out of that book's set.
            const Counties cross = listed(QStringLiteral("SELECT * FROM [Temp - Needs - Cross Reference] WHERE [Book %1] IS NOT NULL").arg(n), false);
            EXPECT_EQ(cross, bank) << cross.size() << " listed, " << bank.size() << " loaded";
            // Some counties credited (the log has no YL pairs), or the comparison shows little.
            if (state == QLatin1String("All") && n != 3)
                EXPECT_LT(bank.size(), 3077);
        }
    }
}

TEST_F(NeedsAgreement, SlotNeedsReportsListTheLoadedNeeds)
{
    struct Case
    {
        const char* book;
        const char* table;
        bool entries;
    };
    // "5 Star" and "BINGO - Cinco" fill the same table, so each case has to read its table back
    // before the next report runs. The loaded needs are looked up by book name and stay separate.
    for (const Case& c : {Case{"5 Band", "Temp - Needs", true}, Case{"5 Star", "Temp - 5 Star", false}, Case{"BINGO - Cinco", "Temp - 5 Star", false},
                          Case{"5 Mode", "Temp - 5 Mode", false}, Case{"Star XX", "Temp - Star XX", false}}) {
        SCOPED_TRACE(c.book);
        clsReport report(session(), presenter);
        report.PrintNeeds(context, QLatin1String(c.book), QStringLiteral("Print"));
        const Counties shown = listed(QStringLiteral("SELECT * FROM [%1]").arg(QLatin1String(c.table)), c.entries);
        const Counties bank = bankNeeds(QLatin1String(c.book), QStringLiteral("All"));
        EXPECT_EQ(shown, bank) << shown.size() << " listed, " << bank.size() << " loaded";
    }
}

} // namespace needs_agreement_test
