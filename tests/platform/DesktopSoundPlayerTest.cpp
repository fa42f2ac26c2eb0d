#include "platform/screens/DesktopSoundPlayer.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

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
    // 8,000 bytes a second and 4,000 bytes of sound, after an odd-sized chunk of its own.
    QByteArray fmt(16, '\0');
    fmt.replace(8, 4, le32(8000));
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
        // A byte rate of 1 would make a few bytes last for hours, all that time without input.
        {write("slow.wav", QByteArray("RIFF") + le32(0) + "WAVE" + "fmt " + le32(16) + QByteArray(8, '\0') + le32(1) + QByteArray(4, '\0')
                               + "data" + le32(4000) + QByteArray(4000, '\0')),
         60000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(DesktopSoundPlayer::wavLengthMs(c.path), c.ms);
    }
}

} // namespace
