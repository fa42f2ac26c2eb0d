// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/LogOwnerBooks.h"

#include "books/AwardBookState.h"
#include "books/AwardBooks.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "qso/LoggingState.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <optional>
#include <utility>

LogOwnerBooks::LogOwnerBooks(Session& session)
    : QsoStationMove(session)
    , m_session(session)
{
}

bool LogOwnerBooks::WithLogOwner(const QString& ownerCall, qint64 ownerCallId, const OwnerWork& work)
{
    Session owner(m_session.settings(), m_session.prompt(), m_session.clock());
    owner.setDataFolder(m_session.dataFolder());
    owner.setTestMode(m_session.testMode());
    owner.setAppTitle(m_session.appTitle());
    owner.commonValues() = m_session.commonValues();
    owner.setUserCall(ownerCall);
    owner.setCurrentCall(ownerCall);
    owner.setCurrentCallId(ownerCallId);

    // The stations as this session knows them, the change being made included: the books of his
    // log read the same marks as the user's.
    CountyHunterDirectory& hunters = CountyHunterDirectory::of(owner);
    const CountyHunterDirectory& mine = CountyHunterDirectory::of(m_session);
    hunters.replaceDirectory(mine.sharedDirectory());
    hunters.setLoadedStations(mine.loadedStations());
    clsCountyHunter& me = CountyHunters::SetUpCountyHunterMe(owner);
    me.setCallID(ownerCallId);
    // Only his own log is posted here: his team mate's books are not his.
    me.setTeamMateCall(QString());
    me.setTeamMateID(0);
    owner.userSettings().GetPreferences();

    // His session's book engine, which hands itself to his QSO store and directory.
    clsBook::Open(owner);
    SqliteDatabase& log = owner.logDb();
    Transaction tx(log);
    // As his sign-in does: the books of the awards he holds, the windows of his series, his book
    // list and filters.
    CreateAwardBooks(owner);
    LoadNthTimeWindows(owner);
    BookLists::LoadSessionBookLists(owner);
    AwardBookState::of(owner).filter().LoadFilters(owner);
    StationQsoBooks* move = hunters.stationQsoBooks();
    work(log, *move);
    tx.commit();
    return true;
}

void LogOwnerBooks::readOwnAwards()
{
    CreateAwardBooks(m_session);
    SetTeamMateAwardNames(m_session);
    LoadNthTimeWindows(m_session);
    const QString mate = CountyHunterDirectory::of(m_session).own().TeamMateCall().trimmed();
    if (!mate.isEmpty() && !QFileInfo::exists(m_session.logPath(mate)))
        AwardBookState::of(m_session).setUserBooks(BookLists::GetAllBooks(m_session));
    else
        BookLists::LoadSessionBookLists(m_session);
}

void LogOwnerBooks::RebuildOwnerBooks(const QString& logCall, qint64 logCallId)
{
    // Read with the user's call current, as sign-in reads them: each side's windows and series.
    m_awardsRead = true;
    readOwnAwards();
    std::optional<ScopedCallSwitch> switched;
    if (logCall.trimmed().compare(m_session.currentCall().trimmed(), Qt::CaseInsensitive) != 0)
        switched.emplace(m_session, logCall, logCallId);
    // The session's own book engine (which installed this object) makes them, as Recalculate does.
    LoggingState::of(m_session).books().RebuildEveryBook();
}

void LogOwnerBooks::RolledBack()
{
    QsoStationMove::RolledBack();
    if (std::exchange(m_awardsRead, false))
        readOwnAwards();
}
