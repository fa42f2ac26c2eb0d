// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "platform/HttpClient.h"
#include "shell/ClubServer.h"
#include "shell/VersionCheck.h"
#include "support/LocalHttpServer.h"
#include "support/TestParamName.h"
#include "support/TestSession.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <gtest/gtest.h>

namespace version_check_test {

namespace {

using Response = LocalHttpServer::Response;

// Tests the club's version check from the bottom up: the comparison of two version texts, the
// search for the wanted cell in a page, and the whole fetch with its messages. The first two are
// tables of strings run through static functions. The fetch tests share a fixture whose session
// points at a local HTTP server, so the page, or the message to expect, has to be set before
// GetVersionNumbers is called. The failure table reuses that fixture by inheritance.
struct NewerCase
{
    const char* own;
    const char* latest;
    // Decides how slashed dates read: under DD/MM/YY, 02/03/19 is 2 March and 03/02/19 is 3
    // February, so the second is not newer.
    const char* dateFormat;
    bool newer;
};

class IsNewerVersion : public ::testing::TestWithParam<NewerCase>
{
};

TEST_P(IsNewerVersion, ComparesAsTheTextsAsk)
{
    const NewerCase& c = GetParam();
    EXPECT_EQ(VersionCheck::IsNewerVersion(QString::fromUtf8(c.own), QString::fromUtf8(c.latest), QString::fromUtf8(c.dateFormat)),
              c.newer)
        << c.own << " / " << c.latest;
}

// Two-digit years must cross the century: 12/31/99 is older than 01/01/00. A missing component
// counts as zero, so 1.2 equals 1.2.0. 1.2.a is older than 1.2.B although 'a' sorts after 'B' by
// character code, so letter case must not count. An unknown own version wins over an empty latest
// one.
INSTANTIATE_TEST_SUITE_P(
    Versions, IsNewerVersion,
    ::testing::Values(
        // Dates, in the user's order of day and month.
        NewerCase{"11/01/19", "12/01/19", "MM/DD/YY", true}, NewerCase{"12/01/19", "11/01/19", "MM/DD/YY", false},
        NewerCase{"12/01/19", "12/01/19", "MM/DD/YY", false}, NewerCase{"02/03/19", "03/02/19", "DD/MM/YY", false},
        NewerCase{"03/02/19", "02/03/19", "DD/MM/YY", true}, NewerCase{"12/31/99", "01/01/00", "MM/DD/YY", true},
        NewerCase{"11/01/2019", "12/01/19", "MM/DD/YY", true}, NewerCase{"2019-11-01", "12/01/19", "MM/DD/YY", true},
        NewerCase{"12/01/19", "not/a/date", "MM/DD/YY", false},
        // Versions, numerically per component.
        NewerCase{"1.2.3", "1.2.4", "MM/DD/YY", true}, NewerCase{"1.9.0", "1.10.0", "MM/DD/YY", true},
        NewerCase{"1.10.0", "1.9.0", "MM/DD/YY", false}, NewerCase{"1.2.3", "1.2.3", "MM/DD/YY", false},
        NewerCase{"1.2", "1.2.0", "MM/DD/YY", false}, NewerCase{"1.2", "1.2.1", "MM/DD/YY", true},
        NewerCase{"2.0.0", "10.0.0", "MM/DD/YY", true}, NewerCase{"1.2.a", "1.2.B", "MM/DD/YY", true},
        // Unknown or empty own versions always want the latest; an empty latest is no update.
        NewerCase{"unknown", "", "MM/DD/YY", true}, NewerCase{"Unknown", "1.0.0", "MM/DD/YY", true},
        NewerCase{"  ", "1.0.0", "MM/DD/YY", true}, NewerCase{"1.2.3", "", "MM/DD/YY", false}),
    [](const ::testing::TestParamInfo<NewerCase>& info) {
        // The index keeps the names unique, as gtest demands, even where two cases' texts come out
        // alike.
        return TestParamName(QStringLiteral("%1_%2_%3").arg(info.index).arg(QString::fromUtf8(info.param.own), QString::fromUtf8(info.param.latest)));
    });

struct PageCase
{
    const char* name;
    const char* page;
    const char* cell; // nullptr: no cell
};

class MasterCell : public ::testing::TestWithParam<PageCase>
{
};

TEST_P(MasterCell, IsTheFirstCellAfterTheWordMaster)
{
    const auto cell = VersionCheck::MasterCellOf(QString::fromUtf8(GetParam().page));
    if (GetParam().cell) {
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(*cell, QString::fromUtf8(GetParam().cell));
    } else {
        EXPECT_FALSE(cell.has_value());
    }
}

// The cell before the word is passed over and attributes in the tag are allowed. Without the word
// the page's first cell counts; a cell that never closes gives nothing rather than the rest of the
// page.
INSTANTIATE_TEST_SUITE_P(
    Pages, MasterCell,
    ::testing::Values(
        PageCase{"Fixture", "<table><tr><td>Program</td><td>1.2.3</td></tr><tr><td>Master</td><td align=\"c\">11/28/26</td></tr></table>",
                 "11/28/26"},
        PageCase{"AnyCase", "<TABLE><TR><TD>MASTER</TD><TD>12/01/26</TD></TR>", "12/01/26"},
        PageCase{"NoMasterWord", "<table><tr><td>first</td><td>second</td></tr></table>", "first"},
        PageCase{"Empty", "", nullptr}, PageCase{"NeverCloses", "<p>Master</p><td>12/01/26", nullptr}),
    [](const ::testing::TestParamInfo<PageCase>& info) { return std::string(info.param.name); });

class GetVersionNumbers : public ::testing::Test
{
protected:
    TestSession ts;
    LocalHttpServer server;
    QNetworkAccessManager manager;
    // Holds a pointer to the manager, so it is declared after it and destroyed before it.
    HttpClient client{&manager};

    GetVersionNumbers()
    {
        clearProgramEnd();
        // Keeps a proxy set on the machine from taking the requests meant for the local server.
        manager.setProxy(QNetworkProxy::NoProxy);
        ClubServer::setAddress(ts.settings(), server.url(QString()));
    }
};

TEST_F(GetVersionNumbers, TheFixturePageGivesTheMasterCaption)
{
    server.setResponse(QStringLiteral("/mdb/versions.html"),
                       Response::page("<html><table><tr><td>Master</td><td>11/28/26</td></tr></table></html>"));
    EXPECT_EQ(VersionCheck::GetVersionNumbers(ts.session(), client, VersionCheck::Caller::OtherScreen),
              std::optional<QString>(QStringLiteral("Master - 11/28/26")));
}

struct FailureCase
{
    const char* name;
    const char* body;
    int status;
    VersionCheck::Caller caller;
    const char* message; // nullptr: nothing shown
};

// The fixture is already a gtest Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class VersionPageFailure : public GetVersionNumbers, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(VersionPageFailure, TellsTheUserAsTheCallerAsks)
{
    const FailureCase& c = GetParam();
    server.setResponse(QStringLiteral("/mdb/versions.html"), Response::page(c.body, c.status));
    // The message comes up during the call, so it has to be expected beforehand.
    if (c.message)
        ts.prompt().expectTell(QString::fromUtf8(c.message));
    EXPECT_FALSE(VersionCheck::GetVersionNumbers(ts.session(), client, c.caller).has_value());
    ts.prompt().verify();
}

// A page without a usable cell is told to both callers, but a 404 only to the other screens; the
// main window stays silent.
INSTANTIATE_TEST_SUITE_P(
    Failures, VersionPageFailure,
    ::testing::Values(
        FailureCase{"EmptyPage", "", 200, VersionCheck::Caller::OtherScreen, "Error: 5\r\nInternet connection Failed!\r\nInternet Off Line or \r\nWeb Site is down???"},
        FailureCase{"NoClosingCell", "Master <td>11/28/26", 200, VersionCheck::Caller::OtherScreen, "Internet connection Failed!"},
        FailureCase{"EmptyPageFromMainWindow", "", 200, VersionCheck::Caller::MainWindow, "Error: 5"},
        FailureCase{"MissingPage", "gone", 404, VersionCheck::Caller::OtherScreen, "Error: The server answered 404"},
        FailureCase{"MissingPageFromMainWindow", "gone", 404, VersionCheck::Caller::MainWindow, nullptr}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

// Works without the fixture, so no server address is set. Even the caller that is told of a 404
// then gets an empty result and no message.
TEST(GetVersionNumbersWithoutServer, AsksNothingAndSaysNothing)
{
    TestSession ts;
    QNetworkAccessManager manager;
    HttpClient client(&manager);
    EXPECT_FALSE(VersionCheck::GetVersionNumbers(ts.session(), client, VersionCheck::Caller::OtherScreen).has_value());
    EXPECT_TRUE(ts.prompt().shown().isEmpty());
}

} // namespace

} // namespace version_check_test
