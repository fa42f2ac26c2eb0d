// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

// The ordinary tool-tip texts that every screen gives its controls by name, so the same kind of
// control shows the same hint everywhere.
namespace ToolTipTexts {

// The tip of a control named objectName (without regard to case; an array element "name_N" goes
// by its array name). isTextBox: the control is a text box (two date tips apply to those only);
// caption: a button's caption; shortDateFormat: the date format in use ("MM/DD/YY" or
// "DD/MM/YY"), which the date tips name. Nothing for a control that keeps its own tip.
std::optional<QString> ForControl(const QString& objectName, bool isTextBox = false, const QString& caption = {},
                                  const QString& shortDateFormat = QStringLiteral("MM/DD/YY"));

// The array name and index of "name_N"; index -1 for a control that is not an array element.
QString ArrayName(const QString& objectName, int* index = nullptr);

} // namespace ToolTipTexts
