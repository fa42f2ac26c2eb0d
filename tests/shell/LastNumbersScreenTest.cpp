// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/screens/frmViewLastNumbers.h"
#include "shell/screens/frmMain.h"
#include "support/Screenshots.h"
#include "support/SmallLogTest.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace last_numbers_screen_test {

namespace {

// Drives the latest-numbers screen from the main window's menu through its grid, column sorting,
// closing and reopening. SetUp replaces the award data with five rows, so the expected grid
// follows from those rows alone. column() reads one grid column from top to bottom, so a whole
// sort order can be compared at once. The test is one sequence: the sort checks depend on the
// clicks before them, and the reopening check depends on the first screen having really been
// destroyed.
class LastNumbersScreen : public SmallLogTest
{
protected:
    void SetUp() override
    {
        SmallLogTest::SetUp();
        SqliteDatabase& common = session().commonDb();
        // Both tables are emptied so that rows of the small data set can neither add awards to the
        // grid nor outrank the numbers inserted here.
        common.exec(QStringLiteral("DELETE FROM [Worked all Counties]"));
        common.exec(QStringLiteral("DELETE FROM [Award Names]"));
        common.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (1, 'USA-CA'), (2, 'BINGO'), (3, 'Five Star')"));
        // Dates whose shown text sorts otherwise than the dates themselves.
        award(1, 12, QStringLiteral("2019-12-31"), QStringLiteral("K1ABC"));
        award(1, 140, QStringLiteral("2021-01-05"), QStringLiteral("W2DEF"));
        // This row has the highest number and the latest date of award 1, yet the grid is expected
        // to show 140 for USA-CA. It pins that 9999 does not count as a latest number.
        award(1, 9999, QStringLiteral("2022-01-01"), QStringLiteral("N3GHI"));
        award(2, 7, QStringLiteral("2019-12-31"), QStringLiteral("N3GHI"));
        award(3, 55, QStringLiteral("2020-06-01"), QStringLiteral("K1ABC"));
    }
    // The bound values follow the column list of the statement, so date and call come before the
    // number although the parameters are ordered otherwise.
    void award(int awardId, int number, const QString& date, const QString& call)
    {
        session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], "
                                                 "[Certificate Number]) VALUES (1, ?, ?, ?, ?)"),
                                  {awardId, date, call, number});
    }
    static QStringList column(QTableWidget* grid, int c)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << grid->item(r, c)->text();
        return texts;
    }
};

} // namespace

TEST_F(LastNumbersScreen, BothMenusOpenItAndTheDateSortsAsADate)
{
    frmMain main(session());
    session().setCurrentCall(QStringLiteral("K1ABC"));
    main.resize(frmMain::DefaultSize);
    main.show();
    // The main window takes the locale's date order; this test reads month first.
    session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
    main.findChild<QAction*>(QStringLiteral("mnuViewLatestNumbers"))->trigger();
    auto* screen = main.findChild<frmViewLastNumbers*>(QLatin1String(frmViewLastNumbers::FormName));
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(main.findChild<QAction*>(QStringLiteral("mnuHelpScreen"))->text(), QStringLiteral("This Screen - Latest Numbers"));
    EXPECT_EQ(screen->findChild<QLabel*>(QStringLiteral("lblSort"))->text(),
              QStringLiteral("Click Column Header to Sort Alternately - Decending/Ascending "));

    auto* grid = screen->findChild<QTableWidget*>(QStringLiteral("msgLastNumbers"));
    ASSERT_NE(grid, nullptr);
    QStringList titles;
    for (int c = 0; c < grid->columnCount(); ++c)
        titles << grid->horizontalHeaderItem(c)->text();
    EXPECT_EQ(titles, (QStringList{"Award", "Number", "Call", "Date", "Sorted Date"}));
    EXPECT_TRUE(grid->isColumnHidden(4));
    EXPECT_EQ(column(grid, 0), (QStringList{"USA-CA", "BINGO", "Five Star"}));
    // Numbers are padded with spaces to seven characters, so a plain text comparison puts 7 before
    // 55 and 55 before 140.
    EXPECT_EQ(column(grid, 1), (QStringList{"    140", "      7", "     55"}));
    EXPECT_EQ(column(grid, 3), (QStringList{"01/05/21", "12/31/19", "06/01/20"}));
    ExpectFitsAtBothSizes(&main, QStringLiteral("frmViewLastNumbers"));

    // The signal is emitted directly in place of a mouse click. By date the order is 2019, 2020,
    // 2021; sorting the shown text would put 01/05/21 first, so this order proves that the date
    // itself decides.
    grid->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(column(grid, 3), (QStringList{"12/31/19", "06/01/20", "01/05/21"}));
    grid->horizontalHeader()->sectionClicked(3);
    EXPECT_EQ(column(grid, 3), (QStringList{"01/05/21", "06/01/20", "12/31/19"}));
    // A click on another column starts ascending again, although the date column was last sorted
    // descending.
    grid->horizontalHeader()->sectionClicked(0);
    EXPECT_EQ(column(grid, 0), (QStringList{"BINGO", "Five Star", "USA-CA"}));

    // Main Menu closes the screen and brings the main menu; the View/Edit menu's button opens it again.
    screen->findChild<QPushButton*>(QStringLiteral("cmdButtons_0"))->click();
    QCoreApplication::processEvents();
    // processEvents() does not carry out deferred deletions when called from a test body, so they
    // are sent explicitly. Without this, findChild() could still return the closed screen.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(main.findChild<frmViewLastNumbers*>(QLatin1String(frmViewLastNumbers::FormName)), nullptr);
    ASSERT_TRUE(main.openScreen(QStringLiteral("frmViewEditMenu")));
    auto* menu = main.findChild<QWidget*>(QStringLiteral("frmViewEditMenu"));
    ASSERT_NE(menu, nullptr);
    menu->findChild<QPushButton*>(QStringLiteral("cmdButtons_6"))->click();
    QCoreApplication::processEvents();
    EXPECT_NE(main.findChild<frmViewLastNumbers*>(QLatin1String(frmViewLastNumbers::FormName)), nullptr);
}

} // namespace last_numbers_screen_test
