// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/TeamPostingInstallation.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/EveryBook.h"
#include "support/TrackedBooks.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <stdexcept>

// Builds a two-operator setup in a scratch folder: the user's log is generated and its books half
// filled, then the whole file is copied as the team mate's log. Only after that are the directory,
// the own record, the book lists and the needs loaded into the session. The order matters, because
// the copy carries over the books and the needs are read from both logs.
TeamPostingInstallation::TeamPostingInstallation(const QString& scratchName)
    : folder(BenchSupport::scratchFolder(scratchName))
    , data(DataGenerator(options).generate(folder))
{
    quiet = std::make_unique<BenchSupport::QuietSession>(folder);
    Session& s = session();
    s.setCurrentCall(options.userCall);
    s.setUserCall(options.userCall);
    s.setCurrentCallId(1);
    AddEveryBookHalfFilled(s.logDb());

    // Stations 2 (the team mate), 3 and 4 (the two worked) of the directory.
    RecordSet calls = s.logDb().query(QStringLiteral("SELECT [Call ID], [Current Call] FROM [County Hunters] WHERE [Call ID] IN (2, 3, 4) ORDER BY [Call ID]"));
    QStringList names;
    for (calls.moveFirst(); !calls.eof(); calls.moveNext())
        names << calls.text(QStringLiteral("Current Call")).trimmed();
    if (names.size() != 3)
        throw std::runtime_error("the generated directory lacks stations 2 to 4");
    mateCall = names[0];
    firstCall = names[1];
    secondCall = names[2];
    // The team mate keeps a log as big as the user's.
    s.closeAll();
    // Copied with the session's connections closed, so the file is not in use. QFile::copy does
    // not overwrite, so a log already there under the mate's call also ends in the exception.
    if (!QFile::copy(s.logPath(options.userCall), s.logPath(mateCall)))
        throw std::runtime_error("the team mate's log could not be made");

    CountyHunters::GetAll(s);
    clsCountyHunter& own = CountyHunterDirectory::of(s).own();
    own.setCallID(1);
    own.setCurrentCall(options.userCall);
    own.setTeamMateCall(mateCall);
    // The ID matches mateCall, since the query sorts by Call ID and station 2 comes first.
    own.setTeamMateID(2);
    s.setTeamMateCall(mateCall);
    BookLists::LoadSessionBookLists(s);
    AwardBookState::of(s).filter().LoadFilters(s);
    // Comes last, as it opens the logs of both calls and updates their book lists.
    TrackedBooks::loadNeeds(s, options.userCall, mateCall);
}

TeamPostingInstallation::~TeamPostingInstallation()
{
    quiet.reset();
    QDir(folder).removeRecursively();
}
