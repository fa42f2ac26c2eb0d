#include "logging/screens/ViewLog.h"
#include "logging/LoggedDataReport.h"
#include "logging/screens/LoggedDataReportPainter.h"

#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrinter>

void ViewLog(Session& session, QWidget* parent)
{
    const LoggedDataReport report = LoggedDataReport::load(session);
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(report.callCaption());
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, [&report](QPrinter* target) {
        const QRectF page = target->pageLayout().paintRectPixels(target->resolution());
        LoggedDataReportPainter painter(report, QRectF(0, 0, page.width(), page.height()), target->resolution());
        painter.print(*target);
    });
    preview.exec();
}
