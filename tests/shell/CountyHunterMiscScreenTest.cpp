// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/screens/frmViewEditCountyHunterMisc.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <memory>

namespace county_hunter_misc_screen_test {

namespace {

// The award ID that ties the name row written in SetUp to the rows certificate() adds; both must
// use the same one for the list to find its certificates.
constexpr int UsaCw = 61;

// The misc lists in the main window on the small set: K1ABC holds USA - CW number 1, W2DEF
// number 2 dated on the day of the last master update (3/1/20); N3GHI and KD4XYZ are a team.
class CountyHunterMiscScreenTest : public SmallLogTest
{
protected:
    // The award name, the master date and the team are in the tables before GetAll loads the
    // directory. Rows a test adds later are seen when it opens the list concerned.
    void SetUp() override
    {
        SmallLogTest::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        SqliteDatabase& common = session().commonDb();
        common.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, 'USA - CW')"), {UsaCw});
        // Any earlier master row is removed first, so the date inserted next is the only one. It
        // is stored as 2020-03-01 and appears in messages as 03/01/20.
        common.exec(QStringLiteral("DELETE FROM [Versions - ZELOR Vurida] WHERE [Item] = 'ZELOR Vurida - Master'"));
        common.exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES ('ZELOR Vurida - Master', '2020-03-01')"));
        // The two member IDs stand in the same order as the two calls: Carol is N3GHI and Dave is
        // KD4XYZ.
        common.exec(QStringLiteral("INSERT INTO [Teams] ([Call 1], [Call 2], [Team Member 1 ID], [Team Member 2 ID]) VALUES ('N3GHI', 'KD4XYZ', ?, ?)"),
                    {Ids::CarolCallId, Ids::DaveCallId});
        CountyHunters::GetAll(session());
        CountyHunters::SetUpCountyHunterMe(session());
        main = std::make_unique<frmMain>(session());
        session().setCurrentCall(QStringLiteral("K1ABC"));
        main->resize(frmMain::DefaultSize);
        main->show();
        // The main window takes the locale's date order; these tests read month first.
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        main->findChild<QAction*>(QStringLiteral("mnuViewCountyHuntersMisc"))->trigger();
        screen = main->findChild<frmViewEditCountyHunterMisc*>(QLatin1String(frmViewEditCountyHunterMisc::FormName));
        ASSERT_NE(screen, nullptr);
    }
    // The window is destroyed while the session still exists, and the deletions Qt had put off are
    // then carried out before the next test.
    void TearDown() override
    {
        main.reset();
        flushDeferredDeletes();
    }
    // Writes straight to the table, past the screen and its checks, so a list already open does
    // not show the row until it is chosen again. The date is given as year-month-day.
    void certificate(int callId, const QString& call, int number, const QString& date)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], "
                                                 "[Certificate Number]) VALUES (?, ?, ?, ?, 3077, ?)"),
                                  {callId, UsaCw, date, call, number});
    }

    QPushButton* button(int index) { return screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_%1").arg(index)); }
    QLineEdit* box(int index) { return screen->findChild<QLineEdit*>(QStringLiteral("txtBoxes_%1").arg(index)); }
    QTableView* grid() { return screen->findChild<QTableView*>(QStringLiteral("msgFlexGrid")); }
    // The grid's click on a cell (table row, as the view counts them).
    void clickCell(int row, int c) { emit grid()->clicked(grid()->model()->index(row, c)); }
    QString title() { return screen->findChild<QLabel*>(QStringLiteral("lblTable"))->text(); }
    bool shown(QWidget* w) { return w && !w->isHidden(); }
    bool frameShown(const char* name) { return shown(screen->findChild<QGroupBox*>(QLatin1String(name))); }
    void click(int index) { button(index)->click(); }
    // The box is cleared first because key clicks add to what is there. Typing instead of setting
    // the text lets the screen react to each character.
    void type(int index, const QString& text)
    {
        box(index)->clear();
        QTest::keyClicks(box(index), text);
    }
    // Reads through the view's own model, so the cells come in the order the user sees, after any
    // sorting.
    QStringList column(int c)
    {
        QStringList cells;
        for (int r = 0; r < grid()->model()->rowCount(); ++r)
            cells << grid()->model()->index(r, c).data().toString();
        return cells;
    }
    // Button 10 offers the awards and OK opens the list of the one selected. An unknown name gives
    // index -1, which selects nothing, and the assertion on OK catches it.
    void chooseAward(const QString& name)
    {
        click(10);
        auto* award = screen->findChild<QComboBox*>(QStringLiteral("cmbAward"));
        EXPECT_FALSE(shown(button(30))); // OK waits for an award
        award->setCurrentIndex(award->findText(name));
        ASSERT_TRUE(shown(button(30)));
        click(30);
    }

    std::unique_ptr<frmMain> main;
    frmViewEditCountyHunterMisc* screen = nullptr;
};

} // namespace

// The list is read when its button is clicked, so rows inserted just before are counted: the small
// set's own YL, N3GHI, and the two added here make 3 records.
TEST_F(CountyHunterMiscScreenTest, OpensWithTheListButtonsAndCountsTheRecordsOfAList)
{
    EXPECT_EQ(main->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Veiw/Edit County Hunter: Misc"));
    EXPECT_TRUE(frameShown("fraFunction"));
    EXPECT_TRUE(frameShown("fraReturn"));
    EXPECT_FALSE(frameShown("fraMiddle"));

    session().commonDb().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?), (?)"), {Ids::AliceCallId, Ids::DaveCallId});
    click(12);
    EXPECT_EQ(title(), QStringLiteral("View/Edit: YLs (3 Records)"));
    EXPECT_EQ(column(0), (QStringList{"K1ABC", "KD4XYZ", "N3GHI"}));
    EXPECT_TRUE(shown(button(20)));
    EXPECT_TRUE(shown(button(24)));
    EXPECT_FALSE(shown(button(22)));
    EXPECT_EQ(screen->helpTopic(), 650);

    // A row chosen offers Delete; deleting it takes the YL from the list and the directory.
    clickCell(2, 0);
    ASSERT_TRUE(shown(button(22)));
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this entry"), Prompt::Yes)
        .expectTell(QStringLiteral("Call: N3GHI Has Been Deleted!"));
    click(22);
    EXPECT_EQ(title(), QStringLiteral("View/Edit: YLs (2 Records)"));
    // The directory in memory must follow the table, since other code asks it instead of reading
    // the table again.
    EXPECT_FALSE(CountyHunterDirectory::of(session()).directory().Item(QStringLiteral("N3GHI")).IsYl());
}

// Award dates are measured against the master date of 3/1/20: a certificate on or before it is
// refused or locked, a later one can be changed.
TEST_F(CountyHunterMiscScreenTest, AnAwardListProposesTheNextNumberAndKeepsTheMastersAwards)
{
    chooseAward(QStringLiteral("USA - CW"));
    EXPECT_EQ(title(), QStringLiteral("View/Edit: USA - CW (0 Records)"));
    // No certificates yet: the first is number 1.
    click(20);
    EXPECT_TRUE(frameShown("fraEdit"));
    EXPECT_EQ(box(52)->text(), QStringLiteral("1"));
    EXPECT_TRUE(box(52)->isReadOnly());
    // Leaves the edit frame without adding anything, so the list is still empty when the
    // certificates are written.
    click(23);

    certificate(Ids::AliceCallId, QStringLiteral("K1ABC"), 1, QStringLiteral("2021-01-01"));
    certificate(Ids::BobCallId, QStringLiteral("W2DEF"), 2, QStringLiteral("2020-03-01"));
    chooseAward(QStringLiteral("USA - CW"));
    // This is date order: 2020-03-01 comes before 2021-01-01, although K1ABC would be first by
    // number or by call.
    EXPECT_EQ(column(0), (QStringList{"W2DEF", "K1ABC"}));
    click(20);
    // Numbers 1 and 2 are taken, so 3 is proposed.
    EXPECT_EQ(box(52)->text(), QStringLiteral("3"));
    type(50, QStringLiteral("k1abc"));
    EXPECT_EQ(box(50)->text(), QStringLiteral("K1ABC"));
    EXPECT_FALSE(shown(button(20))); // no date yet
    type(53, QStringLiteral("1/2/22"));
    ASSERT_TRUE(shown(button(20)));
    t.prompt().expectTell(QStringLiteral("Call: 'K1ABC' Already Has A USA - CW Number!"));
    click(20);
    EXPECT_TRUE(frameShown("fraEdit")); // the entry stays for another call

    type(50, QStringLiteral("N3GHI"));
    // The edge of the rule: a date equal to the master date is refused too. Unlike the duplicate
    // call above, this refusal closes the edit frame, and the list still has two rows at the end.
    type(53, QStringLiteral("3/1/20"));
    t.prompt().expectTell(QStringLiteral("The Date of your Last Master Update\r\n03/01/20"));
    click(20);
    t.prompt().verify();
    EXPECT_FALSE(frameShown("fraEdit"));

    // The master's certificate: its row opens no edit frame and offers no Delete.
    t.prompt().expectTell(QStringLiteral("You cannot Change or Delete any Award whose Date is LESS THAN or EQUAL to\r\n"
                                         "The Date of your Last Master Update\r\n03/01/20"));
    // Row 0 is W2DEF, whose date is the master date itself.
    clickCell(0, 0);
    t.prompt().verify();
    EXPECT_FALSE(frameShown("fraEdit"));
    EXPECT_FALSE(shown(button(22)));
    EXPECT_TRUE(shown(button(24)));

    // A later one opens for editing; the edit frame over the grid is the fullest the screen gets.
    clickCell(1, 0);
    EXPECT_TRUE(frameShown("fraEdit"));
    EXPECT_TRUE(shown(button(22)));
    EXPECT_FALSE(box(53)->isReadOnly());
    ExpectFitsAtBothSizes(main.get(), QStringLiteral("frmViewEditCountyHunterMisc"));
    // The new date is still later than the master date, so the change is accepted. The list shows
    // it in the session's format, 2/3/21 as 02/03/21.
    type(53, QStringLiteral("2/3/21"));
    ASSERT_TRUE(shown(button(21)));
    click(21);
    EXPECT_EQ(column(2), (QStringList{"03/01/20", "02/03/21"}));
}

TEST_F(CountyHunterMiscScreenTest, ATeamIsLookedUpFromFourCharactersAndRefusedWhenAMemberIsInATeam)
{
    click(14);
    EXPECT_EQ(title(), QStringLiteral("View/Edit: Teams (1 Records)"));
    click(20);
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblCall1"))->text(), QStringLiteral("Call 1:"));
    // Three characters are too few for a lookup, so the first name stays empty and Add stays
    // hidden, although W2DEF in the other box is found as Bob.
    type(50, QStringLiteral("K1A"));
    type(51, QStringLiteral("W2DEF"));
    EXPECT_FALSE(shown(button(20)));
    EXPECT_TRUE(screen->findChild<QLabel*>(QStringLiteral("lblCall1Name"))->text().isEmpty());
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblCall2Name"))->text(), QStringLiteral("Bob"));
    type(50, QStringLiteral("K1ABC"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblCall1Name"))->text(), QStringLiteral("Alice"));
    EXPECT_TRUE(shown(button(20)));

    // KD4XYZ is already teamed with N3GHI by the row from SetUp.
    type(51, QStringLiteral("KD4XYZ"));
    t.prompt().expectTell(QStringLiteral("Call: 'KD4XYZ' Is Already Part Of A Team!\r\nDelete other team first"));
    click(20);
    t.prompt().verify();
    // The refused entry no longer counts as ready, but the first call stays in its box: typing
    // only the second call again is enough to add K1ABC & W2DEF.
    EXPECT_FALSE(screen->entryReady());
    EXPECT_TRUE(grid()->isVisible());

    type(51, QStringLiteral("W2DEF"));
    t.prompt().expectTell(QStringLiteral("Team Members: 'K1ABC & W2DEF' Has Been Added!"));
    click(20);
    EXPECT_EQ(title(), QStringLiteral("View/Edit: Teams (2 Records)"));
    // Asked from the second member's side, which shows that the directory links both ways and not
    // only from Call 1.
    EXPECT_EQ(CountyHunterDirectory::of(session()).directory().Item(QStringLiteral("W2DEF")).TeamMateCall(), QStringLiteral("K1ABC"));
}

TEST_F(CountyHunterMiscScreenTest, ASilentKeyOfNoKnownDateShowsUnknownAndSortsFirst)
{
    session().commonDb().exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (?, '2019-02-03')"), {Ids::AliceCallId});
    click(13);
    click(20);
    // This date stands for an unknown one. It is left as proposed, and the saved row then shows
    // "Unknown" in place of a date.
    EXPECT_EQ(box(53)->text(), QStringLiteral("1/1/2000"));
    EXPECT_TRUE(shown(screen->findChild<QLabel*>(QStringLiteral("lblUnknown"))));
    type(50, QStringLiteral("W2DEF"));
    t.prompt().expectTell(QStringLiteral("Silent Key: 'W2DEF' Has Been Added!"));
    click(20);
    EXPECT_EQ(column(1), (QStringList{"02/03/19", "Unknown"}));
    grid()->horizontalHeader()->sectionClicked(1); // Date: by its key, ascending
    // The unknown date sorts by its stored value, 1/1/2000, and so comes before 02/03/19. Sorted
    // as text, "Unknown" would come last.
    EXPECT_EQ(column(0), (QStringList{"W2DEF", "K1ABC"}));
    // A second click on the same header reverses the order.
    grid()->horizontalHeader()->sectionClicked(1);
    EXPECT_EQ(column(0), (QStringList{"K1ABC", "W2DEF"}));
}

TEST_F(CountyHunterMiscScreenTest, SetInactiveTurnsTheBigRigInactiveAtOnce)
{
    main->activateWindow();
    // Without an active window the focus checks below would prove nothing, as Qt reports a focus
    // widget only for the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    click(11);
    EXPECT_EQ(column(1), (QStringList{"Yes"}));
    clickCell(0, 0);
    ASSERT_TRUE(shown(button(21)));
    EXPECT_EQ(button(21)->text(), QStringLiteral("Set Inactive"));
    // The button is pressed from the keyboard because it hides itself while it has the focus. Qt
    // would then pass the focus on by tab order, where a second press of Space could set off
    // another button.
    button(21)->setFocus();
    QTest::keyClick(button(21), Qt::Key_Space);
    EXPECT_EQ(column(1), (QStringList{"No"}));
    EXPECT_FALSE(shown(button(21)));
    // The focus goes to Exit, and even Delete asks before it deletes.
    EXPECT_EQ(QApplication::focusWidget(), button(24));
    t.prompt().expectAsk(QStringLiteral("Are you sure you want to delete this entry"), Prompt::No);
    click(22);
    // The answer No leaves the row in place.
    EXPECT_EQ(column(0), (QStringList{"W2DEF"}));
    EXPECT_FALSE(CountyHunterDirectory::of(session()).directory().Item(QStringLiteral("W2DEF")).BigRigActive());
    // The column holds the opposite of what the grid shows: 1 here is "No" in the list. Table and
    // directory are both checked, as the change must reach both.
    EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT [Inactive] FROM [Big Rigs] WHERE [Call ID] = ?"), {Ids::BobCallId}).toInt(), 1);
}

// Enter in the call box presses the button the list marks as the next step: on Big Rigs, Add.
TEST_F(CountyHunterMiscScreenTest, EnterInTheCallBoxPressesAdd)
{
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main.get()));
    click(11);
    click(20);
    ASSERT_TRUE(shown(box(50)));
    box(50)->setFocus();
    type(50, QStringLiteral("N3GHI"));
    // Checked before the key is sent, so a failure tells a wrongly marked button from a key that
    // was not passed on.
    ASSERT_TRUE(button(20)->isDefault());
    t.prompt().expectTell(QStringLiteral("Big Rig Call: 'N3GHI' Has Been Added!"));
    QTest::keyClick(box(50), Qt::Key_Return);
    t.prompt().verify();
    // The new call takes its place in call order, ahead of W2DEF.
    EXPECT_EQ(column(0), (QStringList{"N3GHI", "W2DEF"}));
}

} // namespace county_hunter_misc_screen_test
