// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/AppVersion.h"
#include "platform/SqliteDatabase.h"
#include "shell/AboutFacts.h"
#include "shell/screens/frmAbout.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QTest>

namespace about_screen_test {

namespace {

// Checks the About box from its offset arithmetic up to the dialog itself. The offset tests turn a
// zone and a UTC moment, or ready-made figures, into label texts without a window or database. The
// fixture tests first write version rows into the log's attached common database and the separate
// master file, then build the form or ask for its label texts, so the rows must be in place before
// either call. ZoneCase is one row of the offset table: the two inputs and the three exact texts
// expected from them.
struct ZoneCase
{
    const char* zone;
    QDateTime utc;
    const char* gmt;
    const char* daylight;
    const char* total;
};

// Walks a table of zones through OffsetsAt and then OffsetLabels, comparing whole strings, so
// wording, sign and number format are all pinned.
TEST(AboutOffsets, FollowTheZoneAndTheMomentItOpens)
{
    // Fixed moments half a year apart put New York and Sydney on opposite sides of their clock
    // changes, whatever day the test runs.
    const QDateTime july(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC);
    const QDateTime january(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC);
    // Offsets count what must be added to local time to reach GMT, so zones west of Greenwich are
    // positive. The daylight shift is shown even while it is off, but enters the total only when
    // on: New York gives 5 - 1 = 4 in July and 5 in January, Sydney -10 - 1 = -11 in January.
    // Kolkata and Kathmandu keep half and quarter hours from being rounded away.
    const ZoneCase cases[] = {
        {"America/New_York", july, "GMT Time Offset: 5 Hours", "DST Time Offset: -1 Hours - Daylight Turned: On", "Total Time Offset: 4 Hours"},
        {"America/New_York", january, "GMT Time Offset: 5 Hours", "DST Time Offset: -1 Hours - Daylight Turned: Off", "Total Time Offset: 5 Hours"},
        {"Asia/Kolkata", july, "GMT Time Offset: -5.5 Hours", "DST Time Offset: 0 Hours - Daylight Turned: Off", "Total Time Offset: -5.5 Hours"},
        {"Asia/Kathmandu", january, "GMT Time Offset: -5.75 Hours", "DST Time Offset: 0 Hours - Daylight Turned: Off", "Total Time Offset: -5.75 Hours"},
        {"America/Phoenix", july, "GMT Time Offset: 7 Hours", "DST Time Offset: 0 Hours - Daylight Turned: Off", "Total Time Offset: 7 Hours"},
        {"Australia/Sydney", january, "GMT Time Offset: -10 Hours", "DST Time Offset: -1 Hours - Daylight Turned: On", "Total Time Offset: -11 Hours"},
        {"Australia/Sydney", july, "GMT Time Offset: -10 Hours", "DST Time Offset: -1 Hours - Daylight Turned: Off", "Total Time Offset: -10 Hours"},
        {"UTC", july, "GMT Time Offset: 0 Hours", "DST Time Offset: 0 Hours - Daylight Turned: Off", "Total Time Offset: 0 Hours"},
    };
    for (const ZoneCase& c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.utc.toString(Qt::ISODate).toStdString());
        const QTimeZone zone(c.zone);
        // An unknown zone id gives an invalid zone, and the fatal check ends the test there
        // instead of comparing meaningless offsets.
        ASSERT_TRUE(zone.isValid());
        const AboutFacts::OffsetTexts texts = AboutFacts::OffsetLabels(AboutFacts::OffsetsAt(zone, c.utc));
        EXPECT_EQ(texts.gmt, QLatin1String(c.gmt));
        EXPECT_EQ(texts.daylight, QLatin1String(c.daylight));
        EXPECT_EQ(texts.total, QLatin1String(c.total));
    }
}

// Feeds OffsetLabels figures directly, for a combination that the zone table does not contain.
TEST(AboutOffsets, ANilDaylightShiftIsOffEvenInDaylightTime)
{
    // The first figure is in minutes: 300 / 60 = 5 hours, and a shift of 0 leaves the total at 5.
    // The flag is true, yet the label must read Off because nothing is shifted.
    const AboutFacts::OffsetTexts texts = AboutFacts::OffsetLabels({300, 0, true});
    EXPECT_EQ(texts.daylight, QStringLiteral("DST Time Offset: 0 Hours - Daylight Turned: Off"));
    EXPECT_EQ(texts.total, QStringLiteral("Total Time Offset: 5 Hours"));
}

class AboutScreenTest : public SmallLogTest
{
protected:
    // The name must be the object name of a QLabel somewhere below w, since findChild returns null
    // when there is no match.
    QString text(QWidget& w, const char* name) { return w.findChild<QLabel*>(QLatin1String(name))->text(); }
};

TEST_F(AboutScreenTest, ShowsTheVersionsOfProgramLogAndMaster)
{
    db().exec(QStringLiteral("UPDATE common.[Versions - ZELOR Vurida] SET [Version] = '2026-03-02' WHERE [Item] = 'ZELOR Vurida - Master'"));
    // Deleting before inserting leaves exactly one row for this item, whether or not the fixture
    // had already made one.
    db().exec(QStringLiteral("DELETE FROM common.[Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - K1ABC'"));
    db().exec(QStringLiteral("INSERT INTO common.[Versions - ZELOR Vurida] ([Item], [Version]) VALUES ('ZELOR Vurida - K1ABC', '7.1.2')"));
    {
        // The master file gets its own connection, whose object is gone at the end of this block,
        // before the form is built. Its date differs from the one in common, so a label that mixed
        // up the two sources would fail.
        SqliteDatabase master(session().masterPath());
        master.exec(QStringLiteral("DELETE FROM [Versions - ZELOR Vurida]"));
        master.exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES ('ZELOR Vurida - Master', '2026-04-01')"));
    }

    frmAbout about(session());
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About ZELOR Vurida"));
    EXPECT_EQ(text(about, "lblTitle"), session().appTitle());
    EXPECT_EQ(text(about, "lblVersionCurrent"), QStringLiteral("Current ZELOR Vurida Version: ") + AppVersion::text());
    EXPECT_EQ(text(about, "lblVersion"), QStringLiteral("K1ABC Version 7.1.2"));
    // The common version is reformatted, 2026-03-02 becoming 03/02/26, while the master version
    // appears just as stored.
    EXPECT_EQ(text(about, "lblMasterDB"),
              QStringLiteral("Updated Common Database from Master Version 03/02/26\n\nDownloaded Master Version: 2026-04-01"));
    // The form uses the zone and time of the machine running the test, so only the fixed parts of
    // these texts can be compared.
    EXPECT_TRUE(text(about, "lblTimeOffset").startsWith(QStringLiteral("GMT Time Offset: ")));
    EXPECT_TRUE(text(about, "lblDaylightOffset").contains(QStringLiteral(" Hours - Daylight Turned: ")));
    EXPECT_TRUE(text(about, "lblTotalOffset").startsWith(QStringLiteral("Total Time Offset: ")));

    about.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&about));
    // A small dialog of a fixed size: whole, and smaller than the smallest main window.
    ExpectLaidOutWhole(&about);
    EXPECT_LE(about.width(), SmallestWindowSize.width());
    EXPECT_LE(about.height(), SmallestWindowSize.height());
    // Equal minimum and maximum sizes are what make the dialog impossible to resize.
    EXPECT_EQ(about.minimumSize(), about.maximumSize());
    EXPECT_TRUE(about.grab().save(ScreenshotPath(QStringLiteral("frmAbout"))));

    // OK closes it.
    about.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    EXPECT_FALSE(about.isVisible());
}

TEST_F(AboutScreenTest, WithoutMasterVersionsTheLabelSaysSo)
{
    // The two sources fail in different ways here: a NULL version in common reads as undetermined,
    // and an emptied master table as not found.
    db().exec(QStringLiteral("UPDATE common.[Versions - ZELOR Vurida] SET [Version] = NULL WHERE [Item] = 'ZELOR Vurida - Master'"));
    db().exec(QStringLiteral("DELETE FROM common.[Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - K1ABC'"));
    SqliteDatabase(session().masterPath()).exec(QStringLiteral("DELETE FROM [Versions - ZELOR Vurida]"));

    const AboutFacts::VersionTexts texts = AboutFacts::VersionLabels(session());
    EXPECT_EQ(texts.master, QStringLiteral("Updated Common Database from Master Version (undetermined)\n\nDownloaded Master Version: Master Not Found"));
    // A missing row leaves the label's own words.
    EXPECT_EQ(texts.log, QStringLiteral("K1ABC Version "));
}

TEST_F(AboutScreenTest, SystemInfoTellsThePlatformFacts)
{
    frmAbout about(session());
    // The expected message is registered before the click, because the click runs the button's
    // handler at once.
    t.prompt().expectTell(QStringLiteral("System: ") + QSysInfo::prettyProductName());
    about.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->click();
    t.prompt().verify();
    const QString shown = t.prompt().shown().last().text;
    // Asking the open connection gives the version of the SQLite library actually running.
    const QString sqlite = db().scalar(QStringLiteral("SELECT sqlite_version()")).toString();
    // The message is split into lines and each fact must equal a whole line, so a longer line that
    // merely includes it does not pass.
    for (const QString& line : {QStringLiteral("Kernel: ") + QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::kernelVersion(),
                                QStringLiteral("Qt: ") + QLatin1String(qVersion()), QStringLiteral("SQLite: ") + sqlite,
                                QStringLiteral("Data folder: ") + QDir::toNativeSeparators(session().dataFolder())})
        EXPECT_TRUE(shown.split(QLatin1Char('\n')).contains(line)) << line.toStdString();
}

} // namespace

} // namespace about_screen_test
