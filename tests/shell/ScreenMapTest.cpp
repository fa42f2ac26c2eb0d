// SPDX-License-Identifier: GPL-3.0-or-later
#include "ShellTestSupport.h"
#include "shell/ScreenMapTree.h"
#include "shell/screens/frmMain.h"
#include "shell/screens/frmMainMenu.h"
#include "shell/screens/frmScreenMap.h"
#include "support/RecordingMainWindow.h"
#include "support/Screenshots.h"
#include "support/TestSession.h"

#include <QAction>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace screen_map_test {

namespace {

using ScreenMapTree::Click;

// Walks the whole node list and keeps the direct children of one parent, so the result has the
// order of Nodes(), which the tests compare. With keys set it gives the node keys instead of the
// shown texts. A parent without children gives an empty list.
QStringList childTexts(const QString& parentKey, bool keys = false)
{
    QStringList texts;
    for (const ScreenMapTree::Node& node : ScreenMapTree::Nodes())
        if (node.parentKey == parentKey)
            texts << (keys ? node.key : node.text);
    return texts;
}

TEST(ScreenMapTree, MenusLeadToTheirScreensAndTheStatesFollowTheirNames)
{
    // An empty parent key stands for the top level, which holds just the one root node.
    EXPECT_EQ(childTexts({}), QStringList{"Main Menu"});
    EXPECT_EQ(childTexts(QStringLiteral("frmMainMenu")), (QStringList{"Log Entry Menu", "Print Menu", "View/Edit Menu", "USA Map"}));
    EXPECT_EQ(childTexts(QStringLiteral("frmLogMenu")), (QStringList{"Fixed", "Mobile Run", "Net Control", "ZELOR Contest"}));
    EXPECT_EQ(childTexts(QStringLiteral("frmPrintMenu")), (QStringList{"Book", "Contest", "Envelope", "Log", "MRC", "Needs"}));
    // Only the number of entries is checked for this menu, not their texts or order.
    EXPECT_EQ(childTexts(QStringLiteral("frmViewEditMenu")).size(), 11);

    // By name, not by code: Alaska after Alabama, Iowa after Indiana, Deleware as the map spells it.
    const QStringList codes = childTexts(QStringLiteral("frmMapMenu"), true);
    // Both lists come from the same walk, so an index in one means the same node in the other.
    const QStringList names = childTexts(QStringLiteral("frmMapMenu"));
    // Stops here on a wrong count, because last() below must not be called on an empty list.
    ASSERT_EQ(codes.size(), 50);
    // Sorted by code, AK would come before AL and AR before AZ. The names Alabama, Alaska,
    // Arizona, Arkansas give AL, AK, AZ, AR.
    EXPECT_EQ(codes.mid(0, 8), (QStringList{"AL", "AK", "AZ", "AR", "CA", "CO", "CT", "DE"}));
    EXPECT_EQ(codes.last(), QStringLiteral("WY"));
    // The position of a code picks its name: DE is at index 7 in both lists.
    EXPECT_EQ(names.at(codes.indexOf(QStringLiteral("DE"))), QStringLiteral("Deleware"));
    QStringList sorted = names;
    sorted.sort();
    EXPECT_EQ(names, sorted);
    // A set drops duplicates, so 50 entries left from a list of 50 means that no code occurs
    // twice.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 50);
}

// One row of the click table: a node key and the three parts of the answer expected for it.
struct ClickCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    const char* key;
    Click::Kind kind;
    // Stays empty in the rows whose kind is not Open, as such a click has no screen to name.
    const char* formName;
    bool closesMap;
};

// Adds nothing of its own; it ties the parameter type to the suite that TEST_P and the
// instantiation refer to.
class ScreenMapClicks : public ::testing::TestWithParam<ClickCase>
{
};

// Asks the click rule directly, without a widget. What the screen then does with the answer is
// tested on ScreenMapScreen.
TEST_P(ScreenMapClicks, EachNodeOpensItsScreen)
{
    const ClickCase& c = GetParam();
    const Click click = ScreenMapTree::ClickOn(QLatin1String(c.key));
    EXPECT_EQ(click.kind, c.kind);
    EXPECT_EQ(click.formName, QLatin1String(c.formName));
    EXPECT_EQ(click.closesMap, c.closesMap);
}

// A node key need not be the name of the form it opens: frmLogFixed opens frmLogEntryFixed. Two
// keys lead to frmViewEditPrintLog and differ only in closesMap, so a rule that looked at the form
// name alone would fail one of them.
INSTANTIATE_TEST_SUITE_P(
    Nodes, ScreenMapClicks,
    ::testing::Values(ClickCase{"MainMenu", "frmMainMenu", Click::Kind::Open, "frmMainMenu", false},
                      ClickCase{"Group", "frmPrintMenu", Click::Kind::Nothing, "", false},
                      ClickCase{"UsaMap", "frmMapMenu", Click::Kind::Nothing, "", false},
                      ClickCase{"Fixed", "frmLogFixed", Click::Kind::Open, "frmLogEntryFixed", false},
                      ClickCase{"MobileRun", "frmLogMobileRun", Click::Kind::Open, "frmLogEntryMobile", false},
                      ClickCase{"NetControl", "frmLogNetControl", Click::Kind::NotAvailable, "", false},
                      ClickCase{"Envelope", "frmPrintEnvelope", Click::Kind::NotAvailable, "", false},
                      ClickCase{"PrintLogStays", "frmPrintLog", Click::Kind::Open, "frmViewEditPrintLog", false},
                      ClickCase{"ViewEditLogCloses", "frmViewEditPrintLog", Click::Kind::Open, "frmViewEditPrintLog", true},
                      ClickCase{"PrintMrcAnyCase", "frmPrintMrc", Click::Kind::Open, "frmViewEditPrintMRCs", false},
                      ClickCase{"MiscList", "frmViewEditCountyHuntersMisc", Click::Kind::Open, "frmViewEditCountyHunterMisc", false},
                      ClickCase{"LatestNumbers", "frmViewEditLatestNumbers", Click::Kind::Open, "frmViewLastNumbers", false},
                      ClickCase{"Club", "frmViewEditZELOR", Click::Kind::Open, "frmViewEditZelor", false},
                      ClickCase{"State", "TX", Click::Kind::NotAvailable, "", false}),
    [](const ::testing::TestParamInfo<ClickCase>& info) { return std::string(info.param.name); });

// The screen on a main window that records what it is asked to open.
class ScreenMapScreen : public ::testing::Test
{
protected:
    // Must stay above main, whose initialiser takes the session from it. Members are destroyed in
    // reverse order, so the map goes first and the session last.
    TestSession ts;
    RecordingMainWindow main{ts.session()};
    // Built in the constructor body, so that the current call is already set when the screen is
    // made.
    std::unique_ptr<frmScreenMap> map;

    ScreenMapScreen()
    {
        ts.session().setCurrentCall(QStringLiteral("K1ABC"));
        map = std::make_unique<frmScreenMap>(main);
        map->resize(800, 700);
        map->show();
        map->Form_Activate();
    }

    // A real click on the node's text.
    void click(const QString& key)
    {
        // The assertion returns from this helper only, which is why the helper is void; the key in
        // the message tells which node was not found.
        QTreeWidgetItem* item = map->node(key);
        ASSERT_NE(item, nullptr) << key.toStdString();
        QTreeWidget* tree = map->tree();
        // Scrolling comes before the rectangle is read, since the rectangle depends on the scroll
        // position.
        tree->scrollToItem(item);
        // visualItemRect gives viewport coordinates, so the event goes to the viewport and not to
        // the tree itself.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }
};

TEST_F(ScreenMapScreen, MenuGroupsAreUnfoldedAndTheStatesFolded)
{
    EXPECT_EQ(main.helpCaption, QStringLiteral("This Screen - Screen Map"));
    for (const char* group : {"frmMainMenu", "frmLogMenu", "frmPrintMenu", "frmViewEditMenu"})
        EXPECT_TRUE(map->node(QLatin1String(group))->isExpanded()) << group;
    QTreeWidgetItem* usa = map->node(QStringLiteral("frmMapMenu"));
    EXPECT_FALSE(usa->isExpanded());
    // Checked first, because child(0) and child(1) are used below.
    ASSERT_EQ(usa->childCount(), 50);
    EXPECT_EQ(usa->child(1)->text(0), QStringLiteral("Alaska"));
    EXPECT_FALSE(map->tree()->visualItemRect(usa->child(0)).isValid()); // folded away
}

TEST_F(ScreenMapScreen, TheViewEditLogClosesTheMapThePrintLogKeepsIt)
{
    // The order of the three clicks matters: the two that keep the map open come first, as the
    // last one closes it.
    click(QStringLiteral("frmPrintLog"));
    EXPECT_EQ(main.openedForms(), QStringList{"frmViewEditPrintLog"});
    // No role: the log screen keeps the one it was last given.
    EXPECT_TRUE(main.opened.first().second.isEmpty());
    EXPECT_TRUE(map->isVisible());

    click(QStringLiteral("frmPrintMrc"));
    // The recorder adds to its list with each opened screen, so the newest entry is the last.
    EXPECT_EQ(main.openedForms().last(), QStringLiteral("frmViewEditPrintMRCs"));
    EXPECT_TRUE(map->isVisible());

    click(QStringLiteral("frmViewEditPrintLog"));
    EXPECT_EQ(main.openedForms().last(), QStringLiteral("frmViewEditPrintLog"));
    EXPECT_FALSE(map->isVisible());
    // Closing sets this property besides hiding the window, so a merely hidden map would not pass.
    EXPECT_TRUE(map->property("Unloaded").toBool());
}

TEST_F(ScreenMapScreen, AScreenNotThereYetLeavesTheMapOpenWithTheNotice)
{
    // The same node closes the map when its screen can be opened, so this shows that closing
    // depends on the opening having worked.
    main.missingScreens << QStringLiteral("frmViewEditPrintLog");
    // The expectation is set before the click because the notice comes up while the click is
    // handled.
    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    click(QStringLiteral("frmViewEditPrintLog"));
    ts.prompt().verify();
    EXPECT_TRUE(map->isVisible());
}

TEST_F(ScreenMapScreen, AStateGivesTheNoticeAndUsaMapDoesNothing)
{
    click(QStringLiteral("frmMapMenu")); // the scripted prompt fails on any prompt here
    ts.prompt().verify();
    EXPECT_TRUE(main.opened.isEmpty());

    // The states start folded under this node, so it is unfolded before one of them is clicked.
    map->node(QStringLiteral("frmMapMenu"))->setExpanded(true);
    ts.prompt().expectTell(QStringLiteral("This feature is not available yet!"));
    click(QStringLiteral("AL"));
    ts.prompt().verify();
    EXPECT_TRUE(main.opened.isEmpty());
}

TEST_F(ScreenMapScreen, MainMenuButtonAndRootNodeOpenTheMainMenu)
{
    map->findChild<QPushButton*>(QStringLiteral("cmdButtons_1"))->click();
    click(QStringLiteral("frmMainMenu"));
    // One entry comes from the button and one from the root node; neither closes the map.
    EXPECT_EQ(main.openedForms(), (QStringList{"frmMainMenu", "frmMainMenu"}));
    EXPECT_TRUE(map->isVisible());
}

// In the program: the main menu's button opens the map, which fits the window at both sizes.
TEST(ScreenMapInMainWindow, MainMenuButtonSixOpensTheMap)
{
    TestSession ts;
    setLastUserFolder(ts, QStringLiteral("None"));
    frmMain main(ts.session());
    ts.session().setCurrentCall(QStringLiteral("K1ABC"));
    main.resize(frmMain::DefaultSize);
    main.show();
    // The menu has to be open before it can be looked up by its object name.
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmMainMenu")));
    auto* menu = main.findChild<frmMainMenu*>(QStringLiteral("frmMainMenu"));
    ASSERT_NE(menu, nullptr);
    QPushButton* button = menu->button(6);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("Screen Map"));
    // Asks whether the button would show along with its menu, whatever the state of the windows
    // around it.
    EXPECT_TRUE(button->isVisibleTo(menu));
    button->click();

    // Runs the pending deletions first, so the lookup below sees only the widgets that remain.
    flushDeferredDeletes();
    auto* map = main.findChild<frmScreenMap*>(QLatin1String(frmScreenMap::FormName));
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->isVisible());
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Screen Map"));
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmScreenMap"));
}

} // namespace

} // namespace screen_map_test
