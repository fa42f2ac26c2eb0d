// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportPresenter.h"

#include <QString>

// Presents a report by writing it to a PDF file on letter paper, without a window: for runs
// that print straight to a file.
class ReportPdfWriter : public ReportPresenter
{
public:
    explicit ReportPdfWriter(QString path)
        : m_path(std::move(path))
    {
    }

    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override;

    QString path() const { return m_path; }
    bool written() const { return m_written; }
    // The pages the layout planned for the last report written.
    int pageCount() const { return m_pageCount; }

private:
    QString m_path;
    bool m_written = false;
    int m_pageCount = 0;
};
