// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class QFrame;
class QHBoxLayout;
class QLabel;
class QWidget;

// The title strip of a full screen: the screen's name and the current call in large bold
// letters, side by side ("fraHeader", "lblScreenName", "lblCall").
struct ScreenHeader
{
    QFrame* frame = nullptr;
    QLabel* lblScreenName = nullptr;
    QLabel* lblCall = nullptr;
    QHBoxLayout* layout = nullptr;
};

ScreenHeader MakeScreenHeader(QWidget* parent, const QString& screenName, const QString& call, int spacing = 30);
