// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/Session.h"
#include "directory/MasterFileCheck.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace master_file_check_test {

namespace {

// Answers the rename notice and keeps what it was shown.
class AnsweringNotice : public MasterRenameNotice
{
public:
    explicit AnsweringNotice(bool ok) : m_ok(ok) {}
    // Counts its calls, so a test can tell "no notice" from "one notice", and joins the lines of
    // the action so that a single search covers them all.
    bool confirm(const MasterFileCheckState& state) override
    {
        ++shown;
        action = state.noticeAction.join(QLatin1Char('\n'));
        return m_ok;
    }
    int shown = 0;
    QString action;

private:
    bool m_ok;
};

struct CheckCase
{
    const char* name;
    bool master;
    bool download;
    int downloadAgeSeconds; // relative to the master: positive is older, negative newer
    bool answerOk;
    bool result;
    const char* actionPart; // empty: no notice
    const char* masterHoldsAfter; // "master", "download" or "" (none)
    bool downloadAfter;
};

class CheckMasterFilesTest : public ::testing::TestWithParam<CheckCase>
{
protected:
    // The text written names the file's origin, which later shows whose content survived a rename.
    // A failed ASSERT leaves just this helper, and the test goes on after it.
    void write(const QString& name, const QByteArray& text, const QDateTime& when)
    {
        QFile file(t.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        // Written out first, so closing the file does not stamp it again.
        ASSERT_TRUE(file.flush());
        ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    }
    // A missing file reads as empty, which is how the cases with "" in masterHoldsAfter check that
    // there is no master.
    QByteArray read(const QString& name)
    {
        QFile file(t.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Points the session at the folder that write and read use, so the check finds the files made
    // by the test.
    void SetUp() override { t.session().setDataFolder(t.folder()); }

    TestSession t;
};

} // namespace

TEST_P(CheckMasterFilesTest, SettlesWhichFileIsTheMaster)
{
    const CheckCase& c = GetParam();
    // A fixed time keeps the ages exact: -3600 seconds puts the download at 13:00, an hour newer
    // than the master, and 3600 puts it at 11:00.
    const QDateTime base(QDate(2024, 3, 1), QTime(12, 0, 0));
    if (c.master)
        write(QStringLiteral("CountyHuntersMaster.mdb"), "master", base);
    if (c.download)
        // The download keeps the spelling of the server, in capitals.
        write(QStringLiteral("CountyHuntersMaster.X"), "download", base.addSecs(-c.downloadAgeSeconds));
    if (!c.master && !c.download)
        t.prompt().expectTell(QStringLiteral("Neither 'CountyHuntersMaster.mdb' OR 'CountyHuntersMaster.x'"));
    AnsweringNotice notice(c.answerOk);
    MasterFileCheckState state;

    EXPECT_EQ(CheckMasterFiles(t.session(), notice, &state), c.result);

    EXPECT_EQ(notice.shown, QByteArray(c.actionPart).isEmpty() ? 0 : 1);
    // An empty actionPart is contained in any string, so for cases without a notice the count
    // above is the real check.
    EXPECT_TRUE(notice.action.contains(QLatin1String(c.actionPart))) << qPrintable(notice.action);
    const QByteArray expected = QByteArray(c.masterHoldsAfter);
    EXPECT_EQ(read(QStringLiteral("CountyHuntersMaster.mdb")), expected);
    EXPECT_EQ(QFileInfo::exists(t.filePath(QStringLiteral("CountyHuntersMaster.X"))), c.downloadAfter);
    // The state describes the folder as it was before the check: in OnlyDownloadOk the master is
    // reported as "NO" although the rename has created it by now.
    EXPECT_EQ(state.masterExistsText, c.master ? QStringLiteral("YES") : QStringLiteral("NO"));
    EXPECT_EQ(state.downloadExistsText, c.download ? QStringLiteral("YES") : QStringLiteral("NO"));
}

// Accepting a newer download replaces the master's content, while accepting an equal or older one
// keeps the master and removes the download. Cancelling leaves the files as they are, and the
// result is then true if a master exists: SameDateCancel succeeds, OnlyDownloadCancel does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckMasterFilesTest,
    ::testing::Values(
        CheckCase{"OnlyDownloadOk", false, true, 0, true, true, "Will Be Renamed 'CountyHuntersMaster.mdb'", "download", false},
        CheckCase{"OnlyDownloadCancel", false, true, 0, false, false, "Will Be Renamed 'CountyHuntersMaster.mdb'", "", true},
        CheckCase{"SameDateOk", true, true, 0, true, true, "Same Date/Time", "master", false},
        CheckCase{"SameDateCancel", true, true, 0, false, true, "Same Date/Time", "master", true},
        CheckCase{"DownloadNewerOk", true, true, -3600, true, true, "'CountyHuntersMaster.x' Is Newer", "download", false},
        CheckCase{"MasterNewerOk", true, true, 3600, true, true, "'CountyHuntersMaster.mdb' Is Newer", "master", false},
        CheckCase{"OnlyMaster", true, false, 0, true, true, "", "master", false},
        CheckCase{"Neither", false, false, 0, true, false, "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MasterFileCheckState, DatesShowInTheShortFormOrNotApplicable)
{
    // Single-digit parts show the padding with zeros, and a day that differs from the month shows
    // their order: 03/09/24 against 09/03/24.
    const QDateTime when(QDate(2024, 3, 9), QTime(7, 5, 3));
    EXPECT_EQ(MasterFileCheckState::dateText(when, QStringLiteral("MM/DD/YY")), QStringLiteral("03/09/24 07:05:03"));
    EXPECT_EQ(MasterFileCheckState::dateText(when, QStringLiteral("DD/MM/YY")), QStringLiteral("09/03/24 07:05:03"));
    // A default-constructed QDateTime is invalid, which is the case that gives "N/A".
    EXPECT_EQ(MasterFileCheckState::dateText(QDateTime(), QStringLiteral("MM/DD/YY")), QStringLiteral("N/A"));
}

} // namespace master_file_check_test
