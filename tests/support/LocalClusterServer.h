// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

class QTcpServer;
class QTcpSocket;

// A DX cluster stand-in on 127.0.0.1 at a free port: it greets the first connection with
// "Login: ", keeps every line the client sends, and sends whatever a test gives it, in as many
// pieces as the test likes. Nothing leaves the machine.
class LocalClusterServer : public QObject
{
    Q_OBJECT
public:
    explicit LocalClusterServer(QObject* parent = nullptr);
    ~LocalClusterServer() override;

    quint16 port() const;
    bool hasClient() const { return !m_client.isNull(); }
    // Lines received so far, without CR LF.
    const QStringList& received() const { return m_received; }
    void send(const QByteArray& bytes);
    // Closes the client's connection from this side.
    void closeClient();
    // Waits (running the event loop) until the client has sent count lines in all; false when
    // it has not within a long limit.
    bool waitForLines(int count);

signals:
    void lineReceived(const QString& line);

private:
    QTcpServer* m_server = nullptr;
    QPointer<QTcpSocket> m_client;
    QByteArray m_buffer;
    QStringList m_received;
};
