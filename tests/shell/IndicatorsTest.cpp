// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/EntryScreenIndicators.h"
#include "shell/StatusMessageBlinker.h"

#include <gtest/gtest.h>

namespace indicators_test {

namespace {

using Indicators = EntryScreenIndicators;

// tick() takes the text the panel shows now and returns the text to show next, or no value when
// the panel is to be left alone. An empty panel with no message running gives an empty text, which
// is not the same as no value; "left" makes the two distinguishable.
TEST(StatusMessageBlinker, EmptyPanelStaysEmptyAndANewMessageStartsAgain)
{
    StatusMessageBlinker blinker;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(blinker.tick(QString()).value_or(QStringLiteral("left")), QString());

    EXPECT_EQ(blinker.tick(QStringLiteral("A")), QStringLiteral("A"));
    EXPECT_EQ(blinker.tick(QStringLiteral("A")), QString());
    // A new message while the old one blinks starts its own 21 ticks.
    EXPECT_EQ(blinker.tick(QStringLiteral("B")), QStringLiteral("B"));
    // Each result is fed back as the panel's text. During the blanks that text is empty, so the
    // blinker has to remember the message itself.
    QString shown = QStringLiteral("B");
    // Starts at 1 because the tick that first showed B is counted. Text and blank alternate, so
    // the odd 21st tick ends with the message showing.
    int ticks = 1;
    while (const auto next = blinker.tick(shown)) {
        shown = *next;
        ++ticks;
    }
    EXPECT_EQ(ticks, 21);
    EXPECT_EQ(shown, QStringLiteral("B"));
    // This message does not blink: its very first tick already returns no value.
    EXPECT_FALSE(blinker.tick(QStringLiteral("ZELOR Spot - Canceled")).has_value());
}

// Flash value 0 hides the box and clears its value, 1 is active and 2 inactive. Other values, here
// -1 and 7, return nothing.
TEST(EntryScreenIndicators, BigRigBoxFollowsTheFlashValue)
{
    const auto none = Indicators::bigRig(0, false, false);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->visible);
    EXPECT_TRUE(none->clearValue);

    const auto active = Indicators::bigRig(1, false, false);
    ASSERT_TRUE(active);
    EXPECT_EQ(active->caption, QStringLiteral("Big Rig:"));
    EXPECT_EQ(active->widthTwips, 1000);
    EXPECT_TRUE(active->tabStop);
    EXPECT_EQ(active->colour, Indicators::BigRigColour::Red);
    // The two flags matter for the colour of an active box: red with neither, the input colour
    // with the first, the focus colour with both.
    EXPECT_EQ(Indicators::bigRig(1, true, false)->colour, Indicators::BigRigColour::Input);
    EXPECT_EQ(Indicators::bigRig(1, true, true)->colour, Indicators::BigRigColour::Focus);

    const auto inactive = Indicators::bigRig(2, false, false);
    EXPECT_EQ(inactive->caption, QStringLiteral("BR - Inactive:"));
    EXPECT_EQ(inactive->widthTwips, 1400);
    EXPECT_EQ(inactive->colour, Indicators::BigRigColour::Locked);
    EXPECT_FALSE(inactive->tabStop);

    EXPECT_FALSE(Indicators::bigRig(-1, false, false));
    EXPECT_FALSE(Indicators::bigRig(7, false, false));
}

// The function keeps no state: it works out the next label from the current one, so each result
// must be passed back in. With both stars the caption alternates; with Gemini alone the caption
// stays and the visibility flips.
TEST(EntryScreenIndicators, StarLabelsAlternateOrBlink)
{
    Indicators::Label label{QString(), false};
    label = Indicators::starLabel(true, true, label);
    EXPECT_EQ(label.caption, QStringLiteral("Polaris (1) Star"));
    label = Indicators::starLabel(true, true, label);
    EXPECT_EQ(label.caption, QStringLiteral("Gemini (2) Stars"));
    EXPECT_TRUE(label.visible);

    label = Indicators::starLabel(false, true, label);
    // Only the change from one call to the next matters, so whichever state comes first is
    // accepted.
    const bool first = label.visible;
    label = Indicators::starLabel(false, true, label);
    EXPECT_NE(label.visible, first);
    EXPECT_EQ(label.caption, QStringLiteral("Gemini (2) Stars"));

    EXPECT_FALSE(Indicators::starLabel(false, false, {QStringLiteral("x"), true}).visible);

    // A false flag shows the label as "No" whatever it held before; a true flag turns a visible
    // "Yes" off.
    EXPECT_EQ(Indicators::qrpLabel(false, {QStringLiteral("Yes"), false}).caption, QStringLiteral("No"));
    EXPECT_TRUE(Indicators::qrpLabel(false, {QStringLiteral("Yes"), false}).visible);
    EXPECT_FALSE(Indicators::qrpLabel(true, {QStringLiteral("Yes"), true}).visible);
}

} // namespace

} // namespace indicators_test
