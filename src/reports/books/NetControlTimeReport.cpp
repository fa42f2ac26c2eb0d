// SPDX-License-Identifier: GPL-3.0-or-later
// Net Control Time: the days the user ran the net, each with its net time and the mobile runs
// of that day, and the total hours. Printed only; there is no text file of this book.
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

const QString Footer = QStringLiteral("Footer");

// The day chosen: "All", an ISO date, or a date in the short date format.
QDate chosenDay(const QString& text, const QString& shortDateFormat)
{
    const QString trimmed = text.trimmed();
    QDate date = QDate::fromString(trimmed.left(10), Qt::ISODate);
    if (date.isValid())
        return date;
    const bool dayFirst = shortDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    for (const char* format : {"MM/dd/yy", "MM/dd/yyyy", "dd/MM/yy", "dd/MM/yyyy"}) {
        const QString f = QLatin1String(format);
        if (f.startsWith(QLatin1Char('d')) != dayFirst)
            continue;
        date = QDate::fromString(trimmed, f);
        if (date.isValid()) {
            // Two-digit years are of this century.
            if (f.endsWith(QLatin1String("/yy")) && date.year() < 2000)
                date = date.addYears(100);
            return date;
        }
    }
    return {};
}

QString clockText(const QVariant& dateTime)
{
    // "YYYY-MM-DDTHH:MM:SS" (or with a blank) gives "HH:MM".
    const QString text = dateTime.toString();
    return text.size() >= 16 ? text.mid(11, 5) : clsReport::TimeText(dateTime);
}

} // namespace

double clsReport::NetHours(const QString& netTime)
{
    const QStringList parts = netTime.trimmed().split(QLatin1Char(':'));
    double hours = 0;
    double unit = 1;
    for (const QString& part : parts) {
        hours += part.toDouble() * unit;
        unit /= 60;
    }
    return hours;
}

void clsReport::RunNetControlTimeBookReport()
{
    // Printed only: Write To File is answered before the kind is run.
    runOwnKind(&clsReport::BuildNetControlTimeSQL, &clsReport::CreateNetControlTempTable, &clsReport::ShowNetControlTimeReport, nullptr);
}

bool clsReport::BuildNetControlTimeSQL()
{
    SqliteDatabase& db = m_session.logDb();
    // A log from before net control was kept has neither table: it has no net day either.
    for (const char* table : {"Net Control - Times", "Net Control - Runs"}) {
        if (db.scalar(QStringLiteral("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"), {QLatin1String(table)})
                .isNull()) {
            tellBookError();
            return false;
        }
    }
    // Every net day with its runs in start order, in one query; a day without runs is one row
    // without a run. A day whose net time is 00:00:00 was not run.
    QString condition = QStringLiteral("t.[Net Control - Time] <> '00:00:00' ");
    m_statementValues.clear();
    if (!sameText(m_netControlDate.trimmed(), QStringLiteral("All"))) {
        const QDate day = chosenDay(m_netControlDate, m_session.commonValues().shortDateFormat);
        condition += QStringLiteral("AND day_of(t.[Net Control - Date]) = ? ");
        m_statementValues << (day.isValid() ? day.toString(Qt::ISODate) : QString());
    }
    m_statement = QStringLiteral(
                      "SELECT t.[Net Control - Date] AS [Net Control - Date], t.[Net Control - Time] AS [Net Control - Time], "
                      "r.rowid AS [Run], r.[Start Date And Time] AS [Start], r.[Stop Date And Time] AS [Stop], r.[Log Calls] AS [Log Calls], "
                      "c1.[State ID] AS [State 1], c1.[County] AS [County 1], c2.[State ID] AS [State 2], c2.[County] AS [County 2] "
                      "FROM [Net Control - Times] AS t "
                      "LEFT JOIN [Net Control - Runs] AS r ON day_of(r.[Start Date And Time]) = day_of(t.[Net Control - Date]) "
                      "LEFT JOIN [List of Counties] AS c1 ON c1.[County ID] = r.[County ID 1] "
                      "LEFT JOIN [List of Counties] AS c2 ON c2.[County ID] = r.[County ID 2] WHERE ") +
                  condition + QStringLiteral("ORDER BY day_of(t.[Net Control - Date]), t.rowid, r.[Start Date And Time], r.rowid");
    return true;
}

bool clsReport::CreateNetControlTempTable()
{
    RecordSet rs;
    if (!openFill(rs, QStringLiteral("Mobile Run Count:")))
        return false;
    ProgressReporter& progress = m_context->progress();
    progress.setTaskCaption(QStringLiteral("Process:"));
    progress.setTask(QStringLiteral("Creating Temporary Table"));
    const QStringList columns = {QStringLiteral("Net Control - Date"), QStringLiteral("Net Control - Time"), QStringLiteral("Net Control - Hours"),
                                 QStringLiteral("Mobile Start Time"),  QStringLiteral("Mobile Stop Time"),   QStringLiteral("Log Calls"),
                                 QStringLiteral("Counties")};
    const auto place = [](const QVariant& state, const QVariant& county) {
        return state.isNull() ? QString() : state.toString() + QStringLiteral(", ") + county.toString();
    };
    QList<FillRow> rows;
    QString previousDay;
    for (int r = 0; r < rs.recordCount(); ++r) {
        rs.move(r);
        const QString netTime = rs.text(QStringLiteral("Net Control - Time"));
        const QDate day = StoredDate(rs.value(QStringLiteral("Net Control - Date")));
        const QString dayText = day.isValid() ? day.toString(Qt::ISODate) : rs.text(QStringLiteral("Net Control - Date"));
        // Only the day's first row carries its hours, so that their sum is the total net time.
        const bool firstOfDay = r == 0 || dayText != previousDay;
        previousDay = dayText;
        takeDate(day);
        FillRow out;
        out.values << dayText << netTime << (firstOfDay ? NetHours(netTime) : 0.0);
        out.task = QStringLiteral("Creating Temporary Table");
        if (rs.isNull(QStringLiteral("Run"))) {
            out.values << QStringLiteral(" ") << QStringLiteral(" ") << QVariant() << QStringLiteral("No Mobiles Run");
        } else {
            // A second county that is missing or outside the counties adds nothing.
            QString counties = place(rs.value(QStringLiteral("State 1")), rs.value(QStringLiteral("County 1")));
            const QString second = place(rs.value(QStringLiteral("State 2")), rs.value(QStringLiteral("County 2")));
            if (!second.isEmpty() && !sameText(rs.text(QStringLiteral("State 2")), QStringLiteral("DX")))
                counties += (counties.isEmpty() ? QString() : QStringLiteral(" / ")) + second;
            out.values << clockText(rs.value(QStringLiteral("Start"))) << clockText(rs.value(QStringLiteral("Stop")))
                       << rs.text(QStringLiteral("Log Calls")) << counties;
        }
        rows << out;
        progress.yieldIfDue();
        if (cancelled())
            return false;
    }
    return writeRows(QStringLiteral("Temp - Net Control"), columns, rows);
}

void clsReport::ShowNetControlTimeReport()
{
    presentBookDesign(BookLayouts::DRNetControlTime(), {}, [this](Report::Design& design) {
        // A single day has no totals and no applicant block.
        design.requireSection(Footer).visible = sameText(m_netControlDate.trimmed(), QStringLiteral("All"));
    });
}

void clsReport::SetNetControlReportFooterCaptions(Report::Design& design)
{
    setApplicantAddress(design);
    for (const char* control : {"rptFooterPlaque", "rptFooterEndorsement1", "rptFooterEndorsement2", "rptFooterBand", "rptFooterMode"})
        design.setCaption(Footer, QLatin1String(control), QStringLiteral("N/A"));
    const QString format = m_session.commonValues().shortDateFormat;
    design.setCaption(Footer, QStringLiteral("rptFooterDateOfFirstNetTime"), ShortDateText(m_startDate, format));
    design.setCaption(Footer, QStringLiteral("rptFooterDateOfLastNetTime"), ShortDateText(m_dateOfLastQso, format));
}
