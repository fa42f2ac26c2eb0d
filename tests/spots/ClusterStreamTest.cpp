// SPDX-License-Identifier: GPL-3.0-or-later
// The cluster's stream cut into lines as the session reads it, whatever the pieces it arrives in.
#include "spots/ClusterLines.h"
#include "spots/ClusterStream.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace cluster_stream_test {

namespace {

// Feeds bytes to a ClusterStream in chosen pieces and compares the lines it hands out with the
// wanted ones. read() appends one piece, drains the stream until it answers None or TooLong, and
// returns the lines so far with a flag for the overlong end. The table test and the test with 5000
// lines both go through it. The last test needs no stream: it hands finished lines straight to
// ClusterLines::ParseUsers.
struct StreamCase
{
    const char* name;
    QList<QByteArray> pieces;
    QStringList lines;
    bool tooLong;
};

// Every line the pieces give, and whether the reading ended on an overlong one.
QPair<QStringList, bool> read(const QList<QByteArray>& pieces)
{
    ClusterStream stream;
    QStringList lines;
    for (const QByteArray& piece : pieces) {
        stream.append(piece);
        QString line;
        // One piece can hold several lines, so the stream is drained before the next piece goes
        // in. None means that the rest needs more bytes, not that the input is over.
        for (;;) {
            const ClusterStream::Next next = stream.next(line);
            // An overlong line ends the whole reading: later pieces are not appended, but the
            // lines already read are kept, as {"ok"} in the case over the limit.
            if (next == ClusterStream::Next::TooLong)
                return {lines, true};
            if (next == ClusterStream::Next::None)
                break;
            lines << line;
        }
    }
    return {lines, false};
}

TEST(ClusterStream, PiecesAreCutIntoLinesAndPrompts)
{
    // The limit itself is still allowed: this many bytes and a line end give a line, one byte more
    // gives TooLong, even when no line end has come yet.
    const QByteArray longest(ClusterLines::MaxLineBytes, 'x');
    const QList<StreamCase> cases = {
        {"two lines in one piece", {"DX de W1AW: 14336.0 K4XYZ\r\nDX de N0XYZ: 7188.0 K4XYZ\n"},
         {"DX de W1AW: 14336.0 K4XYZ", "DX de N0XYZ: 7188.0 K4XYZ"}, false},
        {"a line over three pieces, its CRs taken off", {"DX d", "e W1AW\r\r", "\n"}, {"DX de W1AW"}, false},
        {"a login prompt without its line end", {"Welcome\r\nlogin: "}, {"Welcome", "login: "}, false},
        {"a node prompt without its line end", {"K1ABC de CCC >"}, {"K1ABC de CCC >"}, false},
        {"a prompt and a spot after it", {"K1ABC de CCC >DX de W1AW: 14336.0 K4XYZ\r\n"}, {"K1ABC de CCC >", "DX de W1AW: 14336.0 K4XYZ"}, false},
        {"a prompt and a history line after it", {"K1ABC de CCC 1423Z >14336.0 K4XA 13-Dec-2026 1420Z Harris TX <W1AW>\r\n"},
         {"K1ABC de CCC 1423Z >", "14336.0 K4XA 13-Dec-2026 1420Z Harris TX <W1AW>"}, false},
        {"a spot whose comment holds a prompt's shape", {"DX de W1AW: 14336.0 K4XYZ QSY de N1 -> up\r\n"},
         {"DX de W1AW: 14336.0 K4XYZ QSY de N1 -> up"}, false},
        {"a prompt at a line's end", {"K1ABC de CCC >\r\n"}, {"K1ABC de CCC >"}, false},
        {"an unfinished line waits", {"DX de W1AW"}, {}, false},
        {"a line of the largest length", {longest + "\n"}, {QString::fromLatin1(longest)}, false},
        {"a line over the limit", {"ok\n" + longest + "x\n"}, {"ok"}, true},
        {"an unfinished rest over the limit", {longest, "x"}, {}, true},
    };
    for (const StreamCase& c : cases) {
        const auto [lines, tooLong] = read(c.pieces);
        EXPECT_EQ(lines, c.lines) << c.name;
        EXPECT_EQ(tooLong, c.tooLong) << c.name;
    }
}

TEST(ClusterStream, ManyShortLinesOfOnePieceAreEachReadOnce)
{
    QByteArray piece;
    for (int i = 0; i < 5000; ++i)
        piece += QByteArray::number(i) + "\r\n";
    const auto [lines, tooLong] = read({piece.left(7000), piece.mid(7000)});
    ASSERT_EQ(lines.size(), 5000);
    EXPECT_FALSE(tooLong);
    EXPECT_EQ(lines.first(), QStringLiteral("0"));
    EXPECT_EQ(lines.last(), QStringLiteral("4999"));
}

TEST(ClusterLines, AUsersListNamesEachCallOnce)
{
    QStringList lines{QStringLiteral("Callsigns connected to CCC:")};
    // Twelve call texts give three calls, in the order they first appear: W1AW-2 loses its suffix,
    // n0xyz is put in capitals, and K1ABC is repeated within a row and across the rows. The
    // heading and the prompt give no call.
    for (int i = 0; i < 3; ++i)
        lines << QStringLiteral("K1ABC W1AW-2 n0xyz K1ABC");
    lines << QStringLiteral("K1ABC de CCC >");
    EXPECT_EQ(ClusterLines::ParseUsers(lines), (QStringList{"K1ABC", "W1AW", "N0XYZ"}));
}

} // namespace

} // namespace cluster_stream_test
