// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/NetChatLogon.h"

#include <QRegularExpression>
#include <QTcpSocket>

// Runs the logon as a small state machine over one socket. Start opens the connection, and from
// then on the socket's signals, Tick and Cancel move the state. Received bytes pass through
// NetChatLines, and the whole lines are answered, stored and searched for the server's verdict.
// Endings go through finish, which sets the state, drops the socket unless connected and emits
// finished; only a connection lost after the welcome changes the state without a signal.
NetChatLogon::NetChatLogon(QString host, quint16 port, QString call, QObject* parent)
    : QObject(parent)
    , m_host(std::move(host))
    , m_port(port)
    , m_call(std::move(call))
{
}

// The socket is a child and would be deleted by QObject later. Aborting it here ends the
// connection while the members its slots use still exist.
NetChatLogon::~NetChatLogon()
{
    if (m_socket)
        m_socket->abort();
}

QByteArray NetChatLogon::UserLine(const QString& call)
{
    return (QStringLiteral("USER Vurida 8 * :") + call + QStringLiteral("\r\n")).toLatin1();
}

QByteArray NetChatLogon::NickLine(const QString& call)
{
    return (QStringLiteral("NICK Vurida-") + call + QStringLiteral("\r\n")).toLatin1();
}

QByteArray NetChatLogon::PongLine(const QByteArray& received)
{
    QString text = QString::fromLatin1(received);
    if (!text.contains(QStringLiteral("PING :"), Qt::CaseInsensitive))
        return {};
    static const QRegularExpression ping(QStringLiteral("PING"), QRegularExpression::CaseInsensitiveOption);
    text.replace(ping, QStringLiteral("PONG"));
    // Line ends are stripped first so that exactly one CR LF closes the answer: "PING :x\n"
    // becomes "PONG :x\r\n".
    while (text.endsWith(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return (text + QStringLiteral("\r\n")).toLatin1();
}

void NetChatLogon::Start()
{
    m_ticks = 0;
    m_received.clear();
    m_lines.clear();
    if (m_host.trimmed().isEmpty()) {
        // Emits finished before Start returns, so a caller must connect to the signal first.
        finish(State::NoHost);
        return;
    }
    // Set before connecting, because Tick and the slots for data and loss ignore what comes in the
    // Idle state.
    m_state = State::Connecting;
    m_socket = new QTcpSocket(this);
    connect(m_socket, &QTcpSocket::connected, this, &NetChatLogon::onConnected);
    connect(m_socket, &QTcpSocket::readyRead, this, &NetChatLogon::onReadyRead);
    connect(m_socket, &QTcpSocket::disconnected, this, &NetChatLogon::onDisconnected);
    // A connection that never came up reports an error without a disconnected signal. When both
    // arrive for one loss, the second finds the state already changed and does nothing.
    connect(m_socket, &QTcpSocket::errorOccurred, this, &NetChatLogon::onDisconnected);
    m_socket->connectToHost(m_host.trimmed(), m_port);
}

void NetChatLogon::Tick()
{
    if (m_state != State::Connecting)
        return;
    // Counts before comparing, so the 60th tick ends the wait. Ticks after the logon has ended are
    // not counted.
    if (++m_ticks >= MaxWaitSeconds)
        finish(State::TimedOut);
}

void NetChatLogon::Cancel()
{
    if (m_state == State::Connecting || m_state == State::Connected)
        finish(State::Cancelled);
}

QString NetChatLogon::StatusText() const
{
    switch (m_state) {
    case State::NoHost:
        return QStringLiteral("No TALLOWIN chat site is set in the settings: nothing was connected.");
    case State::Connecting:
        return QStringLiteral("Connecting to TALLOWIN Chat Site");
    case State::Connected:
        return QStringLiteral("Connected to: TALLOWIN Chat site");
    case State::Refused:
    case State::TimedOut:
    case State::Closed:
        return QStringLiteral("Unable to Connect to TALLOWIN Chat Site");
    case State::Idle:
    case State::Cancelled:
        break;
    }
    return {};
}

void NetChatLogon::onConnected()
{
    m_socket->write(UserLine(m_call));
    m_socket->write(NickLine(m_call));
}

void NetChatLogon::onReadyRead()
{
    if (m_state != State::Connecting && m_state != State::Connected)
        return;
    // Whole lines only; a line longer than the limit ends the logon.
    const NetChatLines::Taken taken = m_lines.take(m_socket->readAll());
    if (taken.tooLong) {
        // This holds during the chat too, so finished can be emitted again after it reported
        // Connected.
        finish(State::Closed);
        return;
    }
    if (taken.lines.isEmpty())
        return;
    const QByteArray& lines = taken.lines;
    // Answered before the verdict below, since a refusal drops the socket, and before the state
    // check, so that pings are answered during the chat as well.
    if (const QByteArray pong = PongLine(lines); !pong.isEmpty())
        m_socket->write(pong);
    const QString text = QString::fromLatin1(lines);
    m_received += text;
    // A server that talks for ever must not fill the memory: the oldest text goes.
    if (m_received.size() > MaxReceivedChars)
        m_received.remove(0, m_received.size() - MaxReceivedChars);
    // Once connected, chat text holding these words changes nothing. While waiting, the refusal is
    // tested first and wins if both phrases come together.
    if (m_state != State::Connecting)
        return;
    // Lines come whole, so the words are in the lines just taken if they came at all.
    if (text.contains(QStringLiteral("No Ident Response"), Qt::CaseInsensitive))
        finish(State::Refused);
    else if (text.contains(QStringLiteral("Welcome"), Qt::CaseInsensitive))
        finish(State::Connected);
}

void NetChatLogon::onDisconnected()
{
    if (m_state == State::Connecting)
        finish(State::Closed);
    else if (m_state == State::Connected)
        m_state = State::Closed;
}

void NetChatLogon::finish(State state)
{
    m_state = state;
    // A connected logon keeps its socket for the chat; any other end closes it.
    if (state != State::Connected && m_socket) {
        // The signals are cut first, because abort can emit disconnected and lead back into
        // finish. The deletion is deferred since finish may be running inside a slot called by
        // this very socket.
        m_socket->disconnect(this);
        m_socket->abort();
        m_socket->deleteLater();
        m_socket = nullptr;
    }
    // Comes last, so a handler already sees the final state and socket.
    emit finished(state);
}
