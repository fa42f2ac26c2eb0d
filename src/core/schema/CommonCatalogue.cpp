// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of the shared database of a data folder, and of the master, which carries the
// same tables plus the lists of what the club withdrew.
#include "core/AppVersion.h"
#include "core/schema/CatalogueParts.h"

namespace Schema {

using namespace detail;

namespace {

// Describes the shared tables as plain data: small builders make some of them, the list functions
// join these with tables written in place, and the seed functions give the first rows. Nothing
// here touches a database. Tables and seeds meet by name alone, so a table or field renamed in one
// place must be renamed in its seed rows too. The key names below are QString objects set up when
// the program starts, so these functions must not be called from another file's static
// initialiser, which may run before them.
const QString kCallId = QStringLiteral("Call ID");
const QString kCountyId = QStringLiteral("County ID");
const QString kStateId = QStringLiteral("State ID");

// Call ID is the station's identity and its index is unique. Current Call has a plain, optional
// index, so two rows may carry the same call and a search by call can return more than one
// station.
Table countyHunters()
{
    // Phone Number is a BigInt because a ten-digit number such as 5550001234 is above 2147483647,
    // the most a signed 32-bit integer holds. Current Call is the one text field here that leaves
    // zeroLength false.
    return Table{QStringLiteral("County Hunters"),
                 {longField(kCallId),
                  textField(QStringLiteral("Current Call"), 15),
                  textField(QStringLiteral("First Name"), 30, true),
                  textField(QStringLiteral("Middle Initial"), 5, true),
                  textField(QStringLiteral("Last Name"), 50, true),
                  textField(QStringLiteral("Address"), 100, true),
                  textField(QStringLiteral("City"), 50, true),
                  textField(QStringLiteral("State"), 2, true),
                  textField(QStringLiteral("Zip"), 15, true),
                  textField(QStringLiteral("Address DX"), 100, true),
                  textField(QStringLiteral("Home County"), 50, true),
                  textField(QStringLiteral("ZELOR Prefix"), 10, true),
                  textField(QStringLiteral("ZELOR A"), 10, true),
                  dateField(QStringLiteral("ZELOR Expiration Date")),
                  bigIntField(QStringLiteral("Phone Number")),
                  textField(QStringLiteral("E Mail Address"), 100, true),
                  longField(QStringLiteral("ZELOR Number")),
                  dateField(QStringLiteral("Date of Last Update")),
                  dateField(QStringLiteral("Birthday")),
                  yesNoField(QStringLiteral("Private Phone")),
                  yesNoField(QStringLiteral("Private Email")),
                  textField(QStringLiteral("Sounds Like Alias"), 15, true),
                  textField(QStringLiteral("Pathlark"), 1, true)},
                 {fieldIndex(kCallId, true), fieldIndex(QStringLiteral("Current Call"), false, false)}};
}

// The row is the whole fact: a station belongs to the group when its Call ID is present. The index
// is not unique, so it does not stop a second row for the same station, and a count of stations
// has to count distinct IDs.
Table callIdOnly(const QString& name)
{
    return Table{name, {longField(kCallId)}, {fieldIndex(kCallId, false, false)}};
}

// County ID is the key that other tables store in place of the county's name; the seeded renaming,
// for one, gives 2390 and the old name. State ID is indexed without being unique, as a state has
// many counties.
Table listOfCounties()
{
    // The abbreviations take at most 3, 4 and 5 characters, so a longer form must go in its own
    // field and cannot stand in for a shorter one.
    return Table{QStringLiteral("List of Counties"),
                 {longField(kCountyId), textField(kStateId, 2), textField(QStringLiteral("County"), 50),
                  textField(QStringLiteral("Abbreviation - 3 Character"), 3, true),
                  textField(QStringLiteral("Abbreviation - 4 Character"), 4, true),
                  textField(QStringLiteral("Abbreviation - 5 Character"), 5, true)},
                 {fieldIndex(kCountyId, true), fieldIndex(kStateId, false, false)}};
}

// The key is the two-character State ID and not a number, so the tables that refer to a state by
// it hold the same text at the same width of 2.
Table states()
{
    // The counts are stored figures. Nothing in the table ties them to the rows of the county
    // lists, so a change to those lists must bring the counts up to date as well.
    return Table{QStringLiteral("States"),
                 {textField(kStateId, 2), textField(QStringLiteral("State"), 50, true), integerField(QStringLiteral("County Count")),
                  integerField(QStringLiteral("County Count - Native American")), integerField(QStringLiteral("County Count - US Presidents"))},
                 {fieldIndex(kStateId, true)}};
}

// Modes - Sub refers to a mode by this unique Mode ID and may hold several rows for it. Mode is 10
// characters wide, the same as the Mode field of the log's QSO - Master, so a name from here fits
// there.
Table modes()
{
    return Table{QStringLiteral("Modes"),
                 {longField(QStringLiteral("Mode ID")), textField(QStringLiteral("Mode"), 10), textField(QStringLiteral("Type"), 10)},
                 {fieldIndex(QStringLiteral("Mode ID"), true)}};
}

} // namespace

namespace detail {

// Nothing in these descriptions declares a link between tables, so deleting a station or a county
// leaves its rows elsewhere unless the caller removes them. The Call ID indexes that are not
// unique let one station have several rows: two old calls are two rows of Calls - Previous. Teams
// indexes both member IDs, because a station may stand on either side and has to be looked for in
// both.
QList<Table> commonTables()
{
    // A table with an empty index list has to be scanned to find a row, and its description does
    // not keep the same row from being stored twice. Etymology is 200 characters wide in the
    // Native American list but 100 in the US Presidents list, so a text of 150 fits the first and
    // not the second.
    return {
        countyHunters(),
        Table{QStringLiteral("Calls - Previous"),
              {longField(kCallId), textField(QStringLiteral("Old Call"), 15)},
              {fieldIndex(kCallId, false, false), fieldIndex(QStringLiteral("Old Call"), false, false)}},
        // Every look-up of a station joins its reassignment and its teams by the station's Call ID.
        Table{QStringLiteral("Calls - Reassigned"),
              {longField(kCallId), longField(QStringLiteral("Reassigned Call ID")), dateField(QStringLiteral("Starting Date"))},
              {fieldIndex(kCallId, false, false)}},
        Table{QStringLiteral("Big Rigs"), {longField(kCallId), yesNoField(QStringLiteral("Inactive"))}, {fieldIndex(kCallId, false, false)}},
        callIdOnly(QStringLiteral("YLs")),
        Table{QStringLiteral("Silent Keys"), {longField(kCallId), dateField(QStringLiteral("Silent Key Date"))}, {fieldIndex(kCallId, false, false)}},
        Table{QStringLiteral("Teams"),
              {textField(QStringLiteral("Call 1"), 15), textField(QStringLiteral("Call 2"), 15), longField(QStringLiteral("Team Member 1 ID")),
               longField(QStringLiteral("Team Member 2 ID"))},
              {fieldIndex(QStringLiteral("Team Member 1 ID"), false, false), fieldIndex(QStringLiteral("Team Member 2 ID"), false, false)}},
        Table{QStringLiteral("Additional Phones"),
              {longField(kCallId), bigIntField(QStringLiteral("Phone Number")), textField(QStringLiteral("Phone Type"), 10)},
              {fieldIndex(kCallId, false, false)}},
        Table{QStringLiteral("Worked all Counties"),
              {longField(kCallId), longField(QStringLiteral("Award ID")), dateField(QStringLiteral("Award Date")),
               textField(QStringLiteral("To Call"), 15, true), longField(QStringLiteral("Counties")), longField(QStringLiteral("Certificate Number")),
               textField(QStringLiteral("State"), 2, true)},
              {fieldIndex(kCallId, false, false), fieldIndex(QStringLiteral("Award ID"), false, false)}},
        Table{QStringLiteral("Award Names"), {longField(QStringLiteral("Award ID")), textField(QStringLiteral("Award Name"), 25)}, {}},
        Table{QStringLiteral("District Directors"), {longField(kCallId), textField(QStringLiteral("District ID"), 10)}, {}},
        Table{QStringLiteral("District Directors - States"), {textField(kStateId, 2), textField(QStringLiteral("District ID"), 10)}, {}},
        Table{QStringLiteral("County Hunters - Non Hams"), {longField(kCallId), textField(QStringLiteral("Call"), 9)}, {}},
        Table{QStringLiteral("ZELOR Officers"), {textField(QStringLiteral("Call"), 15), textField(QStringLiteral("Position"), 50)}, {}},
        Table{QStringLiteral("Family"),
              {longField(kCallId), textField(QStringLiteral("Relationship"), 50), textField(QStringLiteral("Name"), 50)},
              {}},
        // The highest Call ID this folder ever gave: a deleted station's ID is never given again.
        Table{QStringLiteral("Call IDs - Given"), {longField(QStringLiteral("Highest Call ID"))}, {}},
        // Alaska's boroughs and the award districts they lie in; kept for the master's list.
        Table{QStringLiteral("Boroughs"),
              {longField(QStringLiteral("Borough ID")), textField(QStringLiteral("Borough"), 50), textField(kStateId, 2)},
              {}},
        Table{QStringLiteral("Boroughs - Counties"), {longField(QStringLiteral("Borough ID")), longField(kCountyId)}, {}},
        listOfCounties(),
        Table{QStringLiteral("List of Counties - Renamed"),
              {longField(kCountyId), textField(QStringLiteral("Old County Name"), 50), dateField(QStringLiteral("Date Changed"))},
              {}},
        Table{QStringLiteral("List of Counties - Native American"), {longField(kCountyId), textField(QStringLiteral("Etymology"), 200, true)}, {}},
        Table{QStringLiteral("List of Counties - US Presidents"), {longField(kCountyId), textField(QStringLiteral("Etymology"), 100, true)}, {}},
        Table{QStringLiteral("County Misspellings"),
              {longField(kCountyId), textField(QStringLiteral("State"), 2), textField(QStringLiteral("County Name"), 50),
               textField(QStringLiteral("Possible Misspelling"), 50)},
              {}},
        states(),
        Table{QStringLiteral("County Lines"),
              {longField(kCountyId), longField(QStringLiteral("County Line ID"))},
              {fieldIndex(kCountyId, false, false)}},
        Table{QStringLiteral("Independent Cities"),
              {longField(QStringLiteral("City ID")), textField(QStringLiteral("City"), 50), textField(kStateId, 2)},
              {fieldIndex(QStringLiteral("City ID"), true)}},
        Table{QStringLiteral("Independent Cities - Counties"), {longField(QStringLiteral("City ID")), longField(kCountyId)}, {}},
        Table{QStringLiteral("Bands"), {textField(QStringLiteral("Band"), 4), integerField(QStringLiteral("Sort Code"))}, {}},
        modes(),
        Table{QStringLiteral("Modes - Sub"),
              {longField(QStringLiteral("Mode ID")), textField(QStringLiteral("Sub Mode"), 20), integerField(QStringLiteral("Sort Code"))},
              {}},
        Table{QStringLiteral("Version - Common"), {textField(QStringLiteral("Template"), 50)}, {}},
        Table{QStringLiteral("Versions - ZELOR Vurida"), {textField(QStringLiteral("Item"), 50), textField(QStringLiteral("Version"), 50, true)}, {}},
        Table{QStringLiteral("Tables - New"),
              {longField(QStringLiteral("Table ID")), textField(QStringLiteral("Name"), 64), textField(QStringLiteral("Implemented Version"), 20, true),
               textField(QStringLiteral("Database"), 10)},
              {}},
        Table{QStringLiteral("Tables - Fields"),
              {longField(QStringLiteral("Table ID")), textField(QStringLiteral("Field Name"), 64), textField(QStringLiteral("Field Type"), 10),
               integerField(QStringLiteral("Field Size"))},
              {}},
    };
}

// Gives the extra tables alone and does not repeat commonTables(), so a full master needs both
// lists.
QList<Table> masterOnlyTables()
{
    // Call IDs - To Be Deleted has a New Call ID beside the old one, so a row can lead to a
    // replacement; the SK table has nothing but the Call ID. County Lines - To Be Deleted repeats
    // both fields of County Lines, because a county can have several rows there and its own ID
    // would not tell which one to drop.
    return {
        Table{QStringLiteral("Call IDs - To Be Deleted"),
              {longField(kCallId), textField(QStringLiteral("Call"), 15), longField(QStringLiteral("New Call ID"))},
              {}},
        Table{QStringLiteral("Call IDs - To Be Deleted - SK"), {longField(kCallId)}, {}},
        Table{QStringLiteral("County Lines - To Be Deleted"), {longField(kCountyId), longField(QStringLiteral("County Line ID"))}, {}},
    };
}

// A database built from commonTables() does not have these tables, so code that uses one must have
// it made first or be ready to find it absent.
QList<Table> laterCommonTables()
{
    // The stamp has a User ID beside the date, so users can have a row each, while the log's Date
    // Stamp holds the date alone. The two zones are text of up to 6 characters in DXCC - Entities
    // but integers in DXCC - Deleted Entities: a value such as "3-5" fits the first and not the
    // second, so moving an entity between them means converting its zones.
    return {
        // Made by the date-stamp check, which writes the rows of the signing-in user with it.
        Table{QStringLiteral("Date Stamp - Common"), {dateField(QStringLiteral("Date Stamp")), longField(QStringLiteral("User ID"))}, {}},
        // The maintainer's tables.
        Table{QStringLiteral("DXCC - Entities"),
              {longField(QStringLiteral("Country ID")), integerField(QStringLiteral("Entity Code")), textField(QStringLiteral("Prefix"), 25),
               textField(QStringLiteral("Entity"), 75), textField(QStringLiteral("Continent"), 25), textField(QStringLiteral("ITU Zone"), 6),
               textField(QStringLiteral("CQ Zone"), 6)},
              {fieldIndex(QStringLiteral("Country ID"), true), fieldIndex(QStringLiteral("Entity Code"), true)}},
        Table{QStringLiteral("DXCC - Entities - Notes"),
              {integerField(QStringLiteral("Number")), textField(QStringLiteral("Note"), 250)},
              {fieldIndex(QStringLiteral("Number"), true)}},
        Table{QStringLiteral("DXCC - Deleted Entities"),
              {longField(QStringLiteral("Country ID")), integerField(QStringLiteral("Entity Code")), textField(QStringLiteral("Prefix"), 25),
               textField(QStringLiteral("Entity"), 75), textField(QStringLiteral("Continent"), 25), integerField(QStringLiteral("ITU Zone")),
               integerField(QStringLiteral("CQ Zone"))},
              {fieldIndex(QStringLiteral("Country ID"), true), fieldIndex(QStringLiteral("Entity Code"), true)}},
        Table{QStringLiteral("DXCC - Deleted Entities - Notes"),
              {integerField(QStringLiteral("Number")), textField(QStringLiteral("Note"), 250)},
              {fieldIndex(QStringLiteral("Number"), true)}},
        Table{QStringLiteral("DXCC - Zones"),
              {textField(QStringLiteral("Continent"), 2), textField(QStringLiteral("Zone Notes"), 50)},
              {fieldIndex(QStringLiteral("Continent"), true)}},
    };
}

namespace {

// Shared by both seed lists, so the common database and the master start with the same two items.
// The first version is read from AppVersion when the list is built and is therefore that of the
// running program. The empty QVariant gives the second item a row with a null version, which is
// not the same as an empty text, so a reader has to test for null before comparing versions.
SeedRows versionRows()
{
    // The master's row is filled by Update From Master; until then no master has been merged.
    return SeedRows{QStringLiteral("Versions - ZELOR Vurida"),
                    {QStringLiteral("Item"), QStringLiteral("Version")},
                    {{QStringLiteral("ZELOR Vurida"), AppVersion::text()}, {QStringLiteral("ZELOR Vurida - Master"), QVariant()}}};
}

} // namespace

// Values meet their columns by position: in {69, "BINGO - Cinco"} the number goes to Award ID
// because that name stands first. Award Names and the list of renamed counties have no unique
// index, so writing these rows a second time would double them and not fail.
QList<SeedRows> commonSeeds()
{
    // Call ID -1 keeps the NewCall row clear of positive station IDs, and the unique index allows
    // it once. The row names three columns, so the station's other fields get no value here.
    // 2015-05-01 is meant for a Date field and is given in year-month-day order; 4/11/2007 goes
    // into a Text field, so it is compared as text and not as a date.
    return {
        SeedRows{QStringLiteral("County Hunters"),
                 {kCallId, QStringLiteral("Current Call"), QStringLiteral("First Name")},
                 {{-1, QStringLiteral("NewCall"), QStringLiteral("New Call")}}},
        SeedRows{QStringLiteral("Award Names"),
                 {QStringLiteral("Award ID"), QStringLiteral("Award Name")},
                 {{69, QStringLiteral("BINGO - Cinco")}, {301, QStringLiteral("USA - No Star")}, {2002, QStringLiteral("USA - No Star II")}}},
        SeedRows{QStringLiteral("List of Counties - Renamed"),
                 {kCountyId, QStringLiteral("Old County Name"), QStringLiteral("Date Changed")},
                 {{2390, QStringLiteral("Shannon"), QStringLiteral("2015-05-01")}}},
        SeedRows{QStringLiteral("Version - Common"), {QStringLiteral("Template")}, {{QStringLiteral("4/11/2007")}}},
        versionRows(),
    };
}

// Leaves out the NewCall station and the Version - Common row, and gives one of the three awards
// that commonSeeds() gives. Award 69 and the renaming of county 2390 are written out in both
// functions, so a correction to either must be made twice.
QList<SeedRows> masterSeeds()
{
    return {
        SeedRows{QStringLiteral("Award Names"), {QStringLiteral("Award ID"), QStringLiteral("Award Name")}, {{69, QStringLiteral("BINGO - Cinco")}}},
        SeedRows{QStringLiteral("List of Counties - Renamed"),
                 {kCountyId, QStringLiteral("Old County Name"), QStringLiteral("Date Changed")},
                 {{2390, QStringLiteral("Shannon"), QStringLiteral("2015-05-01")}}},
        versionRows(),
    };
}

} // namespace detail
} // namespace Schema
