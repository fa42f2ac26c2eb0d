// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkProxy>
#include <QTimer>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <thread>
#include <zlib.h>

namespace http_client_test {

namespace {

using Response = LocalHttpServer::Response;

// Generous bound for things that must end; never a measure of speed.
constexpr int EndsWithinMs = 30000;

// A body that packs about 20 to 1: under the ratio at which Qt itself calls it a bomb.
QByteArray deflateModest(qsizetype size)
{
    QByteArray data(size, 'a');
    quint32 x = 12345;
    for (qsizetype i = 0; i < size; i += 16) {
        x = x * 1103515245u + 12345u;
        data[i] = char('a' + (x >> 16) % 26);
    }
    return qCompress(data, 9).mid(4);
}

// A packed body ("deflate": a zlib stream; gzip) that unpacks to size zero bytes, packed a
// thousand to one as it is made, so that a gigabyte costs the test no gigabyte of memory.
QByteArray packedZeros(qint64 size, bool gzip = false)
{
    z_stream stream{};
    deflateInit2(&stream, 9, Z_DEFLATED, gzip ? 15 + 16 : 15, 9, Z_DEFAULT_STRATEGY);
    const QByteArray zeros(1024 * 1024, '\0');
    QByteArray packed;
    char out[64 * 1024];
    for (qint64 left = size; left >= 0;) {
        const qint64 piece = qMin<qint64>(left, zeros.size());
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.constData()));
        stream.avail_in = static_cast<uInt>(piece);
        left -= piece;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out);
            stream.avail_out = sizeof out;
            deflate(&stream, flush);
            packed.append(out, qsizetype(sizeof out - stream.avail_out));
        } while (stream.avail_out == 0);
        if (flush == Z_FINISH)
            break;
    }
    deflateEnd(&stream);
    return packed;
}

QByteArray everyByteValue(int size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 256) % 256);
    return data;
}

class HttpClientTest : public ::testing::Test
{
protected:
    HttpClientTest()
        : client(&manager)
    {
        manager.setProxy(QNetworkProxy::NoProxy); // loopback only, whatever the environment says
    }

    bool waitUntilDone() { return QTest::qWaitFor([this] { return !client.StillExecuting(); }, EndsWithinMs); }

    // The error number of a page read, HttpError::None when the page came.
    int pageReadError(const QString& path)
    {
        try {
            client.OpenURL(server.url(path));
        } catch (const HttpError& e) {
            return e.number();
        }
        return HttpError::None;
    }

    struct Chunk
    {
        qsizetype size;
        bool afterTheEnd; // taken once the request had ended
    };

    // The download loop: read 1,024-byte chunks until the request has ended and a chunk comes
    // back empty. A short chunk while the request runs only means the wait for more was over.
    QByteArray readAllChunks(QList<Chunk>* chunks = nullptr)
    {
        QByteArray all;
        const QDeadlineTimer limit(EndsWithinMs);
        while (!limit.hasExpired()) {
            const bool ended = !client.StillExecuting();
            const QByteArray chunk = client.GetChunk(1024);
            if (chunks)
                chunks->append({chunk.size(), ended});
            all += chunk;
            if (chunk.isEmpty() && !client.StillExecuting())
                break;
        }
        return all;
    }

    QNetworkAccessManager manager;
    LocalHttpServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, OpenUrlReturnsThePageAsTextAndKeepsTheTimeOut)
{
    EXPECT_EQ(client.RequestTimeout(), 60);
    client.setRequestTimeout(0);
    EXPECT_EQ(client.RequestTimeout(), 1) << "the GUI thread must never wait without limit";
    client.setDeadline(std::numeric_limits<int>::max());
    EXPECT_EQ(client.Deadline(), 24 * 3600) << "a timer in milliseconds must not overflow";
    client.setRequestTimeout(60);

    const QString page = QStringLiteral("<html><table><tr><td>Master</td><td>12/01/19 – Göteborg</td></tr></table></html>");
    server.setResponse(QStringLiteral("/mdb/versions.html"),
                       Response::page(page.toUtf8()).withHeader("Content-Type", "text/html; charset=utf-8"));

    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/mdb/versions.html"))), page);
    EXPECT_EQ(client.statusCode(), 200);
    EXPECT_EQ(client.errorNumber(), HttpError::None);
    EXPECT_EQ(client.URL(), server.url(QStringLiteral("/mdb/versions.html")));
    EXPECT_TRUE(client.GetChunk(1024).isEmpty()) << "a page read leaves no body for the chunk reader";
}

TEST_F(HttpClientTest, OpenUrlDecodesACharsetNamedOnlyInThePage)
{
    const QByteArray latin1 = "<html><head><meta charset=\"iso-8859-1\"></head><body>M\xfcller</body></html>";
    server.setResponse(QStringLiteral("/p"), Response::page(latin1).withHeader("Content-Type", "text/html"));
    EXPECT_TRUE(client.OpenURL(server.url(QStringLiteral("/p"))).contains(QStringLiteral("Müller")));
}

struct BodyCase
{
    const char* name;
    int size;
    int bodyDelayMs;
    int partSize;
    int partIntervalMs;
};

void PrintTo(const BodyCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpClientBodyTest : public HttpClientTest, public ::testing::WithParamInterface<BodyCase>
{
};

// Whether the body is whole when the caller polls or still trickling in when it reads, the
// chunks put back exactly the bytes sent, and once the body is whole only the last chunk is
// short: a short chunk in the middle would end the caller's download loop early.
TEST_P(HttpClientBodyTest, ExecuteAndGetChunkReassembleTheExactBody)
{
    const BodyCase& c = GetParam();
    const QByteArray body = everyByteValue(c.size);
    server.setResponse(QStringLiteral("/CountyHuntersMaster.x"), Response::page(body)
                                                                     .withHeader("Content-Type", "application/octet-stream")
                                                                     .withBodyDelay(c.bodyDelayMs)
                                                                     .inParts(c.partSize, c.partIntervalMs));

    client.Execute(server.url(QStringLiteral("/CountyHuntersMaster.x")), QStringLiteral("GET"), {},
                   QStringLiteral("Range: bytes=0-\r\n"));
    EXPECT_TRUE(client.StillExecuting());
    QList<Chunk> chunks;
    QByteArray received;
    if (c.partSize > 0) {
        // Read while the body still trickles in.
        received = readAllChunks(&chunks);
        EXPECT_TRUE(waitUntilDone());
    } else {
        ASSERT_TRUE(waitUntilDone());
        received = readAllChunks(&chunks);
    }

    EXPECT_EQ(received, body);
    while (!chunks.isEmpty() && chunks.last().size == 0)
        chunks.removeLast();
    for (qsizetype i = 0; i < chunks.size(); ++i) {
        EXPECT_LE(chunks.at(i).size, 1024) << "chunk " << i;
        // Once the body is whole, a short chunk can only be the last: the end of the caller's loop.
        if (chunks.at(i).afterTheEnd && i + 1 < chunks.size()) {
            EXPECT_EQ(chunks.at(i).size, 1024) << "chunk " << i << " of " << chunks.size();
        }
    }
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());

    EXPECT_EQ(client.statusCode(), 200);
    EXPECT_EQ(client.errorNumber(), HttpError::None);
    for (const char* name : {"Content-Length", "content-length", "CONTENT-LENGTH"})
        EXPECT_EQ(client.GetHeader(QString::fromLatin1(name)), QString::number(c.size)) << name;
    EXPECT_TRUE(client.GetHeader(QStringLiteral("X-Missing")).isEmpty());
    EXPECT_TRUE(client.GetHeader().startsWith(QStringLiteral("HTTP/1.1 200 OK\r\n")));
    EXPECT_TRUE(client.GetHeader().contains(QStringLiteral("Content-Type: application/octet-stream")));

    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().at(0).method, QByteArray("GET"));
    EXPECT_EQ(server.requests().at(0).header("range"), QByteArray("bytes=0-"));
    EXPECT_EQ(server.requests().at(0).header("Accept-Encoding"), QByteArray("identity"))
        << "Content-Length must describe the bytes the caller reads";
}

INSTANTIATE_TEST_SUITE_P(Bodies, HttpClientBodyTest,
                         ::testing::Values(BodyCase{"WholeBeforeReading", 3000, 0, 0, 0},
                                           BodyCase{"ExactMultipleOfTheChunk", 2048, 0, 0, 0},
                                           BodyCase{"Empty", 0, 0, 0, 0},
                                           BodyCase{"TrickledInOddParts", 2600, 50, 300, 20}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HttpClientTest, NotFoundIsAnErrorWithItsStatus)
{
    try {
        client.OpenURL(server.url(QStringLiteral("/mdb/missing.html")));
        FAIL() << "no error raised";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.number(), HttpError::HttpStatus);
        EXPECT_EQ(e.statusCode(), 404);
        EXPECT_TRUE(e.description().contains(QStringLiteral("404")));
    }
    EXPECT_EQ(client.statusCode(), 404);

    // The download reads the headers and looks for "Not Found" in them.
    client.Execute(server.url(QStringLiteral("/Missing.x")), QStringLiteral("GET"), {}, QStringLiteral("Range: bytes=0-\r\n"));
    ASSERT_TRUE(waitUntilDone());
    EXPECT_TRUE(client.GetHeader().contains(QStringLiteral("Not Found"), Qt::CaseInsensitive));
    EXPECT_EQ(client.statusCode(), 404);
    EXPECT_EQ(client.errorNumber(), HttpError::HttpStatus);
}

TEST_F(HttpClientTest, ClosedPortRaisesAnErrorWithoutHanging)
{
    const quint16 port = LocalHttpServer::closedPort();
    ASSERT_NE(port, 0);
    const QString url = QStringLiteral("http://127.0.0.1:%1/mdb/versions.html").arg(port);

    try {
        client.OpenURL(url);
        FAIL() << "no error raised";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.number(), HttpError::ConnectFailed);
        EXPECT_EQ(e.statusCode(), 0);
        EXPECT_FALSE(e.description().isEmpty());
    }

    client.Execute(url, QStringLiteral("GET"), {}, {});
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::ConnectFailed);
    EXPECT_TRUE(client.GetHeader().isEmpty());
    EXPECT_TRUE(client.GetHeader(QStringLiteral("Content-Length")).isEmpty());
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());
}

TEST_F(HttpClientTest, ServerThatNeverAnswersTimesOut)
{
    server.setResponse(QStringLiteral("/silent"), Response::silent());
    client.setRequestTimeout(1);

    EXPECT_THROW(
        {
            try {
                client.OpenURL(server.url(QStringLiteral("/silent")));
            } catch (const HttpError& e) {
                EXPECT_EQ(e.number(), HttpError::Timeout);
                throw;
            }
        },
        HttpError);

    client.Execute(server.url(QStringLiteral("/silent")));
    EXPECT_TRUE(client.StillExecuting());
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::Timeout);
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());
}

// The program ending (the main window closed, Exit chosen) while a page read waits: from then
// on every event loop returns at once without running, so the read must give up instead of
// spinning in them for ever and keeping the ending program alive.
TEST_F(HttpClientTest, PageReadUnderWayWhenTheProgramEndsIsCancelled)
{
    server.setResponse(QStringLiteral("/silent"), Response::silent());
    client.setRequestTimeout(60);

    // A read that never returns would hang the suite: end the process with a message instead.
    std::mutex mutex;
    std::condition_variable ended;
    bool readReturned = false;
    std::thread watchdog([&] {
        std::unique_lock lock(mutex);
        if (!ended.wait_for(lock, std::chrono::milliseconds(EndsWithinMs), [&] { return readReturned; })) {
            std::fputs("The page read went on after the program ended\n", stderr);
            std::_Exit(1);
        }
    });

    QTimer::singleShot(100, qApp, [] { QCoreApplication::exit(0); });
    const int error = pageReadError(QStringLiteral("/silent"));
    {
        std::lock_guard lock(mutex);
        readReturned = true;
    }
    ended.notify_one();
    watchdog.join();
    EXPECT_EQ(error, HttpError::Canceled);
    EXPECT_FALSE(client.StillExecuting());

    // The application's own loop, run once, clears the ending for the tests after this one.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    QCoreApplication::exec();
    server.setResponse(QStringLiteral("/page"), Response::page("after"));
    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/page"))), QStringLiteral("after"));
}

TEST_F(HttpClientTest, TransferThatKeepsMovingOutlastsTheTimeOut)
{
    // Ten parts a good while apart take longer in all than the time-out, but none is late.
    const QByteArray body = everyByteValue(1000);
    server.setResponse(QStringLiteral("/big"), Response::page(body).inParts(100, 150));
    client.setRequestTimeout(1);
    client.Execute(server.url(QStringLiteral("/big")));
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::None) << client.errorText().toStdString();
    EXPECT_EQ(readAllChunks(), body);
}

TEST_F(HttpClientTest, BodyCutShortIsAFailureAndYieldsNoChunks)
{
    // The server promises more than it sends and closes the connection.
    server.setResponse(QStringLiteral("/cut"), Response::page(everyByteValue(1000)).withHeader("Content-Length", "5000"));
    client.Execute(server.url(QStringLiteral("/cut")));
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::ConnectionLost);
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());
}

TEST_F(HttpClientTest, CancelMidBodyStopsTheTransferAndTheClientServesAgain)
{
    server.setResponse(QStringLiteral("/slow"), Response::page(everyByteValue(20000)).inParts(200, 50));
    server.setResponse(QStringLiteral("/County Hunters page.html"), Response::page("after"));

    client.Execute(server.url(QStringLiteral("/slow")));
    const QByteArray first = client.GetChunk(400); // waits for the first parts
    ASSERT_EQ(first.size(), 400);
    ASSERT_TRUE(client.StillExecuting());
    EXPECT_EQ(client.GetHeader(QStringLiteral("content-length")), QStringLiteral("20000"));

    client.Cancel();
    EXPECT_FALSE(client.StillExecuting());
    EXPECT_EQ(client.errorNumber(), HttpError::Canceled);
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());
    QTest::qWait(200); // parts still on their way must not revive the transfer
    EXPECT_FALSE(client.StillExecuting());
    EXPECT_TRUE(client.GetChunk(1024).isEmpty());

    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/County Hunters page.html"))), QStringLiteral("after"));
    EXPECT_EQ(client.errorNumber(), HttpError::None);
}

TEST_F(HttpClientTest, CloseOperationAndANewRequestEndTheOneUnderWay)
{
    server.setResponse(QStringLiteral("/silent"), Response::silent());
    server.setResponse(QStringLiteral("/page"), Response::page("second"));

    client.Execute(server.url(QStringLiteral("/silent")));
    client.Execute({}, QStringLiteral("CLOSE"));
    EXPECT_FALSE(client.StillExecuting());

    client.Execute(server.url(QStringLiteral("/silent")));
    client.setURL(server.url(QStringLiteral("/page")));
    client.Execute(); // the address set last
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::None);
    EXPECT_EQ(readAllChunks(), QByteArray("second"));
}

TEST_F(HttpClientTest, RequestsThatCannotBeSentAreRefusedBeforeAnyTraffic)
{
    struct Case
    {
        QString url;
        QString operation;
        QString headers;
        int number;
    };
    const QString good = server.url(QStringLiteral("/page"));
    const QList<Case> cases = {
        {QStringLiteral("not an address"), QStringLiteral("GET"), {}, HttpError::InvalidUrl},
        {QStringLiteral("file:///etc/passwd"), QStringLiteral("GET"), {}, HttpError::InvalidUrl},
        {QString(), QStringLiteral("GET"), {}, HttpError::InvalidUrl},
        {good, QStringLiteral("DELETE"), {}, HttpError::InvalidRequest},
        {good, QStringLiteral("GET"), QStringLiteral("no colon here"), HttpError::InvalidRequest},
        {good, QStringLiteral("GET"), QStringLiteral("Bad Name: x"), HttpError::InvalidRequest},
    };
    for (const Case& c : cases) {
        try {
            client.Execute(c.url, c.operation, {}, c.headers);
            ADD_FAILURE() << "accepted: " << c.url.toStdString() << " " << c.operation.toStdString();
        } catch (const HttpError& e) {
            EXPECT_EQ(e.number(), c.number) << c.url.toStdString();
        }
        EXPECT_FALSE(client.StillExecuting());
    }
    EXPECT_THROW(client.OpenURL(QStringLiteral("ftp://127.0.0.1/x")), HttpError);
    EXPECT_TRUE(server.requests().isEmpty());
}

// What a request may bring is bounded: a page by its small limit, a download by the one it is
// given. A longer answer, endless or declared, stops with a clear error, and the client never
// holds more of it than the limit, however much the server sends.
struct LimitCase
{
    const char* name;
    bool page;             // OpenURL, else Execute and GetChunk
    qint64 limit;          // 0: the page default
    Response response;
    int expectedError;
};

void PrintTo(const LimitCase& c, std::ostream* os)
{
    *os << c.name;
}

class HttpClientLimitTest : public HttpClientTest, public ::testing::WithParamInterface<LimitCase>
{
};

constexpr qint64 SmallLimit = 256 * 1024;

TEST_P(HttpClientLimitTest, BodyStopsAtTheLimitWithAClearError)
{
    const LimitCase& c = GetParam();
    const qint64 limit = c.limit > 0 ? c.limit : HttpClient::PageSizeLimit;
    server.setResponse(QStringLiteral("/body"), c.response);
    const QString url = server.url(QStringLiteral("/body"));

    int error = HttpError::None;
    QString description;
    qsizetype kept = 0;
    if (c.page) {
        try {
            kept = (c.limit > 0 ? client.OpenURL(url, c.limit) : client.OpenURL(url)).toUtf8().size();
        } catch (const HttpError& e) {
            error = e.number();
            description = e.description();
        }
    } else {
        client.setMaxDownloadSize(c.limit);
        client.Execute(url);
        ASSERT_TRUE(waitUntilDone());
        error = client.errorNumber();
        description = client.errorText();
        kept = readAllChunks().size();
    }

    EXPECT_EQ(error, c.expectedError) << description.toStdString();
    EXPECT_LE(client.bytesReceived(), limit);
    EXPECT_LE(kept, limit);
    if (c.expectedError == HttpError::BodyTooLarge) {
        EXPECT_EQ(kept, 0) << "a part of an answer must not pass for all of it";
        EXPECT_TRUE(description.contains(QString::number(limit))) << description.toStdString();
        EXPECT_TRUE(description.contains(QStringLiteral("127.0.0.1"))) << description.toStdString();
    } else {
        EXPECT_EQ(kept, limit);
    }
    EXPECT_FALSE(client.StillExecuting());
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, HttpClientLimitTest,
    ::testing::Values(
        LimitCase{"PageAtTheLimit", true, SmallLimit, Response::page(QByteArray(SmallLimit, 'a')), HttpError::None},
        LimitCase{"PageOneByteOver", true, SmallLimit, Response::page(QByteArray(SmallLimit + 1, 'a')), HttpError::BodyTooLarge},
        LimitCase{"EndlessPage", true, SmallLimit, Response::endlessBody(64 * 1024, 0), HttpError::BodyTooLarge},
        LimitCase{"EndlessPageUnderThePageDefault", true, 0, Response::endlessBody(64 * 1024, 0), HttpError::BodyTooLarge},
        LimitCase{"PageAtThePageDefault", true, 0, Response::page(QByteArray(HttpClient::PageSizeLimit, 'a')), HttpError::None},
        LimitCase{"PageOneByteOverThePageDefault", true, 0, Response::page(QByteArray(HttpClient::PageSizeLimit + 1, 'a')),
                  HttpError::BodyTooLarge},
        LimitCase{"DownloadAtTheLimit", false, SmallLimit, Response::page(QByteArray(SmallLimit, 'a')), HttpError::None},
        LimitCase{"EndlessDownload", false, SmallLimit, Response::endlessBody(64 * 1024, 0), HttpError::BodyTooLarge},
        LimitCase{"DownloadDeclaringMore", false, SmallLimit,
                  Response::page(QByteArray(1000, 'a')).withHeader("Content-Length", QByteArray::number(SmallLimit + 1)),
                  HttpError::BodyTooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

// A packed page is held to the limit as it unpacks, and ends there at once: a "bomb" of a few
// kilobytes that unpacks to 64 MB, one of a megabyte that unpacks to a gigabyte, one that packs
// only about 20 to 1, and one just over a small limit; one that unpacks to the limit exactly is
// read whole, gzip or deflate, and one cut short is an error.
struct PackedCase
{
    const char* name;
    qint64 limit;       // 0: the page default
    qsizetype unpacked;
    bool modest;        // packs about 20 to 1 rather than a thousand to 1
    bool sendLength;
    int expectedError;
    bool gzip = false;
    bool cutShort = false;
};

class HttpClientPackedTest : public HttpClientTest, public ::testing::WithParamInterface<PackedCase>
{
};

TEST_P(HttpClientPackedTest, PageIsHeldToTheLimitAsItUnpacks)
{
    const PackedCase& c = GetParam();
    const qint64 limit = c.limit > 0 ? c.limit : HttpClient::PageSizeLimit;
    QByteArray body = c.modest ? deflateModest(c.unpacked) : packedZeros(c.unpacked, c.gzip);
    if (c.cutShort)
        body.chop(8);
    Response response = Response::page(body).withHeader("Content-Encoding", c.gzip ? "gzip" : "deflate");
    response.sendContentLength = c.sendLength;
    server.setResponse(QStringLiteral("/packed"), response);
    int error = HttpError::None;
    QString description;
    qsizetype kept = 0;
    QElapsedTimer clock;
    clock.start();
    try {
        kept = client.OpenURL(server.url(QStringLiteral("/packed")), limit).toUtf8().size();
    } catch (const HttpError& e) {
        error = e.number();
        description = e.description();
    }
    // Stopped by the limit, not by the page's deadline (a minute).
    EXPECT_LT(clock.elapsed(), EndsWithinMs);
    EXPECT_EQ(error, c.expectedError) << description.toStdString();
    EXPECT_LE(client.bytesReceived(), limit);
    if (c.expectedError == HttpError::None) {
        EXPECT_EQ(kept, c.unpacked);
    } else {
        EXPECT_EQ(kept, 0);
        EXPECT_TRUE(description.contains(QStringLiteral("127.0.0.1"))) << description.toStdString();
        if (c.expectedError == HttpError::BodyTooLarge) {
            EXPECT_TRUE(description.contains(QString::number(limit))) << description.toStdString();
        }
    }
    EXPECT_FALSE(client.StillExecuting());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, HttpClientPackedTest,
    ::testing::Values(PackedCase{"Bomb", 0, 64 * 1024 * 1024, false, true, HttpError::BodyTooLarge},
                      PackedCase{"GigabyteBomb", 0, 1024 * 1024 * 1024, false, true, HttpError::BodyTooLarge},
                      PackedCase{"GigabyteGzipBombWithoutLength", 0, 1024 * 1024 * 1024, false, false, HttpError::BodyTooLarge, true},
                      PackedCase{"BombWithoutLength", 0, 64 * 1024 * 1024, false, false, HttpError::BodyTooLarge},
                      PackedCase{"ModestRatio", 0, 6 * 1024 * 1024, true, true, HttpError::BodyTooLarge},
                      PackedCase{"AtTheLimit", SmallLimit, SmallLimit, false, true, HttpError::None},
                      PackedCase{"GzipAtTheLimit", SmallLimit, SmallLimit, false, true, HttpError::None, true},
                      PackedCase{"OverTheLimit", SmallLimit, SmallLimit + 1, false, true, HttpError::BodyTooLarge},
                      PackedCase{"CutShort", SmallLimit, SmallLimit, false, true, HttpError::TransferFailed, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A gzip body of several members is read whole; bytes after a member that are no member are an
// error, not cut off without a word.
TEST_F(HttpClientTest, AGzipBodyOfSeveralMembersIsReadWhole)
{
    const QByteArray members = packedZeros(3000, true) + packedZeros(5000, true) + packedZeros(700, true);
    server.setResponse(QStringLiteral("/members"), Response::page(members).withHeader("Content-Encoding", "gzip"));
    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/members"))).toUtf8().size(), 8700);

    server.setResponse(QStringLiteral("/trailing"),
                       Response::page(packedZeros(3000, true) + "not a gzip member").withHeader("Content-Encoding", "gzip"));
    try {
        client.OpenURL(server.url(QStringLiteral("/trailing")));
        ADD_FAILURE() << "a body with bytes after its member was taken";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.number(), HttpError::TransferFailed) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be unpacked"))) << e.description().toStdString();
    }
}

// Zero bytes padding out the last gzip member are passed over, as the common tools do; anything
// after the padding is still an error.
TEST_F(HttpClientTest, ZerosAfterTheLastGzipMemberArePassedOver)
{
    for (const qsizetype zeros : {1, 512, 100 * 1024}) {
        SCOPED_TRACE(zeros);
        const QByteArray body = packedZeros(3000, true) + packedZeros(700, true) + QByteArray(zeros, '\0');
        server.setResponse(QStringLiteral("/padded"), Response::page(body).withHeader("Content-Encoding", "gzip"));
        try {
            EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/padded"))).toUtf8().size(), 3700);
        } catch (const HttpError& e) {
            ADD_FAILURE() << e.description().toStdString();
        }
    }
    server.setResponse(QStringLiteral("/padded-then-more"),
                       Response::page(packedZeros(3000, true) + QByteArray(64, '\0') + "more").withHeader("Content-Encoding", "gzip"));
    try {
        client.OpenURL(server.url(QStringLiteral("/padded-then-more")));
        ADD_FAILURE() << "a body with bytes after its padding was taken";
    } catch (const HttpError& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("cannot be unpacked"))) << e.description().toStdString();
    }
}

TEST_F(HttpClientTest, EndlessBodyIsStoppedWhileTheServerStillSends)
{
    // The limit, not the end of the data, stopped the transfer: the server had more to give.
    server.setResponse(QStringLiteral("/endless"), Response::endlessBody(64 * 1024, 0));
    client.setMaxDownloadSize(SmallLimit);
    client.Execute(server.url(QStringLiteral("/endless")));
    ASSERT_TRUE(waitUntilDone());
    EXPECT_EQ(client.errorNumber(), HttpError::BodyTooLarge);
    EXPECT_GT(server.bodyBytesSent(), SmallLimit);
    EXPECT_LT(server.bodyBytesSent(), LocalHttpServer::MaxEndlessBytes);
}

// A server that sends a byte now and then never lets the idle time-out pass; the deadline
// ends the request all the same.
TEST_F(HttpClientTest, TricklingServerEndsByTheDeadline)
{
    constexpr int deadlineSeconds = 2;
    // Generous: this checks that the request ends, not how fast.
    constexpr qint64 boundMs = (deadlineSeconds + 2) * 1000;
    server.setResponse(QStringLiteral("/trickle"), Response::endlessBody(1, 200));
    client.setRequestTimeout(10);
    client.setDeadline(deadlineSeconds);
    EXPECT_EQ(client.Deadline(), deadlineSeconds);

    for (const bool page : {true, false}) {
        SCOPED_TRACE(page ? "page" : "download");
        QElapsedTimer clock;
        clock.start();
        int error = HttpError::None;
        if (page) {
            error = pageReadError(QStringLiteral("/trickle"));
        } else {
            client.Execute(server.url(QStringLiteral("/trickle")));
            ASSERT_TRUE(QTest::qWaitFor([this] { return !client.StillExecuting(); }, boundMs));
            error = client.errorNumber();
            EXPECT_TRUE(client.GetChunk(1024).isEmpty());
        }
        EXPECT_EQ(error, HttpError::Timeout);
        EXPECT_LE(clock.elapsed(), boundMs);
        EXPECT_GT(client.bytesReceived(), 0) << "bytes kept coming: the idle time-out never passed";
        EXPECT_TRUE(client.errorText().contains(QStringLiteral("within %1 seconds").arg(deadlineSeconds)))
            << client.errorText().toStdString();
    }
}

TEST_F(HttpClientTest, GetChunkReturnsWhatHasComeWhenTheRestIsSlow)
{
    // Forty bytes, one every 100 ms: a read of 1,024 must not wait for all of them.
    const QByteArray body = everyByteValue(40);
    server.setResponse(QStringLiteral("/slow"), Response::page(body).inParts(1, 100));
    client.Execute(server.url(QStringLiteral("/slow")));

    const QByteArray first = client.GetChunk(1024);
    EXPECT_TRUE(client.StillExecuting()) << "the chunk read waited for the whole body";
    EXPECT_LT(first.size(), body.size());
    EXPECT_EQ(first, body.left(first.size()));

    EXPECT_EQ(first + readAllChunks(), body);
    EXPECT_EQ(client.errorNumber(), HttpError::None);
}

// Cancel, as the screen's Cancel button calls it while a read waits, ends the read at once.
TEST_F(HttpClientTest, CancelDuringABlockingReadEndsIt)
{
    server.setResponse(QStringLiteral("/trickle"), Response::endlessBody(1, 100));
    client.setRequestTimeout(20);
    client.setDeadline(20);

    for (const bool page : {true, false}) {
        SCOPED_TRACE(page ? "page" : "download");
        QTimer::singleShot(300, &client, [this] {
            ASSERT_TRUE(client.isBusy());
            client.Cancel();
        });
        int error = HttpError::None;
        if (page) {
            error = pageReadError(QStringLiteral("/trickle"));
        } else {
            client.Execute(server.url(QStringLiteral("/trickle")));
            EXPECT_TRUE(readAllChunks().isEmpty()) << "a cancelled download yields nothing";
            error = client.errorNumber();
        }
        EXPECT_EQ(error, HttpError::Canceled);
        EXPECT_FALSE(client.StillExecuting());
        EXPECT_FALSE(client.isBusy());
    }
}

// While a read waits, the screen is live; a second request started from it is refused and
// the first one goes on undisturbed.
TEST_F(HttpClientTest, RequestsWhileAReadWaitsAreRefusedAndTheReadGoesOn)
{
    QByteArray body;
    for (int i = 0; i < 40; ++i)
        body += "K" + QByteArray::number(1000 + i) + "-LINE\n";
    server.setResponse(QStringLiteral("/slow"), Response::page(body).inParts(10, 20));
    server.setResponse(QStringLiteral("/other"), Response::page("other"));
    const QString other = server.url(QStringLiteral("/other"));

    QList<int> refusals;
    const auto tryAll = [&] {
        for (const auto& attempt : QList<std::function<void()>>{
                 [&] { client.OpenURL(other); },
                 [&] { client.Execute(other); },
                 [&] { client.GetChunk(1024); },
             }) {
            try {
                attempt();
                refusals.append(HttpError::None);
            } catch (const HttpError& e) {
                refusals.append(e.number());
            }
        }
    };
    const QList<int> allRefused = {HttpError::Busy, HttpError::Busy, HttpError::Busy};

    QTimer::singleShot(100, &client, tryAll);
    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/slow"))).toUtf8(), body);
    EXPECT_EQ(refusals, allRefused);

    refusals.clear();
    client.Execute(server.url(QStringLiteral("/slow")));
    QTimer::singleShot(100, &client, tryAll);
    EXPECT_EQ(readAllChunks(), body);
    EXPECT_EQ(refusals, allRefused);
    EXPECT_EQ(client.errorNumber(), HttpError::None);
    EXPECT_EQ(server.requests().size(), 2) << "no refused request reached the server";
}

TEST_F(HttpClientTest, ClientClosedWhileItsPageReadWaitsEndsTheRead)
{
    // The window that owns the client may close while its read waits.
    server.setResponse(QStringLiteral("/trickle"), Response::endlessBody(1, 100));
    auto* owned = new HttpClient(&manager);
    owned->setRequestTimeout(20);
    QTimer::singleShot(200, &manager, [owned] { delete owned; });
    EXPECT_THROW(
        {
            try {
                owned->OpenURL(server.url(QStringLiteral("/trickle")));
            } catch (const HttpError& e) {
                EXPECT_EQ(e.number(), HttpError::Canceled);
                throw;
            }
        },
        HttpError);
}

} // namespace

namespace {

// Redirects: one rule for page reads and downloads alike.
struct RedirectCase
{
    const char* name;
    int hops;             // redirects before the page: /hop1 -> /hop2 -> ... -> /final
    const char* lastTo;   // where the last hop points: "" for /final on the same address
    bool followed;        // the page comes; otherwise RedirectRefused naming the target
    const char* named;    // what the refusal names
};

class HttpClientRedirectTest : public HttpClientTest, public ::testing::WithParamInterface<std::tuple<RedirectCase, bool>>
{
};

TEST_P(HttpClientRedirectTest, FollowsOnlyWithinItsOwnHostAndAFewTimes)
{
    const auto& [c, page] = GetParam();
    const auto withPort = [this](const char* text) { return QString::fromLatin1(text).replace(QLatin1String("%1"), QString::number(server.port())); };
    const QString lastTo = withPort(c.lastTo);
    for (int hop = 1; hop <= c.hops; ++hop) {
        const QByteArray next = hop < c.hops ? QByteArray("/hop") + QByteArray::number(hop + 1)
                                             : (lastTo.isEmpty() ? QByteArray("/final") : lastTo.toLatin1());
        server.setResponse(QStringLiteral("/hop%1").arg(hop), Response::page("moved", 302).withHeader("Location", next));
    }
    server.setResponse(QStringLiteral("/final"), Response::page("the page"));

    int error = HttpError::None;
    QString description;
    QByteArray body;
    if (page) {
        try {
            body = client.OpenURL(server.url(QStringLiteral("/hop1"))).toUtf8();
        } catch (const HttpError& e) {
            error = e.number();
            description = e.description();
        }
    } else {
        client.Execute(server.url(QStringLiteral("/hop1")));
        ASSERT_TRUE(waitUntilDone());
        error = client.errorNumber();
        description = client.errorText();
        body = readAllChunks();
        if (c.followed)
            EXPECT_EQ(client.statusCode(), 200);
        else
            EXPECT_EQ(client.statusCode(), 0) << "a refused redirect is no answer";
    }
    if (c.followed) {
        EXPECT_EQ(error, HttpError::None) << description.toStdString();
        EXPECT_EQ(body, QByteArray("the page"));
    } else {
        EXPECT_EQ(error, HttpError::RedirectRefused) << description.toStdString();
        EXPECT_TRUE(description.contains(withPort(c.named))) << description.toStdString();
        EXPECT_TRUE(body.isEmpty());
        int finalAsked = 0;
        for (const auto& request : server.requests())
            finalAsked += request.path == "/final" ? 1 : 0;
        EXPECT_EQ(finalAsked, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HttpClientRedirectTest,
    ::testing::Combine(
        ::testing::Values(RedirectCase{"SameHost", 1, "", true, ""},
                          RedirectCase{"SameHostAbsolute", 1, "http://127.0.0.1:%1/final", true, ""},
                          RedirectCase{"FiveHops", 5, "", true, ""},
                          RedirectCase{"SixHops", 6, "", false, "/final"},
                          RedirectCase{"OtherHost", 1, "http://localhost:%1/final", false, "localhost:%1/final"},
                          RedirectCase{"OtherHostAfterTwoHops", 3, "http://attacker.example/final", false, "attacker.example"}),
        ::testing::Bool()),
    [](const auto& info) {
        return std::string(std::get<0>(info.param).name) + (std::get<1>(info.param) ? "Page" : "Download");
    });

// From http to https on the same host is followed (here the plain local server cannot speak
// TLS, so the request fails there, but not by refusing the redirect).
TEST_F(HttpClientTest, RedirectToHttpsOnTheSameHostIsFollowed)
{
    server.setResponse(QStringLiteral("/hop"), Response::page("moved", 301).withHeader(
                                                   "Location", QStringLiteral("https://127.0.0.1:%1/final").arg(server.port()).toLatin1()));
    client.setRequestTimeout(1);
    client.Execute(server.url(QStringLiteral("/hop")));
    ASSERT_TRUE(waitUntilDone());
    EXPECT_NE(client.errorNumber(), HttpError::RedirectRefused) << client.errorText().toStdString();
    EXPECT_NE(client.errorNumber(), HttpError::None);
}

} // namespace

namespace {

TEST_F(HttpClientTest, PostPageSendsAPostWithItsBodyAndReadsThePage)
{
    server.setResponse(QStringLiteral("/spots.php"), Response::page("<pre>spots</pre>"));
    EXPECT_EQ(client.PostPage(server.url(QStringLiteral("/spots.php?band=250")), "band=20"), QStringLiteral("<pre>spots</pre>"));
    ASSERT_EQ(server.requests().size(), 1);
    const LocalHttpServer::Request request = server.requests().first();
    EXPECT_EQ(request.method, QByteArray("POST"));
    EXPECT_EQ(request.path, QByteArray("/spots.php?band=250"));
    EXPECT_EQ(request.header("Content-Length"), QByteArray("7"));
    EXPECT_EQ(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));

    // A page read after it is a GET again.
    server.setResponse(QStringLiteral("/page"), Response::page("page"));
    EXPECT_EQ(client.OpenURL(server.url(QStringLiteral("/page"))), QStringLiteral("page"));
    EXPECT_EQ(server.requests().last().method, QByteArray("GET"));
}

TEST_F(HttpClientTest, PostPageFollowsASeeOtherAsAGetAndKeepsThePageLimits)
{
    server.setResponse(QStringLiteral("/form"), Response::page("moved", 303).withHeader("Location", "/result"));
    server.setResponse(QStringLiteral("/result"), Response::page("result"));
    EXPECT_EQ(client.PostPage(server.url(QStringLiteral("/form"))), QStringLiteral("result"));
    ASSERT_EQ(server.requests().size(), 2);
    EXPECT_EQ(server.requests().at(0).method, QByteArray("POST"));
    EXPECT_EQ(server.requests().at(1).method, QByteArray("GET"));

    server.setResponse(QStringLiteral("/big"), Response::page(QByteArray(200, 'x')));
    try {
        client.PostPage(server.url(QStringLiteral("/big")), {}, 100);
        ADD_FAILURE() << "a page over its limit was read";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.number(), HttpError::BodyTooLarge);
    }
    server.setResponse(QStringLiteral("/missing"), Response::page("Not Found", 404));
    try {
        client.PostPage(server.url(QStringLiteral("/missing")));
        ADD_FAILURE() << "an error page was read as the page";
    } catch (const HttpError& e) {
        EXPECT_EQ(e.statusCode(), 404);
    }
}

} // namespace

} // namespace http_client_test
