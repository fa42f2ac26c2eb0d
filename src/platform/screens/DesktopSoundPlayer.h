#pragma once
#include "platform/SoundPlayer.h"

// Plays WAV files through QSoundEffect. Waits for the end of the sound, but never longer than
// the file's length and a second more, so a machine without working audio does not hang.
class DesktopSoundPlayer : public SoundPlayer
{
public:
    void playAndWait(const QString& path) override;

    // The playing time of a PCM WAV file in milliseconds from its header; 0 when unreadable.
    static int wavLengthMs(const QString& path);
};
