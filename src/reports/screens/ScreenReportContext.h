#pragma once
#include "reports/books/ReportContext.h"

class QWidget;

// Reads a book report's choices from the screen that starts it, by the names its controls
// carry: the combo boxes cmbStates, cmbFilterBand and cmbFilterMode, and the text boxes
// txtPlaqueWanted, txtEndorsement1, txtEndorsement2, txtBand and txtMode. A control the screen
// lacks reads as empty.
class ScreenReportContext : public ReportContext
{
public:
    ScreenReportContext(QWidget& screen, ProgressReporter& progress);

    QString statesText() const override;
    QString filterBand() const override;
    QString filterMode() const override;
    QString plaqueWanted() const override;
    QString endorsement1() const override;
    QString endorsement2() const override;
    QString band() const override;
    QString mode() const override;
    ProgressReporter& progress() override { return m_progress; }

private:
    QString textOf(const char* controlName) const;

    QWidget& m_screen;
    ProgressReporter& m_progress;
};
