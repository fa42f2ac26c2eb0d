// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "core/Session.h"
#include "core/clsError.h"
#include "core/clsErrorHandler.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestSession.h"

#include <gtest/gtest.h>

namespace error_handler_test {

namespace {

// Pins the wording and behaviour of the error reporter and of the problem records kept in a log.
// Each test works on its own TestSession: it fills the reporter through setters, scripts the
// prompt with expectTell and a piece of the text to come, lets the reporter show its box, and then
// reads that box back from shown(). The reporter keeps state between calls, so one test runs
// several reports in a row to see what is cleared and what stays. The last part writes problem
// rows into a small log database and reads them back with SQL.
const QString TeamLines = QStringLiteral("Please Report The Information Above To A Member Of The Vurida\r\n"
                                         "Team Plus Describe The Exact Sequence Of Events Leading Up\r\n"
                                         "To The Error.  A Screen Shot Would Also Be Very Helpful.\r\n\r\n");

// ---------------------------------------------------------------------------------------------
// The standard error box

struct CodeBoxCase {
    const char* name;
    // Only a number above zero counts as a current error. With 0 or -5 the heading becomes "A
    // Problem Has Occurred" and the description is left out, even when one was given.
    int errorNumber;
    const char* description;
    // 0 stands for an unknown line and gives the "Not Available" text; 7 or 120 is printed as it
    // is.
    int lineNumber;
    bool fixAttempted;
    bool reportToTeam;
    // An empty text leaves out the whole special section, its heading included.
    const char* special;
    QString expected;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name in a
// failure, where it would otherwise dump the bytes of the struct.
void PrintTo(const CodeBoxCase& c, std::ostream* os) { *os << c.name; }

class CodeErrorBox : public ::testing::TestWithParam<CodeBoxCase>
{
protected:
    TestSession ts;
};

// Compares the whole text, so a changed blank, line break or order of the parts fails here, not
// just a changed word.
TEST_P(CodeErrorBox, ShowsTheExactText)
{
    const CodeBoxCase& c = GetParam();
    clsErrorHandler& reporter = ts.session().errorHandler();
    // Set to a value other than the expected title, to show that this box keeps its own fixed
    // title and does not take the application's.
    ts.session().setAppTitle(QStringLiteral("Vurida - K1ABC"));
    reporter.setModuleName(QStringLiteral("CreateQuery"));
    reporter.setCurrentError(c.errorNumber, QString::fromUtf8(c.description));
    reporter.setLineNumber(c.lineNumber);
    reporter.setErrorFixAttempted(c.fixAttempted);
    reporter.setReportToTeam(c.reportToTeam);
    reporter.setSpecialMessage(QString::fromUtf8(c.special));
    // Scripted before the report, because the box is answered while ReportCodeError runs. The
    // module name is part of the text in both forms of the heading, so this one piece fits all
    // cases.
    ts.prompt().expectTell(QStringLiteral("CreateQuery"));

    reporter.ReportCodeError();

    // Has to stop the test when it fails: first() on an empty list is not allowed.
    ASSERT_EQ(ts.prompt().shown().size(), 1);
    const auto& box = ts.prompt().shown().first();
    EXPECT_EQ(box.text, c.expected);
    EXPECT_EQ(box.title, QStringLiteral("Vurida Standard Error Message"));
    EXPECT_EQ(box.icon, Prompt::Icon::Information);
    EXPECT_EQ(box.buttons, Prompt::Buttons::Ok);
}

// The text is put together in a fixed order: heading, description, line number, fix, team lines,
// special message. For "Everything", 53 is above zero and gives the number heading and the
// description, 40 gives the line, and the two flags and the message add the last three parts. The
// blank before the closing quote of the module name belongs to the text.
INSTANTIATE_TEST_SUITE_P(
    Cases, CodeErrorBox,
    ::testing::Values(
        CodeBoxCase{"NoCurrentErrorNoLine", 0, "", 0, false, false, "",
                    QStringLiteral("A Problem Has Occurred In Module: 'CreateQuery '\r\n"
                                   "         (Error Line Number Not Available)\r\n\r\n"
                                   "No Fix Was Attempted\r\n\r\n")},
        CodeBoxCase{"NegativeNumberCountsAsNoError", -5, "ignored", 0, false, false, "",
                    QStringLiteral("A Problem Has Occurred In Module: 'CreateQuery '\r\n"
                                   "         (Error Line Number Not Available)\r\n\r\n"
                                   "No Fix Was Attempted\r\n\r\n")},
        CodeBoxCase{"ErrorWithLineAndFix", 3021, "No current record.", 120, true, false, "",
                    QStringLiteral("Error Number 3021 Has Occurred In Module: 'CreateQuery '\r\n"
                                   "Error Description: 'No current record.'\r\n"
                                   "Error Occurred In Line Number: 120\r\n\r\n"
                                   "A Fix Was Attempted - (NOT Successfull).\r\n\r\n")},
        CodeBoxCase{"ReportToTeam", 5, "Invalid procedure call", 0, false, true, "",
                    QStringLiteral("Error Number 5 Has Occurred In Module: 'CreateQuery '\r\n"
                                   "Error Description: 'Invalid procedure call'\r\n"
                                   "         (Error Line Number Not Available)\r\n\r\n"
                                   "No Fix Was Attempted\r\n\r\n")
                        + TeamLines},
        CodeBoxCase{"SpecialMessage", 0, "", 7, false, false, "Close the other program first.",
                    QStringLiteral("A Problem Has Occurred In Module: 'CreateQuery '\r\n"
                                   "Error Occurred In Line Number: 7\r\n\r\n"
                                   "No Fix Was Attempted\r\n\r\n"
                                   "==> Special Message For This Error/Problem <==\r\n\r\n"
                                   "Close the other program first.")},
        CodeBoxCase{"Everything", 53, "File not found", 40, true, true, "Download the master again.",
                    QStringLiteral("Error Number 53 Has Occurred In Module: 'CreateQuery '\r\n"
                                   "Error Description: 'File not found'\r\n"
                                   "Error Occurred In Line Number: 40\r\n\r\n"
                                   "A Fix Was Attempted - (NOT Successfull).\r\n\r\n")
                        + TeamLines
                        + QStringLiteral("==> Special Message For This Error/Problem <==\r\n\r\n"
                                         "Download the master again.")}),
    [](const ::testing::TestParamInfo<CodeBoxCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------------------------
// The user box

struct UserBoxCase {
    const char* name;
    int errorNumber;
    // Goes at the very end of the box. It may hold its own line breaks, which must be CR LF like
    // the rest of the text.
    const char* message;
};

void PrintTo(const UserBoxCase& c, std::ostream* os) { *os << c.name; }

class UserErrorBox : public ::testing::TestWithParam<UserBoxCase>
{
protected:
    TestSession ts;
};

// Unlike the standard box, this one takes the application title, has no icon, and shows the number
// even when it is 0.
TEST_P(UserErrorBox, ShowsTheExactTextUnderTheApplicationTitle)
{
    const UserBoxCase& c = GetParam();
    ts.session().setAppTitle(QStringLiteral("Vurida - K1ABC"));
    clsErrorHandler& reporter = ts.session().errorHandler();
    reporter.setModuleName(QStringLiteral("GetHTMLFromURL"));
    // The description is given but is not in the expected text: the user box shows the number
    // alone and leaves the explaining to the user message.
    reporter.setCurrentError(c.errorNumber, QStringLiteral("Some description"));
    reporter.setMessageUserError(QString::fromUtf8(c.message));
    ts.prompt().expectTell(QStringLiteral("GetHTMLFromURL"));

    reporter.ReportUserError();

    ASSERT_EQ(ts.prompt().shown().size(), 1);
    const auto& box = ts.prompt().shown().first();
    // The first arg() fills %1. The second takes version and message together and fills %2 and %3
    // in one pass, so a percent sign with a digit inside the message would not be taken for a
    // place to fill.
    EXPECT_EQ(box.text, QStringLiteral("Error: %1 Occured in\r\n\r\nModule Name: GetHTMLFromURL\r\n\r\nVersion: %2\r\n\r\n%3")
                            .arg(c.errorNumber)
                            .arg(AppVersion::text(), QString::fromUtf8(c.message)));
    EXPECT_EQ(box.title, QStringLiteral("Vurida - K1ABC"));
    EXPECT_EQ(box.icon, Prompt::Icon::None);
    EXPECT_EQ(box.buttons, Prompt::Buttons::Ok);
}

// With an empty message the box still ends in the blank line after the version, so the text stops
// at "\r\n\r\n" with nothing trimmed.
INSTANTIATE_TEST_SUITE_P(Cases, UserErrorBox,
                         ::testing::Values(UserBoxCase{"EmptyMessageEndsAfterTheVersion", 0, ""},
                                           UserBoxCase{"MessageFollowsTheVersion", 12002, "Error: 12002\r\nThe request timed out"}),
                         [](const ::testing::TestParamInfo<UserBoxCase>& info) { return std::string(info.param.name); });

TEST(ErrorHandler, VersionIsMajorMinorRevision)
{
    // Built from the three numbers, so the test holds for any release and checks only their order
    // and the dots between them.
    EXPECT_EQ(AppVersion::text(), QStringLiteral("%1.%2.%3").arg(AppVersion::Major).arg(AppVersion::Minor).arg(AppVersion::Revision));
}

// All reports go through one reporter on purpose: what the first leaves behind is what the later
// ones start with.
TEST(ErrorHandler, ResetsTheErrorLineAndMessagesAfterEachReport)
{
    TestSession ts;
    clsErrorHandler& reporter = ts.session().errorHandler();
    reporter.setModuleName(QStringLiteral("CloseSocket"));
    reporter.setCurrentError(10054, QStringLiteral("Connection reset"));
    reporter.setLineNumber(30);
    reporter.setErrorFixAttempted(true);
    reporter.setReportToTeam(true);
    reporter.setSpecialMessage(QStringLiteral("Check the cable."));
    // ReportCodeError does not need the user message, but it is set here to show that a code
    // report clears it as well.
    reporter.setMessageUserError(QStringLiteral("First message"));
    reporter.setMessageCodeError(QStringLiteral("Technical detail"));
    ts.prompt().expectTell(QStringLiteral("Error Number 10054"));
    reporter.ReportCodeError();

    // Zero is the value for "no line", so a later report that sets no line cannot show the 30 of
    // this one.
    EXPECT_EQ(reporter.LineNumber(), 0);
    EXPECT_TRUE(reporter.SpecialMessage().isEmpty());
    EXPECT_TRUE(reporter.MessageUserError().isEmpty());
    EXPECT_TRUE(reporter.MessageCodeError().isEmpty());

    // The next report names only its module: nothing of the first report's error shows, the
    // flags are inherited.
    reporter.setModuleName(QStringLiteral("Get Tag And Tag Data"));
    // This heading appears only when no error is current, so it proves that the 10054 was cleared
    // by the first report.
    ts.prompt().expectTell(QStringLiteral("A Problem Has Occurred"));
    reporter.ReportCodeError();
    // shown() still holds the first box, so the newest one is read with last().
    EXPECT_EQ(ts.prompt().shown().last().text,
              QStringLiteral("A Problem Has Occurred In Module: 'Get Tag And Tag Data '\r\n"
                             "         (Error Line Number Not Available)\r\n\r\n"
                             "A Fix Was Attempted - (NOT Successfull).\r\n\r\n")
                  + TeamLines);

    reporter.setMessageUserError(QStringLiteral("Shown once"));
    ts.prompt().expectTell(QStringLiteral("Shown once"));
    reporter.ReportUserError();
    // Each box needs its own expectation, and this one cannot look for the message, since the
    // report before has cleared it. The module name is not cleared and still appears.
    ts.prompt().expectTell(QStringLiteral("Module Name: Get Tag And Tag Data"));
    reporter.ReportUserError();
    // Ending right after the version shows that "Shown once" did not come back.
    EXPECT_TRUE(ts.prompt().shown().last().text.endsWith(QStringLiteral("Version: ") + AppVersion::text() + QStringLiteral("\r\n\r\n")));
    EXPECT_TRUE(ts.prompt().shown().last().text.startsWith(QStringLiteral("Error: 0 Occured in")));
}

// Reads CodeErrorText() directly. It builds the text of the standard box without showing it, so no
// expectation is scripted here.
TEST(ErrorHandler, TakesNumberAndDescriptionFromAFailure)
{
    TestSession ts;
    clsErrorHandler& reporter = ts.session().errorHandler();
    reporter.setModuleName(QStringLiteral("M"));

    // The database's own error code becomes the error number, and its message becomes the
    // description.
    reporter.setCurrentError(SqliteError(19, QStringLiteral("UNIQUE constraint failed")));
    EXPECT_TRUE(reporter.CodeErrorText().startsWith(
        QStringLiteral("Error Number 19 Has Occurred In Module: 'M '\r\nError Description: 'UNIQUE constraint failed'\r\n")));

    // A failure without a number of its own still shows its description.
    reporter.setCurrentError(std::runtime_error("disk full"));
    // The number 1 is what keeps the description visible: with 0 the reporter would take the "no
    // current error" form, which leaves the description out. The text is printed on failure
    // because startsWith alone would only say false.
    EXPECT_TRUE(reporter.CodeErrorText().startsWith(
        QStringLiteral("Error Number 1 Has Occurred In Module: 'M '\r\nError Description: 'disk full'\r\n")))
        << reporter.CodeErrorText().toStdString();
}

// ---------------------------------------------------------------------------------------------
// Problem records

class ProblemRecord : public ::testing::Test
{
protected:
    // The call in the file name is the session's current call, which is how logDb() comes to open
    // this database. It holds just the one table that AddNew writes to.
    ProblemRecord()
    {
        ts.session().setCurrentCall(QStringLiteral("K1ABC"));
        ts.createDatabase(QStringLiteral("County Hunter - K1ABC.mdb"),
                          QStringLiteral("CREATE TABLE [QSO - Problems] ([QSO ID] INTEGER, "
                                         "[Problem Type] TEXT, [Problem Data] TEXT, [Source] TEXT);"));
    }
    TestSession ts;
};

// The apostrophe in K1A'B would end a quoted SQL value early, so this row can only arrive intact
// if the text is bound or escaped.
TEST_F(ProblemRecord, WritesOneRowWithTheTextsIntact)
{
    clsError problem(ts.session());
    problem.setData(QStringLiteral("K1A'B"));
    problem.setSource(QStringLiteral("Fixed Log"));
    problem.setErrorType(QStringLiteral("New Call"));
    problem.setQSOID(4711);
    // Nothing is in the table until this call; the setters before it only fill the record in
    // memory.
    problem.AddNew();

    // The record keeps its values for the caller.
    EXPECT_EQ(problem.Data(), QStringLiteral("K1A'B"));
    EXPECT_EQ(problem.QSOID(), 4711);

    // Read with plain SQL and not through clsError, so that a mistake made alike in writing and
    // reading could not cancel out.
    RecordSet rs = ts.session().logDb().query(QStringLiteral("SELECT * FROM [QSO - Problems]"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.number(QStringLiteral("QSO ID")), 4711);
    EXPECT_EQ(rs.text(QStringLiteral("Problem Type")), QStringLiteral("New Call"));
    EXPECT_EQ(rs.text(QStringLiteral("Problem Data")), QStringLiteral("K1A'B"));
    EXPECT_EQ(rs.text(QStringLiteral("Source")), QStringLiteral("Fixed Log"));
}

// Without its table the insert must fail. AddNew lets the SqliteError through and shows no box, so
// telling the user is left to the caller.
TEST_F(ProblemRecord, AFailingInsertReachesTheCaller)
{
    ts.session().logDb().exec(QStringLiteral("DROP TABLE [QSO - Problems]"));
    clsError problem(ts.session());
    problem.setData(QStringLiteral("W1AW"));
    EXPECT_THROW(problem.AddNew(), SqliteError);
    EXPECT_TRUE(ts.prompt().shown().isEmpty());
}

} // namespace

} // namespace error_handler_test
