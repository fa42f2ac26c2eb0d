// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetChatLogon.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <gtest/gtest.h>

namespace net_chat_logon_test {

// A chat server on 127.0.0.1 that the test drives line by line.
class NetChatLogonTest : public ::testing::Test
{
protected:
    // With no port given, the system picks a free one, which start() then reads back through
    // serverPort().
    void SetUp() override { ASSERT_TRUE(server.listen(QHostAddress::LocalHost)); }

    // Starts the logon and waits for the server to take the connection.
    void start()
    {
        logon = std::make_unique<NetChatLogon>(QStringLiteral("127.0.0.1"), server.serverPort(), QStringLiteral("K1ABC"));
        logon->Start();
        ASSERT_TRUE(server.waitForNewConnection(10000));
        peer = server.nextPendingConnection();
        ASSERT_TRUE(peer);
    }
    // Reads from the server side until the text holds the fragment.
    QByteArray readUntil(const QByteArray& fragment)
    {
        // Client and server share this thread, so the wait must run the event loop for either to
        // make progress. The text gathers in received across calls, so a test clears it before
        // comparing a later answer. After a timeout the text so far is returned and the caller's
        // comparison fails on it.
        QTest::qWaitFor([&] {
            received += peer->readAll();
            return received.contains(fragment);
        }, 30000);
        return received;
    }
    void send(const QByteArray& text)
    {
        peer->write(text);
        peer->flush();
    }
    bool waitForState(NetChatLogon::State state)
    {
        return QTest::qWaitFor([&] { return logon->state() == state; }, 30000);
    }

    QTcpServer server;
    QTcpSocket* peer = nullptr;
    QByteArray received;
    // Declared last, so it is destroyed before the server, which owns the peer socket.
    std::unique_ptr<NetChatLogon> logon;
};

TEST_F(NetChatLogonTest, SendsUserAndNickAnswersPingsAndConnectsOnWelcome)
{
    start();
    readUntil("NICK");
    EXPECT_EQ(received, QByteArray("USER Vurida 8 * :K1ABC\r\nNICK Vurida-K1ABC\r\n"));
    received.clear();
    send(":server NOTICE AUTH :*** Looking up your hostname\r\nPING :abc\r\n");
    // The answer is the whole piece sent back with PING turned into PONG, so the NOTICE line ahead
    // of it is expected too.
    EXPECT_EQ(readUntil("\r\n"), QByteArray(":server NOTICE AUTH :*** Looking up your hostname\r\nPONG :abc\r\n"));
    // Answering a ping is not enough to be connected; the state changes only with the 001 line
    // below.
    EXPECT_EQ(logon->state(), NetChatLogon::State::Connecting);
    send(":server 001 Vurida-K1ABC :Welcome to the chat\r\n");
    EXPECT_TRUE(waitForState(NetChatLogon::State::Connected));
    EXPECT_EQ(logon->StatusText(), QStringLiteral("Connected to: TALLOWIN Chat site"));
}

TEST_F(NetChatLogonTest, NoIdentResponseCannotConnect)
{
    start();
    send("NOTICE AUTH :*** No Ident Response\r\n");
    EXPECT_TRUE(waitForState(NetChatLogon::State::Refused));
    EXPECT_EQ(logon->StatusText(), QStringLiteral("Unable to Connect to TALLOWIN Chat Site"));
}

TEST_F(NetChatLogonTest, CancelClosesTheSocket)
{
    start();
    // The spy has to exist before Cancel, or a disconnect during that call would go uncounted.
    QSignalSpy closed(peer, &QTcpSocket::disconnected);
    logon->Cancel();
    EXPECT_EQ(logon->state(), NetChatLogon::State::Cancelled);
    // The count is looked at first because wait() only notices a signal emitted after it begins.
    EXPECT_TRUE(closed.count() > 0 || closed.wait(10000));
}

TEST_F(NetChatLogonTest, AnOverlongLineEndsTheLogon)
{
    start();
    // No line end is sent, so the limit must also hold for a line that is still unfinished.
    send(QByteArray(NetChatLogon::MaxLineBytes + 10, 'x'));
    EXPECT_TRUE(waitForState(NetChatLogon::State::Closed));
}

// A chat that runs for ever keeps only its latest text.
TEST_F(NetChatLogonTest, AChatThatRunsOnKeepsOnlyItsLatestText)
{
    start();
    send(":server 001 Vurida-K1ABC :Welcome to the chat\r\n");
    ASSERT_TRUE(waitForState(NetChatLogon::State::Connected));
    const QByteArray line = QByteArray(":someone PRIVMSG #chat :") + QByteArray(900, 'x') + "\r\n";
    QByteArray block;
    for (int i = 0; i < 100; ++i)
        block += line;
    // The division rounds down, and the added block brings the total above three times the limit,
    // so old text has to be dropped.
    const int blocks = 3 * NetChatLogon::MaxReceivedChars / int(block.size()) + 1;
    for (int i = 0; i < blocks; ++i)
        send(block);
    send(":server NOTICE :the last line\r\n");
    // The last line can only arrive after all the blocks, so the size is checked once everything
    // has been taken in.
    ASSERT_TRUE(QTest::qWaitFor([&] { return logon->received().endsWith(QStringLiteral("the last line\r\n")); }, 30000));
    EXPECT_LE(logon->received().size(), NetChatLogon::MaxReceivedChars);
    EXPECT_EQ(logon->state(), NetChatLogon::State::Connected);
}

TEST_F(NetChatLogonTest, TheWaitEndsAfterAMinuteOfTicks)
{
    start();
    // Ticks are called directly, so the test need not wait in real time. One tick short of the
    // limit the logon is still waiting, and the next one ends it.
    for (int i = 0; i < NetChatLogon::MaxWaitSeconds - 1; ++i)
        logon->Tick();
    EXPECT_EQ(logon->state(), NetChatLogon::State::Connecting);
    logon->Tick();
    EXPECT_EQ(logon->state(), NetChatLogon::State::TimedOut);
}

TEST(NetChatLogon, WithoutAHostNothingConnects)
{
    NetChatLogon logon(QString(), NetChatLogon::DefaultPort, QStringLiteral("K1ABC"));
    logon.Start();
    EXPECT_EQ(logon.state(), NetChatLogon::State::NoHost);
    EXPECT_FALSE(logon.StatusText().isEmpty());
}

TEST(NetChatLogon, PongLine)
{
    // The ping is found in any letter case, and the text after it is kept. Without a ping the
    // result is empty.
    EXPECT_EQ(NetChatLogon::PongLine("ping :x\r\nNOTICE y\r\n"), QByteArray("PONG :x\r\nNOTICE y\r\n"));
    EXPECT_EQ(NetChatLogon::PongLine("NOTICE y\r\n"), QByteArray());
}

} // namespace net_chat_logon_test
