// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/DesktopSoundPlayer.h"
#include "platform/WavHeader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace desktop_sound_player_test {

namespace {

// The wait for a sound's end is bounded by its length, read from the WAV header.
TEST(DesktopSoundPlayer, LengthComesFromTheWavHeader)
{
    QTemporaryDir dir;
    const auto write = [&](const char* name, const QByteArray& bytes) {
        QFile f(dir.filePath(QLatin1String(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // PCM: format 1, channels, sample rate, the byte rate the header states, block align, bits.
    const auto format = [&](quint16 channels, quint32 rate, quint32 statedByteRate, quint16 bits) {
        return le16(1) + le16(channels) + le32(rate) + le32(statedByteRate) + le16(quint16(channels * bits / 8)) + le16(bits);
    };
    // 8,000 bytes a second and 4,000 bytes of sound, after an odd-sized chunk of its own.
    const QByteArray fmt = format(1, 8000, 8000, 8);
    const QByteArray wav = QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + fmt + "LIST" + le32(3) + "abc" + '\0'
                           + "data" + le32(4000) + QByteArray(4000, '\0');
    struct Case
    {
        QString path;
        int ms;
    };
    const Case cases[] = {
        {write("half.wav", wav), 500},
        {write("text.wav", "not a sound at all"), 0},
        {write("cut.wav", wav.left(30)), 0},
        {dir.filePath(QStringLiteral("missing.wav")), 0},
        {QStringLiteral(VURIDA_SOURCE_DIR "/data/Vurida - Spots.wav"), 430},
        // Sizes a header declares beyond the file are never taken as they stand: a 160-byte
        // file whose "fmt " claims almost 4 GiB, or an unknown chunk that does, reads as no sound;
        // a "data" chunk that claims more than the file holds counts the bytes there are.
        {write("huge-fmt.wav", QByteArray("RIFF") + le32(152) + "WAVE" + "fmt " + le32(0xFFFFFFF0u) + QByteArray(140, '\x01')), 0},
        {write("huge-list.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + fmt + "LIST" + le32(0xFFFFFFFFu)
                                    + QByteArray(100, '\0')),
         0},
        {write("streamed.wav", QByteArray("RIFF") + le32(0xFFFFFFFFu) + "WAVE" + "fmt " + le32(16) + fmt + "data"
                                   + le32(0xFFFFFFFFu) + QByteArray(4000, '\0')),
         500},
        {write("short-fmt.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(4) + "abcd" + "data" + le32(8) + "12345678"), 0},
        // A stated byte rate of 1 would make a few bytes last for hours: the samples give the rate.
        {write("slow.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + format(1, 8000, 1, 8) + "data" + le32(4000)
                               + QByteArray(4000, '\0')),
         500},
        {write("stereo16.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + format(2, 8000, 0, 16) + "data" + le32(4000)
                                   + QByteArray(4000, '\0')),
         125},
        // Samples that are slow indeed are counted up to the cap.
        {write("one-hertz.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + format(1, 1, 1, 8) + "data" + le32(4000)
                                    + QByteArray(4000, '\0')),
         WavHeader::MaxLengthMs},
        {write("no-channels.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + format(0, 8000, 8000, 8) + "data"
                                      + le32(4000) + QByteArray(4000, '\0')),
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(DesktopSoundPlayer::wavLengthMs(c.path), c.ms);
    }
}

// The samples are played from where the header says they lie, as what it says they are; the
// extensible form names its format in its sub format.
TEST(DesktopSoundPlayer, LayoutSaysWhereTheSamplesAreAndWhatTheyAre)
{
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    const auto le16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
    // 48 kHz stereo 32-bit floats in the extensible form: its size, valid bits, channel mask and
    // the sub format (floating point) before the rest of its GUID.
    const QByteArray extensible = le16(0xFFFE) + le16(2) + le32(48000) + le32(384000) + le16(8) + le16(32) + le16(22) + le16(32)
                                  + le32(3) + le16(3) + QByteArray(14, '\x01');
    QByteArray floats = QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(40) + extensible + "data" + le32(800) + QByteArray(800, '\0');
    QBuffer floatFile(&floats);
    QFile spots(QStringLiteral(VURIDA_SOURCE_DIR "/data/Vurida - Spots.wav"));
    ASSERT_TRUE(floatFile.open(QIODevice::ReadOnly));
    ASSERT_TRUE(spots.open(QIODevice::ReadOnly));
    struct Case
    {
        QIODevice* file;
        WavHeader::Layout expected;
    };
    const Case cases[] = {
        {&spots, {1, 1, 16000, 16, 44, 13760}},
        {&floatFile, {3, 2, 48000, 32, 68, 800}},
    };
    for (const Case& c : cases) {
        const std::optional<WavHeader::Layout> layout = WavHeader::layout(*c.file);
        ASSERT_TRUE(layout);
        EXPECT_EQ(layout->format, c.expected.format);
        EXPECT_EQ(layout->channels, c.expected.channels);
        EXPECT_EQ(layout->sampleRate, c.expected.sampleRate);
        EXPECT_EQ(layout->bits, c.expected.bits);
        EXPECT_EQ(layout->dataStart, c.expected.dataStart);
        EXPECT_EQ(layout->dataBytes, c.expected.dataBytes);
    }
}

// Playing never holds up the screen: play() returns before anything waiting in the event queue
// (a key press, a timer) is served, whatever the file says of its length.
TEST(DesktopSoundPlayer, PlayReturnsAtOnceAndServesNoEventsMeanwhile)
{
    QTemporaryDir dir;
    const auto le32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
    QByteArray fmt(16, '\0');
    fmt.replace(8, 4, le32(1));
    const QStringList paths{dir.filePath(QStringLiteral("slow.wav")), QStringLiteral(VURIDA_SOURCE_DIR "/data/Vurida - Spots.wav")};
    QFile slow(paths.first());
    ASSERT_TRUE(slow.open(QIODevice::WriteOnly));
    slow.write(QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + fmt + "data" + le32(4000) + QByteArray(4000, '\0'));
    slow.close();

    DesktopSoundPlayer player;
    for (const QString& path : paths) {
        SCOPED_TRACE(path.toStdString());
        bool served = false;
        QTimer::singleShot(0, [&served] { served = true; });
        player.play(path);
        EXPECT_FALSE(served) << "play() ran the event loop";
        EXPECT_TRUE(player.playing());
        QCoreApplication::processEvents();
        EXPECT_TRUE(served);
    }
}

} // namespace

} // namespace desktop_sound_player_test
