// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PickLists.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

namespace PickLists {

namespace {

bool containsNoCase(const QString& text, const QString& part)
{
    return text.contains(part, Qt::CaseInsensitive);
}

bool equalsNoCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QStringList stateIds(Session& session, bool nonDX)
{
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     nonDX ? QStringLiteral("SELECT [State ID] FROM [States] WHERE ([State ID] <> 'DX') ORDER BY [State ID]")
                           : QStringLiteral("SELECT [State ID] FROM [States] ORDER BY [State ID]"));
    QStringList ids;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        ids << rs.text(QStringLiteral("State ID"));
    return ids;
}

// These modes stand for whole groups. The full name must match, so a text such as "Phone (All)"
// made by Modes is not itself recognised.
bool isGroupMode(const QString& name)
{
    return equalsNoCase(name, QStringLiteral("Data")) || equalsNoCase(name, QStringLiteral("Phone"))
        || equalsNoCase(name, QStringLiteral("Image"));
}

} // namespace

int IndexOf(const QStringList& entries, const QString& text)
{
    // With duplicates the first position wins. An empty text matches only an empty entry, not the
    // start of the list.
    for (int i = 0; i < entries.size(); ++i) {
        if (equalsNoCase(entries.at(i), text))
            return i;
    }
    return -1;
}

QStringList States(Session& session, bool mobile, bool all, bool nonDX)
{
    QStringList states;
    for (const QString& id : stateIds(session, nonDX)) {
        // The query behind stateIds leaves out only "DX", and only on request, so "XX" is filtered
        // here; mobile and nonDX work independently of each other.
        if (mobile && equalsNoCase(id, QStringLiteral("XX")))
            continue;
        states << id;
    }
    // Put in front after the query has sorted the IDs; sorted among them, "ALL" would land between
    // "AL" and "AR".
    if (all)
        states.prepend(QStringLiteral("ALL"));
    return states;
}

QStringList StatesOnly(Session& session)
{
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [State ID] FROM [States] WHERE (([State ID] <> 'DX') AND ([State ID] <> 'XX')) "
                                    "ORDER BY [State ID]"));
    // The spelling is "All" here but "ALL" in States. IndexOf finds either, while an exact
    // comparison would have to tell them apart.
    QStringList states{QStringLiteral("All")};
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        states << rs.text(QStringLiteral("State ID"));
    return states;
}

QString CountyEntryText(const QString& county, const QString& abbreviation3, const QString& abbreviation4,
                        const QString& abbreviation5, int nameLength)
{
    QString abbreviation;
    // Only 3, 4 and 5 choose an abbreviation; 0 and every other length, such as 2 or 6, give the
    // plain county name.
    switch (nameLength) {
    case 3:
        abbreviation = abbreviation3;
        break;
    case 4:
        abbreviation = abbreviation4;
        break;
    case 5:
        abbreviation = abbreviation5;
        break;
    default:
        return county;
    }
    // The shipped county list carries no abbreviations: a county without one keeps its name.
    abbreviation = abbreviation.trimmed();
    // Tested after trimming, so an abbreviation of blanks counts as none. With length 3, "ABC" and
    // "Adams" give "ABC - Adams"; with a blank abbreviation the result is "Adams", without a stray
    // dash.
    if (abbreviation.isEmpty())
        return county;
    return abbreviation + QStringLiteral(" - ") + county;
}

namespace {

// The rows of a county list's query, each handed to take as the statement stands on it: a list
// of a state's counties is read column by column, with no record set of every value between.
template <typename Take>
void eachCountyRow(Session& session, const QString& sql, const QVariantList& params, Take take)
{
    session.setCurrentConnection(session.logPath());
    SqliteStatement row = session.logDb().prepare(sql);
    row.bindAll(params);
    // The same statement object is handed over for each row and moves on with the next step, so
    // take must copy out what it wants to keep. A return inside take skips one row and does not
    // end the loop.
    while (row.step())
        take(row);
}

// A county's entry text from its row: its name, and its three abbreviations in the columns from
// abbreviations on.
QString entryTextOf(const SqliteStatement& row, const QString& county, int abbreviations, int nameLength)
{
    // The query must select the 3, 4 and 5 character abbreviations side by side and in that order,
    // since only the first column's position is passed.
    return CountyEntryText(county, row.text(abbreviations), row.text(abbreviations + 1), row.text(abbreviations + 2), nameLength);
}

} // namespace

QList<CountyListItem> Counties(Session& session, const QString& state, int nameLength)
{
    QList<CountyListItem> items;
    // The state is a bound value, and a state without counties simply gives an empty list.
    eachCountyRow(session,
                  QStringLiteral("SELECT [State ID], [County], [County ID], "
                                 "[Abbreviation - 3 Character], [Abbreviation - 4 Character], [Abbreviation - 5 Character] "
                                 "FROM [List Of Counties] WHERE [State ID] = ? ORDER BY [County]"),
                  {state}, [&](const SqliteStatement& row) {
                      // The numbers are positions in the SELECT above: 0 the state, 1 the county,
                      // 2 its ID, and 3 to 5 the abbreviations. A column added or moved there must
                      // be followed here.
                      const QString county = row.text(1);
                      items << CountyListItem{entryTextOf(row, county, 3, nameLength), row.integer(2), county, row.text(0)};
                  });
    return items;
}

QList<CountyListItem> CountyLines(Session& session, qint64 countyId, int nameLength)
{
    // IDs outside the range, such as 0 or 9999, give an empty list without touching the database.
    if (countyId < 1 || countyId > 9998)
        return {};
    QList<CountyListItem> items;
    // The table is joined twice: the plain name is the county asked for, and the alias ending in
    // _1 is its neighbour, whose values are shown. Only [County Lines] rows with the asked county
    // in [County ID] are followed, so a pair shows from both sides only when it is stored both
    // ways round.
    eachCountyRow(session,
                  QStringLiteral("SELECT [List of Counties_1].[County ID], [List Of Counties_1].[County], "
                                 "[List Of Counties_1].[Abbreviation - 3 Character], "
                                 "[List Of Counties_1].[Abbreviation - 4 Character], "
                                 "[List Of Counties_1].[Abbreviation - 5 Character], "
                                 "[List Of Counties_1].[State ID] "
                                 "FROM ([List Of Counties] INNER JOIN [County Lines] "
                                 "ON [List Of Counties].[County ID] = [County Lines].[County ID]) "
                                 "INNER JOIN [List Of Counties] AS [List Of Counties_1] "
                                 "ON [County Lines].[County Line ID] = [List Of Counties_1].[County ID] "
                                 "WHERE [List Of Counties].[County ID] = ? "
                                 "ORDER BY [List Of Counties_1].[County], [List Of Counties_1].[State ID]"),
                  {countyId}, [&](const SqliteStatement& row) {
                      // The positions differ from those in Counties: here 0 is the neighbour's ID,
                      // the abbreviations start at 2 and the state is 5.
                      const QString county = row.text(1);
                      // Leaves only this call of the lambda, so the nameless county is skipped and
                      // the rest still come.
                      if (county.isEmpty())
                          return;
                      const QString state = row.text(5);
                      // The state tells apart neighbours of the same name across a state line.
                      // "Adams" in "PA" becomes "Adams PA", or "ABC - Adams PA" when its
                      // abbreviation "ABC" is asked for; the county field keeps the plain name.
                      items << CountyListItem{entryTextOf(row, county, 2, nameLength) + QLatin1Char(' ') + state, row.integer(0),
                                              county, state};
                  });
    return items;
}

QStringList CountyAbbreviations(Session& session, const QString& state)
{
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [State ID], [County], [County ID], [Abbreviation - 3 Character] "
                                    "FROM [List Of Counties] WHERE [State ID] = ? ORDER BY [County]"),
                     {state});
    QStringList entries;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString abbreviation = rs.text(QStringLiteral("Abbreviation - 3 Character")).trimmed();
        // The fallback keeps one entry for each county row, so the positions stay in step with the
        // list Counties gives for the same state.
        entries << (abbreviation.isEmpty() ? rs.text(QStringLiteral("County")) : abbreviation);
    }
    return entries;
}

QList<CountyListItem> IndependentCityCounties(Session& session, qint64 cityId)
{
    RecordSet rs;
    // The left joins keep a row for a city with no linked county, and for a link to a county that
    // is not listed; both carry a null County ID, which the loop tests.
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [Independent Cities].[City ID], [List of Counties].[State ID], "
                                    "[County], [List of Counties].[County ID] "
                                    "FROM ([Independent Cities] "
                                    "LEFT JOIN [Independent Cities - Counties] "
                                    "ON [Independent Cities].[City ID] = [Independent Cities - Counties].[City ID]) "
                                    "LEFT JOIN [List of Counties] "
                                    "ON [Independent Cities - Counties].[County ID] = [List of Counties].[County ID] "
                                    "WHERE [Independent Cities].[City ID] = ? "
                                    "ORDER BY [County]"),
                     {cityId});
    QList<CountyListItem> items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // A city listed without its counties joins to nothing: no entry for it.
        if (rs.isNull(QStringLiteral("County ID")))
            continue;
        const QString county = rs.text(QStringLiteral("County"));
        const QString state = rs.text(QStringLiteral("State ID"));
        // The entry always uses the full county name, as no name length is taken here.
        items << CountyListItem{county + QLatin1Char(' ') + state, rs.number(QStringLiteral("County ID")), county, state};
    }
    return items;
}

QStringList Cities(Session& session, const QString& state)
{
    RecordSet rs;
    // Sorting by the trimmed name without regard to case brings the spellings of a city together,
    // which the duplicate test in the loop depends on.
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [City], [State] FROM [County Hunters] "
                                    "WHERE ([City] IS NOT NULL) AND (Trim([City]) <> '') AND ([State] = ?) "
                                    "ORDER BY Trim([City]) COLLATE NOCASE"),
                     {state});
    QStringList cities;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString city = rs.text(QStringLiteral("City")).trimmed();
        // Comparing with the last entry is enough because equal names are neighbours. Of " Salem"
        // and "SALEM" the one read first is kept, in its own spelling.
        if (!cities.isEmpty() && equalsNoCase(cities.last(), city))
            continue;
        cities << city;
    }
    return cities;
}

QStringList Bands(Session& session, bool withAll)
{
    RecordSet rs;
    // Apart from "75", a null band is left out too, since in SQL a comparison with null is not
    // true.
    OpenLogRecordset(session, rs, QStringLiteral("SELECT [Band] FROM [Bands] WHERE (Trim([Band]) <> '75') ORDER BY [Sort Code]"));
    QStringList bands;
    if (withAll)
        bands << QStringLiteral("All");
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString band = rs.text(QStringLiteral("Band")).trimmed();
        // The test is for "70" anywhere in the name, so both "70" and "70cm" come out as "70 CM".
        bands << (band.contains(QStringLiteral("70")) ? QStringLiteral("70 CM") : band);
    }
    return bands;
}

QList<PickItem> Modes(const QList<ModeListItem>& modes, const QString& formName, bool withAll)
{
    const bool entryScreen = equalsNoCase(formName, QLatin1String(FixedEntryForm))
        || equalsNoCase(formName, QLatin1String(MobileEntryForm)) || equalsNoCase(formName, QLatin1String(SpotsForm));
    const bool logScreen = equalsNoCase(formName, QLatin1String(LogForm));
    QList<PickItem> items;
    // The 0 is stored as qlonglong, the same type as the Mode IDs below, so the item data can be
    // read alike for every entry.
    if (withAll)
        items << PickItem{QStringLiteral("All"), QVariant(qlonglong(0))};
    for (const ModeListItem& mode : modes) {
        if (equalsNoCase(mode.name, QStringLiteral("Invalid")))
            continue;
        QString text = mode.name;
        // The mode "Phone" is skipped on the entry and spots screens, stays "Phone" on the log
        // screen and becomes "Phone (All)" on any other form, including an unknown or empty form
        // name.
        if (isGroupMode(mode.name)) {
            if (entryScreen)
                continue;
            if (!logScreen)
                text += QStringLiteral(" (All)");
        }
        // Only the shown text changes; the data stays the ID of the mode itself, so a choice
        // should be read from the data and not from the text.
        items << PickItem{text, QVariant(qlonglong(mode.modeId))};
    }
    return items;
}

QStringList SubModes(const QList<SubModeListItem>& subModes, qint64 modeId)
{
    QStringList entries;
    for (const SubModeListItem& sub : subModes) {
        if (sub.modeId == modeId)
            entries << sub.subMode;
    }
    return entries;
}

QStringList Operations(const QString& comboName)
{
    // Any other combo name, even an empty one, gets the four entries with "U".
    if (equalsNoCase(comboName, QStringLiteral("cmbMyOperation")))
        return {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("P")};
    return {QStringLiteral("F"), QStringLiteral("M"), QStringLiteral("P"), QStringLiteral("U")};
}

QList<PickItem> Countries(Session& session)
{
    // The entity list is the maintainer's table; other installations may not have it yet.
    SqliteDatabase& db = session.logDb();
    const QString table = QStringLiteral("DXCC - Entities");
    // The table may be in the log database or in the shared one. The shared schema is asked only
    // when it is attached, and the early return keeps the query below from failing on a missing
    // table.
    if (!db.tableExists(table) && !(db.isAttached(QLatin1String(Session::CommonSchema))
                                    && db.tableExists(table, QLatin1String(Session::CommonSchema))))
        return {};
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [Country ID], [Entity], [Entity Code] FROM [DXCC - Entities] ORDER BY [Entity]"));
    QList<PickItem> items;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        items << PickItem{rs.text(QStringLiteral("Entity")), QVariant(qlonglong(rs.number(QStringLiteral("Country ID"))))};
    return items;
}

QStringList AllBooks(const QList<BookListItem>& books, bool nthTimeOnly)
{
    QStringList names;
    for (const BookListItem& book : books) {
        const QString& name = book.name;
        // These two are matched as whole names after trimming, unlike the tests below, which look
        // for a part anywhere in the name.
        if (equalsNoCase(name.trimmed(), QStringLiteral("Special")) || equalsNoCase(name.trimmed(), QStringLiteral("DX Mobile")))
            continue;
        if (nthTimeOnly && !containsNoCase(name, QStringLiteral("Time")) && !containsNoCase(name, QStringLiteral("USA - CA")))
            continue;
        // Applies with nthTimeOnly as well: "Net Control Time" passes the test for "Time" above
        // and is dropped here for its "Net".
        if (containsNoCase(name, QStringLiteral("DX")) || containsNoCase(name, QStringLiteral("Net")))
            continue;
        names << name;
    }
    return names;
}

QStringList SelectedBooks(const QList<BookListItem>& books)
{
    QStringList names;
    for (const BookListItem& book : books) {
        // Nothing here tests whether a book is selected, so the caller must pass only the selected
        // ones.
        if (!containsNoCase(book.name, QStringLiteral("DX")))
            names << book.name;
    }
    return names;
}

QList<BookListEntry> BookListBox(const QString& formName, const QList<BookListItem>& books, bool trackedOnly,
                                 bool selectTracked)
{
    // At most one of these flags is true. For any other form name all four are false, and then
    // only "DX Mobile" is left out, besides untracked books when trackedOnly is set.
    const bool settings = equalsNoCase(formName, QLatin1String(SettingsForm));
    const bool viewEditBook = equalsNoCase(formName, QLatin1String(ViewEditBookForm));
    const bool printBook = equalsNoCase(formName, QLatin1String(PrintBookForm));
    const bool printNeeds = equalsNoCase(formName, QLatin1String(PrintNeedsForm));
    const QString xmitted = QStringLiteral("Xmitted Counties");
    const QString xmittedRas = QStringLiteral("Xmitted Counties - RAS");

    QList<BookListEntry> entries;
    for (const BookListItem& book : books) {
        if (trackedOnly && !book.tracked)
            continue;
        const QString name = book.name.trimmed();
        // With trackedOnly and selectTracked both set, every entry starts selected, as untracked
        // books have already been passed over.
        const bool selected = selectTracked && book.tracked;
        if (equalsNoCase(name, QStringLiteral("DX Mobile")))
            continue;
        // This one book can give no entry, one or two: none for settings and print needs, only the
        // "RAS" name for printing a book, both names for viewing and editing, and its own name
        // elsewhere. Each path ends in continue, so the general append at the end cannot add it
        // again.
        if (equalsNoCase(name, xmitted)) {
            if (settings || printNeeds)
                continue;
            if (printBook) {
                entries << BookListEntry{xmittedRas, selected};
                continue;
            }
            entries << BookListEntry{book.name, selected};
            // Follows the book's own entry directly and shares its selection, since both names
            // come from one book.
            if (viewEditBook)
                entries << BookListEntry{xmittedRas, selected};
            continue;
        }
        if (equalsNoCase(name, QStringLiteral("Net Control Time")) && (settings || viewEditBook || printNeeds))
            continue;
        if (equalsNoCase(name, QStringLiteral("County Challenge")) && (viewEditBook || printNeeds))
            continue;
        // The trimmed name serves only the comparisons; the entry carries the name as the book
        // list has it.
        entries << BookListEntry{book.name, selected};
    }
    return entries;
}

} // namespace PickLists
