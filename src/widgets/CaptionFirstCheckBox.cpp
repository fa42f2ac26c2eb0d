// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/CaptionFirstCheckBox.h"

#include <QStyleOptionButton>

namespace {
// Room after the box for the outer half of its border line, and a pixel of air.
constexpr int RoomAfterBox = 2;
} // namespace

CaptionFirstCheckBox::CaptionFirstCheckBox(const QString& caption, QWidget* parent)
    : QCheckBox(caption, parent)
{
    setLayoutDirection(Qt::RightToLeft);
    setContentsMargins(0, 0, RoomAfterBox, 0);
}

QSize CaptionFirstCheckBox::sizeHint() const
{
    return QCheckBox::sizeHint() + QSize(RoomAfterBox, 0);
}

void CaptionFirstCheckBox::initStyleOption(QStyleOptionButton* option) const
{
    QCheckBox::initStyleOption(option);
    option->rect = contentsRect();
}

bool CaptionFirstCheckBox::hitButton(const QPoint& pos) const
{
    // The room after the box answers a click as the box does.
    return QCheckBox::hitButton(pos) || rect().contains(pos);
}
