// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/BookGridCells.h"
#include "qso/QsoText.h"

#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "platform/SqliteStatement.h"
#include "qso/clsQSO.h"

#include <QDate>
#include <sqlite3.h>

namespace BookGridCells {

QString qsoSelect(const QString& q, const QString& countyText)
{
    QStringList cols;
    for (const char* field : {"QSO ID", "Call", "Date", "Time", "Frequency", "Band", "Mode", "Sub Mode", "RST - Mine", "RST - His",
                              "Operation - Mine", "Operation - His", "Call ID"})
        cols << QStringLiteral("%1.[%2]").arg(q, QLatin1String(field));
    return cols.join(QStringLiteral(", ")) + QStringLiteral(", ") + countyText;
}

namespace {
QString textOf(const SqliteStatement& st, int i)
{
    // A text is taken as it is; a number reads as its value would show it.
    if (sqlite3_column_type(st.handle(), i) == SQLITE_TEXT)
        return st.text(i);
    const QVariant v = st.value(i);
    return v.isNull() ? QString() : v.toString();
}
// "YYYY-MM-DD" of a day of the years 1 to 9999, written out digit by digit: a grid reads one per row.
QString isoText(const QDate& day)
{
    QString text(10, Qt::Uninitialized);
    QChar* out = text.data();
    const auto put = [&out](int value, int width) {
        for (int i = width - 1; i >= 0; --i, value /= 10)
            out[i] = QChar(u'0' + value % 10);
        out += width;
    };
    put(day.year(), 4);
    *out++ = u'-';
    put(day.month(), 2);
    *out++ = u'-';
    put(day.day(), 2);
    return text;
}
} // namespace

Qso readQso(const SqliteStatement& st, int base, const QString& shortDateFormat, SortKey sortKey)
{
    Qso q;
    q.found = !st.value(base).isNull();
    if (!q.found) {
        q.sortKey = QStringLiteral("'");
        return q;
    }
    const QVariant date = st.value(base + 2);
    const QVariant time = st.value(base + 3);
    q.call = textOf(st, base + 1);
    // The day as posting and Recalculate read it; none for a date that is no day.
    const QDate day = clsQSO::StoredDay(date);
    q.day = day;
    q.isoDate = day.isValid() ? isoText(day) : QString();
    q.date = day.isValid() ? ShortDateText(day, shortDateFormat) : QString();
    q.time = time.isNull() ? QString() : clsQSO::TimeText(time);
    q.frequency = textOf(st, base + 4);
    q.band = textOf(st, base + 5).trimmed();
    q.mode = textOf(st, base + 6);
    q.subMode = textOf(st, base + 7);
    q.rstMine = textOf(st, base + 8);
    q.rstHis = textOf(st, base + 9);
    q.operMine = textOf(st, base + 10);
    q.operHis = textOf(st, base + 11);
    q.callId = st.value(base + 12).toLongLong();
    q.county = textOf(st, base + 13);
    if (sortKey == SortKey::With)
        q.sortKey = FormatDateTimeForSQL(date, time);
    return q;
}

QString foldMode(const QString& mode)
{
    return QsoText::shownMode(mode);
}

QString entryCall(const Qso& q, qint64 bookQsoId)
{
    if (!q.found)
        return QStringLiteral("(not in log)");
    return bookQsoId < 0 ? QLatin1Char('*') + q.call : q.call;
}

QStringList workedRow(qint64 bookQsoId, qint64 countyId, const QString& countyText, const QString& credit, const QString& call,
                      const QString& myCounty, const Qso& q, const QString& mode)
{
    return {QString::number(bookQsoId), QString::number(countyId), countyText, credit, call, myCounty, q.date, q.time, q.frequency,
            q.band, mode, q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis, q.sortKey};
}

QStringList neededRow(qint64 countyId, const QString& countyText, const QString& credit)
{
    return {QString(), QString::number(countyId), countyText, credit};
}

bool filled(const SqliteStatement& st, int column)
{
    const QVariant v = st.value(column);
    return !v.isNull() && v.toLongLong() != 0;
}

} // namespace BookGridCells
