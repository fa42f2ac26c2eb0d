#pragma once
#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>

// Small helpers the entry screens build and read their fields with.
namespace EntryScreenFields {

// The widget with its control name set (colours by name prefix, tests find it by name).
template <typename W>
W* named(W* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

// A combo for typing into with type-ahead; typed text never becomes an entry of its list.
inline QComboBox* combo(const char* name, bool editable = true)
{
    auto* c = named(new QComboBox, name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    return c;
}

// A combo counts as chosen only when its text is one of its entries.
inline bool chosen(const QComboBox* c)
{
    return c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText();
}

// Chooses the entry equal to text without regard to case; an editable combo without one shows
// the text as typed.
inline void selectText(QComboBox* c, const QString& text)
{
    const int i = c->findText(text, Qt::MatchFixedString);
    c->setCurrentIndex(i);
    if (i < 0 && c->isEditable())
        c->setEditText(text);
}

// A button of the screen's indexed button row: named "cmdButtons_<index>", filed under its index,
// and a click calls the screen's handler with the index.
template <typename Screen>
QPushButton* indexedButton(Screen* screen, QHash<int, QPushButton*>& buttons, int index, const QString& caption,
                           void (Screen::*clicked)(int))
{
    auto* b = new QPushButton(caption);
    b->setObjectName(QStringLiteral("cmdButtons_%1").arg(index));
    buttons.insert(index, b);
    QObject::connect(b, &QPushButton::clicked, screen, [screen, index, clicked] { (screen->*clicked)(index); });
    return b;
}

// Writes a calls box without its own change signal: the cursor at selectionStart and, when
// selectionLength is above 0, that many characters selected (the completed part of a call).
inline void setCallsText(QLineEdit* box, const QString& text, int selectionStart, int selectionLength)
{
    const QSignalBlocker quiet(box);
    box->setText(text);
    if (selectionLength > 0)
        box->setSelection(selectionStart, selectionLength);
    else
        box->setCursorPosition(selectionStart);
}

} // namespace EntryScreenFields
