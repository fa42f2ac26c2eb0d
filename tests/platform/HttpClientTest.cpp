#include "platform/HttpClient.h"
#include "platform/HttpError.h"
#include "support/LocalHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Response = LocalHttpServer::Response;

// Generous bound for things that must end; never a measure of speed.
constexpr int EndsWithinMs = 30000;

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

    // The download loop of the callers: read 1,024-byte chunks until one holds fewer than two bytes.
    QByteArray readAllChunks(QList<qsizetype>* sizes = nullptr)
    {
        QByteArray all;
        for (int guard = 0; guard < 100000; ++guard) {
            const QByteArray chunk = client.GetChunk(1024);
            if (sizes)
                sizes->append(chunk.size());
            all += chunk;
            if (chunk.size() < 2)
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
// chunks put back exactly the bytes sent, and only the last chunk is short: a short chunk in
// the middle would end the caller's download loop early.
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
    QList<qsizetype> sizes;
    QByteArray received;
    if (c.partSize > 0) {
        // Read while the body still trickles in.
        received = readAllChunks(&sizes);
        EXPECT_TRUE(waitUntilDone());
    } else {
        ASSERT_TRUE(waitUntilDone());
        received = readAllChunks(&sizes);
    }

    EXPECT_EQ(received, body);
    while (!sizes.isEmpty() && sizes.last() == 0)
        sizes.removeLast();
    for (qsizetype i = 0; i + 1 < sizes.size(); ++i)
        EXPECT_EQ(sizes.at(i), 1024) << "chunk " << i << " of " << sizes.size();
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

} // namespace
