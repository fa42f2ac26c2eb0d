// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ScreenSwitching.h"
#include "widgets/AccessibleNames.h"
#include "widgets/DefaultButtonKeys.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "platform/Prompt.h"
#include "core/FormHelpers.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Opens, arranges and closes screens, keeping its state in two dynamic properties on the form and
// one pointer to the window shown last. ShowScreen lays a form out on its first showing, fills in
// the call, then either places it in the workspace or shows it as a window of its own. Windows
// that must end up in front pass through bringToFrontOnceFree, which waits on the event loop. The
// other helpers find controls, buttons and menus by name or caption without regard to case.
const char* const TagProperty = "Tag";
const char* const ActivationProperty = "ActivationSuppressed";
const QString Centered = QStringLiteral("Centered");
// How often a screen waiting for a box to close looks again.
constexpr int ModalPollMilliseconds = 100;
// The window of its own ShowScreen showed last, while it is the last screen shown.
QPointer<QWidget> lastShownWindow;

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Takes its argument by value, so the caller's caption keeps its mark.
QString withoutMnemonic(QString caption)
{
    return caption.remove(QLatin1Char('&'));
}

// Climbs the chain of parents and gives null for a form that is not in the workspace; ShowScreen
// and UnloadScreen choose their path by that.
QMdiSubWindow* subWindowOf(QWidget* form)
{
    for (QWidget* w = form->parentWidget(); w; w = w->parentWidget())
        if (auto* sub = qobject_cast<QMdiSubWindow*>(w))
            return sub;
    return nullptr;
}

// Looks at immediate children only, unlike FindControl, so a frame of that name nested deeper is
// not pulled out of its own parent by the layout.
QWidget* directChild(QWidget* parent, const QString& name)
{
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (w && sameName(w->objectName(), name))
            return w;
    }
    return nullptr;
}

void layOutDisplay(QWidget* display)
{
    QWidget* function = directChild(display, QStringLiteral("fraFunction"));
    QWidget* middle = directChild(display, QStringLiteral("fraMiddle"));
    QWidget* ret = directChild(display, QStringLiteral("fraReturn"));

    auto* column = new QVBoxLayout(display);
    // The new layout is itself among the children now, and the cast skips it. Adding a widget that
    // already belongs to display does not alter the list being walked.
    for (QObject* o : display->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || w == function || w == middle || w == ret || FormHelpers::IsNeverMoved(w->objectName()))
            continue;
        column->addWidget(w, 0, Qt::AlignHCenter);
    }
    // Takes up the spare height, which keeps the row of frames at the bottom edge.
    column->addStretch(1);
    if (function || middle || ret) {
        auto* bottom = new QHBoxLayout;
        if (function)
            bottom->addWidget(function, 0, Qt::AlignLeft | Qt::AlignBottom);
        // Both stretches are added even when a frame is absent, so fraReturn still reaches the
        // right edge without fraFunction or fraMiddle.
        bottom->addStretch(1);
        if (middle)
            bottom->addWidget(middle, 0, Qt::AlignBottom);
        bottom->addStretch(1);
        if (ret)
            bottom->addWidget(ret, 0, Qt::AlignRight | Qt::AlignBottom);
        column->addLayout(bottom);
    }
}

// A question the screen asks as it opens (kept contacts to put back, say) is answered over the
// window that was active, which takes the activation back when the box closes: the screen comes
// in front once no box is open any more, not before, so the user's answer does not hide it.
void bringToFrontOnceFree(QWidget* form)
{
    QPointer<QWidget> shown(form);
    // Zero delay lets the current handler return first. With form as the context, the call is
    // dropped if the form is deleted before then.
    QTimer::singleShot(0, form, [shown] {
        if (!shown || !shown->isVisible())
            return;
        // A form that is itself the active modal window must not wait for itself, or it would poll
        // until it closed.
        if (const QWidget* modal = QApplication::activeModalWidget(); modal && modal != shown->window()) {
            QTimer::singleShot(ModalPollMilliseconds, shown, [shown] { bringToFrontOnceFree(shown); });
            return;
        }
        shown->raise();
        shown->activateWindow();
    });
}

// Menus whose captions are not listed keep their present state; "&File" matches "File".
void setMenusVisible(QMenuBar* menuBar, const QStringList& captions, bool visible)
{
    for (QAction* a : menuBar->actions())
        for (const QString& c : captions)
            if (sameName(withoutMnemonic(a->text()), c))
                a->setVisible(visible);
}
} // namespace

// Searches at any depth but does not consider the form itself; the first match wins when names
// repeat.
QWidget* FindControl(const QWidget* form, const QString& name)
{
    if (!form)
        return nullptr;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (sameName(w->objectName(), name))
            return w;
    return nullptr;
}

void LayOutScreen(QWidget* form)
{
    QWidget* header = FindControl(form, QStringLiteral("fraHeader"));
    QWidget* display = FindControl(form, QStringLiteral("fraDisplay"));
    if (!form->layout()) {
        auto* column = new QVBoxLayout(form);
        column->setContentsMargins(0, 0, 0, 0);
        // Only a direct child is placed; a header inside some other container stays there.
        if (header && header->parentWidget() == form)
            column->addWidget(header, 0, Qt::AlignHCenter);
        if (display && display->parentWidget() == form)
            column->addWidget(display, 1);
    }
    if (display && !display->layout())
        layOutDisplay(display);
}

// An unset property reads as false, so a form that has never been through ShowScreen counts as not
// suppressed.
bool IsActivationSuppressed(const QWidget* form)
{
    return form && form->property(ActivationProperty).toBool();
}

void UnloadScreenAfterOpening(QWidget* form)
{
    const QPointer<QWidget> opened = lastShownWindow;
    UnloadScreen(form);
    // The pointer is null when the last screen went into the workspace, and then nothing is
    // raised. It also turns null if the close deleted that window.
    if (opened && opened != form && opened->isVisible())
        bringToFrontOnceFree(opened);
}

void UnloadScreen(QWidget* form)
{
    if (QMdiSubWindow* sub = subWindowOf(form))
        sub->close();
    else
        form->close();
}

QWidget* ShowScreen(Session& session, QMdiArea* mdiArea, QWidget* form, bool underConstruction, bool modal)
{
    if (!form)
        return nullptr;
    // Events stay suppressed through the layout and the notice, and are let through again before
    // the call is filled in and the form is shown.
    session.setEventsSuppressed(true);
    form->setProperty(ActivationProperty, true);

    // Once per life of the form: a screen shown again keeps its arrangement.
    if (form->property(TagProperty).toString() != Centered) {
        LayOutScreen(form);
        NameFieldsByTheirLabels(form);
        form->setProperty(TagProperty, Centered);
    }
    DefaultButtonKeys::install(form);

    if (underConstruction)
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("This Screen is under construction and not subject to evaluation\n"
                                             "You may view and use it at your own risk"));
    session.setEventsSuppressed(false);

    if (QWidget* header = FindControl(form, QStringLiteral("fraHeader")))
        header->show();
    // frmLogEntryFixed is the exception: the visibility of its display frame is left as it is.
    if (QWidget* display = FindControl(form, QStringLiteral("fraDisplay")); display && !sameName(form->objectName(), QStringLiteral("frmLogEntryFixed")))
        display->show();
    if (auto* call = qobject_cast<QLabel*>(FindControl(form, QStringLiteral("lblCall"))))
        call->setText(session.currentCall());

    using FormHelpers::ScreenKind;
    const ScreenKind kind = FormHelpers::ScreenKindOf(form->objectName());
    auto* dialog = qobject_cast<QDialog*>(form);

    // A QDialog never goes into the workspace, even if its name is of the child kind; it takes the
    // window path below, as does a child screen when mdiArea is null.
    if (kind == ScreenKind::MdiChild && mdiArea && !dialog) {
        QMdiSubWindow* sub = subWindowOf(form);
        // A screen shown before still has its sub-window, which is used again.
        if (!sub)
            sub = mdiArea->addSubWindow(form);
        form->show();
        sub->showMaximized();
        // Forgets an earlier window of its own, so that UnloadScreenAfterOpening does not raise it
        // over this screen.
        lastShownWindow = nullptr;
        // Cleared after the show calls, so activation handlers they set off still return at once,
        // but before the sub-window is made active, so that activation counts.
        form->setProperty(ActivationProperty, false);
        mdiArea->setActiveSubWindow(sub);
        // Opened from a screen that is a window of its own, the child is shown in front of it.
        QWidget* mainWindow = mdiArea->window();
        // Only the minimized bit is taken away, so a maximized main window comes back maximized.
        if (mainWindow->isMinimized())
            mainWindow->setWindowState(mainWindow->windowState() & ~Qt::WindowMinimized);
        mainWindow->raise();
        mainWindow->activateWindow();
        return form;
    }

    // Changing window flags hides a widget, so this has to come before the show calls.
    if (form->parentWidget() && !form->isWindow())
        form->setWindowFlag(Qt::Window, true);
    lastShownWindow = form;
    const bool isDialogKind = dialog || kind == ScreenKind::ModalDialog || kind == ScreenKind::FixedDialog;
    form->setProperty(ActivationProperty, false);
    if (modal || kind == ScreenKind::ModalDialog) {
        if (dialog) {
            // Blocks until the dialog closes, so the caller gets the form back after the user has
            // finished with it.
            dialog->exec();
            return form;
        }
        // A form that is not a QDialog blocks input to the other windows but not the caller:
        // ShowScreen still returns at once. The modality must be set before the form is shown to
        // take effect.
        form->setWindowModality(Qt::ApplicationModal);
    }
    if (isDialogKind)
        form->show();
    else
        form->showMaximized();
    form->raise();
    form->activateWindow();
    if (!isDialogKind) {
        // The menu that opened this window usually closes next, and the workspace hands its
        // activation to the main window; this window comes in front again once that is done.
        bringToFrontOnceFree(form);
    }
    return form;
}

void CenterFrame(QWidget* container, QWidget* frame, const QString& how)
{
    if (!container || !frame)
        return;
    // A frame 300 wide in a container 800 wide goes to x = 250; one wider than its container gets
    // a negative position.
    const int left = (container->width() - frame->width()) / 2;
    const bool horizontalOnly = sameName(how, QStringLiteral("H"));
    const int top = horizontalOnly ? frame->y() : (container->height() - frame->height()) / 2;
    frame->move(left, top);
}

void MarkDefaultButton(QWidget* form, const QString& caption, const clsSettings& settings)
{
    if (!form)
        return;
    DefaultButtonKeys::install(form);
    const QString wanted = withoutMnemonic(caption);
    for (QPushButton* button : form->findChildren<QPushButton*>()) {
        const bool isDefault = sameName(withoutMnemonic(button->text()), wanted);
        button->setDefault(isDefault);
        // The other buttons take the application's colour, not the one they have now, which may be
        // the highlight from an earlier call.
        const QColor colour = isDefault ? ColorApplier::ToQColor(settings.DefaultButtonBackColor()) : QApplication::palette(button).color(QPalette::Button);
        // A button already in its colour keeps its palette: setting it again repolishes it.
        if (button->palette().color(QPalette::Button) == colour)
            continue;
        QPalette p = button->palette();
        p.setColor(QPalette::Button, colour);
        button->setPalette(p);
    }
}

void EnableCommandButtons(QWidget* form, bool enabled)
{
    if (!form)
        return;
    for (QWidget* w : form->findChildren<QWidget*>())
        if (w->objectName().startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
            w->setEnabled(enabled);
}

void ShowNotAvailableMessage(Session& session, bool replacement)
{
    if (replacement)
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("The Replacement feature is not available yet!\nHowever, you may delete this entry!"),
                              Prompt::Icon::Information);
    else
        session.prompt().tell(session.appTitle(), QStringLiteral("This feature is not available yet!\n"));
}

void ShowAllMenus(QMenuBar* menuBar)
{
    if (!menuBar)
        return;
    setMenusVisible(menuBar,
                    {QStringLiteral("File"), QStringLiteral("Log"), QStringLiteral("Tools"), QStringLiteral("View"),
                     QStringLiteral("Options"), QStringLiteral("Print"), QStringLiteral("Help"), QStringLiteral("Window")},
                    true);
    // The pass above reaches only the menu bar's own entries, so these items inside Tools are
    // shown one by one.
    for (QAction* a : menuBar->actions()) {
        if (!sameName(withoutMnemonic(a->text()), QStringLiteral("Tools")) || !a->menu())
            continue;
        for (QAction* item : a->menu()->actions())
            for (const char* caption : {"Backup Databases", "Download", "Recalculate Book"})
                if (sameName(withoutMnemonic(item->text()), QLatin1String(caption)))
                    item->setVisible(true);
    }
}

void ShowMainMenus(QMenuBar* menuBar, bool visible)
{
    if (!menuBar)
        return;
    // Log, Tools, Print and Help are not in the list and keep their present state.
    setMenusVisible(menuBar,
                    {QStringLiteral("File"), QStringLiteral("Options"), QStringLiteral("View"), QStringLiteral("Window")},
                    visible);
}
