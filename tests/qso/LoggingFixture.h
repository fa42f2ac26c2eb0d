// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "support/SmallLogTest.h"

#include <gtest/gtest.h>

// A log signed in for K1ABC on the small hand-made data set.
class LoggingFixture : public SmallLogTest
{
};
