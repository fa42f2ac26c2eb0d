// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/screens/clsPopulateListBox.h"
#include "core/screens/ListFillerHelpers.h"

#include <QComboBox>
#include <QListWidget>

// Fills two kinds of list box by clearing the widget and adding what PickLists returns, so the
// choice and order of entries are decided there and only the widget work is done here.
clsPopulateListBox::clsPopulateListBox(Session& session)
    : m_session(session)
{
}

void clsPopulateListBox::ListBox(QListWidget* listBox, QComboBox* stateCombo)
{
    listBox->clear();
    listBox->addItems(PickLists::CountyAbbreviations(m_session, stateCombo->currentText()));
}

void clsPopulateListBox::PopulateBookListBox(QWidget* frmForm, QListWidget* listBox, bool blnTracked, bool, bool,
                                             const QList<BookListItem>& books)
{
    // Without a form, the screen name is worked out from the list box itself.
    const QString formName = frmForm ? frmForm->objectName() : ListFillerHelpers::FormNameOf(listBox);
    const bool multiple = listBox->selectionMode() == QAbstractItemView::MultiSelection;
    listBox->clear();
    // Preselection is asked for only when untracked books are listed too and the list allows
    // multiple selection.
    for (const BookListEntry& entry : PickLists::BookListBox(formName, books, blnTracked, !blnTracked && multiple)) {
        auto* item = new QListWidgetItem(entry.name, listBox);
        // The selection belongs to the list, so the item must already be in it.
        item->setSelected(entry.selected);
    }
}
