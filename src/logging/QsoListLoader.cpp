/*
 * Reads contacts from the log database into a colQSO list, driven by a Selection that carries the
 * condition text, its parameters, the sort order and an optional row limit. addBandModeFilter
 * narrows such a Selection, count runs it as a COUNT(*), and load runs it with the full column
 * list. Both queries share one FROM clause, whose aliases q, c, m and h the conditions refer to,
 * so the count fits the rows a load without limit yields. An optional reporter shows the progress
 * of a load and can cancel it, which empties the list.
 */
#include "logging/QsoListLoader.h"
#include "core/Session.h"
#include "logging/clsQSO.h"
#include "logging/colQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

namespace {

// The LEFT JOINs keep a QSO that has no matching county or hunter record; its joined columns are
// then null. The county table is joined twice, once for each end of the contact.
const QString FromClause = QStringLiteral(
    " FROM [QSO - Master] AS q"
    " LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID]"
    " LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine]"
    " LEFT JOIN [County Hunters] AS h ON h.[Call ID] = q.[Call ID]");

// The flag tables are read once per query (an IN list is built a single time), so the flags
// cost the same whether or not the tables are indexed.
const QString Columns = QStringLiteral(
    "SELECT q.[QSO ID], q.[Call ID], c.[County ID], m.[County ID], q.[RST - His], q.[RST - Mine], q.[Time],"
    " q.[Operation - His], q.[Operation - Mine], q.[Mode], q.[Sub Mode], q.[Frequency], q.[Date], q.[Call],"
    " h.[First Name], q.[Band], c.[County], c.[State ID], m.[County], m.[State ID],"
    " CASE WHEN q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - QRP]) THEN 'Yes' ELSE 'No' END,"
    " CASE WHEN q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Big Rig]) THEN 'Yes'"
    " WHEN q.[Call ID] IN (SELECT [Call ID] FROM [Big Rigs]) THEN 'No' ELSE 'N/A' END,"
    " CASE WHEN q.[Call ID] IN (SELECT [Call ID] FROM [YLs]) THEN 'Yes' ELSE 'No' END");

// Data modes are defined by exclusion, so a mode this code has never heard of counts as data. A
// null mode meets neither this condition nor the phone one.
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
    // The brackets keep an OR in the earlier text together: "a OR b" with c becomes "(a OR b) AND
    // c". The new condition gets none, so it must not hold a bare OR itself.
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
    // A blank band ends the whole filter before the mode is looked at; for a mode on every band
    // the caller passes "All".
    if (b.isEmpty())
        return;
    if (b.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0) {
        // The band goes through a clsQSO so that the parameter has the form storedBand() gives,
        // not the text that was picked.
        clsQSO probe;
        probe.setBand(b);
        addCondition(selection, QStringLiteral("q.[Band] = ?"));
        // Parameters are bound by position, so each is appended along with its condition, in the
        // same order.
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
    // Sort order and limit are not applied here: the result is the number of all matching rows.
    return m_session.logDb().scalar(QStringLiteral("SELECT COUNT(*)") + FromClause + whereClause(selection), selection.params).toLongLong();
}

void QsoListLoader::load(const Selection& selection, colQSO& list, ProgressReporter* progress, qint64 expectedRows)
{
    // The condition and sort order enter the SQL as plain text and only params are bound, so
    // values belong in params.
    QString sql = Columns + FromClause + whereClause(selection) + QStringLiteral(" ORDER BY ") + selection.orderBy;
    // A limit of 0 or less means all rows.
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
        progress->StartTimer();
        progress->yieldIfDue();
    }
    // expectedRows only sizes the list and the progress display; the loop below reads as many rows
    // as the query yields.
    if (expectedRows > 0)
        list.Reserve(int(expectedRows));

    qint64 position = 0;
    // One record serves all rows, so each pass has to assign every field, or a value of the
    // previous row would carry over.
    QsoListFields f;
    while (stmt.step()) {
        // The indexes follow the order of the Columns text, counted from 0; a column inserted
        // there shifts all later ones here.
        f.qsoId = stmt.value(0);
        f.callId = stmt.value(1);
        f.countyIdHis = stmt.value(2);
        f.countyIdMine = stmt.value(3);
        f.rstHis = stmt.value(4);
        f.rstMine = stmt.value(5);
        f.time = stmt.value(6);
        f.operationHis = stmt.value(7);
        f.operationMine = stmt.value(8);
        f.mode = stmt.value(9);
        f.subMode = stmt.value(10);
        f.frequency = stmt.value(11);
        f.date = stmt.value(12);
        f.call = stmt.value(13);
        f.firstName = stmt.value(14);
        f.band = stmt.value(15);
        f.countyHis = stmt.value(16);
        f.stateHis = stmt.value(17);
        f.countyMine = stmt.value(18);
        f.stateMine = stmt.value(19);
        f.qrp = stmt.value(20);
        f.bigRig = stmt.value(21);
        f.yl = stmt.value(22);
        list.Add(f);
        ++position;
        // A cancel request is noticed only at these steps. With 1200 rows the display moves at 500
        // and 1000, and the block after the loop sets 1200.
        if (progress && position % ProgressEvery == 0) {
            progress->setCount(QString::number(position));
            progress->setProgressValue(position);
            progress->yieldIfDue();
            if (progress->cancelRequested()) {
                // Half a selection would pass for the whole of it.
                list.Clear();
                return;
            }
        }
    }
    if (progress) {
        progress->setCount(QString::number(position));
        progress->setProgressValue(position);
    }
}
