// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "shell/screens/frmMain.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QAction>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace main_window_stars_and_import_test {

namespace {

// The main window over a signed-in session on the small data set.
class MainWindowSignedIn : public ::testing::Test
{
protected:
    TestSession ts;
    std::unique_ptr<frmMain> main;

    MainWindowSignedIn()
    {
        FixtureBuilder(ts).installSmall();
        FixtureBuilder(ts).signIn(QStringLiteral("K1ABC"));
        CountyHunters::GetAll(ts.session());
        setLastUserFolder(ts, QStringLiteral("None"), QStringLiteral("K1ABC"));
        main = std::make_unique<frmMain>(ts.session());
    }
};

TEST_F(MainWindowSignedIn, AdifImportAsksTheDirectoryForTheCurrentCall)
{
    QStringList opened;
    for (const char* form : {"frmImportADIF", "frmTools"})
        main->setScreenOpener(QLatin1String(form), [&opened, form](const QString&) { opened << QLatin1String(form); });
    QAction* import = main->findChild<QAction*>(QStringLiteral("mnuFileImportADIF"));

    import->trigger();
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmImportADIF")});

    // A call the directory does not hold yet (the master was never loaded for it).
    opened.clear();
    ts.session().setCurrentCall(QStringLiteral("W9NEW"));
    ts.prompt().expectTell(QStringLiteral("You must:\r\n'Update From Master'\r\nFirst!\r\nTo load your call into:\r\n"
                                          "'County Hunter - W9NEW.mdb'\r\n"));
    import->trigger();
    ts.prompt().verify();
    EXPECT_EQ(ts.prompt().shown().last().icon, Prompt::Icon::Exclamation);
    EXPECT_EQ(opened, QStringList{QStringLiteral("frmTools")});
}

// A stand-in for the fixed-station screen with the labels the clock animates.
QWidget* fixedScreenWithStarLabels()
{
    auto* screen = new QWidget;
    screen->setObjectName(QStringLiteral("frmLogEntryFixed"));
    auto* layout = new QVBoxLayout(screen);
    for (const char* name : {"lblPolarisGemini", "lblPolarisGeminiTM", "lblQRPStatus"}) {
        auto* label = new QLabel(screen);
        label->setObjectName(QLatin1String(name));
        label->hide();
        layout->addWidget(label);
    }
    return screen;
}

TEST_F(MainWindowSignedIn, StarLabelsShowTheFlagsTheAwardTestSets)
{
    QWidget* screen = fixedScreenWithStarLabels();
    // The fixed-station screen is a window of its own; the clock animates it while it is active.
    EXPECT_EQ(main->addChildScreen(screen), nullptr);
    main->show();
    screen->show(); // blinking reads whether the label is on show
    screen->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(screen));
    auto* label = screen->findChild<QLabel*>(QStringLiteral("lblPolarisGemini"));
    ProgramFlags& flags = CountyHunterDirectory::of(ts.session()).flags();
    main->timTimer_Timer(); // the first tick does nothing

    flags.PolarisNeeded = true;
    main->timTimer_Timer();
    EXPECT_EQ(label->text(), QStringLiteral("Polaris (1) Star"));
    const bool shown = label->isVisible();
    main->timTimer_Timer();
    EXPECT_NE(label->isVisible(), shown); // one star blinks

    flags.GeminiNeeded = true;
    main->timTimer_Timer();
    EXPECT_TRUE(label->isVisible());
    const QString first = label->text();
    main->timTimer_Timer();
    EXPECT_NE(label->text(), first); // both stars take turns

    flags.PolarisNeeded = false;
    flags.GeminiNeeded = false;
    main->timTimer_Timer();
    EXPECT_FALSE(label->isVisible());
}

} // namespace

} // namespace main_window_stars_and_import_test
