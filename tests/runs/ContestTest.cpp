// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/FixedPostingFixture.h"
#include "qso/QsoListLoader.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "runs/ContestPosting.h"
#include "runs/clsContestCounty.h"
#include "runs/clsLogGrid.h"
#include "runs/colContestCounties.h"
#include "support/TestParamName.h"

namespace contest_test {

namespace {

using Outcome = ContestPosting::Outcome;
// The county and call IDs come from the fixture builder, so the tests name rows of its data by
// key. Washington stands for a county that belongs to no list of the 50 states: a QSO with it is
// stored and shown but adds nothing to the standing.
constexpr qint64 Bob = FixtureBuilder::Ids::BobCallId;
constexpr qint64 Carol = FixtureBuilder::Ids::CarolCallId;
constexpr qint64 Arlington = FixtureBuilder::Ids::VaArlington;
constexpr qint64 Fairfax = FixtureBuilder::Ids::VaFairfax;
constexpr qint64 OBrien = FixtureBuilder::Ids::IaOBrien;
constexpr qint64 Osceola = FixtureBuilder::Ids::IaOsceola;
constexpr qint64 Washington = FixtureBuilder::Ids::CityWashington;
// The one year passed both to LoadContacts and to ContestPosting. The entries below are dated in
// it, so what a posting counts and what a later load counts can be compared.
constexpr int ContestYear = 2026;

} // namespace

// Signed in as K1ABC on 12 December 2026 with the contest's county lists loaded.
class ContestTest : public FixedPostingFixture
{
protected:
    // The order matters. The base class prepares the session first, as the other steps use it. The
    // grid is handed over before a test loads contacts, because LoadContacts fills it. The county
    // lists must be there before counting, because a contact counts only when its county is found
    // in a state's list.
    void SetUp() override
    {
        FixedPostingFixture::SetUp();
        // Book postings go to the probe instead of the session's own books, so a test can count
        // them and make a chosen one fail.
        LoggingState::of(session()).setBookPosting(&probe);
        contest.setLogGrid(&grid);
        contest.LoadCounties(session());
    }
    // Puts the session's own book back while probe still exists. The probe is a member of this
    // fixture and dies with it, and the logging state would otherwise keep a pointer to a
    // destroyed object.
    void TearDown() override { LoggingState::of(session()).setBookPosting(&clsBook::of(session())); }

    // A stored QSO, marked as a contest QSO.
    qint64 addContestQso(const QString& call, qint64 callId, qint64 county, const QDate& date, const QString& time)
    {
        // My county is fixed to O'Brien and the band, mode and reports are the same for each QSO,
        // so tests differ only in the arguments. Nothing here touches the grid or the standing; a
        // test has to call LoadContacts to see the new QSO.
        clsQSO qso;
        qso.setLogCall(call);
        qso.setCallID(callId);
        qso.setCountyIDHis(county);
        qso.setCountyIDMine(OBrien);
        qso.setLogDate(date);
        qso.setLogTime(time);
        qso.setFrequency(QStringLiteral("14.336"));
        qso.setMode(QStringLiteral("SSB"));
        qso.setSubMode(QString());
        qso.setBand(QStringLiteral("20"));
        qso.setRSTHis(QStringLiteral("59"));
        qso.setRSTMine(QStringLiteral("59"));
        qso.setOperationHis(QStringLiteral("M"));
        qso.setOperationMine(QStringLiteral("F"));
        qso.setQRP(QStringLiteral("No"));
        qso.setBigRig(QStringLiteral("No"));
        // AddNew has to come before the insert below, because the QSO ID used there is read from
        // the record once it has been stored.
        qso.AddNew(session());
        // This row is what makes the QSO a contest QSO. A record stored by AddNew alone stays out
        // of the grid and the count.
        db().exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) VALUES (?)"), {qso.QSOID()});
        return qso.QSOID();
    }

    // A complete entry that passes CanPost, from which a test changes only the fields it is about.
    // With one call and no county lines it makes exactly one QSO. The two reports differ (59 and
    // 57), so that a swap of them would change the entry.
    static ContestPosting::Entry entry(const QString& calls)
    {
        ContestPosting::Entry e;
        e.calls = calls;
        e.date = QDate(2026, 12, 12);
        e.time = QStringLiteral("14:00");
        e.frequency = QStringLiteral("14.336");
        e.mode = QStringLiteral("SSB");
        e.band = QStringLiteral("20");
        e.rstHis = QStringLiteral("59");
        e.rstMine = QStringLiteral("57");
        e.operationHis = QStringLiteral("M");
        e.hisCounty = Arlington;
        e.myCounty = OBrien;
        return e;
    }
    // Builds a new ContestPosting for each call but hands it the fixture's own contest and grid,
    // so the effects of a post are read from those two members afterwards.
    ContestPosting::Result post(const ContestPosting::Entry& e) { return ContestPosting(session(), contest, &grid, ContestYear).PostToLog(e); }

    // Gives the IDs of the counties marked as worked, in list order, by reading the selected flags
    // of the list box items. A state without a list yields an empty result too, so this cannot
    // tell "no list" from "nothing worked"; tests that care ask PopulateListBox directly.
    QList<qint64> workedOn(const QString& state)
    {
        QList<qint64> worked;
        for (const clsContestCounty::ListItem& item : contest.PopulateListBox(state, 0).value_or(QList<clsContestCounty::ListItem>{})) {
            if (item.selected)
                worked << item.countyId;
        }
        return worked;
    }

    ProbeBooks probe{session()};
    clsLogGrid grid;
    clsContestCounty contest;
};

TEST_F(ContestTest, TheYearsContestQsosScoreContactsTimesCounties)
{
    addContestQso(QStringLiteral("W2DEF"), Bob, Arlington, QDate(2026, 3, 1), QStringLiteral("10:00"));
    addContestQso(QStringLiteral("N3GHI"), Carol, Arlington, QDate(2026, 3, 1), QStringLiteral("10:05"));
    addContestQso(QStringLiteral("W2DEF"), Bob, Fairfax, QDate(2026, 3, 2), QStringLiteral("09:00"));
    addContestQso(QStringLiteral("W2DEF"), Bob, Fairfax, QDate(2025, 3, 2), QStringLiteral("09:00")); // last year's
    addContestQso(QStringLiteral("N3GHI"), Carol, Washington, QDate(2026, 4, 1), QStringLiteral("08:00")); // not one of the 50
    addContestQso(QStringLiteral("N3GHI"), Carol, FixtureBuilder::Ids::DxCounty, QDate(2026, 4, 2), QStringLiteral("08:00"));
    // A QSO of the year that is no contest QSO.
    {
        // Stored by AddNew but given no row in [QSO - Contest]. If it were counted, the contacts
        // would be 4 and, with Osceola, the counties 3.
        clsQSO plain;
        plain.setLogCall(QStringLiteral("W2DEF"));
        plain.setCallID(Bob);
        plain.setCountyIDHis(Osceola);
        plain.setCountyIDMine(OBrien);
        plain.setLogDate(QDate(2026, 5, 1));
        plain.setLogTime(QStringLiteral("1000"));
        plain.setFrequency(QStringLiteral("14.336"));
        plain.setMode(QStringLiteral("SSB"));
        plain.setBand(QStringLiteral("20"));
        plain.setRSTHis(QStringLiteral("59"));
        plain.setRSTMine(QStringLiteral("59"));
        plain.setQRP(QStringLiteral("No"));
        plain.setBigRig(QStringLiteral("No"));
        plain.AddNew(session());
    }

    contest.setContacts(0);
    contest.setCounties(0);
    contest.LoadContacts(session(), ContestYear);
    // Counted are W2DEF and N3GHI in Arlington and W2DEF in Fairfax in 2026: 3 contacts. Arlington
    // counts once as a county although it was worked twice, which leaves 2 counties and 3 x 2 = 6
    // points.
    EXPECT_EQ(contest.Contacts(), 3);
    EXPECT_EQ(contest.Counties(), 2);
    EXPECT_EQ(contest.Points(), 6);
    // Newest first; last year's is left out, the two outside the 50 states are shown.
    ASSERT_EQ(grid.rowCount(), 5);
    // From the top the rows are 2 April (the DX county), 1 April (Washington), 2 March (Fairfax),
    // then 1 March at 10:05 and at 10:00. Row 2 is therefore the Fairfax QSO and row 4 is W2DEF in
    // Arlington.
    EXPECT_EQ(grid.text(0, clsLogGrid::ColCall), QStringLiteral("N3GHI"));
    EXPECT_EQ(grid.text(0, clsLogGrid::ColDate), QStringLiteral("04/02/26"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColHisCounty), QStringLiteral("Fairfax"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColHisState), QStringLiteral("VA"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColTime), QStringLiteral("09:00"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColFrequency), QStringLiteral("14.3360"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColHisCountyId), QString::number(Fairfax));
    EXPECT_EQ(grid.row(4).entry.callId, Bob);
    // The state is asked for in small letters on purpose: the lookup ignores case. Arlington
    // appears once, since the mark belongs to the county and not to the contact.
    EXPECT_EQ(workedOn(QStringLiteral("va")), (QList<qint64>{Arlington, Fairfax}));

    // Loading again counts from nothing.
    contest.LoadContacts(session(), ContestYear);
    // A load that went on from the earlier standing would give 6 contacts here. The test sets both
    // numbers to zero only before the first load, so this second one has to reset them itself.
    EXPECT_EQ(contest.Contacts(), 3);
    EXPECT_EQ(contest.Counties(), 2);
}

// The year's contest QSOs with the odd values a log holds (padded texts, times and frequencies
// in other shapes or none, a band stored as "70CM", big-rig marks, counties outside the 50 states
// and one the county list lacks, texts shared by many rows) fill the grid and the standing as
// each QSO's record of the whole log does, row by row and count by count.
TEST_F(ContestTest, TheContestGridAndStandingAreWhatEachQsosRecordMakes)
{
    // The frequency is a QVariant so that one column can receive text, a number or NULL. The other
    // columns are plain text, written exactly as given, padding included.
    const struct
    {
        qint64 callId;
        qint64 county;
        QDate date;
        const char* time;
        QVariant frequency;
        const char* band;
        const char* mode;
        const char* call;
    } stored[] = {
        {Bob, Arlington, QDate(2026, 3, 1), "10:00", QStringLiteral("14.336"), "20", "SSB", "W2DEF"},
        {Carol, Arlington, QDate(2026, 3, 1), "10:00", QStringLiteral(" 14.336 "), "20", " ssb ", " n3ghi "},
        {Bob, Fairfax, QDate(2026, 3, 1), "0905", 7.0, "70cm", "CW", "W2DEF"},
        {Carol, Fairfax, QDate(2026, 3, 2), "9:05", QStringLiteral("seven"), "40", "CW", "N3GHI"},
        {Bob, Osceola, QDate(2026, 3, 2), " 07:30 ", QVariant(), "40", "CW", "W2DEF"},
        {Carol, OBrien, QDate(2026, 3, 2), "24:00", 14.0, "20", "SSB", "N3GHI"},
        {Bob, Washington, QDate(2026, 4, 1), "08:00", QStringLiteral("7.2"), "40", "SSB", "W2DEF"},
        {Carol, FixtureBuilder::Ids::DxCounty, QDate(2026, 4, 1), "", QStringLiteral("7.2"), "40", "SSB", "N3GHI"},
        {Bob, 3998, QDate(2026, 4, 2), "08:00", QStringLiteral("14.336"), "20", "SSB", "W2DEF"},
        {Carol, Fairfax, QDate(2026, 4, 2), "08:00", QStringLiteral("14.336"), "20", "SSB", "N3GHI"},
    };
    QList<qint64> ids;
    for (const auto& q : stored) {
        // Each QSO is first stored with ordinary values and then overwritten by SQL. Going
        // straight to the table lets the odd texts arrive as they stand, without passing through
        // the setters of clsQSO.
        const qint64 id = addContestQso(QStringLiteral("W2DEF"), q.callId, q.county, q.date, QStringLiteral("10:00"));
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = ?, [Frequency] = ?, [Band] = ?, [Mode] = ?, [Call] = ? WHERE [QSO ID] = ?"),
                  {QString::fromUtf8(q.time), q.frequency, QLatin1String(q.band), QLatin1String(q.mode), QLatin1String(q.call), id});
        ids << id;
    }
    // Marks the first and the fourth QSO as big rigs, so the comparison below covers rows with the
    // mark and rows without it.
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?), (?)"), {ids.at(0), ids.at(3)});

    contest.LoadContacts(session(), ContestYear);

    // The same QSOs as the whole log lists them, each made a row and counted on its own.
    QsoListLoader::Selection selection;
    // No year is needed in this selection, because the ten contest QSOs of this test are dated in
    // 2026. It therefore picks the same records that LoadContacts picks by year.
    selection.where = QStringLiteral("q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Contest])");
    colQSO records;
    ASSERT_TRUE(QsoListLoader(session()).load(selection, records));
    clsLogGrid expected;
    // The second standing gets its own county lists, since CountContestContact needs them to find
    // a county. It has no grid: its rows are made separately in expected, so the two results are
    // built independently of the contest under test.
    clsContestCounty counted;
    counted.LoadCounties(session());
    for (const std::shared_ptr<clsQSO>& qso : records) {
        expected.AddLoadedRow(*qso);
        counted.CountContestContact(qso->State(), qso->CountyIDHis());
    }
    // An assertion that ends the test on a mismatch, because the loop reads both grids with the
    // same row index.
    ASSERT_EQ(grid.rowCount(), expected.rowCount());
    for (int r = 0; r < grid.rowCount(); ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < clsLogGrid::ColumnCount; ++c)
            EXPECT_EQ(grid.text(r, c), expected.text(r, c)) << "column " << c;
        // The cells above are what the user sees. The row's own fields are compared as well, since
        // a difference in a time stamp, an ID or the big-rig flag need not show up in a cell's
        // text.
        const clsLogGrid::Row& row = grid.row(r);
        const clsLogGrid::Row& want = expected.row(r);
        EXPECT_EQ(row.kind, clsLogGrid::RowKind::Loaded);
        EXPECT_EQ(row.at, want.at);
        EXPECT_EQ(row.qsoId, want.qsoId);
        const clsLogGrid::Entry& e = row.entry;
        const clsLogGrid::Entry& w = want.entry;
        EXPECT_EQ((QStringList{e.calls, e.hisState, e.hisCounty, e.myState, e.myCounty, e.rstHis, e.rstMine, e.band, e.frequency, e.mode,
                               e.subMode, e.operationHis, e.operationMine}),
                  (QStringList{w.calls, w.hisState, w.hisCounty, w.myState, w.myCounty, w.rstHis, w.rstMine, w.band, w.frequency, w.mode,
                               w.subMode, w.operationHis, w.operationMine}));
        EXPECT_EQ(std::tuple(e.bigRig, e.hisCountyId, e.myCountyId, e.callId), std::tuple(w.bigRig, w.hisCountyId, w.myCountyId, w.callId));
    }
    EXPECT_EQ(contest.Contacts(), counted.Contacts());
    EXPECT_EQ(contest.Counties(), counted.Counties());
    // DC has no list, so both sides give an empty optional there, and two empty optionals compare
    // equal. For VA and IA the items are compared in order.
    for (const QString& state : {QStringLiteral("VA"), QStringLiteral("IA"), QStringLiteral("DC")})
        EXPECT_EQ(contest.PopulateListBox(state, 0), counted.PopulateListBox(state, 0)) << state.toStdString();
    // Worked out by hand: seven QSOs in the 50 states' lists, in four counties.
    EXPECT_EQ(contest.Contacts(), 7);
    // By county: Arlington 2, Fairfax 3, Osceola 1 and O'Brien 1, which makes 7 contacts in 4
    // counties. Washington, the DX county and the unlisted 3998 fill the remaining three of the
    // ten rows and add nothing. These fixed numbers would catch a mistake shared by both ways of
    // counting.
    EXPECT_EQ(contest.Counties(), 4);
}

TEST_F(ContestTest, AContestRowWithoutItsQsoOrWithAnUnlistedCountyNeverFailsTheLoad)
{
    // A contest row whose QSO ID has no record in the log. It produces no grid row and no contact.
    db().exec(QStringLiteral("INSERT INTO [QSO - Contest] ([QSO ID]) VALUES (999)"));
    addContestQso(QStringLiteral("W2DEF"), Bob, 3998, QDate(2026, 3, 1), QStringLiteral("10:00"));
    EXPECT_NO_THROW(contest.LoadContacts(session(), ContestYear));
    EXPECT_EQ(contest.Contacts(), 0);
    // The single row is the QSO with county 3998. A county missing from the lists keeps a QSO out
    // of the count but not out of the grid.
    EXPECT_EQ(grid.rowCount(), 1);
    // The result tells whether a county was found to mark. It is false both for a county its
    // state's list lacks and for a state that has no list.
    EXPECT_FALSE(contest.SetClearWorkedCounty(QStringLiteral("VA"), 3998, true));
    EXPECT_FALSE(contest.SetClearWorkedCounty(QStringLiteral("DC"), Washington, true));
    // A state ID names its list in any case of its letters, and only so: a dotless i is no I.
    EXPECT_TRUE(contest.SetClearWorkedCounty(QStringLiteral(" ia "), OBrien, true));
    // Unicode upper-casing turns the dotless i into a plain capital I, so a lookup that simply
    // upper-cased the state ID would take this text for IA.
    EXPECT_FALSE(contest.SetClearWorkedCounty(QStringLiteral("\u0131a"), OBrien, true));
}

struct ListCase
{
    const char* name;
    int counties;
    int rows;
    int twips;
};

class ContestListRowsTest : public ::testing::TestWithParam<ListCase>
{
};

TEST_P(ContestListRowsTest, TenCountiesARow)
{
    // Rows are the counties divided by ten and rounded up: 75 gives 8, 70 gives exactly 7, and 11
    // already needs 2.
    EXPECT_EQ(clsContestCounty::ListRows(GetParam().counties), GetParam().rows);
    EXPECT_EQ(clsContestCounty::ListHeightTwips(GetParam().counties), GetParam().twips);
}

// The heights in the table follow 210 twips a row plus 30: 8 rows give 1680 + 30 = 1710, 7 give
// 1500, 2 give 450 and 1 gives 240. The cases take in a full last row, a part-filled one and the
// smallest list.
INSTANTIATE_TEST_SUITE_P(Table, ContestListRowsTest,
                         ::testing::Values(ListCase{"Arkansas", 75, 8, 1710}, ListCase{"seventy", 70, 7, 1500},
                                           ListCase{"one", 1, 1, 240}, ListCase{"eleven", 11, 2, 450}),
                         [](const ::testing::TestParamInfo<ListCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(ContestTest, TheCountyListSpellsByTheOptionAndCutsAtSixteen)
{
    // StateCounties returns a null pointer for a state without a list, so the pointer is checked
    // before it is used.
    const colContestCounties* va = contest.StateCounties(QStringLiteral("VA"));
    ASSERT_NE(va, nullptr);
    ASSERT_GT(va->Count(), 0);
    EXPECT_FALSE(contest.PopulateListBox(QStringLiteral("DC"), 0).has_value()) << "no list outside the 50 states";
    EXPECT_EQ(contest.StateCounties(QStringLiteral("XX")), nullptr);
    // Lengths 3, 4 and 5 choose the matching short spelling of the county; 0 means the full name.
    for (int length : {0, 3, 4, 5}) {
        const QList<clsContestCounty::ListItem> items = *contest.PopulateListBox(QStringLiteral("VA"), length);
        ASSERT_EQ(items.size(), va->Count());
        for (int i = 0; i < items.size(); ++i) {
            // Item i of the list box belongs to county i of the state's list. The sizes are
            // asserted equal first, so this index stays in range.
            const clsContestCounty& county = va->at(i);
            const QString name = length == 3 ? county.County3Character()
                                 : length == 4 ? county.County4Character()
                                 : length == 5 ? county.County5Character()
                                               : county.County();
            // Trimming comes before the cut. The other way round, leading blanks would use up some
            // of the 16 characters.
            EXPECT_EQ(items.at(i).text, name.trimmed().left(16));
            EXPECT_LE(items.at(i).text.size(), 16);
        }
    }
    EXPECT_TRUE(contest.SetClearWorkedCounty(QStringLiteral("va"), Arlington, true));
    EXPECT_EQ(workedOn(QStringLiteral("VA")), QList<qint64>{Arlington});
    // Clearing returns true as well: the result says that the county was found, not whether it is
    // now marked.
    EXPECT_TRUE(contest.SetClearWorkedCounty(QStringLiteral("VA"), Arlington, false));
    EXPECT_TRUE(workedOn(QStringLiteral("VA")).isEmpty());
}

// Counties whose stored State IDs change from row to row, in case or spacing only or to another
// state, each land in their own state's list in stored order.
TEST_F(ContestTest, EachCountyOfTheListLandsInItsOwnStatesList)
{
    // Dereferences the list without a check, so it may be used only for states that have one.
    const auto ids = [&](const QString& state) {
        QList<qint64> listed;
        for (const clsContestCounty& county : *contest.StateCounties(state))
            listed << county.CountyID();
        return listed;
    };
    // The lists are recorded before the insert and the expectations are built on them, so the test
    // does not depend on which counties the fixture's data already holds.
    const QList<qint64> va = ids(QStringLiteral("VA")), ia = ids(QStringLiteral("IA")), in = ids(QStringLiteral("IN"));
    // The State IDs switch between VA, IA, IN and ZZ and differ in case and blanks. A loader that
    // kept using the previous row's list, or compared the raw text, would misplace some of them.
    // County 3995 with ZZ must turn up in none of the three lists.
    session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES "
                                             "(3991, 'va', 'One'), (3992, 'IA', 'Two'), (3999, 'IN', 'Nine'), (3993, ' VA', 'Three'),"
                                             "(3994, 'VA', 'Four'), (3995, 'ZZ', 'Five'), (3996, 'ia ', 'Six'), (3997, 'IA', 'Seven'),"
                                             "(3998, 'va', 'Eight')"));
    // The second load replaces the lists built in SetUp. If it added to them, the counties of the
    // first load would appear twice below.
    contest.LoadCounties(session());
    EXPECT_EQ(ids(QStringLiteral("VA")), va + QList<qint64>({3991, 3993, 3994, 3998}));
    EXPECT_EQ(ids(QStringLiteral("IA")), ia + QList<qint64>({3992, 3996, 3997}));
    EXPECT_EQ(ids(QStringLiteral("IN")), in + QList<qint64>({3999}));
    for (const clsContestCounty& county : *contest.StateCounties(QStringLiteral("IA"))) {
        // Also holds for county 3996, stored as 'ia ': the county carries the tidied State ID, not
        // the stored text.
        EXPECT_EQ(county.StateID(), QStringLiteral("IA"));
    }
}

TEST(ContestCountiesTest, KeysIgnoreCaseAndAreFiledOnce)
{
    colContestCounties list;
    list.Add(QStringLiteral("VA"), QStringLiteral("Arlington"), QStringLiteral("ARL"), QStringLiteral("ARLI"), QStringLiteral("ARLIN"), 2785,
             false, QStringLiteral("2785"));
    list.Add(QStringLiteral("VA"), QStringLiteral("Fairfax"), QStringLiteral("FFX"), QStringLiteral("FAIR"), QStringLiteral("FAIRF"), 2807,
             true, QStringLiteral("k"));
    // The key "K" equals the existing "k". The refused Add must leave the first holder in place,
    // which the next line checks by asking for the county.
    EXPECT_THROW(list.Add(QStringLiteral("VA"), QStringLiteral("Again"), {}, {}, {}, 1, false, QStringLiteral("K")), std::invalid_argument);
    EXPECT_EQ(list.Item(QStringLiteral("K")).County(), QStringLiteral("Fairfax"));
    EXPECT_THROW(list.Item(QStringLiteral("missing")), std::out_of_range);
    // Removes by key, not by number; for Arlington the key merely has the same digits as the
    // county ID. Fairfax then becomes the first item, and its key must still find it.
    list.Remove(QStringLiteral("2785"));
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Item(QStringLiteral("k")).CountyID(), 2807);
}

TEST_F(ContestTest, ToLogStoresEveryCombinationMarksEachAsAContestQsoAndRecounts)
{
    // Comes first because the posting below also writes to the team mate's log, which mateLog()
    // then reads.
    giveTeamMate();
    ContestPosting::Entry e = entry(QStringLiteral("W2DEF/N3GHI"));
    e.hisCountyLine = Fairfax;
    e.myCountyLine = Osceola;
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    const ContestPosting::Result result = post(e);
    ASSERT_EQ(result.outcome, Outcome::Posted);
    // Two calls, two of his counties and two of mine make 2 x 2 x 2 = 8 QSOs in each log, so 16 go
    // to the books.
    EXPECT_EQ(result.storedMine, 8);
    EXPECT_EQ(result.storedTeamMate, 8);
    EXPECT_EQ(probe.posted, 16) << "every QSO goes to the books";
    // The order is part of the check. My county changes slowest, then the call, and his county
    // fastest: both calls are done from O'Brien before the first QSO from Osceola.
    const QList<StoredQso> mine{{"W2DEF", Bob, Arlington, OBrien}, {"W2DEF", Bob, Fairfax, OBrien},  {"N3GHI", Carol, Arlington, OBrien},
                                {"N3GHI", Carol, Fairfax, OBrien},  {"W2DEF", Bob, Arlington, Osceola}, {"W2DEF", Bob, Fairfax, Osceola},
                                {"N3GHI", Carol, Arlington, Osceola}, {"N3GHI", Carol, Fairfax, Osceola}};
    EXPECT_EQ(stored(db()), mine);
    EXPECT_EQ(stored(mateLog()), mine);
    for (SqliteDatabase* log : {&db(), &mateLog()}) {
        // The two counts belong together. Eight joined rows show that the contest marks point to
        // QSOs of the same log, and eight rows in the table show that there are no marks besides
        // these.
        EXPECT_EQ(log->scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Contest] c JOIN [QSO - Master] q ON q.[QSO ID] = c.[QSO ID]")).toInt(), 8);
        EXPECT_EQ(count(*log, QStringLiteral("QSO - Contest")), 8);
    }
    // Only my own 8 QSOs get a grid row, not the 8 stored for the team mate. The standing below
    // leaves the team mate's out as well.
    ASSERT_EQ(grid.rowCount(), 8);
    for (int i = 0; i < grid.rowCount(); ++i)
        EXPECT_EQ(grid.row(i).kind, clsLogGrid::RowKind::Posted);
    // The last QSO stored is on top.
    EXPECT_EQ(grid.text(0, clsLogGrid::ColCall), QStringLiteral("N3GHI"));
    EXPECT_EQ(grid.text(0, clsLogGrid::ColHisCounty), QStringLiteral("Fairfax"));
    EXPECT_EQ(grid.text(0, clsLogGrid::ColMyCounty), QStringLiteral("Osceola"));
    EXPECT_EQ(grid.text(7, clsLogGrid::ColCall), QStringLiteral("W2DEF"));
    EXPECT_EQ(grid.text(7, clsLogGrid::ColOprMine), QStringLiteral("F"));
    EXPECT_EQ(grid.text(7, clsLogGrid::ColBigRig), QStringLiteral("No")) << "W2DEF is a big rig, not flagged on this QSO";
    EXPECT_EQ(workedOn(QStringLiteral("VA")), (QList<qint64>{Arlington, Fairfax}));
    EXPECT_EQ(contest.Contacts(), 8);
    EXPECT_EQ(contest.Counties(), 2);
    // 8 contacts times 2 counties. Only his county matters for the score; working from both
    // O'Brien and Osceola adds contacts but no counties.
    EXPECT_EQ(contest.Points(), 16);
    // Writing to the team mate's log must not leave the session under another call.
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));

    // What a load of the screen counts agrees.
    clsContestCounty again;
    // This contest has no grid, so the load only counts. It reads the stored QSOs afresh and so
    // checks the running count kept while posting.
    again.LoadCounties(session());
    again.LoadContacts(session(), ContestYear);
    EXPECT_EQ(again.Contacts(), 8);
    EXPECT_EQ(again.Counties(), 2);
}

TEST_F(ContestTest, AFailureAtTheTenthQsoLeavesBothLogsAndTheDirectoryAsTheyWere)
{
    giveTeamMate();
    // One QSO exists before the post, so the checks can tell undoing the new work from emptying
    // the log. The load brings grid and standing to the same starting point.
    addContestQso(QStringLiteral("W2DEF"), Bob, Fairfax, QDate(2026, 3, 2), QStringLiteral("09:00"));
    contest.LoadContacts(session(), ContestYear);
    const int gridRows = grid.rowCount();
    const int hunters = count(db(), QStringLiteral("County Hunters"));
    const QList<StoredQso> mineBefore = stored(db());

    ContestPosting::Entry e = entry(QStringLiteral("W9NEW/N3GHI"));
    e.hisCountyLine = Fairfax;
    e.myCountyLine = Osceola;
    e.forTeamMate = true;
    e.teamMateCall = QLatin1String(Mate);
    // W9NEW is unknown, and answering yes lets the post go on with a new call. That makes the
    // directory one more thing to be restored. The answers are queued before the post because it
    // asks while it runs.
    t.prompt().expectAsk(QStringLiteral("Call: W9NEW is a new call!\nDo you want to continue??"), Prompt::Yes);
    t.prompt().expectTell(QStringLiteral("disk I/O error"));
    // Each log is due 8 QSOs, so by the tenth posting both of them must have been written to, and
    // both have to be rolled back.
    probe.failAt = 10;
    EXPECT_EQ(post(e).outcome, Outcome::Failed);
    t.prompt().verify();
    // The failing call is counted too, and no further posting is tried after it.
    EXPECT_EQ(probe.posted, 10);

    EXPECT_EQ(stored(db()), mineBefore);
    EXPECT_TRUE(stored(mateLog()).isEmpty());
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Contest")), 1);
    EXPECT_EQ(count(mateLog(), QStringLiteral("QSO - Contest")), 0);
    EXPECT_EQ(count(db(), QStringLiteral("County Hunters")), hunters);
    EXPECT_FALSE(directory().contains(QStringLiteral("W9NEW")));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    // Grid and standing live in memory, where a database rollback does not reach them. The posting
    // itself has to see that they show nothing of the failed QSOs.
    EXPECT_EQ(grid.rowCount(), gridRows);
    EXPECT_EQ(contest.Contacts(), 1);
    EXPECT_EQ(workedOn(QStringLiteral("VA")), QList<qint64>{Fairfax});
}

struct StoredFieldsCase
{
    const char* name;
    bool mobile;
    bool runningClock;
    const char* operationMine;
    const char* date;
    const char* time;
};

// Takes the parameter through WithParamInterface, since ContestTest already derives from the
// GoogleTest base class. TestWithParam would bring that base in a second time.
class ContestStoredFieldsTest : public ContestTest, public ::testing::WithParamInterface<StoredFieldsCase>
{
};

TEST_P(ContestStoredFieldsTest, TheOptionAndTheClockDecideWhatIsStored)
{
    const StoredFieldsCase& c = GetParam();
    ContestPosting::Entry e = entry(QStringLiteral("W2DEF"));
    e.mobile = c.mobile;
    e.runningClock = c.runningClock;
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    const RecordSet rs = db().query(QStringLiteral("SELECT [Operation - Mine], [Date], [Time], [Sub Mode] FROM [QSO - Master]"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.row(0).at(0).toString(), QLatin1String(c.operationMine));
    // Only the first ten characters, the date in year-month-day form, are compared, and the time
    // below only by its beginning, so anything stored after them does not matter.
    EXPECT_EQ(rs.row(0).at(1).toString().left(10), QLatin1String(c.date));
    EXPECT_TRUE(rs.row(0).at(2).toString().startsWith(QLatin1String(c.time))) << rs.row(0).at(2).toString().toStdString();
    EXPECT_TRUE(rs.row(0).at(3).toString().isEmpty());
}

// The mobile flag alone decides between M and F. With the running clock the typed 14:00 is ignored
// and the session's time, 15:00, is stored. The case names contain blanks, which GoogleTest does
// not accept in test names, so they pass through TestParamName.
INSTANTIATE_TEST_SUITE_P(
    Table, ContestStoredFieldsTest,
    ::testing::Values(StoredFieldsCase{"fixed at the typed time", false, false, "F", "2026-12-12", "14:00"},
                      StoredFieldsCase{"mobile", true, false, "M", "2026-12-12", "14:00"},
                      StoredFieldsCase{"running clock takes the time of To Log", false, true, "F", "2026-12-12", "15:00"}),
    [](const ::testing::TestParamInfo<StoredFieldsCase>& info) { return TestParamName(QLatin1String(info.param.name)); });

TEST_F(ContestTest, AQsoOutsideTheFiftyStatesIsStoredAndMarksNothing)
{
    ContestPosting::Entry e = entry(QStringLiteral("W2DEF"));
    e.hisCounty = Washington;
    ASSERT_EQ(post(e).outcome, Outcome::Posted);
    // The QSO is kept as a contest QSO and shown in the grid; only the count skips it, because no
    // state list contains the county.
    EXPECT_EQ(count(db(), QStringLiteral("QSO - Contest")), 1);
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(contest.Contacts(), 0);
}

TEST_F(ContestTest, ToLogIsOfferedOnlyWithHisCountyAndValidReports)
{
    EXPECT_TRUE(ContestPosting::CanPost(entry(QStringLiteral("W2DEF"))));
    ContestPosting::Entry noCounty = entry(QStringLiteral("W2DEF"));
    noCounty.hisCounty.reset();
    EXPECT_FALSE(ContestPosting::CanPost(noCounty));
    ContestPosting::Entry badRst = entry(QStringLiteral("W2DEF"));
    // A phone report has two digits, readability and strength. The third digit, for tone, belongs
    // to Morse, so 599 is refused for SSB.
    badRst.rstMine = QStringLiteral("599");
    EXPECT_FALSE(ContestPosting::CanPost(badRst));
    // The post checks the report again by itself and does not rely on CanPost having been asked.
    // It tells the user and stops before anything is stored.
    t.prompt().expectTell(QStringLiteral("Invalid my RST: '599' for 'SSB'"));
    EXPECT_EQ(post(badRst).outcome, Outcome::MyRstRefused);
    EXPECT_TRUE(stored(db()).isEmpty());
}

TEST(ContestGridTest, PostRunTimesSpreadFromStartToStop)
{
    const QDateTime start(QDate(2026, 12, 12), QTime(10, 0), Qt::UTC);
    const QDateTime stop(QDate(2026, 12, 12), QTime(10, 20), Qt::UTC);
    // Four rows leave three gaps in 20 minutes, 6 min 40 s each: 10:00:00, 10:06:40, 10:13:20 and
    // 10:20:00. The shown minutes are cut, not rounded, hence 10:06 and not 10:07. A single row
    // has no gap to divide by and takes the start.
    for (const auto& [rows, times] : {std::pair<int, QStringList>{2, {"10:00", "10:20"}},
                                      std::pair<int, QStringList>{4, {"10:00", "10:06", "10:13", "10:20"}},
                                      std::pair<int, QStringList>{1, {"10:00"}}}) {
        clsLogGrid grid;
        for (int i = 0; i < rows; ++i) {
            clsLogGrid::Entry e;
            e.calls = QStringLiteral("W%1AA").arg(i);
            // Each entry row goes in on top, so before the times are spread W0AA is the lowest
            // row. SpreadTimes leaves the rows in time order from the top, which brings it to the
            // front.
            grid.AddEntryRow(e);
        }
        grid.SpreadTimes(start, stop);
        QStringList shown;
        QStringList calls;
        for (int i = 0; i < grid.rowCount(); ++i) {
            shown << grid.text(i, clsLogGrid::ColTime);
            calls << grid.text(i, clsLogGrid::ColCall);
            EXPECT_EQ(grid.text(i, clsLogGrid::ColDate), QStringLiteral("12/12/26"));
        }
        EXPECT_EQ(shown, times) << rows << " rows";
        // The first entered gets the start.
        EXPECT_EQ(calls.first(), QStringLiteral("W0AA"));
    }
    // The stop lies ten minutes after the start and wraps at midnight. An empty start gives an
    // empty stop.
    EXPECT_EQ(clsLogGrid::StopTimeAfter(QStringLiteral("23:55")), QStringLiteral("00:05"));
    EXPECT_EQ(clsLogGrid::StopTimeAfter(QStringLiteral("10:00")), QStringLiteral("10:10"));
    EXPECT_EQ(clsLogGrid::StopTimeAfter(QStringLiteral("")), QString());
}

// A loaded row is timed by its stored time as read in the format "HH:mm": odd stored times
// give the time that reading gives, or none.
TEST(ContestGridTest, LoadedRowsAreTimedAsTheirTimeTextReads)
{
    // Where the expected time is written as a QTime::fromString call, for one-digit hours and for
    // digits of another script, the case asks only for the answer Qt gives and fixes no value of
    // its own.
    const struct
    {
        const char* stored;
        QTime time;
    } cases[] = {
        {"09:05", QTime(9, 5)},  {"0905", QTime(9, 5)},     {"23:59:59", QTime(23, 59)}, {" 07:30 ", QTime(7, 30)}, {"00:00", QTime(0, 0)},
        {"24:00", QTime()},      {"12:60", QTime()},        {"9:05", QTime::fromString(QStringLiteral("9:05"), QStringLiteral("HH:mm"))},
        {"12:3", QTime()},       {"x", QTime()},            {"", QTime()},               {"12-30", QTime(12, 30)},       {"1a:30", QTime()},
        {"\u0661\u0662:30", QTime::fromString(QStringLiteral("\u0661\u0662:30"), QStringLiteral("HH:mm"))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        clsQSO qso;
        qso.setLogDate(QDate(2026, 3, 1));
        qso.setLogTime(QString::fromUtf8(c.stored));
        // Uses the text the record gives back, not the stored one, because the two can differ:
        // 0905 and 12-30 have no colon and could not be read as HH:mm as they stand. The cut to
        // five characters drops the seconds of 23:59:59.
        const QString text = qso.LogTime().trimmed().left(5);
        clsLogGrid grid;
        grid.AddLoadedRow(qso);
        // Qt gives a date-time with a valid date and an invalid time the time midnight, so the
        // cases without a readable time are compared with 00:00 of their day.
        EXPECT_EQ(grid.row(0).at, QDateTime(QDate(2026, 3, 1), c.time, Qt::UTC));
        EXPECT_EQ(grid.row(0).at, QDateTime(QDate(2026, 3, 1), QTime::fromString(text, QStringLiteral("HH:mm")), Qt::UTC))
            << "as the format reads " << text.toStdString();
    }
}

// A loaded row shows its stored frequency with four decimals as the number it reads as, or the
// stored text when it reads as none; a row of a loaded list shows what the record's row shows.
TEST(ContestGridTest, LoadedRowsShowTheirFrequencyWithFourDecimals)
{
    // The fourth decimal is rounded, and the rounding may carry: 7.00001 shows 7.0000 but 7.99999
    // shows 8.0000. Leading zeros, blanks and exponents disappear because the number is printed
    // anew. Text with a unit or a second point is no number and stays as stored.
    const struct
    {
        const char* stored;
        const char* shown;
    } cases[] = {
        {"14.036", "14.0360"},   {"7", "7.0000"},           {"0.5", "0.5000"},      {" 3.5 ", "3.5000"},         {"0", "0.0000"},
        {"7.2000", "7.2000"},    {"014.036", "14.0360"},    {"00.5", "0.5000"},     {"7.00001", "7.0000"},       {"7.99999", "8.0000"},
        {".5", "0.5000"},        {"-7.1", "-7.1000"},       {"1e1", "10.0000"},     {"123456789.1234", "123456789.1234"},
        {"1234567890.5", "1234567890.5000"},                {"14.036 MHz", "14.036 MHz"}, {"1.2.3", "1.2.3"},      {"", ""},
    };
    colQSO list;
    clsQSO qso;
    qso.setLogDate(QDate(2026, 3, 1));
    qso.setLogTime(QStringLiteral("09:05"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        qso.setQSOID(list.Count() + 1);
        qso.setFrequency(QString::fromUtf8(c.stored));
        clsLogGrid grid;
        grid.AddLoadedRow(qso);
        EXPECT_EQ(grid.text(0, clsLogGrid::ColFrequency), QString::fromUtf8(c.shown));
        list.Add(qso);
    }
    clsLogGrid loaded;
    // The same records now go in through the call for a whole list, which must agree with the
    // single-row call above. Row i is record i, so the list's order is kept from the top down.
    loaded.AddLoadedRows(list);
    ASSERT_EQ(loaded.rowCount(), int(std::size(cases)));
    for (int i = 0; i < loaded.rowCount(); ++i) {
        SCOPED_TRACE(cases[i].stored);
        EXPECT_EQ(loaded.text(i, clsLogGrid::ColFrequency), QString::fromUtf8(cases[i].shown));
    }
}

// Each kind of row shows its cells under their headers: a loaded and a posted row their QSO's
// values and numbers, an entry row its fields without a date, time or QSO ID, an empty row
// nothing until post-run logging times it.
TEST(ContestGridTest, EveryKindOfRowShowsItsCellsUnderTheirHeaders)
{
    clsQSO qso;
    qso.setQSOID(41);
    qso.setLogCall(QStringLiteral("W2DEF"));
    qso.setCallID(Bob);
    // The blanks around the state and county, the time without a colon and the band 70CM are there
    // to be tidied for display: the cells read VA, Fairfax, 09:05 and 70 CM.
    qso.setState(QStringLiteral(" VA"));
    qso.setCounty(QStringLiteral("Fairfax "));
    qso.setStateMine(QStringLiteral("IA"));
    qso.setCountyMine(QStringLiteral("O'Brien"));
    qso.setCountyIDHis(Fairfax);
    qso.setCountyIDMine(OBrien);
    qso.setLogDate(QDate(2026, 3, 2));
    qso.setLogTime(QStringLiteral("0905"));
    qso.setFrequency(QStringLiteral("7.2"));
    qso.setMode(QStringLiteral("CW"));
    qso.setBand(QStringLiteral("70CM"));
    qso.setRSTHis(QStringLiteral("599"));
    qso.setRSTMine(QStringLiteral("579"));
    qso.setOperationHis(QStringLiteral("M"));
    qso.setOperationMine(QStringLiteral("F"));
    qso.setBigRig(QStringLiteral("No"));
    clsLogGrid::Entry entry;
    entry.calls = QStringLiteral("N3GHI");
    entry.hisState = QStringLiteral("VA");
    entry.hisCounty = QStringLiteral("Arlington");
    entry.rstHis = QStringLiteral("59");
    entry.band = QStringLiteral("20");
    entry.operationMine = QStringLiteral("M");
    entry.hisCountyId = clsLogGrid::NoHisCounty;
    entry.callId = -1;

    clsLogGrid grid;
    // The posted and entry rows each go in on top of what is there, and the empty row lands above
    // index 1, the posted row. From the top this gives entry, empty, posted, loaded, the order of
    // the table below.
    grid.AddLoadedRow(qso);
    grid.AddPostedRow(qso, true);
    grid.AddEntryRow(entry);
    grid.InsertEmptyRowAbove(1);
    // A null string equals an empty one in Qt, so this stands for a blank cell however the grid
    // produces it.
    const QString n = QString();
    // The texts stand in column order, one for each column, because the check below compares a
    // whole row of cells at once.
    const QStringList loaded = {n, "03/02/26", "09:05", "W2DEF", "VA", "Fairfax", "IA", "O'Brien", "599", "579", "70 CM", "7.2000",
                                "CW", n, "M", "F", n, n, "No", "41", QString::number(Fairfax), QString::number(OBrien), QString::number(Bob)};
    const struct
    {
        const char* kind;
        QStringList cells;
    } rows[] = {
        {"entry", {n, n, n, "N3GHI", "VA", "Arlington", n, n, "59", n, "20", n, n, n, n, "M", n, n, "No", n, "9999", "0", "-1"}},
        {"empty", QStringList(clsLogGrid::ColumnCount, n)},
        {"posted", loaded},
        {"loaded", loaded},
    };
    ASSERT_EQ(grid.rowCount(), int(std::size(rows)));
    for (int r = 0; r < grid.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < clsLogGrid::ColumnCount; ++c)
            cells << grid.text(r, c);
        EXPECT_EQ(cells, rows[r].cells) << rows[r].kind;
    }
    // The rows that already had a date are timed anew together with the others: four rows over 30
    // minutes, ten minutes apart.
    grid.SpreadTimes(QDateTime(QDate(2026, 3, 3), QTime(10, 0), Qt::UTC), QDateTime(QDate(2026, 3, 3), QTime(10, 30), Qt::UTC));
    for (int r = 0; r < grid.rowCount(); ++r) {
        EXPECT_EQ(grid.text(r, clsLogGrid::ColDate), QStringLiteral("03/03/26"));
        EXPECT_FALSE(grid.text(r, clsLogGrid::ColTime).isEmpty());
        // The empty row is looked for by its kind, because SpreadTimes may change the order of the
        // rows.
        if (grid.row(r).kind == clsLogGrid::RowKind::Empty)
            EXPECT_EQ(grid.text(r, clsLogGrid::ColCallId), QString()) << "a timed empty row still shows no numbers";
    }
}

TEST(ContestGridTest, RowOperationsAndColours)
{
    clsLogGrid grid;
    clsLogGrid::Entry known;
    known.calls = QStringLiteral("W2DEF");
    known.callId = Bob;
    known.rstHis = QStringLiteral("57");
    known.rstMine = QStringLiteral("55");
    known.operationMine = QStringLiteral("M");
    clsLogGrid::Entry unknown = known;
    unknown.calls = QStringLiteral("W9NEW");
    // A call ID of -1 marks a call that is not known. It is what sets this row's call cell apart
    // in colour; its other cells keep the entry colour.
    unknown.callId = -1;

    grid.AddEntryRow(known);
    grid.AddEntryRow(unknown);
    ASSERT_EQ(grid.rowCount(), 2);
    // The cells sit under their headers, reports unswapped.
    EXPECT_EQ(grid.columns().at(clsLogGrid::ColHisRst).header, QStringLiteral("His RST"));
    EXPECT_EQ(grid.text(1, clsLogGrid::ColHisRst), QStringLiteral("57"));
    EXPECT_EQ(grid.text(1, clsLogGrid::ColMyRst), QStringLiteral("55"));
    EXPECT_EQ(grid.text(1, clsLogGrid::ColOprMine), QStringLiteral("M"));
    EXPECT_EQ(grid.colour(0, clsLogGrid::ColCall), clsLogGrid::CellColour::UnknownCall);
    EXPECT_EQ(grid.colour(0, clsLogGrid::ColBand), clsLogGrid::CellColour::Entry);
    EXPECT_EQ(grid.colour(1, clsLogGrid::ColCall), clsLogGrid::CellColour::Entry);

    // Change after Edit: the entry becomes a new top row, the edited one stays.
    clsLogGrid::Entry edited = grid.row(1).entry;
    edited.rstHis = QStringLiteral("59");
    grid.AddEntryRow(edited);
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(0, clsLogGrid::ColHisRst), QStringLiteral("59"));
    EXPECT_EQ(grid.text(2, clsLogGrid::ColHisRst), QStringLiteral("57"));

    grid.InsertEmptyRowAbove(1);
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.row(1).kind, clsLogGrid::RowKind::Empty);
    EXPECT_TRUE(grid.DeleteRow(1));
    EXPECT_EQ(grid.rowCount(), 3);
    // DeleteRow tells whether rows are left, not whether it deleted one. With three rows the first
    // two calls return true, and the third, which removes the last row, returns false.
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_TRUE(grid.DeleteRow(0));
    EXPECT_FALSE(grid.DeleteRow(0)) << "the only row goes and the grid is empty";
    EXPECT_TRUE(grid.isEmpty());

    EXPECT_FALSE(grid.idColumnsShown());
    grid.ShowFullGrid();
    EXPECT_TRUE(grid.idColumnsShown());
    EXPECT_EQ(grid.columns().at(clsLogGrid::ColHisCountyId).width, clsLogGrid::IdColumnWidth);
    // ShowFullGrid is a switch: the first call gives the ID columns their width, and the second
    // sets it back to 0.
    grid.ShowFullGrid();
    EXPECT_EQ(grid.columns().at(clsLogGrid::ColMyCountyId).width, 0);
}

} // namespace contest_test
