// SPDX-License-Identifier: GPL-3.0-or-later
#include "ExportFixture.h"

#include "transfer/clsADIF.h"
#include "transfer/clsAccess.h"
#include "transfer/colRecords.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace export_record_test {

namespace {

// One grid row's input and the record it must give. The first name is a QVariant because a null
// cell and an empty text are stored differently: one blank against an empty name.
struct RecordCase
{
    const char* name;
    QVariant hisState;
    QVariant firstName;
    const char* dxcc;
    const char* storedName;
};

class RecordListTest : public ::testing::TestWithParam<RecordCase>
{
};

TEST_P(RecordListTest, DxccComesFromHisStateAndANullNameIsOneBlank)
{
    TableGridSource grid;
    // The reference points into the grid's own list, so it must not be used after another
    // addRow(), which may move the rows.
    QVariantList& row = grid.addRow();
    row[QsoGridSource::HisState] = GetParam().hisState;
    row[QsoGridSource::FirstName] = GetParam().firstName;
    row[QsoGridSource::QSOID] = QStringLiteral("000007");
    colRecords list;
    // The header in row 0 is not counted, so a grid of two rows gives one record, keyed by the
    // text of its QSO ID cell.
    ASSERT_EQ(list.FillFromGrid(grid, true), 1);
    const clsRecord& r = list.Item(QStringLiteral("000007"));
    EXPECT_EQ(r.DXCC(), QLatin1String(GetParam().dxcc));
    EXPECT_EQ(r.FirstName(), QString::fromUtf8(GetParam().storedName));
    // A record points back to the list that holds it.
    EXPECT_EQ(r.colRecords(), &list);
}

// "hi" gives 110, so the state is matched without regard to case. DX, a blank state and MD all
// fall to 291. The case names become part of the test names and so must be unique and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Cases, RecordListTest,
                         ::testing::Values(RecordCase{"Hawaii", QStringLiteral("hi"), QStringLiteral("Al"), "110", "Al"},
                                           RecordCase{"Alaska", QStringLiteral("AK"), QStringLiteral("Al"), "006", "Al"},
                                           RecordCase{"DxStation", QStringLiteral("DX"), QStringLiteral("Al"), "291", "Al"},
                                           RecordCase{"BlankState", QString(), QString(), "291", ""},
                                           RecordCase{"NullName", QStringLiteral("MD"), QVariant(), "291", " "}),
                         [](const ::testing::TestParamInfo<RecordCase>& info) { return std::string(info.param.name); });

TEST(RecordList, HeaderOnlyGridGivesNoRecords)
{
    colRecords list;
    EXPECT_EQ(list.FillFromGrid(TableGridSource(), true), 0);
    EXPECT_EQ(list.Count(), 0);
}

TEST(RecordList, KeysOrderAndRemoval)
{
    colRecords list;
    RecordValues v;
    // The IDs go in out of numeric order, so the index checks below tell insertion order from
    // sorted order.
    for (const char* id : {"000003", "000001", "000002"}) {
        v.qsoId = QString::fromLatin1(id);
        list.Add(v, QString::fromLatin1(id));
    }
    // The key is taken, so Add() throws and the count stays at three.
    EXPECT_THROW(list.Add(v, QStringLiteral("000002")), std::invalid_argument);
    EXPECT_EQ(list.Count(), 3);
    // Removing the first record moves the others down: index 0 becomes 000001 and index 2 is then
    // past the end. Lookups by key are unaffected by the shift.
    list.Remove(QStringLiteral("000003"));
    EXPECT_EQ(list.Item(0).QSOID(), QStringLiteral("000001"));
    EXPECT_EQ(list.Item(QStringLiteral("000002")).QSOID(), QStringLiteral("000002"));
    EXPECT_THROW(list.Item(QStringLiteral("000003")), std::out_of_range);
    EXPECT_THROW(list.Item(2), std::out_of_range);
    EXPECT_THROW(list.Remove(5), std::out_of_range);
}

TEST_F(ExportTest, EachExporterFillsItsOwnListAndASecondFillReplacesTheFirst)
{
    addFiveQsos();
    // The exporters are handed a pointer to the grid, so both grids are declared before them and
    // outlive them.
    const TableGridSource five = TableGridSource::of(fullLog());
    TableGridSource one;
    one.addRow()[QsoGridSource::QSOID] = QStringLiteral("000042");

    clsADIF adif(session(), progress);
    clsAccess access(session(), progress);
    adif.setLogGrid(&five);
    access.setLogGrid(&five);
    EXPECT_EQ(adif.CreateCollection(), 5);
    EXPECT_EQ(access.CreateCollection(), 5);

    adif.setLogGrid(&one);
    EXPECT_EQ(adif.CreateCollection(), 1);
    EXPECT_EQ(adif.records().Item(QStringLiteral("000042")).QSOID(), QStringLiteral("000042"));
    // Refilling one exporter from the one-row grid must leave the other's five records alone,
    // which a shared list would not.
    EXPECT_EQ(access.records().Count(), 5);
    // The grid's rows in grid order, newest first.
    EXPECT_EQ(access.records().Item(0).LogCall(), QStringLiteral("K5JOS"));
    EXPECT_EQ(access.records().Item(4).LogCall(), QStringLiteral("w1abc"));
    EXPECT_EQ(access.records().Item(4).LogDate(), QDate(2019, 3, 7));
}

} // namespace

} // namespace export_record_test
