// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QString>
#include <initializer_list>
#include <utility>

class QGridLayout;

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

// A titled frame of indexed buttons side by side, in the order given.
template <typename Screen>
QGroupBox* indexedButtonRow(Screen* screen, QHash<int, QPushButton*>& buttons, const char* name, const QString& title,
                            std::initializer_list<std::pair<int, QString>> captions, void (Screen::*clicked)(int),
                            int perRow = 0)
{
    auto* frame = named(new QGroupBox(title), name);
    auto* rows = new QGridLayout(frame);
    int n = 0;
    for (const auto& [index, caption] : captions) {
        rows->addWidget(indexedButton(screen, buttons, index, caption, clicked), perRow > 0 ? n / perRow : 0,
                        perRow > 0 ? n % perRow : n);
        ++n;
    }
    return frame;
}

// Each field in its own column of the grid, its caption above it: all in the first two rows, or
// perRow fields to a pair of rows, the next ones in the two rows below.
void addCaptionedFields(QGridLayout* grid, std::initializer_list<std::pair<QString, QWidget*>> fields, int perRow = 0);

// The hot-key labels of an entry screen's header ("lblF2" ... "lblF8"), three to a column;
// ssbCaption is the F7 label's text.
void addFunctionKeyLabels(QGridLayout* keys, const QString& ssbCaption);

// The calls box's text without what a call cannot hold; the box gets the clean text quietly,
// with the cursor where it was less the characters taken out.
QString putCleanCalls(QLineEdit* box, const QString& text);

// Puts the focus back in a field whose value was refused, once the leaving is over; a box gets
// its text selected when selectAll.
void keepFocus(QWidget* field, bool selectAll = true);
// Whether the focus is on its way back to another field whose value was refused: the field it
// passed through on the way is not left, so its own value is not checked (one refusal, one box).
bool refocusPendingFrom(const QWidget* field);

// While a field's value is being checked the focus belongs to it: the box that refuses the value
// takes the focus from the field that was being entered, and that field is not left by it.
void holdFocusWhileChecking(QWidget* field);
void releaseFocusAfterCheck(QWidget* field);

// A field losing the focus: a menu taking it, another field's check or its refusal box taking
// it, or the focus going back to a refused field, is no leaving; a value validate refuses keeps
// the focus in the field (one refused field, one box); else left runs.
template <typename Validate, typename Left>
void leaveField(QWidget* field, QEvent* focusOut, Validate validate, Left left)
{
    if (static_cast<QFocusEvent*>(focusOut)->reason() == Qt::PopupFocusReason || refocusPendingFrom(field))
        return;
    holdFocusWhileChecking(field);
    if (!validate(field)) {
        keepFocus(field);
        return;
    }
    releaseFocusAfterCheck(field);
    left(field);
}

// Floats a picker (the month view) over the screen level with anchor, its right edge at the
// anchor's left edge; kept inside the screen when the anchor sits near its left edge.
void placeBeside(QWidget* screen, QWidget* picker, QWidget* anchor);

// The screen is a window of its own; the help menu's "This Screen" item is the main window's:
// the window that holds the screen, else the window on the desktop that has the item.
void setHelpMenuCaption(QWidget* screen, const QString& caption);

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
