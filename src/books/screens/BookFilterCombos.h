// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QComboBox;
class Session;

// Fills a book's band or mode combo from BookFilterRules and shows the book's filter.
void PopualateBandCombo(Session& session, QComboBox& band, const QString& book);
void PopulateModeCombo(Session& session, QComboBox& mode, const QString& book);
