// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QCheckBox>

// A check box with its caption before its box ("QRP: [x]"), as the entry frames line them up
// with the captioned fields beside them. Drawn right to left, the style puts the box flush
// with the control's right edge, where half of the box's border line falls outside and is lost;
// this one keeps a little room there, so the box is whole wherever a layout puts it.
class CaptionFirstCheckBox : public QCheckBox
{
public:
    explicit CaptionFirstCheckBox(const QString& caption, QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    // Drawn and hit-tested inside the contents, short of the room after the box.
    void initStyleOption(QStyleOptionButton* option) const override;
    bool hitButton(const QPoint& pos) const override;
};
