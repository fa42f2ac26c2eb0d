// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportPresenter.h"

#include <functional>

class Prompt;
class QWidget;

// The modal preview of a report: pages through it, prints it, and saves it as PDF or, when the
// design still offers a text format, as plain text.
class ReportPreview : public ReportPresenter
{
public:
    ReportPreview(Prompt& prompt, QWidget* parent = nullptr);

    void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) override;

    // For tests: called with the dialog once it is built, instead of running it modally.
    void setInspector(std::function<void(QWidget& dialog)> inspector) { m_inspector = std::move(inspector); }

    static bool offersText(const Report::Design& design);

private:
    void savePdf(const Report::Layout& layout);
    void saveText(const Report::Layout& layout);

    Prompt& m_prompt;
    QWidget* m_parent;
    std::function<void(QWidget&)> m_inspector;
};
