// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/books/ReportContext.h"

#include <memory>

class QWidget;

// Reads a book report's choices from the screen that starts it, by the names its controls
// carry: the combo boxes cmbStates, cmbFilterBand and cmbFilterMode, and the text boxes
// txtPlaqueWanted, txtEndorsement1, txtEndorsement2, txtBand and txtMode. A control the screen
// lacks reads as empty.
class ScreenReportContext : public ReportContext
{
public:
    ScreenReportContext(QWidget& screen, ProgressReporter& progress);
    ~ScreenReportContext() override;

    QString statesText() const override;
    QString filterBand() const override;
    QString filterMode() const override;
    QString plaqueWanted() const override;
    QString endorsement1() const override;
    QString endorsement2() const override;
    QString band() const override;
    QString mode() const override;
    ProgressReporter& progress() override { return m_progress; }
    QString applicantText(const QString& controlName) const override;
    // The paper printer, asking for the printer when a print begins.
    PrinterDevice* printer() override;

private:
    QString textOf(const QString& controlName) const;

    QWidget& m_screen;
    ProgressReporter& m_progress;
    std::unique_ptr<PrinterDevice> m_printer;
};
