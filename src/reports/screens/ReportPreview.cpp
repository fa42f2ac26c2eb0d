// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/ReportPreview.h"
#include "platform/Prompt.h"
#include "reports/layouts/ReportTextWriter.h"
#include "reports/screens/QtTextMeasurer.h"
#include "reports/screens/ReportPainter.h"
#include "reports/screens/ReportPreviewDialog.h"

#include <QAction>
#include "platform/DurableSaveFile.h"
#include <QToolBar>

#include <functional>

// Lays a report out, shows it in a modal dialog and adds save actions to that dialog's toolbar.
// The layout lives on the stack of present(), and the dialog and its actions refer to it, so
// nothing of them may be used once present() returns. Both save actions ask for a file through the
// prompt, write from the same layout that is on screen, and report a failure there.
ReportPreview::ReportPreview(Prompt& prompt, QWidget* parent)
    : m_prompt(prompt)
    , m_parent(parent)
{
}

// Either of the two text formats is enough.
bool ReportPreview::offersText(const Report::Design& design)
{
    return design.offersExportFormat(QStringLiteral("key_def_Text")) || design.offersExportFormat(QStringLiteral("key_def_UnicodeText"));
}

void ReportPreview::present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context)
{
    QtTextMeasurer measurer;
    // Declared before the dialog so that it is destroyed after it; the dialog and the save actions
    // hold it by reference.
    const Report::Layout layout(design, data, measurer, context);

    // Pages are painted as they are shown, never all at once: a long report opens at once and
    // holds one page in memory.
    ReportPreviewDialog dialog(layout, m_parent);
    dialog.setObjectName(design.name);
    dialog.setWindowTitle(design.title);
    dialog.resize(900, 700);

    QToolBar* bar = dialog.toolBar();
    bar->addSeparator();
    QAction* pdf = bar->addAction(QStringLiteral("Save PDF..."));
    pdf->setObjectName(QStringLiteral("actSavePdf"));
    QObject::connect(pdf, &QAction::triggered, &dialog, [this, &layout] { savePdf(layout); });
    // Without a text format the action is not created at all, rather than shown disabled.
    if (offersText(design)) {
        QAction* text = bar->addAction(QStringLiteral("Save Text..."));
        text->setObjectName(QStringLiteral("actSaveText"));
        QObject::connect(text, &QAction::triggered, &dialog, [this, &layout] { saveText(layout); });
    }
    if (m_inspector) {
        // The dialog is gone when present() returns, so the inspector must finish with it during
        // the call.
        m_inspector(dialog);
        return;
    }
    dialog.exec();
}

namespace {

// The file the user names for a saved report, with its extension; empty when cancelled.
QString chooseTarget(Prompt& prompt, const QString& filter, const QString& extension)
{
    QString path = prompt.chooseFile(QStringLiteral("Save Report"), {}, filter, false);
    // The check ignores case: "log.PDF" stays as it is, "log" becomes "log.pdf", and "log.txt"
    // saved as PDF becomes "log.txt.pdf". An empty path stays empty, since callers read it as
    // cancelled.
    if (!path.isEmpty() && !path.endsWith(extension, Qt::CaseInsensitive))
        path += extension;
    return path;
}

void tellNotWritten(Prompt& prompt, const QString& path)
{
    prompt.tell(QStringLiteral("Error in report"), QStringLiteral("The report could not be written to '%1'").arg(path), Prompt::Icon::Critical);
}

} // namespace

void ReportPreview::savePdf(const Report::Layout& layout)
{
    const QString path = chooseTarget(m_prompt, QStringLiteral("PDF Files (*.pdf)"), QStringLiteral(".pdf"));
    // A cancelled choice stops here without a message; only a failed write is told.
    if (!path.isEmpty() && !ReportPainter(layout).writePdf(path))
        tellNotWritten(m_prompt, path);
}

void ReportPreview::saveText(const Report::Layout& layout)
{
    const QString path = chooseTarget(m_prompt, QStringLiteral("Text Files (*.txt)"), QStringLiteral(".txt"));
    if (path.isEmpty())
        return;
    DurableSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly | QIODevice::Text);
    // Each step runs only if the one before succeeded, so a failed write is never committed. A
    // write returns -1 on error, so an empty text, 0 bytes, still counts as written.
    written = written && file.write(Report::ReportText(layout).toUtf8()) >= 0;
    written = written && file.commit();
    if (!written)
        tellNotWritten(m_prompt, path);
}
