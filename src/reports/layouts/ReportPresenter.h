// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportData.h"
#include "reports/layouts/ReportDesign.h"
#include "reports/layouts/ReportLayout.h"

// Shows a prepared report (its design with the run's captions, and its rows) and returns when
// the user has closed it. The preview window implements it; tests write PDF files or keep what
// they were given.
class ReportPresenter
{
public:
    virtual ~ReportPresenter() = default;
    virtual void present(const Report::Design& design, const Report::Data& data, const Report::Layout::Context& context) = 0;
};
