#include "support/Screenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>
#include <gtest/gtest.h>

QString ScreenshotPath(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + QLatin1Char('/') + name + QStringLiteral(".png");
}

void ExpectLaidOutWhole(QWidget* window)
{
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const QString name = widget->objectName();
        if (!widget->isVisible() || name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        const QRect r(widget->mapTo(window, QPoint(0, 0)), widget->size());
        EXPECT_TRUE(window->rect().contains(r)) << name.toStdString() << " is cut off";
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            EXPECT_FALSE(button->text().isEmpty()) << name.toStdString();
            EXPECT_GE(button->width(), button->sizeHint().width()) << name.toStdString() << " caption cut";
        }
        if (auto* edit = qobject_cast<QLineEdit*>(widget); edit && !edit->text().isEmpty())
            EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(edit->text())) << name.toStdString() << " text cut";
    }
}
