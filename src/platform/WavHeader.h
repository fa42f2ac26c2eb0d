// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QtGlobal>

#include <optional>

class QIODevice;

// The playing time of a PCM WAV file, read from its RIFF header. A header is outside input (a
// user may put any file under the sound's name): no size it declares is taken on trust, only
// the bytes the file holds are read.
namespace WavHeader {

// The longest time a sound is counted for; a longer one is counted as this long.
constexpr int MaxLengthMs = 60 * 1000;

// What a WAV file's header says of its sound: how the samples are stored and where the sound
// lies in the file (the bytes the file holds, whatever the "data" chunk claims).
struct Layout
{
    quint16 format = 0; // 1 integer PCM, 3 floating point (also when given in the extensible form)
    quint16 channels = 0;
    quint32 sampleRate = 0;
    quint16 bits = 0;
    qint64 dataStart = 0;
    qint64 dataBytes = 0;

    // Bytes a second, from what the samples are (not the byte rate the header states).
    quint32 byteRate() const;
    // Milliseconds of sound, capped at MaxLengthMs; 0 without a rate.
    int lengthMs() const;
};

// The layout from the device's current position (the file's start); none when the header
// cannot be read or has no "fmt " before its "data".
std::optional<Layout> layout(QIODevice& device);

// Milliseconds of sound from the device's current position (the file's start): the bytes of
// sound the file holds over the rate its samples give (sample rate, channels, bits); 0 when the
// header cannot be read, gives no rate or holds no sound.
int lengthMs(QIODevice& device);

} // namespace WavHeader
