#include "platform/screens/MessageBoxPrompt.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>

namespace {

QMessageBox::Icon toIcon(Prompt::Icon icon)
{
    switch (icon) {
    case Prompt::Icon::Information:
        return QMessageBox::Information;
    case Prompt::Icon::Exclamation:
        return QMessageBox::Warning;
    case Prompt::Icon::Critical:
        return QMessageBox::Critical;
    case Prompt::Icon::Question:
        return QMessageBox::Question;
    case Prompt::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton toButton(Prompt::Answer answer)
{
    switch (answer) {
    case Prompt::Ok:
        return QMessageBox::Ok;
    case Prompt::Cancel:
        return QMessageBox::Cancel;
    case Prompt::Abort:
        return QMessageBox::Abort;
    case Prompt::Retry:
        return QMessageBox::Retry;
    case Prompt::Ignore:
        return QMessageBox::Ignore;
    case Prompt::Yes:
        return QMessageBox::Yes;
    case Prompt::No:
        return QMessageBox::No;
    }
    return QMessageBox::NoButton;
}

Prompt::Answer fromButton(int button)
{
    switch (button) {
    case QMessageBox::Ok:
        return Prompt::Ok;
    case QMessageBox::Abort:
        return Prompt::Abort;
    case QMessageBox::Retry:
        return Prompt::Retry;
    case QMessageBox::Ignore:
        return Prompt::Ignore;
    case QMessageBox::Yes:
        return Prompt::Yes;
    case QMessageBox::No:
        return Prompt::No;
    default:
        return Prompt::Cancel;
    }
}

QMessageBox::StandardButtons toButtons(Prompt::Buttons buttons)
{
    switch (buttons) {
    case Prompt::Buttons::Ok:
        return QMessageBox::Ok;
    case Prompt::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case Prompt::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case Prompt::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case Prompt::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case Prompt::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

} // namespace

MessageBoxPrompt::MessageBoxPrompt(QWidget* parent)
    : m_parent(parent)
{
}

QWidget* MessageBoxPrompt::owner() const
{
    // The window the user is working in asks; its box opens over it and, once answered, leaves
    // that window in front rather than the main window behind it.
    if (QWidget* modal = QApplication::activeModalWidget())
        return modal;
    QWidget* active = QApplication::activeWindow();
    if (active && active->isVisible() && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip)
        return active;
    return m_parent;
}

Prompt::Answer MessageBoxPrompt::ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer)
{
    QMessageBox box(toIcon(icon), title, text, toButtons(buttons), owner());
    box.setDefaultButton(toButton(defaultAnswer));
    return fromButton(box.exec());
}

void MessageBoxPrompt::tell(const QString& title, const QString& text, Icon icon)
{
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Ok, owner());
    box.exec();
}

std::optional<QString> MessageBoxPrompt::inputText(const QString& title, const QString& label, const QString& defaultText)
{
    QInputDialog dialog(owner());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(defaultText);
    // A short question makes a narrow box, and the window manager cuts its title off: the box
    // is made wide enough for the title beside the title bar's icon and buttons.
    // The box sizes itself to its layout, so the question's label carries the width.
    const QFontMetrics metrics(dialog.font());
    if (auto* question = dialog.findChild<QLabel*>())
        question->setMinimumWidth(metrics.horizontalAdvance(title) + TitleBarRoom * metrics.height());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString MessageBoxPrompt::chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist)
{
    if (mustExist)
        return QFileDialog::getOpenFileName(owner(), title, folder, filter);
    return QFileDialog::getSaveFileName(owner(), title, folder, filter);
}

QString MessageBoxPrompt::chooseFolder(const QString& title, const QString& folder)
{
    return QFileDialog::getExistingDirectory(owner(), title, folder);
}
