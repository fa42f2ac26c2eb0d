#pragma once
#include <QtGlobal>

class QIODevice;

// The playing time of a PCM WAV file, read from its RIFF header. A header is outside input (a
// user may put any file under the sound's name): no size it declares is taken on trust, only
// the bytes the file holds are read.
namespace WavHeader {

// The longest time a sound is counted for; a longer one is counted as this long.
constexpr int MaxLengthMs = 60 * 1000;

// Milliseconds of sound from the device's current position (the file's start): the bytes of
// sound the file holds over the rate its samples give (sample rate, channels, bits); 0 when the
// header cannot be read, gives no rate or holds no sound.
int lengthMs(QIODevice& device);

} // namespace WavHeader
