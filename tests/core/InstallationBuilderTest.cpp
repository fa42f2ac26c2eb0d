// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallationBuilder.h"
#include "core/DataModes.h"
#include "platform/RecordSet.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace installation_builder_test {

namespace {

using Ids = FixtureBuilder::Ids;

// Checks the databases that a new installation starts with: what they contain, how they are built,
// and what happens when files are already there or the reference data is bad. The content tests
// install the full set into a session's folder and count or look up rows with SQL. The builder
// tests call InstallationBuilder directly on temporary folders, where an empty string means
// success and any other text is the error. The malformed-data tests copy the reference files,
// spoil one of them and build from the copy. A last fixture checks the small hand-made
// installation.
const QString kCommon = QString::fromLatin1(Session::CommonFileName);
// A built folder, sorted: the three databases between the two alert sounds.
const QStringList kBuilt{QStringLiteral("Cannot Parse.wav"), QString::fromLatin1(InstallationBuilder::TemplateLogFileName),
                         QString::fromLatin1(Session::CommonFileName), QString::fromLatin1(Session::MasterFileName),
                         QStringLiteral("Vurida - Spots.wav")};
const QString kMaster = QString::fromLatin1(Session::MasterFileName);
const QString kTemplate = QString::fromLatin1(InstallationBuilder::TemplateLogFileName);

// A file that cannot be opened gives an empty array, so a test that compares with real content
// fails if the file is gone.
QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder holds exactly these file names (hidden work files included).
QStringList filesIn(const QString& folder)
{
    // Hidden and system files are listed too, so a temporary or journal file left behind by a
    // build makes the comparison fail.
    QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    names.sort();
    return names;
}

// Installs everything again for each test, so one test may change or close a database without
// touching the next.
class FullInstallation : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must run before the next line, which opens the shared database that this step creates.
        FixtureBuilder(m_test).installFull();
        m_common = std::make_unique<SqliteDatabase>(m_test.filePath(kCommon));
    }

    // A NULL or missing result reads as 0, so a query expected to give 0 should be one that
    // returns a row, as COUNT does.
    qint64 count(const QString& sql, const QVariantList& params = {}) { return m_common->scalar(sql, params).toLongLong(); }

    // Declared before the database and therefore destroyed after it: the connection is closed
    // while the session and its folder still exist.
    TestSession m_test;
    std::unique_ptr<SqliteDatabase> m_common;
};

TEST_F(FullInstallation, HoldsEveryAwardCountyOnce)
{
    // The range leaves out the two entries that are no award counties, 0 (DX) and 9999 (Unknown).
    // With no ID used twice, a lowest of 1 and a highest of 3077, a count of 3077 also means there
    // is no gap.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] WHERE [County ID] BETWEEN 1 AND 3999")), 3077);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT [County ID]) FROM [List of Counties]")),
              count(QStringLiteral("SELECT COUNT(*) FROM [List of Counties]")));
    EXPECT_EQ(count(QStringLiteral("SELECT MIN([County ID]) FROM [List of Counties] WHERE [County ID] > 0")), 1);
    EXPECT_EQ(count(QStringLiteral("SELECT MAX([County ID]) FROM [List of Counties] WHERE [County ID] < 4000")), 3077);
    // Each state's count is the number of its counties, and they add up to the whole list.
    EXPECT_EQ(count(QStringLiteral("SELECT SUM([County Count]) FROM [States]")), 3077);
    // The sum alone could be right while two states are wrong by the same amount in opposite
    // directions, so each state is compared with its own rows. DX and XX are left out because
    // their entries are not counties of a state.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [States] WHERE [State ID] NOT IN ('DX', 'XX') AND [County Count] <> "
                                   "(SELECT COUNT(*) FROM [List of Counties] c WHERE c.[State ID] = [States].[State ID])")),
              0);
}

// Looks for exactly one row each, so a mode that is listed twice fails as well as one that is
// missing.
TEST_F(FullInstallation, ShipsFt8AndFt4AsDataModes)
{
    for (const char* mode : {"FT8", "FT4"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Modes] WHERE [Mode] = ? AND [Type] = 'Data'"), {QLatin1String(mode)}), 1) << mode;
}

TEST(DataModes, AreAddedOnceWhereAListLacksThem)
{
    // A mode list as the club's master may give it: what it becomes.
    struct Case { const char* name; QStringList rows; QStringList expected; };
    // New modes take the numbers after the highest Mode ID in use: after 9 come 10 and 11, and an
    // empty list starts at 1. In the second case "ft8" counts as FT8 and keeps its spelling, so
    // only FT4 is added, as 21.
    for (const Case& c : {
             Case{"without them", {"3|CW|CW", "9|MFSK|Data"}, {"3|CW|CW", "9|MFSK|Data", "10|FT8|Data", "11|FT4|Data"}},
             Case{"one in another case", {"3|CW|CW", "20|ft8|Data"}, {"3|CW|CW", "20|ft8|Data", "21|FT4|Data"}},
             Case{"empty", {}, {"1|FT8|Data", "2|FT4|Data"}},
             Case{"with both", {"1|FT4|Data", "2|FT8|Data"}, {"1|FT4|Data", "2|FT8|Data"}},
         }) {
        QTemporaryDir dir;
        SqliteDatabase db(dir.filePath(QStringLiteral("modes.db")), SqliteDatabase::Mode::ReadWriteCreate);
        db.exec(QStringLiteral("CREATE TABLE [Modes] ([Mode ID] INTEGER, [Mode] TEXT, [Type] TEXT)"));
        for (const QString& row : c.rows) {
            const QStringList cells = row.split(QLatin1Char('|'));
            // The ID is stored as a number, so the ORDER BY below puts 10 after 9 and not before
            // it, as text would.
            db.exec(QStringLiteral("INSERT INTO [Modes] VALUES (?, ?, ?)"), {cells[0].toInt(), cells[1], cells[2]});
        }
        // The second run must find both modes and add nothing; otherwise every list would show
        // them twice.
        for (int run = 0; run < 2; ++run)
            DataModes::AddMissing(db);
        QStringList rows;
        RecordSet rs = db.query(QStringLiteral("SELECT [Mode ID], [Mode], [Type] FROM [Modes] ORDER BY [Mode ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            rows << QStringList{rs.value(0).toString(), rs.value(1).toString(), rs.value(2).toString()}.join(QLatin1Char('|'));
        EXPECT_EQ(rows, c.expected) << c.name;
    }
}

// A county number together with the state and name it must stand for. Stored contacts refer to
// counties by number, so a shifted number would quietly give them another county.
struct PinnedCounty
{
    int id;
    const char* state;
    const char* county;
};

// FullInstallation is already a test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class PinnedCountyIds : public FullInstallation, public ::testing::WithParamInterface<PinnedCounty>
{
};

TEST_P(PinnedCountyIds, NameTheCountyTheProgramExpects)
{
    RecordSet rs = m_common->query(QStringLiteral("SELECT [State ID], [County] FROM [List of Counties] WHERE [County ID] = ?"), {GetParam().id});
    // Stops here when the ID is missing, since there would be no row to read the texts from.
    ASSERT_EQ(rs.recordCount(), 1) << GetParam().id;
    EXPECT_EQ(rs.text(QStringLiteral("State ID")), QLatin1String(GetParam().state)) << GetParam().id;
    EXPECT_EQ(rs.text(QStringLiteral("County")), QString::fromUtf8(GetParam().county)) << GetParam().id;
}

// Numbers run by state and then by name, as the four Alaska rows show. Broomfield is the
// exception: it belongs to Colorado but has 3077, at the end, so the numbers before it did not
// have to move. Many of the others have apostrophes, dots, hyphens or inner capitals, where a
// spelling is most easily changed.
INSTANTIATE_TEST_SUITE_P(
    ShippedData, PinnedCountyIds,
    ::testing::Values(PinnedCounty{0, "DX", "DX"}, PinnedCounty{1, "AK", "First"}, PinnedCounty{2, "AK", "Fourth"},
                      PinnedCounty{3, "AK", "Second"}, PinnedCounty{4, "AK", "Third"}, PinnedCounty{230, "CO", "Conejos"},
                      PinnedCounty{294, "FL", "Alachua"}, PinnedCounty{306, "FL", "Miami-Dade"}, PinnedCounty{595, "IA", "O'Brien"},
                      PinnedCounty{754, "IL", "St. Clair"}, PinnedCounty{1103, "LA", "East Baton Rouge"},
                      PinnedCounty{1138, "LA", "St. John the Baptist"}, PinnedCounty{1147, "LA", "West Baton Rouge"},
                      PinnedCounty{1181, "MD", "Prince George's"}, PinnedCounty{1184, "MD", "St. Mary's"},
                      PinnedCounty{1326, "MN", "Lake of the Woods"}, PinnedCounty{1342, "MN", "Olmsted"}, PinnedCounty{1406, "MO", "DeKalb"},
                      PinnedCounty{1506, "MS", "DeSoto"}, PinnedCounty{1879, "NH", "Hillsborough"}, PinnedCounty{1996, "NY", "Richmond"},
                      PinnedCounty{2390, "SD", "Oglala Lakota"}, PinnedCounty{2783, "VA", "Amherst"}, PinnedCounty{2808, "VA", "Fauquier"},
                      PinnedCounty{2839, "VA", "Nelson"}, PinnedCounty{2877, "VT", "Chittenden"}, PinnedCounty{2947, "WI", "Forest"},
                      PinnedCounty{3059, "WY", "Crook"}, PinnedCounty{3077, "CO", "Broomfield"}, PinnedCounty{9999, "XX", "Unknown"}),
    [](const ::testing::TestParamInfo<PinnedCounty>& info) {
        // Test names may hold only letters, digits and underscores, so names like "St. Mary's" go
        // through TestParamName. The ID in front keeps each name different.
        return TestParamName(QStringLiteral("%1 %2 %3").arg(info.param.id).arg(QLatin1String(info.param.state), QString::fromUtf8(info.param.county)));
    });

// Row counts catch a file that was cut short or loaded twice; the single look-ups catch columns
// that were swapped.
TEST_F(FullInstallation, HoldsTheOtherReferenceTables)
{
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [States]")), 52);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Independent Cities]")), 40);
    EXPECT_EQ(m_common->scalar(QStringLiteral("SELECT [City] || ' ' || [State ID] FROM [Independent Cities] WHERE [City ID] = 5001")).toString(),
              QStringLiteral("Washington DC"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Independent Cities - Counties]")), 71);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Lines]")), 17274);
    // Every county line is listed from both of its counties.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [County Lines] a WHERE NOT EXISTS (SELECT 1 FROM [County Lines] b "
                                   "WHERE b.[County ID] = a.[County Line ID] AND b.[County Line ID] = a.[County ID])")),
              0);
    // The inner query sorts before the names are joined. The order comes from the sort code,
    // because the names sorted as text would put 10 before 2.
    EXPECT_EQ(m_common->scalar(QStringLiteral("SELECT GROUP_CONCAT([Band], ' ') FROM (SELECT [Band] FROM [Bands] ORDER BY [Sort Code])"))
                  .toString(),
              QStringLiteral("70CM 1.25 2 6 10 12 15 17 20 30 40 60 75 80 160"));
    EXPECT_EQ(m_common->scalar(QStringLiteral("SELECT [Type] FROM [Modes] WHERE [Mode] = 'RTTY'")).toString(), QStringLiteral("Data"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(DISTINCT [Mode ID]) FROM [Modes]")), count(QStringLiteral("SELECT COUNT(*) FROM [Modes]")));
    // These names also serve as groups of modes, yet each must be a mode of its own, exactly once.
    for (const char* group : {"Data", "Phone", "Image", "SSB", "CW"})
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM [Modes] WHERE [Mode] = ?"), {QLatin1String(group)}), 1) << group;
}

// The master carries every award the books and award windows name, each series inside the Award
// ID range its windows read, so an update from it gives the shared database the whole list.
struct AwardSeries
{
    const char* first;  // the series' first award name
    const char* last;   // its last award name
    // Both ends are excluded: 60 and 70 leave room for the IDs 61 to 69.
    int low, high;      // Award IDs strictly between
    int count;
};

class MasterAwardNames : public FullInstallation, public ::testing::WithParamInterface<AwardSeries>
{
};

// Checks the count and the two ends of the series. A name that slipped out of its range changes
// the count, and one added at either end changes the first or last name.
TEST_P(MasterAwardNames, SeriesLiesInItsRange)
{
    SqliteDatabase master(m_test.filePath(kMaster));
    const AwardSeries& series = GetParam();
    const RecordSet rows = master.query(QStringLiteral("SELECT [Award ID], [Award Name] FROM [Award Names] WHERE [Award ID] > ? AND [Award ID] < ? "
                                                       "ORDER BY [Award ID]"),
                                        {series.low, series.high});
    // Must hold before the rows are read: with no rows, row(0) and the last row would not exist.
    ASSERT_EQ(rows.recordCount(), series.count);
    EXPECT_EQ(rows.row(0).at(1).toString(), QLatin1String(series.first));
    EXPECT_EQ(rows.row(rows.recordCount() - 1).at(1).toString(), QLatin1String(series.last));
}

// First and last go by Award ID and not by the alphabet. In the range 70 to 80 the nine BINGO
// awards fill every free ID from 71 to 79, so that series has no room for another. The tests are
// named after the lower end, so two series must not share one.
INSTANTIATE_TEST_SUITE_P(Series, MasterAwardNames,
                         ::testing::Values(AwardSeries{"USA - CW", "BINGO - Cinco", 60, 70, 9}, AwardSeries{"BINGO", "BINGO IX", 70, 80, 9},
                                           AwardSeries{"USA - No Star", "USA - No Star II", 300, 400, 2},
                                           AwardSeries{"USA - SSB", "USA - SSB X", 400, 490, 10},
                                           AwardSeries{"USA - CA", "20th Time", 1000, 2000, 20},
                                           AwardSeries{"Ran All USA I", "Ran All USA II", 2000, 3000, 2},
                                           AwardSeries{"5 Star", "Double Diamond", 0, 60, 5}),
                         [](const ::testing::TestParamInfo<AwardSeries>& info) { return TestParamName(QString::number(info.param.low)); });

TEST_F(FullInstallation, MasterKeepsTheRepeatAwardNamesAsTheBooksAreNamed)
{
    SqliteDatabase master(m_test.filePath(kMaster));
    // Right-aligned in nine characters; the book of award 1002 is "Book -  2nd Time".
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 1002")).toString(), QStringLiteral(" 2nd Time"));
    // "10th Time" already fills the nine characters and so has no leading blank.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT [Award Name] FROM [Award Names] WHERE [Award ID] = 1010")).toString(), QStringLiteral("10th Time"));
    // Equal counts mean that no Award ID is used twice.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names]")).toLongLong(),
              master.scalar(QStringLiteral("SELECT COUNT(DISTINCT [Award ID]) FROM [Award Names]")).toLongLong());
    // Sorted as text, PSK125 would come first; the sort code keeps the sub modes in order of
    // speed.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT GROUP_CONCAT([Sub Mode], ' ') FROM (SELECT s.[Sub Mode] FROM [Modes - Sub] s "
                                           "JOIN [Modes] m ON m.[Mode ID] = s.[Mode ID] WHERE m.[Mode] = 'PSK' ORDER BY s.[Sort Code])"))
                  .toString(),
              QStringLiteral("PSK31 PSK63 PSK125"));
}

TEST_F(FullInstallation, MasterHoldsTheSameReferenceRows)
{
    // Attaching the master lets one statement compare both files. The shared database, opened
    // first, is then called main.
    m_common->attach(m_test.filePath(kMaster), QStringLiteral("master"));
    for (const char* table : {"List of Counties", "States", "Independent Cities", "Independent Cities - Counties", "County Lines", "Bands", "Modes",
                              "Modes - Sub"}) {
        const QString name = QLatin1String(table);
        // EXCEPT gives the rows of the shared table that the master lacks. It says nothing about
        // extra rows in the master and counts equal rows once, so the row counts are compared as
        // well.
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM (SELECT * FROM main.[%1] EXCEPT SELECT * FROM master.[%1])").arg(name)), 0) << table;
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM master.[%1]").arg(name)),
                  count(QStringLiteral("SELECT COUNT(*) FROM main.[%1]").arg(name)))
            << table;
    }
}

// The columns are compared as a whole, so a column that is only in the file fails just like one
// that is only in the catalogue. Whoever changes a table has to change both.
TEST_F(FullInstallation, EachFileHasItsCatalogue)
{
    SqliteDatabase master(m_test.filePath(kMaster));
    SqliteDatabase log(m_test.filePath(kTemplate));
    EXPECT_EQ(Schema::databaseColumns(*m_common), Schema::catalogueColumns(Schema::DatabaseKind::Common));
    EXPECT_EQ(Schema::databaseColumns(master), Schema::catalogueColumns(Schema::DatabaseKind::Master));
    EXPECT_EQ(Schema::databaseColumns(log), Schema::catalogueColumns(Schema::DatabaseKind::TemplateLog));
}

TEST_F(FullInstallation, TemplateLogIsListedAsTheCallVurida)
{
    QStringList calls;
    // Takes the call out of the file name: "County Hunter - K1ABC.mdb" loses the front part and
    // the four characters of ".mdb", which leaves K1ABC. The shared database and the master must
    // not fit this pattern, or they would appear as calls.
    for (const QString& name : QDir(m_test.folder()).entryList({QStringLiteral("County Hunter - *.mdb")}, QDir::Files))
        calls << name.mid(QStringLiteral("County Hunter - ").size()).chopped(4);
    EXPECT_EQ(calls, QStringList{QString::fromLatin1(Session::TemplateCall)});
}

TEST_F(FullInstallation, TemplateOpensAsALogWithTheSharedTablesAttached)
{
    // Closes the fixture's own connection first, so that from here on the shared database is used
    // only through the session.
    m_common.reset();
    FixtureBuilder(m_test).createLog(QStringLiteral("K1ABC"));
    Session& session = m_test.session();
    session.setCurrentCall(QStringLiteral("K1ABC"));
    SqliteDatabase& log = session.logDb();
    // The county list lives in the shared database. That the log's connection can read it shows
    // that the shared tables are attached.
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT [County] FROM [List of Counties] WHERE [County ID] = 595")).toString(), QStringLiteral("O'Brien"));
    // A new log has no contacts, but it does have its list of books.
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 0);
    EXPECT_EQ(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = 'USA - CA'")).toInt(), 1);
}

// Works on a bare temporary folder without a session, since the builder needs only a path.
class Builder : public ::testing::Test
{
protected:
    QTemporaryDir m_dir;
    InstallationBuilder m_builder;
};

// The single create functions refuse a file that exists, while build() passes over it and goes on.
// In both cases the old content must survive, as it may be a user's log.
TEST_F(Builder, RefusesToReplaceAnExistingFile)
{
    for (const QString& name : {kTemplate, kCommon, kMaster}) {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Not a database at all, so a builder that opened the file or wrote to it would fail or
        // change these bytes.
        file.write("kept as it is");
        file.close();
    }
    // All three functions run while the list is being made, before the first message is checked.
    for (const QString& error : {m_builder.createTemplateLog(m_dir.path()), m_builder.createCommon(m_dir.path()), m_builder.createMaster(m_dir.path())})
        EXPECT_TRUE(error.contains(QStringLiteral("already exists"))) << qPrintable(error);
    for (const QString& name : {kTemplate, kCommon, kMaster})
        EXPECT_EQ(contents(m_dir.filePath(name)), QByteArray("kept as it is")) << qPrintable(name);
    // With the three databases present only the two sounds are added, and existing files are not
    // reported as an error.
    EXPECT_EQ(m_builder.build(m_dir.path()), QString());
    EXPECT_EQ(filesIn(m_dir.path()), kBuilt);
    EXPECT_EQ(contents(m_dir.filePath(kCommon)), QByteArray("kept as it is"));
}

TEST_F(Builder, BuildsAMissingFolderAndOnlyTheMissingFiles)
{
    // Neither "home" nor the folder inside it exists, so build() has to create the whole path.
    const QString folder = m_dir.filePath(QStringLiteral("home/Vurida Data"));
    EXPECT_EQ(m_builder.build(folder), QString());
    EXPECT_EQ(filesIn(folder), kBuilt);
    // Masks out the read bits of group and others and expects none to be left: the data folder is
    // readable by its owner only.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    // Kept to compare byte for byte after the second build, which would show even a rewrite with
    // the same rows.
    const QByteArray common = contents(QDir(folder).filePath(kCommon));
    // With one database gone and the rest in place, the second build must restore that one alone.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath(kTemplate)));
    EXPECT_EQ(m_builder.build(folder), QString());
    EXPECT_EQ(filesIn(folder), kBuilt);
    EXPECT_EQ(contents(QDir(folder).filePath(kCommon)), common);
}

// The malformed-data tests copy their files from this folder. If it were not found, they would
// copy nothing and fail with misleading messages, so this test names the real cause.
TEST(InstallationBuilderData, ShippedDataIsFound)
{
    EXPECT_TRUE(QFileInfo::exists(QDir(InstallationBuilder::defaultReferenceDataFolder()).filePath(QStringLiteral("list-of-counties.csv"))));
}

// A malformed reference file: the message names the file and the line, and nothing is left of
// the database being built.
struct BadCsv
{
    const char* file;
    const char* appended; // text put at the end of the file
    const char* expected; // part of the error message
};

class MalformedReferenceData : public ::testing::TestWithParam<BadCsv>
{
protected:
    // Works on a copy, because each case spoils a file and the shipped data must stay as it is.
    void SetUp() override
    {
        const QDir source(InstallationBuilder::defaultReferenceDataFolder());
        for (const QString& name : source.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
            ASSERT_TRUE(QFile::copy(source.filePath(name), m_data.filePath(name)));
            // A copy takes over the permissions of its source. If the shipped files are read-only,
            // appending to the copy would fail without this.
            QFile::setPermissions(m_data.filePath(name), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        }
    }

    // Returns the line number the added text gets, counted from 1: the line breaks already there
    // plus one. This is right only if the file ends with a line break; otherwise the text would
    // join the last line.
    int appendLine(const QString& name, const QByteArray& text)
    {
        const QString path = m_data.filePath(name);
        const QByteArray before = contents(path);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::Append));
        // The file is closed when the function returns, so the text is on disk before the builder
        // reads it.
        file.write(text);
        return int(before.count('\n')) + 1;
    }

    QTemporaryDir m_data;
    QTemporaryDir m_target;
};

TEST_P(MalformedReferenceData, GivesAClearErrorAndLeavesNothingHalfWritten)
{
    // The line number is worked out from the file and not written into the cases, so the shipped
    // lists can grow without a change here.
    const int line = appendLine(QLatin1String(GetParam().file), QByteArray(GetParam().appended));
    const QString folder = m_target.filePath(QStringLiteral("data"));
    const QString error = InstallationBuilder(m_data.path()).build(folder);

    // File and line are checked as one piece, so the right line number next to another file's name
    // does not pass.
    EXPECT_TRUE(error.contains(QStringLiteral("%1, line %2").arg(QLatin1String(GetParam().file)).arg(line))) << qPrintable(error);
    EXPECT_TRUE(error.contains(QLatin1String(GetParam().expected))) << qPrintable(error);
    // The message also names the database that was being built, here the shared one in every case.
    EXPECT_TRUE(error.contains(kCommon)) << qPrintable(error);
    // Neither the unfinished database nor any other file may be left. A folder that was never
    // created gives an empty list too.
    EXPECT_EQ(filesIn(folder), QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Files, MalformedReferenceData,
    ::testing::Values(BadCsv{"list-of-counties.csv", "4000,IA\n", "2 fields where the header has 3"},
                      BadCsv{"list-of-counties.csv", "3078,IA,\"Unclosed\n", "not closed"},
                      BadCsv{"list-of-counties.csv", "595,IA,Duplicate\n", "County ID 595 is already on line 596"},
                      BadCsv{"list-of-counties.csv", "x12,IA,Nowhere\n", "'x12' in the column 'County ID' is not a whole number"},
                      BadCsv{"county-lines.csv", "12,1.5\n", "not a whole number"},
                      BadCsv{"states.csv", "Q\"Q,Quux,1\n", "a quote inside a field"},
                      BadCsv{"bands.csv", "40,99\n", "Band 40 is already on line"},
                      BadCsv{"independent-cities.csv", "5041,,VA\n", "the column 'City' is empty"},
                      BadCsv{"award-names.csv", "71,BINGO X\n", "Award ID 71 is already on line"},
                      BadCsv{"award-names.csv", "3001,bingo\n", "Award name 'bingo' is already on line"},
                      BadCsv{"award-names.csv", "3002,An award name longer than 25\n", "1 to 25 characters"},
                      BadCsv{"modes-sub.csv", "11,,4\n", "the column 'Sub Mode' is empty"}),
    [](const ::testing::TestParamInfo<BadCsv>& info) {
        // The file and what its error says, e.g. list_of_counties_not_closed.
        return TestParamName(QLatin1String(info.param.file).chopped(4) + QLatin1Char(' ') + QString::fromUtf8(info.param.expected));
    });

// An empty folder stands for a lost set of reference files. The error must name the file to look
// for, and the target folder must stay empty.
TEST(MissingReferenceData, NamesTheMissingFile)
{
    QTemporaryDir empty;
    QTemporaryDir target;
    const QString error = InstallationBuilder(empty.path()).createCommon(target.path());
    EXPECT_TRUE(error.contains(QStringLiteral("list-of-counties.csv"))) << qPrintable(error);
    EXPECT_EQ(filesIn(target.path()), QStringList());
    // The template log needs no reference data.
    EXPECT_EQ(InstallationBuilder(empty.path()).createTemplateLog(target.path()), QString());
}

// Uses a small set of hand-made rows instead of the shipped lists, so tests can rely on a few
// known entries by the names in Ids.
class SmallInstallation : public ::testing::Test
{
protected:
    void SetUp() override { FixtureBuilder(m_test).installSmall(); }
    TestSession m_test;
};

// Other tests build on these rows, so a change to the small set shows up here first and not as a
// puzzling failure elsewhere.
TEST_F(SmallInstallation, HoldsTheHandMadeRows)
{
    SqliteDatabase common(m_test.filePath(kCommon));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT [County] FROM [List of Counties] WHERE [County ID] = ?"), {Ids::IaOBrien}).toString(),
              QStringLiteral("O'Brien"));
    // The former name of a county is kept in a table of its own under the same County ID, so old
    // records that say Shannon can be matched.
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT [Old County Name] FROM [List of Counties - Renamed] WHERE [County ID] = ?"),
                            {Ids::SdOglalaLakota})
                  .toString(),
              QStringLiteral("Shannon"));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT [State ID] FROM [List of Counties] WHERE [County ID] = ?"), {Ids::DxCounty}).toString(),
              QStringLiteral("DX"));
    // One city may belong to several counties; Washington has three rows here, which gives a
    // choice to test.
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM [Independent Cities - Counties] WHERE [City ID] = ?"), {Ids::CityWashington})
                  .toInt(),
              3);
    // The doubled quote is one apostrophe inside an SQL text, so the value looked for is o'brien.
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Home County] = 'o''brien'")).toString(),
              QStringLiteral("K1ABC"));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM [Worked all Counties] WHERE [Call ID] = ?"), {Ids::CarolCallId}).toInt(), 2);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toInt(), 5); // with the NewCall placeholder
    SqliteDatabase master(m_test.filePath(kMaster));
    // One fewer than in the shared database, so the two tables are not copies of each other in the
    // small set.
    EXPECT_EQ(master.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters]")).toInt(), 4);
}

} // namespace

} // namespace installation_builder_test
