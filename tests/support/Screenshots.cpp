// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionGroupBox>
#include <QWidget>
#include <gtest/gtest.h>

QString ScreenshotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

namespace {

// A screen of the main window's workspace behind the one in front is not seen.
bool behindAnotherScreen(const QWidget* widget)
{
    for (const QWidget* holder = widget; holder; holder = holder->parentWidget()) {
        auto* sub = qobject_cast<const QMdiSubWindow*>(holder);
        if (!sub || !sub->mdiArea())
            continue;
        const QList<QMdiSubWindow*> stack = sub->mdiArea()->subWindowList(QMdiArea::StackingOrder);
        if (!stack.isEmpty() && stack.last() != sub)
            return true;
    }
    return false;
}

bool shownNamed(const QWidget* widget)
{
    const QString name = widget->objectName();
    return widget->isVisible() && !name.isEmpty() && !name.startsWith(QLatin1String("qt_")) && !behindAnotherScreen(widget);
}

QStyleOptionGroupBox groupBoxOption(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = Qt::Alignment(box->alignment());
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    option.features = box->isFlat() ? QStyleOptionFrame::Flat : QStyleOptionFrame::None;
    return option;
}

// Where a frame's controls may lie: inside a group box's border and below its title, inside a
// drawn frame's line, else anywhere in the frame.
QRect roomInside(const QWidget* frame)
{
    if (auto* box = qobject_cast<const QGroupBox*>(frame); box && !box->isFlat()) {
        const QStyleOptionGroupBox option = groupBoxOption(box);
        return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxContents, box);
    }
    if (auto* drawn = qobject_cast<const QFrame*>(frame); drawn && drawn->frameWidth() > 0)
        return drawn->contentsRect();
    return QRect(QPoint(0, 0), frame->size());
}

// The frame that holds widget cuts it off: widget reaches outside it, or over its border. The
// contents of a scrolled area (other than the main window's workspace) are reached by
// scrolling, so only the area itself is checked there.
void expectWithinItsFrames(QWidget* widget, QWidget* window)
{
    QRect r(QPoint(0, 0), widget->size());
    for (QWidget* inner = widget; inner != window && inner->parentWidget(); inner = inner->parentWidget()) {
        QWidget* frame = inner->parentWidget();
        r.translate(inner->pos());
        auto* area = qobject_cast<QAbstractScrollArea*>(frame->parentWidget());
        if (area && area->viewport() == frame && !qobject_cast<QMdiArea*>(area))
            return;
        // A child window (a workspace's screen) has its own frame, and what scrolls is checked above.
        const QRect room = inner->isWindow() || qobject_cast<QAbstractScrollArea*>(frame) || qobject_cast<QMdiSubWindow*>(frame)
                               ? QRect(QPoint(0, 0), frame->size())
                               : roomInside(frame);
        if (!room.contains(r)) {
            ADD_FAILURE() << widget->objectName().toStdString() << " is cut off by "
                          << (frame->objectName().isEmpty() ? frame->metaObject()->className() : frame->objectName().toStdString());
            return;
        }
    }
}

bool inLayout(const QLayout* layout, const QWidget* widget)
{
    for (int i = 0; layout && i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == widget || inLayout(item->layout(), widget))
            return true;
    }
    return false;
}

// Neither the widget nor a frame holding it is left out of its holder's layout to float over
// the rest.
bool laidOut(const QWidget* widget, const QWidget* window)
{
    for (const QWidget* w = widget; w && w != window; w = w->parentWidget()) {
        const QLayout* layout = w->parentWidget() ? w->parentWidget()->layout() : nullptr;
        if (layout && !inLayout(layout, w))
            return false;
    }
    return true;
}

QRect inWindow(const QWidget* widget, const QWidget* window)
{
    return QRect(widget->mapTo(window, QPoint(0, 0)), widget->size());
}

// A box drawn after its caption (right to left) touches the control's right edge: the style
// draws its border line half a pixel over the box's edge, so the right-hand line is half lost
// and the box looks cut. A box at the left edge keeps its line.
bool boxAtTheRightEdge(const QAbstractButton* button)
{
    QStyleOptionButton option;
    option.initFrom(button);
    option.rect = button->contentsRect();
    option.text = button->text();
    const QStyle::SubElement element = qobject_cast<const QCheckBox*>(button) ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator;
    const QRect box = button->style()->subElementRect(element, &option, button);
    return box.right() >= button->width() - 1;
}

void settleLayouts()
{
    for (int i = 0; i < 4; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QApplication::processEvents();
    }
}

} // namespace

void ExpectLaidOutWhole(QWidget* window)
{
    // Every item of the menu bar is on it, none behind its overflow button.
    if (auto* main = qobject_cast<QMainWindow*>(window); main && main->menuWidget() && main->menuWidget()->isVisible()) {
        const QWidget* overflow = main->menuWidget()->findChild<QWidget*>(QStringLiteral("qt_menubar_ext_button"));
        EXPECT_FALSE(overflow && overflow->isVisible()) << "the menu bar hides items behind its overflow button";
    }
    // A window of its own that a screen holds (a list shown beside it) is checked by itself.
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.removeIf([window](const QWidget* w) { return w->window() != window; });
    for (QWidget* widget : widgets) {
        if (!shownNamed(widget))
            continue;
        const QString name = widget->objectName();
        EXPECT_TRUE(window->rect().contains(inWindow(widget, window))) << name.toStdString() << " is cut off";
        expectWithinItsFrames(widget, window);
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_FALSE(button->text().isEmpty()) << name.toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << name.toStdString() << " caption cut";
        }
        if (qobject_cast<QCheckBox*>(widget) || qobject_cast<QRadioButton*>(widget)) {
            EXPECT_GE(widget->width(), widget->sizeHint().width()) << name.toStdString() << " caption or box cut";
            EXPECT_GE(widget->height(), widget->minimumSizeHint().height()) << name.toStdString() << " cut";
            EXPECT_FALSE(boxAtTheRightEdge(static_cast<QAbstractButton*>(widget))) << name.toStdString() << " box cut at its right edge";
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->text().isEmpty()) {
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text())) << name.toStdString() << " text cut";
        }
    }
    // No two frames share a place: frames side by side do not overlap, a frame inside another is
    // held by it (checked above). A frame left out of its holder's layout floats over the others
    // on purpose (a panel shown over the header) and is not counted.
    QList<QWidget*> frames;
    for (QWidget* widget : widgets)
        if (shownNamed(widget) && (widget->objectName().startsWith(QLatin1String("fra")) || qobject_cast<QGroupBox*>(widget))
            && laidOut(widget, window))
            frames << widget;
    for (qsizetype i = 0; i < frames.size(); ++i) {
        for (qsizetype j = i + 1; j < frames.size(); ++j) {
            QWidget* a = frames.at(i);
            QWidget* b = frames.at(j);
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            EXPECT_FALSE(inWindow(a, window).intersects(inWindow(b, window)))
                << a->objectName().toStdString() << " overlaps " << b->objectName().toStdString();
        }
    }
    // No control lies on a frame's title or touches it: the title stays readable. A frame left out
    // of its holder's layout floats over the others on purpose and covers what lies under it.
    constexpr int TitleRoom = 2;
    for (QWidget* widget : widgets) {
        auto* box = qobject_cast<QGroupBox*>(widget);
        if (!box || !shownNamed(box) || box->title().isEmpty() || !laidOut(box, window))
            continue;
        const QStyleOptionGroupBox option = groupBoxOption(box);
        const QRect title = box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box)
                                .translated(box->mapTo(window, QPoint(0, 0)))
                                .adjusted(-TitleRoom, -TitleRoom, TitleRoom, TitleRoom);
        for (QWidget* other : widgets) {
            if (other == box || !shownNamed(other) || other->isAncestorOf(box) || qobject_cast<QGroupBox*>(other))
                continue;
            EXPECT_FALSE(inWindow(other, window).intersects(title))
                << other->objectName().toStdString() << " lies on or touches the title of " << box->objectName().toStdString();
        }
    }
    // No control lies over a button: only the frames that hold it and what it holds share its place.
    for (QWidget* widget : widgets) {
        auto* button = qobject_cast<QAbstractButton*>(widget);
        if (!button || !shownNamed(button))
            continue;
        const QRect place = inWindow(button, window);
        for (QWidget* other : widgets) {
            if (other == button || !shownNamed(other) || other->isAncestorOf(button) || button->isAncestorOf(other))
                continue;
            EXPECT_FALSE(inWindow(other, window).intersects(place))
                << other->objectName().toStdString() << " lies over " << button->objectName().toStdString();
        }
    }
}

void ExpectFitsAtBothSizes(QWidget* window, const QString& name)
{
    const QSize former = window->size();
    for (const QSize size : {SmallestWindowSize, MaximisedWindowSize}) {
        SCOPED_TRACE(QStringLiteral("%1 at %2x%3").arg(name).arg(size.width()).arg(size.height()).toStdString());
        window->resize(size);
        settleLayouts();
        EXPECT_EQ(window->width(), size.width()) << "the window does not keep its width";
        EXPECT_EQ(window->height(), size.height()) << "the window does not keep its height";
        const QSize least = window->minimumSizeHint().expandedTo(window->minimumSize());
        EXPECT_LE(least.width(), size.width()) << "the window asks for more width";
        EXPECT_LE(least.height(), size.height()) << "the window asks for more height";
        ExpectLaidOutWhole(window);
        EXPECT_TRUE(window->grab().save(ScreenshotPath(QStringLiteral("%1-%2x%3").arg(name).arg(size.width()).arg(size.height()))));
    }
    window->resize(former);
    settleLayouts();
}
