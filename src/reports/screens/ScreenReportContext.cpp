#include "reports/screens/ScreenReportContext.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTextEdit>

ScreenReportContext::ScreenReportContext(QWidget& screen, ProgressReporter& progress)
    : m_screen(screen)
    , m_progress(progress)
{
}

QString ScreenReportContext::textOf(const char* controlName) const
{
    const QString name = QLatin1String(controlName);
    if (const auto* combo = m_screen.findChild<QComboBox*>(name))
        return combo->currentText();
    if (const auto* line = m_screen.findChild<QLineEdit*>(name))
        return line->text();
    if (const auto* text = m_screen.findChild<QTextEdit*>(name))
        return text->toPlainText();
    return {};
}

QString ScreenReportContext::statesText() const { return textOf("cmbStates"); }
QString ScreenReportContext::filterBand() const { return textOf("cmbFilterBand"); }
QString ScreenReportContext::filterMode() const { return textOf("cmbFilterMode"); }
QString ScreenReportContext::plaqueWanted() const { return textOf("txtPlaqueWanted"); }
QString ScreenReportContext::endorsement1() const { return textOf("txtEndorsement1"); }
QString ScreenReportContext::endorsement2() const { return textOf("txtEndorsement2"); }
QString ScreenReportContext::band() const { return textOf("txtBand"); }
QString ScreenReportContext::mode() const { return textOf("txtMode"); }
