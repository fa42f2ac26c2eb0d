// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterClient.h"
#include "spots/ClusterLines.h"
#include "support/LocalClusterServer.h"

#include <QElapsedTimer>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <iostream>

namespace cluster_client_test {

namespace {

// A fixed day for the tests. A live line carries only a time such as 1423Z, so its date has to
// come from outside; history lines name 13-Dec-2026 themselves, which is the same day. Changing
// this value means changing the expected "2026-12-13" too.
const QDate Today(2026, 12, 13);

// Each test gets a fresh server and client. The client is declared after the server, so it is
// destroyed first, while the server it talks to still exists.
class ClusterClientTest : public ::testing::Test
{
protected:
    LocalClusterServer server;
    ClusterClient client;

    void SetUp() override
    {
        // Set before any connection, so that no line can be dated with the real clock.
        client.setToday([] { return Today; });
    }

    // Logged on: the four answers to "Login:" received.
    void logOn()
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it. The four
        // lines waited for are the call, the name, the width and the history request, which is why
        // later tests wait for a fifth line after their own command.
        client.connectTo(QStringLiteral("127.0.0.1"), server.port(), QStringLiteral("K1ABC"), QStringLiteral("Joe"));
        ASSERT_TRUE(server.waitForLines(4));
    }

    static QByteArray historyLine(int i)
    {
        // The index shows up in three places, so a mixed-up order can be seen: for i = 19 the line
        // has 14355.0, K4XT and 1419Z. Beyond 25 the letter would leave A to Z.
        return QStringLiteral("%1  K4X%2        13-Dec-2026 14%3Z Harris TX [SSB]                  <W1AW>\r\n")
            .arg(14336.0 + i, 0, 'f', 1)
            .arg(QChar(QLatin1Char('A' + i)))
            .arg(i, 2, 10, QLatin1Char('0'))
            .toLatin1();
    }
};

TEST_F(ClusterClientTest, LogsOnAndGathersTheHistoryBlockOverPiecesUntilThePrompt)
{
    // Watched from before the logon, so that the change to logged on is itself counted, and
    // counted once.
    QSignalSpy on(&client, &ClusterClient::loggedOnChanged);
    logOn();
    EXPECT_EQ(server.received(), (QStringList{"K1ABC-50", "set/name Joe", "set/width 110", "sh/dx/20"}));
    EXPECT_TRUE(client.loggedOn());
    ASSERT_EQ(on.size(), 1);

    QSignalSpy spots(&client, &ClusterClient::spotsReceived);
    QByteArray block;
    // Counts down, so the newest line goes first, as the checks below expect: first() is i = 19
    // (K4XT, 14:19) and last() is i = 0 (14336.0). The client must keep the order in which the
    // lines came.
    for (int i = 19; i >= 0; --i)
        block += historyLine(i);
    // The prompt has no line end after it, so a client that waited for one would never finish the
    // block.
    block += "K1ABC de CCC 13-Dec-2026 1423Z >";
    // Three pieces, cut inside lines.
    server.send(block.left(100));
    // Lets the client's events run, so that it takes this piece by itself. Without the wait the
    // pieces could join up in the socket and the cuts would test nothing.
    QTest::qWait(50);
    // Bytes 100 to 999; the last piece starts at 1000, so the three join without a gap or an
    // overlap.
    server.send(block.mid(100, 900));
    QTest::qWait(50);
    EXPECT_EQ(spots.size(), 0) << "nothing before the prompt";
    server.send(block.mid(1000));
    // wait() is true only for a signal that arrives while it waits; the size check covers one that
    // came earlier.
    ASSERT_TRUE(spots.wait(30000) || spots.size() == 1);
    const QList<ClusterSpot> history = spots.at(0).at(0).value<QList<ClusterSpot>>();
    // The second argument tells a history block (true) from a live spot (false).
    EXPECT_TRUE(spots.at(0).at(1).toBool());
    ASSERT_EQ(history.size(), 20);
    EXPECT_EQ(history.first().calls, QStringLiteral("K4XT"));
    EXPECT_EQ(history.first().time, QStringLiteral("14:19"));
    EXPECT_EQ(history.first().date, QStringLiteral("2026-12-13"));
    EXPECT_EQ(history.first().countyState, QStringLiteral("Harris TX"));
    EXPECT_EQ(history.first().mode, QStringLiteral("SSB"));
    EXPECT_EQ(history.first().spotter, QStringLiteral("W1AW"));
    EXPECT_EQ(history.last().frequency, QStringLiteral("14336.0"));
}

// A cluster that sends its prompt after the greeting and after each command: the history is the
// answer to "sh/dx", up to the prompt after it, not whatever stands before the first prompt.
TEST_F(ClusterClientTest, PromptsAfterTheGreetingAndEachCommandDoNotEndTheHistoryBeforeItCame)
{
    // Watched from before the logon, so that a history reported too early, at the greeting's
    // prompt, would be counted too.
    QSignalSpy spots(&client, &ClusterClient::spotsReceived);
    logOn();
    const QByteArray prompt = "K1ABC de CCC 13-Dec-2026 1423Z >";
    server.send("Hello Joe, this is CCC in Houston\r\nCluster: 12 nodes, 80 local / 900 total users\r\n" + prompt);
    QTest::qWait(50);
    server.send("Your name is now \"Joe\"\r\n" + prompt);
    QTest::qWait(50);
    EXPECT_EQ(spots.size(), 0) << "no history before its answer";
    // The prompt before the history and its first line come in one piece.
    QByteArray block;
    for (int i = 3; i >= 0; --i)
        block += historyLine(i);
    // The prompt that ends the width answer and the first history line share one text line, with
    // nothing but the ">" between them. The client has to split there: if it dropped the whole
    // line, K4XD would be missing and three spots would come instead of four.
    server.send("Terminal width set to 110 characters.\r\n" + prompt + block + prompt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return spots.size() == 1; }, 30000));
    EXPECT_TRUE(spots.at(0).at(1).toBool());
    const QList<ClusterSpot> history = spots.at(0).at(0).value<QList<ClusterSpot>>();
    ASSERT_EQ(history.size(), 4);
    EXPECT_EQ(history.first().calls, QStringLiteral("K4XD"));
    EXPECT_EQ(history.last().calls, QStringLiteral("K4XA"));

    // The users list after it still ends at its own prompt.
    QSignalSpy users(&client, &ClusterClient::usersListed);
    ASSERT_TRUE(client.askUsers());
    // Sent without waiting for the command to reach the server: the client has to be ready for the
    // list as soon as askUsers() has returned true.
    server.send("Callsigns connected to CCC\r\n  K1ABC-50 W1AW-2\r\n" + prompt);
    ASSERT_TRUE(users.wait(30000));
    EXPECT_EQ(users.at(0).at(0).toStringList(), (QStringList{"K1ABC", "W1AW"}));
    // The prompt that ends the users list must not be taken for the end of a second history.
    EXPECT_EQ(spots.size(), 1);
}

TEST_F(ClusterClientTest, ALiveLineIsReadAndTheEchoOfASentSpotIsConfirmed)
{
    logOn();
    // Ends the wait for the history with no history line in it, so that what follows is plain live
    // traffic.
    server.send("K1ABC de CCC >");
    QSignalSpy spots(&client, &ClusterClient::spotsReceived);
    server.send("DX de W1AW:      14336.0  K4XYZ        Harris TX [SSB]                                  1423Z\r\n");
    ASSERT_TRUE(spots.wait(30000));
    const QList<ClusterSpot> live = spots.at(0).at(0).value<QList<ClusterSpot>>();
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.first().spotter, QStringLiteral("W1AW"));
    EXPECT_EQ(live.first().countyState, QStringLiteral("Harris TX"));
    EXPECT_EQ(live.first().mode, QStringLiteral("SSB"));
    EXPECT_EQ(live.first().time, QStringLiteral("14:23"));
    EXPECT_FALSE(spots.at(0).at(1).toBool());

    ClusterSpotPost post;
    post.calls = QStringLiteral("K4XYZ");
    post.state = QStringLiteral("TX");
    post.county = QStringLiteral("Harris");
    // Given in MHz, while the cluster line is in kHz: 7.188 becomes 7188.0.
    post.frequency = QStringLiteral("7.188");
    post.mode = QStringLiteral("SSB");
    ASSERT_TRUE(client.sendSpot(post));
    ASSERT_TRUE(server.waitForLines(5));
    EXPECT_EQ(server.received().last(), QStringLiteral("DX 7188.0 K4XYZ Harris, TX [SSB]"));
    // Created after the spot went out, so the confirmation it catches is the one brought by the
    // echo, not by the sending.
    QSignalSpy confirmed(&client, &ClusterClient::spotConfirmed);
    // The echo is an ordinary live line whose spotter is the client's own call, here without the
    // -50 it logged on with.
    server.send("DX de K1ABC:     7188.0  K4XYZ        Harris, TX [SSB]                                 1424Z\r\n");
    ASSERT_TRUE(confirmed.wait(30000));
    EXPECT_EQ(confirmed.at(0).at(0).toString(), QStringLiteral("Spot Posted: K4XYZ on Harris, TX [SSB] by K1ABC"));
}

TEST_F(ClusterClientTest, APromptAndTheLiveLineAfterItInOnePieceAreBothTaken)
{
    logOn();
    QSignalSpy spots(&client, &ClusterClient::spotsReceived);
    server.send("K1ABC de CCC >DX de W1AW:      14336.0  K4XYZ        Harris TX [SSB]                                  1423Z\r\n");
    ASSERT_TRUE(spots.wait(30000));
    const QList<ClusterSpot> live = spots.at(0).at(0).value<QList<ClusterSpot>>();
    ASSERT_EQ(live.size(), 1);
    EXPECT_EQ(live.first().calls, QStringLiteral("K4XYZ"));
    // The first signal is already the live one: a prompt with no history line before it must not
    // bring an empty history first.
    EXPECT_FALSE(spots.at(0).at(1).toBool());
}

TEST_F(ClusterClientTest, TheServerClosingEndsTheSessionAndClearsTheMark)
{
    logOn();
    // Created after the logon, so the one change it counts is the fall back to false.
    QSignalSpy on(&client, &ClusterClient::loggedOnChanged);
    QSignalSpy ended(&client, &ClusterClient::sessionEnded);
    server.closeClient();
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_FALSE(client.loggedOn());
    ASSERT_EQ(on.size(), 1);
    EXPECT_FALSE(on.at(0).at(0).toBool());
    EXPECT_TRUE(ended.at(0).at(0).toString().contains(QStringLiteral("127.0.0.1:%1").arg(server.port())));
    EXPECT_FALSE(client.sendSpot(ClusterSpotPost{})) << "nothing is sent after the end";
}

TEST_F(ClusterClientTest, ALineWithoutAnEndPastItsLimitEndsTheSessionWithAMessage)
{
    logOn();
    QSignalSpy ended(&client, &ClusterClient::sessionEnded);
    // 102,400 bytes without a line end, far past the 1,024 named in the message. The server keeps
    // the connection open, so it is the client that has to end the session.
    server.send(QByteArray(100 * 1024, 'x'));
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(ended.at(0).at(0).toString().contains(QLatin1String("longer than 1,024 bytes")));
    EXPECT_FALSE(client.loggedOn());
}

TEST_F(ClusterClientTest, TheUsersListGivesTheCallsWithoutTheirSuffixes)
{
    logOn();
    // Closes the history first, so that the next prompt belongs to the users list.
    server.send("K1ABC de CCC >");
    QSignalSpy users(&client, &ClusterClient::usersListed);
    ASSERT_TRUE(client.askUsers());
    ASSERT_TRUE(server.waitForLines(5));
    EXPECT_EQ(server.received().last(), QStringLiteral("show/users"));
    // The calls are set apart by one or two spaces and may lack a suffix; the heading line must
    // not add any call.
    server.send("Callsigns connected to CCC\r\n  K1ABC-50 W1AW-2  N3GHI\r\nK1ABC de CCC >");
    ASSERT_TRUE(users.wait(30000));
    EXPECT_EQ(users.at(0).at(0).toStringList(), (QStringList{"K1ABC", "W1AW", "N3GHI"}));
}

// A users list that never ends is given as far as its limit, and the memory stays bounded.
TEST_F(ClusterClientTest, AUsersListThatNeverEndsIsGivenAsFarAsItsLimit)
{
    logOn();
    server.send("K1ABC de CCC >");
    QSignalSpy users(&client, &ClusterClient::usersListed);
    ASSERT_TRUE(client.askUsers());
    ASSERT_TRUE(server.waitForLines(5));
    QByteArray list = "Callsigns connected to CCC\r\n";
    // Twice the limit, and no prompt at the end, so only the limit can bring the signal. The
    // single arg() fills both places of %1: the first line is K0A-2 W0B.
    for (int i = 0; i < 2 * ClusterClient::MaxUserListLines; ++i)
        list += QStringLiteral("  K%1A-2 W%1B\r\n").arg(i).toLatin1();
    server.send(list);
    ASSERT_TRUE(users.wait(30000));
    const QStringList calls = users.at(0).at(0).toStringList();
    // The heading takes one line of the limit and each line after it gives two calls. With a limit
    // of 10, for example, 9 lines of calls would give 18.
    EXPECT_EQ(calls.size(), 2 * (ClusterClient::MaxUserListLines - 1));
    EXPECT_EQ(calls.first(), QStringLiteral("K0A"));
    // Unlike an overlong line, an overlong list does not end the session.
    EXPECT_TRUE(client.loggedOn());
}

TEST_F(ClusterClientTest, NoAnswerWithinTheLimitIsAMessage)
{
    // A port nobody listens on: refused at once, and said so.
    QSignalSpy ended(&client, &ClusterClient::sessionEnded);
    // A connection that never came up is also reported through sessionEnded, with the host and
    // port in the message.
    client.connectTo(QStringLiteral("127.0.0.1"), 1, QStringLiteral("K1ABC"), QStringLiteral("Joe"));
    ASSERT_TRUE(ended.wait(30000));
    EXPECT_TRUE(ended.at(0).at(0).toString().contains(QLatin1String("127.0.0.1:1")));
}

struct LiveCase
{
    const char* name;
    const char* line;
    // Empty when the line must be refused; the expected values after it are then not looked at.
    const char* spotter;
    const char* calls;
    const char* county;
    const char* mode;
    const char* time;
};
class ClusterLiveLineTest : public ::testing::TestWithParam<LiveCase>
{
};
TEST_P(ClusterLiveLineTest, ReadsSpotterCallsCountyModeAndTime)
{
    // The parser is called directly, without a client or a socket, so the day is passed in by
    // hand.
    const auto spot = ClusterLines::ParseClusterSpotLine(QString::fromLatin1(GetParam().line), Today);
    if (!*GetParam().spotter) {
        EXPECT_FALSE(spot.has_value());
        return;
    }
    ASSERT_TRUE(spot.has_value());
    EXPECT_EQ(spot->spotter, QString::fromLatin1(GetParam().spotter));
    EXPECT_EQ(spot->calls, QString::fromLatin1(GetParam().calls));
    EXPECT_EQ(spot->countyState, QString::fromLatin1(GetParam().county));
    EXPECT_EQ(spot->mode, QString::fromLatin1(GetParam().mode));
    EXPECT_EQ(spot->time, QString::fromLatin1(GetParam().time));
    EXPECT_EQ(spot->date, QStringLiteral("2026-12-13"));
}
// The less obvious rows: in BareSsbAndDigits the spotter loses its -5 but the call keeps /M, SSB
// counts as the mode without brackets, and the digits 2 and 7190 drop out, leaving "Pike KY QSY".
// CountyLineClosedUp loses the spaces around the slash. An unclosed bracket gives no mode and
// stays in the county text. The last argument makes each row's name part of the test name, so
// names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, ClusterLiveLineTest,
    ::testing::Values(
        LiveCase{"Bracketed", "DX de W1AW:      14336.0  K4XYZ        Harris TX [SSB]                   1423Z", "W1AW", "K4XYZ", "Harris TX", "SSB", "14:23"},
        LiveCase{"BareSsbAndDigits", "DX de N3GHI-5:   7188.0  W2DEF/M      Pike 2 KY SSB QSY 7190     0915Z", "N3GHI", "W2DEF/M", "Pike KY QSY", "SSB", "09:15"},
        LiveCase{"CountyLineClosedUp", "DX de W1AW:  14336.0  K4XYZ  Harris / Fort Bend TX [CW]  1423Z", "W1AW", "K4XYZ", "Harris/Fort Bend TX", "CW", "14:23"},
        LiveCase{"UnclosedBracketKeepsMode", "DX de W1AW:  14336.0  K4XYZ  Harris TX [SSB  1423Z", "W1AW", "K4XYZ", "Harris TX [SSB", "", "14:23"},
        LiveCase{"NoSpot", "WWV de W0MU <18>:   SFI=70, A=4, K=1", "", "", "", "", ""},
        LiveCase{"TooShort", "DX de W1AW: 14336.0", "", "", "", "", ""},
        LiveCase{"FrequencyNoNumber", "DX de W1AW:  abc  K4XYZ  Harris TX  1423Z", "", "", "", "", "" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClusterSpotLineTest, BuildsTheLineInKilohertzWithTheCountyAndMode)
{
    // The values fill the fields in the order of their declaration, so a field added or moved in
    // the struct shifts them.
    ClusterSpotPost post{QStringLiteral("K4XYZ"), QStringLiteral("TX"), QStringLiteral("Harris"), {}, QStringLiteral("7.188"), QStringLiteral("SSB")};
    EXPECT_EQ(ClusterLines::BuildClusterSpotLine(post), QStringLiteral("DX 7188.0 K4XYZ Harris, TX [SSB]"));
    post.subMode = QStringLiteral("USB");
    // A second county in the same state is joined by a slash and the state is written once; with
    // one in another state, as in Calcasieu LA below, each county keeps its own state.
    post.countyLine = QStringLiteral("Fort Bend TX");
    EXPECT_EQ(ClusterLines::BuildClusterSpotLine(post), QStringLiteral("DX 7188.0 K4XYZ Harris/Fort Bend, TX [SSB USB]"));
    post.countyLine = QStringLiteral("Calcasieu LA");
    EXPECT_EQ(ClusterLines::CountyPart(post), QStringLiteral("Harris, TX/Calcasieu, LA [SSB USB]"));
    // The city replaces the county and the county line, although both are still set in the post.
    post.independentCity = QStringLiteral("Fairfax, VA");
    EXPECT_EQ(ClusterLines::CountyPart(post), QStringLiteral("Fairfax, VA [SSB]")) << "a city's bracket holds the mode alone";
    EXPECT_EQ(ClusterLines::FrequencyPart(QStringLiteral("14336")), QStringLiteral("14336.0")) << "kHz stays kHz";
    EXPECT_EQ(ClusterLines::PlaceText(QStringLiteral("Harris TX")), QStringLiteral("Harris, TX"));
    EXPECT_EQ(ClusterLines::PlaceText(QStringLiteral("Harris/Fort Bend tx")), QStringLiteral("Harris/Fort Bend, TX"));
    EXPECT_EQ(ClusterLines::PlaceText(QStringLiteral("Harris, TX")), QStringLiteral("Harris, TX"));
    EXPECT_EQ(ClusterLines::PlaceText(QStringLiteral("QSY up")), QStringLiteral("QSY, UP")) << "any two letters at the end read as a state";
    // Each digit becomes a space and only the ends are trimmed, so three spaces stay between Pike
    // and KY. The narrowing to one space seen in the parsed lines is not done here.
    EXPECT_EQ(ClusterLines::RemoveDigits(QStringLiteral(" Pike 2 KY 9")), QStringLiteral("Pike   KY"));
}

} // namespace

// A line that arrives while the screen is still busy with the line before (filling its grid
// lets events run) is read when that work is over, without waiting for a further line.
TEST_F(ClusterClientTest, ALineArrivingWhileTheLastOneIsHandledIsReadAfterIt)
{
    logOn();
    server.send("K1ABC de CCC >");
    QStringList calls;
    // Finds the socket as a child object of the client, so the test relies on the client keeping
    // it in its object tree.
    auto* socket = client.findChild<QTcpSocket*>();
    ASSERT_NE(socket, nullptr);
    // Runs inside the client's own signal, so the wait below starts an event loop within the
    // handling of the first line. Qt does not emit readyRead again from inside a slot connected to
    // it, so the client has to look for waiting bytes by itself once this returns.
    QObject::connect(&client, &ClusterClient::spotsReceived, &client, [&](const QList<ClusterSpot>& spots, bool) {
        calls << spots.value(0).calls;
        // Only the first spot sends another line; otherwise each spot would bring the next.
        if (calls.size() == 1) {
            server.send("DX de W1AW:      14337.0  K5ABC        Travis TX [SSB]                                  1424Z\r\n");
            // Makes sure the second line has reached the socket and is still unread there before
            // the first one's handling ends.
            EXPECT_TRUE(QTest::qWaitFor([socket] { return socket->bytesAvailable() > 0; }));
        }
    });
    server.send("DX de W1AW:      14336.0  K4XYZ        Harris TX [SSB]                                  1423Z\r\n");
    EXPECT_TRUE(QTest::qWaitFor([&] { return calls.size() == 2; })) << calls.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(calls, (QStringList{"K4XYZ", "K5ABC"}));
}

namespace {

// A cluster that sends spots without pause, from a thread of its own as one across the network
// does: it greets with "login: " and, once answered, sends its lines as fast as the client takes
// them, and closes.
class FloodingCluster
{
public:
    explicit FloodingCluster(int lines)
    {
        m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // The port in the zeroed address is 0, which lets the system choose a free one;
        // getsockname() then reads it back. If a step fails, m_port stays 0 and no thread starts,
        // which the test checks through port().
        if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 || ::listen(m_listener, 1) != 0
            || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            return;
        m_port = ntohs(address.sin_port);
        // Started last, when the socket is already listening: a client may connect before the
        // thread reaches accept().
        m_thread = std::thread([this, lines] { run(lines); });
    }
    ~FloodingCluster()
    {
        // Joined before the listener is closed, since the thread uses it. The thread leaves
        // accept() only when a client connects or the call fails, so a client has to connect
        // before this object goes.
        if (m_thread.joinable())
            m_thread.join();
        if (m_listener >= 0)
            ::close(m_listener);
    }
    quint16 port() const { return m_port; }
    // Used both to send and to check, so the number in the call tells which line it was: KX0, KX1
    // and so on.
    static QString call(int i) { return QStringLiteral("KX%1").arg(i); }

private:
    static bool sendAll(int socket, const QByteArray& bytes)
    {
        for (qsizetype at = 0; at < bytes.size();) {
            // send() may take only part of the bytes, hence the loop. It blocks while the client
            // is slow, which sets the pace of the flood. MSG_NOSIGNAL turns a closed connection
            // into an error instead of a SIGPIPE that would end the whole test program.
            const ssize_t sent = ::send(socket, bytes.constData() + at, size_t(bytes.size() - at), MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            at += sent;
        }
        return true;
    }
    void run(int lines)
    {
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            return;
        bool open = sendAll(client, "login: ");
        // The flood starts once the call has answered the greeting, as a cluster's would.
        char answer = 0;
        // Reads byte by byte up to the end of the first line. The client's further commands stay
        // in the socket until the loop at the end takes them.
        while (open && answer != '\n')
            open = ::recv(client, &answer, 1, 0) == 1;
        QByteArray chunk;
        for (int i = 0; i < lines && open; ++i) {
            chunk += "DX de W1AW:      14336.0  " + call(i).toLatin1() + "        Harris TX [SSB]                    1423Z\r\n";
            // Lines are gathered to at least 16 KiB for each send; the second condition sends the
            // remainder after the last line.
            if (chunk.size() >= 16 * 1024 || i + 1 == lines) {
                open = sendAll(client, chunk);
                chunk.clear();
            }
        }
        // Closed for sending; the client's own close ends the wait.
        ::shutdown(client, SHUT_WR);
        char ignored[4096];
        // Unread commands are drained before the close: closing a TCP socket with data still
        // unread can send a reset, and the client could then lose lines it had not read yet.
        while (::recv(client, ignored, sizeof ignored, 0) > 0) {
        }
        ::close(client);
    }

    int m_listener = -1;
    quint16 m_port = 0;
    std::thread m_thread;
};

// A cluster that floods the client is read in turns: the event loop runs between them (a timer
// of the screen keeps ticking), and every line comes through, in order, before the session ends.
TEST(ClusterFlood, TheEventLoopRunsBetweenTurnsAndNoLineIsLost)
{
    const int lines = 50000;
    // Declared before the client, so it is destroyed after it: the client's socket is closed by
    // then and the thread's send or recv comes to an end, letting the join return.
    FloodingCluster cluster(lines);
    ASSERT_NE(cluster.port(), 0);
    ClusterClient client;
    client.setToday([] { return Today; });
    int received = 0;
    int outOfOrder = 0;
    int sinceTick = 0;
    int mostBetweenTicks = 0;
    qint64 longestStall = 0;
    QElapsedTimer sinceLastTick;
    QObject::connect(&client, &ClusterClient::spotsReceived, &client, [&](const QList<ClusterSpot>& spots, bool history) {
        for (const ClusterSpot& spot : spots) {
            // This cluster never sends a prompt, so its lines must come as live spots all the
            // same; one given as history would be missing from the count.
            if (history)
                continue;
            // The count so far is also the number of the line expected next. After one lost line
            // every later one would mismatch too.
            if (spot.calls != FloodingCluster::call(received))
                ++outOfOrder;
            ++received;
            ++sinceTick;
        }
    });
    QTimer ticks;
    // An interval of 0 fires whenever the event loop comes round, so the lines counted between two
    // ticks show how long the client held the loop.
    ticks.setInterval(0);
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        mostBetweenTicks = std::max(mostBetweenTicks, sinceTick);
        sinceTick = 0;
        // restart() gives the time since the last tick and starts again, so the timer must have
        // been started before the ticks are.
        longestStall = std::max(longestStall, sinceLastTick.restart());
    });
    QSignalSpy ended(&client, &ClusterClient::sessionEnded);
    sinceLastTick.start();
    ticks.start();
    QElapsedTimer whole;
    whole.start();
    client.connectTo(QStringLiteral("127.0.0.1"), cluster.port(), QStringLiteral("K1ABC"), QStringLiteral("Joe"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended.size() > 0; }, 120000));
    ticks.stop();
    // The times are printed and not checked, as they depend on the machine; the count of lines
    // between ticks does the checking below.
    std::cout << "flood of " << lines << " lines: " << received << " read in " << whole.elapsed() << " ms, at most " << mostBetweenTicks
              << " between two turns of the event loop, longest stall " << longestStall << " ms" << std::endl;
    EXPECT_EQ(received, lines) << "every line is read before the session ends";
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_TRUE(ended.at(0).at(0).toString().contains(QLatin1String("closed the session")));
    // At most a turn of the posted read and one of the socket's between two ticks.
    EXPECT_LE(mostBetweenTicks, 2 * ClusterClient::LinesPerTurn);
}

} // namespace

} // namespace cluster_client_test
