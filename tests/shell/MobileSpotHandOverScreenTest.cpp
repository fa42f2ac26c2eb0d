// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/LoggingState.h"
#include "qso/ModeLists.h"
#include "logging/screens/frmLogEntryMobile.h"
#include "shell/screens/frmMain.h"
#include "support/EntryScreenDriver.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace mobile_spot_hand_over_screen_test {

// A spot handed over from the spots screen fills the mobile-run screen's station fields when the
// screen is activated with an empty grid.
class MobileSpotHandOverScreenTest : public SmallLogTest, protected EntryScreenDriver<frmLogEntryMobile>
{
protected:
    // The base class comes first because t and session() are used right after it. The sub-mode
    // rows go into the common database before LoadForScreen, so that what it loads for the screen
    // can include them.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 7, 42), Qt::UTC));
        // PSK (Mode ID 11) with two sub-modes.
        for (const auto& [subMode, sort] : {std::pair{"PSK31", 1}, std::pair{"PSK63", 2}})
            t.session().commonDb().exec(
                QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (11, ?, ?)"),
                {QLatin1String(subMode), sort});
        LoadForScreen(session());
        session().userSettings().setRCMMobileOn(QStringLiteral("0"));
    }
    // Returns a reference into the session's own logging state, so a test writes the spot where
    // the screen will look for it and later reads back what the screen did to it.
    SpotHandOver::Spot& handed() { return LoggingState::of(session()).spotHandOver().spot; }
    QString text(const char* combo) { return f<QComboBox>(combo)->currentText(); }
};

TEST_F(MobileSpotHandOverScreenTest, AHandedSpotFillsTheStationFields)
{
    struct Case
    {
        const char* what;
        qint64 countyId;
        QString countyLine;
    };
    // The county is found by its ID, or by name when the spot carries none (a typed county).
    const QList<Case> cases{{"by ID, with a county line", Ids::VaFairfax, QStringLiteral("Arlington VA")},
                            {"by name, without a county line", 0, QString()}};
    // Both cases expect the same county ID in the box. The second hands over 0 with the name
    // Fairfax, so it passes only when the screen finds the ID from the name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The session keeps one spot for both rounds. Blanking it keeps a field that is not set
        // below from carrying over from the first round.
        handed() = {};
        handed().Calls = QStringLiteral("W2DEF/M");
        handed().State = QStringLiteral("VA");
        handed().County = QStringLiteral("Fairfax");
        handed().CountyID = c.countyId;
        handed().CountyLine = c.countyLine;
        handed().Mode = QStringLiteral("PSK");
        handed().SubMode = QStringLiteral("PSK63");
        handed().Frequency = QStringLiteral("14.070");
        // This flag has to be set before openScreen, because the screen reads the spot while it
        // opens and clears the flag once it has taken it.
        handed().CopySpots = true;
        openScreen(session(), {}, frmMain::DefaultSize);

        EXPECT_EQ(text("cmbMyState"), QStringLiteral("VA"));
        EXPECT_EQ(text("cmbMyCounty"), QStringLiteral("Fairfax"));
        EXPECT_EQ(f<QComboBox>("cmbMyCounty")->currentData().toLongLong(), Ids::VaFairfax);
        // The county line box is expected on show in both cases. Without a county line it is there
        // but its text is empty.
        EXPECT_FALSE(f<QComboBox>("cmbMyCountyLine")->isHidden());
        EXPECT_EQ(text("cmbMyCountyLine"), c.countyLine);
        EXPECT_EQ(text("cmbMode"), QStringLiteral("PSK"));
        EXPECT_EQ(text("cmbSubModes"), QStringLiteral("PSK63"));
        // The spot carries no band. The screen has to derive it from the frequency: 14.070 gives
        // 20.
        EXPECT_EQ(text("cmbBand"), QStringLiteral("20"));
        // Compared as a number, so the test does not depend on how many decimals the box shows.
        EXPECT_EQ(f<QLineEdit>("txtFrequency")->text().toDouble(), 14.070);
        EXPECT_FALSE(f<QCheckBox>("ckbTeamMateSpot")->isChecked()) << "hidden, so not checked";
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("txtCalls"));
        EXPECT_FALSE(handed().CopySpots) << "taken over once";
        // The picture is taken in the first round alone, since both rounds would write to the same
        // file name.
        if (c.countyId)
            EXPECT_TRUE(w->grab().save(ScreenshotPath(QStringLiteral("frmLogEntryMobile-HandedSpot"))));
        // The screen is destroyed here so that the next round opens a new one, which starts with
        // an empty grid and takes over its own spot.
        w.reset();
    }
}

} // namespace mobile_spot_hand_over_screen_test
