// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QString>

class QTcpServer;
class QTcpSocket;
class QTimer;

// An HTTP/1.1 server on 127.0.0.1 at a free port that answers each path with a registered
// response, so web transfers are tested without the Internet. It takes a bounded number of
// connections and stops by itself after a bounded lifetime; every connection is closed when it
// stops or is destroyed.
class LocalHttpServer : public QObject
{
    Q_OBJECT
public:
    using Headers = QList<QPair<QByteArray, QByteArray>>;

    struct Response
    {
        int status = 200;
        QByteArray reason;               // empty: the usual phrase for the status
        Headers headers;
        QByteArray body;
        bool sendContentLength = true;   // adds Content-Length unless headers already name one
        int bodyDelayMs = 0;             // pause between the headers and the body
        int partSize = 0;                // above 0: the body goes out in parts of this size...
        int partIntervalMs = 0;          // ...with this pause between them
        bool neverAnswer = false;        // reads the request and says nothing until the server stops
        bool endless = false;            // the body never ends (see endlessBody())

        static Response page(const QByteArray& body, int status = 200);
        static Response silent();
        // A body without Content-Length that goes on until the client stops reading: parts of
        // partSize bytes, each intervalMs after the last, or with intervalMs 0 as fast as the
        // client takes them. It ends after MaxEndlessBytes, so a client that never stops
        // cannot take the test machine down with it.
        static Response endlessBody(int partSize, int intervalMs);
        Response& withHeader(const QByteArray& name, const QByteArray& value);
        Response& withBodyDelay(int ms);
        Response& inParts(int size, int intervalMs);
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        Headers headers;
        QByteArray header(const QByteArray& name) const;   // without regard to case
    };

    explicit LocalHttpServer(QObject* parent = nullptr);
    ~LocalHttpServer() override;

    // Paths are matched decoded and without the query; an unregistered path gets 404 Not Found.
    void setResponse(const QString& path, const Response& response);

    quint16 port() const { return m_port; }
    QString url(const QString& path) const;
    bool isListening() const;
    QList<Request> requests() const { return m_requests; }
    // Body bytes handed to the connections so far.
    qint64 bodyBytesSent() const { return m_bodyBytesSent; }

    // Closes the listener and every connection.
    void stop();

    // A loopback port that nothing listens on (taken and released at once).
    static quint16 closedPort();

    static constexpr int MaxConnections = 64;
    static constexpr int LifetimeMs = 120000;
    static constexpr int MaxRequestHeaderBytes = 65536;
    static constexpr qint64 MaxEndlessBytes = 64 * 1024 * 1024;

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const Request& request);
    void sendParts(QTcpSocket* socket, QByteArray rest, int partSize, int intervalMs);
    void sendEndless(QTcpSocket* socket, int partSize, int intervalMs);

    QTcpServer* m_server;
    QTimer* m_lifetime;
    quint16 m_port = 0;
    int m_connections = 0;
    QHash<QString, Response> m_responses;
    QHash<QTcpSocket*, QByteArray> m_pending;   // request bytes read so far, per connection
    QSet<QTcpSocket*> m_answered;                // connections whose request is complete
    QHash<QTcpSocket*, qint64> m_endlessSent;   // body bytes of an endless answer, per connection
    QList<Request> m_requests;
    qint64 m_bodyBytesSent = 0;
};
