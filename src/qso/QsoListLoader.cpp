// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/QsoListLoader.h"
#include "qso/QsoLookups.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/ColumnPool.h"
#include "platform/HugePageHeap.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <optional>
#include <sqlite3.h>
#include <vector>

namespace {

const QString FromClause = QStringLiteral(" FROM [QSO - Master] AS q");

const QString Columns = QStringLiteral(
    "SELECT q.[QSO ID], q.[Call ID], q.[County ID], q.[County ID - Mine], q.[RST - His], q.[RST - Mine], q.[Time],"
    " q.[Operation - His], q.[Operation - Mine], q.[Mode], q.[Sub Mode], q.[Frequency], q.[Date], q.[Call],"
    " q.[Band]");

// The directory's first names by Call ID. The whole table is read, as a selection may hold any
// station, but a name is made a text only when a station of the selection asks for it: making one
// of each of the directory's tens of thousands of names cost more than a selection of one call.
class FirstNames
{
public:
    void read(SqliteDatabase& db)
    {
        SqliteStatement h = db.prepare(QStringLiteral("SELECT [Call ID], [First Name] FROM [County Hunters]"));
        sqlite3_stmt* const s = h.handle();
        bool ordered = true;
        while (h.step()) {
            sqlite3_value* const id = sqlite3_column_value(s, 0);
            if (sqlite3_value_type(id) == SQLITE_NULL)
                continue;
            Entry e{sqlite3_value_int64(id), quint32(m_bytes.size()), 0, false};
            sqlite3_value* const name = sqlite3_column_value(s, 1);
            switch (sqlite3_value_type(name)) {
            case SQLITE_NULL:
                e.null = true;
                break;
            case SQLITE_TEXT: {
                const char* text = reinterpret_cast<const char*>(sqlite3_value_text(name));
                e.size = quint32(sqlite3_value_bytes(name));
                m_bytes.append(text ? text : "", qsizetype(e.size));
                break;
            }
            default: {
                // A number or blob stored as a name reads as its text does.
                const QByteArray text = h.value(1).toString().toUtf8();
                e.size = quint32(text.size());
                m_bytes.append(text);
                break;
            }
            }
            ordered = ordered && (m_entries.empty() || m_entries.back().callId < e.callId);
            m_entries.push_back(e);
        }
        // Mostly read in Call ID order already; a Call ID read twice keeps the name read last.
        if (!ordered)
            std::stable_sort(m_entries.begin(), m_entries.end(), [](const Entry& a, const Entry& b) { return a.callId < b.callId; });
    }

    // Null for a station the directory lacks and for a Null name.
    QString of(qint64 callId) const
    {
        const auto after = std::upper_bound(m_entries.cbegin(), m_entries.cend(), callId, [](qint64 id, const Entry& e) { return id < e.callId; });
        if (after == m_entries.cbegin() || std::prev(after)->callId != callId)
            return {};
        const Entry& e = *std::prev(after);
        if (e.null)
            return {};
        return QString::fromUtf8(m_bytes.constData() + e.offset, qsizetype(e.size));
    }

private:
    struct Entry
    {
        qint64 callId;
        quint32 offset, size; // of the name's UTF-8 in m_bytes
        bool null;
    };
    std::vector<Entry> m_entries; // by Call ID
    QByteArray m_bytes;
};

// The counties, and the directory's first names and the flag tables of a whole log, read once per
// load and looked up in memory for each row: far cheaper on a large log than joining them row by
// row, and each county name is then one shared text instead of a copy per row.
struct Lookups
{
    using County = ListedCounty;
    // The county list read here, unless the selection brings it.
    QHash<qint64, County> readCounties;
    const QHash<qint64, County>& counties;
    FirstNames firstNames;
    QSet<qint64> qrp, bigRigFlag, bigRigs, yls;

    // With wholeTables false only the counties: a selection of few rows reads its names and marks
    // with its rows (markColumns). Without namesAndMarks the QRP and YL tables and the first
    // names are left unread.
    Lookups(SqliteDatabase& db, bool wholeTables, bool namesAndMarks, const QHash<qint64, County>* knownCounties)
        : readCounties(knownCounties ? QHash<qint64, County>() : ReadListedCounties(db))
        , counties(knownCounties ? *knownCounties : readCounties)
    {
        if (!wholeTables)
            return;
        bigRigFlag = ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]"), {});
        bigRigs = ReadIdSet(db, QStringLiteral("SELECT [Call ID] FROM [Big Rigs]"), {});
        if (!namesAndMarks)
            return;
        qrp = ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - QRP]"), {});
        yls = ReadIdSet(db, QStringLiteral("SELECT [Call ID] FROM [YLs]"), {});
        firstNames.read(db);
    }

    const County& county(const SqliteStatement& s, int i) const
    {
        static const County none;
        if (sqlite3_column_type(s.handle(), i) == SQLITE_NULL)
            return none;
        const auto it = counties.constFind(s.integer(i));
        return it == counties.constEnd() ? none : *it;
    }
};

// A selection of few rows (a contest's QSOs) reads the marks and the first name of each of its
// rows with the row, each found by its table's index on the key: one pass over the selection,
// where reading whole tables would cost far more than the selection. A key is read as a row's
// key is read below: a whole number, 0 for none. Without namesAndMarks the QRP and YL columns
// are 0 and the first name Null.
QString markColumns(bool namesAndMarks)
{
    const auto key = [](const char* column) { return QStringLiteral("coalesce(CAST(q.[%1] AS INTEGER), 0)").arg(QLatin1String(column)); };
    const auto exists = [&](const char* table, const char* column) {
        return QStringLiteral(", EXISTS (SELECT 1 FROM [%1] AS t WHERE t.[%2] = %3)").arg(QLatin1String(table), QLatin1String(column), key(column));
    };
    if (!namesAndMarks)
        return QStringLiteral(", 0") + exists("QSO - Big Rig", "QSO ID") + exists("Big Rigs", "Call ID") + QStringLiteral(", 0, NULL");
    return exists("QSO - QRP", "QSO ID") + exists("QSO - Big Rig", "QSO ID") + exists("Big Rigs", "Call ID") + exists("YLs", "Call ID")
           + QStringLiteral(", (SELECT t.[First Name] FROM [County Hunters] AS t WHERE t.[Call ID] = %1)").arg(key("Call ID"));
}
enum MarkColumn { QrpColumn = 15, BigRigFlagColumn, BigRigColumn, YlColumn, FirstNameColumn };

QString textOrEmpty(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// The record's rules over the stored values, as its setters apply them.
struct Rules
{
    clsQSO probe;

    QString trimmed(const QVariant& v) { return textOrEmpty(v).trimmed(); }
    QString asIs(const QVariant& v) { return textOrEmpty(v); }
    QString time(const QVariant& v)
    {
        probe.setLogTime(v.typeId() == QMetaType::QString ? clsQSO::TimeText(v) : textOrEmpty(v));
        return probe.LogTime();
    }
    QString mode(const QVariant& v)
    {
        probe.setMode(v);
        return probe.Mode();
    }
    QString subMode(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }
    QString band(const QVariant& v)
    {
        probe.setBand(textOrEmpty(v));
        return probe.storedBand();
    }
    static QDate date(const QVariant& v)
    {
        // Read as every other reader of a stored QSO reads it.
        return clsQSO::StoredDay(v);
    }
};

const QString NotPhoneOrCw = QStringLiteral("q.[Mode] NOT IN ('AM', 'CW', 'FM', 'SSB')");
const QString Phone = QStringLiteral("q.[Mode] IN ('AM', 'FM', 'SSB')");

bool isOneOf(const QString& text, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        if (text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

void addCondition(QsoListLoader::Selection& selection, const QString& condition)
{
    selection.where = selection.where.isEmpty() ? condition : QStringLiteral("(%1) AND %2").arg(selection.where, condition);
}

QString whereClause(const QsoListLoader::Selection& selection)
{
    return selection.where.isEmpty() ? QString() : QStringLiteral(" WHERE ") + selection.where;
}

// Progress of the list load is drawn at most this often, so the panel never slows the load.
constexpr int ProgressEvery = 500;

} // namespace

QsoListLoader::QsoListLoader(Session& session)
    : m_session(session)
{
}

void QsoListLoader::addBandModeFilter(Selection& selection, const QString& band, const QString& mode)
{
    const QString b = band.trimmed();
    if (b.isEmpty())
        return;
    if (b.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
        clsQSO probe;
        probe.setBand(b);
        addCondition(selection, QStringLiteral("q.[Band] = ?"));
        selection.params << probe.storedBand();
    }
    const QString md = mode.trimmed();
    if (md.isEmpty() || md.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0)
        return;
    if (isOneOf(md, {"Data (All)", "Digital", "Data"})) {
        addCondition(selection, NotPhoneOrCw);
    } else if (isOneOf(md, {"PHONE (All)", "Phone"})) {
        addCondition(selection, Phone);
    } else {
        addCondition(selection, QStringLiteral("q.[Mode] = ?"));
        selection.params << md;
    }
}

qint64 QsoListLoader::count(const Selection& selection)
{
    return m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*)") + FromClause + whereClause(selection), selection.params).toLongLong();
}

bool QsoListLoader::load(const Selection& selection, colQSO& list, ProgressReporter* progress, qint64 expectedRows)
{
    const bool newestFirst = selection.orderBy.isEmpty();
    const bool keyed = selection.fewRows && !selection.where.isEmpty();
    QString sql = Columns + (keyed ? markColumns(selection.namesAndMarks) : QString()) + FromClause + whereClause(selection);
    if (!newestFirst)
        sql += QStringLiteral(" ORDER BY ") + selection.orderBy;
    if (selection.limit > 0)
        sql += QStringLiteral(" LIMIT %1").arg(selection.limit);
    SqliteStatement stmt = m_session.logDb().prepare(sql);
    stmt.bindAll(selection.params);

    if (progress) {
        progress->setTaskCaption(QStringLiteral("Loading Memory:"));
        progress->setTask(QString::number(expectedRows) + QStringLiteral(" Records - Step 2 of 3"));
        progress->setCountCaption(QStringLiteral("Recordset Number: "));
        progress->setCount(QStringLiteral("0"));
        progress->setProgressMax(expectedRows);
        progress->yieldIfDue();
        if (progress->cancelRequested())
            return false;
    }
    // A row's day (NoDay, below every day, for none) and second of the day; equal ones are told
    // apart by the QSO IDs of their rows.
    struct SortKey
    {
        qint32 day;
        qint32 seconds;
        quint32 position;
    };
    std::vector<SortKey> keys;
    std::vector<colQSO::Row> rows;
    if (expectedRows > 0) {
        rows.reserve(size_t(expectedRows));
        if (newestFirst)
            keys.reserve(size_t(expectedRows));
        // A whole log's rows and their order are tens of megabytes filled once: in 2 MB pages
        // they take a page fault per 2 MB instead of one per 4 KB.
        HugePageHeap::adviseLargeBlock(rows.data(), rows.capacity() * sizeof(colQSO::Row));
        HugePageHeap::adviseLargeBlock(keys.data(), keys.capacity() * sizeof(SortKey));
    }
    const Lookups lookups(m_session.logDb(), !keyed, selection.namesAndMarks, selection.counties);
    using Row = colQSO::Row;
    const quint32 yes = list.addText(QStringLiteral("Yes")), no = list.addText(QStringLiteral("No")),
                  notApplicable = list.addText(QStringLiteral("N/A"));
    Rules rules;
    // Each distinct stored value worked out by the record's rules once, and its text filed in
    // the list once; rows hold the text's number.
    ColumnPool<quint32> rstHis, rstMine, operationHis, operationMine, modes, subModes, frequencies, calls, bands;
    ColumnPool<qint32> days;
    // The time's text and its second of the day (the newest-first order's key) from one look-up.
    struct TimeTexts
    {
        quint32 text;
        int seconds;
    };
    ColumnPool<TimeTexts> times;
    // What a Call ID gives a row: the station's first name and the big-rig and YL marks, looked
    // up once per station.
    struct StationTexts
    {
        quint32 firstName;
        bool bigRig, yl;
    };
    ColumnPool<StationTexts> stations;
    // The QRP and big-rig marks of the QSOs that have one, in one look-up by QSO ID.
    enum : quint8 { MarkedQrp = 1, MarkedBigRig = 2 };
    QHash<qint64, quint8> marks;
    marks.reserve(lookups.qrp.size() + lookups.bigRigFlag.size());
    for (const qint64 id : lookups.qrp)
        marks[id] |= MarkedQrp;
    for (const qint64 id : lookups.bigRigFlag)
        marks[id] |= MarkedBigRig;
    struct CountyTexts
    {
        qint64 id;
        quint32 state, name;
    };
    // Both counties of a row from one pool: a County ID names the same county in either column.
    ColumnPool<CountyTexts> counties;
    const auto countyOf = [&](int column) -> const CountyTexts& {
        return counties.get(stmt, column, [&](const QVariant& v) -> CountyTexts {
            if (v.isNull())
                return {0, 0, 0};
            const Lookups::County& c = lookups.county(stmt, column);
            return {c.id, list.addText(c.state), list.addText(c.name)};
        });
    };
    const auto text = [&](const QString& value) { return list.addText(value); };
    const auto trimmed = [&](const QVariant& v) { return text(rules.trimmed(v)); };
    qint64 position = 0;
    Row r;
    sqlite3_stmt* const h = stmt.handle();
    while (stmt.step()) {
        r.qsoId = sqlite3_column_int64(h, 0);
        // The Call ID is read once for the row's key and for its station's pool.
        sqlite3_value* const callId = sqlite3_column_value(h, 1);
        const bool noCallId = sqlite3_value_type(callId) == SQLITE_NULL;
        r.callId = sqlite3_value_int64(callId);
        const CountyTexts his = countyOf(2);
        const CountyTexts mine = countyOf(3);
        r.countyIdHis = his.id;
        r.countyIdMine = mine.id;
        r.texts[colQSO::RSTHis] = rstHis.get(stmt, 4, trimmed);
        r.texts[colQSO::RSTMine] = rstMine.get(stmt, 5, [&](const QVariant& v) { return text(rules.asIs(v)); });
        const TimeTexts time = times.get(stmt, 6, [&](const QVariant& v) { return TimeTexts{text(rules.time(v)), clsQSO::TimeSeconds(v)}; });
        r.texts[colQSO::LogTime] = time.text;
        r.texts[colQSO::OperationHis] = operationHis.get(stmt, 7, trimmed);
        r.texts[colQSO::OperationMine] = operationMine.get(stmt, 8, trimmed);
        r.texts[colQSO::Mode] = modes.get(stmt, 9, [&](const QVariant& v) { return text(rules.mode(v)); });
        r.texts[colQSO::SubMode] = subModes.get(stmt, 10, [&](const QVariant& v) { return text(rules.subMode(v)); });
        r.texts[colQSO::Frequency] = frequencies.get(stmt, 11, trimmed);
        r.day = days.get(stmt, 12, [](const QVariant& v) { return colQSO::dayOf(Rules::date(v)); });
        r.texts[colQSO::LogCall] = calls.get(stmt, 13, trimmed);
        r.texts[colQSO::Band] = bands.get(stmt, 14, [&](const QVariant& v) { return text(rules.band(v)); });
        r.texts[colQSO::County] = his.name;
        r.texts[colQSO::State] = his.state;
        r.texts[colQSO::CountyMine] = mine.name;
        r.texts[colQSO::StateMine] = mine.state;
        const StationTexts& station = stations.get(callId, [&](const QVariant&) -> StationTexts {
            if (keyed)
                return {noCallId ? 0 : text(textOrEmpty(stmt.value(FirstNameColumn))), stmt.integer(BigRigColumn) != 0, stmt.integer(YlColumn) != 0};
            return {noCallId ? 0 : text(lookups.firstNames.of(r.callId)), lookups.bigRigs.contains(r.callId), lookups.yls.contains(r.callId)};
        });
        r.texts[colQSO::FirstName] = station.firstName;
        quint8 mark = 0;
        if (keyed) {
            mark = (stmt.integer(QrpColumn) ? MarkedQrp : 0) | (stmt.integer(BigRigFlagColumn) ? MarkedBigRig : 0);
        } else {
            const auto marked = marks.constFind(r.qsoId);
            mark = marked == marks.constEnd() ? 0 : *marked;
        }
        r.texts[colQSO::QRP] = mark & MarkedQrp ? yes : no;
        r.texts[colQSO::BigRig] = mark & MarkedBigRig ? yes : (station.bigRig ? no : notApplicable);
        r.texts[colQSO::YL] = station.yl ? yes : no;
        if (newestFirst)
            keys.push_back(SortKey{r.day, time.seconds, quint32(rows.size())});
        rows.push_back(r);
        ++position;
        if (progress && position % ProgressEvery == 0) {
            progress->setCount(QString::number(position));
            progress->setProgressValue(position);
            progress->yieldIfDue();
            if (progress->cancelRequested()) {
                // Half a selection would pass for the whole of it.
                list.Clear();
                return false;
            }
        }
    }
    if (newestFirst) {
        // Undated rows last, as a descending sort on the date puts Null.
        std::sort(keys.begin(), keys.end(), [&rows](const SortKey& a, const SortKey& b) {
            if (a.day != b.day)
                return a.day > b.day;
            return a.seconds != b.seconds ? a.seconds > b.seconds : rows[a.position].qsoId > rows[b.position].qsoId;
        });
        // Rows moved into their places a cycle at a time, with no second copy of the list.
        std::vector<bool> placed(rows.size(), false);
        for (size_t start = 0; start < rows.size(); ++start) {
            if (placed[start])
                continue;
            const Row first = rows[start];
            size_t at = start;
            while (true) {
                placed[at] = true;
                const size_t from = size_t(keys[at].position);
                if (from == start) {
                    rows[at] = first;
                    break;
                }
                rows[at] = rows[from];
                at = from;
            }
        }
    }
    list.appendRows(std::move(rows));
    if (progress) {
        progress->setCount(QString::number(position));
        progress->setProgressValue(position);
    }
    return true;
}
