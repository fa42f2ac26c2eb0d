// SPDX-License-Identifier: GPL-3.0-or-later
#include "DirectoryFixture.h"
#include "directory/CountyHunterEditor.h"
#include "directory/DirectoryLists.h"
#include "directory/DirectoryLoad.h"
#include "directory/DirectoryStations.h"
#include "directory/clsCountyHunter.h"
#include "core/GridRules.h"
#include "support/ScriptedPrompt.h"

#include <map>
#include <numeric>

namespace county_hunter_editor_test {

using Fields = CountyHunterEditor::Fields;

namespace {

// The small set with W4REAL (4400), once K1OLD, and Bob (W2DEF) keeping his e-mail private.
class CountyHunterEditorTest : public DirectoryTest
{
protected:
    // Bob's private e-mail, W4REAL's previous call and Carol's silent key date must be in the
    // tables before load(), since the directory is read from them.
    void SetUp() override
    {
        DirectoryTest::SetUp();
        addStation(4400, QStringLiteral("W4REAL"), QStringLiteral("Real"));
        exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (4400, 'K1OLD')"));
        exec(QStringLiteral("UPDATE [County Hunters] SET [E Mail Address] = 'bob@example.org', [Private Email] = 1, "
                            "[Phone Number] = 6055550100 WHERE [Call ID] = 1500"));
        exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (3000, '2019-12-31')"));
        load();
    }
    // Reads stations and previous calls anew. A test that writes rows after SetUp has to call it
    // again, or the directory keeps showing the old values.
    void load()
    {
        CountyHunters::GetAll(session());
        CountyHunters::GetPrevious(session());
    }
    // Reads the table itself and not the loaded directory, so a check tells what Save really
    // wrote. The column name is set into the text because SQL cannot bind a name; the ID is bound.
    QVariant stored(const QString& column, qint64 callId)
    {
        return common().scalar(QStringLiteral("SELECT [%1] FROM [County Hunters] WHERE [Call ID] = ?").arg(column), {callId});
    }
    // The fields as the Call Edit frame shows the station of the call.
    Fields shown(const QString& call)
    {
        // Phones, country and middle initial stay empty unless the test fills them. A private
        // e-mail comes back as the word "Private", just as the operator sees it, and that word
        // must not be saved as an address.
        const clsCountyHunter& e = directory().Item(call);
        Fields f;
        f.call = call;
        f.firstName = e.FirstName();
        f.lastName = e.LastName();
        f.city = e.City();
        f.state = e.State();
        f.homeCounty = e.HomeCounty();
        f.email = e.EmailAddress();
        f.bigRig = e.IsBigRig();
        f.yl = e.IsYl();
        return f;
    }

    CountyHunterEditor editor{session()};
};

} // namespace

TEST_F(CountyHunterEditorTest, ACallInTheDirectoryOrAnEarlierCallCannotBeAdded)
{
    // The refusals differ: a present call is only named, whereas a previous call also names the
    // station that once held it. The typed "k1old" appears in capitals.
    EXPECT_EQ(editor.NewCallRefusal(QStringLiteral("K1ABC")), QStringLiteral("Call: K1ABC Already exists!"));
    EXPECT_EQ(editor.NewCallRefusal(QStringLiteral("k1old")),
              QStringLiteral("Call: K1OLD Already exists as a Previous Call for\r\nW4REAL ! "));
    EXPECT_EQ(editor.NewCallRefusal(QStringLiteral("K9NEW")), std::nullopt);

    // The set's KD4XYZ holds 100000: the next added station gets 100001.
    const qint64 next = editor.NextCallId();
    EXPECT_EQ(next, 100001);
    Fields f;
    f.call = QStringLiteral("k9new");
    f.firstName = QStringLiteral("Ned");
    f.phone = QStringLiteral("555 123-4567");
    t.prompt().expectTell(QStringLiteral("Call: K9NEW has been added!"));
    EXPECT_TRUE(editor.Save(true, next, f));
    // Found without another load(): Save puts the new station into the directory as well as into
    // the table, with its call in capitals.
    EXPECT_EQ(directory().Item(QStringLiteral("K9NEW")).CallID(), 100001);
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 100001).toLongLong(), 5551234567);
}

TEST_F(CountyHunterEditorTest, AChangeStoresThePhoneAsDigitsAndLeavesAPrivateEmail)
{
    Fields f = shown(QStringLiteral("W2DEF"));
    // If the form did not show "Private" here, the later check that the stored address survived
    // would prove nothing.
    ASSERT_EQ(f.email, QStringLiteral("Private"));
    f.firstName = QStringLiteral("Robert");
    f.phone = QStringLiteral("555-123.4567");
    f.phoneCell = QStringLiteral("555 999 0000");
    // "usa" marks a domestic station, so Address DX is expected to stay empty, whatever the case
    // it was typed in.
    f.country = QStringLiteral("usa");
    f.middleInitial = QStringLiteral("q");
    t.prompt().expectTell(QStringLiteral("County Hunter: W2DEF has been updated."));
    EXPECT_TRUE(editor.Save(false, 1500, f));
    EXPECT_EQ(stored(QStringLiteral("First Name"), 1500).toString(), QStringLiteral("Robert"));
    EXPECT_EQ(stored(QStringLiteral("Middle Initial"), 1500).toString(), QStringLiteral("Q"));
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 1500).toLongLong(), 5551234567);
    // The form held only the word "Private", so the stored address must be kept.
    EXPECT_EQ(stored(QStringLiteral("E Mail Address"), 1500).toString(), QStringLiteral("bob@example.org"));
    EXPECT_EQ(stored(QStringLiteral("Address DX"), 1500).toString(), QString());
    // The cell number is kept in a table of its own, one row for each phone type, again as digits
    // without blanks.
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT [Phone Number] FROM [Additional Phones] WHERE [Call ID] = 1500 AND [Phone Type] = 'Cell'"))
                  .toLongLong(),
              5559990000);
}

TEST_F(CountyHunterEditorTest, APhoneThatIsNoNumberStopsTheSave)
{
    const struct {
        const char* phone;
        const char* cell;
        const char* work;
        // The message expected, or nullptr where the phones are accepted.
        const char* refusal;
    } cases[] = {
        {"555-CALL", "", "", "Invalid Phone Number: 555-CALL"},
        {"Private", "Private", "", "Invalid Phone Number: Private"},
        {"", "", "555-12x4", "Invalid Phone Number: 555-12x4"},
        {"Private", "555.1234", " ", nullptr},
    };
    // Each row leaves one thing to find. "Private" is allowed as the main phone, but the second
    // row shows that it is refused as a cell number. The last row passes with dots between the
    // digits and with a work number of blanks only.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        Fields f;
        f.phone = QLatin1String(c.phone);
        f.phoneCell = QLatin1String(c.cell);
        f.phoneWork = QLatin1String(c.work);
        const std::optional<QString> refusal = CountyHunterEditor::PhoneRefusal(f);
        EXPECT_EQ(refusal, c.refusal ? std::optional<QString>(QLatin1String(c.refusal)) : std::nullopt);
    }

    Fields f = shown(QStringLiteral("W2DEF"));
    f.firstName = QStringLiteral("Robert");
    f.phone = QStringLiteral("555-CALL");
    t.prompt().expectTell(QStringLiteral("Invalid Phone Number: 555-CALL"));
    EXPECT_FALSE(editor.Save(false, 1500, f));
    // The first name was valid and still was not stored: the phones are checked before anything is
    // written, so a refused save changes nothing.
    EXPECT_EQ(stored(QStringLiteral("First Name"), 1500).toString(), QStringLiteral("Bob"));
    EXPECT_EQ(stored(QStringLiteral("Phone Number"), 1500).toLongLong(), 6055550100);
}

TEST_F(CountyHunterEditorTest, GridRowsShowOldCallsAndPrivateDataAndSortableSilentKeyDates)
{
    const QList<QStringList> rows = editor.AllCallsRows();
    EXPECT_EQ(rows.size(), directory().Count() - 1) << "every entry but the placeholder";
    // Returns an empty list when no row has the key. That is why each use is followed by an ASSERT
    // on the size before a cell is read.
    const auto rowOfKey = [&](const QString& key) {
        for (const QStringList& r : rows)
            if (r[CountyHunterEditor::ColCallKey] == key)
                return r;
        return QStringList();
    };
    // The key carries a suffix, K1OLD_1, that sets a previous call apart, while the call column
    // shows the plain K1OLD. The ID is that of the present station, padded to six digits so that
    // sorting it as text gives the order of the numbers.
    const QStringList old = rowOfKey(QStringLiteral("K1OLD_1"));
    ASSERT_EQ(old.size(), CountyHunterEditor::ColumnCount);
    EXPECT_EQ(old[CountyHunterEditor::ColCall], QStringLiteral("K1OLD"));
    EXPECT_EQ(old[CountyHunterEditor::ColCallId], QStringLiteral("004400"));
    const QStringList bob = rowOfKey(QStringLiteral("W2DEF"));
    ASSERT_EQ(bob.size(), CountyHunterEditor::ColumnCount);
    EXPECT_EQ(bob[CountyHunterEditor::ColEmail], QStringLiteral("Private"));
    // Only Bob's e-mail is private, so his phone number is shown with its dashes.
    EXPECT_EQ(bob[CountyHunterEditor::ColPhone], QStringLiteral("605-555-0100"));
    const QStringList carol = rowOfKey(QStringLiteral("N3GHI"));
    ASSERT_EQ(carol.size(), CountyHunterEditor::ColumnCount);
    // Year first, then month and day, so that sorting the texts sorts the dates.
    EXPECT_EQ(carol[CountyHunterEditor::ColSkDateSorted], QStringLiteral("2019/12/31"));

    // A list of the search keeps the stored values in its entries; the rows still say "Private".
    CountyHunters::GetByState(session(), QStringLiteral("SD"));
    // Without this flag the loop would pass even if Bob were missing from the list.
    bool seen = false;
    for (const QStringList& r : editor.SearchListRows()) {
        if (r[CountyHunterEditor::ColCall] == QLatin1String("W2DEF")) {
            seen = true;
            EXPECT_EQ(r[CountyHunterEditor::ColEmail], QStringLiteral("Private"));
        }
    }
    EXPECT_TRUE(seen);
}

// The directory's stations are listed from its load until their records are made: every cell
// reads as the made record shows it, for stored values of every odd kind, and a record already
// made (and changed) is the one listed.
TEST_F(CountyHunterEditorTest, StationsListedFromTheLoadShowWhatTheirRecordsShow)
{
    struct Case
    {
        int callId;
        const char* call;
        const char* set; // the stored values, as SQL assignments
    };
    // Each station tries another kind of stored value: NULLs, empty texts, letters beyond ASCII,
    // foreign addresses, the word "private" typed as an address, the private flags, and numbers
    // that are negative, too long or stored as dashed text.
    const Case cases[] = {
        {5001, "W5NUL", "[First Name] = NULL, [Last Name] = NULL, [Address] = NULL, [City] = NULL, [State] = NULL, [Zip] = NULL, "
                        "[Home County] = NULL, [E Mail Address] = NULL, [Phone Number] = NULL"},
        {5002, "W5EMP", "[First Name] = '', [Last Name] = '', [Address] = '', [City] = '', [State] = '', [Zip] = '', "
                        "[Home County] = '', [E Mail Address] = '', [Phone Number] = 0"},
        {5003, "W5UNI", "[First Name] = 'Jörg', [Last Name] = 'Ðaković', [Address] = 'Straße 5', [City] = 'Köln', "
                        "[E Mail Address] = 'jörg@example.org', [Phone Number] = -5"},
        {5004, "W5DX", "[Address DX] = 'Canada', [Home County] = 'Ontario', [Phone Number] = 12345678901"},
        {5005, "W5PRV", "[E Mail Address] = '  private ', [Phone Number] = '605-555-0100'"},
        {5006, "W5PFL", "[E Mail Address] = 'flagged@example.org', [Private Email] = 1, [Private Phone] = 1, [Phone Number] = 6055550100"},
        {5007, "W5SK", "[E Mail Address] = 'Privately@example.org', [Phone Number] = 1"},
        {5008, "w5low", "[Zip] = '  12345  ', [Last Name] = 'A\tB'"},
        {5009, "W5FOR", "[Address DX] = 'Japan', [Home County] = 'Tokyo', [State] = 'TK'"},
    };
    for (const Case& c : cases) {
        addStation(c.callId, QString::fromUtf8(c.call), QStringLiteral("Name"));
        // The assignments are part of the SQL text, since a bound value could not carry column
        // names; they replace the first name addStation gave where they set one.
        exec(QStringLiteral("UPDATE [County Hunters] SET %1 WHERE [Call ID] = ?").arg(QString::fromUtf8(c.set)), {c.callId});
    }
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (5007, '2000-01-01')"));
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (5001, '2021-02-03')"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (5003, 'K5ÖLD')"));
    load();
    // Records made before the list: one through its entry, one through the load alone; both
    // changed since.
    directory().Item(QStringLiteral("W5EMP")).setLastName(QStringLiteral("Changed"));
    const auto loaded = state().loadedStations();
    // This makes the record through the loaded stations, without touching the directory's entry.
    // The listing must find it all the same and show the changed city.
    loaded->record(loaded->rowOfCallId(5004))->setCity(QStringLiteral("Changed too"));

    using Station = CountyHunterEditor::ListedStation;
    // Turns a list into texts by key, so that two lists can be compared cell by cell, and checks
    // on the way that CellSize, which the grid uses for its widths, agrees with the length of each
    // text.
    const auto rowsOf = [](const std::vector<Station>& stations) {
        std::map<QString, QStringList> rows;
        for (const Station& station : stations) {
            QStringList cells;
            for (int column = 0; column < CountyHunterEditor::ColumnCount; ++column) {
                cells << CountyHunterEditor::CellText(station, column);
                EXPECT_EQ(CountyHunterEditor::CellSize(station, column), cells.last().size())
                    << CountyHunterEditor::KeyOf(station).toString().toStdString() << " column " << column;
            }
            rows[CountyHunterEditor::KeyOf(station).toString()] = cells;
        }
        return rows;
    };
    const std::vector<Station> fromLoad = editor.AllCallsList();
    std::map<QString, bool> made;
    // A station without an entry is still read from the load; one with an entry is read from its
    // record.
    for (const Station& station : fromLoad)
        made[CountyHunterEditor::KeyOf(station).toString()] = bool(station.entry);
    for (const char* key : {"W5NUL", "W5UNI", "W5PRV", "W5PFL", "W5SK", "w5low", "W5FOR", "K5\u00d6LD_1"})
        EXPECT_FALSE(made.at(QString::fromUtf8(key))) << key << " is read from the load";
    EXPECT_TRUE(made.at(QStringLiteral("W5EMP")));
    EXPECT_TRUE(made.at(QStringLiteral("W5DX")));
    // The texts have to be taken now: the loop below makes every record, and the cells could then
    // no longer be shown to come from the load.
    const std::map<QString, QStringList> listed = rowsOf(fromLoad);

    // Just going through the directory makes the record of each station it passes.
    for (const auto& entry : directory())
        ASSERT_TRUE(entry); // every record made
    const std::vector<Station> fromRecords = editor.AllCallsList();
    for (const Station& station : fromRecords)
        EXPECT_TRUE(station.entry) << CountyHunterEditor::KeyOf(station).toString().toStdString();
    // The heart of the test: every cell reads the same from the load and from the made record.
    EXPECT_EQ(listed, rowsOf(fromRecords));

    std::vector<int> columns(CountyHunterEditor::ColumnCount);
    std::iota(columns.begin(), columns.end(), 0);
    // Widths and sort order are worked out separately from the texts, so both are compared for the
    // two ways of reading as well.
    EXPECT_EQ(CountyHunterEditor::LongestCells(fromLoad, columns), CountyHunterEditor::LongestCells(fromRecords, columns));
    EXPECT_EQ(CountyHunterEditor::KeyOrder(fromLoad), CountyHunterEditor::KeyOrder(fromRecords));

    // What the odd values come to.
    const auto cell = [&](const char* key, int column) { return listed.at(QString::fromUtf8(key)).at(column); };
    EXPECT_EQ(cell("W5EMP", CountyHunterEditor::ColLastName), QStringLiteral("Changed"));
    EXPECT_EQ(cell("W5DX", CountyHunterEditor::ColCity), QStringLiteral("Changed too"));
    // A station with a foreign address has no home county, so the stored "Ontario" is shown as
    // "None".
    EXPECT_EQ(cell("W5DX", CountyHunterEditor::ColHomeCounty), QStringLiteral("None"));
    EXPECT_EQ(cell("W5FOR", CountyHunterEditor::ColHomeCounty), QStringLiteral("None"));
    // The stored text is "  private ": blanks around it and its case do not count.
    EXPECT_EQ(cell("W5PRV", CountyHunterEditor::ColEmail), QStringLiteral("Private"));
    // The number was stored as dashed text rather than as digits, and it is shown as empty.
    EXPECT_EQ(cell("W5PRV", CountyHunterEditor::ColPhone), QString());
    EXPECT_EQ(cell("W5PFL", CountyHunterEditor::ColEmail), QStringLiteral("Private"));
    EXPECT_EQ(cell("W5PFL", CountyHunterEditor::ColPhone), QStringLiteral("Private"));
    // Only the whole word makes an address private; one that merely begins with it is shown.
    EXPECT_EQ(cell("W5SK", CountyHunterEditor::ColEmail), QStringLiteral("Privately@example.org"));
    // The silent key date 2000-01-01 is shown as "Unknown", not as a date.
    EXPECT_EQ(cell("W5SK", CountyHunterEditor::ColSkDate), QStringLiteral("Unknown"));
    EXPECT_EQ(cell("W5NUL", CountyHunterEditor::ColSkDateSorted), QStringLiteral("2021/02/03"));
    EXPECT_EQ(cell("W5UNI", CountyHunterEditor::ColFirstName), QStringLiteral("Jörg"));
    EXPECT_EQ(cell("K5ÖLD_1", CountyHunterEditor::ColCall), QStringLiteral("K5ÖLD"));
    // The row of a previous call takes its other cells from the station that held it, here 5003.
    EXPECT_EQ(cell("K5ÖLD_1", CountyHunterEditor::ColCallId), QStringLiteral("005003"));
    EXPECT_EQ(cell("K5ÖLD_1", CountyHunterEditor::ColAddress), QStringLiteral("Straße 5"));
}

// The whole directory's listing measures each station as it is listed: the longest cells and
// the order of the keys are those the listed stations' own texts give, whether a station is read
// from the load or from its record, on texts of every odd length and kind.
TEST_F(CountyHunterEditorTest, TheWholeDirectoryIsListedMeasuredAndOrderedAsItsTextsAre)
{
    // 200 digits and " Long Road" make 210 characters, longer than any other address in the test.
    const QString longAddress = QStringLiteral("%1 Long Road").arg(QString(200, QLatin1Char('9')));
    struct Case
    {
        int callId;
        const char* call;
        const char* set; // the stored values, as SQL assignments
    };
    const Case cases[] = {
        {6001, "w6low", "[Last Name] = 'Lowercase', [City] = 'Sioux Falls Longest City', [Zip] = '57104-0001'"},
        {6002, "W6UNI", "[First Name] = 'Jörg-Ðaković Ünïcødé', [Last Name] = 'Straße', [Home County] = 'Ünion'"},
        {6003, "W6ADR", "[Address] = ?, [E Mail Address] = 'someone.with.a.long.mail@example.org'"},
        {6004, "W6PRV", "[E Mail Address] = '   PRIVATE   ', [Phone Number] = 12345678901234"},
        {6005, "W6DX", "[Address DX] = 'Canada', [Home County] = 'Ontario Very Long County Name', [Phone Number] = -7"},
        {6006, "W6_1X", "[Last Name] = NULL, [City] = '', [Zip] = NULL, [E Mail Address] = ''"},
        {6007, "K6MADE", "[Last Name] = 'Short'"},
        {6008, "a6first", "[State] = 'SDX', [Phone Number] = 9"},
    };
    for (const Case& c : cases) {
        addStation(c.callId, QString::fromUtf8(c.call), QStringLiteral("N"));
        QVariantList values;
        // Only the set with the long address has a marker of its own. Its value must be bound
        // before the call ID, because its "?" comes first in the statement.
        if (QByteArray(c.set).contains('?'))
            values << longAddress;
        values << c.callId;
        exec(QStringLiteral("UPDATE [County Hunters] SET %1 WHERE [Call ID] = ?").arg(QString::fromUtf8(c.set)), values);
    }
    exec(QStringLiteral("INSERT INTO [Silent Keys] ([Call ID], [Silent Key Date]) VALUES (6007, '2000-01-01'), (6002, '2018-07-04')"));
    exec(QStringLiteral("INSERT INTO [Calls - Previous] ([Call ID], [Old Call]) VALUES (6002, 'W6ÖLD'), (6003, 'aa6old')"));
    load();
    // One record made and changed to hold the longest name: its record is what is listed.
    directory().Item(QStringLiteral("K6MADE")).setLastName(QStringLiteral("Changed To The Longest Last Name Of All"));

    std::vector<int> columns(CountyHunterEditor::ColumnCount);
    std::iota(columns.begin(), columns.end(), 0);
    // AllCallsListing measures and sorts while it lists; AllCallsList only lists. The test works
    // out the widths and the order from the second to check the first.
    const CountyHunterEditor::Listing listing = editor.AllCallsListing(columns);
    const std::vector<CountyHunterEditor::ListedStation> listed = editor.AllCallsList();

    // The same stations, in the same order, read the same way.
    ASSERT_EQ(listing.stations.size(), listed.size());
    QList<QStringList> keys;
    for (size_t r = 0; r < listed.size(); ++r) {
        for (int column = 0; column < CountyHunterEditor::ColumnCount; ++column)
            EXPECT_EQ(CountyHunterEditor::CellText(listing.stations[r], column), CountyHunterEditor::CellText(listed[r], column))
                << r << " column " << column;
        keys << QStringList{CountyHunterEditor::CellText(listed[r], CountyHunterEditor::ColCallKey)};
    }
    // The first of the longest texts of each column, and the order a click on the key's title
    // sorts the texts in.
    std::vector<int> longest;
    for (int column : columns) {
        // Starting at -1 makes the first row win even when all texts of a column are empty, and
        // the strict comparison keeps the first of several equally long ones.
        int first = -1;
        qsizetype size = -1;
        for (int r = 0; r < int(listed.size()); ++r) {
            const qsizetype cell = CountyHunterEditor::CellText(listed[size_t(r)], column).size();
            if (cell > size) {
                size = cell;
                first = r;
            }
        }
        longest.push_back(first);
    }
    EXPECT_EQ(listing.longest, longest);
    // The keys were collected as rows of a single column, so the grid's own sorting rule can be
    // asked for the order expected.
    const QList<int> sorted = GridRules::SortedRowOrder(keys, false);
    EXPECT_EQ(listing.order, std::vector<int>(sorted.begin(), sorted.end()));
    // Measuring a finished list afterwards must give the same as measuring it while it is made.
    const CountyHunterEditor::Listing separately = CountyHunterEditor::ListingOf(listed, columns);
    EXPECT_EQ(separately.longest, longest);
    EXPECT_EQ(separately.order, listing.order);

    // What the longest cells are.
    const auto longestText = [&](int column) {
        return CountyHunterEditor::CellText(listed[size_t(listing.longest[size_t(column)])], column);
    };
    EXPECT_EQ(longestText(CountyHunterEditor::ColAddress), longAddress);
    EXPECT_EQ(longestText(CountyHunterEditor::ColLastName), QStringLiteral("Changed To The Longest Last Name Of All"));
    EXPECT_EQ(longestText(CountyHunterEditor::ColFirstName), QStringLiteral("Jörg-Ðaković Ünïcødé"));
    // The stored county would be by far the longest, but the cell shows "None", so measuring the
    // stored value would make the column too wide.
    EXPECT_NE(longestText(CountyHunterEditor::ColHomeCounty), QStringLiteral("Ontario Very Long County Name")) << "a foreign station's is None";
    // The last four digits and the three before them are split off, and whatever is left stays in
    // front: 12345678901234 becomes 1234567-890-1234.
    EXPECT_EQ(longestText(CountyHunterEditor::ColPhone), QStringLiteral("1234567-890-1234"));
    EXPECT_EQ(longestText(CountyHunterEditor::ColEmail), QStringLiteral("someone.with.a.long.mail@example.org"));
}

// A cell's length as the grid widens its columns by it, and the order the list comes in, on
// stations made to try each way a cell is made and each way two keys compare.
TEST(CountyHunterEditorRows, CellSizesAreTheTextsLengthsAndKeysSortAsTheGridSortsThem)
{
    using Station = CountyHunterEditor::ListedStation;
    struct Case
    {
        const char* key;
        qint64 callId;
        const char* phone;
        const char* silentKey;
        bool privatePhone;
        bool privateEmail;
    };
    // The keys mix upper and lower case, underscores in different places and a letter beyond
    // ASCII, so each way two keys can compare occurs. The IDs run from one digit to seven, past
    // the six they are padded to.
    const Case cases[] = {
        {"w1abc", 12, "6055550100", "", false, false},   {"K1OLD_1", 4400, "0", "2019-12-31", false, true},
        {"W1ABD", 1234567, "12345678901", "Unknown", false, false}, {"Ä1X", 3, "555", "", true, false},
        {"a1x", 5, "", "", false, false},                 {"K1_1_1", 100000, "Private", "", false, false},
        {"k1old", 7, "-5", "", false, false},             {"_1", 8, "6055550100", "", true, true},
        // Phones as typed before they were kept as digits: a sign, blanks, leading zeros, more
        // digits than a number holds.
        {"N1A", 9, "+6055550100", "", false, false},      {"N1B", 10, " 6055550100 ", "", false, false},
        {"N1C", 11, "0006055550100", "", false, false},   {"N1D", 12, "1234567890123456789", "", false, false},
        {"N1E", 13, "99999999999999999999", "", false, false}, {"N1F", 14, "000000000000000000", "", false, false},
    };
    std::vector<Station> stations;
    for (const Case& c : cases) {
        // The records are made by hand, without a database, so they can hold phone texts and flag
        // combinations that a load might not give.
        auto entry = std::make_shared<clsCountyHunter>();
        entry->setCallID(c.callId);
        entry->setLastName(QStringLiteral("Name of %1").arg(c.callId));
        entry->setEmailAddress(QStringLiteral("someone@example.org"));
        entry->setPhoneNumber(QLatin1String(c.phone));
        entry->setSilentKeyDate(QLatin1String(c.silentKey));
        stations.push_back({entry, QString::fromUtf8(c.key), c.privatePhone, c.privateEmail});
    }
    QList<QStringList> keys;
    for (const Station& station : stations) {
        keys << QStringList{station.key};
        // CellSize has to agree with the text in every column, also where padding, dashes or
        // "Private" change the length of the stored value.
        for (int column = 0; column < CountyHunterEditor::ColumnCount; ++column)
            EXPECT_EQ(CountyHunterEditor::CellSize(station, column), CountyHunterEditor::CellText(station, column).size())
                << station.key.toStdString() << " column " << column;
    }
    const QList<int> sorted = GridRules::SortedRowOrder(keys, false);
    EXPECT_EQ(CountyHunterEditor::KeyOrder(stations), std::vector<int>(sorted.begin(), sorted.end()));

    // The first of the longest cells of each column, as measuring every text finds it.
    std::vector<int> columns(CountyHunterEditor::ColumnCount);
    std::iota(columns.begin(), columns.end(), 0);
    std::vector<int> longest;
    for (int column : columns) {
        int first = -1;
        for (int r = 0; r < int(stations.size()); ++r) {
            const auto size = [&](int at) { return CountyHunterEditor::CellText(stations[size_t(at)], column).size(); };
            // The first row is taken in any case, and a later one only if it is strictly longer,
            // so the first of equally long cells wins.
            if (first < 0 || size(r) > size(first))
                first = r;
        }
        longest.push_back(first);
    }
    EXPECT_EQ(CountyHunterEditor::LongestCells(stations, columns), longest);
    // An empty list has no longest cell: the answer is -1 for the column asked for, not an empty
    // result.
    EXPECT_EQ(CountyHunterEditor::LongestCells({}, {CountyHunterEditor::ColCall}), std::vector<int>{-1});

    // Runs already in order are merged; many short runs are sorted outright.
    std::vector<Station> many;
    // With 14 stations, i * 7 % 14 alternates between 0 and 7, so the keys run w1abc, _1, w1abc
    // and so on. No run in order is longer than two, and each key occurs a hundred times, so the
    // order among equal keys is tested too.
    for (int i = 0; i < 200; ++i)
        many.push_back(stations[size_t(i * 7 % int(stations.size()))]);
    // Emptied first, since the keys of the earlier list would otherwise be sorted along with the
    // new ones.
    keys.clear();
    for (const Station& station : many)
        keys << QStringList{station.key};
    const QList<int> manySorted = GridRules::SortedRowOrder(keys, false);
    EXPECT_EQ(CountyHunterEditor::KeyOrder(many), std::vector<int>(manySorted.begin(), manySorted.end()));
    std::vector<Station> runs;
    // Five copies of the sorted order make 70 stations in five runs, each already in order. Every
    // key now occurs at least five times, once in each run, so merging must also put equal keys in
    // the order the grid gives them.
    for (int run = 0; run < 5; ++run)
        for (int i : sorted)
            runs.push_back(stations[size_t(i)]);
    keys.clear();
    for (const Station& station : runs)
        keys << QStringList{station.key};
    const QList<int> runsSorted = GridRules::SortedRowOrder(keys, false);
    EXPECT_EQ(CountyHunterEditor::KeyOrder(runs), std::vector<int>(runsSorted.begin(), runsSorted.end()));
}

} // namespace county_hunter_editor_test
