// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ComboAutoComplete.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "platform/Prompt.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

// Sits as an event filter on each attached combo box and turns printable keys and Backspace into
// type-ahead. A key press is read in the filter, handed to HandleKey, matched by the shared
// ComboTypeAhead against the entries as they stand at that moment, and the result is put back into
// the combo's index, text and selection. The key travels by reference: once HandleKey sets it to 0
// the filter eats the event, otherwise the combo handles it as usual.
ComboAutoComplete::ComboAutoComplete(Session& session, QObject* parent)
    : QObject(parent)
    , m_session(session)
{
}

void ComboAutoComplete::attach(QComboBox* combo, bool showInvalid)
{
    if (!combo)
        return;
    // Attaching a combo again replaces its flag and still leaves one filter on it, so a key is not
    // handled twice.
    m_showInvalid.insert(combo, showInvalid);
    combo->removeEventFilter(this);
    combo->installEventFilter(this);
    // The pointer serves only as a hash key here, since the combo part of the object is already
    // gone when destroyed is emitted.
    connect(combo, &QObject::destroyed, this, [this](QObject* o) { m_showInvalid.remove(o); });
}

bool ComboAutoComplete::HandleKey(QComboBox* combo, int& key, bool showInvalid)
{
    if (!combo)
        return false;
    QStringList items;
    items.reserve(combo->count());
    for (int i = 0; i < combo->count(); ++i)
        items.append(combo->itemText(i));
    QLineEdit* edit = combo->lineEdit();
    // An empty text counts as wholly selected too, as both sizes are 0.
    const bool wholeSelected = edit && edit->selectedText().size() == edit->text().size();

    const ComboTypeAhead::Result r = m_typeAhead.press(combo, items, combo->currentIndex(), wholeSelected, key);
    if (!r.refused.isEmpty() && showInvalid)
        m_session.prompt().tell(m_session.appTitle(), ComboTypeAhead::InvalidEntryMessage(r.refused),
                                Prompt::Icon::Exclamation);

    {
        // The screens' change handlers ignore what the type-ahead does to the combo.
        ScopedEventSuppression suppressed(m_session);
        if (r.index != ComboTypeAhead::KeepIndex) {
            combo->setCurrentIndex(r.index);
            if (r.index == -1 && edit)
                edit->clear();
        }
        if (r.caret >= 0 && edit) {
            const int length = int(edit->text().size());
            // With "Ohio" and a caret of 2 the selection runs from 4 back by 2, leaving "io"
            // selected and the caret after "Oh".
            const int caret = qMin(r.caret, length);
            // Select from the end back to the caret, so the caret sits after the typed letters.
            edit->setSelection(length, caret - length);
            if (caret == length)
                edit->setCursorPosition(caret);
        }
    }

    if (r.swallowed)
        key = 0;
    return r.selected;
}

bool ComboAutoComplete::eventFilter(QObject* watched, QEvent* event)
{
    auto* combo = qobject_cast<QComboBox*>(watched);
    if (!combo)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // Typing after coming back to a combo starts a new search.
        m_typeAhead.reset();
    } else if (event->type() == QEvent::KeyPress) {
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        int key = 0;
        if (keyEvent->key() == Qt::Key_Backspace)
            key = ComboTypeAhead::Backspace;
        else if (!keyEvent->text().isEmpty() && keyEvent->text().at(0).unicode() >= 32
                 && !(keyEvent->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            key = keyEvent->text().at(0).unicode();
        // Navigation, Enter, Escape and shortcuts keep their usual meaning.
        if (key == 0)
            return QObject::eventFilter(watched, event);
        const bool matched = HandleKey(combo, key, m_showInvalid.value(combo, true));
        if (matched)
            emit entryMatched(combo);
        if (key == 0)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
