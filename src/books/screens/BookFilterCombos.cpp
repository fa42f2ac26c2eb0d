// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/screens/BookFilterCombos.h"
#include "books/BookFilterRules.h"

#include <QComboBox>

namespace {

// Refills a combo with the items BookFilterRules gives for a book, then shows the current choice.
void fill(QComboBox& combo, const BookFilterRules::ComboChoices& choices)
{
    combo.clear();
    combo.addItems(choices.items);
    // MatchFixedString ignores case, so "cw" selects an item "CW". A choice missing from the items
    // can be shown only as typed text in an editable combo.
    const int at = combo.findText(choices.current, Qt::MatchFixedString);
    if (at >= 0)
        combo.setCurrentIndex(at);
    else if (combo.isEditable())
        combo.setEditText(choices.current);
}

} // namespace

void PopualateBandCombo(Session& session, QComboBox& band, const QString& book)
{
    fill(band, BookFilterRules::BandChoices(session, book));
}

void PopulateModeCombo(Session& session, QComboBox& mode, const QString& book)
{
    fill(mode, BookFilterRules::ModeChoices(session, book));
}
