// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LocalClusterServer.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Plays a line-based server on a free loopback port for one client at a time. The first connection
// is greeted, its bytes gather in m_buffer, and each complete line is recorded and signalled.
// Further connections are dropped while m_client is set. All of this runs in the event loop, which
// waitForLines() keeps going while a test waits.
LocalClusterServer::LocalClusterServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    m_server->listen(QHostAddress::LocalHost, 0);
    connect(m_server, &QTcpServer::newConnection, this, [this] {
        QTcpSocket* socket = m_server->nextPendingConnection();
        if (m_client) {
            socket->abort();
            socket->deleteLater();
            return;
        }
        m_client = socket;
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
            m_buffer += socket->readAll();
            qsizetype end;
            // One read can hold several lines or part of one: "AB\r\nCD" yields "AB" and leaves
            // "CD" until its line end arrives.
            while ((end = m_buffer.indexOf("\r\n")) >= 0) {
                const QString line = QString::fromLatin1(m_buffer.left(end));
                m_buffer.remove(0, end + 2);
                m_received << line;
                emit lineReceived(line);
            }
        });
        socket->write("Welcome to the test cluster\r\nLogin: ");
    });
}

LocalClusterServer::~LocalClusterServer()
{
    if (m_client)
        m_client->abort();
}

quint16 LocalClusterServer::port() const
{
    return m_server->serverPort();
}

void LocalClusterServer::send(const QByteArray& bytes)
{
    if (!m_client)
        return;
    m_client->write(bytes);
    m_client->flush();
}

void LocalClusterServer::closeClient()
{
    if (m_client) {
        m_client->disconnectFromHost();
        // Forgetting the client lets a later connection be accepted and greeted.
        m_client.clear();
    }
}

bool LocalClusterServer::waitForLines(int count)
{
    return QTest::qWaitFor([&] { return m_received.size() >= count; }, 30000);
}
