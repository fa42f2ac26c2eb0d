// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/BookSummary.h"
#include "books/BookCatalogue.h"
#include "books/XmittedCountyBooks.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>
#include <limits>

namespace {

using Rule = BookCatalogue::Rule;

// Holds the alias c, so each query that uses it must name [List of Counties] AS c. Only ids 1 to
// 3999 pass; other rows of the list are left out of worked and needed alike.
const QString CountiesOnly = QStringLiteral("c.[County ID] > 0 AND c.[County ID] < 4000");

// The counties of the transmitted-county awards, fixed by the awards rather than the directory.
constexpr int XmittedAllCounties = 3077;
// Also a ceiling: with 1500 or more worked, nothing is needed.
constexpr int XmittedMGCounties = 1500;
constexpr int XmittedMDCounties = 500;
// County Challenge: every county on each of the ten bands it counts.
constexpr int CountyChallengeBandCounties = 30770;

// The band books County Challenge adds up (60 m and the VHF/UHF bands do not count).
const QStringList& countyChallengeBooks()
{
    // The leading blanks are part of the book names and go to TableOf as they stand.
    static const QStringList books{QStringLiteral("  6 Meters"), QStringLiteral(" 10 Meters"), QStringLiteral(" 12 Meters"),
                                   QStringLiteral(" 15 Meters"), QStringLiteral(" 17 Meters"), QStringLiteral(" 20 Meters"),
                                   QStringLiteral(" 30 Meters"), QStringLiteral(" 40 Meters"), QStringLiteral(" 80 Meters"),
                                   QStringLiteral("160 Meters")};
    return books;
}

// Holds a count at the limit where a plain cast would wrap: 40000 becomes 32767 and not -25536.
qint16 toShort(int n)
{
    return qint16(std::clamp(n, int(std::numeric_limits<qint16>::min()), int(std::numeric_limits<qint16>::max())));
}

// Whether the stored Yes/No value says yes (1 or -1, as older logs wrote it).
bool isYes(const QVariant& v)
{
    // A null or a text that is no number counts as no, so a missing flag does not make a holder.
    return !v.isNull() && v.toInt() != 0;
}

} // namespace

// Keeps a reference, so the session must outlive this object.
BookSummary::BookSummary(Session& session)
    : m_session(session)
{
}

// Sets the total that CountBookCounties and CountOpenSlotCounties subtract from. It has to run
// before them, or they work with an old total.
void BookSummary::LoadCountyCount()
{
    m_countyCount = m_session.logDb()
                        .scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] AS c WHERE ") + CountiesOnly)
                        .toInt();
}

// Builds the summary in one pass: the county total is loaded, then BookLists reads the tracked
// books and calls countsOf for the numbers of a book. countsOf lets ShowBookSummary pick a counter
// by the book's summary trait, corrects the result for the award date and returns it. The counters
// pass their results through m_worked and m_needed, so one object counts one book at a time.
std::shared_ptr<colBooks> BookSummary::ShowBookSummaryAll()
{
    LoadCountyCount();
    auto list = std::make_shared<colBooks>();
    const QString sql = QStringLiteral("SELECT [Book Name], [Tracking] FROM [Book List] WHERE ") + BookLists::TrackedCondition()
                        + QStringLiteral(" AND [Book Name] <> ? COLLATE NOCASE AND [Book Name] <> ? COLLATE NOCASE"
                                         " AND [Book Name] <> ? COLLATE NOCASE ORDER BY [Book Name] COLLATE NOCASE");
    // The three names fill the placeholders in the query and so keep these books out of the list.
    BookLists::LoadBookList(m_session, *list, sql, {BookCatalogue::NetControlTime, BookCatalogue::DxMobile, BookCatalogue::Special},
                            [this](const QString& name) { return countsOf(name); });
    return list;
}

BookLists::Counts BookSummary::countsOf(const QString& bookName)
{
    m_worked = 0;
    m_needed = 0;
    ShowBookSummary(bookName);
    // Must follow the counting, as it changes the m_needed just found, and come before toShort
    // cuts the numbers to size.
    AdjustNeededForAwardDate(bookName);
    return {toShort(m_worked), toShort(m_needed)};
}

// Sets the names that hasTable and quotedTable read, then both counts to zero, because several
// counters leave them alone when the table is missing.
void BookSummary::ShowBookSummary(const QString& bookOrTable)
{
    m_bookName = BookCatalogue::BookNameOf(bookOrTable);
    m_tableName = BookCatalogue::TableOf(bookOrTable);
    m_worked = 0;
    m_needed = 0;

    const BookCatalogue::Book* book = BookCatalogue::find(bookOrTable);
    if (!book) {
        // County Challenge has no catalogue entry and is known by name. Another unknown name keeps
        // zero for both counts.
        if (m_bookName.trimmed().compare(BookCatalogue::CountyChallenge, Qt::CaseInsensitive) == 0)
            CountCountyChallenge();
        return;
    }
    using BookCatalogue::SummaryCount;
    switch (book->traits().summary) {
    case SummaryCount::Counties:
        // Single-entry books and the USA - CA series (USA - CA and the Nth Time books).
        CountBookCounties(false);
        break;
    case SummaryCount::LastSlotOpen:
        // Tests the highest slot alone: with five slots a county is needed while slot 5 is empty,
        // whatever slots 1 to 4 hold.
        CountOpenSlotCounties(book->slotCount, book->slotPrefix, true);
        break;
    case SummaryCount::AnySlotOpen:
        // Here one empty slot among all of them is enough to keep the county needed.
        CountOpenSlotCounties(book->slotCount, book->slotPrefix, false);
        break;
    case SummaryCount::CountyList:
        CountListOfCountiesBook();
        break;
    case SummaryCount::CallBook:
        // The detail of a call book is its award id, which decides the ladder of levels.
        if (book->detail.toInt() == AwardIds::Polaris)
            CountPolarisGemini({250, 500, 750, 1000});
        else
            CountPolarisGemini({25, 50, 75, 100, 150});
        break;
    case SummaryCount::Xmitted:
        CountXmittedCounties();
        break;
    case SummaryCount::XmittedMG:
        CountXmittedCountiesMG();
        break;
    case SummaryCount::XmittedMD:
        CountXmittedCountiesMD();
        break;
    case SummaryCount::XmittedDD:
        CountXmittedCountiesDD();
        break;
    case SummaryCount::None:
        break; // a row some logs keep; nothing is ever posted to it
    }
}

bool BookSummary::hasTable() const
{
    return m_session.logDb().tableExists(m_tableName);
}

// A table name can't be bound as a value, so it is quoted into the SQL text.
QString BookSummary::quotedTable() const
{
    return SchemaNames::QuoteTableName(m_tableName);
}

// Counts worked and takes needed as the rest. Without a table worked stays 0 and the whole county
// total is needed. Without DISTINCT a county with two rows would count twice.
void BookSummary::CountBookCounties(bool distinctCounties)
{
    if (hasTable()) {
        m_worked = m_session.logDb()
                       .scalar(QStringLiteral("SELECT COUNT(%1b.[County ID]) FROM %2 AS b INNER JOIN [List of Counties] AS c "
                                              "ON c.[County ID] = b.[County ID] WHERE %3")
                                   .arg(distinctCounties ? QStringLiteral("DISTINCT ") : QString(), quotedTable(), CountiesOnly))
                       .toInt();
    }
    m_needed = m_countyCount - m_worked;
}

// Goes the other way round from CountBookCounties: it counts the open counties and takes worked as
// the rest.
void BookSummary::CountOpenSlotCounties(int slotCount, const QString& slotPrefix, bool lastSlotOnly)
{
    if (!hasTable()) {
        m_needed = m_countyCount;
        m_worked = 0;
        return;
    }
    QStringList open;
    for (int n = lastSlotOnly ? slotCount : 1; n <= slotCount; ++n)
        open << QStringLiteral("b.%1 IS NULL").arg(SchemaNames::QuoteColumnName(slotPrefix + QString::number(n)));
    // The LEFT JOIN keeps counties that have no row in the book; their slots read as NULL, so they
    // count as open.
    m_needed = m_session.logDb()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM [List of Counties] AS c LEFT JOIN %1 AS b ON b.[County ID] = c.[County ID] "
                                          "WHERE %2 AND (%3)")
                               .arg(quotedTable(), CountiesOnly, open.join(QStringLiteral(" OR "))))
                   .toInt();
    m_worked = m_countyCount - m_needed;
}

void BookSummary::CountListOfCountiesBook()
{
    // The list table is found from the book name: \"Native American Counties\" leads to \"List of
    // Counties - Native American\".
    QString listName = m_bookName.trimmed();
    listName.remove(QStringLiteral(" Counties"), Qt::CaseInsensitive);
    const QString listTable = QStringLiteral("List of Counties - ") + listName;
    SqliteDatabase& db = m_session.logDb();
    // Without a list there is no total to measure against, so both counts stay zero.
    if (!db.tableExists(listTable, QString::fromLatin1(Session::CommonSchema)) && !db.tableExists(listTable))
        return;
    const QString list = SchemaNames::QuoteTableName(listTable);
    const int listed = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(list)).toInt();
    if (hasTable()) {
        // Self credit (a negative QSO ID) does not count for these lists.
        m_worked = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 AS l LEFT JOIN %2 AS b ON b.[County ID] = l.[County ID] "
                                            "WHERE b.[QSO ID] > 0")
                                 .arg(list, quotedTable()))
                       .toInt();
    }
    m_needed = listed - m_worked;
}

// The levels must rise, since the first one above the count is taken. With 300 worked and 250,
// 500, 750, 1000 the next is 500 and 200 are needed; at exactly 250 it is also 500. Past the last
// level nothing is needed.
void BookSummary::CountPolarisGemini(const QList<int>& levels)
{
    if (hasTable())
        m_worked = m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable())).toInt();
    m_needed = 0;
    for (int level : levels) {
        if (level > m_worked) {
            m_needed = level - m_worked;
            break;
        }
    }
}

// Adds up band books, so a county worked on three bands counts three times. With 12,345 the next
// thousand is 655 away, at exactly 12,000 it is 1000, and with 30,100 the full total is 670 away.
void BookSummary::CountCountyChallenge()
{
    SqliteDatabase& db = m_session.logDb();
    int worked = 0;
    for (const QString& name : countyChallengeBooks()) {
        const QString table = BookCatalogue::TableOf(name);
        // A band whose table is missing adds nothing, and the rest still count.
        if (db.tableExists(table))
            worked += db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE [County ID] > 0").arg(SchemaNames::QuoteTableName(table))).toInt();
    }
    m_worked = worked;
    // Past 30,000 the distance to every county on every band; below it, to the next thousand.
    m_needed = worked >= 30000 ? CountyChallengeBandCounties - worked : 1000 - worked % 1000;
}

void BookSummary::CountXmittedCounties()
{
    if (hasTable()) {
        // The book keeps a county by band and mode, hence DISTINCT. The join to [QSO - Master]
        // leaves out entries whose QSO is no longer in the log.
        m_worked = m_session.logDb()
                       .scalar(QStringLiteral("SELECT COUNT(DISTINCT b.[County ID]) FROM %1 AS b "
                                              "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                                              "INNER JOIN [List of Counties] AS c ON c.[County ID] = b.[County ID] WHERE %2")
                                   .arg(quotedTable(), CountiesOnly))
                       .toInt();
    }
    m_needed = XmittedAllCounties - m_worked;
}

void BookSummary::CountXmittedCountiesMG()
{
    if (hasTable())
        m_worked = m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(quotedTable())).toInt();
    m_needed = m_worked <= XmittedMGCounties ? XmittedMGCounties - m_worked : 0;
}

// Walks the rows once, keeping its state per county, so the sort order is part of the method:
// counties and bands must be together, and holders first in a band, because the opening row of a
// run is where its holder is noticed.
void BookSummary::CountXmittedCountiesMD()
{
    m_worked = 0;
    // Set before the table test, so a missing table gives 0 worked and 500 needed.
    m_needed = XmittedMDCounties;
    if (!hasTable())
        return;
    // Per transmitted county: three QSOs on one band, then a run of three calls on another, with a
    // Master Platinum holder among them; holders come first within a band.
    SqliteStatement st = m_session.logDb().prepare(
        QStringLiteral("SELECT q.[County ID - Mine], q.[Band], q.[Call], b.[Master Platinum Holder] FROM [QSO - Master] AS q "
                       "INNER JOIN %1 AS b ON b.[QSO ID] = q.[QSO ID] "
                       "INNER JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID - Mine] "
                       "ORDER BY q.[County ID - Mine], q.[Band], coalesce(b.[Master Platinum Holder], 0) <> 0 DESC, "
                       "q.[Call] COLLATE NOCASE, q.[Date]")
            .arg(quotedTable()));
    // Stages 1 to 3 count rows in a row on one band; from stage 3 on, run counts the rows that
    // follow.
    int stage = 0;
    int run = 0;
    QString stageBand;
    QString runBand;
    QString previousCall;
    bool holderSeen = false;
    bool holderCarried = false;
    bool counted = false;
    bool first = true;
    qint64 previousCounty = 0;
    auto same = [](const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; };
    while (st.step()) {
        const qint64 county = st.value(0).toLongLong();
        const QString band = st.value(1).toString();
        const QString call = st.value(2).toString();
        const bool holder = isYes(st.value(3));
        // The first flag starts the opening county even if its id equals the initial 0. holderSeen
        // needs no reset, as stage 0 sets it.
        if (first || county != previousCounty) {
            stage = 0;
            run = 0;
            counted = false;
            holderCarried = false;
            stageBand.clear();
            runBand.clear();
            previousCall.clear();
            first = false;
            previousCounty = county;
        }
        switch (stage) {
        case 0:
            holderSeen = holder;
            stageBand = band;
            stage = 1;
            break;
        case 1:
            holderSeen = holderSeen || holder;
            // A new band starts again at 1 with the current row as its first: 20, 20, 40, 40, 40
            // gives stages 1, 2, 1, 2, 3.
            stage = same(band, stageBand) ? 2 : 1;
            stageBand = band;
            break;
        case 2:
            holderCarried = holderSeen || holderCarried;
            stage = same(band, stageBand) ? 3 : 1;
            stageBand = band;
            break;
        default: {
            // With calls A (a holder), B, C on 20 m and D, E, F on 40 m, C reaches stage 3, D sets
            // run to 1, E to 2, and F counts the county.
            const bool any = holderSeen || holderCarried;
            // Run 3 is final for the county, so a change of band no longer sets it back.
            if (run < 3 && !same(band, runBand))
                run = 0;
            switch (run) {
            case 0:
                if (!same(band, stageBand))
                    holderSeen = holderSeen || holder;
                runBand = band;
                run = 1;
                break;
            case 1:
                // A repeat of the previous call leaves run at 1.
                if (!same(call, previousCall))
                    run = 2;
                runBand = band;
                break;
            case 2:
                if (any && !counted) {
                    if (!same(call, previousCall))
                        ++m_worked;
                    // Keeps a county from being counted more than once.
                    counted = true;
                }
                // Without a holder the run starts over with the next row.
                run = any ? 3 : 0;
                holderCarried = any;
                runBand = band;
                break;
            default:
                break;
            }
            break;
        }
        }
        previousCall = call;
    }
    m_needed = std::max(0, XmittedMDCounties - m_worked);
}

// The DD count is left to XmittedCountyBooks, which gets the session; both results are copied as
// they come.
void BookSummary::CountXmittedCountiesDD()
{
    const XmittedCountyBooks::Counts counts = XmittedCountyBooks::CountXmittedCountiesDD(m_session);
    m_worked = counts.worked;
    m_needed = counts.needed;
}

// Looks up when the current call received the award of this name; the lowest award id wins if
// several match.
void BookSummary::AdjustNeededForAwardDate(const QString& bookName)
{
    const QVariant date = m_session.logDb().scalar(
        QStringLiteral("SELECT day_of(w.[Award Date]) FROM [Award Names] AS n INNER JOIN [Worked all Counties] AS w ON w.[Award ID] = n.[Award ID] "
                       "WHERE w.[Call ID] = ? AND n.[Award Name] = ? COLLATE NOCASE ORDER BY w.[Award ID] LIMIT 1"),
        {m_session.currentCallId(), bookName});
    // No award, or one without a date, leaves the counts alone.
    if (!date.isValid() || date.isNull())
        return;
    const QDate awarded = QDate::fromString(date.toString(), Qt::ISODate);
    // Awards granted before this day were counted one county short.
    if (awarded.isValid() && awarded < QDate(2001, 11, 15)) {
        // Takes off the one county, so 12 becomes 11, but 0 stays 0.
        m_needed = std::max(0, m_needed - 1);
        if (m_worked < 0)
            m_worked = 0;
    }
}
