// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"
#include "platform/DurableFile.h"
#include "support/FaultyDisk.h"
#include "support/ScriptedPrompt.h"
#include "support/WithoutFileRights.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace settings_store_test {

namespace {

// Runs SettingsStore against a real INI file in a temporary folder and judges it by the raw text
// and by what fresh stores read back. Changes gather in memory until sync or syncOrTell writes
// them, so a test usually syncs and then opens another store on the same path. Failures are
// brought on by a held lock file, folder permissions or a disk put in place through
// DurableFile::setDisk. Such a disk is not tied to one store, so its scope has to cover just the
// calls that should meet it.
const QString App = QStringLiteral("ZELOR Vurida");

// The real disk, except that a file whose name holds a given text cannot be synced.
class SyncFailsFor : public DurableFile::Disk
{
public:
    // The object registers itself for as long as it lives, so a test bounds the fault by the scope
    // of the variable.
    explicit SyncFailsFor(const QString& text) : m_text(text) { DurableFile::setDisk(this); }
    // Passes nullptr and not the disk set before, so two such objects must not be nested: the
    // inner one's end would also end the outer one's fault.
    ~SyncFailsFor() override { DurableFile::setDisk(nullptr); }
    // A matching path fails without the real disk being asked. The match is case-sensitive and
    // looks at the whole path handed in, not just its last part.
    bool syncFile(const QString& path) override { return !path.contains(m_text) && DurableFile::realDisk().syncFile(path); }
    bool syncFolder(const QString& folder) override { return DurableFile::realDisk().syncFolder(folder); }
    bool rename(const QString& work, const QString& target, bool replace) override
    {
        return DurableFile::realDisk().rename(work, target, replace);
    }

private:
    QString m_text;
};

// GoogleTest builds a new fixture for each test, so a test starts in an empty folder, which is
// deleted with its contents at the end.
class SettingsStoreTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    // Must stay declared after dir, because members are initialised in order of declaration and
    // this one asks dir for its path. The file itself does not exist yet.
    QString path = dir.filePath(QStringLiteral("Vurida.ini"));

    // Opens the file anew on each call, so it gives what is on disk now and not what a store has
    // in memory. A missing file reads as an empty string, which would satisfy a check that some
    // text is absent; such checks need a positive one beside them. Without the Text flag line ends
    // are not converted.
    QString fileText() const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

TEST_F(SettingsStoreTest, NamesAreWrittenAsGivenAndFoundWithoutRegardToCase)
{
    {
        SettingsStore store(path);
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user Folder"), QStringLiteral("/home/k1abc/Vurida Data"));
        store.setValue(App, QStringLiteral("Misc - K1ABC"), QStringLiteral("Spot Refresh Time"), QStringLiteral("45"));
        store.sync();
    }
    const QString text = fileText();
    // The header joins application and section with a slash and keeps blanks and capitals as
    // given. The key follows directly on the next line, with no blanks around the equals sign.
    EXPECT_TRUE(text.contains(QStringLiteral("[ZELOR Vurida/Last User]\nLast user Folder=/home/k1abc/Vurida Data\n"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("[ZELOR Vurida/Misc - K1ABC]\nSpot Refresh Time=45\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QLatin1Char('%')));
    // Case is ignored in lookups only; a lower-cased name in the file would mean that the folded
    // form had been stored.
    EXPECT_FALSE(text.contains(QStringLiteral("last user")));

    SettingsStore again(path);
    EXPECT_EQ(again.value(QStringLiteral("zelor vurida"), QStringLiteral("LAST USER"), QStringLiteral("last USER folder")),
              QStringLiteral("/home/k1abc/Vurida Data"));
    EXPECT_TRUE(again.contains(App, QStringLiteral("misc - k1abc"), QStringLiteral("spot refresh time")));
    EXPECT_FALSE(again.contains(App, QStringLiteral("Misc - K1ABC"), QStringLiteral("Spot Filter")));
    // A key that is not there gives the caller's default, while contains above tells it apart from
    // a stored value.
    EXPECT_EQ(again.value(App, QStringLiteral("Misc - K1ABC"), QStringLiteral("Spot Filter"), QStringLiteral("All Modes")),
              QStringLiteral("All Modes"));
}

TEST_F(SettingsStoreTest, OnlyTheOwnerMayReadTheFileAlsoWhenItWasOpenBefore)
{
    {
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::WriteOnly));
        before.write("[ZELOR Vurida/Remote Spots]\nServer=spots.example\n");
        before.close();
        // The file starts out readable by group and others, so the test shows that a save narrows
        // the rights of an existing file and not just of one it creates.
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    }
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Remote Spots"), QStringLiteral("Reader Password"), QStringLiteral("s3cret"));
    store.sync();
    EXPECT_TRUE(fileText().contains(QStringLiteral("Reader Password=s3cret")));
    // The mask drops the owner's bits, so the comparison with no permissions speaks of group and
    // others alone.
    EXPECT_EQ(QFile::permissions(path) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther), QFile::Permissions());
}

TEST_F(SettingsStoreTest, OneValuePerNameSpeltAsLastWritten)
{
    SettingsStore store(path);
    const QString misc = QStringLiteral("Misc - K1ABC");
    store.setValue(App, misc, QStringLiteral("Spot HighLight"), QStringLiteral("True"));
    // Section and key both differ from the line before in case only, so this replaces the one
    // entry and its spelling instead of adding a second: "Spot HighLight" gives way to "Spot
    // Highlight", and "True" to "False".
    store.setValue(App, QStringLiteral("MISC - k1abc"), QStringLiteral("Spot Highlight"), QStringLiteral("False"));
    store.sync();
    SettingsStore again(path);
    EXPECT_EQ(again.keys(App, misc), QStringList{QStringLiteral("Spot Highlight")});
    EXPECT_EQ(again.value(App, misc, QStringLiteral("Spot HighLight")), QStringLiteral("False"));
    EXPECT_TRUE(fileText().contains(QStringLiteral("[ZELOR Vurida/MISC - k1abc]")));

    again.remove(App, misc, QStringLiteral("SPOT HIGHLIGHT"));
    // The section is filled and removed before a sync, so removeSection must also drop values that
    // have not reached the file.
    again.setValue(App, QStringLiteral("USA - CW - K1ABC"), QStringLiteral("From"), QStringLiteral("2020-01-01"));
    again.removeSection(App, QStringLiteral("usa - cw - k1abc"));
    again.sync();
    SettingsStore third(path);
    EXPECT_FALSE(third.contains(App, misc, QStringLiteral("Spot Highlight")));
    EXPECT_TRUE(third.keys(App, QStringLiteral("USA - CW - K1ABC")).isEmpty());
}

TEST_F(SettingsStoreTest, AwkwardNamesAndValuesComeBackExactly)
{
    // Each row holds something a plain INI line would lose or misread: blanks at an end, the slash
    // that parts application from section, an equals sign in a key, brackets, a leading semicolon,
    // quotes, backslashes, line breaks, letters outside ASCII, a control character.
    const struct {
        const char* app;
        const char* section;
        const char* key;
        QString value;
    } cases[] = {
        {"ZELOR Vurida", "Last User", "Last User - ", QStringLiteral("K1ABC")}, // the key ends in a blank
        {"ZELOR Vurida Map", "Vurida Map ", "Vurida Map Location", QStringLiteral("c:\\Program Files\\ZELOR Vurida Map")},
        {"ZELOR Vurida", "Preferences - K1ABC", "Preference - Frequency - 60 Meters SSB", QStringLiteral("5.4035 ")},
        {"ZELOR Vurida", "Filter - K1ABC", "USA - CW/SSB", QStringLiteral(" leading blank")},
        {"ZELOR Vurida", "USA - CW/SSB - K1ABC", "a=b", QStringLiteral("\"quoted\" and \\ back")},
        {"ZELOR Vurida", "Misc - K1ABC", "[not a section", QStringLiteral("two\nlines\r\tand a tab")},
        {"ZELOR Vurida", "Misc - K1ABC", ";not a comment", QString()},
        {"ZELOR Vurida", "Misc - K1ABC", "Other Home County", QStringLiteral("Doña Ana")},
        {"ZELOR Vurida", "Misc - K1ABC", "Spot Filter", QStringLiteral("=All Modes; ok # really")},
        {"App/With] odd", "] section \"x\"", "\"", QStringLiteral("\x01")},
    };
    {
        SettingsStore store(path);
        for (const auto& c : cases)
            store.setValue(QString::fromUtf8(c.app), QString::fromUtf8(c.section), QString::fromUtf8(c.key), c.value);
        store.sync();
    }
    // The quotes mark where the key ends; without them the blank before the equals sign could not
    // be told from padding.
    EXPECT_TRUE(fileText().contains(QStringLiteral("\"Last User - \"=K1ABC")));
    // Only the section part is quoted, as only it ends in a blank; the application name before the
    // slash stays bare.
    EXPECT_TRUE(fileText().contains(QStringLiteral("[ZELOR Vurida Map/\"Vurida Map \"]")));
    SettingsStore again(path);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(again.contains(QString::fromUtf8(c.app), QString::fromUtf8(c.section), QString::fromUtf8(c.key)));
        // The default "?" is no value in the table, so a lost entry cannot pass for a stored one.
        // This matters for the row with the empty value, which has to come back as empty and still
        // be contained.
        EXPECT_EQ(again.value(QString::fromUtf8(c.app), QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("?")),
                  c.value);
    }
    // "Last User - " and "Last User" are two names.
    EXPECT_FALSE(again.contains(App, QStringLiteral("Last User"), QStringLiteral("Last User")));
}

TEST_F(SettingsStoreTest, FilesOfEarlierVersionsAreReadAndRewrittenInTheNewForm)
{
    {
        // How earlier versions kept values: lower-cased names, '/' as '|', QSettings escapes.
        QSettings earlier(path, QSettings::IniFormat);
        earlier.setValue(QStringLiteral("zelor vurida/last user/last user - "), QStringLiteral("K1ABC"));
        earlier.setValue(QStringLiteral("zelor vurida/last user/last user folder"), QStringLiteral("/home/k1abc/Vurida Data"));
        earlier.setValue(QStringLiteral("zelor vurida/usa - cw|ssb - k1abc/first qso"), QStringLiteral("2020-01-01, 12:00"));
        earlier.setValue(QStringLiteral("zelor vurida map/vurida map /vurida map location"), QStringLiteral("/opt/map"));
    }
    // Makes sure the file really has the percent escapes of the earlier form; otherwise the reads
    // below would prove nothing about it.
    ASSERT_TRUE(fileText().contains(QStringLiteral("last%20user")));

    SettingsStore store(path);
    EXPECT_EQ(store.value(App, QStringLiteral("Last User"), QStringLiteral("Last User - ")), QStringLiteral("K1ABC"));
    EXPECT_EQ(store.value(App, QStringLiteral("Last User"), QStringLiteral("Last user Folder")), QStringLiteral("/home/k1abc/Vurida Data"));
    // Asked for with a slash and capitals, though the file has "usa - cw|ssb - k1abc": the store
    // has to match the bar with the slash as well as ignore case. The comma in the value must not
    // split it.
    EXPECT_EQ(store.value(App, QStringLiteral("USA - CW/SSB - K1ABC"), QStringLiteral("First QSO")), QStringLiteral("2020-01-01, 12:00"));
    EXPECT_EQ(store.value(QStringLiteral("ZELOR Vurida Map"), QStringLiteral("Vurida Map "), QStringLiteral("Vurida Map Location")),
              QStringLiteral("/opt/map"));

    // A file that is only read stays as it was; the next save writes it anew, values kept.
    store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last User - "), QStringLiteral("W9XYZ"));
    store.sync();
    const QString text = fileText();
    EXPECT_FALSE(text.contains(QLatin1Char('%'))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("\"Last User - \"=W9XYZ"))) << text.toStdString();
    SettingsStore again(path);
    EXPECT_EQ(again.value(App, QStringLiteral("Last User"), QStringLiteral("Last User - ")), QStringLiteral("W9XYZ"));
    EXPECT_EQ(again.value(App, QStringLiteral("LAST USER"), QStringLiteral("Last user Folder")), QStringLiteral("/home/k1abc/Vurida Data"));
    EXPECT_EQ(again.value(App, QStringLiteral("usa - cw/ssb - k1abc"), QStringLiteral("first qso")), QStringLiteral("2020-01-01, 12:00"));
}

TEST_F(SettingsStoreTest, TwoStoresOnOneFileKeepEachOthersChanges)
{
    SettingsStore first(path);
    // Both stores open while there is no file, so neither learns at the start what the other will
    // write.
    SettingsStore second(path);
    first.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
    first.sync();
    second.setValue(App, QStringLiteral("Misc - K1ABC"), QStringLiteral("My Operation"), QStringLiteral("Mobile"));
    // This store was opened before MainLeft was written. If sync wrote only what it has in memory,
    // MainLeft would vanish here, so it has to merge its changes into the file's present contents.
    second.sync();
    first.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainTop"), QStringLiteral("200"));
    // The same the other way round: My Operation came into the file after this store's last sync
    // and has to outlive this one.
    first.sync();

    SettingsStore third(path);
    EXPECT_EQ(third.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
    EXPECT_EQ(third.value(App, QStringLiteral("Settings"), QStringLiteral("MainTop")), QStringLiteral("200"));
    EXPECT_EQ(third.value(App, QStringLiteral("Misc - K1ABC"), QStringLiteral("My Operation")), QStringLiteral("Mobile"));
}

// A value the user types into the file while the program runs is seen once the store reads the
// file again; the program's own changes not yet written stay over the file's.
TEST_F(SettingsStoreTest, RereadingTakesInTheFileAsEditedAndKeepsUnwrittenChanges)
{
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Web"), QStringLiteral("Club Server"), QString());
    store.sync();
    // Left unsynced on purpose: it is the unwritten change that has to win over the MainLeft=5 put
    // into the file below.
    store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
    {
        QFile f(path);
        // WriteOnly truncates, so the edited text replaces all that the store had written.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("[ZELOR Vurida/Web]\nClub Server=http://club.example\n[ZELOR Vurida/Settings]\nMainLeft=5\nMainTop=7\n");
    }
    EXPECT_EQ(store.value(App, QStringLiteral("Web"), QStringLiteral("Club Server")), QString()) << "read only when asked";
    store.reread();
    EXPECT_EQ(store.value(App, QStringLiteral("Web"), QStringLiteral("Club Server")), QStringLiteral("http://club.example"));
    EXPECT_EQ(store.value(App, QStringLiteral("Settings"), QStringLiteral("MainTop")), QStringLiteral("7"));
    // The file says 5 and the pending change says 1000; rereading keeps 1000, while MainTop, which
    // had no pending change, is taken from the file.
    EXPECT_EQ(store.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
    // The save has to write the pending 1000 over the 5 and leave the edited Club Server alone,
    // though this store had itself once written that value as empty.
    store.sync();
    SettingsStore again(path);
    EXPECT_EQ(again.value(App, QStringLiteral("Web"), QStringLiteral("Club Server")), QStringLiteral("http://club.example"));
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
}

TEST_F(SettingsStoreTest, RemovingAnEmptyNameLeavesTheRestOfTheSection)
{
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Settings"), QString(), QStringLiteral("x"));
    store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
    // An empty key means the entry with the empty name and not the whole section, unlike
    // QSettings::remove, where an empty key clears the current group.
    store.remove(App, QStringLiteral("Settings"), QString());
    store.sync();
    SettingsStore again(path);
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
}

TEST_F(SettingsStoreTest, WhileAnotherProgramHoldsTheFileItsChangesWaitForTheNextWrite)
{
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
    {
        QLockFile other(path + QStringLiteral(".lock"));
        // A wait of 0 takes the lock at once or fails. The name is the settings path with ".lock"
        // added, which has to be the lock the store itself uses for the test to mean anything.
        ASSERT_TRUE(other.tryLock(0));
        store.sync();
        // The change must not be written past the lock, and since there was no file before, none
        // may appear.
        EXPECT_FALSE(QFile::exists(path));
    }
    // The other lock was released at the end of the block, so the same change, still pending, can
    // now be written.
    store.sync();
    SettingsStore again(path);
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
}

TEST_F(SettingsStoreTest, HandEditedLinesThatAreNotSettingsAreSkipped)
{
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // MainLeft has blanks around the equals sign and at the end, which are trimmed to give
        // 1500. An opening quote without its partner drops the line, whether it is in the key or
        // in the value, so MainTop must not show up among the keys.
        f.write("; kept by hand\n"
                "stray=before any section\n"
                "[ZELOR Vurida/Settings]\n"
                "MainLeft = 1500 \n"
                "no equals sign here\n"
                "\"unterminated=1\n"
                "MainTop=\"unterminated\n"
                "MainWidth=9000\n");
    }
    SettingsStore store(path);
    EXPECT_EQ(store.keys(App, QStringLiteral("Settings")), (QStringList{QStringLiteral("MainLeft"), QStringLiteral("MainWidth")}));
    EXPECT_EQ(store.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1500"));
}

// A file that cannot be read at all is kept aside under a dated name before anything is written
// over it, and the user is told which file it was and where the copy is.
TEST_F(SettingsStoreTest, AnUnreadableFileIsKeptAsideAndNamed)
{
    // The bytes come from a fixed start, so each run tests the same noise and a failure can be
    // repeated.
    QByteArray noise(4096, '\0');
    quint32 x = 7;
    for (char& c : noise) {
        // Unsigned arithmetic wraps at 32 bits by definition. From 7 the first step gives
        // 7724619060, which wraps to 3429651764.
        x = x * 1103515245u + 12345u;
        // Takes the top byte, 204 in the first step, because the low bits of such a generator
        // repeat after a few steps.
        c = char(x >> 24);
    }
    // Three ways to hold no setting at all: random bytes, lines before a section, and a section
    // header without the slash that parts application from section.
    for (const QByteArray& bytes : {noise, QByteArray("not settings\nat all\n"), QByteArray("[garbage]\nnothing=here\n")}) {
        SCOPED_TRACE(bytes.left(20).toStdString());
        // Clears away the previous round's file and copy. The folder itself goes too, so it has to
        // be made again.
        QDir(dir.path()).removeRecursively();
        QDir().mkpath(dir.path());
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        SettingsStore store(path);
        // The problem is known as soon as the store is constructed, before a value is asked for or
        // a save is tried.
        EXPECT_TRUE(store.readProblem().contains(QStringLiteral("'%1' cannot be read").arg(path))) << store.readProblem().toStdString();
        ASSERT_FALSE(store.keptCopy().isEmpty());
        EXPECT_TRUE(store.readProblem().contains(store.keptCopy())) << store.readProblem().toStdString();
        EXPECT_TRUE(QFileInfo(store.keptCopy()).fileName().startsWith(QStringLiteral("Vurida - unreadable ")))
            << store.keptCopy().toStdString();
        // The copy may be named just before midnight and the date read just after it, so the date
        // is not insisted on during the first hour of the day.
        EXPECT_TRUE(store.keptCopy().contains(QDate::currentDate().toString(Qt::ISODate)) || QTime::currentTime().hour() == 0);
        EXPECT_TRUE(store.keys(App, QStringLiteral("Last User")).isEmpty());

        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user - "), QStringLiteral("K1ABC"));
        store.sync();
        // Looked at only after the save, so it is clear that writing the new settings over the
        // original did not touch the copy.
        QFile copy(store.keptCopy());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), bytes) << "the copy is the file as it was";
        // The copy can hold whatever the settings held, passwords among it, so it must be as
        // closed to group and others as the settings file.
        EXPECT_EQ(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
    }
}

// One stray line is passed over and named; every other line is read as it stands (not sent to
// the reader of the earlier format, which would change values and lose quoted names).
TEST_F(SettingsStoreTest, OneBadLineIsPassedOverAndNamedAndTheRestReadAsItStands)
{
    const QByteArray text = "[ZELOR Vurida/Last User]\n"
                            "\"Last user - \"=K1ABC\n"
                            "[garbage]\n"
                            "Last user Folder=/home/k1abc/Vurida Data\n"
                            "[ZELOR Vurida/Settings]\n"
                            "Bands=20,40,80\n"
                            "\" padded key \"=value of a quoted key\n";
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.readProblem().contains(QStringLiteral("line 3: [garbage]"))) << store.readProblem().toStdString();
        EXPECT_TRUE(store.readProblem().contains(path)) << store.readProblem().toStdString();
        EXPECT_EQ(store.value(App, QStringLiteral("Last User"), QStringLiteral("Last user - ")), QStringLiteral("K1ABC"));
        // This line stands below [garbage], yet it is found under Last User: a bad header is
        // skipped without ending the section before it.
        EXPECT_EQ(store.value(App, QStringLiteral("Last User"), QStringLiteral("Last user Folder")), QStringLiteral("/home/k1abc/Vurida Data"));
        // QSettings would read a value with bare commas as a list, so getting the text back whole
        // shows that the earlier format's reader was not used.
        EXPECT_EQ(store.value(App, QStringLiteral("Settings"), QStringLiteral("Bands")), QStringLiteral("20,40,80"));
        EXPECT_EQ(store.value(App, QStringLiteral("Settings"), QStringLiteral(" padded key ")), QStringLiteral("value of a quoted key"));
        // One bad line is enough for a copy, since the next save writes the file without that
        // line.
        ASSERT_FALSE(store.keptCopy().isEmpty());
        QFile copy(store.keptCopy());
        ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
        EXPECT_EQ(copy.readAll(), text);
        // Gives the sync something to write. That save leaves the bad line out, which is why the
        // next store finds no problem and makes no copy.
        store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
        store.sync();
    }
    SettingsStore again(path);
    EXPECT_TRUE(again.readProblem().isEmpty()) << again.readProblem().toStdString();
    EXPECT_TRUE(again.keptCopy().isEmpty());
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral("Bands")), QStringLiteral("20,40,80"));
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral(" padded key ")), QStringLiteral("value of a quoted key"));
}

TEST_F(SettingsStoreTest, AFileReadWholeMakesNoCopyAndNoMessage)
{
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A comment and an empty line are a normal part of the file and must not count as lines
        // passed over.
        f.write("; by hand\n\n[ZELOR Vurida/Settings]\nMainLeft=1000\n");
    }
    SettingsStore store(path);
    EXPECT_TRUE(store.readProblem().isEmpty());
    EXPECT_TRUE(store.keptCopy().isEmpty());
    // The whole folder is listed, so a copy under some other name would be found as well.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Vurida.ini")});
}

// A save that fails is told (once for one reason), and what it should have written waits for
// the next one.
TEST_F(SettingsStoreTest, AFailedSaveIsToldAndItsChangesKeptForTheNextTry)
{
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("K1ABC"));
    {
        const SyncFailsFor disk(QStringLiteral("Vurida.ini"));
        // Plain sync returns the reason as text and shows nothing; an empty string means that it
        // worked.
        EXPECT_TRUE(store.sync().contains(QStringLiteral("could not be saved")));
        ScriptedPrompt prompt;
        prompt.expectTell(QStringLiteral("The settings could not be saved in '%1'").arg(path));
        // Unlike sync this shows the reason through the prompt. The text that sync returned above
        // did not count as telling the user, so the message still appears here.
        EXPECT_FALSE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
        ASSERT_EQ(prompt.shown().size(), 1);
        EXPECT_EQ(prompt.shown().first().icon, Prompt::Icon::Critical);
        // A second change made while saves are failing; it has to wait beside the first and not
        // replace it.
        store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
        EXPECT_FALSE(store.syncOrTell(prompt, QStringLiteral("Vurida"))) << "told once";
    }
    ScriptedPrompt prompt;
    // The faulty disk ended with the block, so this try writes both changes. The new prompt has no
    // message to expect, as a save that works says nothing.
    EXPECT_TRUE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
    const SettingsStore again(path);
    EXPECT_EQ(again.value(App, QStringLiteral("Last User"), QStringLiteral("Last user")), QStringLiteral("K1ABC"));
    EXPECT_EQ(again.value(App, QStringLiteral("Settings"), QStringLiteral("MainLeft")), QStringLiteral("1000"));
}

// A save that fails is told by what failed: a settings folder that cannot be written to, a
// folder whose new entry could not reach the disk, another program holding the file. A save
// that failed untold while signing in is named with the one told at the end.
TEST_F(SettingsStoreTest, AFailedSaveIsToldByWhatFailed)
{
    // The messages show paths with the platform's own separators, so the expected text has to be
    // built the same way.
    const QString folder = QDir::toNativeSeparators(dir.path());
    {
        SettingsStore store(path);
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("K1ABC"));
        // Taking the write right from the folder alone is enough to fail the save, because new
        // entries can then no longer be made in it.
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        {
            // Permission bits do not stop a privileged user such as root, so the guard has to be
            // in place during the save that should fail.
            const WithoutFileRights asUser;
            ScriptedPrompt prompt;
            prompt.expectTell(QStringLiteral("The settings could not be saved: the settings folder '%1' cannot be written to (it may be "
                                             "read-only). The settings changed since Vurida started are not saved yet.")
                                  .arg(folder));
            EXPECT_FALSE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
            prompt.verify();
            // The lock file belongs in the same folder and cannot be made there either, so the
            // store has to tell this case apart and not blame another program.
            EXPECT_FALSE(prompt.shown().first().text.contains(QStringLiteral("locked")));
        }
        ASSERT_TRUE(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        // With the right given back the pending change goes through; this also leaves K1ABC in the
        // file for the next part to replace.
        EXPECT_TRUE(store.sync().isEmpty());
    }
    {
        // The sign-in's save reaches the file but not the folder's entry; the save at the end
        // finds the file held by another program.
        SettingsStore store(path);
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("W2DEF"));
        {
            FaultyDisk disk;
            disk.folderSyncFails();
            // The file has its new contents by now and only the folder's entry is in doubt, so the
            // message says written but perhaps not lasting, and not that the save failed outright.
            EXPECT_EQ(store.sync(), QStringLiteral("The settings are written to '%1', but its folder could not be written to the disk, so they "
                                                   "may not survive a power cut.")
                                        .arg(QDir::toNativeSeparators(path)));
        }
        // Taken only after the faulty disk is gone, so the lock is the one reason left for the
        // next failure.
        QLockFile other(path + QStringLiteral(".lock"));
        ASSERT_TRUE(other.tryLock(0));
        ScriptedPrompt prompt;
        prompt.expectTell(QStringLiteral("cannot be locked (another program may be writing it)"));
        EXPECT_FALSE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
        prompt.verify();
        // The folder failure was only returned by sync and never shown, so the store has to
        // remember it and add it to the first message it does show.
        EXPECT_TRUE(prompt.shown().first().text.contains(QStringLiteral("An earlier save failed first: The settings are written to")))
            << prompt.shown().first().text.toStdString();
        other.unlock();
        // Once the lock is free the same store saves and returns true, so neither of the earlier
        // failures holds it back.
        EXPECT_TRUE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
    }
    EXPECT_EQ(SettingsStore(path).value(App, QStringLiteral("Last User"), QStringLiteral("Last user")), QStringLiteral("W2DEF"));
}

// A full disk is called so, and the file stays as it was.
TEST_F(SettingsStoreTest, AFullDiskIsCalledSo)
{
    {
        SettingsStore store(path);
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("K1ABC"));
        ASSERT_TRUE(store.sync().isEmpty());
    }
    // Taken after a good save, so that the later comparison is with a real settings file and not
    // with the empty text of a missing one.
    const QString before = fileText();
    SettingsStore store(path);
    store.setValue(App, QStringLiteral("Settings"), QStringLiteral("MainLeft"), QStringLiteral("1000"));
    FaultyDisk disk;
    disk.fullAfter(5);
    EXPECT_TRUE(store.sync().contains(QStringLiteral("cannot be written: the disk is full"))) << store.sync().toStdString();
    // Unchanged contents mean the new text did not go straight into the settings file, which would
    // have left it cut short when space ran out.
    EXPECT_EQ(fileText(), before);
    // Hidden files are listed too, so a half-written work file or a lock left behind would show up
    // even under a name that starts with a dot.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("Vurida.ini")});
}

// The user's only record of what an unreadable file held is not written over when no copy of it
// could be kept.
TEST_F(SettingsStoreTest, AnUnreadableFileIsNotWrittenOverWhenNoCopyOfItCouldBeKept)
{
    // The length is given because the literal has a zero byte in the middle: 12 characters, the
    // zero, then 7 more make 20. Without it the array would end at "not settings".
    const QByteArray bytes("not settings\0at all\n", 20);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // The word is in the name of the kept copy but not in Vurida.ini, so only the copy fails to
    // reach the disk. It must be in place before the store is built, as the constructor makes the
    // copy.
    const SyncFailsFor disk(QStringLiteral("unreadable"));
    {
        SettingsStore store(path);
        EXPECT_TRUE(store.keptCopy().isEmpty());
        EXPECT_TRUE(store.readProblem().contains(QStringLiteral("not written over"))) << store.readProblem().toStdString();
        store.setValue(App, QStringLiteral("Last User"), QStringLiteral("Last user"), QStringLiteral("K1ABC"));
        // The refusal lasts beyond the constructor: a working disk for Vurida.ini and a pending
        // change are not enough to make the store write over the file.
        EXPECT_TRUE(store.sync().contains(QStringLiteral("not written over")));
        // Told at the start with the read problem; not again at the end.
        ScriptedPrompt prompt;
        // Returns false although no message is expected, so the caller still learns that the
        // settings were not saved.
        EXPECT_FALSE(store.syncOrTell(prompt, QStringLiteral("Vurida")));
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), bytes);
    // The copy that could not be synced has to be removed again, or a file that may be incomplete
    // would pass for a good copy.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("Vurida.ini")});
}

} // namespace

} // namespace settings_store_test
