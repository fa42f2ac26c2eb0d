// The YL/OM and county-list books: posting one QSO and rebuilding from the log.
#include "books/YlomBooks.h"
#include "books/BookFilterRules.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "logging/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <QSet>
#include <algorithm>

namespace YlomBooks {

std::optional<int> MinuteOfDay(const QString& time)
{
    QString t = time.trimmed();
    if (!t.contains(QLatin1Char(':'))) {
        if (t.size() < 3 || t.size() > 4)
            return std::nullopt;
        t = t.rightJustified(4, QLatin1Char('0'));
        t.insert(2, QLatin1Char(':'));
    }
    const QStringList parts = t.split(QLatin1Char(':'));
    bool okH = false;
    bool okM = false;
    const int h = parts.value(0).toInt(&okH);
    const int m = parts.value(1).toInt(&okM);
    if (!okH || !okM || h < 0 || h > 23 || m < 0 || m > 59)
        return std::nullopt;
    return h * 60 + m;
}

std::optional<Pair> FindPair(SqliteDatabase& log, const QDate& date, const QString& band, const QString& mode, qint64 county)
{
    struct Row
    {
        qint64 qsoId;
        QString call;
        int minute;
        bool yl;
    };
    RecordSet rs = log.query(QStringLiteral("SELECT q.[QSO ID], q.[Call], q.[Time], y.[Call ID] IS NOT NULL AS [YL] FROM [QSO - Master] AS q "
                                            "LEFT JOIN (SELECT DISTINCT [Call ID] FROM [YLs]) AS y ON y.[Call ID] = q.[Call ID] "
                                            "WHERE substr(q.[Date], 1, 10) = ? AND upper(trim(q.[Operation - His])) = 'M' AND q.[Band] = ? COLLATE NOCASE "
                                            "AND q.[Mode] = ? COLLATE NOCASE AND q.[County ID] = ?"),
                             {date.toString(Qt::ISODate), band, mode, county});
    QList<Row> rows;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const std::optional<int> minute = MinuteOfDay(rs.text(QStringLiteral("Time")));
        if (minute)
            rows.append({rs.number(QStringLiteral("QSO ID")), rs.text(QStringLiteral("Call")).trimmed(), *minute, rs.number(QStringLiteral("YL")) != 0});
    }
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.minute < b.minute || (a.minute == b.minute && a.qsoId < b.qsoId); });
    for (qsizetype i = 1; i < rows.size(); ++i) {
        const Row& previous = rows[i - 1];
        const Row& row = rows[i];
        if (row.minute - previous.minute < 11 && previous.yl != row.yl)
            return Pair{previous.qsoId, row.qsoId, previous.call + QLatin1Char('/') + row.call};
    }
    return std::nullopt;
}

bool EnterPair(SqliteDatabase& log, qint64 county, const Pair& pair)
{
    log.exec(QStringLiteral("INSERT INTO [Book - YL/OM] ([County ID], [QSO ID - 1], [QSO ID - 2]) SELECT ?, ?, ? "
                            "WHERE NOT EXISTS (SELECT 1 FROM [Book - YL/OM] WHERE [County ID] = ?)"),
             {county, pair.first, pair.second, county});
    return log.changes() > 0;
}

QString CountyListOf(const QString& bookName)
{
    const QString name = bookName.trimmed();
    for (const char* list : {"Native American", "US Presidents"}) {
        if (name.compare(QLatin1String(list) + QStringLiteral(" Counties"), Qt::CaseInsensitive) == 0)
            return QStringLiteral("List of Counties - ") + QLatin1String(list);
    }
    return {};
}

bool HasCountyList(SqliteDatabase& log, const QString& list)
{
    // The lists live in the shared database attached to the log.
    const QString common = QLatin1String(Session::CommonSchema);
    return !list.isEmpty() && (log.tableExists(list) || (log.isAttached(common) && log.tableExists(list, common)));
}

} // namespace YlomBooks

// --- Posting ---

bool clsBook::PostYLOM()
{
    clsQSO& q = qso();
    const qint64 county = q.CountyIDHis();
    if (county < 1 || county > 4000)
        return false;
    const std::optional<YlomBooks::Pair> pair = YlomBooks::FindPair(db(), q.LogDate(), q.storedBand(), q.Mode(), county);
    if (!pair || !YlomBooks::EnterPair(db(), county, *pair))
        return false;
    m_lineSuffix = QStringLiteral(" - ") + pair->text;
    m_credited = true;
    return true;
}

bool clsBook::PostListOfCountiesBook()
{
    m_credited = false;
    if (!m_book || m_countyId == 0 || m_countyId >= 4001)
        return false;
    const QString list = YlomBooks::CountyListOf(m_book->name);
    if (!YlomBooks::HasCountyList(db(), list))
        return false;
    const QString table = SchemaNames::QuoteTableName(m_book->table);
    db().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT ?, ? WHERE EXISTS (SELECT 1 FROM %2 WHERE [County ID] = ?) "
                             "AND NOT EXISTS (SELECT 1 FROM %1 WHERE [County ID] = ?)")
                  .arg(table, SchemaNames::QuoteTableName(list)),
              {m_countyId, qso().QSOID(), m_countyId, m_countyId});
    m_credited = db().changes() > 0;
    return m_credited;
}

// --- Rebuilds ---

void BookRebuild::RecreateYLOM()
{
    GenericBookClearAll();
    const SqlCondition filter = bookFilter();
    SqliteStatement st = db().prepare(QStringLiteral("SELECT q.[County ID], substr(q.[Date], 1, 10), q.[Band], q.[Mode] FROM [QSO - Master] AS q "
                                                     "WHERE q.[Call ID] IN (SELECT [Call ID] FROM [YLs]) AND q.[County ID] > 0 AND ")
                                      + filter.sql
                                      + QStringLiteral("q.[County ID] < 4000 AND upper(trim(q.[Operation - His])) = 'M' "
                                                       "ORDER BY q.[County ID], q.[Date], q.[Time], q.[QSO ID]"));
    st.bindAll(filter.values);
    struct Row
    {
        qint64 county;
        QDate date;
        QString band;
        QString mode;
    };
    QList<Row> rows;
    while (st.step())
        rows.append({st.value(0).toLongLong(), QDate::fromString(st.value(1).toString(), Qt::ISODate), st.value(2).toString(), st.value(3).toString()});
    m_log->addLine(QStringLiteral("Total Records: ") + QString::number(rows.size()));
    m_progress->setProgressMin(0);
    m_progress->setProgressMax(int(rows.size()));

    // Each YL QSO of a county is tried until one gives a pair; a date, band and mode already
    // tried gives the same answer again.
    QSet<qint64> entered;
    QSet<QString> tried;
    for (int i = 0; i < rows.size(); ++i) {
        const Row& r = rows[i];
        const QString key = QString::number(r.county) + QLatin1Char('|') + r.date.toString(Qt::ISODate) + QLatin1Char('|') + r.band.toUpper()
                            + QLatin1Char('|') + r.mode.toUpper();
        if (!entered.contains(r.county) && !tried.contains(key)) {
            tried.insert(key);
            if (const std::optional<YlomBooks::Pair> pair = YlomBooks::FindPair(db(), r.date, r.band, r.mode, r.county)) {
                if (YlomBooks::EnterPair(db(), r.county, *pair))
                    m_progress->setCount(QString::number(++m_created));
                entered.insert(r.county);
            }
        }
        step(i + 1, int(rows.size()));
    }
}

void BookRebuild::RecreateListOfCountiesBook()
{
    GenericBookClearAll();
    const QString list = YlomBooks::CountyListOf(m_book->name);
    if (!YlomBooks::HasCountyList(db(), list)) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        return;
    }
    const SqlCondition filter = bookFilter();
    const QString where = QStringLiteral("FROM [QSO - Master] AS q WHERE ") + filter.sql
                          + QStringLiteral("q.[County ID] IN (SELECT [County ID] FROM %1) AND q.[County ID] BETWEEN 1 AND 4000").arg(SchemaNames::QuoteTableName(list));
    m_log->addLine(QStringLiteral("Total Records: ") + db().scalar(QStringLiteral("SELECT COUNT(*) ") + where, filter.values).toString());
    // Per listed county its first QSO by date and time, in one statement.
    db().exec(QStringLiteral("INSERT INTO %1 ([County ID], [QSO ID]) SELECT c, qso FROM (SELECT q.[County ID] AS c, q.[QSO ID] AS qso, "
                             "ROW_NUMBER() OVER (PARTITION BY q.[County ID] ORDER BY q.[Date], q.[Time], q.[QSO ID]) AS n ")
                      .arg(SchemaNames::QuoteTableName(m_book->table))
                  + where + QStringLiteral(") WHERE n = 1"),
              filter.values);
    m_created = db().changes();
    m_progress->setCount(QString::number(m_created));
}
