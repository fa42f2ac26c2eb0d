// SPDX-License-Identifier: GPL-3.0-or-later
// The tables of a user's log, as a new installation's template holds them after the sign-in
// upgrade has run once, and the tables the system makes later for some calls only.
#include "core/schema/CatalogueParts.h"

namespace Schema {

using namespace detail;

namespace {

// Describes a user's log in three parts: the tables a template starts with, the books, and the
// tables that come later. The template's books are listed once in templateBooks(), by shape and
// not by columns, and templateLogSeeds() walks the same list to write the Book List rows, so a
// book added there gets its list row too. Temp tables with numbered columns are filled out in
// loops, and code that uses them depends on the exact names the loops make. QSO ID ties the log's
// tables together, and in the team posting its sign carries a meaning as well.
const QString kQsoId = QStringLiteral("QSO ID");

// QSO ID has the unique, required index, and the marks, problems and MRC tables refer to it. A
// contact holds both Call, as text, and Call ID, so it can be found by either; those indexes are
// not unique, since a station can be worked many times.
Table qsoMaster()
{
    // The two-field indexes put the county first. For County ID 2390 from a given day on, the
    // database goes to that county and reads on from the day; with the fields reversed it would
    // also walk through other counties' contacts of those days. Time is a field apart from Date,
    // so putting contacts in order within a day needs both.
    Table t{QStringLiteral("QSO - Master"),
            {longField(kQsoId), textField(QStringLiteral("Call"), 30), longField(QStringLiteral("Call ID")),
             longField(QStringLiteral("County ID")), longField(QStringLiteral("County ID - Mine")), dateField(QStringLiteral("Date")),
             dateField(QStringLiteral("Time")), singleField(QStringLiteral("Frequency")), textField(QStringLiteral("Mode"), 10),
             textField(QStringLiteral("Sub Mode"), 20, true), textField(QStringLiteral("Band"), 4), integerField(QStringLiteral("RST - His")),
             integerField(QStringLiteral("RST - Mine")), textField(QStringLiteral("Operation - His"), 1),
             textField(QStringLiteral("Operation - Mine"), 1)},
            {fieldIndex(kQsoId, true), fieldIndex(QStringLiteral("Call ID"), false, false), fieldIndex(QStringLiteral("Call"), false, false),
             fieldIndex(QStringLiteral("County ID"), false, false), fieldIndex(QStringLiteral("County ID - Mine"), false, false),
             fieldIndex(QStringLiteral("Date"), false, false),
             // A county's QSOs from a day on, worked there or made from there.
             Index{QStringLiteral("County ID and Date"), {QStringLiteral("County ID"), QStringLiteral("Date")}},
             Index{QStringLiteral("County ID - Mine and Date"), {QStringLiteral("County ID - Mine"), QStringLiteral("Date")}}}};
    return t;
}

// A QSO's marks and contest data, found by the QSO ID.
Table qsoIdOnly(const QString& name)
{
    // The row's presence is the mark: a QSO is in the QRP group while its ID stands in QSO - QRP,
    // and taking the mark off means deleting the row. The index is not unique, so if an ID stands
    // there twice, a join returns that QSO twice.
    return Table{name, {longField(kQsoId)}, {fieldIndex(kQsoId, false, false)}};
}

// Five fixed columns come first and ten band columns follow, 15 in all.
Table tempCountyChallenge()
{
    Table t{QStringLiteral("Temp - County Challenge"),
            {integerField(QStringLiteral("County Count")), integerField(QStringLiteral("County Challenge Count")),
             textField(QStringLiteral("County"), 20), textField(QStringLiteral("State ID"), 2), textField(QStringLiteral("State"), 15)},
            {}};
    // The band text becomes part of the column name, so "160" gives 160 Meters and "6" gives 6
    // Meters without leading spaces, unlike the padded names of the band books. The 60 and 2 meter
    // bands have a book but no column here.
    for (const char* band : {"160", "80", "40", "30", "20", "17", "15", "12", "10", "6"})
        t.columns << textField(QStringLiteral("%1 Meters").arg(QLatin1String(band)), 3);
    return t;
}

// Gives 45 columns: 3 that name the county, 20 pairs of call and date, and 2 counts.
Table tempStarXX()
{
    Table t{QStringLiteral("Temp - Star XX"),
            {textField(QStringLiteral("State"), 20), textField(QStringLiteral("State ID"), 2), textField(QStringLiteral("County"), 20)},
            {}};
    // Call and date alternate. Counting columns from 1, star 1 takes 4 and 5, and star 3 takes 8
    // and 9.
    for (int i = 1; i <= 20; ++i)
        t.columns << textField(QStringLiteral("Call Star %1").arg(i), 11) << dateField(QStringLiteral("Date Star %1").arg(i));
    // Appended after the loop so that the counts stand last; adding them earlier would shift the
    // 40 star columns for code that works by position.
    t.columns << integerField(QStringLiteral("County Count")) << integerField(QStringLiteral("20 Star Count"));
    return t;
}

// Gives 20 columns: 3 that name the county, 5 groups of three, and 2 counts.
Table tempFiveMode()
{
    Table t{QStringLiteral("Temp - 5 Mode"),
            {textField(QStringLiteral("State"), 20), textField(QStringLiteral("State ID"), 2), textField(QStringLiteral("County"), 20)},
            {}};
    // Each group is call, date and mode, so the second one fills columns 7 to 9. The mode's name
    // is stored in the group because the number in the column name does not say which mode it is.
    for (int i = 1; i <= 5; ++i)
        t.columns << textField(QStringLiteral("Call Mode %1").arg(i), 11) << dateField(QStringLiteral("Date Mode %1").arg(i))
                  << textField(QStringLiteral("Mode %1").arg(i), 10);
    t.columns << integerField(QStringLiteral("County Count")) << integerField(QStringLiteral("5 Mode Count"));
    return t;
}

// The dates are text of 8 characters, where Temp - Star XX has Date fields. Code that fills this
// table must write them short enough: 2015-05-01 has ten characters and does not fit.
Table tempMobileDiamond()
{
    // County Count is text here but an integer in the other Temp tables that have it, so a plain
    // text sort puts "10" before "9".
    return Table{QStringLiteral("Temp - Mobile Diamond"),
                 {textField(QStringLiteral("State"), 15), textField(QStringLiteral("State ID"), 2), textField(QStringLiteral("County"), 20),
                  textField(QStringLiteral("Band"), 4), textField(QStringLiteral("Call 1"), 10), textField(QStringLiteral("Date 1"), 8),
                  textField(QStringLiteral("Call 2"), 10), textField(QStringLiteral("Date 2"), 8), textField(QStringLiteral("Call 3"), 10),
                  textField(QStringLiteral("Date 3"), 8), textField(QStringLiteral("County Count"), 4),
                  textField(QStringLiteral("State County XC Status"), 10, true), integerField(QStringLiteral("State County Status"))},
                 {}};
}

// Record ID belongs to the row and QSO ID to the contact, so rows can be told apart even where
// their QSO IDs are equal. Neither is indexed, and a search by either reads the table through.
Table tempQsos()
{
    // Date, time, frequency and signal reports are text here, while QSO - Master has Date, Single
    // and Integer fields for them, so moving a row into the log means converting them. Widths
    // differ too: Band takes 10 characters here and 4 there, so "160 Meters" fits this table and
    // is too long for the log.
    return Table{QStringLiteral("Temp - QSOs"),
                 {longField(QStringLiteral("Record ID")),
                  longField(kQsoId),
                  textField(QStringLiteral("Call"), 30),
                  longField(QStringLiteral("Call ID")),
                  textField(QStringLiteral("His State"), 2),
                  textField(QStringLiteral("His County"), 50),
                  textField(QStringLiteral("My State"), 2),
                  textField(QStringLiteral("My County"), 50),
                  longField(QStringLiteral("His County ID")),
                  longField(QStringLiteral("My County ID")),
                  textField(QStringLiteral("Log Date"), 10),
                  textField(QStringLiteral("Log Time"), 5),
                  textField(QStringLiteral("Frequency"), 15),
                  textField(QStringLiteral("Band"), 10),
                  textField(QStringLiteral("Mode"), 10),
                  textField(QStringLiteral("His RST"), 3),
                  textField(QStringLiteral("My RST"), 3),
                  textField(QStringLiteral("QSO File"), 255),
                  textField(QStringLiteral("They Mobile"), 1, true),
                  textField(QStringLiteral("You Mobile"), 1, true),
                  yesNoField(QStringLiteral("Confirmed")),
                  yesNoField(QStringLiteral("QSO")),
                  yesNoField(QStringLiteral("Duplicate Record")),
                  yesNoField(QStringLiteral("Bad Date")),
                  textField(QStringLiteral("Card Number"), 10, true),
                  textField(QStringLiteral("Award"), 15, true),
                  textField(QStringLiteral("Special"), 1, true),
                  textField(QStringLiteral("Sub Mode"), 20, true),
                  yesNoField(QStringLiteral("QRP")),
                  textField(QStringLiteral("QSL - Sent Date"), 10, true),
                  textField(QStringLiteral("QSL - Received Date"), 10, true),
                  yesNoField(QStringLiteral("Big Rig"))},
                 {}};
}

// State and county names stand in the row itself beside their IDs, so a row can be read without
// looking them up in the common database.
Table tempLog()
{
    // Etymology is as wide as the longer of the two Etymology fields of the common database, so a
    // text from either fits uncut. Big Rig is text of 3 characters here but a yes/no field in Temp
    // - QSOs. County Count and County Count X are separate fields, the first an Integer and the
    // second a Long.
    return Table{QStringLiteral("Temp - Log"),
                 {textField(QStringLiteral("Call"), 30),
                  textField(QStringLiteral("State"), 50, true),
                  textField(QStringLiteral("State ID"), 2, true),
                  textField(QStringLiteral("County"), 60, true),
                  textField(QStringLiteral("City"), 30, true),
                  textField(QStringLiteral("Mode"), 10, true),
                  textField(QStringLiteral("Sub Mode"), 20, true),
                  textField(QStringLiteral("Date"), 10, true),
                  textField(QStringLiteral("Time"), 5, true),
                  textField(QStringLiteral("Band"), 4, true),
                  integerField(QStringLiteral("County Count")),
                  textField(QStringLiteral("My RST"), 3, true),
                  textField(QStringLiteral("His RST"), 3, true),
                  textField(QStringLiteral("Frequency"), 15, true),
                  textField(QStringLiteral("My State"), 10, true),
                  textField(QStringLiteral("My County"), 60, true),
                  textField(QStringLiteral("Confirmed"), 30, true),
                  // Added by the sign-in upgrade.
                  textField(QStringLiteral("Big Rig"), 3),
                  longField(QStringLiteral("MRC Returned")),
                  longField(QStringLiteral("County ID")),
                  textField(QStringLiteral("Etymology"), 200, true),
                  longField(QStringLiteral("County Count X")),
                  textField(QStringLiteral("Operation - Mine"), 1),
                  textField(QStringLiteral("Certificate Number"), 5),
                  textField(QStringLiteral("Certificate Date"), 10),
                  textField(QStringLiteral("Operation - His"), 1)},
                 {}};
}

// A row has room for seven counties side by side, so a list of 20 takes three rows of 7, 7 and 6.
// The writer has to start a new row after the seventh, as there is no County 8 column.
Table tempNeeds()
{
    Table t{QStringLiteral("Temp - Needs"), {textField(QStringLiteral("State ID"), 2, true), textField(QStringLiteral("State"), 50)}, {}};
    for (int i = 1; i <= 7; ++i)
        t.columns << textField(QStringLiteral("County %1").arg(i), 40, true);
    t.columns << integerField(QStringLiteral("Count")) << integerField(QStringLiteral("County Count"));
    return t;
}

// Where Temp - Needs puts several counties in a row, this table has one county to a row and
// spreads books across it.
Table tempNeedsCrossReference()
{
    Table t{QStringLiteral("Temp - Needs - Cross Reference"),
            {textField(QStringLiteral("State ID"), 2), textField(QStringLiteral("State"), 50, true), textField(QStringLiteral("County"), 50),
             integerField(QStringLiteral("County Count"))},
            {}};
    // Makes Book 1 to Book 10. An eleventh book has no column to go to, so a wider comparison
    // needs a higher limit here and in the code that fills the rows.
    for (int i = 1; i <= 10; ++i)
        t.columns << textField(QStringLiteral("Book %1").arg(i), 50, true);
    return t;
}

// Gives 15 columns: 4 fixed, 5 calls, 5 dates and the count of stars.
Table tempFiveStar()
{
    Table t{QStringLiteral("Temp - 5 Star"),
            {integerField(QStringLiteral("County Count")), textField(QStringLiteral("State"), 50, true), textField(QStringLiteral("State ID"), 2, true),
             textField(QStringLiteral("County"), 50, true)},
            {}};
    for (int i = 1; i <= 5; ++i)
        t.columns << textField(QStringLiteral("Call Star %1").arg(i), 30, true);
    // A second loop, because all the calls stand before the first date, unlike in Temp - Star XX.
    // Star 3 has its call in column 7 and its date in column 12; merging the loops would keep the
    // names but move the columns.
    for (int i = 1; i <= 5; ++i)
        t.columns << dateField(QStringLiteral("Date Star %1").arg(i));
    t.columns << integerField(QStringLiteral("5 Star Count"));
    return t;
}

// ZELOR Number is text of up to 20 characters here, although County Hunters keeps it as a Long,
// and Time is text beside a true Date field. Comparing either with its source therefore needs a
// conversion.
Table tempMrc()
{
    return Table{QStringLiteral("Temp - MRC"),
                 {integerField(QStringLiteral("Contact Count")), longField(QStringLiteral("MRC ID")), textField(QStringLiteral("State ID"), 2, true),
                  textField(QStringLiteral("County"), 50, true), textField(QStringLiteral("From Call"), 30, true),
                  textField(QStringLiteral("My Call"), 30, true), textField(QStringLiteral("ZELOR Number"), 20, true),
                  textField(QStringLiteral("Mode"), 10, true), dateField(QStringLiteral("Date")), textField(QStringLiteral("Time"), 5, true),
                  textField(QStringLiteral("RST"), 3, true), textField(QStringLiteral("Frequency"), 15, true),
                  // Added by the sign-in upgrade.
                  longField(kQsoId)},
                 {}};
}

// Links MRCs and QSOs. An MRC ID can stand in several rows, one for each of its QSOs, and both
// fields are indexed so that the link can be followed from either end.
Table mrcData()
{
    return Table{QStringLiteral("MRC - Data"),
                 {longField(QStringLiteral("MRC ID")), longField(kQsoId)},
                 {fieldIndex(QStringLiteral("MRC ID"), false, false), fieldIndex(kQsoId, false, false)}};
}

// The unique index holds an MRC to one row, so its sent and returned dates are stated once however
// many QSOs it covers: five QSOs make five rows in MRC - Data and one here.
Table mrcStatus()
{
    return Table{QStringLiteral("MRC - Status"),
                 {longField(QStringLiteral("MRC ID")), dateField(QStringLiteral("MRC Sent Date")), dateField(QStringLiteral("MRC Returned Date")),
                  textField(QStringLiteral("Sent Via"), 3)},
                 {fieldIndex(QStringLiteral("MRC ID"), true)}};
}

// The index is not unique because a QSO can have several problems, one to a row. Deleting the QSO
// does not clear them, so they must be removed by its QSO ID.
Table qsoProblems()
{
    return Table{QStringLiteral("QSO - Problems"),
                 {longField(kQsoId), textField(QStringLiteral("Problem Type"), 20), textField(QStringLiteral("Problem Data"), 255, true),
                  textField(QStringLiteral("Source"), 255, true)},
                 {fieldIndex(kQsoId, false, false)}};
}

// There is no index, so the table itself does not hold a state and book to one row; the writer has
// to see to that when the last county changes.
Table lastCounty()
{
    return Table{QStringLiteral("Last County"),
                 {textField(QStringLiteral("State ID"), 2), longField(kQsoId), textField(QStringLiteral("Book"), 50),
                  // Added by the sign-in upgrade.
                  dateField(QStringLiteral("Last County Sent Date"))},
                 {}};
}

// A posting for the team mate is committed in his log before the user's: until both are known
// committed, his log lists the QSOs it stored (one row each; a QSO he held already that it
// changed, such as a fix of the import problems, under its QSO ID made negative, its rows as they
// were saved with the book rows) and the user's log holds one row with QSO ID 0 that marks his
// own side committed, all under the posting's token. Sign-in finishes or takes back what a crash
// left between the two commits.
Table teamPostingPending()
{
    // With numbers: 512 is a QSO the posting stored, -512 is the earlier QSO 512 that it changed,
    // and 0 is the user's own mark. A join to QSO - Master on the value as it stands misses the
    // changed QSO; its sign has to be turned first. The Token index is not unique, as a posting
    // that stored three QSOs has three rows under one token.
    return Table{QStringLiteral("Team Posting - Pending"),
                 {textField(QStringLiteral("Token"), 38), textField(QStringLiteral("Posted By"), 30),
                  textField(QStringLiteral("Posted For"), 30), longField(kQsoId), longField(QStringLiteral("County ID"))},
                 {fieldIndex(QStringLiteral("Token"), false, false)}};
}

// With a posting for the team mate, his book rows that its QSOs can change, as they were before
// it, under the posting's token: a take-back puts them back. The row with no book table lists the
// counties and stations the saved rows are kept by, and holds the rows, each naming its table
// (records written before hold one book row in each other row). Cleared with the pending rows.
Table teamPostingBookRows()
{
    // Row is a memo because one value can hold many saved rows, for which a fixed text width would
    // be too narrow. Token has the same width as in Team Posting - Pending, so one token finds the
    // records in both tables and must be used to clear both.
    return Table{QStringLiteral("Team Posting - Book Rows"),
                 {textField(QStringLiteral("Token"), 38), textField(QStringLiteral("Book Table"), 60), memoField(QStringLiteral("Row"))},
                 {fieldIndex(QStringLiteral("Token"), false, false)}};
}

// Book Name has to equal a book's list name, which is not always its table name without the
// prefix: 1.25 Meters stands for the table Book - 125 Meters.
Table bookList()
{
    return Table{QStringLiteral("Book List"),
                 {textField(QStringLiteral("Book Name"), 50), yesNoField(QStringLiteral("Tracking")), integerField(QStringLiteral("Sort Code"))},
                 {}};
}

// The field is text, so its seeded value has to be compared as written and not as a date.
Table versionTemplate()
{
    return Table{QStringLiteral("Version - Template"), {textField(QStringLiteral("Template"), 50)}, {}};
}

} // namespace

// Built on the first call and kept until the program ends, so the returned reference stays valid
// and later calls build nothing. If two threads make the first call together, one builds the list
// and the other waits for it.
const QList<TemplateBook>& templateBooks()
{
    // The padding of the band names makes plain character order follow the number: a space comes
    // before a digit, so "  6", " 10" and "160" sort in that order, while unpadded "10" and "160"
    // would both come before "6".
    static const QList<TemplateBook> books = [] {
        QList<TemplateBook> list;
        // Makes a County book and cuts its list name from the table name. "Book - " has 7
        // characters, so mid(7) turns "Book - 160 Meters" into "160 Meters" and leaves the two
        // leading spaces of "  2 Meters" in place. A table passed here must start with that
        // prefix, or the cut takes letters of the name itself.
        auto county = [&list](const QString& table, int sortCode) {
            list << TemplateBook{table, BookShape::County, table.mid(7), sortCode};
        };
        // Band books: the band right-aligned in three characters after "Book - ".
        for (const char* band : {"  2 Meters", "  6 Meters", " 10 Meters", " 12 Meters", " 15 Meters", " 17 Meters", " 20 Meters",
                                 " 30 Meters", " 40 Meters", " 60 Meters", " 80 Meters", "160 Meters"})
            county(QStringLiteral("Book - ") + QLatin1String(band), 1);
        // Sort codes 8 here and 9 on the next book set these two apart from the twelve bands
        // above, which have 1.
        list << TemplateBook{QStringLiteral("Book -  70 CM"), BookShape::County, QStringLiteral(" 70 CM"), 8};
        // The list name is written out because the table name has no decimal point; cut from the
        // table it would read 125 Meters.
        list << TemplateBook{QStringLiteral("Book - 125 Meters"), BookShape::County, QStringLiteral("1.25 Meters"), 9};
        // The four letter books are tables of their own beside Book - USA-PA, which has the
        // FourSlot shape, and all five get a list row.
        for (const char* letter : {"A", "K", "N", "W"})
            county(QStringLiteral("Book - USA-PA - ") + QLatin1String(letter), 1);
        list << TemplateBook{QStringLiteral("Book - USA-PA"), BookShape::FourSlot, QStringLiteral("USA-PA"), 1};
        for (const char* name : {"YL", "USA - Digital", "USA - QRP", "Mobile To Mobile", "Big Rig", "USA - CA", "BINGO", "USA - CW",
                                 "USA - SSB", "USA - No Star", "Ran All USA I", "BINGO - Natural"})
            county(QStringLiteral("Book - ") + QLatin1String(name), 1);
        list << TemplateBook{QStringLiteral("Book - YL/OM"), BookShape::TwoSlot, QStringLiteral("YL/OM"), 1};
        // Books with five in their plan do not share one shape: 5 Star and 5 Band use FiveSlot,
        // BINGO - Cinco uses FiveSlotCopy and 5 Mode uses FiveMode. Code that chooses by shape has
        // to cover all three.
        list << TemplateBook{QStringLiteral("Book - 5 Star"), BookShape::FiveSlot, QStringLiteral("5 Star"), 1};
        list << TemplateBook{QStringLiteral("Book - 5 Band"), BookShape::FiveSlot, QStringLiteral("5 Band"), 1};
        list << TemplateBook{QStringLiteral("Book - BINGO - Cinco"), BookShape::FiveSlotCopy, QStringLiteral("BINGO - Cinco"), 1};
        list << TemplateBook{QStringLiteral("Book - 5 Mode"), BookShape::FiveMode, QStringLiteral("5 Mode"), 10};
        // The table name and list name are passed separately here, so a renaming has to change
        // both strings; the county helper would derive one from the other but gives the County
        // shape.
        list << TemplateBook{QStringLiteral("Book - Xmitted Counties"), BookShape::CountyRepeated, QStringLiteral("Xmitted Counties"), 1};
        list << TemplateBook{QStringLiteral("Book - Xmitted Counties - MG"), BookShape::CountyRepeated, QStringLiteral("Xmitted Counties - MG"), 1};
        list << TemplateBook{QStringLiteral("Book - Master Platinum"), BookShape::County, QStringLiteral("Master Platinum"), 10};
        list << TemplateBook{QStringLiteral("Book - Native American Counties"), BookShape::CountyOneIndex,
                             QStringLiteral("Native American Counties"), 10};
        list << TemplateBook{QStringLiteral("Book - US Presidents Counties"), BookShape::CountyOneIndex,
                             QStringLiteral("US Presidents Counties"), 10};
        // 11 is the highest sort code in this list, so the two star books come last when Book List
        // is put in ascending order.
        list << TemplateBook{QStringLiteral("Book - (Wkd 1 Star) - Polaris"), BookShape::Call, QStringLiteral("(Wkd 1 Star) - Polaris"), 11};
        list << TemplateBook{QStringLiteral("Book - (Wkd 2 Stars) - Gemini"), BookShape::Call, QStringLiteral("(Wkd 2 Stars) - Gemini"), 11};
        for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
            county(QStringLiteral("Book - Call Combo - ") + QLatin1String(combo), 10);
        return list;
    }();
    return books;
}

namespace detail {

// These are the 20 template tables that are not books; the books come from templateBooks(). Temp -
// Star XX and Temp - Mobile Diamond have builders above but are left to laterLogTables(), so a log
// made from this list lacks them.
QList<Table> templateLogTables()
{
    return {qsoMaster(),
            qsoIdOnly(QStringLiteral("QSO - Big Rig")),
            qsoIdOnly(QStringLiteral("QSO - QRP")),
            qsoIdOnly(QStringLiteral("QSO - Contest")),
            qsoProblems(),
            mrcData(),
            mrcStatus(),
            tempQsos(),
            tempLog(),
            tempNeeds(),
            tempNeedsCrossReference(),
            tempFiveStar(),
            tempMrc(),
            tempCountyChallenge(),
            tempFiveMode(),
            lastCounty(),
            bookList(),
            versionTemplate(),
            teamPostingPending(),
            teamPostingBookRows()};
}

// The groups go with particular calls, so one log may have tables that another lacks, and code
// must check for a table before using it. The books made here are not in templateBooks(), so
// templateLogSeeds() gives them no Book List row.
QList<Table> laterLogTables()
{
    // A book and its Temp copy come from the same shape, as Book - Xmitted Counties - MD and its
    // copy both use XmittedMD; changing one without the other would leave rows that no longer fit
    // both. The DXCC indexes leave required at true: QSO ID may repeat in DXCC - QSL Status but is
    // unique in QSO - Master - DXCC.
    return {
        // Made by the date-stamp check at the first sign-in of a real call.
        Table{QStringLiteral("Date Stamp"), {dateField(QStringLiteral("Date Stamp"))}, {}},
        // 5 Stars holders.
        tempStarXX(),
        bookTable(QStringLiteral("Book - Star XX"), BookShape::StarXX),
        // Master Platinum holders.
        tempMobileDiamond(),
        bookTable(QStringLiteral("Book - Mobile Diamond"), BookShape::County),
        bookTable(QStringLiteral("Book - Xmitted Counties - MD"), BookShape::XmittedMD),
        bookTable(QStringLiteral("Temp - Book - Mobile Diamond"), BookShape::County),
        bookTable(QStringLiteral("Temp - Book - Xmitted Counties - MD"), BookShape::XmittedMD),
        // Mobile Diamond holders.
        bookTable(QStringLiteral("Book - Double Diamond"), BookShape::County),
        bookTable(QStringLiteral("Book - Xmitted Counties - DD"), BookShape::XmittedDD),
        bookTable(QStringLiteral("Temp - Book - Xmitted Counties - DD"), BookShape::XmittedDD),
        // BINGO holders, Master Gold holders.
        bookTable(QStringLiteral("Book - Master Gold"), BookShape::County),
        bookTable(QStringLiteral("Book - Xmitted Counties - MP"), BookShape::County),
        // The two net-control calls.
        Table{QStringLiteral("Net Control - Runs"),
              {longField(QStringLiteral("Mobile Run ID")), textField(QStringLiteral("Log Calls"), 20),
               dateField(QStringLiteral("Start Date And Time")), dateField(QStringLiteral("Stop Date And Time")),
               longField(QStringLiteral("Call ID 1")), longField(QStringLiteral("Call ID 2")), longField(QStringLiteral("County ID 1")),
               longField(QStringLiteral("County ID 2"))},
              {fieldIndex(QStringLiteral("Mobile Run ID"), true)}},
        Table{QStringLiteral("Net Control - Times"),
              {dateField(QStringLiteral("Net Control - Date")), textField(QStringLiteral("Net Control - Time"), 10)},
              {}},
        Table{QStringLiteral("Temp - Net Control"),
              {dateField(QStringLiteral("Net Control - Date")), textField(QStringLiteral("Net Control - Time"), 10),
               singleField(QStringLiteral("Net Control - Hours")), textField(QStringLiteral("Mobile Start Time"), 7),
               textField(QStringLiteral("Mobile Stop Time"), 7), textField(QStringLiteral("Log Calls"), 15, true),
               textField(QStringLiteral("Counties"), 70)},
              {}},
        // The maintainer's call.
        Table{QStringLiteral("DXCC - QSL Status"),
              {longField(kQsoId), dateField(QStringLiteral("Date Sent")), dateField(QStringLiteral("Date Returned")),
               textField(QStringLiteral("Note"), 50),
               // The card queries of the DXCC screen read the entity from the status row itself.
               integerField(QStringLiteral("Entity ID"))},
              {fieldIndex(kQsoId, false)}},
        Table{QStringLiteral("QSO - Master - DXCC"),
              {longField(kQsoId), integerField(QStringLiteral("Entity ID")), textField(QStringLiteral("Call"), 30),
               dateField(QStringLiteral("Date")), dateField(QStringLiteral("Time")), textField(QStringLiteral("Mode"), 10),
               textField(QStringLiteral("Band"), 4), singleField(QStringLiteral("Frequency")), integerField(QStringLiteral("RST - Mine")),
               integerField(QStringLiteral("RST - His"))},
              {fieldIndex(kQsoId, true), fieldIndex(QStringLiteral("Entity ID"), false)}},
        bookTable(QStringLiteral("Book - DXCC"), BookShape::County),
    };
}

// Gives the rows for a new Book List and Version - Template. Neither table has an index to refuse
// a repeat, so writing the seeds twice would list the books twice.
QList<SeedRows> templateLogSeeds()
{
    SeedRows books{QStringLiteral("Book List"), {QStringLiteral("Book Name"), QStringLiteral("Tracking"), QStringLiteral("Sort Code")}, {}};
    // The values follow the order of the columns named above: the first book becomes {"  2
    // Meters", 1, 1} and Book - 125 Meters becomes {"1.25 Meters", 1, 9}. Tracking starts as 1 for
    // all of them.
    for (const TemplateBook& book : templateBooks()) {
        // A book with an empty list name would have its table but no list row. All 48 books have a
        // name at present, so with County Challenge the list comes to 49 rows.
        if (!book.listName.isEmpty())
            books.rows << QVariantList{book.listName, 1, book.sortCode};
    }
    // A list row without a table of its own: the summary screen's award.
    books.rows << QVariantList{QStringLiteral("County Challenge"), 1, 10};
    return {books, SeedRows{QStringLiteral("Version - Template"), {QStringLiteral("Template")}, {{QStringLiteral("4/11/2007")}}}};
}

} // namespace detail
} // namespace Schema
