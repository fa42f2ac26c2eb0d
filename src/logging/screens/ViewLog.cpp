// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/ViewLog.h"
#include "core/Session.h"
#include "reports/layouts/LoggedDataView.h"
#include "reports/screens/ReportPreview.h"

// Prepares the logged-data view from the session and hands its design, data and context to a
// preview built for this one call.
void ViewLog(Session& session, QWidget* parent)
{
    const LoggedDataView view = LoggedDataView::prepare(session);
    ReportPreview preview(session.prompt(), parent);
    preview.present(view.design, view.data, view.context);
}
