#pragma once
#include <QString>

// Plays a sound file and returns once it has ended; tests use a fake that records the files.
class SoundPlayer
{
public:
    virtual ~SoundPlayer() = default;
    virtual void playAndWait(const QString& path) = 0;
};
