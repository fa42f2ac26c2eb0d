// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/CardReports.h"
#include "core/CommonValues.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "reports/cards/CardsState.h"
#include "reports/layouts/CardLayouts.h"
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportPresenter.h"

#include <stdexcept>

// Holds an editable copy of each card design and shows the preview for MRC or QSL cards. Callers
// change captions through the setters, which reach both sizes of a kind, and ShowMRCReport or
// ShowQSLReport then picks the design for the preferred size. That design's command loads the
// rows, the presenter shows them, and the current card posts what was printed. The designs belong
// to the session's CardsState, so captions must be set before the preview is asked for.
CardReports::CardReports()
{
    for (const QString& name : CardLayouts::designNames())
        m_designs << CardLayouts::design(name);
}

Report::Design& CardReports::design(const QString& name)
{
    // Iterates by reference because callers edit the design they get; a copy would lose their
    // captions.
    for (Report::Design& d : m_designs) {
        if (d.name.compare(name, Qt::CaseInsensitive) == 0)
            return d;
    }
    throw std::out_of_range("no card report " + name.toStdString());
}

void CardReports::setMrcCaption(const QString& section, const QString& control, const QString& caption)
{
    for (const char* name : {"DRMrc3x5", "DRMrc4x6"})
        design(QLatin1String(name)).setCaption(section, control, caption);
}

void CardReports::setQslCaption(const QString& section, const QString& control, const QString& caption)
{
    for (const char* name : {"DRQsl3x5", "DRQsl4x6"})
        design(QLatin1String(name)).setCaption(section, control, caption);
}

namespace {

bool showCards(Session& session, ReportPresenter& presenter, const char* design3x5, const char* design4x6)
{
    CardsState& state = CardsState::of(session);
    const QString size = session.userSettings().PreferenceMRCSize().trimmed();
    QString name;
    if (size.compare(QLatin1String("MRC3x5"), Qt::CaseInsensitive) == 0)
        name = QLatin1String(design3x5);
    else if (size.compare(QLatin1String("MRC4x6"), Qt::CaseInsensitive) == 0)
        name = QLatin1String(design4x6);
    else
        return false;
    // Both sizes lose the text exports, and the change lasts because these are the session's own
    // designs.
    for (const char* shown : {design3x5, design4x6}) {
        Report::Design& d = state.reports().design(QLatin1String(shown));
        for (const char* key : {"key_def_HTML", "key_def_UnicodeHTML_UTF8", "key_def_UnicodeText", "key_def_Text"})
            d.removeExportFormat(QLatin1String(key));
    }
    const Report::Design& design = state.reports().design(name);
    const Report::Data data = Report::Data::load(session.logDb(), design.command);
    Report::Layout::Context context;
    context.printDate = session.clock().nowLocal().date();
    context.shortDateFormat = session.commonValues().shortDateFormat;
    presenter.present(design, data, context);

    // Posting must wait until present() returns. A failure is told to the user but goes no
    // further, so the preview still counts as closed and the result is still true.
    try {
        state.currentCard().PostPrintedMRCs();
    } catch (const std::exception& e) {
        session.prompt().tell(session.appTitle(), QString::fromUtf8(e.what()), Prompt::Icon::Critical);
    }
    state.setCardPreviewClosed(true);
    return true;
}

} // namespace

bool ShowMRCReport(Session& session, ReportPresenter& presenter) { return showCards(session, presenter, "DRMrc3x5", "DRMrc4x6"); }

bool ShowQSLReport(Session& session, ReportPresenter& presenter) { return showCards(session, presenter, "DRQsl3x5", "DRQsl4x6"); }
