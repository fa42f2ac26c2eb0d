// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunsFixture.h"
#include "qso/colGridRows.h"
#include "qso/colQSO.h"
#include "qso/clsQSO.h"
#include "runs/LogGridModel.h"
#include "runs/LogGridRows.h"

#include <QSignalSpy>

#include <functional>

namespace log_grid_test {

namespace {

// Checks the log grid in two layers: LogGridRows turns a QSO list into texts, a sort order and the
// rename note, and LogGridModel adds clicks and a selection kept in a colGridRows that the caller
// owns. The tests store QSOs with add, load them through fullLog and read the result back. Grid
// row 0 is the header and records start at 1, while model indexes start at 0 for the first record,
// so grid row 5 is model row 4.
class LogGrid : public RunsFixture
{
protected:
    // The dates of the grid's rows as shown.
    QStringList shownDates(const LogGridRows& rows)
    {
        QStringList dates;
        // Starts at 1 because row 0 would give the header text "Date".
        for (int r = 1; r < rows.rowCount(); ++r)
            dates << rows.text(r, LogGridRows::Date);
        return dates;
    }
};

// text gives what the screen shows and cell the plain value behind it, so the mark on a renamed
// county appears in the first and not in the second.
TEST_F(LogGrid, ARenamedCountyShowsItsMarkAndTheNoteButExportsWithoutTheMark)
{
    add({.county = Ids::SdOglalaLakota});
    add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .county = Ids::VaFairfax, .time = QStringLiteral("1300")});
    LogGridRows rows;
    rows.load(fullLog(), QStringLiteral("MM/DD/YY"));
    // Two records and the header row.
    ASSERT_EQ(rows.rowCount(), 3);
    EXPECT_TRUE(rows.showsRenameNote());
    // Newest first: N3GHI at 13:00, then the renamed county.
    EXPECT_EQ(rows.text(1, LogGridRows::HisCounty), QStringLiteral("Fairfax"));
    EXPECT_EQ(rows.text(2, LogGridRows::HisCounty), QStringLiteral("*Oglala Lakota"));
    EXPECT_EQ(rows.cell(2, LogGridRows::HisCounty).toString(), QStringLiteral("Oglala Lakota"));
    EXPECT_EQ(rows.text(2, LogGridRows::Date), QStringLiteral("06/15/24"));
    EXPECT_EQ(rows.cell(2, LogGridRows::Date).toDate(), QDate(2024, 6, 15));
    EXPECT_EQ(rows.text(2, LogGridRows::Freq), QStringLiteral("14.3360"));
    EXPECT_EQ(rows.text(2, LogGridRows::QSOID), QStringLiteral("000001"));
    // Year first and zero padded, so that comparing these texts puts the rows in order of time,
    // which the shown MM/DD/YY date would not do.
    EXPECT_EQ(rows.text(2, LogGridRows::DateForSorting), QStringLiteral("2024/06/15 12:00"));
    EXPECT_EQ(rows.text(0, LogGridRows::Date), QStringLiteral("Date"));
    EXPECT_EQ(rows.recordCountText(), QStringLiteral("Number of Records: 2"));

    LogGridRows other;
    clsQSO query;
    // Loads only the Fairfax QSO into the list, which shows that the note depends on the rows
    // loaded and not on the whole log.
    query.GetByCounty(session(), Ids::VaFairfax, false);
    other.load(list(), QStringLiteral("MM/DD/YY"));
    EXPECT_EQ(other.qsoCount(), 1);
    EXPECT_FALSE(other.showsRenameNote());
}

// The note follows the list as it changes after a grid was shown: a QSO of the renamed county
// removed, added, or changed to another county and back.
TEST_F(LogGrid, TheRenameNoteFollowsTheListAsItChanges)
{
    const qint64 renamed = add({.county = Ids::SdOglalaLakota});
    const qint64 other = add({.call = QStringLiteral("N3GHI"), .callId = Ids::CarolCallId, .county = Ids::VaFairfax, .time = QStringLiteral("1300")});
    colQSO& shown = fullLog();
    LogGridRows rows;
    rows.load(shown, QStringLiteral("MM/DD/YY"));
    ASSERT_TRUE(rows.showsRenameNote());
    const std::shared_ptr<clsQSO> kept = shown.Item(QString::number(renamed));
    // The list keeps a record's values, not the record: one record serves every step.
    auto withCounty = [&](qint64 qsoId, qint64 county) -> const clsQSO& {
        // Each call overwrites the same record, so the reference returned must be used before the
        // next call changes it.
        kept->setQSOID(qsoId);
        kept->setCountyIDHis(county);
        return *kept;
    };
    // The steps build on each other and their order matters. After the first two the list is
    // empty; 500 is then added, moved away and moved back, 501 joins it, and the last two steps
    // take out one and then the other.
    const struct
    {
        const char* what;
        std::function<void(colQSO&)> change;
        bool note;
    } steps[] = {
        {"another county's QSO removed", [&](colQSO& l) { l.RemoveQsos({other}); }, true},
        {"the renamed county's QSO removed", [&](colQSO& l) { l.RemoveQsos({renamed}); }, false},
        {"one added", [&](colQSO& l) { l.Add(withCounty(500, Ids::SdOglalaLakota)); }, true},
        {"it moved to another county", [&](colQSO& l) { l.Replace(withCounty(500, Ids::VaFairfax)); }, false},
        {"it moved back", [&](colQSO& l) { l.Replace(withCounty(500, Ids::SdOglalaLakota)); }, true},
        {"a second one added", [&](colQSO& l) { l.Add(withCounty(501, Ids::SdOglalaLakota)); }, true},
        {"one of the two removed by place", [&](colQSO& l) { l.Remove(0); }, true},
        {"the other removed by key", [&](colQSO& l) { l.Remove(QString::number(l.row(0).qsoId)); }, false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.change(shown);
        // Loading into the same grid again is the point: a note remembered from the step before
        // would show up here as a wrong answer.
        rows.load(shown, QStringLiteral("MM/DD/YY"));
        EXPECT_EQ(rows.showsRenameNote(), step.note);
        LogGridRows fresh;
        // A list filled record by record has no history of removals or replacements, so it gives
        // the answer the changed list has to match.
        colQSO copy;
        for (int i = 0; i < shown.Count(); ++i)
            copy.Add(*shown.Item(i));
        fresh.load(copy, QStringLiteral("MM/DD/YY"));
        EXPECT_EQ(fresh.showsRenameNote(), step.note) << "as a list made afresh shows it";
    }
}

TEST_F(LogGrid, TheDateHeaderSortsByDateAndTimeThenTheReverse)
{
    // As text "12/31/23" sorts after "01/05/24"; by date it comes first.
    add({.date = QDate(2024, 1, 5), .time = QStringLiteral("0900")});
    add({.date = QDate(2023, 12, 31), .time = QStringLiteral("2300")});
    // Added after the 09:00 QSO of the same day, so the ascending order expected below cannot be
    // the order of entry.
    add({.date = QDate(2024, 1, 5), .time = QStringLiteral("0800")});
    LogGridRows rows;
    rows.load(fullLog(), QStringLiteral("MM/DD/YY"));
    rows.sortByHeader(LogGridRows::Date);
    EXPECT_EQ(shownDates(rows), (QStringList{QStringLiteral("12/31/23"), QStringLiteral("01/05/24"), QStringLiteral("01/05/24")}));
    EXPECT_EQ(rows.text(2, LogGridRows::Time), QStringLiteral("08:00"));
    // A click on the Date header sorts by the DateForSorting column, and that is the column
    // reported as sorted.
    EXPECT_EQ(rows.sortedColumn(), int(LogGridRows::DateForSorting));
    // A second click on the same header reverses the order, times within a day included, so 09:00
    // now comes before 08:00.
    rows.sortByHeader(LogGridRows::Date);
    EXPECT_EQ(shownDates(rows), (QStringList{QStringLiteral("01/05/24"), QStringLiteral("01/05/24"), QStringLiteral("12/31/23")}));
    EXPECT_EQ(rows.text(1, LogGridRows::Time), QStringLiteral("09:00"));
    // One order shared by every column: the next header click, on Call, sorts ascending.
    rows.sortByHeader(LogGridRows::Call);
    EXPECT_EQ(rows.sortState(), 5);
}

struct SelectionCase
{
    // Also becomes the test's name in the suite, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    QList<QPair<int, Qt::KeyboardModifiers>> clicks; // grid rows; 0 a header click
    // Grid rows in ascending order, as selectedRows returns them, whatever the order of the
    // clicks.
    QList<int> selected;
};

class LogGridSelection : public LogGrid, public ::testing::WithParamInterface<SelectionCase>
{
};

// Replays the clicks of one case on a single model, then checks the outcome three ways: the
// selected rows, the count text and the role each row reports.
TEST_P(LogGridSelection, ClicksSelect)
{
    // Eight records fill grid rows 1 to 8, which makes 9 the first row beyond the grid.
    for (int i = 0; i < 8; ++i)
        add({.time = QStringLiteral("%1").arg(1000 + i)});
    colGridRows selection;
    LogGridModel model(selection);
    model.load(fullLog(), QStringLiteral("MM/DD/YY"));
    for (const auto& [row, modifiers] : GetParam().clicks) {
        // The model remembers which keys are down, with 17 for Ctrl and 16 for Shift. Both are set
        // or released before every click, or a key from the previous click would still count.
        modifiers.testFlag(Qt::ControlModifier) ? model.keyDown(17) : model.keyUp(17);
        modifiers.testFlag(Qt::ShiftModifier) ? model.keyDown(16) : model.keyUp(16);
        model.click(row, 1);
    }
    EXPECT_EQ(model.selection().selectedRows(), GetParam().selected);
    EXPECT_EQ(model.selectionCountText(), QString::number(GetParam().selected.size()) + QStringLiteral("\nSelected Records"));
    // The index counts from 0 and the expected rows from 1, hence r + 1.
    for (int r = 0; r < model.rowCount(); ++r)
        EXPECT_EQ(model.data(model.index(r, 3), LogGridModel::SelectedRole).toBool(), GetParam().selected.contains(r + 1)) << r;
}

const Qt::KeyboardModifiers Plain = Qt::NoModifier;
const Qt::KeyboardModifiers Shift = Qt::ShiftModifier;
const Qt::KeyboardModifiers Ctrl = Qt::ControlModifier;

// Shift selects from the anchor, which a Shift click leaves in place: after 5, Shift on 2 gives 2
// to 5 and Shift on 7 then gives 5 to 7. A plain click on a selected row clears everything, that
// row included. Shift on 9 is ignored rather than cut to the last row, so 5 stays alone instead of
// 5 to 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, LogGridSelection,
    ::testing::Values(SelectionCase{"PlainClick", {{5, Plain}}, {5}},
                      SelectionCase{"ShiftUpFromTheAnchor", {{5, Plain}, {2, Shift}}, {2, 3, 4, 5}},
                      SelectionCase{"SecondShiftReplacesFromTheSameAnchor", {{5, Plain}, {2, Shift}, {7, Shift}}, {5, 6, 7}},
                      SelectionCase{"CtrlAdds", {{5, Plain}, {2, Ctrl}}, {2, 5}},
                      SelectionCase{"CtrlOnASelectedRowRemovesItAlone", {{5, Plain}, {2, Shift}, {3, Ctrl}}, {2, 4, 5}},
                      SelectionCase{"PlainClickOnASelectedRowClearsAll", {{5, Plain}, {2, Shift}, {3, Plain}}, {}},
                      SelectionCase{"HeaderClickClearsAll", {{5, Plain}, {2, Shift}, {0, Plain}}, {}},
                      SelectionCase{"ShiftWithoutAnAnchorSelectsTheRowAlone", {{4, Shift}}, {4}},
                      SelectionCase{"RowsBeyondTheGridAreNeverSelected", {{5, Plain}, {9, Shift}}, {5}}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

TEST_F(LogGrid, TheExportRolesSelectNoRowsButStillSort)
{
    add({.date = QDate(2024, 1, 5)});
    add({.date = QDate(2023, 12, 31)});
    colGridRows selection;
    LogGridModel model(selection);
    // Turns off row selection only; a click on row 0 still reaches the sort.
    model.setRowsSelectable(false);
    model.load(fullLog(), QStringLiteral("DD/MM/YY"));
    model.click(1);
    model.click(2);
    EXPECT_EQ(selection.Count(), 0);
    model.click(0, LogGridRows::Date);
    // The first click on Date sorts ascending, so the 2023 QSO comes to the top.
    EXPECT_EQ(model.data(model.index(0, LogGridRows::Date)).toString(), QStringLiteral("31/12/23"));
}

// Loading must drop the anchor as well as the selected rows. Had the anchor on row 3 survived, the
// Shift click on row 1 would select 1 to 3 instead of row 1 alone.
TEST_F(LogGrid, ANewListForgetsTheSelectionAndItsAnchor)
{
    for (int i = 0; i < 4; ++i)
        add({.time = QStringLiteral("%1").arg(1000 + i)});
    colGridRows selection;
    LogGridModel model(selection);
    model.load(fullLog(), QStringLiteral("MM/DD/YY"));
    model.click(3);
    model.load(fullLog(), QStringLiteral("MM/DD/YY"));
    EXPECT_EQ(selection.Count(), 0);
    model.keyDown(16);
    model.click(1);
    EXPECT_EQ(model.selection().selectedRows(), QList<int>{1});
}

} // namespace

} // namespace log_grid_test
