#pragma once
#include "platform/HttpError.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QString>

class QEventLoop;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;

// The program's web transfer control: a blocking page read and an asynchronous GET whose
// progress is polled, whose headers are read by name and whose body is read in byte chunks.
// Used on the GUI thread; one request at a time, a new one stops the one under way.
class HttpClient : public QObject
{
    Q_OBJECT
public:
    // Without a manager the client makes its own; tests hand in one of theirs.
    explicit HttpClient(QNetworkAccessManager* manager = nullptr, QObject* parent = nullptr);
    ~HttpClient() override;

    // Seconds. A page read gives up when the whole page has not come within this time; an
    // asynchronous request gives up when nothing has arrived for this long, so a large
    // download that keeps moving is not cut off. Values below 1 become 1: the GUI thread
    // never waits without limit.
    int RequestTimeout() const { return m_requestTimeout; }
    void setRequestTimeout(int seconds);

    // Reads the page at url and returns it as text. Throws HttpError when the server cannot
    // be reached, the time-out passes, the answer is an HTTP error status or the request is
    // cancelled. Keyboard and mouse input wait meanwhile; timers still run.
    QString OpenURL(const QString& url);

    // Starts a request. operation "GET" (or empty) fetches url (URL() when url is empty) with
    // requestHeaders, lines of "Name: value" separated by line breaks; "CLOSE" ends any request
    // and closes the connection. data is not sent by a GET. Throws HttpError (InvalidUrl,
    // InvalidRequest) when the request cannot be started; failures of the transfer itself are
    // kept in errorNumber()/errorText().
    void Execute(const QString& url = {}, const QString& operation = QStringLiteral("GET"),
                 const QByteArray& data = {}, const QString& requestHeaders = {});

    // True while a started request runs.
    bool StillExecuting() const { return m_running; }

    // All response headers: the status line ("HTTP/1.1 404 Not Found") and one
    // "Name: value" line each, separated by carriage return and line feed. Empty before any answer.
    QString GetHeader() const;
    // One response header by name, without regard to case; empty when the answer has none.
    QString GetHeader(const QString& name) const;

    // The next part of the body, at most size bytes. While the request still runs it waits
    // until size bytes have come or the request ends, so only the last chunk is short. Empty
    // once nothing more will come, and always after a cancel or a transfer that broke off (so a
    // part of a file never passes for all of it). An error page's body stays readable.
    QByteArray GetChunk(int size);

    // Stops the request under way and drops whatever of its body has not been read.
    void Cancel();

    QString URL() const { return m_url; }
    void setURL(const QString& url) { m_url = url; }

    // The outcome of the last request.
    int statusCode() const { return m_statusCode; }       // 0 when no answer came
    QString reasonPhrase() const { return m_reasonPhrase; }
    int errorNumber() const { return m_errorNumber; }     // HttpError::Number, 0 when it went well
    QString errorText() const { return m_errorText; }

private:
    enum class Mode { Page, Transfer };

    void start(const QString& url, const QList<QPair<QByteArray, QByteArray>>& headers, Mode mode);
    void resetOutcome();
    void onMetaData(QNetworkReply* reply);
    void onReadyRead(QNetworkReply* reply);
    void onFinished(QNetworkReply* reply);
    void onTimeout();
    void releaseReply();
    void wakeWaiters();
    qsizetype available() const { return m_body.size() - m_bodyPos; }

    QNetworkAccessManager* m_manager;
    QTimer* m_timer;
    QPointer<QNetworkReply> m_reply;
    Mode m_mode = Mode::Transfer;
    QList<QEventLoop*> m_waiters;     // local loops of OpenURL and GetChunk waiting on this request
    quint64 m_serial = 0;             // counts requests, so a waiter sees when its request was replaced

    int m_requestTimeout = 60;
    QString m_url;
    bool m_running = false;
    bool m_timedOut = false;

    QByteArray m_body;
    qsizetype m_bodyPos = 0;

    int m_statusCode = 0;
    QString m_reasonPhrase;
    QString m_httpVersion;
    QList<QPair<QByteArray, QByteArray>> m_headers;
    int m_errorNumber = 0;
    QString m_errorText;
};
