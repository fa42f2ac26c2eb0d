// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunsFixture.h"
#include "runs/LogViews.h"
#include "runs/TempLogTable.h"
#include "core/Session.h"
#include "platform/NullProgressReporter.h"
#include "platform/RecordSet.h"
#include "support/FixtureBuilder.h"

namespace log_views_test {

namespace {

using Ids = FixtureBuilder::Ids;

// Checks the log views and the temporary log table against a test log, with the clock held at 15
// June 2024. A request goes through a new LogViews object on each run, so whatever a later step
// reads back comes from the result, from the view state kept in the fixture, or from the session's
// logging state and list. One parameterized suite covers the texts of views on an empty log, and
// another covers the check of a To date against a From date. The last tests fill the temporary
// table from the log and read its rows back with SQL.
class LogViewsTest : public RunsFixture
{
protected:
    LogViewState state;
    LogViewResult run(const LogViewRequest& r) { return LogViews(session()).run(r, state); }
};

struct ViewCase
{
    const char* name;
    LogViewRequest request;
    const char* caption;
    const char* description;
    // The value reportSwitch must hold after the run; of the cases below, only those spanning a
    // range of dates set it.
    bool grouped;
    const char* emptyMessage;
};

class LogViewTexts : public LogViewsTest, public ::testing::WithParamInterface<ViewCase>
{
};

LogViewRequest request(LogViewRequest::Kind kind)
{
    LogViewRequest r;
    r.kind = kind;
    return r;
}

// The fake clock stands at 15 June 2024; the log is empty.
TEST_P(LogViewTexts, DescribeTheViewAndTellWhenItIsEmpty)
{
    const ViewCase& c = GetParam();
    // Starts the switch at the opposite of the expected value, so the check after the run passes
    // only if the run itself wrote it.
    LoggingState::of(session()).reportSwitch = !c.grouped;
    // Today's query tells the user itself.
    if (c.request.kind == LogViewRequest::Today)
        t.prompt().expectTell(QStringLiteral("No Records For: 06/15/2024"));
    const LogViewResult result = run(c.request);
    EXPECT_EQ(result.count, 0);
    EXPECT_EQ(state.viewCaption, QString::fromUtf8(c.caption));
    EXPECT_EQ(state.exportDescription, QString::fromUtf8(c.description));
    EXPECT_EQ(LoggingState::of(session()).logTypeText, QString::fromUtf8(c.caption));
    EXPECT_EQ(LoggingState::of(session()).reportSwitch, c.grouped);
    // Empty for Today, whose message goes to the prompt instead of into the result.
    EXPECT_EQ(result.emptyMessage, QString::fromUtf8(c.emptyMessage));
}

// Sets a band and mode that a view either applies or ignores; the descriptions show which, "Band:
// 20" for Call but "Band: All" for Last90Days.
LogViewRequest withFilters(LogViewRequest r)
{
    r.band = QStringLiteral("20");
    r.mode = QStringLiteral("CW");
    return r;
}

LogViewRequest callRequest()
{
    LogViewRequest r = withFilters(request(LogViewRequest::Call));
    r.call = QStringLiteral("W2DEF");
    return r;
}

LogViewRequest dateRequest()
{
    LogViewRequest r = request(LogViewRequest::Date);
    // The date and its typed text differ in form on purpose: the caption is built from the date
    // (11/07/19), while the empty message quotes the text as typed (11/7/2019).
    r.date = QDate(2019, 11, 7);
    r.dateText = QStringLiteral("11/7/2019");
    return r;
}

LogViewRequest countyRequest()
{
    LogViewRequest r = request(LogViewRequest::County);
    r.state = QStringLiteral("IA");
    r.countyId = Ids::IaOBrien;
    // The apostrophe must reach both the caption and the empty message undoubled.
    r.countyName = QStringLiteral("O'Brien");
    return r;
}

LogViewRequest rangeRequest()
{
    LogViewRequest r = request(LogViewRequest::FromToDate);
    r.date = QDate(2024, 1, 1);
    r.toDate = QDate(2024, 2, 1);
    r.dateText = QStringLiteral("1/1/2024");
    r.toDateText = QStringLiteral("2/1/2024");
    return r;
}

LogViewRequest stateRequest()
{
    LogViewRequest r = request(LogViewRequest::State);
    r.state = QStringLiteral("SD");
    return r;
}

// Ranges count back from the fake clock: 90 days before 15 June 2024 is 17 March, and the year to
// date starts on 1 January. The first field of each case becomes the test's name, so it must be
// unique and hold no blanks.
INSTANTIATE_TEST_SUITE_P(
    Views, LogViewTexts,
    ::testing::Values(
        ViewCase{"Today", request(LogViewRequest::Today), "06/15/24", "View By Today's QSO's: 06/15/24\nBand: All\nMode: All", false, ""},
        ViewCase{"Date", dateRequest(), "11/07/19", "View By Date: 11/07/19\nBand: All\nMode: All", false, "No Records For: '11/7/2019'"},
        ViewCase{"Call", callRequest(), "W2DEF", "Log by Call: W2DEF\nBand: 20\nMode: CW", false, "No Records For: 'W2DEF'"},
        ViewCase{"State", stateRequest(), "SD", "View By: SD\nBand: All\nMode: All", false, "No Records For: 'SD'"},
        ViewCase{"County", countyRequest(), "O'Brien, IA", "View By County: O'Brien, IA\nBand: All\nMode: All", false,
                 "No Records For: 'O'Brien'"},
        ViewCase{"FromToDate", rangeRequest(), "01/01/24 thru: 02/01/24", "View By Starting Date: 01/01/24 thru: 02/01/24\nBand: All\nMode: All",
                 true, "No Records Between '1/1/2024' And '2/1/2024'"},
        // The views without a request frame take no filter and say so.
        ViewCase{"Last90Days", withFilters(request(LogViewRequest::Last90Days)), "03/17/24 thru: 06/15/24",
                 "View By Last 90 Days: 03/17/24 thru: 06/15/24\nBand: All\nMode: All", true, "No Records For The Last 90 Days"},
        ViewCase{"YearToDate", withFilters(request(LogViewRequest::YearToDate)), "01/01/24 thru: 06/15/24",
                 "View By Year To Date: 01/01/24 thru: 06/15/24\nBand: All\nMode: All", true, "No Records Since:  '1/1/2024'"}),
    [](const ::testing::TestParamInfo<ViewCase>& info) { return std::string(info.param.name); });

TEST_F(LogViewsTest, ViewsListTheirQsosAndTypedTextStaysAValue)
{
    add({.call = QStringLiteral("W2DEF"), .band = QStringLiteral("20")});
    add({.call = QStringLiteral("W2DEF"), .time = QStringLiteral("1300"), .band = QStringLiteral("40")});
    add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .county = Ids::IaOBrien, .date = QDate(2024, 1, 2),
         .myCounty = Ids::VaFairfax});

    LogViewRequest byCall = callRequest();
    // With the mode opened up, band 20 still leaves out the 40 meter QSO, so one of the two W2DEF
    // QSOs is found; opening the band as well finds both.
    byCall.mode = QStringLiteral("All");
    EXPECT_EQ(run(byCall).count, 1);
    byCall.band = QStringLiteral("All");
    EXPECT_EQ(run(byCall).count, 2);
    // Pasted into the SQL text, this would make the condition true for every row. A count of 0
    // shows it was compared as a plain call.
    byCall.call = QStringLiteral("W2DEF' OR '1'='1");
    const LogViewResult none = run(byCall);
    EXPECT_EQ(none.count, 0);
    EXPECT_EQ(none.emptyMessage, QStringLiteral("No Records For: 'W2DEF' OR '1'='1'"));

    // His county or my county.
    LogViewRequest county = countyRequest();
    EXPECT_EQ(run(county).count, 1);
    EXPECT_EQ(list().Item(0)->LogCall(), QStringLiteral("N3GHI"));
    // The two W2DEF QSOs match on my county, while N3GHI, found just before by his county, drops
    // out because its own county is set to Fairfax.
    county.myCounty = true;
    EXPECT_EQ(run(county).count, 2);

    EXPECT_EQ(run(request(LogViewRequest::Today)).count, 2);
    // The 40 meter QSO is counted although the request asks for band 20, so the filter is ignored.
    // N3GHI, on 2 January, falls before 17 March and joins only in the year to date, making 3.
    EXPECT_EQ(run(withFilters(request(LogViewRequest::Last90Days))).count, 2);
    EXPECT_EQ(run(withFilters(request(LogViewRequest::YearToDate))).count, 3);
    EXPECT_EQ(run(rangeRequest()).count, 1);
}

struct ToDateCase
{
    const char* name;
    const char* format;
    const char* from;
    const char* to;
    const char* error;
};

class ToDateCheck : public ::testing::TestWithParam<ToDateCase>
{
};

// Today is passed in as 15 June 2024, so the Future case doesn't depend on the real clock.
TEST_P(ToDateCheck, NamesBothDatesWhenToIsBeforeFrom)
{
    const ToDateCase& c = GetParam();
    EXPECT_EQ(LogViews::toDateError(QString::fromUtf8(c.from), QString::fromUtf8(c.to), QString::fromUtf8(c.format), QDate(2024, 6, 15)),
              QString::fromUtf8(c.error));
}

// The format decides the order: 2/1/2024 to 1/5/2024 is 1 February to 5 January when the month
// comes first, an error, but 2 January to 1 May when the day does. With two-digit years, 99 must
// fall before 00 for the case to pass. An empty To date gives no error.
INSTANTIATE_TEST_SUITE_P(
    Cases, ToDateCheck,
    ::testing::Values(ToDateCase{"ToAfterFrom", "MM/DD/YY", "1/5/2024", "2/1/2024", ""},
                      ToDateCase{"SameDay", "MM/DD/YY", "1/5/2024", "1/5/2024", ""},
                      ToDateCase{"ToBeforeFrom", "MM/DD/YY", "2/1/2024", "1/5/2024", "To Date: '1/5/2024' is less than From Date: '2/1/2024'"},
                      ToDateCase{"DayFirst", "DD/MM/YY", "2/1/2024", "1/5/2024", ""},
                      ToDateCase{"DayFirstBefore", "DD/MM/YY", "1/5/2024", "2/1/2024", "To Date: '2/1/2024' is less than From Date: '1/5/2024'"},
                      ToDateCase{"TwoDigitYears", "MM/DD/YY", "12/31/99", "1/1/00", ""},
                      ToDateCase{"Invalid", "MM/DD/YY", "1/5/2024", "13/1/2024", "Invalid To Date: '13/1/2024'"},
                      ToDateCase{"Future", "MM/DD/YY", "1/5/2024", "7/1/2024", "Invalid To Date: '7/1/2024'"},
                      ToDateCase{"Empty", "MM/DD/YY", "1/5/2024", "", ""}),
    [](const ::testing::TestParamInfo<ToDateCase>& info) { return std::string(info.param.name); });

class TempLog : public RunsFixture
{
protected:
    QList<QStringList> tableRows()
    {
        QList<QStringList> rows;
        // The typeof column tells a NULL his RST from an empty text, since both turn into an empty
        // string when read into the row.
        RecordSet rs = db().query(QStringLiteral("SELECT [Call], [County], [My County], [Date], [Time], [Band], [My RST], [His RST], "
                                                 "[Frequency], [Big Rig], typeof([His RST]) FROM [Temp - Log] ORDER BY rowid"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            QStringList row;
            // The bound must match the number of columns selected above.
            for (int i = 0; i < 11; ++i)
                row << rs.value(i).toString();
            rows << row;
        }
        return rows;
    }
};

TEST_F(TempLog, TwoFillsLeaveTheSameRowsWithApostrophesOnceAndAnEmptyRstAsNull)
{
    add({.county = Ids::IaOBrien, .date = QDate(2024, 3, 1), .band = QStringLiteral("70")});
    addWithoutHisRst({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .date = QDate(2024, 3, 2)});
    NullProgressReporter progress;
    EXPECT_EQ(TempLogTable(session()).Fill(fullLog(), &progress), 2);
    const QList<QStringList> first = tableRows();
    // The second fill must replace the rows of the first: appending would leave four, and the
    // comparison with the first reading would fail.
    EXPECT_EQ(TempLogTable(session()).Fill(fullLog()), 2);
    EXPECT_EQ(tableRows(), first);
    ASSERT_EQ(first.size(), 2);
    // The later QSO, of 2 March, comes first although it was added second.
    EXPECT_EQ(first[0], (QStringList{QStringLiteral("N3GHI"), QStringLiteral("VA Fairfax"), QStringLiteral("IA O'Brien"),
                                     QStringLiteral("2024-03-02"), QStringLiteral("12:00"), QStringLiteral("20"), QStringLiteral("59"),
                                     QString(), QStringLiteral("14.336"), QStringLiteral("N/A"), QStringLiteral("null")}));
    EXPECT_EQ(first[1][1], QStringLiteral("IA O'Brien"));
    // Band 70 is written to the table as 70CM, while 20 in the other row stays as it is.
    EXPECT_EQ(first[1][5], QStringLiteral("70CM"));
}

TEST_F(TempLog, AnEmptyListEmptiesTheTable)
{
    // Puts a row in the table first, so that finding it empty at the end proves the fill with an
    // empty list cleared it.
    add({});
    TempLogTable(session()).Fill(fullLog());
    colQSO empty;
    EXPECT_EQ(TempLogTable(session()).Fill(empty), 0);
    EXPECT_TRUE(tableRows().isEmpty());
}

} // namespace

} // namespace log_views_test
