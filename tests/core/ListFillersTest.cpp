// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CommonValues.h"
#include "core/PickLists.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "core/screens/ScreenLookups.h"
#include "core/screens/clsPopulateCombo.h"
#include "core/screens/clsPopulateListBox.h"
#include "platform/SqliteDatabase.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"
#include "support/SmallLogTest.h"

#include <QComboBox>
#include <QListWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace list_fillers_test {

namespace {

using Ids = FixtureBuilder::Ids;

// Gives the item texts in display order, so a single comparison checks content, order and number
// of entries together.
QStringList entriesOf(const QComboBox& combo)
{
    QStringList entries;
    for (int i = 0; i < combo.count(); ++i)
        entries << combo.itemText(i);
    return entries;
}

// With selectedOnly the unselected rows are left out, so an empty result can mean either an empty
// box or a box with nothing selected.
QStringList entriesOf(const QListWidget& list, bool selectedOnly = false)
{
    QStringList entries;
    for (int i = 0; i < list.count(); ++i) {
        if (!selectedOnly || list.item(i)->isSelected())
            entries << list.item(i)->text();
    }
    return entries;
}

// A screen with the form name the fillers tell screens apart by.
struct Screen
{
    // The name goes on the parent widget because several fillers are handed only the combo, yet
    // their entries differ by form.
    explicit Screen(const QString& formName) { form.setObjectName(formName); }
    QComboBox* combo(const QString& name)
    {
        // The form owns the combo and deletes it, so the returned pointer is good only as long as
        // the Screen lives. The name matters as well: cmbHisCounty and cmbMyCounty, for instance,
        // are filled differently.
        auto* c = new QComboBox(&form);
        c->setObjectName(name);
        return c;
    }
    QWidget form;
};

// The small hand-made set, signed in as K1ABC.
class ListFillersTest : public SmallLogTest
{
protected:
    // Built from the session of the base class, which is constructed before this member.
    clsPopulateCombo fillers{t.session()};

    // Records the events-suppressed flag at every selection change the filling raises.
    void watch(QComboBox* combo)
    {
        // Call this before the filling that is to be recorded. The combo is the context object, so
        // the connection ends with it, and the captured fixture outlives the combos that a test
        // body creates.
        QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                         [this] { flagsSeen << session().eventsSuppressed(); });
    }
    // One flag for each index change, where false means a handler ran with events live. A check
    // for the absence of false also passes on an empty list, so a test that needs proof of a
    // change must check for entries too.
    QList<bool> flagsSeen;
};

TEST_F(ListFillersTest, StatesForAMobileWithAllPutAllFirstAndNoXX)
{
    Screen s(QStringLiteral("frmLogEntryMobile"));
    QComboBox* combo = s.combo(QStringLiteral("cmbHisState"));
    watch(combo);
    // IA is asked for and is in the list, but with these flags ALL ends up selected.
    fillers.State(combo, QStringLiteral("IA"), true, true, false);

    // DX is sorted in among the states, between AK and FL, while ALL stands ahead of the sorted
    // part.
    EXPECT_EQ(entriesOf(*combo), (QStringList{QStringLiteral("ALL"), QStringLiteral("AK"), QStringLiteral("DX"), QStringLiteral("FL"),
                                               QStringLiteral("IA"), QStringLiteral("MD"), QStringLiteral("SD"), QStringLiteral("VA")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("ALL"));
    // Without this check the next one would pass even if no selection change had been seen.
    ASSERT_FALSE(flagsSeen.isEmpty());
    EXPECT_FALSE(flagsSeen.contains(false)) << "a change handler ran while the list was filled";
    EXPECT_FALSE(session().eventsSuppressed());

    // The same combo is filled again, so the entries of the first call have to go: DX disappears
    // and XX comes in. The lower-case "va" still selects VA.
    fillers.State(combo, QStringLiteral("va"), false, false, true);
    EXPECT_FALSE(entriesOf(*combo).contains(QStringLiteral("DX")));
    EXPECT_TRUE(entriesOf(*combo).contains(QStringLiteral("XX")));
    EXPECT_EQ(combo->currentText(), QStringLiteral("VA"));

    // An empty wanted state must end with no selection. A QComboBox makes its first entry current
    // by itself when items go into an empty one, so the filler has to undo that.
    fillers.State(combo, QString(), false, false, false);
    EXPECT_EQ(combo->currentIndex(), -1);

    // This list spells its first entry "All", not "ALL" as in the combo, and holds neither DX nor
    // XX.
    EXPECT_EQ(PickLists::StatesOnly(session()),
              (QStringList{QStringLiteral("All"), QStringLiteral("AK"), QStringLiteral("FL"), QStringLiteral("IA"), QStringLiteral("MD"),
                           QStringLiteral("SD"), QStringLiteral("VA")}));
}

TEST_F(ListFillersTest, AFillerDuringAScreenLoadLeavesTheLoadsSuppressionOn)
{
    QComboBox combo;
    // Stands for a load already under way. The filler has to put back the value it found instead
    // of just switching suppression off, or the rest of the load would set off change handlers.
    session().setEventsSuppressed(true);
    fillers.Band(&combo, QStringLiteral("20"));
    EXPECT_TRUE(session().eventsSuppressed());
    session().setEventsSuppressed(false);
}

TEST_F(ListFillersTest, CountiesSelectByNameAndSetTheHisCountyText)
{
    Screen s(QStringLiteral("frmLogEntryFixed"));
    QComboBox* combo = s.combo(QStringLiteral("cmbHisCounty"));
    watch(combo);
    // Asks for four-character abbreviations. Counties without one are listed by their plain name.
    session().commonValues().countyNameLength = 4; // the shipped list has no abbreviations
    QString county = QStringLiteral("osceola");
    fillers.County(combo, QStringLiteral("IA"), county);

    EXPECT_EQ(entriesOf(*combo), (QStringList{QStringLiteral("O'Brien"), QStringLiteral("Osceola")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("Osceola"));
    // The item data carries the county ID, so code can identify the county without parsing the
    // text shown.
    EXPECT_EQ(combo->currentData().toLongLong(), Ids::IaOsceola);
    EXPECT_EQ(session().commonValues().hisCounty, QStringLiteral("Osceola"));
    EXPECT_FALSE(flagsSeen.contains(false));

    // The county argument is written back to: an empty one returns as "XXXXXX" and nothing is
    // selected, so the caller's variable is changed by the call.
    QString none;
    fillers.County(combo, QStringLiteral("IA"), none);
    EXPECT_EQ(none, QStringLiteral("XXXXXX"));
    EXPECT_EQ(combo->currentIndex(), -1);

    // For DX the wanted text is not needed to find an entry; "Anything" still ends on DX at index
    // 0.
    QString dx = QStringLiteral("Anything");
    fillers.County(combo, QStringLiteral("DX"), dx);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->currentText(), QStringLiteral("DX"));
}

TEST_F(ListFillersTest, CountyAbbreviationsShowWhereTheListHasThem)
{
    // Only O'Brien gets abbreviations, each of a different length, so the text shows which column
    // was read. Osceola stays without and proves the fallback to the plain name within the same
    // list.
    db().exec(QStringLiteral("UPDATE [List of Counties] SET [Abbreviation - 3 Character] = 'OBR', "
                             "[Abbreviation - 4 Character] = 'OBRI', [Abbreviation - 5 Character] = 'OBRIE' WHERE [County ID] = ?"),
              {Ids::IaOBrien});
    // The member first serves twice, as the county asked for and as the expected top entry.
    struct Case {
        int length;
        const char* form;
        const char* comboName;
        const char* first;
    };
    // Abbreviations need both a length other than 0 and cmbHisCounty on one of the two log entry
    // forms. With length 4, cmbMyCounty and the spots form still show the plain name.
    const Case cases[] = {
        {0, "frmLogEntryFixed", "cmbHisCounty", "O'Brien"},
        {3, "frmLogEntryFixed", "cmbHisCounty", "OBR - O'Brien"},
        {4, "frmLogEntryFixed", "cmbHisCounty", "OBRI - O'Brien"},
        {5, "frmLogEntryMobile", "cmbHisCounty", "OBRIE - O'Brien"},
        {4, "frmLogEntryFixed", "cmbMyCounty", "O'Brien"},
        {4, "frmViewEditSpots", "cmbHisCounty", "O'Brien"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.comboName + " " + std::to_string(c.length));
        session().commonValues().countyNameLength = c.length;
        Screen s{QLatin1String(c.form)};
        QComboBox* combo = s.combo(QLatin1String(c.comboName));
        QString county = QLatin1String(c.first);
        fillers.County(combo, QStringLiteral("IA"), county);
        EXPECT_EQ(entriesOf(*combo), (QStringList{QLatin1String(c.first), QStringLiteral("Osceola")}));
        EXPECT_EQ(combo->currentIndex(), 0);
        // The shared value holds the bare name even when the entry chosen was "OBRI - O'Brien".
        EXPECT_EQ(session().commonValues().hisCounty, QStringLiteral("O'Brien"));
    }

    session().commonValues().countyNameLength = 3;
    // The ID passed is Osceola's, but the line is its neighbour's: abbreviation, name, then state.
    EXPECT_EQ(PickLists::CountyLines(session(), Ids::IaOsceola, 3).first().text, QStringLiteral("OBR - O'Brien IA"));
    QListWidget list;
    QComboBox state;
    // The first item added to an empty combo becomes current, so IA is the chosen state without a
    // further call.
    state.addItem(QStringLiteral("IA"));
    clsPopulateListBox(session()).ListBox(&list, &state);
    // The list box shows the abbreviation alone, unlike the combo, which puts the name after it.
    EXPECT_EQ(entriesOf(list), (QStringList{QStringLiteral("OBR"), QStringLiteral("Osceola")}));
}

TEST_F(ListFillersTest, CountyLinesListTheNeighboursOrKeepTheCombo)
{
    QComboBox combo;
    QString line = QStringLiteral("osceola ia");
    // O'Brien's only neighbour here is Osceola. The line is matched without regard to case, and
    // the item data below is the neighbour's ID, not the one passed in.
    fillers.CountyLine(&combo, Ids::IaOBrien, line);
    EXPECT_EQ(entriesOf(combo), QStringList{QStringLiteral("Osceola IA")});
    EXPECT_EQ(combo.currentIndex(), 0);
    EXPECT_EQ(combo.currentData().toLongLong(), Ids::IaOsceola);

    combo.clear();
    combo.addItem(QStringLiteral("kept"));
    // None of these IDs yields a line, so the old entry must survive, though the empty text still
    // comes back as "XXXXXX". The casts give the braced list one element type, which the loop
    // needs.
    for (const qint64 id : {qint64(Ids::FlMiamiDade), qint64(0), qint64(9999), qint64(-1)}) {
        SCOPED_TRACE(id);
        QString empty;
        fillers.CountyLine(&combo, id, empty);
        EXPECT_EQ(entriesOf(combo), QStringList{QStringLiteral("kept")});
        EXPECT_EQ(empty, QStringLiteral("XXXXXX"));
    }
}

TEST_F(ListFillersTest, CitiesAreTrimmedAndListedOnce)
{
    int id = 5000;
    // Six rows come down to two cities: " ames " equals Ames once trimmed and compared without
    // case, and the empty, blank and null values are dropped.
    for (const QVariant& city : {QVariant(QStringLiteral("Ames")), QVariant(QStringLiteral(" ames ")), QVariant(QStringLiteral("Boone")),
                                 QVariant(QString()), QVariant(QStringLiteral("   ")), QVariant()}) {
        ++id;
        FixtureBuilder::addCountyHunter(db(), id, QStringLiteral("W%1").arg(id), QStringLiteral("X"), QStringLiteral("IA"),
                                        QStringLiteral("Polk"));
        db().exec(QStringLiteral("UPDATE [County Hunters] SET [City] = ? WHERE [Call ID] = ?"), {city, id});
    }
    // A row in Virginia, whose city Vienna must not show up when Iowa is asked for.
    ++id;
    FixtureBuilder::addCountyHunter(db(), id, QStringLiteral("W9VA"), QStringLiteral("X"), QStringLiteral("VA"), QStringLiteral("Fairfax"));
    db().exec(QStringLiteral("UPDATE [County Hunters] SET [City] = 'Vienna' WHERE [Call ID] = ?"), {id});

    QComboBox combo;
    fillers.City(&combo, QStringLiteral("ia"), QStringLiteral("BOONE"));
    EXPECT_EQ(entriesOf(combo), (QStringList{QStringLiteral("Ames"), QStringLiteral("Boone")}));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Boone"));
}

TEST_F(ListFillersTest, BandsAreListedBySortCodeWithout75)
{
    // The order runs from short to long wavelength, which a sort by text would not give: that
    // would put 10 ahead of 2.
    const QStringList bands{QStringLiteral("70 CM"), QStringLiteral("1.25"), QStringLiteral("2"),  QStringLiteral("6"),  QStringLiteral("10"),
                            QStringLiteral("12"),    QStringLiteral("15"),   QStringLiteral("17"), QStringLiteral("20"), QStringLiteral("30"),
                            QStringLiteral("40"),    QStringLiteral("60"),   QStringLiteral("80"), QStringLiteral("160")};
    EXPECT_EQ(PickLists::Bands(session(), false), bands);

    QComboBox combo;
    // Blanks around the wanted band are ignored, but the one inside "70 CM" counts, so "70CM"
    // below selects nothing.
    fillers.Band(&combo, QStringLiteral(" 20 "));
    EXPECT_EQ(entriesOf(combo), bands);
    EXPECT_EQ(combo.currentText(), QStringLiteral("20"));
    fillers.Band(&combo, QStringLiteral("70CM"));
    EXPECT_EQ(combo.currentIndex(), -1);
    // The wanted text itself brings in the All entry; the call with " 20 " listed the bands alone.
    fillers.Band(&combo, QStringLiteral("all"));
    EXPECT_EQ(combo.itemText(0), QStringLiteral("All"));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ListFillersTest, ModesDependOnTheScreen)
{
    // Invalid, with ID 0, is expected on none of the screens.
    const QList<ModeListItem> modes{{1, QStringLiteral("AM")},     {3, QStringLiteral("CW")},    {4, QStringLiteral("Data")},
                                    {8, QStringLiteral("Image")},  {10, QStringLiteral("Phone")}, {13, QStringLiteral("SSB")},
                                    {0, QStringLiteral("Invalid")}};
    struct Case {
        const char* form;
        QStringList entries;
    };
    const Case cases[] = {
        {"frmLogEntryFixed", {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("SSB")}},
        {"frmLogEntryMobile", {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("SSB")}},
        {"frmViewEditSpots", {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("SSB")}},
        {"frmViewEditPrintLog",
         {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("Data"), QStringLiteral("Image"), QStringLiteral("Phone"),
          QStringLiteral("SSB")}},
        {"frmViewEditSettings",
         {QStringLiteral("AM"), QStringLiteral("CW"), QStringLiteral("Data (All)"), QStringLiteral("Image (All)"),
          QStringLiteral("Phone (All)"), QStringLiteral("SSB")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Screen s{QLatin1String(c.form)};
        QComboBox* combo = s.combo(QStringLiteral("cmbMode"));
        fillers.LoadModes(&s.form, combo, QStringLiteral("ssb"), modes);
        EXPECT_EQ(entriesOf(*combo), c.entries);
        EXPECT_EQ(combo->currentText(), QStringLiteral("SSB"));
        // The ID stays the item data on each screen, whether or not the entries are narrowed or
        // get the "(All)" suffix.
        EXPECT_EQ(combo->currentData().toLongLong(), 13);
    }

    Screen log(QStringLiteral("frmViewEditPrintLog"));
    QComboBox* combo = log.combo(QStringLiteral("cmbMode"));
    fillers.LoadModes(&log.form, combo, QStringLiteral("All"), modes);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("All"));
    EXPECT_EQ(combo->currentIndex(), 0);
    // Six modes for this screen plus All.
    EXPECT_EQ(combo->count(), 7);
}

TEST_F(ListFillersTest, AnEmptySubModeComboIsHidden)
{
    const QList<SubModeListItem> subModes{{11, QStringLiteral("PSK31")}, {11, QStringLiteral("PSK63")}, {12, QStringLiteral("ASCI")}};
    Screen s(QStringLiteral("frmLogEntryFixed"));
    QComboBox* combo = s.combo(QStringLiteral("cmbSubModes"));

    // Only the two entries with mode ID 11 are taken. The form is never shown, so isVisible would
    // be false in any case; isHidden tells whether the combo itself was hidden.
    fillers.LoadModesSub(&s.form, combo, 11, QStringLiteral("psk63"), subModes);
    EXPECT_FALSE(combo->isHidden());
    EXPECT_EQ(entriesOf(*combo), (QStringList{QStringLiteral("PSK31"), QStringLiteral("PSK63")}));
    EXPECT_EQ(combo->currentText(), QStringLiteral("PSK63"));

    // An unknown sub mode falls back to the first entry, whereas an unknown band leaves the combo
    // without a selection.
    fillers.LoadModesSub(&s.form, combo, 11, QStringLiteral("QPSK"), subModes);
    EXPECT_EQ(combo->currentText(), QStringLiteral("PSK31"));

    // Mode 3 has no sub modes, so the entries of the earlier call must be removed before the combo
    // is hidden.
    fillers.LoadModesSub(&s.form, combo, 3, QString(), subModes);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_TRUE(combo->isHidden());
}

TEST_F(ListFillersTest, TheOwnOperationHasThreeLetters)
{
    Screen s(QStringLiteral("frmLogEntryFixed"));
    QComboBox* mine = s.combo(QStringLiteral("cmbMyOperation"));
    QComboBox* his = s.combo(QStringLiteral("cmbHisOperation"));
    // Both combos sit on the same form, so only the combo's name decides whether U is offered.
    fillers.Operation(mine, QStringLiteral("p"));
    fillers.Operation(his, QStringLiteral("m"));
    EXPECT_EQ(entriesOf(*mine), (QStringList{QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("P")}));
    EXPECT_EQ(entriesOf(*his), (QStringList{QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("U")}));
    EXPECT_EQ(mine->currentText(), QStringLiteral("P"));
    EXPECT_EQ(his->currentText(), QStringLiteral("M"));
}

TEST_F(ListFillersTest, CountriesSelectTheSecondEntity)
{
    QComboBox combo;
    fillers.Countries(&combo, QString()); // the table is the maintainer's: not there yet
    EXPECT_EQ(combo.count(), 0);

    Schema::createTable(db(), *Schema::findCommonTable(QStringLiteral("DXCC - Entities")), QLatin1String(Session::CommonSchema));
    db().exec(QStringLiteral("INSERT INTO [DXCC - Entities] ([Country ID], [Entity Code], [Entity]) VALUES "
                             "(6291, 291, 'United States'), (6001, 1, 'Canada'), (6110, 110, 'Hawaii')"));
    // Entries are sorted by name, not by ID or order of insertion, which puts Hawaii at index 1.
    // The item data is the Country ID 6110, not the entity code 110.
    fillers.Countries(&combo, QStringLiteral("Hawaii"));
    EXPECT_EQ(entriesOf(combo), (QStringList{QStringLiteral("Canada"), QStringLiteral("Hawaii"), QStringLiteral("United States")}));
    EXPECT_EQ(combo.currentIndex(), 1);
    EXPECT_EQ(combo.currentData().toLongLong(), 6110);
}

TEST_F(ListFillersTest, IndependentCityCountiesFillTheFixedScreen)
{
    Screen s(QStringLiteral("frmLogEntryFixed"));
    QComboBox* county = s.combo(QStringLiteral("cmbHisCounty"));
    QComboBox* state = s.combo(QStringLiteral("cmbHisState"));
    // Starting from IA shows that the later VA was set by the loading of the counties.
    fillers.State(state, QStringLiteral("IA"), false, false, false);
    watch(county);

    // The city's counties lie in two states, so each entry names its own. The first one is
    // selected and the state combo follows it: "Arlington VA" gives VA.
    LoadIndependentCityCounties(session(), &s.form, Ids::CityWashington);
    EXPECT_EQ(entriesOf(*county),
              (QStringList{QStringLiteral("Arlington VA"), QStringLiteral("Montgomery MD"), QStringLiteral("Prince George's MD")}));
    EXPECT_EQ(county->currentIndex(), 0);
    EXPECT_EQ(county->currentData().toLongLong(), Ids::VaArlington);
    EXPECT_EQ(state->currentText(), QStringLiteral("VA"));
    EXPECT_TRUE(session().commonValues().independentCityList);
    EXPECT_FALSE(flagsSeen.contains(false));
    EXPECT_FALSE(session().eventsSuppressed());

    // Reset by hand so that the last check can tell whether the second call turns it on. A city ID
    // without counties empties the county combo but leaves the state alone.
    session().commonValues().independentCityList = false;
    LoadIndependentCityCounties(session(), &s.form, 4999);
    EXPECT_EQ(county->count(), 0);
    EXPECT_EQ(state->currentText(), QStringLiteral("VA"));
    EXPECT_FALSE(session().commonValues().independentCityList);
}

// The flag marks a tracked book, which the list boxes preselect. The blank at the front of " 2nd
// Time" is part of the name and has to be kept in comparisons.
const QList<BookListItem> Books{{QStringLiteral("USA - CA"), true},          {QStringLiteral(" 2nd Time"), false},
                                {QStringLiteral("5 Band"), true},            {QStringLiteral("County Challenge"), true},
                                {QStringLiteral("DX Mobile"), true},         {QStringLiteral("DXCC"), false},
                                {QStringLiteral("Net Control Time"), false}, {QStringLiteral("Special"), false},
                                {QStringLiteral("Xmitted Counties"), true}};

TEST_F(ListFillersTest, TheBookComboListsTheAwardBooks)
{
    EXPECT_EQ(PickLists::AllBooks(Books, false),
              (QStringList{QStringLiteral("USA - CA"), QStringLiteral(" 2nd Time"), QStringLiteral("5 Band"), QStringLiteral("County Challenge"),
                           QStringLiteral("Xmitted Counties")}));
    EXPECT_EQ(PickLists::AllBooks(Books, true), (QStringList{QStringLiteral("USA - CA"), QStringLiteral(" 2nd Time")}));
    EXPECT_EQ(PickLists::SelectedBooks(Books).size(), Books.size() - 2);

    QComboBox combo;
    // Hidden explicitly, so the later isHidden check proves that the filler shows the combo again.
    combo.setVisible(false);
    // The wanted text is the book name after "Book - ". The second blank belongs to the name
    // itself.
    fillers.AllBooks(&combo, true, Books, QStringLiteral("Book -  2nd Time"));
    EXPECT_EQ(combo.currentText(), QStringLiteral(" 2nd Time"));
    EXPECT_FALSE(combo.isHidden());
    // No entry is spelled "USA - CA II", and the selection ends on the first one.
    fillers.AllBooks(&combo, true, Books, QStringLiteral("Book - USA - CA II"));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(ListFillersTest, BookListBoxesFollowTheScreen)
{
    struct Case {
        const char* form;
        QStringList entries;
    };
    const QString ca = QStringLiteral("USA - CA"), second = QStringLiteral(" 2nd Time"), band = QStringLiteral("5 Band"),
                  challenge = QStringLiteral("County Challenge"), dxcc = QStringLiteral("DXCC"), net = QStringLiteral("Net Control Time"),
                  special = QStringLiteral("Special"), xmitted = QStringLiteral("Xmitted Counties"),
                  ras = QStringLiteral("Xmitted Counties - RAS");
    // The RAS entry is not in Books; the filler adds it for the two book forms. DX Mobile is in
    // Books, yet none of these forms lists it.
    const Case cases[] = {
        {"frmViewEditSettings", {ca, second, band, challenge, dxcc, special}},
        {"frmViewEditBook", {ca, second, band, dxcc, special, xmitted, ras}},
        {"frmPrintBook", {ca, second, band, challenge, dxcc, net, special, ras}},
        {"frmPrintNeeds", {ca, second, band, dxcc, special}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        Screen s{QLatin1String(c.form)};
        auto* list = new QListWidget(&s.form);
        // Several rows have to be selected at once, which the default single selection would not
        // allow.
        list->setSelectionMode(QAbstractItemView::MultiSelection);
        clsPopulateListBox(session()).PopulateBookListBox(&s.form, list, false, false, false, Books);
        EXPECT_EQ(entriesOf(*list), c.entries);
        for (int i = 0; i < list->count(); ++i) {
            const QString name = list->item(i)->text();
            const bool tracked = name == ca || name == band || name == challenge || name == xmitted || name == ras;
            EXPECT_EQ(list->item(i)->isSelected(), tracked) << name.toStdString();
        }
    }

    Screen s(QStringLiteral("frmPrintNeeds"));
    auto* list = new QListWidget(&s.form);
    // With the first flag on, only tracked books remain: of the five this form listed above, " 2nd
    // Time", DXCC and Special drop out. Nothing is preselected then.
    clsPopulateListBox(session()).PopulateBookListBox(&s.form, list, true, false, false, Books);
    EXPECT_EQ(entriesOf(*list), (QStringList{ca, band}));
    EXPECT_TRUE(entriesOf(*list, true).isEmpty());
}

} // namespace

} // namespace list_fillers_test
