// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/GeneratedInstallation.h"
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QDir>

// Generates a log and directory into a scratch folder and opens a quiet session on it, with the
// generated user as current call. The other methods work through that session: signIn() puts the
// user and directory in memory, while the two add methods each write their log tables in one
// transaction. They build on the generated QSOs, so the constructor must have filled the folder
// first.
GeneratedInstallation::GeneratedInstallation(const QString& name)
    : GeneratedInstallation(name, DataGeneratorOptions{})
{
}

// The initialisers run in the order the header declares the members: the generator needs folder
// and options, and the session must open on a folder already filled.
GeneratedInstallation::GeneratedInstallation(const QString& name, const DataGeneratorOptions& generated)
    : folder(BenchSupport::scratchFolder(name))
    , options(generated)
    , data(DataGenerator(options).generate(folder))
    , quiet(std::make_unique<BenchSupport::QuietSession>(folder))
{
    quiet->session.setCurrentCall(options.userCall);
}

GeneratedInstallation::~GeneratedInstallation()
{
    // The session goes first, so that it holds no file open in the folder when that is removed.
    quiet.reset();
    QDir(folder).removeRecursively();
}

void GeneratedInstallation::signIn()
{
    Session& s = session();
    s.setCurrentCall(options.userCall);
    s.setUserCall(options.userCall);
    s.setCurrentCallId(1);
    clsCountyHunter& own = CountyHunterDirectory::of(s).own();
    own.setCallID(1);
    own.setCurrentCall(options.userCall);
    CountyHunters::GetAll(s);
}

void GeneratedInstallation::addEveryBook()
{
    Session& s = session();
    SqliteDatabase& log = s.logDb();
    Transaction tx(log);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        CreateBookTableOfShape(log, b.table, b.shape);
        AddBookListRow(log, b.name, 1);
    }
    tx.commit();
    // Read after the commit, so that the session's lists and filters take in the books just added.
    BookLists::LoadSessionBookLists(s);
    AwardBookState::of(s).filter().LoadFilters(s);
}

void GeneratedInstallation::addCardsEveryTenthQso()
{
    Session& s = session();
    s.setUserCall(options.userCall);
    s.setCurrentCallId(1);
    CountyHunterDirectory::of(s).own().setCallID(1);
    SqliteDatabase& log = s.logDb();
    Transaction tx(log);
    const BookCatalogue::Book* book = BookCatalogue::find(QStringLiteral("USA - CA"));
    CreateBookTableOfShape(log, book->table, book->shape);
    log.exec(QStringLiteral("DELETE FROM [%1]").arg(book->table));
    log.exec(QStringLiteral("INSERT INTO [%1] ([County ID], [QSO ID]) SELECT [County ID], min([QSO ID]) FROM [QSO - Master] "
                            "WHERE [County ID] BETWEEN 1 AND 3999 GROUP BY [County ID]")
                 .arg(book->table));
    log.exec(QStringLiteral("DELETE FROM [MRC - Data]"));
    log.exec(QStringLiteral("DELETE FROM [MRC - Status]"));
    // Integer division groups the cards: QSOs 100, 110 and so on to 190 go to card 2, and QSO 200
    // starts card 3.
    log.exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) SELECT [QSO ID] / 100 + 1, [QSO ID] FROM [QSO - Master] "
                            "WHERE [QSO ID] % 10 = 0"));
    // Must follow the insert above, whose card numbers it reads; DISTINCT leaves one row a card.
    // Card 3 gets a returned date, card 4 a NULL, as the CASE has no ELSE.
    log.exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) "
                            "SELECT DISTINCT [MRC ID], '2020-01-01', CASE WHEN [MRC ID] % 3 = 0 THEN '2020-02-01' END, 'MRC' "
                            "FROM [MRC - Data]"));
    tx.commit();
}
