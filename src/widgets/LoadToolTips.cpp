// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/LoadToolTips.h"
#include "core/ToolTipTexts.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWidget>

// Walks the named child widgets of the form, at any depth, and sets the tip text that
// ToolTipTexts::ForControl gives for the name; a widget for which no text comes back is left
// untouched.
void LoadToolTips(QWidget* form, const QString& shortDateFormat)
{
    if (!form)
        return;
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty())
            continue;
        const bool isTextBox = qobject_cast<QLineEdit*>(control) || qobject_cast<QTextEdit*>(control)
                               || qobject_cast<QPlainTextEdit*>(control);
        QString caption;
        // The mnemonic mark is dropped, so "&Save" is looked up as "Save"; controls that are not
        // buttons pass an empty caption.
        if (const auto* button = qobject_cast<QAbstractButton*>(control))
            caption = button->text().remove(QLatin1Char('&'));
        if (const std::optional<QString> tip = ToolTipTexts::ForControl(control->objectName(), isTextBox, caption, shortDateFormat))
            control->setToolTip(*tip);
    }
}
