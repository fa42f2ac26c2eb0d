#pragma once
#include "platform/SoundPlayer.h"

#include <memory>

class QSoundEffect;
class QTimer;

// Plays WAV files through QSoundEffect without waiting for them: the screen goes on taking
// input while the sound plays. A sound is stopped after the file's length (read from its data,
// capped) and a second more, so a machine without working audio holds nothing open.
class DesktopSoundPlayer : public SoundPlayer
{
public:
    DesktopSoundPlayer();
    ~DesktopSoundPlayer() override;

    void play(const QString& path) override;
    bool playing() const;

    // The playing time of a PCM WAV file in milliseconds from its header; 0 when unreadable.
    static int wavLengthMs(const QString& path);

private:
    std::unique_ptr<QSoundEffect> m_effect;
    std::unique_ptr<QTimer> m_limit;
};
