// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/ImportProblems.h"

#include "core/CallIds.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CallResolution.h"
#include "directory/clsCountyHunter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "qso/clsQSO.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "platform/StoredDayText.h"

#include <QRegularExpression>
#include <algorithm>
#include <string>
#include <unordered_map>
#include <sqlite3.h>
#include <vector>

namespace {

// Turns the rows of [QSO - Problems] into texts for the screen: counts by type, groups of equal
// data, the QSOs of a group, and lists to compare them with. A type index runs through it and
// picks the row in this table, so the rows must stay in the order of the Type enum. Control goes
// from Counts to ProblemList, then ProblemQsos for one group's data, SelectionOf for one of its
// rows, and OtherLoggedData for that selection. Rows are plain string lists, so cell positions
// must agree between the layout methods, the row builders and the readers. The static checks and
// questions need no database.
const ImportProblems::TypeInfo Types[ImportProblems::TypeCount] = {
    {"New Call", "New Call(s)", 3240, "New Call(s)", 1200, "Change Call", "Change Call To", "Call"},
    {"Bad Date", "Bad Date(s)", 3160, "Bad Date(s)", 1500, "Change Date", "Change Date To", "Date "},
    {"Bad Time", "Bad Time(s)", 3230, "Bad Time(s)", 1500, "Change Time", "Change Time To", "Time"},
    {"Bad My County", "Bad My Counties", 3210, "Bad My Counties", 1900, "Change My County", "Change County To", ""},
    {"Bad His County", "Bad His Counties", 3180, "Bad His Counties", 1900, "Change His County", "Change County To", ""},
    {"Bad My RST", "Bad My RST(s)", 3220, "Bad My RST(s)", 1500, "Change My RST", "Change My RST To", "My RST"},
    {"Bad His RST", "Bad His RST(s)", 3190, "Bad His RST(s)", 1500, "Change His RST", "Change His RST To", "His RST"},
    {"Bad Frequency", "Bad Frequencies", 3170, "Bad Frequencies", 1700, "Change Frequency", "Change Frequency To", "Frequency"},
    {"Bad Band", "Bad Bands", 3150, "Bad Bands", 1700, "Change Band", "Change Band To", "Band"},
    {"Bad Mode", "Bad Modes", 3200, "Bad Modes", 1700, "Change Mode", "Change Mode To", "Mode"},
};

// Indexes the table directly, so type must lie from 0 to TypeCount - 1; info() clamps instead.
QString typeText(int type)
{
    return QLatin1String(Types[type].typeText);
}

// An invalid day needs no check by the callers: shortDate and yearFirst both turn it into an empty
// cell.
QDate isoDate(const QVariant& stored)
{
    return StoredDayText::dayOf(stored.toString());
}

// Year, month and day stand in falling weight with leading zeros, so sorting the text sorts the
// dates: "2024/01/09" comes before "2024/01/10". SelectionOf reads the same pattern back, so the
// two must change together.
QString yearFirst(const QDate& date)
{
    return date.isValid() ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

// A stored number as it reads: 14.336, 0, 59.
QString numberText(const QVariant& stored)
{
    // A missing number gives an empty cell, which keeps it apart from a stored 0.
    if (stored.isNull())
        return QString();
    bool ok = false;
    const double value = stored.toDouble(&ok);
    // Ten significant digits drop trailing zeros, so 14.3360 reads "14.336" and 59.0 reads "59".
    // Text that is no number is shown as stored, but trimmed, so that the bad value can be seen.
    return ok ? QString::number(value, 'g', 10) : stored.toString().trimmed();
}

// A type's groups ordered by their data, set above those of the types before it.
QList<ImportProblems::Group> sortedGroups(QList<ImportProblems::Group> run, const QList<ImportProblems::Group>& before)
{
    // This compares without regard to case by Qt's rules, which also cover letters outside ASCII.
    // The groups arrive in NOCASE order, which folds ASCII letters alone, so the two orders can
    // differ.
    const auto dataLess = [](const ImportProblems::Group& a, const ImportProblems::Group& b) { return a.data.compare(b.data, Qt::CaseInsensitive) < 0; };
    // Groups that stand each strictly before the next have one order only: the sort would give
    // it back as it is. (Data alike but for case outside ASCII are sorted from where they stand.)
    bool ordered = true;
    for (qsizetype i = 1; ordered && i < run.size(); ++i)
        ordered = dataLess(run.at(i - 1), run.at(i));
    if (!ordered)
        std::sort(run.begin(), run.end(), dataLess);
    // Each type's groups start at the top, so "Added Call" stands above "New Call" until the sort.
    return run + before;
}

// The types whose grids show frequency and band side by side. Bad Mode shows the frequency too,
// but with the mode beside it, and is handled apart.
bool frequencyRowType(int type)
{
    return type == ImportProblems::BadFrequency || type == ImportProblems::BadBand;
}

// The types whose comparison rows carry one value in the fourth cell and the year-first date in
// the fifth; the other types have that date in the sixth.
bool hourRowType(int type)
{
    return type == ImportProblems::BadTime || ImportProblems::isCountyType(type) || type == ImportProblems::BadMyRst
           || type == ImportProblems::BadHisRst;
}

} // namespace

const ImportProblems::TypeInfo& ImportProblems::info(int type)
{
    // An index out of range gives the nearest row instead of reading outside the table: -1 gives
    // New Call and 10 gives Bad Mode.
    return Types[std::clamp(type, 0, TypeCount - 1)];
}

ImportProblems::ImportProblems(Session& session)
    : m_session(session)
{
}

QString ImportProblems::shortDate(const QDate& date) const
{
    return date.isValid() ? ShortDateText(date, m_session.commonValues().shortDateFormat) : QString();
}

// Tallies by exact bytes first and matches type names afterwards, so the conversion to QString and
// the comparisons run once for a distinct text, not once for a row. With 300 rows of "Bad Date"
// and 2 of "bad date", texts holds two entries and the Bad Date count becomes 302.
std::array<int, ImportProblems::TypeCount> ImportProblems::Counts()
{
    // Each distinct type text is counted as it is read, and its rows go to the types it names;
    // texts that differ in the case of ASCII letters name the same types.
    std::vector<std::pair<QByteArray, int>> texts;
    SqliteStatement st = m_session.logDb().prepare(QStringLiteral("SELECT [Problem Type] FROM [QSO - Problems]"));
    sqlite3_stmt* const h = st.handle();
    while (st.step()) {
        if (sqlite3_column_type(h, 0) == SQLITE_NULL)
            continue;
        // The text is fetched before its length, because sqlite3_column_bytes reports the size of
        // the form that the last conversion left.
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(h, 0));
        const QByteArrayView bytes(text, sqlite3_column_bytes(h, 0));
        auto it = std::find_if(texts.begin(), texts.end(), [&](const auto& t) { return QByteArrayView(t.first) == bytes; });
        if (it == texts.end()) {
            // The view points into SQLite's own buffer, which is valid only until the next step,
            // so the bytes are copied before they are kept.
            texts.emplace_back(bytes.toByteArray(), 0);
            // Growing the vector can invalidate iterators, so the position is taken anew before
            // the count is raised.
            it = texts.end() - 1;
        }
        ++it->second;
    }
    std::array<int, TypeCount> counts{};
    for (const auto& [bytes, n] : texts) {
        const QString type = QString::fromUtf8(bytes);
        // "Added Call" has no row in the type table, so it is matched here and added to the new
        // calls before the loop over the table.
        if (type.compare(QLatin1String(AddedCall), Qt::CaseInsensitive) == 0) {
            counts[NewCall] += n;
            continue;
        }
        // The type texts differ from one another, so at most one matches; a text that matches none
        // adds to no count.
        for (int t = 0; t < TypeCount; ++t)
            if (type.compare(typeText(t), Qt::CaseInsensitive) == 0)
                counts[t] += n;
    }
    return counts;
}

QString ImportProblems::CountCaption(int type, int count)
{
    return QString::number(count) + QLatin1Char(' ') + QLatin1String(info(type).caption);
}

// Groups the rows in memory, in one map for each type text, then orders every map's groups and
// merges them. The result is meant to equal that of problemListByStatement, which takes over when
// a stored value is not text. A change to grouping or order must be made in both.
QList<ImportProblems::Group> ImportProblems::ProblemList(int type)
{
    QStringList texts{typeText(type)};
    if (type == NewCall)
        texts << QLatin1String(AddedCall);
    // The rows of the types in one pass. Data that differ in the case of ASCII letters are one
    // group, kept in the order NOCASE gives (their folded bytes); a group shows the greatest of
    // its data by their bytes, a missing data counting as empty.
    struct Collected
    {
        int count = 0;
        QByteArray data;
    };
    // By the data's NOCASE key: its bytes with ASCII letters folded, which order as NOCASE does.
    std::vector<std::unordered_map<std::string, Collected>> byText(size_t(texts.size()));
    std::string key;
    std::vector<QByteArray> typeTexts;
    for (const QString& text : texts)
        typeTexts.push_back(text.toUtf8());
    // One placeholder is written for each type text, two for New Call and one for the other types;
    // the loop below binds them from position 1, as SQLite counts them.
    QString sql = QStringLiteral("SELECT [Problem Type], [Problem Data] FROM [QSO - Problems] WHERE [Problem Type] COLLATE NOCASE IN (?");
    for (qsizetype i = 1; i < texts.size(); ++i)
        sql += QStringLiteral(", ?");
    sql += QLatin1Char(')');
    SqliteStatement st = m_session.logDb().prepare(sql);
    for (qsizetype i = 0; i < texts.size(); ++i)
        st.bindText(int(i) + 1, texts.at(i));
    sqlite3_stmt* const h = st.handle();
    while (st.step()) {
        // The storage type is read before sqlite3_column_text is called, since it is undefined
        // after a type conversion.
        const int dataType = sqlite3_column_type(h, 1);
        // A number or blob does not group and order by its folded bytes as text does, so one such
        // value hands the whole list to the SQL version. The counts collected so far are dropped,
        // so no row is counted twice.
        if (sqlite3_column_type(h, 0) != SQLITE_TEXT || (dataType != SQLITE_TEXT && dataType != SQLITE_NULL))
            return problemListByStatement(texts);
        const QByteArrayView typeText(reinterpret_cast<const char*>(sqlite3_column_text(h, 0)), sqlite3_column_bytes(h, 0));
        const auto which = std::find_if(typeTexts.cbegin(), typeTexts.cend(),
                                        [&](const QByteArray& t) { return SqliteText::compareNoCase(t, typeText) == 0; });
        if (which == typeTexts.cend())
            continue;
        // Missing data becomes an empty text, so it falls into the same group as data stored as
        // ''. This matches the IFNULL in the statements.
        const QByteArrayView data = dataType == SQLITE_NULL
                                        ? QByteArrayView("", 0)
                                        : QByteArrayView(reinterpret_cast<const char*>(sqlite3_column_text(h, 1)), sqlite3_column_bytes(h, 1));
        SqliteText::noCaseFolded(data, key);
        // The position of the matching type text is also the index of its map.
        auto& collected = byText[size_t(which - typeTexts.cbegin())];
        auto found = collected.find(key);
        if (found == collected.end())
            found = collected.emplace(key, Collected{}).first;
        Collected& group = found->second;
        // The first row sets the data even when it is empty; later rows replace it only when their
        // bytes are greater. For "K1ABC" and "k1abc" the group counts 2 and shows "k1abc", as
        // lower case letters have higher byte values.
        if (group.count++ == 0 || QByteArrayView(group.data) < data)
            group.data = data.toByteArray();
    }
    QList<Group> groups;
    for (const auto& collected : byText) {
        // Pointers to the entries are sorted instead of copies. They stay valid because the map is
        // not changed while they are in use.
        std::vector<const std::pair<const std::string, Collected>*> inOrder;
        inOrder.reserve(collected.size());
        for (const auto& entry : collected)
            inOrder.push_back(&entry);
        // A hash map has no order of its own, so the groups are put in key order here. Keys within
        // one map are unique, so there are no ties.
        std::sort(inOrder.begin(), inOrder.end(), [](const auto* a, const auto* b) { return a->first < b->first; });
        QList<Group> run;
        run.reserve(qsizetype(inOrder.size()));
        for (const auto* entry : inOrder)
            run << Group{entry->second.count, QString::fromUtf8(entry->second.data)};
        groups = sortedGroups(run, groups);
    }
    // The sort must be stable, so that groups of equal size keep the order built above. If "W2B"
    // from Added Call and "K1A" from New Call both count 2, "W2B" stays first, because the later
    // type text was set on top.
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.count > b.count; });
    return groups;
}

// Lets SQLite group and pick the greatest data, with one query for each type text. Numbers and
// blobs then follow SQLite's own comparison rules, which the byte keys of ProblemList do not
// reproduce.
QList<ImportProblems::Group> ImportProblems::problemListByStatement(const QStringList& texts)
{
    QList<Group> groups;
    for (const QString& text : texts) {
        const RecordSet rs = m_session.logDb().query(
            QStringLiteral("SELECT COUNT(*) AS n, MAX(IFNULL([Problem Data], '')) AS d FROM [QSO - Problems] "
                           "WHERE [Problem Type] = ? COLLATE NOCASE GROUP BY IFNULL([Problem Data], '') COLLATE NOCASE"),
            {text});
        QList<Group> run;
        for (int r = 0; r < rs.recordCount(); ++r)
            run << Group{rs.row(r).at(0).toInt(), rs.row(r).at(1).toString()};
        groups = sortedGroups(run, groups);
    }
    std::stable_sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) { return a.count > b.count; });
    return groups;
}

// Titles and widths follow ProblemColumn, with a width for each title. The last two columns have
// no title and width 0: they carry the QSO ID and the sortable date that SelectionOf reads.
ImportProblems::Layout ImportProblems::ProblemQsoLayout(int type)
{
    const bool frequency = frequencyRowType(type);
    Layout l;
    l.headers = {QStringLiteral("Call"), QStringLiteral("His County"), QStringLiteral("My County"), QStringLiteral("Time"), QStringLiteral("Date"),
                 QStringLiteral("Band"), QStringLiteral("Frequency"), frequency ? QStringLiteral("His Oper") : QStringLiteral("My Oper"),
                 QStringLiteral("His Oper"), QStringLiteral("Mode"), QStringLiteral("My RST"), QStringLiteral("His RST"), QStringLiteral("Source"),
                 QString(), QString()};
    // For Bad Frequency and Bad Band the frequency column takes the 1000 twips that the two
    // operation columns have under the other types.
    l.widths = {1000, 1700, 1700, 700, 1100, 700, frequency ? 1000 : 0, frequency ? 0 : 500, frequency ? 0 : 500, 700, 500, 500, 1800, 0, 0};
    return l;
}

QList<QStringList> ImportProblems::ProblemQsos(int type, const QString& data)
{
    // The inner join drops problem rows whose QSO is no longer in the master table, while the left
    // joins keep QSOs with an unknown county. In that case the joined county text is null and the
    // cell is empty. A single type text is bound, so for New Call the "Added Call" rows do not
    // appear.
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT p.[QSO ID], q.[Call], h.[State ID] || ' ' || h.[County], m.[State ID] || ' ' || m.[County], q.[Time], q.[Date], "
                       "q.[Band], q.[Frequency], q.[Operation - Mine], q.[Operation - His], q.[Mode], q.[RST - Mine], q.[RST - His], p.[Source] "
                       "FROM [QSO - Problems] AS p JOIN [QSO - Master] AS q ON q.[QSO ID] = p.[QSO ID] "
                       "LEFT JOIN [List of Counties] AS h ON h.[County ID] = q.[County ID] "
                       "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "WHERE p.[Problem Type] = ? COLLATE NOCASE AND IFNULL(p.[Problem Data], '') = ? COLLATE NOCASE "
                       "ORDER BY p.[QSO ID]"),
        {typeText(type), data});
    QList<QStringList> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& v = rs.row(r);
        const QDate date = isoDate(v.at(5));
        // The cells are reordered from the query to ProblemColumn: the QSO ID moves from query
        // column 0 to cell 13, and the year-first date is added as cell 14.
        rows << QStringList{v.at(1).toString().trimmed(), v.at(2).toString(), v.at(3).toString(), clsQSO::TimeText(v.at(4)), shortDate(date),
                            v.at(6).toString().trimmed(), numberText(v.at(7)), v.at(8).toString(), v.at(9).toString(),
                            v.at(10).toString().trimmed(), numberText(v.at(11)), numberText(v.at(12)), v.at(13).toString(),
                            QString::number(v.at(0).toLongLong()), yearFirst(date)};
    }
    return rows;
}

ImportProblems::SelectedQso ImportProblems::SelectionOf(const QStringList& row) const
{
    SelectedQso s;
    // A row that is too short, such as an empty one, gives a selection with QSO ID 0, empty texts
    // and an invalid date.
    if (row.size() < ProblemColumnCount)
        return s;
    s.qsoId = row.at(PQsoId).toLongLong();
    s.call = row.at(PCall);
    const QString county = row.at(PHisCounty);
    // ProblemQsos joins state and county with one blank. "NY New York" gives the state "NY" and,
    // split at the first blank, the county "New York", whose own blank is kept. An empty cell
    // leaves both empty.
    s.state = county.left(2);
    const int blank = county.indexOf(QLatin1Char(' '));
    s.county = blank < 0 ? QString() : county.mid(blank + 1);
    // The hidden column is read because the visible date depends on the user's format and may be
    // ambiguous.
    s.date = QDate::fromString(row.at(PSortDate), QStringLiteral("yyyy/MM/dd"));
    return s;
}

// Every branch adds up to six columns, the number of cells OtherLoggedData writes for a row.
// Columns without a value for the type stay in place with width 0, so that cell positions hold.
ImportProblems::Layout ImportProblems::OtherQsoLayout(int type)
{
    Layout l;
    l.headers = {QStringLiteral("Call"), QStringLiteral("Date"), type == BadMyCounty ? QStringLiteral("My County") : QStringLiteral("County")};
    l.widths = {1000, 900, type == BadMyCounty ? 1500 : 2000};
    if (type == NewCall || type == BadDate) {
        l.headers << QString();
        l.widths << 0;
    } else if (type == BadTime || isCountyType(type)) {
        l.headers << QStringLiteral("Time");
        l.widths << 750;
    } else if (type == BadMyRst || type == BadHisRst) {
        l.headers << (type == BadMyRst ? QStringLiteral("My RST") : QStringLiteral("His RST"));
        l.widths << 500;
    } else {
        l.headers << QStringLiteral("Freq");
        l.widths << 800;
    }
    if (frequencyRowType(type)) {
        l.headers << QStringLiteral("Band");
        l.widths << 600;
    } else if (type == BadMode) {
        l.headers << QStringLiteral("Mode");
        l.widths << 700;
    } else {
        l.headers << QString();
        l.widths << 0;
    }
    l.headers << QString();
    l.widths << 0;
    return l;
}

// Must agree with where OtherLoggedData puts the yearFirst cell: index 4 for times, counties and
// RSTs, index 5 for the rest.
int ImportProblems::OtherQsoSortDateColumn(int type)
{
    return hourRowType(type) ? 4 : 5;
}

ImportProblems::Layout ImportProblems::SoundsLikeLayout()
{
    return Layout{{QStringLiteral("Call"), QStringLiteral("Name"), QStringLiteral("Home County")}, {1000, 1200, 2800}};
}

QList<QStringList> ImportProblems::OtherLoggedData(int type, Kind kind, const SelectedQso& qso)
{
    // The same join serves the county shown and the county or state filter, so this one choice
    // switches both to the operator's own county.
    const QString joinColumn = type == BadMyCounty ? QStringLiteral("[County ID - Mine]") : QStringLiteral("[County ID]");
    QString where;
    QVariantList params;
    // The conditions are fixed texts and the values are bound. Parameters must be added in the
    // order of their question marks, state before county.
    switch (kind) {
    case Kind::Call:
        where = QStringLiteral("q.[Call] = ? COLLATE NOCASE");
        params << qso.call;
        break;
    case Kind::Date:
        where = QStringLiteral("q.[Date] = ?");
        params << qso.date.toString(Qt::ISODate);
        break;
    case Kind::County:
        where = QStringLiteral("c.[State ID] = ? COLLATE NOCASE AND c.[County] = ? COLLATE NOCASE");
        params << qso.state << qso.county;
        break;
    case Kind::State:
        where = QStringLiteral("c.[State ID] = ? COLLATE NOCASE");
        params << qso.state;
        break;
    }
    // QSOs with equal times are ordered by their ID, which makes the order repeatable.
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT q.[Call], q.[Date], c.[State ID] || ' ' || c.[County], q.[RST - Mine], q.[RST - His], q.[Time], q.[Band], "
                       "q.[Frequency], q.[Mode] FROM [QSO - Master] AS q JOIN [List of Counties] AS c ON c.[County ID] = q.")
            + joinColumn + QStringLiteral(" WHERE ") + where + QStringLiteral(" ORDER BY q.[Time], q.[QSO ID]"),
        params);
    QList<QStringList> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& v = rs.row(r);
        const QDate date = isoDate(v.at(1));
        QStringList cells{v.at(0).toString().trimmed(), shortDate(date), v.at(2).toString()};
        // Each branch adds three cells, with blanks where the layout hides a column. The
        // year-first date must land where OtherQsoSortDateColumn points.
        if (type == NewCall || type == BadDate)
            cells << QString() << QString() << yearFirst(date);
        else if (type == BadTime || isCountyType(type))
            cells << clsQSO::TimeText(v.at(5)) << yearFirst(date) << QString();
        else if (type == BadMyRst || type == BadHisRst)
            cells << numberText(v.at(type == BadMyRst ? 3 : 4)) << yearFirst(date) << QString();
        else
            cells << numberText(v.at(7)) << v.at(type == BadMode ? 8 : 6).toString().trimmed() << yearFirst(date);
        rows << cells;
    }
    return rows;
}

// Matches the alias built from the trimmed call against the one stored with each directory entry.
// The same trimmed call is used to leave the entry itself out.
QList<QStringList> ImportProblems::SoundsLikeCalls(const QString& call)
{
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT [Current Call], [First Name], [Home County], [State] FROM [County Hunters] "
                       "WHERE [Sounds Like Alias] = ? AND [Current Call] <> ? COLLATE NOCASE ORDER BY [Current Call]"),
        {BuildSoundsLikeAlias(call.trimmed()), call.trimmed()});
    QList<QStringList> rows;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& v = rs.row(r);
        const QString home = v.at(2).toString().trimmed();
        // Without a home county the state is left out too, so the cell is empty instead of a lone
        // state code.
        rows << QStringList{v.at(0).toString().trimmed(), v.at(1).toString().trimmed(),
                            home.isEmpty() ? QString() : v.at(3).toString().trimmed() + QLatin1Char(' ') + home};
    }
    return rows;
}

// Accepts two digits from 22 to 59 or three from 222 to 599. Texts of equal length holding digits
// alone compare as their numbers do, so no conversion is needed: "48" passes and "60" fails, as
// does "5" by its length.
bool ImportProblems::IsValidRst(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (!digits.match(text).hasMatch())
        return false;
    if (text.size() == 2)
        return text >= QLatin1String("22") && text <= QLatin1String("59");
    if (text.size() == 3)
        return text >= QLatin1String("222") && text <= QLatin1String("599");
    return false;
}

// Asks whether the text reads as a number, with blanks around it ignored. An empty text fails; the
// size of the number is not tested.
bool ImportProblems::IsValidFrequency(const QString& text)
{
    bool ok = false;
    text.trimmed().toDouble(&ok);
    return ok;
}

bool ImportProblems::IsKnownCall(const QString& call)
{
    if (call.trimmed().isEmpty())
        return false;
    clsCountyHunter record;
    // The lookup returns -1 for a call it does not find. The record is needed just for the call
    // and is dropped afterwards.
    return CountyHunters::GetIDByCallQuick(m_session, record, call.trimmed()) != -1;
}

std::optional<QString> ImportProblems::PanelValueOf(int type, const QStringList& row)
{
    // A row with too few cells gives an empty text instead of an access out of range.
    const auto cell = [&](int c) { return c < row.size() ? row.at(c) : QString(); };
    switch (type) {
    case NewCall: return cell(0);
    case BadDate: return cell(1);
    case BadMyCounty:
    case BadHisCounty: return cell(2);
    case BadFrequency:
    case BadBand:
    case BadMode: {
        bool ok = false;
        const double frequency = cell(3).trimmed().toDouble(&ok);
        if (cell(3).trimmed() == QLatin1String("0") || (ok && frequency == 0.0))
            return std::nullopt;
        return cell(3);
    }
    default: return cell(3);
    }
}

// "14:35" gives "14:00"; the minutes are replaced whatever they were.
QString ImportProblems::TimePanelText(const QString& value)
{
    return value.isEmpty() ? QString() : value.left(2) + QStringLiteral(":00");
}

// "KOABC" gives "K0ABC". A call that already holds a digit, such as "KO4ABC", gets no suggestion,
// and in a call with several letters O the first one alone is changed.
std::optional<QString> ImportProblems::DigitZeroSuggestion(const QString& call)
{
    static const QRegularExpression digit(QStringLiteral("[0-9]"));
    const int o = call.indexOf(QLatin1Char('O'), 0, Qt::CaseInsensitive);
    if (o < 0 || digit.match(call).hasMatch())
        return std::nullopt;
    QString suggested = call;
    suggested[o] = QLatin1Char('0');
    return suggested;
}

QString ImportProblems::DigitZeroQuestion(const QString& call)
{
    QString shown = call;
    const int o = call.indexOf(QLatin1Char('O'), 0, Qt::CaseInsensitive);
    // The replacement is longer than the letter it replaces, so "KOABC" is shown as "K0(Zero)ABC".
    // This text is for display; the call to use comes from DigitZeroSuggestion.
    if (o >= 0)
        shown.replace(o, 1, QStringLiteral("0(Zero)"));
    const QStringList lines = {QStringLiteral("Call: "),
                               call,
                               QStringLiteral("does not contain a number."),
                               QStringLiteral("However, it contains the letter 'O'"),
                               QStringLiteral("Perhaps the letter 'O' should be a number '0'"),
                               QStringLiteral("If the Call is found in the database, the 'OK' will be visible"),
                               QStringLiteral("If not, the 'Cancel' button will be visible"),
                               QStringLiteral("Do you want to change the call to:"),
                               shown};
    return lines.join(QLatin1Char('\n'));
}

QString ImportProblems::GroupQuestion(int count, const QString& oldValue, const QString& newValue)
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("Do you want to change all ") + QString::number(count) + crlf + crlf + QLatin1Char('\'') + oldValue + QLatin1Char('\'')
           + crlf + QStringLiteral("To:") + crlf + QLatin1Char('\'') + newValue + QLatin1Char('\'') + crlf + crlf
           + QStringLiteral("In every QSO Record??");
}
