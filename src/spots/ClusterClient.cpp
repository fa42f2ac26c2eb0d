// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/ClusterClient.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTcpSocket>
#include <QTimer>

ClusterClient::ClusterClient(QObject* parent)
    : QObject(parent)
    , m_socket(new QTcpSocket(this))
    , m_connectTimer(new QTimer(this))
{
    m_connectTimer->setSingleShot(true);
    connect(m_connectTimer, &QTimer::timeout, this, [this] {
        end(QStringLiteral("The DX cluster at %1 did not answer within 10 seconds.").arg(serverName()));
    });
    connect(m_socket, &QTcpSocket::connected, this, [this] { m_connectTimer->stop(); });
    // A turn already waiting reads what has come: the lines stay in their order.
    connect(m_socket, &QTcpSocket::readyRead, this, [this] {
        if (!m_readQueued)
            readLines();
    });
    m_socket->setReadBufferSize(ReadBufferBytes);
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        if (error == QAbstractSocket::RemoteHostClosedError)
            closedByCluster(QStringLiteral("The DX cluster at %1 closed the session.").arg(serverName()));
        else
            end(QStringLiteral("The DX cluster at %1 cannot be reached: %2").arg(serverName(), m_socket->errorString()));
    });
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        closedByCluster(QStringLiteral("The DX cluster at %1 closed the session.").arg(serverName()));
    });
}

ClusterClient::~ClusterClient()
{
    m_ending = true;
    m_socket->abort();
}

bool ClusterClient::connected() const
{
    return m_socket->state() == QAbstractSocket::ConnectedState;
}

void ClusterClient::connectTo(const QString& host, quint16 port, const QString& call, const QString& firstName)
{
    disconnectFromCluster();
    m_host = host;
    m_port = port;
    m_call = call;
    m_firstName = firstName;
    m_stream.clear();
    m_gatheringHistory = false;
    m_gatheringUsers = false;
    m_history.clear();
    m_userLines.clear();
    m_ending = false;
    m_closedMessage.reset();
    m_connectTimer->start(ConnectMilliseconds);
    m_socket->connectToHost(host, port);
}

void ClusterClient::disconnectFromCluster()
{
    m_ending = true;
    m_connectTimer->stop();
    m_socket->abort();
    m_stream.clear();
    m_closedMessage.reset();
    setLoggedOn(false);
    m_ending = false;
}

void ClusterClient::end(const QString& message)
{
    if (m_ending)
        return;
    m_ending = true;
    m_connectTimer->stop();
    m_socket->abort();
    m_stream.clear();
    m_closedMessage.reset();
    const bool wasOn = m_loggedOn || !message.isEmpty();
    setLoggedOn(false);
    if (wasOn)
        emit sessionEnded(message);
}

void ClusterClient::setLoggedOn(bool on)
{
    if (m_loggedOn == on)
        return;
    m_loggedOn = on;
    emit loggedOnChanged(on);
}

void ClusterClient::sendLine(const QString& line)
{
    emit traced(QStringLiteral("Sent: ") + line);
    m_socket->write(line.toLatin1() + "\r\n");
}

void ClusterClient::sendWithHistory(const QStringList& lines)
{
    for (const QString& line : lines)
        sendLine(line);
    sendLine(QStringLiteral("sh/dx/%1").arg(HistoryCount));
    m_gatheringHistory = true;
    m_history.clear();
    // Each line is answered (the call by the greeting), and a cluster may end each answer with
    // its prompt: the last of those prompts ends the history's answer.
    m_historyPrompt = int(lines.size()) + 1;
    m_promptsSinceHistoryAsked = 0;
}

void ClusterClient::readLines()
{
    // A handler that lets events run while a line is handled must not start a second reading in
    // the middle of the first: the first goes on with the lines after it, in order.
    if (m_reading || m_ending)
        return;
    m_reading = true;
    const auto done = qScopeGuard([this] { m_reading = false; });
    QElapsedTimer turn;
    turn.start();
    int lines = 0;
    QString line;
    for (;;) {
        if (lines >= LinesPerTurn || turn.elapsed() >= TurnMilliseconds) {
            readLater();
            return;
        }
        switch (m_stream.next(line)) {
        case ClusterStream::Next::None:
            // Bytes are taken from the socket only when no whole line is left, so what is held
            // here stays within the socket's bound and one unfinished line. Lines that came while
            // the last one was handled raise no second readyRead: they are read now.
            if (m_socket->bytesAvailable() > 0) {
                m_stream.append(m_socket->readAll());
                break;
            }
            if (m_closedMessage) {
                const QString message = *m_closedMessage;
                end(message);
            }
            return;
        case ClusterStream::Next::TooLong:
            end(QStringLiteral("The DX cluster at %1 sent a line longer than 1,024 bytes; the session was ended.").arg(serverName()));
            return;
        case ClusterStream::Next::Line:
            ++lines;
            takeLine(line);
            if (m_ending)
                return;
            break;
        }
    }
}

void ClusterClient::readLater()
{
    if (m_readQueued)
        return;
    m_readQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_readQueued = false;
        readLines();
    });
}

void ClusterClient::closedByCluster(const QString& message)
{
    if (m_ending || m_closedMessage)
        return;
    if (m_socket->bytesAvailable() == 0 && m_stream.pending() == 0 && !m_reading && !m_readQueued) {
        end(message);
        return;
    }
    // What the socket still holds is bounded by its buffer; it goes to the stream before the
    // socket is let go, and the session ends when the last line has been read.
    m_stream.append(m_socket->readAll());
    m_closedMessage = message;
    readLater();
}

void ClusterClient::takeLine(const QString& line)
{
    emit traced(QStringLiteral("Cluster Data: ") + line);
    const QString text = line.trimmed();
    if (text.endsWith(QLatin1String("login:"), Qt::CaseInsensitive)) {
        sendWithHistory({m_call + QStringLiteral("-50"), QStringLiteral("set/name ") + m_firstName, QStringLiteral("set/width 110")});
        setLoggedOn(true);
        return;
    }
    if (text.contains(QLatin1String("Please enter your name"), Qt::CaseInsensitive)) {
        sendLine(m_firstName);
        return;
    }
    if (text.contains(QLatin1String("Is this correct? (Y or N)"), Qt::CaseInsensitive)) {
        sendWithHistory({QStringLiteral("Y"), QStringLiteral("set/width 110")});
        return;
    }
    if (text.startsWith(QLatin1String("DX de "), Qt::CaseInsensitive)) {
        if (ClusterLines::ConfirmsPostedSpot(text, m_call, m_postedCalls, m_postedCounty, m_postedFrequency)) {
            emit spotConfirmed(QStringLiteral("Spot Posted: ") + m_postedCalls + QStringLiteral(" on ") + m_postedCounty
                               + QStringLiteral(" by ") + m_call);
            m_postedCalls.clear();
        }
        if (const auto spot = ClusterLines::ParseClusterSpotLine(text, m_today ? m_today() : QDateTime::currentDateTimeUtc().date()))
            emit spotsReceived({*spot}, false);
        return;
    }
    if (m_gatheringHistory) {
        if (ClusterLines::IsPrompt(text)) {
            // A prompt before the history's first line answers an earlier command (or follows
            // the greeting); the history ends at the prompt after its lines, or at the prompt
            // that answers the history command when it had none.
            ++m_promptsSinceHistoryAsked;
            if (!m_history.isEmpty() || m_promptsSinceHistoryAsked >= m_historyPrompt) {
                m_gatheringHistory = false;
                if (!m_history.isEmpty())
                    emit spotsReceived(m_history, true);
                m_history.clear();
                if (m_ending)
                    return;
            }
        } else if (const auto spot = ClusterLines::ParseHistoryLine(text)) {
            if (m_history.size() < HistoryCount)
                m_history << *spot;
            return;
        }
    }
    if (m_gatheringUsers) {
        if (text.contains(QLatin1String("Callsigns"), Qt::CaseInsensitive))
            m_userLines.clear();
        m_userLines << text;
        const bool listed = m_userLines.first().contains(QLatin1String("Callsigns"), Qt::CaseInsensitive);
        // The list ends with the prompt that follows it, not with one that came before it; one
        // that never ends is given as far as the limit, and lines before it are not kept past it.
        if (!listed && m_userLines.size() >= MaxUserListLines)
            m_userLines.clear();
        if (listed && (ClusterLines::IsPrompt(text) || m_userLines.size() >= MaxUserListLines)) {
            m_gatheringUsers = false;
            emit usersListed(ClusterLines::ParseUsers(m_userLines));
            m_userLines.clear();
        }
    }
}

bool ClusterClient::sendSpot(const ClusterSpotPost& post)
{
    if (!m_loggedOn || !connected())
        return false;
    m_lastSpotLine = ClusterLines::BuildClusterSpotLine(post);
    m_postedCalls = post.calls.trimmed();
    m_postedCounty = ClusterLines::CountyPart(post);
    m_postedFrequency = ClusterLines::FrequencyPart(post.frequency);
    sendLine(m_lastSpotLine);
    return true;
}

bool ClusterClient::askUsers()
{
    if (!m_loggedOn || !connected())
        return false;
    m_gatheringUsers = true;
    m_userLines.clear();
    sendLine(QStringLiteral("show/users"));
    return true;
}

bool ClusterClient::SendSpotLine(const QByteArray& line)
{
    if (!m_loggedOn || !connected())
        return false;
    QByteArray bytes = line.left(ClusterLines::MaxLineBytes);
    while (bytes.endsWith('\n') || bytes.endsWith('\r'))
        bytes.chop(1);
    sendLine(QString::fromLatin1(bytes));
    return true;
}
