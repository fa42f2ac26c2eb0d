// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class NeedsGrid;
class QTableWidget;
class clsSettings;

// Shows a needs grid's contents in a table widget: the header, the rows and their looks in
// colours (the system highlight, yellow for a state's last need, "LC" yellow on red, the
// settings' input colours for a restored row); the County ID and state count columns stay hidden.
namespace NeedsGridView {

void show(QTableWidget& table, const NeedsGrid& grid, const clsSettings& settings);
// Prepares a table for needs grids: read-only, no row header, bold 8 point.
void prepare(QTableWidget& table);

} // namespace NeedsGridView
