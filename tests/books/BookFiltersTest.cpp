// SPDX-License-Identifier: GPL-3.0-or-later
#include "AwardBooksFixture.h"
#include "books/AwardWindows.h"
#include "books/BandModeFields.h"
#include "books/clsFilter.h"
#include "books/colFilters.h"
#include "books/screens/BandModeWidgets.h"
#include "core/CommonLookups.h"
#include "core/clsSettings.h"
#include "platform/SettingsStore.h"

#include <QComboBox>
#include <QLineEdit>
#include <QWidget>

namespace book_filters_test {

namespace {

// Follows a book's band and mode filter from the user's settings into the loaded collection, and
// from there to the book title and to the test whether a QSO fits a book. store() saves a filter
// for a call, load() builds the collections of the user and his team mate, and item() reads the
// result, so a test has to store before it loads. The last tests turn to the band, mode and
// frequency fields of a screen: SetBandModeTabStops works through the BandModeFields interface,
// first with a recording fake and then with real widgets.
class BookFiltersTest : public AwardBooksTest
{
protected:
    // Saves the two halves of a filter under the given call, which need not be the user's own: the
    // team mate test stores for W2DEF. The tests call load() afterwards to see the values in the
    // collection.
    void store(const QString& call, const QString& book, const QString& band, const QString& mode)
    {
        using Kind = clsSettings::FilterKind;
        session().userSettings().SaveBookFilter(call, book, Kind::Band, band);
        session().userSettings().SaveBookFilter(call, book, Kind::Mode, mode);
    }
    void load() { books().filter().LoadFilters(session()); }
    // Finds the book whatever its case. An unknown name throws std::out_of_range, so a typing
    // error in a test does not pass for a default filter.
    const clsFilter& item(const QString& book) { return books().filters().Item(book); }
};

// Shows which stored values survive loading. 40 Meters is stored as 20 and CW and comes back as 40
// and CW: the band is replaced, the mode kept. 5 Star is stored with the same values and loses
// both. Books without stored values get their defaults, which are not "All" throughout: USA -
// Digital has "Data (All)".
TEST_F(BookFiltersTest, ANewCallGetsEachBooksDefaultFilter)
{
    store(QStringLiteral("K1ABC"), QStringLiteral("40 Meters"), QStringLiteral("20"), QStringLiteral("CW"));
    store(QStringLiteral("K1ABC"), QStringLiteral("5 Star"), QStringLiteral("20"), QStringLiteral("CW"));
    store(QStringLiteral("K1ABC"), QStringLiteral("30 Meters"), QStringLiteral("All"), QStringLiteral("All"));
    load();

    struct Case
    {
        const char* book;
        const char* band;
        const char* mode;
    } cases[] = {
        {"USA - CA", "All", "All"},
        {"USA - Digital", "All", "Data (All)"},
        {"30 Meters", "30", "30M (All)"}, // a stored "All" becomes the 30 m group
        {"40 Meters", "40", "CW"},        // the band book's band is its name
        {"2 Meters", "2", "All"},
        {"70 CM", "70 CM", "All"},
        {"5 Star", "All", "All"},         // stored values do not count for 5 Star
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.book);
        EXPECT_EQ(item(QString::fromLatin1(c.book)).Band(), QString::fromLatin1(c.band));
        EXPECT_EQ(item(QString::fromLatin1(c.book)).Mode(), QString::fromLatin1(c.mode));
    }
    // There is no default for a book that is not in the list.
    EXPECT_THROW(books().filters().Item(QStringLiteral("No Such Book")), std::out_of_range);
}

// The title part begins with a blank so that it can follow the book's name directly. A band number
// gets " Meters" behind it, and "All" becomes "All Bands" or "All Modes".
TEST_F(BookFiltersTest, TheBookTitleShowsTheLoadedFilter)
{
    store(QStringLiteral("K1ABC"), QStringLiteral("USA - CA"), QStringLiteral("20"), QStringLiteral("CW"));
    load();
    QString book = QStringLiteral("USA - CA");
    EXPECT_EQ(GetBookTitle(book, books().filters()), QStringLiteral(" (20 Meters, CW)"));
    book = QStringLiteral("YL");
    EXPECT_EQ(GetBookTitle(book, books().filters()), QStringLiteral(" (All Bands, All Modes)"));
}

// Saving has two effects, checked one after the other: the loaded collection changes without
// another load(), and the settings hold the new values for a later reader.
TEST_F(BookFiltersTest, SavingAFilterStoresItAndUpdatesTheUsersCollection)
{
    load();
    clsFilter& f = books().filter();
    // The name is padded on purpose. The filter must be stored under the plain name, as the
    // lookups below use "usa - ca" and "USA - CA".
    f.setBook(QStringLiteral(" USA - CA "));
    f.setBand(QStringLiteral("15"));
    f.setMode(QStringLiteral("Phone (All)"));
    f.SaveFilterSettings(session());

    EXPECT_EQ(item(QStringLiteral("usa - ca")).Band(), QStringLiteral("15"));
    EXPECT_EQ(item(QStringLiteral("USA - CA")).Mode(), QStringLiteral("Phone (All)"));
    // A fresh object has none of the values set above, so what it shows after GetFilterSettings
    // was read back. The book must be set first, since it says whose settings to fetch.
    clsFilter reread;
    reread.setBook(QStringLiteral("USA - CA"));
    reread.GetFilterSettings(session());
    EXPECT_EQ(reread.Band(), QStringLiteral("15"));
    EXPECT_EQ(reread.Mode(), QStringLiteral("Phone (All)"));
}

// Gives the team mate a book of his own and a filter that differs from the user's, so a mix-up of
// the two logs or the two settings shows. The call and its ID are checked as well, because loading
// for the team mate must leave the session with the user.
TEST_F(BookFiltersTest, TheTeamMatesFiltersComeFromHisLogAndHisSettings)
{
    giveTeamMate(QStringLiteral("W2DEF"), Ids::BobCallId);
    session().logDb(QStringLiteral("W2DEF")).exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('Only His', 1, 1)"));
    store(QStringLiteral("W2DEF"), QStringLiteral("USA - CA"), QStringLiteral("17"), QStringLiteral("SSB"));
    load();

    // Stops the test here if there is no collection, since the next lines go through the pointer.
    ASSERT_NE(books().teamMateFilters(), nullptr);
    EXPECT_EQ(books().teamMateFilters()->Item(QStringLiteral("USA - CA")).Band(), QStringLiteral("17"));
    EXPECT_TRUE(books().teamMateFilters()->contains(QStringLiteral("Only His")));
    EXPECT_FALSE(books().filters().contains(QStringLiteral("Only His")));
    // His band 17 for the same book must not reach the user's filter.
    EXPECT_EQ(item(QStringLiteral("USA - CA")).Band(), QStringLiteral("All"));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(session().currentCallId(), Ids::AliceCallId);

    // The book is passed as a variable because the function changes it: the caption " (17 Meters,
    // SSB)" is cut off and the plain name is left for the caller.
    QString book = QStringLiteral("USA - CA (17 Meters, SSB)");
    EXPECT_TRUE(MatchesTeamMateBookFilter(session(), QStringLiteral("17"), QStringLiteral("SSB"), book));
    EXPECT_EQ(book, QStringLiteral("USA - CA"));
    // MatchesBookFilter looks at the user's filters, which do not have this book, and a book
    // without a filter matches nothing.
    EXPECT_FALSE(MatchesBookFilter(session(), QStringLiteral("17"), QStringLiteral("SSB"), QStringLiteral("Only His")));
}

// Both books are in the list and tracked, so it is their names that keep them out of the
// collection. The last check shows that without a team mate his collection is a null pointer, not
// an empty one.
TEST_F(BookFiltersTest, DxMobileAndSpecialHaveNoFilter)
{
    log().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('DX Mobile', 1, 1), ('Special', 1, 1)"));
    load();
    EXPECT_FALSE(books().filters().contains(QStringLiteral("DX Mobile")));
    EXPECT_FALSE(books().filters().contains(QStringLiteral("Special")));
    EXPECT_EQ(books().teamMateFilters(), nullptr);
}

TEST_F(BookFiltersTest, FilterMatch)
{
    // The order of the arguments is mode, band, book. In this line "20" is the band, which is why
    // the cases below accept CW and RTTY on 20 and refuse CW on 40.
    books().filters().Add(QStringLiteral("All"), QStringLiteral("20"), QStringLiteral("20 Only"));
    books().filters().Add(QStringLiteral("All"), QStringLiteral("All"), QStringLiteral("USA - CA"));
    books().filters().Add(QStringLiteral("Phone (All)"), QStringLiteral("All"), QStringLiteral("Phone Group"));
    struct Case
    {
        // The book may carry its caption and be in another case, as "20 ONLY (20 Meters, All
        // Modes)" does; the filter is still that of "20 Only".
        const char* book;
        const char* band;
        const char* mode;
        bool matches;
    } cases[] = {
        {"USA - CA (All Bands, All Modes)", "40", "CW", true}, // a caption behind the name
        {"20 Only", "20", "CW", true},
        {"20 Only", "20", "RTTY", true},
        {"20 Only", "40", "CW", false},
        {"20 ONLY (20 Meters, All Modes)", "20", "SSB", true},
        {"Phone Group", "20", "SSB", false}, // a mode group matches only its own text
        {"Phone Group", "20", "phone (all)", true},
        {"No Filter", "20", "CW", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.book) + " " + c.band + " " + c.mode);
        EXPECT_EQ(MatchesBookFilter(session(), QString::fromLatin1(c.band), QString::fromLatin1(c.mode), QString::fromLatin1(c.book)),
                  c.matches);
    }
    // Without a team mate nothing matches his filters.
    QString book = QStringLiteral("USA - CA");
    EXPECT_FALSE(MatchesTeamMateBookFilter(session(), QStringLiteral("20"), QStringLiteral("CW"), book));
}

// Holds the texts a test sets and records what SetBandModeTabStops does with the fields, so the
// rules can be tried without a screen.
class FakeFields : public BandModeFields
{
public:
    QString bandText() const override { return band; }
    QString modeText() const override { return mode; }
    // With no active field set, the answer is false for each one, as when the focus is somewhere
    // else.
    bool isActive(Field field) const override { return active && *active == field; }
    void setTabStop(Field field, bool on) override { stops[int(field)] = on; }
    void clearComboSelections() override { ++cleared; }
    void focusMode() override { modeFocused = true; }

    QString band;
    QString mode;
    std::optional<Field> active;
    // Indexed by the value of Field. The optional tells a field that was left alone from one whose
    // tab stop was switched off; a plain bool would show false for both.
    std::optional<bool> stops[3];
    int cleared = 0;
    bool modeFocused = false;
};

// The first half enters the tab order with the band active and the second leaves it with no active
// field. Band 20 with SSB is a valid pair, so leaving asks nothing and does not move the focus.
TEST_F(BookFiltersTest, TabOrderOfBandModeAndFrequency)
{
    using Field = BandModeFields::Field;
    FakeFields in;
    in.active = Field::Band;
    SetBandModeTabStops(session(), in, true);
    EXPECT_FALSE(in.stops[int(Field::Band)].has_value()); // the active control keeps its setting
    EXPECT_EQ(in.stops[int(Field::Mode)], true);
    EXPECT_EQ(in.stops[int(Field::Frequency)], true);
    EXPECT_EQ(in.cleared, 1);

    FakeFields out;
    out.band = QStringLiteral("20");
    out.mode = QStringLiteral("SSB");
    SetBandModeTabStops(session(), out, false);
    // An empty optional is not equal to false, so this also proves that the three stops were
    // really set.
    for (int f = 0; f < 3; ++f)
        EXPECT_EQ(out.stops[f], false);
    EXPECT_FALSE(out.modeFocused);
}

// Six modes are refused on 30 m, "ssb" among them, so case does not matter. The user gets a
// message and the focus goes back to the mode. CW then passes without either.
TEST_F(BookFiltersTest, LeavingTheTabOrderOn30MetersRefusesPhoneAndImageModes)
{
    for (const char* mode : {"SSB", "ssb", "AM", "FM", "SSTV", "ATV"}) {
        SCOPED_TRACE(mode);
        // A new object for each mode; a modeFocused left over from the round before would hide a
        // missing refusal.
        FakeFields out;
        out.band = QStringLiteral("30");
        out.mode = QString::fromLatin1(mode);
        // Announced before the call, because the message appears during it. The mode is repeated
        // as typed, so "ssb" stays in small letters.
        t.prompt().expectTell(QStringLiteral("Invalid Mode on 30 Meter Band \r\n") + out.mode);
        SetBandModeTabStops(session(), out, false);
        EXPECT_TRUE(out.modeFocused);
    }
    FakeFields cw;
    cw.band = QStringLiteral("30");
    cw.mode = QStringLiteral("CW");
    SetBandModeTabStops(session(), cw, false);
    EXPECT_FALSE(cw.modeFocused);
}

// Repeats the refusal with real widgets. Their object names are the link: a control renamed on a
// screen would no longer be found as band, mode or frequency. The children belong to the screen
// widget, which deletes them.
TEST_F(BookFiltersTest, ScreenFieldsAreFoundByName)
{
    QWidget screen;
    auto* band = new QComboBox(&screen);
    band->setObjectName(QStringLiteral("cmbBand"));
    band->addItems({QStringLiteral("20"), QStringLiteral("30")});
    band->setCurrentText(QStringLiteral("30"));
    auto* mode = new QComboBox(&screen);
    mode->setObjectName(QStringLiteral("cmbMode"));
    // Editable, because FM is entered as text and is not an item of the combo.
    mode->setEditable(true);
    mode->setEditText(QStringLiteral("FM"));
    auto* frequency = new QLineEdit(&screen);
    frequency->setObjectName(QStringLiteral("txtFrequency"));

    BandModeWidgets fields(screen);
    t.prompt().expectTell(QStringLiteral("Invalid Mode on 30 Meter Band"));
    SetBandModeTabStops(session(), fields, false);
    // Leaving the tab order means ClickFocus: the Tab key passes the field by, but the mouse can
    // still reach it. NoFocus would shut out both.
    EXPECT_EQ(band->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(frequency->focusPolicy(), Qt::ClickFocus);

    // The refusal put the focus on the mode; as the active control it keeps its setting.
    EXPECT_EQ(screen.focusWidget(), mode);
    // Now the mode is the active control. It keeps the ClickFocus of the call before, while the
    // other two return to StrongFocus, which takes Tab and mouse.
    SetBandModeTabStops(session(), fields, true);
    EXPECT_EQ(band->focusPolicy(), Qt::StrongFocus);
    EXPECT_EQ(mode->focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(frequency->focusPolicy(), Qt::StrongFocus);
}

} // namespace

} // namespace book_filters_test
