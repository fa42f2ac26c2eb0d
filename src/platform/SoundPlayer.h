// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// Plays a sound file and returns at once, so a sound never holds up the screen; tests use a fake
// that records the files.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    // A sound still playing is stopped for the new one.
    virtual void play(const QString& path) = 0;
};
