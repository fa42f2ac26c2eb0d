// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/SoundPlayer.h"

#include <memory>

class QAudioSink;
class QBuffer;
class QFile;
class QTimer;
namespace WavHeader {
struct Layout;
}

// Plays WAV files through the default audio output without waiting for them: the screen goes on
// taking input while the sound plays. The samples are read into memory at once and played from
// there, so no loader is left working on a file after the player is done with it. A sound is
// stopped after the file's length (read from its data, capped) and a second more, so a machine
// without working audio holds nothing open.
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
    void start(QFile& file, const WavHeader::Layout& layout);
    void stop();

    std::unique_ptr<QTimer> m_limit;
    // The sink plays from the buffer: it goes first.
    std::unique_ptr<QBuffer> m_sound;
    std::unique_ptr<QAudioSink> m_sink;
};
