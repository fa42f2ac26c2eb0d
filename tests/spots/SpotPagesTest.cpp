// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpotPageFixtures.h"

#include "core/Session.h"
#include "qso/ModeLists.h"
#include "qso/colModes.h"
#include "platform/HttpClient.h"
#include "spots/SpotPages.h"
#include "spots/ClusterLines.h"
#include "spots/WebSpotGrid.h"
#include "platform/SettingsStore.h"
#include "spots/SpotSites.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "spots/colSpots.h"
#include "support/LocalHttpServer.h"
#include "support/SmallLogTest.h"
#include "support/TestParamName.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

namespace spot_pages_test {

namespace {

using namespace SpotPageFixtures;
using Response = LocalHttpServer::Response;

// Tests how the pages of two spotting sites become a list of spots, from the download down to a
// single table cell. The fixture points both sites at a local server, so a test sets a response,
// calls read() and looks at the spots, the requests the server got, the recorded pauses and the
// message boxes. Tests about the form of a row skip the download and hand text straight to the two
// parsers, and the last ones call the cell readers on their own. Results land in the session's
// SpotsState: a list of finished spots and one working spot that the parsers fill. Items and rows
// of that list count from 1.
const QString TallowinPath = QStringLiteral("/tallowin/showspots-main.php");
const QString OrsemayPath = QStringLiteral("/orsemay/results.php");

// The small data set with FT8 among the loaded modes, both sites on the local server and the
// retry pauses recorded instead of waited.
class SpotPagesTest : public SmallLogTest
{
protected:
    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top, so manager exists before client takes its address, and pages is gone before
    // the client it was made with.
    LocalHttpServer server;
    QNetworkAccessManager manager;
    HttpClient client{&manager};
    std::unique_ptr<SpotPages> pages;
    QList<int> pauses;

    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Without this a proxy set up on the machine could take the requests meant for the local
        // server.
        manager.setProxy(QNetworkProxy::NoProxy);
        // The row has to change before LoadModes runs, because the tests use the modes as loaded
        // there and not the table itself.
        db().exec(QStringLiteral("UPDATE [Modes] SET [Mode ID] = 40 WHERE [Mode] = 'FT8'"));
        ModeLists::of(session()).modes.LoadModes(session());
        // One address ends in a slash and the other does not, while TallowinPath and OrsemayPath
        // both have a single slash before the page name, so both ways of writing an address are
        // covered.
        SpotSites::setAddress(t.settings(), SpotSites::TallowinKey, server.url(QStringLiteral("/tallowin/")));
        SpotSites::setAddress(t.settings(), SpotSites::OrsemayKey, server.url(QStringLiteral("/orsemay")));
        pages = std::make_unique<SpotPages>(session(), client);
        // The hook only notes the length asked for. With real waiting, a download that fails six
        // times would take 5 x 3000 ms, which is 15 seconds.
        pages->setPause([this](int ms) { pauses << ms; });
    }

    // Site 0 is the first site and 1 the second. GetSpotsZelor takes no site argument and works on
    // the one kept in SpotsState, so the site must be set before the call. The result is false
    // when no list could be read.
    bool read(int site)
    {
        SpotsState::of(session()).setSpotSite(site);
        return pages->GetSpotsZelor();
    }
    colSpots& spots() { return SpotsState::of(session()).colWebSpots(); }
    QString path(int site) const { return site == 0 ? TallowinPath : OrsemayPath; }
    // The second site gets its rows through orsemayRows, which cuts "2026-12-13 09:05 GMT" to the
    // date "2026-12-13", since that site has its time in a cell of its own.
    QByteArray page(int site, const QList<Row>& rows) const
    {
        return site == 0 ? tallowinPage(rows) : orsemayPage(orsemayRows(rows));
    }
    // Counts the requests since the start of the test, so a test that reads more than once
    // compares with a count taken before. Matching the beginning of the path lets a request count
    // even when something follows the page name.
    int requestsTo(const QString& p) const
    {
        int n = 0;
        for (const auto& request : server.requests())
            n += QString::fromLatin1(request.path).startsWith(p) ? 1 : 0;
        return n;
    }
    // Text of the newest message box, or a null string when none was shown, so that a contains()
    // check fails instead of reading from an empty list.
    QString lastBox() { return t.prompt().shown().isEmpty() ? QString() : t.prompt().shown().last().text; }
};

TEST_F(SpotPagesTest, FirstSitePageGivesItsSpotsInPageOrder)
{
    server.setResponse(TallowinPath, Response::page(tallowinPage(threeSpots())));
    ASSERT_TRUE(read(0));
    ASSERT_EQ(spots().Count(), 3);
    const QStringList expectedCalls{"K1ABC", "W2DEF/N3GHI", "N3GHI"};
    // Item counts from 1 and expectedCalls from 0, hence the i - 1; on a page without bad rows the
    // SpotID is the same number as the position.
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(spots().Item(i)->SpotID(), QString::number(i));
        EXPECT_EQ(spots().Item(i)->Calls(), expectedCalls[i - 1]);
    }
    const clsSpot& first = *spots().Item(1);
    EXPECT_EQ(first.SpotDate(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(first.SpotTime(), QStringLiteral("09:05"));
    EXPECT_EQ(first.CountyState(), QStringLiteral("Fairfax, VA"));
    // A frequency with three digits after the dot is taken as MHz: 7.188 becomes 7188 kHz, kept
    // with a trailing dot.
    EXPECT_EQ(first.Frequency(), QStringLiteral("7188."));
    EXPECT_EQ(first.Mode(), QStringLiteral("SSB"));
    EXPECT_EQ(first.Spotter(), QStringLiteral("W2DEF"));
    // The mode named in the county text wins over the band plan.
    EXPECT_EQ(spots().Item(2)->Mode(), QStringLiteral("FT8"));
    EXPECT_EQ(spots().Item(2)->Frequency(), QStringLiteral("14074."));
    EXPECT_EQ(spots().Item(3)->ModeParsed(), QStringLiteral("SSB"));
    // No pause and a single request show that the first answer was accepted without a retry.
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_EQ(requestsTo(TallowinPath), 1);
}

// The second site writes the time as "0905" and the spot holds "09:05"; the other fields must come
// out just as they do from the first site's page.
TEST_F(SpotPagesTest, SecondSitePageGivesItsSpotsWithTheTimeSplit)
{
    server.setResponse(OrsemayPath, Response::page(orsemayPage(orsemayRows(threeSpots()))));
    ASSERT_TRUE(read(1));
    ASSERT_EQ(spots().Count(), 3);
    const clsSpot& first = *spots().Item(1);
    EXPECT_EQ(first.SpotTime(), QStringLiteral("09:05"));
    EXPECT_EQ(first.SpotDate(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(first.Spotter(), QStringLiteral("W2DEF"));
    EXPECT_EQ(first.Calls(), QStringLiteral("K1ABC"));
    EXPECT_EQ(first.CountyState(), QStringLiteral("Fairfax, VA"));
    EXPECT_EQ(first.Frequency(), QStringLiteral("7188."));
    EXPECT_EQ(spots().Item(2)->ModeParsed(), QStringLiteral("FT8"));
    EXPECT_EQ(spots().Item(3)->SpotID(), QStringLiteral("3"));
}

// The false passed to orsemayPage leaves "</table>" out. Three rows are on the page, but without
// the table end the parser stops after the first and still reports success.
TEST_F(SpotPagesTest, SecondSiteTextWithoutTableEndGivesOneSpot)
{
    server.setResponse(OrsemayPath, Response::page(orsemayPage(orsemayRows(threeSpots()), false)));
    ASSERT_TRUE(read(1));
    ASSERT_EQ(spots().Count(), 1);
    EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("K1ABC"));
}

// One way of writing the end of the table, with the number of spots expected from a page of 30
// rows: 30 when the end is recognised, 1 when it is not.
struct TableEndCase {
    const char* name;
    const char* written; // in place of the page's "</table>"
    int spots;
};

class SpotPagesSecondSiteTableEnd : public SpotPagesTest, public ::testing::WithParamInterface<TableEndCase> {};

// The second site's rows go on to the table's end in whatever case it is written; a page
// without one gives its first spot only.
TEST_P(SpotPagesSecondSiteTableEnd, EndsTheRows)
{
    const TableEndCase& c = GetParam();
    // The three sample spots repeat ten times, which makes a full read (30) easy to tell from the
    // read that stops at the first spot.
    QList<Row> rows;
    for (int i = 0; i < 30; ++i)
        rows << threeSpots().at(i % 3);
    QString text = QString::fromUtf8(orsemayPage(orsemayRows(rows)));
    text.replace(QStringLiteral("</table>"), QString::fromUtf8(c.written));
    // The parser is called directly, so only the text decides the result and no request, retry or
    // pause plays a part.
    ASSERT_TRUE(pages->ParseSpotsORSEMAY(text));
    EXPECT_EQ(spots().Count(), c.spots);
}

// "AfterTagsLikeIt" puts two near misses before the real end, so a search that gives up at the
// first "</ta" fails here. "Broken" has a blank inside the tag and counts as no table end at all.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesSecondSiteTableEnd,
    ::testing::Values(TableEndCase{"Small", "</table>", 30}, TableEndCase{"Capitals", "</TABLE>", 30},
                      TableEndCase{"Mixed", "</TaBlE>", 30}, TableEndCase{"AfterTagsLikeIt", "</tabl></tab></TABLE>", 30},
                      TableEndCase{"Broken", "</tab le>", 1}, TableEndCase{"Gone", "", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The parameter is the text put on the page. A leading '!' marks the texts that must be taken as
// not found; it stays in the text, where it is one more character before the words.
class SpotPagesNotFoundText : public SpotPagesTest, public ::testing::WithParamInterface<const char*> {};

// A page that says it was not found is fetched again however the words are written, and the
// same words split or cut are none.
TEST_P(SpotPagesNotFoundText, IsToldInAnyCase)
{
    const QString written = QString::fromUtf8(GetParam());
    QByteArray body = page(1, threeSpots());
    // The words go into an otherwise good page with three spots, so a page that is not recognised
    // as not found reads normally and needs one request.
    body.replace("</body>", "<p>" + written.toUtf8() + "</p></body>");
    server.setResponse(OrsemayPath, Response::page(body));
    const bool notFound = written.startsWith(QLatin1Char('!'));
    if (notFound)
        t.prompt().expectTell(QStringLiteral("Error Number 1003 Has Occurred In Module: 'GetSpotsZelor '"));
    EXPECT_EQ(read(1), !notFound);
    // Six requests are the first try and five retries; a near miss is accepted at once and asks
    // only once.
    EXPECT_EQ(requestsTo(OrsemayPath), notFound ? 6 : 1);
}

// "!x404 nOT fOUND" shows that the words need no blank before them. The texts without the mark
// miss by little: the last letter cut off, two blanks for one, or the first figure gone.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesNotFoundText,
    ::testing::Values("!404 NOT FOUND", "!404 Not found", "!x404 nOT fOUND", "!Error: 404 Not Found", "404 Not Foun",
                      "404  Not Found", "04 Not Found"),
    [](const auto& info) { return TestParamName(QString::fromUtf8(info.param)); });

// The parameter is the site number that read(), path() and page() take, so one test body covers
// both page forms.
class SpotPagesBySite : public SpotPagesTest, public ::testing::WithParamInterface<int> {};

// "abc" gives the frequency "0000.", which leads to no mode. On the first site this holds although
// the row has "ssb" in its mode cell, so that cell does not fill the gap.
TEST_P(SpotPagesBySite, FrequencyThatIsNoNumberGivesZerosAndNoMode)
{
    const int site = GetParam();
    QList<Row> rows = threeSpots();
    rows[0].frequency = QStringLiteral("abc");
    rows[0].county = QStringLiteral("Fairfax, VA");
    server.setResponse(path(site), Response::page(page(site, rows)));
    ASSERT_TRUE(read(site));
    EXPECT_EQ(spots().Item(1)->Frequency(), QStringLiteral("0000."));
    EXPECT_EQ(spots().Item(1)->Mode(), QString());
    EXPECT_EQ(spots().Item(1)->ModeParsed(), QString());
}

// A failing last row drops the whole page: the two good rows before it do not stay in the list,
// which is why the count is 0 and not 2. The next read then starts over, with numbers from 1
// again.
TEST_P(SpotPagesBySite, PageFailingPartWayThenAGoodOneLeavesOnlyTheGoodSpots)
{
    const int site = GetParam();
    QList<Row> rows = threeSpots();
    // The last row ends early: the first site loses its frequency cell, the second its date.
    const QByteArray broken = site == 0 ? tallowinPage(rows, 3) : orsemayPage(orsemayRows(rows), true, false);
    server.setResponse(path(site), Response::page(broken));
    t.prompt().expectTell(site == 0 ? QStringLiteral("Module: 'ParseSpotsTALLOWIN '") : QStringLiteral("Module: 'ParseSpotsORSEMAY '"));
    EXPECT_FALSE(read(site));
    const QString box = lastBox();
    EXPECT_TRUE(box.contains(site == 0 ? QStringLiteral("From The TALLOWIN Spotting Site.") : QStringLiteral("From The ORSEMAY Spotting Site.")))
        << box.toStdString();
    // The box names the other site as the one to turn to, so the name expected here is the
    // opposite of the one above.
    EXPECT_TRUE(box.contains(site == 0 ? QStringLiteral("Alternate Site (ORSEMAY)") : QStringLiteral("Alternate Site (TALLOWIN)")));
    EXPECT_EQ(spots().Count(), 0);

    QList<Row> good = threeSpots();
    // Two spots are left, one fewer than on the broken page, so a spot kept from the failed read
    // would show in the count.
    good.removeLast();
    good[0].calls = QStringLiteral("KD4XYZ");
    server.setResponse(path(site), Response::page(page(site, good)));
    ASSERT_TRUE(read(site));
    ASSERT_EQ(spots().Count(), 2);
    EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("KD4XYZ"));
    EXPECT_EQ(spots().Item(1)->SpotID(), QStringLiteral("1"));
}

// This runs every TEST_P of SpotPagesBySite for both sites, including those that stand further
// down; they need no table of their own.
INSTANTIATE_TEST_SUITE_P(Sites, SpotPagesBySite, ::testing::Values(0, 1),
                         [](const auto& info) { return std::string(info.param == 0 ? "Tallowin" : "Orsemay"); });

// One kind of failed download. The site and the HTTP status set up the server's answer, the other
// fields say what the message box must hold.
struct BadPageCase {
    const char* name;
    int site;
    int status;
    bool spotsInBody;   // the body holds a page of spots (with "404 not found" in it) or nothing
    // The error number in the box tells the kind of failure and the site apart: 1001 and 1002 for
    // an empty page, 1003 and 1004 for one not found, each time the second site first.
    int number;
    const char* siteName;
    const char* text;   // a line of the message
};

class SpotPagesBadDownload : public SpotPagesTest, public ::testing::WithParamInterface<BadPageCase> {};

TEST_P(SpotPagesBadDownload, IsFetchedSixTimesThreeSecondsApartThenReported)
{
    const BadPageCase& c = GetParam();
    QByteArray body;
    // The spots in this body are readable, so the failure can come only from the "404 not found"
    // words added to it.
    if (c.spotsInBody)
        body = page(c.site, threeSpots()).replace("</body>", "<p>404 not found</p></body>");
    server.setResponse(path(c.site), Response::page(body, c.status));
    t.prompt().expectTell(QStringLiteral("Error Number %1 Has Occurred In Module: 'GetSpotsZelor '").arg(c.number));
    EXPECT_FALSE(read(c.site));
    EXPECT_EQ(requestsTo(path(c.site)), 6);
    // Five pauses for six requests: a pause stands between two tries, and none follows the last
    // one.
    EXPECT_EQ(pauses, QList<int>(5, 3000));
    const QString box = lastBox();
    EXPECT_TRUE(box.contains(QLatin1String(c.text))) << box.toStdString();
    EXPECT_TRUE(box.contains(QLatin1String(c.siteName)));
    EXPECT_TRUE(box.contains(QStringLiteral("A Fix Was Attempted")));
}

// "Http404FirstSite" has an empty body too, yet expects 1004 and not 1002: the status 404 counts
// before the empty text does.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesBadDownload,
    ::testing::Values(
        BadPageCase{"EmptySecondSite", 1, 200, false, 1001, "ORSEMAY", "String Returned From ORSEMAY Spotting Site Is Empty"},
        BadPageCase{"EmptyFirstSite", 0, 200, false, 1002, "TALLOWIN", "Still Returning An"},
        BadPageCase{"NotFoundTextSecondSite", 1, 200, true, 1003, "ORSEMAY", "The ORSEMAY Spots Server Is Reporting 'Not Found'"},
        BadPageCase{"NotFoundTextFirstSite", 0, 200, true, 1004, "TALLOWIN", "The TALLOWIN Server Reports As Being Not Available"},
        BadPageCase{"Http404FirstSite", 0, 404, false, 1004, "TALLOWIN", "Reporting 'Not Found'"}),
    [](const auto& info) { return std::string(info.param.name); });

// With nothing listening on the port there is no HTTP status to go by. The failed connection
// arrives as an empty text and takes the same way as an empty page from the first site: error 1002
// after five pauses.
TEST_F(SpotPagesTest, ClosedPortIsRetriedAsAnEmptyPage)
{
    SpotSites::setAddress(t.settings(), SpotSites::TallowinKey,
                          QStringLiteral("http://127.0.0.1:%1/x").arg(LocalHttpServer::closedPort()));
    t.prompt().expectTell(QStringLiteral("Error Number 1002"));
    EXPECT_FALSE(read(0));
    EXPECT_EQ(pauses, QList<int>(5, 3000));
    EXPECT_TRUE(lastBox().contains(QStringLiteral("String Returned From TALLOWIN Spotting Site Is Empty")));
}

// A site that sends nothing, or a page that never ends, is told at the time-out as a site that
// did not answer in time, with the error icon, and not asked again.
TEST_F(SpotPagesTest, APageNotWholeWithinTheTimeOutIsToldAsATimeOutAtOnce)
{
    // Both limits are set to 1 so that neither response holds the test up for long; the box
    // expected below repeats that number as "1 Seconds".
    client.setRequestTimeout(1);
    client.setDeadline(1);
    for (const Response& response : {Response::silent(), Response::endlessBody(16, 100)}) {
        server.setResponse(TallowinPath, response);
        // The requests of the first response are still counted when the second one is tried, so
        // the test compares with this number and not with 1.
        const int before = requestsTo(TallowinPath);
        t.prompt().expectTell(QStringLiteral("The TALLOWIN Spotting Site Did Not Answer Within 1 Seconds."));
        EXPECT_FALSE(read(0));
        // Checked inside the loop, so each of the two responses has to bring up its own box; one
        // box could not stand for both.
        t.prompt().verify();
        EXPECT_EQ(requestsTo(TallowinPath), before + 1);
        EXPECT_TRUE(pauses.isEmpty());
        ASSERT_FALSE(t.prompt().shown().isEmpty());
        EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Critical);
        EXPECT_FALSE(lastBox().contains(QStringLiteral("Is Empty")));
    }
}

// A page larger than the client reads is told at once as the site's page too large, with the
// error icon as a time-out is, and not asked again; the spots read before stay as they were.
TEST_P(SpotPagesBySite, APageTooLargeIsToldAsSuchAndTheSpotsStay)
{
    const int site = GetParam();
    server.setResponse(path(site), Response::page(page(site, threeSpots())));
    ASSERT_TRUE(read(site));
    ASSERT_EQ(spots().Count(), 3);
    QByteArray huge = page(site, threeSpots());
    // The filling alone is as long as the limit, so the page exceeds it by its own length. Its
    // spots are still well formed, which leaves the size as the only reason to refuse it.
    huge.replace("</body>", QByteArray(HttpClient::PageSizeLimit, ' ') + "</body>");
    server.setResponse(path(site), Response::page(huge));
    const int before = requestsTo(path(site));
    t.prompt().expectTell(QStringLiteral("The %1 Spotting Site Sent A Page Larger Than The 4 MB Vurida Reads,")
                              .arg(site == 0 ? QStringLiteral("TALLOWIN") : QStringLiteral("ORSEMAY")));
    EXPECT_FALSE(read(site));
    t.prompt().verify();
    EXPECT_EQ(requestsTo(path(site)), before + 1);
    EXPECT_TRUE(pauses.isEmpty());
    // One box in the whole test means that the good read before showed none and that the refused
    // page was told once.
    ASSERT_EQ(t.prompt().shown().size(), 1);
    EXPECT_EQ(t.prompt().shown().last().icon, Prompt::Icon::Critical);
    EXPECT_TRUE(lastBox().contains(QStringLiteral("The Spots Shown\r\nAre As They Were."))) << lastBox().toStdString();
    EXPECT_FALSE(lastBox().contains(QStringLiteral("General System Error")));
    // Unlike a page that fails while it is parsed, which empties the list, a page refused for its
    // size never gets that far.
    EXPECT_EQ(spots().Count(), 3);
}

// Status 500 is reported by GetHTMLFromURL itself. GetSpotsZelor must then neither try again nor
// add a box of its own, which the single request and the single box check.
TEST_F(SpotPagesTest, ServerErrorIsReportedOnceByThePageReader)
{
    server.setResponse(OrsemayPath, Response::page("oops", 500));
    t.prompt().expectTell(QStringLiteral("Module: 'GetHTMLFromURL '"));
    EXPECT_FALSE(read(1));
    EXPECT_EQ(requestsTo(OrsemayPath), 1);
    EXPECT_TRUE(pauses.isEmpty());
    EXPECT_TRUE(lastBox().contains(QStringLiteral("General System Error")));
    EXPECT_EQ(t.prompt().shown().size(), 1);
}

// An empty address ends the read before any request goes out, and with a box about the address
// instead of one about an empty page.
TEST_F(SpotPagesTest, SiteWithoutAddressIsNotAskedAndSaysWhy)
{
    SpotSites::setAddress(t.settings(), SpotSites::OrsemayKey, QString());
    t.prompt().expectTell(QStringLiteral("No address is set for the ORSEMAY spotting site"));
    EXPECT_FALSE(read(1));
    EXPECT_TRUE(server.requests().isEmpty());
}

// The address the box asks for, put in the settings file while the program runs, is the one the
// next try reads.
TEST_F(SpotPagesTest, AnAddressPutInTheSettingsFileCountsAtTheNextTry)
{
    SpotSites::setAddress(t.settings(), SpotSites::OrsemayKey, QString());
    // Puts the empty address into the file, so that the file and the program agree before the
    // other store changes it.
    t.settings().sync();
    t.prompt().expectTell(QStringLiteral("No address is set for the ORSEMAY spotting site"));
    EXPECT_FALSE(read(1));
    t.prompt().verify();
    {
        // A second store on the same path changes the file behind the program's own one. Nothing
        // is called on t.settings() afterwards, so the next read(1) has to pick up the new address
        // by itself.
        SettingsStore editor(t.settings().path()); // the user's editor, as another program
        SpotSites::setAddress(editor, SpotSites::OrsemayKey, server.url(QStringLiteral("/orsemay")));
    }
    server.setResponse(OrsemayPath, Response::page(orsemayPage(orsemayRows(threeSpots()))));
    EXPECT_TRUE(read(1));
    EXPECT_EQ(spots().Count(), 3);
}

TEST_F(SpotPagesTest, FirstSiteSkipsOneBadRowAndGoesOn)
{
    QList<Row> rows = threeSpots();
    // Day first, slashes and a one-figure hour: not the stamp the first site writes, so this row
    // is passed over.
    rows[1].when = QStringLiteral("13/12/2026 9:01 GMT");
    server.setResponse(TallowinPath, Response::page(tallowinPage(rows)));
    ASSERT_TRUE(read(0));
    ASSERT_EQ(spots().Count(), 2);
    EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("K1ABC"));
    EXPECT_EQ(spots().Item(2)->Calls(), QStringLiteral("N3GHI"));
    // The number counts the rows of the page and not the spots kept: the second row is skipped, so
    // the second spot in the list has SpotID 3.
    EXPECT_EQ(spots().Item(2)->SpotID(), QStringLiteral("3"));
}

// A frequency as written, the kHz text it becomes and the mode the band plan gives for it; an
// empty mode means the band plan has none there.
struct BandPlanCase {
    const char* frequency;
    const char* kHz;
    const char* mode;
};

class SpotBandPlan : public SpotPagesTest, public ::testing::WithParamInterface<BandPlanCase> {};

// The place has no parentheses, so nothing but the frequency can decide the mode. The submode
// starts as "USB" and must come out empty, since a value from before would not fit the mode just
// set.
TEST_P(SpotBandPlan, GivesKiloHertzAndMode)
{
    clsSpot spot;
    spot.setFrequency(QString::fromLatin1(GetParam().frequency));
    spot.setCountyState(QStringLiteral("Fairfax, VA"));
    spot.setSubMode(QStringLiteral("USB"));
    SpotPages::SetSpotModeFromFrequency(spot, ModeLists::of(session()).modes.colModes().listItems());
    EXPECT_EQ(spot.Frequency(), QLatin1String(GetParam().kHz));
    EXPECT_EQ(spot.Mode(), QLatin1String(GetParam().mode));
    EXPECT_EQ(spot.ModeParsed(), QLatin1String(GetParam().mode));
    EXPECT_EQ(spot.SubMode(), QString());
}

// "1840.5" and "14074.5" stay as they are though figures follow the dot, while "14.336" is
// multiplied by 1000 to "14336.". Borders are tested from both sides: 28299 is CW and 28300 SSB,
// 1840 is CW and 1840.5 SSB. For 5332, 3650 and 475.5 kHz the mode stays empty.
INSTANTIATE_TEST_SUITE_P(Table, SpotBandPlan,
    ::testing::Values(BandPlanCase{"7.188", "7188.", "SSB"}, BandPlanCase{"14.062", "14062.", "CW"},
                      BandPlanCase{"7.2", "7200.", "SSB"}, BandPlanCase{"3.86", "3860.", "SSB"},
                      BandPlanCase{"14.2", "14200.", "SSB"}, BandPlanCase{"28300", "28300.", "SSB"},
                      BandPlanCase{"28299", "28299.", "CW"}, BandPlanCase{"1800", "1800.", "CW"},
                      BandPlanCase{"1850", "1850.", "SSB"}, BandPlanCase{"10120", "10120.", "CW"},
                      // 160 m: CW up to 1840 kHz, phone above.
                      BandPlanCase{"1840", "1840.", "CW"}, BandPlanCase{"1840.5", "1840.5", "SSB"},
                      BandPlanCase{"2000", "2000.", "SSB"},
                      BandPlanCase{"5332", "5332.", ""}, BandPlanCase{"3650", "3650.", ""},
                      BandPlanCase{"21200", "21200.", "SSB"},
                      // Digits after the dot make MHz, whatever their number; a trailing dot is kHz.
                      BandPlanCase{"7.0565", "7056.5", "CW"}, BandPlanCase{"3.5565", "3556.5", "CW"},
                      BandPlanCase{"1.8125", "1812.5", "CW"}, BandPlanCase{"14.0565", "14056.5", "CW"},
                      BandPlanCase{"14.336", "14336.", "SSB"}, BandPlanCase{"28.45", "28450.", "SSB"},
                      BandPlanCase{"14.3360", "14336.", "SSB"}, BandPlanCase{"7188.", "7188.", "SSB"},
                      BandPlanCase{"0.4755", "475.5", ""}, BandPlanCase{"14074.5", "14074.5", "CW"},
                      // kHz with zeros after the dot, as a cluster writes it, loses them.
                      BandPlanCase{"14336.0", "14336.", "SSB"}, BandPlanCase{"14074.50", "14074.5", "CW"}),
    [](const auto& info) { return TestParamName(QString::fromLatin1(info.param.frequency)); });

// A place with or without a mode in parentheses, and the two modes that must result from it.
struct NamedModeCase {
    const char* name;
    const char* county;
    const char* frequency;
    const char* mode;
    // The text between the parentheses as it stands there, so "(ft8 now)" gives "ft8 now" while
    // mode holds the known name "FT8". When the band plan decides, both are the same.
    const char* modeParsed;
};

class SpotNamedMode : public SpotPagesTest, public ::testing::WithParamInterface<NamedModeCase> {};

TEST_P(SpotNamedMode, KnownModeInParenthesesWins)
{
    const NamedModeCase& c = GetParam();
    clsSpot spot;
    spot.setFrequency(QString::fromLatin1(c.frequency));
    spot.setCountyState(QString::fromLatin1(c.county));
    SpotPages::SetSpotModeFromFrequency(spot, ModeLists::of(session()).modes.colModes().listItems());
    EXPECT_EQ(spot.Mode(), QLatin1String(c.mode));
    EXPECT_EQ(spot.ModeParsed(), QLatin1String(c.modeParsed));
}

// "(mobile)" holds no known mode, so 7.188 falls back to SSB. With the parentheses the wrong way
// round there is nothing between them to read, and the FT8 standing there is ignored.
INSTANTIATE_TEST_SUITE_P(Table, SpotNamedMode,
    ::testing::Values(NamedModeCase{"Ft8OnPhoneBand", "Fairfax, VA (FT8)", "7.188", "FT8", "FT8"},
                      NamedModeCase{"Ft8OffBand", "Fairfax, VA (ft8 now)", "14.2", "FT8", "ft8 now"},
                      NamedModeCase{"NoKnownMode", "Fairfax, VA (mobile)", "7.188", "SSB", "SSB"},
                      NamedModeCase{"CwNamed", "Fairfax, VA (CW)", "7.188", "CW", "CW"},
                      NamedModeCase{"ParenthesesReversed", "Fairfax, VA )FT8(", "7.188", "SSB", "SSB"}),
    [](const auto& info) { return std::string(info.param.name); });

// One spot written in the cluster's way and in a page's way, with the grid cells both must give.
struct ClusterRowCase {
    const char* name;
    const char* clusterFrequency; // kHz with a decimal, as the cluster gives it
    const char* pageFrequency;    // the same frequency as a page's cell
    const char* modeWord;         // the cluster comment's mode word; a page names none
    const char* countyState;      // the cluster's place; the page has it with its comma
    const char* frequencyCell;
    const char* modeCell;
};

class ClusterSpotRow : public SpotPagesTest, public ::testing::WithParamInterface<ClusterRowCase> {};

// A spot of the cluster and a spot of a page at the same frequency and place are one row: the
// frequency shown the same way, and the band plan's mode unless the spot names its own.
TEST_P(ClusterSpotRow, GivesTheRowAPageSpotGives)
{
    const ClusterRowCase& c = GetParam();
    const QList<ModeListItem> modes = ModeLists::of(session()).modes.colModes().listItems();
    ClusterSpot cluster;
    cluster.frequency = QString::fromLatin1(c.clusterFrequency);
    cluster.calls = QStringLiteral("K4XYZ");
    cluster.date = QStringLiteral("2026-12-13");
    cluster.time = QStringLiteral("14:23");
    cluster.countyState = QString::fromLatin1(c.countyState);
    cluster.mode = QString::fromLatin1(c.modeWord);
    cluster.spotter = QStringLiteral("W1AW");
    // ClusterSpotList turns the cluster's own record into the same kind of list the page parsers
    // fill, which is what lets one grid function show both.
    const std::shared_ptr<colSpots> list = SpotPages::ClusterSpotList({cluster}, modes);
    ASSERT_EQ(list->Count(), 1);
    // The cells used here are 3 for the place, 7 for the frequency and 8 for the mode. The grid
    // shows no trailing dot: "14336.0" ends up in the cell as "14336".
    const QStringList clusterRow = WebSpotGrid::rowCells(*list->Item(1), QStringLiteral("MM/DD/YY"));
    EXPECT_EQ(clusterRow.at(7), QLatin1String(c.frequencyCell));
    EXPECT_EQ(clusterRow.at(8), QLatin1String(c.modeCell));
    EXPECT_EQ(clusterRow.at(3), ClusterLines::PlaceText(cluster.countyState));

    // The two cases with a mode word also have an empty page frequency, so the comparison below
    // would have nothing to work with.
    if (*c.modeWord)
        return; // a page has no mode word of this kind
    clsSpot page;
    page.setFrequency(QString::fromLatin1(c.pageFrequency));
    page.setCountyState(ClusterLines::PlaceText(cluster.countyState));
    SpotPages::SetSpotModeFromFrequency(page, modes);
    const QStringList pageRow = WebSpotGrid::rowCells(page, QStringLiteral("MM/DD/YY"));
    // The cluster's row is compared with the page's row and not only with the table, so the two
    // ways cannot drift apart unnoticed.
    EXPECT_EQ(pageRow.at(7), clusterRow.at(7));
    EXPECT_EQ(pageRow.at(8), clusterRow.at(8));
}

// In "ModeWordWins" the band plan would give SSB for 14336, as the first case shows, but the mode
// word CW decides. In "HalfKiloHertz" the part after the dot is kept, because only zeros at the
// end are dropped.
INSTANTIATE_TEST_SUITE_P(Table, ClusterSpotRow,
    ::testing::Values(ClusterRowCase{"PhoneByBandPlan", "14336.0", "14.336", "", "Harris TX", "14336", "SSB"},
                      ClusterRowCase{"CwByBandPlan", "7030.0", "7.030", "", "Harris TX", "7030", "CW"},
                      ClusterRowCase{"HalfKiloHertz", "14074.5", "14.0745", "", "Harris TX", "14074.5", "CW"},
                      ClusterRowCase{"NoBandPlanMode", "5332.0", "5.332", "", "Harris TX", "5332", ""},
                      ClusterRowCase{"KnownModeInParentheses", "14074.0", "14.074", "", "Harris TX (FT8)", "14074", "FT8"},
                      ClusterRowCase{"ModeWordWins", "14336.0", "", "CW", "Harris TX", "14336", "CW"},
                      ClusterRowCase{"BracketedModeWins", "7188.0", "", "RTTY", "Harris TX", "7188", "RTTY"}),
    [](const auto& info) { return std::string(info.param.name); });

// Named, decimal and hexadecimal references are spread over the cells, and both parsers must give
// the plain letters. "&nbsp;" becomes an ordinary blank, so the place can be compared with text
// typed in the usual way.
TEST_P(SpotPagesBySite, CellsAreReadWithTheirCharacterReferencesDecoded)
{
    const int site = GetParam();
    QList<Row> rows = threeSpots();
    rows[0].county = QStringLiteral("Lewis &amp; Clark, MT");
    rows[1].county = QStringLiteral("O&#x27;Brien, IA");
    rows[2].county = QStringLiteral("St. Mary&#39;s,&nbsp;MD (FT8)");
    rows[2].calls = QStringLiteral("K1ABC&#47;M");
    // 7.0565 is 7056.5 kHz, which is CW in the band plan. The first site's rows say "ssb" in their
    // mode cell, so the expected CW also shows that the band plan comes before that cell.
    rows[0].frequency = QStringLiteral("7.0565");
    server.setResponse(path(site), Response::page(page(site, rows)));
    ASSERT_TRUE(read(site));
    ASSERT_EQ(spots().Count(), 3);
    EXPECT_EQ(spots().Item(1)->CountyState(), QStringLiteral("Lewis & Clark, MT"));
    EXPECT_EQ(spots().Item(1)->Frequency(), QStringLiteral("7056.5"));
    EXPECT_EQ(spots().Item(1)->Mode(), QStringLiteral("CW"));
    EXPECT_EQ(spots().Item(2)->CountyState(), QStringLiteral("O'Brien, IA"));
    EXPECT_EQ(spots().Item(3)->CountyState(), QStringLiteral("St. Mary's, MD (FT8)"));
    EXPECT_EQ(spots().Item(3)->Calls(), QStringLiteral("K1ABC/M"));
    EXPECT_EQ(spots().Item(3)->Mode(), QStringLiteral("FT8"));
}

// A long page is read to its end, every row in order (the benchmark times it).
TEST_P(SpotPagesBySite, PageOfThousandsOfRowsGivesEverySpot)
{
    const int site = GetParam();
    QList<Row> rows;
    for (int i = 0; i < 6000; ++i) {
        Row r = threeSpots().at(i % 3);
        // Every row gets a call of its own made from its index, so a lost, doubled or swapped row
        // shows in the calls checked below and not only in the count.
        r.calls = QStringLiteral("K%1ABC").arg(i);
        rows << r;
    }
    server.setResponse(path(site), Response::page(page(site, rows)));
    ASSERT_TRUE(read(site));
    ASSERT_EQ(spots().Count(), 6000);
    EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("K0ABC"));
    EXPECT_EQ(spots().Item(6000)->Calls(), QStringLiteral("K5999ABC"));
    EXPECT_EQ(spots().Item(6000)->SpotID(), QStringLiteral("6000"));
    // Item 5999 is row index 5998, and 5998 % 3 is 1, so it must have the place of the second
    // sample spot.
    EXPECT_EQ(spots().Item(5999)->CountyState(), QStringLiteral("O'Brien, IA (FT8)"));
}

// A row together with the text in front of it; the fields are written into the cells as they stand
// and serve as the expected values as well.
struct PlacedRowCase {
    const char* gap;  // what stands before the row, after the row before it
    const char* call; // the call cell as written, read as it is
    const char* place;
    const char* spotter;
};

// Rows are read wherever their tags fall on the page: a page is looked at in stretches of
// characters, and a row's tags fall at every place in a stretch and across its ends as the page
// is shifted by one character at a time, with tags in any case and tags inside the cells.
TEST_F(SpotPagesTest, FirstSiteRowsAreReadWhereverTheirTagsFall)
{
    // The rows differ in length and in what surrounds them: a comment, an extra "<tr >", a very
    // long call, a call ending in '<' and tags inside cells. The literals with \xc3\xb1 are split
    // in two because the letter a after the escape would otherwise be read as one more hexadecimal
    // digit.
    const PlacedRowCase rows[] = {
        {"", "K1ABC", "Fairfax, VA", "W2DEF"},
        {"<!-- a note -->", "N3GHI/M", "Dade, FL", "KD4XYZ"},
        {"   ", "<b>W4JKL</b>", "Do\xc3\xb1" "a Ana, NM", "N3GHI"},
        {"<tr >", "K0A", "O&#x27;Brien, IA", "W9NEW"},
        {"", "KL7AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA", "Lewis &amp; Clark, MT (FT8)", "W2DEF"},
        {"<p></p><br>", "<i></i>", "Ada, ID", "<span>K1ABC</span>"},
        {"\xc3\xb1", "W5<", "St. Mary's, MD", "AB1CD"},
    };
    const QString header = QStringLiteral("<table><tr><th>Date/Time GMT</th><th>Call</th></tr>\n");
    // 71 runs, from no shift to 70 characters; each run moves every tag after the header one place
    // further along.
    for (int shift = 0; shift <= 70; ++shift) {
        SCOPED_TRACE("shifted by " + std::to_string(shift));
        QString text = header + QString(shift, QLatin1Char('x'));
        int number = 0;
        for (int round = 0; round < 3; ++round) {
            for (const PlacedRowCase& r : rows) {
                // The minute has an arg of its own to be filled up to two figures, 7 becoming 07.
                // The second arg then puts the call, place and spotter into %2 to %4 in one go.
                text += QString::fromUtf8(r.gap)
                    + QStringLiteral("<TR><td>2026-12-13 09:%1 GMT</td><Td>%2</tD><td> %3 </td><td>7.188</td><TD>ssb</TD><td>%4</td></tr>\n")
                          .arg(number % 60, 2, 10, QLatin1Char('0'))
                          .arg(QString::fromUtf8(r.call), QString::fromUtf8(r.place), QString::fromUtf8(r.spotter));
                ++number;
            }
        }
        text += QStringLiteral("</table>");
        ASSERT_TRUE(pages->ParseSpotsTALLOWIN(text));
        // Three rounds of seven rows make 21 spots, none lost and none found twice.
        ASSERT_EQ(spots().Count(), number);
        for (int i = 0; i < number; ++i) {
            // The rows were written in rounds, so the row's index modulo the size of the table
            // finds the source again: spot 9 has i = 8 and comes from rows[1].
            const PlacedRowCase& r = rows[i % std::size(rows)];
            const SpotRow row = spots().Row(i + 1);
            // The minute is the row's running number, so this checks the order of the spots as
            // well as the time cell.
            EXPECT_EQ(row.spotTime, QStringLiteral("09:%1").arg(i % 60, 2, 10, QLatin1Char('0')));
            EXPECT_EQ(row.calls, QString::fromUtf8(r.call));
            // The place was written with a blank on both sides and is expected without them, and
            // with its references decoded; the call and the spotter are compared with their inner
            // tags left in.
            EXPECT_EQ(row.countyState, SpotPages::DecodeEntities(QString::fromUtf8(r.place)));
            EXPECT_EQ(row.spotter, QString::fromUtf8(r.spotter));
        }
    }
}

// One unusual first-site row and the fields it must give; date and time are the same for all cases
// and are checked in the test itself.
struct OddRowCase {
    const char* name;
    const char* row; // one first-site table row (UTF-8)
    const char* calls;
    const char* countyState;
    const char* frequency;
    const char* mode;
    const char* modeParsed;
    const char* spotter;
};

class SpotPagesOddRow : public SpotPagesTest, public ::testing::WithParamInterface<OddRowCase> {};

// Rows as pages write them now and then, each between two plain rows: every one is read, and the
// rows around it stay as they are.
TEST_P(SpotPagesOddRow, IsReadAsWritten)
{
    const OddRowCase& c = GetParam();
    // The same ordinary row goes before and after the odd one, so a cell boundary missed in the
    // odd row would spoil the second of them or change the count.
    const QString plain = QStringLiteral("<tr><td>2026-12-13 09:05 GMT</td><td>K1ABC</td><td>Fairfax, VA</td><td>7.188</td>"
                                         "<td>ssb</td><td>W2DEF</td></tr>\n");
    const QString text = QStringLiteral("<table><tr><th>Date/Time GMT</th><th>Call</th></tr>\n") + plain + QString::fromUtf8(c.row)
        + QLatin1Char('\n') + plain + QStringLiteral("</table>");
    ASSERT_TRUE(pages->ParseSpotsTALLOWIN(text));
    ASSERT_EQ(spots().Count(), 3);
    const clsSpot& odd = *spots().Item(2);
    EXPECT_EQ(odd.SpotDate(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(odd.SpotTime(), QStringLiteral("09:01"));
    EXPECT_EQ(odd.Calls(), QString::fromUtf8(c.calls));
    EXPECT_EQ(odd.CountyState(), QString::fromUtf8(c.countyState));
    EXPECT_EQ(odd.Frequency(), QString::fromUtf8(c.frequency));
    EXPECT_EQ(odd.Mode(), QString::fromUtf8(c.mode));
    EXPECT_EQ(odd.ModeParsed(), QString::fromUtf8(c.modeParsed));
    EXPECT_EQ(odd.Spotter(), QString::fromUtf8(c.spotter));
    // Spots 1 and 3 are the plain rows. Checking them catches a value carried over from the odd
    // row, such as its frequency or mode.
    for (int i : {1, 3}) {
        EXPECT_EQ(spots().Item(i)->Calls(), QStringLiteral("K1ABC"));
        EXPECT_EQ(spots().Item(i)->Frequency(), QStringLiteral("7188."));
        EXPECT_EQ(spots().Item(i)->Mode(), QStringLiteral("SSB"));
        EXPECT_EQ(spots().Item(i)->CountyState(), QStringLiteral("Fairfax, VA"));
    }
}

// "SamePlaceOtherFrequency" and "SameFrequencyModeInPlace" each share one cell with the plain row,
// so a result remembered by place or by frequency alone would give the wrong mode. A frequency
// with two dots becomes "0000." without a mode, and one with a blank in front keeps its text and
// gets no mode either.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesOddRow,
    ::testing::Values(
        OddRowCase{"TagsInCapitals", "<TR><TD>2026-12-13 09:01 GMT</TD><TD>N3GHI</TD><Td> Harris, TX </tD><TD>14.074</TD><TD>cw</TD><TD>KD4XYZ</TD></TR>",
                   "N3GHI", "Harris, TX", "14074.", "CW", "CW", "KD4XYZ"},
        OddRowCase{"StampInSmallLetters", "<tr><td>2026-12-13 09:01 gmt</td><td>N3GHI</td><td>Harris, TX</td><td>14.074</td><td>cw</td><td>KD4XYZ</td></tr>",
                   "N3GHI", "Harris, TX", "14074.", "CW", "CW", "KD4XYZ"},
        OddRowCase{"LettersBeyondAscii", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Do\xc3\xb1" "a Ana, NM</td><td>7.0565</td><td>cw</td><td>KD4XYZ</td></tr>",
                   "N3GHI", "Do\xc3\xb1" "a Ana, NM", "7056.5", "CW", "CW", "KD4XYZ"},
        OddRowCase{"References", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI&#47;M</td><td>Lewis &amp; Clark, MT&nbsp;(FT8)</td><td>14.074</td><td>&lt;ft8&gt;</td><td>KD4&#88;YZ</td></tr>",
                   "N3GHI/M", "Lewis & Clark, MT (FT8)", "14074.", "FT8", "FT8", "KD4XYZ"},
        OddRowCase{"SamePlaceOtherFrequency", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Fairfax, VA</td><td>7.030</td><td>cw</td><td>W2DEF</td></tr>",
                   "N3GHI", "Fairfax, VA", "7030.", "CW", "CW", "W2DEF"},
        OddRowCase{"SameFrequencyModeInPlace", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Fairfax, VA (FT8)</td><td>7.188</td><td>ssb</td><td>W2DEF</td></tr>",
                   "N3GHI", "Fairfax, VA (FT8)", "7188.", "FT8", "FT8", "W2DEF"},
        OddRowCase{"FrequencyWithBlank", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Harris, TX</td><td> 7.188</td><td>ssb</td><td>KD4XYZ</td></tr>",
                   "N3GHI", "Harris, TX", " 7.188", "", "", "KD4XYZ"},
        OddRowCase{"FrequencyWithExponent", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Harris, TX</td><td>7.188e3</td><td>ssb</td><td>KD4XYZ</td></tr>",
                   "N3GHI", "Harris, TX", "7.188e3", "SSB", "SSB", "KD4XYZ"},
        OddRowCase{"FrequencyWithTwoDots", "<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Harris, TX</td><td>7.1.88</td><td>ssb</td><td>KD4XYZ</td></tr>",
                   "N3GHI", "Harris, TX", "0000.", "", "", "KD4XYZ"},
        OddRowCase{"EmptyCells", "<tr><td>2026-12-13 09:01 GMT</td><td></td><td></td><td></td><td></td><td></td></tr>",
                   "", "", "0000.", "", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A stamp and the time expected from it; a null time stands for a row that must be passed over.
struct StampCase {
    const char* name;
    const char* stamp; // the first cell of a first-site row (UTF-8)
    const char* time;  // the spot's time when the stamp is read, null when the row is skipped
};

class SpotPagesStamp : public SpotPagesTest, public ::testing::WithParamInterface<StampCase> {};

// A stamp is read when it is "YYYY-MM-DD HH:MM GMT" (the letters in any case) and nothing else:
// a character just beside the digits, a sign out of place or one character more or less makes
// the row one that is skipped, and the rows around it stay.
TEST_P(SpotPagesStamp, IsReadOnlyWhenWrittenAsTheSiteWritesIt)
{
    const StampCase& c = GetParam();
    const QString plain = QStringLiteral("<tr><td>2026-12-13 09:05 GMT</td><td>K1ABC</td><td>Fairfax, VA</td><td>7.188</td>"
                                         "<td>ssb</td><td>W2DEF</td></tr>\n");
    // The other cells of this row are in order, so the stamp alone decides whether the row is
    // read.
    const QString odd = QStringLiteral("<tr><td>%1</td><td>N3GHI</td><td>Harris, TX</td><td>14.074</td><td>cw</td><td>KD4XYZ</td></tr>\n")
                            .arg(QString::fromUtf8(c.stamp));
    const QString text = QStringLiteral("<table><tr><th>Date/Time GMT</th><th>Call</th></tr>\n") + plain + odd + plain
        + QStringLiteral("</table>");
    ASSERT_TRUE(pages->ParseSpotsTALLOWIN(text));
    // A skipped row leaves two spots, and both must be the plain rows around it.
    if (!c.time) {
        ASSERT_EQ(spots().Count(), 2);
        EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("K1ABC"));
        EXPECT_EQ(spots().Item(2)->Calls(), QStringLiteral("K1ABC"));
        return;
    }
    ASSERT_EQ(spots().Count(), 3);
    const clsSpot& read = *spots().Item(2);
    EXPECT_EQ(read.Calls(), QStringLiteral("N3GHI"));
    // The first ten characters of an accepted stamp are the date, taken over as written:
    // "1999-00-99" stays "1999-00-99".
    EXPECT_EQ(read.SpotDate(), QString::fromUtf8(c.stamp).left(10));
    EXPECT_EQ(read.SpotTime(), QString::fromUtf8(c.time));
}

// Only the form is tested, not the calendar, so hour 29 and month 00 are accepted. '/' and ':' are
// the characters just before '0' and just after '9' in ASCII, which catches a digit check that is
// off by one at either end; each stands in several positions, since every digit has to be checked.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesStamp,
    ::testing::Values(StampCase{"Plain", "2026-12-13 09:01 GMT", "09:01"},
                      StampCase{"LettersInAnyCase", "2026-12-13 09:01 gMt", "09:01"},
                      StampCase{"AnyFigures", "1999-00-99 29:59 GMT", "29:59"},
                      StampCase{"NinesAndZeros", "9090-09-09 00:90 GMT", "00:90"},
                      StampCase{"SlashForAYearDigit", "20/6-12-13 09:01 GMT", nullptr},
                      StampCase{"ColonForAYearDigit", "202:-12-13 09:01 GMT", nullptr},
                      StampCase{"ColonForAMonthDigit", "2026-1:-13 09:01 GMT", nullptr},
                      StampCase{"SlashForADayDigit", "2026-12-/3 09:01 GMT", nullptr},
                      StampCase{"ColonForAnHourDigit", "2026-12-13 :9:01 GMT", nullptr},
                      StampCase{"SlashForAMinuteDigit", "2026-12-13 09:0/ GMT", nullptr},
                      StampCase{"LetterForADigit", "2026-12-13 09:0O GMT", nullptr},
                      StampCase{"AccentedLetterForADigit", "2026-12-13 09:0\xc3\xa9 GMT", nullptr},
                      StampCase{"SlashesForDashes", "2026/12/13 09:01 GMT", nullptr},
                      StampCase{"DashAfterTheMonthOnly", "2026-12/13 09:01 GMT", nullptr},
                      StampCase{"LetterBetweenDateAndTime", "2026-12-13T09:01 GMT", nullptr},
                      StampCase{"DotForTheColon", "2026-12-13 09.01 GMT", nullptr},
                      StampCase{"NoBlankBeforeTheZone", "2026-12-13 09:01_GMT", nullptr},
                      StampCase{"OtherZone", "2026-12-13 09:01 GMX", nullptr},
                      StampCase{"LetterBesideTheZone", "2026-12-13 09:01 FMT", nullptr},
                      StampCase{"SignForAZoneLetter", "2026-12-13 09:01 G-T", nullptr},
                      StampCase{"AccentedZoneLetter", "2026-12-13 09:01 GM\xc5\xa2", nullptr},
                      StampCase{"BlankAtTheEnd", "2026-12-13 09:01 GMT ", nullptr},
                      StampCase{"ShortYear", "026-12-13 09:01 GMT", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// One unusual second-site row with the fields it must give. Time and date are in the table here
// because they come from two separate cells, either of which can be odd.
struct SecondSiteOddRowCase {
    const char* name;
    const char* row; // one second-site table row (UTF-8)
    const char* calls;
    const char* countyState;
    const char* frequency;
    const char* mode;
    const char* modeParsed;
    const char* spotter;
    const char* time;
    const char* date;
};

// The ordinary second-site row, used around the odd rows below and in front of the failing ones.
// Spotter, frequency and call each stand twice, in the link and as its text, as that site writes
// them.
const QString SecondSitePlainRow = QStringLiteral(
    "<tr><td><a href=spotter.php?Spotter=W2DEF>W2DEF</a></td><td><a href=band.php?fqmax=7.188&fqmin=0>7.188</a></td>"
    "<td><a href=lookup.php?call=K1ABC>K1ABC</a></td><td><a href=county.php?id=1>Fairfax, VA</a></td>"
    "<td>0905</td><td>2026-12-13</td><td>comment</td></tr>\n");

class SpotPagesSecondSiteOddRow : public SpotPagesTest, public ::testing::WithParamInterface<SecondSiteOddRowCase> {};

// The second site's rows as pages write them now and then, each between two plain rows.
TEST_P(SpotPagesSecondSiteOddRow, IsReadAsWritten)
{
    const SecondSiteOddRowCase& c = GetParam();
    // As for the first site, a plain row before and after shows whether the odd row was left at
    // the right place.
    const QString text = QStringLiteral("<table>\n<tr><th>Spotter</th><th>Freq</th></tr>\n") + SecondSitePlainRow
        + QString::fromUtf8(c.row) + QLatin1Char('\n') + SecondSitePlainRow + QStringLiteral("</table>");
    ASSERT_TRUE(pages->ParseSpotsORSEMAY(text));
    ASSERT_EQ(spots().Count(), 3);
    const clsSpot& odd = *spots().Item(2);
    EXPECT_EQ(odd.Calls(), QString::fromUtf8(c.calls));
    EXPECT_EQ(odd.CountyState(), QString::fromUtf8(c.countyState));
    EXPECT_EQ(odd.Frequency(), QString::fromUtf8(c.frequency));
    EXPECT_EQ(odd.Mode(), QString::fromUtf8(c.mode));
    EXPECT_EQ(odd.ModeParsed(), QString::fromUtf8(c.modeParsed));
    EXPECT_EQ(odd.Spotter(), QString::fromUtf8(c.spotter));
    EXPECT_EQ(odd.SpotTime(), QString::fromUtf8(c.time));
    EXPECT_EQ(odd.SpotDate(), QString::fromUtf8(c.date));
    // The number is the row's place on the page, counted from 1.
    EXPECT_EQ(odd.SpotNumber(), 2);
    for (int i : {1, 3}) {
        EXPECT_EQ(spots().Item(i)->Calls(), QStringLiteral("K1ABC"));
        EXPECT_EQ(spots().Item(i)->Spotter(), QStringLiteral("W2DEF"));
        EXPECT_EQ(spots().Item(i)->Frequency(), QStringLiteral("7188."));
        EXPECT_EQ(spots().Item(i)->Mode(), QStringLiteral("SSB"));
        EXPECT_EQ(spots().Item(i)->CountyState(), QStringLiteral("Fairfax, VA"));
        EXPECT_EQ(spots().Item(i)->SpotTime(), QStringLiteral("09:05"));
    }
}

// The time is the first two and the last two characters with a colon between: "0901" gives
// "09:01", "901" gives "90:01", and an empty cell gives ":". Link ends inside a cell are dropped,
// so "Harris</a>, TX" is "Harris, TX". Of the place, only what follows the last other tag is kept:
// "<b>Harris</b>, TX" gives ", TX", and a "<br>" at the end leaves nothing.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesSecondSiteOddRow,
    ::testing::Values(
        SecondSiteOddRowCase{"TagsInCapitals",
                             "<TR><TD><A HREF=spotter.php?SPOTTER=KD4XYZ>KD4XYZ</A></TD><TD><A HREF=band.php?FQMAX=14.074&FQMIN=0>14.074</A></TD>"
                             "<TD><A HREF=lookup.php?CALL=N3GHI>N3GHI</A></TD><TD><A HREF=county.php?id=2> Harris, TX</A></TD>"
                             "<TD>0901</TD><TD>2026-12-13</TD><TD>comment</TD></TR>",
                             "N3GHI", " Harris, TX", "14074.", "CW", "CW", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"LettersBeyondAscii",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=7.0565&fqmin=0>7.0565</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2>Do\xc3\xb1" "a Ana, NM</a></td>"
                             "<td>0901</td><td>2026-12-13</td><td>comment</td></tr>",
                             "N3GHI", "Do\xc3\xb1" "a Ana, NM", "7056.5", "CW", "CW", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"References",
                             "<tr><td><a href=spotter.php?Spotter=KD4&#88;YZ>KD4XYZ</a></td><td><a href=band.php?fqmax=14.074&fqmin=0>14&#46;074</a></td>"
                             "<td><a href=lookup.php?call=N3GHI&#47;M>N3GHI/M</a></td><td><a href=county.php?id=2>Lewis &amp; Clark, MT&nbsp;(FT8)</a></td>"
                             "<td>0901</td><td>2026&#45;12-13</td><td>comment</td></tr>",
                             "N3GHI/M", "Lewis & Clark, MT (FT8)", "14074.", "FT8", "FT8", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"LinkEndsInsideTheCells",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=7.188&fqmin=0>7.1</A>88</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2>Harris</a>, TX</a></td>"
                             "<td>09</a>01</td><td>2026-12-13</a></td><td>comment</td></tr>",
                             "N3GHI", "Harris, TX", "7188.", "SSB", "SSB", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"PlaceWithoutLink",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=7.188&fqmin=0>7.188</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td>Harris, TX (FT8)</td>"
                             "<td>0901</td><td>2026-12-13</td><td>comment</td></tr>",
                             "N3GHI", "Harris, TX (FT8)", "7188.", "FT8", "FT8", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"TagAfterThePlace",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=7.188&fqmin=0>7.188</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2>Harris, TX</a><br></td>"
                             "<td>0901</td><td>2026-12-13</td><td>comment</td></tr>",
                             "N3GHI", "", "7188.", "SSB", "SSB", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"BoldPlaceInLink",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=7.188&fqmin=0>7.188</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2><b>Harris</b>, TX</a></td>"
                             "<td>0901</td><td>2026-12-13</td><td>comment</td></tr>",
                             "N3GHI", ", TX", "7188.", "SSB", "SSB", "KD4XYZ", "09:01", "2026-12-13"},
        SecondSiteOddRowCase{"ShortTimeAndNoNumberFrequency",
                             "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=abc&fqmin=0>abc</a></td>"
                             "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2>Harris, TX</a></td>"
                             "<td>901</td><td>2026-12-13</td><td>comment</td></tr>",
                             "N3GHI", "Harris, TX", "0000.", "", "", "KD4XYZ", "90:01", "2026-12-13"},
        SecondSiteOddRowCase{"EmptyFields",
                             "<tr><td><a href=spotter.php?Spotter=></a></td><td><a href=band.php?fqmax=&fqmin=0></a></td>"
                             "<td><a href=lookup.php?call=></a></td><td><a href=county.php?id=2></a></td>"
                             "<td></td><td></td><td></td></tr>",
                             "", "", "0000.", "", "", "", ":", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A page in Latin-1, as its header names it, is read with its letters as written.
TEST_F(SpotPagesTest, SecondSitePageInLatinOneKeepsItsLetters)
{
    QList<Row> rows = threeSpots();
    rows[1].county = QStringLiteral("Do\u00f1a Ana, NM");
    // The page is turned from UTF-8 into Latin-1, where the accented letter is a single byte that
    // is not valid UTF-8 at this place.
    Response response = Response::page(QString::fromUtf8(orsemayPage(orsemayRows(rows))).toLatin1());
    // The charset named here is the only sign of how the bytes are to be read; without it the
    // letter could not be expected to come through.
    response.headers.append(qMakePair(QByteArray("Content-Type"), QByteArray("text/html; charset=ISO-8859-1")));
    server.setResponse(OrsemayPath, response);
    ASSERT_TRUE(read(1));
    ASSERT_EQ(spots().Count(), 3);
    EXPECT_EQ(spots().Item(2)->CountyState(), QStringLiteral("Do\u00f1a Ana, NM"));
}

// A page cut off in a row, with no table end left, gives the spot before it as a page without
// its table end does.
TEST_F(SpotPagesTest, SecondSitePageCutOffInARowGivesTheSpotBefore)
{
    QString text = QString::fromUtf8(orsemayPage(orsemayRows(threeSpots())));
    // "0901" is the time in the second row, and two more characters end the text in "09". The cut
    // leaves the first row whole, the second broken off and no table end.
    text.truncate(text.indexOf(QStringLiteral("0901")) + 2);
    ASSERT_TRUE(pages->ParseSpotsORSEMAY(text));
    ASSERT_EQ(spots().Count(), 1);
    EXPECT_EQ(spots().Item(1)->Calls(), QStringLiteral("K1ABC"));
}

// Rows that make the parser give up, the reason the box must state, and what the working spot
// holds at that moment.
struct FailingRowCase {
    const char* name;
    int site;
    // For the first site this can be two rows: a bad stamp that is passed over, and then the row
    // that fails for good.
    const char* rows;        // what follows one plain row of the site, before the table end
    const char* description; // the failure the box names
    // The working spot as the failing row leaves it over the plain row.
    int number;
    const char* calls;
    const char* countyState;
    const char* frequency;
    const char* mode;
    const char* spotter;
    const char* time;
};

class SpotPagesFailingRow : public SpotPagesTest, public ::testing::WithParamInterface<FailingRowCase> {};

// A row that cannot be read whole fails the page with a box that says why (the first site after
// its one recovery), and leaves the working spot with the row's fields up to the failing one.
TEST_P(SpotPagesFailingRow, FailsThePageAndSaysWhy)
{
    const FailingRowCase& c = GetParam();
    // The plain row is read first and leaves its fields in the working spot, so every field that
    // the failing row did not reach still shows the plain row's value.
    const QString plain = c.site == 0 ? QStringLiteral("<tr><td>2026-12-13 09:05 GMT</td><td>K1ABC</td><td>Fairfax, VA</td>"
                                                       "<td>7.188</td><td>ssb</td><td>W2DEF</td></tr>\n")
                                      : SecondSitePlainRow;
    // Room before the table end, which the second site needs to go on to a next row.
    const QString text = QStringLiteral("<table>\n<tr><th>Date/Time GMT</th><th>Spotter</th></tr>\n") + plain + QString::fromUtf8(c.rows)
        + QStringLiteral("\n<p>") + QString(220, QLatin1Char('.')) + QStringLiteral("</p></table>");
    t.prompt().expectTell(c.site == 0 ? QStringLiteral("Module: 'ParseSpotsTALLOWIN '") : QStringLiteral("Module: 'ParseSpotsORSEMAY '"));
    // Exactly one parser runs, chosen by the site, and it must report failure to its caller as
    // well as show the box.
    EXPECT_FALSE(c.site == 0 ? pages->ParseSpotsTALLOWIN(text) : pages->ParseSpotsORSEMAY(text));
    t.prompt().verify();
    EXPECT_TRUE(lastBox().contains(QStringLiteral("Error Description: '%1'").arg(QString::fromUtf8(c.description)))) << lastBox().toStdString();
    // The plain row had been read in full, but a failed page leaves no spots behind.
    EXPECT_EQ(spots().Count(), 0);
    // This is the one spot object the parsers fill row after row, which is why parts of two rows
    // can be seen in it together.
    const clsSpot& working = SpotsState::of(session()).objWebSpot();
    EXPECT_EQ(working.SpotNumber(), c.number);
    EXPECT_EQ(working.Calls(), QString::fromUtf8(c.calls));
    EXPECT_EQ(working.CountyState(), QString::fromUtf8(c.countyState));
    EXPECT_EQ(working.Frequency(), QString::fromUtf8(c.frequency));
    EXPECT_EQ(working.Mode(), QString::fromUtf8(c.mode));
    EXPECT_EQ(working.Spotter(), QString::fromUtf8(c.spotter));
    EXPECT_EQ(working.SpotTime(), QString::fromUtf8(c.time));
}

// In "FirstSiteNoSpotterAfterARecovery" row 2 is passed over and row 3 fails at its last cell, so
// the working spot has row 3's call, place and FT8 but still the plain row's W2DEF. In the
// second-site cases the mode stays SSB from the plain row even at 14.074, and without a call or a
// date that frequency is still as written, because the row never got to its end.
INSTANTIATE_TEST_SUITE_P(Table, SpotPagesFailingRow,
    ::testing::Values(
        FailingRowCase{"FirstSiteBadStampThenNoMore", 0,
                       "<tr><td>13/12/2026 9:01 GMT</td><td>N3GHI</td><td>Harris, TX</td><td>14.074</td><td>cw</td><td>KD4XYZ</td></tr>",
                       "The date and time of spot 2 reads '13/12/2026 9:01 GMT', not YYYY-MM-DD HH:MM GMT.", 2, "K1ABC", "", "7188.", "SSB", "W2DEF", "09:05"},
        FailingRowCase{"FirstSiteNoSpotterAfterARecovery", 0,
                       "<tr><td>bad</td></tr>\n<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td>Harris, TX (FT8)</td><td>14.074</td><td>cw</td></tr>",
                       "Spot 3 of the page has no spotter cell.", 3, "N3GHI", "Harris, TX (FT8)", "14074.", "FT8", "W2DEF", "09:01"},
        FailingRowCase{"FirstSiteNoModeAfterARecovery", 0,
                       "<tr><td>bad</td></tr>\n<tr><td>2026-12-13 09:01 GMT</td><td>N3GHI</td><td> Harris, TX </td><td>abc</td></tr>",
                       "Spot 3 of the page has no mode cell.", 3, "N3GHI", "Harris, TX", "0000.", "SSB", "W2DEF", "09:01"},
        FailingRowCase{"GarbledSecondSitePage", 1, "<tr><td>garbled</td></tr>",
                       "Spot 2 of the page has no \"Spotter=\" field.", 2, "K1ABC", "Fairfax, VA", "7188.", "SSB", "W2DEF", "09:05"},
        FailingRowCase{"SecondSiteRowWithoutCall", 1,
                       "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=14.074&fqmin=0>14.074</a></td></tr>",
                       "Spot 2 of the page has no \"call=\" field.", 2, "K1ABC", "Fairfax, VA", "14.074", "SSB", "KD4XYZ", "09:05"},
        FailingRowCase{"SecondSiteRowWithoutTime", 1,
                       "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=abc&fqmin=0>abc</a></td>"
                       "<td><a href=lookup.php?call=N3GHI&#47;M>N3GHI/M</a></td><td><a href=county.php?id=2>Harris, TX</a></td></tr>",
                       "Spot 2 of the page has no \"Time\" field.", 2, "N3GHI/M", "Harris, TX", "0000.", "SSB", "KD4XYZ", "09:05"},
        FailingRowCase{"SecondSiteRowCutInItsDate", 1,
                       "<tr><td><a href=spotter.php?Spotter=KD4XYZ>KD4XYZ</a></td><td><a href=band.php?fqmax=14.074&fqmin=0>14.074</a></td>"
                       "<td><a href=lookup.php?call=N3GHI>N3GHI</a></td><td><a href=county.php?id=2>Harris, TX</a></td><td>0901</td><td>2026-12-",
                       "Spot 2 of the page has no \"Date\" field.", 2, "N3GHI", "Harris, TX", "14.074", "SSB", "KD4XYZ", "09:01"}),
    [](const auto& info) { return std::string(info.param.name); });

// The working spot is left as the last row read leaves it: a whole row, or the cells a failing
// row got as far as over the row before it.
TEST_F(SpotPagesTest, WorkingSpotIsLeftAsTheLastRowLeftIt)
{
    // The reference is taken once and used for both parses below, which holds because the parsers
    // work in this same object and do not replace it.
    clsSpot& working = SpotsState::of(session()).objWebSpot();
    ASSERT_TRUE(pages->ParseSpotsTALLOWIN(QString::fromUtf8(tallowinPage(threeSpots()))));
    EXPECT_EQ(working.SpotNumber(), 3);
    EXPECT_EQ(working.Calls(), QStringLiteral("N3GHI"));
    EXPECT_EQ(working.Frequency(), QStringLiteral("28400."));
    EXPECT_EQ(working.Spotter(), QStringLiteral("K1ABC"));

    t.prompt().expectTell(QStringLiteral("Module: 'ParseSpotsTALLOWIN '"));
    // The 3 leaves the last row with its stamp, call and place only, so the parse fails when it
    // looks for the frequency.
    EXPECT_FALSE(pages->ParseSpotsTALLOWIN(QString::fromUtf8(tallowinPage(threeSpots(), 3))));
    EXPECT_EQ(spots().Count(), 0);
    EXPECT_EQ(working.SpotNumber(), 3);
    EXPECT_EQ(working.SpotDate(), QStringLiteral("2026-12-13"));
    EXPECT_EQ(working.SpotTime(), QStringLiteral("08:40"));
    EXPECT_EQ(working.Calls(), QStringLiteral("N3GHI"));
    EXPECT_EQ(working.CountyState(), QStringLiteral("Montgomery, MD"));
    // From here on the values are those of the second row, the last one that got as far as its
    // frequency: 14.074 with FT8 in the place, spotted by KD4XYZ. The fields above come from the
    // third row.
    EXPECT_EQ(working.Frequency(), QStringLiteral("14074."));
    EXPECT_EQ(working.Mode(), QStringLiteral("FT8"));
    EXPECT_EQ(working.Spotter(), QStringLiteral("KD4XYZ"));
}

// A marker is found as the page writes it, in any case, a long s for an s included.
TEST_F(SpotPagesTest, SecondSiteMarkersAreFoundInAnyCase)
{
    QString text = QString::fromUtf8(orsemayPage(orsemayRows(threeSpots())));
    // U+017F is the long s, which has S as its capital, so a search that folds case by Unicode
    // rules finds the marker while one for ASCII letters alone would miss it.
    text.replace(QStringLiteral("spotter.php?Spotter=W2DEF"), QStringLiteral("spotter.php?\u017FPOTTER=W2DEF"));
    text.replace(QStringLiteral("lookup.php?call=N3GHI"), QStringLiteral("lookup.php?CALL=N3GHI"));
    ASSERT_TRUE(pages->ParseSpotsORSEMAY(text));
    ASSERT_EQ(spots().Count(), 3);
    EXPECT_EQ(spots().Item(1)->Spotter(), QStringLiteral("W2DEF"));
    EXPECT_EQ(spots().Item(3)->Calls(), QStringLiteral("N3GHI"));
}

// A text with references and the same text as it must read after one pass.
struct EntityCase {
    const char* text;
    const char* decoded;
};

TEST(SpotCells, CharacterReferencesAreDecodedOnceAndOnlyWhenKnown)
{
    // "&amp;amp;" gives "&amp;", since the result is not decoded again. References that name no
    // usable character stay as written: zero, the surrogate D800, and 110000, which lies past the
    // last code point 10FFFF. "AT&T" has no semicolon and "a & b;" has a blank after the sign, so
    // neither is a reference.
    const EntityCase cases[] = {
        {"Lewis &amp; Clark", "Lewis & Clark"}, {"O&#x27;Brien", "O'Brien"},  {"O&#39;Brien", "O'Brien"},
        {"O&apos;Brien", "O'Brien"},            {"A&nbsp;B", "A B"},           {"&lt;b&gt;", "<b>"},
        {"&quot;X&quot;", "\"X\""},             {"&AMP;", "&"},                {"AT&T", "AT&T"},
        {"&amp;amp;", "&amp;"},                 {"&unknown;", "&unknown;"},    {"&#0;", "&#0;"},
        {"&#xD800;", "&#xD800;"},               {"&#x110000;", "&#x110000;"}, {"&#xE9;", "\xc3\xa9"},
        {"&#128251;", "\xf0\x9f\x93\xbb"},     {"a & b;", "a & b;"},          {"&", "&"},
        {"&#;", "&#;"},                          {"&#x;", "&#x;"},
    };
    for (const EntityCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SpotPages::DecodeEntities(QString::fromUtf8(c.text)), QString::fromUtf8(c.decoded));
    }
}

// GetTableCell works on the caller's text: it returns the cell and removes everything up to and
// including "</td>", so repeated calls walk along a row. An empty cell gives an empty string,
// while no cell gives nullopt and must leave the text as it was.
TEST(SpotCells, TableCellIsReadAndCutOnlyWhenThere)
{
    QString text = QStringLiteral("x<td>a</td><td></td>tail");
    // The "x" before the cell is thrown away together with it, as the text left over shows.
    EXPECT_EQ(SpotPages::GetTableCell(text), QStringLiteral("a"));
    EXPECT_EQ(text, QStringLiteral("<td></td>tail"));
    EXPECT_EQ(SpotPages::GetTableCell(text), QString());
    EXPECT_EQ(text, QStringLiteral("tail"));
    EXPECT_EQ(SpotPages::GetTableCell(text), std::nullopt);
    // The first "</td>" stands before the first "<td>". That counts as no cell, even though a
    // whole one follows, and nothing is cut off.
    QString closedFirst = QStringLiteral("a</td><td>b</td>");
    EXPECT_EQ(SpotPages::GetTableCell(closedFirst), std::nullopt);
    EXPECT_EQ(closedFirst, QStringLiteral("a</td><td>b</td>"));
}

// One cell to be found in a longer text, what stands before it, and the value that must be read
// from it.
struct MarkerPlaceCase {
    const char* name;
    const char* before; // what stands before the cell, padded in front from none to many characters
    const char* cell;   // the cell, its value written as %1
    const char* field;  // the second-site field read, or none for a plain table cell
    const char* value;
    // Null in most cases, which means the cell holds the value exactly as it is read; the link-end
    // cases need the two to differ.
    const char* written = nullptr; // the value as the cell writes it, when not as read
};

// A cell is found wherever it stands in the text (at the start, in the middle of a stretch the
// search takes in at once, at the very end), its tags in any case and after tags that look like
// them, and the text is cut after it as the page reader cuts it.
TEST(SpotCells, CellsAreFoundAtEveryPlaceAndInAnyCase)
{
    // The text before a cell often holds a near miss, such as "spotte=" or "spotted=" before the
    // real "Spotter=", so a search that compares only some of the letters stops too early. In the
    // short cells a link end is dropped from the value: "-</A>13" is read as "-13".
    const MarkerPlaceCase cases[] = {
        {"PlainCell", "", "<td>%1</td>", nullptr, "W2DEF"},
        {"CellInCapitals", "", "<TD>%1</Td>", nullptr, "W2DEF"},
        {"EmptyCell", "", "<td>%1</td>", nullptr, ""},
        {"AfterTagsLikeTheEnd", "</tb></t d><tr>", "<td>%1</td>", nullptr, "W2DEF"},
        {"TagsInsideTheCell", "", "<td>%1</td>", nullptr, "<b>W2DEF</b></tx>"},
        {"LettersBeyondAscii", "\xc3\xb1</\xc3\xb1d>", "<td>%1</td>", nullptr, "Do\xc3\xb1" "a Ana, NM"},
        {"Spotter", "<a href=x.php?", "<td><a href=spotter.php?Spotter=%1>%1</a></td>", "Spotter=", "W2DEF"},
        {"SpotterInCapitalsAfterOtherParameters", "<a href=x.php?a=1&spotte=2&", "<td><a href=spotter.php?SPOTTER=%1>%1</a></td>",
         "Spotter=", "W2DEF"},
        {"SpotterAfterAParameterAlikeAtBothEnds", "<a href=x.php?spotted=1&", "<td><a href=spotter.php?Spotter=%1>%1</a></td>",
         "Spotter=", "W2DEF"},
        {"SpotterWithALongS", "", "<td><a href=spotter.php?\xc5\xbfpotter=%1>%1</a></td>", "Spotter=", "W2DEF"},
        {"Frequency", "fqmin=1&", "<td><a href=band.php?FqMax=7.188&fqmin=0>%1</a></td>", "fqmax=", "7.188"},
        {"Call", "<a href=x.php?cal=1>", "<td><a href=lookup.php?Call=%1>%1</a></td>", "call=", "K1ABC"},
        {"Date", "</t d>", "<td>%1</TD>", "Date", "2026-12-13"},
        {"ShortDateWithALinkEnd", "", "<td>%1</td>", "Date", "-13", "-</A>13"},
        {"ShortPlaceWithALinkEnd", "", "<td>%1</td>", "County", "Ada", "A</a>da"},
    };
    for (const MarkerPlaceCase& c : cases) {
        const QString value = QString::fromUtf8(c.value);
        // The replacement fills every %1, so in the linked cells the value stands both in the
        // address and in the link's text.
        const QString cell = QString::fromUtf8(c.cell).replace(QStringLiteral("%1"), c.written ? QString::fromUtf8(c.written) : value);
        // 20 paddings with 4 endings make 80 texts for each case, moving the cell through the text
        // one character at a time.
        for (int padding = 0; padding <= 19; ++padding) {
            // What follows the cell matters too: nothing at all puts the end tag at the very end
            // of the text, and another cell must not be touched or read in place of the first.
            for (const QString& after : {QString(), QStringLiteral("z"), QStringLiteral("<td>rest</td>"), QString(13, QLatin1Char('z'))}) {
                SCOPED_TRACE(std::string(c.name) + " after " + std::to_string(padding) + " characters, followed by '" + after.toStdString() + "'");
                QString text = QString(padding, QLatin1Char('x')) + QString::fromUtf8(c.before) + cell + after;
                // A null field name selects the plain cell reader. Both readers shorten text
                // itself, which the check against after relies on.
                const std::optional<QString> read = c.field ? SpotPages::GetORSEMAYField(text, QString::fromUtf8(c.field)) : SpotPages::GetTableCell(text);
                // nullopt does not equal an empty string, so the case with the empty cell also
                // tells "found but empty" from "not found".
                ASSERT_EQ(read, value);
                EXPECT_EQ(text, after);
            }
        }
    }
}

} // namespace

} // namespace spot_pages_test
