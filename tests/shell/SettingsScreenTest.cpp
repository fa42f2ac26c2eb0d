// SPDX-License-Identifier: GPL-3.0-or-later
#include "SettingsFixture.h"
#include "reports/cards/CardsState.h"
#include "qso/ModeLists.h"
#include "shell/ClubServer.h"
#include "shell/screens/MenuScreenOpeners.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmViewEditSettings.h"
#include "support/Screenshots.h"
#include "widgets/UCThinking.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace settings_screen_test {

namespace {

// Drives the settings screen through a real main window by clicking its controls by object name,
// then checks what is shown, what is stored and what is rebuilt from the stored values. A test
// first writes the preferences it needs, then calls open(), which fills the screen pointer that
// the lookup helpers search under. Messages are scripted: the expected question or notice is
// queued before the click that raises it, since that click runs through to the end before it
// returns. In the five-band tests this text is the question queued before a band choice.
const QString Warning = QStringLiteral("WARNING - If you change the default 5 Bands");

class SettingsScreen : public SettingsFixture
{
protected:
    // Prepares the session through the base fixture, builds the window on it, signs the call in,
    // and loads the mode lists for that call. The sign-in has to follow the window's construction,
    // or the window would start over it.
    void SetUp() override
    {
        SettingsFixture::SetUp();
        main = std::make_unique<frmMain>(session());
        // The main window starts signed out; the test signs K1ABC in again.
        session().setCurrentCall(QStringLiteral("K1ABC"));
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Ids::AliceCallId);
        ModeLists::of(session()).modes.LoadModes(session());
        main->resize(frmMain::DefaultSize);
        main->show();
        RegisterSettingsOpener(*main, [this](const QColor&, QWidget*) { return chosenColor; });
    }
    // Destroys the window, then delivers the deletions still queued by deleteLater(), so no widget
    // of one test lives on into the next.
    void TearDown() override
    {
        main.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Goes the way a user does: opens the menu screen, clicks its button and picks up the screen
    // that results. Returns null when the menu or the settings screen is missing, so callers wrap
    // it in ASSERT_NE before using any helper.
    frmViewEditSettings* open()
    {
        EXPECT_TRUE(main->openScreen(QStringLiteral("frmViewEditMenu")));
        auto* menu = main->findChild<QWidget*>(QStringLiteral("frmViewEditMenu"));
        // EXPECT with an explicit return, because gtest's ASSERT macros only work in functions
        // returning void.
        EXPECT_NE(menu, nullptr);
        if (!menu)
            return nullptr;
        // Looked up under the menu, not the main window: the settings screen has a cmdButtons_10
        // of its own, which opens the colours group.
        menu->findChild<QPushButton*>(QStringLiteral("cmdButtons_10"))->click();
        QCoreApplication::processEvents();
        screen = loaded();
        return screen;
    }
    // Finds the settings screen among the loaded ones and passes over any marked Unloaded, so a
    // screen that is closed but not yet deleted does not count as open.
    frmViewEditSettings* loaded()
    {
        for (QWidget* w : main->loadedScreens()) {
            if (auto* s = qobject_cast<frmViewEditSettings*>(w); s && !s->property("Unloaded").toBool())
                return s;
        }
        return nullptr;
    }
    // Searches under the current screen, so open() must have succeeded. A missing control is
    // reported by name and the callers use the result unchecked; where absence is what a test
    // expects, it calls findChild itself.
    template <typename T>
    T* control(const QString& name)
    {
        T* c = screen->findChild<T*>(name);
        EXPECT_NE(c, nullptr) << name.toStdString();
        return c;
    }
    void click(int index) { control<QPushButton>(QStringLiteral("cmdButtons_%1").arg(index))->click(); }
    QRadioButton* band(int option) { return control<QRadioButton>(QStringLiteral("opt5Band_%1").arg(option)); }
    // Turns a band's place (1 to 5) and name into the option number, then clicks the button
    // instead of setting its state, so the screen reacts as it does to a user.
    void choose(int frame, const char* b) { band(FiveBandChoice::OptionFor(frame, QLatin1String(b)))->click(); }
    // Reads the chosen band of each of the five frames. A frame with nothing chosen adds an empty
    // string, so the list keeps five entries and positions still match the frames.
    QStringList shownBands()
    {
        QStringList bands;
        for (int frame = 1; frame <= 5; ++frame) {
            QString chosen;
            // Options are numbered straight through, nine to a frame: frame 1 has 1 to 9, frame 2
            // has 10 to 18, frame 5 has 37 to 45.
            for (int option = (frame - 1) * 9 + 1; option <= frame * 9; ++option) {
                if (band(option)->isChecked())
                    chosen = FiveBandChoice::BandOf(option);
            }
            bands << chosen;
        }
        return bands;
    }
    // Asks for both the screen's own flag and the caption of button 24, so the two cannot drift
    // apart unnoticed.
    bool saveShown() { return screen->saveShown() && control<QPushButton>(QStringLiteral("cmdButtons_24"))->text() == QLatin1String("Save"); }
    // Moves the keyboard focus for real. The window must be active first, or setFocus() would not
    // change the application's focus widget; a failed ASSERT here leaves this helper only, not the
    // calling test.
    void focusOn(QWidget* w)
    {
        screen->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(screen->window()));
        w->setFocus();
        QCoreApplication::processEvents();
    }

    std::unique_ptr<frmMain> main;
    // Not owned here. It is set by open() and must not be used once the screen has been closed and
    // its deletion delivered.
    frmViewEditSettings* screen = nullptr;
    // Empty means the picker was left without choosing a colour.
    std::optional<QColor> chosenColor;
};

TEST_F(SettingsScreen, OpensFromTheViewEditMenuAndEachGroupFits)
{
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - View/Edit Settings"));
    // The doubled ampersand is Qt's way of writing a literal one in a button caption, and text()
    // returns it as written.
    EXPECT_EQ(control<QPushButton>(QStringLiteral("cmdButtons_11"))->text(), QStringLiteral("Bands && Modes"));
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("fraMiddle"))->isHidden());
    EXPECT_EQ(control<QLabel>(QStringLiteral("txtDatabaseHomeCounty"))->text(), QStringLiteral("Default Home County: O'Brien, IA"));

    // The middle captions stand in the order of buttons 20 to 24. Save, on button 24, is in none
    // of them, because merely choosing a group changes nothing.
    const struct
    {
        int button;
        const char* name;
        const char* caption;
        QStringList middle;
    } groups[] = {
        {10, "Colors", "Color Scheme", {"Color Pallet", "Reset", "Set Defaults"}},
        {11, "BandsAndModes", "Bands and Modes", {"Reset", "Set Default Frequencies", "Set Default 5 Band"}},
        {12, "TrackedBooks", "Tracked Books", {"Select All", "Clear All"}},
        {13, "Misc", "Settings - Misc", {"Reset"}},
    };
    for (const auto& g : groups) {
        SCOPED_TRACE(g.name);
        click(g.button);
        EXPECT_EQ(control<QGroupBox>(QStringLiteral("fraSelection"))->title(), QLatin1String(g.caption));
        QStringList shown;
        for (int i = 20; i <= 24; ++i) {
            auto* b = control<QPushButton>(QStringLiteral("cmdButtons_%1").arg(i));
            // isHidden() reports whether the button itself was hidden, whatever the state of its
            // parents, unlike isVisible().
            if (!b->isHidden())
                shown << b->text();
        }
        EXPECT_EQ(shown, g.middle);
        ExpectFitsAtBothSizes(screen, QStringLiteral("frmViewEditSettings-") + QLatin1String(g.name));
    }
}

TEST_F(SettingsScreen, FiveBandChangesWarnAndSaveRebuildsTheBook)
{
    ASSERT_NE(open(), nullptr);
    click(11);
    EXPECT_EQ(shownBands(), (QStringList{"10", "15", "20", "40", "80"}));

    // Cancel in the warning: the stored bands come back, with no second warning.
    t.prompt().expectAsk(Warning, Prompt::Cancel);
    choose(1, "20");
    EXPECT_EQ(shownBands(), (QStringList{"10", "15", "20", "40", "80"}));
    EXPECT_FALSE(saveShown());
    t.prompt().verify();

    // OK: 20 m in Band 1 leaves only 30 m and 40 m open in Band 2.
    t.prompt().expectAsk(Warning, Prompt::Ok);
    choose(1, "20");
    for (int option = 10; option <= 18; ++option) {
        // Band 2 owns options 10 to 18, so the two left open are the last two of its frame, 17 and
        // 18. The others must lose their check mark as well as being disabled, which is how the
        // former 15 m choice goes away.
        const bool open = option >= 17;
        EXPECT_EQ(band(option)->isEnabled(), open) << option;
        if (!open)
            EXPECT_FALSE(band(option)->isChecked()) << option;
    }
    EXPECT_TRUE(saveShown());

    // Band 2 is empty now: the save is refused and nothing is stored.
    t.prompt().expectTell(QLatin1String(SettingsScreenRules::FiveBandsMissingMessage));
    click(24);
    EXPECT_TRUE(saveShown());
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "80"}));

    // The bands are filled from 2 upwards because a choice limits what the next frame offers. No
    // further warning is queued: one OK is expected to cover the later changes.
    choose(2, "40");
    choose(3, "60");
    choose(4, "80");
    choose(5, "160");
    EXPECT_EQ(shownBands(), (QStringList{"20", "40", "60", "80", "160"}));

    // The rebuild shows its progress on the screen while it runs.
    auto* panel = control<UCThinking>(QStringLiteral("ucRecalculateBooks"));
    bool shownWhileRunning = false;
    // The click on Save returns only when the rebuild is over, so the running state can be seen
    // only from inside a signal the rebuild itself causes.
    QObject::connect(panel->findChild<QProgressBar*>(QStringLiteral("pbProgress")), &QProgressBar::valueChanged, panel,
                     [&] { shownWhileRunning = shownWhileRunning || (panel->isVisible() && panel->isTimerRunning()); });
    click(24);
    EXPECT_TRUE(shownWhileRunning);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(saveShown());
    EXPECT_EQ(storedFiveBands(), (QStringList{"20", "40", "60", "80", "160"}));
    // The five columns follow the chosen bands, 20, 40, 60, 80 and 160, with 0 where there is no
    // contact. A 160 m contact therefore lands in the fifth column and a 20 m contact in the
    // first.
    EXPECT_EQ(fiveBandRow(Ids::VaArlington), (QList<qint64>{0, 0, 0, 0, arlington160}));
    EXPECT_EQ(fiveBandRow(Ids::VaFairfax), (QList<qint64>{fairfax20, 0, 0, 0, 0}));
    EXPECT_TRUE(control<QGroupBox>(QStringLiteral("fraBandsAndModes"))->isVisible());
}

TEST_F(SettingsScreen, CancelDuringTheRebuildKeepsTheOldBandsAndBook)
{
    ASSERT_NE(open(), nullptr);
    click(11);
    t.prompt().expectAsk(Warning, Prompt::Ok);
    choose(5, "160");
    auto* panel = control<UCThinking>(QStringLiteral("ucRecalculateBooks"));
    // Presses Cancel from within the rebuild, at the first progress step seen while the panel's
    // timer runs. The test of Cancel() keeps later steps from pressing it again.
    QObject::connect(panel->findChild<QProgressBar*>(QStringLiteral("pbProgress")), &QProgressBar::valueChanged, panel, [panel] {
        if (panel->isTimerRunning() && !panel->Cancel())
            panel->findChild<QPushButton*>(QStringLiteral("cmdCancel"))->click();
    });
    t.prompt().expectTell(QStringLiteral("was not recalculated"));
    click(24);
    t.prompt().verify();
    // Both sides must go back: the stored bands were not replaced, and the screen drops the 160
    // chosen for Band 5 and shows 80 again.
    EXPECT_EQ(storedFiveBands(), (QStringList{"10", "15", "20", "40", "80"}));
    EXPECT_EQ(shownBands(), (QStringList{"10", "15", "20", "40", "80"}));
    EXPECT_TRUE(fiveBandRow(Ids::VaArlington).isEmpty());
}

TEST_F(SettingsScreen, DefaultsAndTheFrequencyCheckOfTheFavourites)
{
    clsSettings& prefs = session().userSettings();
    const char* bands[] = {"6", "12", "17", "30", "160"};
    // Saved before open(), so the screen loads these values and the Reset at the end has something
    // other than the defaults to return to.
    for (int n = 1; n <= 5; ++n)
        prefs.setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    prefs.setPreferenceFrequencySSB80Meters(QStringLiteral("3.850"));
    prefs.setPreferenceMode(QStringLiteral("CW"));
    prefs.setPreferenceFrequency(QStringLiteral("7.030"));
    prefs.SavePreferences();
    ASSERT_NE(open(), nullptr);
    click(11);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSSB_12"))->text(), QStringLiteral("3.850"));
    // The band is not stored separately in this test: 7.030 as the default frequency is what makes
    // the list show 40.
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbDefaultBand"))->currentText(), QStringLiteral("40"));
    // Index 9, between 20 m at 8 and 40 m at 10, has no SSB field. The search goes through
    // findChild because control() would count the absence as a failure.
    EXPECT_EQ(screen->findChild<QLineEdit*>(QStringLiteral("txtSSB_9")), nullptr);

    // Sets the default frequencies. The default mode and frequency change with the favourites, and
    // the band list follows the frequency: 14.336 gives 20.
    click(22);
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSSB_12"))->text(), QStringLiteral("3.901"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSSB_11"))->text(), QStringLiteral("5.4035 "));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbDefaultMode"))->currentText(), QStringLiteral("SSB"));
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtDefaultFrequency"))->text(), QStringLiteral("14.336"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbDefaultBand"))->currentText(), QStringLiteral("20"));
    EXPECT_TRUE(saveShown());

    t.prompt().expectAsk(Warning, Prompt::Ok);
    click(23);
    EXPECT_EQ(shownBands(), (QStringList{"10", "15", "20", "40", "80"}));

    // A favourite in kHz takes the checked form; one the check refuses keeps the focus.
    auto* forty = control<QLineEdit>(QStringLiteral("txtSSB_10"));
    auto* twenty = control<QLineEdit>(QStringLiteral("txtCW_8"));
    focusOn(forty);
    forty->setText(QStringLiteral("7188"));
    // Moving the focus away is what starts the check, since setText() alone does not count as
    // finished editing.
    focusOn(twenty);
    EXPECT_EQ(forty->text(), QStringLiteral("7188.0"));
    EXPECT_EQ(QApplication::focusWidget(), twenty);
    twenty->setText(QStringLiteral("9.000"));
    focusOn(forty);
    // One more round of events, so that a focus change queued while the first was being handled
    // has also been carried out.
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), twenty);
    EXPECT_EQ(twenty->text(), QStringLiteral("9.000"));

    // Reset brings the stored values back and hides Save.
    click(21);
    // Neither of the default buttons wrote to the store, so the values saved at the start of the
    // test are still there to come back.
    EXPECT_EQ(control<QLineEdit>(QStringLiteral("txtSSB_12"))->text(), QStringLiteral("3.850"));
    EXPECT_EQ(shownBands(), (QStringList{"6", "12", "17", "30", "160"}));
    EXPECT_FALSE(saveShown());
}

TEST_F(SettingsScreen, MiscCardSizeAndAlternateCountyAreStoredAtOnce)
{
    ASSERT_NE(open(), nullptr);
    click(13);
    // The card size needs no Save: the click alone must change the stored preference, the lines
    // per card (10 for 3x5, 15 for 4x6) and the text of the card prompt.
    control<QRadioButton>(QStringLiteral("optMRC_0"))->click();
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - MRC Size")), QStringLiteral("MRC3x5"));
    EXPECT_EQ(CardsState::of(session()).CardLinesPerCard(), 10);
    EXPECT_TRUE(main->cardPrompt().endsWith(QStringLiteral("Paper Size 3x5 Index card")));
    control<QRadioButton>(QStringLiteral("optMRC_1"))->click();
    EXPECT_EQ(storedPreference(QStringLiteral("Preference - MRC Size")), QStringLiteral("MRC4x6"));
    EXPECT_EQ(CardsState::of(session()).CardLinesPerCard(), 15);

    control<QCheckBox>(QStringLiteral("ckbOtherHomeCounty"))->click();
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("Other Home County - On")), QStringLiteral("1"));
    EXPECT_TRUE(saveShown());

    // Reset: the stored values, Save hidden.
    control<QCheckBox>(QStringLiteral("ckbRCMFixed"))->click();
    click(21);
    // Compared with the preference, not with a fixed state, so the test holds whichever way the
    // fixture sets it.
    EXPECT_EQ(control<QCheckBox>(QStringLiteral("ckbRCMFixed"))->isChecked(), session().userSettings().RCMFixedOn() == QLatin1String("1"));
    EXPECT_FALSE(saveShown());

    // A web address is saved with the group, tidied.
    auto* club = control<QLineEdit>(QStringLiteral("txtWeb_0"));
    QTest::keyClicks(club, QStringLiteral("club.example "));
    EXPECT_TRUE(saveShown());
    click(24);
    EXPECT_FALSE(saveShown());
    // The stored address gains the scheme and loses the trailing space, while the field keeps the
    // text exactly as typed.
    EXPECT_EQ(ClubServer::address(t.settings()), QStringLiteral("http://club.example"));
    EXPECT_EQ(club->text(), QStringLiteral("club.example "));
}

TEST_F(SettingsScreen, AUserWithoutAHomeCountyKeepsTheAlternateState)
{
    // Cleared before the screen opens, so that the label falls back to "None, DX". The alternate
    // state and county must still come from the saved preferences.
    CountyHunterDirectory::of(session()).own().setHomeCounty(QString());
    clsSettings& prefs = session().userSettings();
    prefs.setOtherHomeCountyState(QStringLiteral("VA"));
    prefs.setOtherHomeCounty(QStringLiteral("Fairfax"));
    prefs.SaveMisc();
    ASSERT_NE(open(), nullptr);
    EXPECT_EQ(control<QLabel>(QStringLiteral("txtDatabaseHomeCounty"))->text(), QStringLiteral("Default Home County: None, DX"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbState"))->currentText(), QStringLiteral("VA"));
    EXPECT_EQ(control<QComboBox>(QStringLiteral("cmbCounty"))->currentText(), QStringLiteral("Fairfax"));
}

TEST_F(SettingsScreen, TrackedBooksAreSavedAndTheirNeedsReloaded)
{
    ASSERT_NE(open(), nullptr);
    click(12);
    auto* list = control<QListWidget>(QStringLiteral("lstTrackedBooks"));
    QStringList names;
    for (int i = 0; i < list->count(); ++i)
        names << list->item(i)->text().trimmed();
    // Sorted so that the comparison does not depend on the order in which the screen lists the
    // books.
    names.sort();
    EXPECT_EQ(names, (QStringList{"20 Meters", "40 Meters", "5 Band", "Big Rig"}));

    click(22);
    EXPECT_TRUE(list->selectedItems().isEmpty());
    // One click on Save raises both messages, so both are queued beforehand, in the order they
    // appear.
    t.prompt().expectTell(QStringLiteral("Reloading Tracked Books")).expectTell(QStringLiteral("Tracked Books Reloaded"));
    click(24);
    t.prompt().verify();
    // These three stay tracked with nothing selected, as the list does not offer them. With its
    // four books selected again the total is 3 + 4 = 7, and only those four count as needed books.
    EXPECT_EQ(trackedBooks(), (QStringList{"Xmitted Counties", "Net Control Time", "DX Mobile"}));
    EXPECT_EQ(NeedsState::of(session()).userBank().neededBooks().Count(), 0);

    click(21);
    t.prompt().expectTell(QStringLiteral("Reloading Tracked Books")).expectTell(QStringLiteral("Tracked Books Reloaded"));
    click(24);
    EXPECT_EQ(trackedBooks().size(), 7);
    EXPECT_EQ(NeedsState::of(session()).userBank().neededBooks().Count(), 4);
    auto* status = control<QListWidget>(QStringLiteral("lblLoadingNeedStatus"));
    ASSERT_GT(status->count(), 0);
    EXPECT_EQ(status->item(0)->text(), QStringLiteral("Reloading Needs for Book:"));
    EXPECT_FALSE(status->isVisible());
    EXPECT_TRUE(list->isVisible());
}

TEST_F(SettingsScreen, ColourChosenForAnItemIsSavedWithTheGroup)
{
    ASSERT_NE(open(), nullptr);
    click(10);
    control<QRadioButton>(QStringLiteral("optControlItem_1"))->click();
    // An empty answer from the picker must leave the group unchanged, so Save stays hidden.
    chosenColor.reset();
    click(20);
    EXPECT_FALSE(saveShown());
    chosenColor = QColor(255, 0, 0);
    click(20);
    EXPECT_TRUE(saveShown());
    // The new colour shows on the screen at once, before it is saved.
    EXPECT_EQ(control<QGroupBox>(QStringLiteral("fraColorScheme"))->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    click(24);
    // The colour is stored as a number with red in the lowest byte: 255 + 0 * 256 + 0 * 65536 =
    // 255. With red in the highest byte it would be 16711680.
    EXPECT_EQ(stored(QStringLiteral("Color - K1ABC"), QStringLiteral("Screen Text Color")), QStringLiteral("255"));
    click(22);
    EXPECT_TRUE(saveShown());
    EXPECT_EQ(session().userSettings().ScreenTextColor(), clsSettings::DefaultScreenTextColor);
}

TEST_F(SettingsScreen, ClosingWithSaveShownAsksAndNoKeepsTheStoredValues)
{
    ASSERT_NE(open(), nullptr);
    click(13);
    // Read before the check box is clicked, so that answering No can be compared with what was
    // really stored.
    const QString before = stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("RCM Fixed - On"));
    control<QCheckBox>(QStringLiteral("ckbRCMFixed"))->click();
    ASSERT_TRUE(saveShown());
    t.prompt().expectAsk(QLatin1String(frmViewEditSettings::SaveQuestion), Prompt::No);
    screen->window()->close();
    QCoreApplication::processEvents();
    t.prompt().verify();
    EXPECT_EQ(stored(QStringLiteral("Misc - K1ABC"), QStringLiteral("RCM Fixed - On")), before);
    // Holds even before the queued deletion is delivered below, because loaded() passes over a
    // screen marked as unloaded.
    EXPECT_EQ(loaded(), nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    bool menuShown = false;
    for (QWidget* w : main->findChildren<QWidget*>(QStringLiteral("frmViewEditMenu")))
        menuShown = menuShown || w->isVisible();
    EXPECT_TRUE(menuShown);
}

} // namespace

} // namespace settings_screen_test
