#include "platform/WavHeader.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

namespace {

// The part of the "fmt " chunk that is read: format, channels, sample rate, byte rate, block
// align and bits per sample.
constexpr qint64 FormatBytes = 16;

} // namespace

int WavHeader::lengthMs(QIODevice& device)
{
    const QByteArray head = device.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    const qint64 fileSize = device.size();
    quint32 byteRate = 0;
    // Chunks follow one another: "fmt " gives the byte rate, "data" the length of the sound.
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            return 0;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 left = fileSize - device.pos();
        if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return 0;
            // Writers that stream a sound leave the size at its largest: the file's own bytes count.
            const qint64 ms = qMin(size, left) * 1000 / byteRate;
            return int(qMin<qint64>(ms, MaxLengthMs));
        }
        // Any other chunk must lie within the file.
        if (size > left)
            return 0;
        if (chunk.startsWith("fmt ")) {
            if (size < FormatBytes)
                return 0;
            const QByteArray fmt = device.read(FormatBytes);
            if (fmt.size() < FormatBytes)
                return 0;
            // The rate comes from what the samples are, not from the byte rate the header states:
            // a stated rate of 1 would make a few bytes last for hours.
            const quint32 channels = qFromLittleEndian<quint16>(fmt.constData() + 2);
            const quint32 sampleRate = qFromLittleEndian<quint32>(fmt.constData() + 4);
            const quint32 bits = qFromLittleEndian<quint16>(fmt.constData() + 14);
            byteRate = quint32(qMin<quint64>(quint64(sampleRate) * channels * ((bits + 7) / 8), 0xFFFFFFFFu));
            if (!device.seek(device.pos() + size - FormatBytes + (size % 2)))
                return 0;
        } else if (!device.seek(device.pos() + size + (size % 2))) {
            return 0;
        }
    }
    return 0;
}
