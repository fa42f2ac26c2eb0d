// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/screens/ReportPreviewDialog.h"
#include "reports/screens/ReportPainter.h"

#include <QAction>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

// One page of the report, painted into an image the first time it is shown at a zoom.
class ReportPreviewDialog::PageView : public QWidget
{
public:
    PageView(ReportPreviewDialog& dialog)
        : m_dialog(dialog)
    {
        // paintEvent() covers the whole widget with the page image, so Qt need not clear the
        // background first.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    void showPage(int page, double zoom)
    {
        // Asking again for the same page and zoom keeps the painted image.
        if (page == m_page && zoom == m_zoom)
            return;
        m_page = page;
        m_zoom = zoom;
        // A null image tells paintEvent() to paint the page anew; until then nothing is drawn, so
        // paging quickly past a page costs little.
        m_image = QImage();
        // Zoom is pixels per twip: a letter page, 12240 twips wide, is 612 pixels wide at 0.05.
        setFixedSize(int(Report::LetterWidth * zoom), int(Report::LetterHeight * zoom));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const qreal ratio = devicePixelRatioF();
        if (m_image.isNull() && m_page >= 0) {
            // The image has the screen's real pixels: a 600 by 800 view at ratio 2 gets 1200 by
            // 1600. The ratio set on it makes the painter work in widget units again, so only the
            // zoom is scaled below.
            m_image = QImage(size() * ratio, QImage::Format_RGB32);
            m_image.setDevicePixelRatio(ratio);
            m_image.fill(Qt::white);
            QPainter painter(&m_image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setRenderHint(QPainter::TextAntialiasing);
            painter.scale(m_zoom, m_zoom);
            ReportPainter(m_dialog.m_layout).paintPage(painter, m_page);
            // Counts pages rendered, not paint events: a repaint from the kept image does not add
            // to it.
            ++m_dialog.m_pagesPainted;
        }
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), m_image);
    }

private:
    ReportPreviewDialog& m_dialog;
    int m_page = -1;
    double m_zoom = 0;
    QImage m_image;
};

// Builds the toolbar and the scrolled page view, then shows the first page at the initial zoom.
// The actions pass their target to showPage() unchecked and rely on it to keep the page in range.
ReportPreviewDialog::ReportPreviewDialog(const Report::Layout& layout, QWidget* parent)
    : QDialog(parent)
    , m_layout(layout)
{
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("tbrPreview"));
    box->addWidget(m_toolBar);

    m_first = m_toolBar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); });
    m_first->setObjectName(QStringLiteral("actFirstPage"));
    m_first->setToolTip(QStringLiteral("First Page"));
    m_previous = m_toolBar->addAction(QStringLiteral("<"), this, [this] { showPage(m_page - 1); });
    m_previous->setObjectName(QStringLiteral("actPreviousPage"));
    m_previous->setToolTip(QStringLiteral("Previous Page"));
    m_pageBox = new QSpinBox(m_toolBar);
    m_pageBox->setObjectName(QStringLiteral("txtPage"));
    // A report without pages still gets the range 1 to 1, as the box needs a valid value.
    m_pageBox->setRange(1, qMax(1, m_layout.pageCount()));
    // Typing 12 goes to page 12 when the entry is finished, without stopping at page 1 on the way.
    m_pageBox->setKeyboardTracking(false);
    m_toolBar->addWidget(m_pageBox);
    m_pageCount = new QLabel(QStringLiteral(" of %1 ").arg(m_layout.pageCount()), m_toolBar);
    m_pageCount->setObjectName(QStringLiteral("lblPageCount"));
    m_toolBar->addWidget(m_pageCount);
    m_next = m_toolBar->addAction(QStringLiteral(">"), this, [this] { showPage(m_page + 1); });
    m_next->setObjectName(QStringLiteral("actNextPage"));
    m_next->setToolTip(QStringLiteral("Next Page"));
    m_last = m_toolBar->addAction(QStringLiteral(">|"), this, [this] { showPage(m_layout.pageCount() - 1); });
    m_last->setObjectName(QStringLiteral("actLastPage"));
    m_last->setToolTip(QStringLiteral("Last Page"));
    m_toolBar->addSeparator();
    // Dividing here and multiplying in Zoom In by the same factor lets one step undo the other,
    // unless a limit was hit.
    QAction* zoomOut = m_toolBar->addAction(QStringLiteral("-"), this, [this] { setZoom(m_zoom / 1.25); });
    zoomOut->setObjectName(QStringLiteral("actZoomOut"));
    zoomOut->setToolTip(QStringLiteral("Zoom Out"));
    QAction* zoomIn = m_toolBar->addAction(QStringLiteral("+"), this, [this] { setZoom(m_zoom * 1.25); });
    zoomIn->setObjectName(QStringLiteral("actZoomIn"));
    zoomIn->setToolTip(QStringLiteral("Zoom In"));
    QAction* width = m_toolBar->addAction(QStringLiteral("Fit Width"), this, [this] { fitWidth(); });
    width->setObjectName(QStringLiteral("actFitWidth"));
    m_toolBar->addSeparator();
    QAction* print = m_toolBar->addAction(QStringLiteral("Print..."), this, [this] { printPages(); });
    print->setObjectName(QStringLiteral("actPrint"));
    // Connected after setRange(), which moves the box from 0 to 1 and would otherwise call
    // showPage() before the view exists. The box counts from 1, pages from 0.
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrPage"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_view = new PageView(*this);
    m_scroll->setWidget(m_view);
    box->addWidget(m_scroll, 1);

    m_view->showPage(0, m_zoom);
    updateControls();
}

void ReportPreviewDialog::showPage(int page)
{
    // Previous on the first page asks for -1 and gets 0; with no pages the upper bound is 0 as
    // well.
    page = qBound(0, page, qMax(0, m_layout.pageCount() - 1));
    // A new page starts at its top; showing the current one again keeps the scroll position.
    if (page != m_page)
        m_scroll->verticalScrollBar()->setValue(0);
    m_page = page;
    m_view->showPage(m_page, m_zoom);
    updateControls();
}

void ReportPreviewDialog::setZoom(double zoom)
{
    // Limits the size of the page image, which grows with the square of the zoom.
    m_zoom = qBound(0.02, zoom, 0.5);
    m_view->showPage(m_page, m_zoom);
}

void ReportPreviewDialog::fitWidth()
{
    // Leaves 8 pixels spare beside the page: a viewport of 620 gives 612 / 12240, a zoom of 0.05.
    // A viewport too narrow for that leaves the zoom alone.
    const int room = m_scroll->viewport()->width() - 8;
    if (room > 0)
        setZoom(double(room) / Report::LetterWidth);
}

void ReportPreviewDialog::updateControls()
{
    // With no pages this is -1, so all four page buttons are disabled.
    const int last = m_layout.pageCount() - 1;
    m_first->setEnabled(m_page > 0);
    m_previous->setEnabled(m_page > 0);
    m_next->setEnabled(m_page < last);
    m_last->setEnabled(m_page < last);
    // Without the blocker, setValue() would signal a change and call showPage() again from within
    // itself.
    const QSignalBlocker quiet(m_pageBox);
    m_pageBox->setValue(m_page + 1);
}

void ReportPreviewDialog::printPages()
{
    QPrinter printer(QPrinter::HighResolution);
    // Done before the dialog opens, so that letter portrait is the starting point and the user's
    // changes there are kept.
    ReportPainter::preparePrinter(printer);
    printer.setDocName(windowTitle());
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(1, qMax(1, m_layout.pageCount()));
    // The page range chosen in the dialog is stored in the printer, where print() reads it.
    if (dialog.exec() == QDialog::Accepted)
        ReportPainter(m_layout).print(printer);
}
