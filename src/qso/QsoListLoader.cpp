#include "qso/QsoListLoader.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QHash>
#include <algorithm>
#include <vector>
#include <QSet>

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
    struct County
    {
        QVariant id, state, name;
    };
    QHash<qint64, County> counties;
    QHash<qint64, QVariant> firstNames;
    QSet<qint64> qrp, bigRigFlag, bigRigs, yls;

    explicit Lookups(SqliteDatabase& db)
    {
        SqliteStatement c = db.prepare(QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties]"));
        while (c.step())
            counties.insert(c.value(0).toLongLong(), County{c.value(0), c.value(1), c.value(2)});
        SqliteStatement h = db.prepare(QStringLiteral("SELECT [Call ID], [First Name] FROM [County Hunters]"));
        while (h.step())
            firstNames.insert(h.value(0).toLongLong(), h.value(1));
        fill(db, qrp, QStringLiteral("SELECT [QSO ID] FROM [QSO - QRP]"));
        fill(db, bigRigFlag, QStringLiteral("SELECT [QSO ID] FROM [QSO - Big Rig]"));
        fill(db, bigRigs, QStringLiteral("SELECT [Call ID] FROM [Big Rigs]"));
        fill(db, yls, QStringLiteral("SELECT [Call ID] FROM [YLs]"));
    }

    static void fill(SqliteDatabase& db, QSet<qint64>& set, const QString& sql)
    {
        SqliteStatement s = db.prepare(sql);
        while (s.step()) {
            if (!s.value(0).isNull())
                set.insert(s.value(0).toLongLong());
        }
    }

    const County& county(const QVariant& id) const
    {
        static const County none;
        if (id.isNull())
            return none;
        const auto it = counties.constFind(id.toLongLong());
        return it == counties.constEnd() ? none : *it;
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

// One shared copy of each text of a column with few distinct values (modes, bands, times,
// reports), so a large list holds each of them once instead of once per QSO.
class TextPool
{
public:
    // The value as text (numbers written as the list shows them), shared with its equals.
    QVariant operator()(const QVariant& value)
    {
        switch (value.typeId()) {
        case QMetaType::QString:
            return shared(m_texts, value.toString(), [&] { return value; });
        case QMetaType::LongLong:
            return shared(m_integers, value.toLongLong(), [&] { return QVariant(value.toString()); });
        case QMetaType::Double:
            return shared(m_reals, value.toDouble(), [&] { return QVariant(value.toString()); });
        default:
            return value;
        }
    }
    // A stored time as "HH:MM", shared likewise.
    QVariant time(const QVariant& value)
    {
        if (value.typeId() != QMetaType::QString)
            return value;
        return shared(m_times, value.toString(), [&] { return QVariant(clsQSO::TimeText(value)); });
    }

private:
    template <typename Key, typename Make>
    static QVariant shared(QHash<Key, QVariant>& pool, const Key& key, Make make)
    {
        const auto it = pool.constFind(key);
        if (it != pool.constEnd())
            return *it;
        const QVariant made = make();
        if (pool.size() < 20000)
            pool.insert(key, made);
        return made;
    }

    QHash<QString, QVariant> m_texts;
    QHash<QString, QVariant> m_times;
    QHash<qint64, QVariant> m_integers;
    QHash<double, QVariant> m_reals;
};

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
    const QVariant yes = QStringLiteral("Yes"), no = QStringLiteral("No"), notApplicable = QStringLiteral("N/A");
    TextPool pool;
    qint64 position = 0;
    QsoListFields f;
    while (stmt.step()) {
        f.qsoId = stmt.value(0);
        f.callId = stmt.value(1);
        const Lookups::County& his = lookups.county(stmt.value(2));
        const Lookups::County& mine = lookups.county(stmt.value(3));
        f.countyIdHis = his.id;
        f.countyIdMine = mine.id;
        f.rstHis = pool(stmt.value(4));
        f.rstMine = pool(stmt.value(5));
        f.time = pool.time(stmt.value(6));
        f.operationHis = pool(stmt.value(7));
        f.operationMine = pool(stmt.value(8));
        f.mode = pool(stmt.value(9));
        f.subMode = pool(stmt.value(10));
        f.frequency = pool(stmt.value(11));
        f.date = stmt.value(12);
        f.call = stmt.value(13);
        f.band = pool(stmt.value(14));
        f.countyHis = his.name;
        f.stateHis = his.state;
        f.countyMine = mine.name;
        f.stateMine = mine.state;
        const qint64 qsoId = f.qsoId.toLongLong();
        const qint64 callId = f.callId.toLongLong();
        f.firstName = f.callId.isNull() ? QVariant() : lookups.firstNames.value(callId);
        f.qrp = lookups.qrp.contains(qsoId) ? yes : no;
        f.bigRig = lookups.bigRigFlag.contains(qsoId) ? yes : (lookups.bigRigs.contains(callId) ? no : notApplicable);
        f.yl = lookups.yls.contains(callId) ? yes : no;
        if (newestFirst) {
            auto record = colQSO::Make(f);
            sorted.push_back(Sorted{record->LogDate().toJulianDay(), clsQSO::TimeSeconds(stmt.value(6)), qsoId, std::move(record)});
        } else {
            list.Add(f);
        }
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
