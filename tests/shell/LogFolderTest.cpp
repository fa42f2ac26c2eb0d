// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LogFolder.h"
#include "support/TestSession.h"
#include "ShellTestSupport.h"
#include "support/TestParamName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace log_folder_test {

namespace {

// An empty call stands for a file name that is not accepted as a log.
struct NameCase
{
    const char* fileName;
    const char* call;
};

class CallOfFileName : public ::testing::TestWithParam<NameCase>
{
};

TEST_P(CallOfFileName, TakesCallsOfThreeToTenCharacters)
{
    EXPECT_EQ(LogFolder::callOfFileName(QString::fromUtf8(GetParam().fileName)), QString::fromUtf8(GetParam().call));
}

// The limits are tried on both sides: two characters fail, three pass, ten pass and eleven fail.
// Prefix and extension match in any case, but the call comes back as written, as with n0abc. The
// whole name has to fit, so a trailing ".bak" or a " - Backup - 0001" rules it out. Vurida passes
// here although it has no digit, which a new user's call would need.
INSTANTIATE_TEST_SUITE_P(
    Names, CallOfFileName,
    ::testing::Values(NameCase{"County Hunter - K1.mdb", ""}, NameCase{"County Hunter - W1A.mdb", "W1A"},
                      NameCase{"County Hunter - KD9XYZ.mdb", "KD9XYZ"}, NameCase{"County Hunter - KD9XYZA.mdb", "KD9XYZA"},
                      NameCase{"County Hunter - KD9XYZABCD.mdb", "KD9XYZABCD"}, NameCase{"County Hunter - KD9XYZABCDE.mdb", ""},
                      NameCase{"County Hunters - Common.mdb", ""}, NameCase{"County Hunter - Vurida.mdb", "Vurida"},
                      NameCase{"COUNTY HUNTER - n0abc.MDB", "n0abc"}, NameCase{"County Hunter - W1A.mdb.bak", ""},
                      NameCase{"County Hunter - A B.mdb", ""}, NameCase{"County Hunter - W1A - Backup - 0001.mdb", ""}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return TestParamName(QString::fromUtf8(info.param.fileName)); });

TEST(LogFolder, ListsEveryLogAlphabetically)
{
    TestSession ts;
    // The files are made out of order so that the list has to be sorted. The expected n0abc
    // between KD9XYZ and Vurida shows that case is ignored; by character code it would come last.
    createLogs(ts, {QStringLiteral("County Hunter - W1A.mdb"), QStringLiteral("County Hunter - K1.mdb"),
                    QStringLiteral("County Hunter - KD9XYZ.mdb"), QStringLiteral("County Hunter - KD9XYZABCDE.mdb"),
                    QStringLiteral("County Hunters - Common.mdb"), QStringLiteral("County Hunter - Vurida.mdb"),
                    QStringLiteral("county hunter - n0abc.MDB"), QStringLiteral("County Hunter - AA1B.mdb")});
    // A folder can carry a perfectly good log name, so the name alone must not be enough to be
    // listed.
    QDir(ts.folder()).mkdir(QStringLiteral("County Hunter - DIR.mdb"));

    EXPECT_EQ(LogFolder::calls(ts.folder()),
              (QStringList{QStringLiteral("AA1B"), QStringLiteral("KD9XYZ"), QStringLiteral("n0abc"),
                           QStringLiteral("Vurida"), QStringLiteral("W1A")}));
    EXPECT_TRUE(LogFolder::isLogFile(ts.filePath(QStringLiteral("County Hunter - W1A.mdb"))));
    // Four different reasons to be refused: another kind of database, a call of eleven characters,
    // a folder, and a good name for which no file exists.
    for (const char* notALog : {"County Hunters - Common.mdb", "County Hunter - KD9XYZABCDE.mdb", "County Hunter - DIR.mdb",
                                "County Hunter - K9GONE.mdb"})
        EXPECT_FALSE(LogFolder::isLogFile(ts.filePath(QLatin1String(notALog)))) << notALog;
}

TEST(LogFolder, NoneAndMissingFoldersAreNotUsable)
{
    TestSession ts;
    EXPECT_TRUE(LogFolder::isUsableFolder(ts.folder()));
    EXPECT_FALSE(LogFolder::isUsableFolder(QStringLiteral("None")));
    EXPECT_FALSE(LogFolder::isUsableFolder(ts.filePath(QStringLiteral("gone"))));
    // An unusable folder gives an empty list, so a caller can ask for the calls without checking
    // the folder first.
    EXPECT_TRUE(LogFolder::calls(QStringLiteral("None")).isEmpty());
}

TEST(LogFolder, RenamesAnotherSpellingOfTheLogWithItsJournal)
{
    TestSession ts;
    ts.createDatabase(QStringLiteral("COUNTY HUNTER - W1A.MDB"));
    // SQLite looks for a rollback journal under the database's name with "-journal" added. If the
    // log were renamed alone, its journal would no longer be found.
    QFile journal(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB-journal")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
    journal.close();

    ASSERT_TRUE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("W1A")));
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - W1A.mdb"))));
    EXPECT_TRUE(QFileInfo::exists(ts.filePath(QStringLiteral("County Hunter - W1A.mdb-journal"))));
    EXPECT_FALSE(QFileInfo::exists(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A.MDB-journal"))));
    // Once named right, nothing more happens; a call without a log is refused.
    EXPECT_TRUE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("W1A")));
    EXPECT_FALSE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("K9ZZ")));
}

// The file is closed when the function ends, so its bytes are on disk before the caller goes on. A
// failed open ends this helper only, not the test that called it.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a missing file fails the comparison with its
// expected content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Contacts kept for a screen are named after their log: renamed, the log takes them along, and
// the next start offers them; none is lost, none replaces another.
TEST(LogFolder, KeptContactsFollowTheirRenamedLog)
{
    TestSession ts;
    ts.createDatabase(QStringLiteral("COUNTY HUNTER - W1A.MDB"));
    // Each file has its own content, so the checks below would notice if the two were mixed up on
    // the way to their new names.
    writeFile(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A - Mobile Run - Not Posted.json")), "{\"run\":1}");
    writeFile(ts.filePath(QStringLiteral("COUNTY HUNTER - W1A - Fixed Station - Not Posted.json")), "{\"entry\":1}");

    ASSERT_TRUE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("W1A")));
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - W1A - Mobile Run - Not Posted.json"))), "{\"run\":1}");
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - W1A - Fixed Station - Not Posted.json"))), "{\"entry\":1}");
    // Name filters ignore case unless CaseSensitive is given. Without it the files under their new
    // names would match as well and the list would not be empty.
    EXPECT_EQ(QDir(ts.folder()).entryList({QStringLiteral("COUNTY HUNTER*")}, QDir::Files | QDir::CaseSensitive), QStringList());
}

TEST(LogFolder, KeptContactsLeftBehindByAnEarlierRenameAreTakenUpWithoutReplacingAny)
{
    TestSession ts;
    // This log already has the right name, so nothing is left to rename but the contacts. They
    // must be taken up all the same.
    ts.createDatabase(QStringLiteral("County Hunter - W1A.mdb"));
    ts.createDatabase(QStringLiteral("County Hunter - K2B.mdb"));
    // K2B has two logs whose names differ only in case, which takes a file system that tells the
    // two apart.
    ts.createDatabase(QStringLiteral("county hunter - K2B.mdb"));
    const QString left = ts.filePath(QStringLiteral("COUNTY HUNTER - W1A - Mobile Run - Not Posted.json"));
    const QString clash = ts.filePath(QStringLiteral("COUNTY HUNTER - W1A - Contest - Not Posted.json"));
    const QString ownLogs = ts.filePath(QStringLiteral("county hunter - K2B - Contest - Not Posted.json"));
    writeFile(left, "left");
    writeFile(clash, "older");
    // The target name is already in use. Both files have to keep their content: "newer" is not
    // overwritten, and "older" stays where it was.
    writeFile(ts.filePath(QStringLiteral("County Hunter - W1A - Contest - Not Posted.json")), "newer");
    writeFile(ownLogs, "own");

    ASSERT_TRUE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("W1A")));
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - W1A - Mobile Run - Not Posted.json"))), "left");
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(readFile(ts.filePath(QStringLiteral("County Hunter - W1A - Contest - Not Posted.json"))), "newer");
    EXPECT_EQ(readFile(clash), "older");
    // A spelling that still names a log of its own keeps its contacts.
    ASSERT_TRUE(LogFolder::ensureCanonicalLogName(ts.folder(), QStringLiteral("K2B")));
    EXPECT_EQ(readFile(ownLogs), "own");
}

// When taken is false, the call has to come back with a problem to tell the user.
struct NewUserCallCase
{
    const char* call;
    bool taken;
};

class NewUserCall : public ::testing::TestWithParam<NewUserCallCase>
{
};

// The call a new user types names the log the sign-in screen must list afterwards, and is part
// of a file name.
TEST_P(NewUserCall, IsACallOfThreeToTenLettersAndDigits)
{
    const auto problem = LogFolder::newUserCallProblem(QString::fromUtf8(GetParam().call));
    // No value means that the call is accepted, so the test compares the absence of a problem with
    // taken. On failure the problem's text is printed.
    EXPECT_EQ(!problem.has_value(), GetParam().taken) << (problem ? problem->toStdString() : std::string());
    if (problem) {
        EXPECT_LT(problem->size(), 80);
    }
}

// Three and ten characters pass, two and eleven fail. Spaces around the call and lower case are
// accepted, a space inside is not. "123" has no letter and "Vurida" no digit. Slashes, dots and
// "*" would mean something in a path or a pattern, and "Ä" is a letter but not one a call may
// have.
INSTANTIATE_TEST_SUITE_P(
    Calls, NewUserCall,
    ::testing::Values(NewUserCallCase{"W1A", true}, NewUserCallCase{"KD9XYZ", true}, NewUserCallCase{" n0abc ", true},
                      NewUserCallCase{"", false}, NewUserCallCase{"K1", false}, NewUserCallCase{"KD9XYZA", true},
                      NewUserCallCase{"KD9XYZABCD", true}, NewUserCallCase{"KD9XYZABCDE", false}, NewUserCallCase{"123", false},
                      NewUserCallCase{"Vurida", false}, NewUserCallCase{"../K1A", false}, NewUserCallCase{"K1/AB", false},
                      NewUserCallCase{"K2 AB", false}, NewUserCallCase{"K1AB*", false}, NewUserCallCase{"K1ÄB", false}),
    [](const ::testing::TestParamInfo<NewUserCallCase>& info) { return TestParamName(QString::fromUtf8(info.param.call)); });

TEST(NewUserCall, AHundredThousandCharacterCallIsRefusedWithAShortMessage)
{
    // The length limit on the message matters most here: it cannot repeat the typed call in full
    // and still stay under 80 characters.
    const auto problem = LogFolder::newUserCallProblem(QString(100000, QLatin1Char('K')));
    ASSERT_TRUE(problem.has_value());
    EXPECT_LT(problem->size(), 80);
}

} // namespace

} // namespace log_folder_test
