// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoFixture.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "logging/RecentQsoGrid.h"

#include <QList>

namespace recent_qso_grid_test {

// The recent-QSOs grid on the small log: rows in QSO ID order, tracked by QSO ID, shown newest
// first.
class RecentQsoGridTest : public QsoFixture
{
protected:
    // The base fixture sets up first; the county hunters are then read into the directory before a
    // test adds QSOs or loads the grid.
    void SetUp() override
    {
        QsoFixture::SetUp();
        CountyHunters::GetAll(session());
    }

    // The tracking is keyed by the QSO ID as text. An ID that is not tracked gives row 0, so 0
    // means "not in the grid" and real rows start at 1.
    int trackedRow(qint64 qsoId) { return state().recentTracking().Item(QString::number(qsoId)).Row(); }
    // Takes the IDs in display order, newest first, unlike rowsByQsoId(), which is in ID order.
    // The ID cells are padded with spaces, so the text is trimmed before it becomes a number.
    QList<qint64> shownIds()
    {
        QList<qint64> ids;
        for (const QStringList& row : grid.shownRows())
            ids << row.at(RecentQsoGrid::QsoId).trimmed().toLongLong();
        return ids;
    }
    // n QSOs, a day apart, the newest last.
    QList<qint64> addDays(int n)
    {
        // IDs and dates rise together, so the last ID is also the newest QSO. The day is 1 + i in
        // March, so n can be at most 31 before the date becomes invalid.
        QList<qint64> ids;
        for (int i = 0; i < n; ++i)
            ids << add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, QDate(2024, 3, 1 + i));
        return ids;
    }

    // Built with the fixture object, before SetUp() runs. Tests call LoadRecentQSOs() once the log
    // holds what they need.
    RecentQsoGrid grid{session()};
};

TEST_F(RecentQsoGridTest, LoadShowsTheFiveNewestAndTracksThemInQsoIdOrder)
{
    const QList<qint64> ids = addDays(7);
    grid.LoadRecentQSOs();
    ASSERT_EQ(grid.rowCount(), 5);
    // Seven QSOs are stored and five fit, so ids[0] and ids[1] are left out and the display runs
    // from ids[6] down to ids[2].
    EXPECT_EQ(shownIds(), (QList<qint64>{ids[6], ids[5], ids[4], ids[3], ids[2]}));
    EXPECT_EQ(state().recentTracking().Count(), 6) << "the row-0 entry and five rows";
    // Tracked rows follow ID order, not display order: ids[2] is row 1 and ids[6] is row 5, hence
    // i - 1.
    for (int i = 2; i < 7; ++i)
        EXPECT_EQ(trackedRow(ids[i]), i - 1);
    EXPECT_EQ(trackedRow(ids[0]), 0) << "a QSO the grid does not show is at row 0";

    // The last row in ID order is the seventh QSO, added with i = 6 and so dated 7 March.
    const QStringList row = grid.rowsByQsoId().last();
    EXPECT_EQ(row.size(), RecentQsoGrid::ColumnCount);
    EXPECT_EQ(row[RecentQsoGrid::Date], QStringLiteral("03/07/24"));
    EXPECT_EQ(row[RecentQsoGrid::Time], QStringLiteral("12:00"));
    EXPECT_EQ(row[RecentQsoGrid::Call], QStringLiteral("W2DEF"));
    EXPECT_EQ(row[RecentQsoGrid::HisState], QStringLiteral("SD"));
    EXPECT_EQ(row[RecentQsoGrid::MyCounty], QStringLiteral("O'Brien"));
    EXPECT_EQ(row[RecentQsoGrid::Frequency], QStringLiteral("14.3360"));
    EXPECT_EQ(row[RecentQsoGrid::QsoId], QStringLiteral("     7"));
    EXPECT_EQ(row[20], QStringLiteral("yyyy"));
    EXPECT_EQ(row[21], QStringLiteral("xxx"));
    EXPECT_EQ(row[RecentQsoGrid::CallId], QStringLiteral("1500"));
    // The key puts the year first and uses fixed widths, so comparing it as text gives time order,
    // which the shown date "03/07/24" would not do across years.
    EXPECT_EQ(row[RecentQsoGrid::SortKey], QStringLiteral("2024/03/07 12:00"));
}

TEST_F(RecentQsoGridTest, DeletingRowTwoOfFiveMovesTheRowsAfterItUp)
{
    const QList<qint64> ids = addDays(5);
    grid.LoadRecentQSOs();
    // ids[1] is in row 2. The rows after it each move up by one, 3 to 2, 4 to 3 and 5 to 4, and
    // their tracking must move with them. Row 1 stays, and the deleted ID falls back to 0.
    EXPECT_TRUE(grid.RecentRowsDeleteQSO(ids[1]));
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(trackedRow(ids[0]), 1);
    EXPECT_EQ(trackedRow(ids[1]), 0);
    EXPECT_EQ(trackedRow(ids[2]), 2);
    EXPECT_EQ(trackedRow(ids[3]), 3);
    EXPECT_EQ(trackedRow(ids[4]), 4);

    // A later change of the QSO that was in row 5 rewrites the row now numbered 4.
    clsQSO changed;
    fill(changed, QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, QDate(2024, 3, 9), QStringLiteral("0930"));
    changed.setSubMode(QStringLiteral("LSB"));
    // The log is changed first, because the grid is given nothing but the QSO ID and the new
    // values are not passed to it.
    changed.Replace(session(), ids[4]);
    EXPECT_TRUE(grid.RecentRowsChangeQSO(ids[4]));
    // Index 3 in the list is the row tracked as 4. If the tracking had kept the old number 5, the
    // change would miss this row.
    const QStringList row = grid.rowsByQsoId().at(3);
    EXPECT_EQ(row[RecentQsoGrid::Call], QStringLiteral("N3GHI"));
    EXPECT_EQ(row[RecentQsoGrid::HisCounty], QStringLiteral("Fairfax"));
    EXPECT_EQ(row[RecentQsoGrid::SubMode], QStringLiteral("LSB"));
    EXPECT_EQ(row[RecentQsoGrid::SortKey], QStringLiteral("2024/03/09 09:30"));
    EXPECT_EQ(shownIds().first(), ids[4]) << "shown newest first";
}

// With six QSOs ids[0] is stored but too old to be shown, and 999 was never stored. Both must give
// false and leave every cell as it was.
TEST_F(RecentQsoGridTest, QsosTheGridDoesNotShowChangeNothing)
{
    const QList<qint64> ids = addDays(6);
    grid.LoadRecentQSOs();
    const QList<QStringList> before = grid.rowsByQsoId();
    EXPECT_FALSE(grid.RecentRowsChangeQSO(ids[0]));
    EXPECT_FALSE(grid.RecentRowsDeleteQSO(ids[0]));
    EXPECT_FALSE(grid.RecentRowsDeleteQSO(999));
    EXPECT_EQ(grid.rowsByQsoId(), before);
}

TEST_F(RecentQsoGridTest, DeletingTheOnlyQsoLeavesTheHeaderAlone)
{
    const QList<qint64> ids = addDays(1);
    grid.LoadRecentQSOs();
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_TRUE(grid.RecentRowsDeleteQSO(ids[0]));
    EXPECT_EQ(grid.rowCount(), 0);
    // The entry that remains is the row-0 one, which is not a QSO and outlives the last row.
    EXPECT_EQ(state().recentTracking().Count(), 1);
}

TEST_F(RecentQsoGridTest, PostedRowsTakeTheirYlAndBigRigTextsAndGoLast)
{
    // The log is still empty here, so the first posted QSO becomes row 1 and n matches the tracked
    // row.
    grid.LoadRecentQSOs();
    // The flag alone does not decide the big rig text: "No" shows as "No" for W2DEF but as "N/A"
    // for N3GHI and KD4XYZ. "Yes" in the YL column comes with N3GHI alone.
    const struct {
        const char* call;
        qint64 callId;
        const char* flaggedBigRig;
        const char* yl;
        const char* bigRig;
    } cases[] = {{"N3GHI", Ids::CarolCallId, "No", "Yes", "N/A"},
                 {"W2DEF", Ids::BobCallId, "No", "No", "No"},
                 {"W2DEF", Ids::BobCallId, "Yes", "No", "Yes"},
                 {"KD4XYZ", Ids::DaveCallId, "No", "No", "N/A"}};
    int n = 0;
    for (const auto& c : cases) {
        clsQSO qso;
        fill(qso, QLatin1String(c.call), c.callId, Ids::VaArlington, QDate(2024, 3, 1), QStringLiteral("1200"));
        qso.setFrequency(QStringLiteral("14.0705"));
        qso.setBigRig(QLatin1String(c.flaggedBigRig));
        // The QSO is stored before its row is added, because the row is tracked under the QSO's ID
        // in the log.
        qso.AddNew(session());
        grid.AddRecentRow(qso);
        ++n;
        const QStringList row = grid.rowsByQsoId().last();
        EXPECT_EQ(row[RecentQsoGrid::Yl], QLatin1String(c.yl)) << c.call;
        EXPECT_EQ(row[RecentQsoGrid::BigRig], QLatin1String(c.bigRig)) << c.call << " " << c.flaggedBigRig;
        EXPECT_EQ(row[RecentQsoGrid::Frequency], QStringLiteral("14.0705"));
        EXPECT_EQ(trackedRow(qso.QSOID()), n);
    }
    // Four QSOs of the same minute: the newest is shown first.
    EXPECT_EQ(shownIds(), (QList<qint64>{4, 3, 2, 1}));
}

// A frequency shows the same after a restart as it did when posted: 7.0565 keeps its fourth decimal.
TEST_F(RecentQsoGridTest, AFrequencyShowsAfterARestartAsItDidWhenPosted)
{
    // Shorter entries are filled up to four decimals, so 3.5 becomes 3.5000, and a fourth decimal
    // that was entered is kept.
    const struct {
        const char* entered;
        const char* shown;
    } cases[] = {{"7.0565", "7.0565"}, {"14.336", "14.3360"}, {"3.5", "3.5000"}, {"28.3005", "28.3005"}};
    grid.LoadRecentQSOs();
    QStringList posted;
    for (const auto& c : cases) {
        clsQSO qso;
        fill(qso, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaArlington, QDate(2024, 3, 1), QStringLiteral("1200"));
        qso.setFrequency(QLatin1String(c.entered));
        qso.AddNew(session());
        grid.AddRecentRow(qso);
        posted << grid.rowsByQsoId().last()[RecentQsoGrid::Frequency];
        EXPECT_EQ(posted.last(), QLatin1String(c.shown)) << c.entered;
    }
    // A second grid on the same session plays the restart: it has to build its rows from the log,
    // while the first grid was handed each QSO as it was posted.
    RecentQsoGrid restarted{session()};
    restarted.LoadRecentQSOs();
    QStringList loaded;
    for (const QStringList& row : restarted.rowsByQsoId())
        loaded << row[RecentQsoGrid::Frequency];
    // Four QSOs are within the grid's five rows, so none is missing, and ID order is the order of
    // posting.
    EXPECT_EQ(loaded, posted);
}

} // namespace recent_qso_grid_test
