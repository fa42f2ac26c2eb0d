// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/LocalHttpServer.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// Answers HTTP requests on loopback from a table of prepared responses, driven by the event loop.
// A new connection gets an entry in m_pending, where its bytes collect until the blank line after
// the headers; then the request is recorded and answered once. The body leaves through sendParts()
// or sendEndless(), which close the connection when they are done. An entry in m_pending means
// that the connection is still in use: the senders check it before they write, and stop() empties
// the table before it aborts the sockets.
QByteArray usualReason(int status)
{
    switch (status) {
    case 200: return "OK";
    case 206: return "Partial Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

LocalHttpServer::Response LocalHttpServer::Response::page(const QByteArray& body, int status)
{
    Response response;
    response.status = status;
    response.body = body;
    return response;
}

LocalHttpServer::Response LocalHttpServer::Response::silent()
{
    Response response;
    response.neverAnswer = true;
    return response;
}

// The size is raised to at least 1, since empty parts would never get anywhere. Without a
// Content-Length the client can only read until the connection closes.
LocalHttpServer::Response LocalHttpServer::Response::endlessBody(int partSize, int intervalMs)
{
    Response response;
    response.endless = true;
    response.sendContentLength = false;
    response.partSize = qMax(1, partSize);
    response.partIntervalMs = qMax(0, intervalMs);
    return response;
}

LocalHttpServer::Response& LocalHttpServer::Response::withHeader(const QByteArray& name, const QByteArray& value)
{
    headers.append({name, value});
    return *this;
}

LocalHttpServer::Response& LocalHttpServer::Response::withBodyDelay(int ms)
{
    bodyDelayMs = ms;
    return *this;
}

// The values are kept as given; answer() takes a size of 0 or less as the whole body in one part.
LocalHttpServer::Response& LocalHttpServer::Response::inParts(int size, int intervalMs)
{
    partSize = size;
    partIntervalMs = intervalMs;
    return *this;
}

// Returns the first header of that name, or an empty value when there is none.
QByteArray LocalHttpServer::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers)
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    return {};
}

LocalHttpServer::LocalHttpServer(QObject* parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
    , m_lifetime(new QTimer(this))
{
    m_server->setMaxPendingConnections(MaxConnections);
    if (m_server->listen(QHostAddress::LocalHost, 0))
        m_port = m_server->serverPort();
    connect(m_server, &QTcpServer::newConnection, this, &LocalHttpServer::onNewConnection);
    m_lifetime->setSingleShot(true);
    connect(m_lifetime, &QTimer::timeout, this, &LocalHttpServer::stop);
    m_lifetime->start(LifetimeMs);
}

LocalHttpServer::~LocalHttpServer()
{
    stop();
}

void LocalHttpServer::setResponse(const QString& path, const Response& response)
{
    m_responses.insert(path, response);
}

QString LocalHttpServer::url(const QString& path) const
{
    // The path is filled in last, so an escape such as %20 in it is not taken for a place marker.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(m_port).arg(path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

bool LocalHttpServer::isListening() const
{
    return m_server->isListening();
}

// The tables are cleared first and the sockets' signals disconnected before abort(), so no handler
// runs for a connection that is being dropped. A second call finds nothing left to do, which lets
// the timer, a test and the destructor all call it.
void LocalHttpServer::stop()
{
    m_lifetime->stop();
    m_server->close();
    const auto sockets = m_pending.keys();
    m_pending.clear();
    m_answered.clear();
    m_endlessSent.clear();
    for (QTcpSocket* socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

quint16 LocalHttpServer::closedPort()
{
    QTcpServer probe;
    if (!probe.listen(QHostAddress::LocalHost, 0))
        return 0;
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

void LocalHttpServer::onNewConnection()
{
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        // Counts connections over the server's whole life, not those open at once: the 65th is
        // refused even if the first 64 are closed.
        if (++m_connections > MaxConnections) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            m_answered.remove(socket);
            m_endlessSent.remove(socket);
            // The handler runs inside the socket's own signal, so the socket may only be deleted
            // later.
            socket->deleteLater();
        });
    }
}

void LocalHttpServer::onReadyRead(QTcpSocket* socket)
{
    auto it = m_pending.find(socket);
    if (it == m_pending.end())
        return;
    if (m_answered.contains(socket)) // anything after the request is of no interest
        return;
    it->append(socket->readAll());
    const qsizetype end = it->indexOf("\r\n\r\n");
    if (end < 0) {
        // The limit is checked only while the end of the headers is still missing. abort() can run
        // the disconnected handler at once and remove this entry, so the iterator must not be used
        // after it.
        if (it->size() > MaxRequestHeaderBytes)
            socket->abort();
        return;
    }

    const QList<QByteArray> lines = it->left(end).split('\n');
    // The bytes are dropped but the entry stays, because the senders take its presence as the sign
    // of a live connection.
    it->clear();
    m_answered.insert(socket);
    Request request;
    // For "GET /a?x=1 HTTP/1.1" the method is "GET" and the path "/a?x=1". value() gives empty
    // text for a missing piece, so a malformed line does no harm.
    const QList<QByteArray> requestLine = lines.value(0).trimmed().split(' ');
    request.method = requestLine.value(0);
    request.path = requestLine.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const qsizetype colon = line.indexOf(':');
        // Splits at the first colon, so a value may contain more of them; a line with no name
        // before the colon is skipped.
        if (colon > 0)
            request.headers.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    m_requests.append(request);
    answer(socket, request);
}

void LocalHttpServer::answer(QTcpSocket* socket, const Request& request)
{
    // The query is cut off before decoding, so an encoded question mark stays part of the path:
    // "/a%3Fb?x=1" is looked up as "/a?b".
    QByteArray path = request.path;
    if (const qsizetype query = path.indexOf('?'); query >= 0)
        path.truncate(query);
    Response response;
    if (const auto found = m_responses.constFind(QUrl::fromPercentEncoding(path)); found != m_responses.constEnd()) {
        response = *found;
    } else {
        response.status = 404;
        response.body = "<html><body>Not Found</body></html>";
    }
    // The socket stays open and listed in m_pending until the client leaves or stop() runs.
    if (response.neverAnswer)
        return;

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' '
                      + (response.reason.isEmpty() ? usualReason(response.status) : response.reason) + "\r\n";
    bool hasLength = false;
    for (const auto& h : response.headers) {
        head += h.first + ": " + h.second + "\r\n";
        hasLength = hasLength || h.first.compare("Content-Length", Qt::CaseInsensitive) == 0;
    }
    // A registered Content-Length wins, even one that does not match the body, so a test can
    // announce a wrong length.
    if (response.sendContentLength && !hasLength)
        head += "Content-Length: " + QByteArray::number(response.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    socket->write(head);

    if (response.endless) {
        const int partSize = response.partSize;
        const int interval = response.partIntervalMs;
        // Must come before the first sendEndless(), which does nothing for a socket without an
        // entry here.
        m_endlessSent.insert(socket, 0);
        if (interval == 0) {
            // Top up whenever the socket has sent most of what it holds: the server's own
            // buffer stays small however long the body runs.
            connect(socket, &QTcpSocket::bytesWritten, this, [this, socket, partSize] {
                if (socket->bytesToWrite() < partSize)
                    sendEndless(socket, partSize, 0);
            });
        }
        sendEndless(socket, partSize, interval);
        return;
    }

    const QByteArray body = response.body;
    // Without a part size the whole body is one part. The minimum of 1 covers an empty body, for
    // which sendParts() just closes the connection.
    const int partSize = response.partSize > 0 ? response.partSize : int(qMax<qsizetype>(1, body.size()));
    const int interval = response.partIntervalMs;
    // The socket is the timer's context, so the call is dropped if the socket is deleted during
    // the pause.
    if (response.bodyDelayMs > 0)
        QTimer::singleShot(response.bodyDelayMs, socket, [this, socket, body, partSize, interval] { sendParts(socket, body, partSize, interval); });
    else
        sendParts(socket, body, partSize, interval);
}

// Sends one part and schedules itself for the remainder: 10 bytes in parts of 4 go out as 4, 4 and
// 2, with a pause after the first two. The connection closes right after the last part.
void LocalHttpServer::sendParts(QTcpSocket* socket, QByteArray rest, int partSize, int intervalMs)
{
    if (!m_pending.contains(socket))
        return;
    socket->write(rest.left(partSize));
    m_bodyBytesSent += qMin<qsizetype>(partSize, rest.size());
    rest.remove(0, qMin<qsizetype>(partSize, rest.size()));
    if (rest.isEmpty()) {
        socket->disconnectFromHost(); // after the written bytes have gone out
        return;
    }
    QTimer::singleShot(intervalMs, socket, [this, socket, rest, partSize, intervalMs] { sendParts(socket, rest, partSize, intervalMs); });
}

void LocalHttpServer::sendEndless(QTcpSocket* socket, int partSize, int intervalMs)
{
    const auto sent = m_endlessSent.find(socket);
    if (sent == m_endlessSent.end() || !m_pending.contains(socket))
        return;
    // With the entry gone, bytesWritten signals that still arrive find nothing and send no more.
    if (*sent >= MaxEndlessBytes) {
        m_endlessSent.erase(sent);
        socket->disconnectFromHost();
        return;
    }
    // The last part is shortened so that the total is exactly MaxEndlessBytes.
    const QByteArray part(int(qMin<qint64>(partSize, MaxEndlessBytes - *sent)), 'x');
    socket->write(part);
    *sent += part.size();
    m_bodyBytesSent += part.size();
    if (intervalMs > 0)
        QTimer::singleShot(intervalMs, socket, [this, socket, partSize, intervalMs] { sendEndless(socket, partSize, intervalMs); });
}
