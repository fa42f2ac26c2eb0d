// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/HttpError.h"
#include "platform/PackedBody.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QUrl;

// The program's web transfer control: a blocking page read and an asynchronous GET whose
// progress is polled, whose headers are read by name and whose body is read in byte chunks.
// Used on the GUI thread; one request at a time, a new one stops the one under way.
// Every request has a maximum body size, an idle time-out and an overall deadline. While the
// client waits (OpenURL, GetChunk) the event loop serves user input too, so Cancel can be
// pressed; a new request asked for meanwhile is refused with HttpError::Busy, which a slot
// that can run during such a wait must expect.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    // A page is text for a person or a parser, never a file: anything longer is not a page.
    static constexpr qint64 PageSizeLimit = 4 * 1024 * 1024;
    // The body limit of Execute until the caller gives its own.
    static constexpr qint64 DefaultDownloadSizeLimit = 256 * 1024 * 1024;
    static constexpr int DefaultDeadlineSeconds = 1800;
    // The longest GetChunk waits for the size asked before it returns what has come.
    static constexpr int ChunkWaitMs = 500;
    // A request follows at most this many redirects, each to the host it was sent to (from http
    // to https allowed, never back); any other redirect ends it with HttpError::RedirectRefused
    // naming where the server pointed.
    static constexpr int MaxRedirects = 5;

    // Without a manager the client makes its own; tests hand in one of theirs.
    explicit HttpClient(QNetworkAccessManager* manager = nullptr, QObject* parent = nullptr);
    ~HttpClient() override;

    // Seconds. A request gives up when nothing has arrived for this long, so a large download
    // that keeps moving is not cut off; a page read also gives up when the whole page has not
    // come within this time. Kept between 1 second and a day: the GUI thread never waits without limit.
    int RequestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(int seconds);

    // Seconds from the start within which a request must have ended, however steadily its body
    // trickles in. Kept between 1 second and a day.
    int Deadline() const { return m_deadline; }
    void setDeadline(int seconds);

    // The most body bytes an Execute may bring; a longer answer (or one that declares a longer
    // Content-Length) stops with HttpError::BodyTooLarge. Values below 1 become 1.
    qint64 MaxDownloadSize() const { return m_maxDownloadSize; }
    void setMaxDownloadSize(qint64 bytes);

    // Reads the page at url and returns it as text. Throws HttpError when the server cannot
    // be reached, the time-out or deadline passes, the page is longer than maxBytes, the answer
    // is an HTTP error status, the request is cancelled or another request is waiting (Busy).
    QString OpenURL(const QString& url, qint64 maxBytes = PageSizeLimit);
    // The same read with an HTTP POST of body (form data, "application/x-www-form-urlencoded"),
    // for pages that answer only a posted request. A redirect is followed as a GET, except a
    // 307 or 308, which posts again.
    QString PostPage(const QString& url, const QByteArray& body = {}, qint64 maxBytes = PageSizeLimit);
    // A page's text in the character set that the server names (contentType, the value of its
    // Content-Type header), else the one its BOM or meta tag names, else UTF-8.
    static QString DecodePage(const QByteArray& body, const QByteArray& contentType);

    // Starts a request. operation "GET" (or empty) fetches url (URL() when url is empty) with
    // requestHeaders, lines of "Name: value" separated by line breaks; "CLOSE" ends any request
    // and closes the connection. data is not sent by a GET. Throws HttpError (InvalidUrl,
    // InvalidRequest, Busy) when the request cannot be started; failures of the transfer itself
    // are kept in errorNumber()/errorText().
    void Execute(const QString& url = {}, const QString& operation = QStringLiteral("GET"),
                 const QByteArray& data = {}, const QString& requestHeaders = {});

    // True while a started request runs.
    bool StillExecuting() const { return m_running; }
    // True while OpenURL or GetChunk waits; requests are refused meanwhile.
    bool isBusy() const { return m_busy; }

    // All response headers: the status line ("HTTP/1.1 404 Not Found") and one
    // "Name: value" line each, separated by carriage return and line feed. Empty before any answer.
    QString GetHeader() const;
    // One response header by name, without regard to case; empty when the answer has none.
    QString GetHeader(const QString& name) const;

    // The next part of the body, at most size bytes. While the request still runs it waits
    // until size bytes have come, the request ends or ChunkWaitMs pass, and returns what has
    // come: a short or empty chunk while StillExecuting() is true is not the end. Once the
    // request has ended only the last chunk is short. Empty once nothing more will come, and
    // always after a cancel or a transfer that broke off (so a part of a file never passes for
    // all of it). An error page's body stays readable. Throws HttpError (Busy) when called
    // while another read waits.
    QByteArray GetChunk(int size);

    // Stops the request under way and drops whatever of its body has not been read. Allowed
    // while OpenURL or GetChunk waits: the waiting read ends at once.
    void Cancel();

    QString URL() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }

    // The outcome of the last request.
    int statusCode() const { return m_statusCode; }       // 0 when no answer came
    QString reasonPhrase() const { return m_reasonPhrase; }
    int errorNumber() const { return m_errorNumber; }     // HttpError::Number, 0 when it went well
    QString errorText() const { return m_errorText; }
    qint64 bytesReceived() const { return m_received; }  // body bytes taken in so far

private:
    enum class Mode { Page, Transfer };
    // Why the client itself ended a request.
    enum class Stop { None, Idle, Deadline, TooLarge, Unpackable };

    void refuseWhileBusy() const;
    void start(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers, Mode mode, qint64 maxBytes);
    QString readPage(const QString& url, qint64 maxBytes);
    bool waitUntil(const std::function<bool()>& done, int maxMs);
    void resetOutcome();
    void readAnswerHead(QNetworkReply* reply);
    bool takeBody(QNetworkReply* reply);
    bool takePackedBody(QNetworkReply* reply);
    void onMetaData(QNetworkReply* reply);
    void send(const QUrl& address);
    // Why a redirect to target is not followed; empty when it is.
    QString redirectProblem(const QUrl& target) const;
    void onReadyRead(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    void stopReply(Stop reason);
    void releaseReply();
    void wakeWaiters();
    qsizetype available() const { return m_body.size() - m_bodyPos; }

    QNetworkAccessManager* m_manager;
    QTimer* m_idleTimer;
    QTimer* m_deadlineTimer;
    QPointer<QNetworkReply> m_reply;
    Mode m_mode = Mode::Transfer;
    QList<QEventLoop*> m_waiters;     // local loops of OpenURL and GetChunk waiting on this request
    quint64 m_serial = 0;             // counts requests, so a waiter sees when its request was replaced

    int m_requestTimeout = 60;
    int m_deadline = DefaultDeadlineSeconds;
    qint64 m_maxDownloadSize = DefaultDownloadSizeLimit;
    QString m_url;
    bool m_running = false;
    bool m_busy = false;
    Stop m_stop = Stop::None;
    int m_redirects = 0;              // followed so far by the request under way
    QList<QPair<QByteArray, QByteArray>> m_requestHeaders; // the request's own headers, sent again after a redirect
    bool m_post = false;              // the request under way is a POST of m_postBody
    QByteArray m_postBody;

    qint64 m_limit = 0;               // body limit of the request under way
    int m_activeDeadline = 0;         // and its deadline in seconds
    qint64 m_received = 0;
    qint64 m_receivedPacked = 0;      // bytes as sent, when a page came packed
    std::unique_ptr<PackedBody> m_packed; // unpacks the page under way, when it came packed
    bool m_packingKnown = false;      // the answer's Content-Encoding has been looked at
    QByteArray m_body;
    qsizetype m_bodyPos = 0;

    int m_statusCode = 0;
    QString m_reasonPhrase;
    QString m_httpVersion;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_errorNumber = 0;
    QString m_errorText;
};
