// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"

#include <QList>

class QComboBox;
class QListWidget;
class QWidget;
class Session;

// Fills the shared list boxes: county abbreviations of a state, and the book lists of the
// settings, View/Edit Book, Print Book and Print Needs screens.
class clsPopulateListBox
{
public:
    explicit clsPopulateListBox(Session& session);

    // The 3-character abbreviations of the counties of the state the state combo shows, in
    // county order (a county without one by its name).
    void ListBox(QListWidget* listBox, QComboBox* stateCombo);
    // The tracked books (blnTracked), or all books with each tracked one selected in a list
    // that allows multiple selection; which special books appear depends on the screen (form
    // name of frmForm). The last two flags play no part.
    void PopulateBookListBox(QWidget* frmForm, QListWidget* listBox, bool blnTracked, bool blnCountyChallenge,
                             bool blnPolarisOrGemini, const QList<BookListItem>& books);

private:
    Session& m_session;
};
