// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportLayout.h"

#include <QDialog>

class QAction;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;

// The print preview of a planned report: shows one page at a time, painted only when it is
// shown, so a report of thousands of pages opens as fast as one of a single page; pages through
// it, zooms, and prints it page by page on the printer the user picks.
class ReportPreviewDialog : public QDialog
{
public:
    ReportPreviewDialog(const Report::Layout& layout, QWidget* parent = nullptr);

    QToolBar* toolBar() const { return m_toolBar; }
    int currentPage() const { return m_page; }
    void showPage(int page);
    // Pixels per twip on the screen.
    double zoom() const { return m_zoom; }
    void setZoom(double zoom);
    // How many pages have been painted so far (each shown page once per zoom).
    int pagesPainted() const { return m_pagesPainted; }

private:
    class PageView;
    void fitWidth();
    void printPages();
    void updateControls();

    const Report::Layout& m_layout;
    QToolBar* m_toolBar = nullptr;
    QScrollArea* m_scroll = nullptr;
    PageView* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_pageCount = nullptr;
    QAction* m_first = nullptr;
    QAction* m_previous = nullptr;
    QAction* m_next = nullptr;
    QAction* m_last = nullptr;
    int m_page = 0;
    double m_zoom = 0.06;
    int m_pagesPainted = 0;
};
