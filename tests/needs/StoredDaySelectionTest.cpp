// SPDX-License-Identifier: GPL-3.0-or-later
// A QSO whose stored date is written another way ("2010/06/02", "2010.06.02"), names a day the
// calendar lacks ("2010-02-30") or carries a time ("2010-06-02 12:00:00") is in a book's award
// window, or out of it, alike for posting the stored QSO, Recalculate of the book and the
// View/Edit Book screen's list of QSOs that can replace an entry.
#include "books/RebuildFixture.h"

#include "books/NthTimeWindows.h"
#include "directory/DirectoryLoad.h"
#include "needs/ReplacementQSOs.h"
#include "qso/ModeLists.h"

namespace stored_day_selection_test {

namespace {

struct DayCase
{
    const char* name;
    const char* book;
    const char* stored; // the QSO's [Date]
    bool taken;         // it stands for a day in the book's window
};

class StoredDaySelectionTest : public RebuildTest, public ::testing::WithParamInterface<DayCase>
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
        awardName(401, QStringLiteral("USA - SSB"));
        LoadNthTimeWindows(session());
    }
};

TEST_P(StoredDaySelectionTest, PostingRecalculateAndTheReplacementListReadTheDayAlike)
{
    const DayCase& c = GetParam();
    const QString book = QLatin1String(c.book);
    useBooks({book});
    // KD4XYZ, mobile in Fairfax and holding no star, on SSB after the SSB series began.
    const qint64 id = store({.call = "KD4XYZ", .callId = Ids::DaveCallId, .band = "20", .mode = "SSB", .operationHis = "M", .operationMine = "M"});
    log().exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ? WHERE [QSO ID] = ?"), {QString::fromLatin1(c.stored), id});

    // Not posted yet: the list offers it exactly when the book would take it.
    t.prompt().allowAnyTell();
    ReplacementQSOs replacements(session());
    replacements.FillReplacementQSOs({.bookName = book, .stateId = QStringLiteral("VA"), .countyText = QStringLiteral("VA Fairfax"),
                                      .countyId = Ids::VaFairfax, .entryQsoId = 0, .creditCell = {}, .rowHasEntry = false});
    QList<qint64> offered;
    for (const QStringList& row : replacements.Rows())
        offered << row.value(0).toLongLong();
    EXPECT_EQ(offered, c.taken ? QList<qint64>{id} : QList<qint64>{}) << "replacement list";

    clsQSO q;
    ASSERT_TRUE(q.ReadStored(session(), id));
    engine().PostAll(q, false);
    const Entries posted = entries(book);
    const Entries taken{{Ids::VaFairfax, id}};
    EXPECT_EQ(posted, c.taken ? taken : Entries{}) << "posting";

    ASSERT_TRUE(rebuild.RecreateBook(book));
    EXPECT_EQ(entries(book), posted) << "Recalculate";
}

// USA - CA's window runs to K1ABC's award of it (1 June 2010), USA - No Star's from 2010 on,
// USA - SSB's after 5 February 2015.
INSTANTIATE_TEST_SUITE_P(
    Days, StoredDaySelectionTest,
    ::testing::Values(DayCase{"UsaCaPlain", "USA - CA", "2009-06-02", true},
                      DayCase{"UsaCaWithATime", "USA - CA", "2009-06-02 12:00:00", true},
                      DayCase{"UsaCaSlashes", "USA - CA", "2009/06/02", false},
                      DayCase{"UsaCaDots", "USA - CA", "2009.06.02", false},
                      DayCase{"UsaCaNoSuchDay", "USA - CA", "2009-02-30", false},
                      DayCase{"UsaCaAfterItsAward", "USA - CA", "2010-06-02", false},
                      DayCase{"NoStarPlain", "USA - No Star", "2016-06-02", true},
                      DayCase{"NoStarWithATime", "USA - No Star", "2016-06-02T08:00:00", true},
                      DayCase{"NoStarSlashes", "USA - No Star", "2016/06/02", false},
                      DayCase{"NoStarNoSuchDay", "USA - No Star", "2016-02-30", false},
                      DayCase{"SsbPlain", "USA - SSB", "2016-06-02", true},
                      DayCase{"SsbDots", "USA - SSB", "2016.06.02", false},
                      DayCase{"SsbNoSuchDay", "USA - SSB", "2015-02-30", false},
                      DayCase{"SsbBeforeTheSeries", "USA - SSB", "2015-02-05 23:59:59", false}),
    [](const ::testing::TestParamInfo<DayCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace stored_day_selection_test
