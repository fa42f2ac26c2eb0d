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

GeneratedInstallation::GeneratedInstallation(const QString& name)
    : folder(BenchSupport::scratchFolder(name))
    , data(DataGenerator(options).generate(folder))
    , quiet(std::make_unique<BenchSupport::QuietSession>(folder))
{
    quiet->session.setCurrentCall(options.userCall);
}

GeneratedInstallation::~GeneratedInstallation()
{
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
    BookLists::LoadSessionBookLists(s);
    AwardBookState::of(s).filter().LoadFilters(s);
}
