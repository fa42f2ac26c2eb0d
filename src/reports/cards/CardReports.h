// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportDesign.h"

#include <QList>
#include <QString>

class Session;
class ReportPresenter;

// The four card designs as the last card run left them: the captions and margins a run sets keep
// their values until the next run sets them again. Also what that run laid out, which decides
// whether closing its preview offers the cards for creation.
class CardReports
{
public:
    enum class Run {
        None,
        NewCards, // new MRC cards of a call: offered for creation
        Reprint,  // an existing card again: nothing to create
        TestCard, // the made-up card that shows the layout: never created
        Qsl,      // one QSL card: offered for creation
    };

    CardReports();

    // DRMrc3x5, DRMrc4x6, DRQsl3x5 or DRQsl4x6; std::out_of_range for another name.
    Report::Design& design(const QString& name);
    // Sets the caption on both MRC designs (or both QSL designs).
    void setMrcCaption(const QString& section, const QString& control, const QString& caption);
    void setQslCaption(const QString& section, const QString& control, const QString& caption);

    Run lastRun() const { return m_lastRun; }
    void setLastRun(Run run) { m_lastRun = run; }

private:
    QList<Report::Design> m_designs;
    Run m_lastRun = Run::None;
};

// The preview of the cards last laid out, in the card size the user prefers ("MRC3x5" or
// "MRC4x6"; another size shows nothing and returns false). The preview is modal; once it is
// closed the printed cards are offered for creation (clsMRC::PostPrintedMRCs on the session's
// current card) and CardPreviewClosed is set. A card that cannot be created is reported and the
// cards before it stay. The preview prints and saves PDF; it offers no text export.
bool ShowMRCReport(Session& session, ReportPresenter& presenter);
bool ShowQSLReport(Session& session, ReportPresenter& presenter);
