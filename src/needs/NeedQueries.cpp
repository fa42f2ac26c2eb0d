// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedQueries.h"
#include "core/SchemaNames.h"
#include "platform/RecordSet.h"
#include "platform/SqliteStatement.h"

#include <algorithm>
#include <sqlite3.h>
#include <vector>

namespace NeedQueries {

namespace {

using BookCatalogue::Book;

// The statement pieces share fixed aliases: c for the county, s for its state, b for the book's
// row.
const QString Counties = QStringLiteral(" FROM [List of Counties] AS c");
// The inner join drops counties whose state is not in [States]; the left join below keeps them
// with a Null county count.
const QString InnerStates = QStringLiteral(" INNER JOIN [States] AS s ON s.[State ID] = c.[State ID]");
const QString LeftStates = QStringLiteral(" LEFT JOIN [States] AS s ON s.[State ID] = c.[State ID]");
const QString CountyFields = QStringLiteral("SELECT c.[County ID] AS [County ID], c.[County] AS [County], c.[State ID] AS [State ID], "
                                            "s.[County Count] AS [County Count]");
const QString InCounties = QStringLiteral(" AND c.[County ID] < 4000");

QString slot(const Book& book, int n)
{
    return QStringLiteral("b.") + SchemaNames::QuoteColumnName(book.slotColumn(n));
}

QString bookJoin(const QString& table, const QString& on = QStringLiteral("c.[County ID]"))
{
    // A left join, so that a county without a row in the book still comes through with Null in
    // each b column. The IS NULL tests in statement() rely on that.
    return QStringLiteral(" LEFT JOIN main.") + SchemaNames::QuoteTableName(table) + QStringLiteral(" AS b ON b.[County ID] = ") + on;
}

// The QSO in slot n; a self credit holds the QSO ID negated.
QString qsoJoin(const Book& book, int n)
{
    // Each slot joins the QSO table under its own alias, q1, q2 and so on. An empty slot matches
    // no QSO and leaves its mode or call Null.
    const QString alias = QStringLiteral("q") + QString::number(n);
    return QStringLiteral(" LEFT JOIN main.[QSO - Master] AS %1 ON %1.[QSO ID] = ABS(%2)").arg(alias, slot(book, n));
}

QString slotsSelected(const Book& book, const QString& label)
{
    QString fields;
    // With the label "Star", slot 2 is selected as [Star 2]. The slots must follow the county
    // fields in rising order, because columnOf() finds them by position.
    for (int n = 1; n <= book.slotCount; ++n)
        fields += QStringLiteral(", ") + slot(book, n) + QStringLiteral(" AS [%1 %2]").arg(label).arg(n);
    return fields;
}

// Where the columns of a needs statement stand: four county columns, the book's slots, then
// the credited QSOs' modes or calls.
constexpr int FirstSlotColumn = 4;

// Column of slot n (1-based) of the group (0: the slots, 1: the QSOs' texts); -1 past the book's slots.
int columnOf(const Book& book, int group, int n)
{
    // For a book of five slots, columns 4 to 8 hold the slots and 9 to 13 the QSO texts: group 1,
    // slot 2 gives 4 + 5 + 2 - 1 = 10.
    return n >= 1 && n <= book.slotCount ? FirstSlotColumn + group * book.slotCount + n - 1 : -1;
}

bool empty(const Row& row, int column)
{
    // A slot the book does not have (column -1) counts as empty.
    return column < 0 || row.isEmpty(column);
}

// The lowest empty slot of the first `count` slots of the group; 0 when all are filled.
int firstEmpty(const Row& row, const Book& book, int group, int count)
{
    // When count exceeds the book's slots, the first slot past them is reported: three filled
    // slots and a count of 5 give 4.
    for (int n = 1; n <= count; ++n) {
        if (empty(row, columnOf(book, group, n)))
            return n;
    }
    return 0;
}

// The texts of the group's filled slots before the first empty one, joined by ", ".
QString filledTexts(const Row& row, const Book& book, int group, int upTo, int count)
{
    QString texts;
    // upTo is the slot to stop before, and 0 means no stop: with upTo 3 only slots 1 and 2 are
    // read. A blank text on the way is skipped without leaving a stray comma.
    for (int n = 1; n <= count && (upTo == 0 || n < upTo); ++n) {
        const int column = columnOf(book, group, n);
        const QString text = column < 0 ? QString() : row.trimmedText(column);
        if (text.isEmpty())
            continue;
        if (!texts.isEmpty())
            texts += QLatin1String(", ");
        texts += text;
    }
    return texts;
}

QString bandOf(const QString& preference)
{
    QString band = preference;
    // "40 Meters" becomes "40", the short form that withoutBand() later looks for.
    band.remove(QStringLiteral(" Meters"), Qt::CaseInsensitive);
    return band.trimmed();
}

bool isFiveBand(const NeedKinds::Kind& kind)
{
    return kind.query == NeedKinds::Query::FiveSlot && kind.book->traits().preferenceBandSlots;
}

// The 5 Band slots that are empty, bit n - 1 for slot n.
unsigned emptyBands(const Row& row, const Book& book)
{
    unsigned empties = 0;
    for (int n = 1; n <= 5; ++n) {
        // Slots 1 and 3 empty give binary 101, which is 5; the result runs from 0 to 31.
        if (empty(row, columnOf(book, 0, n)))
            empties |= 1u << (n - 1);
    }
    return empties;
}

// The bands of the empty slots, in slot order: " (40 15)".
QString bandsText(unsigned empties, const QStringList& fiveBands)
{
    QStringList missing;
    for (int n = 1; n <= 5; ++n) {
        // Bit n - 1 belongs to the band at position n - 1 of the preference list; a list that is
        // too short yields an empty name.
        if (empties & (1u << (n - 1)))
            missing << bandOf(fiveBands.value(n - 1));
    }
    return QStringLiteral(" (") + missing.join(QLatin1Char(' ')) + QLatin1Char(')');
}

} // namespace

// Builds the SELECT for one kind of book. With oneCounty the WHERE clause ends in a single
// parameter for the County ID, except for OpenFlag, whose statement has none to bind.
QString statement(const NeedKinds::Kind& kind, const QString& table, bool oneCounty)
{
    const Book& book = *kind.book;
    const QString county = oneCounty ? QStringLiteral(" AND c.[County ID] = ?") : QString();
    switch (kind.query) {
    case NeedKinds::Query::SingleEntry:
        // The join key is Null only where the book has no row for the county, so this selects the
        // counties not yet in the book.
        return CountyFields + Counties + InnerStates + bookJoin(table) + QStringLiteral(" WHERE b.[County ID] IS NULL") + InCounties + county;
    case NeedKinds::Query::FirstSlot:
        // Null in slot 1 covers both a county without a row and a row whose first slot is open.
        return CountyFields + Counties + InnerStates + bookJoin(table) + QStringLiteral(" WHERE ") + slot(book, 1) + QStringLiteral(" IS NULL")
            + InCounties + county;
    case NeedKinds::Query::FiveSlot: {
        QStringList anyEmpty;
        for (int n = 1; n <= book.slotCount; ++n)
            anyEmpty << slot(book, n) + QStringLiteral(" IS NULL");
        // The parentheses hold the OR terms together; without them AND would bind tighter and the
        // county limits would apply to the last slot only.
        return CountyFields + slotsSelected(book, kind.slotLabel) + Counties + InnerStates + bookJoin(table) + QStringLiteral(" WHERE (")
            + anyEmpty.join(QStringLiteral(" OR ")) + QLatin1Char(')') + InCounties + county;
    }
    case NeedKinds::Query::FiveMode:
    case NeedKinds::Query::StarXX: {
        const bool modes = kind.query == NeedKinds::Query::FiveMode;
        QString fields = CountyFields + slotsSelected(book, QStringLiteral("Slot"));
        QString joins;
        for (int n = 1; n <= book.slotCount; ++n) {
            // The first arg() fills both places of %1, then the pair fills %2 and %3: for slot 2
            // of a mode book this gives q2.[Mode] AS [Mode 2]. These columns come after all the
            // slots, as group 1 of columnOf() expects.
            fields += QStringLiteral(", q%1.%2 AS [%3 %1]").arg(n).arg(modes ? QStringLiteral("[Mode]") : QStringLiteral("[Call]"),
                                                                   modes ? QStringLiteral("Mode") : QStringLiteral("Call"));
            joins += qsoJoin(book, n);
        }
        // The last slot alone decides whether a county is still needed. Mode books keep counties
        // without a listed state and come sorted; the ORDER BY has to follow the county condition.
        return fields + Counties + (modes ? LeftStates : InnerStates) + bookJoin(table) + joins + QStringLiteral(" WHERE ")
            + slot(book, book.slotCount) + QStringLiteral(" IS NULL") + InCounties + county
            + (modes ? QStringLiteral(" ORDER BY c.[State ID], c.[County]") : QString());
    }
    case NeedKinds::Query::CountyList: {
        // "Native American Counties" reads [List of Counties - Native American] and its own state counts.
        QString list = book.name;
        // The suffix is cut by length without a check, so a book read this way must have a name
        // ending in " Counties".
        list.chop(QStringLiteral(" Counties").size());
        // The column order differs from CountyFields, so columnOf() does not fit these rows. A
        // listed ID that [List of Counties] lacks drops out, because its Null c.[County ID] fails
        // the < 4000 test.
        return QStringLiteral("SELECT s.%1 AS [County Count], c.[State ID] AS [State ID], l.[County ID] AS [County ID], c.[County] AS [County], "
                              "s.[State] AS [State] FROM %2 AS l LEFT JOIN [List of Counties] AS c ON c.[County ID] = l.[County ID]")
                   .arg(SchemaNames::QuoteColumnName(QStringLiteral("County Count - ") + list),
                        SchemaNames::QuoteTableName(QStringLiteral("List of Counties - ") + list))
            + LeftStates + bookJoin(table, QStringLiteral("l.[County ID]")) + QStringLiteral(" WHERE b.[QSO ID] IS NULL") + InCounties + county;
    }
    case NeedKinds::Query::OpenFlag:
        break;
    }
    // An open-flag book has no county rows to list; its statement returns one row with the number
    // of records in the table.
    return QStringLiteral("SELECT COUNT(*) FROM main.") + SchemaNames::QuoteTableName(table);
}

// A count of 3 with "Star" gives " (3 Stars)", 1 gives " (1 Star)" and 0 gives " (0 Stars)".
QString missingText(int count, const QString& noun)
{
    const auto make = [&noun](int n) {
        QString text = QStringLiteral(" (") + QString::number(n) + QLatin1Char(' ') + noun;
        if (n != 1)
            text += QLatin1Char('s');
        return text + QLatin1Char(')');
    };
    // A load words the same few counts for thousands of counties: each text is made once and
    // shared by the needs that show it.
    constexpr int Kept = 32;
    struct Made
    {
        QString noun;
        QString byCount[Kept];
    };
    // Each thread has its own store, so no lock is needed; it lives as long as the thread and
    // grows by one entry per noun.
    thread_local std::vector<Made> made;
    // Counts outside 0 to 31 have no place in byCount and are worded afresh each time.
    if (count < 0 || count >= Kept)
        return make(count);
    auto it = std::find_if(made.begin(), made.end(), [&noun](const Made& m) { return m.noun == noun; });
    if (it == made.end()) {
        made.push_back(Made{noun, {}});
        // The iterator is taken again because push_back may have moved the entries.
        it = made.end() - 1;
    }
    QString& text = it->byCount[count];
    // A null string marks a text not made yet; make() never returns one.
    if (text.isNull())
        text = make(count);
    return text;
}

bool RecordSetRow::isEmpty(int column) const
{
    const QVariant v = m_rows.value(column);
    // Text of spaces alone is empty, while a number is not, even 0.
    return v.isNull() || v.toString().trimmed().isEmpty();
}

QString RecordSetRow::trimmedText(int column) const
{
    return m_rows.value(column).toString().trimmed();
}

bool StatementRow::isEmpty(int column) const
{
    sqlite3_stmt* h = m_statement.handle();
    // Numbers are settled by their column type, without building a string; text and blobs go
    // through the trimmed text. The outcome must agree with RecordSetRow, since both feed the same
    // wording.
    switch (sqlite3_column_type(h, column)) {
    case SQLITE_NULL: return true;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT: return false;
    default: return trimmedText(column).isEmpty();
    }
}

QString StatementRow::trimmedText(int column) const
{
    return m_statement.value(column).toString().trimmed();
}

Texts textsOf(const NeedKinds::Kind& kind, const RecordSet& row, const QStringList& fiveBands)
{
    return textsOf(kind, RecordSetRow(row), fiveBands);
}

Texts recheckTextsOf(const NeedKinds::Kind& kind, const RecordSet& row)
{
    return recheckTextsOf(kind, RecordSetRow(row));
}

// Gaps are counted on the slots (group 0), while the modes and calls listed come from the credited
// QSOs (group 1).
Texts textsOf(const NeedKinds::Kind& kind, const Row& row, const QStringList& fiveBands)
{
    const Book& book = *kind.book;
    Texts texts;
    switch (kind.query) {
    case NeedKinds::Query::FiveSlot: {
        if (isFiveBand(kind)) {
            texts.misc = bandsText(emptyBands(row, book), fiveBands);
            break;
        }
        const int gap = firstEmpty(row, book, 0, 5);
        // Everything from the first gap on counts as missing, even a filled slot behind it: with
        // slots 1, 2 and 4 filled the gap is 3, and 6 - 3 = 3 are reported.
        if (gap > 0)
            texts.misc = missingText(6 - gap, kind.slotLabel);
        break;
    }
    case NeedKinds::Query::FiveMode: {
        const int gap = firstEmpty(row, book, 0, 5);
        if (gap > 0)
            texts.misc = missingText(6 - gap, QStringLiteral("Mode"));
        // No stop at the gap here: the modes of all filled slots are listed, also those behind an
        // empty one.
        texts.modes = filledTexts(row, book, 1, 0, 5);
        break;
    }
    case NeedKinds::Query::StarXX: {
        const int gap = firstEmpty(row, book, 0, 20);
        if (gap > 0)
            texts.misc = missingText(21 - gap, QStringLiteral("Star"));
        // Calls are listed only up to the gap; a gap of 0, with every slot filled, lists all of
        // them. A gap at slot 5 gives four calls at most and 21 - 5 = 16 missing.
        texts.calls = filledTexts(row, book, 1, gap, 20);
        break;
    }
    default:
        break;
    }
    return texts;
}

LoadTexts::LoadTexts(const NeedKinds::Kind& kind, const QStringList& fiveBands)
    : m_kind(kind)
    , m_fiveBands(fiveBands)
{
}

Texts LoadTexts::of(const Row& row)
{
    // Only band texts depend on the pattern of empty slots and are kept here; the other kinds are
    // worded row by row.
    if (!isFiveBand(m_kind))
        return textsOf(m_kind, row, m_fiveBands);
    const unsigned empties = emptyBands(row, *m_kind.book);
    // The pattern itself is the index, so m_bands must have a place for each value from 0 to 31.
    QString& text = m_bands[empties];
    if (text.isNull())
        text = bandsText(empties, m_fiveBands);
    return {text, {}, {}};
}

Texts recheckTextsOf(const NeedKinds::Kind& kind, const Row& row)
{
    const Book& book = *kind.book;
    // Starts from the usual texts and rewords only misc, so the modes and calls stay as textsOf()
    // gave them.
    Texts texts = textsOf(kind, row, {});
    switch (kind.query) {
    case NeedKinds::Query::FiveSlot:
        // The book's name replaces the count only while slot 1 is open; once it is filled the
        // usual wording stands.
        if (book.traits().needs.namedWhileFirstOpen && firstEmpty(row, book, 0, 5) == 1)
            texts.misc = QStringLiteral(" (") + book.name + QLatin1Char(')');
        break;
    case NeedKinds::Query::FiveMode: {
        const int gap = firstEmpty(row, book, 0, 5);
        if (gap > 0)
            texts.misc = QStringLiteral(" (%1 Mode(s))").arg(6 - gap);
        break;
    }
    case NeedKinds::Query::StarXX: {
        const int gap = firstEmpty(row, book, 0, 20);
        if (gap > 0)
            texts.misc = QStringLiteral(" (%1 Star(s))").arg(21 - gap);
        break;
    }
    default:
        break;
    }
    return texts;
}

QString withoutBand(const QString& text, const QString& band)
{
    QString t = text;
    // The band is matched together with its neighbours, a bracket or a space, so that removing 60
    // leaves 160 alone. Taking 40 out of " (40 15)" gives " (15)", and taking out 15 as well
    // leaves " ()".
    t.replace(QLatin1Char('(') + band + QLatin1Char(' '), QStringLiteral("("));
    t.replace(QLatin1Char(' ') + band + QLatin1Char(')'), QStringLiteral(")"));
    t.replace(QLatin1Char(' ') + band + QLatin1Char(' '), QStringLiteral(" "));
    t.replace(QLatin1Char('(') + band + QLatin1Char(')'), QStringLiteral("()"));
    return t;
}

} // namespace NeedQueries
