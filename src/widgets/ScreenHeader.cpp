// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/ScreenHeader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

// Builds a frame with two labels in a row and returns pointers to the parts. The frame owns the
// labels and the layout, and parent owns the frame, so the struct itself frees nothing.
ScreenHeader MakeScreenHeader(QWidget* parent, const QString& screenName, const QString& call, int spacing)
{
    ScreenHeader h;
    h.frame = new QFrame(parent);
    h.frame->setObjectName(QStringLiteral("fraHeader"));
    h.lblScreenName = new QLabel(screenName, h.frame);
    h.lblScreenName->setObjectName(QStringLiteral("lblScreenName"));
    h.lblCall = new QLabel(call, h.frame);
    h.lblCall->setObjectName(QStringLiteral("lblCall"));
    QFont big = h.lblScreenName->font();
    // Six points above the label's own size: 9 becomes 15.
    big.setPointSize(big.pointSize() + 6);
    big.setBold(true);
    h.lblScreenName->setFont(big);
    h.lblCall->setFont(big);
    h.layout = new QHBoxLayout(h.frame);
    h.layout->addWidget(h.lblScreenName);
    h.layout->addSpacing(spacing);
    h.layout->addWidget(h.lblCall);
    return h;
}
