// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/clsNetControlRun.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "runs/colNetControlRuns.h"


namespace {

// Fixed-width with the largest unit first, so ordering these texts orders the times, and the first
// ten characters are the date that GetByDate compares.
const QString DateTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

QString isoDateTime(const QDateTime& value)
{
    return value.isValid() ? value.toString(DateTimeFormat) : QString();
}

// Reads back what isoDateTime writes, ignoring anything after the seconds. A text that starts with
// an ISO date but lacks a full time becomes midnight of that day; one without a readable date
// gives an invalid value.
QDateTime fromIsoDateTime(const QString& text)
{
    QDateTime value = QDateTime::fromString(text.left(19), DateTimeFormat);
    if (!value.isValid())
        value = QDateTime(QDate::fromString(text.left(10), Qt::ISODate), QTime(0, 0));
    // Relabels the clock reading as UTC without shifting it, since the stored text carries no
    // zone.
    value.setTimeSpec(Qt::UTC);
    return value;
}

// The two calls of a run's [Log Calls]: the text before the "/" (or the whole), and after it (or
// the whole).
const QString FirstCall = QStringLiteral(
    "(CASE WHEN instr(r.[Log Calls], '/') > 0 THEN substr(r.[Log Calls], 1, instr(r.[Log Calls], '/') - 1) ELSE r.[Log Calls] END)");
// Only the first "/" splits: "AA/BB" gives "AA" and "BB", "A/B/C" gives "A" and "B/C". Both
// expressions need the alias r that runQuery gives the runs table.
const QString SecondCall =
    QStringLiteral("(CASE WHEN instr(r.[Log Calls], '/') > 0 THEN substr(r.[Log Calls], instr(r.[Log Calls], '/') + 1) ELSE r.[Log Calls] END)");

} // namespace

qint64 clsNetControlRun::MobileRunID(Session& session)
{
    // MAX over an empty table yields NULL, not 0, hence the test. The number is not reserved by
    // asking for it.
    const QVariant largest = session.logDb().scalar(QStringLiteral("SELECT MAX([Mobile Run ID]) FROM [Net Control - Runs]"));
    return largest.isNull() ? 1 : largest.toLongLong() + 1;
}

qint64 clsNetControlRun::StoreRun(Session& session) const
{
    SqliteDatabase& log = session.logDb();
    Transaction tx(log);
    // Read inside the transaction, so that finding the number and using it belong to one unit of
    // work.
    const qint64 id = MobileRunID(session);
    log.exec(QStringLiteral("INSERT INTO [Net Control - Runs] ([Mobile Run ID], [Log Calls], [Start Date And Time], "
                            "[Stop Date And Time], [Call ID 1], [Call ID 2], [County ID 1], [County ID 2]) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
             {id, m_logCalls, isoDateTime(m_start), isoDateTime(m_stop), m_callId1, m_callId2, m_countyId1, m_countyId2});
    // A run without a valid run date is stored alone. SaveTodaysNetHours opens a Transaction of
    // its own while this one is open, so Transaction has to allow nesting on one database.
    if (m_runDate.isValid())
        SaveTodaysNetHours(session, m_runDate, m_todaysTime);
    tx.commit();
    return id;
}

QString clsNetControlRun::GetNetHours(Session& session, const QDate& date)
{
    const QVariant time = session.logDb().scalar(
        QStringLiteral("SELECT [Net Control - Time] FROM [Net Control - Times] WHERE [Net Control - Date] = ? LIMIT 1"),
        {date.toString(Qt::ISODate)});
    // A date without a row and a row with a blank time both end up as an empty text, and so as
    // "00:00:00".
    const QString text = time.toString().trimmed();
    return text.isEmpty() ? QStringLiteral("00:00:00") : text;
}

void clsNetControlRun::SaveTodaysNetHours(Session& session, const QDate& date, const QString& time)
{
    SqliteDatabase& log = session.logDb();
    Transaction tx(log);
    const QString day = date.toString(Qt::ISODate);
    // Updates first and inserts only when no row was changed, which is how a date keeps a single
    // row. The values are bound in a different order in the two statements: time then day, day
    // then time.
    if (log.exec(QStringLiteral("UPDATE [Net Control - Times] SET [Net Control - Time] = ? WHERE [Net Control - Date] = ?"), {time, day}) == 0)
        log.exec(QStringLiteral("INSERT INTO [Net Control - Times] ([Net Control - Date], [Net Control - Time]) VALUES (?, ?)"), {day, time});
    tx.commit();
}

colNetControlRuns clsNetControlRun::GetByDate(Session& session, const QDate& date)
{
    return runQuery(session, QStringLiteral("substr(r.[Start Date And Time], 1, 10) = ?1"), {date.toString(Qt::ISODate)});
}

colNetControlRuns clsNetControlRun::GetByCall(Session& session, const QString& call)
{
    // ?1 appears twice but is bound once. A single call matches through both expressions, and the
    // run still comes back once, as this is one condition on one row.
    return runQuery(session, FirstCall + QStringLiteral(" = ?1 COLLATE NOCASE OR ") + SecondCall + QStringLiteral(" = ?1 COLLATE NOCASE"),
                    {call.trimmed()});
}

colNetControlRuns clsNetControlRun::GetByCounty(Session& session, qint64 countyId)
{
    return runQuery(session, QStringLiteral("r.[County ID 1] = ?1 OR r.[County ID 2] = ?1"), {countyId});
}

colNetControlRuns clsNetControlRun::GetByState(Session& session, const QString& stateId)
{
    // The runs table stores no state; c1 and c2 are the county rows that runQuery joins in.
    return runQuery(session, QStringLiteral("c1.[State ID] = ?1 COLLATE NOCASE OR c2.[State ID] = ?1 COLLATE NOCASE"), {stateId.trimmed()});
}

// Shared by the four searches. The left joins keep runs whose second call or county has no
// matching row, which inner joins would drop. The condition stands alone after WHERE, so its OR
// needs no brackets; adding an AND would. Runs with the same start are ordered by run ID.
colNetControlRuns clsNetControlRun::runQuery(Session& session, const QString& condition, const QVariantList& params)
{
    // The condition is one of the fixed texts above; the values are bound.
    const QString sql = QStringLiteral(
                            "SELECT r.[Log Calls], r.[Start Date And Time], r.[Stop Date And Time], r.[Call ID 1], r.[Call ID 2], "
                            "r.[County ID 1], r.[County ID 2], c1.[State ID], c1.[County], c2.[State ID], c2.[County], "
                            "h1.[First Name], h2.[First Name] "
                            "FROM [Net Control - Runs] r "
                            "LEFT JOIN [County Hunters] h1 ON h1.[Call ID] = r.[Call ID 1] "
                            "LEFT JOIN [County Hunters] h2 ON h2.[Call ID] = r.[Call ID 2] "
                            "LEFT JOIN [List of Counties] c1 ON c1.[County ID] = r.[County ID 1] "
                            "LEFT JOIN [List of Counties] c2 ON c2.[County ID] = r.[County ID 2] WHERE ")
                        + condition + QStringLiteral(" ORDER BY r.[Start Date And Time], r.[Mobile Run ID]");
    const RecordSet rs = session.logDb().query(sql, params);
    colNetControlRuns runs;
    for (int i = 0; i < rs.recordCount(); ++i) {
        const QVariantList row = rs.row(i);
        // Columns are read by position, so the indexes here and below must follow any change to
        // the SELECT list.
        const qint64 callId1 = row.at(3).toLongLong();
        const qint64 callId2 = row.at(4).toLongLong();
        const qint64 countyId1 = row.at(5).toLongLong();
        const qint64 countyId2 = row.at(6).toLongLong();
        QString callIds = QString::number(callId1);
        QString names = row.at(11).toString().trimmed();
        // 0 means no second call, and a NULL reads as 0 too. IDs 12 and 34 give "12/34", and the
        // names are joined in the same way.
        if (callId2 != 0) {
            callIds += QLatin1Char('/') + QString::number(callId2);
            names += QLatin1Char('/') + row.at(12).toString().trimmed();
        }
        QString countyIds = QString::number(countyId1);
        QString place = row.at(7).toString() + QLatin1Char(' ') + row.at(8).toString();
        if (countyId2 != 0) {
            countyIds += QStringLiteral(" / ") + QString::number(countyId2);
            // The second place is written county first, the reverse of the first one: "OH Lake /
            // Geauga OH".
            place += QStringLiteral(" / ") + row.at(10).toString() + QLatin1Char(' ') + row.at(9).toString();
        }
        // Add returns the run held in the collection; taking it by reference is what lets the
        // setters below reach the stored run and not a copy.
        clsNetControlRun& run = runs.Add(row.at(0).toString(), fromIsoDateTime(row.at(1).toString()), fromIsoDateTime(row.at(2).toString()),
                                         names, place, callIds, countyIds);
        run.setCallID1(callId1);
        run.setCallID2(callId2);
        run.setCountyID1(countyId1);
        run.setCountyID2(countyId2);
    }
    return runs;
}
