// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/BookRecalculationSelection.h"
#include "books/AwardBookState.h"
#include "books/AwardChain.h"
#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookLists.h"
#include "books/clsFilter.h"
#include "books/colBooks.h"
#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/clsQSO.h"
#include "platform/Clock.h"
#include "platform/RecordSet.h"
#include "platform/StoredDayText.h"

#include <QRegularExpression>
#include <optional>

namespace {

// Supplies what is needed to choose books for recalculation: the list rows, the controls each book
// offers, and the grids for picking its first and last QSO. A row is one fixed-width text of name,
// band and mode, and the same text is cut apart again to fill the stored filter, so list and
// settings agree. The grids take their dates from the award window, which is computed into state
// shared through the session and read back at once. Chosen QSOs are kept in the user settings
// under the trimmed book name. Some calls that look like queries also write: filling the list
// saves filters, and opening the last-QSO grid can save a choice.
const QString All = QStringLiteral("All");
constexpr int FirstGridRows = 300;

bool same(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool has(const QString& text, const char* part)
{
    return text.contains(QLatin1String(part), Qt::CaseInsensitive);
}

// Compares whole names without regard to case, so "USA - No Star" does not also catch "USA - No
// Star II"; each variant has to be listed.
bool oneOf(const QString& name, std::initializer_list<const char*> names)
{
    for (const char* n : names)
        if (same(name, QLatin1String(n)))
            return true;
    return false;
}

// A series book by its base name and numbering: "USA - CW", "USA - CW II" ... "USA - CW X".
bool numbered(const QString& name, const QString& base, int upTo)
{
    // The table starts at II because the bare name is the first of a series, hence the index n -
    // 2. It ends at X, so upTo must not go above 10.
    static const char* const roman[] = {"II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    if (same(name, base))
        return true;
    for (int n = 2; n <= upTo; ++n)
        if (same(name, base + QLatin1Char(' ') + QLatin1String(roman[n - 2])))
            return true;
    return false;
}

// "2nd Time" to "20th Time", in any case.
bool nthTime(const QString& name)
{
    // The suffix is not checked against the number; the range test below decides. "1st Time" and
    // "21st Time" match the pattern but are refused, and a number too large for an int converts to
    // 0 and is refused too.
    static const QRegularExpression pattern(QStringLiteral("^([0-9]+)(st|nd|rd|th) time$"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch())
        return false;
    const int n = m.captured(1).toInt();
    return n >= 2 && n <= 20;
}

bool bandBook(const QString& name)
{
    return oneOf(name, {"70 CM", "1.25 Meters", "2 Meters", "6 Meters", "10 Meters", "12 Meters", "15 Meters", "17 Meters",
                        "20 Meters", "30 Meters", "40 Meters", "60 Meters", "80 Meters", "160 Meters"});
}

// The award whose receipt ends a book: the transmitted-county books follow their award, the
// county-list books theirs.
QString awardNameOf(const QString& name)
{
    if (same(name, QStringLiteral("Xmitted Counties - MG")))
        return QStringLiteral("Master Gold");
    if (same(name, QStringLiteral("Xmitted Counties - MD")))
        return QStringLiteral("Mobile Diamond");
    if (same(name, QStringLiteral("Xmitted Counties - MP")))
        return QStringLiteral("Master Platinum");
    // The book carries a longer name than its award: "Native American Counties" must become
    // "Native American" to be found in the award table.
    if (has(name, "Native American"))
        return QStringLiteral("Native American");
    if (has(name, "US Presidents"))
        return QStringLiteral("US Presidents");
    return name;
}

// For these books awardWindow computes the dates by the award chain; other books go by their
// series.
bool chainBook(const QString& name)
{
    return oneOf(name, {"Master Gold", "Master Platinum", "Mobile Diamond", "Double Diamond"});
}

} // namespace

BookRecalculationSelection::BookRecalculationSelection(Session& session)
    : m_session(session)
{
}

// The three readers take a row apart by column position, so they hold only for text laid out with
// the same widths. A name longer than its column comes back shortened.
QString BookRecalculationSelection::NameOf(const QString& rowText)
{
    return rowText.left(NameWidth).trimmed();
}

QString BookRecalculationSelection::BandOf(const QString& rowText)
{
    return rowText.mid(NameWidth, BandWidth).trimmed();
}

QString BookRecalculationSelection::ModeOf(const QString& rowText)
{
    return rowText.mid(NameWidth + BandWidth, ModeWidth).trimmed();
}

// Returns one unticked row for each book offered and, as it goes, saves each row's filter to the
// settings.
QList<BookRecalculationSelection::Row> BookRecalculationSelection::PopulateAwardsListBox()
{
    const std::shared_ptr<colBooks> books = BookLists::GetBooks(m_session, false);
    const QDate today = m_session.clock().todayLocal();
    // Left empty until a Master Gold book turns up, so the star lookup runs at most once and not
    // at all when the list has no such book.
    std::optional<bool> starToday;
    QList<Row> rows;
    for (const auto& entry : *books) {
        const QString book = entry.item.BookName;
        const QString name = book.trimmed();
        if (oneOf(name, {"Net Control Time", "County Challenge"}))
            continue;
        QString band = All;
        QString mode = All;
        // Books for transmitted counties, 5 Band and 5 Star keep "All" for band and mode, whatever
        // filter is stored for them.
        if (!(has(name, "Xmitted") || oneOf(name, {"5 Band", "5 Star"}))) {
            if (same(name, QStringLiteral("Master Gold"))) {
                if (!starToday) {
                    const qint64 own = CountyHunterDirectory::of(m_session).own().CallID();
                    starToday = CountyHunters::HasStars(m_session, own, today) >= 1;
                }
                // Without at least one star as of today, the user is not offered Master Gold, and
                // its stored filter is left untouched.
                if (!*starToday)
                    continue;
            }
            const clsFilter filter = clsFilter::LogOwnerFilter(m_session, name);
            band = filter.Band();
            mode = filter.Mode();
            // The book's name outranks the stored mode: "USA - CW II" shows CW even when the
            // filter says otherwise.
            if (has(name, "CW"))
                mode = QStringLiteral("CW");
            if (has(name, "SSB"))
                mode = QStringLiteral("SSB");
        }
        const Row row = Row::of(book.left(NameWidth), band.left(BandWidth), mode.left(ModeWidth), false);
        // The filter is filled from the finished row, not from the values above, so it holds
        // exactly what the list shows, after trimming and shortening. Later lookups by the row's
        // name then find it.
        clsFilter stored;
        stored.setBook(NameOf(row.text));
        stored.setBand(BandOf(row.text));
        stored.setMode(ModeOf(row.text));
        stored.SaveFilterSettings(m_session);
        rows << row;
    }
    return rows;
}

// Builds the row's text afresh from the stored filter and saves nothing. The test for transmitted
// counties comes last, so "All" wins over a mode set before it.
QString BookRecalculationSelection::RowOnClick(const QString& name, bool ticked)
{
    const clsFilter filter = clsFilter::LogOwnerFilter(m_session, name);
    QString band = filter.Band();
    QString mode = filter.Mode();
    if (ticked && has(name, "CW"))
        mode = QStringLiteral("CW");
    if (has(name, "Xmitted")) {
        band = All;
        mode = All;
    }
    return Row::of(name.left(NameWidth), band.left(BandWidth), mode.left(ModeWidth)).text;
}

// The groups are tried from top to bottom and the first match decides. The flags are given in the
// order the Controls fields are declared, so reordering those would change the meaning here
// without a compile error. A name in no group gets the defaults.
BookRecalculationSelection::Controls BookRecalculationSelection::ControlsFor(const QString& rawName)
{
    const QString name = rawName.trimmed();
    if (bandBook(name))
        return {false, true, false, false};
    if (oneOf(name, {"Big Rig", "BINGO - Cinco", "BINGO - Natural", "Double Diamond", "Mobile To Mobile", "Native American Counties",
                     "USA - Digital", "USA-PA - A", "USA-PA - K", "USA-PA - N", "USA-PA - W", "USA - QRP", "US Presidents Counties",
                     "(Wkd 1 Star) - Polaris", "(Wkd 2 Stars) - Gemini", "YL", "YL/OM"})
        || name.startsWith(QLatin1String("Call Combo - "), Qt::CaseInsensitive))
        return {true, true, false, false};
    // The series test compares the whole name, so "BINGO" to "BINGO X" belong here while "BINGO -
    // Cinco" was taken by the group above.
    if (numbered(name, QStringLiteral("BINGO"), 10) || oneOf(name, {"Master Gold", "Master Platinum", "Mobile Diamond", "USA - CA",
                                                                    "USA - No Star", "USA - No Star II", "Ran All USA I", "Ran All USA II"})
        || nthTime(name))
        return {true, true, true, true};
    if (numbered(name, QStringLiteral("USA - CW"), 10) || numbered(name, QStringLiteral("USA - SSB"), 10))
        return {true, false, true, true};
    return {};
}

// A blank band or mode means no change, and the stored value stays. The new text is built first
// and the filter filled from its columns, so what is saved is what the returned row shows.
QString BookRecalculationSelection::StoreRowFilter(const QString& name, const QString& band, const QString& mode)
{
    clsFilter filter = clsFilter::LogOwnerFilter(m_session, name);
    if (!band.trimmed().isEmpty())
        filter.setBand(band);
    if (!mode.trimmed().isEmpty())
        filter.setMode(mode);
    const QString text = Row::of(name.left(NameWidth), filter.Band().left(BandWidth), filter.Mode().left(ModeWidth)).text;
    filter.setBook(NameOf(text));
    filter.setBand(BandOf(text));
    filter.setMode(ModeOf(text));
    filter.SaveFilterSettings(m_session);
    return text;
}

// A book is current as long as the user has no receipt for its award. Transmitted-county books ask
// for the award they follow: "Xmitted Counties - MG" looks for Master Gold.
bool BookRecalculationSelection::IsBookCurrent(const QString& name)
{
    RecordSet rs;
    const qint64 own = CountyHunterDirectory::of(m_session).own().CallID();
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("SELECT [Award Name], [To Call], [Certificate Number] FROM [Award Names] "
                                    "INNER JOIN [Worked all Counties] ON [Award Names].[Award ID] = [Worked all Counties].[Award ID] "
                                    "WHERE [Call ID] = ? AND trim([Award Name]) = ? COLLATE NOCASE"),
                     {own, awardNameOf(name.trimmed())});
    return rs.recordCount() == 0;
}

bool BookRecalculationSelection::IsBookTracked(const QString& name)
{
    // The list's names may carry blanks or run past 25 characters: a row's name is matched the
    // way the row shows it.
    RecordSet rs;
    // The whole list is read because names are compared after being cut to the row's width, which
    // the query does not do. The first match decides, and an unknown name counts as not tracked.
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("SELECT [Book Name], ") + BookLists::TrackedCondition() + QStringLiteral(" AS [Tracked] FROM [Book List]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (same(NameOf(rs.text(QStringLiteral("Book Name"))), name.trimmed()))
            return rs.number(QStringLiteral("Tracked")) != 0;
    return false;
}

// Both calculations leave their result in the session's shared award window. Calling this
// therefore replaces the dates another book may have left there, and the returned pair is a copy
// of the new ones.
std::pair<QDate, QDate> BookRecalculationSelection::awardWindow(const QString& name)
{
    if (!chainBook(name))
        GetAwardSeriesWindow(m_session, name);
    else {
        // The staged awards leave the window alone when the user lacks the start award: it is
        // then the whole log's.
        AwardWindow& window = AwardBookState::of(m_session).awardWindow();
        // These wide limits are set before the call because it may leave the window as it is;
        // otherwise the dates of the book asked about before would show through.
        window.setStart(QDate(1900, 1, 1));
        window.setEnd(QDate(3000, 1, 1));
        GetAwardBookWindow(m_session, name);
    }
    const AwardWindow& window = AwardBookState::of(m_session).awardWindow();
    return {window.startDate, window.endDate};
}

// The query must deliver the column names read below, which GridColumns does. Rows keep the
// query's order, and LastQsoGrid relies on that when it takes the bottom one.
QList<BookRecalculationSelection::QsoRow> BookRecalculationSelection::qsoRows(const QString& sql, const QVariantList& values)
{
    const QString format = m_session.commonValues().shortDateFormat;
    RecordSet rs;
    OpenLogRecordset(m_session, rs, sql, values);
    QList<QsoRow> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        QsoRow row;
        row.qsoId = rs.number(QStringLiteral("QSO ID"));
        row.call = rs.text(QStringLiteral("Call"));
        // A stored date that is no day is shown as it is stored.
        const QString stored = rs.text(QStringLiteral("Date"));
        const QDate day = StoredDayText::dayOf(stored);
        row.date = day.isValid() ? ShortDateText(day, format) : stored;
        row.time = rs.text(QStringLiteral("Time")).left(5);
        row.county = rs.text(QStringLiteral("His County"));
        rows << row;
    }
    return rows;
}

// Gives the row's index from 0, or -1 when the QSO is not among the rows, as when the choice lies
// outside the dates or the row limit.
int BookRecalculationSelection::rowOf(const QList<QsoRow>& rows, qint64 qsoId)
{
    int found = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].qsoId == qsoId)
            found = i;
    return found;
}

namespace {
// The left join keeps QSOs whose county is not in the list. Without ifnull, one missing part would
// make the whole joined text null, since SQLite's || yields null for a null operand.
const QString GridColumns = QStringLiteral(
    "SELECT q.[QSO ID] AS [QSO ID], q.[Call] AS [Call], q.[Date] AS [Date], q.[Time] AS [Time], "
    "ifnull(c.[State ID], '') || ' ' || ifnull(c.[County], '') AS [His County] "
    "FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS c ON q.[County ID] = c.[County ID] ");
}

// Lists the earliest QSOs from the start of the award window on, up to the row limit, and marks
// the one chosen before.
BookRecalculationSelection::QsoGrid BookRecalculationSelection::FirstQsoGrid(const QString& name)
{
    QsoGrid grid;
    const QDate start = awardWindow(name).first;
    // A Mobile Diamond window that begins on the award's first day returns before the grid is
    // marked as shown, so no first QSO is offered.
    if (same(name.trimmed(), QStringLiteral("Mobile Diamond")) && start == AwardChain::FirstMobileDiamondDay)
        return grid;
    grid.shown = true;
    // In the order the books take QSOs in: "9:40" before "18:30", though its text sorts after it.
    grid.rows = qsoRows(GridColumns + QStringLiteral("WHERE q.[Date] >= ? ORDER BY ") + clsQSO::PostingOrderSql() + QStringLiteral(" LIMIT ?"),
                        {start.toString(Qt::ISODate), FirstGridRows});
    // The saved choice may lie beyond the rows loaded; the grid then opens with nothing marked,
    // and the setting stays as it is.
    const qint64 first = m_session.userSettings().BookWindowQSO(name.trimmed(), clsSettings::WindowEnd::First);
    grid.marked = rowOf(grid.rows, first);
    return grid;
}

// Lists the QSOs of one day, the end date of the award window, and makes sure a last QSO is chosen
// whenever that day has any.
BookRecalculationSelection::QsoGrid BookRecalculationSelection::LastQsoGrid(const QString& name)
{
    const QString book = name.trimmed();
    QsoGrid grid;
    grid.shown = true;
    const QString end = QStringLiteral("1/1/3000");
    grid.tipText = QStringLiteral("Click on the Last QSO for: ") + book + QLatin1Char('\n')
                   + QStringLiteral("If not in the grid, Vurida will use the last QSO before ") + end + QStringLiteral("\n\n")
                   + QStringLiteral("If not sure, cancel the grid selection and Vurida will use the last QSO before ") + end
                   + QStringLiteral("\n\n") + QStringLiteral("To cancel selection, press Clear above");
    grid.tipTitle = QStringLiteral("QSOs on ") + book + QStringLiteral(" Award Date");
    // The query takes dates from this day up to, but not including, the next. Stored dates are
    // compared as text, so "2020-05-01 00:00:00" still counts for 2020-05-01, which a test for
    // equality would miss.
    const QDate last = awardWindow(book).second;
    // By time of day, so the bottom row, taken when the user chose none, is the day's last QSO.
    grid.rows = qsoRows(GridColumns + QStringLiteral("WHERE q.[Date] >= ? AND q.[Date] < ? ORDER BY ") + clsQSO::TimeOfDaySql()
                            + QStringLiteral(", q.[QSO ID]"),
                        {last.toString(Qt::ISODate), last.addDays(1).toString(Qt::ISODate)});
    // A day without QSOs still shows the grid with its tip, but nothing is saved, and there is no
    // bottom row to read below.
    if (grid.rows.isEmpty())
        return grid;
    clsSettings& settings = m_session.userSettings();
    // A stored 0 stands for no choice, and the bottom row is then saved as if the user had picked
    // it. An existing choice is kept even if it is not among these rows.
    if (settings.BookWindowQSO(book, clsSettings::WindowEnd::Last) == 0)
        settings.SaveBookWindowQSO(book, clsSettings::WindowEnd::Last, grid.rows.last().qsoId);
    // Read again from the settings, so a default saved just above is marked as well.
    grid.marked = rowOf(grid.rows, settings.BookWindowQSO(book, clsSettings::WindowEnd::Last));
    return grid;
}

// The name is trimmed just as both grids trim it; otherwise the choice would be stored under a key
// they do not look up. Saving 0 for the last QSO clears it, and the next LastQsoGrid falls back to
// the bottom row.
void BookRecalculationSelection::ChooseQso(const QString& name, clsSettings::WindowEnd end, qint64 qsoId)
{
    m_session.userSettings().SaveBookWindowQSO(name.trimmed(), end, qsoId);
}
