// SPDX-License-Identifier: GPL-3.0-or-later
// The chat site's text taken a whole line at a time, whatever the pieces it arrives in.
#include "runs/NetChatLines.h"

#include <QList>
#include <gtest/gtest.h>

namespace net_chat_lines_test {

namespace {

struct LinesCase
{
    const char* name;
    QList<QByteArray> pieces;
    QByteArray lines;  // every whole line taken, in order
    QByteArray rest;   // the unfinished line kept
    bool tooLong;
};

TEST(NetChatLines, OnlyWholeLinesAreTakenAndAnOverlongLineEndsTheReading)
{
    constexpr qsizetype limit = 16;
    const QList<LinesCase> cases = {
        {"two lines in one piece", {"PING :1\r\nNOTICE\r\n"}, "PING :1\r\nNOTICE\r\n", "", false},
        {"a line over pieces", {"001 Wel", "come\r", "\nNEXT"}, "001 Welcome\r\n", "NEXT", false},
        {"a line of the limit's length", {QByteArray(limit, 'a') + "\n"}, QByteArray(limit, 'a') + "\n", "", false},
        {"a line over the limit", {"ok\n" + QByteArray(limit + 1, 'a') + "\n"}, "", "", true},
        {"an unfinished rest over the limit", {QByteArray(limit, 'a'), "b"}, "", "", true},
    };
    for (const LinesCase& c : cases) {
        NetChatLines reader(limit);
        QByteArray taken;
        bool tooLong = false;
        for (const QByteArray& piece : c.pieces) {
            const NetChatLines::Taken t = reader.take(piece);
            taken += t.lines;
            if ((tooLong = t.tooLong))
                break;
        }
        EXPECT_EQ(taken, c.lines) << c.name;
        EXPECT_EQ(tooLong, c.tooLong) << c.name;
        if (!c.tooLong)
            EXPECT_EQ(reader.partial(), c.rest) << c.name;
    }
}

} // namespace

} // namespace net_chat_lines_test
