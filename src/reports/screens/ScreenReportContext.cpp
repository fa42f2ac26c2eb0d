// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/ScreenReportContext.h"
#include "reports/screens/PaperPrinter.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

// Answers a report's questions by looking up the named control on the starting screen at the
// moment of asking, so the report sees what the controls hold then, not what they held when the
// context was made. The screen and the progress reporter are kept as references and must outlive
// the context.
ScreenReportContext::ScreenReportContext(QWidget& screen, ProgressReporter& progress)
    : m_screen(screen)
    , m_progress(progress)
{
}

ScreenReportContext::~ScreenReportContext() = default;

// findChild also searches nested children. The types are tried in turn: combo box, line edit, text
// edit; an editable combo gives its typed text.
QString ScreenReportContext::textOf(const QString& name) const
{
    if (const auto* combo = m_screen.findChild<QComboBox*>(name))
        return combo->currentText();
    if (const auto* line = m_screen.findChild<QLineEdit*>(name))
        return line->text();
    if (const auto* text = m_screen.findChild<QTextEdit*>(name))
        return text->toPlainText();
    return {};
}

QString ScreenReportContext::applicantText(const QString& controlName) const { return textOf(controlName); }

PrinterDevice* ScreenReportContext::printer()
{
    // Built on the first request and then reused; the plain pointer handed out is valid only while
    // this context lives.
    if (!m_printer)
        m_printer = std::make_unique<PaperPrinter>(&m_screen);
    return m_printer.get();
}

QString ScreenReportContext::statesText() const { return textOf(QStringLiteral("cmbStates")); }
QString ScreenReportContext::filterBand() const { return textOf(QStringLiteral("cmbFilterBand")); }
QString ScreenReportContext::filterMode() const { return textOf(QStringLiteral("cmbFilterMode")); }
QString ScreenReportContext::plaqueWanted() const { return textOf(QStringLiteral("txtPlaqueWanted")); }
QString ScreenReportContext::endorsement1() const { return textOf(QStringLiteral("txtEndorsement1")); }
QString ScreenReportContext::endorsement2() const { return textOf(QStringLiteral("txtEndorsement2")); }
QString ScreenReportContext::band() const { return textOf(QStringLiteral("txtBand")); }
QString ScreenReportContext::mode() const { return textOf(QStringLiteral("txtMode")); }
