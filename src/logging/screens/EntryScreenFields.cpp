// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/screens/EntryScreenFields.h"
#include "logging/FixedEntryRules.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QPointer>
#include <QTimer>

namespace EntryScreenFields {

void addCaptionedFields(QGridLayout* grid, std::initializer_list<std::pair<QString, QWidget*>> fields, int perRow)
{
    int n = 0;
    for (const auto& [caption, field] : fields) {
        // Each group of perRow fields takes two grid rows, captions above fields. With perRow 3,
        // field 4 has its caption at row 2, column 1 and its box at row 3. A perRow of 0 or less
        // puts all fields side by side.
        const int row = perRow > 0 ? 2 * (n / perRow) : 0;
        const int column = perRow > 0 ? n % perRow : n;
        grid->addWidget(new QLabel(caption), row, column);
        grid->addWidget(field, row + 1, column);
        ++n;
    }
}

void addFunctionKeyLabels(QGridLayout* keys, const QString& ssbCaption)
{
    const char* keyNames[] = {"lblF2", "lblF3", "lblF4", "lblF6", "lblF7", "lblF8"};
    const QString keyTexts[] = {QStringLiteral("F2 - > 20 Meters"), QStringLiteral("F3 - > 30 Meters"),
                                QStringLiteral("F4 - > 40 Meters"), QStringLiteral("F6 - > PSK"),
                                ssbCaption,                         QStringLiteral("F8 - > CW")};
    // Fills downwards, three to a column: index 4, the ssbCaption label, lands at row 1, column 1.
    for (int i = 0; i < 6; ++i)
        keys->addWidget(named(new QLabel(keyTexts[i]), keyNames[i]), i % 3, i / 3);
}

QString putCleanCalls(QLineEdit* box, const QString& text)
{
    const QString clean = FixedEntryRules::CleanCalls(text);
    if (clean != text) {
        // The cursor moves left by the number of characters dropped, wherever they stood: at 6 in
        // a text cut from 6 to 5 characters it goes to 5. It is read before setText, which moves
        // it; the blocker keeps the box's change handlers from running again.
        const int cursor = box->cursorPosition() - int(text.size() - clean.size());
        const QSignalBlocker quiet(box);
        box->setText(clean);
        box->setCursorPosition(qBound(0, cursor, int(clean.size())));
    }
    return clean;
}

namespace {
// The field a refused value is sending the focus back to, until it is there.
QPointer<QWidget> refocusTarget;
} // namespace

// Focus is set from a zero timer, once control is back in the event loop, so the focus change
// under way can finish first. The field is the timer's context, so its destruction cancels the
// call.
void keepFocus(QWidget* field, bool selectAll)
{
    refocusTarget = field;
    QTimer::singleShot(0, field, [field, selectAll] {
        field->setFocus();
        // Cleared only after setFocus, so handlers of the field losing focus still see the refocus
        // pending. A newer target is left alone.
        if (refocusTarget == field)
            refocusTarget = nullptr;
        if (auto* edit = qobject_cast<QLineEdit*>(field); edit && selectAll)
            edit->selectAll();
    });
}

// Sets the mark without a timer, so pair it with releaseFocusAfterCheck, or keepFocus if the value
// is refused.
void holdFocusWhileChecking(QWidget* field)
{
    refocusTarget = field;
}

void releaseFocusAfterCheck(QWidget* field)
{
    if (refocusTarget == field)
        refocusTarget = nullptr;
}

// True only for fields other than the target. A destroyed target reads as null and blocks nobody.
bool refocusPendingFrom(const QWidget* field)
{
    return refocusTarget && refocusTarget != field;
}

void placeBeside(QWidget* screen, QWidget* picker, QWidget* anchor)
{
    // Pending layout changes are applied first, or the anchor's position could be stale.
    if (screen->layout())
        screen->layout()->activate();
    const QSize size = picker->sizeHint();
    picker->resize(size);
    const QPoint at = anchor->mapTo(screen, QPoint(0, 0));
    // The picker's right edge meets the anchor's left edge: an anchor at 300 and a width of 120
    // give 180, an anchor at 50 gives 0. qMax keeps the upper bound from turning negative when the
    // picker is larger than the screen.
    const int left = qBound(0, at.x() - size.width(), qMax(0, screen->width() - size.width()));
    const int top = qBound(0, at.y(), qMax(0, screen->height() - size.height()));
    picker->move(left, top);
}

void setHelpMenuCaption(QWidget* screen, const QString& caption)
{
    // The nearest ancestor holding the action wins; if no window has it, nothing changes.
    for (QWidget* holder = screen->parentWidget(); holder; holder = holder->parentWidget()) {
        if (auto* item = holder->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))) {
            item->setText(caption);
            return;
        }
    }
    // A window without a parent: the main window is another window on the desktop.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* item = window->findChild<QAction*>(QStringLiteral("mnuHelpScreen"))) {
            item->setText(caption);
            return;
        }
    }
}

} // namespace EntryScreenFields
