// SPDX-License-Identifier: GPL-3.0-or-later
#include "DxSpotsPageFixture.h"

#include "core/Session.h"
#include "platform/HttpClient.h"
#include "platform/SettingsStore.h"
#include "spots/SpotSites.h"
#include "spots/clsCluster.h"
#include "support/LocalHttpServer.h"
#include "support/SmallLogTest.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

namespace cluster_test {

namespace {

using Response = LocalHttpServer::Response;
// The path stands apart from the address: serve() stores the server's root in the settings, and
// the code under test has to add this path itself.
const QString PagePath = QStringLiteral("/dx_pages/dx_spots_bands.php");

// Gives each test its own local web server and a client to reach it. serve() sets up both halves,
// the answer and the address in the settings, so it has to run before Logon().
class ClusterTest : public SmallLogTest
{
protected:
    // Without this a proxy set for the application could take the requests meant for the local
    // server.
    ClusterTest() { manager.setProxy(QNetworkProxy::NoProxy); }
    void serve(const QString& page, int status = 200)
    {
        server.setResponse(PagePath, Response::page(page.toUtf8(), status));
        SpotSites::setAddress(session().settings(), SpotSites::DxSpotsKey, server.url(QStringLiteral("/")));
    }
    // A file that cannot be opened gives "(none)", which keeps a missing file apart from an empty
    // one.
    QString htmlFile()
    {
        QFile file(QDir(session().dataFolder()).filePath(QStringLiteral("html.txt")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QStringLiteral("(none)");
    }

    LocalHttpServer server;
    // Declared before the client, which is built with a pointer to it. Members are destroyed in
    // reverse order, so the manager also outlives the client.
    QNetworkAccessManager manager;
    HttpClient client{&manager};
};

TEST_F(ClusterTest, LogonPostsForThePageAndReadsItsFirstElevenLines)
{
    // Two spots more than the eleven rows wanted, so that the cut shows. The last row is the spot
    // with index 10, whose spotter is W0LPL because the fixture takes the index modulo 10.
    QList<DxSpotsPageFixture::Spot> spots = DxSpotsPageFixture::spots(13);
    spots[0].time = QStringLiteral("0930");
    serve(DxSpotsPageFixture::page(spots));
    t.clock().set(QDateTime(QDate(2027, 1, 2), QTime(9, 31), Qt::UTC));

    clsCluster cluster(session(), client);
    ASSERT_TRUE(cluster.Logon());
    ASSERT_EQ(server.requests().size(), 1);
    EXPECT_EQ(server.requests().first().method, QByteArray("POST"));
    EXPECT_EQ(server.requests().first().path, QByteArray("/dx_pages/dx_spots_bands.php?band=250"));

    // The loop indexes the rows, so a wrong count has to end the test here.
    ASSERT_EQ(cluster.rows().size(), 11);
    for (int i = 0; i < 11; ++i) {
        const DxSpotRow& row = cluster.rows().at(i);
        const DxSpotsPageFixture::Spot& spot = spots.at(i);
        EXPECT_EQ(row.spotter, spot.spotter) << i;
        EXPECT_EQ(row.frequency, spot.frequency) << i;
        EXPECT_EQ(row.dxCall, spot.dxCall) << i;
        EXPECT_EQ(row.comment, spot.comment) << i;
        // The page writes the time as four digits; a colon goes after the second, so 0930 is shown
        // as 09:30.
        EXPECT_EQ(row.time, spot.time.left(2) + QLatin1Char(':') + spot.time.mid(2)) << i;
        EXPECT_EQ(row.date, spot.day + QStringLiteral("/Dec/2027")) << i;
        EXPECT_EQ(row.country, spot.country) << i;
    }
    EXPECT_EQ(cluster.rows().first().time, QStringLiteral("09:30"));
    EXPECT_EQ(cluster.rows().last().spotter, QStringLiteral("W0LPL"));

    // "html.txt" holds the final text: every line of the block as shown, no link left.
    const QString saved = htmlFile();
    // The loop runs over all thirteen spots: the cut to eleven applies to the rows, not to the
    // saved text. The page parts its lines with LF, the file with CR LF.
    for (const DxSpotsPageFixture::Spot& spot : spots)
        EXPECT_TRUE(saved.contains(DxSpotsPageFixture::shownLine(spot) + QStringLiteral("\r\n"))) << qPrintable(spot.dxCall);
    EXPECT_FALSE(saved.contains(QStringLiteral("<A"), Qt::CaseInsensitive));
    EXPECT_FALSE(saved.contains(QStringLiteral("</pre"), Qt::CaseInsensitive));
}

TEST_F(ClusterTest, AShortBlockFillsAsManyRowsAsItHasLines)
{
    serve(DxSpotsPageFixture::page(DxSpotsPageFixture::spots(3)));
    clsCluster cluster(session(), client);
    ASSERT_TRUE(cluster.Logon());
    ASSERT_EQ(cluster.rows().size(), 3);
    // The last line is read whole: nothing of the block is cut away before it.
    EXPECT_EQ(cluster.rows().at(2).country, QStringLiteral("Cote d'Ivoire"));
    // The third spot has index 2: its call is JA2ABC, and the even index gives it the country with
    // the apostrophe.
    EXPECT_EQ(cluster.rows().at(2).dxCall, QStringLiteral("JA2ABC"));
}

// One way for the page to fail and the message the user is told. Without a host no address is
// stored, and status and page are not used.
struct FailedPage
{
    const char* name;
    bool host;
    int status;           // 0: the server's port is closed
    const char* page;
    // Where it names the address it stops before the port, which is known only at run time.
    const char* message;
};

// ClusterTest already brings the gtest base class, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second testing::Test.
class ClusterFailure : public ClusterTest, public ::testing::WithParamInterface<FailedPage>
{
};

TEST_P(ClusterFailure, IsToldAndShowsNoRows)
{
    const FailedPage& c = GetParam();
    // A closed port fails at the connection, while the 404 case does get an answer from a server.
    if (c.host && c.status == 0)
        SpotSites::setAddress(session().settings(), SpotSites::DxSpotsKey, QStringLiteral("http://127.0.0.1:%1").arg(LocalHttpServer::closedPort()));
    else if (c.host)
        serve(QString::fromUtf8(c.page), c.status);
    // The expectation has to be in place before Logon() tells the message; verify() checks it
    // afterwards.
    t.prompt().expectTell(QString::fromUtf8(c.message));
    clsCluster cluster(session(), client);
    EXPECT_FALSE(cluster.Logon());
    t.prompt().verify();
    EXPECT_TRUE(cluster.rows().isEmpty());
    if (!c.host)
        EXPECT_TRUE(server.requests().isEmpty());
    // No file is written for a failed read, not even in the NoBlock case, where a page did arrive
    // with status 200.
    EXPECT_EQ(htmlFile(), QStringLiteral("(none)"));
}

// The name of the case ends the test's name, as in
// Cases/ClusterFailure.IsToldAndShowsNoRows/NotFound, so it may hold letters, digits and
// underscores but no blanks.
INSTANTIATE_TEST_SUITE_P(
    Cases, ClusterFailure,
    ::testing::Values(FailedPage{"NoHost", false, 200, "", "No address is set for the DX spots page (\"DX Spots Server\" in the section \"Web\""},
                      FailedPage{"NotFound", true, 404, "gone", "The DX spots page could not be read from http://127.0.0.1"},
                      FailedPage{"ClosedPort", true, 0, "", "The DX spots page could not be read from http://127.0.0.1"},
                      FailedPage{"NoBlock", true, 200, "<html><body>Down for maintenance</body></html>", "holds no block of spot lines"}),
    [](const auto& info) { return std::string(info.param.name); });

// Calls the static text functions directly, with no session, page or server. The second argument
// of ParseClusterLine is the year, which the line itself does not hold.
TEST(ClusterLine, OddLinesGiveEmptyOrPartialFields)
{
    struct Case
    {
        const char* line;
        const char* spotter;
        const char* frequency;
        const char* dxCall;
        const char* time;
        const char* date;
    };
    // A line that stops early keeps the fields it has: "W1AW 14025.0" gives spotter and frequency.
    // In the last case the doubled call is followed by too little, and the frequency stays empty.
    for (const Case& c : {Case{"", "", "", "", "", ""}, Case{"W1AW", "W1AW", "", "", "", ""}, Case{"W1AW 14025.0", "W1AW", "14025.0", "", "", ""},
                          Case{"W1AW W1AW 7010 K1ABC", "W1AW", "", "", "", ""}}) {
        const DxSpotRow row = clsCluster::ParseClusterLine(QString::fromLatin1(c.line), 2026);
        EXPECT_EQ(row.spotter, QLatin1String(c.spotter)) << c.line;
        EXPECT_EQ(row.frequency, QLatin1String(c.frequency)) << c.line;
        EXPECT_EQ(row.dxCall, QLatin1String(c.dxCall)) << c.line;
        EXPECT_EQ(row.time, QLatin1String(c.time)) << c.line;
        EXPECT_EQ(row.date, QLatin1String(c.date)) << c.line;
    }
    // A time that is no four-digit number is shown as it stands.
    const QString odd = QStringLiteral("K1 K1 7.010 DL1 DL1").leftJustified(43) + QStringLiteral("comment").leftJustified(36)
                        + QStringLiteral("    09x5  13 Dec Germany");
    const DxSpotRow row = clsCluster::ParseClusterLine(odd, 2026);
    // The call starts at column 13 here, not at 24 as on the page, and is still found. The padding
    // puts comment, time and date in their usual columns: 43 + 36 + 4 places the time at 84.
    EXPECT_EQ(row.dxCall, QStringLiteral("DL1"));
    EXPECT_EQ(row.comment, QStringLiteral("comment"));
    EXPECT_EQ(row.time, QStringLiteral("09x5"));
    EXPECT_EQ(row.date, QStringLiteral("13/Dec/2026"));
    EXPECT_EQ(row.country, QStringLiteral("Germany"));
    // The look-up link gives the call from its address, a blank and its text; the other link
    // leaves just its text. The "<" in "a<b" has no closing bracket, so it is no tag and stays.
    EXPECT_EQ(clsCluster::StripLinks(QStringLiteral("<a href='http://x/db/K1ABC'>K1ABC</a> <b>x</b> <a href=\"/other\">site</a> a<b")),
              QStringLiteral("K1ABC K1ABC x site a<b"));
    // The opening tag is found in capitals and with an attribute, and the break after it is
    // dropped. The line end before the closing tag belongs to the block.
    EXPECT_EQ(clsCluster::SpotBlock(QStringLiteral("<PRE class=x><BR>line\n</PRE>")), QStringLiteral("line\n"));
    // A block that never closes gives nullopt and not the text up to the end, so the caller can
    // tell it from an empty block.
    EXPECT_EQ(clsCluster::SpotBlock(QStringLiteral("<pre>unclosed")), std::nullopt);
}

} // namespace

} // namespace cluster_test
