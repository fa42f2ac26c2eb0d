// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/AccessibleNames.h"

#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isField(const QWidget* w)
{
    // The line edit inside a combo box or spin box is read out as part of it.
    if (qobject_cast<const QLineEdit*>(w))
        return !qobject_cast<const QComboBox*>(w->parentWidget()) && !qobject_cast<const QAbstractSpinBox*>(w->parentWidget());
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w);
}

// The layout that holds the widget as one of its items, and the item's index there.
QLayout* layoutHolding(QLayout* layout, const QWidget* w, int& index)
{
    if (!layout)
        return nullptr;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            index = i;
            return layout;
        }
        if (QLayout* inner = item->layout())
            if (QLayout* found = layoutHolding(inner, w, index))
                return found;
    }
    return nullptr;
}

QLabel* labelAt(QLayoutItem* item)
{
    auto* label = item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    return label && !label->text().trimmed().isEmpty() ? label : nullptr;
}

// The label beside the widget (to its left) or above it in its own layout.
QLabel* labelInLayout(const QWidget* w)
{
    if (!w->parentWidget())
        return nullptr;
    int index = -1;
    QLayout* layout = layoutHolding(w->parentWidget()->layout(), w, index);
    if (!layout)
        return nullptr;
    if (auto* form = qobject_cast<QFormLayout*>(layout))
        return qobject_cast<QLabel*>(form->labelForField(const_cast<QWidget*>(w)));
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        int row = 0, column = 0, rowSpan = 0, columnSpan = 0;
        grid->getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        if (QLabel* left = column > 0 ? labelAt(grid->itemAtPosition(row, column - 1)) : nullptr)
            return left;
        return row > 0 ? labelAt(grid->itemAtPosition(row - 1, column)) : nullptr;
    }
    if (qobject_cast<QBoxLayout*>(layout))
        return index > 0 ? labelAt(layout->itemAt(index - 1)) : nullptr;
    return nullptr;
}

QLabel* labelOf(QWidget* field, const QWidget* form, const QList<QLabel*>& labels)
{
    for (QLabel* label : labels)
        if (label->buddy() == field && !label->text().trimmed().isEmpty())
            return label;
    if (QLabel* label = labelInLayout(field))
        return label;
    // A frame that holds a few fields under one label ("County / County Line:") names them.
    const QWidget* holder = field->parentWidget();
    if (holder && holder != form && !holder->isWindow())
        return labelInLayout(holder);
    return nullptr;
}

} // namespace

QString AccessibleNameOf(const QString& labelText)
{
    QString name = labelText;
    name.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    name.remove(QLatin1Char('&'));
    name.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    name = name.simplified();
    if (name.endsWith(QLatin1Char(':')))
        name = name.chopped(1).trimmed();
    return name;
}

void NameFieldsByTheirLabels(QWidget* form)
{
    if (!form)
        return;
    const QList<QLabel*> labels = form->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        const QString text = label->text();
        if (label->accessibleName().isEmpty() && (text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'))))
            label->setAccessibleName(text.simplified());
    }
    for (QWidget* w : form->findChildren<QWidget*>()) {
        if (!isField(w) || !w->accessibleName().isEmpty())
            continue;
        QLabel* label = labelOf(w, form, labels);
        if (!label)
            continue;
        w->setAccessibleName(AccessibleNameOf(label->text()));
        // The label names its field as its buddy too: some desktops read a combo box by its
        // value and find its name through that link.
        if (!label->buddy() && labelInLayout(w) == label)
            label->setBuddy(w);
    }
}
