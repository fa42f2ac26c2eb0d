// SPDX-License-Identifier: GPL-3.0-or-later
#include "SlotBookFixture.h"
#include "books/clsFilter.h"
#include "reports/books/SlotNeeds.h"
#include "support/TestParamName.h"

#include <QFile>
#include <gtest/gtest.h>

namespace slot_needs_report_test {

namespace {

// The output modes go to PrintNeeds as plain text. Print leads to the presenter, and the two
// "Write To File" modes lead to a text file or, for kinds without such output, to the NotAvailable
// notice.
const QString Print = QStringLiteral("Print");
const QString ToFile = QStringLiteral("Write To File");
const QString Chat = QStringLiteral("Write To File MIRC Format");
const QString NotAvailable = QStringLiteral("This feature is not available yet!");
const QString Polaris = QStringLiteral("(Wkd 1 Star) - Polaris");

// The small log with every book of the catalogue listed and empty.
class SlotNeedsReport : public SlotBookTest
{
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, since the lines below already use its db() and
        // session().
        SlotBookTest::SetUp();
        // Each catalogue book gets a table without rows and an entry in the book list, so a test
        // only fills the slots it is about and a county it leaves alone counts as never credited.
        for (const BookCatalogue::Book& book : BookCatalogue::all()) {
            CreateBookTableOfShape(db(), book.table, book.shape);
            AddBookListRow(db(), book.name, BookSortCode::Standard);
        }
        // These two report tables are created only when sqlite_master has no entry of that name.
        // The scalar query yields a null value when nothing matches, and creating a table that
        // already exists would be an error.
        for (const char* table : {"Temp - 5 Mode", "Temp - Star XX"}) {
            if (db().scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = ?"), {QLatin1String(table)}).isNull())
                db().exec(Schema::findLogTable(QLatin1String(table))->createTableSql());
        }
        clsFilter().LoadFilters(session());
    }

    void needs(const QString& book, const QString& mode = Print)
    {
        // Each call builds a new clsReport, so nothing in the report object carries over from one
        // call to the next. The presenter, the context and the database do carry over, which is
        // why tests that call this repeatedly reset presenter.count.
        clsReport report(session(), presenter);
        report.PrintNeeds(context, book, mode);
    }

    void addCounty(int id, const QString& state, const QString& name)
    {
        // Counties live in the common database, not in the log behind db(). The caller chooses an
        // ID that the list does not hold yet.
        session().commonDb().exec(QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"),
                                  {id, state, name});
    }

    // [Temp - Needs]: each row's entries, and the rows' states and counts.
    QList<QStringList> needsRows()
    {
        // Each result row is the State ID followed by its filled cells; blank cells are skipped. A
        // row of IA with two filled cells becomes {IA, first, second}, so a result row's size is
        // one more than its number of entries.
        QList<QStringList> rows;
        for (const auto& row : tableRows(QStringLiteral("[Temp - Needs]"))) {
            QStringList entries;
            for (int i = 1; i <= 7; ++i) {
                const QString e = row.value(QStringLiteral("County %1").arg(i)).toString();
                if (!e.isEmpty())
                    entries << e;
            }
            // Checking here means that each test reading the rows also verifies that Count agrees
            // with the filled cells. The check does not stop the helper, so the rows still come
            // back after a mismatch.
            EXPECT_EQ(row.value(QStringLiteral("Count")).toInt(), entries.size());
            rows << (QStringList{row.value(QStringLiteral("State ID")).toString()} + entries);
        }
        return rows;
    }
    QStringList entries()
    {
        // Flattens the rows in their order; mid(1) drops the State ID at the front of each.
        QStringList all;
        for (const QStringList& row : needsRows())
            all << row.mid(1);
        return all;
    }
    QString entryOf(const QString& county)
    {
        // The name must be followed by a space or be the whole entry, so that a county is not
        // mistaken for another whose name merely begins the same way. An unlisted county gives an
        // empty string, which the tests compare with QString().
        for (const QString& e : entries()) {
            if (e.startsWith(county + QLatin1Char(' ')) || e == county)
                return e;
        }
        return {};
    }
    // The report table's row of the county; empty when the county is not listed.
    QMap<QString, QVariant> tempRowOf(const QString& table, const QString& county)
    {
        // Only the first row of that name is returned, so this suits counties whose name occurs
        // once in the table.
        for (const auto& row : tempRows(table)) {
            if (row.value(QStringLiteral("County")).toString() == county)
                return row;
        }
        return {};
    }
    void setFiveBands(const QStringList& bands)
    {
        // Preferences are numbered from 1 and the list from 0. The list needs at least five bands,
        // because at() does not allow an index past the end.
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, bands.at(n - 1));
    }
    void holder(int callId, const QString& call, int number, int award = 1001)
    {
        // The holder goes into the common database with a fixed award date; only the IDs, the call
        // and the certificate number vary. Award 1001 is the one the Polaris report lists, while
        // 1002 is used to show that another award's holder stays out.
        session().commonDb().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], "
                                                 "[Certificate Number]) VALUES (?, ?, '2015-01-01', ?, ?)"),
                                  {callId, award, call, number});
    }
    QStringList fileLines(const QString& name)
    {
        // A file that cannot be opened gives an empty list, so a caller should assert that lines
        // exist before indexing. Text ending in a line break leaves an empty last element after
        // the split.
        QFile file(t.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(file.readAll()).split(QStringLiteral("\r\n"));
    }
};

struct LabelCase
{
    // Becomes the test's name through the generator at the end of the instantiation, so each must
    // be unique and made of characters that gtest accepts in names.
    const char* name;
    const char* book;
    QVariantList cells; // O'Brien's row; empty: no row
    const char* bands;  // the user's five bands, by commas; nullptr: the defaults
    const char* entry;  // O'Brien's entry; nullptr: not listed
};

class SlotLabelNeeds : public SlotNeedsReport, public ::testing::WithParamInterface<LabelCase>
{
};

} // namespace

TEST_P(SlotLabelNeeds, EntryNamesTheEmptySlots)
{
    const LabelCase c = GetParam();
    // Logs the QSOs that the slot values 1 to 5 refer to.
    addQsos(5);
    if (c.bands)
        setFiveBands(QString::fromLatin1(c.bands).split(QLatin1Char(',')));
    // With empty cells no row is inserted at all, which is a different case from a row whose slots
    // are Null. The report has to list the county either way.
    if (!c.cells.isEmpty())
        fillSlots(QLatin1String(c.book), Ids::IaOBrien, c.cells);
    needs(QLatin1String(c.book));
    ASSERT_EQ(presenter.count, 1);
    // The two slot-label books use different report designs, though both fill [Temp - Needs] with
    // the same kind of entries.
    EXPECT_EQ(presenter.shown->name, QLatin1String(c.book) == QLatin1String("USA-PA") ? QStringLiteral("DRNeeds") : QStringLiteral("DRNeeds5Band"));
    EXPECT_EQ(entryOf(QStringLiteral("O'Brien")), c.entry ? QLatin1String(c.entry) : QString());
    // The other eight counties need every slot.
    EXPECT_EQ(entries().size(), c.entry ? 9 : 8);
}

// Cells stand in the order of the labels. For USA-PA that is A, K, N, W, so {Null, 1, Null, Null}
// leaves "A N W". A 0 counts as empty, as {1, 0, 2, 3} leaves K, while a negative value is a self
// credit and fills its slot. With the bands 160,80,40,20,15 and only slot 1 filled, the entry
// names the other four in the user's order.
INSTANTIATE_TEST_SUITE_P(
    SlotNeedsReport, SlotLabelNeeds,
    ::testing::Values(LabelCase{"OnlyK", "USA-PA", {QVariant(), 1, QVariant(), QVariant()}, nullptr, "O'Brien (A N W)"},
                      LabelCase{"NoRow", "USA-PA", {}, nullptr, "O'Brien (A K N W)"},
                      LabelCase{"ZeroIsEmpty", "USA-PA", {1, 0, 2, 3}, nullptr, "O'Brien (K)"},
                      LabelCase{"SelfCreditFills", "USA-PA", {1, -2, 3, -4}, nullptr, nullptr},
                      LabelCase{"NoRowBands", "5 Band", {}, nullptr, "O'Brien (10 15 20 40 80)"},
                      LabelCase{"OwnBands", "5 Band", {1, QVariant(), QVariant(), QVariant(), QVariant()}, "160,80,40,20,15", "O'Brien (80 40 20 15)"},
                      LabelCase{"MetersLeaveTheLabel", "5 Band", {1, 2, 3, QVariant(), 5}, "10 Meters,15,20,40,80", "O'Brien (40)"},
                      LabelCase{"Complete", "5 Band", {1, 2, 3, 4, 5}, nullptr, nullptr}),
    [](const ::testing::TestParamInfo<LabelCase>& info) { return std::string(info.param.name); });

TEST_F(SlotNeedsReport, SlotLabelNeedsPackFourToARowOfOneState)
{
    // Five more Iowa counties join O'Brien and Osceola. Seven entries at four to a row make one
    // full row and one of three.
    int id = 597;
    for (const char* name : {"Adair", "Benton", "Clay", "Dallas", "Emmet"})
        addCounty(id++, QStringLiteral("IA"), QLatin1String(name));
    context.states = QStringLiteral("IA");
    needs(QStringLiteral("USA-PA"));
    const QList<QStringList> rows = needsRows();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("IA"), QStringLiteral("Adair (A K N W)"), QStringLiteral("Benton (A K N W)"),
                                       QStringLiteral("Clay (A K N W)"), QStringLiteral("Dallas (A K N W)")}));
    // Four elements: the State ID and the three remaining entries, Emmet, O'Brien and Osceola.
    EXPECT_EQ(rows.at(1).size(), 4);
    EXPECT_EQ(entries().count(QStringLiteral("O'Brien (A K N W)")), 1);

    // Every state: a new state starts a new row.
    context.states = QStringLiteral("All");
    // This run must also replace the rows of the USA-PA run, or the exact list of states below
    // would contain extra IA rows. Iowa appears twice because its seven counties still need two
    // rows, while the other states fit in one each.
    needs(QStringLiteral("5 Band"));
    QStringList states;
    for (const QStringList& row : needsRows())
        states << row.first();
    EXPECT_EQ(states, (QStringList{QStringLiteral("AK"), QStringLiteral("FL"), QStringLiteral("IA"), QStringLiteral("IA"), QStringLiteral("MD"),
                                   QStringLiteral("SD"), QStringLiteral("VA")}));
    EXPECT_TRUE(presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption.startsWith(QStringLiteral("Needs: 5 Band")));
}

TEST_F(SlotNeedsReport, OutputsTheKindsDoNotOfferShowTheNotice)
{
    // A row left from an earlier report. A refused output must leave the table alone, so this row
    // has to be there unchanged at the end.
    db().exec(QStringLiteral("INSERT INTO [Temp - Needs] ([State ID], [State], [County 1], [Count]) VALUES ('ZZ', 'Earlier', 'Left', 1)"));
    // 5 Star and BINGO - Cinco appear with the chat format only, because a plain file is offered
    // for the star needs, as FiveStarNeedsFileListsTheStarsStillNeeded shows with BINGO - Cinco.
    const QList<QPair<const char*, QString>> cases{{"USA-PA", ToFile}, {"USA-PA", Chat},    {"5 Band", ToFile},  {"5 Band", Chat},
                                                    {"5 Star", Chat},   {"BINGO - Cinco", Chat}, {"5 Mode", ToFile}, {"Star XX", Chat}};
    for (const auto& [book, mode] : cases) {
        SCOPED_TRACE(std::string(book) + " " + mode.toStdString());
        // The expectation has to be registered before the call, since the notice comes up while
        // PrintNeeds is running.
        t.prompt().expectTell(NotAvailable);
        needs(QLatin1String(book), mode);
    }
    EXPECT_EQ(presenter.count, 0);
    EXPECT_EQ(needsRows(), (QList<QStringList>{{QStringLiteral("ZZ"), QStringLiteral("Left")}}));
}

TEST_F(SlotNeedsReport, StarNeedsShowTheSlotsWorkedBeforeTheFirstEmptyOne)
{
    // QSO n is dated the nth of January 2021, and the calls W2DEF, N3GHI, KD4XYZ repeat in that
    // order. QSO 4 is therefore W2DEF again and QSO 5 is N3GHI, which gives the calls expected
    // below.
    addQsos(6);
    // O'Brien: four stars; Osceola: slot 2 empty, slot 3 filled; Fairfax: slot 1 a QSO the log
    // no longer holds, slot 2 a self credit; Arlington: complete.
    fillSlots(QStringLiteral("5 Star"), Ids::IaOBrien, {1, 2, 3, 4});
    fillSlots(QStringLiteral("5 Star"), Ids::IaOsceola, {5, QVariant(), 6});
    fillSlots(QStringLiteral("5 Star"), Ids::VaFairfax, {99, -3});
    fillSlots(QStringLiteral("5 Star"), Ids::VaArlington, {1, 2, 3, 4, 5});
    needs(QStringLiteral("5 Star"));
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.shown->name, QStringLiteral("DRNeeds5Star"));
    const QString table = QStringLiteral("Temp - 5 Star");
    // The calls stand in slot order up to the first empty slot, and an empty string marks a filled
    // slot whose QSO is missing. Slots beyond the list must show neither call nor date.
    struct Expect
    {
        const char* county;
        int needed;
        QStringList calls;
    };
    // Needed is five less the slots filled before the first gap. Osceola has slots 1 and 3 filled,
    // but the gap at 2 leaves one counted and four needed. Fairfax's 99 finds no QSO yet still
    // counts, and -3 shows the call of QSO 3, so two count and three are needed.
    for (const Expect& e : {Expect{"O'Brien", 1, {"W2DEF", "N3GHI", "KD4XYZ", "W2DEF"}}, Expect{"Osceola", 4, {"N3GHI"}},
                            Expect{"Fairfax", 3, {"", "KD4XYZ"}}, Expect{"Oglala Lakota", 5, {}}}) {
        SCOPED_TRACE(e.county);
        const auto row = tempRowOf(table, QLatin1String(e.county));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value(QStringLiteral("5 Star Count")).toInt(), e.needed);
        for (int n = 1; n <= 5; ++n) {
            const bool worked = n <= e.calls.size();
            EXPECT_EQ(row.value(QStringLiteral("Call Star %1").arg(n)).toString(), worked ? e.calls.at(n - 1) : QString()) << n;
            // A slot whose QSO is gone shows no date either.
            const bool dated = worked && !e.calls.at(n - 1).isEmpty();
            EXPECT_EQ(row.value(QStringLiteral("Date Star %1").arg(n)).isNull(), !dated) << n;
        }
    }
    EXPECT_EQ(tempRowOf(table, QStringLiteral("O'Brien")).value(QStringLiteral("Date Star 2")).toString(), QStringLiteral("2021-01-02"));
    EXPECT_TRUE(tempRowOf(table, QStringLiteral("Arlington")).isEmpty());
    // Nine counties less Arlington, the only complete one.
    EXPECT_EQ(tempRows(table).size(), 8);
}

TEST_F(SlotNeedsReport, EveryStarAndModeKindNeedsACountyItHasNeverCredited)
{
    // The count column does not mean the same in each table. For a county without credit the star
    // table holds 5, the stars still missing, while the 5 Mode and Star XX tables hold 1.
    struct Case
    {
        const char* book;
        const char* design;
        const char* table;
        const char* countColumn;
        int count;
    };
    // BINGO - Cinco shares its design and its table with 5 Star. Running right after it, it must
    // also clear that table, or the size check below would find more than nine rows.
    for (const Case& c : {Case{"5 Star", "DRNeeds5Star", "Temp - 5 Star", "5 Star Count", 5},
                          Case{"BINGO - Cinco", "DRNeeds5Star", "Temp - 5 Star", "5 Star Count", 5},
                          Case{"5 Mode", "DRNeeds5Mode", "Temp - 5 Mode", "5 Mode Count", 1},
                          Case{"Star XX", "DRNeedsStarXX", "Temp - Star XX", "20 Star Count", 1}}) {
        SCOPED_TRACE(c.book);
        // The presenter outlives the loop pass, so its count has to start again from zero for the
        // assertion on a single report.
        presenter.count = 0;
        needs(QLatin1String(c.book));
        ASSERT_EQ(presenter.count, 1);
        EXPECT_EQ(presenter.shown->name, QLatin1String(c.design));
        const auto row = tempRowOf(QLatin1String(c.table), QStringLiteral("O'Brien"));
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row.value(QLatin1String(c.countColumn)).toInt(), c.count);
        EXPECT_TRUE(row.value(callColumn(QLatin1String(c.book), 1)).isNull());
        EXPECT_EQ(tempRows(QLatin1String(c.table)).size(), 9);
        EXPECT_TRUE(presenter.shown->control(QStringLiteral("Header"), QStringLiteral("rptHeaderBook"))->caption.startsWith(
            QStringLiteral("Needs: ") + QLatin1String(c.book)));
    }
}

TEST_F(SlotNeedsReport, ModeAndStarXXNeedsNameWhatIsWorked)
{
    // The QSOs take their modes from these three in turn. PSK31 and MFSK16 show in the report as
    // PSK and MFSK, the family without the variant, and SSB stays as it is.
    addQsos(21, QDate(2021, 1, 1), {QStringLiteral("PSK31"), QStringLiteral("MFSK16"), QStringLiteral("SSB")});
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOBrien, {1, 2, 3});
    // Five QSOs drawn from three modes must repeat some. Osceola is left out all the same, so the
    // needs go by filled slots, not by how many different modes they hold.
    fillSlots(QStringLiteral("5 Mode"), Ids::IaOsceola, {1, 2, 3, 4, 5});
    needs(QStringLiteral("5 Mode"));
    auto row = tempRowOf(QStringLiteral("Temp - 5 Mode"), QStringLiteral("O'Brien"));
    EXPECT_EQ(row.value(QStringLiteral("Mode 1")).toString(), QStringLiteral("PSK"));
    EXPECT_EQ(row.value(QStringLiteral("Mode 2")).toString(), QStringLiteral("MFSK"));
    EXPECT_EQ(row.value(QStringLiteral("Mode 3")).toString(), QStringLiteral("SSB"));
    EXPECT_TRUE(row.value(QStringLiteral("Mode 4")).isNull());
    EXPECT_EQ(row.value(QStringLiteral("Call Mode 2")).toString(), QStringLiteral("N3GHI"));
    EXPECT_TRUE(tempRowOf(QStringLiteral("Temp - 5 Mode"), QStringLiteral("Osceola")).isEmpty());

    // One slot short of complete, the closest a county can come and still be listed. Slot 19 shows
    // QSO 19, which is W2DEF because the calls repeat every three, and only slot 20 stays Null.
    QVariantList nineteen = slotsFrom(1, 19);
    fillSlots(QStringLiteral("Star XX"), Ids::IaOBrien, nineteen);
    fillSlots(QStringLiteral("Star XX"), Ids::IaOsceola, slotsFrom(1, 20));
    needs(QStringLiteral("Star XX"));
    row = tempRowOf(QStringLiteral("Temp - Star XX"), QStringLiteral("O'Brien"));
    EXPECT_EQ(row.value(QStringLiteral("Call Star 19")).toString(), QStringLiteral("W2DEF"));
    EXPECT_EQ(row.value(QStringLiteral("Date Star 19")).toString(), QStringLiteral("2021-01-19"));
    EXPECT_TRUE(row.value(QStringLiteral("Call Star 20")).isNull());
    EXPECT_TRUE(tempRowOf(QStringLiteral("Temp - Star XX"), QStringLiteral("Osceola")).isEmpty());
}

TEST_F(SlotNeedsReport, FiveStarNeedsFileListsTheStarsStillNeeded)
{
    // Two slots filled leave O'Brien three stars to go, and Osceola without credit needs all five.
    // With the choice limited to Iowa that makes the file's total of 8.
    addQsos(2);
    fillSlots(QStringLiteral("BINGO - Cinco"), Ids::IaOBrien, {1, 2});
    context.states = QStringLiteral("IA");
    const QString name = QStringLiteral("K1ABC - Needs - BINGO - Cinco.txt");
    t.prompt().expectTell(name + QStringLiteral("\n\n Created In \n\n"));
    needs(QStringLiteral("BINGO - Cinco"), ToFile);
    const QStringList lines = fileLines(name);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.contains(QStringLiteral("Total Needs: 8"))) << lines.join(QLatin1Char('\n')).toStdString();
    // Only the county at the start and the second QSO's call on the same line are required, so
    // this does not fix the widths of the columns.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.startsWith(QStringLiteral("O'Brien")) && l.contains(QStringLiteral("N3GHI")); }));
}

// HolderEntry is called without a session or a database, so a plain TEST is enough.
TEST(HolderEntry, CallInSixAndNumberRightAlignedInSix)
{
    struct Case
    {
        const char* call;
        const char* number;
        const char* entry;
    };
    // Both parts are trimmed, the call is padded to six and the number is right-aligned in six:
    // K1ABC plus one space, then four spaces and 12. A part that is too long is not cut, and at
    // least one space remains between the two. KD2ABCD overflows its six, so it gets a space
    // before the aligned "  1234".
    for (const Case& c : {Case{"K1ABC", "12", "K1ABC     12"}, Case{"W1AW", "123456", "W1AW  123456"}, Case{"KD2ABCD", "1234", "KD2ABCD   1234"},
                          Case{"K1ABC", "1234567", "K1ABC 1234567"}, Case{"K1ABCD", "1234567", "K1ABCD 1234567"},
                          Case{"KD2ABCD", "1234567", "KD2ABCD 1234567"}, Case{" N3GHI ", " 7", "N3GHI      7"}}) {
        EXPECT_EQ(SlotNeeds::HolderEntry(QLatin1String(c.call), QLatin1String(c.number)), QLatin1String(c.entry)) << c.call << " " << c.number;
    }
}

TEST_F(SlotNeedsReport, HoldersNotWorkedGroupedByTheirFirstLetter)
{
    // Removes the holders the fixture may have for both awards, so the rows and counts below come
    // only from the ones added here.
    session().commonDb().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Award ID] IN (1001, 1002)"));
    for (int k = 0; k < 8; ++k)
        holder(5000 + k, QStringLiteral("K%1AA").arg(k), 10 + k);
    holder(6000, QStringLiteral("W9ZZ"), 3);
    holder(6001, QStringLiteral("N2NN"), 4);           // worked: not listed
    holder(6002, QStringLiteral("AA1A"), 5, 1002);     // a Gemini holder
    // This book is kept by holder, not by county: a row with the holder's Call ID is what marks
    // N2NN as worked.
    db().exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) VALUES (6001, 1)"));

    needs(Polaris);
    ASSERT_EQ(presenter.count, 1);
    EXPECT_EQ(presenter.shown->name, QStringLiteral("DRNeedsPolarisOrGemini"));
    const QList<QStringList> rows = needsRows();
    // Holders go seven to a row, unlike the four of slot labels. The eight K calls therefore take
    // a row of seven and a row of one, and W starts its own. The first letter stands in the State
    // ID column.
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows.at(0).size(), 8);
    EXPECT_EQ(rows.at(0).first(), QStringLiteral("K"));
    EXPECT_EQ(rows.at(0).at(1), QStringLiteral("K0AA      10"));
    EXPECT_EQ(rows.at(1), (QStringList{QStringLiteral("K"), QStringLiteral("K7AA      17")}));
    EXPECT_EQ(rows.at(2), (QStringList{QStringLiteral("W"), QStringLiteral("W9ZZ       3")}));
    EXPECT_EQ(tableRows(QStringLiteral("[Temp - Needs]")).first().value(QStringLiteral("County Count")).toInt(), 0);

    // The file: four to a line under a heading per letter; the chat file one to a line.
    const QString file = QStringLiteral("K1ABC - Needs - (Wkd 1 Star) - Polaris.txt");
    t.prompt().expectTell(file);
    needs(Polaris, ToFile);
    QStringList lines = fileLines(file);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == QLatin1String("K County Count = 0"); }));
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == QLatin1String("W Count = 0"); }));
    // The heading's total covers the letter, not the table row: the eight K holders are spread
    // over two rows of [Temp - Needs].
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& l) { return l.trimmed() == QLatin1String("K Needed Count = 8"); }));
    // An entry is 12 characters wide, and the gaps of 5, 6 and 6 make the first column 17 wide and
    // the next two 18. The whole line must match, so nothing may follow the fourth entry.
    EXPECT_TRUE(lines.contains(QStringLiteral("K0AA      10") + QString(5, QLatin1Char(' ')) + QStringLiteral("K1AA      11") + QString(6, QLatin1Char(' ')) +
                                QStringLiteral("K2AA      12") + QString(6, QLatin1Char(' ')) + QStringLiteral("K3AA      13")))
        << lines.join(QLatin1Char('\n')).toStdString();
    const QString chat = QStringLiteral("K1ABC - Needs - (Wkd 1 Star) - Polaris - ZELOR Format.txt");
    t.prompt().expectTell(chat);
    needs(Polaris, Chat);
    lines = fileLines(chat);
    // The entries begin at index 1 and number nine, the eight K calls and then W9ZZ.
    EXPECT_EQ(lines.mid(1, 9).size(), 9);
    EXPECT_EQ(lines.at(1), QStringLiteral("K0AA      10"));
    EXPECT_EQ(lines.at(9), QStringLiteral("W9ZZ       3"));

    // Every holder worked: nothing to list.
    db().exec(QStringLiteral("INSERT INTO [Book - (Wkd 1 Star) - Polaris] ([Call ID], [QSO ID]) SELECT [Call ID], [Call ID] FROM [Worked all Counties] "
                             "WHERE [Award ID] = 1001 AND [Call ID] <> 6001"));
    presenter.count = 0;
    t.prompt().expectTell(QStringLiteral("No needed counties for (Wkd 1 Star) - Polaris!"));
    needs(Polaris);
    EXPECT_EQ(presenter.count, 0);
}

namespace {

// A progress panel whose Cancel is pressed once, when the given row is written.
class CancelOnceProgress : public NullProgressReporter
{
public:
    explicit CancelOnceProgress(qint64 atRow)
        : m_at(atRow)
    {
    }
    void setProgressValue(qint64 value) override
    {
        // The base class gets the value first, so its own record stays right. The test is for
        // equality, not "at least", so that after the user answers No the later rows do not ask
        // again.
        NullProgressReporter::setProgressValue(value);
        if (value == m_at)
            requestCancel();
    }

private:
    qint64 m_at;
};

// The order matters twice: a pick's position decides its column, Book 1 to Book 6, and the index
// into CrossCase::rows. The space in front of "20 Meters" is part of the book's name, which is why
// its table name has two spaces after the dash.
const QStringList SixBooks{QStringLiteral("5 Band"), QStringLiteral("5 Star"), QStringLiteral("USA-PA"), QStringLiteral("YL/OM"),
                           QStringLiteral("BINGO - Cinco"), QStringLiteral(" 20 Meters")};

class CrossReference : public SlotNeedsReport
{
protected:
    // A test passes its own context only when it needs a different progress reporter; otherwise
    // the fixture's context is used. The result is false when the run was cancelled or a book was
    // refused.
    bool crossReference(const QString& state, const QStringList& books = SixBooks, ReportContext* in = nullptr)
    {
        clsReport report(session(), presenter);
        return report.CreateNeedsCrossReferenceTempTable(in ? *in : context, state, books);
    }
    // The county's row: its book columns 1 to 10 ("-" for Null); empty when not listed.
    QStringList rowOf(const QString& county)
    {
        for (const auto& row : tableRows(QStringLiteral("[Temp - Needs - Cross Reference]"))) {
            if (row.value(QStringLiteral("County")).toString() != county)
                continue;
            QStringList cells;
            for (int n = 1; n <= 10; ++n) {
                // A Null cell means nothing is needed in that book. Writing it as "-" keeps it
                // apart from an empty text, which would show as a blank between the bars.
                const QVariant v = row.value(QStringLiteral("Book %1").arg(n));
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            }
            return cells;
        }
        return {};
    }
    int rowCount() { return int(tableRows(QStringLiteral("[Temp - Needs - Cross Reference]")).size()); }
};

// O'Brien's rows in the six picked books (an empty list: no row) and what the cross-reference
// then says of him.
struct CrossCase
{
    const char* name;
    // The index follows SixBooks. A shorter outer list leaves the remaining books without a row
    // for him.
    QList<QVariantList> rows; // 5 Band, 5 Star, USA-PA, YL/OM, BINGO - Cinco, 20 Meters ({-1}: self credit)
    bool ownBands = false;    // 160, 80, 40, 20, 15
    const char* texts;        // his six columns joined by "|" ("-" for Null); nullptr: no row
};

class CrossReferenceTexts : public CrossReference, public ::testing::WithParamInterface<CrossCase>
{
};

// One filled list for each pick, in the order of SixBooks. The single -1 is enough for 20 Meters,
// which takes one credit and has no slots.
const QList<QVariantList> EveryPickComplete{{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4}, {1, 2}, {1, 2, 3, 4, 5}, {-1}};

} // namespace

TEST_P(CrossReferenceTexts, WhatEachPickStillNeeds)
{
    const CrossCase c = GetParam();
    if (c.ownBands)
        setFiveBands({QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("20"), QStringLiteral("15")});
    for (int b = 0; b < c.rows.size(); ++b) {
        if (c.rows.at(b).isEmpty())
            continue;
        // Index 5 is 20 Meters, a book with one credit per county, so it is filled through
        // credit() by table name and not through fillSlots().
        if (b == 5)
            credit(QStringLiteral("Book -  20 Meters"), Ids::IaOBrien, c.rows.at(b).first().toInt());
        else
            fillSlots(SixBooks.at(b), Ids::IaOBrien, c.rows.at(b));
    }
    ASSERT_TRUE(crossReference(QStringLiteral("IA")));
    const QStringList row = rowOf(QStringLiteral("O'Brien"));
    if (!c.texts) {
        EXPECT_TRUE(row.isEmpty()) << row.join(QLatin1Char('|')).toStdString();
    } else {
        EXPECT_EQ(row.mid(0, 6).join(QLatin1Char('|')), QLatin1String(c.texts));
        // Six picks fill six of the ten book columns; the last four must stay Null.
        EXPECT_EQ(row.mid(6), QStringList(4, QStringLiteral("-")));
    }
    // Osceola, credited nowhere, needs everything.
    EXPECT_EQ(rowOf(QStringLiteral("Osceola")).mid(0, 6).join(QLatin1Char('|')), QStringLiteral("All|5 Stars|A K N W|Need|5 Credits|Need"));
}

// In SomeSlots the bands are 160,80,40,20,15 with the first filled, leaving "80 40 20 15"; four
// stars leave "1 Star" and two Cinco slots "3 Credits". With no band filled the text is "All". In
// SelfCreditsFill the stars {-1, 2, Null, 4} count only the two before the gap, hence "3 Stars".
// YL/OM says "Need" until both slots are filled. A county complete in each pick gets no row.
INSTANTIATE_TEST_SUITE_P(
    CrossReference, CrossReferenceTexts,
    ::testing::Values(CrossCase{"NoCredit", {}, false, "All|5 Stars|A K N W|Need|5 Credits|Need"},
                      CrossCase{"SomeSlots", {{1}, {1, 2, 3, 4}, {1}, {}, {1, 2}, {}}, true, "80 40 20 15|1 Star|K N W|Need|3 Credits|Need"},
                      CrossCase{"SelfCreditsFill", {{}, {-1, 2, QVariant(), 4}, {-1, 0, 3, 4}, {1, QVariant()}, {}, {}}, false,
                                "All|3 Stars|K|Need|5 Credits|Need"},
                      CrossCase{"CompleteCincoIsEmpty", {{1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}, {1, 2, 3, 4}, {}, {1, 2, 3, 4, 5}, {-1}}, false,
                                "-|-|-|Need|-|-"},
                      CrossCase{"CompleteInEveryPick", EveryPickComplete, false, nullptr}),
    [](const ::testing::TestParamInfo<CrossCase>& info) { return std::string(info.param.name); });

TEST_F(CrossReference, StateChoiceAndTheRowsColumns)
{
    struct Case
    {
        const char* state;
        int rows;
    };
    // The state is matched without regard to case, and "all" in either case means every state. ZZ
    // and the text with quotes are taken whole as a state ID, so they list nothing; the call still
    // returns true, as an empty result is not a failure.
    for (const Case& c : {Case{"all", 9}, Case{"ALL", 9}, Case{"va", 2}, Case{"ZZ", 0}, Case{"IA' OR 'A'='A", 0}}) {
        SCOPED_TRACE(c.state);
        EXPECT_TRUE(crossReference(QLatin1String(c.state), {QStringLiteral("USA-PA"), QStringLiteral(" 20 Meters")}));
        EXPECT_EQ(rowCount(), c.rows);
    }
    crossReference(QStringLiteral("IA"), {QStringLiteral("USA-PA"), QStringLiteral(" 20 Meters")});
    const auto rows = tableRows(QStringLiteral("[Temp - Needs - Cross Reference]"));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("State")).toString(), QStringLiteral("Iowa"));
    EXPECT_EQ(rows.at(0).value(QStringLiteral("State ID")).toString(), QStringLiteral("IA"));
    // Iowa's full number of counties, not the two that this test's county list holds for it.
    EXPECT_EQ(rows.at(0).value(QStringLiteral("County Count")).toInt(), 99);
}

TEST_F(CrossReference, CancelAsksAndNoGoesOn)
{
    // Answering No carries on to all nine rows. Answering Yes returns false and keeps the two rows
    // already written, so a caller must not take a filled table for a finished one. The second
    // pass also shows that a run first clears the nine rows of the one before.
    for (const Prompt::Answer answer : {Prompt::No, Prompt::Yes}) {
        CancelOnceProgress cancelling(2);
        FixedReportContext cancelContext(cancelling);
        t.prompt().expectAsk(QStringLiteral("Are you sure you want to cancel??"), answer);
        const bool done = crossReference(QStringLiteral("All"), SixBooks, &cancelContext);
        EXPECT_EQ(done, answer == Prompt::No);
        EXPECT_EQ(rowCount(), answer == Prompt::No ? 9 : 2);
    }
}

TEST_F(CrossReference, ABookNotKeptByCountyIsRefused)
{
    // The refusal names the book that cannot be combined, although the USA-PA before it is a valid
    // pick.
    t.prompt().expectTell(QStringLiteral("You cannot multiselect: Xmitted Counties - MD"));
    EXPECT_FALSE(crossReference(QStringLiteral("All"), {QStringLiteral("USA-PA"), QStringLiteral("Xmitted Counties - MD")}));
    t.prompt().expectTell(QStringLiteral("You cannot multiselect: Xmitted Counties - RAS"));
    EXPECT_FALSE(crossReference(QStringLiteral("All"), {QStringLiteral("USA-PA"), QStringLiteral("Xmitted Counties - RAS")}));
    // A book that is listed but has no table is reported with a different message and also makes
    // the call return false.
    db().exec(QStringLiteral("DROP TABLE [Book - YL/OM]"));
    t.prompt().expectTell(QStringLiteral("There is an error in the Book: 'YL/OM'"));
    EXPECT_FALSE(crossReference(QStringLiteral("All"), {QStringLiteral("USA-PA"), QStringLiteral("YL/OM")}));
}

} // namespace slot_needs_report_test
