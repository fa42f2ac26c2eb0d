// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsFilter.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "BookSnapshot.h"
#include "RunsFixture.h"

// The user K1ABC signed in on 2024-06-30 with every book of the catalogue listed and empty, five
// preferred bands, and the books' filters and windows loaded: the set-up of the tests that hold
// the books a path leaves against a Recalculate of the same log.
class EveryBookFixture : public RunsFixture
{
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        t.clock().set(QDateTime(QDate(2024, 6, 30), QTime(15, 0), Qt::UTC));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(FixtureBuilder::Ids::AliceCallId);
        CountyHunters::GetAll(session());
        CountyHunters::GetCallInfo(session(), CountyHunterDirectory::of(session()).own(), QStringLiteral("K1ABC"));
        const char* bands[] = {"20", "40", "15", "10", "80"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
        listEveryBookEmpty();
    }

    void recalculate()
    {
        BookRebuild rebuild(session());
        ASSERT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
    }
};
