// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HttpClient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>

namespace {

using HeaderList = QList<QPair<QByteArray, QByteArray>>;

constexpr qint64 ReplyBufferBytes = 512 * 1024;
// Time-outs are kept in whole seconds and run as millisecond timers, which hold an int.
constexpr int MaxSeconds = 24 * 3600;

// RFC 9110 token characters: anything else in a header name could split or smuggle a header.
bool isToken(const QByteArray& name)
{
    static const QByteArray extra("!#$%&'*+-.^_`|~");
    if (name.isEmpty())
        return false;
    for (const char c : name) {
        const bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!alnum && !extra.contains(c))
            return false;
    }
    return true;
}

HeaderList parseRequestHeaders(const QString& text)
{
    HeaderList headers;
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\n|\r"));
    for (const QString& rawLine : text.split(lineBreak, Qt::SkipEmptyParts)) {
        const QString line = rawLine.trimmed();
        if (line.isEmpty())
            continue;
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QByteArray name = colon > 0 ? line.left(colon).trimmed().toLatin1() : QByteArray();
        if (!isToken(name))
            throw HttpError(HttpError::InvalidRequest, QStringLiteral("A request header line is not of the form \"Name: value\"."));
        const QString value = line.mid(colon + 1).trimmed();
        for (const QChar c : value) {
            if (c.unicode() < 0x20 || c.unicode() > 0xFF)
                throw HttpError(HttpError::InvalidRequest,
                                QStringLiteral("The request header \"%1\" holds a character that cannot be sent.").arg(QString::fromLatin1(name)));
        }
        headers.append({name, value.toLatin1()});
    }
    return headers;
}

bool hasHeader(const HeaderList& headers, const QByteArray& name)
{
    for (const auto& header : headers)
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

QString HttpClient::DecodePage(const QByteArray& body, const QByteArray& contentType)
{
    static const QRegularExpression charsetPattern(QStringLiteral("charset\\s*=\\s*\"?([^\";\\s]+)"),
                                                   QRegularExpression::CaseInsensitiveOption);
    const auto match = charsetPattern.match(QString::fromLatin1(contentType));
    if (match.hasMatch()) {
        QStringDecoder decoder(match.captured(1).toLatin1().constData());
        if (decoder.isValid())
            return decoder.decode(body);
        // A single-byte character set this build cannot name: Latin-1 keeps every byte readable.
        return QString::fromLatin1(body);
    }
    QStringDecoder decoder = QStringDecoder::decoderForHtml(body);
    return decoder.isValid() ? QString(decoder.decode(body)) : QString::fromUtf8(body);
}

namespace {

// An answer that sends the request on elsewhere.
bool isRedirect(QNetworkReply* reply)
{
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    return (status == 301 || status == 302 || status == 303 || status == 307 || status == 308) && reply->hasRawHeader("Location");
}

// An answer sent packed, which the network side unpacks for a page read.
bool isPacked(QNetworkReply* reply)
{
    const QByteArray encoding = reply->rawHeader("Content-Encoding").trimmed().toLower();
    return !encoding.isEmpty() && encoding != "identity";
}

// Server-side and content errors of QNetworkReply: the answer came, with an error status.
bool isStatusError(QNetworkReply::NetworkError error)
{
    const int code = static_cast<int>(error);
    return (code >= 201 && code <= 299) || (code >= 401 && code <= 499);
}

} // namespace

HttpClient::HttpClient(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent)
    , m_manager(manager ? manager : new QNetworkAccessManager(this))
    , m_idleTimer(new QTimer(this))
    , m_deadlineTimer(new QTimer(this))
{
    m_idleTimer->setSingleShot(true);
    m_deadlineTimer->setSingleShot(true);
    connect(m_idleTimer, &QTimer::timeout, this, [this] { stopReply(Stop::Idle); });
    connect(m_deadlineTimer, &QTimer::timeout, this, [this] { stopReply(Stop::Deadline); });
}

HttpClient::~HttpClient()
{
    Cancel(); // also wakes a read still waiting, which then sees that the client is gone
}

void HttpClient::setRequestTimeout(int seconds)
{
    m_requestTimeout = qBound(1, seconds, MaxSeconds);
}

void HttpClient::setDeadline(int seconds)
{
    m_deadline = qBound(1, seconds, MaxSeconds);
}

void HttpClient::setMaxDownloadSize(qint64 bytes)
{
    m_maxDownloadSize = qMax<qint64>(1, bytes);
}

QString HttpClient::OpenURL(const QString& url, qint64 maxBytes)
{
    refuseWhileBusy();
    m_post = false;
    m_postBody.clear();
    return readPage(url, maxBytes);
}

QString HttpClient::PostPage(const QString& url, const QByteArray& body, qint64 maxBytes)
{
    refuseWhileBusy();
    m_post = true;
    m_postBody = body;
    return readPage(url, maxBytes);
}

QString HttpClient::readPage(const QString& url, qint64 maxBytes)
{
    start(url, {}, Mode::Page, qMax<qint64>(1, maxBytes));
    const quint64 serial = m_serial;
    if (!waitUntil([this, serial] { return !m_running || m_serial != serial; }, -1))
        throw HttpError(HttpError::Canceled, QStringLiteral("The page read was stopped: its window closed."));
    if (m_serial != serial)
        throw HttpError(HttpError::Canceled, QStringLiteral("The page read was stopped by another request."));

    const QByteArray body = m_body;
    m_body.clear();
    m_bodyPos = 0;
    if (m_errorNumber != HttpError::None)
        throw HttpError(m_errorNumber, m_errorText, m_statusCode);

    QByteArray contentType;
    for (const auto& header : m_headers)
        if (header.first.compare("Content-Type", Qt::CaseInsensitive) == 0)
            contentType = header.second;
    return DecodePage(body, contentType);
}

void HttpClient::Execute(const QString& url, const QString& operation, const QByteArray& data, const QString& requestHeaders)
{
    Q_UNUSED(data) // a GET carries no body
    const QString op = operation.trimmed().toUpper();
    if (op == QStringLiteral("CLOSE")) {
        Cancel();
        return;
    }
    refuseWhileBusy();
    if (!op.isEmpty() && op != QStringLiteral("GET"))
        throw HttpError(HttpError::InvalidRequest, QStringLiteral("The operation \"%1\" is not supported.").arg(operation.trimmed()));
    m_post = false;
    m_postBody.clear();
    start(url.isEmpty() ? m_url : url, parseRequestHeaders(requestHeaders), Mode::Transfer, m_maxDownloadSize);
}

QString HttpClient::GetHeader() const
{
    if (m_statusCode == 0 && m_headers.isEmpty())
        return {};
    QStringList lines;
    lines << QStringLiteral("%1 %2 %3").arg(m_httpVersion).arg(m_statusCode).arg(m_reasonPhrase).trimmed();
    for (const auto& header : m_headers)
        lines << QString::fromLatin1(header.first) + QStringLiteral(": ") + QString::fromLatin1(header.second);
    return lines.join(QStringLiteral("\r\n"));
}

QString HttpClient::GetHeader(const QString& name) const
{
    const QByteArray wanted = name.trimmed().toLatin1();
    QStringList values;
    for (const auto& header : m_headers)
        if (header.first.compare(wanted, Qt::CaseInsensitive) == 0)
            values << QString::fromLatin1(header.second);
    return values.join(QStringLiteral(", "));
}

QByteArray HttpClient::GetChunk(int size)
{
    refuseWhileBusy();
    if (size <= 0 || m_mode != Mode::Transfer)
        return {};
    if (m_running && available() < size) {
        const quint64 serial = m_serial;
        if (!waitUntil([this, serial, size] { return !m_running || m_serial != serial || available() >= size; }, ChunkWaitMs))
            return {};
    }
    const qsizetype take = qMin<qsizetype>(size, available());
    const QByteArray chunk = m_body.mid(m_bodyPos, take);
    m_bodyPos += take;
    if (m_bodyPos >= m_body.size()) {
        m_body.clear();
        m_bodyPos = 0;
    } else if (m_bodyPos > (1 << 20)) {
        // Drop what has been read so a long download does not keep two copies of itself.
        m_body.remove(0, m_bodyPos);
        m_bodyPos = 0;
    }
    return chunk;
}

void HttpClient::Cancel()
{
    m_body.clear();
    m_bodyPos = 0;
    if (!m_reply)
        return;
    QNetworkReply* reply = m_reply;
    releaseReply(); // first, so that the abort's own signals no longer reach us
    reply->abort();
    m_idleTimer->stop();
    m_deadlineTimer->stop();
    m_running = false;
    m_errorNumber = HttpError::Canceled;
    m_errorText = QStringLiteral("The request was cancelled.");
    wakeWaiters();
}

void HttpClient::refuseWhileBusy() const
{
    // A button pressed while a read waits must not start a second request inside the first.
    if (m_busy)
        throw HttpError(HttpError::Busy, QStringLiteral("Another web request is still under way; wait for it or cancel it."));
}

// Runs the event loop until done() holds or maxMs pass (-1: until done; the request's own
// time-out and deadline bound that wait). User input is served meanwhile, so Cancel can be
// pressed; m_busy turns away new requests. False when the client was destroyed while waiting,
// in which case nothing of it may be touched any more.
bool HttpClient::waitUntil(const std::function<bool()>& done, int maxMs)
{
    if (done())
        return true;
    const QPointer<HttpClient> alive(this);
    QEventLoop loop;
    QTimer bound;
    bound.setSingleShot(true);
    connect(&bound, &QTimer::timeout, &loop, &QEventLoop::quit);
    if (maxMs >= 0)
        bound.start(maxMs);
    m_waiters.append(&loop);
    const bool wasBusy = m_busy;
    m_busy = true;
    while (!done() && (maxMs < 0 || bound.isActive())) {
        const int code = loop.exec();
        if (!alive)
            return false;
        // Once the program is ending its event loops return at once without running, so no
        // answer, time-out or Cancel could ever arrive: end the request rather than spin.
        if (code < 0) {
            Cancel();
            break;
        }
    }
    m_busy = wasBusy;
    m_waiters.removeOne(&loop);
    return true;
}

void HttpClient::start(const QString& url, const HeaderList& headers, Mode mode, qint64 maxBytes)
{
    const QUrl address(url.trimmed()); // tolerant: a file name with spaces is still an address
    const QString scheme = address.scheme().toLower();
    if (!address.isValid() || (scheme != QStringLiteral("http") && scheme != QStringLiteral("https")) || address.host().isEmpty())
        throw HttpError(HttpError::InvalidUrl, QStringLiteral("\"%1\" is not a web address.").arg(address.toDisplayString(QUrl::RemoveUserInfo)));

    Cancel(); // one request at a time
    resetOutcome();
    ++m_serial;
    m_url = url;
    m_mode = mode;
    m_limit = maxBytes;

    m_requestHeaders = headers;
    send(address);
    m_idleTimer->start(m_requestTimeout * 1000);
    // A page is wanted whole within the time-out the caller counts down.
    m_activeDeadline = mode == Mode::Page ? qMin(m_deadline, m_requestTimeout) : m_deadline;
    m_deadlineTimer->start(m_activeDeadline * 1000);
}

void HttpClient::send(const QUrl& address)
{
    QNetworkRequest request(address);
    for (const auto& header : m_requestHeaders)
        request.setRawHeader(header.first, header.second);
    // Downloads compare the bytes they get with Content-Length, which only holds for the body as sent.
    if (m_mode == Mode::Transfer && !hasHeader(m_requestHeaders, "Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "identity");
    // A page may come packed; it is unpacked here rather than by the network side, so that its
    // unpacked size is held to the page's limit as it grows, whatever the packing ratio.
    if (m_mode == Mode::Page && !hasHeader(m_requestHeaders, "Accept-Encoding"))
        request.setRawHeader("Accept-Encoding", "gzip, deflate");
    // Redirects are followed here, each checked first (onFinished), as a request of its own.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = nullptr;
    if (m_post) {
        if (!hasHeader(m_requestHeaders, "Content-Type"))
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        reply = m_manager->post(request, m_postBody);
    } else {
        reply = m_manager->get(request);
    }
    // The network side stops reading once this much waits unread, so a flood cannot pile up
    // between two of our reads. A page is taken as it comes and refused once longer than its
    // limit, so it may wait whole up to that limit: a smaller buffer would only hold the network
    // side back part-way through every page longer than it, waiting for our reads to free it.
    reply->setReadBufferSize(m_mode == Mode::Page ? m_limit : ReplyBufferBytes);
    m_reply = reply;
    m_running = true;
    m_packed.reset();
    m_packingKnown = false;
    m_receivedPacked = 0;
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onMetaData(reply); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { onFinished(reply); });
}

QString HttpClient::redirectProblem(const QUrl& target) const
{
    const QUrl origin(m_url.trimmed());
    const QString from = origin.scheme().toLower();
    const QString to = target.scheme().toLower();
    const QString shown = target.toDisplayString(QUrl::RemoveUserInfo);
    if (m_redirects >= MaxRedirects)
        return QStringLiteral("The server %1 sent the request on more than %2 times (the last time to %3); it was not followed.")
            .arg(origin.host()).arg(MaxRedirects).arg(shown);
    if (!target.isValid() || target.host().compare(origin.host(), Qt::CaseInsensitive) != 0)
        return QStringLiteral("The server %1 sent the request on to %2, which is not its own host; it was not followed.").arg(origin.host(), shown);
    if (to != from && !(from == QLatin1String("http") && to == QLatin1String("https")))
        return QStringLiteral("The server %1 sent the request on to %2, an address less safe than its own; it was not followed.")
            .arg(origin.host(), shown);
    return {};
}

void HttpClient::resetOutcome()
{
    m_body.clear();
    m_bodyPos = 0;
    m_received = 0;
    m_stop = Stop::None;
    m_redirects = 0;
    m_statusCode = 0;
    m_reasonPhrase.clear();
    m_httpVersion.clear();
    m_headers.clear();
    m_errorNumber = HttpError::None;
    m_errorText.clear();
}

void HttpClient::readAnswerHead(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    m_statusCode = status.toInt();
    m_reasonPhrase = QString::fromLatin1(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
    m_httpVersion = reply->attribute(QNetworkRequest::Http2WasUsedAttribute).toBool() ? QStringLiteral("HTTP/2") : QStringLiteral("HTTP/1.1");
    m_headers = reply->rawHeaderPairs();
}

// Moves what the reply holds into the body, unless that would pass the limit: then the request
// stops and false comes back. The body never holds more than the limit.
bool HttpClient::takeBody(QNetworkReply* reply)
{
    if (!m_packingKnown && reply->bytesAvailable() > 0) {
        m_packingKnown = true;
        const QByteArray encoding = reply->rawHeader("Content-Encoding");
        // A download keeps the bytes as sent (it asked for them unpacked); a page is unpacked.
        if (m_mode == Mode::Page && PackedBody::IsPacked(encoding)) {
            if (!PackedBody::Handles(encoding)) {
                stopReply(Stop::Unpackable);
                return false;
            }
            m_packed = std::make_unique<PackedBody>(encoding);
        }
        // The body in one piece of memory as long as the server says it is, within the limit,
        // instead of grown and copied again as its parts come.
        bool known = false;
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&known);
        if (!m_packed && known && length > 0 && m_body.isEmpty())
            m_body.reserve(qMin(length, m_limit));
    }
    if (m_packed)
        return takePackedBody(reply);
    while (reply->bytesAvailable() > 0) {
        const qint64 incoming = reply->bytesAvailable();
        if (incoming > m_limit - m_received) {
            stopReply(Stop::TooLarge);
            return false;
        }
        // Read straight into the body's end: a part taken as a text of its own first would be
        // copied twice, in fresh memory each time.
        const qsizetype had = m_body.size();
        m_body.resize(had + incoming);
        const qint64 got = reply->read(m_body.data() + had, incoming);
        m_body.truncate(had + qMax<qint64>(got, 0));
        if (got <= 0)
            break;
        m_received += got;
    }
    return true;
}

// The packed page as it comes: what it unpacks to is held to the limit, and so is what is sent,
// give or take a little for the packing's own bytes (a stream of empty blocks unpacks to nothing).
bool HttpClient::takePackedBody(QNetworkReply* reply)
{
    while (reply->bytesAvailable() > 0) {
        const QByteArray data = reply->read(qMin<qint64>(reply->bytesAvailable(), 64 * 1024));
        if (data.isEmpty())
            break;
        m_receivedPacked += data.size();
        if (m_receivedPacked > m_limit + 64 * 1024) {
            stopReply(Stop::TooLarge);
            return false;
        }
        QByteArray unpacked;
        const PackedBody::Result result = m_packed->feed(data, m_limit, unpacked);
        if (result == PackedBody::Result::TooLarge) {
            stopReply(Stop::TooLarge);
            return false;
        }
        if (result == PackedBody::Result::Damaged) {
            stopReply(Stop::Unpackable);
            return false;
        }
        m_body.append(unpacked);
        m_received += unpacked.size();
    }
    return true;
}

void HttpClient::onMetaData(QNetworkReply* reply)
{
    if (reply != m_reply || m_stop != Stop::None)
        return;
    // A redirect is no answer yet: the request goes on (or is refused) when it has finished.
    if (isRedirect(reply))
        return;
    readAnswerHead(reply);
    bool declared = false;
    const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&declared);
    if (declared && length > m_limit) {
        // No need to fetch what cannot be kept. Stopped from the event loop: the reply takes
        // an abort from inside its own header signal badly.
        m_stop = Stop::TooLarge;
        QMetaObject::invokeMethod(this, [this, serial = m_serial] {
            if (serial == m_serial)
                stopReply(Stop::TooLarge);
        }, Qt::QueuedConnection);
        return;
    }
    m_idleTimer->start(m_requestTimeout * 1000);
}

void HttpClient::onReadyRead(QNetworkReply* reply)
{
    if (reply != m_reply || m_stop != Stop::None)
        return;
    if (isRedirect(reply)) {
        reply->readAll(); // the text of a redirect is not the answer
        m_idleTimer->start(m_requestTimeout * 1000);
        return;
    }
    if (!takeBody(reply))
        return;
    m_idleTimer->start(m_requestTimeout * 1000);
    wakeWaiters();
}

void HttpClient::onFinished(QNetworkReply* reply)
{
    if (reply != m_reply)
        return;
    if (m_stop == Stop::None && reply->error() == QNetworkReply::NoError && isRedirect(reply)) {
        const QUrl target = reply->url().resolved(QUrl(QString::fromLatin1(reply->rawHeader("Location")).trimmed()));
        const QString problem = redirectProblem(target);
        releaseReply();
        if (problem.isEmpty()) {
            ++m_redirects;
            // Only a 307 or 308 asks for the same method again; any other redirect is fetched.
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status != 307 && status != 308) {
                m_post = false;
                m_postBody.clear();
            }
            m_idleTimer->start(m_requestTimeout * 1000);
            send(target);
            return;
        }
        m_idleTimer->stop();
        m_deadlineTimer->stop();
        m_errorNumber = HttpError::RedirectRefused;
        m_errorText = problem;
        m_running = false;
        wakeWaiters();
        return;
    }
    m_idleTimer->stop();
    m_deadlineTimer->stop();
    readAnswerHead(reply);
    if (m_stop == Stop::None && reply->isOpen() && !takeBody(reply))
        return; // stopReply has finished the request
    // A packed page that ends before its packed stream does is cut short.
    if (m_stop == Stop::None && m_packed && !m_packed->complete() && reply->error() == QNetworkReply::NoError && m_statusCode < 400)
        m_stop = Stop::Unpackable;

    const QNetworkReply::NetworkError error = reply->error();
    const QString host = QUrl(m_url).host();
    if (m_stop == Stop::Idle) {
        m_errorNumber = HttpError::Timeout;
        m_errorText = QStringLiteral("The request timed out: %1 sent nothing for %2 seconds.").arg(host).arg(m_requestTimeout);
    } else if (m_stop == Stop::Deadline) {
        m_errorNumber = HttpError::Timeout;
        m_errorText = QStringLiteral("The request timed out: %1 did not finish within %2 seconds.").arg(host).arg(m_activeDeadline);
    } else if (m_stop == Stop::TooLarge && m_packed) {
        m_errorNumber = HttpError::BodyTooLarge;
        m_errorText = QStringLiteral("The packed answer from %1 unpacks to more than the %2 bytes allowed; the transfer was stopped.")
                          .arg(host).arg(m_limit);
    } else if (m_stop == Stop::TooLarge) {
        m_errorNumber = HttpError::BodyTooLarge;
        m_errorText = QStringLiteral("The answer from %1 is larger than the %2 bytes allowed; the transfer was stopped.").arg(host).arg(m_limit);
    } else if (m_stop == Stop::Unpackable) {
        m_errorNumber = HttpError::TransferFailed;
        m_errorText = QStringLiteral("The packed answer from %1 (%2) cannot be unpacked; the transfer was stopped.")
                          .arg(host, QString::fromLatin1(reply->rawHeader("Content-Encoding").trimmed()));
    } else if (m_statusCode >= 400 && (error == QNetworkReply::NoError || isStatusError(error))) {
        m_errorNumber = HttpError::HttpStatus;
        m_errorText = QStringLiteral("The server answered %1 %2.").arg(m_statusCode).arg(m_reasonPhrase).trimmed();
    } else {
        switch (error) {
        case QNetworkReply::NoError:
            break;
        case QNetworkReply::HostNotFoundError:
            m_errorNumber = HttpError::HostNotFound;
            m_errorText = QStringLiteral("The server %1 could not be found. Check the Internet connection.").arg(host);
            break;
        case QNetworkReply::ConnectionRefusedError:
        case QNetworkReply::NetworkSessionFailedError:
        case QNetworkReply::TemporaryNetworkFailureError:
        case QNetworkReply::UnknownNetworkError:
        case QNetworkReply::ProxyConnectionRefusedError:
        case QNetworkReply::ProxyConnectionClosedError:
        case QNetworkReply::ProxyNotFoundError:
        case QNetworkReply::ProxyTimeoutError:
        case QNetworkReply::ProxyAuthenticationRequiredError:
        case QNetworkReply::UnknownProxyError:
            m_errorNumber = HttpError::ConnectFailed;
            m_errorText = QStringLiteral("Unable to connect to the server %1.").arg(host);
            break;
        case QNetworkReply::TimeoutError:
            m_errorNumber = HttpError::Timeout;
            m_errorText = QStringLiteral("The connection to %1 timed out.").arg(host);
            break;
        case QNetworkReply::RemoteHostClosedError:
            m_errorNumber = HttpError::ConnectionLost;
            m_errorText = QStringLiteral("The server %1 closed the connection before the transfer ended.").arg(host);
            break;
        case QNetworkReply::SslHandshakeFailedError:
            m_errorNumber = HttpError::SecureChannelFailed;
            m_errorText = QStringLiteral("A secure connection to %1 could not be made.").arg(host);
            break;
        case QNetworkReply::OperationCanceledError:
            m_errorNumber = HttpError::Canceled;
            m_errorText = QStringLiteral("The request was cancelled.");
            break;
        case QNetworkReply::UnknownContentError:
            // A packed page is unpacked as it comes, and a page that unpacks far beyond what it
            // was sent as (a "bomb") is stopped there: it is too large, whatever it claimed.
            if (isPacked(reply)) {
                m_errorNumber = HttpError::BodyTooLarge;
                m_errorText = QStringLiteral("The packed answer from %1 unpacks to more than the %2 bytes allowed, or cannot be unpacked; "
                                             "the transfer was stopped.").arg(host).arg(m_limit);
                break;
            }
            Q_FALLTHROUGH();
        default:
            m_errorNumber = HttpError::TransferFailed;
            m_errorText = reply->errorString();
            break;
        }
    }
    // A transfer that broke off keeps no body: a part of a file must not pass for all of it.
    if (m_errorNumber != HttpError::None && m_errorNumber != HttpError::HttpStatus) {
        m_body.clear();
        m_bodyPos = 0;
    }
    m_running = false;
    releaseReply();
    wakeWaiters();
}

void HttpClient::stopReply(Stop reason)
{
    QNetworkReply* reply = m_reply;
    if (!reply)
        return;
    m_stop = reason;
    reply->abort();
    if (m_reply == reply) // abort() did not deliver finished() at once
        onFinished(reply);
}

void HttpClient::releaseReply()
{
    if (QNetworkReply* reply = m_reply) {
        disconnect(reply, nullptr, this, nullptr);
        reply->deleteLater();
    }
    m_reply = nullptr;
}

void HttpClient::wakeWaiters()
{
    for (QEventLoop* loop : std::as_const(m_waiters))
        loop->quit();
}
