// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"

#include "transfer/clsAccess.h"

#include <QFile>
#include <gtest/gtest.h>
#include <stdexcept>

namespace access_export_test {

namespace {

// Exports a small log to an SQLite file in a temporary folder and reads the file back as
// "|"-joined text to compare with literal rows. A full log goes straight to ExportFullLog, while a
// grid is first handed over with setLogGrid and then written by ExportGrid. The tests cover column
// types, value conversion, file naming, failures halfway and a second export started during the
// first. Where a message or question is expected, it is scripted before the export starts, because
// the prompt fails the test on one it was not told of.
class AccessExportTest : public ExportTest
{
protected:
    QString path() const { return t.filePath(QStringLiteral("K1ABC.sqlite")); }

    // Opens a connection of its own for each query, read-only, so a test sees what the file holds
    // and cannot change it by looking.
    static QStringList rows(const QString& file, const QString& sql)
    {
        SqliteDatabase db(file, SqliteDatabase::Mode::ReadOnly);
        return rowsOf(db, sql);
    }
    // An empty file name stands for the default path. Ordering by Record Number fixes the row
    // order, so whole lists can be compared; the table name stays that of K1ABC even in a file
    // shared with a team mate.
    QStringList table(const QString& file = {}) const
    {
        return rows(file.isEmpty() ? path() : file, QStringLiteral("SELECT * FROM [Log - K1ABC] ORDER BY [Record Number]"));
    }

    ExportResult exportFullLog(ProgressReporter* reporter = nullptr)
    {
        // A new exporter for each call, so no grid or row hook set by a test carries over into the
        // full log's export.
        clsAccess access(session(), reporter ? *reporter : progress);
        return access.ExportFullLog(fullLog());
    }

    // One row whose cells differ from what the table should hold: "09:05" becomes 09:05:00,
    // "14.2500" becomes 14.25, "000123" becomes 123 and the empty His RST becomes Null. The
    // apostrophes in both county names must arrive unchanged.
    static TableGridSource oneRow()
    {
        TableGridSource grid;
        QVariantList& r = grid.addRow();
        r[QsoGridSource::Date] = QDate(2019, 3, 7);
        r[QsoGridSource::Time] = QStringLiteral("09:05");
        r[QsoGridSource::Call] = QStringLiteral("W2DEF");
        r[QsoGridSource::FirstName] = QStringLiteral("Bob");
        r[QsoGridSource::HisState] = QStringLiteral("IA");
        r[QsoGridSource::HisCounty] = QStringLiteral("O'Brien");
        r[QsoGridSource::MyState] = QStringLiteral("MD");
        r[QsoGridSource::MyCounty] = QStringLiteral("Prince George's");
        r[QsoGridSource::HisRST] = QString();
        r[QsoGridSource::MyRST] = QStringLiteral("59");
        r[QsoGridSource::Band] = QStringLiteral("20");
        r[QsoGridSource::Freq] = QStringLiteral("14.2500");
        r[QsoGridSource::Mode] = QStringLiteral("SSB");
        r[QsoGridSource::SubMode] = QStringLiteral("USB");
        r[QsoGridSource::BigRig] = QStringLiteral("No");
        r[QsoGridSource::YL] = QStringLiteral("No");
        r[QsoGridSource::OprHis] = QStringLiteral("M");
        r[QsoGridSource::OprMine] = QStringLiteral("F");
        r[QsoGridSource::QRP] = QStringLiteral("Yes");
        r[QsoGridSource::QSOID] = QStringLiteral("000123");
        return grid;
    }
};

TEST_F(AccessExportTest, TableHasTheTwentyColumnsInOrderInAnOwnerOnlyFile)
{
    addFiveQsos();
    const ExportResult r = exportFullLog();
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.records, 5);
    EXPECT_EQ(r.path, path());
    // The last part of each line is the primary key flag: 1 for Record Number, 0 for the rest.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT name, type, pk FROM pragma_table_info('Log - K1ABC')")),
              (QStringList{"Record Number|INTEGER|1", "Date|TEXT|0", "Time|TEXT|0", "Call|TEXT|0", "First Name|TEXT|0", "His State|TEXT|0",
                           "His County|TEXT|0", "My State|TEXT|0", "My County|TEXT|0", "His RST|INTEGER|0", "My RST|INTEGER|0",
                           "Band|TEXT|0", "Frequency|REAL|0", "Mode|TEXT|0", "Sub Mode|TEXT|0", "Big Rig|TEXT|0", "YL|TEXT|0",
                           "Operation His|TEXT|0", "Operation Mine|TEXT|0", "QSO ID|INTEGER|0"}));
    // Masks out the owner's bits and compares the rest with no permissions at all, so a file
    // readable by its group or by others fails here.
    EXPECT_EQ(QFile::permissions(path()) & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // Newest first, as the list holds them; the full log keeps its sub modes.
    EXPECT_EQ(table(),
              (QStringList{"1|2019-03-11|02:15:00|K5JOS|José|VA|Fairfax|IA|O'Brien|57|58|15|21.3|SSB|USB|N/A|No|F|F|5",
                           "2|2019-03-10|18:30:00|W2DEF|Bob|IA|O'Brien|IA|Osceola|599|599|70CM|432.174|FT8||Yes|No|M|M|4",
                           "3|2019-03-09|23:59:00|VY1AK||AK|First|IA|O'Brien|599|599|40|7.03|CW||N/A|No|P|F|3",
                           "4|2019-03-08|14:00:00|VP9XYZ||DX|DX|XX|Unknown|59|57|20|14.25|SSB|USB|N/A|No|F|U|2",
                           "5|2019-03-07|09:05:00|w1abc||MD|Montgomery|TX|Harris|599|579|160|1.812|CW||N/A|No|M|F|1"}));
}

TEST_F(AccessExportTest, GridRowIsStoredWithTypedValuesAndASecondExportReplacesTheRows)
{
    addFiveQsos();
    // Leaves five rows behind, so the single row found after the grid export proves that rows are
    // replaced and not appended.
    ASSERT_TRUE(exportFullLog().completed);
    {
        // Tables of other calls and of the user stay as they are.
        SqliteDatabase db(path());
        // A table that no export made. The enclosing block closes this connection before the
        // second export runs.
        db.exec(QStringLiteral("CREATE TABLE [Notes] (x)"));
        db.exec(QStringLiteral("INSERT INTO [Notes] VALUES ('kept')"));
    }
    const TableGridSource grid = oneRow();
    clsAccess access(session(), progress);
    // The exporter is given a pointer, so the grid has to outlive the ExportGrid call.
    access.setLogGrid(&grid);
    const ExportResult r = access.ExportGrid();
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(access.strExportDatabase(), path());
    EXPECT_EQ(table(), QStringList{"1|2019-03-07|09:05:00|W2DEF|Bob|IA|O'Brien|MD|Prince George's|NULL|59|20|14.25|SSB|USB|No|No|M|F|123"});
    // As joined text, the number 59 and the text '59' look the same; typeof tells them apart. It
    // also shows that the empty report is a real Null.
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT typeof([His RST]), typeof([My RST]), typeof([Frequency]), typeof([QSO ID]) FROM [Log - K1ABC]")),
              QStringList{"null|integer|real|integer"});
    EXPECT_EQ(rows(path(), QStringLiteral("SELECT x FROM [Notes]")), QStringList{"kept"});
}

// The full log reads each distinct text of the list once for each column, by that column's
// rule: a text that is a call, a county, a first name, an RST, a frequency and a mode at once
// is each of those in its own column; empty and padded texts and odd times as a record reads
// them; no date or time is Null.
TEST_F(AccessExportTest, EachColumnReadsTheListsTextsByItsOwnRule)
{
    struct Row
    {
        qint64 id;
        QDate date;
        const char *time, *call, *rstHis, *rstMine, *frequency, *mode, *subMode, *firstName;
    };
    // The text "14" is spread over the call, report, frequency, mode, sub mode and first name
    // columns, and the county is "14" in every row. A value converted for one column and reused in
    // another would show up as a wrong type or format.
    const Row rows[] = {
        {11, QDate(2019, 3, 7), "0905", "14", "14", " 059 ", "14", "14", "", "José"},
        {12, QDate(2019, 3, 8), "23:59", "14", "", "14", "", "14", "USB", ""},
        {13, QDate(), "", "K1X", "14", "59", "7.0300", "CW", "", "14"},
        {14, QDate(2019, 3, 7), "7:05", "K1X", " 14", "", " 14.0 ", "SSB", "14", "José"},
        {15, QDate(2019, 3, 8), "0905", "14", "599", "599", "14", "14", "", ""},
    };
    colQSO list;
    // The list is put together in memory rather than read from the log's tables. Texts go through
    // fromUtf8 because "José" is not ASCII.
    for (const Row& row : rows) {
        clsQSO q;
        q.setQSOID(row.id);
        q.setLogDate(row.date);
        q.setLogTime(QString::fromUtf8(row.time));
        q.setLogCall(QString::fromUtf8(row.call));
        q.setRSTHis(QString::fromUtf8(row.rstHis));
        q.setRSTMine(QString::fromUtf8(row.rstMine));
        q.setFrequency(QString::fromUtf8(row.frequency));
        q.setMode(QString::fromUtf8(row.mode));
        q.setSubMode(QString::fromUtf8(row.subMode));
        q.setFirstName(QString::fromUtf8(row.firstName));
        q.setState(QStringLiteral("IA"));
        q.setCounty(QStringLiteral("14"));
        q.setBand(QStringLiteral("20"));
        list.Add(q);
    }
    clsAccess access(session(), progress);
    const ExportResult r = access.ExportFullLog(list);
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    // Row 1 reads " 059 " as 59, row 4 reads "7:05" as 07:05:00 and " 14.0 " as 14, and row 3 has
    // neither date nor time, so both are Null.
    EXPECT_EQ(table(), (QStringList{"1|2019-03-07|09:05:00|14|José|IA|14|||14|59|20|14|14||||||11",
                                    "2|2019-03-08|23:59:00|14||IA|14|||NULL|14|20|NULL|14|USB|||||12",
                                    "3|NULL|NULL|K1X|14|IA|14|||14|59|20|7.03|CW||||||13",
                                    "4|2019-03-07|07:05:00|K1X|José|IA|14|||14|NULL|20|14|SSB|14|||||14",
                                    "5|2019-03-08|09:05:00|14||IA|14|||599|599|20|14|14||||||15"}));
    // The this-> is needed because the local array named rows hides the fixture's function. Each
    // result joins the types in SELECT order: the second row has null for His RST and Frequency,
    // but text for its empty First Name, so an empty name is not stored as Null.
    EXPECT_EQ(this->rows(path(), QStringLiteral("SELECT typeof([Call]) || typeof([First Name]) || typeof([His County]) || typeof([His RST]) "
                                                "|| typeof([My RST]) || typeof([Frequency]) || typeof([Mode]) || typeof([Sub Mode]) "
                                                "FROM [Log - K1ABC]")),
              (QStringList{"texttexttextintegerintegerrealtexttext", "texttexttextnullintegernulltexttext",
                           "texttexttextintegerintegerrealtexttext", "texttexttextintegernullrealtexttext",
                           "texttexttextintegerintegerrealtexttext"}));
}

// A text that is no number is told with the first QSO that holds it, whichever column read it
// first.
TEST_F(AccessExportTest, ANumberThatIsNoneIsToldWithTheFirstQsoHoldingIt)
{
    colQSO list;
    // The second value is His RST; My RST is "5x" in all of these QSOs. His RST comes before My
    // RST in the table and first holds "5x" at QSO 32, yet the message must name QSO 31, where My
    // RST already has it.
    const std::pair<qint64, const char*> rows[] = {{31, "59"}, {32, "5x"}, {33, "5x"}};
    for (const auto& [id, rst] : rows) {
        clsQSO q;
        q.setQSOID(id);
        q.setLogDate(QDate(2019, 3, 7));
        q.setLogTime(QStringLiteral("0905"));
        q.setLogCall(QStringLiteral("K1X"));
        q.setRSTMine(QStringLiteral("5x"));
        q.setRSTHis(QString::fromLatin1(rst));
        list.Add(q);
    }
    clsAccess access(session(), progress);
    // The fragment carries the QSO, the column and the text, so a message naming another QSO or
    // column does not match.
    t.prompt().expectTell(QStringLiteral("QSO 31: My RST '5x' is not a number"));
    const ExportResult r = access.ExportFullLog(list);
    EXPECT_FALSE(r.completed);
    EXPECT_TRUE(r.error.contains(QStringLiteral("QSO 31: My RST '5x' is not a number"))) << r.error.toStdString();
}

// Cancel stays pressed from the first row on.
class CancelPressed : public NullProgressReporter
{
public:
    bool cancelRequested() const override { return true; }
};

// The ways an export is stopped partway: an exception before a row, a cell that cannot be
// converted, and a cancel by the user.
enum class Failure { StatementFails, ReportIsNoNumber, Cancelled };

struct FailureCase
{
    // Becomes part of the GoogleTest case name, so it must be unique and made of letters, digits
    // or underscores.
    const char* name;
    Failure failure;
    // A fragment of the message the user must be shown.
    const char* told;
};

class AccessFailureTest : public AccessExportTest, public ::testing::WithParamInterface<FailureCase>
{
};

TEST_P(AccessFailureTest, LeavesThePreviousTableWholeAndIsReported)
{
    addFiveQsos();
    ASSERT_TRUE(exportFullLog().completed);
    // Taken after a complete export; every failure must leave exactly these rows.
    const QStringList before = table();

    TableGridSource grid = TableGridSource::of(fullLog());
    CancelPressed cancel;
    // The cast gives both branches of the conditional the type ProgressReporter&.
    clsAccess access(session(), GetParam().failure == Failure::Cancelled ? static_cast<ProgressReporter&>(cancel) : progress);
    access.setLogGrid(&grid);
    if (GetParam().failure == Failure::StatementFails)
        access.setBeforeRow([](qint64 row) {
            // Throws at row 2 rather than at the start, so the export has already begun on its
            // rows when it fails.
            if (row == 2)
                throw std::runtime_error("disk I/O error");
        });
    if (GetParam().failure == Failure::ReportIsNoNumber) {
        // Rebuilds the grid from row 1 on, leaving out row 0, so its first row differs from that
        // of the previous table and a partly replaced table could not pass for the old one. The
        // grid is changed after its address was handed over, so this case relies on the exporter
        // reading it only when the export runs.
        TableGridSource bad = grid;
        grid = TableGridSource();
        for (int row = 1; row < bad.rowCount(); ++row) {
            QVariantList& r = grid.addRow();
            for (int c = 0; c < QsoGridSource::ColumnCount; ++c)
                r[c] = bad.cell(row, c);
            // The index counts rows of the copied grid: its row 3 is the third row of the new one,
            // so two good rows come before the bad report.
            if (row == 3)
                r[QsoGridSource::HisRST] = QStringLiteral("5x9");
        }
    }
    // Only a cancel asks for confirmation. Yes confirms it, and the message scripted below then
    // follows.
    if (GetParam().failure == Failure::Cancelled)
        t.prompt().expectAsk(QStringLiteral("terminate"), Prompt::Yes);
    t.prompt().expectTell(QString::fromUtf8(GetParam().told));
    const ExportResult r = access.ExportGrid();
    EXPECT_FALSE(r.completed);
    EXPECT_FALSE(r.error.isEmpty());
    // A cancel is told apart from the other failures by this flag alone; all of them leave
    // completed false and give an error text.
    EXPECT_EQ(r.cancelled, GetParam().failure == Failure::Cancelled);
    EXPECT_EQ(table(), before);
}

// The function at the end names each case after its own text; without it GoogleTest would number
// them.
INSTANTIATE_TEST_SUITE_P(Cases, AccessFailureTest,
                         ::testing::Values(FailureCase{"StatementFails", Failure::StatementFails, "disk I/O error"},
                                           FailureCase{"ReportIsNoNumber", Failure::ReportIsNoNumber, "His RST '5x9' is not a number"},
                                           FailureCase{"Cancelled", Failure::Cancelled, "cancelled"}),
                         [](const ::testing::TestParamInfo<FailureCase>& info) { return std::string(info.param.name); });

TEST_F(AccessExportTest, FileIsNamedAfterTheCallAndTheTeamMate)
{
    const QString folder = t.folder();
    EXPECT_EQ(clsAccess::ExportDatabasePath(folder, QStringLiteral("K1ABC"), QString()), t.filePath(QStringLiteral("K1ABC.sqlite")));
    // Must run before the shared file below is created, since the same arguments then give a
    // different path.
    EXPECT_EQ(clsAccess::ExportDatabasePath(folder, QStringLiteral("K1ABC"), QStringLiteral("W2XYZ")),
              t.filePath(QStringLiteral("K1ABC & W2XYZ.sqlite")));
    // Separators, ".." and an empty call must all be refused, as the call becomes part of a file
    // name. The call is printed to show which one failed.
    for (const char* call : {"../K1ABC", "K1ABC/..", "..", ""})
        EXPECT_THROW(clsAccess::ExportDatabasePath(folder, QString::fromLatin1(call), QString()), std::invalid_argument) << call;
    // The team mate's call goes into the file name too, so it is held to the same rule.
    EXPECT_THROW(clsAccess::ExportDatabasePath(folder, QStringLiteral("K1ABC"), QStringLiteral("../W2XYZ")), std::invalid_argument);

    // The team mate exported first: the user's table goes into the same file beside his.
    const QString shared = t.filePath(QStringLiteral("W2XYZ & K1ABC.sqlite"));
    {
        SqliteDatabase db(shared, SqliteDatabase::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE [Log - W2XYZ] (x)"));
    }
    // With the same arguments as above, the result is now "W2XYZ & K1ABC.sqlite" because that file
    // exists; the user's own order is used only when it does not.
    EXPECT_EQ(clsAccess::ExportDatabasePath(folder, QStringLiteral("K1ABC"), QStringLiteral("W2XYZ")), shared);
    addFiveQsos();
    // ExportFullLog is given no team mate, so it has to take him from the session.
    session().setTeamMateCall(QStringLiteral("W2XYZ"));
    const ExportResult r = exportFullLog();
    ASSERT_TRUE(r.completed) << r.error.toStdString();
    EXPECT_EQ(r.path, shared);
    EXPECT_EQ(table(shared).size(), 5);
    EXPECT_EQ(rows(shared, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name LIKE 'Log - %' ORDER BY name")),
              (QStringList{"Log - K1ABC", "Log - W2XYZ"}));
    // Nothing may be written under the name used without a team mate.
    EXPECT_FALSE(QFile::exists(path()));
}

TEST_F(AccessExportTest, AnExportStartedWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    addFiveQsos();
    const TableGridSource grid = TableGridSource::of(fullLog());
    const TableGridSource one = oneRow();
    enum class First { Grid, FullLog };
    // The first export is tried through both entry points; the second one is a grid export each
    // time.
    for (const First first : {First::Grid, First::FullLog}) {
        ClickAgainWhileRunning clicks;
        clsAccess access(session(), clicks);
        access.setLogGrid(&grid);
        // Assigned after the exporter is made because the lambda uses it. It also swaps in the
        // one-row grid before asking for the second export, so a first export that picked up the
        // swap would not write all its rows.
        clicks.second = [&] {
            access.setLogGrid(&one);
            return access.ExportGrid();
        };
        t.prompt().expectTell(QStringLiteral("already running"));
        const ExportResult r = first == First::Grid ? access.ExportGrid() : access.ExportFullLog(fullLog());
        // Shows that the second export was really attempted during the first; the checks below
        // read its result.
        ASSERT_TRUE(clicks.secondResult.has_value());
        EXPECT_FALSE(clicks.secondResult->completed);
        EXPECT_TRUE(clicks.secondResult->error.contains(QStringLiteral("already running")));
        ASSERT_TRUE(r.completed) << r.error.toStdString();
        // Five rows are the first export's own; the swapped grid would have left one.
        EXPECT_EQ(table().size(), 5);
    }
}

TEST_F(AccessExportTest, FileThatIsNoDatabaseIsToldAndLeftAlone)
{
    addFiveQsos();
    {
        // The block closes the file, so the text is on disk before the export looks at it.
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("my notes, not a database");
    }
    // The message has to name the file, so the user knows which one is in the way.
    t.prompt().expectTell(QStringLiteral("K1ABC.sqlite"));
    const ExportResult r = exportFullLog();
    EXPECT_FALSE(r.completed);
    EXPECT_EQ(fileBytes(path()), QByteArray("my notes, not a database"));
}

} // namespace

} // namespace access_export_test
