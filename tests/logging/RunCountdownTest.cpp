// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/RunCountdown.h"

#include <gtest/gtest.h>

namespace run_countdown_test {

// Drives the countdown with chosen times instead of waiting: Start() sets the beginning, and each
// Tick() gives the text for the moment passed in, or no value when stopped. At 61 seconds 539
// remain, shown as 08:59. Zero itself is still shown at 600; the tick at 601 stops it.
TEST(RunCountdownTest, CountsDownFromTenMinutesAndStopsOnceZeroIsPassed)
{
    const QDateTime start(QDate(2026, 12, 12), QTime(15, 0, 0), Qt::UTC);
    RunCountdown countdown;
    EXPECT_FALSE(countdown.Tick(start).has_value()) << "not started";
    EXPECT_EQ(countdown.Start(start), QStringLiteral("10:00"));
    const struct {
        int after;
        const char* shown; // nullptr: stopped
    } ticks[] = {{1, "09:59"}, {61, "08:59"}, {599, "00:01"}, {600, "00:00"}, {601, nullptr}, {660, nullptr}};
    for (const auto& t : ticks) {
        const std::optional<QString> shown = countdown.Tick(start.addSecs(t.after));
        if (t.shown)
            EXPECT_EQ(shown.value_or(QStringLiteral("stopped")), QLatin1String(t.shown)) << t.after;
        else
            EXPECT_FALSE(shown.has_value()) << t.after;
    }
    EXPECT_FALSE(countdown.running());

    // "Reset" again starts over.
    EXPECT_EQ(countdown.Start(start.addSecs(700)), QStringLiteral("10:00"));
    EXPECT_EQ(countdown.Tick(start.addSecs(730)), QStringLiteral("09:30"));
}

} // namespace run_countdown_test
