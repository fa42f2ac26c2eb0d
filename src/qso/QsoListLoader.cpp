#include "qso/QsoListLoader.h"
#include "qso/QsoLookups.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/ColumnPool.h"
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

// The counties, the directory's first names and the flag tables, read once per load and looked up in memory for each row:
// far cheaper on a large log than joining them row by row, and each county name is then one
// shared text instead of a copy per row.
struct Lookups
{
    using County = ListedCounty;
    QHash<qint64, County> counties;
    QHash<qint64, QString> firstNames;
    QSet<qint64> qrp, bigRigFlag, bigRigs, yls;

    explicit Lookups(SqliteDatabase& db)
        : counties(ReadListedCounties(db))
        , qrp(ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - QRP]")))
        , bigRigFlag(ReadIdSet(db, QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]")))
        , bigRigs(ReadIdSet(db, QStringLiteral("SELECT [Call ID] FROM [Big Rigs]")))
        , yls(ReadIdSet(db, QStringLiteral("SELECT [Call ID] FROM [YLs]")))
    {
        SqliteStatement h = db.prepare(QStringLiteral("SELECT [Call ID], [First Name] FROM [County Hunters]"));
        while (h.step()) {
            if (sqlite3_column_type(h.handle(), 0) != SQLITE_NULL) {
                const QVariant name = h.value(1);
                firstNames.insert(h.integer(0), name.isNull() ? QString() : name.toString());
            }
        }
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
        // Stored as ISO text; a time part after the date is ignored.
        return QDate::fromString(v.toString().left(10), Qt::ISODate);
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
    QString sql = Columns + FromClause + whereClause(selection);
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
    if (expectedRows > 0)
        list.Reserve(int(expectedRows));
    struct Sorted
    {
        qint64 day;
        int seconds;
        qint64 qsoId;
        std::shared_ptr<clsQSO> record;
    };
    std::vector<Sorted> sorted;
    if (newestFirst && expectedRows > 0)
        sorted.reserve(size_t(expectedRows));

    const Lookups lookups(m_session.logDb());
    const QString yes = QStringLiteral("Yes"), no = QStringLiteral("No"), notApplicable = QStringLiteral("N/A");
    Rules rules;
    ColumnPool<QString> rstHis, rstMine, times, operationHis, operationMine, modes, subModes, frequencies, calls, bands;
    ColumnPool<QDate> dates;
    ColumnPool<int> timeSeconds;
    const auto trimmed = [&](const QVariant& v) { return rules.trimmed(v); };
    qint64 position = 0;
    clsQSO::Listed f;
    while (stmt.step()) {
        f.qsoId = stmt.integer(0);
        const bool noCallId = sqlite3_column_type(stmt.handle(), 1) == SQLITE_NULL;
        f.callId = stmt.integer(1);
        const Lookups::County& his = lookups.county(stmt, 2);
        const Lookups::County& mine = lookups.county(stmt, 3);
        f.countyIdHis = his.id;
        f.countyIdMine = mine.id;
        f.rstHis = rstHis.get(stmt, 4, trimmed);
        f.rstMine = rstMine.get(stmt, 5, [&](const QVariant& v) { return rules.asIs(v); });
        f.logTime = times.get(stmt, 6, [&](const QVariant& v) { return rules.time(v); });
        f.operationHis = operationHis.get(stmt, 7, trimmed);
        f.operationMine = operationMine.get(stmt, 8, trimmed);
        f.mode = modes.get(stmt, 9, [&](const QVariant& v) { return rules.mode(v); });
        f.subMode = subModes.get(stmt, 10, [&](const QVariant& v) { return rules.subMode(v); });
        f.frequency = frequencies.get(stmt, 11, trimmed);
        f.logDate = dates.get(stmt, 12, &Rules::date);
        f.logCall = calls.get(stmt, 13, trimmed);
        f.band = bands.get(stmt, 14, [&](const QVariant& v) { return rules.band(v); });
        f.county = his.name;
        f.state = his.state;
        f.countyMine = mine.name;
        f.stateMine = mine.state;
        f.firstName = noCallId ? QString() : lookups.firstNames.value(f.callId);
        f.qrp = lookups.qrp.contains(f.qsoId) ? yes : no;
        f.bigRig = lookups.bigRigFlag.contains(f.qsoId) ? yes : (lookups.bigRigs.contains(f.callId) ? no : notApplicable);
        f.yl = lookups.yls.contains(f.callId) ? yes : no;
        auto record = clsQSO::fromListed(std::move(f));
        if (newestFirst)
            sorted.push_back(Sorted{record->LogDate().toJulianDay(), timeSeconds.get(stmt, 6, &clsQSO::TimeSeconds), f.qsoId, std::move(record)});
        else
            list.Add(std::move(record));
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
        std::sort(sorted.begin(), sorted.end(), [](const Sorted& a, const Sorted& b) {
            if (a.day != b.day)
                return a.day > b.day;
            return a.seconds != b.seconds ? a.seconds > b.seconds : a.qsoId > b.qsoId;
        });
        for (Sorted& s : sorted)
            list.Add(std::move(s.record));
    }
    if (progress) {
        progress->setCount(QString::number(position));
        progress->setProgressValue(position);
    }
    return true;
}
