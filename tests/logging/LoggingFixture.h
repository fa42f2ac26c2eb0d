#pragma once
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

// A log signed in for K1ABC on the small hand-made data set.
class LoggingFixture : public ::testing::Test
{
protected:
    using Ids = FixtureBuilder::Ids;
    TestSession t;

    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installSmall();
        fixtures.signIn(QStringLiteral("K1ABC"));
    }
    Session& session() { return t.session(); }
    SqliteDatabase& db() { return session().logDb(); }
};
