#include "reports/screens/ReportPreview.h"
#include "platform/Prompt.h"
#include "reports/layouts/ReportTextWriter.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QToolBar>

#include <functional>

ReportPreview::ReportPreview(Prompt& prompt, QWidget* parent)
    : m_prompt(prompt)
    , m_parent(parent)
{
}

bool ReportPreview::offersText(const Report::Design& design)
{
    return design.offersExportFormat(QStringLiteral("key_def_Text")) || design.offersExportFormat(QStringLiteral("key_def_UnicodeText"));
}

void ReportPreview::present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context)
{
    QtTextMeasurer measurer;
    const Report::Layout layout(design, data, measurer, context);
    const ReportPainter painter(layout);

    QPrinter printer(QPrinter::HighResolution);
    ReportPainter::preparePrinter(printer);
    printer.setDocName(design.title);
    QPrintPreviewDialog dialog(&printer, m_parent);
    dialog.setObjectName(design.name);
    dialog.setWindowTitle(design.title);
    dialog.resize(900, 700);
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog, [&painter](QPrinter* target) { painter.print(*target); });

    if (QToolBar* bar = dialog.findChild<QToolBar*>()) {
        bar->addSeparator();
        QAction* pdf = bar->addAction(QStringLiteral("Save PDF..."));
        pdf->setObjectName(QStringLiteral("actSavePdf"));
        QObject::connect(pdf, &QAction::triggered, &dialog, [this, &layout] { savePdf(layout); });
        if (offersText(design)) {
            QAction* text = bar->addAction(QStringLiteral("Save Text..."));
            text->setObjectName(QStringLiteral("actSaveText"));
            QObject::connect(text, &QAction::triggered, &dialog, [this, &layout] { saveText(layout); });
        }
    }
    if (m_inspector) {
        m_inspector(dialog);
        return;
    }
    dialog.exec();
}

void ReportPreview::savePdf(const Report::Layout& layout)
{
    QString path = m_prompt.chooseFile(QStringLiteral("Save Report"), {}, QStringLiteral("PDF Files (*.pdf)"), false);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        path += QStringLiteral(".pdf");
    if (!ReportPainter(layout).writePdf(path))
        m_prompt.tell(QStringLiteral("Error in report"), QStringLiteral("The report could not be written to '%1'").arg(path), Prompt::Icon::Critical);
}

void ReportPreview::saveText(const Report::Layout& layout)
{
    QString path = m_prompt.chooseFile(QStringLiteral("Save Report"), {}, QStringLiteral("Text Files (*.txt)"), false);
    if (path.isEmpty())
        return;
    if (!path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive))
        path += QStringLiteral(".txt");
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    written = written && file.write(Report::ReportText(layout).toUtf8()) >= 0;
    written = written && file.commit();
    if (!written)
        m_prompt.tell(QStringLiteral("Error in report"), QStringLiteral("The report could not be written to '%1'").arg(path), Prompt::Icon::Critical);
}
