// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/LoggedDataView.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "qso/LoggingState.h"
#include "platform/Clock.h"
#include "reports/layouts/NeedsLayouts.h"

// Gathers what a printout of the log needs: the design, its rows and the print context. The
// logging state's reportSwitch picks the design first, since its command and bound fields decide
// what is read from the session's log. Both designs must keep the section rptReportHeader with the
// labels filled here by name.
LoggedDataView LoggedDataView::prepare(Session& session)
{
    const LoggingState& state = LoggingState::of(session);
    LoggedDataView view;
    view.design = state.reportSwitch ? NeedsLayouts::DRLoggedData() : NeedsLayouts::DRLoggedDataSelect();
    // Changes this view's own design only; the makers build a new one for each call.
    for (const char* key : {"key_def_HTML", "key_def_UnicodeHTML_UTF8", "key_def_Text", "key_def_UnicodeText"})
        view.design.removeExportFormat(QLatin1String(key));
    view.design.setCaption(QStringLiteral("rptReportHeader"), QStringLiteral("rptHeaderCall"), session.currentCall() + QStringLiteral("'s Log"));
    view.design.setCaption(QStringLiteral("rptReportHeader"), QStringLiteral("rptHeaderLogType"), state.logTypeText);
    // The whole log may be printed: its rows are read with the printed columns only.
    view.data = Report::Data::load(session.logDb(), view.design.command, Report::Data::boundFields(view.design));
    view.context.printDate = session.clock().nowLocal().date();
    view.context.shortDateFormat = session.commonValues().shortDateFormat;
    return view;
}
