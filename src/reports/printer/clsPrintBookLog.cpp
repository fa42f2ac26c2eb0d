// SPDX-License-Identifier: GPL-3.0-or-later
// The log views of the log screen drawn on one landscape page.
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"
#include "reports/printer/clsPrintBook.h"

#include <QCoreApplication>
#include <QTime>

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// One column of a QSO line: its heading (two lines) and its x.
struct LogColumn
{
    // Word for the upper heading line; an empty one keeps the column out of that line.
    const char* top;
    const char* heading;
    // Must match a column name or alias in LogSelect, since rows are read by this name.
    const char* field;
    // Must increase from one entry to the next, because printLine fits each text into the room
    // before the following x.
    double x;
};

const LogColumn LogColumns[] = {
    {"", "Date", "Log Date", 0},
    {"", "Time", "Log Time", 1000},
    {"", "Log Call", "Log Call", 1600},
    {"His", "State", "State ID His", 2500},
    {"His", "County", "County His", 3200},
    {"My", "State", "State ID Mine", 4400},
    {"My", "County", "County Mine", 5100},
    {"His", "RST", "RST - His", 6700},
    {"My", "RST", "RST - Mine", 7200},
    {"", "Frequency", "Frequency", 8000},
    {"", "Mode", "Mode", 9100},
    {"Sub", "Mode", "Sub Mode", 10500},
    {"Oper", "His", "Operation - His", 11500},
    {"Oper", "Mine", "Operation - Mine", 12000},
    {"", "QRP", "QRP", 13000},
    {"", "YL", "YL", 14000},
    {"Big", "Rig", "Big Rig", 15000},
};

// Flags read with EXISTS, so a station listed twice never prints a QSO twice.
const QString LogSelect = QStringLiteral(
    "SELECT q.[Call] AS [Log Call], q.[Date] AS [Log Date], q.[Time] AS [Log Time], c.[County ID] AS [County ID His], "
    "c1.[County ID] AS [County ID Mine], c.[State ID] AS [State ID His], c1.[State ID] AS [State ID Mine], "
    "c.[County] AS [County His], c1.[County] AS [County Mine], q.[Date], ch.[First Name], q.[Operation - Mine], "
    "q.[Operation - His], q.[Frequency], q.[Mode], IFNULL(q.[Sub Mode], ' ') AS [Sub Mode], q.[RST - Mine], q.[RST - His], "
    "CASE WHEN EXISTS (SELECT 1 FROM [QSO - QRP] AS r WHERE r.[QSO ID] = q.[QSO ID]) THEN 'Yes' ELSE 'No' END AS [QRP], "
    "CASE WHEN EXISTS (SELECT 1 FROM [QSO - Big Rig] AS g WHERE g.[QSO ID] = q.[QSO ID]) THEN 'Yes' "
    "WHEN EXISTS (SELECT 1 FROM [Big Rigs] AS br WHERE br.[Call ID] = q.[Call ID]) THEN 'No' ELSE 'N/A' END AS [Big Rig], "
    "CASE WHEN EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID]) THEN 'Yes' ELSE 'No' END AS [YL], "
    "COUNT(*) OVER () AS [Total Records] "
    "FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS c ON q.[County ID] = c.[County ID] "
    "LEFT JOIN [List of Counties] AS c1 ON q.[County ID - Mine] = c1.[County ID] "
    "LEFT JOIN [County Hunters] AS ch ON q.[Call ID] = ch.[Call ID] ");

// Gives yyyy-MM-dd, whose text order is also date order; the >= and <= conditions below depend on
// that. An invalid date gives an empty text.
QString isoOf(const QDate& date) { return date.toString(Qt::ISODate); }

// Tries the form with seconds first, then the one without, as each format must match the whole
// text: "9:05:30" and "9:05" both come out as "09:05". Text that fits neither is kept, cut to five
// characters, so "1430" prints as it is.
QString timeText(const QString& stored)
{
    for (const char* format : {"H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(stored.trimmed(), QLatin1String(format));
        if (t.isValid())
            return t.toString(QStringLiteral("HH:mm"));
    }
    return stored.left(5);
}

} // namespace

// Fills condition, values and title together for the kind. The values are appended in the order of
// the question marks in the condition, so the two must change together. The condition holds fixed
// text only; what the user typed travels in values. Titles start with a space because Log puts the
// call in front.
bool clsPrintBook::logCondition(const QString& kind, QString& condition, QVariantList& values, QString& title)
{
    // The day is taken in UTC, so "Today QSOs" turns over at midnight UTC, not at local midnight.
    const QDate today = m_session.clock().nowUtc().date();
    // A typed date in the short date order; one that is no date selects nothing.
    const auto typed = [this](const QString& text) {
        // The check works on a copy, so the title can still show the text as it was typed.
        QString copy = text;
        const std::optional<QDate> date = ValidatedDate(m_session, copy);
        return date ? isoOf(*date) : QString();
    };
    if (sameText(kind, QStringLiteral("Today QSOs"))) {
        condition = QStringLiteral("q.[Date] = ?");
        values << isoOf(today);
        title = QStringLiteral(" Log for ") + ShortDateText(today, m_session.commonValues().shortDateFormat);
    } else if (sameText(kind, QStringLiteral("Date"))) {
        condition = QStringLiteral("q.[Date] = ?");
        values << typed(m_logByDate);
        title = QStringLiteral(" Log for ") + m_logByDate;
    } else if (sameText(kind, QStringLiteral("State"))) {
        // Tests the state of the contacted station's county (c), not the operator's own (c1). A
        // QSO whose county finds no match has NULL here and drops out. Case is ignored, so "tx"
        // finds "TX".
        condition = QStringLiteral("c.[State ID] = ? COLLATE NOCASE");
        values << m_logByState.trimmed();
        title = QStringLiteral(" Log for ") + m_logByState;
    } else if (sameText(kind, QStringLiteral("Call"))) {
        condition = QStringLiteral("q.[Call] = ? COLLATE NOCASE");
        values << m_logByCall.trimmed();
        title = QStringLiteral(" Log for ") + m_logByCall;
    } else if (sameText(kind, QStringLiteral("County"))) {
        bool number = false;
        const qlonglong id = m_logByCountyId.trimmed().toLongLong(&number);
        condition = QStringLiteral("c.[County ID] = ?");
        // Bound as a number when the typed text is one, so " 12 " is looked up as 12.
        values << (number ? QVariant(id) : QVariant(QString()));
        // Named after the first row when it prints (see Log).
        title = QStringLiteral(" Log for ");
    } else if (sameText(kind, QStringLiteral("Last 90 Days"))) {
        condition = QStringLiteral("q.[Date] >= ? AND q.[Date] <= ?");
        // Both ends are included: on day 91 of a year the range starts at day 1 and spans 91
        // calendar days.
        values << isoOf(today.addDays(-90)) << isoOf(today);
        title = QStringLiteral(" Log for Last 90 Days");
    } else if (sameText(kind, QStringLiteral("From To Date"))) {
        condition = QStringLiteral("q.[Date] >= ? AND q.[Date] <= ?");
        values << typed(m_logFromDate) << typed(m_logToDate);
        title = QStringLiteral(" Log from ") + m_logFromDate + QStringLiteral(" to ") + m_logToDate;
    } else if (sameText(kind, QStringLiteral("Year To Date"))) {
        condition = QStringLiteral("q.[Date] >= ? AND q.[Date] <= ?");
        values << isoOf(QDate(m_session.clock().todayLocal().year(), 1, 1)) << isoOf(today);
        title = QStringLiteral(" Log Year to Date ");
    } else {
        // Nothing has been written to the output arguments at this point, and Log returns before
        // it opens the records or touches the printer.
        return false;
    }
    return true;
}

void clsPrintBook::Log(const QString& kind)
{
    QString condition, title;
    QVariantList values;
    if (!logCondition(kind, condition, values, title))
        return;
    // Newest QSOs come first, so when more rows match than LogRowLimit the oldest are the ones
    // left out.
    OpenLogRecordset(m_session, m_rs,
                     LogSelect + QStringLiteral("WHERE ") + condition + QStringLiteral(" ORDER BY q.[Date] DESC, q.[Time] DESC LIMIT ") +
                         QString::number(LogRowLimit),
                     values);
    m_rs.moveFirst();
    // The window count is worked out before LIMIT applies and is repeated on each row, so the
    // first row is enough. With 55 matches, 40 rows print and the total reads 55. An empty result
    // has no row to read, hence the 0.
    m_totalRecords = m_rs.eof() ? 0 : m_rs.number(QStringLiteral("Total Records"));
    m_recordCount = m_rs.recordCount();
    if (sameText(kind, QStringLiteral("County"))) {
        if (!m_rs.eof()) {
            title += rowText(QStringLiteral("County His")) + QStringLiteral(", ") + rowText(QStringLiteral("State ID His"));
        } else {
            // With no QSO to name the county, it is looked up by the same id that was bound for
            // the log query; if that finds nothing either, the typed text ends the title.
            const RecordSet county = m_session.logDb().query(
                QStringLiteral("SELECT [County], [State ID] FROM [List of Counties] WHERE [County ID] = ?"), {values.value(0)});
            title += county.recordCount() > 0 ? county.text(QStringLiteral("County")).trimmed() + QStringLiteral(", ") +
                                                    county.text(QStringLiteral("State ID")).trimmed()
                                              : m_logByCountyId;
        }
    }
    m_logReportTitle = m_session.currentCall() + title;

    m_canvas.device().setOrientation(PrinterDevice::Orientation::Landscape);
    // Lets waiting events run once, between the query and the drawing. Their handlers run while
    // m_rs is open and the title is set, so they must not disturb this object.
    QCoreApplication::processEvents();
    m_canvas.setFontSize(10);
    printAt(0, m_logReportTitle, true);
    // Two passes make the two heading lines: first the upper words, which 10 of the 17 columns
    // have, then the headings of all columns.
    for (const bool top : {true, false}) {
        // The first heading line names only the columns that have a word above them.
        std::vector<const LogColumn*> shown;
        for (const LogColumn& column : LogColumns) {
            if (!top || *column.top)
                shown.push_back(&column);
        }
        // Only the last text shown ends the line; the others stay on the same height.
        for (size_t i = 0; i < shown.size(); ++i)
            printAt(shown[i]->x, QLatin1String(top ? shown[i]->top : shown[i]->heading), i + 1 == shown.size());
    }
    PrintRule(10);
    m_canvas.setFontSize(RowFontSize);
    for (; !m_rs.eof(); m_rs.moveNext()) {
        std::vector<std::pair<double, QString>> cells;
        for (const LogColumn& column : LogColumns) {
            const QString field = QLatin1String(column.field);
            QString value = rowText(field);
            if (field == QLatin1String("Log Date")) {
                const QString shown = rowDate(field);
                // A stored date that rowDate cannot show is printed as stored rather than left
                // blank.
                value = shown.isEmpty() ? value : shown;
            } else if (field == QLatin1String("Log Time")) {
                value = timeText(value);
            }
            cells.emplace_back(column.x, value);
        }
        printLine(cells);
    }
    // Back to the title's size after the smaller rows. This line also prints when no row matched,
    // as "Total Records: 0".
    m_canvas.setFontSize(10);
    printAt(0, QStringLiteral("Total Records: ") + QString::number(m_totalRecords), true);
    m_canvas.endDocument();
    m_rs.close();
}
