// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SoundPlayer.h"

#include <QFileInfo>
#include <QStringList>

// A sound player that keeps the names of the files it was asked to play and plays nothing.
class RecordingSoundPlayer : public SoundPlayer
{
public:
    void play(const QString& path) override { played << QFileInfo(path).fileName(); }
    QStringList played;
};
