// SPDX-License-Identifier: GPL-3.0-or-later
// A book takes the same QSOs however it is asked: posting a QSO, Recalculate of the book, the
// View/Edit Book screen's list of QSOs that can replace an entry, and the spots that meet the
// book's need. Each case logs one QSO and asks all four.
#include "books/RebuildFixture.h"

#include "books/NthTimeWindows.h"
#include "directory/DirectoryLoad.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "needs/ReplacementQSOs.h"
#include "needs/SpotNeedCheck.h"
#include "qso/ModeLists.h"

namespace book_selection_agreement_test {

namespace {

struct SelectionCase
{
    const char* name;
    const char* book;
    RebuildTest::Qso qso; // worked in Fairfax
    bool taken;           // the book takes the QSO
    bool spotMet;         // a spot of the station in its mode, before the QSO, meets the book's need
};

class BookSelectionAgreementTest : public RebuildTest, public ::testing::WithParamInterface<SelectionCase>
{
protected:
    void SetUp() override
    {
        RebuildTest::SetUp();
        t.clock().set(QDateTime(QDate(2026, 12, 12), QTime(15, 0), Qt::UTC));
        CountyHunters::GetAll(session());
        ModeLists::of(session()).modes.LoadModes(session());
        LoadNthTimeWindows(session());
    }

    bool fairfaxIn(const Entries& rows)
    {
        return std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.first == Ids::VaFairfax; });
    }

    bool spotMeets(const QString& book, const Qso& q)
    {
        // The book alone is tracked: no other book's need answers for it.
        log().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = CASE WHEN [Book Name] = ? THEN 1 ELSE 0 END"), {book});
        if (!books().filters().contains(book))
            books().filters().Add(QStringLiteral("All"), QStringLiteral("All"), book);
        NeedsEngine& needs = NeedsState::of(session()).engine();
        needs.setMyCall(QStringLiteral("K1ABC"));
        needs.LoadAllBooksNeeds(QStringLiteral("K1ABC"));
        EXPECT_TRUE(needs.failedBooks().isEmpty());
        SpotNeedCheck spots(session(), needs);
        const QString call = QLatin1String(q.call);
        return spots.CheckSpotNeed(QString::number(Ids::VaFairfax), QLatin1String(q.band), QLatin1String(q.mode), QStringLiteral("K1ABC"),
                                   SpotStations{call, call, {}, {}});
    }
};

TEST_P(BookSelectionAgreementTest, PostingRecalculateReplacementListAndSpotsAgree)
{
    const SelectionCase& c = GetParam();
    const QString book = QLatin1String(c.book);
    useBooks({book});

    EXPECT_EQ(spotMeets(book, c.qso), c.spotMet) << "spot";

    const qint64 id = post(c.qso);
    const Entries posted = entries(book);
    EXPECT_EQ(fairfaxIn(posted), c.taken) << "posting";

    ASSERT_TRUE(rebuild.RecreateBook(book));
    EXPECT_EQ(entries(book), posted) << "Recalculate";

    // A second such QSO, not posted: the list offers it exactly when the book would take it.
    Qso again = c.qso;
    again.date = again.date.addDays(1);
    const qint64 other = store(again);
    t.prompt().allowAnyTell();
    ReplacementQSOs replacements(session());
    replacements.FillReplacementQSOs({.bookName = book, .stateId = QStringLiteral("VA"), .countyText = QStringLiteral("VA Fairfax"),
                                      .countyId = Ids::VaFairfax, .entryQsoId = c.taken ? id : 0, .creditCell = {}, .rowHasEntry = c.taken});
    QList<qint64> offered;
    for (const QStringList& row : replacements.Rows())
        offered << row.value(0).toLongLong();
    EXPECT_EQ(offered, c.taken ? QList<qint64>{other} : QList<qint64>{}) << "replacement list";
}

using Q = RebuildTest::Qso;
// KD4XYZ holds no star; N3GHI has held USA - CA since 2008.
const Q Dave{.call = "KD4XYZ", .callId = FixtureBuilder::Ids::DaveCallId, .operationHis = "M"};
const Q Carol{.call = "N3GHI", .callId = FixtureBuilder::Ids::CarolCallId, .operationHis = "M"};

Q withMode(Q q, const char* mode)
{
    q.mode = mode;
    return q;
}
Q withOperation(Q q, const char* operation)
{
    q.operationHis = operation;
    return q;
}

INSTANTIATE_TEST_SUITE_P(
    Books, BookSelectionAgreementTest,
    ::testing::Values(
        // USA - Digital takes the modes [Modes] gives the type Data, and no others.
        SelectionCase{"DigitalRtty", "USA - Digital", withMode(Dave, "RTTY"), true, true},
        SelectionCase{"DigitalFt8", "USA - Digital", withMode(Dave, "FT8"), true, true},
        SelectionCase{"DigitalPaddedLowerCase", "USA - Digital", withMode(Dave, " rtty "), true, true},
        SelectionCase{"DigitalAm", "USA - Digital", withMode(Dave, "AM"), false, false},
        SelectionCase{"DigitalDv", "USA - Digital", withMode(Dave, "DV"), false, false},
        SelectionCase{"DigitalFm", "USA - Digital", withMode(Dave, "FM"), false, false},
        SelectionCase{"DigitalCw", "USA - Digital", withMode(Dave, "CW"), false, false},
        // USA - No Star takes a mobile or portable station without a star, from 2010 on; a spot
        // names no operation, so only the station decides it.
        SelectionCase{"NoStarMobile", "USA - No Star", Dave, true, true},
        SelectionCase{"NoStarPortable", "USA - No Star", withOperation(Dave, "P"), true, true},
        SelectionCase{"NoStarFixedStation", "USA - No Star", withOperation(Dave, "F"), false, true},
        SelectionCase{"NoStarStarHolder", "USA - No Star", Carol, false, false}),
    [](const ::testing::TestParamInfo<SelectionCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace book_selection_agreement_test
