// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/BookGridCells.h"
#include "needs/BookGrid.h"
#include "qso/QsoText.h"

#include "core/CommonLookups.h"
#include "core/RecordRunners.h"
#include "platform/ColumnPool.h"
#include "platform/SqliteStatement.h"
#include "platform/TimeOfDayText.h"
#include "qso/clsQSO.h"

#include <QDate>
#include <iterator>
#include <optional>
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

namespace {

QString textOfValue(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}

// A stored date's cells, and how a sort key is made from it with a time.
struct DayCells
{
    enum class Sort {
        Fixed,    // the key is sortKey whatever the time (a date that is no day)
        Midnight, // the day starts at its midnight: the key is sortKey ("yyyy/MM/dd ") and the time's "HH:mm"
        Worked,   // the date holds a time of its own: the key is worked out from both values
    };
    QString iso, shown, sortKey;
    Sort sort = Sort::Fixed;
};

// "HH:mm" of a second of the day.
QString hourMinute(int second)
{
    const int hour = second / 3600;
    const int minute = second / 60 % 60;
    const char16_t text[] = {char16_t(u'0' + hour / 10), char16_t(u'0' + hour % 10), u':', char16_t(u'0' + minute / 10),
                             char16_t(u'0' + minute % 10)};
    return QString(reinterpret_cast<const QChar*>(text), std::size(text));
}

const QString NoSortKey = QStringLiteral("'");
const QString Midnight = QStringLiteral("00:00");

} // namespace

struct QsoReader::Pools
{
    QString format;
    ColumnPool<QString> frequencies, bands, modes, subModes, rstMine, rstHis, operMine, operHis, counties;
    ColumnPool<DayCells> days;
};

QsoReader::QsoReader(const QString& shortDateFormat)
    : m_pools(std::make_unique<Pools>())
{
    m_pools->format = shortDateFormat;
}

QsoReader::~QsoReader() = default;

QString QsoReader::shortDateFormat() const
{
    return m_pools->format;
}

qsizetype QsoReader::keptValues() const
{
    const Pools& p = *m_pools;
    qsizetype n = p.days.size();
    for (const ColumnPool<QString>* pool : {&p.frequencies, &p.bands, &p.modes, &p.subModes, &p.rstMine, &p.rstHis, &p.operMine, &p.operHis, &p.counties})
        n += pool->size();
    return n;
}

Qso QsoReader::read(const SqliteStatement& st, int base)
{
    Pools& p = *m_pools;
    Qso q;
    q.found = sqlite3_column_type(st.handle(), base) != SQLITE_NULL;
    if (!q.found) {
        q.sortKey = NoSortKey;
        return q;
    }
    const DayCells& day = p.days.get(st, base + 2, [&p](const QVariant& date) {
        DayCells cells;
        // The day as posting and Recalculate read it; none for a date that is no day.
        const QDate stored = clsQSO::StoredDay(date);
        if (stored.isValid()) {
            cells.iso = stored.toString(Qt::ISODate);
            cells.shown = ShortDateText(stored, p.format);
        }
        const QString midnight = FormatDateTimeForSQL(date, QVariant());
        if (midnight == NoSortKey) {
            cells.sortKey = NoSortKey;
        } else if (date.toString().trimmed().size() <= 10 && midnight.endsWith(QLatin1String(" 00:00"))) {
            // A date alone: its key starts at the day's midnight.
            cells.sort = DayCells::Sort::Midnight;
            cells.sortKey = midnight.left(11);
        } else {
            cells.sort = DayCells::Sort::Worked;
        }
        return cells;
    });
    // The time as clsQSO::TimeText shows it, and the "HH:mm" it adds to a midnight in a sort key
    // (a time that is none counts as midnight), read from the stored text: times are seldom alike.
    sqlite3_stmt* h = st.handle();
    QString timeShown;
    QString sortTime = Midnight;
    const int timeType = sqlite3_column_type(h, base + 3);
    if (timeType != SQLITE_NULL) {
        QString text;
        std::optional<int> second;
        if (timeType == SQLITE_TEXT) {
            const QByteArrayView utf8(reinterpret_cast<const char*>(sqlite3_column_text(h, base + 3)), sqlite3_column_bytes(h, base + 3));
            second = TimeOfDayText::secondOf(utf8);
            if (!second)
                text = QString::fromUtf8(utf8);
        } else {
            text = st.value(base + 3).toString();
            second = TimeOfDayText::secondOf(text);
        }
        if (second) {
            timeShown = hourMinute(*second);
            sortTime = timeShown;
        } else {
            timeShown = text;
        }
    }
    q.call = sqlite3_column_type(h, base + 1) == SQLITE_TEXT ? st.text(base + 1) : textOfValue(st.value(base + 1));
    q.isoDate = day.iso;
    q.date = day.shown;
    q.time = timeShown;
    q.frequency = p.frequencies.get(st, base + 4, textOfValue);
    q.band = p.bands.get(st, base + 5, [](const QVariant& v) { return textOfValue(v).trimmed(); });
    q.mode = p.modes.get(st, base + 6, textOfValue);
    q.subMode = p.subModes.get(st, base + 7, textOfValue);
    q.rstMine = p.rstMine.get(st, base + 8, textOfValue);
    q.rstHis = p.rstHis.get(st, base + 9, textOfValue);
    q.operMine = p.operMine.get(st, base + 10, textOfValue);
    q.operHis = p.operHis.get(st, base + 11, textOfValue);
    q.callId = st.value(base + 12).toLongLong();
    q.county = p.counties.get(st, base + 13, textOfValue);
    if (day.sort == DayCells::Sort::Fixed)
        q.sortKey = day.sortKey;
    else if (day.sort == DayCells::Sort::Midnight)
        q.sortKey = day.sortKey + sortTime;
    else
        q.sortKey = FormatDateTimeForSQL(st.value(base + 2), st.value(base + 3));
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
    // Every cell of the row at once: the grid adds no room for the rest.
    QStringList cells(BookGrid::ColumnCount);
    cells[BookGrid::ColCountyId] = QString::number(countyId);
    cells[BookGrid::ColCounty] = countyText;
    cells[BookGrid::ColCredit] = credit;
    return cells;
}

bool filled(const SqliteStatement& st, int column)
{
    const QVariant v = st.value(column);
    return !v.isNull() && v.toLongLong() != 0;
}

} // namespace BookGridCells
