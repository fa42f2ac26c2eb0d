// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Session;

// The entries of the shared pick lists (states, counties, county lines, cities, bands, modes,
// sub-modes, operations, DXCC entities, books), without any widget: the list fillers put them
// into combo and list boxes, tests read them directly. Texts from outside are bound values.

// One entry of a pick list and its item data (an ID where the list has one).
struct PickItem
{
    QString text;
    QVariant data;
    bool operator==(const PickItem&) const = default;
};

// A county as a list shows it: the entry text (plain name, abbreviation form, or with the
// state after it), its County ID, the plain county name and its state.
struct CountyListItem
{
    QString text;
    qint64 countyId = 0;
    QString county;
    QString state;
    bool operator==(const CountyListItem&) const = default;
};

// A loaded mode as the mode fillers see it (the mode lists hand these over).
struct ModeListItem
{
    qint64 modeId = 0;
    QString name;
};

// A loaded sub-mode and the Mode ID of its mode.
struct SubModeListItem
{
    qint64 modeId = 0;
    QString subMode;
};

// A book of the book engine's list: its name (without "Book - ") and whether it is tracked.
struct BookListItem
{
    QString name;
    bool tracked = false;
};

// An entry of a book list box and whether it starts selected.
struct BookListEntry
{
    QString name;
    bool selected = false;
    bool operator==(const BookListEntry&) const = default;
};

namespace PickLists {

// The form names the fillers tell screens apart by.
inline constexpr const char* FixedEntryForm = "frmLogEntryFixed";
inline constexpr const char* MobileEntryForm = "frmLogEntryMobile";
inline constexpr const char* LogForm = "frmViewEditPrintLog";
inline constexpr const char* SpotsForm = "frmViewEditSpots";
inline constexpr const char* SettingsForm = "frmViewEditSettings";
inline constexpr const char* ViewEditBookForm = "frmViewEditBook";
inline constexpr const char* PrintBookForm = "frmPrintBook";
inline constexpr const char* PrintNeedsForm = "frmPrintNeeds";

// The position of the entry equal to text without regard to case; -1 when none.
int IndexOf(const QStringList& entries, const QString& text);

// State IDs in ID order; no "XX" for a mobile list, no "DX" when nonDX; "ALL" first when all.
QStringList States(Session& session, bool mobile, bool all, bool nonDX);
// "All", then the state IDs but "DX" and "XX".
QStringList StatesOnly(Session& session);

// The entry text of a county: with a county-name length of 3, 4 or 5 the abbreviation of that
// length, " - " and the county; the plain county for 0 or when that abbreviation is empty.
QString CountyEntryText(const QString& county, const QString& abbreviation3, const QString& abbreviation4,
                        const QString& abbreviation5, int nameLength);
// The counties of a state by name; nameLength 0 for plain names.
QList<CountyListItem> Counties(Session& session, const QString& state, int nameLength);
// The counties sharing a line with the county (County ID 1 to 9998; none otherwise), by county
// and state, each entry the county text, a blank and the state.
QList<CountyListItem> CountyLines(Session& session, qint64 countyId, int nameLength);
// The 3-character abbreviations of a state's counties, in county order (the county's name
// where the abbreviation is empty).
QStringList CountyAbbreviations(Session& session, const QString& state);
// The counties around an independent city, by county: each entry the county, a blank and the
// state ID.
QList<CountyListItem> IndependentCityCounties(Session& session, qint64 cityId);

// The trimmed cities of the directory in a state, each once.
QStringList Cities(Session& session, const QString& state);

// The bands by sort code without "75" ("70 CM" for the 70 cm band); "All" first when withAll.
QStringList Bands(Session& session, bool withAll);

// The modes a screen lists, Mode ID as data: no "Invalid"; the groups "Data", "Phone" and
// "Image" left out on the entry and spots screens, plain on the log screen and "(All)" after
// them elsewhere; "All" first (data 0) when withAll.
QList<PickItem> Modes(const QList<ModeListItem>& modes, const QString& formName, bool withAll);
// The sub-modes of one mode, in list order.
QStringList SubModes(const QList<SubModeListItem>& subModes, qint64 modeId);

// "F", "M", "P" and "U"; the user's own operation (cmbMyOperation) has no "U".
QStringList Operations(const QString& comboName);

// The DXCC entities by name, Country ID as data; empty when the table is not there.
QList<PickItem> Countries(Session& session);

// The book combo's names: no "Special", nothing holding "DX" or "Net"; with nthTimeOnly only
// "USA - CA" and the Nth-time books.
QStringList AllBooks(const QList<BookListItem>& books, bool nthTimeOnly);
// The selected books but those holding "DX".
QStringList SelectedBooks(const QList<BookListItem>& books);
// A book list box's entries for a screen: the tracked books, or all books with the tracked ones
// preselected when selectTracked.
QList<BookListEntry> BookListBox(const QString& formName, const QList<BookListItem>& books, bool trackedOnly,
                                 bool selectTracked);

} // namespace PickLists
