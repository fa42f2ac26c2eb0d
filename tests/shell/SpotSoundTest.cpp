// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallationBuilder.h"
#include "spots/SpotOptionMenus.h"
#include "shell/screens/frmMain.h"
#include "spots/SpotSound.h"
#include "support/RecordingSoundPlayer.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace spot_sound_test {

namespace {

// Checks which sound file is played for a spot, when a spot stays silent, and how the files reach
// a data folder. The fixture plays through a recorder that notes file names, so a test sets the
// menus, calls play and compares the recorded list. The tests that expect a sound first copy the
// shipped files from this folder, because a missing file leads to a message and no sound. The last
// test needs no session and runs the installation builder on temporary folders.
const QString Shipped = InstallationBuilder::defaultReferenceDataFolder();

// Puts the shipped sounds into the data folder.
void installSounds(const QString& folder)
{
    for (const QString& name : {SpotSound::NewFileName, SpotSound::CannotParseFileName}) {
        // QFile::copy does not overwrite, so a file already there would make the copy below fail.
        QFile::remove(QDir(folder).filePath(name));
        ASSERT_TRUE(QFile::copy(QDir(Shipped).filePath(name), QDir(folder).filePath(name))) << name.toStdString();
    }
}

class SpotSoundTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        // Starts with default menu settings and no team mate. A test that needs other modes calls
        // setInitial again.
        menus.setInitial(SpotMenuSettings{}, QStringLiteral("K1ABC"), TeamMate{});
    }
    void play(const QString& kind, const QString& mode, bool ignoreFilter = false)
    {
        SpotSound::PlaySpotSound(session(), player, menus, kind, mode, ignoreFilter);
    }

    SpotOptionMenus menus;
    RecordingSoundPlayer player;
};

TEST_F(SpotSoundTest, MissingFilesAreToldOnceNamingTheDataFolder)
{
    // The folder is expected with the platform's own separators, the way the message shows it to
    // the user.
    t.prompt().expectTell(QDir::toNativeSeparators(t.folder()));
    play(SpotSound::New, QStringLiteral("SSB"));
    t.prompt().verify();
    EXPECT_TRUE(SpotSound::MissingFilesText(t.folder())
                    .startsWith(QStringLiteral("To play sound alerts, the files\r\n\r\n'Vurida - Spots.wav'\r\nand\r\n'Cannot Parse.wav'\r\n\r\n"
                                               "must be in your database folder:\r\n\r\n")));
    // Silent from now on, whatever the kind.
    play(SpotSound::CannotParse, {});
    play(SpotSound::New, {});
    EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(SpotSoundTest, AKindWithoutAFileWarnsAsIfMissing)
{
    // The files are in place, so the message can come only from the unknown kind.
    installSounds(t.folder());
    t.prompt().expectTell(QStringLiteral("must be in your database folder"));
    // The first call warns and the second stays quiet, the same once-only rule as for files that
    // really are missing.
    play(QStringLiteral("Other"), {});
    t.prompt().verify();
    play(QStringLiteral("Other"), {});
    EXPECT_TRUE(player.played.isEmpty());
}

TEST_F(SpotSoundTest, TheModeMenuHoldsBackItsOwnModesOnly)
{
    installSounds(t.folder());
    SpotMenuSettings settings;
    settings.modes = {false, false, true}; // SSB and CW off
    menus.setInitial(settings, QStringLiteral("K1ABC"), TeamMate{});
    struct Case
    {
        const char* kind;
        const char* mode;
        bool ignoreFilter;
        const char* played; // "" nothing
    };
    // With SSB and CW off, "cw" shows that case does not matter, and FT8, Digital and an empty
    // mode still sound because neither unchecked entry covers them. The row with ignoreFilter
    // plays CW all the same, and "Cannot Parse" sounds whatever its mode text is.
    const Case cases[] = {
        {"New", "CW", false, ""},
        {"New", "cw", false, ""},
        {"New", "SSB", false, ""},
        {"New", "FT8", false, "Vurida - Spots.wav"},
        {"New", "Digital", false, "Vurida - Spots.wav"},
        {"New", "", false, "Vurida - Spots.wav"},
        {"New", "CW", true, "Vurida - Spots.wav"},
        {"Cannot Parse", "1", false, "Cannot Parse.wav"},
        {"Cannot Parse", "SSB", true, "Cannot Parse.wav"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.mode);
        // Emptied for each case, so a sound from the case before is not counted again.
        player.played.clear();
        play(QLatin1String(c.kind), QLatin1String(c.mode), c.ignoreFilter);
        // An empty text in the table starts with the zero character, which selects the empty list.
        EXPECT_EQ(player.played, *c.played ? QStringList{QLatin1String(c.played)} : QStringList{});
    }
}

TEST_F(SpotSoundTest, TheMainWindowsSoundTestPlaysWithEveryModeUnchecked)
{
    installSounds(t.folder());
    // Held here as well as by the window, so the test can read what was played.
    auto recorder = std::make_shared<RecordingSoundPlayer>();
    frmMain main(session());
    main.setSoundPlayer(recorder);
    main.SetSpotOptionMenus(TeamMate{});
    // The mode entries are numbered from 1. An entry is triggered only if it is checked, because a
    // trigger toggles it and would switch an unchecked one on.
    for (int i = 1; i <= 3; ++i) {
        if (main.spotOptionMenus().modes()[i].checked)
            main.findChild<QAction*>(QStringLiteral("mnuOptionsSpotsSoundsModesFilter_%1").arg(i))->trigger();
        ASSERT_FALSE(main.spotOptionMenus().modes()[i].checked);
    }
    // The two test entries play one file each, in this order, although all three modes are off.
    main.findChild<QAction*>(QStringLiteral("mnuOptionsSpotsSoundTest_0"))->trigger();
    main.findChild<QAction*>(QStringLiteral("mnuOptionsSpotsSoundTest_1"))->trigger();
    EXPECT_EQ(recorder->played, (QStringList{QStringLiteral("Vurida - Spots.wav"), QStringLiteral("Cannot Parse.wav")}));
}

TEST(SoundFileInstallation, ANewDataFolderGetsBothSoundsAndTheUsersOwnStay)
{
    QTemporaryDir reference;
    QTemporaryDir parent;
    const QDir small(FixtureBuilder::smallReferenceDataFolder());
    // The small reference folder comes without sounds, which the last part of this test relies on,
    // so they are added to the copy and not to the original.
    for (const QString& name : small.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(small.filePath(name), QDir(reference.path()).filePath(name)));
    installSounds(reference.path());

    const QString fresh = QDir(parent.path()).filePath(QStringLiteral("fresh"));
    // build returns an error text, and an empty one means success.
    ASSERT_EQ(InstallationBuilder(reference.path()).build(fresh), QString());
    for (const QString& name : {SpotSound::NewFileName, SpotSound::CannotParseFileName}) {
        QFile shipped(QDir(Shipped).filePath(name));
        QFile copied(QDir(fresh).filePath(name));
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly) && copied.open(QIODevice::ReadOnly)) << name.toStdString();
        EXPECT_EQ(copied.readAll(), shipped.readAll());
        // A finished copy leaves no partial file beside it.
        EXPECT_FALSE(QFile::exists(InstallationBuilder::partialPathOf(fresh, name)));
    }

    // The user's own sound is kept; the missing one is added.
    const QString used = QDir(parent.path()).filePath(QStringLiteral("used"));
    ASSERT_TRUE(QDir().mkpath(used));
    QFile own(QDir(used).filePath(SpotSound::NewFileName));
    // The write counts as done only if all 4 bytes were taken.
    ASSERT_TRUE(own.open(QIODevice::WriteOnly) && own.write("mine") == 4);
    // Closed before the build so that the bytes are on disk, and so that the same object can be
    // opened for reading afterwards.
    own.close();
    ASSERT_EQ(InstallationBuilder(reference.path()).build(used), QString());
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), QByteArray("mine"));
    EXPECT_TRUE(QFile::exists(QDir(used).filePath(SpotSound::CannotParseFileName)));

    // Without sounds to ship, the build still succeeds.
    const QString silent = QDir(parent.path()).filePath(QStringLiteral("silent"));
    ASSERT_EQ(InstallationBuilder(FixtureBuilder::smallReferenceDataFolder()).build(silent), QString());
    EXPECT_FALSE(QFile::exists(QDir(silent).filePath(SpotSound::NewFileName)));
}

} // namespace

} // namespace spot_sound_test
