// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "core/BookTables.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

#include <QString>

// The user (Call ID 1) signed in on a generated log with every book of the catalogue listed and
// empty, the directory, book lists, filters and Nth-time windows loaded, and the 5 Band books on
// 10, 15, 20, 40 and 80 m: ready for posting or a rebuild.
inline void SignInWithEveryCatalogueBook(Session& s, SqliteDatabase& log, const QString& userCall)
{
    s.setUserCall(userCall);
    s.setCurrentCallId(1);
    clsCountyHunter& own = CountyHunterDirectory::of(s).own();
    own.setCallID(1);
    own.setCurrentCall(userCall);
    CountyHunters::GetAll(s);
    Transaction tx(log);
    for (const BookCatalogue::Book& b : BookCatalogue::all()) {
        CreateBookTableOfShape(log, b.table, b.shape);
        AddBookListRow(log, b.name, 1);
    }
    tx.commit();
    BookLists::LoadSessionBookLists(s);
    AwardBookState::of(s).filter().LoadFilters(s);
    LoadNthTimeWindows(s);
    const char* bands[] = {"10", "15", "20", "40", "80"};
    for (int n = 1; n <= 5; ++n)
        s.userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
}
