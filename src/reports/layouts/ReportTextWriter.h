// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/ReportLayout.h"

#include <QString>

namespace Report {

// The report as plain text, page after page: each printed line's texts at the columns their
// left edges fall on (120 twips to a column, at least one blank between two texts), rules as
// dashes, pages separated by a form feed.
QString ReportText(const Layout& layout);

} // namespace Report
