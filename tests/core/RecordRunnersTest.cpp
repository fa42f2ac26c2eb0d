// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DatabasePasswords.h"
#include "core/MasterFiles.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestSession.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTime>
#include <gtest/gtest.h>
#include <ctime>
#include <sys/inotify.h>
#include <unistd.h>

namespace record_runners_test {

namespace {

// Runs SQL through the log, master and source runners, then checks linking of the shared tables,
// date formatting and the password settings. The base fixture makes a log and a shared database
// for one call, and tests add a master, a download or a damaged shared file as they need. A query
// gives its row count and a changing statement gives 0; on failure the log and source runners
// throw, while the master runner shows a box and gives -1. An expected box has to be announced to
// the prompt before the call that shows it.
const QString Call = QStringLiteral("K1ABC");
const QString MasterName = QStringLiteral("CountyHuntersMaster.mdb");
const QString DownloadName = QStringLiteral("CountyHuntersMaster.X");

// Two of the three QSOs are on band 20, so a filtered query (2) differs from a full one (3). The
// NOCASE column lets the delete of 'w1aw' find 'W1AW'. The temporary table serves the ALTER TABLE
// cases.
const QString LogScript = QStringLiteral(
    "CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE, [Band] TEXT);"
    "INSERT INTO [QSO - Master] VALUES (1, 'W1AW', '20'), (2, 'N0XYZ', '40'), (3, 'K4ABC', '20');"
    "CREATE TABLE [Temp - MRC] ([Mode] TEXT);");

// The log script has no Counties table, so a log query that finds these two rows must have reached
// the shared database.
const QString CommonScript = QStringLiteral(
    "CREATE TABLE [Counties] ([County ID] INTEGER PRIMARY KEY, [County] TEXT, [State] TEXT);"
    "INSERT INTO [Counties] VALUES (1, 'Autauga', 'AL'), (2, 'Baldwin', 'AL');");

// Three of the four calls contain an A (W1AW, K4ABC, AA1A), which is the 3 that the LIKE '%a%'
// case expects.
const QString MasterScript = QStringLiteral(
    "CREATE TABLE [County Hunters] ([Call ID] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE);"
    "INSERT INTO [County Hunters] VALUES (10, 'W1AW'), (11, 'N0XYZ'), (12, 'K4ABC'), (13, 'AA1A');");

// A second master, told apart from the first by its row count.
const QString DownloadScript = QStringLiteral(
    "CREATE TABLE [County Hunters] ([Call ID] INTEGER PRIMARY KEY, [Call] TEXT COLLATE NOCASE);"
    "INSERT INTO [County Hunters] VALUES (20, 'KD0XX');");

// A file that cannot be opened gives an empty array, so comparing with bytes read earlier from a
// database also fails when the file has gone.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class RunnerFixture : public ::testing::Test
{
protected:
    RunnerFixture()
    {
        // The current call has to agree with the call in the log's file name below, because the
        // session finds the log by that call.
        session().setCurrentCall(Call);
        ts.createDatabase(QStringLiteral("County Hunter - K1ABC.mdb"), LogScript);
        ts.createDatabase(QStringLiteral("County Hunters - Common.mdb"), CommonScript);
    }

    Session& session() { return ts.session(); }
    QVariant logScalar(const QString& sql) { return session().logDb().scalar(sql); }

    TestSession ts;
};

// ---------------------------------------------------------------------------------------------
// Return values of the three runners

enum class Runner { Log, Master, Source };

// One statement with what its runner must return and leave behind. For a query, expected is the
// number of rows; for a statement that changes something it is 0, however many rows were touched.
struct RunnerCase {
    const char* name;
    Runner runner;
    const char* sql;
    QVariantList params;
    long expected;
    bool leavesRecordSetOpen;
    // Checked on the same database afterwards: this scalar query must give checkValue.
    const char* checkSql;
    QVariant checkValue;
};

// GoogleTest finds this overload by the type's namespace and prints the case name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const RunnerCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest builds a new fixture for each case, so a case that empties a table does not disturb
// the counts of the next one.
class RunnerReturns : public RunnerFixture, public ::testing::WithParamInterface<RunnerCase>
{
protected:
    RunnerReturns()
    {
        // Master and source are two files filled by the same script, so both start with four rows,
        // and deleting from the source leaves the master alone.
        ts.createDatabase(MasterName, MasterScript);
        ts.createDatabase(QStringLiteral("County Hunters.MDB"), MasterScript);
    }

    long run(const RunnerCase& c, RecordSet& rs)
    {
        switch (c.runner) {
        case Runner::Log:
            return OpenLogRecordset(session(), rs, QString::fromUtf8(c.sql), c.params);
        case Runner::Master:
            return OpenMasterRecordset(session(), rs, QString::fromUtf8(c.sql), c.params);
        case Runner::Source:
            return OpenCountyHuntersRecordset(session(), rs, QString::fromUtf8(c.sql), c.params);
        }
        // Reached only by a value outside the enum. No case expects -99, so such a value fails the
        // test.
        return -99;
    }

    SqliteDatabase& database(Runner runner)
    {
        switch (runner) {
        case Runner::Log:
            return session().logDb();
        case Runner::Master:
            return session().masterDb();
        case Runner::Source:
            // Source leaves the switch for the return at the end, which also gives the function a
            // result on every path.
            break;
        }
        return session().sourceDb();
    }
};

TEST_P(RunnerReturns, GivesTheRowCountOfAQueryAndTheFixedValueOfAStatement)
{
    const RunnerCase& c = GetParam();
    RecordSet rs;
    // A record set left from an earlier query must not survive a statement.
    OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master]"));
    ASSERT_TRUE(rs.isOpen());

    EXPECT_EQ(run(c, rs), c.expected);
    // The record set was opened on three rows above, so finding it closed after a statement shows
    // that the runner closed it.
    EXPECT_EQ(rs.isOpen(), c.leavesRecordSetOpen);
    if (c.leavesRecordSetOpen) {
        EXPECT_EQ(rs.recordCount(), c.expected);
    }
    // The return value of a statement says nothing about its effect, so the effect is read back
    // here. LogDeleteLowerCase, for example, returns 0 and must leave 3 - 1 = 2 rows.
    EXPECT_EQ(database(c.runner).scalar(QString::fromUtf8(c.checkSql)), c.checkValue);
}

// Leading blanks, line breaks and mixed case check that a query is told from a statement whatever
// its layout. O'NEIL holds an apostrophe that would break the SQL if the value were pasted between
// quotes instead of bound. The shared-table update is read back as common.[Counties], which proves
// that the change went to the shared database and not to a table of the log.
INSTANTIATE_TEST_SUITE_P(
    Statements, RunnerReturns,
    ::testing::Values(
        RunnerCase{"LogQueryCountsRows", Runner::Log, "SELECT * FROM [QSO - Master] WHERE [Band] = ?", {QStringLiteral("20")}, 2, true,
                   "SELECT COUNT(*) FROM [QSO - Master]", 3},
        RunnerCase{"LogQueryWithLeadingBlanks", Runner::Log, "   \r\n SELECT * FROM [QSO - Master]", {}, 3, true,
                   "SELECT COUNT(*) FROM [QSO - Master]", 3},
        RunnerCase{"LogQueryWithNoRows", Runner::Log, "SELECT * FROM [QSO - Master] WHERE [Call] = ?", {QStringLiteral("nobody")}, 0,
                   true, "SELECT COUNT(*) FROM [QSO - Master]", 3},
        RunnerCase{"LogDeleteLowerCase", Runner::Log, "delete from [QSO - Master] where [Call] = ?", {QStringLiteral("w1aw")}, 0, false,
                   "SELECT COUNT(*) FROM [QSO - Master]", 2},
        RunnerCase{"LogDeleteAfterLeadingBlank", Runner::Log, " DELETE FROM [QSO - Master]", {}, 0, false,
                   "SELECT COUNT(*) FROM [QSO - Master]", 0},
        RunnerCase{"LogInsertMixedCase", Runner::Log, "Insert Into [QSO - Master] ([Call], [Band]) Values (?, ?)",
                   {QStringLiteral("O'NEIL"), QStringLiteral("80")}, 0, false, "SELECT [Call] FROM [QSO - Master] WHERE [Band] = '80'",
                   QStringLiteral("O'NEIL")},
        RunnerCase{"LogUpdateUpperCase", Runner::Log, "UPDATE [QSO - Master] SET [Band] = ? WHERE [QSO ID] = ?", {QStringLiteral("15"), 2},
                   0, false, "SELECT [Band] FROM [QSO - Master] WHERE [QSO ID] = 2", QStringLiteral("15")},
        RunnerCase{"LogAlterTableAddsColumn", Runner::Log, "Alter Table [Temp - MRC] ADD COLUMN [Band] TEXT", {}, 0, false,
                   "SELECT COUNT(*) FROM pragma_table_info('Temp - MRC') WHERE name = 'Band'", 1},
        RunnerCase{"LogAlterTableRenamesColumn", Runner::Log, "ALTER TABLE [Temp - MRC] RENAME COLUMN [Mode] TO [Sub Mode]", {}, 0,
                   false, "SELECT COUNT(*) FROM pragma_table_info('Temp - MRC') WHERE name = 'Sub Mode'", 1},
        RunnerCase{"LogQueryOfSharedTable", Runner::Log, "SELECT * FROM [Counties]", {}, 2, true, "SELECT COUNT(*) FROM [Counties]", 2},
        RunnerCase{"LogUpdateOfSharedTable", Runner::Log, "update [Counties] set [State] = ? where [County ID] = 1",
                   {QStringLiteral("GA")}, 0, false, "SELECT [State] FROM common.[Counties] WHERE [County ID] = 1", QStringLiteral("GA")},
        RunnerCase{"MasterQueryCountsRows", Runner::Master, "SELECT * FROM [County Hunters]", {}, 4, true,
                   "SELECT COUNT(*) FROM [County Hunters]", 4},
        RunnerCase{"SourceQueryCountsRows", Runner::Source, "SELECT [Call] FROM [County Hunters] WHERE [Call] LIKE ?",
                   {QStringLiteral("%a%")}, 3, true, "SELECT COUNT(*) FROM [County Hunters]", 4},
        RunnerCase{"SourceDelete", Runner::Source, "DELETE FROM [County Hunters]", {}, 0, false, "SELECT COUNT(*) FROM [County Hunters]",
                   0}),
    [](const ::testing::TestParamInfo<RunnerCase>& info) { return std::string(info.param.name); });

TEST_F(RunnerFixture, LogRunnerFollowsTheCurrentCallAndRecordsItsConnection)
{
    // The team mate's log holds one QSO against three in the current call's log, so the row count
    // alone tells which log answered.
    ts.createDatabase(QStringLiteral("County Hunter - N0MATE.mdb"),
                      QStringLiteral("CREATE TABLE [QSO - Master] ([QSO ID] INTEGER PRIMARY KEY, [Call] TEXT);"
                                     "INSERT INTO [QSO - Master] VALUES (1, 'W1AW');"));
    RecordSet rs;
    {
        // The switch lasts for this block. When it ends the earlier call is current again, and the
        // next query must give 3 rows and record the first log's path as the connection.
        ScopedCallSwitch mate(session(), QStringLiteral("N0MATE"), 77);
        EXPECT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master]")), 1);
        EXPECT_EQ(session().currentConnection(), session().logPath(QStringLiteral("N0MATE")));
        // The team mate's log reaches the shared tables as well.
        EXPECT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [Counties]")), 2);
    }
    EXPECT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master]")), 3);
    EXPECT_EQ(session().currentConnection(), session().logPath(Call));
}

TEST_F(RunnerFixture, LogAndSourceRunnersThrowOnAFailingStatement)
{
    ts.createDatabase(QStringLiteral("County Hunters.MDB"), MasterScript);
    // In the log these fail for four reasons: a misspelt keyword, an unknown table, a DELETE form
    // that SQLite does not accept, and a primary key of 1 that is already taken. In the source
    // database the insert fails because there is no QSO table at all.
    const char* bad[] = {"SELEC * FROM [QSO - Master]", "SELECT * FROM [No Such Table]", "DELETE * FROM [QSO - Master]",
                         "INSERT INTO [QSO - Master] ([QSO ID]) VALUES (1)"};
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        RecordSet rs;
        // Opened first, so that the check after the throw shows the failed call closing the record
        // set and not leaving the old rows in it.
        OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master]"));
        EXPECT_THROW(OpenLogRecordset(session(), rs, QString::fromUtf8(sql)), SqliteError);
        EXPECT_FALSE(rs.isOpen());
        EXPECT_THROW(OpenCountyHuntersRecordset(session(), rs, QString::fromUtf8(sql)), SqliteError);
    }
    // None of the failed statements may have added or removed a QSO.
    EXPECT_EQ(logScalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")), 3);
}

TEST_F(RunnerFixture, LogRunnerThrowsWhenTheLogIsMissing)
{
    session().setCurrentCall(QStringLiteral("N0NONE"));
    RecordSet rs;
    // The statement needs no table, so the throw can only come from the log that is not there.
    EXPECT_THROW(OpenLogRecordset(session(), rs, QStringLiteral("SELECT 1")), SqliteError);
    // SQLite by default creates a database file that is missing. A mistyped call must not leave an
    // empty log behind in this way.
    EXPECT_FALSE(QFileInfo::exists(session().logPath()));
}

TEST_F(RunnerFixture, GetFieldValueCopiesTheCurrentValueNullIncluded)
{
    // Band is left out, so SQLite stores NULL in it for this row.
    session().logDb().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call]) VALUES (4, 'AB1C')"));
    RecordSet rs;
    // The order is fixed because the checks go by position: first QSO 3 (K4ABC), then QSO 4 with
    // the null band.
    ASSERT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master] WHERE [QSO ID] >= 3 ORDER BY [QSO ID]")), 2);
    // The column is named Call; asking for 'call' shows that field names are matched without
    // regard to case.
    EXPECT_EQ(GetFieldValue(rs, QStringLiteral("call")), QVariant(QStringLiteral("K4ABC")));
    rs.moveNext();
    EXPECT_TRUE(GetFieldValue(rs, QStringLiteral("Band")).isNull());
    // An unknown field throws, so it cannot be mistaken for a field that holds null.
    EXPECT_THROW(GetFieldValue(rs, QStringLiteral("No Field")), SqliteError);
}

// ---------------------------------------------------------------------------------------------
// The master runner: a failing statement and a missing master

class MasterRunner : public RunnerFixture
{
protected:
    QString masterPath() const { return ts.filePath(MasterName); }
};

TEST_F(MasterRunner, AMalformedStatementIsReportedAndTheMasterIsKept)
{
    ts.createDatabase(MasterName, MasterScript);
    // The download lies ready as a trap: if the syntax error were taken for a missing master, the
    // file would be replaced and the last query would give 1 row instead of 4.
    ts.createDatabase(DownloadName, DownloadScript);
    const QByteArray before = fileBytes(masterPath());

    // The blank before the closing quote belongs to the expected text.
    ts.prompt().expectTell(QStringLiteral("Has Occurred In Module: 'OpenMasterRecordset '"));
    RecordSet rs;
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FORM [County Hunters]")), -1);
    EXPECT_FALSE(rs.isOpen());

    ASSERT_EQ(ts.prompt().shown().size(), 1);
    const auto& box = ts.prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("Vurida Standard Error Message"));
    EXPECT_EQ(box.icon, Prompt::Icon::Information);
    EXPECT_TRUE(box.text.startsWith(QStringLiteral("Error Number "))) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains(QStringLiteral("syntax error"))) << box.text.toStdString();
    // The flag stands for an absent file, which a failing statement must not set.
    EXPECT_FALSE(session().masterMissing());

    EXPECT_EQ(fileBytes(masterPath()), before);
    // And it still answers.
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), 4);
}

// The master arrives over plain HTTP and is only read: a statement that would change it is
// refused with the standard error box, and the file stays as it was.
TEST_F(MasterRunner, AStatementThatWouldChangeTheMasterIsRefused)
{
    ts.createDatabase(MasterName, MasterScript);
    const QByteArray before = fileBytes(masterPath());
    // An update, an insert, a delete and a new table, in different letter case and one with
    // leading blanks, so that the refusal does not hang on how a statement is written.
    const struct {
        const char* sql;
        QVariantList params;
    } writes[] = {
        {"update [County Hunters] set [Call] = ? where [Call ID] = 10", {QStringLiteral("W1AX")}},
        {"INSERT INTO [County Hunters] VALUES (?, ?)", {14, QStringLiteral("KA1B")}},
        {"  Delete From [County Hunters] Where [Call ID] > ?", {11}},
        {"CREATE TABLE [Written] ([x] INTEGER)", {}},
    };
    for (const auto& w : writes) {
        SCOPED_TRACE(w.sql);
        ts.prompt().expectTell(QStringLiteral("Has Occurred In Module: 'OpenMasterRecordset '"));
        RecordSet rs;
        EXPECT_EQ(OpenMasterRecordset(session(), rs, QString::fromUtf8(w.sql), w.params), -1);
        // Checked within the loop, so a missing box is reported under the statement that should
        // have shown it.
        ts.prompt().verify();
    }
    // Comparing bytes also catches a change that leaves the row count at 4, such as the update or
    // the new table.
    EXPECT_EQ(fileBytes(masterPath()), before);
    RecordSet rs;
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), 4);
}

// The folder's entries as the kernel reports them changing, in order: "delete NAME", "moved to NAME".
class FolderEvents
{
public:
    // IN_NONBLOCK makes a read of an empty queue return at once with an error. taken() ends on
    // that; a blocking descriptor would make it wait forever.
    explicit FolderEvents(const QString& folder)
        : m_fd(inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        // Deletions and moves into the folder are asked for, so files that are created or written
        // in place add nothing to the list. The name goes to the kernel in the file system's
        // encoding.
        if (m_fd >= 0)
            inotify_add_watch(m_fd, QFile::encodeName(folder).constData(), IN_DELETE | IN_MOVED_TO);
    }
    // Closing the descriptor removes its watch as well.
    ~FolderEvents()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool watching() const { return m_fd >= 0; }
    // What has happened since the last call (the kernel queues the events as the calls are made).
    QStringList taken()
    {
        QStringList events;
        // The bytes are read as inotify_event structures below, so the buffer needs their
        // alignment, which a plain char array does not promise.
        alignas(inotify_event) char buffer[64 * 1024];
        for (;;) {
            // One read can bring several events. The loop goes on until a read gives nothing,
            // which on this descriptor also means that the queue is empty for now.
            const ssize_t size = ::read(m_fd, buffer, sizeof buffer);
            if (size <= 0)
                return events;
            // The events have different lengths, so they are walked by byte offset and not as an
            // array.
            for (ssize_t at = 0; at < size;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                // A length of 0 means that no name follows the header. Otherwise the name is
                // padded with null bytes, and decoding stops at the first of them.
                const QString name = event->len > 0 ? QFile::decodeName(event->name) : QString();
                events << ((event->mask & IN_DELETE) ? QStringLiteral("delete ") : QStringLiteral("moved to ")) + name;
                // The length includes the padding, so header plus length is where the next event
                // starts: a 16-byte header with a length of 32 moves on by 48.
                at += ssize_t(sizeof(inotify_event) + event->len);
            }
        }
    }

private:
    int m_fd;
};

// The download takes the master's place in one step: at no moment is there no master, or a
// master not yet whole, for a power cut to leave behind.
TEST_F(MasterRunner, TheDownloadReplacesTheMasterWithoutRemovingItFirst)
{
    ts.createDatabase(MasterName, MasterScript);
    ts.createDatabase(DownloadName, DownloadScript);
    const QByteArray download = fileBytes(ts.filePath(DownloadName));
    // The watch starts after both files have been made, so that what is recorded comes from the
    // copy alone.
    FolderEvents events(ts.folder());
    ASSERT_TRUE(events.watching());

    CopyMasterXToMdb(session(), false);

    // The blank in front and the anchor at the end keep entries for exactly the master's name and
    // drop longer names such as the one ending in '.copying'. Escaping makes the dot in the name
    // literal.
    const QStringList ofTheMaster = events.taken().filter(QRegularExpression(QStringLiteral(" %1$").arg(QRegularExpression::escape(MasterName))));
    // Renaming a file over another gives the folder one 'moved to' event. Removing the old master
    // first would put a 'delete' entry before it and fail here.
    EXPECT_EQ(ofTheMaster, QStringList{QStringLiteral("moved to ") + MasterName});
    EXPECT_EQ(fileBytes(masterPath()), download);
    // The new master must not be readable by the group or by other users.
    EXPECT_FALSE(QFileInfo(masterPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));
    // The intermediate file must be gone once it has become the master.
    EXPECT_FALSE(QFileInfo::exists(masterPath() + QStringLiteral(".copying")));
}

TEST_F(MasterRunner, AMissingMasterIsRestoredFromTheDownloadAndAnnouncedOnce)
{
    ts.createDatabase(DownloadName, DownloadScript);
    ts.prompt().expectTell(QStringLiteral("'CountyHuntersMaster.mdb' \r\nwas not found \r\nAttempting to copy \r\n"
                                          "'CountyHuntersMaster.X'\r\nTo \r\n'CountyHuntersMaster.mdb'"));
    RecordSet rs;
    // The 1 is the download's row count, so the same call that found the master missing also
    // restored it and ran the statement.
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), 1);
    EXPECT_EQ(rs.text(QStringLiteral("Call")), QStringLiteral("KD0XX"));
    ts.prompt().verify();
    // The flag stays set after the restore: it records that the master was missing, not that it
    // still is.
    EXPECT_TRUE(session().masterMissing());
    EXPECT_TRUE(QFileInfo::exists(masterPath()));
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(DownloadName))) << "the download stays";
    EXPECT_FALSE(QFileInfo(masterPath()).permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup));

    // The second statement runs on the restored file without a word.
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT [Call] FROM [County Hunters] WHERE [Call] = ?"), {QStringLiteral("KD0XX")}),
              1);
    // This counts the boxes of the whole test, so 1 means that the second statement added none.
    EXPECT_EQ(ts.prompt().shown().size(), 1);
}

TEST_F(MasterRunner, AMasterRemovedWhileOpenIsRestoredToo)
{
    ts.createDatabase(MasterName, MasterScript);
    RecordSet rs;
    // This opens the master and leaves the session with a connection to it, which is the state the
    // test needs before the file is removed.
    ASSERT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), 4);
    // On Linux a removed file stays readable through a connection that is already open. A runner
    // that did not look at the path again would still give the old 4 rows, where the restored file
    // gives 1.
    ASSERT_TRUE(QFile::remove(masterPath()));
    ts.createDatabase(DownloadName, DownloadScript);

    ts.prompt().expectTell(QStringLiteral("was not found"));
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), 1);
}

TEST_F(MasterRunner, WithNeitherFileTheUserIsToldAndNothingIsCreated)
{
    // Two boxes are due, in this order: the attempt to copy is announced first, and then the user
    // is told that the download is missing as well.
    ts.prompt().expectTell(QStringLiteral("was not found"));
    ts.prompt().expectTell(QStringLiteral("Both \r\n'CountyHuntersMaster.X' \r\nand\r\n'CountyHuntersMaster.mdb' \r\ndo not exist\r\n"
                                          "Suggest that you: \r\n1 - Select 'Tools'\r\n2 - Do a backup\r\n"
                                          "3 - Do a download of 'Master'\r\n\r\n4 - Stop and restart Vurida"));
    RecordSet rs;
    EXPECT_EQ(OpenMasterRecordset(session(), rs, QStringLiteral("SELECT * FROM [County Hunters]")), -1);
    EXPECT_FALSE(rs.isOpen());
    EXPECT_TRUE(session().masterMissing());
    // The failed attempt must not leave an empty master, which the next start would take for a
    // real one.
    EXPECT_FALSE(QFileInfo::exists(masterPath()));
}

// ---------------------------------------------------------------------------------------------
// Linking the shared tables

const QString LinkQuestionStart = QStringLiteral("You apparently copied 'County Hunter - K1ABC' from another computer\r\n"
                                                 "without copying 'County Hunter - Common'\r\n\r\n");
// The closing part of the question. It is compared separately from the start, because the start is
// what the prompt is told to expect.
const QString LinkQuestionEnd = QStringLiteral("\r\n\r\nIf you press 'Yes', Vurida will continue and\r\nBy pressing 'No', Vurida will stop !");

class LinkFixture : public RunnerFixture
{
protected:
    // The link question must carry the application's title, so the title is given a known value
    // here.
    LinkFixture() { session().setAppTitle(QStringLiteral("Vurida - K1ABC")); }
};

TEST_F(LinkFixture, RepointsTheLogToTheSharedDatabaseOfTheDataFolder)
{
    // The log starts out linked to another folder's shared database.
    QDir(ts.folder()).mkdir(QStringLiteral("elsewhere"));
    // This Counties table has no rows, so the 2 rows and 'Autauga' found later can only come from
    // the shared database in the data folder.
    const QString other = ts.createDatabase(QStringLiteral("elsewhere/County Hunters - Common.mdb"),
                                            QStringLiteral("CREATE TABLE [Counties] ([County ID] INTEGER, [County] TEXT);"));
    // Attached under the schema name that the shared tables use, so linking has to let go of this
    // file before it can attach the right one.
    session().logDb().attach(other, QStringLiteral("common"));
    // Set beforehand to show that a successful link clears the mark of an earlier failure.
    session().setLinkFailed(true);

    EXPECT_TRUE(LinkCommonTables(session()));
    EXPECT_FALSE(session().linkFailed());
    EXPECT_FALSE(session().quitRequested());
    RecordSet rs;
    EXPECT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT [County] FROM [Counties] ORDER BY [County ID]")), 2);
    EXPECT_EQ(rs.text(QStringLiteral("County")), QStringLiteral("Autauga"));
    EXPECT_TRUE(ts.prompt().shown().isEmpty());
}

// Three ways for the shared database to be unusable. Empty is the subtle one: SQLite opens a file
// of zero bytes as a valid database without tables, so a successful open does not prove that the
// shared tables are there.
enum class SharedFile { Missing, NotADatabase, Empty };

// The answer decides the result: Yes goes on and gives true although the link failed, No gives
// false and asks the program to quit.
struct LinkFailureCase {
    const char* name;
    Prompt::Answer answer;
    SharedFile sharedFile;
    bool expectedResult;
};

void PrintTo(const LinkFailureCase& c, std::ostream* os) { *os << c.name; }

class LinkFailure : public LinkFixture, public ::testing::WithParamInterface<LinkFailureCase>
{
};

TEST_P(LinkFailure, AsksWhetherToGoOnAndNoEndsTheProgram)
{
    const LinkFailureCase& c = GetParam();
    // Connections are closed before the file is changed, so that linking opens what is on the disk
    // now and not a file it already holds.
    session().closeAll();
    QFile::remove(session().commonPath());
    if (c.sharedFile != SharedFile::Missing) {
        QFile file(session().commonPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        if (c.sharedFile == SharedFile::NotADatabase)
            file.write(QByteArray(4096, 'x'));
    }
    ts.prompt().expectAsk(LinkQuestionStart, c.answer);

    EXPECT_EQ(LinkCommonTables(session()), c.expectedResult);
    // The failure is remembered after Yes too, although the call then returns true.
    EXPECT_TRUE(session().linkFailed());
    EXPECT_EQ(session().lastAnswer(), int(c.answer));
    EXPECT_EQ(session().quitRequested(), c.answer == Prompt::No);

    ASSERT_EQ(ts.prompt().shown().size(), 1);
    const auto& box = ts.prompt().shown().first();
    EXPECT_EQ(box.title, QStringLiteral("Vurida - K1ABC"));
    EXPECT_EQ(box.buttons, Prompt::Buttons::YesNo);
    EXPECT_EQ(box.icon, Prompt::Icon::Critical);
    // The default is No, the choice that stops the program.
    EXPECT_EQ(box.defaultAnswer, Prompt::No);
    EXPECT_TRUE(box.text.endsWith(LinkQuestionEnd));
    EXPECT_TRUE(box.text.contains(QStringLiteral("\r\nThis may cause errors in your credited awards\r\nand the aborting of a "
                                                 "recalculated Book\r\n")));

    // The log's own tables still answer after going on.
    RecordSet rs;
    // Checked after both answers: No records a request to quit, but the log is still usable at
    // this point.
    EXPECT_EQ(OpenLogRecordset(session(), rs, QStringLiteral("SELECT * FROM [QSO - Master]")), 3);
}

INSTANTIATE_TEST_SUITE_P(Answers, LinkFailure,
                         ::testing::Values(LinkFailureCase{"MissingNo", Prompt::No, SharedFile::Missing, false},
                                           LinkFailureCase{"MissingYes", Prompt::Yes, SharedFile::Missing, true},
                                           LinkFailureCase{"NotADatabaseNo", Prompt::No, SharedFile::NotADatabase, false},
                                           LinkFailureCase{"NotADatabaseYes", Prompt::Yes, SharedFile::NotADatabase, true},
                                           LinkFailureCase{"EmptyFileYes", Prompt::Yes, SharedFile::Empty, true}),
                         [](const ::testing::TestParamInfo<LinkFailureCase>& info) { return std::string(info.param.name); });

TEST_F(LinkFixture, AMissingLogAsksToo)
{
    session().setCurrentCall(QStringLiteral("N0NONE"));
    // The shared database is in place here; it is the log for this call that is missing. The
    // question names the current call, not the one that the fixture started with.
    ts.prompt().expectAsk(QStringLiteral("You apparently copied 'County Hunter - N0NONE' from another computer"), Prompt::Yes);
    EXPECT_TRUE(LinkCommonTables(session()));
    EXPECT_TRUE(session().linkFailed());
}

TEST_F(LinkFixture, ThePseudoCallIsSilent)
{
    // Both spellings are tried, because the call has to be recognised without regard to case.
    for (const QString& call : {QStringLiteral("Vurida"), QStringLiteral("VURIDA")}) {
        SCOPED_TRACE(call.toStdString());
        session().closeAll();
        // A missing shared database makes any ordinary call ask the question, as the cases above
        // show. The log is created next, so this is the one thing wrong.
        QFile::remove(session().commonPath());
        ts.createDatabase(QStringLiteral("County Hunter - %1.mdb").arg(call), LogScript);
        session().setCurrentCall(call);
        // Reset in each round, so that the check below shows that no answer was recorded.
        session().setLastAnswer(0);
        EXPECT_TRUE(LinkCommonTables(session()));
        EXPECT_FALSE(session().linkFailed());
        EXPECT_FALSE(session().quitRequested());
        EXPECT_EQ(session().lastAnswer(), 0);
    }
    EXPECT_TRUE(ts.prompt().shown().isEmpty());
}

// ---------------------------------------------------------------------------------------------
// FormatDateTimeForSQL

struct DateTimeCase {
    // Date and time are variants because the function must take typed values, stored texts and
    // nulls alike.
    const char* name;
    QVariant date;
    QVariant time;
    const char* expected;
};

void PrintTo(const DateTimeCase& c, std::ostream* os) { *os << c.name; }

class FormatDateTime : public ::testing::TestWithParam<DateTimeCase>
{
};

TEST_P(FormatDateTime, GivesSortableText)
{
    const DateTimeCase& c = GetParam();
    EXPECT_EQ(FormatDateTimeForSQL(c.date, c.time), QString::fromUtf8(c.expected));
}

// Without a readable date the result is a lone apostrophe, whatever the time is. Without a
// readable time the date is kept and the time becomes 00:00. Seconds are cut and not rounded, so
// 23:59:59 gives 23:59. From '1899-12-30 14:07:00' the time alone is used. Times without colons
// are read from the right: '905' is hour 9 and minute 05, and '090500' gives the same with its
// seconds dropped. TypedNullDate is a variant that knows its type but holds no value, which must
// count as null too.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatDateTime,
    ::testing::Values(
        DateTimeCase{"NullDate", QVariant(), QTime(14, 7), "'"},
        DateTimeCase{"TypedNullDate", QVariant(QMetaType::fromType<QDate>()), QTime(14, 7), "'"},
        DateTimeCase{"EmptyText", QStringLiteral(""), QStringLiteral("14:07"), "'"},
        DateTimeCase{"NotADate", QStringLiteral("someday"), QStringLiteral("14:07"), "'"},
        DateTimeCase{"DateAndTimeValues", QDate(2019, 3, 5), QTime(14, 7), "2019/03/05 14:07"},
        DateTimeCase{"IsoTexts", QStringLiteral("2019-03-05"), QStringLiteral("14:07:00"), "2019/03/05 14:07"},
        DateTimeCase{"IsoTextsShortTime", QStringLiteral("2019-03-05"), QStringLiteral("14:07"), "2019/03/05 14:07"},
        DateTimeCase{"SecondsAreDropped", QStringLiteral("2019-12-31"), QStringLiteral("23:59:59"), "2019/12/31 23:59"},
        DateTimeCase{"TimeStoredOnTheZeroDay", QStringLiteral("2019-03-05"), QStringLiteral("1899-12-30 14:07:00"), "2019/03/05 14:07"},
        DateTimeCase{"DateTimeValues", QDateTime(QDate(2019, 3, 5), QTime(0, 0)), QDateTime(QDate(1899, 12, 30), QTime(14, 7)),
                     "2019/03/05 14:07"},
        DateTimeCase{"MissingTimeIsMidnight", QDate(2019, 3, 5), QVariant(), "2019/03/05 00:00"},
        // A stored time as the books read it: hours, minutes and seconds as other loggers write
        // them, and midnight for a text that stands for no time of day.
        DateTimeCase{"TimeWithSecondsWithoutColons", QStringLiteral("2019-03-05"), QStringLiteral("090500"), "2019/03/05 09:05"},
        DateTimeCase{"TimeWithoutTheHoursZero", QStringLiteral("2019-03-05"), QStringLiteral("905"), "2019/03/05 09:05"},
        DateTimeCase{"UnreadableTimeIsMidnight", QStringLiteral("2019-03-05"), QStringLiteral("noon"), "2019/03/05 00:00"}),
    [](const ::testing::TestParamInfo<DateTimeCase>& info) { return std::string(info.param.name); });

// QSO times are UTC: an hour that the local clock skips in spring is still a valid QSO time.
TEST(FormatDateTimeZone, KeepsAnHourThatTheLocalClockSkips)
{
    // An unset variable and an empty one both read as an empty array, so whether it was set is
    // kept separately for restoring it.
    const QByteArray savedZone = qgetenv("TZ");
    const bool hadZone = qEnvironmentVariableIsSet("TZ");
    // In this zone the clocks went from 02:00 straight to 03:00 on 10 March 2019, so 02:30 did not
    // exist as a local time. A conversion through local time would shift or reject it.
    qputenv("TZ", "America/New_York");
    // The C library keeps its own copy of the zone and reads the variable again on this call.
    tzset();
    const QString text = FormatDateTimeForSQL(QDate(2019, 3, 10), QTime(2, 30));
    if (hadZone)
        qputenv("TZ", savedZone);
    else
        qunsetenv("TZ");
    // The zone is restored before the result is compared, so the tests that follow run in the zone
    // they started with.
    tzset();
    EXPECT_EQ(text, QStringLiteral("2019/03/10 02:30"));
}

TEST(FormatDateTimeOrder, TextSortsInTimeOrder)
{
    // The texts are compared character by character, so the order depends on leading zeros: '9:05'
    // would sort after '14:07', and month '3' after month '11'. The three values cover both the
    // hour and the month.
    const QString a = FormatDateTimeForSQL(QDate(2019, 3, 5), QTime(9, 5));
    const QString b = FormatDateTimeForSQL(QDate(2019, 3, 5), QTime(14, 7));
    const QString c = FormatDateTimeForSQL(QDate(2019, 11, 1), QTime(0, 0));
    EXPECT_LT(a, b);
    EXPECT_LT(b, c);
}

// ---------------------------------------------------------------------------------------------
// Database passwords as settings

TEST(DatabasePasswordsTest, DefaultsUnlessSetInTheSettings)
{
    TestSession ts;
    // Nothing has been set in this new session, so these are the built-in defaults.
    EXPECT_EQ(DatabasePasswords::log(ts.settings()), QStringLiteral("wr7hn346"));
    EXPECT_EQ(DatabasePasswords::master(ts.settings()), QStringLiteral("tb4mq527"));

    // Section and key are written in lower case here and with capitals in the next call. Both must
    // be found, so the lookup cannot depend on letter case.
    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("databases"), QStringLiteral("log password"),
                           QStringLiteral("other1"));
    ts.settings().setValue(QStringLiteral("ZELOR Vurida"), QStringLiteral("Databases"), QStringLiteral("Master Password"),
                           QStringLiteral("other2"));
    // Both passwords were already read once above, so getting the new values shows that they are
    // looked up on each call and not kept from the first.
    EXPECT_EQ(DatabasePasswords::log(ts.settings()), QStringLiteral("other1"));
    EXPECT_EQ(DatabasePasswords::master(ts.settings()), QStringLiteral("other2"));
}

} // namespace

} // namespace record_runners_test
