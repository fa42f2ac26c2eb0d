// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardBookState.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

// A session signed in as K1ABC on the small data set; the tests choose whose awards the user
// holds by giving the own record (and the current Call ID) a station of the set.
class AwardBooksTest : public ::testing::Test
{
protected:
    using Ids = FixtureBuilder::Ids;

    // The data set is installed before the sign-in, and the books are opened last, once the user
    // call and the Call ID are set. A test starts with Alice's awards under the call K1ABC.
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.signIn(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
        signInAs(Ids::AliceCallId);
        clsBook::Open(session());
    }

    // Sets the session's current Call ID and the own record together so that the two agree. The
    // user call stays K1ABC, so a test can call this again to hold another station's awards.
    void signInAs(qint64 callId)
    {
        session().setCurrentCallId(callId);
        directory().own().setCallID(callId);
    }
    // Creates a log for the team mate's call, then enters his call and Call ID in the own record.
    void giveTeamMate(const QString& call, qint64 callId)
    {
        FixtureBuilder(t).createLog(call);
        directory().own().setTeamMateCall(call);
        directory().own().setTeamMateID(callId);
    }

    Session& session() { return t.session(); }
    SqliteDatabase& common() { return session().commonDb(); }
    SqliteDatabase& log() { return session().logDb(); }
    CountyHunterDirectory& directory() { return CountyHunterDirectory::of(session()); }
    AwardBookState& books() { return AwardBookState::of(session()); }

    // The award goes to the station given by callId, which need not be the signed-in one.
    void award(qint64 callId, int awardId, const QDate& date, int counties = 3077)
    {
        FixtureBuilder::addAward(common(), int(callId), awardId, date, QStringLiteral("X"), counties);
    }
    void awardName(int awardId, const QString& name)
    {
        common().exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"), {awardId, name});
    }
    // Name, state and county are fixed, so stations added here differ only in Call ID and call.
    void addStation(int callId, const QString& call)
    {
        FixtureBuilder::addCountyHunter(common(), callId, call, QStringLiteral("Test"), QStringLiteral("IA"), QStringLiteral("Osceola"));
    }
    bool hasTable(const QString& name) { return log().tableExists(name); }
    // Looks for a row in [Book List], ignoring ASCII case, whereas hasTable asks whether the table
    // itself exists; one can hold without the other.
    bool listed(const QString& name)
    {
        return log().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE"), {name}).toInt() > 0;
    }

    // The helpers above all reach their data through this session, and GoogleTest builds a new
    // fixture object for each test, so nothing held in it carries over.
    TestSession t;
};
