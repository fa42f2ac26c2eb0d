// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/MessageBoxPrompt.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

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

// Once a box is answered the window it was over gets the focus back: a desktop without a window
// manager, or one slow to do it, leaves no window active, and typing would reach no field.
class GiveFocusBack
{
public:
    explicit GiveFocusBack(QWidget* over)
        : m_over(over ? over->window() : nullptr)
    {
    }
    ~GiveFocusBack()
    {
        const QWidget* modal = QApplication::activeModalWidget();
        if (m_over && m_over->isVisible() && (!modal || modal == m_over))
            m_over->activateWindow();
    }
    GiveFocusBack(const GiveFocusBack&) = delete;
    GiveFocusBack& operator=(const GiveFocusBack&) = delete;

private:
    QPointer<QWidget> m_over;
};

// The width a box needs for its whole title: title bars draw it in bold, beside their icon and
// buttons.
int widthForTheTitle(const QWidget& box, const QString& title)
{
    QFont bold = box.font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(title) + MessageBoxPrompt::TitleBarRoom * metrics.height();
}

// A short text makes a narrow box, and the window manager cuts its title off: the box keeps
// room for the whole title.
void makeRoomForTheTitle(QMessageBox& box)
{
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(widthForTheTitle(box, box.windowTitle()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum),
                      grid->rowCount(), 0, 1, grid->columnCount());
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
    if (active && active->isVisible() && active->windowType() != Qt::Popup && active->windowType() != Qt::ToolTip) {
        m_lastOwner = active;
        return active;
    }
    // Right after a box closes the desktop may have no active window for a moment: a question
    // asked then belongs to the window that asked the one before, while it is on show.
    if (m_lastOwner && m_lastOwner->isVisible())
        return m_lastOwner;
    return m_parent;
}

bool MessageBoxPrompt::tooTallForTheScreen(const QString& text, const QWidget* over)
{
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return false;
    const QFontMetrics metrics(QApplication::font("QMessageBox"));
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    return lines * metrics.lineSpacing() > screen->availableGeometry().height() * TallestTextShare / 100;
}

void MessageBoxPrompt::tellInScrollingBox(const QString& title, const QString& text, Icon icon, QWidget* over)
{
    const GiveFocusBack back(over);
    QDialog box(over);
    box.setObjectName(QStringLiteral("LongMessageBox"));
    box.setWindowTitle(title);
    box.setModal(true);
    auto* rows = new QVBoxLayout(&box);
    auto* top = new QHBoxLayout;
    if (const QMessageBox::Icon standard = toIcon(icon); standard != QMessageBox::NoIcon) {
        auto* picture = new QLabel(&box);
        const int size = box.style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, &box);
        QMessageBox sample(standard, QString(), QString());
        picture->setPixmap(sample.iconPixmap().scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        picture->setAlignment(Qt::AlignTop);
        top->addWidget(picture);
    }
    // The first line heads the list; the rest scrolls in a box the height the screen allows.
    const qsizetype lineEnd = text.indexOf(QLatin1Char('\n'));
    auto* heading = new QLabel(lineEnd < 0 ? text : text.left(lineEnd), &box);
    auto* list = new QPlainTextEdit(lineEnd < 0 ? QString() : text.mid(lineEnd + 1), &box);
    list->setObjectName(QStringLiteral("txtLongMessage"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    list->moveCursor(QTextCursor::Start);
    const QFontMetrics metrics(list->font());
    const QScreen* screen = over ? over->screen() : QGuiApplication::primaryScreen();
    const int room = screen ? screen->availableGeometry().height() * TallestTextShare / 100 : 400;
    list->setFixedHeight(qMin(room, int(text.count(QLatin1Char('\n')) + 2) * metrics.lineSpacing()));
    int widest = metrics.horizontalAdvance(heading->text());
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, metrics.horizontalAdvance(line));
    list->setMinimumWidth(qMin(widest + 4 * metrics.height(), screen ? screen->availableGeometry().width() / 2 : 600));
    auto* column = new QVBoxLayout;
    column->addWidget(heading);
    column->addWidget(list);
    top->addLayout(column, 1);
    rows->addLayout(top);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &box);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &box, &QDialog::accept);
    rows->addWidget(buttons);
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Ok)->setFocus();
    box.exec();
}

Prompt::Answer MessageBoxPrompt::ask(const QString& title, const QString& text, Buttons buttons, Icon icon, Answer defaultAnswer)
{
    QWidget* over = owner();
    const GiveFocusBack back(over);
    QMessageBox box(toIcon(icon), title, text, toButtons(buttons), over);
    makeRoomForTheTitle(box);
    box.setDefaultButton(toButton(defaultAnswer));
    return fromButton(box.exec());
}

void MessageBoxPrompt::tell(const QString& title, const QString& text, Icon icon)
{
    QWidget* over = owner();
    if (tooTallForTheScreen(text, over)) {
        tellInScrollingBox(title, text, icon, over);
        return;
    }
    const GiveFocusBack back(over);
    QMessageBox box(toIcon(icon), title, text, QMessageBox::Ok, over);
    makeRoomForTheTitle(box);
    box.exec();
}

std::optional<QString> MessageBoxPrompt::inputText(const QString& title, const QString& label, const QString& defaultText)
{
    QWidget* over = owner();
    const GiveFocusBack back(over);
    QInputDialog dialog(over);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(defaultText);
    // A short question makes a narrow box, and the window manager cuts its title off: the box
    // is made wide enough for its whole title. The box sizes itself to its layout, so the
    // question's label carries the width.
    if (auto* question = dialog.findChild<QLabel*>())
        question->setMinimumWidth(widthForTheTitle(dialog, title));
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString MessageBoxPrompt::chooseFile(const QString& title, const QString& folder, const QString& filter, bool mustExist)
{
    QWidget* over = owner();
    const GiveFocusBack back(over);
    if (mustExist)
        return QFileDialog::getOpenFileName(over, title, folder, filter);
    return QFileDialog::getSaveFileName(over, title, folder, filter);
}

QString MessageBoxPrompt::chooseFolder(const QString& title, const QString& folder)
{
    QWidget* over = owner();
    const GiveFocusBack back(over);
    return QFileDialog::getExistingDirectory(over, title, folder);
}
