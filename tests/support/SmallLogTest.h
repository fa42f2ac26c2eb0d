// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

// The small hand-made data set, signed in as K1ABC: the starting point of most logic tests.
class SmallLogTest : public ::testing::Test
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
