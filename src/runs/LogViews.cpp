// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogViews.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/Clock.h"

namespace LogRoles {

namespace {
// Translates a log screen role into its button rules, and a view request into a filled QSO list
// with the texts that describe it. LogViews::run first lets the query for the request's kind work
// on the session, then takes the texts from textsFor, and last reads the count from the session's
// shared list. Caption and description go to the caller's state, while log type and report
// grouping go to the LoggingState of the session. The two date helpers are static and work only on
// their arguments, so typed dates can be checked before a request is built.
bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

// Matches a part of the name, unlike rulesFor, which compares whole names. A role such as "Export
// Other" therefore gets exportRole but no menu on button 1.
bool isExportRole(const QString& role)
{
    return role.contains(QLatin1String("Export"), Qt::CaseInsensitive);
}

Rules rulesFor(const QString& role)
{
    const QString viewEditMenu = QStringLiteral("frmViewEditMenu");
    Rules rules;
    rules.exportRole = isExportRole(role);
    if (same(role, ViewEdit)) {
        rules.button1Caption = QStringLiteral("View/Edit Menu");
        rules.button1ToolTip = QStringLiteral("Press to Return to 'View/Edit' Menu");
        rules.button1Opens = viewEditMenu;
        rules.unloadOpens = viewEditMenu;
    } else if (same(role, Print)) {
        rules.button1Caption = QStringLiteral("Print Menu");
        rules.button1ToolTip = QStringLiteral("Press to Return to 'Print' Menu");
        rules.button1Opens = QStringLiteral("frmPrintMenu");
        // Leaving by the button or by unloading leads to the same menu, as in the View/Edit role.
        rules.unloadOpens = rules.button1Opens;
    } else if (same(role, Today) || same(role, ExportAdif) || same(role, ExportAccess)) {
        // Only the target is set. The caption and tool tip stay empty, so the button keeps its
        // own, and the empty unloadOpens means that no menu opens on unload.
        rules.button1Opens = viewEditMenu;
    }
    return rules;
}

} // namespace LogRoles

LogViews::LogViews(Session& session)
    : m_session(session)
{
}

bool LogViews::usesFilters(LogViewRequest::Kind kind)
{
    return kind != LogViewRequest::Today && kind != LogViewRequest::Last90Days && kind != LogViewRequest::YearToDate;
}

LogViews::Texts LogViews::textsFor(const LogViewRequest& r) const
{
    const QString format = m_session.commonValues().shortDateFormat;
    const auto shortDate = [&format](const QDate& d) { return ShortDateText(d, format); };
    // The UTC and the local day can differ: at 20:00 on 5 March in a zone five hours behind UTC,
    // utcToday is already 6 March. The Today caption uses the local day, the 90 day range the UTC
    // day.
    const QDate utcToday = m_session.clock().nowUtc().date();
    const QDate localToday = m_session.clock().nowLocal().date();
    const auto quoted = [](const QString& lead, const QString& v) { return lead + QLatin1Char('\'') + v + QLatin1Char('\''); };
    const QString noRecordsFor = QStringLiteral("No Records For: ");
    Texts t;
    switch (r.kind) {
    case LogViewRequest::Today:
        // The braces fill caption, prefix, groupByDate and emptyMessage in that order. The last
        // one stays empty here, so run returns no message for an empty Today view.
        t = {shortDate(localToday), QStringLiteral("View By Today's QSO's: "), false, {}};
        break;
    case LogViewRequest::Date:
        // The caption shows the parsed date in the short format, while the message quotes the text
        // as it was typed. FromToDate does the same with both of its dates.
        t = {shortDate(r.date), QStringLiteral("View By Date: "), false, quoted(noRecordsFor, r.dateText)};
        break;
    case LogViewRequest::Call:
        t = {r.call, QStringLiteral("Log by Call: "), false, quoted(noRecordsFor, r.call)};
        break;
    case LogViewRequest::State:
        t = {r.state, QStringLiteral("View By: "), false, quoted(noRecordsFor, r.state)};
        break;
    case LogViewRequest::County:
        t = {r.countyName + QStringLiteral(", ") + r.state, QStringLiteral("View By County: "), false,
             quoted(noRecordsFor, r.countyName)};
        break;
    case LogViewRequest::FromToDate:
        t = {shortDate(r.date) + QStringLiteral(" thru: ") + shortDate(r.toDate), QStringLiteral("View By Starting Date: "), true,
             QStringLiteral("No Records Between '") + r.dateText + QStringLiteral("' And '") + r.toDateText + QLatin1Char('\'')};
        break;
    case LogViewRequest::Last90Days:
        // Printed grouped by date like the other date ranges, whatever view came before.
        t = {shortDate(utcToday.addDays(-90)) + QStringLiteral(" thru: ") + shortDate(utcToday), QStringLiteral("View By Last 90 Days: "),
             true, QStringLiteral("No Records For The Last 90 Days")};
        break;
    case LogViewRequest::YearToDate: {
        const QString year = QString::number(localToday.year());
        // Both ends in the one short form of the date.
        t = {shortDate(QDate(localToday.year(), 1, 1)) + QStringLiteral(" thru: ") + shortDate(utcToday),
             QStringLiteral("View By Year To Date: "), true, QStringLiteral("No Records Since:  '1/1/") + year + QLatin1Char('\'')};
        break;
    }
    }
    return t;
}

LogViewResult LogViews::run(const LogViewRequest& r, LogViewState& state)
{
    LoggingState& logging = LoggingState::of(m_session);
    const bool filtered = usesFilters(r.kind);
    // A filter left in the request is replaced for the unfiltered kinds, so query and description
    // agree: Last90Days with band "20M" is run and described with "All".
    const QString band = filtered ? r.band : QStringLiteral("All");
    const QString mode = filtered ? r.mode : QStringLiteral("All");
    clsQSO query;
    // The flag lives in the shared LoggingState. It must be cleared before the query, or a true
    // left by an earlier run would suppress the message for an empty date range below.
    logging.overLimit = false;
    switch (r.kind) {
    case LogViewRequest::Today: query.GetToday(m_session); break;
    case LogViewRequest::Date: query.GetByDate(m_session, r.date, band, mode); break;
    case LogViewRequest::Call: query.GetByCall(m_session, r.call, band, mode); break;
    case LogViewRequest::State: query.GetByState(m_session, r.state, band, mode); break;
    case LogViewRequest::County: query.GetByCounty(m_session, r.countyId, r.myCounty, band, mode); break;
    case LogViewRequest::FromToDate: query.GetByFromToDate(m_session, r.date, r.toDate, band, mode); break;
    case LogViewRequest::Last90Days: query.GetByLast90Days(m_session, band, mode); break;
    case LogViewRequest::YearToDate: query.GetYearToDate(m_session); break;
    }

    const Texts texts = textsFor(r);
    state.viewCaption = texts.caption;
    // For the state "OH" without filters this gives "View By: OH", "Band: All" and "Mode: All" on
    // three lines.
    state.exportDescription = texts.prefix + texts.caption + QStringLiteral("\nBand: ") + band + QStringLiteral("\nMode: ") + mode;
    logging.logTypeText = texts.caption;
    // Each kind handled in textsFor sets a grouping, so none carries over from the view before.
    // Only a kind outside that switch would leave the report's setting as it is.
    if (texts.groupByDate)
        logging.reportSwitch = *texts.groupByDate;

    LogViewResult result;
    // The query object is local and its result is in the session's list, so the count is valid
    // only after the switch above has run. An over-limit range gets no "No Records" text, since
    // there the count of 0 does not mean that nothing matched.
    result.count = logging.qsoList().Count();
    if (result.count == 0 && !(r.kind == LogViewRequest::FromToDate && logging.overLimit))
        result.emptyMessage = texts.emptyMessage;
    return result;
}

QDate LogViews::requestDate(const QString& text, const QString& shortDateFormat, const QDate& utcToday)
{
    // Validation and parsing work on this copy; the caller's text stays as typed for the messages.
    QString normal = text;
    if (!ValidateDate(normal, utcToday, shortDateFormat))
        return {};
    // Only the first letter of the format decides: "03/04/24" is 3 April under "dd/MM/yyyy" and 4
    // March under any format that does not begin with D.
    const bool dayFirst = shortDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    // Qt reads "yy" as 19yy, so "24" comes back as 1924 and is moved to 2024 below. "29" becomes
    // 2029, while "30" stays 1930.
    QDate date = QDate::fromString(normal, dayFirst ? QStringLiteral("dd/MM/yy") : QStringLiteral("MM/dd/yy"));
    // Two-digit years: 00 to 29 this century, as the validation reads them.
    if (date.isValid() && date.year() < 1930)
        date = date.addYears(100);
    return date;
}

QString LogViews::toDateError(const QString& fromText, const QString& toText, const QString& shortDateFormat, const QDate& utcToday)
{
    // A blank To date counts as not given and passes without a message.
    if (toText.trimmed().isEmpty())
        return {};
    const QDate to = requestDate(toText, shortDateFormat, utcToday);
    if (!to.isValid())
        return QStringLiteral("Invalid To Date: '") + toText + QLatin1Char('\'');
    // The order is compared only when both dates can be read; a From date that cannot be read
    // gives no message here. Equal dates pass, as a range of one day.
    const QDate from = requestDate(fromText, shortDateFormat, utcToday);
    if (from.isValid() && to < from)
        return QStringLiteral("To Date: '") + toText + QStringLiteral("' is less than From Date: '") + fromText + QLatin1Char('\'');
    return {};
}
